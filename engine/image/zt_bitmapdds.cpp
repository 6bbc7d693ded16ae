/*
 * Loads a DDS file by checking its header, working out how many tile bytes the picture needs and
 * handing a zero-filled copy of them to the zttc decoder. Every size check comes before the
 * picture and the tile buffer are allocated, and any failed check returns null.
 */
#include "engine/image/zt_bitmapdds.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmapdds.cpp";
// Tiles start after the four signature bytes and the 124-byte header.
constexpr int kData = 128;
// A tile of 16 pixels at 32 bits from 8 bytes (DXT1 at 24 bits: 6 to 1).
constexpr int kTileRatio = 8;

bool sametext(const unsigned char* at, const char* text)
{
    // The file's code has no terminator; the fifth byte, left zero, supplies it for the text
    // compare.
    char a[5] = {};
    std::memcpy(a, at, 4);
    return zt_str_cmpcase(a, text) == 0;
}

// The zttc mode of the four-character code: 0 for DXT1, 1 for DXT3, 2 for DXT5; -1 otherwise.
int modeof(const unsigned char* code)
{
    if (sametext(code, "dxt1"))
        return 0;
    if (sametext(code, "dxt3"))
        return 1;
    return sametext(code, "dxt5") ? 2 : -1;
}

zt_tbitmap* readdds(const zt_tbitmapfile& file)
{
    zt_tbitmapreader r{file.data, file.size};
    // This test also covers all header reads below, the last of which ends at byte 88.
    if (file.size < kData || !sametext(file.data, "dds "))
        return nullptr;
    r.skip(4);
    const uint32_t headersize = r.u32le();
    r.skip(4);
    const uint32_t height = r.u32le(), width = r.u32le();
    r.skip(4 * 14);
    const uint32_t formatsize = r.u32le();
    r.skip(4);
    const int mode = modeof(r.at());
    const int bits = mode == 0 ? 24 : 32;
    // The limits on width and height must be tested before the casts to int.
    if (headersize != 124 || formatsize != 32 || mode < 0 || width > INT32_MAX || height > INT32_MAX ||
        !zt_bitmap_isvalidsize(static_cast<int>(width), static_cast<int>(height), bits))
        return nullptr;
    // Partial tiles count as whole: 5 x 5 pixels take 2 x 2 tiles, 32 bytes for DXT1 and 64
    // otherwise.
    const int64_t tiles = (static_cast<int64_t>(width) + 3) / 4 * ((static_cast<int64_t>(height) + 3) / 4);
    const int64_t bytes = tiles * (mode == 0 ? 8 : 16);
    const int64_t raw = zt_bitmap_rawsize(static_cast<int>(width), static_cast<int>(height), bits);
    // The picture and its tiles are held at once.
    if (!zt_bitmap_fitsdata(raw, file.size - kData, kTileRatio) || !zt_lowmem_canalloc(raw + bytes))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_create("zttc", static_cast<int>(width), static_cast<int>(height), bits);
    if (b == nullptr)
        return nullptr;
    // Tiles the file does not hold decode from zero bytes.
    auto* data = static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned int>(bytes), kFile, __LINE__));
    // The smaller count guards both ends: a short file is not overread, and data after the first
    // image is ignored.
    std::memcpy(data, file.data + kData, static_cast<size_t>(std::min<int64_t>(bytes, file.size - kData)));
    zt_bitmap_convertfromzttc(b, data, mode);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    return b;
}
} // namespace

zt_tbitmap* zt_bitmap_loaddds(const char* name) { return readdds(zt_tbitmapfile(name)); }

void* zt_gbitmap_loaddds() { return zt_bitmap_loadbinding(zt_bitmap_loaddds); }
