#include "game/gameplay/FocusScoreData.hpp"

#include "engine/core/zt_driver.hpp"

namespace {
constexpr uint32_t kMaxTarget = 5;

// Row t - 1 rates the achieved counts 0 .. t of a target t; a full target is always Perfect.
constexpr NoteRating kRatings[kMaxTarget][kMaxTarget + 1] = {
    {NoteRating_Fail, NoteRating_Perfect},
    {NoteRating_Fail, NoteRating_Good, NoteRating_Perfect},
    {NoteRating_Fail, NoteRating_Good, NoteRating_Excellent, NoteRating_Perfect},
    {NoteRating_Fail, NoteRating_OK, NoteRating_Good, NoteRating_Excellent, NoteRating_Perfect},
    {NoteRating_Fail, NoteRating_OK, NoteRating_Good, NoteRating_Excellent, NoteRating_Excellent, NoteRating_Perfect},
};
} // namespace

NoteRating FocusScoreData::GetRating() const
{
    if (mTarget < 1 || mTarget > kMaxTarget || mAchieved > mTarget) {
        zt_driver_messagebox("Score GetRating : invalid case");
        return NoteRating_Fail;
    }
    return kRatings[mTarget - 1][mAchieved];
}
