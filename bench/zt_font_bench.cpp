// Printing text on the 2D screen: one line of 64 characters with a monospaced and a proportional
// font of 8 x 12 cells, and a paragraph of 512 characters wrapped and centred, justified and
// measured. Speeds in characters per second (the "bytes" of the counters are characters).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
const char kLine[] = "The dancer turns on the stage, lit by a single bright light; 1234";

// A font of the codes 32 to 127 in 8 x 12 cells: each glyph opaque in its left columns.
zt_tfont* font(int type)
{
    static zt_tfont* fonts[2] = {};
    if (fonts[type] != nullptr)
        return fonts[type];
    if (zt_screen_getbuffer() == nullptr) {
        zt_quindral_connect();
        zt_lowmem_init(16 * 1048576);
        zt_sys_install();
        zt_bitmap_install();
        zt_font_install();
        zt_screen_insertmode(640, 528, 16, 0, nullptr, nullptr, "bench");
        zt_screen_setmode(640, 528, 16, -1, "");
    }
    zt_tbitmap* glyphs = zt_bitmap_create("Glyphs", 128, 72, 32);
    auto* bytes = static_cast<unsigned char*>(zt_bitmap_getpicture(glyphs));
    for (int y = 0; y < 72; y++)
        for (int x = 0; x < 128; x++)
            std::memset(bytes + 4 * (y * 128 + x), x % 8 <= (x / 8 + y / 12) % 7 ? 255 : 0, 4);
    fonts[type] = zt_font_new("Bench", glyphs, nullptr, "", 32, 96, 8, 12, 16, type, 0, 0);
    return fonts[type];
}

std::string paragraph()
{
    std::string text;
    while (text.size() < 511)
        text += "A ballet lesson in rhythm and balance ";
    return text.substr(0, 511);
}

void chars(benchmark::State& state, size_t count)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

void print_line(benchmark::State& state)
{
    zt_tfont* f = font(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zt_font_strprint(f, kLine, 255, 255, 255, 255, 4.0f, 100.0f);
        benchmark::ClobberMemory();
    }
    chars(state, std::strlen(kLine));
}

// Range 0: the alignment (1 centred, 3 justified).
void print_wrapped(benchmark::State& state)
{
    zt_tfont* f = font(1);
    const std::string text = paragraph();
    for (auto _ : state) {
        zt_font_strprintwrap(f, text.c_str(), 255, 255, 255, 255, 600, static_cast<int>(state.range(0)), 320, 20);
        benchmark::ClobberMemory();
    }
    chars(state, text.size());
}

void measure(benchmark::State& state)
{
    zt_tfont* f = font(1);
    const std::string text = paragraph();
    int width = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(width += zt_font_strgettextsize(f, text.c_str()));
    chars(state, text.size());
}
} // namespace

BENCHMARK(print_line)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(print_wrapped)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(measure)->Unit(benchmark::kMicrosecond);
