/*
 * Sets up a matching game in which pose pictures from a drawer belong on shadows of the same pose.
 * LoadPositions reads the places, CreateItems builds the targets followed by the pieces in mItems,
 * and ShuffleItems deals poses and places to them. ShuffleItems therefore needs the other two to
 * have run. A target and its piece are tied by an equal mKey, while their places come from
 * separate random orders.
 */
#include "game/career/HSAssociation.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFUtils.hpp"

namespace {
constexpr float kPoseScale = 0.5f;
constexpr float kDrawerPieceDepth = 8.0f;

float Near() { return zt_driver::getznearlimit(); }

// The pose indexes PoseNames without a range check, so callers must pass a valid one.
zt_string Sprite(int pose, const char* suffix)
{
    return zt_string((std::string(PoseNames[pose].mPrefix) + suffix).c_str());
}

zt_string AssociationFolder(zt_string folder)
{
    folder.append("/Association/");
    return folder;
}
} // namespace

HSAssociation::HSAssociation(DifficultyLevel difficulty, zt_string folder)
    : HSPlaceGame(difficulty, AssociationFolder(folder))
{}

// The place game keeps only the poses whose two positions were read.
void HSAssociation::LoadPositions(zt_string layout)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(FolderFile(layout.getstrbuffer()).getstrbuffer());
    // Without a count the fallback of -1 raises the error below and the loop reads nothing. With
    // five poses, a count of 3 reads three positions and a count of 8 reads five.
    const int declared = HFUtils::GetIntFromField(field, "NbPositions", -1);
    if (declared < mPoseCount)
        zt_driver_messagebox("ERROR! Exam PlaceGame LoadPosition: not enough positions");
    else if (declared > mPoseCount)
        zt_driver_messagebox(
            "WARNING Exam PlaceGame LoadPosition: more positions than poses, exceeding positions will not be loaded");
    const int count = std::min(declared, mPoseCount);
    for (int i = 0; i < count; i++) {
        const std::string index = std::to_string(i);
        const zt_vector2d target(HFUtils::GetFloatFromField(field, ("Target" + index + "_X").c_str(), -1),
                                 HFUtils::GetFloatFromField(field, ("Target" + index + "_Y").c_str(), -1));
        const zt_vector2d menu(HFUtils::GetFloatFromField(field, ("Menu" + index + "_X").c_str(), -1),
                               HFUtils::GetFloatFromField(field, ("Menu" + index + "_Y").c_str(), -1));
        // The fallback of -1 makes a missing coordinate fail like a negative one; 0 is accepted.
        // Both points are stored or skipped together, so the two lists stay paired by index.
        if (std::min({target.x, target.y, menu.x, menu.y}) < 0.0f)
            zt_driver_messagebox(("Exam PlaceGame LoadPosition: invalid position for Position" + index).c_str());
        else {
            mTargetPositions.push_back(target);
            mDrawerPositions.push_back(menu);
        }
    }
    // Must follow the loop: a skipped position leaves the lists shorter than the pose count, and
    // ShuffleItems indexes them by that count.
    CheckPositionLists();
    zt_field_free(field);
}

// A piece's frame is invisible: it only widens the hit test.
void HSAssociation::CreateItems()
{
    for (int i = 0; i < mPoseCount; i++) {
        GraphicItem target;
        // The pose is a placeholder that ShuffleItems replaces.
        target.InitGraphic(Sprite(POSE_ARABESQUE, "Shadow"), "squareBGFront");
        target.SetVisible(true);
        target.mID = i;
        target.mFlag = true;
        target.mMainPicture.SetScale(kPoseScale);
        mItems.push_back(std::move(target));
    }
    for (int m = 0; m < mPoseCount; m++) {
        GraphicItem piece;
        piece.InitGraphic(Sprite(POSE_ARABESQUE, "Full"), "squareBGFront");
        // Has to come after InitGraphic, which makes both pictures opaque.
        piece.mSecondPicture.SetAlpha(0);
        piece.mMainPicture.SetScale(kPoseScale);
        piece.SetVisible(true);
        // Pieces are numbered on from the targets: with four poses, targets are 0 to 3 and pieces
        // 4 to 7.
        piece.mID = mPoseCount + m;
        piece.mFlag = true;
        piece.SetZOrder(Near() + kDrawerPieceDepth);
        mItems.push_back(std::move(piece));
    }
}

void HSAssociation::ShuffleItems()
{
    // Beyond the twelve poses the pick fails with its message and the targets share pose 0.
    int poses[kMaxPoses] = {};
    int targetOrder[kMaxPoses] = {};
    int drawerOrder[kMaxPoses] = {};
    float angles[kMaxPoses];
    FillRandArray(poses, mPoseCount, POSE_COUNT);
    FillRandArray(targetOrder, mPoseCount, mPoseCount);
    FillRandArray(drawerOrder, mPoseCount, mPoseCount);
    DrawStartAngles(angles);
    for (int i = 0; i < mPoseCount; i++) {
        GraphicItem& target = Target(i);
        target.mKey = poses[i];
        target.mMainPicture.SetSprite(Sprite(target.mKey, "Shadow").getstrbuffer());
        target.mName = PoseNames[target.mKey].mTextID;
        // If targetOrder[0] is 2, the first target takes the third loaded place.
        target.mHome = mTargetPositions[targetOrder[i]];
        target.SetPosition(target.mHome);
        // Follows SetPosition because the label takes its place from the frame's corner.
        target.CreateNameLabel();
    }
    for (int m = 0; m < mPoseCount; m++) {
        GraphicItem& piece = Piece(m);
        // Copying the key from the target with the same index gives that target its matching
        // piece; drawerOrder then keeps the drawer from listing pieces in target order.
        piece.mKey = Target(m).mKey;
        piece.mMainPicture.SetSprite(Sprite(piece.mKey, "Full").getstrbuffer());
        DealPiece(mPoseCount + m, mDrawerPositions[drawerOrder[m]], angles[m]);
    }
    MoveItemsWithDrawer(kClosedOffset);
    InitDropZones();
}

void HSAssociation::PlayInvalidActionSound()
{
    // Over a drop zone the refusal sound plays; -1, no zone under the pointer, gets the plain text
    // box sound.
    PlaySoundOnce(GetDropZoneUnderPointer() != -1 ? "mg_invalid_action" : "menu_txt_box");
}
