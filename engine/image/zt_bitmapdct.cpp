/*
 * Encodes a picture as a stream of DCT-coded 8 x 8 blocks and decodes it again, and lets scripts
 * run the block transform by hand. Encoding reads a block into separate planes, then takes each
 * plane through the shared g_block: load samples, transform, optionally clear the tail, write
 * bytes. Decoding runs the same path backwards and draws the pixels. Both directions must walk
 * blocks and planes in the same order, because the stream has no markers, sizes or alpha flag.
 */
#include "engine/image/zt_bitmapdct.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_bitmapdct.cpp";
constexpr int kSide = 8;
constexpr int kLuminance = 0;
// Coefficients kept per block: Y, then U, V and alpha each.
constexpr int kLumaKept = 24;
// U, V and alpha share this count, so encoder and decoder can treat planes 1 to 3 in one loop.
constexpr int kChromaKept = 8;
// With a quantization the last 8 Y and the last 4 of each other plane are cleared.
constexpr int kLumaQuantized = 16;
// Cleared coefficients are still written, as zero bytes. The stream size and the decoder therefore
// do not depend on the quantization setting.
constexpr int kChromaQuantized = 4;
constexpr int kBlockBytes = kLumaKept + 2 * kChromaKept;
constexpr int kAlphaBlockBytes = kBlockBytes + kChromaKept;

// Overwritten by every plane coded or decoded, and by scripts, so nothing may be expected to
// survive here between calls.
int32_t g_block[ZT_BITMAP_DCTBLOCK];

// Entry k: the row-major position of zigzag coefficient k.
constexpr int kZigzag[ZT_BITMAP_DCTBLOCK] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Eight times the example luminance and chrominance tables of the JPEG standard, row-major.
constexpr float kLuminanceTable[ZT_BITMAP_DCTBLOCK] = {
    128, 88,  80,  128, 192, 320, 408, 488, 96,  96,  112, 152, 208, 464, 480, 440, 112, 104, 128, 192, 320, 456,
    552, 448, 112, 136, 176, 232, 408, 696, 640, 496, 144, 176, 296, 448, 544, 872, 824, 616, 192, 280, 440, 512,
    648, 832, 904, 736, 392, 512, 624, 696, 824, 968, 960, 808, 576, 736, 760, 784, 896, 800, 824, 792};
constexpr float kChrominanceTable[ZT_BITMAP_DCTBLOCK] = {
    136, 144, 192, 376, 792, 792, 792, 792, 144, 168, 208, 528, 792, 792, 792, 792, 192, 208, 448, 792, 792, 792,
    792, 792, 376, 528, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792,
    792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792, 792};

// Anything but 0 selects chrominance, so a table number from a script cannot index out of range.
// Alpha is coded with the chrominance table too.
const float* quanttable(int table) { return table == kLuminance ? kLuminanceTable : kChrominanceTable; }

// One pass of the forward AAN factorisation over eight values stride apart (unscaled).
void forward8(float* d, int stride)
{
    // All eight inputs go into sums and differences before the first write, which lets the pass
    // work in place. The sums feed the even outputs, the differences the odd ones. Eight equal
    // values v give 8v in the first output and 0 in the rest.
    const float tmp0 = d[0] + d[7 * stride], tmp7 = d[0] - d[7 * stride];
    const float tmp1 = d[stride] + d[6 * stride], tmp6 = d[stride] - d[6 * stride];
    const float tmp2 = d[2 * stride] + d[5 * stride], tmp5 = d[2 * stride] - d[5 * stride];
    const float tmp3 = d[3 * stride] + d[4 * stride], tmp4 = d[3 * stride] - d[4 * stride];
    float t10 = tmp0 + tmp3, t13 = tmp0 - tmp3, t11 = tmp1 + tmp2, t12 = tmp1 - tmp2;
    d[0] = t10 + t11;
    d[4 * stride] = t10 - t11;
    const float z1 = (t12 + t13) * 0.707106781f;
    d[2 * stride] = t13 + z1;
    d[6 * stride] = t13 - z1;
    t10 = tmp4 + tmp5;
    t11 = tmp5 + tmp6;
    t12 = tmp6 + tmp7;
    const float z5 = (t10 - t12) * 0.382683433f;
    const float z2 = 0.541196100f * t10 + z5;
    const float z4 = 1.306562965f * t12 + z5;
    const float z3 = t11 * 0.707106781f;
    const float z11 = tmp7 + z3, z13 = tmp7 - z3;
    d[5 * stride] = z13 + z2;
    d[3 * stride] = z13 - z2;
    d[stride] = z11 + z4;
    d[7 * stride] = z11 - z4;
}

