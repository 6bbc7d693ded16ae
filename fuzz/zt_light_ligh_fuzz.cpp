// Feeds arbitrary bytes to the light loader. A light it accepts must save, load and save again
// to the same bytes, and copy, merge and answer its accessors.
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_light.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
zt_tlight* load(const char* name)
{
    const int size = zt_file_getsize(name);
    // Starts negative so that an open which stores no handle is still caught by the test below.
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tlight* light = zt_light_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return light;
}

void save(zt_tlight* light, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_light_savechunck(light, handle);
    zt_file_close(handle);
}

void exercise(zt_tlight* light)
{
    float x, y, z;
    int32_t r, g, b;
    zt_light_getfirstpos(light, &x, &y, &z);
    zt_light_getcolor(light, &r, &g, &b);
    zt_light_setname(light, zt_light_getname(light));
    zt_tlight* copy = zt_light_copy(light);
    // Merging both ways makes each light the target once and the source once; the second call
    // reads the copy as the first call left it.
    zt_light_merge(copy, light);
    zt_light_merge(light, copy);
    zt_light* handle = zt_light::getlight(copy);
    handle->setactor();
    zt_light_free(copy);
}

void run(int)
{
    zt_tlight* light = load("lamp.lig");
    if (light == nullptr)
        return;
    // The fuzz input itself is never compared: the loader may accept bytes that the saver would
    // write differently, so only the two saved files must match.
    save(light, "first.lig");
    zt_tlight* again = load("first.lig");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.lig");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.lig", "second.lig"));
    // Comes after the comparison because renaming and merging work on this light in place.
    exercise(again);
    zt_light_free(again);
    zt_light_free(light);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("lamp.lig", data, size, run);
}
