/*
 * Checks how a window is built, placed, drawn, moved and removed, and how drawing into it is
 * clipped. Many tests take the same path: pattern() fills the screen, screen() copies it,
 * something is drawn, and the copy is compared with the screen, either as a whole or through
 * changed(), which boxes the pixels that differ. The copy has to be taken after pattern() and
 * before the drawing, or the comparison means nothing. The control tests keep one window for the
 * whole test and bind its controls to local variables, which a display reads and, for a scroller,
 * also writes.
 */
#include "engine/core/zt_mem.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <array>
#include <string>

namespace {
class WindowTest : public ZtGuiTest
{
protected:
    // The sizes are layout units, not pixels: the client comes out at twice the size plus 2, so 50
    // x 20 gives 102 x 42. The position is in screen pixels, and -1, -1 asks for centring.
    static zt_twbwindow* window(int sizex, int sizey, int x, int y, uint32_t flags = 0, const char* name = "Window")
    {
        return zt_winbox_windowcreate(name, client(sizex, sizey), nullptr, flags, x, y);
    }
    // Bounding box of the screen pixels that differ from the pattern: x, y, width, height.
    static std::array<int, 4> changed(const std::string& before)
    {
        const auto* now = static_cast<const uint16_t*>(zt_screen_getbuffer());
        // The copy is raw bytes read back as 16-bit pixels, so it must have been taken at the
        // present screen size.
        const auto* old = reinterpret_cast<const uint16_t*>(before.data());
        // Starting values that the first differing pixel replaces on all four sides; x2 still at
        // -1 after the loops means that nothing changed, which is returned as four zeros.
        int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
        for (int y = 0; y < zt_screen_getsizey(); y++)
            for (int x = 0; x < zt_screen_getsizex(); x++)
                if (now[y * zt_screen_getsizex() + x] != old[y * zt_screen_getsizex() + x]) {
                    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
                }
        return x2 < 0 ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    }
    static int rawpixel(zt_tbitmap* b, int x, int y)
    {
        // Puts a 16-bit pixel together low byte first. The tests call zt_bitmap_crunch on a bitmap
        // before reading it this way.
        const unsigned char* p = zt_bitmap_pixeladdress(b, x, y);
        return p[0] | p[1] << 8;
    }
};

TEST_F(WindowTest, ClientBitmapSizesAndBevel)
{
    struct size
    {
        int sizex, sizey;
        bool menu;
        int w, h;
    };
    // Each side is 2 * n + 2 pixels, and a menu adds 18 rows: 50 gives 102, or 120 with a menu.
    // Negative sizes count as 0, so -3 x -8 still gives the 2 x 2 bevel.
    const size cases[] = {
        {100, 50, false, 202, 102}, {100, 50, true, 202, 120}, {-3, -8, false, 2, 2}, {0, 0, true, 2, 20}};
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const size& c : cases) {
        zt_tbitmap* b = client(c.sizex, c.sizey, c.menu ? menu : nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(zt_bitmap_getsizex(b), c.w);
        EXPECT_EQ(zt_bitmap_getsizey(b), c.h);
        zt_bitmap_free(b);
    }
    // Twice INT32_MAX / 2 plus 2 is 2147483648, one more than an int32_t holds; creation must
    // refuse it rather than wrap.
    EXPECT_EQ(client(INT32_MAX / 2, 10), nullptr) << "an area that overflows";
    zt_tbitmap* b = client(100, 50, menu);
    zt_bitmap_crunch(b, 0);
    zt_bitmap_crunch(ptr_twinbox.mainmenu, 0);
    EXPECT_EQ(rawpixel(b, 100, 17), rawpixel(ptr_twinbox.mainmenu, 0, 17)) << "the strip covers the band";
    EXPECT_EQ(rawpixel(b, 0, 119), 0xC618);
    EXPECT_EQ(rawpixel(b, 201, 119), 0x4208);
    zt_bitmap_free(b);
    zt_tbitmap* strip = ptr_twinbox.mainmenu;
    // With the strip skin taken away, the lines drawn beneath it in rows 16 and 17 can be read.
    // The skin is shared state, so it is put back once this bitmap has been checked.
    ptr_twinbox.mainmenu = nullptr;
    b = client(100, 50, menu);
    zt_bitmap_crunch(b, 0);
    EXPECT_EQ(rawpixel(b, 1, 16), 0x4208) << "shadow under the menu band";
    EXPECT_EQ(rawpixel(b, 0, 17), 0xC618) << "light line of the client box";
    EXPECT_NE(rawpixel(b, 201, 17), 0x4208) << "the corner keeps the background";
    EXPECT_EQ(rawpixel(b, 201, 18), 0x4208);
    zt_bitmap_free(b);
    ptr_twinbox.mainmenu = strip;
    zt_winbox_freemenu(menu);

    zt_bitmap_free(ptr_twinbox.winbackground);
    // Cleared because the bitmap has just been freed and the next client would otherwise draw from
    // it. The skin is not put back, so this check has to stay last in the test.
    ptr_twinbox.winbackground = nullptr;
    b = client(10, 10);
    zt_bitmap_crunch(b, 0);
    EXPECT_EQ(rawpixel(b, 5, 5), 0x8410) << "the face colour without the background skin";
    zt_bitmap_free(b);
}

TEST_F(WindowTest, CreationPlacesAndCentres)
{
    zt_twbwindow* w = window(100, 50, -1, -1);
    ASSERT_NE(w, nullptr);
    // Centring uses the client's width and not the frame's: on 640 columns, (640 - 202) / 2 = 219.
    // The frame is larger than the client by 6 on each side, 25 above and 6 below, hence 214 x
    // 133.
    EXPECT_EQ(zt_winbox_windowgetposx(w), 219);
    EXPECT_EQ(zt_winbox_windowgetposy(w), (528 - 102 - 25) >> 1);
    EXPECT_EQ(zt_winbox_windowgetheadsizex(w), 6);
    EXPECT_EQ(zt_winbox_windowgetheadsizey(w), 25);
    EXPECT_EQ(zt_winbox_windowframewidth(w), 214);
    EXPECT_EQ(zt_winbox_windowframeheight(w), 133);
    zt_winbox_windowkill(w);
    // Only the pair -1, -1 centres; a single -1 is an ordinary coordinate and is kept.
    w = window(10, 10, -1, 5);
    EXPECT_EQ(zt_winbox_windowgetposx(w), -1);
    EXPECT_EQ(zt_winbox_windowgetposy(w), 5);
    zt_winbox_windowkill(w);
    EXPECT_EQ(zt_winbox_windowcreate("none", nullptr, nullptr, 0, 0, 0), nullptr);
}

TEST_F(WindowTest, KillRestoresTheBackBufferByteForByte)
{
    struct place
    {
        int x, y, sizex, sizey;
    };
    // Inside, past the left and bottom edges, wider than the screen, wholly off the screen.
    const place places[] = {{50, 60, 100, 50}, {-40, 480, 100, 50}, {-20, -10, 400, 60}, {700, 10, 10, 10}};
    for (const place& p : places) {
        pattern();
        const std::string before = screen();
        zt_twbwindow* w = window(p.sizex, p.sizey, p.x, p.y);
        zt_winbox_windowdisplay(w);
        // The move comes between two displays on purpose. The new place overlaps the old one, so
        // the old picture must be gone before the covered pixels are saved again; otherwise the
        // kill would put back part of the window itself.
        zt_winbox_windowsetpos(w, p.x + 7, p.y - 3);
        zt_winbox_windowdisplay(w);
        zt_winbox_windowkill(w);
        EXPECT_TRUE(screen() == before) << p.x << "," << p.y;
    }
}

TEST_F(WindowTest, SetPosRemovesThePictureUntilTheNextDisplay)
{
    pattern();
    const std::string before = screen();
    zt_twbwindow* w = window(50, 20, 30, 30);
    zt_winbox_windowdisplay(w);
    EXPECT_FALSE(screen() == before);
    // The position is the one it already has: the picture is removed even when the window does not
    // move.
    zt_winbox_windowsetpos(w, 30, 30);
    EXPECT_TRUE(screen() == before);
    zt_winbox_windowkill(w);
}

TEST_F(WindowTest, DisplayDrawsFrameAndClient)
{
    pattern();
    const std::string before = screen();
    zt_twbwindow* w = window(50, 20, 30, 40);
    zt_winbox_windowdisplay(w);
    // The 102 x 42 client plus a frame of 12 columns and 31 rows gives 114 x 73 at the window's
    // own position.
    EXPECT_EQ(changed(before), (std::array<int, 4>{30, 40, 102 + 12, 42 + 31}));
    EXPECT_EQ(pixel(30 + 6, 40 + 25), 0xC618) << "the client's bevel";
    zt_winbox_windowkill(w);

    // The earlier copy is used again below, so pattern() has to give the same picture on each
    // call.
    pattern();
    w = window(50, 20, 30, 40, zt_wbwindow_flagnoheader);
    zt_winbox_windowdisplay(w);
    // Without a header the client does not move up into the corner: it still stands 6 right of and
    // 25 below the window's position, at (36, 65).
    EXPECT_EQ(changed(before), (std::array<int, 4>{36, 65, 102, 42})) << "only the client without a frame";
    zt_winbox_windowkill(w);
}

TEST_F(WindowTest, TitleIsPrintedOnlyWhenItFits)
{
    // A 400-pixel client: 8 x 43 = 344 < 400 - 48 - 5, 8 x 44 = 352 is not.
    auto frame = [](const std::string& name) {
        zt_screen_clear();
        zt_twbwindow* w = window(199, 10, 0, 0, 0, name.c_str());
        zt_winbox_windowdisplay(w);
        // Taken before the kill, which removes the window from the screen. As each frame starts
        // from a cleared screen, two hashes can differ only through the title.
        const uint64_t hash = zt_testscreenhash();
        zt_winbox_windowkill(w);
        return hash;
    };
    const uint64_t untitled = frame("");
    EXPECT_NE(frame(std::string(43, 'T')), untitled);
    EXPECT_EQ(frame(std::string(44, 'T')), untitled);
}

TEST_F(WindowTest, MenuTitlesStayInsideTheClient)
{
    // Titles of 14 characters are wider than their slot: the first reached left of the client,
    // the last of a page past its right edge, over the frame and beyond the window.
    for (int sizex : {60, 200, 263}) {
        zt_twinboxmenu* menu = zt_winbox_createmenu();
        for (const char* title : {"Choreographies", "Costumes", "Rehearsals", "Lights", "Music", "Stage",
                                  "Performances", "Dancers", "Options", "Windows", "Help", "Extras and more"})
            zt_winbox_addmenu(menu, title, "Open");
        pattern();
        const std::string before = screen();
        zt_twbwindow* w = zt_winbox_windowcreate("Menu", client(sizex, 40, menu), menu, 0, 30, 40);
        zt_winbox_windowdisplay(w);
        // One stray title pixel outside the window would widen this box, so equality with the
        // frame's size shows that the titles stay within the window.
        EXPECT_EQ(changed(before),
                  (std::array<int, 4>{30, 40, zt_winbox_windowframewidth(w), zt_winbox_windowframeheight(w)}))
            << sizex;
        zt_winbox_windowkill(w);
        EXPECT_TRUE(screen() == before) << sizex;
    }
}

class ControlDisplayTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = window(150, 100, 20, 20);
    }
    void TearDown() override
    {
        // Killed before the base class is torn down, the reverse of the order in SetUp.
        zt_winbox_windowkill(w);
        WindowTest::TearDown();
    }
    zt_twbressource& add(int type, int x, int y, int sizex, int sizey)
    {
        return addcontrol(w, type, x, y, sizex, sizey);
    }
    // Client pixel as the screen shows it.
    int clientpixel(int x, int y) { return pixel(w->posx + w->headsizex + x, w->posy + w->headsizey + y); }
    zt_twbwindow* w = nullptr;
};

