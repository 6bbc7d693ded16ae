/*
 * Drives the immediate renderer, its primitives, the debug drawing and the 3D font printing, and
 * checks what each leaves behind. A typical test sets a screen, installs the pipeline, sets camera
 * and shader, draws inside zt_recordframe and then reads the faces from zt_recordedfaces. Some
 * tests skip the frame and read the vertex buffer ptr_teng3d.clipb, which still holds the last
 * polygon after the call. The debug drawing goes straight to the screen's pixels, so its tests
 * count and compare pixels instead. Screen, pipeline and font settings are shared globals, so
 * installation comes before drawing and replaced globals are put back.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/font/zt_fontprint.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/render3d/zt_renderprimitive.hpp"
#include "tests/render3d/zt_rendertest.hpp"
#include <cmath>

namespace {

using Immediate = RenderTest;

// Corners are given on a 256 x 256 grid that the renderer stretches over the whole screen, so the
// same quad fills a screen of any size. It takes whatever shader is set at the time.
void screenquad(float z)
{
    zt_render_begin(zt_renderkind_screen);
    zt_render_vertex(0, 0, z, 255, 255, 255);
    zt_render_vertex(0, 256, z, 255, 255, 255);
    zt_render_vertex(256, 256, z, 255, 255, 255);
    zt_render_vertex(256, 0, z, 255, 255, 255);
    zt_render_end();
}

TEST_F(Immediate, ScreenQuadCoversTheRectangle)
{
    screen(64, 48);
    install();
    // The arguments are the channel, the material index, the alpha, the three colours and the
    // mode.
    zt_render_shader(0, 0, 100, 255, 255, 255, 3);
    zt_recordframe([] { screenquad(10.0f); });
    ASSERT_EQ(zt_recordedfaces().size(), 1u);
    const auto& v = zt_recordedfaces()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 0.0f);
    // Grid coordinate 256 maps to 256 * 48 / 256 = 48 down and 256 * 64 / 256 = 64 across. The
    // recorded w is the reciprocal of the depth, 1 / 10, while the bucket key is the depth itself.
    EXPECT_EQ(v[1].y, 48.0f);
    EXPECT_EQ(v[2].x, 64.0f);
    EXPECT_FLOAT_EQ(v[0].w, 0.1f);
    EXPECT_EQ(ptr_teng3d.lowbucket, 10);
}

// The front end's install and uninstall free the depth buffer a pipeline install left: repeated
// with the pipeline installed before each of them, they leave no block behind.
TEST_F(Immediate, RepeatedInstallAndUninstallLeaveNoDepthBuffer)
{
    screen(64, 48);
    // Counted after screen() and before the first install, so that each pass compares with a state
    // that has no pipeline in it.
    const int blocks = zt_lowmem_getnbusedblock();
    for (auto* front : {zt_render_install, zt_render_uninstall, zt_render_install, zt_render_uninstall}) {
        install();
        // Without this check the null comparison after front() would also pass if the install had
        // made no depth buffer at all.
        ASSERT_NE(zt_render_zbuffer, nullptr);
        front();
        EXPECT_EQ(zt_render_zbuffer, nullptr);
        EXPECT_EQ(ptr_trenderzbufscan, nullptr);
        zt_eng3d_uninstall();
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    }
}

TEST_F(Immediate, DepthKeysAndFarPlane)
{
    screen(64, 48);
    install();
    zt_render_shader(0, 0, 100, 255, 255, 255, 3);
    zt_recordframe([] {
        zt_render_begin(zt_renderkind_screen);
        zt_render_vertex(0, 0, 10, 255, 255, 255);
        zt_render_vertex(256, 0, 40000, 255, 255, 255);
        zt_render_vertex(0, 256, 10, 255, 255, 255);
        zt_render_end();
        // Read while the frame is still open, before the two quads that follow can affect the key.
        EXPECT_EQ(ptr_teng3d.highbucket, 32766);
        screenquad(32767.0f);
        screenquad(0.5f);
    });
    EXPECT_EQ(zt_recordedfaces().size(), 1u);
}

// Two corners lie at depth 5 and one at -5, behind the camera. Both edges to the third corner
// cross depth 1 at (5 - 1) / (5 + 5) = 0.4 of their length, so two kept corners and two cut points
// make a quad. The cut points come last, with w = 1 / 1.
TEST_F(Immediate, NearPlaneCutsAWorldTriangleIntoAQuad)
{
    screen(64, 48);
    install();
    zt_render_camera(0, 0, 0, &kIdentity);
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] {
        zt_render_begin(zt_renderkind_twosided);
        zt_render_vertex(-1, -1, 5, 255, 255, 255);
        zt_render_vertex(1, -1, 5, 255, 255, 255);
        zt_render_vertex(0, 1, -5, 255, 255, 255);
        zt_render_end();
    });
    ASSERT_EQ(zt_recordedfaces().size(), 1u);
    const auto& v = zt_recordedfaces()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2].w, 1.0f);
    EXPECT_EQ(v[3].w, 1.0f);
}

// With back set the second and third corners change places. The shape stays the same and only its
// winding turns round, so a difference in the result can come from the facing alone.
void triangle(int kind, bool back)
{
    zt_render_begin(kind);
    zt_render_vertex(-1, -1, 5, 255, 255, 255);
    zt_render_vertex(back ? 0 : 1, back ? 1 : -1, 5, 255, 255, 255);
    zt_render_vertex(back ? 1 : 0, back ? -1 : 1, 5, 255, 255, 255);
    zt_render_end();
}

// Five triangles go in and four come out: the one-sided triangle facing away is dropped, while the
// two-sided, camera and number 7 kinds keep theirs in the same winding.
TEST_F(Immediate, OneSidedPolygonsFacingAwayAreCulled)
{
    screen(64, 48);
    install();
    zt_render_camera(0, 0, 0, &kIdentity);
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] {
        triangle(zt_renderkind_onesided, true);
        triangle(zt_renderkind_onesided, false);
        triangle(zt_renderkind_twosided, true);
        triangle(7, true);
        triangle(zt_renderkind_camera, true);
    });
    EXPECT_EQ(zt_recordedfaces().size(), 4u);
}

// Of 300 vertices the first 256 stay and the last 44 are dropped, so slot 255 still holds x = 255.
// Of the six texture coordinates per vertex the first four stay, which leaves 3 in u[3].
TEST_F(Immediate, VertexBufferKeepsTheFirst256)
{
    screen(64, 48);
    install();
    zt_render_begin(zt_renderkind_screen);
    // No vertex exists yet that could take this coordinate. It must not use up a channel of the
    // first vertex, whose u[3] is checked below.
    zt_render_mapchannel(1, 1);
    for (int i = 0; i < 300; i++) {
        zt_render_vertex(static_cast<float>(i), 0, 1, 0, 0, 0);
        for (int c = 0; c < 6; c++)
            zt_render_mapchannel(static_cast<float>(c), 0);
    }
    EXPECT_EQ(ptr_teng3d.nbfreevertex, 256);
    EXPECT_EQ(ptr_teng3d.clipb[255].x, 255.0f);
    EXPECT_EQ(ptr_trenderdirect.nbchannel, 4);
    EXPECT_EQ(ptr_teng3d.clipb[0].u[3], 3.0f);
    // A new vertex starts with zero texture coordinates.
    zt_render_begin(zt_renderkind_screen);
    // Slot 0 is used again and its u[3] held 3 from the first polygon, so the zero shows that the
    // vertex call clears old coordinates.
    zt_render_vertex(0, 0, 1, 0, 0, 0);
    EXPECT_EQ(ptr_teng3d.clipb[0].u[3], 0.0f);
}

// The quad without texture coordinates gives one face. The triangle carries two coordinates per
// vertex and gives one face per channel, so three faces are expected in all, with the abort called
// before the end.
TEST_F(Immediate, ShadingTakesSlotsModesAndMaterials)
{
    screen(64, 48);
    install();
    zt_tmaterial3d* materials = material(zt_bitmap_create("m", 8, 8, 16));
    // The loaded array holds one material, so index 0 is the only one in range and index 5 below
    // lies outside it.
    zt_material3d_render3dloadmaterial(1, materials);
    zt_render_shader(0, 0, 255, 1, 2, 3, 2);
    zt_render_shader(1, 5, 255, 1, 2, 3, 40);
    // Channel 9 does not exist, since a vertex has four. The call must leave the settings of
    // channels 0 and 1 alone.
    zt_render_shader(9, 5, 255, 1, 2, 3, 40);
    zt_recordframe([] {
        screenquad(10.0f);
        zt_render_begin(zt_renderkind_screen);
        for (float x : {0.0f, 256.0f, 0.0f}) {
            zt_render_vertex(x, x == 0 ? 0.0f : 256.0f, 10, 255, 255, 255);
            // Each call fills the next channel of the latest vertex, so two calls in a row set
            // channels 0 and 1.
            zt_render_mapchannel(0, 0);
            zt_render_mapchannel(0, 0);
        }
        zt_render_abort();
        zt_render_end();
    });
    const auto& faces = zt_recordedfaces();
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].material, materials);
    EXPECT_EQ(faces[1].material, materials);
    // The second channel's index lies outside the loaded array; its mode 40 acts as null.
    EXPECT_EQ(faces[2].material, nullptr);
    EXPECT_EQ(faces[2].mode, 0);
    zt_material3d_render3dunloadmaterial(0, nullptr);
}

// The same triangle that the near plane cuts into a quad in the software case arrives here with
// its three corners. The w field then carries the view depth itself, -5 for the corner behind the
// camera, and not a reciprocal.
TEST_F(Immediate, BackEndThatClipsGetsViewSpacePolygons)
{
    screen(64, 48);
    // Set before install, so that the pipeline is installed with the hardware setting already in
    // place.
    zt_lowdriver_sethardware3d(1);
    install(32);
    zt_render_camera(0, 0, 0, &kIdentity);
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] {
        zt_render_begin(zt_renderkind_twosided);
        zt_render_vertex(-1, -1, 5, 255, 255, 255);
        zt_render_vertex(1, -1, 5, 255, 255, 255);
        zt_render_vertex(0, 1, -5, 255, 255, 255);
        zt_render_end();
        screenquad(10.0f);
    });
    ASSERT_EQ(zt_recordedfaces().size(), 2u);
    EXPECT_EQ(zt_recordedfaces()[0].vertices.size(), 3u);
    EXPECT_EQ(zt_recordedfaces()[0].vertices[2].w, -5.0f);
    EXPECT_EQ(zt_recordedfaces()[0].vertices[0].r, 255.0f);
    // The screen quad is centred on the projection centre: x = z (x - 128) scale W / 256.
    EXPECT_FLOAT_EQ(zt_recordedfaces()[1].vertices[0].x, 10.0f * -128.0f * ptr_teng3d.projectionscale * 64.0f / 256.0f);
}

// Clipping the comb at the left edge would keep 121 corners and add 240 crossing points, 361 in
// all from 241 given vertices. Such a polygon is dropped whole and not cut short.
TEST_F(Immediate, PolygonsThatWouldOverflowTheirReserveAreDropped)
{
    screen(64, 48);
    install(0, 400);
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] {
        // A comb whose teeth cross the left edge 120 times.
        zt_render_begin(zt_renderkind_screen);
        for (int i = 0; i < 240; i++)
            zt_render_vertex(i % 2 == 0 ? -20.0f : 20.0f, static_cast<float>(i), 10, 255, 255, 255);
        zt_render_vertex(100, 256, 10, 255, 255, 255);
        zt_render_end();
    });
    EXPECT_TRUE(zt_recordedfaces().empty());
    // The dropped polygon must also hand its points back, or each one would shrink the pool for
    // the polygons after it.
    EXPECT_EQ(zt_memarray_getnbusedcell(ptr_teng3d.pointpool), 0);
}

// --- Primitives.

TEST_F(Immediate, PointIsASpriteOfOnePointTwoFivePixels)
{
    screen(640, 528);
    install();
    zt_render_point(320, 264, 10);
    // The buffer holds grid units: 1.25 pixels on a screen 640 wide are 1.25 * 256 / 640 = 0.5.
    EXPECT_FLOAT_EQ(ptr_teng3d.clipb[1].x - ptr_teng3d.clipb[0].x, 0.5f);
    EXPECT_EQ(ptr_teng3d.clipb[0].u[0], 0.0f);
    EXPECT_EQ(ptr_teng3d.clipb[0].v[0], 255.0f);
}

// Position is the centre and size the full extent: 128 - 256 / 2 = 0 and 128 + 256 / 2 = 256 on
// the grid. The corners start at the bottom left, and the third is the top right.
TEST_F(Immediate, SpriteCoversTheRectangle)
{
    screen(64, 48);
    install();
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] { zt_render_sprite(128, 128, 5, 256, 256); });
    ASSERT_EQ(zt_recordedfaces().size(), 1u);
    const auto& v = zt_recordedfaces()[0].vertices;
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 48.0f);
    EXPECT_EQ(v[2].x, 64.0f);
    EXPECT_EQ(v[2].y, 0.0f);
}

// From 20 units in front, only the box's -z side faces the camera, and the other five are culled.
// With the camera moved inside the box and the sphere, each side faces away and nothing is
// recorded, which proves the outward winding.
TEST_F(Immediate, BoxAndSphereFaceOutwards)
{
    screen(64, 48);
    install(0, 400);
    zt_render_camera(0, 0, -20, &kIdentity);
    zt_render_shader(0, 0, 255, 255, 255, 255, 2);
    zt_recordframe([] { zt_render_box(0, 0, 0, 2, 2, 2); });
    ASSERT_EQ(zt_recordedfaces().size(), 1u);
    // The -z quad: (+ + -), (+ - -), (- - -), (- + -).
    EXPECT_EQ(zt_recordedfaces()[0].vertices[0].x, zt_recordedfaces()[0].vertices[1].x);
    EXPECT_GT(zt_recordedfaces()[0].vertices[0].x, zt_recordedfaces()[0].vertices[2].x);
    zt_recordframe([] {
        zt_render_box(0, 0, -20, 2, 2, 2);
        zt_render_sphere(0, 0, -20, 3, 6);
    });
    EXPECT_TRUE(zt_recordedfaces().empty());
    // One segment is too few for a solid, yet the sphere must still draw something, made of
    // triangles and quads.
    zt_recordframe([] { zt_render_sphere(0, 0, 0, 3, 1); });
    EXPECT_FALSE(zt_recordedfaces().empty());
    for (const auto& f : zt_recordedfaces())
        EXPECT_TRUE(f.vertices.size() == 3 || f.vertices.size() == 4);
}

// A full turn is 8192 units and the rings span half of it. Ring 3 of 4 is 3 * 4096 / 4 = 3072 and
// column 3 of 4 is 3 * 8192 / 4 = 6144. Ring 4 is the bottom pole, where y is -1 for radius 1.
TEST_F(Immediate, SphereRingsAndColumns)
{
    screen(64, 48);
    install();
    zt_render_sphere(0, 0, 0, 1, 4);
    // The last polygon closes the bottom cap: (3, 3), (3, 4), (4, 4).
    ASSERT_EQ(ptr_teng3d.nbfreevertex, 3);
    const zt_teng3dpoint* v = ptr_teng3d.clipb;
    EXPECT_FLOAT_EQ(v[0].y, zt_eng3d_getfcos(3072));
    EXPECT_FLOAT_EQ(v[0].z, zt_eng3d_getfsin(6144) * zt_eng3d_getfsin(3072));
    EXPECT_FLOAT_EQ(v[2].y, -1.0f);
    EXPECT_EQ(v[0].u[0], 255.0f * 3.0f / 4.0f);
    EXPECT_EQ(v[2].v[0], 255.0f);
}

// --- Debug drawing.

class FastDraw : public RenderTest
{
protected:
    // The clipping rectangle, columns 2 to 13 and rows 3 to 12, is smaller than the 16 x 16
    // screen, so a stray pixel outside it can be seen. The 2D debug calls count from its corner:
    // (0, 0) lands on pixel (2, 3).
    void SetUp() override
    {
        RenderTest::SetUp();
        screen(16, 16, 0);
        install();
        zt_eng3d_setclipping(2, 13, 3, 12, 1000);
    }
    // Works because the screen starts at 0, so the tests must draw in colours other than 0.
    int count()
    {
        int n = 0;
        for (uint16_t p : pixels())
            n += p != 0 ? 1 : 0;
        return n;
    }
};

TEST_F(FastDraw, LinesStopOneStepShortOfTheirEnd)
{
    zt_render_fastline2d(0xFFFF, 0, 0, 10, 0);
    for (int x = 2; x <= 11; x++)
        EXPECT_EQ(pixel(x, 3), 0xFFFF) << x;
    EXPECT_EQ(pixel(12, 3), 0);
    EXPECT_EQ(count(), 10);
    pixels().assign(pixels().size(), 0);
    // A line of no length still paints its one starting pixel.
    zt_render_fastline2d(0xF800, 0, 0, 0, 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(pixel(2, 3), 0xF800);
}

TEST_F(FastDraw, LinesAreClippedToTheRectangle)
{
    // This line lies wholly above the rectangle. The ones after it cross the rectangle, reach far
    // past it or hold values that are not numbers, and must neither hang nor write outside.
    zt_render_fastline2d(0xFFFF, 0, -5, 10, -1);
    EXPECT_EQ(count(), 0);
    zt_render_fastline2d(0xFFFF, -40, -40, 50, 50);
    zt_render_fastline2d(0xFFFF, 1e30f, -1e30f, -1e30f, 1e30f);
    zt_render_fastline2d(0xFFFF, std::nanf(""), 0, 5, std::nanf(""));
    zt_render_fastsphere2d(0xFFFF, 5, 5, 40);
    zt_render_fastsphere2d(0xFFFF, 5, 5, 4);
    // Shows that something was drawn, as the check for untouched pixels would also pass on an
    // empty screen.
    EXPECT_GT(count(), 0);
    EXPECT_TRUE(untouchedoutside(2, 13, 3, 12, 0));
}

// The limit is inclusive: depth 0.999 paints nothing and depth 1.0 one pixel. The call with a null
// matrix only has to return, and the box around depth 10 then adds pixels inside the rectangle.
TEST_F(FastDraw, ProjectedPointsNeedDepthOne)
{
    ptr_teng3d.projectionscale = 1.0f;
    zt_render_fastpoint3d(0, 0, 0, &kIdentity, 0, 0, 0.999f, 0xFFFF);
    EXPECT_EQ(count(), 0);
    zt_render_fastpoint3d(0, 0, 0, &kIdentity, 0, 0, 1.0f, 0xFFFF);
    EXPECT_EQ(count(), 1);
    zt_render_fastpoint3d(0, 0, 0, nullptr, 0, 0, 1.0f, 0xFFFF);
    zt_render_fastbox3d(0, 0, -10, &kIdentity, 0, 0, 0, 1, 1, 1, 0x07E0);
    EXPECT_GT(count(), 1);
    EXPECT_TRUE(untouchedoutside(2, 13, 3, 12, 0));
}

TEST_F(FastDraw, DebugTextUsesTheThirdFontAndItsCursor)
{
    zt_render_fastprint("A", 0xFFFF);
    EXPECT_EQ(count(), 0);
    // With no third font the text is skipped, but the cursor still moves down one line of 12.
    EXPECT_EQ(ptr_teng3d.debugtextcursor, 12);
    // Three fonts, the third a solid 8 x 12 cell for every character.
    zt_twinboxfont fonts[3] = {};
    fonts[2].bitmap = zt_bitmap_create("font", 8 * 16, 12 * 6, 32);
    for (int y = 0; y < 72; y++)
        for (int x = 0; x < 128; x++)
            zt_bitmap_setrawpixel(fonts[2].bitmap, x, y, static_cast<int>(0xFFFFFFFFu));
    fonts[2].sizex = 8;
    fonts[2].sizey = 12;
    for (auto& w : fonts[2].cellsize)
        w = 8;
    // The font table is replaced by a local array. The old count and pointer must go back before
    // the test returns, or later prints would read a dead stack frame.
    const int32_t saved = ptr_twinbox.nbfont;
    zt_twinboxfont* savedfont = ptr_twinbox.font;
    ptr_twinbox.nbfont = 3;
    ptr_twinbox.font = fonts;
    ptr_teng3d.debugtextcursor = 0;
    zt_render_fastprint("\t", 0xF800);
    // One cell from the rectangle's left + 2, rows from top + 2, clipped at its right and bottom;
    // the font's white (255) times the colour's red 248 gives 240.
    EXPECT_EQ(pixel(3, 5), 0);
    // Red 240 is 240 >> 3 = 30 in five bits, and 30 << 11 is 0xF000.
    EXPECT_EQ(pixel(4, 5), 0xF000);
    EXPECT_EQ(pixel(11, 12), 0xF000);
    EXPECT_EQ(pixel(12, 5), 0);
    EXPECT_EQ(pixel(4, 4), 0);
    // The flush at the end of a frame sends the text cursor back to the top.
    zt_eng3d_flush();
    EXPECT_EQ(ptr_teng3d.debugtextcursor, 0);
    ptr_twinbox.nbfont = saved;
    ptr_twinbox.font = savedfont;
    zt_bitmap_free(fonts[2].bitmap);
}

// --- Fonts printed through the immediate renderer.

using FontIn3D = RenderTest;

// A picture font gives one face per pixel that is opaque enough, a material font one quad per
// character. The target and depth live in the global font state, so both are reset at the end.
TEST_F(FontIn3D, PictureGlyphsBecomePointsAndMaterialGlyphsQuads)
{
    screen(64, 48);
    install();
    // Two 4 x 4 glyphs "A" and "B"; "A" has three pixels of alpha 128 or more, "B" none.
    zt_tfont picture = {};
    picture.bitmap = zt_bitmap_create("glyphs", 8, 4, 32);
    picture.startchar = 'A';
    picture.nbchar = 2;
    picture.charsizex = picture.charsizey = 4;
    picture.screensizex = picture.screensizey = 4.0f;
    picture.nbcharx = 2;
    zt_bitmap_setrawpixel(picture.bitmap, 0, 0, static_cast<int>(0xFFFFFFFFu));
    zt_bitmap_setrawpixel(picture.bitmap, 3, 3, static_cast<int>(0x80808080u));
    zt_bitmap_setrawpixel(picture.bitmap, 1, 2, static_cast<int>(0x80808080u));
    // Alpha 0x7F is 127, one below the limit, so this pixel gives no point. The same value at
    // column 5 falls in "B", which therefore stays empty.
    zt_bitmap_setrawpixel(picture.bitmap, 2, 2, static_cast<int>(0x7F7F7F7Fu));
    zt_bitmap_setrawpixel(picture.bitmap, 5, 1, static_cast<int>(0x7F7F7F7Fu));
    ptr_tglobalfont.target = reinterpret_cast<void*>(ZT_FONT_TARGETPOINTS);
    ptr_tglobalfont.depth = 10.0f;
    zt_recordframe([&] { zt_font_strprint(&picture, "AB", 7, 255, 0, 0, 4.0f, 4.0f); });
    EXPECT_EQ(zt_recordedfaces().size(), 3u);
    // The points go to the renderer, so the screen buffer must stay untouched.
    EXPECT_EQ(pixel(0, 0), 0);
    // A material glyph is one quad whatever the target, in the print's alpha.
    zt_tfont material = picture;
    material.bitmap = nullptr;
    material.type = 2;
    material.materialindex = 0;
    zt_recordedfaces().clear();
    zt_recordframe([&] { zt_font_strprint(&material, "BA", 7, 255, 0, 0, 4.0f, 4.0f); });
    ASSERT_EQ(zt_recordedfaces().size(), 2u);
    EXPECT_EQ(zt_recordedfaces()[0].alpha, 7);
    EXPECT_EQ(zt_recordedfaces()[0].mode, 25);
    EXPECT_EQ(zt_recordedfaces()[0].vertices.size(), 4u);
    ptr_tglobalfont.target = nullptr;
    ptr_tglobalfont.depth = 0.0f;
    zt_bitmap_free(picture.bitmap);
}

} // namespace
