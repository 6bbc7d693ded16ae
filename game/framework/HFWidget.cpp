/*
 * Builds a 2D interface element from a description and then changes it through events, animations
 * and timers. Create copies the description and makes the arrays of children and timers, which are
 * null until then. Scale and Translate only store a target and raise a flag; Update does the
 * moving, a step per frame, and following waits until both flags are down. Blinking takes another
 * path: its timer is advanced by the application and calls back into the widget. Events set the
 * state and play a sound before they reach the callback.
 */
#include "game/framework/HFWidget.hpp"

#include <cmath>

#include "game/framework/HFApp.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFTimer.hpp"

HFWidget::~HFWidget()
{
    if (mChildren != nullptr) {
        // The children are deleted while the array still holds their pointers; only then does the
        // array go.
        for (int i = 0; i < mChildren->getnbcell(); i++)
            delete *static_cast<HFWidget**>(mChildren->getcell(i, 0));
        mChildren->free();
    }
    // Just the array goes here: other timers in it belong to whoever made them, and the blink
    // timer, also listed there, is deleted once below. Its destructor takes it off the
    // application's list, so no later tick calls back into this widget.
    if (mTimers != nullptr)
        mTimers->free();
    delete mBlinkTimer;
}

int HFWidget::Create(HFWidgetDesc* desc)
{
    mX = desc->mPosition.x;
    mY = desc->mPosition.y;
    mZIndex = desc->mPosition.z;
    mWidth = desc->mSize.x;
    mHeight = desc->mSize.y;
    mColor = desc->mColor;
    mRenderMode = desc->mRenderMode;
    mEnteredSoundName = desc->mEnteredSoundName;
    mExitedSoundName = desc->mExitedSoundName;
    mClickedSoundName = desc->mClickedSoundName;
    mName = desc->mName;
    mChildren = zt_xarraytemplate<HFWidget*>::newarray();
    mTimers = zt_xarraytemplate<HFTimer*>::newarray();
    // Taken after position, size and colour are set, since these snapshots read the members and
    // not the description.
    mInitialPosition = GetPosition();
    mInitialSize = GetDimension();
    mInitialColor = mColor;
    return 1;
}

void HFWidget::Update()
{
    if (!mVisible)
        return;
    // The order matters: scaling shifts the corner, translation then steps from the shifted
    // corner, and following reads the flags both have just updated, so it resumes in the very
    // frame an animation ends.
    UpdateScaling();
    UpdateTranslation();
    UpdateFollowing();
}

float HFWidget::AnimationStep(float speed) { return speed * 0.25f * g_pApp->mGUISpeed * zt_driver::getftimer(); }

bool HFWidget::Approach(float& value, float target, float step, float& change)
{
    // With value 10, target 15 and step 4, the first call gives 14 and true; the next finds 1
    // remaining, lands on 15 with change 1 and returns false. Landing exactly keeps the value from
    // swinging around the target.
    const float remaining = target - value;
    if (std::fabs(remaining) <= step) {
        change = remaining;
        value = target;
        return false;
    }
    change = remaining > 0.0f ? step : -step;
    value += change;
    return true;
}

// The size changes about the centre: the corner moves by half of each change.
void HFWidget::UpdateScaling()
{
    if (!mIsScaling)
        return;
    const float step = AnimationStep(mScaleSpeed);
    float dw = 0.0f, dh = 0.0f;
    // Both results are stored before they are combined; calling Approach inside the || would skip
    // the height while the width still moves.
    const bool width = Approach(mWidth, mScaleTarget.x, step, dw);
    const bool height = Approach(mHeight, mScaleTarget.y, step, dh);
    mX -= dw * 0.5f;
    mY -= dh * 0.5f;
    mIsScaling = width || height;
}

void HFWidget::UpdateTranslation()
{
    if (!mIsTranslating)
        return;
    const float step = AnimationStep(mTranslateSpeed);
    float dx = 0.0f, dy = 0.0f;
    // Each axis takes the full step by itself, so the path need not be straight: from (0, 0) to
    // (10, 30) with step 10 it runs through (10, 10) and (10, 20).
    const bool x = Approach(mX, mTranslateTarget.x, step, dx);
    const bool y = Approach(mY, mTranslateTarget.y, step, dy);
    mIsTranslating = x || y;
}

