/*
 * Reads TGA pictures into bitmap records and writes pictures back as 32-bit true colour. Loading
 * parses the fixed header, refuses kinds, depths and sides it cannot take before a record is made,
 * then moves one reader past the id text and the colour map to the pixels. These are copied or
 * unpacked as stored, and only afterwards are rows turned over and channels put in the engine's
 * order. A refusal leaves its reason with zt_bitmap_setloadfailure and gives null. Saving hands an
 * encoder to zt_bitmap_writecopy, which calls for a 32-bit copy.
 */
#include "engine/image/zt_bitmaptga.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmaptga.cpp";
constexpr int kHeader = 18;
constexpr int kLargestSide = 65535;
constexpr int kTopDown = 0x20;
// The most that run-length packing can gain, rounded up: one header byte and one 4-byte pixel give
// 128 pixels, so 5 bytes become 512, about 102 to 1, and smaller pixels gain less.
constexpr int kRunRatio = 128;

struct tgaheader
{
    int idlength, maptype, type, mapfirst, maplength, mapentry, sizex, sizey, bits, descriptor;
};

// The fields are read in file order, since each read moves the reader on; it ends just after the
// 18 header bytes. The four bytes skipped are the picture's origin, which plays no part in
// loading.
tgaheader readheader(zt_tbitmapreader& r)
{
    tgaheader h{};
    h.idlength = r.u8();
    h.maptype = r.u8();
    h.type = r.u8();
    h.mapfirst = r.u16le();
    h.maplength = r.u16le();
    h.mapentry = r.u8();
    r.skip(4);
    h.sizex = r.u16le();
    h.sizey = r.u16le();
    h.bits = r.u8();
    h.descriptor = r.u8();
    return h;
}

// The colour map's first 256 entries, read as blue, green, red whatever its declared entry
// size; entries the map does not hold are opaque black.
void readmap(zt_tbitmapreader& r, zt_tbitmap* b, const tgaheader& h)
{
    const int64_t bytes = (static_cast<int64_t>(h.maplength) * h.mapentry + 7) / 8;
    // The map may declare more than the file holds, so an entry is taken only while all three of
    // its bytes are there: 256 entries need 768 bytes.
    const int64_t held = std::min<int64_t>(bytes, r.left());
    const unsigned char* map = r.at();
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES && (i + 1) * 3 <= held; i++)
        zt_bitmap_setopaque(b, i, map[i * 3 + 2], map[i * 3 + 1], map[i * 3]);
    // The whole declared map is passed, including what lies beyond 256 entries, because the pixels
    // start after it.
    r.skip(bytes);
}

// The pixels as stored in the file into b's buffer, unpacked for the run-length types; false
// when the file ends before every pixel is given.
bool readpixels(zt_tbitmapreader& r, zt_tbitmap* b, const tgaheader& h)
{
    const unsigned char* source = r.at();
    // Types below 9 are raw; the copy relies on readtga having checked that b->size bytes are
    // left.
    if (h.type < 9) {
        std::memcpy(b->picture, source, static_cast<size_t>(b->size));
        return true;
    }
    unsigned char* destination = b->picture;
    zt_bitmap_tgadecrunch(&source, source + r.left(), &destination, b->size, h.bits / 8);
    // A source that ran out leaves the destination short of the buffer's end.
    return destination == b->picture + b->size;
}

// Why a file is refused: the reason, then a number and the text after it when number is set.
std::nullptr_t refuse(const char* reason, int64_t number = -1, const char* after = "")
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, reason);
    if (number >= 0) {
        zt_str_appendlongdec(text, number);
        zt_str_append(text, after);
    }
    zt_bitmap_setloadfailure(text);
    return nullptr;
}

// Swaps rows in place from the outside in: of 5 rows, 0 and 4 change places, then 1 and 3, and row
// 2 stays.
void reverserows(zt_tbitmap* b)
{
    const int row = b->sizex * (b->bitpixel / 8);
    for (int top = 0, bottom = b->sizey - 1; top < bottom; top++, bottom--)
        std::swap_ranges(zt_bitmap_pixeladdress(b, 0, top), zt_bitmap_pixeladdress(b, 0, top) + row,
                         zt_bitmap_pixeladdress(b, 0, bottom));
}

