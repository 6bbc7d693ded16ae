// The main menu's and the world map's files on the game's sample disc, read as the game reads
// them: every sprite the two screens and the cursor name is in a set their lists load (or the
// cutscenes load with the map), the name keyboard's keys, the career's walkthrough and the
// listed sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/zt_file.hpp"
#include "engine/media/zt_sound.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/frontend/KeyboardStruct.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// Runs each test against the opened sample disc, with a fixture that opens it after the base
// set-up and drops the loaded game state again afterwards. The two screen tests share one path: a
// folder's SpriteSets.cfg gives the set paths, the sprite set manager loads them, and sprites are
// then looked up by name alone, so the loading has to come first. The keyboard and walkthrough
// tests load no sprites; they read their data through the game's own classes and compare the
// results with fixed counts and values.
class GameDiscMenusTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
    }
    void TearDown() override
    {
        // The manager and the walkthrough are singletons that outlive a test. Releasing them here
        // keeps a sprite loaded by one test from satisfying a lookup in the next, and it is done
        // while the disc is still open.
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        zt_singleton<HSWalkthroughManager>::release();
        zt_closegamedisc();
        ZtGameTest::TearDown();
    }

    // Returns a copy, so the text stays valid after the field is freed. A null value becomes an
    // empty string, because building a std::string from null is undefined.
    static std::string key(zt_tfield* field, const std::string& name)
    {
        const char* value = HFUtils::GetStringFromField(field, name.c_str());
        return value != nullptr ? value : "";
    }

    // The sets a mini-game's folder lists, loaded without a level, as their paths name them.
    static void loadlisted(const std::string& folder)
    {
        zt_tfield* field = HFUtils::CreateFieldFromFile((folder + "/SpriteSets.cfg").c_str());
        ASSERT_NE(field, nullptr) << folder;
        // A count of zero fails too, so an empty list can't pass by skipping the loop.
        const int count = HFUtils::GetIntFromField(field, "SPRITESET_COUNT", -1);
        ASSERT_GT(count, 0) << folder;
        // Entries are keyed from "1" up to and including the count: with a count of 2, the keys
        // read are "1" and "2", each set between the shared path and extension.
        for (int i = 1; i <= count; i++) {
            const std::string path =
                key(field, "SPRITESET_PATH") + key(field, std::to_string(i)) + key(field, "SPRITESET_EXT");
            // EXPECT lets the loop go on, so one run names every set that fails to load and the
            // field is still freed.
            EXPECT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
        }
        zt_field_free(field);
    }

    static void expectsprites(const std::vector<const char*>& names)
    {
        for (const char* name : names) {
            HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(name);
            // The lines below dereference the sprite, so a missing one must end the helper here.
            // ASSERT returns from this helper only; the calling test carries on.
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->GetWidth(), 0.0f) << name;
            // The far edge may touch the limit: a sprite at 192 with width 64 ends at 256 and
            // passes, while width 65 fails.
            EXPECT_LE(sprite->GetX() + sprite->GetWidth(), 256.0f) << name;
            EXPECT_LE(sprite->GetY() + sprite->GetHeight(), 256.0f) << name;
        }
    }
};

TEST_F(GameDiscMenusTest, TheMainMenuFindsItsPagesSpritesAndEveryLanguagesTitle)
{
    loadlisted("config/Menu");
    expectsprites({"Pointer",         "PointerFocus",    "PointerClicked",      "AButton",
                   "BButton",         "BtnMenu",         "BtnMenuFocus",        "BtnMenuPress",
                   "BtnMenuDisabled", "BtnMenuSmall",    "BtnMenuSmallFocus",   "btnkeyDelete",
                   "btnkeyMaj",       "btnkeySpace",     "btnKeyLarge",         "btnKey",
                   "btnKeyOver",      "returnArrowLeft", "returnArrowLeftOver", "TanzelleBack_4:3",
                   "genericMenuBG",   "keyboardBG",      "balanceBoardBG",      "BoardBG"});
    for (const char* language : {"en", "ge", "sp", "it", "du", "fr"}) {
        const std::string path = std::string("config/SpriteSets/title_") + language + ".cfg";
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for the call that uses its pointer.
        expectsprites({(std::string("titleScreen_") + language).c_str()});
    }
    // Comparing vectors checks order and number as well as names, so an added or moved sound
    // fails. The parentheses around the vector keep the macro from splitting it at its commas.
    EXPECT_EQ(zt_loadgamesounds("config/Menu/Sounds.cfg"),
              (std::vector<std::string>{"music_menu", "btn_valid", "btn_over"}));
}

