/*
 * Runs a drag-and-drop round from level loading to the last placed piece. Input methods record
 * drawer requests, picks and the remote's roll; Update then moves the drawer, the carried piece
 * and a piece flying back, in that order. Item flags tie these together: StartDrag lowers a
 * piece's flag so that the drawer leaves it alone, and ReturnItemToMenu raises it again.
 * LoadConfigFile must run before CreateItems because it settles the pose count that splits targets
 * from pieces.
 */
#include "game/career/HSPlaceGame.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kUprightTolerance = kPi / 12.0f; // 15 degrees either way
// A carried piece jumps to the angle the remote asks for beyond this, else it eases towards it.
constexpr float kAngleJump = 1.0f; // radians
// The two centres lie 152 apart in x, the value of kClosedOffset. The slide adds that offset to
// the open place, so the three values must change together.
const zt_vector2d kClosedBook{342.0f, 128.0f};
const zt_vector2d kOpenBook{190.0f, 128.0f};
// Depths are added to the near limit: the carried piece has the smallest, then the drawer pieces,
// the book and the placed pieces.
constexpr float kDrawerDepth = 9.0f;
constexpr float kDrawerPieceDepth = 8.0f;
constexpr float kCarriedDepth = 7.0f;
constexpr float kPlacedDepth = 12.0f;
constexpr int kBookAlpha = 200;
constexpr float kBookScaleX = 0.85f;

float Near() { return zt_driver::getznearlimit(); }
bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }
} // namespace

HSPlaceGame::HSPlaceGame(DifficultyLevel difficulty, zt_string folder) : HSExam(difficulty, folder) {}

void HSPlaceGame::Init(TimerType timerType)
{
    LoadConfigFile();
    CreateItems();
    InitDrawerMenu();
    HSExam::Init(timerType);
}

void HSPlaceGame::LoadConfigFile()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(LevelFile().getstrbuffer());
    GetElementValueFromFile(mDuration, field, LevelKey("duration").getstrbuffer());
    GetElementValueFromFile(mPoseCount, field, LevelKey("nbPoses").getstrbuffer());
    int angleLevel = -1;
    GetElementValueFromFile(angleLevel, field, LevelKey("angle_level").getstrbuffer());
    const char* layout = HFUtils::GetStringFromField(field, LevelKey("layout").getstrbuffer());
    const char* angles = HFUtils::GetStringFromField(field, "AngleLevelsFile");
    // The upper bound matches the arrays of kMaxPoses entries that hold a deal; a larger count
    // would run past their end.
    const bool posesValid = mPoseCount > 0 && mPoseCount <= kMaxPoses;
    if (mDuration > 0.0f && posesValid && HasText(layout) && HasText(angles) && angleLevel > 0) {
        mLeftToPlace = mPoseCount;
        mItemCount = 2 * mPoseCount;
        LoadPositions(layout);
        PlaceOnlyPosesThatFit();
        CreatePoolArrayFromFile(mAnglePool, FolderFile(angles), angleLevel);
    }
    else {
        zt_driver_messagebox("ERROR! Exam PlaceGame::Load invalid field");
        mPoseCount = 0;
    }
    zt_field_free(field);
}

// A layout short of valid positions would leave pieces nowhere: the game plays the poses that
// have both a target and a place in the drawer.
void HSPlaceGame::PlaceOnlyPosesThatFit()
{
    // The shorter list decides: 12 poses with 10 targets and 9 drawer places become 9 poses and 18
    // items.
    const int fit = static_cast<int>(std::min(mTargetPositions.size(), mDrawerPositions.size()));
    if (fit >= mPoseCount)
        return;
    zt_driver_messagebox("WARNING Exam PlaceGame LoadPosition: only the poses that fit the positions are placed");
    mPoseCount = fit;
    mLeftToPlace = fit;
    mItemCount = 2 * fit;
}

