/*
 * Holds one running sub-state and, between a request and the end of Update, a second one waiting.
 * Equal pointers mean that nothing is pending, and ownership hangs on the same test: one object
 * when they are equal, two when they differ.
 */
#include "game/minigame/HSGameState.hpp"

HSGameState::HSGameState(HFMiniGame::ePlayerConf conf) : HSMiniGameBase(conf) {}

HSGameState::~HSGameState()
{
    if (mNextState != mCurrentState)
        delete mNextState;
    delete mCurrentState;
    mCurrentState = nullptr;
    mNextState = nullptr;
}

void HSGameState::Update()
{
    HSMiniGameBase::Update();
    if (mCurrentState != nullptr) {
        mCurrentState->UpdateInput();
        mCurrentState->UpdateLogic();
    }
    // Done last, because a sub-state may request its successor from its own input or logic and
    // must not be deleted while those run.
    TransitionOnNewMiniGameState();
}

void HSGameState::Render()
{
    if (mCurrentState != nullptr)
        mCurrentState->Render();
}

void HSGameState::EnterState()
{
    if (mCurrentState != nullptr)
        mCurrentState->EnterMiniGameState();
}

void HSGameState::LeaveState()
{
    if (mCurrentState != nullptr)
        mCurrentState->LeaveMiniGameState();
}

void HSGameState::SetNewNextMiniGameState(HSMiniGameState* state)
{
    // The same pending sub-state given again stays; deleting it would leave a dangling pointer.
    if (mNextState != mCurrentState && mNextState != state)
        delete mNextState;
    // Giving the current sub-state again cancels a pending switch.
    mNextState = state;
}

void HSGameState::TransitionOnNewMiniGameState()
{
    if (mNextState == mCurrentState)
        return;
    LeaveState();
    SwitchMiniGameState();
    EnterState();
}

void HSGameState::SwitchMiniGameState()
{
    delete mCurrentState;
    mCurrentState = mNextState;
}
