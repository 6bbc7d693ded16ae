/*
 * Fills the rows of a textured polygon for each supported pairing of texel format, colouring and
 * blend mode. The parameterless entry points instantiate one template, textured, which takes the
 * polygon from ptr_trenderpolygon, gets its texture and asks zt_render_row and zt_render_runs for
 * the visible runs of each row. Those runs are read from the shared ptr_trenderzbufscan before the
 * next row is begun; run steps the perspective-correct coordinates along each of them and tpainter
 * shades and blends the pixels. zt_render_mapspan chooses the entry point by mode and texture
 * kind. The polygon has to be set up in the global state before a routine is called.
 */
#include "engine/render3d/zt_rendermap.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_renderspan.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Texel kinds, named after their bits.
constexpr int k8 = 8;
constexpr int k12 = 12;
constexpr int k16 = 16;

// Colour of the texel: modulated by the face colour, by the gouraud colour channel by channel,
// or by the gouraud red channel as an intensity.
enum tcolour : int
{
    kModulate,
    kRgb,
    kIntensity,
};

// The shifts by 4 in run divide by this size, so they must change with it. It is also a multiple
// of the eight pixels that the vector path takes at once.
constexpr int kBlock = 16;

// Channels are widened to 8 bits by shifting alone, so the top value depends on the format: a
// 4-bit 15 becomes 240, a 5-bit 31 becomes 248 and a 6-bit 63 becomes 252.
struct ttexel
{
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// Coordinates count 65536 for each texel of a 256-wide picture, and a 512-wide one takes one more
// bit, so the same coordinates span both: 0x18000 is texel 1 of the former and texel 3 of the
// latter. The masks repeat the picture in both directions, and the unsigned casts let negative
// coordinates wrap as well.
template <int Kind>
uint32_t texelindex(int32_t u, int32_t v)
{
    if (Kind == k8)
        return ((static_cast<uint32_t>(v) >> 16) & 255) * 256 + ((static_cast<uint32_t>(u) >> 16) & 255);
    return ((static_cast<uint32_t>(v) >> 15) & 511) * 512 + ((static_cast<uint32_t>(u) >> 15) & 511);
}

// The 16-bit texel of a 12- or 16-bit texture, stored low byte first.
inline uint32_t texelbits(const zt_tbitmap* picture, uint32_t index)
{
    return zt_render_loadpixel(reinterpret_cast<const uint16_t*>(picture->picture) + index);
}

template <int Kind>
inline ttexel texel(const zt_tbitmap* picture, int32_t u, int32_t v)
{
    const uint32_t index = texelindex<Kind>(u, v);
    if (Kind == k8) {
        // A palette entry is four bytes with alpha first, the order of the fields of ttexel.
        const unsigned char* entry = picture->palette + picture->picture[index] * 4;
        return {entry[0], entry[1], entry[2], entry[3]};
    }
    const uint32_t value = texelbits(picture, index);
    if (Kind == k12)
        return {static_cast<int32_t>((value >> 12) & 15) << 4, static_cast<int32_t>((value >> 8) & 15) << 4,
                static_cast<int32_t>((value >> 4) & 15) << 4, static_cast<int32_t>(value & 15) << 4};
    // The 16-bit format carries no alpha, so every texel reports 255. The binary and alpha modes
    // for this format rely on that below.
    return {255, static_cast<int32_t>(value >> 11) << 3, static_cast<int32_t>((value >> 5) & 63) << 2,
            static_cast<int32_t>(value & 31) << 3};
}

struct tchannel
{
    int32_t value;
    int32_t step;
};

// Gouraud channel of a textured row: integer start and a step divided in integers.
tchannel gouraud(const zt_trenderrow& row, const float* side)
{
    // The span holds colours multiplied by w, so the division recovers them at both ends. Between
    // the ends they are stepped linearly, without perspective correction.
    const float left = side[row.left] / row.span->w[row.left];
    const float right = side[row.right] / row.span->w[row.right];
    const int64_t n = static_cast<int64_t>(row.xb) - row.xa + 1;
    // The difference is multiplied by 16 before the division and shifted back afterwards, which
    // rounds negative steps down instead of towards zero: -10 over 4 columns gives -160 / 4 = -40,
    // then -3, where a plain division would give -2.
    const int64_t scaled = zt_render_mul(zt_str_floattoint(right - left), 16);
    return {zt_str_floattoint(left), static_cast<int32_t>(scaled / n) >> 4};
}

// What one run needs besides the coordinates.
struct tshade
{
    const zt_tbitmap* picture;
    const int32_t* offset;
    const int32_t* d1;
    const int32_t* d2;
    uint16_t* line;
    int32_t alpha;
    int32_t modr;
    int32_t modg;
    int32_t modb;
    tchannel red;
    tchannel green;
    tchannel blue;
    // Binary modes: the depth of the pixel and its step.
    float depth;
    float depthstep;
    uint32_t* zline;
};

// Paints one run from left to right. The colours are 16.16 values that start at the run's first
// pixel, and column cycles through 0 .. 3 to pick the dither entries. The shade is held by
// reference, so stepping the depth changes the caller's copy, which textured therefore resets
// before each run.
template <int Kind, int Colour, int Blend>
struct tpainter
{
    tshade& s;
    int32_t r;
    int32_t g;
    int32_t b;
    int column;

