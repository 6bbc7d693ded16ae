/*
 * Keeps the table of bitmap fonts in ptr_twinbox and does the measuring, printing and line editing
 * with it. A font enters by insertion or replacement, where its picture is converted and an
 * advance per character is worked out; printing and measuring later read those stored advances.
 * Plain, masked and effect prints all end in print, which goes glyph by glyph and, for Vek
 * colouring, carries a small state from one character to the next. The blocking and the per-frame
 * input share the field drawing and the key typing, and edit the caller's buffer in place. The
 * functions at the end read script arguments and pass them on.
 */
#include "engine/gui/zt_winboxfont.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <algorithm>

namespace {
constexpr const char kFile[] = "zt_winboxfont.cpp";
constexpr int kCommentColour = 0x0400;
constexpr int kStringColour = 0x0410;
constexpr int kSymbolColour = 0x001F;
constexpr int kDigitColour = 0xF800;
// Highest index of a 512-byte text buffer: 511 characters and the terminating zero fill it.
constexpr int kTextMax = 511;

// Null for an index outside 0 to nbfont - 1, which the callers turn into no action or an empty
// result. The pointer goes into the table itself, so it must not be kept across an insertion or a
// free.
zt_twinboxfont* getfont(int index)
{
    if (index < 0 || index >= ptr_twinbox.nbfont)
        return nullptr;
    return &ptr_twinbox.font[index];
}

// Maps a code without a glyph to the full stop, which keeps cell positions and cellsize lookups
// within 32 to 127. Where char is signed, codes above 127 arrive negative and are caught by the
// lower bound.
int printable(int c) { return c < 32 || c > 127 ? '.' : c; }

// Whole cells in one row of the picture. It is 0 for a cell width of 0 or less and for a picture
// narrower than one cell; callers test for that before they divide by it.
int cellsperrow(const zt_twinboxfont& f) { return f.sizex > 0 ? zt_bitmap_getsizex(f.bitmap) / f.sizex : 0; }

// True when some pixel of the column of character c's cell has a palette entry with alpha.
bool columnhasink(zt_twinboxfont& f, int c, int column)
{
    const int perrow = cellsperrow(f);
    if (perrow < 1)
        return false;
    // Cells run left to right, then down, starting with the space. With 16 cells a row and cells
    // of 8 by 8, 'A' (65) is cell 33: column 1 of row 2, so ox is 8 and oy is 16.
    const int ox = (c - 32) % perrow * f.sizex, oy = (c - 32) / perrow * f.sizey;
    for (int row = 0; row < f.sizey; row++) {
        int alpha = 0, red, green, blue;
        zt_bitmap_getpixel(f.bitmap, ox + column, oy + row, &alpha, &red, &green, &blue);
        if (alpha != 0)
            return true;
    }
    return false;
}

// Fixed fonts advance the cell width; proportional ones the rightmost inked column + 3, at
// most the cell width, and a blank cell the cell width.
void setadvances(zt_twinboxfont& f)
{
    for (int c = 32; c < 128; c++) {
        if (f.type == 0)
            f.cellsize[c] = static_cast<unsigned char>(f.sizex);
        // Types other than 0 and 1 leave the advance as it was.
        if (f.type != 1)
            continue;
        int advance = f.sizex;
        for (int column = f.sizex - 1; column >= 0; column--)
            if (columnhasink(f, c, column)) {
                // The scan starts at the right, so the first inked column met is the rightmost.
                // Columns count from 0, so + 3 leaves two blank pixels after the ink: in a cell 8
                // wide, ink ending at column 3 advances 6, while ink ending at column 6 is held to
                // 8.
                advance = std::min(column + 3, f.sizex);
                break;
            }
        f.cellsize[c] = static_cast<unsigned char>(advance);
    }
}

// Insertion and replacement both run this before setadvances, so the advances are measured on the
// converted picture that will be drawn.
void preparepicture(zt_tbitmap* picture)
{
    zt_bitmap_convert(picture, 8);
    zt_bitmap_crunch(picture, 0);
}

// c must be 32 to 127; print sees to that with printable or the star. Nothing is drawn when the
// picture has no whole cell in a row.
void drawglyph(const zt_twinboxfont& f, int c, int x, int y, int colour)
{
    const int perrow = cellsperrow(f);
    if (perrow < 1)
        return;
    zt_screen_drawbitmapblock(x, y, (c - 32) % perrow * f.sizex, (c - 32) / perrow * f.sizey, f.sizex, f.sizey,
                              f.bitmap, 9, 255, zt_winbox_red(colour), zt_winbox_green(colour), zt_winbox_blue(colour));
}

// The colour of character index under Vek colouring from state.
int syntaxcolour(int state, const char* text, int index)
{
    const char c = text[index];
    // The same opening test as in zt_winbox_syntaxstep, needed here because state is the one
    // before this character: the first slash of a comment already gets the comment colour.
    if (state == 0 && c == '/' && (text[index + 1] == '*' || text[index + 1] == '/'))
        state = 1;
    if (state == 1)
        return kCommentColour;
    // Inside a constant, a step back to 0 marks the closing quote, which is coloured as a symbol
    // like the opening one. In "ab" the two quotes are symbols, and a and b have the string
    // colour.
    if (state >= 2)
        return zt_winbox_syntaxstep(state, text, index) == 0 ? kSymbolColour : kStringColour;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return ptr_twinbox.color0.value;
    if (c >= '0' && c <= '9')
        return kDigitColour;
    return kSymbolColour;
}

// Prints the text glyph by glyph; password prints draw every character as a star, and their
// syntax codes draw black.
void print(const char* text, int x, int y, int font, int colour, bool password)
{
    zt_twinboxfont* f = getfont(font);
    if (f == nullptr || text == nullptr)
        return;
    const bool syntax = colour >= -4 && colour <= -1;
    // The codes -1 to -4 become the starting states 0 to 3, so -3 starts inside a string.
    int state = syntax ? -1 - colour : 0;
    int pen = x;
    for (int i = 0; text[i] != 0; i++) {
        const int c = password ? '*' : printable(text[i]);
        int drawn = colour;
        if (syntax && password)
            drawn = 0;
        else if (syntax) {
            // Colour first, then step: syntaxcolour expects the state before character i.
            drawn = syntaxcolour(state, text, i);
            state = zt_winbox_syntaxstep(state, text, i);
        }
        drawglyph(*f, c, pen, y, drawn);
        // Moves by the same advances that zt_winbox_getfonttextsize adds up, so an unmasked text
        // ends where that function says.
        pen += f->cellsize[c];
    }
}

// A one-pixel line of the text's colour under its cells.
void underline(const char* text, int x, int y, const zt_twinboxfont& f, int colour)
{
    zt_screen_drawbox(x, y, zt_str_getsize(text) * f.sizex, 1, 255, zt_winbox_red(colour), zt_winbox_green(colour),
                      zt_winbox_blue(colour), 0, 255, 255, 255, 255);
}

struct lineinput
{
    // The caller's buffer, edited in place; it must hold 512 bytes and be terminated.
    char* text;
    int length; // field width - 2, in cells
    int x, y, bgcolour, font, colour;
    bool password;
    // Index into text, 0 to its length; at the length it stands on the terminating zero.
    int cursor;
    int first; // first visible character
};

// Steps 1 to 4 of a frame: scroll to the cursor, clear the field, print the visible part and a
// space at the end of the text.
void drawfield(lineinput& in, const zt_twinboxfont& f)
{
    if (in.cursor < in.first)
        in.first = in.cursor;
    // The field has length + 2 cells, so the cursor may stand in cells 0 to length + 1. With
    // length 8 and first 0, cursor 12 lies past cell 9; first becomes 3 and the cursor takes the
    // last cell.
    if (in.cursor > in.first + in.length + 1)
        in.first = in.cursor - in.length - 1;
    zt_screen_drawbox(in.x, in.y, f.sizex * (in.length + 2), f.sizey, 255, zt_winbox_red(in.bgcolour),
                      zt_winbox_green(in.bgcolour), zt_winbox_blue(in.bgcolour), 0, 255, 255, 255, 255);
    char visible[512] = "";
    const int size = zt_str_getsize(in.text);
    // The limits set in startinput matter here: a length of at most 509 keeps count within 511,
    // leaving room in visible for the zero, and one of at least -1 keeps the bounds of std::clamp
    // in order.
    const int count = std::clamp(size - in.first, 0, in.length + 2);
    std::copy(in.text + std::min(in.first, size), in.text + std::min(in.first, size) + count, visible);
    visible[count] = 0;
    print(visible, in.x, in.y, in.font, in.colour, in.password);
    if (in.cursor == size)
        print(" ", in.x + f.sizex * (in.cursor - in.first), in.y, in.font, in.colour, false);
}

void drawcursor(const lineinput& in, const zt_twinboxfont& f)
{
    const int cx = in.x + f.sizex * (in.cursor - in.first);
    for (int line = 1; line <= (f.sizey > 6 ? 2 : 1); line++)
        zt_screen_drawbox(cx, in.y + f.sizey - line, f.sizex, 1, 255, zt_winbox_red(in.colour),
                          zt_winbox_green(in.colour), zt_winbox_blue(in.colour), 0, 255, 255, 255, 255);
}

// Types a key at the cursor: inserting (or overwriting at the end) cuts the text to 510
// characters first; nothing is typed once the cursor reaches 511.
void typekey(char* text, int& cursor, int key, bool insert)
{
    if (cursor >= kTextMax)
        return;
    int size = zt_str_getsize(text);
    if (insert || cursor >= size) {
        // Makes room for one character: the text now ends at index 510 at most, so the shift below
        // puts its zero at 511 at most, the last byte of the buffer.
        size = std::min(size, kTextMax - 1);
        text[size] = 0;
        cursor = std::min(cursor, size);
        // Moves the tail and its zero one place right, from the back because the ranges overlap.
        // Typing X at cursor 1 of abc moves bc to index 2 and gives aXbc. At the end of the text
        // only the zero moves, so overwriting there keeps the text terminated.
        std::copy_backward(text + cursor, text + size + 1, text + size + 2);
    }
    text[cursor++] = static_cast<char>(key);
}

void deleteat(char* text, int index)
{
    const int size = zt_str_getsize(text);
    if (index < 0 || index >= size)
        return;
    // Closes the gap by moving the rest of the text, zero included, one place left. The index of
    // the zero was refused above, so deleting at the end changes nothing.
    std::copy(text + index + 1, text + size + 1, text + index);
}

// One key of the blocking input; false when it ends the input.
bool blockingkey(lineinput& in, int key, bool& insert)
{
    const int size = zt_str_getsize(in.text);
    // The cursor moves are held between 0 and size. Key 0, when no key was read, reaches the
    // default case and changes nothing.
    switch (key) {
    case 13:
    case 27: return false;
    case 1: insert = !insert; break;
    case 2: in.cursor = 0; break;
    case 3: in.cursor = size; break;
    case 19: in.cursor = std::max(in.cursor - 1, 0); break;
    case 20: in.cursor = std::min(in.cursor + 1, size); break;
    case 8:
        // The cursor steps back first, so the character before it goes and the cursor takes its
        // place.
        if (in.cursor > 0)
            deleteat(in.text, --in.cursor);
        break;
    case 4: deleteat(in.text, in.cursor); break;
    default:
        if (key >= 32 && key <= 127)
            typekey(in.text, in.cursor, key, insert);
    }
    return true;
}

// A length below -1 would make the field narrower than nothing: it counts as -1.
lineinput startinput(char* buffer, int length, int x, int y, int bgcolour, int font, int colour, bool password)
{
    length = std::clamp(length, -1, 509);
    const int size = zt_str_getsize(buffer);
    // The cursor starts after the last character, and first puts it in the last cell when the text
    // is too long: 20 characters with length 8 give first 11 and cursor cell 9, so drawfield need
    // not scroll.
    return {buffer, length, x, y, bgcolour, font, colour, password, size, std::max(0, size - length - 1)};
}

void input(char* buffer, int length, int x, int y, int bgcolour, int font, int colour, bool password)
{
    zt_twinboxfont* f = getfont(font);
    if (f == nullptr || buffer == nullptr)
        return;
    lineinput in = startinput(buffer, length, x, y, bgcolour, font, colour, password);
    bool insert = true;
    // The counter runs from 0 to 31 and the cursor is drawn from 0 to 16, which is 17 frames of
    // 32.
    for (int blink = 0;; blink = (blink + 1) & 31) {
        drawfield(in, *f);
        if (blink <= 16)
            drawcursor(in, *f);
        zt_mouse_displaydynamic();
        const int key = zt_keyboard_inkey();
        // The loop step turns -1 into 0, so the cursor is visible in the frame after a key.
        if (key != 0)
            blink = -1;
        // The button is tested first, so a click drops the key read in the same frame. Edits are
        // already in the buffer: Escape keeps them just as Enter does.
        if (zt_mouse_getleftbutton() == 1 || !blockingkey(in, key, insert))
            return;
    }
}

using namespace zt_vekbindtemplates;
} // namespace

