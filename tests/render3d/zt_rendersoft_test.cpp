/*
 * Tests the software back end on small screens, from whole scenes down to single spans, depth runs
 * and textures. Most tests build vertices with the helpers below, send them through face and then
 * read the pixels or zt_render_zbuffer. The scene tests compare with stored pictures, the others
 * with values worked out by hand. Depths are stored as 512 / w, so smaller is nearer. Each test
 * installs the back end after setting its screen, and a test that repeats the set-up uninstalls
 * between passes.
 */
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "tests/render3d/zt_rendertest.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/files/zt_file.hpp"

namespace {

using RenderSoft = RenderTest;

// A vertex at depth 1 / w with colour and texture coordinates as the pipeline sends them:
// gouraud colours and coordinates times 65536 w, flat colours plain.
zt_trendervertex flat(float x, float y, float r, float g, float b, float w = 1.0f) { return {x, y, w, r, g, b, 0, 0}; }
// Scaling by w lets the values run linearly across the screen, with perspective recovered by
// dividing by w at a pixel. Colour 255 at w 0.5 is sent as 255 * 65536 * 0.5 = 8355840.
zt_trendervertex shaded(float x, float y, float r, float g, float b, float w = 1.0f)
{
    return {x, y, w, r * 65536.0f * w, g * 65536.0f * w, b * 65536.0f * w, 0, 0};
}
// Only the texture coordinates are scaled. The colour stays plain because it holds for the whole
// face, and its default is full white.
zt_trendervertex mapped(float x, float y, float u, float v, float w = 1.0f, float r = 255, float g = 255, float b = 255)
{
    return {x, y, w, r, g, b, u * 65536.0f * w, v * 65536.0f * w};
}
// Takes position and scaled colours from shaded and adds coordinates scaled in the same way, so
// colour and texture share one perspective.
zt_trendervertex gourmapped(float x, float y, float u, float v, float r, float g, float b, float w = 1.0f)
{
    zt_trendervertex p = shaded(x, y, r, g, b, w);
    p.u = u * 65536.0f * w;
    p.v = v * 65536.0f * w;
    return p;
}

// Keeps the top 5, 6 and 5 bits and drops the rest: (100, 100, 100) gives 96 << 8 | 100 << 3 | 12,
// which is 0x632C.
uint16_t rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// A picture of a checker of two colours in cells of cell pixels, at a size and depth.
zt_tbitmap* checker(int size, int bits, int cell, uint32_t a, uint32_t b)
{
    // Painted at 32 bits and converted afterwards, so callers give both colours in one layout
    // whatever depth they ask for. The cell at the origin is even and takes b: with cells of 8,
    // pixel (0, 0) is b and pixel (8, 0) is a.
    zt_tbitmap* picture = zt_bitmap_create("checker", size, size, 32);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            zt_bitmap_setrawpixel(picture, x, y, static_cast<int>(((x / cell + y / cell) & 1) != 0 ? a : b));
    zt_bitmap_convert(picture, bits);
    return picture;
}

// Opaque 32-bit pixel values: alpha + red << 8 + green << 16 + blue << 24.
constexpr uint32_t kOrange = 0xFF | 250u << 8 | 150u << 16 | 40u << 24;
constexpr uint32_t kBlue = 0xFF | 30u << 8 | 60u << 16 | 220u << 24;

// --- Golden images: each scene drawn on a 64 x 48 screen and compared pixel for pixel with its
// fixture (written instead when ZT_UPDATE_GOLDEN is set).

void golden(const std::vector<uint16_t>& pixels, const std::string& name)
{
    const std::string path = std::string(ZT_RENDER_FIXTURES) + "/" + name + ".raw";
    // In this mode the fixture is written and nothing is compared, so the test passes whatever was
    // drawn.
    if (std::getenv("ZT_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::binary);
        for (uint16_t p : pixels) {
            // Written low byte first by hand, so the fixtures do not depend on the byte order of
            // the machine.
            const char bytes[2] = {static_cast<char>(p & 0xFF), static_cast<char>(p >> 8)};
            out.write(bytes, 2);
        }
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::vector<uint16_t> expected;
    char bytes[2];
    // Each byte goes through uint8_t before the shift and the or, because a plain char may be
    // signed and a byte such as 0xF8 would then spread its sign into the high bits.
    while (in.read(bytes, 2))
        expected.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8));
    // The loop below indexes both arrays with one counter, so their sizes must agree first.
    ASSERT_EQ(expected.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); i++)
        ASSERT_EQ(expected[i], pixels[i]) << name << " pixel " << i % 64 << ", " << i / 64;
}

// Draws an opaque triangle, a half transparent one and an added band over each other, so the order
// of the faces matters.
TEST_F(RenderSoft, GoldenFlat)
{
    screen(64, 48);
    install();
    face(nullptr, 255, 2, {flat(2, 3, 200, 100, 50), flat(60, 10, 200, 100, 50), flat(20, 45, 200, 100, 50)});
    face(nullptr, 128, 3, {flat(30, 0, 40, 200, 255), flat(63, 40, 40, 200, 255), flat(5, 30, 40, 200, 255)});
    face(nullptr, 0, 4,
         {flat(0, 20, 60, 60, 60), flat(64, 20, 60, 60, 60), flat(64, 30, 60, 60, 60), flat(0, 30, 60, 60, 60)});
    golden(pixels(), "flat");
}

// The corners have different w, so the picture also fixes the perspective of the colours.
TEST_F(RenderSoft, GoldenGouraud)
{
    screen(64, 48);
    install();
    face(nullptr, 255, 7, {shaded(1, 1, 255, 0, 0), shaded(62, 8, 0, 255, 0, 0.5f), shaded(10, 46, 0, 0, 255, 0.25f)});
    face(nullptr, 100, 8, {shaded(40, 2, 255, 255, 255), shaded(63, 47, 0, 0, 0), shaded(20, 40, 255, 255, 0)});
    golden(pixels(), "gouraud");
}

