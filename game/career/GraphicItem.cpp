/*
 * Drives an item made of two pictures: shared setters, a timed card flip, a straight flight with a
 * spin, and a text label. The setters go through EachPicture, which passes over a picture without
 * a sprite, so sprites must be set before position, alpha or visibility. UpdateFlip and
 * UpdateDisplacement count down by zt_driver::gettimer and write their results through those same
 * setters. For a flight, home, target and durations are filled in first, then StartMoving arms the
 * countdowns.
 */
#include "game/career/GraphicItem.hpp"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kItemDepth = 13.0f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kUnitsPerHalfTurn = 4096.0f;
const zt_vector2d kLabelFontSize{11.34f, 12.96f};
constexpr float kLabelGap = 5.0f;

float Near() { return zt_driver::getznearlimit(); }

// Compares sprite pointers, not names. The null test keeps a picture without a sprite from
// matching a lookup that gives null.
bool Shows(const HNPicture& picture, const char* name)
{
    const HFSprite* sprite = picture.GetSprite();
    return sprite != nullptr && sprite == HFSpriteSetManager::getinstance()->GetSprite(name);
}
} // namespace

void GraphicItem::InitGraphic(zt_string main)
{
    mMainPicture.SetSprite(main.getstrbuffer());
    mMainPicture.SetZOrder(Near() + kItemDepth);
    SetVisible(false);
    SetAlpha(255);
}

void GraphicItem::InitGraphic(zt_string main, zt_string second)
{
    // Set before the one-argument overload runs, because its SetVisible and SetAlpha would
    // otherwise skip this picture.
    mSecondPicture.SetSprite(second.getstrbuffer());
    mSecondPicture.SetZOrder(Near() + kItemDepth);
    InitGraphic(main);
}

void GraphicItem::SetPosition(zt_vector2d centre)
{
    EachPicture([&](HNPicture& p) { p.SetCenterPosition(centre); });
}

void GraphicItem::SetVisible(bool visible)
{
    EachPicture([&](HNPicture& p) { p.mVisible = visible; });
}

void GraphicItem::SetAlpha(int alpha)
{
    EachPicture([&](HNPicture& p) { p.SetAlpha(alpha); });
}

void GraphicItem::SetZOrder(float z)
{
    EachPicture([&](HNPicture& p) { p.SetZOrder(z); });
}

void GraphicItem::Scale(float scale)
{
    EachPicture([&](HNPicture& p) { p.SetScale(scale); });
}

void GraphicItem::ScaleX(float scale)
{
    EachPicture([&](HNPicture& p) { p.SetScaleX(scale); });
}

void GraphicItem::SetAngle(float radians)
{
    EachPicture([&](HNPicture& p) { p.SetAngle(radians); });
}

float GraphicItem::GetAngle() const
{
    const HNPicture* picture = mMainPicture.GetSprite() != nullptr     ? &mMainPicture
                               : mSecondPicture.GetSprite() != nullptr ? &mSecondPicture
                                                                       : nullptr;
    if (picture == nullptr)
        return 0.0f;
    // 4096 picture units make half a turn, so 2048 comes back as pi / 2.
    return static_cast<float>(picture->GetAngle()) * kPi / kUnitsPerHalfTurn;
}

void GraphicItem::SetColors(Color color)
{
    if (mMainPicture.GetSprite() != nullptr)
        mMainPicture.SetColors(color);
    if (mSecondPicture.GetSprite() != nullptr && mSecondPicture.GetAlpha() >= 1)
        mSecondPicture.SetColors(color);
}

bool GraphicItem::IsPositionInsidePicture(zt_vector2d point)
{
    if (mSecondPicture.GetSprite() != nullptr)
        return mSecondPicture.IsPositionInsidePicture(point) != 0;
    if (mMainPicture.GetSprite() != nullptr)
        return mMainPicture.IsPositionInsidePicture(point) != 0;
    return false;
}

void GraphicItem::Render()
{
    mMainPicture.Render();
    mSecondPicture.Render();
    if (mLabel != nullptr)
        mLabel->Render();
}

// The flight is not advanced here; a game with moving items calls UpdateDisplacement itself.
void GraphicItem::Update() { UpdateFlip(); }

