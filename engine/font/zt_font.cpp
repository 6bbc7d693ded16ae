/*
 * Creates, measures, links and frees glyph fonts, which all sit in one list inside ptr_tglobalfont
 * together with the print settings they share. zt_font_install has to run first, because
 * zt_font_new refuses to work without the list. A new font checks its picture or material, takes a
 * list cell, fills in its sizes and then gets one advance width per glyph, measured from alpha for
 * proportional types. Text code asks zt_font_getcharfont which font draws a code and then
 * zt_font_getcharwidth for its advance. The second half wraps these functions for scripts, reading
 * arguments by position, and zt_font_ginstall registers the wrappers by name.
 */
#include "engine/font/zt_font.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_world3d.hpp"

#include <cstdint>

zt_tglobalfont ptr_tglobalfont;

namespace {
constexpr const char kFile[] = "zt_font.cpp";

// Any type outside 0 to 3 is neither pictured nor materialled, which is how zt_font_new comes to
// refuse it.
bool pictured(int type) { return type == 0 || type == 1; }
bool materialled(int type) { return type == 2 || type == 3; }
bool proportional(int type) { return type == 1 || type == 3; }

// Keeps an advance width within 0 to charsizex, so no glyph advances further than its cell. With a
// 16 pixel cell, 20 becomes 16 and -3 becomes 0.
int clampwidth(const zt_tfont* f, int width) { return width < 0 ? 0 : width > f->charsizex ? f->charsizex : width; }

bool covers(const zt_tfont* f, unsigned code)
{
    // Both sides are widened to 64 bits so that startchar + nbchar cannot overflow. With startchar
    // 32 and nbchar 96 the covered codes are 32 to 127; a code of -1 cast to unsigned arrives as
    // 4294967295 and falls outside.
    return static_cast<int64_t>(code) >= f->startchar &&
           static_cast<int64_t>(code) < static_cast<int64_t>(f->startchar) + f->nbchar;
}

// The cells of linkedfont hold plain pointers to fonts that live in the global list, so freeing
// the array does not free the fonts.
zt_tfont* linked(zt_tfont* f, int index)
{
    return static_cast<zt_tfont*>(zt_xarray_getcellvoid(f->linkedfont, index, 0));
}

// Compares font pointers, not names. As zt_font_linkfont refuses duplicates, the first match is
// the only one.
int linkindex(zt_tfont* f, const zt_tfont* other)
{
    for (int i = 0; i < zt_xarray_getnbcell(f->linkedfont); i++)
        if (linked(f, i) == other)
            return i;
    return -1;
}

// The rightmost column of a glyph cell with non-zero alpha, scanned from the right and, in each
// column, from the top; -1 for a cell without alpha.
int rightmostcolumn(zt_tbitmap* picture, int cellx, int celly, int width, int height)
{
    for (int x = width - 1; x >= 0; x--)
        for (int y = 0; y < height; y++) {
            int a, r, g, b;
            zt_bitmap_getpixel(picture, cellx + x, celly + y, &a, &r, &g, &b);
            if (a != 0)
                return x;
        }
    return -1;
}

// Advance widths of a proportional font, measured on its glyph picture. The cells per row of
// the measure come from the picture's width; a picture narrower than one cell counts as one.
void measure(zt_tfont* f, zt_tbitmap* picture)
{
    // A 256 pixel wide picture with 16 pixel cells gives 16 cells per row, so glyph 18 is in row
    // 1, column 2, and its cell starts at x = 32. The division relies on charsizex being at least
    // 1, which zt_font_new checks.
    const int perrow = zt_bitmap_getsizex(picture) / f->charsizex > 0 ? zt_bitmap_getsizex(picture) / f->charsizex : 1;
    // The measured column counts from 0, so adding 1 turns it into a width; type 1 gets two more
    // pixels. A rightmost column of 9 gives 12 for type 1 and 10 for type 3.
    const int extra = f->type == 1 ? 3 : 1;
    for (int i = 0; i < f->nbchar; i++) {
        const int64_t row = i / perrow, col = i - row * perrow;
        // Computed in 64 bits because a large glyph count times the cell size can exceed an int. A
        // cell beyond that range is not read and counts as a blank one.
        const int64_t cellx = col * f->charsizex, celly = row * f->charsizey;
        const int x = cellx > INT32_MAX || celly > INT32_MAX
                          ? -1
                          : rightmostcolumn(picture, static_cast<int>(cellx), static_cast<int>(celly), f->charsizex,
                                            f->charsizey);
        // A blank glyph takes the width of a space, so spacesizex must be set before measuring.
        // The clamp also absorbs the added pixels: column 15 of a 16 pixel cell in type 1 gives
        // 18, stored as 16.
        zt_xarray_setcellint(f->proportionnalsizex, i, 0, clampwidth(f, x < 0 ? f->spacesizex : x + extra));
    }
}

// Glyph cells of material fonts are addressed in the texels of a 256 x 256 texture.
constexpr int kMaterialTextureSize = 256;
constexpr int kMaterialTextureType = 7; // a 32-bit copy, alpha kept

// A 32-bit copy of the material's cached texture at 256 x 256, on which a material font is
// measured; the caller frees it.
zt_tbitmap* materialpicture(const zt_tmaterial3d* material)
{
    int alpha = 0, size = 0;
    // Fills in size, which the request for the copy on the next line needs, so the two calls
    // cannot be swapped.
    zt_material3d_getcachedtextureinfo(material, &alpha, &size);
    zt_tbitmap* copy = zt_material3d_getcachedtexture(material, kMaterialTextureType, size);
    // The copy can be null, so it is tested before resizing and again by the caller before
    // measuring.
    if (copy != nullptr && size != kMaterialTextureSize)
        zt_bitmap_changesize(copy, kMaterialTextureSize, kMaterialTextureSize);
    return copy;
}

// Releases what one font owns and then its list cell. It does not remove the font from the link
// arrays of others: zt_font_free does that beforehand, and zt_font_uninstall can skip it because
// freeing a font never follows its links.
void freefont(zt_tfont* f)
{
    // Only types 0 and 1 own their picture. zt_font_new stores the picture argument for material
    // fonts too, and that one is left to whoever passed it.
    if (pictured(f->type))
        zt_bitmap_free(f->bitmap);
    zt_xarray_freedebug(f->proportionnalsizex, kFile, __LINE__);
    zt_xarray_freedebug(f->linkedfont, kFile, __LINE__);
    if (f->parentclass != nullptr && f->deleteclass != nullptr)
        f->deleteclass(f->parentclass);
    // Comes last because f lives in this cell, and the lines above still read its fields.
    zt_xarray_deletecurrentcelldebug(ptr_tglobalfont.fontlist, f, kFile, __LINE__);
}

zt_tfont* first() { return static_cast<zt_tfont*>(zt_xarray_getcellfirst(ptr_tglobalfont.fontlist, 0)); }
} // namespace