    void pixel(int32_t x, int32_t u, int32_t v)
    {
        // The same ordered offset is added to both coordinates before they are cut to a texel,
        // which mixes neighbouring texels in a pattern instead of filtering them. In an 8-bit
        // texture, a u of 0.75 texel (49152) plus 32768 lands in texel 1, while plus 8192 it stays
        // in texel 0.
        const int32_t o = s.offset[column];
        const ttexel t = texel<Kind>(s.picture, zt_render_add(u, o), zt_render_add(v, o));
        int32_t mr = 0;
        int32_t mg = 0;
        int32_t mb = 0;
        if (Colour == kModulate) {
            // A face colour of 256 leaves the texel as it is, and 128 halves it.
            mr = zt_render_mul(t.r, s.modr) >> 8;
            mg = zt_render_mul(t.g, s.modg) >> 8;
            mb = zt_render_mul(t.b, s.modb) >> 8;
        } else if (Colour == kRgb) {
            mr = zt_render_mul(t.r, r >> 16) >> 8;
            mg = zt_render_mul(t.g, g >> 16) >> 8;
            mb = zt_render_mul(t.b, b >> 16) >> 8;
        } else {
            const int32_t i = (r >> 16) & 255;
            mr = (t.r * i) >> 8;
            mg = (t.g * i) >> 8;
            mb = (t.b * i) >> 8;
        }
        int32_t alpha = s.alpha;
        bool draw = true;
        if (Blend == zt_renderblend_binary || Blend == zt_renderblend_alpha) {
            // Alpha is sampled without the dither offset, so the outline of a cut-out does not
            // take on the dither pattern.
            const int32_t sample = texel<Kind>(s.picture, u, v).a;
            // The binary mode draws from 128 up. For a 12-bit texel that means a nibble of 8 (128)
            // is drawn and one of 7 (112) is a hole.
            draw = Blend == zt_renderblend_alpha || sample >= 128;
            alpha = zt_render_mul(sample, s.alpha) >> 8;
        }
        if (draw) {
            // Depth is stored only for pixels that are drawn, so a hole leaves the old depth in
            // place and does not hide what lies behind it.
            if (Blend == zt_renderblend_binary)
                s.zline[x] = zt_render_depth(s.depth);
            zt_render_pixel<Blend>(s.line + x, mr, mg, mb, alpha, s.d1[column], s.d2[column]);
        }
        // Everything is stepped for skipped pixels too; otherwise the pixels after a hole would
        // take the wrong colour, depth and dither column.
        r = zt_render_add(r, s.red.step);
        g = zt_render_add(g, s.green.step);
        b = zt_render_add(b, s.blue.step);
        s.depth += s.depthstep;
        column = (column + 1) & 3;
    }

