/*
 * Loads an 8-bit PCX picture, whose header lies at the start of the file and whose palette lies in
 * the last 769 bytes, with the pixels between. The sizes are checked against that middle part
 * before the picture is allocated. The pixels are then unpacked as one stream into a temporary
 * buffer of stored rows, and the picture takes the width it needs from each.
 */
#include "engine/image/zt_bitmappcx.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmappcx.cpp";
constexpr int kHeader = 128;
constexpr int kPaletteTail = 769; // the byte 12 and 768 bytes of colours
// A run of two bytes gives at most 255 - 192 = 63 pixels, so 63 per byte is a limit no data
// exceeds.
constexpr int kRunRatio = 63;

zt_tbitmap* readpcx(const char* name, const zt_tbitmapfile& file)
{
    zt_tbitmapreader r{file.data, file.size};
    r.skip(1);
    const int version = r.u8(), encoding = r.u8(), bits = r.u8();
    const int xmin = r.u16le(), ymin = r.u16le(), xmax = r.u16le(), ymax = r.u16le();
    r.skip(4 + 48 + 1);
    const int planes = r.u8(), bytesperline = r.u16le();
    // Both bounds belong to the picture: 0 to 319 is 320 wide.
    const int sizex = xmax - xmin + 1, sizey = ymax - ymin + 1;
    const int data = file.size - kPaletteTail - kHeader;
    // The test of data comes before the look at the byte 12, whose index a very small file would
    // make negative.
    if (r.overrun || version != 5 || bits != 8 || planes != 1 || data < 0 || file.data[file.size - kPaletteTail] != 12)
        return nullptr;
    // Rows as stored: bytes per line, unless that is shorter than the picture.
    const int row = bytesperline > sizex ? bytesperline : sizex;
    const int64_t stored = static_cast<int64_t>(row) * sizey;
    if (sizex < 1 || sizey < 1 || !zt_bitmap_fitsdata(stored, data, encoding ? kRunRatio : 1))
        return nullptr;
    // The picture and its rows as stored are held at once.
    if (!zt_lowmem_canalloc(static_cast<int64_t>(sizex) * sizey + stored))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newpalettepicture(name, sizex, sizey);
    if (b == nullptr)
        return nullptr;
    const unsigned char* colours = file.data + file.size - kPaletteTail + 1;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        zt_bitmap_setopaque(b, i, colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2]);
    auto* rows =
        static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned int>(stored), kFile, __LINE__));
    const unsigned char* source = file.data + kHeader;
    unsigned char* destination = rows;
    // Runs may cross from one row to the next, since the whole picture is unpacked in one call.
    if (encoding != 0)
        zt_bitmap_pcxdecrunch(&source, source + data, &destination, static_cast<int>(stored));
    else
        std::memcpy(rows, source, static_cast<size_t>(data < stored ? data : stored));
    for (int y = 0; y < sizey; y++)
        std::memcpy(zt_bitmap_pixeladdress(b, 0, y), rows + static_cast<int64_t>(y) * row, static_cast<size_t>(sizex));
    zt_mem_deallocdebug(rows, kFile, __LINE__);
    return b;
}
} // namespace

zt_tbitmap* zt_bitmap_loadpcx(const char* name)
{
    zt_tbitmapfile file(name);
    return file.size >= kHeader + kPaletteTail ? readpcx(name, file) : nullptr;
}

void zt_bitmap_pcxdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count)
{
    const unsigned char* s = *source;
    unsigned char* d = *destination;
    unsigned char* const last = d + count;
    while (d < last && s < end) {
        const int v = *s++;
        // Pixels of 192 and above can only come as runs: 193 and 200 give one pixel of 200.
        if (v < 192) {
            *d++ = static_cast<unsigned char>(v);
            continue;
        }
        // A run byte at the very end has no value to repeat.
        if (s == end)
            break;
        const unsigned char repeated = *s++;
        for (int i = 0; i < v - 192 && d < last; i++)
            *d++ = repeated;
    }
    *source = s;
    *destination = d;
}

void* zt_gbitmap_loadpcx() { return zt_bitmap_loadbinding(zt_bitmap_loadpcx); }