TEST_F(RenderSoft, GoldenTextured)
{
    screen(64, 48);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* texture = material(checker(64, 32, 8, kOrange, kBlue));
    // Without a texture the face would draw nothing, and a fixture written in that state would be
    // an empty picture.
    ASSERT_NE(zt_render_gettexture(texture), nullptr);
    // A quad leaning away: its far side at depth 4.
    face(texture, 255, 12,
         {mapped(4, 44, 0, 255, 1.0f), mapped(60, 44, 255, 255, 1.0f), mapped(44, 6, 255, 0, 0.25f),
          mapped(20, 6, 0, 0, 0.25f)});
    golden(pixels(), "textured");
}

TEST_F(RenderSoft, GoldenGouraudTextured)
{
    screen(64, 48);
    install();
    zt_tmaterial3d* texture = material(checker(32, 32, 4, kOrange, kBlue));
    // Plain install flags lead to the 8-bit texture, so this scene covers that form. Its
    // coordinates reach 512, two full repeats of the texture.
    ASSERT_EQ(zt_render_gettexture(texture)->kind, ZT_RENDER_TEXTURE8);
    face(texture, 255, 19,
         {gourmapped(2, 2, 0, 0, 255, 255, 255), gourmapped(62, 4, 512, 0, 255, 64, 64, 0.5f),
          gourmapped(30, 46, 128, 384, 64, 64, 255)});
    golden(pixels(), "gouraudtextured");
}

TEST_F(RenderSoft, GoldenDepthTested)
{
    screen(64, 48);
    install();
    // Two faces crossing in depth, then a blended one that the depth buffer hides in part.
    face(nullptr, 255, 2, {flat(0, 0, 255, 0, 0, 1.0f), flat(63, 24, 255, 0, 0, 0.1f), flat(0, 47, 255, 0, 0, 1.0f)});
    // Both triangles run from w 1.0 to 0.1 but lean in opposite directions, so each is in front on
    // its own side and the depth buffer has to decide pixel by pixel.
    face(nullptr, 255, 2, {flat(63, 0, 0, 255, 0, 1.0f), flat(0, 24, 0, 255, 0, 0.1f), flat(63, 47, 0, 255, 0, 1.0f)});
    face(nullptr, 255, 4,
         {flat(10, 10, 0, 0, 200, 0.4f), flat(54, 10, 0, 0, 200, 0.4f), flat(32, 40, 0, 0, 200, 0.4f)});
    zt_render_wire16(255, 255, 255, 0.0f, 47.0f, 0.3f, 63.0f, 0.0f, 0.3f);
    golden(pixels(), "depthtested");
}

// Nearer bars across rows 10 to 37 of a 64-pixel screen, with gaps of 1, 2, 3 ... pixels
// between them at both parities: the faces drawn behind show in runs of every length.
class RenderRuns : public RenderTest
{
protected:
    // Starts each bar one gap after the last and makes it two columns wide after an odd gap and
    // one after an even gap. The first covers columns 1 and 2, the second column 5, the third
    // columns 9 and 10, and gap 9 is the last that fits. The bars lie at w 1.0 and must be drawn
    // first, because later faces find their depths in the buffer and are cut into runs.
    void bars()
    {
        int x = 0;
        for (int gap = 1; x + gap < 64; gap++) {
            x += gap;
            const int right = x + 1 + gap % 2;
            face(nullptr, 255, 2,
                 {flat(x, 10, 90, 90, 90), flat(right, 10, 90, 90, 90), flat(right, 38, 90, 90, 90),
                  flat(x, 38, 90, 90, 90)});
            x = right;
        }
    }
};

// Opaque gouraud runs in channels that clamp at both ends, saturate and wrap, from a face
// reaching past the screen's sides.
TEST_F(RenderRuns, GoldenGouraud)
{
    screen(64, 48);
    install();
    bars();
    // Channel values lie far outside 0 .. 255 on purpose, and the corners lie left and right of
    // the screen, so spans start in the middle of their gradients.
    face(nullptr, 255, 7,
         {shaded(-20, 0, -300, 40000, 600, 0.25f), shaded(80, 3, 600, 60000, -40000, 0.5f),
          shaded(70, 47, 128, 300, 128, 0.25f), shaded(-10, 47, 255, -20, 0, 0.3f)});
    golden(pixels(), "gouraudruns");
}

// Alpha-textured runs of every length between nearer bars over a shaded background: 12-bit
// texels of every nibble, face colours and alphas at the ends of 0 .. 256 and past them.
TEST_F(RenderRuns, GoldenTexturedAlpha)
{
    screen(64, 48);
    install(ZT_ENG3D_HIGHQUALITY);
    // The orange cells have alpha 0, which leads to the 12-bit texture with alpha that this test
    // needs.
    zt_tmaterial3d* texture = material(checker(64, 32, 8, kOrange & 0xFFFFFF00u, kBlue));
    zt_tbitmap* texels = zt_render_gettexture(texture)->picture;
    // Both checks guard the loop below, which writes 512 * 512 texels of two bytes straight into
    // the picture and would run past its end on a smaller or narrower one.
    ASSERT_EQ(zt_render_gettexture(texture)->kind, ZT_RENDER_TEXTURE12);
    ASSERT_EQ(zt_bitmap_getsizex(texels) * zt_bitmap_getsizey(texels), 512 * 512);
    // A fixed start value makes the same texels on each run, which a stored picture requires. The
    // top byte is used because the low bits of such a generator repeat after a short cycle.
    uint32_t seed = 1;
    for (int i = 0; i < 512 * 512 * 2; i++) {
        seed = seed * 1103515245u + 12345u;
        texels->picture[i] = static_cast<unsigned char>(seed >> 24);
    }
    bars();
    face(nullptr, 255, 7,
         {shaded(0, 0, 255, 255, 255, 0.1f), shaded(64, 0, 0, 0, 0, 0.1f), shaded(64, 48, 255, 0, 128, 0.1f),
          shaded(0, 48, 0, 255, 40, 0.1f)});
    struct tband
    {
        int alpha;
        float r, g, b;
    };
    // Four bands of 12 rows fill the 48 rows. They try alpha and colour just below, at and above
    // 256, where a wrong limit would show first.
    const tband bands[] = {{255, 255, 255, 255}, {256, 0, 128, 256}, {100, 300, 40, 256}, {257, 200, 200, 200}};
    for (int i = 0; i < 4; i++) {
        const tband& c = bands[i];
        const float top = static_cast<float>(12 * i);
        face(texture, c.alpha, 18,
             {mapped(-5, top, 0, 0, 0.5f, c.r, c.g, c.b), mapped(70, top, 700, 30, 0.25f, c.r, c.g, c.b),
              mapped(70, top + 12, 650, 400, 0.25f, c.r, c.g, c.b),
              mapped(-5, top + 12, 10, 380, 0.5f, c.r, c.g, c.b)});
    }
    golden(pixels(), "texturedalpharuns");
}