    // Count pixels from x on, the coordinates stepped between them; eight at a time where the
    // vector unit gives the same pixels.
    void pixels(int32_t& x, int32_t count, int32_t u, int32_t stepu, int32_t v, int32_t stepv)
    {
#if defined(__SSE2__)
        // x is advanced for the caller, while u and v are local copies. Moving them by eight steps
        // at once gives what eight single steps would, so the scalar loop below can take over the
        // remainder, or the whole count when fits() is false.
        if constexpr (kVectored)
            for (; count >= 8 && fits(); count -= 8, x += 8) {
                eight(x, u, stepu, v, stepv);
                u = zt_render_add(u, zt_render_mul(stepu, 8));
                v = zt_render_add(v, zt_render_mul(stepv, 8));
            }
#endif
        for (; count > 0; count--, x++) {
            pixel(x, u, v);
            u = zt_render_add(u, stepu);
            v = zt_render_add(v, stepv);
        }
    }

#if defined(__SSE2__)
    // The 12-bit alpha mode modulated by the face colour goes eight pixels at a time while every
    // product of its channels fits 16 bits: a colour and an alpha of 0 .. 256.
    static constexpr bool kVectored = Kind == k12 && Colour == kModulate && Blend == zt_renderblend_alpha;
    // The largest 12-bit channel is 240, and 240 * 256 = 61440 still fits an unsigned 16-bit lane.
    // Values outside the range go through the scalar path instead.
    bool fits() const
    {
        const auto within = [](int32_t value) { return value >= 0 && value <= 256; };
        return within(s.modr) && within(s.modg) && within(s.modb) && within(s.alpha);
    }

    // Eight pixels of the vectored mode (a whole dither period twice, so the column stays): the
    // texels read one by one, then modulated, blended, dithered and packed in 16-bit lanes.
    void eight(int32_t x, int32_t u, int32_t stepu, int32_t v, int32_t stepv)
    {
        // Leaves column, the gouraud colours and the depth untouched: eight steps bring the column
        // back to its value, and this mode reads neither of the others.
        alignas(16) uint16_t colour[8];
        alignas(16) uint16_t cover[8];
        alignas(16) uint16_t d1[8];
        alignas(16) uint16_t d2[8];
        for (int i = 0; i < 8; i++) {
            const int c = (column + i) & 3;
            const int32_t o = s.offset[c];
            colour[i] =
                static_cast<uint16_t>(texelbits(s.picture, texelindex<Kind>(zt_render_add(u, o), zt_render_add(v, o))));
            cover[i] = static_cast<uint16_t>(texelbits(s.picture, texelindex<Kind>(u, v)));
            // The narrowing keeps the low 16 bits, so a negative dither value would keep its sign
            // in the signed lane arithmetic of blended.
            d1[i] = static_cast<uint16_t>(s.d1[c]);
            d2[i] = static_cast<uint16_t>(s.d2[c]);
            u = zt_render_add(u, stepu);
            v = zt_render_add(v, stepv);
        }
        // Keeps a 4-bit channel in the upper half of a byte, matching the shift by 4 in texel.
        const __m128i nibble = _mm_set1_epi16(0xF0);
        const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(colour));
        const __m128i sample =
            _mm_and_si128(_mm_srli_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(cover)), 8), nibble);
        // (alpha * 16) for the blends' products.
        const __m128i alpha =
            _mm_slli_epi16(_mm_srli_epi16(_mm_mullo_epi16(sample, _mm_set1_epi16(static_cast<short>(s.alpha))), 8), 4);
        __m128i* pixel = reinterpret_cast<__m128i*>(s.line + x);
        // Unaligned, since a run may begin at any column.
        const __m128i destination = _mm_loadu_si128(pixel);
        const __m128i r = blended(_mm_and_si128(_mm_srli_epi16(texels, 4), nibble), s.modr,
                                  _mm_slli_epi16(_mm_srli_epi16(destination, 11), 3), alpha, d1);
        const __m128i g =
            blended(_mm_and_si128(texels, nibble), s.modg,
                    _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(destination, 5), _mm_set1_epi16(63)), 2), alpha, d2);
        const __m128i b = blended(_mm_and_si128(_mm_slli_epi16(texels, 4), nibble), s.modb,
                                  _mm_slli_epi16(_mm_and_si128(destination, _mm_set1_epi16(31)), 3), alpha, d1);
        const __m128i red = _mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), 8);
        const __m128i green = _mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0xFC)), 3);
        _mm_storeu_si128(pixel, _mm_or_si128(_mm_or_si128(red, green), _mm_srli_epi16(b, 3)));
    }

    // A texel channel modulated, blended onto the destination channel by alpha (times 16: the
    // difference times 16 keeps the product in 16 bits, its high half is the blend's shift by 8),
    // dithered and held to 0 .. 255.
    static __m128i blended(__m128i texel, int32_t modulation, __m128i destination, __m128i alpha,
                           const uint16_t* dither)
    {
        // Worked example: texel 240 with modulation 128 gives 120. Over a destination of 40 with
        // alpha 128 (passed as 2048), the difference 80 becomes 1280, and 1280 * 2048 >> 16 = 40,
        // so the value is 80 before dithering.
        const __m128i source =
            _mm_srli_epi16(_mm_mullo_epi16(texel, _mm_set1_epi16(static_cast<short>(modulation))), 8);
        const __m128i difference = _mm_slli_epi16(_mm_sub_epi16(source, destination), 4);
        const __m128i value = _mm_add_epi16(_mm_add_epi16(destination, _mm_mulhi_epi16(difference, alpha)),
                                            _mm_load_si128(reinterpret_cast<const __m128i*>(dither)));
        // The comparisons are signed, so a value pushed below zero is held at 0 rather than
        // wrapping to a bright colour.
        return _mm_min_epi16(_mm_max_epi16(value, _mm_setzero_si128()), _mm_set1_epi16(255));
    }
