// Files of the host written whole or not at all (frames, the sound mix). A file is written
// under a temporary name beside its own ("<name>.part", or "<name>.1.part" and on when that name
// is taken: a temporary is always a file of its own making; in the same folder, so that the rename
// stays on one file system) and renamed over it once complete: a write that fails, or a program
// that ends halfway, leaves the old file as it was and no half-written one. The temporaries
// being written are listed, so that a program ended at once (a signal) removes them. A target
// that exists and is not a regular file (a device such as /dev/null or /dev/full, a pipe)
// cannot be replaced: it is written directly. A symbolic link stays: the file it names is the
// one replaced.
#pragma once
#include <cstdio>
#include <string>

struct host_tempfile
{
    FILE* file = nullptr;
    std::string path;      // the file's own name (a symbolic link's: the file it names)
    std::string temporary; // the name it is written under (the path itself when direct)
    int slot = -1;         // its place in the list of temporaries, -1 when direct
    int error = 0;         // the errno of the first failure, 0 while none
};

// Creates the temporary for writing; false (with error set) when it cannot be created.
bool host_tempfile_open(host_tempfile* file, const char* path);
// True while no write failed; the first failed write sets error.
bool host_tempfile_check(host_tempfile* file);
// Closes the file and renames it over its name; false (with error set, the temporary removed)
// when a write, the close or the rename failed.
bool host_tempfile_commit(host_tempfile* file);
// Closes and removes the temporary: the old file stays as it was.
void host_tempfile_cancel(host_tempfile* file);
// Removes every temporary still being written; safe in a signal handler.
void host_tempfile_removeall();
