#include "engine/image/zt_bitmap.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_crunchpicture.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/platform/zt_quindral.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>
#include <initializer_list>

namespace {
constexpr const char kFile[] = "zt_bitmap.cpp";
// Name layouts of the PKRD chunk this module reads: a length and bytes, then a packed string.
constexpr int kLengthNameVersion = 6225;
constexpr int kPackedNameVersion = 6227;
constexpr int kPaletteMethod = 3;
// Levels 1 to 5 are the compression methods; 6 to 8 the block codecs; 9 and 10 methods 9, 10.
constexpr int kMaxMethod = 5;
constexpr int kLastCodecLevel = 8;
constexpr int kCodecMethod = 5;

struct tglobalbitmap
{
    int flag = 15;
    int quantization = 0;
};
tglobalbitmap g_bitmap;

int rawsize(const zt_tbitmap* b) { return b->sizex * b->sizey * (b->bitpixel / 8); }

int roundbits(int bits) { return bits < 9 ? 8 : bits < 17 ? 16 : bits < 25 ? 24 : 32; }

void defaultpalette(zt_tbitmap* b)
{
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        int r = i >> 5, g = (i >> 3) & 3, bl = i & 7;
        zt_bitmap_setpalette(b, i, 0, r * 32 + r * 32 * 31 / 224, g * 64 + g * 64 * 63 / 192,
                             bl * 32 + bl * 32 * 31 / 224);
    }
}

uint16_t rgb565(int red, int green, int blue)
{
    return static_cast<uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | (blue & 0xFF) >> 3);
}

unsigned char* pixel(zt_tbitmap* b, int x, int y) { return b->picture + (y * b->sizex + x) * (b->bitpixel / 8); }

void readpixel(zt_tbitmap* b, int x, int y, int* c)
{
    const unsigned char* p = pixel(b, x, y);
    switch (b->bitpixel) {
    case 8:
        for (int i = 0; i < 4; i++)
            c[i] = b->palette[p[0] * 4 + i];
        break;
    case 16:
        c[0] = 255;
        c[1] = p[1] & 0xF8;
        c[2] = ((p[1] & 7) << 5) | ((p[0] & 0xE0) >> 3);
        c[3] = (p[0] & 0x1F) << 3;
        break;
    case 24:
        c[0] = 255;
        c[1] = p[0];
        c[2] = p[1];
        c[3] = p[2];
        break;
    default:
        for (int i = 0; i < 4; i++)
            c[i] = p[i];
        break;
    }
}

int nearest(const zt_tbitmap* b, const int* c)
{
    int best = 0;
    int bestdistance = 0x7FFFFFFF;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        int distance = 0;
        for (int k = 0; k < 4; k++) {
            int d = c[k] - b->palette[i * 4 + k];
            distance += d * d;
        }
        if (distance < bestdistance) {
            bestdistance = distance;
            best = i;
        }
    }
    return best;
}

void writepixel(zt_tbitmap* b, int x, int y, const int* c)
{
    unsigned char* p = pixel(b, x, y);
    switch (b->bitpixel) {
    case 8: p[0] = static_cast<unsigned char>(nearest(b, c)); break;
    case 16: {
        uint16_t v = rgb565(c[1], c[2], c[3]);
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        break;
    }
    case 24:
        for (int i = 0; i < 3; i++)
            p[i] = static_cast<unsigned char>(c[i + 1]);
        break;
    default:
        for (int i = 0; i < 4; i++)
            p[i] = static_cast<unsigned char>(c[i]);
        break;
    }
}

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The alpha that zt_bitmap_drawpixel stores. Modes 1 and 7 store source alpha times its
// factor, as every other primitive does, so a modulated pixel never turns more opaque.
int drawpixelalpha(int mode, int sa, int da, int af, int w)
{
    switch (mode) {
    case 1:
    case 7: return (sa * af) >> 8;
    case 2: return clamp255(da + sa);
    case 3: return clamp255(da + ((sa * af) >> 8));
    case 4: return clamp255(da - sa);
    case 5: return clamp255(da - ((sa * af) >> 8));
    case 8: return w > 255 ? 255 : w;
    case 9: return clamp255(da + w);
    default: return sa;
    }
}

