// The world builder's window driven by scripted input: the block editor's view of a scrolled
// grid, painting one block's properties onto others in copy mode, and a window that does not
// open without a base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

namespace {
using readings = std::vector<zt_testreading>;

// Fixture that runs the real window from a fixed script of pointer readings. SetUp leaves a base
// with an empty world in `base` and screen positions in the m... fields; a test then fills the
// shared `ptr_twbuilder` record, queues its input and calls zt_wbuilder_launch.
class ZtWbuilderEditor : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_baseed_install();
        zt_wbuilder_install();
        // The button state is global, so a press left over from an earlier test would otherwise
        // count as input here.
        zt_mouse_setleftbutton(0);
        base = zt_base_new();
        zt_base_insertworld3d(base, zt_world3d_createemptyworld3d());
        measure();
    }
    void TearDown() override
    {
        // The base goes first, while both editors are still installed; then the installs are
        // undone in reverse order and the parent fixture closes last.
        zt_base_free(base);
        zt_wbuilder_uninstall();
        zt_baseed_uninstall();
        ZtGuiTest::TearDown();
    }

    // Where the block editor and the close button of the centred window lie.
    void measure()
    {
        // Nothing is hard-coded about the screen: a throwaway window with the title, menu, block
        // editor box and checkbox is created, its real positions are read, and it is killed before
        // the test starts. The sizes and offsets here must match those of the real window, or
        // every scripted click lands elsewhere.
        zt_twinboxmenu* menu = zt_winbox_createmenu();
        zt_winbox_addmenu(menu, "File", "New");
        zt_twbwindow* w = zt_winbox_windowcreate("World builder", client(317, 207, menu), menu, 0, -1, -1);
        zt_winbox_windowcreateboxressource(w, "Blockeditor", "", 2, 10, 128, 128, 0);
        mBoxx = zt_winbox_windowgetrealposxressource(w, "Blockeditor") + 4;
        mBoxy = zt_winbox_windowgetrealposyressource(w, "Blockeditor") + 4;
        int32_t flags = 0;
        zt_winbox_windowcreatecheckboxressource(w, "Copy mode", "Copy mode", 150, 106, 2, 0, &flags, 0);
        mCopyx = zt_winbox_windowgetrealposxressource(w, "Copy mode") + 4;
        mCopyy = zt_winbox_windowgetrealposyressource(w, "Copy mode") + 4;
        // Three pixels in from the right edge of the frame and three down from its top, which is
        // inside the close button.
        mClosex = w->posx + zt_winbox_windowframewidth(w) - 3;
        mClosey = w->posy + 3;
        zt_winbox_windowkill(w);
    }
    // A grid of x by y blocks, each with its floor shown at level 1.
    static void grid(int x, int y)
    {
        ptr_twbuilder.gridx = x;
        ptr_twbuilder.gridy = y;
        ptr_twbuilder.blocksize = 256;
        // Cleared memory gives each remaining field 0, the value the tests later expect of blocks
        // that were not painted.
        ptr_twbuilder.blocks = static_cast<zt_twbuilderblock*>(
            zt_mem_clearallocdebug(unsigned(x * y * sizeof(zt_twbuilderblock)), "t", 1));
        for (int i = 0; i < x * y; i++) {
            ptr_twbuilder.blocks[i].flags = ZT_WBUILDERBLOCK_FLOORSHOWN;
            ptr_twbuilder.blocks[i].floorlevel = 1;
            // A slot's model is an index, so the cleared value 0 would name the first model; -1
            // stands for an empty slot.
            for (int32_t& m : ptr_twbuilder.blocks[i].slotmodel)
                m = -1;
        }
    }
    // Blocks are stored row by row. The editor shows the highest row on top, so in a 4 x 4 grid
    // window cell (1, 0) is block(1, 3), at index 1 + 4 * 3 = 13.
    static zt_twbuilderblock& block(int x, int y) { return ptr_twbuilder.blocks[x + ptr_twbuilder.gridx * y]; }
    // The centre of block editor cell (c, r) on the screen.
    int cellx(int c) const { return mBoxx + 8 * c + 3; }
    // A cell is 8 pixels wide and high, so adding 3 stays near its middle and off the edge lines:
    // row 2 gives mBoxy + 19.
    int celly(int r) const { return mBoxy + 8 * r + 3; }
    // Every script that opens the window has to end with these two readings, since the press on
    // the close button is what lets zt_wbuilder_launch return.
    readings close() const { return {zt_testmove(mClosex, mClosey), zt_testpress(mClosex, mClosey)}; }

    zt_tbase* base = nullptr;
    int mBoxx = 0, mBoxy = 0, mCopyx = 0, mCopyy = 0, mClosex = 0, mClosey = 0;
};

