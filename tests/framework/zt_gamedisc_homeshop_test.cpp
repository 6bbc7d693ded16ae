// The home's and the outfit shop's files on the game's sample disc, read as the game reads them:
// each place's level, the sprites, fonts and sounds its lists load, the entities of its room with
// the animations the place plays on them, and the texts its pages show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFUtils.hpp"
#include "tests/framework/zt_entitytest.hpp"
#include "tests/framework/zt_gamedisctest.hpp"

namespace {

// On the game disc, with a running mini-game whose level is loaded by each test.
class GameDiscHomeShopTest : public ZtEntityTest
{
protected:
    void SetUp() override
    {
        ZtEntityTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
        output().clear();
    }
    void TearDown() override
    {
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        zt_singleton<HFSubTitle>::release();
        zt_closegamedisc();
        ZtEntityTest::TearDown();
    }

    static std::string key(const std::string& path, const char* name)
    {
        std::unique_ptr<zt_tfield, void (*)(zt_tfield*)> field(HFUtils::CreateFieldFromFile(path.c_str()),
                                                               zt_field_free);
        const char* value = HFUtils::GetStringFromField(field.get(), name);
        return value != nullptr ? value : "";
    }

    // The list's names, numbered from 1 after its count key.
    static std::vector<std::string> listed(const std::string& path, const char* countKey)
    {
        std::vector<std::string> names;
        const int count = std::stoi("0" + key(path, countKey));
        for (int i = 1; i <= count; i++)
            names.push_back(key(path, std::to_string(i).c_str()));
        return names;
    }

    // The level the place's configuration names, as the loader reads it, in the running game.
    void loadlevel(const std::string& folder)
    {
        const std::string level = key(folder + "/Config.cfg", "LevelFile");
        ASSERT_EQ(level.substr(level.size() - 4), ".wld");
        const std::string file = level.substr(0, level.size() - 4) + "_wii.wld";
        game->mBase->free();
        zt_filememory_install(file.c_str());
        game->mBase = zt_base::load(file.c_str());
        zt_filememory_uninstall(file.c_str());
        ASSERT_NE(game->mBase, nullptr) << file;
        ASSERT_NE(game->mBase->getworld3d(), nullptr) << file;
    }

    // Every set the place lists loads; every sprite named is in one, inside its texture.
    static void expectsprites(const std::string& folder, const std::vector<std::string>& names)
    {
        const std::string sets = folder + "/SpriteSets.cfg";
        for (const std::string& set : listed(sets, "SPRITESET_COUNT")) {
            const std::string path = key(sets, "SPRITESET_PATH") + set + key(sets, "SPRITESET_EXT");
            ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
        }
        for (const std::string& name : names) {
            HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(name.c_str());
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->GetWidth(), 0.0f) << name;
            EXPECT_LE(sprite->GetX() + sprite->GetWidth(), sprite->GetTextureSize()) << name;
            EXPECT_LE(sprite->GetY() + sprite->GetHeight(), sprite->GetTextureSize()) << name;
        }
    }

    // Every font the place lists has its description and its picture.
    static void expectfonts(const std::string& folder, const std::vector<std::string>& names)
    {
        const std::vector<std::string> fonts = listed(folder + "/Fonts.cfg", "FONT_COUNT");
        EXPECT_EQ(fonts, names);
        for (const std::string& font : fonts) {
            EXPECT_GT(zt_file_getsize(("config/Font/" + font + ".cfg").c_str()), 0) << font;
            EXPECT_GT(zt_file_getsize(("textures/" + font + ".txc").c_str()), 0) << font;
        }
    }

    // The entity of the configuration has a model with each animation named.
    void expectentity(const std::string& configuration, const std::vector<const char*>& animations)
    {
        SCOPED_TRACE(configuration);
        HNEntity* entity = HNEntity::Create(configuration.c_str(), nullptr, -1);
        ASSERT_NE(entity->mModel, nullptr);
        entity->InitActor();
        for (const char* animation : animations)
            EXPECT_EQ(entity->AnimExists(animation), 1) << animation;
        HNEntity::Release(entity);
    }

