// Pictures of the screen's size (640 x 528): depth conversion between RGB565 and 32 bits, the
// block primitive in modes 0 and 8 from a 32-bit picture into a 16-bit one, and decoding of TGA
// (raw and run-length), BMP and GIF files from memory beside stb_image on the same bytes (after
// a check that both give the same pixels). Counters give megapixels per second.
#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 528;

void quiet(int, const char*) {}

void install()
{
    static bool done = [] {
        host_os_setsink(quiet);
        zt_quindral_connect();
        zt_lowmem_init(64 << 20);
        zt_sys_install();
        zt_bitmap_install();
        return true;
    }();
    (void)done;
}

// A picture like a game screen: smooth gradients with sharp shapes and some flat areas.
zt_tbitmap* scene(int bits)
{
    zt_tbitmap* b = zt_bitmap_create("scene", kWidth, kHeight, 32);
    auto* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++, p += 4) {
            const bool shape = ((x / 40) + (y / 33)) % 3 == 0;
            p[0] = static_cast<unsigned char>(shape ? 255 : (x + y) & 0xFF);
            p[1] = static_cast<unsigned char>(shape ? 200 : x * 255 / kWidth);
            p[2] = static_cast<unsigned char>(shape ? 30 : y * 255 / kHeight);
            p[3] = static_cast<unsigned char>(y < 100 ? 90 : (x ^ y) & 0xFF);
        }
    zt_bitmap_convert(b, bits);
    return b;
}

void megapixels(benchmark::State& state)
{
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                                    benchmark::Counter::kIsRate);
}

// A copy of a picture of the first depth converted to the second: 16 to 32 and 32 to 16 bits.
void Convert(benchmark::State& state)
{
    install();
    zt_tbitmap* source = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zt_tbitmap* b = zt_bitmap_copy(source);
        zt_bitmap_convert(b, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(b->picture);
        zt_bitmap_free(b);
    }
    megapixels(state);
    zt_bitmap_free(source);
}
BENCHMARK(Convert)->Args({16, 32})->Args({32, 16});

// Mode 0 (copy) and mode 8 (alpha blend) of a 32-bit picture over a 16-bit one.
void BlockOver565(benchmark::State& state)
{
    install();
    zt_tbitmap* source = scene(32);
    zt_tbitmap* target = scene(16);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zt_bitmap_drawbitmap(target, 0, 0, source, mode, 255, 255, 255, 255);
        benchmark::DoNotOptimize(target->picture);
    }
    megapixels(state);
    zt_bitmap_free(source);
    zt_bitmap_free(target);
}
BENCHMARK(BlockOver565)->Arg(0)->Arg(8);

// The bytes of a file written by writer.
std::string written(zt_tbitmap* b, int (*writer)(zt_tbitmap*, const char*), const char* name)
{
    zt_filememory_directcreate(name);
    writer(b, name);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &data, &size);
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall(name);
    return bytes;
}

