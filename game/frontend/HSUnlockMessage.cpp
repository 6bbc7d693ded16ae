/*
 * Runs a text box through slide, wait and fade-out, one Update per frame. Init measures and wraps
 * the text, then builds the page and the icon; Enter starts the slide. When a state's work is
 * over, or Exit is called during the wait, mAdvance is set, and the next Update lets
 * SwitchGameState make the change. mTextAlpha drives the fade-out, while the icon's fade-in
 * follows the background's x. The darkening picture is drawn by Render, apart from the widgets on
 * the screen.
 */
#include "game/frontend/HSUnlockMessage.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
// Used both for wrapping and for working out the number of lines. It is 16 units less than the
// width of the background.
constexpr float kLineWidth = 240.0f;
constexpr unsigned kMaxLines = 5;
constexpr float kBoxY = 128.0f;
constexpr float kBoxWidth = 256.0f;
constexpr float kLineHeight = 16.0f; // of the background, per line
constexpr int kBackgroundAlpha = 200;
constexpr float kScreenMiddle = 128.0f;
// The slide: from this far left of their places, in this time.
constexpr float kSlideDistance = 260.0f;
constexpr float kSlideSeconds = 0.75f;
// The darkening behind the box.
constexpr int kDarkAlpha = 150;
constexpr float kDarkSeconds = 0.5f;
constexpr float kFadeOutSpeed = 375.0f; // alpha per second
// Depths in front of the near limit.
constexpr float kDarkDepth = 5.0f;
constexpr float kBoxDepth = 4.0f;
constexpr float kLabelDepth = 3.0f;
constexpr float kPromptDepth = 2.0f;

float Near(float offset)
{
    return zt_driver::getznearlimit() + offset;
}

// Widget translations are given as a speed (units per 4 ms at GUI speed 1): the one that covers
// the distance in that time.
float SpeedFor(float distance, float seconds)
{
    // The time is turned into 4 ms steps: 0.75 s makes 187.5 of them, so 260 units need a speed of
    // about 1.39.
    return distance / (seconds * 1000.0f * 0.25f);
}

void AppendText(zt_string& text, const char* id)
{
    text.append(zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(id));
}

// The texts of the messages that are one text ID; null for the composed ones (0 and 2).
constexpr const char* kPlainTextIds[] = {nullptr,    "UNLSHOW_", nullptr,    "UNLEXAM_", "UNLTIME_", "VOROUTFI",
                                         "SHOOUTFI", "UNLPIONE", "UNLSTORY", "UNLDABIL", "UNLFABIL"};
// Follows the table's size. The table is indexed by message type, so a new type needs its text ID
// at the index equal to its value.
constexpr int kMessageTypeCount = static_cast<int>(sizeof(kPlainTextIds) / sizeof(kPlainTextIds[0]));
} // namespace

HSUnlockMessage::HSUnlockMessage()
{
    SetLayout();
}

HSUnlockMessage::~HSUnlockMessage()
{
    // The screens hold pointers to these widgets, so they are taken off before they are freed.
    RemoveAButton();
    DeleteIcon();
    delete[] mText;
}

void HSUnlockMessage::SetLayout()
{
    mBackgroundSprite = "BottomZone";
    mFontName = "MenuFont";
    mFontWidth = 12.0f;
    mFontHeight = 12.0f;
    mTextOffsetX = 5.0f;
    mTextOffsetY = 3.0f;
    mLineSpacing = 15;
    mIconSpaces = 3;
    mLineWidth = kLineWidth;
    mTextColor = Color(255, 255, 255, 255);
    mContinueLastLine = true;
    mPosition = zt_vector3d(0.0f, kBoxY, Near(kBoxDepth));
    mLinesPerPage = 0;
}

void HSUnlockMessage::Reset()
{
    HSPageGenerator::Reset();
    // Comes after the base class reset so that this box's own font, line width and position are
    // the ones that stand.
    SetLayout();
    mWaitingForPlayer = mAdvance = false;
    mTextAlpha = 0.0f;
}

zt_string HSUnlockMessage::GetTextDependOnMessageInfo(UnlockMessageInformation info)
{
    zt_string text;
    // Made Unicode first, because the localized texts appended below are Unicode.
    text.converttounicode();
    const int type = static_cast<int>(info.mType);
    if (type == MESSAGE_LESSONS) {
        AppendText(text, "UNLTRAIN");
        text.append(" ");
        text.appenddec(info.mValue);
        text.append(" ");
        // A value of 0 or 1 takes the first word and 2 or more the second, so 3 gives UNLTRAIN, "
        // 3 " and TRAININ+.
        AppendText(text, info.mValue < 2 ? "TRAININ_" : "TRAININ+");
    }
    else if (type == MESSAGE_CUTSCENE) {
        AppendText(text, "UNLCUTSC");
        // A place outside the table (an unknown place name in the walkthrough) is left out.
        const int location = static_cast<int>(info.mLocation);
        if (location >= 0 && location < kLocationCount)
            AppendText(text, LOCATIONID[location]);
    }
    else if (type >= 0 && type < kMessageTypeCount)
        AppendText(text, kPlainTextIds[type]);
    else
        zt_driver_messagebox("Message type not recognize in GetTextDependOnMessageInfo ");
    return text;
}

