// Console saves in the internal memory: save files of the title, the save banner that describes
// them, room checks, and the statuses and error reports the game's error screens rely on.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr int kAlign = 32;
constexpr int kBannerPicture = 24576;
constexpr int kIcon = 4608;
constexpr int kBannerBase = HOST_NAND_BANNERHEADER + kBannerPicture;
constexpr int kMaxIcons = 8;
constexpr int kExpectedBanner = kBannerBase + kIcon * kMaxIcons;
constexpr int kBlock = static_cast<int>(HOST_NAND_BLOCKSIZE);
constexpr const char* kBanner = "banner.bin";
constexpr const char* kTemporaryBanner = "/tmp/banner.bin";

enum status
{
    kOk,
    kNoFile,
    kError,
    kNoBlocks,
    kNoInodes
};

int bannersize() { return kBannerBase + kIcon * ptr_tlowdriverglobal.saveicons; }
int blocks(int bytes) { return (bytes + kBlock - 1) / kBlock; }

void setstatus(int status, int result)
{
    ptr_tlowdriverglobal.savestatus = status;
    ptr_tlowdriverglobal.saveerror = result;
}

// Status and result set, the game hears of the failure: its error screen, which is the last one
// for the fatal results -4 and -64, then its clear-error callback.
int report(int status, int result, int answer)
{
    auto& d = ptr_tlowdriverglobal;
    setstatus(status, result);
    if (d.errorui != nullptr) {
        bool fatal = result == -4 || result == -64;
        if (fatal)
            zt_driver_extsetint(zt_driverext_inputenable, 0);
        d.errorui();
        if (d.saveerror == -4 || d.saveerror == -64)
            host_os_halt();
    }
    if (d.clearerrorcallback != nullptr)
        d.clearerrorcallback();
    return answer;
}

bool isbanner(const char* name) { return zt_str_cmpcase(name, kBanner) == 0; }

// The file of a save: "banner.bin" as it is, any other name cut to 8 characters and ".sav".
void filename(char* out, const char* name)
{
    if (isbanner(name)) {
        zt_str_copy(out, kBanner);
        return;
    }
    zt_str_middle(out, name, 0, 8);
    zt_str_append(out, ".sav");
}

int simulatedresult()
{
    switch (ptr_tlowdriverglobal.simulateerror) {
    case 10: return -4;
    case 11: return -64;
    case 12: return -15;
    case 13: return -5;
    case 18: return -2;
    default: return 0;
    }
}

int home()
{
    char path[64];
    int result = host_nand_gethomedir(path, sizeof(path));
    if (result == HOST_NAND_OK)
        result = host_nand_changedir(path);
    return result;
}

bool deleted(int result) { return result == HOST_NAND_OK || result == HOST_NAND_NOEXISTS; }

// The calls of one save, which the host holds as one replace: an old save file or banner stays
// whole until the new one takes its name, and a save that fails on the way leaves it as it was.
class heldsave
{
public:
    heldsave() { host_nand_beginsave(); }
    ~heldsave() { host_nand_endsave(); }
    heldsave(const heldsave&) = delete;
    heldsave& operator=(const heldsave&) = delete;
};

int closefailed(host_nand_file* file)
{
    int result = host_nand_close(file);
    return result == HOST_NAND_OK ? 0 : report(kError, result, -1);
}

int writefile(host_nand_file* file, const void* data, int size)
{
    void* buffer = zt_lowmem::allocalign(static_cast<unsigned int>(size > 0 ? size : 1), kAlign);
    if (size > 0)
        std::memcpy(buffer, data, static_cast<size_t>(size));
    int written = host_nand_write(file, buffer, static_cast<uint32_t>(size));
    zt_lowmem::deallocalign(buffer);
    if (written < size) {
        int closed = host_nand_close(file);
        return report(kNoBlocks, written < 0 ? written : closed, -1);
    }
    return closefailed(file);
}