void HSPlaceGame::CheckPositionLists()
{
    if (mTargetPositions.size() != mDrawerPositions.size())
        zt_driver_messagebox("ERROR! Exam PlaceGame : target and menu vectors not same size");
}

void HSPlaceGame::InitDrawerMenu()
{
    mDrawer.SetSprite("book");
    mDrawer.SetCenterPosition(kClosedBook);
    mDrawer.mVisible = true;
    mDrawer.SetZOrder(Near() + kDrawerDepth);
    mDrawer.SetAlpha(kBookAlpha);
    mDrawer.SetScaleX(kBookScaleX);
    mDrawerButton.SetSprite("menuButton");
    mDrawerButton.mVisible = true;
    mDrawerButton.SetZOrder(Near() + kDrawerDepth);
    mDrawerButton.SetAlpha(255);
    // The button takes its place from the book's corner and centre, so the book must be positioned
    // and scaled by now.
    PlaceDrawerButton();
    mDrawerState = DRAWER_CLOSED;
    mRequestedDrawerState = DRAWER_CLOSED;
}

// The tab sticks out of the book's left edge.
void HSPlaceGame::PlaceDrawerButton()
{
    mDrawerButton.SetCenterPosition({mDrawer.GetBLCorner().x, mDrawer.GetCenterPosition().y});
}

void HSPlaceGame::InitDropZones()
{
    // Zone k stands for target k, so the list is emptied before each refill to keep the indices
    // equal. The target homes must be set first.
    mDropZones.clear();
    for (int k = 0; k < mPoseCount; k++) {
        HNPicture zone;
        zone.SetSprite("squareBGFront");
        zone.SetScale(1.0f);
        zone.SetCenterPosition(Target(k).mHome);
        mDropZones.push_back(zone);
    }
}

void HSPlaceGame::DrawStartAngles(float (&angles)[kMaxPoses])
{
    for (float& angle : angles)
        angle = DrawFromPool(mAnglePool);
}

void HSPlaceGame::DealPiece(int item, zt_vector2d home, float angle)
{
    GraphicItem& piece = mItems[item];
    // Home is the place in an open drawer, from which MoveItemsWithDrawer computes every shift.
    // FinishReturn restores both the home and the start angle after a failed drop.
    piece.mHome = home;
    piece.SetPosition(home);
    piece.mInitialAngle = angle;
    piece.SetAngle(angle);
}

void HSPlaceGame::Start(float sharedTime)
{
    mRollNow = 0.0f;
    HSExam::Start(sharedTime);
}

void HSPlaceGame::Update()
{
    HSExam::Update();
    // A piece flying back has its flag up, so a sliding drawer moves it too; UpdateDropReturn runs
    // later and puts it back on its path. Running after UpdateDrag, it also starts the flight in
    // the same update as the drop.
    UpdateDrawer();
    UpdateDrag();
    UpdateDropReturn();
}

void HSPlaceGame::Render()
{
    HSExam::Render();
    RenderDrawer();
}

void HSPlaceGame::RenderDrawer()
{
    mDrawerButton.Render();
    mDrawer.Render();
}

void HSPlaceGame::UpdateInput()
{
    // Drawer picks come first, so a piece taken now gets its current roll right after StartDrag
    // stored the roll at the pick. The difference starts near zero and the piece does not turn by
    // itself.
    UpdateInputDrawer();
    UpdateInputRotation();
}

zt_vector2d HSPlaceGame::GetPointer() { return HFCursor::getinstance()->GetPosition(); }

float HSPlaceGame::GetRoll()
{
    const zt_vector3d accel = HNGameController::getinstance()->GetWiimoteAccel();
    // Gives 0 when the acceleration lies along +y and pi/2 when it lies along +x. Both signs
    // count, so the result spans a full turn and wraps at pi.
    return std::atan2(accel.x, accel.y);
}