bool readchunkint(int handle, int limit, const char* tag, int* value)
{
    if (zt_filechunck_openread(handle, limit, tag, 0) < 0)
        return false;
    zt_filechunck_readint(handle, value);
    zt_filechunck_close(handle);
    return true;
}

// The name of a version 6225 or 6226 chunk: a length and that many bytes, kept within the
// name buffer and the chunk.
void readlengthname(int handle, char* name)
{
    int length = 0;
    zt_filechunck_readint(handle, &length);
    int room = zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle);
    if (length < 0 || length > 511 || length > room)
        length = 0;
    zt_filechunck_read(handle, name, length);
    name[length] = 0;
}

bool readname(int handle, int limit, int version, char* name)
{
    if (zt_filechunck_openread(handle, limit, "NAME", 0) < 0)
        return false;
    if (version >= kPackedNameVersion)
        zt_filechunck_readpackedstring(handle, name);
    else
        readlengthname(handle, name);
    zt_filechunck_close(handle);
    return true;
}

bool readpalette(int handle, int limit, zt_tbitmap* b)
{
    if (zt_filechunck_openread(handle, limit, "PALE", 0) < 0)
        return false;
    int stored = zt_filechunck_getsize(handle) - 8;
    zt_filechunck_readdata(handle, stored, ZT_BITMAP_PALETTEENTRIES * 4, b->palette, kPaletteMethod);
    zt_filechunck_close(handle);
    zt_bitmap_updatepalette(b);
    return true;
}

bool readpicture(int handle, int limit, zt_tbitmap* b)
{
    if (zt_filechunck_openread(handle, limit, "PICT", 0) < 0)
        return false;
    int room = zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle);
    bool fits = b->size >= 0 && b->size <= room;
    if (fits) {
        b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size > 0 ? b->size : 1, kFile, __LINE__));
        zt_filechunck_read(handle, b->picture, b->size);
    }
    zt_filechunck_close(handle);
    return fits;
}

// The codec levels hold 24 or 32 bits, methods 9 and 10 16 bits.
bool levelfits(int level, int bits)
{
    if (level < 0 || level > ZT_BITMAP_MAXCRUNCH)
        return false;
    if (level > kMaxMethod && level <= kLastCodecLevel)
        return bits == 24 || bits == 32;
    return level <= kLastCodecLevel || bits == 16;
}

bool plausible(const zt_tbitmap* b)
{
    bool bits = b->bitpixel == 8 || b->bitpixel == 16 || b->bitpixel == 24 || b->bitpixel == 32;
    bool sizes = b->sizex > 0 && b->sizey > 0 && b->sizex <= 16384 && b->sizey <= 16384;
    return bits && sizes && levelfits(b->crunch, b->bitpixel) && (b->crunch != 0 || b->size == rawsize(b));
}

// Reads the sub-chunks of an open PKRD chunk into b; false when one is missing or wrong.
bool readrecord(int handle, int limit, zt_tbitmap* b)
{
    int version = 0;
    if (!readchunkint(handle, limit, "VERS", &version) || version < kLengthNameVersion)
        return false;
    if (!readname(handle, limit, version, b->name))
        return false;
    bool sizes = readchunkint(handle, limit, "SIZX", &b->sizex) && readchunkint(handle, limit, "SIZY", &b->sizey) &&
                 readchunkint(handle, limit, "BITP", &b->bitpixel) && readchunkint(handle, limit, "PACK", &b->crunch) &&
                 readchunkint(handle, limit, "SIZE", &b->size);
    if (!sizes || !plausible(b))
        return false;
    if (b->name[0] == 0)
        zt_str_copy(b->name, "Null_picture");
    if (b->bitpixel == 8 && !readpalette(handle, limit, b))
        return false;
    return readpicture(handle, limit, b);
}

void writechunkint(int handle, const char* tag, int value)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

// Replaces the pixel data with size bytes of packed, shrunk to that count.
void takepacked(zt_tbitmap* b, unsigned char* packed, int size, int level)
{
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = static_cast<unsigned char*>(zt_mem_reallocdebug(packed, size > 0 ? size : 1, kFile, __LINE__));
    b->size = size;
    b->crunch = level;
}

// Packs size bytes of data with method into a new block; *size receives the packed count.
unsigned char* packdata(const void* data, int* size, int method)
{
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(*size), kFile, __LINE__));
    zt_crunch_pack(data, nullptr, packed, 0, size, method);
    return packed;
}

