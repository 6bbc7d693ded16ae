#include "engine/core/zt_lowmem.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_lowmem_walker.hpp"
#include "tests/support/zt_testenv.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {
constexpr uint32_t H = ZT_LOWMEM_BLOCKHEADER;
constexpr uint32_t A = ZT_LOWMEM_ALIGN;
constexpr uint32_t M = ZT_LOWMEM_MINBLOCK;
constexpr uint32_t HH = ZT_LOWMEM_HEAPHEADER;
const char* const TAG = "tests/core/zt_lowmem_test.cpp"; // kept as its last 15 characters
const char* const TAGTAIL = "lowmem_test.cpp";

uint32_t needof(uint32_t size) { return (size + H + A - 1) / A * A; }
uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }

void* alloc(unsigned int size, int line = 1) { return zt_lowmem_allocdebug(size, TAG, line); }
void dealloc(void* p, int line = 2) { zt_lowmem_deallocdebug(p, TAG, line); }
void* resize(void* p, unsigned int size, int line = 3) { return zt_lowmem_reallocdebug(p, size, TAG, line); }

// The exit status with which the call ends the program; -1 when it returns.
template <class F>
int exitstatus(F call)
{
    try {
        call();
    } catch (const host_exit& e) {
        return e.code;
    }
    return -1;
}

bool allbytes(const void* p, int value, uint32_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::all_of(b, b + n, [value](uint8_t c) { return c == value; });
}

using LowmemTest = ZtLowmemTest;

TEST_F(LowmemTest, RequestsRoundToTheAlignment)
{
    struct Case
    {
        unsigned int size;
        uint32_t block;
    } cases[] = {{1, H + A}, {A, H + A}, {A + 1, H + 2 * A}, {3 * A, H + 3 * A}, {1000, needof(1000)}};
    for (const Case& c : cases) {
        void* p = alloc(c.size);
        EXPECT_EQ(header(p)->size, c.block) << c.size;
        EXPECT_EQ(zt_lowmem_getsize(p), c.block - H) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % A, 0u);
    }
    EXPECT_EQ(alloc(0), nullptr);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, BestFitTakesTheSmallestLowestBlock)
{
    void* a = alloc(5 * A);
    alloc(1);
    void* b = alloc(2 * A);
    alloc(1);
    void* c = alloc(2 * A);
    alloc(1);
    dealloc(a);
    dealloc(b);
    dealloc(c);
    ASSERT_EQ(zt_lowmem_getnbfreeblock(), 4);
    void* p = alloc(2 * A);
    EXPECT_EQ(p, b);
    EXPECT_EQ(header(p)->size, H + 2 * A); // equal to need: taken whole
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 3);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, SplitsOnlyWhenTheRestHoldsMoreThanAHeader)
{
    const uint32_t need = needof(2 * A);
    struct Case
    {
        uint32_t freesize;
        uint32_t taken;
    } cases[] = {{need + H, need + H}, {need + M, need}};
    for (const Case& c : cases) {
        start(1048576, 1);
        void* x = alloc(c.freesize - H);
        alloc(1);
        dealloc(x);
        void* p = alloc(2 * A);
        ASSERT_EQ(p, x);
        EXPECT_EQ(header(p)->size, c.taken);
        if (c.taken == need) {
            EXPECT_EQ(header(p)->physnext->size, M);
            EXPECT_EQ(header(p)->physnext->used, 0u);
        }
        EXPECT_TRUE(zt_lowmem_walk());
    }
}

TEST_F(LowmemTest, FreeMergesNeighboursInAnyOrder)
{
    std::array<int, 3> order = {0, 1, 2};
    do {
        start(1048576, 1);
        void* blocks[3] = {alloc(A), alloc(2 * A), alloc(3 * A)};
        alloc(1);
        for (int i : order) {
            dealloc(blocks[i]);
            ASSERT_TRUE(zt_lowmem_walk()) << order[0] << order[1] << order[2];
        }
        zt_tlowmemblock* merged = ptr_tlowmem.heaps[0]->freehead;
        EXPECT_EQ(merged, header(blocks[0]));
        EXPECT_EQ(merged->size, 3 * H + 6 * A);
        EXPECT_EQ(zt_lowmem_getnbfreeblock(), 2);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LowmemTest, FreeFindsThePredecessorAcrossUsedBlocks)
{
    void* p[8];
    for (void*& q : p)
        q = alloc(A);
    dealloc(p[1]);
    dealloc(p[6]);
    dealloc(p[3]); // between two free blocks, neither adjacent
    dealloc(p[4]); // merges with 3 below
    EXPECT_TRUE(zt_lowmem_walk());
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 4);
    EXPECT_EQ(header(p[3])->size, 2 * (H + A));
}

TEST_F(LowmemTest, EmptyPlatformHeapsGoBackAndLaterHeapsMoveDown)
{
    start(4096, 1);
    alignas(16) static uint8_t custom[8192];
    // Each request is larger than what the heaps made before have left.
    void* big1 = alloc(8192);
    void* big2 = alloc(80000);
    void* big3 = alloc(200000);
    zt_lowmem_addcustomheap(custom, sizeof(custom));
    ASSERT_EQ(zt_lowmem_getnbheap(), 5);
    zt_tlowmemheap* h2 = zt_lowmem_getheap(2);
    zt_tlowmemheap* h3 = zt_lowmem_getheap(3);
    zt_tlowmemheap* hc = zt_lowmem_getheap(4);
    uint32_t total = ptr_tlowmem.total;
    uint32_t size1 = zt_lowmem_getheap(1)->size;
    zt_lowmem_setprimaryheap(zt_lowmem_getheap(1));

    dealloc(big1);
    EXPECT_EQ(zt_lowmem_getnbheap(), 4);
    EXPECT_EQ(zt_lowmem_getheap(1), h2);
    EXPECT_EQ(zt_lowmem_getheap(2), h3);
    EXPECT_EQ(zt_lowmem_getheap(3), hc);
    EXPECT_EQ(zt_lowmem_getprimaryheap(), nullptr);
    EXPECT_EQ(ptr_tlowmem.total, total - size1);
    EXPECT_EQ(ptr_tlowmem.totalmax, total);

    zt_lowmem_setprimaryheap(hc);
    void* inside = alloc(16);
    EXPECT_GT(bytes(inside), custom);
    dealloc(inside);
    dealloc(big3);
    dealloc(big2);
    EXPECT_EQ(zt_lowmem_getnbheap(), 2); // heap 0 and the custom heap stay, empty
    EXPECT_EQ(zt_lowmem_getheap(1), hc);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, NewHeapSizeFollowsTheRequest)
{
    const uint32_t grow = 65536;
    start(grow, 1);
    const uint32_t large = grow; // need + heap header above the grow size
    alloc(large);
    const uint32_t need = needof(large);
    EXPECT_EQ(zt_lowmem_getheap(1)->size, need / 2 + need + ZT_LOWMEM_GROWEXTRA + HH);

    alloc(zt_lowmem_getheaplargest(0));         // heap 0 full
    alloc(zt_lowmem_getheaplargest(1) / A * A); // heap 1 full
    alloc(A);
    EXPECT_EQ(zt_lowmem_getheap(2)->size, grow);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, RefusedHeapFallsBackToTheSmallSize)
{
    start(65536, 1);
    const uint32_t need = needof(100000);
    const uint32_t fallback = need + HH + ZT_LOWMEM_HEAPSLACK;
    host_mem_setlimit(fallback);
    alloc(100000);
    EXPECT_EQ(zt_lowmem_getheap(1)->size, fallback);

    host_mem_setlimit(fallback - 1);
    EXPECT_THROW(alloc(100000, 77), host_exit);
    EXPECT_EQ(lasterror(),
              std::string("Not enough memory, file:") + TAGTAIL + ", line:77, needed:" + std::to_string(fallback));
}

