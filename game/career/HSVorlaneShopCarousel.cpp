// The outfit shop's carousel turns and camera flights (members of HSVorlaneShop).
#include "game/career/HSVorlaneShopCarousel.hpp"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HNEntity.hpp"

namespace {

constexpr float kTurnSpeed = 0.3f; // slots per second
constexpr float kDefaultFriction = 0.5f;
constexpr int kAnyPage = -1;

// A camera flight between two pages: the angle x turns up (2) or down (3), the angle y up (1) or
// down (0).
struct CameraMove
{
    int mNextPage;
    int mCurrentPage; // kAnyPage: whatever page is left
    float mFriction;
    const ShopCameraPlace* mFrom;
    const ShopCameraPlace* mTo;
    int mSenseX;
    int mSenseY;
};

const CameraMove kCameraMoves[] = {
    {HSVorlaneShop::PAGE_OUTFIT, HSVorlaneShop::PAGE_MAIN, 0.5f, &kCameraEntrance, &kCameraCarousel, 3, 0},
    {HSVorlaneShop::PAGE_OUTFIT, HSVorlaneShop::PAGE_TRY, 0.9f, &kCameraDancer, &kCameraCarousel, 3, 0},
    {HSVorlaneShop::PAGE_TRY, kAnyPage, 0.9f, &kCameraCarousel, &kCameraDancer, 2, 1},
    {HSVorlaneShop::PAGE_MAIN, kAnyPage, 0.5f, &kCameraCarousel, &kCameraEntrance, 2, 1},
};

const CameraMove* FindCameraMove(int next, int current)
{
    for (const CameraMove& move : kCameraMoves)
        if (move.mNextPage == next && (move.mCurrentPage == kAnyPage || move.mCurrentPage == current))
            return &move;
    return nullptr;
}

// The angle of a slot on the circle, in radians.
float SlotAngle(float slots) { return 2.0f * std::numbers::pi_v<float> * slots / float(kSlotsPerTurn); }

zt_vector3d SlotPosition(float slots)
{
    const float a = SlotAngle(slots);
    return {kCarouselCentre.x + kCarouselRadius * std::cos(a), kCarouselCentre.y,
            kCarouselCentre.z + kCarouselRadius * std::sin(a)};
}

void SetStandAngle(HNEntity* stand, int angle)
{
    if (stand != nullptr)
        stand->mAngles[1] = angle;
}

} // namespace

void HSVorlaneShop::PlaceModelInShop()
{
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++) {
        const float slots = float((slot + int(kStartRotation)) % kSlotsPerTurn);
        if (mStandOutfits[slot] != nullptr)
            mStandOutfits[slot]->Init(SlotPosition(slots), 0, kStandOutfitAngle, 0);
    }
    mTargetRotation = kStartRotation;
    mCurrentRotation = kStartRotation;
}

// Every outfit is placed after one more step of the rotation; the turn ends on the first step
// past the target, and the outfits not placed then keep their places of the frame before.
void HSVorlaneShop::RotateToNextOutfit()
{
    const float step = g_pApp->IsPaused() ? 0.0f : kTurnSpeed * zt_driver::getftimer() / 1000.0f;
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++) {
        const bool growing = mTurnDirection == 0;
        mCurrentRotation += growing ? step : -step;
        if (growing ? mCurrentRotation > mTargetRotation : mCurrentRotation < mTargetRotation) {
            ChangeShopState(SHOPSTATE_OUTFIT);
            return;
        }
        if (mStandOutfits[slot] != nullptr)
            mStandOutfits[slot]->SetPosition(SlotPosition(float(slot) + mCurrentRotation));
    }
}

void HSVorlaneShop::RotateStand() { SetStandAngle(mStand, zt_eng3d::radtoang(SlotAngle(mCurrentRotation))); }

