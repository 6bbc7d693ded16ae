#include "engine/gui/zt_winboxconsol.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kRingBytes = ZT_WINBOX_CONSOLNBLINE * ZT_WINBOX_CONSOLLINESIZE;
constexpr int kLastLine = ZT_WINBOX_CONSOLNBLINE - 1;

char* ring_line(int index) { return ptr_twinbox.consoltext + index * ZT_WINBOX_CONSOLLINESIZE; }

// Moves every ring line up by one (the oldest is lost) and gives the newest, now empty, line
// the colour.
void ring_newline(int colour)
{
    std::memmove(ptr_twinbox.consoltext, ring_line(1), kRingBytes - ZT_WINBOX_CONSOLLINESIZE);
    std::memmove(ptr_twinbox.consolcolor, ptr_twinbox.consolcolor + 1, kLastLine * sizeof(uint16_t));
    std::memset(ring_line(kLastLine), 0, ZT_WINBOX_CONSOLLINESIZE);
    ptr_twinbox.consolcolor[kLastLine] = static_cast<uint16_t>(colour);
}

// Appends the first n bytes of text to the ring: every call opens a new line, a line feed ends
// a line, carriage returns are dropped and lines are cut at 70 characters. Nothing while the
// toolkit is not installed.
void ring_print(const char* text, int n, int colour)
{
    if (!ptr_twinbox.consoltext)
        return;
    int column = 0;
    if (n == 0)
        ring_newline(colour);
    for (int i = 0; i < n; i++) {
        char b = text[i];
        if (column == 0 || column == ZT_WINBOX_CONSOLLINESIZE) {
            ring_newline(colour);
            column = 0;
        }
        if (b == '\n')
            column = 0;
        else if (b != '\r')
            ring_line(kLastLine)[column++] = b;
    }
}

// The newest 27 ring lines are in view when a display opens.
constexpr int kFirstShown = 473;
constexpr int kCommandLength = 65;

// The window's scroller moves the first shown line over [0, 473]; its bounds live as long as
// the window.
struct consolwindow
{
    zt_twbwindow* window = nullptr;
    int32_t scrollmin = 0;
    int32_t scrollmax = 474;
};

void createconsol(consolwindow& c, int x, int y)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Winbox console", 298, 195, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    c.window = zt_winbox_windowcreate("Winbox console", client, nullptr, 0, x, y);
    zt_winbox_windowcreatewhiteboxressource(c.window, "Consol", "", 2, 2, 280, 170, 0);
    zt_winbox_windowcreatebuttonressource(c.window, "Clear", "Clear", nullptr, 2, 183, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(c.window, "Close", "Close", nullptr, 272, 183, 0, 0, 0);
    zt_winbox_windowcreatevscrollerressource(c.window, "Scroller", "", 287, 2, &c.scrollmin, &c.scrollmax, 8,
                                             &ptr_twinbox.consolscroll, &ptr_twinbox.consolscroll, 0);
    zt_winbox_windowcreatelineressource(c.window, "Line00", "", 2, 178, 296, 0);
    ptr_twinbox.consolscroll = kFirstShown;
}

// Prints the ring lines from the first shown one, at most count of them, in their colours.
void printlines(zt_twbwindow* window, int count)
{
    const int left = zt_winbox_windowgetposxressource(window, "Consol") + 3;
    const int top = zt_winbox_windowgetposyressource(window, "Consol") + 3;
    const int first = ptr_twinbox.consolscroll;
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    for (int i = first; i < std::min(first + count, ZT_WINBOX_CONSOLNBLINE); i++) {
        const int colour = zt_winbox_getconsolline(static_cast<unsigned int>(i), line);
        zt_winbox_windowprint(window, line, left, top + (i - first) * zt_winbox_getfontsizey(1), 1, colour);
    }
}

// One frame of the command line under the text area; a command confirmed with Enter is echoed
// and run.
void commandline(zt_twbwindow* window, char* command)
{
    const int h = zt_winbox_getfontsizey(1);
    const int x = zt_winbox_windowgetrealposxressource(window, "Consol") + 3;
    const int y = zt_winbox_windowgetrealposyressource(window, "Consol") + 27 * h + 6;
    zt_winbox_printfont(">", x, y, 1, zt_winbox_getcolor0());
    if (zt_winbox_inputfontdynamic(command, kCommandLength, x + 2 * zt_winbox_getfontsizex(1), y, zt_winbox_getcolor4(),
                                   1, zt_winbox_getcolor0()) != 1 ||
        command[0] == 0)
        return;
    char echo[ZT_STR_SIZE] = "> ";
    zt_str_append(echo, command);
    zt_winbox_printconsol(echo);
    zt_vektools_command(command);
    command[0] = 0;
}

