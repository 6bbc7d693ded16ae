// Pictures: the record every 2D image of the engine lives in, with its palette block and pixel
// data (raw, packed with the general compression methods 1 to 5, coded with the block codecs at
// levels 6 to 8 or with compression methods 9 and 10), the engine's picture file (.pkd, a PKRD
// chunk), rescaling, depth conversion, drawing pictures into pictures, and the blend modes that
// every 2D drawing primitive shares. The codecs live in zt_bitmapzttc, zt_bitmapdct and
// zt_bitmapvq; the picture formats, transforms and colour reduction complete the module.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tvek;

constexpr int ZT_BITMAP_PALETTEENTRIES = 256;
// The palette block: 256 entries of alpha, red, green, blue, then their 256 RGB565 copies.
constexpr int ZT_BITMAP_PALETTEBLOCK = ZT_BITMAP_PALETTEENTRIES * 4 + ZT_BITMAP_PALETTEENTRIES * 2;

struct zt_tbitmap
{
    char name[512];
    void* wrapper;
    void (*deletecallback)(void* wrapper);
    int32_t sizex;
    int32_t sizey;
    int32_t bitpixel;
    int32_t crunch;
    int32_t size;
    unsigned char* palette;
    unsigned char* picture;
};

void zt_bitmap_install();
zt_tbitmap* zt_bitmap_create(const char* name, int sizex, int sizey, int bits);
void zt_bitmap_free(zt_tbitmap* bitmap);
int zt_bitmap_getsizex(const zt_tbitmap* bitmap);
int zt_bitmap_getsizey(const zt_tbitmap* bitmap);
int zt_bitmap_getbitpixel(const zt_tbitmap* bitmap);
int zt_bitmap_getcrunch(const zt_tbitmap* bitmap);
int zt_bitmap_getsize(const zt_tbitmap* bitmap);
void* zt_bitmap_getpicture(const zt_tbitmap* bitmap);
void* zt_bitmap_getptrpalette(const zt_tbitmap* bitmap);
void zt_bitmap_setquantization(int quantization);
void zt_bitmap_updatepalette(zt_tbitmap* bitmap);
void zt_bitmap_setpalette(zt_tbitmap* bitmap, int index, int alpha, int red, int green, int blue);

void* zt_bitmap_getparentclass(const zt_tbitmap* bitmap);
void zt_bitmap_setparentclass(zt_tbitmap* bitmap, void* wrapper, void (*deletecallback)(void* wrapper));
// A deep copy: palette block and pixel data as stored (crunch level kept), no wrapper.
zt_tbitmap* zt_bitmap_copy(const zt_tbitmap* bitmap);
char* zt_bitmap_getname(zt_tbitmap* bitmap);
int zt_bitmap_getquantization();
void zt_bitmap_getpalette(const zt_tbitmap* bitmap, int index, int* alpha, int* red, int* green, int* blue);
// 1 when the picture uses alpha: at levels 6 and 7 a 32-bit depth says so; 8-bit pictures scan
// their palette alphas, 32-bit pictures their pixels' (one value strictly between 0 and 255, or
// both 0 and another value); 16 and 24 bits never have alpha.
int zt_bitmap_isalphapresent(zt_tbitmap* bitmap);

// Pixel data levels: 0 raw; 1 to 5 packed with that compression method; 6, 7 and 8 the zttc,
// DCT and VQ codecs followed by method 5 (depth 32 when the codec kept alpha, else 24); 9 and 10
// the 16-bit picture coded with compression method 9 or 10 against black.
constexpr int ZT_BITMAP_MAXCRUNCH = 10;
void zt_bitmap_crunch(zt_tbitmap* bitmap, int level);
void zt_bitmap_decrunch(zt_tbitmap* bitmap);

// .pkd files: a PKRD chunk at the file's start.
zt_tbitmap* zt_bitmap_load(const char* name);
zt_tbitmap* zt_bitmap_loadchunck(int handle, int limit, int offset);
void zt_bitmap_save(zt_tbitmap* bitmap, const char* name);
int zt_bitmap_savechunck(zt_tbitmap* bitmap, int handle);