void HFWidget::UpdateFollowing()
{
    if (!mIsFollowing || mFollowedWidget == nullptr || mIsScaling || mIsTranslating)
        return;
    const zt_vector2d offset = mFollowedWidget->GetPosition() - GetPosition();
    // Moving by the excess restores the wanted offset: with the followed widget at x 100, this one
    // at 70 and an offset of 20, the excess is 30 - 20 = 10, and the widget goes to 80.
    if (offset.x != mFollowOffset.x || offset.y != mFollowOffset.y)
        Move(offset - mFollowOffset);
}

void HFWidget::FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index)
{
    // Keys carry the index, so widget 3 reads Name_3, Position_3 and so on. The third column of
    // the position is the depth. Absent numbers are read as 0 and replace the description's
    // values.
    desc->mName = HFUtils::GetStringFromField(field, Key("Name_", index).c_str());
    const std::string position = Key("Position_", index);
    desc->mPosition = {HFUtils::GetFloatFromField(field, position.c_str(), 0),
                       HFUtils::GetFloatFromField(field, position.c_str(), 1),
                       HFUtils::GetFloatFromField(field, position.c_str(), 2)};
    const std::string dimension = Key("Dimension_", index);
    desc->mSize = {HFUtils::GetFloatFromField(field, dimension.c_str(), 0),
                   HFUtils::GetFloatFromField(field, dimension.c_str(), 1)};
    const std::string color = Key("Color_", index);
    desc->mColor = Color(HFUtils::GetIntFromField(field, color.c_str(), 0),
                         HFUtils::GetIntFromField(field, color.c_str(), 1),
                         HFUtils::GetIntFromField(field, color.c_str(), 2),
                         HFUtils::GetIntFromField(field, color.c_str(), 3));
    // The sound names keep their defaults unless the keys exist.
    const struct
    {
        // The second member is a reference into desc, so assigning it in the loop below writes the
        // description itself.
        const char* prefix;
        const char*& name;
    } sounds[] = {{"EnteredSoundName_", desc->mEnteredSoundName},
                  {"ExitedSoundName_", desc->mExitedSoundName},
                  {"ClickedSoundName_", desc->mClickedSoundName}};
    for (const auto& sound : sounds)
        if (const char* name = HFUtils::GetStringFromField(field, Key(sound.prefix, index).c_str()))
            sound.name = name;
}

int HFWidget::OnEvent(HFEventType event, HFInput::eButtons button)
{
    if (!mEnabled || !mVisible)
        return 1;
    switch (event) {
    case HFEVENT_ENTER:
        mState = WIDGET_FOCUSED;
        PlayWidgetSound(mEnteredSoundName);
        break;
    case HFEVENT_LEAVE:
        mState = WIDGET_UNFOCUSED;
        PlayWidgetSound(mExitedSoundName);
        break;
    case HFEVENT_PRESSED:
        // Another button changes neither state nor sound, but its event still goes to the
        // callback.
        if (button == HFInput::WPAD_A) {
            mState = WIDGET_ACTIVATED;
            PlayWidgetSound(mClickedSoundName);
        }
        break;
    default:
        break;
    }
    if (mCallBack == nullptr)
        return 1;
    // No member is touched after the callback returns, and the callback already sees the new
    // state.
    return mCallBack(this, event, button, mCallBackData) == 1 ? 1 : 0;
}

void HFWidget::PlayWidgetSound(zt_string& name)
{
    if (name.getsize() > 0)
        zt_singleton<HFSoundManager>::getinstance()->PlaySound(name.getstrbuffer(), 0, 0, 1.0f, 0, nullptr, 0.0f);
}

int HFWidget::Contains(zt_vector2d point)
{
    return mX <= point.x && point.x <= mX + mWidth && mY <= point.y && point.y <= mY + mHeight;
}

