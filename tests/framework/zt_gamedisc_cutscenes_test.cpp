// The dialog cutscenes and the credits on the game's sample disc, read as the game reads them:
// the cutscenes the story asks for are found in the chapters' files with every sprite set,
// texture, sprite, text and sound they name; the credits' configuration, lists, pages and
// backdrop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "game/career/HSCredits.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFTexts.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/framework/zt_gametest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

namespace {

bool hastext(const std::string& id)
{
    for (int i = 0; i < g_TextCount; i++)
        if (id == g_Texts[i].mID)
            return true;
    return false;
}

std::string field(const char* path, const char* key)
{
    zt_tfield* file = HFUtils::CreateFieldFromFile(path);
    const char* value = HFUtils::GetStringFromField(file, key);
    const std::string text = value != nullptr ? value : "";
    zt_field_free(file);
    return text;
}

class GameDiscCutscenesTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
        game = new zt_testminigame;
        game->mBase = zt_base::newbase();
    }
    void TearDown() override
    {
        HSCutsceneManager::release();
        zt_singleton<HSWalkthroughManager>::release();
        zt_singleton<HSProfileManager>::release();
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        zt_endminigame(game);
        zt_closegamedisc();
        ZtGameTest::TearDown();
    }

    zt_tbase* level() const { return game->mBase->getbaseclass(); }

    // The story's cutscene events as the walkthrough gives them: the first at the dance school
    // and the two of the ending at the park, each in its chapter.
    static void storyevents()
    {
        std::vector<HSWalkthroughNode>& nodes = HSWalkthroughManager::getinstance()->mCutsceneNodes;
        nodes.clear();
        for (auto [id, chapter, place] : {std::tuple{1, 1, LOCATION_DANCE_SCHOOL}, std::tuple{29, 7, LOCATION_PARK},
                                          std::tuple{30, 7, LOCATION_PARK}}) {
            HSWalkthroughNode node;
            node.mAction = ACTION_CUTSCENE;
            node.mId = id;
            node.mChapter = chapter;
            node.mLocation = place;
            nodes.push_back(node);
        }
    }

    // The texture of that name as the level holds it, at its cached size (the caller frees it);
    // null when the level has none.
    zt_tbitmap* leveltexture(const std::string& name, int* size) const
    {
        for (int32_t i = 0; i < zt_base_getnbbitmap(level()); i++) {
            zt_tmaterial3d* material = zt_base_getindexedbitmapmaterial3d(level(), i);
            if (material->bitmap != nullptr && name == material->bitmap->name)
                return zt_gamedisctexture(material, size);
        }
        return nullptr;
    }

    // The sprite's texel at (u, v), fractions of the sprite's rectangle: its alpha.
    int alphaat(HFSprite* sprite, float u, float v) const
    {
        int size = 0;
        zt_tbitmap* texture = leveltexture(sprite->GetTextureName().getstrbuffer(), &size);
        EXPECT_NE(texture, nullptr) << sprite->GetTextureName().getstrbuffer();
        if (texture == nullptr)
            return -1;
        const float k = float(size) / 256.0f;
        int a = 0, r = 0, g = 0, b = 0;
        zt_bitmap_getpixel(texture, int((sprite->GetX() + u * sprite->GetWidth()) * k),
                           int((sprite->GetY() + v * sprite->GetHeight()) * k), &a, &r, &g, &b);
        zt_bitmap_free(texture);
        return a;
    }

    // A character's sprite: the face near the top of its rectangle is drawn, its corners are
    // clear, and it stands more than half the screen high.
    void expectcharacter(const char* name, HFSprite* sprite) const
    {
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(alphaat(sprite, 0.55f, 0.26f), 255) << name;
        EXPECT_EQ(alphaat(sprite, 0.02f, 0.02f), 0) << name;
        EXPECT_EQ(alphaat(sprite, 0.98f, 0.02f), 0) << name;
        HNPicture picture;
        picture.SetSprite(sprite);
        EXPECT_GT(picture.GetHeight(), 128.0f) << name;
        EXPECT_LE(picture.GetHeight(), 256.0f) << name;
    }

    // A listed sound of the sound manager: its file loads with samples.
    static void expectsound(const char* name)
    {
        HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
        for (int i = 0; i < sounds->mSounds->getnbcell(); i++) {
            HFSoundData* sound = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0));
            if (!(sound->mName == name))
                continue;
            zt_tsound* loaded = zt_sound_load(sound->GetFile(0)->getstrbuffer());
            EXPECT_GT(loaded != nullptr ? zt_sound_getnbsample(loaded) : 0, 0) << name;
            zt_sound_free(loaded);
            return;
        }
        ADD_FAILURE() << "no sound " << name;
    }

    zt_testminigame* game = nullptr;
};