// The query answers what the allocation would do, and takes nothing: a free block of a heap,
// else the platform's smallest heap for the block; sizes beyond any heap and below zero are
// refused, zero is always there.
TEST_F(LowmemTest, CanAllocAnswersWhatTheAllocationWouldDo)
{
    struct Case
    {
        int64_t size;
        size_t limit; // the platform's cap, 0 for none
    } cases[] = {
        {0, 1}, {-1, 0}, {1, 1}, {65000, 1}, {100000, 0}, {100000, needof(100000) + HH + ZT_LOWMEM_HEAPSLACK},
        {100000, needof(100000) + HH + ZT_LOWMEM_HEAPSLACK - 1}, {int64_t{1} << 32, 0}, {int64_t{1} << 40, 0},
    };
    for (const Case& c : cases) {
        start(65536, 1);
        host_mem_setlimit(c.limit);
        const int heaps = zt_lowmem_getnbheap();
        const unsigned int total = zt_lowmem_gettotal();
        const bool answer = zt_lowmem_canalloc(c.size);
        EXPECT_EQ(zt_lowmem_getnbheap(), heaps) << c.size;
        EXPECT_EQ(zt_lowmem_gettotal(), total) << c.size;
        bool allocated = c.size >= 0;
        if (c.size > 0) {
            try {
                allocated = c.size <= UINT32_MAX && alloc(static_cast<unsigned int>(c.size)) != nullptr;
            } catch (const host_exit&) {
                allocated = false;
            }
        }
        EXPECT_EQ(answer, allocated) << c.size << " with the platform's cap at " << c.limit;
        EXPECT_TRUE(zt_lowmem_walk());
    }
}

// Before initialisation the platform itself is asked, as the allocation would.
TEST_F(LowmemTest, CanAllocBeforeInitialisationAsksThePlatform)
{
    zt_lowmem_reset();
    host_mem_setlimit(100000);
    EXPECT_TRUE(zt_lowmem_canalloc(100000));
    EXPECT_FALSE(zt_lowmem_canalloc(100001));
}

// A series of requests of 1, 2 and 2 megabytes: with 5.5 megabytes from the platform each fits
// alone, and the three would fit in one heap, but not one after another, since the first heap
// takes half as much again as its request; the series query says so. With room for what the
// heaps could take, or with a heap whose free block holds the series, the series is given.
TEST_F(LowmemTest, CanAllocSeriesAnswersForRequestsOneAfterAnother)
{
    constexpr unsigned int kMega = 1u << 20;
    const unsigned int series[] = {kMega, 2 * kMega, 2 * kMega};
    struct Case
    {
        unsigned int heap;     // the first heap's size
        unsigned int platform; // the platform's room
        bool given;
    } cases[] = {{65536, 11 * kMega / 2, false}, {65536, 9 * kMega, true}, {6 * kMega, 0, true}};
    for (const Case& c : cases) {
        start(c.heap, 1);
        zt_testplatformroom room(c.platform);
        EXPECT_TRUE(zt_lowmem_canalloc(5 * kMega) || c.platform == 0) << c.platform;
        EXPECT_EQ(zt_lowmem_canallocseries(5 * kMega, 3), c.given) << c.platform;
        bool given = true;
        try {
            for (unsigned int size : series)
                alloc(size);
        } catch (const host_exit&) {
            given = false;
        }
        EXPECT_EQ(given, c.given) << c.platform;
        EXPECT_TRUE(zt_lowmem_walk());
    }
    EXPECT_TRUE(zt_lowmem_canallocseries(0, 0));
    EXPECT_FALSE(zt_lowmem_canallocseries(-1, 1));
    EXPECT_FALSE(zt_lowmem_canallocseries(int64_t{1} << 40, 2));
}

// Platform memory for the heap tests below: one arena for heaps, and a table that cannot grow.
alignas(16) uint8_t g_arena[4096];
void* arenaalloc(unsigned int) { return g_arena; }
void* refusedrealloc(void*, unsigned int) { return nullptr; }

// The message line that follows the report's title on the console.
std::string reportedmessage()
{
    const std::vector<std::string>& lines = zt_testcapture().console;
    auto title = std::find(lines.begin(), lines.end(), "Quindral Zt memory manager error:");
    return title != lines.end() && title + 1 != lines.end() ? *(title + 1) : std::string();
}

TEST_F(LowmemTest, RefusedHeapTableNamesTheBytesOnlyWhenGrowing)
{
    alignas(16) static uint8_t custom[4096];
    struct Case
    {
        const char* what;
        void (*run)();
        const char* suffix; // what follows ", line:" and the line number
    } cases[] = {
        {"first heap's table", [] { zt_lowmem_init(sizeof(g_arena)); }, ""},
        {"custom heap's table", [] { zt_lowmem_addcustomheap(custom, sizeof(custom)); },
         ", needed:16"}, // two table entries of 8 bytes
    };
    zt_testclickatinput();
    zt_tpluginword& platformalloc = zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION);
    zt_tpluginword& platformrealloc = zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION);
    const zt_tpluginword savedalloc = platformalloc;
    const zt_tpluginword savedrealloc = platformrealloc;
    for (const Case& c : cases) {
        start(65536, 1);
        zt_lowmem_setcrccallback(nullptr);
        if (c.suffix[0] == 0)
            zt_lowmem_reset();
        platformalloc.memalloc = arenaalloc;
        platformrealloc.memrealloc = refusedrealloc;
        EXPECT_THROW(c.run(), host_exit) << c.what;
        platformalloc = savedalloc;
        platformrealloc = savedrealloc;
        const std::string message = reportedmessage();
        const std::string prefix = "Not enough memory, file:zt_lowmem.cpp, line:";
        ASSERT_EQ(message.compare(0, prefix.size(), prefix), 0) << c.what << ": " << message;
        const size_t digits = message.find_first_not_of("0123456789", prefix.size());
        EXPECT_GT(digits, prefix.size()) << c.what;
        EXPECT_EQ(digits == std::string::npos ? "" : message.substr(digits), c.suffix) << c.what;
    }
}

