/*
 * Creates the controls of a window and answers questions about them by name. Each creator checks
 * its arguments, lets make build a record in pixels, and hands it to add, which appends it to the
 * window's array and paints its fixed look into the client bitmap. Painting happens at once, so a
 * control created later covers an earlier one where they overlap, and frames belong before their
 * contents. Records keep the caller's pointers to bound values, not copies, so those variables
 * must outlive the window's use of them. The script bindings derive their argument lists from the
 * creators' signatures.
 */
#include "engine/gui/zt_winboxressource.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_winboxressource.cpp";

// Pixel positions and sizes are kept within +-2^28, far inside the int range, so that the
// offsets that painting, hit-testing and the real-position queries add to them cannot overflow;
// no client bitmap comes near that size.
constexpr int64_t kPixelLimit = int64_t{1} << 28;
// Takes 64 bits so that callers can double or add before the clamp: a position of 2^30 doubles to
// 2^31, which no longer fits an int, and comes out as 2^28.
int pixels(int64_t value) { return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit)); }

// The column of the button skin that is repeated to stretch a button.
constexpr int kButtonColumn = 4;

// Cell size of font 1, the monospaced font; 0 when the toolkit has fewer than two fonts.
int fontwidth() { return zt_winbox_getfontsizex(1); }
int fontheight() { return zt_winbox_getfontsizey(1); }

// Draws into the client bitmap relative to a control's top-left corner.
struct painter
{
    zt_tbitmap* bitmap;
    int x, y;

    void box(int left, int top, int w, int h, const zt_twinboxcolor& c) const
    {
        zt_bitmap_drawbox(bitmap, x + left, y + top, w, h, c.alpha, c.red, c.green, c.blue, 0, 255, 255, 255, 255);
    }
    void pixel(int left, int top, const zt_twinboxcolor& c) const { box(left, top, 1, 1, c); }
    void text(int left, int top, const char* s, int font, const zt_twinboxcolor& c) const
    {
        zt_bitmap_drawtext(bitmap, x + left, y + top, s, font, 9, c.alpha, c.red, c.green, c.blue);
    }
    void picture(int left, int top, zt_tbitmap* p) const
    {
        zt_bitmap_drawbitmap(bitmap, x + left, y + top, p, 8, 255, 255, 255, 255);
    }
    void block(int left, int top, zt_tbitmap* p, int sx, int w, int h) const
    {
        // The source block begins at row 0 of the picture; sx chooses its first column.
        zt_bitmap_drawbitmapblock(bitmap, x + left, y + top, sx, 0, w, h, p, 8, 255, 255, 255, 255);
    }
    // Embossed: black one pixel down and to the right, white over it, in font 2.
    void label(int left, int top, const char* s) const
    {
        // The black copy must come first, or it would cover the white text where they overlap.
        text(left + 1, top + 1, s, 2, ptr_twinbox.color0);
        text(left, top, s, 2, ptr_twinbox.color4);
    }
    // The outer lines of a frame with its top and left in one colour, bottom and right in the
    // other; the two corners where they meet in the middle grey.
    void frame(int w, int h, const zt_twinboxcolor& topleft, const zt_twinboxcolor& bottomright) const
    {
        // For a 10 x 6 frame the top line takes x 0 to 9 and the bottom line y = 5; both side
        // lines start at y = 1. The grey corners, (9, 0) and (0, 5), come last because the lines
        // have already painted over them.
        box(0, 0, w, 1, topleft);
        box(0, 1, 1, h - 1, topleft);
        box(0, h - 1, w, 1, bottomright);
        box(w - 1, 1, 1, h - 1, bottomright);
        pixel(w - 1, 0, ptr_twinbox.color2);
        pixel(0, h - 1, ptr_twinbox.color2);
    }
    void sunken(int w, int h, const zt_twinboxcolor& field) const
    {
        // The border is two pixels thick on each side: the outer frame, dark at top and left, and
        // an inner ring in the middle grey. What is left for the field is w - 4 by h - 4.
        box(2, 2, w - 4, h - 4, field);
        frame(w, h, ptr_twinbox.color1, ptr_twinbox.color3);
        const zt_twinboxcolor& inner = ptr_twinbox.color2;
        box(1, 1, w - 2, 1, inner);
        box(1, h - 2, w - 2, 1, inner);
        box(1, 2, 1, h - 4, inner);
        box(w - 2, 2, 1, h - 4, inner);
    }
    void etched(int w, int h) const
    {
        // Two frames, one inside the other with their colours swapped, which gives the look of a
        // groove. The inside is not filled, so what was painted there before stays visible.
        const zt_twinboxcolor &dark = ptr_twinbox.color1, &light = ptr_twinbox.color3;
        box(0, 0, w, 1, dark);
        box(1, 1, w - 2, 1, light);
        box(0, h - 1, w, 1, light);
        box(1, h - 2, w - 2, 1, dark);
        box(0, 1, 1, h - 1, dark);
        box(1, 2, 1, h - 3, light);
        box(w - 1, 1, 1, h - 1, light);
        box(w - 2, 2, 1, h - 3, dark);
        // The two ends of the diagonal on both rings, top right and bottom left, where dark meets
        // light.
        for (const auto& at : {std::pair{w - 1, 0}, std::pair{w - 2, 1}, std::pair{0, h - 1}, std::pair{1, h - 2}})
            pixel(at.first, at.second, ptr_twinbox.color2);
    }
};

