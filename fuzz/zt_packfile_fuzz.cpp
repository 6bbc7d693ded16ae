// Arbitrary file contents through the "PAKF" loader: a block comes back only with a sound
// header, its name is a plain file name, and nothing stays allocated but the block.
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_packfile.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    zt_fuzzdisc_put("fuzz.pak", data, size);
    int before = zt_lowmem_getnbusedblock();
    char name[ZT_PACKFILE_NAMESIZE];
    void* block = nullptr;
    int unpacked = 0;
    zt_packfile_load("fuzz.pak", name, &block, &unpacked);
    if (unpacked > 0) {
        if (block == nullptr || size < ZT_PACKFILE_HEADERSIZE)
            std::abort();
        for (int i = 0; i < ZT_PACKFILE_NAMESIZE && name[i] != 0; i++)
            if (name[i] == '/' || name[i] == '\\' || name[i] == ':')
                std::abort();
        zt_mem_deallocdebug(block, "zt_packfile_fuzz.cpp", __LINE__);
    }
    zt_fuzzdisc_checkblocks(before);
    return 0;
}
