// The training menu's column of kinds and lessons: which kinds show, the lesson rows with their
// medals and marks, the switch between kinds and lessons, and the scrolling of a lesson list.
//
// The five row buttons are kept in screen order. The button at index i shows lesson index
// offset + i. After a forward scroll (mScrolledForward) the visible rows are 0 to 3 and row 4 is
// parked below the list; after a backward one they are 1 to 4 and row 0 is parked above it.
#include <algorithm>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {

// The lessons of a kind: how many, the levels just before the first and just after the last, and
// their titles.
struct tlessonkind
{
    // The end is base + lessons + 1, since lesson n of a kind is level base + n: 12 rhythm lessons
    // end at 13, and the 4 finesse lessons start one above a base of 34 and end at 39. The table
    // is indexed by session type, so its order must match LESSONTYPEID.
    int lessons;
    int base;
    int end;
    const char* const* titles;
};
constexpr tlessonkind kKinds[HSTraining::kKindCount] = {{12, LEVEL_NO_RHYTHM, 13, RHYTHMLOCALES},
                                                        {8, LEVEL_NO_BALANCE, 23, BALANCELOCALES},
                                                        {8, LEVEL_NO_SPIN, 33, SPINLOCALE},
                                                        {4, LEVEL_NO_FINESSE_POSE, 39, FINESSELOCALE}};

const char* const kUpSprites[4] = {"UpArrow", "UpArrowFocused", "UpArrowPressed", "UpArrowDisabled"};
const char* const kDownSprites[4] = {"DnArrow", "DnArrowFocused", "DnArrowPressed", "DnArrowDisabled"};
// A row at x 10 that is 120 wide leaves by sliding to -120 - 10 = -130, the same sum that
// ResetMovingPosition and BackToKinds work out from the live widget.
constexpr float kRowOutX = -130.0f;
constexpr float kRowInX = 10.0f;
// Rows stand at y 58, 81, 104 and 127; one step above, at 35, is the up arrow, and one step below,
// at 150, are the down arrow and the parked row.
constexpr float kRowTop = 58.0f;
constexpr float kRowStep = 23.0f;
constexpr float kArrowX = 40.0f;
constexpr float kArrowInX = 10.0f;
const zt_vector2d kRowSize{120.0f, 20.0f};
const zt_vector2d kRowFontSize{8.45f, 9.75f};
const zt_vector2d kArrowSize{20.0f, 20.0f};
// Points of the lessons page inside the top and the bottom visible row.
const zt_vector2d kTopRowPoint{40.0f, 65.0f};
const zt_vector2d kBottomRowPoint{40.0f, 140.0f};
const zt_vector2d kNewLabelOffset{125.0f, 3.0f};
const zt_vector2d kFlashOffset{60.0f, 10.0f};
const zt_vector2d kMedalOffset{90.0f, 10.0f};
const zt_vector2d kRequiredMedalOffset{110.0f, 10.0f};
const Color kWhite(255, 255, 255, 255);
// A pointer event without a button: the rows take it like A.
constexpr int kPointerOnly = 95;

float Near() { return zt_driver::getznearlimit(); }

// Guards every use of a session type as an index here; the rows start with kind -1, and the
// current kind can be SESSIONTYPE_NONE.
bool IsKind(int kind) { return kind >= SESSIONTYPE_RHYTHM && kind <= SESSIONTYPE_FINESSE_POSE; }

bool APressed(HFWidget* widget, HFEventType event, HFInput::eButtons button)
{
    return widget != nullptr && event == HFEVENT_PRESSED && (button == HFInput::WPAD_A || int(button) == kPointerOnly);
}

// Repeats the end column of kKinds, so a change in the number of lessons must be made in both
// places.
bool IsLevelEnd(int level) { return level == 13 || level == 23 || level == 33 || level == 39; }

// Relies on Medal values growing with the rank of the medal; a medal equal to the requirement
// counts as finished.
bool Unfinished(int level)
{
    const Medal required =
        zt_singleton<HSWalkthroughManager>::getinstance()->GetMedalRequirementByLevel(UnlockableLevel(level));
    return HSTraining::Profile()->GetMedalBaseOnLevelScore(UnlockableLevel(level)) < required;
}

