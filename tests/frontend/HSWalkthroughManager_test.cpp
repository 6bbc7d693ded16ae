// The medal that each lesson requires, read from the walkthrough's medal file: values outside
// the medals and levels without an entry give none.
#include "game/frontend/HSWalkthroughManager.hpp"

#include "tests/frontend/zt_profiletest.hpp"

#include <filesystem>
#include <string>

namespace {

using WalkthroughManagerTest = ZtProfileTest;

void writemedals(const zt_testfolder& disc, const std::string& lines)
{
    std::filesystem::create_directories(disc.path() + "/config/Walkthrough");
    disc.write("config/Walkthrough/WalktroughMedal.cfg", lines);
}

std::string medalline(int level, int medal)
{
    return "\"Level" + std::to_string(level) + "\", \"" + std::to_string(medal) + "\", \"\"\n";
}

TEST_F(WalkthroughManagerTest, EachLevelRequiresTheMedalOfItsKey)
{
    writemedals(disc, medalline(1, 0) + medalline(2, 2) + medalline(16, 4) + medalline(20, -1) + medalline(30, 5) +
                          medalline(38, 3));
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    struct requirementcase
    {
        int level;
        Medal medal;
    };
    for (requirementcase c : {requirementcase{0, MEDAL_NONE}, {1, MEDAL_NONE}, {2, MEDAL_SILVER}, {16, MEDAL_PLATINUM},
                              {20, MEDAL_NONE}, {30, MEDAL_NONE}, {37, MEDAL_NONE}, {38, MEDAL_GOLD}})
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(c.level)), c.medal) << c.level;
    EXPECT_TRUE(warned("Profile MaxScore error : invalid value for Level20"));
    EXPECT_TRUE(warned("BadMedal value in walkthrough manager(init) "));
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    EXPECT_FALSE(warned("ERROR WalkthroughManager : invalid level for requirement medal"));
}

// Levels from 39 on (shows, exams) and below 0 have no entry: a message and none, never a read
// past the table.
TEST_F(WalkthroughManagerTest, ALevelWithoutEntryRequiresNoneWithAMessage)
{
    writemedals(disc, medalline(38, 3));
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    for (int level : {39, 41, int(LEVEL_COUNT), -1}) {
        zt_testcapture().clear();
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(level)), MEDAL_NONE) << level;
        EXPECT_TRUE(warned("ERROR WalkthroughManager : invalid level for requirement medal")) << level;
    }
}

TEST_F(WalkthroughManagerTest, AMissingMedalFileRequiresNoMedalAnywhere)
{
    HSWalkthroughManager* manager = HSWalkthroughManager::getinstance();
    manager->mMedalRequirements[5] = MEDAL_GOLD;
    EXPECT_TRUE(manager->Init());
    EXPECT_TRUE(warned("File './config/Walkthrough/WalktroughMedal.cfg' not found."));
    for (int level = 0; level < HSWalkthroughManager::kRequirementCount; level++)
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(level)), MEDAL_NONE) << level;
}

} // namespace
