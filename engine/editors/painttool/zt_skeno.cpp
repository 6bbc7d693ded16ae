/*
 * Runs a picture editor as one modal loop over a single global state. The start resets that state
 * and builds a window whose input fields write straight into it; every pass then applies edited
 * settings, runs at most one action, redraws and waits for the next event. Actions come from a
 * constant table that ties a menu entry, an optional icon button and a function together by their
 * texts. The picture, the brush and one undo picture belong to the state during a run, and the
 * destructor of the run object settles who frees what when the loop ends.
 */
#include "engine/editors/painttool/zt_skeno.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/painttool/zt_skenobrush.hpp"
#include "engine/editors/painttool/zt_skenodraw.hpp"
#include "engine/editors/painttool/zt_skenofilter.hpp"
#include "engine/editors/painttool/zt_skenopalette.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapreduce.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cstring>
#include <utility>

namespace {
// The only state of the tool. It outlives a run, and start overwrites it without freeing anything,
// so a run has to release its pictures before the next one begins.
zt_tskeno g_skeno;

// No row of kActions carries this text, so a separator has nothing to run.
constexpr char kSeparator[] = "--------------";

// The menu bar, in the order its entries are added.
struct menuentry
{
    const char* title;
    const char* entry;
};

// Title and entry together identify a command, since "Load", "Set size", "Copy" and "Monochrome"
// occur under more than one title. The texts must match those in kActions exactly, or the entry is
// shown but runs nothing.
constexpr menuentry kMenu[] = {
    {"File", "New picture"},
    {"File", "Set size"},
    {"File", "Change size"},
    {"File", kSeparator},
    {"File", "Load"},
    {"File", "Save"},
    {"File", "Save as"},
    {"File", kSeparator},
    {"File", "Load brush"},
    {"File", "Save brush"},
    {"File", kSeparator},
    {"File", "Option"},
    {"File", "View file"},
    {"File", "Shift view"},
    {"File", "Shift picture"},
    {"File", "Undo"},
    {"File", kSeparator},
    {"File", "Quit skeno"},
    {"Draw", "Point"},
    {"Draw", "Line"},
    {"Draw", "Square"},
    {"Draw", "Box"},
    {"Draw", "Curve"},
    {"Draw", "Circle"},
    {"Draw", "Elipse"},
    {"Draw", "Fill"},
    {"Draw", "Fill h line"},
    {"Draw", "Fill v line"},
    {"Brush", "Get point"},
    {"Brush", "Get color"},
    {"Brush", "Create"},
    {"Brush", "Create smooth"},
    {"Brush", "Move"},
    {"Brush", "Copy"},
    {"Brush", "Mirror h"},
    {"Brush", "Mirror v"},
    {"Brush", "Rotate"},
    {"Brush", "Set size"},
    {"Brush", "Change size"},
    {"Brush", "Set small text"},
    {"Brush", "Set text"},
    {"Colors", "Import"},
    {"Colors", "Default"},
    {"Colors", "Copy"},
    {"Colors", "Gradient"},
    {"Colors", "Scan"},
    {"Colors", "Monochrome"},
    {"Colors", "Adjust"},
    {"Colors", "Copy block"},
    {"Colors", "Reduce"},
    {"Colors", "Organize"},
    {"Filter", "Smooth"},
    {"Filter", "Monochrome"},
    {"Filter", "Add color"},
    {"Filter", "Replace color"},
    {"Filter", "Rgb to alpha"},
    {"Filter", "Alpha to rgb"},
    {"Filter", "Height to norm"},
    {"Filter", "Norm to height"},
    {"Video", "Make video"},
    {"Video", "Video info"},
    {"Plugin", "Load"},
    {"Plugin", "Close"},
    {"Plugin", "Launch"},
};

// The icon bar: invisible buttons of 12 x 12 units, each showing an icon of the toolkit's strip.
struct iconbutton
{
    // The key by which testactions asks whether the button fired, so it has to be unique in the
    // window and equal to the button text in kActions.
    const char* name;
    int icon;
    int x, y;
};

// The left bar has two columns at x 2 and 15 and rows 13 units apart, which leaves one unit
// between buttons: "Undo" is in row 3, so y is 10 + 3 * 13 = 49. The later entries sit inside the
// group frames that createpalette draws.
constexpr iconbutton kIcons[] = {
    {"Quit", 56, 2, 10},
    {"New", 18, 15, 10},
    {"Change size", 19, 2, 23},
    {"Set size", 20, 15, 23},
    {"Load", 16, 2, 36},
    {"Save", 17, 15, 36},
    {"Undo", 39, 2, 49},
    {"Option", 27, 15, 49},
    {"View", 28, 2, 62},
    {"Shift picture", 48, 15, 62},
    {"Get point", 0, 2, 75},
    {"Draw point", 1, 15, 75},
    {"Draw line", 2, 2, 88},
    {"Draw square", 3, 15, 88},
    {"Draw box", 4, 2, 101},
    {"Draw curve", 5, 15, 101},
    {"Draw circle", 6, 2, 114},
    {"Draw elipse", 7, 15, 114},
    {"Fill", 8, 2, 127},
    {"Fillh", 9, 15, 127},
    {"Fillv", 9, 2, 140},
    {"Draw text", 11, 15, 140},
    {"Load brush", 16, 2, 153},
    {"Save brush", 17, 15, 153},
    {"Move", 23, 2, 166},
    {"Copy", 22, 15, 166},
    {"Mirrorh", 24, 2, 179},
    {"Mirrorv", 25, 15, 179},
    {"Rotate", 26, 2, 192},
    {"Empty", 58, 15, 192},
    {"Brush set size", 20, 2, 205},
    {"Brush change size", 19, 15, 205},
    {"Shift view", 48, 161, 159},
    {"Make video", 12, 229, 154},
    {"Video info", 15, 242, 154},
    {"Filter smooth", 37, 261, 154},
    {"Filter monochrome", 32, 274, 154},
    {"Filter add color", 33, 287, 154},
    {"Filter replace color", 29, 300, 154},
    {"Color import", 16, 183, 179},
    {"Color default", 21, 196, 179},
    {"Color copy", 29, 209, 179},
    {"Color gradient", 30, 222, 179},
    {"Color scan", 31, 235, 179},
    {"Color monochrome", 32, 248, 179},
    {"Color adjust", 33, 261, 179},
    {"Color copy block", 34, 274, 179},
    {"Color reduce", 35, 287, 179},
    {"Color organize", 36, 300, 179},
};
// Sizes the icon array of a run as well as the loops over it, so a button added to the table needs
// no other change.
constexpr int kNbIcon = sizeof(kIcons) / sizeof(kIcons[0]);

// Answers true when the run must end.
using actionfunction = bool (*)();

// A menu entry with the icon button that does the same (null: none) and what runs.
struct action
{
    const char* title;
    const char* entry;
    // Must be the name of an entry in kIcons.
    const char* button;
    actionfunction run;
};

constexpr char kQuitQuestion[] = "Do you want to quit skeno?";

// Answer 0 of the request means yes. It serves both as the quit action and as the test when the
// window itself is closed.
bool quitquestion() { return zt_winbox_request(kQuitQuestion, -1, -1) == 0; }

// A blank picture of the screen's size at 24 bits per pixel, used when the caller hands in none
// and when a load gives none.
zt_tbitmap* newskeno() { return zt_bitmap_create("Skeno", zt_screen_getsizex(), zt_screen_getsizey(), 24); }

// Asks first because the current picture is given up; any answer but 0 keeps it. The run goes on
// in both cases.
bool newpicture()
{
    if (zt_winbox_request("Delete current picture?", -1, -1) == 0)
        zt_skeno_newpicture();
    return false;
}

// A failed or cancelled load leaves a blank picture; Undo brings the old one back.
bool load()
{
    // Has to come before the free below, because the undo step is a copy of the picture that is
    // about to go.
    zt_skeno_recordundo();
    zt_bitmap_free(ptr_tskeno->bitmap);
    ptr_tskeno->bitmap = zt_skeno_load();
    // The state must not be left without a picture, since drawing, filters and the window's
    // settings work on it directly.
    if (ptr_tskeno->bitmap == nullptr)
        ptr_tskeno->bitmap = newskeno();
    else
        zt_bitmap_crunch(ptr_tskeno->bitmap, 0);
    return false;
}

// The picture saved packed is edited raw again.
bool save()
{
    zt_skeno_save(ptr_tskeno->bitmap);
    zt_bitmap_crunch(ptr_tskeno->bitmap, 0);
    return false;
}

bool saveas()
{
    zt_skeno_saveas(ptr_tskeno->bitmap);
    zt_bitmap_crunch(ptr_tskeno->bitmap, 0);
    return false;
}

// The old brush is freed before the load is tried, so a load that gives nothing leaves the tool
// without a brush. No undo step is recorded, as that covers the picture only.
bool loadbrush()
{
    zt_bitmap_free(ptr_tskeno->brush);
    ptr_tskeno->brush = zt_skeno_load();
    if (ptr_tskeno->brush != nullptr)
        zt_bitmap_crunch(ptr_tskeno->brush, 0);
    return false;
}

bool savebrush()
{
    // There may be no brush: a run starts without one, and choosing a palette cell drops it.
    if (ptr_tskeno->brush == nullptr)
        return false;
    zt_skeno_saveas(ptr_tskeno->brush);
    zt_bitmap_crunch(ptr_tskeno->brush, 0);
    return false;
}

// An operation that the quit test does not concern.
template <void (*operation)()>
bool run()
{
    // The operation is a template argument, so each one becomes a plain function of the type the
    // table holds, with the answer that keeps the tool running.
    operation();
    return false;
}

// The filters of the picture module behind an undo step.
template <void (*filter)(zt_tbitmap*)>
bool undoable()
{
    // The filter changes the picture in place, so the copy for the undo has to be taken first.
    zt_skeno_recordundo();
    filter(ptr_tskeno->bitmap);
    return false;
}

// A command of the engine shell, which the quit test does not concern.
template <void (*zt_twinboxshell::*command)()>
bool shell()
{
    (zt_winbox_getshell().*command)();
    return false;
}

// Written out because this shell command takes arguments, while the shell template accepts only
// commands without any.
bool pluginlaunch()
{
    zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr);
    return false;
}

