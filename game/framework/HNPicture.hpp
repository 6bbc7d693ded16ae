// A light 2D picture: one sprite drawn as a textured quad in the GUI's screen units (256 across
// and 256 down the screen, y downward), which can be moved, turned, scaled in x and y, tinted,
// faded and hit-tested. Its owner draws it once a frame. A picture at scale 1 shows each texel
// of its sprite as one screen pixel. Pictures are copied by value.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFUtils.hpp"

// Events a picture's owner passes on with a time; the base picture gives them no meaning.
enum PictureEvent
{
    PictureEvent_PointerEntered = 0,
    PictureEvent_PointerLeft = 1,
    PictureEvent_AReleased = 2,
    PictureEvent_AHeld = 3,
    PictureEvent_APressed = 4,
};

class HNPicture : public HFObject
{
public:
    HNPicture();
    virtual ~HNPicture() {}
    HNPicture(const HNPicture&) = default;
    HNPicture& operator=(const HNPicture&) = default;

    // Hit test against the unrotated box about the centre, borders included.
    virtual int IsPositionInsidePicture(zt_vector2d point);
    virtual void OnEvent(PictureEvent, float) {}

    // A null sprite is stored and changes nothing else.
    void SetSprite(HFSprite* sprite);
    // A name no loaded sprite set holds leaves the picture without sprite.
    void SetSprite(const char* name);
    HFSprite* GetSprite() const { return mSprite; }

    void SetPosition(zt_vector2d position);
    void SetPositionY(float y);
    zt_vector2d GetPosition() const { return mPosition; }
    // The unscaled centre, which is also the centre of rotation and scaling.
    zt_vector2d GetCenterPosition() const;
    void SetCenterPosition(zt_vector2d center);
    void SetCenterPositionX(float x);
    void SetCenterPositionY(float y);
    void Move(zt_vector2d offset);
    void MoveX(float dx);
    void MoveY(float dy);
    zt_vector2d GetTLCorner() const { return mTLCorner; }
    zt_vector2d GetBLCorner() const { return mBLCorner; }
    zt_vector2d GetBRCorner() const { return mBRCorner; }

    // Radians; engine units (8192 a turn); positive angles turn counter-clockwise on screen.
    void SetAngle(float radians);
    void SetAngle(int angle);
    void Rotate(int angle);
    int GetAngle() const { return mAngle; }

    void SetZOrder(float z) { mZOrder = z; }
    void SetAlpha(int alpha) { mColor.alpha = alpha; }
    int GetAlpha() const { return mColor.alpha; }
    // The alpha the picture was last drawn with (its fade applied).
    int GetDisplayedAlpha() const { return mDisplayedAlpha; }
    void SetColors(Color color) { mColor = color; }

    void SetScale(float scale);
    void SetScaleX(float scale);
    void SetScaleY(float scale);
    float GetScale() const { return mScale; }
    float GetScaleX() const { return mScaleX; }
    float GetScaleY() const { return mScaleY; }
    float GetWidth() const;
    float GetHeight() const;
    // Fits the picture inside the box about its centre, keeping its proportions.
    void ScaleProportionnallyToLqdSize(float width, float height);
    // Stretches the picture to the box, about its centre or keeping its top-left corner.
    void ScaleToLqdSize(float width, float height, bool centred);
    void ScaleXFromTLCorner(float scale);
    // Shows the left part of the sprite: cuts the shared sprite itself, so every picture of that
    // sprite shows the cut.
    void DrawPartSpriteWidthFromTLCorner(float fraction);

    // Slides the texture under the picture (1/256 of the texture), on the shared sprite.
    void Scroll(float dx, float dy);
    int GetMapXInPixel();
    int GetMapYInPixel();

    // From and to alpha -1: between 0 and the current alpha, which stays as it is.
    void InitFade(bool fadeIn, float seconds, int fromAlpha, int toAlpha);
    bool IsFadeFinished() const { return mFadeDuration <= 0.0f; }
    void Render();

    // The time step of pictures and particles: the platform's last frame time in ms, 0 while the
    // game is paused.
    static int GetFrameStep();

private:
    void UpdateSpriteMaterialIndex();
    void UpdateDisplayData();
    void UpdateCorners();
    zt_vector2d Corner(int angle, float dx, float dy) const;
    void UpdateFade();
    void MapChannelVertex(zt_vector2d corner, float u, float v) const;

    HFSprite* mSprite = nullptr;
    int mMaterialIndex = -1;
    int mDisplayedAlpha = 0;
    float mHalfHeight = 0.0f;
    float mHalfWidth = 0.0f;
    float mSpriteWidth = 0.0f;
    float mSpriteHeight = 0.0f;
    float mScale = 1.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mInvCosTetaZero = 0.0f;
    float mInvSinTetaZero = 0.0f;
    int mTetaZero = 0;
    Color mColor;
    float mZOrder = 0.0f;
    zt_vector2d mPosition{300.0f, 300.0f};

public:
    // Owners show and hide the picture directly; a finished fade-out to 0 clears it.
    bool mVisible = true;

private:
    zt_vector2d mTLCorner{0.0f, 0.0f};
    zt_vector2d mBLCorner{0.0f, 0.0f};
    zt_vector2d mTRCorner{0.0f, 0.0f};
    zt_vector2d mBRCorner{0.0f, 0.0f};
    zt_vector2d mRotationCenter{0.0f, 0.0f};
    int mAngle = 0;
    float mFadeTimeLeft = 0.0f;
    float mFadeDuration = 0.0f;
    bool mFadeIn = false;
    int mFadeStartAlpha = 255;
    int mFadeEndAlpha = 255;
};
