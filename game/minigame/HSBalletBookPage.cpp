/*
 * Shows a paged text in a box that opens and closes in the middle of the screen. After Init and
 * Enter, Update grows the box from 1 x 1 to its full size and then fades the text in; Exit goes
 * the same way back, text first and box last. The step that completes a phase raises mStepDone,
 * and the next Update turns that into the change of state. The page number is a separate label,
 * whose digits this class allocates and frees itself.
 */
#include "game/minigame/HSBalletBookPage.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kBoxSize = 300.0f;
constexpr float kScreenSize = 256.0f;
constexpr float kSpeed = 400.0f;    // box units per second; the text fades twice as fast
constexpr int kMostBoxAlpha = 100;  // the box never hides what is behind it
constexpr float kCounterY = 231.0f; // under the box
constexpr float kOffScreenY = -20.0f;
const zt_vector2d kCounterFontSize{10.0f, 14.0f};
const Color kWhite(255, 255, 255, 255);
const Color kBoxTint(0, 0, 255, 0);
// Depths in front of the near limit.
constexpr float kBoxDepth = 4.0f;
constexpr float kTextDepth = 3.0f;

float Near(float offset)
{
    return zt_driver::getznearlimit() + offset;
}

// The caller owns the array and frees it with delete[]; 12 becomes three units: '1', '2' and the
// closing 0.
unsigned short* DecimalText(int value)
{
    const std::string digits = std::to_string(value);
    auto* text = new unsigned short[digits.size() + 1];
    for (size_t i = 0; i < digits.size(); i++)
        text[i] = static_cast<unsigned short>(digits[i]);
    text[digits.size()] = 0;
    return text;
}
} // namespace

HSBalletBookPage::HSBalletBookPage()
{
    SetLayout();
}

HSBalletBookPage::~HSBalletBookPage()
{
    DeletePageCounter();
}

void HSBalletBookPage::SetLayout()
{
    mBackgroundSprite = "BottomZone";
    mFontName = "MenuFont";
    mFontWidth = 11.5f;
    mFontHeight = 13.4f;
    mTextOffsetX = 44.0f;
    mTextOffsetY = 40.0f;
    mLinesPerPage = 10;
    mLineSpacing = 20;
    mLineWidth = 216.0f;
    mIconSpaces = 3;
    mTextColor = kWhite;
    mContinueLastLine = true;
    mSize = zt_vector2d(kBoxSize, kBoxSize);
    // The full box centred on the screen.
    const float corner = (kScreenSize - kBoxSize) / 2.0f;
    // The corner is (256 - 300) / 2 = -22: the box is larger than the screen and reaches 22 units
    // past it on each side.
    mPosition = zt_vector3d(corner, corner, Near(kBoxDepth));
}

void HSBalletBookPage::DeletePageCounter()
{
    // The label goes first, off the screen and then deleted, because the digits freed below were
    // given to it as its text.
    if (mPageCounter != nullptr && mScreen != nullptr)
        mScreen->RemoveWidget(mPageCounter);
    delete mPageCounter;
    mPageCounter = nullptr;
    delete[] mPageNumberText;
    mPageNumberText = nullptr;
}

void HSBalletBookPage::Reset()
{
    HSPageGenerator::Reset();
    // This must come before mScreen is cleared, or the counter could not be taken off its screen.
    DeletePageCounter();
    mScreen = nullptr;
    mFirstLine = mNextLine = 0;
    // Set again after the base class's Reset, so that this page's own layout is the one that
    // stands.
    SetLayout();
    mState = BOOKPAGE_HIDDEN;
    mStepDone = 0;
    mFirstPageMark = 0;
    mPageIndex = 0;
    mPageNumber = 0;
    mScaledOut = mScaledIn = false;
    mTextAlpha = 0.0f;
}

void HSBalletBookPage::Init(HFScreen* screen, HSTextIdList* textIds)
{
    // A null screen keeps the page already built, and a null or empty list keeps the text; the
    // page number and the text fade start over in either case.
    if (screen != nullptr) {
        mScreen = screen;
        CreatePage();
        CreatePageCounter();
        // The box starts at 1 x 1, the size ScaleIn grows it from; the first Resize centres it.
        mBackground->SetWidth(1.0f);
        mBackground->SetHeight(1.0f);
    }
    if (textIds != nullptr && textIds->getnbcell() > 0) {
        GetRawUnicodeArray(textIds);
        CreateProcessedUnicodeArray();
        UpdateLabelInLogicalPage();
        UpdateIconInLogicalPage(mPageIndex);
    }
    mFirstPageMark = 1;
    mPageNumber = 1;
    mTextAlpha = 0.0f;
    mStepDone = 0;
    HideText(mPageIndex);
    SetZorderOfLabelDisplayed(Near(kTextDepth));
}

