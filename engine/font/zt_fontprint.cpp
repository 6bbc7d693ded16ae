#include "engine/font/zt_fontprint.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_renderprimitive.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <climits>
#include <cstdint>
#include <type_traits>

namespace {
constexpr const char kFile[] = "zt_fontprint.cpp";
// Characters that measuring and wrapping read; the word and line buffers hold one less.
constexpr int kMaxRead = 512;
constexpr int kGlyphMode = 9;

bool pictured(const zt_tfont* f) { return f->type == 0 || f->type == 1; }

template <typename T>
unsigned code(T c)
{
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<T>>(c));
}

int saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// The state of one print call.
struct pen
{
    float x;
    float offsety;
    float italic;
    int colour[4]; // alpha, red, green, blue
    int effect;
};

// The effect cell of the next character position; past the table the last cell stays in force.
void applyeffect(pen* p)
{
    if (ptr_tglobalfont.effecttableenabled != 1)
        return;
    const auto* cell =
        static_cast<const zt_tfonteffect*>(zt_xarray_getcell(ptr_tglobalfont.effecttable, p->effect++, 0));
    if (cell == nullptr)
        return;
    p->offsety = cell->offsety;
    p->colour[0] = cell->alpha;
    p->colour[1] = cell->red;
    p->colour[2] = cell->green;
    p->colour[3] = cell->blue;
    p->italic = cell->italicoffset;
}

// Shading values of the 3D glyphs: flat points and textured gouraud quads.
constexpr int kPointMode = 2;
constexpr int kQuadMode = 25;
// Glyph pixels from this alpha on become 3D points.
constexpr int kPointAlpha = 128;

// The glyph cell at (sx, sy) of a picture font as 3D points at the pen, one per pixel of alpha 128
// or more, in the print colour without its alpha.
void pointglyph(const zt_tfont* f, int sx, int sy, const pen& p, float y)
{
    const int* c = p.colour;
    zt_render_shader(0, 0, 255, c[1], c[2], c[3], kPointMode);
    for (int py = 0; py < f->charsizey; py++)
        for (int px = 0; px < f->charsizex; px++) {
            int alpha = 0, red = 0, green = 0, blue = 0;
            zt_bitmap_getpixel(f->bitmap, sx + px, sy + py, &alpha, &red, &green, &blue);
            if (alpha >= kPointAlpha)
                zt_render_point(p.x + static_cast<float>(px), y + p.offsety + static_cast<float>(py),
                                ptr_tglobalfont.depth);
        }
}

void quadcorner(float x, float y, float u, float v)
{
    zt_render_vertex(x, y, ptr_tglobalfont.depth, 255.0f, 255.0f, 255.0f);
    zt_render_mapchannel(u, v);
}

// The glyph cell at (sx, sy) of a material font as one textured screen quad at the pen; a
// positive italic offset shifts its bottom edge to the right.
void quadglyph(const zt_tfont* f, int sx, int sy, const pen& p, float y)
{
    const int* c = p.colour;
    zt_render_shader(0, f->materialindex, c[0], c[1], c[2], c[3], kQuadMode);
    zt_render_begin(0);
    const float top = y + p.offsety, bottom = top + f->screensizey, right = p.x + f->screensizex;
    const float u0 = static_cast<float>(sx), u1 = static_cast<float>(sx + f->charsizex - 1);
    const float v0 = static_cast<float>(sy), v1 = static_cast<float>(sy + f->charsizey - 1);
    quadcorner(p.x, top, u0, v0);
    quadcorner(right, top, u1, v0);
    quadcorner(right + p.italic, bottom, u1, v1);
    quadcorner(p.x + p.italic, bottom, u0, v1);
    zt_render_end();
}

