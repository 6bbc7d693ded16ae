// Pictures: the record every 2D image of the engine lives in (textures, sprites, glyph sheets,
// the cursor, video frames), with its palette block and its pixel data, raw or packed at a
// crunch level. This header holds the record, the module state and the core operations:
// creating, freeing, copying and merging records, names and sizes, raw and decoded pixels, the
// palette, the alpha tests, the thin wrapper class and the script registration. The rest of the
// module is spread over headers by topic, all included at the end of this one: crunch levels,
// picture files, transforms, blend modes and drawing, conversions and colour reduction.
//
// Every pixel accessor first brings a packed picture to crunch level 0 (raw pixels), so a
// packed picture is unpacked in place on its first pixel access and stays raw afterwards.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tvek;

constexpr int ZT_BITMAP_PALETTEENTRIES = 256;
// Bytes of the 256 four-byte entries (alpha, red, green, blue) at the start of the palette block.
constexpr int ZT_BITMAP_PALETTEENTRYBYTES = ZT_BITMAP_PALETTEENTRIES * 4;
// The palette block: the entries, then their 256 RGB565 copies, each stored little-endian.
constexpr int ZT_BITMAP_PALETTEBLOCK = ZT_BITMAP_PALETTEENTRYBYTES + ZT_BITMAP_PALETTEENTRIES * 2;
constexpr int ZT_BITMAP_MAXCRUNCH = 10;

struct zt_tbitmap
{
    char name[512];
    void* wrapper;
    void (*deletecallback)(void* wrapper);
    int32_t sizex;
    int32_t sizey;
    int32_t bitpixel; // 8, 16, 24 or 32
    int32_t crunch;   // 0 raw to 10
    int32_t size;     // bytes of pixel data as held
    unsigned char* palette;
    unsigned char* picture;
};

// Byte count of raw pixels of that size and depth, in 64 bits so that it never wraps.
inline int64_t zt_bitmap_rawsize(int sizex, int sizey, int bits)
{
    return static_cast<int64_t>(sizex) * sizey * (bits / 8);
}
// True for sides of 1 or more, a depth of 8, 16, 24 or 32 bits and raw pixels that the
// compression module can still pack (ZT_CRUNCH_MAXSIZE bytes at most): the pictures that may
// exist. Creation, loaders and transforms refuse any other.
bool zt_bitmap_isvalidsize(int sizex, int sizey, int bits);
// Address of pixel (x, y) of a raw picture.
inline unsigned char* zt_bitmap_pixeladdress(const zt_tbitmap* bitmap, int x, int y)
{
    return bitmap->picture + (static_cast<int64_t>(y) * bitmap->sizex + x) * (bitmap->bitpixel / 8);
}

void zt_bitmap_install();
// What the text documents do with their pictures, plugged in by the shell's composition call
// (zt_winbox_texteditorsetpictures).
struct zt_ttexteditorpictures;
extern const zt_ttexteditorpictures zt_bitmap_texteditorpictures;
int zt_bitmap_ginstall(zt_tvek* vekclass);

// A new zero-filled picture (black, index 0 or transparent black) with the default 3-2-3
// palette; bits are rounded up to 8, 16, 24 or 32 and sides below 1 become 1. The name is the
// file name part of the given one. Null when the raw pixels would be too large.
zt_tbitmap* zt_bitmap_create(const char* name, int sizex, int sizey, int bits);
// A zero-filled record named after the file name part of name, with a zero-filled palette
// block and no pixel data: where the loaders start.
zt_tbitmap* zt_bitmap_newrecord(const char* name);
// The default colours in every palette entry (index bits 7..5 red, 4..3 green, 2..0 blue),
// with this alpha.
void zt_bitmap_setdefaultpalette(zt_tbitmap* bitmap, int alpha);
// Deletes the wrapper through its callback, then frees pixels, palette block and record.
void zt_bitmap_free(zt_tbitmap* bitmap);
// A copy with its own palette block and pixel data (as stored, crunch level kept) and no wrapper.
zt_tbitmap* zt_bitmap_copy(const zt_tbitmap* bitmap);
// Replaces destination by source in place: both wrappers are deleted, the destination takes
// the source's fields, palette block and pixel data; the source keeps null blocks and the
// caller frees its record memory alone. Nothing when both are the same record.
void zt_bitmap_merge(zt_tbitmap* destination, zt_tbitmap* source);

void* zt_bitmap_getparentclass(const zt_tbitmap* bitmap);
void zt_bitmap_setparentclass(zt_tbitmap* bitmap, void* wrapper, void (*deletecallback)(void*));
// The channel-write mask of zt_bitmap_drawpixel: 1 alpha, 2 red, 4 green, 8 blue.
int zt_bitmap_getglobalflag();
void zt_bitmap_setglobalflag(int mask);
// Quantization 0 to 64 of the lossy crunch levels and the DCT coder.
int zt_bitmap_getquantization();
void zt_bitmap_setquantization(int quantization);

