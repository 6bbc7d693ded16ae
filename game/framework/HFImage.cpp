/*
 * Draws a widget as one textured quad, upright, rotated about its centre or turned by a quarter.
 * Create takes the sprite and the two mode flags from the description, and Render picks the
 * matching quad, with spinning taking precedence over turned. Sprites come by name from the sprite
 * set manager.
 */
#include "game/framework/HFImage.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

// The sprite drawn by an image that has none.
constexpr const char kFallbackSprite[] = "WhiteBackground";

HFSprite* findsprite(const char* name) { return HFSpriteSetManager::getinstance()->GetSprite(name); }

// One vertex of the quad with its texture corner.
void corner(float x, float y, float depth, float u, float v)
{
    zt_render::vertex(x, y, depth, 0.0f, 0.0f, 0.0f);
    zt_render::mapchannel(u, v);
}

} // namespace

int HFImage::Create(HFWidgetDesc* desc)
{
    HFWidget::Create(desc);
    // The description must really be an HFImageDesc, as the cast is not checked.
    auto* image = static_cast<HFImageDesc*>(desc);
    mCurrentSprite = findsprite(image->mSpriteName.getstrbuffer());
    mIsTurned = image->mTurned;
    mIsSpinning = image->mSpinning;
    // The axis runs through the middle of the rectangle. For x 10, y 20, width 100 and height 40
    // it goes from (60, 60) to (60, 20) when turned, else from (10, 40) to (110, 40).
    if (mIsTurned != 0) {
        mAxisStart = {mX + mWidth * 0.5f, mY + mHeight};
        mAxisEnd = {mX + mWidth * 0.5f, mY};
    } else {
        mAxisStart = {mX, mY + mHeight * 0.5f};
        mAxisEnd = {mX + mWidth, mY + mHeight * 0.5f};
    }
    return mCurrentSprite != nullptr ? 1 : 0;
}

void HFImage::FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index)
{
    static_cast<HFImageDesc*>(desc)->mSpriteName =
        HFUtils::GetStringFromField(field, Key("SpriteName_", index).c_str());
    HFWidget::FillWidgetDescFromField(field, desc, index);
}

void HFImage::SetSprite(zt_string name)
{
    // The lookup is skipped when the current sprite already has this name.
    if (mCurrentSprite != nullptr && !mCurrentSprite->HasName(name))
        mCurrentSprite = findsprite(name.getstrbuffer());
}

void HFImage::SetSprite(const char* name)
{
    if (mCurrentSprite != nullptr && zt_str_cmp(mCurrentSprite->GetName().getstrbuffer(), name) != 0)
        mCurrentSprite = findsprite(name);
}

int HFImage::Render()
{
    HFWidget::Render();
    // The fallback is stored, so later frames do not search for it again.
    if (mCurrentSprite == nullptr)
        mCurrentSprite = findsprite(kFallbackSprite);
    if (mCurrentSprite == nullptr || mVisible == 0)
        return 1;
    zt_render::shader(0, HNUtils::GetMaterialIndex(mCurrentSprite->GetTextureName().getstrbuffer()), mColor.alpha,
                      mColor.red, mColor.green, mColor.blue, mRenderMode);
    zt_render::begin(0);
    // The angle grows once per drawn frame, so the spin rate follows the frame rate and pauses
    // while the image is hidden.
    if (mIsSpinning != 0)
        mAngle += mSpinSpeed;
    if (mIsSpinning == 0 && mIsTurned != 0)
        RenderTurned(mZIndex);
    else
        RenderRotated(mZIndex);
    zt_render::end();
    return 1;
}

void HFImage::RenderRotated(float depth)
{
    const float sx = mCurrentSprite->GetX(), sy = mCurrentSprite->GetY();
    const float sw = mCurrentSprite->GetWidth(), sh = mCurrentSprite->GetHeight();
    const float hw = mWidth * 0.5f, hh = mHeight * 0.5f;
    const float cx = mX + hw, cy = mY + hh;
    const int angle = zt_eng3d::degtoang(mAngle);
    // Corners are offsets from the centre, each with its texture corner, so the rotation leaves
    // the centre in place; cx and cy are added afterwards.
    const float corners[4][4] = {
        {-hw, -hh, sx, sy}, {-hw, hh, sx, sy + sh}, {hw, hh, sx + sw, sy + sh}, {hw, -hh, sx + sw, sy}};
    for (const auto& c : corners) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        zt_eng3d::rotatepoint3d(c[0], c[1], 0.0f, 0, 0, angle, &x, &y, &z);
        corner(cx + x, cy + y, depth, c[2], c[3]);
    }
}

void HFImage::RenderTurned(float depth)
{
    const float sx = mCurrentSprite->GetX(), sy = mCurrentSprite->GetY();
    const float sw = mCurrentSprite->GetWidth(), sh = mCurrentSprite->GetHeight();
    // The rectangle stays as it is and the texture corners move round by one place: (mX, mY) takes
    // (sx + sw, sy) instead of (sx, sy). mAngle plays no part here.
    corner(mX, mY, depth, sx + sw, sy);
    corner(mX, mY + mHeight, depth, sx, sy);
    corner(mX + mWidth, mY + mHeight, depth, sx, sy + sh);
    corner(mX + mWidth, mY, depth, sx + sw, sy + sh);
}
