/*
 * Cuts a picture into a grid of pieces and lets the player lay them on its cells, right or wrong.
 * ValidateAction finds the cell and judges the piece, leaving the result in mHitCell, mFound and
 * mWrong for ProcessGoodDrop and the sound. mCellPieces remembers which item lies on each cell, so
 * a wrong piece can be picked up again or pushed out by another. When every cell is solved, the
 * pieces fade out while the full picture fades in.
 */
#include "game/career/HSPuzzle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPictureSize = 332.8f; // pixels, the whole picture is square
const zt_vector2d kGridCorner{94.0f, 62.0f};
const zt_vector2d kDrawerCorner{141.0f, 65.0f};
constexpr int kTargetAlpha = 50;
constexpr float kPieceScale = 0.65f;
constexpr float kFullPictureScale = 0.7f;
constexpr float kDrawerPieceDepth = 8.0f;
constexpr float kPlacedDepth = 12.0f;
constexpr float kEndFade = 0.6f; // seconds
const Color kGrey(190, 190, 190, 255);
const Color kWrongTint(255, 150, 150, 255);
const Color kWhite(255, 255, 255, 255);

// The grids of the puzzle, by format.
struct PuzzleFormat
{
    const char* mName;
    int mColumns;
    int mRows;
};
constexpr PuzzleFormat kFormats[] = {{"3X3", 3, 3}, {"3X4", 3, 4}, {"4X4", 4, 4}};

float Near() { return zt_driver::getznearlimit(); }

zt_string PuzzleFolder(zt_string folder)
{
    folder.append("/Puzzle/");
    return folder;
}

void FadeOut(HNPicture& picture)
{
    // A picture that was given no sprite has nothing to fade and is passed over.
    if (picture.GetSprite() != nullptr)
        picture.InitFade(false, kEndFade, -1, -1);
}
} // namespace

HSPuzzle::HSPuzzle(DifficultyLevel difficulty, zt_string folder) : HSPlaceGame(difficulty, PuzzleFolder(folder))
{
    EmptyCells();
}

// A cell holds the item number of the piece lying on it, or -1 when it is empty.
void HSPuzzle::EmptyCells() { std::fill(std::begin(mCellPieces), std::end(mCellPieces), -1); }

zt_string HSPuzzle::PieceSprite(int k) const
{
    zt_string format(mFormat);
    // Chapter 2, format 3X4 and k = 5 give "P2_3X4_5".
    const std::string name = "P" + std::to_string(mChapter) + "_" + format.getstrbuffer() + "_" + std::to_string(k);
    return zt_string(name.c_str());
}

// The format is kept as the sprites name it, whatever its case in the level file.
bool HSPuzzle::GetPuzzleDimensions(zt_string format, int& columns, int& rows)
{
    for (const PuzzleFormat& known : kFormats) {
        const zt_string name(known.mName);
        // The comparison ignores case, so "3x4" is accepted and stored as "3X4". On an unknown
        // format the outputs are left as they were.
        if (format.cmpcase(&name) == 0) {
            mFormat = name;
            columns = known.mColumns;
            rows = known.mRows;
            return true;
        }
    }
    zt_driver_messagebox("ERROR! Exam Puzzle : unknown puzzle format");
    return false;
}

// Without a known grid there is no cell: the game has no piece to place.
void HSPuzzle::LoadPositions(zt_string format)
{
    int columns = 0;
    int rows = 0;
    // Both position lists stay empty here, and PlaceOnlyPosesThatFit then cuts the pose count to
    // 0.
    if (!GetPuzzleDimensions(format, columns, rows))
        return;
    const float width = HNUtils::GetLqdSizeFromRealWidth(kPictureSize);
    const float height = HNUtils::GetLqdSizeFromRealHeight(kPictureSize);
    const zt_vector2d pitch(width / static_cast<float>(columns) + 0.5f, height / static_cast<float>(rows) + 0.5f);
    for (int k = 0; k < mPoseCount; k++) {
        // Cells are numbered down each column: with 4 rows, k = 6 is column 1, row 2. The sprites'
        // numbers must follow the same order.
        const zt_vector2d cell(pitch.x * static_cast<float>(k / rows), pitch.y * static_cast<float>(k % rows));
        mTargetPositions.push_back(kGridCorner + cell);
        mDrawerPositions.push_back(kDrawerCorner + cell);
    }
    CheckPositionLists();
    // Equal columns and rows make square cells, where a piece can lie in four ways; otherwise it
    // can lie in two. The angle tolerance and the snapping depend on this.
    mSquare = columns == rows;
    // The grid corner is the centre of the first cell, so half a pitch is taken off. A width of
    // 300 in 3 columns has a pitch of 100.5 and puts the centre 99.75 to the right of that corner.
    mFullPictureCentre = kGridCorner + zt_vector2d(width / 2.0f - pitch.x / 2.0f, height / 2.0f - pitch.y / 2.0f);
}