void HSPlaceGame::UpdateInputDrawer()
{
    const bool onButton = mDrawerButton.IsPositionInsidePicture(GetPointer()) != 0;
    if (IsHelpBarHidden())
        mDrawerButton.SetSprite(onButton ? "menuButtonOver" : "menuButton");
    if (mDragged != -1 || HNUtils::GetAButtonState() != HFInput::PRESSED || !ExitBottomBar())
        return;
    // The button uses up the press even during a slide, when it requests nothing, so a piece
    // beneath it is not picked as well.
    if (onButton) {
        if (mDrawerState == DRAWER_CLOSED)
            mRequestedDrawerState = DRAWER_OPENING;
        else if (mDrawerState == DRAWER_OPEN)
            mRequestedDrawerState = DRAWER_CLOSING;
        return;
    }
    if (mDrawerState != DRAWER_OPEN)
        return;
    const zt_vector2d pointer = GetPointer();
    for (int item = mPoseCount; item < 2 * mPoseCount; item++)
        if (IsPieceInDrawer(item) && mItems[item].IsPositionInsidePicture(pointer)) {
            // StartDrag lowers the piece's flag before the drawer begins to close, so the slide
            // does not pull the carried piece along. If pieces overlap, the lowest item number
            // wins.
            StartDrag(item);
            mRequestedDrawerState = DRAWER_CLOSING;
            return;
        }
}

void HSPlaceGame::UpdateInputRotation()
{
    if (mDragged != -1)
        mRollNow = GetRoll();
}

void HSPlaceGame::UpdateDrawer()
{
    // A new request takes effect first, so its slide makes its first step in this same update.
    if (mRequestedDrawerState != mDrawerState)
        SwitchDrawerState();
    if (mDrawerState == DRAWER_OPENING || mDrawerState == DRAWER_CLOSING)
        UpdateDrawerSlide();
    else if (mDrawerState != DRAWER_CLOSED && mDrawerState != DRAWER_OPEN && mDrawerState != DRAWER_STILL)
        zt_driver_messagebox("ERROR! Exam PlaceGame : unknown state");
}

void HSPlaceGame::SwitchDrawerState()
{
    switch (mRequestedDrawerState) {
    case DRAWER_OPENING:
    case DRAWER_CLOSING: mSlideTimer = kSlideTime; break;
    case DRAWER_CLOSED:
        mDrawer.SetCenterPosition(kClosedBook);
        PlaceDrawerButton();
        MoveItemsWithDrawer(kClosedOffset);
        break;
    case DRAWER_OPEN:
        mDrawer.SetCenterPosition(kOpenBook);
        PlaceDrawerButton();
        MoveItemsWithDrawer(0.0f);
        break;
    case DRAWER_STILL: break;
    default: zt_driver_messagebox("ERROR! Exam PlaceGame : unknown state"); return;
    }
    mDrawerState = mRequestedDrawerState;
}

// The book and the pieces in it slide between the open and the closed place; at the end of the
// slide the drawer rests open or closed.
void HSPlaceGame::UpdateDrawerSlide()
{
    const bool opening = mDrawerState == DRAWER_OPENING;
    // The last step has already reached the end place, so the rest state is entered one update
    // later. Setting the request as well keeps UpdateDrawer from seeing a difference and switching
    // again.
    if (mSlideTimer <= 0) {
        mRequestedDrawerState = opening ? DRAWER_OPEN : DRAWER_CLOSED;
        SwitchDrawerState();
        mSlideTimer = -2147483647;
        return;
    }
    mSlideTimer -= zt_driver::gettimer();
    // Runs from 1 down to 0, clamped so that a long frame cannot overshoot. Opening with 200 of
    // 300 ms left gives f = 0.667, an offset of 101.3 and a book centre at x = 291.3; closing with
    // the same time left gives an offset of 50.7.
    const float f = std::max(static_cast<float>(mSlideTimer) / static_cast<float>(kSlideTime), 0.0f);
    const float offset = opening ? kClosedOffset * f : kClosedOffset * (1.0f - f);
    mDrawer.SetCenterPositionX(kOpenBook.x + offset);
    PlaceDrawerButton();
    MoveItemsWithDrawer(offset);
}

