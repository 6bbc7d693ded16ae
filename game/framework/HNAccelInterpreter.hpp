// Base of the recognisers that follow the acceleration of one remote (the motion and circle
// interpreters): it binds to the remote, hands the remote's acceleration events to the
// recogniser, and holds the two steps they share, the count of moving samples and the dead band.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNWiimote.hpp"

class HNAccelInterpreter : public HNInputDevice
{
public:
    // Forwards the acceleration events of the bound remote (remote or Nunchuk alike) to its
    // owner and ignores every other kind.
    class AccelEventListener : public InputEventListener
    {
    public:
        explicit AccelEventListener(HNAccelInterpreter* owner) : mOwner(owner) {}
        void OnEvent(const InputEvent& event) override;

    private:
        HNAccelInterpreter* mOwner;
    };

    // Stops listening to the bound remote.
    ~HNAccelInterpreter() override;

    // Stops listening to the remote bound before (if any) and listens to this one.
    void BindController(HNWiimote& remote);
    // One step of the recogniser.
    virtual void OnAccelEvent(const HNWiimote::AccelEvent& event) = 0;

protected:
    HNAccelInterpreter();

    // The counter of moving samples after one more sample: down by one (not below 0) when the
    // smoothed acceleration is about gravity's alone (the remote at rest), else up by one (not
    // above maximum).
    static int CountMotion(int counter, const zt_vector3d& smoothed, int maximum);
    // True when the sample lies within 0.2 of the last one on every axis: too close to count.
    static bool IsInDeadBand(const zt_vector3d& sample, const zt_vector3d& last);

private:
    void Unbind();

    AccelEventListener mListener;
    HNWiimote* mRemote;
};
