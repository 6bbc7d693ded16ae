/*
 * Checks what the toolkit holds after an install and what is gone after an uninstall or a failed
 * install: colours, skin pictures, fonts, mouse cursor, memory blocks and current directory. The
 * tests inherit an installed toolkit from the fixture, so those about installing first uninstall
 * it and count the used blocks as a baseline. Others compare icons with their strip, classify
 * positions in a line of source text and read the full-screen console back pixel by pixel.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"

namespace {
using InstallTest = ZtGuiTest;

TEST_F(InstallTest, StandardColours)
{
    // Colours of 5, 6 and 5 bits. A level of 64 becomes 8, 16 and 8, which is 0x4208; a level of
    // 192 becomes 24, 48 and 24, which is 0xC618.
    const int values[] = {0x0000, 0x4208, 0x8410, 0xC618, 0xFFFF};
    int (*getters[])() = {zt_winbox_getcolor0, zt_winbox_getcolor1, zt_winbox_getcolor2, zt_winbox_getcolor3,
                          zt_winbox_getcolor4};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(getters[i](), values[i]) << i;
    EXPECT_EQ(ptr_twinbox.color1.red, 64);
    EXPECT_EQ(ptr_twinbox.color3.blue, 192);
    EXPECT_EQ(ptr_twinbox.menunbperpage, 2);
}

TEST_F(InstallTest, SkinsAndFontsHaveTheirSizes)
{
    struct skin
    {
        zt_tbitmap* picture;
        int w, h;
    };
    const skin skins[] = {{ptr_twinbox.winbutton, 48, 25},    {ptr_twinbox.winborderleft, 6, 1},
                          {ptr_twinbox.winborderright, 6, 1}, {ptr_twinbox.winborderbottom, 18, 6},
                          {ptr_twinbox.mainmenu, 1, 19},      {ptr_twinbox.winbackground, 512, 512}};
    for (const skin& s : skins) {
        // Stops the test on a missing picture before its size is read.
        ASSERT_NE(s.picture, nullptr);
        EXPECT_EQ(zt_bitmap_getsizex(s.picture), s.w);
        EXPECT_EQ(zt_bitmap_getsizey(s.picture), s.h);
    }
    for (zt_tbitmap* b : {ptr_twinbox.logo, ptr_twinbox.submenuselect, ptr_twinbox.icons, ptr_twinbox.button,
                          ptr_twinbox.hscroller, ptr_twinbox.hcursor, ptr_twinbox.vscroller, ptr_twinbox.vcursor,
                          ptr_twinbox.colorpck, ptr_twinbox.progressbar, ptr_twinbox.checkbox})
        EXPECT_NE(b, nullptr);
    ASSERT_EQ(ptr_twinbox.nbfont, 4);
    // Cell width, cell height and type of fonts 0 to 3; type 1 is proportional.
    const int cells[4][3] = {{4, 6, 0}, {8, 12, 0}, {8, 12, 1}, {8, 12, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(zt_winbox_getfontsizex(i), cells[i][0]);
        EXPECT_EQ(zt_winbox_getfontsizey(i), cells[i][1]);
        EXPECT_EQ(zt_winbox_getfonttype(i), cells[i][2]);
    }
    EXPECT_NE(zt_mouse_getcursorbitmap(), nullptr);
    EXPECT_EQ(ptr_tmouse.cursordrawtype, 8);
}

TEST_F(InstallTest, MissingLogoLeavesNothingInstalled)
{
    zt_winbox_uninstall();
    // The baseline without the toolkit: the failed install must give back every block it took.
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_EQ(zt_winbox_install(), -1);
    EXPECT_EQ(zt_winbox_isinstalled(), 0);
    EXPECT_EQ(ptr_twinbox.consoltext, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // Without the toolkit the getter falls to 0; with it, this colour is 0xFFFF.
    EXPECT_EQ(zt_winbox_getcolor4(), 0);
    zt_winbox_printconsol("reaches the platform console only");
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    EXPECT_EQ(zt_winbox_getconsolline(499, line), 0);
    EXPECT_STREQ(line, "");
    zt_winbox_uninstall();
}

TEST_F(InstallTest, UninstallRestoresDirectoryAndFreesEverything)
{
    zt_winbox_uninstall();
    const int blocks = zt_lowmem_getnbusedblock();
    char before[512], after[512];
    zt_file_getcurrentdirectory(before);
    ASSERT_EQ(zt_testwinbox_install(true), 0);
    // Moved away between install and uninstall, so that equal directories prove a restore and not
    // just that nothing changed.
    zt_file_setcurrentdirectory("elsewhere");
    zt_winbox_uninstall();
    zt_file_getcurrentdirectory(after);
    EXPECT_STREQ(after, before);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_mouse_getcursorbitmap(), nullptr);
}

TEST_F(InstallTest, IconsAreCellsOfTheStrip)
{
    zt_tbitmap* strip = zt_bitmap_copy(ptr_twinbox.icons);
    // Cells are 24 pixels square, 20 to a row: icon 0 is the first cell, and icon 21 is column 1
    // of row 1, from x 24 and y 24.
    for (int n : {0, 21}) {
        zt_tbitmap* icon = zt_winbox_createicon(n);
        ASSERT_NE(icon, nullptr);
        EXPECT_STREQ(zt_bitmap_getname(icon), "Icon");
        EXPECT_EQ(zt_bitmap_getsizex(icon), 24);
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 24; x++)
                ASSERT_EQ(zt_bitmap_getrawpixel(icon, x, y),
                          zt_bitmap_getrawpixel(strip, 24 * (n % 20) + x, 24 * (n / 20) + y))
                    << n << " " << x << "," << y;
        zt_bitmap_free(icon);
    }
    zt_bitmap_free(strip);
    zt_bitmap_free(ptr_twinbox.icons);
    // Cleared as well as freed, because null is what marks a missing strip; the freed address
    // would pass for a picture.
    ptr_twinbox.icons = nullptr;
    EXPECT_EQ(zt_winbox_createicon(0), nullptr);
}

TEST_F(InstallTest, SyntaxClassOfAPosition)
{
    struct position
    {
        const char* text;
        int at;
        int code;
    };
    const position cases[] = {
        {"a = 1 // word", 9, -2}, {"a = 1 // word", 4, -1},
        {"\"s\" 'c'", 1, -3},     {"\"s\" 'c'", 3, -1},
        {"\"s\" 'c'", 5, -4},     {"/*", 2, -2},
        {"/**/", 4, -1},          {"// x */ y", 9, -1},
        {"\"open", 0, -1},        {"x", 50, -1},
    };
    for (const position& c : cases)
        EXPECT_EQ(zt_winbox_getsyntaxcolorfont(c.text, c.at), c.code) << c.text << " at " << c.at;
}
} // namespace