// One pass of the inverse factorisation; every output is multiplied by scale.
void inverse8(float* d, int stride, float scale)
{
    // Mirrors forward8: the even inputs build e0 to e3, the odd ones t4 to t7, and each output
    // pair is their sum and difference. A lone first input v comes out as v times scale in all
    // eight places. Every input is read before the first write.
    const float t10 = d[0] + d[4 * stride], t11 = d[0] - d[4 * stride];
    const float t13 = d[2 * stride] + d[6 * stride];
    const float t12 = (d[2 * stride] - d[6 * stride]) * 1.414213562f - t13;
    const float e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
    const float z13 = d[5 * stride] + d[3 * stride], z10 = d[5 * stride] - d[3 * stride];
    const float z11 = d[stride] + d[7 * stride], z12 = d[stride] - d[7 * stride];
    const float t7 = z11 + z13;
    const float o11 = (z11 - z13) * 1.414213562f;
    const float z5 = (z10 + z12) * 1.847759065f;
    const float o10 = 1.082392200f * z12 - z5;
    const float o12 = -2.613125930f * z10 + z5;
    const float t6 = o12 - t7, t5 = o11 - t6, t4 = o10 + t5;
    d[0] = (e0 + t7) * scale;
    d[7 * stride] = (e0 - t7) * scale;
    d[stride] = (e1 + t6) * scale;
    d[6 * stride] = (e1 - t6) * scale;
    d[2 * stride] = (e2 + t5) * scale;
    d[5 * stride] = (e2 - t5) * scale;
    d[4 * stride] = (e3 + t4) * scale;
    d[3 * stride] = (e3 - t4) * scale;
}

// Rounds up so that a partial block at the edge counts: 17 pixels give (17 + 7) / 8 = 3 blocks.
int blocksacross(const zt_tbitmap* b) { return (zt_bitmap_getsizex(b) + kSide - 1) / kSide; }
int blocksdown(const zt_tbitmap* b) { return (zt_bitmap_getsizey(b) + kSide - 1) / kSide; }

// The four planes of a block: Y, U, V and alpha, row-major.
struct planes
{
    int value[4][ZT_BITMAP_DCTBLOCK];
};

void readplanes(zt_tbitmap* b, int x0, int y0, planes* p)
{
    // A block at the right or bottom edge can ask for pixels past the picture: at a width of 17
    // the third block covers columns 16 to 23.
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++) {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, x0 + i % kSide, y0 + i / kSide, &a, &r, &g, &bl);
        zt_bitmap_pixelconvertrgbtoyuv(r, g, bl, &p->value[0][i], &p->value[1][i], &p->value[2][i]);
        p->value[3][i] = a;
    }
}

// Transforms one plane and writes its first kept coefficients as signed bytes.
unsigned char* encodeplane(const int* samples, int table, int kept, int cleared, unsigned char* out)
{
    // The transform works only on g_block, so the samples are copied in and the coefficients read
    // back from the same place, now in zigzag order.
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        g_block[i] = samples[i];
    zt_bitmap_blockconverttodct(table);
    if (zt_bitmap_getquantization() != 0)
        for (int k = cleared; k < kept; k++)
            g_block[k] = 0;
    // The cast keeps the value because the transform has already clamped each coefficient to
    // -128..127.
    for (int k = 0; k < kept; k++)
        out[k] = static_cast<unsigned char>(g_block[k]);
    return out + kept;
}