    void quiet() const
    {
        EXPECT_TRUE(zt_testcapture().messagebox.empty())
            << (zt_testcapture().messagebox.empty() ? "" : zt_testcapture().messagebox.front());
        EXPECT_FALSE(zt_testcapture().printed("not found"));
    }
};

// The shop's outfits on sale, by slot: their stand models' and dancers' names.
const char* const kShopModels[8] = {"dress", "mermaid", "fairy", "bee", "froufrou", "classic", "flower", "gothic"};
const std::vector<std::string> kCommonSprites = {"Pointer", "PointerFocus", "PointerClicked", "AButton", "BButton",
                                                 "BtnMenu", "BtnMenuFocus", "BtnMenuPress", "BtnMenuDisabled",
                                                 "topZone", "BottomZone", "UpArrow", "UpArrowFocused",
                                                 // The pointer's trail, when another place left it on.
                                                 "StarParticleEmpty", "StarParticleFull"};

TEST_F(GameDiscHomeShopTest, TheHomeFindsItsLevelSpritesFontsAndSounds)
{
    loadlevel("config/Home");
    std::vector<std::string> sprites = kCommonSprites;
    sprites.insert(sprites.end(), {"wardrobebutton", "wardrobebuttonrollover", "wardrobebuttonclicked",
                                   "wardrobebuttondisabled", "whiteback", "UpArrowPressed", "UpArrowDisabled",
                                   "DnArrow", "DnArrowFocused", "DnArrowPressed", "DnArrowDisabled"});
    // The wardrobe's buttons are named after their pictures; an outfit without model shows the
    // dark one.
    for (int i = 1; i <= 15; i++) {
        sprites.push_back((i <= 7 ? "suit" : "Suit") + std::to_string(i));
        sprites.push_back("darksuit" + std::to_string(i));
    }
    expectsprites("config/Home", sprites);
    expectfonts("config/Home", {"MenuFont", "ButtonFont", "MusicalNoteTextMultiColorFeedbackFont"});
    EXPECT_EQ(zt_loadgamesounds("config/Home/Sounds.cfg"),
              (std::vector<std::string>{"music_home_vorlane", "music_worldmap", "btn_valid"}));
    quiet();
}

TEST_F(GameDiscHomeShopTest, TheShopFindsItsLevelSpritesFontsAndSounds)
{
    loadlevel("config/Vorlane");
    std::vector<std::string> sprites = kCommonSprites;
    sprites.insert(sprites.end(), {"Discipline", "Finesse", "LuselMiniFace"});
    expectsprites("config/Vorlane", sprites);
    expectfonts("config/Vorlane", {"MenuFont", "ButtonFont"});
    EXPECT_EQ(zt_loadgamesounds("config/Vorlane/Sounds.cfg"),
              (std::vector<std::string>{"music_home_vorlane", "music_worldmap", "btn_valid"}));
    quiet();
}

// The dancer of every outfit (the home's file names), the doors, the book and the music box's
// figurine with the animations the home plays on them.
TEST_F(GameDiscHomeShopTest, TheRoomsModelsHaveTheAnimationsTheHomePlays)
{
    loadlevel("config/Home");
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++) {
        zt_string file = HSTanzelleHome::GetCustomModelConfigFileName(static_cast<BalletOutfits>(outfit));
        expectentity(std::string("./config/HomeModels/") + file.getstrbuffer(), {"bal_wait"});
    }
    for (const char* side : {"left", "right"}) {
        const std::string prefix = std::string("wr") + side + "door";
        const std::string open = prefix + "open", openidle = prefix + "openidle", close = prefix + "close",
                          closeidle = prefix + "closeidle";
        expectentity(std::string("./config/Home/") + (side[0] == 'l' ? "LeftDoor" : "RightDoor") + ".cfg",
                     {open.c_str(), openidle.c_str(), close.c_str(), closeidle.c_str()});
    }
    expectentity("./config/Home/book.cfg", {"bookopen", "bookopenidle", "bookclose", "bookcloseidle"});
    expectentity("./config/Home/SmallTanzelle.cfg", {"tanzelleBoxRotation"});
    quiet();
}