#endif
};

// The 16.16 coordinates of one run, perspective-correct at its start, every 16 pixels and at
// its last column.
template <int Kind, int Colour, int Blend>
void run(const zt_trenderrow& row, const zt_trenderzbufscan& visible, tshade& s)
{
    const zt_trenderspan& span = *row.span;
    // The span holds u and v multiplied by w. These products and w change linearly across the row,
    // which the texture coordinates themselves do not, so they are interpolated first and divided
    // afterwards.
    const float ul = span.u[row.left];
    const float vl = span.v[row.left];
    const float wl = span.w[row.left];
    const float du = (span.u[row.right] - ul) / row.n;
    const float dv = (span.v[row.right] - vl) / row.n;
    const float dw = (span.w[row.right] - wl) / row.n;
    // Steps are measured from the row's left end, not the run's, so the runs of a row that is
    // partly hidden stay aligned with each other.
    const int32_t from = zt_render_distance(visible.first, row.xa);
    const float k = zt_render_fdistance(visible.first, row.xa);
    // At the left end the values are taken directly: were the slope infinite or NaN, multiplying
    // it by zero would spoil even the first pixel.
    float u = from == 0 ? ul : ul + du * k;
    float v = from == 0 ? vl : vl + dv * k;
    float w = from == 0 ? wl : wl + dw * k;
    float inverse = 1.0f / w;
    float U = u * inverse;
    float V = v * inverse;
    tpainter<Kind, Colour, Blend> painter{s, zt_render_add(s.red.value, zt_render_mul(s.red.step, from)),
                                          zt_render_add(s.green.value, zt_render_mul(s.green.step, from)),
                                          zt_render_add(s.blue.value, zt_render_mul(s.blue.step, from)),
                                          zt_render_dithercolumn(visible.first)};
    // On entry s.depth is the depth at the row's left end; it is moved on to the run's first pixel
    // here.
    s.depth = s.depthstep == 0.0f || from == 0 ? s.depth : s.depth + s.depthstep * k;
    const int32_t count = visible.last - visible.first + 1;
    int32_t x = visible.first;
    // One division by w for each whole block. A run of 37 pixels is two blocks of 16 and a rest of
    // 5.
    for (int32_t block = 0; block < count / kBlock; block++) {
        u += du * kBlock;
        v += dv * kBlock;
        w += dw * kBlock;
        inverse = 1.0f / w;
        const float nextu = u * inverse;
        const float nextv = v * inverse;
        // Inside a block the coordinates go linearly between two exact points; the shift by 4
        // divides by kBlock.
        const int32_t stepu = zt_str_floattoint(nextu - U) >> 4;
        const int32_t stepv = zt_str_floattoint(nextv - V) >> 4;
        painter.pixels(x, kBlock, zt_str_floattoint(U), stepu, zt_str_floattoint(V), stepv);
        // The next block starts from the exact value instead of the stepped one, so rounding in
        // the steps does not build up along the run.
        U = nextu;
        V = nextv;
    }
    const int32_t rest = count % kBlock;
    if (rest == 0)
        return;
    // The end of the rest is taken at the run's last column, so w is not carried past the run,
    // where it could come near zero.
    const float ke = zt_render_fdistance(visible.last, row.xa);
    const float we = wl + dw * ke;
    inverse = 1.0f / we;
    const float lastu = (ul + du * ke) * inverse;
    const float lastv = (vl + dv * ke) * inverse;
    // Divides by rest although the last column is rest - 1 pixels away; this keeps a rest of one
    // pixel from dividing by zero.
    const int32_t stepu = zt_str_floattoint((lastu - U) / static_cast<float>(rest));
    const int32_t stepv = zt_str_floattoint((lastv - V) / static_cast<float>(rest));
    painter.pixels(x, rest, zt_str_floattoint(U), stepu, zt_str_floattoint(V), stepv);
}

