/*
 * Makes a clickable widget from the HFWidget base and two optional parts it owns, an image and a
 * label. Create builds the parts from the descriptor, and later moves, colours and enabling go to
 * the base first, then to the parts that exist. Update, OnEvent and the roll-over timer change
 * mState, and ShowStateSprite turns that state into the image's sprite. The label is placed by its
 * text size and alignment, so a move, a new text or a new font size goes through SetText to place
 * it again.
 */
#include "game/framework/HFButton.hpp"

#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"

namespace {

// The roll-over period: 0.11 x 0.25 x the GUI speed x the frame duration at construction, in
// seconds (about 0.46 s at 60 frames per second).
constexpr float kRolloverRate = 0.11f * 0.25f;

HFCursor* cursor() { return HFCursor::getinstance(); }

// The text of a label: its own, else its text ID's.
const unsigned short* labeltext(HFLabel* label)
{
    if (label->GetText() != nullptr)
        return label->GetText();
    return HFSubTitle::getinstance()->GetUnicodeFromID(label->mTextID.getstrbuffer());
}

// Width of the text in the font, by the character height given.
zt_vector2d textsize(const zt_string& font, zt_vector2d charsize, const unsigned short* text)
{
    // The size is set on the shared font first because the width measured next depends on it, and
    // the font is left at that size. The height is simply the character height, whatever the text.
    HFFont::getinstance()->SetFontSize(font, charsize.x, charsize.y);
    return {HFFont::getinstance()->GetUnicodeTextPixelSize(font, text), charsize.y};
}

} // namespace

HFButton::HFButton()
{
    mRolloverTimer = new HFTimer;
    // g_pApp must exist before any button is made, since its GUI speed is read here. The timer is
    // made for every button, but OnEvent starts it only for roll-over ones.
    mRolloverTimer->Init(kRolloverRate * g_pApp->mGUISpeed * zt_driver::getftimer(), 1, 0, "rollover timer", 0, nullptr,
                         nullptr, OnRolloverTimerCallBack, this);
    mRolloverTimer->mName = "rollover timer";
}

HFButton::~HFButton()
{
    // A part the descriptor did not ask for is null, which delete accepts.
    delete mLabel;
    delete mImage;
    delete mRolloverTimer;
}

int HFButton::Create(HFWidgetDesc* desc)
{
    if (HFWidget::Create(desc) != 1)
        return 0;
    // The cast is unchecked: the caller must pass an HFButtonDesc.
    auto* button = static_cast<HFButtonDesc*>(desc);
    mAlignment = button->mAlignment;
    mStateSprites[WIDGET_UNFOCUSED] = button->mUnfocusedSpriteName;
    mStateSprites[WIDGET_FOCUSED] = button->mFocusedSpriteName;
    mStateSprites[WIDGET_ACTIVATED] = button->mActivatedSpriteName;
    mStateSprites[WIDGET_DISABLED] = button->mDisabledSpriteName;
    mPivot = button->mPivot;
    mIsRollover = button->mRollOver;
    mNextPage = button->mNextPage;
    mOption = button->mOption;
    mLastHoverEvent = 0;
    if (CreateImage(button) != 1 || CreateLabel(button) != 1)
        return 0;
    // Read after CreateLabel, which may have enlarged the button, so the initial size includes
    // that growth. The image was created before it, with the size from the descriptor.
    mInitialPosition = GetPosition();
    mInitialSize = GetDimension();
    return 1;
}

int HFButton::CreateImage(HFButtonDesc* desc)
{
    // A sprite name for any one state is enough to get an image. With none the button goes
    // without, which still counts as success.
    bool named = false;
    for (zt_string& sprite : mStateSprites)
        named = named || sprite.getsize() > 0;
    if (!named)
        return 1;
    HFImageDesc image;
    image.mName = "ImageButton_";
    image.mName.append(&mName);
    image.mPosition = {mX, mY, mZIndex};
    image.mSize = GetDimension();
    image.mSpriteName = mStateSprites[WIDGET_UNFOCUSED];
    image.mColor = desc->mImageColor;
    mImage = new HFImage;
    if (mImage->Create(&image) != 1)
        return 0;
    mImage->SetEnabled(0);
    return 1;
}