// The stand and the outfits on sale on it, and the dancer trying each on (the shop names the
// first "tanzelleHome_dress": the disc's names are found whatever their case).
TEST_F(GameDiscHomeShopTest, TheShopsModelsAreTheStandItsOutfitsAndTheirDancers)
{
    loadlevel("config/Vorlane");
    expectentity("./config/Vorlane/modelconfig/stand.cfg", {});
    for (const char* name : kShopModels) {
        expectentity(std::string("./config/Vorlane/modelconfig/") + name + ".cfg", {});
        const std::string dancer =
            std::string(name) == "dress" ? "tanzelleHome_dress" : std::string("tanzellehome_") + name;
        expectentity("./config/HomeModels/" + dancer + ".cfg", {"bal_wait"});
    }
    quiet();
}

// Every text the home's and the shop's pages show, and the first page of every entry of the
// ballet book, is one of the game's texts.
TEST_F(GameDiscHomeShopTest, ThePagesTextsAreTheGames)
{
    std::vector<std::string> ids = {"BWARDROD", "BUTTONBO", "BUTTONEX", "BBALSTOR", "BBALPION", "NEWLABEL", "CLBALCHA",
                                    "CLBALSTO", "CLBALPIO", "EXASSOCI", "EXSCRAMB", "EXMEMORY", "EXPUZZLE", "HOMEBOX1",
                                    "HOMEBOX2", "HOMEBOX3", "HOMEBOX4", "BZBTESTS", "RTN_GAME", "BUTTONB_", "NEXT_MV_",
                                    "BUTTONA_", "VORLANE_", "VORCHOSE", "TRY_OUT_", "BZBVOR_1", "BZBVOR_2", "BZBVOR_3",
                                    "TRY_IT__", "UNLOCK__", "OUT_LOCK", "OUT_UNLO", "OUT_WARD", "TRAINSUT", "SHOWSLEE",
                                    "SHOWDONQ", "SHOWFIRE", "SHOWSWAN", "SHOWSYLP", "SHOWNUTC", "SHP_DRES", "SHP_MARM",
                                    "SHP_FARY", "SHP_BEE_", "SHP_FROU", "SHP_CLAS", "SHP_FLOW", "SHP_GOTH"};
    const char* const stories[12][2] = {{"SHOWSLEE", "SLEEPIN"}, {"SHOWTALI", "TALI_BS"}, {"SHOWDONQ", "DONQ_BS"},
                                        {"SHOWCIND", "CEND_BS"}, {"SHOWFIRE", "FIRE_BS"}, {"SHOWGISE", "GISE_BS"},
                                        {"SHOWSWAN", "SWAN_BS"}, {"SHOWCORS", "CORS_BS"}, {"SHOWSYLP", "SYLP_BS"},
                                        {"SHOWBAYA", "BAYA_BS"}, {"SHOWNUTC", "NUTC_BS"}, {"SHOWCOPP", "COPE_BS"}};
    const char* const pioneers[12][2] = {{"PIOMIRDA", "MIRDA_P"}, {"PIOTOSKE", "TOSKE_P"}, {"PIOBRUNE", "BRUNE_P"},
                                         {"PIOVAHTI", "VAHTO_P"}, {"PIOQUOLE", "QUOLE_P"}, {"PIONESTU", "NESTU_P"},
                                         {"PIODORFE", "DORFE_P"}, {"PIOHUMBE", "HUMBE_P"}, {"PIOSORVE", "SORVA_P"},
                                         {"PIOZENTA", "ZENTA_P"}, {"PIOFURLE", "FURLE_P"}, {"PIOOBRAN", "OBRAN_P"}};
    for (const auto* entries : {stories, pioneers})
        for (int i = 0; i < 12; i++) {
            ids.push_back(entries[i][0]);
            ids.push_back(std::string(entries[i][1]) + "1");
        }
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    for (const std::string& id : ids) {
        const unsigned short* text = texts->GetUnicodeFromID(id.c_str());
        ASSERT_NE(text, nullptr) << id;
        const std::u16string shown(reinterpret_cast<const char16_t*>(text));
        EXPECT_EQ(shown.find(u"Can't find string"), std::u16string::npos) << id;
    }
}
} // namespace