// --- Polygon set-up.

int painted(const RenderSoft& t, int width, int height, uint16_t background)
{
    int n = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            n += t.pixel(x, y) != background ? 1 : 0;
    return n;
}

// Rows and columns include their first edge and leave out their last, so faces that share an edge
// do not paint a pixel twice. The second face lists the corners the other way round and must cover
// the same 100 pixels.
TEST_F(RenderSoft, TrianglesFillRowsAndColumnsHalfOpen)
{
    screen(32, 32);
    install();
    // Rows of y 10.9 to 20.0 are 10 to 19; columns of x 5 to 15 are 5 to 14, whatever the winding.
    face(nullptr, 255, 2,
         {flat(5, 10.9f, 255, 255, 255), flat(15, 10.9f, 255, 255, 255), flat(15, 20, 255, 255, 255),
          flat(5, 20, 255, 255, 255)});
    EXPECT_EQ(pixel(5, 10), 0xFFFF);
    EXPECT_EQ(pixel(14, 19), 0xFFFF);
    EXPECT_EQ(pixel(15, 15), 0);
    EXPECT_EQ(pixel(10, 20), 0);
    EXPECT_EQ(pixel(10, 9), 0);
    EXPECT_EQ(painted(*this, 32, 32, 0), 10 * 10);
    zt_eng3d_clearscreen();
    face(nullptr, 255, 2,
         {flat(5, 20, 255, 255, 255), flat(15, 20, 255, 255, 255), flat(15, 10.9f, 255, 255, 255),
          flat(5, 10.9f, 255, 255, 255)});
    EXPECT_EQ(painted(*this, 32, 32, 0), 10 * 10);
}

// The first triangle lies between y 5.2 and 5.9, so all its corners fall in row 5 and it spans no
// full step. Modes 0 and 26 draw nothing, and neither does a textured mode that finds no texture.
TEST_F(RenderSoft, DegenerateAndNullFacesDrawNothing)
{
    screen(32, 32);
    install();
    face(nullptr, 255, 2, {flat(1, 5.2f, 255, 255, 255), flat(30, 5.9f, 255, 255, 255), flat(9, 5.5f, 255, 255, 255)});
    face(nullptr, 255, 0, {flat(1, 1, 255, 255, 255), flat(30, 1, 255, 255, 255), flat(9, 30, 255, 255, 255)});
    face(nullptr, 255, 26, {flat(1, 1, 255, 255, 255), flat(30, 1, 255, 255, 255), flat(9, 30, 255, 255, 255)});
    // A textured mode without material, and a material without software texture.
    face(nullptr, 255, 12, {mapped(1, 1, 0, 0), mapped(30, 1, 255, 0), mapped(9, 30, 0, 255)});
    zt_tmaterial3d* bare = zt_material3d_new();
    face(bare, 255, 19, {mapped(1, 1, 0, 0), mapped(30, 1, 255, 0), mapped(9, 30, 0, 255)});
    zt_material3d_free(bare);
    EXPECT_EQ(painted(*this, 32, 32, 0), 0);
}

TEST_F(RenderSoft, WireModeDrawsClosedOutlines)
{
    screen(32, 32);
    install();
    // The outline is closed from the last corner back to the first: pixel (2, 10) lies on that
    // edge.
    face(nullptr, 255, 1, {flat(2, 2, 255, 255, 255), flat(20, 2, 255, 255, 255), flat(2, 20, 255, 255, 255)});
    EXPECT_EQ(pixel(2, 2), 0xFFFF);
    EXPECT_EQ(pixel(10, 2), 0xFFFF);
    EXPECT_EQ(pixel(2, 10), 0xFFFF);
    EXPECT_EQ(pixel(5, 5), 0);
    // Wireframe: every mode as a white outline, even with colour 0.
    zt_eng3d_switchtowireframe();
    face(nullptr, 255, 2, {flat(25, 25, 0, 0, 0), flat(30, 25, 0, 0, 0), flat(25, 30, 0, 0, 0)});
    EXPECT_EQ(pixel(27, 25), 0xFFFF);
    EXPECT_EQ(pixel(26, 26), 0);
}

TEST_F(RenderSoft, ClearFillsTheRectangleOnly)
{
    // The starting colour differs from those used for clearing, so pixels outside the rectangle
    // show whether the clear touched them.
    screen(16, 16, 0x1234);
    install();
    zt_eng3d_setclipping(2, 9, 3, 12, 1000);
    zt_eng3d_setbackgroundcolor(255, 0, 0);
    zt_eng3d_clearscreen();
    EXPECT_EQ(pixel(2, 3), 0xF800);
    EXPECT_EQ(pixel(9, 12), 0xF800);
    EXPECT_TRUE(untouchedoutside(2, 9, 3, 12, 0x1234));
    // Left and right are swapped, which makes an empty rectangle. The clear must then do nothing,
    // and pixel (5, 5) keeps the red of the clear before.
    zt_eng3d_setclipping(9, 2, 3, 12, 1000);
    zt_eng3d_setbackgroundcolor(0, 0, 255);
    zt_eng3d_clearscreen();
    EXPECT_EQ(pixel(5, 5), 0xF800);
}

