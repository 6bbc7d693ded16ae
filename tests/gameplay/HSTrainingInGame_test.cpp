// The training lesson: its level, folder and title by kind and lesson, the end of the session
// (the score into the profile and the save, the ranking page), the pause page and its two
// buttons, and the way back to the training menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/framework/HFCamera.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSTrainingInGame.hpp"
#include "tests/gameplay/zt_sessiongametest.hpp"

namespace {

// The lesson as the application has it once installed, without a level: its level set, its
// camera placed as Start places it and its screens built.
class TrainingTest : public ZtSessionGameTest
{
protected:
    HSTrainingInGame* built(SessionType kind, int lesson)
    {
        training = new HSTrainingInGame(HFMiniGame::PLAYERCONF_SINGLE, kind, lesson);
        game = training;
        training->SetLevel();
        training->mCamera = new HFCamera;
        training->mCamera->mPosition = zt_vector3d(-6.0f, -250.0f, -396.0f);
        training->CreateGUIScreen();
        return training;
    }

    HSTrainingInGame* training = nullptr;
};

// Each kind scores into its own range of the profile's levels and has its own titles; a lesson
// outside its kind's range, or a kind without lessons, leaves the level at 0 with the kind's
// message and gets the default title.
TEST_F(TrainingTest, LevelAndTitleFollowTheKindAndLesson)
{
    struct lessoncase
    {
        SessionType kind;
        int lesson;
        int level;
        const char* title;
        const char* message; // "": none
    };
    const lessoncase cases[] = {
        {SESSIONTYPE_RHYTHM, 1, 1, "RHYTHM_1", ""},
        {SESSIONTYPE_RHYTHM, 12, 12, "RHYTHM12", ""},
        {SESSIONTYPE_BALANCE, 1, 15, "BALANCE1", ""},
        {SESSIONTYPE_SPIN, 8, 32, "SPIN___8", ""},
        {SESSIONTYPE_FINESSE_POSE, 4, 38, "FINESSE4", ""},
        {SESSIONTYPE_RHYTHM, 13, 0, "DEFAULT_", "Rhythm Training Unknown Level number"},
        {SESSIONTYPE_BALANCE, 0, 0, "DEFAULT_", "Balance Training Unknown Level number"},
        {SESSIONTYPE_SPIN, 9, 0, "DEFAULT_", "Spin Training Unknown Level number"},
        {SESSIONTYPE_FINESSE_POSE, -1, 0, "DEFAULT_", "Finesse Training Unknown Level number"},
        {SESSIONTYPE_SHOW, 1, 0, "DEFAULT_", "Training Unknown Level type"},
        {SessionType(4), 1, 0, "DEFAULT_", "Training Unknown Level type"},
    };
    game = training = new HSTrainingInGame(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_RHYTHM, 1);
    for (const lessoncase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.lesson));
        training->mKind = c.kind;
        training->mLesson = c.lesson;
        training->mLevel = LEVEL_NO_RHYTHM;
        output().clear();
        training->SetLevel();
        EXPECT_EQ(training->mLevel, c.level);
        EXPECT_EQ(lastmessage(), c.message);
        EXPECT_STREQ(training->GetTrainingName(), c.title);
    }
}

// The lesson's sounds and session files share one folder, with a two-digit lesson number; a kind
// without lessons has a fixed file instead.
TEST_F(TrainingTest, TheLessonFolderHasATwoDigitNumber)
{
    struct foldercase
    {
        SessionType kind;
        int lesson;
        const char* folder;
    };
    const foldercase cases[] = {
        {SESSIONTYPE_RHYTHM, 3, "./config/GameSequence/Training/Rhythm/Rhythm03/"},
        {SESSIONTYPE_RHYTHM, 10, "./config/GameSequence/Training/Rhythm/Rhythm10/"},
        {SESSIONTYPE_BALANCE, 9, "./config/GameSequence/Training/Balance/Balance09/"},
        {SESSIONTYPE_SPIN, 12, "./config/GameSequence/Training/Spin/Spin12/"},
        {SESSIONTYPE_FINESSE_POSE, 1, "./config/GameSequence/Training/FinessePose/FinessePose01/"},
        {SESSIONTYPE_SHOW, 5, "./config/GameSequence/Show05/"},
        {SessionType(4), 2, "./config/GameSequence/Training/Temp/RythmTraining_SugarFairy.cfg"},
    };
    game = training = new HSTrainingInGame(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_RHYTHM, 1);
    for (const foldercase& c : cases) {
        training->mKind = c.kind;
        training->mLesson = c.lesson;
        EXPECT_STREQ(training->BuildTrainingRepertory().getstrbuffer(), c.folder);
    }
}

