#include "engine/platform/wii/host/host_nand.hpp"

#include "engine/platform/wii/host/host_fileid.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

struct host_nand_file
{
    std::string path;
    std::vector<unsigned char> bytes;
    uint32_t position;
    int mode;
    bool dirty; // its bytes differ from the host file's (a file created in a save has none yet)
};

namespace {
std::string g_root = "nand";
uint32_t g_freeblocks = 0x7FFFFFFF;
uint32_t g_freeinodes = 0x7FFFFFFF;
std::string g_failure;

// The save under way: how deep its begins nest, the host paths it deleted (still in the folder
// until a new file takes their name) and those it created (made at the close of their file).
int g_saves = 0;
std::set<std::string> g_held;
std::set<std::string> g_created;

int failed(const char* doing, const std::string& path, const std::string& reason)
{
    g_failure = std::string("cannot ") + doing + " '" + path + "' (" + reason + ")";
    return HOST_NAND_UNKNOWN;
}

// Whether the file is there as the internal memory answers it (HOST_NAND_OK, or
// HOST_NAND_NOEXISTS): one deleted in the save is gone, one created in it is there. A name that
// the host has taken by something other than a file (a folder, a device, a loop of links) is
// neither: the call doing it fails, so that a save never takes it as missing, writes its file
// past it or removes it.
int lookup(const char* doing, const std::string& path)
{
    if (g_created.count(path) != 0)
        return HOST_NAND_OK;
    if (g_held.count(path) != 0)
        return HOST_NAND_NOEXISTS;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? HOST_NAND_NOEXISTS : failed(doing, path, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return failed(doing, path, std::strerror(EISDIR));
    return S_ISREG(status.st_mode) ? HOST_NAND_OK : failed(doing, path, "not a regular file");
}

// A new file has taken the name: what the save deleted or created under it is settled.
void replaced(const std::string& path)
{
    g_held.erase(path);
    g_created.erase(path);
}

// Host path of a name, or "" when the name is refused.
std::string hostpath(const char* name)
{
    std::string text(name ? name : "");
    while (!text.empty() && text[0] == '/')
        text.erase(0, 1);
    if (text.empty())
        return {};
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        if (part == ".." || (part.empty() && end != text.size()))
            return {};
        start = end + 1;
    }
    return g_root + "/" + text;
}

bool readall(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes the bytes beside the file (making the folders it lies in) and renames them over it once
// written whole and closed: a write that fails leaves the file as it was.
int commit(const host_nand_file* file)
{
    if (!host_tempfile_makefolders(std::filesystem::path(file->path).parent_path().string()))
        return failed("write", file->path, std::strerror(errno));
    host_tempfile out;
    if (!host_tempfile_open(&out, file->path.c_str()))
        return failed("write", file->path, host_tempfile_reason(&out));
    std::fwrite(file->bytes.data(), 1, file->bytes.size(), out.file);
    if (!host_tempfile_commit(&out))
        return failed("write", file->path, host_tempfile_reason(&out));
    replaced(file->path);
    return HOST_NAND_OK;
}

void putbig16(unsigned char* out, uint16_t value)
{
    out[0] = static_cast<unsigned char>(value >> 8);
    out[1] = static_cast<unsigned char>(value);
}

void puttext(unsigned char* out, const uint16_t* text)
{
    for (int i = 0; text != nullptr && i < HOST_NAND_BANNERTITLE && text[i] != 0; i++)
        putbig16(out + 2 * i, text[i]);
}

// Whether a folder can be made in the folder: one is made there and removed at once. The
// permission bits do not tell it: root may write anywhere, yet not on a read-only file system
// nor in /proc.
bool canmakein(const std::filesystem::path& folder)
{
    const std::string made = host_tempfile_makefolder((folder / "nand").string());
    if (made.empty())
        return false;
    host_tempfile_dropfolder(made);
    return true;
}
} // namespace

void host_nand_setroot(const char* folder)
{
    g_root = folder && folder[0] ? folder : "nand";
    g_held.clear();
    g_created.clear();
    g_failure.clear();
}
const char* host_nand_getroot() { return g_root.c_str(); }

void host_nand_setfree(uint32_t blocks, uint32_t inodes)
{
    g_freeblocks = blocks;
    g_freeinodes = inodes;
}

int host_nand_gethomedir(char* path, int max)
{
    if (max < 2)
        return HOST_NAND_INVALID;
    std::strcpy(path, "/");
    return HOST_NAND_OK;
}

// A folder that is a symbolic link naming nothing yet is answered for the place it leads to,
// where the first save makes it.
host_nand_rootstate host_nand_getrootstate()
{
    const std::filesystem::path root = host_fileid_follow(g_root);
    std::error_code error;
    std::filesystem::path existing = root;
    struct stat status;
    while (!existing.empty() && ::stat(existing.c_str(), &status) != 0) {
        if (errno == ELOOP)
            return HOST_NAND_ROOTLINKLOOP;
        existing = existing.parent_path();
    }
    if (existing.empty())
        existing = ".";
    if (existing == root && !std::filesystem::is_directory(root, error))
        return HOST_NAND_ROOTNOTAFOLDER;
    if (!std::filesystem::is_directory(existing, error) || !canmakein(existing))
        return existing == root ? HOST_NAND_ROOTNOTWRITABLE : HOST_NAND_ROOTCANNOTBEMADE;
    return HOST_NAND_ROOTSERVES;
}

// The home directory is the folder itself. Changing to it makes nothing, so that a run that only
// reads leaves no folder behind (the first file created makes the folders it lies in).
int host_nand_changedir(const char* path)
{
    if (path == nullptr || std::strcmp(path, "/") != 0)
        return HOST_NAND_NOEXISTS;
    return host_nand_getrootstate() == HOST_NAND_ROOTSERVES ? HOST_NAND_OK : HOST_NAND_UNKNOWN;
}

int host_nand_open(const char* name, int mode, host_nand_file** file)
{
    *file = nullptr;
    std::string path = hostpath(name);
    if (path.empty() || mode < HOST_NAND_READ || mode > HOST_NAND_RW)
        return HOST_NAND_INVALID;
    if (g_created.count(path) != 0) {
        *file = new host_nand_file{path, {}, 0, mode, true};
        return HOST_NAND_OK;
    }
    const int there = lookup("read", path);
    if (there != HOST_NAND_OK)
        return there;
    auto* opened = new host_nand_file{path, {}, 0, mode, false};
    if (!readall(path, opened->bytes)) {
        delete opened;
        return failed("read", path, std::strerror(errno));
    }
    *file = opened;
    return HOST_NAND_OK;
}

int host_nand_read(host_nand_file* file, void* buffer, uint32_t size)
{
    if (file == nullptr || (file->mode & HOST_NAND_READ) == 0)
        return HOST_NAND_INVALID;
    uint32_t left = static_cast<uint32_t>(file->bytes.size()) - file->position;
    uint32_t n = size < left ? size : left;
    if (n > 0)
        std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    return static_cast<int>(n);
}

int host_nand_write(host_nand_file* file, const void* buffer, uint32_t size)
{
    if (file == nullptr || (file->mode & HOST_NAND_WRITE) == 0)
        return HOST_NAND_INVALID;
    if (file->position + size > file->bytes.size())
        file->bytes.resize(file->position + size);
    if (size > 0)
        std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    file->dirty = true;
    return static_cast<int>(size);
}

int host_nand_getlength(host_nand_file* file, uint32_t* length)
{
    if (file == nullptr)
        return HOST_NAND_INVALID;
    *length = static_cast<uint32_t>(file->bytes.size());
    return HOST_NAND_OK;
}

int host_nand_close(host_nand_file* file)
{
    if (file == nullptr)
        return HOST_NAND_INVALID;
    int result = file->dirty ? commit(file) : HOST_NAND_OK;
    // A file created in the save that could not be made is not there.
    if (result != HOST_NAND_OK)
        g_created.erase(file->path);
    delete file;
    return result;
}

int host_nand_create(const char* name, int, int)
{
    std::string path = hostpath(name);
    if (path.empty())
        return HOST_NAND_INVALID;
    const int there = lookup("write", path);
    if (there != HOST_NAND_NOEXISTS)
        return there == HOST_NAND_OK ? HOST_NAND_EXISTS : there;
    if (g_saves > 0) {
        g_created.insert(path);
        return HOST_NAND_OK;
    }
    const host_nand_file empty{path, {}, 0, HOST_NAND_WRITE, true};
    return commit(&empty);
}

int host_nand_delete(const char* name)
{
    std::string path = hostpath(name);
    if (path.empty())
        return HOST_NAND_INVALID;
    const int there = lookup("delete", path);
    if (there != HOST_NAND_OK)
        return there;
    if (g_saves > 0) {
        if (g_created.erase(path) == 0)
            g_held.insert(path);
        return HOST_NAND_OK;
    }
    return ::unlink(path.c_str()) == 0 ? HOST_NAND_OK : failed("delete", path, std::strerror(errno));
}

int host_nand_move(const char* name, const char* directory)
{
    std::string from = hostpath(name);
    bool home = directory != nullptr && std::strcmp(directory, ".") == 0;
    std::string folder = home ? g_root : hostpath(directory);
    if (from.empty() || folder.empty())
        return HOST_NAND_INVALID;
    const int there = lookup("move", from);
    if (there != HOST_NAND_OK)
        return there;
    const std::string to = folder + "/" + std::filesystem::path(from).filename().string();
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
        return failed("move", from, error.message());
    replaced(to);
    return HOST_NAND_OK;
}

int host_nand_check(uint32_t blocks, uint32_t inodes, uint32_t* answer)
{
    *answer = 0;
    if (blocks > g_freeblocks)
        *answer |= HOST_NAND_HOMEBLOCKS;
    if (inodes > g_freeinodes)
        *answer |= HOST_NAND_HOMEINODES;
    return HOST_NAND_OK;
}

void host_nand_beginsave() { g_saves++; }

// What the save deleted and no new file replaced stays; what it created and never closed is
// not made.
void host_nand_endsave()
{
    if (g_saves > 0 && --g_saves == 0) {
        g_held.clear();
        g_created.clear();
    }
}

const std::string& host_nand_getfailure() { return g_failure; }

void host_nand_initbanner(void* banner, uint32_t flags, const uint16_t* title, const uint16_t* subtitle)
{
    auto* out = static_cast<unsigned char*>(banner);
    std::memset(out, 0, HOST_NAND_BANNERHEADER);
    std::memcpy(out, "WIBN", 4);
    putbig16(out + 4, static_cast<uint16_t>(flags >> 16));
    putbig16(out + 6, static_cast<uint16_t>(flags));
    puttext(out + 32, title);
    puttext(out + 32 + 2 * HOST_NAND_BANNERTITLE, subtitle);
}