zt_tbitmap* readtga(const char* name, const zt_tbitmapfile& file)
{
    zt_tbitmapreader r{file.data, file.size};
    const tgaheader h = readheader(r);
    if (h.type != 1 && h.type != 2 && h.type != 9 && h.type != 10)
        return refuse("a TGA file of a kind the engine does not read (it reads colour-mapped and true-colour "
                      "pixels, image types 1, 2, 9 and 10; grey ones are types 3 and 11): type ",
                      h.type);
    if (!zt_bitmap_isdepth(h.bits))
        return refuse("a TGA file of a depth the engine does not read (8, 16, 24 or 32 bits per pixel): ", h.bits,
                      " bits");
    if (!zt_bitmap_isvalidsize(h.sizex, h.sizey, h.bits))
        return refuse("a TGA file of sides no picture may have (1 or more, and at most ", ZT_CRUNCH_MAXSIZE,
                      " bytes of pixels)");
    r.skip(h.idlength);
    // From here on a refusal has to free the record before it returns.
    zt_tbitmap* b = zt_bitmap_newrecord(name);
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        zt_bitmap_setopaque(b, i, 0, 0, 0);
    // This runs for true-colour files too, since a map they carry still has to be passed; a map
    // length of 0 takes no bytes.
    readmap(r, b, h);
    const int64_t raw = zt_bitmap_rawsize(h.sizex, h.sizey, h.bits);
    const bool runs = h.type >= 9;
    // Raw pixels must all be there; packed ones are unpacked to the end, or refused after.
    if (runs ? !zt_bitmap_fitsdata(raw, r.left(), kRunRatio) : r.left() < raw) {
        zt_bitmap_free(b);
        return refuse("a TGA file cut short: its pixels take ", raw, " bytes, more than the file holds");
    }
    // Asked before the buffer is allocated, so that a picture too large for memory ends as a
    // refusal with a reason.
    if (!zt_lowmem_canalloc(raw)) {
        zt_bitmap_free(b);
        return refuse("a TGA file too large for the memory left: its pixels take ", raw, " bytes");
    }
    b->sizex = h.sizex;
    b->sizey = h.sizey;
    b->bitpixel = h.bits;
    b->size = static_cast<int32_t>(raw);
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    if (!readpixels(r, b, h)) {
        zt_bitmap_free(b);
        return refuse("a TGA file cut short: its packed pixels end before the ", raw, " bytes of the picture");
    }
    // With this descriptor bit clear, the file's first row is the bottom one, while the record
    // keeps the top row first.
    if ((h.descriptor & kTopDown) == 0)
        reverserows(b);
    zt_bitmap_fromfileorder(b);
    // Only 8-bit pixels are indices into the map read above; deeper pictures get the default
    // palette in its place.
    if (b->bitpixel > 8)
        zt_bitmap_setdefaultpalette(b, 255);
    return b;
}

// A 32-bit top-down true-colour file: the header, then blue, green, red, alpha of each pixel.
std::string encodetga(const zt_tbitmap* copy)
{
    // Sides go low byte first: 640 is 0x280, written as 0x80 and 0x02. The map's entry size is 2
    // but its length is 0, so readmap counts (0 * 2 + 7) / 8 = 0 bytes and the pixels follow the
    // header directly.
    const unsigned char header[kHeader] = {0,
                                           0,
                                           2,
                                           0,
                                           0,
                                           0,
                                           0,
                                           2,
                                           0,
                                           0,
                                           0,
                                           0,
                                           static_cast<unsigned char>(copy->sizex),
                                           static_cast<unsigned char>(copy->sizex >> 8),
                                           static_cast<unsigned char>(copy->sizey),
                                           static_cast<unsigned char>(copy->sizey >> 8),
                                           32,
                                           kTopDown};
    std::string out(reinterpret_cast<const char*>(header), kHeader);
    const int64_t count = static_cast<int64_t>(copy->sizex) * copy->sizey;
    out.reserve(static_cast<size_t>(kHeader + count * 4));
    for (int64_t i = 0; i < count; i++) {
        // The copy holds alpha, red, green, blue, so taking the bytes backwards gives the file's
        // order.
        const unsigned char* p = copy->picture + i * 4;
        const char bgra[4] = {static_cast<char>(p[3]), static_cast<char>(p[2]), static_cast<char>(p[1]),
                              static_cast<char>(p[0])};
        out.append(bgra, 4);
    }
    return out;
}
} // namespace

zt_tbitmap* zt_bitmap_loadtga(const char* name)
{
    zt_tbitmapfile file(name);
    // For a size of 0 the number is -1, which makes refuse leave out both the number and the text
    // after it.
    if (file.size < kHeader)
        return refuse(file.size == 0 ? "an empty or missing file" : "a TGA file cut short: it holds less than the ",
                      file.size == 0 ? -1 : kHeader, " bytes of a TGA header");
    return readtga(name, file);
}

// Packets may run on from one row into the next. With 3-byte pixels, header 0x83 writes the next
// pixel 4 times, 12 bytes out of 4, and header 0x02 copies the 9 bytes that follow. Each pass uses
// up at least its header byte, so the loop ends on a cut source too.
void zt_bitmap_tgadecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count, int bytes)
{
    const unsigned char* s = *source;
    unsigned char* d = *destination;
    unsigned char* const last = d + count;
    while (d < last && s < end) {
        const int header = *s++;
        const int pixels = (header & 127) + 1;
        const bool run = header >= 128;
        // Both limits are tested for a whole pixel, so a packet claiming more than fits is cut at
        // a pixel boundary.
        for (int i = 0; i < pixels && d + bytes <= last && s + bytes <= end; i++) {
            std::memcpy(d, s, static_cast<size_t>(bytes));
            d += bytes;
            if (!run)
                s += bytes;
        }
        // The source stood still during the run and now steps over the repeated pixel, or to the
        // end when that pixel is cut.
        if (run)
            s = s + bytes <= end ? s + bytes : end;
        if (d + bytes > last)
            break;
    }
    *source = s;
    *destination = d;
}

int zt_bitmap_savetga(zt_tbitmap* bitmap, const char* name)
{
    return zt_bitmap_writecopy(bitmap, name, 32, kLargestSide, encodetga);
}

void* zt_gbitmap_loadtga() { return zt_bitmap_loadbinding(zt_bitmap_loadtga); }
int zt_gbitmap_savetga() { return zt_bitmap_savebinding(zt_bitmap_savetga, __LINE__); }
