#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;
using Pixels = std::vector<uint16_t>;

uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

void colour(Bytes* s, uint16_t c)
{
    s->push_back(static_cast<unsigned char>(c >> 8));
    s->push_back(static_cast<unsigned char>(c));
}

Bytes stream(std::initializer_list<int> bytes)
{
    Bytes s;
    for (int b : bytes)
        s.push_back(static_cast<unsigned char>(b));
    return s;
}

// A smooth picture: neighbouring pixels differ a little, as in photographs.
Pixels smooth(int w, int h)
{
    Pixels p;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            p.push_back(rgb(40 + 3 * x, 200 - 2 * y, 90 + x + y));
    return p;
}

int maxerror(const Pixels& a, const Pixels& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int shift : {11, 5, 0}) {
            const int mask = shift == 5 ? 63 : 31, scale = shift == 5 ? 4 : 8;
            const int d = std::abs(((a[i] >> shift) & mask) - ((b[i] >> shift) & mask)) * scale;
            worst = d > worst ? d : worst;
        }
    return worst;
}

class CrunchPictureTest : public ZtEngineTest
{
protected:
    // Decodes a method-9 stream of a w x h picture over a destination filled with fill.
    int decode9(const Bytes& s, int w, int h, const Pixels& reference, Pixels* out, uint16_t fill = 0)
    {
        out->assign(static_cast<size_t>(w * h), fill);
        const unsigned char* src = s.data();
        auto* dst = reinterpret_cast<unsigned char*>(out->data());
        const int result = zt_crunch_unpack9(&src, static_cast<int>(s.size()), reference.data(), &dst, w, h, w * h * 2);
        if (result == 0) {
            EXPECT_EQ(src, s.data() + s.size());
            EXPECT_EQ(dst, reinterpret_cast<unsigned char*>(out->data() + w * h));
        } else {
            EXPECT_EQ(src, s.data());
        }
        return result;
    }
    Bytes encode(int method, const Pixels& source, const Pixels& reference, int w, int h, int q)
    {
        Bytes out(static_cast<size_t>(zt_crunch_getsize(w * h * 2)));
        int size = w * h * 2;
        if (method == 9)
            zt_crunch_pack9(source.data(), reference.data(), out.data(), w, h, &size, q);
        else
            zt_crunch_pack10(source.data(), reference.data(), out.data(), w, h, &size, q);
        out.resize(static_cast<size_t>(size));
        return out;
    }
};

// Methods 6 to 8 are the picture's codec levels: the stream decodes within its loss and the
// pointers move past the stream and the picture.
TEST_F(CrunchPictureTest, BlockCodecMethodsRoundTrip)
{
    using packer = void (*)(const void*, void*, int, int, int*);
    using unpacker = void (*)(const unsigned char**, unsigned char**, int, int, int);
    const struct
    {
        packer pack;
        unpacker unpack;
        int loss;
    } methods[] = {{zt_crunch_pack6, zt_crunch_unpack6, 24},
                   {zt_crunch_pack7, zt_crunch_unpack7, 24},
                   {zt_crunch_pack8, zt_crunch_unpack8, 32}};
    const Pixels source = smooth(19, 11);
    for (const auto& m : methods) {
        Bytes packed(static_cast<size_t>(zt_crunch_getsize(19 * 11 * 2)));
        int size = 0;
        m.pack(source.data(), packed.data(), 19, 11, &size);
        EXPECT_EQ(size, 0);
        size = 1;
        m.pack(source.data(), packed.data(), 19, 11, &size);
        ASSERT_GT(size, 0);
        Pixels back(source.size());
        const unsigned char* src = packed.data();
        auto* dst = reinterpret_cast<unsigned char*>(back.data());
        m.unpack(&src, &dst, 19, 11, size);
        EXPECT_EQ(src, packed.data() + size);
        EXPECT_EQ(dst, reinterpret_cast<unsigned char*>(back.data() + back.size()));
        EXPECT_LE(maxerror(source, back), m.loss);
    }
}

