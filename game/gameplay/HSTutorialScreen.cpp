/*
 * Shows a tutorial as pages of text, title and corner pictures read from a configuration file,
 * with arrows to turn them. Paging has two levels: mConfigPage, from 1, is the page in the file,
 * and mLogicalPage, from 0, is the screenful of lines within it, while mPageCounter numbers the
 * screenfuls across all pages for the player. Loading a page sets its pictures, title and row
 * layout first, and its text is processed after that. Enter, Exit and the closing arrow set
 * mTutorialState, and Update moves it on as each half-second fade ends. Init must have been given
 * a screen before the arrows, counter or title can exist.
 */
#include "game/gameplay/HSTutorialScreen.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_field.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

namespace {

constexpr float kFadeSeconds = 0.5f;
// The pointer over a widget, without a button: the arrows take it like A.
constexpr int kPointerOnly = 95;
constexpr const char kNextArrow[] = "TUTO_NEXT_ARROW";
constexpr const char kPreviousArrow[] = "TUTO_BACK_ARROW";
// Indexed by WidgetState: unfocused, focused, activated, disabled. The order must match that enum,
// here and in kLastArrowSprites.
constexpr const char* kArrowSprites[] = {"LeftArrow", "LeftArrowFocused", "LeftArrowPressed", "LeftArrowFocused"};
constexpr const char* kLastArrowSprites[] = {"MaxLeftArrow", "MaxLeftArrowFocused", "MaxLeftArrowPressed",
                                             "LeftArrowDisabled"};
// In the order of the corner indices, since a corner's number picks both its key here and its
// entry in the picture arrays.
constexpr const char* kPictureKeys[TUTORIAL_PICTURE_COUNT] = {"TopLeftPicture", "TopRightPicture", "BottomLeftPicture",
                                                              "BottomRightPicture"};
const zt_vector2d kNavigatorFontSize{10.0f, 14.0f};
const Color kWhite(255, 255, 255, 255);
const unsigned short kNoText[] = {0};

HFCursor* Cursor() { return zt_singleton<HFCursor>::getinstance(); }
float Near() { return zt_driver::getznearlimit(); }
zt_vector3d AboveNear(const zt_vector3d& position) { return {position.x, position.y, Near() + position.z}; }

std::string TutorialKey(int id, const std::string& suffix) { return "Tutorial" + std::to_string(id) + suffix; }

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Takes the widget off the screen before deleting it, so that the screen keeps no pointer to freed
// memory. The pointer is taken by reference and set to null, which makes a second call harmless.
template <class T>
void RemoveAndDelete(HFScreen* screen, T*& widget)
{
    if (widget != nullptr && screen != nullptr)
        screen->RemoveWidget(widget);
    delete widget;
    widget = nullptr;
}

void SetArrowSprites(HFButton* button, const char* const (&sprites)[4])
{
    for (int state = WIDGET_UNFOCUSED; state <= WIDGET_DISABLED; state++)
        button->SetButtonStateSprite(WidgetState(state), zt_string(sprites[state]));
}

void SetWidgetAlpha(HFWidget* widget, int alpha)
{
    if (widget == nullptr)
        return;
    // The colour is read back and only its alpha replaced, so the widget keeps its own tint
    // through a fade.
    Color colour = widget->GetColor();
    colour.alpha = alpha;
    widget->SetColor(colour);
}

} // namespace

HSTutorialScreen::HSTutorialScreen() { ApplyPageSettings(); }

// Takes the navigator widgets off mScreen, so a screen that is still set must be alive here; Reset
// clears it beforehand.
HSTutorialScreen::~HSTutorialScreen() { ResetNavigatorItems(); }

void HSTutorialScreen::ApplyPageSettings()
{
    mBackgroundSprite = "book";
    mFontName = "MenuFont";
    mTextOffsetX = 8.0f;
    mTextOffsetY = 44.0f;
    mLinesPerPage = 8;
    mLineSpacing = 15;
    mFontWidth = 8.0f;
    mFontHeight = 12.0f;
    // Centres the page in a 256 by 256 screen: a page 200 wide starts at x 28. The line width
    // leaves 8 units free on either side, in step with mTextOffsetX.
    mPosition = zt_vector3d((256.0f - mScreenSize.x) * 0.5f, (256.0f - mScreenSize.y) * 0.5f, Near() + 4.0f);
    mSize = mScreenSize;
    mLineWidth = mScreenSize.x - 16.0f;
    mTextColor = kWhite;
    mIconSpaces = 3;
    mContinueLastLine = true;
}

