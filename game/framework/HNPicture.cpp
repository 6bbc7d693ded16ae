#include "game/framework/HNPicture.hpp"

#include "game/framework/HFMiniGame.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
// Quarter and half turns in engine angle units (8192 a turn).
constexpr int kQuarterTurn = 2048;
constexpr int kHalfTurn = 4096;
// Render flags of the game's 2D quads.
constexpr int kQuadFlags = 18;
// Pictures lie this far behind the platform's near limit.
constexpr float kPictureDepth = 13.0f;
} // namespace

HNPicture::HNPicture() : mZOrder(zt_driver::getznearlimit() + kPictureDepth) {}

int HNPicture::GetFrameStep() { return g_pApp != nullptr && g_pApp->IsPaused() ? 0 : zt_driver::gettimer(); }

void HNPicture::SetSprite(HFSprite* sprite)
{
    mSprite = sprite;
    if (mSprite == nullptr)
        return;
    UpdateSpriteMaterialIndex();
    UpdateDisplayData();
    mRotationCenter = GetCenterPosition();
    UpdateCorners();
}

void HNPicture::SetSprite(const char* name) { SetSprite(HFSpriteSetManager::getinstance()->GetSprite(name)); }

// The material of the sprite's texture in the running mini-game's level, which the picture is
// drawn with. Without a running mini-game there is no level to take it from: the picture keeps
// the material it had, and no developer message is shown (pictures are set up outside mini-games
// by the application's own screens and by tests, where such a message would be noise).
void HNPicture::UpdateSpriteMaterialIndex()
{
    if (g_pMiniGame == nullptr)
        return;
    mMaterialIndex = g_pMiniGame->GetMaterialIndex(mSprite->GetTextureName().getstrbuffer());
}

// The half sizes in screen units and the angle of the diagonal, from which the corners follow.
void HNPicture::UpdateDisplayData()
{
    const float width = mSprite->GetWidth();
    const float height = mSprite->GetHeight();
    // A rectangle without width has an upright diagonal (its quotient would divide by zero).
    mTetaZero = width == 0.0f ? kQuarterTurn : zt_eng3d::radtoang(std::atan(height / width));
    // A flat rectangle has a zero cosine or sine, which has no inverse: the old inverses stay.
    if (zt_eng3d::fastmodulo(static_cast<float>(mTetaZero), static_cast<float>(kQuarterTurn)) == 0.0f) {
        zt_driver_messagebox("HNPicture::UpdateDisplayData():\n mTetaZero = 0 [PI/2], div by zero!");
    } else {
        mInvCosTetaZero = 1.0f / zt_eng3d::getfcos(mTetaZero);
        mInvSinTetaZero = 1.0f / zt_eng3d::getfsin(mTetaZero);
    }
    const float textureSize = mSprite->GetTextureSize();
    mHalfWidth = 0.5f * HNUtils::GetLqdSizeFromRealWidth(textureSize * width / 256.0f);
    mHalfHeight = 0.5f * HNUtils::GetLqdSizeFromRealHeight(textureSize * height / 256.0f);
    mSpriteWidth = width;
    mSpriteHeight = height;
}

zt_vector2d HNPicture::Corner(int angle, float dx, float dy) const
{
    return zt_vector2d(mRotationCenter.x + dx * zt_eng3d::getfcos(angle),
                       mRotationCenter.y - dy * zt_eng3d::getfsin(angle));
}

// Each corner lies on the ellipse of half axes dx, dy about the centre, at the diagonal's angle
// from the picture's angle; scale x and y stretch along the screen's axes.
void HNPicture::UpdateCorners()
{
    const float dx = mInvCosTetaZero * mScale * mScaleX * mHalfWidth;
    const float dy = mInvSinTetaZero * mScale * mScaleY * mHalfHeight;
    mTRCorner = Corner(mAngle + mTetaZero, dx, dy);
    mTLCorner = Corner(mAngle + kHalfTurn - mTetaZero, dx, dy);
    mBLCorner = Corner(mAngle + kHalfTurn + mTetaZero, dx, dy);
    mBRCorner = Corner(mAngle - mTetaZero, dx, dy);
}