void zt_font_install()
{
    // Overwrites the old state without releasing anything, so fonts from an earlier install must
    // already have gone through zt_font_uninstall.
    ptr_tglobalfont = {};
    ptr_tglobalfont.fontlist = zt_xarray_newdynamicfreelistdebug(sizeof(zt_tfont), kFile, __LINE__);
    ptr_tglobalfont.depth = zt_driver_getznearlimit();
}

// Every font goes with its picture, tables and handle: the engine may be installed again.
void zt_font_uninstall()
{
    zt_xarray_freedebug(ptr_tglobalfont.effecttable, kFile, __LINE__);
    // freefont removes the cell it is given, so asking for the first font again moves through the
    // list until it is empty.
    while (zt_tfont* f = first())
        freefont(f);
    zt_xarray_freedebug(ptr_tglobalfont.fontlist, kFile, __LINE__);
    // Leaves fontlist null, so zt_font_new returns null until the next zt_font_install.
    ptr_tglobalfont = {};
}

// On success a font of type 0 or 1 takes over the picture and frees it later. On a null return
// nothing was adopted, and the picture still belongs to the caller.
zt_tfont* zt_font_new(const char* name, zt_tbitmap* picture, zt_tworld3d* world3d, const char* materialname, int start,
                      int count, int charsizex, int charsizey, int nbcharx, int type, float screensizex,
                      float screensizey)
{
    // Picture fonts need their picture, material fonts the named material of the world.
    zt_tmaterial3d* material = materialled(type) ? zt_world3d_getnamedmaterial3d(world3d, materialname) : nullptr;
    const bool source = pictured(type) ? picture != nullptr : material != nullptr;
    // All refusals happen before a cell is inserted, so a failed call leaves the font list
    // unchanged. The size checks also protect the later divisions by charsizex and charsizey.
    if (!source || charsizex < 1 || charsizey < 1 || nbcharx < 1 || ptr_tglobalfont.fontlist == nullptr)
        return nullptr;
    auto* f = static_cast<zt_tfont*>(zt_xarray_insertcellenddebug(ptr_tglobalfont.fontlist, kFile, __LINE__));
    zt_str_copy(f->name, name);
    f->type = type;
    // A proportional font starts with a space half a cell wide, 8 for a 16 pixel cell; a fixed one
    // uses the full cell. It is set this early because measure gives the same width to blank
    // glyphs.
    f->spacesizex = proportional(type) ? charsizex >> 1 : charsizex;
    f->bitmap = picture;
    if (material != nullptr)
        f->materialindex = zt_world3d_getmaterial3dindex(world3d, material);
    f->startchar = start;
    // A negative count becomes 0. Such a font covers no code, and its characters can only come
    // from linked fonts.
    f->nbchar = count > 0 ? count : 0;
    f->charsizex = charsizex;
    f->charsizey = charsizey;
    // Picture fonts print one picture pixel per target unit, so their printed size is the cell
    // size and the screen size arguments are ignored. Material fonts keep the size the caller
    // gave.
    f->screensizex = material != nullptr ? screensizex : static_cast<float>(charsizex);
    f->screensizey = material != nullptr ? screensizey : static_cast<float>(charsizey);
    f->nbcharx = nbcharx;
    f->separator = ZT_FONT_SEPARATOR;
    f->proportionnalsizex = zt_xarray_newarraydebug(sizeof(int32_t), kFile, __LINE__);
    // Makes one cell per glyph before any width is written. A glyph's cell is its code minus
    // startchar, so with startchar 32 the width of code 65 is in cell 33.
    zt_xarray_insertblockdebug(f->proportionnalsizex, 0, f->nbchar, kFile, __LINE__);
    for (int i = 0; i < f->nbchar && !proportional(type); i++)
        zt_xarray_setcellint(f->proportionnalsizex, i, 0, charsizex);
    if (proportional(type) && material == nullptr) {
        measure(f, picture);
    } else if (proportional(type)) {
        // The texture copy is needed only while measuring. Afterwards the font refers to its
        // material by index alone.
        zt_tbitmap* measured = materialpicture(material);
        if (measured != nullptr)
            measure(f, measured);
        zt_bitmap_free(measured);
    }
    return f;
}

