// The level editor's state. The engine install creates the state and the uninstall clears it;
// the editor's commands and the tools read and write it. Until the editor opens them the state
// holds no base, world, scene or project, and the level runs as in the game. The names of the
// render modes come with it (engine/editors/common/zt_baseedrender). Every command that writes
// a file (a save, a save-as, an export) answers 0 when the file was written and -1 when it was
// not: nothing chosen, a backup that could not be made (then the save does not write), or a
// write that failed (the console says why; the old file stays as it was).
#pragma once
#include <cstdint>

#include "engine/editors/common/zt_baseedrender.hpp"

struct zt_tbase;
struct zt_teng3dmatrix;
struct zt_tfield;
struct zt_tgrapheditor;
struct zt_tscn3d;
struct zt_ttexteditor;
struct zt_tvek;
struct zt_tworld3d;
struct zt_txarray;

// One script module of the project. Its name is its source document's name, which is also the
// file name of its source relative to the working directory.
struct zt_tbaseedbasic
{
    uint32_t flags;         // ZT_BASEEDBASIC_*
    zt_ttexteditor* source; // owned
    char level[512];        // the one level base it belongs to; empty for every level
    char vexname[512];      // compiled file its object is read from instead of being compiled
    char location[512];     // file its source is imported from and exported to; empty: its name
    int32_t pos[2];         // the text editor's start-up cursor, kept between edits
    int32_t objectsize;
    void* object; // the compiled object, owned
};

constexpr uint32_t ZT_BASEEDBASIC_COMPILE = 1;
constexpr uint32_t ZT_BASEEDBASIC_RECOMPILE = 2; // the source changed since its object was made
constexpr uint32_t ZT_BASEEDBASIC_AUTOSAVE = 4;  // the source lives in its file
constexpr uint32_t ZT_BASEEDBASIC_PRECOMPILEDHEADER = 8;

// The editor's one state. The base, world and scene are plain references: setting one neither
// frees the old one nor copies the new one. The record owns the selection, both matrices, the
// precompiled header data, the project's lists (script modules, field templates and graphs,
// with what they point to), the project field and the helper model.
struct zt_tbaseed
{
    int32_t editmode; // 0 none, 1 the editor view shows the base, 2 a test run
    int32_t viewtop;  // screen rectangle of the 3D view on the desktop
    int32_t viewleft;
    zt_tscn3d* scn3d;
    int32_t currentobj3d;
    zt_txarray* selection; // indices of the selected objects of scn3d, 4-byte cells
    zt_tworld3d* world3d;
    zt_tbase* base;
    float movestep; // the editor camera's speed factor
    zt_teng3dmatrix* viewmatrix;
    zt_teng3dmatrix* auxmatrix;
    int32_t pchsize;
    void* pchdata;
    int32_t nbbasic;
    zt_tbaseedbasic* basics; // the script modules, a growable array of nbbasic records
    char workingdir[512];
    char projectname[512];
    char scn3dname[512];
    char world3dname[512];
    char basename[512];
    char wbuildername[512];
    char password[512]; // typed by the user, kept in memory only, never saved
    zt_tfield* projectfield;
    int32_t nbfield;
    zt_tfield** fields;
    int32_t nbgrapheditor;
    zt_tgrapheditor** grapheditors;
    float camerapos[3];
    int32_t cameraang[3]; // 8192 per turn
    float cursorpos[3];
    int32_t viewmodekey; // index of "quindral_viewmode" in the system field
    int32_t cursormode;
    zt_tscn3d* helpermodel;
    int32_t helpermodelindex;
};

extern zt_tbaseed ptr_tbaseed;

// Creates the state with its defaults (the engine install), and clears it (the uninstall).
void zt_baseed_install();
void zt_baseed_uninstall();

// The editor's edit mode: 0 while the level runs as in the game. Any value is stored.
void zt_baseed_seteditmode(int32_t mode);
int32_t zt_baseed_geteditmode();