// A null screen keeps the present page and widgets, and an id of -1 sets up the frame without
// loading text, for UpdateWithNewTutorialId to fill later. SetupVariables has to run first,
// because the navigator and the picture layout are placed from the position and size it sets.
void HSTutorialScreen::Init(HFScreen* screen, bool inMenu, int tutorialId)
{
    mInMenu = inMenu;
    SetupVariables(tutorialId);
    std::fill(std::begin(mPictureUsed), std::end(mPictureUsed), false);
    if (screen != nullptr) {
        mScreen = screen;
        CreatePage();
        InitNavigatorItems();
    }
    if (tutorialId != -1) {
        mTutorialId = tutorialId;
        // The icons shown are those of the first screenful, whatever screenful was shown before.
        mLogicalPage = 0;
        HSTextIdList* ids = LoadTutorialPageInfos();
        ShowText(ids);
        FreeTextIdList(ids);
    }
    mFadeTime = 0.0f;
    mConfigPage = 1;
    mLogicalPage = 0;
    mPageCounter = 1;
    mTutorialStepDone = false;
    SetZorderOfLabelDisplayed(Near() + 1.0f);
    HideAll(0);
    UpdateNavigatorItems();
}

void HSTutorialScreen::SetupVariables(int id)
{
    // In the menu the size is fixed, so the file is not read at all and mScreenSize stays as it
    // was.
    if (mInMenu) {
        mLinesPerPage = 10;
        mPosition = AboveNear(TutorialInMenuBackgroundPos);
        mSize = TutorialInMenuScreenSize;
        mLineWidth = TutorialInMenuScreenSize.x - 16.0f;
        return;
    }
    zt_tfield* field = HFUtils::CreateFieldFromFile(kTutorialFile);
    const std::string key = TutorialKey(id, "_ScreenSize");
    const int width = HFUtils::GetIntFromField(field, key.c_str(), 0);
    const int height = HFUtils::GetIntFromField(field, key.c_str(), 1);
    zt_field_free(field);
    // Both numbers must be non-zero to count; otherwise the former page size is kept whole rather
    // than half replaced.
    if (width != 0 && height != 0)
        mScreenSize = zt_vector2d(float(width), float(height));
    mLinesPerPage = 8;
    mPosition = zt_vector3d((256.0f - mScreenSize.x) * 0.5f, (256.0f - mScreenSize.y) * 0.5f, Near() + 4.0f);
    mSize = mScreenSize;
    mLineWidth = mScreenSize.x - 16.0f;
}

// Reads the page mConfigPage of tutorial mTutorialId. Keys are built from both numbers: page 2 of
// tutorial 3 uses "Tutorial3_Page2_Title", "Tutorial3_Page2_TopLeftPicture" and
// "Tutorial3_Page2_TopLeftPictureSize". The caller owns the returned list and releases it with
// FreeTextIdList.
HSTextIdList* HSTutorialScreen::LoadTutorialPageInfos()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(kTutorialFile);
    // The count is read once and then kept while pages are turned. It must be put back to 0 before
    // another tutorial is loaded, as UpdateWithNewTutorialId and Reset do, or the old count would
    // stay in force.
    if (mPageCount == 0)
        mPageCount = HFUtils::GetIntFromField(field, TutorialKey(mTutorialId, "_PageCount").c_str(), 0);
    const std::string page = TutorialKey(mTutorialId, "_Page" + std::to_string(mConfigPage) + "_");
    for (int corner = 0; corner < TUTORIAL_PICTURE_COUNT; corner++) {
        const std::string name = page + kPictureKeys[corner];
        SetPictureInTutorialPage(corner, HFUtils::GetStringFromField(field, name.c_str()),
                                 HFUtils::GetStringFromField(field, (name + "Size").c_str()));
    }
    mTitleId = TextOrEmpty(HFUtils::GetStringFromField(field, (page + "Title").c_str()));
    SetTitleLabel();
    HSTextIdList* ids = NewTextIdList();
    // Text numbers must run from 1 without a gap: with TextLocalized1, 2 and 4 present, the
    // reading stops at 3 and the fourth is left out.
    for (int n = 1;; n++) {
        const char* id = HFUtils::GetStringFromField(field, (page + "TextLocalized" + std::to_string(n)).c_str());
        if (id == nullptr || *id == 0)
            break;
        AddTextId(ids, id);
    }
    // Needs the pictures' sizes and use flags from the loop above, and adds the shortened rows
    // before the caller processes the text.
    SetTutorialPageSetup();
    zt_field_free(field);
    return ids;
}

