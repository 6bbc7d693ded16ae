// The dance-session manager: the files a session reads, how its nodes are ordered and played,
// its state machine from the intro to the end, the show's failure and warning, the abilities
// and their icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/zt_sysfield.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlaySpin.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/frontend/zt_frontendtest.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"
#include "tests/gameplay/zt_sessionfile.hpp"

namespace {

// Drives the session manager frame by frame through Update and checks the state it reaches. Some
// tests write a session file to the test disc and let Init read it; others use running() to set
// the state and the current gameplay directly, without Init or Start. The gameplay set that way is
// a tspecial, which counts its frames down and writes its life to g_log, so the order of release
// and deletion can be checked. The manager owns that gameplay and deletes it. The manager and the
// profile are singletons, so the fixture releases both after each test.
std::vector<std::string> g_log;

// A special gameplay that logs its release and deletion and finishes after a number of frames.
class tspecial : public HSGamePlayBase
{
public:
    explicit tspecial(float initTime, int frames = 1) : mFrames(frames)
    {
        // The base constructor leaves a gameplay finished, and Init, which would change that, is
        // not called here. Without the reset below, the gameplay would count as over before its
        // first frame.
        mInitTime = initTime;
        mIsFinished = false;
    }
    ~tspecial() override { g_log.push_back("deleted"); }
    void Activate() override { g_log.push_back("activated"); }
    void Release() override { g_log.push_back("released"); }
    // Counts down before it tests: with 2 frames the first call leaves 1 and goes on, and the
    // second reaches 0 and finishes. With the default of 1, the first call already finishes it.
    void UpdateLogic() override { mIsFinished = --mFrames <= 0; }
    void UpdateInput() override {}
    void Render() override {}
    void InitCursor() override {}
    zt_vector3d GetFollowedCameraPosition() override { return zt_vector3d(); }
    int mFrames;
};

class ManagerTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        // The log is at file scope and still holds what the manager of the previous test wrote
        // when it was released.
        g_log.clear();
    }
    void TearDown() override
    {
        // Destroys the manager together with a gameplay it still holds. Some tests have released
        // it already, so a second release must do no harm.
        zt_singleton<HSGamePlayManager>::release();
        zt_singleton<HSProfileManager>::release();
        ZtGameplayTest::TearDown();
    }
    static HSGamePlayManager* manager() { return zt_singleton<HSGamePlayManager>::getinstance(); }
    static HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->mCurrentProfile; }
    // The session file of a lesson at the path the manager reads.
    void lesson(SessionType type, int number, const zt_sessionkeys& keys)
    {
        // The + 2 skips the leading "./", so "./config/GameSequence/..." becomes a path relative
        // to the disc folder. The path copies the characters before the temporary string is
        // destroyed at the end of the statement.
        const std::filesystem::path file = HSGamePlayManager::BuildGameSequenceFileName(number, type).getstrbuffer() + 2;
        // The folders of a lesson are nested and must exist before the file can be written.
        std::filesystem::create_directories(disc.path() + "/" + file.parent_path().string());
        disc.write(file.string(), fieldtext(keys));
    }
    static std::string fieldtext(const zt_sessionkeys& keys)
    {
        std::string text;
        for (const auto& [key, value] : keys)
            text += zt_fieldline(key, value);
        return text;
    }
    // A started session in a state, with the gameplay as its current special one.
    static HSGamePlayManager* running(GamePlayManager_state state, HSGamePlayBase* special = nullptr)
    {
        HSGamePlayManager* m = manager();
        // Set by hand because Start refuses a session that has nothing to play, and Update does
        // not advance a session that has not started.
        m->mIsStarted = true;
        m->mState = state;
        // The manager becomes the owner: a test passes a new object and must not delete it.
        m->mCurrentGamePlay = special;
        return m;
    }
    // Gives an empty string when nothing was reported, because back() on an empty list is
    // undefined.
    std::string lastmessage() { return output().messagebox.empty() ? "" : output().messagebox.back(); }
};

