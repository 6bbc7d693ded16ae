// The exams' files on the game's sample disc, read as the game reads them: the sets the exam
// manager's configuration lists hold every sprite the pages and the four games name, the sounds
// they play load, the first exam names valid games, and every practice level of every game
// loads through the game's own loader without a message, with its background, its puzzle
// pieces and its pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/zt_sound.hpp"
#include "game/career/HSAssociation.hpp"
#include "game/career/HSExamManager.hpp"
#include "game/career/HSMemory.hpp"
#include "game/career/HSPuzzle.hpp"
#include "game/career/HSScrambled.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFUtils.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// Each test opens the disc in SetUp, reads raw keys from the configuration files through small
// static helpers, and compares them with what the engine's own managers and game objects make of
// the same files. Sprite sets go into one shared manager, so a set has to be loaded before its
// sprites are looked up, and TearDown empties the manager again. Levels are walked from 1 to
// kLevels. Tests that run the game's loaders finish by requiring that the captured message boxes
// are empty, since a loader may report a problem there and still return.
constexpr const char* kExamFolder = "config/MiniGames/Exam";
// Levels count from 1, so the loops run to kLevels inclusive, and the exam's own level numbers are
// held to the same range.
constexpr int kLevels = 3;

class GameDiscExamsTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
    }
    // The sprite manager is a singleton that outlives the fixture, so its sets are released here;
    // otherwise a later test could find a sprite that its own lists never loaded.
    void TearDown() override
    {
        HFSpriteSetManager::getinstance()->ReleaseSpriteSets();
        zt_closegamedisc();
        ZtGameTest::TearDown();
    }

    // Opens and parses the file on every call. The value is copied into a string before the field
    // is freed, so the result does not depend on the field's memory. A missing key and an empty
    // value both come back as "".
    static std::string key(const std::string& path, const std::string& name)
    {
        zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
        const char* value = HFUtils::GetStringFromField(field, name.c_str());
        const std::string text = value != nullptr ? value : "";
        zt_field_free(field);
        return text;
    }
    // A missing key gives -1, which fails the callers' "greater than 0" and "at least 1" checks
    // instead of passing for a real count or level.
    static int number(const std::string& path, const std::string& name)
    {
        zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
        const int value = HFUtils::GetIntFromField(field, name.c_str(), -1);
        zt_field_free(field);
        return value;
    }

    // A failed load is reported with its path but does not stop the caller, so one run names every
    // set that fails.
    static void loadset(const std::string& path)
    {
        EXPECT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), nullptr), nullptr) << path;
    }

    // The sets the exam folder lists, as the mini-game loads them.
    static void loadlisted()
    {
        const std::string list = std::string(kExamFolder) + "/SpriteSets.cfg";
        const int count = number(list, "SPRITESET_COUNT");
        // Without this check a missing count (-1) would skip the loop and load nothing without a
        // word. The ASSERT leaves only this helper; the calling test carries on.
        ASSERT_GT(count, 0);
        for (int i = 1; i <= count; i++)
            loadset(key(list, "SPRITESET_PATH") + key(list, std::to_string(i)) + key(list, "SPRITESET_EXT"));
    }

    // Each sprite is in a loaded set, inside its texture.
    static void expectsprites(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(name.c_str());
            // Stops before the null pointer is used, so names after the first missing sprite are
            // not checked in that run.
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_GT(sprite->GetWidth(), 0.0f) << name;
            // Touching the edge is allowed: a sprite at x 192 with width 64 just fits a texture of
            // size 256. The one texture size bounds both axes.
            EXPECT_LE(sprite->GetX() + sprite->GetWidth(), sprite->GetTextureSize()) << name;
            EXPECT_LE(sprite->GetY() + sprite->GetHeight(), sprite->GetTextureSize()) << name;
        }
    }

    std::vector<std::string> messages() { return output().messagebox; }
};

