// Base of the 2D interface's elements (buttons, labels, images): a rectangle in screen units
// (256 across, 256 down), a depth (smaller is in front), a colour, a name and a few flags. A
// widget can move to a target, grow or shrink to a target size about its centre, blink, follow
// another widget, play a sound when the pointer enters, leaves or presses it, and hands every
// event to its one callback.
#pragma once
#include <string>

#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFWidgetDesc.hpp"

class HFTimer;

// The widget's look.
enum WidgetState
{
    WIDGET_UNFOCUSED = 0,
    WIDGET_FOCUSED = 1,
    WIDGET_ACTIVATED = 2,
    WIDGET_DISABLED = 3,
};

enum HFEventType
{
    HFEVENT_PRESSED = 0,
    HFEVENT_RELEASED = 1,
    HFEVENT_DRAG = 2, // the pointer moved while A or B is held
    HFEVENT_MOVE = 3,
    HFEVENT_ENTER = 4,
    HFEVENT_LEAVE = 5,
};

// Placement of a box inside another; left and right are vertically centred.
enum E_TEXT_ALIGNMENT
{
    TEXT_CENTER = 0,
    TEXT_LEFT = 1,
    TEXT_RIGHT = 2,
    TEXT_TOP_LEFT = 3,
    TEXT_TOP = 4,
    TEXT_TOP_RIGHT = 5,
    TEXT_BOTTOM_LEFT = 6,
    TEXT_BOTTOM = 7,
    TEXT_BOTTOM_RIGHT = 8,
};