TEST_F(LowmemTest, SizesNearTheTopOfTheRangeAreRefused)
{
    const unsigned int sizes[] = {0xFFFFFFFFu, 0xFFFFFFFFu - H, 0xFFFFFFFFu - HH - ZT_LOWMEM_HEAPSLACK - H + 1};
    for (unsigned int size : sizes) {
        EXPECT_THROW(alloc(size, 5), host_exit) << size;
        EXPECT_EQ(lasterror(),
                  std::string("Not enough memory, file:") + TAGTAIL + ", line:5, needed:" + std::to_string(size));
    }
    void* p = alloc(A);
    EXPECT_THROW(resize(p, 0xFFFFFFFFu, 6), host_exit);
    EXPECT_THROW(zt_lowmem_allocaligndebug(0xFFFFFFF8u, 16, TAG, 7), host_exit);
    EXPECT_EQ(lasterror(), std::string("Not enough memory, file:") + TAGTAIL +
                               ", line:7, needed:" + std::to_string(0xFFFFFFF8ull + 16));
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, AlignedAllocationLeavesAMarkedGap)
{
    struct Case
    {
        unsigned int size;
        int align;
    } cases[] = {{40, 16}, {40, 64}, {7, 3}, {1, 1}, {100, 256}};
    for (const Case& c : cases) {
        int before = zt_lowmem_getnbusedblock();
        uint8_t* p = static_cast<uint8_t*>(zt_lowmem_allocaligndebug(c.size, c.align, TAG, 9));
        ASSERT_NE(p, nullptr);
        uint8_t* base = zt_lowmem_getblock(0) ? static_cast<uint8_t*>(zt_lowmem_getblock(0)) : nullptr;
        ASSERT_LT(base, p);
        EXPECT_LE(p - base, c.align);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u);
        EXPECT_EQ(base[0], 0x00);
        EXPECT_TRUE(allbytes(base + 1, 0xFF, static_cast<uint32_t>(p - base - 1)));
        EXPECT_EQ(zt_lowmem_getsizealign(p), needof(c.size + c.align) - H);
        zt_lowmem_deallocaligndebug(p, TAG, 10);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), before);
    }
    // Block data is aligned to 16, so an alignment of 16 always skips a whole unit.
    uint8_t* p = static_cast<uint8_t*>(zt_lowmem_allocaligndebug(40, 16, TAG, 9));
    EXPECT_EQ(p, static_cast<uint8_t*>(zt_lowmem_getblock(0)) + 16);
    EXPECT_EQ(zt_lowmem_allocaligndebug(40, 0, TAG, 9), nullptr);
    EXPECT_EQ(zt_lowmem_allocaligndebug(40, -4, TAG, 9), nullptr);
    EXPECT_TRUE(zt_lowmem_walk());

    uint8_t outside[32] = {};
    EXPECT_THROW(zt_lowmem_deallocaligndebug(outside + 16, TAG, 11), host_exit);
    EXPECT_EQ(lasterror(), "Could not deallocate unknow block!");
    EXPECT_EQ(lasterrorblock(), reinterpret_cast<zt_tlowmemblock*>(outside + 16));
}

TEST_F(LowmemTest, ReallocKeepsOrShrinksInPlace)
{
    void* p = alloc(H + 4 * A);
    void* above = alloc(1);
    std::memset(p, 0x5A, H + 4 * A);
    const uint32_t size = header(p)->size;

    EXPECT_EQ(resize(p, H + 4 * A - 1), p); // same need
    EXPECT_EQ(header(p)->size, size);
    EXPECT_EQ(resize(p, 4 * A), p); // shrinks by a header only: too little for a free block
    EXPECT_EQ(header(p)->size, size);
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 1);

    EXPECT_EQ(resize(p, 4 * A - M + H), p); // shrinks by a whole minimal block
    EXPECT_EQ(header(p)->size, size - M);
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 2);
    EXPECT_TRUE(allbytes(p, 0x5A, 4 * A - M + H));
    EXPECT_TRUE(zt_lowmem_walk());
    EXPECT_EQ(alloc(A), bytes(p) + size - M);
    EXPECT_NE(above, nullptr);
}

TEST_F(LowmemTest, ReallocShrinkMovesTheFreeBlockAboveDown)
{
    void* p = alloc(4 * A);
    zt_tlowmemblock* tail = header(p)->physnext;
    const uint32_t tailsize = tail->size;
    EXPECT_EQ(resize(p, 2 * A), p);
    EXPECT_EQ(header(p)->size, H + 2 * A);
    EXPECT_EQ(header(p)->physnext, reinterpret_cast<zt_tlowmemblock*>(bytes(tail) - 2 * A));
    EXPECT_EQ(header(p)->physnext->size, tailsize + 2 * A);
    EXPECT_EQ(ptr_tlowmem.heaps[0]->freehead, header(p)->physnext);
    EXPECT_TRUE(zt_lowmem_walk());
}

// The free block's header lies in the bytes the grown block takes; it must move before the
// debug fill covers them, also when the growth is smaller than a header.
TEST_F(LowmemTest, ReallocGrowsIntoTheFreeBlockAbove)
{
    const uint32_t growths[] = {A, H, 3 * H};
    for (uint32_t g : growths) {
        for (int mode = 0; mode <= 2; mode++) {
            start(1048576, mode);
            void* p = alloc(2 * A);
            std::memset(p, 0x11, 2 * A);
            const uint32_t tailsize = header(p)->physnext->size;
            const uint32_t mark = ptr_tlowmem.heaps[0]->highwater;
            ASSERT_EQ(resize(p, 2 * A + g), p);
            EXPECT_EQ(header(p)->size, H + 2 * A + g);
            EXPECT_TRUE(allbytes(p, 0x11, 2 * A));
            EXPECT_TRUE(allbytes(bytes(p) + 2 * A, ZT_LOWMEM_FILL, g));
            EXPECT_EQ(header(p)->physnext->size, tailsize - g);
            EXPECT_GT(ptr_tlowmem.heaps[0]->highwater, mark);
            EXPECT_EQ(ptr_tlowmem.heaps[0]->highwater, HH + H + 2 * A + g + H); // the moved header's end
            EXPECT_TRUE(zt_lowmem_walk()) << "growth " << g << " mode " << mode;
        }
    }
}

TEST_F(LowmemTest, ReallocAbsorbsASmallFreeBlockOrMoves)
{
    void* p = alloc(2 * A);
    void* q = alloc(2 * A);
    void* r = alloc(A);
    dealloc(q);
    std::memset(p, 0x22, 2 * A);
    EXPECT_EQ(resize(p, 4 * A), p); // the rest above would be below a minimal block
    EXPECT_EQ(header(p)->size, 2 * (H + 2 * A));
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 1);
    EXPECT_TRUE(zt_lowmem_walk());

    void* moved = resize(p, 16 * A); // the used block r is above
    EXPECT_NE(moved, p);
    EXPECT_TRUE(allbytes(moved, 0x22, 2 * A));
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 2);
    EXPECT_NE(r, nullptr);
    EXPECT_TRUE(zt_lowmem_walk());

    EXPECT_EQ(resize(moved, 0), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 1);
    void* fresh = resize(nullptr, A);
    EXPECT_EQ(zt_lowmem_getsize(fresh), A);
}

TEST_F(LowmemTest, NoFreeListFlagAlwaysMoves)
{
    zt_mem_nofreelist();
    void* p = alloc(4 * A);
    std::memset(p, 0x33, 4 * A);
    for (unsigned int size : {4 * A, 2 * A, 8 * A}) {
        void* q = resize(p, size);
        EXPECT_NE(q, p) << size;
        EXPECT_TRUE(allbytes(q, 0x33, std::min(size, 2 * A)));
        p = q;
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 1);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, DebugModeOneFillsAndChecks)
{
    void* p = alloc(3 * A);
    EXPECT_TRUE(allbytes(p, ZT_LOWMEM_FILL, 3 * A));
    std::memset(p, 0, 3 * A);
    void* keep = alloc(A);
    dealloc(p);
    EXPECT_TRUE(allbytes(p, ZT_LOWMEM_FILL, 3 * A));
    EXPECT_TRUE(allbytes(zt_lowmem_clearallocdebug(5, TAG, 4), 0, 5));
    const char text[] = "copied";
    EXPECT_STREQ(static_cast<char*>(zt_lowmem_copyallocdebug(text, sizeof(text), TAG, 4)), text);

    header(keep)->crc ^= 1;
    EXPECT_THROW(dealloc(keep, 42), host_exit);
    EXPECT_EQ(lasterror(), std::string("Crc check failled, file:") + TAGTAIL + ", line:42");
    EXPECT_EQ(lasterrorblock(), header(keep));
}

