// Feeds arbitrary bytes to the key-framed path loader. A path it accepts must save, load and
// save again to the same bytes, and play back, copy and answer distance queries.
#include <initializer_list>

#include "engine/files/zt_file.hpp"
#include "engine/world/zt_path.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {
zt_tpath* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    // Mode 1 opens for reading here, while save passes 0 for writing.
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tpath* path = zt_path_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return path;
}

void save(zt_tpath* path, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_path_savechunck(path, handle);
    zt_file_close(handle);
}

void exercise(zt_tpath* path)
{
    // Preset so that the distance query below has a defined point even if no key lookup writes
    // one; otherwise it starts from the position left by the last count.
    float x = 1.0f, y = 2.0f, z = 3.0f;
    int32_t ax = 0, ay = 0, az = 0;
    // Playback is asked for the start, one step on, 74565 and the largest 32-bit count, so times
    // far beyond a short path are covered too.
    for (uint32_t count : {0u, 1u, 0x12345u, 0xFFFFFFFFu}) {
        zt_path_setcount(path, count);
        zt_path_getcurrentkey(path, &x, &y, &z, &ax, &ay, &az);
    }
    zt_path_getmaxcount(path, 0);
    zt_path_getmaxcount(path, 1);
    int32_t segment = 0;
    zt_path_getdistancefrompoint(path, &x, &y, &z, &segment);
    // Moving and deleting act on a copy, which is freed here; the path passed in remains the
    // caller's to free.
    zt_tpath* copy = zt_path_copy(path);
    zt_path_move(copy, 1.0f, 1.0f, 1.0f);
    zt_path_deletekey(copy, 0);
    zt_path_free(copy);
}

void run(int)
{
    zt_tpath* path = load("route.pt3d");
    if (path == nullptr)
        return;
    save(path, "first.pt3d");
    zt_tpath* again = load("first.pt3d");
    // Refusing the fuzz input is a normal result, but refusing what the saver has just written is
    // a failure.
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.pt3d");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.pt3d", "second.pt3d"));
    exercise(again);
    zt_path_free(again);
    zt_path_free(path);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("route.pt3d", data, size, run);
}
