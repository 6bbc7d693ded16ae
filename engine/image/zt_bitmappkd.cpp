#include "engine/image/zt_bitmappkd.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmappkd.cpp";
// Layouts of older files, by the version that wrote them.
constexpr int kNoVersion = 1280;
constexpr int kNameVersion = 1282;         // NAME and the size chunks from here on, HEAD before
constexpr int kBlockPaletteVersion = 1286; // PALE as the 1536-byte palette block from here on
constexpr int kLengthNameVersion = 6225;   // NAME as a length and bytes, PALE packed
constexpr int kPackedNameVersion = 6227;   // NAME as a packed string
constexpr int kHeadNameSize = 16;
constexpr int kPaletteMethod = 3;
constexpr int kRGBPalette = ZT_BITMAP_PALETTEENTRIES * 3;

int room(int handle) { return zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle); }

// Opens a child of the open PKRD chunk, searched from the start of its payload.
bool openchild(int handle, int limit, const char* tag) { return zt_filechunck_openread(handle, limit, tag, 0) >= 0; }

bool readint(int handle, int limit, const char* tag, int* value)
{
    if (!openchild(handle, limit, tag))
        return false;
    zt_filechunck_readint(handle, value);
    zt_filechunck_close(handle);
    return true;
}

// Reads at most count bytes of the open chunk into buffer; the rest of buffer stays as it is.
void readup(int handle, void* buffer, int count)
{
    int left = room(handle);
    zt_filechunck_read(handle, buffer, count < left ? count : left);
}

// A name of a version 6225 or 6226 chunk: a length and that many bytes, kept within the name
// field and the chunk (an impossible length gives an empty name).
void readlengthname(int handle, char* name)
{
    int length = 0;
    zt_filechunck_readint(handle, &length);
    if (length < 0 || length > ZT_STR_MAXLENGTH || length > room(handle))
        length = 0;
    zt_filechunck_read(handle, name, length);
    name[length] = 0;
}

bool readname(int handle, int limit, int version, char* name)
{
    if (!openchild(handle, limit, "NAME"))
        return false;
    if (version >= kPackedNameVersion)
        zt_filechunck_readpackedstring(handle, name);
    else if (version >= kLengthNameVersion)
        readlengthname(handle, name);
    else
        zt_filechunck_readstring(handle, name);
    zt_filechunck_close(handle);
    return true;
}

// The HEAD chunk of the oldest files: 16 bytes of name, an unused int32, then width, height,
// bits, crunch level and stored size.
bool readhead(int handle, int limit, zt_tbitmap* b)
{
    if (!openchild(handle, limit, "HEAD"))
        return false;
    readup(handle, b->name, kHeadNameSize);
    b->name[kHeadNameSize - 1] = 0;
    int unused = 0;
    zt_filechunck_readint(handle, &unused);
    for (int32_t* field : {&b->sizex, &b->sizey, &b->bitpixel, &b->crunch, &b->size})
        zt_filechunck_readint(handle, field);
    zt_filechunck_close(handle);
    return true;
}

bool readheader(int handle, int limit, int version, zt_tbitmap* b)
{
    if (version < kNameVersion)
        return readhead(handle, limit, b);
    return readname(handle, limit, version, b->name) && readint(handle, limit, "SIZX", &b->sizex) &&
           readint(handle, limit, "SIZY", &b->sizey) && readint(handle, limit, "BITP", &b->bitpixel) &&
           readint(handle, limit, "PACK", &b->crunch) && readint(handle, limit, "SIZE", &b->size);
}

