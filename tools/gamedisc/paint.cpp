/*
 * Paints shapes, text and other canvases onto a grid of float RGBA pixels, then converts the grid
 * for the engine or the console. A shape is a yes-or-no test on a point and a paint maps a point
 * to a colour; fill joins the two. Every drawing method reaches the pixels through over, which
 * clips and blends, so the order of calls decides what lies on top. Values stay unrounded until
 * picture or rgb5a3 turns them into bytes.
 */
#include "tools/gamedisc/paint.hpp"

#include <cmath>
#include <cstdint>

#include "engine/image/zt_bitmap.hpp"
#include "tools/gamedisc/glyphs.hpp"

namespace {
constexpr int kSamples = 4;

int byte(float v) { return v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(std::lround(v)); }

trgba mix(trgba a, trgba b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

tcanvas::tcanvas(int width, int height, trgba fill)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * height, fill)
{
}

// Colours are not premultiplied by alpha, hence the division by the resulting alpha. Opaque white
// at coverage 0.5 over opaque black gives a = 0.5, kept = 0.5 and grey 127.5; over a clear pixel
// kept is 0, so the colour stays 255 and only alpha drops to 127.5.
void tcanvas::over(int x, int y, trgba colour, float coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0.0f)
        return;
    trgba& p = mPixels[size_t(y) * mWidth + x];
    const float a = colour.a / 255.0f * coverage;
    const float kept = p.a / 255.0f * (1.0f - a);
    const float out = a + kept;
    // Both layers are fully transparent here, and the division below would be by zero.
    if (out <= 0.0f)
        return;
    p = {(colour.r * a + p.r * kept) / out, (colour.g * a + p.g * kept) / out, (colour.b * a + p.b * kept) / out,
         out * 255.0f};
}

// Sweeps the whole canvas however small the shape is. The colour is taken once, at the pixel's
// centre; only the coverage comes from the 16 samples, so 8 hits lay the paint at half strength.
void tcanvas::fill(const std::function<bool(float, float)>& inside, const std::function<trgba(float, float)>& colour)
{
    for (int y = 0; y < mHeight; y++)
        for (int x = 0; x < mWidth; x++) {
            int hits = 0;
            for (int j = 0; j < kSamples; j++)
                for (int i = 0; i < kSamples; i++)
                    hits += inside(float(x) + (float(i) + 0.5f) / kSamples, float(y) + (float(j) + 0.5f) / kSamples);
            if (hits > 0)
                over(x, y, colour(float(x) + 0.5f, float(y) + 0.5f), float(hits) / float(kSamples * kSamples));
        }
}

void tcanvas::text(const tglyphs& glyphs, const std::string& text, float cx, float cy, float pixelheight, trgba colour)
{
    const int size = int(pixelheight * 1.5f);
    float width = 0.0f;
    for (const char c : text)
        width += glyphs.advance(static_cast<unsigned char>(c), pixelheight);
    float pen = cx - width / 2.0f;
    const int top = int(cy) - size / 2;
    for (const char c : text) {
        // Latin-1 letters above 127 would be negative codes where char is signed.
        const int code = static_cast<unsigned char>(c);
        const std::vector<unsigned char> cell = glyphs.cell(code, size, pixelheight, false);
        for (int j = 0; j < size; j++)
            for (int i = 0; i < size; i++)
                over(int(pen) + i, top + j, colour, float(cell[size_t(j) * size + i]) / 255.0f);
        // The pen keeps its fraction and only the drawing position is truncated, so rounding does
        // not add up along the line.
        pen += glyphs.advance(code, pixelheight);
    }
}

void tcanvas::place(const tcanvas& other, int x, int y)
{
    for (int j = 0; j < other.mHeight; j++)
        for (int i = 0; i < other.mWidth; i++) {
            const trgba& p = other.mPixels[size_t(j) * other.mWidth + i];
            // The source alpha goes in as coverage, with the colour made opaque, so that it counts
            // once.
            over(x + i, y + j, {p.r, p.g, p.b, 255.0f}, p.a / 255.0f);
        }
}

zt_tbitmap* tcanvas::picture(const char* name) const
{
    zt_tbitmap* picture = zt_bitmap_create(name, mWidth, mHeight, 32);
    for (int y = 0; y < mHeight; y++)
        for (int x = 0; x < mWidth; x++) {
            const trgba& p = mPixels[size_t(y) * mWidth + x];
            // Alpha sits in the lowest byte, then red, green and blue: kGold packs to 0x3CC8FAFF.
            const auto value = uint32_t(byte(p.a)) | uint32_t(byte(p.r)) << 8 | uint32_t(byte(p.g)) << 16 |
                               uint32_t(byte(p.b)) << 24;
            zt_bitmap_setrawpixel(picture, x, y, static_cast<int>(value));
        }
    return picture;
}

// Width and height must be multiples of 4, since the tile loops index the pixels without a bounds
// check. Alpha is dropped. kGold becomes 31, 25 and 7 in five bits each, and with the top bit set
// the word is 0xFF27.
std::string tcanvas::rgb5a3() const
{
    std::string out;
    for (int ty = 0; ty < mHeight; ty += 4)
        for (int tx = 0; tx < mWidth; tx += 4)
            for (int y = ty; y < ty + 4; y++)
                for (int x = tx; x < tx + 4; x++) {
                    const trgba& p = mPixels[size_t(y) * mWidth + x];
                    const int word = 0x8000 | (byte(p.r) >> 3) << 10 | (byte(p.g) >> 3) << 5 | byte(p.b) >> 3;
                    out += char(word >> 8);
                    out += char(word & 255);
                }
    return out;
}

std::function<bool(float, float)> paint_disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

std::function<bool(float, float)> paint_polygon(std::vector<float> xy)
{
    return [xy = std::move(xy)](float x, float y) {
        bool in = false;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // An edge counts when its ends lie on different sides of y, which also skips
            // horizontal edges and their division by zero. Each crossing to the right of the point
            // flips the answer.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
}

// The inner corners lie at 0.4 of the outer radius.
std::function<bool(float, float)> paint_star(float cx, float cy, float r)
{
    std::vector<float> xy;
    for (int k = 0; k < 10; k++) {
        const float a = float(M_PI) * float(k) / 5.0f;
        const float radius = k % 2 == 0 ? r : 0.4f * r;
        xy.push_back(cx + radius * std::sin(a));
        xy.push_back(cy - radius * std::cos(a));
    }
    return paint_polygon(std::move(xy));
}

std::function<trgba(float, float)> paint_plain(trgba colour)
{
    return [=](float, float) { return colour; };
}

// The height is measured from the canvas's top, not the shape's, and a y beyond it runs past the
// bottom colour.
std::function<trgba(float, float)> paint_vertical(trgba top, trgba bottom, float height)
{
    return [=](float, float y) { return mix(top, bottom, y / height); };
}