template <int Kind, int Colour, int Blend>
void textured()
{
    const auto& p = ptr_trenderpolygon;
    const auto& e = ptr_teng3d;
    const zt_trendertexture* texture = zt_render_gettexture(p.material);
    if (texture == nullptr)
        return;
    const zt_trenderarea area = zt_render_area();
    // Zeroed at the start, so the gouraud steps stay 0 in the modulated forms, green and blue do
    // in the intensity forms, and the depth step does outside the binary mode.
    tshade s{};
    s.picture = texture->picture;
    s.alpha = p.alpha;
    // The flat face colour comes from the polygon's first vertex data and holds for all rows.
    s.modr = zt_str_floattoint(p.first.r);
    s.modg = zt_str_floattoint(p.first.g);
    s.modb = zt_str_floattoint(p.first.b);
    // Only the opaque mode asks zt_render_runs to write. The binary mode cannot, because its holes
    // are not known until the texels are read; tpainter stores its depth instead.
    const bool write = Blend == zt_renderblend_opaque;
    for (int32_t y = p.firstrow; y < p.endrow; y++) {
        zt_trenderrow row;
        if (!zt_render_row(y, area, &row))
            continue;
        // A row without a visible run (none at all without a depth buffer) sets nothing up: its
        // depth line would not exist.
        const int32_t runs = zt_render_runs(row, write);
        if (runs == 0)
            continue;
        if (Colour != kModulate) {
            s.red = gouraud(row, row.span->r);
            if (Colour == kRgb) {
                s.green = gouraud(row, row.span->g);
                s.blue = gouraud(row, row.span->b);
            }
        }
        // The patterns are picked by screen row, so they stay fixed to the screen rather than to
        // the polygon.
        s.offset = (Kind == k8 ? zt_render_bilinearmatrix8 : zt_render_bilinearmatrix32)[y & 3];
        s.d1 = zt_render_ditheringmatrix[0][y & 3];
        s.d2 = zt_render_ditheringmatrix[1][y & 3];
        s.line = e.screenbuffer + static_cast<size_t>(y) * e.screenwidth;
        if (Blend == zt_renderblend_binary) {
            // Depth is 512 / w, taken at both ends of the row and stepped linearly between them.
            const float left = 512.0f / row.span->w[row.left];
            s.depthstep = (512.0f / row.span->w[row.right] - left) / zt_render_fdistance(row.xb, row.xa);
            s.zline = zt_render_zbuffer + static_cast<size_t>(y) * e.screenwidth;
        }
        for (int32_t k = 0; k < runs; k++) {
            // Has to be set again for each run, because the painter has stepped it along the
            // previous one.
            if (Blend == zt_renderblend_binary)
                s.depth = 512.0f / row.span->w[row.left];
            run<Kind, Colour, Blend>(row, ptr_trenderzbufscan[k], s);
        }
    }
}