int zt_winbox_syntaxstep(int state, const char* text, int index)
{
    const char c = text[index];
    // Reading index + 1 stays within the text: c is a slash, so the next character is at worst the
    // terminating zero.
    if (state == 0 && c == '/' && (text[index + 1] == '*' || text[index + 1] == '/'))
        state = 1;
    // A quote opens a constant from code only; inside a comment or the other kind of constant it
    // is ordinary text.
    if (state == 0)
        return c == '"' ? 2 : c == '\'' ? 3 : 0;
    // The comment ends after its closing slash: this step returns 0, while syntaxcolour, still
    // given state 1, draws that slash as comment.
    if (state == 1 && c == '/' && index > 0 && text[index - 1] == '*')
        return 0;
    if ((state == 2 && c == '"') || (state == 3 && c == '\''))
        return 0;
    return state;
}

int zt_winbox_insertfont(zt_tbitmap* picture, int sizex, int sizey, int type)
{
    if (picture == nullptr)
        return -1;
    preparepicture(picture);
    // Inserting at index nbfont appends. The call gets the addresses of the count and of the table
    // pointer, so it can change both.
    auto* f = static_cast<zt_twinboxfont*>(
        zt_array_insertcelldebug(&ptr_twinbox.nbfont, reinterpret_cast<void**>(&ptr_twinbox.font),
                                 sizeof(zt_twinboxfont), ptr_twinbox.nbfont, kFile, __LINE__));
    f->bitmap = picture;
    f->sizex = sizex;
    f->sizey = sizey;
    f->type = type;
    setadvances(*f);
    return ptr_twinbox.nbfont - 1;
}

