// Fonts: grids of equally sized glyph cells cut from a picture (types 0 monospaced and 1
// proportional) or from a material of a world (types 2 and 3, printed as 3D quads), with a range
// of character codes, a cell size, a printed size and, for proportional fonts, one advance width
// per glyph measured from the glyphs' alpha when the font is made. Every font sits in one list
// with the print settings they share: the print target, italic offset, symbol spacing, effect
// table and depth. A font can be linked to others, which supply the glyphs it does not cover.
//
// Printing draws 8-bit or 16-bit text glyph by glyph at a pen position: glyph blocks blended
// (mode 9) onto the 2D screen (target 0) or into a picture (any other target but 1); measuring
// adds advance widths in font pixels; wrapped printing breaks text into lines at spaces and at
// the font's separator and aligns them left, centred, right or justified. Picture fonts print
// as points of the 3D renderer on target 1, and fonts of types 2 and 3 always as textured screen
// quads of the renderer; making material fonts joins with the world module.
#pragma once
#include <cstdint>

#include "engine/font/zt_fontprint.hpp"

struct zt_tbitmap;
struct zt_tvek;
struct zt_txarray;
struct zt_tworld3d;
class zt_bitmap;
class zt_world3d;

struct zt_tfont
{
    void* parentclass;          // the zt_font handle, or null
    void (*deleteclass)(void*); // deletes the handle when the font is freed
    char name[512];
    zt_tbitmap* bitmap;    // glyph picture of types 0 and 1, owned by the font
    int32_t materialindex; // glyph material of types 2 and 3
    int32_t startchar;     // the font covers startchar .. startchar + nbchar - 1
    int32_t nbchar;
    int32_t type;                   // 0 to 3
    int32_t charsizex, charsizey;   // glyph cell in pixels of the glyph picture
    float screensizex, screensizey; // printed cell in target units; screensizey is the line height
    int32_t nbcharx;                // cells per row of the grid
    zt_txarray* proportionnalsizex; // advance width in pixels of each glyph (int cells)
    int32_t spacesizex;             // advance of a space and of a character no font covers
    int32_t separator;              // forced line break of wrapped printing; 92 when made
    zt_txarray* linkedfont;         // fonts that supply uncovered characters, or null
};

// One cell of the effect table: the values of one character position of a print.
struct zt_tfonteffect
{
    float offsety;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    float italicoffset;
};

constexpr int ZT_FONT_SEPARATOR = 92;
constexpr int ZT_FONT_MAXEFFECT = 512;
// Print targets other than a picture: the 2D screen and points of the 3D renderer.
constexpr uintptr_t ZT_FONT_TARGETSCREEN = 0;
constexpr uintptr_t ZT_FONT_TARGETPOINTS = 1;

struct zt_tglobalfont
{
    zt_txarray* fontlist; // zt_tfont cells, in creation order
    void* target;         // ZT_FONT_TARGETSCREEN, ZT_FONT_TARGETPOINTS or a zt_tbitmap
    float italicoffset;
    float symbolspacing; // extra advance after every character, in font pixels
    int32_t effecttableenabled;
    zt_txarray* effecttable; // zt_tfonteffect cells, or null
    float depth;             // z of 3D printing
};

extern zt_tglobalfont ptr_tglobalfont;

void zt_font_install();
// Frees the effect table and every font with its picture, tables and handle.
void zt_font_uninstall();
// A new font, or null: types 0 and 1 need a picture, types 2 and 3 a material of the world;
// cell sizes and cells per row below 1 and other types are refused.
zt_tfont* zt_font_new(const char* name, zt_tbitmap* picture, zt_tworld3d* world3d, const char* materialname, int start,
                      int count, int charsizex, int charsizey, int nbcharx, int type, float screensizex,
                      float screensizey);
