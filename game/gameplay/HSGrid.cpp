#include "game/gameplay/HSGrid.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/image/zt_screen.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
// A sub-area of the grid: its columns and rows, bounds included, and the section it lies in.
struct tarea
{
    int xmin, xmax, ymin, ymax;
    MusicalNoteFinalSection section;
};

// Indexed by Section; the sub-areas split the grid without overlap.
const tarea kAreas[] = {
    {2, 4, 1, 3, SECTION_MIDDLE},    {1, 1, 1, 3, SECTION_FARMIDDLE}, {5, 5, 1, 3, SECTION_FARMIDDLE},
    {2, 4, 0, 0, SECTION_FARMIDDLE}, {2, 4, 4, 4, SECTION_FARMIDDLE}, {0, 0, 1, 3, SECTION_EDGE},
    {6, 6, 1, 3, SECTION_EDGE},      {0, 1, 0, 0, SECTION_CORNER},    {5, 6, 0, 0, SECTION_CORNER},
    {0, 1, 4, 4, SECTION_CORNER},    {5, 6, 4, 4, SECTION_CORNER},
};
constexpr int kAreaCount = sizeof(kAreas) / sizeof(kAreas[0]);
const tarea kWholeGrid = {0, HSGrid::kColumns - 1, 0, HSGrid::kRows - 1, static_cast<MusicalNoteFinalSection>(0)};

bool Contains(const tarea& area, int x, int y)
{
    return x >= area.xmin && x <= area.xmax && y >= area.ymin && y <= area.ymax;
}

// An integer from a to b, both included, each with equal chance.
int Draw(int a, int b) { return HNUtils::Rand(a, b + 1); }

// Half a cell in screen units (256 across the screen) for a screen side of that many pixels.
float HalfCell(float cellSize, int screenPixels) { return 128.0f * cellSize / static_cast<float>(screenPixels); }
} // namespace

GridInfo::GridInfo(GridPosition cell, zt_vector2d position, bool valid)
    : mValid(valid), mPosition(position), mCell(cell)
{
}

HSGrid::HSGrid()
    : mPositions(kColumns * kRows, zt_vector2d(0.0f, 0.0f)), mCellSize(75.0f),
      mHalfCellWidth(HalfCell(mCellSize, zt_screen::getsizex())),
      mHalfCellHeight(HalfCell(mCellSize, zt_screen::getsizey()))
{
    CreateGrid();
    ResetGridSquare();
}

// The first cell's corner is truncated to whole screen units, so that column 3 and row 2 lie
// at the screen's centre. Only the cells of the grid get a position: nothing asks for another.
void HSGrid::CreateGrid()
{
    const float x0 = static_cast<float>(zt_str_floattoint(128.0f - mHalfCellWidth * 6.0f));
    const float y0 = static_cast<float>(zt_str_floattoint(128.0f - 4.0f * mHalfCellHeight));
    for (int i = 0; i < kColumns; i++)
        for (int j = 0; j < kRows; j++)
            mPositions[i * kRows + j] = zt_vector2d(x0 + static_cast<float>(2 * i) * mHalfCellWidth,
                                                    y0 + static_cast<float>(2 * j) * mHalfCellHeight);
}

// The free counts are restored with the cells, so that they never disagree with them.
void HSGrid::ResetGridSquare()
{
    for (auto& column : mTaken)
        for (int& cell : column)
            cell = 0;
    CalculateEmptySpaceForEachSection();
}

// Counted from the cells rather than set to the section sizes, so that a recount while notes
// hold cells keeps the counts right; on a free grid it gives 9, 6, 12 and 8.
void HSGrid::CalculateEmptySpaceForEachSection()
{
    mFreeMiddle = mFreeEdge = mFreeFarMiddle = mFreeCorner = 0;
    for (int x = 0; x < kColumns; x++)
        for (int y = 0; y < kRows; y++)
            if (!mTaken[x][y])
                AddEmptySpace(FindSectionWithPosition(x, y));
}

int HSGrid::GetEmptySpaceForASection(MusicalNoteFinalSection section) const
{
    const int HSGrid::*count = FreeCount(section);
    return count ? this->*count : 0;
}

