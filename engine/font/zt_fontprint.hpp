// Printing and measuring text with the fonts: glyph by glyph at a pen position, with the
// character lookup of the fonts (linked fonts for uncovered codes, blanks for the rest) and the
// effect table, which can give each character position of a print its own colour, vertical
// offset and italic offset. Wrapped printing breaks text into words that carry their trailing
// space and into lines at the font's separator.
#pragma once
#include <cstdint>

struct zt_tfont;

// Printing and measuring; a null font prints nothing and measures 0.
void zt_font_strprint(zt_tfont* font, const char* text, int alpha, int red, int green, int blue, float x, float y);
void zt_font_unicodeprint(zt_tfont* font, const uint16_t* text, int alpha, int red, int green, int blue, float x,
                          float y);
// Lines of at most width font pixels (0 or less: charsizex x 512), one screensizey apart; align
// 0 left, 1 centred, 2 right, 3 justified, another value prints nothing.
void zt_font_strprintwrap(zt_tfont* font, const char* text, int alpha, int red, int green, int blue, int width,
                          int align, float x, float y);
void zt_font_unicodeprintwrap(zt_tfont* font, const uint16_t* text, int alpha, int red, int green, int blue, int width,
                              int align, float x, float y);
// Width in font pixels of the first 512 characters.
int zt_font_strgettextsize(zt_tfont* font, const char* text);
int zt_font_unicodegettextsize(zt_tfont* font, const uint16_t* text);
// Lines of the wrapped text, the width taken as it is.
int zt_font_strgetwrapnbline(zt_tfont* font, const char* text, int width);
int zt_font_unicodegetwrapnbline(zt_tfont* font, const uint16_t* text, int width);

// Effect table of the prints: count cells (0 to 512) made and left disabled; enabling needs a
// table; a cell outside the table is ignored.
void zt_font_seteffecttablesize(int count);
int zt_font_geteffecttablesize();
void zt_font_enableeffecttable();
void zt_font_seteffecttablecell(int index, float offsety, int alpha, int red, int green, int blue, float italicoffset);

// Script bindings of printing, measuring and the effect table.
int zt_gfont_strprint();
int zt_gfont_unicodeprint();
int zt_gfont_strprintwrap();
int zt_gfont_unicodeprintwrap();
int zt_gfont_strgettextsize();
int zt_gfont_unicodegettextsize();
int zt_gfont_strgetwrapnbline();
int zt_gfont_unicodegetwrapnbline();
int zt_gfont_geteffecttablesize();
int zt_gfont_seteffecttablesize();
int zt_gfont_enableeffecttable();
int zt_gfont_disableeffecttable();
int zt_gfont_seteffecttablecell();
