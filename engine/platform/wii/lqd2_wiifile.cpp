// Disc files, listings and directories on the host disc (a folder that can also be written),
// with the console's name conversion and, before every open and read, the reset, power and
// disc checks that hold a file operation while the disc is in trouble.
#include "engine/core/zt_str.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

#include <cstdio>

namespace {
// Capacity of the conversion's work buffer, and the length told to the host disc for listings and
// the current directory, so callers must pass buffers at least this long.
constexpr int kNameBuffer = 512;
// Files and directories are walked and closed under separate listing numbers.
constexpr int kFiles = 0;
constexpr int kDirectories = 1;
constexpr const char* kVolume = "dvd";

// The button check comes first because a pending reset or power-off is acted on there, before the
// disc check, which can loop until the drive recovers.
void checks()
{
    zt_lowdriver::checkresetshutdown();
    zt_lowdriver::checkdvderror();
}

host_disc_file* disc(void* file) { return static_cast<host_disc_file*>(file); }

// Backslashes become slashes; a separator that follows a slash just written is dropped when
// it is a backslash, or any separator when runs are squeezed.
void convert(char* name, bool squeeze)
{
    if (name == nullptr)
        return;
    char work[kNameBuffer];
    int out = 0;
    // Stopping at 511 characters leaves room for the terminator; the rest of a longer name is cut
    // off.
    for (int i = 0; i < kNameBuffer - 1 && name[i] != 0; i++) {
        char c = name[i];
        // The test looks at what was written, not at the input, so a run of backslashes of any
        // length collapses: a, two backslashes, b gives a/b in both modes, while a//b keeps both
        // slashes unless squeeze is set.
        bool afterslash = out > 0 && work[out - 1] == '/';
        if (afterslash && (c == '\\' || (squeeze && c == '/')))
            continue;
        work[out++] = c == '\\' ? '/' : c;
    }
    work[out] = 0;
    // Each input character yields at most one output character, so the result fits where the name
    // was.
    zt_str_copy(name, work);
}
} // namespace

void zt_lowdriver_convertnametofilesystem(char* name) { convert(name, false); }
void zt_lowdriver_convertnamefromfilesystem(char* name) { zt_lowdriver::convertnamefromfilesystem(name); }
void zt_lowdriver::convertnamefromfilesystem(char* name) { convert(name, true); }

// The platform's open modes are the host disc's.
static_assert(HOST_DISC_WRITE == 0 && HOST_DISC_READ == 1 && HOST_DISC_REPLACE == ZT_DRIVER_FILEREPLACE &&
              HOST_DISC_APPEND == ZT_DRIVER_FILEAPPEND);

void* zt_lowdriver_fileopen(const char* name, int mode, int* size)
{
    checks();
    return host_disc_open(name, mode, size);
}

int zt_lowdriver_fileread(void* file, void* buffer, int size)
{
    checks();
    return host_disc_read(disc(file), buffer, size);
}

// Unlike open and read, a write goes straight to the host disc, without the checks.
int zt_lowdriver_filewrite(void* file, const void* buffer, int size)
{
    return host_disc_write(disc(file), buffer, size);
}
int zt_lowdriver_fileseek(void* file, int offset, int mode) { return host_disc_seek(disc(file), offset, mode); }
int zt_lowdriver_filetell(void* file) { return host_disc_tell(disc(file)); }

int zt_lowdriver_fileclose(void* file) { return host_disc_close(disc(file)); }

int zt_lowdriver_filekill(const char* name) { return host_disc_remove(name); }
int zt_lowdriver_filerename(const char* oldname, const char* newname) { return host_disc_rename(oldname, newname); }
void zt_lowdriver_filediscard(void* file) { host_disc_discard(disc(file)); }
int zt_lowdriver_filesame(const char* a, const char* b) { return host_disc_same(a, b); }
// The caller's buffer must hold ZT_STR_SIZE bytes; going through "%s" keeps a percent sign in the
// error text from being read as a format.
void zt_lowdriver_filegeterror(char* reason) { std::snprintf(reason, ZT_STR_SIZE, "%s", host_disc_geterror()); }

void zt_lowdriver_filereadasync(void* file, void* buffer, int size)
{
    checks();
    host_disc_readasync(disc(file), buffer, size);
}

// Polling runs the checks too, so a loop that waits for the read enters the error handling when
// the disc fails meanwhile.
int zt_lowdriver_fileisasyncready()
{
    checks();
    return host_disc_asyncpending() ? 0 : 1;
}

int zt_lowdriver_fileasyncstop()
{
    host_disc_asynccomplete();
    return 0;
}

void zt_lowdriver_getfirstfile(char* buffer) { host_disc_listfirst(kFiles, buffer, kNameBuffer); }
void zt_lowdriver_getnextfile(char* buffer) { host_disc_listnext(kFiles, buffer, kNameBuffer); }

int zt_lowdriver_closegetfile()
{
    host_disc_listclose(kFiles);
    return 0;
}

void zt_lowdriver_getfirstdirectory(char* buffer) { host_disc_listfirst(kDirectories, buffer, kNameBuffer); }
void zt_lowdriver_getnextdirectory(char* buffer) { host_disc_listnext(kDirectories, buffer, kNameBuffer); }

int zt_lowdriver_closegetdirectory()
{
    host_disc_listclose(kDirectories);
    return 0;
}

// The disc is the one volume.
void zt_lowdriver_getfirstvolume(char* buffer) { zt_str_copy(buffer, kVolume); }
// An empty name ends the walk after the single volume.
void zt_lowdriver_getnextvolume(char* buffer) { buffer[0] = 0; }
void zt_lowdriver_closegetvolume() {}
void zt_lowdriver_getcurrentvolume(char* buffer) { zt_str_copy(buffer, kVolume); }
// Nothing is switched: the answer is 0 when the name matches the one volume and -1 otherwise. A
// null name is replaced first, so the comparison gets no null pointer.
int zt_lowdriver_setcurrentvolume(const char* name) { return zt_str_cmp(name ? name : "", kVolume) == 0 ? 0 : -1; }

void zt_lowdriver_getcurrentdirectory(char* buffer) { host_disc_getcurrent(buffer, kNameBuffer); }
int zt_lowdriver_setcurrentdirectory(const char* name) { return host_disc_setcurrent(name); }
int zt_lowdriver_setrootdirectory() { return host_disc_setcurrent("/"); }
int zt_lowdriver_setparentdirectory() { return host_disc_setparent(); }
int zt_lowdriver_createdirectory(const char* name) { return host_disc_createdirectory(name); }
int zt_lowdriver_deletedirectory(const char* name) { return host_disc_deletedirectory(name); }