// The transparent forms draw nothing at alpha 0 and their mode's opaque routine at 255.
template <int Kind, int Colour, void (*Opaque)()>
void transparent()
{
    const int32_t alpha = ptr_trenderpolygon.alpha;
    if (alpha == 0)
        return;
    // At full alpha the opaque routine replaces blending; it also passes the write flag to
    // zt_render_runs, which the transparent form does not.
    if (alpha == 255)
        Opaque();
    else
        textured<Kind, Colour, zt_renderblend_trans>();
}

// Routines of modes 12 to 25, for the kinds 0, 4 and 3 in that order.
const zt_trenderspanroutine kRoutines[14][3] = {
    {zt_render_map8, zt_render_map12, zt_render_map16},
    {zt_render_maptrans8, zt_render_maptrans12, zt_render_maptrans16},
    {zt_render_mapadd8, zt_render_mapadd12, zt_render_mapadd16},
    {zt_render_mapsub8, zt_render_mapsub12, zt_render_mapsub16},
    {zt_render_mapmul8, zt_render_mapmul12, zt_render_mapmul16},
    {zt_render_mapbinary8, zt_render_mapbinary12, zt_render_mapbinary16},
    {zt_render_mapalpha8, zt_render_mapalpha12, zt_render_mapalpha16},
    {zt_render_gourmap8, zt_render_gourmap12, zt_render_gourmap16},
    {zt_render_gourmaptrans8, zt_render_gourmaptrans12, zt_render_gourmaptrans16},
    {zt_render_gourmapadd8, zt_render_gourmapadd12, zt_render_gourmapadd16},
    {zt_render_gourmapsub8, zt_render_gourmapsub12, zt_render_gourmapsub16},
    {zt_render_gourmapmul8, zt_render_gourmapmul12, zt_render_gourmapmul16},
    {zt_render_gourmapbinary8, zt_render_gourmapbinary12, zt_render_gourmapbinary16},
    {zt_render_gourmapalpha8, zt_render_gourmapalpha12, zt_render_gourmapalpha16},
};
} // namespace

// Ordered 4 x 4 offsets in sixteenths of a texel. The largest, 15 * 4096 = 61440, stays below the
// 65536 of one texel, so a sample moves at most to the next one.
const int32_t zt_render_bilinearmatrix8[4][4] = {
    {0 * 4096, 8 * 4096, 2 * 4096, 10 * 4096},
    {12 * 4096, 4 * 4096, 14 * 4096, 6 * 4096},
    {3 * 4096, 11 * 4096, 1 * 4096, 9 * 4096},
    {15 * 4096, 7 * 4096, 13 * 4096, 5 * 4096},
};
// Half the steps of the 8-bit matrix, because a texel of a 512-wide picture spans only 32768: the
// largest offset is 30720.
const int32_t zt_render_bilinearmatrix32[4][4] = {
    {0 * 2048, 8 * 2048, 2 * 2048, 10 * 2048},
    {12 * 2048, 4 * 2048, 14 * 2048, 6 * 2048},
    {3 * 2048, 11 * 2048, 1 * 2048, 9 * 2048},
    {15 * 2048, 7 * 2048, 13 * 2048, 5 * 2048},
};

// Returns null for a mode outside 12 .. 25 or an unknown texture kind, which the caller has to
// expect. Mode 19 with ZT_RENDER_TEXTURE12 picks row 7, column 1: zt_render_gourmap12. The table
// order must therefore follow the mode numbers.
zt_trenderspanroutine zt_render_mapspan(int mode, int kind)
{
    const int column = kind == ZT_RENDER_TEXTURE8    ? 0
                       : kind == ZT_RENDER_TEXTURE12 ? 1
                       : kind == ZT_RENDER_TEXTURE16 ? 2
                                                     : -1;
    if (mode < 12 || mode > 25 || column < 0)
        return nullptr;
    return kRoutines[mode - 12][column];
}

