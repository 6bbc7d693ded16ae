// The ballet book of the home: a chapter view (stories, pioneers), a list of the unlocked entries
// of one kind that scrolls four at a time, and the pages of one entry shown in the opened book.
// The book buttons form a window on the list: four visible slots and one hidden extra button that
// comes in as a scroll starts while the button at the other end leaves.
#include <string>

#include "game/career/HSTanzelleHome.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/minigame/HNAdvanceButton.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

// List labels and page ID bases of the stories and of the pioneers, by index.
const char* const BALLETNAMELOCALES[HSTanzelleHome::kBookEntryCount] = {"SHOWSLEE", "SHOWTALI", "SHOWDONQ", "SHOWCIND",
                                                                        "SHOWFIRE", "SHOWGISE", "SHOWSWAN", "SHOWCORS",
                                                                        "SHOWSYLP", "SHOWBAYA", "SHOWNUTC", "SHOWCOPP"};
// The four tables run in parallel: an entry's index here is also its index in the profile's
// unlocked and new flags, and the value kept in a list button's mButtonIndex. Stories entry 0 is
// labelled by SHOWSLEE and its pages are SLEEPIN1, SLEEPIN2 and so on, so reordering one table
// alone would open the wrong pages.
const char* const STORIESBOOKLOCALE[HSTanzelleHome::kBookEntryCount] = {"SLEEPIN", "TALI_BS", "DONQ_BS", "CEND_BS",
                                                                        "FIRE_BS", "GISE_BS", "SWAN_BS", "CORS_BS",
                                                                        "SYLP_BS", "BAYA_BS", "NUTC_BS", "COPE_BS"};
const char* const BALLETFAMOUSNAME[HSTanzelleHome::kBookEntryCount] = {"PIOMIRDA", "PIOTOSKE", "PIOBRUNE", "PIOVAHTI",
                                                                       "PIOQUOLE", "PIONESTU", "PIODORFE", "PIOHUMBE",
                                                                       "PIOSORVE", "PIOZENTA", "PIOFURLE", "PIOOBRAN"};
const char* const PIONEERSBOOKLOCALE[HSTanzelleHome::kBookEntryCount] = {"MIRDA_P", "TOSKE_P", "BRUNE_P", "VAHTO_P",
                                                                         "QUOLE_P", "NESTU_P", "DORFE_P", "HUMBE_P",
                                                                         "SORVA_P", "ZENTA_P", "FURLE_P", "OBRAN_P"};

const char* const kUpSprites[4] = {"UpArrow", "UpArrowFocused", "UpArrowPressed", "UpArrowDisabled"};
const char* const kDownSprites[4] = {"DnArrow", "DnArrowFocused", "DnArrowPressed", "DnArrowDisabled"};
// BuildBookPage finds the end of an entry by this text, so it must match the start of what the
// text table returns for an unknown ID.
constexpr const char kMissingText[] = "Can't find string from ID";
const zt_vector2d kUpArrowPosition{40.0f, 40.0f};
const zt_vector2d kDownArrowPosition{40.0f, 155.0f};
const zt_vector2d kArrowSize{20.0f, 20.0f};
const zt_vector2d kSlotSize{100.0f, 20.0f};
constexpr float kSlotX = 10.0f;
constexpr float kSlotOutX = -110.0f; // off the left edge
constexpr float kSlotTop = 63.0f;
// The visible slots are at y 63, 86, 109 and 132. One step further is 155 and one step before is
// 40, which are also the y values of the two arrows; the scroll code uses the arrow positions as
// the places where a button leaves or comes in, so these numbers must change together.
constexpr float kSlotStep = 23.0f;
// A point inside the first slot, which spans x 10 to 110 and y 63 to 83; FirstSlotShowsFirstEntry
// uses it to find the button standing there.
const zt_vector2d kFirstSlotPoint{20.0f, 65.0f};
// With buttons 100 wide, the label starts 5 to the right of the button's edge.
const zt_vector2d kNewLabelOffset{105.0f, 3.0f};
const zt_vector2d kNewLabelSize{14.0f, 16.0f};
constexpr float kTitleBandDepth = 12.0f;
constexpr float kBookPageDepth = 14.0f;
// The timer takes about 41 seconds to reach the wrap value of 4096 and then starts again at 0.
constexpr float kLabelTimerSpeed = 100.0f; // a second
constexpr float kLabelTimerWrap = 4096.0f;
constexpr float kArrowFadeSpeed = 10.0f;
constexpr float kAddonFade = 0.5f;
constexpr float kScrollFadeSpeed = 20.0f;
constexpr float kScrollAddonFade = 0.1f;
constexpr float kNextAppearanceFade = 15.0f;
// Index of the hidden button at the start and after a scroll down; after a scroll up the hidden
// button is at index 0 instead.
constexpr int kExtraSlot = HSTanzelleHome::kBookSlotCount;

bool startswith(const unsigned short* text, const char* prefix)
{
    // A text shorter than the prefix is handled too: its closing zero differs from the prefix
    // character, so the loop stops before reading past the end.
    for (; *prefix != 0; prefix++, text++)
        if (*text != static_cast<unsigned char>(*prefix))
            return false;
    return true;
}

