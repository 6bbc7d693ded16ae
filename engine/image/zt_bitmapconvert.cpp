/*
 * Rewrites whole pictures at another depth or as 16-bit texels, and packs or unpacks single pixel
 * values for scripts. The three picture loops share one course: bring the picture to crunch level
 * 0, allocate a second buffer, fill it from the old pixels, then let install swap the two. A size
 * that newpixels refuses therefore leaves the pixels and the depth in place. The script packers
 * return the packed value, while the unpackers write their channels into the arguments after the
 * inputs.
 */
#include "engine/image/zt_bitmapconvert.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
constexpr const char kFile[] = "zt_bitmapconvert.cpp";

// A raw pixel buffer of the picture's size at bits, or null when it would be too large.
unsigned char* newpixels(const zt_tbitmap* b, int bits)
{
    // Checked before the 64-bit byte count is narrowed, here to unsigned int and in install to
    // int32_t.
    if (!zt_bitmap_isvalidsize(b->sizex, b->sizey, bits))
        return nullptr;
    return static_cast<unsigned char*>(
        zt_mem_allocdebug(static_cast<unsigned int>(zt_bitmap_rawsize(b->sizex, b->sizey, bits)), kFile, __LINE__));
}

// Takes ownership of pixels and frees the old buffer, so the caller must have finished reading
// from it. The dimensions and the palette stay as they are.
void install(zt_tbitmap* b, unsigned char* pixels, int bits)
{
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = pixels;
    b->bitpixel = bits;
    b->size = static_cast<int32_t>(zt_bitmap_rawsize(b->sizex, b->sizey, bits));
}

// Rewrites every pixel at the target depth (16, 24 or 32); an 8-bit picture gives its palette
// entries, and at 16 bits their stored RGB565 copies.
void convertdepth(zt_tbitmap* b, int bits)
{
    // A picture already at the target depth returns before the crunch call and so keeps its crunch
    // level.
    if (b == nullptr || b->bitpixel == bits || !zt_bitmap_isdepth(b->bitpixel))
        return;
    // The loop addresses pixels by index, which needs raw data; packed data has no fixed place for
    // a pixel.
    zt_bitmap_crunch(b, 0);
    unsigned char* pixels = newpixels(b, bits);
    if (pixels == nullptr)
        return;
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    const int from = b->bitpixel / 8, to = bits / 8;
    for (int64_t i = 0; i < count; i++) {
        const unsigned char* p = b->picture + i * from;
        unsigned char* q = pixels + i * to;
        // The 16-bit copies lie behind the four-byte entries in the same palette block, two bytes
        // each: index 3 is at offsets 6 and 7 of that part.
        if (from == 1 && to == 2) {
            q[0] = b->palette[ZT_BITMAP_PALETTEENTRYBYTES + 2 * p[0]];
            q[1] = b->palette[ZT_BITMAP_PALETTEENTRYBYTES + 2 * p[0] + 1];
            continue;
        }
        int c[4];
        zt_bitmap_readcolorat(b->palette, p, b->bitpixel, c);
        // The target depth is passed separately because b->bitpixel still holds the source depth
        // until install.
        zt_bitmap_writecolorat(b, q, bits, c);
    }
    install(b, pixels, bits);
}

