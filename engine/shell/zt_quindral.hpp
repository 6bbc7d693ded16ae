// Engine shell: brings the whole engine up and takes it down again, keeps the engine options,
// and holds the script plug-ins and the engine's name, version and start-up directory.
#pragma once

#include <cstdint>

#include "engine/core/zt_quindralversion.hpp"
#include "engine/render3d/zt_eng3doption.hpp"

struct zt_tvek;
struct zt_txarray;
struct zt_twbwindow;
struct zt_twinboxmenu;

// The mode word of embedded mode (the configuration comes from the host, no boot files are
// read); the same word with its 16-bit halves exchanged is standalone mode without a splash.
constexpr int zt_quindral_embeddedmode = 0x5A514E44;

// The nodes of the desktop's tree, in the order of their open flags.
enum zt_tquindraltreenode
{
    ZT_QUINDRAL_TREEPROJECT,
    ZT_QUINDRAL_TREEBASIC,
    ZT_QUINDRAL_TREEFIELD,
    ZT_QUINDRAL_TREEGRAPHEDITOR,
    ZT_QUINDRAL_TREEBASE,
    ZT_QUINDRAL_TREEBASENAME,
    ZT_QUINDRAL_TREEBASEMATERIAL,
    ZT_QUINDRAL_TREEBASESECTOR,
    ZT_QUINDRAL_TREEBASEOBJECT,
    ZT_QUINDRAL_TREEBASEPORTAL,
    ZT_QUINDRAL_TREEBASEOCCLUDER,
    ZT_QUINDRAL_TREEBASEACTOR,
    ZT_QUINDRAL_TREEBASEMODEL,
    ZT_QUINDRAL_TREEBASELIGHT,
    ZT_QUINDRAL_TREEBASESHADOW,
    ZT_QUINDRAL_TREEBASEBITMAP,
    ZT_QUINDRAL_TREEBASEEVENTBOX,
    ZT_QUINDRAL_TREEBASEPATH,
    ZT_QUINDRAL_TREEBASEPATHFIND,
    ZT_QUINDRAL_TREEWORLD,
    ZT_QUINDRAL_TREEWORLDNAME,
    ZT_QUINDRAL_TREEWORLDMATERIAL,
    ZT_QUINDRAL_TREEWORLDSECTOR,
    ZT_QUINDRAL_TREEWORLDOBJECT,
    ZT_QUINDRAL_TREEWORLDPORTAL,
    ZT_QUINDRAL_TREEWORLDOCCLUDER,
    ZT_QUINDRAL_TREESCENE,
    ZT_QUINDRAL_TREESCENENAME,
    ZT_QUINDRAL_TREESCENEMATERIAL,
    ZT_QUINDRAL_TREESCENEOBJECT,
    ZT_QUINDRAL_TREENODES
};

struct zt_tquindral
{
    char name[512];
    char startupdirectory[512];
    zt_txarray* plugins; // loaded script plug-ins, in insertion order; 0 while there is none
    // The desktop: what must be drawn again, its tree window and menu bar, the tree's width
    // (0 narrow, 1 wide), scroll offsets (characters cut at the left, first line shown), the
    // number of lines of its last draw and the open flag of each node.
    int32_t redraw;
    zt_twbwindow* treewindow; // 0 while it must be (re)built
    int32_t treewide;
    zt_twinboxmenu* menubar;
    int32_t treehscroll;
    int32_t treevscroll;
    int32_t treelines;
    int32_t treeopen[ZT_QUINDRAL_TREENODES];
};

extern zt_tquindral ptr_tquindral;

// The built-in archive "quindral_filebuffer.dsk": the project's splash picture and mouse cursor,
// mounted while the engine installs.
extern unsigned char zt_quindral_filebuffer[];
extern const int zt_quindral_filebuffersize;

// The composition call: plugs in every piece that a lower layer reaches upward, so that no
// module's behaviour depends on which install ran first. The Wii driver under the platform
// operations; the toolkit's console window, heap graph and fonts, and the file system's log
// writer; the script runtime's hooks into the system module and the plug-in registry; the
// pictures of the text documents; the script toolchain's module table, the shell's command
// handler and the debugger's window; the 3D pipeline's square root to the script machine; the
// script machine's instruction counter and the overlays' drawers to the profiling counters; the
// voices and the printer of the subtitles to the localizer; the mode listener of the screen; the
// commands of the menus below the shell (options, plug-ins, the desktop's draw); and the editors'
// pieces (zt_quindral_connecteditors). Every entry point (programs, tools, tests, benchmarks,
// fuzz targets) makes it first: the platform refuses to start without it.
void zt_quindral_connect();
// Installs the engine's modules in their fixed order; 1 when the engine is up, 0 when the boot
// script refused the start.
int zt_quindral_install(int mode);
void zt_quindral_uninstall();
// The script on the disc that did not compile or load at the last install (the boot script,
// after which the install goes on as without one) or the last command (before its "Errors
// found!" shows), or null: a host can tell the user.
const char* zt_quindral_getloadfailure();
char* zt_quindral_getstartupdirectory();
void* zt_quindral_getfilebufferpointer();
int zt_quindral_getfilebuffersize();
// Completes the system field with every option key in its fixed position and applies the
// options that take effect at once.
void zt_quindral_updateoption();