TEST_F(ManagerTest, SessionFilesFollowTheSessionKindAndNumber)
{
    // Numbers are padded to two digits, so 3 gives Rhythm03 and 12 stays Balance12. A show has its
    // folder directly under GameSequence, while the lessons sit below Training.
    struct
    {
        SessionType type;
        int number;
        const char* file;
    } cases[] = {
        {SESSIONTYPE_RHYTHM, 3, "./config/GameSequence/Training/Rhythm/Rhythm03/Rhythm03.cfg"},
        {SESSIONTYPE_BALANCE, 12, "./config/GameSequence/Training/Balance/Balance12/Balance12.cfg"},
        {SESSIONTYPE_SPIN, 1, "./config/GameSequence/Training/Spin/Spin01/Spin01.cfg"},
        {SESSIONTYPE_FINESSE_POSE, 2, "./config/GameSequence/Training/FinessePose/FinessePose02/FinessePose02.cfg"},
        {SESSIONTYPE_SHOW, 5, "./config/GameSequence/Show05/Show05.cfg"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(HSGamePlayManager::BuildGameSequenceFileName(c.number, c.type).getstrbuffer(), c.file);
    EXPECT_STREQ(HSGamePlayManager::BuildDanceSessionPath(3, SESSIONTYPE_SHOW).getstrbuffer(),
                 "./config/DanceSessions/Show_03/");
    EXPECT_STREQ(HSGamePlayManager::BuildDanceSessionPath(3, SESSIONTYPE_RHYTHM).getstrbuffer(),
                 "./config/DanceSessions/Training/");

    // Emptied so that the message checked below can only come from the next call.
    output().clear();
    // The value 4 matches no kind that has a folder of its own: the function reports it and still
    // returns a fixed file, so the caller gets a usable name.
    EXPECT_STREQ(HSGamePlayManager::BuildGameSequenceRepertory(1, SessionType(4)).getstrbuffer(),
                 "./config/GameSequence/Training/Temp/RythmTraining_SugarFairy.cfg");
    EXPECT_EQ(lastmessage(), "sessiontype in build sequence file name not found");
}

TEST_F(ManagerTest, OutfitsNameTheirModelFiles)
{
    EXPECT_STREQ(HSGamePlayManager::GetCustomModelConfigFileName(TrainingTight).getstrbuffer(),
                 "character_TrainingTight.cfg");
    EXPECT_STREQ(HSGamePlayManager::GetCustomModelConfigFileName(DonQuixote).getstrbuffer(), "character_DonQuixote.cfg");
    EXPECT_STREQ(HSGamePlayManager::GetCustomModelConfigFileName(Fluffy).getstrbuffer(), "character_Fluffy.cfg");
    EXPECT_STREQ(HSGamePlayManager::GetCustomModelConfigFileName(Gothic).getstrbuffer(), "character_Gothic.cfg");
    output().clear();
    // An outfit outside the known values falls back to the training outfit and reports it, so the
    // result is still the name of a model file.
    EXPECT_STREQ(HSGamePlayManager::GetCustomModelConfigFileName(BalletOutfits(15)).getstrbuffer(),
                 "character_TrainingTight.cfg");
    EXPECT_NE(lastmessage().find("unknow custom outfit value"), std::string::npos);
}

TEST_F(ManagerTest, NodesPlayByInitTimeNotByNumber)
{
    // Node 1 is due at 12 and node 2 at 5, so the order of play is the reverse of the order of
    // numbers. Each node's own keys carry its kind and number, such as Spin2_GameTime, whatever
    // the case of the kind in GamePlay2. Jump is no known kind.
    lesson(SESSIONTYPE_BALANCE, 1,
           {{"GamePlayCount", "3"},
            {"GamePlay1", "Balance"},
            {"GamePlay1_InitTime", "12.0"},
            {"Balance1_Duration", "20"},
            {"Balance1_SuccessCount", "1"},
            {"Balance1_SuccessTime1", "1"},
            {"Balance1_Size1", "Small"},
            {"Balance1_AnglePosition1", "0"},
            {"GamePlay2", "sPiN"},
            {"GamePlay2_InitTime", "5.0"},
            {"Spin2_GameTime", "15"},
            {"Spin2_SuccessCount", "1"},
            {"Spin2_SuccessTime1", "3"},
            {"Spin2_Size1", "Medium"},
            {"Spin2_Position1", "1.5"},
            {"GamePlay3", "Jump"}});
    HSGamePlayManager* m = manager();
    m->Init(nullptr, SESSIONTYPE_BALANCE, 1);
    // Must stop the test on failure, because the next lines index both nodes.
    ASSERT_EQ(m->mNodes.size(), 2u) << "the unknown kind makes no node";
    EXPECT_EQ(m->mNodes[0]->mType, GAMEPLAY_SPIN);
    EXPECT_EQ(m->mNodes[1]->mType, GAMEPLAY_BALANCE);

    m->LoadNextGamePlayNode();
    // Each call replaces the current gameplay with one made for the next node in time order; the
    // cast tells which class was built.
    EXPECT_NE(dynamic_cast<HSGamePlaySpin*>(m->mCurrentGamePlay), nullptr);
    m->LoadNextGamePlayNode();
    EXPECT_NE(dynamic_cast<HSGamePlayBalance*>(m->mCurrentGamePlay), nullptr);
    m->LoadNextGamePlayNode();
    // After the last node the pointer is cleared rather than left on the balance gameplay.
    EXPECT_EQ(m->mCurrentGamePlay, nullptr);
}

TEST_F(ManagerTest, ASessionWithNothingToPlayNeverStarts)
{
    lesson(SESSIONTYPE_BALANCE, 2, {{"GamePlayCount", "0"}});
    HSGamePlayManager* m = manager();
    // Only its address is used, to give Init an owner that is not null. There is no game state
    // behind it, so nothing in this test may read through the pointer.
    int owner = 0;
    m->Init(reinterpret_cast<HSGameState*>(&owner), SESSIONTYPE_BALANCE, 2);
    m->Start();
    EXPECT_FALSE(m->mIsStarted);
    // Without a successful Start an update does nothing, and the state stays at its initial value.
    m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_NONE);

    output().clear();
    // No file was written for lesson 7. Init reports the missing file and leaves the manager
    // without nodes.
    m->Init(nullptr, SESSIONTYPE_BALANCE, 7);
    EXPECT_EQ(lastmessage(), "File './config/GameSequence/Training/Balance/Balance07/Balance07.cfg' not found.");
    EXPECT_TRUE(m->mNodes.empty());
}

TEST_F(ManagerTest, ATutorialIsShownOnceAndCountsAsSeenWhenLoaded)
{
    lesson(SESSIONTYPE_SPIN, 1, {{"TutorialId", "2"}});
    HSGamePlayManager* m = manager();
    m->Init(nullptr, SESSIONTYPE_SPIN, 1);
    EXPECT_EQ(m->mTutorialId, 2);
    // The flag is set by Init itself, before anything has been shown, which is why loading the
    // same file again finds the tutorial already seen.
    EXPECT_TRUE(profile()->IsTutorialSeen(2));
    m->Init(nullptr, SESSIONTYPE_SPIN, 1);
    EXPECT_EQ(m->mTutorialId, -1) << "its flag is set: nothing to show";
}

TEST_F(ManagerTest, ASessionWithoutMainRhythmEndsAfterItsLastSpecialGameplay)
{
    // Two frames: the first update leaves one and keeps the state, the second finishes the
    // gameplay and moves on to the outro.
    HSGamePlayManager* m = running(GAMEPLAY_STATE_SPECIAL, new tspecial(0.0f, 2));
    m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_SPECIAL);
    m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_OUTRO);
    // No "activated" entry, since running() puts the gameplay in place without calling Activate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"released", "deleted"}));
    EXPECT_TRUE(m->mWhiteFlashPending);
    // The loop is bounded so that a session which never finishes fails the test instead of hanging
    // it.
    for (int frame = 0; frame < 3 && !m->mIsFinished; frame++)
        m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_FINAL_POSE);
    EXPECT_TRUE(m->mIsFinished) << "no dancer: no final animation to wait for";
}

