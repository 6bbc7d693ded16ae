#include "engine/platform/wii/host/host_os.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Each arena is one block of memory of the console's size, every byte of it usable, and its
// physical addresses run from its base to its last byte.
TEST(HostOs, ArenasHoldTheConsolesSizes)
{
    struct Case
    {
        void* (*lo)();
        void* (*hi)();
        uint32_t size;
        uint32_t physical;
    } cases[] = {
        {host_os_getmem1arenalo, host_os_getmem1arenahi, 24u << 20, 0},
        {host_os_getmem2arenalo, host_os_getmem2arenahi, 64u << 20, 0x10000000u},
    };
    for (const Case& c : cases) {
        auto* hi = static_cast<volatile uint8_t*>(c.hi());
        auto* base = hi - c.size;
        EXPECT_LE(static_cast<volatile uint8_t*>(c.lo()), hi);
        EXPECT_EQ(host_os_virtualtophysical(const_cast<uint8_t*>(base)), c.physical);
        EXPECT_EQ(host_os_virtualtophysical(const_cast<uint8_t*>(hi - 1)), c.physical + c.size - 1);
        for (volatile uint8_t* p : {base, hi - 1}) {
            const uint8_t kept = *p;
            *p = 0xA5;
            EXPECT_EQ(*p, 0xA5);
            *p = kept;
        }
    }
}

} // namespace
