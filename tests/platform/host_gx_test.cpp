#include "engine/platform/wii/host/host_gx.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
constexpr int W = 16, H = 4;

void startgx()
{
    host_gx_init(nullptr, 0);
    host_gx_setdispcopysrc(0, 0, W, H);
    host_gx_setdispcopydst(W, H);
}

std::vector<uint16_t> copied(bool clear)
{
    std::vector<uint16_t> out(W * H, 0xFFFF);
    host_gx_copydisp(out.data(), clear);
    return out;
}

// The embedded frame buffer starts black at every set-up, whatever the run before drew in it,
// and its copies and clears show what it holds.
TEST(HostGx, SetUpClearsTheEmbeddedFrameBuffer)
{
    struct Case
    {
        const char* what;
        void (*draw)();
    } cases[] = {
        {"nothing drawn", [] {}},
        {"a pixel", [] { host_gx_pokeargb(3, 2, 0xFFFF0000u); }},
        {"a black pixel", [] { host_gx_pokeargb(3, 2, 0); }},
        {"a copy clearing to blue",
         [] {
             host_gx_setcopyclear(0xFF0000FFu, 0);
             host_gx_copydisp(nullptr, true);
         }},
    };
    for (const Case& c : cases) {
        startgx();
        c.draw();
        startgx();
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                ASSERT_EQ(host_gx_peekargb(x, y), 0u) << c.what << " " << x << "," << y;
        EXPECT_EQ(copied(false), std::vector<uint16_t>(W * H, 0)) << c.what;
    }
}

TEST(HostGx, CopiesShowWhatTheBufferHolds)
{
    startgx();
    host_gx_pokeargb(1, 1, 0xFFFFFFFFu);
    std::vector<uint16_t> out = copied(false);
    EXPECT_EQ(out[1 * W + 1], 0xFFFF);
    EXPECT_EQ(out[0], 0);

    host_gx_setcopyclear(0xFF0000FFu, 0);
    copied(true);
    EXPECT_EQ(host_gx_peekargb(1, 1), 0xFF0000FFu);
    EXPECT_EQ(copied(false), std::vector<uint16_t>(W * H, 0x001F));
    host_gx_setcopyclear(0, 0);
    copied(true);
    EXPECT_EQ(copied(false), std::vector<uint16_t>(W * H, 0));
}
} // namespace