// Rewrites every pixel as a 16-bit texel packed from its alpha, red, green and blue.
void totexels(zt_tbitmap* b, unsigned int (*pack)(const int*))
{
    // There is no shortcut for 16 bits: such a picture is read as RGB565 and repacked. Since the
    // depth field cannot tell texels from RGB565, a second call would misread the texels of the
    // first.
    if (b == nullptr || !zt_bitmap_isdepth(b->bitpixel))
        return;
    zt_bitmap_crunch(b, 0);
    unsigned char* pixels = newpixels(b, 16);
    if (pixels == nullptr)
        return;
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    for (int64_t i = 0; i < count; i++) {
        int c[4];
        zt_bitmap_readcolorat(b->palette, b->picture + i * (b->bitpixel / 8), b->bitpixel, c);
        unsigned int v = pack(c);
        // Low byte first, the order in which fromtexels joins the two bytes again.
        pixels[i * 2] = static_cast<unsigned char>(v);
        pixels[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
    }
    install(b, pixels, 16);
}

// Rewrites the 16-bit texels of a 16-bit picture as alpha, red, green, blue bytes.
void fromtexels(zt_tbitmap* b, void (*unpack)(unsigned int, unsigned char*))
{
    // Depth 16 is all that can be tested here; the caller must know that the pixels are texels of
    // the layout unpack expects.
    if (b == nullptr || b->bitpixel != 16)
        return;
    zt_bitmap_crunch(b, 0);
    unsigned char* pixels = newpixels(b, 32);
    if (pixels == nullptr)
        return;
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    for (int64_t i = 0; i < count; i++)
        unpack(static_cast<unsigned int>(b->picture[i * 2] | b->picture[i * 2 + 1] << 8), pixels + i * 4);
    install(b, pixels, 32);
}

// Expects channels in 0..255, as nothing is masked: (255, 128, 64, 32) gives 0xF842.
unsigned int pack4444(const int* c)
{
    return static_cast<unsigned int>((c[0] >> 4) << 12 | (c[1] >> 4) << 8 | (c[2] >> 4) << 4 | c[3] >> 4);
}

// Alpha shrinks to one bit, set from 128 upward: (128, 255, 0, 8) gives 0xFC01.
unsigned int pack1555(const int* c)
{
    return static_cast<unsigned int>((c[0] >> 7) << 15 | (c[1] >> 3) << 10 | (c[2] >> 3) << 5 | c[3] >> 3);
}

// The low four bits of each channel come back as zero: 0xF842 gives (240, 128, 64, 32).
void unpack4444(unsigned int v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>((v >> 8) & 0xF0);
    p[1] = static_cast<unsigned char>((v >> 4) & 0xF0);
    p[2] = static_cast<unsigned char>(v & 0xF0);
    p[3] = static_cast<unsigned char>((v << 4) & 0xF0);
}

// A set alpha bit comes back as 128, not 255: 0xFC01 gives (128, 248, 0, 8).
void unpack1555(unsigned int v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>((v >> 8) & 0x80);
    p[1] = static_cast<unsigned char>((v >> 7) & 0xF8);
    p[2] = static_cast<unsigned char>((v >> 2) & 0xF8);
    p[3] = static_cast<unsigned char>((v << 3) & 0xF8);
}

using namespace zt_vekbindtemplates;

// Writes three results into the script variables passed as arguments first to first + 2.
int setthree(int first, int a, int b, int c)
{
    zt_vek_setargumentint(first, a);
    zt_vek_setargumentint(first + 1, b);
    zt_vek_setargumentint(first + 2, c);
    // The bindings hand this 0 on as their own return value, since their results travel through
    // the arguments.
    return 0;
}

int setfour(int first, int a, int b, int c, int d)
{
    zt_vek_setargumentint(first + 3, d);
    return setthree(first, a, b, c);
}

// A picture binding that runs a conversion; a null picture is reported for the binding's line.
int convertbinding(void (*convert)(zt_tbitmap*), int line)
{
    if (auto* b = zt_bitmap_argument(0, line))
        convert(b);
    return 0;
}
} // namespace

void zt_bitmap_convert(zt_tbitmap* b, int bits)
{
    switch (bits) {
    case 8: zt_bitmap_convert8(b); break;
    case 16: zt_bitmap_convert16(b); break;
    case 24: zt_bitmap_convert24(b); break;
    case 32: zt_bitmap_convert32(b); break;
    default: break;
    }
}

void zt_bitmap_convert16(zt_tbitmap* b) { convertdepth(b, 16); }
void zt_bitmap_convert24(zt_tbitmap* b) { convertdepth(b, 24); }
void zt_bitmap_convert32(zt_tbitmap* b) { convertdepth(b, 32); }
void zt_bitmap_converttoargb16(zt_tbitmap* b) { totexels(b, pack4444); }
void zt_bitmap_converttoargb15(zt_tbitmap* b) { totexels(b, pack1555); }
void zt_bitmap_convertfromargb16(zt_tbitmap* b) { fromtexels(b, unpack4444); }
void zt_bitmap_convertfromargb15(zt_tbitmap* b) { fromtexels(b, unpack1555); }

// The weights are scaled by 256, and the added 128 rounds to nearest before the shift. White gives
// (235, 128, 128) and black (16, 128, 128).
void zt_bitmap_pixelconvertrgbtoyuv(int red, int green, int blue, int* y, int* u, int* v)
{
    *y = ((66 * red + 129 * green + 25 * blue + 128) >> 8) + 16;
    *u = ((-38 * red - 74 * green + 112 * blue + 128) >> 8) + 128;
    *v = ((112 * red - 94 * green - 18 * blue + 128) >> 8) + 128;
}

void zt_bitmap_pixelconvertyuvtorgb(int y, int u, int v, int* red, int* green, int* blue)
{
    // Removes the offsets that the forward conversion added. A y of 235 with neutral u and v gives
    // 255 in each channel; a y of 255 would give 278, which the clamp holds at 255.
    const int c = y - 16, d = u - 128, e = v - 128;
    *red = zt_bitmap_clampchannel((298 * c + 409 * e + 128) >> 8);
    *green = zt_bitmap_clampchannel((298 * c - 100 * d - 208 * e + 128) >> 8);
    *blue = zt_bitmap_clampchannel((298 * c + 516 * d + 128) >> 8);
}