// The scene, world and base open in the editor, or null. Setting the scene (even the same one)
// empties the selection and makes object 0 current.
zt_tscn3d* zt_baseed_getptrscn3d();
void zt_baseed_setptrscn3d(zt_tscn3d* scn3d);
zt_tworld3d* zt_baseed_getptrworld3d();
void zt_baseed_setptrworld3d(zt_tworld3d* world3d);
zt_tbase* zt_baseed_getptrbase();
void zt_baseed_setptrbase(zt_tbase* base);

// The open project's lists: counts, and the element at an index (null outside the list).
int32_t zt_baseed_getnbbasic();
zt_ttexteditor* zt_baseed_getindexedbasic(int32_t index);
int32_t zt_baseed_getnbfield();
zt_tfield* zt_baseed_getindexedfield(int32_t index);
int32_t zt_baseed_getnbgrapheditor();
zt_tgrapheditor* zt_baseed_getindexedgrapheditor(int32_t index);

// The working directory the desktop and the project commands make current before they work
// with files; empty means none. Select asks for it with the file selector.
void zt_baseed_projectsetworkingdirectory(const char* directory);
void zt_baseed_projectselectworkingdirectory();
void zt_baseed_projectgotoworkingdirectory();

// The world builder the editor works with, which stands above the level editor and hands its
// pieces over when the shell connects the engine's pieces: the editor view draws its additions
// (its hooks take the base shown), the project loads, saves and frees its file, and the asset
// import fills its texture and model banks from a folder. Without it the console says so once and
// each does nothing.
struct zt_tbaseedworldbuilder
{
    void (*installdisplay)(zt_tbase* base);
    void (*display)(zt_tbase* base);
    void (*uninstalldisplay)(zt_tbase* base);
    void (*display2d)(zt_tbase* base);
    void (*load)(const char* filename);
    int (*save)(const char* filename);
    void (*free)();
    void (*importtexture)(const char* directory);
    void (*importmodel)(const char* directory);
};
void zt_baseed_setworldbuilder(const zt_tbaseedworldbuilder& worldbuilder);
const zt_tbaseedworldbuilder& zt_baseed_getworldbuilder();

// The editor view: installdisplay prepares the base (or, without one, the editor's world, else its
// scene) for drawing and sets the edit mode to 1; display draws one frame of the 3D view;
// uninstalldisplay undoes the preparation and sets the edit mode to 0.
void zt_baseed_installdisplay(zt_tbase* base);
void zt_baseed_display(zt_tbase* base);
void zt_baseed_uninstalldisplay(zt_tbase* base);

// Moves the editor camera through the view until Escape.
void zt_baseed_move(zt_tbase* base);

// Publishes the editor's functions into a script class (class 0: the plug-in registry).
int zt_baseed_ginstall(zt_tvek* vekclass);

// Base files: the commands that replace the open base free the old one and answer the new one
// (the caller stores it with zt_baseed_setptrbase); an empty name asks with the file selector.
zt_tbase* zt_baseed_newbase(zt_tbase* old);
void zt_baseed_setbasename(zt_tbase* base);
zt_tbase* zt_baseed_loadbase(zt_tbase* old, const char* filename);
zt_tbase* zt_baseed_safeloadbase(zt_tbase* old, const char* filename);
int zt_baseed_savebase(zt_tbase* base);
int zt_baseed_saveasbase(zt_tbase* base, const char* filename);
void zt_baseed_mergebase(zt_tbase* base, const char* filename);
void zt_baseed_closebase(zt_tbase* base);
// Sorts the project's lists and the base's lists by name (equal names keep their order) and
// applies the project's texture-cache keys.
void zt_baseed_update(zt_tbase* base);
// The comparators of the sort: 1 when cell a sorts after cell b, names compared without case.
int zt_baseed_updatebasiccb(void* a, void* b);
int zt_baseed_updatefieldcb(void* a, void* b);
int zt_baseed_updategrapheditorcb(void* a, void* b);
int zt_baseed_updatemodelcb(void* a, void* b);
int zt_baseed_updateactorcb(void* a, void* b);
int zt_baseed_updatelightcb(void* a, void* b);
int zt_baseed_updatebaseshadowcb(void* a, void* b);
int zt_baseed_updatebitmapcb(void* a, void* b);
int zt_baseed_updatepathcb(void* a, void* b);
int zt_baseed_updatepathfindcb(void* a, void* b);
int zt_baseed_updateeventboxcb(void* a, void* b);
// Moves the 3D cursor to where the pointer shows on the base's world (cursor mode 1, pointer in
// the 3D view): 1 when it moved. Without a base the cursor goes to the origin.
int32_t zt_baseed_updatecursorpos(zt_tbase* base);
// The base's own field: edited, or replaced by a copy of a field template's keys.
void zt_baseed_editbasefield(zt_tbase* base);
void zt_baseed_importbasefield(zt_tbase* base);
// The base's field, as a new field template in place of the one it was imported from.
void zt_baseed_exportbasefield(zt_tbase* base);