// Tested in this order; the first that fired runs alone.
constexpr action kActions[] = {
    {"File", "New picture", "New", newpicture},
    {"File", "Set size", "Set size", run<zt_skeno_setsize>},
    {"File", "Change size", "Change size", run<zt_skeno_changesize>},
    {"File", "Load", "Load", load},
    {"File", "Save", "Save", save},
    {"File", "Save as", nullptr, saveas},
    {"File", "Load brush", "Load brush", loadbrush},
    {"File", "Save brush", "Save brush", savebrush},
    {"File", "Shift view", "Shift view", run<zt_skeno_shiftview>},
    {"File", "Shift picture", "Shift picture", run<zt_skeno_shiftpicture>},
    {"File", "Undo", "Undo", run<zt_skeno_undo>},
    {"File", "Option", "Option", shell<&zt_twinboxshell::option>},
    {"File", "View file", "View", run<zt_skeno_viewpict>},
    {"File", "Quit skeno", "Quit", quitquestion},
    {"Draw", "Point", "Draw point", run<zt_skeno_drawpoint>},
    {"Draw", "Line", "Draw line", run<zt_skeno_drawline>},
    {"Draw", "Square", "Draw square", run<zt_skeno_drawsquare>},
    {"Draw", "Box", "Draw box", run<zt_skeno_drawbox>},
    {"Draw", "Curve", "Draw curve", run<zt_skeno_drawcurve>},
    {"Draw", "Circle", "Draw circle", run<zt_skeno_drawcircle>},
    {"Draw", "Elipse", "Draw elipse", run<zt_skeno_drawelipse>},
    {"Draw", "Fill", "Fill", run<zt_skeno_drawfill>},
    {"Draw", "Fill h line", "Fillh", run<zt_skeno_drawfillh>},
    {"Draw", "Fill v line", "Fillv", run<zt_skeno_drawfillv>},
    {"Brush", "Get point", "Get point", run<zt_skeno_brushgetpoint>},
    {"Brush", "Get color", nullptr, run<zt_skeno_brushgetcolor>},
    {"Brush", "Create", nullptr, run<zt_skeno_brushcreate>},
    {"Brush", "Create smooth", nullptr, run<zt_skeno_brushcreatesmooth>},
    {"Brush", "Move", "Move", run<zt_skeno_brushmove>},
    {"Brush", "Copy", "Copy", run<zt_skeno_brushcopy>},
    {"Brush", "Mirror h", "Mirrorh", run<zt_skeno_brushmirrorh>},
    {"Brush", "Mirror v", "Mirrorv", run<zt_skeno_brushmirrorv>},
    {"Brush", "Rotate", "Rotate", run<zt_skeno_brushrotate>},
    {"Brush", "Set size", "Brush set size", run<zt_skeno_brushsetsize>},
    {"Brush", "Change size", "Brush change size", run<zt_skeno_brushchangesize>},
    {"Brush", "Set small text", nullptr, run<zt_skeno_brushsetsmalltext>},
    {"Brush", "Set text", "Draw text", run<zt_skeno_brushsettext>},
    {"Colors", "Import", "Color import", run<zt_skeno_colorsimport>},
    {"Colors", "Default", "Color default", run<zt_skeno_colorsdefault>},
    {"Colors", "Copy", "Color copy", run<zt_skeno_colorscopy>},
    {"Colors", "Gradient", "Color gradient", run<zt_skeno_colorsgradient>},
    {"Colors", "Scan", "Color scan", run<zt_skeno_colorsscan>},
    {"Colors", "Monochrome", "Color monochrome", run<zt_skeno_colorsmonochrome>},
    {"Colors", "Adjust", "Color adjust", run<zt_skeno_colorsadjust>},
    {"Colors", "Copy block", "Color copy block", run<zt_skeno_colorscopyblock>},
    {"Colors", "Reduce", "Color reduce", run<zt_skeno_colorsreduce>},
    {"Colors", "Organize", "Color organize", run<zt_skeno_colorsorganize>},
    {"Filter", "Smooth", "Filter smooth", run<zt_skeno_filtersmooth>},
    {"Filter", "Monochrome", "Filter monochrome", run<zt_skeno_filtermonochrome>},
    {"Filter", "Add color", "Filter add color", run<zt_skeno_filteraddcolor>},
    {"Filter", "Replace color", "Filter replace color", run<zt_skeno_filterreplacecolor>},
    {"Filter", "Rgb to alpha", nullptr, run<zt_skeno_filterrgbtoalpha>},
    {"Filter", "Alpha to rgb", nullptr, run<zt_skeno_filteralphatorgb>},
    {"Filter", "Height to norm", nullptr, undoable<zt_bitmap_heighttonormalmap>},
    {"Filter", "Norm to height", nullptr, undoable<zt_bitmap_normaltoheightmap>},
    {"Video", "Make video", "Make video", run<zt_skeno_createvideo>},
    {"Video", "Video info", "Video info", run<zt_skeno_printvideoinfo>},
    {"Plugin", "Load", nullptr, shell<&zt_twinboxshell::pluginload>},
    {"Plugin", "Close", nullptr, shell<&zt_twinboxshell::pluginclose>},
    {"Plugin", "Launch", nullptr, pluginlaunch},
};

