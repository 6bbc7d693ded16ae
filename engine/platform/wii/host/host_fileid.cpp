#include "engine/platform/wii/host/host_fileid.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// Links followed before a chain is taken as a loop, as the system's own limit.
constexpr int kMostLinks = 40;

// Whether the file a is the folder f or lies below it.
bool below(const host_fileid& a, const host_fileid& f)
{
    if (a.device != f.device || a.inode != f.inode)
        return false;
    return f.rest.empty() || a.rest == f.rest || a.rest.rfind(f.rest + "/", 0) == 0;
}
} // namespace

// A path that cannot be read as a link is given as it is: whatever then uses it meets the
// system's own answer (ELOOP for a loop of links).
std::string host_fileid_follow(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < kMostLinks; hop++) {
        struct stat status;
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(at.c_str(), target, sizeof target - 1);
        if (size < 0)
            return at;
        target[size] = 0;
        const fs::path named(target);
        at = named.is_absolute() ? named.string() : (fs::path(at).parent_path() / named).string();
    }
    return path;
}

bool host_fileid_get(const std::string& path, host_fileid* id)
{
    fs::path folder = host_fileid_follow(path);
    fs::path rest;
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    for (;;) {
        struct stat status;
        if (::stat(folder.empty() ? "." : folder.c_str(), &status) == 0) {
            *id = host_fileid{status.st_dev, status.st_ino, rest.lexically_normal().string()};
            if (id->rest == ".")
                id->rest.clear();
            return true;
        }
        if (folder.empty() || folder == folder.root_path())
            return false;
        rest = rest.empty() ? folder.filename() : folder.filename() / rest;
        folder = folder.parent_path();
    }
}

bool host_fileid_equal(const host_fileid& a, const host_fileid& b)
{
    return a.device == b.device && a.inode == b.inode && a.rest == b.rest;
}

bool host_fileid_same(const std::string& a, const std::string& b)
{
    host_fileid x, y;
    return host_fileid_get(a, &x) && host_fileid_get(b, &y) && host_fileid_equal(x, y);
}

// The path's folders are walked up from its real place (links and ".." of the folders that
// exist resolved first), so that each step is the folder that holds the one before.
bool host_fileid_within(const std::string& path, const std::string& folder)
{
    host_fileid holder;
    if (!host_fileid_get(folder, &holder))
        return false;
    std::error_code error;
    fs::path at = fs::weakly_canonical(fs::absolute(host_fileid_follow(path), error), error);
    if (error)
        return false;
    for (;;) {
        host_fileid id;
        if (host_fileid_get(at.string(), &id) && below(id, holder))
            return true;
        if (at == at.root_path())
            return false;
        at = at.parent_path();
    }
}