void zt_font_free(zt_tfont* font)
{
    if (font == nullptr)
        return;
    // Removes the font from every link array before its record goes. Otherwise zt_font_getcharfont
    // could follow a pointer to a released font. Unlinking does not touch the global list, so
    // stepping to the next font stays valid.
    for (zt_tfont* f = first(); f != nullptr; f = zt_font_getnextfont(f))
        zt_font_unlinkfont(f, font);
    freefont(font);
}

// The font must not be null here. freefont calls deleteclass only when both values are set, and
// setting a new pair does not delete the previous handle.
void zt_font_setparentclass(zt_tfont* font, void* parentclass, void (*deleteclass)(void*))
{
    font->parentclass = parentclass;
    font->deleteclass = deleteclass;
}

void zt_font_linkfont(zt_tfont* font, zt_tfont* other)
{
    // Refuses null fonts, a link to itself and a second link to the same font, so one unlink is
    // enough to remove a link. Two fonts may link each other: lookups go only one level deep and
    // cannot loop.
    if (font == nullptr || other == nullptr || font == other || linkindex(font, other) >= 0)
        return;
    if (font->linkedfont == nullptr)
        font->linkedfont = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    // Appending matters, because zt_font_getcharfont searches from the end and the newest link
    // wins.
    void** cell = static_cast<void**>(zt_xarray_insertcellenddebug(font->linkedfont, kFile, __LINE__));
    *cell = other;
}