// The button skin stretched to the button's width: its left half, its middle column repeated,
// its right half; then the picture and the caption.
void paintbutton(const painter& p, const zt_twbressource& r)
{
    zt_tbitmap* skin = ptr_twinbox.button;
    // With a skin 9 wide and a button 40 wide, half is 4: the left part fills x 0 to 3, the
    // repeated column 32 pixels from x = 4, and the right part, from skin column 5, x 36 to 39.
    // The three parts add up to the button's width only when W is odd. The height painted is the
    // skin's, not the record's.
    const int W = zt_bitmap_getsizex(skin), H = zt_bitmap_getsizey(skin), half = (W - 1) / 2;
    p.block(0, 0, skin, 0, half, H);
    zt_bitmap_drawbitmapzoom(p.bitmap, p.x + half, p.y, r.sizex - (W - 1), H, kButtonColumn, 0, 1, H, skin, 8, 255, 255,
                             255, 255);
    p.block(r.sizex - (W - 1) + half, 0, skin, half + 1, half, H);
    if (r.bitmap != nullptr)
        p.picture(2, 2, r.bitmap);
    // The caption starts just inside the left half and is centred on the skin's height.
    p.text(half + 2, H / 2 - fontheight() / 2, r.text, 1, ptr_twinbox.color4);
}

// A picture wider than the button's given size is drawn from a smoothed 32-bit copy, never
// scaled; the caller's picture is left as it is.
void paintinvisiblebutton(const painter& p, const zt_twbressource& r)
{
    // The creator adds 6 to twice the requested width, so sizex - 6 is the width asked for: a
    // request of 16 gives 38, and a picture wider than 32 takes this branch.
    if (r.bitmap != nullptr && zt_bitmap_getsizex(r.bitmap) > r.sizex - 6) {
        zt_tbitmap* copy = zt_bitmap_copy(r.bitmap);
        zt_bitmap_convert(copy, 32);
        zt_bitmap_smooth(copy);
        p.picture(0, 0, copy);
        // The copy can go at once, since its pixels are already in the client bitmap and the
        // record still points to the caller's picture.
        zt_bitmap_free(copy);
    } else if (r.bitmap != nullptr)
        p.picture(0, 0, r.bitmap);
    p.text(3, 3, r.text, 1, ptr_twinbox.color4);
}