void GraphicItem::Flip()
{
    if (Shows(mSecondPicture, "squareBGFront")) {
        mSecondPicture.SetSprite("squareBGBack");
        mMainPicture.mVisible = false;
    }
    else if (Shows(mSecondPicture, "squareBGBack")) {
        mSecondPicture.SetSprite("squareBGFront");
        mMainPicture.mVisible = true;
    }
}

void GraphicItem::UpdateFlip()
{
    if (mFlipTimer <= 0)
        return;
    mFlipTimer -= zt_driver::gettimer();
    // Clamping to 0 keeps a long frame from giving a negative width in the first half or an
    // oversized one in the second. mFlag goes up when the second half ends.
    if (mFlipTimer < 1) {
        mFlipTimer = 0;
        if (!mFlipFirstHalf)
            mFlag = true;
    }
    // With a Y scale of 0.5 and 100 ms left, the first half gives 100 * 0.5 / 300, about 0.17, and
    // the second 200 * 0.5 / 300, about 0.33.
    const int t = mFlipFirstHalf ? mFlipTimer : kFlipHalf - mFlipTimer;
    ScaleX(static_cast<float>(t) * mMainPicture.GetScaleY() / static_cast<float>(kFlipHalf));
    // At zero width the card is edge-on, so its face can change without a visible jump.
    if (mFlipFirstHalf && mMainPicture.GetScaleX() <= 0.0f) {
        mFlipFirstHalf = false;
        mFlipTimer = kFlipHalf;
        Flip();
    }
}

void GraphicItem::UpdateDisplacement()
{
    const float step = static_cast<float>(zt_driver::gettimer()) / 1000.0f;
    if (mFlightTimeLeft > 0.0f) {
        mFlightTimeLeft -= step;
        // Falls from 1 at home to 0 at the target: with 0.5 s left of 2 s it is 0.25, a quarter of
        // the path still to go. The max stops a late frame from overshooting.
        const float f = std::max(mFlightTimeLeft / mFlightDuration, 0.0f);
        SetPosition((mHome - mTarget) * f + mTarget);
        if (mFlightTimeLeft <= 0.0f) {
            mFlag = false;
            SetVisible(false);
        }
    }
    if (mSpinTimeLeft > 0.0f) {
        mSpinTimeLeft -= step;
        // Runs from a full turn down to 0 and then restarts, which shows no jump because both ends
        // are the same heading. The spin continues after the flight has landed.
        SetAngle(2.0f * kPi * std::max(mSpinTimeLeft / mSpinPeriod, 0.0f) * static_cast<float>(mSpinDirection));
        if (mSpinTimeLeft <= 0.0f)
            mSpinTimeLeft = mSpinPeriod;
    }
}

void GraphicItem::StartMoving()
{
    // The durations must be set after Reset, which zeroes them; a zero here leaves that motion
    // off.
    mFlightTimeLeft = mFlightDuration;
    mSpinTimeLeft = mSpinPeriod;
    mSpinDirection = HNUtils::Rand(0, 1) == 0 ? -1 : 1;
}

void GraphicItem::Reset()
{
    mFlag = false;
    // UpdateFlip returns before subtracting from a value at or below 0, so this cannot wrap.
    mFlipTimer = -2147483647;
    mFlipFirstHalf = false;
    SetAngle(mInitialAngle);
    SetPosition(mHome);
    SetVisible(true);
    mFlightDuration = 0.0f;
    mSpinPeriod = 0.0f;
}

void GraphicItem::CreateNameLabel()
{
    if (mName.getsize() == 0)
        return;
    HFLabelDesc desc;
    desc.mName = ("item" + std::to_string(mID)).c_str();
    desc.mTextID = mName.getstrbuffer();
    desc.mFontName = "MenuFont";
    desc.mColor = Color(255, 255, 255, 255);
    desc.mFontSize = kLabelFontSize;
    desc.mAlignment = 1;
    // The corner is read once, so the frame must already be in place; a later SetPosition does not
    // move the label.
    const zt_vector2d corner = mSecondPicture.GetBLCorner();
    desc.mPosition = {corner.x, corner.y + kLabelGap, Near() + kItemDepth};
    mLabel = std::make_unique<HFLabel>();
    mLabel->Create(&desc);
    mLabel->SetWidth(mSecondPicture.GetWidth());
    mLabel->MoveTo(corner.x, corner.y + kLabelGap);
}
