#include "engine/platform/wii/host/host_tempfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/wii/host/host_fileid.hpp"

// The list of temporaries being written. A signal handler walks it, so an entry's name is
// complete before the entry is marked used, and the entry is marked free before its name
// changes; entries are never unlinked, only used again, so the walk always finds whole ones.
struct host_templisted
{
    host_templisted* next;
    volatile sig_atomic_t used;
    volatile sig_atomic_t folder;
    std::string path;
};

namespace {
std::atomic<host_templisted*> g_listed{nullptr};

// Folders nested deeper than this in a temporary folder are left (none of ours are).
constexpr int kMostDepth = 64;

bool removetree(int parent, const char* name, int depth);

host_templisted* hold(const std::string& path, bool folder)
{
    static bool atexitset = false;
    if (!atexitset)
        std::atexit(host_tempfile_removeall);
    atexitset = true;
    host_templisted* entry = g_listed.load();
    while (entry != nullptr && entry->used)
        entry = entry->next;
    if (entry == nullptr) {
        entry = new host_templisted{g_listed.load(), 0, 0, {}};
        g_listed.store(entry);
    }
    entry->path = path;
    entry->folder = folder ? 1 : 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    entry->used = 1;
    return entry;
}

// The signals that end a program at once (host_os_endonsignals) held back while a temporary is
// made and listed: one that came in between would end the program with the temporary unlisted,
// left behind.
class endsignalsheld
{
public:
    endsignalsheld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &mBefore);
    }
    ~endsignalsheld() { pthread_sigmask(SIG_SETMASK, &mBefore, nullptr); }
    endsignalsheld(const endsignalsheld&) = delete;
    endsignalsheld& operator=(const endsignalsheld&) = delete;

private:
    sigset_t mBefore;
};

// The listing of a folder made by host_tempfile_makefolder, or null.
host_templisted* listedfolder(const std::string& made)
{
    for (host_templisted* entry = g_listed.load(); entry != nullptr; entry = entry->next)
        if (entry->used && entry->folder && entry->path == made)
            return entry;
    return nullptr;
}

void release(host_templisted* entry)
{
    if (entry == nullptr)
        return;
    entry->used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    entry->path.clear();
}

// ---------------------------------------------------------------------------------------------
// Removing a folder with all it holds, with system calls only, so that a signal handler can.

struct direntry
{
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool dots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Removes what the open folder holds; true when a pass removed something.
bool emptyfolder(int folder, int depth)
{
    bool removed = false;
    alignas(8) char buffer[1024];
    ::lseek(folder, 0, SEEK_SET);
    for (;;) {
        const long size = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (size <= 0)
            return removed;
        for (long at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const direntry*>(buffer + at);
            at += entry->length;
            if (!dots(entry->name) && removetree(folder, entry->name, depth + 1))
                removed = true;
        }
    }
}

// True when the entry is gone.
bool removetree(int parent, const char* name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0)
        return true;
    if (depth > kMostDepth)
        return false;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    // Entries removed during a listing may hide others: list again while a pass removes some.
    int pass = 0;
    while (pass < 4 && emptyfolder(folder, depth))
        pass++;
    ::close(folder);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void removepath(const char* path, bool folder)
{
    if (folder)
        removetree(AT_FDCWD, path, 0);
    else
        ::unlink(path);
}

// ---------------------------------------------------------------------------------------------
// Temporary names.

// The name number of the temporaries beside path: "NAME.tmp", "NAME.1.tmp"...; the name is
// shortened (on a character's boundary) when the whole would be too long for the folder.
std::string temporaryname(const std::string& path, unsigned long number)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string suffix = (number > 0 ? "." + std::to_string(number) : std::string()) + ".tmp";
    size_t length = path.size() - start;
    if (length + suffix.size() > NAME_MAX) {
        length = NAME_MAX - suffix.size();
        while (length > 0 && (static_cast<unsigned char>(path[start + length]) & 0xC0) == 0x80)
            length--;
    }
    return path.substr(0, start + length) + suffix;
}