int HFButton::CreateLabel(HFButtonDesc* desc)
{
    // A button without text or text ID has no label, and that is no failure. When both are given,
    // the text wins over the ID.
    if (desc->mText == nullptr && desc->mTextID == nullptr)
        return 1;
    const unsigned short* text =
        desc->mText != nullptr ? desc->mText : HFSubTitle::getinstance()->GetUnicodeFromID(desc->mTextID);
    const zt_vector2d position = GetLabelPosition(textsize(desc->mFontName, desc->mFontSize, text), mAlignment, 0);
    HFLabelDesc label;
    label.mName = "LabelButton_";
    label.mName.append(&mName);
    label.mText = desc->mText;
    label.mTextID = desc->mTextID;
    label.mFontName = desc->mFontName;
    label.mPosition = {position.x, position.y, mZIndex};
    // Only a wrapped label has a size of its own; otherwise it takes the button's.
    label.mSize = desc->mWrap == 1 ? desc->mLabelSize : GetDimension();
    label.mFontSize = desc->mFontSize;
    label.mColor = desc->mTextColor;
    label.mWrap = desc->mWrap;
    label.mAlignment = desc->mLabelAlignment;
    mLabel = new HFLabel;
    if (mLabel->Create(&label) != 1)
        return 0;
    // The button grows to hold its label but never shrinks to it: a width of 100 becomes 140 for a
    // label of 140, and stays 100 for one of 60.
    if (mLabel->GetWidth() > mWidth)
        mWidth = mLabel->GetWidth();
    if (mLabel->GetHeight() > mHeight)
        mHeight = mLabel->GetHeight();
    mLabel->SetEnabled(0);
    return 1;
}

void HFButton::FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index)
{
    auto* button = static_cast<HFButtonDesc*>(desc);
    const std::string id = Key("ID_", index);
    button->mTextID = HFUtils::GetStringFromField(field, id.c_str());
    button->mFontName = HFUtils::GetStringFromField(field, Key("FontName_", index).c_str());
    // One key holds both sizes: value 0 is the width, value 1 the height.
    const std::string size = Key("FontSize_", index);
    button->mFontSize = {HFUtils::GetFloatFromField(field, size.c_str(), 0),
                         HFUtils::GetFloatFromField(field, size.c_str(), 1)};
    // Each row pairs a key prefix with a reference, so the loop writes straight into the
    // descriptor's strings.
    const struct
    {
        const char* prefix;
        zt_string& name;
    } sprites[] = {{"UnfocusedSpriteName_", button->mUnfocusedSpriteName},
                   {"FocusedSpriteName_", button->mFocusedSpriteName},
                   {"ActivatedSpriteName_", button->mActivatedSpriteName},
                   {"DisabledSpriteName_", button->mDisabledSpriteName}};
    for (const auto& sprite : sprites)
        sprite.name = HFUtils::GetStringFromField(field, Key(sprite.prefix, index).c_str());
    HFWidget::FillWidgetDescFromField(field, desc, index);
}

int HFButton::IsUnderCursor() { return IsUnderPosition(cursor()->GetPosition()); }

void HFButton::Update()
{
    HFWidget::Update();
    if (mImage != nullptr)
        mImage->Update();
    if (mLabel != nullptr) {
        mLabel->Update();
        // While the button scales, the text size changes too, so the label is placed again on each
        // update.
        if (mIsScaling == 1)
            PlaceLabel();
    }
    // A hidden or disabled button keeps its state wherever the pointer is.
    if (mVisible == 0 || mState == WIDGET_DISABLED)
        return;
    // Leaving the button clears even the activated state. Under the pointer an activated button is
    // left alone, otherwise the pressed look and the roll-over's alternation would be lost at the
    // next update.
    if (IsUnderCursor() == 0) {
        mState = WIDGET_UNFOCUSED;
    } else if (mState != WIDGET_ACTIVATED) {
        mState = WIDGET_FOCUSED;
        cursor()->SetCurrentState(CURSOR_FOCUS);
    }
}