// The room a new save file needs: its own blocks and those of the banner, less the blocks and
// the inode that the old file of the same name (oldsize bytes, -1 when there is none) gives
// back when it is replaced, as it would had it been deleted first.
int roomfor(const char* name, int size, int oldsize)
{
    bool banner = isbanner(name);
    int inodes = banner ? 1 : 2;
    int bytes = banner ? size : (blocks(size) + blocks(bannersize())) * kBlock;
    if (oldsize >= 0) {
        inodes--;
        bytes = std::max(0, bytes - blocks(oldsize) * kBlock);
    }
    zt_driver_extsetint(zt_driverext_checkinodes, inodes);
    zt_driver_extsetint(zt_driverext_checkbytes, bytes);
    if (zt_driver_extgetint(zt_driverext_checkbytes) == 0)
        return 0;
    return ptr_tlowdriverglobal.savestatus != kOk ? -1 : 1;
}

int create(const char* path, host_nand_file** file)
{
    int result = host_nand_create(path, 0x30, 0);
    if (result != HOST_NAND_OK)
        return report(kError, result, -1);
    result = host_nand_open(path, HOST_NAND_RW, file);
    return result == HOST_NAND_OK ? 1 : report(kError, result, -1);
}

// Opens the existing file when it has the size already; else the room check comes first and
// only then is an old file of another size deleted, so that a save without room keeps the old
// one. 1 with the file open to write, 2 when it must be created, 0 no room, -1 error.
int openforsave(const char* name, int size, host_nand_file** file)
{
    int result = host_nand_open(name, HOST_NAND_RW, file);
    if (result != HOST_NAND_OK && result != HOST_NAND_NOEXISTS)
        return report(kError, result, -1);
    uint32_t length = 0;
    if (result == HOST_NAND_OK) {
        result = host_nand_getlength(*file, &length);
        if (result != HOST_NAND_OK) {
            host_nand_close(*file);
            return report(kError, result, -1);
        }
        if (length == static_cast<uint32_t>(size))
            return 1;
        result = host_nand_close(*file);
        *file = nullptr;
        if (result != HOST_NAND_OK)
            return report(kError, result, -1);
    }
    int room = roomfor(name, size, result == HOST_NAND_OK ? static_cast<int>(length) : -1);
    if (room != 1)
        return room;
    if (result == HOST_NAND_OK && !deleted(result = host_nand_delete(name)))
        return report(kError, result, -1);
    return 2;
}

void putspeed(unsigned char* banner, int icon, int speed)
{
    unsigned int word = static_cast<unsigned int>(banner[8] << 8 | banner[9]);
    word = (word & ~(3u << (2 * icon))) | static_cast<unsigned int>(speed) << (2 * icon);
    banner[8] = static_cast<unsigned char>(word >> 8);
    banner[9] = static_cast<unsigned char>(word);
}

// Reads a file of the banner whole from the disc. A file the disc lacks is named as the game
// names the files it misses; a short one is said short.
bool readinto(unsigned char* out, const char* name, int size)
{
    int handle = 0;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0) {
        zt_driver_messagebox((std::string("File '") + name + "' not found.").c_str());
        return false;
    }
    int got = zt_file_read(handle, out, size);
    zt_file_close(handle);
    if (got == size)
        return true;
    zt_driver_messagebox((std::string("zt_lowdriver save banner error: '") + name + "' is too short!").c_str());
    return false;
}

const uint16_t* text(const zt_tlowdriverword& word)
{
    return word.text ? static_cast<const uint16_t*>(word.pointer) : nullptr;
}

void freebanner()
{
    if (ptr_tlowdriverglobal.expectedbanner != nullptr)
        zt_lowmem::deallocalign(ptr_tlowdriverglobal.expectedbanner);
    ptr_tlowdriverglobal.expectedbanner = nullptr;
}