// The static look of a control, painted once into the client bitmap.
void paint(zt_tbitmap* bitmap, const zt_twbressource& r)
{
    // No bound value is read here: a checkbox's state, an input's content, a scroller's position
    // and a swatch's colour are not part of this picture. Whatever draws those has to keep to the
    // places painted here.
    const painter p{bitmap, r.posx, r.posy};
    const int w = r.sizex, h = r.sizey;
    switch (r.type) {
    case zt_wbressource_text: p.label(0, 0, r.text); break;
    case zt_wbressource_checkbox:
    case zt_wbressource_invcheckbox:
        p.picture(0, 0, ptr_twinbox.checkbox);
        // The label stands outside the control's own rectangle, 2 pixels to the right of it, so
        // sizex does not cover it.
        p.label(w + 2, 4, r.text);
        break;
    case zt_wbressource_button: paintbutton(p, r); break;
    case zt_wbressource_invisiblebutton: paintinvisiblebutton(p, r); break;
    case zt_wbressource_input:
    case zt_wbressource_charpasswordinput:
    case zt_wbressource_color:
        p.sunken(w, h, ptr_twinbox.color4);
        p.label(w + 2, 3, r.text);
        break;
    case zt_wbressource_blackbox: p.sunken(w, h, ptr_twinbox.color0); break;
    case zt_wbressource_whitebox: p.sunken(w, h, ptr_twinbox.color4); break;
    // Box and simple button are the same frame with the colours exchanged: dark at top and left
    // looks pressed in, light there looks raised. Neither fills its inside.
    case zt_wbressource_box: p.frame(w, h, ptr_twinbox.color1, ptr_twinbox.color3); break;
    case zt_wbressource_simplebutton: p.frame(w, h, ptr_twinbox.color3, ptr_twinbox.color1); break;
    case zt_wbressource_groupbox:
        p.etched(w, h);
        p.label(3, 3, r.text);
        break;
    case zt_wbressource_line:
        // The dark and light lines use rows 1 and 2 of the record's height of 4; rows 0 and 3 stay
        // as they are.
        p.box(0, 1, w, 1, ptr_twinbox.color1);
        p.box(0, 2, w, 1, ptr_twinbox.color3);
        break;
    case zt_wbressource_hscroller: p.picture(0, 0, ptr_twinbox.hscroller); break;
    case zt_wbressource_vscroller: p.picture(0, 0, ptr_twinbox.vscroller); break;
    default: break;
    }
}

// A new record at the given place; every field a type does not set stays 0. The shortcut is kept
// in the record for the callers and editors that read it back; the toolkit does not act on it.
zt_twbressource make(int type, const char* name, const char* text, int x, int y, int64_t sizex, int64_t sizey,
                     int shortcut)
{
    // Name and text are copied into the record, so the caller's strings may go after the creation.
    zt_twbressource r{};
    r.type = type;
    zt_str_copy(r.name, name);
    zt_str_copy(r.text, text);
    // Positions are given in steps of two pixels, so x = 10 is stored as 20. The sizes arrive here
    // already in pixels, each creator having its own rule for them.
    r.posx = pixels(2 * int64_t{x});
    r.posy = pixels(2 * int64_t{y});
    r.sizex = pixels(sizex);
    r.sizey = pixels(sizey);
    r.shortcut = shortcut;
    return r;
}

// Appends the record, growing the array by exactly one, and paints it. When the array cannot
// grow the window keeps its controls as they were and nothing is created.
void add(zt_twbwindow* window, const zt_twbressource& r)
{
    // Counted in 64 bits because the allocator takes an unsigned int: a wrapped size would give an
    // array too small for the record stored next.
    const uint64_t bytes = sizeof(zt_twbressource) * (static_cast<uint64_t>(window->nbressource) + 1);
    if (bytes > UINT_MAX)
        return;
    // The result goes into its own variable first, so that a failure does not lose the old array.
    // Growing may move the records, so pointers from find are good only until the next creation,
    // and r must not refer to an element of this same array.
    auto* grown = static_cast<zt_twbressource*>(
        zt_mem_reallocdebug(window->ressource, static_cast<unsigned int>(bytes), kFile, __LINE__));
    if (grown == nullptr)
        return;
    window->ressource = grown;
    // The count rises together with the store, so the searches by name do not meet a record that
    // is not filled in.
    window->ressource[window->nbressource++] = r;
    paint(window->bitmap, r);
}

