// The engine desktop: the menu bar with its submenus, the tree window's events and context menus,
// and the loop that runs them until the user quits. Every menu is a table of entries, each with
// the command it runs; a command reads the editor's base, world and scene when it runs.
#include "engine/platform/zt_quindral.hpp"
#include "engine/platform/zt_quindraldesktopwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_texteditor.hpp"
#include "engine/editors/zt_baseed.hpp"
#include "engine/editors/zt_grapheditor.hpp"
#include "engine/editors/zt_groundgenerator.hpp"
#include "engine/editors/zt_skeno.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxmemoryedit.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwbeditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundeditor.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"

#include <cstdint>

namespace {
using kind = zt_tquindraltreekind;

constexpr const char kSeparator[] = "--------------";
constexpr const char kSubmenu[] = "Submenu";
constexpr int kFullScreenView = 2;
constexpr int kMenuBarHeight = 19;
constexpr int kNarrowViewLeft = 184;
constexpr int kWideViewLeft = 320;

// A menu bar entry, or an entry of a submenu (menu names the submenu) that the bar opens.
struct menurow
{
    const char* menu;
    const char* entry;
    void (*run)();
};

// An entry of the context menu of a tree line: node lines are told by their node, item lines by
// their kind alone; run receives the item's index.
struct treerow
{
    kind line;
    int node; // a node line's node, -1 for item lines
    const char* entry;
    void (*run)(int32_t index);
};

// What a left click on an item line does.
struct treeaction
{
    kind line;
    void (*run)(int32_t index);
};

// The loop's state: the screen size at which the tree window was built and the scrollers'
// bounds and new positions, which the window's scrollers hold on to while it lives.
struct desktopstate
{
    int sizex = 0, sizey = 0;
    int32_t vmin = 0, vnew = 0;
    int32_t hmin = 0, hmax = 504, hnew = 0;
    bool quit = false;
};
desktopstate g_desktop;

zt_tbase* base() { return ptr_tbaseed.base; }

void showconsol() { zt_winbox_consol(-1, -1); }

void askquit()
{
    if (zt_winbox_request("Do you want to quit Quindral?", -1, -1) == 0)
        g_desktop.quit = true;
}

// The renderer the editor's views use: "wireframe" and "zbuffer" in turn.
void changerender()
{
    zt_tfield* field = zt_sys_getfield();
    if (zt_field_getnamedkeyvalue(field, "render_mode") == nullptr)
        zt_quindral_updateoption();
    const bool wireframe = zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_mode"), "wireframe") == 0;
    zt_field_setnamedkeyvalue(field, "render_mode", wireframe ? "zbuffer" : "wireframe");
}

void resetoptions()
{
    zt_field_deleteall(zt_sys_getfield());
    zt_quindral_updateoption();
}

void basiceditor()
{
    zt_winbox_texteditorsetstartupcursor(0, 0);
    zt_ttexteditor* document = zt_winbox_texteditornew();
    zt_winbox_texteditor("Basic editor", &document, -1, -1, -1, -1, 0);
    zt_winbox_texteditorfree(document);
}

void paint()
{
    if (zt_tbitmap* picture = zt_skeno_main(nullptr))
        zt_bitmap_free(picture);
}

// Builds the submenu's entries and rolls it out beside the bar's title; runs the chosen entry.
void submenu(const char* name, const char* bartitle);

// The menu bar, in order. Separators run nothing.
const menurow kMenuBar[] = {
    {"File", kSeparator, nullptr},
    {"File", kSeparator, nullptr},
    {"File", kSeparator, nullptr},
    {"File", "Exit", askquit},
    {"Edit", "Model        >", [] { submenu("Model", "Edit"); }},
    {"Edit", "Actor        >", [] { submenu("Actor", "Edit"); }},
    {"Edit", "Light        >", [] { submenu("Light", "Edit"); }},
    {"Edit", "Shadow       >", [] { submenu("Shadow", "Edit"); }},
    {"Edit", "Bitmap       >", [] { submenu("Bitmap", "Edit"); }},
    {"Edit", "Eventbox     >", [] { submenu("Eventbox", "Edit"); }},
    {"Edit", "Pathfind     >", [] { submenu("Pathfind", "Edit"); }},
    {"Edit", "Path         >", [] { submenu("Path", "Edit"); }},
    {"Project", "Set work dir", zt_baseed_projectselectworkingdirectory},
    {"Project", "Goto work dir", zt_baseed_projectgotoworkingdirectory},
    {"Project", kSeparator, nullptr},
    {"Project", "Ground generat", zt_groundgenerator_launch},
    {"Project", kSeparator, nullptr},
    {"Project", "Basic        >", [] { submenu("Basic", "Project"); }},
    {"Project", "Field        >", [] { submenu("Field", "Project"); }},
    {"Project", "Grapheditor  >", [] { submenu("Grapheditor", "Project"); }},
    {"View", "Move view", [] { zt_baseed_move(base()); }},
    {"View", kSeparator, nullptr},
    {"View", "Change render", changerender},
    {"Scene", kSeparator, nullptr},
    {"Scene", "World3d status", [] { zt_world3d_printstatus(ptr_tbaseed.world3d); }},
    {"Tools", "System", [] { zt_winbox_system(); }},
    {"Tools", "Console", showconsol},
    {"Tools", "Options", zt_quindral_option},
    {"Tools", "Reset options", resetoptions},
    {"Tools", "Vek execute", [] { zt_quindral_runvek("main", nullptr, nullptr, nullptr); }},
    {"Tools", "Basic editor", basiceditor},
    {"Tools", "Skeno", paint},
    {"Tools", "Field editor", [] { zt_field_free(zt_winbox_field(nullptr, "Field editor", nullptr, -1, -1)); }},
    {"Tools", "Attach res", zt_quindral_attachfilevirtual},
    {"Tools", "Extract res", zt_quindral_extractfilevirtual},
    {"Tools", "Pack file", zt_quindral_packfile},
    {"Tools", "Unpack file", zt_quindral_unpackfile},
    // The sound editor frees the sound it ends with.
    {"Tools", "Sound editor", [] { zt_sound_editor(nullptr); }},
    {"Tools", "Graph editor", [] { zt_grapheditor_free(zt_grapheditor_launch(nullptr)); }},
    {"Tools", "Memory editor", [] { zt_winbox_memoryedit(nullptr); }},
    {"Tools", "Window editor", zt_winbox_windoweditor},
    {"Tools", "Benchmark", zt_quindral_benchmark},
    {"Plugin", "Load", zt_quindral_pluginload},
    {"Plugin", "Close", zt_quindral_pluginclose},
    {"Plugin", "Launch", [] { zt_quindral_pluginlaunch("", nullptr, nullptr, nullptr); }},
};

// The submenus of the bar, each entry with the submenu it belongs to. Their operations take the
// base, and -1 for an index so that the user chooses.
// clang-format off
const menurow kSubmenus[] = {
    {"Model", kSeparator, nullptr},
    {"Model", kSeparator, nullptr},
    {"Model", kSeparator, nullptr},
    {"Model", kSeparator, nullptr},
    {"Model", kSeparator, nullptr},
    {"Pathfind", kSeparator, nullptr},
    {"Pathfind", kSeparator, nullptr},
    {"Pathfind", kSeparator, nullptr},
    {"Path", kSeparator, nullptr},
    {"Path", kSeparator, nullptr},
    {"Basic", kSeparator, nullptr},
};
// clang-format on

// A name edited in place in the text dialog of that title.
void rename(const char* title, char* name)
{
    if (name != nullptr)
        zt_winbox_stringmodify(title, name, -1, -1);
}

void renameworld(int32_t) { rename("World3d name", zt_world3d_getname(ptr_tbaseed.world3d)); }

void renamescene(int32_t)
{
    if (ptr_tbaseed.scn3d != nullptr)
        rename("Scn3d name", ptr_tbaseed.scn3d->name);
}

const treeaction kTreeActions[] = {
    {kind::worldname, renameworld},
    {kind::scenename, renamescene},
};

const treerow kTreeMenus[] = {
    {kind::actor, -1, "Delete", [](int32_t i) { zt_base_deleteactor(base(), i); }},
    {kind::light, -1, "Delete", [](int32_t i) { zt_base_deletelight(base(), i); }},
    {kind::shadow, -1, "Delete", [](int32_t i) { zt_base_deleteshadow(base(), i); }},
    {kind::bitmap, -1, "Delete", [](int32_t i) { zt_base_deletebitmap(base(), i); }},
    {kind::pathfind, -1, "Rename",
     [](int32_t i) { rename("Pathfind name", zt_pathfind_getname(zt_base_getindexedpathfind(base(), i))); }},
    {kind::worldname, -1, "Rename", renameworld},
    {kind::scenename, -1, "Rename", renamescene},
};

bool separator(const char* entry) { return zt_str_cmp(entry, kSeparator) == 0; }

void submenu(const char* name, const char* bartitle)
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const menurow& row : kSubmenus)
        if (zt_str_cmp(row.menu, name) == 0)
            zt_winbox_addmenu(menu, kSubmenu, row.entry);
    const int chosen =
        zt_winbox_rollchildmenu(ptr_tquindral.menubar, zt_winbox_getmenu(ptr_tquindral.menubar, bartitle, ""), menu, 0);
    for (const menurow& row : kSubmenus)
        if (zt_str_cmp(row.menu, name) == 0 && !separator(row.entry) &&
            chosen == zt_winbox_getmenu(menu, kSubmenu, row.entry)) {
            row.run();
            break;
        }
    zt_winbox_freemenu(menu);
}

