#include "engine/platform/wii/host/host_disc.hpp"

#include "engine/platform/wii/host/host_fileid.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// last: the direction of the stream's previous transfer; C streams need a seek between a write
// and a following read (and the other way round).
struct host_disc_file
{
    FILE* stream;
    long size;
    int last;
    host_tempfile replacing; // the new content of a file opened with HOST_DISC_REPLACE
};

namespace {
constexpr int kRead = 1;
constexpr int kWrite = 2;

std::string g_root = ".";
int g_drivestatus = HOST_DISC_READY;
// Path of the current directory from the disc's top, "" at the top, no trailing '/'.
std::string g_current;
uint32_t g_readcount = 0;
std::string g_error;

// A background read taken from the file but not yet landed in its destination.
struct pending_read
{
    bool active = false;
    void* destination = nullptr;
    std::vector<unsigned char> bytes;
};
pending_read g_pending;
bool g_asynchold = false;

struct listing
{
    std::vector<std::string> names;
    size_t next = 0;
};
listing g_listing[2];

// The reason of a name refused because it would leave the disc's folder.
constexpr const char* kOutside = "the name leaves the disc folder (an absolute name or a \"..\" part)";

// True when a name is relative and has no ".." part that could leave the folder.
bool inside(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

std::string folder_of(const std::string& relative) { return relative.empty() ? g_root : g_root + "/" + relative; }

bool isfolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The path from the disc's top of a name relative to the current directory, or "" when the
// name is refused.
std::string disc_relative(const char* name)
{
    std::string path(name ? name : "");
    if (!inside(path))
        return {};
    return g_current.empty() ? path : g_current + "/" + path;
}

bool sameletters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A path that names nothing falls back to the first entry of its folder (in name order) whose
// name differs only in letter case: the console's disc ignored case.
std::string resolvecase(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return path;
    std::filesystem::path wanted(path);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
        if (sameletters(name, wanted.filename().string()))
            return (wanted.parent_path() / name).string();
    return path;
}

// The host path of a disc name, or an empty string for a name that would leave the folder.
std::string host_path(const char* name)
{
    std::string relative = disc_relative(name);
    return relative.empty() ? std::string() : resolvecase(folder_of(relative));
}

long stream_size(FILE* stream)
{
    long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size;
}

// A failure's reason, kept for host_disc_geterror; -1.
int failed(const char* reason)
{
    g_error = reason;
    return -1;
}

// A write (or the seek that writes out the bytes buffered before it) failed: its reason is kept,
// and a file being replaced keeps it as the first failure of its new content, so that the close
// reports it rather than a later errno.
void writefailed(host_disc_file* file)
{
    const int reason = errno;
    failed(std::strerror(reason));
    if (file->replacing.file != nullptr && file->replacing.error == 0)
        file->replacing.error = reason;
}

// A seek writes out the bytes still buffered; its answer.
int seek(host_disc_file* file, long offset, int whence)
{
    const int result = std::fseek(file->stream, offset, whence);
    if (result != 0)
        writefailed(file);
    return result;
}

void turn(host_disc_file* file, int direction)
{
    if (file->last != 0 && file->last != direction)
        seek(file, 0, SEEK_CUR);
    file->last = direction;
}

host_disc_file* refused(const char* reason)
{
    failed(reason);
    return nullptr;
}

void copyname(const std::string& text, char* name, int max)
{
    if (max <= 0)
        return;
    size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::memcpy(name, text.data(), n);
    name[n] = 0;
}
} // namespace

void host_disc_setroot(const char* folder)
{
    g_root = folder && folder[0] ? folder : ".";
    g_current.clear();
}

const char* host_disc_getroot() { return g_root.c_str(); }

host_disc_file* host_disc_open(const char* name, int mode, int* size)
{
    std::string path = host_path(name);
    if (path.empty())
        return refused(kOutside);
    // A folder is no file: the C library would open it and answer nonsense sizes and positions.
    if (isfolder(path))
        return refused(std::strerror(EISDIR));
    auto* file = new host_disc_file{nullptr, 0, 0, {}};
    if (mode == HOST_DISC_READ) {
        file->stream = std::fopen(path.c_str(), "rb");
    } else if (mode == HOST_DISC_REPLACE || mode == HOST_DISC_APPEND) {
        if (host_tempfile_open(&file->replacing, path.c_str(), mode == HOST_DISC_APPEND))
            file->stream = file->replacing.file;
        else
            errno = file->replacing.error;
    } else {
        file->stream = std::fopen(path.c_str(), "r+b");
        if (!file->stream)
            file->stream = std::fopen(path.c_str(), "w+b");
    }
    if (!file->stream) {
        delete file;
        return refused(std::strerror(errno));
    }
    file->size = stream_size(file->stream);
    if (size)
        *size = static_cast<int>(file->size);
    return file;
}

int host_disc_read(host_disc_file* file, void* buffer, int size)
{
    g_readcount++;
    host_os_advance(HOST_DISC_READTICKS);
    if (size <= 0)
        return 0;
    turn(file, kRead);
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), file->stream));
}

int host_disc_write(host_disc_file* file, const void* buffer, int size)
{
    if (size <= 0)
        return 0;
    turn(file, kWrite);
    int written = static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(size), file->stream));
    if (written < size)
        writefailed(file);
    long end = std::ftell(file->stream);
    if (end > file->size)
        file->size = end;
    return written;
}

int host_disc_seek(host_disc_file* file, int offset, int mode)
{
    long base = mode == 1 ? std::ftell(file->stream) : mode == 2 ? file->size : 0;
    long target = base + offset;
    if (target < 0)
        target = 0;
    if (target > file->size)
        target = file->size;
    file->last = 0;
    return seek(file, target, SEEK_SET);
}

