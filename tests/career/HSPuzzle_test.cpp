// The puzzle: its grids by format (cells down each column first, formats in any case, an unknown
// one without pieces), the deal, landings right and wrong by cell and angle, a wrong piece sent
// back by the right one or picked up again from its cell, a drop between cells, and the end with
// the whole picture and the dancer's name.
#include "game/career/HSPuzzle.hpp"

#include <set>
#include <string>

#include "game/framework/HNUtils.hpp"
#include "tests/career/zt_placetest.hpp"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class HSPuzzleTest : public ZtPlaceTest
{
protected:
    HSPuzzle* make(const std::string& format, int pieces, float angle = 0.0f)
    {
        writefield("exam/Puzzle/Level.cfg", {{"Level1_bg_name", "ExamBG_01"},
                                             {"Level1_duration", "60"},
                                             {"Level1_nbPoses", std::to_string(pieces)},
                                             {"Level1_layout", format},
                                             {"Level1_angle_level", "1"},
                                             {"AngleLevelsFile", "Angles.cfg"}});
        writeangles("exam/Puzzle/", std::to_string(angle));
        auto* puzzle = new HSPuzzle(1, "exam");
        game.reset(puzzle);
        puzzle->mChapter = 1;
        puzzle->Init(TIMERTYPE_NONE);
        puzzle->Start(-1.0f);
        return puzzle;
    }
    HSPuzzle* puzzle() { return static_cast<HSPuzzle*>(game.get()); }
    GraphicItem& item(int i) { return puzzle()->mItems[i]; }
    int piece(int k) { return puzzle()->mPoseCount + k; }
    zt_vector2d centre(int i) { return item(i).mMainPicture.GetCenterPosition(); }
    // Piece k carried from the open drawer onto cell c.
    void place(int k, int cell)
    {
        ASSERT_TRUE(opendrawer());
        dropat(piece(k), item(cell).mHome);
    }
    // The piece's tint as drawn.
    bool tinted(int i, int red, int green, int blue)
    {
        const zt_drawnquad quad = drawn(item(i).mMainPicture);
        return quad.red == red && quad.green == green && quad.blue == blue;
    }
};

// Cells are numbered down each column first; the format is read in any case and kept as the
// sprites name it; an unknown format has no cell and so no piece.
TEST_F(HSPuzzleTest, TheGridFollowsTheFormat)
{
    HSPuzzle* game = make("3x4", 12);
    EXPECT_STREQ(game->mFormat.getstrbuffer(), "3X4");
    EXPECT_FALSE(game->mSquare);
    const float cw = HNUtils::GetLqdSizeFromRealWidth(332.8f) / 3.0f + 0.5f;
    const float ch = HNUtils::GetLqdSizeFromRealHeight(332.8f) / 4.0f + 0.5f;
    for (int k : {0, 3, 4, 7, 11}) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(item(k).mHome.x, 94.0f + cw * static_cast<float>(k / 4));
        EXPECT_FLOAT_EQ(item(k).mHome.y, 62.0f + ch * static_cast<float>(k % 4));
        EXPECT_EQ(item(k).mMainPicture.GetSprite(),
                  HFSpriteSetManager::getinstance()->GetSprite(("P1_3X4_" + std::to_string(k)).c_str()));
        EXPECT_EQ(item(piece(k)).mMainPicture.GetSprite(), item(k).mMainPicture.GetSprite());
        EXPECT_EQ(item(k).mMainPicture.GetAlpha(), 50);
        EXPECT_TRUE(item(k).mFlag);
    }
    std::set<std::pair<float, float>> homes;
    for (int k = 0; k < 12; k++) {
        homes.insert({item(piece(k)).mHome.x, item(piece(k)).mHome.y});
        EXPECT_EQ(centre(piece(k)).x, item(piece(k)).mHome.x + 152.0f);
        EXPECT_TRUE(tinted(piece(k), 190, 190, 190));
    }
    EXPECT_EQ(homes.size(), 12u);
    EXPECT_TRUE(make("4X4", 16)->mSquare);

    output().clear();
    HSPuzzle* unknown = make("5X5", 9);
    EXPECT_TRUE(messaged("ERROR! Exam Puzzle : unknown puzzle format"));
    EXPECT_EQ(unknown->mPoseCount, 0);
    EXPECT_TRUE(unknown->mItems.empty());
}

struct AngleCase
{
    const char* format;
    int pieces;
    float degrees;
    bool right;
    float lying; // degrees after the landing
};

// A square grid takes pieces within 45 degrees, the others within 90; a wrong piece lies red,
// turned to the nearest allowed angle.
TEST_F(HSPuzzleTest, APieceOnItsCellIsRightWhenTurnedCloseEnough)
{
    const AngleCase cases[] = {{"4X4", 16, 40.0f, true, 0.0f},
                               {"4X4", 16, 50.0f, false, 90.0f},
                               {"4X4", 16, -130.0f, false, -90.0f},
                               {"3X4", 12, 80.0f, true, 0.0f},
                               {"3X4", 12, 170.0f, false, 180.0f}};
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.degrees));
        make(c.format, c.pieces, c.degrees * kDegree);
        ASSERT_TRUE(opendrawer());
        forgetexamsounds();
        dropat(piece(5), item(5).mHome);
        EXPECT_TRUE(played(c.right ? "mg_valid_action" : "mg_invalid_action"));
        EXPECT_EQ(puzzle()->mCellPieces[5], piece(5));
        EXPECT_FALSE(item(piece(5)).mFlag);
        EXPECT_EQ(centre(piece(5)).x, centre(5).x);
        EXPECT_NEAR(degrees(item(piece(5)).GetAngle()), c.lying, 0.1f);
        EXPECT_EQ(item(5).mFlag, !c.right);
        EXPECT_EQ(item(5).mMainPicture.mVisible, !c.right);
        EXPECT_EQ(puzzle()->mLeftToPlace, c.right ? c.pieces - 1 : c.pieces);
        EXPECT_TRUE(c.right ? tinted(piece(5), 255, 255, 255) : tinted(piece(5), 255, 150, 150));
    }
}

