/*
 * Draws pixels, lines, boxes, picture blocks, scaled blocks, brush lines and text into a picture
 * with ten blend modes. Each primitive first unpacks the pictures it touches, then checks mode and
 * depth, then clips to the target, because the inner loops write through raw pixel pointers with
 * no further checks. Colours travel as four ints in the order alpha, red, green, blue. Boxes,
 * lines and plain blocks pick a function compiled for their mode and depth once per call; brush
 * lines and text are built from plain blocks.
 */
#include "engine/image/zt_bitmapdraw.hpp"

#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cmath>
#include <utility>

namespace {
// The cast turns negative modes into large numbers, so one compare covers both ends. The bound
// must match the ten rows of the function tables below.
bool drawnmode(int mode) { return static_cast<unsigned>(mode) <= 9; }
// Maps 8, 16, 24 and 32 bits to 0..3, the column of the function tables. The depth must have
// passed zt_bitmap_isdepth first.
int depthindex(int bits) { return bits / 8 - 1; }

// Modes that read the destination's colour before they write.
constexpr bool readsdestination(int mode) { return mode != 0 && mode != 1 && mode != 6 && mode != 7; }
// These modes write a pixel only if its source alpha is at least 128.
constexpr bool alphatest(int mode) { return mode == 6 || mode == 7; }

// The caller's four factors after zt_bitmap_blendfactor, in the channel order of the colours, so
// that one index k serves colour and factor alike.
struct factors
{
    int f[4];
    factors(int alpha, int red, int green, int blue)
        : f{zt_bitmap_blendfactor(alpha), zt_bitmap_blendfactor(red), zt_bitmap_blendfactor(green),
            zt_bitmap_blendfactor(blue)}
    {}
};

// The fixed colour of a line or a box with its blend weight, computed once per call.
struct shape
{
    int s[4];
    int f[4];
    // Derived from the alpha and its factor only, hence the same for every pixel of the shape.
    int w;
};

// One pixel of a line or a box.
template <int Mode, int Bits>
void shapepixel(zt_tbitmap* b, unsigned char* p, const shape& sh)
{
    // Modes that skip the read still hand a defined value to the blend functions.
    int d[4] = {255, 255, 255, 255};
    if constexpr (readsdestination(Mode))
        zt_bitmap_readcolorat(b->palette, p, Bits, d);
    int c[4];
    c[0] = zt_bitmap_blendalpha(ZT_BITMAP_PRIMITIVESHAPE, Mode, sh.s[0], d[0], sh.f[0], sh.w);
    for (int k = 1; k < 4; k++)
        c[k] = zt_bitmap_blendchannel(Mode, sh.s[k], d[k], sh.f[k], sh.w);
    zt_bitmap_writecolorat(b, p, Bits, c);
}

// Fills the half-open area left..right, top..bottom, which must already lie inside the picture.
// The row address is computed once per row and then advanced by the pixel size.
template <int Mode, int Bits>
void boxrows(zt_tbitmap* b, int left, int top, int right, int bottom, const shape& sh)
{
    for (int y = top; y < bottom; y++) {
        unsigned char* p = zt_bitmap_pixeladdress(b, left, y);
        for (int x = left; x < right; x++, p += Bits / 8)
            shapepixel<Mode, Bits>(b, p, sh);
    }
}

using shapefn = void (*)(zt_tbitmap*, unsigned char*, const shape&);
using boxfn = void (*)(zt_tbitmap*, int, int, int, int, const shape&);

// One row per mode, one column per depth. The lookup costs one step per call and leaves no mode or
// depth test in the loops.
template <int Mode>
constexpr shapefn kShapeDepths[4] = {shapepixel<Mode, 8>, shapepixel<Mode, 16>, shapepixel<Mode, 24>,
                                     shapepixel<Mode, 32>};
constexpr const shapefn* kShape[10] = {kShapeDepths<0>, kShapeDepths<1>, kShapeDepths<2>, kShapeDepths<3>,
                                       kShapeDepths<4>, kShapeDepths<5>, kShapeDepths<6>, kShapeDepths<7>,
                                       kShapeDepths<8>, kShapeDepths<9>};
template <int Mode>
constexpr boxfn kBoxDepths[4] = {boxrows<Mode, 8>, boxrows<Mode, 16>, boxrows<Mode, 24>, boxrows<Mode, 32>};
constexpr const boxfn* kBox[10] = {kBoxDepths<0>, kBoxDepths<1>, kBoxDepths<2>, kBoxDepths<3>, kBoxDepths<4>,
                                   kBoxDepths<5>, kBoxDepths<6>, kBoxDepths<7>, kBoxDepths<8>, kBoxDepths<9>};

// A colour primitive's set-up: false when it draws nothing (null or unsupported picture, mode
// outside 0..9, an alpha test the colour fails). Colours are taken by their low 8 bits, what
// mode 0 stores of them, so that no mode computes with values outside 0..255.
bool setupshape(zt_tbitmap* b, int mode, int alpha, int red, int green, int blue, const factors& fa, shape& sh)
{
    if (b == nullptr || !drawnmode(mode))
        return false;
    // Unpacking comes before the depth test, since the pixel functions need raw data and unpacking
    // can change the depth.
    zt_bitmap_crunch(b, 0);
    if (!zt_bitmap_isdepth(b->bitpixel))
        return false;
    // A red of 300 becomes 300 & 255 = 44 and -1 becomes 255, whereas zt_bitmap_drawpixel passes
    // its colours through zt_bitmap_clampchannel instead.
    sh = {{alpha & 0xFF, red & 0xFF, green & 0xFF, blue & 0xFF}, {fa.f[0], fa.f[1], fa.f[2], fa.f[3]}, 0};
    sh.w = zt_bitmap_blendweight(sh.f[0], sh.s[0]);
    return !(alphatest(mode) && sh.s[0] < 128);
}

// Copies a clipped block pixel by pixel. Only the target depth is fixed at compile time; the
// source depth is read at run time, so any pair of supported depths works through the four-channel
// form.
template <int Mode, int Bits>
void blockrows(zt_tbitmap* d, const zt_tbitmap* s, const zt_tbitmapblock& a, const int* f)
{
    const int sbits = s->bitpixel;
    for (int py = a.y; py < a.bottom; py++) {
        unsigned char* dp = zt_bitmap_pixeladdress(d, a.x, py);
        // The distance from the clipped top edge is added to the clipped source row, so both sides
        // stay in step after zt_bitmap_clipblock has moved them.
        const unsigned char* sp = zt_bitmap_pixeladdress(s, a.sourcex, a.sourcey + py - a.y);
        for (int px = a.x; px < a.right; px++, dp += Bits / 8, sp += sbits / 8) {
            int sc[4];
            // The source is read before anything else because its alpha decides whether the pixel
            // is skipped.
            zt_bitmap_readcolorat(s->palette, sp, sbits, sc);
            if (alphatest(Mode) && sc[0] < 128)
                continue;
            int dc[4] = {255, 255, 255, 255};
            if constexpr (readsdestination(Mode))
                zt_bitmap_readcolorat(d->palette, dp, Bits, dc);
            // Mode 8 of the block weighs by the source alpha alone, without factors.
            int w = Mode == 8 ? sc[0] : zt_bitmap_blendweight(f[0], sc[0]);
            int c[4];
            for (int k = 1; k < 4; k++)
                c[k] = zt_bitmap_blendchannel(Mode, sc[k], dc[k], f[k], w);
            // Mode 8 passes the source alpha on unblended for an 8-bit target; at other depths it
            // goes through zt_bitmap_blendalpha like the rest.
            c[0] = Mode == 8 && Bits == 8 ? sc[0]
                                          : zt_bitmap_blendalpha(ZT_BITMAP_PRIMITIVEBLOCK, Mode, sc[0], dc[0], f[0], w);
            zt_bitmap_writecolorat(d, dp, Bits, c);
        }
    }
}

using blockfn = void (*)(zt_tbitmap*, const zt_tbitmap*, const zt_tbitmapblock&, const int*);
template <int Mode>
constexpr blockfn kBlockDepths[4] = {blockrows<Mode, 8>, blockrows<Mode, 16>, blockrows<Mode, 24>, blockrows<Mode, 32>};
constexpr const blockfn* kBlock[10] = {kBlockDepths<0>, kBlockDepths<1>, kBlockDepths<2>, kBlockDepths<3>,
                                       kBlockDepths<4>, kBlockDepths<5>, kBlockDepths<6>, kBlockDepths<7>,
                                       kBlockDepths<8>, kBlockDepths<9>};

// Blends one sample into a destination pixel for the scaled block, which decides mode and
// depths per pixel.
void zoompixel(zt_tbitmap* d, unsigned char* dp, const int* sc, int mode, const int* f)
{
    if (alphatest(mode) && sc[0] < 128)
        return;
    // Unlike the plain block, mode 8 takes the alpha factor into account here.
    int w = zt_bitmap_blendweight(f[0], sc[0]);
    // Zero weight in these two modes leaves the pixel untouched, saving the read and the write.
    if ((mode == 8 || mode == 9) && w == 0)
        return;
    int dc[4] = {255, 255, 255, 255};
    if (readsdestination(mode))
        zt_bitmap_readcolorat(d->palette, dp, d->bitpixel, dc);
    int c[4];
    c[0] = zt_bitmap_blendalpha(ZT_BITMAP_PRIMITIVEZOOM, mode, sc[0], dc[0], f[0], w);
    for (int k = 1; k < 4; k++)
        c[k] = zt_bitmap_blendchannel(mode, sc[k], dc[k], f[k], w);
    zt_bitmap_writecolorat(d, dp, d->bitpixel, c);
}

// The source position of the sample i of an axis, held at the source's last row or column.
int zoomsample(const zt_tbitmapzoomaxis& z, int64_t i, int slimit)
{
    // Source and step are combined in fixed point and then cut to a whole pixel. With a step of
    // half ZT_BITMAP_ZOOMONE and source 0, samples 0 to 3 read source pixels 0, 0, 1, 1. The hold
    // at both ends catches positions that rounding in the clip leaves just outside.
    int64_t v = (z.source * ZT_BITMAP_ZOOMONE + i * z.step) >> ZT_BITMAP_ZOOMSHIFT;
    return static_cast<int>(v < 0 ? 0 : v >= slimit ? slimit - 1 : v);
}

// Passes the argument on without a null check here; the drawing functions that receive it return
// on a null picture.
zt_tbitmap* pictureargument(int index) { return static_cast<zt_tbitmap*>(zt_vek_argumentvoid(index)); }
using namespace zt_vekbindtemplates;
} // namespace

