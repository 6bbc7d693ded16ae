#include "engine/image/zt_bitmappkr.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmappkr.cpp";
constexpr int kHeader = 50;
constexpr int kPixels = kHeader + ZT_BITMAP_PALETTEENTRIES * 3;
constexpr int kLargestSide = 65536;
constexpr char kTrailer[] = "Q_Voskerin_Lux";

bool sametext(const unsigned char* at, const char* text, int count)
{
    char a[8] = {}, b[8] = {};
    std::memcpy(a, at, static_cast<size_t>(count));
    std::memcpy(b, text, static_cast<size_t>(count));
    return zt_str_cmpcase(a, b) == 0;
}

// The number of "0x" followed by the four characters at.
int hexfield(const unsigned char* at)
{
    char text[8] = "0x";
    std::memcpy(text + 2, at, 4);
    return zt_str_dectoint(text);
}

// The pixel data: raw files must hold every pixel (the trailer after them is not kept); files
// packed with method 1 keep what follows the palette as level-1 data.
bool readpixels(zt_tbitmap* b, const zt_tbitmapfile& file, bool packed)
{
    const int stored = file.size - kPixels;
    const int64_t raw = static_cast<int64_t>(b->sizex) * b->sizey;
    if (packed ? stored < 1 || !zt_bitmap_fitsdata(raw, stored, ZT_CRUNCH_MAXRATIO) : stored < raw)
        return false;
    b->crunch = packed ? 1 : 0;
    b->size = packed ? stored : static_cast<int32_t>(raw);
    b->picture = static_cast<unsigned char*>(zt_mem_copyallocdebug(file.data + kPixels, b->size, kFile, __LINE__));
    return true;
}

zt_tbitmap* readpkr(const char* name, const zt_tbitmapfile& file)
{
    if (file.size < kPixels || !sametext(file.data, "SKENO ", 6) || !sametext(file.data + 16, "00FF", 4))
        return nullptr;
    const int sizex = hexfield(file.data + 6) + 1, sizey = hexfield(file.data + 11) + 1;
    if (!zt_bitmap_isvalidsize(sizex, sizey, 8))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newrecord(name);
    b->sizex = sizex;
    b->sizey = sizey;
    b->bitpixel = 8;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        const unsigned char* rgb = file.data + kHeader + i * 3;
        zt_bitmap_setopaque(b, i, rgb[0], rgb[1], rgb[2]);
    }
    if (readpixels(b, file, sametext(file.data + 21, "FC", 2)))
        return b;
    zt_bitmap_free(b);
    return nullptr;
}

// The last four hexadecimal digits of value, as the engine's number text writes them.
std::string lastdigits(int value)
{
    char text[ZT_STR_SIZE];
    zt_str_inttohex(text, value);
    return std::string(text + zt_str_getsize(text) - 4);
}

// The file of an 8-bit picture: the header, the palette's colours, the pixels, the trailer.
std::string encodepkr(const zt_tbitmap* copy)
{
    std::string bytes = "SKENO " + lastdigits(copy->sizex - 1) + "*" + lastdigits(copy->sizey - 1) +
                        " 00FF NC 00000000" + std::string(17, ' ') + '\x1A';
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        bytes.append(reinterpret_cast<const char*>(copy->palette + i * 4 + 1), 3);
    bytes.append(reinterpret_cast<const char*>(copy->picture), static_cast<size_t>(copy->size));
    return bytes + kTrailer;
}
} // namespace

zt_tbitmap* zt_bitmap_loadpkr(const char* name) { return readpkr(name, zt_tbitmapfile(name)); }

int zt_bitmap_savepkr(zt_tbitmap* bitmap, const char* name)
{
    return zt_bitmap_writecopy(bitmap, name, 8, kLargestSide, encodepkr);
}

void* zt_gbitmap_loadpkr() { return zt_bitmap_loadbinding(zt_bitmap_loadpkr); }
int zt_gbitmap_savepkr() { return zt_bitmap_savebinding(zt_bitmap_savepkr, __LINE__); }