// A wrong piece lies on another cell until the right one comes, which sends it back grey.
TEST_F(HSPuzzleTest, TheRightPieceSendsAWrongOneBackToTheDrawer)
{
    make("3X3", 9);
    place(1, 0);
    EXPECT_EQ(puzzle()->mCellPieces[0], piece(1));
    EXPECT_TRUE(tinted(piece(1), 255, 150, 150));
    place(0, 0);
    EXPECT_EQ(puzzle()->mCellPieces[0], piece(0));
    EXPECT_FALSE(item(0).mFlag);
    EXPECT_EQ(puzzle()->mReturning, piece(1));
    EXPECT_TRUE(item(piece(1)).mFlag);
    EXPECT_TRUE(tinted(piece(1), 190, 190, 190));
    ASSERT_TRUE(frames([&] { return puzzle()->mReturning == -1; }, 4));
    EXPECT_EQ(centre(piece(1)).x, item(piece(1)).mHome.x + 152.0f);
    // A solved cell takes no other piece: the drop finds no free cell.
    forgetexamsounds();
    place(2, 0);
    EXPECT_TRUE(played("menu_txt_box"));
    EXPECT_TRUE(item(piece(2)).mFlag);
}

// A wrong piece is picked from its cell only while the drawer is shut.
TEST_F(HSPuzzleTest, AWrongPieceIsPickedUpAgainOnlyWithTheDrawerShut)
{
    make("3X3", 9);
    place(1, 0);
    ASSERT_TRUE(opendrawer());
    press(piece(1));
    EXPECT_EQ(puzzle()->mDragged, -1);
    letgo();
    click(puzzle()->mDrawerButton.GetCenterPosition());
    ASSERT_TRUE(frames([&] { return puzzle()->mDrawerState == HSPlaceGame::DRAWER_CLOSED; }, 5));
    press(piece(1));
    EXPECT_EQ(puzzle()->mDragged, piece(1));
    EXPECT_EQ(puzzle()->mCellPieces[0], -1);
    EXPECT_TRUE(tinted(piece(1), 190, 190, 190));
    carry(item(1).mHome);
    letgo();
    EXPECT_EQ(puzzle()->mLeftToPlace, 8);
    EXPECT_EQ(puzzle()->mCellPieces[1], piece(1));
}

TEST_F(HSPuzzleTest, APieceDroppedBetweenCellsFliesBackWithTheTextBoxSound)
{
    HSPuzzle* game = make("3X3", 9);
    ASSERT_TRUE(opendrawer());
    forgetexamsounds();
    dropat(piece(4), (item(0).mHome + item(3).mHome) * 0.5f);
    EXPECT_TRUE(played("menu_txt_box"));
    EXPECT_FALSE(played("mg_invalid_action"));
    EXPECT_FALSE(game->mFound);
    EXPECT_EQ(game->mReturning, piece(4));
    ASSERT_TRUE(frames([&] { return game->mReturning == -1; }, 4));
    EXPECT_EQ(centre(piece(4)).x, item(piece(4)).mHome.x + 152.0f);
}

// After the last right piece the whole picture fades in, every piece and target fades out and
// the dancer's name takes 1.6 s to appear; a restart clears it all.
TEST_F(HSPuzzleTest, TheLastPieceShowsTheWholePictureAndTheDancersName)
{
    HSPuzzle* game = make("3X3", 9);
    for (int k = 0; k < 9; k++)
        place(k, k);
    ASSERT_EQ(game->mLeftToPlace, 0);
    step();
    EXPECT_TRUE(game->mDone);
    EXPECT_EQ(game->mFeedbackPicture.GetSprite(), nullptr);
    EXPECT_EQ(game->mFullPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("P1_Full"));
    EXPECT_FALSE(game->mFullPicture.IsFadeFinished());
    for (const GraphicItem& each : game->mItems)
        EXPECT_FALSE(each.mMainPicture.IsFadeFinished());
    ASSERT_NE(game->GetDancerName(), nullptr);
    EXPECT_EQ(game->GetDancerName()->GetColor().alpha, 255 * 100 / 1600);
    for (int i = 0; i < 14; i++)
        step();
    EXPECT_LT(game->GetDancerName()->GetColor().alpha, 255);
    step();
    EXPECT_EQ(game->GetDancerName()->GetColor().alpha, 255);
    ASSERT_TRUE(finish());

    game->Restart();
    EXPECT_EQ(game->GetDancerName(), nullptr);
    EXPECT_EQ(game->mFullPicture.GetSprite(), nullptr);
    EXPECT_EQ(game->mLeftToPlace, 9);
    EXPECT_EQ(game->mCellPieces[0], -1);
    game->Start(-1.0f);
    EXPECT_TRUE(item(0).mFlag);
    EXPECT_TRUE(tinted(piece(0), 190, 190, 190));
}

} // namespace
