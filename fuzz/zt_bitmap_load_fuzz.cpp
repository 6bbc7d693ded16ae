// Arbitrary bytes as a .pkd picture, read through a memory file: the loader gives a picture
// only with sizes, depth and crunch level it can hold and pixel data that fits the file, its
// pixels can then be read (unpacking the data) and the picture freed, and nothing else stays
// allocated.
#include "engine/image/zt_bitmap.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

#include <cstdint>

namespace {
// Pictures bigger than this are real only with the memory they need; their pixels are not read.
constexpr int64_t kReadPixels = 1 << 20;

void run(int)
{
    zt_tbitmap* picture = zt_bitmap_load("fuzz.pkd");
    if (picture == nullptr)
        return;
    int w = zt_bitmap_getsizex(picture);
    int h = zt_bitmap_getsizey(picture);
    int bits = zt_bitmap_getbitpixel(picture);
    zt_fuzzmemory_check(w > 0 && h > 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32));
    if (static_cast<int64_t>(w) * h <= kReadPixels) {
        int a, r, g, b;
        zt_bitmap_getpixel(picture, w - 1, h - 1, &a, &r, &g, &b);
        zt_fuzzmemory_check(zt_bitmap_getcrunch(picture) == 0 && zt_bitmap_getsize(picture) == w * h * (bits / 8));
        zt_fuzzmemory_check(a >= 0 && a <= 255 && r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
    }
    zt_bitmap_free(picture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 262144)
        return 0;
    return zt_fuzzmemory_run("fuzz.pkd", data, size, run);
}
