// The script mixer: refused inits, the mixing loop's worked examples, voices that end or loop,
// gains and headroom, the pool's limits and the position estimate.
#include "tests/support/zt_testenv.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/media/zt_soundmixer.hpp"

#include <vector>

namespace {
// Fixture for the script mixer, whose state is the global ptr_tsoundmixer. A test opens the mixer
// with zt_soundmixer_init, fills a voice through voice(), starts it, runs zt_soundmixer_update and
// reads the mixed frames and the voice state back. With two channels and 1024 bytes of 32-bit
// values, an update mixes 1024 / 8 = 128 frames; the expected positions rest on that.
class SoundMixer : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // The mixer state is global, so it is zeroed here lest a voice or a peak left by an
        // earlier test change the next result.
        ptr_tsoundmixer = zt_tsoundmixer{};
    }
    void TearDown() override
    {
        zt_soundmixer_reset();
        // The value forced by the estimate test must not reach later tests.
        zt_sys_forcetimer(0);
        ZtEngineTest::TearDown();
    }

    // A voice holding the samples.
    static void voice(int v, int stereo, const std::vector<int16_t>& samples)
    {
        // The mixer takes sizes in bytes, two for each 16-bit sample, and hands back its own
        // storage to fill. A failed assertion returns from this helper alone; the calling test
        // goes on.
        int16_t* data = zt_soundmixer_allocvoice(v, stereo, static_cast<int>(samples.size() * 2));
        ASSERT_NE(data, nullptr);
        std::copy(samples.begin(), samples.end(), data);
    }
    // Samples 4, 8, 12 and so on: multiples of 4, so a headroom shift by 2 loses nothing and frame
    // f reads back as f + 1.
    static std::vector<int16_t> ramp(int count)
    {
        std::vector<int16_t> s(static_cast<size_t>(count));
        for (int i = 0; i < count; i++)
            s[static_cast<size_t>(i)] = static_cast<int16_t>(i * 4 + 4);
        return s;
    }
    // The mix buffer interleaves left and right, so these two readers hold for a mixer opened with
    // two channels.
    static int32_t left(int frame) { return ptr_tsoundmixer.buffer[frame * 2]; }
    static int32_t right(int frame) { return ptr_tsoundmixer.buffer[frame * 2 + 1]; }
    // The position in bytes comes first, the estimated position second, the frequency third and
    // the flags last.
    static std::vector<int32_t> state(int v)
    {
        std::vector<int32_t> s(6);
        zt_soundmixer_getvoicestate(v, s.data());
        return s;
    }
};

TEST_F(SoundMixer, InitRefusesWhatCannotMix)
{
    struct initcase
    {
        int channels, buffer, frequency, pool;
    };
    // One bad value in each case: 1000 is a multiple of 4 yet too small, 1026 is not a multiple of
    // 4 (1028 is accepted below), then three channels, frequency 0 and an empty pool.
    for (initcase c : {initcase{2, 1000, 32000, 4096}, initcase{2, 1026, 32000, 4096}, initcase{3, 1024, 32000, 4096},
                       initcase{2, 1024, 0, 4096}, initcase{1, 1024, 32000, 0}}) {
        EXPECT_EQ(zt_soundmixer_init(c.channels, c.buffer, c.frequency, c.pool), nullptr) << c.buffer;
        EXPECT_EQ(ptr_tsoundmixer.installed, 0);
    }
    int32_t* buffer = zt_soundmixer_init(1, 1028, 22050, 4096);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(zt_soundmixer_init(1, 1024, 22050, 4096), nullptr) << "already on";
    EXPECT_EQ(zt_soundmixer_findfreevoice(), 0);
    zt_soundmixer_reset();
    // Without an open mixer there is no voice to offer; -1 tells this from voice 0.
    EXPECT_EQ(zt_soundmixer_findfreevoice(), -1);
}

TEST_F(SoundMixer, OneVoiceAtTheMixFrequencyKeepsItsSamplesOverHeadroom)
{
    zt_soundmixer_init(2, 1024, 32000, 4096);
    voice(0, 0, ramp(200));
    zt_soundmixer_playvoice(0, 0, 32000, 255, 0, 0);
    zt_soundmixer_update();
    for (int f = 0; f < 128; f++) {
        ASSERT_EQ(left(f), (f * 4 + 4) >> 2) << f;
        ASSERT_EQ(right(f), left(f)) << f;
    }
    // 128 mono samples of two bytes are used, hence 256.
    EXPECT_EQ(state(0)[0], 256);
    EXPECT_EQ(ptr_tsoundmixer.peak, 1);
}

