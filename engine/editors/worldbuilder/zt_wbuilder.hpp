// The world builder: a level drawn as a grid of square blocks, each with a floor and a ceiling
// level, textures for them and their walls, a sector and portal, a collision id and four model
// slots; beside the grid a bank of pictures (the textures), a bank of scenes (the models), free
// model instances and lights. All of it is one global record, saved as one WBUI chunk (".wbr"
// files).
#pragma once
#include <cstdint>

#include "engine/level/zt_light.hpp"

struct zt_tbitmap;
struct zt_tscn3d;
struct zt_txarray;
struct zt_tvek;

constexpr int ZT_WBUILDER_NAMESIZE = 512;

// Editor flags of the record; all are saved with the file.
constexpr int32_t ZT_WBUILDER_EDITION = 1; // the world builder is being edited
constexpr int32_t ZT_WBUILDER_COPY = 2;    // copy mode of the block editor
constexpr int32_t ZT_WBUILDER_CEILING = 4; // block commands act on the ceiling
constexpr int32_t ZT_WBUILDER_CEILINGWALL = 8;
constexpr int32_t ZT_WBUILDER_FLOOR = 16;
constexpr int32_t ZT_WBUILDER_FLOORWALL = 32;
constexpr int32_t ZT_WBUILDER_SECTORCOLOR = 64; // blocks coloured by sector, not floor level
constexpr int32_t ZT_WBUILDER_COPYLEVEL = 128;  // what the copy mode copies
constexpr int32_t ZT_WBUILDER_COPYTEXTURE = 256;
constexpr int32_t ZT_WBUILDER_COPYCOLLISION = 512;
constexpr int32_t ZT_WBUILDER_COPYSECTOR = 1024;
constexpr int32_t ZT_WBUILDER_COPYPRIM = 2048;
constexpr int32_t ZT_WBUILDER_COPYMODEL = 4096;

// Block flags.
constexpr int32_t ZT_WBUILDERBLOCK_CEILINGSHOWN = 1;
constexpr int32_t ZT_WBUILDERBLOCK_FLOORSHOWN = 2;
constexpr int32_t ZT_WBUILDERBLOCK_CEILINGHIDDEN = 4;
constexpr int32_t ZT_WBUILDERBLOCK_FLOORHIDDEN = 8;
constexpr int32_t ZT_WBUILDERBLOCK_CEILINGTWOSIDED = 16;
constexpr int32_t ZT_WBUILDERBLOCK_FLOORTWOSIDED = 32;
constexpr int32_t ZT_WBUILDERBLOCK_WALLS = 64;

constexpr int ZT_WBUILDER_NBSLOT = 4;

// One block. The material words name the level base's world materials made for the textures
// while the view is installed; they are not saved.
struct zt_twbuilderblock
{
    int32_t flags;
    int32_t ceilingprim; // 0 the full square, 1..4 the four half-square triangles
    int32_t ceilinglevel;
    int32_t ceilingtexture;
    int32_t ceilingmaterial;
    int32_t ceilingwalltexture;
    int32_t ceilingwallmaterial;
    int32_t floorprim;
    int32_t floorlevel; // in eighths of the block size
    int32_t floortexture;
    int32_t floormaterial;
    int32_t floorwalltexture;
    int32_t floorwallmaterial;
    int32_t sector;
    int32_t portal;
    int32_t portalsize;
    int32_t collisionid;
    int32_t slotmodel[ZT_WBUILDER_NBSLOT]; // index in the model bank, -1 for an empty slot
    int32_t slotdx[ZT_WBUILDER_NBSLOT];
    int32_t slotdy[ZT_WBUILDER_NBSLOT];
    int32_t slotdz[ZT_WBUILDER_NBSLOT];
    int32_t slotax[ZT_WBUILDER_NBSLOT]; // 8192 per turn
    int32_t slotay[ZT_WBUILDER_NBSLOT];
    int32_t slotaz[ZT_WBUILDER_NBSLOT];
};

// A free-standing model instance; actor is the level base's actor made for it while the view is
// installed, not saved.
struct zt_twbuilderinstance
{
    char name[ZT_WBUILDER_NAMESIZE];
    int32_t model;
    int32_t actor;
    float pos[3];
    int32_t ang[3];
};

struct zt_twbuilder
{
    int32_t flags;
    int32_t pos[3]; // origin of the grid, added to every model placed from a block
    int32_t gridx;
    int32_t gridy;
    float blocksize;
    zt_twbuilderblock* blocks; // block (x, y) at x + gridx * y
    int32_t nbbitmap;
    zt_tbitmap** bitmaps; // owned
    int32_t nbmodel;
    zt_tscn3d** models; // owned
    int32_t firstmodel; // first level base model added by the installed view
    int32_t nblight;
    zt_tlight* lights;
    int32_t selx; // selected block inside the 32 x 32 window of the block editor
    int32_t sely;
    int32_t viewx; // grid offsets of that window
    int32_t viewy;
    char filename[ZT_WBUILDER_NAMESIZE];
    zt_txarray* instances; // zt_twbuilderinstance cells
};

extern zt_twbuilder ptr_twbuilder;

