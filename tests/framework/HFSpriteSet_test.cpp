/*
 * Checks how sprite sets are read from configuration files into one shared manager, and how their
 * sprites are then found and measured. A typical test builds the field text with SlotThree, loads
 * it under a path and asks the manager for a sprite by name. A lookup searches the loaded sets in
 * load order, so a set left registered can answer for a later one; tests that reuse a sprite name
 * release the sets in between. Two tests pass a level base, which is where the set's texture is
 * put, and free it after the sets are released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {
class HFSpriteSetTest : public ZtSpriteTest
{
protected:
    HFSpriteSetManager* manager() { return HFSpriteSetManager::getinstance(); }
};

// A set of one sprite in slot 3 of four, on a texture of the given size.
std::string SlotThree(const std::string& textureSize, const std::string& rectangle)
{
    // Slots 0 to 2 have no fields, so finding Star also shows that empty slots do not end the
    // reading early. The texture is a bare name; a test that wants it loaded writes
    // bitmaps/notes.pkd.
    return zt_fieldline("SpriteCount", "4") + zt_fieldline("TextureSize", textureSize) +
           zt_fieldline("TextureName", "notes") + zt_fieldline("Compressed", "1") +
           zt_fieldline("SpriteName3", "Star") + zt_fieldline("Sprite3", rectangle);
}

struct RectangleCase
{
    const char* textureSize;
    const char* rectangle;
    // Expected values after scaling by 256 / textureSize. For 1024 the factor is a quarter: x 100
    // becomes 25 and width 512 becomes 128.
    float x, y, width, height;
};

TEST_F(HFSpriteSetTest, RectanglesAreKeptIn256thsOfTheTexture)
{
    const RectangleCase cases[] = {
        {"512", "64,128,32,16", 32.0f, 64.0f, 16.0f, 8.0f},
        {"256", "64,128,32,16", 64.0f, 128.0f, 32.0f, 16.0f},
        {"1024", "100,0,512,1024", 25.0f, 0.0f, 128.0f, 256.0f},
        // Without a texture size the file's numbers stay as they are.
        {"0", "64,128,32,16", 64.0f, 128.0f, 32.0f, 16.0f},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(std::string(c.textureSize) + ": " + c.rectangle);
        const std::string path = std::string("set") + c.textureSize + ".cfg";
        addspriteset(path, SlotThree(c.textureSize, c.rectangle));
        HFSprite* star = manager()->GetSprite("Star");
        ASSERT_NE(star, nullptr);
        EXPECT_FLOAT_EQ(star->GetX(), c.x);
        EXPECT_FLOAT_EQ(star->GetY(), c.y);
        EXPECT_FLOAT_EQ(star->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(star->GetHeight(), c.height);
        // The texture size is kept as the file gives it, so a rectangle in 256ths can still be
        // turned back into pixels.
        EXPECT_FLOAT_EQ(star->GetTextureSize(), std::stof(c.textureSize));
        EXPECT_TRUE(star->GetTextureName() == "notes");
        // Each case names its sprite Star, and the set loaded first answers a lookup. Without this
        // release the second case would read the first case's rectangle.
        manager()->ReleaseSpriteSets();
    }
}

TEST_F(HFSpriteSetTest, SlotsWithoutANameAreLeftOut)
{
    disc.write("gaps.cfg", zt_fieldline("SpriteCount", "4") + zt_fieldline("TextureSize", "256") +
                               zt_fieldline("SpriteName0", "First") + zt_fieldline("Sprite0", "0,0,8,8") +
                               zt_fieldline("SpriteName2", "Third") + zt_fieldline("Sprite2", "8,0,8,8") +
                               zt_fieldline("SpriteName3", "") + zt_fieldline("Sprite3", "16,0,8,8"));
    HFSpriteSet* set = manager()->LoadSpriteSet("gaps.cfg", nullptr);
    ASSERT_NE(set, nullptr);
    // The count is of the sprites kept, not the SpriteCount of 4 in the file, so it cannot serve
    // as a bound for slot numbers.
    EXPECT_EQ(set->GetSpriteCount(), 2);
    // Sprite names are compared without regard to case. At texture size 256 the scale is 1, so x
    // stays 8.
    ASSERT_NE(set->GetSprite("third"), nullptr);
    EXPECT_FLOAT_EQ(set->GetSprite("THIRD")->GetX(), 8.0f);
    EXPECT_EQ(set->GetSprite("Second"), nullptr);
    EXPECT_TRUE(set->GetName() == "gaps.cfg");
}

TEST_F(HFSpriteSetTest, AMissingFileIsReportedAndNothingIsKept)
{
    // A null result alone does not mean a missing file, since a path that is already loaded also
    // gives null; the message tells them apart.
    EXPECT_EQ(manager()->LoadSpriteSet("none.cfg", nullptr), nullptr);
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox[0], "File 'none.cfg' not found.");
    EXPECT_EQ(manager()->IsSpriteSetLoaded("none.cfg"), 0);
}

TEST_F(HFSpriteSetTest, APathLoadsOnceAndPathsCompareExactly)
{
    addspriteset("Notes.cfg", SlotThree("512", "0,0,64,64"));
    // The second load is refused with null, but the first set stays registered and its sprites can
    // still be found.
    EXPECT_EQ(manager()->LoadSpriteSet("Notes.cfg", nullptr), nullptr);
    EXPECT_EQ(manager()->IsSpriteSetLoaded("Notes.cfg"), 1);
    // Unlike sprite names, paths are compared with their case. A null path is answered with 0.
    EXPECT_EQ(manager()->IsSpriteSetLoaded("notes.cfg"), 0);
    EXPECT_EQ(manager()->IsSpriteSetLoaded(nullptr), 0);
    EXPECT_NE(manager()->GetSprite("Star"), nullptr);
}

TEST_F(HFSpriteSetTest, TheSetLoadedFirstWinsUntilTheRegistryIsEmptied)
{
    addspriteset("first.cfg", SlotThree("256", "1,0,8,8"));
    addspriteset("second.cfg", SlotThree("256", "2,0,8,8"));
    ASSERT_NE(manager()->GetSprite("star"), nullptr);
    // Both sets hold a Star; x 1 comes from first.cfg and x 2 would come from second.cfg.
    EXPECT_FLOAT_EQ(manager()->GetSprite("star")->GetX(), 1.0f);
    EXPECT_EQ(manager()->GetSprite("Moon"), nullptr);

    manager()->ReleaseSpriteSets();
    EXPECT_EQ(manager()->GetSprite("star"), nullptr);
    EXPECT_EQ(manager()->IsSpriteSetLoaded("first.cfg"), 0);
    // This path was loaded before the release, so loading it again works only because the release
    // also forgot the paths.
    addspriteset("second.cfg", SlotThree("256", "2,0,8,8"));
    EXPECT_FLOAT_EQ(manager()->GetSprite("star")->GetX(), 2.0f);
}
TEST_F(HFSpriteSetTest, WithALevelBaseTheTextureGoesIntoTheBase)
{
    std::filesystem::create_directories(disc.path() + "/bitmaps");
    writepicture("bitmaps/notes.pkd", 16, 16, 255);
    disc.write("notes.cfg", SlotThree("512", "0,0,64,64"));
    zt_tbase* base = zt_base_new();
    ASSERT_NE(manager()->LoadSpriteSet("notes.cfg", base), nullptr);
    ASSERT_EQ(zt_base_getnbbitmap(base), 1);
    // The bitmap in the base carries the TextureName of the set, without folder or extension.
    EXPECT_STREQ(zt_base_getindexedbitmapmaterial3d(base, 0)->bitmap->name, "notes");
    EXPECT_TRUE(output().messagebox.empty());
    // The sets are released while the base that holds their texture still exists.
    manager()->ReleaseSpriteSets();
    zt_base_free(base);
}

// A texture that does not load is reported with the set's path on a line of its own.
TEST_F(HFSpriteSetTest, AMissingTextureIsReportedUnderTheSetsPath)
{
    disc.write("notes.cfg", SlotThree("512", "0,0,64,64"));
    zt_tbase* base = zt_base_new();
    // The set is kept even though its texture failed, so a non-null result does not prove that the
    // base received a bitmap.
    EXPECT_NE(manager()->LoadSpriteSet("notes.cfg", base), nullptr);
    EXPECT_EQ(zt_base_getnbbitmap(base), 0);
    const std::vector<std::string>& boxes = output().messagebox;
    // The message is searched for at any position because other messages may be reported too; a
    // failure prints the whole list.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "notes.cfg\nBitmap not loaded.\n -> Check config file"), boxes.end())
        << ::testing::PrintToString(boxes);
    manager()->ReleaseSpriteSets();
    zt_base_free(base);
}

TEST_F(HFSpriteSetTest, SpriteSizesInScreenUnits)
{
    // Twice the rectangle in 1/256 of the texture, as pixels of the 640 x 528 screen.
    const struct
    {
        const char* name;
        float textureSize;
        float width, height;
        // The expected size in screen units, not a position. Wide: 64 of 512 pixels is 32 in
        // 256ths, doubled to 64 screen pixels, and 64 * 256 / 640 gives 25.6.
        float x, y;
    } cases[] = {
        {"Wide", 512.0f, 64.0f, 32.0f, 25.6f, 256.0f * 32.0f / 528.0f},
        {"Tall", 256.0f, 16.0f, 33.0f, 12.8f, 256.0f * 66.0f / 528.0f},
        {"Flat", 1024.0f, 640.0f, 0.0f, 128.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addsprite(c.name, c.textureSize, 0.0f, 0.0f, c.width, c.height);
        // The lookup by name and the one by sprite pointer must give the same size.
        for (zt_vector2d size :
             {HNUtils::GetLqdSizeFromSprite(c.name), HNUtils::GetLqdSizeFromSprite(manager()->GetSprite(c.name))}) {
            EXPECT_FLOAT_EQ(size.x, c.x);
            EXPECT_FLOAT_EQ(size.y, c.y);
        }
    }
    // A missing sprite (the cursor's "Pointer" before its set is loaded) measures nothing.
    for (zt_vector2d size : {HNUtils::GetLqdSizeFromSprite("Pointer"),
                             HNUtils::GetLqdSizeFromSprite(static_cast<const HFSprite*>(nullptr))}) {
        EXPECT_EQ(size.x, 0.0f);
        EXPECT_EQ(size.y, 0.0f);
    }
}
} // namespace
