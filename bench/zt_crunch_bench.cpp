// Compression methods 3 (LZ) and 5 (LZ then Huffman) beside zlib at levels 1 and 6, on one
// mixed corpus: English-like text made here, the start of this program's own binary and 16-bit
// pixels, a third each; and the packers alone on a sprite sheet. Pack and unpack speeds are MB/s
// of unpacked bytes; the counters give the packed size and the packed size as a share of the
// input. The method-5 packing and unpacking ratios to zlib level 6 are printed at the end beside
// their goals.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/zt_ratio.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
using Bytes = std::vector<unsigned char>;

constexpr size_t kPart = 384 * 1024;

uint32_t next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void text(Bytes& out, uint32_t seed)
{
    static const char* words[] = {"the",    "engine", "loads", "a",      "level", "of",     "blocks",
                                  "and",    "draws",  "every", "frame",  "with",  "its",    "scripts",
                                  "player", "score",  "sound", "camera", "moves", "slowly", "towards",
                                  "bright", "light",  "in",    "water"};
    size_t start = out.size();
    while (out.size() - start < kPart) {
        int sentence = 4 + static_cast<int>(next(seed) % 12);
        for (int i = 0; i < sentence; i++) {
            std::string word = words[next(seed) % (sizeof(words) / sizeof(words[0]))];
            if (i == 0)
                word[0] = static_cast<char>(word[0] - 32);
            out.insert(out.end(), word.begin(), word.end());
            out.push_back(i + 1 == sentence ? '.' : ' ');
        }
        out.push_back(next(seed) % 5 == 0 ? '\n' : ' ');
    }
    out.resize(start + kPart);
}

// Machine code, symbols and tables: the first bytes of this program, repeated should the
// program be smaller.
void program(Bytes& out)
{
    std::ifstream file("/proc/self/exe", std::ios::binary);
    Bytes code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (code.empty())
        code.push_back(0);
    for (size_t i = 0; i < kPart; i++)
        out.push_back(code[i % code.size()]);
}

// A 16-bit RGB565 picture: smooth gradients with a little noise, little-endian pixels.
void pixels(Bytes& out, uint32_t seed)
{
    const int width = 512;
    const int height = static_cast<int>(kPart / 2 / width);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned r = static_cast<unsigned>((x * 31) / width);
            unsigned g = static_cast<unsigned>((y * 63) / height + (next(seed) % 3)) & 63;
            unsigned b = static_cast<unsigned>(((x + y) / 32) & 31);
            unsigned v = (r << 11) | (g << 5) | b;
            out.push_back(static_cast<unsigned char>(v));
            out.push_back(static_cast<unsigned char>(v >> 8));
        }
}

const Bytes& corpus()
{
    static Bytes all = [] {
        zt_quindral_connect();
        zt_lowmem_init(1048576);
        zt_sys_install();
        Bytes bytes;
        text(bytes, 1);
        program(bytes);
        pixels(bytes, 3);
        return bytes;
    }();
    return all;
}

int size() { return static_cast<int>(corpus().size()); }

Bytes pack(int method)
{
    Bytes out(static_cast<size_t>(zt_crunch_getsize(size())));
    int packed = size();
    zt_crunch_pack(corpus().data(), nullptr, out.data(), 0, &packed, method);
    out.resize(static_cast<size_t>(packed));
    return out;
}

Bytes deflate(int level)
{
    uLongf packed = compressBound(static_cast<uLong>(size()));
    Bytes out(packed);
    compress2(out.data(), &packed, corpus().data(), static_cast<uLong>(size()), level);
    out.resize(packed);
    return out;
}

void report(benchmark::State& state, size_t packed)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size());
    state.counters["packed"] = static_cast<double>(packed);
    state.counters["ratio"] = static_cast<double>(packed) / size();
}

void crunch_pack(benchmark::State& state)
{
    int method = static_cast<int>(state.range(0));
    Bytes out(static_cast<size_t>(zt_crunch_getsize(size())));
    int packed = 0;
    for (auto _ : state) {
        packed = size();
        zt_crunch_pack(corpus().data(), nullptr, out.data(), 0, &packed, method);
        benchmark::ClobberMemory();
    }
    report(state, static_cast<size_t>(packed));
}

// A 512 x 512 sprite sheet of 32-bit pixels: mostly empty (zero) around scattered opaque discs
// of a few colours, as pictures of sprites and glyphs are. Its runs of zeros fill the LZ window.
const Bytes& sheet()
{
    static Bytes bytes = [] {
        const int side = 512;
        Bytes out(size_t(side) * side * 4, 0);
        uint32_t seed = 7;
        for (int sprite = 0; sprite < 120; sprite++) {
            const int cx = static_cast<int>(next(seed) % side), cy = static_cast<int>(next(seed) % side);
            const int radius = 4 + static_cast<int>(next(seed) % 20);
            const uint32_t colour = 0xFF000000u | (next(seed) % 4) * 0x3F3F3Fu;
            for (int y = std::max(0, cy - radius); y < std::min(side, cy + radius); y++)
                for (int x = std::max(0, cx - radius); x < std::min(side, cx + radius); x++)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius)
                        zt_sys_writele32(&out[(size_t(y) * side + x) * 4], colour);
        }
        return out;
    }();
    return bytes;
}

void crunch_pack_sheet(benchmark::State& state)
{
    const Bytes& input = sheet();
    Bytes out(static_cast<size_t>(zt_crunch_getsize(static_cast<int>(input.size()))));
    int packed = 0;
    for (auto _ : state) {
        packed = static_cast<int>(input.size());
        zt_crunch_pack(input.data(), nullptr, out.data(), 0, &packed, static_cast<int>(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    state.counters["packed"] = packed;
}

void crunch_unpack(benchmark::State& state)
{
    int method = static_cast<int>(state.range(0));
    Bytes packed = pack(method);
    Bytes out(static_cast<size_t>(size()));
    for (auto _ : state) {
        if (zt_crunch_unpackcheck(packed.data(), static_cast<int>(packed.size()), out.data(), size(), method) != 0)
            state.SkipWithError("unpack failed");
        benchmark::ClobberMemory();
    }
    if (out != corpus())
        state.SkipWithError("unpacked bytes differ");
    report(state, packed.size());
}

void zlib_pack(benchmark::State& state)
{
    int level = static_cast<int>(state.range(0));
    Bytes out;
    for (auto _ : state) {
        out = deflate(level);
        benchmark::ClobberMemory();
    }
    report(state, out.size());
}

void zlib_unpack(benchmark::State& state)
{
    Bytes packed = deflate(static_cast<int>(state.range(0)));
    Bytes out(static_cast<size_t>(size()));
    for (auto _ : state) {
        uLongf length = out.size();
        uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size()));
        benchmark::ClobberMemory();
    }
    if (out != corpus())
        state.SkipWithError("unpacked bytes differ");
    report(state, packed.size());
}
} // namespace

BENCHMARK(crunch_pack)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(crunch_pack_sheet)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(crunch_unpack)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(zlib_pack)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(zlib_unpack)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        ratios.faster("crunch_pack/5", "zlib_pack/6", 0.3);
        ratios.slower("crunch_unpack/5", "zlib_unpack/6", 1.0);
        ratios.figure("crunch_unpack/3", "zlib_unpack/6");
    });
}