// Walks the table from first to last, so the order of its rows is the order in which entries reach
// the menu.
zt_twinboxmenu* createmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const menuentry& e : kMenu)
        zt_winbox_addmenu(menu, e.title, e.entry);
    return menu;
}

// Fills the caller's array as well as the window, because freeicons needs the pictures again at
// the end. The array must have room for kNbIcon entries.
void createicons(zt_twbwindow* w, zt_tbitmap** icons)
{
    for (int i = 0; i < kNbIcon; i++) {
        icons[i] = zt_winbox_createicon(kIcons[i].icon);
        zt_winbox_windowcreateinvisiblebuttonressource(w, kIcons[i].name, "", icons[i], kIcons[i].x, kIcons[i].y, 12,
                                                       12, 0);
    }
}

void freeicons(zt_tbitmap** icons)
{
    for (int i = 0; i < kNbIcon; i++)
        zt_bitmap_free(icons[i]);
}

// The check boxes take a pointer to int32_t. All of them share this one flag word, and each works
// on the bits of its own mask.
int32_t* flags() { return reinterpret_cast<int32_t*>(&ptr_tskeno->flag); }

// The fields are given addresses inside the state, so an edit lands there without a copying step
// and testsettings only has to react to it. The state therefore has to be reset before this call
// and stay at the same address while the window lives.
void createsettings(zt_twbwindow* w)
{
    zt_tskeno* s = ptr_tskeno;
    zt_winbox_windowcreatecharinputressource(w, "Name", "Name", 28, 10, 64, s->name, 0);
    zt_winbox_windowcreateintinputressource(w, "Size x", "Size x", 28, 22, 5, 0, 4096, &s->sizex, 0);
    zt_winbox_windowcreateintinputressource(w, "Size y", "Size y", 103, 22, 5, 0, 4096, &s->sizey, 0);
    // The field accepts any number from 0 to 32; changedepth sorts out the values that are no
    // picture depth.
    zt_winbox_windowcreateintinputressource(w, "Bit per pixel [8;16;24;32]", "Bit per pixel [8;16;24;32]", 176, 22, 5,
                                            0, 32, &s->bitpixel, 0);
    zt_winbox_windowcreatelineressource(w, "Line0", "", 28, 34, 287, 0);
    zt_winbox_windowcreateboxressource(w, "Picture", "Picture", 28, 39, 128, 128, 0);
    zt_winbox_windowcreateboxressource(w, "Brush", "Brush", 247, 39, 64, 64, 0);
    zt_winbox_windowcreatecolorressource(w, "Brush color", "Brush color", 247, 108, &s->alpha, &s->red, &s->green,
                                         &s->blue, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Draw bar", "Draw bar", 161, 39, ZT_SKENO_DRAWBAR, 0, flags(), 0);
    zt_winbox_windowcreatecheckboxressource(w, "Coordinate", "Coordinate", 161, 49, ZT_SKENO_COORDINATE, 0, flags(), 0);
    zt_winbox_windowcreatecheckboxressource(w, "Change palette", "Change palette", 161, 59, ZT_SKENO_CHANGEPALETTE, 0,
                                            flags(), 0);
    zt_winbox_windowcreateintinputressource(w, "Zoom", "Zoom", 161, 69, 5, 0, ZT_SKENO_ZOOMMAX, &s->zoom, 0);
    zt_winbox_windowcreateintinputressource(w, "Precision", "Precision", 161, 81, 5, 0, 255, &s->precision, 0);
    zt_winbox_windowcreatecharinputressource(w, "Render", "Render", 161, 93, 14, s->rendername, 0);
    zt_winbox_windowcreatebuttonressource(w, "Mode", "Mode", nullptr, 224, 93, 0, 0, 0);
    // One row for each channel check box, stacked 10 units apart below the render mode.
    constexpr struct
    {
        const char* name;
        uint32_t mask;
        int y;
    } kChannels[] = {{"Alpha", ZT_SKENO_ALPHA, 105},
                     {"Red", ZT_SKENO_RED, 115},
                     {"Green", ZT_SKENO_GREEN, 125},
                     {"Blue", ZT_SKENO_BLUE, 135}};
    for (const auto& c : kChannels)
        zt_winbox_windowcreatecheckboxressource(w, c.name, c.name, 161, c.y, c.mask, 0, flags(), 0);
}

// Builds the name of palette cell n, such as "Color12". Creation and testing both use it, so the
// two cannot drift apart; the number also keeps a cell distinct from the frame named "Color".
void cellname(char* name, int n)
{
    zt_str_copy(name, "Color");
    zt_str_appenddec(name, n);
}

// The palette strip: 4 rows of 64 cells inside the "Palette" frame, and the icon groups' frames.
void createpalette(zt_twbwindow* w)
{
    zt_winbox_windowcreategroupboxressource(w, "Palette", "", 53, 195, 258, 18, 0);
    zt_winbox_windowcreategroupboxressource(w, "Filter", "Filter", 258, 145, 53, 20, 0);
    zt_winbox_windowcreategroupboxressource(w, "Video", "Video", 226, 145, 27, 20, 0);
    zt_winbox_windowcreategroupboxressource(w, "Color", "Color", 180, 170, 131, 20, 0);
    // The position is halved to bring it back to the units in which resources are created.
    const int px = zt_winbox_windowgetposxressource(w, "Palette") / 2;
    const int py = zt_winbox_windowgetposyressource(w, "Palette") / 2;
    char name[512];
    for (int n = 0; n < 256; n++) {
        cellname(name, n);
        // Cell 130 is in column 130 % 64 = 2 and row 130 / 64 = 2, so it lies 2 * 4 + 2 = 10 units
        // right of and below the frame's corner. The 64 columns and 4 rows with the 2-unit margin
        // fill the frame's 258 by 18 units.
        zt_winbox_windowcreateboxressource(w, name, "", px + n % 64 * 4 + 2, py + n / 64 * 4 + 2, 2, 2, 0);
    }
}

void createwindow(zt_tbitmap** icons)
{
    zt_tskeno* s = ptr_tskeno;
    // The menu comes first because the background picture and the window both take it, and the
    // window in turn takes the picture. The resources follow, as they are added to the finished
    // window.
    s->menu = createmenu();
    s->windowbitmap = zt_winbox_windowcreatebitmap("Skeno", 315, 208, s->menu, zt_winbox_getcolor1(),
                                                   zt_winbox_getcolor2(), zt_winbox_getcolor3());
    s->window = zt_winbox_windowcreate("Skeno", s->windowbitmap, s->menu, zt_wbwindow_flagnone, -1, -1);
    createicons(s->window, icons);
    createsettings(s->window);
    createpalette(s->window);
}

// A depth typed into the field: 8 and 16 convert (dithered against the old picture when the
// configuration asks), 24 and 32 convert, anything else puts the field back.
void changedepth()
{
    zt_tskeno* s = ptr_tskeno;
    zt_skeno_recordundo();
    // The field has already written the typed number into the state, while the picture still has
    // its old depth.
    const int bits = s->bitpixel;
    if (bits == 8 || bits == 16) {
        if (zt_field_getnamedkeyint(zt_sys_getfield(), "quindral_dithering", 0) != 0) {
            // The conversion changes the picture in place, so the dithering needs this copy of the
            // old colours. It is only a helper and is freed at once.
            zt_tbitmap* reference = zt_bitmap_copy(s->bitmap);
            zt_bitmap_convert(s->bitmap, bits);
            zt_bitmap_dither(s->bitmap, reference);
            zt_bitmap_free(reference);
        } else {
            zt_bitmap_convert(s->bitmap, bits);
        }
    } else if (bits == 24 || bits == 32) {
        zt_bitmap_convert(s->bitmap, bits);
    } else {
        // A typed 12, for example, is replaced by the depth the picture really has, so that field
        // and picture agree again.
        s->bitpixel = zt_bitmap_getbitpixel(s->bitmap);
    }
}

// The eight lines of the list; the alpha lines select the alpha modes their names tell.
void choosemode()
{
    static const char* const kLines[] = {"drawflat",    "drawgour",    "drawflatadd",   "drawgouradd",
                                         "drawflatsub", "drawgoursub", "drawflatalpha", "drawgouralpha"};
    static const int kModes[] = {0, 1, 2, 3, 4, 5, 8, 9};
    for (int i = 0; i < 8; i++)
        zt_winbox_addselect(i, kLines[i], 0);
    int id = 0;
    char text[512] = "";
    const int chosen = zt_winbox_select("Select picture format to load", &id, text, -1, -1, 0);
    // An answer outside the list leaves the render mode as it was.
    if (chosen >= 0 && chosen < 8)
        ptr_tskeno->render = kModes[chosen];
}

// A palette cell chosen: the indexes shift, the brush colour is the entry's, the brush is dropped.
void choosecell(int n)
{
    zt_tskeno* s = ptr_tskeno;
    // The order keeps the last three choices: after cells 5, 9 and 12 the current index is 12, the
    // last 9 and the old one 5. Shifting in the other direction would copy the new index into all
    // three.
    s->oldpalette = s->lastpalette;
    s->lastpalette = s->currentpalette;
    s->currentpalette = n;
    zt_bitmap_getpalette(s->bitmap, n, &s->alpha, &s->red, &s->green, &s->blue);
    zt_bitmap_free(s->brush);
    // Cleared because loadbrush, a further cell choice and the end of the run free whatever this
    // pointer holds.
    s->brush = nullptr;
}

// Runs before the actions in each pass, so an action already sees the name, depth and colour just
// entered.
void testsettings()
{
    zt_tskeno* s = ptr_tskeno;
    zt_twbwindow* w = s->window;
    if (zt_winbox_windowtestressource(w, "Name"))
        zt_bitmap_setname(s->bitmap, s->name);
    if (zt_winbox_windowtestressource(w, "Bit per pixel [8;16;24;32]"))
        changedepth();
    // The counterpart of choosecell, which copies a palette entry into these four values; an
    // edited colour goes back into the entry chosen last.
    if (zt_winbox_windowtestressource(w, "Brush color"))
        zt_bitmap_setpalette(s->bitmap, s->currentpalette, s->alpha, s->red, s->green, s->blue);
    if (zt_winbox_windowtestressource(w, "Mode"))
        choosemode();
    char name[512];
    for (int n = 0; n < 256; n++) {
        cellname(name, n);
        // The name is rebuilt for all 256 cells in each pass, since resources are looked up by
        // text.
        if (zt_winbox_windowtestressource(w, name))
            choosecell(n);
    }
}

// The first action whose menu entry was chosen or whose button fired runs; true to quit.
bool testactions(int menucode)
{
    zt_tskeno* s = ptr_tskeno;
    for (const action& a : kActions) {
        // A code of -1 means that no menu entry was chosen, as in the first pass or after a
        // refused quit; the buttons are tested all the same.
        const bool chosen = menucode != -1 && menucode == zt_winbox_getmenu(s->menu, a.title, a.entry);
        if (chosen || (a.button != nullptr && zt_winbox_windowtestressource(s->window, a.button)))
            return a.run();
    }
    // Reached when nothing fired, so the loop goes on as it does after an ordinary action.
    return false;
}

void start(zt_tbitmap* bitmap, zt_tbitmap** icons)
{
    zt_screen_clear();
    *ptr_tskeno = zt_tskeno{};
    // From here on the picture handed in is the working picture itself, not a copy, so edits
    // change it directly.
    ptr_tskeno->bitmap = bitmap != nullptr ? bitmap : newskeno();
    // The mode that choosemode gives for the line "drawflatalpha".
    ptr_tskeno->render = 8;
    ptr_tskeno->flag = ZT_SKENO_CHANNELS;
    createwindow(icons);
    ptr_tskeno->precision = 255;
    zt_skeno_displaywindow();
}

// Releases what belongs to a run whichever way it ended. The working picture is left alone here,
// because only the caller of this function knows whether it was answered.
void end(zt_tbitmap** icons)
{
    zt_tskeno* s = ptr_tskeno;
    zt_bitmap_free(s->brush);
    zt_bitmap_free(s->undobitmap);
    // The state is global and outlives the run, so no pointer to a freed picture may stay in it.
    s->brush = nullptr;
    s->undobitmap = nullptr;
    zt_winbox_windowkill(s->window);
    // The icons go after the window, whose buttons show them.
    freeicons(icons);
}

// One run of the tool, ended however it ends. A run that answers hands its picture back; one
// stopped while the tool waited for input that cannot come answers nothing: the caller still
// holds the picture it handed in and frees it as its own, so the tool frees every other picture
// it holds (one it made or loaded, the undo step) with its own.
struct skenorun
{
    // Null when the caller gave no picture. The tool then made its own, which differs from null
    // and is freed if the run gives no answer.
    zt_tbitmap* handed;
    zt_tbitmap* icons[kNbIcon] = {};
    // Set at one place only, after the loop has ended normally, so every other way out counts as
    // unanswered.
    bool answered = false;
    ~skenorun()
    {
        zt_tskeno* s = ptr_tskeno;
        if (!answered) {
            // Undo swaps the two pictures, so the one handed in may be sitting in the undo step.
            // Forgetting it here keeps end from freeing a picture the caller still holds.
            if (s->undobitmap == handed)
                s->undobitmap = nullptr;
            if (s->bitmap != handed)
                zt_bitmap_free(s->bitmap);
            s->bitmap = nullptr;
        }
        end(icons);
    }
};
} // namespace