// A null text counts as empty, which lets the creators work out a width without a test of their
// own.
int64_t length(const char* text) { return text != nullptr ? zt_str_getsize(text) : 0; }

// Box, group box and simple button are at least 4 pixels each way; black and white boxes not.
void createframe(int type, bool minimum, zt_twbwindow* window, const char* name, const char* text, int x, int y,
                 int sizex, int sizey, int shortcut)
{
    if (window == nullptr)
        return;
    // The 4 extra pixels are the two-pixel border on both sides, so a black box of 10 x 5 is
    // stored as 24 x 14 with a field of exactly 20 x 10. With the minimum, a width of -5 gives -6
    // and is raised to 4.
    int64_t w = 2 * int64_t{sizex} + 4, h = 2 * int64_t{sizey} + 4;
    if (minimum) {
        w = std::max<int64_t>(w, 4);
        h = std::max<int64_t>(h, 4);
    }
    add(window, make(type, name, text, x, y, w, h, shortcut));
}

void createcheckbox(int type, zt_twbwindow* window, const char* name, const char* text, int x, int y, uint32_t mask,
                    int comp, int32_t* ptrlong, int shortcut)
{
    // A checkbox with no variable to bind is not made, like the other controls that edit a value.
    if (window == nullptr || ptrlong == nullptr)
        return;
    // Only zt_wbressource_checkbox takes its size from the skin. The other type is 14 x 14
    // whatever the skin measures, so its label starts 16 pixels from its left edge, although paint
    // draws the same picture for both.
    const bool skin = type == zt_wbressource_checkbox;
    zt_twbressource r = make(type, name, text, x, y, skin ? zt_bitmap_getsizex(ptr_twinbox.checkbox) : 14,
                             skin ? zt_bitmap_getsizey(ptr_twinbox.checkbox) : 14, shortcut);
    // The mask and comp are only stored here; nothing in the creation tests them against the
    // variable.
    r.mask = mask;
    r.comp = comp;
    r.ptrlong = ptrlong;
    add(window, r);
}

// Text and password inputs: at most nbchar - 2 characters, which with the terminator fill the
// nbchar - 1 bytes of the caller's buffer.
void createtextinput(int type, zt_twbwindow* window, const char* name, const char* text, int x, int y, int nbchar,
                     char* ptrchar, int shortcut)
{
    if (window == nullptr || nbchar <= 2 || ptrchar == nullptr)
        return;
    // Each character is given 8 pixels, plus 6 for the border: nbchar = 10 makes a field 86 wide
    // that takes 8 characters, 9 bytes with the terminator. At nbchar = 2 no character would be
    // left, hence the test above.
    zt_twbressource r = make(type, name, text, x, y, 8 * int64_t{nbchar} + 6, 17, shortcut);
    r.max = nbchar - 2;
    r.ptrchar = ptrchar;
    add(window, r);
}

// The display and the event loop read all four bound values: a scroller missing one is not made.
void createscroller(int type, zt_twbwindow* window, const char* name, const char* text, int x, int y, int32_t* ptrmin,
                    int32_t* ptrmax, int comp, int32_t* ptrlong, int32_t* ptrinertia, int shortcut)
{
    if (window == nullptr || ptrmin == nullptr || ptrmax == nullptr || ptrlong == nullptr || ptrinertia == nullptr)
        return;
    const bool horizontal = type == zt_wbressource_hscroller;
    // Both directions have one fixed size, 168 along the scroller and 22 across, whatever the skin
    // measures.
    zt_twbressource r = make(type, name, text, x, y, horizontal ? 168 : 22, horizontal ? 22 : 168, shortcut);
    r.ptrmin = ptrmin;
    r.ptrmax = ptrmax;
    r.comp = comp;
    r.ptrlong = ptrlong;
    r.ptrinertia = ptrinertia;
    add(window, r);
}

