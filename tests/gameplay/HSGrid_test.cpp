// The note grid on the game's 640 x 528 screen: cell positions, sections, reserving and freeing
// cells with the free counts kept equal to the free cells, lookups outside the grid, and the
// random draws of free cells.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/gameplay/HSGrid.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

using tcell = std::pair<int, int>;

// The section of every cell, row by row from the top.
const char* const kSectionMap[HSGrid::kRows] = {"4422244", "3211123", "3211123", "3211123", "4422244"};

// The map is indexed by row first and then column, so (3, 0) reads the fourth character of
// "4422244" and gives 2. There is no bounds check: x must be 0 to 6 and y 0 to 4.
int SectionOf(int x, int y) { return kSectionMap[y][x] - '0'; }

// The set orders cells by column and then row, which a later test relies on when it takes the last
// cell of a section.
std::set<tcell> CellsOf(int section)
{
    std::set<tcell> cells;
    for (int x = 0; x < HSGrid::kColumns; x++)
        for (int y = 0; y < HSGrid::kRows; y++)
            if (SectionOf(x, y) == section)
                cells.insert({x, y});
    return cells;
}

// The cast lets the tests pass numbers outside 1 to 4, such as 0, 99 or -3, where the grid expects
// a section.
MusicalNoteFinalSection S(int section) { return static_cast<MusicalNoteFinalSection>(section); }

// The order follows the digits of the section map, so index i holds the count of section i + 1.
// The literal lists such as {9, 12, 6, 8} depend on it.
std::vector<int> FreeCounts(const HSGrid& grid)
{
    return {grid.GetEmptySpaceForASection(SECTION_MIDDLE), grid.GetEmptySpaceForASection(SECTION_FARMIDDLE),
            grid.GetEmptySpaceForASection(SECTION_EDGE), grid.GetEmptySpaceForASection(SECTION_CORNER)};
}

// Cells outside the 7 x 5 grid, such as an unchecked twirl centre could name.
const tcell kOutside[] = {{-1, 0}, {7, 0}, {0, -1}, {0, 5}, {7, 5}, {8, 6}, {INT_MIN, 2}, {3, INT_MAX}};

class HSGridTest : public ZtGameTest
{
protected:
    // Returned by reference so that a test can clear the messages gathered so far and look only at
    // those of its next calls.
    std::vector<std::string>& messages() { return output().messagebox; }
    const std::vector<std::string> kOutsideMessage{"An error occured in the function FindSectionWithPosition!"};

    // Each free count equals the free cells of its section, counted from the cells.
    static void ExpectCountsMatchCells(const HSGrid& grid, const std::string& when)
    {
        // Tallied from IsSquareAvailable and the test's own map, not from the grid's counters, so
        // a counter that drifts from the cells shows up here.
        std::vector<int> free(4, 0);
        for (int x = 0; x < HSGrid::kColumns; x++)
            for (int y = 0; y < HSGrid::kRows; y++)
                if (grid.IsSquareAvailable(x, y))
                    free[SectionOf(x, y) - 1]++;
        EXPECT_EQ(FreeCounts(grid), free) << when;
    }
};

TEST_F(HSGridTest, CellsAreCentredOnTheScreenInWholeUnitsFromTheFirstCorner)
{
    HSGrid grid;
    EXPECT_EQ(grid.mHalfCellWidth, 15.0f);
    EXPECT_EQ(grid.mHalfCellHeight, 9600.0f / 528.0f);
    // Centres lie two half widths, 30 units, apart: column 3 is at 38 + 3 * 30 = 128.
    const float columns[] = {38, 68, 98, 128, 158, 188, 218};
    for (int x = 0; x < HSGrid::kColumns; x++)
        for (int y = 0; y < HSGrid::kRows; y++) {
            const zt_vector2d p = grid.GetGridSpecificPosition(x, y);
            EXPECT_EQ(p.x, columns[x]) << x << "," << y;
            EXPECT_EQ(p.y, 55.0f + static_cast<float>(2 * y) * grid.mHalfCellHeight) << x << "," << y;
        }
    // The middle row comes to 55 + 4 * 18.18 = 127.73, so the grid's centre is near 128 but not
    // exactly on it, hence the tolerance.
    EXPECT_NEAR(grid.GetGridSpecificPosition(3, 2).y, 128.0f, 0.5f);
}

