#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"

#include <algorithm>

namespace {
constexpr const char kNoMotion[] = "no_motion";
constexpr const char kSequenceList[] = "./config/WiiMotion/sequence_list.cfg";
} // namespace

RecognizerMotionSequence::RecognizerMotionSequence() : mMotionCount(0)
{
    for (zt_string& motion : mMotions)
        motion = kNoMotion;
}

RecognizerMotionSequence::RecognizerMotionSequence(const RecognizerMotionSequence& other) : RecognizerMotionSequence()
{
    *this = other;
}

// A count beyond the slots is cut to the slots there are, so that whoever walks a copy's gestures
// by its count stays inside them.
RecognizerMotionSequence& RecognizerMotionSequence::operator=(const RecognizerMotionSequence& other)
{
    mMotionCount = std::clamp(other.mMotionCount, 0, kMaxMotions);
    mAnimationName = other.mAnimationName;
    for (int j = 0; j < kMaxMotions; j++)
        mMotions[j] = j < mMotionCount ? other.mMotions[j] : zt_string(kNoMotion);
    return *this;
}

HSGamePlayNodeRecognizer::HSGamePlayNodeRecognizer()
    : mProcessDotsPhase(false), mSecondFigure(kNoFigure), mFirstFigure(kNoFigure), mDotsPhaseDuration(-1.0f),
      mMotionPhaseDuration(-1.0f), mSuccessCount(-1)
{}

HSGamePlayNodeRecognizer::~HSGamePlayNodeRecognizer() {}

// A pose phase without time, or an exercise without a sequence to perform, cannot be played. A
// negative time or count is refused like a missing one: the gameplay would end the phase at
// once or look for sequences the node does not hold.
int HSGamePlayNodeRecognizer::Init(zt_tfield* field, int n)
{
    if (!HSGamePlayNodeBase::Init(field, n))
        return 0;
    const zt_string prefix = MakeKey("Recognizer", "", n);
    mMotionPhaseDuration = GetFloat(field, MakeKey(prefix, "_WiiMotionPhaseDuration"));
    if (!(mMotionPhaseDuration > 0.0f))
        return 0;
    mSuccessCount = GetInt(field, MakeKey(prefix, "_SuccessCount"));
    if (mSuccessCount < 1)
        return 0;
    ReadDotsPhase(field, prefix);
    ReadSequences(field, prefix);
    return 1;
}

void HSGamePlayNodeRecognizer::ReadDotsPhase(zt_tfield* field, const zt_string& prefix)
{
    mProcessDotsPhase = GetInt(field, MakeKey(prefix, "_ProcessDotsPhase")) == 1;
    if (!mProcessDotsPhase) {
        mDotsPhaseDuration = 0.0f;
        return;
    }
    mDotsPhaseDuration = GetFloat(field, MakeKey(prefix, "_DotsPhaseDuration"));
    SetDotsPatternsFromCoupleID(GetInt(field, MakeKey(prefix, "_TracingCoupleID")));
}

void HSGamePlayNodeRecognizer::ReadSequences(zt_tfield* field, const zt_string& prefix)
{
    zt_tfield* list = HFUtils::CreateFieldFromFile(kSequenceList);
    for (int i = 1; i <= mSuccessCount; i++) {
        zt_string key = MakeKey(prefix, "_Sequence", i);
        key.append("_Id");
        mSequences.push_back(GetSequenceFromField(GetInt(field, key), list));
    }
    zt_field_free(list);
}

// A sequence naming more gestures than the slots keeps its first three, in order: the exercise
// stays playable with the gestures it can show.
RecognizerMotionSequence HSGamePlayNodeRecognizer::GetSequenceFromField(int id, zt_tfield* list)
{
    const zt_string prefix = MakeKey("Sequence", "", id);
    RecognizerMotionSequence sequence;
    sequence.mAnimationName = GetText(list, MakeKey(prefix, "_AnimName"));
    sequence.mMotionCount =
        std::clamp(GetInt(list, MakeKey(prefix, "_MotionCount")), 0, RecognizerMotionSequence::kMaxMotions);
    for (int j = 0; j < sequence.mMotionCount; j++)
        sequence.mMotions[j] = GetText(list, MakeKey(prefix, "_Motion", j + 1));
    return sequence;
}

// Only the five couples of figures exist; another couple leaves both figures empty rather than
// naming figures the tracing dots have no points for.
void HSGamePlayNodeRecognizer::SetDotsPatternsFromCoupleID(int couple)
{
    const bool known = couple >= 0 && couple < kCoupleCount;
    mFirstFigure = known ? 2 * couple : kNoFigure;
    mSecondFigure = known ? 2 * couple + 1 : kNoFigure;
}