// The editor's own world and scene. The commands that make a new one free the old one and answer
// the new one (the caller makes it current); the test runs fly the editor camera until Escape.
zt_tworld3d* zt_baseed_buildworld3d(zt_tworld3d* world);
zt_tworld3d* zt_baseed_loadworld3d(zt_tworld3d* world);
int zt_baseed_saveworld3d(zt_tworld3d* world);
int zt_baseed_saveasworld3d(zt_tworld3d* world);
void zt_baseed_convertworld3dtoscn3d(zt_tworld3d* world);
void zt_baseed_mergeworld3duserdata(zt_tworld3d* world);
void zt_baseed_generateworld3dgeom(zt_tworld3d* world);
void zt_baseed_testworld3d(zt_tworld3d* world);
void zt_baseed_closeworld3d(zt_tworld3d* world);
zt_tscn3d* zt_baseed_loadscn3d(zt_tscn3d* scene);
int zt_baseed_savescn3d(zt_tscn3d* scene);
int zt_baseed_saveasscn3d(zt_tscn3d* scene);
void zt_baseed_mergescn3d(zt_tscn3d* scene);
zt_tscn3d* zt_baseed_importscn3d(zt_tscn3d* scene);
int zt_baseed_exportscn3d(zt_tscn3d* scene);
void zt_baseed_testscn3d(zt_tscn3d* scene);
void zt_baseed_launchscn3dtools(zt_tscn3d* scene);
void zt_baseed_closescn3d(zt_tscn3d* scene);

