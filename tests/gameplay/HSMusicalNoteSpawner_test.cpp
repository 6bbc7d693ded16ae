// The note spawner: where a note starts by its side or flight, the cell it takes on its
// gameplay's grid, and the notes it cannot make, which leave the grid as it was.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "tests/gameplay/zt_notetest.hpp"

namespace {

// Exercises the path from a note description through the gameplay's spawner to a note that holds a
// grid cell. Each test gets a fresh gameplay, starts from one valid description and changes only
// the fields it is about. GenerateNote either returns a note and takes its cell or returns null,
// and DiscardNote gives the cell back. The results show in the note's own fields and in the grid's
// free counts, which all notes of a test share, so a note left in place affects the next one.
class HSMusicalNoteSpawnerTest : public ZtNoteTest
{
protected:
    // A classic quarter note for cell (3, 2), coming from the right.
    static HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc cellnote()
    {
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc{};
        desc.mSpawningPos = SPAWN_RIGHT;
        // With this section the spawner uses the grid coordinates below; with a real section such
        // as SECTION_EDGE it picks the cell itself.
        desc.mFinalSection = SECTION_CELL;
        desc.mFinalGridX = 3;
        desc.mFinalGridY = 2;
        desc.mTrajectory = TRAJECTORY_STRAIGHT;
        desc.mNoteType = NOTE_CLASSIC;
        desc.mDuration = DURATION_NOIRE;
        desc.mSpawnTime = 2.0f;
        desc.mPerfectHitTime = 8.0f;
        return desc;
    }
    // The free cells of the four sections.
    static std::vector<int> free(const HSGrid& grid)
    {
        return {grid.mFreeMiddle, grid.mFreeFarMiddle, grid.mFreeEdge, grid.mFreeCorner};
    }

    void SetUp() override
    {
        ZtNoteTest::SetUp();
        gameplay = new HSGamePlayRhythm;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the gameplay exists only while the base fixture
        // is set up.
        delete gameplay;
        ZtNoteTest::TearDown();
    }

    HSGamePlayRhythm* gameplay = nullptr;
};

TEST_F(HSMusicalNoteSpawnerTest, ANoteStartsOffTheScreenOnItsSideOrWhereItsFlightBegins)
{
    const zt_vector2d cell = gameplay->mGrid.GetGridSpecificPosition(3, 2);
    const zt_vector2d twirl = gameplay->mGrid.GetGridSpecificPosition(1, 4);
    // Distance from the cell to an off-screen start: 256 plus the diagonal of a 64 by 64 size
    // after conversion. If the conversion left 64 unchanged, that would be 256 + 90.5 = 346.5.
    const float r = 256.0f + zt_vector2d(HNUtils::GetLqdSizeFromRealWidth(64.0f),
                                         HNUtils::GetLqdSizeFromRealHeight(64.0f)).Length();
    struct tcase
    {
        int side;
        int trajectory;
        zt_vector2d start;
    };
    // Y grows downwards, so the top start subtracts r. The last two rows also say SPAWN_TOP, yet
    // the flight overrides the side: fade-in starts on the cell itself, the invert twirl on its
    // centre.
    const tcase cases[] = {
        {SPAWN_RIGHT, TRAJECTORY_STRAIGHT, cell + zt_vector2d(r, 0.0f)},
        {SPAWN_TOP, TRAJECTORY_DEADLEAF, cell + zt_vector2d(0.0f, -r)},
        {SPAWN_LEFT, TRAJECTORY_STRAIGHTTWIRL, cell + zt_vector2d(-r, 0.0f)},
        {SPAWN_BOTTOM, TRAJECTORY_STRAIGHT, cell + zt_vector2d(0.0f, r)},
        {SPAWN_TOP, TRAJECTORY_FADEIN, cell},
        {SPAWN_TOP, TRAJECTORY_INVERTTWIRL, twirl},
    };
    for (const tcase& c : cases) {
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc = cellnote();
        desc.mSpawningPos = c.side;
        desc.mTrajectory = c.trajectory;
        // Set for every row, though only the invert twirl may start there; the straight twirl must
        // still come from the left.
        desc.mTwirlCenterX = 1;
        desc.mTwirlCenterY = 4;
        HSMusicalNoteBase* note = gameplay->mSpawner.GenerateNote(desc);
        ASSERT_NE(note, nullptr);
        const std::string what = std::to_string(c.side) + "/" + std::to_string(c.trajectory);
        EXPECT_NEAR(note->mStartPosition.x, c.start.x, 1e-3f) << what;
        EXPECT_NEAR(note->mStartPosition.y, c.start.y, 1e-3f) << what;
        EXPECT_FLOAT_EQ(note->mFinalPosition.x, cell.x);
        EXPECT_FLOAT_EQ(note->mFinalPosition.y, cell.y);
        EXPECT_TRUE(dynamic_cast<HSMusicalNoteClassic*>(note) && note->mHitTime == 8.0f && note->mSpawnTime == 2.0f);
        EXPECT_FALSE(gameplay->mGrid.IsSquareAvailable(3, 2));
        // Every row aims at cell (3, 2), so without this the next GenerateNote would return null
        // and stop the test.
        gameplay->DiscardNote(note);
        EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(3, 2));
    }
}