int HFWidget::IsUnderPosition(zt_vector2d point)
{
    // Children are asked first, whatever this widget's own flags or rectangle: a visible, enabled
    // child counts even outside its parent or under a hidden one.
    for (int i = 0; mChildren != nullptr && i < mChildren->getnbcell(); i++)
        if ((*static_cast<HFWidget**>(mChildren->getcell(i, 0)))->IsUnderPosition(point))
            return 1;
    return mEnabled && mVisible && Contains(point);
}

HFWidget* HFWidget::GetWidgetUnderPosition(zt_vector2d point)
{
    HFWidget* front = nullptr;
    for (int i = 0; mChildren != nullptr && i < mChildren->getnbcell(); i++) {
        HFWidget* child = *static_cast<HFWidget**>(mChildren->getcell(i, 0));
        // Only direct children are candidates; a hit on a grandchild yields the child that holds
        // it. The strict comparison lets the earlier child win at equal depth.
        if (child->mZIndex < 1000.0f && child->IsUnderPosition(point) &&
            (front == nullptr || child->mZIndex < front->mZIndex))
            front = child;
    }
    if (front != nullptr)
        return front;
    return IsUnderPosition(point) ? this : nullptr;
}

void HFWidget::Resize(zt_vector2d size)
{
    mWidth = size.x;
    mHeight = size.y;
}

void HFWidget::SetEnabled(int enabled)
{
    mEnabled = enabled;
    // Enabling also drops any focus, even on a widget already enabled; it returns with the next
    // enter event.
    mState = enabled ? WIDGET_UNFOCUSED : WIDGET_DISABLED;
}

void HFWidget::MoveTo(float x, float y)
{
    mX = x;
    mY = y;
}

// A widget 20 wide centred in a span from 100 with width 56 starts at 100 + 18 = 118; a wider
// widget overhangs both ends equally.
void HFWidget::HCenterTo(float x, float width) { mX = x + (width - mWidth) * 0.5f; }

void HFWidget::HCenterTo(HFWidget* widget)
{
    if (widget != nullptr)
        HCenterTo(widget->mX, widget->mWidth);
}

void HFWidget::VCenterTo(float y, float height) { mY = y + (height - mHeight) * 0.5f; }

void HFWidget::VCenterTo(HFWidget* widget)
{
    if (widget != nullptr)
        VCenterTo(widget->mY, widget->mHeight);
}

namespace {
enum eSide
{
    SIDE_CENTER,
    SIDE_NEAR, // left or top
    SIDE_FAR,  // right or bottom
};
// Horizontal and vertical side of each E_TEXT_ALIGNMENT.
constexpr eSide kSides[9][2] = {{SIDE_CENTER, SIDE_CENTER}, {SIDE_NEAR, SIDE_CENTER}, {SIDE_FAR, SIDE_CENTER},
                                {SIDE_NEAR, SIDE_NEAR},     {SIDE_CENTER, SIDE_NEAR}, {SIDE_FAR, SIDE_NEAR},
                                {SIDE_NEAR, SIDE_FAR},      {SIDE_CENTER, SIDE_FAR},  {SIDE_FAR, SIDE_FAR}};

// Guards the index into kSides, so the 9 must match its rows, which follow the enum's order:
// TEXT_TOP_RIGHT, 5, finds far and near.
bool isalignment(int alignment) { return alignment >= 0 && alignment < 9; }

// The start of a length placed on one side of a box, margin away from its edges.
float place(eSide side, float boxStart, float boxLength, float length, float margin)
{
    switch (side) {
    case SIDE_NEAR:
        return boxStart + margin;
    case SIDE_FAR:
        // A length of 20 in a box from 100 to 150 with margin 5 starts at 125 and ends at 145.
        // Centring ignores the margin.
        return boxStart + boxLength - length - margin;
    default:
        return boxStart + (boxLength - length) * 0.5f;
    }
}
} // namespace