void HSBalletBookPage::CreatePageCounter()
{
    DeletePageCounter();
    mPageNumberText = DecimalText(mPageNumber);
    HFLabelDesc desc = HNUtils::LabelDesc("PageCounter", nullptr, "MenuFont", kCounterFontSize, 1);
    desc.mText = mPageNumberText;
    mPageCounter = HNUtils::NewLabel(desc);
    mPageCounter->SetVisible(0);
    mScreen->AddWidget(mPageCounter);
}

void HSBalletBookPage::Enter()
{
    // Neither the box size nor mTextAlpha is reset here: Enter counts on Init or on a completed
    // leave to have left them at 1 x 1 and 0.
    if (mBackground != nullptr) {
        mBackground->SetVisible(1);
        mBackground->SetColor(kBoxTint);
    }
    mState = BOOKPAGE_ENTERING;
    DisplayAll(mPageIndex);
    SetAlphaText(mPageIndex, 0);
}

void HSBalletBookPage::Exit()
{
    // Leaving may cut an entry short: the text fades out from the alpha it has reached, and the
    // box shrinks from its current size.
    mScaledOut = false;
    mState = BOOKPAGE_LEAVING;
    // The end of the fade-in must not count as the end of the leave.
    mStepDone = 0;
}

void HSBalletBookPage::Update()
{
    // The state changes before the work below, so the frame that completes the entry already
    // counts as shown and neither grows nor fades anything.
    if (mStepDone) {
        mStepDone = 0;
        AdvanceState();
    }
    if (mState == BOOKPAGE_ENTERING)
        ScaleIn();
    else if (mState == BOOKPAGE_LEAVING)
        FadeTextOut();
}

void HSBalletBookPage::AdvanceState()
{
    switch (mState) {
    case BOOKPAGE_ENTERING:
        DisplayText(mPageIndex);
        mState = BOOKPAGE_SHOWN;
        break;
    case BOOKPAGE_SHOWN:
        mState = BOOKPAGE_LEAVING;
        break;
    case BOOKPAGE_LEAVING:
        HideText(mPageIndex);
        mState = BOOKPAGE_HIDDEN;
        break;
    default:
        break;
    }
}

float HSBalletBookPage::Step()
{
    // A step of 0 during a pause freezes box and text alike. A 16 ms frame gives 6.4 units, so the
    // box needs about 0.75 s for its 299 units and the text, at twice the rate, about 0.32 s.
    return g_pApp->IsPaused() ? 0.0f : kSpeed * zt_driver::getftimer() / 1000.0f;
}

void HSBalletBookPage::ScaleIn()
{
    if (mBackground == nullptr)
        return;
    // The size is tested before this frame's step, so the text begins to fade in on the frame
    // after the box is full.
    mScaledIn = mBackground->GetWidth() >= kBoxSize && mBackground->GetHeight() >= kBoxSize;
    if (mScaledIn)
        FadeTextIn();
    else
        ScaleFromMiddleAndFade(true);
    // The last step may overshoot: the full box, centred again.
    if (mBackground->GetWidth() > kBoxSize || mBackground->GetHeight() > kBoxSize)
        Resize(std::min(mBackground->GetWidth(), kBoxSize), std::min(mBackground->GetHeight(), kBoxSize));
}

void HSBalletBookPage::Resize(float width, float height)
{
    mBackground->SetWidth(width);
    mBackground->SetHeight(height);
    mBackground->MoveTo((kScreenSize - width) / 2.0f, (kScreenSize - height) / 2.0f);
}

void HSBalletBookPage::ScaleFromMiddleAndFade(bool in)
{
    const float d = in ? Step() : -Step();
    // The box stops shrinking at 1 x 1, where it starts growing from.
    const float width = std::max(mBackground->GetWidth() + d, 1.0f);
    const float height = std::max(mBackground->GetHeight() + d, 1.0f);
    Resize(width, height);
    Color colour = mBackground->GetColor();
    // The size step also drives the alpha, which has only 100 to go: on the way in it is done when
    // the box is roughly 100 units wide, and on the way out the box is already clear at roughly
    // 200.
    colour.alpha = std::clamp(static_cast<int>(static_cast<float>(colour.alpha) + d), 0, kMostBoxAlpha);
    mBackground->SetColor(colour);
}

