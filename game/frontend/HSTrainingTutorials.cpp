// The training menu's list of tutorials beside the tutorial page: six rows of seven buttons that
// scroll like the lesson list, a row enabled when the profile has unlocked its tutorial.
//
// The button at index i shows tutorial offset + i; after a forward scroll index 6 is parked below
// the list, after a backward one index 0 is parked above it. Tutorial 0 is the page's opening.
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSTraining.hpp"

namespace {

const char* const kUpSprites[4] = {"UpArrow", "UpArrowFocused", "UpArrowPressed", "UpArrowDisabled"};
const char* const kDownSprites[4] = {"DnArrow", "DnArrowFocused", "DnArrowPressed", "DnArrowDisabled"};
// One button more than this is created, the parked spare. kTutorialRowCount, which bounds the
// loops over mTutorialRows, must equal this plus one, or those loops would miss a row or read past
// the vector.
constexpr int kVisibleRows = 6;
// With rows 69 wide, a row at x -79 ends at -10, wholly left of x 0.
constexpr float kRowOutX = -79.0f;
constexpr float kRowInX = 1.0f;
constexpr float kRowTop = 63.0f;
constexpr float kRowStep = 23.0f;
constexpr float kArrowX = 25.0f;
constexpr float kArrowInX = 10.0f;
const zt_vector2d kRowSize{69.0f, 20.0f};
const zt_vector2d kRowFontSize{8.45f, 9.75f};
constexpr int kPointerOnly = 95;

bool APressed(HFWidget* widget, HFEventType event, HFInput::eButtons button)
{
    // The value in kPointerOnly is accepted beside A, and a null widget gives false.
    return widget != nullptr && event == HFEVENT_PRESSED && (button == HFInput::WPAD_A || int(button) == kPointerOnly);
}

bool IsTutorialUnlocked(int number)
{
    // Tutorial numbers start at 1 and the profile's array at 0, so tutorial 1 reads entry 0. The
    // range test must come first: the parked row can carry 0 after a backward scroll, or a number
    // past the last tutorial after a forward one.
    return number >= 1 && number <= HSTraining::kTutorialCount &&
           HSTraining::Profile()->mTutorialUnlocked[number - 1] != 0;
}

} // namespace

void HSTraining::CreateTutorialMenu()
{
    // 63 + 23 * 6 = 201, one step under the last visible row. The down arrow gets the same y, and
    // the scrolling code reads it back from the arrow as the lower parking place.
    const float parkedY = kRowTop + kRowStep * kVisibleRows;
    // The callbacks and the scrolling rely on the order in mTutorialArrows: 0 is up, 1 is down.
    // This arrow's y, 63 - 23 = 40, is also the parking place above the list.
    mTutorialArrows.push_back(NewArrow("TUTO_UP_ARROW", kUpSprites, "ButtonFont", {kArrowX, kRowTop - kRowStep},
                                       kArrowInX, OnTutoArrowsButtonCallback));
    mTutorialArrows[0]->SetVisible(0);
    for (int i = 0; i <= kVisibleRows; i++) {
        const bool parked = i == kVisibleRows;
        const zt_vector2d place{kRowOutX, kRowTop + kRowStep * i};
        const std::string name = parked ? "extratutbutton" : "Tutorial" + std::to_string(i);
        HNAdvanceButton* row = NewRow(name.c_str(), HNUtils::kMenuButtonSprites, "ButtonFont", place, kRowSize,
                                      kRowFontSize, OnSelectTutorialButtonCallback);
        // Only x differs between the two places, so a row slides in sideways at its own height.
        row->mInPosition = zt_vector2d(kRowInX, place.y);
        mTutorialRows.push_back(row);
        if (parked) {
            // No profile entry belongs to 0, so the spare row stands for no tutorial until the
            // labels are redone on opening.
            row->mButtonIndex = 0;
            row->SetAdvanceVisible(false);
            row->SetEnabled(0);
            continue;
        }
        // The offset is 1 here: row i shows tutorial i + 1.
        ChangeSingleTutorialButtonLabel(i);
        // The label step looks at the profile only while mKindsShown is false, so the check is
        // asked for here. It reads the mButtonIndex that the label step has just set and must
        // follow it.
        CheckTutorialAvailabilities(i);
        if (i == kVisibleRows - 1)
            mTutorialArrows.push_back(NewArrow("TUTO_DOWN_ARROW", kDownSprites, "MenuFont", {kArrowX, parkedY},
                                               kArrowInX, OnTutoArrowsButtonCallback));
    }
    mTutorialArrows[1]->SetEnabled(1);
    mTutorialArrows[1]->SetVisible(0);
    UpdateTutorialButtonAppearance();
}

