// A fixed camera placement: position, pitch, yaw and roll, and field of view (engine angle units,
// 8192 to a turn). Owned by whoever passes it to the camera.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

class HFViewpoint : public HFObject
{
public:
    zt_vector3d mPosition;
    int mAngleX = 0;
    int mAngleY = 0;
    int mAngleZ = 0;
    int mFov = 0;
};
