/*
 * Drives the engine from install to uninstall on a small screen and checks the state it leaves,
 * the order in which faces reach the back end and the pixels the profiler draws. Tests set the
 * screen and, where wanted, the hardware switch before installing, because the install depends on
 * them. Faces are taken from the engine's pools, handed over between begin and end of a frame, and
 * read back as a recorded list once zt_recordbackend has been called. The engine state is global
 * and is inspected directly through ptr_teng3d.
 */
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "tests/render3d/zt_rendertest.hpp"

namespace {

using Pipeline = RenderTest;

// --- State, install and back-end choice.

struct tclipcase
{
    // The rectangle and depth limit asked for; the next five are the values stored after clamping.
    int xmin, xmax, ymin, ymax, zmax;
    int sxmin, sxmax, symin, symax, szmax;
    float centerx, centery;
    int shift;
    bool visible;
};

TEST_F(Pipeline, ClippingClampsAndChoosesTheBucketShift)
{
    screen(640, 528);
    install();
    // Centres are halved in integers: (10 + 527) / 2 gives 268. The shift is the smallest that
    // makes 32767 << shift reach z max, so 65534 needs 1 and 65535 needs 2. It stops at 8, which
    // caps z max at 32767 x 256 = 8388352. In the third row both x limits clamp to 639, and the
    // rectangle without width clears the clipping flag.
    const tclipcase cases[] = {
        {0, 639, 0, 527, 32767, 0, 639, 0, 527, 32767, 319.0f, 263.0f, 0, true},
        {-5, 900, 10, 600, 0, 0, 639, 10, 527, 1, 319.0f, 268.0f, 0, true},
        {700, 650, 0, 527, -4, 639, 639, 0, 527, 1, 639.0f, 263.0f, 0, false},
        {0, 639, 0, 527, 10000000, 0, 639, 0, 527, 8388352, 319.0f, 263.0f, 8, true},
        {0, 639, 0, 527, 65534, 0, 639, 0, 527, 65534, 319.0f, 263.0f, 1, true},
        {0, 639, 0, 527, 65535, 0, 639, 0, 527, 65535, 319.0f, 263.0f, 2, true},
        {0, 639, 0, 527, 32768, 0, 639, 0, 527, 32768, 319.0f, 263.0f, 1, true},
    };
    for (const tclipcase& c : cases) {
        zt_eng3d_setclipping(c.xmin, c.xmax, c.ymin, c.ymax, c.zmax);
        EXPECT_EQ(zt_eng3d_getclippingxmin(), c.sxmin);
        EXPECT_EQ(zt_eng3d_getclippingxmax(), c.sxmax);
        EXPECT_EQ(zt_eng3d_getclippingymin(), c.symin);
        EXPECT_EQ(zt_eng3d_getclippingymax(), c.symax);
        EXPECT_EQ(zt_eng3d_getclippingzmax(), c.szmax);
        EXPECT_EQ(ptr_teng3d.centerx, c.centerx);
        EXPECT_EQ(ptr_teng3d.centery, c.centery);
        EXPECT_EQ(ptr_teng3d.bucketshift, c.shift) << c.zmax;
        EXPECT_EQ((zt_eng3d_getflag() & ZT_ENG3D_CLIPPING) != 0, c.visible);
    }
}

TEST_F(Pipeline, FieldOfViewIsClampedAndScalesThePixels)
{
    screen(640, 528);
    install();
    EXPECT_EQ(zt_eng3d_getfov(), 2048);
    // At the default field of view the pixel scale is 2 over the screen height.
    EXPECT_FLOAT_EQ(zt_eng3d_getgenericfov(), 2.0f / 528.0f);
    // Requests below 256 or above 3000 are moved to the nearer limit.
    zt_eng3d_setfov(100);
    EXPECT_EQ(zt_eng3d_getfov(), 256);
    zt_eng3d_setfov(4000);
    EXPECT_EQ(zt_eng3d_getfov(), 3000);
}

TEST_F(Pipeline, SoftwareInstallSettlesTheFlags)
{
    screen(64, 48);
    // Of the flags asked for, 2 and 16 survive on the software back end, and 1 and 4 are added.
    // The ten faces are raised to 90, with three points for each, 270 in all.
    EXPECT_EQ(zt_eng3d_install(32 | 2 | 128 | 256 | 512 | 64 | 16, 10), 0);
    EXPECT_EQ(zt_eng3d_getflag(), 1u | 2 | 4 | 16);
    EXPECT_EQ(ptr_teng3d.facepoolsize, 90);
    EXPECT_EQ(zt_memarray_getnbtotalcell(ptr_teng3d.pointpool), 270);
    EXPECT_EQ(ptr_teng3d.render.flush, zt_render_flush);
    EXPECT_EQ(ptr_teng3d.render.drawstaticgeom, nullptr);
    EXPECT_NE(zt_render_zbuffer, nullptr);
    EXPECT_EQ(ptr_teng3d.spanrows, 64);
    EXPECT_EQ(zt_eng3d_isinstalled(), 1);
    // A second install reports and changes nothing.
    auto* pool = ptr_teng3d.facepool;
    // Other flags and another size are passed, so a repeated install would show in the flags or
    // the pool pointer.
    zt_eng3d_install(0, 500);
    EXPECT_TRUE(output().printed("Error, eng3d is allready installed!"));
    EXPECT_EQ(ptr_teng3d.facepool, pool);
    EXPECT_EQ(zt_eng3d_getflag(), 1u | 2 | 4 | 16);
    // Uninstalling also clears the z-buffer pointer. Doing it a second time is reported.
    zt_eng3d_uninstall();
    EXPECT_EQ(zt_eng3d_isinstalled(), 0);
    EXPECT_EQ(zt_render_zbuffer, nullptr);
    zt_eng3d_uninstall();
    EXPECT_TRUE(output().printed("Error, eng3d is not installed!"));
}

int g_hardwareinstalls = 0;
// Plays the driver's install callback: counts the call and gives 7 both as parameter 0 and as its
// result.
int hardwareinstall(zt_tvekcontainer*, zt_tplugin*)
{
    g_hardwareinstalls++;
    zt_plugin_callbacksetintparameter(0, 7);
    return 7;
}

TEST_F(Pipeline, HardwareInstallTakesThePlatformColumn)
{
    // The counter is global, so it is reset in case the test runs more than once in a process.
    g_hardwareinstalls = 0;
    screen(64, 48);
    // Has to come before the install, which fills the table of render functions accordingly.
    zt_lowdriver_sethardware3d(1);
    zt_tplugincallback* hook = zt_plugin_callbackinsert("zt_driver_render3dinstallcb", hardwareinstall);
    zt_eng3d_install(32 | 2, 100);
    EXPECT_EQ(g_hardwareinstalls, 1);
    // The driver answers every capability: 128 set, 64 clear, geometry flags as asked.
    EXPECT_EQ(zt_eng3d_getflag(), 1u | 2 | 4 | 32 | 128);
    EXPECT_EQ(ptr_teng3d.render.start, zt_lowdriver_render3dstart);
    // With hardware drawing neither the software z-buffer nor the span buffer exists.
    EXPECT_EQ(zt_render_zbuffer, nullptr);
    EXPECT_EQ(ptr_teng3d.spanbuffer, nullptr);
    zt_eng3d_switchtozbuffer();
    EXPECT_NE(zt_eng3d_getflag() & ZT_ENG3D_WIREFRAME, 0u);
    zt_eng3d_uninstall();
    // The hook is removed so that installs in later tests don't reach it.
    zt_plugin_callbackdelete(hook);
}

TEST_F(Pipeline, WeldingSizeGoesThroughTheSystemField)
{
    zt_sys_setfield(zt_field_new());
    // Sizes stop at 256. The value is kept as text in the system field, where 256 is written as
    // 65536.
    zt_eng3d_setweldingsize(300.0f);
    EXPECT_EQ(ptr_teng3d.weldingsize, 256.0f);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "importer_weldingsize"), "65536");
    zt_field_setnamedkeyvalue(zt_sys_getfield(), "importer_weldingsize", "");
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(zt_field_new());
    // Reading from a new field gives 0 and also leaves the key in it with that value.
    EXPECT_EQ(zt_eng3d_getweldingsize(), 0.0f);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "importer_weldingsize"), "0");
    zt_field_free(zt_sys_getfield());
    // The system pointer is reset so that nothing later reaches the freed field.
    zt_sys_setfield(nullptr);
}

