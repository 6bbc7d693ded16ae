// The drag-and-drop exam game of the puzzle and the association. Targets lie on the screen; the
// pieces that belong on them wait at random angles in a drawer, a book that slides in from the
// right edge and out again. The player opens the drawer with its button, picks a piece with A,
// carries it with the pointer, turns it by rolling the remote, and lets go of A over a target: a
// piece on its own target nearly upright stays there with a confetti burst, any other drop
// makes it fly back to the drawer. The game is won when every piece is placed.
//
// Items 0 to P - 1 are the targets, items P to 2P - 1 the pieces; piece P + k belongs on target
// k. A piece's flag means that it is in the drawer.
#pragma once
#include <vector>

#include "game/career/HSExam.hpp"

class HSPlaceGame : public HSExam
{
public:
    enum DrawerState : int
    {
        DRAWER_CLOSED = 1,
        DRAWER_OPENING = 2,
        DRAWER_CLOSING = 3,
        DRAWER_OPEN = 4,
        DRAWER_STILL = 5 // accepted, changes nothing
    };

    // Start angles are drawn for at most this many pieces.
    static constexpr int kMaxPoses = 16;
    static constexpr int kSlideTime = 300;  // milliseconds of a drawer slide
    static constexpr int kReturnTime = 300; // milliseconds of a piece's flight back
    // How far right of their homes the pieces of a closed drawer lie.
    static constexpr float kClosedOffset = 152.0f;

    HSPlaceGame(DifficultyLevel difficulty, zt_string folder);

    void Init(TimerType timerType) override;
    void Start(float sharedTime) override;
    void Restart() override;
    void Update() override;
    void Render() override;
    bool HasSucceeded() override { return mLeftToPlace == 0; }
    void UpdateInput() override;
    void UpdateGameDone() override;
    // The carried piece is upright within 15 degrees and over its own target's drop zone.
    bool ValidateAction() override;

    virtual void LoadConfigFile();
    // One drop zone per target, on its home.
    virtual void InitDropZones();
    virtual void UpdateInputRotation();
    virtual void UpdateInputDrawer();
    virtual void UpdateDrawer();
    // Every piece in the drawer at its home shifted right by the offset.
    virtual void MoveItemsWithDrawer(float offset);
    // The requested drawer state becomes the current one.
    virtual void SwitchDrawerState();
    virtual void InitDrawerMenu();
    virtual void RenderDrawer();
    virtual void StartDrag(int item);
    virtual void UpdateDrag();
    // The carried piece on the pointer, turning with the remote's roll.
    virtual void Follow();
    virtual void Drop();
    virtual void ProcessGoodDrop();
    virtual void ProcessBadDrop();
    virtual void UpdateDropReturn();

    // A confetti burst at the carried piece.
    void LaunchEmitter();
    // The piece flies back to its place in the closed drawer.
    void ReturnItemToMenu(int item);
    // The roll of the remote about its pointing axis, in radians.
    static float GetRoll();
    // The angle brought into [-pi, pi).
    static float NormalizeAngle(float radians);

    std::vector<zt_vector2d> mTargetPositions;
    std::vector<zt_vector2d> mDrawerPositions;
    std::vector<HNPicture> mDropZones;
    int mPoseCount = -1;
    int mLeftToPlace = -1;
    int mDragged = -1;
    int mReturnTimer = -2147483647; // milliseconds
    int mReturning = -1;
    zt_vector2d mReturnStart{0.0f, 0.0f};
    float mRollNow = 0.0f;    // radians
    float mRollAtPick = 0.0f; // radians
    float mAngleAtPick = 0.0f; // radians
    float mAnglePool[kPoolSize] = {};
    HNPicture mDrawer;
    HNPicture mDrawerButton;
    int mDrawerState = DRAWER_CLOSED;
    int mRequestedDrawerState = DRAWER_CLOSED;
    int mSlideTimer = -2147483647; // milliseconds

protected:
    // The first drop zone, in target order, under the pointer; -1 for none.
    int GetDropZoneUnderPointer();
    // Start angles for the pieces of a deal, one per piece index.
    void DrawStartAngles(float (&angles)[kMaxPoses]);
    // A piece's rest place and angle in the drawer for this deal.
    void DealPiece(int item, zt_vector2d home, float angle);
    // The drawer closes and a carried piece flies back, at the end of the game.
    void StopPlacing();
    // "ERROR! Exam PlaceGame : target and menu vectors not same size" when they differ.
    void CheckPositionLists();
    GraphicItem& Target(int k) { return mItems[k]; }
    GraphicItem& Piece(int k) { return mItems[mPoseCount + k]; }
    static zt_vector2d GetPointer();

private:
    // Keeps only the pieces that have a target and a drawer position.
    void PlaceOnlyPosesThatFit();
    void PlaceDrawerButton();
    void UpdateDrawerSlide();
    // Ends a flight back at once: the piece rests in the closed drawer.
    void FinishReturn();
    bool IsPieceInDrawer(int item) const { return mItems[item].mFlag; }
};
