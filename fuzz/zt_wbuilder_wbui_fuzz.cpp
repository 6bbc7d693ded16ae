// Feeds arbitrary bytes to the world builder's WBUI reader. The grid it reads must have its blocks,
// and what it reads must save, load and save again to the same bytes and free without a trace.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_file.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {

void load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    zt_wbuilder_loadchunck(handle, size, 0);
    zt_file_close(handle);
}

void save(const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_wbuilder_savechunck(handle);
    zt_file_close(handle);
}

void checkgrid()
{
    const zt_twbuilder& w = ptr_twbuilder;
    zt_fuzzmemory_check(w.gridx >= 0 && w.gridy >= 0);
    zt_fuzzmemory_check((w.blocks != nullptr) == (int64_t(w.gridx) * w.gridy > 0));
}

void run(int)
{
    zt_wbuilder_install();
    load("world.wbr");
    checkgrid();
    save("first.wbr");
    zt_wbuilder_free();
    load("first.wbr");
    checkgrid();
    save("second.wbr");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.wbr", "second.wbr"));
    zt_wbuilder_uninstall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("world.wbr", data, size, run);
}