void Flash(HNAdvanceButton* row) { row->AddFlashingSprite("BtnMenuFocus", kFlashOffset, 1.0f, true); }

} // namespace

// ---- Kinds ----

bool HSTraining::HasNoLesson(int lastLevel)
{
    // A kind whose last unlocked level is still its base, the level before the first lesson, has
    // nothing to offer.
    return lastLevel == LEVEL_NO_RHYTHM || lastLevel == LEVEL_NO_BALANCE || lastLevel == LEVEL_NO_SPIN ||
           lastLevel == LEVEL_NO_FINESSE_POSE;
}

// Levels of a kind are consecutive, so the distance from the base is the count: a last unlocked
// level of base + 3 means three lessons.
int HSTraining::GetUnlockedCount(SessionType kind) const
{
    if (!IsKind(kind))
        return 0;
    return Profile()->GetLastUnlockTrainingType(kind) - kKinds[kind].base;
}

void HSTraining::CheckAllTrainingAvailabilities()
{
    // Two passes over the kinds: the first takes those with a lesson, the second the rest. Each
    // kind matches in exactly one pass, so all four entries are filled. With lessons only in kinds
    // 0 and 2 the order becomes 0, 2, 1, 3. CreateTrainingMenu reads this order, so it has to be
    // settled before the rows are made.
    int row = 0;
    for (bool open : {true, false})
        for (int kind = 0; kind < kKindCount; kind++)
            if (HasNoLesson(Profile()->GetLastUnlockTrainingType(SessionType(kind))) != open)
                mRowKinds[row++] = SessionType(kind);
}

void HSTraining::SetTrainingSessionType(SessionType kind)
{
    mCurrentKind = kind;
    if (!IsKind(kind))
        return;
    mLevelBase = kKinds[kind].base;
    mLevelEnd = kKinds[kind].end;
}

// ---- Widgets ----

HNAdvanceButton* HSTraining::NewRow(const char* name, const char* const sprites[4], const char* font,
                                    zt_vector2d position, zt_vector2d size, zt_vector2d fontSize,
                                    HFWidgetCallBack callback)
{
    // Static, so the pointer put into the description stays valid after this method returns;
    // callers set the real text with ChangeButtonText.
    static const unsigned short kNoText[] = {0};
    HFButtonDesc desc = HNUtils::ButtonDesc(name, nullptr, font, fontSize, sprites);
    desc.mNextPage = "PlayPage";
    desc.mText = kNoText;
    desc.mPosition = zt_vector3d(position.x, position.y, Near() + 11.0f);
    desc.mSize = size;
    auto* button = new HNAdvanceButton;
    button->Create(&desc);
    button->InitForSingleScreen(mLessonsPage);
    // The callbacks cast the data pointer straight back to HSTraining. The class has two bases, so
    // the pointer handed over must be of type HSTraining* and not a pointer to one of the bases.
    button->SetWidgetCallBack(callback, this);
    // Both targets start at the current place, so a row has nowhere to slide until PlaceRow gives
    // it separate ones.
    button->mOutPosition = position;
    button->mInPosition = position;
    mLessonsPage->AddWidget(button);
    return button;
}

// Arrows stand in front of the rows, disabled, ready to fade in.
HNAdvanceButton* HSTraining::NewArrow(const char* name, const char* const sprites[4], const char* font,
                                      zt_vector2d position, float inX, HFWidgetCallBack callback)
{
    HNAdvanceButton* arrow = NewRow(name, sprites, font, position, kArrowSize, zt_vector2d(8.0f, 12.0f), callback);
    arrow->SetZIndex(Near() + 10.0f);
    arrow->mOutPosition = arrow->mInPosition = zt_vector2d(inX, position.y);
    arrow->SetEnabled(0);
    arrow->InitFade(true, 10.0f);
    return arrow;
}

void HSTraining::PlaceRow(HNAdvanceButton* button, zt_vector2d position)
{
    // Depths run label 9, arrow 10, row 11 above the near limit, which keeps the text in front of
    // its own button.
    if (HFLabel* label = button->GetLabelWidget())
        label->SetZIndex(Near() + 9.0f);
    button->mOutPosition = position;
    button->mInPosition = zt_vector2d(kRowInX, position.y);
}

