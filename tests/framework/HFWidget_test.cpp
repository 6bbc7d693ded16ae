// The widget base: the description records and their configuration keys, hit tests, the
// scaling, translation and following animations, events with their sounds and callback, label
// placement, alignment, blinking and the widget's ownership of children and timers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HFWidget.hpp"
#include "tests/framework/zt_gametest.hpp"
#include "tests/framework/zt_widgettest.hpp"

namespace {

using HFWidgetTest = ZtWidgetTest;

// A widget made from a description: at (x, y), size (w, h).
HFWidget* widget(float x, float y, float w, float h)
{
    HFWidgetDesc desc;
    desc.mPosition = {x, y, 20.0f};
    desc.mSize = {w, h};
    auto* made = new HFWidget;
    made->Create(&desc);
    return made;
}

TEST_F(HFWidgetTest, DescriptionsStartWithTheirDefaults)
{
    const float near = zt_driver::getznearlimit();
    HFWidgetDesc widget;
    EXPECT_EQ(widget.mPosition.z, near);
    EXPECT_EQ(widget.mColor.alpha, 255);
    EXPECT_EQ(widget.mRenderMode, 18);
    EXPECT_EQ(widget.mName.getsize(), 0);
    EXPECT_EQ(widget.mClickedSoundName, nullptr);
    HFLabelDesc label;
    EXPECT_EQ(label.mSize.x, 1.0f);
    EXPECT_EQ(label.mSize.y, 1.0f);
    EXPECT_EQ(label.mPosition.z, near);
    EXPECT_EQ(label.mDisplayTime, -1.0f);
    EXPECT_EQ(label.mFadeSpeed, 5.0f);
    EXPECT_EQ(label.mFontSize.y, 5.0f);
    EXPECT_EQ(label.mShadow, 1);
    EXPECT_EQ(label.mEffectDuration, 0.3f);
    EXPECT_EQ(label.mEffectAmplitude.x, 1.0f);
    HFButtonDesc button;
    EXPECT_EQ(button.mSize.x, 0.0f);
    EXPECT_EQ(button.mAlignment, 1);
    EXPECT_EQ(button.mTextColor.red, 0);
    EXPECT_EQ(button.mTextColor.alpha, 255);
    EXPECT_EQ(button.mImageColor.red, 255);
    EXPECT_EQ(button.mPivot.x, 0.5f);
    EXPECT_EQ(button.mFontSize.x, 3.0f);
    HFImageDesc image;
    EXPECT_EQ(image.mTurned, 0);
    EXPECT_EQ(image.mSpriteName.getsize(), 0);
}

// The widget copies the sound names: the description's texts may go once it is made.
TEST_F(HFWidgetTest, CreateTakesTheDescriptionAndCopiesTheSoundNames)
{
    HFWidget fresh;
    EXPECT_STREQ(fresh.GetName(), "Widget");
    EXPECT_EQ(fresh.mZIndex, zt_driver::getznearlimit());
    EXPECT_EQ(fresh.mVisible, 1);
    EXPECT_EQ(fresh.mEnabled, 1);
    EXPECT_EQ(fresh.mRenderMode, 18);

    char sound[] = "menu_enter";
    HFWidgetDesc desc;
    desc.mPosition = {10.0f, 20.0f, 30.0f};
    desc.mSize = {40.0f, 50.0f};
    desc.mColor = Color(1, 2, 3, 4);
    desc.mRenderMode = 7;
    desc.mName = "Play";
    desc.mEnteredSoundName = sound;
    HFWidget made;
    ASSERT_EQ(made.Create(&desc), 1);
    sound[0] = 'X';
    EXPECT_EQ(made.GetX(), 10.0f);
    EXPECT_EQ(made.GetY(), 20.0f);
    EXPECT_EQ(made.GetZIndex(), 30.0f);
    EXPECT_EQ(made.GetWidth(), 40.0f);
    EXPECT_EQ(made.GetHeight(), 50.0f);
    EXPECT_EQ(made.GetColor().blue, 3);
    EXPECT_EQ(made.mInitialColor.alpha, 4);
    EXPECT_EQ(made.mRenderMode, 7);
    EXPECT_STREQ(made.GetName(), "Play");
    EXPECT_EQ(made.mInitialPosition.y, 20.0f);
    EXPECT_EQ(made.mInitialSize.x, 40.0f);
    EXPECT_STREQ(made.mEnteredSoundName.getstrbuffer(), "menu_enter");
    EXPECT_EQ(made.mClickedSoundName.getsize(), 0);
}

TEST_F(HFWidgetTest, ConfigurationKeysFillTheDescription)
{
    zt_tfield* field = fieldof(key("Name_3", "Start") + key("Position_3", "1.5,2.5,3.5") + key("Dimension_3", "4,5") +
                               key("Color_3", "10,20,30,40") + key("ClickedSoundName_3", "click") +
                               key("Name_4", "Other"));
    HFWidget reader;
    HFWidgetDesc desc;
    desc.mEnteredSoundName = "kept";
    reader.FillWidgetDescFromField(field, &desc, 3);
    EXPECT_STREQ(desc.mName.getstrbuffer(), "Start");
    EXPECT_EQ(desc.mPosition.x, 1.5f);
    EXPECT_EQ(desc.mPosition.y, 2.5f);
    EXPECT_EQ(desc.mPosition.z, 3.5f);
    EXPECT_EQ(desc.mSize.x, 4.0f);
    EXPECT_EQ(desc.mSize.y, 5.0f);
    EXPECT_EQ(desc.mColor.red, 10);
    EXPECT_EQ(desc.mColor.green, 20);
    EXPECT_EQ(desc.mColor.blue, 30);
    EXPECT_EQ(desc.mColor.alpha, 40);
    EXPECT_STREQ(desc.mClickedSoundName, "click");
    EXPECT_STREQ(desc.mEnteredSoundName, "kept");
    EXPECT_EQ(desc.mExitedSoundName, nullptr);

    // Missing keys and columns overwrite the defaults with 0; the names of another index are
    // not read.
    HFWidgetDesc other;
    reader.FillWidgetDescFromField(field, &other, 4);
    EXPECT_STREQ(other.mName.getstrbuffer(), "Other");
    EXPECT_EQ(other.mColor.red, 0);
    EXPECT_EQ(other.mColor.alpha, 0);
    EXPECT_EQ(other.mSize.x, 0.0f);
    EXPECT_EQ(other.mPosition.z, 0.0f);
    EXPECT_EQ(other.mClickedSoundName, nullptr);
    HFWidgetDesc none;
    reader.FillWidgetDescFromField(field, &none, 5);
    EXPECT_EQ(none.mName.getsize(), 0);
    zt_field_free(field);
}

TEST_F(HFWidgetTest, HitTestsIncludeTheEdges)
{
    HFWidget* w = widget(10.0f, 20.0f, 30.0f, 40.0f);
    struct Case
    {
        float x, y;
        int inside;
    } cases[] = {{10, 20, 1}, {40, 60, 1}, {40, 20, 1}, {25, 40, 1}, {9.9f, 30, 0}, {40.1f, 30, 0}, {20, 60.1f, 0},
                 {20, 19.9f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(w->Contains({c.x, c.y}), c.inside);
        EXPECT_EQ(w->IsUnderPosition({c.x, c.y}), c.inside);
    }
    w->SetEnabled(0);
    EXPECT_EQ(w->mState, WIDGET_DISABLED);
    EXPECT_EQ(w->IsUnderPosition({20, 30}), 0);
    w->SetEnabled(1);
    EXPECT_EQ(w->mState, WIDGET_UNFOCUSED);
    w->SetVisible(0);
    EXPECT_EQ(w->IsUnderPosition({20, 30}), 0);
    EXPECT_EQ(w->Contains({20, 30}), 1);
    delete w;
}

// A child in front (smallest depth below 1000, the first of equal depths) is the widget under
// the point; a child under the point makes its hidden parent hit too.
TEST_F(HFWidgetTest, ChildrenAreHitBeforeTheirParent)
{
    HFWidget* parent = widget(0, 0, 100, 100);
    HFWidget* back = widget(10, 10, 20, 20);
    HFWidget* front = widget(15, 15, 20, 20);
    HFWidget* twin = widget(15, 15, 20, 20);
    HFWidget* overlay = widget(0, 0, 100, 100);
    back->mZIndex = 50.0f;
    front->mZIndex = twin->mZIndex = 40.0f;
    overlay->mZIndex = 1000.0f;
    for (HFWidget* child : {back, front, twin, overlay})
        *static_cast<HFWidget**>(parent->mChildren->insertcellend()) = child;
    EXPECT_EQ(parent->GetWidgetUnderPosition({20, 20}), front);
    EXPECT_EQ(parent->GetWidgetUnderPosition({12, 12}), back);
    EXPECT_EQ(parent->GetWidgetUnderPosition({80, 80}), parent);
    EXPECT_EQ(parent->GetWidgetUnderPosition({120, 80}), nullptr);
    parent->SetVisible(0);
    overlay->SetEnabled(0);
    EXPECT_EQ(parent->IsUnderPosition({20, 20}), 1);
    EXPECT_EQ(parent->IsUnderPosition({80, 80}), 0);
    EXPECT_EQ(parent->GetWidgetUnderPosition({80, 80}), nullptr);
    delete parent;
}

// Frames of 16 ms at speed s move s x 4 units; the size changes about the centre and ends on
// the target.
TEST_F(HFWidgetTest, ScalingKeepsTheCentreAndEndsOnTheTarget)
{
    zt_sys_forcetimer(16.0f);
    struct Case
    {
        float width, target, speed;
        int frames;
        float x, endwidth;
        int scaling;
    } cases[] = {
        {10, 20, 100, 1, 95, 20, 0},   // grow 10 -> 20 at x 100: x 95
        {10, 20, 1, 1, 98, 14, 1},     // one full step of 4
        {10, 20, 1, 2, 96, 18, 1},     //
        {10, 20, 1, 3, 95, 20, 0},     // the third step would pass: it snaps
        {20, 10, 1, 1, 102, 16, 1},    // shrinking moves the corner the other way
        {20, 10, 100, 1, 105, 10, 0},  //
        {10, 10, 1, 1, 100, 10, 0},    // already there: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " -> " << c.target << " x" << c.frames);
        HFWidget* w = widget(100.0f, 50.0f, c.width, 30.0f);
        w->Scale(c.target, 30.0f, c.speed);
        for (int k = 0; k < c.frames; k++)
            w->Update();
        EXPECT_EQ(w->GetX(), c.x);
        EXPECT_EQ(w->GetWidth(), c.endwidth);
        EXPECT_EQ(w->GetY(), 50.0f);
        EXPECT_EQ(w->GetHeight(), 30.0f);
        EXPECT_EQ(w->mIsScaling, c.scaling);
        delete w;
    }
    // The height and y follow the same rule; the GUI speed scales the step.
    g_pApp->mGUISpeed = 0.5f;
    HFWidget* w = widget(0.0f, 100.0f, 10.0f, 10.0f);
    w->Scale(10.0f, 16.0f, 2.0f);
    w->Update();
    EXPECT_EQ(w->GetHeight(), 14.0f);
    EXPECT_EQ(w->GetY(), 98.0f);
    EXPECT_EQ(w->mIsScaling, 1);
    delete w;
}

TEST_F(HFWidgetTest, TranslationStepsAndSnapsOnEachAxis)
{
    zt_sys_forcetimer(16.0f);
    struct Case
    {
        float tx, ty, speed;
        int frames;
        float x, y;
        int translating;
    } cases[] = {
        {20, 0, 1, 1, 4, 0, 1},   {20, 0, 1, 5, 20, 0, 0}, {-6, 3, 1, 1, -4, 3, 1},
        {-6, 3, 1, 2, -6, 3, 0},  {0, 0, 1, 1, 0, 0, 0},   {100, 100, 100, 1, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << ", " << c.ty << " x" << c.frames);
        HFWidget* w = widget(0.0f, 0.0f, 10.0f, 10.0f);
        w->Translate(c.tx, c.ty, c.speed);
        for (int k = 0; k < c.frames; k++)
            w->Update();
        EXPECT_EQ(w->GetX(), c.x);
        EXPECT_EQ(w->GetY(), c.y);
        EXPECT_EQ(w->IsTranslating(), c.translating);
        delete w;
    }
    // A stopped translation keeps its target for the restart; a hidden widget stands still.
    HFWidget* w = widget(0.0f, 0.0f, 10.0f, 10.0f);
    w->Translate(zt_vector2d(40.0f, 0.0f), 1.0f);
    w->StopTranslate();
    w->Update();
    EXPECT_EQ(w->GetX(), 0.0f);
    w->RestartTranslate();
    w->SetVisible(0);
    w->Update();
    EXPECT_EQ(w->GetX(), 0.0f);
    w->SetVisible(1);
    w->Update();
    EXPECT_EQ(w->GetX(), 4.0f);
    delete w;
}

TEST_F(HFWidgetTest, FollowerMovesWithTheFollowedWidgetOnceItStandsStill)
{
    zt_sys_forcetimer(16.0f);
    HFWidget* leader = widget(50.0f, 60.0f, 10.0f, 10.0f);
    HFWidget* follower = widget(40.0f, 40.0f, 10.0f, 10.0f);
    follower->mIsFollowing = 1;
    follower->mFollowedWidget = leader;
    follower->mFollowOffset = leader->GetPosition() - follower->GetPosition();
    follower->Update();
    EXPECT_EQ(follower->GetX(), 40.0f);
    leader->Move({3.0f, 4.0f});
    follower->Update();
    EXPECT_EQ(follower->GetX(), 43.0f);
    EXPECT_EQ(follower->GetY(), 44.0f);

    // While it translates it does not follow.
    leader->Move({10.0f, 0.0f});
    follower->Translate(43.0f, 60.0f, 1.0f);
    follower->Update();
    EXPECT_EQ(follower->GetX(), 43.0f);
    EXPECT_EQ(follower->GetY(), 48.0f);
    EXPECT_EQ(follower->IsTranslating(), 1);
    follower->StopTranslate();
    follower->Update();
    EXPECT_EQ(follower->GetX(), 53.0f);
    EXPECT_EQ(follower->GetY(), 44.0f);
    delete leader;
    delete follower;
}

struct tcallback
{
    int calls = 0;
    int result = 1;
    HFEventType event = HFEVENT_MOVE;
    HFInput::eButtons button = HFInput::WPAD_LEFT;
};

int record(HFWidget*, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* seen = static_cast<tcallback*>(data);
    seen->calls++;
    seen->event = event;
    seen->button = button;
    return seen->result;
}

// Events change the look and play the named sound; any press reaches the callback, but only
// A activates the widget.
TEST_F(HFWidgetTest, EventsChangeTheLookPlayTheSoundsAndReachTheCallback)
{
    struct Case
    {
        HFEventType event;
        HFInput::eButtons button;
        int state;         // after the event, from state 1
        const char* sound; // played, or null
    } cases[] = {
        {HFEVENT_ENTER, HFInput::WPAD_A, WIDGET_FOCUSED, "in"},
        {HFEVENT_LEAVE, HFInput::WPAD_A, WIDGET_UNFOCUSED, "out"},
        {HFEVENT_PRESSED, HFInput::WPAD_A, WIDGET_ACTIVATED, "click"},
        {HFEVENT_PRESSED, HFInput::WPAD_MINUS, WIDGET_FOCUSED, nullptr},
        {HFEVENT_RELEASED, HFInput::WPAD_A, WIDGET_FOCUSED, nullptr},
        {HFEVENT_MOVE, HFInput::WPAD_A, WIDGET_FOCUSED, nullptr},
        {HFEVENT_DRAG, HFInput::WPAD_B, WIDGET_FOCUSED, nullptr},
    };
    HFWidgetDesc desc;
    desc.mEnteredSoundName = "in";
    desc.mExitedSoundName = "out";
    desc.mClickedSoundName = "click";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event << " " << c.button);
        HFWidget w;
        w.Create(&desc);
        tcallback seen;
        w.SetWidgetCallBack(record, &seen);
        w.mState = WIDGET_FOCUSED;
        forgetsounds();
        EXPECT_EQ(w.OnEvent(c.event, c.button), 1);
        EXPECT_EQ(w.mState, c.state);
        EXPECT_EQ(soundsplayed(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.event, c.event);
        EXPECT_EQ(seen.button, c.button);
    }
}

TEST_F(HFWidgetTest, CallbackResultOtherThanOneStopsTheDispatch)
{
    HFWidget w;
    HFWidgetDesc desc;
    w.Create(&desc);
    EXPECT_EQ(w.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A), 1);
    EXPECT_TRUE(soundsplayed().empty());
    tcallback seen;
    w.SetWidgetCallBack(record, &seen);
    for (int result : {1, 0, 2, -1}) {
        seen.result = result;
        EXPECT_EQ(w.OnEvent(HFEVENT_MOVE, HFInput::WPAD_A), result == 1 ? 1 : 0) << result;
    }
    // Hidden or disabled: 1 at once, no callback, no change.
    seen = {};
    seen.result = 0;
    w.mState = WIDGET_UNFOCUSED;
    w.SetVisible(0);
    EXPECT_EQ(w.OnEvent(HFEVENT_ENTER, HFInput::WPAD_A), 1);
    w.SetVisible(1);
    w.SetEnabled(0);
    EXPECT_EQ(w.OnEvent(HFEVENT_PRESSED, HFInput::WPAD_A), 1);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(w.mState, WIDGET_DISABLED);
}