// Cuts a block to both pictures and moves the matching edge on the other side along. With x -3,
// width 10 and a source 10 wide, target columns 0..7 (end excluded) are drawn from source column
// 3. A false result leaves the block as it was.
bool zt_bitmap_clipblock(zt_tbitmapblock* block, int width, int height, int targetw, int targeth, int sourcew,
                         int sourceh)
{
    // Edges in 64 bits: positions and sizes come from scripts and data.
    int64_t left = block->x, top = block->y, sx = block->sourcex, sy = block->sourcey;
    // The far edges are taken before the near ones move, so cutting on the left shortens the block
    // instead of shifting it.
    int64_t right = left + width, bottom = top + height;
    if (left < 0) {
        sx -= left;
        left = 0;
    }
    right = right > targetw ? targetw : right;
    if (top < 0) {
        sy -= top;
        top = 0;
    }
    bottom = bottom > targeth ? targeth : bottom;
    // A start beyond the source leaves nothing to copy.
    if (sx >= sourcew || sy >= sourceh)
        return false;
    // A negative source start moves the target's near edge inwards while the far edge stays:
    // source -2 with left 5 becomes source 0 with left 7.
    if (sx < 0) {
        left -= sx;
        sx = 0;
    }
    // Limits the far edge to the source pixels that remain. It can only shrink, so the earlier cut
    // to the target still holds.
    right = right < left + (sourcew - sx) ? right : left + (sourcew - sx);
    if (sy < 0) {
        top -= sy;
        sy = 0;
    }
    bottom = bottom < top + (sourceh - sy) ? bottom : top + (sourceh - sy);
    // Also catches zero or negative sizes and blocks wholly outside the target.
    if (left >= right || top >= bottom)
        return false;
    *block = {static_cast<int>(left), static_cast<int>(top),   static_cast<int>(sx),
              static_cast<int>(sy),   static_cast<int>(right), static_cast<int>(bottom)};
    return true;
}

