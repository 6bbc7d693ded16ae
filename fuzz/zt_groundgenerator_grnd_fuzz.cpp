// Feeds arbitrary bytes to the ground generator's GRND reader. What it reads, when its pictures
// are not too large to copy, must save, load and save again to the same bytes; a height map of a
// few tiles then generates the terrain (without light markers), and every picture and scene it took must be given back.
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {

// Pictures of more bytes are only freed: the ground picture of the ground sample's 32 x 32 height
// map (1024 x 1024 at 24 bits) still makes the round trip.
constexpr int64_t kRoundTripBytes = 1 << 22;
// Height maps of more tiles (16 x 16 pixels each) are not generated: each tile is a 512 x 512
// texture and 512 triangles through the scene importer. The terrain is generated without its
// light markers: the importer's baking of them takes over half a minute a tile under the
// sanitizers (each corner's smooth normal scans every face of its object).
constexpr int kGeneratedTiles = 4;

void load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    zt_groundgenerator_loadchunck(handle, size, 0);
    zt_file_close(handle);
}

void save(const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_groundgenerator_savechunck(handle);
    zt_file_close(handle);
}

int64_t picturebytes()
{
    const zt_tgroundgenerator* g = ptr_tgroundgenerator;
    return zt_fuzzscene_picturebytes(g->height) + zt_fuzzscene_picturebytes(g->ground) +
           zt_fuzzscene_picturebytes(g->heightceiling) + zt_fuzzscene_picturebytes(g->groundceiling);
}

void generate()
{
    const zt_tbitmap* height = ptr_tgroundgenerator->height;
    if (height == nullptr || (zt_bitmap_getsizex(height) / 16) * (zt_bitmap_getsizey(height) / 16) > kGeneratedTiles)
        return;
    ptr_tgroundgenerator->flags &= ~uint32_t(ZT_GROUNDGENERATOR_LIGHTNING);
    zt_scn3d_free(zt_groundgenerator_generatescn3d());
}

void run(int)
{
    zt_groundgenerator_install();
    load("ground.gnd");
    if (picturebytes() <= kRoundTripBytes) {
        save("first.gnd");
        zt_groundgenerator_free();
        load("first.gnd");
        save("second.gnd");
        zt_fuzzmemory_check(zt_fuzzmemory_same("first.gnd", "second.gnd"));
    }
    generate();
    zt_groundgenerator_free();
    zt_groundgenerator_uninstall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("ground.gnd", data, size, run);
}
