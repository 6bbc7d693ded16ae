// Description records of the 2D interface: a builder fills one, hands it to the Create of a
// widget or a screen and throws it away; the widget copies what it keeps. Sound names and text
// IDs point at texts owned by somebody else (usually the configuration field they were read
// from) and are copied by the widget; a label text is kept by pointer and must outlive it.
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/Color.hpp"

// Shading mode of the engine's immediate polygons used for the widgets' sprites.
constexpr int HF_WIDGET_RENDERMODE = 18;

class HFWidgetDesc
{
public:
    virtual ~HFWidgetDesc() = default;

    zt_vector3d mPosition{0.0f, 0.0f, zt_driver::getznearlimit()}; // x, y and depth
    zt_vector2d mSize{0.0f, 0.0f};
    Color mColor;
    int mRenderMode = HF_WIDGET_RENDERMODE;
    zt_string mName;
    const char* mEnteredSoundName = nullptr;
    const char* mExitedSoundName = nullptr;
    const char* mClickedSoundName = nullptr;
};

class HFImageDesc : public HFWidgetDesc
{
public:
    zt_string mSpriteName;
    int mTurned = 0;   // 1: the sprite is drawn turned a quarter turn
    int mSpinning = 0; // 1: the sprite is drawn rotated by the image's advancing angle
};

// Exactly one of text and text ID must be set.
class HFLabelDesc : public HFWidgetDesc
{
public:
    HFLabelDesc() { mSize = {1.0f, 1.0f}; }

    const unsigned short* mText = nullptr;
    const char* mTextID = nullptr;
    zt_string mFontName;
    int mFadeIn = 0;            // 1: fades in while shown, out after being hidden
    float mDisplayTime = -1.0f; // seconds until the label hides itself; -1.0: no limit
    float mFadeSpeed = 5.0f;    // alpha per frame, times 0.25, the GUI speed and the frame milliseconds
    int mAlignment = 0;         // 0 left, 1 centred, 2 right
    zt_vector2d mFontSize{3.0f, 5.0f};
    int mWrap = 0; // 1: the text wraps inside the label's width
    float mItalicOffset = 0.0f;
    float mSymbolSpacing = 0.0f;
    int mShadow = 1;     // 1: drawn again offset by (1, 1) in dark grey
    int mEffectKind = 0; // text effect 1 to 6, 0 none
    float mEffectDuration = 0.3f;
    zt_vector2d mEffectAmplitude{1.0f, 1.0f};
};

class HFButtonDesc : public HFWidgetDesc
{
public:
    zt_string mFontName;
    zt_string mUnfocusedSpriteName;
    zt_string mFocusedSpriteName;
    zt_string mActivatedSpriteName;
    zt_string mDisabledSpriteName;
    zt_string mNextPage;            // the page the button leads to, for the menus
    zt_vector2d mPivot{0.5f, 0.5f}; // carried to the button, which does not use it
    zt_vector2d mFontSize{3.0f, 5.0f};
    zt_vector2d mLabelSize{0.0f, 0.0f}; // size of a wrapping label
    Color mTextColor{0, 0, 0, 255};
    Color mImageColor;
    const unsigned short* mText = nullptr;
    const char* mTextID = nullptr;
    int mAlignment = 1; // E_TEXT_ALIGNMENT of the label inside the button
    int mWrap = 0;      // 1: the label wraps and takes the label size
    int mLabelAlignment = 0;
    int mRollOver = 0;      // 1: the look flashes between focused and activated under the pointer
    int mOption = 0;        // carried to the button, which does not use it
};

// A screen: its name and four texts the screen keeps.
class HFScreenDesc
{
public:
    zt_string mName;
    zt_string mParam1;
    zt_string mParam2;
    zt_string mParam3;
    zt_string mParam4;
};