void HSTraining::CreateTrainingMenu()
{
    // The up arrow has to be pushed first: the rest of the code takes mArrows[0] as up and
    // mArrows[1] as down, and reads their y as the places above and below the list.
    mArrows.push_back(NewArrow("UPARROW", kUpSprites, "ButtonFont", {kArrowX, kRowTop - kRowStep}, kArrowInX,
                               OnArrowsButtonCallback));
    // Starts at 4, meaning no locked row, and drops to the first row without a lesson; the kinds
    // are sorted, so all rows after that one are locked too.
    mFirstLockedRow = kKindCount;
    for (int r = 0; r < kKindCount; r++) {
        const zt_vector2d place{kRowOutX, kRowTop + kRowStep * r};
        HNAdvanceButton* row = NewRow(LESSONTYPENAME[r], HNUtils::kMenuButtonSprites, "ButtonFont", place, kRowSize,
                                      kRowFontSize, OnSelectTrainingTypeButtonCallback);
        // Row r shows the kind in mRowKinds[r], which need not be kind r; the widget name in
        // LESSONTYPENAME follows the row and not the kind shown.
        row->ChangeButtonText(LESSONTYPEID[mRowKinds[r]]);
        PlaceRow(row, place);
        row->mButtonIndex = r;
        if (HasNoLesson(Profile()->GetLastUnlockTrainingType(mRowKinds[r]))) {
            mFirstLockedRow = std::min(mFirstLockedRow, r);
            row->SetEnabled(0);
            row->SetAdvanceVisible(false);
        }
        mRows.push_back(row);
    }
    // The TUTORIAL button sits right under the kinds that show.
    const zt_vector2d slot{kRowOutX, kRowTop + kRowStep * mFirstLockedRow};
    mTutorialButton = NewRow("TUTORIAL", HNUtils::kMenuButtonSprites, "ButtonFont", slot, kRowSize, kRowFontSize,
                             OnTutorialButtonCallback);
    mTutorialButton->ChangeButtonText(OTHERLOCALES[0]);
    PlaceRow(mTutorialButton, slot);
    mTutorialButton->mButtonIndex = 0;
    const float parkedY = kRowTop + kRowStep * kKindCount;
    mArrows.push_back(
        NewArrow("DNARROW", kDownSprites, "ButtonFont", {kArrowX, parkedY}, kArrowInX, OnArrowsButtonCallback));
    // The fifth row lets the list scroll: it waits hidden and disabled at one end and comes in as
    // the row at the other end leaves.
    HNAdvanceButton* parked = NewRow("extrabutton", HNUtils::kMenuButtonSprites, "ButtonFont", {kRowOutX, parkedY},
                                     kRowSize, kRowFontSize, OnSelectTrainingTypeButtonCallback);
    parked->ChangeButtonText(LESSONTYPEID[SESSIONTYPE_RHYTHM]);
    PlaceRow(parked, {kRowOutX, parkedY});
    parked->mButtonIndex = 0;
    parked->SetAdvanceVisible(false);
    parked->SetEnabled(0);
    mRows.push_back(parked);
}

HNAdvanceButton* HSTraining::RowUnder(zt_vector2d point) const
{
    // The page may answer with an arrow, the TUTORIAL button or nothing; only a pointer that
    // matches one of the rows is returned.
    HFWidget* widget = mLessonsPage->GetWidgetUnderPosition(point);
    for (HNAdvanceButton* row : mRows)
        if (row == widget)
            return row;
    return nullptr;
}

// ---- Choosing ----

int HSTraining::OnSelectTrainingTypeButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                                   void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    auto* chosen = dynamic_cast<HNAdvanceButton*>(widget);
    // The index check keeps out the parked row, which carries index 4 after BackToKinds, and
    // protects the read of mRowKinds below.
    if (!APressed(widget, event, button) || chosen == nullptr || menu->IsHelpActive() ||
        menu->mPhase != TRAININGMENU_IDLE || chosen->mButtonIndex < 0 || chosen->mButtonIndex >= kKindCount)
        return 1;
    menu->mMenuMode = MENUMODE_LESSONS;
    const int number = chosen->mButtonIndex;
    menu->SetTrainingSessionType(menu->mRowKinds[number]);
    for (HNAdvanceButton* row : menu->mRows) {
        // All rows get the number of the chosen one because SwitchButtonAndTitle reads it back
        // from row 0 to find the title, after the column has left. From then on a press on a row
        // starts a lesson instead of choosing a kind.
        row->mButtonIndex = number;
        row->SetWidgetCallBack(OnStartGameButtonCallBack, menu);
    }
    if (menu->mKindsShown)
        for (HNAdvanceButton* arrow : menu->mArrows)
            arrow->InitFade(true, 10.0f);
    menu->FadeInOrOutButtonsAddon(false, 0.5f);
    menu->mPhase = TRAININGMENU_SWITCH;
    // Tells SwitchButtonAndTitle which way to go: false fills the column with lessons, true with
    // kinds.
    menu->mKindsShown = false;
    return 1;
}

