// Engine allocator: takes large heaps from the platform (or from a caller), carves them into
// blocks with a best-fit search over address-sorted free lists and puts a checked header in
// front of every block (size, running id, allocating file and line, CRC of the header).
// Every allocation of the engine ends here; every misuse or exhaustion ends in one fatal
// report, zt_lowmem_error. Block data is aligned to ZT_LOWMEM_ALIGN bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// Block header, directly in front of the caller's data.
struct alignas(16) zt_tlowmemblock
{
    zt_tlowmemblock* listprev; // neighbours in the heap's used list or free list
    zt_tlowmemblock* listnext;
    zt_tlowmemblock* physprev; // the block directly below in the heap, null for the first
    zt_tlowmemblock* physnext; // the block directly above, null for the last
    uint32_t size;             // bytes of the block including this header
    uint32_t used;             // 1 used, 0 free
    uint32_t id;
    char file[16]; // tag of the allocating call: its last 15 characters
    int32_t line;
    uint32_t crc; // CRC-32 of the header bytes in front of this field
    // Bookkeeping of free blocks, outside the CRC (the padding of the header): the links of
    // the heap's index of free blocks by (size, address), as offsets from the heap start (0
    // for none), and the offset from the block start from which its bytes are known to hold
    // the debug fill value up to its end (the size when none are).
    uint32_t fitleft;
    uint32_t fitright;
    uint32_t clean;
};

// Heap header, at the start of every heap.
struct alignas(16) zt_tlowmemheap
{
    uint32_t flags;            // bit 0: custom heap, never returned to the platform
    uint32_t size;             // bytes of the heap including this header
    uint32_t highwater;        // highest end offset ever reached by a used block; the bytes
                               // from one block header past it on were never written and
                               // stand for the debug fill value
    uint32_t fitroot;          // root of the index of free blocks by (size, address), or 0
    zt_tlowmemblock* usedhead; // most recently allocated used block
    zt_tlowmemblock* freehead; // free block with the lowest address
};

using zt_lowmem_errorcallback = void (*)(const char* message, zt_tlowmemblock* block);
using zt_lowmem_idcallback = void (*)(zt_tlowmemblock* block);

struct zt_tlowmem
{
    uint32_t total; // sum of the heap sizes; 0 while not initialised
    uint32_t totalmax;
    uint32_t maxused; // highest sum of the heaps' high-water marks
    uint32_t nextid;
    zt_lowmem_errorcallback errorcallback;
    uint32_t watchedid;
    zt_lowmem_idcallback idcallback;
    uint32_t growsize; // size of the first heap, default size of later heaps
    int32_t nbheap;
    zt_tlowmemheap** heaps;  // heap table, taken from the platform
    zt_tlowmemheap* primary; // searched before all other heaps
};

extern zt_tlowmem ptr_tlowmem;

constexpr uint32_t ZT_LOWMEM_ALIGN = 16;
constexpr uint32_t ZT_LOWMEM_HEAPHEADER = sizeof(zt_tlowmemheap);
constexpr uint32_t ZT_LOWMEM_BLOCKHEADER = sizeof(zt_tlowmemblock);
// Header bytes covered by the CRC.
constexpr int ZT_LOWMEM_CRCSIZE = offsetof(zt_tlowmemblock, crc);
// Smallest block an allocation makes: a header and one alignment unit of data.
constexpr uint32_t ZT_LOWMEM_MINBLOCK = ZT_LOWMEM_BLOCKHEADER + ZT_LOWMEM_ALIGN;
// High-water mark of a fresh heap: its header and the header of its one free block.
constexpr uint32_t ZT_LOWMEM_FIRSTMARK = ZT_LOWMEM_HEAPHEADER + ZT_LOWMEM_BLOCKHEADER;
// Extra bytes of a heap made for one large request, and the slack of the fallback size.
constexpr uint32_t ZT_LOWMEM_GROWEXTRA = 65536;
constexpr uint32_t ZT_LOWMEM_HEAPSLACK = 4096;
constexpr uint32_t ZT_LOWMEM_CUSTOM = 1;
constexpr int ZT_LOWMEM_FILL = 0x88;
// What the size statistics answer before initialisation.
constexpr uint32_t ZT_LOWMEM_NOTINIT = 8000000;

void zt_lowmem_init(unsigned int size);
void zt_lowmem_reset();
void zt_lowmem_addcustomheap(void* memory, unsigned int size);
zt_tlowmemheap* zt_lowmem_getprimaryheap();
void zt_lowmem_setprimaryheap(zt_tlowmemheap* heap);
void zt_lowmem_setidcallback(zt_lowmem_idcallback callback, unsigned int id);
void zt_lowmem_setcrccallback(zt_lowmem_errorcallback callback);