TEST_F(HSGridTest, ANewGridHasEveryCellFreeAndEachCellInItsSection)
{
    HSGrid grid;
    // 9 + 12 + 6 + 8 = 35, the whole 7 x 5 grid, so each cell belongs to exactly one section.
    EXPECT_EQ(FreeCounts(grid), (std::vector<int>{9, 12, 6, 8}));
    for (int x = 0; x < HSGrid::kColumns; x++)
        for (int y = 0; y < HSGrid::kRows; y++) {
            EXPECT_TRUE(grid.IsSquareAvailable(x, y)) << x << "," << y;
            EXPECT_EQ(grid.FindSectionWithPosition(x, y), SectionOf(x, y)) << x << "," << y;
        }
    EXPECT_TRUE(messages().empty());
    // A number that is no section has no free cells; the answer is 0, not an index past the
    // counters.
    for (int s : {0, 5, 6, -1, 99})
        EXPECT_EQ(grid.GetEmptySpaceForASection(S(s)), 0) << s;
}

TEST_F(HSGridTest, ReservingACellLowersItsSectionOnceAndFreeingItRaisesItOnce)
{
    struct tcase
    {
        tcell cell;
        std::vector<int> counts; // after the reservation
    };
    // Each case lowers one count by one: (5, 2) is a 2 in the map, so the second count goes from
    // 12 to 11 and the others stay.
    const tcase cases[] = {{{0, 0}, {9, 12, 6, 7}},
                           {{3, 0}, {9, 11, 6, 8}},
                           {{3, 2}, {8, 12, 6, 8}},
                           {{6, 3}, {9, 12, 5, 8}},
                           {{5, 2}, {9, 11, 6, 8}}};
    for (const tcase& c : cases) {
        HSGrid grid;
        const GridPosition p{c.cell.first, c.cell.second};
        EXPECT_TRUE(grid.AddMusicalNote(p));
        // The refused call must also leave the count alone; the counts checked below would be one
        // lower if it were taken off twice.
        EXPECT_FALSE(grid.AddMusicalNote(p)) << "a taken cell is refused";
        EXPECT_FALSE(grid.IsSquareAvailable(p.mX, p.mY));
        EXPECT_EQ(FreeCounts(grid), c.counts) << p.mX << "," << p.mY;
        grid.RemoveMusicalNote(p);
        // Freeing a cell that is already free must do nothing, or the corner count after (0, 0)
        // would rise to 9 with only 8 corner cells.
        grid.RemoveMusicalNote(p);
        EXPECT_EQ(FreeCounts(grid), (std::vector<int>{9, 12, 6, 8})) << "freed twice: " << p.mX << "," << p.mY;
        EXPECT_TRUE(grid.IsSquareAvailable(p.mX, p.mY));
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(HSGridTest, CellsOutsideTheGridAreNeitherFreeNorPlacedNorTouched)
{
    HSGrid grid;
    // One held cell makes the counts differ from those of a new grid, so an outside call that
    // reset the grid or freed this cell would be noticed.
    grid.AddMusicalNote({0, 0});
    const std::vector<int> before = FreeCounts(grid);
    for (const auto& [x, y] : kOutside) {
        messages().clear();
        EXPECT_FALSE(grid.IsSquareAvailable(x, y)) << x << "," << y;
        const zt_vector2d p = grid.GetGridSpecificPosition(x, y);
        // The origin stands for "no cell"; it can't be mistaken for a real centre, since the first
        // one is at (38, 55).
        EXPECT_TRUE(p.x == 0.0f && p.y == 0.0f) << x << "," << y;
        EXPECT_TRUE(messages().empty()) << "lookups are silent";
        EXPECT_EQ(grid.FindSectionWithPosition(x, y), 0);
        EXPECT_FALSE(grid.AddMusicalNote({x, y}));
        grid.RemoveMusicalNote({x, y});
        // One message each from FindSectionWithPosition, AddMusicalNote and RemoveMusicalNote; the
        // two lookups before them add none.
        EXPECT_EQ(messages(), std::vector<std::string>(3, kOutsideMessage[0])) << x << "," << y;
        EXPECT_EQ(FreeCounts(grid), before) << x << "," << y;
    }
    EXPECT_FALSE(grid.IsSquareAvailable(0, 0));
    ExpectCountsMatchCells(grid, "after the outside cells");
}

// A long seeded run of reservations, releases (of held, free and outside cells) and resets:
// the free counts always equal the free cells, and the cells follow a plain model.
TEST_F(HSGridTest, FreeCountsAlwaysEqualTheFreeCells)
{
    std::mt19937 rng(7311);
    // The coordinates reach one cell past each edge, so 35 of the 63 possible pairs are inside and
    // the rest exercise the refusals.
    std::uniform_int_distribution<int> op(0, 99), cx(-1, 7), cy(-1, 5);
    HSGrid grid;
    std::set<tcell> held;
    for (int step = 0; step < 4000; step++) {
        const int x = cx(rng);
        const int y = cy(rng);
        const bool inside = x >= 0 && x < 7 && y >= 0 && y < 5;
        const int o = op(rng);
        // Out of 100 values, 50 reserve, 47 release, one recounts and two reset. Resets are kept
        // rare so that the grid has time to fill.
        if (o < 50) {
            const bool added = grid.AddMusicalNote({x, y});
            ASSERT_EQ(added, inside && !held.count({x, y})) << "step " << step;
            if (added)
                held.insert({x, y});
        } else if (o < 97) {
            grid.RemoveMusicalNote({x, y});
            // Erasing a cell that is not in the set does nothing, which is just what the grid must
            // do for a free or outside cell.
            held.erase({x, y});
        } else if (o < 98) {
            // The model is left as it is here: a recount may not change which cells are held.
            grid.CalculateEmptySpaceForEachSection();
        } else {
            grid.ResetGridSquare();
            held.clear();
        }
        for (int i = 0; i < HSGrid::kColumns; i++)
            for (int j = 0; j < HSGrid::kRows; j++)
                ASSERT_EQ(grid.IsSquareAvailable(i, j), !held.count({i, j})) << "step " << step;
        ExpectCountsMatchCells(grid, "step " + std::to_string(step));
        // The helper's EXPECT doesn't end the test, so this stops at the first wrong step instead
        // of repeating the failure for thousands more.
        if (HasFailure())
            return;
    }
}

// Draws of each sub-area, and of the sub-areas of each section, over many seeded draws: every
// cell of the range comes up and nothing else.
TEST_F(HSGridTest, RandomDrawsCoverTheirRangeExactly)
{
    HSGrid grid;
    zt_sys_initrandom(4242);
    struct tarea
    {
        int area, xmin, xmax, ymin, ymax;
    };
    // Areas 0 to 10 split the grid without overlap, while 11 and -1 both draw from all 35 cells.
    const tarea areas[] = {{0, 2, 4, 1, 3}, {1, 1, 1, 1, 3},  {2, 5, 5, 1, 3},  {3, 2, 4, 0, 0},
                           {4, 2, 4, 4, 4}, {5, 0, 0, 1, 3},  {6, 6, 6, 1, 3},  {7, 0, 1, 0, 0},
                           {8, 5, 6, 0, 0}, {9, 0, 1, 4, 4},  {10, 5, 6, 4, 4}, {11, 0, 6, 0, 4},
                           {-1, 0, 6, 0, 4}};
    for (const tarea& a : areas) {
        std::set<tcell> expected, seen;
        for (int x = a.xmin; x <= a.xmax; x++)
            for (int y = a.ymin; y <= a.ymax; y++)
                expected.insert({x, y});
        // With even draws, a given cell of the full 35 is missed by all 400 with a chance of about
        // 1 in 100,000, so the sets can be compared exactly.
        for (int i = 0; i < 400; i++) {
            const GridPosition c = grid.GetRandomSectionSquare(static_cast<Section>(a.area));
            seen.insert({c.mX, c.mY});
        }
        EXPECT_EQ(seen, expected) << "area " << a.area;
    }
    // The sub-areas listed for a section cover just its cells in the map; 0 and 6 name no single
    // section and draw from all eleven.
    const std::pair<int, std::set<int>> sections[] = {
        {1, {0}}, {2, {1, 2, 3, 4}}, {3, {5, 6}}, {4, {7, 8, 9, 10}}, {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& [section, expected] : sections) {
        std::set<int> seen;
        for (int i = 0; i < 400; i++)
            seen.insert(grid.SelectRandomSection(S(section)));
        EXPECT_EQ(seen, expected) << "section " << section;
    }
}

TEST_F(HSGridTest, ARandomPositionIsAFreeCellOfTheSectionAndIsNotReserved)
{
    zt_sys_initrandom(99);
    for (int section = 1; section <= 4; section++) {
        // A new grid for each section, because the cells taken further down would otherwise remain
        // held in the next round.
        HSGrid grid;
        std::set<tcell> seen;
        for (int i = 0; i < 400; i++) {
            const GridInfo info = grid.GetRandomPosition(S(section));
            ASSERT_TRUE(info.mValid);
            const zt_vector2d p = grid.GetGridSpecificPosition(info.mCell.mX, info.mCell.mY);
            EXPECT_TRUE(info.mPosition.x == p.x && info.mPosition.y == p.y);
            seen.insert({info.mCell.mX, info.mCell.mY});
        }
        EXPECT_EQ(seen, CellsOf(section)) << "section " << section;
        // 400 draws from at most 12 cells leave the counts untouched: the caller has to reserve
        // the cell with AddMusicalNote itself.
        EXPECT_EQ(FreeCounts(grid), (std::vector<int>{9, 12, 6, 8}));

        // All but one cell of the section taken: that cell every time.
        std::set<tcell> cells = CellsOf(section);
        // The highest column and then row, for example (6, 4) for the corners and (4, 3) for the
        // middle.
        const tcell last = *cells.rbegin();
        for (const auto& [x, y] : cells)
            if (tcell(x, y) != last)
                grid.AddMusicalNote({x, y});
        for (int i = 0; i < 20; i++) {
            const GridInfo info = grid.GetRandomPosition(S(section));
            EXPECT_TRUE(info.mValid && tcell(info.mCell.mX, info.mCell.mY) == last) << "section " << section;
        }
    }
}

// A full section, or a value that is no section, gives an invalid answer without drawing.
TEST_F(HSGridTest, NoFreeCellGivesAnInvalidAnswerAtOnce)
{
    HSGrid full;
    for (const auto& [x, y] : CellsOf(SECTION_CORNER))
        full.AddMusicalNote({x, y});
    const HSGrid fresh;
    // Section 4 is valid but full; the other values are no sections and fail even on an empty
    // grid.
    const std::pair<const HSGrid*, int> cases[] = {{&full, 4}, {&fresh, 0}, {&fresh, 5}, {&fresh, 6}, {&fresh, -3}};
    for (const auto& [grid, section] : cases) {
        // Seeding before the call and again after it lets the next random number be compared with
        // the first of the sequence. They agree only if the call took none.
        zt_sys_initrandom(5);
        const GridInfo info = grid->GetRandomPosition(S(section));
        EXPECT_FALSE(info.mValid) << section;
        // The zeroed cell (0, 0) is also a real corner cell, so mValid is what tells a caller that
        // there is no answer.
        EXPECT_TRUE(info.mCell.mX == 0 && info.mCell.mY == 0 && info.mPosition.x == 0.0f && info.mPosition.y == 0.0f);
        const int next = zt_sys_getsegmentrandom(0, 1000000);
        zt_sys_initrandom(5);
        EXPECT_EQ(next, zt_sys_getsegmentrandom(0, 1000000)) << "no draw for section " << section;
    }
    EXPECT_TRUE(full.GetRandomPosition(SECTION_MIDDLE).mValid);
}

TEST_F(HSGridTest, AResetFreesEveryCellAndRestoresTheCounts)
{
    HSGrid grid;
    // One cell from each section, bringing the counts to 8, 11, 5 and 7, so the reset has to
    // restore all four.
    for (const tcell& c : {tcell{0, 0}, tcell{3, 2}, tcell{6, 2}, tcell{3, 4}})
        grid.AddMusicalNote({c.first, c.second});
    grid.ResetGridSquare();
    EXPECT_EQ(FreeCounts(grid), (std::vector<int>{9, 12, 6, 8}));
    for (int x = 0; x < HSGrid::kColumns; x++)
        for (int y = 0; y < HSGrid::kRows; y++)
            EXPECT_TRUE(grid.IsSquareAvailable(x, y));
    grid.AddMusicalNote({3, 2});
    // Unlike the reset, this rebuilds the counts from the cells as they stand: 9 middle cells less
    // the held one give 8.
    grid.CalculateEmptySpaceForEachSection();
    EXPECT_EQ(FreeCounts(grid), (std::vector<int>{8, 12, 6, 8})) << "a recount keeps the held cell";
}

} // namespace
