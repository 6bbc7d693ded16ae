/*
 * Turns a window description into lines of program text in an open file.
 * zt_winbox_windoweditorwritesource runs one Writer per language; writec and writevek queue pieces
 * in its single line buffer, and end() sends the finished line to the file, so pieces must be
 * added in reading order. Banner, flags and argument lists are shared in Writer and take their
 * differences from a Language record, while kArguments decides which properties a control type
 * passes and in which order. The description itself is left unchanged.
 */
#include "engine/gui/zt_winboxwbsource.hpp"

#include "engine/gui/zt_winboxwbressource.hpp"

#include <cstring>

namespace {
constexpr int kPosx = -2;
constexpr int kPosy = -3;
constexpr int kEnd = -1;
// The scrollers have the longest rows, ten arguments and the end marker. A shorter row's tail is
// filled with 0, which is the name property, so a row without kEnd would print the name again. The
// markers are negative to stay apart from property indexes.
constexpr int kMaxArguments = 11;

// The arguments after the window, per type: properties by index, kPosx and kPosy for the
// position; name and text are the text arguments.
constexpr int kArguments[ZT_WBEDITOR_NBTYPE][kMaxArguments] = {
    // Text
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_shortcut, kEnd},
    // Checkbox, Invcheckbox
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_mask,
     zt_wbeditorproperty_comp, zt_wbeditorproperty_long, zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_mask,
     zt_wbeditorproperty_comp, zt_wbeditorproperty_long, zt_wbeditorproperty_shortcut, kEnd},
    // Button, Invisiblebutton
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, zt_wbeditorproperty_bitmap, kPosx, kPosy,
     zt_wbeditorproperty_sizex, zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, zt_wbeditorproperty_bitmap, kPosx, kPosy,
     zt_wbeditorproperty_sizex, zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    // Intinput
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_min, zt_wbeditorproperty_max, zt_wbeditorproperty_long, zt_wbeditorproperty_shortcut, kEnd},
    // Charinput
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_char, zt_wbeditorproperty_shortcut, kEnd},
    // Line
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_shortcut, kEnd},
    // Color
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_alpha,
     zt_wbeditorproperty_red, zt_wbeditorproperty_green, zt_wbeditorproperty_blue, zt_wbeditorproperty_shortcut, kEnd},
    // Box, Blackbox, Whitebox, Groupbox
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    // Hscroller, Vscroller
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_ptrmin,
     zt_wbeditorproperty_ptrmax, zt_wbeditorproperty_comp, zt_wbeditorproperty_long, zt_wbeditorproperty_inertia,
     zt_wbeditorproperty_shortcut, kEnd},
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_ptrmin,
     zt_wbeditorproperty_ptrmax, zt_wbeditorproperty_comp, zt_wbeditorproperty_long, zt_wbeditorproperty_inertia,
     zt_wbeditorproperty_shortcut, kEnd},
    // Simplebutton
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_sizey, zt_wbeditorproperty_shortcut, kEnd},
    // Charinputpassword
    {zt_wbeditorproperty_name, zt_wbeditorproperty_text, kPosx, kPosy, zt_wbeditorproperty_sizex,
     zt_wbeditorproperty_char, zt_wbeditorproperty_shortcut, kEnd},
};

// How a section writes what differs between C and Vek.
struct Language
{
    const char* kind;     // the banner's kind of file
    int rule;             // equal signs in the banner's rules
    const char* textlead; // before a text argument's opening quote
};
// The rule is as wide as the banner's sentence, which has 67 characters besides the kind: 10 + 67
// = 77 for C and 12 + 67 = 79 for Vek. Changing the kind or the sentence needs a new count here.
constexpr Language kC = {"C resource", 77, ""};
constexpr Language kVek = {"Vek resource", 79, "string::"};

// Pieces gather in line until end() writes them; the adding methods return the writer so that a
// statement reads as one chain. The window and the handle are borrowed. The line is started once
// per writer, and the code counts on each write leaving it empty for the next.
struct Writer
{
    const zt_twbeditorwindow* window;
    int handle;
    const Language* language;
    zt_twbeditorline line;