// A constant pointer to the one state, through which the functions here reach it.
zt_tskeno* const ptr_tskeno = &g_skeno;

zt_tbitmap* zt_skeno_main(zt_tbitmap* bitmap)
{
    // Made before start, so its destructor also covers a run that is broken off while the window
    // is being built.
    skenorun run{bitmap};
    start(bitmap, run.icons);
    // The first pass begins with no menu choice. Settings and actions are tested at the top of a
    // pass, so they answer to the event that the window test at the bottom of the previous pass
    // collected.
    for (int menucode = -1;;) {
        testsettings();
        if (testactions(menucode))
            break;
        zt_skeno_displaywindow();
        int x = 0, y = 0;
        menucode = zt_winbox_windowtest(ptr_tskeno->window, &x, &y);
        // Here -1 means that the window is being closed. If the question is declined, the loop
        // continues with -1, which matches no menu entry.
        if (menucode == -1 && quitquestion())
            break;
    }
    // Has to be set before the return. The result is read first and the destructor runs after it,
    // and with this set the destructor leaves the returned picture alone.
    run.answered = true;
    return ptr_tskeno->bitmap;
}

// Keeps a single step: the previous copy is freed and replaced. Call it before changing or freeing
// the picture, since it copies the state as it is now.
void zt_skeno_recordundo()
{
    zt_tskeno* s = ptr_tskeno;
    zt_bitmap_free(s->undobitmap);
    s->undobitmap = zt_bitmap_copy(s->bitmap);
    // A load may change the file name too, so the name is kept along with the picture and both
    // return together.
    zt_str_copy(s->undofilename, s->filename);
}

void zt_skeno_undo()
{
    zt_tskeno* s = ptr_tskeno;
    if (s->undobitmap == nullptr)
        return;
    // Swapping instead of copying makes a second undo a redo: with A recorded and B current, the
    // first call shows A and keeps B, and the next one shows B again. Both pictures stay owned by
    // the state.
    std::swap(s->bitmap, s->undobitmap);
    std::swap(s->filename, s->undofilename);
}

// Turns a screen position into a picture column: the view's offset is added in screen units, then
// the zoom divides by a power of two. With the mouse at 100, an offset of 20 and a zoom of 2, the
// result is 120 >> 2 = 30.
int zt_skeno_getmousex() { return (zt_mouse_getposx() + ptr_tskeno->viewx) >> zt_skeno_getzoom(); }
int zt_skeno_getmousey() { return (zt_mouse_getposy() + ptr_tskeno->viewy) >> zt_skeno_getzoom(); }
