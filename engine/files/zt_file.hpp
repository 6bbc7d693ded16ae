// File handles: one kind of handle over memory files, members of mounted virtual archives and
// platform files. A handle is an int index of the handle table, -1 after a failed open;
// zt_file_error is 0 after a successful call and -1 after a failed one. Small reads from
// platform files go through a per-handle read-ahead cache, so that the many 1-, 2- and 4-byte
// reads of the chunk formats cost few platform reads. Sizes and positions are signed 32-bit
// byte counts.
#pragma once
#include <cstdint>

// Kinds of handle record.
constexpr int32_t ZT_FILE_NONE = 0;
constexpr int32_t ZT_FILE_PLATFORM = 1;
constexpr int32_t ZT_FILE_ARCHIVE = 2;
constexpr int32_t ZT_FILE_MEMORY = 3;
constexpr int32_t ZT_FILE_CLOSED = 4;

struct zt_tfilehandle
{
    int32_t kind;        // ZT_FILE_NONE ... ZT_FILE_CLOSED
    int32_t status;      // 0 good, -1 failed for good (only close is still accepted)
    void* platformfile;  // the platform's file object (platform file)
    int32_t archivefile; // handle of the archive's own file (archive member)
    int32_t entry;       // memory-file index, or directory entry of the archive member
    int32_t position;    // 0 .. size
    int32_t size;
    int32_t memberoffset;  // file position of the member's first byte in the archive file
    int32_t cachesize;     // copied from the module's cache size at open
    int32_t cacheposition; // position of the next cached byte; -1 while the cache is idle
    int32_t cachestart;    // file position of the first byte of the cache buffer
    uint8_t* cache;        // cachesize bytes, allocated at the first cached read
};

// Module state: the handle table, the memory files (newest last), the stack of open chunks of
// all files (newest last) and the cache size given to handles opened from now on.
struct zt_tfileglobal
{
    int32_t nbhandle;
    void* handle; // zt_tfilehandle cells
    int32_t nbmemory;
    void* memory; // zt_tfilememory cells (zt_filememory)
    int32_t nbchunck;
    void* chunck; // zt_tfilechunck cells (zt_filechunck)
    int32_t cachesize;
};

extern zt_tfileglobal ptr_tfileglobal;
extern int zt_file_error;

// Background read, owned by the caller between start and stop.
struct zt_tfileasync
{
    int32_t handle;
    int32_t size;    // total bytes
    int32_t done;    // bytes read so far (block-wise reading without a background engine)
    uint8_t* buffer; // destination
    int32_t blocksize;
};

// The cache size of handles opened from now on, rounded down to a multiple of 4.
void zt_file_setcachesize(int size);
int zt_file_getcachesize();

// mode 1 opens for reading, 0 for writing; *handle receives the new handle or -1.
void zt_file_open(const char* name, int* handle, int mode);
// Opens the new content of a platform file, empty, for writing (and reading back): the platform
// writes it beside the file and zt_file_close puts it in the file's place, whole, when every
// write and the close succeeded (zt_file_error -1 when it could not: the file keeps its old
// content); zt_file_discard drops it. With keep the new content starts as a copy of the old one,
// the handle standing at its end. *handle receives -1 for a memory file's name and when it
// cannot be opened (with keep: when an old file cannot be read whole).
void zt_file_replace(const char* name, int* handle, bool keep = false);
// Opens a member of an archive whose file is open as archivefile: size bytes at file position
// offset, entry being its directory index. The member is positioned at 0.
void zt_file_openmember(int archivefile, int entry, int offset, int size, int* handle);
int zt_file_read(int handle, void* buffer, int size);
// The next size bytes of a memory file where they lie, the position moved past them, so that a
// reader that only looks at them skips the copy; null, with nothing moved, for the other kinds of
// file and when fewer bytes are left.
const uint8_t* zt_file_take(int handle, int size);
// Reads a little-endian value of size bytes into host order (odd sizes are left as read).
int zt_file_readcpu(int handle, void* buffer, int size);
int zt_file_write(int handle, const void* buffer, int size);
// Writes a host-order value of size bytes little-endian; the caller's buffer is left unchanged.
int zt_file_writecpu(int handle, void* buffer, int size);
// mode 0 from the start, 1 from the position, 2 from the end (offset 0 or below).
void zt_file_seek(int handle, int offset, int mode);
int zt_file_getpos(int handle);
// Bytes from the handle's position to its end; 0 for a bad handle.
int zt_file_getleft(int handle);
// Drops the read cache, leaving the platform file at the handle's position.
void zt_file_resetcache(int handle);
// zt_file_error is -1 when the handle had failed or the platform could not write the last of
// the file's bytes: a write is complete only once its close succeeds.
void zt_file_close(int handle);
// A memory file was removed from the list: handles on later memory files follow their file,
// handles on the removed one fail from now on.
void zt_file_memoryremoved(int index);