void zt_font_unlinkfont(zt_tfont* font, zt_tfont* other)
{
    const int index = font && other ? linkindex(font, other) : -1;
    if (index < 0)
        return;
    zt_xarray_deletecelldebug(font->linkedfont, index, kFile, __LINE__);
    if (zt_xarray_getnbcell(font->linkedfont) == 0) {
        zt_xarray_freedebug(font->linkedfont, kFile, __LINE__);
        // The null tells zt_font_linkfont to make a new array for the next link instead of using
        // the freed one.
        font->linkedfont = nullptr;
    }
}

int zt_font_getnblinkedfont(zt_tfont* font) { return font ? zt_xarray_getnbcell(font->linkedfont) : 0; }

zt_tfont* zt_font_getlinkedfont(zt_tfont* font, int index) { return font ? linked(font, index) : nullptr; }

int zt_font_getnbfont() { return zt_xarray_getnbcell(ptr_tglobalfont.fontlist); }

zt_tfont* zt_font_getindexedfont(int index)
{
    return static_cast<zt_tfont*>(zt_xarray_getcell(ptr_tglobalfont.fontlist, index < 0 ? 0 : index, 0));
}

// Names need not be unique: the first match in list order is returned, so a later font with the
// same name is not reached this way.
zt_tfont* zt_font_getnamedfont(const char* name)
{
    for (zt_tfont* f = first(); f != nullptr; f = zt_font_getnextfont(f))
        if (zt_str_cmpcase(f->name, name) == 0)
            return f;
    return nullptr;
}

// The font must still be in the list, so a caller that frees fonts while walking has to fetch the
// next one first.
zt_tfont* zt_font_getnextfont(zt_tfont* font)
{
    return font ? static_cast<zt_tfont*>(zt_xarray_getnextcell(ptr_tglobalfont.fontlist, font)) : nullptr;
}

int zt_font_gettype(zt_tfont* font) { return font ? font->type : 0; }

zt_tfont* zt_font_getcharfont(zt_tfont* font, unsigned code)
{
    // Tested before coverage, so a space is blank even in a font whose range includes code 32.
    if (code == ' ')
        return nullptr;
    if (covers(font, code))
        return font;
    // Runs from the newest link to the oldest. If the font covers 32 to 127, an older link 128 to
    // 255 and a newer one 200 to 300, code 210 comes from the newer link and code 150 from the
    // older.
    for (int i = zt_font_getnblinkedfont(font) - 1; i >= 0; i--)
        if (covers(linked(font, i), code))
            return linked(font, i);
    return nullptr;
}

int zt_font_getcharwidth(const zt_tfont* font, unsigned code)
{
    // Fixed-width fonts skip the table, so widths set through zt_font_setproportionnalsizex do not
    // change their result here.
    if (!proportional(font->type))
        return font->charsizex;
    // There is no range check: pass a font that covers the code, such as the one
    // zt_font_getcharfont returns.
    return zt_xarray_getcellint(font->proportionnalsizex, static_cast<int>(code - font->startchar), 0);
}

float zt_font_getscreensizex(zt_tfont* font) { return font ? font->screensizex : 0.0f; }
float zt_font_getscreensizey(zt_tfont* font) { return font ? font->screensizey : 0.0f; }