// A new block in debug mode 1 holds the fill in all its data past the zeroed bytes, whatever
// the free block it is taken from held: bytes written before a free in mode 0, headers of
// merged blocks, or the fill of a free in mode 1.
TEST_F(LowmemTest, ANewBlockHoldsTheFillWhereverItIsTaken)
{
    struct Case
    {
        int freemode; // debug mode of the frees
        int blocks;   // adjacent blocks of 3 * A freed, merged into one
        int ask;      // bytes asked: a count, or (0 or less) the merged block's data less that many
        bool cleared; // a cleared allocation, which zeroes the bytes asked
    } cases[] = {{0, 1, 0, false}, {0, 2, 0, false},     {1, 1, 0, false}, {1, 2, 0, false}, {1, 3, 0, false},
                 {1, 2, A, false}, {0, 2, 5 * A, false}, {1, 2, -7, true}, {0, 1, -5, true}, {1, 3, 4 * A + 1, true}};
    for (const Case& c : cases) {
        start(1048576, c.freemode);
        alloc(A);
        std::vector<void*> freed;
        for (int i = 0; i < c.blocks; i++) {
            freed.push_back(alloc(3 * A));
            std::memset(freed.back(), 0x11, 3 * A);
        }
        alloc(A);
        for (void* p : freed)
            dealloc(p);
        zt_sys_setdebugmode(1);
        const int whole = static_cast<int>(c.blocks * (H + 3 * A) - H);
        const auto ask = static_cast<uint32_t>(c.ask > 0 ? c.ask : whole + c.ask);
        void* p = c.cleared ? zt_lowmem_clearallocdebug(ask, TAG, 4) : alloc(ask);
        ASSERT_EQ(p, freed.front()) << c.freemode << " " << c.blocks << " " << c.ask;
        const uint32_t zeroed = c.cleared ? ask : 0;
        EXPECT_TRUE(allbytes(p, 0, zeroed)) << c.freemode << " " << c.blocks << " " << c.ask;
        EXPECT_TRUE(allbytes(bytes(p) + zeroed, ZT_LOWMEM_FILL, zt_lowmem_getsize(p) - zeroed))
            << c.freemode << " " << c.blocks << " " << c.ask;
        EXPECT_TRUE(zt_lowmem_walk());
    }
}

TEST_F(LowmemTest, DebugModeTwoChecksEveryHeaderAndTheUsedList)
{
    start(1048576, 2);
    void* p = alloc(A);
    void* q = alloc(A);
    dealloc(p);
    EXPECT_THROW(dealloc(p, 8), host_exit); // freed twice: no longer in the used list
    EXPECT_EQ(lasterror().rfind("Could not deallocate unknow block: 0x", 0), 0u);
    EXPECT_EQ(lasterror().size(), std::strlen("Could not deallocate unknow block: 0x") + 16);

    start(1048576, 2);
    p = alloc(A);
    q = alloc(A);
    header(p)->line ^= 1; // any later call finds it
    EXPECT_THROW(zt_lowmem_getfree(), host_exit);
    EXPECT_EQ(lasterrorblock(), header(p));
    EXPECT_THROW(alloc(A, 12), host_exit);
    EXPECT_EQ(lasterror(), std::string("Crc check failled, file:") + TAGTAIL + ", line:12");
    EXPECT_NE(q, nullptr);
}

TEST_F(LowmemTest, UnknownAddressesAreFatal)
{
    uint8_t outside[64];
    EXPECT_THROW(dealloc(outside + 32), host_exit);
    EXPECT_EQ(lasterror().rfind("Could not deallocate unknow block: 0x", 0), 0u);
    EXPECT_EQ(lasterrorblock(), nullptr);
    EXPECT_THROW(resize(outside + 32, 8), host_exit);
    EXPECT_EQ(lasterror().rfind("Could not reallocate unknow block: 0x", 0), 0u);
    EXPECT_EQ(zt_lowmem_getsize(outside + 32), 0u); // debug mode 1 checks the heap

    EXPECT_THROW(zt_lowmem_setprimaryheap(reinterpret_cast<zt_tlowmemheap*>(outside)), host_exit);
    EXPECT_EQ(lasterror(), "Error found in zt_lowmem_setprimaryheap(), unknow heap used");
    zt_lowmem_reset();
    zt_lowmem_setcrccallback([](const char* message, zt_tlowmemblock*) {
        EXPECT_STREQ(message, "Error found in zt_lowmem_setprimaryheap(), heap not initialized");
    });
    // A callback replaces the report; the end is the same fatal stop.
    EXPECT_EQ(exitstatus([] { zt_lowmem_setprimaryheap(nullptr); }), HOST_EXIT_PANIC);
}

TEST_F(LowmemTest, PrimaryHeapIsSearchedFirst)
{
    start(65536, 1);
    void* big = alloc(65536);
    zt_lowmem_setprimaryheap(zt_lowmem_getheap(1));
    void* small = alloc(A);
    EXPECT_EQ(zt_lowmem_getblock(0), small); // newest of heap 1; heap 0 holds none
    zt_lowmem_setprimaryheap(nullptr);
    void* other = alloc(A);
    EXPECT_EQ(zt_lowmem_getblock(0), other);
    EXPECT_NE(big, nullptr);
}