void zt_winbox_freefont()
{
    // The pictures go first because they are reached through the table that the next call
    // releases.
    for (int i = 0; i < ptr_twinbox.nbfont; i++)
        zt_bitmap_free(ptr_twinbox.font[i].bitmap);
    zt_array_freedebug(&ptr_twinbox.nbfont, reinterpret_cast<void**>(&ptr_twinbox.font), kFile, __LINE__);
}

void zt_winbox_replacefont(zt_tbitmap* picture, int sizex, int sizey, int index, int type)
{
    if (picture == nullptr)
        return;
    zt_twinboxfont* f = getfont(index);
    // Once it is not null the picture belongs to this function, even when refused, so the caller
    // must not use it afterwards.
    if (f == nullptr || f->type != type) {
        zt_bitmap_free(picture);
        return;
    }
    preparepicture(picture);
    zt_bitmap_free(f->bitmap);
    *f = zt_twinboxfont{picture, sizex, sizey, type, {}};
    // The new record holds zero advances until this call fills them. The font keeps its index, so
    // indexes held by callers still work.
    setadvances(*f);
}

int zt_winbox_getnamedfont(const char* name)
{
    // A font goes by the name of its picture; among duplicates the lowest index wins.
    for (int i = 0; i < ptr_twinbox.nbfont; i++)
        if (zt_str_cmpcase(zt_bitmap_getname(ptr_twinbox.font[i].bitmap), name) == 0)
            return i;
    return -1;
}

