#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <climits>
#include <cmath>
#include <vector>

namespace {
constexpr int W = 32, H = 24;

struct rgb3
{
    int r, g, b;
    bool operator==(const rgb3&) const = default;
};

class ScreenTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_testscreen_open(W, H);
    }
    void TearDown() override
    {
        zt_testscreen_close();
        ZtEngineTest::TearDown();
    }
    static rgb3 pixel(int x, int y)
    {
        rgb3 c;
        zt_screen_getpixel(x, y, &c.r, &c.g, &c.b);
        return c;
    }
    static void fill(int r, int g, int b) { zt_screen_drawbox(0, 0, W, H, 255, r, g, b, 0, 255, 255, 255, 255); }
    static std::vector<uint16_t> snapshot()
    {
        const auto* p = static_cast<const uint16_t*>(zt_screen_getbuffer());
        return std::vector<uint16_t>(p, p + W * H);
    }
    static void restore(const std::vector<uint16_t>& pixels)
    {
        std::copy(pixels.begin(), pixels.end(), static_cast<uint16_t*>(zt_screen_getbuffer()));
    }
};

// The nearest size of the driver wins, and among equally near modes 16, 15, 32, 24 bits in
// that order; an index in the table selects that mode, any other index searches.
TEST_F(ScreenTest, ModeChoice)
{
    struct Mode
    {
        int w, h, bits;
        const char* name;
    };
    struct Case
    {
        std::vector<Mode> modes;
        int w, h, bits, index;
        const char* name;
        int chosen;
    } cases[] = {
        {{{640, 480, 16, "wii"}}, 640, 528, 16, -1, "", 0},
        {{{320, 240, 32, "a"}, {320, 240, 16, "a"}}, 640, 480, 24, -1, "", 1},
        {{{320, 240, 16, "a"}, {320, 240, 32, "a"}}, 640, 480, 24, -1, "", 0},
        {{{320, 240, 8, "a"}, {320, 240, 16, "a"}}, 640, 480, 16, -1, "", 0},
        {{{320, 240, 24, "a"}, {320, 240, 15, "a"}}, 640, 480, 16, -1, "", 1},
        {{{320, 240, 16, "a"}, {640, 480, 16, "b"}}, 640, 480, 16, -1, "nothing", 0},
        {{{320, 240, 16, "a"}, {640, 480, 16, "A"}}, 640, 480, 16, -1, "", 1},
        {{{320, 240, 16, "a"}, {640, 480, 16, "a"}}, 1, 1, 16, 1, "", 1},
        {{{320, 240, 16, "a"}, {640, 480, 16, "a"}}, 630, 470, 16, 2, "", 1},
        {{{320, 240, 16, "a"}, {640, 480, 16, "a"}}, INT_MAX, INT_MIN, 16, -1, "", 1},
        {{{320, 240, 16, "a"}, {640, 480, 32, "a"}, {640, 480, 16, "a"}}, 640, 480, 16, -1, "", 2},
    };
    for (const Case& c : cases) {
        zt_mem_deallocdebug(zt_screen_getbuffer(), "test", 0);
        zt_screen_setbuffer(nullptr);
        zt_screen_freemode();
        for (const Mode& m : c.modes)
            zt_screen_insertmode(m.w, m.h, m.bits, 0, nullptr, nullptr, m.name);
        zt_screen_setmode(c.w, c.h, c.bits, c.index, c.name);
        EXPECT_EQ(ptr_tscreenbase.currentmode, c.chosen) << c.w << "x" << c.h << " index " << c.index;
        EXPECT_EQ(zt_screen_getsizex(), c.modes[static_cast<size_t>(c.chosen)].w);
        EXPECT_EQ(zt_screen_getsize(),
                  c.modes[static_cast<size_t>(c.chosen)].w * c.modes[static_cast<size_t>(c.chosen)].h * 2);
        ASSERT_NE(zt_screen_getbuffer(), nullptr);
    }
}

