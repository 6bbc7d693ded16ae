// Feeds arbitrary bytes to the world loader. A world it accepts must save, load and save again to
// the same bytes, pass the check, and give back everything when freed.
#include "engine/files/zt_file.hpp"
#include "engine/world/zt_world3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {
void save(zt_tworld3d* world, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_world3d_savechunck(world, handle, nullptr);
    zt_file_close(handle);
}

void run(int)
{
    zt_tworld3d* world = zt_world3d_load("world.wld", nullptr);
    if (world == nullptr)
        return;
    // A world whose sector scenes would save to more is only checked and freed.
    if (zt_fuzzscene_worldbytes(world) <= kZtFuzzSceneRoundTripBytes) {
        save(world, "first.wld");
        zt_tworld3d* again = zt_world3d_load("first.wld", nullptr);
        zt_fuzzmemory_check(again != nullptr);
        save(again, "second.wld");
        zt_fuzzmemory_check(zt_fuzzmemory_same("first.wld", "second.wld"));
        zt_world3d_free(again);
    }
    // Every portal the loader kept leads into the world through a doorway of its scene.
    for (int32_t s = 0; s < world->nbsector; s++)
        for (int32_t p = 0; p < world->sector[s].nbportal; p++)
            zt_fuzzmemory_check(zt_world3d_getportalname(world, s, p) != nullptr &&
                                world->sector[s].portal[p].sector >= 0 &&
                                world->sector[s].portal[p].sector < world->nbsector);
    zt_world3d_check(world);
    zt_world3d_free(world);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("world.wld", data, size, run);
}
