// Files and folders of the host written whole or not at all: every writer of the programs (the
// engine's savers through the disc, frames, the sound mix, hash lists, the internal memory, the
// tools) goes through here.
//
// A file is written under a temporary created new beside it ("NAME.tmp", or "NAME.1.tmp" and on
// when a file of that name is there already: a temporary is always a file of its own making, in
// the same folder so that the rename stays on one file system; a name too long for the folder
// is shortened first, while a file whose own name is too long for its folder is refused at once,
// ENAMETOOLONG) and renamed over it once its last write and its close succeeded: a write
// that fails, or a program that ends halfway, leaves the old file as it was and no half-written
// one. The temporary is private while it is written; at the end the new file takes the old
// one's permission bits (and its owner and group, where the system lets the program give them),
// a file made new the usual bits, the umask applied. A file that its permissions keep the program
// from writing (a read-only file) is refused as writing it in place would be. A symbolic link
// stays: the file it names, followed link after link, is the one replaced (made, for a link that
// names nothing yet); a loop of links is refused. A rename makes a new file: a hard link of the
// old one keeps the old content. A target that exists and is not a regular file (a device such
// as /dev/null or /dev/full, a pipe, /dev/stdout) cannot be replaced: it is written directly. A
// target that is a temporary being written is refused.
//
// The temporaries being written, files and folders alike, are listed, however many: a program
// ended at once (SIGINT, SIGTERM, SIGHUP: host_os_endonsignals) or through exit removes them. Such
// a signal that comes while a temporary is made waits until it is listed.
#pragma once
#include <cstdio>
#include <string>

struct host_templisted;

struct host_tempfile
{
    FILE* file = nullptr;
    std::string path;                  // the file replaced (a symbolic link's: the file it names)
    std::string temporary;             // the name it is written under (the path itself when direct)
    host_templisted* listed = nullptr; // its place in the list of temporaries, null when direct
    int error = 0;                     // the errno of the first failure, 0 while none
    int mode = -1;                     // the replaced file's permission bits, -1 for a new file
    unsigned owner = 0;                // and its owner and group
    unsigned group = 0;
};

// Creates the temporary for writing (and reading back); false (with error set) when it cannot
// be created. With keep the new content starts as a copy of the old one, the file standing at
// its end; false when the old one cannot be read whole.
bool host_tempfile_open(host_tempfile* file, const char* path, bool keep = false);
// Writes the bytes; false (with error set to the system's reason) when they were not all written.
bool host_tempfile_write(host_tempfile* file, const void* data, size_t size);
// True while no write failed; the first failed write sets error.
bool host_tempfile_check(host_tempfile* file);
// Closes the file and renames it over its name; false (with error set, the temporary removed)
// when a write, the close or the rename failed.
bool host_tempfile_commit(host_tempfile* file);
// Closes and removes the temporary: the old file stays as it was.
void host_tempfile_cancel(host_tempfile* file);
// The reason of the first failure, as the system says it ("No space left on device").
const char* host_tempfile_reason(const host_tempfile* file);
// Removes every temporary still being written, files and folders with all they hold; safe in a
// signal handler.
void host_tempfile_removeall();

// A new folder beside path for a run's work, named as a file's temporary is ("NAME.tmp",
// "NAME.1.tmp"...) and listed like one; "" (errno set) when it cannot be made, ENAMETOOLONG when
// path's own name is too long for its folder.
std::string host_tempfile_makefolder(const std::string& path);
// Puts the folder made by host_tempfile_makefolder in path's place in one step: exchanged with
// an old folder path (which then goes, with all it holds), or renamed when path does not exist,
// so that path always names a whole folder. False (errno set) when it cannot: path stays as it
// was and the made folder is removed.
bool host_tempfile_putfolder(const std::string& made, const std::string& path);
// Makes the folder and the folders above it that are missing; a symbolic link that names nothing
// yet is made where it leads, as a file's link is written through. True when the folder is there;
// false (errno set) when it cannot be: ENOTDIR when a file holds its place, ELOOP for a loop of
// links.
bool host_tempfile_makefolders(const std::string& path);
// Removes the folder made by host_tempfile_makefolder, with all it holds.
void host_tempfile_dropfolder(const std::string& made);
// Forgets the folder made by host_tempfile_makefolder once it has been renamed away: what its name
// holds since (another run's new folder, perhaps) stays.
void host_tempfile_forgetfolder(const std::string& made);