void packgeneral(zt_tbitmap* b, int level)
{
    int size = b->size;
    takepacked(b, packdata(b->picture, &size, level), size, level);
}

// The codec's stream size for the picture (level 6: the zttc mode the picture's alpha selects;
// level 8: 4 x 4 blocks unless the quantization is 0), and the stream written into data.
int codecsize(zt_tbitmap* b, int level)
{
    switch (level) {
    case 6: return zt_bitmap_getzttcsize(b, -1);
    case 7: return zt_bitmap_getdctsize(b);
    default: return zt_bitmap_getvqsize(b, g_bitmap.quantization != 0 ? 4 : 2);
    }
}

int codecencode(zt_tbitmap* b, int level, unsigned char* data)
{
    switch (level) {
    case 6: return zt_bitmap_converttozttc(b, data, -1) != 0;
    case 7: return zt_bitmap_converttodct(b, data);
    default: return zt_bitmap_converttovq(b, g_bitmap.quantization != 0 ? 4 : 2, data);
    }
}

// The picture is raw when this runs, so its alpha test reads its pixels and the stream size
// agrees with what the codec writes.
void packcodec(zt_tbitmap* b, int level)
{
    int size = codecsize(b, level);
    auto* data = static_cast<unsigned char*>(zt_mem_clearallocdebug(size, kFile, __LINE__));
    const bool alpha = codecencode(b, level, data) != 0;
    unsigned char* packed = packdata(data, &size, kCodecMethod);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    b->bitpixel = alpha ? 32 : 24;
    takepacked(b, packed, size, level);
}

void packmethod9(zt_tbitmap* b, int level)
{
    zt_bitmap_convert(b, 16);
    int size = b->size;
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(size), kFile, __LINE__));
    auto* black = static_cast<unsigned char*>(zt_mem_clearallocdebug(size, kFile, __LINE__));
    if (level == 9)
        zt_crunch_pack9(b->picture, black, packed, b->sizex, b->sizey, &size, g_bitmap.quantization);
    else
        zt_crunch_pack10(b->picture, black, packed, b->sizex, b->sizey, &size, g_bitmap.quantization);
    zt_mem_deallocdebug(black, kFile, __LINE__);
    takepacked(b, packed, size, level);
}

// Unpacks the codec stream of size bytes; false (nothing decoded) when it does not unpack to
// exactly that size.
bool unpackcodec(const unsigned char* stored, int storedsize, unsigned char* data, int size)
{
    return zt_crunch_unpackcheck(stored, storedsize, data, size, kCodecMethod) == 0;
}

// Level 8 does not record the block side: the stream is tried at the VQ size of side 4, then of
// side 2, and kept when its side byte agrees.
void decodevq(zt_tbitmap* b, const unsigned char* stored, int storedsize)
{
    for (int side : {4, 2}) {
        const int size = zt_bitmap_getvqsize(b, side);
        auto* data = static_cast<unsigned char*>(zt_mem_allocdebug(size, kFile, __LINE__));
        const bool decoded = unpackcodec(stored, storedsize, data, size) && data[0] == side;
        if (decoded)
            zt_bitmap_convertfromvq(b, data);
        zt_mem_deallocdebug(data, kFile, __LINE__);
        if (decoded)
            return;
    }
}

void decodecodec(zt_tbitmap* b, const unsigned char* stored, int storedsize, int level)
{
    if (level == 8) {
        decodevq(b, stored, storedsize);
        return;
    }
    const bool alpha = b->bitpixel == 32;
    const int size = level == 6 ? zt_bitmap_getzttcsize(b, alpha ? 2 : 0) : zt_bitmap_getdctstreamsize(b, alpha);
    auto* data = static_cast<unsigned char*>(zt_mem_allocdebug(size, kFile, __LINE__));
    if (unpackcodec(stored, storedsize, data, size)) {
        if (level == 6)
            zt_bitmap_convertfromzttc(b, data, alpha ? 2 : 0);
        else
            zt_bitmap_convertfromdct(b, data, alpha ? 1 : 0);
    }
    zt_mem_deallocdebug(data, kFile, __LINE__);
}

