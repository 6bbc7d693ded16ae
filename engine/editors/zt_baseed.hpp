// The level editor's state as the engine and the tools see it, and the names of the render modes.
// The editor itself is not part of the engine yet: the level always runs as in the game, and the
// state holds no base, world, scene or project until the editor opens them.
//
// A render mode (0 to 25) says how a face is drawn: not at all, as an outline, flat, Gouraud,
// texture-mapped or Gouraud texture-mapped, each blended plainly, transparently, added,
// subtracted or multiplied (texture families also binary and alpha). Every mode has a long name
// (scene files, the scene tools) and a short one (shadow properties, particle descriptions).
// The names need no editor state.
#pragma once
#include <cstdint>

struct zt_tbase;
struct zt_tfield;
struct zt_tgrapheditor;
struct zt_tscn3d;
struct zt_tvek;
struct zt_tworld3d;

// The editor's one state. The base, world and scene are plain references: setting one neither
// frees the old one nor copies the new one. The project's lists (script modules' display names,
// field templates, graphs) are owned by the open project.
struct zt_tbaseed
{
    int32_t editmode;
    zt_tscn3d* scn3d;
    int32_t currentobj3d;
    zt_tworld3d* world3d;
    zt_tbase* base;
    int32_t nbbasic;
    char** basics;
    int32_t nbfield;
    zt_tfield** fields;
    int32_t nbgrapheditor;
    zt_tgrapheditor** grapheditors;
};

// The editor's edit mode: 0 while the level runs as in the game.
int32_t zt_baseed_geteditmode();

// The scene, world and base open in the editor, or null. A new scene makes object 0 current.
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

// Publishes the render-name functions into a script class (class 0: the plug-in registry).
int zt_baseed_ginstall(zt_tvek* vekclass);

// The game's entry to the short names.
class zt_baseed
{
public:
    static int getrendershortnameindex(char* name) { return zt_baseed_getrendershortnameindex(name); }
};
