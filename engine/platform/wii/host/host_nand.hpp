// Host stand-in for the console's internal memory: a host folder (by default "nand" inside the
// disc folder) that is the title's home directory, with its "tmp" sub-folder; both are made by
// the first file created in them, so that reading alone leaves the host as it was. Names are
// relative to the home directory, or start with "/" for the folder's top; names that would leave
// the folder are refused. A file opened for writing is held in memory and committed at its
// close: the bytes go to a temporary file beside it, which is then renamed over the old one, so a
// run that stops in the middle never leaves half a save. The free space that the room check
// answers is a setting, plenty by default.
//
// A save replaces its old file through a delete, a create, the writes and the close (or a move of
// the new file onto the old one's name), as the console's library has it. The host holds these
// calls as one replace: between host_nand_beginsave and host_nand_endsave a deleted file stays
// in the folder, answered as missing, until a new file takes its name whole (the close of a file
// created under that name, or a move onto it), and a created file appears only at its close. A
// save that fails on the way, or ends without replacing what it deleted, leaves the old files as
// they were. Outside a save each call takes effect at once.
#pragma once
#include <cstdint>
#include <string>

constexpr int HOST_NAND_OK = 0;
constexpr int HOST_NAND_EXISTS = -6;
constexpr int HOST_NAND_INVALID = -8;
constexpr int HOST_NAND_NOEXISTS = -12;
constexpr int HOST_NAND_UNKNOWN = -64;

constexpr int HOST_NAND_READ = 1;
constexpr int HOST_NAND_WRITE = 2;
constexpr int HOST_NAND_RW = 3;

// Room check answer bits: not enough blocks or inodes in the home area, or in the system.
constexpr uint32_t HOST_NAND_HOMEBLOCKS = 1;
constexpr uint32_t HOST_NAND_HOMEINODES = 2;
constexpr uint32_t HOST_NAND_SYSBLOCKS = 4;
constexpr uint32_t HOST_NAND_SYSINODES = 8;
constexpr uint32_t HOST_NAND_BLOCKSIZE = 16384;

// The banner: a 160-byte header, then the banner picture and the icons.
constexpr int HOST_NAND_BANNERHEADER = 160;
constexpr int HOST_NAND_BANNERTITLE = 32; // 32 characters of 16 bits

struct host_nand_file;

// Also forgets the last failure.
void host_nand_setroot(const char* folder);
const char* host_nand_getroot();
// Free blocks and inodes that the room check finds.
void host_nand_setfree(uint32_t blocks, uint32_t inodes);

// Whether the folder can hold the saves: a folder that can be written, or a missing one whose
// nearest existing folder above can be written (the first save makes it). A symbolic link that
// names nothing yet is answered for the folder it names, which the first save makes.
enum host_nand_rootstate
{
    HOST_NAND_ROOTSERVES,
    HOST_NAND_ROOTNOTAFOLDER,   // it is there and is not a folder
    HOST_NAND_ROOTNOTWRITABLE,  // it is a folder that cannot be written
    HOST_NAND_ROOTCANNOTBEMADE, // it is missing and the nearest path above is not a folder that can be written
    HOST_NAND_ROOTLINKLOOP,     // it, or a folder above it, is a loop of symbolic links
};
host_nand_rootstate host_nand_getrootstate();

// The home directory's name ("/").
int host_nand_gethomedir(char* path, int max);
// Changing to the home directory makes nothing; it fails when the folder cannot hold the saves.
int host_nand_changedir(const char* path);

int host_nand_open(const char* name, int mode, host_nand_file** file);
// Bytes read or written, or a negative result.
int host_nand_read(host_nand_file* file, void* buffer, uint32_t size);
int host_nand_write(host_nand_file* file, const void* buffer, uint32_t size);
int host_nand_getlength(host_nand_file* file, uint32_t* length);
int host_nand_close(host_nand_file* file);
int host_nand_create(const char* name, int permission, int attribute);
int host_nand_delete(const char* name);
// Moves a file into a directory ("." is the home directory), keeping its name.
int host_nand_move(const char* name, const char* directory);
int host_nand_check(uint32_t blocks, uint32_t inodes, uint32_t* answer);

// The calls of one save, held as one replace (see above); saves may nest, the outermost ends it.
void host_nand_beginsave();
void host_nand_endsave();

// The last failure of the host's files, with the file and the system's reason ("cannot write
// 'nand/QURN.sav' (File too large)"); "" while none.
const std::string& host_nand_getfailure();

// Fills the banner header: "WIBN", the flags, the icon speed word (0) and the two texts of at
// most 32 characters, all big-endian.
void host_nand_initbanner(void* banner, uint32_t flags, const uint16_t* title, const uint16_t* subtitle);
