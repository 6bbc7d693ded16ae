// Chunk files: every engine format is a tree of chunks, each a 4-character tag (compared
// without regard to case), a 32-bit little-endian size that counts the 8-byte header, and the
// content. Open chunks of all files are kept on one stack, the newest last; reads and writes
// go to the innermost read or write chunk of the handle's file, and every write adds its bytes
// to the size of all write chunks of that file. Sizes read from a file are never trusted: a
// chunk must hold its own header and lie inside its parent (or the given limit).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"

constexpr int ZT_FILECHUNCK_HEADER = 8;

constexpr int32_t ZT_FILECHUNCK_READ = 1;
constexpr int32_t ZT_FILECHUNCK_WRITE = 2;

// One open chunk on the stack.
struct zt_tfilechunck
{
    int32_t flags;   // ZT_FILECHUNCK_READ or ZT_FILECHUNCK_WRITE
    int32_t start;   // file position of the chunk's tag
    int32_t end;     // read chunk: the position just past the chunk
    int32_t written; // write chunk: bytes written into it so far, its header included
    int32_t file;    // handle of the file the chunk belongs to
};

// Searches the children of the innermost open chunk of the file (or, with none open, the file
// from start up to limit) for the first chunk with tag, starting start bytes into the parent's
// content. Returns the chunk's file position and leaves the file at its content, or -1.
int zt_filechunck_openread(int handle, int limit, const char* tag, int start);
void zt_filechunck_openwrite(int handle, const char* tag);
// Closes the innermost chunk of the file. A write chunk gets its size written and returns it;
// a read chunk returns the offset just past it in its parent's content (absolute without one),
// the start with which the next openread finds the following sibling.
int zt_filechunck_close(int handle);

// Reads and writes inside the innermost read or write chunk of the file; without one they do
// nothing and return 0. Values are little-endian in the file.
void zt_filechunck_seek(int handle, int offset, int mode);
// Returns size, the count asked for.
int zt_filechunck_read(int handle, void* buffer, int size);
int zt_filechunck_write(int handle, const void* buffer, int size);
int zt_filechunck_readint(int handle, int* value);
int zt_filechunck_readfloat(int handle, float* value);
int zt_filechunck_writeint(int handle, int value);
int zt_filechunck_writefloat(int handle, float value);
// Writes the low 8 bits of value.
int zt_filechunck_writeint8(int handle, int value);
// An item of size bytes between the file's little-endian order and the processor's (an
// odd-sized item is moved as it is). Returns size, or 0 without a suitable chunk.
int zt_filechunck_readcpu(int handle, void* buffer, int size);
int zt_filechunck_writecpu(int handle, void* buffer, int size);

// Packed data: the caller stores the method and both sizes. writedata returns the stored size
// (0 when nothing was written: no write chunk, or a method this build cannot pack). readdata
// fills size bytes of destination from stored bytes of the chunk: method 0 copies at most size
// of them (zeros after fewer) and skips the rest; a packed stream that does not unpack to
// exactly size bytes, or stored bytes reaching past the chunk, leave the destination zeroed.
int zt_filechunck_writedata(int handle, int size, const void* source, int method);
void zt_filechunck_readdata(int handle, int stored, int size, void* destination, int method);

// 512-byte string field; the text read is cut at 511 characters.
int zt_filechunck_readstring(int handle, char* buffer);
// Packed string: 16-bit length (terminator included), 16-bit stored length, the text packed
// with method 3. Returns the bytes consumed or written (4 + stored length). A length above 512
// or a stream that does not unpack gives an empty text; the buffer holds 512 bytes.
int zt_filechunck_readpackedstring(int handle, char* buffer);
int zt_filechunck_writepackedstring(int handle, const char* text);

// A whole chunk named tag that holds one int, one packed string, or nothing.
void zt_filechunck_writeintchunck(int handle, const char* tag, int value);
void zt_filechunck_writepackedstringchunck(int handle, const char* tag, const char* text);
void zt_filechunck_writeemptychunck(int handle, const char* tag);

// A chunk kept whole, header and content, by a reader that cannot read it here (the module
// that reads it is not plugged in), so that its writer puts the same bytes back.
struct zt_tfilechunckkept
{
    int32_t size;   // bytes held, the header included; 0 when none
    uint8_t* bytes; // an engine block of size bytes, or 0
};
// Keeps the innermost open read chunk of the file, from its header to its end, in *kept (which
// holds none); the file is left at the chunk's end. False, with nothing kept, when no read
// chunk is open, the file holds fewer bytes than the chunk says, or the heaps cannot hold them.
bool zt_filechunck_keep(int handle, zt_tfilechunckkept* kept);
// Writes the kept bytes as they are (nothing when none) and counts them in the open write chunks.
void zt_filechunck_writekept(int handle, const zt_tfilechunckkept& kept);
zt_tfilechunckkept zt_filechunck_copykept(const zt_tfilechunckkept& kept);
// Frees the bytes; *kept then holds none.
void zt_filechunck_freekept(zt_tfilechunckkept* kept);

// Adds n to the written count of every open write chunk of the file; writers that put raw
// bytes into a chunk through the file layer call it themselves.
void zt_filechunck_update(int handle, int n);
// Start and end file positions of the innermost read chunk of the file, 0 when none is open.
int zt_filechunck_getcurrentstart(int handle);
int zt_filechunck_getcurrentend(int handle);
// Size of the outermost open chunk of the file (written count or end - start); 0 when none.
int zt_filechunck_getsize(int handle);

// Helpers of the readers of the engine's chunk formats, which never trust a count or size read
// from a file.
// Opens the child tag of the innermost open chunk, searched from start bytes into its content (or,
// with none open, in the file from start up to limit); false when there is none.
bool zt_filechunck_openchild(int handle, int limit, const char* tag, int start = 0);
// Bytes of the innermost read chunk of the file after the file's position; 0 without one or past
// its end.
int zt_filechunck_getleft(int handle);
// Reads the count at the file's position into *count when the chunk holds it and, after it, count
// records of at least bytes each; false (the count left as it was) when it holds fewer or the count
// is negative.
bool zt_filechunck_readcount(int handle, int64_t bytes, int32_t* count);
// Reads an int when the innermost read chunk holds one after the file's position, else 0 (the
// position then stays); readints reads each of the values so.
int32_t zt_filechunck_readboundedint(int handle);
void zt_filechunck_readboundedints(int handle, std::initializer_list<int32_t*> values);

// Opens a file of chunks for reading: its handle, its size in *size; -1 when the file is missing,
// empty or cannot be opened.
int zt_filechunck_openfile(const char* name, int* size);

// The record that a chunk reader makes of the chunk at the start of the file, the file closed
// again; null when the file is missing, empty or cannot be opened.
template <typename T>
T* zt_filechunck_loadfile(const char* name, T* (*loadchunck)(int handle, int end, int start))
{
    int size = 0;
    const int handle = zt_filechunck_openfile(name, &size);
    if (handle < 0)
        return nullptr;
    T* record = loadchunck(handle, size, 0);
    zt_file_close(handle);
    return record;
}

// Writes the file through write(handle) (a chunk writer), replacing the file of that name only
// once it is written whole: 0 when it stands there, -1 when it could not be made or written.
template <typename Write>
int zt_filechunck_savefile(const char* name, Write write)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    write(handle);
    return zt_filereplace_close(name, handle);
}