// The palette of an 8-bit picture, by the layout of its version.
bool readpalette(int handle, int limit, int version, zt_tbitmap* b)
{
    if (!openchild(handle, limit, "PALE"))
        return false;
    if (version < kBlockPaletteVersion) {
        unsigned char rgb[kRGBPalette] = {};
        readup(handle, rgb, kRGBPalette);
        for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
            zt_bitmap_setpalette(b, i, 0, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    } else if (version < kLengthNameVersion) {
        readup(handle, b->palette, ZT_BITMAP_PALETTEBLOCK);
    } else {
        zt_filechunck_readdata(handle, room(handle), ZT_BITMAP_PALETTEENTRYBYTES, b->palette, kPaletteMethod);
        zt_bitmap_updatepalette(b);
    }
    zt_filechunck_close(handle);
    return true;
}

// What a level can unpack from one stored byte at most: the compression methods, then a block
// codec behind method 5, method 9, and method 9 behind method 3.
int64_t expansion(int level)
{
    if (level <= 5)
        return ZT_CRUNCH_MAXRATIO;
    if (level <= 8)
        return int64_t{ZT_CRUNCH_MAXRATIO} * 64;
    return level == 9 ? 128 : int64_t{ZT_CRUNCH_MAXRATIO} * 128;
}

// The record read from a file is one this module can hold: sides, depth and a level that holds
// it, raw data of at least the raw size, packed data no smaller than what can unpack to the
// picture (small pictures are always let through, so that nothing large is allocated for a few
// bytes of file).
bool sound(const zt_tbitmap* b)
{
    constexpr int64_t kSmallPicture = 1 << 20;
    if (!zt_bitmap_isvalidsize(b->sizex, b->sizey, b->bitpixel) || b->crunch < 0 || b->crunch > ZT_BITMAP_MAXCRUNCH ||
        !zt_bitmap_iscrunchdepth(b->crunch, b->bitpixel))
        return false;
    const int64_t raw = zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel);
    if (b->crunch == 0)
        return b->size >= raw;
    return b->size >= 1 && (raw <= kSmallPicture || raw <= b->size * expansion(b->crunch));
}

// The pixel data: at level 0 the raw bytes (a longer SIZE keeps only them), else SIZE bytes,
// which the chunk must hold.
bool readpicture(int handle, int limit, zt_tbitmap* b)
{
    if (!openchild(handle, limit, "PICT"))
        return false;
    if (b->crunch == 0)
        b->size = static_cast<int32_t>(zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel));
    const bool fits = b->size <= room(handle) && zt_lowmem_canalloc(b->size);
    if (fits) {
        b->picture = static_cast<unsigned char*>(zt_mem_allocdebug(b->size, kFile, __LINE__));
        zt_filechunck_read(handle, b->picture, b->size);
    }
    zt_filechunck_close(handle);
    return fits;
}

bool readrecord(int handle, int limit, zt_tbitmap* b)
{
    int version = kNoVersion;
    readint(handle, limit, "VERS", &version);
    if (!readheader(handle, limit, version, b) || !sound(b))
        return false;
    if (b->name[0] == 0)
        zt_str_copy(b->name, "Null_picture");
    if (b->bitpixel == 8 && !readpalette(handle, limit, version, b))
        return false;
    return readpicture(handle, limit, b);
}

} // namespace

zt_tbitmap* zt_bitmap_loadchunck(int handle, int limit, int offset)
{
    if (zt_filechunck_openread(handle, limit, "PKRD", offset) < 0)
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newrecord("");
    const bool read = readrecord(handle, limit, b);
    zt_filechunck_close(handle);
    if (read)
        return b;
    zt_bitmap_free(b);
    return nullptr;
}

int zt_bitmap_savechunck(zt_tbitmap* b, int handle)
{
    zt_filechunck_openwrite(handle, "PKRD");
    if (b != nullptr) {
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writepackedstringchunck(handle, "NAME", b->name);
        zt_filechunck_writeintchunck(handle, "SIZX", b->sizex);
        zt_filechunck_writeintchunck(handle, "SIZY", b->sizey);
        zt_filechunck_writeintchunck(handle, "BITP", b->bitpixel);
        zt_filechunck_writeintchunck(handle, "PACK", b->crunch);
        zt_filechunck_writeintchunck(handle, "SIZE", b->size);
        if (b->bitpixel == 8) {
            zt_filechunck_openwrite(handle, "PALE");
            zt_filechunck_writedata(handle, ZT_BITMAP_PALETTEENTRYBYTES, b->palette, kPaletteMethod);
            zt_filechunck_close(handle);
        }
        zt_filechunck_openwrite(handle, "PICT");
        zt_filechunck_write(handle, b->picture, b->size);
        zt_filechunck_close(handle);
    }
    return zt_filechunck_close(handle);
}

int zt_bitmap_save(zt_tbitmap* b, const char* name)
{
    if (b == nullptr)
        return -1;
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    zt_bitmap_savechunck(b, handle);
    return zt_filereplace_close(name, handle);
}

zt_tbitmap* zt_bitmap_load(const char* name)
{
    return zt_filechunck_loadfile(name, zt_bitmap_loadchunck);
}

int zt_gbitmap_save() { return zt_bitmap_savebinding(zt_bitmap_save, __LINE__); }

int zt_gbitmap_savechunck()
{
    auto* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_savechunck(b, zt_vek_argumentint(1)) : -1;
}

void* zt_gbitmap_load() { return zt_bitmap_loadbinding(zt_bitmap_load); }

void* zt_gbitmap_loadchunck()
{
    return zt_bitmap_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}
