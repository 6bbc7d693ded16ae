#include "engine/image/zt_bitmap.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/platform/zt_quindral.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmap.cpp";
// Name layouts of the PKRD chunk this module reads: a length and bytes, then a packed string.
constexpr int kLengthNameVersion = 6225;
constexpr int kPackedNameVersion = 6227;
constexpr int kPaletteMethod = 3;
constexpr int kMaxCrunch = 5;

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

bool plausible(const zt_tbitmap* b)
{
    bool bits = b->bitpixel == 8 || b->bitpixel == 16 || b->bitpixel == 24 || b->bitpixel == 32;
    bool sizes = b->sizex > 0 && b->sizey > 0 && b->sizex <= 16384 && b->sizey <= 16384;
    bool level = b->crunch >= 0 && b->crunch <= kMaxCrunch;
    return bits && sizes && level && (b->crunch != 0 || b->size == rawsize(b));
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
    if (b == nullptr || static_cast<unsigned>(level) > static_cast<unsigned>(kMaxCrunch))
        return;
    if (level == 0) {
        zt_bitmap_decrunch(b);
        return;
    }
    if (b->crunch == level)
        return;
    zt_bitmap_decrunch(b);
    int raw = rawsize(b);
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(raw), kFile, __LINE__));
    int size = raw;
    zt_crunch_pack(b->picture, nullptr, packed, 0, &size, level);
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = static_cast<unsigned char*>(zt_mem_allocdebug(size > 0 ? size : 1, kFile, __LINE__));
    std::memcpy(b->picture, packed, static_cast<size_t>(size));
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    b->size = size;
    b->crunch = level;
}

// The unpacking is bounded by the stored bytes and the raw size.
void zt_bitmap_decrunch(zt_tbitmap* b)
{
    if (b == nullptr || b->crunch == 0)
        return;
    int raw = rawsize(b);
    auto* pixels = static_cast<unsigned char*>(zt_mem_clearallocdebug(raw, kFile, __LINE__));
    zt_crunch_unpackcheck(b->picture, b->size, pixels, raw, b->crunch);
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = pixels;
    b->size = raw;
    b->crunch = 0;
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

int zt_bitmap_blendfactor(int factor)
{
    if (factor < 0)
        return 0;
    if (factor <= 192)
        return factor;
    return (factor > 255 ? 255 : factor) + 1;
}

int zt_bitmap_blendweight(int alphafactor, int alpha)
{
    int w = (alphafactor * alpha) >> 8;
    return w > 192 ? w + 1 : w;
}

int zt_bitmap_blendchannel(int mode, int s, int d, int f, int w)
{
    switch (mode) {
    case 1:
    case 7: return (s * f) >> 8;
    case 2: return d + s > 255 ? 255 : d + s;
    case 3: return d + ((s * f) >> 8) > 255 ? 255 : d + ((s * f) >> 8);
    case 4: return d - s < 0 ? 0 : d - s;
    case 5: return d - ((s * f) >> 8) < 0 ? 0 : d - ((s * f) >> 8);
    case 8: return d + ((w * (s - d)) >> 8);
    case 9: return d + ((w * (((s * f) >> 8) - d)) >> 8);
    default: return s;
    }
}