// A span never writes outside the clipping rectangle, whatever the vertices hold.
TEST_F(RenderSoft, SpansStayInsideTheRectangle)
{
    screen(16, 16, 0x0841);
    install();
    zt_eng3d_setclipping(4, 11, 3, 12, 1000);
    zt_tmaterial3d* texture = material(checker(16, 32, 2, kOrange, kBlue));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each mode gets four faces: huge coordinates, corners outside on several sides with uneven w,
    // infinite or undefined positions, and w that is negative, zero or undefined. None may write
    // outside the rectangle.
    for (int mode : {2, 3, 7, 9, 12, 16, 19, 23, 1}) {
        face(texture, 200, mode, {mapped(-1e9f, -3e9f, 0, 0), mapped(2e9f, 5, 9e9f, 0), mapped(8, 4e9f, 0, -9e9f)});
        face(texture, 200, mode,
             {mapped(-40, -40, 0, 0, 0.001f), mapped(60, -10, 255, 0, 4.0f), mapped(5, 70, 0, 255)});
        face(texture, 200, mode, {mapped(nan, 5, 0, 0), mapped(10, inf, 0, 0), mapped(8, 8, 0, 0)});
        face(texture, 200, mode, {mapped(5, 5, 0, 0, -1.0f), mapped(10, 5, 0, 0, 0.0f), mapped(8, 8, 0, 0, nan)});
    }
    zt_render_wire16(255, 255, 255, -100.0f, -100.0f, 1.0f, 100.0f, 300.0f, 1.0f);
    // Shows that at least one face reached the inside, as the last check alone would pass on an
    // untouched screen.
    EXPECT_NE(pixel(7, 7), 0x0841);
    EXPECT_TRUE(untouchedoutside(4, 11, 3, 12, 0x0841));
}

// --- Depth buffer.

TEST_F(RenderSoft, DepthTestRunsAndTies)
{
    screen(16, 4);
    install();
    // 512 is the stored depth for w 1.0.
    for (int x = 0; x < 16; x++)
        zt_render_zbuffer[x] = 512;
    // 100 is nearer than 512, so these two pixels hide the span and split it into columns 0 to 3
    // and 6 to 9.
    zt_render_zbuffer[4] = zt_render_zbuffer[5] = 100;
    // Depth 1 everywhere (512): ties pass, the nearer pixels 4 and 5 split the span.
    ASSERT_EQ(zt_render_zbufferspanreadonly(0, 9, 0, 9, 0, 1.0f, 1.0f), 2);
    EXPECT_EQ(ptr_trenderzbufscan[0].first, 0);
    EXPECT_EQ(ptr_trenderzbufscan[0].last, 3);
    EXPECT_EQ(ptr_trenderzbufscan[1].first, 6);
    EXPECT_EQ(ptr_trenderzbufscan[1].last, 9);
    // Both pixels of this span are hidden, so there is no run at all.
    EXPECT_EQ(zt_render_zbufferspanreadonly(4, 5, 4, 5, 0, 1.0f, 1.0f), 0);
    // Depth 512 / 2.0 = 256 beats 512 but not 100, so there are two runs again. Unlike the
    // read-only form, this call also stores the new depth in the pixels that pass.
    EXPECT_EQ(zt_render_zbufferspan(0, 15, 0, 15, 0, 2.0f, 2.0f), 2);
    EXPECT_EQ(zt_render_zbuffer[7], 256u);
    zt_render_zbufferreset();
    EXPECT_EQ(zt_render_zbuffer[7], 0xFFFFFFFFu);
}

// Converting a float outside the range of an unsigned integer is undefined in C++, so the limits
// must be applied before the conversion. Infinity and undefined values become the farthest depth,
// negative ones 0, and fractions are cut off.
TEST_F(RenderSoft, DepthsSaturate)
{
    EXPECT_EQ(zt_render_depth(512.0f / 0.0f), 0xFFFFFFFFu);
    EXPECT_EQ(zt_render_depth(512.0f / -1.0f), 0u);
    EXPECT_EQ(zt_render_depth(1e12f), 0xFFFFFFFFu);
    EXPECT_EQ(zt_render_depth(std::numeric_limits<float>::quiet_NaN()), 0xFFFFFFFFu);
    EXPECT_EQ(zt_render_depth(1023.9f), 1023u);
}

TEST_F(RenderSoft, BlendedFacesTestButNeverWriteDepth)
{
    screen(16, 16);
    install();
    face(nullptr, 128, 3,
         {flat(0, 0, 255, 255, 255, 0.5f), flat(16, 0, 255, 255, 255, 0.5f), flat(0, 16, 255, 255, 255, 0.5f)});
    EXPECT_EQ(zt_render_zbuffer[16 * 2 + 2], 0xFFFFFFFFu);
    // This face lies at depth 2048, behind the blended one at 1024. It only shows because the
    // blended face left the buffer at its cleared value.
    face(nullptr, 255, 2, {flat(0, 0, 255, 0, 0, 0.25f), flat(16, 0, 255, 0, 0, 0.25f), flat(0, 16, 255, 0, 0, 0.25f)});
    EXPECT_EQ(zt_render_zbuffer[16 * 2 + 2], 2048u);
    // Nearer blended face shows, farther one not.
    face(nullptr, 0, 4,
         {flat(0, 0, 0, 0, 255, 0.125f), flat(16, 0, 0, 0, 255, 0.125f), flat(0, 16, 0, 0, 255, 0.125f)});
    EXPECT_EQ(pixel(2, 2), 0xF800);
    // Depth 512 is in front of 2048, so blue is added to the red: 0xF800 + 0x001F = 0xF81F. The
    // face before lay at 512 / 0.125 = 4096 and was hidden.
    face(nullptr, 0, 4, {flat(0, 0, 0, 0, 255, 1.0f), flat(16, 0, 0, 0, 255, 1.0f), flat(0, 16, 0, 0, 255, 1.0f)});
    EXPECT_EQ(pixel(2, 2), 0xF81F);
}