// Reads kept signed bytes as the first coefficients of a plane and inverts it into samples.
const unsigned char* decodeplane(const unsigned char* in, int table, int kept, int* samples)
{
    // The cast to int8_t restores the sign: byte 200 becomes -56. The entries past the kept ones
    // must be zeroed, as they still hold samples of the previous plane.
    for (int k = 0; k < ZT_BITMAP_DCTBLOCK; k++)
        g_block[k] = k < kept ? static_cast<int8_t>(in[k]) : 0;
    zt_bitmap_blockconvertfromdct(table);
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        samples[i] = g_block[i];
    return in + kept;
}

// Keeps a coefficient inside one signed byte. A flat Y block of 255 gives 255 * 64 / 128 = 127.5,
// is held at 127 and decodes to 127 * 128 / 64 = 254.
int clampbyte(int v) { return v < -128 ? -128 : v > 127 ? 127 : v; }
} // namespace

int32_t* zt_bitmap_getdctbuffer() { return g_block; }

void zt_bitmap_blockconverttodct(int table)
{
    // The passes run in floats, so rounding happens once, after the division by the table.
    float local[ZT_BITMAP_DCTBLOCK];
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        local[i] = static_cast<float>(g_block[i]);
    for (int row = 0; row < kSide; row++)
        forward8(local + row * kSide, 1);
    for (int col = 0; col < kSide; col++)
        forward8(local + col, kSide);
    // Position kZigzag[k] is used for both value and divisor, since both are row-major while
    // g_block ends up in zigzag order. A flat block of 100 reaches 6400 in its first entry and is
    // stored as 6400 / 128 = 50.
    const float* q = quanttable(table);
    for (int k = 0; k < ZT_BITMAP_DCTBLOCK; k++)
        g_block[k] = clampbyte(zt_str_floattoint(local[kZigzag[k]] / q[kZigzag[k]]));
}

void zt_bitmap_blockconvertfromdct(int table)
{
    float local[ZT_BITMAP_DCTBLOCK];
    const float* q = quanttable(table);
    // Undoes the zigzag order and the division together; the table must be the one used for
    // encoding.
    for (int k = 0; k < ZT_BITMAP_DCTBLOCK; k++)
        local[kZigzag[k]] = static_cast<float>(g_block[k]) * q[kZigzag[k]];
    for (int col = 0; col < kSide; col++)
        inverse8(local + col, kSide, 1.0f);
    // The factor is 1/64 and cancels the gain of 8 in each of the two forward passes. The stored
    // 50 of a flat block becomes 50 * 128 = 6400, then 100 in every sample.
    for (int row = 0; row < kSide; row++)
        inverse8(local + row * kSide, 1, 0.015625f);
    // Samples are not clamped here, and dropped coefficients can push them beyond the range of the
    // original.
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        g_block[i] = zt_str_floattoint(local[i]);
}

int zt_bitmap_getdctstreamsize(const zt_tbitmap* b, int alpha)
{
    // A 17 x 9 picture has 3 x 2 blocks: 240 bytes without alpha, 288 with it.
    return blocksacross(b) * blocksdown(b) * (alpha ? kAlphaBlockBytes : kBlockBytes);
}

int zt_bitmap_getdctsize(zt_tbitmap* b) { return zt_bitmap_getdctstreamsize(b, zt_bitmap_isalphapresent(b)); }

