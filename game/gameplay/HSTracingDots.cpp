#include "game/gameplay/HSTracingDots.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
struct Point
{
    int x, y;
};

// The figures in pixels relative to their origin, in tracing order; the first point is the start
// dot.
constexpr Point SimpleCurve[] = {{0, 0},     {35, -15},  {70, -30},  {105, -40}, {140, -42},
                                 {175, -40}, {210, -30}, {245, -15}, {280, 0}};
constexpr Point Thunder[] = {{0, 0},      {-25, -25},  {-50, -50}, {-75, -75}, {-100, -100}, {-75, -125},
                             {-50, -150}, {-25, -175}, {0, -200},  {25, -225}, {0, -250},    {-25, -275}};
constexpr Point VerticalCurve[] = {{0, 0},     {15, -35},  {30, -70},  {40, -105}, {42, -140},
                                   {40, -175}, {30, -210}, {15, -245}, {0, -280}};
constexpr Point HalfHeart[] = {{0, 0},    {25, -30}, {10, -60}, {-25, -73}, {-62, -62}, {-84, -32}, {-85, 7},
                               {-66, 39}, {-39, 62}, {-13, 88}, {3, 112},   {-1, 142},  {-14, 170}};
constexpr Point HalfBox[] = {{42, 30},  {60, 60},   {52, 91},   {40, 122},  {26, 150},
                             {70, 138}, {107, 124}, {150, 111}, {190, 100}, {183, 63},
                             {177, 30}, {168, -4},  {161, -37}, {127, -25}, {90, -12}};
constexpr Point RectangleNotClose[] = {{0, 0},      {0, -35},    {0, -70},    {0, -105},   {0, -140},   {35, -140},
                                       {70, -140},  {105, -140}, {140, -140}, {175, -140}, {210, -140}, {245, -140},
                                       {280, -140}, {315, -140}, {315, -105}, {315, -70},  {315, -35},  {315, 0},
                                       {280, 0},    {245, 0},    {210, 0},    {175, 0}};
constexpr Point HookInRectangle[] = {{378, 0},   {369, 30},  {350, 54},  {325, 80},  {290, 97}, {256, 108}, {214, 113},
                                     {171, 113}, {132, 109}, {97, 95},   {73, 70},   {56, 36},  {54, 0},    {63, -35},
                                     {82, -63},  {113, -76}, {150, -79}, {182, -71}, {210, -54}};
constexpr Point SolKey[] = {{0, 1},     {30, -15},   {22, -46},   {-4, -55},   {-35, -40}, {-46, -5},  {-35, 26},
                            {-36, 26},  {-6, 41},    {33, 31},    {62, 4},     {63, -32},  {52, -70},  {22, -92},
                            {-5, -115}, {-36, -143}, {-41, -176}, {-31, -204}, {2, -213},  {35, -207}, {60, -185}};
constexpr Point Sinverse[] = {{0, 0},     {0, -36},   {0, -70},    {35, -70},   {70, -70},   {105, -70},  {105, -35},
                              {105, 0},   {105, 35},  {105, 70},   {70, 70},    {35, 70},    {0, 70},     {-35, 70},
                              {-70, 70},  {-105, 70}, {-105, 105}, {-105, 140}, {-105, 175}, {-105, 210}, {-70, 210},
                              {-35, 210}, {0, 210},   {35, 210},   {70, 210},   {105, 210}};

// Offsets of the figures in screen units, added to the centre of the screen.
const zt_vector2d OFFSET_SINGLECURVE_FINESSE(-50.0f, 0.0f);
const zt_vector2d OFFSET_SINGLECURVE_DISCIPLINE(-50.0f, 80.0f);
const zt_vector2d OFFSET_THUNDER(-50.0f, 95.0f);
const zt_vector2d OFFSET_VERTICALCURVE(40.0f, 95.0f);
const zt_vector2d OFFSET_NONE(0.0f, 0.0f);
const zt_vector2d OFFSET_RECTANGLE(-70.0f, 30.0f);
const zt_vector2d OFFSET_SOLKEY(50.0f, 60.0f);
const zt_vector2d OFFSET_SINVERSE(-60.0f, -15.0f);
const zt_vector2d kScreenCentre(128.0f, 128.0f);

struct Figure
{
    const Point* points;
    size_t count;
    const zt_vector2d& offset;
};