// Keeps two fixed-point ratios: step is source per target pixel, inverse is target per source
// pixel. Both sizes divide, so neither may be 0; zt_bitmap_drawbitmapzoom rejects sizes below 1
// first. Scaling 50 source pixels to 100 gives a step of half ZT_BITMAP_ZOOMONE and an inverse of
// twice that constant.
zt_tbitmapzoomaxis zt_bitmap_zoomaxis(int position, int size, int source, int sourcesize)
{
    return {position,
            size,
            source,
            sourcesize,
            sourcesize * ZT_BITMAP_ZOOMONE / size,
            size * ZT_BITMAP_ZOOMONE / sourcesize};
}

bool zt_bitmap_clipzoom(zt_tbitmapzoomaxis* a, int64_t limit, int64_t sourcelimit)
{
    // Target edges: the source follows by the step.
    if (a->position < 0) {
        // The position is negative, so adding it shortens the size, and d is negative too.
        // Position -4, size 10, source 0 and source size 5 at half step give d = -2, hence size 6,
        // source size 3 and source 2. The position may be reset only after both uses.
        a->size += a->position;
        const int64_t d = (a->position * a->step) >> ZT_BITMAP_ZOOMSHIFT;
        a->sourcesize += d;
        a->source -= d;
        a->position = 0;
    }
    if (a->position + a->size > limit) {
        // A block starting beyond the limit ends up with a size of zero or less, which the final
        // test rejects.
        const int64_t over = a->position + a->size - limit;
        a->size -= over;
        a->sourcesize -= (a->step * over) >> ZT_BITMAP_ZOOMSHIFT;
    }
    // Source edges: the target follows by the inverse. Neither step moves the target's end
    // beyond the limit again, so the block stays inside the target.
    if (a->source >= sourcelimit)
        return false;
    if (a->source < 0) {
        // The shift rounds down and the minus sign turns that into rounding up: half a target
        // pixel to skip becomes a whole one. Position grows by what size loses, so the far edge
        // stays put.
        const int64_t k = -((a->source * a->inverse) >> ZT_BITMAP_ZOOMSHIFT);
        a->position += k;
        a->size -= k;
        a->sourcesize += a->source;
        a->source = 0;
    }
    // Only the size is corrected, because sampling uses source and step but not the source size.
    // The cut rounds down, so a last sample may still point past the source; zoomsample holds it
    // at the edge.
    if (a->source + a->sourcesize > sourcelimit)
        a->size -= (a->inverse * (a->source + a->sourcesize - sourcelimit)) >> ZT_BITMAP_ZOOMSHIFT;
    return a->size > 0;
}