void HFWidget::AlignTo(HFWidget* target, int alignment, float dx, float dy)
{
    if (target == nullptr)
        return;
    if (isalignment(alignment)) {
        const eSide horizontal = kSides[alignment][0], vertical = kSides[alignment][1];
        if (horizontal == SIDE_CENTER)
            HCenterTo(target);
        else
            mX = place(horizontal, target->mX, target->mWidth, mWidth, dx);
        if (vertical == SIDE_CENTER)
            VCenterTo(target);
        else
            mY = place(vertical, target->mY, target->mHeight, mHeight, dy);
    }
    // The new place becomes the initial position, even when an invalid alignment moved nothing; a
    // null target leaves both alone.
    UpdateInitialPosition();
}

zt_vector2d HFWidget::GetLabelPosition(zt_vector2d boxSize, zt_vector2d boxPosition, zt_vector2d textSize,
                                       int alignment, int centredText)
{
    // The margin comes from the width for both axes: a box 200 wide gives 10 at the top as well as
    // at the sides. For centred text it is capped at 0.1.
    float margin = 5.0f * boxSize.x / 100.0f;
    if (centredText && margin > 0.1f)
        margin = 0.1f;
    zt_vector2d position(0.0f, 0.0f);
    if (isalignment(alignment))
        position = {place(kSides[alignment][0], boxPosition.x, boxSize.x, textSize.x, margin),
                    place(kSides[alignment][1], boxPosition.y, boxSize.y, textSize.y, margin)};
    if (centredText)
        position.y -= textSize.y * 0.5f;
    return position;
}

zt_vector2d HFWidget::GetLabelPosition(zt_vector2d textSize, int alignment, int centredText)
{
    return GetLabelPosition(GetDimension(), GetPosition(), textSize, alignment, centredText);
}

void HFWidget::Translate(zt_vector2d target, float speed)
{
    // Replaces any translation under way. Target and speed outlast StopTranslate, so
    // RestartTranslate can go on with them.
    mTranslateTarget = target;
    mTranslateSpeed = speed;
    mIsTranslating = 1;
}

void HFWidget::Scale(zt_vector2d size, float speed)
{
    mScaleTarget = size;
    mScaleSpeed = speed;
    mIsScaling = 1;
}

void HFWidget::Blink(float period, int alpha)
{
    mBlinkPeriod = period;
    mBlinkAlpha = alpha;
    if (period == 0.0f) {
        mIsBlinking = 0;
        if (mBlinkTimer != nullptr)
            mBlinkTimer->Stop();
        // Blinking may stop in its dimmed half, so the alpha is put back to full.
        mColor.alpha = 255;
        return;
    }
    mIsBlinking = 1;
    // The timer is made on first use and reused, so it is listed just once; Init then stops it and
    // sets the new period.
    if (mBlinkTimer == nullptr) {
        mBlinkTimer = new HFTimer;
        AddTimer(mBlinkTimer);
    }
    mBlinkTimer->Init(period, 1, 0, "BlinkTimer", 0, nullptr, nullptr, onBlinkCallBack, this);
    mBlinkTimer->Start();
}

void HFWidget::onBlinkCallBack(HFTimer*, void* widget)
{
    auto* self = static_cast<HFWidget*>(widget);
    Color color = self->GetColor();
    // With a blink alpha of 100 the values run 255, 100, 255. A start from some third value goes
    // to 255 first.
    color.alpha = color.alpha == 255 ? self->mBlinkAlpha : 255;
    self->SetColor(color);
}

void HFWidget::AddTimer(HFTimer* timer)
{
    // Before Create there is no array: the timer is not listed, and ActiveTimers does not reach
    // it.
    if (mTimers != nullptr)
        *static_cast<HFTimer**>(mTimers->insertcellend()) = timer;
}

void HFWidget::ActiveTimers(int active)
{
    for (int i = 0; mTimers != nullptr && i < mTimers->getnbcell(); i++) {
        HFTimer* timer = *static_cast<HFTimer**>(mTimers->getcell(i, 0));
        // Start keeps the time left, so a timer stopped here goes on from where it stood.
        if (active == 1)
            timer->Start();
        else
            timer->Stop();
    }
}