void zt_font_setscreensize(zt_tfont* font, float width, float height)
{
    // Picture fonts ignore the call, which keeps their printed size equal to their cell size.
    if (font == nullptr || pictured(font->type))
        return;
    font->screensizex = width;
    font->screensizey = height;
}

float zt_font_pixeltoscreenx(zt_tfont* font, float pixels)
{
    // With 16 pixel cells printed 0.5 units wide, 8 pixels become 0.25 units. A picture font gets
    // its input back, since both sizes are equal.
    return font ? pixels * font->screensizex / static_cast<float>(font->charsizex) : 0.0f;
}

float zt_font_screentopixelx(zt_tfont* font, float units)
{
    // The inverse of zt_font_pixeltoscreenx. It divides by the printed width, so a material font
    // needs a non-zero screensizex.
    return font ? units * static_cast<float>(font->charsizex) / font->screensizex : 0.0f;
}

int zt_font_getproportionnalsizex(zt_tfont* font, int code)
{
    if (font == nullptr)
        return 0;
    // Unlike zt_font_getcharwidth, this accepts any code: spaces and uncovered codes answer with
    // the space width, and linked fonts are not searched.
    if (code == ' ' || !covers(font, static_cast<unsigned>(code)))
        return font->spacesizex;
    return zt_xarray_getcellint(font->proportionnalsizex, code - font->startchar, 0);
}

void zt_font_setproportionnalsizex(zt_tfont* font, int code, int width)
{
    if (font == nullptr)
        return;
    // No return follows, so a font whose range includes code 32 updates both the space width and
    // that glyph's table cell.
    if (code == ' ')
        font->spacesizex = clampwidth(font, width);
    if (covers(font, static_cast<unsigned>(code)))
        zt_xarray_setcellint(font->proportionnalsizex, code - font->startchar, 0, clampwidth(font, width));
}

void zt_font_setspacesizex(zt_tfont* font, int width)
{
    if (font != nullptr)
        font->spacesizex = clampwidth(font, width);
}

void zt_font_setdepth(float depth) { ptr_tglobalfont.depth = depth; }
void zt_font_setitalicoffset(float offset) { ptr_tglobalfont.italicoffset = offset; }
void zt_font_setsymbolspacing(float spacing) { ptr_tglobalfont.symbolspacing = spacing; }
// Clears only the flag; the table stays allocated until it is released elsewhere, at the latest by
// zt_font_uninstall.
void zt_font_disableeffecttable() { ptr_tglobalfont.effecttableenabled = 0; }

zt_font* zt_font::newfont(const char* name, zt_bitmap* picture, zt_world3d* world3d, const char* materialname,
                          int start, int count, int charsizex, int charsizey, float screensizex, float screensizey,
                          int nbcharx, int type)
{
    // Beware of the argument order: here nbcharx and type come last, while zt_font_new takes them
    // before the screen sizes.
    zt_tfont* record =
        zt_font_new(name, picture ? picture->getbaseclass() : nullptr, world3d ? world3d->getbaseclass() : nullptr,
                    materialname, start, count, charsizex, charsizey, nbcharx, type, screensizex, screensizey);
    if (record == nullptr)
        return nullptr;
    auto* handle = static_cast<zt_font*>(zt_mem_clearallocdebug(sizeof(zt_font), kFile, __LINE__));
    if (handle == nullptr)
        return nullptr;
    handle->font = record;
    // Ties the handle to the record, so freeing the font also deletes the handle. After free() the
    // handle must not be used again.
    zt_font_setparentclass(record, handle, zt_font::deleteclass);
    return handle;
}

// Releases only the handle's memory, matching the allocation in newfont; the font record is freed
// by freefont, which calls this.
void zt_font::deleteclass(void* handle) { zt_mem_deallocdebug(handle, kFile, __LINE__); }

