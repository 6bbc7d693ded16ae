// Configuration of a rhythm game: the dancer's animation and path, the music, the camera
// positions and the notes, each with the time it must be hit, its kind, the side it comes from,
// its flight, the grid area it lands in and, for tracing notes, the curve to trace. Any note
// property may be drawn at random, per note or for all notes, with ratios given in the file;
// the draws happen once, while the file is read.
#pragma once
#include <vector>

#include "engine/render3d/zt_vector3d.hpp"
#include "game/gameplay/HSGamePlayNodeBase.hpp"

// The side of the screen a note comes from.
enum MusicalNoteSpawningPos
{
    SPAWN_TOP = 1,
    SPAWN_TOPRIGHT = 2,
    SPAWN_TOPLEFT = 3,
    SPAWN_LEFT = 4,
    SPAWN_RIGHT = 5,
    SPAWN_BOTTOM = 6,
    SPAWN_BOTTOMLEFT = 7,
    SPAWN_BOTTOMRIGHT = 8,
    SPAWN_RANDOM = 9,
};

// The grid area a note lands in; SECTION_CELL is a cell the file gives. Its type is int, so
// that an unchecked value is one the grid can refuse.
enum MusicalNoteFinalSection : int
{
    SECTION_MIDDLE = 1,
    SECTION_FARMIDDLE = 2,
    SECTION_EDGE = 3,
    SECTION_CORNER = 4,
    SECTION_CELL = 5,
    SECTION_RANDOM = 6,
};

// The flight of a note.
enum MusicalNoteTrajectory
{
    TRAJECTORY_FADEIN = 1,
    TRAJECTORY_STRAIGHT = 2,
    TRAJECTORY_DEADLEAF = 3,
    TRAJECTORY_STRAIGHTTWIRL = 4,
    TRAJECTORY_INVERTTWIRL = 5,
    TRAJECTORY_RANDOM = 6,
};

enum MusicalNoteType
{
    NOTE_CLASSIC = 1,
    NOTE_EXPLODING = 2,
    NOTE_TRACING = 3,
    NOTE_RANDOM = 4,
};

// Quarter, eighth and sixteenth notes: hit windows of 3, 2 and 1 seconds.
enum MusicalNoteDuration
{
    DURATION_NOIRE = 1,
    DURATION_CROCHE = 2,
    DURATION_DOUBLECROCHE = 3,
    DURATION_RANDOM = 4,
};

// The curve of a tracing note.
enum TracingForm
{
    TRACING_CURVE = 0,
    TRACING_REVERSE = 1,
    TRACING_MOUNTAIN = 2,
    TRACING_BUBBLE = 3,
};

class HSGamePlayNodeRhythm : public HSGamePlayNodeBase
{
public:
    // One note as read from the file, every random property drawn.
    struct HSRhythmNodeNoteDesc
    {
        int mSpawningPos;      // MusicalNoteSpawningPos
        int mFinalSection;     // MusicalNoteFinalSection
        int mTrajectory;       // MusicalNoteTrajectory
        int mNoteType;         // MusicalNoteType
        int mDuration;         // MusicalNoteDuration
        float mPerfectHitTime; // seconds of the session timer
        float mSpawnTime;
        int mFinalGridX; // 0..6
        int mFinalGridY; // 0..4
        int mTwirlCenterX;
        int mTwirlCenterY;
        int mTracingForm; // TracingForm
        int mTracingSide; // 0 top, 1 bottom
        bool mEndChain;
        int mFinalLastNoteGridX; // the tracing curve's end
        int mFinalLastNoteGridY;
        float mTracingDuration; // -1: none given
    };

    HSGamePlayNodeRhythm();
    ~HSGamePlayNodeRhythm() override;

    // The session's main rhythm game: kind rhythm, due at -1 s, keys under "MainRhythm".
    int Init(zt_tfield* field);
    // A rhythm node of the node list: the shared keys, then the keys under "Rhythm" + i.
    int Init(zt_tfield* field, int i) override;
    // Everything under the prefix: 1, or 0 when a node-level key is invalid. A note that fails
    // is left out without failing the node.
    int LoadFields(zt_tfield* field, zt_string prefix);

    int SetRandomValue(zt_tfield* field, zt_string prefix);
    int SetTrajectoryTypeRandomRatio(zt_tfield* field, zt_string prefix);
    int SetFinalPosRandomRatio(zt_tfield* field, zt_string prefix);
    int SetDurationRandomRatio(zt_tfield* field, zt_string prefix);
    int SetSpawningPosRandomRatio(zt_tfield* field, zt_string prefix);
    int SetNoteTypeRandomRatio(zt_tfield* field, zt_string prefix);
    int SetNoteArray(zt_tfield* field, zt_string prefix);

    int SetNoteFinalPos(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetNoteSpawningPos(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetNoteType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetNoteDurationType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetNoteTrajectoryType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetNoteTimes(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetTracingForm(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetTracingSide(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetEndChain(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetFinalLastNotePosition(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);
    int SetTracingDuration(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note);

    void SetRandomNoteFinalPosValue(HSRhythmNodeNoteDesc& note);
    void SetRandomNoteSpawningValue(HSRhythmNodeNoteDesc& note);
    void SetRandomNoteTypeValue(HSRhythmNodeNoteDesc& note);
    void SetRandomNoteDurationValue(HSRhythmNodeNoteDesc& note);
    void SetRandomNoteTrajectoryValue(HSRhythmNodeNoteDesc& note);

    zt_string GetAnimName() { return mAnimName; }

    int mNoteCount{};
    zt_string mAnimName{"Invalid"};
    zt_string mPathName{};
    zt_vector3d mFollowedCameraPosition{};
    zt_vector3d mInitialCameraPosition{};
    int mAllSpawningPosRandom{};
    float mSpawningRatioTop{};
    float mSpawningRatioLeft{};
    float mSpawningRatioRight{};
    float mSpawningRatioBottom{};
    int mAllDurationRandom{};
    float mDurationRatioCroche{};
    float mDurationRatioNoire{};
    float mDurationRatioDoubleCroche{};
    int mAllFinalPosRandom{};
    float mFinalPosRatioMiddle{};
    float mFinalPosRatioFarMiddle{};
    float mFinalPosRatioEdge{};
    float mFinalPosRatioCorner{};
    int mAllNoteTypeRandom{};
    float mNoteTypeRatioClassical{};
    float mNoteTypeRatioExploding{};
    float mNoteTypeRatioTracing{};
    int mAllTrajectoryRandom{};
    float mTrajectoryRatioFadeIn{};
    float mTrajectoryRatioStraight{};
    float mTrajectoryRatioDeadLeaf{};
    std::vector<HSRhythmNodeNoteDesc> mNoteDescs; // by spawn time

private:
    struct Ratio
    {
        const char* suffix;
        float* value;
    };

    // Reads the ratios of a group; they must add up to 1.
    int ReadRatios(zt_tfield* field, const zt_string& prefix, const Ratio* ratios, int count, const char* message);
    int ReadNote(zt_tfield* field, const zt_string& prefix, HSRhythmNodeNoteDesc& note);
    int ReadTracing(zt_tfield* field, const zt_string& prefix, HSRhythmNodeNoteDesc& note);
    void ReadCameraPositions(zt_tfield* field, const zt_string& prefix);
};
