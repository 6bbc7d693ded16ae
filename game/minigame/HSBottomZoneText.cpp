/*
 * Runs a text box as a small state machine that Update steps once per frame: the work of a state
 * raises mStepDone, and the following Update turns that into a change of state before doing the
 * new state's work. The inherited page generator lays the text out into mLines, mLabels and
 * mIcons; the code here moves and fades the background and reveals those lines. Init belongs
 * before Enter, since entering ends by showing the page that Init laid out.
 */
#include "game/minigame/HSBottomZoneText.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFFont.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"

namespace {
constexpr float kSpeed = 650.0f;     // screen units per second
constexpr float kShownAlpha = 200.0f; // the box never becomes fully opaque
constexpr float kTypingSpeed = 20.0f; // characters per second

unsigned Length(const unsigned short* text)
{
    unsigned n = 0;
    while (text[n] != 0)
        n++;
    return n;
}

// Drops z: the box travels in the screen plane, and the move leaves its z alone.
zt_vector2d Flat(const zt_vector3d& v)
{
    return {v.x, v.y};
}
} // namespace

HSBottomZoneText::HSBottomZoneText()
{
    SetLayout();
    mTextIds = NewTextIdList();
}

HSBottomZoneText::~HSBottomZoneText()
{
    Reset();
    // Reset leaves a fresh empty list in mTextIds, so the list is freed after it.
    FreeTextIdList(mTextIds);
}

void HSBottomZoneText::SetLayout()
{
    mBackgroundSprite = "BottomZone";
    mFontName = "MenuFont";
    mFontWidth = 8.0f;
    mFontHeight = 12.0f;
    mTextOffsetX = 11.0f;
    mTextOffsetY = 7.0f;
    mLinesPerPage = 4;
    mLineSpacing = 12;
    mLineWidth = 234.0f;
    mIconSpaces = 3;
    mTextColor = Color(255, 255, 255, 255);
    mContinueLastLine = true;
    mPosition = BottomZoneTextBackgroundPosInside;
    mSize = BottomZoneTextSize;
}

void HSBottomZoneText::Reset()
{
    HSPageGenerator::Reset();
    // Set again after the base's reset, so that the fixed layout holds whatever that reset did to
    // it. mOneTextPerPage is not touched in this method.
    SetLayout();
    mScreen = nullptr;
    mFirstLine = mNextLine = 0;
    mState = BOTTOMZONE_HIDDEN;
    mStepDone = mTypewriter = false;
    FreeTypingBuffer();
    FreeTextIdList(mTextIds);
    mTextIds = NewTextIdList();
}

void HSBottomZoneText::Init(HFScreen* screen, HSTextIdList* textIds, bool typewriter)
{
    mCurrentText = 0;
    if (screen != nullptr) {
        mScreen = screen;
        CreatePage();
    }
    if (textIds != nullptr && textIds->getnbcell() > 0) {
        if (mOneTextPerPage) {
            for (int i = 0; i < textIds->getnbcell(); i++)
                AddTextId(mTextIds, static_cast<zt_string*>(textIds->getcell(i, 0))->getstrbuffer());
            // Only the first text is laid out now; all the IDs stay in mTextIds, where
            // GoToNextPage finds the later ones by mCurrentText.
            HSTextIdList* first = NewTextIdList();
            AddTextId(first, static_cast<zt_string*>(mTextIds->getcell(0, 0))->getstrbuffer());
            GetRawUnicodeArray(first);
            FreeTextIdList(first);
        }
        else
            GetRawUnicodeArray(textIds);
        CreateProcessedUnicodeArray();
        UpdateLabelInLogicalPage();
        UpdateIconInLogicalPage(IconPage());
    }
    mTypewriter = typewriter;
    mStepDone = false;
    HideText(IconPage());
}

// The slide begins at the outside position even if the box was still moving, whereas Exit leaves
// from wherever the box stands.
void HSBottomZoneText::Enter()
{
    if (mBackground != nullptr)
        mBackground->SetVisible(1);
    mState = BOTTOMZONE_ENTERING;
    mPosition = BottomZoneTextBackgroundPosOutside;
    HideText(IconPage());
}

void HSBottomZoneText::Exit()
{
    mState = BOTTOMZONE_LEAVING;
    HideText(IconPage());
}

