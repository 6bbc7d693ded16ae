// Base of the gameplays of a dance session: it takes over the common values of its node, plays
// the gameplay's sounds when the session activates it and stops its music when the session
// releases it, and declares what the session calls on a gameplay every frame.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

class HSGamePlayNodeBase;

class HSGamePlayBase : public HFObject
{
public:
    HSGamePlayBase();
    virtual ~HSGamePlayBase();

    // Takes over the node's kind, init time and sound names: 1, or 0 for a node of no kind (or
    // no node). The gameplay is not finished afterwards.
    virtual int Init(HSGamePlayNodeBase* node);
    // The transition sound (unless it still plays), the gameplay's pointer, then its sound: the
    // rhythm music plays once, since its end ends the rhythm game; the other gameplays loop theirs.
    virtual void Activate();
    // Stops the gameplay's sound.
    virtual void Release();
    virtual void UpdateLogic() = 0;
    virtual void UpdateInput() = 0;
    virtual void Render() = 0;
    // Sets the pointer's sprites for this gameplay.
    virtual void InitCursor() = 0;
    // Where the session camera flies to when the gameplay starts.
    virtual zt_vector3d GetFollowedCameraPosition() = 0;

    void PlayTransitionSound();
    // The gameplays' pointer: the rhythm hand and its click, shown or hidden.
    static void SetGameplayCursor(int visible);
    zt_string GetSoundName() { return mSoundName; }

    int mType;
    float mInitTime; // seconds of the session timer
    bool mIsFinished;
    zt_string mSoundName;
    zt_string mTransitionSoundName;
    bool mAbilityClock; // cleared while the finesse ability's time must stand still
};
