// Picture files by extension: zt_bitmap_loadall and zt_bitmap_saveall choose the reader or writer
// from the extension (compared without regard to case), let plug-ins and scripts add kinds
// through the hooks "zt_bitmap_extensionload" and "zt_bitmap_extensionsave", and, when loading
// fails, look for the same picture under the other known extensions. The .txc kind is the
// material module's texture cache file. Here too are the helpers the file readers share: whole
// files read into memory and a bounded reader over them, and writing a file in one go through a
// temporary file.
//
//   extension  reader              writer
//   pkd        zt_bitmap_load      zt_bitmap_save
//   pkr        zt_bitmap_loadpkr   zt_bitmap_savepkr
//   txc        zt_bitmap_loadtxc   zt_bitmap_savetxc
//   iff, lbm   zt_bitmap_loadiff   -
//   pcx        zt_bitmap_loadpcx   -
//   tga        zt_bitmap_loadtga   zt_bitmap_savetga
//   gif        zt_bitmap_loadgif   zt_bitmap_savegif
//   bmp        zt_bitmap_loadbmp   -
//   dds        zt_bitmap_loaddds   -
#pragma once
#include <cstdint>
#include <string>

struct zt_tbitmap;

// A new picture read by extension, then by the hooks, then under the other extensions; null.
zt_tbitmap* zt_bitmap_loadall(const char* name);
// Why the last picture zt_bitmap_loadall or a reader was asked for did not load, for a message
// after the file's name ("" after one that loaded): the reader's reason (the TGA reader gives
// the kind, depth, sides or length it refuses), else the kind of file no reader took.
const char* zt_bitmap_getloadfailure();
// Sets the reason the picture being read is refused.
void zt_bitmap_setloadfailure(const char* reason);
// Writes by extension, else through a hook, else as a .pkd file under the name: 0 when written,
// -1 when not (a hook that answered a negative number included).
int zt_bitmap_saveall(zt_tbitmap* bitmap, const char* name);
zt_tbitmap* zt_bitmap_loadtxc(const char* name);
int zt_bitmap_savetxc(zt_tbitmap* bitmap, const char* name);

// A whole file in memory, read once by a reader.
struct zt_tbitmapfile
{
    unsigned char* data = nullptr;
    int size = 0;
    zt_tbitmapfile(const char* name);
    ~zt_tbitmapfile();
    zt_tbitmapfile(const zt_tbitmapfile&) = delete;
    zt_tbitmapfile& operator=(const zt_tbitmapfile&) = delete;
};

// Reads values from a byte range without ever leaving it: reads past the end give 0 and set
// overrun.
struct zt_tbitmapreader
{
    const unsigned char* data;
    int size;
    int pos = 0;
    bool overrun = false;

    int left() const { return pos < size ? size - pos : 0; }
    bool has(int64_t count) const { return count >= 0 && count <= left(); }
    void seek(int64_t offset)
    {
        overrun |= offset < 0 || offset > size;
        pos = offset < 0 ? size : offset > size ? size : static_cast<int>(offset);
    }
    void skip(int64_t count) { seek(pos + count); }
    int u8()
    {
        if (pos >= size) {
            overrun = true;
            return 0;
        }
        return data[pos++];
    }
    int u16le()
    {
        int lo = u8();
        return lo | u8() << 8;
    }
    int u16be()
    {
        int hi = u8();
        return hi << 8 | u8();
    }
    uint32_t u32le()
    {
        uint32_t lo = static_cast<uint32_t>(u16le());
        return lo | static_cast<uint32_t>(u16le()) << 16;
    }
    uint32_t u32be()
    {
        uint32_t hi = static_cast<uint32_t>(u16be());
        return hi << 16 | static_cast<uint32_t>(u16be());
    }
    const unsigned char* at() const { return data + pos; }
};

// Writes bytes as the file name through a temporary file that replaces it once complete: 0
// when written, -1 when not.
int zt_bitmap_writefile(const char* name, const std::string& bytes);
// True when a picture of raw bytes may be allocated for available bytes of file data that
// unpack at most ratio to one: small pictures always, larger ones only when the data can fill
// them, so that a few bytes of file never make a large allocation.
bool zt_bitmap_fitsdata(int64_t raw, int64_t available, int64_t ratio);
// Palette entry index from red, green, blue bytes with alpha 255.
void zt_bitmap_setopaque(zt_tbitmap* bitmap, int index, int red, int green, int blue);
// A new 8-bit picture named after name whose 256 entries are opaque black, or null for sides
// that no picture may have.
zt_tbitmap* zt_bitmap_newpalettepicture(const char* name, int sizex, int sizey);

// Writes the file made by encode from a raw copy of the picture at bits, through a temporary
// file; the picture itself stays as it is. 0 when written; -1 when not, as for a null picture,
// sides above largest, which the format's fields cannot hold, or a copy that cannot take the
// depth.
int zt_bitmap_writecopy(zt_tbitmap* bitmap, const char* name, int bits, int largest,
                        std::string (*encode)(const zt_tbitmap* copy));
// Pixels of a TGA or BMP file to the engine's layouts: 1-5-5-5 to RGB565 (green moved up one
// bit, the top bit dropped), blue, green, red to red, green, blue, and blue, green, red, alpha
// to alpha, red, green, blue.
void zt_bitmap_fromfileorder(zt_tbitmap* bitmap);
// The bindings of a reader (file name) and of a writer (picture, file name: -1 after reporting
// a null picture, else the writer's answer).
void* zt_bitmap_loadbinding(zt_tbitmap* (*load)(const char*));
int zt_bitmap_savebinding(int (*save)(zt_tbitmap*, const char*), int line);

void* zt_gbitmap_loadall();
void* zt_gbitmap_getloadfailure();
int zt_gbitmap_saveall();
void* zt_gbitmap_loadtxc();
int zt_gbitmap_savetxc();
int zt_gbitmap_insertloadextension();
int zt_gbitmap_insertsaveextension();
int zt_gbitmap_deleteloadextension();
int zt_gbitmap_deletesaveextension();
