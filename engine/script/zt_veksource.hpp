// Source reader of the Vek compiler: a source file and the files it includes, as one text of
// lines each ending in a line feed (a file's lines end with LF, CR LF or CR alone). A line is read
// whole: one that a document's line does not hold (511 characters, a tab taking three) is handed
// to the compiler as what the compiler keeps of it, without its comment and the blanks around its
// fields; when that still passes 511 characters, or when the line holds a NUL byte, the source is
// refused whole, as a compile error at the line. An "include" line stays in the text; the named
// file is first tried as a precompiled header (nothing is inserted when it loads), else read the
// same way and its text inserted right after the include line. Files are read through the file
// layer (memory files, then archives, then the disc inside its root). An include of a file that
// is already being read, or nested more than 32 deep, is not followed, so that no include cycle
// recurses without end.
//
// A source map says where each line of such a text comes from (file and line there), so that
// reports can name the file and count its own lines through includes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/zt_str.hpp"

// Paged console output of the toolchain, or any printer of one console line.
using zt_vek_printfunction = void (*)(const char* text);

constexpr int ZT_VEK_MAXINCLUDEDEPTH = 32;

// Consecutive lines of a text that are consecutive lines of one file (text lines count from 1).
struct zt_tveksourcerun
{
    int32_t first;    // first line of the text
    int32_t count;    // lines of the text
    int32_t fileline; // line of the file that the first one is
    char file[ZT_STR_SIZE];
};

struct zt_tveksourcemap
{
    std::vector<zt_tveksourcerun> runs;

    // The next line of the text is line fileline of file.
    void add(const char* file, int fileline);
    // The text of other follows this map's text.
    void append(const zt_tveksourcemap& other);
    // The run holding text line line; past the end the last run; null for an empty map.
    const zt_tveksourcerun* find(int line) const;
    int lines() const { return runs.empty() ? 0 : runs.back().first + runs.back().count - 1; }
};

// The text the compiler is handed for one line of size bytes (without its end), into line (512
// bytes): the line as written where a document's line holds it (511 characters, a tab taking
// three, as a text file's document shows it), else what the compiler keeps of it, without its
// comment and the blanks around its fields (zt_vek_keepline). 0, or what refuses the line:
// ZT_VEK_LINEHOLDSNUL for a NUL byte, ZT_VEK_LINETOOLONG when what is kept passes 511 characters.
int zt_vek_sourceline(const char* text, int size, char* line);

// Reads name with its includes into a new heap text (owned by the caller) and its size; a
// missing or empty file, or a refused source, gives size 0 and no text. print receives the
// notices ("Including:" lines); null prints them on the console. When map is given, the origins
// of the text's lines are added to it.
char* zt_vek_readsource(const char* name, int* size, char** text, zt_vek_printfunction print,
                        zt_tveksourcemap* map = nullptr);
