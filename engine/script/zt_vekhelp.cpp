/*
 * Builds help documents as text and HTML side by side from one global state. The open calls start
 * a document and set its flag; the content calls look at the two flags and write the same element,
 * in its own form, to whichever documents are open. Titles also append an entry to that document's
 * in-memory index, with the page estimated by a line counter. The close calls turn the index into
 * the closing pages and links, then free it and put the finished file in place. The bindings at
 * the end unpack script arguments and pass them to the public functions.
 */
#include "engine/script/zt_vekhelp.hpp"

#include <string>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vekbind.hpp"

// The single state behind every call: at most one text and one HTML document are open at a time.
// Being zero at start, style colours begin as (0, 0, 0, 0), which differs from the "no colour"
// value (255, 0, 0, 0), so they count as a set black.
zt_thelp ptr_thelp;

namespace {

constexpr const char kFile[] = "zt_vekhelp.cpp";

// Lines per page of the counters; the page number is printed in the index.
constexpr int kPageLines = 63;
// Compared with the count of source characters, not of the HTML written for them: "&nbsp;"
// advances the column by one.
constexpr int kBreakColumn = 159;
const char* const kIndent = "    ";
const char* const kHtmlIndent = "&nbsp;&nbsp;&nbsp;&nbsp;";
const char* const kHighlightOpen = "<font size=\"3\" color=\"#0000ff\">";

// Serves as a marker for "not given", so a caller who wants real black has to pass another a, for
// example (0, 0, 0, 0).
constexpr zt_thelpcolor kNoColor = {255, 0, 0, 0};

// All four parts must match; (255, 0, 0, 1) already counts as a colour of its own.
bool isnocolor(const zt_thelpcolor& colour)
{
    return colour.a == kNoColor.a && colour.r == kNoColor.r && colour.g == kNoColor.g && colour.b == kNoColor.b;
}

// These flags, not the handles, tell whether a document is open: a handle is 0 at program start
// and negative after a failed open, while the open flag is set in both outcomes of an open.
bool hasflag(uint32_t flag) { return (ptr_thelp.flags & flag) != 0; }

// Six lower-case hexadecimal digits of r, g and b, each cut to 8 bits.
std::string colortext(const zt_thelpcolor& colour)
{
    // The mask comes before the shift so that a part outside 0 to 255 cannot spill into its
    // neighbour: 256 gives 00 and -1 gives ff.
    const uint32_t value = (static_cast<uint32_t>(colour.r) & 0xFF) << 16 |
                           (static_cast<uint32_t>(colour.g) & 0xFF) << 8 | (static_cast<uint32_t>(colour.b) & 0xFF);
    static const char digits[] = "0123456789abcdef";
    std::string text(6, '0');
    // Fills from the last digit to the first, taking four bits a time: r 18, g 52, b 255 make the
    // value 0x1234ff and the text "1234ff".
    for (int i = 5, shift = 0; i >= 0; i--, shift += 4)
        text[static_cast<size_t>(i)] = digits[(value >> shift) & 15];
    return text;
}

// The colour given to a call, or the style's colour when the call gives none.
zt_thelpcolor chosencolor(const zt_thelpcolor& given, const zt_thelpcolor& stylecolor)
{
    // When neither the call nor the style has a colour, the marker itself comes back and colortext
    // turns it into "000000".
    return isnocolor(given) ? stylecolor : given;
}

std::string dectext(int value)
{
    char text[ZT_STR_SIZE];
    zt_str_inttodec(text, value);
    return text;
}

void write(const zt_thelpdocument& document, const std::string& text)
{
    // Writes the bytes without a terminating zero. The result of the write is not looked at here;
    // the answer to the caller comes from closing the file.
    zt_file_write(document.handle, text.data(), static_cast<int>(text.size()));
}

// Counts one line and moves to the next page past 63. The mask works because 63 is six one bits:
// 63 becomes 64, which wraps to 0. Titles, pictures and HTML lines add to the counter directly, so
// the wrap for them waits until the next paragraph: 60 plus a picture's 10 is 70, then 71, which
// wraps to 7 on the new page.
void countline(zt_thelpdocument& document)
{
    document.line++;
    if (document.line > kPageLines) {
        document.line &= kPageLines;
        document.page++;
    }
}

// Plain ASCII ranges, independent of the locale; accented letters above 127 count as neither
// letter nor digit.
bool isalnum8(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Makes one character fit for HTML text. Titles pass blanks as false so the browser may wrap them;
// index entries and paragraphs pass true, because ordinary blanks in a row would collapse into one
// and ruin indentation and alignment.
std::string escapechar(int c, bool blanks)
{
    switch (c) {
    case '&': return "&amp;";
    case ';': return "&#59;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case ' ':
        if (blanks)
            return "&nbsp;";
        break;
    default: break;
    }
    return std::string(1, static_cast<char>(c));
}

std::string escape(const char* text, bool blanks)
{
    std::string out;
    // The cast keeps bytes above 127 positive; escapechar hands them through unchanged, to be read
    // in the character set htmlheader declares.
    for (const char* c = text; *c != 0; c++)
        out += escapechar(static_cast<unsigned char>(*c), blanks);
    return out;
}

// Text escaped with blanks; in highlight mode every character but letters and digits goes into
// a blue font element; with breaks a "<br>" follows a blank or comma past column 159.
std::string escapehighlight(const char* text, bool highlight, bool breaks)
{
    std::string out;
    int column = 0;
    for (const char* p = text; *p != 0; p++) {
        const int c = static_cast<unsigned char>(*p);
        // A blank is neither letter nor digit, so it too gets its own font element around
        // "&nbsp;".
        if (highlight && !isalnum8(c))
            out += kHighlightOpen + escapechar(c, true) + "</font>";
        else
            out += escapechar(c, true);
        // Breaking just after a blank or comma keeps words whole, so a line without either is not
        // broken at all. The first break can come at the 161st character, whose column is 160;
        // since the column is raised again after the reset, later lines can break from their 160th
        // character on.
        if (breaks && (c == ' ' || c == ',') && column > kBreakColumn) {
            out += "<br>";
            column = 0;
        }
        column++;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Documents and their index

// 0, or -1 when the file cannot be written (its writes then go nowhere and its close fails).
int opendocument(zt_thelpdocument& document, const char* name, const char* kind)
{
    // The index is not reset here: it relies on closedocument having freed the one of the earlier
    // document.
    std::string notice = std::string("Creating ") + kind + " document:\"" + name + "\"...";
    zt_winbox_printconsol(notice.c_str());
    zt_str_copy(document.name, name);
    zt_filereplace_open(document.name, &document.handle, false);
    document.line = 1;
    document.page = 1;
    return document.handle < 0 ? -1 : 0;
}

// 0 once the document's file stands whole in place of the old one, -1 when not.
int closedocument(zt_thelpdocument& document)
{
    zt_array_freedebug(&document.nbindex, &document.index, kFile, __LINE__);
    const int answer = zt_filereplace_close(document.name, document.handle);
    document.handle = -1;
    return answer;
}

char* getindex(const zt_thelpdocument& document, int i)
{
    return static_cast<char*>(zt_array_getcell(document.nbindex, document.index, ZT_STR_SIZE, i, 0));
}

// Appends title, " .", dots until the entry is width long, ". " and the page number.
void addindex(zt_thelpdocument& document, const char* prefix, const char* title, int width)
{
    auto* entry = static_cast<char*>(
        zt_array_insertcelldebug(&document.nbindex, &document.index, ZT_STR_SIZE, document.nbindex, kFile, __LINE__));
    zt_str_copy(entry, prefix);
    zt_str_append(entry, title);
    zt_str_append(entry, " .");
    // The second condition ends the padding when the entry is full, where a further append could
    // not bring it to the wanted width.
    while (zt_str_getsize(entry) < width && zt_str_getsize(entry) < ZT_STR_MAXLENGTH)
        zt_str_appendchar(entry, '.');
    zt_str_append(entry, ". ");
    zt_str_appenddec(entry, document.page);
}

// ---------------------------------------------------------------------------------------------
// Titles

struct zt_thelptitlform
{
    int linecount;
    const char* heading;
    const char* font;
    const char* closing;
};

// Indexed by level. The counts match texttitl: levels 0 and 1 have a rule above and below the
// title, making 3 lines, levels 2 and 3 only the one below, making 2.
const zt_thelptitlform kTitl[4] = {
    {3, "<h1><center><b><i>\n", "<font size=\"6\" color=\"#", "</font></i></b></center></h1>\n"},
    {3, "<h2><center><b><u>\n", "<font size=\"5\" color=\"#", "</font></u></b></center></h2>\n"},
    {2, "<h3><b><u>\n", "<font size=\"4\" color=\"#", "</font></u></b></h3>"},
    {2, "<h4><b><u>\n", "<font size=\"3\" color=\"#", "</font></u></b></h4>"},
};

void texttitl(int level, const char* text)
{
    zt_thelpdocument& document = ptr_thelp.text;
    // The indent of 2, 4, 6 or 8 blanks is part of the padded 67 characters, so page numbers line
    // up across levels.
    addindex(document, std::string(static_cast<size_t>(2 * (level + 1)), ' ').c_str(), text, 67);
    // The rule is as long as the title itself: "Intro" gets "=====", or "-----" at level 3.
    const std::string under(static_cast<size_t>(zt_str_getsize(text)), level == 3 ? '-' : '=');
    const std::string margin = level == 0 ? std::string(20, ' ') : std::string();
    if (level < 2)
        write(document, margin + under + "\n");
    write(document, margin + text + "\n" + margin + under + "\n");
    document.line += kTitl[level].linecount;
}

void htmltitl(int level, const char* text, const zt_thelpcolor& given)
{
    // An empty open tag selects the built-in heading. With a custom tag neither the given nor the
    // style's colour is written, so the tag has to carry its own look.
    zt_thelpdocument& document = ptr_thelp.html;
    const zt_thelpstyle& style = ptr_thelp.style[ZT_HELP_TITL0 + level];
    const bool builtin = style.opentag[0] == 0;
    // Has to come before addindex: the count at this moment is the position the new entry will
    // get, and writehtmlindex and writecontent link to that position. The third title, for
    // instance, is named "2" and found by "#2".
    std::string out = "<a name=\"" + dectext(document.nbindex) + "\"></a>";
    if (builtin) {
        const std::string colour = colortext(chosencolor(given, style.color));
        out += kTitl[level].heading + std::string(kTitl[level].font) + colour + "\">";
    }
    const char digit[2] = {static_cast<char>('0' + level), 0};
    // The entry begins with the level digit instead of blanks. The width shrinks by 2 per level
    // because writehtmlindex puts 2 * (level + 1) blanks in place of the digit: level 0 shows 2 +
    // 63 and level 3 shows 8 + 57, both 65 characters before the page part.
    addindex(document, digit, text, 64 - 2 * level);
    out += style.opentag + escape(text, false) + style.closetag;
    if (builtin)
        out += kTitl[level].closing;
    write(document, out);
    document.line++;
}

// ---------------------------------------------------------------------------------------------
// Paragraphs

bool highlightable(int style) { return style == ZT_HELP_PRINT || style == ZT_HELP_CODES; }

// The built-in start of a paragraph; htmlparagraph writes the matching end tags, so both have to
// change together. A highlighted print line gets a font without colour, leaving its letters in the
// body's text colour.
std::string paragraphopening(int style, const zt_thelpcolor& colour, bool highlight)
{
    const std::string font = "<font size=\"3\" color=\"#" + colortext(colour) + "\">";
    if (style == ZT_HELP_CODES)
        return "<tt>" + std::string(kHtmlIndent) + font;
    if (highlight)
        return std::string(kHtmlIndent) + "<font size=\"3\">";
    return kHtmlIndent + font;
}

void htmlparagraph(int style, const char* text, const zt_thelpcolor& given)
{
    zt_thelpdocument& document = ptr_thelp.html;
    const zt_thelpstyle& record = ptr_thelp.style[style];
    const bool builtin = record.opentag[0] == 0;
    bool highlight;
    std::string out;
    if (builtin) {
        // Marking needs both the call and the style to be without colour. As styles start at zero,
        // that takes a style colour explicitly set to (255, 0, 0, 0).
        highlight = highlightable(style) && isnocolor(given) && isnocolor(record.color);
        out = paragraphopening(style, chosencolor(given, record.color), highlight);
    } else {
        // With custom tags the given colour is not written, and its a serves as a switch instead:
        // 1 turns the marking on, so a call with (1, 0, 0, 0) highlights.
        highlight = highlightable(style) && given.a == 1;
    }
    countline(document);
    out += record.opentag + escapehighlight(text, highlight, true) + record.closetag;
    if (builtin)
        out += style == ZT_HELP_CODES ? "</font></tt>\n" : "</font>";
    write(document, out + "<br>\n");
}

// ---------------------------------------------------------------------------------------------
// Included files

// Calls each(line) for every raw line of the file name.
template <typename Each>
void eachline(const char* name, int end, Each each)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    char line[ZT_STR_SIZE];
    int position = 0;
    // The reader moves position forward through the file; end is its size, and a nonzero answer
    // stops the loop.
    while (zt_vek_readrawline(handle, end, line, &position) == 0)
        each(line);
    zt_file_close(handle);
}

// Included lines take the print style's colour but not its custom tags.
void htmlifileline(const char* line, const zt_thelpcolor& given)
{
    const zt_thelpcolor& printcolor = ptr_thelp.style[ZT_HELP_PRINT].color;
    const bool highlight = isnocolor(given) && isnocolor(printcolor);
    std::string out;
    if (!highlight)
        out = "<tt><font size=\"3\" color=\"#" + colortext(chosencolor(given, printcolor)) + "\">";
    // Breaks are off, so a source line stays one line however long it is. The indent goes through
    // the same escape as the text and so becomes four "&nbsp;".
    out += escapehighlight((std::string(kIndent) + line).c_str(), highlight, false);
    if (!highlight)
        out += "</font>";
    write(ptr_thelp.html, out + "</tt><br>\n");
}

// ---------------------------------------------------------------------------------------------
// HTML close

// The title of an HTML index entry: after the level digit, up to the blank before the dot
// leader; empty when the entry has no dot run.
std::string entrytitle(const char* entry)
{
    int p = zt_str_getsize(entry) - 1;
    while (p >= 0 && entry[p] != '.')
        p--;
    if (p < 0)
        return std::string();
    while (p >= 0 && entry[p] == '.')
        p--;
    // An empty title leaves the blank at position 1, which gives an empty string.
    return p > 1 ? std::string(entry + 1, static_cast<size_t>(p - 1)) : std::string();
}

// Works only for HTML entries, which start with the digit htmltitl stored; text entries start with
// blanks.
int entrylevel(const char* entry) { return entry[0] - '0'; }

// Writes a script call per title: title, document title, level and the anchor number used by
// htmltitl. It reads the index and the document title, so it has to run before the index is freed
// and before a new title is stored.
int writecontent()
{
    const zt_thelpdocument& document = ptr_thelp.html;
    zt_thelpdocument content = {};
    zt_str_copy(content.name, ptr_thelp.content);
    // The last argument differs from opendocument's: the contents file is added to rather than
    // begun anew, so several documents can share one.
    zt_filereplace_open(content.name, &content.handle, true);
    for (int i = 0; i < document.nbindex; i++) {
        const char* entry = getindex(document, i);
        write(content, "  zt_help_content \"" + entrytitle(entry) + "\",\"" + ptr_thelp.title + "\"," +
                           std::string(1, entry[0]) + "," + dectext(i) + "\n");
    }
    return zt_filereplace_close(content.name, content.handle);
}

void writehtmlindex()
{
    // The "<tt>" opened here gives all characters the same width, which the dot leaders need to
    // line up; the end written by zt_help_htmlclose closes it.
    const zt_thelpdocument& document = ptr_thelp.html;
    write(document, "<center><b><i><u><font size=\"4\" color=\"#" + colortext(ptr_thelp.style[ZT_HELP_TITL1].color) +
                        "\">\nDocument index\n</font></u></i></b></center><br><tt>\n");
    const std::string indexcolor = colortext(ptr_thelp.style[ZT_HELP_INDEX].color);
    for (int i = 0; i < document.nbindex; i++) {
        const char* entry = getindex(document, i);
        std::string out;
        for (int n = 0; n < 2 * (entrylevel(entry) + 1); n++)
            out += "&nbsp;";
        // Skips the level digit, already turned into indent, and keeps blanks as "&nbsp;" so the
        // padding holds.
        out += "<a href=\"#" + dectext(i) + "\"><font size=\"3\" color=\"" + indexcolor + "\">" +
               escape(entry + 1, true) + "</font></a><br>\n";
        write(document, out);
    }
}

// The print and background colours are fixed into the body tag at this point, so they have to be
// set before the document is opened. The style sheet takes size and margins from the headings,
// leaving the size to the font tags inside them.
std::string htmlheader(const char* title)
{
    return std::string("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n") + "<head>\n" +
           "   <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n" +
           "   <meta name=\"GENERATOR\" content=\"" + zt_quindral_getname() + "\">\n" + "   <title>" +
           (title[0] != 0 ? title : "Html4.01") + "</title>\n" + "<STYLE type=\"text/css\">\n" +
           "h1,h2{font-family:sans-serif;font-style:normal;font-weight:normal;font-size:100%;text-align:center;"
           "text-decoration:none;text-transform:none;margin-top:0px;margin-bottom:0px;margin-left:0px;"
           "margin-right:0px}\n" +
           "h3,h4{font-family:sans-serif;font-style:normal;font-weight:normal;font-size:100%;text-align:left;"
           "text-decoration:none;text-transform:none;margin-top:0px;margin-bottom:0px;margin-left:0px;"
           "margin-right:0px}\n" +
           "</STYLE>\n</head>\n" + "<body text=\"#" + colortext(ptr_thelp.style[ZT_HELP_PRINT].color) +
           "\" bgcolor=\"#" + colortext(ptr_thelp.background) +
           "\" topmargin=\"4\" leftmargin=\"4\" link=\"#000000\" vlink=\"#000000\" alink=\"#000000\">\n" +
           "<font face=\"sans-serif\">\n";
}

void setcolor(zt_thelpcolor& colour, int a, int r, int g, int b) { colour = {a, r, g, b}; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Styles

void zt_help_setflagcreateindex() { ptr_thelp.flags |= ZT_HELP_CREATEINDEX; }

void zt_help_resetflagcreateindex() { ptr_thelp.flags &= ~ZT_HELP_CREATEINDEX; }

void zt_help_setbackgroundcolor(int a, int r, int g, int b) { setcolor(ptr_thelp.background, a, r, g, b); }

void zt_help_setstylecolor(int style, int a, int r, int g, int b)
{
    // Keeps the index inside the style array; an unknown style is ignored without notice.
    if (style >= 0 && style < ZT_HELP_NBSTYLE)
        setcolor(ptr_thelp.style[style].color, a, r, g, b);
}

// An empty open tag brings the built-in form back. The close tag is written in either case, so it
// should be emptied along with it.
void zt_help_setstylehtmltag(int style, const char* opentag, const char* closetag)
{
    if (style < 0 || style >= ZT_HELP_NBSTYLE)
        return;
    zt_str_copy(ptr_thelp.style[style].opentag, opentag);
    zt_str_copy(ptr_thelp.style[style].closetag, closetag);
}

// A picture that is not empty takes precedence over the colour in HTML lines; an empty one selects
// the drawn line.
void zt_help_sethlinecolor(const char* picture, int a, int r, int g, int b)
{
    zt_str_copy(ptr_thelp.hlinepicture, picture);
    setcolor(ptr_thelp.hlinecolor, a, r, g, b);
}

// ---------------------------------------------------------------------------------------------
// Documents

int zt_help_textopen(const char* name)
{
    // Closing comes first, since opendocument overwrites the name and handle the earlier document
    // still needs.
    const int closed = zt_help_textclose();
    const int opened = opendocument(ptr_thelp.text, name, "text");
    // Set even when the open failed: the document then counts as open, its writes go nowhere and
    // its close reports the failure.
    ptr_thelp.flags |= ZT_HELP_TEXTOPEN;
    // Both are 0 or -1, so the combined value is -1 as soon as one of them failed.
    return closed | opened;
}

int zt_help_textclose()
{
    if (!hasflag(ZT_HELP_TEXTOPEN))
        return 0;
    zt_thelpdocument& document = ptr_thelp.text;
    // The index goes at the end because its entries and pages are known only now.
    write(document, "==============\nDocument index\n==============\n");
    for (int i = 0; i < document.nbindex; i++)
        write(document, std::string(getindex(document, i)) + "\n");
    ptr_thelp.flags &= ~ZT_HELP_TEXTOPEN;
    return closedocument(document);
}

// The name is read when an HTML document closes, so it can be set while one is open. It stays in
// force for later documents until set to empty.
void zt_help_htmlsetcontent(const char* name) { zt_str_copy(ptr_thelp.content, name); }

int zt_help_htmlopen(const char* name, const char* title)
{
    // Must precede the copy of the new title: the close may write the earlier document's title to
    // the contents file.
    const int closed = zt_help_htmlclose();
    zt_str_copy(ptr_thelp.title, title);
    const int opened = opendocument(ptr_thelp.html, name, "html");
    write(ptr_thelp.html, htmlheader(ptr_thelp.title));
    ptr_thelp.flags |= ZT_HELP_HTMLOPEN;
    return closed | opened;
}

int zt_help_htmlclose()
{
    if (!hasflag(ZT_HELP_HTMLOPEN))
        return 0;
    // Contents file and index both read the entries, so they come before closedocument. A failure
    // here does not stop the document itself from being finished; it only shows in the answer.
    const int content = ptr_thelp.content[0] != 0 ? writecontent() : 0;
    // Looked up at the close, so the flag's value at that moment decides, whatever it was during
    // writing.
    if (hasflag(ZT_HELP_CREATEINDEX))
        writehtmlindex();
    write(ptr_thelp.html, "</tt><br><br><br><br>\n</html>\n");
    ptr_thelp.flags &= ~ZT_HELP_HTMLOPEN;
    return content | closedocument(ptr_thelp.html);
}

// ---------------------------------------------------------------------------------------------
// Content

void zt_help_titl(int level, const char* text, int a, int r, int g, int b)
{
    // Protects the lookups by level in the title table and in the styles, where the four title
    // styles follow one another.
    if (level < 0 || level > 3)
        return;
    if (hasflag(ZT_HELP_TEXTOPEN))
        texttitl(level, text);
    if (hasflag(ZT_HELP_HTMLOPEN))
        htmltitl(level, text, {a, r, g, b});
}

void zt_help_paragraph(int style, const char* text, int a, int r, int g, int b)
{
    // Turns away the title and index styles, which have their own writers. In the text document
    // the four accepted styles look the same.
    if (style != ZT_HELP_PRINT && style != ZT_HELP_COMNT && style != ZT_HELP_CODES && style != ZT_HELP_WARNG)
        return;
    if (hasflag(ZT_HELP_TEXTOPEN)) {
        write(ptr_thelp.text, std::string(kIndent) + text + "\n");
        countline(ptr_thelp.text);
    }
    if (hasflag(ZT_HELP_HTMLOPEN))
        htmlparagraph(style, text, {a, r, g, b});
}

void zt_help_hline(int a, int r, int g, int b)
{
    if (hasflag(ZT_HELP_TEXTOPEN))
        write(ptr_thelp.text, std::string(254, '=') + "\n");
    if (!hasflag(ZT_HELP_HTMLOPEN))
        return;
    // The picture replaces the drawn line and the colour given to the call is then unused.
    if (ptr_thelp.hlinepicture[0] != 0) {
        write(ptr_thelp.html,
              std::string("<center><img SRC=\"") + ptr_thelp.hlinepicture + "\" border=\"0\"></center><br>\n");
    } else {
        const std::string colour = colortext(chosencolor({a, r, g, b}, ptr_thelp.hlinecolor));
        write(ptr_thelp.html, "<font size=\"3\" color=\"#" + colour + "\">" + std::string(80, '=') + "</font><br>\n");
    }
    ptr_thelp.html.line++;
}

void zt_help_pictr(const char* name)
{
    if (hasflag(ZT_HELP_TEXTOPEN))
        write(ptr_thelp.text, std::string("[Picture=") + name + "]\n");
    if (hasflag(ZT_HELP_HTMLOPEN)) {
        write(ptr_thelp.html, std::string("<center><img SRC=\"") + name + "\" border=\"0\"></center><br>\n");
        // A picture is reckoned as ten lines of the page; the wrap to a new page is left to the
        // next counted paragraph.
        ptr_thelp.html.line += 10;
    }
}

void zt_help_ifile(const char* name, int a, int r, int g, int b)
{
    // An empty file, or one whose size is reported as zero or less, adds nothing to either
    // document.
    const int end = zt_file_getsize(name);
    if (end <= 0)
        return;
    // Each open document reads the file in a pass of its own.
    if (hasflag(ZT_HELP_TEXTOPEN))
        eachline(name, end, [](const char* line) { write(ptr_thelp.text, std::string(kIndent) + line + "\n"); });
    if (hasflag(ZT_HELP_HTMLOPEN)) {
        const zt_thelpcolor given = {a, r, g, b};
        eachline(name, end, [&given](const char* line) { htmlifileline(line, given); });
    }
}

// Passes the text on unescaped, so tags in it take effect; the text document gets nothing.
void zt_help_phtml(const char* text)
{
    if (hasflag(ZT_HELP_HTMLOPEN))
        write(ptr_thelp.html, std::string(text) + "\n");
}

// ---------------------------------------------------------------------------------------------
// Script bindings: names, tags and titles are read as the argument's string value, texts of the
// document as written (zt_vek_getargumentstringonly), colours as four ints.

namespace {

// Takes four arguments in a row as a, r, g and b, beginning at first: 0 for calls with a colour
// alone, 1 where a text or name comes before it.
zt_thelpcolor colorarguments(int first)
{
    return {zt_vek_argumentint(first), zt_vek_argumentint(first + 1), zt_vek_argumentint(first + 2),
            zt_vek_argumentint(first + 3)};
}

int stylecolorbinding(int style)
{
    const zt_thelpcolor c = colorarguments(0);
    zt_help_setstylecolor(style, c.a, c.r, c.g, c.b);
    return 0;
}

int styletagbinding(int style)
{
    // The temporary arguments live until the end of the full statement, so their texts stay
    // readable throughout the call. The other bindings that pass .text directly rely on the same
    // rule.
    zt_help_setstylehtmltag(style, zt_tvekstringargument(0).text, zt_tvekstringargument(1).text);
    return 0;
}

int titlbinding(int level)
{
    const zt_thelpcolor c = colorarguments(1);
    // Reads the text as written in the script, unlike names and tags, which are evaluated to a
    // string value.
    zt_help_titl(level, zt_tvekstringargument(0, zt_vek_getargumentstringonly).text, c.a, c.r, c.g, c.b);
    return 0;
}

int paragraphbinding(int style)
{
    const zt_thelpcolor c = colorarguments(1);
    zt_help_paragraph(style, zt_tvekstringargument(0, zt_vek_getargumentstringonly).text, c.a, c.r, c.g, c.b);
    return 0;
}

} // namespace

int zt_ghelp_setflagcreateindex()
{
    zt_help_setflagcreateindex();
    return 0;
}

int zt_ghelp_resetflagcreateindex()
{
    zt_help_resetflagcreateindex();
    return 0;
}

int zt_ghelp_setbackgroundcolor()
{
    const zt_thelpcolor c = colorarguments(0);
    zt_help_setbackgroundcolor(c.a, c.r, c.g, c.b);
    return 0;
}

int zt_ghelp_setprintcolor() { return stylecolorbinding(ZT_HELP_PRINT); }

int zt_ghelp_setprinthtmltag() { return styletagbinding(ZT_HELP_PRINT); }

int zt_ghelp_settitl0color() { return stylecolorbinding(ZT_HELP_TITL0); }

int zt_ghelp_settitl0htmltag() { return styletagbinding(ZT_HELP_TITL0); }

int zt_ghelp_settitl1color() { return stylecolorbinding(ZT_HELP_TITL1); }

int zt_ghelp_settitl1htmltag() { return styletagbinding(ZT_HELP_TITL1); }

int zt_ghelp_settitl2color() { return stylecolorbinding(ZT_HELP_TITL2); }

int zt_ghelp_settitl2htmltag() { return styletagbinding(ZT_HELP_TITL2); }

int zt_ghelp_settitl3color() { return stylecolorbinding(ZT_HELP_TITL3); }

int zt_ghelp_settitl3htmltag() { return styletagbinding(ZT_HELP_TITL3); }

int zt_ghelp_setindexcolor() { return stylecolorbinding(ZT_HELP_INDEX); }

int zt_ghelp_setindexhtmltag() { return styletagbinding(ZT_HELP_INDEX); }

int zt_ghelp_setcomntcolor() { return stylecolorbinding(ZT_HELP_COMNT); }

int zt_ghelp_setcomnthtmltag() { return styletagbinding(ZT_HELP_COMNT); }

int zt_ghelp_setcodescolor() { return stylecolorbinding(ZT_HELP_CODES); }

int zt_ghelp_setcodeshtmltag() { return styletagbinding(ZT_HELP_CODES); }

int zt_ghelp_setwarngcolor() { return stylecolorbinding(ZT_HELP_WARNG); }

int zt_ghelp_setwarnghtmltag() { return styletagbinding(ZT_HELP_WARNG); }

int zt_ghelp_sethlinecolor()
{
    // Held in a variable so that its text lasts until the call two lines below.
    const zt_tvekstringargument name(0);
    const zt_thelpcolor c = colorarguments(1);
    zt_help_sethlinecolor(name.text, c.a, c.r, c.g, c.b);
    return 0;
}

int zt_ghelp_textopen() { return zt_help_textopen(zt_tvekstringargument(0).text); }

int zt_ghelp_textclose() { return zt_help_textclose(); }

int zt_ghelp_htmlsetcontent()
{
    zt_help_htmlsetcontent(zt_tvekstringargument(0).text);
    return 0;
}

int zt_ghelp_htmlopen() { return zt_help_htmlopen(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_ghelp_htmlclose() { return zt_help_htmlclose(); }

int zt_ghelp_titl0() { return titlbinding(0); }

int zt_ghelp_titl1() { return titlbinding(1); }

int zt_ghelp_titl2() { return titlbinding(2); }

int zt_ghelp_titl3() { return titlbinding(3); }

int zt_ghelp_pictr()
{
    zt_help_pictr(zt_tvekstringargument(0).text);
    return 0;
}

int zt_ghelp_print() { return paragraphbinding(ZT_HELP_PRINT); }

int zt_ghelp_comnt() { return paragraphbinding(ZT_HELP_COMNT); }

int zt_ghelp_codes() { return paragraphbinding(ZT_HELP_CODES); }

int zt_ghelp_warng() { return paragraphbinding(ZT_HELP_WARNG); }

int zt_ghelp_hline()
{
    const zt_thelpcolor c = colorarguments(0);
    zt_help_hline(c.a, c.r, c.g, c.b);
    return 0;
}

int zt_ghelp_ifile()
{
    const zt_tvekstringargument name(0);
    const zt_thelpcolor c = colorarguments(1);
    zt_help_ifile(name.text, c.a, c.r, c.g, c.b);
    return 0;
}

int zt_ghelp_phtml()
{
    zt_help_phtml(zt_tvekstringargument(0, zt_vek_getargumentstringonly).text);
    return 0;
}

int zt_help_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with its function. Scripts call these by name, so a changed string
    // breaks them, and a new binding is reachable from scripts only once it has a row here. Being
    // static, the table stays in place after the return.
    static const zt_tvekbinding bindings[] = {
        {"zt_help_setflagcreateindex", zt_ghelp_setflagcreateindex},
        {"zt_help_resetflagcreateindex", zt_ghelp_resetflagcreateindex},
        {"zt_help_setbackgroundcolor", zt_ghelp_setbackgroundcolor},
        {"zt_help_setprintcolor", zt_ghelp_setprintcolor},
        {"zt_help_setprinthtmltag", zt_ghelp_setprinthtmltag},
        {"zt_help_settitl0color", zt_ghelp_settitl0color},
        {"zt_help_settitl0htmltag", zt_ghelp_settitl0htmltag},
        {"zt_help_settitl1color", zt_ghelp_settitl1color},
        {"zt_help_settitl1htmltag", zt_ghelp_settitl1htmltag},
        {"zt_help_settitl2color", zt_ghelp_settitl2color},
        {"zt_help_settitl2htmltag", zt_ghelp_settitl2htmltag},
        {"zt_help_settitl3color", zt_ghelp_settitl3color},
        {"zt_help_settitl3htmltag", zt_ghelp_settitl3htmltag},
        {"zt_help_setindexcolor", zt_ghelp_setindexcolor},
        {"zt_help_setindexhtmltag", zt_ghelp_setindexhtmltag},
        {"zt_help_setcomntcolor", zt_ghelp_setcomntcolor},
        {"zt_help_setcomnthtmltag", zt_ghelp_setcomnthtmltag},
        {"zt_help_setcodescolor", zt_ghelp_setcodescolor},
        {"zt_help_setcodeshtmltag", zt_ghelp_setcodeshtmltag},
        {"zt_help_setwarngcolor", zt_ghelp_setwarngcolor},
        {"zt_help_setwarnghtmltag", zt_ghelp_setwarnghtmltag},
        {"zt_help_sethlinecolor", zt_ghelp_sethlinecolor},
        {"zt_help_textopen", zt_ghelp_textopen},
        {"zt_help_textclose", zt_ghelp_textclose},
        {"zt_help_htmlsetcontent", zt_ghelp_htmlsetcontent},
        {"zt_help_htmlopen", zt_ghelp_htmlopen},
        {"zt_help_htmlclose", zt_ghelp_htmlclose},
        {"zt_help_titl0", zt_ghelp_titl0},
        {"zt_help_titl1", zt_ghelp_titl1},
        {"zt_help_titl2", zt_ghelp_titl2},
        {"zt_help_titl3", zt_ghelp_titl3},
        {"zt_help_pictr", zt_ghelp_pictr},
        {"zt_help_print", zt_ghelp_print},
        {"zt_help_comnt", zt_ghelp_comnt},
        {"zt_help_codes", zt_ghelp_codes},
        {"zt_help_warng", zt_ghelp_warng},
        {"zt_help_hline", zt_ghelp_hline},
        {"zt_help_ifile", zt_ghelp_ifile},
        {"zt_help_phtml", zt_ghelp_phtml},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