TEST_F(Pipeline, InstallClearsTheCollisionRecord)
{
    screen(16, 16);
    // Nonzero values are planted first, so the zeros below must come from the install.
    ptr_teng3dcol3dinfo.type = 5;
    ptr_teng3dcol3dinfo.posx = 3.0f;
    install();
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 0);
    EXPECT_EQ(ptr_teng3dcol3dinfo.posx, 0.0f);
}

// --- Frame cycle.

// A face of one channel in that mode with three points, taken from the pools.
zt_teng3dface* newface(int mode, int channels = 1)
{
    // Needs an installed engine, since the cells come from its pools. The caller hands the face to
    // a frame or releases it, which returns the cells.
    auto* face = static_cast<zt_teng3dface*>(zt_memarray_alloc(ptr_teng3d.facepool));
    *face = {};
    face->nbpoint = 3;
    face->nbchannel = static_cast<uint16_t>(channels);
    for (int c = 0; c < channels; c++) {
        face->render[c] = static_cast<uint8_t>(mode);
        // Alpha doubles as a label: channel c carries 10 + c, which the recorder gives back.
        face->color[c][0] = static_cast<uint8_t>(10 + c);
    }
    zt_teng3dpoint* last = nullptr;
    for (int i = 0; i < 3; i++) {
        auto* p = static_cast<zt_teng3dpoint*>(zt_memarray_alloc(ptr_teng3d.pointpool));
        *p = {};
        p->x = static_cast<float>(i);
        // The first point hangs on the face and each later one on the point before it. The
        // clearing above leaves the last next null, which ends the list.
        if (last == nullptr)
            face->firstpoint = p;
        else
            last->next = p;
        last = p;
    }
    return face;
}