// ---------------------------------------------------------------------------------------------
// Script bindings: fonts, pictures and handles as pointers, names as strings, screen values as
// floats. A binding whose first argument is a font checks it first: a null one is reported and
// the binding answers 0 without reading further.

namespace {
using namespace zt_vekbindtemplates;
// The line comes from the calling binding, so a report points at that binding and not at this
// helper.
zt_tfont* fontargument(int line) { return static_cast<zt_tfont*>(zt_vek_requiredargument(0, kFile, line)); }

// Holds a copy of a string argument. Used as a temporary, it lasts until the end of the full
// expression, which is long enough for the called function to read the text.
struct textargument
{
    explicit textargument(int index) { zt_vek_getargumentstring(index, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};

int zt_gfont_ginstall() { return zt_vek_ginstallbinding(zt_font_ginstall, kFile, __LINE__); }

void* zt_gfont_getparentclass()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->parentclass : nullptr;
}

int zt_gfont_setparentclass()
{
    // Argument 2 is the address of a function taking one pointer; freefont later calls it with
    // argument 1.
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_setparentclass(font, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gfont_install()
{
    zt_font_install();
    return 0;
}

int zt_gfont_uninstall()
{
    zt_font_uninstall();
    return 0;
}

void* zt_gfont_new()
{
    // Scripts pass the screen sizes as arguments 8 and 9 and then the cells per row and type as 10
    // and 11, so the indexes are reordered here to fit zt_font_new.
    return zt_font_new(textargument(0).text, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1)),
                       static_cast<zt_tworld3d*>(zt_vek_argumentvoid(2)), textargument(3).text, i(4), i(5), i(6), i(7),
                       i(10), i(11), f(8), f(9));
}

int zt_gfont_free()
{
    zt_font_free(fontargument(__LINE__));
    return 0;
}

int zt_gfont_linkfont()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_linkfont(font, static_cast<zt_tfont*>(zt_vek_argumentvoid(1)));
    return 0;
}

int zt_gfont_unlinkfont()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_unlinkfont(font, static_cast<zt_tfont*>(zt_vek_argumentvoid(1)));
    return 0;
}

int zt_gfont_getnblinkedfont()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_getnblinkedfont(font) : 0;
}

void* zt_gfont_getlinkedfont()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_getlinkedfont(font, i(1)) : nullptr;
}

int zt_gfont_getnbfont() { return zt_font_getnbfont(); }
void* zt_gfont_getindexedfont() { return zt_font_getindexedfont(i(0)); }
void* zt_gfont_getnamedfont() { return zt_font_getnamedfont(textargument(0).text); }

void* zt_gfont_getnextfont()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_getnextfont(font) : nullptr;
}

void* zt_gfont_getfontname()
{
    zt_tfont* font = fontargument(__LINE__);
    // Points into the font record itself, so the result is valid only while the font exists and
    // changes when the font is renamed.
    return font ? font->name : nullptr;
}

int zt_gfont_setfontname()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_str_copy(font->name, textargument(1).text);
    return 0;
}

int zt_gfont_gettype()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->type : 0;
}

void* zt_gfont_getbitmap()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->bitmap : nullptr;
}

int zt_gfont_setbitmap()
{
    if (zt_tfont* font = fontargument(__LINE__))
        font->bitmap = static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1));
    return 0;
}

int zt_gfont_getmaterialindex()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->materialindex : 0;
}

int zt_gfont_setmaterial()
{
    if (zt_tfont* font = fontargument(__LINE__))
        font->materialindex = i(1);
    return 0;
}

void* zt_gfont_gettarget() { return ptr_tglobalfont.target; }

// Target 0, the 2D screen, is a target like any other.
int zt_gfont_settarget()
{
    ptr_tglobalfont.target = zt_vek_argumentvoid(0);
    return 0;
}

// The int field at offset of the font argument, 0 after reporting a null font.
int field(int32_t zt_tfont::*member, int line)
{
    zt_tfont* font = fontargument(line);
    return font ? font->*member : 0;
}