TEST_F(HSMusicalNoteSpawnerTest, ARandomCellOfTheSectionIsTakenUntilTheSectionIsFull)
{
    HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc = cellnote();
    desc.mFinalSection = SECTION_EDGE;
    std::vector<HSMusicalNoteBase*> notes;
    // The edge section has six cells, so six notes fill it. The description still says (3, 2),
    // which plays no part here.
    for (int i = 0; i < 6; i++) {
        notes.push_back(gameplay->mSpawner.GenerateNote(desc));
        ASSERT_NE(notes.back(), nullptr);
        EXPECT_EQ(gameplay->mGrid.FindSectionWithPosition(static_cast<int>(notes.back()->mGridCell.x),
                                                         static_cast<int>(notes.back()->mGridCell.y)),
                  SECTION_EDGE);
    }
    // Order is middle, far middle, edge, corner: only the edge count drops, from 6 to 0.
    EXPECT_EQ(free(gameplay->mGrid), (std::vector<int>{9, 12, 0, 8}));
    EXPECT_EQ(gameplay->mSpawner.GenerateNote(desc), nullptr);
    for (HSMusicalNoteBase* note : notes)
        gameplay->DiscardNote(note);
    EXPECT_EQ(free(gameplay->mGrid), (std::vector<int>{9, 12, 6, 8}));
}

TEST_F(HSMusicalNoteSpawnerTest, ANoteThatIsNotMadeLeavesTheGridAsItWas)
{
    HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc taken = cellnote();
    HSMusicalNoteBase* first = gameplay->mSpawner.GenerateNote(taken);
    ASSERT_NE(first, nullptr);
    const std::vector<int> before = free(gameplay->mGrid); // the middle section holds the first note

    struct tcase
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc&);
    };
    // The first row collides with the note already on (3, 2). Rows that move to column 2 aim at
    // the free cell (2, 2), so a taken cell cannot be the reason they are refused.
    const tcase cases[] = {
        {"its cell is taken", [](auto&) {}},
        {"it has no side", [](auto& d) { d.mFinalGridX = 2, d.mSpawningPos = 0; }},
        {"its side is unknown", [](auto& d) { d.mFinalGridX = 2, d.mSpawningPos = 9; }},
        {"it has no section", [](auto& d) { d.mFinalSection = 0; }},
        {"its kind is none", [](auto& d) { d.mFinalGridX = 2, d.mNoteType = 0; }},
        {"its kind is unknown", [](auto& d) { d.mFinalGridX = 2, d.mNoteType = 9; }},
    };
    for (const tcase& c : cases) {
        // Built anew for each row, so one row's change does not carry into the next.
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc = cellnote();
        c.change(desc);
        EXPECT_EQ(gameplay->mSpawner.GenerateNote(desc), nullptr) << c.what;
        EXPECT_EQ(free(gameplay->mGrid), before) << c.what;
        EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(2, 2)) << c.what;
    }
    // Kept until now so that (3, 2) stayed taken through every row.
    gameplay->DiscardNote(first);

    // Without a gameplay no cell can be had.
    HSMusicalNoteSpawner alone(nullptr);
    HSMusicalNoteBaseDesc desc;
    // Both ways of choosing a cell, by coordinates and by section, report failure as 0.
    EXPECT_EQ(alone.SetNoteSpecificFinalPos(3, 2, desc), 0);
    EXPECT_EQ(alone.SetNoteFinalPos(SECTION_MIDDLE, desc), 0);
}

} // namespace
