// The note that must be traced: it fades in on its cell together with a line of dots running
// along a curve to an end node. Pressing A on it inside its hit window rates it by the time of
// that press and starts the trace; then, holding A, the player follows the dots with the pointer,
// each dot vanishing as the pointer reaches it, the dot ahead turning from green to red as the
// pointer strays. Letting go of A, straying 100 units from the line or running out of time fails
// the note; reaching the last dot wins it. The note, its end node and its dots blink as the time
// runs out, faster near the end.
#pragma once
#include "game/gameplay/HSMusicalNoteBase.hpp"
#include "game/gameplay/HSTracingCurve.hpp"

class HSMusicalNoteTracing : public HSMusicalNoteBase
{
public:
    enum Process
    {
        CP_MovePhase = 0,
        CP_InstallInGrid = 1,
        CP_Scaling = 2,
        CP_Tracing = 3,
        CP_LateHit = 4,
        CP_Winning = 5,
        CP_Failing = 6,
        CP_Finished = 7,
    };
    enum SpriteSlot
    {
        Sprite_Normal = 0,
        Sprite_Focused = 1,
        Sprite_Halo = 2,
        Sprite_Lost = 3,
        Sprite_Won = 4,
        Sprite_Dot = 5,
        Sprite_Warning = 6,
        Sprite_WarningFocused = 7,
        Sprite_Count = 8,
    };
    // How far the pointer may stray from the line, in screen units.
    static constexpr float kTolerance = 100.0f;

    HSMusicalNoteTracing();

    void Init(HSMusicalNoteTracingDesc& desc);
    void OnEvent(PictureEvent event, float time) override;
    void LoadSprites(MusicalNoteDuration duration) override;
    void Update(float time) override;
    void Render() override;
    void TranslateErrorLabel(float fraction) override;
    void ProcessRating(float time) override;
    void SwitchBlockedState() override;
    void ChangeToProcess(int process, float time) override;
    float GetTracingDuration() const override { return mCurve.mTracingDuration; }

    void DisplayTextFeedbackLabel();
    void SetAlphaDotAndNote(int alpha);
    // The dots appear one after the other along the line, each 10 alpha steps behind the last.
    void SetAlphaDotAndNoteWithDotDelay(int alpha);
    // Everything moves by 15 x k units down (up for a negative k) from where it was made.
    void MoveDotAndNote(float k);
    bool IsInTolerenceZone(zt_vector2d point) const;
    bool IsInHitZone(zt_vector2d point) const;
    void ChangeColorDependOnDistance(zt_vector2d point);
    void BlinkDotAndNodeToIndicateTimeLeft(float time);

    // The curve, its dots and the time allowed for the trace.
    HSTracingCurve mCurve;
    HFSprite* mSprites[Sprite_Count] = {};
    int mCurrentProcess = CP_MovePhase;
    HNPicture mEndNode;
    HNPicture mOutlinePicture;
    bool mOutlineVisible = false;
    bool mTraceStarted = false;
    bool mEndChain = false;
    bool mFailed = false;
    float mWinTime = -1.0f;
    float mFailTime = -1.0f;
    float mTraceStartTime = -1.0f;

private:
    void PrepareCPInstallInGrid();
    void PrepareCPScaling();
    void PrepareCPTracing(float time);
    void PrepareCPWinning(float time);
    void PrepareCPFailing(float time);
    void ProcessMoveFadeIn(float time);
    void ProcessTestTracing(float time);
    void ProcessWinning(float time);
    void ProcessFailing(float time);
    // The trace starts when A was pressed on the note; false otherwise.
    bool StartTrace(float time);
    void Fail(float time);
    bool HasCurrentDot() const { return mCurve.mCurrentDot < mCurve.mDots.size(); }
    float DistanceToCurrentSegment(zt_vector2d point) const;
    // Body and end node show the same sprite and tint.
    void ShowOnNoteAndEndNode(SpriteSlot slot);
    void TintNoteAndEndNode(Color tint);
    void TintDots(Color tint);
};