void HSTutorialScreen::ShowText(HSTextIdList* ids)
{
    // An empty list leaves the lines and labels untouched; UpdateWithNewText does not come through
    // here, so that a page without text can replace one that has some.
    if (ids->getnbcell() == 0)
        return;
    GetRawUnicodeArray(ids);
    CreateProcessedUnicodeArray();
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(mLogicalPage);
}

void HSTutorialScreen::SetPictureInTutorialPage(int corner, const char* name, const char* size)
{
    // Exactly "Large" selects the large size; a missing size or any other word means small.
    mPictureLarge[corner] = size != nullptr && std::strcmp(size, "Large") == 0;
    HNPicture& picture = mPictures[corner];
    if (name == nullptr || *name == 0) {
        mPictureUsed[corner] = false;
        picture.mVisible = false;
        return;
    }
    mPictureCentres[corner] = zt_vector2d(0.0f, 0.0f);
    mPictureUsed[corner] = true;
    picture.mVisible = true;
    picture.SetSprite(name);
    picture.SetZOrder(Near() + 2.0f);
    const float pixels = mPictureLarge[corner] ? 175.0f : 75.0f;
    picture.ScaleProportionnallyToLqdSize(HNUtils::GetLqdSizeFromRealWidth(pixels),
                                          HNUtils::GetLqdSizeFromRealHeight(pixels));
    picture.SetAlpha(255);
}

// The pictures sit in the page's corners; the text rows beside them are shortened, and moved
// right of a picture on the left.
void HSTutorialScreen::SetTutorialPageSetup()
{
    // When several corners are large, the one with the highest index decides the text layout.
    int large = -1;
    for (int corner = 0; corner < TUTORIAL_PICTURE_COUNT; corner++)
        if (mPictureLarge[corner])
            large = corner;
    // The space set aside is 15 pixels more than the 175 or 75 the pictures are scaled to. One
    // large picture gives all four corners the large space, so a small one beside it is centred in
    // a bigger box.
    const float s = large != -1 ? 190.0f : 90.0f;
    const float P = HNUtils::GetLqdSizeFromRealWidth(s);
    const float Q = HNUtils::GetLqdSizeFromRealHeight(s);
    const float X = mPosition.x, Y = mPosition.y, W = mSize.x, H = mSize.y;
    // Pictures keep 8 units from the sides. The top ones start 44 units down, level with the text,
    // and the bottom ones end 31.5 units above the page's edge, clear of the arrows and counter
    // placed 25 above it.
    mPictureCentres[TUTORIAL_TOP_LEFT] = zt_vector2d(X + 8.0f + P / 2.0f, Y + 44.0f + Q / 2.0f);
    mPictureCentres[TUTORIAL_TOP_RIGHT] = zt_vector2d(X + W - P / 2.0f - 8.0f, Y + 44.0f + Q / 2.0f);
    mPictureCentres[TUTORIAL_BOTTOM_LEFT] = zt_vector2d(X + 8.0f + P / 2.0f, Y + H - Q / 2.0f - 31.5f);
    mPictureCentres[TUTORIAL_BOTTOM_RIGHT] = zt_vector2d(X + W - P / 2.0f - 8.0f, Y + H - Q / 2.0f - 31.5f);
    // Puts every row back to the left margin first, since the page shown before may have moved
    // some of them to the right of a picture.
    for (HFLabel* label : mLabels)
        label->MoveTo(X + 8.0f, label->GetY());
    if (large != -1)
        SetLargeLayout(large, P);
    else
        SetSmallLayout(P);
    for (int corner = 0; corner < TUTORIAL_PICTURE_COUNT; corner++)
        if (mPictureUsed[corner])
            mPictures[corner].SetCenterPosition(mPictureCentres[corner]);
}

