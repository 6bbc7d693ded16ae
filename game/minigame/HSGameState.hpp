// A mini-game made of sub-states: it runs its current sub-state each frame and switches to the
// pending one at the end of the frame's update. The sub-states are heap objects it owns.
#pragma once
#include "game/minigame/HSMiniGameBase.hpp"
#include "game/minigame/HSMiniGameState.hpp"

class HSGameState : public HSMiniGameBase
{
public:
    explicit HSGameState(HFMiniGame::ePlayerConf conf);
    // Deletes the current sub-state and a pending one that never became current.
    ~HSGameState() override;

    // The base's update, the current sub-state's input and logic, then the switch to the
    // pending sub-state when it differs from the current one.
    void Update() override;
    // The current sub-state's drawing.
    void Render() override;
    virtual void EnterState();
    virtual void LeaveState();

    // The sub-state that becomes current at the end of the next update (null: none). A pending
    // one given earlier in the frame and never entered is deleted.
    void SetNewNextMiniGameState(HSMiniGameState* state);

    HSMiniGameState* mCurrentState = nullptr; // owned
    HSMiniGameState* mNextState = nullptr;    // owned until it becomes current

private:
    void TransitionOnNewMiniGameState();
    // The current sub-state is deleted and the pending one takes its place.
    void SwitchMiniGameState();
};
