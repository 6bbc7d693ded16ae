// The game's sample disc (made by tools/gamedisc into the build folder) read through the game's
// and the engine's readers: the files the start-up screens load, and what the citation page finds
// through its configuration: its level, its sprites by name, its font and its sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class GameDiscTest : public ZtGameTest
{
protected:
    // The disc, with the texture folder and types the game keeps its level pictures in.
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
    }
    void TearDown() override
    {
        main_tbase = nullptr;
        zt_base_free(level);
        zt_closegamedisc();
        ZtGameTest::TearDown();
    }

    // A key of a configuration file of the disc, as the game reads it.
    static std::string key(const char* path, const char* name)
    {
        zt_tfield* field = HFUtils::CreateFieldFromFile(path);
        const char* value = HFUtils::GetStringFromField(field, name);
        const std::string text = value != nullptr ? value : "";
        zt_field_free(field);
        return text;
    }

    // The citation page's level, loaded as the mini-game loads it.
    zt_tbase* loadlevel()
    {
        const char* path = "levels/citation_wii.wld";
        zt_filememory_install(path);
        level = zt_base_load(path);
        zt_filememory_uninstall(path);
        return level;
    }

    // The level's install gives its world a material of its own for each of its pictures.
    void installpictures()
    {
        for (int32_t i = 0; i < zt_base_getnbbitmap(level); i++)
            zt_world3d_insertmaterial3d(zt_base_getworld3d(level),
                                        zt_material3d_copy(zt_base_getindexedbitmapmaterial3d(level, i)));
    }

    static std::string listed(const char* list, const char* path, const char* ext, const char* entry)
    {
        const std::string file = std::string("config/Citation/") + list;
        return key(file.c_str(), path) + key(file.c_str(), entry) + key(file.c_str(), ext);
    }

    zt_tbase* level = nullptr;
};

TEST_F(GameDiscTest, TheGameForcesNoStateAndTheCitationPagesLevelLoadsAsABase)
{
    EXPECT_EQ(key("config/Tanzelle.cfg", "ForceGameState"), "-1");
    EXPECT_EQ(key("config/LocalizationInfo.cfg", "isTitleLocalized_fr"), "0");
    EXPECT_EQ(key("config/Citation/Config.cfg", "Directory"), "config/Citation");
    // The loader turns levels/citation.wld into levels/citation_wii.wld.
    EXPECT_EQ(key("config/Citation/Config.cfg", "LevelFile"), "levels/citation.wld");
    ASSERT_NE(loadlevel(), nullptr);
    zt_tworld3d* world = zt_base_getworld3d(level);
    ASSERT_NE(world, nullptr);
    // One room holding the eight bands of the backdrop.
    ASSERT_EQ(zt_world3d_getnbsector(world), 1);
    EXPECT_GE(zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(world, 0))->nbobj3d, 8);
}

TEST_F(GameDiscTest, StartUpAndLoadingPicturesLoad)
{
    std::vector<std::string> paths = {"bitmaps/morvaste_logo.pkd", "bitmaps/quarrow_logo.pkd",
                                      key("config/Citation/Config.cfg", "LoadingBitmap")};
    for (const char* language : {"en", "ge", "sp", "it", "du", "fr"})
        paths.push_back(std::string("bitmaps/strapa_") + language + ".pkd");
    for (int i = 1; i <= 17; i++)
        paths.push_back("bitmaps/loading" + std::to_string(i) + ".pkd");
    for (const std::string& path : paths) {
        zt_tbitmap* picture = HFUtils::LoadBitmap(path.c_str(), nullptr, 0);
        EXPECT_NE(picture, nullptr) << path;
        zt_bitmap_free(picture);
    }
}

// The strap of each language holds its warning: white text in the panel under the gold rule
// (the panel alone is dark), and no two languages share a picture.
TEST_F(GameDiscTest, TheStrapShowsTheWarningInEveryLanguage)
{
    std::vector<std::vector<int>> panels;
    for (const char* language : {"en", "ge", "sp", "it", "du", "fr"}) {
        SCOPED_TRACE(language);
        const std::string path = std::string("bitmaps/strapa_") + language + ".pkd";
        zt_tbitmap* picture = HFUtils::LoadBitmap(path.c_str(), nullptr, 0);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(zt_bitmap_getsizex(picture), 640);
        std::vector<int> panel;
        int light = 0;
        for (int y = 140; y < 390; y++)
            for (int x = 90; x < 550; x++) {
                int a = 0, r = 0, g = 0, b = 0;
                zt_bitmap_getpixel(picture, x, y, &a, &r, &g, &b);
                panel.push_back(r + g + b);
                light += r > 200 && g > 200 && b > 200;
            }
        zt_bitmap_free(picture);
        EXPECT_GT(light, 2000) << "the warning's text";
        for (const std::vector<int>& other : panels)
            EXPECT_NE(panel, other);
        panels.push_back(panel);
    }
}

