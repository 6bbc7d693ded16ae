/*
 * Lets the user look at a stopped script and choose how it goes on. zt_winbox_debugger builds the
 * window, then repeats one step until an answer is found: draw the window, print the disassembly,
 * act on the last menu choice, look at the buttons, then show the mouse and collect the next
 * event. A debugwindow on its stack carries the state between these steps, and the scrollers
 * change that state through pointers into it. The result is one of the ZT_VEK_DEBUGGER codes,
 * handed back once the window has been killed.
 */
#include "engine/gui/zt_winboxdebugger.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmemoryedit.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vektools.hpp"

#include <algorithm>
#include <cstdint>

namespace {

// The debugger window: the disassembly of the class shown, 31 rows from the first shown address
// and 75 columns from the first shown column, both moved by scrollers, and a button per answer.
constexpr int kWindowRows = 31;
constexpr int kWindowColumns = 75;
// Rows shown above the stop on opening: for address 100 the first row is 85, the last 115, and the
// stop is on the 16th row.
constexpr int kRowsBefore = 15;

// The window's scrollers hold the addresses of first, firstcolumn and the range fields, so the
// object must stay in place until the window is killed.
struct debugwindow
{
    zt_tvek* stopped; // the class and address of the stop
    int address;
    // Starts as the stopped class; "Change class" replaces only this one, so the stop itself stays
    // known.
    zt_tvek* shown;
    zt_twbwindow* window = nullptr;
    zt_twinboxmenu* menu = nullptr;
    int32_t first = 0; // first shown address
    int32_t firstcolumn = 0;
    // Lower bound shared by both scrollers.
    int32_t rangemin = 0;
    int32_t vrange = kWindowRows; // the vertical scroller's end, raised past the code shown
    int32_t hrange = 204;
};

// The name serves as both the resource's name and its caption. buttonanswer looks buttons up by
// the same strings, so a renamed button has to be changed in both places.
struct debugbutton
{
    const char* name;
    int x;
};

// The buttons along the bottom.
constexpr debugbutton kDebugButtons[] = {{"Run", 2},      {"Trace into", 21}, {"Trace over", 68}, {"Terminate", 115},
                                         {"Memory", 158}, {"Consol", 189},    {"Registers", 220}};

// Returns false when the window can't be created. The picture and the menu are then freed here,
// because the caller leaves without killing a window.
bool createdebugwindow(debugwindow& d)
{
    d.menu = zt_winbox_createmenu();
    for (const char* entry : {"Change class", "--------------", "Quit"})
        zt_winbox_addmenu(d.menu, "Debug", entry);
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Vek debugger", 318, 217, d.menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    d.window = zt_winbox_windowcreate("Vek debugger", client, d.menu, 0, -1, -1);
    if (d.window == nullptr) {
        zt_bitmap_free(client);
        zt_winbox_freemenu(d.menu);
        return false;
    }
    zt_winbox_windowcreatewhiteboxressource(d.window, "Disassembly", "", 2, 11, 300, 186, 0);
    zt_winbox_windowcreatevscrollerressource(d.window, "Vscroller_disassembly", "", 307, 11, &d.rangemin, &d.vrange, 8,
                                             &d.first, &d.first, 0);
    zt_winbox_windowcreatehscrollerressource(d.window, "Hscroller_disassembly", "", 2, 202, &d.rangemin, &d.hrange, 8,
                                             &d.firstcolumn, &d.firstcolumn, 0);
    for (const debugbutton& b : kDebugButtons)
        zt_winbox_windowcreatebuttonressource(d.window, b.name, b.name, nullptr, b.x, 214, 0, 0, 0);
    return true;
}

void drawdisassembly(debugwindow& d)
{
    const int left = zt_winbox_windowgetposxressource(d.window, "Disassembly") + 3;
    const int top = zt_winbox_windowgetposyressource(d.window, "Disassembly") + 3;
    char line[ZT_STR_SIZE], shown[ZT_STR_SIZE];
    for (int i = 0; i < kWindowRows; i++) {
        const int a = d.first + i;
        // The code's length isn't asked for in advance: the range grows as rows are disassembled,
        // and never shrinks. With first at 85 and 31 valid rows, the last address is 115 and the
        // end becomes at least 123, which leaves room to scroll further.
        if (zt_vektools_disassemblyline(line, d.shown, a, 11, 0))
            d.vrange = std::max(d.vrange, a + 8);
        zt_str_middle(shown, line, d.firstcolumn, kWindowColumns);
        // The address alone isn't enough, since another class can have code at the same address.
        const bool current = a == d.address && d.shown == d.stopped;
        zt_winbox_windowprint(d.window, shown, left, top + i * zt_winbox_getfontsizey(1), 1,
                              current ? ZT_VEKTOOLS_CURRENTCOLOR : 0);
    }
}

// Offers every loaded class; the one chosen is shown from now on.
void changeclass(debugwindow& d)
{
    // The entry's number is its index in the container, so the number chosen leads straight back
    // to the class.
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++)
        zt_winbox_addselect(i, ptr_tvekcontainer.vekclass[i]->name, 0);
    int id = -1;
    // Without a valid choice the class shown stays. The first shown address is kept in either
    // case.
    if (zt_winbox_select("Select class", &id, nullptr, -1, -1, 1) != -1 && id >= 0 && id < ptr_tvekcontainer.nbclass)
        d.shown = ptr_tvekcontainer.vekclass[id];
}