void buildorder(int* order, const uint8_t* unlocked)
{
    // With entries 0, 3 and 7 unlocked the order becomes 0, 3, 7 and then nine times -1. With all
    // twelve unlocked no -1 is left, which is why readers go through BookEntry with its bounds
    // check.
    int next = 0;
    for (int entry = 0; entry < HSTanzelleHome::kBookEntryCount; entry++)
        if (unlocked[entry] != 0)
            order[next++] = entry;
    for (; next < HSTanzelleHome::kBookEntryCount; next++)
        order[next] = -1;
}

void showbutton(HNAdvanceButton* button, bool shown)
{
    // Visibility and enabling go together here, so a button that must be seen but not chosen needs
    // its SetEnabled call after this one, as for a chapter with nothing unlocked.
    button->SetAdvanceVisible(shown);
    button->SetEnabled(shown ? 1 : 0);
}

} // namespace

// ---- Widgets ----

HNAdvanceButton* HSTanzelleHome::NewBookArrow(const char* name, zt_vector2d position, const char* const sprites[4])
{
    HFButtonDesc desc;
    desc.mName = name;
    desc.mFontName = "ButtonFont";
    desc.mFontSize = {7.5f, 9.75f};
    desc.mUnfocusedSpriteName = sprites[0];
    desc.mFocusedSpriteName = sprites[1];
    desc.mActivatedSpriteName = sprites[2];
    desc.mDisabledSpriteName = sprites[3];
    desc.mPosition = {position.x, position.y, 0.0f};
    desc.mSize = kArrowSize;
    HNAdvanceButton* arrow = NewButton(mMainScreen, desc, OnBookArrowCallBack);
    // An arrow starts disabled and is enabled only once a list is shown; until then the armed fade
    // waits for FadeArrows to run it.
    arrow->SetEnabled(0);
    arrow->InitFade(true, kArrowFadeSpeed);
    return arrow;
}

void HSTanzelleHome::InitBookGUI()
{
    // The up arrow has to be pushed before the down arrow, since the rest of the book takes index
    // 0 as up and index 1 as down.
    mBookArrows.push_back(NewBookArrow("UPARROW", kUpArrowPosition, kUpSprites));
    // Five buttons are made for four slots. The last one lands at y 155, just below the visible
    // list, and stays hidden until a scroll brings it in.
    for (int slot = 0; slot <= kBookSlotCount; slot++) {
        const float y = kSlotTop + kSlotStep * float(slot);
        const bool extra = slot == kExtraSlot;
        const char* text = slot % 2 == 0 ? "BBALSTOR" : "BBALPION";
        HNAdvanceButton* button =
            NewMenuButton(mMainScreen, extra ? "_DEFAULT" : text, {kSlotOutX, y}, kSlotSize, OnBookSelectionCallBack);
        if (extra)
            button->SetName("extrabutton");
        button->mInPosition = {kSlotX, y};
        button->mOutPosition = {kSlotOutX, y};
        // The chapter view, which comes first, needs two buttons only; the others stay hidden
        // until RelabelBookButtons fills them with list entries.
        showbutton(button, slot < 2);
        mBookButtons.push_back(button);
    }
    mBookArrows.push_back(NewBookArrow("DNARROW", kDownArrowPosition, kDownSprites));
    mBookButtons[0]->mButtonIndex = 0;
    // This comes after showbutton, which has just enabled the button, so that a chapter without
    // unlocked entries is shown but disabled.
    mBookButtons[0]->SetEnabled(Profile()->IsAnyOfStoriesUnlocked() ? 1 : 0);
    mBookButtons[1]->mButtonIndex = 1;
    mBookButtons[1]->SetEnabled(Profile()->IsAnyOfPioneersUnlocked() ? 1 : 0);
    BuildBalletStoriesOrder();
    BuildBalletPioneersOrder();
    mBookAImage = NewAPrompt(mMainScreen, "buttonALabelBook", "AButtonBook", mBookALabel);
    SetBookAButtonVisible(false);
    InitTitleBand();
    // The page is set up with the first story's page IDs; BuildBookPage gives it the pages of the
    // chosen entry before the book opens.
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    HSPageGenerator::AddTextId(ids, "SLEEPIN1");
    HSPageGenerator::AddTextId(ids, "SLEEPIN2");
    mBookPage.Init(mMainScreen, ids);
    HSPageGenerator::FreeTextIdList(ids);
    mBookPage.SetZOrderBackground(Near() + kBookPageDepth);
}

// The band over the book and the exam menu, starting above the screen.
void HSTanzelleHome::InitTitleBand()
{
    mTitleBand.SetSpriteAcrossScreen("topZone");
    // The height is read once the sprite is set, because the waiting position is derived from it:
    // a band 40 high would wait at y -40, just above the screen.
    const float height = mTitleBand.GetHeight();
    mTitleBand.mInPosition = {0.0f, 0.0f};
    mTitleBand.mOutPosition = {0.0f, -height};
    mTitleBand.SetPosition(mTitleBand.mOutPosition);
    mTitleBand.SetZOrder(Near() + kTitleBandDepth);
    mTitleBand.InitForSingleScreen(mMainScreen, 1);
    mTitleBand.SetVisible(mMainScreen, true);
    mTitleBand.UpdateText(zt_string("CLBALCHA"));
}

