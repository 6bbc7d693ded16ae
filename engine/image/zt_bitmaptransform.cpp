/*
 * Resizes, smooths, flips, turns and shifts pictures, converts between height and normal maps, and
 * binds these operations for scripts. Pixels are unpacked before they are touched. The two
 * resizing functions fill a new buffer and swap it in, while most others read from a raw copy and
 * write into the picture, so that a result never feeds into later pixels. The shift uses its copy
 * the other way round, to assemble moved blocks before drawing them back. The function that makes
 * a copy also frees it.
 */
#include "engine/image/zt_bitmaptransform.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cmath>
#include <cstring>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_bitmaptransform.cpp";

// Replaces the pixels by a zero-filled raw buffer of the new size, filled by fill(new buffer),
// when the new size is one a picture may have.
template <typename Fill>
void resize(zt_tbitmap* b, int sizex, int sizey, Fill fill)
{
    // A size that is equal, below 1 or not allowed leaves the picture as it is, and the caller is
    // not told.
    if (b == nullptr || sizex < 1 || sizey < 1 || (sizex == b->sizex && sizey == b->sizey) ||
        !zt_bitmap_isvalidsize(sizex, sizey, b->bitpixel))
        return;
    // The fill functions address single pixels of the old buffer, which needs raw data.
    zt_bitmap_crunch(b, 0);
    const int64_t size = zt_bitmap_rawsize(sizex, sizey, b->bitpixel);
    auto* pixels =
        static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__));
    // fill still reads the old buffer and sides through b, so these may be released and replaced
    // only after it returns.
    fill(pixels);
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = pixels;
    b->sizex = sizex;
    b->sizey = sizey;
    b->size = static_cast<int32_t>(size);
}

// c holds alpha, red, green and blue, in the order that get fills in.
void put(zt_tbitmap* b, int x, int y, const int* c)
{
    zt_bitmap_drawpixel(b, x, y, c[0], c[1], c[2], c[3], 0, 255, 255, 255, 255);
}

// Coordinates outside the picture are clamped, so callers may ask for neighbours beyond an edge
// and get the edge pixel.
void get(zt_tbitmap* b, int x, int y, int* c) { zt_bitmap_getpixel(b, x, y, &c[0], &c[1], &c[2], &c[3]); }

// A raw private copy to read from while the picture is rewritten.
zt_tbitmap* rawcopy(zt_tbitmap* b)
{
    // This unpacks b itself as well, so that both the picture and its copy can be addressed by
    // pixel. The caller frees the copy.
    zt_bitmap_crunch(b, 0);
    return zt_bitmap_copy(b);
}

// One sample of a smoothing pattern: its offset from the pixel being computed and its share in the
// sum.
struct tap
{
    int dx, dy, weight;
};

// Weighted smoothing: each channel is the rounded weighted mean of the taps, at most 255.
template <int N>
void smoothwith(zt_tbitmap* b, const tap (&taps)[N], int total)
{
    if (b == nullptr || !zt_bitmap_isdepth(b->bitpixel))
        return;
    // Without the copy, pixels already smoothed would be averaged again into their right and lower
    // neighbours.
    zt_tbitmap* copy = rawcopy(b);
    for (int y = 0; y < b->sizey; y++)
        for (int x = 0; x < b->sizex; x++) {
            int sum[4] = {0, 0, 0, 0};
            for (const tap& t : taps) {
                int c[4];
                get(copy, x + t.dx, y + t.dy, c);
                for (int k = 0; k < 4; k++)
                    sum[k] += c[k] * t.weight;
            }
            int c[4];
            for (int k = 0; k < 4; k++) {
                // Rounds to the nearest whole number, an exact half going down. With a total of
                // 16, a sum of 1001 leaves 9, becomes 1017 and gives 63; a sum of 1000 leaves 8
                // and gives 62.
                int s = sum[k] % total > total / 2 ? sum[k] + total : sum[k];
                c[k] = s / total > 255 ? 255 : s / total;
            }
            put(b, x, y, c);
        }
    zt_bitmap_free(copy);
}