// Lists the script's variables with their values by type.
void showregisters()
{
    // The variable's type picks the getter: 0 is an integer, 1 a float, and anything else is
    // printed as a long in hexadecimal.
    for (int i = 0; i < zt_vek_getnbvariable(); i++) {
        char line[ZT_STR_SIZE];
        zt_str_copy(line, zt_vek_getvariablename(i));
        switch (zt_vek_getindexedvariabletype(i)) {
        case 0:
            zt_str_append(line, "=(int)");
            zt_str_appenddec(line, zt_vek_getvariableint(i));
            break;
        case 1:
            zt_str_append(line, "=(float)");
            zt_str_appendfloat(line, zt_vek_getvariablefloat(i));
            break;
        default:
            zt_str_append(line, "=(longvoid)");
            zt_str_appendlonghex(line, zt_vek_getvariablelong(i));
            break;
        }
        zt_winbox_addselect(i, line, 0);
    }
    zt_winbox_select("View registers", nullptr, nullptr, -1, -1, 0);
}

// Not an answer of the debugger: the window goes on.
constexpr int kGoOn = 1;

// The answer of the buttons pressed since the last step, in the order they are looked at, or
// kGoOn.
int buttonanswer(debugwindow& d)
{
    struct answer
    {
        const char* button;
        int result;
    };
    constexpr answer kAnswers[] = {{"Run", ZT_VEK_DEBUGGERRUN},
                                   {"Trace into", ZT_VEK_DEBUGGERSTEPINTO},
                                   {"Trace over", ZT_VEK_DEBUGGERSTEPOVER},
                                   {"Terminate", ZT_VEK_DEBUGGERTERMINATE}};
    // An answer returns at once, before the tool buttons below are tested. Those run their own
    // window inside this step and then let the debugger go on.
    for (const answer& a : kAnswers)
        if (zt_winbox_windowtestressource(d.window, a.button))
            return a.result;
    if (zt_winbox_windowtestressource(d.window, "Memory"))
        zt_winbox_memoryedit(nullptr);
    if (zt_winbox_windowtestressource(d.window, "Consol"))
        zt_winbox_consol(-1, -1);
    if (zt_winbox_windowtestressource(d.window, "Registers"))
        showregisters();
    // The caller loops while it gets this value, so it must differ from every ZT_VEK_DEBUGGER
    // code; an equal one would keep the window open.
    return kGoOn;
}

} // namespace

int zt_winbox_debugger(zt_tvek* vekclass, int address)
{
    debugwindow d{vekclass, address, vekclass};
    d.first = address - kRowsBefore;
    // Without a window there is nobody to ask, so the script runs on.
    if (!createdebugwindow(d))
        return ZT_VEK_DEBUGGERRUN;
    const int quit = zt_winbox_getmenu(d.menu, "Debug", "Quit");
    const int change = zt_winbox_getmenu(d.menu, "Debug", "Change class");
    // last holds the previous step's event and is replaced on every pass, so a menu choice acts
    // once.
    int last = -1, result = kGoOn, x = -1, y = -1;
    while (result == kGoOn) {
        zt_winbox_windowdisplay(d.window);
        drawdisassembly(d);
        if (last == quit) {
            result = ZT_VEK_DEBUGGERRUN;
            break;
        }
        if (last == change)
            changeclass(d);
        result = buttonanswer(d);
        if (result != kGoOn)
            break;
        zt_mouse_displaydynamic();
        // A window closed from its header runs the script on.
        last = zt_winbox_windowtestdynamic(d.window, &x, &y);
        if (last == -1)
            result = ZT_VEK_DEBUGGERRUN;
    }
    zt_winbox_windowkill(d.window);
    return result;
}
