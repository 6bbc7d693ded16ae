/*
 * Loads a chunky 8-bit IFF picture in two stages. The inner chunks are located first by scanning
 * for their tags, each search from the same place, so their order in the file does not matter. The
 * body is then unpacked whole into a temporary buffer of padded rows, from which the visible part
 * of each row is copied into the picture. The checks come before both allocations, so the early
 * returns have nothing to free.
 */
#include "engine/image/zt_bitmapiff.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmapiff.cpp";
// Two bytes give at most 128 pixels, so one gives at most 64.
constexpr int kByteRunRatio = 64;

bool sametag(const unsigned char* at, const char* tag)
{
    char a[5] = {};
    std::memcpy(a, at, 4);
    return zt_str_cmpcase(a, tag) == 0;
}

struct iffheader
{
    int sizex = 0, sizey = 0, planes = 0, compression = 0;
};

zt_tbitmap* readiff(const char* name, const zt_tbitmapfile& file)
{
    int form = 0, formend = file.size;
    // The form type lies 8 bytes in, so the size is tested before it is compared.
    if (!zt_bitmap_findchunkiff(file.data, file.size, "FORM", &form, &formend) || form + 12 > file.size ||
        !sametag(file.data + form + 8, "PBM "))
        return nullptr;
    int header = form + 12, cmap = form + 12, body = form + 12;
    int headerend = file.size, cmapend = file.size, bodyend = file.size;
    if (!zt_bitmap_findchunkiff(file.data, file.size, "BMHD", &header, &headerend) ||
        !zt_bitmap_findchunkiff(file.data, file.size, "CMAP", &cmap, &cmapend) ||
        !zt_bitmap_findchunkiff(file.data, file.size, "BODY", &body, &bodyend))
        return nullptr;
    // Reading stops at the end of the header chunk, so a short one sets overrun.
    zt_tbitmapreader r{file.data, headerend, header + 8};
    iffheader h;
    h.sizex = r.u16be();
    h.sizey = r.u16be();
    r.skip(4);
    h.planes = r.u8();
    r.skip(1);
    h.compression = r.u8();
    // Rows are stored at an even length.
    const int row = h.sizex + (h.sizex & 1);
    // A picture of 5 x 3 has rows of 6 and 18 stored bytes.
    const int64_t stored = static_cast<int64_t>(row) * h.sizey;
    const int available = bodyend - body - 8;
    if (r.overrun || h.planes != 8 || !zt_bitmap_fitsdata(stored, available, h.compression ? kByteRunRatio : 1))
        return nullptr;
    // The picture and its rows as stored are held at once.
    if (!zt_lowmem_canalloc(static_cast<int64_t>(h.sizex) * h.sizey + stored))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newpalettepicture(name, h.sizex, h.sizey);
    if (b == nullptr)
        return nullptr;
    // A CMAP shorter than 768 bytes fills only as many entries as it has whole colours.
    for (int i = 0, at = cmap + 8; i < ZT_BITMAP_PALETTEENTRIES && at + 3 <= cmapend; i++, at += 3)
        zt_bitmap_setopaque(b, i, file.data[at], file.data[at + 1], file.data[at + 2]);
    auto* rows =
        static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned int>(stored), kFile, __LINE__));
    const unsigned char* source = file.data + body + 8;
    unsigned char* destination = rows;
    if (h.compression != 0)
        zt_bitmap_iffdecrunch(&source, file.data + bodyend, &destination, static_cast<int>(stored));
    else
        std::memcpy(rows, source, static_cast<size_t>(available < stored ? available : stored));
    for (int y = 0; y < h.sizey; y++)
        std::memcpy(zt_bitmap_pixeladdress(b, 0, y), rows + static_cast<int64_t>(y) * row,
                    static_cast<size_t>(h.sizex));
    zt_mem_deallocdebug(rows, kFile, __LINE__);
    return b;
}
} // namespace

bool zt_bitmap_findchunkiff(const unsigned char* data, int size, const char* tag, int* start, int* end)
{
    if (*start < 0 || *start >= size || *end > size)
        return false;
    // The scan moves byte by byte, and needs 8 bytes for tag and length.
    for (int at = *start; at < *end && at + 8 <= size; at++) {
        if (!sametag(data + at, tag))
            continue;
        zt_tbitmapreader r{data, size, at + 4};
        // Summed in 64 bits because the length can come close to 2^32; a tag at 12 with length 20
        // ends at 40, and a longer claim is cut to the file size.
        const int64_t last = static_cast<int64_t>(at) + r.u32be() + 8;
        *start = at;
        *end = static_cast<int>(last < size ? last : size);
        return true;
    }
    return false;
}

void zt_bitmap_iffdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count)
{
    const unsigned char* s = *source;
    unsigned char* d = *destination;
    unsigned char* const last = d + count;
    while (d < last && s < end) {
        const int n = *s++;
        if (n < 128) {
            for (int i = 0; i <= n && d < last && s < end; i++)
                *d++ = *s++;
        } else if (n > 128 && s < end) {
            // The bytes 254 and 7 give 257 - 254 = 3 pixels of 7; the run is cut when the output
            // is full.
            const unsigned char v = *s++;
            for (int i = 0; i < 257 - n && d < last; i++)
                *d++ = v;
        }
    }
    *source = s;
    *destination = d;
}

void* zt_gbitmap_loadiff() { return zt_bitmap_loadbinding(zt_bitmap_loadiff); }

zt_tbitmap* zt_bitmap_loadiff(const char* name) { return readiff(name, zt_tbitmapfile(name)); }