TEST_F(GameDiscExamsTest, TheExamFolderListsEverySpriteOfThePagesAndTheGames)
{
    // The other tests use kExamFolder without reading this key, so they cover the game's real
    // folder only while the two agree.
    EXPECT_EQ(key("config/MiniGames/Exam.cfg", "Directory"), kExamFolder);
    loadlisted();
    std::vector<std::string> names = {
        "ExamBG", "AButton", "successMark", "failMark", "icon_memory", "icon_scrambled", "icon_puzzle",
        "icon_association", "bonusTime", "PauseMenu", "Pointer", "PointerFocus", "PointerClicked", "BtnMenu",
        "BtnMenuFocus", "BtnMenuPress", "BtnMenuDisabled", "squareBGFront", "squareBGBack", "smiley", "frowney",
        "handNormal", "handFocus", "handPressed", "draghandNormal", "draghandFocus", "draghandPressed", "confetti1",
        "confetti2", "confetti3", "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece", "BottomZone", "book",
        "menuButton", "menuButtonOver"};
    // Pose sprites are named by prefix plus "Shadow" or "Full", so a pose added to PoseNames is
    // checked here without touching the list above.
    for (const PoseName& pose : PoseNames) {
        names.push_back(std::string(pose.mPrefix) + "Shadow");
        names.push_back(std::string(pose.mPrefix) + "Full");
    }
    expectsprites(names);
}