// Box (100, 50) at (10, 20), text (20, 10): the margin is 5 % of the box width, 5 units, or 0.1
// for a centred-text label, whose y is then the middle of its line.
TEST_F(HFWidgetTest, LabelPositionsInsideABox)
{
    struct Case
    {
        int alignment;
        float x, y;
    } cases[] = {{0, 50, 40}, {1, 15, 40}, {2, 85, 40}, {3, 15, 25}, {4, 50, 25},
                 {5, 85, 25}, {6, 15, 55}, {7, 50, 55}, {8, 85, 55}, {9, 0, 0}, {-1, 0, 0}};
    const zt_vector2d box(100, 50), at(10, 20), text(20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        const zt_vector2d p = HFWidget::GetLabelPosition(box, at, text, c.alignment, 0);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
    zt_vector2d p = HFWidget::GetLabelPosition(box, at, text, 3, 1);
    EXPECT_FLOAT_EQ(p.x, 10.1f);
    EXPECT_FLOAT_EQ(p.y, 20.1f - 5.0f);
    p = HFWidget::GetLabelPosition(box, at, text, 9, 1);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, -5.0f);
    // A box of width 1 has a margin of 0.05, below the centred-text limit.
    p = HFWidget::GetLabelPosition({1, 50}, at, {0, 10}, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 10.05f);
    HFWidget* w = widget(10, 20, 100, 50);
    p = w->GetLabelPosition(text, 8, 0);
    EXPECT_FLOAT_EQ(p.x, 85.0f);
    EXPECT_FLOAT_EQ(p.y, 55.0f);
    delete w;
}

