// The on-screen hand that follows the remote's pointer: the pointer's screen position mapped to
// screen units and smoothed by a damping that lets fast moves through, a sprite per state, a
// gentle pulse over something that can be pressed, and the position offered to widgets and
// gameplay. One cursor per mini-game.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFUtils.hpp"

enum CURSOR_STATE
{
    CURSOR_NORMAL = 0,
    CURSOR_FOCUS = 1,
    CURSOR_NORMAL2 = 2,
    CURSOR_CLICKED = 3
};

class HFCursor : public HFObject, public zt_singleton<HFCursor>
{
public:
    // Reported while the cursor is hidden or disabled: far off any screen.
    static constexpr float kNoPointer = 3.40282e38f;
    static constexpr int kStateCount = 4;

    HFCursor();
    ~HFCursor() override;

    void SetStateSprite(CURSOR_STATE state, zt_string name);
    void SetStateSprite(CURSOR_STATE state, const char* name);
    // The sprite name of the state.
    const char* GetSpriteName(CURSOR_STATE state);
    void SetCurrentState(CURSOR_STATE state) { mCurrentState = state; }
    CURSOR_STATE GetCurrentState() const { return mCurrentState; }
    // The cursor acts only while the value is 1.
    void SetVisible(int visible) { mVisible = visible; }
    int IsVisible() const { return mVisible; }
    // Disabling also deletes the pointer trail's stars.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    void SetDimension(zt_vector2d dimension) { mDimension = dimension; }
    zt_vector2d GetDimension() const { return mDimension; }
    void SetAlpha(int alpha) { mColor.alpha = alpha; }
    int GetAlpha() const { return mColor.alpha; }
    // Places the top-left corner there; the next update keeps it instead of reading the remote.
    void ForcePosition(zt_vector2d position);
    // The centre (centred cursor) or the top-left corner; the no-pointer position while the
    // cursor is hidden or disabled.
    zt_vector2d GetPosition() const;
    zt_vector2d GetCenterPosition() const;
    // Damping level 0 (smoothest) to 10.
    void SetDampingSensibility(int level);
    // Once a frame: follows the remote and takes the clicked state from button A.
    void Update();
    // Once a frame: draws the state's sprite, pulsing in the focus state.
    void Render();

    // The reported position is the centre, and the pointer's range keeps the hand on screen.
    bool mCentred = false;
    bool mDamped = true;

private:
    // The smoothed step towards a wanted move.
    zt_vector2d Damp(zt_vector2d move) const;
    // The remote's pointer in screen units.
    zt_vector2d MappedPointer() const;
    bool IsActive() const { return mVisible == 1 && mEnabled; }

    zt_vector2d mDimension{0.0f, 0.0f};
    zt_string mStateSprites[kStateCount];
    zt_vector2d mPosition{128.0f, 128.0f};
    Color mColor;
    CURSOR_STATE mCurrentState = CURSOR_NORMAL;
    int mVisible = 1;
    float mPulseClock = 0.0f;
    int mForced = 0;
    bool mEnabled = true;
    zt_vector2d mPreviousPosition{128.0f, 128.0f};
    float mDampingMin = 0.0f;
    float mDampingMax = 0.0f;
    float mDampingSlope = 0.0f;
};