// Whether the last part of the path can be a name in its folder (the folder's own limit, NAME_MAX
// where the folder cannot tell): a temporary's name is shortened to fit, so without this a name
// too long would be found only by the rename at the end of the work.
bool fits(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (most < 0)
        most = NAME_MAX;
    const size_t length = path.size() - (slash == std::string::npos ? 0 : slash + 1);
    if (length <= static_cast<size_t>(most))
        return true;
    errno = ENAMETOOLONG;
    return false;
}

// Makes the first temporary name beside path that nothing has yet, through make (which answers
// -1 with errno EEXIST for a name taken); its answer, or -1 with errno for another failure.
template <typename Make>
int firstfree(const std::string& path, std::string* made, Make make)
{
    for (unsigned long number = 0;; number++) {
        *made = temporaryname(path, number);
        const int answer = make(made->c_str());
        if (answer >= 0 || errno != EEXIST)
            return answer;
    }
}

// ---------------------------------------------------------------------------------------------
// Files.

// Keeps the first failure's errno (and leaves it in errno for the caller); always false.
bool failed(host_tempfile* file, int error)
{
    if (file->error == 0)
        file->error = error != 0 ? error : EIO;
    errno = file->error;
    return false;
}

// Gives the written temporary the replaced file's owner, group and permission bits, once its
// bytes have gone out: a write after them would clear the set-user and set-group bits. An owner
// the system does not let the program give is left as it is.
bool takemode(host_tempfile* file)
{
    if (file->mode < 0)
        return true;
    if (std::fflush(file->file) != 0)
        return failed(file, errno);
    const int fd = ::fileno(file->file);
    if (::fchown(fd, file->owner, file->group) != 0 && ::fchown(fd, static_cast<uid_t>(-1), file->group) != 0)
        errno = 0; // the new file stays the program's own
    return ::fchmod(fd, static_cast<mode_t>(file->mode)) == 0 || failed(file, errno);
}

// Closes the file, once it has taken its mode when keep holds; false when its last writes or
// the close failed.
bool close(host_tempfile* file, bool keep)
{
    if (file->file == nullptr)
        return file->error == 0;
    bool written = host_tempfile_check(file) && (!keep || takemode(file));
    bool closed = std::fclose(file->file) == 0;
    file->file = nullptr;
    return (closed || failed(file, errno)) && written;
}

// Copies the replaced file's content into its new one; false (the new one dropped) when it
// cannot be read whole.
bool copyold(host_tempfile* file)
{
    FILE* old = std::fopen(file->path.c_str(), "rb");
    char buffer[65536];
    size_t count = 0;
    while (old != nullptr && (count = std::fread(buffer, 1, sizeof buffer, old)) > 0 &&
           host_tempfile_write(file, buffer, count)) {}
    const int error = old == nullptr || std::ferror(old) ? errno : 0;
    if (old != nullptr)
        std::fclose(old);
    if (error == 0 && file->error == 0)
        return true;
    failed(file, error);
    host_tempfile_cancel(file);
    return false;
}

// Whether the path is a temporary being written.
bool listed(const std::string& path)
{
    for (host_templisted* entry = g_listed.load(); entry != nullptr; entry = entry->next)
        if (entry->used && !entry->folder && host_fileid_same(entry->path, path))
            return true;
    return false;
}

bool opendirect(host_tempfile* file)
{
    file->temporary = file->path;
    file->file = std::fopen(file->temporary.c_str(), "wb");
    return file->file != nullptr || failed(file, errno);
}