// While the session plays nothing is stored; the frame the manager says it is finished, the
// session's score becomes the lesson's, the profile keeps the better score and the save is
// written either way, and the ranking page replaces the play page. Later frames add nothing.
TEST_F(TrainingTest, TheEndOfTheSessionStoresTheScoreAndShowsTheRanking)
{
    struct endcase
    {
        const char* name;
        float before;
        std::initializer_list<NoteRating> ratings;
        float best;
    };
    const endcase cases[] = {
        {"first score", -1.0f, {NoteRating_Perfect, NoteRating_Perfect}, 100.0f},
        {"worse score", 100.0f, {NoteRating_Perfect, NoteRating_Fail}, 100.0f},
    };
    for (const endcase& c : cases) {
        SCOPED_TRACE(c.name);
        zt_endminigame(game);
        std::filesystem::remove_all(disc.path() + "/nand");
        profile()->mBestScores[LEVEL_RHYTHM_1] = c.before;
        built(SESSIONTYPE_RHYTHM, 1);
        EXPECT_EQ(currentname(), "PlayPage");

        training->Update();
        EXPECT_EQ(training->mPhase, TRAININGPHASE_PLAY);
        EXPECT_EQ(savefile(), "");

        finish(c.ratings);
        training->Update();
        EXPECT_EQ(training->mPhase, TRAININGPHASE_RANKING);
        EXPECT_EQ(training->mScore.mNoteCount, int(c.ratings.size()));
        EXPECT_GT(training->mFinalScore, 0.0f);
        EXPECT_FLOAT_EQ(profile()->GetBestScore(LEVEL_RHYTHM_1), c.best);
        EXPECT_NE(savefile(), "");
        EXPECT_TRUE(training->mRanking.mDisplayed);
        EXPECT_EQ(currentname(), "Ranking");

        training->Update();
        EXPECT_EQ(training->mScore.mNoteCount, int(c.ratings.size()));
    }
}

// The pause page holds the resume button and, below it, the way back; both centred. The resume
// button closes the page and gives the screen back; nothing but A acts; the pointer over a
// button enlarges its text.
TEST_F(TrainingTest, ThePausePageOpensAndClosesWithItsButtons)
{
    built(SESSIONTYPE_RHYTHM, 1);
    EXPECT_FLOAT_EQ(resume().GetX() + resume().GetWidth() / 2.0f, 128.0f);
    EXPECT_FLOAT_EQ(resume().GetY() + resume().GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(back().GetX() + back().GetWidth() / 2.0f, 128.0f);
    EXPECT_FLOAT_EQ(back().GetY(), 125.0f);

    HNUtils::SetPause(true, false);
    ASSERT_TRUE(tanzeline->mIsSoftPaused);
    EXPECT_EQ(current(), training->mPauseScreen);
    EXPECT_TRUE(onpause(resume()));
    EXPECT_TRUE(onpause(back()));
    EXPECT_TRUE(training->mPauseBackground.mVisible);

    press(resume(), HFEVENT_ENTER);
    EXPECT_FLOAT_EQ(resume().GetLabelWidget()->mCharSize.x, 13.0f);
    press(resume(), HFEVENT_LEAVE);
    EXPECT_FLOAT_EQ(resume().GetLabelWidget()->mCharSize.x, 12.0f);
    press(resume(), HFEVENT_PRESSED, HFInput::WPAD_B);
    EXPECT_TRUE(tanzeline->mIsSoftPaused);

    EXPECT_EQ(press(resume()), 1);
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
    EXPECT_EQ(currentname(), "PlayPage");
    EXPECT_FALSE(onpause(resume()));
    EXPECT_FALSE(onpause(back()));
    EXPECT_FALSE(training->mPauseBackground.mVisible);
}

// The way back leaves for the training menu at once and lets go of the Balance Board, unless the
// console holds the game in its own pause.
TEST_F(TrainingTest, TheReturnButtonLeavesForTheTrainingMenuOutsideTheHardPause)
{
    built(SESSIONTYPE_BALANCE, 1);
    HNUtils::SetPause(true, false);
    HNBalanceBoard::SetActive(true);
    tanzeline->mGameState = GAMESTATE_TRAINING_LESSON;

    tanzeline->mIsHardPaused = 1;
    press(back());
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_LESSON);
    EXPECT_TRUE(HNBalanceBoard::IsActive());
    tanzeline->mIsHardPaused = 0;

    press(back());
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_MENU);
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
    EXPECT_FALSE(HNBalanceBoard::IsActive());
}

