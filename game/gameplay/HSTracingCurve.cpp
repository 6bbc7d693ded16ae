#include "game/gameplay/HSTracingCurve.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"

namespace {
constexpr float kOffset = 40.0f;     // distance of the control points from the straight line
constexpr float kTraceSpeed = 35.0f; // screen units a second
constexpr int kDurationSamples = 20;
constexpr float kDotGap = 15.0f; // screen units between two dots
constexpr const char kDotSprite[] = "TracingDot";
} // namespace

void HSTracingCurve::Init(zt_vector2d start, zt_vector2d end, int form, int side, float tracingDuration)
{
    mP0 = start;
    mP3 = end;
    mForm = form;
    mSide = side;
    mTracingDuration = tracingDuration;
    // The control points come first: the duration is measured along the curve they shape.
    GenerateControlPoint();
    if (mTracingDuration == -1.0f)
        CalculateTracingDuration();
    GenerateDotLine();
}

// The normal n of the straight line points down the screen for a trace from left to right; the
// side chooses which way the curve bends. A curve whose ends coincide has no direction: both
// control points then lie on P0.
void HSTracingCurve::GenerateControlPoint()
{
    const zt_vector2d D = mP3 - mP0;
    const bool none = D.x == 0.0f && D.y == 0.0f;
    const zt_vector2d d = none ? zt_vector2d(0.0f, 0.0f) : D / D.Length();
    const zt_vector2d n(-d.y, d.x);
    const zt_vector2d offset = n * kOffset * (mSide == 0 ? 1.0f : -1.0f);
    switch (mForm) {
    case TRACING_CURVE: // a gentle arc to one side
        mC1 = mP0 + D * 1.0f / 3.0f + offset;
        mC2 = mP0 + D * 2.0f / 3.0f + offset;
        break;
    case TRACING_REVERSE: // an S that crosses the straight line
        mC1 = mP0 + D * 1.0f / 3.0f + offset * 1.5f;
        mC2 = mP0 + D * 2.0f / 3.0f - offset * 1.5f;
        break;
    case TRACING_MOUNTAIN: // a high single hump
        mC1 = mP0 + D * 1.5f / 3.0f + offset * 2.0f;
        mC2 = mC1;
        break;
    case TRACING_BUBBLE: // a loop: the control points lie behind the start and beyond the end
        mC1 = mP0 - D * 2.0f / 3.0f + offset * 2.0f;
        mC2 = mP0 + D * 5.0f / 3.0f + offset * 2.0f;
        break;
    default: zt_driver_messagebox("HSMusicalNoteTracing::CalculatecontrolPoint// no form define."); break;
    }
}

// The cubic Bezier curve (1 - t)^3 P0 + 3 t (1 - t)^2 C1 + 3 t^2 (1 - t) C2 + t^3 P3, written
// relative to P0: the weights then need not add up to exactly 1 in single precision, so a curve
// whose points all coincide stays on that point and measures no length at all.
zt_vector2d HSTracingCurve::GetBezierPosition(float t) const
{
    const float u = 1.0f - t;
    return mP0 + (mC1 - mP0) * (3.0f * t * u * u) + (mC2 - mP0) * (3.0f * t * t * u) + (mP3 - mP0) * (t * t * t);
}

float HSTracingCurve::CalculateDistanceOfBezierCurve(int samples) const
{
    float length = 0.0f;
    for (int i = 0; i <= samples - 2; i++) {
        const zt_vector2d a = GetBezierPosition(static_cast<float>(i) / static_cast<float>(samples));
        const zt_vector2d b = GetBezierPosition(static_cast<float>(i + 1) / static_cast<float>(samples));
        length += (b - a).Length();
    }
    return length;
}

void HSTracingCurve::CalculateTracingDuration()
{
    mTracingDuration = CalculateDistanceOfBezierCurve(kDurationSamples) / kTraceSpeed;
}

// Dots are spread evenly in t rather than along the length; the note sits at t = 0 and the end
// node at t = 1, so neither end gets a dot, and even a curve of no length gets one, at t = 1/2.
void HSTracingCurve::GenerateDotLine()
{
    HFSprite* sprite = HFSpriteSetManager::getinstance()->GetSprite(kDotSprite);
    HNPicture measure;
    measure.SetSprite(sprite);
    const float spacing = measure.GetWidth() + kDotGap;
    const int n = zt_str_floattoint(CalculateDistanceOfBezierCurve(kDurationSamples) / spacing);
    mDots.clear();
    mDotPositions.clear();
    for (int i = 1; i <= n + 1; i++) {
        HNPicture dot;
        dot.SetSprite(sprite);
        dot.SetCenterPosition(GetBezierPosition(static_cast<float>(i) / static_cast<float>(n + 2)));
        mDots.push_back(dot);
        mDotPositions.push_back(dot.GetCenterPosition());
    }
    mCurrentDot = 0;
}
