// The grid of cells the rhythm game's notes land on: 7 columns by 5 rows of 75-pixel cells
// centred on the screen. It knows each cell's screen position, which cells a note holds, and how
// many cells are free in each of its four sections (middle, far middle, edge, corner), from
// which it draws random free cells.
#pragma once
#include <vector>

#include "engine/render3d/zt_vector2d.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"

// A cell: column 0 to 6 from the left, row 0 to 4 from the top.
struct GridPosition
{
    int mX;
    int mY;
};

// The answer to a request for a cell: the cell and its screen position, when valid.
struct GridInfo
{
    GridInfo(GridPosition cell, zt_vector2d position, bool valid);

    bool mValid;
    zt_vector2d mPosition;
    GridPosition mCell;
};

// The sub-areas a random cell is drawn from; each lies in one section. Any other value stands
// for the whole grid.
enum Section : int
{
    AREA_MIDDLE = 0,
    AREA_FARMIDDLE_LEFT = 1,
    AREA_FARMIDDLE_RIGHT = 2,
    AREA_FARMIDDLE_TOP = 3,
    AREA_FARMIDDLE_BOTTOM = 4,
    AREA_EDGE_LEFT = 5,
    AREA_EDGE_RIGHT = 6,
    AREA_CORNER_TOPLEFT = 7,
    AREA_CORNER_TOPRIGHT = 8,
    AREA_CORNER_BOTTOMLEFT = 9,
    AREA_CORNER_BOTTOMRIGHT = 10,
    AREA_WHOLEGRID = 11,
};

class HSGrid
{
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;

    // Positions from the engine's 2D screen size; every cell free.
    HSGrid();

    void CreateGrid();
    // Frees every cell.
    void ResetGridSquare();
    // Recounts the free cells of each section.
    void CalculateEmptySpaceForEachSection();
    // The free cells of sections 1 to 4; 0 for any other value.
    int GetEmptySpaceForASection(MusicalNoteFinalSection section) const;
    // The section (1 to 4) of a cell; 0, with a message, for a cell outside the grid.
    MusicalNoteFinalSection FindSectionWithPosition(int x, int y) const;

    // Reserves a free cell: false when the cell is taken or outside the grid.
    bool AddMusicalNote(GridPosition cell);
    // Frees a cell; a free cell or one outside the grid is left as it is.
    void RemoveMusicalNote(GridPosition cell);

    // A random free cell of the section, not reserved; invalid when the section has none.
    GridInfo GetRandomPosition(MusicalNoteFinalSection section) const;
    Section SelectRandomSection(MusicalNoteFinalSection section) const;
    GridPosition GetRandomSectionSquare(Section area) const;

    // The centre of a cell in screen units; (0, 0) outside the grid.
    zt_vector2d GetGridSpecificPosition(int x, int y) const;
    // The cell is inside the grid and free.
    bool IsSquareAvailable(int x, int y) const;
    // The grid is never drawn.
    void Render() {}

    int mTaken[kColumns][kRows];
    // Cell centres, by column then row.
    std::vector<zt_vector2d> mPositions;
    float mCellSize;
    float mHalfCellWidth;
    float mHalfCellHeight;
    int mFreeMiddle;
    int mFreeEdge;
    int mFreeFarMiddle;
    int mFreeCorner;

private:
    static bool IsInside(int x, int y);
    // The free count of sections 1 to 4, null for any other value.
    static int HSGrid::*FreeCount(MusicalNoteFinalSection section);
    // The counts follow the cells: only the cells' owners change them.
    void SubstractEmptySpace(MusicalNoteFinalSection section);
    void AddEmptySpace(MusicalNoteFinalSection section);
};
