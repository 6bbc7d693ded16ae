#include "engine/core/zt_lowmem.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {
class FontTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_font_install();
    }
    void TearDown() override
    {
        zt_font_uninstall();
        ZtEngineTest::TearDown();
    }
    static zt_tfont* make(int type, int start = 65, int count = 26, int bits = 32)
    {
        return zt_font_new("Glyphs", zt_testglyphs(start, count, bits), nullptr, "", start, count, 8, 6, 8, type, 0.0f,
                           0.0f);
    }
};

// Picture fonts need a picture, material fonts a world (none here); cells of at least 1 x 1 and
// at least one cell per row; a refused font leaves nothing behind.
TEST_F(FontTest, MakingAFont)
{
    zt_tbitmap* p = zt_testglyphs(65, 26, 32);
    struct Case
    {
        zt_tbitmap* picture;
        int charsizex, charsizey, nbcharx, type;
    } refused[] = {{nullptr, 8, 6, 8, 0}, {p, 8, 6, 8, 2}, {p, 8, 6, 8, 3}, {p, 8, 6, 8, 4}, {p, 8, 6, 8, -1},
                   {p, 0, 6, 8, 0},       {p, 8, 0, 8, 1}, {p, 8, 6, 0, 0}, {p, 8, 6, -3, 1}};
    const int blocks = zt_lowmem_getnbusedblock();
    for (const Case& c : refused)
        EXPECT_EQ(
            zt_font_new("F", c.picture, nullptr, "m", 65, 26, c.charsizex, c.charsizey, c.nbcharx, c.type, 1.0f, 1.0f),
            nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_font_getnbfont(), 0);
    zt_tfont* f = zt_font_new(nullptr, p, nullptr, nullptr, 65, 26, 8, 6, 8, 0, 3.0f, 4.0f);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, "");
    EXPECT_EQ(f->separator, 92);
    EXPECT_EQ(f->spacesizex, 8);
    EXPECT_EQ(zt_font_getscreensizex(f), 8.0f);
    EXPECT_EQ(zt_font_getscreensizey(f), 6.0f);
    zt_font_setscreensize(f, 5.0f, 5.0f);
    EXPECT_EQ(zt_font_getscreensizey(f), 6.0f);
    EXPECT_EQ(zt_font_pixeltoscreenx(f, 16.0f), 16.0f);
    EXPECT_EQ(zt_font_screentopixelx(f, 16.0f), 16.0f);
    EXPECT_EQ(zt_font_getproportionnalsizex(f, 'C'), 8);
}