// Past a whole turn the rotation starts again from 0, so the circle keeps turning the same way.
void HSVorlaneShop::IncrementRotationValue()
{
    mTargetRotation += 1.0f;
    if (mTargetRotation > float(kSlotsPerTurn)) {
        mTargetRotation = 1.0f;
        mCurrentRotation = 0.0f;
        SetStandAngle(mStand, kStandStartAngle);
    }
}

// Below 0 the rotation starts again from a whole turn.
void HSVorlaneShop::DecreaseRotationValue()
{
    mTargetRotation -= 1.0f;
    if (mTargetRotation < 0.0f) {
        mTargetRotation = float(kSlotsPerTurn - 1);
        mCurrentRotation = float(kSlotsPerTurn);
        SetStandAngle(mStand, kStandStartAngle);
    }
}

void HSVorlaneShop::IncrementCurrentOutfit() { mCurrentOutfit = (mCurrentOutfit + 1) % kOutfitShopSlotCount; }

void HSVorlaneShop::DecreaseCurrentOutfit()
{
    mCurrentOutfit = (mCurrentOutfit + kOutfitShopSlotCount - 1) % kOutfitShopSlotCount;
}

void HSVorlaneShop::ProcessLeftRotation()
{
    mCurrentRotation = mTargetRotation;
    IncrementRotationValue();
    DecreaseCurrentOutfit();
    mTurnDirection = 0;
    ChangeShopState(SHOPSTATE_TURNING);
    UpdateSelectionPageOnChangeOutfit();
}

void HSVorlaneShop::ProcessRightRotation()
{
    mCurrentRotation = mTargetRotation;
    DecreaseRotationValue();
    IncrementCurrentOutfit();
    mTurnDirection = 1;
    ChangeShopState(SHOPSTATE_TURNING);
    UpdateSelectionPageOnChangeOutfit();
}

// A shop whose configuration did not load has no camera: its pages change without a flight.
void HSVorlaneShop::PlaceInitialCamera()
{
    if (mCamera == nullptr)
        return;
    mCamera->InitPosition(kCameraEntrance.mPosition, kCameraEntrance.mAngleX, kCameraEntrance.mAngleY, 0);
    mCamera->mLookAt = 0;
    mCamera->mMode = HFCamera::MODE_FIXED;
}

// The camera flies with the progressive follow: it stops exactly on the destination and turns
// its angles in step with the way covered.
void HSVorlaneShop::PrepareCam()
{
    if (mCamera == nullptr)
        return;
    mCamera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    mCamera->mFollowDamping = kDefaultFriction;
    const CameraMove* move = FindCameraMove(mNextPage, mCurrentPage);
    if (move == nullptr)
        return;
    mCamera->mFollowDamping = move->mFriction;
    mCamera->mProgressStart = move->mFrom->mPosition;
    mCamera->mFollowedPoint = move->mTo->mPosition;
    mCamera->mPitchStart = move->mFrom->mAngleX;
    mCamera->mPitchEnd = move->mTo->mAngleX;
    mCamera->mYawStart = move->mFrom->mAngleY;
    mCamera->mYawEnd = move->mTo->mAngleY;
    mCamera->mPitchDirection = move->mSenseX;
    mCamera->mYawDirection = move->mSenseY;
}

// The flights to and from the try page end on the angles last applied to the level, the others
// on the camera's exact position.
bool HSVorlaneShop::IsCameraArrived() const
{
    if (mCamera == nullptr)
        return true;
    auto anglesAt = [this](const ShopCameraPlace& place) {
        return std::abs(mCameraAngles[0] - place.mAngleX) < kCameraAngleTolerance &&
               std::abs(mCameraAngles[1] - place.mAngleY) < kCameraAngleTolerance;
    };
    if (mReturning)
        return mCamera->mPosition == kCameraEntrance.mPosition ||
               (mPreviousPage == PAGE_TRY && anglesAt(kCameraCarousel));
    if (mCurrentPage == PAGE_TRY)
        return anglesAt(kCameraDancer);
    return mCamera->mPosition == kCameraCarousel.mPosition;
}