bool matches(const treerow& row, const zt_tquindraltreeline& line)
{
    return row.line == line.kind && (line.kind != kind::node || row.node == line.index);
}

void contextmenu(const zt_tquindraltreeline& line, int x, int y)
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const treerow& row : kTreeMenus)
        if (matches(row, line))
            zt_winbox_addmenu(menu, kSubmenu, row.entry);
    if (menu->nbtitle > 0) {
        const int chosen = zt_winbox_rollmenu(menu, 0, x, y);
        for (const treerow& row : kTreeMenus)
            if (matches(row, line) && !separator(row.entry) && chosen == zt_winbox_getmenu(menu, kSubmenu, row.entry)) {
                row.run(line.index);
                ptr_tquindral.redraw = 1;
                break;
            }
    }
    zt_winbox_freemenu(menu);
}

// A node opens or closes, which only the tree shows; an item runs its default action.
void leftclick(const zt_tquindraltreeline& line)
{
    if (line.kind == kind::node) {
        ptr_tquindral.treeopen[line.index] = ptr_tquindral.treeopen[line.index] == 0 ? 1 : 0;
        return;
    }
    for (const treeaction& action : kTreeActions)
        if (action.line == line.kind) {
            action.run(line.index);
            ptr_tquindral.redraw = 1;
            return;
        }
}

