/*
 * Sets up and tears down the shared state of the window toolkit, and holds a few services that
 * work straight on that state. Install resets the one state record, remembers the current volume
 * and directory, allocates the console ring and loads pictures, fonts and colours; uninstall frees
 * them and restores the volume and directory. The logo picture doubles as the installed flag, so
 * it is loaded before the other pictures and decides whether install succeeds. Drawing callbacks
 * for the allocator's heap graph and the table that publishes the toolkit to scripts complete it;
 * the script wrappers only unpack arguments and forward them.
 */
#include "engine/gui/zt_winbox.hpp"

#include "engine/bind/zt_texteditorbind.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmemoryedit.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwbeditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>

// The one state record of the toolkit. Static storage starts zeroed, so the logo pointer is null
// and the toolkit counts as not installed until zt_winbox_install has run.
zt_twinbox ptr_twinbox;

namespace {
// Handed with __LINE__ to the debug allocation calls and to the binding installer, to name the
// place of the call.
constexpr const char kFile[] = "zt_winbox.cpp";
// Bytes of the console text ring: a fixed slot for each line. The colour ring is allocated for the
// same number of lines, one 16-bit value each, so both are indexed by the same line number.
constexpr int kRingBytes = ZT_WINBOX_CONSOLNBLINE * ZT_WINBOX_CONSOLLINESIZE;

// A skin picture of the "winbox/" folder and the state field that holds it.
struct skin
{
    // Path given to zt_bitmap_load as it stands.
    const char* name;
    // A pointer to member rather than an address: applied to ptr_twinbox with .*, it lets one loop
    // load the pictures and another free them. A new skin therefore needs only a field and a row
    // in the table.
    zt_tbitmap* zt_twinbox::*field;
};

// In the order of the state record, the logo first; install loads and uninstall frees them so.
constexpr skin kSkins[] = {
    {"winbox/logoquindral.pkd", &zt_twinbox::logo},
    {"winbox/winbackground.pkd", &zt_twinbox::winbackground},
    {"winbox/mainmenu.pkd", &zt_twinbox::mainmenu},
    {"winbox/submenuselect.pkd", &zt_twinbox::submenuselect},
    {"winbox/icons.pkd", &zt_twinbox::icons},
    {"winbox/winbutton.pkd", &zt_twinbox::winbutton},
    {"winbox/winborderleft.pkd", &zt_twinbox::winborderleft},
    {"winbox/winborderright.pkd", &zt_twinbox::winborderright},
    {"winbox/winborderbottom.pkd", &zt_twinbox::winborderbottom},
    {"winbox/button.pkd", &zt_twinbox::button},
    {"winbox/hscroller.pkd", &zt_twinbox::hscroller},
    {"winbox/hcursor.pkd", &zt_twinbox::hcursor},
    {"winbox/vscroller.pkd", &zt_twinbox::vscroller},
    {"winbox/vcursor.pkd", &zt_twinbox::vcursor},
    {"winbox/colorpck.pkd", &zt_twinbox::colorpck},
    {"winbox/progressbar.pkd", &zt_twinbox::progressbar},
    {"winbox/checkbox.pkd", &zt_twinbox::checkbox},
};

// The arguments of one zt_winbox_insertfont call, with the picture given by its path.
struct standardfont
{
    const char* name;
    int sizex, sizey, type;
};

// Inserted from top to bottom by loadskins. Fonts are addressed by number, as in
// zt_winbox_textfont and in graphframe, which prints with font 2, so keep the order of the rows.
constexpr standardfont kFonts[] = {
    {"winbox/font_quindrallow.pkd", 4, 6, 0},
    {"winbox/font_quindralmonospaced.pkd", 8, 12, 0},
    {"winbox/font_quindralproportional.pkd", 8, 12, 1},
    {"winbox/font_quindralbold.pkd", 8, 12, 0},
};

// The five greys from black to white, row i going to the field colour i of the state. The first
// number is the grey packed as 5-6-5 bits: for 64 that is 8 << 11 | 16 << 5 | 8 = 0x4208. It is
// what the zt_winbox_getcolor functions answer, so change it together with the separate
// components.
constexpr zt_twinboxcolor kColors[] = {
    {0x0000, 255, 0, 0, 0},       {0x4208, 255, 64, 64, 64},    {0x8410, 255, 128, 128, 128},
    {0xC618, 255, 192, 192, 192}, {0xFFFF, 255, 255, 255, 255},
};

// The allocator's heap graph: 256 pixels of columns under a title band, drawn opaque.
constexpr int kGraphHeight = 256;

// One band of the graph across the whole screen width, in an opaque grey; only the row, the height
// and the shade vary.
void graphbox(int y, int height, int grey)
{
    zt_screen_drawbox(0, y, zt_screen_getsizex(), height, 255, grey, grey, grey, 0, 255, 255, 255, 255);
}

// Draws the title band and the empty graph at the bottom of the screen. On a screen 600 high the
// white edge is row 326, the shaded band rows 327 to 342, the black edge row 343, and the graph
// begins at row 344. The background is opaque, so this must run before graphcolumn or it would
// cover the columns.
void graphframe()
{
    const int h = zt_screen_getsizey();
    graphbox(h - kGraphHeight - 18, 1, 255);
    // Sixteen rows that darken from 128 at the top to 98 at the bottom, two steps a row.
    for (int i = 0; i < 16; i++)
        graphbox(h - kGraphHeight - 17 + i, 1, 128 - 2 * i);
    graphbox(h - kGraphHeight - 1, 1, 0);
    zt_winbox_printfont("Memory heap graph", 4, h - kGraphHeight - 14, 2, zt_winbox_getcolor4());
    graphbox(h - kGraphHeight, kGraphHeight + 1, 64);
}

// Draws one column upwards from the last screen row, as high as count's share of percolumn, which
// must not be 0. With a screen 600 high, count 50 and percolumn 200, the height is 50 * 255 / 200
// = 63 and the top row 536. A full column reaches row 344, the first row of the graph, so count
// should not exceed percolumn.
void graphcolumn(int column, uint32_t count, uint32_t percolumn, int heap)
{
    const int h = zt_screen_getsizey();
    // The product is formed in 64 bits because a count above 16843009 times 255 no longer fits in
    // 32.
    const float top = static_cast<float>(h - 1 - static_cast<int>(static_cast<uint64_t>(count) * 255 / percolumn));
    // Odd heaps are drawn red and even ones green, so that neighbouring heaps can be told apart.
    const int red = heap % 2 == 1 ? 128 : 0;
    zt_screen_drawline(static_cast<float>(column), static_cast<float>(h - 1), static_cast<float>(column), top, 255, red,
                       128 - red, 0, 0, 255, 255, 255, 255);
}

// Shared by a failed install and by uninstall. Both pointers are cleared so that the state never
// keeps the address of a freed ring.
void freering()
{
    zt_mem_deallocdebug(ptr_twinbox.consoltext, kFile, __LINE__);
    zt_mem_deallocdebug(ptr_twinbox.consolcolor, kFile, __LINE__);
    ptr_twinbox.consoltext = nullptr;
    ptr_twinbox.consolcolor = nullptr;
}

// Fills the rest of the state once the logo is in place. The logo is skipped because install has
// already loaded it, and a second load would lose the first picture. Load results are not reported
// to install: a picture that could not be loaded leaves its field null, which users of the field
// have to test, as zt_winbox_createicon does.
void loadskins()
{
    for (const skin& s : kSkins)
        if (s.field != &zt_twinbox::logo)
            ptr_twinbox.*s.field = zt_bitmap_load(s.name);
    // The header and the borders are drawn for every window: they are kept unpacked.
    for (zt_tbitmap* b :
         {ptr_twinbox.winbutton, ptr_twinbox.winborderleft, ptr_twinbox.winborderright, ptr_twinbox.winborderbottom})
        if (b != nullptr)
            zt_bitmap_crunch(b, 0);
    // No field of the state holds the cursor picture; uninstall asks the mouse for it again in
    // order to free it.
    zt_mouse_setcursorbitmap(zt_bitmap_load("winbox/cursor.pkd"), 8);
    // The loaded pictures go straight to the font list and no pointer is kept here; uninstall
    // gives the list up through zt_winbox_freefont.
    for (const standardfont& f : kFonts)
        zt_winbox_insertfont(zt_bitmap_load(f.name), f.sizex, f.sizey, f.type);
    // Pairs the colour fields with the rows of kColors by position. This list, the table and the
    // loop bound of 5 must change together.
    zt_twinboxcolor* colors[] = {&ptr_twinbox.color0, &ptr_twinbox.color1, &ptr_twinbox.color2, &ptr_twinbox.color3,
                                 &ptr_twinbox.color4};
    // Copies whole records, so the packed value and the components of a colour always come from
    // the same row.
    for (int i = 0; i < 5; i++)
        *colors[i] = kColors[i];
}
} // namespace