class HFWidget;
// The widget's callback: a result other than 1 ends the event dispatch of the frame.
using HFWidgetCallBack = int (*)(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

class HFWidget : public HFObject
{
public:
    HFWidget() = default;
    // Deletes the children and the blink timer.
    virtual ~HFWidget();
    HFWidget(const HFWidget&) = delete;
    HFWidget& operator=(const HFWidget&) = delete;

    // Takes the description's values; 1, or 0 when a derived class refuses the description.
    virtual int Create(HFWidgetDesc* desc);
    // Once a frame while shown: scaling, translation and following.
    virtual void Update();
    // Fills desc from the keys of widget index of a configuration field.
    virtual void FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index);
    // 1: the screen goes on drawing.
    virtual int Render() { return 1; }
    // Hidden and disabled widgets take no event and answer 1; otherwise the callback's 1 gives 1,
    // any other result 0.
    virtual int OnEvent(HFEventType event, HFInput::eButtons button);
    // Edges included.
    virtual int Contains(zt_vector2d point);
    virtual int IsUnderPosition(zt_vector2d point);
    virtual void Resize(zt_vector2d size);
    virtual void SetEnabled(int enabled);
    virtual void SetColor(Color color) { mColor = color; }
    virtual void MoveTo(zt_vector2d position) { MoveTo(position.x, position.y); }
    virtual void MoveTo(float x, float y);
    virtual void HCenterTo(float x, float width);
    virtual void HCenterTo(HFWidget* widget);
    virtual void VCenterTo(float y, float height);
    virtual void VCenterTo(HFWidget* widget);
    // Places the widget inside the target by an E_TEXT_ALIGNMENT, dx and dy from the edges.
    virtual void AlignTo(HFWidget* target, int alignment, float dx, float dy);
    virtual void UpdateInitialPosition() { mInitialPosition = GetPosition(); }
    // Speeds are screen units per 4 ms at GUI speed 1.
    virtual void Translate(zt_vector2d target, float speed);
    virtual void Translate(float x, float y, float speed) { Translate(zt_vector2d(x, y), speed); }
    virtual void StopTranslate() { mIsTranslating = 0; }
    virtual void RestartTranslate() { mIsTranslating = 1; }
    virtual void Scale(zt_vector2d size, float speed);
    virtual void Scale(float width, float height, float speed) { Scale(zt_vector2d(width, height), speed); }
    // Alpha flips between 255 and alpha every period seconds; period 0.0 stops at 255.
    virtual void Blink(float period, int alpha);
    // Starts (1) or stops every timer of the widget.
    virtual void ActiveTimers(int active);

    // Among the children under the point, the one in front (depth below 1000); else the widget
    // itself when it is under the point; else null.
    HFWidget* GetWidgetUnderPosition(zt_vector2d point);
    // Top-left corner of a text of textSize placed in the box by an E_TEXT_ALIGNMENT, 5 % of the
    // box width from its edges; a centred-text label's y is the middle of its line.
    static zt_vector2d GetLabelPosition(zt_vector2d boxSize, zt_vector2d boxPosition, zt_vector2d textSize,
                                        int alignment, int centredText);
    zt_vector2d GetLabelPosition(zt_vector2d textSize, int alignment, int centredText);
    // End callback of the blink timer.
    static void onBlinkCallBack(HFTimer* timer, void* widget);

    void SetX(float x) { mX = x; }
    void SetY(float y) { mY = y; }
    void SetWidth(float width) { mWidth = width; }
    void SetHeight(float height) { mHeight = height; }
    void SetZIndex(float z) { mZIndex = z; }
    void SetPosition(zt_vector2d position) { mX = position.x, mY = position.y; }
    void SetVisible(int visible) { mVisible = visible; }
    void SetName(const char* name) { mName = name; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    float GetZIndex() const { return mZIndex; }
    zt_vector2d GetPosition() const { return {mX, mY}; }
    zt_vector2d GetDimension() const { return {mWidth, mHeight}; }
    char* GetName() { return mName.getstrbuffer(); }
    int IsVisible() const { return mVisible; }
    int IsEnabled() const { return mEnabled; }
    int IsTranslating() const { return mIsTranslating; }
    Color GetColor() const { return mColor; }
    void Move(zt_vector2d delta) { mX += delta.x, mY += delta.y; }
    void SetWidgetCallBack(HFWidgetCallBack callback, void* data) { mCallBack = callback, mCallBackData = data; }

    // A widget that the screens' hit test skips; nothing in the framework sets it.
    static inline HFWidget* g_pSelectedWidget = nullptr;

    // Following: the using code sets these three; the widget then keeps the followed widget's
    // position minus its own at mFollowOffset.
    zt_vector2d mFollowOffset{0.0f, 0.0f};
    int mIsFollowing = 0;
    HFWidget* mFollowedWidget = nullptr; // not owned

    int mState = WIDGET_UNFOCUSED;
    zt_vector2d mInitialPosition{0.0f, 0.0f};
    zt_vector2d mInitialSize{0.0f, 0.0f};
    Color mInitialColor;
    float mX = 0.0f;
    float mY = 0.0f;
    float mZIndex = zt_driver::getznearlimit();
    float mHeight = 0.0f;
    float mWidth = 0.0f;
    Color mColor;
    int mRenderMode = HF_WIDGET_RENDERMODE;
    zt_string mName{"Widget"};
    int mVisible = 1; // hidden widgets take no event, do not update and do not draw
    int mEnabled = 1; // disabled widgets take no event and are not hit
    int mIsTranslating = 0;
    int mIsScaling = 0;
    int mIsBlinking = 0;
    float mTranslateSpeed = 0.0f;
    float mScaleSpeed = 0.0f;
    float mBlinkPeriod = 0.0f;
    int mBlinkAlpha = 0;
    zt_vector2d mTranslateTarget{0.0f, 0.0f};
    zt_vector2d mScaleTarget{0.0f, 0.0f};
    HFTimer* mBlinkTimer = nullptr; // owned
    // Sound manager names, copied from the description; empty: no sound.
    zt_string mEnteredSoundName;
    zt_string mExitedSoundName;
    zt_string mClickedSoundName;
    HFWidgetCallBack mCallBack = nullptr;
    void* mCallBackData = nullptr;
    zt_xarraytemplate<HFWidget*>* mChildren = nullptr; // owned widgets, from Create on
    zt_xarraytemplate<HFTimer*>* mTimers = nullptr;    // the widget's timers, not owned through it

protected:
    // The step of an animation this frame: speed x 0.25 x GUI speed x frame milliseconds.
    static float AnimationStep(float speed);
    // Moves value one step towards target, or onto it when the step would reach or pass it;
    // change receives the move. True when a full step was taken.
    static bool Approach(float& value, float target, float step, float& change);
    void UpdateTranslation();
    void UpdateFollowing();
    // Adds a timer to the widget's timers.
    void AddTimer(HFTimer* timer);
    static void PlayWidgetSound(zt_string& name);
    // The configuration key of widget index: prefix and index without separator.
    static std::string Key(const char* prefix, int index) { return prefix + std::to_string(index); }

private:
    void UpdateScaling();
};