// The cutscenes to come, from the profile's chapter on: the career's first with the two of the
// ending from chapter 1, the ending's alone from chapter 7. Each loads without a message, with
// its background, every line's character in its outfit and emotion, every text, the text box's
// band and tab, the A hint and the cutscenes' music.
TEST_F(GameDiscCutscenesTest, TheStorysCutscenesLoadWithEverythingTheyName)
{
    struct tcase
    {
        const char* what;
        int chapter;
        int waiting;
        std::vector<int> ids;
    };
    const tcase cases[] = {{"a new career", 1, 1, {1, 29, 30}}, {"the ending", 7, 29, {29, 30}}};
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        HSCutsceneManager::release();
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        HSWalkthroughManager::create();
        storyevents();
        HSProfile* profile = zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
        profile->mChapter = c.chapter;
        profile->mLastCutsceneId = c.waiting;
        profile->SetCutSceneInfo(c.waiting, true, LOCATION_PARK);
        zt_testcapture().clear();

        HSCutsceneManager* manager = HSCutsceneManager::create();
        manager->LoadCutsceneData(game);
        EXPECT_TRUE(zt_testcapture().messagebox.empty()) << zt_testcapture().messagebox.front();
        std::vector<int> ids;
        for (const CutsceneStruct& cutscene : manager->mCutscenes)
            ids.push_back(cutscene.mId);
        EXPECT_EQ(ids, c.ids);

        for (CutsceneStruct& cutscene : manager->mCutscenes) {
            const char* backgroundname = cutscene.mBackground.getstrbuffer();
            HFSprite* background = HFSpriteSetManager::getinstance()->GetSprite(backgroundname);
            ASSERT_NE(background, nullptr) << backgroundname;
            EXPECT_EQ(alphaat(background, 0.5f, 0.5f), 255);
            for (const ActorDialogStruct& line : cutscene.mDialogs) {
                zt_string name, outfit, emotion;
                ASSERT_TRUE(manager->TranslateActorEnumToString(line.mActor, name, true));
                ASSERT_TRUE(manager->TranslateOutfitEnumToString(line.mOutfit, outfit));
                ASSERT_TRUE(manager->TranslateEmotionEnumToString(line.mEmotion, emotion));
                const std::string pose =
                    std::string(name.getstrbuffer()) + "_" + outfit.getstrbuffer() + "_" + emotion.getstrbuffer();
                expectcharacter(pose.c_str(), HFSpriteSetManager::getinstance()->GetSprite(pose.c_str()));
                for (const std::string& id : line.mTextIds)
                    EXPECT_TRUE(hastext(id)) << id;
            }
        }
        for (const char* name : {"BottomZone", "cutsceneTab", "AButton"})
            EXPECT_NE(HFSpriteSetManager::getinstance()->GetSprite(name), nullptr) << name;
        for (const char* id : {"NEXT_MV_", "_DEFAULT"})
            EXPECT_TRUE(hastext(id)) << id;
        expectsound("music_cutscene");
    }
}

// The credits' mini-game: its folder's lists load (sets with their textures, the menu font, the
// music), and its file gives three pages with their titles' texts: two with three names, the
// last a title alone.
TEST_F(GameDiscCutscenesTest, TheCreditsShowThreePagesOverTheirBackdrop)
{
    const char* config = "config/Credits/Config.cfg";
    const std::string folder = field(config, "Directory");
    ASSERT_EQ(folder, "config/Credits");
    EXPECT_EQ(field(config, "LevelFile"), "levels/citation.wld");
    const std::string sets = folder + "/SpriteSets.cfg";
    const int count = std::stoi(field(sets.c_str(), "SPRITESET_COUNT"));
    for (int i = 1; i <= count; i++) {
        const std::string path = field(sets.c_str(), "SPRITESET_PATH") +
                                 field(sets.c_str(), std::to_string(i).c_str()) + field(sets.c_str(), "SPRITESET_EXT");
        EXPECT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), level()), nullptr) << path;
    }
    for (const char* name : {"bg2", "AButton", "BButton", "Pointer", "PointerFocus", "PointerClicked"})
        EXPECT_NE(HFSpriteSetManager::getinstance()->GetSprite(name), nullptr) << name;
    EXPECT_EQ(alphaat(HFSpriteSetManager::getinstance()->GetSprite("bg2"), 0.5f, 0.5f), 255);
    const std::string fonts = folder + "/Fonts.cfg";
    EXPECT_EQ(field(fonts.c_str(), "1"), "MenuFont");
    EXPECT_FALSE(field("config/Font/MenuFont.cfg", "NbChar").empty());
    zt_singleton<HFSoundManager>::getinstance()->LoadSoundsFromFile((folder + "/Sounds.cfg").c_str());
    expectsound("music_menu");
    EXPECT_TRUE(zt_testcapture().messagebox.empty()) << zt_testcapture().messagebox.front();

    HSCredits credits(HFMiniGame::PLAYERCONF_SINGLE);
    credits.mDirectory = folder.c_str();
    credits.LoadCreditsFromFile();
    std::vector<size_t> names;
    for (const HSCredits::CreditElement& element : credits.mElements) {
        EXPECT_TRUE(hastext(element.title)) << element.title;
        names.push_back(element.names.size());
    }
    EXPECT_EQ(names, (std::vector<size_t>{3, 3, 0}));
    for (const char* id : {"_NEWLINE", "EXIT_BTN", "NEXT_MV_"})
        EXPECT_TRUE(hastext(id)) << id;
    EXPECT_TRUE(zt_testcapture().messagebox.empty()) << zt_testcapture().messagebox.front();
}
} // namespace