// No pause while the session's tutorial shows or once the ranking page is up.
TEST_F(TrainingTest, NoPauseOverTheTutorialOrTheRanking)
{
    built(SESSIONTYPE_RHYTHM, 1);
    session()->mTutorialScreen.mTutorialState = TUTORIAL_SHOWN;
    HNUtils::SetPause(true, false);
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
    session()->mTutorialScreen.mTutorialState = TUTORIAL_HIDDEN;

    finish({NoteRating_Good});
    training->Update();
    HNUtils::SetPause(true, false);
    EXPECT_FALSE(tanzeline->mIsSoftPaused);
}

// A lesson whose configuration did not load has no camera to show it with: it says so and leaves
// for the training menu at once, without starting the session.
TEST_F(TrainingTest, ALessonWithoutItsConfigurationLeavesForTheTrainingMenu)
{
    game = training = new HSTrainingInGame(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_RHYTHM, 1);
    training->mConfigFile = "config/DanceSessions/TrainingRhythm/Training.cfg";
    tanzeline->SetMiniGame(GAMESTATE_TRAINING_LESSON, SESSIONTYPE_RHYTHM, 1);
    output().clear();
    training->Load();
    ASSERT_EQ(training->mCamera, nullptr);
    training->Start();
    EXPECT_EQ(lastmessage(), "HSTrainingInGame::Start: 'config/DanceSessions/TrainingRhythm/Training.cfg' did not load: "
                             "back to the training menu");
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_MENU);
    EXPECT_EQ(tanzeline->mSessionNumber, 1);
    EXPECT_FALSE(session()->mIsStarted);
    training->Update();
    training->Render();
}

// Once the player has read the ranking page, the training menu follows and the stored lesson
// stays for the menu to show.
TEST_F(TrainingTest, TheRankingPageLeadsBackToTheTrainingMenu)
{
    built(SESSIONTYPE_SPIN, 2);
    tanzeline->SetMiniGame(GAMESTATE_TRAINING_LESSON, SESSIONTYPE_SPIN, 2);
    finish({NoteRating_OK});
    training->Update();
    training->Update();
    HSTrainingInGame::OnRankingLeave(GAMESTATE_TRAINING_MENU, training);
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_LESSON) << "the page leaves through its exit first";
    training->Update();
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_MENU);
    EXPECT_EQ(tanzeline->mSessionType, SESSIONTYPE_SPIN);
    EXPECT_EQ(tanzeline->mSessionNumber, 2);

    tanzeline->mGameState = GAMESTATE_HOME;
    training->mNextGameState = GameState(21);
    training->ExitToMiniGame();
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_HOME) << "a state past the last names nothing";
}

} // namespace
