/*
 * Draws test pictures pixel by pixel through the engine's own bitmap calls and reads them back the
 * same way, so that comparisons see what a given depth really stored. The screen helpers and the
 * fixture work on global engine state, which they reset on both sides of a test.
 */
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/scene3d/zt_material3d.hpp"

#include <cstdlib>

zt_tbitmap* zt_testpicture(int width, int height, int bits, const std::function<zt_argb(int x, int y)>& colour)
{
    zt_tbitmap* p = zt_bitmap_create("Test", width, height, bits);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const zt_argb c = colour(x, y);
            zt_bitmap_drawpixel(p, x, y, c.a, c.r, c.g, c.b, 0, 255, 255, 255, 255);
        }
    return p;
}

zt_argb zt_testpixel(zt_tbitmap* picture, int x, int y)
{
    zt_argb c = {};
    zt_bitmap_getpixel(picture, x, y, &c.a, &c.r, &c.g, &c.b);
    return c;
}

// The size is taken from a alone, so b must be at least as large. Identical pictures give 0.
int zt_testmaxerror(zt_tbitmap* a, zt_tbitmap* b, bool withalpha)
{
    int worst = 0;
    for (int y = 0; y < zt_bitmap_getsizey(a); y++)
        for (int x = 0; x < zt_bitmap_getsizex(a); x++) {
            const zt_argb p = zt_testpixel(a, x, y), q = zt_testpixel(b, x, y);
            const int d[4] = {withalpha ? std::abs(p.a - q.a) : 0, std::abs(p.r - q.r), std::abs(p.g - q.g),
                              std::abs(p.b - q.b)};
            for (int v : d)
                worst = v > worst ? v : worst;
        }
    return worst;
}

zt_tbitmap* zt_testglyphs(int start, int count, int bits)
{
    // The row count is rounded up: 10 glyphs need 2 rows, a height of 12. Cells left over in the
    // last row are drawn too, as the following codes.
    return zt_testpicture(64, 6 * ((count + 7) / 8), bits, [=](int x, int y) {
        // With start 32, pixel (17, 7) belongs to code 32 + 2 + 8 = 42; 42 % 4 is 2, so its column
        // 1 is opaque.
        const int code = start + x / 8 + y / 6 * 8;
        return zt_argb{x % 8 <= code % 4 ? 255 : 0, 255, 255, 255};
    });
}

void zt_testcachereset()
{
    zt_material3d_setcachedtexturememory(0);
    zt_material3d_setcachedtexturedirectory("");
    for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
        zt_material3d_setcachedtexturedirectorymask(type, 0);
    zt_material3d_setcachedtexturedirectorymipmap(1);
}

void zt_testscreen_open(int width, int height)
{
    ptr_tscreenbase = zt_tscreenbase{};
    zt_screen_insertmode(width, height, 16, 0, nullptr, nullptr, "test");
    zt_screen_setmode(width, height, 16, -1, "");
}

void zt_testscreen_close()
{
    // The back buffer is freed by hand, and its pointer cleared before zt_screen_freemode runs, so
    // that no stale address stays behind.
    zt_mem_deallocdebug(zt_screen_getbuffer(), "test", 0);
    zt_screen_setbuffer(nullptr);
    zt_screen_freemode();
    ptr_tscreenbase = zt_tscreenbase{};
}

void ZtPictureTest::SetUp()
{
    ZtEngineTest::SetUp();
    zt_bitmap_install();
    // The setting is global, hence reset here and again in TearDown.
    zt_bitmap_setquantization(0);
}

void ZtPictureTest::TearDown()
{
    zt_bitmap_setquantization(0);
    ZtEngineTest::TearDown();
}