void HSBottomZoneText::Update()
{
    // Checked before the switch, so an arrival noted in the last frame changes the state and the
    // new state's work starts in this same call.
    if (mStepDone) {
        mStepDone = false;
        AdvanceState();
    }
    switch (mState) {
    case BOTTOMZONE_ENTERING:
        mStepDone = MoveAndFade(true);
        break;
    case BOTTOMZONE_LEAVING:
        mStepDone = MoveAndFade(false);
        break;
    case BOTTOMZONE_TYPING:
        mStepDone = !mTypewriter || Type();
        break;
    default:
        break;
    }
}

void HSBottomZoneText::AdvanceState()
{
    switch (mState) {
    case BOTTOMZONE_ENTERING:
        // The text appears only once the box has arrived. InitTyping hides the labels and pictures
        // again, so it has to follow this call.
        DisplayText(IconPage());
        if (mTypewriter)
            InitTyping();
        mState = mTypewriter ? BOTTOMZONE_TYPING : BOTTOMZONE_SHOWN;
        break;
    case BOTTOMZONE_TYPING:
        mState = BOTTOMZONE_SHOWN;
        break;
    case BOTTOMZONE_SHOWN:
        mState = BOTTOMZONE_LEAVING;
        break;
    case BOTTOMZONE_LEAVING:
        mState = BOTTOMZONE_HIDDEN;
        break;
    default:
        break;
    }
}

// The box heads straight for its target, its speed falling with the square of the share of the way
// left. With half the way left, ratio is 0.5 and ease 0.25, so it moves at 162.5 units per second
// with an alpha of 100. The floor of 0.15 keeps it at 97.5 near the end, where the square alone
// would let it creep. While the game is paused the step is 0 and the box waits.
bool HSBottomZoneText::MoveAndFade(bool in)
{
    const float step = g_pApp->IsPaused() ? 0.0f : kSpeed * zt_driver::getftimer() / 1000.0f;
    const zt_vector3d& target = in ? BottomZoneTextBackgroundPosInside : BottomZoneTextBackgroundPosOutside;
    const zt_vector3d& start = in ? BottomZoneTextBackgroundPosOutside : BottomZoneTextBackgroundPosInside;
    const zt_vector2d travel = Flat(target) - Flat(start);
    const zt_vector2d remaining = Flat(target) - Flat(mPosition);
    const float distance = std::sqrt(remaining.x * remaining.x + remaining.y * remaining.y);
    bool arrived = true;
    float fade = in ? 1.0f : 0.0f;
    // The dot product turns negative once a long frame has carried the box past the target. That
    // counts as arrival, as does a distance of 1 or less, and the position then snaps to the exact
    // target.
    if (distance > 1.0f && remaining.x * travel.x + remaining.y * travel.y > 0.0f) {
        // The two end positions must differ in y, as their y distance is the divisor.
        const float ratio = remaining.y / travel.y;
        float ease = ratio * ratio;
        HFUtils::Clamp(ease, 0.15f, 1.0f);
        const float move = step * ease / distance;
        mPosition.x += remaining.x * move;
        mPosition.y += remaining.y * move;
        fade = in ? 1.0f - ratio : ratio;
        arrived = false;
    }
    else {
        mPosition.x = target.x;
        mPosition.y = target.y;
    }
    if (mScreen != nullptr && mBackground != nullptr) {
        Color colour = mBackground->GetColor();
        colour.alpha = static_cast<int>(kShownAlpha * fade);
        mBackground->SetColor(colour);
        mBackground->MoveTo(mPosition.x, mPosition.y);
    }
    return arrived;
}

bool HSBottomZoneText::GoToNextPage()
{
    // In one-text-per-page mode lines left over do not matter, only the number of IDs.
    if (mNextLine >= mLines.size() && !mOneTextPerPage)
        return false;
    // Raised before the layout because IconPage() returns it when one layout spans several pages.
    // In one-text-per-page mode with three IDs it goes 0, 1, 2, and the call that takes it to 3
    // returns false.
    mCurrentText++;
    if (mOneTextPerPage) {
        if (mCurrentText >= static_cast<unsigned>(mTextIds->getnbcell()))
            return false;
        HSTextIdList* next = NewTextIdList();
        AddTextId(next, static_cast<zt_string*>(mTextIds->getcell(static_cast<int>(mCurrentText), 0))->getstrbuffer());
        UpdateWithNewText(next, false);
        FreeTextIdList(next);
        return true;
    }
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(IconPage());
    RetypeWhenShown();
    return true;
}

void HSBottomZoneText::UpdateWithNewText(HSTextIdList* textIds, bool)
{
    ClearDialogRelatedArrays();
    GetRawUnicodeArray(textIds);
    CreateProcessedUnicodeArray();
    // In one-text-per-page mode the index stays, as GoToNextPage has just moved it to the text
    // laid out here.
    if (!mOneTextPerPage)
        mCurrentText = 0;
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(IconPage());
    RetypeWhenShown();
}

