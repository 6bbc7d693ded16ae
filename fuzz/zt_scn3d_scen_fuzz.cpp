// Feeds arbitrary bytes to the scene loader. A scene it accepts must save, load and save again to
// the same bytes, and take the geometry decision and the colour reset after a draw.
#include "engine/files/zt_file.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {
zt_tscn3d* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tscn3d* scene = zt_scn3d_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return scene;
}

void save(zt_tscn3d* scene, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_scn3d_savechunck(scene, handle);
    zt_file_close(handle);
}

void run(int)
{
    zt_tscn3d* scene = load("scene.scn");
    if (scene == nullptr)
        return;
    if (zt_fuzzscene_savedbytes(scene) > kZtFuzzSceneRoundTripBytes) {
        zt_scn3d_free(scene);
        return;
    }
    save(scene, "first.scn");
    zt_tscn3d* again = load("first.scn");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.scn");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.scn", "second.scn"));
    zt_scn3d_checkgeom(again);
    zt_scn3d_setenvlightcolor(again, 128.0f, 64.0f, 255.0f);
    zt_scn3d_resetlightuv(again);
    zt_scn3d_free(again);
    zt_scn3d_free(scene);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("scene.scn", data, size, run);
}
