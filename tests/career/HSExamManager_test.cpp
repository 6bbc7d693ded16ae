// The exam manager: its two constructions, the exam file (invalid lines skipped, no game at all),
// the games by type, the shared countdown, the run from briefing through the games to the
// debriefing, the pass rules, the verdict written into the profile once, the practice exam's
// bonus time, and the retry.
#include "game/career/HSExamManager.hpp"

#include <string>
#include <vector>

#include "engine/platform/wii/host/host_nand.hpp"
#include "game/career/HSMemory.hpp"
#include "game/career/HSPuzzle.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "tests/career/zt_examtest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

class HSExamManagerTest : public ZtExamTest
{
protected:
    void SetUp() override
    {
        ZtExamTest::SetUp();
        tanzeline = zt_startgameapp(app, disc);
        seenallhelp();
        writefield("exam/Memory/Level.cfg", {{"Level1_bg_name", "ExamBG_01"},
                                             {"Level1_duration", "20"},
                                             {"Level1_totalPairs", "1"},
                                             {"Level1_nbColors", "1"},
                                             {"Level1_layout", "Layout.cfg"},
                                             {"Level2_bg_name", "ExamBG_01"},
                                             {"Level2_duration", "0.3"},
                                             {"Level2_totalPairs", "1"},
                                             {"Level2_nbColors", "1"},
                                             {"Level2_layout", "Layout.cfg"}});
        writefield("exam/Memory/Layout.cfg", {{"NbPositions", "2"},
                                              {"Position0_X", "100"},
                                              {"Position0_Y", "100"},
                                              {"Position1_X", "150"},
                                              {"Position1_Y", "100"}});
    }
    void TearDown() override
    {
        zt_endminigame(manager);
        HSTanzeline::release();
        host_nand_setroot("nand");
        ZtExamTest::TearDown();
    }
    // The exam file "exam/Exam_1.cfg" with memory games of these levels.
    void writeexam(const std::vector<int>& levels, int chapter = 1)
    {
        Keys keys = {{"NbOfMinigames", std::to_string(levels.size())}, {"Chapter", std::to_string(chapter)}};
        for (size_t i = 0; i < levels.size(); i++) {
            keys.push_back({"Minigame" + std::to_string(i + 1) + "_type", "0"});
            keys.push_back({"Minigame" + std::to_string(i + 1) + "_level", std::to_string(levels[i])});
        }
        writefield("exam/Exam_1.cfg", keys);
    }
    // The manager as the application has it once loaded, installed and started (without level).
    HSExamManager* install(HSExamManager* made)
    {
        manager = made;
        forgetexamsounds();
        manager->mDirectory = "exam";
        if (manager->mStandalone)
            manager->LoadExamStandalone();
        else
            manager->LoadFullExam();
        manager->CreateGUIScreen();
        manager->Init();
        return manager;
    }
    // The manager goes with the singletons of its mini-game; the exam sprites come back.
    void replace()
    {
        if (manager == nullptr)
            return;
        zt_endminigame(manager);
        addspriteset("exam.cfg", spritelines());
    }
    HSExamManager* full(TimerType timer = TIMERTYPE_SHARED)
    {
        return install(new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, 1, timer));
    }
    HSExamManager* practice()
    {
        return install(new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, EXAMTYPE_MEMORY, 1, TIMERTYPE_NONE));
    }
    // One frame of the application: the countdown's timer and the sounds, then the manager.
    void frame()
    {
        HSExam* exam = manager->GetCurrentExam();
        if (exam != nullptr && exam->mCountDown != nullptr)
            exam->mCountDown->mTimer.Update();
        sounds()->Update();
        manager->Update();
        manager->Render();
    }
    template <class F>
    bool run(F until, int limit = 60)
    {
        for (int i = 0; i < limit && !until(); i++)
            frame();
        return until();
    }
    template <class T>
    bool in() const
    {
        return dynamic_cast<T*>(manager->mCurrentState) != nullptr;
    }
    // A pressed for one frame, then let go for one.
    void pressa()
    {
        zt_testremote::abutton("press");
        frame();
        zt_testremote::abutton("release");
        frame();
    }
    HSMemory* memory() { return static_cast<HSMemory*>(manager->GetCurrentExam()); }
    // The current game is won or lost, and the manager moves on once its end has played.
    void endgame(bool won)
    {
        if (won)
            memory()->mPairsLeft = 0;
        else {
            memory()->mDone = true;
            memory()->mEndDelay = 1;
        }
        ASSERT_TRUE(run([&] { return played("mg_minigame_success"); }, 30));
        sounds()->StopSound("mg_minigame_success");
        ASSERT_TRUE(run([&] { return !in<ExamManager::StatePlay>(); }, 3));
        forgetexamsounds();
    }
    // From the briefing to the first game: A is taken once a second has passed.
    void play()
    {
        ASSERT_TRUE(in<ExamManager::Briefing>());
        for (int i = 0; i < 10; i++)
            frame();
        pressa();
        ASSERT_TRUE(in<ExamManager::StatePlay>());
    }
    HFScreen* debriefing() { return manager->mDebriefingScreen; }
    HFWidget* widget(HFScreen* page, const std::string& name) { return page->GetWidgetByName(zt_string(name.c_str())); }
    int countnamed(HFScreen* page, const std::string& name)
    {
        int count = 0;
        for (int i = 0; i < page->GetNbWidgets(); i++)
            count += name == page->GetWidget(i)->GetName();
        return count;
    }
    bool shows(HFScreen* page, const std::string& name, const char* sprite)
    {
        auto* image = dynamic_cast<HFImage*>(widget(page, name));
        return image != nullptr && image->GetSprite() == HFSpriteSetManager::getinstance()->GetSprite(sprite);
    }
    // The text ID of the debriefing's verdict.
    std::string message()
    {
        auto* label = dynamic_cast<HFLabel*>(widget(debriefing(), "DebriefingMessage"));
        return label != nullptr ? label->mTextID.getstrbuffer() : "";
    }
    static std::string text(HFWidget* label)
    {
        std::string ascii;
        for (const unsigned short* c = static_cast<HFLabel*>(label)->GetText(); c != nullptr && *c != 0; c++)
            ascii += static_cast<char>(*c);
        return ascii;
    }
    bool endswith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    HSTanzeline* tanzeline = nullptr;
    HSExamManager* manager = nullptr;
};