// Install and uninstall leave the record empty; uninstall frees it first.
void zt_wbuilder_install();
void zt_wbuilder_uninstall();
// Releases the blocks, banks, lights and instances and empties the record.
void zt_wbuilder_free();

// Whole ".wbr" files: a missing or empty file loads nothing; saving replaces the file (0 when
// written, -1 when not).
void zt_wbuilder_load(const char* filename);
int zt_wbuilder_save(const char* filename);
// Reads the first WBUI chunk from start (inside the chunk open on the handle, else the file up to
// end) into the record; without one it prints an error line and the record stays.
void zt_wbuilder_loadchunck(int handle, int end, int start);
// Writes the record as one WBUI chunk; the pictures of the texture bank are made fit for
// textures first. The result of closing the chunk.
int zt_wbuilder_savechunck(int handle);

// The instances: their number and the one at an index (null outside).
int zt_wbuilder_getnbinstance();
zt_twbuilderinstance* zt_wbuilder_getindexedinstance(int index);

struct zt_tbase;

// The editor window on the base (nothing without a base or its world), until it is closed.
void zt_wbuilder_launch(zt_tbase* base);
// Asks "Grid block x", "Grid block y" and "Grid block size" (256 unless answered) and makes an
// empty grid in edition mode; a grid too large for the memory is refused with a request and the
// old one stays.
void zt_wbuilder_new();
// Texture indices past the bank become 0, slot models outside it -1, and instances of models
// outside it are deleted; the number of instances left.
int zt_wbuilder_check();
// Fills the grid from an 8-bit picture of the grid's size (0 empty, 255 wall, else a floor at
// that level), when the texture bank holds 2 or more; the picture is freed in every case. A null
// picture is chosen with the paint tool's chooser after a help on the console.
void zt_wbuilder_importbitmap(zt_tbitmap* picture);
// Generate leaves the world as it is; Ungenerate takes every "sector_wbuilder_" root object, with
// its children, out of the base's world.
void zt_wbuilder_generate(zt_tbase* base);
void zt_wbuilder_ungenerate(zt_tbase* base);
// The window's file commands: Load and Save as through the file selector; Save writes back to
// the file last loaded or saved, keeping a ".bak" copy (no copy, no save), or asks as Save as
// does. The saves answer 0 when written, -1 when not (no name chosen, a backup or a write that
// failed: the console says why).
void zt_wbuilder_editorload();
int zt_wbuilder_editorsave();
int zt_wbuilder_editorsaveas();
// The texture bank: insert from the paint tool's chooser, delete and edit (in the paint tool)
// from lists until cancelled; import reloads every picture from directory/<name>.pkd, the
// dialog from the folder of a chosen file.
void zt_wbuilder_bitmapinsert();
void zt_wbuilder_bitmapdelete();
void zt_wbuilder_bitmapedit();
void zt_wbuilder_importtexture(const char* directory);
void zt_wbuilder_importtexturedialog();
// The model bank, in edition mode only: insert and replace scenes chosen with the file selector,
// delete from a list until cancelled (slots and instances follow); import reloads every scene
// from directory/<name>.scn, the dialog from the folder of a chosen file.
void zt_wbuilder_modelinsert();
void zt_wbuilder_modeldelete();
void zt_wbuilder_modelreplace();
void zt_wbuilder_importmodel(const char* directory);
void zt_wbuilder_importmodeldialog();

// The editor view's hooks. In edition mode the install lends the textures to the base's world as
// materials, the model bank to the base as models from firstmodel on, and the placed block models
// and the instances as actors; the uninstall deletes those models and their actors. Outside
// edition mode both do nothing; display does nothing.
void zt_wbuilder_installdisplay(zt_tbase* base);
void zt_wbuilder_display(zt_tbase* base);
void zt_wbuilder_uninstalldisplay(zt_tbase* base);
// In edition mode, over the editor view: every light's point, reach and name from the base's
// camera.
void zt_wbuilder_display2d(zt_tbase* base);

// Adds to the base a light for every world builder light and for every "light_" object of the
// models placed in the blocks, named after them with a running number, and reports them on the
// console.
void zt_wbuilder_lightexport(zt_tbase* base);

// In edition mode: the instance chosen from the list "Select instance to delete" is deleted; the
// lights chosen one after the other from "Select light to delete" are deleted until the list is
// cancelled, each light's wrapper released first. Outside edition mode they only say so.
void zt_wbuilder_instancedelete();
void zt_wbuilder_lightdelete();
// In edition mode: a new instance of the model chosen from "Select model to instance" at the
// base's camera, or a new white light there of radius 1000, edited in its property dialog; the
// instance chosen from "Select instance to edit", or the lights chosen one after the other from
// "Select light" until it is cancelled, edited in theirs. A null base does nothing.
void zt_wbuilder_instanceinsert(zt_tbase* base);
void zt_wbuilder_instanceproperty(zt_tbase* base);
void zt_wbuilder_lightinsert(zt_tbase* base);
void zt_wbuilder_lightproperty(zt_tbase* base);

// Publishes the world builder's 38 functions into a script class (class 0: the plug-in
// registry); the result of the last registration.
int zt_wbuilder_ginstall(zt_tvek* vekclass);