template <size_t N>
Figure MakeFigure(const Point (&points)[N], const zt_vector2d& offset)
{
    return {points, N, offset};
}

// Indexed by TracingForm.
const Figure kFigures[] = {
    MakeFigure(SimpleCurve, OFFSET_SINGLECURVE_FINESSE),
    MakeFigure(SimpleCurve, OFFSET_SINGLECURVE_DISCIPLINE),
    MakeFigure(Thunder, OFFSET_THUNDER),
    MakeFigure(VerticalCurve, OFFSET_VERTICALCURVE),
    MakeFigure(HalfHeart, OFFSET_NONE),
    MakeFigure(HalfBox, OFFSET_NONE),
    MakeFigure(RectangleNotClose, OFFSET_RECTANGLE),
    MakeFigure(HookInRectangle, OFFSET_RECTANGLE),
    MakeFigure(SolKey, OFFSET_SOLKEY),
    MakeFigure(Sinverse, OFFSET_SINVERSE),
};

const char* const kSpriteNames[HSTracingDots::SPRITE_COUNT] = {"ExclamationDot", "ExplodingParticle",
                                                               "ExplodingParticle", "TracingDot"};

constexpr float kFadeInTime = 1.2f;   // seconds
constexpr float kFailTime = 1.2f;     // seconds
constexpr float kFadeOutTime = 1.0f;  // seconds, of the win's fade and the fade-out
constexpr float kTolerance = 100.0f;  // screen units
constexpr float kWarningFrom = 70.0f; // percent of the time limit
constexpr float kHurryFrom = 90.0f;
const Color kWarningTint(255, 150, 150);
const Color kHurryTint(255, 50, 50);

// The clocks' step: the frame time in seconds, none while the game is paused.
float ClockStep() { return static_cast<float>(HNPicture::GetFrameStep()) / 1000.0f; }

// Tints a picture, keeping its alpha.
void Tint(HNPicture& picture, const Color& tint)
{
    picture.SetColors(Color(tint.red, tint.green, tint.blue, picture.GetAlpha()));
}

void SetStarTrail(bool on) { HNParticle2dManager::getinstance()->SetParticle2dPointerEmitterActive(on); }
} // namespace

HSTracingDots::HSTracingDots() = default;

// Init starts a figure afresh, so that one object can show figure after figure: the points and
// dots of an earlier figure go, and every flag, clock and the process are back to their start.
void HSTracingDots::Init(TracingForm form, float timeLimit)
{
    mControlPoints.clear();
    mDots.clear();
    mAcceptingEvents = true;
    mTracingStarted = mFailed = mWon = mFinished = false;
    mStartTime = mFadeTime = mFadeInTime = 0.0f;
    mProcess = PROCESS_FADEIN;
    mVisible = true;
    SetColors(Color());
    LoadSprites();
    CreateFigure(form);
    CreateSpriteFigure();
    mTimeLimit = timeLimit;
    SetAlphaDotAndStart(0);
    mCurrentDot = 0;
}

void HSTracingDots::LoadSprites()
{
    for (int i = 0; i < SPRITE_COUNT; i++)
        mSprites[i] = HFSpriteSetManager::getinstance()->GetSprite(kSpriteNames[i]);
}

void HSTracingDots::CreateFigure(TracingForm form)
{
    if (form < 0 || form >= static_cast<int>(std::size(kFigures))) {
        zt_driver_messagebox("Tracing_from don't exist");
        return;
    }
    const Figure& figure = kFigures[form];
    for (size_t i = 0; i < figure.count; i++) {
        const zt_vector2d pixels(static_cast<float>(figure.points[i].x), static_cast<float>(figure.points[i].y));
        mControlPoints.push_back(kScreenCentre + figure.offset + HNUtils::GetLqdSizeFromRealSize(pixels));
    }
}

// A figure without points (an unknown form) has no start dot to place and no dots.
void HSTracingDots::CreateSpriteFigure()
{
    if (mControlPoints.empty())
        return;
    ShowStartSprite(mSprites[SPRITE_START]);
    for (size_t i = 1; i < mControlPoints.size(); i++) {
        HNPicture dot;
        dot.SetSprite(mSprites[SPRITE_DOT]);
        dot.SetCenterPosition(mControlPoints[i]);
        mDots.push_back(dot);
    }
}

