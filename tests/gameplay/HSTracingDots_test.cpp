// The tracing dots: the figures' layout, the fade-in, the start dot's pointer events, tracing the
// dots in order with A held, starting over on letting go or straying, the time warning, and the
// winning, failing and fading-out ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSTracingDots.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

// The star trail's switch, read from outside the particle manager.
struct TrailProbe : HNParticle2dManager
{
    static bool on() { return HNParticle2dManager::getinstance()->*(&TrailProbe::mPointerEmitterActive); }
};

class HSTracingDotsTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        freshinput();
        // Frames of 1/4 s: the clocks' times stay exact in binary.
        zt_sys::forcetimer(250.0f);
        addsprite("ExclamationDot", 256.0f, 0.0f, 0.0f, 20.0f, 20.0f);
        addsprite("ExplodingParticle", 256.0f, 0.0f, 0.0f, 40.0f, 30.0f);
        addsprite("TracingDot", 256.0f, 0.0f, 0.0f, 10.0f, 10.0f);
        output().clear();
    }
    void TearDown() override
    {
        zt_testremote::reset();
        ZtGameplayTest::TearDown();
    }

    // The remote untouched, read by the polled input view.
    static void freshinput()
    {
        zt_testremote::reset();
        HFInput::getinstance();
    }
    // A figure past its fade-in, waiting for the player.
    static HSTracingDots* waiting(HSTracingDots::TracingForm form, float timeLimit)
    {
        auto* dots = new HSTracingDots;
        dots->Init(form, timeLimit);
        while (dots->mProcess == HSTracingDots::PROCESS_FADEIN)
            dots->Update(0.0f);
        return dots;
    }
    // A figure being traced: A pressed on its start dot and held.
    static HSTracingDots* tracing(HSTracingDots::TracingForm form)
    {
        HSTracingDots* dots = waiting(form, 100.0f);
        point(dots->GetCenterPosition());
        button("press");
        dots->OnEvent(PictureEvent_APressed, 0.0f);
        dots->Update(1.0f);
        EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_TRACING);
        return dots;
    }
    static void point(zt_vector2d position) { HFCursor::getinstance()->ForcePosition(position); }
    static void button(const char* action) { zt_testremote::abutton(action); }
    // One frame with the pointer at the centre of dot i, A held.
    static void reach(HSTracingDots& dots, size_t i, float phaseTime)
    {
        point(dots.mDots[i].GetCenterPosition());
        zt_testremote::frame();
        dots.Update(phaseTime);
    }
    static zt_vector2d screen(zt_vector2d offset, float px, float py)
    {
        return zt_vector2d(128.0f + offset.x + HNUtils::GetLqdSizeFromRealWidth(px),
                           128.0f + offset.y + HNUtils::GetLqdSizeFromRealHeight(py));
    }
    static HFSprite* sprite(const char* name) { return HFSpriteSetManager::getinstance()->GetSprite(name); }
    static std::vector<int> alphas(const HSTracingDots& dots)
    {
        std::vector<int> all{dots.GetAlpha()};
        for (const HNPicture& dot : dots.mDots)
            all.push_back(dot.GetAlpha());
        return all;
    }
    static bool same(const std::vector<int>& values, int value)
    {
        for (int v : values)
            if (v != value)
                return false;
        return true;
    }
};

