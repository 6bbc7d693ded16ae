// Arbitrary bytes handed back by the platform as a save, through the save container's loader:
// it gives 1 with a block of the size it reports, or 0 or -2 with null and 0, and gives back
// every block but the one it returns. The same bytes are loaded once more with their checksum
// word made right, as if the whole container were stored bytes, so that hostile sizes, methods and
// streams reach the unpacking.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "fuzz/zt_fuzzplatform.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_driver_memorycardload_fuzz.cpp";

// The checksum word, and the end of the header words it does not cover.
constexpr int kChecksum = 4;
constexpr size_t kChecksumEnd = 8;

// The bytes the platform hands back.
std::vector<unsigned char> g_stored;

int loadhook(zt_tvekcontainer*, zt_tplugin*)
{
    const int size = static_cast<int>(g_stored.size());
    void* raw = zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
    if (size > 0)
        std::memcpy(raw, g_stored.data(), g_stored.size());
    zt_plugin_callbacksetvoidparameter(1, raw);
    zt_plugin_callbacksetintparameter(2, size);
    return 1;
}

void hooks() { zt_plugin_callbackinsert("zt_driver_memorycardloadcb", loadhook); }

void load()
{
    void* block = nullptr;
    int loaded = 0;
    const int result = zt_driver_memorycardload("fuzz", &block, &loaded);
    zt_fuzzmemory_check(result == 1 || result == 0 || result == -2);
    zt_fuzzmemory_check(result == 1 ? block != nullptr && loaded > 0 : block == nullptr && loaded == 0);
    if (result == 1)
        zt_mem_deallocdebug(block, kFile, __LINE__);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzplatform_install(hooks);
    if (size > 65536)
        return 0;
    const int blocks = zt_lowmem_getnbusedblock();
    g_stored.assign(data, data + size);
    load();
    if (size > kChecksumEnd) {
        const uint32_t checksum = zt_dsp_getcrc(data + kChecksumEnd, static_cast<int>(size - kChecksumEnd));
        for (int i = 0; i < 4; i++)
            g_stored[kChecksum + i] = static_cast<unsigned char>(checksum >> (8 * i));
        load();
    }
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
