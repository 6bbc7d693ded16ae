// Timers: registration with the application, the frame step under pauses and game speeds, the
// end of a countdown with and without a loop, and the state operations.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNTimer.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// Counts the callbacks of one timer. Its address is passed to Init as the data of both callbacks,
// so it must outlive the timer's updates.
struct tcalls
{
    int ticks = 0;
    int ends = 0;
};

void tick(HFTimer*, void* data) { static_cast<tcalls*>(data)->ticks++; }
void end(HFTimer*, void* data) { static_cast<tcalls*>(data)->ends++; }

class HFTimerTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        // The forced frame duration is engine state and not part of a timer, so it is put back
        // here to keep one test's frames out of the next.
        zt_sys_forcetimer(0.0f);
        ZtGameTest::TearDown();
    }

    static std::vector<HFTimer*> registered() { return gametimers(); }
};

TEST_F(HFTimerTest, TimersRegisterWithTheApplicationUntilTheyAreDeleted)
{
    auto* a = new HFTimer;
    auto* b = new HNTimer;
    auto* c = new HFTimer;
    // The list keeps the order of construction, and an HNTimer is entered through its HFTimer
    // base. Deleting the middle one leaves the others in order.
    EXPECT_EQ(registered(), (std::vector<HFTimer*>{a, b, c}));
    delete b;
    EXPECT_EQ(registered(), (std::vector<HFTimer*>{a, c}));
    delete a;
    delete c;
    EXPECT_TRUE(registered().empty());

    // A timer made before the application exists is never advanced by it.
    HFApp* app = g_pApp;
    // The constructor looks at g_pApp, so it is cleared just for this one construction and
    // restored at once for the rest of the test.
    g_pApp = nullptr;
    auto* early = new HFTimer;
    g_pApp = app;
    EXPECT_TRUE(registered().empty());
    early->Init(1.0f, 0, 0, "early", 0, nullptr, nullptr, nullptr, nullptr);
    early->Start();
    // The application is back but does not know this timer, so the destructor has to cope with a
    // timer that is not in the list.
    delete early;
    EXPECT_TRUE(registered().empty());
}

TEST_F(HFTimerTest, ANewTimerIsStoppedAndEmpty)
{
    HFTimer timer;
    EXPECT_EQ(timer.mRunning, 0);
    EXPECT_EQ(timer.mPaused, 0);
    EXPECT_EQ(timer.mTimeLeft, 0.0f);
    EXPECT_EQ(timer.mElapsed, 0.0f);
    EXPECT_EQ(timer.mDuration, 0.0f);
    EXPECT_EQ(timer.mTickCallback, nullptr);
    EXPECT_EQ(timer.mEndCallback, nullptr);
    // The step is multiplied by this factor, so it has to start at 1; a factor of 0 would hold the
    // timer.
    EXPECT_EQ(timer.mSpeedFactor, 1.0f);
    EXPECT_EQ(timer.mName.getsize(), 0);
}

// Frames of a running timer: its settings, the application's state, the frame duration the
// driver reports (the engine's, which the application has already scaled by a game speed other
// than 0 and 1) and the number of frames; then where the timer stands.
struct tframes
{
    const char* what;
    // In seconds, as are timeLeft and elapsed, whereas frameMs is in milliseconds.
    float duration;
    int loop;
    // With this flag the timer multiplies its step by the application's game speed once more, on
    // top of the scaling already in the frame duration.
    int useGameSpeed;
    float speedFactor;
    float gameSpeed;
    unsigned char softPause;
    unsigned char hardPause;
    float frameMs;
    int frames;
    float timeLeft;
    float elapsed;
    int running;
    // Updates that did not end the countdown. A held timer still ticks, with a step of zero; the
    // update that ends the countdown calls the end callback instead.
    int ticks;
    // A timer without a loop ends once and then calls nothing more, however many updates follow.
    int ends;
};