struct SpriteCase
{
    const char* name;
    int x, y; // a texel inside the sprite
    int alpha, grey;
};

// The sprites the citation page and the cursor name, with a texel each that shows the sprite's
// picture is in the level's texture: the badge of the A button and the white block are white.
TEST_F(GameDiscTest, TheSpriteSetHoldsThePagesSpritesOnItsTexture)
{
    ASSERT_NE(loadlevel(), nullptr);
    const std::string set = listed("SpriteSets.cfg", "SPRITESET_PATH", "SPRITESET_EXT", "1");
    ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(set.c_str(), level), nullptr);
    installpictures();
    const std::string shadow = key("config/Citation/Config.cfg", "ShadowSprite");
    const SpriteCase cases[] = {{"Pointer", -1, -1, 0, 0},        {"PointerFocus", -1, -1, 0, 0},
                                {"PointerClicked", -1, -1, 0, 0}, {"AButton", 206, 32, 255, 255},
                                {"WhiteBackground", 32, 160, 255, 255}, {"Star", -1, -1, 0, 0},
                                {shadow.c_str(), -1, -1, 0, 0}};
    zt_tmaterial3d* material = zt_world3d_getnamedmaterial3d(zt_base_getworld3d(level), "CitationSprites");
    ASSERT_NE(material, nullptr);
    int size = 0;
    zt_tbitmap* texture = zt_gamedisctexture(material, &size);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(size, 256);
    for (const SpriteCase& c : cases) {
        HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_GT(sprite->GetWidth(), 0.0f) << c.name;
        EXPECT_GT(sprite->GetHeight(), 0.0f) << c.name;
        EXPECT_LE(sprite->GetX() + sprite->GetWidth(), 256.0f) << c.name;
        EXPECT_LE(sprite->GetY() + sprite->GetHeight(), 256.0f) << c.name;
        if (c.x < 0)
            continue;
        EXPECT_GE(float(c.x), sprite->GetX()) << c.name;
        EXPECT_LT(float(c.x), sprite->GetX() + sprite->GetWidth()) << c.name;
        int a = 0, r = 0, g = 0, b = 0;
        zt_bitmap_getpixel(texture, c.x, c.y, &a, &r, &g, &b);
        EXPECT_EQ(a, c.alpha) << c.name;
        EXPECT_EQ(r, c.grey) << c.name;
    }
    zt_bitmap_free(texture);
}

// MenuFont is built on the level's material as the font table builds it, and measured on its
// texture: a proportional font, so a narrow text is narrower than a wide one.
TEST_F(GameDiscTest, MenuFontBuildsOnTheLevelAsAProportionalFont)
{
    ASSERT_NE(loadlevel(), nullptr);
    EXPECT_EQ(key("config/Citation/Fonts.cfg", "FONT_COUNT"), "1");
    EXPECT_EQ(key("config/Citation/Fonts.cfg", "1"), "MenuFont");
    const std::string description = listed("Fonts.cfg", "FONT_PATH", "FONT_EXT", "1");
    zt_tfield* field = HFUtils::CreateFieldFromFile(description.c_str());
    const int compressed = HFUtils::GetIntFromField(field, "Compressed", -1);
    zt_field_free(field);
    HFUtils::LoadBitmap(listed("Fonts.cfg", "BITMAP_PATH", "BITMAP_EXT", "1").c_str(), level, compressed);
    installpictures();
    main_tbase = level;
    HFFont* fonts = zt_singleton<HFFont>::getinstance();
    ASSERT_EQ(fonts->InsertFont("MenuFont"), 1);
    const int index = fonts->GetFontIndex(zt_string("menufont"));
    ASSERT_EQ(index, 0);
    unsigned short* narrow = HNUtils::StringToUnicode(zt_string("iiii"));
    unsigned short* wide = HNUtils::StringToUnicode(zt_string("MMMM"));
    const float narrowWidth = fonts->GetUnicodeTextPixelSize(index, narrow);
    const float wideWidth = fonts->GetUnicodeTextPixelSize(index, wide);
    EXPECT_GT(narrowWidth, 0.0f);
    EXPECT_GT(wideWidth, 2.0f * narrowWidth);
    delete[] narrow;
    delete[] wide;
}

TEST_F(GameDiscTest, TheListedSoundsLoad)
{
    HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
    sounds->LoadSoundsFromFile("config/Citation/Sounds.cfg");
    ASSERT_EQ(sounds->mSounds->getnbcell(), 2);
    const char* names[] = {"menu_click", "music_menu"};
    for (int i = 0; i < 2; i++) {
        HFSoundData* sound = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0));
        EXPECT_TRUE(sound->mName == names[i]) << names[i];
        zt_tsound* loaded = zt_sound_load(sound->GetFile(0)->getstrbuffer());
        ASSERT_NE(loaded, nullptr) << names[i];
        EXPECT_GT(zt_sound_getnbsample(loaded), 0) << names[i];
        zt_sound_free(loaded);
    }
}
} // namespace
