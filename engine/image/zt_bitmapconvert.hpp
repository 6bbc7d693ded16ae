// Depth and pixel-format conversion of pictures: between the four engine depths, into and out
// of the two 16-bit texture formats of the material texture cache (ARGB4444 and ARGB1555, which
// keep 16 in the depth field), and the per-pixel packers of scripts and tools (RGB565, ARGB4444,
// ARGB1555, a 3-3-2 byte and a YUV colour space).
//
// Narrowing a channel keeps its top bits; widening shifts it left without repeating the high
// bits, so RGB565 white reads back as (248, 252, 248) and an opaque ARGB4444 pixel as alpha 240.
// Every conversion brings the picture to crunch level 0 first.
#pragma once

struct zt_tbitmap;

// Bits 8 (zt_bitmap_convert8, a new palette), 16, 24 or 32; any other value does nothing.
void zt_bitmap_convert(zt_tbitmap* bitmap, int bits);
void zt_bitmap_convert16(zt_tbitmap* bitmap);
void zt_bitmap_convert24(zt_tbitmap* bitmap);
void zt_bitmap_convert32(zt_tbitmap* bitmap);
// Any depth to ARGB4444 or ARGB1555 texels; the depth field becomes 16.
void zt_bitmap_converttoargb16(zt_tbitmap* bitmap);
void zt_bitmap_converttoargb15(zt_tbitmap* bitmap);
// A 16-bit picture read as ARGB4444 or ARGB1555 becomes 32 bits; other depths do nothing.
void zt_bitmap_convertfromargb16(zt_tbitmap* bitmap);
void zt_bitmap_convertfromargb15(zt_tbitmap* bitmap);

// The RGB565 value of three 8-bit channels in its natural bit order.
inline unsigned int zt_bitmap_pixelconvert24to16(int red, int green, int blue)
{
    return static_cast<unsigned int>((red & 0xF8) << 8 | (green & 0xFC) << 3 | (blue & 0xFF) >> 3);
}
// The RGB565 value of a 1-5-5-5 pixel: red and blue kept, green moved up one bit, the top bit
// dropped.
inline int zt_bitmap_convert15to16(int v) { return (v & 0x7FE0) << 1 | (v & 0x1F); }
// The integer BT.601 (limited range) colour space: forward without a clamp, back clamped to 0..255.
void zt_bitmap_pixelconvertrgbtoyuv(int red, int green, int blue, int* y, int* u, int* v);
void zt_bitmap_pixelconvertyuvtorgb(int y, int u, int v, int* red, int* green, int* blue);

int zt_gbitmap_convert();
int zt_gbitmap_converttoargb16();
int zt_gbitmap_convertfromargb16();
int zt_gbitmap_converttoargb15();
int zt_gbitmap_convertfromargb15();
int zt_gbitmap_pixelconvert24to8();
int zt_gbitmap_pixelconvert8to24();
int zt_gbitmap_pixelconvert24to16();
int zt_gbitmap_pixelconvert16to24();
int zt_gbitmap_pixelconvert24to15();
int zt_gbitmap_pixelconvert15to24();
int zt_gbitmap_pixelconvert16to15();
int zt_gbitmap_pixelconvert15to16();
int zt_gbitmap_pixelconvert32to16();
int zt_gbitmap_pixelconvert16to32();
int zt_gbitmap_pixelconvert32to15();
int zt_gbitmap_pixelconvert15to32();
int zt_gbitmap_pixelconvertrgbtoyuv();
int zt_gbitmap_pixelconvertyuvtorgb();
int zt_gbitmap_pixelconvertyuv24to8();
int zt_gbitmap_pixelconvertyuv8to24();
int zt_gbitmap_pixelconvertyuv24to16();
int zt_gbitmap_pixelconvertyuv16to24();