std::string le(uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; i++)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A 24-bit bottom-up BMP of the picture.
std::string bmp(zt_tbitmap* b)
{
    const int row = (kWidth * 3 + 3) & ~3;
    std::string out = "BM" + le(54 + row * kHeight, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(kWidth, 4) +
                      le(kHeight, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(row * kHeight, 4) + std::string(16, '\0');
    for (int y = kHeight - 1; y >= 0; y--) {
        for (int x = 0; x < kWidth; x++) {
            int a, r, g, bl;
            zt_bitmap_getpixel(b, x, y, &a, &r, &g, &bl);
            out += static_cast<char>(bl);
            out += static_cast<char>(g);
            out += static_cast<char>(r);
        }
        out += std::string(static_cast<size_t>(row - kWidth * 3), '\0');
    }
    return out;
}

// A run-length TGA of a 32-bit picture: runs of equal pixels, literal packets between.
std::string tgarle(zt_tbitmap* b)
{
    std::string out = std::string{0, 0, 10} + std::string(9, '\0') + le(kWidth, 2) + le(kHeight, 2) + '\x20' + '\x20';
    const auto* p = static_cast<const unsigned char*>(zt_bitmap_getpicture(b));
    auto bgra = [&](int i) {
        const unsigned char* q = p + i * 4;
        return std::string{static_cast<char>(q[3]), static_cast<char>(q[2]), static_cast<char>(q[1]),
                           static_cast<char>(q[0])};
    };
    for (int y = 0; y < kHeight; y++) {
        int x = 0;
        while (x < kWidth) {
            const int i = y * kWidth + x;
            int run = 1;
            while (x + run < kWidth && run < 128 && std::memcmp(p + i * 4, p + (i + run) * 4, 4) == 0)
                run++;
            if (run > 1) {
                out += static_cast<char>(0x80 | (run - 1));
                out += bgra(i);
            } else {
                int literal = 1;
                while (x + literal < kWidth && literal < 128 &&
                       std::memcmp(p + (i + literal) * 4, p + (i + literal - 1) * 4, 4) != 0)
                    literal++;
                out += static_cast<char>(literal - 1);
                for (int k = 0; k < literal; k++)
                    out += bgra(i + k);
                run = literal;
            }
            x += run;
        }
    }
    return out;
}

struct encoded
{
    const char* name;
    std::string bytes;
};

// The files of the decoding benchmarks, each checked once to decode to the same pixels with
// the engine and with stb_image.
const encoded& file(int index)
{
    static const std::array<encoded, 4> files = [] {
        install();
        zt_tbitmap* b32 = scene(32);
        zt_tbitmap* b8 = scene(8);
        encoded out[] = {{"raw.tga", written(b32, zt_bitmap_savetga, "raw.tga")},
                         {"rle.tga", tgarle(b32)},
                         {"scene.bmp", bmp(b32)},
                         {"scene.gif", written(b8, zt_bitmap_savegif, "scene.gif")}};
        zt_bitmap_free(b32);
        zt_bitmap_free(b8);
        return std::to_array(out);
    }();
    return files[index];
}

void checksame(const encoded& f)
{
    zt_filememory_directinstall(f.name, f.bytes.data(), static_cast<int>(f.bytes.size()));
    zt_tbitmap* b = zt_bitmap_loadall(f.name);
    zt_filememory_uninstall(f.name);
    int w = 0, h = 0, n = 0;
    unsigned char* s = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(f.bytes.data()),
                                             static_cast<int>(f.bytes.size()), &w, &h, &n, 4);
    bool same = b != nullptr && s != nullptr && w == kWidth && h == kHeight;
    for (int i = 0; same && i < kWidth * kHeight; i++) {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, i % kWidth, i / kWidth, &a, &r, &g, &bl);
        same = r == s[i * 4] && g == s[i * 4 + 1] && bl == s[i * 4 + 2] && (f.name[0] == 's' || a == s[i * 4 + 3]);
    }
    stbi_image_free(s);
    zt_bitmap_free(b);
    if (!same)
        std::abort();
}

void DecodeEngine(benchmark::State& state)
{
    const encoded& f = file(static_cast<int>(state.range(0)));
    checksame(f);
    state.SetLabel(f.name);
    zt_filememory_directinstall(f.name, f.bytes.data(), static_cast<int>(f.bytes.size()));
    for (auto _ : state)
        zt_bitmap_free(zt_bitmap_loadall(f.name));
    zt_filememory_uninstall(f.name);
    megapixels(state);
}
BENCHMARK(DecodeEngine)->DenseRange(0, 3);

void DecodeStbImage(benchmark::State& state)
{
    const encoded& f = file(static_cast<int>(state.range(0)));
    state.SetLabel(f.name);
    for (auto _ : state) {
        int w, h, n;
        stbi_image_free(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(f.bytes.data()),
                                              static_cast<int>(f.bytes.size()), &w, &h, &n, 4));
    }
    megapixels(state);
}
BENCHMARK(DecodeStbImage)->DenseRange(0, 3);
} // namespace