int zt_bitmap_converttodct(zt_tbitmap* b, void* buffer)
{
    if (b == nullptr)
        return 0;
    // Asked once, so that all blocks have the same layout. The result must be kept with the
    // stream, because decoding needs it.
    const int alpha = zt_bitmap_isalphapresent(b);
    auto* out = static_cast<unsigned char*>(buffer);
    planes p;
    for (int by = 0; by < blocksdown(b); by++)
        for (int bx = 0; bx < blocksacross(b); bx++) {
            readplanes(b, bx * kSide, by * kSide, &p);
            out = encodeplane(p.value[0], kLuminance, kLumaKept, kLumaQuantized, out);
            for (int plane = 1; plane < (alpha ? 4 : 3); plane++)
                out = encodeplane(p.value[plane], 1, kChromaKept, kChromaQuantized, out);
        }
    return alpha;
}

void zt_bitmap_convertfromdct(zt_tbitmap* b, const void* data, int alpha)
{
    if (b == nullptr)
        return;
    // The depth is set before drawing so that the pixels have an alpha channel exactly when the
    // stream does. The size stays as it is and decides how many bytes are read from data, which
    // must hold them all.
    zt_bitmap_convert(b, alpha ? 32 : 24);
    const auto* in = static_cast<const unsigned char*>(data);
    planes p;
    for (int by = 0; by < blocksdown(b); by++)
        for (int bx = 0; bx < blocksacross(b); bx++) {
            in = decodeplane(in, kLuminance, kLumaKept, p.value[0]);
            for (int plane = 1; plane < (alpha ? 4 : 3); plane++)
                in = decodeplane(in, 1, kChromaKept, p.value[plane]);
            // Without alpha the fourth plane was never filled, so 255 is used in its place. Pixels
            // of edge blocks that lie outside the picture are dropped by zt_bitmap_drawpixel.
            for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++) {
                int r, g, bl;
                zt_bitmap_pixelconvertyuvtorgb(p.value[0][i], p.value[1][i], p.value[2][i], &r, &g, &bl);
                zt_bitmap_drawpixel(b, bx * kSide + i % kSide, by * kSide + i / kSide, alpha ? p.value[3][i] : 255, r,
                                    g, bl, 0, 255, 255, 255, 255);
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

namespace {
// The working-block element of arguments x and y, or null outside 0..7.
int32_t* blockelement()
{
    // The range test comes before the address is formed. Outside it a read gives 0 and a write
    // does nothing.
    const int x = zt_vek_argumentint(0), y = zt_vek_argumentint(1);
    if (x < 0 || x >= kSide || y < 0 || y >= kSide)
        return nullptr;
    return g_block + x + kSide * y;
}

zt_tbitmap* pictureargument(int line) { return static_cast<zt_tbitmap*>(zt_vek_requiredargument(0, kFile, line)); }
} // namespace

int zt_gbitmap_readdctblock()
{
    const int32_t* element = blockelement();
    return element ? *element : 0;
}

int zt_gbitmap_writedctblock()
{
    if (int32_t* element = blockelement())
        *element = zt_vek_argumentint(2);
    return 0;
}

void* zt_gbitmap_getdctbuffer() { return zt_bitmap_getdctbuffer(); }

int zt_gbitmap_blockconverttodct()
{
    zt_bitmap_blockconverttodct(zt_vek_argumentint(0));
    return 0;
}

int zt_gbitmap_blockconvertfromdct()
{
    zt_bitmap_blockconvertfromdct(zt_vek_argumentint(0));
    return 0;
}

int zt_gbitmap_getdctsize()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    return b ? zt_bitmap_getdctsize(b) : 0;
}

int zt_gbitmap_converttodct()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    // The buffer argument is asked for only once there is a picture. Its size is not checked: it
    // must hold zt_bitmap_getdctsize bytes.
    void* buffer = b ? zt_vek_requiredargument(1, kFile, __LINE__) : nullptr;
    return buffer ? zt_bitmap_converttodct(b, buffer) : 0;
}

int zt_gbitmap_convertfromdct()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    void* data = b ? zt_vek_requiredargument(1, kFile, __LINE__) : nullptr;
    if (data != nullptr)
        zt_bitmap_convertfromdct(b, data, zt_vek_argumentint(2));
    return 0;
}