zt_vector2d HNPicture::GetCenterPosition() const { return mPosition + zt_vector2d(mHalfWidth, mHalfHeight); }

void HNPicture::SetPosition(zt_vector2d position) { Move(position - mPosition); }

void HNPicture::SetPositionY(float y) { MoveY(y - mPosition.y); }

void HNPicture::SetCenterPosition(zt_vector2d center)
{
    if (mSprite == nullptr) {
        zt_driver_messagebox("HNPicture::SetCenterPosition():\n mSprite = NULL, can not set center pos.");
        return;
    }
    Move(center - GetCenterPosition());
}

void HNPicture::SetCenterPositionX(float x)
{
    if (mSprite == nullptr) {
        zt_driver_messagebox("HNPicture::SetCenterPositionX():\n mSprite = NULL, can not set center pos.");
        return;
    }
    MoveX(x - GetCenterPosition().x);
}

void HNPicture::SetCenterPositionY(float y)
{
    if (mSprite == nullptr) {
        zt_driver_messagebox("HNPicture::SetCenterPositionY():\n mSprite = NULL, can not set center pos.");
        return;
    }
    MoveY(y - GetCenterPosition().y);
}

void HNPicture::Move(zt_vector2d offset)
{
    mPosition += offset;
    mRotationCenter = GetCenterPosition();
    mTLCorner += offset;
    mBLCorner += offset;
    mTRCorner += offset;
    mBRCorner += offset;
}

void HNPicture::MoveX(float dx) { Move(zt_vector2d(dx, 0.0f)); }

void HNPicture::MoveY(float dy) { Move(zt_vector2d(0.0f, dy)); }

void HNPicture::SetAngle(float radians) { SetAngle(zt_eng3d::radtoang(radians)); }

void HNPicture::SetAngle(int angle)
{
    mAngle = angle;
    UpdateCorners();
}

void HNPicture::Rotate(int angle) { SetAngle(mAngle + angle); }

void HNPicture::SetScale(float scale)
{
    mScale = scale;
    UpdateCorners();
}

void HNPicture::SetScaleX(float scale)
{
    mScaleX = scale;
    UpdateCorners();
}

void HNPicture::SetScaleY(float scale)
{
    mScaleY = scale;
    UpdateCorners();
}

float HNPicture::GetWidth() const { return 2.0f * mHalfWidth * mScale * mScaleX; }

float HNPicture::GetHeight() const { return 2.0f * mHalfHeight * mScale * mScaleY; }

void HNPicture::ScaleProportionnallyToLqdSize(float width, float height)
{
    // A picture without size has no proportions to keep.
    if (mHalfWidth == 0.0f || mHalfHeight == 0.0f)
        return;
    const float byWidth = width / (2.0f * mHalfWidth);
    const float byHeight = height / (2.0f * mHalfHeight);
    mScale = byWidth < byHeight ? byWidth : byHeight;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    UpdateCorners();
}

void HNPicture::ScaleToLqdSize(float width, float height, bool centred)
{
    if (mHalfWidth == 0.0f || mHalfHeight == 0.0f)
        return;
    mScale = 1.0f;
    mScaleX = width / (2.0f * mHalfWidth);
    mScaleY = height / (2.0f * mHalfHeight);
    UpdateCorners();
    if (!centred)
        Move(zt_vector2d(mHalfWidth * (mScaleX - 1.0f), mHalfHeight * (mScaleY - 1.0f)));
}

void HNPicture::ScaleXFromTLCorner(float scale)
{
    const float left = mTLCorner.x;
    SetScaleX(scale);
    MoveX(left - mTLCorner.x);
}

void HNPicture::DrawPartSpriteWidthFromTLCorner(float fraction)
{
    if (mSprite == nullptr)
        return;
    HFUtils::Clamp(fraction, 0.0f, 1.0f);
    mSprite->SetWidth(mSpriteWidth * fraction);
    ScaleXFromTLCorner(fraction);
}