void HSPuzzle::CreateItems()
{
    for (int k = 0; k < mPoseCount; k++) {
        GraphicItem target;
        target.InitGraphic(PieceSprite(k));
        target.SetVisible(true);
        target.SetAlpha(kTargetAlpha);
        target.mID = k;
        target.mHome = mTargetPositions[k];
        target.SetPosition(target.mHome);
        target.mFlag = true;
        target.Scale(kPieceScale);
        mItems.push_back(std::move(target));
    }
    // The pieces follow after all targets because piece k is found at mPoseCount + k. They get
    // their home and angle later, in ShuffleItems.
    for (int k = 0; k < mPoseCount; k++) {
        GraphicItem piece;
        piece.InitGraphic(PieceSprite(k));
        piece.SetVisible(true);
        piece.mID = mPoseCount + k;
        piece.mFlag = true;
        piece.SetZOrder(Near() + kDrawerPieceDepth);
        piece.Scale(kPieceScale);
        piece.SetColors(kGrey);
        mItems.push_back(std::move(piece));
    }
}

void HSPuzzle::ShuffleItems()
{
    int order[kMaxPoses] = {};
    float angles[kMaxPoses];
    FillRandArray(order, mPoseCount, mPoseCount);
    DrawStartAngles(angles);
    // order[j] is the drawer slot of piece j: if order[0] is 4, piece 0 waits in slot 4. DealPiece
    // uses open-drawer places, so the shift to the closed drawer has to follow the loop.
    for (int j = 0; j < mPoseCount; j++)
        DealPiece(mPoseCount + j, mDrawerPositions[order[j]], angles[j]);
    MoveItemsWithDrawer(kClosedOffset);
    InitDropZones();
}

void HSPuzzle::UpdateInput()
{
    HSPlaceGame::UpdateInput();
    // Runs after the drawer input; if that has just picked a piece, mDragged is set and no second
    // one is taken.
    UpdateInputTarget();
}

// A piece lying on an unsolved cell is picked up again, grey, while the drawer is shut.
void HSPuzzle::UpdateInputTarget()
{
    if (mDrawerState != DRAWER_CLOSED || mDragged != -1 || HNUtils::GetAButtonState() != HFInput::PRESSED ||
        !IsHelpBarHidden())
        return;
    const zt_vector2d pointer = GetPointer();
    for (int k = 0; k < mPoseCount; k++) {
        const int piece = mCellPieces[k];
        // A solved target has its flag down, so a correctly placed piece cannot be lifted again.
        if (!Target(k).mFlag || piece == -1 || !mItems[piece].IsPositionInsidePicture(pointer))
            continue;
        mCellPieces[k] = -1;
        mItems[piece].SetColors(kGrey);
        StartDrag(piece);
        return;
    }
}

bool HSPuzzle::ValidateAction()
{
    mWrong = false;
    mFound = false;
    const zt_vector2d pointer = GetPointer();
    int cell = -1;
    // Solved cells are skipped, so a piece dropped on one counts as a miss and goes back to the
    // drawer.
    for (size_t k = 0; k < mDropZones.size() && cell == -1; k++)
        if (Target(static_cast<int>(k)).mFlag && mDropZones[k].IsPositionInsidePicture(pointer) != 0)
            cell = static_cast<int>(k);
    if (cell == -1)
        return false;
    mFound = true;
    mHitCell = cell;
    const float angle = NormalizeAngle(mItems[mDragged].GetAngle());
    const float tolerance = mSquare ? kPi / 4.0f : kPi / 2.0f;
    // True is returned even for a wrong piece, since it still lands on the cell. In a 3X3 grid
    // with 9 pieces, item 13 belongs on cell 4; at 0.7 radians it is right, at 0.8 it is past pi/4
    // and wrong.
    mWrong = mDragged - mPoseCount != cell || std::fabs(angle) > tolerance;
    return true;
}

float HSPuzzle::SnapToNearestAngle(float radians) const
{
    // Rounds to the nearest quarter turn, or half turn for oblong cells. With square cells 2.0
    // becomes 1.571 and -0.9 becomes -1.571. An angle beyond the tolerance never snaps to 0, so a
    // wrongly turned piece also looks wrong.
    const float step = mSquare ? kPi / 2.0f : kPi;
    return std::floor(0.5f + radians / step) * step;
}

