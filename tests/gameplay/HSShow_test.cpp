// The stage show: its level and titles, the end of the session (retry page after a failure,
// score, save and ranking otherwise), the retry page's buttons, the pause page and the title's
// fades.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/HFLabel.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSShow.hpp"
#include "tests/framework/zt_spritetest.hpp"
#include "tests/gameplay/zt_sessiongametest.hpp"

namespace {

// The show as the application has it once installed and started, without a level: its screens
// built and its play sub-state entered.
class ShowTest : public ZtSessionGameTest
{
protected:
    void SetUp() override
    {
        ZtSessionGameTest::SetUp();
        addsprite("TitleFrame");
    }
    HSShow* built(int number)
    {
        show = new HSShow(HFMiniGame::PLAYERCONF_SINGLE, number);
        game = show;
        show->CreateGUIScreen();
        show->SetNewNextMiniGameState(new Show::StatePlay(*show));
        show->Update();
        return show;
    }
    // One frame of the application: the show's update, then its drawing.
    void frame()
    {
        show->Update();
        show->Render();
    }
    // Frames until the condition holds (at most 200); how many it took.
    template <class F>
    int framesuntil(F done)
    {
        int frames = 0;
        while (!done() && frames < 200) {
            frame();
            frames++;
        }
        return frames;
    }
    void addsprite(const char* name)
    {
        disc.write("show.cfg", zt_fieldline("SpriteCount", "1") + zt_fieldline("TextureSize", "256") +
                                   zt_fieldline("TextureName", "tex") + zt_fieldline("SpriteName0", name) +
                                   zt_fieldline("Sprite0", "0,0,64,16"));
        HFSpriteSetManager::getinstance()->LoadSpriteSet("show.cfg", nullptr);
    }
    HFButton* retrybutton(const char* name) const
    {
        return static_cast<HFButton*>(HFScreenManager::getinstance()->GetScreen("Retry")->GetWidgetByName(zt_string(name)));
    }

    HSShow* show = nullptr;
};

// Show n scores into level 40 + n under its own title; the ranking page is titled by the
// profile's chapter, and by the show itself outside the six chapters. Another number leaves the
// level at 0 with a message.
TEST_F(ShowTest, LevelAndTitlesFollowTheShowAndTheChapter)
{
    struct showcase
    {
        int number;
        int chapter;
        int level;
        const char* title;
        const char* rankingTitle;
        const char* message; // "": none
    };
    const showcase cases[] = {
        {3, 3, 43, "SHOWFIRE", "SHOWFIRE", ""},       {3, 1, 43, "SHOWFIRE", "SHOWSLEE", ""},
        {1, 7, 41, "SHOWSLEE", "SHOWSLEE", ""},       {6, 0, 46, "SHOWNUTC", "SHOWNUTC", ""},
        {0, 1, 0, "DEFAULT_", "SHOWSLEE", "Show Unknown Level number"},
        {7, 9, 0, "DEFAULT_", "DEFAULT_", "Show Unknown Level number"},
    };
    for (const showcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " in chapter " + std::to_string(c.chapter));
        zt_endminigame(game);
        output().clear();
        profile()->mChapter = c.chapter;
        show = new HSShow(HFMiniGame::PLAYERCONF_SINGLE, c.number);
        game = show;
        EXPECT_EQ(show->mLevel, c.level);
        EXPECT_EQ(lastmessage(), c.message);
        EXPECT_STREQ(show->GetShowTitle(), c.title);
        EXPECT_STREQ(show->GetRankingTitle(), c.rankingTitle);
    }
}

// A failed session leads to the retry page with the show's score dropped and nothing stored; any
// other end stores the score, saves and shows the ranking.
TEST_F(ShowTest, TheEndOfTheSessionLeadsToTheRetryOrTheRankingPage)
{
    struct endcase
    {
        const char* name;
        GamePlayManager_state state;
        const char* page;
        float best;
    };
    const endcase cases[] = {
        {"failed", GAMEPLAY_STATE_FAIL_OUTRO, "Retry", -1.0f},
        {"danced", GAMEPLAY_STATE_FINAL_POSE, "Ranking", 100.0f},
    };
    for (const endcase& c : cases) {
        SCOPED_TRACE(c.name);
        zt_endminigame(game);
        std::filesystem::remove_all(disc.path() + "/nand");
        profile()->mLastShow = LEVEL_SHOW_1;
        profile()->mBestScores[LEVEL_SHOW_1] = -1.0f;
        built(1);
        EXPECT_EQ(currentname(), "PlayPage");
        finish({NoteRating_Perfect}, c.state);
        show->Update();
        EXPECT_NE(dynamic_cast<Show::Debriefing*>(show->mCurrentState), nullptr);
        EXPECT_EQ(currentname(), c.page);
        EXPECT_FLOAT_EQ(profile()->GetBestScore(LEVEL_SHOW_1), c.best);
        EXPECT_EQ(savefile().empty(), c.best < 0.0f);
        EXPECT_EQ(show->mScore.mNoteCount, c.best < 0.0f ? 0 : 1);
        EXPECT_EQ(show->mRanking.mDisplayed, c.best >= 0.0f);
    }
}