// The expected banner, kept once built. A banner without its whole picture and icons is not
// built: written, it would replace a good banner with blank parts.
bool buildbanner()
{
    auto& d = ptr_tlowdriverglobal;
    if (d.expectedbanner != nullptr)
        return true;
    d.expectedbanner = zt_lowmem::allocalign(kExpectedBanner, kAlign);
    auto* banner = static_cast<unsigned char*>(d.expectedbanner);
    std::memset(banner, 0, kExpectedBanner);
    host_nand_initbanner(banner, 16, text(d.worda), text(d.wordb));
    // Every file is read, so that each one the disc lacks is named.
    bool whole = readinto(banner + HOST_NAND_BANNERHEADER, "wii/savebanner.raw", kBannerPicture);
    for (int n = 0; n < d.saveicons; n++) {
        char name[ZT_STR_SIZE] = "wii/saveicon";
        zt_str_appenddec(name, n);
        zt_str_append(name, ".raw");
        whole = readinto(banner + kBannerBase + kIcon * n, name, kIcon) && whole;
        putspeed(banner, n, 2);
    }
    if (d.saveicons < kMaxIcons)
        putspeed(banner, d.saveicons - 1, 0);
    if (!whole)
        freebanner();
    return whole;
}
} // namespace

int zt_lowdriver_memorycardload(const char* name, void** data, int* size)
{
    return zt_lowdriver::memorycardload(name, data, size);
}

int zt_lowdriver_memorycardsave(const char* name, const void* data, int size)
{
    return zt_lowdriver::memorycardsave(name, data, size);
}

int zt_lowdriver::memorycardload(const char* name, void** data, int* size)
{
    *data = nullptr;
    *size = 0;
    setstatus(kOk, 0);
    if (int simulated = simulatedresult())
        return report(kError, simulated, -1);
    if (ptr_tlowdriverglobal.simulateerror == 17)
        return 0;
    if (ptr_tlowdriverglobal.simulateerror == 19) {
        *data = zt_mem_clearallocdebug(4, "lqd2_wiisave.cpp", __LINE__);
        *size = 4;
        return 1;
    }
    int result = home();
    if (result != HOST_NAND_OK)
        return report(kError, result, -1);
    char file[ZT_STR_SIZE];
    filename(file, name);
    host_nand_file* handle = nullptr;
    result = host_nand_open(file, HOST_NAND_READ, &handle);
    if (result == HOST_NAND_NOEXISTS)
        return report(kNoFile, result, 0);
    if (result != HOST_NAND_OK)
        return report(kError, result, -1);
    uint32_t length = 0;
    result = host_nand_getlength(handle, &length);
    if (result != HOST_NAND_OK) {
        host_nand_close(handle);
        return report(kError, result, -1);
    }
    if (length == 0)
        return report(kError, host_nand_close(handle), 0);
    unsigned int rounded = (length + 31) / 32 * 32;
    void* buffer = zt_lowmem::allocalign(rounded, kAlign);
    int got = host_nand_read(handle, buffer, rounded);
    if (got < static_cast<int>(length)) {
        zt_lowmem::deallocalign(buffer);
        int closed = host_nand_close(handle);
        return report(kNoFile, got < 0 ? got : closed, -1);
    }
    result = host_nand_close(handle);
    if (result != HOST_NAND_OK) {
        zt_lowmem::deallocalign(buffer);
        return report(kError, result, -1);
    }
    *data = zt_mem::alloc(length);
    std::memcpy(*data, buffer, length);
    zt_lowmem::deallocalign(buffer);
    *size = static_cast<int>(length);
    setstatus(kOk, 0);
    return 1;
}