int HSTraining::OnStartGameButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    const auto found = std::find(menu->mRows.begin(), menu->mRows.end(), widget);
    // The kind is checked here because it indexes mNewLesson below.
    if (!APressed(widget, event, button) || menu->mPhase != TRAININGMENU_IDLE || found == menu->mRows.end() ||
        !IsKind(menu->mCurrentKind))
        return 1;
    if (menu->mArrows[0]->GetAlpha() != 0)
        for (HNAdvanceButton* arrow : menu->mArrows) {
            arrow->InitFade(false, 10.0f);
            arrow->SetEnabled(0);
        }
    // The place in mRows counts, not the widget, since scrolling reorders the vector. With offset
    // 2 the row at index 3 shows lesson index 5 and starts lesson 6.
    menu->mLessonNumber = int(found - menu->mRows.begin()) + menu->mLessonOffset + 1;
    uint8_t& fresh = Profile()->mNewLesson[menu->mCurrentKind];
    // The new mark goes only when the newest unlocked lesson is chosen; starting an older one
    // keeps it. The reference writes straight into the profile.
    if (fresh != 0 && menu->mLessonNumber == menu->GetUnlockedCount(menu->mCurrentKind))
        fresh = 0;
    menu->FadeInOrOutButtonsAddon(false, 0.5f);
    menu->mPhase = TRAININGMENU_LEAVE_FOR_LESSON;
    // Scrolling left the targets of the rows at list places, so they are set again from where the
    // rows stand now, to slide out to the left.
    menu->ResetMovingPosition();
    return 1;
}

void HSTraining::ResetMovingPosition()
{
    for (HNAdvanceButton* row : mRows) {
        row->mOutPosition = zt_vector2d(-row->GetWidth() - row->GetX(), row->GetY());
        row->mInPosition = row->GetPosition();
    }
}

// ---- Switching between kinds and lessons ----

// First the column leaves (and the help with it), then it is refilled and comes back.
void HSTraining::SwitchButtonAndTitle()
{
    // Both halves take several calls: each returns early until its slide has arrived, and
    // mSwitchHalfDone remembers which half is running.
    if (!mSwitchHalfDone) {
        mTutorialButton->MoveInOrOut(false);
        CloseHelp();
        // The column is refilled only once it is out of view and the help is hidden; the second
        // half opens the help of the kind only from the hidden state.
        if (!SlideAllInOrOut(false) || mHelpZone->mState != BOTTOMZONE_HIDDEN)
            return;
        if (!mKindsShown) {
            for (int r = 0; r < kKindCount; r++)
                mRows[r]->RemoveAllAddons();
            // The title must be read before ChangeAdvButtonLabel, which overwrites the button
            // index of row 0 with a lesson index.
            mTopZone.UpdateText(zt_string(LESSONTYPEID[mRowKinds[mRows[0]->mButtonIndex]]));
            ChangeAdvButtonLabel();
        } else {
            mTopZone.UpdateText(zt_string("LESSONTI"));
            FadeInOrOutButtonsAddon(false, 0.01f);
            for (int r = 0; r < kKindCount; r++) {
                HNAdvanceButton* row = mRows[r];
                row->ChangeButtonText(LESSONTYPEID[mRowKinds[r]]);
                row->RemoveAllAddons();
                // The rows may have been shown, hidden or disabled as lessons, so each gets back
                // the state its kind calls for.
                const bool open = !HasNoLesson(Profile()->GetLastUnlockTrainingType(mRowKinds[r]));
                row->SetAdvanceVisible(open);
                row->SetEnabled(open ? 1 : 0);
            }
            mRows[kKindCount]->RemoveAllAddons();
        }
        mSwitchHalfDone = true;
        return;
    }
    // The TUTORIAL button belongs to the list of kinds and stays out while lessons are shown.
    if (mKindsShown)
        mTutorialButton->MoveInOrOut(true);
    if (!SlideAllInOrOut(true))
        return;
    // Cleared on arrival, so that the next switch begins again with the column leaving.
    mSwitchHalfDone = false;
    if (!mKindsShown) {
        if (mHelpZone->mState == BOTTOMZONE_HIDDEN)
            InitTypeTrainingBottomBar(mCurrentKind);
        mPhase = TRAININGMENU_ENTER_LESSONS;
        // Enabled without looking at the number of lessons; UpdateLessonArrows turns it off again
        // in the idle phase if there is nothing below.
        mArrows[1]->SetEnabled(1);
        return;
    }
    // Marks are put on afresh: old add-ons go first, then the new labels come and fade in, and the
    // flashing frames are added last.
    for (int r = 0; r < kKindCount; r++)
        mRows[r]->RemoveAllAddons();
    CheckAllForNew();
    FadeInOrOutButtonsAddon(true, 0.5f);
    mPhase = TRAININGMENU_IDLE;
    CheckAllForUnfinishedTrainingInRootMenu();
}

