#include "engine/files/zt_file.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_filevirtual.hpp"

zt_tfileglobal ptr_tfileglobal = {};
int zt_file_error = 0;

namespace {
constexpr const char kFile[] = "zt_file.cpp";
// Whole-file copies move the data in pieces of this size.
constexpr int kCopyPiece = 65536;
constexpr int kErrorColour = 0x8000;

zt_tfilehandle* handle_at(int handle)
{
    if (handle < 0 || handle >= ptr_tfileglobal.nbhandle)
        return nullptr;
    return static_cast<zt_tfilehandle*>(ptr_tfileglobal.handle) + handle;
}

// The record of a valid handle that has not failed; null (and zt_file_error -1) otherwise.
zt_tfilehandle* good_handle(int handle)
{
    zt_tfilehandle* record = handle_at(handle);
    if (record == nullptr || record->status != 0) {
        zt_file_error = -1;
        return nullptr;
    }
    return record;
}

void fail(zt_tfilehandle* record)
{
    record->status = -1;
    zt_file_error = -1;
}

// The value capped at high, then raised to low: low wins when the two cross.
int clamp(int value, int low, int high)
{
    value = value > high ? high : value;
    return value < low ? low : value;
}

// End of the cache window; computed wide, as a window may reach past the largest position.
long long window_end(const zt_tfilehandle* record)
{
    return static_cast<long long>(record->cachestart) + record->cachesize;
}

// ---------------------------------------------------------------------------------------------
// Platform reads. The cache issues them either blocking or as background reads; a background
// read counts as delivering all it was asked for.

using platform_read = int (*)(void* file, void* buffer, int size);

int read_blocking(void* file, void* buffer, int size) { return zt_driver_fileread(file, buffer, size); }

int read_background(void* file, void* buffer, int size)
{
    zt_driver_filereadasync(file, buffer, size);
    return size;
}

uint8_t* cache_at(zt_tfilehandle* record, long long position)
{
    return record->cache + (position - record->cachestart);
}

// Slides a well-consumed window: by half its size when three quarters are consumed, by a
// quarter when half is; the freed end is refilled from where the last platform read stopped.
void cache_slide(zt_tfilehandle* record, platform_read read)
{
    int size = record->cachesize;
    int consumed = record->cacheposition - record->cachestart;
    int half = size / 2;
    int quarter = size / 4;
    int threequarters = static_cast<int>(3LL * size / 4);
    if (consumed >= threequarters) {
        zt_dsp_move(record->cache + half, record->cache, half);
        read(record->platformfile, record->cache + half, half);
        record->cachestart += half;
    } else if (consumed >= half) {
        zt_dsp_move(record->cache + quarter, record->cache, threequarters);
        read(record->platformfile, record->cache + threequarters, quarter);
        record->cachestart += quarter;
    }
}

// An idle cache starts a window at the position. The caller's bytes are copied only once the
// refill has landed, which matters when it was issued as a background read.
int cache_fill(zt_tfilehandle* record, uint8_t* buffer, int n, platform_read read)
{
    if (record->cache == nullptr)
        record->cache = static_cast<uint8_t*>(zt_mem_allocdebug(record->cachesize, kFile, __LINE__));
    record->cachestart = record->position;
    int left = record->size - record->cachestart;
    if (left <= 0)
        return 0;
    n = n < left ? n : left;
    record->cacheposition = record->cachestart + n;
    read(record->platformfile, record->cache, record->cachesize < left ? record->cachesize : left);
    zt_driver_fileasyncstop();
    zt_dsp_move(record->cache, buffer, n);
    record->position += n;
    return n;
}

// A cache in use serves the request from its window; a request that reaches the window's end
// takes the buffered tail, reads the rest directly and leaves the cache idle.
int cache_take(zt_tfilehandle* record, uint8_t* buffer, int n, platform_read read)
{
    int left = record->size - record->cacheposition;
    n = n < left ? n : left;
    if (record->cacheposition + static_cast<long long>(n) < window_end(record)) {
        zt_dsp_move(cache_at(record, record->cacheposition), buffer, n);
        record->cacheposition += n;
        cache_slide(record, read);
    } else {
        int part = static_cast<int>(window_end(record) - record->cacheposition);
        zt_dsp_move(cache_at(record, record->cacheposition), buffer, part);
        read(record->platformfile, buffer + part, n - part);
        record->cacheposition = -1;
    }
    record->position += n;
    return n;
}

// Reads n bytes (already clamped to the file) of a platform file: requests smaller than a
// quarter of the cache go through it, larger ones go straight to the platform.
int platform_cachedread(zt_tfilehandle* record, uint8_t* buffer, int n, platform_read read)
{
    if (record->cacheposition >= 0)
        return cache_take(record, buffer, n, read);
    if (n < (record->cachesize >> 2))
        return cache_fill(record, buffer, n, read);
    int count = read(record->platformfile, buffer, n);
    record->position += count > 0 ? count : 0;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Memory files and archive members.

int memory_read(zt_tfilehandle* record, void* buffer, int n)
{
    zt_tfilememory* memory = zt_filememory_get(record->entry);
    if (memory == nullptr)
        return 0;
    n = clamp(n, 0, memory->size - record->position);
    if (n == 0)
        return 0; // also past the end of an emptied file, whose data pointer is null
    zt_dsp_move(static_cast<uint8_t*>(memory->data) + record->position, buffer, n);
    record->position += n;
    return n;
}

// Grows the memory file to hold the written bytes, whatever its size meanwhile (another handle
// may have emptied it); a gap before the position reads as zeros. A memory file ends at the
// largest position: bytes past it are not written, and the handle fails as a platform file's
// does when the disc is full.
int memory_write(zt_tfilehandle* record, const void* buffer, int size)
{
    zt_tfilememory* memory = zt_filememory_get(record->entry);
    int n = size < INT_MAX - record->position ? size : INT_MAX - record->position;
    if (memory == nullptr || n != size)
        fail(record);
    if (memory == nullptr)
        return 0;
    zt_filememory_grow(memory, record->position + n);
    zt_dsp_move(buffer, static_cast<uint8_t*>(memory->data) + record->position, n);
    record->position += n;
    return n;
}

// Places the archive file at the member's position. Every member read starts with it, since
// members of one archive share the archive's file.
void member_place(const zt_tfilehandle* record)
{
    long long target = static_cast<long long>(record->memberoffset) + record->position;
    zt_file_seek(record->archivefile, static_cast<int>(target < INT_MAX ? target : INT_MAX), 0);
}

// A member at its end delivers nothing, as a file does; a member whose archive delivers
// nothing before its end has failed.
int member_read(int handle, void* buffer, int n)
{
    if (n == 0)
        return 0;
    member_place(handle_at(handle));
    int archivefile = handle_at(handle)->archivefile;
    int count = zt_file_read(archivefile, buffer, n);
    zt_tfilehandle* record = handle_at(handle);
    if (count == 0)
        fail(record);
    record->position += count;
    return count;
}

// Where a member of a mounted virtual archive lies: the one place where the file layer asks
// the archives.
struct archive_member
{
    int archivefile;
    int entry;
    int offset;
    int size;
};

// Finds the member of a mounted archive that holds name.
bool archive_find(const char* name, archive_member* member)
{
    int index = 0;
    zt_tfilevirtual* archive = zt_filevirtual_findfile(name, &index);
    if (archive == nullptr)
        return false;
    *member = {zt_filevirtual_gethandle(archive), index, zt_filevirtual_getfileoffset(archive, index),
               zt_filevirtual_getfilesize(archive, index)};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Opening.

// Appends a zero-filled record with the module's cache size; returns its index.
int record_append()
{
    int index = ptr_tfileglobal.nbhandle;
    auto* record = static_cast<zt_tfilehandle*>(zt_array_insertcelldebug(
        &ptr_tfileglobal.nbhandle, &ptr_tfileglobal.handle, sizeof(zt_tfilehandle), index, kFile, __LINE__));
    record->cachesize = ptr_tfileglobal.cachesize;
    record->cacheposition = -1;
    return index;
}

void record_drop(int* handle)
{
    zt_array_deletecellenddebug(&ptr_tfileglobal.nbhandle, &ptr_tfileglobal.handle, sizeof(zt_tfilehandle), kFile,
                                __LINE__);
    *handle = -1;
    zt_file_error = -1;
}

void open_memory(zt_tfilehandle* record, int entry)
{
    record->kind = ZT_FILE_MEMORY;
    record->entry = entry;
    record->size = zt_filememory_get(entry)->size;
}

bool open_platform(zt_tfilehandle* record, const char* name, int mode)
{
    zt_driver_fileasyncstop();
    int size = 0;
    record->platformfile = zt_driver_fileopen(name, mode, &size);
    record->kind = ZT_FILE_PLATFORM;
    record->size = size;
    return record->platformfile != nullptr;
}

// Reading and writing look for memory files (newest first), then reading looks in the mounted
// archives, then both go to the platform.
void open_source(const char* name, int* handle, int mode)
{
    int memory = zt_filememory_find(name, true);
    archive_member member;
    if (memory >= 0) {
        *handle = record_append();
        open_memory(handle_at(*handle), memory);
    } else if (mode == 1 && archive_find(name, &member)) {
        zt_file_openmember(member.archivefile, member.entry, member.offset, member.size, handle);
    } else {
        *handle = record_append();
        if (!open_platform(handle_at(*handle), name, mode))
            record_drop(handle);
    }
}
} // namespace

void zt_file_setcachesize(int size) { ptr_tfileglobal.cachesize = static_cast<int>(static_cast<unsigned>(size) & ~3u); }

int zt_file_getcachesize() { return ptr_tfileglobal.cachesize; }

void zt_file_open(const char* name, int* handle, int mode)
{
    *handle = -1;
    zt_file_error = -1;
    if (name == nullptr || name[0] == 0)
        return;
    zt_file_error = 0;
    if (mode == 0 || mode == 1)
        open_source(name, handle, mode);
    else
        *handle = record_append();
}

// Memory files count as files of their names: a platform file is never replaced under one.
void zt_file_replace(const char* name, int* handle, bool keep)
{
    *handle = -1;
    zt_file_error = -1;
    if (name == nullptr || name[0] == 0 || zt_filememory_find(name, true) >= 0)
        return;
    zt_file_error = 0;
    *handle = record_append();
    if (!open_platform(handle_at(*handle), name, keep ? ZT_DRIVER_FILEAPPEND : ZT_DRIVER_FILEREPLACE))
        record_drop(handle);
    else if (keep)
        zt_file_seek(*handle, 0, 2);
}

// A member whose archive has no file cannot be opened; placing the member at 0 must succeed.
void zt_file_openmember(int archivefile, int entry, int offset, int size, int* handle)
{
    *handle = -1;
    zt_file_error = -1;
    if (archivefile < 0)
        return;
    *handle = record_append();
    zt_tfilehandle* record = handle_at(*handle);
    record->kind = ZT_FILE_ARCHIVE;
    record->archivefile = archivefile;
    record->entry = entry;
    record->size = size;
    record->memberoffset = offset;
    zt_file_seek(*handle, 0, 0);
    if (zt_file_error != 0)
        record_drop(handle);
}

int zt_file_read(int handle, void* buffer, int size)
{
    if (size == 0)
        return 0;
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr)
        return 0;
    int n = clamp(size, 0, record->size - record->position);
    switch (record->kind) {
    case ZT_FILE_PLATFORM:
        zt_driver_fileasyncstop();
        return platform_cachedread(record, static_cast<uint8_t*>(buffer), n, read_blocking);
    case ZT_FILE_ARCHIVE: return member_read(handle, buffer, n);
    case ZT_FILE_MEMORY: return memory_read(record, buffer, n);
    default: return 0;
    }
}

const uint8_t* zt_file_take(int handle, int size)
{
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr || record->kind != ZT_FILE_MEMORY || size < 0 || size > record->size - record->position)
        return nullptr;
    zt_tfilememory* memory = zt_filememory_get(record->entry);
    if (memory == nullptr || memory->data == nullptr || size > memory->size - record->position)
        return nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(memory->data) + record->position;
    record->position += size;
    return bytes;
}