// Without a main rhythm nothing runs the session's time on while a special gameplay has ended, so
// a node that is not due yet would never come: the session goes to its outro, and the gameplay
// loaded for that node is let go unplayed.
TEST_F(ManagerTest, ASessionWithoutMainRhythmEndsWhenItsNextNodeIsNotDue)
{
    lesson(SESSIONTYPE_BALANCE, 3,
           {{"GamePlayCount", "1"},
            {"GamePlay1", "Balance"},
            {"GamePlay1_InitTime", "30.0"},
            {"Balance1_Duration", "20"},
            {"Balance1_SuccessCount", "1"},
            {"Balance1_SuccessTime1", "1"},
            {"Balance1_Size1", "Small"},
            {"Balance1_AnglePosition1", "0"}});
    HSGamePlayManager* m = manager();
    m->Init(nullptr, SESSIONTYPE_BALANCE, 3);
    ASSERT_EQ(m->mNodes.size(), 1u);
    // The case depends on this: with a main rhythm the session could return to it and wait for the
    // node.
    ASSERT_EQ(m->mMainRhythm, nullptr);
    // Finishes in the first update, while the node read from the file is due only at 30 s.
    running(GAMEPLAY_STATE_SPECIAL, new tspecial(0.0f, 1));
    m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_OUTRO);
    EXPECT_EQ(m->mCurrentGamePlay, nullptr);
    // Only the tspecial writes to this log; the gameplay made for the waiting node shows up in the
    // null pointer checked above.
    EXPECT_EQ(g_log, (std::vector<std::string>{"released", "deleted"}));
    for (int frame = 0; frame < 3 && !m->mIsFinished; frame++)
        m->Update();
    EXPECT_TRUE(m->mIsFinished);
}