void HSTanzelleHome::DeleteBookWidgets()
{
    // The home owns these buttons, so each is taken off the screen before it is deleted and the
    // screen keeps no pointer to it.
    for (auto* buttons : {&mBookButtons, &mBookArrows})
        for (HNAdvanceButton* button : *buttons) {
            mMainScreen->RemoveWidget(button);
            delete button;
        }
}

void HSTanzelleHome::SetBookAButtonVisible(bool visible)
{
    mBookAImage->SetVisible(visible ? 1 : 0);
    mBookALabel->SetVisible(visible ? 1 : 0);
}

// ---- Lists ----

int HSTanzelleHome::BookEntry(const int* order, int position)
{
    // Both bounds are reached in normal use: after a scroll up to the top the offset is -1, and at
    // offset 8 the place after the last visible slot is 8 + 4 = 12.
    if (order == nullptr || position < 0 || position >= kBookEntryCount)
        return -1;
    return order[position];
}

// While the pages are shown mBookView no longer tells stories from pioneers, yet the arrows' fade
// still needs the length of the list behind them.
int HSTanzelleHome::ListView() const { return mBookView == BOOKVIEW_PAGES ? mSavedBookView : mBookView; }

const int* HSTanzelleHome::BookOrder() const
{
    const int view = ListView();
    return view == BOOKVIEW_STORIES ? mStoryOrder : view == BOOKVIEW_PIONEERS ? mPioneerOrder : nullptr;
}

void HSTanzelleHome::BuildBalletStoriesOrder() { buildorder(mStoryOrder, Profile()->mStoryUnlocked); }
void HSTanzelleHome::BuildBalletPioneersOrder() { buildorder(mPioneerOrder, Profile()->mPioneerUnlocked); }

bool HSTanzelleHome::IsEntryNew(int entry) const
{
    if (entry < 0 || entry >= kBookEntryCount)
        return false;
    return (ListView() == BOOKVIEW_PIONEERS ? Profile()->mPioneerNew : Profile()->mStoryNew)[entry] != 0;
}

void HSTanzelleHome::BuildBookPage(int index)
{
    if (index < 0 || index >= kBookEntryCount)
        return;
    // The kind is taken from mSavedBookView, so the caller must have saved the list view before
    // calling this.
    const std::string base = mSavedBookView == BOOKVIEW_PIONEERS ? PIONEERSBOOKLOCALE[index] : STORIESBOOKLOCALE[index];
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    // Pages are numbered from 1 without gaps, as in SLEEPIN1, SLEEPIN2; the first number missing
    // from the text table ends the entry, and later ones would not be found.
    for (int page = 1;; page++) {
        const std::string id = base + std::to_string(page);
        if (startswith(texts->GetUnicodeFromID(id.c_str()), kMissingText))
            break;
        HSPageGenerator::AddTextId(ids, id.c_str());
    }
    mBookPage.UpdateWithNewText(ids);
    HSPageGenerator::FreeTextIdList(ids);
}

void HSTanzelleHome::ChangeSingleBookButtonLabel(HNAdvanceButton* button, int entry)
{
    // An entry of -1 leaves the old text and index on the button, so a caller with a slot past the
    // end of the list must also hide it.
    if (entry < 0 || entry >= kBookEntryCount)
        return;
    button->ChangeButtonText(ListView() == BOOKVIEW_PIONEERS ? BALLETFAMOUSNAME[entry] : BALLETNAMELOCALES[entry]);
    // In a list mButtonIndex is the entry, while in the chapter view it is 0 for stories and 1 for
    // pioneers. The callback installed on the button must fit the meaning in use.
    button->mButtonIndex = entry;
}

// ---- NEW labels ----

void HSTanzelleHome::AddNewLabelToButton(HNAdvanceButton* button)
{
    HFLabelDesc desc =
        HNUtils::LabelDesc("NewLabel", "NEWLABEL", "MusicalNoteTextMultiColorFeedbackFont", kNewLabelSize, 2);
    HFLabel* label = HNUtils::AddLabel(mMainScreen, desc);
    // The label takes the button's present visibility, so one added to a hidden button starts
    // hidden as well.
    button->AddButtonAddons(label, kNewLabelOffset, button->IsVisible() != 0);
}

void HSTanzelleHome::CheckForNew(int slot)
{
    // The slot is a place in mBookButtons, not a row on the screen: after a scroll up, slot 0 is
    // the hidden button and slot 1 is the first row.
    HNAdvanceButton* button = mBookButtons[slot];
    if (mBookView == BOOKVIEW_CHAPTER) {
        const bool fresh = slot == 0 ? Profile()->IsAnyOfStoriesNew() : slot == 1 && Profile()->IsAnyOfPioneersNew();
        if (fresh)
            AddNewLabelToButton(button);
        return;
    }
    button->RemoveAllAddons();
    // Offset plus slot also holds for the hidden button, so its label is prepared for the entry
    // that would come in if the list went on in the same direction.
    if (IsEntryNew(BookEntry(BookOrder(), mScrollOffset + slot)))
        AddNewLabelToButton(button);
}