// Clips first against top and bottom, then against left and right, moving the ends in place. The
// ends may come back swapped. False means that nothing is to be drawn.
bool zt_bitmap_clipline(float& x1, float& y1, float& x2, float& y2, int width, int height)
{
    // Must come first: comparisons with NaN are false, so such an end would pass the range tests
    // below.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    // With y1 the smaller, only the first end can need cutting at the top and only the second at
    // the bottom.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float bottom = static_cast<float>(height - 1);
    const float right = static_cast<float>(width - 1);
    if (y2 < 0.0f || y1 > bottom)
        return false;
    if (y1 < 0.0f) {
        // The divisor is above 0, as y1 is negative and y2 is not. A line from (0, -10) to (20,
        // 10) now starts at x = 0 + 10 * 20 / 20 = 10.
        x1 = x1 + (-y1) * (x2 - x1) / (y2 - y1);
        y1 = 0.0f;
    }
    if (y2 > bottom) {
        x2 = x1 + (bottom - y1) * (x2 - x1) / (y2 - y1);
        y2 = bottom;
    }
    // If both ends are left of the picture the line is dropped; otherwise they lie on different
    // sides, which again keeps the divisor from being 0. The new y lies between the two ends, so
    // the vertical clip stays valid.
    if (x1 < 0.0f) {
        if (x2 < 0.0f)
            return false;
        y1 = y1 + (-x1) * (y2 - y1) / (x2 - x1);
        x1 = 0.0f;
    } else if (x2 < 0.0f) {
        y2 = y2 + (-x2) * (y2 - y1) / (x2 - x1);
        x2 = 0.0f;
    }
    if (x1 > right) {
        if (x2 > right)
            return false;
        // Measured from the second end, which is the one inside the right edge here.
        y1 = y2 + (right - x2) * (y2 - y1) / (x2 - x1);
        x1 = right;
    } else if (x2 > right) {
        y2 = y1 + (right - x1) * (y2 - y1) / (x2 - x1);
        x2 = right;
    }
    // Ends far outside can lose every digit on the way: such a line draws nothing.
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

void zt_bitmap_drawpixel(zt_tbitmap* b, int x, int y, int alpha, int red, int green, int blue, int mode,
                         int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    // Tested before unpacking, so a pixel outside costs nothing. The DCT decoder relies on this
    // for blocks that overhang the picture.
    if (b == nullptr || x < 0 || y < 0 || x >= b->sizex || y >= b->sizey)
        return;
    zt_bitmap_crunch(b, 0);
    if (!zt_bitmap_isdepth(b->bitpixel))
        return;
    const int s[4] = {zt_bitmap_clampchannel(alpha), zt_bitmap_clampchannel(red), zt_bitmap_clampchannel(green),
                      zt_bitmap_clampchannel(blue)};
    const factors fa(alphafactor, redfactor, greenfactor, bluefactor);
    // An unknown mode draws as mode 0 here, whereas the other primitives draw nothing.
    if (!drawnmode(mode))
        mode = 0;
    if (alphatest(mode) && s[0] < 128)
        return;
    int d[4];
    // Read in every mode, because the channel mask below may need the old value even where the
    // blend does not.
    zt_bitmap_readcolor(b, x, y, d);
    const int w = zt_bitmap_blendweight(fa.f[0], s[0]);
    int c[4];
    c[0] = zt_bitmap_blendalpha(ZT_BITMAP_PRIMITIVEPIXEL, mode, s[0], d[0], fa.f[0], w);
    for (int k = 1; k < 4; k++)
        c[k] = zt_bitmap_blendchannel(mode, s[k], d[k], fa.f[k], w);
    // Bits 0 to 3 stand for alpha, red, green and blue. A clear bit keeps the old channel: mask 14
    // changes the colour and leaves alpha alone.
    const int mask = zt_bitmap_getglobalflag();
    for (int k = 0; k < 4; k++)
        if ((mask & (1 << k)) == 0)
            c[k] = d[k];
    zt_bitmap_writecolor(b, x, y, c);
}

void zt_bitmap_drawline(zt_tbitmap* b, float x1, float y1, float x2, float y2, int alpha, int red, int green, int blue,
                        int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    shape sh;
    if (!setupshape(b, mode, alpha, red, green, blue, factors(alphafactor, redfactor, greenfactor, bluefactor), sh))
        return;
    // Runs after setupshape, which has already ruled out a null picture.
    if (!zt_bitmap_clipline(x1, y1, x2, y2, b->sizex, b->sizey))
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    // One step per pixel along the longer axis. The division by n + 1 gives n + 1 samples and
    // avoids a zero divisor: from x 0 to 3 they fall at 0, 0.75, 1.5 and 2.25. A line with equal
    // ends draws one pixel.
    const int n = zt_str_floattoint(ax > ay ? ax : ay);
    const float count = static_cast<float>(n) + 1.0f;
    const float stepx = dx / count, stepy = dy / count;
    const shapefn draw = kShape[mode][depthindex(b->bitpixel)];
    float px = x1, py = y1;
    for (int i = 0; i <= n; i++, px += stepx, py += stepy) {
        int ix = zt_str_floattoint(px), iy = zt_str_floattoint(py);
        // The repeated additions and the rounding can carry a sample over the edge, and draw
        // writes without checking.
        if (ix >= 0 && iy >= 0 && ix < b->sizex && iy < b->sizey)
            draw(b, zt_bitmap_pixeladdress(b, ix, iy), sh);
    }
}

void zt_bitmap_drawbox(zt_tbitmap* b, int x, int y, int width, int height, int alpha, int red, int green, int blue,
                       int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    shape sh;
    if (!setupshape(b, mode, alpha, red, green, blue, factors(alphafactor, redfactor, greenfactor, bluefactor), sh))
        return;
    // The sums are in 64 bits, so a large position plus size cannot wrap.
    int64_t left = x, right = static_cast<int64_t>(x) + width;
    int64_t top = y, bottom = static_cast<int64_t>(y) + height;
    // A negative size extends the box the other way: x 10 with width -4 covers columns 6 to 9.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    right = right > b->sizex ? b->sizex : right;
    bottom = bottom > b->sizey ? b->sizey : bottom;
    if (left < right && top < bottom)
        kBox[mode][depthindex(b->bitpixel)](b, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                            static_cast<int>(bottom), sh);
}

void zt_bitmap_drawbitmap(zt_tbitmap* destination, int x, int y, zt_tbitmap* source, int mode, int alphafactor,
                          int redfactor, int greenfactor, int bluefactor)
{
    // Needed because the source's size is read here, before the block function makes its own null
    // checks.
    if (source == nullptr)
        return;
    zt_bitmap_drawbitmapblock(destination, x, y, 0, 0, source->sizex, source->sizey, source, mode, alphafactor,
                              redfactor, greenfactor, bluefactor);
}

void zt_bitmap_drawbitmapblock(zt_tbitmap* d, int x, int y, int sourcex, int sourcey, int width, int height,
                               zt_tbitmap* s, int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    if (d == nullptr || s == nullptr)
        return;
    // Both pictures must be raw before their depths are tested and their rows addressed.
    zt_bitmap_crunch(d, 0);
    zt_bitmap_crunch(s, 0);
    const factors fa(alphafactor, redfactor, greenfactor, bluefactor);
    zt_tbitmapblock a{x, y, sourcex, sourcey, 0, 0};
    // Clipping comes last in the chain, so the loops start only with a block inside both pictures.
    if (!drawnmode(mode) || !zt_bitmap_isdepth(d->bitpixel) || !zt_bitmap_isdepth(s->bitpixel) ||
        !zt_bitmap_clipblock(&a, width, height, d->sizex, d->sizey, s->sizex, s->sizey))
        return;
    kBlock[mode][depthindex(d->bitpixel)](d, s, a, fa.f);
}

void zt_bitmap_drawbitmapzoom(zt_tbitmap* d, int x, int y, int width, int height, int sourcex, int sourcey,
                              int sourcewidth, int sourceheight, zt_tbitmap* s, int mode, int alphafactor,
                              int redfactor, int greenfactor, int bluefactor)
{
    // Sizes below 1 are refused here rather than mirrored as in zt_bitmap_drawbox, because the
    // axis set-up divides by them.
    if (d == nullptr || s == nullptr || width < 1 || height < 1 || sourcewidth < 1 || sourceheight < 1)
        return;
    zt_bitmap_crunch(d, 0);
    zt_bitmap_crunch(s, 0);
    const factors fa(alphafactor, redfactor, greenfactor, bluefactor);
    if (!drawnmode(mode) || !zt_bitmap_isdepth(d->bitpixel) || !zt_bitmap_isdepth(s->bitpixel))
        return;
    // The two axes are clipped independently and keep the step of the full, unclipped block.
    // Cutting at an edge therefore does not change the scale.
    zt_tbitmapzoomaxis zx = zt_bitmap_zoomaxis(x, width, sourcex, sourcewidth);
    zt_tbitmapzoomaxis zy = zt_bitmap_zoomaxis(y, height, sourcey, sourceheight);
    if (!zt_bitmap_clipzoom(&zx, d->sizex, s->sizex) || !zt_bitmap_clipzoom(&zy, d->sizey, s->sizey))
        return;
    for (int64_t r = 0; r < zy.size; r++) {
        // The source row is the same for a whole target row; only the column is sampled again for
        // each pixel. Each target pixel takes one source pixel, with no filtering.
        const int row = zoomsample(zy, r, s->sizey);
        unsigned char* dp = zt_bitmap_pixeladdress(d, static_cast<int>(zx.position), static_cast<int>(zy.position + r));
        for (int64_t c = 0; c < zx.size; c++, dp += d->bitpixel / 8) {
            int sc[4];
            zt_bitmap_readcolorat(s->palette, zt_bitmap_pixeladdress(s, zoomsample(zx, c, s->sizex), row), s->bitpixel,
                                  sc);
            zoompixel(d, dp, sc, mode, fa.f);
        }
    }
}

void zt_bitmap_drawbitmapline(zt_tbitmap* d, float x1, float y1, float x2, float y2, zt_tbitmap* brush, int mode,
                              int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    // The centre line is what gets clipped; each stamp is then clipped on its own by the block
    // function.
    if (d == nullptr || brush == nullptr || !zt_bitmap_clipline(x1, y1, x2, y2, d->sizex, d->sizey))
        return;
    const float dx = x2 - x1, dy = y2 - y1;
    const int length = zt_str_floattoint(std::sqrt(dx * dx + dy * dy));
    const int side = brush->sizex < brush->sizey ? brush->sizex : brush->sizey;
    // Stamps lie about a quarter of the brush's shorter side apart. For a 16 x 16 brush and a
    // length of 100 the spacing is 16 / 4 + 1 = 5, which gives 100 / 5 + 1 = 21 stamps. The first
    // + 1 prevents division by 0 for sides under 4, the second ensures at least one stamp.
    const int stamps = length / ((side >> 2) + 1) + 1;
    const float stepx = dx / static_cast<float>(stamps), stepy = dy / static_cast<float>(stamps);
    float px = x1, py = y1;
    // Half the brush size is taken off to centre each stamp on the line.
    for (int i = 0; i < stamps; i++, px += stepx, py += stepy)
        zt_bitmap_drawbitmapblock(d, zt_str_floattoint(px) - (brush->sizex >> 1),
                                  zt_str_floattoint(py) - (brush->sizey >> 1), 0, 0, brush->sizex, brush->sizey, brush,
                                  mode, alphafactor, redfactor, greenfactor, bluefactor);
}

namespace {
// The font lookup is supplied from outside through zt_bitmap_settextfont, so drawing does not
// depend on where fonts are kept.
zt_plug<const zt_twinboxfont* (*)(int index)> g_textfont("zt_bitmap_settextfont");
} // namespace

void zt_bitmap_settextfont(const zt_twinboxfont* (*font)(int index)) { g_textfont.set(font); }

void zt_bitmap_drawtext(zt_tbitmap* d, int x, int y, const char* text, int font, int mode, int alphafactor,
                        int redfactor, int greenfactor, int bluefactor)
{
    if (d == nullptr || text == nullptr)
        return;
    auto fonts = g_textfont.get();
    // Both a missing lookup and an unknown font end in null, and then no text is drawn.
    const zt_twinboxfont* plugged = fonts != nullptr ? fonts(font) : nullptr;
    if (plugged == nullptr)
        return;
    const zt_twinboxfont& f = *plugged;
    if (f.bitmap == nullptr || f.sizex < 1 || f.sizey < 1)
        return;
    // Glyph cells per row of the font picture. A picture narrower than one cell gives 0, which
    // must not reach the division below.
    const int perrow = f.bitmap->sizex / f.sizex;
    if (perrow < 1)
        return;
    int64_t at = x;
    for (const char* p = text; *p != 0; p++) {
        // Bytes from 128 up turn negative as signed char, so they fall under 32 and print as a
        // dot, as control characters such as a line break do.
        int c = static_cast<signed char>(*p);
        if (c < 32 || c > 127)
            c = '.';
        // The font picture starts with the space. With 16 cells a row, 'A' is 65 - 32 = 33, found
        // in column 1 of row 2.
        const int g = c - 32;
        zt_bitmap_drawbitmapblock(d, static_cast<int>(at), y, (g % perrow) * f.sizex, (g / perrow) * f.sizey, f.sizex,
                                  f.sizey, f.bitmap, mode, alphafactor, redfactor, greenfactor, bluefactor);
        // The pen moves by the character's own width, looked up by character code rather than by
        // cell number, while a full cell is copied each time. Glyphs narrower than their cell can
        // overlap their neighbour's area.
        at += f.cellsize[c];
        // Stops the walk once the pen has passed the right edge, which also keeps the cast to int
        // in range for long texts.
        if (at > d->sizex)
            break;
    }
}

int zt_gbitmap_drawpixel()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    // Reports a missing picture with -1; the other bindings here return 0 in either case.
    if (b == nullptr)
        return -1;
    zt_bitmap_drawpixel(b, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11));
    return 0;
}

