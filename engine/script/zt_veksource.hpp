// Source reader of the Vek compiler: a source file and the files it includes, as one text of
// lines each ending in a line feed (carriage returns dropped, a line longer than 511 bytes in
// pieces of 511). An "include" line stays in the text; the named file is first tried as a
// precompiled header (nothing is inserted when it loads), else read the same way and its text
// inserted right after the include line. Files are read through the file layer (memory files,
// then archives, then the disc inside its root). An include of a file that is already being
// read, or nested more than 32 deep, is not followed, so that no include cycle recurses without
// end.
#pragma once

// Paged console output of the toolchain, or any printer of one console line.
using zt_vek_printfunction = void (*)(const char* text);

constexpr int ZT_VEK_MAXINCLUDEDEPTH = 32;

// Reads name with its includes into a new heap text (owned by the caller) and its size; a
// missing or empty file gives size 0 and no text. print receives the notices ("Including:"
// lines); null prints them on the console.
char* zt_vek_readsource(const char* name, int* size, char** text, zt_vek_printfunction print);
