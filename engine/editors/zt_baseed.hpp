// The level editor's state, and the names of the render modes. The engine install creates the
// state and the uninstall clears it; the editor's commands and the tools read and write it. Until
// the editor opens them the state holds no base, world, scene or project, and the level runs as
// in the game.
//
// A render mode (0 to 25) says how a face is drawn: not at all, as an outline, flat, Gouraud,
// texture-mapped or Gouraud texture-mapped, each blended plainly, transparently, added,
// subtracted or multiplied (texture families also binary and alpha). Every mode has a long name
// (scene files, the scene tools) and a short one (shadow properties, particle descriptions).
// The names need no editor state.
#pragma once
#include <cstdint>

struct zt_tbase;
struct zt_teng3dmatrix;
struct zt_tfield;
struct zt_tgrapheditor;
struct zt_tscn3d;
struct zt_tvek;
struct zt_tworld3d;
struct zt_txarray;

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
    char** basics; // the script modules' display names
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
const char* zt_baseed_getindexedbasic(int32_t index);
int32_t zt_baseed_getnbfield();
zt_tfield* zt_baseed_getindexedfield(int32_t index);
int32_t zt_baseed_getnbgrapheditor();
zt_tgrapheditor* zt_baseed_getindexedgrapheditor(int32_t index);

// The working directory the desktop and the project commands make current before they work
// with files; empty means none. Select asks for it with the file selector.
void zt_baseed_projectsetworkingdirectory(const char* directory);
void zt_baseed_projectselectworkingdirectory();
void zt_baseed_projectgotoworkingdirectory();

// The name of a render mode into out (at least 14 bytes for the long name, 4 for the short
// one); empty outside 0 to 25.
void zt_baseed_getindexedrendername(int32_t render, char* out);
void zt_baseed_getindexedrendershortname(int32_t render, char* out);
// The render mode of a whole name (case ignored), or -1; an empty or null name is none.
int32_t zt_baseed_getrendernameindex(const char* name);
int32_t zt_baseed_getrendershortnameindex(const char* name);
// Pick lists "Select shader" of the short (long) names: the chosen render mode, 0 on cancel.
int32_t zt_baseed_selectshortnamedrender();
int32_t zt_baseed_selectnamedrender();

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
void zt_baseed_savelight(zt_tbase* base, int index, const char* filename);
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
void zt_baseed_eventboxsave(zt_tbase* base, int index, const char* filename);
void zt_baseed_eventboxproperty(zt_tbase* base, int index);

// The game's entry to the short names.
class zt_baseed
{
public:
    static int getrendershortnameindex(char* name) { return zt_baseed_getrendershortnameindex(name); }
};