TEST_F(LowmemTest, IdCallbackWatchesAllocationAndGrowth)
{
    static std::vector<zt_tlowmemblock*> seen;
    seen.clear();
    // A split allocation writes the rest's header first, then the block's.
    zt_lowmem_setidcallback([](zt_tlowmemblock* block) { seen.push_back(block); }, ptr_tlowmem.nextid + 1);
    void* p = alloc(A);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], header(p));
    resize(p, 2 * A);
    EXPECT_EQ(seen.size(), 2u);
    alloc(A);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LowmemTest, FatalReportWithoutCallback)
{
    zt_sys_install();
    zt_testclickatinput();
    zt_lowmem_setcrccallback(nullptr);
    void* p = alloc(A, 99);
    header(p)->crc ^= 1;
    // The report ends the program with the platform's fatal stop, not as a normal end.
    EXPECT_EQ(exitstatus([p] { dealloc(p, 7); }), HOST_EXIT_PANIC);
    const zt_testoutput& out = zt_testcapture();
    EXPECT_TRUE(out.printed("Quindral Zt memory manager error:"));
    EXPECT_TRUE(out.printed(std::string("Crc check failled, file:") + TAGTAIL + ", line:7"));
    char address[32];
    std::snprintf(address, sizeof(address), "0x%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(header(p))));
    std::string crash = std::string("Crash address:") + address + " Block id:" + std::to_string(header(p)->id) +
                        " File:" + TAGTAIL + " Line:99";
    EXPECT_TRUE(out.printed(crash));
    ASSERT_EQ(out.messagebox.size(), 1u);
    EXPECT_EQ(out.messagebox[0], crash);
    EXPECT_TRUE(out.printed("Memory status:"));
    EXPECT_TRUE(out.printed("Heap:    1"));
    EXPECT_TRUE(out.printed("Total: 1048576"));
    EXPECT_TRUE(out.printed("Max used: "));
    EXPECT_TRUE(out.printed("Click to quit program..."));
    EXPECT_EQ(zt_sys_getfatalreport(), 1);
}

// Where no input can come, or where input comes but nobody watches the screen (a headless run
// with scripted input), the report is shown whole, then ends at once instead of waiting for the
// click: out of memory here, as a loader would meet it. Its lines are kept for the error output.
TEST_F(LowmemTest, FatalReportWhereNobodyClicksEndsAtOnce)
{
    for (const bool inputcomes : {false, true}) {
        SCOPED_TRACE(inputcomes ? "input comes" : "no input comes");
        zt_sys_install();
        zt_testcapture().clear();
        host_os_setinputcomes(inputcomes);
        zt_lowmem_setcrccallback(nullptr);
        host_mem_setlimit(65536);
        EXPECT_THROW(alloc(2000000, 5), host_noinput);
        const zt_testoutput& out = zt_testcapture();
        const std::string nomemory = std::string("Not enough memory, file:") + TAGTAIL + ", line:5, needed:";
        EXPECT_TRUE(out.printed(nomemory));
        EXPECT_TRUE(out.printed("Click to quit program..."));
        const std::string report = zt_console_getfatalreport();
        EXPECT_EQ(report.rfind("Quindral Zt memory manager error:\n" + nomemory, 0), 0u) << report;
        EXPECT_TRUE(report.ends_with("Click to quit program...\n")) << report;
        host_mem_setlimit(0);
    }
}

TEST_F(LowmemTest, BeforeInitialisationThePlatformServes)
{
    zt_lowmem_reset();
    uint8_t* p = static_cast<uint8_t*>(alloc(10));
    EXPECT_TRUE(allbytes(p, ZT_LOWMEM_FILL, 10));
    EXPECT_EQ(zt_lowmem_getsize(p), 0u);
    p = static_cast<uint8_t*>(resize(p, 20));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(allbytes(p, ZT_LOWMEM_FILL, 10));
    dealloc(p);
    EXPECT_EQ(alloc(0), nullptr);

    alignas(16) static uint8_t custom[4096];
    zt_lowmem_addcustomheap(custom, sizeof(custom));
    EXPECT_EQ(zt_lowmem_getnbheap(), 0);

    EXPECT_EQ(zt_lowmem_gettotal(), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_gettotalmax(), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_getfree(), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_getlargest(), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_getheapfree(0), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_getheaplargest(0), ZT_LOWMEM_NOTINIT);
    EXPECT_EQ(zt_lowmem_getmaxused(), 0u);
    EXPECT_EQ(zt_lowmem_getused(), 0u);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
    EXPECT_EQ(zt_lowmem_getheapused(0), 0u);
    EXPECT_EQ(zt_lowmem_getblock(0), nullptr);
    EXPECT_EQ(zt_lowmem_getblockid(0), -1);
    EXPECT_EQ(zt_lowmem_getline(0), -1);
    char file[512] = "unchanged";
    EXPECT_EQ(zt_lowmem_getfile(file, 0), -1);
    EXPECT_STREQ(file, "");
    int offset = 5, length = 5;
    zt_lowmem_getvalidaddress(custom, &offset, &length);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(length, 0);
}

TEST_F(LowmemTest, InitialisationStartsIdsAndMarks)
{
    zt_tlowmemblock* first = ptr_tlowmem.heaps[0]->freehead;
    EXPECT_EQ(first->id, 0u);
    EXPECT_EQ(first->line, 0);
    EXPECT_EQ(ptr_tlowmem.growsize, 1048576u);
    EXPECT_EQ(ptr_tlowmem.maxused, ZT_LOWMEM_FIRSTMARK);
    EXPECT_EQ(ptr_tlowmem.heaps[0]->highwater, ZT_LOWMEM_FIRSTMARK);

    // A platform that refuses the whole first heap gets asked for less.
    zt_lowmem_reset();
    host_mem_setlimit(800000);
    zt_lowmem_init(1048576);
    EXPECT_LE(ptr_tlowmem.total, 800000u);
    EXPECT_GT(ptr_tlowmem.total, 800000u * 7 / 8);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(LowmemTest, StatisticsCountBlocks)
{
    const uint32_t heapsize = 1048576;
    void* p = alloc(1);
    EXPECT_EQ(zt_lowmem_getused(), (H + A) + H);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 1);
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 1);
    EXPECT_EQ(zt_lowmem_getfree(), heapsize - HH - (H + A));
    EXPECT_EQ(zt_lowmem_getlargest(), heapsize - HH - (H + A) - H);
    EXPECT_EQ(zt_lowmem_getheapfree(0), zt_lowmem_getfree());
    EXPECT_EQ(zt_lowmem_getheapused(0), zt_lowmem_getused());
    EXPECT_EQ(zt_lowmem_getheapnbusedblock(0), 1);
    EXPECT_EQ(zt_lowmem_getheapnbfreeblock(0), 1);
    EXPECT_EQ(zt_lowmem_getheapmaxused(0), HH + H + A);
    EXPECT_EQ(zt_lowmem_getmaxused(), HH + H + A);
    for (int bad : {-1, 1}) {
        EXPECT_EQ(zt_lowmem_getheapfree(bad), 0u);
        EXPECT_EQ(zt_lowmem_getheaplargest(bad), 0u);
        EXPECT_EQ(zt_lowmem_getheapused(bad), 0u);
        EXPECT_EQ(zt_lowmem_getheapnbusedblock(bad), 0);
        EXPECT_EQ(zt_lowmem_getheapnbfreeblock(bad), 0);
        EXPECT_EQ(zt_lowmem_getheap(bad), nullptr);
    }
    dealloc(p);
    EXPECT_EQ(zt_lowmem_getmaxused(), HH + H + A); // the mark stays

    start(HH + M, 1); // one block that an allocation takes whole
    alloc(1);
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 0);
    EXPECT_EQ(zt_lowmem_getlargest(), 0u);
    EXPECT_EQ(zt_lowmem_getfree(), 0u);
}

TEST_F(LowmemTest, EnumerationGoesNewestFirstHeapByHeap)
{
    start(65536, 1);
    void* a = zt_lowmem_allocdebug(A, "a.cpp", 10);
    void* b = zt_lowmem_allocdebug(2 * A, "some/very/long/path/b.cpp", 20);
    void* c = zt_lowmem_allocdebug(70000, "c.cpp", 30); // heap 1
    EXPECT_EQ(zt_lowmem_getblock(0), b);
    EXPECT_EQ(zt_lowmem_getblock(1), a);
    EXPECT_EQ(zt_lowmem_getblock(2), c);
    EXPECT_EQ(zt_lowmem_getblocksize(0), H + 2 * A);
    EXPECT_EQ(zt_lowmem_getblockid(0), static_cast<int>(header(b)->id));
    EXPECT_STREQ(zt_lowmem_getblockfile(0), &"/long/path/b.cpp"[1]);
    EXPECT_EQ(zt_lowmem_getblockline(0), 20);
    EXPECT_EQ(zt_lowmem_getline(1), 10);
    char file[512] = "unchanged";
    EXPECT_EQ(zt_lowmem_getfile(file, 2), 0);
    EXPECT_STREQ(file, "c.cpp");

    std::strcpy(file, "unchanged");
    EXPECT_EQ(zt_lowmem_getfile(file, 3), -1);
    EXPECT_STREQ(file, "unchanged");
    EXPECT_EQ(zt_lowmem_getblock(3), nullptr);
    EXPECT_EQ(zt_lowmem_getblocksize(3), 0u);
    EXPECT_EQ(zt_lowmem_getblockid(3), -1);
    EXPECT_EQ(zt_lowmem_getblockfile(-1), nullptr);
    EXPECT_EQ(zt_lowmem_getblockline(3), 0);
    EXPECT_EQ(zt_lowmem_getline(3), -1);
}