// The glyph of code in f at the pen: a textured quad for a material font; for a picture font
// points of the 3D renderer (target 1) or a block blended onto the 2D screen or into a picture.
void drawglyph(const zt_tfont* f, unsigned code, const pen& p, float y)
{
    const int64_t index = static_cast<int64_t>(code) - f->startchar;
    const int sx = saturate(index % f->nbcharx * f->charsizex), sy = saturate(index / f->nbcharx * f->charsizey);
    if (!pictured(f)) {
        quadglyph(f, sx, sy, p, y);
        return;
    }
    const uintptr_t target = reinterpret_cast<uintptr_t>(ptr_tglobalfont.target);
    if (target == ZT_FONT_TARGETPOINTS) {
        pointglyph(f, sx, sy, p, y);
        return;
    }
    const int x = zt_str_floattoint(p.x), ty = zt_str_floattoint(y + p.offsety);
    const int* c = p.colour;
    if (target == ZT_FONT_TARGETSCREEN)
        zt_screen_drawbitmapblock(x, ty, sx, sy, f->charsizex, f->charsizey, f->bitmap, kGlyphMode, c[0], c[1], c[2],
                                  c[3]);
    else
        zt_bitmap_drawbitmapblock(static_cast<zt_tbitmap*>(ptr_tglobalfont.target), x, ty, sx, sy, f->charsizex,
                                  f->charsizey, f->bitmap, kGlyphMode, c[0], c[1], c[2], c[3]);
}

// The pen's advance in target units: width font pixels plus the symbol spacing, scaled.
float advance(const zt_tfont* f, float width)
{
    return (width + ptr_tglobalfont.symbolspacing) * f->screensizex / static_cast<float>(f->charsizex);
}

template <typename T>
void print(zt_tfont* font, const T* text, int alpha, int red, int green, int blue, float x, float y)
{
    if (font == nullptr || text == nullptr)
        return;
    pen p = {x, 0.0f, ptr_tglobalfont.italicoffset, {alpha, red, green, blue}, 0};
    for (int i = 0; text[i] != 0; i++) {
        const unsigned c = code(text[i]);
        const zt_tfont* f = zt_font_getcharfont(font, c);
        applyeffect(&p);
        if (f == nullptr) {
            p.x += advance(font, static_cast<float>(font->spacesizex));
            continue;
        }
        drawglyph(f, c, p, y);
        if (f->type == 0 || f->type == 2)
            p.x += f->screensizex + ptr_tglobalfont.symbolspacing * f->screensizex / static_cast<float>(f->charsizex);
        else
            p.x += advance(f, static_cast<float>(zt_font_getcharwidth(f, c)));
    }
}

template <typename T>
int measure(zt_tfont* font, const T* text)
{
    if (font == nullptr || text == nullptr)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < kMaxRead && text[i] != 0; i++) {
        const unsigned c = code(text[i]);
        const zt_tfont* f = zt_font_getcharfont(font, c);
        const int width = f ? zt_font_getcharwidth(f, c) : font->spacesizex;
        total += zt_str_floattoint(static_cast<float>(width) + ptr_tglobalfont.symbolspacing);
    }
    return saturate(total);
}

// A word or line of wrapping: at most 511 characters, further ones dropped.
template <typename T>
struct textbuffer
{
    T text[kMaxRead] = {};
    int length = 0;
    void append(unsigned c)
    {
        if (length < kMaxRead - 1)
            text[length++] = static_cast<T>(c);
        text[length] = 0;
    }
    void append(const textbuffer& other)
    {
        for (int i = 0; i < other.length; i++)
            append(code(other.text[i]));
    }
    void clear() { text[length = 0] = 0; }
};

// Breaks text into lines of at most width font pixels; emit(line, number, forced) receives each
// line, forced when the separator ended it or when it is the last. Answers the line count.
template <typename T, typename Emit>
int wrap(zt_tfont* font, const T* text, int64_t width, Emit emit)
{
    textbuffer<T> word, line;
    int n = 0;
    for (int i = 0; i < kMaxRead; i++) {
        const unsigned c = code(text[i]);
        const bool separator = static_cast<int64_t>(c) == font->separator;
        if (c != 0 && !separator)
            word.append(c);
        if (c != ' ' && c != 0 && !separator)
            continue;
        const bool fits = static_cast<int64_t>(measure(font, word.text)) + measure(font, line.text) <= width;
        if (fits && !separator) {
            line.append(word);
            word.clear();
        } else {
            if (line.length == 0) {
                line = word;
                word.clear();
            } else if (separator && fits) {
                line.append(word);
                word.clear();
            } else if (separator) {
                i--; // the separator is read again for the word that did not fit
            }
            emit(line, n++, separator);
            line = word;
            word.clear();
        }
        if (c == 0)
            break;
    }
    line.append(word);
    if (line.length != 0)
        emit(line, n++, true);
    return n;
}

