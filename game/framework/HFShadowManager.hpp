// Blob shadows: the shadow sprite laid flat on the ground under a character as a decal, fading
// and growing as the character rises above the ground, optionally tilted to the ground's slope.
// Each mini-game embeds one manager; entities ask it for their shadow every frame.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"

class zt_base;
class HFSprite;

class HFShadowManager
{
public:
    enum _eProjectionMode
    {
        PROJECTION_POSITION = 0, // at the position, 1 unit lower; full opacity and size
        PROJECTION_GROUND = 1,   // at the given ground height, fading with the height above it
        PROJECTION_SWEEP = 2     // on the ground found below, tilted to its slope, fading
    };

    HFShadowManager() = default;

    // Takes the sprite of that name ("ShadowSprite" for an empty name); 0 for a null name. A
    // missing sprite leaves the manager without shadows.
    int Load(const char* spriteName);
    void RenderShadow(zt_base& base, zt_vector3d position, float size, _eProjectionMode mode, float groundHeight,
                      float probeOffset);

    zt_vector2d mRectanglePosition{0.0f, 0.0f}; // 1/256 of the texture
    zt_vector2d mRectangleSize{0.0f, 0.0f};
    HFSprite* mSprite = nullptr; // not owned
    int mColor[3] = {255, 255, 255};
    zt_string mSpriteName;
};