// The piece lands on the cell, right or wrong; a piece that lay there goes back to the drawer.
void HSPuzzle::ProcessGoodDrop()
{
    // Only a wrong piece can be lying here, as solved cells are not hit. It must be read before
    // the cell is overwritten at the end.
    const int lying = mCellPieces[mHitCell];
    if (lying != -1) {
        ReturnItemToMenu(lying);
        mItems[lying].SetColors(kGrey);
    }
    GraphicItem& target = Target(mHitCell);
    GraphicItem& piece = mItems[mDragged];
    piece.SetPosition(target.mMainPicture.GetCenterPosition());
    piece.SetZOrder(Near() + kPlacedDepth);
    if (mWrong) {
        PlayInvalidActionSound();
        piece.SetColors(kWrongTint);
        piece.SetAngle(SnapToNearestAngle(NormalizeAngle(piece.GetAngle())));
    }
    else {
        PlayValidActionSound();
        // Closes the cell to later drops and pickups.
        target.mFlag = false;
        target.SetVisible(false);
        piece.SetAngle(0.0f);
        piece.SetColors(kWhite);
        LaunchEmitter();
        mLeftToPlace--;
    }
    piece.mFlag = false;
    mCellPieces[mHitCell] = mDragged;
}

void HSPuzzle::PlayInvalidActionSound()
{
    // A wrong piece on a cell gets the exam's error sound, a drop that hit no open cell a
    // different one.
    if (mFound)
        HSExam::PlayInvalidActionSound();
    else
        PlaySoundOnce("menu_txt_box");
}

void HSPuzzle::UpdateGameDone()
{
    // Success is tested first, so a last piece placed just as time runs out still wins. Without a
    // countdown the game cannot end by time.
    if (HasSucceeded()) {
        mDone = true;
        ShowFullPicture();
        FadeAllTargets();
        DisplayDancerName();
    }
    else if (mCountDown != nullptr && IsTimeUp()) {
        mFeedbackPicture.SetSprite("frowney");
        mDone = true;
    }
    else
        return;
    DisplayDoneFeedback();
    PauseAndHideTimer();
    StopPlacing();
    mEndDelay = kEndDelay;
}

void HSPuzzle::ShowFullPicture()
{
    const std::string name = "P" + std::to_string(mChapter) + "_Full";
    mFullPicture.SetSprite(name.c_str());
    mFullPicture.SetCenterPosition(mFullPictureCentre);
    mFullPicture.SetScale(kFullPictureScale);
    mFullPicture.InitFade(true, kEndFade, -1, -1);
}

void HSPuzzle::FadeAllTargets()
{
    // Covers the pieces as well as the targets, leaving the full picture alone on the grid.
    for (GraphicItem& item : mItems) {
        FadeOut(item.mMainPicture);
        FadeOut(item.mSecondPicture);
    }
}

void HSPuzzle::DisplayDancerName()
{
    mDancerName = NewNameLabel("DancerName", ("EXPUZCH" + std::to_string(mChapter)).c_str());
    mDancerName->SetWidth(240.0f);
    mDancerName->MoveTo(8.0f, 195.0f);
    mDancerName->SetZIndex(Near() + kPlacedDepth);
    mNameFadeTimer = kNameFade;
}

void HSPuzzle::Update()
{
    HSPlaceGame::Update();
    UpdateLabelFade(mDancerName.get(), mNameFadeTimer, kNameFade);
}

void HSPuzzle::Render()
{
    HSPlaceGame::Render();
    // Drawn after the pieces, and only once ShowFullPicture has set a sprite.
    if (mFullPicture.GetSprite() != nullptr)
        mFullPicture.Render();
    if (mDancerName != nullptr)
        mDancerName->Render();
}

void HSPuzzle::Restart()
{
    HSPlaceGame::Restart();
    mWrong = false;
    mHitCell = -1;
    EmptyCells();
    for (int k = 0; k < mPoseCount; k++)
        Piece(k).SetColors(kGrey);
    // The cast selects the overload taking a sprite pointer, since a bare nullptr would also fit
    // the one taking a name. With no sprite, Render stops drawing the picture.
    mFullPicture.SetSprite(static_cast<HFSprite*>(nullptr));
    mDancerName.reset();
    mNameFadeTimer = -2147483647;
    mFound = false;
}
