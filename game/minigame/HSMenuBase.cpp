/*
 * Drives a menu through enter, loop and exit phases, each with its own list of effects tied to
 * screens by name. A request for another screen or a mini-game starts the exit phase; once its
 * effects are finished, UpdateExit shows the next screen or calls ExitToMiniGame. SwitchMenuState
 * resets old effects by mCurrentScreen and starts new ones by mNextScreen, so its callers must
 * change these names in the right order around it.
 */
#include "game/minigame/HSMenuBase.hpp"

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"

namespace {

// Seconds of the menu clock; far longer than any effect.
constexpr float kMenuTimerDuration = 60.0f;

void setcursorvisible(bool visible) { HFCursor::getinstance()->SetVisible(visible ? 1 : 0); }

} // namespace

HSMenuBase::~HSMenuBase()
{
    mMenuTimer.Stop();
    for (auto* effects : {&mEnterEffects, &mLoopEffects, &mExitEffects})
        for (HNMenuEffect* effect : *effects)
            delete effect;
}

std::vector<HNMenuEffect*>* HSMenuBase::EffectsOf(int phase)
{
    switch (phase) {
    case MENUSTATE_ENTER: return &mEnterEffects;
    case MENUSTATE_LOOP: return &mLoopEffects;
    case MENUSTATE_EXIT: return &mExitEffects;
    default: return nullptr;
    }
}

void HSMenuBase::AddEffectToMenu(HNMenuEffect* effect)
{
    if (effect == nullptr)
        return;
    // A stored effect belongs to the menu, whose destructor deletes it; one with a phase outside
    // the three is not stored.
    if (std::vector<HNMenuEffect*>* effects = EffectsOf(effect->mPhase))
        effects->push_back(effect);
}

void HSMenuBase::SetStartingScreen(zt_string name)
{
    mNextScreen = name;
    ExitToNextScreen();
}

void HSMenuBase::SetNextScreenAfterExitingEffect(zt_string name)
{
    // Requests during the enter or exit phase are dropped, so running effects are not cut short.
    if (mMenuState == MENUSTATE_ENTER || mMenuState == MENUSTATE_EXIT)
        return;
    HFScreenManager::getinstance()->ResetButton(name);
    // Comes before the new name is set: mNextScreen still names the shown screen, so the exit
    // effects started are those of the screen being left.
    SwitchMenuState(MENUSTATE_EXIT);
    mNextScreen = name;
}

void HSMenuBase::LeaveForMiniGame()
{
    if (mMenuState == MENUSTATE_ENTER || mMenuState == MENUSTATE_EXIT)
        return;
    SwitchMenuState(MENUSTATE_EXIT);
    mNextScreen = kLeaveMenu;
}

void HSMenuBase::Update()
{
    switch (mMenuState) {
    case MENUSTATE_ENTER: UpdateEnter(); break;
    case MENUSTATE_LOOP: UpdateLoop(); break;
    case MENUSTATE_EXIT: UpdateExit(); break;
    default: break;
    }
}

void HSMenuBase::ExitToNextScreen()
{
    HFScreenManager* manager = HFScreenManager::getinstance();
    HFScreen* screen = manager->GetScreen(mNextScreen);
    if (screen == nullptr)
        return;
    if (manager->mCurrentScreen != nullptr)
        manager->mCurrentScreen->Hide();
    // mCurrentScreen still names the old screen here, so its exit effects are reset while the new
    // screen's enter effects start.
    SwitchMenuState(MENUSTATE_ENTER);
    mCurrentScreen = mNextScreen;
    screen->Display();
}

bool HSMenuBase::UpdateScreenEffects(std::vector<HNMenuEffect*>& effects)
{
    bool finished = true;
    for (HNMenuEffect* effect : effects) {
        // An effect that finishes in this call counts as done only in the next one, so the phase
        // changes an update later. A screen without effects is finished at once.
        if (effect->mName != mCurrentScreen || effect->mFinished)
            continue;
        finished = false;
        effect->Update(mMenuTimer.mElapsed);
    }
    return finished;
}

void HSMenuBase::UpdateEnter()
{
    if (UpdateScreenEffects(mEnterEffects))
        SwitchMenuState(MENUSTATE_LOOP);
}

void HSMenuBase::UpdateLoop()
{
    // Loop effects run whatever their screen, and get 0 because the menu clock is stopped in this
    // phase.
    for (HNMenuEffect* effect : mLoopEffects)
        effect->Update(0.0f);
}

void HSMenuBase::UpdateExit()
{
    if (!UpdateScreenEffects(mExitEffects))
        return;
    if (mNextScreen == kLeaveMenu)
        ExitToMiniGame();
    else
        ExitToNextScreen();
}

void HSMenuBase::StartMenuTimer()
{
    // Game speed not applied: the clock stands still while the game is paused.
    mMenuTimer.Init(kMenuTimerDuration, 0, 0, "", 0, nullptr, nullptr, nullptr, nullptr);
    mMenuTimer.Start();
}

void HSMenuBase::SwitchMenuState(MenuState state)
{
    if (mMenuTimer.mRunning)
        mMenuTimer.Stop();
    if (std::vector<HNMenuEffect*>* left = EffectsOf(mMenuState))
        for (HNMenuEffect* effect : *left)
            if (effect->mName == mCurrentScreen)
                effect->ResetEffect();
    if (state == MENUSTATE_LOOP)
        setcursorvisible(mCursorVisible);
    else
        setcursorvisible(false);
    if (state == MENUSTATE_ENTER || state == MENUSTATE_EXIT)
        StartMenuTimer();
    if (std::vector<HNMenuEffect*>* entered = EffectsOf(state))
        for (HNMenuEffect* effect : *entered)
            if (effect->mName == mNextScreen)
                effect->InitEffect();
    // Set last, as the reset above needs the phase being left.
    mMenuState = state;
}