int zt_lowdriver::memorycardsave(const char* name, const void* data, int size)
{
    setstatus(kOk, 0);
    if (int simulated = simulatedresult())
        return report(kError, simulated, -1);
    int result = home();
    if (result != HOST_NAND_OK)
        return report(kError, result, -1);
    const heldsave held;
    char file[ZT_STR_SIZE];
    filename(file, name);
    bool banner = isbanner(name);
    if (banner && !deleted(result = host_nand_delete(kBanner)))
        return report(kError, result, -1);
    host_nand_file* handle = nullptr;
    int opened = openforsave(file, size, &handle);
    if (opened <= 0)
        return opened;
    const char* path = banner ? kTemporaryBanner : file;
    if (opened == 2) {
        if (banner && !deleted(result = host_nand_delete(kTemporaryBanner)))
            return report(kError, result, -1);
        if (create(path, &handle) != 1)
            return -1;
    }
    if (writefile(handle, data, size) != 0)
        return -1;
    if (banner && (result = host_nand_move(kTemporaryBanner, ".")) != HOST_NAND_OK)
        return report(kError, result, -1);
    setstatus(kOk, 0);
    return 1;
}

int zt_lowdriver::memorycardchecksize(int bytes, int inodes)
{
    setstatus(kOk, 0);
    uint32_t answer = 0;
    int result = host_nand_check(static_cast<uint32_t>(blocks(bytes)), static_cast<uint32_t>(inodes), &answer);
    switch (ptr_tlowdriverglobal.simulateerror) {
    case 14: answer |= HOST_NAND_HOMEBLOCKS; break;
    case 15: answer |= HOST_NAND_HOMEINODES; break;
    case 16: answer |= HOST_NAND_HOMEBLOCKS | HOST_NAND_HOMEINODES; break;
    default: break;
    }
    if (result != HOST_NAND_OK)
        return report(kError, result, 0);
    if (answer & (HOST_NAND_HOMEBLOCKS | HOST_NAND_SYSBLOCKS))
        return report(kNoBlocks, 0, 0);
    if (answer & (HOST_NAND_HOMEINODES | HOST_NAND_SYSINODES))
        return report(kNoInodes, 0, 0);
    return 1;
}

void zt_lowdriver::memorycardsavebanner(int force)
{
    if (force == 0) {
        void* data = nullptr;
        int size = 0;
        int loaded = memorycardload(kBanner, &data, &size);
        if (data != nullptr)
            zt_mem::dealloc(data);
        int result = ptr_tlowdriverglobal.saveerror;
        if (loaded == 1 || (result != 0 && result != HOST_NAND_NOEXISTS)) {
            freebanner();
            return;
        }
    }
    if (buildbanner())
        memorycardsave(kBanner, ptr_tlowdriverglobal.expectedbanner, bannersize());
    freebanner();
}

// The stored banner is read first: with none stored there is nothing to mend (the first save
// writes it), and the disc's banner files are only needed to compare or to write.
void zt_lowdriver::memorycardchecksavebanner()
{
    void* data = nullptr;
    int size = 0;
    int loaded = memorycardload(kBanner, &data, &size);
    if (loaded == 0 || !buildbanner()) {
        if (data != nullptr)
            zt_mem::dealloc(data);
        return;
    }
    if (loaded == 1) {
        int expected = bannersize();
        if (ptr_tlowdriverglobal.simulateerror == 20 && size == expected)
            size--;
        bool same = size == expected &&
                    zt_dsp_getcrc(data, size) == zt_dsp_getcrc(ptr_tlowdriverglobal.expectedbanner, expected);
        zt_mem::dealloc(data);
        if (size == 0)
            return;
        if (same) {
            freebanner();
            return;
        }
    }
    memorycardsavebanner(1);
}

void zt_lowdriver::memorycarddeletesave(const char* name)
{
    setstatus(kOk, 0);
    int result = home();
    if (result != HOST_NAND_OK) {
        report(kError, result, 0);
        return;
    }
    char file[ZT_STR_SIZE];
    filename(file, name);
    result = host_nand_delete(file);
    if (!deleted(result))
        report(kError, result, 0);
}