// Methods 9 and 10 decode against an all-black reference into the zero-filled raw buffer.
void decodemethod9(zt_tbitmap* b, const unsigned char* stored, int storedsize, int level)
{
    auto* black = static_cast<uint16_t*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    unsigned char* destination = b->picture;
    if (level == 9)
        zt_crunch_unpack9(&stored, storedsize, black, &destination, b->sizex, b->sizey, b->size);
    else
        zt_crunch_unpack10(&stored, storedsize, black, &destination, b->sizex, b->sizey, b->size);
    zt_mem_deallocdebug(black, kFile, __LINE__);
}
} // namespace

void zt_bitmap_install() { g_bitmap.flag = 15; }

zt_tbitmap* zt_bitmap_create(const char* name, int sizex, int sizey, int bits)
{
    auto* b = static_cast<zt_tbitmap*>(zt_mem_clearallocdebug(sizeof(zt_tbitmap), kFile, __LINE__));
    zt_str_getfilename(b->name, name ? name : "");
    b->sizex = sizex < 1 ? 1 : sizex;
    b->sizey = sizey < 1 ? 1 : sizey;
    b->bitpixel = roundbits(bits);
    b->size = rawsize(b);
    b->palette = static_cast<unsigned char*>(zt_mem_clearallocdebug(ZT_BITMAP_PALETTEBLOCK, kFile, __LINE__));
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    defaultpalette(b);
    return b;
}

void zt_bitmap_free(zt_tbitmap* b)
{
    if (b == nullptr)
        return;
    if (b->wrapper != nullptr && b->deletecallback != nullptr)
        b->deletecallback(b->wrapper);
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    zt_mem_deallocdebug(b->palette, kFile, __LINE__);
    zt_mem_deallocdebug(b, kFile, __LINE__);
}

int zt_bitmap_getsizex(const zt_tbitmap* b) { return b ? b->sizex : 0; }
int zt_bitmap_getsizey(const zt_tbitmap* b) { return b ? b->sizey : 0; }
int zt_bitmap_getbitpixel(const zt_tbitmap* b) { return b ? b->bitpixel : 0; }
int zt_bitmap_getcrunch(const zt_tbitmap* b) { return b ? b->crunch : 0; }
int zt_bitmap_getsize(const zt_tbitmap* b) { return b ? b->size : 0; }
void* zt_bitmap_getpicture(const zt_tbitmap* b) { return b ? b->picture : nullptr; }
void* zt_bitmap_getptrpalette(const zt_tbitmap* b) { return b ? b->palette : nullptr; }

void zt_bitmap_setquantization(int quantization)
{
    g_bitmap.quantization = quantization < 0 ? 0 : quantization > 64 ? 64 : quantization;
}

void zt_bitmap_updatepalette(zt_tbitmap* b)
{
    if (b == nullptr)
        return;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        uint16_t v = rgb565(b->palette[i * 4 + 1], b->palette[i * 4 + 2], b->palette[i * 4 + 3]);
        b->palette[1024 + 2 * i] = static_cast<unsigned char>(v);
        b->palette[1024 + 2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
}

void zt_bitmap_setpalette(zt_tbitmap* b, int index, int alpha, int red, int green, int blue)
{
    if (b == nullptr || index < 0 || index > 255)
        return;
    unsigned char* e = b->palette + index * 4;
    e[0] = static_cast<unsigned char>(alpha);
    e[1] = static_cast<unsigned char>(red);
    e[2] = static_cast<unsigned char>(green);
    e[3] = static_cast<unsigned char>(blue);
    uint16_t v = rgb565(red, green, blue);
    b->palette[1024 + 2 * index] = static_cast<unsigned char>(v);
    b->palette[1024 + 2 * index + 1] = static_cast<unsigned char>(v >> 8);
}

void zt_bitmap_crunch(zt_tbitmap* b, int level)
{
    if (b == nullptr || static_cast<unsigned>(level) > static_cast<unsigned>(ZT_BITMAP_MAXCRUNCH))
        return;
    if (level == 0) {
        zt_bitmap_decrunch(b);
        return;
    }
    if (b->crunch == level || rawsize(b) > ZT_CRUNCH_MAXSIZE)
        return;
    zt_bitmap_decrunch(b);
    if (level <= kMaxMethod)
        packgeneral(b, level);
    else if (level <= kLastCodecLevel)
        packcodec(b, level);
    else
        packmethod9(b, level);
}

// The level is 0 and the raw buffer zero-filled before anything is decoded into it, so that
// the codecs, which draw through the pixel accessors, find a raw picture. Data that does not
// unpack to its full size leaves the picture black.
void zt_bitmap_decrunch(zt_tbitmap* b)
{
    if (b == nullptr || b->crunch == 0)
        return;
    const int level = b->crunch;
    unsigned char* stored = b->picture;
    const int storedsize = b->size;
    b->size = rawsize(b);
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    b->crunch = 0;
    if (level <= kMaxMethod)
        zt_crunch_unpackcheck(stored, storedsize, b->picture, b->size, level);
    else if (level <= kLastCodecLevel)
        decodecodec(b, stored, storedsize, level);
    else
        decodemethod9(b, stored, storedsize, level);
    zt_mem_deallocdebug(stored, kFile, __LINE__);
}

zt_tbitmap* zt_bitmap_load(const char* name)
{
    int size = zt_file_getsize(name);
    if (size <= 0)
        return nullptr;
    int handle = 0;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0)
        return nullptr;
    zt_tbitmap* b = zt_bitmap_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return b;
}