TEST_F(ManagerTest, TheDestructorReleasesTheSpecialGameplayBeforeDeletingIt)
{
    running(GAMEPLAY_STATE_SPECIAL, new tspecial(0.0f));
    zt_singleton<HSGamePlayManager>::release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"released", "deleted"}));
}

TEST_F(ManagerTest, AShowFailsOnALowAverageDuringTheMainRhythmOnly)
{
    // The 100 frames keep the gameplay from finishing by itself, so a change of state can only
    // come from the average.
    HSGamePlayManager* m = running(GAMEPLAY_STATE_SPECIAL, new tspecial(0.0f, 100));
    m->mIsShow = true;
    m->mScore.mFailCount = 30; // an average below 30
    m->Update();
    // The average is computed during a special gameplay too, and is already below 30 here, but it
    // does not end the show in this state.
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_SPECIAL);
    EXPECT_LT(m->mAverage, 30.0f);

    m->mState = GAMEPLAY_STATE_MAIN_RHYTHM;
    m->Update();
    EXPECT_EQ(m->mState, GAMEPLAY_STATE_FAIL_OUTRO);
    // Failing takes two updates: one enters the fail outro, the next finishes the session, as
    // there is nothing to wait for.
    EXPECT_FALSE(m->mIsFinished);
    m->Update();
    EXPECT_TRUE(m->mIsFinished);
}

TEST_F(ManagerTest, AnInvalidStateIsReportedEveryFrame)
{
    // The value 9 lies outside the states. Two updates give two messages, so the report is
    // repeated and not remembered.
    HSGamePlayManager* m = running(GamePlayManager_state(9));
    output().clear();
    m->Update();
    m->Update();
    EXPECT_EQ(output().messagebox.size(), 2u);
    EXPECT_EQ(lastmessage(), "An Invalid GamePlayManager_state occured, fix this!");
}

