// Feeds arbitrary bytes to the skin loader, beside a world that takes the pictures of its scenes.
// A skin it accepts must save, load and save again to the same bytes, survive its repair and free
// everything it holds, its scenes through the world.
#include "engine/files/zt_file.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {
zt_tskin* load(zt_tworld3d* world, const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tskin* skin = zt_skin_loadchunck(world, handle, size, 0);
    zt_file_close(handle);
    return skin;
}

void save(zt_tskin* skin, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_skin_savechunck(skin, handle);
    zt_file_close(handle);
}

void roundtrip(zt_tworld3d* world, zt_tskin* skin)
{
    save(skin, "first.skn");
    zt_tskin* again = load(world, "first.skn");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.skn");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.skn", "second.skn"));
    zt_skin_check(again);
    zt_skin_free(world, again);
}

void run(int)
{
    zt_tworld3d* world = zt_world3d_new("fuzz");
    zt_tskin* skin = load(world, "skin.skn");
    if (skin != nullptr && zt_fuzzscene_skinbytes(skin) <= kZtFuzzSceneRoundTripBytes)
        roundtrip(world, skin);
    zt_skin_free(world, skin);
    zt_world3d_free(world);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("skin.skn", data, size, run);
}