zt_tbitmap* zt_bitmap_loadchunck(int handle, int limit, int offset)
{
    if (zt_filechunck_openread(handle, limit, "PKRD", offset) < 0)
        return nullptr;
    auto* b = static_cast<zt_tbitmap*>(zt_mem_clearallocdebug(sizeof(zt_tbitmap), kFile, __LINE__));
    b->palette = static_cast<unsigned char*>(zt_mem_clearallocdebug(ZT_BITMAP_PALETTEBLOCK, kFile, __LINE__));
    bool read = readrecord(handle, limit, b);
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
        writechunkint(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_openwrite(handle, "NAME");
        zt_filechunck_writepackedstring(handle, b->name);
        zt_filechunck_close(handle);
        writechunkint(handle, "SIZX", b->sizex);
        writechunkint(handle, "SIZY", b->sizey);
        writechunkint(handle, "BITP", b->bitpixel);
        writechunkint(handle, "PACK", b->crunch);
        writechunkint(handle, "SIZE", b->size);
        if (b->bitpixel == 8) {
            zt_filechunck_openwrite(handle, "PALE");
            zt_filechunck_writedata(handle, ZT_BITMAP_PALETTEENTRIES * 4, b->palette, kPaletteMethod);
            zt_filechunck_close(handle);
        }
        zt_filechunck_openwrite(handle, "PICT");
        zt_filechunck_write(handle, b->picture, b->size);
        zt_filechunck_close(handle);
    }
    return zt_filechunck_close(handle);
}

void zt_bitmap_save(zt_tbitmap* b, const char* name)
{
    if (b == nullptr)
        return;
    zt_file_kill(name);
    int handle = 0;
    zt_file_open(name, &handle, 0);
    if (zt_file_error != 0)
        return;
    zt_bitmap_savechunck(b, handle);
    zt_file_close(handle);
}

void zt_bitmap_changesize(zt_tbitmap* b, int sizex, int sizey)
{
    if (b == nullptr || sizex <= 0 || sizey <= 0 || (sizex == b->sizex && sizey == b->sizey))
        return;
    zt_bitmap_decrunch(b);
    int bytes = b->bitpixel / 8;
    auto* pixels = static_cast<unsigned char*>(zt_mem_clearallocdebug(sizex * sizey * bytes, kFile, __LINE__));
    int stepx = b->sizex * 256 / sizex;
    int stepy = b->sizey * 256 / sizey;
    for (int j = 0; j < sizey; j++)
        for (int i = 0; i < sizex; i++)
            std::memcpy(pixels + (j * sizex + i) * bytes, pixel(b, (i * stepx) >> 8, (j * stepy) >> 8),
                        static_cast<size_t>(bytes));
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = pixels;
    b->sizex = sizex;
    b->sizey = sizey;
    b->size = rawsize(b);
}

void zt_bitmap_getpixel(zt_tbitmap* b, int x, int y, int* alpha, int* red, int* green, int* blue)
{
    if (b == nullptr)
        return;
    zt_bitmap_decrunch(b);
    x = x > b->sizex - 1 ? b->sizex - 1 : x;
    y = y > b->sizey - 1 ? b->sizey - 1 : y;
    int c[4];
    readpixel(b, x < 0 ? 0 : x, y < 0 ? 0 : y, c);
    *alpha = c[0];
    *red = c[1];
    *green = c[2];
    *blue = c[3];
}