// B in a lesson list: the rows go back to their kinds, through phases 6 and 4.
void HSTraining::BackToKinds()
{
    mMenuMode = MENUMODE_KINDS;
    mKindsShown = true;
    // Called for its reordering: after a backward scroll the parked row is at the front, and this
    // brings it to the back so that rows 0 to 3 are the kinds again. The mode is changed
    // beforehand so that it leaves the add-ons alone. The scroll phase, targets and offset it sets
    // are all overwritten below.
    RearrangeUp();
    mLessonOffset = 0;
    for (int i = 0; i < kRowCount; i++) {
        HNAdvanceButton* row = mRows[i];
        row->ResetVar();
        row->mButtonIndex = i;
        row->SetWidgetCallBack(OnSelectTrainingTypeButtonCallback, this);
        row->mOutPosition = zt_vector2d(-row->GetWidth() - row->GetX(), row->GetY());
        row->mInPosition = row->GetPosition();
    }
    mRows[kKindCount]->SetEnabled(0);
    mRows[kKindCount]->SetAdvanceVisible(false);
    // Has to come after RearrangeUp, which sets the scrolling phase.
    mPhase = TRAININGMENU_LEAVE_LESSONS;
    if (mArrows[0]->GetAlpha() != 0)
        for (HNAdvanceButton* arrow : mArrows) {
            arrow->InitFade(false, 12.0f);
            arrow->SetEnabled(0);
        }
}

// ---- Labels, medals and marks ----

void HSTraining::ChangeAdvButtonLabel()
{
    for (int i = 0; i < kRowCount; i++)
        ChangeSingleAdvButtonLabel(i);
}

// Only unlocked lessons show; the first lesson keeps the state it had as a kind row.
void HSTraining::ChangeSingleAdvButtonLabel(int index)
{
    if (!IsKind(mCurrentKind))
        return;
    const tlessonkind& kind = kKinds[mCurrentKind];
    const int t = mLessonOffset + index;
    HNAdvanceButton* row = mRows[index];
    // The parked row can lie outside the list: index -1 above the first lesson, or 4 for the four
    // finesse lessons. The clamp gives it the nearest title, while the button index keeps the real
    // value.
    row->ChangeButtonText(kind.titles[std::clamp(t, 0, kind.lessons - 1)]);
    if (HFLabel* label = row->GetLabelWidget())
        label->SetZIndex(Near() + 9.0f);
    row->mButtonIndex = t;
    // With the kinds shown, whether a row is visible and enabled depends on its kind, which
    // SwitchButtonAndTitle and BackToKinds take care of.
    if (mKindsShown)
        return;
    const int U = GetUnlockedCount(mCurrentKind);
    if (t > U)
        row->SetEnabled(0);
    else if (t > 0)
        row->SetEnabled(1);
    if (index >= kKindCount)
        return;
    // Lesson indexes start at 0, so with three lessons unlocked 1 and 2 show and 3 is hidden.
    if (t >= U)
        row->SetAdvanceVisible(false);
    else if (t > 0)
        row->SetAdvanceVisible(true);
}

