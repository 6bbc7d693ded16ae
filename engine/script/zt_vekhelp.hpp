// Help document writer: scripts write help documents as plain text, as HTML 4.01 or both at
// once. Titles of four levels, paragraphs, comments, code lines, warnings, horizontal lines,
// pictures, whole source files and raw HTML go to every open document. Each title adds an entry
// to the document's index, which the close call writes at the end; the HTML close can also
// append the titles, as script calls, to a contents file from which a help browser is built.
// Colours and, for HTML, custom tag pairs are set per kind of element.
//
// A colour is four ints (a, r, g, b); (255, 0, 0, 0) means "no colour given": a call given it
// uses its style's colour. HTML writes a colour as six lower-case hexadecimal digits of
// r, g and b, each reduced to its low 8 bits; a is never written.
#pragma once
#include <cstdint>

#include "engine/core/zt_str.hpp"

struct zt_tvek;

// Flags of the help state.
constexpr uint32_t ZT_HELP_TEXTOPEN = 2;
constexpr uint32_t ZT_HELP_HTMLOPEN = 4;
constexpr uint32_t ZT_HELP_CREATEINDEX = 8;

// Styles, in the order of the state record.
enum zt_thelpstylekind : int
{
    ZT_HELP_PRINT = 0,
    ZT_HELP_TITL0,
    ZT_HELP_TITL1,
    ZT_HELP_TITL2,
    ZT_HELP_TITL3,
    ZT_HELP_INDEX,
    ZT_HELP_COMNT,
    ZT_HELP_CODES,
    ZT_HELP_WARNG,
    ZT_HELP_NBSTYLE,
};

struct zt_thelpcolor
{
    int32_t a, r, g, b;
};

struct zt_thelpstyle
{
    zt_thelpcolor color;
    char opentag[ZT_STR_SIZE]; // custom HTML tags, empty for the built-in form
    char closetag[ZT_STR_SIZE];
};

struct zt_thelpdocument
{
    char name[ZT_STR_SIZE]; // the file being written
    int32_t handle;
    int32_t line;    // line counter, 1 at open
    int32_t page;    // page counter, 1 at open
    int32_t nbindex; // index: growable array of 512-byte entries in title order
    void* index;
};

struct zt_thelp
{
    uint32_t flags;
    zt_thelpcolor background;
    zt_thelpstyle style[ZT_HELP_NBSTYLE];
    char hlinepicture[ZT_STR_SIZE];
    zt_thelpcolor hlinecolor;
    zt_thelpdocument text;
    zt_thelpdocument html;
    char content[ZT_STR_SIZE]; // contents file of the HTML side, empty for none
    char title[ZT_STR_SIZE];   // HTML document title
};

// All zero when the program starts: every colour (0, 0, 0, 0), every tag empty.
extern zt_thelp ptr_thelp;

void zt_help_setflagcreateindex();
void zt_help_resetflagcreateindex();
void zt_help_setbackgroundcolor(int a, int r, int g, int b);
void zt_help_setstylecolor(int style, int a, int r, int g, int b);
void zt_help_setstylehtmltag(int style, const char* opentag, const char* closetag);
void zt_help_sethlinecolor(const char* picture, int a, int r, int g, int b);

// Opening a document that is already open closes the earlier one first. A document's file
// replaces an old one only at its close, once written whole. The opens answer 0, or -1 when the
// file cannot be written or the earlier document's close failed; the closes 0 (nothing open
// included), or -1 when the document or the contents file could not be written (the console
// says why).
int zt_help_textopen(const char* name);
int zt_help_textclose();
void zt_help_htmlsetcontent(const char* name);
int zt_help_htmlopen(const char* name, const char* title);
int zt_help_htmlclose();

// level 0 to 3.
void zt_help_titl(int level, const char* text, int a, int r, int g, int b);
// style ZT_HELP_PRINT, ZT_HELP_COMNT, ZT_HELP_CODES or ZT_HELP_WARNG.
void zt_help_paragraph(int style, const char* text, int a, int r, int g, int b);
void zt_help_hline(int a, int r, int g, int b);
void zt_help_pictr(const char* name);
void zt_help_ifile(const char* name, int a, int r, int g, int b);
void zt_help_phtml(const char* text);

// Publishes the 39 bindings below to scripts under the names zt_help_<verb>, all as int
// functions (class 0: as global callbacks of the plug-in registry). Answers 0.
int zt_help_ginstall(zt_tvek* vekclass);

// Script bindings: arguments by position; texts of titles, paragraphs and raw HTML as written.
// The opens and closes answer as their functions do, the others 0.
int zt_ghelp_setflagcreateindex();
int zt_ghelp_resetflagcreateindex();
int zt_ghelp_setbackgroundcolor();
int zt_ghelp_setprintcolor();
int zt_ghelp_setprinthtmltag();
int zt_ghelp_settitl0color();
int zt_ghelp_settitl0htmltag();
int zt_ghelp_settitl1color();
int zt_ghelp_settitl1htmltag();
int zt_ghelp_settitl2color();
int zt_ghelp_settitl2htmltag();
int zt_ghelp_settitl3color();
int zt_ghelp_settitl3htmltag();
int zt_ghelp_setindexcolor();
int zt_ghelp_setindexhtmltag();
int zt_ghelp_setcomntcolor();
int zt_ghelp_setcomnthtmltag();
int zt_ghelp_setcodescolor();
int zt_ghelp_setcodeshtmltag();
int zt_ghelp_setwarngcolor();
int zt_ghelp_setwarnghtmltag();
int zt_ghelp_sethlinecolor();
int zt_ghelp_textopen();
int zt_ghelp_textclose();
int zt_ghelp_htmlsetcontent();
int zt_ghelp_htmlopen();
int zt_ghelp_htmlclose();
int zt_ghelp_titl0();
int zt_ghelp_titl1();
int zt_ghelp_titl2();
int zt_ghelp_titl3();
int zt_ghelp_pictr();
int zt_ghelp_print();
int zt_ghelp_comnt();
int zt_ghelp_codes();
int zt_ghelp_warng();
int zt_ghelp_hline();
int zt_ghelp_ifile();
int zt_ghelp_phtml();