void ExpectPoint(zt_vector2d actual, zt_vector2d expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// Each figure lies about the centre of the screen shifted by its offset, its pixels in screen
// units; the start dot on the first point, one dot on each further point.
TEST_F(HSTracingDotsTest, FigureLayout)
{
    const struct
    {
        HSTracingDots::TracingForm form;
        size_t points;
        zt_vector2d offset;
        size_t sample;
        float px, py;
    } cases[] = {
        {HSTracingDots::TRACING_SIMPLECURVE_FINESSE, 9, {-50, 0}, 4, 140, -42},
        {HSTracingDots::TRACING_SIMPLECURVE_DISCIPLINE, 9, {-50, 80}, 8, 280, 0},
        {HSTracingDots::TRACING_THUNDER, 12, {-50, 95}, 11, -25, -275},
        {HSTracingDots::TRACING_VERTICALCURVE, 9, {40, 95}, 4, 42, -140},
        {HSTracingDots::TRACING_HALFHEART, 13, {0, 0}, 12, -14, 170},
        {HSTracingDots::TRACING_HALFBOX, 15, {0, 0}, 0, 42, 30},
        {HSTracingDots::TRACING_RECTANGLE_NOT_CLOSE, 22, {-70, 30}, 17, 315, 0},
        {HSTracingDots::TRACING_HOOK_IN_RECTANGLE, 19, {-70, 30}, 18, 210, -54},
        {HSTracingDots::TRACING_SOLKEY, 21, {50, 60}, 0, 0, 1},
        {HSTracingDots::TRACING_SINVERSE, 26, {-60, -15}, 20, -70, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        HSTracingDots dots;
        dots.Init(c.form, 5.0f);
        ASSERT_EQ(dots.mControlPoints.size(), c.points);
        ASSERT_EQ(dots.mDots.size(), c.points - 1);
        ExpectPoint(dots.mControlPoints[c.sample], screen(c.offset, c.px, c.py));
        ExpectPoint(dots.GetCenterPosition(), dots.mControlPoints[0]);
        for (size_t i = 1; i < c.points; i++) {
            ExpectPoint(dots.mDots[i - 1].GetCenterPosition(), dots.mControlPoints[i]);
            EXPECT_EQ(dots.mDots[i - 1].GetSprite(), sprite("TracingDot"));
        }
        EXPECT_EQ(dots.GetSprite(), sprite("ExclamationDot"));
        EXPECT_TRUE(same(alphas(dots), 0));
        EXPECT_EQ(dots.mCurrentDot, 0u);
        EXPECT_EQ(dots.mTimeLimit, 5.0f);
    }
    EXPECT_TRUE(output().messagebox.empty());
}

// An unknown figure says so and has nothing to show, trace or draw.
TEST_F(HSTracingDotsTest, UnknownFigure)
{
    for (int form : {10, -1}) {
        output().clear();
        HSTracingDots* dots = waiting(static_cast<HSTracingDots::TracingForm>(form), 5.0f);
        EXPECT_EQ(output().messagebox, std::vector<std::string>{"Tracing_from don't exist"});
        EXPECT_TRUE(dots->mControlPoints.empty());
        EXPECT_TRUE(dots->mDots.empty());
        EXPECT_FALSE(dots->IsInTolerenceZone(zt_vector2d(128.0f, 128.0f)));
        EXPECT_FALSE(dots->IsInHitZone(zt_vector2d(128.0f, 128.0f)));
        dots->ChangeColorDependOnDistance(zt_vector2d(128.0f, 128.0f));
        dots->OnEvent(PictureEvent_APressed, 0.0f);
        button("press");
        dots->Update(1.0f);
        dots->Update(1.25f);
        EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_WAITING);
        EXPECT_TRUE(drawn(*dots).vertices.empty());
        delete dots;
        freshinput();
    }
}

// Over 1.2 s the figure fades in; a press on the start dot meanwhile is kept, and the trace
// begins at the first waiting step, at that step's phase time.
TEST_F(HSTracingDotsTest, FadeInAndAnEarlyPress)
{
    HSTracingDots dots;
    dots.Init(HSTracingDots::TRACING_THUNDER, 10.0f);
    const int fade[] = {53, 106, 159, 212};
    for (int alpha : fade) {
        dots.Update(0.0f);
        EXPECT_TRUE(same(alphas(dots), alpha)) << alpha;
    }
    dots.OnEvent(PictureEvent_APressed, 0.0f);
    EXPECT_TRUE(dots.mTracingStarted);
    EXPECT_FALSE(dots.mVisible);
    dots.Update(1.25f);
    EXPECT_EQ(dots.mProcess, HSTracingDots::PROCESS_WAITING);
    dots.Update(1.5f);
    EXPECT_EQ(dots.mProcess, HSTracingDots::PROCESS_TRACING);
    EXPECT_EQ(dots.mStartTime, 1.5f);
    EXPECT_TRUE(same(alphas(dots), 255));
    EXPECT_FALSE(dots.mAcceptingEvents);
    EXPECT_TRUE(TrailProbe::on());
}

// While it accepts events the start dot lights up under the pointer, keeping its centre, and a
// press on it starts the trace; the other events mean nothing to it.
TEST_F(HSTracingDotsTest, StartDotEvents)
{
    HSTracingDots* dots = waiting(HSTracingDots::TRACING_HALFHEART, 10.0f);
    const zt_vector2d centre = dots->GetCenterPosition();
    const struct
    {
        PictureEvent event;
        const char* sprite;
        bool started;
    } steps[] = {{PictureEvent_PointerEntered, "ExplodingParticle", false},
                 {PictureEvent_AHeld, "ExplodingParticle", false},
                 {PictureEvent_AReleased, "ExplodingParticle", false},
                 {PictureEvent_PointerLeft, "ExclamationDot", false},
                 {PictureEvent_APressed, "ExclamationDot", true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.event);
        dots->OnEvent(s.event, 0.0f);
        EXPECT_EQ(dots->GetSprite(), sprite(s.sprite));
        ExpectPoint(dots->GetCenterPosition(), centre);
        EXPECT_EQ(dots->mTracingStarted, s.started);
    }
    EXPECT_TRUE(dots->IsInStartHitZOne(centre));
    EXPECT_FALSE(dots->IsInStartHitZOne(centre + zt_vector2d(0.0f, 10.0f)));
    // Once the trace has begun the start dot no longer listens.
    dots->Update(1.0f);
    dots->OnEvent(PictureEvent_PointerLeft, 0.0f);
    EXPECT_EQ(dots->GetSprite(), sprite("ExplodingParticle"));
    delete dots;
}

// Only the dot ahead can be reached, one a frame: reaching a later one first collects nothing.
// The last dot wins the figure, which then ignores the pointer and fades out over a second.
TEST_F(HSTracingDotsTest, DotsAreCollectedInOrderUntilTheWin)
{
    HSTracingDots* dots = tracing(HSTracingDots::TRACING_SIMPLECURVE_FINESSE);
    reach(*dots, 1, 1.25f);
    EXPECT_EQ(dots->mCurrentDot, 0u);
    EXPECT_TRUE(dots->mDots[1].mVisible);
    for (size_t i = 0; i < dots->mDots.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_TRACING);
        reach(*dots, i, 1.5f);
        EXPECT_FALSE(dots->mDots[i].mVisible);
        EXPECT_EQ(dots->mCurrentDot, i + 1);
    }
    EXPECT_TRUE(dots->mWon);
    EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_WINNING);
    EXPECT_FALSE(TrailProbe::on());
    EXPECT_FALSE(dots->IsInHitZone(dots->mDots.back().GetCenterPosition()));
    const int win[] = {191, 127, 63, 0, 0};
    for (int alpha : win) {
        dots->Update(2.0f);
        EXPECT_EQ(dots->GetAlpha(), alpha);
        EXPECT_EQ(dots->mDots[0].GetAlpha(), alpha);
    }
    EXPECT_FALSE(dots->mFinished);
    dots->Update(2.0f);
    EXPECT_TRUE(dots->mFinished);
    EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_FINISHED);
    delete dots;
}