TEST_F(ScreenTest, ModeTable)
{
    int buffer = 0;
    zt_screen_insertmode(W, H, 16, 0, nullptr, nullptr, "TEST");
    EXPECT_EQ(zt_screen_getnbmode(), 1);
    zt_screen_insertmode(W, H, 16, 0, &buffer, nullptr, "test");
    zt_screen_insertmode(W, H, 16, 1, nullptr, nullptr, "test");
    EXPECT_EQ(zt_screen_getnbmode(), 3);
    EXPECT_EQ(zt_screen_getmodebuffer1(1), &buffer);
    EXPECT_EQ(zt_screen_getmodesizex(3), 0);
    EXPECT_EQ(zt_screen_getmodedrivername(-1), nullptr);
    EXPECT_STREQ(zt_screen_getmodedrivername(2), "test");
    // The current mode outlives the table.
    zt_screen_freemode();
    EXPECT_EQ(zt_screen_getnbmode(), 0);
    EXPECT_EQ(zt_screen_getsizex(), W);
    zt_screen_setmode(640, 480, 16, 0, "");
    EXPECT_EQ(zt_screen_getsizex(), W);
}

// Every selection of a mode is told to the listener plugged in, once; with the listener
// unplugged, or without a mode to select, nothing is told.
int g_modecalls = 0;
void countmode() { g_modecalls++; }

TEST_F(ScreenTest, ModeSelectionTellsTheListener)
{
    struct Case
    {
        void (*listener)();
        bool withmode;
        int calls;
    };
    for (const Case& c : {Case{countmode, true, 1}, Case{nullptr, true, 0}, Case{countmode, false, 0}}) {
        zt_screen_freemode();
        if (c.withmode)
            zt_screen_insertmode(W, H, 16, 0, nullptr, nullptr, "");
        g_modecalls = 0;
        zt_screen_setmodelistener(c.listener);
        zt_screen_setmode(W, H, 16, -1, "");
        EXPECT_EQ(g_modecalls, c.calls);
    }
    zt_screen_setmodelistener(nullptr);
}