const char* HSTraining::GetTrainingMedalSprite(Medal medal)
{
    switch (medal) {
    case MEDAL_PLATINUM: return "platinumMedalGUI";
    case MEDAL_GOLD: return "goldMedalGUI";
    case MEDAL_SILVER: return "silverMedalGUI";
    case MEDAL_BRONZE: return "bronzeMedalGUI";
    default: return "";
    }
}

void HSTraining::AddMedalToAllAdvanceButtons()
{
    // The parked row gets its medals too, ready for the next scroll, but the fade below covers
    // only rows 0 to 3.
    for (int i = 0; i < kRowCount; i++)
        AddMedalToAdvanceButton(i, i + mLessonOffset + 1);
    FadeInOrOutButtonsAddon(true, 0.8f);
}

void HSTraining::AddMedalToAdvanceButton(int index, int lessonNumber)
{
    if (lessonNumber == -1 || !IsKind(mCurrentKind))
        return;
    CheckForNew(mCurrentKind, index, Profile()->GetLastUnlockTrainingType(mCurrentKind), mLevelBase);
    // At the top of the list after a backward scroll the offset is -1, which makes the lesson
    // number of the parked row 0; it is raised to 1 so that the level stays inside the kind.
    AddMedalToAdvanceButton(index, UnlockableLevel(mLevelBase + std::max(lessonNumber, 1)));
}

// The medal won and the medal required, side by side on the row.
void HSTraining::AddMedalToAdvanceButton(int index, UnlockableLevel level)
{
    // Rows past the last lesson get no medals: finesse at offset 0 gives row 4 lesson 5, which is
    // level 39, the end.
    if (level >= mLevelEnd)
        return;
    HNAdvanceButton* row = mRows[index];
    const float height = row->GetHeight();
    const Medal won = Profile()->GetMedalBaseOnLevelScore(level);
    const Medal required = zt_singleton<HSWalkthroughManager>::getinstance()->GetMedalRequirementByLevel(level);
    row->AddButtonAddons(GetTrainingMedalSprite(won), kMedalOffset, height, true, kWhite);
    row->AddButtonAddons(GetTrainingMedalSprite(required), kRequiredMedalOffset, height, true, kWhite);
}

void HSTraining::CheckAllForNew()
{
    if (!mKindsShown)
        return;
    for (int r = 0; r < kKindCount; r++)
        if (Profile()->mNewLesson[mRowKinds[r]] != 0)
            AddNewLabelToButton(r);
}

// The newest lesson of a kind marked new carries the new label and a flashing frame.
void HSTraining::CheckForNew(SessionType kind, int index, int lastLevel, int levelBase)
{
    // The newest lesson has index last - base - 1. If the last level is base + 5 that is index 4,
    // so at offset 2 the label goes to row 2. The offset must therefore be up to date before
    // medals are added.
    if (!IsKind(kind) || Profile()->mNewLesson[kind] == 0 || mLessonOffset + index != lastLevel - levelBase - 1)
        return;
    AddNewLabelToButton(index);
    Flash(mRows[index]);
}

// A row carries one label add-on: a second new label would be left on the page.
void HSTraining::AddNewLabelToButton(int index)
{
    HNAdvanceButton* row = mRows[index];
    if (row->mLabelAddon != nullptr)
        return;
    HFLabelDesc desc = HNUtils::LabelDesc("NewLabel", OTHERLOCALES[1], "MusicalNoteTextMultiColorFeedbackFont",
                                          zt_vector2d(14.0f, 16.0f), 0);
    HFLabel* label = HNUtils::AddLabel(mLessonsPage, desc);
    row->AddButtonAddons(label, kNewLabelOffset, true);
}

void HSTraining::CheckAllForUnfinishedTrainingInRootMenu()
{
    for (int r = 0; r < kKindCount; r++)
        if (Unfinished(Profile()->GetLastUnlockTrainingType(mRowKinds[r])))
            Flash(mRows[r]);
}