int zt_gbitmap_drawline()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_drawline(b, f(1), f(2), f(3), f(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12), i(13));
    return 0;
}

int zt_gbitmap_drawbox()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_drawbox(b, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12), i(13));
    return 0;
}

int zt_gbitmap_drawbitmap()
{
    zt_tbitmap* d = zt_bitmap_argument(0, __LINE__);
    // The source is looked up only when there is a target, and its size is read only after both
    // are known to be present.
    zt_tbitmap* s = d ? zt_bitmap_argument(3, __LINE__) : nullptr;
    if (d && s)
        zt_bitmap_drawbitmapblock(d, i(1), i(2), 0, 0, s->sizex, s->sizey, s, i(4), i(5), i(6), i(7), i(8));
    return 0;
}

int zt_gbitmap_drawbitmapblock()
{
    zt_tbitmap* d = zt_bitmap_argument(0, __LINE__);
    zt_tbitmap* s = d ? zt_bitmap_argument(7, __LINE__) : nullptr;
    if (d && s)
        zt_bitmap_drawbitmapblock(d, i(1), i(2), i(3), i(4), i(5), i(6), s, i(8), i(9), i(10), i(11), i(12));
    return 0;
}

int zt_gbitmap_drawbitmapzoom()
{
    if (zt_tbitmap* d = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_drawbitmapzoom(d, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), pictureargument(9), i(10), i(11),
                                 i(12), i(13), i(14));
    return 0;
}

int zt_gbitmap_drawbitmapline()
{
    if (zt_tbitmap* d = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_drawbitmapline(d, f(1), f(2), f(3), f(4), pictureargument(5), i(6), i(7), i(8), i(9), i(10));
    return 0;
}

int zt_gbitmap_drawtext()
{
    if (zt_tbitmap* d = zt_bitmap_argument(0, __LINE__)) {
        // The text is copied into a local buffer that lives only for this call, which is enough
        // because drawing keeps no pointer to it.
        char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
        zt_vek_getargumentstring(3, text);
        zt_bitmap_drawtext(d, i(1), i(2), text, i(4), i(5), i(6), i(7), i(8), i(9));
    }
    return 0;
}
