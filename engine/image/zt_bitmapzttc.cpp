/*
 * Compresses a picture into fixed-size blocks of 4 x 4 pixels and draws it back, in the layouts
 * known as DXT1, DXT3 and DXT5 for modes 0, 1 and 2. A tile is encoded from a copy of its 16
 * pixels: two end colours, 2 bits a pixel to choose among them and their blends, and in modes 1
 * and 2 an alpha half in front. Decoding draws straight into the picture, so the alpha pass has to
 * come before the colour pass, which reads that alpha back.
 */
#include "engine/image/zt_bitmapzttc.hpp"

#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr const char kFile[] = "zt_bitmapzttc.cpp";
constexpr int kTile = 4;
constexpr int kPixels = kTile * kTile;

// The 16 pixels of a tile as alpha, red, green, blue, row by row.
using tile = int[kPixels][4];

bool knownmode(int mode) { return mode >= 0 && mode <= 2; }

int resolvemode(zt_tbitmap* b, int mode)
{
    if (mode == ZT_BITMAP_ZTTCAUTO)
        return zt_bitmap_isalphapresent(b) ? 2 : 0;
    return mode;
}

int tilesacross(const zt_tbitmap* b) { return (zt_bitmap_getsizex(b) + kTile - 1) / kTile; }
int tilesdown(const zt_tbitmap* b) { return (zt_bitmap_getsizey(b) + kTile - 1) / kTile; }
int blocksize(int mode) { return mode == 0 ? 8 : 16; }

void readtile(zt_tbitmap* b, int x0, int y0, tile t)
{
    for (int i = 0; i < kPixels; i++) {
        int* p = t[i];
        zt_bitmap_getpixel(b, x0 + i % kTile, y0 + i / kTile, &p[0], &p[1], &p[2], &p[3]);
    }
}

