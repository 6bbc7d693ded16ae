/*
 * Holds the list of screens and turns pointer and button states into widget events. UpdateGUIInput
 * takes the cursor position, sends the movement, then the buttons, and both go through OnEvent to
 * the widget found on the current screen. The previous and current pointer positions are the state
 * these steps share. Screens add themselves on creation and remove themselves on destruction, and
 * Release relies on that to empty the list.
 */
#include "game/framework/HFScreenManager.hpp"

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"

namespace {

HFScreen* screencell(void* cell) { return *static_cast<HFScreen**>(cell); }

bool samepoint(const zt_vector2d& a, const zt_vector2d& b) { return a.x == b.x && a.y == b.y; }

int buttonstate(HFInput::eButtons button) { return zt_singleton<HFInput>::getinstance()->GetButtonState(button); }

} // namespace

HFScreenManager::HFScreenManager()
{
    // Set before Create runs, so that code reached from there already finds the manager.
    instance = this;
    Create();
}

HFScreenManager::~HFScreenManager() { Release(); }

int HFScreenManager::Create()
{
    mScreens = zt_xarraytemplate<HFScreen*>::newarray();
    zt_singleton<HFSpriteSetManager>::create();
    // The first UpdateGUIInput measures movement from this point, so a cursor elsewhere counts as
    // having moved.
    mPreviousPointer = {128.0f, 128.0f};
    mCurrentPointer = {128.0f, 128.0f};
    return 1;
}

int HFScreenManager::Release()
{
    // The loop ends only because each screen's destructor calls RemoveScreen, which does nothing
    // once mScreens is null; the list is therefore cleared afterwards. The sprite sets go after
    // the screens, so widgets are destroyed while they still exist.
    if (mScreens != nullptr) {
        // Each screen leaves the list as it goes.
        while (mScreens->getnbcell() > 0)
            delete screencell(mScreens->getcell(0, 0));
        mScreens->free();
        mScreens = nullptr;
    }
    mCurrentScreen = nullptr;
    zt_singleton<HFSpriteSetManager>::release();
    return 1;
}

int HFScreenManager::AddScreen(HFScreen* screen)
{
    if (mScreens == nullptr)
        return 0;
    // RemoveScreen takes out a single cell, so a second entry would be left pointing at a deleted
    // screen.
    for (int k = 0; k < mScreens->getnbcell(); k++)
        if (screencell(mScreens->getcell(k, 0)) == screen)
            return 1;
    *static_cast<HFScreen**>(mScreens->insertcellend()) = screen;
    return 1;
}

void HFScreenManager::RemoveScreen(HFScreen* screen)
{
    if (mScreens == nullptr)
        return;
    for (int k = 0; k < mScreens->getnbcell(); k++) {
        if (screencell(mScreens->getcell(k, 0)) == screen) {
            mScreens->deletecell(k);
            break;
        }
    }
    if (mCurrentScreen == screen)
        mCurrentScreen = nullptr;
}

HFScreen* HFScreenManager::GetScreen(zt_string name)
{
    if (mScreens == nullptr)
        return nullptr;
    for (int k = 0; k < mScreens->getnbcell(); k++) {
        HFScreen* screen = screencell(mScreens->getcell(k, 0));
        zt_string other(screen->GetName());
        if (other.cmp(&name) == 0)
            return screen;
    }
    return nullptr;
}

HFScreen* HFScreenManager::GetScreen(const char* name)
{
    return name != nullptr ? GetScreen(zt_string(name)) : nullptr;
}

HFWidget* HFScreenManager::GetWidgetUnderPosition(zt_vector2d point)
{
    return mCurrentScreen != nullptr ? mCurrentScreen->GetWidgetUnderPosition(point) : nullptr;
}

int HFScreenManager::UpdateGUIInput()
{
    mCurrentPointer = zt_singleton<HFCursor>::getinstance()->GetPosition();
    // When a widget ends the dispatch, the previous pointer is kept, and the next call measures
    // from the same old point. A move that ends it also holds back the buttons of this call.
    if (SendMove() == 0 || SendButtons() == 0)
        return 0;
    mPreviousPointer = mCurrentPointer;
    return 1;
}

// A moved pointer drags while A or B is held, else moves; both name button A.
int HFScreenManager::SendMove()
{
    if (samepoint(mCurrentPointer, mPreviousPointer))
        return 1;
    const bool held = buttonstate(HFInput::WPAD_A) == HFInput::HELD || buttonstate(HFInput::WPAD_B) == HFInput::HELD;
    return OnEvent(held ? HFEVENT_DRAG : HFEVENT_MOVE, HFInput::WPAD_A);
}

// Only A, MINUS, HOME, C and Z press and release widgets.
int HFScreenManager::SendButtons()
{
    // This counts through the enumerators, so the buttons meant here must stay next to each other
    // in HFInput.
    for (int b = HFInput::WPAD_A; b <= HFInput::WPAD_Z; b++) {
        const auto button = static_cast<HFInput::eButtons>(b);
        const int state = buttonstate(button);
        if (state == HFInput::PRESSED && OnEvent(HFEVENT_PRESSED, button) == 0)
            return 0;
        if (state == HFInput::RELEASED && OnEvent(HFEVENT_RELEASED, button) == 0)
            return 0;
    }
    return 1;
}

int HFScreenManager::OnEvent(HFEventType event, HFInput::eButtons button)
{
    HFWidget* current = GetWidgetUnderPosition(mCurrentPointer);
    // The widget left behind is searched anew from the old position instead of being remembered,
    // so no pointer to a deleted widget can be kept.
    HFWidget* previous = GetWidgetUnderPosition(mPreviousPointer);
    switch (event) {
    case HFEVENT_PRESSED:
    case HFEVENT_RELEASED: return current == nullptr || current->OnEvent(event, button) == 1 ? 1 : 0;
    case HFEVENT_DRAG:
    case HFEVENT_MOVE:
        // The move or drag itself is sent only while the pointer stays on one widget. Going from a
        // button to empty space sends just the leave and gives 1; a leave that is not answered
        // with 1 stops the enter.
        if (current == previous)
            return current == nullptr || current->OnEvent(event, button) == 1 ? 1 : 0;
        if (previous != nullptr && previous->OnEvent(HFEVENT_LEAVE, button) != 1)
            return 0;
        return current == nullptr || current->OnEvent(HFEVENT_ENTER, button) == 1 ? 1 : 0;
    default: return 1;
    }
}

void HFScreenManager::ResetButton(zt_string name)
{
    HFScreen* screen = GetScreen(name);
    if (screen == nullptr)
        return;
    // These leaves name button 1, while those caused by pointer movement name button A.
    for (int k = screen->GetNbWidgets() - 1; k >= 0; k--)
        screen->GetWidget(k)->OnEvent(HFEVENT_LEAVE, HFInput::WPAD_1);
}

void HFScreenManager::Update()
{
    zt_singleton<HFCursor>::getinstance()->Update();
    if (mCurrentScreen != nullptr && mCurrentScreen->IsDisplayed())
        mCurrentScreen->Update();
}

int HFScreenManager::Render()
{
    zt_singleton<HFCursor>::getinstance()->Render();
    zt_singleton<HNParticle2dManager>::getinstance()->Render();
    if (mCurrentScreen == nullptr || !mCurrentScreen->IsDisplayed())
        return 0;
    // The screen's own result is dropped, so 1 is returned even if a widget failed to draw.
    mCurrentScreen->Render();
    return 1;
}