int zt_file_readcpu(int handle, void* buffer, int size)
{
    int count = zt_file_read(handle, buffer, size);
    if (size % 2 == 0)
        zt_sys_invertdata(buffer, size);
    return count;
}

namespace {
int platform_write(zt_tfilehandle* record, const void* buffer, int n)
{
    zt_driver_fileasyncstop();
    if (record->cacheposition >= 0) {
        if (zt_driver_fileseek(record->platformfile, record->cacheposition, 0) != 0) {
            fail(record);
            return 0;
        }
        record->cacheposition = -1;
    }
    int count = zt_driver_filewrite(record->platformfile, buffer, n);
    record->position += count;
    if (count != n)
        fail(record);
    return count;
}
} // namespace

int zt_file_write(int handle, const void* buffer, int size)
{
    if (size == 0)
        return 0;
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr || size < 0)
        return 0;
    int count = 0;
    if (record->kind == ZT_FILE_PLATFORM) {
        count = platform_write(record, buffer, size);
    } else if (record->kind == ZT_FILE_ARCHIVE) {
        zt_file_error = -1;
        return 0;
    } else if (record->kind == ZT_FILE_MEMORY) {
        count = memory_write(record, buffer, size);
    }
    if (record->position > record->size)
        record->size = record->position;
    return count;
}

