/*
 * Draws a ground shadow as a flat decal that grows and fades with the height of its caster. Load
 * picks the sprite and keeps its texture rectangle; RenderShadow finds the ground point for the
 * chosen mode and draws there, or does nothing while no sprite was found.
 */
#include "game/framework/HFShadowManager.hpp"

#include <algorithm>

#include "engine/core/zt_str.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFUtils.hpp"

namespace {
// From this height above the ground a shadow is three times its size and no longer visible.
constexpr float kFadeHeight = 300.0f;
constexpr float kSweepRadius = 0.1f;
constexpr int kSweepCollisionId = 1;
constexpr int kSweepFlags = -1;
} // namespace

int HFShadowManager::Load(const char* spriteName)
{
    if (spriteName == nullptr)
        return 0;
    mSpriteName = spriteName;
    if (mSpriteName.getsize() == 0)
        mSpriteName = "ShadowSprite";
    // The sprite sets must be loaded by now. A sprite that is not found still gives 1, and only
    // turns the drawing off.
    mSprite = HFSpriteSetManager::getinstance()->GetSprite(mSpriteName.getstrbuffer());
    if (mSprite != nullptr) {
        mRectanglePosition = zt_vector2d(mSprite->GetX(), mSprite->GetY());
        mRectangleSize = zt_vector2d(mSprite->GetWidth(), mSprite->GetHeight());
    }
    return 1;
}

// A character 150 units above the ground casts a shadow twice its size at half opacity.
void HFShadowManager::RenderShadow(zt_base& base, zt_vector3d position, float size, _eProjectionMode mode,
                                   float groundHeight, float probeOffset)
{
    if (mSprite == nullptr)
        return;
    zt_vector3d p = position;
    int tiltX = 0;
    int tiltZ = 0;
    if (mode == PROJECTION_SWEEP) {
        p.y += probeOffset;
        zt_vector3d normal;
        zt_base_testcol3dcylinder(base.getbaseclass(), kSweepCollisionId, &p.x, &p.y, &p.z, &normal.x, &normal.y,
                                  &normal.z, kSweepFlags, position.x, position.y, position.z, kSweepRadius);
        // At 8192 units a turn, 2048 is a quarter turn. On level ground normal.x and normal.z are
        // both 0, so both tilts are equal.
        tiltX = 2048 + zt_eng3d::getarccos(normal.z);
        tiltZ = 2048 + zt_eng3d::getarccos(normal.x);
    } else if (mode == PROJECTION_GROUND) {
        p.y = groundHeight;
    }
    // At a height of 75 the fade is 0.25, which gives 1.5 times the size and an opacity of 191.
    const float fade =
        mode == PROJECTION_POSITION ? 0.0f : std::min(zt_eng3d::fabsolute(p.y - position.y) / kFadeHeight, 1.0f);
    // Shifted only after the fade is worked out, so this unit does not count as height.
    p.y -= 1.0f;
    const int material =
        g_pMiniGame != nullptr ? g_pMiniGame->GetMaterialIndex(mSprite->GetTextureName().getstrbuffer()) : 0;
    HFUtils::RenderPlanarGroundDecal(&base, p, size * (1.0f + 2.0f * fade), material, mRectanglePosition,
                                     mRectangleSize, zt_str_floattoint(255.0f * (1.0f - fade)), mColor[0], mColor[1],
                                     mColor[2], tiltX, 0, tiltZ);
}