// The callbacks through which the allocator draws its graph: the width, the frame and one column.
// The width is that of the screen and graphcolumn uses the column number as its x position, so one
// column is one pixel.
const zt_tlowmemgraph zt_winbox_heapgraph = {zt_screen_getsizex, graphframe, graphcolumn};

// Answers null for an index outside the inserted fonts, so callers can pass an unchecked number.
// The result points into the state record itself: it must not be freed, and the next install
// overwrites what it points to.
const zt_twinboxfont* zt_winbox_textfont(int index)
{
    return index >= 0 && index < ptr_twinbox.nbfont ? &ptr_twinbox.font[index] : nullptr;
}

// Answers 0 on success and -1 when the logo cannot be loaded. An installed toolkit must be
// uninstalled before this is called again, because the reset drops the old pointers without
// freeing what they refer to.
int zt_winbox_install()
{
    // Must come first: everything below stores into the record, and a later reset would wipe it.
    ptr_twinbox = zt_twinbox{};
    zt_winbox_windowforgetall();
    zt_winbox_forgetallmenu();
    // Remembered so that uninstall can go back to them, wherever the program has moved in between.
    zt_file_getcurrentvolume(ptr_twinbox.volume);
    zt_file_getcurrentdirectory(ptr_twinbox.directory);
    ptr_twinbox.menunbperpage = 2;
    // The ring is allocated cleared, so every line starts out as an empty string, and the colours
    // start at 0.
    ptr_twinbox.consoltext = static_cast<char*>(zt_mem_clearallocdebug(kRingBytes, kFile, __LINE__));
    ptr_twinbox.consolcolor =
        static_cast<uint16_t*>(zt_mem_clearallocdebug(ZT_WINBOX_CONSOLNBLINE * sizeof(uint16_t), kFile, __LINE__));
    // Takes the first row of kSkins by position, which is why the logo has to stay at the head of
    // that table.
    ptr_twinbox.logo = zt_bitmap_load(kSkins[0].name);
    // Without the logo the toolkit stays uninstalled; its ring goes too, since uninstall, which
    // only acts on an installed toolkit, would never free it.
    if (ptr_twinbox.logo == nullptr) {
        freering();
        return -1;
    }
    // Unpacked like the window header and borders.
    zt_bitmap_crunch(ptr_twinbox.logo, 0);
    // Runs only with the logo present; from here on install cannot fail.
    loadskins();
    return 0;
}

