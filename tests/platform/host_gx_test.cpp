#include "engine/platform/wii/host/host_gx.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
        {"a black row",
         [] {
             const uint16_t black[W] = {};
             host_gx_pokerow565(0, 1, black, W);
         }},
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
uint16_t pixel565(int x, int y)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(x * 37 + y * 1001) * 2654435761u >> 16);
}

// The test's picture: whole rows (some outside the buffer) and a part row over each side, poked
// as RGB565 rows or pixel by pixel as the opaque 8-bit channels a row poke stands for.
void pokepicture(bool rows)
{
    auto row = [rows](int x, int y, int count) {
        std::vector<uint16_t> pixels(count);
        for (int i = 0; i < count; i++)
            pixels[i] = pixel565(x + i, y);
        if (rows)
            host_gx_pokerow565(x, y, pixels.data(), count);
        else
            for (int i = 0; i < count; i++) {
                const uint32_t v = pixels[i];
                host_gx_pokeargb(x + i, y,
                                 0xFF000000u | (v >> 8 & 0xF8) << 16 | (v >> 3 & 0xFC) << 8 | (v << 3 & 0xF8));
            }
    };
    for (int y = -1; y <= H; y++)
        if (y != 2)
            row(0, y, W);
    row(-2, 2, 5);
    row(W - 3, 2, 6);
}

// What the buffer shows: its pixels (and some outside) and a copy.
std::vector<uint32_t> shown()
{
    std::vector<uint32_t> seen;
    for (int y = -1; y <= H; y++)
        for (int x = -1; x < W + 4; x++)
            seen.push_back(host_gx_peekargb(x, y));
    for (uint16_t v : copied(false))
        seen.push_back(v);
    return seen;
}

// Steps that follow a picture in the tests below: pokes, clearing copies and changes of the
// visible size.
struct FollowUp
{
    const char* what;
    void (*after)();
};
const FollowUp kFollowUps[] = {
    {"nothing", [] {}},
    {"a pixel poked", [] { host_gx_pokeargb(5, 1, 0x12345678u); }},
    {"part rows poked",
     [] {
         const uint16_t pixels[3] = {0xFFFF, 0x0001, 0x8000};
         host_gx_pokerow565(4, 0, pixels, 3);
         host_gx_pokerow565(W - 1, 3, pixels, 3);
     }},
    {"a whole row poked",
     [] {
         const uint16_t pixels[W] = {0x1234, 0xFFFF};
         host_gx_pokerow565(0, 2, pixels, W);
     }},
    {"a copy that clears to blue",
     [] {
         host_gx_setcopyclear(0xFF0000FFu, 0);
         copied(true);
     }},
    {"a copy that clears to black",
     [] {
         host_gx_setcopyclear(0, 0);
         copied(true);
     }},
    {"a wider visible part", [] { host_gx_setdispcopysrc(0, 0, W + 4, H); }},
    {"a narrower visible part", [] { host_gx_setdispcopysrc(0, 0, W - 4, H - 1); }},
};

// Rows poked as RGB565 read, copy and clear as the same pixels poked one by one do, whatever
// follows.
TEST(HostGx, RowPokesHoldWhatPixelPokesWould)
{
    for (const FollowUp& c : kFollowUps) {
        std::vector<uint32_t> seen[2];
        for (bool rows : {false, true}) {
            startgx();
            pokepicture(rows);
            c.after();
            seen[rows] = shown();
        }
        EXPECT_EQ(seen[1], seen[0]) << c.what;
    }
}

// A clearing copy leaves the visible part as the clear colour poked into each of its pixels
// would, whatever follows.
TEST(HostGx, ClearsHoldWhatPokedClearColourWould)
{
    constexpr uint32_t kBlue = 0xFF0000FFu;
    for (const FollowUp& c : kFollowUps)
        for (bool rows : {false, true}) {
            std::vector<uint32_t> seen[2];
            for (bool poked : {false, true}) {
                startgx();
                pokepicture(rows);
                host_gx_setcopyclear(kBlue, 0);
                std::vector<uint16_t> out = copied(!poked);
                for (int y = 0; poked && y < H; y++)
                    for (int x = 0; x < W; x++)
                        host_gx_pokeargb(x, y, kBlue);
                c.after();
                seen[poked] = shown();
                seen[poked].insert(seen[poked].end(), out.begin(), out.end());
            }
            EXPECT_EQ(seen[0], seen[1]) << c.what << (rows ? " after rows" : " after pixels");
        }
}

// --- Display lists and vertex arrays.

using Journal = std::vector<std::string>;