const zt_twbressource* find(const zt_twbwindow* window, const char* name)
{
    if (window == nullptr || name == nullptr)
        return nullptr;
    // The first record created under a name wins; a later one with the same name cannot be reached
    // by name.
    for (int i = 0; i < window->nbressource; i++)
        if (zt_str_cmpcase(window->ressource[i].name, name) == 0)
            return &window->ressource[i];
    return nullptr;
}

template <class F>
int query(const zt_twbwindow* window, const char* name, F get)
{
    const zt_twbressource* r = find(window, name);
    // A missing control gives 0, just like a control whose value is 0, so callers cannot tell the
    // two apart.
    return r != nullptr ? get(*r) : 0;
}
} // namespace

void zt_winbox_windowcreatetextressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int shortcut)
{
    // The size is an estimate of 8 pixels a character and 12 high, not measured from the font: a
    // text of 5 characters is stored as 40 x 12.
    if (window != nullptr)
        add(window, make(zt_wbressource_text, name, text, x, y, 8 * length(text), 12, shortcut));
}

void zt_winbox_windowcreatecheckboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             uint32_t mask, int comp, int32_t* ptrlong, int shortcut)
{
    createcheckbox(zt_wbressource_checkbox, window, name, text, x, y, mask, comp, ptrlong, shortcut);
}

void zt_winbox_windowcreateinvcheckboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                                uint32_t mask, int comp, int32_t* ptrlong, int shortcut)
{
    createcheckbox(zt_wbressource_invcheckbox, window, name, text, x, y, mask, comp, ptrlong, shortcut);
}

void zt_winbox_windowcreatebuttonressource(zt_twbwindow* window, const char* name, const char* text, zt_tbitmap* bitmap,
                                           int x, int y, int sizex, int sizey, int shortcut)
{
    // An empty but non-null text is accepted here and gives a blank button; the invisible button
    // below refuses it, since nothing at all would show.
    if (window == nullptr || (text == nullptr && bitmap == nullptr))
        return;
    const int64_t W = zt_bitmap_getsizex(ptr_twinbox.button);
    // With a picture the given size counts, in steps of two pixels; with a caption only, sizex and
    // sizey are ignored and the text decides. For a skin 9 wide and a font 8 wide, 2 characters
    // give 9 + 16 + 3 = 28 pixels, and the caption fills x 6 to 21.
    zt_twbressource r = bitmap != nullptr ? make(zt_wbressource_button, name, text, x, y, W + 2 * int64_t{sizex} - 1,
                                                 2 * int64_t{sizey} + 8, shortcut)
                                          : make(zt_wbressource_button, name, text, x, y,
                                                 W + length(text) * fontwidth() + 3, fontheight() + 8, shortcut);
    r.bitmap = bitmap;
    add(window, r);
}

void zt_winbox_windowcreateinvisiblebuttonressource(zt_twbwindow* window, const char* name, const char* text,
                                                    zt_tbitmap* bitmap, int x, int y, int sizex, int sizey,
                                                    int shortcut)
{
    if (window == nullptr || (length(text) == 0 && bitmap == nullptr))
        return;
    // The same choice as for the visible button, with a margin of 3 pixels on each side in place
    // of the skin: 4 characters of a font 8 wide give 38 pixels.
    zt_twbressource r = bitmap != nullptr ? make(zt_wbressource_invisiblebutton, name, text, x, y,
                                                 2 * int64_t{sizex} + 6, 2 * int64_t{sizey} + 6, shortcut)
                                          : make(zt_wbressource_invisiblebutton, name, text, x, y,
                                                 length(text) * fontwidth() + 6, fontheight() + 6, shortcut);
    r.bitmap = bitmap;
    add(window, r);
}

