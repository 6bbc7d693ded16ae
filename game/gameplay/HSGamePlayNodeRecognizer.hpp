// Configuration of a finesse-pose exercise: how long the player has to perform the poses, the
// pose sequences that make up the exercise, read from the shared sequence list, and whether the
// exercise opens with a tracing-dots phase.
#pragma once
#include <vector>

#include "game/gameplay/HSGamePlayNodeBase.hpp"

// One pose sequence: up to three gestures, performed in order, and the dancer's animation.
struct RecognizerMotionSequence
{
    static constexpr int kMaxMotions = 3;

    RecognizerMotionSequence();
    // A copy holds the count (cut to the slots), the animation and the gestures the count
    // names; the other slots hold "no_motion", whatever the source held there.
    RecognizerMotionSequence(const RecognizerMotionSequence& other);
    RecognizerMotionSequence& operator=(const RecognizerMotionSequence& other);

    int mMotionCount; // 0..kMaxMotions
    zt_string mMotions[kMaxMotions];
    zt_string mAnimationName;
};

class HSGamePlayNodeRecognizer : public HSGamePlayNodeBase
{
public:
    // The tracing figure of a couple outside the known ones: the dots phase has nothing to show.
    static constexpr int kNoFigure = -1;
    static constexpr int kCoupleCount = 5;

    HSGamePlayNodeRecognizer();
    ~HSGamePlayNodeRecognizer() override;

    // Reads node n ("Recognizer" + n): 0 when the node cannot be played.
    int Init(zt_tfield* field, int n) override;
    // Sequence number id of the sequence list; a missing list or key gives an empty sequence.
    static RecognizerMotionSequence GetSequenceFromField(int id, zt_tfield* list);
    void SetDotsPatternsFromCoupleID(int couple);

    std::vector<RecognizerMotionSequence> mSequences; // exercise order
    bool mProcessDotsPhase;
    int mSecondFigure;          // tracing figure 2 c + 1 of couple c
    int mFirstFigure;           // tracing figure 2 c of couple c
    float mDotsPhaseDuration;   // seconds
    float mMotionPhaseDuration; // seconds
    int mSuccessCount;          // number of sequences

private:
    void ReadDotsPhase(zt_tfield* field, const zt_string& prefix);
    void ReadSequences(zt_tfield* field, const zt_string& prefix);
};
