// Text document: the engine's editable text, a list of lines of at most 511 characters held in
// fixed 512-byte cells, each with a colour and an optional picture index, plus the pictures and
// a name. The lines and their attributes can be held packed with a compression method to save
// memory; every operation on lines unpacks them first. Stored as an "ETXT" chunk or as plain
// text.
#pragma once
#include <cstdint>

#include "engine/files/zt_filechunck.hpp"

struct zt_tbitmap;

constexpr int ZT_TEXTEDITOR_LINESIZE = 512;

// Attributes of one line; held little-endian when packed.
struct zt_ttexteditorattribute
{
    int32_t color;  // -1 when none was given
    int32_t bitmap; // index into the pictures, -1 for none
};

struct zt_ttexteditor
{
    char name[512]; // first, so the record's address is the name's
    int32_t nbline;
    void* line;          // nbline cells of 512 bytes, or the packed block
    int32_t nbattribute; // equal to nbline
    void* attribute;     // nbattribute zt_ttexteditorattribute, or the packed block
    int32_t nbbitmap;
    zt_tbitmap** bitmap;       // the pictures, owned by the document
    int32_t pack;              // 0 unpacked, else the method that packed lines and attributes
    int32_t packtextsize;      // bytes of line data as held
    int32_t packattributesize; // bytes of attribute data as held
    // The BITM chunk read while no picture module was plugged in, its count and picture chunks
    // as loaded, written back as it came (the slots of its pictures stay empty); or none.
    zt_tfilechunckkept keptbitmap;
};

// What a document does with its pictures, plugged in by the picture module (engine/image) (the
// table is copied; null unplugs it). Without it a document keeps the bytes of the pictures it
// loads and writes them back unchanged, and the first picture asked for tells on the console
// that the module is missing; a picture given to the document is then neither packed, copied,
// saved (its slot is saved empty) nor freed, and no two pictures are told apart by name.
struct zt_ttexteditorpictures
{
    void (*free)(zt_tbitmap* bitmap);
    zt_tbitmap* (*copy)(const zt_tbitmap* bitmap);
    void (*crunch)(zt_tbitmap* bitmap, int level);
    char* (*getname)(zt_tbitmap* bitmap);
    zt_tbitmap* (*loadchunck)(int handle, int limit, int offset);
    int (*savechunck)(zt_tbitmap* bitmap, int handle);
};
void zt_winbox_texteditorsetpictures(const zt_ttexteditorpictures* pictures);

zt_ttexteditor* zt_winbox_texteditornew();
void zt_winbox_texteditorfree(zt_ttexteditor* document);
zt_ttexteditor* zt_winbox_texteditorcopy(zt_ttexteditor* document);

zt_ttexteditor* zt_winbox_texteditorloadchunck(int file, int end, int start);
void zt_winbox_texteditorsavechunck(zt_ttexteditor* document, int file);
zt_ttexteditor* zt_winbox_texteditorload(const char* filename);
// The saves answer 0 when the file is written, -1 when not (the old file stays).
int zt_winbox_texteditorsave(zt_ttexteditor* document, const char* filename);
// A plain text file as a document, a line a line, blanks and tabs kept as written: an empty
// document for a missing or empty file, null for a file with a line longer than the 511
// characters a document's line holds or one that holds a NUL byte (the console names it, "Line
// too long (more than 511 characters), line N of name", "Line holds a NUL character, line N of
// name").
zt_ttexteditor* zt_winbox_texteditorloadtxt(const char* filename);
int zt_winbox_texteditorsavetxt(zt_ttexteditor* document, const char* filename);
zt_ttexteditor* zt_winbox_texteditorcreatefrombuffer(const char* buffer, int size);
// Every line followed by a line feed, in a new buffer the caller frees; null and 0 without lines.
void zt_winbox_texteditorconverttobuffer(zt_ttexteditor* document, char** buffer, int* size);

int zt_winbox_texteditorgetnbline(zt_ttexteditor* document);
int zt_winbox_texteditorgetnbbitmap(zt_ttexteditor* document);
void zt_winbox_texteditorgetline(zt_ttexteditor* document, char** text, int* color, int* bitmap, int index);
// position -1 appends; other positions outside 0 to the line count are ignored.
void zt_winbox_texteditorinsertline(zt_ttexteditor* document, const char* text, int color, int bitmap, int position);
void zt_winbox_texteditorsetline(zt_ttexteditor* document, const char* text, int color, int bitmap, int index);
void zt_winbox_texteditordeleteline(zt_ttexteditor* document, int index);
// count zeroed lines (colour 0, picture 0) at position.
void zt_winbox_texteditorinsertblock(zt_ttexteditor* document, int position, int count);
void zt_winbox_texteditordeleteblock(zt_ttexteditor* document, int position, int count);
void zt_winbox_texteditordeleteallline(zt_ttexteditor* document);
// Gives the document the picture (it then owns it) and answers its index: a picture of the same
// name takes the other's slot, which is freed; -1 when either is null. Inserting or removing a
// picture gives up the pictures kept unread: their slots stay empty.
int zt_winbox_texteditorinsertbitmap(zt_ttexteditor* document, zt_tbitmap* bitmap);
// Removes a picture without freeing it and renumbers the lines that show pictures.
void zt_winbox_texteditordeletebitmap(zt_ttexteditor* document, int index);
zt_tbitmap* zt_winbox_texteditorgetptrbitmap(zt_ttexteditor* document, int index);

char* zt_winbox_texteditorgetname(zt_ttexteditor* document);
void zt_winbox_texteditorsetname(zt_ttexteditor* document, const char* name);
// 0 when name, counts and every line's text, colour and picture agree; -1 otherwise.
int zt_winbox_texteditorcmp(zt_ttexteditor* a, zt_ttexteditor* b);
int zt_winbox_texteditorcmpcase(zt_ttexteditor* a, zt_ttexteditor* b);

// Brings the document to pack level 0 (unpacked) or a compression method.
void zt_winbox_texteditorcrunch(zt_ttexteditor* document, int level);
void zt_winbox_texteditorencrypt(zt_ttexteditor* document, const char* password);
void zt_winbox_texteditordecrypt(zt_ttexteditor* document, const char* password);