void HSTraining::UpdateTutorialButtonAppearance()
{
    const bool any = Profile()->IsATutorialIsUnlocked();
    mTutorialButton->SetEnabled(any ? 1 : 0);
    mTutorialButton->SetAdvanceVisible(any);
}

void HSTraining::ChangeTutorialButtonLabel()
{
    // The parked row is included, so it already carries the right number when the next scroll in
    // the same direction brings it into view.
    for (int i = 0; i < kTutorialRowCount; i++)
        ChangeSingleTutorialButtonLabel(i);
}

// "Tutorial n", and the row enabled by the profile while the list is shown.
void HSTraining::ChangeSingleTutorialButtonLabel(int index)
{
    HNAdvanceButton* row = mTutorialRows[index];
    const int number = mTutorialOffset + index;
    row->mTextId = OTHERLOCALES[0];
    // This is the tutorial number, not the place in the list. The select callback and the
    // availability check both read it, so they keep working when the vector is rotated.
    row->mButtonIndex = number;
    std::u16string text;
    // The localized text ends at a zero, and a null result leaves just the space and the number.
    for (const unsigned short* c = zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(OTHERLOCALES[0]);
         c != nullptr && *c != 0; c++)
        text += char16_t(*c);
    for (char c : " " + std::to_string(number))
        text += char16_t(c);
    row->ChangeButtonText(reinterpret_cast<const unsigned short*>(text.c_str()));
    if (!mKindsShown)
        CheckTutorialAvailabilities(index);
}

void HSTraining::CheckTutorialAvailabilities(int index)
{
    HNAdvanceButton* row = mTutorialRows[index];
    row->SetEnabled(IsTutorialUnlocked(row->mButtonIndex) ? 1 : 0);
}

// ---- Callbacks ----

int HSTraining::OnTutorialButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    // Starting only from the idle phase keeps a second press from restarting the transition while
    // the buttons are moving.
    if (!APressed(widget, event, button) || menu->mPhase != TRAININGMENU_IDLE)
        return 1;
    // Has to be false before the opening phase relabels the rows, since that is when their enabled
    // state is read again from the profile.
    menu->mKindsShown = false;
    menu->mMenuMode = MENUMODE_TUTORIALS;
    menu->FadeInOrOutButtonsAddon(false, 0.5f);
    menu->mPhase = TRAININGMENU_OPEN_TUTORIALS;
    return 1;
}

int HSTraining::OnSelectTutorialButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                               void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    auto* row = dynamic_cast<HNAdvanceButton*>(widget);
    if (!APressed(widget, event, button) || row == nullptr || menu->mPhase != TRAININGMENU_TUTORIALS)
        return 1;
    menu->mTutorialScreen.UpdateWithNewTutorialId(row->mButtonIndex);
    return 1;
}

int HSTraining::OnTutoArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    // A scroll changes the phase until MoveTutorialButton sets it back, so a press during the
    // slide cannot rotate the rows halfway.
    if (!APressed(widget, event, button) || menu->mPhase != TRAININGMENU_TUTORIALS)
        return 1;
    if (widget == menu->mTutorialArrows[0]) {
        // After a backward scroll index 0 is parked, so an offset of 0 means that index 1, at the
        // top of the list, shows tutorial 1.
        if (menu->mTutorialOffset > 0) {
            menu->RearrangeTutorialDown();
            menu->mTutorialArrows[1]->SetEnabled(1);
        }
    } else if (menu->mTutorialOffset + kVisibleRows < kTutorialCount + 1) {
        // After a forward scroll, offset + 6 is the number on the row parked below. At offset 1
        // that is 7, so the list moves only if a seventh tutorial exists.
        menu->RearrangeTutorialUp();
        menu->mTutorialArrows[0]->SetEnabled(1);
    }
    return 1;
}

// B: another tutorial goes back to the opening page, the opening page closes the list.
void HSTraining::BackFromTutorials()
{
    if (mTutorialScreen.mTutorialId != 0) {
        mTutorialScreen.UpdateWithNewTutorialId(0);
        return;
    }
    mMenuMode = MENUMODE_KINDS;
    mTutorialScreen.Exit();
    // Used here for its rearranging: afterwards the six visible rows come first and the parked one
    // last, below the list. It also changes the phase and the offset, so both are set after this
    // call.
    RearrangeTutorialUp();
    for (HNAdvanceButton* arrow : mTutorialArrows)
        arrow->InitFade(false, 10.0f);
    mTutorialArrows[0]->SetEnabled(0);
    mTutorialArrows[1]->SetEnabled(1);
    for (HNAdvanceButton* row : mTutorialRows) {
        row->ResetVar();
        // Mirrors the row past the left edge: 69 wide at x 1, it goes out to -69 - 1 = -70.
        row->mOutPosition = zt_vector2d(-row->GetWidth() - row->GetX(), row->GetY());
        // Replaces the scroll target that RearrangeTutorialUp gave the row, so it keeps its height
        // on the way out and returns to the same slot at the next opening.
        row->mInPosition = row->GetPosition();
    }
    // RearrangeTutorialUp has just made this row visible for a scroll that is not going to run.
    mTutorialRows.back()->SetEnabled(0);
    mTutorialRows.back()->SetAdvanceVisible(false);
    mPhase = TRAININGMENU_CLOSE_TUTORIALS;
    mKindsShown = true;
    mTutorialOffset = 1;
}