// Pixels read back with their low bits clear; outside the screen, and in captured areas past
// its edges, the colour is black.
TEST_F(ScreenTest, PixelsAndCaptures)
{
    fill(255, 255, 255);
    EXPECT_EQ(pixel(0, 0), (rgb3{248, 252, 248}));
    for (auto [x, y] : {std::pair{-1, 0}, {W, 0}, {0, H}, {0, -1}})
        EXPECT_EQ(pixel(x, y), (rgb3{0, 0, 0}));
    zt_tbitmap* capture = zt_bitmap_create("Capture", 4, 4, 32);
    zt_screen_capturebitmap(W - 2, -1, capture);
    EXPECT_EQ(zt_testpixel(capture, 0, 0), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(zt_testpixel(capture, 1, 1), (zt_argb{255, 248, 252, 248}));
    EXPECT_EQ(zt_testpixel(capture, 2, 1), (zt_argb{255, 0, 0, 0}));
    zt_screen_capturebitmap(0, 0, nullptr);
    zt_bitmap_free(capture);
    zt_screen_clear();
    EXPECT_EQ(pixel(5, 5), (rgb3{0, 0, 0}));
}

TEST_F(ScreenTest, DrawPixelModes)
{
    struct Case
    {
        int alpha, red, mode, alphafactor, redfactor, before, after;
    } cases[] = {
        {255, 200, 1, 255, 255, 0, 200},  {255, 200, 1, 255, 192, 0, 144}, {127, 200, 6, 255, 255, 80, 80},
        {128, 200, 6, 255, 255, 80, 200}, {255, 200, 12, 0, 0, 80, 200},   {255, 200, 8, 255, 255, 80, 200},
        {255, 200, 2, 255, 255, 80, 248}, {255, 100, 4, 255, 255, 80, 0},  {0, 200, 8, 255, 255, 80, 80},
        {300, 900, 0, 255, 255, 0, 248},
    };
    for (const Case& c : cases) {
        fill(c.before, 0, 0);
        zt_screen_drawpixel(3, 4, c.alpha, c.red, 0, 0, c.mode, c.alphafactor, c.redfactor, 255, 255);
        EXPECT_EQ(pixel(3, 4).r, c.after) << "mode " << c.mode;
        EXPECT_EQ(pixel(4, 4).r, c.before);
    }
    const std::vector<uint16_t> before = snapshot();
    zt_screen_drawpixel(-1, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_drawpixel(W, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(snapshot(), before);
}

// n + 1 points towards the far end, so the far end itself stays untouched and the first pixel
// is blended twice; ends outside are clipped, ends that are not finite draw nothing.
TEST_F(ScreenTest, Lines)
{
    zt_screen_drawline(0, 0, 10, 0, 255, 40, 0, 0, 2, 255, 255, 255, 255);
    EXPECT_EQ(pixel(0, 0).r, 80);
    for (int x = 1; x < 10; x++)
        EXPECT_EQ(pixel(x, 0).r, 40) << x;
    EXPECT_EQ(pixel(10, 0).r, 0);
    zt_screen_drawline(5, 5, 5, 5, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(5, 5).r, 248);
    const std::vector<uint16_t> before = snapshot();
    const float inf = INFINITY;
    for (auto [x1, y1, x2, y2] : {std::tuple{0.0f, -5.0f, 10.0f, -1.0f},
                                  {NAN, 0.0f, 5.0f, 5.0f},
                                  {0.0f, 0.0f, inf, 3.0f},
                                  {-50.0f, 3.0f, -1.0f, 9.0f},
                                  {W + 1.0f, 0.0f, W + 9.0f, 5.0f}})
        zt_screen_drawline(x1, y1, x2, y2, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_drawline(1, 1, 2, 2, 255, 255, 255, 255, 10, 255, 255, 255, 255);
    EXPECT_EQ(snapshot(), before);
    // A line across the whole plane is clipped to the screen's edges.
    zt_screen_drawline(-1e30f, 12, 1e30f, 12, 255, 0, 255, 0, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(0, 12).g, 252);
    EXPECT_EQ(pixel(W - 2, 12).g, 252);
    zt_screen_drawline(-100, -100, 100, 100, 255, 0, 0, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(0, 0).b, 248);
}

TEST_F(ScreenTest, Boxes)
{
    zt_screen_drawbox(20, 2, -10, 3, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    for (int x = 0; x < W; x++)
        EXPECT_EQ(pixel(x, 3).r, x >= 10 && x < 20 ? 248 : 0) << x;
    EXPECT_EQ(pixel(15, 5).r, 0);
    const std::vector<uint16_t> before = snapshot();
    zt_screen_drawbox(0, 0, 0, H, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_drawbox(0, 0, W, H, 255, 255, 255, 255, -1, 255, 255, 255, 255);
    zt_screen_drawbox(0, 0, W, H, 127, 255, 255, 255, 7, 255, 255, 255, 255);
    EXPECT_EQ(snapshot(), before);
    zt_screen_drawbox(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_drawbox(-5, -5, INT_MAX, 7, 255, 0, 0, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(W - 1, 1).b, 248);
    EXPECT_EQ(pixel(W - 1, 2).b, 0);
    // Without a back buffer nothing is drawn or cleared.
    void* buffer = zt_screen_getbuffer();
    zt_screen_setbuffer(nullptr);
    zt_screen_drawbox(0, 0, W, H, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_clear();
    zt_screen_setbuffer(buffer);
}

// Every mode and depth of the picture block blends as the pixel primitive does with the
// picture's colours and alpha (at a full alpha factor the weights agree for every depth).
TEST_F(ScreenTest, BlocksBlendLikePixels)
{
    for (int bits : {8, 16, 24, 32})
        for (int mode = 0; mode < 10; mode++) {
            zt_tbitmap* p = zt_testpicture(6, 5, bits, [](int x, int y) {
                return zt_argb{(x * 61 + y * 29) % 256, 40 * x, 50 * y, 200 - 30 * x};
            });
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++)
                    zt_screen_drawpixel(x, y, 255, 7 * x, 9 * y, 100, 0, 255, 255, 255, 255);
            const std::vector<uint16_t> background = snapshot();
            zt_screen_drawbitmap(3, 2, p, mode, 255, 180, 120, 60);
            const std::vector<uint16_t> drawn = snapshot();
            restore(background);
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < 6; x++) {
                    zt_argb c = zt_testpixel(p, x, y);
                    zt_screen_drawpixel(3 + x, 2 + y, c.a, c.r, c.g, c.b, mode, 255, 180, 120, 60);
                }
            EXPECT_EQ(drawn, snapshot()) << bits << " bits, mode " << mode;
            restore(background);
            // The scaled block takes its factors as given: the modes that use no factor agree.
            zt_screen_drawbitmapzoom(3, 2, 6, 5, 0, 0, 6, 5, p, mode, 255, 180, 120, 60);
            const bool factorfree = mode == 0 || mode == 2 || mode == 4 || mode == 6;
            if (factorfree) {
                EXPECT_EQ(drawn, snapshot()) << "zoom " << bits << " bits, mode " << mode;
            }
            zt_bitmap_free(p);
        }
}

// Clipping moves the start, never the end; a packed picture is left unpacked.
TEST_F(ScreenTest, BlockClipping)
{
    zt_tbitmap* p = zt_testpicture(8, 4, 24, [](int x, int) { return zt_argb{255, 20 * x + 8, 0, 0}; });
    zt_bitmap_crunch(p, 3);
    zt_screen_drawbitmapblock(-5, 0, 0, 0, 8, 4, p, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_bitmap_getcrunch(p), 0);
    EXPECT_EQ(pixel(0, 0).r, 108 & 0xF8);
    EXPECT_EQ(pixel(2, 0).r, 144);
    EXPECT_EQ(pixel(3, 0).r, 0);
    zt_screen_clear();
    zt_screen_drawbitmapblock(10, 5, -3, 0, 6, 4, p, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(12, 5).r, 0);
    EXPECT_EQ(pixel(13, 5).r, 8);
    EXPECT_EQ(pixel(15, 5).r, 48);
    EXPECT_EQ(pixel(16, 5).r, 0);
    zt_screen_clear();
    zt_screen_drawbitmapblock(W - 2, H - 1, 0, 0, 8, 4, p, 0, 255, 255, 255, 255);
    zt_screen_drawbitmapblock(0, 0, 8, 0, 8, 4, p, 0, 255, 255, 255, 255);
    zt_screen_drawbitmapblock(INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, p, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(W - 1, H - 1).r, 24);
    EXPECT_EQ(pixel(0, 0).r, 0);
    zt_bitmap_free(p);
}

// Pictures without alpha pass the alpha test everywhere and weigh modes 8 and 9 by the factor
// itself; palette entries below alpha 128 are skipped.
TEST_F(ScreenTest, PictureAlpha)
{
    zt_tbitmap* rgb = zt_testpicture(2, 1, 16, [](int, int) { return zt_argb{0, 200, 0, 0}; });
    zt_tbitmap* indexed = zt_bitmap_create("Indexed", 2, 1, 8);
    zt_bitmap_setpalette(indexed, 0, 127, 255, 255, 255);
    zt_bitmap_setpalette(indexed, 1, 128, 255, 255, 255);
    static_cast<unsigned char*>(zt_bitmap_getpicture(indexed))[1] = 1;
    for (int mode : {6, 7}) {
        zt_screen_clear();
        zt_screen_drawbitmap(0, 0, rgb, mode, 255, 255, 255, 255);
        EXPECT_EQ(pixel(0, 0).r, 200);
        zt_screen_drawbitmap(0, 1, indexed, mode, 255, 255, 255, 255);
        EXPECT_EQ(pixel(0, 1).r, 0);
        EXPECT_EQ(pixel(1, 1).r, 248);
    }
    zt_screen_clear();
    zt_screen_drawbitmap(0, 0, rgb, 8, 100, 255, 255, 255);
    EXPECT_EQ(pixel(0, 0).r, (100 * 200 >> 8) & 0xF8);
    zt_bitmap_free(rgb);
    zt_bitmap_free(indexed);
}

// The scaled block: each picture pixel of a 4 x 4 picture covers 2 x 2 screen pixels; the
// factors are taken as given (255 weighs 255/256); clipped samples hold the picture's edge.
TEST_F(ScreenTest, ZoomedBlocks)
{
    zt_tbitmap* p = zt_testpicture(4, 4, 24, [](int x, int y) { return zt_argb{255, 40 * x + 40, 40 * y + 40, 0}; });
    zt_screen_drawbitmapzoom(0, 0, 8, 8, 0, 0, 4, 4, p, 0, 255, 255, 255, 255);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(pixel(x, y), (rgb3{40 * (x / 2) + 40, 40 * (y / 2) + 40, 0})) << x << "," << y;
    zt_screen_drawbitmapzoom(0, 10, 4, 4, 0, 0, 4, 4, p, 1, 255, 255, 255, 255);
    EXPECT_EQ(pixel(0, 10).r, (40 * 255 >> 8) & 0xF8);
    zt_screen_drawbitmapblock(0, 16, 0, 0, 4, 4, p, 1, 255, 255, 255, 255);
    EXPECT_EQ(pixel(0, 16).r, 40);
    zt_screen_clear();
    zt_screen_drawbitmapzoom(-3, -3, 9, 9, -1, -1, 7, 7, p, 0, 255, 255, 255, 255);
    zt_screen_drawbitmapzoom(W - 3, H - 3, 30, 30, 2, 2, 5, 5, p, 0, 255, 255, 255, 255);
    zt_screen_drawbitmapzoom(0, 0, 0, 8, 0, 0, 4, 4, p, 0, 255, 255, 255, 255);
    zt_screen_drawbitmapzoom(0, 0, INT_MAX, INT_MAX, 0, 0, 1, 1, p, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(W - 1, H - 1), (rgb3{40, 40, 0}));
    zt_bitmap_free(p);
}

// The screen's and the picture's scaled blocks clip alike: a block partly or wholly outside
// the target or the source covers the same pixels with the same samples on a screen and in a
// 16-bit picture of the screen's size.
TEST_F(ScreenTest, ZoomedBlocksClipAsInPictures)
{
    struct
    {
        int x, y, width, height, sourcex, sourcey, sourcewidth, sourceheight;
        bool drawn;
    } cases[] = {
        {-3, -3, 9, 9, -1, -1, 7, 7, true},         // over the top left corner of both
        {W - 3, H - 3, 30, 30, 2, 2, 5, 5, true},   // over the bottom right corner of the target
        {5, 4, 10, 8, 4, 3, 6, 6, true},            // over the bottom right corner of the source
        {-2, -1, 12, 9, -2, -1, 14, 12, true},      // shrunk, outside on the left and the top
        {2, 3, 25, 17, -3, 2, 4, 9, true},          // stretched, source outside on the left
        {-20, 2, 10, 10, 0, 0, 7, 6, false},        // wholly left of the target
        {W, 0, 5, 5, 0, 0, 7, 6, false},            // wholly right of the target
        {2, -15, 10, 10, 0, 0, 7, 6, false},        // wholly above the target
        {3, 3, 10, 10, 7, 0, 4, 4, false},          // source wholly right of the picture
        {3, 3, 10, 10, -20, 0, 4, 4, false},        // source wholly left of the picture
        {0, 0, INT_MAX, INT_MAX, 0, 0, 1, 1, true}, // one source pixel over the whole target
    };
    zt_tbitmap* p = zt_testpicture(7, 6, 24, [](int x, int y) { return zt_argb{255, 32 * x, 32 * y, 8}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        zt_screen_clear();
        zt_screen_drawbitmapzoom(c.x, c.y, c.width, c.height, c.sourcex, c.sourcey, c.sourcewidth, c.sourceheight, p, 0,
                                 255, 255, 255, 255);
        zt_tbitmap* target = zt_testpicture(W, H, 16, [](int, int) { return zt_argb{255, 0, 0, 0}; });
        zt_bitmap_drawbitmapzoom(target, c.x, c.y, c.width, c.height, c.sourcex, c.sourcey, c.sourcewidth,
                                 c.sourceheight, p, 0, 255, 255, 255, 255);
        bool drawn = false;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const zt_argb t = zt_testpixel(target, x, y);
                ASSERT_EQ(pixel(x, y), (rgb3{t.r, t.g, t.b})) << x << "," << y;
                drawn = drawn || t.b != 0;
            }
        EXPECT_EQ(drawn, c.drawn);
        zt_bitmap_free(target);
    }
    zt_bitmap_free(p);
}
} // namespace