    Writer& add(const char* piece)
    {
        zt_winbox_windoweditorlineadd(&line, piece);
        return *this;
    }
    Writer& dec(int value)
    {
        zt_winbox_windoweditorlineadddec(&line, value);
        return *this;
    }
    Writer& text(const char* value) { return add(language->textlead).add("\"").add(value).add("\""); }
    // Without a menu the generated code declares no menu variable, so the argument becomes a plain
    // 0.
    Writer& menu() { return add(window->menuname[0] != 0 ? window->menuname : "0"); }
    void end() { zt_winbox_windoweditorlinewrite(&line, handle); }
    void empty() { end(); }
    void flags();
    void banner();
    void arguments(const zt_twbeditorressource& ressource, bool first);
};

// The window flags as the sum of their names; a value with none of the three bits is written
// as its number.
void Writer::flags()
{
    static const char* const names[] = {"zt_wbwindow_flagnoheader", "zt_wbwindow_flaglockposx",
                                        "zt_wbwindow_flaglockposy"};
    if (window->flag == 0) {
        add("zt_wbwindow_flagnone");
        return;
    }
    // Without this case a value such as 8 would print nothing and leave an empty argument in the
    // generated call.
    if ((window->flag & 7) == 0) {
        dec(window->flag);
        return;
    }
    // Flag 5 has bits 0 and 2 and gives zt_wbwindow_flagnoheader|zt_wbwindow_flaglockposy; joined
    // keeps the bar away from the front.
    bool joined = false;
    for (int bit = 0; bit < 3; bit++) {
        if ((window->flag & (1 << bit)) == 0)
            continue;
        if (joined)
            add("|");
        add(names[bit]);
        joined = true;
    }
}

void Writer::banner()
{
    char rule[128] = "/* ";
    // The longer rule takes 3 + 79 + 3 characters and a terminator, 86 of the 128 bytes; a wider
    // one has room for 121 equal signs at most.
    std::memset(rule + 3, '=', static_cast<size_t>(language->rule));
    std::strcpy(rule + 3 + language->rule, " */");
    add(rule).end();
    add("/* ").add(language->kind).add(" - File generated by Quindral Zt: paste it where the window is used */").end();
    add(rule).end();
    empty();
}

// The type must have passed valid(), because it indexes the table unchecked. first tells whether
// the list opens the parentheses: C has already written the window there and passes false, Vek has
// the window before the arrow and passes true. A Text named t1 reading Hi at 10, 20 with shortcut
// 0 gives ,"t1","Hi",10,20,0 in C.
void Writer::arguments(const zt_twbeditorressource& ressource, bool first)
{
    for (const int argument : kArguments[ressource.type]) {
        if (argument == kEnd)
            break;
        if (!first)
            add(",");
        first = false;
        // The position markers must be caught before the property lookup, which they would enter
        // as negative indexes. Name and text are quoted; the rest is pasted bare, so that 64 or
        // &value stays an expression.
        if (argument == kPosx)
            dec(ressource.posx);
        else if (argument == kPosy)
            dec(ressource.posy);
        else if (argument == zt_wbeditorproperty_name || argument == zt_wbeditorproperty_text)
            text(zt_winbox_windoweditorproperty(&ressource, argument));
        else
            add(zt_winbox_windoweditorproperty(&ressource, argument));
    }
}

// Outside this range kArguments has no row and the operation name is null, so both writers skip
// the resource before building its creation call.
bool valid(const zt_twbeditorressource& ressource)
{
    return ressource.type >= 0 && ressource.type < ZT_WBEDITOR_NBTYPE;
}

