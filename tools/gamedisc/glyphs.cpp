#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "tools/gamedisc/glyphs.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

tglyphs::tglyphs() : mFont(new stbtt_fontinfo) {}

tglyphs::~tglyphs() = default;

bool tglyphs::open(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(mBytes.data());
    return !mBytes.empty() && stbtt_InitFont(mFont.get(), data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
}

std::vector<unsigned char> tglyphs::cell(int code, int size, float pixelheight, bool centred) const
{
    const float scale = stbtt_ScaleForPixelHeight(mFont.get(), pixelheight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(mFont.get(), &ascent, &descent, &gap);
    const int baseline = int(std::lround(float(ascent) * scale)) + (size - int(pixelheight)) / 2;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
    stbtt_GetCodepointBitmapBox(mFont.get(), code, scale, scale, &x0, &y0, &x1, &y1);
    stbtt_GetCodepointHMetrics(mFont.get(), code, &advance, &bearing);
    const int left = centred ? (size - int(std::lround(float(advance) * scale))) / 2 + x0 : x0;
    std::vector<unsigned char> glyph(size_t(size) * size), placed(size_t(size) * size);
    stbtt_MakeCodepointBitmap(mFont.get(), glyph.data(), size, size, size, scale, scale, code);
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            const int px = left + i, py = baseline + y0 + j;
            if (px >= 0 && px < size && py >= 0 && py < size)
                placed[size_t(py) * size + px] = glyph[size_t(j) * size + i];
        }
    return placed;
}

float tglyphs::advance(int code, float pixelheight) const
{
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(mFont.get(), code, &advance, &bearing);
    return float(advance) * stbtt_ScaleForPixelHeight(mFont.get(), pixelheight);
}