TEST_F(ControlDisplayTest, ScrollerOutputFollowsThePositionByInertia)
{
    int32_t min = 0, max = 100, position = 100, output = 0;
    zt_twbressource& r = add(zt_wbressource_hscroller, 10, 10, 168, 20);
    r.ptrmin = &min, r.ptrmax = &max, r.ptrinertia = &position, r.ptrlong = &output;
    // One display is one step. The values fit a quarter of the remaining gap, rounded down, plus
    // 1: from 0, 100 / 4 + 1 = 26; then 74 / 4 + 1 = 19 gives 45. The added 1 lets the output
    // reach 100 instead of stalling just short of it.
    const int run[] = {26, 45, 59, 70, 78, 84, 89, 92};
    for (int expected : run) {
        zt_winbox_windowdisplay(w);
        EXPECT_EQ(output, expected);
    }
    for (int i = 0; i < 20; i++)
        zt_winbox_windowdisplay(w);
    EXPECT_EQ(output, 100);

    // The thumb: none at the end of the range, at 52 + 49 for 99, at 52 for 0.
    zt_bitmap_crunch(ptr_twinbox.hcursor, 0);
    const int thumb = rawpixel(ptr_twinbox.hcursor, 0, 0);
    for (int at : {99, 0}) {
        position = at;
        zt_winbox_windowdisplay(w);
        EXPECT_EQ(clientpixel(10 + 52 + (at == 99 ? 49 : 0), 12), thumb) << at;
    }
    // Bounds far apart: the thumb arithmetic does not overflow.
    min = INT32_MIN, max = INT32_MAX, position = INT32_MAX - 1, output = INT32_MIN;
    zt_winbox_windowdisplay(w);
    EXPECT_EQ(clientpixel(10 + 52 + 49, 12), thumb);
    EXPECT_GT(output, INT32_MIN);
}

