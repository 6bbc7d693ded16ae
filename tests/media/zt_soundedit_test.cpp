// Sample editing: the accessors' limits, conversions, tones, filters, volume and silence, each
// on its worked examples.
#include "tests/support/zt_soundtest.hpp"

#include "engine/render3d/zt_eng3dangle.hpp"

namespace {
using SoundEdit = ZtSoundTest;

// Both sides start at 0, so an index outside the sound must read as {0, 0}; a mono sound gives its
// one value twice.
std::vector<int> frame(zt_tsound* s, int64_t index)
{
    int left = 0, right = 0;
    zt_sound_getsample(s, index, &left, &right);
    return {left, right};
}

TEST_F(SoundEdit, AccessorsKeepInsideTheSoundAndClamp)
{
    zt_tsound* mono = holding({10, 20, 30}, 0);
    EXPECT_EQ(frame(mono, -1), (std::vector<int>{0, 0}));
    EXPECT_EQ(frame(mono, 3), (std::vector<int>{0, 0}));
    EXPECT_EQ(frame(mono, 1), (std::vector<int>{20, 20}));
    // Each side is clamped before the two are averaged. Averaging first would give 35000, which
    // clamps to 32767 and not to 31383.
    zt_sound_setsample(mono, 0, 30000, 40000);
    EXPECT_EQ(frame(mono, 0)[0], 31383) << "(30000 + 32767) >> 1";
    zt_sound_setsample(mono, 3, 5, 5);
    zt_sound_setsample(mono, -1, 5, 5);
    EXPECT_EQ(samples(mono), (std::vector<int>{31383, 20, 30}));
    zt_sound_crunch(mono, 1);
    EXPECT_EQ(frame(mono, 2).size(), 2u);
    EXPECT_EQ(zt_sound_getcrunch(mono), 0) << "an access unpacks";
    zt_sound_free(mono);
    zt_tsound* stereo = holding({1, 2, 3, 4}, 1);
    zt_sound_setsample(stereo, 1, -40000, 7);
    EXPECT_EQ(samples(stereo), (std::vector<int>{1, 2, -32768, 7}));
    zt_sound_free(stereo);
}

TEST_F(SoundEdit, ConversionsResampleAndChangeChannels)
{
    // 11025 to 22050 Hz: each sample twice.
    zt_tsound* up = wave(1000, 0, 11025);
    const std::vector<int> before = samples(up);
    // A parent is set first, so that a null parent after the conversion shows that the conversion
    // cleared it.
    int parent = 0;
    zt_sound_setparentclass(up, &parent, nullptr);
    zt_sound_convert(up, 22050, 0);
    ASSERT_EQ(zt_sound_getnbsample(up), 2000);
    for (int i = 0; i < 2000; i++)
        ASSERT_EQ(samples(up)[i], before[i / 2]) << i;
    EXPECT_STREQ(up->name, "wave");
    EXPECT_EQ(zt_sound_getparentclass(up), nullptr);
    zt_sound_free(up);
    // Mono to stereo duplicates, stereo to mono averages.
    zt_tsound* s = holding({100, -50}, 0);
    zt_sound_convert(s, 22050, 1);
    EXPECT_EQ(samples(s), (std::vector<int>{100, 100, -50, -50}));
    zt_sound_free(s);
    s = holding({100, 301, -7, 0}, 1);
    zt_sound_convert(s, 22050, 0);
    // The average is a right shift, which rounds down: 401 >> 1 = 200 and -7 >> 1 = -4, where a
    // division would give -3.
    EXPECT_EQ(samples(s), (std::vector<int>{200, -4}));
    zt_sound_free(s);
}

TEST_F(SoundEdit, LoweringTheFrequencySmoothsFirst)
{
    struct downcase
    {
        int frequency;
        int smooths;
    };
    // 44100 to 22050 smooths twice (22050 >= 22050); to 22051 once; 22050 to 44100 never.
    for (downcase c : {downcase{22050, 2}, downcase{22051, 1}, downcase{44100, 0}}) {
        const int from = c.frequency == 44100 ? 22050 : 44100;
        zt_tsound* converted = wave(400, 0, from);
        // The copy is taken first, because the conversion changes its record in place; the copy is
        // then smoothed by hand and read at the stepped positions.
        zt_tsound* expected = zt_sound_copy(converted);
        for (int k = 0; k < c.smooths; k++)
            zt_sound_smooth(expected);
        zt_sound_convert(converted, c.frequency, 0);
        const float step = static_cast<float>(from) / static_cast<float>(c.frequency);
        // The position is summed step by step in float. From 22050 to 44100 the step is 0.5, so
        // the samples read are 0, 0, 1, 1 and so on.
        float position = 0.0f;
        for (int i = 0; i < zt_sound_getnbsample(converted); i++, position += step)
            ASSERT_EQ(frame(converted, i), frame(expected, static_cast<int>(position))) << c.frequency << " " << i;
        zt_sound_free(converted);
        zt_sound_free(expected);
    }
}

TEST_F(SoundEdit, TonesFollowTheSineTableFromTheLastSample)
{
    // A tone at the record's own frequency advances a whole turn a sample: sin(0) everywhere.
    zt_tsound* s = zt_sound_create("t", 8000, 0, 5);
    zt_sound_generatesinus(s, 8000, 1000);
    EXPECT_EQ(samples(s), std::vector<int>(5, 0));
    // A quarter of the frequency: phases 0, 2048, 4096, 6144, 8192 from the last sample down.
    zt_sound_generatesinus(s, 2000, 1000);
    // 2000 of 8000 Hz moves the phase by 8192 / 4 = 2048 a sample. Index 4 has phase 0, index 3
    // has 2048 and the peak 1000, index 1 has 6144 and -1000.
    EXPECT_EQ(samples(s), (std::vector<int>{0, -1000, 0, 1000, 0}));
    zt_sound_free(s);
    s = zt_sound_create("q", 8000, 1, 4);
    zt_sound_generatesquare(s, 2000, 300);
    // Frames 3, 2, 1 and 0 have the phases 0, 2048, 4096 and 6144. Only frame 0, where the sine is
    // negative, gives 300; both channels take the same value.
    EXPECT_EQ(samples(s), (std::vector<int>{300, 300, -300, -300, -300, -300, -300, -300}));
    zt_sound_free(s);
    EXPECT_EQ(zt_eng3d_getfsin(2048), 1.0f);
}

TEST_F(SoundEdit, VolumeNormalisationMixingAndCopies)
{
    zt_tsound* s = holding({16384, 1, -8192, 0}, 0);
    zt_sound_normalize(s, 32767);
    // The factor is 32767 / 16384 = 1.99994 and results are cut toward zero: 1 stays 1, and -8192
    // becomes -16383, not -16384.
    EXPECT_EQ(samples(s), (std::vector<int>{32767, 1, -16383, 0}));
    zt_tsound* silent = holding({0, 0}, 0);
    zt_sound_normalize(silent, 1000);
    EXPECT_EQ(samples(silent), (std::vector<int>{0, 0}));
    zt_sound_mixsound(s, holding({30000, 5}, 0));
    EXPECT_EQ(samples(s), (std::vector<int>{32767, 6, -16383, 0}));
    zt_sound_copysound(silent, 1, holding({7, 8, 9}, 0));
    EXPECT_EQ(samples(silent), (std::vector<int>{0, 7}));
    zt_sound_free(s);
    zt_sound_free(silent);
}

TEST_F(SoundEdit, FiltersReadTheirSmoothedNeighbours)
{
    zt_tsound* s = holding({0, 0, 1600, 0, 0}, 0);
    // The weights are 8 for the sample, then 3 and 1 for its neighbours on each side, 16 in all.
    // Index 0 gets 1600 >> 4 = 100 from two places to its right.
    zt_sound_smooth(s);
    // i = 1: (3 x 100 + 3 x 1600) >> 4 = 318; i = 2: (8 x 1600 + 3 x 318 + 100) >> 4 = 865;
    // i = 3: (3 x 865 + 318) >> 4 = 182; i = 4: (3 x 182 + 865) >> 4 = 88.
    EXPECT_EQ(samples(s), (std::vector<int>{100, 318, 865, 182, 88}));
    zt_sound_free(s);
    s = holding({0, 0, 0, 0, 1600}, 0);
    zt_sound_smoothmore(s);
    EXPECT_EQ(samples(s)[0], 100) << "the fourth neighbour weighs 1";
    zt_sound_free(s);
}

TEST_F(SoundEdit, SilenceAtBothEndsIsCut)
{
    // 2048 on either side of zero still counts as silence and 2049 does not, so only the 50
    // samples in the middle stay, 100 bytes of them.
    std::vector<int> values(100, 2048);
    values.insert(values.end(), 50, 2049);
    values.insert(values.end(), 20, -2048);
    zt_tsound* s = holding(values, 0);
    zt_sound_removesilence(s);
    EXPECT_EQ(samples(s), std::vector<int>(50, 2049));
    EXPECT_EQ(zt_sound_getcrunchsize(s), 100);
    zt_sound_free(s);
    s = holding({0, 0, 0}, 0);
    zt_sound_removesilence(s);
    EXPECT_EQ(zt_sound_getsize(s), 0);
    zt_sound_free(s);
}

// The source's bytes go in before the byte offset; a sound appended to itself inserts its
// samples as they were before the insertion.
TEST_F(SoundEdit, AppendInsertsTheSourceBytesEvenFromItself)
{
    struct appendcase
    {
        int offset;
        std::vector<int> expected;
    };
    // Offsets are in bytes, two a sample. At 0 and at 8 the result reads the same; only 4 splits
    // the sound and shows where the copy goes in.
    const appendcase cases[] = {
        {0, {1000, 1001, 1002, 1003, 1000, 1001, 1002, 1003}},
        {4, {1000, 1001, 1000, 1001, 1002, 1003, 1002, 1003}},
        {8, {1000, 1001, 1002, 1003, 1000, 1001, 1002, 1003}},
    };
    for (const appendcase& c : cases) {
        zt_tsound* s = holding({1000, 1001, 1002, 1003}, 0);
        EXPECT_TRUE(zt_sound_appendsound(s, s, c.offset)) << c.offset;
        EXPECT_EQ(samples(s), c.expected) << c.offset;
        EXPECT_EQ(zt_sound_getcrunchsize(s), 16) << c.offset;
        zt_sound_free(s);
    }
    zt_tsound* s = holding({1, 2}, 0);
    zt_tsound* other = holding({7, 8}, 1);
    zt_tsound* empty = zt_sound_create("e", 8000, 0, 0);
    EXPECT_TRUE(zt_sound_appendsound(s, other, 2)) << "formats are not compared";
    EXPECT_EQ(samples(s), (std::vector<int>{1, 7, 8, 2}));
    // The sound now holds four samples, 8 bytes, so 9 is the first offset past its end.
    EXPECT_FALSE(zt_sound_appendsound(s, other, 9)) << "beyond the end";
    EXPECT_FALSE(zt_sound_appendsound(s, other, -1));
    EXPECT_FALSE(zt_sound_appendsound(s, empty, 0));
    EXPECT_FALSE(zt_sound_appendsound(s, nullptr, 0));
    EXPECT_EQ(samples(s), (std::vector<int>{1, 7, 8, 2}));
    zt_sound_free(s);
    zt_sound_free(other);
    zt_sound_free(empty);
}

TEST_F(SoundEdit, FramesAreInsertedAndDeletedInsideTheSound)
{
    zt_tsound* s = holding({1, 2, 3, 4}, 1);
    // The count comes before the frame index, in the insertion and the deletion alike: here two
    // frames at index 2, which is the end.
    EXPECT_TRUE(zt_sound_insertsample(s, 2, 2));
    EXPECT_EQ(samples(s), (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_FALSE(zt_sound_insertsample(s, 1, 5));
    EXPECT_FALSE(zt_sound_insertsample(s, 0, 0));
    EXPECT_FALSE(zt_sound_deletesample(s, 2, 3));
    // In 32 bits 1 + 0x7FFFFFFF would turn negative and pass as inside the sound.
    EXPECT_FALSE(zt_sound_deletesample(s, 0x7FFFFFFF, 1)) << "index + count counted in 64 bits";
    EXPECT_TRUE(zt_sound_deletesample(s, 2, 1));
    EXPECT_EQ(samples(s), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(zt_sound_getcrunchsize(s), 8);
    // 0x40000000 stereo frames of 4 bytes are 2^32 bytes, more than 32 bits can count.
    EXPECT_FALSE(zt_sound_insertsample(s, 0x40000000, 0)) << "beyond the largest record";
    zt_sound_free(s);
}
} // namespace