// Codes four to a header byte, the first on top; a fifth block's code comes from a header
// byte after the fourth block's data, and a mode-3 block whose code is the fourth finds its
// sub-mode there, before its data.
TEST_F(CrunchPictureTest, HeaderBytesAndBlockLayouts)
{
    const uint16_t red = rgb(248, 0, 0), white = rgb(255, 255, 255);
    Bytes flatthengradient = stream({0x74});
    colour(&flatthengradient, red);
    for (uint16_t c : {red, red, red, red})
        colour(&flatthengradient, c);
    Pixels out, black(16 * 8, 0);
    ASSERT_EQ(decode9(flatthengradient, 16, 8, black, &out), 0);
    EXPECT_EQ(out[0], red);
    EXPECT_EQ(out[8 * 16 - 1], red);

    Bytes five = stream({0x57});
    for (int i = 0; i < 3; i++)
        colour(&five, white);
    five.push_back(0x50); // the gradient's sub-mode, then the fifth block's mode 1
    for (uint16_t c : {rgb(0, 0, 0), white, rgb(0, 0, 0), white})
        colour(&five, c);
    colour(&five, red);
    ASSERT_EQ(decode9(five, 40, 8, Pixels(40 * 8, 0), &out), 0);
    EXPECT_EQ(out[16], white);
    // Black to white rounds every intermediate value down: column 1 is 248 / 7 = 35 -> 32.
    EXPECT_EQ(out[24], 0);
    EXPECT_EQ(out[25], rgb(32, 36, 32));
    EXPECT_EQ(out[31], white);
    EXPECT_EQ(out[32], red);
    EXPECT_EQ(out[39 + 7 * 40], red);
}

// Copies displaced by byte m; the 4 x 4, 2 x 2, per-quadrant and 16-colour layouts; pixels
// beyond the last whole block keep what the destination held.
TEST_F(CrunchPictureTest, LayoutsDrawTheirPixels)
{
    const uint16_t a = rgb(248, 0, 0), b = rgb(0, 0, 248), c = rgb(0, 252, 0);
    Pixels reference(16 * 8);
    for (size_t i = 0; i < reference.size(); i++)
        reference[i] = static_cast<uint16_t>(i);
    // Blocks: copy of the reference at the same place, copy shifted 8 to the left.
    Pixels out;
    ASSERT_EQ(decode9(stream({0x00, 0x88, 0x80}), 16, 8, reference, &out), 0);
    EXPECT_EQ(out[3 * 16 + 5], reference[3 * 16 + 5]);
    EXPECT_EQ(out[3 * 16 + 8 + 5], reference[3 * 16 + 5]);

    // 4 x 4 cells: indices 0, 3 / 3, 0 from bits 7-6 down.
    Bytes cells = stream({0x80});
    colour(&cells, a);
    colour(&cells, b);
    cells.push_back(0x3C);
    ASSERT_EQ(decode9(cells, 12, 8, Pixels(96, 0), &out, 0xABCD), 0);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[4], b);
    EXPECT_EQ(out[7 * 12 + 7], a);
    EXPECT_EQ(out[8], 0xABCD); // width 12: columns 8 to 11 are not coded

    // 16 colours: a palette of three colours ends with a repeat of colour 0.
    Bytes sixteen = stream({0xF0});
    for (uint16_t v : {a, b, c, a})
        colour(&sixteen, v);
    for (int i = 0; i < 32; i++)
        sixteen.push_back(i < 4 ? 0x12 : 0x00);
    ASSERT_EQ(decode9(sixteen, 8, 8, Pixels(64, 0), &out), 0);
    EXPECT_EQ(out[0], b);
    EXPECT_EQ(out[1], c);
    EXPECT_EQ(out[8], a);

    // Per-quadrant palettes and 2 x 2 cells.
    Bytes quadrants = stream({0xE0});
    for (int q = 0; q < 4; q++) {
        colour(&quadrants, a);
        colour(&quadrants, q == 3 ? c : b);
        for (int r = 0; r < 4; r++)
            quadrants.push_back(0x03);
    }
    ASSERT_EQ(decode9(quadrants, 8, 8, Pixels(64, 0), &out), 0);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[3], b);
    EXPECT_EQ(out[63], c);
    Bytes twos = stream({0xC0});
    colour(&twos, a);
    colour(&twos, b);
    for (int r = 0; r < 4; r++)
        twos.push_back(0x1B);
    ASSERT_EQ(decode9(twos, 8, 8, Pixels(64, 0), &out), 0);
    EXPECT_EQ(out[1], a);
    EXPECT_EQ(out[7], b);
    EXPECT_EQ(out[2], rgb(165, 0, 80));
}

