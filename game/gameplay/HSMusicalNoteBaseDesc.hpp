// The description a note initialises itself from: where it starts and lands, when it is spawned
// and must be hit, its kind, flight and duration, and for tracing notes the curve to trace. The
// note spawner fills one from a rhythm node's note description; every kind of note reads the
// same record.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"

struct HSMusicalNoteBaseDesc
{
    zt_vector2d mStartPosition{0.0f, 0.0f}; // centre of the note when it is spawned
    zt_vector2d mFinalPosition{0.0f, 0.0f}; // centre of its grid cell
    zt_vector2d mGridCell{0.0f, 0.0f};      // column and row of the cell
    int mTrajectoryPattern = 0;             // MusicalNoteTrajectory
    int mNoteType = 0;                      // MusicalNoteType
    int mDuration = 0;                      // MusicalNoteDuration
    float mSpawnTime = 0.0f;                // seconds of the rhythm timer
    float mHitTime = 0.0f;                  // the perfect hit time
    zt_vector2d mTracingEndPosition{0.0f, 0.0f};
    int mTracingForm = 0; // TracingForm
    int mTracingSide = 0; // 0 top, 1 bottom
    bool mEndChain = true;
    float mTracingDuration = 0.0f; // -1: computed from the curve
};

using HSMusicalNoteClassicDesc = HSMusicalNoteBaseDesc;
using HSMusicalNoteExplodingDesc = HSMusicalNoteBaseDesc;
using HSMusicalNoteTracingDesc = HSMusicalNoteBaseDesc;
