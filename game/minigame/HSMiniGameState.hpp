// Base of the sub-states of a game state (the briefing, play and debriefing of a show or an
// exam, for example): the game state calls them from its frame and at each switch. Every step
// does nothing unless a sub-state overrides it.
#pragma once
#include "game/framework/HFUtils.hpp"

class HSGameState;

class HSMiniGameState : public HFObject
{
public:
    explicit HSMiniGameState(HSGameState& owner) : mGameState(owner) {}
    virtual ~HSMiniGameState() = default;
    HSMiniGameState(const HSMiniGameState&) = delete;
    HSMiniGameState& operator=(const HSMiniGameState&) = delete;

    virtual void EnterMiniGameState() {}
    virtual void LeaveMiniGameState() {}
    virtual void UpdateInput() {}
    virtual void UpdateLogic() {}
    virtual void Render() {}
    virtual void InitializeGame() {}

    HSGameState& mGameState; // the game state that owns this one
};