TEST_F(ManagerTest, AbilityDurationsByLevelAndSession)
{
    HSGamePlayManager* m = manager();
    struct
    {
        SessionType type;
        int level;
        // Discipline depends on level and session kind: level 2 lasts 10 s in a rhythm lesson but
        // 5 s in a balance lesson. Finesse depends on the level alone, 4 s in both rows. Levels 0
        // and 5 lie outside the range and give no time at all.
        float discipline, finesse;
    } cases[] = {
        {SESSIONTYPE_RHYTHM, 2, 10.0f, 4.0f}, {SESSIONTYPE_SHOW, 4, 17.0f, 7.75f},
        {SESSIONTYPE_BALANCE, 2, 5.0f, 4.0f}, {SESSIONTYPE_FINESSE_POSE, 3, 7.0f, 5.5f},
        {SESSIONTYPE_SPIN, 1, 3.0f, 3.0f},    {SESSIONTYPE_RHYTHM, 0, 0.0f, 0.0f},
        {SESSIONTYPE_RHYTHM, 5, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Only the discipline duration reads this field; the finesse duration is static and needs
        // no manager.
        m->mSessionType = c.type;
        EXPECT_FLOAT_EQ(m->GetDisciplineAbilityDuration(c.level), c.discipline) << c.type << " " << c.level;
        EXPECT_FLOAT_EQ(HSGamePlayManager::GetFinesseAbilityDuration(c.level), c.finesse) << c.level;
    }
}

TEST_F(ManagerTest, AnAbilityServesOnceAndIsThenRefusedWithTheCross)
{
    profile()->mDisciplineLevel = 2;
    HSGamePlayManager* m = running(GAMEPLAY_STATE_MAIN_RHYTHM);
    m->mSessionType = SESSIONTYPE_RHYTHM;
    // The icons and the cross must be set up before an ability is used, since the checks below
    // read their visibility.
    m->InitAbilityIcons();
    m->ActivateAbility(ABILITY_DISCIPLINE);
    EXPECT_TRUE(m->mDisciplineActive);
    EXPECT_FLOAT_EQ(m->mDisciplineDuration, 10.0f);
    EXPECT_FALSE(m->mCross.mVisible);

    // The ability was spent by the first call, so this one shows its icon with the cross over it.
    m->ActivateAbility(ABILITY_DISCIPLINE);
    EXPECT_TRUE(m->mCross.mVisible);
    EXPECT_TRUE(m->mAbilityIcon.mVisible);

    output().clear();
    m->ActivateAbility(Ability(2));
    EXPECT_EQ(lastmessage(), "ability dont recognize in : ACTIVATEABILITY()");

    // Level 0: the d-pad does nothing.
    m->mFinesseAvailable = true;
    m->ActivateAbility(ABILITY_FINESSE);
    EXPECT_FALSE(m->mFinesseActive);
    // The refusal at level 0 comes before the ability is spent, so it stays available.
    EXPECT_TRUE(m->mFinesseAvailable);
}

TEST_F(ManagerTest, DisciplineRunsItsTimeInTheMainRhythmAndEndsWithASpecialGameplay)
{
    profile()->mDisciplineLevel = 1;
    HSGamePlayManager* m = running(GAMEPLAY_STATE_MAIN_RHYTHM);
    m->mSessionType = SESSIONTYPE_BALANCE; // 3 s
    m->ActivateAbility(ABILITY_DISCIPLINE);
    // 28 frames of 100 ms make 2.8 s, just short of the 3 s; three more make 3.1 s. Staying clear
    // of exactly 3.0 keeps the result independent of float rounding.
    for (int frame = 0; frame < 28; frame++)
        m->ManageDisciplineAbility(); // 100 ms frames
    EXPECT_TRUE(m->mDisciplineActive);
    for (int frame = 0; frame < 3; frame++)
        m->ManageDisciplineAbility();
    EXPECT_FALSE(m->mDisciplineActive) << "3 s have passed";

    // Made available again by hand, because one activation uses the ability up.
    m->mDisciplineAvailable = true;
    m->ActivateAbility(ABILITY_DISCIPLINE);
    // Almost the whole 3 s are left, so it is the change of state that ends the ability here, not
    // the time.
    m->mState = GAMEPLAY_STATE_SPECIAL;
    m->ManageDisciplineAbility();
    EXPECT_FALSE(m->mDisciplineActive);
}

TEST_F(ManagerTest, TheShowWarningFollowsTheAverageAcrossForty)
{
    HSGamePlayManager* m = manager();
    m->InitWarningIcon();
    const struct
    {
        float average;
        // An average of exactly 40 already shows the warning. It stays at 39 and goes when the
        // average rises to 41.
        bool shown;
    } steps[] = {{41.0f, false}, {40.0f, true}, {39.0f, true}, {41.0f, false}};
    for (const auto& step : steps) {
        // Keeps the last average before the new one replaces it, so that UpdateWarning sees both
        // sides of a step, such as 41 to 40.
        m->mPreviousAverage = m->mAverage;
        m->mAverage = step.average;
        m->UpdateWarning();
        EXPECT_EQ(m->mPurpleWarning.mVisible, step.shown) << step.average;
        EXPECT_EQ(m->mRedWarning.mVisible, step.shown) << step.average;
    }
}

TEST_F(ManagerTest, TheWarningPulsesBy255OverHalfItsPeriod)
{
    // Fixes the frame at 20 ms, the step used in the values below.
    zt_sys::forcetimer(20.0f);
    HSGamePlayManager* m = manager();
    m->InitWarningIcon();
    m->ComputeNewWarningTime();
    // Half of a period of 1300 ms. One frame later 1300 - 20 = 1280 ms are left, as checked at the
    // end.
    EXPECT_FLOAT_EQ(m->mWarningHalfTime, 650.0f);
    m->UpdateWarningAlpha();
    EXPECT_EQ(m->mPurpleWarning.GetAlpha(), 7) << "20 x 255 / 650 = 7.8, truncated";
    EXPECT_EQ(m->mRedWarning.GetAlpha(), 7);
    EXPECT_FLOAT_EQ(m->mWarningTime, 1280.0f);
}

// The session manager lives for one mini-game: the mini-game that goes takes it along.
TEST_F(ManagerTest, TheSessionManagerLivesForOneMiniGame)
{
    auto* game = new zt_idleminigame;
    // Makes sure a manager exists before the mini-game ends; otherwise the null pointer below
    // would prove nothing.
    manager()->mTutorialId = 2;
    // Uninstalled as the application ends a mini-game, so that the modules it set up are reset.
    zt_endminigame(game);
    EXPECT_EQ(zt_singleton<HSGamePlayManager>::find(), nullptr);
}

} // namespace
