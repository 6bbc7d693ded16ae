/*
 * Keeps a page's widgets in one list that drawing, updating and pointer searches all walk. Create
 * has to run first, because until then there is no list and AddWidget refuses. Display sorts the
 * list by depth, makes the screen current and only then lets input through to the widgets. Hide
 * clears the displayed flag but leaves the screen current in the manager, which tests the flag
 * before updating or drawing.
 */
#include "game/framework/HFScreen.hpp"

#include "engine/core/zt_str.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFScreenManager.hpp"

namespace {

// Widgets at this depth or farther are never under the pointer.
constexpr float kFarthestPickDepth = 1000.0f;

HFWidget* widgetcell(void* cell) { return *static_cast<HFWidget**>(cell); }

} // namespace

HFScreen::HFScreen() = default;

HFScreen::~HFScreen()
{
    if (mWidgets != nullptr) {
        for (int k = 0; k < mWidgets->getnbcell(); k++)
            delete GetWidget(k);
        mWidgets->free();
        mWidgets = nullptr;
    }
    // This also clears the manager's current screen if it is this one, and runs even when Create
    // was never called.
    zt_singleton<HFScreenManager>::getinstance()->RemoveScreen(this);
}

int HFScreen::Create(HFScreenDesc* desc)
{
    mScreenName = desc->mName;
    mTexts[0] = desc->mParam2;
    mTexts[1] = desc->mParam1;
    mTexts[2] = desc->mParam3;
    mTexts[3] = desc->mParam4;
    mWidgets = zt_xarraytemplate<HFWidget*>::newarray();
    zt_singleton<HFScreenManager>::getinstance()->AddScreen(this);
    return 1;
}

int HFScreen::GetNbWidgets() { return mWidgets != nullptr ? mWidgets->getnbcell() : 0; }

HFWidget* HFScreen::GetWidget(int index) { return widgetcell(mWidgets->getcell(index, 0)); }

int HFScreen::FindWidget(HFWidget* widget)
{
    for (int k = 0; k < GetNbWidgets(); k++)
        if (GetWidget(k) == widget)
            return k;
    return -1;
}

int HFScreen::AddWidget(HFWidget* widget)
{
    // A widget listed twice would be deleted twice by the destructor. A new one goes to the end of
    // the list and takes its place by depth at the next Display.
    if (mWidgets == nullptr || FindWidget(widget) >= 0)
        return 0;
    *static_cast<HFWidget**>(mWidgets->insertcellend()) = widget;
    return 1;
}

int HFScreen::RemoveWidget(HFWidget* widget)
{
    const int index = widget != nullptr ? FindWidget(widget) : -1;
    if (index < 0)
        return 0;
    mWidgets->deletecell(index);
    return 1;
}

HFWidget* HFScreen::GetWidgetByName(zt_string name)
{
    for (int k = 0; k < GetNbWidgets(); k++) {
        HFWidget* widget = GetWidget(k);
        if (zt_str_cmpcase(widget->GetName(), name.getstrbuffer()) == 0)
            return widget;
    }
    return nullptr;
}

int HFScreen::SortWidgetCallBack(void* a, void* b, void* /*user*/)
{
    // With a at depth 5 and b at depth 10 the answer is 1, and b, the farther one, goes ahead.
    return widgetcell(a)->GetZIndex() <= widgetcell(b)->GetZIndex() ? 1 : 0;
}

void HFScreen::SendToWidgetsUnderPointer(HFEventType event)
{
    const zt_vector2d pointer = zt_singleton<HFCursor>::getinstance()->GetPosition();
    for (int k = 0; k < GetNbWidgets(); k++) {
        HFWidget* widget = GetWidget(k);
        // Timers stop for each widget on the screen, so this stands before the pointer test.
        if (event == HFEVENT_LEAVE)
            widget->ActiveTimers(0);
        if (widget->Contains(pointer))
            widget->OnEvent(event, HFInput::WPAD_A);
    }
}

int HFScreen::Display()
{
    if (mWidgets == nullptr)
        return 0;
    HFWidget* scratch = nullptr;
    mWidgets->sort(SortWidgetCallBack, &scratch, nullptr);
    mIsDisplayed = 1;
    HFScreenManager* manager = zt_singleton<HFScreenManager>::getinstance();
    // The lookup goes by name, so screens need different names: of two alike, the first registered
    // would become current. It precedes UpdateGUIInput, which sends its events to the current
    // screen.
    manager->mCurrentScreen = manager->GetScreen(mScreenName);
    zt_singleton<HFInput>::getinstance()->Update();
    manager->UpdateGUIInput();
    // Reset before the enter events, so that a cursor state set by an entered widget is not
    // overwritten.
    zt_singleton<HFCursor>::getinstance()->SetCurrentState(CURSOR_NORMAL);
    SendToWidgetsUnderPointer(HFEVENT_ENTER);
    return 1;
}

int HFScreen::Hide()
{
    if (mWidgets == nullptr)
        return 0;
    mIsDisplayed = 0;
    zt_singleton<HFInput>::getinstance()->Update();
    zt_singleton<HFCursor>::getinstance()->SetCurrentState(CURSOR_NORMAL);
    SendToWidgetsUnderPointer(HFEVENT_LEAVE);
    return 1;
}

void HFScreen::Update()
{
    // Going backwards, a widget that takes itself off the screen does not shift those still to be
    // updated.
    for (int k = GetNbWidgets() - 1; k >= 0; k--)
        GetWidget(k)->Update();
}

int HFScreen::Render()
{
    if (mWidgets == nullptr)
        return 0;
    for (int k = 0; k < GetNbWidgets(); k++)
        if (GetWidget(k)->Render() != 1)
            return 0;
    return 1;
}

void HFScreen::DisplayAllWidgets(int visible)
{
    for (int k = 0; k < GetNbWidgets(); k++)
        GetWidget(k)->SetVisible(visible);
}

HFWidget* HFScreen::GetWidgetUnderPosition(zt_vector2d point)
{
    HFWidget* nearest = nullptr;
    for (int k = 0; k < GetNbWidgets(); k++) {
        HFWidget* widget = GetWidget(k);
        if (widget == HFWidget::g_pSelectedWidget || widget->IsUnderPosition(point) != 1)
            continue;
        const float depth = widget->GetZIndex();
        // Of widgets at depths 1200, 10 and 5 the one at 5 wins and 1200 is never considered. On a
        // tie the earlier in the list stays.
        if (depth < kFarthestPickDepth && (nearest == nullptr || depth < nearest->GetZIndex()))
            nearest = widget;
    }
    return nearest != nullptr ? nearest->GetWidgetUnderPosition(point) : nullptr;
}
