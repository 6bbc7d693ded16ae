// Feeds arbitrary bytes to the chunk reader: walks the tree of chunks of a few tags, reading
// typed values, fixed and packed strings and packed data from every chunk it finds.
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <sanitizer/asan_interface.h>

namespace {
const char* const kTags[] = {"ROOT", "NAME", "DATA", "pack"};
constexpr int kMaxDepth = 4;
constexpr int kMaxSiblings = 64;
// Claimed unpacked sizes are taken modulo this: a refused stream zero-fills its whole
// destination, and sizes far above what small inputs can unpack to only cost time.
constexpr int kMaxUnpacked = 1 << 13;

// A destination of exactly size bytes in a buffer reused by every read (a heap block per read
// cost more than most reads): the rest of the buffer is poisoned, so that the sanitizer reports
// any access outside the size as it would on a block of that size.
unsigned char* destination(int size)
{
    constexpr int kGuard = 16;
    alignas(16) static unsigned char buffer[kGuard + kMaxUnpacked + kGuard];
    ASAN_POISON_MEMORY_REGION(buffer, sizeof buffer);
    ASAN_UNPOISON_MEMORY_REGION(buffer + kGuard, static_cast<size_t>(size));
    return buffer + kGuard;
}

void read_chunck(int handle)
{
    int value = 0;
    zt_filechunck_readint(handle, &value);
    int stored = 0;
    int size = 0;
    zt_filechunck_readint(handle, &stored);
    zt_filechunck_readint(handle, &size);
    size = static_cast<int>(static_cast<unsigned>(size) % kMaxUnpacked);
    zt_filechunck_readdata(handle, stored, size, destination(size), value & 7);
    char text[512];
    zt_filechunck_readpackedstring(handle, text);
    float real = 0;
    zt_filechunck_readfloat(handle, &real);
    zt_filechunck_seek(handle, zt_filechunck_getcurrentstart(handle) + 8, 0);
    zt_filechunck_readstring(handle, text);
}

void walk(int handle, int limit, int depth)
{
    if (depth == kMaxDepth)
        return;
    for (const char* tag : kTags) {
        int start = 0;
        for (int n = 0; n < kMaxSiblings && zt_filechunck_openread(handle, limit, tag, start) >= 0; n++) {
            walk(handle, limit, depth + 1);
            read_chunck(handle);
            start = zt_filechunck_close(handle);
        }
    }
}

void run(int size)
{
    int handle = -1;
    zt_file_open("chunck.bin", &handle, 1);
    walk(handle, size, 0);
    zt_fuzzmemory_check(zt_filechunck_getsize(handle) == 0);
    zt_file_close(handle);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("chunck.bin", data, size, run);
}
