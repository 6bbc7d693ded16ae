#include "game/frontend/HSTutorialScreen.hpp"

#include "game/framework/HFCursor.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

namespace {
HFCursor* Cursor() { return zt_singleton<HFCursor>::getinstance(); }
} // namespace

void HSTutorialScreen::Init(HFScreen* screen, bool inMenu, int tutorialId)
{
    mScreen = screen;
    mInMenu = inMenu;
    mTutorialId = tutorialId;
}

void HSTutorialScreen::Enter()
{
    mSavedCursorVisible = Cursor()->IsVisible() == 1;
    Cursor()->SetVisible(true);
    mTutorialState = TUTORIAL_ENTERING;
}

void HSTutorialScreen::Exit()
{
    Cursor()->SetVisible(mSavedCursorVisible);
    if (mTutorialState != TUTORIAL_HIDDEN)
        mTutorialState = TUTORIAL_LEAVING;
}

// Without pages the tutorial is over as soon as it opens: over a session it gives the session
// its tutorial id back (-1) and closes, as the last page's arrow does.
void HSTutorialScreen::Update()
{
    if (mTutorialState == TUTORIAL_HIDDEN)
        return;
    if (!mInMenu)
        zt_singleton<HSGamePlayManager>::getinstance()->mTutorialId = -1;
    Cursor()->SetVisible(mSavedCursorVisible);
    Cursor()->SetCurrentState(CURSOR_NORMAL);
    mTutorialState = TUTORIAL_HIDDEN;
}

void HSTutorialScreen::Render() {}

void HSTutorialScreen::Reset()
{
    mScreen = nullptr;
    mTutorialState = TUTORIAL_HIDDEN;
    mSavedCursorVisible = false;
    mInMenu = false;
}
