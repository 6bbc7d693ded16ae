// Picture methods 6 to 10 on a 256 x 256 16-bit picture made here (smooth gradients, edges and
// a little noise, as in photographs): pack and unpack speeds in megapixels per second (the
// "bytes" of the counters are pixels), the packed size and its share of the raw 2 bytes a pixel.
// Methods 9 and 10 code against an all-black reference, as the picture module's levels do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr int kSide = 256;
constexpr int kPixels = kSide * kSide;

const std::vector<uint16_t>& picture()
{
    // The initialiser runs on the first call only, so engine start-up and the making of the
    // picture happen once per process, and every later call returns the same pixels.
    static std::vector<uint16_t> pixels = [] {
        zt_quindral_connect();
        zt_lowmem_init(64 * 1048576);
        zt_sys_install();
        zt_sys_setdebugmode(0);
        zt_bitmap_install();
        std::vector<uint16_t> p;
        uint32_t seed = 7;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                // The fixed seed and the 32-bit wrap of the unsigned arithmetic give the same
                // noise on each run, so packed sizes can be compared between runs.
                seed = seed * 1664525u + 1013904223u;
                // A hard-edged disc of radius 60 around (128, 100) raises red and blue by 90;
                // points exactly 60 away stay outside it.
                const int edge = (x - 128) * (x - 128) + (y - 100) * (y - 100) < 60 * 60 ? 90 : 0;
                // The top three bits of the seed add 0 to 7 to green. Red can wrap inside the
                // disc: at x = 170, 170 + 90 = 260 becomes 4.
                const int r = (x + edge) & 255, g = (y / 2 + 60 + static_cast<int>(seed >> 29)) & 255,
                          b = (x * y / 256 + edge) & 255;
                // Red keeps 5 bits, green 6 and blue 5: r = 90, g = 64, b = 90 gives 0x5800 |
                // 0x0200 | 0x000B = 0x5A0B.
                p.push_back(static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3));
            }
        return p;
    }();
    return pixels;
}

const std::vector<uint16_t>& black()
{
    static std::vector<uint16_t> pixels(kPixels, 0);
    return pixels;
}

int pack(int method, Bytes& out)
{
    // Starts as the raw 131072 bytes and goes to the packer by address; what it holds afterwards
    // is returned as the packed size.
    int size = kPixels * 2;
    switch (method) {
    case 6: zt_crunch_pack6(picture().data(), out.data(), kSide, kSide, &size); break;
    case 7: zt_crunch_pack7(picture().data(), out.data(), kSide, kSide, &size); break;
    case 8: zt_crunch_pack8(picture().data(), out.data(), kSide, kSide, &size); break;
    case 9: zt_crunch_pack9(picture().data(), black().data(), out.data(), kSide, kSide, &size, 4); break;
    default: zt_crunch_pack10(picture().data(), black().data(), out.data(), kSide, kSide, &size, 4); break;
    }
    return size;
}

void unpack(int method, const Bytes& packed, int size, std::vector<uint16_t>& out)
{
    // The decoders get the addresses of these local pointers, so whatever they do to them, the
    // next call starts again at the front of both buffers.
    const unsigned char* src = packed.data();
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    switch (method) {
    case 6: zt_crunch_unpack6(&src, &dst, kSide, kSide, size); break;
    case 7: zt_crunch_unpack7(&src, &dst, kSide, kSide, size); break;
    case 8: zt_crunch_unpack8(&src, &dst, kSide, kSide, size); break;
    // The argument order changes here: methods 9 and 10 take the packed size second and the raw
    // output size last, while 6 to 8 take the packed size last.
    case 9: zt_crunch_unpack9(&src, size, black().data(), &dst, kSide, kSide, kPixels * 2); break;
    default: zt_crunch_unpack10(&src, size, black().data(), &dst, kSide, kSide, kPixels * 2); break;
    }
}

void report(benchmark::State& state, int packed)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels);
    state.counters["packed"] = packed;
    // The cast keeps the division from truncating to 0: 65536 packed bytes give 0.5.
    state.counters["ratio"] = static_cast<double>(packed) / (kPixels * 2);
}

void picture_pack(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    // pack() does not check the length of its output, so the buffer must be large enough before
    // the loop starts.
    Bytes out(static_cast<size_t>(zt_crunch_getsize(kPixels * 2)));
    int size = 0;
    for (auto _ : state) {
        size = pack(method, out);
        benchmark::ClobberMemory();
    }
    report(state, size);
}

void picture_unpack(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    Bytes packed(static_cast<size_t>(zt_crunch_getsize(kPixels * 2)));
    // Packing once ahead of the loop keeps it, and any engine start-up it sets off, out of the
    // unpacking time.
    const int size = pack(method, packed);
    std::vector<uint16_t> out(kPixels);
    for (auto _ : state) {
        unpack(method, packed, size, out);
        benchmark::ClobberMemory();
    }
    report(state, size);
}
} // namespace

// Both ends of the range count, so each function runs five times, with the method number in
// state.range(0).
BENCHMARK(picture_pack)->DenseRange(6, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(picture_unpack)->DenseRange(6, 10)->Unit(benchmark::kMillisecond);