// The temporary of a file being replaced stays private until its end (takemode); a new file's
// gets the usual bits.
bool create(host_tempfile* file, const struct stat* old)
{
    const mode_t mode = old != nullptr ? 0600 : 0666;
    if (old != nullptr) {
        file->mode = static_cast<int>(old->st_mode & 07777);
        file->owner = old->st_uid;
        file->group = old->st_gid;
    }
    int fd = -1;
    {
        const endsignalsheld held;
        fd = firstfree(file->path, &file->temporary,
                       [mode](const char* name) { return ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
        if (fd >= 0)
            file->listed = hold(file->temporary, false);
    }
    if (fd < 0)
        return failed(file, errno);
    if ((file->file = ::fdopen(fd, "w+b")) == nullptr) {
        failed(file, errno);
        ::close(fd);
        host_tempfile_cancel(file);
        return false;
    }
    return true;
}
} // namespace

// What the path names is asked of the system first, which follows every link itself (the
// links of /proc/self/fd to a pipe too): a device or a pipe is written as the path names it, and
// only a regular file, or a name still to be made, is replaced at the end of its links.
bool host_tempfile_open(host_tempfile* file, const char* path, bool keep)
{
    *file = host_tempfile{};
    struct stat old;
    if (::stat(path, &old) != 0) {
        if (errno == ELOOP)
            return failed(file, ELOOP);
        file->path = host_fileid_follow(path);
        if (!fits(file->path))
            return failed(file, ENAMETOOLONG);
        return create(file, nullptr);
    }
    if (S_ISDIR(old.st_mode))
        return failed(file, EISDIR);
    file->path = path;
    if (!S_ISREG(old.st_mode))
        return opendirect(file);
    if (::access(path, W_OK) != 0)
        return failed(file, errno);
    file->path = host_fileid_follow(path);
    if (listed(file->path))
        return failed(file, EBUSY);
    return create(file, &old) && (!keep || copyold(file));
}

bool host_tempfile_write(host_tempfile* file, const void* data, size_t size)
{
    if (file->file == nullptr)
        return false;
    return std::fwrite(data, 1, size, file->file) == size || failed(file, errno);
}

bool host_tempfile_check(host_tempfile* file)
{
    if (file->file != nullptr && std::ferror(file->file))
        failed(file, errno);
    return file->error == 0;
}

bool host_tempfile_commit(host_tempfile* file)
{
    bool done = close(file, true);
    if (done && file->listed != nullptr && std::rename(file->temporary.c_str(), file->path.c_str()) != 0)
        done = failed(file, errno);
    if (!done && file->listed != nullptr)
        ::unlink(file->temporary.c_str());
    release(file->listed);
    file->listed = nullptr;
    return done;
}

void host_tempfile_cancel(host_tempfile* file)
{
    close(file, false);
    if (file->listed != nullptr)
        ::unlink(file->temporary.c_str());
    release(file->listed);
    file->listed = nullptr;
}

const char* host_tempfile_reason(const host_tempfile* file) { return std::strerror(file->error); }

void host_tempfile_removeall()
{
    for (host_templisted* entry = g_listed.load(); entry != nullptr; entry = entry->next)
        if (entry->used)
            removepath(entry->path.c_str(), entry->folder != 0);
}

// ---------------------------------------------------------------------------------------------
// Folders.

std::string host_tempfile_makefolder(const std::string& path)
{
    std::string made;
    if (!fits(host_fileid_follow(path)))
        return {};
    const endsignalsheld held;
    if (firstfree(path, &made, [](const char* name) { return ::mkdir(name, 0777); }) < 0)
        return {};
    hold(made, true);
    return made;
}

bool host_tempfile_putfolder(const std::string& made, const std::string& path)
{
    const std::string target = host_fileid_follow(path);
    // Renamed into a free place; a folder there (an old one, or one that another run has put there
    // meanwhile) is exchanged.
    bool put = ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    bool exchanged = false;
    if (!put && errno == EEXIST) {
        struct stat old;
        if (::lstat(target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode))
            errno = ENOTDIR;
        else
            put = exchanged = ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
    }
    const int error = errno;
    // After an exchange the made folder's name holds the old folder, which goes; after a rename
    // the name is free, and what another run may have made under it since stays.
    if (put && !exchanged)
        host_tempfile_forgetfolder(made);
    else
        host_tempfile_dropfolder(made);
    errno = error;
    return put;
}

bool host_tempfile_makefolders(const std::string& path)
{
    std::filesystem::path folder = path;
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    struct stat status;
    if (folder.empty() || ::stat(folder.c_str(), &status) == 0) {
        if (folder.empty() || S_ISDIR(status.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno == ELOOP)
        return false;
    const std::filesystem::path target = host_fileid_follow(folder.string());
    if (!host_tempfile_makefolders(target.parent_path().string()))
        return false;
    return ::mkdir(target.c_str(), 0777) == 0 ||
           (errno == EEXIST && ::stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

void host_tempfile_dropfolder(const std::string& made)
{
    if (host_templisted* entry = listedfolder(made)) {
        removetree(AT_FDCWD, made.c_str(), 0);
        release(entry);
    }
}

void host_tempfile_forgetfolder(const std::string& made) { release(listedfolder(made)); }