// Undoes install and does nothing on a toolkit that is not installed, so a second call is
// harmless. Windows and menus go first, while the skins and fonts still exist.
void zt_winbox_uninstall()
{
    if (!zt_winbox_isinstalled())
        return;
    zt_winbox_windowkillall();
    zt_winbox_freeallmenu();
    // The buffer pointer and its count are cleared as a pair, so that the count never describes a
    // freed buffer.
    zt_mem_deallocdebug(ptr_twinbox.texteditorbuffer, kFile, __LINE__);
    ptr_twinbox.texteditorbuffer = nullptr;
    ptr_twinbox.nbtexteditorbuffer = 0;
    // Frees the picture the mouse holds at this moment, then detaches it so that the mouse is not
    // left with a freed cursor.
    zt_bitmap_free(zt_mouse_getcursorbitmap());
    zt_mouse_setcursorbitmap(nullptr, 8);
    zt_file_setcurrentvolume(ptr_twinbox.volume);
    zt_file_setcurrentdirectory(ptr_twinbox.directory);
    zt_winbox_freefont();
    // The logo is the first row, so zt_winbox_isinstalled answers 0 from the first pass on; the
    // steps that follow must not depend on it.
    for (const skin& s : kSkins) {
        zt_bitmap_free(ptr_twinbox.*s.field);
        ptr_twinbox.*s.field = nullptr;
    }
    freering();
}