ImageType HSUnlockMessage::GetImageType(int type)
{
    // A range test on the enum: a type placed between these two values gets the reward icon as
    // well.
    const bool reward = type >= MESSAGE_OUTFIT_IN_SHOP && type <= MESSAGE_BALLET_STORY;
    return reward ? IMAGE_REWARD : IMAGE_INFORMATION;
}

void HSUnlockMessage::SetImageDependOnType(ImageType type)
{
    // Does nothing before Init has made the icon. A later Init makes a new one with the
    // information sprite, so the type has to be set after it.
    if (mIcon != nullptr)
        mIcon->SetSprite(type == IMAGE_INFORMATION ? "infoIconUnlock" : "rewardIconUnlock");
}

void HSUnlockMessage::Init(HFScreen* screen, zt_string text)
{
    // Without a screen the text argument is not used, and the rest works on whatever page already
    // exists.
    if (screen != nullptr) {
        delete[] mText;
        mText = HNUtils::StringToUnicode(text);
        auto* fonts = zt_singleton<HFFont>::getinstance();
        // The size is set before the text is measured, since the width decides the number of
        // lines.
        fonts->SetFontSize(mFontName, mFontWidth, mFontHeight);
        const float width = fonts->GetUnicodeTextPixelSize(mFontName, mText);
        // Must be known before CreatePage, and gives the height of the background below: three
        // lines make 48 units.
        mLinesPerPage = LinesFor(width);
        mScreen = screen;
        CreatePage();
    }
    mFadePicture.SetSprite("whiteBack");
    mFadePicture.SetCenterPosition(zt_vector2d(0.0f, 0.0f));
    mFadePicture.SetScale(2000.0f);
    mFadePicture.SetColors(Color(0, 0, 0, 0));
    mFadePicture.SetZOrder(Near(kDarkDepth));
    if (mBackground != nullptr) {
        mBackground->SetWidth(kBoxWidth);
        mBackground->SetHeight(kLineHeight * static_cast<float>(mLinesPerPage));
        mBackground->MoveTo(0.0f, kBoxY);
        mBackground->SetZIndex(Near(kBoxDepth));
        SetAlphaBackground(0, kBackgroundAlpha);
        mBackground->SetVisible(0);
    }
    if (mText != nullptr && mText[0] != 0) {
        mRawTexts.push_back(mText);
        CreateProcessedUnicodeArray();
        UpdateLabelInLogicalPage();
    }
    // mTextAlpha is 0 on a new or reset box, so the labels stay transparent until Enter.
    SetLabelsAlpha(static_cast<int>(mTextAlpha));
    SetZorderOfLabelDisplayed(Near(kLabelDepth));
    // Needs the final label texts for their widths, and must come before MoveIn, which takes the
    // labels' current x as the place to slide back to.
    CenterText();
    CreateIcon();
}

unsigned HSUnlockMessage::LinesFor(float width) const
{
    // From 240 * 5 = 1200 units on, the text gets no lines at all rather than a cut-off page.
    if (width >= kLineWidth * kMaxLines)
        return 0;
    // A width of 500 passes 240 and 480 but not 720, which gives 3. A width of exactly 240 already
    // counts as 2.
    unsigned lines = 1;
    while (width >= kLineWidth * static_cast<float>(lines))
        lines++;
    // Words do not break where the width does: a box that the wrapped text needs more lines
    // than the width says gets them, so that no word is lost.
    return std::min(std::max(lines, WrappedLines()), kMaxLines);
}

unsigned HSUnlockMessage::WrappedLines() const
{
    // A throwaway generator wraps the text before the real page exists, because the line count is
    // needed to build that page. It must have the same font, icon spaces and line width as the
    // box, or its count would not match.
    HSPageGenerator probe;
    probe.mFontName = mFontName;
    probe.mFontWidth = mFontWidth;
    probe.mFontHeight = mFontHeight;
    probe.mIconSpaces = mIconSpaces;
    probe.mLineWidth = mLineWidth;
    probe.mRawTexts.push_back(mText);
    probe.CreateProcessedUnicodeArray();
    return static_cast<unsigned>(probe.mLines.size());
}