int zt_file_writecpu(int handle, void* buffer, int size)
{
    if (size == 0)
        return 0;
    zt_sys_invertdata(buffer, size);
    int count = zt_file_write(handle, buffer, size);
    zt_sys_invertdata(buffer, size);
    return count;
}

namespace {
// Target of a seek, the offset clamped so that it stays inside the file; -1 for an unknown mode.
int seek_target(const zt_tfilehandle* record, int* offset, int mode)
{
    if (mode == 0) {
        *offset = clamp(*offset, 0, record->size);
        return *offset;
    }
    if (mode == 1) {
        *offset = clamp(*offset, -record->position, record->size - record->position);
        return record->position + *offset;
    }
    if (mode == 2) {
        *offset = clamp(*offset, -record->size, 0);
        return record->size + *offset;
    }
    return -1;
}

// With the cache in use, a target inside the window only moves the cache position; one
// outside it moves the platform file (which stands at the window's end) and drops the cache.
void platform_seek(zt_tfilehandle* record, int target, int offset, int mode)
{
    int result = 0;
    if (record->cacheposition < 0) {
        result = zt_driver_fileseek(record->platformfile, offset, mode);
    } else if (target == record->cacheposition) {
        return;
    } else if (target <= record->cachestart) {
        result = zt_driver_fileseek(record->platformfile, target, 0);
        record->cacheposition = -1;
    } else if (target < window_end(record)) {
        record->cacheposition = target;
    } else {
        result = zt_driver_fileseek(record->platformfile, static_cast<int>(target - window_end(record)), 1);
        record->cacheposition = -1;
    }
    if (result != 0)
        fail(record);
}
} // namespace

