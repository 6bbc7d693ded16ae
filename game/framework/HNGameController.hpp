// The remote's pointer position and acceleration for the cursor and the gameplays.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

class HNWiimote;

class HNGameController : public zt_singleton<HNGameController>, public HFObject
{
public:
    HNGameController();
    HNGameController(const HNGameController&) = delete;
    HNGameController& operator=(const HNGameController&) = delete;

    // The midpoint of the first two pointer dots, in screen pixels.
    zt_vector2d GetWiimoteAbsolutePosition() const;
    // The remote's current acceleration in g.
    zt_vector3d GetWiimoteAccel() const;

private:
    HNWiimote* mWiimote;
};