void HSTracingDots::Update(float phaseTime)
{
    switch (mProcess) {
    case PROCESS_FADEIN:
        mFadeInTime += ClockStep();
        if (mFadeInTime <= kFadeInTime)
            SetAlphaDotAndStart(static_cast<int>(255.0f * (mFadeInTime / kFadeInTime)));
        else
            ChangeToProcess(PROCESS_WAITING, phaseTime);
        break;
    case PROCESS_WAITING:
        BlinkDotAndNodeToIndicateTimeLeft(phaseTime);
        if (mTracingStarted) {
            mStartTime = phaseTime;
            ChangeToProcess(PROCESS_TRACING, phaseTime);
        }
        break;
    case PROCESS_TRACING:
        BlinkDotAndNodeToIndicateTimeLeft(phaseTime);
        ProcessTestTracing();
        break;
    case PROCESS_WINNING:
        if (mFadeTime > kFadeOutTime)
            ChangeToProcess(PROCESS_FINISHED, phaseTime);
        else
            FadeAway(kFadeOutTime);
        break;
    case PROCESS_FAILING:
    case PROCESS_FADINGOUT:
        // They end once the start dot has faded to nothing.
        if (GetAlpha() == 0)
            ChangeToProcess(PROCESS_FINISHED, phaseTime);
        else
            FadeAway(mProcess == PROCESS_FAILING ? kFailTime : kFadeOutTime);
        break;
    case PROCESS_FINISHED: break;
    default: zt_driver_messagebox("HSTracingDots::Update:\n wrong CurrentProcess value."); break;
    }
}

void HSTracingDots::FadeAway(float duration)
{
    mFadeTime += ClockStep();
    SetAlphaDotAndStart(static_cast<int>(255.0f * (1.0f - std::min(mFadeTime / duration, 1.0f))));
}

void HSTracingDots::OnEvent(PictureEvent event, float)
{
    if (!mAcceptingEvents)
        return;
    if (event == PictureEvent_PointerEntered) {
        ShowStartSprite(mSprites[SPRITE_START_ACTIVE]);
    } else if (event == PictureEvent_PointerLeft) {
        ShowStartSprite(mSprites[SPRITE_START]);
    } else if (event == PictureEvent_APressed) {
        mTracingStarted = true;
        mVisible = false;
    }
}

bool HSTracingDots::IsInStartHitZOne(zt_vector2d pos) { return IsPositionInsidePicture(pos) != 0; }

bool HSTracingDots::IsInHitZone(zt_vector2d pos)
{
    return !mWon && HasCurrentDot() && mDots[mCurrentDot].IsPositionInsidePicture(pos) != 0;
}

// Without a dot ahead (none at all, or every one reached) there is no line to stay near.
bool HSTracingDots::IsInTolerenceZone(zt_vector2d pos) { return HasCurrentDot() && DistanceToLine(pos) < kTolerance; }

void HSTracingDots::ChangeColorDependOnDistance(zt_vector2d pos)
{
    if (!HasCurrentDot())
        return;
    const int v = static_cast<int>(255.0f * std::min(DistanceToLine(pos) / kTolerance, 1.0f));
    Tint(mDots[mCurrentDot], Color(v, 255 - v, 0));
}

// The distance from pos to the segment from the start dot's centre to the current dot's centre.
float HSTracingDots::DistanceToLine(zt_vector2d pos) const
{
    const zt_vector2d a = GetCenterPosition();
    const zt_vector2d b = mDots[mCurrentDot].GetCenterPosition();
    return zt_eng3d::getdistpointsegment(pos.x, pos.y, 0.0f, a.x, a.y, 0.0f, b.x, b.y, 0.0f);
}

void HSTracingDots::CallWin(float time) { ChangeToProcess(PROCESS_WINNING, time); }

void HSTracingDots::CallFail(float time)
{
    ChangeToProcess(PROCESS_FAILING, time);
    mFailed = true;
}

void HSTracingDots::CallFadeOut(float time) { ChangeToProcess(PROCESS_FADINGOUT, time); }