void zt_file_seek(int handle, int offset, int mode)
{
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr)
        return;
    int target = seek_target(record, &offset, mode);
    if (target < 0)
        return;
    if (record->kind == ZT_FILE_ARCHIVE) {
        record->position = target;
        member_place(record);
    } else if (record->kind == ZT_FILE_MEMORY) {
        record->position = target;
    } else if (record->kind == ZT_FILE_PLATFORM) {
        zt_driver_fileasyncstop();
        record->position = target;
        platform_seek(record, target, offset, mode);
    }
}

int zt_file_getpos(int handle)
{
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    return record ? record->position : 0;
}

int zt_file_getleft(int handle)
{
    const zt_tfilehandle* record = handle_at(handle);
    return record != nullptr ? record->size - record->position : 0;
}

void zt_file_resetcache(int handle)
{
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr || record->kind != ZT_FILE_PLATFORM || record->cacheposition < 0)
        return;
    zt_driver_fileasyncstop();
    if (zt_driver_fileseek(record->platformfile, record->cacheposition, 0) != 0)
        fail(record);
    else
        record->cacheposition = -1;
}

namespace {
// Closes the platform file of the record: the new content of a replacing one takes its file's
// place only when keep holds and no write failed, and is dropped otherwise (any other file is
// closed as it stands either way).
void close_platform(zt_tfilehandle* record, bool keep)
{
    zt_driver_fileasyncstop();
    if (!keep || record->status != 0)
        zt_driver_filediscard(record->platformfile);
    else if (zt_driver_fileclose(record->platformfile) != 0)
        zt_file_error = -1;
    record->platformfile = nullptr;
    zt_mem_deallocdebug(record->cache, kFile, __LINE__);
    record->cache = nullptr;
}

// Closed records are removed from the end of the table only, so that the numbers of handles
// still open never change.
void close_record(int handle, bool keep)
{
    if (handle < 0)
        return;
    zt_file_error = 0;
    zt_tfilehandle* record = handle_at(handle);
    if (record == nullptr)
        return;
    if (record->status != 0)
        zt_file_error = -1;
    if (record->kind == ZT_FILE_PLATFORM)
        close_platform(record, keep);
    record->kind = ZT_FILE_CLOSED;
    while (ptr_tfileglobal.nbhandle > 0 && handle_at(ptr_tfileglobal.nbhandle - 1)->kind == ZT_FILE_CLOSED)
        zt_array_deletecellenddebug(&ptr_tfileglobal.nbhandle, &ptr_tfileglobal.handle, sizeof(zt_tfilehandle), kFile,
                                    __LINE__);
}
} // namespace

