// The fly-and-drag loop of the world builder's dialogs, driven by scripted input: which axis the
// pointer drags with both buttons down, how releasing them moves to the next enabled axis, and
// the speed keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

namespace {
using edits = std::vector<std::pair<int, int>>; // axis, pointer x movement

class ZtWbuilderView3d : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_baseed_install();
        zt_mouse_setleftbutton(0);
    }
    void TearDown() override
    {
        zt_baseed_uninstall();
        ZtGuiTest::TearDown();
    }

    // Both buttons held with the pointer at x; both released there.
    static zt_testreading drag(int x)
    {
        zt_testreading r = zt_testmove(x, 100);
        r.left = r.right = true;
        return r;
    }
    static zt_testreading release(int x) { return zt_testmove(x, 100); }

    // Runs the loop over the readings, ended by Escape; the axes and movements it edited.
    static edits run(int32_t mask, std::vector<zt_testreading> input)
    {
        input.push_back(zt_testkey(27));
        input.push_back(zt_testmove(0, 0));
        edits seen;
        zt_scriptedinput scripted(input);
        zt_wbuilderwork::openview();
        zt_keyboard_inkey(); // as the dialogs do: the Escape that ended the last loop is read
        zt_wbuilderwork::fly(
            nullptr, mask, [](void* t, int axis, int d) { static_cast<edits*>(t)->emplace_back(axis, d); }, &seen);
        zt_wbuilderwork::closeview();
        EXPECT_EQ(scripted.remaining(), 0);
        return seen;
    }
};

TEST_F(ZtWbuilderView3d, BothButtonsDragTheCurrentAxisAndReleasingMovesOn)
{
    // The first pass with both buttons down starts the drag; later ones edit by the x movement.
    struct tcase
    {
        int32_t mask;
        edits expected;
    } cases[] = {
        {2, {{1, 5}, {1, 3}}}, // only y: it stays current after the release
        {5, {{0, 5}, {2, 3}}}, // x and z: x first, then z
        {0, {}},               // no axis: nothing is edited
        {7, {{0, 5}, {1, 3}}}, // x, then y
    };
    for (const tcase& c : cases)
        EXPECT_EQ(run(c.mask, {release(100), drag(100), drag(105), release(105), drag(105), drag(108), release(108)}),
                  c.expected)
            << "mask " << c.mask;
}

TEST_F(ZtWbuilderView3d, DraggingZThenReleasingComesBackToX)
{
    EXPECT_EQ(run(5, {release(100), drag(100), drag(101), release(101), drag(101), drag(102), release(102), drag(102),
                      drag(104), release(104)}),
              (edits{{0, 1}, {2, 1}, {0, 2}}));
}

TEST_F(ZtWbuilderView3d, PlusAndMinusChangeTheStep)
{
    ptr_tbaseed.movestep = 16;
    run(0, {zt_testkey('+')});
    EXPECT_EQ(ptr_tbaseed.movestep, 33.0f);
    run(0, {zt_testkey('+')});
    EXPECT_EQ(ptr_tbaseed.movestep, 67.0f);
    run(0, {zt_testkey('-')});
    EXPECT_EQ(ptr_tbaseed.movestep, 33.5f);
}

TEST_F(ZtWbuilderView3d, HeldLeftButtonFliesForwardAlongTheView)
{
    // Camera angles near 0 (the pointer's first move turns it a little): forward is about -z.
    ptr_tbaseed.camerapos[2] = 0;
    ptr_tbaseed.movestep = 16;
    zt_testreading forward = zt_testpress(100, 100);
    run(0, {release(100), forward, forward});
    EXPECT_LT(ptr_tbaseed.camerapos[2], 0.0f);
}

TEST_F(ZtWbuilderView3d, TheLightOverlayDrawsInEditionModeOnly)
{
    zt_tbase* base = zt_base_new();
    ptr_twbuilder = zt_twbuilder{};
    ptr_twbuilder.blocks = static_cast<zt_twbuilderblock*>(zt_mem_clearallocdebug(sizeof(zt_twbuilderblock), "t", 1));
    ptr_twbuilder.gridx = ptr_twbuilder.gridy = 1;
    zt_array_create(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, 1, "t", 1);
    zt_str_copy(ptr_twbuilder.lights[0].name, "lamp");
    zt_light_setpos(&ptr_twbuilder.lights[0], 0, 0, -4000);
    zt_light_setradius(&ptr_twbuilder.lights[0], 100);
    zt_wbuilderwork::openview();
    zt_eng3d_clearscreen();
    const std::string cleared = screen();
    // Pixels that changed from the cleared frame.
    const auto changed = [&cleared] {
        const std::string now = screen();
        int n = 0;
        for (size_t i = 0; i < now.size(); i += 2)
            n += now.compare(i, 2, cleared, i, 2) != 0;
        return n;
    };
    zt_wbuilder_display2d(base);
    EXPECT_EQ(changed(), 0) << "outside edition mode";
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    zt_wbuilder_display2d(base);
    EXPECT_GT(changed(), 100) << "a point, a circle of radius 100 at depth 4000 and the name";
    zt_wbuilderwork::closeview();
    zt_wbuilder_free();
    zt_base_free(base);
}

} // namespace
