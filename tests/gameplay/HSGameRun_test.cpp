// The game played from its entry on the lesson disc: the focus lessons and the first show to
// their last page, each run's input recorded as an event file that the engine shell replays
// (the ctest quindral.gameruns) to the same frames and save file.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRecognizer.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"

#include <functional>
#include <memory>
#include <string>

namespace {

// Retraces a run may take at most: the lessons' and the show's last pages show well before.
constexpr uint32_t kLongestRun = 8000;
// Frames written: one in each span of that many retraces.
constexpr uint32_t kFrameSpan = 1000;
// The notes of the focus lessons' rhythm and of show 1's: tap notes only, on the disc.
constexpr int kLessonNotes = 4;
constexpr int kShowNotes = 30;
// Missed notes that fail a show: its notes' average then falls below 30 %.
constexpr int kFailingMisses = 24;
// Nibbles of ADPCM data a voice plays in a frame at most (a 50 Hz frame of a 32,000 Hz sound is
// 640 samples, 1,462 nibbles with the frame headers), with room for a second frame.
constexpr uint32_t kFrameOfTune = 3000;

struct focuslesson
{
    const char* name;
    int state;
    std::function<void(ZtGameRunTest&)> play;
    int Score::*achieved;
    int Score::*target;
    int wins;
    float finalscore;
};

class FocusLessonRun : public ZtGameRunTest, public ::testing::WithParamInterface<focuslesson>
{
protected:
    // The players of a focus lesson, with the note player beside them.
    static void board(ZtGameRunTest& run)
    {
        run.send(0, "board connect");
        run.send(0, "board battery 4");
        run.control(0, zt_boardplayer());
    }
    static void circles(ZtGameRunTest& run) { run.control(0, zt_spinplayer(1)); }
    static void gestures(ZtGameRunTest& run) { run.control(0, zt_gestureplayer()); }