// A field of no or fewer characters would edit a text of negative length.
void zt_winbox_windowcreateintinputressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int nbchar, int min, int max, int32_t* ptrlong, int shortcut)
{
    if (window == nullptr || nbchar <= 0 || ptrlong == nullptr)
        return;
    // The type is the same as for a text input; the records differ in the pointer that is set,
    // ptrlong here and ptrchar there, the other staying null. The max field differs too: here it
    // is the greatest value, there the greatest number of characters.
    zt_twbressource r = make(zt_wbressource_input, name, text, x, y, 8 * int64_t{nbchar} + 6, 17, shortcut);
    r.min = min;
    r.max = max;
    r.ptrlong = ptrlong;
    add(window, r);
}

void zt_winbox_windowcreatecharinputressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int nbchar, char* ptrchar, int shortcut)
{
    createtextinput(zt_wbressource_input, window, name, text, x, y, nbchar, ptrchar, shortcut);
}

void zt_winbox_windowcreatecharpasswordinputressource(zt_twbwindow* window, const char* name, const char* text, int x,
                                                      int y, int nbchar, char* ptrchar, int shortcut)
{
    createtextinput(zt_wbressource_charpasswordinput, window, name, text, x, y, nbchar, ptrchar, shortcut);
}

void zt_winbox_windowcreatelineressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int length, int shortcut)
{
    // The length is in steps of two pixels like the positions, so 50 gives a line of 100 pixels. A
    // length of zero or less makes nothing.
    if (window != nullptr && length > 0)
        add(window, make(zt_wbressource_line, name, text, x, y, 2 * int64_t{length}, 4, shortcut));
}

// The display paints the swatch from the bound components: a swatch missing one is not made.
void zt_winbox_windowcreatecolorressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                          int32_t* ptralpha, int32_t* ptrred, int32_t* ptrgreen, int32_t* ptrblue,
                                          int shortcut)
{
    if (window == nullptr || ptralpha == nullptr || ptrred == nullptr || ptrgreen == nullptr || ptrblue == nullptr)
        return;
    // The swatch has a fixed size of 30 x 16, so its label starts 32 pixels from its left edge.
    zt_twbressource r = make(zt_wbressource_color, name, text, x, y, 30, 16, shortcut);
    r.ptralpha = ptralpha;
    r.ptrred = ptrred;
    r.ptrgreen = ptrgreen;
    r.ptrblue = ptrblue;
    add(window, r);
}

void zt_winbox_windowcreateboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                        int sizex, int sizey, int shortcut)
{
    createframe(zt_wbressource_box, true, window, name, text, x, y, sizex, sizey, shortcut);
}

void zt_winbox_windowcreateblackboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut)
{
    createframe(zt_wbressource_blackbox, false, window, name, text, x, y, sizex, sizey, shortcut);
}

void zt_winbox_windowcreatewhiteboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut)
{
    createframe(zt_wbressource_whitebox, false, window, name, text, x, y, sizex, sizey, shortcut);
}

void zt_winbox_windowcreategroupboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut)
{
    createframe(zt_wbressource_groupbox, true, window, name, text, x, y, sizex, sizey, shortcut);
}

void zt_winbox_windowcreatesimplebuttonressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                                 int sizex, int sizey, int shortcut)
{
    createframe(zt_wbressource_simplebutton, true, window, name, text, x, y, sizex, sizey, shortcut);
}

void zt_winbox_windowcreatehscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut)
{
    createscroller(zt_wbressource_hscroller, window, name, text, x, y, ptrmin, ptrmax, comp, ptrlong, ptrinertia,
                   shortcut);
}

void zt_winbox_windowcreatevscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut)
{
    createscroller(zt_wbressource_vscroller, window, name, text, x, y, ptrmin, ptrmax, comp, ptrlong, ptrinertia,
                   shortcut);
}