TEST_F(SoundMixer, VoicesLoopOrStopAtTheirEnd)
{
    zt_soundmixer_init(2, 1024, 32000, 8192);
    // 500 samples looping, 128 frames an update: 512 samples used after four, at unit 12.
    voice(0, 0, ramp(500));
    zt_soundmixer_playvoice(0, 0, 32000, 255, 0, ZT_SOUNDMIXER_LOOP);
    for (int k = 0; k < 4; k++)
        zt_soundmixer_update();
    // The position counts bytes, so unit 12 reads as 24.
    EXPECT_EQ(state(0)[0], 24);
    // A looping voice keeps its playing flag when it wraps; the ended flag is set beside it.
    EXPECT_EQ(state(0)[5], ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING | ZT_SOUNDMIXER_LOOP | ZT_SOUNDMIXER_ENDED);
    zt_soundmixer_stopvoice(0);
    // 100 samples once: silent after the 100th frame, back at 0, marked as ended.
    voice(1, 0, ramp(100));
    zt_soundmixer_playvoice(1, 0, 32000, 255, 0, 0);
    zt_soundmixer_update();
    EXPECT_EQ(left(99), 400 >> 2);
    EXPECT_EQ(left(100), 0);
    EXPECT_EQ(state(1)[0], 0);
    EXPECT_EQ(state(1)[5], ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_ENDED);
    // A stopped voice plays again.
    zt_soundmixer_playvoice(1, 8, 32000, 255, 0, 0);
    // Starting again clears the ended mark.
    EXPECT_EQ(state(1)[5], ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING);
    EXPECT_EQ(state(1)[0], 8);
}

TEST_F(SoundMixer, GainsPanAndScale)
{
    zt_soundmixer_init(2, 1024, 32000, 8192);
    struct gaincase
    {
        int volume, panning;
        int32_t left, right; // of a sample 1000, before headroom
    };
    // Panning lowers the side it turns away from: volume 128 at panning 51 gives a left gain of
    // 102, so 1000 becomes 398 and, after headroom, 99. The right side keeps 128, giving 500 and
    // then 125. Full volume at the centre leaves the sample at 1000 instead of scaling it by 255 /
    // 256.
    for (gaincase c : {gaincase{255, 255, 0, (255 * 1000) >> 8}, gaincase{255, -255, (255 * 1000) >> 8, 0},
                       gaincase{128, 51, (102 * 1000) >> 8, (128 * 1000) >> 8}, gaincase{255, 0, 1000, 1000}}) {
        voice(2, 0, std::vector<int16_t>(300, 1000));
        zt_soundmixer_playvoice(2, 0, 32000, c.volume, c.panning, 0);
        zt_soundmixer_update();
        EXPECT_EQ(left(5), c.left >> 2) << c.panning;
        EXPECT_EQ(right(5), c.right >> 2) << c.panning;
        // An allocated voice cannot be allocated again, so the next case needs it freed.
        zt_soundmixer_freevoice(2);
    }
    // Five voices at once: headroom of 3 bits from then on.
    for (int v = 0; v < 5; v++) {
        voice(v, 0, std::vector<int16_t>(300, 800));
        zt_soundmixer_playvoice(v, 0, 32000, 255, 0, 0);
    }
    // With voice 4 paused, four voices count and headroom stays at 2 bits: 3200 >> 2 = 800. Once
    // it joins, 4000 >> 3 = 500.
    zt_soundmixer_pausevoice(4, true);
    zt_soundmixer_update();
    EXPECT_EQ(left(0), (4 * 800) >> 2) << "a paused voice is not mixed";
    zt_soundmixer_pausevoice(4, false);
    zt_soundmixer_update();
    EXPECT_EQ(left(0), (5 * 800) >> 3);
}