void zt_file_close(int handle) { close_record(handle, true); }

void zt_file_discard(int handle) { close_record(handle, false); }

void zt_file_memoryremoved(int index)
{
    for (int i = 0; i < ptr_tfileglobal.nbhandle; i++) {
        zt_tfilehandle* record = handle_at(i);
        if (record->kind != ZT_FILE_MEMORY || record->entry < index)
            continue;
        if (record->entry > index) {
            record->entry--;
        } else {
            record->entry = -1;
            record->status = -1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Background reads.

zt_tfileasync* zt_file_asyncstart(int handle, int size, void* buffer, int blocksize)
{
    auto* async = static_cast<zt_tfileasync*>(zt_mem_clearallocdebug(sizeof(zt_tfileasync), kFile, __LINE__));
    *async = {handle, size, 0, static_cast<uint8_t*>(buffer), blocksize};
    if (zt_driver_fileisasyncready() == -1 || size == 0)
        return async;
    zt_file_error = 0;
    zt_tfilehandle* record = good_handle(handle);
    if (record == nullptr)
        return async;
    int n = clamp(size, 0, record->size - record->position);
    if (record->kind == ZT_FILE_PLATFORM) {
        zt_driver_fileasyncstop();
        platform_cachedread(record, async->buffer, n, read_background);
    } else if (record->kind == ZT_FILE_ARCHIVE) {
        zt_mem_deallocdebug(async, kFile, __LINE__);
        member_place(record);
        int archivefile = record->archivefile;
        handle_at(handle)->position += n;
        return zt_file_asyncstart(archivefile, n, buffer, blocksize);
    } else if (record->kind == ZT_FILE_MEMORY) {
        memory_read(record, buffer, n);
    }
    return async;
}

// Without a background engine the read goes on block by block; a block size below 1 takes the
// whole rest at once, so that the read always progresses.
int zt_file_asyncread(zt_tfileasync* async)
{
    if (async == nullptr)
        return 0;
    int ready = zt_driver_fileisasyncready();
    if (ready == -1) {
        if (async->done < async->size) {
            int left = async->size - async->done;
            int block = async->blocksize >= 1 && async->blocksize < left ? async->blocksize : left;
            zt_file_read(async->handle, async->buffer + async->done, block);
            async->done += block;
        }
        return async->done >= async->size ? 0 : 1;
    }
    return ready == 1 ? 0 : 1;
}

void zt_file_asyncstop(zt_tfileasync* async)
{
    if (async == nullptr)
        return;
    while (zt_file_asyncread(async) != 0)
        zt_driver_fileasyncstop();
    zt_mem_deallocdebug(async, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Whole files.

int zt_file_getsize(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return 0;
    int memory = zt_filememory_find(name, false);
    if (memory >= 0)
        return zt_filememory_get(memory)->size;
    archive_member member;
    if (archive_find(name, &member))
        return member.size;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0)
        return 0;
    zt_file_seek(handle, 0, 2);
    int size = zt_file_getpos(handle);
    zt_file_close(handle);
    return size;
}

int zt_file_appendline(const char* name, const char* text, int size)
{
    int handle;
    zt_file_open(name, &handle, 0);
    zt_file_seek(handle, 0, 2);
    zt_file_write(handle, text, size);
    zt_file_write(handle, "\n", 1);
    zt_file_close(handle);
    return zt_file_error;
}

int zt_file_kill(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    int memory = zt_filememory_find(name, true);
    if (memory >= 0) {
        zt_filememory_empty(zt_filememory_get(memory));
        return 0;
    }
    zt_driver_fileasyncstop();
    return zt_driver_filekill(name) == 0 ? 0 : -1;
}

int zt_file_rename(const char* oldname, const char* newname)
{
    zt_driver_fileasyncstop();
    return zt_driver_filerename(oldname, newname) == 0 ? 0 : -1;
}

int zt_file_same(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    if (zt_filememory_find(a, true) >= 0 || zt_filememory_find(b, true) >= 0)
        return zt_str_cmpcase(a, b) == 0 ? 1 : 0;
    return zt_driver_filesame(a, b);
}

int zt_file_check(const char* name, int mode)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    int handle = -1;
    if (mode == 1)
        zt_file_open(name, &handle, 1);
    else if (zt_filememory_find(name, true) >= 0)
        return 0;
    else
        zt_file_replace(name, &handle);
    if (handle >= 0) {
        zt_file_discard(handle);
        return 0;
    }
    char reason[ZT_STR_SIZE];
    zt_driver_filegeterror(reason);
    char line[ZT_STR_SIZE * 3];
    std::snprintf(line, sizeof line, "zt_file_check() error: cannot %s %s: %s", mode == 1 ? "read" : "write", name,
                  reason);
    zt_winbox_printcolorconsol(line, kErrorColour);
    return -1;
}

namespace {
// Copies size bytes between two handles in pieces; only the bytes actually read are written.
// False when the source gave fewer.
bool copy_bytes(int from, int to, int size)
{
    auto* buffer = static_cast<uint8_t*>(zt_mem_allocdebug(kCopyPiece, kFile, __LINE__));
    int left = size;
    while (left > 0) {
        int count = zt_file_read(from, buffer, left < kCopyPiece ? left : kCopyPiece);
        if (count <= 0)
            break;
        zt_file_write(to, buffer, count);
        left -= count;
    }
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    return left == 0;
}

// "what() error: text "name"" on the console; -1.
int copy_refused(const char* what, const char* text, const char* name)
{
    char line[ZT_STR_SIZE * 2];
    std::snprintf(line, sizeof line, "%s() error: %s \"%s\"", what, text, name);
    zt_winbox_printcolorconsol(line, kErrorColour);
    return -1;
}

// Writes the target anew, through a replace, as its old content (with keep) followed by size
// bytes of the source from start. A source and target that are one file are refused: the
// target's old content would be what the source reads.
int copy_into_new(const char* what, const char* source, const char* target, int start, int size, bool keep)
{
    if (target == nullptr || target[0] == 0)
        return -1;
    if (zt_file_same(source, target))
        return copy_refused(what, "the source is the target", target);
    int from = -1;
    zt_file_open(source, &from, 1);
    if (from < 0)
        return copy_refused(what, "cannot read", source);
    int to = -1;
    zt_filereplace_open(target, &to, keep);
    bool read = false;
    if (to >= 0) {
        zt_file_seek(from, start, 0);
        read = zt_file_getpos(from) == start && copy_bytes(from, to, size);
    }
    zt_file_close(from);
    if (to < 0)
        return -1;
    if (!read) {
        zt_filereplace_cancel(to);
        return copy_refused(what, "cannot read", source);
    }
    return zt_filereplace_close(target, to);
}
} // namespace

int zt_file_copy(const char* source, const char* target)
{
    return copy_into_new("zt_file_copy", source, target, 0, zt_file_getsize(source), false);
}

int zt_file_append(const char* source, const char* target)
{
    return copy_into_new("zt_file_append", source, target, 0, zt_file_getsize(source), true);
}

int zt_file_middle(const char* source, const char* target, int start, int length)
{
    int size = zt_file_getsize(source);
    if (start < 0 || length < 0 || start > size - length)
        return copy_refused("zt_file_middle", "no such part in", source);
    return copy_into_new("zt_file_middle", source, target, start, length, false);
}

int zt_file_backup(const char* name)
{
    if (zt_file_getsize(name) == 0)
        return 0;
    char target[ZT_STR_SIZE];
    if (std::snprintf(target, sizeof target, "%s.bak", name) >= static_cast<int>(sizeof target))
        return copy_refused("zt_file_backup", "the name is too long for a backup:", name);
    return copy_into_new("zt_file_backup", name, target, 0, zt_file_getsize(name), false);
}

int zt_file_backupbeforesave(const char* name)
{
    if (zt_file_backup(name) == 0)
        return 0;
    return copy_refused("zt_file_backup", "not saved, no backup of", name);
}

// ---------------------------------------------------------------------------------------------
// Single values, little-endian in the file. A short read leaves the missing bytes 0.

namespace {
uint32_t read_le(int handle, int bytes, int* count)
{
    uint8_t data[4] = {0, 0, 0, 0};
    *count = zt_file_read(handle, data, bytes);
    return data[0] | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

int write_le(int handle, uint32_t value, int bytes)
{
    uint8_t data[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return zt_file_write(handle, data, bytes);
}
} // namespace

int zt_file_writeint8(int handle, int value) { return write_le(handle, static_cast<uint32_t>(value), 1); }

int zt_file_readuint8(int handle, unsigned int* out)
{
    int count = 0;
    *out = read_le(handle, 1, &count);
    return count;
}

int zt_file_readint16(int handle, int* out)
{
    int count = 0;
    *out = static_cast<int16_t>(read_le(handle, 2, &count));
    return count;
}

int zt_file_readuint16(int handle, unsigned int* out)
{
    int count = 0;
    *out = read_le(handle, 2, &count);
    return count;
}

int zt_file_writeint16(int handle, int value) { return write_le(handle, static_cast<uint32_t>(value), 2); }

int zt_file_readint32(int handle, int* out)
{
    int count = 0;
    *out = static_cast<int32_t>(read_le(handle, 4, &count));
    return count;
}

int zt_file_readuint32(int handle, unsigned int* out)
{
    int count = 0;
    *out = read_le(handle, 4, &count);
    return count;
}

int zt_file_readint(int handle, int* out) { return zt_file_readint32(handle, out); }
int zt_file_writeint32(int handle, int value) { return write_le(handle, static_cast<uint32_t>(value), 4); }
int zt_file_writeint(int handle, int value) { return zt_file_writeint32(handle, value); }

// ---------------------------------------------------------------------------------------------
// Directories and volumes: the platform's own.

void zt_file_getfirstfile(char* buffer) { zt_driver_getfirstfile(buffer); }
void zt_file_getnextfile(char* buffer) { zt_driver_getnextfile(buffer); }
void zt_file_closegetfile() { zt_driver_closegetfile(); }
void zt_file_getfirstdirectory(char* buffer) { zt_driver_getfirstdirectory(buffer); }
void zt_file_getnextdirectory(char* buffer) { zt_driver_getnextdirectory(buffer); }
void zt_file_closegetdirectory() { zt_driver_closegetdirectory(); }
void zt_file_getfirstvolume(char* buffer) { zt_driver_getfirstvolume(buffer); }
void zt_file_getnextvolume(char* buffer) { zt_driver_getnextvolume(buffer); }
void zt_file_closegetvolume() { zt_driver_closegetvolume(); }
void zt_file_getcurrentdirectory(char* buffer) { zt_driver_getcurrentdirectory(buffer); }
int zt_file_setcurrentdirectory(const char* name) { return zt_driver_setcurrentdirectory(name); }
int zt_file_setrootdirectory() { return zt_driver_setrootdirectory(); }
int zt_file_setparentdirectory() { return zt_driver_setparentdirectory(); }
int zt_file_createdirectory(const char* name) { return zt_driver_createdirectory(name); }
int zt_file_deletedirectory(const char* name) { return zt_driver_deletedirectory(name); }
void zt_file_getcurrentvolume(char* buffer) { zt_driver_getcurrentvolume(buffer); }
int zt_file_setcurrentvolume(const char* name) { return zt_driver_setcurrentvolume(name); }