// ---- Phases ----

void HSTraining::UpdateOpeningTutorials()
{
    mTutorialScreen.Update();
    mTutorialButton->MoveInOrOut(false);
    const bool done = SlideAllInOrOut(false);
    ChangeBButtonText("BUTTONB_");
    SetBButtonVisible(false);
    if (!done)
        return;
    // Done once the slide is over and before the rows come in, so numbers left from an earlier
    // scroll are replaced out of view.
    ChangeTutorialButtonLabel();
    mPhase = TRAININGMENU_ENTER_TUTORIALS;
}

// The page opens on tutorial 0 while the rows and the arrows come in.
void HSTraining::UpdateEnteringTutorials()
{
    SetBButtonVisible(true);
    mTutorialScreen.Update();
    if (mTutorialScreen.mTutorialState == TUTORIAL_HIDDEN) {
        for (HNAdvanceButton* arrow : mTutorialArrows) {
            arrow->SetAdvanceVisible(true);
            arrow->InitFade(true, 10.0f);
        }
        mTopZone.UpdateText(zt_string(OTHERLOCALES[0]));
        mTutorialScreen.Init(mLessonsPage, true, 0);
        mTutorialScreen.Enter();
    }
    // Both results are taken before they are tested. Joined in one && expression, the fade would
    // stand still until the slide had ended.
    const bool slid = SlideTutoInOrOut(true);
    const bool faded = FadeTutoArrow();
    if (slid && faded && mTutorialScreen.mTutorialState == TUTORIAL_SHOWN)
        mPhase = TRAININGMENU_TUTORIALS;
}

void HSTraining::UpdateClosingTutorials()
{
    // Exit only marks the page as leaving; this call brings it to the hidden state tested below.
    mTutorialScreen.Update();
    const bool slid = SlideTutoInOrOut(false);
    const bool faded = FadeTutoArrow();
    ChangeBButtonText("RTN_GAME");
    SetBButtonVisible(false);
    if (!slid || !faded || mTutorialScreen.mTutorialState != TUTORIAL_HIDDEN)
        return;
    // The page's widgets go with it; the next opening lays it out again.
    mTutorialScreen.Reset();
    mTopZone.UpdateText(zt_string("LESSONTI"));
    mPhase = TRAININGMENU_BACK_TO_KINDS;
}

void HSTraining::UpdateBackToKinds()
{
    SetBButtonVisible(true);
    mTutorialButton->MoveInOrOut(true);
    if (!SlideAllInOrOut(true))
        return;
    CheckAllForNew();
    FadeInOrOutButtonsAddon(true, 0.5f);
    for (HNAdvanceButton* arrow : mTutorialArrows)
        arrow->SetAdvanceVisible(false);
    mPhase = TRAININGMENU_IDLE;
}

// ---- Scrolling ----

bool HSTraining::SlideTutoInOrOut(bool in)
{
    for (HNAdvanceButton* row : mTutorialRows)
        row->MoveInOrOut(in);
    mTopZone.MoveInAndOut(in);
    // Row 0 answers for the whole list, since the rows are moved together in the loop above.
    return !mTutorialRows[0]->mIsMoving && mTopZone.mArrived;
}

bool HSTraining::FadeTutoArrow()
{
    for (HNAdvanceButton* arrow : mTutorialArrows)
        arrow->FadeBySpeed();
    // The first arrow answers for both, which are started with the same fade speed.
    return mTutorialArrows[0]->IsFadeFinished();
}

