// Feeds arbitrary bytes to the scene loader. A scene it accepts must save, load and save again to
// the same bytes, and take the geometry decision and the colour reset after a draw.
#include "engine/files/zt_file.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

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

// Packed blocks may stand for far more data than the input holds. A scene whose meshes would save
// to more than this is only freed: its saved copies, in memory files that grow by moving, could
// outgrow the heaps, which ends in the fatal out-of-memory report by design.
constexpr int64_t kRoundTripBytes = 1 << 18;

// Bytes of the records of the scene's meshes as saved.
int64_t savedbytes(const zt_tscn3d* scene)
{
    int64_t bytes = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& o = scene->obj3d[i];
        bytes += 12 * (int64_t(o.nbpoint) + o.nbnormal + o.nbmorphpoint + o.nbmorphnormal) + 52 * int64_t(o.nbface) +
                 44 * int64_t(o.nbpointface) + 28 * int64_t(o.nbquaternanim) + 4 * int64_t(o.nbchild);
    }
    return bytes;
}

void run(int)
{
    zt_tscn3d* scene = load("scene.scn");
    if (scene == nullptr)
        return;
    if (savedbytes(scene) > kRoundTripBytes) {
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
    return zt_fuzzmemory_run("scene.scn", data, size, run);
}