// The logo serves as the flag: install fails without it and uninstall sets it to null.
int zt_winbox_isinstalled() { return ptr_twinbox.logo != nullptr; }
// The five getters answer the packed 16-bit value, not the components. They read 0 before the
// first install and keep their last values after uninstall, which leaves the colours alone. They
// take no arguments, so the binding table uses them directly without wrappers.
int zt_winbox_getcolor0() { return ptr_twinbox.color0.value; }
int zt_winbox_getcolor1() { return ptr_twinbox.color1.value; }
int zt_winbox_getcolor2() { return ptr_twinbox.color2.value; }
int zt_winbox_getcolor3() { return ptr_twinbox.color3.value; }
int zt_winbox_getcolor4() { return ptr_twinbox.color4.value; }

// Cuts icon n out of the shared icon picture into a new bitmap of 24 x 24 that the caller has to
// free. Answers null when the icon picture is not loaded. n must be 0 or more and lie within the
// picture, as it is not checked.
zt_tbitmap* zt_winbox_createicon(int n)
{
    if (ptr_twinbox.icons == nullptr)
        return nullptr;
    // The unpacking is done on a copy, so the shared picture stays as it was loaded; the copy is
    // freed before returning.
    zt_tbitmap* strip = zt_bitmap_copy(ptr_twinbox.icons);
    zt_bitmap_crunch(strip, 0);
    zt_tbitmap* icon = zt_bitmap_create("Icon", 24, 24, 16);
    // The picture holds 20 icons a row, counted from the left and then downwards: icon 45 is
    // column 5 of row 2, so its block starts at (120, 48).
    zt_bitmap_drawbitmapblock(icon, 0, 0, 24 * (n % 20), 24 * (n / 20), 24, 24, strip, 0, 255, 255, 255, 255);
    zt_bitmap_free(strip);
    return icon;
}

// Finds the syntax state in force at position by replaying zt_winbox_syntaxstep from the start of
// text, since each state depends on the one before. It stops early at the end of the text, and a
// position of 0 or less keeps the starting state. The cost grows with position, so asking for each
// character of a long text in turn is slow; text must not be null.
int zt_winbox_getsyntaxcolorfont(const char* text, int position)
{
    int state = 0;
    for (int i = 0; i < position && text[i] != 0; i++)
        state = zt_winbox_syntaxstep(state, text, i);
    // Maps states to negative numbers, which cannot collide with font indices starting at 0: state
    // 0 gives -1 and state 3 gives -4.
    return -1 - state;
}