// The map's own sets hold its picture and the places' backgrounds; the pointer, the buttons and
// the markers come with the cutscenes' shared set.
TEST_F(GameDiscMenusTest, TheWorldMapFindsItsSpritesWithTheCutscenesSets)
{
    loadlisted("config/WorldMap");
    for (const char* set : {"config/SpriteSets/global_GUI.cfg", "config/SpriteSets/TextZones.cfg"})
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(set, nullptr), nullptr) << set;
    expectsprites({"WorldMapView4:3",
                   "whiteBack",
                   "circle",
                   "circleOver",
                   "circleEvent",
                   "topZone",
                   "Arrow",
                   "PauseMenu",
                   "AButton",
                   "BButton",
                   "infoIconUnlock",
                   "rewardIconUnlock",
                   "Pointer",
                   "cutsceneTab",
                   "bgbroadwaytheater",
                   "bgboysschool",
                   "bgmunicipaltheater",
                   "bgcommunitycenter",
                   "bgpark",
                   "bgbridge",
                   "bghome",
                   "bgdanceschoolout",
                   "bgvorlane"});
    // The title band, out above the screen, hides the whole of its 16-unit title.
    HNPicture band;
    band.SetSprite("topZone");
    EXPECT_GE(band.GetHeight(), 16.0f);
    // The places lie in the pixels of a 1024-pixel map.
    EXPECT_EQ(HFSpriteSetManager::getinstance()->GetSprite("WorldMapView4:3")->GetTextureSize(), 1024.0f);
    EXPECT_EQ(zt_loadgamesounds("config/WorldMap/Sounds.cfg"),
              (std::vector<std::string>{"music_worldmap", "mec_worldmap_to_location", "mec_location_to_worldmap",
                                        "btn_valid"}));
}

TEST_F(GameDiscMenusTest, TheNameKeyboardReadsTheAlphabetInSmallLettersAndCapitals)
{
    zt_tfield* config = HFUtils::CreateFieldFromFile("config/keyboard/keyboard_FR.cfg");
    ASSERT_NE(config, nullptr);
    const std::string path = key(config, "KEY_LIST_FILE");
    EXPECT_EQ(HFUtils::GetIntFromField(config, "NB_KEY_ON_LINE", -1), 7);
    zt_field_free(config);
    // Starting at -1 makes the check below fail if the open call leaves the handle untouched.
    int handle = -1;
    zt_file_open(path.c_str(), &handle, 1);
    ASSERT_GE(handle, 0) << path;
    KeyboardStruct keyboard;
    keyboard.ReadKeyList(handle, zt_file_getsize(path.c_str()));
    zt_file_close(handle);
    // These counts must hold before the lookups below, which go up to index 25. The first index
    // picks the small letters (0) or the capitals (1).
    ASSERT_EQ(keyboard.mKeyCounts[0], 26);
    ASSERT_EQ(keyboard.mKeyCounts[1], 26);
    EXPECT_EQ(keyboard.KeyText(0, 0)[0], u'a');
    EXPECT_EQ(keyboard.KeyText(0, 25)[0], u'z');
    EXPECT_EQ(keyboard.KeyText(1, 0)[0], u'A');
    // The zero straight after the letter shows that the key's text is a single character.
    EXPECT_EQ(keyboard.KeyText(1, 0)[1], 0);
}

TEST_F(GameDiscMenusTest, TheWalkthroughReadsWithoutError)
{
    HSWalkthroughManager* walkthrough = HSWalkthroughManager::create();
    // The streamed front() is evaluated only when the check fails, which means the list has an
    // entry to show.
    EXPECT_TRUE(output().messagebox.empty()) << output().messagebox.front();
    // The node counts are exact, so adding a node to the disc's walkthrough means changing them
    // here.
    EXPECT_EQ(walkthrough->mCutsceneNodes.size(), 3u);
    EXPECT_EQ(walkthrough->mRythmNodes.size(), 1u);
    EXPECT_EQ(walkthrough->mExamNodes.size(), 1u);
    EXPECT_EQ(walkthrough->GetMedalRequirementByLevel(LEVEL_RHYTHM_1), MEDAL_GOLD);
}
} // namespace