template <typename T>
int countspaces(const textbuffer<T>& line)
{
    int count = 0;
    for (int i = 0; i < line.length && i < kMaxRead; i++)
        count += code(line.text[i]) == ' ';
    return count;
}

struct wrapjob
{
    zt_tfont* font;
    int colour[4];
    int64_t width;
    int align;
    float x, y;
};

// One line of wrapped printing, its trailing space removed, placed by the alignment; a
// justified line widens its spaces to fill the width, but never narrows them.
template <typename T>
void printline(const wrapjob& j, textbuffer<T> line, int n, bool forced)
{
    if (line.length > 0 && code(line.text[line.length - 1]) == ' ')
        line.text[--line.length] = 0;
    zt_tfont* f = j.font;
    const float size = static_cast<float>(measure(f, line.text));
    const float y = j.y + static_cast<float>(n) * f->screensizey;
    const float scale = f->screensizex / static_cast<float>(f->charsizex);
    const int* c = j.colour;
    switch (j.align) {
    case 0: print(f, line.text, c[0], c[1], c[2], c[3], j.x, y); break;
    case 1: print(f, line.text, c[0], c[1], c[2], c[3], j.x - 0.5f * size * scale, y); break;
    case 2: print(f, line.text, c[0], c[1], c[2], c[3], j.x - size * scale, y); break;
    case 3: {
        const int saved = f->spacesizex, spaces = countspaces(line);
        if (!forced && spaces != 0) {
            const int64_t widened = (j.width - static_cast<int64_t>(size)) / spaces;
            f->spacesizex = widened < saved ? saved : saturate(widened);
        }
        print(f, line.text, c[0], c[1], c[2], c[3], j.x, y);
        f->spacesizex = saved;
        break;
    }
    default: break;
    }
}

template <typename T>
void printwrap(zt_tfont* font, const T* text, int alpha, int red, int green, int blue, int width, int align, float x,
               float y)
{
    if (font == nullptr || text == nullptr)
        return;
    // A width of 0 or less is 512 cells.
    const int64_t w = width > 0 ? width : static_cast<int64_t>(font->charsizex) * kMaxRead;
    const wrapjob j = {font, {alpha, red, green, blue}, w, align, x, y};
    wrap(font, text, w, [&](const textbuffer<T>& line, int n, bool forced) { printline(j, line, n, forced); });
}

template <typename T>
int countlines(zt_tfont* font, const T* text, int width)
{
    if (font == nullptr || text == nullptr)
        return 0;
    return wrap(font, text, width, [](const textbuffer<T>&, int, bool) {});
}
} // namespace

void zt_font_strprint(zt_tfont* font, const char* text, int alpha, int red, int green, int blue, float x, float y)
{
    print(font, text, alpha, red, green, blue, x, y);
}

void zt_font_unicodeprint(zt_tfont* font, const uint16_t* text, int alpha, int red, int green, int blue, float x,
                          float y)
{
    print(font, text, alpha, red, green, blue, x, y);
}

void zt_font_strprintwrap(zt_tfont* font, const char* text, int alpha, int red, int green, int blue, int width,
                          int align, float x, float y)
{
    printwrap(font, text, alpha, red, green, blue, width, align, x, y);
}

void zt_font_unicodeprintwrap(zt_tfont* font, const uint16_t* text, int alpha, int red, int green, int blue, int width,
                              int align, float x, float y)
{
    printwrap(font, text, alpha, red, green, blue, width, align, x, y);
}