TEST_F(HFTimerTest, FramesAdvanceTheCountdown)
{
    // The looping case with 600 ms frames, traced: 0.4 s left and a tick, then the end and a
    // return to the full 1 s, which drops the 0.2 s of overshoot. Frames three and four repeat
    // this and frame five leaves 0.4 s, making 3 ticks and 2 ends.
    const tframes cases[] = {
        {"counts seconds", 2.0f, 0, 0, 1.0f, 1.0f, 0, 0, 500.0f, 3, 0.5f, 1.5f, 1, 3, 0},
        {"a loop ends once and starts again from the full duration", 1.0f, 1, 0, 1.0f, 1.0f, 0, 0, 1200.0f, 1, 1.0f,
         0.0f, 1, 0, 1},
        {"the end is exact whatever the overshoot", 1.0f, 0, 0, 1.0f, 1.0f, 0, 0, 1700.0f, 1, 0.0f, 1.0f, 0, 0, 1},
        {"an ended timer stays put", 1.0f, 0, 0, 1.0f, 1.0f, 0, 0, 1700.0f, 3, 0.0f, 1.0f, 0, 0, 1},
        {"a loop ends every time it runs out", 1.0f, 1, 0, 1.0f, 1.0f, 0, 0, 600.0f, 5, 0.4f, 0.6f, 1, 3, 2},
        {"duration 0 ends on the first update", 0.0f, 0, 0, 1.0f, 1.0f, 0, 0, 16.0f, 1, 0.0f, 0.0f, 0, 0, 1},
        {"a soft pause holds every timer", 2.0f, 0, 0, 1.0f, 1.0f, 1, 0, 500.0f, 2, 2.0f, 0.0f, 1, 2, 0},
        {"a hard pause holds a timer at the game speed", 2.0f, 0, 1, 1.0f, 1.0f, 0, 1, 500.0f, 2, 2.0f, 0.0f, 1, 2,
         0},
        {"game speed 0 holds a timer without the flag", 2.0f, 0, 0, 1.0f, 0.0f, 0, 0, 500.0f, 1, 2.0f, 0.0f, 1, 1, 0},
        {"and one with the flag", 2.0f, 0, 1, 1.0f, 0.0f, 0, 0, 500.0f, 1, 2.0f, 0.0f, 1, 1, 0},
        // At game speed 0.05 the application forces 5% of a real 1000 ms frame: 50 ms.
        {"slow motion reaches a timer once", 2.0f, 0, 0, 1.0f, 0.05f, 0, 0, 50.0f, 1, 1.95f, 0.05f, 1, 1, 0},
        {"and a timer with the flag twice", 2.0f, 0, 1, 1.0f, 0.05f, 0, 0, 50.0f, 1, 1.9975f, 0.0025f, 1, 1, 0},
        {"the speed factor scales the step", 2.0f, 0, 0, 2.0f, 1.0f, 0, 0, 250.0f, 2, 1.0f, 1.0f, 1, 2, 0},
    };
    for (const tframes& c : cases) {
        SCOPED_TRACE(c.what);
        tcalls calls;
        // The speed and both pause flags are set in every case, so no state carries over from the
        // case before.
        g_pApp->ChangeSpeed(c.gameSpeed);
        g_pApp->mIsSoftPaused = c.softPause;
        g_pApp->mIsHardPaused = c.hardPause;
        zt_sys_forcetimer(c.frameMs);
        HFTimer timer;
        timer.Init(c.duration, c.loop, c.useGameSpeed, "timer", 0, tick, &calls, end, &calls);
        // Init has no parameter for the speed factor, so it is set separately.
        timer.mSpeedFactor = c.speedFactor;
        timer.Start();
        // Update is called directly and not through the application, so the timer gets exactly
        // this number of steps.
        for (int f = 0; f < c.frames; f++)
            timer.Update();
        EXPECT_FLOAT_EQ(timer.mTimeLeft, c.timeLeft);
        EXPECT_FLOAT_EQ(timer.mElapsed, c.elapsed);
        EXPECT_EQ(timer.mRunning, c.running);
        EXPECT_EQ(calls.ticks, c.ticks);
        EXPECT_EQ(calls.ends, c.ends);
    }
}

TEST_F(HFTimerTest, TheEndIsExactlyTheDuration)
{
    // Two frames of 0.7 s make 1.4 s, past the 1.3 s set. The comparisons below are exact on
    // purpose: at the end the elapsed time is the duration itself and not a sum of steps.
    zt_sys_forcetimer(700.0f);
    HFTimer timer;
    timer.Init(1.3f, 0, 0, "t", 0, nullptr, nullptr, nullptr, nullptr);
    timer.Start();
    timer.Update();
    timer.Update();
    EXPECT_EQ(timer.mTimeLeft, 0.0f);
    EXPECT_EQ(timer.mElapsed, 1.3f);
}

// Operations on a timer set to 2 s that has run 0.5 s, then one more 0.25 s frame.
struct toperation
{
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*operation)(HFTimer&);
    // Running and paused are separate flags: a paused timer still counts as running, and only its
    // time is held.
    int running;
    int paused;
    float timeLeft;
    float elapsed;
};

