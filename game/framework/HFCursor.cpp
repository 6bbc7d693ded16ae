/*
 * Moves an on-screen hand after the remote and draws it: Update sets the position and takes the
 * state from button A, Render draws the sprite named for that state. Positions are in units of 0
 * to 256 on both axes, and mPosition is the top-left corner of the hand. While the cursor is
 * inactive, Update leaves position and state alone and Render only advances the pulse clock. The
 * focus state is not chosen here; it comes in through SetCurrentState.
 */
#include "game/framework/HFCursor.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

// Moves longer than this many screen units take the largest damping factor.
constexpr float kDampingRange = 180.0f;
constexpr int kDefaultDamping = 4;
// Render flags of the game's 2D quads.
constexpr int kQuadFlags = 18;
// The focus pulse: 5 % of the size at most on each side, one swing in about 728 ms.
constexpr float kPulseAmplitude = 0.05f;
constexpr float kPulseAngleRate = 50.0f;
constexpr float kPulseClockRate = 0.9f * 0.25f;

HFSprite* findsprite(zt_string& name)
{
    return zt_singleton<HFSpriteSetManager>::getinstance()->GetSprite(name.getstrbuffer());
}

} // namespace

HFCursor::HFCursor()
{
    const char* names[kStateCount] = {"Pointer", "PointerFocus", "Pointer", "PointerClicked"};
    for (int k = 0; k < kStateCount; k++)
        mStateSprites[k] = names[k];
    mDimension = HNUtils::GetLqdSizeFromSprite("Pointer");
    SetDampingSensibility(kDefaultDamping);
}

HFCursor::~HFCursor() = default;

// The state is used directly as an index, so it must lie from 0 to 3.
void HFCursor::SetStateSprite(CURSOR_STATE state, zt_string name) { mStateSprites[state] = name; }

void HFCursor::SetStateSprite(CURSOR_STATE state, const char* name) { mStateSprites[state] = name; }

const char* HFCursor::GetSpriteName(CURSOR_STATE state) { return mStateSprites[state].getstrbuffer(); }

void HFCursor::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    if (!enabled)
        zt_singleton<HNParticle2dManager>::getinstance()->RemovePointerParticle();
}

void HFCursor::ForcePosition(zt_vector2d position)
{
    mPosition = position;
    mForced = 1;
}

zt_vector2d HFCursor::GetPosition() const
{
    if (mVisible == 0 || !mEnabled)
        return {kNoPointer, kNoPointer};
    return mCentred ? GetCenterPosition() : mPosition;
}

zt_vector2d HFCursor::GetCenterPosition() const
{
    if (!IsActive())
        return {kNoPointer, kNoPointer};
    return mPosition + mDimension * 0.5f;
}

void HFCursor::SetDampingSensibility(int level)
{
    // Level 4 gives 0.15 for the smallest moves and 0.532 from 180 units up; level 10 gives 0.3
    // and 1, so long moves then pass undamped.
    mDampingMin = 0.05f + 0.25f * static_cast<float>(level) / 10.0f;
    mDampingMax = 0.22f + 0.78f * static_cast<float>(level) / 10.0f;
    mDampingSlope = (mDampingMax - mDampingMin) / kDampingRange;
}

zt_vector2d HFCursor::Damp(zt_vector2d move) const
{
    const float length = std::sqrt(move.x * move.x + move.y * move.y);
    // At level 4 a move of 90 units takes the factor 0.15 + 0.382 / 2 = 0.341, a step of about
    // 30.7 units. The two branches meet at 180, so the factor does not jump there.
    return move * (length <= kDampingRange ? mDampingMin + mDampingSlope * length : mDampingMax);
}

// The pointer's range keeps the whole hand on screen when centred, else half of it.
zt_vector2d HFCursor::MappedPointer() const
{
    const zt_vector2d pixels = zt_singleton<HNGameController>::getinstance()->GetWiimoteAbsolutePosition();
    // For a hand 32 units wide the left edge runs from 0 to 224 when centred, and from 0 to 240
    // otherwise, where half the hand can leave the right side.
    const zt_vector2d reach = mCentred ? mDimension : mDimension * 0.5f;
    return {HFUtils::Scale(0.0f, static_cast<float>(zt_screen::getsizex()), 0.0f, 256.0f - reach.x, pixels.x),
            HFUtils::Scale(0.0f, static_cast<float>(zt_screen::getsizey()), 0.0f, 256.0f - reach.y, pixels.y)};
}

void HFCursor::Update()
{
    if (!IsActive())
        return;
    if (mForced != 0) {
        // Used up only by an active update, so a position forced while the cursor is hidden waits
        // until it acts again. The update after that damps from it, since mPreviousPosition is
        // then taken from mPosition.
        mForced = 0;
    } else {
        mPreviousPosition = mPosition;
        const zt_vector2d target = MappedPointer();
        mPosition = mDamped ? mPreviousPosition + Damp(target - mPreviousPosition) : target;
    }
    // Without a press or release the state stays as it was, so a focus set from outside lasts
    // until the button changes.
    const int a = zt_singleton<HFInput>::getinstance()->GetButtonState(HFInput::WPAD_A);
    if (a == HFInput::PRESSED)
        mCurrentState = CURSOR_CLICKED;
    else if (a == HFInput::RELEASED)
        mCurrentState = CURSOR_NORMAL;
}

void HFCursor::Render()
{
    HFSprite* sprite = IsActive() ? findsprite(mStateSprites[mCurrentState]) : nullptr;
    if (sprite != nullptr) {
        zt_vector2d from = mPosition;
        zt_vector2d to = mPosition + mDimension;
        if (mCurrentState == CURSOR_FOCUS) {
            const float s = kPulseAmplitude * zt_eng3d::getfsin(zt_str_floattoint(kPulseAngleRate * mPulseClock));
            // Both corners move by the same amount in opposite directions, so the centre stays
            // put; at s = 0.05 a 40-unit hand grows to 44.
            from = from - mDimension * s;
            to = to + mDimension * s;
        }
        const float depth = zt_driver_getznearlimit();
        const float x = sprite->GetX(), y = sprite->GetY(), w = sprite->GetWidth(), h = sprite->GetHeight();
        zt_render::shader(0, HNUtils::GetMaterialIndex(sprite->GetTextureName().getstrbuffer()), mColor.alpha,
                          mColor.red, mColor.green, mColor.blue, kQuadFlags);
        zt_render::begin(0);
        zt_render::vertex(from.x, from.y, depth, 0.0f, 0.0f, 0.0f);
        zt_render::mapchannel(x, y);
        zt_render::vertex(from.x, to.y, depth, 0.0f, 0.0f, 0.0f);
        zt_render::mapchannel(x, y + h);
        zt_render::vertex(to.x, to.y, depth, 0.0f, 0.0f, 0.0f);
        zt_render::mapchannel(x + w, y + h);
        zt_render::vertex(to.x, from.y, depth, 0.0f, 0.0f, 0.0f);
        zt_render::mapchannel(x + w, y);
        zt_render::end();
    }
    mPulseClock += kPulseClockRate * g_pApp->mGUISpeed * zt_driver::getftimer();
}