TEST_F(ZtWbuilderEditor, AScrolledGridShowsItsLastColumnsFirst)
{
    grid(40, 40);
    block(39, 39).floorlevel = 2; // top right: window row 0, column 19 once scrolled by 20
    // The editor has 32 cells across. Scrolled by 20, cells 0 to 19 show grid columns 20 to 39 and
    // cells 20 to 31 lie past the grid.
    ptr_twbuilder.viewx = 20;
    std::vector<int> seen;
    zt_scriptedinput scripted(close());
    // Pixels are read while the window is still up. Each flush overwrites `seen`, so the checks
    // below see the last frame.
    scripted.onflush([&](int) {
        seen = {pixel(cellx(0), celly(0)),   pixel(cellx(19), celly(0)),      pixel(cellx(20), celly(0)),
                pixel(cellx(31), celly(31)), pixel(mBoxx + 8 * 19, celly(0)), pixel(mBoxx + 8 * 5, celly(3))};
    });
    zt_wbuilder_launch(base);
    EXPECT_EQ(scripted.remaining(), 0);
    // Floor levels show as shades of blue, 16 for level 1 and 32 for level 2, converted to the
    // 16-bit form that the screen pixels have.
    const int level1 = int(zt_bitmap_pixelconvert24to16(0, 0, 16));
    const int level2 = int(zt_bitmap_pixelconvert24to16(0, 0, 32));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], level1);
    EXPECT_EQ(seen[1], level2);
    EXPECT_NE(seen[2], level1) << "no block past the grid's last column";
    EXPECT_NE(seen[3], level1);
    EXPECT_EQ(seen[4], 0xffff) << "a white edge where the level changes";
    EXPECT_EQ(seen[5], level1) << "none between blocks of one level";
}

TEST_F(ZtWbuilderEditor, CopyModePaintsTheChosenPropertiesOfTheOldSelection)
{
    grid(4, 4);
    // The selection starts at window cell (0, 0): grid column 0, row 3 (the top row).
    zt_twbuilderblock& from = block(0, 3);
    // The source differs from its neighbours in ceiling, floor and sector, so the checks can tell
    // copied properties from those left alone.
    from.ceilinglevel = 9;
    from.flags |= ZT_WBUILDERBLOCK_CEILINGSHOWN;
    from.floorlevel = 5;
    from.sector = 3;
    // Copy mode starts off with the window: its checkbox turns it on.
    ptr_twbuilder.flags = ZT_WBUILDER_COPY | ZT_WBUILDER_CEILING | ZT_WBUILDER_COPYLEVEL;
    // The checkbox is pressed once and the pointer moved on before it touches a block. The three
    // presses that follow run through cells 0, 1 and 2 with no move between them, as one stroke
    // starting on the selected block.
    readings input = {zt_testmove(mCopyx, mCopyy),      zt_testpress(mCopyx, mCopyy),
                      zt_testmove(mCopyx, mCopyy),      zt_testmove(cellx(0), celly(0)),
                      zt_testpress(cellx(0), celly(0)), zt_testpress(cellx(1), celly(0)),
                      zt_testpress(cellx(2), celly(0)), zt_testmove(cellx(2), celly(0))};
    const readings c = close();
    input.insert(input.end(), c.begin(), c.end());
    zt_scriptedinput scripted(input);
    zt_wbuilder_launch(base);
    EXPECT_EQ(scripted.remaining(), 0);
    // The flag was set before the launch and the checkbox pressed once. Had the window kept the
    // flag, that press would have cleared it, so finding it set shows both the reset and the
    // toggle.
    EXPECT_NE(ptr_twbuilder.flags & ZT_WBUILDER_COPY, 0);
    for (int x : {1, 2}) {
        EXPECT_EQ(block(x, 3).ceilinglevel, 9) << "column " << x;
        EXPECT_NE(block(x, 3).flags & ZT_WBUILDERBLOCK_CEILINGSHOWN, 0);
        EXPECT_EQ(block(x, 3).floorlevel, 1) << "levels are copied for the ceiling mode only";
        EXPECT_EQ(block(x, 3).sector, 0) << "sectors are not copied";
    }
    // The stroke stopped at column 2, so column 3 keeps its cleared ceiling and the selection
    // rests on the last block pressed.
    EXPECT_EQ(block(3, 3).ceilinglevel, 0);
    EXPECT_EQ(ptr_twbuilder.selx, 2);
}

TEST_F(ZtWbuilderEditor, NothingOpensWithoutABase)
{
    // With no readings queued a window could not be closed by the script; the empty frame list
    // shows that the launch returned before drawing one.
    zt_scriptedinput scripted(readings{});
    zt_wbuilder_launch(nullptr);
    EXPECT_TRUE(scripted.frames().empty());
}

} // namespace