void HSBalletBookPage::FadeTextIn()
{
    if (mTextAlpha < 255.0f) {
        mTextAlpha = std::clamp(mTextAlpha + 2.0f * Step(), 0.0f, 255.0f);
        ApplyTextAlpha();
        return;
    }
    UpdatePageCounterLabel();
    // Raised on the frame after the alpha has reached 255, so the text is drawn opaque before the
    // state moves on.
    mStepDone = 1;
}

void HSBalletBookPage::FadeTextOut()
{
    // The box starts to shrink only once the text alpha is 0, so no text is left standing outside
    // it.
    if (mTextAlpha > 0.0f) {
        mTextAlpha = std::clamp(mTextAlpha - 2.0f * Step(), 0.0f, 255.0f);
        ApplyTextAlpha();
        return;
    }
    if (mPageCounter != nullptr)
        mPageCounter->SetVisible(0);
    ScaleOut();
}

void HSBalletBookPage::ApplyTextAlpha()
{
    const int alpha = static_cast<int>(mTextAlpha);
    SetAlphaText(mPageIndex, alpha);
    if (mPageCounter == nullptr)
        return;
    UpdatePageCounterLabel();
    mPageCounter->SetColor(Color(255, 255, 255, alpha));
}

void HSBalletBookPage::ScaleOut()
{
    if (mBackground == nullptr)
        return;
    // The shrinking step stops at exactly 1: a width of 5 less 6.4 becomes 1, and the following
    // frame falls through to the finish below.
    if (mBackground->GetWidth() > 1.0f && mBackground->GetHeight() > 1.0f) {
        ScaleFromMiddleAndFade(false);
        return;
    }
    mScaledOut = true;
    mBackground->SetVisible(0);
    HideText(mPageIndex);
    mStepDone = 1;
}

void HSBalletBookPage::UpdatePageCounterLabel()
{
    if (mPageCounter == nullptr)
        return;
    // The old digits are freed only after the label has been given the new ones, so it is never
    // left with a freed text.
    unsigned short* old = mPageNumberText;
    mPageNumberText = DecimalText(mPageNumber);
    mPageCounter->SetText(mPageNumberText, 1, 0, -1.0f);
    delete[] old;
    auto* fonts = zt_singleton<HFFont>::getinstance();
    // The fonts are shared, so the counter's size is set before measuring, as the width depends on
    // it. A number 20 units wide then starts at 128 - 10 = 118.
    fonts->SetFontSize(mFontName, kCounterFontSize.x, kCounterFontSize.y);
    const float width = fonts->GetUnicodeTextPixelSize(mFontName, mPageNumberText);
    mPageCounter->MoveTo(kScreenSize / 2.0f - width / 2.0f, mState == BOOKPAGE_HIDDEN ? kOffScreenY : kCounterY);
}

bool HSBalletBookPage::GoToNextPage()
{
    // With no line left to lay out, the page in view is the last one: nothing changes, and the
    // result tells the caller so.
    if (mNextLine >= mLines.size())
        return false;
    mPageIndex++;
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(mPageIndex);
    mPageNumber++;
    UpdatePageCounterLabel();
    return true;
}

bool HSBalletBookPage::GoToPreviousPage()
{
    // An empty entry has no page before its first either.
    if (mFirstLine < mShownLines || mPageIndex == 0)
        return false;
    // Index and number step together, which keeps the number at the index plus one, as ResetPage
    // sets them.
    mPageIndex--;
    UpdateLabelInLogicalPageReverse();
    UpdateIconInLogicalPage(mPageIndex);
    mPageNumber--;
    UpdatePageCounterLabel();
    return true;
}

void HSBalletBookPage::UpdateWithNewText(HSTextIdList* textIds)
{
    // The old lines are cleared before the new text is read, and the raw text comes before the
    // processed one that is made from it. Setting mNextLine to 0 then makes the layout begin at
    // the first line.
    ClearIrregularRow();
    ClearDialogRelatedArrays();
    GetRawUnicodeArray(textIds);
    CreateProcessedUnicodeArray();
    mNextLine = 0;
    mPageIndex = 0;
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(0);
    UpdatePageCounterLabel();
    HideText(mPageIndex);
}

void HSBalletBookPage::ResetPage()
{
    // Goes back to page one of the same text: the lines are kept and only laid out again from the
    // first. The text ends up hidden, so Enter has to follow to show it.
    mNextLine = 0;
    mPageIndex = 0;
    mFirstPageMark = 1;
    mPageNumber = 1;
    UpdateLabelInLogicalPage();
    HideText(mPageIndex);
}