namespace {
// The wrappers from here on read their script arguments by position and forward them; those around
// a function without a result answer 0.
int zt_gwinbox_install() { return zt_winbox_install(); }

int zt_gwinbox_uninstall()
{
    zt_winbox_uninstall();
    return 0;
}

// Hands the new bitmap to the script, which then has to free it.
void* zt_gwinbox_createicon() { return zt_winbox_createicon(zt_vek_argumentint(0)); }

int zt_gwinbox_getsyntaxcolorfont()
{
    // The temporary that holds the string lives until the end of the full expression, so its text
    // is valid during the call but must not be kept afterwards. The console wrappers below rely on
    // the same rule.
    return zt_winbox_getsyntaxcolorfont(zt_tvekstringargument(0).text, zt_vek_argumentint(1));
}

int zt_gwinbox_printconsol() { return zt_winbox_printconsol(zt_tvekstringargument(0).text); }
int zt_gwinbox_printcolorconsol()
{
    zt_winbox_printcolorconsol(zt_tvekstringargument(0).text, zt_vek_argumentint(1));
    return 0;
}

int zt_gwinbox_printdirectconsol()
{
    zt_winbox_printdirectconsol(zt_tvekstringargument(0).text, zt_vek_argumentint(1));
    return 0;
}

// A compile-time constant, so it can be asked for without an installed toolkit.
int zt_gwinbox_getconsolnbline() { return ZT_WINBOX_CONSOLNBLINE; }

int zt_gwinbox_showdirectconsol()
{
    zt_winbox_showdirectconsol();
    return 0;
}

int zt_gwinbox_directconsol()
{
    zt_winbox_directconsol();
    return 0;
}

// Gives the script one console line through argument 1 and its colour through argument 2; the
// binding itself always answers 0. With a null buffer the text is left out and the colour is still
// delivered.
int zt_gwinbox_getconsolline()
{
    // One byte longer than a line of the ring. The whole array is copied whatever the length of
    // the text, so the script's buffer must have room for ZT_WINBOX_CONSOLLINESIZE + 1 bytes.
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    const int colour = zt_winbox_getconsolline(static_cast<unsigned int>(zt_vek_argumentint(0)), line);
    if (auto* buffer = static_cast<char*>(zt_vek_argumentvoid(1)))
        std::memcpy(buffer, line, sizeof(line));
    // Set after the copy and outside the test, so that a script can ask for the colour alone.
    zt_vek_setargumentint(2, colour);
    return 0;
}
} // namespace

// Lets a script install the bindings by itself; it is also the first entry of the table it
// installs.
int zt_gwinbox_ginstall() { return zt_vek_ginstallbinding(zt_winbox_ginstall, kFile, __LINE__); }

