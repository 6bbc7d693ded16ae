// The world builder's grid: a new empty grid, the repair of indices that name nothing, a block
// map read from an 8-bit picture, and "Ungenerate", which takes the world builder's sectors out
// of the base's world.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include <cstring>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_wbuilderwork;

namespace {
// Keeps the block array of ptr_twbuilder consistent with its grid size and with the banks its
// blocks index. Creating a grid and importing a picture both reset blocks through the same
// routine, so a block starts from one known state before levels and textures are set. Ungenerating
// works on the level instead: the world is converted to a scene, the parent objects carrying the
// sector prefix are deleted with their children, and a world built from what remains is put back
// into the base.
constexpr const char kFile[] = "zt_wbuildergrid.cpp";
constexpr int32_t kAskedSize = 256;
constexpr int32_t kMaxSize = 65536;
constexpr int kWall = 255;
constexpr int32_t kShown = ZT_WBUILDERBLOCK_CEILINGSHOWN | ZT_WBUILDERBLOCK_FLOORSHOWN | ZT_WBUILDERBLOCK_WALLS;
constexpr int32_t kRoomCeiling = 11;
constexpr int kProgressEnd = 256;
constexpr const char kSectorPrefix[] = "sector_wbuilder_";

int32_t ask(const char* title)
{
    int32_t value = kAskedSize;
    zt_winbox_modify(title, &value, 1, kMaxSize, -1, -1);
    return value;
}

// A block as a new grid has it: empty, its slots empty, collision id 1.
void emptyblock(zt_twbuilderblock& b)
{
    // Zeroing alone would make each slot name model 0, so the slots are then set to -1, the value
    // the slot checks take as no model.
    std::memset(&b, 0, sizeof(b));
    for (int32_t& model : b.slotmodel)
        model = -1;
    b.collisionid = 1;
}

// The product is taken in 64 bits because a 65536 by 65536 grid would overflow 32. Without a block
// array the count is 0, so loops over it do nothing.
int64_t nbblock() { return ptr_twbuilder.blocks != nullptr ? int64_t(ptr_twbuilder.gridx) * ptr_twbuilder.gridy : 0; }

void checkblock(zt_twbuilderblock& b)
{
    // An index past the bitmap bank falls back to texture 0. With 2 bitmaps, index 1 stays and
    // index 2 becomes 0.
    for (int32_t* t : {&b.ceilingtexture, &b.ceilingwalltexture, &b.floortexture, &b.floorwalltexture})
        if (*t >= ptr_twbuilder.nbbitmap)
            *t = 0;
    for (int32_t& model : b.slotmodel)
        if (model < -1 || model >= ptr_twbuilder.nbmodel)
            model = -1;
}

// The quick help of the block map import, then the picture chooser.
zt_tbitmap* choosemap()
{
    for (const char* line :
         {"", "World builder bitmap import quick help.", "- The world builder must have at last 2 textures.",
          "- The bitmap must be 8 bits per pixel.", "- The bitmap must have the same size than the grid.",
          "- Color 0 mean empty cell.", "- Color 255 mean wall cell.", "- Color [1;254] mean floor cell."})
        zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
    return zt_skeno_load();
}

bool fitsgrid(zt_tbitmap* picture)
{
    // Two textures are required because mapblock gives the walls texture index 1. The picture must
    // match the grid exactly, since each pixel is written to the block array without further
    // bounds checks.
    return ptr_twbuilder.nbbitmap >= 2 && ptr_twbuilder.blocks != nullptr && zt_bitmap_getbitpixel(picture) == 8 &&
           zt_bitmap_getsizex(picture) == ptr_twbuilder.gridx && zt_bitmap_getsizey(picture) == ptr_twbuilder.gridy;
}

// Palette index 0 is an empty cell, 255 a wall, any other a floor at that level.
void mapblock(zt_twbuilderblock& b, int v)
{
    emptyblock(b);
    if (v == 0)
        return;
    // Pixel 255 gives ceiling 0 and floor 1, so the floor level lies above the ceiling level.
    // Pixel 5 gives floor 5 and ceiling 11.
    b.flags = kShown;
    b.ceilinglevel = v == kWall ? 0 : kRoomCeiling;
    b.floorlevel = v == kWall ? 1 : v;
    b.ceilingwalltexture = 1;
    b.floorwalltexture = 1;
}

bool wbuildersector(zt_tscn3d* scene, int32_t index)
{
    char head[ZT_STR_SIZE];
    zt_str_middle(head, zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, index)), 0, zt_str_getsize(kSectorPrefix));
    return zt_str_cmpcase(head, kSectorPrefix) == 0;
}

// The progress of the deletions: the share of the objects deleted so far, shown when it moves.
struct tprogress
{
    zt_twbwindow* window;
    int32_t total;
};

void deleteobject(zt_tscn3d* scene, int32_t index, const tprogress& p)
{
    zt_scn3d_deleteobj3d(scene, index);
    const int64_t n = zt_scn3d_getnbobj3d(scene);
    // Once the last object is gone the count is 0, and the divisions below must not be reached.
    if (n <= 0)
        return;
    const int64_t value = (p.total - n) * kProgressEnd / n;
    if (value != (p.total - n - 1) * kProgressEnd / n)
        zt_winbox_progress(p.window, "Ungenerating world...", 2, int(value));
}