int zt_gfont_getstartchar() { return field(&zt_tfont::startchar, __LINE__); }
int zt_gfont_getnbchar() { return field(&zt_tfont::nbchar, __LINE__); }
int zt_gfont_getcharsizex() { return field(&zt_tfont::charsizex, __LINE__); }
int zt_gfont_getcharsizey() { return field(&zt_tfont::charsizey, __LINE__); }
int zt_gfont_getnbcharx() { return field(&zt_tfont::nbcharx, __LINE__); }
int zt_gfont_getspacesizex() { return field(&zt_tfont::spacesizex, __LINE__); }
int zt_gfont_getseparator() { return field(&zt_tfont::separator, __LINE__); }

float zt_gfont_getscreensizex()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->screensizex : 0.0f;
}

float zt_gfont_getscreensizey()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? font->screensizey : 0.0f;
}

int zt_gfont_setscreensize()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_setscreensize(font, f(1), f(2));
    return 0;
}

float zt_gfont_pixeltoscreenx()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_pixeltoscreenx(font, f(1)) : 0.0f;
}

float zt_gfont_pixeltoscreeny()
{
    zt_tfont* font = fontargument(__LINE__);
    // Same conversion as for x, using the cell height and line height: 16 pixel cells printed 0.5
    // high turn 8 pixels into 0.25.
    return font ? f(1) * font->screensizey / static_cast<float>(font->charsizey) : 0.0f;
}

float zt_gfont_screentopixelx()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_screentopixelx(font, f(1)) : 0.0f;
}

float zt_gfont_screentopixely()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? f(1) * static_cast<float>(font->charsizey) / font->screensizey : 0.0f;
}

int zt_gfont_getproportionnalsizex()
{
    zt_tfont* font = fontargument(__LINE__);
    return font ? zt_font_getproportionnalsizex(font, i(1)) : 0;
}

int zt_gfont_setproportionnalsizex()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_setproportionnalsizex(font, i(1), i(2));
    return 0;
}

int zt_gfont_setspacesizex()
{
    if (zt_tfont* font = fontargument(__LINE__))
        zt_font_setspacesizex(font, i(1));
    return 0;
}

int zt_gfont_setseparator()
{
    if (zt_tfont* font = fontargument(__LINE__))
        font->separator = i(1);
    return 0;
}

float zt_gfont_getdepth() { return ptr_tglobalfont.depth; }
float zt_gfont_getitalicoffset() { return ptr_tglobalfont.italicoffset; }
float zt_gfont_getsymbolspacing() { return ptr_tglobalfont.symbolspacing; }

int zt_gfont_setdepth()
{
    zt_font_setdepth(f(0));
    return 0;
}

int zt_gfont_setitalicoffset()
{
    zt_font_setitalicoffset(f(0));
    return 0;
}

int zt_gfont_setsymbolspacing()
{
    zt_font_setsymbolspacing(f(0));
    return 0;
}
} // namespace