TEST_F(LowmemTest, PrintBlockListsBySizeKeepingTheNumbers)
{
    void* small = zt_lowmem_allocdebug(A, "small.cpp", 1);
    void* large = zt_lowmem_allocdebug(2000, "large.cpp", 2);
    const std::string largeline = "Block number:0 id:" + std::to_string(header(large)->id) +
                                  " size:" + std::to_string(header(large)->size) + " file:large.cpp line:2";
    const std::string smallline = "Block number:1 id:" + std::to_string(header(small)->id) +
                                  " size:" + std::to_string(H + A) + " file:small.cpp line:1";
    zt_lowmem_printblock(0);
    const zt_testoutput& out = zt_testcapture();
    EXPECT_TRUE(out.printed("Quindral Zt memory manager used blocks:"));
    EXPECT_TRUE(out.printed(largeline));
    EXPECT_TRUE(out.printed(smallline));

    zt_testcapture().clear();
    zt_lowmem_printblock(1000);
    EXPECT_TRUE(out.printed(largeline));
    EXPECT_FALSE(out.printed("small.cpp"));
}

TEST_F(LowmemTest, PrintStatusReportsTheTotals)
{
    alloc(A);
    zt_lowmem_printstatus();
    const zt_testoutput& out = zt_testcapture();
    const std::string expected[] = {"Memory status",
                                    "-------------",
                                    "Nbheap:      1",
                                    "Total:       1048576",
                                    "Current:     " + std::to_string(1048576 - zt_lowmem_getfree()),
                                    "Max used:    " + std::to_string(zt_lowmem_getmaxused()),
                                    "Free:        " + std::to_string(zt_lowmem_getfree()),
                                    "Largest:     " + std::to_string(zt_lowmem_getlargest()),
                                    "Used blocks: 1",
                                    "Free blocks: 1"};
    for (const std::string& line : expected)
        EXPECT_NE(std::find(out.console.begin(), out.console.end(), line), out.console.end()) << line;
}

// There is no screen to draw the heap graph on yet: the call only runs the full check of debug
// mode 2, as the other reports do, and prints nothing.
TEST_F(LowmemTest, HeapGraphChecksTheHeapsAndDrawsNothingYet)
{
    void* p = alloc(A);
    zt_testcapture().clear();
    zt_lowmem_drawheap();
    EXPECT_TRUE(zt_testcapture().console.empty());

    start(1048576, 2);
    p = alloc(A);
    header(p)->line ^= 1;
    EXPECT_THROW(zt_lowmem_drawheap(), host_exit);
    EXPECT_EQ(lasterrorblock(), header(p));
}

// The heap graph's columns as the allocator hands them to a screen: column, bytes in use out of
// the bytes per column, heap.
struct graphcolumn
{
    int column;
    uint32_t count, percolumn;
    int heap;
    bool operator==(const graphcolumn&) const = default;
};
void PrintTo(const graphcolumn& c, std::ostream* out)
{
    *out << "column " << c.column << ": " << c.count << "/" << c.percolumn << " heap " << c.heap;
}
std::vector<graphcolumn> g_columns;
constexpr int kGraphWidth = 64;
const zt_tlowmemgraph kRecordedGraph = {
    [] { return kGraphWidth; }, [] {},
    [](int column, uint32_t count, uint32_t percolumn, int heap) { g_columns.push_back({column, count, percolumn, heap}); }};

std::vector<graphcolumn> drawgraph()
{
    g_columns.clear();
    zt_lowmem_setgraph(&kRecordedGraph);
    zt_lowmem_drawheap();
    zt_lowmem_setgraph(nullptr);
    return g_columns;
}

// The columns of heaps whose first inuse bytes (from the heap's start) are in use, the rest
// free: every column but the walk's last, in the colour of the heap that holds the next one's
// first byte.
std::vector<graphcolumn> expectedgraph(const std::vector<uint32_t>& inuse)
{
    std::vector<graphcolumn> columns;
    const uint32_t total = zt_lowmem_gettotal(), percolumn = total / kGraphWidth;
    uint32_t base = 0;
    std::vector<std::pair<uint32_t, uint32_t>> heaps; // running offset of each heap's start, bytes in use
    for (int i = 0; i < zt_lowmem_getnbheap(); i++) {
        heaps.push_back({base, inuse[i]});
        base += zt_lowmem_getheap(i)->size;
    }
    for (uint32_t c = 0; (c + 1) * percolumn < total; c++) {
        uint32_t count = 0;
        for (const auto& [start, used] : heaps) {
            const uint32_t from = std::max(c * percolumn, start), to = std::min((c + 1) * percolumn, start + used);
            count += to > from ? to - from : 0;
        }
        int heap = 0;
        while (heap + 1 < static_cast<int>(heaps.size()) && heaps[heap + 1].first <= (c + 1) * percolumn)
            heap++;
        columns.push_back({static_cast<int>(c), count, percolumn, heap});
    }
    return columns;
}

// A column counts the heap header, the block headers and the data of used blocks, whatever
// the bytes hold: data and headers hold host addresses, whose bytes would make one run's graph
// differ from the next. Free data counts nothing, in either debug mode, whatever it still holds
// (stale data and the headers of blocks it absorbed).
TEST_F(LowmemTest, HeapGraphCountsTheBlocksInUseNotTheirBytes)
{
    for (int mode : {0, 1}) {
        start(1048576, mode);
        const uint32_t need = needof(100000);
        uint8_t* p = bytes(alloc(100000));
        uint8_t* q = bytes(alloc(30000));
        const std::vector<graphcolumn> expected = expectedgraph({HH + need + needof(30000) + H});
        EXPECT_EQ(drawgraph(), expected) << mode;
        std::memset(p, 0x5A, 100000);
        std::memset(q, ZT_LOWMEM_FILL, 30000);
        EXPECT_EQ(drawgraph(), expected) << mode;

        // Freed in the middle, then merged with the free rest above: only headers stay in use.
        dealloc(q);
        std::memset(p, ZT_LOWMEM_FILL, 100000);
        EXPECT_EQ(drawgraph(), expectedgraph({HH + need + H})) << mode;
        dealloc(p);
        EXPECT_EQ(drawgraph(), expectedgraph({HH + H})) << mode;
    }
}

// A second heap: its columns follow the first heap's, in its own colour from the column that
// ends where it starts.
TEST_F(LowmemTest, HeapGraphWalksTheHeapsInTableOrder)
{
    alignas(16) static uint8_t custom[262144];
    zt_lowmem_addcustomheap(custom, sizeof custom);
    ASSERT_EQ(zt_lowmem_getnbheap(), 2);
    zt_lowmem_setprimaryheap(zt_lowmem_getheap(1));
    alloc(50000);
    const std::vector<graphcolumn> columns = drawgraph();
    EXPECT_EQ(columns, expectedgraph({HH + H, HH + needof(50000) + H}));
    ASSERT_EQ(columns.size(), static_cast<size_t>(kGraphWidth - 1));
    EXPECT_EQ(columns.front().heap, 0);
    EXPECT_EQ(columns.back().heap, 1);
}