// Shortens up to six rows beside each pair of corners. With a page width of 200 and P at 40, one
// picture leaves 142 units for text (150 in the menu) and two leave 100. The bands start at rows 0
// and 7, or 0 and 8 in the menu, so they do not overlap and the rows between them keep the full
// width.
void HSTutorialScreen::SetSmallLayout(float P)
{
    const float W = mSize.x;
    const float one = mInMenu ? W - 10.0f - P : W - 18.0f - P;
    const float two = W - 2.0f * (10.0f + P);
    const unsigned bottom = mInMenu ? 8 : 7;
    const struct
    {
        unsigned first;
        int left, right;
    } bands[] = {{0, TUTORIAL_TOP_LEFT, TUTORIAL_TOP_RIGHT}, {bottom, TUTORIAL_BOTTOM_LEFT, TUTORIAL_BOTTOM_RIGHT}};
    for (const auto& band : bands) {
        // A picture on the left pushes the text right, with or without one opposite; a picture on
        // the right alone just shortens it.
        if (mPictureUsed[band.left])
            SetRows(band.first, 6, mPictureUsed[band.right] ? two : one, true, P);
        else if (mPictureUsed[band.right])
            SetRows(band.first, 6, one, false, P);
    }
}

void HSTutorialScreen::SetLargeLayout(int corner, float P)
{
    const float width = mSize.x - 18.0f - P;
    const bool top = corner == TUTORIAL_TOP_LEFT || corner == TUTORIAL_TOP_RIGHT;
    const bool left = corner == TUTORIAL_TOP_LEFT || corner == TUTORIAL_BOTTOM_LEFT;
    // A large picture takes seven rows from the top, or from row 2 for a bottom corner (row 4 in
    // the menu).
    SetRows(top ? 0 : (mInMenu ? 4 : 2), 7, width, left, P);
}

void HSTutorialScreen::SetRows(unsigned first, unsigned count, float width, bool moveRight, float P)
{
    // Stops at the last label, so callers may ask for more rows than the page has: six rows from
    // row 7 on a page of eight labels change just that one.
    for (unsigned row = first; row < first + count && row < mLabels.size(); row++) {
        AddIrregularRow(row, width);
        if (moveRight)
            mLabels[row]->MoveTo(mPosition.x + 2.0f + 8.0f + P, mLabels[row]->GetY());
    }
}

void HSTutorialScreen::SetTitleLabel()
{
    // A page without a title hides the label instead of deleting it, so that a later page can use
    // it again.
    if (mTitleId.getsize() == 0) {
        if (mTitleLabel != nullptr)
            mTitleLabel->SetVisible(0);
        return;
    }
    // The label is made when the first title turns up and then kept until Reset, so its place is
    // the one that was valid at that moment. Without a screen to hold it nothing is made.
    if (mTitleLabel == nullptr) {
        if (mScreen == nullptr)
            return;
        HFLabelDesc desc;
        desc.mAlignment = 1;
        desc.mColor = mTextColor;
        desc.mFontName = mFontName;
        desc.mText = kNoText;
        desc.mName = "TutorialTitleLabel";
        desc.mFontSize = kNavigatorFontSize;
        desc.mPosition = mInMenu ? AboveNear(TutorialInMenuTitlePosition)
                                 : zt_vector3d(mPosition.x, mPosition.y + 15.0f, Near() + 4.0f);
        mTitleLabel = new HFLabel;
        mTitleLabel->Create(&desc);
        mScreen->AddWidget(mTitleLabel);
        mTitleLabel->SetZIndex(Near() + 1.0f);
    }
    mTitleLabel->SetVisible(1);
    mTitleLabel->SetText(zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(mTitleId.getstrbuffer()), 1, 0,
                         -1.0f);
    mTitleLabel->SetWidth(mInMenu ? TutorialInMenuScreenSize.x : mScreenSize.x);
}