// Squared distance over three channels. Tile pixels begin with alpha, so callers must step past
// it, hence the + 1 in encodecolour.
int distance(const int* a, const int* b)
{
    int d = 0;
    for (int k = 0; k < 3; k++)
        d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

unsigned rgb565(const int* c) { return static_cast<unsigned>((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | c[2] >> 3); }

void put16(unsigned char* out, unsigned v)
{
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}

// Entries 2 and 3 of the four-colour palette, a third and two thirds of the way from 0 to 1.
void thirds(int palette[4][3])
{
    // The + 1 rounds to the nearest value: ends 0 and 255 give 85 and 170.
    for (int k = 0; k < 3; k++) {
        palette[2][k] = (2 * palette[0][k] + palette[1][k] + 1) / 3;
        palette[3][k] = (palette[0][k] + 2 * palette[1][k] + 1) / 3;
    }
}

// The eight alpha levels of an interpolated-alpha block; the six-level form when a0 <= a1.
void alphalevels(int a0, int a1, int* level)
{
    level[0] = a0;
    level[1] = a1;
    // The order of the two ends is what tells the forms apart. Ends 100 and 30 give 90, 80 and so
    // on down to 40; ends 0 and 100 give 20, 40, 60, 80, then the fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; i++)
            level[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        return;
    }
    for (int i = 1; i <= 4; i++)
        level[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    level[6] = 0;
    level[7] = 255;
}

void encodeexplicitalpha(const tile t, unsigned char* out)
{
    // Two pixels a byte, the left one in the low half, top 4 bits of each: alphas 255 and 128 give
    // 0x8F.
    for (int i = 0; i < 8; i++)
        out[i] = static_cast<unsigned char>((t[2 * i][0] >> 4) | (t[2 * i + 1][0] >> 4) << 4);
}

void encodeinterpolatedalpha(const tile t, unsigned char* out)
{
    // a0 ends as the largest alpha and a1 as the smallest, which selects the eight-level form
    // unless all are equal; then index 0 fits each pixel exactly.
    int a0 = t[0][0], a1 = t[0][0];
    for (int i = 1; i < kPixels; i++) {
        a0 = t[i][0] > a0 ? t[i][0] : a0;
        a1 = t[i][0] < a1 ? t[i][0] : a1;
    }
    int level[8];
    alphalevels(a0, a1, level);
    uint64_t bits = 0;
    for (int i = 0; i < kPixels; i++) {
        int best = 0;
        for (int l = 1; l < 8; l++)
            if (std::abs(t[i][0] - level[l]) < std::abs(t[i][0] - level[best]))
                best = l;
        // 16 indices of 3 bits fill 48 bits, pixel 0 lowest. Some cross byte borders, so they are
        // gathered in one integer first.
        bits |= static_cast<uint64_t>(best) << (3 * i);
    }
    out[0] = static_cast<unsigned char>(a0);
    out[1] = static_cast<unsigned char>(a1);
    for (int i = 0; i < 6; i++)
        out[2 + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The two end colours: the first pixel, spread by the averages of the four quarters.
void endcolours(const tile t, int* c0, int* c1)
{
    for (int k = 0; k < 3; k++)
        c0[k] = c1[k] = t[0][k + 1];
    for (int q = 0; q < 4; q++) {
        int m[3] = {0, 0, 0};
        for (int i = 0; i < 4; i++) {
            // Quarter 3, for example, covers pixels 10, 11, 14 and 15.
            const int* p = t[(q / 2 * 2 + i / 2) * kTile + q % 2 * 2 + i % 2];
            for (int k = 0; k < 3; k++)
                m[k] += p[k + 1];
        }
        for (int k = 0; k < 3; k++)
            m[k] >>= 2;
        const int d01 = distance(c0, c1), d0 = distance(m, c0), d1 = distance(m, c1);
        // A quarter's mean replaces one end when it lies farther from the other end than the two
        // lie apart, so a replacement always widens the pair. A tie goes to c1.
        int* replaced = d0 > d01 && d0 >= d1 ? c1 : d1 > d01 && d1 > d0 ? c0 : nullptr;
        for (int k = 0; replaced != nullptr && k < 3; k++)
            replaced[k] = m[k];
    }
}

void encodecolour(const tile t, unsigned char* out)
{
    int c0[3], c1[3];
    endcolours(t, c0, c1);
    // Equal 565 words would decode in the three-colour form in mode 0. Green keeps 6 bits, so a
    // step of 4 changes its word: 100 becomes 104, and 252 becomes 248 because 256 would not fit.
    if (rgb565(c0) == rgb565(c1))
        c1[1] = c1[1] + 4 > 255 ? c1[1] - 4 : c1[1] + 4;
    // colour0 is always the greater, so the block decodes in four-colour mode.
    const bool keep = rgb565(c0) > rgb565(c1);
    int palette[4][3];
    for (int k = 0; k < 3; k++) {
        palette[0][k] = keep ? c0[k] : c1[k];
        palette[1][k] = keep ? c1[k] : c0[k];
    }
    thirds(palette);
    put16(out, rgb565(palette[0]));
    put16(out + 2, rgb565(palette[1]));
    for (int row = 0; row < kTile; row++) {
        unsigned char indices = 0;
        for (int col = 0; col < kTile; col++) {
            const int* p = t[row * kTile + col] + 1;
            int best = 0;
            for (int e = 1; e < 4; e++)
                if (distance(p, palette[e]) < distance(p, palette[best]))
                    best = e;
            // The leftmost pixel takes the lowest bits: indices 0, 1, 2, 3 give 0xE4.
            indices |= static_cast<unsigned char>(best << (2 * col));
        }
        out[4 + row] = indices;
    }
}

void encodetile(zt_tbitmap* b, int x0, int y0, int mode, unsigned char* out)
{
    tile t;
    readtile(b, x0, y0, t);
    if (mode == 1)
        encodeexplicitalpha(t, out);
    else if (mode == 2)
        encodeinterpolatedalpha(t, out);
    encodecolour(t, mode == 0 ? out : out + 8);
}

void expand565(unsigned v, int* c)
{
    c[0] = (v >> 8) & 0xF8;
    c[1] = (v >> 3) & 0xFC;
    c[2] = (v << 3) & 0xF8;
}

void draw(zt_tbitmap* b, int x, int y, int alpha, const int* c)
{
    zt_bitmap_drawpixel(b, x, y, alpha, c[0], c[1], c[2], 0, 255, 255, 255, 255);
}

// The colour block of a tile; with alphaset the alpha already drawn is read back per pixel.
void decodecolour(zt_tbitmap* b, int x0, int y0, const unsigned char* in, bool alphaset)
{
    const unsigned v0 = in[0] | in[1] << 8, v1 = in[2] | in[3] << 8;
    int palette[4][3];
    expand565(v0, palette[0]);
    expand565(v1, palette[1]);
    // Blocks with alpha use four colours whatever the order of the words; in mode 0 the order
    // decides, and the three-colour form has the midpoint and black.
    if (alphaset || v0 > v1) {
        thirds(palette);
    } else {
        for (int k = 0; k < 3; k++) {
            palette[2][k] = (palette[0][k] + palette[1][k]) >> 1;
            palette[3][k] = 0;
        }
    }
    for (int i = 0; i < kPixels; i++) {
        const int x = x0 + i % kTile, y = y0 + i / kTile;
        int alpha = 255;
        if (alphaset) {
            int r, g, bl;
            zt_bitmap_getpixel(b, x, y, &alpha, &r, &g, &bl);
        }
        draw(b, x, y, alpha, palette[(in[4 + i / kTile] >> (2 * (i % kTile))) & 3]);
    }
}

void decodealpha(zt_tbitmap* b, int x0, int y0, const unsigned char* in, int mode)
{
    int level[8];
    alphalevels(in[0], in[1], level);
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++)
        bits |= static_cast<uint64_t>(in[2 + i]) << (8 * i);
    static const int black[3] = {0, 0, 0};
    for (int i = 0; i < kPixels; i++) {
        // Mode 1 shifts its 4 bits back up, so 0x8F gives 240 and 128; mode 2 looks up a 3-bit
        // index. The black drawn here is a filler that decodecolour replaces.
        const int alpha = mode == 1 ? ((in[i / 2] >> (4 * (i % 2))) & 15) << 4 : level[(bits >> (3 * i)) & 7];
        draw(b, x0 + i % kTile, y0 + i / kTile, alpha, black);
    }
}
} // namespace

int zt_bitmap_getzttcsize(zt_tbitmap* b, int mode)
{
    mode = resolvemode(b, mode);
    // 10 x 10 pixels in mode 2 take 3 x 3 x 16 = 144 bytes.
    return knownmode(mode) ? tilesacross(b) * tilesdown(b) * blocksize(mode) : 0;
}

int zt_bitmap_converttozttc(zt_tbitmap* b, void* buffer, int mode)
{
    mode = resolvemode(b, mode);
    if (b == nullptr || !knownmode(mode))
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    for (int ty = 0; ty < tilesdown(b); ty++)
        for (int tx = 0; tx < tilesacross(b); tx++, out += blocksize(mode))
            encodetile(b, tx * kTile, ty * kTile, mode, out);
    // Callers have to keep the resolved mode, as zt_bitmap_convertfromzttc does not resolve the
    // automatic one. 0 stands both for mode 0 and for a refused call.
    return mode;
}

void zt_bitmap_convertfromzttc(zt_tbitmap* b, const void* data, int mode)
{
    if (b == nullptr || !knownmode(mode))
        return;
    // The depth is set first because the alpha pass stores its result in the picture itself, which
    // therefore needs an alpha channel in modes 1 and 2.
    zt_bitmap_convert(b, mode == 0 ? 24 : 32);
    const auto* in = static_cast<const unsigned char*>(data);
    for (int ty = 0; ty < tilesdown(b); ty++)
        for (int tx = 0; tx < tilesacross(b); tx++, in += blocksize(mode)) {
            if (mode != 0)
                decodealpha(b, tx * kTile, ty * kTile, in, mode);
            decodecolour(b, tx * kTile, ty * kTile, mode == 0 ? in : in + 8, mode != 0);
        }
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

namespace {
zt_tbitmap* pictureargument(int line) { return static_cast<zt_tbitmap*>(zt_vek_requiredargument(0, kFile, line)); }
} // namespace

int zt_gbitmap_getzttcsize()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    return b ? zt_bitmap_getzttcsize(b, zt_vek_argumentint(1)) : 0;
}

int zt_gbitmap_converttozttc()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    void* buffer = b ? zt_vek_requiredargument(1, kFile, __LINE__) : nullptr;
    // The buffer must hold the size zt_gbitmap_getzttcsize gives for the same mode.
    return buffer ? zt_bitmap_converttozttc(b, buffer, zt_vek_argumentint(2)) : 0;
}

int zt_gbitmap_convertfromzttc()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    void* data = b ? zt_vek_requiredargument(1, kFile, __LINE__) : nullptr;
    if (data != nullptr)
        zt_bitmap_convertfromzttc(b, data, zt_vek_argumentint(2));
    return 0;
}