// Frees the font (its picture for types 0 and 1, its tables, its handle) and unlinks it from
// every font that links it.
void zt_font_free(zt_tfont* font);
void zt_font_setparentclass(zt_tfont* font, void* parentclass, void (*deleteclass)(void*));
void zt_font_linkfont(zt_tfont* font, zt_tfont* other);
void zt_font_unlinkfont(zt_tfont* font, zt_tfont* other);
int zt_font_getnblinkedfont(zt_tfont* font);
zt_tfont* zt_font_getlinkedfont(zt_tfont* font, int index);
int zt_font_getnbfont();
// The font at a position of the list (a negative index gives the first), null past the end.
zt_tfont* zt_font_getindexedfont(int index);
zt_tfont* zt_font_getnamedfont(const char* name);
zt_tfont* zt_font_getnextfont(zt_tfont* font);
int zt_font_gettype(zt_tfont* font);
// The font that draws a character code: the font itself when it covers the code, else the font
// linked last that covers it; null when the character is blank (a space, or a code no font
// covers).
zt_tfont* zt_font_getcharfont(zt_tfont* font, unsigned code);
// The advance width in pixels of a code the font covers.
int zt_font_getcharwidth(const zt_tfont* font, unsigned code);
float zt_font_getscreensizex(zt_tfont* font);
float zt_font_getscreensizey(zt_tfont* font);
// Types 2 and 3 only: types 0 and 1 print in target pixels.
void zt_font_setscreensize(zt_tfont* font, float width, float height);
float zt_font_pixeltoscreenx(zt_tfont* font, float pixels);
float zt_font_screentopixelx(zt_tfont* font, float units);
int zt_font_getproportionnalsizex(zt_tfont* font, int code);
void zt_font_setproportionnalsizex(zt_tfont* font, int code, int width);
void zt_font_setspacesizex(zt_tfont* font, int width);
void zt_font_setdepth(float depth);
void zt_font_setitalicoffset(float offset);
void zt_font_setsymbolspacing(float spacing);
void zt_font_disableeffecttable();

// Publishes the 62 script bindings of the fonts in the class (class 0: as plug-in callbacks).
int zt_font_ginstall(zt_tvek* vekclass);

// The handle of a font: made only by newfont, deleted by the font's free.
class zt_font
{
public:
    static zt_font* newfont(const char* name, zt_bitmap* picture, zt_world3d* world3d, const char* materialname,
                            int start, int count, int charsizex, int charsizey, float screensizex, float screensizey,
                            int nbcharx, int type);
    static void deleteclass(void* handle);
    void free() { zt_font_free(font); }
    zt_tfont* getbaseclass() { return font; }
    float getscreensizey() { return zt_font_getscreensizey(font); }
    void setscreensize(float width, float height) { zt_font_setscreensize(font, width, height); }
    float pixeltoscreenx(float pixels) { return zt_font_pixeltoscreenx(font, pixels); }
    float screentopixelx(float units) { return zt_font_screentopixelx(font, units); }
    static void setdepth(float depth) { zt_font_setdepth(depth); }
    static void setitalicoffset(float offset) { zt_font_setitalicoffset(offset); }
    static void setsymbolspacing(float spacing) { zt_font_setsymbolspacing(spacing); }
    void unicodeprint(const uint16_t* text, float x, float y, int alpha, int red, int green, int blue)
    {
        zt_font_unicodeprint(font, text, alpha, red, green, blue, x, y);
    }
    void unicodeprintwrap(const uint16_t* text, float x, float y, int alpha, int red, int green, int blue, int width,
                          int align)
    {
        zt_font_unicodeprintwrap(font, text, alpha, red, green, blue, width, align, x, y);
    }
    int unicodegettextsize(const uint16_t* text) { return zt_font_unicodegettextsize(font, text); }
    int unicodegetwrapnbline(const uint16_t* text, int width)
    {
        return zt_font_unicodegetwrapnbline(font, text, width);
    }

private:
    zt_tfont* font;
};