void writec(Writer& w)
{
    const zt_twbeditorwindow* win = w.window;
    const char* W = win->ptrwindowname;
    const char* B = win->bitmapname;
    w.banner();
    w.add("  zt_twbwindow *").add(W).add(";").end();
    if (win->menuname[0] != 0)
        w.add("  zt_twinboxmenu *").add(win->menuname).add(";").end();
    w.add("  zt_tbitmap *").add(B).add(";").end();
    w.add("  zt_int x,y;").end();
    w.empty();
    // The bitmap comes first because the window is built on it. The size stays in layout units:
    // zt_winbox_windowcreatebitmap makes 514 x 258 pixels of 256 x 128, or 514 x 276 with a menu.
    w.add("  ").add(B).add("=zt_winbox_windowcreatebitmap(").text(win->windowname).add(",").dec(win->sizex).add(",");
    w.dec(win->sizey).add(",").menu();
    w.add(",zt_winbox_getcolor1(),zt_winbox_getcolor2(),zt_winbox_getcolor3());").end();
    w.add("  ").add(W).add("=zt_winbox_windowcreate(").text(win->windowname).add(",").add(B).add(",").menu().add(",");
    w.flags();
    // The pair -1, -1 makes zt_winbox_windowcreate centre the window on the screen.
    w.add(",-1,-1);").end();
    w.empty();
    for (int i = 0; i < win->nbressource; i++) {
        const zt_twbeditorressource& r = win->ressource[i];
        if (!valid(r))
            continue;
        w.add("  ").add(zt_winbox_windoweditortypeoperation(r.type)).add("(").add(W);
        w.arguments(r, false);
        w.add(");").end();
    }
    w.empty();
    w.add("  x=-1;").end();
    w.add("  y=-1;").end();
    w.add("  do").end();
    w.add("  {").end();
    w.add("    zt_keyboard_inkey();").end();
    for (int i = 0; i < win->nbressource; i++) {
        w.add("    if(zt_winbox_windowtestressource(").add(W).add(",").text(win->ressource[i].name).add(")!=0)").end();
        w.add("    {").end();
        w.add("    }").end();
    }
    w.add("    zt_winbox_windowdisplay(").add(W).add(");").end();
    w.add("  }while(zt_winbox_windowtest(").add(W).add(",&x,&y)!=-1);").end();
    w.empty();
    // The kill also frees the bitmap and the menu, so the fragment has no statements of its own
    // for them.
    w.add("  zt_winbox_windowkill(").add(W).add(");").end();
    w.empty();
}

// The method name of a toolkit operation: without its "zt_winbox_" prefix.
const char* method(int type) { return zt_winbox_windoweditortypeoperation(type) + std::strlen("zt_winbox_"); }

// Follows writec step by step, so a change to the generated program belongs in both. The bitmap
// and the window are created through the class, the controls are then called on the window
// variable.
void writevek(Writer& w)
{
    const zt_twbeditorwindow* win = w.window;
    const char* W = win->ptrwindowname;
    const char* B = win->bitmapname;
    w.banner();
    w.add("  dim ").add(W).add(",zt_twbwindow:useclass ").add(W).add(",zt_winbox").end();
    if (win->menuname[0] != 0)
        w.add("  dim ").add(win->menuname).add(",zt_twinboxmenu").end();
    w.add("  dim ").add(B).add(",zt_tbitmap").end();
    w.add("  dim x").end();
    w.add("  dim y,int").end();
    w.empty();
    w.add("  ").add(B).add("=zt_winbox::windowcreatebitmap(").text(win->windowname).add(",").dec(win->sizex).add(",");
    w.dec(win->sizey).add(",").menu();
    w.add(",zt_winbox::getcolor1(),zt_winbox::getcolor2(),zt_winbox::getcolor3())").end();
    w.add("  ").add(W).add("=zt_winbox::windowcreate(").text(win->windowname).add(",").add(B).add(",").menu();
    w.add(",").flags();
    w.add(",-1,-1)").end();
    w.empty();
    for (int i = 0; i < win->nbressource; i++) {
        const zt_twbeditorressource& r = win->ressource[i];
        if (!valid(r))
            continue;
        // The window stands before the arrow, so the operation loses its prefix and the argument
        // list opens without a comma.
        w.add("  ").add(W).add("->").add(method(r.type)).add("(");
        w.arguments(r, true);
        w.add(")").end();
    }
    w.empty();
    w.add("  x=-1").end();
    w.add("  y=-1").end();
    w.add("  do").end();
    w.add("    zt_keyboard::inkey()").end();
    for (int i = 0; i < win->nbressource; i++) {
        w.add("    if(").add(W).add("->windowtestressource(").text(win->ressource[i].name).add("),!=,0)").end();
        w.add("    endif").end();
    }
    w.add("    ").add(W).add("->windowdisplay()").end();
    w.add("  loopwhile(").add(W).add("->windowtest(x,y),!=,-1)").end();
    w.empty();
    w.add("  ").add(W).add("->windowkill()").end();
}
} // namespace

// The handle must be open for writing and is left open. Each language gets a fresh Writer, so no
// line state passes from the C section to the Vek section.
void zt_winbox_windoweditorwritesource(const zt_twbeditorwindow* window, int handle)
{
    Writer c{window, handle, &kC, {}};
    zt_winbox_windoweditorlinestart(&c.line);
    writec(c);
    Writer vek{window, handle, &kVek, {}};
    zt_winbox_windoweditorlinestart(&vek.line);
    writevek(vek);
}