// --- Flat and gouraud spans.

struct tblendcase
{
    int mode;
    int alpha;
    // One level serves for red, green and blue alike.
    int src;
    // The colour that fills the screen before the face is drawn.
    uint16_t destination;
    uint16_t expected;
};

// Add, subtract and multiply are given alpha 0 and still take effect, so the alpha counts for the
// transparent mode but not for these. Each case checks all 64 pixels, which covers the dither
// positions as well.
TEST_F(RenderSoft, FlatBlendsAndDither)
{
    const uint16_t grey = rgb565(100, 100, 100);
    const tblendcase cases[] = {
        {2, 255, 0, 0x1234, 0x0000},   // black stays black, dither dropped
        {2, 255, 255, 0x1234, 0xFFFF}, // white everywhere
        {4, 0, 200, grey, 0xFFFF},     // add saturates
        {5, 0, 200, grey, 0x0000},     // sub saturates
        {6, 0, 128, grey, grey},       // multiply by 128 keeps the destination
        {3, 0, 255, grey, grey},       // trans alpha 0: nothing
        {3, 255, 255, grey, 0xFFFF},   // trans alpha 255: the opaque routine
    };
    for (const tblendcase& c : cases) {
        screen(8, 8, c.destination);
        install();
        face(nullptr, c.alpha, c.mode,
             {flat(0, 0, c.src, c.src, c.src), flat(8, 0, c.src, c.src, c.src), flat(8, 8, c.src, c.src, c.src),
              flat(0, 8, c.src, c.src, c.src)});
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                ASSERT_EQ(pixel(x, y), c.expected) << "mode " << c.mode << " at " << x << ", " << y;
        // The next pass sets a new screen, so the pipeline of this one has to go first.
        zt_eng3d_uninstall();
    }
}

TEST_F(RenderSoft, FlatDitherFollowsTheTables)
{
    screen(8, 4);
    install();
    face(nullptr, 255, 2, {flat(0, 0, 4, 4, 4), flat(8, 0, 4, 4, 4), flat(8, 4, 4, 4, 4), flat(0, 4, 4, 4, 4)});
    // Red and blue 4 + table 1 reach 8 (field 1) where the table holds 4 or more. Row 0, one run from column 0: dither columns 0 1 2 3 0 1 2 3 give 0 4 2 6: fields 0 1 0 1.
    EXPECT_EQ(pixel(0, 0) >> 11, 0);
    EXPECT_EQ(pixel(1, 0) >> 11, 1);
    // Here 4 + 2 = 6 stays below 8, the first value that reaches the red field, while the next
    // column has 4 + 6 = 10.
    EXPECT_EQ(pixel(2, 0) >> 11, 0);
    EXPECT_EQ(pixel(3, 0) >> 11, 1);
    EXPECT_EQ(pixel(1, 0) & 31, 1);
}

TEST_F(RenderSoft, TransparentWhiteOverBlack)
{
    screen(4, 4);
    install();
    face(nullptr, 128, 3,
         {flat(0, 0, 255, 255, 255), flat(4, 0, 255, 255, 255), flat(4, 4, 255, 255, 255), flat(0, 4, 255, 255, 255)});
    // 127 + dither: red 127 + 0 at the first pixel of row 0.
    EXPECT_EQ(pixel(0, 0), rgb565(127, 127, 127));
    // The second column adds 4 to red and blue but only 2 to green, because green keeps one bit
    // more: 127 + 4 = 131 and 127 + 2 = 129.
    EXPECT_EQ(pixel(1, 0), rgb565(131, 129, 131));
}

// Two faces share the slanted edge from (17.6, 0) to (3.3, 32) and are added to a black screen. A
// level of 8 puts 1 in the red field, so a gap would read 0 and an overlap 2.
TEST_F(RenderSoft, SharedEdgesNeitherOverlapNorLeaveGaps)
{
    screen(32, 32);
    install();
    face(nullptr, 0, 4, {flat(0, 0, 8, 8, 8), flat(17.6f, 0, 8, 8, 8), flat(3.3f, 32, 8, 8, 8), flat(0, 32, 8, 8, 8)});
    face(nullptr, 0, 4,
         {flat(17.6f, 0, 8, 8, 8), flat(32, 0, 8, 8, 8), flat(32, 32, 8, 8, 8), flat(3.3f, 32, 8, 8, 8)});
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            ASSERT_EQ(pixel(x, y) >> 11, 1) << x << ", " << y;
}

TEST_F(RenderSoft, WireLineVisitsOneStepShortOfItsEnd)
{
    screen(32, 16);
    install();
    zt_render_wire16(255, 255, 255, 10.0f, 10.0f, 1.0f, 20.0f, 10.0f, 1.0f);
    for (int x = 10; x < 20; x++)
        EXPECT_EQ(pixel(x, 10), 0xFFFF) << x;
    EXPECT_EQ(pixel(20, 10), 0);
    EXPECT_EQ(pixel(9, 10), 0);
}

// --- Textured spans.