std::vector<int> alphas()
{
    // Tests give each face its own alpha, so this list shows the drawing order.
    std::vector<int> seen;
    for (const zt_recordedface& f : zt_recordedfaces())
        seen.push_back(f.alpha);
    return seen;
}

TEST_F(Pipeline, SortedFacesDrawFarToNearAfterTheOpaqueOnes)
{
    screen(64, 48);
    install();
    zt_recordbackend();
    zt_eng3d_begin3d();
    // Alphas 1 to 5 name the faces in the order they are added.
    zt_teng3dface* a = newface(3);
    a->color[0][0] = 1;
    zt_eng3d_addfacetowzlist(a, 10);
    zt_teng3dface* b = newface(3);
    b->color[0][0] = 2;
    zt_eng3d_addfacetowzlist(b, 10);
    zt_teng3dface* c = newface(3);
    c->color[0][0] = 3;
    zt_eng3d_addfacetowzlist(c, 200);
    zt_teng3dface* d = newface(2);
    d->color[0][0] = 4;
    zt_eng3d_addfacetowzlist(d, 5);
    // Mode 200 counts as null, which is sorted; depth 0 counts as 1.
    zt_teng3dface* e = newface(200);
    e->color[0][0] = 5;
    zt_eng3d_addfacetowzlist(e, 0);
    // Mode 2 is opaque and drawn on being added; the other four wait in their depth buckets.
    EXPECT_EQ(alphas(), std::vector<int>({4}));
    EXPECT_EQ(ptr_teng3d.lowbucket, 1);
    EXPECT_EQ(ptr_teng3d.highbucket, 200);
    zt_eng3d_end3d();
    // Buckets are emptied from 200 down to 1. Within bucket 10 the face added last comes out
    // first, so 2 precedes 1.
    EXPECT_EQ(alphas(), std::vector<int>({4, 3, 2, 1, 5}));
    EXPECT_EQ(zt_recordedfaces()[4].mode, 0);
    EXPECT_EQ(zt_memarray_getnbusedcell(ptr_teng3d.facepool), 0);
    EXPECT_EQ(zt_memarray_getnbusedcell(ptr_teng3d.pointpool), 0);
}