int zt_winbox_windowgetposxressource(zt_twbwindow* window, const char* name)
{
    // The value is in pixels from the client area's corner, not in the units given at creation: a
    // control created at x = 10 answers 20.
    return query(window, name, [](const zt_twbressource& r) { return r.posx; });
}

int zt_winbox_windowgetposyressource(zt_twbwindow* window, const char* name)
{
    return query(window, name, [](const zt_twbressource& r) { return r.posy; });
}

int zt_winbox_windowgetsizexressource(zt_twbwindow* window, const char* name)
{
    return query(window, name, [](const zt_twbressource& r) { return r.sizex; });
}

int zt_winbox_windowgetsizeyressource(zt_twbwindow* window, const char* name)
{
    return query(window, name, [](const zt_twbressource& r) { return r.sizey; });
}

// The window may stand anywhere: the sum is made in 64 bits and kept in the int range.
int zt_winbox_windowgetrealposxressource(zt_twbwindow* window, const char* name)
{
    // Adds the window's place and headsizex to the client position: 20 in a window at 100 with a
    // headsizex of 4 gives 124. The first operand is 64 bits wide, which makes the whole sum so.
    return query(window, name, [window](const zt_twbressource& r) {
        return static_cast<int>(
            std::clamp<int64_t>(int64_t{r.posx} + window->posx + window->headsizex, INT_MIN, INT_MAX));
    });
}

int zt_winbox_windowgetrealposyressource(zt_twbwindow* window, const char* name)
{
    return query(window, name, [window](const zt_twbressource& r) {
        return static_cast<int>(
            std::clamp<int64_t>(int64_t{r.posy} + window->posy + window->headsizey, INT_MIN, INT_MAX));
    });
}

int zt_winbox_windowtestressource(zt_twbwindow* window, const char* name)
{
    // find gives a const pointer for the queries. The window here is not const, so taking the
    // const away to write the event field is allowed.
    auto* r = const_cast<zt_twbressource*>(find(window, name));
    if (r == nullptr)
        return 0;
    const int event = r->event;
    // Reading clears the event, so each one is reported once and a second call gives 0 until
    // something sets it again. Callers needing the value twice must keep it.
    r->event = 0;
    return event;
}

namespace {
// An argument of a binding by the parameter's type: pointers through the pointer getter,
// everything else as an int.
template <class T>
T argument(int index)
{
    // The pointer arrives untyped and is simply cast, so a script must pass the arguments in the
    // creator's exact order.
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(zt_vek_argumentvoid(index));
    else
        return static_cast<T>(zt_vek_argumentint(index));
}

zt_twbwindow* windowargument(int line) { return zt_vek_requiredargument<zt_twbwindow>(0, kFile, line); }

template <class... A, size_t... I>
void createwith(void (*create)(zt_twbwindow*, const char*, const char*, A...), zt_twbwindow* window,
                std::index_sequence<I...>)
{
    // Pairs each type of A with its position, starting at 3 after the window, the name and the
    // text. For the checkbox, A is x, y, mask, comp, ptrlong and shortcut, read from arguments 3
    // to 8. Each is fetched by its index, so the order in which C++ evaluates them does not
    // matter. The two string temporaries last until the call returns, and make has copied them by
    // then.
    create(window, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text, argument<A>(3 + I)...);
}

// A creation binding: the window (a null one is reported), the name and the text as strings,
// then the creator's own arguments in order.
template <class... A>
int creation(int line, void (*create)(zt_twbwindow*, const char*, const char*, A...))
{
    // A null window creates nothing; the script gets 0 in either case, so the result does not tell
    // whether a control was made.
    if (zt_twbwindow* window = windowargument(line))
        createwith(create, window, std::index_sequence_for<A...>{});
    return 0;
}

// A query binding: the window (a null one is reported) and the name.
int querybinding(int line, int (*get)(zt_twbwindow*, const char*))
{
    zt_twbwindow* window = windowargument(line);
    // The 0 for a null window is the same answer as for an unknown name.
    return window != nullptr ? get(window, zt_tvekstringargument(1).text) : 0;
}
} // namespace

