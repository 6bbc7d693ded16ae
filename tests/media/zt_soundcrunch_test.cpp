// Sample packing: the codecs' worked examples, their layouts and sizes, packing and unpacking
// of records, and packed data that does not unpack.
#include "tests/support/zt_soundtest.hpp"

#include <cstring>

namespace {
class SoundCrunch : public ZtSoundTest
{
protected:
    // The codec output of a level for these samples.
    static std::vector<unsigned char> encoded(int level, const std::vector<int>& values, int stereo)
    {
        zt_tsound* s = holding(values, stereo);
        int size = zt_sound_getsize(s);
        std::vector<unsigned char> out(static_cast<size_t>(zt_sound_getcodecsize(level, size, stereo)) + 1, 0);
        zt_sound_encode(level, static_cast<const int16_t*>(zt_sound_getbuffer(s)), out.data(), stereo, &size);
        out.resize(static_cast<size_t>(size));
        zt_sound_free(s);
        return out;
    }

    static std::vector<int> decoded(int level, const std::vector<unsigned char>& codes, int count, int stereo)
    {
        std::vector<int16_t> out(static_cast<size_t>(count << stereo));
        zt_sound_decode(level, codes.data(), out.data(), stereo, static_cast<int>(out.size() * 2));
        return std::vector<int>(out.begin(), out.end());
    }
};

TEST_F(SoundCrunch, TablesHoldTheirWorkedValues)
{
    const int32_t* t = zt_sound_crunch1table;
    EXPECT_EQ(t[0], -32765);
    EXPECT_EQ(t[127], -177);
    EXPECT_EQ(t[128], 0);
    EXPECT_EQ(t[129], 179);
    EXPECT_EQ(t[130], 359);
    EXPECT_EQ(t[255], 32765);
    EXPECT_EQ(t[96], -6199);
    EXPECT_EQ(t[160], 6252);
    EXPECT_EQ(zt_sound_crunch2stepsizetable[8], 16);
    EXPECT_EQ(zt_sound_crunch2stepsizetable[88], 32767);
}

TEST_F(SoundCrunch, CodecsFollowTheirWorkedExamples)
{
    // Level 1: silence is code 128 throughout; a step to 32767 takes code 255 (32765).
    EXPECT_EQ(encoded(1, {0, 0, 0}, 0), std::vector<unsigned char>(3, 128));
    const auto step = encoded(1, {32767}, 0);
    EXPECT_EQ(step, std::vector<unsigned char>{255});
    EXPECT_EQ(decoded(1, step, 1, 0), std::vector<int>{32765});
    // Level 2: 1000 gives magnitude 7 (4000 / 7 is above 7): value 12, index 8, next step 16,
    // so 1016 next is one more step of (7 x 16) >> 2 = 28 at most.
    const auto two = encoded(2, {1000, 1040}, 0);
    EXPECT_EQ(two[0] >> 4, 7);
    EXPECT_EQ(decoded(2, two, 2, 0), (std::vector<int>{12, 40}));
    // Three mono samples take two bytes, the last code alone in the high four bits.
    const auto three = encoded(2, {100, 200, 300}, 0);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1] & 0x0F, 0);
    // Level 3: silence gives codes 0 and decodes to silence.
    EXPECT_EQ(encoded(3, {0, 0, 0, 0, 0}, 0), std::vector<unsigned char>(2, 0));
    EXPECT_EQ(decoded(3, {0, 0}, 5, 0), std::vector<int>(5, 0));
    // Level 5 walks at most to position 160 (6252) per sample toward a jump to 30000.
    const auto jump = decoded(5, encoded(5, {30000, 30000, 30000, 30000}, 0), 4, 0);
    for (size_t i = 0; i < jump.size(); i++)
        EXPECT_LE(jump[i] - (i ? jump[i - 1] : 0), 6252) << i;
}