TEST_F(Pipeline, NestedFramesDrawOnceAtTheOutermostEnd)
{
    screen(64, 48);
    install();
    zt_recordbackend();
    zt_eng3d_begin3d();
    zt_eng3d_begin3d();
    EXPECT_EQ(zt_eng3d_isdisplaying(), 1);
    zt_eng3d_addfacetowzlist(newface(3), 10);
    // The inner end closes one level of two and draws nothing.
    zt_eng3d_end3d();
    EXPECT_TRUE(zt_recordedfaces().empty());
    zt_eng3d_end3d();
    EXPECT_EQ(zt_recordedfaces().size(), 1u);
    EXPECT_EQ(zt_eng3d_isdisplaying(), 0);
    // An end without a begin is reported and must not take the depth below 0, or later begins and
    // ends would no longer pair up.
    zt_eng3d_end3d();
    EXPECT_TRUE(output().printed("Error, zt_eng3d::start3d() was not called!"));
    EXPECT_EQ(ptr_teng3d.displaydepth, 0);
}

TEST_F(Pipeline, LeakedCellsAreReclaimedAndShortPoolsGrow)
{
    screen(64, 48);
    install(0, 100);
    // A cell taken outside a frame and never released plays the leak.
    zt_memarray_alloc(ptr_teng3d.facepool);
    // The mark of a frame that ran out of points. The next begin enlarges that pool by a quarter,
    // 300 to 375, and leaves the 100 faces alone.
    ptr_teng3d.pointpoolexhausted = 1;
    zt_eng3d_begin3d();
    EXPECT_TRUE(output().printed("Error detected, eng3d faceglobal not empty!"));
    EXPECT_EQ(zt_memarray_getnbusedcell(ptr_teng3d.facepool), 0);
    EXPECT_EQ(zt_memarray_getnbtotalcell(ptr_teng3d.pointpool), 375);
    EXPECT_EQ(ptr_teng3d.facepoolsize, 100);
    zt_eng3d_end3d();
    zt_eng3d_begin3d();
    zt_eng3d_flush();
    EXPECT_TRUE(output().printed("Error, zt_eng3d::end3d() was not called!"));
    zt_eng3d_end3d();
}

TEST_F(Pipeline, HardwareMultiPassDrawsOneChannelPerPass)
{
    screen(64, 48);
    zt_lowdriver_sethardware3d(1);
    install(32);
    zt_recordbackend();
    zt_eng3d_begin3d();
    // Three channels make this face wait although mode 2 is opaque, while the one-channel face
    // below is drawn on being added.
    zt_eng3d_addfacetowzlist(newface(2, 3), 10);
    zt_eng3d_addfacetowzlist(newface(2, 1), 10);
    EXPECT_EQ(zt_recordedfaces().size(), 1u);
    zt_eng3d_end3d();
    // Channel alphas are 10 + channel: the single face at once, then passes 0, 1, 2.
    EXPECT_EQ(alphas(), std::vector<int>({10, 10, 11, 12}));
    EXPECT_EQ(zt_memarray_getnbusedcell(ptr_teng3d.facepool), 0);
}

TEST_F(Pipeline, GouraudModesScaleThePointColours)
{
    screen(64, 48);
    install();
    zt_recordbackend();
    zt_teng3dface* face = newface(7);
    // Half red: in mode 7 a point's 256 becomes 256 x 128 / 256 = 128. Mode 3 takes the face's 128
    // for its points, even for the second one, whose own red is 0.
    face->color[0][1] = 128;
    face->firstpoint->red = 256.0f;
    zt_eng3d_draw3d(face, 0);
    face->render[0] = 3;
    zt_eng3d_draw3d(face, 0);
    // zt_eng3d_draw3d leaves the face allocated, which is why it could be drawn twice and has to
    // be released by hand.
    zt_eng3d_releaseface(face);
    EXPECT_EQ(zt_recordedfaces()[0].vertices[0].r, 128.0f);
    EXPECT_EQ(zt_recordedfaces()[1].vertices[0].r, 128.0f);
    EXPECT_EQ(zt_recordedfaces()[1].vertices[1].r, 128.0f);
}