void HSPlaceGame::MoveItemsWithDrawer(float offset)
{
    for (int item = mPoseCount; item < 2 * mPoseCount; item++)
        if (IsPieceInDrawer(item)) {
            // The place is computed from the home and not from the current position, so repeated
            // calls do not add up.
            mItems[item].SetPosition(mItems[item].mHome + zt_vector2d(offset, 0.0f));
            mItems[item].SetZOrder(Near() + kDrawerPieceDepth);
        }
}

// The pointer hides while it carries a piece.
void HSPlaceGame::StartDrag(int item)
{
    // From here until mDragged is -1 again the piece follows the pointer. Drop and StopPlacing
    // both end the carry and make the cursor opaque again.
    mDragged = item;
    HFCursor::getinstance()->SetAlpha(0);
    GraphicItem& piece = mItems[item];
    piece.mFlag = false;
    piece.SetZOrder(Near() + kCarriedDepth);
    mAngleAtPick = piece.GetAngle();
    mRollAtPick = GetRoll();
}

void HSPlaceGame::UpdateDrag()
{
    if (mDragged == -1)
        return;
    const int a = HNUtils::GetAButtonState();
    if (a != HFInput::PRESSED && a != HFInput::HELD)
        Drop();
    else
        Follow();
}

// Rolling the remote one way turns the piece twice as far the other way.
void HSPlaceGame::Follow()
{
    GraphicItem& piece = mItems[mDragged];
    piece.SetPosition(GetPointer());
    // Picked at angle 0.5 with roll 0.2 and now at roll 0.1, the piece wants 0.7. The gap is below
    // kAngleJump, so it eases a quarter of the way, to 0.55.
    const float wanted = mAngleAtPick + 2.0f * (mRollAtPick - mRollNow);
    const float current = piece.GetAngle();
    // When the roll wraps at pi it changes by a full turn and the wanted angle by two. The jump
    // takes that in one step with no visible change, where easing would spin the piece.
    if (std::fabs(wanted - current) > kAngleJump)
        piece.SetAngle(wanted);
    else
        piece.SetAngle((3.0f * current + wanted) / 4.0f);
}

void HSPlaceGame::Drop()
{
    // The outcome methods read mDragged, so it is cleared only after them. On a bad drop
    // mReturning has taken the piece over by then.
    if (ValidateAction())
        ProcessGoodDrop();
    else
        ProcessBadDrop();
    mDragged = -1;
    HFCursor::getinstance()->SetAlpha(255);
    mRollNow = 0.0f;
}

float HSPlaceGame::NormalizeAngle(float radians)
{
    // fmod keeps the sign of its input, hence the correction below. An angle of 3.5 pi gives 4.5
    // pi, then 0.5 pi, then -0.5 pi; exactly pi comes out as -pi.
    float turned = std::fmod(radians + kPi, 2.0f * kPi);
    if (turned < 0.0f)
        turned += 2.0f * kPi;
    return turned - kPi;
}

int HSPlaceGame::GetDropZoneUnderPointer()
{
    const zt_vector2d pointer = GetPointer();
    for (size_t k = 0; k < mDropZones.size(); k++)
        if (mDropZones[k].IsPositionInsidePicture(pointer) != 0)
            return static_cast<int>(k);
    return -1;
}

bool HSPlaceGame::ValidateAction()
{
    // Whole turns are removed first, so 6.2 radians counts as -0.083 and passes. The pointer, not
    // the piece's outline, chooses the zone: with 8 poses, item 11 needs zone 3.
    const float angle = NormalizeAngle(mItems[mDragged].GetAngle());
    return std::fabs(angle) <= kUprightTolerance && GetDropZoneUnderPointer() == mDragged - mPoseCount;
}