// Background reads: asyncread gives 0 once the read is complete, 1 while it is pending; stop
// completes the read and frees the record.
zt_tfileasync* zt_file_asyncstart(int handle, int size, void* buffer, int blocksize);
int zt_file_asyncread(zt_tfileasync* record);
void zt_file_asyncstop(zt_tfileasync* record);

// Closes the handle; the new content of a replacing handle is dropped, its file kept as it was.
void zt_file_discard(int handle);

// Whole files by name. A size of 0 means that the file does not exist.
int zt_file_getsize(const char* name);
// 1 when both names are one file, under any spelling or link (memory files: one name), else 0.
int zt_file_same(const char* a, const char* b);
// Whether the named file can be read (mode 1: it opens for reading) or written (mode 0: its new
// content can be begun beside it, which is dropped at once; a memory file always can): 0 when it
// can, -1 otherwise, with a line on the console that gives the platform's reason (a name outside
// the disc, a missing file or folder, a folder). Nothing is left behind.
int zt_file_check(const char* name, int mode);
// Deletes the platform file of that name (a memory file is emptied): 0, or -1 when no file was
// deleted (there is none, or the platform refused: a folder, a file it may not delete).
int zt_file_kill(const char* name);
// Gives the platform file oldname the name newname, replacing a file of that name: 0 when done,
// -1 otherwise (nothing changed). Memory files and archive members keep their names.
int zt_file_rename(const char* oldname, const char* newname);
// Appends the first size bytes of text and a line feed to the end of the named file, opened and
// closed for this line alone; returns zt_file_error.
int zt_file_appendline(const char* name, const char* text, int size);
// Whole-file copies: the target is written anew (zt_filereplace), so that a copy that fails
// leaves it as it was. A source and target that are one file are refused, and so is a source
// that does not exist or cannot be read whole. Each answers 0 when done, -1 otherwise (with a
// line on the console that says why, for a refusal and a write that failed).
int zt_file_copy(const char* source, const char* target);
// The target followed by the source.
int zt_file_append(const char* source, const char* target);
// length bytes of the source from start.
int zt_file_middle(const char* source, const char* target, int start, int length);
// Copies the file to its name followed by ".bak"; 0 without a copy when it does not exist.
int zt_file_backup(const char* name);
// The backup an editor keeps before it saves over the file (zt_file_backup). A user who was
// promised a backup gets one or no save: when the copy fails the console says that the file is
// not saved (after the copy's own line with the reason), and the answer is -1, on which the
// editor's save stops; 0 otherwise.
int zt_file_backupbeforesave(const char* name);

// Single little-endian values; each returns the count of the underlying read or write.
int zt_file_writeint8(int handle, int value);
int zt_file_readuint8(int handle, unsigned int* out);
int zt_file_readint16(int handle, int* out);
int zt_file_readuint16(int handle, unsigned int* out);
int zt_file_writeint16(int handle, int value);
int zt_file_readint32(int handle, int* out);
int zt_file_readuint32(int handle, unsigned int* out);
int zt_file_readint(int handle, int* out);
int zt_file_writeint32(int handle, int value);
int zt_file_writeint(int handle, int value);

// Directories and volumes of the platform. Listings write one name per call into a 512-byte
// buffer, an empty name once exhausted, and end with the matching close call.
void zt_file_getfirstfile(char* buffer);
void zt_file_getnextfile(char* buffer);
void zt_file_closegetfile();
void zt_file_getfirstdirectory(char* buffer);
void zt_file_getnextdirectory(char* buffer);
void zt_file_closegetdirectory();
void zt_file_getfirstvolume(char* buffer);
void zt_file_getnextvolume(char* buffer);
void zt_file_closegetvolume();
void zt_file_getcurrentdirectory(char* buffer);
int zt_file_setcurrentdirectory(const char* name);
int zt_file_setrootdirectory();
int zt_file_setparentdirectory();
int zt_file_createdirectory(const char* name);
int zt_file_deletedirectory(const char* name);
void zt_file_getcurrentvolume(char* buffer);
int zt_file_setcurrentvolume(const char* name);

class zt_file
{
public:
    static void open(char* name, int* handle, int mode) { zt_file_open(name, handle, mode); }
    static int read(int handle, void* buffer, int size) { return zt_file_read(handle, buffer, size); }
    static void close(int handle) { zt_file_close(handle); }
    static int getsize(char* name) { return zt_file_getsize(name); }
};