void zt_bitmap_drawpixel(zt_tbitmap* b, int x, int y, int alpha, int red, int green, int blue, int mode,
                         int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    if (b == nullptr || x < 0 || y < 0 || x >= b->sizex || y >= b->sizey)
        return;
    zt_bitmap_decrunch(b);
    int s[4] = {clamp255(alpha), clamp255(red), clamp255(green), clamp255(blue)};
    int f[4] = {zt_bitmap_blendfactor(alphafactor), zt_bitmap_blendfactor(redfactor),
                zt_bitmap_blendfactor(greenfactor), zt_bitmap_blendfactor(bluefactor)};
    if (static_cast<unsigned>(mode) > 9)
        mode = 0;
    if ((mode == 6 || mode == 7) && s[0] < 128)
        return;
    int d[4];
    readpixel(b, x, y, d);
    int w = zt_bitmap_blendweight(f[0], s[0]);
    int c[4];
    c[0] = drawpixelalpha(mode, s[0], d[0], f[0], w);
    for (int k = 1; k < 4; k++)
        c[k] = zt_bitmap_blendchannel(mode, s[k], d[k], f[k], w);
    for (int k = 0; k < 4; k++)
        if ((g_bitmap.flag & (1 << k)) == 0)
            c[k] = d[k];
    writepixel(b, x, y, c);
}

void* zt_bitmap_getparentclass(const zt_tbitmap* b) { return b ? b->wrapper : nullptr; }

void zt_bitmap_setparentclass(zt_tbitmap* b, void* wrapper, void (*deletecallback)(void* wrapper))
{
    if (b == nullptr)
        return;
    b->wrapper = wrapper;
    b->deletecallback = deletecallback;
}

zt_tbitmap* zt_bitmap_copy(const zt_tbitmap* b)
{
    if (b == nullptr)
        return nullptr;
    auto* copy = static_cast<zt_tbitmap*>(zt_mem_allocdebug(sizeof(zt_tbitmap), kFile, __LINE__));
    *copy = *b;
    copy->wrapper = nullptr;
    copy->deletecallback = nullptr;
    copy->palette =
        static_cast<unsigned char*>(zt_mem_copyallocdebug(b->palette, ZT_BITMAP_PALETTEBLOCK, kFile, __LINE__));
    copy->picture =
        static_cast<unsigned char*>(zt_mem_copyallocdebug(b->picture, b->size > 0 ? b->size : 1, kFile, __LINE__));
    return copy;
}

char* zt_bitmap_getname(zt_tbitmap* b) { return b ? b->name : nullptr; }

int zt_bitmap_getquantization() { return g_bitmap.quantization; }

void zt_bitmap_getpalette(const zt_tbitmap* b, int index, int* alpha, int* red, int* green, int* blue)
{
    if (b == nullptr || index < 0 || index > 255)
        return;
    const unsigned char* e = b->palette + index * 4;
    *alpha = e[0];
    *red = e[1];
    *green = e[2];
    *blue = e[3];
}

namespace {
// Alpha is used when one value lies strictly between 0 and 255, or when 0 and another value
// both occur.
bool alphaused(const unsigned char* alphas, int count, int stride)
{
    bool zero = false, other = false;
    for (int i = 0; i < count; i++) {
        const int a = alphas[i * stride];
        if (a != 0 && a != 255)
            return true;
        zero |= a == 0;
        other |= a != 0;
        if (zero && other)
            return true;
    }
    return false;
}
} // namespace

int zt_bitmap_isalphapresent(zt_tbitmap* b)
{
    if (b == nullptr)
        return 0;
    if (b->crunch == 6 || b->crunch == 7)
        return b->bitpixel == 32;
    if (b->bitpixel == 8)
        return alphaused(b->palette, ZT_BITMAP_PALETTEENTRIES, 4);
    if (b->bitpixel != 32)
        return 0;
    zt_bitmap_decrunch(b);
    return alphaused(b->picture, b->sizex * b->sizey, 4);
}

