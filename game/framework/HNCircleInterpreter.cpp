#include "game/framework/HNCircleInterpreter.hpp"

namespace {
constexpr int kCounterMaximum = 20;
// The interpreter turns inactive when the counter falls below the first, active when it passes
// the second.
constexpr int kInactiveBelow = 4;
constexpr int kActiveAbove = 16;
// An upward push at least this strong starts or closes a circle.
constexpr float kPush = 1.5f;
// The sideways swing that completes a circle's middle.
constexpr float kSwing = 1.0f;
// More sideways reversals than this within one motion cancel the recorded extremes.
constexpr int kMostReversals = 2;

float Sign(float change) { return change > 0.0f ? 1.0f : change < 0.0f ? -1.0f : 0.0f; }
} // namespace

HNCircleInterpreter::Detector HNCircleInterpreter::sDetector = {};

HNCircleInterpreter::HNCircleInterpreter() : mMotionCounter(0), mIsActive(false), mLastSample(), mSmoothedAccel() {}

void HNCircleInterpreter::ResetDetector() { sDetector = Detector(); }

void HNCircleInterpreter::OnAccelEvent(const HNWiimote::AccelEvent& event)
{
    mSmoothedAccel = (event.mAccel + 3.0f * mSmoothedAccel) * 0.25f;
    mMotionCounter = CountMotion(mMotionCounter, mSmoothedAccel, kCounterMaximum);
    if (mIsActive && mMotionCounter < kInactiveBelow)
        mIsActive = false;
    else if (!mIsActive && mMotionCounter > kActiveAbove)
        mIsActive = true;
    if (!mIsActive || IsInDeadBand(mSmoothedAccel, mLastSample))
        return;
    // Kept before the analysis, whose event a listener may answer by deleting the interpreter.
    mLastSample = mSmoothedAccel;
    Analyze(mSmoothedAccel);
}

zt_vector3d HNCircleInterpreter::ComputeAccelDirection(const zt_vector3d& previous, const zt_vector3d& current) const
{
    return zt_vector3d(Sign(current.x - previous.x), Sign(current.y - previous.y), 0.0f);
}

void HNCircleInterpreter::RecordSwing(const zt_vector3d& sample)
{
    Detector& d = sDetector;
    if (d.prevAcc.x < 0.0f) {
        d.XMin = sample.x;
        if (d.XMax != 0.0f && d.XMax - sample.x >= kSwing)
            d.motionStarted = false;
    } else if (d.prevAcc.x > 0.0f) {
        d.XMax = sample.x;
        if (d.XMin != 0.0f && sample.x - d.XMin >= kSwing)
            d.motionStarted = false;
    }
}

void HNCircleInterpreter::Analyze(const zt_vector3d& sample) const
{
    Detector& d = sDetector;
    const zt_vector3d dir = ComputeAccelDirection(d.prevAcc, sample);
    if (dir.x != d.prevDir.x && d.motionStarted) {
        d.XVariationCount++;
        if (d.XVariationCount > kMostReversals)
            d.XMin = d.XMax = d.YMax = 0.0f;
        else
            RecordSwing(sample);
    }
    bool closed = false;
    if (dir.y != d.prevDir.y) {
        if (d.prevAcc.y < 0.0f) {
            d.YMax = 0.0f;
        } else if (sample.y >= kPush) {
            closed = !d.motionStarted && d.YMax == 0.0f;
            d.motionStarted = true;
            d.XVariationCount = 0;
            d.XMin = d.XMax = 0.0f;
            d.YMax = sample.y;
        }
    }
    d.prevDir = dir;
    d.prevAcc = sample;
    if (closed)
        TriggerEvent(CircleEvent(*this));
}