void HFButton::ShowStateSprite()
{
    // A state without a sprite name leaves the image on the sprite it last showed.
    if (mImage != nullptr && mStateSprites[mState].getsize() > 0)
        mImage->SetSprite(mStateSprites[mState]);
}

int HFButton::Render()
{
    HFWidget::Render();
    // Done before the visibility test, so the image follows the state even while the button is
    // hidden.
    ShowStateSprite();
    if (mVisible == 0)
        return 1;
    if (mLabel != nullptr)
        mLabel->Render();
    if (mImage != nullptr)
        mImage->Render();
    return 1;
}

int HFButton::OnEvent(HFEventType event, HFInput::eButtons button)
{
    if (mIsRollover == 1 && event == HFEVENT_ENTER) {
        // Saved before the base class handles the event, so the state put back on leaving is the
        // one from before the pointer came in.
        mSavedState = mState;
        mRolloverTimer->Start();
    }
    // The pointer's look: focus over a button, clicked by A.
    if (mEnabled != 0 && mVisible != 0) {
        // A clicked pointer keeps its look when it enters a button, as during a press that began
        // elsewhere.
        if (event == HFEVENT_ENTER && cursor()->GetCurrentState() != CURSOR_CLICKED)
            cursor()->SetCurrentState(CURSOR_FOCUS);
        else if (event == HFEVENT_LEAVE)
            cursor()->SetCurrentState(CURSOR_NORMAL);
        else if (event == HFEVENT_PRESSED && button == HFInput::WPAD_A)
            cursor()->SetCurrentState(CURSOR_CLICKED);
    }
    // If the base class does not answer 1, handling stops here; the pointer's look and the
    // roll-over start above have already taken effect.
    if (HFWidget::OnEvent(event, button) != 1)
        return 0;
    if (mIsRollover == 1 && event == HFEVENT_LEAVE) {
        mRolloverTimer->Stop();
        mState = mSavedState;
    }
    if (event == HFEVENT_ENTER || event == HFEVENT_LEAVE)
        mLastHoverEvent = event;
    // The button returns to focused only if the pointer is still on it. If it left before the
    // release, the last hover event is the leave and the state is not touched.
    if (event == HFEVENT_RELEASED && mLastHoverEvent == HFEVENT_ENTER)
        mState = WIDGET_FOCUSED;
    ShowStateSprite();
    return 1;
}

void HFButton::OnRolloverTimerCallBack(HFTimer*, void* data)
{
    auto* button = static_cast<HFButton*>(data);
    // From any state but activated the first tick goes to activated, then the two alternate.
    // Without an image there is no sprite to alternate, so the state stays.
    if (button->mImage != nullptr)
        button->mState = button->mState == WIDGET_ACTIVATED ? WIDGET_FOCUSED : WIDGET_ACTIVATED;
}

void HFButton::SetButtonStateSprite(WidgetState state, zt_string name)
{
    // An unknown sprite name is ignored and the state keeps its former one.
    if (HFSpriteSetManager::getinstance()->GetSprite(name.getstrbuffer()) != nullptr)
        mStateSprites[state] = name;
}

void HFButton::SetText(const unsigned short* text)
{
    if (mLabel == nullptr)
        return;
    // The new text is measured before the label receives it, so the label moves to the place that
    // fits the new text.
    const zt_vector2d size = textsize(mLabel->mFontName, mLabel->GetCurrentCharSize(), text);
    mLabel->MoveTo(GetLabelPosition(size, mAlignment, mLabel->mIsWrapped));
    mLabel->SetText(text, 1, 0, -1.0f);
}

// Handing the label its own text back runs SetText's placing again. Callers test mLabel first,
// since it is used here before SetText can test it.
void HFButton::PlaceLabel() { SetText(mLabel->GetText()); }

const unsigned short* HFButton::GetText() const { return mLabel != nullptr ? mLabel->GetText() : nullptr; }