// The dot ahead is green on the line from the start dot to it and red from 100 units away; at
// 100 units, or with A let go, the figure starts over from its start dot while its time runs on.
TEST_F(HSTracingDotsTest, StrayingOrLettingGoStartsOver)
{
    const struct
    {
        float away; // units below the line, A held
        const char* release;
        bool restarts;
        int red;
    } cases[] = {
        {0.0f, nullptr, false, 0},  {50.0f, nullptr, false, 127}, {99.5f, nullptr, false, 253},
        {100.0f, nullptr, true, 0}, {0.0f, "release", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        HSTracingDots* dots = tracing(HSTracingDots::TRACING_VERTICALCURVE);
        reach(*dots, 0, 1.25f);
        reach(*dots, 1, 1.5f);
        ASSERT_EQ(dots->mCurrentDot, 2u);
        // Square to the vertical line from the start dot to dot 2.
        const zt_vector2d a = dots->GetCenterPosition();
        const zt_vector2d b = dots->mDots[2].GetCenterPosition();
        const zt_vector2d d = (b - a) / (b - a).Length();
        point((a + b) * 0.5f + zt_vector2d(d.y, -d.x) * c.away);
        if (c.release)
            button(c.release);
        else
            zt_testremote::frame();
        dots->Update(1.75f);
        if (c.restarts) {
            EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_WAITING);
            EXPECT_EQ(dots->mCurrentDot, 0u);
            EXPECT_FALSE(dots->mTracingStarted);
            EXPECT_TRUE(dots->mAcceptingEvents);
            EXPECT_TRUE(dots->mVisible);
            EXPECT_EQ(dots->GetSprite(), sprite("ExclamationDot"));
            EXPECT_FALSE(TrailProbe::on());
            for (const HNPicture& dot : dots->mDots)
                EXPECT_TRUE(dot.mVisible && dot.GetSprite() != nullptr);
            EXPECT_EQ(drawn([](void* p) { static_cast<HSTracingDots*>(p)->mDots[2].Render(); }, dots).green, 255);
        } else {
            EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_TRACING);
            const zt_drawnquad dot = drawn([](void* p) { static_cast<HSTracingDots*>(p)->mDots[2].Render(); }, dots);
            EXPECT_NEAR(dot.red, c.red, 1);
            EXPECT_NEAR(dot.green, 255 - c.red, 1);
            EXPECT_EQ(dot.blue, 0);
        }
        delete dots;
        freshinput();
    }
}