char* zt_winbox_getfontname(int index)
{
    zt_twinboxfont* f = getfont(index);
    return f != nullptr ? zt_bitmap_getname(f->bitmap) : nullptr;
}

int zt_winbox_getfontsizex(int index) { return getfont(index) != nullptr ? getfont(index)->sizex : 0; }
int zt_winbox_getfontsizey(int index) { return getfont(index) != nullptr ? getfont(index)->sizey : 0; }
int zt_winbox_getfonttype(int index) { return getfont(index) != nullptr ? getfont(index)->type : 0; }

int zt_winbox_getfontcellsize(int index, int character)
{
    zt_twinboxfont* f = getfont(index);
    return f != nullptr ? f->cellsize[printable(character)] : 0;
}

int zt_winbox_getfonttextsize(int index, const char* text)
{
    zt_twinboxfont* f = getfont(index);
    if (f == nullptr || text == nullptr)
        return 0;
    int width = 0;
    for (int i = 0; text[i] != 0; i++)
        width += f->cellsize[printable(text[i])];
    return width;
}

void zt_winbox_printfont(const char* text, int x, int y, int font, int colour)
{
    print(text, x, y, font, colour, false);
}

void zt_winbox_printpasswordfont(const char* text, int x, int y, int font, int colour)
{
    print(text, x, y, font, colour, true);
}

