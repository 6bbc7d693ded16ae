#include "engine/platform/wii/lqd2_wii.hpp"

#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <algorithm>
#include <cstdint>

namespace {
// Frame timing: the tick at which the current frame began and the last frame's duration.
unsigned int g_framestart = 0;
int g_lastframe = 0;
} // namespace

void* zt_lowdriver_memalloc(unsigned int size) { return host_mem_alloc(size); }
void zt_lowdriver_memdealloc(void* memory) { host_mem_free(memory); }
void* zt_lowdriver_memrealloc(void* memory, unsigned int size) { return host_mem_realloc(memory, size); }

// The console has no faster fill or move than the engine's own: it declines every offer.
int zt_lowdriver_dspfill(void*, int, int) { return 0; }
int zt_lowdriver_dspmove(const void*, void*, int) { return 0; }

int zt_lowdriver_printconsol(const char* text)
{
    host_os_report(text);
    return 0;
}

int zt_lowdriver_inputconsol(const char* prompt, char* line)
{
    host_os_report(prompt);
    host_os_readline(line, 512);
    return 0;
}

int zt_lowdriver_messagebox(const char* text)
{
    host_os_report(text);
    host_os_messagebox(text);
    return 0;
}

int zt_lowdriver_isconsolemode() { return 0; }

// The console's fatal exception ends the program with a failure code.
void zt_lowdriver_exception() { host_os_exit(3); }
void zt_lowdriver_exit() { host_os_exit(0); }

// Raw ticks, kept to 31 bits as the console's counter is.
unsigned int zt_lowdriver_getfasttimer() { return host_os_getmilliseconds() & 0x7FFFFFFFu; }
int zt_lowdriver_gettimer() { return g_lastframe; }
float zt_lowdriver_getftimer() { return static_cast<float>(g_lastframe); }

void zt_lowdriver_endframe()
{
    unsigned int now = host_os_getmilliseconds();
    g_lastframe = static_cast<int>(now - g_framestart);
    g_framestart = now;
}

// The console knows no calendar, serial number or machine name of its own.
void zt_lowdriver_getdate(int* date, int* time)
{
    *date = 0;
    *time = 0;
}

char* zt_lowdriver_getmachinename()
{
    static char name[] = "ppc_wii_revolution";
    return name;
}

void zt_lowdriver_gethardwareserial(char* out) { out[0] = 0; }

// No dynamic libraries and no processes on the console.
void* zt_lowdriver_openlibrary(const char*) { return nullptr; }
void* zt_lowdriver_getlibrary(void*, const char*) { return nullptr; }
void zt_lowdriver_closelibrary(void*) {}
int zt_lowdriver_execute(const char*, const char*) { return 0; }
int zt_lowdriver_run(const char*, const char*) { return 0; }

void* zt_lowdriver_fileopen(const char* name, int mode, int* size) { return host_disc_open(name, mode, size); }

int zt_lowdriver_fileread(void* file, void* buffer, int size)
{
    return host_disc_read(static_cast<host_disc_file*>(file), buffer, size);
}

int zt_lowdriver_filewrite(void* file, const void* buffer, int size)
{
    return host_disc_write(static_cast<host_disc_file*>(file), buffer, size);
}

int zt_lowdriver_fileseek(void* file, int offset, int mode)
{
    return host_disc_seek(static_cast<host_disc_file*>(file), offset, mode);
}

int zt_lowdriver_filetell(void* file) { return host_disc_tell(static_cast<host_disc_file*>(file)); }
void zt_lowdriver_fileclose(void* file) { host_disc_close(static_cast<host_disc_file*>(file)); }
int zt_lowdriver_filekill(const char* name) { return host_disc_remove(name); }

int zt_lowdriver_filerename(const char* oldname, const char* newname) { return host_disc_rename(oldname, newname); }

// Background reads are the disc's own: the disc reports each one finished once it has landed.
void zt_lowdriver_filereadasync(void* file, void* buffer, int size)
{
    host_disc_readasync(static_cast<host_disc_file*>(file), buffer, size);
}

int zt_lowdriver_fileisasyncready() { return host_disc_asyncpending() ? 0 : 1; }
void zt_lowdriver_fileasyncstop() { host_disc_asynccomplete(); }

