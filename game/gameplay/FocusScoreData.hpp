// One focus event of a dance session (a balance, spin or finesse-pose exercise): how many
// successes it asked for and how many the player made.
#pragma once
#include <cstdint>

#include "game/gameplay/NoteRating.hpp"

struct FocusScoreData
{
    // The event's rating by its target (1 to 5) and its successes; anything else is a Fail.
    NoteRating GetRating() const;

    uint32_t mTarget = 0;
    uint32_t mAchieved = 0;
};