TEST_F(SoundCrunch, RightBlockOfLevels4And5SharesTheLeftBlocksLastByte)
{
    // Three stereo frames at level 4: the right block starts at byte 1, on the left block's
    // last code, which then decodes as the right channel's first code for both.
    const std::vector<int> frames = {3000, -3000, 6000, -6000, 9000, -9000};
    const auto codes = encoded(4, frames, 1);
    EXPECT_EQ(codes.size(), static_cast<size_t>(zt_sound_getcodecsize(4, 12, 1)));
    EXPECT_EQ(codes.size(), 3u);
    const auto left = encoded(4, {3000, 6000, 9000}, 0);
    const auto right = encoded(4, {-3000, -6000, -9000}, 0);
    EXPECT_EQ(codes[0], left[0]);
    EXPECT_EQ(codes[1], right[0]);
    EXPECT_EQ(codes[2] >> 4, right[1] >> 4);
    const auto both = decoded(4, codes, 3, 1);
    const unsigned char shared = static_cast<unsigned char>(right[0] & 0xF0);
    EXPECT_EQ(both[4], decoded(4, {left[0], shared}, 3, 0)[2]) << "left's last sample reads the right's first code";
    EXPECT_EQ(both[1], decoded(4, right, 3, 0)[0]);
    // Level 5 with five frames: the right block ends in a partly filled byte: one more.
    EXPECT_EQ(zt_sound_getcodecsize(5, 20, 1), 3);
    EXPECT_EQ(zt_sound_getcodecsize(5, 16, 1), 2);
}

TEST_F(SoundCrunch, CodecSizesFollowTheLayouts)
{
    struct sizecase
    {
        int level, size, stereo;
        int64_t codec;
    };
    const sizecase cases[] = {{1, 40, 0, 20}, {1, 40, 1, 20}, {2, 6, 0, 2},  {2, 8, 1, 2},  {3, 10, 0, 2},
                              {3, 8, 1, 1},   {4, 6, 0, 2},   {4, 12, 1, 3}, {5, 10, 0, 2}, {0, 40, 0, 0}};
    for (const sizecase& c : cases)
        EXPECT_EQ(zt_sound_getcodecsize(c.level, c.size, c.stereo), c.codec) << c.level << " " << c.size;
}

TEST_F(SoundCrunch, PackingKeepsWhatTheCodecKeeps)
{
    for (int stereo = 0; stereo <= 1; stereo++)
        for (int level = 1; level <= ZT_SOUND_MAXCRUNCH; level++) {
            zt_tsound* s = wave(501, stereo);
            const std::vector<int> raw = samples(s);
            zt_sound_crunch(s, level);
            EXPECT_EQ(zt_sound_getcrunch(s), level);
            EXPECT_LT(zt_sound_getcrunchsize(s), zt_sound_getsize(s));
            // The packed record decodes to what the codec alone gives.
            std::vector<int16_t> direct(raw.begin(), raw.end());
            int size = zt_sound_getsize(s);
            std::vector<unsigned char> codes(static_cast<size_t>(zt_sound_getcodecsize(level, size, stereo)) + 1, 0);
            zt_sound_encode(level, direct.data(), codes.data(), stereo, &size);
            zt_sound_decode(level, codes.data(), direct.data(), stereo, zt_sound_getsize(s));
            EXPECT_EQ(samples(s), std::vector<int>(direct.begin(), direct.end())) << level << " " << stereo;
            EXPECT_EQ(zt_sound_getcrunch(s), 0);
            EXPECT_EQ(zt_sound_getcrunchsize(s), zt_sound_getsize(s));
            zt_sound_free(s);
        }
}

TEST_F(SoundCrunch, LevelChangesAndBadPackedData)
{
    zt_tsound* s = wave(200, 0);
    zt_sound_crunch(s, 4);
    const std::vector<unsigned char> four = held(s);
    zt_sound_crunch(s, 4);
    EXPECT_EQ(held(s), four) << "the same level leaves the bytes alone";
    zt_sound_crunch(s, 9);
    EXPECT_EQ(zt_sound_getcrunch(s), 5);
    zt_sound_crunch(s, 3);
    zt_sound_crunch(s, 4);
    EXPECT_EQ(zt_sound_getcrunch(s), 4);
    zt_sound_crunch(s, -2);
    EXPECT_EQ(zt_sound_getcrunch(s), 0);
    // Packed bytes that do not unpack to the codec output give silence, not a partial decode.
    zt_sound_crunch(s, 2);
    std::memset(zt_sound_getbuffer(s), 0xA5, static_cast<size_t>(zt_sound_getcrunchsize(s)));
    EXPECT_EQ(samples(s), std::vector<int>(200, 0));
    zt_sound_free(s);
    zt_sound_crunch(nullptr, 3);
}
} // namespace
