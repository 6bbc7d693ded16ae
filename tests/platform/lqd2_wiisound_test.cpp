// The console's sound voices on the audio stand-in: hand-built DSP-ADPCM data played headless
// sample for sample, resampling by the pitch, channel choice and keeping, pause and position,
// refused data, the WAV dump, and the encoder's sounds played back.
#include "tests/support/zt_testenv.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tools/common/dspadpcm.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
constexpr uint64_t kAudioFrame = HOST_OS_TICKSPERSECOND / 200;

// Console bytes of a DSP-ADPCM sound: the header, then the frames given as a
// predictor-and-scale byte and fourteen codes each.
struct dspframe
{
    int predscale;
    std::vector<int> codes;
};

std::vector<uint8_t> dspsound(const std::vector<dspframe>& frames, int endsample, int format = 0)
{
    std::vector<uint8_t> bytes(96 + frames.size() * 8, 0);
    auto put16 = [&](int at, int v) {
        bytes[at] = static_cast<uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, static_cast<int>(v >> 16));
        put16(at + 2, static_cast<int>(v & 0xFFFF));
    };
    put16(14, format);
    put32(16, 2);
    put32(20, static_cast<uint32_t>(endsample / 14 * 16 + 2 + endsample % 14));
    put32(24, 2);
    // Pair 0 predicts nothing, pair 1 adds the last sample.
    put16(28 + 4, 2048);
    put16(62, frames.empty() ? 0 : frames[0].predscale);
    put16(68, frames.empty() ? 0 : frames[0].predscale);
    for (size_t f = 0; f < frames.size(); f++) {
        uint8_t* frame = bytes.data() + 96 + f * 8;
        frame[0] = static_cast<uint8_t>(frames[f].predscale);
        for (size_t i = 0; i < frames[f].codes.size(); i++)
            frame[1 + i / 2] |= static_cast<uint8_t>((frames[f].codes[i] & 15) << (i % 2 ? 0 : 4));
    }
    return bytes;
}

class WiiSound : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        ptr_tscreenbase = zt_tscreenbase{};
        zt_mouse_install();
        host_sc_setsoundmode(1);
        zt_lowdriver_start(-1, nullptr);
        zt_lowdriver_soundinit();
        host_audio_clearbuffer();
    }
    void TearDown() override
    {
        host_audio_setwavfile(nullptr);
        host_audio_setwavmost(0);
        zt_lowdriver_soundreset();
        zt_lowdriver_stop(nullptr);
        host_sc_setsoundmode(1);
        for (zt_tsound* s : sounds)
            zt_sound_free(s);
        ZtEngineTest::TearDown();
    }

    // A level-0 record holding the bytes as the console's words.
    zt_tsound* record(const std::vector<uint8_t>& bytes, int frequency)
    {
        const std::vector<int16_t> words = dspadpcm::towords(bytes);
        zt_tsound* s = zt_sound_create("dsp", frequency, 0, static_cast<int>(words.size()));
        std::memcpy(zt_sound_getbuffer(s), words.data(), words.size() * 2);
        sounds.push_back(s);
        return s;
    }

    // The left samples made over the next audio frames.
    static std::vector<int> left(int frames)
    {
        host_os_advance(kAudioFrame * frames);
        const std::vector<int16_t>& out = host_audio_getbuffer();
        std::vector<int> samples;
        for (size_t i = 0; i < out.size(); i += 2) {
            EXPECT_EQ(out[i], out[i + 1]) << "the fixed mix is centred";
            samples.push_back(out[i]);
        }
        return samples;
    }

    std::vector<zt_tsound*> sounds;
};

// Frame 1 with pair 0 at scale 10: each code times 1024. Frame 2 with pair 1 at scale 8: each
// code times 256 added to the last sample.
const std::vector<dspframe> kFrames = {{0x0A, {1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2}},
                                       {0x18, {1, 1, 1, 1, -2, -2, -2, -2, 7, 7, 7, 7, -8, -8}}};

std::vector<int> expectedsamples()
{
    std::vector<int> s;
    for (int c : kFrames[0].codes)
        s.push_back(c * 1024);
    for (int c : kFrames[1].codes)
        s.push_back(s.back() + c * 256);
    return s;
}

// Volume 255 gives the voice volume 32640 of 32768.
int atvolume255(int sample) { return (sample * 32640) >> 15; }

