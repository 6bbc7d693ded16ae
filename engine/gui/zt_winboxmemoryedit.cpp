/*
 * Shows memory as a dump in a toolkit window and loops until that window is closed. A single state
 * record lives through the whole run: each pass takes a newly entered address, redraws the window
 * and prints the rows over it. The rows are built as text by zt_winbox_memoryeditrow, which reads
 * only bytes inside the range it is given and marks the others.
 */
#include "engine/gui/zt_winboxmemoryedit.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstdint>

namespace {
constexpr int kRows = 14;
constexpr int kRowBytes = 32;
// The readable window asked of the allocator, a little more than the 448 bytes shown.
constexpr int kWindow = 490;

// One window's state.
struct memoryedit
{
    const unsigned char* address;
    // The Address control gets a pointer to this buffer and the scroller gets pointers to the
    // fields below, so the record must stay in place while the window is open.
    char text[512] = "";
    int32_t zero = 0, position = 0; // the scroller's empty range
    zt_twbwindow* window = nullptr;
};

// Width and height of toolkit font 1; 0 when the toolkit has fewer than two fonts.
int fontwidth() { return ptr_twinbox.nbfont >= 2 ? zt_winbox_getfontsizex(1) : 0; }
// With a height of 0 the rows would share one position, but font 1 is then absent and nothing is
// printed.
int fontheight() { return ptr_twinbox.nbfont >= 2 ? zt_winbox_getfontsizey(1) : 0; }

// Light grey behind the odd byte columns, drawn once into the client picture.
void shadecolumns(zt_twbwindow* w)
{
    const int left = zt_winbox_windowgetposxressource(w, "Memory");
    const int top = zt_winbox_windowgetposyressource(w, "Memory");
    const int height = zt_winbox_windowgetsizeyressource(w, "Memory") - 6;
    const int cw = fontwidth();
    // A byte takes two character cells. With cells 4 wide, column 1 is shaded from left + 10 for 8
    // pixels, and its text starts one pixel further in.
    for (int c = 1; c < kRowBytes; c += 2)
        zt_bitmap_drawbox(w->bitmap, left + 2 + 2 * c * cw, top + 3, 2 * cw, height, 255, 240, 240, 240, 0, 255, 255,
                          255, 255);
}

bool open(memoryedit& m)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Memory editor", 298, 187, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    m.window = zt_winbox_windowcreate("Memory editor", client, nullptr, zt_wbwindow_flagnone, -1, -1);
    if (m.window == nullptr)
        return false;
    zt_winbox_windowcreatewhiteboxressource(m.window, "Memory", "", 1, 15, 280, 168, 0);
    zt_winbox_windowcreatevscrollerressource(m.window, "Scroller", "", 287, 14, &m.zero, &m.zero, 8, &m.position,
                                             &m.position, 0);
    zt_winbox_windowcreatecharinputressource(m.window, "Address", "", 1, 2, 32, m.text, 0);
    // Must follow the creation of the white box, whose position and size it looks up by name.
    shadecolumns(m.window);
    return true;
}

// Here 127 counts as unprintable, unlike in the font code.
bool printable(int byte) { return byte >= 32 && byte < 127; }

void drawdump(const memoryedit& m)
{
    int offset = 0, length = kWindow;
    // offset and length go in as the wanted range and come back as the readable part, counted from
    // the address.
    zt_lowmem_getvalidaddress(m.address, &offset, &length);
    const int left = zt_winbox_windowgetrealposxressource(m.window, "Memory") + 3;
    const int top = zt_winbox_windowgetrealposyressource(m.window, "Memory") + 3;
    const int h = fontheight();
    for (int r = 0; r < kRows; r++) {
        char hexline[512], charline[512];
        zt_winbox_memoryeditrow(m.address, offset, length, r, hexline, charline);
        // A row takes two text lines: with a font height of 6, row 3 has its hex digits at top +
        // 36 and its characters at top + 42.
        zt_winbox_printfont(hexline, left, top + 2 * r * h, 1, zt_winbox_getcolor0());
        zt_winbox_printfont(charline, left, top + (2 * r + 1) * h, 1, zt_winbox_getcolor0());
    }
}

// One pass: a typed address is taken, the address shown again in full, the dump drawn; false
// once the window was closed.
bool pass(memoryedit& m)
{
    zt_keyboard_inkey();
    zt_winbox_windowtestressource(m.window, "Memory");
    if (zt_winbox_windowtestressource(m.window, "Address"))
        m.address = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(zt_str_dectolong(m.text)));
    zt_str_longtohex(m.text, static_cast<int64_t>(reinterpret_cast<uintptr_t>(m.address)));
    zt_winbox_windowdisplay(m.window);
    // Printed at screen positions, so it has to come after the window is displayed, or the window
    // would cover it.
    drawdump(m);
    int x = -1, y = -1;
    return zt_winbox_windowtest(m.window, &x, &y) != -1;
}
} // namespace

void zt_winbox_memoryeditrow(const void* address, int offset, int length, int row, char* hexline, char* charline)
{
    zt_str_clear(hexline);
    zt_str_clear(charline);
    for (int i = kRowBytes * row; i < kRowBytes * (row + 1); i++) {
        // Bytes outside the range are never read. With offset 0 and length 40, row 1 covers bytes
        // 32 to 63: 32 to 39 are shown and 40 to 63 become question marks.
        if (i < offset || i >= offset + length) {
            zt_str_append(hexline, "??");
            zt_str_append(charline, "? ");
            continue;
        }
        const int byte = zt_sys_getuint8(address, i);
        char digits[512];
        zt_str_inttohex(digits, byte);
        // A byte is at most 255, so the last two hex digits hold its whole value; stepping back by
        // 2 needs a number written with at least two digits.
        zt_str_append(hexline, digits + zt_str_getsize(digits) - 2);
        zt_str_appendchar(charline, printable(byte) ? byte : '.');
        // The space makes a character as wide as its two hex digits, so both lines stay aligned in
        // a fixed font.
        zt_str_appendchar(charline, ' ');
    }
}

void zt_winbox_memoryedit(const void* address)
{
    memoryedit m{static_cast<const unsigned char*>(address)};
    if (!open(m))
        return;
    // The record is a local that outlives the window: the window is killed after the last pass,
    // before the function returns.
    while (pass(m)) {}
    zt_winbox_windowkill(m.window);
}

int zt_gwinbox_memoryedit()
{
    // The script waits here until the user closes the window.
    zt_winbox_memoryedit(zt_vek_argumentvoid(0));
    return 0;
}
