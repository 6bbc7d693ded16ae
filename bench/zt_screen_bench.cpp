// The 2D screen's software drawing on a 640 x 528 back buffer: a full-screen box, and a
// full-screen picture block in blend modes 0 (copy), 8 (alpha blend) and 9 (alpha blend
// modulated) from 32- and 16-bit pictures, plus the scaled block; beside pixman compositing the
// same pictures onto an r5g6b5 image (SRC for the copy, OVER for the blends). Speeds in
// megapixels per second (the "bytes" of the counters are pixels).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
constexpr int kWidth = 640, kHeight = 528, kPixels = kWidth * kHeight;

// The screen and a 32-bit (soft alpha) and a 16-bit picture of its size.
zt_tbitmap* picture(int bits)
{
    static zt_tbitmap* pictures[2] = {};
    zt_tbitmap*& p = pictures[bits == 32 ? 1 : 0];
    if (p != nullptr)
        return p;
    if (zt_screen_getbuffer() == nullptr) {
        zt_quindral_connect();
        zt_lowmem_init(64 * 1048576);
        zt_sys_install();
        zt_bitmap_install();
        zt_screen_insertmode(kWidth, kHeight, 16, 0, nullptr, nullptr, "bench");
        zt_screen_setmode(kWidth, kHeight, 16, -1, "");
    }
    p = zt_bitmap_create("Bench", kWidth, kHeight, bits);
    auto* bytes = static_cast<unsigned char*>(zt_bitmap_getpicture(p));
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            unsigned char* px = bytes + (y * kWidth + x) * (bits / 8);
            if (bits == 32) {
                px[0] = static_cast<unsigned char>((x + y) / 5);
                px[1] = static_cast<unsigned char>(x);
                px[2] = static_cast<unsigned char>(y);
                px[3] = static_cast<unsigned char>(x ^ y);
            } else {
                const unsigned v = (x & 0xF8) << 8 | (y & 0xFC) << 3 | ((x ^ y) & 0xFF) >> 3;
                px[0] = static_cast<unsigned char>(v);
                px[1] = static_cast<unsigned char>(v >> 8);
            }
        }
    return p;
}

void pixels(benchmark::State& state) { state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels); }

void screen_box(benchmark::State& state)
{
    picture(16);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zt_screen_drawbox(0, 0, kWidth, kHeight, 128, 200, 100, 50, mode, 255, 255, 255, 255);
        benchmark::ClobberMemory();
    }
    pixels(state);
}

// Range 0: the blend mode; range 1: the picture's bits.
void screen_block(benchmark::State& state)
{
    zt_tbitmap* p = picture(static_cast<int>(state.range(1)));
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zt_screen_drawbitmap(0, 0, p, mode, 200, 255, 230, 210);
        benchmark::ClobberMemory();
    }
    pixels(state);
}

void screen_zoom(benchmark::State& state)
{
    zt_tbitmap* p = picture(32);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zt_screen_drawbitmapzoom(0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2, p, mode, 200, 255, 230, 210);
        benchmark::ClobberMemory();
    }
    pixels(state);
}

// The engine's pictures as pixman images: 32-bit pictures converted once to premultiplied
// a8r8g8b8, 16-bit pictures used as they are.
pixman_image_t* source(int bits)
{
    static std::vector<uint32_t> argb;
    zt_tbitmap* p = picture(bits);
    if (bits == 16)
        return pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight, static_cast<uint32_t*>(zt_bitmap_getpicture(p)),
                                        kWidth * 2);
    argb.resize(kPixels);
    const auto* bytes = static_cast<const unsigned char*>(zt_bitmap_getpicture(p));
    for (int i = 0; i < kPixels; i++) {
        const uint32_t a = bytes[4 * i];
        argb[static_cast<size_t>(i)] = a << 24 | (bytes[4 * i + 1] * a / 255) << 16 |
                                       (bytes[4 * i + 2] * a / 255) << 8 | bytes[4 * i + 3] * a / 255;
    }
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, argb.data(), kWidth * 4);
}

void pixman_block(benchmark::State& state)
{
    pixman_image_t* src = source(static_cast<int>(state.range(1)));
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                                   static_cast<uint32_t*>(zt_screen_getbuffer()), kWidth * 2);
    const pixman_op_t op = state.range(0) == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    pixels(state);
}
} // namespace

BENCHMARK(screen_box)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(screen_block)->ArgsProduct({{0, 8, 9}, {32, 16}})->Unit(benchmark::kMillisecond);
BENCHMARK(screen_zoom)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(pixman_block)->ArgsProduct({{0, 8}, {32, 16}})->Unit(benchmark::kMillisecond);