TEST_F(WiiSound, HandBuiltSoundPlaysSampleForSampleAndEnds)
{
    zt_tsound* s = record(dspsound(kFrames, 27), 32000);
    EXPECT_EQ(zt_lowdriver_soundplay(s, 255, 256, 0, 0), -1) << "a one-shot sound plays without a channel";
    EXPECT_EQ(zt_lowdriver_soundgetstate(0), 1);
    const std::vector<int> out = left(2);
    ASSERT_EQ(out.size(), 320u);
    const std::vector<int> expected = expectedsamples();
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(out[i], atvolume255(expected[i])) << i;
    for (size_t i = expected.size(); i < out.size(); i++)
        ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(zt_lowdriver_soundgetstate(0), 0);
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[0].flags, 1u);
    zt_lowdriver_soundmixer();
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[0].flags, 0u) << "the clean-up frees an ended one-shot";
}

TEST_F(WiiSound, PitchAndFrequencySetTheRatio)
{
    const std::vector<int> e = expectedsamples();
    // The input at half steps h: sample h / 2, or halfway to the next one, interpolated.
    auto at = [&](int h) { return h % 2 == 0 ? e[h / 2] : e[h / 2] + (((e[h / 2 + 1] - e[h / 2]) * 32768) >> 16); };
    struct ratiocase
    {
        int pitch, frequency;
        std::vector<int> halfsteps; // of the input, per output sample
    };
    // 16.16 ratios 0x20000 (every second sample) and 0x8000 (half steps).
    for (const ratiocase& c : {ratiocase{512, 32000, {0, 4, 8, 12}}, ratiocase{256, 16000, {0, 1, 2, 3}},
                               ratiocase{128, 32000, {0, 1, 2}}}) {
        host_audio_clearbuffer();
        const int channel = zt_lowdriver_soundplay(record(dspsound(kFrames, 27), c.frequency), 255, c.pitch, 0, 2);
        const std::vector<int> out = left(1);
        for (size_t k = 0; k < c.halfsteps.size(); k++)
            EXPECT_EQ(out[k], atvolume255(at(c.halfsteps[k]))) << c.pitch << " " << c.frequency << " " << k;
        zt_lowdriver_soundstop(channel);
    }
}

TEST_F(WiiSound, ChannelsAreChosenKeptAndClamped)
{
    zt_tsound* s = record(dspadpcm::encode(std::vector<int16_t>(32000, 100).data(), 32000, 32000, false), 32000);
    EXPECT_EQ(zt_lowdriver_soundplay(s, 300, -5, 400, 2), 0);
    EXPECT_EQ(zt_lowdriver_soundgetvolume(0), 255);
    EXPECT_EQ(zt_lowdriver_soundgetpitch(0), 0);
    EXPECT_EQ(zt_lowdriver_soundgetpanning(0), 255);
    host_sc_setsoundmode(0);
    EXPECT_EQ(zt_lowdriver_soundplay(s, 10, 9000, -400, 2), 1);
    EXPECT_EQ(zt_lowdriver_soundgetpitch(1), 8192);
    EXPECT_EQ(zt_lowdriver_soundgetpanning(1), 0) << "a console in mono has no panning";
    // Fourteen one-shots fill the table; the seventeenth play takes the first one-shot, channel 2.
    for (int i = 2; i < 16; i++)
        EXPECT_EQ(zt_lowdriver_soundplay(s, 1, 256, 0, 0), -1);
    zt_tsound* other = record(dspadpcm::encode(std::vector<int16_t>(100, 5).data(), 100, 11025, false), 11025);
    EXPECT_EQ(zt_lowdriver_soundplay(other, 1, 256, 0, 0), -1);
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[2].frequency, 11025);
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[3].frequency, 32000);
    // With every channel kept there is no room.
    for (int i = 2; i < 16; i++)
        EXPECT_EQ(zt_lowdriver_soundplay(s, 1, 256, 0, 4), i);
    EXPECT_EQ(zt_lowdriver_soundplay(s, 1, 256, 0, 2), -1);
    // Channels outside 0..15 are nobody's.
    for (int channel : {-1, 16}) {
        EXPECT_EQ(zt_lowdriver_soundgetstate(channel), 0);
        EXPECT_EQ(zt_lowdriver_soundgetvolume(channel), 0);
        zt_lowdriver_soundstop(channel);
        zt_lowdriver_soundpause(channel);
        zt_lowdriver_soundresume(channel);
        zt_lowdriver_soundupdate(channel, 1, 1, 1);
    }
    EXPECT_EQ(zt_lowdriver_soundinitdoublebuffer(nullptr, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(zt_lowdriver_soundwritedoublebuffer(nullptr, 1, 1), -1);
}

TEST_F(WiiSound, PauseStopsTheVoiceAndTheClock)
{
    zt_tsound* s = record(dspadpcm::encode(std::vector<int16_t>(64000, 3000).data(), 64000, 32000, false), 32000);
    const int channel = zt_lowdriver_soundplay(s, 255, 256, 0, 2);
    host_os_advance(HOST_OS_TICKSPERSECOND / 10);
    EXPECT_EQ(zt_lowdriver_soundgetpos(channel), 100 * 32);
    zt_lowdriver_soundpause(channel);
    EXPECT_EQ(zt_lowdriver_soundgetstate(channel), 2);
    host_audio_clearbuffer();
    const std::vector<int> paused = left(10);
    EXPECT_EQ(paused, std::vector<int>(paused.size(), 0));
    zt_lowdriver_soundresume(channel);
    EXPECT_EQ(zt_lowdriver_soundgetpos(channel), 100 * 32) << "a pause does not count";
    EXPECT_EQ(zt_lowdriver_soundgetstate(channel), 1);
    host_audio_clearbuffer();
    EXPECT_NE(left(1).back(), 0);
    // A one-shot channel paused is freed.
    EXPECT_EQ(zt_lowdriver_soundplay(s, 255, 256, 0, 0), -1);
    zt_lowdriver_soundpause(1);
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[1].flags, 0u);
}