// Each list button's label again, fading in, except on the hidden extra button.
void HSTanzelleHome::CheckAllForNew()
{
    // The hidden button stands at the end from which the next button would come: the front after a
    // scroll up, the back otherwise.
    const int extra = mScrollDirection == SCROLL_UP ? 0 : kExtraSlot;
    for (int slot = 0; slot <= kBookSlotCount; slot++) {
        mBookButtons[slot]->RemoveAllAddons();
        CheckForNew(slot);
        if (slot != extra)
            mBookButtons[slot]->FadeAddons(true, kAddonFade);
    }
}

void HSTanzelleHome::RemoveAllBookAddons()
{
    for (HNAdvanceButton* button : mBookButtons)
        button->RemoveAllAddons();
}

void HSTanzelleHome::FadeChapterAddons(bool in)
{
    mBookButtons[0]->FadeAddons(in, kAddonFade);
    mBookButtons[1]->FadeAddons(in, kAddonFade);
}

// ---- Frame ----

void HSTanzelleHome::UpdateBookButton()
{
    // The timer stands still while the application is paused. A frame of 16 ms adds 1.6.
    if (!g_pApp->IsPaused())
        mLabelTimer += kLabelTimerSpeed * zt_driver::getftimer() / 1000.0f;
    if (mLabelTimer >= kLabelTimerWrap)
        mLabelTimer = 0.0f;
    for (HNAdvanceButton* button : mBookButtons)
        button->IncrementLabelElapse(mLabelTimer);
}

void HSTanzelleHome::UpdateBook()
{
    UpdateBookButton();
    switch (mBookState) {
    case BOOK_START:
        mTitleBand.UpdateText(zt_string("CLBALCHA"));
        // The view is set before the NEW checks, because CheckForNew looks at the chapters or at
        // list entries depending on it.
        mBookView = BOOKVIEW_CHAPTER;
        ChangeBookState(BOOK_MENU_ENTERING);
        CheckForNew(0);
        CheckForNew(1);
        FadeChapterAddons(true);
        break;
    case BOOK_MENU_ENTERING:
        if (SlideButton(true))
            ChangeBookState(BOOK_IDLE);
        break;
    case BOOK_MENU_LEAVING:
        if (!SlideButton(false))
            break;
        SetBookArrowsEnabled(false, false);
        // B in a list whose arrows are fully transparent leads here with the list view still set,
        // and the book goes back to its chapters. With the chapter view set, the book itself is
        // left.
        if (mBookView != BOOKVIEW_CHAPTER) {
            mBookView = BOOKVIEW_CHAPTER;
            ChangeBookState(BOOK_VIEW_SWITCH);
        } else {
            // The book is put back to its start state before the home moves on, so that the next
            // visit begins again with the chapter view.
            ChangeBookState(BOOK_START);
            mPlace = PLACE_MAIN_VIEW;
            mNextState = STATE_MAIN_MENU_ENTERING;
            ChangeHomeState(STATE_CAMERA_TO_MAIN_VIEW);
        }
        break;
    case BOOK_ARROWS_ENTERING:
        if (FadeArrows())
            ChangeBookState(BOOK_IDLE);
        break;
    case BOOK_ARROWS_LEAVING:
        // The fade is asked for before the view changes, since FadeArrows finds the length of the
        // list through the current view.
        if (FadeArrows() && (mBookView == BOOKVIEW_STORIES || mBookView == BOOKVIEW_PIONEERS)) {
            mBookView = BOOKVIEW_CHAPTER;
            ChangeBookState(BOOK_VIEW_SWITCH);
            SetBookArrowsEnabled(false, false);
        }
        break;
    case BOOK_ALL_ENTERING:
        if (EnterOrExitEverything(true))
            ChangeBookState(BOOK_IDLE);
        break;
    case BOOK_ALL_LEAVING:
        if (EnterOrExitEverything(false))
            ChangeBookState(BOOK_OPENING);
        break;
    case BOOK_OPENING:
        mBookPage.Update();
        if (mBook->IsCurrentAnimFinished()) {
            // The idle animation is started before the state change, whose exit step then lets the
            // page appear in the fully opened book.
            mBook->PlayAnim("bookopenidle", false, true);
            ChangeBookState(BOOK_IDLE);
        }
        break;
    case BOOK_CLOSING:
        mBookPage.Update();
        if (mBook->IsCurrentAnimFinished()) {
            mBook->PlayAnim("bookcloseidle", false, true);
            ChangeBookState(BOOK_ALL_ENTERING);
        }
        break;
    case BOOK_PAGE_LEAVING:
        mBookPage.Update();
        // The book starts to close only when the page has shrunk away.
        if (mBookPage.mScaledOut)
            ChangeBookState(BOOK_CLOSING);
        break;
    case BOOK_SCROLLING: MoveMenu(); break;
    case BOOK_VIEW_SWITCH: SwitchMenu(); break;
    case BOOK_IDLE: UpdateBookIdle(); break;
    }
}