TEST_F(RenderSoft, MapVariantsMatchTheirOpaqueForms)
{
    // At alpha 255 the modes 13, 17 and 18 must give the same pixels as the opaque mode 12, and
    // mode 24 the same as mode 19. The coordinates run to 300, past the end of the texture, so
    // wrapping is compared too.
    screen(32, 32);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* texture = material(checker(64, 16, 4, kOrange, kBlue));
    ASSERT_EQ(zt_render_gettexture(texture)->kind, ZT_RENDER_TEXTURE16);
    const std::vector<zt_trendervertex> quad = {mapped(0, 0, 0, 0, 1.0f), mapped(32, 0, 300, 0, 0.5f),
                                                mapped(32, 32, 300, 300, 0.5f), mapped(0, 32, 0, 300, 1.0f)};
    face(texture, 255, 12, quad);
    const std::vector<uint16_t> opaque = pixels();
    for (int mode : {13, 17, 18, 24}) {
        zt_eng3d_clearscreen();
        // Mode 24 is compared with mode 19, which is drawn here in the same round with the same
        // vertices.
        face(texture, 255, mode == 24 ? 19 : mode, quad);
        const std::vector<uint16_t> reference = pixels();
        zt_eng3d_clearscreen();
        face(texture, 255, mode, quad);
        EXPECT_EQ(pixels(), mode == 24 ? reference : opaque) << "mode " << mode;
    }
    zt_eng3d_clearscreen();
    // At alpha 0 the transparent form leaves the screen as it was.
    face(texture, 0, 13, quad);
    EXPECT_EQ(painted(*this, 32, 32, 0), 0);
}

TEST_F(RenderSoft, ModulationOfWhiteLosesOneStep)
{
    screen(4, 4);
    install(ZT_ENG3D_HIGHQUALITY);
    const uint32_t white = 0xFFFFFFFFu;
    // Cells as large as the picture leave one single colour, so the texture coordinates do not
    // matter.
    zt_tmaterial3d* texture = material(checker(64, 16, 64, white, white));
    face(texture, 255, 12, {mapped(0, 0, 0, 0), mapped(4, 0, 0, 0), mapped(4, 4, 0, 0), mapped(0, 4, 0, 0)});
    // Texel 248 (RGB565 white read back) times 255 >> 8 is 247, plus dither 0.
    EXPECT_EQ(pixel(0, 0), rgb565(247, 251, 247));
}

TEST_F(RenderSoft, BinaryAndAlphaFollowTexelAlpha)
{
    // The two alphas lie on either side of the limit: 0x7F is rejected and 0x80 drawn.
    for (int threshold : {0x7F, 0x80}) {
        screen(8, 8);
        install();
        zt_tbitmap* picture = zt_bitmap_create("p", 8, 8, 8);
        zt_bitmap_setpalette(picture, 0, threshold, 255, 255, 255);
        zt_tmaterial3d* texture = material(picture);
        // Build the 8-bit texture by hand: every texel index 0 with this alpha.
        zt_trendertexture* t = static_cast<zt_trendertexture*>(texture->handle3d);
        ASSERT_NE(t, nullptr);
        t->kind = ZT_RENDER_TEXTURE8;
        // The texture made by the load is replaced, so its picture is freed here before the
        // pointer is overwritten.
        zt_bitmap_free(t->picture);
        t->picture = zt_bitmap_create("t", 256, 256, 8);
        zt_bitmap_setpalette(t->picture, 0, threshold, 255, 255, 255);
        face(texture, 255, 17, {mapped(0, 0, 0, 0), mapped(8, 0, 0, 0), mapped(8, 8, 0, 0), mapped(0, 8, 0, 0)});
        EXPECT_EQ(pixel(3, 3), threshold >= 0x80 ? 0xFFFF : 0) << threshold;
        // A rejected texel must also leave the depth alone, or an invisible pixel would hide faces
        // drawn later. An accepted one stores 512 / 1.0.
        EXPECT_EQ(zt_render_zbuffer[3 * 8 + 3], threshold >= 0x80 ? 512u : 0xFFFFFFFFu);
        zt_eng3d_uninstall();
    }
}

// Without a depth buffer a depth-tested face finds no visible run: the binary forms draw nothing
// and never point into the missing buffer (which the undefined-behaviour checks catch).
TEST_F(RenderSoft, BinaryFormsWithoutADepthBufferDrawNothing)
{
    // The two flag values lead to different texture kinds, neither of them the 16-bit one, so the
    // binary forms of both are covered.
    for (uint32_t flags : {0u, ZT_ENG3D_HIGHQUALITY}) {
        screen(8, 8, 0x1234);
        install(flags);
        zt_tmaterial3d* texture = material(checker(64, 32, 8, kOrange, kBlue));
        ASSERT_NE(zt_render_gettexture(texture)->kind, ZT_RENDER_TEXTURE16) << flags;
        // The pointer is kept and put back after the faces, so that the uninstall finds the buffer
        // again.
        uint32_t* depths = zt_render_zbuffer;
        zt_render_zbuffer = nullptr;
        face(texture, 255, 17, {mapped(0, 0, 0, 0), mapped(8, 0, 0, 0), mapped(8, 8, 0, 0), mapped(0, 8, 0, 0)});
        face(texture, 255, 24,
             {gourmapped(0, 0, 0, 0, 255, 255, 255), gourmapped(8, 0, 0, 0, 255, 255, 255),
              gourmapped(8, 8, 0, 0, 255, 255, 255), gourmapped(0, 8, 0, 0, 255, 255, 255)});
        zt_render_zbuffer = depths;
        EXPECT_EQ(painted(*this, 8, 8, 0x1234), 0) << flags;
        zt_eng3d_uninstall();
    }
}

// Coordinates repeat every 256, so moving both by 256 must give the same picture.
TEST_F(RenderSoft, CoordinatesWrap)
{
    screen(8, 8);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* texture = material(checker(64, 16, 8, kOrange, kBlue));
    face(texture, 255, 12, {mapped(0, 0, 0, 0), mapped(8, 0, 0, 0), mapped(8, 8, 0, 0), mapped(0, 8, 0, 0)});
    const std::vector<uint16_t> atzero = pixels();
    zt_eng3d_clearscreen();
    face(texture, 255, 12,
         {mapped(0, 0, 256, 256), mapped(8, 0, 256, 256), mapped(8, 8, 256, 256), mapped(0, 8, 256, 256)});
    EXPECT_EQ(pixels(), atzero);
}