int host_disc_tell(host_disc_file* file) { return static_cast<int>(std::ftell(file->stream)); }

// The bytes still buffered are written by the close: a close that cannot write them fails.
int host_disc_close(host_disc_file* file)
{
    int result = 0;
    if (file->replacing.file == nullptr) {
        if (std::fclose(file->stream) != 0)
            result = failed(std::strerror(errno));
    } else if (!host_tempfile_commit(&file->replacing)) {
        result = failed(host_tempfile_reason(&file->replacing));
    }
    delete file;
    return result;
}

void host_disc_discard(host_disc_file* file)
{
    if (file->replacing.file == nullptr) {
        host_disc_close(file);
        return;
    }
    // The reason its new content is dropped for, when a write failed.
    if (file->replacing.error != 0)
        failed(host_tempfile_reason(&file->replacing));
    host_tempfile_cancel(&file->replacing);
    delete file;
}

const char* host_disc_geterror() { return g_error.c_str(); }

int host_disc_same(const char* a, const char* b)
{
    const std::string x = host_path(a);
    const std::string y = host_path(b);
    return !x.empty() && !y.empty() && host_fileid_same(x, y) ? 1 : 0;
}

// Files only: the C library would remove an empty folder, and rename a folder or over an empty
// one; folders have their own operations.
int host_disc_remove(const char* name)
{
    std::string path = host_path(name);
    if (path.empty())
        return failed(kOutside);
    if (isfolder(path))
        return failed(std::strerror(EISDIR));
    return std::remove(path.c_str()) == 0 ? 0 : failed(std::strerror(errno));
}

int host_disc_rename(const char* oldname, const char* newname)
{
    std::string from = host_path(oldname);
    std::string to = host_path(newname);
    if (from.empty() || to.empty())
        return failed(kOutside);
    if (isfolder(from) || isfolder(to))
        return failed(std::strerror(EISDIR));
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : failed(std::strerror(errno));
}

uint32_t host_disc_getreadcount() { return g_readcount; }

void host_disc_readasync(host_disc_file* file, void* buffer, int size)
{
    host_disc_asynccomplete();
    g_pending.bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, 0);
    int got = host_disc_read(file, g_pending.bytes.data(), size);
    g_pending.bytes.resize(static_cast<size_t>(got));
    g_pending.destination = buffer;
    g_pending.active = true;
    if (!g_asynchold)
        host_disc_asynccomplete();
}

void host_disc_setasynchold(bool hold) { g_asynchold = hold; }
bool host_disc_asyncpending() { return g_pending.active; }

void host_disc_asynccomplete()
{
    if (!g_pending.active)
        return;
    if (!g_pending.bytes.empty())
        std::memcpy(g_pending.destination, g_pending.bytes.data(), g_pending.bytes.size());
    g_pending = pending_read{};
}

void host_disc_listfirst(int kind, char* name, int max)
{
    listing& list = g_listing[kind == 0 ? 0 : 1];
    list = listing{};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_of(g_current), error)) {
        bool directory = entry.is_directory(error);
        if (directory == (kind != 0))
            list.names.push_back(entry.path().filename().string());
    }
    std::sort(list.names.begin(), list.names.end());
    host_disc_listnext(kind, name, max);
}

void host_disc_listnext(int kind, char* name, int max)
{
    listing& list = g_listing[kind == 0 ? 0 : 1];
    copyname(list.next < list.names.size() ? list.names[list.next++] : std::string(), name, max);
}

void host_disc_listclose(int kind) { g_listing[kind == 0 ? 0 : 1] = listing{}; }

void host_disc_getcurrent(char* path, int max) { copyname("/" + g_current, path, max); }

int host_disc_setcurrent(const char* name)
{
    std::string text(name ? name : "");
    bool fromtop = !text.empty() && (text[0] == '/' || text[0] == '\\');
    size_t first = text.find_first_not_of("/\\");
    text = first == std::string::npos ? std::string() : text.substr(first);
    while (!text.empty() && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    if (text.empty()) {
        g_current.clear();
        return 0;
    }
    if (!inside(text))
        return -1;
    std::string relative = fromtop || g_current.empty() ? text : g_current + "/" + text;
    std::error_code error;
    if (!std::filesystem::is_directory(folder_of(relative), error))
        return -1;
    g_current = relative;
    return 0;
}

int host_disc_setparent()
{
    size_t slash = g_current.find_last_of("/\\");
    g_current = slash == std::string::npos ? std::string() : g_current.substr(0, slash);
    return 0;
}

int host_disc_createdirectory(const char* name)
{
    std::string path = host_path(name);
    if (path.empty())
        return failed(kOutside);
    std::error_code error;
    std::filesystem::create_directory(path, error);
    if (isfolder(path))
        return 0;
    return failed(error ? error.message().c_str() : std::strerror(EEXIST));
}

int host_disc_deletedirectory(const char* name)
{
    std::string path = host_path(name);
    if (path.empty())
        return failed(kOutside);
    std::error_code error;
    if (!isfolder(path))
        return failed(std::strerror(std::filesystem::exists(path, error) ? ENOTDIR : ENOENT));
    if (std::filesystem::remove(path, error))
        return 0;
    return failed(error ? error.message().c_str() : std::strerror(ENOENT));
}

int host_disc_getdrivestatus() { return g_drivestatus; }
void host_disc_setdrivestatus(int status) { g_drivestatus = status; }