zt_twinboxmenu* buildmenubar()
{
    zt_twinboxmenu* bar = zt_winbox_createmenu();
    for (const menurow& row : kMenuBar)
        zt_winbox_addmenu(bar, row.menu, row.entry);
    return bar;
}

// The tree window in its width, just under the menu bar, with the 3D view starting at its right
// edge. Sizes and positions are toolkit units of two pixels.
void buildtree()
{
    if (ptr_tquindral.treewindow != nullptr)
        zt_winbox_windowkill(ptr_tquindral.treewindow);
    desktopstate& d = g_desktop;
    d.sizex = zt_screen_getsizex();
    d.sizey = zt_screen_getsizey();
    const bool wide = ptr_tquindral.treewide != 0;
    ptr_tbaseed.viewtop = kMenuBarHeight;
    ptr_tbaseed.viewleft = wide ? kWideViewLeft : kNarrowViewLeft;
    const int half = d.sizey / 2;
    zt_tbitmap* client =
        zt_winbox_windowcreatebitmap("Quindral Zt", wide ? 153 : 85, half - 24, nullptr, zt_winbox_getcolor1(),
                                     zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Quindral Zt", client, nullptr,
                                             zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy, 0, kMenuBarHeight);
    const int right = wide ? 141 : 73;
    zt_winbox_windowcreatebuttonressource(w, "Zoom", wide ? "<" : ">", nullptr, right, 1, 0, 0, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Vscroller", "", right, 14, &d.vmin, &ptr_tquindral.treelines, 10,
                                             &ptr_tquindral.treevscroll, &d.vnew, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Hscroller", "", 1, half - 36, &d.hmin, &d.hmax, 10,
                                             &ptr_tquindral.treehscroll, &d.hnew, 0);
    zt_winbox_windowcreatewhiteboxressource(w, "Tree", "", 1, 1, wide ? 136 : 68, half - 40, 0);
    ptr_tquindral.treewindow = w;
}

