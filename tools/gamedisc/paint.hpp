// A small painter for the tool's drawings: a canvas of float colours on which shapes are laid
// with their edges smoothed (4 x 4 samples a pixel), turned into engine pictures at the end.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct zt_tbitmap;
class tglyphs;

struct trgba
{
    float r, g, b, a; // 0 to 255
};

// The colours the disc's pictures share.
inline constexpr trgba kClear = {0, 0, 0, 0};
inline constexpr trgba kWhite = {255, 255, 255, 255};
inline constexpr trgba kGold = {250, 200, 60, 255};
inline constexpr trgba kSilver = {215, 220, 235, 255};
inline constexpr trgba kRose = {240, 120, 170, 255};
inline constexpr trgba kInk = {40, 40, 60, 255};

class tcanvas
{
public:
    tcanvas(int width, int height, trgba fill);
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The colour over the pixel with that coverage (0 to 1), as a painter lays paint.
    void over(int x, int y, trgba colour, float coverage);
    // The pixels inside the shape (x, y in pixels, from the top left) take its colour there.
    void fill(const std::function<bool(float, float)>& inside, const std::function<trgba(float, float)>& colour);
    // The text at that pixel height, centred on (cx, cy).
    void text(const tglyphs& glyphs, const std::string& text, float cx, float cy, float pixelheight, trgba colour);
    // The other canvas laid over this one with its top left corner at (x, y).
    void place(const tcanvas& other, int x, int y);
    // A new 32-bit picture of the canvas.
    zt_tbitmap* picture(const char* name) const;
    // The canvas as the console's banner textures hold it: tiles of 4 x 4 texels, each texel a
    // big-endian RGB5A3 word of an opaque colour.
    std::string rgb5a3() const;

private:
    int mWidth, mHeight;
    std::vector<trgba> mPixels;
};

// Shapes centred on (cx, cy): a disc of radius r, a five-pointed star of outer radius r (one
// point up), and the polygon of the points.
std::function<bool(float, float)> paint_disc(float cx, float cy, float r);
std::function<bool(float, float)> paint_star(float cx, float cy, float r);
std::function<bool(float, float)> paint_polygon(std::vector<float> xy);

// One colour everywhere; from top to bottom between two colours over the canvas's height.
std::function<trgba(float, float)> paint_plain(trgba colour);
std::function<trgba(float, float)> paint_vertical(trgba top, trgba bottom, float height);
