#include "engine/files/zt_packfile.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"

#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_packfile.cpp";

// "PAKF" in file order, read as a little-endian integer.
constexpr uint32_t kMagic = 0x464B4150;

struct package_header
{
    int total;
    char name[ZT_PACKFILE_NAMESIZE];
    int method;
    int packed;
    int unpacked;
};

// Copies a name up to its terminator, at most 15 characters, and zero-fills the rest.
void name_copy(char* target, const char* source)
{
    int i = 0;
    for (; source != nullptr && i < ZT_PACKFILE_NAMESIZE - 1 && source[i] != 0; i++)
        target[i] = source[i];
    for (; i < ZT_PACKFILE_NAMESIZE; i++)
        target[i] = 0;
}

// The last path component of a stored name: what follows its last separator or drive colon;
// "." and ".." name no file and give an empty name.
void name_plain(char* target, const char* stored)
{
    const char* start = stored;
    for (const char* c = stored; *c != 0; c++)
        if (*c == '/' || *c == '\\' || *c == ':')
            start = c + 1;
    bool dots = start[0] == '.' && (start[1] == 0 || (start[1] == '.' && start[2] == 0));
    name_copy(target, dots ? "" : start);
}

int write_package(int handle, const char* name, const void* packed, int method, int stored, int size)
{
    char header[ZT_PACKFILE_NAMESIZE];
    name_copy(header, name);
    zt_file_writeint(handle, static_cast<int>(kMagic));
    zt_file_writeint(handle, stored + ZT_PACKFILE_HEADERSIZE);
    zt_file_write(handle, header, ZT_PACKFILE_NAMESIZE);
    zt_file_writeint(handle, method);
    zt_file_writeint(handle, stored);
    zt_file_writeint(handle, size);
    zt_file_write(handle, packed, stored);
    return zt_file_error;
}

// Reads the header after the magic; false when the file ends inside it.
bool read_header(int handle, package_header& h)
{
    bool whole = zt_file_readint(handle, &h.total) == 4;
    whole = whole && zt_file_read(handle, h.name, ZT_PACKFILE_NAMESIZE) == ZT_PACKFILE_NAMESIZE;
    whole = whole && zt_file_readint(handle, &h.method) == 4;
    whole = whole && zt_file_readint(handle, &h.packed) == 4;
    whole = whole && zt_file_readint(handle, &h.unpacked) == 4;
    h.name[ZT_PACKFILE_NAMESIZE - 1] = 0;
    return whole;
}

// The sizes of a sound package: the packed bytes are in the file, they can unpack to the
// claimed size, and the heaps can hold both at once.
bool sizes_fit(const package_header& h, int filesize)
{
    if (h.method < 0 || h.method > ZT_CRUNCH_MAXMETHOD || h.packed < 0 || h.unpacked < 0)
        return false;
    if (h.packed > filesize - ZT_PACKFILE_HEADERSIZE)
        return false;
    int64_t ratio = h.method == 0 ? 1 : ZT_CRUNCH_MAXRATIO;
    return h.unpacked <= static_cast<int64_t>(h.packed) * ratio &&
           zt_lowmem_canalloc(int64_t{h.packed} + h.unpacked);
}

int file_size(int handle)
{
    int position = zt_file_getpos(handle);
    zt_file_seek(handle, 0, 2);
    int size = zt_file_getpos(handle);
    zt_file_seek(handle, position, 0);
    return size;
}

// Reads and checks the header; false when the file is no package this loader takes.
bool open_package(int handle, package_header& h)
{
    int magic = 0;
    if (zt_file_readint(handle, &magic) != 4 || static_cast<uint32_t>(magic) != kMagic)
        return false;
    return read_header(handle, h) && sizes_fit(h, file_size(handle));
}

// The unpacked block of the package at the handle's position, or null.
void* read_block(int handle, const package_header& h)
{
    void* packed = zt_mem_allocdebug(static_cast<unsigned>(h.packed), kFile, __LINE__);
    bool whole = zt_file_read(handle, packed, h.packed) == h.packed;
    void* block = zt_mem_allocdebug(static_cast<unsigned>(h.unpacked), kFile, __LINE__);
    if (!whole || zt_crunch_unpackcheck(packed, h.packed, block, h.unpacked, h.method) != 0) {
        zt_mem_deallocdebug(block, kFile, __LINE__);
        block = nullptr;
    }
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    return block;
}
} // namespace

int zt_packfile_save(const char* filename, const char* name, const void* data, int method, int size)
{
    if (method < 0 || method > ZT_CRUNCH_MAXMETHOD || size < 0 || size > ZT_CRUNCH_MAXSIZE)
        return -1;
    int handle = -1;
    zt_filereplace_open(filename, &handle, false);
    if (handle < 0)
        return -1;
    const void* packed = data;
    void* buffer = nullptr;
    int stored = size;
    if (method != 0 && size > 0) {
        buffer = zt_mem_allocdebug(static_cast<unsigned>(zt_crunch_getsize(size)), kFile, __LINE__);
        zt_crunch_pack(data, nullptr, buffer, 0, &stored, method);
        packed = buffer;
    }
    if (write_package(handle, name, packed, method, stored, size) != 0) {
        zt_mem_deallocdebug(buffer, kFile, __LINE__);
        zt_filereplace_cancel(handle);
        return -1;
    }
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    return zt_filereplace_close(filename, handle);
}

void zt_packfile_load(const char* filename, char* name, void** data, int* size)
{
    *data = nullptr;
    *size = 0;
    int handle = -1;
    zt_file_open(filename, &handle, 1);
    if (handle < 0)
        return;
    package_header h{};
    bool sound = open_package(handle, h);
    void* block = sound ? read_block(handle, h) : nullptr;
    zt_file_close(handle);
    if (!sound || (block == nullptr && h.unpacked > 0))
        return;
    if (name != nullptr)
        name_plain(name, h.name);
    *data = block;
    *size = h.unpacked;
}