TEST_F(ControlDisplayTest, CheckboxMarksAndInputTexts)
{
    // The mask selects bit 4: 5 (binary 101) has it and 3 (binary 011) does not, so the two boxes
    // must swap their marks when the value changes.
    int32_t value = 5;
    zt_twbressource& box = add(zt_wbressource_checkbox, 10, 10, 14, 14);
    box.mask = 4, box.ptrlong = &value;
    zt_twbressource& inverted = add(zt_wbressource_invcheckbox, 40, 10, 14, 14);
    inverted.mask = 4, inverted.ptrlong = &value;
    zt_winbox_windowdisplay(w);
    EXPECT_EQ(clientpixel(10 + 8, 10 + 8), 0xFFFF);
    EXPECT_NE(clientpixel(40 + 8, 10 + 8), 0xFFFF);
    value = 3;
    zt_winbox_windowdisplay(w);
    EXPECT_NE(clientpixel(10 + 8, 10 + 8), 0xFFFF);
    EXPECT_EQ(clientpixel(40 + 8, 10 + 8), 0xFFFF);

    // An integer input 3 characters wide shows "-25" of -250.
    int32_t number = -250;
    zt_twbressource& input = add(zt_wbressource_input, 10, 40, 30, 17);
    input.ptrlong = &number;
    zt_winbox_windowdisplay(w);
    const uint64_t shown = zt_testscreenhash();
    number = -25;
    zt_winbox_windowdisplay(w);
    EXPECT_EQ(zt_testscreenhash(), shown);
}