MusicalNoteFinalSection HSGrid::FindSectionWithPosition(int x, int y) const
{
    for (const tarea& area : kAreas)
        if (Contains(area, x, y))
            return area.section;
    zt_driver_messagebox("An error occured in the function FindSectionWithPosition!");
    return static_cast<MusicalNoteFinalSection>(0);
}

// A cell outside the grid is in no section, whose free count is 0: it is refused before the
// cells are looked at.
bool HSGrid::AddMusicalNote(GridPosition cell)
{
    const MusicalNoteFinalSection section = FindSectionWithPosition(cell.mX, cell.mY);
    if (GetEmptySpaceForASection(section) < 1 || mTaken[cell.mX][cell.mY])
        return false;
    SubstractEmptySpace(section);
    mTaken[cell.mX][cell.mY] = 1;
    return true;
}

// Freeing a cell that no note holds would count it free twice: it is left alone.
void HSGrid::RemoveMusicalNote(GridPosition cell)
{
    const MusicalNoteFinalSection section = FindSectionWithPosition(cell.mX, cell.mY);
    if (section == 0 || !mTaken[cell.mX][cell.mY])
        return;
    AddEmptySpace(section);
    mTaken[cell.mX][cell.mY] = 0;
}

// Draws until a free cell comes up: the section's free count promises one.
GridInfo HSGrid::GetRandomPosition(MusicalNoteFinalSection section) const
{
    if (GetEmptySpaceForASection(section) < 1)
        return GridInfo({0, 0}, zt_vector2d(0.0f, 0.0f), false);
    GridPosition cell = {0, 0};
    do
        cell = GetRandomSectionSquare(SelectRandomSection(section));
    while (!IsSquareAvailable(cell.mX, cell.mY));
    return GridInfo(cell, GetGridSpecificPosition(cell.mX, cell.mY), true);
}

Section HSGrid::SelectRandomSection(MusicalNoteFinalSection section) const
{
    switch (section) {
    case SECTION_MIDDLE:
        return AREA_MIDDLE;
    case SECTION_FARMIDDLE:
        return static_cast<Section>(Draw(AREA_FARMIDDLE_LEFT, AREA_FARMIDDLE_BOTTOM));
    case SECTION_EDGE:
        return static_cast<Section>(Draw(AREA_EDGE_LEFT, AREA_EDGE_RIGHT));
    case SECTION_CORNER:
        return static_cast<Section>(Draw(AREA_CORNER_TOPLEFT, AREA_CORNER_BOTTOMRIGHT));
    default:
        return static_cast<Section>(Draw(AREA_MIDDLE, AREA_CORNER_BOTTOMRIGHT));
    }
}

// The row is drawn first, then the column; a range of one value takes its draw all the same,
// so that the random sequence does not depend on the sub-area's shape.
GridPosition HSGrid::GetRandomSectionSquare(Section area) const
{
    const tarea& a = area >= 0 && area < kAreaCount ? kAreas[area] : kWholeGrid;
    const int y = Draw(a.ymin, a.ymax);
    const int x = Draw(a.xmin, a.xmax);
    return {x, y};
}

zt_vector2d HSGrid::GetGridSpecificPosition(int x, int y) const
{
    return IsInside(x, y) ? mPositions[x * kRows + y] : zt_vector2d(0.0f, 0.0f);
}

bool HSGrid::IsSquareAvailable(int x, int y) const { return IsInside(x, y) && !mTaken[x][y]; }

bool HSGrid::IsInside(int x, int y) { return Contains(kWholeGrid, x, y); }

int HSGrid::*HSGrid::FreeCount(MusicalNoteFinalSection section)
{
    static int HSGrid::*const counts[] = {&HSGrid::mFreeMiddle, &HSGrid::mFreeFarMiddle, &HSGrid::mFreeEdge,
                                          &HSGrid::mFreeCorner};
    return section >= SECTION_MIDDLE && section <= SECTION_CORNER ? counts[section - SECTION_MIDDLE] : nullptr;
}

void HSGrid::SubstractEmptySpace(MusicalNoteFinalSection section)
{
    if (int HSGrid::*count = FreeCount(section))
        (this->*count)--;
}

void HSGrid::AddEmptySpace(MusicalNoteFinalSection section)
{
    if (int HSGrid::*count = FreeCount(section))
        (this->*count)++;
}