// Proportional widths: the rightmost column with alpha plus 3, at most the cell; a cell
// without alpha gets the space width, half the cell; pictures without alpha give full cells.
TEST_F(FontTest, ProportionalWidths)
{
    zt_tfont* f = make(1, 64, 27);
    EXPECT_EQ(f->spacesizex, 4);
    struct Case
    {
        int code, width;
    } cases[] = {{64, 3}, {65, 4}, {66, 5}, {67, 6}, {90, 5}, {32, 4}, {91, 4}, {63, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(zt_font_getproportionnalsizex(f, c.code), c.width) << c.code;
    // A glyph reaching the cell's last column measures exactly the cell.
    zt_tbitmap* full = zt_testpicture(16, 6, 32, [](int x, int) {
        return zt_argb{x == 7 || x < 2 ? 255 : 0, 0, 0, 0};
    });
    zt_tfont* edge = zt_font_new("Edge", full, nullptr, "", 65, 2, 8, 6, 2, 1, 0.0f, 0.0f);
    EXPECT_EQ(zt_font_getproportionnalsizex(edge, 65), 8);
    EXPECT_EQ(zt_font_getproportionnalsizex(edge, 66), 4);
    zt_tfont* opaque = make(1, 65, 26, 24);
    EXPECT_EQ(zt_font_getproportionnalsizex(opaque, 'D'), 8);
    // A picture narrower than one cell is measured as one cell per row.
    zt_tfont* narrow = zt_font_new("Narrow", zt_bitmap_create("N", 3, 3, 32), nullptr, "", 65, 4, 8, 6, 1, 1, 0, 0);
    EXPECT_EQ(zt_font_getproportionnalsizex(narrow, 66), 4);
    zt_font_setproportionnalsizex(f, 'B', 100);
    EXPECT_EQ(zt_font_getproportionnalsizex(f, 'B'), 8);
    zt_font_setproportionnalsizex(f, 200, 1);
    zt_font_setproportionnalsizex(f, ' ', -5);
    EXPECT_EQ(f->spacesizex, 0);
    zt_font_setspacesizex(f, 6);
    EXPECT_EQ(zt_font_getproportionnalsizex(f, ' '), 6);
}

// Fonts on a world's material (types 2 and 3) find it by its picture's name, keep its index and
// their own printed size, and are measured on its 256 x 256 texture (cells of 32 x 32 here:
// glyph k is opaque in its columns below 3k, so type 3 gives 3k, an empty cell half the cell).
// The world keeps its picture when the font goes.
TEST_F(FontTest, MaterialFonts)
{
    zt_tworld3d* world = zt_world3d_new("hall");
    const char* names[] = {"floor", "glyphs"};
    for (const char* name : names) {
        zt_tmaterial3d* material = zt_material3d_new();
        material->bitmap = zt_testpicture(256, 256, 32, [](int x, int y) {
            const int k = y / 32 * 8 + x / 32;
            return zt_argb{x % 32 < 3 * k ? 255 : 0, 255, 255, 255};
        });
        zt_bitmap_setname(material->bitmap, name);
        zt_world3d_insertmaterial3d(world, material);
    }
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_EQ(zt_font_new("M", nullptr, world, "missing", 65, 8, 32, 32, 8, 3, 12.0f, 9.0f), nullptr);
    EXPECT_EQ(zt_font_new("M", nullptr, nullptr, "glyphs", 65, 8, 32, 32, 8, 3, 12.0f, 9.0f), nullptr);
    EXPECT_EQ(zt_font_new("M", nullptr, world, "glyphs", 65, 8, 32, 32, 8, 4, 12.0f, 9.0f), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);

    zt_tfont* fixed = zt_font_new("Fixed", nullptr, world, "GLYPHS", 65, 8, 32, 32, 8, 2, 12.0f, 9.0f);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->materialindex, 1);
    EXPECT_EQ(fixed->spacesizex, 32);
    EXPECT_EQ(zt_font_getproportionnalsizex(fixed, 'C'), 32);
    EXPECT_EQ(zt_font_getscreensizex(fixed), 12.0f);
    zt_font_setscreensize(fixed, 24.0f, 18.0f);
    EXPECT_EQ(zt_font_getscreensizey(fixed), 18.0f);
    EXPECT_EQ(zt_font_pixeltoscreenx(fixed, 16.0f), 12.0f);

    zt_tfont* proportional = zt_font_new("Prop", nullptr, world, "glyphs", 65, 16, 32, 32, 8, 3, 12.0f, 9.0f);
    ASSERT_NE(proportional, nullptr);
    EXPECT_EQ(proportional->spacesizex, 16);
    struct Case
    {
        int code, width;
    } cases[] = {{65, 16}, {66, 3}, {67, 6}, {72, 21}, {75, 30}, {76, 32}, {80, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(zt_font_getproportionnalsizex(proportional, c.code), c.width) << c.code;

    zt_font_free(fixed);
    zt_font_free(proportional);
    ASSERT_NE(zt_world3d_getnamedmaterial3d(world, "glyphs"), nullptr);
    EXPECT_EQ(zt_world3d_getnamedmaterial3d(world, "glyphs")->bitmap->sizex, 256);

    // The handle class hands the world handle's record through.
    zt_world3d* handle = new zt_world3d(world);
    zt_font* font = zt_font::newfont("H", nullptr, handle, "glyphs", 65, 8, 32, 32, 10.0f, 10.0f, 8, 2);
    ASSERT_NE(font, nullptr);
    font->free();
    zt_world3d_free(world);
}

// Links are one-way, not doubled and not to oneself; uncovered codes come from the font linked
// last that covers them; the space is always the main font's blank.
TEST_F(FontTest, LinkedFontsAndLookup)
{
    zt_tfont* main = make(0, 32, 95);
    zt_tfont* first = make(0, 160, 96);
    zt_tfont* last = make(0, 160, 96);
    zt_font_linkfont(main, main);
    zt_font_linkfont(main, first);
    zt_font_linkfont(main, first);
    zt_font_linkfont(main, last);
    zt_font_linkfont(main, nullptr);
    EXPECT_EQ(zt_font_getnblinkedfont(main), 2);
    EXPECT_EQ(zt_font_getcharfont(main, 200), last);
    EXPECT_EQ(zt_font_getcharfont(main, 'A'), main);
    EXPECT_EQ(zt_font_getcharfont(main, ' '), nullptr);
    EXPECT_EQ(zt_font_getcharfont(main, 300), nullptr);
    EXPECT_EQ(zt_font_getcharfont(first, 'A'), nullptr);
    zt_font_unlinkfont(main, last);
    EXPECT_EQ(zt_font_getcharfont(main, 200), first);
    // Freeing a font unlinks it everywhere; the last unlink drops the list.
    zt_font_free(first);
    EXPECT_EQ(zt_font_getnblinkedfont(main), 0);
    EXPECT_EQ(main->linkedfont, nullptr);
    EXPECT_EQ(zt_font_getcharfont(main, 200), nullptr);
}

TEST_F(FontTest, FontList)
{
    zt_tfont* a = make(0);
    zt_tfont* b = zt_font_new("Second", zt_testglyphs(65, 26, 32), nullptr, "", 65, 26, 8, 6, 8, 0, 0, 0);
    EXPECT_EQ(zt_font_getnbfont(), 2);
    EXPECT_EQ(zt_font_getindexedfont(-4), a);
    EXPECT_EQ(zt_font_getindexedfont(1), b);
    EXPECT_EQ(zt_font_getindexedfont(2), nullptr);
    EXPECT_EQ(zt_font_getnextfont(a), b);
    EXPECT_EQ(zt_font_getnextfont(b), nullptr);
    EXPECT_EQ(zt_font_getnamedfont("sECOND"), b);
    EXPECT_EQ(zt_font_getnamedfont("third"), nullptr);
    zt_font_free(a);
    EXPECT_EQ(zt_font_getindexedfont(0), b);
    zt_font_free(nullptr);
}

// The handle lives as long as its font; the font owns its picture and its picture's handle;
// uninstalling frees every font with all it holds.
TEST_F(FontTest, HandlesAndOwnership)
{
    zt_font_uninstall();
    const int bare = zt_lowmem_getnbusedblock();
    zt_font_install();
    zt_font_free(make(0)); // the font list's first cells stay with the list
    const int blocks = zt_lowmem_getnbusedblock();
    auto* picture = new zt_bitmap(zt_testglyphs(65, 26, 32));
    zt_font* handle = zt_font::newfont("Handle", picture, nullptr, "", 65, 26, 8, 6, 1.0f, 1.0f, 8, 1);
    ASSERT_NE(handle, nullptr);
    zt_tfont* record = handle->getbaseclass();
    EXPECT_EQ(record->parentclass, handle);
    EXPECT_EQ(record->bitmap, picture->getbaseclass());
    EXPECT_EQ(handle->getscreensizey(), 6.0f);
    handle->free();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_font::newfont("None", nullptr, nullptr, "", 65, 26, 8, 6, 1.0f, 1.0f, 8, 0), nullptr);
    zt_font* kept =
        zt_font::newfont("Kept", new zt_bitmap(zt_testglyphs(65, 26, 32)), nullptr, "", 65, 26, 8, 6, 1, 1, 8, 0);
    zt_font_linkfont(make(1), kept->getbaseclass());
    zt_font_seteffecttablesize(3);
    zt_font_uninstall();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), bare);
    zt_font_install();
}
} // namespace
