// Drawing into pictures: one pixel, a line and a filled box in one colour, and a whole picture,
// a block of a picture, a block scaled to a rectangle, a brush stamped along a line and a line
// of text in a window-toolkit font. Every pixel is blended with the one already there by a
// blend mode and four factors. Positions and sizes come first, then the colour (alpha, red,
// green, blue) or the source picture, then the mode and the factors (alpha, red, green, blue).
// Everything is clipped to the destination (and to the source); a drawn picture is left raw.
#pragma once
#include <cstdint>

struct zt_tbitmap;

// The channel-write mask of the module applies to this primitive only; a mode outside 0..9
// acts as mode 0.
void zt_bitmap_drawpixel(zt_tbitmap* bitmap, int x, int y, int alpha, int red, int green, int blue, int mode,
                         int alphafactor, int redfactor, int greenfactor, int bluefactor);
// Line between two float end points, clipped to the picture; ends that are not finite draw nothing.
void zt_bitmap_drawline(zt_tbitmap* bitmap, float x1, float y1, float x2, float y2, int alpha, int red, int green,
                        int blue, int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);
// Filled box; a negative width or height extends it to the left or upwards.
void zt_bitmap_drawbox(zt_tbitmap* bitmap, int x, int y, int width, int height, int alpha, int red, int green, int blue,
                       int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);
void zt_bitmap_drawbitmap(zt_tbitmap* destination, int x, int y, zt_tbitmap* source, int mode, int alphafactor,
                          int redfactor, int greenfactor, int bluefactor);
void zt_bitmap_drawbitmapblock(zt_tbitmap* destination, int x, int y, int sourcex, int sourcey, int width, int height,
                               zt_tbitmap* source, int mode, int alphafactor, int redfactor, int greenfactor,
                               int bluefactor);
// Source block scaled into the rectangle by nearest samples, which never leave the source.
void zt_bitmap_drawbitmapzoom(zt_tbitmap* destination, int x, int y, int width, int height, int sourcex, int sourcey,
                              int sourcewidth, int sourceheight, zt_tbitmap* source, int mode, int alphafactor,
                              int redfactor, int greenfactor, int bluefactor);
// The whole brush stamped, centred, along the line.
void zt_bitmap_drawbitmapline(zt_tbitmap* destination, float x1, float y1, float x2, float y2, zt_tbitmap* brush,
                              int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);
// A toolkit font: a picture of the characters 32 to 127 in cells of sizex by sizey pixels, row
// by row, and the advance in pixels of each character code.
struct zt_twinboxfont
{
    zt_tbitmap* bitmap;
    int32_t sizex;
    int32_t sizey;
    int32_t type; // 0 fixed, 1 proportional
    unsigned char cellsize[128];
};

// Plugs in the toolkit's fonts, which the toolkit owns: font gives font number index, or null
// when there is none (no text is drawn then). The shell's composition call plugs it in; null
// unplugs it.
void zt_bitmap_settextfont(const zt_twinboxfont* (*font)(int index));
// One line of 8-bit text in toolkit font number font; characters outside 32..127 print as ".".
void zt_bitmap_drawtext(zt_tbitmap* destination, int x, int y, const char* text, int font, int mode, int alphafactor,
                        int redfactor, int greenfactor, int bluefactor);

// Clipping of a picture block drawn into a target of targetw x targeth pixels from a picture of
// sourcew x sourceh pixels, shared by the picture and screen blocks: block holds the target
// position and the source position on entry; on return the target area is x <= px < right,
// y <= py < bottom and maps to source pixel (sourcex + px - x, sourcey + py - y). False when
// nothing is left to draw.
struct zt_tbitmapblock
{
    int x, y, sourcex, sourcey, right, bottom;
};
bool zt_bitmap_clipblock(zt_tbitmapblock* block, int width, int height, int targetw, int targeth, int sourcew,
                         int sourceh);

// One axis of a scaled block in 12-bit fixed point (ZT_BITMAP_ZOOMONE stands for 1), shared by
// the picture and screen scaled blocks: the target position and size, the source position and
// size, the source step per target pixel and its inverse, both from the sizes before clipping.
constexpr int ZT_BITMAP_ZOOMSHIFT = 12;
constexpr int64_t ZT_BITMAP_ZOOMONE = int64_t{1} << ZT_BITMAP_ZOOMSHIFT;
struct zt_tbitmapzoomaxis
{
    int64_t position, size, source, sourcesize, step, inverse;
};
// The axis of size target pixels at position showing sourcesize source pixels from source;
// both sizes are at least 1.
zt_tbitmapzoomaxis zt_bitmap_zoomaxis(int position, int size, int source, int sourcesize);
// Clips the axis to a target of limit pixels and a source of sourcelimit pixels: target pixel
// position + i (0 <= i < size) then samples source pixel (source * ZT_BITMAP_ZOOMONE + i * step)
// >> ZT_BITMAP_ZOOMSHIFT, which the caller holds at the source's last pixel. False when nothing
// is left.
bool zt_bitmap_clipzoom(zt_tbitmapzoomaxis* axis, int64_t limit, int64_t sourcelimit);

// The end points of a line clipped to a picture or screen of that size, in single precision and
// ordered top first: false when nothing of the line lies inside or an end is not finite. The
// picture lines, the brush line and the screen line clip alike.
bool zt_bitmap_clipline(float& x1, float& y1, float& x2, float& y2, int width, int height);

int zt_gbitmap_drawpixel();
int zt_gbitmap_drawline();
int zt_gbitmap_drawbox();
int zt_gbitmap_drawbitmap();
int zt_gbitmap_drawbitmapblock();
int zt_gbitmap_drawbitmapzoom();
int zt_gbitmap_drawbitmapline();
int zt_gbitmap_drawtext();