void clearring() { zt_dsp_fill(ptr_twinbox.consoltext, 0, kRingBytes); }

// Runs the console window until it is closed; nothing before install, and in console mode the
// platform's answer at once. A host hook "zt_winbox_consolcb" runs instead.
int runconsol(int x, int y)
{
    if (!zt_winbox_isinstalled())
        return 0;
    if (const int console = zt_driver_isconsolemode())
        return console;
    int result = 0;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_CONSOLCB, &result, x, y))
        return result;
    consolwindow c;
    createconsol(c, x, y);
    char command[ZT_STR_SIZE] = "";
    int px = -1, py = -1;
    for (;;) {
        zt_winbox_windowdisplay(c.window);
        ptr_twinbox.consolscroll = std::max(ptr_twinbox.consolscroll, 0);
        printlines(c.window, 27);
        if (zt_winbox_windowtestressource(c.window, "Close"))
            break;
        if (zt_winbox_windowtestressource(c.window, "Clear")) {
            clearring();
            px = py = -1;
            zt_keyboard_setlastkey(0);
            continue;
        }
        commandline(c.window, command);
        zt_mouse_displaydynamic();
        if (zt_winbox_windowtestdynamic(c.window, &px, &py) == -1)
            break;
    }
    zt_winbox_windowkill(c.window);
    return 0;
}

// Shows the window with the newest lines for one frame; the window is gone again from the back
// buffer, not from the frame shown.
int showconsol(int x, int y)
{
    if (!zt_winbox_isinstalled())
        return 0;
    int result = 0;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_SHOWCONSOLCB, &result, x, y))
        return result;
    consolwindow c;
    createconsol(c, x, y);
    zt_winbox_windowdisplay(c.window);
    ptr_twinbox.consolscroll = kFirstShown;
    printlines(c.window, 28);
    zt_screen_flush();
    zt_winbox_windowkill(c.window);
    return 0;
}

// The full-screen console's background: the bytes 00 08 of every pixel, red 8 in the back
// buffer's little-endian RGB565, almost black.
constexpr unsigned char kDirectFill[2] = {0x00, 0x08};
constexpr int kDirectColumns = 70;
constexpr int kDirectLines = 28;
constexpr int kDirectFirst = 473;

void whitebox(int x, int y, int w, int h) { zt_screen_drawbox(x, y, w, h, 255, 255, 255, 255, 0, 255, 255, 255, 255); }
} // namespace

const zt_tconsolewindow zt_winbox_consolwindow = {ring_print, runconsol, showconsol, zt_winbox_directconsol};

// The report stays on the screen until a mouse button is pressed.
void zt_winbox_directconsol()
{
    zt_winbox_showdirectconsol();
    zt_mouse_display();
}

int zt_winbox_getconsolline(unsigned int index, char* out)
{
    if (index > static_cast<unsigned int>(kLastLine) || !ptr_twinbox.consoltext) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, ring_line(static_cast<int>(index)), ZT_WINBOX_CONSOLLINESIZE);
    out[ZT_WINBOX_CONSOLLINESIZE] = 0;
    return ptr_twinbox.consolcolor[index];
}

void zt_winbox_showdirectconsol()
{
    auto* pixels = static_cast<unsigned char*>(zt_screen_getbuffer());
    const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
    for (int i = 0; pixels != nullptr && i < sw * sh; i++)
        std::memcpy(pixels + 2 * i, kDirectFill, 2);
    const int font = sw < 640 ? 0 : 1, margin = sw < 640 ? 2 : 4;
    const int w = zt_winbox_getfontsizex(font), h = zt_winbox_getfontsizey(font);
    const int left = sw - kDirectColumns * w < 2 * margin ? margin : (sw - kDirectColumns * w) / 2;
    const int top = std::max((sh - kDirectLines * h) / 2, margin);
    const int width = kDirectColumns * w + 2 * margin, height = kDirectLines * h + 2 * margin;
    whitebox(left - margin, top - margin, 1, height);
    whitebox(left - margin + width - 1, top - margin, 1, height);
    whitebox(left - margin, top - margin, width, 1);
    whitebox(left - margin, top - margin + height - 1, width, 1);
    ptr_twinbox.consolscroll = kDirectFirst;
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    for (int i = kDirectFirst; i < std::min(kDirectFirst + kDirectLines, ZT_WINBOX_CONSOLNBLINE); i++) {
        zt_winbox_getconsolline(static_cast<unsigned int>(i), line);
        zt_winbox_printfont(line, left, top + (i - kDirectFirst) * h, font, ptr_twinbox.color4.value);
    }
    zt_screen_flush();
}

int zt_gwinbox_consol()
{
    zt_winbox_consol(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_gwinbox_showconsol()
{
    zt_winbox_showconsol(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}
