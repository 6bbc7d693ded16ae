/*
 * Renders single characters of a TrueType font as square coverage cells and gives their advances,
 * using stb_truetype, whose code this define compiles here. A successful open must come before
 * cell or advance. The library keeps pointing into mBytes, so those bytes must stay unchanged
 * while mFont is in use.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "tools/gamedisc/glyphs.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {
// The smallest file stb_truetype reads a font's offset from: a collection's header with its first
// font's offset.
constexpr size_t kHeaderSize = 16;
// A font's table directory: its header, then one record a table (tag, checksum, offset, length).
constexpr size_t kDirectoryHeader = 12;
constexpr size_t kTableRecord = 16;

// The caller checks the range. Bytes 1 and 2 give 1 * 256 + 2 = 258; the unsigned cast keeps bytes
// above 127 from turning negative.
size_t bigendian(const std::string& bytes, size_t at, int count)
{
    size_t value = 0;
    for (int i = 0; i < count; i++)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// stb_truetype trusts the offsets of the font: the file must hold the font's table directory and
// every table it lists.
bool tablesinside(const std::string& bytes, int offset)
{
    // The sign is tested first: -1 as size_t plus 12 would wrap to 11 and pass the size test.
    if (offset < 0 || size_t(offset) + kDirectoryHeader > bytes.size())
        return false;
    const size_t directory = size_t(offset) + kDirectoryHeader;
    const size_t tables = bigendian(bytes, size_t(offset) + 4, 2);
    if (directory + tables * kTableRecord > bytes.size())
        return false;
    for (size_t t = 0; t < tables; t++) {
        const size_t record = directory + t * kTableRecord;
        if (bigendian(bytes, record + 8, 4) + bigendian(bytes, record + 12, 4) > bytes.size())
            return false;
    }
    return true;
}
} // namespace

tglyphs::tglyphs() : mFont(new stbtt_fontinfo) {}

// Defined here because deleting mFont needs the complete stbtt_fontinfo, which the header only
// declares.
tglyphs::~tglyphs() = default;

bool tglyphs::open(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves mBytes empty, which the size test rejects.
    mBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (mBytes.size() < kHeaderSize)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(mBytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    return tablesinside(mBytes, offset) && stbtt_InitFont(mFont.get(), data, offset) != 0;
}

std::vector<unsigned char> tglyphs::cell(int code, int size, float pixelheight, bool centred) const
{
    const float scale = stbtt_ScaleForPixelHeight(mFont.get(), pixelheight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(mFont.get(), &ascent, &descent, &gap);
    // With size 32 and height 24, a scaled ascent of 19 puts the baseline at row 19 + 4 = 23.
    const int baseline = int(std::lround(float(ascent) * scale)) + (size - int(pixelheight)) / 2;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
    stbtt_GetCodepointBitmapBox(mFont.get(), code, scale, scale, &x0, &y0, &x1, &y1);
    stbtt_GetCodepointHMetrics(mFont.get(), code, &advance, &bearing);
    const int left = centred ? (size - int(std::lround(float(advance) * scale))) / 2 + x0 : x0;
    std::vector<unsigned char> glyph(size_t(size) * size), placed(size_t(size) * size);
    // The bitmap lands in the buffer's top left corner, without its bearing or baseline, so the
    // loop below shifts it into place.
    stbtt_MakeCodepointBitmap(mFont.get(), glyph.data(), size, size, size, scale, scale, code);
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            // y0 is negative for parts above the baseline; pixels shifted outside the cell are
            // dropped.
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
