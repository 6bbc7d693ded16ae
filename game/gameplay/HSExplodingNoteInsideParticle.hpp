// The exclamation dot that jitters inside an exploding note: it hops between points of a small
// ellipse around the note's centre, following a fixed cycle of angles, at a speed the note raises
// as its time runs out. The note owns it, updates it and draws it on its own centre.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"

class HSExplodingNoteInsideParticle : public HNPicture
{
public:
    // The number of angles of the cycle.
    static constexpr int kCycleLength = 10;
    // The angles the dot hops to, in turn, in engine units.
    static const int cyclePositions[kCycleLength];

    HSExplodingNoteInsideParticle();

    void Init(float time);
    // speed: hops per second.
    void Update(float time, float speed);
    void Render(zt_vector2d centre);
    void UpdatePosInsideEllispe(float dt, float speed);
    void SetNextMove();
    // The next point of the cycle on the ellipse, at the dot's scale; not random despite its name.
    zt_vector2d GetRandomPosOnEllipse();
    int GetNextPositionFactor();

    bool mMoving = false;
    zt_vector2d mOffset{0.0f, 0.0f}; // from the note's centre
    zt_vector2d mTarget{0.0f, 0.0f};
    zt_vector2d mOrigin{0.0f, 0.0f};
    zt_vector2d mHop{0.0f, 0.0f};
    float mProgress = 0.0f;
    float mLastTime = 0.0f;
    int mCycleIndex = 0;
    float mHalfWidth;  // screen units
    float mHalfHeight; // screen units
};