TEST_F(HSExamManagerTest, LevelMinusOneIsThePlayersChapterCappedAtSix)
{
    profile()->mChapter = 8;
    manager = new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, -1, TIMERTYPE_SHARED);
    EXPECT_FALSE(manager->mStandalone);
    EXPECT_EQ(manager->mChapter, 6);
    EXPECT_EQ(manager->mExamLevel, 6);
    EXPECT_EQ(manager->mExamType, EXAMTYPE_NONE);
    EXPECT_EQ(manager->mDifficulty, -1);
    EXPECT_EQ(manager->mNextGameState, GAMESTATE_MAIN_MENU);
    replace();
    profile()->mChapter = 3;
    manager = new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, 5, TIMERTYPE_SHARED);
    EXPECT_EQ(manager->mExamLevel, 5);
}

TEST_F(HSExamManagerTest, DifficultyMinusOneIsThePlayersChapter)
{
    profile()->mChapter = 4;
    manager = new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, EXAMTYPE_SCRAMBLED, -1, TIMERTYPE_NONE);
    EXPECT_TRUE(manager->mStandalone);
    EXPECT_EQ(manager->mDifficulty, 4);
    EXPECT_EQ(manager->mExamLevel, -1);
    EXPECT_EQ(manager->mExamType, EXAMTYPE_SCRAMBLED);
}

// Each type makes its game, known again by what it is, with the name of its kind.
TEST_F(HSExamManagerTest, EachTypeMakesItsGame)
{
    manager = new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, -1, TIMERTYPE_SHARED);
    HSExamManager& exam = *manager;
    exam.mDirectory = "exam";
    const char* names[] = {"EXMEMORY", "EXSCRAMB", "EXPUZZLE", "EXASSOCI"};
    for (int type = 0; type < 4; type++) {
        exam.CreateExam(static_cast<ExamType>(type), 1, 2);
        EXPECT_EQ(exam.GetExamType(type), type);
        EXPECT_STREQ(exam.GetExamNameID(type), names[type]);
    }
    EXPECT_EQ(static_cast<HSPuzzle*>(exam.mExams[2].get())->mChapter, 2);
    output().clear();
    exam.CreateExam(static_cast<ExamType>(4), 1, 2);
    EXPECT_TRUE(messaged("ExamManager : invalid minigame type"));
    EXPECT_EQ(exam.mExams.size(), 4u);
    EXPECT_EQ(exam.GetExamType(4), EXAMTYPE_NONE);
    EXPECT_EQ(exam.GetExamNameID(4), nullptr);
}