// Deletes the root's children, then the root; the root's index moves down with every deletion
// below it.
void deletesector(zt_tscn3d* scene, int32_t root, const tprogress& p)
{
    // Child 0 is fetched anew each time because a deletion renumbers the objects. With root 5 and
    // child 3, deleting 3 moves the root to 4; with child 7 the root stays at 5.
    while (zt_scn3d_getobj3dnbchild(scene, root) > 0) {
        const int32_t child = zt_scn3d_getobj3dchild(scene, root, 0);
        deleteobject(scene, child, p);
        if (child < root)
            root--;
    }
    deleteobject(scene, root, p);
}

void deletesectors(zt_tscn3d* scene, zt_twbwindow* window)
{
    // The total is taken before the first deletion, as the progress is measured against it.
    const tprogress p{window, zt_scn3d_getnbobj3d(scene)};
    // The position advances only past a parent that is kept. After a deletion the next parent has
    // moved into the same position, and stepping on would skip it.
    for (int32_t position = 0; position < zt_scn3d_getnbparentobj3d(scene);) {
        const int32_t root = zt_scn3d_getindexedparentobj3d(scene, position);
        zt_winbox_printconsol(zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, root)));
        if (wbuildersector(scene, root))
            deletesector(scene, root, p);
        else
            position++;
    }
}
} // namespace

void zt_wbuilder_new()
{
    const int32_t gridx = ask("Grid block x");
    const int32_t gridy = ask("Grid block y");
    const int32_t blocksize = ask("Grid block size");
    // The size is computed in 64 bits and refused above UINT32_MAX, because the allocation below
    // takes it as unsigned and would otherwise be given a truncated size.
    const int64_t bytes = int64_t(gridx) * gridy * int64_t(sizeof(zt_twbuilderblock));
    if (bytes > int64_t(UINT32_MAX) || !zt_lowmem_canalloc(bytes)) {
        zt_winbox_request("Not enough memory for this grid!", -1, -1);
        return;
    }
    // The old grid is freed only after the size has been accepted, so a refusal leaves it
    // untouched.
    zt_wbuilder_free();
    zt_twbuilder& w = ptr_twbuilder;
    w.flags = ZT_WBUILDER_EDITION;
    w.gridx = gridx;
    w.gridy = gridy;
    w.blocksize = float(blocksize);
    w.blocks = static_cast<zt_twbuilderblock*>(zt_mem_clearallocdebug(unsigned(bytes), kFile, __LINE__));
    // The grid size and block pointer must already be set here, since nbblock reads both.
    for (int64_t i = 0; i < nbblock(); i++)
        emptyblock(w.blocks[i]);
    w.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), kFile, __LINE__);
}

int zt_wbuilder_check()
{
    for (int64_t i = 0; i < nbblock(); i++)
        checkblock(ptr_twbuilder.blocks[i]);
    // Instances are walked from the last to the first, so deleting one does not shift those still
    // to be checked. The number left is returned.
    for (int i = zt_wbuilder_getnbinstance() - 1; i >= 0; i--) {
        const int32_t model = zt_wbuilder_getindexedinstance(i)->model;
        if (model < 0 || model >= ptr_twbuilder.nbmodel)
            zt_xarray_deletecelldebug(ptr_twbuilder.instances, i, kFile, __LINE__);
    }
    return zt_wbuilder_getnbinstance();
}

// Takes ownership of the picture: it is freed here whether or not it fits the grid, so the caller
// must not use it afterwards. A picture that does not fit leaves the grid unchanged.
void zt_wbuilder_importbitmap(zt_tbitmap* picture)
{
    if (picture == nullptr)
        picture = choosemap();
    if (picture == nullptr)
        return;
    if (fitsgrid(picture)) {
        const int32_t height = ptr_twbuilder.gridy;
        // The picture is read bottom row first: with a height of 4, grid row 0 takes picture row 3
        // and grid row 3 takes picture row 0.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < ptr_twbuilder.gridx; x++)
                mapblock(ptr_twbuilder.blocks[x + int64_t(ptr_twbuilder.gridx) * y],
                         zt_bitmap_getrawpixel(picture, x, height - 1 - y));
    }
    zt_bitmap_free(picture);
}

void zt_wbuilder_generate(zt_tbase*) {}

void zt_wbuilder_ungenerate(zt_tbase* base)
{
    zt_tworld3d* world = base != nullptr ? zt_base_getworld3d(base) : nullptr;
    if (world == nullptr || ptr_twbuilder.gridx == 0 || ptr_twbuilder.gridy == 0)
        return;
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Converting world to scn3d...");
    zt_tscn3d* scene = zt_world3d_converttoscn3d(world);
    if (scene == nullptr)
        return;
    zt_twbwindow* window = zt_winbox_installprogress(-1, -1);
    zt_winbox_printconsol("Ungenerating world...");
    zt_winbox_progress(window, "Ungenerating world...", 2, 0);
    deletesectors(scene, window);
    zt_winbox_progress(window, "Ungenerating world...", 2, kProgressEnd);
    zt_winbox_uninstallprogress(window);
    zt_scn3d_check(scene);
    // The rebuilt world takes the scene's name, and it is built after the check so that it comes
    // from the scene as the deletions left it.
    zt_base_insertworld3d(base, zt_world3d_build(zt_scn3d_getname(scene), scene));
}