TEST_F(RenderSoft, GouraudMapTransparentForms)
{
    screen(16, 16);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* texture = material(checker(64, 16, 4, kOrange, kBlue));
    const std::vector<zt_trendervertex> quad = {
        gourmapped(0, 0, 0, 0, 255, 200, 100), gourmapped(16, 0, 100, 0, 100, 255, 50),
        gourmapped(16, 16, 100, 100, 50, 50, 255), gourmapped(0, 16, 0, 100, 255, 255, 255)};
    face(texture, 255, 19, quad);
    const std::vector<uint16_t> opaque = pixels();
    // A copy is needed because the clear that follows resets the depth buffer. At alpha 255 the
    // transparent mode 20 has to match mode 19 in pixels and in depths.
    const std::vector<uint32_t> depths(zt_render_zbuffer, zt_render_zbuffer + 256);
    zt_eng3d_clearscreen();
    face(texture, 255, 20, quad);
    EXPECT_EQ(pixels(), opaque);
    EXPECT_EQ(std::vector<uint32_t>(zt_render_zbuffer, zt_render_zbuffer + 256), depths);
    zt_eng3d_clearscreen();
    face(texture, 0, 20, quad);
    EXPECT_EQ(painted(*this, 16, 16, 0), 0);
    // A face at alpha 0 must not store depths either. Index 100 is column 4 of row 6.
    EXPECT_EQ(zt_render_zbuffer[100], 0xFFFFFFFFu);
}

// Intensity 256 is one past the largest value of eight bits. It comes round to 0, so the red that
// should be brightest adds nothing.
TEST_F(RenderSoft, GouraudMapIntensityWrapsAtOneFullTurn)
{
    screen(8, 8);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* texture = material(checker(64, 16, 64, 0xFFFFFFFFu, 0xFFFFFFFFu));
    // Red exactly 256.0 is intensity 0 in the 16-bit form; the 8-bit form would limit it.
    face(texture, 255, 19,
         {gourmapped(0, 0, 0, 0, 256, 10, 10), gourmapped(8, 0, 0, 0, 256, 10, 10), gourmapped(8, 8, 0, 0, 256, 10, 10),
          gourmapped(0, 8, 0, 0, 256, 10, 10)});
    EXPECT_EQ(pixel(0, 0), 0);
}

// --- Software textures and capture.

TEST_F(RenderSoft, LoadChoosesKindsFromTheFirstMaterial)
{
    screen(8, 8);
    install();
    zt_tmaterial3d* materials =
        static_cast<zt_tmaterial3d*>(zt_mem_clearallocdebug(2 * sizeof(zt_tmaterial3d), __FILE__, __LINE__));
    // The first picture has 24 bits and no alpha, the second has 32 bits with cells of alpha 0.
    // With plain flags both still become 8-bit textures.
    zt_material3d_setbitmap(&materials[0], checker(16, 24, 4, kOrange, kBlue));
    zt_material3d_setbitmap(&materials[1], checker(16, 32, 4, kOrange & 0xFFFFFF00u, kBlue));
    zt_render_loadmaterial(2, materials);
    EXPECT_EQ(zt_render_gettexture(&materials[0])->kind, ZT_RENDER_TEXTURE8);
    EXPECT_EQ(zt_render_gettexture(&materials[1])->kind, ZT_RENDER_TEXTURE8);
    zt_render_unloadmaterial(2, materials);
    EXPECT_EQ(materials[0].handle3d, nullptr);
    // Only the first material is made dynamic, yet the second also changes, from the 8-bit to the
    // 12-bit kind. The first material thus decides the quality for the whole array, and each
    // picture's own alpha then chooses between 16 and 12 bits.
    zt_material3d_setdynamic(&materials[0], 1);
    zt_render_loadmaterial(2, materials);
    EXPECT_EQ(zt_render_gettexture(&materials[0])->kind, ZT_RENDER_TEXTURE16);
    EXPECT_EQ(zt_render_gettexture(&materials[1])->kind, ZT_RENDER_TEXTURE12);
    EXPECT_EQ(zt_bitmap_getsizex(zt_render_gettexture(&materials[1])->picture), 512);
    zt_render_unloadmaterial(2, materials);
    // Wireframe at load: no texture, and the unload frees nothing.
    zt_eng3d_switchtowireframe();
    zt_render_loadmaterial(2, materials);
    EXPECT_EQ(materials[0].handle3d, nullptr);
    zt_render_unloadmaterial(2, materials);
    // The unload releases the textures but not the source pictures, and the materials share one
    // block, so pictures and block are freed separately.
    for (int i = 0; i < 2; i++)
        zt_bitmap_free(materials[i].bitmap);
    zt_mem_deallocdebug(materials, __FILE__, __LINE__);
}

// Textures loaded before a switch to wire mode are still freed by the unload.
TEST_F(RenderSoft, UnloadFreesTexturesWhateverTheWireMode)
{
    screen(8, 8);
    install();
    zt_tmaterial3d* m = zt_material3d_new();
    zt_material3d_setbitmap(m, checker(16, 24, 4, kOrange, kBlue));
    zt_render_loadmaterial(1, m);
    ASSERT_NE(m->handle3d, nullptr);
    // The mode changes between load and unload. The unload must go by the texture the material
    // holds and not by the current mode, or this one would be lost.
    zt_eng3d_switchtowireframe();
    zt_render_unloadmaterial(1, m);
    EXPECT_EQ(m->handle3d, nullptr);
    zt_material3d_free(m);
}

