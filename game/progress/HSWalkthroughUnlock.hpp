// One unlock of the walkthrough's unlock file: an outfit, a ballet book page or an ability level
// that the profile gains once it has the points, the chapter and the exams asked for.
#pragma once

enum UnlockType : int
{
    UNLOCK_OUTFIT = 0,
    UNLOCK_BALLET_STORY = 1,
    UNLOCK_PIONEER = 2,
    UNLOCK_FINESSE_ABILITY = 3,
    UNLOCK_DISCIPLINE_ABILITY = 4,
    UNLOCK_UNKNOWN = 5
};

struct HSWalkthroughUnlock
{
    UnlockType mType = UNLOCK_UNKNOWN;
    int mId = -1;         // outfit (BalletOutfits), page 1 to 12 or ability level
    int mDiscipline = -1; // discipline points required
    int mFinesse = -1;    // finesse points required
    int mShow = -1;       // met when the profile's chapter is above it
    int mExam = -1;       // exams passed required

    bool operator==(const HSWalkthroughUnlock&) const = default;
};