void zt_render_map8() { textured<k8, kModulate, zt_renderblend_opaque>(); }
void zt_render_map12() { textured<k12, kModulate, zt_renderblend_opaque>(); }
void zt_render_map16() { textured<k16, kModulate, zt_renderblend_opaque>(); }
void zt_render_maptrans8() { transparent<k8, kModulate, zt_render_map8>(); }
void zt_render_maptrans12() { transparent<k12, kModulate, zt_render_map12>(); }
void zt_render_maptrans16() { transparent<k16, kModulate, zt_render_map16>(); }
void zt_render_mapadd8() { textured<k8, kModulate, zt_renderblend_add>(); }
void zt_render_mapadd12() { textured<k12, kModulate, zt_renderblend_add>(); }
void zt_render_mapadd16() { textured<k16, kModulate, zt_renderblend_add>(); }
void zt_render_mapsub8() { textured<k8, kModulate, zt_renderblend_sub>(); }
void zt_render_mapsub12() { textured<k12, kModulate, zt_renderblend_sub>(); }
void zt_render_mapsub16() { textured<k16, kModulate, zt_renderblend_sub>(); }
void zt_render_mapmul8() { textured<k8, kModulate, zt_renderblend_mul>(); }
void zt_render_mapmul12() { textured<k12, kModulate, zt_renderblend_mul>(); }
void zt_render_mapmul16() { textured<k16, kModulate, zt_renderblend_mul>(); }
void zt_render_mapbinary8() { textured<k8, kModulate, zt_renderblend_binary>(); }
void zt_render_mapbinary12() { textured<k12, kModulate, zt_renderblend_binary>(); }
// Every 16-bit texel has alpha 255 and would pass the binary test, so the opaque routine draws the
// same shape without sampling twice.
void zt_render_mapbinary16() { zt_render_map16(); }
void zt_render_mapalpha8() { textured<k8, kModulate, zt_renderblend_alpha>(); }
// The one instantiation that takes the vector path when SSE2 is available.
void zt_render_mapalpha12() { textured<k12, kModulate, zt_renderblend_alpha>(); }
// With no texel alpha to apply, only the polygon's own alpha remains, which is the transparent
// form.
void zt_render_mapalpha16() { zt_render_maptrans16(); }
void zt_render_gourmap8() { textured<k8, kRgb, zt_renderblend_opaque>(); }
// The 12- and 16-bit opaque forms use the red gouraud channel as an intensity for all three
// colours, unlike the 8-bit form above, so coloured vertex light shows only as brightness here.
void zt_render_gourmap12() { textured<k12, kIntensity, zt_renderblend_opaque>(); }
void zt_render_gourmap16() { textured<k16, kIntensity, zt_renderblend_opaque>(); }
void zt_render_gourmaptrans8() { transparent<k8, kRgb, zt_render_gourmap8>(); }
void zt_render_gourmaptrans12() { transparent<k12, kRgb, zt_render_gourmap12>(); }
void zt_render_gourmaptrans16() { transparent<k16, kRgb, zt_render_gourmap16>(); }
void zt_render_gourmapadd8() { textured<k8, kRgb, zt_renderblend_add>(); }
void zt_render_gourmapadd12() { textured<k12, kRgb, zt_renderblend_add>(); }
void zt_render_gourmapadd16() { textured<k16, kRgb, zt_renderblend_add>(); }
void zt_render_gourmapsub8() { textured<k8, kRgb, zt_renderblend_sub>(); }
void zt_render_gourmapsub12() { textured<k12, kRgb, zt_renderblend_sub>(); }
void zt_render_gourmapsub16() { textured<k16, kRgb, zt_renderblend_sub>(); }
void zt_render_gourmapmul8() { textured<k8, kRgb, zt_renderblend_mul>(); }
void zt_render_gourmapmul12() { textured<k12, kRgb, zt_renderblend_mul>(); }
void zt_render_gourmapmul16() { textured<k16, kRgb, zt_renderblend_mul>(); }
void zt_render_gourmapbinary8() { textured<k8, kRgb, zt_renderblend_binary>(); }
void zt_render_gourmapbinary12() { textured<k12, kIntensity, zt_renderblend_binary>(); }
// As in the modulated forms, 16-bit texels have no holes, so this is the opaque routine.
void zt_render_gourmapbinary16() { zt_render_gourmap16(); }
void zt_render_gourmapalpha8() { textured<k8, kRgb, zt_renderblend_alpha>(); }
void zt_render_gourmapalpha12() { textured<k12, kRgb, zt_renderblend_alpha>(); }
void zt_render_gourmapalpha16() { zt_render_gourmaptrans16(); }
