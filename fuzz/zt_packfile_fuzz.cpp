// Arbitrary file contents through the "PAKF" loader: a block comes back only with a sound
// header, its name is a plain file name, and nothing stays allocated but the block.
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_packfile.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
void run(int size)
{
    char name[ZT_PACKFILE_NAMESIZE];
    void* block = nullptr;
    int unpacked = 0;
    zt_packfile_load("fuzz.pak", name, &block, &unpacked);
    if (unpacked <= 0)
        return;
    zt_fuzzmemory_check(block != nullptr && size >= ZT_PACKFILE_HEADERSIZE);
    for (int i = 0; i < ZT_PACKFILE_NAMESIZE && name[i] != 0; i++)
        zt_fuzzmemory_check(name[i] != '/' && name[i] != '\\' && name[i] != ':');
    zt_mem_deallocdebug(block, "zt_packfile_fuzz.cpp", __LINE__);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.pak", data, size, run);
}
