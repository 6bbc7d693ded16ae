// Feeds arbitrary bytes to the ground generator's GRND reader. What it reads must save, load and
// save again to the same bytes, and every picture it took must be given back.
#include "engine/editors/zt_groundgenerator.hpp"
#include "engine/files/zt_file.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

namespace {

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

void run(int)
{
    zt_groundgenerator_install();
    load("ground.gnd");
    save("first.gnd");
    zt_groundgenerator_free();
    load("first.gnd");
    save("second.gnd");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.gnd", "second.gnd"));
    zt_groundgenerator_free();
    zt_groundgenerator_uninstall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("ground.gnd", data, size, run);
}