namespace {
// Names handed to the engine fill its 512-byte text buffers.
constexpr int kNameBuffer = 512;
constexpr int kFiles = 0;
constexpr int kDirectories = 1;
// The console has one volume: its disc.
constexpr const char* kVolume = "dvd";

void writevolume(char* buffer, bool give)
{
    const char* name = give ? kVolume : "";
    int i = 0;
    for (; name[i] != 0 && i < kNameBuffer - 1; i++)
        buffer[i] = name[i];
    buffer[i] = 0;
}
} // namespace

void zt_lowdriver_getfirstfile(char* buffer) { host_disc_listfirst(kFiles, buffer, kNameBuffer); }
void zt_lowdriver_getnextfile(char* buffer) { host_disc_listnext(kFiles, buffer, kNameBuffer); }
void zt_lowdriver_closegetfile() { host_disc_listclose(kFiles); }
void zt_lowdriver_getfirstdirectory(char* buffer) { host_disc_listfirst(kDirectories, buffer, kNameBuffer); }
void zt_lowdriver_getnextdirectory(char* buffer) { host_disc_listnext(kDirectories, buffer, kNameBuffer); }
void zt_lowdriver_closegetdirectory() { host_disc_listclose(kDirectories); }

// The listing of volumes has one name: the disc's.
void zt_lowdriver_getfirstvolume(char* buffer) { writevolume(buffer, true); }
void zt_lowdriver_getnextvolume(char* buffer) { writevolume(buffer, false); }
void zt_lowdriver_closegetvolume() {}

void zt_lowdriver_getcurrentdirectory(char* buffer) { host_disc_getcurrent(buffer, kNameBuffer); }
int zt_lowdriver_setcurrentdirectory(const char* name) { return host_disc_setcurrent(name); }
int zt_lowdriver_setrootdirectory() { return host_disc_setcurrent("/"); }
int zt_lowdriver_setparentdirectory() { return host_disc_setparent(); }
int zt_lowdriver_createdirectory(const char* name) { return host_disc_createdirectory(name); }
int zt_lowdriver_deletedirectory(const char* name) { return host_disc_deletedirectory(name); }
void zt_lowdriver_getcurrentvolume(char* buffer) { writevolume(buffer, true); }

// Only the disc can be the current volume.
int zt_lowdriver_setcurrentvolume(const char* name)
{
    if (name == nullptr)
        return -1;
    const char* volume = kVolume;
    while (*name != 0 && *name == *volume) {
        name++;
        volume++;
    }
    return *name == *volume ? 0 : -1;
}

int zt_lowdriver_sleep(int milliseconds)
{
    host_os_sleep(milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0u);
    return 0;
}

// Saves in the console's internal memory: until its library is in place nothing is stored,
// and there is nothing to load.
int zt_lowdriver_memorycardload(const char*, void** data, int* size)
{
    *data = nullptr;
    *size = 0;
    return 0;
}

int zt_lowdriver_memorycardsave(const char*, const void*, int) { return -1; }

namespace {
// The internal memory counts its room in blocks of 16 KB; the save banner is a header and a
// picture followed by its icons.
constexpr int64_t kNandBlock = 16384;
constexpr int64_t kBannerBase = 24736;
constexpr int64_t kBannerIcon = 4608;
// A save file and its banner: two inodes.
constexpr int kSaveInodes = 2;

int64_t nandblocks(int64_t bytes) { return (bytes + kNandBlock - 1) / kNandBlock; }
} // namespace

void zt_lowdriver_memorycardroom(int size, int oldsize, int iconcount, int* inodes, int* bytes)
{
    int64_t blocks = nandblocks(std::max(size, 0)) + nandblocks(kBannerBase + kBannerIcon * std::max(iconcount, 0));
    *inodes = kSaveInodes;
    if (oldsize >= 0) {
        blocks = std::max<int64_t>(blocks - nandblocks(oldsize), 0);
        *inodes -= 1;
    }
    *bytes = static_cast<int>(std::min<int64_t>(blocks * kNandBlock, INT32_MAX));
}

// No network on the console.
void zt_lowdriver_networkinstall() {}
void zt_lowdriver_networkuninstall() {}
int zt_lowdriver_networkisenabled() { return 0; }
void* zt_lowdriver_networkclientconnect(const char*) { return nullptr; }
void zt_lowdriver_networkdisconnect(void*) {}
int zt_lowdriver_networkread(void*, void*, int) { return 0; }
int zt_lowdriver_networkwrite(void*, const void*, int) { return 0; }
int zt_lowdriver_networkgetstatus(void*) { return 0; }
