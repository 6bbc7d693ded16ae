// A connect-the-dots figure: a start dot (this picture) and a chain of dots that the player
// follows with the pointer while holding A, each dot vanishing as the pointer reaches it, the dot
// ahead turning from green to red as the pointer strays. Letting go or straying 100 units starts
// the figure over from the start dot. It fades in, blinks as its time runs low, and ends by
// winning, failing or fading out. The owner passes pointer events on to the start dot, calls
// Update with the elapsed time of its phase clock and Render once a frame.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"

class HSTracingDots : public HNPicture
{
public:
    // The figures, shown in couples (0 and 1, 2 and 3, ...).
    enum TracingForm
    {
        TRACING_SIMPLECURVE_FINESSE = 0,
        TRACING_SIMPLECURVE_DISCIPLINE = 1,
        TRACING_THUNDER = 2,
        TRACING_VERTICALCURVE = 3,
        TRACING_HALFHEART = 4,
        TRACING_HALFBOX = 5,
        TRACING_RECTANGLE_NOT_CLOSE = 6,
        TRACING_HOOK_IN_RECTANGLE = 7,
        TRACING_SOLKEY = 8,
        TRACING_SINVERSE = 9,
    };
    enum Process
    {
        PROCESS_FADEIN = 0,
        PROCESS_WAITING = 1,
        PROCESS_TRACING = 2,
        PROCESS_WINNING = 3,
        PROCESS_FAILING = 4,
        PROCESS_FADINGOUT = 5,
        PROCESS_FINISHED = 6,
    };
    enum SpriteIndex
    {
        SPRITE_START = 0,
        SPRITE_START_ACTIVE = 1,
        SPRITE_KEPT = 2,
        SPRITE_DOT = 3,
        SPRITE_COUNT = 4,
    };

    HSTracingDots();

    void Init(TracingForm form, float timeLimit);
    void LoadSprites();
    void CreateFigure(TracingForm form);
    void CreateSpriteFigure();
    void Update(float phaseTime);
    void OnEvent(PictureEvent event, float time) override;
    bool IsInStartHitZOne(zt_vector2d pos);
    bool IsInHitZone(zt_vector2d pos);
    bool IsInTolerenceZone(zt_vector2d pos);
    void ChangeColorDependOnDistance(zt_vector2d pos);
    void CallWin(float time);
    void CallFail(float time);
    void CallFadeOut(float time);
    void ChangeToProcess(int process, float time);
    void SetAlphaDotAndStart(int alpha);
    void RestartMove();
    void Render();

    bool mAcceptingEvents = true;
    bool mTracingStarted = false;
    bool mFailed = false;
    bool mWon = false;
    bool mFinished = false;
    float mStartTime = 0.0f;  // seconds of the owner's phase clock
    float mTimeLimit = 0.0f;  // seconds
    float mFadeTime = 0.0f;   // seconds
    float mFadeInTime = 0.0f; // seconds
    HFSprite* mSprites[SPRITE_COUNT] = {};
    int mProcess = PROCESS_FADEIN;
    std::vector<zt_vector2d> mControlPoints; // screen units, the start dot's first
    std::vector<HNPicture> mDots;
    size_t mCurrentDot = 0; // index in mDots; mDots.size() once every dot is reached

private:
    void PrepareCPTracing();
    void PrepareCPWinning();
    void PrepareCPFailing();
    void PrepareCPFadeOut();
    void BlinkDotAndNodeToIndicateTimeLeft(float phaseTime);
    void ProcessTestTracing();
    void FadeAway(float duration);
    void ShowStartSprite(HFSprite* sprite);
    void TintDots(int red, int green, int blue);
    bool HasCurrentDot() const { return mCurrentDot < mDots.size(); }
    float DistanceToLine(zt_vector2d pos) const;
};