void describe(int position, int colour, int texture)
{
    host_gx_init(nullptr, 0);
    host_gx_clearvtxdesc();
    host_gx_setvtxdesc(HOST_GX_VA_POS, position);
    host_gx_setvtxdesc(HOST_GX_VA_CLR0, colour);
    host_gx_setvtxdesc(HOST_GX_VA_TEX0, texture);
}

void directvertex(float x, int red, float s)
{
    host_gx_position3f32(x, 2.0f, -3.0f);
    host_gx_color4u8(red, 20, 30, 40);
    host_gx_texcoord2f32(s, 0.5f);
}

// A triangle and a fan of two primitives, sent directly.
void directprimitives()
{
    host_gx_begin(HOST_GX_TRIANGLES, 0, 3);
    directvertex(1.0f, 10, 0.25f);
    directvertex(4.0f, 11, 0.75f);
    directvertex(-1.5f, 12, 1.0f);
    host_gx_end();
    host_gx_begin(HOST_GX_TRIANGLEFAN, 0, 4);
    for (int i = 0; i < 4; i++)
        directvertex(static_cast<float>(i), 100 + i, 2.0f);
    host_gx_end();
}

// The journal after the last mark of a name.
Journal after(const char* name)
{
    const Journal& j = host_gx_getjournal();
    Journal out;
    for (const std::string& line : j)
        if (line.rfind(name, 0) == 0)
            out.clear();
        else
            out.push_back(line);
    return out;
}

struct alignas(32) ListBuffer
{
    unsigned char bytes[256];
};

// Recording sends nothing: the bytes are the command, the 16-bit count and the attributes in
// the console's byte order, padded with zeros to a multiple of 32.
TEST(HostGxDisplayList, RecordsTheFifoBytesOfEachPrimitive)
{
    describe(HOST_GX_DIRECT, HOST_GX_DIRECT, HOST_GX_DIRECT);
    ListBuffer list{};
    std::fill(std::begin(list.bytes), std::end(list.bytes), 0xEE);
    host_gx_clearjournal();
    host_gx_begindisplaylist(list.bytes, sizeof(list.bytes));
    host_gx_begin(HOST_GX_TRIANGLESTRIP, 0, 3);
    directvertex(1.0f, 10, 0.25f);
    directvertex(4.0f, 11, 0.75f);
    directvertex(-1.5f, 12, 1.0f);
    host_gx_end();
    const uint32_t size = host_gx_enddisplaylist();

    EXPECT_EQ(size, 96u); // 3 + 3 x 24 = 75 bytes, padded
    EXPECT_EQ(host_gx_getjournal(), (Journal{"begindisplaylist(256)", "enddisplaylist(96)"}));
    const unsigned char head[] = {0x98, 0x00, 0x03,                                // strip of 3
                                  0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,  // 1, 2
                                  0xC0, 0x40, 0x00, 0x00,                          // -3
                                  10,   20,   30,   40,                            // colour
                                  0x3E, 0x80, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00}; // 0.25, 0.5
    EXPECT_EQ(std::vector<unsigned char>(list.bytes, list.bytes + sizeof(head)),
              std::vector<unsigned char>(std::begin(head), std::end(head)));
    for (uint32_t i = 75; i < 96; i++)
        ASSERT_EQ(list.bytes[i], 0) << i;
    EXPECT_EQ(list.bytes[96], 0xEE);
}

// A called list sends what the recording received, line for line as if sent directly.
TEST(HostGxDisplayList, CallReplaysTheRecordedVertices)
{
    describe(HOST_GX_DIRECT, HOST_GX_DIRECT, HOST_GX_DIRECT);
    host_gx_clearjournal();
    directprimitives();
    const Journal direct = host_gx_getjournal();

    ListBuffer list{};
    host_gx_begindisplaylist(list.bytes, sizeof(list.bytes));
    directprimitives();
    const uint32_t size = host_gx_enddisplaylist();
    ASSERT_GT(size, 0u);
    host_gx_calldisplaylist(list.bytes, size);
    host_gx_calldisplaylist(list.bytes, size);

    EXPECT_EQ(after("calldisplaylist"), direct);
    EXPECT_EQ(host_gx_getstate().displaylistcalls, 2u);
    EXPECT_EQ(host_gx_getstate().primitivesent, 4);
}

