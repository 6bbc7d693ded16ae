// The picture codecs on a 256 x 256 32-bit picture made here (gradients, a disc, soft alpha):
// zttc encoding in DXT1 and DXT5 layouts beside libsquish (cluster fit) and stb_dxt (high
// quality), with the RMSE of each encoder's blocks decoded by one common decoder (libsquish's);
// decoding beside libsquish's; the DCT and VQ codecs both ways. Speeds in megapixels per second
// (the "bytes" of the counters are pixels).
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr int kSide = 256;
constexpr int kPixels = kSide * kSide;

// The picture as RGBA bytes, the layout of the anchors.
const Bytes& rgba()
{
    static Bytes bytes = [] {
        zt_quindral_connect();
        zt_lowmem_init(64 * 1048576);
        zt_sys_install();
        zt_sys_setdebugmode(0);
        zt_bitmap_install();
        Bytes b;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                const bool disc = (x - 128) * (x - 128) + (y - 120) * (y - 120) < 70 * 70;
                b.push_back(static_cast<unsigned char>(disc ? 230 : x));
                b.push_back(static_cast<unsigned char>(disc ? 40 + y / 4 : y));
                b.push_back(static_cast<unsigned char>((x * y / 256 + 30) & 255));
                b.push_back(static_cast<unsigned char>(disc ? 255 : (x + y) / 2));
            }
        return b;
    }();
    return bytes;
}

// The picture for an encoder of the mode: DXT1 stores no alpha (and libsquish would code the
// pixels below alpha 128 as transparent black), so its input is opaque.
const Bytes& input(int mode)
{
    static Bytes opaque = [] {
        Bytes b = rgba();
        for (size_t i = 3; i < b.size(); i += 4)
            b[i] = 255;
        return b;
    }();
    return mode == 0 ? opaque : rgba();
}

// The same picture as an engine picture of 32 bits (alpha, red, green, blue).
zt_tbitmap* picture()
{
    static zt_tbitmap* p = [] {
        const Bytes& c = rgba();
        zt_tbitmap* b = zt_bitmap_create("Bench", kSide, kSide, 32);
        auto* pixels = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
        for (int i = 0; i < kPixels; i++) {
            pixels[4 * i] = c[4 * i + 3];
            for (int k = 0; k < 3; k++)
                pixels[4 * i + 1 + k] = c[4 * i + k];
        }
        return b;
    }();
    return p;
}

int squishflags(int mode) { return mode == 0 ? squish::kDxt1 : squish::kDxt5; }

// Root mean square error over red, green, blue (and alpha for DXT5) of blocks decoded by
// libsquish against the source.
double rmse(const Bytes& blocks, int mode)
{
    Bytes decoded(static_cast<size_t>(kPixels * 4));
    squish::DecompressImage(decoded.data(), kSide, kSide, blocks.data(), squishflags(mode));
    double sum = 0;
    const int channels = mode == 0 ? 3 : 4;
    for (int i = 0; i < kPixels; i++)
        for (int k = 0; k < channels; k++) {
            const double d = static_cast<double>(decoded[static_cast<size_t>(4 * i + k)]) -
                             input(mode)[static_cast<size_t>(4 * i + k)];
            sum += d * d;
        }
    return std::sqrt(sum / (kPixels * channels));
}

void pixels(benchmark::State& state) { state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels); }

void zttc_encode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Bytes blocks(static_cast<size_t>(zt_bitmap_getzttcsize(picture(), mode)));
    for (auto _ : state) {
        zt_bitmap_converttozttc(picture(), blocks.data(), mode);
        benchmark::ClobberMemory();
    }
    pixels(state);
    state.counters["rmse"] = rmse(blocks, mode);
}

void squish_encode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Bytes blocks(static_cast<size_t>(squish::GetStorageRequirements(kSide, kSide, squishflags(mode))));
    for (auto _ : state) {
        squish::CompressImage(input(mode).data(), kSide, kSide, blocks.data(),
                              squishflags(mode) | squish::kColourClusterFit);
        benchmark::ClobberMemory();
    }
    pixels(state);
    state.counters["rmse"] = rmse(blocks, mode);
}

void stb_encode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int blocksize = mode == 0 ? 8 : 16;
    Bytes blocks(static_cast<size_t>(kPixels / 16 * blocksize));
    unsigned char tile[64];
    for (auto _ : state) {
        unsigned char* out = blocks.data();
        for (int ty = 0; ty < kSide; ty += 4)
            for (int tx = 0; tx < kSide; tx += 4, out += blocksize) {
                for (int i = 0; i < 16; i++)
                    for (int k = 0; k < 4; k++)
                        tile[4 * i + k] = input(mode)[static_cast<size_t>(4 * ((ty + i / 4) * kSide + tx + i % 4) + k)];
                stb_compress_dxt_block(out, tile, mode == 2, STB_DXT_HIGHQUAL);
            }
        benchmark::ClobberMemory();
    }
    pixels(state);
    state.counters["rmse"] = rmse(blocks, mode);
}

void zttc_decode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Bytes blocks(static_cast<size_t>(zt_bitmap_getzttcsize(picture(), mode)));
    zt_bitmap_converttozttc(picture(), blocks.data(), mode);
    zt_tbitmap* out = zt_bitmap_create("Out", kSide, kSide, mode == 0 ? 24 : 32);
    for (auto _ : state) {
        zt_bitmap_convertfromzttc(out, blocks.data(), mode);
        benchmark::ClobberMemory();
    }
    zt_bitmap_free(out);
    pixels(state);
}

void squish_decode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Bytes blocks(static_cast<size_t>(squish::GetStorageRequirements(kSide, kSide, squishflags(mode))));
    squish::CompressImage(input(mode).data(), kSide, kSide, blocks.data(), squishflags(mode));
    Bytes decoded(static_cast<size_t>(kPixels * 4));
    for (auto _ : state) {
        squish::DecompressImage(decoded.data(), kSide, kSide, blocks.data(), squishflags(mode));
        benchmark::ClobberMemory();
    }
    pixels(state);
}

// DCT (range 0) and VQ with 2 x 2 and 4 x 4 blocks (ranges 2, 4).
Bytes encodeother(int codec)
{
    Bytes stream(
        static_cast<size_t>(codec == 0 ? zt_bitmap_getdctsize(picture()) : zt_bitmap_getvqsize(picture(), codec)));
    if (codec == 0)
        zt_bitmap_converttodct(picture(), stream.data());
    else
        zt_bitmap_converttovq(picture(), codec, stream.data());
    return stream;
}

void codec_encode(benchmark::State& state)
{
    Bytes stream;
    for (auto _ : state) {
        stream = encodeother(static_cast<int>(state.range(0)));
        benchmark::ClobberMemory();
    }
    pixels(state);
    state.counters["bytes"] = static_cast<double>(stream.size());
}

void codec_decode(benchmark::State& state)
{
    const int codec = static_cast<int>(state.range(0));
    const Bytes stream = encodeother(codec);
    zt_tbitmap* out = zt_bitmap_create("Out", kSide, kSide, 32);
    for (auto _ : state) {
        if (codec == 0)
            zt_bitmap_convertfromdct(out, stream.data(), 1);
        else
            zt_bitmap_convertfromvq(out, stream.data());
        benchmark::ClobberMemory();
    }
    zt_bitmap_free(out);
    pixels(state);
}
} // namespace

BENCHMARK(zttc_encode)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(squish_encode)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(stb_encode)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(zttc_decode)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(squish_decode)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(codec_encode)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(codec_decode)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