// The software back end with the texture cache as a starting engine has it, on a disc of its own.
class RenderCache : public RenderTest
{
protected:
    // The cache is reset on both sides of a test, because its directory and memory setting are
    // global and would otherwise pass into the next one.
    void SetUp() override
    {
        RenderTest::SetUp();
        zt_testcachereset();
    }
    void TearDown() override
    {
        zt_testcachereset();
        RenderTest::TearDown();
    }
    // As a member it exists before SetUp and outlives TearDown, so both resets run while the
    // folder is there.
    zt_testfolder disc;
};

// Software textures come through the texture cache: the first load writes the picture's .txc
// file, later loads take the file's texture (here made of another picture of the same name),
// and with the memory cache on a load needs no file at all.
TEST_F(RenderCache, TexturesComeThroughTheTextureCache)
{
    zt_file_createdirectory("textures");
    zt_material3d_setcachedtexturedirectory("textures");
    screen(8, 8);
    install(ZT_ENG3D_HIGHQUALITY);
    zt_tmaterial3d* m = zt_material3d_new();
    zt_material3d_setbitmap(m, checker(16, 24, 4, kOrange, kBlue));
    zt_render_loadmaterial(1, m);
    EXPECT_TRUE(output().printed("Saving TXC:"));
    EXPECT_GT(zt_file_getsize("textures/checker.txc"), 0);
    zt_render_unloadmaterial(1, m);

    // Same name and size, but both colours are orange. The origin cell takes the second colour, so
    // texel (0, 0) is orange here and blue in the material's own picture, which tells the two
    // sources apart.
    zt_tbitmap* other = checker(16, 24, 4, kOrange, kOrange);
    zt_material3d_generatetxc(other, "textures/checker.txc");
    zt_tbitmap* fromfile = zt_material3d_generatetexture(nullptr, other, ZT_RENDER_TEXTURE16, 16);
    zt_tbitmap* fromown = zt_material3d_generatetexture(m, nullptr, ZT_RENDER_TEXTURE16, 16);
    const uint32_t filetexel = zt_bitmap_getrawpixel(fromfile, 0, 0);
    // If both textures had the same first texel, the comparisons below could not show where a
    // texture came from.
    ASSERT_NE(filetexel, zt_bitmap_getrawpixel(fromown, 0, 0));
    zt_bitmap_free(fromfile);
    zt_bitmap_free(fromown);
    zt_bitmap_free(other);
    // Drops the message of the first load, so that the check after the second load sees new output
    // only.
    output().clear();
    // Switched on before this load, which reads the file and leaves the texture in memory for the
    // load after the file is deleted.
    zt_material3d_setcachedtexturememory(1);
    zt_render_loadmaterial(1, m);
    ASSERT_NE(zt_render_gettexture(m), nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(zt_render_gettexture(m)->picture, 0, 0), filetexel);
    EXPECT_FALSE(output().printed("Saving TXC:"));
    zt_render_unloadmaterial(1, m);

    zt_file_kill("textures/checker.txc");
    zt_render_loadmaterial(1, m);
    EXPECT_EQ(zt_bitmap_getrawpixel(zt_render_gettexture(m)->picture, 0, 0), filetexel) << "from memory";
    // The load from memory must not write the file again either.
    EXPECT_EQ(zt_file_getsize("textures/checker.txc"), 0);
    zt_render_unloadmaterial(1, m);
    zt_material3d_free(m);
}

// With this flag the source picture shrinks to 1 x 1 once the texture is made, while the texture
// itself stays usable.
TEST_F(RenderSoft, FreePictureFlagShrinksTheSource)
{
    screen(8, 8);
    install(ZT_ENG3D_FREEPICTURE);
    zt_tmaterial3d* m = material(checker(16, 32, 4, kOrange, kBlue));
    EXPECT_EQ(zt_bitmap_getsizex(m->bitmap), 1);
    EXPECT_EQ(zt_bitmap_getsizey(m->bitmap), 1);
    EXPECT_NE(zt_render_gettexture(m), nullptr);
}

TEST_F(RenderSoft, CaptureTakesEveryOtherPixelBottomUp)
{
    screen(8, 6);
    install();
    // Each pixel holds its own index, so a value in the output tells where it was taken from.
    for (int i = 0; i < 48; i++)
        pixels()[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    uint16_t out[4 * 3] = {};
    zt_eng3d_screencapture(out, 4, 3);
    // Halving 8 x 6 to 4 x 3 takes rows 5, 3 and 1 in that order. Row 5 starts at 5 * 8 = 40, and
    // every second column gives 40, 42, 44 and 46.
    const uint16_t expected[12] = {40, 42, 44, 46, 24, 26, 28, 30, 8, 10, 12, 14};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(out[i], expected[i]) << i;
    const std::vector<uint16_t> before = pixels();
    // Here the destination is the screen buffer itself, and the screen must come out unchanged.
    zt_eng3d_screencapture(pixels().data(), 8, 6);
    EXPECT_EQ(pixels(), before);
}

// A dynamic material alone is not enough: after a plain install the texture keeps its own texels.
// With the high quality flag the same call puts the screen's 0xABCD into it.
TEST_F(RenderSoft, ScreenToMaterialOnlyForDynamicHighQuality)
{
    screen(8, 8, 0xABCD);
    install();
    zt_tmaterial3d* m = material(checker(16, 16, 4, kOrange, kBlue));
    zt_material3d_setdynamic(m, 1);
    zt_eng3d_screentomaterial(m);
    EXPECT_NE(zt_bitmap_getrawpixel(zt_render_gettexture(m)->picture, 0, 0), 0xABCD);
    zt_eng3d_uninstall();
    install(ZT_ENG3D_HIGHQUALITY);
    // The texture was made under the earlier flags, so it has to be dropped and loaded again to
    // get the kind that can take the screen.
    zt_render_unloadmaterial(1, m);
    zt_render_loadmaterial(1, m);
    zt_eng3d_screentomaterial(m);
    EXPECT_EQ(zt_bitmap_getrawpixel(zt_render_gettexture(m)->picture, 100, 100), 0xABCD);
}

} // namespace