// Needs mScreen, and overwrites the widget pointers without freeing them, so earlier items must
// have gone through ResetNavigatorItems. The text array is owned here and released with delete[].
void HSTutorialScreen::InitNavigatorItems()
{
    const float X = mPosition.x, Y = mPosition.y, W = mSize.x, H = mSize.y;
    mPageCounterText = HNUtils::StringToUnicode(zt_string(std::to_string(mPageCounter).c_str()));
    HFLabelDesc counter;
    counter.mAlignment = 1;
    counter.mColor = kWhite;
    counter.mFontName = "MenuFont";
    counter.mText = mPageCounterText;
    counter.mFontSize = kNavigatorFontSize;
    counter.mName = "PageCounter";
    counter.mPosition =
        mInMenu ? AboveNear(PageCounterPosInMenu) : zt_vector3d(X + W * 0.5f, Y + H - 25.0f, Near() + 3.0f);
    mPageCounterLabel = new HFLabel;
    mPageCounterLabel->Create(&counter);

    // One description serves both arrows; only the name and position change between the two Create
    // calls. The names matter later, as the callback tells the arrows apart by them.
    HFButtonDesc arrow;
    arrow.mFontName = "MenuFont";
    arrow.mUnfocusedSpriteName = kArrowSprites[WIDGET_UNFOCUSED];
    arrow.mFocusedSpriteName = kArrowSprites[WIDGET_FOCUSED];
    arrow.mActivatedSpriteName = kArrowSprites[WIDGET_ACTIVATED];
    arrow.mDisabledSpriteName = kArrowSprites[WIDGET_DISABLED];
    arrow.mTextColor = kWhite;
    arrow.mImageColor = kWhite;
    arrow.mSize = zt_vector2d(20.0f, 20.0f);
    arrow.mClickedSoundName = "btn_valid";
    const float y = Y + H - 25.0f;
    arrow.mName = kNextArrow;
    // The arrows are 20 wide and stand 10 units either side of the middle: with the middle at 128,
    // next starts at 138 and previous at 98.
    arrow.mPosition =
        mInMenu ? AboveNear(NextPageButtonPosInMenu) : zt_vector3d(X + W * 0.5f + 10.0f, y, Near() + 3.0f);
    mNextButton = new HFButton;
    mNextButton->Create(&arrow);
    mNextButton->SetWidgetCallBack(OnArrowsButtonCallback, this);
    arrow.mName = kPreviousArrow;
    arrow.mPosition =
        mInMenu ? AboveNear(PreviousPageButtonPosInMenu) : zt_vector3d(X + W * 0.5f - 10.0f - 20.0f, y, Near() + 3.0f);
    mPreviousButton = new HFButton;
    mPreviousButton->Create(&arrow);
    mPreviousButton->SetWidgetCallBack(OnArrowsButtonCallback, this);
    // The previous arrow is the next one mirrored.
    if (HFImage* image = mPreviousButton->GetImageWidget())
        image->Scale(-20.0f, 20.0f, 100.0f);

    mScreen->AddWidget(mPageCounterLabel);
    mScreen->AddWidget(mNextButton);
    mScreen->AddWidget(mPreviousButton);
}

void HSTutorialScreen::ResetNavigatorItems()
{
    // The label goes before the text array it was given.
    RemoveAndDelete(mScreen, mPageCounterLabel);
    RemoveAndDelete(mScreen, mNextButton);
    RemoveAndDelete(mScreen, mPreviousButton);
    delete[] mPageCounterText;
    mPageCounterText = nullptr;
}