// A line of the exam file that is not valid is skipped: the other games are played and counted.
TEST_F(HSExamManagerTest, AnInvalidGameOfTheExamFileIsSkipped)
{
    writefield("exam/Exam_1.cfg", {{"NbOfMinigames", "3"},
                                   {"Chapter", "1"},
                                   {"Minigame1_type", "0"},
                                   {"Minigame1_level", "1"},
                                   {"Minigame2_type", "0"},
                                   {"Minigame2_level", "0"},
                                   {"Minigame3_type", "0"},
                                   {"Minigame3_level", "1"}});
    full();
    EXPECT_EQ(manager->mExams.size(), 2u);
    int invalid = 0;
    for (const std::string& line : output().messagebox)
        invalid += line == "ExamManager : invalid field";
    EXPECT_EQ(invalid, 1);
    EXPECT_TRUE(endswith(text(widget(manager->mBriefingScreen, "ExamPageCounter-0")), " 1 / 2"));
    play();
    endgame(true);
    ASSERT_TRUE(in<ExamManager::Transition>());
    EXPECT_TRUE(endswith(text(widget(manager->mTransitionScreen, "ExamPageCounter-2")), " 2 / 2"));
}

// The titles and the page counter of the briefing and transition pages stand in the middle of
// the screen, whatever the length of their texts.
TEST_F(HSExamManagerTest, ThePagesTitlesAndCounterAreCentred)
{
    writeexam({1, 1});
    full();
    auto centre = [](HFWidget* label) { return label->GetX() + label->GetWidth() / 2.0f; };
    for (const char* name : {"ExamTitle1-0", "ExamTitle2-0", "ExamPageCounter-0"})
        EXPECT_FLOAT_EQ(centre(widget(manager->mBriefingScreen, name)), 128.0f) << name;
    EXPECT_EQ(text(widget(manager->mBriefingScreen, "ExamTitle1-0")), "Semester 1");
    EXPECT_EQ(text(widget(manager->mBriefingScreen, "ExamPageCounter-0")), "Page 1 / 2");
    play();
    endgame(true);
    ASSERT_TRUE(in<ExamManager::Transition>());
    for (const char* name : {"ExamTitle2-2", "ExamPageCounter-2"})
        EXPECT_FLOAT_EQ(centre(widget(manager->mTransitionScreen, name)), 128.0f) << name;
}

// An exam without any game is left at once, for where it was started from.
TEST_F(HSExamManagerTest, AnExamWithoutGamesIsLeftAtOnce)
{
    writefield("exam/Exam_1.cfg", {{"NbOfMinigames", "0"}, {"Chapter", "0"}});
    full();
    EXPECT_TRUE(messaged("ExamManager : invalid field for NbOfMinigames or Chapter"));
    EXPECT_TRUE(messaged("ExamManager : no minigame loaded"));
    EXPECT_EQ(manager->mCurrentState, nullptr);
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_WORLD_MAP);
    frame();
}