// A stream that ends early, a copy from outside the reference or a method-10 length above its
// buffer is refused: -1, the picture zero-filled, the source left where it was.
TEST_F(CrunchPictureTest, DamagedStreamsAreRefused)
{
    Pixels out, reference(16 * 16, 0);
    const Bytes cases[] = {stream({}), stream({0x40, 0x12}), stream({0x00, 0x00}), stream({0x00, 0xFF}),
                           stream({0xF0, 0x12, 0x34})};
    for (const Bytes& s : cases) {
        EXPECT_EQ(decode9(s, 16, 16, reference, &out, 0x7777), -1);
        EXPECT_EQ(out, Pixels(out.size(), 0));
    }
    Bytes big = stream({0xFF, 0xFF, 0xFF, 0x7F, 0x00});
    const unsigned char* src = big.data();
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    EXPECT_EQ(zt_crunch_unpack10(&src, static_cast<int>(big.size()), reference.data(), &dst, 16, 16, 512), -1);
    EXPECT_EQ(src, big.data());
    // A size of 0 or less decodes nothing.
    EXPECT_EQ(zt_crunch_unpack9(&src, 0, reference.data(), &dst, 16, 16, 0), 0);
}

// Black blocks over a black reference are copies in place; a flat block is the solid layout;
// any picture decodes within the loss of its quantization, method 10 as method 9.
TEST_F(CrunchPictureTest, EncoderChoosesLayoutsAndCopies)
{
    const Pixels black(16 * 8, 0);
    EXPECT_EQ(encode(9, black, black, 16, 8, 0), stream({0x00, 0x88, 0x88}));
    Pixels flat(64, rgb(200, 100, 50));
    Bytes solid = stream({0x40});
    colour(&solid, flat[0]);
    EXPECT_EQ(encode(9, flat, Pixels(64, 0), 8, 8, 0), solid);
    EXPECT_EQ(encode(9, flat, flat, 8, 8, 0), stream({0x00, 0x88}));
    EXPECT_EQ(encode(9, Pixels(4 * 5, 0), black, 4, 5, 0), stream({0x00}));

    const Pixels source = smooth(24, 16);
    for (int q : {0, 4, 16}) {
        Pixels out;
        ASSERT_EQ(
            decode9(encode(9, source, Pixels(source.size(), 0), 24, 16, q), 24, 16, Pixels(source.size(), 0), &out), 0);
        EXPECT_LE(maxerror(source, out), 8 + 2 * q) << q;
        const Bytes ten = encode(10, source, Pixels(source.size(), 0), 24, 16, q);
        Pixels out10(source.size());
        const unsigned char* src = ten.data();
        auto* dst = reinterpret_cast<unsigned char*>(out10.data());
        ASSERT_EQ(zt_crunch_unpack10(&src, static_cast<int>(ten.size()), black.data(), &dst, 24, 16, 768), 0);
        EXPECT_EQ(src, ten.data() + ten.size());
        EXPECT_EQ(out10, out);
    }
}

// The motion search finds a block moved within the picture, and the statistics line is printed
// in debug mode only. Five colours in vertical stripes: every block's layout is exact.
TEST_F(CrunchPictureTest, MotionSearchAndStatistics)
{
    Pixels reference(24 * 24), moved(24 * 24);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 24; x++) {
            const int i = x % 5;
            reference[static_cast<size_t>(y * 24 + x)] = rgb(50 * i, 100, 200 - 30 * i);
            moved[static_cast<size_t>(y * 24 + x)] = rgb(50 * ((x + 3) % 24 % 5), 100, 200 - 30 * ((x + 3) % 24 % 5));
        }
    const int debug = zt_sys_getdebugmode();
    zt_sys_setdebugmode(0);
    output().clear();
    const Bytes s = encode(9, moved, reference, 24, 24, 0);
    EXPECT_FALSE(output().printed("cl8:"));
    EXPECT_EQ(s[0] >> 6, 0);
    EXPECT_EQ(s[1], 0x8B); // the first block comes from 3 pixels to the right
    zt_sys_setdebugmode(1);
    encode(9, moved, reference, 24, 24, 0);
    EXPECT_TRUE(output().printed("cl8:0,cp8:6,"));
    zt_sys_setdebugmode(debug);
    Pixels out;
    ASSERT_EQ(decode9(s, 24, 24, reference, &out), 0);
    EXPECT_EQ(out, moved);
}

TEST_F(CrunchPictureTest, BlockErrorMeasure)
{
    zt_tbitmap* a = zt_bitmap_create("A", 8, 8, 24);
    zt_tbitmap* b = zt_bitmap_create("B", 8, 8, 24);
    EXPECT_EQ(zt_crunch_packgetblock9error(a, b, 0), 0);
    zt_bitmap_drawpixel(b, 3, 3, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_crunch_packgetblock9error(a, b, 0), ZT_CRUNCH_BLOCK9REJECTED);
    const int error = zt_crunch_packgetblock9error(a, b, 1000);
    EXPECT_GT(error, 0);
    EXPECT_LT(error, ZT_CRUNCH_BLOCK9REJECTED);
    zt_bitmap_free(a);
    zt_bitmap_free(b);
}
} // namespace
