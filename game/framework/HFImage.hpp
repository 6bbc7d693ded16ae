// The image widget: one sprite of the loaded sprite sets stretched over the widget's rectangle
// and tinted by its colour. An image whose sprite is gone draws the plain sprite
// "WhiteBackground", so a coloured rectangle is an image without a sprite of its own.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFWidget.hpp"

class HFSprite;

class HFImage : public HFWidget
{
public:
    HFImage() = default;
    ~HFImage() override = default;

    // The base values, the sprite and the two flags; 0 when no loaded sprite has the name.
    int Create(HFWidgetDesc* desc) override;
    void FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index) override;
    // Always 1.
    int Render() override;

    // Another sprite, when the image has one and the name differs (case ignored); a name no
    // loaded set holds leaves the image without sprite until the next draw.
    void SetSprite(zt_string name);
    // The same, the names compared exactly.
    void SetSprite(const char* name);
    HFSprite* GetSprite() const { return mCurrentSprite; }
    void SetAlpha(int alpha) { mColor.alpha = alpha; }

    HFSprite* mCurrentSprite = nullptr; // owned by its sprite set
    int mIsTurned = 0;                  // drawn a quarter turn inside the rectangle
    int mIsSpinning = 0;                // drawn rotated about the centre, the angle advancing at each draw
    float mAngle = 0.0f;                // degrees
    float mSpinSpeed = 0.0f;            // degrees per draw
    zt_vector2d mAxisStart{0.0f, 0.0f}; // ends of the middle line, across the sprite's width
    zt_vector2d mAxisEnd{0.0f, 0.0f};

private:
    // The quad turned by the angle about the rectangle's centre.
    void RenderRotated(float depth);
    void RenderTurned(float depth);
};