TEST_F(GameDiscExamsTest, TheExamSoundsLoadWithSamples)
{
    HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
    sounds->LoadSoundsFromFile((std::string(kExamFolder) + "/Sounds.cfg").c_str());
    std::vector<std::string> names;
    for (int i = 0; i < sounds->mSounds->getnbcell(); i++) {
        // The cell holds a pointer to the sound data, and getcell gives the cell's address, hence
        // the double pointer.
        HFSoundData* sound = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0));
        names.push_back(sound->mName.getstrbuffer());
        zt_tsound* loaded = zt_sound_load(sound->GetFile(0)->getstrbuffer());
        // A failed load counts as 0 samples, so it fails here under the sound's name instead of
        // passing null to the sample count.
        EXPECT_GT(loaded != nullptr ? zt_sound_getnbsample(loaded) : 0, 0) << names.back();
        zt_sound_free(loaded);
    }
    for (const char* name : {"music_exam", "music_worldmap", "mg_exam_win", "mg_valid_action", "mg_invalid_action",
                             "mg_minigame_success", "menu_txt_box", "btn_valid", "countdown_start",
                             "countdown_hurry_up"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The career's first exam of chapter 1 names games of the four kinds at levels their files hold.
TEST_F(GameDiscExamsTest, TheFirstExamNamesValidGames)
{
    const std::string exam = std::string(kExamFolder) + "/Exam_1.cfg";
    const int count = number(exam, "NbOfMinigames");
    ASSERT_GT(count, 0);
    EXPECT_EQ(number(exam, "Chapter"), 1);
    // The last check of this test looks up the first game's level in the memory game's file, which
    // makes sense only if that game is the memory one.
    EXPECT_EQ(number(exam, "Minigame1_type"), EXAMTYPE_MEMORY);
    for (int i = 1; i <= count; i++) {
        const int type = number(exam, "Minigame" + std::to_string(i) + "_type");
        const int level = number(exam, "Minigame" + std::to_string(i) + "_level");
        EXPECT_TRUE(type >= EXAMTYPE_MEMORY && type <= EXAMTYPE_ASSOCIATION) << i;
        EXPECT_TRUE(level >= 1 && level <= kLevels) << i;
    }
    const std::string memory = std::string(kExamFolder) + "/Memory/Level.cfg";
    // The key is built from the exam's level: level 1 reads "Level1_totalPairs". Two pairs mean
    // four cards.
    EXPECT_EQ(number(memory, "Level" + std::to_string(number(exam, "Minigame1_level")) + "_totalPairs"), 2);
}

// Every level's cards have a place each on the screen.
TEST_F(GameDiscExamsTest, EveryMemoryLevelLaysOutItsCardsOnTheScreen)
{
    for (int level = 1; level <= kLevels; level++) {
        HSMemory memory(level, kExamFolder);
        memory.LoadConfigFile();
        ASSERT_GT(memory.mTotalPairs, 0) << level;
        // Each pair is two cards, so 2 pairs need exactly 4 positions.
        ASSERT_EQ(memory.mPositions.size(), size_t(2 * memory.mTotalPairs)) << level;
        for (const zt_vector2d& position : memory.mPositions)
            EXPECT_TRUE(position.x > 20.0f && position.x < 236.0f && position.y > 20.0f && position.y < 236.0f)
                << level << ": " << position.x << ", " << position.y;
        EXPECT_LE(memory.mColorCount, POSECOLOR_COUNT) << level;
    }
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

// Every level's targets and drawer places, one per piece; a puzzle level's pieces are sprites of
// the chapter-1 set.
TEST_F(GameDiscExamsTest, EveryPlaceGameLevelHasAPlacePerPieceAndItsPieces)
{
    loadset("config/SpriteSets/ExamPuzzle1.cfg");
    expectsprites({"P1_Full"});
    for (int level = 1; level <= kLevels; level++) {
        HSAssociation association(level, kExamFolder);
        HSPuzzle puzzle(level, kExamFolder);
        // The constructor takes only the level and the folder, so the chapter is set by hand
        // before loading, to match the "P1_" sprites of the set loaded above.
        puzzle.mChapter = 1;
        for (HSPlaceGame* game : {static_cast<HSPlaceGame*>(&association), static_cast<HSPlaceGame*>(&puzzle)}) {
            game->LoadConfigFile();
            ASSERT_GT(game->mPoseCount, 0) << level;
            EXPECT_EQ(game->mTargetPositions.size(), size_t(game->mPoseCount)) << level;
            EXPECT_EQ(game->mDrawerPositions.size(), size_t(game->mPoseCount)) << level;
        }
        // Only the association game is held to POSE_COUNT; the puzzle's count is checked through
        // its piece sprites instead.
        EXPECT_LE(association.mPoseCount, POSE_COUNT) << level;
        std::vector<std::string> pieces;
        // Pieces count from 0, unlike levels: with 4 pieces the names end in "_0" to "_3".
        for (int k = 0; k < puzzle.mPoseCount; k++)
            pieces.push_back("P1_" + std::string(puzzle.mFormat.getstrbuffer()) + "_" + std::to_string(k));
        expectsprites(pieces);
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

// The scrambled game's pools hold every level's percentages (adding up to 100) and values.
TEST_F(GameDiscExamsTest, EveryScrambledLevelDrawsFromFullPools)
{
    const std::string folder = std::string(kExamFolder) + "/Scrambled/";
    for (int level = 1; level <= kLevels; level++) {
        // The arrays start at zero, so an entry the loader leaves unfilled fails the checks below.
        float delays[HSExam::kPoolSize] = {};
        float flights[HSExam::kPoolSize] = {};
        int waves[HSExam::kPoolSize] = {};
        // Level.cfg gives only the pool's file name, which is joined to the folder; the level then
        // picks the pool within that file.
        HSExam::CreatePoolArrayFromFile(delays, (folder + key(folder + "Level.cfg", "DelayLevelsFile")).c_str(), level);
        HSExam::CreatePoolArrayFromFile(flights, (folder + key(folder + "Level.cfg", "MoveSpeedLevelsFile")).c_str(),
                                        level);
        HSExam::CreatePoolArrayFromFile(waves, (folder + key(folder + "Level.cfg", "MultispawnLevelsFile")).c_str(),
                                        level);
        for (int i = 0; i < HSExam::kPoolSize; i++) {
            EXPECT_GT(delays[i], 0.0f) << level;
            EXPECT_GT(flights[i], 0.0f) << level;
            EXPECT_TRUE(waves[i] >= 1 && waves[i] <= 3) << level;
        }
        const std::string collect = "Level" + std::to_string(level) + "_nbCollect";
        EXPECT_GT(number(folder + "Level.cfg", collect), 0) << level;
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

// Each game's background, by the name its levels give, is a sprite of a set of that name.
TEST_F(GameDiscExamsTest, EveryLevelsBackgroundHasItsSet)
{
    for (const char* game : {"Memory", "Scrambled", "Puzzle", "Association"})
        for (int level = 1; level <= kLevels; level++) {
            const std::string name =
                key(std::string(kExamFolder) + "/" + game + "/Level.cfg", "Level" + std::to_string(level) + "_bg_name");
            // An empty name would turn the set's path into "config/SpriteSets/.cfg", so the test
            // stops here with the game and level at fault.
            ASSERT_FALSE(name.empty()) << game << " " << level;
            const std::string set = "config/SpriteSets/" + name + ".cfg";
            // Levels and games may share a background, so a set that is already in the manager is
            // reused, not loaded a second time.
            if (!HFSpriteSetManager::getinstance()->IsSpriteSetLoaded(set.c_str()))
                loadset(set);
            expectsprites({name});
        }
}
} // namespace