// --- The profiler's overlay at the flush.

// Profiling installed with a frozen frame: 20 ms long, half of it spent in "Transform".
void frozenprofile(bool enabled)
{
    zt_profile_install();
    // Writes the displayed value straight into the element, so the bars don't depend on measured
    // time.
    auto shown = [](int index, int value) {
        static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0))->shownvalue = value;
    };
    shown(ZT_PROFILE_FASTTIMER, 100);
    shown(ZT_PROFILE_TIMER, 20);
    shown(ZT_PROFILE_TRANSFORM, 50);
    if (enabled)
        zt_profile_enable();
}

// Packs 8-bit channels into 5, 6 and 5 bits by dropping the low ones: (127, 127, 0) gives 0x7BE0.
uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

TEST_F(Pipeline, SoftwareFlushDrawsTheProfileBarsInTheClippingRectangle)
{
    for (const bool enabled : {false, true}) {
        screen(80, 120);
        install();
        // A rectangle of 64 columns, 8 to 71, set off from the screen's corner shows that the bars
        // follow it and not the screen.
        zt_eng3d_setclipping(8, 71, 4, 115, 32767);
        frozenprofile(enabled);
        zt_eng3d_flush();
        zt_profile_disable();
        zt_profile_uninstall();
        zt_eng3d_uninstall();
        if (!enabled) {
            // The ranges 0 to -1 are empty, so no pixel at all may have changed.
            EXPECT_TRUE(untouchedoutside(0, -1, 0, -1, 0));
            continue;
        }
        // One debug text line of 12 pixels per element, from the rectangle's top + 2; a bar is 10
        // high from the rectangle's left. The frame-rate line: 20 ms of 40 across the 64 pixels.
        const int fps = 4 + 2 + 12 * ZT_PROFILE_FPS, transform = 4 + 2 + 12 * ZT_PROFILE_TRANSFORM;
        // 64 x 20 / 40 = 32 pixels, columns 8 to 39. The checks sit on the bar's corners and just
        // outside it.
        EXPECT_EQ(pixel(8, fps), rgb(127, 127, 0));
        EXPECT_EQ(pixel(39, fps + 9), rgb(127, 127, 0));
        EXPECT_EQ(pixel(40, fps), 0);
        EXPECT_EQ(pixel(7, fps), 0);
        EXPECT_EQ(pixel(8, fps + 10), 0);
        // "Transform" took half the frozen frame: green at half alpha over half the width.
        EXPECT_EQ(pixel(8, transform), rgb(0, 127, 0));
        EXPECT_EQ(pixel(39, transform + 9), rgb(0, 127, 0));
        EXPECT_EQ(pixel(40, transform), 0);
        // Lines are 12 apart and bars 10 high, so a gap of two rows stays blank between them.
        EXPECT_EQ(pixel(8, transform - 1), 0);
        EXPECT_EQ(ptr_teng3d.debugtextcursor, 0);
        EXPECT_EQ(ptr_tprofile.lock, 0);
    }
}

TEST_F(Pipeline, HardwareFlushDrawsNoOverlayWithoutAFontOn3DQuads)
{
    screen(64, 48);
    zt_lowdriver_sethardware3d(1);
    install(32);
    zt_recordbackend();
    frozenprofile(true);
    zt_eng3d_flush();
    EXPECT_TRUE(zt_recordedfaces().empty());
    EXPECT_TRUE(untouchedoutside(0, -1, 0, -1, 0));
    EXPECT_EQ(ptr_tprofile.lock, 0);
    EXPECT_EQ(zt_eng3d_isdisplaying(), 0);
    // A frame opened for the overlay must be closed exactly once; a surplus end would print this
    // message and a missing one would leave the engine displaying.
    EXPECT_FALSE(output().printed("Error, zt_eng3d::start3d() was not called!"));
    zt_profile_disable();
    zt_profile_uninstall();
}

} // namespace
