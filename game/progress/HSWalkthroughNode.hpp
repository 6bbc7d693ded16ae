// One event of the walkthrough's event file: a dialog cutscene that becomes due, or a level that
// becomes available, once the profile meets the event's requirements.
#pragma once
#include <cstdint>

#include "engine/core/zt_string.hpp"
#include "game/progress/HSProfile.hpp"

// The level required of each kind; the defaults are the kinds' none levels. The event file sets
// the first five; the rules check the first four.
struct Requirement
{
    int32_t mSpin = LEVEL_NO_SPIN;
    int32_t mRhythm = LEVEL_NO_RHYTHM;
    int32_t mBalance = LEVEL_NO_BALANCE;
    int32_t mFinessePose = LEVEL_NO_FINESSE_POSE;
    int32_t mShow = LEVEL_NO_SHOW;
    int32_t mExam = LEVEL_NO_EXAM;
};

enum WalkthroughAction : int
{
    ACTION_NONE = 0,
    ACTION_CUTSCENE = 1,
    ACTION_UNLOCK = 2
};

struct HSWalkthroughNode
{
    zt_string mName{"Not defined"};
    UnlockableLevel mLevel = LEVEL_NO_RHYTHM;     // of an unlock event
    UnlockableLocation mLocation = LOCATION_NONE; // of a cutscene event
    WalkthroughAction mAction = ACTION_NONE;
    Requirement mRequirement;
    int mId = -1; // the cutscene's id, or the id of the cutscene an unlock waits for
    int mChapter = 0;
    int mExam = 0;          // exams passed
    bool mPriority = false; // a cutscene that waits without moving the player or a message
};