// The weights add up to 16, the total zt_bitmap_smooth passes; changing one means changing the
// other, or the picture gets lighter or darker.
constexpr tap kSmooth[] = {{0, 0, 8}, {-1, -1, 1}, {0, -1, 1}, {1, -1, 1}, {-1, 0, 1},
                           {1, 0, 1}, {-1, 1, 1},  {0, 1, 1},  {1, 1, 1}};
// The weights add up to 18: 2 for the centre and 1 for each of 16 neighbours up to two pixels
// away.
constexpr tap kSmoothMore[] = {{0, 0, 2},  {-1, -1, 1}, {0, -1, 1}, {1, -1, 1}, {-1, 0, 1}, {1, 0, 1},
                               {-1, 1, 1}, {0, 1, 1},   {1, 1, 1},  {-2, 0, 1}, {2, 0, 1},  {0, -2, 1},
                               {0, 2, 1},  {-2, -2, 1}, {2, -2, 1}, {-2, 2, 1}, {2, 2, 1}};

// The height is the length of the colour vector, not an average: black is 0 and white about 441.
// Alpha does not count.
int height(zt_tbitmap* b, int x, int y)
{
    int c[4];
    get(b, x, y, c);
    return zt_str_floattoint(std::sqrt(static_cast<float>(c[1] * c[1] + c[2] * c[2] + c[3] * c[3])));
}

// Draws, for every i, row or column (count - 1 - i) of a copy into row or column i.
void flip(zt_tbitmap* b, bool rows)
{
    zt_tbitmap* copy = rawcopy(b);
    const int count = rows ? b->sizey : b->sizex;
    for (int i = 0; i < count; i++) {
        const int from = count - 1 - i;
        if (rows)
            zt_bitmap_drawbitmapblock(b, 0, i, 0, from, b->sizex, 1, copy, 0, 255, 255, 255, 255);
        else
            zt_bitmap_drawbitmapblock(b, i, 0, from, 0, 1, b->sizey, copy, 0, 255, 255, 255, 255);
    }
    zt_bitmap_free(copy);
}

// Writes each pixel (x, y) of a copy of the picture, whose sides are exchanged, at place(x, y).
template <typename Place>
void turn(zt_tbitmap* b, Place place)
{
    if (b == nullptr || !zt_bitmap_isdepth(b->bitpixel))
        return;
    // The copy has to be made before the sides are exchanged, as it keeps the old ones for
    // reading. The buffer itself stays, since width times height is the same either way round.
    zt_tbitmap* copy = rawcopy(b);
    std::swap(b->sizex, b->sizey);
    for (int y = 0; y < copy->sizey; y++)
        for (int x = 0; x < copy->sizex; x++) {
            int c[4];
            get(copy, x, y, c);
            // place gets the old sides and must send each pixel to a different target, or parts of
            // the old picture would remain.
            auto [tx, ty] = place(copy->sizex, copy->sizey, x, y);
            put(b, tx, ty, c);
        }
    zt_bitmap_free(copy);
}

void block(zt_tbitmap* d, int x, int y, int sx, int sy, int w, int h, zt_tbitmap* s)
{
    zt_bitmap_drawbitmapblock(d, x, y, sx, sy, w, h, s, 0, 255, 255, 255, 255);
}

// A transform binding: -1 after reporting a null picture, else 0.
int transformbinding(void (*transform)(zt_tbitmap*), int line, int failure)
{
    // For a null picture the result is the caller's failure value: -1 from the smoothing and map
    // bindings, 0 from the flips and rotations.
    zt_tbitmap* b = zt_bitmap_argument(0, line);
    if (b == nullptr)
        return failure;
    transform(b);
    return 0;
}
} // namespace

void zt_bitmap_setsize(zt_tbitmap* b, int sizex, int sizey)
{
    // Keeps the top left part that both sizes share, unscaled. From 100 x 50 to 80 x 60, 50 rows
    // of 80 pixels are copied and the last 10 rows stay zero, which in an 8-bit picture means
    // palette entry 0.
    resize(b, sizex, sizey, [&](unsigned char* pixels) {
        const int bytes = b->bitpixel / 8;
        const int rows = sizey < b->sizey ? sizey : b->sizey;
        const int columns = sizex < b->sizex ? sizex : b->sizex;
        // Target rows are spaced by the new width, while the source address still uses the old one
        // held in b.
        for (int y = 0; y < rows; y++)
            std::memcpy(pixels + static_cast<int64_t>(y) * sizex * bytes, zt_bitmap_pixeladdress(b, 0, y),
                        static_cast<size_t>(columns) * bytes);
    });
}