// The bindings of the operations built so far, in the toolkit's registration order; the
// dialogs, selectors, controls and the text editor take their places as they come.
int zt_winbox_ginstall(zt_tvek* vekclass)
{
    // Each row ties the name a script calls to its function, so changing a string breaks the
    // scripts that use it, while a function can be renamed freely. Static storage keeps the rows
    // valid after this function returns.
    static const zt_tvekbinding bindings[] = {
        {"zt_winbox_ginstall", zt_gwinbox_ginstall},
        {"zt_winbox_install", zt_gwinbox_install},
        {"zt_winbox_uninstall", zt_gwinbox_uninstall},
        {"zt_winbox_getcolor0", zt_winbox_getcolor0},
        {"zt_winbox_getcolor1", zt_winbox_getcolor1},
        {"zt_winbox_getcolor2", zt_winbox_getcolor2},
        {"zt_winbox_getcolor3", zt_winbox_getcolor3},
        {"zt_winbox_getcolor4", zt_winbox_getcolor4},
        {"zt_winbox_insertfont", zt_gwinbox_insertfont},
        {"zt_winbox_freefont", zt_gwinbox_freefont},
        {"zt_winbox_getnamedfont", zt_gwinbox_getnamedfont},
        {"zt_winbox_getfontname", zt_gwinbox_getfontname},
        {"zt_winbox_replacefont", zt_gwinbox_replacefont},
        {"zt_winbox_getfontsizex", zt_gwinbox_getfontsizex},
        {"zt_winbox_getfontsizey", zt_gwinbox_getfontsizey},
        {"zt_winbox_getfonttype", zt_gwinbox_getfonttype},
        {"zt_winbox_getfontcellsize", zt_gwinbox_getfontcellsize},
        {"zt_winbox_getfonttextsize", zt_gwinbox_getfonttextsize},
        {"zt_winbox_createicon", zt_gwinbox_createicon},
        {"zt_winbox_getsyntaxcolorfont", zt_gwinbox_getsyntaxcolorfont},
        {"zt_winbox_printfont", zt_gwinbox_printfont},
        {"zt_winbox_printfontextended", zt_gwinbox_printfontextended},
        {"zt_winbox_inputfont", zt_gwinbox_inputfont},
        {"zt_winbox_inputfontdynamic", zt_gwinbox_inputfontdynamic},
        {"zt_winbox_printpasswordfont", zt_gwinbox_printpasswordfont},
        {"zt_winbox_inputpasswordfont", zt_gwinbox_inputpasswordfont},
        {"zt_winbox_createmenu", zt_gwinbox_createmenu},
        {"zt_winbox_freemenu", zt_gwinbox_freemenu},
        {"zt_winbox_addmenu", zt_gwinbox_addmenu},
        {"zt_winbox_getmenu", zt_gwinbox_getmenu},
        {"zt_winbox_drawmenu", zt_gwinbox_drawmenu},
        {"zt_winbox_rollchildmenu", zt_gwinbox_rollchildmenu},
        {"zt_winbox_rollmenu", zt_gwinbox_rollmenu},
        {"zt_winbox_menu", zt_gwinbox_menu},
        {"zt_winbox_menudynamic", zt_gwinbox_menudynamic},
        {"zt_winbox_fileselect", zt_gwinbox_fileselect},
        {"zt_winbox_system", zt_gwinbox_system},
        {"zt_winbox_request", zt_gwinbox_request},
        {"zt_winbox_installprogress", zt_gwinbox_installprogress},
        {"zt_winbox_progress", zt_gwinbox_progress},
        {"zt_winbox_uninstallprogress", zt_gwinbox_uninstallprogress},
        {"zt_winbox_screenselect", zt_gwinbox_screenselect},
        {"zt_winbox_printconsol", zt_gwinbox_printconsol},
        {"zt_winbox_printcolorconsol", zt_gwinbox_printcolorconsol},
        {"zt_winbox_printdirectconsol", zt_gwinbox_printdirectconsol},
        {"zt_winbox_getconsolnbline", zt_gwinbox_getconsolnbline},
        {"zt_winbox_getconsolline", zt_gwinbox_getconsolline},
        {"zt_winbox_consol", zt_gwinbox_consol},
        {"zt_winbox_showconsol", zt_gwinbox_showconsol},
        {"zt_winbox_showdirectconsol", zt_gwinbox_showdirectconsol},
        {"zt_winbox_directconsol", zt_gwinbox_directconsol},
        {"zt_winbox_addselect", zt_gwinbox_addselect},
        {"zt_winbox_getnbselect", zt_gwinbox_getnbselect},
        {"zt_winbox_getselect", zt_gwinbox_getselect},
        {"zt_winbox_select", zt_gwinbox_select},
        {"zt_winbox_listselect", zt_gwinbox_listselect},
        {"zt_winbox_freeselect", zt_gwinbox_freeselect},
        {"zt_winbox_createtreeselect", zt_gwinbox_createtreeselect},
        {"zt_winbox_addtreeselect", zt_gwinbox_addtreeselect},
        {"zt_winbox_getnbtreeselect", zt_gwinbox_getnbtreeselect},
        {"zt_winbox_gettreeselect", zt_gwinbox_gettreeselect},
        {"zt_winbox_treeselect", zt_gwinbox_treeselect},
        {"zt_winbox_closetreeselect", zt_gwinbox_closetreeselect},
        {"zt_winbox_field", zt_gwinbox_field},
        {"zt_winbox_selectcolor", zt_gwinbox_selectcolor},
        {"zt_winbox_windowcreate", zt_gwinbox_windowcreate},
        {"zt_winbox_windowdisplay", zt_gwinbox_windowdisplay},
        {"zt_winbox_windowrefresh", zt_gwinbox_windowrefresh},
        {"zt_winbox_windowtest", zt_gwinbox_windowtest},
        {"zt_winbox_windowtestdynamic", zt_gwinbox_windowtestdynamic},
        {"zt_winbox_windowgetpixel", zt_gwinbox_windowgetpixel},
        {"zt_winbox_windowdrawpixel", zt_gwinbox_windowdrawpixel},
        {"zt_winbox_windowdrawline", zt_gwinbox_windowdrawline},
        {"zt_winbox_windowdrawbox", zt_gwinbox_windowdrawbox},
        {"zt_winbox_windowdrawbitmap", zt_gwinbox_windowdrawbitmap},
        {"zt_winbox_windowdrawbitmapblock", zt_gwinbox_windowdrawbitmapblock},
        {"zt_winbox_windowprint", zt_gwinbox_windowprint},
        {"zt_winbox_windowinput", zt_gwinbox_windowinput},
        {"zt_winbox_windowprintpassword", zt_gwinbox_windowprintpassword},
        {"zt_winbox_windowinputpassword", zt_gwinbox_windowinputpassword},
        {"zt_winbox_windowkill", zt_gwinbox_windowkill},
        {"zt_winbox_windowcreatebitmap", zt_gwinbox_windowcreatebitmap},
        {"zt_winbox_windowcreatetextressource", zt_gwinbox_windowcreatetextressource},
        {"zt_winbox_windowcreatecheckboxressource", zt_gwinbox_windowcreatecheckboxressource},
        {"zt_winbox_windowcreateinvcheckboxressource", zt_gwinbox_windowcreateinvcheckboxressource},
        {"zt_winbox_windowcreatebuttonressource", zt_gwinbox_windowcreatebuttonressource},
        {"zt_winbox_windowcreateinvisiblebuttonressource", zt_gwinbox_windowcreateinvisiblebuttonressource},
        {"zt_winbox_windowcreateintinputressource", zt_gwinbox_windowcreateintinputressource},
        {"zt_winbox_windowcreatecharinputressource", zt_gwinbox_windowcreatecharinputressource},
        {"zt_winbox_windowcreatelineressource", zt_gwinbox_windowcreatelineressource},
        {"zt_winbox_windowcreatecolorressource", zt_gwinbox_windowcreatecolorressource},
        {"zt_winbox_windowcreateboxressource", zt_gwinbox_windowcreateboxressource},
        {"zt_winbox_windowcreateblackboxressource", zt_gwinbox_windowcreateblackboxressource},
        {"zt_winbox_windowcreatewhiteboxressource", zt_gwinbox_windowcreatewhiteboxressource},
        {"zt_winbox_windowcreategroupboxressource", zt_gwinbox_windowcreategroupboxressource},
        {"zt_winbox_windowcreatehscrollerressource", zt_gwinbox_windowcreatehscrollerressource},
        {"zt_winbox_windowcreatevscrollerressource", zt_gwinbox_windowcreatevscrollerressource},
        {"zt_winbox_windowcreatesimplebuttonressource", zt_gwinbox_windowcreatesimplebuttonressource},
        {"zt_winbox_windowcreatecharpasswordinputressource", zt_gwinbox_windowcreatecharpasswordinputressource},
        {"zt_winbox_windowgetposxressource", zt_gwinbox_windowgetposxressource},
        {"zt_winbox_windowgetposyressource", zt_gwinbox_windowgetposyressource},
        {"zt_winbox_windowgetsizexressource", zt_gwinbox_windowgetsizexressource},
        {"zt_winbox_windowgetsizeyressource", zt_gwinbox_windowgetsizeyressource},
        {"zt_winbox_windowgetrealposxressource", zt_gwinbox_windowgetrealposxressource},
        {"zt_winbox_windowgetrealposyressource", zt_gwinbox_windowgetrealposyressource},
        {"zt_winbox_windowtestressource", zt_gwinbox_windowtestressource},
        {"zt_winbox_windowgetposx", zt_gwinbox_windowgetposx},
        {"zt_winbox_windowgetposy", zt_gwinbox_windowgetposy},
        {"zt_winbox_windowsetpos", zt_gwinbox_windowsetpos},
        {"zt_winbox_windowgetheadsizex", zt_gwinbox_windowgetheadsizex},
        {"zt_winbox_windowgetheadsizey", zt_gwinbox_windowgetheadsizey},
        {"zt_winbox_windowgetuserposx", zt_gwinbox_windowgetuserposx},
        {"zt_winbox_windowgetuserposy", zt_gwinbox_windowgetuserposy},
        {"zt_winbox_modify", zt_gwinbox_modify},
        {"zt_winbox_stringmodify", zt_gwinbox_stringmodify},
        {"zt_winbox_idmodify", zt_gwinbox_idmodify},
        {"zt_winbox_passwordmodify", zt_gwinbox_passwordmodify},
        {"zt_winbox_texteditornew", zt_gwinbox_texteditornew},
        {"zt_winbox_texteditorload", zt_gwinbox_texteditorload},
        {"zt_winbox_texteditorloadchunck", zt_gwinbox_texteditorloadchunck},
        {"zt_winbox_texteditorsave", zt_gwinbox_texteditorsave},
        {"zt_winbox_texteditorsavechunck", zt_gwinbox_texteditorsavechunck},
        {"zt_winbox_texteditorloadtxt", zt_gwinbox_texteditorloadtxt},
        {"zt_winbox_texteditorsavetxt", zt_gwinbox_texteditorsavetxt},
        {"zt_winbox_texteditorfree", zt_gwinbox_texteditorfree},
        {"zt_winbox_texteditorcreatefrombuffer", zt_gwinbox_texteditorcreatefrombuffer},
        {"zt_winbox_texteditorcrunch", zt_gwinbox_texteditorcrunch},
        {"zt_winbox_texteditorencrypt", zt_gwinbox_texteditorencrypt},
        {"zt_winbox_texteditordecrypt", zt_gwinbox_texteditordecrypt},
        {"zt_winbox_texteditorcopy", zt_gwinbox_texteditorcopy},
        {"zt_winbox_texteditorcmp", zt_gwinbox_texteditorcmp},
        {"zt_winbox_texteditorcmpcase", zt_gwinbox_texteditorcmpcase},
        {"zt_winbox_texteditorgetname", zt_gwinbox_texteditorgetname},
        {"zt_winbox_texteditorsetname", zt_gwinbox_texteditorsetname},
        {"zt_winbox_texteditorinsertline", zt_gwinbox_texteditorinsertline},
        {"zt_winbox_texteditordeleteline", zt_gwinbox_texteditordeleteline},
        {"zt_winbox_texteditorinsertblock", zt_gwinbox_texteditorinsertblock},
        {"zt_winbox_texteditordeleteblock", zt_gwinbox_texteditordeleteblock},
        {"zt_winbox_texteditorinsertbitmap", zt_gwinbox_texteditorinsertbitmap},
        {"zt_winbox_texteditordeletebitmap", zt_gwinbox_texteditordeletebitmap},
        {"zt_winbox_texteditorgetnbbitmap", zt_gwinbox_texteditorgetnbbitmap},
        {"zt_winbox_texteditorgetptrbitmap", zt_gwinbox_texteditorgetptrbitmap},
        {"zt_winbox_texteditorgetline", zt_gwinbox_texteditorgetline},
        {"zt_winbox_texteditorsetline", zt_gwinbox_texteditorsetline},
        {"zt_winbox_texteditorgetnbline", zt_gwinbox_texteditorgetnbline},
        {"zt_winbox_texteditordeleteallline", zt_gwinbox_texteditordeleteallline},
        {"zt_winbox_texteditorconverttobuffer", zt_gwinbox_texteditorconverttobuffer},
        {"zt_winbox_texteditorgetstartupcursor", zt_gwinbox_texteditorgetstartupcursor},
        {"zt_winbox_texteditorsetstartupcursor", zt_gwinbox_texteditorsetstartupcursor},
        {"zt_winbox_texteditorcreatetreeselect", zt_gwinbox_texteditorcreatetreeselect},
        {"zt_winbox_texteditor", zt_gwinbox_texteditor},
        {"zt_winbox_windoweditor", zt_gwinbox_windoweditor},
        {"zt_winbox_memoryedit", zt_gwinbox_memoryedit},
    };
    // The array is passed without a separate count or an end marker, so a new binding needs
    // nothing more than its row. The result of the registration is passed on unchanged.
    return zt_vek_registerbindings(vekclass, bindings);
}
