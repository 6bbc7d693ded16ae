// Arbitrary .txc files through the texture cache's readers and the picture reader of .txc
// files: the header answers nothing for a file that fails, every stored texture that comes back
// has the depth and size of its type and is a picture the module can hold, and widening it back
// into a picture stays inside its buffers.
#include "engine/scene3d/zt_material3d.hpp"
#include "fuzz/zt_bitmapfuzz.hpp"

namespace {
constexpr const char kName[] = "fuzz.txc";
// Depth of each stored type: 8-bit, zttc blocks held as bytes, 16-bit kinds, 24 and 32 bits.
constexpr int kDepth[ZT_MATERIAL3D_STOREDTYPES] = {8, 8, 8, 16, 16, 16, 24, 32};

void checkstored(int type, int side)
{
    zt_tbitmap* texture = zt_material3d_loadtxc(kName, type, side);
    if (texture == nullptr)
        return;
    zt_fuzzmemory_check(texture->bitpixel == kDepth[type] && texture->crunch == 0);
    if (type == 1 || type == 2)
        zt_fuzzmemory_check(texture->sizey == 1);
    else
        zt_fuzzmemory_check(texture->sizex == side && texture->sizey == side);
    zt_bitmapfuzz_check(texture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run(kName, data, size, [](int) {
        int alpha = -1, side = -1;
        if (zt_material3d_getinfotxc(kName, &alpha, &side) == 0)
            zt_fuzzmemory_check(alpha == 0 && side == 0);
        for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
            checkstored(type, side);
        zt_bitmapfuzz_check(zt_bitmap_loadtxc(kName));
    });
}