namespace {
using DirectConsolTest = ZtGuiTest;

TEST_F(DirectConsolTest, FullScreenConsolShowsTheLastLinesInAFrame)
{
    for (int i = 0; i < 30; i++)
        zt_winbox_printcolorconsol(("line " + std::to_string(i)).c_str(), 0xF800);
    zt_winbox_showdirectconsol();
    const int top = (zt_screen_getsizey() - 336) / 2;
    // Read as bytes to pin their order: the background 0x0800 is stored low byte first, as 0x00
    // and then 0x08.
    const auto* bytes = static_cast<const unsigned char*>(zt_screen_getbuffer());
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x08) << "red 8, not blue";
    // A block of 560 x 336 centred on the 640-pixel screen, the frame 4 pixels outside.
    EXPECT_EQ(pixel(36, top - 4), 0xFFFF);
    EXPECT_EQ(pixel(40 + 560 + 3, top + 336 + 3), 0xFFFF);
    EXPECT_EQ(pixel(35, top - 4), 0x0800);
    EXPECT_EQ(ptr_twinbox.consolscroll, 473);
    // Line 499, the newest, is the 27th line of the block, printed white whatever its colour.
    bool white = false;
    // The text is seven characters of 8 pixels from x 40; one white pixel in that box is enough.
    for (int y = top + 26 * 12; y < top + 27 * 12; y++)
        for (int x = 40; x < 40 + 7 * 8; x++)
            white = white || pixel(x, y) == 0xFFFF;
    EXPECT_TRUE(white);
}
} // namespace