namespace {
// The picture scaled to sizex x sizey into pixels: each pixel copies the source pixel under it,
// in steps of 1/256 source pixel; one source row per target row.
template <int Bytes>
void scalepixels(const zt_tbitmap* b, unsigned char* pixels, int sizex, int sizey)
{
    // The steps are rounded down, which keeps the last index inside the source. From 100 to 300
    // columns the step is 25600 / 300 = 85, and column 299 reads 299 * 85 >> 8 = 99.
    const int64_t stepx = static_cast<int64_t>(b->sizex) * 256 / sizex;
    const int64_t stepy = static_cast<int64_t>(b->sizey) * 256 / sizey;
    unsigned char* p = pixels;
    for (int64_t j = 0; j < sizey; j++) {
        const unsigned char* row = zt_bitmap_pixeladdress(b, 0, static_cast<int>((j * stepy) >> 8));
        for (int64_t i = 0; i < sizex; i++, p += Bytes)
            std::memcpy(p, row + ((i * stepx) >> 8) * Bytes, Bytes);
    }
}
} // namespace

void zt_bitmap_changesize(zt_tbitmap* b, int sizex, int sizey)
{
    resize(b, sizex, sizey, [&](unsigned char* pixels) {
        // The depth is chosen once here, so that the inner loop copies a pixel size fixed at
        // compile time.
        switch (b->bitpixel) {
        case 8: scalepixels<1>(b, pixels, sizex, sizey); break;
        case 16: scalepixels<2>(b, pixels, sizex, sizey); break;
        case 24: scalepixels<3>(b, pixels, sizex, sizey); break;
        default: scalepixels<4>(b, pixels, sizex, sizey); break;
        }
    });
}

void zt_bitmap_smooth(zt_tbitmap* b) { smoothwith(b, kSmooth, 16); }
void zt_bitmap_smoothmore(zt_tbitmap* b) { smoothwith(b, kSmoothMore, 18); }

void zt_bitmap_heighttonormalmap(zt_tbitmap* b)
{
    if (b == nullptr || !zt_bitmap_isdepth(b->bitpixel))
        return;
    const int bits = b->bitpixel;
    zt_tbitmap* copy = rawcopy(b);
    // The copy made before keeps the original depth for the heights; drawing in 24 bits keeps the
    // normals free of a palette until the last conversion.
    zt_bitmap_convert(b, 24);
    for (int y = b->sizey - 1; y >= 0; y--)
        for (int x = b->sizex - 1; x >= 0; x--) {
            const int h = height(copy, x, y);
            // Slopes towards the right and lower neighbours. In the last column and row the
            // clamped neighbour is the pixel itself, so that slope is 0.
            const int dx = height(copy, x + 1, y) - h, dy = height(copy, x, y + 1) - h;
            const int l = zt_str_floattoint(std::sqrt(static_cast<float>(dx * dx + dy * dy)) / 1.42f);
            // Flat ground gives 127, 127, 255. With slopes of 30 and 40, l is 50 / 1.42, so 35,
            // and the colour is 157, 167, 220.
            const int c[4] = {255, dx + 127, dy + 127, 255 - l};
            put(b, x, y, c);
        }
    zt_bitmap_free(copy);
    zt_bitmap_convert(b, bits);
}

void zt_bitmap_normaltoheightmap(zt_tbitmap* b)
{
    if (b == nullptr || !zt_bitmap_isdepth(b->bitpixel))
        return;
    const int bits = b->bitpixel;
    zt_tbitmap* copy = rawcopy(b);
    // An 8-bit picture gets a grey ramp as its palette, so that an index equals its grey value.
    // The copy was taken first and still reads through the old colours.
    if (bits == 8)
        for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
            zt_bitmap_setpalette(b, i, 255, i, i, i);
    else
        zt_bitmap_convert(b, 24);
    for (int y = 0; y < b->sizey; y++)
        for (int x = 0; x < b->sizex; x++) {
            int c[4];
            get(copy, x, y, c);
            // Only blue counts, and only its top quarter: 192 and below give 0, 220 gives 112 and
            // 255 gives 252.
            const int v = c[3] >= 192 ? 4 * (c[3] - 192) : 0;
            if (bits == 8) {
                *zt_bitmap_pixeladdress(b, x, y) = static_cast<unsigned char>(v);
            } else {
                const int grey[4] = {255, v, v, v};
                put(b, x, y, grey);
            }
        }
    zt_bitmap_free(copy);
    zt_bitmap_convert(b, bits);
}