// The arrows are disabled where the list cannot go further.
void HSTanzelleHome::UpdateBookIdle()
{
    if (mBookView == BOOKVIEW_PAGES) {
        mBookPage.Update();
        return;
    }
    if (mBookView == BOOKVIEW_CHAPTER)
        return;
    // This runs each idle frame and only disables. Entering BOOK_IDLE is what enables the arrows,
    // so with four entries or fewer both end up disabled after the first idle frame.
    if (FirstSlotShowsFirstEntry())
        mBookArrows[0]->SetEnabled(0);
    if (BookEntry(BookOrder(), mScrollOffset + kBookSlotCount) == -1 || mScrollOffset >= kBookLastOffset)
        mBookArrows[1]->SetEnabled(0);
}

bool HSTanzelleHome::FirstSlotShowsFirstEntry() const
{
    // The button in the top row is index 0 or 1 depending on the last scroll direction, so it is
    // found by its place on the screen, hidden buttons left out.
    for (HNAdvanceButton* button : mBookButtons)
        if (button->IsVisible() && button->Contains(kFirstSlotPoint))
            return button->mButtonIndex == BookEntry(BookOrder(), 0);
    return false;
}

void HSTanzelleHome::ChangeBookState(BookState state)
{
    // The exit step runs first because the entry step may depend on what it restores. During both
    // calls mBookState still holds the old state.
    ExitBookState(mBookState);
    EnterBookState(state);
    mBookState = state;
}

void HSTanzelleHome::EnterBookState(BookState state)
{
    switch (state) {
    case BOOK_ALL_LEAVING:
        for (HNAdvanceButton* button : mBookButtons)
            button->FadeAddons(false, kAddonFade);
        break;
    case BOOK_OPENING:
        mBook->PlayAnim("bookopen", false, true);
        SetBookAButtonVisible(true);
        // The pages are turned with A and B, so the pointer is hidden while the book is open and
        // comes back as it closes.
        HFCursor::getinstance()->SetVisible(0);
        break;
    case BOOK_CLOSING:
        mBook->PlayAnim("bookclose", false, true);
        SetBookAButtonVisible(false);
        HFCursor::getinstance()->SetVisible(1);
        break;
    case BOOK_PAGE_LEAVING:
        mBookPage.Exit();
        mBookPage.Update();
        break;
    case BOOK_IDLE:
        // An arrow is enabled here when the list may go its way, and UpdateBookIdle then disables
        // what is not possible. With five entries, one scroll down gives offset 1; place 1 + 4
        // holds -1, so the up arrow is enabled here and the down arrow disabled on the next idle
        // frame.
        if (mBookView != BOOKVIEW_PAGES && mBookView != BOOKVIEW_CHAPTER) {
            const bool top = FirstSlotShowsFirstEntry();
            const bool more = BookEntry(BookOrder(), mScrollOffset + kBookSlotCount) != -1;
            if (top)
                mBookArrows[1]->SetEnabled(1);
            if (!more || mScrollOffset >= kBookLastOffset)
                mBookArrows[0]->SetEnabled(1);
            if (!top && (more || mScrollOffset < kBookLastOffset))
                SetBookArrowsEnabled(true, true);
        }
        break;
    default: break;
    }
}

void HSTanzelleHome::ExitBookState(BookState state)
{
    switch (state) {
    case BOOK_OPENING:
        mBookPage.Enter();
        mBookPage.Update();
        break;
    case BOOK_CLOSING:
        // The list view is restored before the NEW labels are checked again, since they depend on
        // it. The entry just read has lost its flag and gets no label this time.
        mBookView = mSavedBookView;
        mSavedBookView = BOOKVIEW_CHAPTER;
        RemoveAllBookAddons();
        for (int slot = 0; slot <= kBookSlotCount; slot++)
            CheckForNew(slot);
        break;
    case BOOK_PAGE_LEAVING: mBookPage.ResetPage(); break;
    default: break;
    }
}

void HSTanzelleHome::SetBookArrowsEnabled(bool up, bool down)
{
    mBookArrows[0]->SetEnabled(up ? 1 : 0);
    mBookArrows[1]->SetEnabled(down ? 1 : 0);
}

void HSTanzelleHome::FadeBookArrows(bool in)
{
    for (HNAdvanceButton* arrow : mBookArrows)
        arrow->InitFade(in, kArrowFadeSpeed);
}

bool HSTanzelleHome::FadeArrows()
{
    // A list of four entries or fewer has no use for the arrows, and the chapter view has no list;
    // both count as finished so that the waiting state can go on.
    if (BookEntry(BookOrder(), kBookSlotCount) == -1)
        return true;
    for (HNAdvanceButton* arrow : mBookArrows)
        arrow->FadeBySpeed();
    // One arrow can answer for both, since FadeBookArrows starts them together in the same
    // direction and at the same speed.
    return mBookArrows[0]->IsFadeFinished();
}