    friend std::vector<focuslesson> lessons();
};

// Balance on the board (2 of 2 zones), the spin by circles letting go after its first turn (1 of
// 2: a good rating beside perfect notes), the finesse pose by gestures (2 of 2).
std::vector<focuslesson> lessons()
{
    return {{"Balance", 4, FocusLessonRun::board, &Score::mBalanceAchieved, &Score::mBalanceTarget, 2, 100.0f},
            {"Spin", 5, FocusLessonRun::circles, &Score::mSpinAchieved, &Score::mSpinTarget, 1, 85.833f},
            {"FinessePose", 6, FocusLessonRun::gestures, &Score::mRecognizerAchieved, &Score::mRecognizerTarget, 2,
             100.0f}};
}

// Lesson 1 of each focus kind, its gameplay played by its own input and every note hit perfect,
// ends on its ranking page with its final score.
TEST_P(FocusLessonRun, EndsOnItsRankingWithItsScore)
{
    const focuslesson& lesson = GetParam();
    forcestate(lesson.state, 1);
    lesson.play(*this);
    control(0, zt_noteplayer());
    stopon("Ranking");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(result.page, "Ranking") << events;
    EXPECT_EQ(result.score.*lesson.achieved, lesson.wins);
    EXPECT_EQ(result.score.*lesson.target, 2);
    EXPECT_EQ(result.score.mNoteCount, kLessonNotes);
    EXPECT_EQ(result.score.mPerfectCount, kLessonNotes);
    EXPECT_NEAR(result.finalscore, lesson.finalscore, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(LessonOne, FocusLessonRun, ::testing::ValuesIn(lessons()),
                         [](const ::testing::TestParamInfo<focuslesson>& info) { return std::string(info.param.name); });

class ShowRun : public ZtGameRunTest
{};

// Show 1 with every note hit perfect ends on its ranking at 100.
TEST_F(ShowRun, PlayedThroughEndsOnItsRanking)
{
    forcestate(7, 1);
    control(0, zt_noteplayer());
    stopon("Ranking");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(result.page, "Ranking");
    EXPECT_EQ(result.score.mNoteCount, kShowNotes);
    EXPECT_EQ(result.score.mPerfectCount, kShowNotes);
    EXPECT_NEAR(result.finalscore, 100.0f, 0.001f);
}

// The page the game shows.
std::string currentpage()
{
    HFScreen* page = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen;
    return page != nullptr ? page->GetName() : "";
}

// A player who, on the failed show's retry page, takes the replay button: the pointer on it and A
// pressed once the cursor is over it; *replayed is set by the press.
zt_runcontroller replayer(std::shared_ptr<bool> replayed)
{
    auto a = std::make_shared<zt_runbutton>("a");
    auto aimed = std::make_shared<std::string>();
    return [=](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        int x = 0;
        int y = 0;
        if (*replayed || !zt_findpicture("replay button", &x, &y))
            return lines;
        HFWidget* button = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen->GetWidgetByName("REPLAY");
        if (zt_aimpointer(x, y, *aimed, lines) && a->idle(retrace) &&
            button->IsUnderPosition(HFCursor::getinstance()->GetPosition())) {
            a->press(retrace, lines);
            *replayed = true;
        }
        return lines;
    };
}

// The session's score as it was when the show failed.
zt_runcontroller failwatch(std::shared_ptr<Score> failed)
{
    return [=](uint32_t) {
        HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
        if (session != nullptr && session->mState == GAMEPLAY_STATE_FAIL_OUTRO && failed->mNoteCount == 0)
            *failed = session->mScore;
        return std::vector<std::string>{};
    };
}

// Show 1 with its notes let go fails at its 24th missed note and ends on the retry page; its
// replay button plays it again from the start, and with every note hit it ends on its ranking at
// 100.
TEST_F(ShowRun, MissedNotesFailItAndItsReplayPlaysItAgain)
{
    auto failed = std::make_shared<Score>();
    auto replayed = std::make_shared<bool>(false);
    forcestate(7, 1);
    control(0, failwatch(failed));
    control(0, replayer(replayed));
    zt_runcontroller notes = zt_noteplayer();
    control(0, [=](uint32_t retrace) {
        return *replayed && currentpage() != "Retry" ? notes(retrace) : std::vector<std::string>{};
    });
    stopon("Ranking");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(failed->mFailCount, kFailingMisses);
    EXPECT_EQ(failed->mPerfectCount, 0);
    EXPECT_TRUE(*replayed);
    EXPECT_EQ(result.page, "Ranking");
    EXPECT_EQ(result.score.mNoteCount, kShowNotes);
    EXPECT_EQ(result.score.mPerfectCount, kShowNotes);
    EXPECT_NEAR(result.finalscore, 100.0f, 0.001f);
}

// The tune's place: the next nibble its voice plays.
uint32_t tuneplace()
{
    HSGamePlayRhythm* rhythm = zt_singleton<HSGamePlayManager>::getinstance()->mMainRhythm;
    HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
    for (int i = 0; rhythm != nullptr && i < sounds->mSounds->getnbcell(); i++) {
        HFSoundData* sound = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0));
        if (sound->mName == rhythm->mMusicName && sound->mChannel >= 0)
            return host_audio_getvoiceaddress(ptr_tlowdriverglobal.soundchannel[sound->mChannel].voice);
    }
    return 0;
}

// What a pause saw: the rhythm's time and the tune's place at its first and its last paused
// retraces, and at the first retrace after it.
struct pausewatch
{
    float timeat[3] = {-1.0f, -1.0f, -1.0f};
    uint32_t placeat[3] = {0, 0, 0};
    void see(int when, HSGamePlayRhythm* rhythm)
    {
        timeat[when] = rhythm->GetTime();
        placeat[when] = tuneplace();
    }
};

// A player who pauses with Plus once the condition holds, and resumes with Plus after a while.
zt_runcontroller pauser(std::function<bool()> due, std::shared_ptr<pausewatch> watch)
{
    constexpr uint32_t kPauseRetraces = 150;
    auto plus = std::make_shared<zt_runbutton>("plus");
    auto pausedat = std::make_shared<uint32_t>(0);
    auto done = std::make_shared<bool>(false);
    return [=](uint32_t retrace) {
        std::vector<std::string> lines;
        plus->step(retrace, lines);
        HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
        HSGamePlayRhythm* rhythm = session != nullptr ? session->mMainRhythm : nullptr;
        if (rhythm != nullptr && *pausedat != 0 && g_pApp->IsPaused()) {
            if (watch->timeat[0] < 0.0f)
                watch->see(0, rhythm);
            watch->see(1, rhythm);
        } else if (rhythm != nullptr && *done && watch->timeat[2] < 0.0f) {
            watch->see(2, rhythm);
        }
        if (*pausedat == 0 && !*done && plus->idle(retrace) && due()) {
            plus->press(retrace, lines);
            *pausedat = retrace;
        } else if (*pausedat != 0 && retrace == *pausedat + kPauseRetraces) {
            plus->press(retrace, lines);
        } else if (*pausedat != 0 && retrace > *pausedat + kPauseRetraces && !g_pApp->IsPaused()) {
            *pausedat = 0;
            *done = true;
        }
        return lines;
    };
}

// A pause during the finesse pose's gestures and one between two notes of the rhythm leave the
// lesson's score as it is, and the tune takes up where it stopped.
TEST_F(ShowRun, PausesKeepTheScoreAndTheTunesPlace)
{
    auto special = std::make_shared<pausewatch>();
    auto rhythmic = std::make_shared<pausewatch>();
    forcestate(6, 1);
    control(0, zt_gestureplayer());
    control(0, zt_noteplayer());
    control(0, pauser(
                   [] {
                       HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
                       auto* pose = session ? dynamic_cast<HSGamePlayRecognizer*>(session->mCurrentGamePlay) : nullptr;
                       return pose != nullptr && pose->mState == RECOGNIZER_STATE_POSE &&
                              session->mState == GAMEPLAY_STATE_SPECIAL;
                   },
                   special));
    control(0, pauser(
                   [] {
                       HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
                       return session != nullptr && session->mState == GAMEPLAY_STATE_MAIN_RHYTHM &&
                              session->mMainRhythm != nullptr && session->mMainRhythm->GetTime() > 9.0f;
                   },
                   rhythmic));
    stopon("Ranking");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(result.page, "Ranking");
    EXPECT_EQ(result.score.mRecognizerAchieved, 2);
    EXPECT_EQ(result.score.mPerfectCount, kLessonNotes);
    EXPECT_NEAR(result.finalscore, 100.0f, 0.001f);
    ASSERT_GE(special->timeat[2], 0.0f);
    ASSERT_GE(rhythmic->timeat[2], 0.0f);
    EXPECT_EQ(rhythmic->timeat[1], rhythmic->timeat[0]);
    EXPECT_NE(rhythmic->placeat[0], 0u);
    EXPECT_EQ(rhythmic->placeat[1], rhythmic->placeat[0]);
    // After the pause the tune goes on from there: no more than a frame of it further.
    EXPECT_GT(rhythmic->placeat[2], rhythmic->placeat[1]);
    EXPECT_LT(rhythmic->placeat[2] - rhythmic->placeat[1], kFrameOfTune);
}

} // namespace