void HSTutorialScreen::UpdateNavigatorItems()
{
    // The counter and both arrows are made together, so testing one of them covers all three.
    if (mPageCounterLabel == nullptr)
        return;
    if (mTutorialId == -1 || mPageCount == 0) {
        mPageCounterLabel->SetVisible(0);
        mPreviousButton->SetVisible(0);
        mNextButton->SetVisible(0);
        return;
    }
    UpdateCounter();
    if ((mConfigPage == 1 && mLogicalPage == 0) || mConfigPage == 0) {
        // Besides hiding the arrow, its state is set back, so that it does not look focused when
        // it is shown again.
        mPreviousButton->SetVisible(0);
        mPreviousButton->mState = WIDGET_UNFOCUSED;
    } else {
        mPreviousButton->SetVisible(1);
    }
    if (IsAtEnd() && mConfigPage == mPageCount) {
        if (mInMenu) {
            mNextButton->SetVisible(0);
            mNextButton->mState = WIDGET_UNFOCUSED;
        } else {
            // Alone, the last arrow ends the tutorial.
            SetArrowSprites(mNextButton, kLastArrowSprites);
            mNextButton->SetVisible(1);
        }
    } else if (IsAtEnd()) {
        mNextButton->SetVisible(0);
    } else {
        // Going back from the last screenful has to undo the sprites of the closing arrow.
        if (!mInMenu)
            SetArrowSprites(mNextButton, kArrowSprites);
        mNextButton->SetVisible(1);
    }
}

// The counter's number centred under the page.
void HSTutorialScreen::UpdateCounter()
{
    delete[] mPageCounterText;
    mPageCounterText = HNUtils::StringToUnicode(zt_string(std::to_string(mPageCounter).c_str()));
    mPageCounterLabel->SetText(mPageCounterText, 1, 0, -1.0f);
    mPageCounterLabel->SetVisible(1);
    mPageCounterLabel->SetFontSize(kNavigatorFontSize);
    // MoveTo takes the left edge, so half the text's width is taken off: a number 12 wide around
    // 128 starts at 122.
    const float middle = mInMenu ? PageCounterPosInMenu.x : mPosition.x + mSize.x * 0.5f;
    const float width = zt_singleton<HFFont>::getinstance()->GetUnicodeTextPixelSize(mFontName, mPageCounterText);
    mPageCounterLabel->MoveTo(middle - width / 2.0f, mPageCounterLabel->GetY());
}

bool HSTutorialScreen::IsOnLastPage() const { return mConfigPage >= mPageCount; }

// mNextLine is where the following screenful starts, so it equals the line count once the last
// line is shown. A page without lines counts as ended at once, with 0 on both sides.
bool HSTutorialScreen::IsAtEnd() const { return IsOnLastPage() && mNextLine == mLines.size(); }

bool HSTutorialScreen::GoToNextPage()
{
    if (IsAtEnd())
        return false;
    // Lines left over mean another screenful of the same page; otherwise the next page is loaded.
    // With 20 lines at 8 per page, screenfuls start at 0, 8 and 16 before the page changes.
    if (mNextLine < mLines.size()) {
        mLogicalPage++;
        UpdateLabelInLogicalPage();
    } else {
        mConfigPage++;
        UpdateWithNewText(false);
    }
    UpdateIconInLogicalPage(mLogicalPage);
    // UpdateWithNewText has already refreshed the navigator with the old number, so the refresh
    // has to be repeated after the counter changes.
    mPageCounter++;
    UpdateNavigatorItems();
    if (mNextButton != nullptr) {
        mNextButton->mState = WIDGET_FOCUSED;
        mPreviousButton->mState = WIDGET_UNFOCUSED;
    }
    return true;
}

bool HSTutorialScreen::GoToPreviousPage()
{
    // A page without text shows no line at all: its only screenful is its first.
    const bool firstScreenful = mFirstLine < mShownLines || mFirstLine == 0;
    if (firstScreenful && mConfigPage <= 1)
        return false;
    // Going back over a page boundary lands on the last screenful of the page before, so that next
    // and previous retrace the same steps.
    if (firstScreenful) {
        mConfigPage--;
        UpdateWithNewText(true);
    } else {
        mLogicalPage--;
        UpdateLabelInLogicalPageReverse();
    }
    UpdateIconInLogicalPage(mLogicalPage);
    mPageCounter--;
    UpdateNavigatorItems();
    if (mNextButton != nullptr) {
        mNextButton->mState = WIDGET_UNFOCUSED;
        mPreviousButton->mState = WIDGET_FOCUSED;
    }
    return true;
}