bool HSTanzelleHome::SlideButton(bool in)
{
    bool stopped = true;
    // Every button is moved even after one is found still moving; leaving the loop early would
    // hold back the others.
    for (HNAdvanceButton* button : mBookButtons) {
        button->MoveInOrOut(in);
        stopped = stopped && !button->mIsMoving;
    }
    mTitleBand.MoveInAndOut(in);
    return stopped && mTitleBand.mArrived;
}

bool HSTanzelleHome::EnterOrExitEverything(bool in)
{
    // Both results are stored first, because calling the two inside the && would stop the slide
    // until the arrows had faded.
    const bool faded = FadeArrows();
    const bool slid = SlideButton(in);
    return faded && slid;
}

// ---- View switch ----

void HSTanzelleHome::SwitchMenu()
{
    // The old menu slides out, gets its new texts while it is off the screen, and slides in. The
    // phase returns to 0 at the end, ready for the next switch.
    if (mSwitchPhase == 0) {
        if (!SlideButton(false))
            return;
        RemoveAllBookAddons();
        RelabelBookButtons();
        mSwitchPhase = 1;
    } else if (SlideButton(true)) {
        ResetBookCallbackAndCheckNewAndChangeState();
        mSwitchPhase = 0;
    }
}

void HSTanzelleHome::RelabelBookButtons()
{
    if (mBookView == BOOKVIEW_CHAPTER) {
        mTitleBand.UpdateText(zt_string("CLBALCHA"));
        // The two flags decide whether a chapter can be chosen; the button is shown in either
        // case.
        const bool kinds[2] = {Profile()->IsAnyOfStoriesUnlocked(), Profile()->IsAnyOfPioneersUnlocked()};
        for (int slot = 0; slot < kBookSlotCount; slot++) {
            HNAdvanceButton* button = mBookButtons[slot];
            showbutton(button, slot < 2);
            if (slot >= 2)
                continue;
            button->ChangeButtonText(slot == 0 ? "BBALSTOR" : "BBALPION");
            button->mButtonIndex = slot;
            button->SetEnabled(kinds[slot] ? 1 : 0);
        }
        return;
    }
    mTitleBand.UpdateText(zt_string(mBookView == BOOKVIEW_STORIES ? "CLBALSTO" : "CLBALPIO"));
    // The list is filled from its first entry, which fits only a scroll offset of 0 with the
    // hidden button at the back. OnBookBReleased restores both when a list is left.
    for (int slot = 0; slot < kBookSlotCount; slot++) {
        const int entry = BookEntry(BookOrder(), slot);
        showbutton(mBookButtons[slot], entry != -1);
        ChangeSingleBookButtonLabel(mBookButtons[slot], entry);
    }
}

void HSTanzelleHome::ResetBookCallbackAndCheckNewAndChangeState()
{
    RemoveAllBookAddons();
    if (mBookView == BOOKVIEW_CHAPTER) {
        CheckForNew(0);
        CheckForNew(1);
        FadeChapterAddons(true);
        ChangeBookState(BOOK_IDLE);
        for (HNAdvanceButton* button : mBookButtons)
            button->SetWidgetCallBack(OnBookSelectionCallBack, this);
        return;
    }
    // The callback changes with the view because the buttons are the same: a press in the chapter
    // view opens a list, a press in a list opens an entry. Presses during the switch are refused,
    // as the callbacks act only in BOOK_IDLE.
    for (HNAdvanceButton* button : mBookButtons)
        button->SetWidgetCallBack(OnBookButtonCallBack, this);
    CheckAllForNew();
    // A fifth entry means that the list can scroll, so the arrows fade in before the book becomes
    // idle.
    ChangeBookState(BookEntry(BookOrder(), kBookSlotCount) != -1 ? BOOK_ARROWS_ENTERING : BOOK_IDLE);
}

// ---- Scrolling ----

void HSTanzelleHome::SwapBookButton()
{
    // Needed when the scroll direction turns round, as the hidden button is then at the wrong end.
    // Moving it from front to back shifts the others down one index, so the offset goes up by one:
    // entry 2 in the top row was button 1 at offset 1 and becomes button 0 at offset 2.
    if (mScrollDirection == SCROLL_UP) {
        mScrollOffset++;
        HNAdvanceButton* extra = mBookButtons.front();
        mBookButtons.erase(mBookButtons.begin());
        mBookButtons.push_back(extra);
        extra->MoveTo(extra->GetX(), kDownArrowPosition.y);
        CheckForNew(kExtraSlot);
    } else {
        // The reverse case: with entries 3 to 6 visible at offset 3, the hidden button goes to the
        // front and the offset becomes 2, the entry that comes in next.
        mScrollOffset--;
        HNAdvanceButton* extra = mBookButtons.back();
        mBookButtons.pop_back();
        mBookButtons.insert(mBookButtons.begin(), extra);
        extra->MoveTo(extra->GetX(), kUpArrowPosition.y);
        ChangeSingleBookButtonLabel(extra, BookEntry(BookOrder(), mScrollOffset));
        CheckForNew(0);
    }
}