// Below 70 % of the time limit the figure is opaque; from 70 % the start dot turns reddish and
// everything dims to 75 on every fifth percent; from 90 % redder, dimming to 50 on every even
// percent. A figure without time is at its end.
TEST_F(HSTracingDotsTest, TimeWarning)
{
    const struct
    {
        float limit, phase;
        int alpha, green;
    } cases[] = {{100, 69, 255, 255}, {100, 70, 75, 150}, {100, 75, 75, 150}, {100, 76, 255, 150}, {100, 89, 255, 150},
                 {100, 90, 50, 50},   {100, 91, 255, 50}, {100, 92, 50, 50},  {100, 150, 50, 50},  {0, 0, 50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.phase));
        HSTracingDots* dots = waiting(HSTracingDots::TRACING_SOLKEY, c.limit);
        dots->Update(c.phase);
        EXPECT_TRUE(same(alphas(*dots), c.alpha));
        const zt_drawnquad start = drawn([](void* p) { static_cast<HSTracingDots*>(p)->HNPicture::Render(); }, dots);
        EXPECT_EQ(start.red, 255);
        EXPECT_EQ(start.green, c.green);
        delete dots;
    }
}

// The owner's ends: a failure tints the dots red and fades over 1.2 s, a fade-out over 1 s;
// each finishes once the start dot has faded to nothing, and stands still while paused.
TEST_F(HSTracingDotsTest, FailAndFadeOut)
{
    const struct
    {
        void (HSTracingDots::*call)(float);
        int process;
        bool failed;
        int red, green;
        std::vector<int> fade;
    } cases[] = {
        {&HSTracingDots::CallFail, HSTracingDots::PROCESS_FAILING, true, 255, 0, {201, 148, 95, 42, 0}},
        {&HSTracingDots::CallFadeOut, HSTracingDots::PROCESS_FADINGOUT, false, 255, 255, {191, 127, 63, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.process);
        HSTracingDots* dots = tracing(HSTracingDots::TRACING_HALFBOX);
        (dots->*c.call)(2.0f);
        EXPECT_EQ(dots->mProcess, c.process);
        EXPECT_EQ(dots->mFailed, c.failed);
        EXPECT_FALSE(dots->mAcceptingEvents);
        EXPECT_FALSE(TrailProbe::on());
        dots->OnEvent(PictureEvent_APressed, 0.0f);
        pause(true);
        dots->Update(2.0f);
        EXPECT_EQ(dots->GetAlpha(), 255);
        pause(false);
        for (int alpha : c.fade) {
            dots->Update(2.0f);
            EXPECT_TRUE(same(alphas(*dots), alpha)) << alpha;
        }
        const zt_drawnquad dot = drawn([](void* p) { static_cast<HSTracingDots*>(p)->mDots[0].Render(); }, dots);
        EXPECT_EQ(dot.red, c.red);
        EXPECT_EQ(dot.green, c.green);
        EXPECT_FALSE(dots->mFinished);
        dots->Update(2.0f);
        EXPECT_TRUE(dots->mFinished);
        delete dots;
        freshinput();
    }
}

// A figure shown again with Init is a new figure: nothing of the last one is left.
TEST_F(HSTracingDotsTest, InitStartsAfresh)
{
    HSTracingDots* dots = tracing(HSTracingDots::TRACING_SINVERSE);
    reach(*dots, 0, 1.25f);
    dots->CallFail(1.5f);
    dots->Init(HSTracingDots::TRACING_THUNDER, 3.0f);
    EXPECT_EQ(dots->mControlPoints.size(), 12u);
    EXPECT_EQ(dots->mDots.size(), 11u);
    EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_FADEIN);
    EXPECT_FALSE(dots->mTracingStarted || dots->mFailed || dots->mWon || dots->mFinished);
    EXPECT_TRUE(dots->mAcceptingEvents);
    EXPECT_TRUE(dots->mVisible);
    EXPECT_EQ(dots->mCurrentDot, 0u);
    EXPECT_EQ(dots->mTimeLimit, 3.0f);
    dots->Update(0.0f);
    EXPECT_EQ(dots->GetAlpha(), 53);
    delete dots;
}

TEST_F(HSTracingDotsTest, WrongProcessValues)
{
    HSTracingDots* dots = waiting(HSTracingDots::TRACING_THUNDER, 10.0f);
    dots->ChangeToProcess(HSTracingDots::PROCESS_FADEIN, 0.0f);
    EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_WAITING);
    dots->ChangeToProcess(7, 0.0f);
    EXPECT_EQ(dots->mProcess, HSTracingDots::PROCESS_WAITING);
    dots->mProcess = 9;
    dots->Update(0.0f);
    EXPECT_EQ(output().messagebox, (std::vector<std::string>{"HStravingdot:ChangeToProcess:\n wrong Process value.",
                                                             "HSTracingDots::Update:\n wrong CurrentProcess value."}));
    delete dots;
}

} // namespace
