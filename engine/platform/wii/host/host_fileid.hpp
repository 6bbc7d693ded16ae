// Which file a host path names, whatever its spelling: "a", "./a", "x/../a", a symbolic link to
// "a" and a hard link of "a" are one file. A file is known by its device and inode; a name that
// does not exist yet (an output still to be written) by the device and inode of the nearest
// folder above it that exists and the rest of its path, so that two outputs yet to be made
// under two spellings are known as one too. A symbolic link is followed to the file it names,
// whether that file exists or not.
#pragma once
#include <sys/types.h>

#include <string>

struct host_fileid
{
    dev_t device = 0;
    ino_t inode = 0;
    std::string rest; // the path below that folder when the file does not exist, "" when it does
};

// The file a symbolic link names, followed link after link, relative targets taken from the
// link's own folder; any other path as it is. A link that names nothing yet gives the name it
// would be made under. Empty (errno set) for a loop of links or a path that cannot be read.
std::string host_fileid_follow(const std::string& path);
// False (errno set) when no folder above the path can be reached.
bool host_fileid_get(const std::string& path, host_fileid* id);
bool host_fileid_equal(const host_fileid& a, const host_fileid& b);
// True when both paths name one file (or one file to be made).
bool host_fileid_same(const std::string& a, const std::string& b);
// True when path is the folder or lies anywhere below it, through any spelling or link.
bool host_fileid_within(const std::string& path, const std::string& folder);