// From the end, the page's last screenful: the one that starts at the last multiple of the lines
// per page below the line count.
void HSTutorialScreen::UpdateWithNewText(bool fromEnd)
{
    // The old rows must go before the load, which adds the new page's rows; clearing afterwards
    // would lose them. The text arrays are cleared before the new text is read into them.
    ClearIrregularRow();
    HSTextIdList* ids = LoadTutorialPageInfos();
    ClearDialogRelatedArrays();
    GetRawUnicodeArray(ids);
    CreateProcessedUnicodeArray();
    FreeTextIdList(ids);
    mNextLine = 0;
    mLogicalPage = 0;
    if (fromEnd && mLinesPerPage != 0) {
        const int n = int(mLines.size());
        const int L = int(mLinesPerPage);
        const int r = n % L;
        // With 8 lines per page, 20 lines give start 16 and screenful 2, while 16 lines give start
        // 8 and screenful 1, as a full last screenful must not be skipped. Without lines n - L is
        // -8, and the clamp brings it to 0; the signed types are needed for that.
        const int start = std::clamp(r != 0 ? n - r : n - L, 0, std::max(n - 1, 0));
        mNextLine = unsigned(start);
        mLogicalPage = unsigned(start / L);
    }
    UpdateLabelInLogicalPage();
    UpdateIconInLogicalPage(mLogicalPage);
    UpdateNavigatorItems();
}

// Swaps the tutorial inside the existing page: the size, position and widgets stay, and the new
// text is shown at once without fading in.
void HSTutorialScreen::UpdateWithNewTutorialId(int id)
{
    std::fill(std::begin(mPictureUsed), std::end(mPictureUsed), false);
    ClearDialogRelatedArrays();
    ClearIrregularRow();
    mPageCount = 0;
    mConfigPage = 1;
    mLogicalPage = 0;
    mTutorialId = id;
    HSTextIdList* ids = LoadTutorialPageInfos();
    ShowText(ids);
    FreeTextIdList(ids);
    mFadeTime = 0.0f;
    // Must be cleared along with the state: a finished step left over from a fade would make the
    // next Update turn shown into leaving.
    mTutorialStepDone = false;
    mTutorialState = TUTORIAL_SHOWN;
    SetZorderOfLabelDisplayed(Near() + 1.0f);
    mPageCounter = 1;
    UpdateNavigatorItems();
}

// The data pointer is the tutorial that registered itself in InitNavigatorItems. Any widget other
// than the previous arrow counts as next, and on the last screenful outside the menu that press
// closes the tutorial.
int HSTutorialScreen::OnArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* tutorial = static_cast<HSTutorialScreen*>(data);
    if ((button != HFInput::WPAD_A && int(button) != kPointerOnly) || event != HFEVENT_PRESSED || widget == nullptr ||
        tutorial == nullptr)
        return 1;
    if (std::strcmp(widget->GetName(), kPreviousArrow) == 0) {
        tutorial->GoToPreviousPage();
    } else if (tutorial->IsAtEnd() && tutorial->mConfigPage == tutorial->mPageCount && !tutorial->mInMenu) {
        // Frees the manager from this tutorial, gives the cursor back the visibility saved by
        // Enter and starts the fade-out.
        zt_singleton<HSGamePlayManager>::getinstance()->mTutorialId = -1;
        Cursor()->SetVisible(tutorial->mSavedCursorVisible);
        tutorial->mTutorialState = TUTORIAL_LEAVING;
    } else {
        tutorial->GoToNextPage();
    }
    return 1;
}

void HSTutorialScreen::Enter()
{
    // The visibility is saved before the cursor is forced on. A second Enter without an Exit
    // between them would save the forced value and lose the real one.
    mSavedCursorVisible = Cursor()->IsVisible() == 1;
    Cursor()->SetVisible(true);
    mTutorialState = TUTORIAL_ENTERING;
    // Everything is made transparent before it is displayed, so that the page does not flash at
    // full strength ahead of the fade.
    SetAlphaAll(mLogicalPage, 0.0f);
    DisplayAll(mLogicalPage);
}