TEST_F(LowmemTest, ValidAddressClampsTheWindowToTheHeap)
{
    void* p = alloc(A);
    const int size = static_cast<int>(ptr_tlowmem.heaps[0]->size);
    struct Case
    {
        int offset, length, clampedoffset, clampedlength;
    } cases[] = {{10, 20, 10, 20}, {size + 5, 10, size, 0}, {size - 10, 50, size - 10, 10}, {-5, -5, 0, 0}};
    for (const Case& c : cases) {
        int offset = c.offset, length = c.length;
        zt_lowmem_getvalidaddress(p, &offset, &length);
        EXPECT_EQ(offset, c.clampedoffset) << c.offset;
        EXPECT_EQ(length, c.clampedlength) << c.offset;
    }
    int offset = 3, length = 3;
    zt_lowmem_getvalidaddress(nullptr, &offset, &length);
    EXPECT_EQ(offset + length, 0);
}

TEST_F(LowmemTest, CustomHeapsAreAlignedAndTooSmallOnesIgnored)
{
    alignas(16) static uint8_t custom[4096 + 16];
    zt_lowmem_addcustomheap(custom + 3, 4096);
    ASSERT_EQ(zt_lowmem_getnbheap(), 2);
    zt_tlowmemheap* heap = zt_lowmem_getheap(1);
    EXPECT_EQ(bytes(heap), custom + 16);
    EXPECT_EQ(heap->size, 4096u - 13);
    EXPECT_EQ(heap->flags, ZT_LOWMEM_CUSTOM);
    zt_lowmem_addcustomheap(custom, ZT_LOWMEM_FIRSTMARK - 1);
    zt_lowmem_addcustomheap(nullptr, 4096);
    zt_lowmem_addcustomheap(custom, 0);
    EXPECT_EQ(zt_lowmem_getnbheap(), 2);
    EXPECT_TRUE(zt_lowmem_walk());
}

// A heap gets the fill value only where the allocator reaches it. The same operations run twice
// on the same heaps: once over memory that already holds the fill value everywhere (what a heap
// filled whole at its making holds) and once over memory holding anything else (0x5A). Callers
// must read the same bytes in both runs, the heaps must look the same to any reader (the never
// written tail standing for the fill value), and the second run must leave that tail as it was.
constexpr uint8_t POISON = 0x5A;

class LowmemLazyTest : public ZtLowmemTest
{
protected:
    struct Run
    {
        std::vector<uint8_t> seen;  // what the operations read, in order
        std::vector<uint8_t> image; // every heap, the never written tail as the fill value
        size_t settled = 0;         // bytes of the never written tails that hold no poison
    };

    alignas(16) static inline uint8_t mCustom[65536];

    void startover(int mode, uint8_t before)
    {
        start(65536, mode);
        zt_tlowmemheap* first = zt_lowmem_getheap(0);
        std::memset(zt_lowmem_unwritten(first), before, bytes(first) + first->size - zt_lowmem_unwritten(first));
        std::memset(mCustom, before, sizeof(mCustom));
        zt_lowmem_addcustomheap(mCustom, sizeof(mCustom));
        zt_lowmem_setprimaryheap(zt_lowmem_getheap(1));
    }

    static void see(Run& run, const void* p, uint32_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        run.seen.insert(run.seen.end(), b, b + n);
    }

    static void snapshot(Run& run)
    {
        run.image.clear();
        run.settled = 0;
        for (int i = 0; i < zt_lowmem_getnbheap(); i++) {
            zt_tlowmemheap* heap = zt_lowmem_getheap(i);
            uint8_t* unwritten = zt_lowmem_unwritten(heap);
            run.image.insert(run.image.end(), bytes(heap), unwritten);
            run.image.insert(run.image.end(), bytes(heap) + heap->size - unwritten, ZT_LOWMEM_FILL);
            run.settled += static_cast<size_t>(
                std::count_if(unwritten, bytes(heap) + heap->size, [](uint8_t c) { return c != POISON; }));
        }
    }

    template <class Ops>
    void compare(int mode, Ops ops, size_t settles, const char* what)
    {
        Run filled, poisoned;
        for (auto [before, run] : {std::pair{uint8_t(ZT_LOWMEM_FILL), &filled}, std::pair{POISON, &poisoned}}) {
            startover(mode, before);
            ops(*run);
            snapshot(*run);
            ASSERT_TRUE(zt_lowmem_walk()) << what << " mode " << mode;
        }
        EXPECT_EQ(filled.seen, poisoned.seen) << what << " mode " << mode;
        EXPECT_TRUE(filled.image == poisoned.image) << what << " mode " << mode;
        EXPECT_EQ(poisoned.settled, settles) << what << " mode " << mode;
    }
};

TEST_F(LowmemLazyTest, CallersReadTheFillOfAHeapNeverFilledWhole)
{
    struct Case
    {
        const char* what;
        void (*ops)(Run&);
        size_t settles; // bytes of the tail that a read outside any block gave their fill
    } cases[] = {
        {"first allocation", [](Run& r) { see(r, alloc(3 * A), 3 * A); }, 0},
        {"the heap taken whole, the rest too small for a block",
         [](Run& r) {
             void* p = alloc(zt_lowmem_getheaplargest(1) - H / 2);
             see(r, p, zt_lowmem_getsize(p));
         },
         0},
        {"growth moving the tail's header up",
         [](Run& r) {
             void* p = alloc(2 * A);
             std::memset(p, 0x11, 2 * A);
             see(r, resize(p, 2 * A + 3 * H), 2 * A + 3 * H);
         },
         0},
        {"growth taking the tail whole",
         [](Run& r) {
             void* p = alloc(A);
             const uint32_t rest = header(p)->physnext->size;
             see(r, resize(p, A + rest - M / 2), A + rest - M / 2);
         },
         0},
        {"a freed block merged with the tail",
         [](Run& r) {
             alloc(A);
             void* b = alloc(4 * A);
             std::memset(b, 0x22, 4 * A);
             dealloc(b);
             see(r, alloc(16 * A), 16 * A);
         },
         0},
        {"a shrink moving the tail down",
         [](Run& r) {
             void* p = alloc(8 * A);
             std::memset(p, 0x33, 8 * A);
             resize(p, 2 * A);
             see(r, alloc(10 * A), 10 * A);
         },
         0},
        {"aligned allocation",
         [](Run& r) {
             auto* p = static_cast<uint8_t*>(zt_lowmem_allocaligndebug(100, 64, TAG, 1));
             uint8_t* base = static_cast<uint8_t*>(zt_lowmem_getblock(0));
             see(r, base, static_cast<uint32_t>(p - base) + 100);
         },
         0},
        {"a window of the memory editor over the tail",
         [](Run& r) {
             void* p = alloc(A);
             int offset = 100, length = 490;
             zt_lowmem_getvalidaddress(p, &offset, &length);
             see(r, bytes(p) + offset, static_cast<uint32_t>(length));
         },
         490}, // the window starts above the block's end and the header's worth past it
    };
    for (int mode : {0, 1})
        for (const Case& c : cases)
            compare(mode, c.ops, c.settles, c.what);
}

// A free of an address in the never written tail is checked and reported as when the tail held
// the fill value: a header of 0x88 bytes whose CRC does not match.
TEST_F(LowmemLazyTest, AFreeIntoTheTailReportsTheFillAsItsHeader)
{
    compare(
        1,
        [](Run& r) {
            void* p = alloc(A);
            uint8_t* stray = bytes(p) + 4096;
            EXPECT_THROW(dealloc(stray, 31), host_exit);
            EXPECT_EQ(lasterror(), std::string("Crc check failled, file:") + TAGTAIL + ", line:31");
            ASSERT_EQ(lasterrorblock(), header(stray));
            EXPECT_EQ(lasterrorblock()->id, 0x88888888u);
            see(r, header(stray), H);
        },
        H, "free into the tail");
}