// Lets the user edit the options in the toolkit's field editor, then applies them.
void zt_quindral_option();

// Script plug-ins: programs with the labels "install", "uninstall", "getname" and "main".
int zt_quindral_insertplugin(zt_tvek* program);
void zt_quindral_deleteplugin(int index);
int zt_quindral_getnbplugin();
zt_tvek* zt_quindral_getindexedplugin(int index);
zt_tvek* zt_quindral_getnamedplugin(const char* name);
// Lists the plug-ins by name until the user cancels, deleting each one chosen.
// Inserts the script the user chooses (zt_quindral_loadvek) as a plug-in.
void zt_quindral_pluginload();
void zt_quindral_pluginclose();
// Runs label (or "main" when it is null or empty) of the plug-in the user chooses, with *d, *a
// and *f as its int, pointer and float inputs (0 for null pointers); the script's results go
// back through the non-null pointers. 1 when it ran; 0 when cancelled or the label is absent.
int zt_quindral_pluginlaunch(const char* label, int* d, float* f, void** a);
// The script the user chooses, compiled or loaded and bound to the engine; null when none was
// chosen, it is empty or it does not load (a source's errors then show in the console).
zt_tvek* zt_quindral_loadvek();
// Runs label of the script the user chooses, with *d, *a and *f as inputs (0 for null pointers);
// the results go back through the pointers that are not null; the script is freed afterwards.
void zt_quindral_runvek(const char* label, int* d, float* f, void** a);

// Interactive tools: the user chooses the files in the toolkit's file selector. Each answers 0
// when it wrote what it was asked to, -1 when not (a choice cancelled, a file that cannot be read,
// a write that failed: the console says why).
// Writes every member of a chosen archive out.
int zt_quindral_extractfilevirtual();
// Appends a chosen archive to the end of a chosen target file.
int zt_quindral_attachfilevirtual();
// Packs a chosen file into a chosen single-file package at a chosen crunch level 0 to 5.
int zt_quindral_packfile();
// Writes the content of a chosen package back under its stored name; the new file replaces an
// old one only once it is written completely.
int zt_quindral_unpackfile();

// The rendering benchmark: after the user agrees, a white sphere is drawn in five passes
// (wireframe and pure software, pure, dynamic and static hardware), each as many times a frame as
// fit in a second, and the best triangle rates go to the console and to a report the user may
// edit and save. Esc ends the running pass and skips the final question.
void zt_quindral_benchmark();

// The engine shell's own command handler: opens the file named first on the command line by its
// kind; non-zero when it handled the line. A script ("vek" source, "vex" or "vez" executable) is
// loaded with the natives bound, its label "main" runs and it is freed: 1 when done, -1 when it
// did not compile or load (reported with "Errors found!" and the console shown). A picture is
// shown. 0 for an empty line, a missing or empty file, a kind the shell does not open and a file
// of its kind that does not load; 0 also for a project that opened, which the desktop then
// starts with.
int zt_quindral_command(const char* line);
// The command shell's "open": the file the line names first opened by its kind, as
// zt_quindral_command does. 0 when it opened and ended well (a project: when it opened); -1 when
// it failed, or when it opened nothing, which an error says on the console (and to a host that
// names places) with the file and the reason: no name, a missing or empty file, a kind the shell
// does not open, or a file of its kind that does not load.
int zt_quindral_open(const char* line);

// Draws the engine desktop: the tree always (but in the full-screen view mode), the menu bar and
// the 3D view when full is not 0. Answers 0.
int zt_quindral_display(int full);
// The engine desktop: in console mode the script tools; with a command line the file it names
// (that handler's result) or the line as a console command; otherwise the menu bar, the tree and
// the 3D view until the user quits, after which the editor's objects are released and the
// options saved as "quindral.fld".
int zt_quindral_main();
// False once a desktop has ended whose options could not be saved (the console said why).
bool zt_quindral_isdesktopsaved();
// One pass of the desktop's events on the tree window and the 3D view: the "Zoom" button, clicks
// on the tree's lines and their context menus. Answers 0.
int zt_quindral_managedesktop();

int zt_quindral_ginstall(zt_tvek* vekclass);
int zt_gquindral_ginstall();
// The desktop's script functions: "zt_quindral_display"(full) and "zt_quindral_main"(), both
// answering 0.
int zt_gquindral_display();
int zt_gquindral_main();

class zt_quindral
{
public:
    static int install(int mode) { return zt_quindral_install(mode); }
    static void uninstall() { zt_quindral_uninstall(); }
    static int installeng3d(int flags) { return zt_quindral_installeng3d(flags); }
};