void HSTutorialScreen::Exit()
{
    Cursor()->SetVisible(mSavedCursorVisible);
    mTutorialState = TUTORIAL_LEAVING;
}

void HSTutorialScreen::Update()
{
    // A step that ended in one frame takes effect at the start of the next, so the final alpha is
    // in place before the state changes. While shown, no fade runs, and the state waits for Exit,
    // the closing arrow or the flag.
    if (mTutorialStepDone) {
        if (mTutorialState == TUTORIAL_ENTERING)
            mTutorialState = TUTORIAL_SHOWN;
        else if (mTutorialState == TUTORIAL_SHOWN)
            mTutorialState = TUTORIAL_LEAVING;
        else if (mTutorialState == TUTORIAL_LEAVING)
            mTutorialState = TUTORIAL_HIDDEN;
        mTutorialStepDone = false;
    }
    if (mTutorialState == TUTORIAL_ENTERING) {
        mTutorialStepDone = Fade(true);
    } else if (mTutorialState == TUTORIAL_LEAVING && Fade(false)) {
        mTutorialStepDone = true;
        Cursor()->SetCurrentState(CURSOR_NORMAL);
    }
}

bool HSTutorialScreen::Fade(bool in)
{
    // The frame time is in milliseconds, and a pause holds the fade where it is.
    if (!g_pApp->IsPaused())
        mFadeTime += zt_driver::getftimer() / 1000.0f;
    bool done = false;
    float factor = 0.0f;
    if (mFadeTime < kFadeSeconds) {
        // After 0.25 of the 0.5 seconds the factor is 0.5 in both directions, which SetAlphaAll
        // turns into alpha 127 for the text and 100 for the background.
        factor = in ? mFadeTime / kFadeSeconds : 1.0f - mFadeTime / kFadeSeconds;
        HFUtils::Clamp(factor, 0.0f, 1.0f);
    } else {
        // The clock is reset at the end of a fade so that the next one starts from 0, and the
        // exact end value is applied whatever the last frame's length was.
        mFadeTime = 0.0f;
        factor = in ? 1.0f : 0.0f;
        done = true;
    }
    if (mScreen != nullptr)
        SetAlphaAll(mLogicalPage, factor);
    return done;
}

void HSTutorialScreen::SetAlphaAll(unsigned page, float factor)
{
    const int a = int(255.0f * factor);
    // The background reaches 200 at most, so the scene stays faintly visible behind a fully shown
    // page.
    const int b = int(200.0f * factor);
    SetWidgetAlpha(mTitleLabel, a);
    for (HFButton* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            SetWidgetAlpha(button->GetImageWidget(), a);
    SetWidgetAlpha(mPageCounterLabel, a);
    for (int corner = 0; corner < TUTORIAL_PICTURE_COUNT; corner++)
        if (mPictureUsed[corner])
            mPictures[corner].SetAlpha(a);
    SetAlphaText(page, a);
    SetAlphaBackground(page, b);
}

void HSTutorialScreen::Render()
{
    // Just the pictures are drawn here; the labels and arrows are widgets of the screen. During a
    // pause the pictures are left out.
    if (g_pApp->IsPaused())
        return;
    for (int corner = 0; corner < TUTORIAL_PICTURE_COUNT; corner++)
        if (mPictureUsed[corner])
            mPictures[corner].Render();
}

void HSTutorialScreen::Reset()
{
    HSPageGenerator::Reset();
    // The widgets must come off before mScreen is cleared, since RemoveAndDelete needs it to
    // detach them.
    RemoveAndDelete(mScreen, mTitleLabel);
    ResetNavigatorItems();
    mScreen = nullptr;
    mFirstLine = mNextLine = 0;
    mConfigPage = 1;
    mPageCount = 0;
    mPageCounter = 0;
    mFadeTime = 0.0f;
    // Brings back the settings used outside the menu, in case Init had changed them for it.
    ApplyPageSettings();
    mTutorialState = TUTORIAL_HIDDEN;
    mTutorialStepDone = false;
    mSavedCursorVisible = false;
    mInMenu = false;
    mTitleId = "";
}