int zt_bitmap_getcrunch(const zt_tbitmap* bitmap);
char* zt_bitmap_getname(zt_tbitmap* bitmap);
void zt_bitmap_setname(zt_tbitmap* bitmap, const char* name);
int zt_bitmap_getsizex(const zt_tbitmap* bitmap);
int zt_bitmap_getsizey(const zt_tbitmap* bitmap);
int zt_bitmap_getsize(const zt_tbitmap* bitmap);
int zt_bitmap_getbitpixel(const zt_tbitmap* bitmap);
void* zt_bitmap_getpicture(const zt_tbitmap* bitmap);
void* zt_bitmap_getptrpalette(const zt_tbitmap* bitmap);

// The stored value of a pixel: the index (8 bits), the RGB565 value (16), 0xFF000000 + red +
// green << 8 + blue << 16 (24), alpha + red << 8 + green << 16 + blue << 24 (32); 0 outside.
int zt_bitmap_getrawpixel(zt_tbitmap* bitmap, int x, int y);
// Writes the value's bytes from the lowest up into the pixel; nothing outside.
void zt_bitmap_setrawpixel(zt_tbitmap* bitmap, int x, int y, int value);
// Alpha, red, green, blue of a pixel, coordinates held inside the picture.
void zt_bitmap_getpixel(zt_tbitmap* bitmap, int x, int y, int* alpha, int* red, int* green, int* blue);

// Palette entries 0 to 255; other indices and null tables are ignored.
void zt_bitmap_getpalette(const zt_tbitmap* bitmap, int index, int* alpha, int* red, int* green, int* blue);
void zt_bitmap_setpalette(zt_tbitmap* bitmap, int index, int alpha, int red, int green, int blue);
void zt_bitmap_updatepalette(zt_tbitmap* bitmap);
void zt_bitmap_setallpalette(zt_tbitmap* bitmap, const void* entries);
// As the setters, but the pixels of an 8-bit picture that used the changed entries move to the
// nearest colour first.
void zt_bitmap_changepalette(zt_tbitmap* bitmap, int index, int alpha, int red, int green, int blue);
void zt_bitmap_changeallpalette(zt_tbitmap* bitmap, const void* entries);

int zt_bitmap_isalphapresent(zt_tbitmap* bitmap);
// The same test, but every 32-bit picture counts as having alpha without a look at its pixels.
int zt_bitmap_isalphapresentfast(zt_tbitmap* bitmap);

// The thin wrapper of a picture record; the record owns it. Wrappers live in the engine
// allocator, so that the record's free can delete one made with new by any module.
class zt_bitmap
{
public:
    explicit zt_bitmap(zt_tbitmap* bitmap);
    zt_bitmap(const zt_bitmap&) = delete;
    zt_bitmap& operator=(const zt_bitmap&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* wrapper);
    static void deleteclass(void* wrapper);
    static zt_bitmap* load(const char* name);
    static zt_bitmap* create(const char* name, int sizex, int sizey, int bits);
    zt_tbitmap* getbaseclass() const { return handle; }
    void free();
    int getsizex() const { return zt_bitmap_getsizex(handle); }
    int getsizey() const { return zt_bitmap_getsizey(handle); }
    int getsize() const { return zt_bitmap_getsize(handle); }
    void* getpicture() const { return zt_bitmap_getpicture(handle); }
    void setsize(int sizex, int sizey);
    void changesize(int sizex, int sizey);

private:
    // A new wrapper registered with the record, or null for a null record.
    static zt_bitmap* wrap(zt_tbitmap* bitmap);
    zt_tbitmap* handle;
};

// Argument index of a binding as a picture; a null one is reported as a script error of this
// module at the binding's line.
zt_tbitmap* zt_bitmap_argument(int index, int line);

// Script bindings of the core operations.
int zt_gbitmap_install();
int zt_gbitmap_ginstall();
void* zt_gbitmap_getparentclass();
int zt_gbitmap_setparentclass();
int zt_gbitmap_getglobalflag();
int zt_gbitmap_setglobalflag();
int zt_gbitmap_free();
void* zt_gbitmap_create();
void* zt_gbitmap_copy();
int zt_gbitmap_merge();
int zt_gbitmap_getquantization();
int zt_gbitmap_setquantization();
int zt_gbitmap_getcrunch();
void* zt_gbitmap_getname();
int zt_gbitmap_setname();
int zt_gbitmap_getsizex();
int zt_gbitmap_getsizey();
int zt_gbitmap_getsize();
int zt_gbitmap_getrawpixel();
int zt_gbitmap_setrawpixel();
int zt_gbitmap_getpixel();
void* zt_gbitmap_getpicture();
void* zt_gbitmap_getptrpalette();
int zt_gbitmap_getpalette();
int zt_gbitmap_updatepalette();
int zt_gbitmap_setpalette();
int zt_gbitmap_setallpalette();
int zt_gbitmap_changepalette();
int zt_gbitmap_changeallpalette();
int zt_gbitmap_isalphapresent();
int zt_gbitmap_isalphapresentfast();
int zt_gbitmap_getbitpixel();

#include "engine/image/zt_bitmapblend.hpp"
#include "engine/image/zt_bitmapbmp.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapdds.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmapgif.hpp"
#include "engine/image/zt_bitmapiff.hpp"
#include "engine/image/zt_bitmappcx.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_bitmappkr.hpp"
#include "engine/image/zt_bitmapreduce.hpp"
#include "engine/image/zt_bitmaptga.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
