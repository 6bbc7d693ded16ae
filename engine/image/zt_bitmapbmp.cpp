/*
 * Decodes an uncompressed BMP held in memory into a new picture record. readbmp checks the header
 * and the size limits before it creates the record, then fills the palette and copies the rows.
 * The pixels stay in file layout until zt_bitmap_fromfileorder runs as the last step.
 */
#include "engine/image/zt_bitmapbmp.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmapbmp.cpp";
constexpr int kSignature = 19778; // "BM"
constexpr int kFileHeader = 14;

struct bmpheader
{
    // 64 bits hold the unsigned file fields unchanged and let a height of -2147483648 be negated;
    // the result is then refused by the INT32_MAX test.
    int64_t offset, headersize, sizex, sizey;
    int bits, compression, colours;
};

// Row i of the file, which goes into picture row i for top-down files, else from the bottom.
void readrows(const zt_tbitmapreader& r, zt_tbitmap* b, const bmpheader& h)
{
    const int64_t row = static_cast<int64_t>(b->sizex) * (h.bits / 8);
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 ×
    // 4 = 16 bytes for 15 bytes of pixels.
    const int64_t stride = (static_cast<int64_t>(b->sizex) * h.bits + 31) / 32 * 4;
    for (int i = 0; i < b->sizey; i++) {
        const int64_t at = h.offset + i * stride;
        // A file that ends early gives a partial last row and stops the loop; the remaining pixels
        // keep the zeros of the cleared allocation.
        const int64_t held = std::min<int64_t>(row, r.size - at);
        if (held <= 0)
            break;
        const int y = h.sizey < 0 ? i : b->sizey - 1 - i;
        std::memcpy(zt_bitmap_pixeladdress(b, 0, y), r.data + at, static_cast<size_t>(held));
    }
}

zt_tbitmap* readbmp(const char* name, const zt_tbitmapfile& file)
{
    zt_tbitmapreader r{file.data, file.size};
    if (r.u16le() != kSignature)
        return nullptr;
    bmpheader h{};
    r.skip(8);
    h.offset = r.u32le();
    h.headersize = r.u32le();
    h.sizex = static_cast<int32_t>(r.u32le());
    h.sizey = static_cast<int32_t>(r.u32le());
    r.skip(2);
    h.bits = r.u16le();
    h.compression = static_cast<int>(r.u32le());
    r.skip(12);
    h.colours = static_cast<int>(r.u32le());
    const int64_t sizey = h.sizey < 0 ? -h.sizey : h.sizey;
    if (r.overrun || (h.bits != 8 && h.bits != 16 && h.bits != 24) || h.compression != 0 || h.sizex < 1 || sizey < 1 ||
        sizey > INT32_MAX || !zt_bitmap_isvalidsize(static_cast<int>(h.sizex), static_cast<int>(sizey), h.bits))
        return nullptr;
    const int64_t raw = zt_bitmap_rawsize(static_cast<int>(h.sizex), static_cast<int>(sizey), h.bits);
    if (!zt_bitmap_fitsdata(raw, file.size, 1) || !zt_lowmem_canalloc(raw))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newrecord(name);
    b->sizex = static_cast<int>(h.sizex);
    b->sizey = static_cast<int>(sizey);
    b->bitpixel = h.bits;
    b->size = static_cast<int32_t>(raw);
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    if (h.bits == 8) {
        const int colours =
            h.colours > 0 && h.colours < ZT_BITMAP_PALETTEENTRIES ? h.colours : ZT_BITMAP_PALETTEENTRIES;
        // The table follows the header, whatever its size: 14 + 40 = 54 for the common one.
        r.seek(kFileHeader + h.headersize);
        // Gives every index a defined colour, even beyond a short or cut-off table.
        for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
            zt_bitmap_setopaque(b, i, 0, 0, 0);
        for (int i = 0; i < colours && r.has(4); i++) {
            // The declarators are evaluated left to right, which matches the blue, green, red
            // order in the file.
            const int blue = r.u8(), green = r.u8(), red = r.u8();
            r.skip(1);
            zt_bitmap_setopaque(b, i, red, green, blue);
        }
    } else {
        zt_bitmap_setdefaultpalette(b, 0);
    }
    readrows(r, b, h);
    zt_bitmap_fromfileorder(b);
    return b;
}
} // namespace

// The temporary file object lives until readbmp returns, so the reader's data pointer stays valid
// throughout.
zt_tbitmap* zt_bitmap_loadbmp(const char* name) { return readbmp(name, zt_tbitmapfile(name)); }

void* zt_gbitmap_loadbmp() { return zt_bitmap_loadbinding(zt_bitmap_loadbmp); }
