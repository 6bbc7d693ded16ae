// The ground generator: turns pictures into a terrain scene. A height map (one pixel per cell of
// 256 x 256 world units, brighter is higher) is cut into tiles of 16 x 16 cells, each textured
// from a ground picture of 32 pixels per cell; an optional height-ceiling map and ground-ceiling
// picture add a second surface above the ground, facing down. The generator keeps one state per
// program, which owns its pictures, and saves it as a GRND chunk (".gnd" files).
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tscn3d;
struct zt_tvek;

// Flag bits of the state.
constexpr uint32_t ZT_GROUNDGENERATOR_WORLD = 1;
constexpr uint32_t ZT_GROUNDGENERATOR_LIGHTNING = 2; // generate light markers

struct zt_tgroundgenerator
{
    zt_tbitmap* height;
    zt_tbitmap* ground;
    zt_tbitmap* heightceiling;
    zt_tbitmap* groundceiling;
    uint32_t flags;
};

extern zt_tgroundgenerator* const ptr_tgroundgenerator;

// Clear the whole state without freeing anything: the engine install and uninstall call them.
void zt_groundgenerator_install();
void zt_groundgenerator_uninstall();
// Frees the four pictures; the flags stay.
void zt_groundgenerator_free();

// The setters take the picture and rescale it in place (nearest pixel); none frees the picture
// it replaces. The height map's sides become the first power of two from 16 to 1024 not below
// them (1024 for wider ones), and the ground picture is fitted again. The ground pictures are
// fitted to 32 times the height map's size, the height-ceiling map to its size; while there is
// no height map they store nothing. A null picture clears the slot.
void zt_groundgenerator_setbitmapheight(zt_tbitmap* bitmap);
void zt_groundgenerator_setbitmapground(zt_tbitmap* bitmap);
void zt_groundgenerator_setbitmapheightceiling(zt_tbitmap* bitmap);
void zt_groundgenerator_setbitmapgroundceiling(zt_tbitmap* bitmap);
// GRND chunk at the handle's position: VERS, FLAG, then the pictures as PKRD chunks inside BHGH,
// BGRD, BHCL and BGCL (an empty PKRD for a missing one), recompressed at the pack level first.
void zt_groundgenerator_savechunck(int handle);
// Reads the first GRND chunk from offset (inside the chunk open on the handle, else the file up
// to limit) into the state, pictures as stored. Without one it prints an error line and the
// state stays.
void zt_groundgenerator_loadchunck(int handle, int limit, int offset);
// Whole ".gnd" files: a missing or empty file loads nothing; saving replaces the file only once
// the new one is written whole (0 when written, -1 when not).
void zt_groundgenerator_load(const char* name);
int zt_groundgenerator_save(const char* name);

// Runs the "World builder" window; the pictures are freed when it closes, the flags stay.
void zt_groundgenerator_launch();

// The terrain scene of the state, converted by the scene importer; null (and the pictures
// freed) without a height map. The caller owns the scene.
zt_tscn3d* zt_groundgenerator_generatescn3d();

int zt_groundgenerator_ginstall(zt_tvek* vekclass);
