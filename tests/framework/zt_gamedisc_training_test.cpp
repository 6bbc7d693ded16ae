// The training menu's, its lessons' and show 6's files on the game's sample disc, read as the
// game reads them: the menu's level and stretching dancer, every sprite the menu, its rows, its
// tutorial list and its tutorial screen name, the tutorials' pages and texts, the fonts and
// sounds the bundles list; rhythm lesson 1 and the show play the lesson disc's sessions.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/frontend/HSTraining.hpp"
#include "tests/framework/zt_entitytest.hpp"
#include "tests/framework/zt_gamedisctest.hpp"

namespace {
constexpr const char* kTraining = "config/DanceSessions/Training";
constexpr const char* kTutorials = "./config/Tutorial/Tutorial.cfg";
// The tutorial list's opening page (0) and the seven tutorials.
constexpr int kLastTutorial = HSTraining::kTutorialCount;

// On the game disc, with a running mini-game on the studio level, as the training menu loads it.
class GameDiscTrainingTest : public ZtEntityTest
{
protected:
    void SetUp() override
    {
        ZtEntityTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
        game->mBase->free();
        game->mBase = nullptr;
        const char* level = "levels/studio_wii.wld";
        zt_filememory_install(level);
        game->mBase = zt_base::load(level);
        zt_filememory_uninstall(level);
        ASSERT_NE(game->mBase, nullptr);
        output().clear();
    }
    void TearDown() override
    {
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        zt_singleton<HFSubTitle>::release();
        zt_closegamedisc();
        ZtEntityTest::TearDown();
    }

    static std::string key(const std::string& path, const std::string& name)
    {
        std::unique_ptr<zt_tfield, void (*)(zt_tfield*)> field(HFUtils::CreateFieldFromFile(path.c_str()),
                                                               zt_field_free);
        const char* value = HFUtils::GetStringFromField(field.get(), name.c_str());
        return value != nullptr ? value : "";
    }

    // The sets a list file names, loaded as the mini-game loads them.
    static void loadlisted(const std::string& list)
    {
        const int count = std::stoi("0" + key(list, "SPRITESET_COUNT"));
        ASSERT_GT(count, 0) << list;
        for (int i = 1; i <= count; i++) {
            const std::string path =
                key(list, "SPRITESET_PATH") + key(list, std::to_string(i)) + key(list, "SPRITESET_EXT");
            EXPECT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
        }
    }

    static void expectsprites(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(name.c_str());
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->GetWidth(), 0.0f) << name;
        }
    }

    static int pagecount(int tutorial)
    {
        return std::stoi("0" + key(kTutorials, "Tutorial" + std::to_string(tutorial) + "_PageCount"));
    }
    // The pictures, title and texts of a tutorial's page, as the tutorial screen reads them.
    struct tpage
    {
        std::vector<std::string> pictures;
        std::string title;
        std::vector<std::string> texts;
    };
    static tpage page(int tutorial, int number)
    {
        const std::string prefix = "Tutorial" + std::to_string(tutorial) + "_Page" + std::to_string(number) + "_";
        tpage read;
        for (const char* corner : {"TopLeftPicture", "TopRightPicture", "BottomLeftPicture", "BottomRightPicture"})
            if (const std::string picture = key(kTutorials, prefix + corner); !picture.empty())
                read.pictures.push_back(picture);
        read.title = key(kTutorials, prefix + "Title");
        for (int n = 1; !key(kTutorials, prefix + "TextLocalized" + std::to_string(n)).empty(); n++)
            read.texts.push_back(key(kTutorials, prefix + "TextLocalized" + std::to_string(n)));
        return read;
    }

    void quiet() const
    {
        EXPECT_TRUE(zt_testcapture().messagebox.empty())
            << (zt_testcapture().messagebox.empty() ? "" : zt_testcapture().messagebox.front());
        EXPECT_FALSE(zt_testcapture().printed("not found"));
    }
};