void zt_bitmap_shift(zt_tbitmap* b, int dx, int dy)
{
    if (b == nullptr)
        return;
    const int w = b->sizex, h = b->sizey;
    // Whole turns are dropped and the sign is kept: at a width of 10, 13 becomes 3 and -13 becomes
    // -3. The blocks below rely on shifts smaller than the sides.
    dx %= w;
    dy %= h;
    if (dx == 0 && dy == 0)
        return;
    zt_tbitmap* copy = rawcopy(b);
    if (dx > 0) {
        // To the right by 3 at a width of 10, columns 0 to 6 go to 3 to 9, and columns 7 to 9 wrap
        // round to 0 to 2.
        block(copy, dx, 0, 0, 0, w - dx, h, b);
        block(copy, 0, 0, w - dx, 0, dx, h, b);
    } else if (dx < 0) {
        block(copy, 0, 0, -dx, 0, w + dx, h, b);
        block(copy, w + dx, 0, 0, 0, -dx, h, b);
    }
    // The vertical step reads from b again, so the horizontal result must be back in it first.
    if (dx != 0)
        zt_bitmap_drawbitmap(b, 0, 0, copy, 0, 255, 255, 255, 255);
    if (dy > 0) {
        block(copy, 0, dy, 0, 0, w, h - dy, b);
        block(copy, 0, 0, 0, h - dy, w, dy, b);
    } else if (dy < 0) {
        block(copy, 0, 0, 0, -dy, w, h + dy, b);
        block(copy, 0, h + dy, 0, 0, w, -dy, b);
    }
    if (dy != 0)
        zt_bitmap_drawbitmap(b, 0, 0, copy, 0, 255, 255, 255, 255);
    zt_bitmap_free(copy);
}

void zt_bitmap_rotateleft(zt_tbitmap* b)
{
    // A turn against the clock: in a picture 4 wide and 3 high, the top right pixel (3, 0) goes to
    // (0, 0).
    turn(b, [](int w, int, int x, int y) { return std::pair{y, w - 1 - x}; });
}

void zt_bitmap_rotateright(zt_tbitmap* b)
{
    // A turn with the clock: in the same 4 x 3 picture, the top left pixel (0, 0) goes to (2, 0),
    // the new top right.
    turn(b, [](int, int h, int x, int y) { return std::pair{h - 1 - y, x}; });
}

int zt_gbitmap_setsize()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    // The 0 returned afterwards only says that there was a picture; a size that resize turns down
    // gives 0 as well.
    zt_bitmap_setsize(b, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gbitmap_changesize()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    zt_bitmap_changesize(b, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gbitmap_smooth() { return transformbinding(zt_bitmap_smooth, __LINE__, -1); }
int zt_gbitmap_smoothmore() { return transformbinding(zt_bitmap_smoothmore, __LINE__, -1); }
int zt_gbitmap_heighttonormalmap() { return transformbinding(zt_bitmap_heighttonormalmap, __LINE__, -1); }
int zt_gbitmap_normaltoheightmap() { return transformbinding(zt_bitmap_normaltoheightmap, __LINE__, -1); }

int zt_gbitmap_shift()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_shift(b, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gbitmap_hflip()
{
    // Passing true exchanges rows, so top and bottom change places.
    return transformbinding([](zt_tbitmap* b) { flip(b, true); }, __LINE__, 0);
}

int zt_gbitmap_vflip()
{
    // Passing false exchanges columns, so left and right change places.
    return transformbinding([](zt_tbitmap* b) { flip(b, false); }, __LINE__, 0);
}

int zt_gbitmap_rotateleft() { return transformbinding(zt_bitmap_rotateleft, __LINE__, 0); }
int zt_gbitmap_rotateright() { return transformbinding(zt_bitmap_rotateright, __LINE__, 0); }