// Briefing, the games with a transition between them, then the debriefing; a passed full exam
// counts once in the profile, resets the bonus time and is saved.
TEST_F(HSExamManagerTest, AFullExamRunsEveryGameAndCountsAPassOnce)
{
    profile()->mExamBonusTime = 5.0f;
    profile()->mExamAvailable = 1;
    writeexam({1, 1});
    full();
    EXPECT_EQ(manager->mSharedTime, 45.0f);
    EXPECT_FALSE(HFCursor::getinstance()->IsVisible());
    zt_testremote::abutton("press");
    frame();
    zt_testremote::abutton("release");
    EXPECT_TRUE(in<ExamManager::Briefing>()); // too early
    play();
    EXPECT_EQ(manager->GetReturnInPauseAfterHomeMenu(), 1);
    endgame(true);
    ASSERT_TRUE(in<ExamManager::Transition>());
    EXPECT_EQ(manager->GetCurrentExamID(), 1);
    EXPECT_EQ(manager->GetReturnInPauseAfterHomeMenu(), 0);
    pressa();
    ASSERT_TRUE(in<ExamManager::StatePlay>());
    endgame(true);
    ASSERT_TRUE(in<ExamManager::Debriefing>());
    EXPECT_TRUE(HFCursor::getinstance()->IsVisible());
    EXPECT_TRUE(manager->mPassed);
    EXPECT_TRUE(shows(debriefing(), "DebriefingSuccessIcon0", "successMark"));
    EXPECT_TRUE(shows(debriefing(), "DebriefingSuccessIcon1", "successMark"));
    EXPECT_TRUE(shows(debriefing(), "DebriefingGameIcon1", "icon_memory"));
    EXPECT_FALSE(widget(debriefing(), "ExamDebriefingRetryBtn")->IsVisible());
    EXPECT_EQ(message(), "EXSUCCES");

    frame();
    HFWidget* next = widget(debriefing(), "ExamDebriefingContinueBtn");
    HSExamManager::OnButtonExitCallback(next, HFEVENT_PRESSED, HFInput::WPAD_A, manager);
    HSExamManager::OnButtonExitCallback(next, HFEVENT_PRESSED, HFInput::WPAD_A, manager);
    EXPECT_EQ(profile()->mExamsPassed, 1);
    EXPECT_EQ(profile()->mExamBonusTime, 0.0f);
    EXPECT_EQ(profile()->mExamAvailable, 0);
    EXPECT_FALSE(disc.read("nand/QURN.sav").empty());
    run([&] { return tanzeline->mGameState == GAMESTATE_WORLD_MAP; }, 3);
    EXPECT_EQ(tanzeline->mGameState, GAMESTATE_WORLD_MAP);
}

// The shared countdown running out in the first game ends the exam: the second game is not
// played and counts as failed.
TEST_F(HSExamManagerTest, TheSharedTimeRunningOutEndsTheExam)
{
    writeexam({2, 1});
    full();
    EXPECT_NEAR(manager->mSharedTime, 20.3f, 0.001f);
    manager->mExams[0]->mCountDown->Init(0.3f, {35.0f, 40.0f}, true, 10.0f);
    manager->mSharedTime = 0.3f;
    play();
    ASSERT_TRUE(run([&] { return played("mg_minigame_success"); }, 30));
    EXPECT_FALSE(memory()->HasSucceeded());
    sounds()->StopSound("mg_minigame_success");
    ASSERT_TRUE(run([&] { return in<ExamManager::Debriefing>(); }, 3));
    EXPECT_FALSE(manager->mPassed);
    EXPECT_TRUE(shows(debriefing(), "DebriefingSuccessIcon0", "failMark"));
    EXPECT_TRUE(shows(debriefing(), "DebriefingSuccessIcon1", "failMark"));
    EXPECT_TRUE(widget(debriefing(), "ExamDebriefingRetryBtn")->IsVisible());
    EXPECT_EQ(message(), "EXFAILUR");
    frame();
    manager->Quit();
    EXPECT_EQ(profile()->mExamsPassed, 0);
    EXPECT_EQ(manager->mNextGameState, GAMESTATE_WORLD_MAP);
}

struct PassCase
{
    TimerType timer;
    std::vector<bool> wins;
    bool passed;
};

// One countdown per game passes with half the games won; the shared countdown needs them all;
// without timer every exam passes.
TEST_F(HSExamManagerTest, ThePassDependsOnTheTimer)
{
    const PassCase cases[] = {{TIMERTYPE_PER_GAME, {true, false}, true},
                              {TIMERTYPE_PER_GAME, {true, false, false}, false},
                              {TIMERTYPE_SHARED, {true, true, false}, false},
                              {TIMERTYPE_NONE, {false, false}, true}};
    for (const PassCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.wins));
        replace();
        writeexam(std::vector<int>(c.wins.size(), 1));
        full(c.timer);
        for (size_t i = 0; i < c.wins.size(); i++)
            static_cast<HSMemory*>(manager->mExams[i].get())->mPairsLeft = c.wins[i] ? 0 : 1;
        manager->DisplayResults();
        EXPECT_EQ(manager->mPassed, c.passed);
    }
}

