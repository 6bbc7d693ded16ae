// The circle interpreter: raises a CircleEvent each time the player has drawn one circle with
// the remote. Once the remote has been clearly moving for a while, a small state machine watches
// the signs of the smoothed acceleration's changes: a strong upward push starts a circle, a wide
// enough sideways swing completes its middle, a downward phase clears the start, and the next
// strong upward push closes the circle.
#pragma once
#include "game/framework/HNAccelInterpreter.hpp"

class HNCircleInterpreter : public HNAccelInterpreter
{
public:
    class CircleEvent : public InputEvent
    {
    public:
        explicit CircleEvent(const HNInputDevice& device) : InputEvent(device) {}
    };

    // The detector's state. One record serves every circle interpreter for the whole run, so a
    // circle begun under one interpreter carries over to the next.
    struct Detector
    {
        zt_vector3d prevAcc;
        zt_vector3d prevDir;
        bool motionStarted;
        int XVariationCount;
        float XMin;
        float XMax;
        float YMax;
    };

    HNCircleInterpreter();

    void OnAccelEvent(const HNWiimote::AccelEvent& event) override;
    // One step of the detector with a smoothed sample; raises a CircleEvent at a closing push.
    void Analyze(const zt_vector3d& sample) const;
    // (sign of the x change, sign of the y change, 0), each sign -1, 0 or 1.
    zt_vector3d ComputeAccelDirection(const zt_vector3d& previous, const zt_vector3d& current) const;
    bool IsActive() const { return mIsActive; }

    static const Detector& GetDetector() { return sDetector; }
    // Zeroes the shared detector, as at start-up.
    static void ResetDetector();

private:
    // Ends the circle's middle when the swing between the recorded x extremes reaches 1.0.
    static void RecordSwing(const zt_vector3d& sample);

    static Detector sDetector;

    int mMotionCounter;
    bool mIsActive;
    zt_vector3d mLastSample;
    zt_vector3d mSmoothedAccel;
};