void HSTraining::CheckForUnfinishedTraining()
{
    for (int i = 0; i < kRowCount; i++) {
        const int level = mLevelBase + mLessonOffset + i + 1;
        // The levels after the end belong to the next kind. Rhythm at offset 8 reaches level 13 on
        // row 4 and stops there.
        if (IsLevelEnd(level))
            break;
        if (Unfinished(level))
            Flash(mRows[i]);
    }
}

// ---- Scrolling ----

void HSTraining::UpdateLessonArrows()
{
    // This only turns arrows off; the switch to lessons and the scroll in the opposite direction
    // turn them on.
    const HNAdvanceButton* top = RowUnder(kTopRowPoint);
    if (top != nullptr && top->mButtonIndex == 0)
        mArrows[0]->SetEnabled(0);
    const HNAdvanceButton* bottom = RowUnder(kBottomRowPoint);
    // CanGoOn(false) is the plain opposite of CanGoOn(true): it says that the offset has reached
    // its limit, not that the list can go back.
    if (bottom == nullptr || CanGoOn(false) || bottom->mButtonIndex == GetUnlockedCount(mCurrentKind) - 1)
        mArrows[1]->SetEnabled(0);
}

bool HSTraining::CanGoOn(bool forward) const
{
    // The limit is lessons + 1 - 4, so 9 for rhythm and 1 for finesse. It only bounds the offset
    // by the size of the kind; how many lessons are unlocked is checked by the arrow callback.
    const bool more = mLessonOffset < mLevelEnd - mLevelBase - kKindCount;
    return forward ? more : !more;
}

int HSTraining::OnArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* menu = static_cast<HSTraining*>(data);
    // Taking presses only in the idle phase keeps a second scroll from starting while rows are
    // still moving, when their positions are not yet list places.
    if (!APressed(widget, event, button) || menu->mPhase != TRAININGMENU_IDLE)
        return 1;
    if (widget == menu->mArrows[0]) {
        const HNAdvanceButton* top = menu->RowUnder(kTopRowPoint);
        if (top != nullptr && top->mButtonIndex != 0) {
            menu->RearrangeDown();
            menu->mArrows[1]->SetEnabled(1);
        }
    } else if (menu->CanGoOn(true) && menu->mLessonOffset + kKindCount < menu->GetUnlockedCount(menu->mCurrentKind)) {
        menu->RearrangeUp();
        menu->mArrows[0]->SetEnabled(1);
    }
    return 1;
}

// The parked row moves to the end the scroll comes from.
void HSTraining::Rearrange(bool forward)
{
    // When the direction stays the same the parked row already waits at the right end. When it
    // turns, moving that row to the other end shifts every index by one, and the offset changes by
    // one to keep each visible row on its lesson.
    if (forward == mScrolledForward)
        return;
    HNAdvanceButton* row = nullptr;
    if (forward) {
        mLessonOffset++;
        row = mRows.front();
        mRows.erase(mRows.begin());
        mRows.push_back(row);
        row->MoveTo(row->GetX(), mArrows[1]->GetY());
    } else {
        mLessonOffset--;
        row = mRows.back();
        mRows.pop_back();
        mRows.insert(mRows.begin(), row);
        row->MoveTo(row->GetX(), mArrows[0]->GetY());
    }
    // The row still carries the medals and marks of its former lesson, so they are removed before
    // the ones for its new place are added.
    row->RemoveAllAddons();
    const int index = forward ? kKindCount : 0;
    ChangeSingleAdvButtonLabel(index);
    AddMedalToAdvanceButton(index, mLessonOffset + (forward ? kRowCount : 1));
}

void HSTraining::RearrangeUp()
{
    Rearrange(true);
    const bool lessons = mMenuMode == MENUMODE_LESSONS;
    HNAdvanceButton* first = mRows.front();
    first->mInPosition = zt_vector2d(first->GetX(), mArrows[0]->GetY());
    first->InitFade(false, 20.0f);
    if (lessons)
        first->FadeAddons(false, 0.1f);
    // Each row heads for the place where the one before it stands now, so the rows must be at rest
    // when a scroll begins.
    for (int i = 1; i < kRowCount; i++)
        mRows[i]->mInPosition = mRows[i - 1]->GetPosition();
    HNAdvanceButton* last = mRows.back();
    if (lessons)
        last->FadeAddons(true, 0.1f);
    last->InitFade(true, 20.0f);
    last->SetAdvanceVisible(true);
    mPhase = TRAININGMENU_SCROLL_LESSONS;
    // Set after Rearrange, which compares with the former direction, and before
    // CheckTrainingLimit, which acts on the new one.
    mScrolledForward = true;
    CheckTrainingLimit();
}