// The walker checks the fill after every free block's clean mark up to the never written tail,
// which only a free last block may hold, after its clean mark.
TEST_F(LowmemTest, WalkerFindsFillFaultsBeforeTheNeverWrittenTail)
{
    struct Case
    {
        const char* what;
        void (*corrupt)();
        const char* message;
    } cases[] = {
        {"a freed block's data",
         [] {
             void* p = alloc(8 * A);
             alloc(A);
             dealloc(p);
             bytes(p)[5] = 0;
         },
         "byte after the clean mark without the fill value"},
        {"the written part of the last block's data",
         [] {
             void* p = alloc(A);
             resize(p, 5 * A); // the last block's header moves up; a header's worth of its data is written
             bytes(header(p)->physnext)[H] = 0;
         },
         "byte after the clean mark without the fill value"},
        {"a last block claiming stale bytes in the tail", [] { header(alloc(A))->physnext->clean += A; },
         "never written bytes outside the clean part of a free last block"},
    };
    for (const Case& c : cases) {
        start(1048576, 1);
        ASSERT_TRUE(zt_lowmem_walk()) << c.what;
        c.corrupt();
        const ::testing::AssertionResult walked = zt_lowmem_walk();
        EXPECT_FALSE(walked) << c.what;
        EXPECT_NE(std::string(walked.message()).find(c.message), std::string::npos)
            << c.what << ": " << walked.message();
    }
}

TEST_F(LowmemLazyTest, SeededSequencesSeeTheSameHeaps)
{
    for (int mode : {0, 1})
        compare(
            mode,
            [](Run& r) {
                std::mt19937 random(777);
                std::vector<std::pair<uint8_t*, uint32_t>> live;
                for (int step = 0; step < 600; step++) {
                    // At most 40 blocks of at most 3000 bytes: the two heaps always hold them.
                    const uint32_t op = live.size() >= 40 ? 50 + random() % 50 : random() % 100;
                    const uint32_t size = 1 + random() % (op % 7 == 0 ? 3000 : 300);
                    if (live.empty() || op < 45) {
                        auto* p = static_cast<uint8_t*>(alloc(size));
                        see(r, p, size);
                        std::memset(p, step & 0xFF, size);
                        live.emplace_back(p, size);
                    } else if (op < 75) {
                        const size_t i = random() % live.size();
                        dealloc(live[i].first);
                        live.erase(live.begin() + static_cast<long>(i));
                    } else {
                        auto& [p, n] = live[random() % live.size()];
                        p = static_cast<uint8_t*>(resize(p, size));
                        see(r, p, size);
                        std::memset(p, step & 0xFF, size);
                        n = size;
                    }
                    snapshot(r);
                    uint64_t hash = 14695981039346656037ull; // FNV-1a of the heaps at this step
                    for (uint8_t c : r.image)
                        hash = (hash ^ c) * 1099511628211ull;
                    see(r, &hash, sizeof(hash));
                }
            },
            0, "seeded sequence");
}

// Long seeded sequences of every operation; the walker checks all invariants after each step
// and every live block keeps its content.
struct Live
{
    uint8_t* data;
    uint32_t size;
    bool aligned;
    uint8_t tag;
};

class LowmemRandomTest : public ZtLowmemTest, public ::testing::WithParamInterface<int>
{
protected:
    std::mt19937 mRandom{12345};
    std::vector<Live> mLive;
    uint8_t mNextTag = 1;
    alignas(16) static inline uint8_t mCustom[32768];

    uint32_t pick(uint32_t n) { return static_cast<uint32_t>(mRandom() % n); }

    uint32_t randomsize()
    {
        uint32_t kind = pick(100);
        if (kind < 70)
            return 1 + pick(64);
        if (kind < 95)
            return 1 + pick(4000);
        return 1 + pick(90000);
    }

    void remember(void* p, uint32_t size, bool aligned)
    {
        std::memset(p, mNextTag, size);
        mLive.push_back({static_cast<uint8_t*>(p), size, aligned, mNextTag});
        mNextTag = static_cast<uint8_t>(mNextTag % 250 + 1);
    }

    bool intact(const Live& l, uint32_t n) { return allbytes(l.data, l.tag, n); }

    void step()
    {
        uint32_t op = pick(100);
        if (mLive.size() >= 300 && op < 45)
            op += 45; // keep the population bounded
        if (mLive.empty() || op < 35) {
            uint32_t size = randomsize();
            remember(alloc(size), size, false);
        } else if (op < 45) {
            static const int aligns[] = {1, 2, 8, 16, 32, 64, 256};
            uint32_t size = randomsize();
            remember(zt_lowmem_allocaligndebug(size, aligns[pick(7)], TAG, 1), size, true);
        } else if (op < 75) {
            size_t i = pick(static_cast<uint32_t>(mLive.size()));
            Live l = mLive[i];
            ASSERT_TRUE(intact(l, l.size));
            mLive.erase(mLive.begin() + static_cast<long>(i));
            l.aligned ? zt_lowmem_deallocaligndebug(l.data, TAG, 2) : dealloc(l.data);
        } else if (op < 97) {
            size_t i = pick(static_cast<uint32_t>(mLive.size()));
            Live& l = mLive[i];
            if (l.aligned)
                return;
            uint32_t size = pick(3) == 0
                                ? randomsize()
                                : static_cast<uint32_t>(std::max(1, static_cast<int>(l.size + pick(200)) - 100));
            l.data = static_cast<uint8_t*>(resize(l.data, size));
            ASSERT_TRUE(intact(l, std::min(size, l.size)));
            std::memset(l.data, l.tag, size);
            l.size = size;
        } else {
            int n = zt_lowmem_getnbheap();
            zt_lowmem_setprimaryheap(pick(2) ? zt_lowmem_getheap(static_cast<int>(pick(static_cast<uint32_t>(n))))
                                             : nullptr);
        }
    }
};

TEST_P(LowmemRandomTest, InvariantsHoldThroughLongSequences)
{
    const int mode = GetParam();
    start(65536, mode);
    zt_lowmem_addcustomheap(mCustom, sizeof(mCustom));
    const int steps = mode == 2 ? 1500 : 5000;
    for (int i = 0; i < steps; i++) {
        try {
            step();
        } catch (const host_exit&) {
            FAIL() << "step " << i << ": " << lasterror();
        }
        ASSERT_FALSE(HasFatalFailure()) << "step " << i;
        ASSERT_TRUE(zt_lowmem_walk()) << "step " << i;
        if (i % 1000 == 999) {
            ASSERT_EQ(zt_lowmem_getnbusedblock(), static_cast<int>(mLive.size()));
        }
    }
    while (!mLive.empty()) {
        Live l = mLive.back();
        mLive.pop_back();
        l.aligned ? zt_lowmem_deallocaligndebug(l.data, TAG, 2) : dealloc(l.data);
    }
    ASSERT_TRUE(zt_lowmem_walk());
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
    EXPECT_EQ(zt_lowmem_getnbheap(), 2); // heap 0 and the custom heap
    EXPECT_EQ(zt_lowmem_getnbfreeblock(), 2);
    EXPECT_EQ(lasterror(), "");
}

INSTANTIATE_TEST_SUITE_P(DebugModes, LowmemRandomTest, ::testing::Values(0, 1, 2));
} // namespace