void* zt_lowmem_allocdebug(unsigned int size, const char* file, int line);
// True when an allocation of size bytes would succeed now, in a heap or in a new heap from the
// platform, where asking for it could end in the fatal out-of-memory report. Loaders ask it
// before they allocate what a file's sizes call for, and refuse the file when it is false.
bool zt_lowmem_canalloc(int64_t size);
// True when count requests of total bytes in all, made one after another, would all succeed now.
// A heap added for a request takes more than the request, so that requests which would fit
// together in the platform's memory need not fit one after another: loaders whose reading
// allocates in several steps ask this one.
bool zt_lowmem_canallocseries(int64_t total, int count);
void* zt_lowmem_clearallocdebug(unsigned int size, const char* file, int line);
void* zt_lowmem_copyallocdebug(const void* source, unsigned int size, const char* file, int line);
void* zt_lowmem_allocaligndebug(unsigned int size, int align, const char* file, int line);
void zt_lowmem_deallocdebug(void* address, const char* file, int line);
void zt_lowmem_deallocaligndebug(void* address, const char* file, int line);
void* zt_lowmem_reallocdebug(void* address, unsigned int size, const char* file, int line);
unsigned int zt_lowmem_getsize(const void* address);
unsigned int zt_lowmem_getsizealign(const void* address);
void zt_lowmem_checkalldebug(const char* file, int line);
[[noreturn]] void zt_lowmem_error(const char* message, zt_tlowmemblock* block);

// Statistics; the walks visit the heaps in table order.
int zt_lowmem_getnbheap();
zt_tlowmemheap* zt_lowmem_getheap(int index);
unsigned int zt_lowmem_gettotal();
unsigned int zt_lowmem_gettotalmax();
unsigned int zt_lowmem_getmaxused();
unsigned int zt_lowmem_getfree();
unsigned int zt_lowmem_getlargest();
unsigned int zt_lowmem_getused();
int zt_lowmem_getnbusedblock();
int zt_lowmem_getnbfreeblock();
unsigned int zt_lowmem_getheapmaxused(int index);
unsigned int zt_lowmem_getheapfree(int index);
unsigned int zt_lowmem_getheaplargest(int index);
unsigned int zt_lowmem_getheapused(int index);
int zt_lowmem_getheapnbusedblock(int index);
int zt_lowmem_getheapnbfreeblock(int index);

// Used blocks by index: heaps in table order, each heap's used list from its newest block.
void* zt_lowmem_getblock(int index);
unsigned int zt_lowmem_getblocksize(int index);
int zt_lowmem_getblockid(int index);
char* zt_lowmem_getblockfile(int index);
int zt_lowmem_getblockline(int index);
int zt_lowmem_getfile(char* destination, int index);
int zt_lowmem_getline(int index);

void zt_lowmem_printblock(unsigned int minimumsize);
void zt_lowmem_printstatus();
// The heap graph along the bottom 274 pixels of the 2D screen: one column per total / width
// bytes of the heaps, as high as the share of its bytes in use (green and red heaps in turn).
// Drawn through the graph plugged in; without one it is only the check of debug mode 2 (and
// the console says once that no graph is plugged in).
void zt_lowmem_drawheap();

// The heap graph's drawing on the screen, the toolkit's (which titles it in its font), plugged
// in by the shell's composition call: the width in pixels, the title band and background, and one column
// of count bytes in use out of percolumn, in the colour of the heap's rank.
struct zt_tlowmemgraph
{
    int (*width)();
    void (*frame)();
    void (*column)(int column, uint32_t count, uint32_t percolumn, int heap);
};
// Plugs the graph in; null unplugs it.
void zt_lowmem_setgraph(const zt_tlowmemgraph* graph);
// Clamps the window offset/length inside the heap that holds address.
void zt_lowmem_getvalidaddress(const void* address, int* offset, int* length);

class zt_lowmem
{
public:
    static void addcustomheap(void* memory, unsigned int size) { zt_lowmem_addcustomheap(memory, size); }
    static zt_tlowmemheap* getprimaryheap() { return zt_lowmem_getprimaryheap(); }
    static void setprimaryheap(zt_tlowmemheap* heap) { zt_lowmem_setprimaryheap(heap); }
    static void* alloc(unsigned int size) { return zt_lowmem_allocdebug(size, "zt_lowmem.hpp", __LINE__); }
    static void* allocalign(unsigned int size, int align)
    {
        return zt_lowmem_allocaligndebug(size, align, "zt_lowmem.hpp", __LINE__);
    }
    static void dealloc(void* address) { zt_lowmem_deallocdebug(address, "zt_lowmem.hpp", __LINE__); }
    static void deallocalign(void* address) { zt_lowmem_deallocaligndebug(address, "zt_lowmem.hpp", __LINE__); }
    static unsigned int getused() { return zt_lowmem_getused(); }
};
