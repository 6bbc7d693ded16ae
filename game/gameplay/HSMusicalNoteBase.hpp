// Base of the rhythm game's notes: a picture (the note's body) that flies from its spawn point to
// its grid cell along one of five trajectories, opens its hit window when it has settled, and
// rates the player's hit by how close it came to the perfect time. It also holds what every kind
// of note shares: the greyed-out blocked look while exploding-note particles are on screen, the
// text feedback of a hit and its confetti burst. The kinds add their sprites, their outline and
// their process state machine; the rhythm gameplay updates, draws and deletes them.
//
// Times are seconds of the rhythm timer: S the spawn time, H the perfect hit time, W the hit
// window, E = H - W - 1 the end of the flight. The note flies during [S, E], settles during
// (E, E + 1], its hit window runs over (E + 1, H] and a late hit is still taken up to H + 0.15.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSMusicalNoteBaseDesc.hpp"
#include "game/gameplay/NoteRating.hpp"

enum TrajectoryPattern
{
    Trajectory_None = 0,
    Trajectory_FadeIn = 1,
    Trajectory_Straight = 2,
    Trajectory_DeadLeaf = 3,
    Trajectory_StraightTwirl = 4,
    Trajectory_InvertTwirl = 5,
};

class HSMusicalNoteBase : public HNPicture
{
public:
    // The late grace after the perfect time, in seconds.
    static constexpr float kLateHit = 0.15f;
    // Seconds of the fade-out of a won or lost note.
    static constexpr float kFadeOutTime = 1.0f;

    // The colour of a note of one duration: its sprites and its outline's tint.
    struct NoteLook
    {
        const char* mNormal;
        const char* mDisabled;
        const char* mFocused;
        Color mOutline;
    };
    // The look of quarter, eighth and sixteenth notes; null for any other duration.
    static const NoteLook* GetNoteLook(int duration);

    HSMusicalNoteBase();
    ~HSMusicalNoteBase() override = default;

    // Called by each kind's Init right after its LoadSprites.
    void Init(HSMusicalNoteBaseDesc& desc);

    // The pointer and A-button events of the rhythm gameplay; the base gives them no meaning.
    void OnEvent(PictureEvent, float) override {}
    virtual void LoadSprites(MusicalNoteDuration duration) = 0;
    virtual void Update(float time) = 0;
    virtual void Render() = 0;
    virtual void InitExplosionParticleEffect();
    virtual void TranslateErrorLabel(float fraction);
    virtual void PrepapreWinningSprite() {}
    virtual void PrepapreLosingSprite() {}
    virtual void ProcessRating(float time);
    virtual void SwitchBlockedState();
    virtual void ChangeToProcess(int process, float time) = 0;
    // True when the picture is this note or a picture the note owns (an exploding note's
    // particles), so that its owner can forget a focus on it before deleting the note.
    virtual bool HoldsPicture(const HNPicture* picture) const { return picture == this; }
    // A picture of the note's own under the point (an exploding note's particles), or null.
    virtual HNPicture* IsPositionInsideParticlePicture(zt_vector2d) { return nullptr; }
    // The time the player is given to trace after the spawn; notes without a trace need none.
    virtual float GetTracingDuration() const { return 0.0f; }

    // Move phase.
    void InitMovePhaseTrajectory();
    void ProcessMovePhase(float time);

    // Timing and rating.
    static float GetHitDeltaTimeAccordingToNoteDuration(int duration);

    bool IsEnable() const { return mEnabled; }
    void SetEnable(bool enabled) { mEnabled = enabled; }
    // Blocked while exploding-note particles are on screen, unless the discipline ability runs.
    void CheckBlockedState();

    void InitTextFeedbackLabel(const char* textId, Color colour, bool multiColour);
    void DisplayTextFeedbackLabel();
    void FadeErrorLabel(int alpha);

    HFLabel mFeedbackLabel;
    bool mFeedbackShown = false;
    zt_vector2d mStartPosition{0.0f, 0.0f};
    zt_vector2d mFinalPosition{0.0f, 0.0f};
    zt_vector2d mGridCell{0.0f, 0.0f};
    float mHitTime = 0.0f;      // H
    float mHitWindow = 0.0f;    // W
    int mTrajectoryPattern = Trajectory_None;
    float mEndOfMove = 0.0f;    // E
    float mSpawnTime = 0.0f;    // S
    float mTwirlAngle = 0.0f;   // engine units
    float mTwirlStartFraction = 1.0f;
    float mTwirlRadius = 1.0f;
    float mInvertTwirlRadius = 1.0f;
    int mInvertTwirlAngle = 1;
    bool mApproaching = false;
    bool mSpiralling = false;
    zt_vector2d mMoveVector{0.0f, 0.0f};
    zt_vector2d mOutlineOffset; // from the outline offset in pixels
    bool mEnabled = false;
    bool mIsFinished = false;
    bool mIsHit = false;
    bool mCountsInScore = true;
    bool mBlocked = false;
    int mSpriteIndex = 0;
    HFSprite** mSpriteTable = nullptr; // the kind's own sprites
    HNPicture* mOutline = nullptr;     // the kind's outline
    Color mOutlineColor;
    NoteRating mRating = NoteRating_Fail;

protected:
    // The share of the flight done at that time, 0 to 1.
    float MoveFraction(float time) const;
    // Rates a hit made at that share f of the hit window.
    void RateFraction(float f);
    // The outline of a note that has just settled on its cell: twice its size, transparent.
    void InstallOutline(HNPicture& outline) const;
    // The outline fades in over the second after the note lands.
    void FadeInOutline(HNPicture& outline, float time) const;
    // The outline shrinks from twice its size at the opening of the hit window to its own at H.
    void ShrinkOutline(HNPicture& outline, float time) const;
    // The time d into the fade-out that began at start: false outside that fade.
    static bool FadeOutFraction(float time, float start, float& d);
    // A won note, its outline and its label fade out while the note rises 15 units.
    void RiseAndFade(HNPicture& outline, float time, float start);
    // A lost note fades out while it sinks 15 units, its error label in step with it.
    void SinkAndFade(float time, float start);
    // The label of the rating's text; false, with a message, for a rating that shows none.
    bool InitFeedbackLabelForRating();

private:
    void ProcessMoveFadeIn(float time);
    void ProcessMoveStraight(float time);
    void ProcessMoveDeadLeaf(float time);
    void InitMoveStraightTwirl();
    void ProcessMoveStraightTwirl(float time);
    void InitMoveInvertTwirl();
    void ProcessMoveInvertTwirl(float time);
    // The message of a pattern the move cannot follow; false when there is none.
    bool ReportBadPattern(const char* function) const;
};