// Indexed vertices keep only their indices: a call reads the arrays as they are then, with
// each array's stride.
TEST(HostGxDisplayList, IndexedVerticesReadTheArraysAtEachCall)
{
    describe(HOST_GX_INDEX16, HOST_GX_INDEX16, HOST_GX_INDEX16);
    float positions[2][4] = {{1, 2, 3, 99}, {4, 5, 6, 99}}; // stride 16: one float unused
    unsigned char colours[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    float coordinates[2][2] = {{0.5f, 0.25f}, {1.5f, 2.0f}};
    host_gx_setarray(HOST_GX_VA_POS, positions, 16);
    host_gx_setarray(HOST_GX_VA_CLR0, colours, 4);
    host_gx_setarray(HOST_GX_VA_TEX0, coordinates, 8);

    ListBuffer list{};
    host_gx_begindisplaylist(list.bytes, sizeof(list.bytes));
    host_gx_begin(HOST_GX_LINESTRIP, 0, 2);
    for (uint16_t i : {1, 0}) {
        host_gx_position1x16(i);
        host_gx_color1x16(i);
        host_gx_texcoord1x16(i);
    }
    host_gx_end();
    const uint32_t size = host_gx_enddisplaylist();
    ASSERT_EQ(size, 32u);
    EXPECT_EQ(std::vector<unsigned char>(list.bytes, list.bytes + 15),
              (std::vector<unsigned char>{0xB0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));

    positions[1][0] = -7.0f;
    colours[0][3] = 200;
    host_gx_calldisplaylist(list.bytes, size);
    EXPECT_EQ(after("calldisplaylist"),
              (Journal{"begin(176,0,2)", "position(-7,5,6)", "color(5,6,7,8)", "texcoord(1.5,2)", "position(1,2,3)",
                       "color(1,2,3,200)", "texcoord(0.5,0.25)", "end()"}));
}

TEST(HostGxDisplayList, ListsThatOutgrowTheirBufferHaveNoSize)
{
    describe(HOST_GX_DIRECT, HOST_GX_DIRECT, HOST_GX_DIRECT);
    struct Case
    {
        uint32_t buffer;
        int vertices;
        uint32_t size;
    } cases[] = {
        {96, 3, 96}, // 75 bytes and their padding fit exactly
        {80, 3, 0},  // the bytes fit, the padding does not
        {64, 3, 0},  // the third vertex does not fit
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        ListBuffer list{};
        host_gx_begindisplaylist(list.bytes, c.buffer);
        host_gx_begin(HOST_GX_TRIANGLES, 0, c.vertices);
        for (int i = 0; i < c.vertices; i++)
            directvertex(1.0f, 1, 1.0f);
        host_gx_end();
        EXPECT_EQ(host_gx_enddisplaylist(), c.size) << c.buffer;
        EXPECT_FALSE(host_gx_getstate().recording);
        for (uint32_t i = c.buffer; i < sizeof(list.bytes); i++)
            ASSERT_EQ(list.bytes[i], 0) << c.buffer << " byte " << i;
    }
}

// A list the graphics processor could not read stops the replay where it goes wrong.
TEST(HostGxDisplayList, UnreadableListsAreReported)
{
    struct Case
    {
        const char* what;
        int descriptor;
        std::vector<unsigned char> bytes;
        uint32_t size;
        Journal journal;
    } cases[] = {
        {"size not whole blocks", HOST_GX_DIRECT, {}, 33, {"calldisplaylist(33)", "listerror(0)"}},
        {"unknown command", HOST_GX_DIRECT, {0, 0, 0x48}, 32, {"calldisplaylist(32)", "listerror(2)"}},
        {"count beyond the list", HOST_GX_INDEX16, {0x90, 0x00, 0x06}, 32, {"calldisplaylist(32)", "listerror(0)"}},
        {"vertices without attributes", HOST_GX_NONE, {0x90, 0x00, 0x01}, 32, {"calldisplaylist(32)", "listerror(0)"}},
        {"indices without arrays",
         HOST_GX_INDEX16,
         {0xA0, 0x00, 0x01, 0, 0, 0, 0, 0, 0},
         32,
         {"calldisplaylist(32)", "begin(160,0,1)", "noarray(9)", "noarray(11)", "noarray(13)", "end()"}},
    };
    for (const Case& c : cases) {
        describe(c.descriptor, c.descriptor, c.descriptor);
        ListBuffer list{};
        std::copy(c.bytes.begin(), c.bytes.end(), list.bytes);
        host_gx_clearjournal();
        host_gx_calldisplaylist(list.bytes, c.size);
        EXPECT_EQ(host_gx_getjournal(), c.journal) << c.what;
    }
    host_gx_clearjournal();
    host_gx_calldisplaylist(nullptr, 32);
    EXPECT_EQ(host_gx_getjournal(), (Journal{"calldisplaylist(32)", "listerror(0)"}));
}
} // namespace