void HSUnlockMessage::CreateIcon()
{
    if (mScreen == nullptr)
        return;
    // Keeps a repeated Init from leaving the earlier icon on the screen.
    DeleteIcon();
    HFImageDesc desc;
    desc.mName = "Info";
    desc.mSpriteName = "infoIconUnlock";
    desc.mSize = zt_vector2d(30.0f, 30.0f);
    desc.mPosition = zt_vector3d(30.0f, 97.0f, Near(kBoxDepth));
    mIcon = new HFImage;
    mIcon->Create(&desc);
    // Starts transparent; FadeImageWithMovementLeft brings it up during the slide.
    mIcon->SetAlpha(0);
    mScreen->AddWidget(mIcon);
}

void HSUnlockMessage::DeleteIcon()
{
    if (mIcon != nullptr && mScreen != nullptr)
        mScreen->RemoveWidget(mIcon);
    delete mIcon;
    mIcon = nullptr;
}

void HSUnlockMessage::CenterText()
{
    for (HFLabel* label : mLabels)
        if (label->GetWidth() < kLineWidth)
            label->MoveTo(kScreenMiddle - label->GetWidth() / 2.0f, label->GetY());
}

void HSUnlockMessage::SetLabelsAlpha(int alpha)
{
    for (HFLabel* label : mLabels)
        label->SetAlpha(alpha);
}

void HSUnlockMessage::SetVisible(bool visible)
{
    if (mIcon != nullptr)
        mIcon->SetVisible(visible ? 1 : 0);
    if (visible)
        DisplayAll(1);
    else
        HideAll(1);
}

void HSUnlockMessage::Enter(HFScreen* screen)
{
    if (mBackground != nullptr)
        mBackground->SetVisible(1);
    mState = UNLOCKMESSAGE_SLIDING_IN;
    // Makes Exit ignore presses until the slide is over.
    mWaitingForPlayer = false;
    DisplayAll(1);
    if (mIcon != nullptr)
        mIcon->SetVisible(1);
    // Stays disabled until SwitchGameState ends the fade-out.
    HFCursor::getinstance()->SetEnabled(false);
    mButtonScreen = screen;
    MoveIn();
    // The text is opaque from the start of the slide, and FadeOut later counts down from this
    // value.
    mTextAlpha = 255.0f;
    SetLabelsAlpha(255);
    HFSoundManager::getinstance()->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 0.0f);
    mFadePicture.InitFade(true, kDarkSeconds, 0, kDarkAlpha);
}

void HSUnlockMessage::Move(float dx)
{
    const zt_vector2d offset(dx, 0.0f);
    for (HFLabel* label : mLabels)
        label->Move(offset);
    if (mBackground != nullptr)
        mBackground->Move(offset);
}

void HSUnlockMessage::MoveIn()
{
    const float speed = SpeedFor(kSlideDistance, kSlideSeconds);
    // Everything jumps left first and then slides back by the same distance at the same speed, so
    // the box moves as one piece. A label at 78 starts from -182.
    Move(-kSlideDistance);
    for (HFLabel* label : mLabels)
        label->Translate(label->GetX() + kSlideDistance, label->GetY(), speed);
    // The target is 0 because Init places the background at that x.
    if (mBackground != nullptr)
        mBackground->Translate(0.0f, mBackground->GetY(), speed);
}

void HSUnlockMessage::Update()
{
    // Handled first, so a step that finishes in one frame changes the state at the start of the
    // next Update.
    if (mAdvance)
        SwitchGameState();
    if (mState == UNLOCKMESSAGE_SLIDING_IN) {
        // Runs before the test below, so that after a pause the slide has been restarted by the
        // time it is asked whether it is still moving.
        FreezeWhilePaused();
        FadeImageWithMovementLeft();
        const bool sliding = mBackground != nullptr && mBackground->IsTranslating();
        // A slide held by the pause must not pass for an arrival. Without a background there is
        // nothing to wait for, and the box advances on its first frame that is not paused.
        if (!sliding && !mFrozen)
            mAdvance = true;
    }
    else if (mState == UNLOCKMESSAGE_FADING_OUT)
        FadeOut();
}

void HSUnlockMessage::FreezeWhilePaused()
{
    if (g_pApp->IsPaused()) {
        SetTranslating(false);
        mFrozen = true;
    }
    else if (mFrozen) {
        // mFrozen limits the restart to the first frame after the pause.
        SetTranslating(true);
        mFrozen = false;
    }
}

void HSUnlockMessage::SetTranslating(bool translating)
{
    std::vector<HFWidget*> widgets(mLabels.begin(), mLabels.end());
    if (mBackground != nullptr)
        widgets.push_back(mBackground);
    for (HFWidget* widget : widgets) {
        if (translating)
            widget->RestartTranslate();
        else
            widget->StopTranslate();
    }
}