void HSTanzelleHome::InitSlideButtonDown()
{
    if (mScrollDirection == SCROLL_UP)
        SwapBookButton();
    HNAdvanceButton* leaving = mBookButtons.front();
    // Each button takes the place of the one before it, 23 higher: the second row goes from 86 to
    // 63 and the hidden button from 155 to 132.
    for (size_t k = mBookButtons.size() - 1; k > 0; k--)
        mBookButtons[k]->mInPosition = mBookButtons[k - 1]->GetPosition();
    // The top button moves to y 40 while it fades out, and MoveMenu carries it to the other end
    // once it has stopped.
    leaving->mInPosition = {leaving->GetX(), kUpArrowPosition.y};
    leaving->InitFade(false, kScrollFadeSpeed);
    leaving->FadeAddons(false, kScrollAddonFade);
    HNAdvanceButton* coming = mBookButtons.back();
    // The offset is still the old one here. From offset 0 the incoming button shows the entry at
    // place 4, and the increment at the end makes the offset 1 for the finished scroll.
    ChangeSingleBookButtonLabel(coming, BookEntry(BookOrder(), mScrollOffset + kBookSlotCount));
    coming->InitFade(true, kScrollFadeSpeed);
    coming->FadeAddons(true, kScrollAddonFade);
    showbutton(coming, true);
    mScrollDirection = SCROLL_DOWN;
    mScrollOffset++;
}

void HSTanzelleHome::InitSlideButtonUp()
{
    if (mScrollDirection == SCROLL_DOWN)
        SwapBookButton();
    HNAdvanceButton* leaving = mBookButtons.back();
    // The mirror of the scroll down: each button takes the place of the one after it, 23 lower,
    // and the bottom one fades out at y 155.
    for (size_t k = 0; k + 1 < mBookButtons.size(); k++)
        mBookButtons[k]->mInPosition = mBookButtons[k + 1]->GetPosition();
    leaving->mInPosition = {leaving->GetX(), kDownArrowPosition.y};
    leaving->InitFade(false, kScrollFadeSpeed);
    leaving->FadeAddons(false, kScrollAddonFade);
    HNAdvanceButton* coming = mBookButtons.front();
    ChangeSingleBookButtonLabel(coming, BookEntry(BookOrder(), mScrollOffset));
    coming->FadeAddons(true, kScrollAddonFade);
    coming->InitFade(true, kScrollFadeSpeed);
    showbutton(coming, true);
    mScrollDirection = SCROLL_UP;
    // After a scroll up the hidden button ends at index 0, so the offset is one less than the
    // first visible entry. Back at the top of the list it is -1, with entry 0 on button 1.
    mScrollOffset--;
}

// The list moves one place; the button that left goes to the other end, hidden, as the next
// extra button.
void HSTanzelleHome::MoveMenu()
{
    for (HNAdvanceButton* button : mBookButtons)
        button->MoveInOrOut(true);
    // The buttons at the two ends are the ones that fade: one comes in while the other leaves.
    mBookButtons.front()->FadeBySpeed();
    mBookButtons.back()->FadeBySpeed();
    const bool down = mScrollDirection == SCROLL_DOWN;
    HNAdvanceButton* leaving = down ? mBookButtons.front() : mBookButtons.back();
    if (leaving->mIsMoving)
        return;
    if (down) {
        mBookButtons.erase(mBookButtons.begin());
        mBookButtons.push_back(leaving);
        leaving->MoveTo(leaving->GetX(), kDownArrowPosition.y);
        CheckForNew(kExtraSlot);
    } else {
        mBookButtons.pop_back();
        mBookButtons.insert(mBookButtons.begin(), leaving);
        leaving->MoveTo(leaving->GetX(), kUpArrowPosition.y);
        CheckForNew(0);
    }
    leaving->InitFade(true, kNextAppearanceFade);
    showbutton(leaving, false);
    // The state changes only after the buttons are in their new order and the spare one is hidden,
    // because entering BOOK_IDLE looks for the button in the top row to set the arrows.
    ChangeBookState(BOOK_IDLE);
}

void HSTanzelleHome::ResetBookMovingPosition()
{
    for (HNAdvanceButton* button : mBookButtons) {
        // Scrolling moves buttons to other rows without touching their out positions. Each now
        // gets its own row, so that it slides straight to the left and returns to where it stood.
        button->mOutPosition = {kSlotOutX, button->GetY()};
        button->mInPosition = button->GetPosition();
    }
}

// ---- Input ----

int HSTanzelleHome::OnBookSelectionCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* home = static_cast<HSTanzelleHome*>(data);
    if (!IsPress(widget, event, button) || home->mBookState != BOOK_IDLE)
        return 1;
    // This only arms the fade; it runs in BOOK_ARROWS_ENTERING, which is entered when the list has
    // more than four entries.
    home->FadeBookArrows(true);
    home->FadeChapterAddons(false);
    home->mBookView = static_cast<HNAdvanceButton*>(widget)->mButtonIndex != 0 ? BOOKVIEW_PIONEERS : BOOKVIEW_STORIES;
    home->mBookArrows[1]->SetEnabled(1);
    home->ChangeBookState(BOOK_VIEW_SWITCH);
    return 1;
}