TEST_F(WiiSound, UpdateChangesAPlayingChannelAndFreesAnEndedOneShot)
{
    zt_tsound* s = record(dspadpcm::encode(std::vector<int16_t>(32000, 8000).data(), 32000, 32000, false), 32000);
    const int channel = zt_lowdriver_soundplay(s, 255, 256, 0, 2);
    left(4);
    host_audio_clearbuffer();
    zt_lowdriver_soundupdate(channel, 64, 256, 0);
    const std::vector<int> quieter = left(1);
    EXPECT_NEAR(quieter.back(), (8000 * 64 * 128) >> 15, 40);
    EXPECT_EQ(zt_lowdriver_soundgetvolume(channel), 64);
    zt_tsound* brief = record(dspsound(kFrames, 27), 32000);
    zt_lowdriver_soundplay(brief, 255, 256, 0, 0);
    left(1);
    zt_lowdriver_soundupdate(1, 10, 256, 0);
    EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[1].flags, 0u);
}

TEST_F(WiiSound, LoopingPositionStaysWithinSixteenTimesTheData)
{
    std::vector<dspframe> frames(113, kFrames[0]);
    zt_tsound* s = record(dspsound(frames, 113 * 14 - 1), 32000);
    ASSERT_EQ(zt_sound_getsize(s), 1000);
    const int channel = zt_lowdriver_soundplay(s, 255, 256, 0, 4);
    for (int step = 0; step < 40; step++) {
        host_os_advance(HOST_OS_TICKSPERSECOND / 7);
        EXPECT_LT(zt_lowdriver_soundgetpos(channel), 16000);
    }
    EXPECT_EQ(zt_lowdriver_soundgetstate(channel), 1) << "a looping voice never ends";
}

// A sound file whose rate is absurd (10^9 Hz, or 0) still plays one second of looping sound for
// a bounded work: the voice steps at most 96 samples per output sample, where 10^9 Hz would have
// it decode 31,250 and stall the mix for seconds.
TEST_F(WiiSound, SoundsOfAbsurdRatesCostABoundedMix)
{
    const std::vector<uint8_t> looping = dspadpcm::encode(std::vector<int16_t>(700, 4000).data(), 700, 32000, true);
    const zt_testfolder disc;
    for (const int frequency : {1000000000, 0}) {
        zt_tsound* made = record(looping, frequency);
        ASSERT_EQ(zt_sound_save(made, "absurd.snd"), 0);
        zt_tsound* s = zt_sound_load("absurd.snd");
        ASSERT_NE(s, nullptr);
        sounds.push_back(s);
        host_audio_clearbuffer();
        const uint64_t before = host_audio_getdecodedsamples();
        const int channel = zt_lowdriver_soundplay(s, 255, 256, 0, 4);
        ASSERT_GE(channel, 0) << frequency;
        const std::vector<int> out = left(200);
        EXPECT_EQ(out.size(), 200u * HOST_AUDIO_FRAMESAMPLES) << frequency;
        EXPECT_LE(host_audio_getdecodedsamples() - before, 200u * HOST_AUDIO_FRAMESAMPLES * 96 + 2) << frequency;
        EXPECT_EQ(zt_lowdriver_soundgetstate(channel), 1) << frequency;
        zt_lowdriver_soundstop(channel);
    }
}

