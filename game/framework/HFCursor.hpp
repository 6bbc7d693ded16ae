// The on-screen hand that follows the pointer. This holds its placement: the position of its
// quad in screen units, its size, and whether it is shown; the centre it reports is what
// widgets, gameplay and the star trail follow.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFUtils.hpp"

class HFCursor : public HFObject, public zt_singleton<HFCursor>
{
public:
    // Reported while the cursor is hidden or disabled: far off any screen.
    static constexpr float kNoPointer = 3.40282e38f;

    HFCursor();
    ~HFCursor() override {}
    HFCursor(const HFCursor&) = delete;
    HFCursor& operator=(const HFCursor&) = delete;

    // 1 shows the cursor; it acts only on 1.
    void SetVisible(int visible) { mVisible = visible; }
    int IsVisible() const { return mVisible; }
    // Places the quad's top-left corner.
    void ForcePosition(zt_vector2d position);
    // The quad's centre while the cursor is shown and enabled, else the no-pointer position.
    zt_vector2d GetCenterPosition() const;
    zt_vector2d GetDimension() const { return mDimension; }

private:
    zt_vector2d mDimension{0.0f, 0.0f};
    zt_vector2d mPosition{128.0f, 128.0f};
    int mVisible = 1;
    bool mEnabled = true;
};
