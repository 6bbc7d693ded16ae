// Blend modes: how every 2D drawing primitive of the engine, on pictures and on the screen,
// combines a source colour with the pixel it lands on. Ten modes steered by four factors
// (alpha, red, green, blue):
//
//   0 copy  1 modulate  2 add  3 add modulated  4 subtract  5 subtract modulated
//   6 alpha test  7 alpha test modulated  8 alpha blend  9 alpha blend modulated
//
// Channels are 0..255 ints; x·f stands for (x × f) >> 8, an arithmetic shift, so negative
// products round toward minus infinity. Here too are the reading and writing of a picture
// pixel by its depth around the blend, the palette match of 8-bit pictures and the alpha each
// picture primitive stores.
#pragma once
#include <cstdint>

struct zt_tbitmap;

// The factor rule, applied to every factor before any pixel is touched: a negative factor is 0,
// 0 to 192 stay, above 192 a factor acts as min(factor, 255) + 1, so 255 multiplies exactly.
inline int zt_bitmap_blendfactor(int factor)
{
    if (factor < 0)
        return 0;
    if (factor <= 192)
        return factor;
    return (factor > 255 ? 255 : factor) + 1;
}

// A colour channel held to 0..255.
inline int zt_bitmap_clampchannel(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The blend weight of modes 8 and 9: (alpha factor × alpha) >> 8, raised by one above 192.
inline int zt_bitmap_blendweight(int alphafactor, int alpha)
{
    int w = (alphafactor * alpha) >> 8;
    return w > 192 ? w + 1 : w;
}

// The new value of one colour channel: source s, destination d, factor f, weight w.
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

// The picture primitives, which differ only in the alpha they store in modes 8 and 9.
enum zt_tbitmapprimitive
{
    ZT_BITMAP_PRIMITIVEPIXEL,
    ZT_BITMAP_PRIMITIVESHAPE, // lines and boxes
    ZT_BITMAP_PRIMITIVEBLOCK,
    ZT_BITMAP_PRIMITIVEZOOM,
};

// The alpha a primitive stores: source alpha sa, destination alpha da, alpha factor af, weight w.
// Modes 1 and 7 store sa·f in every primitive, so that a modulated pixel never turns more opaque
// than what was drawn.
inline int zt_bitmap_blendalpha(zt_tbitmapprimitive primitive, int mode, int sa, int da, int af, int w)
{
    auto atmost255 = [](int v) { return v > 255 ? 255 : v; };
    switch (mode) {
    case 1:
    case 7: return (sa * af) >> 8;
    case 2: return atmost255(da + sa);
    case 3: return atmost255(da + ((sa * af) >> 8));
    case 4: return da - sa < 0 ? 0 : da - sa;
    case 5: return da - ((sa * af) >> 8) < 0 ? 0 : da - ((sa * af) >> 8);
    case 8:
        if (primitive == ZT_BITMAP_PRIMITIVEPIXEL)
            return atmost255(w);
        if (primitive == ZT_BITMAP_PRIMITIVESHAPE)
            return (w + da) >> 1;
        if (primitive == ZT_BITMAP_PRIMITIVEBLOCK)
            return (sa + da) >> 1;
        return atmost255(da + w);
    case 9: return primitive == ZT_BITMAP_PRIMITIVESHAPE ? (w + da) >> 1 : atmost255(da + w);
    default: return sa;
    }
}

// Alpha, red, green, blue of the pixel at p of a picture of that depth and palette block into c
// (8: the palette entry; 16: RGB565 with alpha 255, no low-bit replication; 24: alpha 255).
inline void zt_bitmap_readcolorat(const unsigned char* palette, const unsigned char* p, int bits, int* c)
{
    switch (bits) {
    case 8:
        for (int i = 0; i < 4; i++)
            c[i] = palette[p[0] * 4 + i];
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
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
        c[3] = p[3];
        break;
    }
}

// The first palette entry nearest to c (sum of the squared differences of all four channels).
int zt_bitmap_nearestcolor(const zt_tbitmap* bitmap, const int* c);

// Stores c into the pixel at p of the picture, whose depth is bits: the nearest palette entry
// (8), RGB565 stored little-endian (16), the low 8 bits of each channel (24, 32).
inline void zt_bitmap_writecolorat(const zt_tbitmap* bitmap, unsigned char* p, int bits, const int* c)
{
    switch (bits) {
    case 8: p[0] = static_cast<unsigned char>(zt_bitmap_nearestcolor(bitmap, c)); break;
    case 16:
        p[0] = static_cast<unsigned char>(((c[2] & 0x1C) << 3) | ((c[3] & 0xFF) >> 3));
        p[1] = static_cast<unsigned char>((c[1] & 0xF8) | ((c[2] & 0xFF) >> 5));
        break;
    case 24:
        p[0] = static_cast<unsigned char>(c[1]);
        p[1] = static_cast<unsigned char>(c[2]);
        p[2] = static_cast<unsigned char>(c[3]);
        break;
    default:
        p[0] = static_cast<unsigned char>(c[0]);
        p[1] = static_cast<unsigned char>(c[1]);
        p[2] = static_cast<unsigned char>(c[2]);
        p[3] = static_cast<unsigned char>(c[3]);
        break;
    }
}

// The same for pixel (x, y) of a raw picture; readcolor answers false, and writecolor does
// nothing, for a depth that is none of 8, 16, 24 and 32.
bool zt_bitmap_readcolor(const zt_tbitmap* bitmap, int x, int y, int* c);
void zt_bitmap_writecolor(zt_tbitmap* bitmap, int x, int y, const int* c);

// True for the depths the primitives draw into and from.
inline bool zt_bitmap_isdepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }
