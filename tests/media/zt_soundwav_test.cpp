// RIFF WAVE files: the 8-bit mapping, round trips, the chunk search with pad bytes, and files
// that lie about their sizes.
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_soundtest.hpp"

#include <string>

namespace {
// RIFF stores its numbers low byte first.
std::string le16(int v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// A RIFF chunk: the tag, the size of the content alone, the content (no pad byte added).
std::string chunk(const char* tag, const std::string& content)
{
    return std::string(tag, 4) + zt_testle32(static_cast<int32_t>(content.size())) + content;
}

// Sixteen bytes of format content. The byte rate is worked out in 64 bits: a rate of 1000000000
// times 16 bits overflows an int before the division by 8 brings it down to 2000000000, which fits
// again.
std::string fmt(int tag, int channels, int rate, int bits)
{
    return chunk("fmt ", le16(tag) + le16(channels) + zt_testle32(rate) +
                             zt_testle32(static_cast<int32_t>(static_cast<int64_t>(rate) * channels * bits / 8)) +
                             le16(channels * bits / 8) + le16(bits));
}

std::string riff(const std::string& content, const char* form = "WAVE")
{
    // The RIFF size counts the four form letters as well as the chunks after them.
    return chunk("RIFF", std::string(form, 4) + content);
}

class SoundWav : public ZtSoundTest
{
protected:
    zt_tsound* loadbytes(const std::string& bytes)
    {
        // Each call overwrites the same file. A sound that comes back belongs to the caller, who
        // frees it.
        disc.write("w.wav", bytes);
        return zt_sound_loadwav("w.wav");
    }
};

TEST_F(SoundWav, EightBitSamplesWidenAroundTheMiddle)
{
    // The length is given because the zero byte inside the literal would otherwise end the string.
    zt_tsound* s = loadbytes(riff(fmt(1, 1, 8000, 8) + chunk("data", std::string("\x80\xFF\x00\x81", 4))));
    ASSERT_NE(s, nullptr);
    // Each byte becomes (byte - 128) x 256: 0x80 gives 0, 0xFF gives 127 x 256 = 32512, 0x00 gives
    // -32768 and 0x81 gives 256.
    EXPECT_EQ(samples(s), (std::vector<int>{0, 32512, -32768, 256}));
    EXPECT_EQ(zt_sound_getsize(s), 8);
    EXPECT_STREQ(s->name, "w");
    zt_sound_free(s);
}

TEST_F(SoundWav, WrittenFilesReadBack)
{
    for (int stereo = 0; stereo <= 1; stereo++) {
        zt_tsound* s = wave(777, stereo, 44100);
        zt_sound_crunch(s, 3);
        zt_sound_savewav(s, "r.wav");
        EXPECT_EQ(zt_sound_getcrunch(s), 0) << "the writer unpacks first";
        const std::string bytes = disc.read("r.wav");
        // 2 << stereo is the frame size, 2 or 4 bytes. The RIFF size leaves out its own tag and
        // size field, so 36 of the 44 header bytes count: 1554 + 36 = 1590 for mono.
        EXPECT_EQ(zt_testreadle32(bytes, 4), 777 * (2 << stereo) + 36);
        zt_tsoundwavinfo* info = zt_sound_loadwavinfo("r.wav");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->channels, stereo + 1);
        EXPECT_EQ(info->samplerate, 44100);
        EXPECT_EQ(info->byterate, 44100 * (2 << stereo));
        EXPECT_EQ(info->dataoffset, 44);
        EXPECT_EQ(info->datasize, 777 * (2 << stereo));
        zt_sound_freewavinfo(info);
        zt_tsound* r = zt_sound_loadwav("r.wav");
        // Compared with s after the writer unpacked it, so any change made by crunching is on both
        // sides.
        EXPECT_EQ(samples(r), samples(s));
        EXPECT_EQ(zt_sound_getstereo(r), stereo);
        zt_sound_free(r);
        zt_sound_free(s);
    }
}

TEST_F(SoundWav, ChunkSearchSkipsPadBytesAndCutsTheData)
{
    struct filecase
    {
        const char* what;
        std::string bytes;
        std::vector<int> samples; // empty: refused
        int frequency;
    };
    const std::string data = chunk("data", le16(100) + le16(-200));
    // When fmt comes first, the RIFF header takes 12 bytes and fmt 24, so the data chunk starts at
    // 36 and its size field lies at 40, where one case overwrites it. The LIST chunk has size 3
    // and its pad byte is not counted in it. Six data bytes at 4 for each stereo frame leave one
    // whole frame.
    const filecase cases[] = {
        {"odd chunk and its pad byte before fmt",
         riff(chunk("LIST", "abc") + std::string(1, '\0') + fmt(1, 1, 8000, 16) + data),
         {100, -200},
         8000},
        {"format tag 3 read as PCM", riff(fmt(3, 1, 8000, 16) + data), {100, -200}, 8000},
        {"sample rate 0 becomes 1", riff(fmt(1, 1, 0, 16) + data), {100, -200}, 1},
        {"data size beyond the file",
         riff(fmt(1, 1, 8000, 16) + data).replace(40, 4, zt_testle32(100000)),
         {100, -200},
         8000},
        {"RIFF size beyond the file",
         riff(fmt(1, 1, 8000, 16) + data).replace(4, 4, zt_testle32(0x7FFFFFF0)),
         {100, -200},
         8000},
        {"part of a frame dropped",
         riff(fmt(1, 2, 8000, 16) + chunk("data", le16(1) + le16(2) + le16(3))),
         {1, 2},
         8000},
        {"24 bits", riff(fmt(1, 1, 8000, 24) + data), {}, 0},
        {"not WAVE", riff(fmt(1, 1, 8000, 16) + data, "AVI "), {}, 0},
        {"no data", riff(fmt(1, 1, 8000, 16)), {}, 0},
        {"no fmt", riff(data), {}, 0},
        {"short fmt", riff(chunk("fmt ", le16(1) + le16(1)) + data), {}, 0},
        {"chunk of size 0 before fmt", riff(chunk("JUNK", "") + fmt(1, 1, 8000, 16) + data), {}, 0},
        {"huge chunk size",
         riff(chunk("JUNK", "ab").replace(4, 4, zt_testle32(-1)) + fmt(1, 1, 8000, 16) + data),
         {},
         0},
        {"not RIFF", "RIFX" + zt_testle32(4) + "WAVE", {}, 0},
        {"empty file", "", {}, 0},
    };
    for (const filecase& c : cases) {
        zt_tsound* s = loadbytes(c.bytes);
        if (c.samples.empty()) {
            EXPECT_EQ(s, nullptr) << c.what;
            // Null on the expected path; if a sound did come back, it is freed before the next
            // case.
            zt_sound_free(s);
            continue;
        }
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(samples(s), c.samples) << c.what;
        EXPECT_EQ(zt_sound_getfreq(s), c.frequency) << c.what;
        zt_sound_free(s);
    }
}

TEST_F(SoundWav, DescriptionReadsAnyFormatAndTellsWhatStreams)
{
    disc.write("eight.wav", riff(fmt(1, 2, 11025, 8) + chunk("data", "abcd")));
    zt_tsoundwavinfo* info = zt_sound_loadwavinfo("eight.wav");
    ASSERT_NE(info, nullptr);
    // The form type is the four letters read as one little-endian number.
    EXPECT_EQ(info->formtype, zt_testreadle32("WAVE", 0));
    EXPECT_EQ(info->bitspersample, 8);
    EXPECT_EQ(info->datasize, 4);
    EXPECT_FALSE(zt_sound_isstreamable(info));
    zt_sound_freewavinfo(info);
    // Sixteen bits are not enough to stream: the channel count must be one or two as well.
    disc.write("six.wav", riff(fmt(1, 6, 11025, 16) + chunk("data", "abcd")));
    info = zt_sound_loadwavinfo("six.wav");
    EXPECT_FALSE(zt_sound_isstreamable(info));
    zt_sound_freewavinfo(info);
    disc.write("ok.wav", riff(fmt(1, 2, 11025, 16) + chunk("data", "abcd")));
    info = zt_sound_loadwavinfo("ok.wav");
    EXPECT_TRUE(zt_sound_isstreamable(info));
    zt_sound_freewavinfo(info);
    EXPECT_EQ(zt_sound_loadwavinfo("missing.wav"), nullptr);
}

// The description gives the rate as the file writes it, so that a converter can refuse it; the
// stream that plays the file takes a rate below 1 as 1.
TEST_F(SoundWav, DescriptionGivesTheRateAsWrittenAndTheStreamAtLeastOne)
{
    // The rate 1000000000 shows that neither call lowers a high rate.
    for (const int rate : {0, -1, 1000000000}) {
        disc.write("r.wav", riff(fmt(1, 1, rate, 16) + chunk("data", "abcd")));
        zt_tsoundwavinfo* info = zt_sound_loadwavinfo("r.wav");
        ASSERT_NE(info, nullptr) << rate;
        EXPECT_EQ(info->samplerate, rate);
        zt_sound_freewavinfo(info);
        const int file = zt_sound_openwavdata("r.wav", &info);
        // Handle 0 counts as valid, so failure is a negative number. The caller owns both the
        // handle and the description and releases each.
        ASSERT_GE(file, 0) << rate;
        EXPECT_EQ(info->samplerate, rate < 1 ? 1 : rate);
        zt_file_close(file);
        zt_sound_freewavinfo(info);
    }
}
} // namespace
