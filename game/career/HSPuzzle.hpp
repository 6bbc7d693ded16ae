// The picture puzzle of the exams: a picture of a dancer, one per chapter, cut into a grid of
// 3 x 3, 3 x 4 or 4 x 4 pieces. Faint copies of the pieces mark the cells on the left; the pieces
// wait in the drawer at random angles. A piece may be dropped on any free cell: a piece on the
// wrong cell or badly turned stays there, red and turned to the nearest allowed angle, and can
// be picked up again while the drawer is closed. When every piece is right the whole picture
// fades in over the grid and the dancer's name fades in below it.
//
// Target k marks cell k (cells are numbered down each column first); a target's flag means that
// its cell is not solved yet.
#pragma once
#include <memory>

#include "game/career/HSPlaceGame.hpp"
#include "game/framework/HFLabel.hpp"

class HSPuzzle : public HSPlaceGame
{
public:
    static constexpr int kNameFade = 1600; // milliseconds

    // The game's folder is "<folder>/Puzzle/".
    HSPuzzle(DifficultyLevel difficulty, zt_string folder);

    void Restart() override;
    void Update() override;
    void Render() override;
    std::vector<const char*> GetLocale() override { return {"BZBMG2_1", "BZBMG2_2"}; }
    void CreateItems() override;
    void ShuffleItems() override;
    // The place game's input, then a piece lying on an unsolved cell may be picked up.
    void UpdateInput() override;
    void UpdateGameDone() override;
    // Any free cell takes the piece; the drop is wrong on another cell or badly turned.
    bool ValidateAction() override;
    // The grid of the format ("3X3", "3X4" or "4X4"); no file is read.
    void LoadPositions(zt_string format) override;
    // A wrong landing plays the invalid-action sound, a drop on no free cell the text box sound.
    void PlayInvalidActionSound() override;
    void ProcessGoodDrop() override;

    // Columns and rows of the format, which is kept; false for an unknown format.
    bool GetPuzzleDimensions(zt_string format, int& columns, int& rows);
    // The nearest quarter turn on a square grid, else the nearest half turn.
    float SnapToNearestAngle(float radians) const;
    // The sprite of piece k: "P<chapter>_<format>_<k>".
    zt_string PieceSprite(int k) const;
    HFLabel* GetDancerName() const { return mDancerName.get(); }

    int mChapter = 0;
    zt_string mFormat;
    bool mWrong = false;
    int mHitCell = -1;
    int mCellPieces[kMaxPoses];
    bool mSquare = false;
    HNPicture mFullPicture;
    zt_vector2d mFullPictureCentre{0.0f, 0.0f};
    int mNameFadeTimer = -2147483647; // milliseconds
    bool mFound = false;

private:
    void UpdateInputTarget();
    void EmptyCells();
    void ShowFullPicture();
    void FadeAllTargets();
    void DisplayDancerName();

    std::unique_ptr<HFLabel> mDancerName;
};
