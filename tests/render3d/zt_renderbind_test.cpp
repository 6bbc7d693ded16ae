/*
 * Runs the renderer, fog and pipeline functions as a script would, by their published names. Each
 * test publishes the functions with a ginstall call, loads the arguments with args, calls with
 * runint and checks the return value, the pixels or the reported error. Functions that return
 * several values write them back into the argument slots, which intat and floatat then read.
 */
#include <vector>

#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_fog.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

class RenderBind : public Eng3dBindTest
{
protected:
    // The view is pointed at a 16 x 16 buffer owned by the fixture, so drawing can be checked
    // without an installed back end. The collision record is global and is cleared here, so that
    // fields a test does not set read as 0.
    void SetUp() override
    {
        Eng3dBindTest::SetUp();
        mPixels.assign(16 * 16, 0);
        zt_testview(0, 15, 0, 15, 1000, 8.0f, 8.0f, 1.0f);
        ptr_teng3d.screenbuffer = mPixels.data();
        ptr_teng3d.screenwidth = 16;
        ptr_teng3d.screenheight = 16;
        ptr_teng3dcol3dinfo = {};
    }
    std::vector<uint16_t> mPixels;
};

constexpr int I = ZT_VEK_TYPEINT;

TEST_F(RenderBind, InstallPublishesTheImmediateFunctions)
{
    checkinstall(zt_render_ginstall,
                 {{"zt_render_ginstall", I},    {"zt_render_install", I},      {"zt_render_uninstall", I},
                  {"zt_render_fastpoint2d", I}, {"zt_render_fastpoint3d", I},  {"zt_render_fastline2d", I},
                  {"zt_render_fastline3d", I},  {"zt_render_fastsphere2d", I}, {"zt_render_fastsphere3d", I},
                  {"zt_render_fastbox2d", I},   {"zt_render_fastbox3d", I},    {"zt_render_fastprint", I},
                  {"zt_render_fastprint2d", I}, {"zt_render_fastprint3d", I},  {"zt_render_camera", I},
                  {"zt_render_shader", I},      {"zt_render_begin", I},        {"zt_render_vertex", I},
                  {"zt_render_mapchannel", I},  {"zt_render_end", I},          {"zt_render_abort", I},
                  {"zt_render_point", I},       {"zt_render_line2d", I},       {"zt_render_line3d", I},
                  {"zt_render_sprite", I},      {"zt_render_sphere", I},       {"zt_render_box", I}});
}

TEST_F(RenderBind, InstallPublishesTheFog)
{
    checkinstall(zt_fog_ginstall, {{"zt_fog_ginstall", I},
                                   {"zt_fog_display", I},
                                   {"zt_fog_displayboxx", I},
                                   {"zt_fog_displayboxy", I},
                                   {"zt_fog_displayboxz", I},
                                   {"zt_fog_displaysphere", I}});
}

// In a script the colour follows the coordinates, while the C++ function takes it first. The
// diagonal from (0, 0) to (10, 10) paints pixels 0 to 9.
TEST_F(RenderBind, ScriptColourComesLast)
{
    zt_render_ginstall(nullptr);
    args(0.0f, 0.0f, 10.0f, 10.0f, 0xF800);
    EXPECT_EQ(runint("zt_render_fastline2d"), 0);
    EXPECT_EQ(mPixels[0], 0xF800);
    EXPECT_EQ(mPixels[5 * 16 + 5], 0xF800);
    EXPECT_EQ(mPixels[9 * 16 + 9], 0xF800);
    EXPECT_EQ(mPixels[10 * 16 + 10], 0); // one step short of the second end
    args();
    EXPECT_EQ(runint("zt_render_abort"), 0);
}

// A null pointer from a script has to end in a report that names the binding's source file, and
// not in a crash. The pointer's place differs from call to call: it comes fourth for the point and
// the camera, and first for the fog box.
TEST_F(RenderBind, NullPointersAreReported)
{
    zt_render_ginstall(nullptr);
    zt_fog_ginstall(nullptr);
    args(static_cast<const void*>(nullptr));
    runint("zt_render_ginstall");
    EXPECT_TRUE(reported("zt_render.cpp"));
    args(0.0f, 0.0f, 0.0f, static_cast<const void*>(nullptr), 0.0f, 0.0f, 5.0f, 0xFFFF);
    runint("zt_render_fastpoint3d");
    EXPECT_TRUE(reported("zt_render.cpp"));
    args(0.0f, 0.0f, 0.0f, static_cast<const void*>(nullptr));
    runint("zt_render_camera");
    EXPECT_TRUE(reported("zt_render.cpp"));
    args(static_cast<const void*>(nullptr), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1, 100, 255, 255, 255);
    runint("zt_fog_displayboxx");
    EXPECT_TRUE(reported("zt_fog.cpp"));
    args(static_cast<const void*>(nullptr));
    runint("zt_fog_ginstall");
    EXPECT_TRUE(reported("zt_fog.cpp"));
}

// Values set through one binding come back through its counterpart, with the sign of -3 kept. The
// actor and the position are not set and read 0.
TEST_F(RenderBind, CollisionRecordReadsAndWrites)
{
    zt_eng3d_ginstall(nullptr);
    args(5);
    runint("zt_eng3d_setcol3dtype");
    args(-3);
    runint("zt_eng3d_setcol3dsector");
    args(1.5f, 2.5f, 3.5f);
    runint("zt_eng3d_setcol3dnorm");
    args();
    EXPECT_EQ(runint("zt_eng3d_getcol3dtype"), 5);
    EXPECT_EQ(runint("zt_eng3d_getcol3dsector"), -3);
    EXPECT_EQ(runint("zt_eng3d_getcol3dactor"), 0);
    // These three arguments only reserve slots for the results.
    args(0.0f, 0.0f, 0.0f);
    runint("zt_eng3d_getcol3dnorm");
    EXPECT_EQ(floatat(0), 1.5f);
    EXPECT_EQ(floatat(2), 3.5f);
    // The slots still hold the normal, with 2.5 in slot 1, so reading 0 there shows that the
    // position was written over it.
    runint("zt_eng3d_getcol3dpos");
    EXPECT_EQ(floatat(1), 0.0f);
}

TEST_F(RenderBind, PipelineReadsBackThroughItsArguments)
{
    zt_eng3d_ginstall(nullptr);
    // Colours are limited to 0 .. 255: 300 is stored as 255 and -4 as 0.
    args(300, 20, -4);
    runint("zt_eng3d_setbackgroundcolor");
    args(0, 0, 0);
    runint("zt_eng3d_getbackgroundcolor");
    EXPECT_EQ(intat(0), 255);
    EXPECT_EQ(intat(1), 20);
    EXPECT_EQ(intat(2), 0);
    args();
    EXPECT_EQ(runint("zt_eng3d_isdisplaying"), 0);
    runint("zt_eng3d_begin3d");
    EXPECT_EQ(runint("zt_eng3d_isdisplaying"), 1);
    runint("zt_eng3d_end3d");
    EXPECT_EQ(runint("zt_eng3d_isdisplaying"), 0);
    // A null material gives 0 and a report.
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_eng3d_screentomaterial"), 0);
    EXPECT_TRUE(reported("zt_eng3d.cpp"));
}

} // namespace