void HNPicture::Scroll(float dx, float dy)
{
    if (mSprite == nullptr)
        return;
    mSprite->SetX(mSprite->GetX() + dx);
    mSprite->SetY(mSprite->GetY() + dy);
}

int HNPicture::GetMapXInPixel()
{
    if (mSprite == nullptr) {
        zt_driver_messagebox("HNPicture::GetMapXInPixel:\n mSprite = NULL");
        return -1;
    }
    return zt_str_floattoint(mSprite->GetTextureSize() * mSprite->GetX() / 256.0f);
}

int HNPicture::GetMapYInPixel()
{
    if (mSprite == nullptr) {
        zt_driver_messagebox("HNPicture::GetMapYInPixel:\n mSprite = NULL");
        return -1;
    }
    return zt_str_floattoint(mSprite->GetTextureSize() * mSprite->GetY() / 256.0f);
}

void HNPicture::InitFade(bool fadeIn, float seconds, int fromAlpha, int toAlpha)
{
    mFadeIn = fadeIn;
    mFadeTimeLeft = seconds;
    mFadeDuration = seconds;
    if (fromAlpha == -1 || toAlpha == -1) {
        mFadeStartAlpha = fadeIn ? 0 : mColor.alpha;
        mFadeEndAlpha = fadeIn ? mColor.alpha : 0;
        return;
    }
    mColor.alpha = toAlpha;
    mFadeStartAlpha = fromAlpha;
    mFadeEndAlpha = toAlpha;
}

// One frame of the running fade: the displayed alpha moves from the start to the end alpha.
void HNPicture::UpdateFade()
{
    if (mFadeDuration <= 0.0f)
        return;
    mFadeTimeLeft -= static_cast<float>(GetFrameStep()) / 1000.0f;
    if (mFadeTimeLeft <= 0.0f) {
        mFadeTimeLeft = 0.0f;
        mFadeDuration = 0.0f;
        if (!mFadeIn && mFadeEndAlpha == 0)
            mVisible = false;
        return;
    }
    const float ratio = mFadeTimeLeft / mFadeDuration;
    if (mFadeIn)
        mVisible = true;
    mDisplayedAlpha = mFadeEndAlpha + zt_str_floattoint(ratio * static_cast<float>(mFadeStartAlpha - mFadeEndAlpha));
}

void HNPicture::MapChannelVertex(zt_vector2d corner, float u, float v) const
{
    zt_render::vertex(corner.x, corner.y, mZOrder, 0.0f, 0.0f, 0.0f);
    zt_render::mapchannel(u, v);
}

void HNPicture::Render()
{
    if (mSprite == nullptr)
        return;
    mDisplayedAlpha = mColor.alpha;
    UpdateFade();
    if (!mVisible)
        return;
    const float x = mSprite->GetX();
    const float y = mSprite->GetY();
    const float w = mSprite->GetWidth();
    const float h = mSprite->GetHeight();
    zt_render::shader(0, mMaterialIndex, mDisplayedAlpha, mColor.red, mColor.green, mColor.blue, kQuadFlags);
    zt_render::begin(0);
    MapChannelVertex(mTLCorner, x, y);
    MapChannelVertex(mBLCorner, x, y + h);
    MapChannelVertex(mBRCorner, x + w, y + h);
    MapChannelVertex(mTRCorner, x + w, y);
    zt_render::end();
}

int HNPicture::IsPositionInsidePicture(zt_vector2d point)
{
    const zt_vector2d c = GetCenterPosition();
    const float halfWidth = GetWidth() / 2.0f;
    const float halfHeight = GetHeight() / 2.0f;
    const bool insideX = c.x - halfWidth <= point.x && point.x <= c.x + halfWidth;
    const bool insideY = c.y - halfHeight <= point.y && point.y <= c.y + halfHeight;
    return insideX && insideY ? 1 : 0;
}