// The menu's configuration names its folder and the studio; the dancer the menu makes for a new
// profile's outfit, and show 6's dancer and partners, stand on it with the animations they play.
TEST_F(GameDiscTrainingTest, TheMenuAndTheShowMakeTheirDancersOnTheStudio)
{
    const std::string config = std::string(kTraining) + "/Training.cfg";
    ASSERT_EQ(key(config, "Directory"), kTraining);
    EXPECT_EQ(key(config, "LevelFile"), "levels/studio.wld");
    EXPECT_GT(zt_file_getsize(key(config, "LoadingBitmap").c_str()), 0);
    const std::string show = "config/DanceSessions/Show_06";
    EXPECT_EQ(key(show + "/Show06.cfg", "Directory"), show);
    EXPECT_EQ(key(show + "/Show06.cfg", "LevelFile"), "levels/studio.wld");
    const std::string menuDancer =
        key(config, "Directory") + "/models/" + HSTraining::GetCustomModelConfigFileName(TrainingTight).getstrbuffer();
    const std::string npc = show + "/NPC.cfg";
    const struct
    {
        std::string configuration;
        std::vector<std::string> animations;
    } cases[] = {
        {menuDancer, {"bal_stretching", "bal_wait"}},
        {show + "/character.cfg", {"tnz_wait", "tnz_final_salut"}},
        {key(npc, "CharFile1"), {key(npc, "CharAnimName1")}},
        {key(npc, "CharFile2"), {key(npc, "CharAnimName2")}},
        {show + "/path.cfg", {"path_idle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        HNEntity* entity = HNEntity::Create(c.configuration.c_str(), nullptr, -1);
        ASSERT_NE(entity->mModel, nullptr);
        entity->InitActor();
        for (const std::string& animation : c.animations)
            EXPECT_EQ(entity->AnimExists(animation.c_str()), 1) << animation;
        HNEntity::Release(entity);
    }
    quiet();
}

// With the menu's own set and the sets the cutscene manager loads with every menu, each sprite
// the menu, its rows, its tutorial list and its tutorial screen name is there, and so is each
// picture of the tutorials' pages.
TEST_F(GameDiscTrainingTest, EverySpriteTheMenuAndItsTutorialsNameIsLoaded)
{
    loadlisted(std::string(kTraining) + "/SpriteSets.cfg");
    for (const char* set : {"config/SpriteSets/global_GUI.cfg", "config/SpriteSets/TextZones.cfg"})
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(set, nullptr), nullptr) << set;
    std::vector<std::string> names = {"Pointer",          "PointerFocus",  "PointerClicked",  "Shadow",
                                      "topZone",          "BottomZone",    "AButton",         "BButton",
                                      "PemraFace",        "PemraMiniFace", "LuselMiniFace",   "BtnMenu",
                                      "BtnMenuFocus",     "BtnMenuPress",  "BtnMenuDisabled", "book",
                                      "platinumMedalGUI", "goldMedalGUI",  "silverMedalGUI",  "bronzeMedalGUI"};
    for (const char* arrow : {"UpArrow", "DnArrow", "LeftArrow"})
        for (const char* state : {"", "Focused", "Pressed", "Disabled"})
            names.push_back(std::string(arrow) + state);
    for (int tutorial = 0; tutorial <= kLastTutorial; tutorial++)
        for (int number = 1; number <= pagecount(tutorial); number++)
            for (const std::string& picture : page(tutorial, number).pictures)
                names.push_back(picture);
    expectsprites(names);
    quiet();
}

// The opening page and the seven tutorials each have pages, every page a title and texts that
// the English table holds; a few pages carry pictures, one a large one.
TEST_F(GameDiscTrainingTest, EveryTutorialHasPagesOfTextsTheTableHolds)
{
    host_sc_setlanguage(1);
    zt_singleton<HFSubTitle>::getinstance();
    int pictures = 0;
    for (int tutorial = 0; tutorial <= kLastTutorial; tutorial++) {
        SCOPED_TRACE(tutorial);
        const int pages = pagecount(tutorial);
        EXPECT_GE(pages, tutorial == 0 ? 1 : 2);
        for (int number = 1; number <= pages; number++) {
            const tpage read = page(tutorial, number);
            ASSERT_FALSE(read.texts.empty()) << "page " << number;
            std::vector<std::string> ids = read.texts;
            ids.push_back(read.title);
            for (const std::string& id : ids)
                EXPECT_GE(zt_localizer_getnamedid(id.c_str()), 0) << id;
            pictures += int(read.pictures.size());
        }
    }
    EXPECT_GT(pictures, 0);
    EXPECT_EQ(key(kTutorials, "Tutorial2_Page2_TopLeftPictureSize"), "Large");
    quiet();
}

// The menu's fonts are on the disc, and its sounds, the lessons' and the show's load; the show's
// bundle carries its tune.
TEST_F(GameDiscTrainingTest, TheBundlesFontsAndSoundsLoad)
{
    const std::string fonts = std::string(kTraining) + "/Fonts.cfg";
    const int count = std::stoi("0" + key(fonts, "FONT_COUNT"));
    ASSERT_EQ(count, 3);
    for (int i = 1; i <= count; i++) {
        const std::string name = key(fonts, std::to_string(i));
        EXPECT_GT(zt_file_getsize((key(fonts, "FONT_PATH") + name + key(fonts, "FONT_EXT")).c_str()), 0) << name;
        EXPECT_GT(zt_file_getsize(("textures/" + name + ".txc").c_str()), 0) << name;
    }
    EXPECT_EQ(zt_loadgamesounds(std::string(kTraining) + "/Sounds.cfg"),
              (std::vector<std::string>{"music_menu", "btn_valid"}));
    for (const char* bundle : {"config/DanceSessions/TrainingRhythm", "config/DanceSessions/TrainingFocus"})
        EXPECT_FALSE(zt_loadgamesounds(std::string(bundle) + "/Sounds.cfg").empty()) << bundle;
    EXPECT_EQ(zt_loadgamesounds("config/DanceSessions/Show_06/Sounds.cfg").back(), "lesson_tune");
    quiet();
}

std::string bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream read;
    read << file.rdbuf();
    return read.str();
}

// Rhythm lesson 1 is the lesson sample's, note for note, and show 6 plays the notes of the lesson
// disc's show.
TEST_F(GameDiscTrainingTest, RhythmLessonOneAndShowSixAreTheLessonDiscs)
{
    const struct
    {
        const char* game;
        const char* lesson;
    } cases[] = {
        {"config/GameSequence/Training/Rhythm/Rhythm01/Rhythm01.cfg",
         "config/GameSequence/Training/Rhythm/Rhythm01/Rhythm01.cfg"},
        {"config/GameSequence/Show06/Show06.cfg", "config/GameSequence/Show01/Show01.cfg"},
    };
    for (const auto& c : cases) {
        const std::string made = bytes(std::string(ZT_GAME_DISC) + "/" + c.game);
        EXPECT_FALSE(made.empty()) << c.game;
        EXPECT_EQ(made, bytes(std::string(ZT_LESSON_DISC) + "/" + c.lesson)) << c.game;
    }
}
} // namespace
