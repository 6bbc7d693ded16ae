// The framework's utilities: the allocation base, the configuration reader, numbers, angles,
// screen units, strings and the value types.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <limits>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HFUtilsTest : public ZtGameTest
{
};

// The array has no initializer, so zeros in it can come only from the allocation in HFObject.
struct tzeroed : HFObject
{
    int a[16];
};

TEST_F(HFUtilsTest, GameObjectsStartZeroedInTheEngineHeap)
{
    // The count is compared with this starting value because the fixture may hold blocks of its
    // own.
    const int blocks = zt_lowmem_getnbusedblock();
    for (int round = 0; round < 2; round++) {
        // Written without parentheses on purpose: new tzeroed() would have the language zero the
        // members itself and hide what the allocation does.
        auto* object = new tzeroed;
        auto* objects = new tzeroed[3];
        // One block for the single object and one for the whole array, which shows that both forms
        // of new go to the engine's heap.
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 2);
        for (int v : object->a)
            EXPECT_EQ(v, 0);
        for (int k = 0; k < 3; k++)
            for (int v : objects[k].a)
                EXPECT_EQ(v, 0);
        std::memset(object->a, 0x5a, sizeof(object->a)); // a reused block is cleared again
        delete object;
        delete[] objects;
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(HFUtilsTest, ConfigurationFileKeysAndColumns)
{
    disc.write("game.cfg", "\"Speed\", \"2.5\", \"\"\n\"Sizes\", \"1,2,3\", \"\"\n\"Title\", \"Swan\", \"\"\n");
    zt_tfield* field = HFUtils::CreateFieldFromFile("game.cfg");
    ASSERT_NE(field, nullptr);
    // Keys are found whatever their case: title finds Title, and SPEED below finds Speed.
    EXPECT_STREQ(HFUtils::GetStringFromField(field, "title"), "Swan");
    EXPECT_EQ(HFUtils::GetStringFromField(field, "Missing"), nullptr);
    // The last argument is a column counted from 0, so column 1 of 1,2,3 is 2. The calls on single
    // values pass -1.
    EXPECT_EQ(HFUtils::GetIntFromField(field, "Sizes", 1), 2);
    EXPECT_EQ(HFUtils::GetIntFromField(field, "Sizes", 2), 3);
    EXPECT_FLOAT_EQ(HFUtils::GetFloatFromField(field, "SPEED", -1), 2.5f);
    // A missing key reads as 0, which cannot be told from a stored 0. A caller that needs the
    // difference can ask for the string, which is null when the key is missing.
    EXPECT_EQ(HFUtils::GetIntFromField(field, "Missing", -1), 0);
    EXPECT_EQ(HFUtils::GetFloatFromField(field, "Missing", 0), 0.0f);
    zt_field_free(field);
}

TEST_F(HFUtilsTest, MissingConfigurationFileSaysSoAndGettersAnswerDefaults)
{
    EXPECT_EQ(HFUtils::CreateFieldFromFile("none.cfg"), nullptr);
    ASSERT_FALSE(output().messagebox.empty());
    EXPECT_EQ(output().messagebox.back(), "File 'none.cfg' not found.");
    // The getters accept the null field of a failed load, so a caller can go on reading and gets
    // null or 0.
    EXPECT_EQ(HFUtils::GetStringFromField(nullptr, "Speed"), nullptr);
    EXPECT_EQ(HFUtils::GetIntFromField(nullptr, "Speed", -1), 0);
    EXPECT_EQ(HFUtils::GetFloatFromField(nullptr, "Speed", -1), 0.0f);
}

TEST_F(HFUtilsTest, BitmapWithoutBaseIsReadAndWithBaseIsAStandInOfTheBase)
{
    EXPECT_EQ(HFUtils::LoadBitmap("missing.pkd", nullptr, 0), nullptr);
    // Without a texture folder nothing is ever cached: the stand-in serves.
    zt_material3d_setcachedtexturedirectory("");
    zt_tbase* base = zt_base_new();
    zt_tbitmap* picture = HFUtils::LoadBitmap("textures/stage/floor.pkd", base, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->name, "floor");
    EXPECT_EQ(zt_bitmap_getsizex(picture), 8);
    const int32_t index = zt_base_getbitmapindex(base, picture);
    ASSERT_GE(index, 0);
    // The last argument of LoadBitmap, 1 here, reaches the material as its compression setting.
    EXPECT_NE(zt_material3d_getcompression(zt_base_getindexedbitmapmaterial3d(base, index)), 0);
    zt_base_free(base);
}

// In the game's texture folder a picture's texture comes from its file when the disc has it (a
// cache file made from another picture is made again), else from its cache file through an 8 x 8
// stand-in; when neither can be read nothing is handed to the level, so that no cache file is
// made of a stand-in that would be drawn black in every later run, and the cache file (the form
// the game's discs hold) is named missing.
TEST_F(HFUtilsTest, WithABaseTheCacheFileComesFromThePictureAndNeverFromAStandIn)
{
    std::filesystem::create_directories(disc.path() + "/bitmaps");
    std::filesystem::create_directories(disc.path() + "/textures");
    writepicture("bitmaps/old.pkd", 8, 8, 40);
    // Both cache files are made from this 8 x 8 picture. The one for real is therefore out of date
    // against the 32 x 32 picture written below, while cached has no picture on the disc at all.
    zt_tbitmap* old = zt_bitmap_load("bitmaps/old.pkd");
    for (const char* name : {"textures/real.txc", "textures/cached.txc"})
        zt_material3d_generatetxc(old, name);
    zt_bitmap_free(old);
    writepicture("bitmaps/real.pkd", 32, 32, 200);
    struct
    {
        const char* path;
        int width;         // of the picture handed to the level; 0: none
        int cachedsize;    // of the cache file afterwards; 0: no file
        const char* error; // the message, "" for none
    } cases[] = {
        {"bitmaps/real.pkd", 32, 32, ""},
        {"bitmaps/cached.pkd", 8, 8, ""},
        {"bitmaps/lost.pkd", 0, 0, "File 'textures/lost.txc' not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Messages are cleared for each case, or the last one of an earlier case could be taken
        // for this one's.
        output().clear();
        zt_tbase* base = zt_base_new();
        zt_tbitmap* picture = HFUtils::LoadBitmap(c.path, base, 0);
        EXPECT_EQ(picture != nullptr ? zt_bitmap_getsizex(picture) : 0, c.width);
        EXPECT_EQ(zt_base_getnbbitmap(base), c.width != 0 ? 1 : 0);
        // Asking for the cached texture is what brings the cache file up to date:
        // textures/real.txc goes from 8 to 32. The bitmap returned belongs to the caller and is
        // freed at once.
        for (int32_t i = 0; i < zt_base_getnbbitmap(base); i++)
            zt_bitmap_free(zt_material3d_getcachedtexture(zt_base_getindexedbitmapmaterial3d(base, i), 7, 8));
        char name[512];
        // The cache file is named after the picture alone: bitmaps/real.pkd gives real, hence
        // textures/real.txc.
        zt_str_getfilename(name, c.path);
        int alpha = 0, size = 0;
        // The size keeps its starting 0 when there is no cache file to read, which is what the
        // lost case expects.
        zt_material3d_getinfotxc((std::string("textures/") + name + ".txc").c_str(), &alpha, &size);
        EXPECT_EQ(size, c.cachedsize);
        EXPECT_EQ(output().messagebox.empty() ? "" : output().messagebox.back(), c.error);
        zt_base_free(base);
    }
}

TEST_F(HFUtilsTest, Numbers)
{
    // The first pair is the range of the value and the second the range of the result. The integer
    // form drops the fraction, as the next line shows.
    EXPECT_EQ(HFUtils::Scale(0, 10, 0, 100, 5), 50);
    EXPECT_EQ(HFUtils::Scale(0, 3, 0, 10, 2), 6); // the integer part of 6.67
    EXPECT_FLOAT_EQ(HFUtils::Scale(0.0f, 2.0f, 10.0f, 20.0f, 1.0f), 15.0f);
    int i = 12;
    // Clamp changes its argument in place through a reference.
    HFUtils::Clamp(i, 0, 10);
    EXPECT_EQ(i, 10);
    float f = -1.0f;
    HFUtils::Clamp(f, 0.0f, 1.0f);
    EXPECT_EQ(f, 0.0f);
    const struct
    {
        float x;
        // Floor goes down and Round cuts toward zero, so they differ for negative fractions: -2.1
        // gives -3 and -2. Round does not go to the nearest whole number: 2.7 gives 2.
        int floor, round;
    } cases[] = {{-0.0f, 0, 0}, {-2.0f, -2, -2}, {-2.1f, -3, -2}, {1.5f, 1, 1}, {-1.5f, -2, -1}, {2.7f, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(HFUtils::Floor(c.x), c.floor) << c.x;
        EXPECT_EQ(HNUtils::Round(c.x), c.round) << c.x;
    }
    EXPECT_EQ(HNUtils::Absolute(-3.0f), 3.0f);
    // The tolerance itself is outside: a difference of exactly 0.5 fails with tolerance 0.5. For
    // vectors one component that far apart is enough to fail.
    EXPECT_FALSE(HNUtils::CompareFloatWithTolerance(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(HNUtils::CompareFloatWithTolerance(1.0f, 1.4f, 0.5f));
    EXPECT_TRUE(HNUtils::CompareVectorWithTolerance(zt_vector3d(1, 2, 3), zt_vector3d(1.1f, 2, 2.9f), 0.2f));
    EXPECT_FALSE(HNUtils::CompareVectorWithTolerance(zt_vector2d(1, 2), zt_vector2d(1, 2.5f), 0.5f));
}

TEST_F(HFUtilsTest, RandomNumbersStayInTheirRanges)
{
    // A fixed seed makes the draws the same in every run, so a failure can be repeated.
    zt_sys_initrandom(7);
    for (int k = 0; k < 1000; k++) {
        const float r = HFUtils::rand();
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
        // The upper bound is excluded, so Rand(0, 1) can give only 0 and Rand(3, 6) gives 3 to 5.
        // The float form excludes its upper bound too.
        EXPECT_EQ(HNUtils::Rand(0, 1), 0);
        const int d = HNUtils::Rand(3, 6);
        EXPECT_TRUE(d >= 3 && d <= 5) << d;
        const float g = HNUtils::Rand(2.0f, 4.0f);
        EXPECT_TRUE(g >= 2.0f && g < 4.0f) << g;
    }
}

TEST_F(HFUtilsTest, Angles)
{
    const struct
    {
        // A full turn is 8192 units and the result lies above -4096 and up to 4096. From 100 to
        // 8000 is 7900, which less 8192 is -292. A half turn is +4096 in both directions.
        int from, to, turn;
    } turns[] = {{100, 8000, -292}, {8000, 100, 292}, {0, 4096, 4096}, {4096, 0, 4096}, {0, 4097, -4095}, {10, 10, 0}};
    for (const auto& t : turns)
        EXPECT_EQ(HFUtils::SmallestAngleBetween2Angles(t.from, t.to), t.turn) << t.from << " to " << t.to;
    EXPECT_EQ(HFUtils::ComputeYawAngle(0.0f, 1.0f), 4096);       // facing +z
    EXPECT_EQ(HFUtils::ComputeYawAngle(1.0f, 0.0f), 2048);       // +x: a quarter turn less
    EXPECT_EQ(HFUtils::ComputeYawAngle(-1.0f, 0.0f), 6144);      // -x: a quarter turn more
    // A positive angle turns the x axis toward the y axis. The result is compared with a tolerance
    // because the rotated components need not be exact.
    const zt_vector2d quarter = HNUtils::RotateVector2d(zt_vector2d(1.0f, 0.0f), 2048);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-3f);
    EXPECT_NEAR(quarter.y, 1.0f, 1e-3f);
}

TEST_F(HFUtilsTest, ScreenUnitsAreAQuarterThousandthOfTheScreen)
{
    // Both axes have 256 units, over 640 pixels across and 528 down, so a unit is 2.5 pixels wide
    // but 2.0625 high. That is why width and height have separate conversions.
    EXPECT_FLOAT_EQ(HNUtils::GetLqdSizeFromRealWidth(640.0f), 256.0f);
    EXPECT_FLOAT_EQ(HNUtils::GetLqdSizeFromRealHeight(264.0f), 128.0f);
    const zt_vector2d size = HNUtils::GetLqdSizeFromRealSize(zt_vector2d(64.0f, 33.0f));
    EXPECT_FLOAT_EQ(size.x, 25.6f);
    EXPECT_FLOAT_EQ(size.y, 16.0f);
}

TEST_F(HFUtilsTest, Strings)
{
    zt_string text("Odette");
    EXPECT_EQ(HNUtils::ConvertZTStringToSTD(text), "Odette");
    zt_string back = HNUtils::ConvertSTDStringToZT("Odile");
    EXPECT_STREQ(back.getstrbuffer(), "Odile");
    // Each byte becomes one 16-bit unit of the same value. The byte has to be widened as unsigned,
    // since a sign-extended 0xe9 would arrive as 0xffe9.
    unsigned short* unicode = HNUtils::StringToUnicode(zt_string("\xe9t\xe9"));
    EXPECT_EQ(unicode[0], 0xe9);
    EXPECT_EQ(unicode[1], 't');
    EXPECT_EQ(unicode[3], 0);
    // The buffer is a new array with a closing 0, and the caller has to release it with delete[].
    delete[] unicode;
}

TEST_F(HFUtilsTest, ValueTypes)
{
    zt_vector3d zero;
    // A vector of length 0 has no direction; normalizing leaves it at zero instead of dividing by
    // its length.
    zero.BetterNormalize();
    EXPECT_EQ(zero, zt_vector3d(0, 0, 0));
    EXPECT_EQ(zero.Length(), 0.0f);
    zt_vector3d v(3, 0, 4);
    EXPECT_EQ(v.Length(), 5.0f);
    v.BetterNormalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_EQ(zt_vector3d(1, 2, 3).GetScalarProduct(zt_vector3d(4, 5, 6)), 32.0f);
    EXPECT_EQ(2.0f * zt_vector3d(1, -1, 0.5f), zt_vector3d(2, -2, 1));
    zt_teng3dmatrix* m = zt_eng3d::newmatrix();
    zt_eng3d::angletomatrixyzx(m, 0, 2048, 0); // a quarter turn about y
    zt_vector3d turned(1, 0, 0);
    turned.MatrixMultiplication(m);
    // Only the size of z is checked, so the test does not fix which way the quarter turn goes.
    EXPECT_NEAR(std::fabs(turned.z), 1.0f, 1e-3f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-3f);
    zt_eng3d::freematrix(m);
    const zt_vector2d half = zt_vector2d(3, 4) / 2.0f;
    EXPECT_EQ(half.x, 1.5f);
    EXPECT_EQ(half.Length(), 2.5f);
    // The product of two vectors is taken component by component: y is 2 * 4. The sum of products
    // is GetScalarProduct, 4 + 10 + 18 = 32 above.
    EXPECT_EQ((zt_vector2d(1, 2) * zt_vector2d(3, 4)).y, 8.0f);
    // Division does not check its divisor: by 0 it gives infinity, unlike the normalizing above.
    EXPECT_EQ((zt_vector2d(1, 2) / 0.0f).x, std::numeric_limits<float>::infinity());
    const Color opaque(10, 20, 30);
    // A color given by three components is opaque, because alpha defaults to 255.
    EXPECT_EQ(opaque.alpha, 255);
    EXPECT_EQ(Color().red, 255);
}

} // namespace