// Rescales by nearest pixels; sizes of 0 or less are ignored.
void zt_bitmap_changesize(zt_tbitmap* bitmap, int sizex, int sizey);

// Alpha, red, green, blue of a pixel, coordinates held inside the picture.
void zt_bitmap_getpixel(zt_tbitmap* bitmap, int x, int y, int* alpha, int* red, int* green, int* blue);
// One pixel blended into the picture (the channel-write mask applies); nothing outside it.
void zt_bitmap_drawpixel(zt_tbitmap* bitmap, int x, int y, int alpha, int red, int green, int blue, int mode,
                         int alphafactor, int redfactor, int greenfactor, int bluefactor);

// Depth change to 16, 24 or 32 bits (the raw pixels first); other depths do nothing.
void zt_bitmap_convert(zt_tbitmap* bitmap, int bits);
// The integer BT.601 colour space: forward without a clamp, back clamped to 0..255.
void zt_bitmap_pixelconvertrgbtoyuv(int red, int green, int blue, int* y, int* u, int* v);
void zt_bitmap_pixelconvertyuvtorgb(int y, int u, int v, int* red, int* green, int* blue);

// A block of source (sourcex, sourcey, width, height) blended into destination at (x, y),
// clipped to both pictures; drawbitmap draws the whole source.
void zt_bitmap_drawbitmap(zt_tbitmap* destination, int x, int y, zt_tbitmap* source, int mode, int alphafactor,
                          int redfactor, int greenfactor, int bluefactor);
void zt_bitmap_drawbitmapblock(zt_tbitmap* destination, int x, int y, int sourcex, int sourcey, int width, int height,
                               zt_tbitmap* source, int mode, int alphafactor, int redfactor, int greenfactor,
                               int bluefactor);

// Clipping of a picture block drawn into a target of targetw x targeth pixels from a picture of
// sourcew x sourceh pixels, shared by the picture and screen blocks: on return the target area
// is x <= px < *right, y <= py < *bottom and maps to source pixel (sourcex + px - x, sourcey +
// py - y); false when nothing is left to draw.
struct zt_tbitmapblock
{
    int x, y, sourcex, sourcey, right, bottom;
};
bool zt_bitmap_clipblock(zt_tbitmapblock* block, int width, int height, int targetw, int targeth, int sourcew,
                         int sourceh);

// Blend modes 0 to 9, shared by the picture and screen primitives. The factor rule: a negative
// factor is 0, 0 to 192 stay, above 192 a factor acts as min(factor, 255) + 1.
inline int zt_bitmap_blendfactor(int factor)
{
    if (factor < 0)
        return 0;
    if (factor <= 192)
        return factor;
    return (factor > 255 ? 255 : factor) + 1;
}
// The blend weight of modes 8 and 9: (alpha factor x alpha) >> 8, raised by one above 192.
inline int zt_bitmap_blendweight(int alphafactor, int alpha)
{
    const int w = (alphafactor * alpha) >> 8;
    return w > 192 ? w + 1 : w;
}
// The new value of one colour channel: source s, destination d, factor f, weight w. Inline, so
// that the drawing loops, each built for one mode, fold it to that mode's formula.
inline int zt_bitmap_blendchannel(int mode, int s, int d, int f, int w)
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

// Publishes the picture module's script bindings in the class (class 0: as plug-in callbacks).
int zt_bitmap_ginstall(zt_tvek* vekclass);
int zt_gbitmap_ginstall();

// The wrapper of a picture record: registers itself as the record's wrapper and is deleted by
// the record's free.
class zt_bitmap
{
public:
    explicit zt_bitmap(zt_tbitmap* bitmap);
    static void deleteclass(void* wrapper);
    zt_tbitmap* getbaseclass() { return handle; }
    // Wrappers live in the engine allocator.
    static void* operator new(size_t size);
    static void operator delete(void* wrapper);

private:
    zt_tbitmap* handle;
};