char* HFButton::GetFontName() { return mLabel != nullptr ? mLabel->GetFontName() : nullptr; }

void HFButton::SetFontSize(zt_vector2d size)
{
    if (mLabel == nullptr)
        return;
    // The size goes in before the text because SetText measures with the label's current character
    // size.
    mLabel->SetFontSize(size);
    SetText(labeltext(mLabel));
}

void HFButton::Resize(zt_vector2d size)
{
    HFWidget::Resize(size);
    if (mImage != nullptr)
        mImage->Resize(size);
}

void HFButton::SetEnabled(int enabled)
{
    HFWidget::SetEnabled(enabled);
    if (mImage != nullptr)
        mImage->SetEnabled(enabled);
    if (mLabel != nullptr)
        mLabel->SetEnabled(enabled);
}

void HFButton::SetColor(Color color)
{
    HFWidget::SetColor(color);
    if (mImage != nullptr)
        mImage->SetColor(color);
    if (mLabel != nullptr)
        mLabel->SetColor(color);
}

void HFButton::MoveTo(float x, float y)
{
    HFWidget::MoveTo(x, y);
    if (mImage != nullptr)
        mImage->MoveTo(x, y);
    // The label does not move to x, y itself: its place is worked out again from its text size and
    // alignment.
    if (mLabel != nullptr)
        PlaceLabel();
}

void HFButton::HCenterTo(float x, float width)
{
    HFWidget::HCenterTo(x, width);
    if (mImage != nullptr)
        mImage->HCenterTo(x, width);
    if (mLabel != nullptr)
        PlaceLabel();
}

void HFButton::VCenterTo(float y, float height)
{
    HFWidget::VCenterTo(y, height);
    if (mImage != nullptr)
        mImage->VCenterTo(y, height);
    if (mLabel != nullptr)
        PlaceLabel();
}

void HFButton::UpdateInitialPosition()
{
    HFWidget::UpdateInitialPosition();
    if (mImage != nullptr)
        mImage->UpdateInitialPosition();
    if (mLabel != nullptr)
        mLabel->UpdateInitialPosition();
}

// The label keeps its offset from the image (from the button without image).
void HFButton::Translate(zt_vector2d target, float speed)
{
    HFWidget::Translate(target, speed);
    // Read before the image is sent off. With the image at (100, 50), the label at (120, 60) and a
    // target of (200, 50), the label heads for (220, 60).
    const zt_vector2d origin = mImage != nullptr ? mImage->GetPosition() : GetPosition();
    if (mImage != nullptr)
        mImage->Translate(target, speed);
    if (mLabel != nullptr)
        mLabel->Translate(target + mLabel->GetPosition() - origin, speed);
}

void HFButton::Scale(zt_vector2d size, float speed)
{
    HFWidget::Scale(size, speed);
    if (mLabel != nullptr)
        mLabel->Scale(mLabel->mInitialSize, speed);
    // Without an image there is no ratio to work out, so only the label's return to its initial
    // size is asked for.
    if (mImage == nullptr)
        return;
    mImage->Scale(mImage->mInitialSize, speed * 0.25f);
    // A flat image keeps its size on that axis.
    const zt_vector2d ratio{mImage->GetWidth() != 0.0f ? size.x / mImage->GetWidth() : 1.0f,
                            mImage->GetHeight() != 0.0f ? size.y / mImage->GetHeight() : 1.0f};
    // The ratio above is taken before this call. An image of 200 x 50 going to 300 x 100 gives 1.5
    // and 2, so characters of 20 x 24 head for 30 x 48.
    mImage->Scale(size, speed);
    if (mLabel != nullptr)
        mLabel->Scale(mLabel->GetCurrentCharSize() * ratio, speed * 0.25f);
}

void HFButton::Blink(float period, int alpha)
{
    if (mImage != nullptr)
        mImage->Blink(period, alpha);
    // The alpha passed in applies to the image only; the label is given 0.
    if (mLabel != nullptr)
        mLabel->Blink(period, 0);
}
