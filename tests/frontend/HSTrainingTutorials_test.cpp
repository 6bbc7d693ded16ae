// The training menu's tutorial list: rows enabled by the profile's tutorials, the tutorial page
// switched by a row and back to the opening page by B, the list closed by a second B, and one
// scroll each way.
#include "game/frontend/HSTraining.hpp"

#include <filesystem>

#include "tests/frontend/zt_trainingtest.hpp"

namespace {

class HSTrainingTutorialsTest : public ZtTrainingTest
{
protected:
    void SetUp() override
    {
        ZtTrainingTest::SetUp();
        std::filesystem::create_directories(disc.path() + "/config/Tutorial");
        std::string file;
        for (int id = 0; id <= 7; id++)
            file += key("Tutorial" + std::to_string(id) + "_PageCount", "1") +
                    key("Tutorial" + std::to_string(id) + "_Page1_TextLocalized1", "CITAUTHO");
        disc.write("config/Tutorial/Tutorial.cfg", file);
        profile()->mTutorialUnlocked[0] = 1;
        profile()->mTutorialUnlocked[2] = 1;
    }
    // The list opened from the kinds, idle beside the opening page.
    void openlist()
    {
        openidle();
        press(menu->mTutorialButton);
        ASSERT_EQ(menu->mPhase, TRAININGMENU_OPEN_TUTORIALS);
        ASSERT_TRUE(until(TRAININGMENU_TUTORIALS));
    }
    // The numbers of the visible rows.
    std::vector<int> visible() const
    {
        std::vector<int> numbers;
        const int first = menu->mScrolledForward ? 0 : 1;
        for (int i = first; i < first + 6; i++)
            numbers.push_back(menu->mTutorialRows[i]->mButtonIndex);
        return numbers;
    }
};

// Rows of the unlocked tutorials 1 and 3 are enabled; row 3 shows tutorial 3; B goes back to the
// opening page, and B again closes the list and brings the kinds back.
TEST_F(HSTrainingTutorialsTest, ARowShowsItsTutorialAndBGoesBack)
{
    openlist();
    EXPECT_EQ(menu->mTutorialScreen.mTutorialId, 0);
    EXPECT_EQ(menu->mTutorialScreen.mTutorialState, TUTORIAL_SHOWN);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(menu->mTutorialRows[i]->IsEnabled() != 0, i == 0 || i == 2) << i;
    EXPECT_FLOAT_EQ(menu->mRows[0]->GetX(), -130.0f);

    press(menu->mTutorialRows[2]);
    EXPECT_EQ(menu->mTutorialScreen.mTutorialId, 3);
    release(HFInput::WPAD_B);
    EXPECT_EQ(menu->mTutorialScreen.mTutorialId, 0);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_TUTORIALS);
    release(HFInput::WPAD_B);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_CLOSE_TUTORIALS);
    ASSERT_TRUE(until(TRAININGMENU_IDLE));
    EXPECT_TRUE(menu->mKindsShown);
    EXPECT_EQ(menu->mTutorialScreen.mTutorialState, TUTORIAL_HIDDEN);
    EXPECT_EQ(menu->mTutorialScreen.mScreen, nullptr);
    EXPECT_FLOAT_EQ(menu->mRows[0]->GetX(), 10.0f);
    EXPECT_FALSE(menu->mTutorialArrows[0]->IsVisible());

    // The list opens again as it did the first time.
    press(menu->mTutorialButton);
    ASSERT_TRUE(until(TRAININGMENU_TUTORIALS));
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(menu->mTutorialScreen.mTutorialState, TUTORIAL_SHOWN);
}

// The list scrolls forward once (tutorials 2 to 7) and back once (1 to 6); the arrows stop at the
// ends.
TEST_F(HSTrainingTutorialsTest, TheListScrollsOnceEachWay)
{
    openlist();
    frames(1);
    EXPECT_FALSE(menu->mTutorialArrows[0]->IsEnabled());
    press(menu->mTutorialArrows[1]);
    ASSERT_EQ(menu->mPhase, TRAININGMENU_SCROLL_TUTORIALS);
    ASSERT_TRUE(until(TRAININGMENU_TUTORIALS));
    EXPECT_EQ(visible(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(menu->mTutorialRows[1]->IsEnabled()); // tutorial 3
    EXPECT_FALSE(menu->mTutorialRows[0]->IsEnabled());
    frames(1);
    EXPECT_FALSE(menu->mTutorialArrows[1]->IsEnabled());
    press(menu->mTutorialArrows[1]);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_TUTORIALS);

    press(menu->mTutorialArrows[0]);
    ASSERT_EQ(menu->mPhase, TRAININGMENU_SCROLL_TUTORIALS);
    ASSERT_TRUE(until(TRAININGMENU_TUTORIALS));
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    frames(1);
    EXPECT_FALSE(menu->mTutorialArrows[0]->IsEnabled());
}

// Without a tutorial unlocked the TUTORIAL button is hidden and disabled.
TEST_F(HSTrainingTutorialsTest, NoTutorialHidesTheButton)
{
    profile()->mTutorialUnlocked[0] = 0;
    profile()->mTutorialUnlocked[2] = 0;
    openidle();
    EXPECT_FALSE(menu->mTutorialButton->IsVisible());
    EXPECT_FALSE(menu->mTutorialButton->IsEnabled());
}

} // namespace