void zt_bitmap_convert(zt_tbitmap* b, int bits)
{
    if (b == nullptr || b->bitpixel == bits || (bits != 16 && bits != 24 && bits != 32))
        return;
    if (b->bitpixel != 8 && b->bitpixel != 16 && b->bitpixel != 24 && b->bitpixel != 32)
        return;
    zt_bitmap_decrunch(b);
    zt_tbitmap target = *b;
    target.bitpixel = bits;
    target.size = rawsize(&target);
    target.picture = static_cast<unsigned char*>(zt_mem_allocdebug(target.size, kFile, __LINE__));
    for (int y = 0; y < b->sizey; y++)
        for (int x = 0; x < b->sizex; x++) {
            int c[4];
            readpixel(b, x, y, c);
            writepixel(&target, x, y, c);
        }
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    *b = target;
}

void zt_bitmap_pixelconvertrgbtoyuv(int red, int green, int blue, int* y, int* u, int* v)
{
    *y = ((66 * red + 129 * green + 25 * blue + 128) >> 8) + 16;
    *u = ((-38 * red - 74 * green + 112 * blue + 128) >> 8) + 128;
    *v = ((112 * red - 94 * green - 18 * blue + 128) >> 8) + 128;
}

void zt_bitmap_pixelconvertyuvtorgb(int y, int u, int v, int* red, int* green, int* blue)
{
    const int c = y - 16, d = u - 128, e = v - 128;
    *red = clamp255((298 * c + 409 * e + 128) >> 8);
    *green = clamp255((298 * c - 100 * d - 208 * e + 128) >> 8);
    *blue = clamp255((298 * c + 516 * d + 128) >> 8);
}

bool zt_bitmap_clipblock(zt_tbitmapblock* k, int width, int height, int targetw, int targeth, int sourcew, int sourceh)
{
    // Edges in 64 bits: positions and sizes come from scripts and data.
    int64_t x = k->x, y = k->y, sx = k->sourcex, sy = k->sourcey;
    int64_t right = x + width, bottom = y + height;
    if (x < 0) {
        sx -= x;
        x = 0;
    }
    right = right > targetw ? targetw : right;
    if (y < 0) {
        sy -= y;
        y = 0;
    }
    bottom = bottom > targeth ? targeth : bottom;
    if (sx >= sourcew || sy >= sourceh)
        return false;
    if (sx < 0) {
        x -= sx;
        sx = 0;
    }
    right = right < x + (sourcew - sx) ? right : x + (sourcew - sx);
    if (sy < 0) {
        y -= sy;
        sy = 0;
    }
    bottom = bottom < y + (sourceh - sy) ? bottom : y + (sourceh - sy);
    if (x >= right || y >= bottom)
        return false;
    *k = {static_cast<int>(x),  static_cast<int>(y),     static_cast<int>(sx),
          static_cast<int>(sy), static_cast<int>(right), static_cast<int>(bottom)};
    return true;
}

void zt_bitmap_drawbitmap(zt_tbitmap* destination, int x, int y, zt_tbitmap* source, int mode, int alphafactor,
                          int redfactor, int greenfactor, int bluefactor)
{
    if (source == nullptr)
        return;
    zt_bitmap_drawbitmapblock(destination, x, y, 0, 0, source->sizex, source->sizey, source, mode, alphafactor,
                              redfactor, greenfactor, bluefactor);
}

namespace {
// The alpha a picture block stores: as a pixel, but mode 8 averages source and destination.
int blockalpha(int mode, int sa, int da, int af, int w)
{
    return mode == 8 ? (sa + da) >> 1 : drawpixelalpha(mode, sa, da, af, w);
}

void blendblockpixel(zt_tbitmap* d, int x, int y, const int* s, int mode, const int* f)
{
    if ((mode == 6 || mode == 7) && s[0] < 128)
        return;
    // Mode 8 of the block weighs by the source alpha alone.
    const int w = mode == 8 ? s[0] : zt_bitmap_blendweight(f[0], s[0]);
    int c[4];
    readpixel(d, x, y, c);
    const int alpha = blockalpha(mode, s[0], c[0], f[0], w);
    for (int k = 1; k < 4; k++)
        c[k] = zt_bitmap_blendchannel(mode, s[k], c[k], f[k], w);
    c[0] = mode == 8 && d->bitpixel == 8 ? s[0] : alpha;
    writepixel(d, x, y, c);
}

bool drawable(const zt_tbitmap* b)
{
    return b != nullptr && (b->bitpixel == 8 || b->bitpixel == 16 || b->bitpixel == 24 || b->bitpixel == 32);
}
} // namespace