// The parked row moves to the end the scroll comes from.
void HSTraining::RearrangeTutorial(bool forward)
{
    // Scrolling on in the same direction needs nothing: the parked row is already at the entering
    // end with the next number on it.
    if (forward == mScrolledForward)
        return;
    HNAdvanceButton* row = nullptr;
    if (forward) {
        // A change of direction moves the offset twice, here and in CheckTutorialLimit. With 2 to
        // 7 in view after a backward scroll the offset is 1; it becomes 2 here, so the entering
        // row at index 6 reads 8, and then 3, the first number in view after the slide.
        mTutorialOffset++;
        row = mTutorialRows.front();
        mTutorialRows.erase(mTutorialRows.begin());
        mTutorialRows.push_back(row);
        row->MoveTo(row->GetX(), mTutorialArrows[1]->GetY());
        ChangeSingleTutorialButtonLabel(kTutorialRowCount - 1);
    } else {
        mTutorialOffset--;
        row = mTutorialRows.back();
        mTutorialRows.pop_back();
        mTutorialRows.insert(mTutorialRows.begin(), row);
        row->MoveTo(row->GetX(), mTutorialArrows[0]->GetY());
        ChangeSingleTutorialButtonLabel(0);
    }
}

void HSTraining::RearrangeTutorialUp()
{
    RearrangeTutorial(true);
    HNAdvanceButton* first = mTutorialRows.front();
    // Only targets are set here; MoveTutorialMenu does the moving. The first row leaves to the
    // height of the up arrow, and each other row takes the current place of the one above it.
    first->mInPosition = zt_vector2d(first->GetX(), mTutorialArrows[0]->GetY());
    first->InitFade(false, 20.0f);
    for (int i = 1; i < kTutorialRowCount; i++)
        mTutorialRows[i]->mInPosition = mTutorialRows[i - 1]->GetPosition();
    HNAdvanceButton* last = mTutorialRows.back();
    last->InitFade(true, 20.0f);
    last->SetAdvanceVisible(true);
    mPhase = TRAININGMENU_SCROLL_TUTORIALS;
    mScrolledForward = true;
    // Reads mScrolledForward, so the direction must be stored first. RearrangeTutorial, in turn,
    // needs the old direction and has to run before that.
    CheckTutorialLimit();
}

void HSTraining::RearrangeTutorialDown()
{
    RearrangeTutorial(false);
    // The mirror of the forward case: each row takes the place of the one below, and the last
    // leaves to the height of the down arrow.
    for (int i = 0; i + 1 < kTutorialRowCount; i++)
        mTutorialRows[i]->mInPosition = mTutorialRows[i + 1]->GetPosition();
    HNAdvanceButton* last = mTutorialRows.back();
    last->mInPosition = zt_vector2d(last->GetX(), mTutorialArrows[1]->GetY());
    last->InitFade(false, 20.0f);
    HNAdvanceButton* first = mTutorialRows.front();
    first->InitFade(true, 20.0f);
    first->SetAdvanceVisible(true);
    mPhase = TRAININGMENU_SCROLL_TUTORIALS;
    mScrolledForward = false;
    CheckTutorialLimit();
}

void HSTraining::CheckTutorialLimit()
{
    // The offset moves before the slide ends, but the rows keep their old texts until
    // MoveTutorialButton relabels them.
    if (mScrolledForward) {
        if (mTutorialOffset < kTutorialCount)
            mTutorialOffset++;
    } else if (mTutorialOffset >= 1) {
        mTutorialOffset--;
    }
}

void HSTraining::MoveTutorialMenu()
{
    for (HNAdvanceButton* row : mTutorialRows)
        row->MoveInOrOut(true);
    // Only the two end rows were given a fade: one is leaving, the other entering.
    mTutorialRows.front()->FadeBySpeed();
    mTutorialRows.back()->FadeBySpeed();
    // The row that leaves decides when the scroll is over. It is then carried round to the other
    // end as the new spare.
    HNAdvanceButton* leaving = mScrolledForward ? mTutorialRows.front() : mTutorialRows.back();
    if (!leaving->mIsMoving)
        MoveTutorialButton(leaving, mScrolledForward);
}

void HSTraining::MoveTutorialButton(HNAdvanceButton* button, bool forward)
{
    button->SetEnabled(0);
    if (forward) {
        mTutorialRows.erase(mTutorialRows.begin());
        button->MoveTo(mTutorialRows.back()->GetX(), mTutorialArrows[1]->GetY());
        mTutorialRows.push_back(button);
    } else {
        mTutorialRows.pop_back();
        button->MoveTo(mTutorialRows.front()->GetX(), mTutorialArrows[0]->GetY());
        mTutorialRows.insert(mTutorialRows.begin(), button);
    }
    button->InitFade(true, 15.0f);
    // The vector has been rotated and the offset has already moved, so the rows in view keep their
    // numbers and the spare gets a new one. From offset 1, a forward scroll gives offset 2:
    // indexes 0 to 5 show 2 to 7 and the spare shows 8.
    ChangeTutorialButtonLabel();
    button->SetAdvanceVisible(false);
    mPhase = TRAININGMENU_TUTORIALS;
}
