// Pictures: the record every 2D image of the engine lives in, with its palette block and pixel
// data (raw, or packed with the general compression methods 1 to 5), the engine's picture file
// (.pkd, a PKRD chunk), rescaling, and the blend modes that every 2D drawing primitive shares.
// This is the part the platform layer draws with; the picture formats, transforms, conversions
// and codecs complete the module.
#pragma once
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

// Pixel data levels: 0 raw, 1 to 5 packed with that compression method.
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

// Blend modes 0 to 9, shared by the picture and screen primitives. The factor rule: a negative
// factor is 0, 0 to 192 stay, above 192 a factor acts as min(factor, 255) + 1.
int zt_bitmap_blendfactor(int factor);
// The blend weight of modes 8 and 9: (alpha factor x alpha) >> 8, raised by one above 192.
int zt_bitmap_blendweight(int alphafactor, int alpha);
// The new value of one colour channel: source s, destination d, factor f, weight w.
int zt_bitmap_blendchannel(int mode, int s, int d, int f, int w);
