#include "engine/platform/wii/host/host_os.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <thread>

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

// SIGTERM taken while the signals are held, by the holding thread or by another, waits for the
// release, which then ends the program as the signal would have at once: what was done in
// between is done whole.
void heldsignal(bool otherthread)
{
    host_os_endonsignals("held");
    std::atomic<int> step{0};
    std::thread other([&step, otherthread] {
        while (step.load() == 0) {}
        if (otherthread)
            ::pthread_kill(::pthread_self(), SIGTERM);
        step.store(2);
    });
    host_os_holdsignals();
    if (!otherthread)
        ::raise(SIGTERM);
    step.store(1);
    other.join();
    const ssize_t written = ::write(STDERR_FILENO, "done\n", 5);
    static_cast<void>(written);
    host_os_releasesignals();
    ::_exit(0);
}

TEST(HostOsDeathTest, AHeldSignalEndsTheProgramAtTheRelease)
{
    for (bool otherthread : {false, true})
        EXPECT_EXIT(heldsignal(otherthread), ::testing::ExitedWithCode(143),
                    "done\nheld: SIGTERM ended the run at once")
            << (otherthread ? "another thread" : "the holding thread");
}

} // namespace