int zt_font_strgettextsize(zt_tfont* font, const char* text) { return measure(font, text); }
int zt_font_unicodegettextsize(zt_tfont* font, const uint16_t* text) { return measure(font, text); }
int zt_font_strgetwrapnbline(zt_tfont* font, const char* text, int width) { return countlines(font, text, width); }

int zt_font_unicodegetwrapnbline(zt_tfont* font, const uint16_t* text, int width)
{
    return countlines(font, text, width);
}

void zt_font_seteffecttablesize(int count)
{
    auto& g = ptr_tglobalfont;
    g.effecttableenabled = 0;
    count = count < 0 ? 0 : count > ZT_FONT_MAXEFFECT ? ZT_FONT_MAXEFFECT : count;
    zt_xarray_freedebug(g.effecttable, kFile, __LINE__);
    g.effecttable = nullptr;
    if (count == 0)
        return;
    g.effecttable = zt_xarray_newarraydebug(sizeof(zt_tfonteffect), kFile, __LINE__);
    zt_xarray_insertblockdebug(g.effecttable, 0, count, kFile, __LINE__);
}

int zt_font_geteffecttablesize() { return zt_xarray_getnbcell(ptr_tglobalfont.effecttable); }

void zt_font_enableeffecttable()
{
    if (ptr_tglobalfont.effecttable != nullptr)
        ptr_tglobalfont.effecttableenabled = 1;
}

void zt_font_seteffecttablecell(int index, float offsety, int alpha, int red, int green, int blue, float italicoffset)
{
    auto* cell = static_cast<zt_tfonteffect*>(zt_xarray_getcell(ptr_tglobalfont.effecttable, index, 0));
    if (cell != nullptr)
        *cell = {offsety, alpha, red, green, blue, italicoffset};
}

// ---------------------------------------------------------------------------------------------
// Script bindings: the font first, then the text, the position, the colour and, for wrapped
// printing, the width and the alignment. A null font is reported and the binding answers 0.

namespace {
using namespace zt_vekbindtemplates;
zt_tfont* fontargument(int line) { return static_cast<zt_tfont*>(zt_vek_requiredargument(0, kFile, line)); }
const uint16_t* unicodeargument() { return static_cast<const uint16_t*>(zt_vek_argumentvoid(1)); }

struct textargument
{
    textargument() { zt_vek_getargumentstring(1, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};
} // namespace

int zt_gfont_strprint()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_strprint(font, textargument().text, i(4), i(5), i(6), i(7), f(2), f(3));
    return 0;
}

int zt_gfont_unicodeprint()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_unicodeprint(font, unicodeargument(), i(4), i(5), i(6), i(7), f(2), f(3));
    return 0;
}

int zt_gfont_strprintwrap()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_strprintwrap(font, textargument().text, i(4), i(5), i(6), i(7), i(8), i(9), f(2), f(3));
    return 0;
}

int zt_gfont_unicodeprintwrap()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_unicodeprintwrap(font, unicodeargument(), i(4), i(5), i(6), i(7), i(8), i(9), f(2), f(3));
    return 0;
}

int zt_gfont_strgettextsize()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_strgettextsize(font, textargument().text) : 0;
}

int zt_gfont_unicodegettextsize()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_unicodegettextsize(font, unicodeargument()) : 0;
}

int zt_gfont_strgetwrapnbline()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_strgetwrapnbline(font, textargument().text, i(2)) : 0;
}

int zt_gfont_unicodegetwrapnbline()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_unicodegetwrapnbline(font, unicodeargument(), i(2)) : 0;
}

int zt_gfont_geteffecttablesize() { return zt_font_geteffecttablesize(); }

int zt_gfont_seteffecttablesize()
{
    zt_font_seteffecttablesize(i(0));
    return 0;
}

int zt_gfont_enableeffecttable()
{
    zt_font_enableeffecttable();
    return 0;
}

int zt_gfont_disableeffecttable()
{
    zt_font_disableeffecttable();
    return 0;
}

int zt_gfont_seteffecttablecell()
{
    zt_font_seteffecttablecell(i(0), f(1), i(2), i(3), i(4), i(5), f(6));
    return 0;
}