TEST_F(WiiSound, DataAVoiceCannotPlayAreRefused)
{
    struct refusedcase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int flags;
    };
    std::vector<uint8_t> beyond = dspsound(kFrames, 27);
    beyond[23] = 40; // end address past the data
    std::vector<uint8_t> backwards = dspsound(kFrames, 27);
    backwards[27] = 48; // start address after the end
    std::vector<uint8_t> loop = dspsound(kFrames, 27);
    loop[19] = 40; // loop start after the end, for a looping play
    const refusedcase cases[] = {{"shorter than the header", std::vector<uint8_t>(94, 0), 2},
                                 {"end beyond the data", beyond, 2},
                                 {"start after the end", backwards, 2},
                                 {"loop start after the end", loop, 4}};
    for (const refusedcase& c : cases) {
        output().clear();
        EXPECT_EQ(zt_lowdriver_soundplay(record(c.bytes, 32000), 255, 256, 0, c.flags), -1) << c.what;
        EXPECT_TRUE(output().printed("Sound error detected!")) << c.what;
        EXPECT_EQ(ptr_tlowdriverglobal.soundchannel[0].flags, 0u) << c.what;
    }
    // A format other than ADPCM is reported and played as ADPCM all the same.
    output().clear();
    EXPECT_EQ(zt_lowdriver_soundplay(record(dspsound(kFrames, 27, 1), 32000), 255, 256, 0, 2), 0);
    EXPECT_TRUE(output().printed("Sound error detected!"));
    EXPECT_EQ(left(1)[1], atvolume255(2048));
}

TEST_F(WiiSound, MixIsDumpedAsAWavFile)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zt_wiisound_dump.wav").string();
    ASSERT_TRUE(host_audio_setwavfile(path.c_str()));
    zt_lowdriver_soundplay(record(dspsound(kFrames, 27), 32000), 255, 256, 0, 0);
    host_os_advance(kAudioFrame * 3);
    const std::vector<int16_t> made = host_audio_getbuffer();
    // Until the mix is complete it is written beside its name, which it then takes.
    EXPECT_FALSE(std::filesystem::exists(path));
    host_audio_setwavfile(nullptr);
    EXPECT_EQ(host_audio_getwaverror(), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44 + made.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(std::memcmp(bytes.data() + 44, made.data(), made.size() * 2), 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25]) << 8, 32000 & 0xFFFF);
}

// A mix that cannot be written (a full device) gives the system's reason as soon as a write
// reaches the device, and is abandoned there.
TEST_F(WiiSound, MixThatCannotBeWrittenSaysWhy)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(host_audio_setwavfile("/dev/full"));
    zt_lowdriver_soundplay(record(dspsound(kFrames, 27), 32000), 255, 256, 0, 0);
    for (int frame = 0; frame < 20 && host_audio_getwaverror() == 0; frame++) {
        host_os_advance(kAudioFrame);
        host_audio_update();
    }
    EXPECT_EQ(host_audio_getwaverror(), ENOSPC);
    EXPECT_EQ(host_audio_getwavreason(), "No space left on device");
    EXPECT_FALSE(host_audio_setwavfile("/nonexistent folder/mix.wav"));
    EXPECT_EQ(host_audio_getwaverror(), ENOENT);
}

