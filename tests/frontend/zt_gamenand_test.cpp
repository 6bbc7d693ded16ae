// The late-game internal memory that tools/gamenand writes (samples/game-nand of the build),
// loaded as the main menu loads it: slot 1 holds a player in chapter 6 before show 6 with 60
// discipline and 60 finesse points and the training dress on offer, the other slots are empty,
// and the game disc's walkthrough has no news left for her.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/frontend/zt_profiletest.hpp"

namespace {

using record = std::vector<unsigned char>;

class GameNandTest : public ZtProfileTest
{
protected:
    void SetUp() override
    {
        ZtProfileTest::SetUp();
        std::filesystem::copy(ZT_GAME_NAND, disc.path() + "/nand", std::filesystem::copy_options::recursive);
        sample = savefile();
        zt_opengamedisc(ZT_GAME_DISC);
        manager = HSProfileManager::create();
        manager->LoadAllProfiles();
    }
    void TearDown() override
    {
        zt_closegamedisc();
        ZtProfileTest::TearDown();
    }

    static record recordof(const HSProfile& profile)
    {
        record bytes(HSProfile::kRecordSize);
        profile.WriteRecord(bytes.data());
        return bytes;
    }

    std::string sample;
    HSProfileManager* manager = nullptr;
};

TEST_F(GameNandTest, SlotOneHoldsAPlayerBeforeTheLastShow)
{
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_NONE);
    EXPECT_FALSE(manager->IsProfileCreated(0));
    ASSERT_TRUE(manager->IsProfileCreated(1));
    EXPECT_FALSE(manager->IsProfileCreated(2));
    const HSProfile& player = *manager->GetProfile(1);
    EXPECT_EQ(player.mChapter, 6);
    EXPECT_EQ(player.mLastShow, LEVEL_SHOW_6);
    EXPECT_TRUE(player.CheckIfLevelIsUnlockedBeforeSetScore(LEVEL_SHOW_6));
    for (int show = LEVEL_SHOW_1; show < LEVEL_SHOW_6; show++)
        EXPECT_EQ(player.GetMedalBaseOnLevelScore(UnlockableLevel(show)), MEDAL_PLATINUM) << show;
    EXPECT_EQ(player.GetMedalBaseOnLevelScore(LEVEL_SHOW_6), MEDAL_NONE);
    EXPECT_EQ(player.mDisciplinePoints, 60.0f);
    EXPECT_EQ(player.mFinessePoints, 60.0f);
    EXPECT_EQ(player.mOutfitStatus[TrainingDress], OUTFIT_IN_SHOP);
    EXPECT_EQ(player.mOutfitStatus[TrainingTight], OUTFIT_OWNED);
    EXPECT_FALSE(player.IsCutSceneWaiting());
    EXPECT_EQ(player.mLastCutsceneId, 28);
    EXPECT_TRUE(output().messagebox.empty()) << output().messagebox.front();
    // The game's save banner is stored beside the save.
    EXPECT_EQ(disc.read("nand/banner.bin").substr(0, 4), "WIBN");
}

// Saved again as loaded, the three records come back byte for byte.
TEST_F(GameNandTest, ASaveOfTheLoadedProfilesWritesTheSampleAgain)
{
    manager->SaveAllProfiles();
    EXPECT_EQ(savefile(), sample);
}

TEST_F(GameNandTest, TheDiscsWalkthroughHasNoNewsForThePlayer)
{
    manager->SetCurrentProfile(1);
    HSProfile& player = *manager->GetCurrentProfile();
    const record before = recordof(player);
    HSWalkthroughManager* walkthrough = HSWalkthroughManager::create();
    walkthrough->UpdateAccessibleLevels(&player);
    EXPECT_TRUE(walkthrough->IsUnlockMessageEmpty());
    EXPECT_EQ(recordof(player), before);
    EXPECT_TRUE(output().messagebox.empty()) << output().messagebox.front();
}

} // namespace