TEST_F(SoundMixer, OtherFrequenciesStepByEighths)
{
    zt_soundmixer_init(2, 1024, 32000, 8192);
    // Half the mix frequency: step 128, each mono sample for two frames.
    voice(0, 0, ramp(100));
    zt_soundmixer_playvoice(0, 0, 16000, 255, 0, 0);
    zt_soundmixer_update();
    for (int f = 0; f < 8; f++)
        EXPECT_EQ(left(f), ((f / 2) * 4 + 4) >> 2) << f;
    // 128 frames at half speed use 64 samples, which are 128 bytes.
    EXPECT_EQ(state(0)[0], 128);
    zt_soundmixer_freevoice(0);
    // A stereo voice at 1.5 times the mix frequency lands on odd units; at its last unit the
    // right sum reads nothing past the data.
    voice(0, 1, {10, 20, 30, 40, 50, 60});
    zt_soundmixer_playvoice(0, 0, 48000, 255, 0, 0);
    zt_soundmixer_update();
    // Step 768: units 0, 3 (odd: 40 and 50), then 6 is the end.
    EXPECT_EQ(left(0), 10 >> 2);
    EXPECT_EQ(right(0), 20 >> 2);
    EXPECT_EQ(left(1), 40 >> 2);
    EXPECT_EQ(right(1), 50 >> 2);
    EXPECT_EQ(left(2), 0);
    // Voice 0 has ended, so voice 1 is heard alone. Its start at byte 10 is unit 5.
    voice(1, 1, {10, 20, 30, 40, 50, 60});
    zt_soundmixer_playvoice(1, 10, 32000, 255, 0, 0);
    zt_soundmixer_update();
    EXPECT_EQ(left(0), 60 >> 2);
    EXPECT_EQ(right(0), 0) << "unit 5 of 6 has no right sample after it";
}

TEST_F(SoundMixer, PoolAndVoiceLimits)
{
    // The pool is small on purpose: 200 bytes leave 56, too few for the 100 asked for later.
    zt_soundmixer_init(2, 1024, 32000, 256);
    EXPECT_EQ(zt_soundmixer_allocvoice(16, 0, 64), nullptr);
    EXPECT_EQ(zt_soundmixer_allocvoice(-1, 0, 64), nullptr);
    EXPECT_EQ(zt_soundmixer_allocvoice(0, 2, 64), nullptr);
    // Odd byte counts such as 3 and 63 would split a 16-bit sample.
    EXPECT_EQ(zt_soundmixer_allocvoice(0, 0, 3), nullptr);
    EXPECT_EQ(zt_soundmixer_allocvoice(0, 0, 63), nullptr);
    EXPECT_NE(zt_soundmixer_allocvoice(0, 0, 200), nullptr);
    EXPECT_EQ(zt_soundmixer_allocvoice(0, 0, 8), nullptr) << "already allocated";
    EXPECT_EQ(zt_soundmixer_allocvoice(1, 0, 100), nullptr) << "no room left in the pool";
    // A refused allocation leaves the voice as it was, so it is still the first free one.
    EXPECT_EQ(state(1), std::vector<int32_t>(6, 0));
    EXPECT_EQ(zt_soundmixer_findfreevoice(), 1);
    zt_soundmixer_freevoice(0);
    EXPECT_NE(zt_soundmixer_allocvoice(1, 0, 100), nullptr);
}

TEST_F(SoundMixer, EstimateFollowsTheFrameTime)
{
    zt_soundmixer_init(2, 1024, 32000, 8192);
    voice(3, 0, ramp(1000));
    zt_soundmixer_playvoice(3, 100, 22050, 255, 0, 0);
    zt_sys_forcetimer(30);
    zt_soundmixer_updateestimation();
    EXPECT_EQ(state(3)[1], 100 + 22050 * 30 / 1000);
    // The whole 100 ms count, not the 70 since the last value: 2205 more makes 2966, which wraps
    // at the 2000 bytes of the voice to 966, although the voice does not loop.
    zt_sys_forcetimer(100);
    zt_soundmixer_updateestimation();
    EXPECT_EQ(state(3)[1], (100 + 661 + 2205) % 2000);
    // Values out of range are clamped, not refused: position 5000 becomes the last byte, 1999, and
    // 300 and -300 become 255 and -255. The estimate is 1999 here too, not the 7 passed, while the
    // call below, with its position in range, keeps 7.
    zt_soundmixer_changevoicestate(3, 5000, 7, 11025, 300, -300, ZT_SOUNDMIXER_LOOP);
    EXPECT_EQ(state(3), (std::vector<int32_t>{1999, 1999, 11025, -255, 255,
                                              ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING | ZT_SOUNDMIXER_LOOP}));
    zt_soundmixer_changevoicestate(3, 40, 7, 11025, 300, -300, 0);
    EXPECT_EQ(state(3)[0], 40);
    EXPECT_EQ(state(3)[1], 7);
}
} // namespace