void HSTracingDots::ChangeToProcess(int process, float)
{
    switch (process) {
    case PROCESS_FADEIN: return;
    case PROCESS_WAITING: break;
    case PROCESS_TRACING: PrepareCPTracing(); break;
    case PROCESS_WINNING: PrepareCPWinning(); break;
    case PROCESS_FAILING: PrepareCPFailing(); break;
    case PROCESS_FADINGOUT: PrepareCPFadeOut(); break;
    case PROCESS_FINISHED: mFinished = true; break;
    default: zt_driver_messagebox("HStravingdot:ChangeToProcess:\n wrong Process value."); return;
    }
    mProcess = process;
}

void HSTracingDots::SetAlphaDotAndStart(int alpha)
{
    SetAlpha(alpha);
    for (HNPicture& dot : mDots)
        dot.SetAlpha(alpha);
}

// The figure starts over from its start dot; the clock of the owner's phase keeps running. The
// star trail that marks a trace is put out with it.
void HSTracingDots::RestartMove()
{
    mTracingStarted = false;
    mAcceptingEvents = true;
    mVisible = true;
    ShowStartSprite(mSprites[SPRITE_START]);
    TintDots(255, 255, 255);
    for (HNPicture& dot : mDots)
        dot.mVisible = true;
    mCurrentDot = 0;
    mProcess = PROCESS_WAITING;
    SetStarTrail(false);
}

void HSTracingDots::Render()
{
    HNPicture::Render();
    for (HNPicture& dot : mDots)
        dot.Render();
}

void HSTracingDots::PrepareCPTracing()
{
    mAcceptingEvents = false;
    SetAlphaDotAndStart(255);
    TintDots(255, 255, 255);
    Tint(*this, Color());
    ShowStartSprite(mSprites[SPRITE_START_ACTIVE]);
    SetStarTrail(true);
}

void HSTracingDots::PrepareCPWinning()
{
    mFadeTime = 0.0f;
    Tint(*this, Color());
    SetStarTrail(false);
}

void HSTracingDots::PrepareCPFailing()
{
    mFadeTime = 0.0f;
    mAcceptingEvents = false;
    TintDots(255, 0, 0);
    SetStarTrail(false);
}

void HSTracingDots::PrepareCPFadeOut()
{
    mFadeTime = 0.0f;
    mAcceptingEvents = false;
    SetStarTrail(false);
}

// From 70 % of the time limit the figure turns reddish and flickers every fifth percent; from
// 90 % redder, every other percent. A figure without time is at its end at once.
void HSTracingDots::BlinkDotAndNodeToIndicateTimeLeft(float phaseTime)
{
    const float p = mTimeLimit > 0.0f ? 100.0f * phaseTime / mTimeLimit : kHurryFrom;
    const int whole = zt_str_floattoint(p);
    if (p < kWarningFrom) {
        SetAlphaDotAndStart(255);
    } else if (p < kHurryFrom) {
        Tint(*this, kWarningTint);
        SetAlphaDotAndStart(whole % 5 == 0 ? 75 : 255);
    } else {
        Tint(*this, kHurryTint);
        SetAlphaDotAndStart(whole % 2 == 0 ? 50 : 255);
    }
}

// Holding A with the pointer near the line collects the dot ahead when the pointer reaches it;
// letting go of A or straying starts the figure over.
void HSTracingDots::ProcessTestTracing()
{
    if (!mTracingStarted)
        return;
    const int a = HNUtils::GetAButtonState();
    const zt_vector2d pointer = HFCursor::getinstance()->GetCenterPosition();
    if ((a != 1 && a != 2) || !IsInTolerenceZone(pointer)) {
        RestartMove();
        return;
    }
    ChangeColorDependOnDistance(pointer);
    if (!IsInHitZone(pointer))
        return;
    mDots[mCurrentDot++].mVisible = false;
    if (HasCurrentDot())
        return;
    mWon = true;
    ChangeToProcess(PROCESS_WINNING, 0.0f);
}

// The start dot keeps its centre on the figure's first point whatever the size of its sprite; a
// figure without points has no start dot to show.
void HSTracingDots::ShowStartSprite(HFSprite* sprite)
{
    if (mControlPoints.empty())
        return;
    SetSprite(sprite);
    SetCenterPosition(mControlPoints[0]);
}

void HSTracingDots::TintDots(int red, int green, int blue)
{
    for (HNPicture& dot : mDots)
        Tint(dot, Color(red, green, blue));
}