// Tools on the editor's scene; the object tools act on the selected objects, or on the current
// object when none is selected.
void zt_baseed_scn3dsetname(zt_tscn3d* scene);
void zt_baseed_scn3dinsertcamera(zt_tscn3d* scene);
void zt_baseed_scn3ddeletecamera(zt_tscn3d* scene);
void zt_baseed_scn3drecordcamera(zt_tscn3d* scene);
void zt_baseed_scn3dkillframe(zt_tscn3d* scene);
void zt_baseed_scn3dscale(zt_tscn3d* scene);
void zt_baseed_scn3dweld(zt_tscn3d* scene);
void zt_baseed_scn3doptimizeface(zt_tscn3d* scene);
void zt_baseed_scn3dinsertoctree(zt_tscn3d* scene);
void zt_baseed_scn3ddeleteoctree(zt_tscn3d* scene);
void zt_baseed_scn3daddambient(zt_tscn3d* scene);
void zt_baseed_scn3dmulambient(zt_tscn3d* scene);
void zt_baseed_scn3daddomni(zt_tscn3d* scene);
void zt_baseed_scn3dsmoothlight(zt_tscn3d* scene);
void zt_baseed_scn3dclearlight(zt_tscn3d* scene);
void zt_baseed_scn3dtrianglify(zt_tscn3d* scene);
void zt_baseed_scn3dngonify(zt_tscn3d* scene);
void zt_baseed_scn3dgenerategeom(zt_tscn3d* scene);
void zt_baseed_scn3drender(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselectcurrent(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselect(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dunselect(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselecthierarchy(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dunselecthierarchy(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselectall(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselectnone(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselectinvert(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselectvisible(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dselecthided(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dlink(zt_tscn3d* scene);
void zt_baseed_scn3dobj3ddelete(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dsetshader(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dhide(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dunhide(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dfacemap(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dcubemap(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dspheremap(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dsetcollisionid(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dcreatebox(zt_tscn3d* scene);
void zt_baseed_scn3dobj3dcreatesphere(zt_tscn3d* scene);
void zt_baseed_scn3dtextureproperty(zt_tscn3d* scene);
void zt_baseed_scn3dtextureinsert(zt_tscn3d* scene);
void zt_baseed_scn3dtexturedelete(zt_tscn3d* scene);
void zt_baseed_scn3dtexturereplace(zt_tscn3d* scene);
void zt_baseed_scn3dprintstatus(zt_tscn3d* scene);

// Trying a base: the test run plays it with its scripts until the level quits or Escape (edit
// mode 2); the free-flight view shows it without game logic (edit mode 1), or without a base the
// editor's world, else its scene, until Escape.
void zt_baseed_test(zt_tbase* base);
void zt_baseed_testbase(zt_tbase* base);

// Script modules. An index outside the module list does nothing (or answers 0 or null); -1 asks
// for the module with a selection list, whose cancel does nothing.
void zt_baseed_insertbasic();
void zt_baseed_newbasic();
void zt_baseed_deletebasic(int32_t index);
void zt_baseed_replacebasic(int32_t index);
void zt_baseed_basicproperty(int32_t index);
void zt_baseed_editbasic(int32_t index);
// Propagates the recompile flag through the includes of the module of that name (case
// ignored); its recompile flag, 0 when there is none.
int32_t zt_baseed_compilebasicdependency(const char* name);
// Imports the autosave modules, compiles what changed, links every module of the base's level
// and hands the packed program to the base (none: the program is only built).
void zt_baseed_compilebasic(zt_tbase* base);
void zt_baseed_recompileallbasic(zt_tbase* base);
zt_ttexteditor* zt_baseed_getnamedbasic(const char* name);
// The module takes the document, packed; its old one is not freed.
void zt_baseed_setindexedbasic(int32_t index, zt_ttexteditor* document);
void zt_baseed_basicsetflagcompile(int32_t index);
void zt_baseed_basicsetflagrecompile(int32_t index);
void zt_baseed_basicresetflagrecompile(int32_t index);
int32_t zt_baseed_basicgetflagrecompile(int32_t index);
int32_t zt_baseed_basicgetflagprecompiledheader(int32_t index);
void zt_baseed_basicsetflagautosave(int32_t index);
int32_t zt_baseed_basicgetflagautosave(int32_t index);
void zt_baseed_basicsetlevel(int32_t index, const char* text);
void zt_baseed_basicsetvexname(int32_t index, const char* text);
char* zt_baseed_basicgetvexname(int32_t index);
void zt_baseed_basicsetlocation(int32_t index, const char* text);
char* zt_baseed_basicgetlocation(int32_t index);
// The module takes the bytes (an engine allocation); the old object is not freed.
void zt_baseed_basicsetobject(int32_t index, int32_t size, void* bytes);
void zt_baseed_basicfreeobject(int32_t index);
// Null asks for the password.
void zt_baseed_basicsetpassword(const char* text);
void zt_baseed_basicencryptall();
void zt_baseed_basicdecryptall();
void zt_baseed_basicimport(int32_t index);
int zt_baseed_basicexport(int32_t index);
void zt_baseed_basicimportall();
int zt_baseed_basicexportall();

// The editor project. loadproject reads a project file (a missing one changes nothing) after
// closing the open project, and answers base (null when it was the open base, which the close
// freed); saveproject writes it, 0 once it replaced the file. The file commands ask for their file
// with the file selector; loadprojectfile also opens the level chosen among the project's levels
// and answers the open base. Both load nothing and answer base when the open project could not
// be saved (it stays open).
zt_tbase* zt_baseed_loadproject(zt_tbase* base, const char* name);
int zt_baseed_saveproject(const char* name);
zt_tbase* zt_baseed_loadprojectfile(zt_tbase* base);
// The project file, the level's base and world builder file, then the texts; -1 when one of them
// was not written.
int zt_baseed_saveprojectfile();
int zt_baseed_saveasprojectfile();
// Offers to save the project, then frees it: 0, or -1 when the save failed and the project stays
// open.
int zt_baseed_closeproject();
// Frees everything the project holds, the open base included.
void zt_baseed_freeproject();
void zt_baseed_projecteditfield();

// The level text (the open base's name followed by ".cfg") and the project text ("project.cfg")
// in the current directory. Nothing without an open base (the exports then answer 0).
int zt_baseed_exportlevel();
void zt_baseed_importlevel();
int zt_baseed_exportprojectfield();
void zt_baseed_importprojectfield();
// View and navigation: the editor camera's start (also putting the 3D cursor at the origin), the
// front, left and top views (angles only), the layout cycled 0, 1, 2 in "quindral_viewmode", the
// cursor mode (0 or 1, which puts the 3D cursor at the origin), and the rotate and pan modes,
// modal like zt_baseed_move until Escape; without a base they navigate the editor camera.
void zt_baseed_resetview();
void zt_baseed_setfrontview();
void zt_baseed_setleftview();
void zt_baseed_settopview();
void zt_baseed_changeview();
int32_t zt_baseed_getcursormode();
void zt_baseed_setcursormode(int32_t mode);
void zt_baseed_rotate(zt_tbase* base);
void zt_baseed_pan(zt_tbase* base);

// Field templates, graphs and the texture editor. An index outside its list does nothing, -1
// asks with a list; a null base does nothing.
void zt_baseed_insertfield();
void zt_baseed_deletefield();
void zt_baseed_copyfield(int32_t index);
void zt_baseed_importfield(zt_tbase* base);
void zt_baseed_copyfieldtoactor(zt_tbase* base);
void zt_baseed_updatefield(zt_tbase* base);
void zt_baseed_editfield(zt_tbase* base, int32_t index);
void zt_baseed_deleteindexedfield(int32_t index);
void zt_baseed_insertgrapheditor();
void zt_baseed_deletegrapheditor();
void zt_baseed_copygrapheditor(int32_t index);
void zt_baseed_editgrapheditor(int32_t index);
void zt_baseed_deleteindexedgrapheditor(int32_t index);
void zt_baseed_textureeditor(zt_tbase* base);
void zt_baseed_edittexture(zt_tbase* base, int32_t index);

// Asset import and optimisation of the base open in the editor; a null base does nothing. The
// world, packed script and marker scene come from the file selector; a marker scene passed in
// is freed. The helper model is the editor's: loading frees the old one first, setting does not.
void zt_baseed_insertworld3d(zt_tbase* base);
void zt_baseed_insertvez(zt_tbase* base);
void zt_baseed_loadhelpermodel();
zt_tscn3d* zt_baseed_gethelpermodel();
void zt_baseed_sethelpermodel(zt_tscn3d* scene);
void zt_baseed_importassetfromscn3d(zt_tbase* base, zt_tscn3d* scene);
void zt_baseed_optimizeanim(zt_tbase* base);
void zt_baseed_optimizetexture(zt_tbase* base);
void zt_baseed_generategeom(zt_tbase* base);

// New workspaces and project assets. Create closes the open project (saved on request) and
// answers the first declined request's answer, else the project file's write result (0 once
// written); -1 when the open project could not be saved (it stays open) or a workspace folder
// could not be made (said on the console). A typed project name keeps one folder name. Update
// adds the default keys and standard modules a project lacks, answering 0 (without a project it
// creates one and answers as create). The asset import works on the open base:
// with a label it imports that line of the asset list once, without one it shows the list until
// cancelled.
int zt_baseed_projectcreate();
int zt_baseed_projectupdate();
void zt_baseed_projectimportasset(const char* label);
void zt_baseed_projectfieldassethelp();
// Models of a base: commands that ask what they lack (index -1, an empty file name) and end
// without change on a cancel; the property dialogs edit the model or animation in place.
void zt_baseed_newmodel(zt_tbase* base);
void zt_baseed_deletemodel(zt_tbase* base, int32_t index);
void zt_baseed_modelproperty(zt_tbase* base, int32_t index);
void zt_baseed_loadmodel(zt_tbase* base, const char* filename);
int zt_baseed_savemodel(zt_tbase* base, int32_t index, const char* filename);
int zt_baseed_exportmodel(zt_tbase* base, int32_t index, int32_t lod, const char* filename);
void zt_baseed_modelanimproperty(zt_tbase* base, int32_t index, int32_t anim);
void zt_baseed_insertskin(zt_tbase* base, int32_t index);
void zt_baseed_insertskinlod(zt_tbase* base, int32_t index);
void zt_baseed_deleteskin(zt_tbase* base, int32_t index);
void zt_baseed_deleteskinlod(zt_tbase* base, int32_t index);
void zt_baseed_insertmodelanim(zt_tbase* base, int32_t index);
void zt_baseed_replacemodelanim(zt_tbase* base, int32_t index);
void zt_baseed_deletemodelanim(zt_tbase* base, int32_t index);
void zt_baseed_renamemodelanim(zt_tbase* base, int32_t index);
void zt_baseed_weldmodelobject(zt_tbase* base, int32_t index);
void zt_baseed_unweldmodelobject(zt_tbase* base, int32_t index);
void zt_baseed_insertgroupanim(zt_tbase* base, int32_t index);
void zt_baseed_deletegroupanim(zt_tbase* base, int32_t index);
// The base's status report on the console, shown until the console window is closed.
void zt_baseed_printstatus(zt_tbase* base);

// Pictures and paths of a base: commands that ask what they lack (index -1, an empty file name)
// and end without change on a cancel; new paths and keys go to the placement point, and the
// property dialogs edit a path or one key in place.
void zt_baseed_insertbitmap(zt_tbase* base);
void zt_baseed_deletebitmap(zt_tbase* base);
void zt_baseed_editbitmap(zt_tbase* base, int32_t index);
void zt_baseed_pathinsert(zt_tbase* base);
void zt_baseed_pathimport(zt_tbase* base);
void zt_baseed_pathdelete(zt_tbase* base, int32_t index);
void zt_baseed_pathload(zt_tbase* base, const char* filename);
int zt_baseed_pathsave(zt_tbase* base, int32_t index, const char* filename);
void zt_baseed_pathcopy(zt_tbase* base, int32_t index);
void zt_baseed_pathproperty(zt_tbase* base, int32_t index);
void zt_baseed_pathinsertkey(zt_tbase* base, int32_t index);
void zt_baseed_pathdeletekey(zt_tbase* base, int32_t index);
void zt_baseed_pathkeyproperty(zt_tbase* base, int32_t index, int32_t key);
// Splits the path's segments of at least twice the distance asked ("Distance max") once.
void zt_baseed_pathtessellate(zt_tbase* base, int32_t index);

// Path-finding graphs of a base: commands that ask what they lack (index -1, an empty file
// name) and end without change on a cancel; new nodes go to the placement point, the property
// dialogs edit a graph or a node in place, and the test draws the way between two nodes.
void zt_baseed_pathfindinsert(zt_tbase* base);
void zt_baseed_pathfinddelete(zt_tbase* base, int32_t index);
void zt_baseed_pathfindload(zt_tbase* base, const char* filename);
int zt_baseed_pathfindsave(zt_tbase* base, int32_t index, const char* filename);
void zt_baseed_pathfindrename(zt_tbase* base, int32_t index);
void zt_baseed_pathfindproperty(zt_tbase* base, int32_t index);
void zt_baseed_pathfindinsertnode(zt_tbase* base, int32_t index);
void zt_baseed_pathfinddeletenode(zt_tbase* base, int32_t index);
void zt_baseed_pathfindnodeproperty(zt_tbase* base, int32_t index, int32_t node);
void zt_baseed_pathfindlinknode(zt_tbase* base, int32_t index);
void zt_baseed_pathfindunlinksinglenode(zt_tbase* base, int32_t index);
void zt_baseed_pathfindunlinknode(zt_tbase* base, int32_t index);
void zt_baseed_pathfindunlinkall(zt_tbase* base, int32_t index);
void zt_baseed_pathfindtest(zt_tbase* base, int32_t index);
void zt_baseed_pathfindtessellate(zt_tbase* base, int32_t index);
void zt_baseed_pathfindautolink(zt_tbase* base, int32_t index);
void zt_baseed_pathfindcleanup(zt_tbase* base, int32_t index);
void zt_baseed_pathfindbuildway(zt_tbase* base, int32_t index);
// The desktop's end: closes the project (offering to save it), deletes the plug-ins and frees the
// helper model, the base, the world and the scene the editor holds, emptying their file names.
// A project whose save failed stops the exit: -1, with everything still held; else 0.
int zt_baseed_exit();
// The same release without asking, for what the editor still holds when no desktop ended: the
// shell's uninstall calls it (a project opened without a desktop, a run stopped while a tool
// waited for input).
void zt_baseed_freeall();
// Actors, lights, shadows and event boxes of a base: index -1 asks with a list, an empty file name
// with the file selector; a null base does nothing.
void zt_baseed_insertactor(zt_tbase* base);
void zt_baseed_deleteactor(zt_tbase* base);
void zt_baseed_copyactor(zt_tbase* base, int index);
void zt_baseed_copymultipleactor(zt_tbase* base, int index);
void zt_baseed_actorproperty(zt_tbase* base, int index);
void zt_baseed_actoreditfield(zt_tbase* base, int index);
void zt_baseed_insertlight(zt_tbase* base);
void zt_baseed_deletelight(zt_tbase* base);
void zt_baseed_loadlight(zt_tbase* base, const char* filename);
int zt_baseed_savelight(zt_tbase* base, int index, const char* filename);
void zt_baseed_lightproperty(zt_tbase* base, int index);
void zt_baseed_optimizelight(zt_tbase* base);
void zt_baseed_scalelight(zt_tbase* base);
void zt_baseed_insertshadow(zt_tbase* base);
void zt_baseed_deleteshadow(zt_tbase* base);
void zt_baseed_shadowproperty(zt_tbase* base, int index);
void zt_baseed_eventboxinsert(zt_tbase* base);
void zt_baseed_eventboxcopy(zt_tbase* base, int index);
void zt_baseed_eventboxdelete(zt_tbase* base, int index);
void zt_baseed_eventboxload(zt_tbase* base, const char* filename);
int zt_baseed_eventboxsave(zt_tbase* base, int index, const char* filename);
void zt_baseed_eventboxproperty(zt_tbase* base, int index);

// A project opened by its file name as the file command opens the chosen one: the project is read,
// the level chosen among its levels opened (with "autoloadconfig", the project and level texts
// imported); answers the open base, null when no level was chosen.
zt_tbase* zt_baseed_openproject(zt_tbase* base, const char* name);
// Shared by the editor's commands and modal loops.

// The editor camera takes the base's camera (aquire), or gives it to the base (update).
void zt_baseed_aquirecamera(zt_tbase* base);
void zt_baseed_updatecamera(zt_tbase* base);

// The turn model of the editor's modal loops: one frame of a turn speed's fading (one step toward
// 0, less an eighth, and 0 from a magnitude of 1 down); "+" doubles movestep (plus one), "-"
// halves it.
int32_t zt_baseed_flydecay(int32_t speed);
void zt_baseed_speedkey(int key);

// The file a command works on: given (cut to ZT_STR_SIZE - 1 characters) into name, a buffer of
// ZT_STR_SIZE bytes, or when it is empty the one chosen with the centred file selector. False
// when there is none.
bool zt_baseed_askfile(const char* given, const char* title, const char* filter, char* name);

// The end of the editor's modal loops: key (the key just read) is Escape (27), or Escape is held.
// A loop that goes on waits for the key (zt_keyboard_waitkey): where none can come, the run ends
// there as at any wait for input that cannot come.
bool zt_baseed_escape(int key);
