// Source lines and statement fields: the engine's two text primitives. The line readers take one
// line at a time from an open file, a block of memory or a text document, as 8-bit characters or
// 16-bit little-endian units; the field splitters cut a statement or data line into its fields.
//
// Readers: the caller's line buffer (512 bytes, or 512 units for the 16-bit forms) is emptied and
// receives the line without its line feed. position is a byte offset from the start of the file
// or block (the 16-bit forms advance it by 2 per unit; the 16-bit memory forms work on whole units
// and clear the lowest bit of an odd position); end is the byte offset where reading stops. One
// call consumes at most 511 units, so a longer physical line comes back in pieces. Raw readers
// drop carriage returns and zeros and turn tabs into spaces; interpreting readers also follow
// quotes and drop comments (and everything after a carriage return). Result 0 when a line was read
// (possibly empty), -1 when nothing is left (position negative or at/past the end, nothing
// changed) or when a file read failed (position past the failed unit, line emptied).
//
// Splitters: field 0 is the first word, the later fields are separated from it by spaces (or an
// opening bracket) and from each other by commas; quoted parts keep spaces, commas and brackets,
// and a doubled quote stands for one. The result is -1 for a missing field, else the separator
// code (0, 32 or 44) with 128 added when the field held a quoted part. out must hold as many
// units as line plus the terminator.
#pragma once

#include "engine/files/zt_texteditor.hpp"

int zt_vek_readrawline(int handle, int end, char* line, int* position);
int zt_vek_unicodereadrawline(int handle, int end, unsigned short* line, int* position);
int zt_vek_readvirtualrawline(const char* block, int end, char* line, int* position);
int zt_vek_unicodereadvirtualrawline(const unsigned short* block, int end, unsigned short* line, int* position);
int zt_vek_readline(int handle, int end, char* line, int* position);
// As zt_vek_readline, but one call consumes the whole physical line, which a line feed, a
// carriage return or both end, and squeezes its blanks outside quotes: none at either end, one
// for a run, as blanks around fields do not count. ZT_VEK_LINEHOLDSNUL when the line holds a NUL
// byte, and ZT_VEK_LINETOOLONG when what it keeps of it (comments dropped, blanks squeezed) passes
// 511 characters (line emptied, position past the line), so that a reader refuses the line where
// the other readers hand it out in pieces or drop its NULs.
int zt_vek_readwholeline(int handle, int end, char* line, int* position);
// The same for zt_vek_unicodereadline, in units.
int zt_vek_unicodereadwholeline(int handle, int end, unsigned short* line, int* position);
constexpr int ZT_VEK_LINETOOLONG = -2;
constexpr int ZT_VEK_LINEHOLDSNUL = -3;
// What zt_vek_readwholeline keeps of one line of text (size bytes without a line end) into line:
// 0, ZT_VEK_LINEHOLDSNUL or ZT_VEK_LINETOOLONG (line emptied).
int zt_vek_keepline(const char* text, int size, char* line);
// Names a line that a reader refuses in red on the console: "what, line N of path".
void zt_vek_reportline(const char* what, int number, const char* path);
// What zt_vek_reportline says of a line whose text passes the 511 characters of an engine string,
// of one with a field that does, and of one that holds a NUL byte (a unit 0).
constexpr const char* ZT_VEK_LINETOOLONGTEXT = "Line too long (more than 511 characters)";
constexpr const char* ZT_VEK_FIELDTOOLONGTEXT = "Field too long (more than 511 characters)";
constexpr const char* ZT_VEK_LINEHOLDSNULTEXT = "Line holds a NUL character";
// Names the line on the console when result is ZT_VEK_LINETOOLONG or ZT_VEK_LINEHOLDSNUL, which
// refuse it; answers whether it did.
bool zt_vek_refuseline(int result, int number, const char* path);
int zt_vek_unicodereadline(int handle, int end, unsigned short* line, int* position);
int zt_vek_readvirtualline(const char* block, int end, char* line, int* position);
int zt_vek_unicodereadvirtualline(const unsigned short* block, int end, unsigned short* line, int* position);
// index: the document line to read, from 0; -1 once it reaches the document's line count.
int zt_vek_readwbtexteditorline(zt_ttexteditor* document, char* line, int* index);

int zt_vek_getfield(char* out, const char* line, int field);
// The characters zt_vek_getfield writes into out for the field (the terminator aside), whatever it
// answers, a call's closing bracket that it takes back after included: more than 511 do not fit
// an engine text.
int zt_vek_getfieldsize(const char* line, int field);
// The codes zt_vek_getfield gives for fields 0, 1, 2 ... of line, at most max of them and up to
// the first -1, found in one walk of the line; answers how many were stored.
int zt_vek_getfieldcodes(const char* line, int* codes, int max);
int zt_vek_unicodegetfield(unsigned short* out, const unsigned short* line, int field);