// On the retry page, REPLAY plays the session again from the play page; EXIT goes to the world
// map with nothing stored.
TEST_F(ShowTest, TheRetryPageReplaysOrLeavesForTheWorldMap)
{
    profile()->mLastShow = LEVEL_SHOW_1;
    built(1);
    finish({NoteRating_Fail}, GAMEPLAY_STATE_FAIL_OUTRO);
    show->Update();
    show->Update();
    ASSERT_EQ(currentname(), "Retry");

    HSShow::OnRestartGameButtonCallback(retrybutton("REPLAY"), HFEVENT_PRESSED, HFInput::WPAD_A, show);
    EXPECT_FALSE(session()->mIsFinished);
    show->Update();
    EXPECT_NE(dynamic_cast<Show::StatePlay*>(show->mCurrentState), nullptr);
    show->Update();
    EXPECT_EQ(currentname(), "PlayPage");

    finish({NoteRating_Fail}, GAMEPLAY_STATE_FAIL_OUTRO);
    show->Update();
    show->Update();
    tanzeline->mGameState = GAMESTATE_SHOW_1;
    HSShow::OnExitGameButtonCallback(retrybutton("EXIT"), HFEVENT_PRESSED, HFInput::WPAD_B, show);
    show->Update();
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_SHOW_1) << "only A acts";
    HSShow::OnExitGameButtonCallback(retrybutton("EXIT"), HFEVENT_PRESSED, HFInput::WPAD_A, show);
    show->Update();
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_WORLD_MAP);
    EXPECT_FLOAT_EQ(profile()->GetBestScore(LEVEL_SHOW_1), -1.0f);
    EXPECT_EQ(savefile(), "");
}

// The pause page shows the pointer, enabled; its return button leaves for the world map at once.
// No pause once the ranking is up.
TEST_F(ShowTest, ThePausePageLeavesForTheWorldMap)
{
    built(2);
    HFCursor::getinstance()->SetVisible(0);
    HFCursor::getinstance()->SetEnabled(false);
    HNUtils::SetPause(true, false);
    ASSERT_TRUE(tanzeline->mIsSoftPaused);
    EXPECT_EQ(current(), show->mPauseScreen);
    EXPECT_TRUE(onpause(resume()));
    EXPECT_TRUE(onpause(back()));
    EXPECT_STREQ(resume().GetName(), "ResumeShow");
    EXPECT_TRUE(HFCursor::getinstance()->IsVisible());
    EXPECT_TRUE(HFCursor::getinstance()->IsEnabled());

    press(resume());
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
    EXPECT_EQ(currentname(), "PlayPage");

    HNUtils::SetPause(true, false);
    press(back());
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_WORLD_MAP);

    profile()->mLastShow = UnlockableLevel(LEVEL_SHOW_1 + 1);
    finish({NoteRating_Good});
    show->Update();
    HNUtils::SetPause(true, false);
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
}

// The title's frame fades in over 4 s, the title stays 3 s more (not counting paused time), then
// both fade out over 0.4 s and are hidden.
TEST_F(ShowTest, TheTitleFadesInStaysAndFadesOut)
{
    built(4);
    HFLabel* title = show->mTitleLabel;
    EXPECT_NEAR(framesuntil([&] { return show->mTitleFrame.IsFadeFinished(); }), 40, 1);

    tanzeline->mIsSoftPaused = 1;
    for (int i = 0; i < 50; i++)
        frame();
    EXPECT_TRUE(show->mTitlePending) << "paused time does not count";
    tanzeline->mIsSoftPaused = 0;

    EXPECT_NEAR(framesuntil([&] { return !show->mTitlePending; }), 31, 1);
    EXPECT_TRUE(title->IsVisible());
    EXPECT_NEAR(framesuntil([&] { return !title->IsVisible(); }), 5, 1);
    EXPECT_FALSE(show->mTitleFrame.mVisible);
}

} // namespace
