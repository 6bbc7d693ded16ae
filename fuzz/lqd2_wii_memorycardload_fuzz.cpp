// Arbitrary bytes as a save in the console's internal memory, loaded through the Wii driver and
// the save container: the driver hands back exactly the stored bytes, the container gives 1
// with a block, or 0, -1 or -2 with null and 0, and every other block comes back. The internal
// memory is a host folder; each input is stored in its one save file through the stand-in (on a
// memory-backed folder where the machine has one), as the console's own save would be.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "fuzz/zt_fuzzplatform.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
constexpr const char kFile[] = "lqd2_wii_memorycardload_fuzz.cpp";

void nohooks() {}

void folder()
{
    static bool made = [] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
        static std::string pattern = (base / "zt_nand_XXXXXX").string();
        host_nand_setroot(mkdtemp(pattern.data()));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
        return true;
    }();
    (void)made;
}

void store(const uint8_t* data, size_t size)
{
    host_nand_changedir("/");
    host_nand_delete("QURNPROF.sav");
    host_nand_create("QURNPROF.sav", 0, 0);
    host_nand_file* file = nullptr;
    zt_fuzzmemory_check(host_nand_open("QURNPROF.sav", HOST_NAND_WRITE, &file) == HOST_NAND_OK);
    host_nand_write(file, data, static_cast<uint32_t>(size));
    zt_fuzzmemory_check(host_nand_close(file) == HOST_NAND_OK);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzplatform_install(nohooks);
    folder();
    if (size > 65536)
        return 0;
    store(data, size);
    const int blocks = zt_lowmem_getnbusedblock();
    void* raw = nullptr;
    int rawsize = 0;
    const int stored = zt_lowdriver_memorycardload("QURNPROFILE", &raw, &rawsize);
    zt_fuzzmemory_check(stored == (size > 0 ? 1 : 0));
    zt_fuzzmemory_check(rawsize == static_cast<int>(size) && (size == 0 || std::memcmp(raw, data, size) == 0));
    if (raw != nullptr)
        zt_mem_deallocdebug(raw, kFile, __LINE__);

    void* block = nullptr;
    int loaded = 0;
    const int result = zt_driver_memorycardload("QURNPROFILE", &block, &loaded);
    zt_fuzzmemory_check(result >= -2 && result <= 1);
    zt_fuzzmemory_check(result == 1 ? block != nullptr && loaded > 0 : block == nullptr && loaded == 0);
    if (block != nullptr)
        zt_mem_deallocdebug(block, kFile, __LINE__);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