// The practice exam always shows its lesson and its retry; a win earns 2.5 s of bonus while the
// player has passed fewer exams than the chapter and holds at most 9.5 s; nothing else is written.
TEST_F(HSExamManagerTest, APracticeWinEarnsBonusTimeUpToALimit)
{
    struct BonusCase
    {
        int passed;
        float before;
        float after;
    };
    const BonusCase cases[] = {{0, 0.0f, 2.5f}, {0, 9.5f, 12.0f}, {0, 10.0f, 10.0f}, {1, 0.0f, 0.0f}};
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.before);
        replace();
        profile()->mChapter = 1;
        profile()->mExamsPassed = c.passed;
        profile()->mExamBonusTime = c.before;
        practice();
        EXPECT_EQ(manager->mExams.size(), 1u);
        play();
        endgame(true);
        ASSERT_TRUE(in<ExamManager::Debriefing>());
        EXPECT_EQ(profile()->mExamBonusTime, c.after);
        EXPECT_EQ(manager->mBonusIcon.GetSprite() != nullptr, c.after != c.before);
        EXPECT_EQ(message(), "EXLESSON");
        EXPECT_TRUE(widget(debriefing(), "ExamDebriefingRetryBtn")->IsVisible());
        manager->Quit();
        EXPECT_EQ(manager->mNextGameState, GAMESTATE_HOME);
        EXPECT_EQ(profile()->mExamsPassed, c.passed);
    }
}

// The pause shows the pointer over its two buttons on the current page and gives the pointer
// back as it was; its exit button leaves the exam.
TEST_F(HSExamManagerTest, ThePauseMenuLendsThePointerAndItsExitLeaves)
{
    writeexam({1});
    full();
    play();
    HFCursor* pointer = HFCursor::getinstance();
    pointer->SetAlpha(0);
    pointer->SetVisible(0);
    manager->SetObjectMenuVisible(true);
    HFScreen* page = HFScreenManager::getinstance()->mCurrentScreen;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(widget(page, "ResumeExam"), &manager->mPauseButtons[HSExamManager::kResumeButton]);
    EXPECT_EQ(widget(page, "ExitExam"), &manager->mPauseButtons[HSExamManager::kExitButton]);
    EXPECT_TRUE(manager->mPauseBackground.mVisible);
    EXPECT_TRUE(pointer->IsVisible());
    EXPECT_EQ(pointer->GetAlpha(), 255);
    manager->SetObjectMenuVisible(false);
    EXPECT_EQ(widget(page, "ResumeExam"), nullptr);
    EXPECT_FALSE(manager->mPauseBackground.mVisible);
    EXPECT_FALSE(pointer->IsVisible());
    EXPECT_EQ(pointer->GetAlpha(), 0);

    HFButton& exit = manager->mPauseButtons[HSExamManager::kExitButton];
    HSExamManager::OnButtonExitCallback(&exit, HFEVENT_PRESSED, HFInput::WPAD_B, manager);
    EXPECT_EQ(manager->mMenuState, MENUSTATE_LOOP);
    HSExamManager::OnButtonExitCallback(&exit, HFEVENT_PRESSED, HFInput::WPAD_A, manager);
    EXPECT_EQ(manager->mMenuState, MENUSTATE_EXIT);
    EXPECT_EQ(manager->mNextGameState, GAMESTATE_WORLD_MAP);
    EXPECT_EQ(profile()->mExamsPassed, 0);
}

// Retrying twice leaves one set of results and one message on the debriefing page.
TEST_F(HSExamManagerTest, RetryingStartsAgainWithOneSetOfResults)
{
    writeexam({1});
    full();
    for (int attempt = 0; attempt < 3; attempt++) {
        play();
        endgame(attempt == 2);
        ASSERT_TRUE(in<ExamManager::Debriefing>());
        EXPECT_EQ(countnamed(debriefing(), "DebriefingSuccessIcon0"), 1);
        EXPECT_EQ(countnamed(debriefing(), "DebriefingGameIcon0"), 1);
        EXPECT_EQ(countnamed(debriefing(), "DebriefingMessage"), 1);
        if (attempt == 2)
            break;
        HSExamManager::OnButtonRetryCallback(widget(debriefing(), "ExamDebriefingRetryBtn"), HFEVENT_PRESSED,
                                             HFInput::WPAD_A, manager);
        frame();
        EXPECT_FALSE(manager->mPassed);
        EXPECT_EQ(manager->GetCurrentExamID(), 0);
        EXPECT_FALSE(manager->mExams[0]->mDone);
        EXPECT_EQ(manager->mSharedTime, 20.0f);
    }
    EXPECT_TRUE(manager->mPassed);
}

} // namespace