int zt_gbitmap_convert()
{
    if (auto* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_convert(b, i(1));
    return 0;
}

int zt_gbitmap_converttoargb16() { return convertbinding(zt_bitmap_converttoargb16, __LINE__); }
int zt_gbitmap_convertfromargb16() { return convertbinding(zt_bitmap_convertfromargb16, __LINE__); }
int zt_gbitmap_converttoargb15() { return convertbinding(zt_bitmap_converttoargb15, __LINE__); }
int zt_gbitmap_convertfromargb15() { return convertbinding(zt_bitmap_convertfromargb15, __LINE__); }

// Three bits of red, three of green, two of blue: (255, 128, 64) gives 0xE0 | 0x10 | 0x01 = 0xF1.
int zt_gbitmap_pixelconvert24to8() { return (i(0) & 0xE0) | (i(1) & 0xE0) >> 3 | (i(2) & 0xC0) >> 6; }

int zt_gbitmap_pixelconvert8to24()
{
    const int w = i(0);
    // Each field returns to the top of its channel: 0xF1 gives (224, 128, 64).
    return setthree(1, w & 0xE0, (w & 0x1C) << 3, (w & 3) << 6);
}

int zt_gbitmap_pixelconvert24to16() { return static_cast<int>(zt_bitmap_pixelconvert24to16(i(0), i(1), i(2))); }

int zt_gbitmap_pixelconvert16to24()
{
    const int w = i(0);
    // Green keeps six bits, hence the mask 0xFC between two of 0xF8.
    return setthree(1, (w >> 8) & 0xF8, (w >> 3) & 0xFC, (w << 3) & 0xF8);
}

// There is no alpha argument, so the top bit is set and the pixel counts as opaque.
int zt_gbitmap_pixelconvert24to15() { return 0x8000 | (i(0) & 0xF8) << 7 | (i(1) & 0xF8) << 2 | (i(2) & 0xFF) >> 3; }

int zt_gbitmap_pixelconvert15to24()
{
    const int w = i(0);
    return setthree(1, (w >> 7) & 0xF8, (w >> 2) & 0xF8, (w << 3) & 0xF8);
}

// The mask drops the lowest green bit, which the shift would otherwise push into the top bit of
// blue: 0x07E0 gives 0x83E0.
int zt_gbitmap_pixelconvert16to15() { return 0x8000 | (i(0) & 0xFFC0) >> 1 | (i(0) & 0x1F); }
// The lowest green bit becomes zero, so 0x83E0 comes back as 0x07C0 and not as 0x07E0.
int zt_gbitmap_pixelconvert15to16() { return (i(0) & 0x7FE0) << 1 | (i(0) & 0x1F); }

int zt_gbitmap_pixelconvert32to16()
{
    // Same layout as pack4444, but masked, so a channel outside 0..255 cannot spill into its
    // neighbours.
    return (i(0) & 0xF0) << 8 | (i(1) & 0xF0) << 4 | (i(2) & 0xF0) | (i(3) & 0xFF) >> 4;
}

int zt_gbitmap_pixelconvert16to32()
{
    const int w = i(0);
    return setfour(1, (w >> 8) & 0xF0, (w >> 4) & 0xF0, w & 0xF0, (w << 4) & 0xF0);
}

int zt_gbitmap_pixelconvert32to15()
{
    // Bit 7 of alpha alone decides the top bit: 127 gives 0 and 128 gives 0x8000.
    return (i(0) & 0x80) << 8 | (i(1) & 0xF8) << 7 | (i(2) & 0xF8) << 2 | (i(3) & 0xFF) >> 3;
}

int zt_gbitmap_pixelconvert15to32()
{
    const int w = i(0);
    return setfour(1, (w >> 8) & 0x80, (w >> 7) & 0xF8, (w >> 2) & 0xF8, (w << 3) & 0xF8);
}

int zt_gbitmap_pixelconvertrgbtoyuv()
{
    int y = 0, u = 0, v = 0;
    zt_bitmap_pixelconvertrgbtoyuv(i(0), i(1), i(2), &y, &u, &v);
    // Arguments 0 to 2 are the inputs, so the results start at 3.
    return setthree(3, y, u, v);
}

int zt_gbitmap_pixelconvertyuvtorgb()
{
    int r = 0, g = 0, b = 0;
    zt_bitmap_pixelconvertyuvtorgb(i(0), i(1), i(2), &r, &g, &b);
    return setthree(3, r, g, b);
}

// Four bits of Y and two each of U and V: (235, 128, 64) gives 0xE0 | 0x08 | 0x01 = 0xE9.
int zt_gbitmap_pixelconvertyuv24to8() { return (i(0) & 0xF0) | (i(1) & 0xC0) >> 4 | (i(2) & 0xC0) >> 6; }

int zt_gbitmap_pixelconvertyuv8to24()
{
    const int w = i(0);
    return setthree(1, w & 0xF0, (w & 0x0C) << 4, (w & 3) << 6);
}

// Y is not masked: a value above 255 reaches the upper bits.
int zt_gbitmap_pixelconvertyuv24to16()
{
    // The shift is done unsigned so that a negative or large Y is well defined. (235, 128, 64)
    // gives 0xEB84.
    return static_cast<int>(static_cast<unsigned int>(i(0)) << 8) | (i(1) & 0xF0) | (i(2) & 0xF0) >> 4;
}

int zt_gbitmap_pixelconvertyuv16to24()
{
    const int w = i(0);
    // Y returns in full, U and V as multiples of 16: 0xEB84 gives (235, 128, 64).
    return setthree(1, (w >> 8) & 0xFF, w & 0xF0, (w & 0x0F) << 4);
}
