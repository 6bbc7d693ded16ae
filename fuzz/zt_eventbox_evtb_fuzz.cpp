// Feeds arbitrary bytes to the event box loader. A box it accepts must save, load and save again
// to the same bytes, copy, and answer the trigger and solid tests.
#include <initializer_list>

#include "engine/files/zt_file.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
zt_teventbox* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_teventbox* box = zt_eventbox_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return box;
}

void save(zt_teventbox* box, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_eventbox_savechunck(box, handle);
    zt_file_close(handle);
}

// Every test, solid for every mask, from the placed centre and from beside it.
void exercise(zt_teventbox* box)
{
    const float* p = box->firstpos;
    zt_eventbox_setfirstpos(box, p[0], p[1], p[2]);
    zt_eventbox_enable(box);
    float x, y, z, nx, ny, nz;
    for (int steps : {-1, 0, 3}) {
        zt_eventbox_test(box, p[0] - 50.0f, p[1], p[2], p[0], p[1] + 10.0f, p[2], steps);
        x = p[0] + 300.0f, y = p[1], z = p[2];
        zt_eventbox_testcol3dcylinder(box, -1, &x, &y, &z, &nx, &ny, &nz, p[0] - 300.0f, p[1], p[2], 10.0f);
        zt_eventbox_testcol3dsphere(box, -1, &x, &y, &z, &nx, &ny, &nz, p[0] + 20.0f, p[1] - 5.0f, p[2], 30.0f);
    }
    zt_teventbox* copy = zt_eventbox_copy(box);
    zt_eventbox_setsize(copy, 1.0f, 2.0f, 3.0f);
    zt_eventbox_free(copy);
}

void run(int)
{
    zt_teventbox* box = load("box.evtb");
    if (box == nullptr)
        return;
    save(box, "first.evtb");
    zt_teventbox* again = load("first.evtb");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.evtb");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.evtb", "second.evtb"));
    exercise(again);
    zt_eventbox_free(again);
    zt_eventbox_free(box);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("box.evtb", data, size, run);
}