void HSTraining::RearrangeDown()
{
    Rearrange(false);
    // The reverse of RearrangeUp: each row heads for the place of the one after it, and the last
    // one goes down to the arrow and fades.
    for (int i = 0; i + 1 < kRowCount; i++)
        mRows[i]->mInPosition = mRows[i + 1]->GetPosition();
    HNAdvanceButton* last = mRows.back();
    last->FadeAddons(false, 0.1f);
    last->mInPosition = zt_vector2d(last->GetX(), mArrows[1]->GetY());
    last->InitFade(false, 20.0f);
    HNAdvanceButton* first = mRows.front();
    first->InitFade(true, 20.0f);
    first->FadeAddons(true, 0.1f);
    first->SetAdvanceVisible(true);
    first->SetEnabled(1);
    mPhase = TRAININGMENU_SCROLL_LESSONS;
    mScrolledForward = false;
    CheckTrainingLimit();
}

void HSTraining::CheckTrainingLimit()
{
    // The second part of the offset change, for the scroll itself. Going up from offset 1 after a
    // forward scroll, Rearrange makes it 0 and this makes it -1; rows 1 to 4 then show lesson
    // indexes 0 to 3. That is why -1 is the lowest value and belongs to the top of the list.
    if (mScrolledForward) {
        if (CanGoOn(true))
            mLessonOffset++;
    } else if (mLessonOffset >= 0) {
        mLessonOffset--;
    }
}

// Every row moves towards its target; the one that left is parked at the other end once stopped.
void HSTraining::MoveMenu()
{
    for (HNAdvanceButton* row : mRows)
        row->MoveInOrOut(true);
    // Only the two end rows change their visibility in a scroll, one coming in and one leaving.
    mRows.front()->FadeBySpeed();
    mRows.back()->FadeBySpeed();
    HNAdvanceButton* leaving = mScrolledForward ? mRows.front() : mRows.back();
    // This ends the scroll, as MoveAdvanceButton puts the menu back into the idle phase.
    if (!leaving->mIsMoving)
        MoveAdvanceButton(leaving, mScrolledForward);
}

void HSTraining::MoveAdvanceButton(HNAdvanceButton* button, bool forward)
{
    button->SetEnabled(0);
    button->RemoveAllAddons();
    if (forward) {
        // Taken out first, so that index 3 is the last of the four remaining rows, and put back
        // before the medals are added, because those are placed by index.
        mRows.erase(mRows.begin());
        button->MoveTo(mRows[kKindCount - 1]->GetX(), mArrows[1]->GetY());
        mRows.push_back(button);
        AddMedalToAdvanceButton(kKindCount, mLessonOffset + kRowCount);
    } else {
        mRows.pop_back();
        button->MoveTo(mRows.front()->GetX(), mArrows[0]->GetY());
        mRows.insert(mRows.begin(), button);
        AddMedalToAdvanceButton(0, mLessonOffset + 1);
    }
    button->InitFade(true, 15.0f);
    mPhase = TRAININGMENU_IDLE;
    ChangeAdvButtonLabel();
    // Must follow the relabelling, which shows row 0 again when its lesson is unlocked; after a
    // backward scroll that is the parked row.
    button->SetAdvanceVisible(false);
    CheckForUnfinishedTraining();
}

void HSTraining::FadeInOrOutButtonsAddon(bool in, float seconds)
{
    for (int i = 0; i + 1 < kRowCount; i++)
        mRows[i]->FadeAddons(in, seconds);
}

bool HSTraining::FadeArrow()
{
    // Up to four unlocked lessons fit into the visible rows, so the arrows are faded only for a
    // longer list.
    if (GetUnlockedCount(mCurrentKind) > kKindCount)
        for (HNAdvanceButton* arrow : mArrows)
            arrow->FadeBySpeed();
    return mTeacherSmallFace.IsFadeFinished() && mHeroineSmallFace.IsFadeFinished() && mArrows[0]->IsFadeFinished();
}