TEST_F(ControlDisplayTest, InputTextsStayInsideTheClient)
{
    // Inputs that reach past the client's bottom and right edges, a text and a password.
    char text[] = "Grand jete en tournant";
    // Starts 8 rows above the client's bottom edge and is 17 high, so 9 rows lie outside; the
    // password input below overruns the right edge by 170 columns.
    zt_twbressource& low = add(zt_wbressource_input, 10, w->sizey - 8, 200, 17);
    low.ptrchar = text;
    zt_twbressource& right = add(zt_wbressource_charpasswordinput, w->sizex - 30, 40, 200, 17);
    right.ptrchar = text;
    pattern();
    const std::string before = screen();
    zt_winbox_windowdisplay(w);
    EXPECT_EQ(changed(before),
              (std::array<int, 4>{20, 20, zt_winbox_windowframewidth(w), zt_winbox_windowframeheight(w)}));
}

TEST_F(ControlDisplayTest, DrawingIsClippedToTheClient)
{
    struct boxcase
    {
        int x, y, w, h;
        std::array<int, 4> drawn; // client x, y, width, height; width 0 for nothing
    };
    const int sx = w->sizex, sy = w->sizey;
    // A negative width extends to the left: from 10 by -20 covers -10 to 9, of which 0 to 9 is
    // drawn. A box larger than the client stops one short of the last column and row, although
    // windowdrawpixel does reach column sx - 1.
    const boxcase cases[] = {
        {10, 10, -20, 5, {0, 10, 10, 5}},
        {-5, -5, sx + 10, sy + 10, {0, 0, sx - 1, sy - 1}},
        {sx + 10, 0, 5, 5, {0, 0, 0, 0}},
    };
    for (const boxcase& c : cases) {
        pattern();
        const std::string before = screen();
        zt_winbox_windowdrawbox(w, c.x, c.y, c.w, c.h, 255, 255, 0, 0, 0, 255, 255, 255, 255);
        std::array<int, 4> got = changed(before);
        // An empty result is four zeros and not a position, so it is not converted to client
        // coordinates.
        if (got[2] != 0)
            got[0] -= w->posx + w->headsizex, got[1] -= w->posy + w->headsizey;
        EXPECT_EQ(got, c.drawn) << c.x << "," << c.y;
    }
    zt_tbitmap* picture = zt_bitmap_create("block", 64, 64, 16);
    zt_bitmap_drawbox(picture, 0, 0, 64, 64, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // The red band over source columns 0 to 7 shows which part of the picture survives the cut:
    // drawn at -4, columns 4 to 7 land on client columns 0 to 3, and white starts at 4.
    zt_bitmap_drawbox(picture, 0, 0, 8, 64, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    const int ox = w->posx + w->headsizex, oy = w->posy + w->headsizey;
    pattern();
    std::string before = screen();
    zt_winbox_windowdrawbitmapblock(w, sx - 10, 0, 0, 0, 64, 64, picture, 0, 255, 255, 255, 255);
    EXPECT_EQ(changed(before), (std::array<int, 4>{ox + sx - 10, oy, 10, 64}));
    pattern();
    before = screen();
    zt_winbox_windowdrawbitmap(w, -4, -4, picture, 0, 255, 255, 255, 255);
    EXPECT_EQ(changed(before), (std::array<int, 4>{ox, oy, 60, 60})) << "cut, not shifted";
    EXPECT_EQ(pixel(ox, oy), 0xF800) << "the source's column 4 lands on the client's first";
    EXPECT_EQ(pixel(ox + 4, oy), 0xFFFF);
    zt_bitmap_free(picture);

    pattern();
    before = screen();
    zt_winbox_windowdrawpixel(w, sx, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    EXPECT_TRUE(screen() == before);
    zt_winbox_windowdrawpixel(w, sx - 1, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(pixel(ox + sx - 1, oy), 0xFFFF);
    int red = 1, green = 1, blue = 1;
    zt_winbox_windowgetpixel(w, sx - 1, 0, &red, &green, &blue);
    // White is stored as 5, 6 and 5 bits and read back by shifting only: 31 * 8 = 248 and 63 * 4 =
    // 252, not 255.
    EXPECT_EQ(red + green + blue, 248 + 252 + 248) << "read in pixels";
    // Reading outside the client overwrites all three values with 0 and does not leave the earlier
    // ones in place.
    zt_winbox_windowgetpixel(w, sx, 0, &red, &green, &blue);
    EXPECT_EQ(red + green + blue, 0);

    pattern();
    before = screen();
    zt_winbox_windowdrawline(w, -10, 0, 10, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // The line starts 10 pixels left of the client, across the 6-pixel frame and 4 pixels beyond
    // the window, so callers have to keep the ends inside themselves.
    EXPECT_EQ(changed(before)[0], ox - 10) << "lines are not clipped";
}
} // namespace