void HSPlaceGame::ProcessGoodDrop()
{
    GraphicItem& target = Target(mDragged - mPoseCount);
    GraphicItem& piece = mItems[mDragged];
    target.mMainPicture.mVisible = false;
    piece.SetPosition(target.mMainPicture.GetCenterPosition());
    piece.SetAngle(0.0f);
    // The flag stays down from StartDrag, so later drawer slides leave the placed piece where it
    // is.
    piece.SetZOrder(Near() + kPlacedDepth);
    LaunchEmitter();
    PlayValidActionSound();
    mLeftToPlace--;
}

void HSPlaceGame::ProcessBadDrop()
{
    PlayInvalidActionSound();
    ReturnItemToMenu(mDragged);
}

void HSPlaceGame::LaunchEmitter() { LaunchExplosionAt(mItems[mDragged].mMainPicture.GetCenterPosition()); }

// Only one piece flies back at a time: one still in flight lands at once.
void HSPlaceGame::ReturnItemToMenu(int item)
{
    if (mReturning != -1 && mReturning != item)
        FinishReturn();
    mReturning = item;
    GraphicItem& piece = mItems[item];
    piece.mFlag = true;
    mReturnTimer = kReturnTime;
    // The flight starts where the piece was let go. Its angle stays as dropped until FinishReturn
    // sets the start angle.
    mReturnStart = piece.mMainPicture.GetCenterPosition();
    piece.SetZOrder(Near() + kDrawerPieceDepth);
}

void HSPlaceGame::FinishReturn()
{
    GraphicItem& piece = mItems[mReturning];
    piece.SetPosition(piece.mHome + zt_vector2d(kClosedOffset, 0.0f));
    piece.SetAngle(piece.mInitialAngle);
    mReturning = -1;
}

void HSPlaceGame::UpdateDropReturn()
{
    if (mReturning == -1)
        return;
    if (mReturnTimer >= 1) {
        mReturnTimer -= zt_driver::gettimer();
        // The share of the flight still ahead. From x = 100 to a home of 200, the destination is
        // 352, and with 150 ms left f is 0.5 and the piece is at 226.
        const float f = std::max(static_cast<float>(mReturnTimer) / static_cast<float>(kReturnTime), 0.0f);
        const zt_vector2d destination = mItems[mReturning].mHome + zt_vector2d(kClosedOffset, 0.0f);
        mItems[mReturning].SetPosition((mReturnStart - destination) * f + destination);
    }
    if (mReturnTimer <= 0)
        FinishReturn();
}

void HSPlaceGame::UpdateGameDone()
{
    HSExam::UpdateGameDone();
    if (mDone)
        StopPlacing();
}

void HSPlaceGame::StopPlacing()
{
    if (mDrawerState == DRAWER_OPEN || mDrawerState == DRAWER_OPENING)
        mRequestedDrawerState = DRAWER_CLOSING;
    if (mDragged == -1)
        return;
    // The piece goes back without being judged, so no sound plays and mLeftToPlace does not
    // change.
    ReturnItemToMenu(mDragged);
    mDragged = -1;
    HFCursor::getinstance()->SetAlpha(255);
}

void HSPlaceGame::Restart()
{
    HSExam::Restart();
    mDropZones.clear();
    mLeftToPlace = mPoseCount;
    mDragged = -1;
    mReturning = -1;
    mReturnTimer = -2147483647;
    mReturnStart = {0.0f, 0.0f};
    mRollNow = 0.0f;
    mRollAtPick = 0.0f;
    mAngleAtPick = 0.0f;
    // The flags go up before the switch below, which moves only flagged pieces; otherwise placed
    // pieces would stay on their targets. Targets are included because the puzzle reads their flag
    // as a cell still unsolved.
    for (GraphicItem& item : mItems)
        item.mFlag = true;
    mRequestedDrawerState = DRAWER_CLOSED;
    // Called directly, so the drawer and its pieces are in the closed place at once, without a
    // slide.
    SwitchDrawerState();
    mSlideTimer = -2147483647;
}
