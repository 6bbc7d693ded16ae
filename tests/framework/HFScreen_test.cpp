// Screens and the screen manager: widget ownership and look-ups, depth order of drawing and of
// the hit test, display and hide, and the frame's pointer and button events sent to the widget
// under the pointer, with a widget's refusal ending the frame's dispatch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "tests/framework/zt_screentest.hpp"

namespace {

class HFScreenTest : public ZtScreenTest
{
protected:
    // A registered screen of that name.
    static HFScreen* screen(const char* name)
    {
        auto* s = new HFScreen;
        HFScreenDesc desc;
        desc.mName = name;
        s->Create(&desc);
        return s;
    }
    zt_journalwidget* widget(HFScreen* s, const char* name, float x, float y, float depth)
    {
        auto* w = new zt_journalwidget(&journal, name, x, y, 50.0f, 50.0f, depth);
        EXPECT_EQ(s->AddWidget(w), 1);
        return w;
    }
    // What the widgets got since the last call.
    std::string take()
    {
        std::string events;
        events.swap(journal);
        return events;
    }
    // Two widgets side by side on a displayed screen, the pointer on neither.
    HFScreen* twowidgets()
    {
        HFScreen* s = screen("page");
        widget(s, "X", 0.0f, 0.0f, 10.0f);
        widget(s, "Y", 100.0f, 0.0f, 10.0f);
        pointer(200.0f, 200.0f);
        s->Display();
        take();
        return s;
    }