TEST_F(HFTimerTest, OperationsSetTheState)
{
    // Before the operation 1.5 s are left and 0.5 s have elapsed. If the timer runs on afterwards,
    // the last frame makes that 1.25 and 0.75; if it is held or stopped, the values stay.
    const toperation cases[] = {
        {"stop keeps the count", [](HFTimer& t) { t.Stop(); }, 0, 0, 1.5f, 0.5f},
        {"start after stop resumes",
         [](HFTimer& t) {
             t.Stop();
             t.Start();
         },
         1, 0, 1.25f, 0.75f},
        {"a pause holds a running timer", [](HFTimer& t) { t.SetPaused(1); }, 1, 1, 1.5f, 0.5f},
        {"start clears a pause",
         [](HFTimer& t) {
             t.SetPaused(1);
             t.Start();
         },
         1, 0, 1.25f, 0.75f},
        {"a stopped timer ignores a pause",
         [](HFTimer& t) {
             // The order matters: the pause comes after the stop and must leave no flag behind, or
             // a later start would have one to clear.
             t.Stop();
             t.SetPaused(1);
         },
         0, 0, 1.5f, 0.5f},
        {"stop clears a pause",
         [](HFTimer& t) {
             t.SetPaused(1);
             t.Stop();
         },
         0, 0, 1.5f, 0.5f},
        {"reset goes back to the full duration, stopped", [](HFTimer& t) { t.Reset(); }, 0, 0, 2.0f, 0.0f},
        {"reset to an elapsed time",
         [](HFTimer& t) {
             t.SetPaused(1);
             // The argument is the time elapsed, not the time left: 1.5 of 2 s leaves 0.5 s. The
             // pause before it shows that a reset clears the flag too.
             t.Reset(1.5f);
         },
         0, 0, 0.5f, 1.5f},
        {"restart runs from the full duration",
         [](HFTimer& t) {
             t.SetPaused(1);
             // Unlike Reset, this leaves the timer running, so the last frame counts: 2 - 0.25
             // gives 1.75.
             t.Restart();
         },
         1, 0, 1.75f, 0.25f},
        {"init stops and clears a pause",
         [](HFTimer& t) {
             t.SetPaused(1);
             t.Init(3.0f, 0, 0, "again", 0, nullptr, nullptr, nullptr, nullptr);
         },
         0, 0, 3.0f, 0.0f},
    };
    for (const toperation& c : cases) {
        SCOPED_TRACE(c.what);
        HFTimer timer;
        timer.Init(2.0f, 0, 0, "t", 0, nullptr, nullptr, nullptr, nullptr);
        timer.Start();
        zt_sys_forcetimer(500.0f);
        timer.Update();
        c.operation(timer);
        zt_sys_forcetimer(250.0f);
        timer.Update();
        EXPECT_EQ(timer.mRunning, c.running);
        EXPECT_EQ(timer.mPaused, c.paused);
        EXPECT_FLOAT_EQ(timer.mTimeLeft, c.timeLeft);
        EXPECT_FLOAT_EQ(timer.mElapsed, c.elapsed);
    }
}

// An end callback may delete its own timer: the timer touches nothing after calling it.
TEST_F(HFTimerTest, AnEndCallbackMayDeleteItsTimer)
{
    zt_sys_forcetimer(100.0f);
    // It must be on the heap, since the callback deletes it. One 0.1 s frame outruns the 0.05 s
    // duration, so the single Update reaches the callback.
    auto* timer = new HFTimer;
    timer->Init(0.05f, 0, 0, "once", 0, nullptr, nullptr, [](HFTimer* t, void*) { delete t; }, nullptr);
    timer->Start();
    timer->Update();
    // An empty list shows that the destructor ran inside Update and took the timer off the
    // application's list.
    EXPECT_TRUE(registered().empty());
}

TEST_F(HFTimerTest, AnHNTimerHoldsASettableTime)
{
    HNTimer timer;
    timer.Init(5.0f, 0, 0, "holder", 0, nullptr, nullptr, nullptr, nullptr);
    // The settable time is a value of its own: the countdown still has its full 5 s.
    timer.SetTime(2.0f);
    EXPECT_EQ(timer.GetTime(), 2.0f);
    EXPECT_EQ(timer.GetTimeLeft(), 5.0f);
}

} // namespace