// Here and in the bindings below, __LINE__ stands in the binding itself, so that a report about a
// null window carries that binding's own line. Changing a creator's parameters changes the
// script's argument list with it, without any edit here.
int zt_gwinbox_windowcreatetextressource() { return creation(__LINE__, zt_winbox_windowcreatetextressource); }
int zt_gwinbox_windowcreatecheckboxressource() { return creation(__LINE__, zt_winbox_windowcreatecheckboxressource); }
int zt_gwinbox_windowcreateinvcheckboxressource()
{
    return creation(__LINE__, zt_winbox_windowcreateinvcheckboxressource);
}
int zt_gwinbox_windowcreatebuttonressource() { return creation(__LINE__, zt_winbox_windowcreatebuttonressource); }
int zt_gwinbox_windowcreateinvisiblebuttonressource()
{
    return creation(__LINE__, zt_winbox_windowcreateinvisiblebuttonressource);
}
int zt_gwinbox_windowcreateintinputressource() { return creation(__LINE__, zt_winbox_windowcreateintinputressource); }
int zt_gwinbox_windowcreatecharinputressource() { return creation(__LINE__, zt_winbox_windowcreatecharinputressource); }
int zt_gwinbox_windowcreatelineressource() { return creation(__LINE__, zt_winbox_windowcreatelineressource); }
int zt_gwinbox_windowcreatecolorressource() { return creation(__LINE__, zt_winbox_windowcreatecolorressource); }
int zt_gwinbox_windowcreateboxressource() { return creation(__LINE__, zt_winbox_windowcreateboxressource); }
int zt_gwinbox_windowcreateblackboxressource() { return creation(__LINE__, zt_winbox_windowcreateblackboxressource); }
int zt_gwinbox_windowcreatewhiteboxressource() { return creation(__LINE__, zt_winbox_windowcreatewhiteboxressource); }
int zt_gwinbox_windowcreategroupboxressource() { return creation(__LINE__, zt_winbox_windowcreategroupboxressource); }
int zt_gwinbox_windowcreatehscrollerressource() { return creation(__LINE__, zt_winbox_windowcreatehscrollerressource); }
int zt_gwinbox_windowcreatevscrollerressource() { return creation(__LINE__, zt_winbox_windowcreatevscrollerressource); }
int zt_gwinbox_windowcreatesimplebuttonressource()
{
    return creation(__LINE__, zt_winbox_windowcreatesimplebuttonressource);
}
int zt_gwinbox_windowcreatecharpasswordinputressource()
{
    return creation(__LINE__, zt_winbox_windowcreatecharpasswordinputressource);
}

// These bindings pass on the functions' results unchanged, so 0 may also mean a missing control.
int zt_gwinbox_windowgetposxressource() { return querybinding(__LINE__, zt_winbox_windowgetposxressource); }
int zt_gwinbox_windowgetposyressource() { return querybinding(__LINE__, zt_winbox_windowgetposyressource); }
int zt_gwinbox_windowgetsizexressource() { return querybinding(__LINE__, zt_winbox_windowgetsizexressource); }
int zt_gwinbox_windowgetsizeyressource() { return querybinding(__LINE__, zt_winbox_windowgetsizeyressource); }
int zt_gwinbox_windowgetrealposxressource() { return querybinding(__LINE__, zt_winbox_windowgetrealposxressource); }
int zt_gwinbox_windowgetrealposyressource() { return querybinding(__LINE__, zt_winbox_windowgetrealposyressource); }
// Unlike the other queries this one changes the control: a script that asks twice gets the event
// only the first time.
int zt_gwinbox_windowtestressource() { return querybinding(__LINE__, zt_winbox_windowtestressource); }