int HSTanzelleHome::OnBookArrowCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* home = static_cast<HSTanzelleHome*>(data);
    if (!IsPress(widget, event, button) || home->mBookState != BOOK_IDLE)
        return 1;
    // An offset of -1 means that the last scroll up reached the top. At offset 0 with the hidden
    // button at the back the top is shown too, and there the idle update has disabled the arrow.
    if (widget == home->mBookArrows[0] && home->mScrollOffset >= 0) {
        home->InitSlideButtonUp();
        home->ChangeBookState(BOOK_SCROLLING);
        // After a step one way there is an entry to go back to, so the opposite arrow is enabled.
        home->mBookArrows[1]->SetEnabled(1);
    } else if (widget == home->mBookArrows[1] && home->mScrollOffset < kBookLastOffset) {
        home->InitSlideButtonDown();
        home->ChangeBookState(BOOK_SCROLLING);
        home->mBookArrows[0]->SetEnabled(1);
    }
    return 1;
}

int HSTanzelleHome::OnBookButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* home = static_cast<HSTanzelleHome*>(data);
    if (!IsPress(widget, event, button) || home->mBookState != BOOK_IDLE)
        return 1;
    if (BookEntry(home->BookOrder(), kBookSlotCount) != -1) {
        home->FadeBookArrows(false);
        home->SetBookArrowsEnabled(false, false);
    }
    const int entry = static_cast<HNAdvanceButton*>(widget)->mButtonIndex;
    if (entry >= 0 && entry < kBookEntryCount)
        (home->mBookView == BOOKVIEW_PIONEERS ? Profile()->mPioneerNew : Profile()->mStoryNew)[entry] = 0;
    home->ResetBookMovingPosition();
    home->ChangeBookState(BOOK_ALL_LEAVING);
    // The order matters: the list view is saved before it is replaced, and BuildBookPage comes
    // last because it reads the saved view.
    home->mSavedBookView = home->mBookView;
    home->mBookView = BOOKVIEW_PAGES;
    home->BuildBookPage(entry);
    return 1;
}

void HSTanzelleHome::OnBookAReleased()
{
    if (mBookState != BOOK_IDLE || mBookView != BOOKVIEW_PAGES || mBookPage.mState != BOOKPAGE_SHOWN)
        return;
    // While there is a further page the book stays open; after the last one A closes it.
    if (mBookPage.GoToNextPage())
        return;
    // The arrows' fade is armed now but advances only in BOOK_ALL_ENTERING, when the list slides
    // back in.
    FadeBookArrows(true);
    ChangeBookState(BOOK_PAGE_LEAVING);
}

void HSTanzelleHome::OnBookBReleased()
{
    if (mBookState != BOOK_IDLE)
        return;
    switch (mBookView) {
    case BOOKVIEW_STORIES:
    case BOOKVIEW_PIONEERS:
        // No scroll follows. This puts the hidden button at the back and the direction at
        // SCROLL_DOWN whichever way the list last moved; the positions and the offset it sets are
        // replaced below.
        InitSlideButtonDown();
        for (int slot = 0; slot <= kBookSlotCount; slot++) {
            HNAdvanceButton* button = mBookButtons[slot];
            button->ResetVar();
            button->mButtonIndex = slot;
            // Each button gets its present row as the place to leave by and to come back to, so
            // rows 63, 86, 109 and 132 belong to slots 0 to 3 again.
            button->mOutPosition = {kSlotOutX, button->GetY()};
            button->mInPosition = button->GetPosition();
            button->FadeAddons(false, kAddonFade);
        }
        showbutton(mBookButtons[kExtraSlot], false);
        // Arrows that can be seen fade out first; otherwise the menu slides out at once. Both ways
        // lead to the view switch back to the chapters.
        if (mBookArrows[0]->GetAlpha() != 0) {
            FadeBookArrows(false);
            SetBookArrowsEnabled(false, false);
            ChangeBookState(BOOK_ARROWS_LEAVING);
        } else {
            ChangeBookState(BOOK_MENU_LEAVING);
        }
        mScrollOffset = 0;
        break;
    case BOOKVIEW_CHAPTER:
        FadeChapterAddons(false);
        // The camera does not leave yet: UpdateBook changes the home state when the buttons and
        // the title band are out.
        ChangeBookState(BOOK_MENU_LEAVING);
        mPlace = PLACE_MAIN_VIEW;
        mNextState = STATE_MAIN_MENU_ENTERING;
        mScrollOffset = 0;
        break;
    case BOOKVIEW_PAGES:
        // B on the first page closes the book, as A does after the last; on a later page it goes
        // back one.
        if (mBookPage.mPageIndex == 0 && mBookPage.mPageNumber == 1) {
            FadeBookArrows(true);
            ChangeBookState(BOOK_PAGE_LEAVING);
        } else {
            mBookPage.GoToPreviousPage();
        }
        break;
    }
}
