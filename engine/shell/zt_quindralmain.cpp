// The engine desktop: the menu bar with its submenus, the tree window's events and context menus,
// and the loop that runs them until the user quits. Every menu is a table of entries, each with
// the command it runs; a command reads the editor's base, world and scene when it runs.
#include "engine/files/zt_texteditor.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/shell/zt_quindraldesktopwork.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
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
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"

#include <cstdint>

namespace {
using kind = zt_tquindraltreekind;

// Separators are recognised by this text, so a row that shows it is skipped when a choice is
// looked up and its null run is not called.
constexpr const char kSeparator[] = "--------------";
// The title under which the pop-up menus hold their entries; adding an entry and looking up its
// number have to use the same one.
constexpr const char kSubmenu[] = "Submenu";
constexpr int kFullScreenView = 2;
constexpr int kMenuBarHeight = 19;
// Left edges of the 3D view beside the narrow and the wide tree. The window's 85 and 153 units are
// 170 and 306 pixels, so both edges lie 14 beyond that.
constexpr int kNarrowViewLeft = 184;
constexpr int kWideViewLeft = 320;

// A menu bar entry, or an entry of a submenu (menu names the submenu) that the bar opens.
struct menurow
{
    const char* menu;
    const char* entry;
    // A plain function pointer, so a row can hold no state of its own; the lambdas fetch the base,
    // world or scene when they run. Null for separators.
    void (*run)();
};

// An entry of the context menu of a tree line: node lines are told by their node, item lines by
// their kind alone; run receives the item's index.
struct treerow
{
    kind line;
    int node; // a node line's node, -1 for item lines
    const char* entry;
    // For a node line the index is the node itself, which the node rows ignore.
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
    // vmin and vnew serve the vertical scroller, whose upper bound is treelines, so it follows the
    // tree as nodes open.
    int32_t vmin = 0, vnew = 0;
    // The horizontal bound is fixed at 504 characters, since the scroll counts characters and does
    // not depend on the lines' lengths.
    int32_t hmin = 0, hmax = 504, hnew = 0;
    // Set by askquit and read once a pass is over; enddesktop clears it again when the project
    // cannot be saved.
    bool quit = false;
    bool unsaved = false; // the options could not be saved when the desktop ended
};
// It stays at one address, because the scrollers of the tree window point into it; a local or a
// copied state would leave them writing elsewhere.
desktopstate g_desktop;

// These three read the editor's pointers afresh at each use, so a command that follows a load or a
// close sees the new value, not one from when the menu was built.
zt_tbase* base() { return ptr_tbaseed.base; }
zt_tworld3d* world() { return ptr_tbaseed.world3d; }
zt_tscn3d* scene() { return ptr_tbaseed.scn3d; }

// Closing frees the editor's base, world or scene; the editor then holds none.
void closebase()
{
    zt_baseed_closebase(base());
    // Without this the editor would go on using the base that was just freed.
    zt_baseed_setptrbase(nullptr);
}

void closeworld()
{
    zt_baseed_closeworld3d(world());
    zt_baseed_setptrworld3d(nullptr);
}

void closescene()
{
    zt_baseed_closescn3d(scene());
    zt_baseed_setptrscn3d(nullptr);
}

void showconsol() { zt_winbox_consol(-1, -1); }

// The script modules' commands whose output the user reads on the console, then closes it.
void compile()
{
    zt_baseed_compilebasic(base());
    showconsol();
}

void recompileall()
{
    zt_baseed_recompileallbasic(base());
    showconsol();
}

void pressclose()
{
    zt_winbox_printconsol("Press close to continue.");
    showconsol();
}

void importall()
{
    zt_baseed_basicimportall();
    pressclose();
}

void exportall()
{
    zt_baseed_basicexportall();
    pressclose();
}

void askquit()
{
    // An answer of 0 means yes. The command just raises the flag; the running pass is finished
    // first, and enddesktop may still turn the exit down.
    if (zt_winbox_request("Do you want to quit Quindral?", -1, -1) == 0)
        g_desktop.quit = true;
}

// The renderer the editor's views use: "wireframe" and "zbuffer" in turn.
void changerender()
{
    zt_tfield* field = zt_sys_getfield();
    // On a field without render_mode the options are brought up to date first, before the value is
    // compared.
    if (zt_field_getnamedkeyvalue(field, "render_mode") == nullptr)
        zt_quindral_updateoption();
    // Anything other than wireframe counts as zbuffer, so an unknown mode turns to wireframe.
    const bool wireframe = zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_mode"), "wireframe") == 0;
    zt_field_setnamedkeyvalue(field, "render_mode", wireframe ? "zbuffer" : "wireframe");
}

void resetoptions()
{
    // The order matters: the other way round, the options just written would be deleted.
    zt_field_deleteall(zt_sys_getfield());
    zt_quindral_updateoption();
}

void basiceditor()
{
    zt_winbox_texteditorsetstartupcursor(0, 0);
    zt_ttexteditor* document = zt_winbox_texteditornew();
    // The editor gets the address of the pointer and may exchange the document; what is freed
    // afterwards is whatever the pointer then holds.
    zt_winbox_texteditor("Basic editor", &document, -1, -1, -1, -1, 0);
    zt_winbox_texteditorfree(document);
}

void paint()
{
    // The paint tool hands over the picture it ends with; the desktop has no use for it and frees
    // it. Null means there is nothing to free.
    if (zt_tbitmap* picture = zt_skeno_main(nullptr))
        zt_bitmap_free(picture);
}

// Builds the submenu's entries and rolls it out beside the bar's title; runs the chosen entry.
void submenu(const char* name, const char* bartitle);

// The menu bar, in order. Separators run nothing.
// clang-format off
const menurow kMenuBar[] = {
    {"File", "New base", [] { zt_baseed_setptrbase(zt_baseed_newbase(base())); }},
    {"File", "Set name", [] { zt_baseed_setbasename(base()); }},
    {"File", "Load base", [] { zt_baseed_setptrbase(zt_baseed_loadbase(base(), "")); }},
    {"File", "Safe load", [] { zt_baseed_setptrbase(zt_baseed_safeloadbase(base(), "")); }},
    {"File", "Save base", [] { zt_baseed_savebase(base()); }},
    {"File", "Save as base", [] { zt_baseed_saveasbase(base(), ""); }},
    {"File", "Merge base", [] { zt_baseed_mergebase(base(), ""); }},
    {"File", "Import base", [] { zt_baseed_importassetfromscn3d(base(), nullptr); }},
    {"File", "Insert world3d", [] { zt_baseed_insertworld3d(base()); }},
    {"File", "Close base", closebase},
    {"File", kSeparator, nullptr},
    {"File", "Optimize anim", [] { zt_baseed_optimizeanim(base()); }},
    {"File", "Optimize text", [] { zt_baseed_optimizetexture(base()); }},
    {"File", "Generate geom", [] { zt_baseed_generategeom(base()); }},
    {"File", kSeparator, nullptr},
    {"File", "Edit field", [] { zt_baseed_editbasefield(base()); }},
    {"File", "Import field", [] { zt_baseed_importbasefield(base()); }},
    {"File", "Export field", [] { zt_baseed_exportbasefield(base()); }},
    {"File", "Insert vez", [] { zt_baseed_insertvez(base()); }},
    {"File", "Edit texture", [] { zt_baseed_textureeditor(base()); }},
    {"File", "Test base", [] { zt_baseed_test(base()); }},
    {"File", "Print status", [] { zt_baseed_printstatus(base()); }},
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
    {"Project", "Load", [] { zt_baseed_setptrbase(zt_baseed_loadprojectfile(base())); }},
    {"Project", "Save", [] { zt_baseed_saveprojectfile(); }},
    {"Project", "Save as", [] { zt_baseed_saveasprojectfile(); }},
    {"Project", "Close", [] { zt_baseed_closeproject(); }},
    {"Project", "Create", [] { zt_baseed_projectcreate(); }},
    {"Project", "Update", [] { zt_baseed_projectupdate(); }},
    {"Project", "Project field", zt_baseed_projecteditfield},
    {"Project", "Import asset", [] { zt_baseed_projectimportasset(nullptr); }},
    {"Project", "Field help", zt_baseed_projectfieldassethelp},
    {"Project", "Import", [] { zt_baseed_importprojectfield(); zt_baseed_importlevel(); }},
    {"Project", "Export", [] { zt_baseed_exportprojectfield(); zt_baseed_exportlevel(); }},
    {"Project", "Set work dir", zt_baseed_projectselectworkingdirectory},
    {"Project", "Goto work dir", zt_baseed_projectgotoworkingdirectory},
    {"Project", kSeparator, nullptr},
    {"Project", "Helper model", zt_baseed_loadhelpermodel},
    {"Project", "World builder", [] { zt_wbuilder_launch(base()); }},
    {"Project", "Ground generat", zt_groundgenerator_launch},
    {"Project", kSeparator, nullptr},
    {"Project", "Basic        >", [] { submenu("Basic", "Project"); }},
    {"Project", "Field        >", [] { submenu("Field", "Project"); }},
    {"Project", "Grapheditor  >", [] { submenu("Grapheditor", "Project"); }},
    {"View", "Move view", [] { zt_baseed_move(base()); }},
    {"View", "Fast view", [] { zt_baseed_testbase(base()); }},
    {"View", "Pan view", [] { zt_baseed_pan(base()); }},
    {"View", "Rotate view", [] { zt_baseed_rotate(base()); }},
    {"View", "Reset view", zt_baseed_resetview},
    {"View", "Front view", zt_baseed_setfrontview},
    {"View", "Left view", zt_baseed_setleftview},
    {"View", "Top view", zt_baseed_settopview},
    {"View", kSeparator, nullptr},
    {"View", "Change view", zt_baseed_changeview},
    {"View", "Change render", changerender},
    {"View", "Change cursor", [] { zt_baseed_setcursormode(zt_baseed_getcursormode() ^ 1); }},
    {"Scene", "Load", [] { zt_baseed_setptrscn3d(zt_baseed_loadscn3d(scene())); }},
    {"Scene", "Save", [] { zt_baseed_savescn3d(scene()); }},
    {"Scene", "Save as", [] { zt_baseed_saveasscn3d(scene()); }},
    {"Scene", "Merge", [] { zt_baseed_mergescn3d(scene()); }},
    {"Scene", "Import", [] { zt_baseed_setptrscn3d(zt_baseed_importscn3d(scene())); }},
    {"Scene", "Export", [] { zt_baseed_exportscn3d(scene()); }},
    {"Scene", "Launch tool", [] { zt_baseed_launchscn3dtools(scene()); }},
    {"Scene", "Close", closescene},
    {"Scene", kSeparator, nullptr},
    {"Scene", "Build world3d", [] { zt_baseed_setptrworld3d(zt_baseed_buildworld3d(world())); }},
    {"Scene", "Load world3d", [] { zt_baseed_setptrworld3d(zt_baseed_loadworld3d(world())); }},
    {"Scene", "Save world3d", [] { zt_baseed_saveworld3d(world()); }},
    {"Scene", "Save as wld3d", [] { zt_baseed_saveasworld3d(world()); }},
    {"Scene", "World3d to scn", [] { zt_baseed_convertworld3dtoscn3d(world()); }},
    {"Scene", "Merge wld user", [] { zt_baseed_mergeworld3duserdata(world()); }},
    {"Scene", "Build wld geom", [] { zt_baseed_generateworld3dgeom(world()); }},
    {"Scene", "World3d status", [] { zt_world3d_printstatus(world()); }},
    {"Scene", "Close world3d", closeworld},
    {"Tools", "System", [] { zt_winbox_system(); }},
    {"Tools", "Console", showconsol},
    {"Tools", "Options", zt_quindral_option},
    {"Tools", "Reset options", resetoptions},
    {"Tools", "Vek execute", [] { zt_quindral_runvek("main", nullptr, nullptr, nullptr); }},
    {"Tools", "Basic editor", basiceditor},
    {"Tools", "Skeno", paint},
    {"Tools", "Field editor", [] { zt_field_free(zt_winbox_field(nullptr, "Field editor", nullptr, -1, -1)); }},
    {"Tools", "Attach res", [] { zt_quindral_attachfilevirtual(); }},
    {"Tools", "Extract res", [] { zt_quindral_extractfilevirtual(); }},
    {"Tools", "Pack file", [] { zt_quindral_packfile(); }},
    {"Tools", "Unpack file", [] { zt_quindral_unpackfile(); }},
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
// clang-format on

// The submenus of the bar, each entry with the submenu it belongs to. Their operations take the
// base, and -1 for an index so that the user chooses.
// clang-format off
const menurow kSubmenus[] = {
    {"Model", "Insert", [] { zt_baseed_newmodel(base()); }},
    {"Model", "Delete", [] { zt_baseed_deletemodel(base(), -1); }},
    {"Model", "Property", [] { zt_baseed_modelproperty(base(), -1); }},
    {"Model", kSeparator, nullptr},
    {"Model", "Load model", [] { zt_baseed_loadmodel(base(), ""); }},
    {"Model", "Save model", [] { zt_baseed_savemodel(base(), -1, ""); }},
    {"Model", "Export model", [] { zt_baseed_exportmodel(base(), -1, -1, ""); }},
    {"Model", kSeparator, nullptr},
    {"Model", "Insert skin", [] { zt_baseed_insertskin(base(), -1); }},
    {"Model", "Insert lod", [] { zt_baseed_insertskinlod(base(), -1); }},
    {"Model", "Delete skin", [] { zt_baseed_deleteskin(base(), -1); }},
    {"Model", "Delete lod", [] { zt_baseed_deleteskinlod(base(), -1); }},
    {"Model", kSeparator, nullptr},
    {"Model", "Insert anim", [] { zt_baseed_insertmodelanim(base(), -1); }},
    {"Model", "Replace anim", [] { zt_baseed_replacemodelanim(base(), -1); }},
    {"Model", "Delete anim", [] { zt_baseed_deletemodelanim(base(), -1); }},
    {"Model", "Rename anim", [] { zt_baseed_renamemodelanim(base(), -1); }},
    {"Model", "Anim property", [] { zt_baseed_modelanimproperty(base(), -1, -1); }},
    {"Model", kSeparator, nullptr},
    {"Model", "Weld object", [] { zt_baseed_weldmodelobject(base(), -1); }},
    {"Model", "Unweld object", [] { zt_baseed_unweldmodelobject(base(), -1); }},
    {"Model", kSeparator, nullptr},
    {"Model", "Insert grpanim", [] { zt_baseed_insertgroupanim(base(), -1); }},
    {"Model", "Delete grpanim", [] { zt_baseed_deletegroupanim(base(), -1); }},
    {"Actor", "Insert", [] { zt_baseed_insertactor(base()); }},
    {"Actor", "Delete", [] { zt_baseed_deleteactor(base()); }},
    {"Actor", "Copy", [] { zt_baseed_copyactor(base(), -1); }},
    {"Actor", "Multiple copy", [] { zt_baseed_copymultipleactor(base(), -1); }},
    {"Actor", "Property", [] { zt_baseed_actorproperty(base(), -1); }},
    {"Actor", "Edit field", [] { zt_baseed_actoreditfield(base(), -1); }},
    {"Light", "Insert", [] { zt_baseed_insertlight(base()); }},
    {"Light", "Delete", [] { zt_baseed_deletelight(base()); }},
    {"Light", "Load", [] { zt_baseed_loadlight(base(), ""); }},
    {"Light", "Save", [] { zt_baseed_savelight(base(), -1, ""); }},
    {"Light", "Property", [] { zt_baseed_lightproperty(base(), -1); }},
    {"Light", "Optimize", [] { zt_baseed_optimizelight(base()); }},
    {"Light", "Scale", [] { zt_baseed_scalelight(base()); }},
    {"Shadow", "Insert", [] { zt_baseed_insertshadow(base()); }},
    {"Shadow", "Delete", [] { zt_baseed_deleteshadow(base()); }},
    {"Shadow", "Property", [] { zt_baseed_shadowproperty(base(), -1); }},
    {"Bitmap", "Insert", [] { zt_baseed_insertbitmap(base()); }},
    {"Bitmap", "Delete", [] { zt_baseed_deletebitmap(base()); }},
    {"Bitmap", "Edit", [] { zt_baseed_editbitmap(base(), -1); }},
    {"Eventbox", "Insert", [] { zt_baseed_eventboxinsert(base()); }},
    {"Eventbox", "Delete", [] { zt_baseed_eventboxdelete(base(), -1); }},
    {"Eventbox", "Load", [] { zt_baseed_eventboxload(base(), ""); }},
    {"Eventbox", "Save", [] { zt_baseed_eventboxsave(base(), -1, ""); }},
    {"Eventbox", "Copy", [] { zt_baseed_eventboxcopy(base(), -1); }},
    {"Eventbox", "Property", [] { zt_baseed_eventboxproperty(base(), -1); }},
    {"Pathfind", "Insert", [] { zt_baseed_pathfindinsert(base()); }},
    {"Pathfind", "Delete", [] { zt_baseed_pathfinddelete(base(), -1); }},
    {"Pathfind", "Load", [] { zt_baseed_pathfindload(base(), ""); }},
    {"Pathfind", "Save", [] { zt_baseed_pathfindsave(base(), -1, ""); }},
    {"Pathfind", "Rename", [] { zt_baseed_pathfindrename(base(), -1); }},
    {"Pathfind", "Property", [] { zt_baseed_pathfindproperty(base(), -1); }},
    {"Pathfind", kSeparator, nullptr},
    {"Pathfind", "Insert node", [] { zt_baseed_pathfindinsertnode(base(), -1); }},
    {"Pathfind", "Delete node", [] { zt_baseed_pathfinddeletenode(base(), -1); }},
    {"Pathfind", "Node property", [] { zt_baseed_pathfindnodeproperty(base(), -1, -1); }},
    {"Pathfind", kSeparator, nullptr},
    {"Pathfind", "Link node", [] { zt_baseed_pathfindlinknode(base(), -1); }},
    {"Pathfind", "Unlink single", [] { zt_baseed_pathfindunlinksinglenode(base(), -1); }},
    {"Pathfind", "Unlink node", [] { zt_baseed_pathfindunlinknode(base(), -1); }},
    {"Pathfind", "Unlink all", [] { zt_baseed_pathfindunlinkall(base(), -1); }},
    {"Pathfind", kSeparator, nullptr},
    {"Pathfind", "Tessellate", [] { zt_baseed_pathfindtessellate(base(), -1); }},
    {"Pathfind", "Auto link", [] { zt_baseed_pathfindautolink(base(), -1); }},
    {"Pathfind", "Cleanup", [] { zt_baseed_pathfindcleanup(base(), -1); }},
    {"Pathfind", "Build way", [] { zt_baseed_pathfindbuildway(base(), -1); }},
    {"Pathfind", "Test", [] { zt_baseed_pathfindtest(base(), -1); }},
    {"Path", "Insert", [] { zt_baseed_pathinsert(base()); }},
    {"Path", "Import", [] { zt_baseed_pathimport(base()); }},
    {"Path", "Copy", [] { zt_baseed_pathcopy(base(), -1); }},
    {"Path", "Delete", [] { zt_baseed_pathdelete(base(), -1); }},
    {"Path", "Load", [] { zt_baseed_pathload(base(), ""); }},
    {"Path", "Save", [] { zt_baseed_pathsave(base(), -1, ""); }},
    {"Path", "Property", [] { zt_baseed_pathproperty(base(), -1); }},
    {"Path", kSeparator, nullptr},
    {"Path", "Insert key", [] { zt_baseed_pathinsertkey(base(), -1); }},
    {"Path", "Delete key", [] { zt_baseed_pathdeletekey(base(), -1); }},
    {"Path", "Key property", [] { zt_baseed_pathkeyproperty(base(), -1, -1); }},
    {"Path", kSeparator, nullptr},
    {"Path", "Tessellate", [] { zt_baseed_pathtessellate(base(), -1); }},
    {"Basic", "New", zt_baseed_newbasic},
    {"Basic", "Replace", [] { zt_baseed_replacebasic(-1); }},
    {"Basic", "Delete", [] { zt_baseed_deletebasic(-1); }},
    {"Basic", "Property", [] { zt_baseed_basicproperty(-1); }},
    {"Basic", "Edit", [] { zt_baseed_editbasic(-1); }},
    {"Basic", "Compile", compile},
    {"Basic", "Recompile all", recompileall},
    {"Basic", "Import", [] { zt_baseed_basicimport(-1); showconsol(); }},
    {"Basic", "Export", [] { zt_baseed_basicexport(-1); showconsol(); }},
    {"Basic", "Import all", importall},
    {"Basic", "Export all", exportall},
    {"Basic", kSeparator, nullptr},
    {"Basic", "Set password", [] { zt_baseed_basicsetpassword(nullptr); }},
    {"Basic", "Encrypt all", zt_baseed_basicencryptall},
    {"Basic", "Decrypt all", zt_baseed_basicdecryptall},
    {"Field", "Insert", zt_baseed_insertfield},
    {"Field", "Delete", zt_baseed_deletefield},
    {"Field", "Edit", [] { zt_baseed_editfield(base(), -1); }},
    {"Field", "Copy", [] { zt_baseed_copyfield(-1); }},
    {"Field", "Import", [] { zt_baseed_importfield(base()); }},
    {"Field", "Field to actor", [] { zt_baseed_copyfieldtoactor(base()); }},
    {"Grapheditor", "Insert", zt_baseed_insertgrapheditor},
    {"Grapheditor", "Delete", zt_baseed_deletegrapheditor},
    {"Grapheditor", "Copy", [] { zt_baseed_copygrapheditor(-1); }},
    {"Grapheditor", "Edit", [] { zt_baseed_editgrapheditor(-1); }},
};
// clang-format on

// A name edited in place in the text dialog of that title.
void rename(const char* title, char* name)
{
    // A null name opens no dialog. Otherwise the dialog writes into the buffer of the record
    // itself, so nothing has to be stored afterwards.
    if (name != nullptr)
        zt_winbox_stringmodify(title, name, -1, -1);
}

// The name buffer belongs to the world, and rename's null test covers the case that none is
// returned. The index is ignored, as there is one world.
void renameworld(int32_t) { rename("World3d name", zt_world3d_getname(ptr_tbaseed.world3d)); }

void renamescene(int32_t)
{
    // The scene is tested here and not in rename, because reading name through a null scene would
    // fail before rename is reached.
    if (ptr_tbaseed.scn3d != nullptr)
        rename("Scn3d name", ptr_tbaseed.scn3d->name);
}

// What a left click on an item line runs, with the item's index.
// clang-format off
const treeaction kTreeActions[] = {
    {kind::basic, zt_baseed_editbasic},
    {kind::field, [](int32_t i) { zt_baseed_editfield(base(), i); }},
    {kind::grapheditor, zt_baseed_editgrapheditor},
    {kind::basename, [](int32_t) { zt_baseed_setbasename(base()); }},
    {kind::basematerial, [](int32_t i) { zt_baseed_edittexture(base(), i); }},
    {kind::model, [](int32_t i) { zt_baseed_modelproperty(base(), i); }},
    {kind::actor, [](int32_t i) { zt_baseed_actorproperty(base(), i); }},
    {kind::light, [](int32_t i) { zt_baseed_lightproperty(base(), i); }},
    {kind::shadow, [](int32_t i) { zt_baseed_shadowproperty(base(), i); }},
    {kind::bitmap, [](int32_t i) { zt_baseed_editbitmap(base(), i); }},
    {kind::eventbox, [](int32_t i) { zt_baseed_eventboxproperty(base(), i); }},
    {kind::path, [](int32_t i) { zt_baseed_pathproperty(base(), i); }},
    {kind::pathfind, [](int32_t i) { zt_baseed_pathfindproperty(base(), i); }},
    {kind::worldname, renameworld},
    {kind::scenename, renamescene},
};

// The context menus of the tree's lines, each line's entries in order.
const treerow kTreeMenus[] = {
    {kind::node, ZT_QUINDRAL_TREEBASIC, "New", [](int32_t) { zt_baseed_newbasic(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Compile", [](int32_t) { compile(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Recompile all", [](int32_t) { recompileall(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Import all", [](int32_t) { importall(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Export all", [](int32_t) { exportall(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Set password", [](int32_t) { zt_baseed_basicsetpassword(nullptr); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Encrypt all", [](int32_t) { zt_baseed_basicencryptall(); }},
    {kind::node, ZT_QUINDRAL_TREEBASIC, "Decrypt all", [](int32_t) { zt_baseed_basicdecryptall(); }},
    {kind::basic, -1, "Edit", zt_baseed_editbasic},
    {kind::basic, -1, "Delete", zt_baseed_deletebasic},
    {kind::basic, -1, "Replace", zt_baseed_replacebasic},
    {kind::basic, -1, "Import", [](int32_t i) { zt_baseed_basicimport(i); showconsol(); }},
    {kind::basic, -1, "Export", [](int32_t i) { zt_baseed_basicexport(i); showconsol(); }},
    {kind::basic, -1, "Property", zt_baseed_basicproperty},
    {kind::node, ZT_QUINDRAL_TREEFIELD, "Insert", [](int32_t) { zt_baseed_insertfield(); }},
    {kind::node, ZT_QUINDRAL_TREEFIELD, "Import", [](int32_t) { zt_baseed_importfield(base()); }},
    {kind::node, ZT_QUINDRAL_TREEFIELD, "Field to actor", [](int32_t) { zt_baseed_copyfieldtoactor(base()); }},
    {kind::field, -1, "Edit", [](int32_t i) { zt_baseed_editfield(base(), i); }},
    {kind::field, -1, "Delete", zt_baseed_deleteindexedfield},
    {kind::field, -1, "Copy", zt_baseed_copyfield},
    {kind::node, ZT_QUINDRAL_TREEGRAPHEDITOR, "Insert", [](int32_t) { zt_baseed_insertgrapheditor(); }},
    {kind::grapheditor, -1, "Delete", zt_baseed_deleteindexedgrapheditor},
    {kind::grapheditor, -1, "Copy", zt_baseed_copygrapheditor},
    {kind::grapheditor, -1, "Edit", zt_baseed_editgrapheditor},
    {kind::basename, -1, "Rename", [](int32_t) { zt_baseed_setbasename(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEMATERIAL, "Texture editor", [](int32_t) { zt_baseed_textureeditor(base()); }},
    {kind::basematerial, -1, "Edit", [](int32_t i) { zt_baseed_edittexture(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEMODEL, "Insert", [](int32_t) { zt_baseed_newmodel(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEMODEL, "Load", [](int32_t) { zt_baseed_loadmodel(base(), ""); }},
    {kind::model, -1, "Delete", [](int32_t i) { zt_baseed_deletemodel(base(), i); }},
    {kind::model, -1, "Property", [](int32_t i) { zt_baseed_modelproperty(base(), i); }},
    {kind::model, -1, "Save", [](int32_t i) { zt_baseed_savemodel(base(), i, ""); }},
    {kind::model, -1, "Export", [](int32_t i) { zt_baseed_exportmodel(base(), i, -1, ""); }},
    {kind::model, -1, "Insert skin", [](int32_t i) { zt_baseed_insertskin(base(), i); }},
    {kind::model, -1, "Insert lod", [](int32_t i) { zt_baseed_insertskinlod(base(), i); }},
    {kind::model, -1, "Delete skin", [](int32_t i) { zt_baseed_deleteskin(base(), i); }},
    {kind::model, -1, "Delete lod", [](int32_t i) { zt_baseed_deleteskinlod(base(), i); }},
    {kind::model, -1, "Insert anim", [](int32_t i) { zt_baseed_insertmodelanim(base(), i); }},
    {kind::model, -1, "Replace anim", [](int32_t i) { zt_baseed_replacemodelanim(base(), i); }},
    {kind::model, -1, "Delete anim", [](int32_t i) { zt_baseed_deletemodelanim(base(), i); }},
    {kind::model, -1, "Rename anim", [](int32_t i) { zt_baseed_renamemodelanim(base(), i); }},
    {kind::model, -1, "Anim property", [](int32_t i) { zt_baseed_modelanimproperty(base(), i, -1); }},
    {kind::model, -1, "Weld object", [](int32_t i) { zt_baseed_weldmodelobject(base(), i); }},
    {kind::model, -1, "Unweld object", [](int32_t i) { zt_baseed_unweldmodelobject(base(), i); }},
    {kind::model, -1, "Insert grpanim", [](int32_t i) { zt_baseed_insertgroupanim(base(), i); }},
    {kind::model, -1, "Delete grpanim", [](int32_t i) { zt_baseed_deletegroupanim(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEACTOR, "Insert", [](int32_t) { zt_baseed_insertactor(base()); }},
    {kind::actor, -1, "Delete", [](int32_t i) { zt_base_deleteactor(base(), i); }},
    {kind::actor, -1, "Copy", [](int32_t i) { zt_baseed_copyactor(base(), i); }},
    {kind::actor, -1, "Multiple copy", [](int32_t i) { zt_baseed_copymultipleactor(base(), i); }},
    {kind::actor, -1, "Property", [](int32_t i) { zt_baseed_actorproperty(base(), i); }},
    {kind::actor, -1, "Edit field", [](int32_t i) { zt_baseed_actoreditfield(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASELIGHT, "Insert", [](int32_t) { zt_baseed_insertlight(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASELIGHT, "Load", [](int32_t) { zt_baseed_loadlight(base(), ""); }},
    {kind::node, ZT_QUINDRAL_TREEBASELIGHT, "Optimize", [](int32_t) { zt_baseed_optimizelight(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASELIGHT, "Scale", [](int32_t) { zt_baseed_scalelight(base()); }},
    {kind::light, -1, "Delete", [](int32_t i) { zt_base_deletelight(base(), i); }},
    {kind::light, -1, "Save", [](int32_t i) { zt_baseed_savelight(base(), i, ""); }},
    {kind::light, -1, "Property", [](int32_t i) { zt_baseed_lightproperty(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASESHADOW, "Insert", [](int32_t) { zt_baseed_insertshadow(base()); }},
    {kind::shadow, -1, "Delete", [](int32_t i) { zt_base_deleteshadow(base(), i); }},
    {kind::shadow, -1, "Property", [](int32_t i) { zt_baseed_shadowproperty(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEBITMAP, "Insert", [](int32_t) { zt_baseed_insertbitmap(base()); }},
    {kind::bitmap, -1, "Delete", [](int32_t i) { zt_base_deletebitmap(base(), i); }},
    {kind::bitmap, -1, "Edit", [](int32_t i) { zt_baseed_editbitmap(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEEVENTBOX, "Insert", [](int32_t) { zt_baseed_eventboxinsert(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEEVENTBOX, "Load", [](int32_t) { zt_baseed_eventboxload(base(), ""); }},
    {kind::eventbox, -1, "Delete", [](int32_t i) { zt_baseed_eventboxdelete(base(), i); }},
    {kind::eventbox, -1, "Save", [](int32_t i) { zt_baseed_eventboxsave(base(), i, ""); }},
    {kind::eventbox, -1, "Copy", [](int32_t i) { zt_baseed_eventboxcopy(base(), i); }},
    {kind::eventbox, -1, "Property", [](int32_t i) { zt_baseed_eventboxproperty(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEPATH, "Insert", [](int32_t) { zt_baseed_pathinsert(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEPATH, "Import", [](int32_t) { zt_baseed_pathimport(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEPATH, "Load", [](int32_t) { zt_baseed_pathload(base(), ""); }},
    {kind::path, -1, "Delete", [](int32_t i) { zt_baseed_pathdelete(base(), i); }},
    {kind::path, -1, "Save", [](int32_t i) { zt_baseed_pathsave(base(), i, ""); }},
    {kind::path, -1, "Copy", [](int32_t i) { zt_baseed_pathcopy(base(), i); }},
    {kind::path, -1, "Property", [](int32_t i) { zt_baseed_pathproperty(base(), i); }},
    {kind::path, -1, "Insert key", [](int32_t i) { zt_baseed_pathinsertkey(base(), i); }},
    {kind::path, -1, "Delete key", [](int32_t i) { zt_baseed_pathdeletekey(base(), i); }},
    {kind::path, -1, "Key property", [](int32_t i) { zt_baseed_pathkeyproperty(base(), i, -1); }},
    {kind::path, -1, "Tessellate", [](int32_t i) { zt_baseed_pathtessellate(base(), i); }},
    {kind::node, ZT_QUINDRAL_TREEBASEPATHFIND, "Insert", [](int32_t) { zt_baseed_pathfindinsert(base()); }},
    {kind::node, ZT_QUINDRAL_TREEBASEPATHFIND, "Load", [](int32_t) { zt_baseed_pathfindload(base(), ""); }},
    {kind::pathfind, -1, "Rename",
     [](int32_t i) { rename("Pathfind name", zt_pathfind_getname(zt_base_getindexedpathfind(base(), i))); }},
    {kind::pathfind, -1, "Delete", [](int32_t i) { zt_baseed_pathfinddelete(base(), i); }},
    {kind::pathfind, -1, "Save", [](int32_t i) { zt_baseed_pathfindsave(base(), i, ""); }},
    {kind::pathfind, -1, "Property", [](int32_t i) { zt_baseed_pathfindproperty(base(), i); }},
    {kind::pathfind, -1, "Insert node", [](int32_t i) { zt_baseed_pathfindinsertnode(base(), i); }},
    {kind::pathfind, -1, "Delete node", [](int32_t i) { zt_baseed_pathfinddeletenode(base(), i); }},
    {kind::pathfind, -1, "Node property", [](int32_t i) { zt_baseed_pathfindnodeproperty(base(), i, -1); }},
    {kind::pathfind, -1, "Link node", [](int32_t i) { zt_baseed_pathfindlinknode(base(), i); }},
    {kind::pathfind, -1, "Unlink single", [](int32_t i) { zt_baseed_pathfindunlinksinglenode(base(), i); }},
    {kind::pathfind, -1, "Unlink node", [](int32_t i) { zt_baseed_pathfindunlinknode(base(), i); }},
    {kind::pathfind, -1, "Unlink all", [](int32_t i) { zt_baseed_pathfindunlinkall(base(), i); }},
    {kind::pathfind, -1, "Tessellate", [](int32_t i) { zt_baseed_pathfindtessellate(base(), i); }},
    {kind::pathfind, -1, "Auto link", [](int32_t i) { zt_baseed_pathfindautolink(base(), i); }},
    {kind::pathfind, -1, "Cleanup", [](int32_t i) { zt_baseed_pathfindcleanup(base(), i); }},
    {kind::pathfind, -1, "Build way", [](int32_t i) { zt_baseed_pathfindbuildway(base(), i); }},
    {kind::pathfind, -1, "Test", [](int32_t i) { zt_baseed_pathfindtest(base(), i); }},
    {kind::worldname, -1, "Rename", renameworld},
    {kind::scenename, -1, "Rename", renamescene},
};
// clang-format on

bool separator(const char* entry) { return zt_str_cmp(entry, kSeparator) == 0; }

// Four steps: collect the rows of this name, roll them out, find the row whose number was chosen,
// run it. Called with Light and Edit, it shows the seven light entries; choosing Scale runs
// zt_baseed_scalelight on the current base.
void submenu(const char* name, const char* bartitle)
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const menurow& row : kSubmenus)
        if (zt_str_cmp(row.menu, name) == 0)
            zt_winbox_addmenu(menu, kSubmenu, row.entry);
    // An empty entry asks for the number of the title itself, under which the submenu is rolled
    // out.
    const int chosen =
        zt_winbox_rollchildmenu(ptr_tquindral.menubar, zt_winbox_getmenu(ptr_tquindral.menubar, bartitle, ""), menu, 0);
    // An entry's number is looked up by its text in this menu, so two commands of one submenu must
    // not share a text.
    for (const menurow& row : kSubmenus)
        if (zt_str_cmp(row.menu, name) == 0 && !separator(row.entry) &&
            chosen == zt_winbox_getmenu(menu, kSubmenu, row.entry)) {
            row.run();
            break;
        }
    // Also reached when nothing was chosen, so the menu is freed on both ways out.
    zt_winbox_freemenu(menu);
}

bool matches(const treerow& row, const zt_tquindraltreeline& line)
{
    // Nodes share one kind and are told apart by their number; for items the index is the item's
    // place in its list and says nothing about the menu. A line of kind other finds no row, as the
    // table has none.
    return row.line == line.kind && (line.kind != kind::node || row.node == line.index);
}

// Filters the rows twice by the same test, once to build the menu and once to find the choice. A
// right click on the third light passes kind light and index 2: the menu shows Delete, Save and
// Property, and Save calls zt_baseed_savelight with 2.
void contextmenu(const zt_tquindraltreeline& line, int x, int y)
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const treerow& row : kTreeMenus)
        if (matches(row, line))
            zt_winbox_addmenu(menu, kSubmenu, row.entry);
    // Lines without rows, such as sectors or the four top nodes, leave the menu with no title, and
    // nothing is rolled out.
    if (menu->nbtitle > 0) {
        const int chosen = zt_winbox_rollmenu(menu, 0, x, y);
        // The row has to match the line again, because the same text occurs for several kinds:
        // Delete stands in the rows of lights, paths and others.
        for (const treerow& row : kTreeMenus)
            if (matches(row, line) && !separator(row.entry) && chosen == zt_winbox_getmenu(menu, kSubmenu, row.entry)) {
                // The command may delete the item, after which the index may stand for another
                // one; the line is not used again here.
                row.run(line.index);
                // The command may have changed names, lists or the view, so the next pass sorts
                // and draws in full.
                ptr_tquindral.redraw = 1;
                break;
            }
    }
    zt_winbox_freemenu(menu);
}

// A node opens or closes, which only the tree shows; an item runs its default action.
void leftclick(const zt_tquindraltreeline& line)
{
    // The node's number is the index into treeopen. No redraw is asked for: the tree is drawn in
    // partial passes too, and the 3D view does not depend on open nodes.
    if (line.kind == kind::node) {
        // Flips between 0 and 1; a closed node keeps the flags of the nodes inside it, so
        // reopening shows them as before.
        ptr_tquindral.treeopen[line.index] = ptr_tquindral.treeopen[line.index] == 0 ? 1 : 0;
        return;
    }
    // A kind has at most one action, so the first match ends the search. Kinds without one, such
    // as other, do nothing and ask for no redraw.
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
    // A change of screen size comes here with the old window still up; the Zoom button has already
    // killed it and left null.
    if (ptr_tquindral.treewindow != nullptr)
        zt_winbox_windowkill(ptr_tquindral.treewindow);
    desktopstate& d = g_desktop;
    // Remembered so that desktoppass can tell when the screen has changed size and the window
    // needs to be built again.
    d.sizex = zt_screen_getsizex();
    d.sizey = zt_screen_getsizey();
    // The width is one of two: the numbers below come in pairs, wide first, and have to be changed
    // together.
    const bool wide = ptr_tquindral.treewide != 0;
    ptr_tbaseed.viewtop = kMenuBarHeight;
    ptr_tbaseed.viewleft = wide ? kWideViewLeft : kNarrowViewLeft;
    // Half the pixels is the height in units. A screen 768 high gives 384: a client of 360, the
    // horizontal scroller at 348 and a text box of 344.
    const int half = d.sizey / 2;
    zt_tbitmap* client =
        zt_winbox_windowcreatebitmap("Quindral Zt", wide ? 153 : 85, half - 24, nullptr, zt_winbox_getcolor1(),
                                     zt_winbox_getcolor2(), zt_winbox_getcolor3());
    // Both positions are locked, so the user cannot drag the window off the place that viewleft
    // and viewtop assume.
    zt_twbwindow* w = zt_winbox_windowcreate("Quindral Zt", client, nullptr,
                                             zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy, 0, kMenuBarHeight);
    // Column of the Zoom button and the vertical scroller, 12 units inside the client's right
    // edge: 153 - 141 and 85 - 73.
    const int right = wide ? 141 : 73;
    // The name is what zt_quindral_managedesktop tests for; the sign points the way the edge will
    // move, < to shrink the wide tree and > to widen the narrow one.
    zt_winbox_windowcreatebuttonressource(w, "Zoom", wide ? "<" : ">", nullptr, right, 1, 0, 0, 0);
    // The scroller is given addresses, not values: treelines is refreshed by the draw, so the
    // range follows the tree, and desktoppass copies vnew into treevscroll after the events.
    zt_winbox_windowcreatevscrollerressource(w, "Vscroller", "", right, 14, &d.vmin, &ptr_tquindral.treelines, 10,
                                             &ptr_tquindral.treevscroll, &d.vnew, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Hscroller", "", 1, half - 36, &d.hmin, &d.hmax, 10,
                                             &ptr_tquindral.treehscroll, &d.hnew, 0);
    // frame finds the text's place through this name. The widths of 68 and 136 units are 136 and
    // 272 pixels, enough for the margin of 8 and 16 or 32 characters of 8 pixels, which need 136
    // and 264.
    zt_winbox_windowcreatewhiteboxressource(w, "Tree", "", 1, 1, wide ? 136 : 68, half - 40, 0);
    // Stored last, once the window has all its parts; a non-null pointer tells the other functions
    // that the tree can be used.
    ptr_tquindral.treewindow = w;
}

// Brings the shared state to its start before the first pass. The window is not built here: the
// null pointer makes the first desktoppass build it at the current screen size.
void startdesktop()
{
    ptr_tquindral.menubar = buildmenubar();
    // Resets the flags as well, so a second run of the desktop does not inherit quit from the
    // first and end at once.
    g_desktop = desktopstate{};
    ptr_tquindral.redraw = 1;
    ptr_tquindral.treelines = 0;
    ptr_tquindral.treehscroll = 0;
    ptr_tquindral.treevscroll = 0;
    ptr_tquindral.treewindow = nullptr;
    // Just the four top nodes are opened; the flags of the nodes below keep the values they had.
    for (int node : {ZT_QUINDRAL_TREEPROJECT, ZT_QUINDRAL_TREEBASE, ZT_QUINDRAL_TREEWORLD, ZT_QUINDRAL_TREESCENE})
        ptr_tquindral.treeopen[node] = 1;
}

// The entry of the bar chosen in this pass runs; a choice on no entry runs nothing.
void runchosen(int chosen)
{
    // Both title and text are needed to find a number, as Load stands under Project, Scene and
    // Plugin.
    for (const menurow& row : kMenuBar)
        if (!separator(row.entry) && chosen == zt_winbox_getmenu(ptr_tquindral.menubar, row.menu, row.entry)) {
            // For a row ending in > this opens the submenu and returns once its command has run.
            row.run();
            // Asked for after any command, even one that the user called off, since commands do
            // not report whether they changed something.
            ptr_tquindral.redraw = 1;
            return;
        }
}

// One pass: the tree (rebuilt when needed) and what must be drawn again, with the editor's lists
// sorted first, then one press of a mouse button answered by the bar or by the tree and the view.
void desktoppass()
{
    // A null window means the first pass or a press of Zoom; a different screen size means the old
    // window has the wrong height.
    if (ptr_tquindral.treewindow == nullptr || g_desktop.sizex != zt_screen_getsizex() ||
        g_desktop.sizey != zt_screen_getsizey())
        buildtree();
    // Clears the key of the last pass, so that a key read from here on was pressed in this one.
    zt_keyboard_setlastkey(0);
    // The lists have to be sorted before the draw and the hit test of this pass, as both number
    // the lines from them; sorting in between would make a click reach another item.
    if (ptr_tquindral.redraw != 0)
        zt_baseed_update(base());
    zt_quindral_display(ptr_tquindral.redraw);
    // Cleared before the menus and events run, because they raise it for the next pass; cleared at
    // the end, their requests would be lost.
    ptr_tquindral.redraw = 0;
    // The bar's choice is kept and run at the end, when the tree's events are done with the window
    // and the lines as drawn.
    const int chosen = zt_winbox_menu(ptr_tquindral.menubar);
    zt_quindral_managedesktop();
    // The new scroll positions are taken over after the hit test, which needs the old ones: the
    // lines on the screen were drawn with those.
    ptr_tquindral.treevscroll = g_desktop.vnew;
    ptr_tquindral.treehscroll = g_desktop.hnew;
    runchosen(chosen);
}

// False when the editor's project could not be saved: the desktop then goes on, its project still
// open, so that it can be saved elsewhere or closed without saving.
bool enddesktop()
{
    // A non-zero answer is a failed save. Nothing has been taken down at this point, so the loop
    // can continue with the window and the menu bar it had.
    if (zt_baseed_exit() != 0) {
        // Without this the inner loop in zt_quindral_main would not run again and the exit would
        // be tried over and over.
        g_desktop.quit = false;
        return false;
    }
    zt_winbox_windowkill(ptr_tquindral.treewindow);
    // The pointer is cleared with what it points at, so zt_quindral_display finds no tree to draw
    // once the desktop is gone.
    ptr_tquindral.treewindow = nullptr;
    zt_winbox_freemenu(ptr_tquindral.menubar);
    ptr_tquindral.menubar = nullptr;
    // Comes before the save, because quindral.fld is a relative name and the user may have moved
    // to another directory.
    zt_file_setcurrentdirectory(ptr_tquindral.startupdirectory);
    // A failed save does not hold the exit up; it is noted for zt_quindral_isdesktopsaved.
    g_desktop.unsaved = zt_field_save(zt_sys_getfield(), "quindral.fld") != 0;
    return true;
}

// The line of the tree with that number, walked as the draw walks it; false past the last line.
bool findline(int32_t number, zt_tquindraltreeline* found, char* text)
{
    // Numbers start at 0, so the -1 of a missed hit test matches no line, and neither does a
    // number beyond the end; both walk the whole tree and answer false.
    bool seen = false;
    zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        if (line.number != number)
            return false;
        *found = line;
        // The text is copied and the pointer turned to the copy, because the walk's string is gone
        // when the visit returns. The caller's buffer has to live as long as the line it gets.
        zt_str_copy(text, line.text);
        found->text = text;
        seen = true;
        return true;
    });
    return seen;
}
} // namespace

// Handles one pass of pointer input: first the cursor in the views, then the window's own
// controls, then the tree's lines. A missing tree, full-screen mode or a press of Zoom ends the
// call early; the answer is 0 on every path.
int zt_quindral_managedesktop()
{
    // Comes before the test of the tree window, so the views take clicks in full-screen mode too.
    // A non-zero answer asks for a full redraw.
    if (zt_mouse_getleftbutton() == 1 && zt_baseed_updatecursorpos(base()) != 0)
        ptr_tquindral.redraw = 1;
    zt_twbwindow* w = ptr_tquindral.treewindow;
    if (w == nullptr || zt_quindral_getviewmode() == kFullScreenView)
        return 0;
    int x = 0, y = 0;
    // The window is polled before its resources are tested. The position it yields is not used;
    // the hit test takes the mouse position.
    zt_winbox_windowtestdynamic(w, &x, &y);
    // The width changes by rebuilding: the window is killed, and the next desktoppass finds null
    // and calls buildtree with the new treewide.
    if (zt_winbox_windowtestressource(w, "Zoom") != 0) {
        ptr_tquindral.treewide = ptr_tquindral.treewide == 0 ? 1 : 0;
        zt_winbox_windowkill(w);
        ptr_tquindral.treewindow = nullptr;
        // The window is gone, so the code below, which measures it through frame, must not be
        // reached.
        return 0;
    }
    const bool left = zt_mouse_getleftbutton() == 1, right = zt_mouse_getrightbutton() == 1;
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    zt_tquindraltreeline line{};
    // Backs line.text after the walk has ended, so it is declared beside line and lives as long.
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
    // Console mode has no desktop; the script tools run and their result is the engine's.
    if (zt_driver_isconsolemode() != 0)
        return zt_vektools_main();
    // Commands that the engine knows come first: a non-zero answer means that one was carried out
    // and is returned as it is. 0 lets the start go on.
    const int handled = zt_quindral_command(zt_sys_getcommandline());
    if (handled != 0)
        return handled;
    const char* line = zt_sys_getcommandline();
    // What is left on a non-empty command line is given to the script tools, so the desktop opens
    // just when the engine is started without arguments.
    if (line != nullptr && line[0] != 0)
        return zt_vektools_command(line);
    startdesktop();
    // The inner loop ends with quit; enddesktop then either closes the desktop or clears quit and
    // sends it round again. With a project that fails to save, closing it or saving it elsewhere
    // and quitting again is the way out.
    do {
        while (!g_desktop.quit)
            desktoppass();
    } while (!enddesktop());
    return 0;
}

// Also true when no desktop has run, since the flag starts as false; it says nothing about the
// project, which enddesktop deals with.
bool zt_quindral_isdesktopsaved() { return !g_desktop.unsaved; }

int zt_gquindral_main()
{
    // The result is dropped, so a script calling this gets 0 whatever happened.
    zt_quindral_main();
    return 0;
}