void zt_bitmap_drawbitmapblock(zt_tbitmap* destination, int x, int y, int sourcex, int sourcey, int width, int height,
                               zt_tbitmap* source, int mode, int alphafactor, int redfactor, int greenfactor,
                               int bluefactor)
{
    if (!drawable(destination) || !drawable(source) || static_cast<unsigned>(mode) > 9)
        return;
    zt_bitmap_crunch(destination, 0);
    zt_bitmap_crunch(source, 0);
    const int f[4] = {zt_bitmap_blendfactor(alphafactor), zt_bitmap_blendfactor(redfactor),
                      zt_bitmap_blendfactor(greenfactor), zt_bitmap_blendfactor(bluefactor)};
    zt_tbitmapblock k = {x, y, sourcex, sourcey, 0, 0};
    if (!zt_bitmap_clipblock(&k, width, height, destination->sizex, destination->sizey, source->sizex, source->sizey))
        return;
    for (int py = k.y; py < k.bottom; py++)
        for (int px = k.x; px < k.right; px++) {
            int s[4];
            readpixel(source, k.sourcex + px - k.x, k.sourcey + py - k.y, s);
            blendblockpixel(destination, px, py, s, mode, f);
        }
}

zt_bitmap::zt_bitmap(zt_tbitmap* bitmap) : handle(bitmap)
{
    zt_bitmap_setparentclass(bitmap, this, zt_bitmap::deleteclass);
}

void zt_bitmap::deleteclass(void* wrapper) { delete static_cast<zt_bitmap*>(wrapper); }

void* zt_bitmap::operator new(size_t size)
{
    return zt_mem_allocdebug(static_cast<unsigned int>(size), "zt_bitmap_hpp", __LINE__);
}

void zt_bitmap::operator delete(void* wrapper) { zt_mem_deallocdebug(wrapper, "zt_bitmap_hpp", __LINE__); }

// ---------------------------------------------------------------------------------------------
// Script bindings.

int zt_gbitmap_ginstall() { return zt_vek_ginstallbinding(zt_bitmap_ginstall, kFile, __LINE__); }

int zt_bitmap_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_bitmap_ginstall", zt_gbitmap_ginstall},
        {"zt_bitmap_getzttcsize", zt_gbitmap_getzttcsize},
        {"zt_bitmap_converttozttc", zt_gbitmap_converttozttc},
        {"zt_bitmap_convertfromzttc", zt_gbitmap_convertfromzttc},
        {"zt_bitmap_readdctblock", zt_gbitmap_readdctblock},
        {"zt_bitmap_writedctblock", zt_gbitmap_writedctblock},
        {"zt_bitmap_getdctbuffer", zt_gbitmap_getdctbuffer},
        {"zt_bitmap_blockconverttodct", zt_gbitmap_blockconverttodct},
        {"zt_bitmap_blockconvertfromdct", zt_gbitmap_blockconvertfromdct},
        {"zt_bitmap_getdctsize", zt_gbitmap_getdctsize},
        {"zt_bitmap_converttodct", zt_gbitmap_converttodct},
        {"zt_bitmap_convertfromdct", zt_gbitmap_convertfromdct},
        {"zt_bitmap_getvqsize", zt_gbitmap_getvqsize},
        {"zt_bitmap_converttovq", zt_gbitmap_converttovq},
        {"zt_bitmap_convertfromvq", zt_gbitmap_convertfromvq},
        {"zt_bitmap_newvqtable", zt_gbitmap_newvqtable},
        {"zt_bitmap_freevqtable", zt_gbitmap_freevqtable},
        {"zt_bitmap_addvqblock", zt_gbitmap_addvqblock},
        {"zt_bitmap_getvqnbblock", zt_gbitmap_getvqnbblock},
        {"zt_bitmap_getvqcolor", zt_gbitmap_getvqcolor},
        {"zt_bitmap_setvqcolor", zt_gbitmap_setvqcolor},
        {"zt_bitmap_getvqindex", zt_gbitmap_getvqindex},
        {"zt_bitmap_generatevq", zt_gbitmap_generatevq},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
