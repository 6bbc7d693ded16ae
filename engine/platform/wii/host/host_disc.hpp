// Host stand-in for the console's disc: a host folder whose files the driver opens by their
// disc names. Unlike a pressed disc it can also be written, so that development tools and the
// console log can create files. Names stay inside the folder: absolute names and ".." parts
// are refused. Names are relative to the disc's current directory, the folder's top at start.
// A name that matches no file exactly falls back to a file of the same folder whose name differs
// only in letter case, as on the console's disc. Each read takes about a microsecond of the
// tick clock.
#pragma once
#include <cstddef>
#include <cstdint>

struct host_disc_file;

// Virtual time a read takes: one microsecond.
constexpr uint64_t HOST_DISC_READTICKS = 60;

// The folder that holds the disc; "." (the current directory) by default. Setting it also
// brings the current directory back to the disc's top.
void host_disc_setroot(const char* folder);
const char* host_disc_getroot();

// Modes of host_disc_open: HOST_DISC_READ opens an existing file for reading, HOST_DISC_WRITE
// opens or creates it for writing (keeping its content, position at 0), HOST_DISC_REPLACE opens
// the new content of the file, empty, for writing and reading: it is written under a temporary
// beside the file (host_tempfile) and takes the file's place only when host_disc_close succeeds;
// host_disc_discard drops it. HOST_DISC_APPEND opens it so too, starting as a copy of the old
// content (which must read whole), the position at its end.
constexpr int HOST_DISC_WRITE = 0;
constexpr int HOST_DISC_READ = 1;
constexpr int HOST_DISC_REPLACE = 2;
constexpr int HOST_DISC_APPEND = 3;
// Null when the file cannot be opened or the name is refused (host_disc_geterror says why).
host_disc_file* host_disc_open(const char* name, int mode, int* size);
int host_disc_read(host_disc_file* file, void* buffer, int size);
int host_disc_write(host_disc_file* file, const void* buffer, int size);
// mode 0 from the start, 1 from the position, 2 from the end; the position stays within the file.
int host_disc_seek(host_disc_file* file, int offset, int mode);
int host_disc_tell(host_disc_file* file);
// 0 when the file is closed with every byte written to it (a replacing file: and stands in its
// file's place), -1 when the last buffered bytes could not be written or the replacing failed
// (the file is closed all the same; a replaced file keeps its old content).
int host_disc_close(host_disc_file* file);
// Closes a file opened with HOST_DISC_REPLACE and drops its new content: the file stays as it
// was. Any other file is closed as host_disc_close closes it.
void host_disc_discard(host_disc_file* file);
// The reason of the last open, write, seek, close, removal or rename that failed, as a text.
const char* host_disc_geterror();
// 1 when both names are one file on the host, under any spelling or link (or one file still to
// be made), 0 otherwise.
int host_disc_same(const char* a, const char* b);
// Removes a file; a folder is refused (-1).
int host_disc_remove(const char* name);
// Gives the file oldname the name newname, replacing a file of that name; both names stay
// inside the folder and neither may be a folder. 0 on success, -1 otherwise (nothing changed).
int host_disc_rename(const char* oldname, const char* newname);

// Number of reads the disc has served (blocking and background), counted from program start.
uint32_t host_disc_getreadcount();

// Background reads. The bytes are taken from the file at once (the file position advances);
// they land in the caller's buffer at once, or, while reads are held, only when the read is
// completed (host_disc_asynccomplete, which is also what a wait for it does). At most one read
// is pending: starting another completes the previous one first.
void host_disc_readasync(host_disc_file* file, void* buffer, int size);
void host_disc_setasynchold(bool hold);
bool host_disc_asyncpending();
void host_disc_asynccomplete();

// Listings of the current directory, sorted by name: kind 0 lists files, 1 sub-directories.
// first starts a listing and gives its first name; every call writes an empty name once the
// listing is exhausted. Names are cut to max - 1 characters.
void host_disc_listfirst(int kind, char* name, int max);
void host_disc_listnext(int kind, char* name, int max);
void host_disc_listclose(int kind);

// The current directory as a disc path: "/" followed by the path from the disc's top.
void host_disc_getcurrent(char* path, int max);
// Changes the current directory to an existing directory: a name relative to the current
// directory, or a path from the disc's top when it starts with '/'; null or empty goes to the
// top. 0 on success, -1 (nothing changed) otherwise.
int host_disc_setcurrent(const char* name);
int host_disc_setparent();
// 0 when the directory exists afterwards (create) or was removed (delete, empty directories
// only); -1 otherwise, host_disc_geterror saying why.
int host_disc_createdirectory(const char* name);
int host_disc_deletedirectory(const char* name);

// Drive status, as the disc library reports it: 0 ready, 1 busy, 4 no disc, 6 wrong disc,
// 11 retry, -1 fatal error. Ready unless set (the event file's "disc status" lines).
constexpr int HOST_DISC_READY = 0;
int host_disc_getdrivestatus();
void host_disc_setdrivestatus(int status);