void HSUnlockMessage::FadeImageWithMovementLeft()
{
    if (mIcon == nullptr || mBackground == nullptr)
        return;
    constexpr float start = -kSlideDistance;
    constexpr float target = 0.0f;
    // Halfway, at x -130, this is 255 * (1 - 0.5) = 127.5, set as 127. The clamp covers positions
    // outside the path.
    float alpha = 255.0f * (1.0f - (mBackground->GetX() - target) / (start - target));
    HFUtils::Clamp(alpha, 0.0f, 255.0f);
    mIcon->SetAlpha(static_cast<int>(alpha));
}

void HSUnlockMessage::FadeOut()
{
    // Tested before the step, so the fully transparent frame is applied first and the end is
    // reported on the following call.
    if (mTextAlpha <= 0.0f) {
        mAdvance = true;
        return;
    }
    // At 375 per second the 255 are used up in 0.68 s. A pause makes the step 0 and holds the fade
    // where it is.
    const float step = g_pApp->IsPaused() ? 0.0f : kFadeOutSpeed * zt_driver::getftimer() / 1000.0f;
    mTextAlpha -= step;
    HFUtils::Clamp(mTextAlpha, 0.0f, 255.0f);
    const int alpha = static_cast<int>(mTextAlpha);
    SetLabelsAlpha(alpha);
    SetAlphaBackground(0, std::min(alpha, kDarkAlpha));
    if (mIcon != nullptr)
        mIcon->SetAlpha(alpha);
}

void HSUnlockMessage::SwitchGameState()
{
    switch (mState) {
    case UNLOCKMESSAGE_SLIDING_IN:
        mState = UNLOCKMESSAGE_WAITING;
        mWaitingForPlayer = true;
        mAdvance = false;
        // The prompt exists only during the wait; the next case removes it.
        CreateAButton();
        break;
    case UNLOCKMESSAGE_WAITING:
        mState = UNLOCKMESSAGE_FADING_OUT;
        mWaitingForPlayer = false;
        mAdvance = false;
        RemoveAButton();
        // Takes 0.5 s, so the screen is clear again before the text has gone.
        mFadePicture.InitFade(false, kDarkSeconds, kDarkAlpha, 0);
        break;
    case UNLOCKMESSAGE_FADING_OUT:
        HideText(1);
        mWaitingForPlayer = true;
        // Lets the owner delete the box. The state goes to idle, for which this switch has no
        // further step.
        mFinished = true;
        mState = UNLOCKMESSAGE_IDLE;
        HFCursor::getinstance()->SetEnabled(true);
        break;
    default:
        break;
    }
}

void HSUnlockMessage::Exit()
{
    // Done boxes wait too, but have no step after theirs.
    if (mWaitingForPlayer)
        mAdvance = true;
}

void HSUnlockMessage::Render()
{
    mFadePicture.Render();
}

void HSUnlockMessage::CreateAButton()
{
    if (mButtonScreen == nullptr)
        return;
    mAButton = HNUtils::AddImage(mButtonScreen, "AButton", "AButton", zt_vector3d(230.0f, 231.0f, Near(kPromptDepth)),
                                 zt_vector2d(13.3f, 16.15f));

    HFLabelDesc label = HNUtils::LabelDesc("buttonALabel", "LOADGAME", "MenuFont", zt_vector2d(14.0f, 16.0f), 0);
    label.mPosition.z = Near(kPromptDepth);
    mAButtonLabel = HNUtils::NewLabel(label);
    // The label has to exist before its width is known. It ends 2 units left of the A image: at 60
    // wide it starts at 230 - 60 - 2 = 168.
    mAButtonLabel->MoveTo(mAButton->GetX() - mAButtonLabel->GetWidth() - 2.0f, mAButton->GetY() + 2.0f);
    mAButtonLabel->SetVisible(0);
    mButtonScreen->AddWidget(mAButtonLabel);
}

// The prompt's own widgets, and not others of the same names that the screen may carry (the
// owner's own A hint).
void HSUnlockMessage::RemoveAButton()
{
    if (mButtonScreen != nullptr) {
        // The casts give the two pointers one common type, which the braced list needs.
        for (HFWidget* widget : {static_cast<HFWidget*>(mAButton), static_cast<HFWidget*>(mAButtonLabel)})
            if (widget != nullptr) {
                mButtonScreen->RemoveWidget(widget);
                delete widget;
            }
    }
    // Clearing all three makes a second call harmless, as when the destructor runs after the wait
    // has already ended.
    mAButton = nullptr;
    mAButtonLabel = nullptr;
    mButtonScreen = nullptr;
}