int zt_font_ginstall(zt_tvek* vekclass)
{
    // Links each script name to its binding. Scripts find functions by these strings, so changing
    // one breaks the scripts that use it. Two names, zt_font_getmaterial and
    // zt_font_getmaterialindex, share one binding, and both return the index.
    static const zt_tvekbinding bindings[] = {
        {"zt_font_ginstall", zt_gfont_ginstall},
        {"zt_font_getparentclass", zt_gfont_getparentclass},
        {"zt_font_setparentclass", zt_gfont_setparentclass},
        {"zt_font_install", zt_gfont_install},
        {"zt_font_uninstall", zt_gfont_uninstall},
        {"zt_font_new", zt_gfont_new},
        {"zt_font_free", zt_gfont_free},
        {"zt_font_linkfont", zt_gfont_linkfont},
        {"zt_font_unlinkfont", zt_gfont_unlinkfont},
        {"zt_font_getnblinkedfont", zt_gfont_getnblinkedfont},
        {"zt_font_getlinkedfont", zt_gfont_getlinkedfont},
        {"zt_font_getnbfont", zt_gfont_getnbfont},
        {"zt_font_getindexedfont", zt_gfont_getindexedfont},
        {"zt_font_getnamedfont", zt_gfont_getnamedfont},
        {"zt_font_getnextfont", zt_gfont_getnextfont},
        {"zt_font_getfontname", zt_gfont_getfontname},
        {"zt_font_setfontname", zt_gfont_setfontname},
        {"zt_font_gettype", zt_gfont_gettype},
        {"zt_font_getbitmap", zt_gfont_getbitmap},
        {"zt_font_setbitmap", zt_gfont_setbitmap},
        {"zt_font_getmaterial", zt_gfont_getmaterialindex},
        {"zt_font_getmaterialindex", zt_gfont_getmaterialindex},
        {"zt_font_setmaterial", zt_gfont_setmaterial},
        {"zt_font_gettarget", zt_gfont_gettarget},
        {"zt_font_settarget", zt_gfont_settarget},
        {"zt_font_getstartchar", zt_gfont_getstartchar},
        {"zt_font_getnbchar", zt_gfont_getnbchar},
        {"zt_font_getcharsizex", zt_gfont_getcharsizex},
        {"zt_font_getcharsizey", zt_gfont_getcharsizey},
        {"zt_font_getnbcharx", zt_gfont_getnbcharx},
        {"zt_font_getscreensizex", zt_gfont_getscreensizex},
        {"zt_font_getscreensizey", zt_gfont_getscreensizey},
        {"zt_font_setscreensize", zt_gfont_setscreensize},
        {"zt_font_pixeltoscreenx", zt_gfont_pixeltoscreenx},
        {"zt_font_pixeltoscreeny", zt_gfont_pixeltoscreeny},
        {"zt_font_screentopixelx", zt_gfont_screentopixelx},
        {"zt_font_screentopixely", zt_gfont_screentopixely},
        {"zt_font_getproportionnalsizex", zt_gfont_getproportionnalsizex},
        {"zt_font_setproportionnalsizex", zt_gfont_setproportionnalsizex},
        {"zt_font_getspacesizex", zt_gfont_getspacesizex},
        {"zt_font_setspacesizex", zt_gfont_setspacesizex},
        {"zt_font_getseparator", zt_gfont_getseparator},
        {"zt_font_setseparator", zt_gfont_setseparator},
        {"zt_font_getdepth", zt_gfont_getdepth},
        {"zt_font_getitalicoffset", zt_gfont_getitalicoffset},
        {"zt_font_getsymbolspacing", zt_gfont_getsymbolspacing},
        {"zt_font_setdepth", zt_gfont_setdepth},
        {"zt_font_setitalicoffset", zt_gfont_setitalicoffset},
        {"zt_font_setsymbolspacing", zt_gfont_setsymbolspacing},
        {"zt_font_strprint", zt_gfont_strprint},
        {"zt_font_unicodeprint", zt_gfont_unicodeprint},
        {"zt_font_strprintwrap", zt_gfont_strprintwrap},
        {"zt_font_unicodeprintwrap", zt_gfont_unicodeprintwrap},
        {"zt_font_strgettextsize", zt_gfont_strgettextsize},
        {"zt_font_unicodegettextsize", zt_gfont_unicodegettextsize},
        {"zt_font_strgetwrapnbline", zt_gfont_strgetwrapnbline},
        {"zt_font_unicodegetwrapnbline", zt_gfont_unicodegetwrapnbline},
        {"zt_font_geteffecttablesize", zt_gfont_geteffecttablesize},
        {"zt_font_seteffecttablesize", zt_gfont_seteffecttablesize},
        {"zt_font_enableeffecttable", zt_gfont_enableeffecttable},
        {"zt_font_disableeffecttable", zt_gfont_disableeffecttable},
        {"zt_font_seteffecttablecell", zt_gfont_seteffecttablecell},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
