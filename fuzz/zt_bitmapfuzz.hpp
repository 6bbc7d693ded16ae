// Shared body of the picture loader fuzz targets: the input is installed as a memory file of
// the loader's extension; a picture that comes back must be one the module can hold, and every
// pixel access (which unpacks a packed picture) must stay inside its buffers.
#pragma once
#include "engine/image/zt_bitmap.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>

constexpr int kZtBitmapFuzzUnpackLimit = 1 << 20;

inline void zt_bitmapfuzz_check(zt_tbitmap* b)
{
    if (b == nullptr)
        return;
    zt_fuzzmemory_check(zt_bitmap_isvalidsize(b->sizex, b->sizey, b->bitpixel));
    zt_fuzzmemory_check(b->crunch >= 0 && b->crunch <= ZT_BITMAP_MAXCRUNCH && b->palette != nullptr);
    if (b->crunch == 0)
        zt_fuzzmemory_check(b->size == zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel));
    // A packed picture that unpacks to more than the harness's heap can hold alongside its work
    // buffers stops the run through the allocator's out-of-memory report, which is the designed
    // answer, not a fault: such pictures are checked without unpacking.
    if (b->crunch != 0 && zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel) > kZtBitmapFuzzUnpackLimit) {
        zt_bitmap_free(b);
        return;
    }
    zt_bitmap_getrawpixel(b, b->sizex - 1, b->sizey - 1);
    zt_fuzzmemory_check(b->crunch == 0 && b->size == zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel));
    int a, r, g, bl;
    zt_bitmap_getpixel(b, 0, 0, &a, &r, &g, &bl);
    zt_bitmap_free(b);
}

// Runs loader over the input as the memory file name.
inline int zt_bitmapfuzz_run(const char* name, zt_tbitmap* (*loader)(const char*), const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run(name, data, size, [&](int) { zt_bitmapfuzz_check(loader(name)); });
}