void startdesktop()
{
    ptr_tquindral.menubar = buildmenubar();
    g_desktop = desktopstate{};
    ptr_tquindral.redraw = 1;
    ptr_tquindral.treelines = 0;
    ptr_tquindral.treehscroll = 0;
    ptr_tquindral.treevscroll = 0;
    ptr_tquindral.treewindow = nullptr;
    for (int node : {ZT_QUINDRAL_TREEPROJECT, ZT_QUINDRAL_TREEBASE, ZT_QUINDRAL_TREEWORLD, ZT_QUINDRAL_TREESCENE})
        ptr_tquindral.treeopen[node] = 1;
}

// The entry of the bar chosen in this pass runs; a choice on no entry runs nothing.
void runchosen(int chosen)
{
    for (const menurow& row : kMenuBar)
        if (!separator(row.entry) && chosen == zt_winbox_getmenu(ptr_tquindral.menubar, row.menu, row.entry)) {
            row.run();
            ptr_tquindral.redraw = 1;
            return;
        }
}

// One pass: the tree (rebuilt when needed) and what must be drawn again, then one press of a
// mouse button answered by the bar or by the tree and the view.
void desktoppass()
{
    if (ptr_tquindral.treewindow == nullptr || g_desktop.sizex != zt_screen_getsizex() ||
        g_desktop.sizey != zt_screen_getsizey())
        buildtree();
    zt_keyboard_setlastkey(0);
    zt_quindral_display(ptr_tquindral.redraw);
    ptr_tquindral.redraw = 0;
    const int chosen = zt_winbox_menu(ptr_tquindral.menubar);
    zt_quindral_managedesktop();
    ptr_tquindral.treevscroll = g_desktop.vnew;
    ptr_tquindral.treehscroll = g_desktop.hnew;
    runchosen(chosen);
}

void enddesktop()
{
    zt_baseed_exit();
    zt_winbox_windowkill(ptr_tquindral.treewindow);
    ptr_tquindral.treewindow = nullptr;
    zt_winbox_freemenu(ptr_tquindral.menubar);
    ptr_tquindral.menubar = nullptr;
    zt_file_setcurrentdirectory(ptr_tquindral.startupdirectory);
    zt_field_save(zt_sys_getfield(), "quindral.fld");
}

// The line of the tree with that number, walked as the draw walks it; false past the last line.
bool findline(int32_t number, zt_tquindraltreeline* found, char* text)
{
    bool seen = false;
    zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        if (line.number != number)
            return false;
        *found = line;
        zt_str_copy(text, line.text);
        found->text = text;
        seen = true;
        return true;
    });
    return seen;
}
} // namespace

int zt_quindral_managedesktop()
{
    zt_twbwindow* w = ptr_tquindral.treewindow;
    if (w == nullptr || zt_quindral_getviewmode() == kFullScreenView)
        return 0;
    int x = 0, y = 0;
    zt_winbox_windowtestdynamic(w, &x, &y);
    if (zt_winbox_windowtestressource(w, "Zoom") != 0) {
        ptr_tquindral.treewide = ptr_tquindral.treewide == 0 ? 1 : 0;
        zt_winbox_windowkill(w);
        ptr_tquindral.treewindow = nullptr;
        return 0;
    }
    const bool left = zt_mouse_getleftbutton() == 1, right = zt_mouse_getrightbutton() == 1;
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    zt_tquindraltreeline line{};
    char text[ZT_STR_SIZE];
    if ((!left && !right) || !findline(zt_quindral_treehittest(px, py), &line, text))
        return 0;
    if (left)
        leftclick(line);
    if (right)
        contextmenu(line, px, py);
    return 0;
}

int zt_quindral_main()
{
    zt_screen_clear();
    if (zt_driver_isconsolemode() != 0)
        return zt_vektools_main();
    const int handled = zt_quindral_command(zt_sys_getcommandline());
    if (handled != 0)
        return handled;
    const char* line = zt_sys_getcommandline();
    if (line != nullptr && line[0] != 0)
        return zt_vektools_command(line);
    startdesktop();
    while (!g_desktop.quit)
        desktoppass();
    enddesktop();
    return 0;
}

int zt_gquindral_main()
{
    zt_quindral_main();
    return 0;
}