// A WAV file's sizes are 32 bits: a mix that would pass the most it holds (set small here) is
// abandoned at the frame that would pass it, saying the limit, and the older mix stays; a mix of
// the most it holds is written whole with its sizes.
TEST_F(WiiSound, MixThatPassesWhatAWavFileHoldsKeepsTheOlderOne)
{
    EXPECT_EQ(HOST_AUDIO_WAVMOST, 4294967256u);
    const std::string path = (std::filesystem::temp_directory_path() / "zt_wiisound_most.wav").string();
    constexpr uint64_t kMost = 3 * HOST_AUDIO_FRAMESAMPLES * 4;
    host_audio_setwavmost(kMost);
    auto read = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto size32 = [](const std::string& bytes, int at) {
        uint32_t value = 0;
        for (int k = 3; k >= 0; k--)
            value = value << 8 | static_cast<unsigned char>(bytes[static_cast<size_t>(at + k)]);
        return value;
    };
    zt_lowdriver_soundplay(record(dspsound(kFrames, 27), 32000), 255, 256, 0, 0);
    ASSERT_TRUE(host_audio_setwavfile(path.c_str()));
    host_os_advance(kAudioFrame * 3);
    host_audio_update();
    host_audio_setwavfile(nullptr);
    EXPECT_EQ(host_audio_getwaverror(), 0);
    const std::string whole = read();
    ASSERT_EQ(whole.size(), 44 + kMost);
    EXPECT_EQ(size32(whole, 4), kMost + 36);
    EXPECT_EQ(size32(whole, 40), kMost);

    std::ofstream(path, std::ios::binary) << "an older mix";
    ASSERT_TRUE(host_audio_setwavfile(path.c_str()));
    host_os_advance(kAudioFrame * 3);
    host_audio_update();
    EXPECT_EQ(host_audio_getwaverror(), 0);
    host_os_advance(kAudioFrame);
    host_audio_update();
    EXPECT_EQ(host_audio_getwaverror(), EFBIG);
    EXPECT_EQ(host_audio_getwavreason(), "a WAV file holds at most 1920 bytes of samples");
    host_audio_endwav(true);
    EXPECT_EQ(read(), "an older mix");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove(path);
}

TEST_F(WiiSound, EncodedToneComesBackCloseToItsSamples)
{
    std::vector<int16_t> tone(3200);
    for (size_t i = 0; i < tone.size(); i++)
        tone[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(6.283185307179586 * 440.0 * i / 32000.0)));
    zt_lowdriver_soundplay(record(dspadpcm::encode(tone.data(), 3200, 32000, false), 32000), 255, 256, 0, 0);
    const std::vector<int> out = left(21);
    double error = 0.0;
    for (size_t i = 0; i < tone.size(); i++)
        error += std::pow(out[i] - atvolume255(tone[i]), 2);
    EXPECT_LT(std::sqrt(error / tone.size()), 120.0) << "within 1 % of the tone's amplitude";
    EXPECT_EQ(out[3200], 0);
}
} // namespace

namespace {
// FNV-1a of the interleaved output samples.
uint64_t hashed(const std::vector<int16_t>& samples)
{
    uint64_t h = 1469598103934665603ull;
    for (int16_t s : samples)
        for (int b = 0; b < 2; b++) {
            h ^= static_cast<uint16_t>(s) >> (8 * b) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

// Three voices at their own rates, pitches and volumes, one of them looping, summed over 40
// audio frames: the headless buffer is the same on every run and every build.
TEST_F(WiiSound, MixOfSeveralVoicesHashesTheSameOnEveryRun)
{
    std::vector<int16_t> tone(2000);
    for (size_t i = 0; i < tone.size(); i++)
        tone[i] = static_cast<int16_t>((static_cast<int>(i) * 613 % 4001 - 2000) * 12);
    const std::vector<uint8_t> once = dspadpcm::encode(tone.data(), 2000, 32000, false);
    const std::vector<uint8_t> looping = dspadpcm::encode(tone.data(), 700, 32000, true);
    zt_lowdriver_soundplay(record(once, 32000), 255, 256, 0, 0);
    zt_lowdriver_soundplay(record(once, 22050), 128, 300, 0, 0);
    zt_lowdriver_soundplay(record(looping, 16000), 200, 256, 0, 4);
    host_os_advance(kAudioFrame * 40);
    const std::vector<int16_t>& out = host_audio_getbuffer();
    ASSERT_EQ(out.size(), 40u * 160 * 2);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 8000) << "the voices are heard";
    EXPECT_NE(out[out.size() - 2], 0) << "the looping voice still plays";
    EXPECT_EQ(hashed(out), 4640528991428724163ull);
}
} // namespace