    std::string journal;
};

TEST_F(HFScreenTest, MovingFromOneWidgetToAnotherLeavesTheFirstAndEntersTheSecond)
{
    twowidgets();
    pointer(10.0f, 10.0f);
    EXPECT_EQ(manager().UpdateGUIInput(), 1);
    EXPECT_EQ(take(), "X:4:90 ");
    pointer(20.0f, 10.0f);
    manager().UpdateGUIInput();
    EXPECT_EQ(take(), "X:3:90 ");
    pointer(110.0f, 10.0f);
    manager().UpdateGUIInput();
    EXPECT_EQ(take(), "X:5:90 Y:4:90 ");
    pointer(110.0f, 10.0f); // still: nothing
    manager().UpdateGUIInput();
    EXPECT_EQ(take(), "");
}

TEST_F(HFScreenTest, HeldAOrBDragsWithButtonA)
{
    twowidgets();
    pointer(10.0f, 10.0f);
    manager().UpdateGUIInput();
    take();
    const struct
    {
        const char* name;
        HFInput::eButtons button;
    } cases[] = {{"b", HFInput::WPAD_B}, {"a", HFInput::WPAD_A}};
    for (const auto& c : cases) {
        press(c.name, c.button);
        buttons({}); // held
        pointer(12.0f, 10.0f);
        manager().UpdateGUIInput();
        EXPECT_EQ(take(), "X:2:90 ") << c.name;
        release(c.name, c.button);
        buttons({}); // up
        pointer(10.0f, 10.0f);
        manager().UpdateGUIInput();
        EXPECT_EQ(take(), "X:3:90 ") << c.name;
    }
}

TEST_F(HFScreenTest, OnlyAMinusHomeCAndZPressAndRelease)
{
    twowidgets();
    pointer(10.0f, 10.0f);
    manager().UpdateGUIInput();
    take();
    const struct
    {
        const char* name;
        HFInput::eButtons button;
        const char* events; // pressed, then released
    } cases[] = {{"a", HFInput::WPAD_A, "X:0:90 |X:1:90 "},
                 {"minus", HFInput::WPAD_MINUS, "X:0:91 |X:1:91 "},
                 {"home", HFInput::WPAD_HOME, "X:0:92 |X:1:92 "},
                 {"c", HFInput::WPAD_C, "X:0:93 |X:1:93 "},
                 {"z", HFInput::WPAD_Z, "X:0:94 |X:1:94 "},
                 {"b", HFInput::WPAD_B, "|"},
                 {"1", HFInput::WPAD_1, "|"},
                 {"2", HFInput::WPAD_2, "|"},
                 {"plus", HFInput::WPAD_PLUS, "|"},
                 {"left", HFInput::WPAD_LEFT, "|"},
                 {"down", HFInput::WPAD_DOWN, "|"}};
    for (const auto& c : cases) {
        press(c.name, c.button);
        manager().UpdateGUIInput();
        std::string events = take() + "|";
        buttons({});
        manager().UpdateGUIInput(); // held: nothing
        release(c.name, c.button);
        manager().UpdateGUIInput();
        events += take();
        EXPECT_EQ(events, c.events) << c.name;
        buttons({});
    }
    // Without a widget under the pointer, presses go nowhere.
    pointer(60.0f, 60.0f);
    manager().UpdateGUIInput();
    take();
    press("a", HFInput::WPAD_A);
    EXPECT_EQ(manager().UpdateGUIInput(), 1);
    EXPECT_EQ(take(), "");
}

TEST_F(HFScreenTest, TheNearestOverlappingWidgetTakesTheEventsAndIsDrawnLast)
{
    HFScreen* s = screen("page");
    widget(s, "near", 0.0f, 0.0f, 10.0f);
    widget(s, "far", 0.0f, 0.0f, 16.0f);
    pointer(25.0f, 25.0f);
    s->Display(); // the pointer's move enters the nearest, then every widget it is on is entered
    EXPECT_EQ(take(), "near:4:90 far:4:90 near:4:90 ");
    EXPECT_EQ(s->Render(), 1);
    EXPECT_EQ(take(), "far:draw near:draw ");
    press("a", HFInput::WPAD_A);
    manager().UpdateGUIInput();
    EXPECT_EQ(take(), "near:0:90 ");
    EXPECT_EQ(manager().GetWidgetUnderPosition({25.0f, 25.0f}), s->GetWidgetByName("near"));
    EXPECT_EQ(manager().GetWidgetUnderPosition({80.0f, 25.0f}), nullptr);
    // The hit test skips the selected widget and widgets at depth 1000 or farther.
    HFWidget::g_pSelectedWidget = s->GetWidgetByName("near");
    EXPECT_EQ(manager().GetWidgetUnderPosition({25.0f, 25.0f}), s->GetWidgetByName("far"));
    HFWidget::g_pSelectedWidget = nullptr;
    s->GetWidgetByName("near")->SetZIndex(1000.0f);
    EXPECT_EQ(manager().GetWidgetUnderPosition({25.0f, 25.0f}), s->GetWidgetByName("far"));
}

TEST_F(HFScreenTest, EachDisplayReversesWidgetsOfEqualDepth)
{
    HFScreen* s = screen("page");
    widget(s, "a", 0.0f, 0.0f, 10.0f);
    widget(s, "b", 0.0f, 0.0f, 10.0f);
    widget(s, "c", 0.0f, 0.0f, 20.0f);
    pointer(200.0f, 200.0f);
    s->Display();
    s->Render();
    EXPECT_EQ(take(), "c:draw b:draw a:draw ");
    s->Display();
    s->Render();
    EXPECT_EQ(take(), "c:draw a:draw b:draw ");
    // A widget that fails to draw stops the drawing.
    static_cast<zt_journalwidget*>(s->GetWidgetByName("a"))->mResult = 0;
    EXPECT_EQ(s->Render(), 0);
    EXPECT_EQ(take(), "c:draw a:draw ");
    // Updates run from the last widget to the first.
    s->Update();
    EXPECT_EQ(take(), "b:update a:update c:update ");
}

TEST_F(HFScreenTest, WidgetsAreOwnedOnceAndFoundByNameInAnyCase)
{
    HFScreen* s = screen("page");
    zt_journalwidget* first = widget(s, "Swan", 0.0f, 0.0f, 10.0f);
    widget(s, "swan", 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(s->AddWidget(first), 0);
    EXPECT_EQ(s->GetNbWidgets(), 2);
    EXPECT_EQ(s->GetWidgetByName("SWAN"), first);
    EXPECT_EQ(s->GetWidgetByName("lake"), nullptr);
    EXPECT_EQ(s->RemoveWidget(first), 1);
    EXPECT_EQ(s->RemoveWidget(first), 0);
    EXPECT_EQ(s->RemoveWidget(nullptr), 0);
    EXPECT_EQ(s->GetNbWidgets(), 1);
    EXPECT_STREQ(first->GetName(), "Swan"); // removed, not deleted
    delete first;

    // A screen without Create has no widget list.
    HFScreen bare;
    zt_journalwidget loose(&journal, "loose", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(bare.AddWidget(&loose), 0);
    EXPECT_EQ(bare.Display(), 0);
    EXPECT_EQ(bare.Hide(), 0);
    EXPECT_EQ(bare.Render(), 0);
    EXPECT_EQ(bare.GetWidgetByName("loose"), nullptr);
}

TEST_F(HFScreenTest, ScreensAreFoundByExactNameAndDisplayMakesTheFirstOfThatNameCurrent)
{
    HFScreen* first = screen("Menu");
    HFScreen* second = screen("Menu");
    HFScreen* other = screen("Pause");
    EXPECT_EQ(manager().GetScreen("Menu"), first);
    EXPECT_EQ(manager().GetScreen("menu"), nullptr);
    EXPECT_EQ(manager().GetScreen(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(manager().AddScreen(first), 1);
    EXPECT_EQ(manager().GetScreenArray()->getnbcell(), 3);
    second->Display();
    EXPECT_EQ(manager().mCurrentScreen, first);
    other->Display();
    EXPECT_EQ(manager().mCurrentScreen, other);
    // A deleted screen leaves the manager, with its widgets.
    const int blocks = zt_lowmem_getnbusedblock();
    HFScreen* spare = screen("Spare");
    widget(spare, "w", 0.0f, 0.0f, 1.0f);
    delete spare;
    EXPECT_EQ(manager().GetScreenArray()->getnbcell(), 3);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(HFScreenTest, TheScreenKeepsTheFurtherTextsOfItsDescription)
{
    auto* s = new HFScreen;
    HFScreenDesc desc;
    desc.mName = "Book";
    desc.mParam1 = "one";
    desc.mParam2 = "two";
    desc.mParam3 = "three";
    desc.mParam4 = "four";
    s->Create(&desc);
    EXPECT_STREQ(s->GetName(), "Book");
    const char* expected[] = {"two", "one", "three", "four"};
    for (int k = 0; k < 4; k++)
        EXPECT_STREQ(s->mTexts[k].getstrbuffer(), expected[k]);
}

TEST_F(HFScreenTest, HideLeavesTheWidgetsUnderThePointerAndStopsDrawingAndUpdating)
{
    HFScreen* s = twowidgets();
    pointer(10.0f, 10.0f);
    manager().UpdateGUIInput();
    HFWidget* x = s->GetWidgetByName("X");
    x->Blink(0.5f, 0);
    take();
    EXPECT_EQ(s->Hide(), 1);
    EXPECT_EQ(take(), "X:5:90 ");
    EXPECT_EQ(s->IsDisplayed(), 0);
    EXPECT_EQ(HFCursor::getinstance()->GetCurrentState(), CURSOR_NORMAL);
    EXPECT_EQ(manager().mCurrentScreen, s);
    EXPECT_EQ(manager().Render(), 0);
    manager().Update();
    EXPECT_EQ(take(), "");
    s->Display();
    take();
    EXPECT_EQ(manager().Render(), 1);
    manager().Update();
    EXPECT_EQ(take(), "X:draw Y:draw Y:update X:update ");
    s->DisplayAllWidgets(0);
    EXPECT_EQ(x->IsVisible(), 0);
}

TEST_F(HFScreenTest, ARefusedEventEndsTheFrameAndAFailedMoveIsSentAgain)
{
    HFScreen* s = twowidgets();
    auto* x = static_cast<zt_journalwidget*>(s->GetWidgetByName("X"));
    pointer(10.0f, 10.0f);
    x->mResult = 0;
    press("minus", HFInput::WPAD_MINUS);
    EXPECT_EQ(manager().UpdateGUIInput(), 0);
    EXPECT_EQ(take(), "X:4:90 "); // the press is not looked at
    pointer(10.0f, 10.0f);
    EXPECT_EQ(manager().UpdateGUIInput(), 0); // the same entry again
    EXPECT_EQ(take(), "X:4:90 ");
    x->mResult = 1;
    press("a", HFInput::WPAD_A);
    pointer(10.0f, 10.0f);
    EXPECT_EQ(manager().UpdateGUIInput(), 1);
    EXPECT_EQ(take(), "X:4:90 X:0:90 ");
    // A refused press stops the buttons after it.
    x->mResult = 0;
    press("z", HFInput::WPAD_Z);
    release("a", HFInput::WPAD_A);
    EXPECT_EQ(manager().UpdateGUIInput(), 0);
    EXPECT_EQ(take(), "X:1:90 ");
    // A refused leave keeps the next widget from being entered.
    pointer(110.0f, 10.0f);
    EXPECT_EQ(manager().UpdateGUIInput(), 0);
    EXPECT_EQ(take(), "X:5:90 ");
}

TEST_F(HFScreenTest, ResetButtonLeavesEveryWidgetWithButtonOne)
{
    twowidgets();
    manager().ResetButton("page"); // from the last widget to the first: Display put Y before X
    EXPECT_EQ(take(), "X:5:88 Y:5:88 ");
    manager().ResetButton("other");
    EXPECT_EQ(take(), "");
    // Events outside the pointer's road are answered 1.
    EXPECT_EQ(manager().OnEvent(HFEVENT_ENTER, HFInput::WPAD_A), 1);
    EXPECT_EQ(take(), "");
}

TEST_F(HFScreenTest, ReleaseDeletesEveryScreen)
{
    HFScreenManager::release();
    const int empty = zt_lowmem_getnbusedblock();
    for (const char* name : {"one", "two", "three"})
        widget(screen(name), "w", 0.0f, 0.0f, 1.0f);
    EXPECT_GT(zt_lowmem_getnbusedblock(), empty);
    HFScreenManager::release();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), empty);
}

} // namespace