void zt_winbox_printfontextended(const char* text, int x, int y, int font, int colour, int darkcolour, int lightcolour,
                                 int flags)
{
    zt_twinboxfont* f = getfont(font);
    if (f == nullptr || text == nullptr)
        return;
    // -1 means a toolkit colour for these two parameters only; in colour it remains the code for
    // Vek source.
    if (darkcolour == -1)
        darkcolour = ptr_twinbox.color0.value;
    if (lightcolour == -1)
        lightcolour = ptr_twinbox.color3.value;
    struct copy
    {
        int dx, dy, colour;
    };
    struct style
    {
        int flag;
        copy under[2];
    };
    const style styles[] = {
        {2, {{-1, -1, colour}, {1, 1, colour}}},
        {4, {{-1, -1, lightcolour}, {1, 1, lightcolour}}},
        {8, {{1, 1, darkcolour}, {0, 0, colour}}},
        {16, {{-1, -1, darkcolour}, {1, 1, lightcolour}}},
    };
    // The first matching row wins, so flags 2 and 8 together print bold only. The copies are drawn
    // before the text, which then lies on top of them.
    for (const style& s : styles)
        if (flags & s.flag) {
            for (const copy& c : s.under)
                zt_winbox_printfont(text, x + c.dx, y + c.dy, font, c.colour);
            zt_winbox_printfont(text, x, y, font, colour);
            // One pixel lower than the plain underline, because each style has a copy or shadow
            // reaching one pixel below the text.
            if (flags & 1)
                underline(text, x, y + f->sizey + 2, *f, colour);
            return;
        }
    // Flags without any known bit, such as 32, print nothing.
    if (flags != 0 && (flags & 1) == 0)
        return;
    zt_winbox_printfont(text, x, y, font, colour);
    if (flags & 1)
        underline(text, x, y + f->sizey + 1, *f, colour);
}

void zt_winbox_inputfont(char* buffer, int length, int x, int y, int bgcolour, int font, int colour)
{
    input(buffer, length, x, y, bgcolour, font, colour, false);
}

void zt_winbox_inputpasswordfont(char* buffer, int length, int x, int y, int bgcolour, int font, int colour)
{
    input(buffer, length, x, y, bgcolour, font, colour, true);
}