// A 10 x 6 widget aligned in a 100 x 50 target at (20, 30), 2 and 3 units from the edges.
TEST_F(HFWidgetTest, AlignToPlacesTheWidgetInsideTheTarget)
{
    struct Case
    {
        int alignment;
        float x, y;
    } cases[] = {{0, 65, 52}, {1, 22, 52}, {2, 108, 52}, {3, 22, 33}, {4, 65, 33},
                 {5, 108, 33}, {6, 22, 71}, {7, 65, 71}, {8, 108, 71}, {9, 1, 1}};
    HFWidget* target = widget(20, 30, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        HFWidget* w = widget(1, 1, 10, 6);
        w->AlignTo(target, c.alignment, 2.0f, 3.0f);
        EXPECT_EQ(w->GetX(), c.x);
        EXPECT_EQ(w->GetY(), c.y);
        EXPECT_EQ(w->mInitialPosition.x, c.x);
        EXPECT_EQ(w->mInitialPosition.y, c.y);
        w->AlignTo(nullptr, 0, 0.0f, 0.0f);
        w->HCenterTo(nullptr);
        w->VCenterTo(nullptr);
        EXPECT_EQ(w->GetX(), c.x);
        delete w;
    }
    delete target;
}

TEST_F(HFWidgetTest, BlinkFlipsTheAlphaAtEachPeriod)
{
    HFWidget* w = widget(0, 0, 10, 10);
    w->Blink(0.0f, 40);
    EXPECT_EQ(w->mBlinkTimer, nullptr);
    EXPECT_EQ(w->GetColor().alpha, 255);
    EXPECT_EQ(w->mIsBlinking, 0);

    zt_sys_forcetimer(100.0f);
    w->Blink(0.25f, 40);
    ASSERT_NE(w->mBlinkTimer, nullptr);
    EXPECT_EQ(w->mTimers->getnbcell(), 1);
    EXPECT_EQ(w->mIsBlinking, 1);
    std::vector<int> alphas;
    for (int frame = 0; frame < 8; frame++) {
        w->mBlinkTimer->Update();
        alphas.push_back(w->GetColor().alpha);
    }
    // Frames of 0.1 s: the timer runs out in the third frame and starts again from 0.25 s.
    EXPECT_EQ(alphas, (std::vector<int>{255, 255, 40, 40, 40, 255, 255, 255}));

    // Blinking again reuses the timer; period 0 stops it at full alpha.
    w->Blink(0.1f, 90);
    EXPECT_EQ(w->mTimers->getnbcell(), 1);
    w->mBlinkTimer->Update();
    EXPECT_EQ(w->GetColor().alpha, 90);
    w->Blink(0.0f, 90);
    EXPECT_EQ(w->mBlinkTimer->mRunning, 0);
    EXPECT_EQ(w->GetColor().alpha, 255);
    w->ActiveTimers(1);
    EXPECT_EQ(w->mBlinkTimer->mRunning, 1);
    w->ActiveTimers(0);
    EXPECT_EQ(w->mBlinkTimer->mRunning, 0);
    delete w;
}

struct tcounted : HFWidget
{
    explicit tcounted(int& deleted) : count(deleted) {}
    ~tcounted() override { count++; }
    int& count;
};

// The widget deletes its children and its blink timer, which leaves the application's timers.
TEST_F(HFWidgetTest, DeletingAWidgetDeletesItsChildrenAndBlinkTimer)
{
    int deleted = 0;
    HFWidget* parent = widget(0, 0, 10, 10);
    for (int k = 0; k < 2; k++) {
        auto* child = new tcounted(deleted);
        HFWidgetDesc desc;
        child->Create(&desc);
        *static_cast<HFWidget**>(parent->mChildren->insertcellend()) = child;
    }
    parent->Blink(1.0f, 0);
    EXPECT_EQ(gametimers().size(), 1u);
    delete parent;
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(gametimers().size(), 0u);
}

} // namespace
