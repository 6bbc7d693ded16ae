#include "engine/platform/wii/host/host_tempfile.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace {
// The temporaries being written. A signal handler reads them, so a slot's name is complete
// before the slot is marked used, and a slot is marked free before its name changes.
constexpr int kSlots = 4;
// Names tried for a temporary, below this number.
constexpr int kNames = 100;
constexpr size_t kPathSize = 4096;
struct slot
{
    volatile sig_atomic_t used;
    char path[kPathSize];
};
slot g_slots[kSlots];

int hold(const std::string& path)
{
    if (path.size() >= kPathSize)
        return -1;
    for (int i = 0; i < kSlots; i++)
        if (!g_slots[i].used) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            g_slots[i].used = 1;
            return i;
        }
    return -1;
}

void release(int index)
{
    if (index >= 0)
        g_slots[index].used = 0;
}

// The name to replace: a symbolic link is followed to the file it names, so that the link stays
// and its file is replaced. A link that names nothing is kept as it is (and written through).
std::string followed(const char* path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? std::string(path) : target.string();
}

// A name that exists as something else than a regular file (a device, a pipe, a link that names
// nothing) cannot be replaced by a rename.
bool direct(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool failed(host_tempfile* file, int error)
{
    if (file->error == 0)
        file->error = error != 0 ? error : EIO;
    return false;
}

// Closes the file; false when its last writes or the close failed.
bool close(host_tempfile* file)
{
    if (file->file == nullptr)
        return file->error == 0;
    bool written = host_tempfile_check(file);
    bool closed = std::fclose(file->file) == 0;
    file->file = nullptr;
    return (closed || failed(file, errno)) && written;
}

// Creates the first temporary beside path that no file has yet ("<name>.part", then
// "<name>.1.part" and on), so that a file of the user's is never written over or removed. It is
// listed for the signal handler only once created: a name listed before would be removed even
// while it still named someone else's file.
bool create(host_tempfile* file)
{
    for (int number = 0; number < kNames; number++) {
        file->temporary = file->path + (number > 0 ? "." + std::to_string(number) : "") + ".part";
        file->file = std::fopen(file->temporary.c_str(), "wbx");
        if (file->file != nullptr)
            break;
        if (errno != EEXIST)
            return failed(file, errno);
    }
    if (file->file == nullptr)
        return failed(file, EEXIST);
    if ((file->slot = hold(file->temporary)) < 0) {
        std::fclose(file->file);
        file->file = nullptr;
        std::remove(file->temporary.c_str());
        return failed(file, ENAMETOOLONG);
    }
    return true;
}
} // namespace

bool host_tempfile_open(host_tempfile* file, const char* path)
{
    *file = host_tempfile{};
    file->path = followed(path);
    if (!direct(file->path))
        return create(file);
    file->temporary = file->path;
    file->file = std::fopen(file->temporary.c_str(), "wb");
    return file->file != nullptr || failed(file, errno);
}

bool host_tempfile_check(host_tempfile* file)
{
    if (file->file != nullptr && std::ferror(file->file))
        failed(file, errno);
    return file->error == 0;
}

bool host_tempfile_commit(host_tempfile* file)
{
    bool done = close(file);
    if (done && file->slot >= 0 && std::rename(file->temporary.c_str(), file->path.c_str()) != 0)
        done = failed(file, errno);
    if (!done && file->slot >= 0)
        std::remove(file->temporary.c_str());
    release(file->slot);
    file->slot = -1;
    return done;
}

void host_tempfile_cancel(host_tempfile* file)
{
    close(file);
    if (file->slot >= 0)
        std::remove(file->temporary.c_str());
    release(file->slot);
    file->slot = -1;
}

void host_tempfile_removeall()
{
    for (slot& s : g_slots)
        if (s.used)
            ::unlink(s.path);
}