int zt_winbox_inputfontdynamic(char* buffer, int length, int x, int y, int bgcolour, int font, int colour)
{
    zt_twinboxfont* f = getfont(font);
    if (f == nullptr || buffer == nullptr)
        return 0;
    // Nothing is kept between calls: the cursor returns to the end of the text each time. The
    // field is drawn before the key is read, so a typed character shows on the next call.
    lineinput in = startinput(buffer, length, x, y, bgcolour, font, colour, false);
    drawfield(in, *f);
    drawcursor(in, *f);
    const int key = zt_keyboard_inkey();
    int size = zt_str_getsize(buffer);
    if (key == 13)
        return 1;
    if (key == 8 && size > 0)
        buffer[size - 1] = 0;
    else if (key >= 32 && key <= 127) {
        // A full text of 511 characters is cut to 510, so the new key replaces its last character;
        // without the cut typekey would refuse the key.
        size = std::min(size, kTextMax - 1);
        buffer[size] = 0;
        typekey(buffer, size, key, true);
    }
    return 0;
}

int zt_gwinbox_insertfont()
{
    // Slot 0 is the picture, which the font then owns; slots 1 to 3 are cell width, cell height
    // and type.
    return zt_winbox_insertfont(static_cast<zt_tbitmap*>(zt_vek_argumentvoid(0)), i(1), i(2), i(3));
}

int zt_gwinbox_freefont()
{
    zt_winbox_freefont();
    return 0;
}

int zt_gwinbox_getnamedfont() { return zt_winbox_getnamedfont(zt_tvekstringargument(0).text); }
void* zt_gwinbox_getfontname() { return zt_winbox_getfontname(i(0)); }

int zt_gwinbox_replacefont()
{
    zt_winbox_replacefont(static_cast<zt_tbitmap*>(zt_vek_argumentvoid(0)), i(1), i(2), i(3), i(4));
    return 0;
}

int zt_gwinbox_getfontsizex() { return zt_winbox_getfontsizex(i(0)); }
int zt_gwinbox_getfontsizey() { return zt_winbox_getfontsizey(i(0)); }
int zt_gwinbox_getfonttype() { return zt_winbox_getfonttype(i(0)); }
int zt_gwinbox_getfontcellsize() { return zt_winbox_getfontcellsize(i(0), i(1)); }
int zt_gwinbox_getfonttextsize() { return zt_winbox_getfonttextsize(i(0), zt_tvekstringargument(1).text); }

int zt_gwinbox_printfont()
{
    zt_winbox_printfont(zt_tvekstringargument(0).text, i(1), i(2), i(3), i(4));
    return 0;
}

int zt_gwinbox_printpasswordfont()
{
    zt_winbox_printpasswordfont(zt_tvekstringargument(0).text, i(1), i(2), i(3), i(4));
    return 0;
}

int zt_gwinbox_printfontextended()
{
    zt_winbox_printfontextended(zt_tvekstringargument(0).text, i(1), i(2), i(3), i(4), i(5), i(6), i(7));
    return 0;
}

int zt_gwinbox_inputfont()
{
    // Without a buffer the input is skipped and the script still gets 0.
    if (auto* buffer = zt_vek_requiredargument<char>(0, kFile, __LINE__))
        zt_winbox_inputfont(buffer, i(1), i(2), i(3), i(4), i(5), i(6));
    return 0;
}

int zt_gwinbox_inputpasswordfont()
{
    if (auto* buffer = zt_vek_requiredargument<char>(0, kFile, __LINE__))
        zt_winbox_inputpasswordfont(buffer, i(1), i(2), i(3), i(4), i(5), i(6));
    return 0;
}

int zt_gwinbox_inputfontdynamic()
{
    auto* buffer = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    return buffer != nullptr ? zt_winbox_inputfontdynamic(buffer, i(1), i(2), i(3), i(4), i(5), i(6)) : 0;
}