void HSBottomZoneText::RetypeWhenShown()
{
    // A box still entering needs nothing here: AdvanceState starts the typing when it arrives.
    if (mState != BOTTOMZONE_SHOWN || !mTypewriter)
        return;
    InitTyping();
    mState = BOTTOMZONE_TYPING;
}

void HSBottomZoneText::InitTyping()
{
    for (HFLabel* label : mLabels)
        label->SetVisible(0);
    for (PageIcon& icon : mIcons)
        if (icon.mPage == IconPage())
            icon.mImage->SetVisible(0);
    mTypedLine = mTypedChars = 0;
    mTypeCredit = 0.0f;
    // A restart must not leak the buffer of an earlier typing. The new one is zeroed, so it begins
    // as an empty string.
    FreeTypingBuffer();
    mTypingBuffer = new unsigned short[kLineCapacity]{};
}

void HSBottomZoneText::FreeTypingBuffer()
{
    delete[] mTypingBuffer;
    mTypingBuffer = nullptr;
}

bool HSBottomZoneText::Type()
{
    // Reached on the call after the last row was completed, or at once for a page without lines.
    if (mTypedLine >= mShownLines || mTypingBuffer == nullptr) {
        FreeTypingBuffer();
        mTypedLine = mTypedChars = 0;
        mTypeCredit = 0.0f;
        return true;
    }
    const unsigned length = Length(mLines[mFirstLine + mTypedLine]);
    if (!g_pApp->IsPaused())
        mTypeCredit += kTypingSpeed * static_cast<float>(zt_driver::gettimer()) / 1000.0f;
    // Whole characters are spent and the fraction is kept: a credit of 2.6 gives two and leaves
    // 0.6. A frame of 16 ms earns 0.32, so the first character comes in the fourth such frame.
    if (mTypeCredit > 1.0f) {
        const unsigned n = static_cast<unsigned>(mTypeCredit);
        mTypeCredit -= static_cast<float>(n);
        // At most one row ends per call, and surplus characters are not carried over: with a
        // length of 10, 8 typed and n at 3, the row is completed and the next one starts at 0. An
        // empty row is completed here too.
        if (length > mTypedChars + n) {
            mTypedChars += n;
            ShowTypedPart(mTypedLine);
        }
        else {
            ShowWholeLine(mTypedLine);
            mTypedChars = 0;
            mTypedLine++;
            mTypingBuffer[0] = 0;
        }
    }
    return false;
}

void HSBottomZoneText::ShowTypedPart(unsigned row)
{
    const unsigned short* line = mLines[mFirstLine + row];
    for (unsigned i = 0; i < mTypedChars; i++)
        mTypingBuffer[i] = line[i];
    mTypingBuffer[mTypedChars] = 0;
    mLabels[row]->SetText(mTypingBuffer, 1, 0, -1.0f);
    auto* fonts = zt_singleton<HFFont>::getinstance();
    // The font object is shared, so the page's own size is set before measuring; a size left by
    // other text would make the pictures appear at the wrong moment. A picture at mX 40 shows once
    // the typed part is at least 40 wide.
    fonts->SetFontSize(mFontName, mFontWidth, mFontHeight);
    const float typedWidth = fonts->GetUnicodeTextPixelSize(mFontName, mTypingBuffer);
    for (PageIcon& icon : mIcons)
        if (icon.mPage == IconPage() && icon.mLine == row && icon.mX <= typedWidth)
            icon.mImage->SetVisible(1);
}

void HSBottomZoneText::ShowWholeLine(unsigned row)
{
    mLabels[row]->SetText(mLines[mFirstLine + row], 1, 0, -1.0f);
    for (PageIcon& icon : mIcons)
        if (icon.mPage == IconPage() && icon.mLine == row)
            icon.mImage->SetVisible(1);
}

void HSBottomZoneText::CompleteTyping()
{
    // The labels get their full lines before the typing buffer is freed, so none is left with text
    // last set from it.
    for (unsigned row = 0; row < mShownLines; row++)
        mLabels[row]->SetText(mLines[mFirstLine + row], 1, 0, -1.0f);
    for (PageIcon& icon : mIcons)
        if (icon.mPage == IconPage())
            icon.mImage->SetVisible(1);
    mTypedLine = mTypedChars = 0;
    mTypeCredit = 0.0f;
    mStepDone = true;
    FreeTypingBuffer();
}
