#include "engine/files/zt_filechunck.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"

namespace {
constexpr const char* kFile = "zt_filechunck.cpp";
constexpr int kPackedStringMethod = 3;

// The stack of open chunks of all files, the newest last.
int g_nbchunck = 0;
void* g_chunck = nullptr;

zt_tfilechunck* chunck_at(int index)
{
    return static_cast<zt_tfilechunck*>(g_chunck) + index;
}

// Index of the newest record of the file whose flags hold any of mask; -1 when none.
int chunck_innermost(int handle, int32_t mask)
{
    for (int i = g_nbchunck - 1; i >= 0; i--)
        if (chunck_at(i)->file == handle && (chunck_at(i)->flags & mask) != 0)
            return i;
    return -1;
}

constexpr int32_t kAnyChunck = ZT_FILECHUNCK_READ | ZT_FILECHUNCK_WRITE;

void chunck_push(int32_t flags, int start, int end, int handle)
{
    void* data = g_chunck;
    auto* record = static_cast<zt_tfilechunck*>(zt_array_insertcelldebug(
        &g_nbchunck, &data, sizeof(zt_tfilechunck), g_nbchunck, kFile, __LINE__));
    g_chunck = data;
    *record = {flags, start, end, 0, handle};
}

void chunck_pop(int index)
{
    void* data = g_chunck;
    zt_array_deletecelldebug(&g_nbchunck, &data, sizeof(zt_tfilechunck), index, kFile, __LINE__);
    g_chunck = data;
}

// Little-endian values, read and written byte by byte. A short read gives 0 bytes.
int32_t read_le(int handle, int bytes)
{
    unsigned char b[4] = {0, 0, 0, 0};
    zt_file_read(handle, b, bytes);
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--)
        value = (value << 8) | b[i];
    return static_cast<int32_t>(value);
}

void write_le(int handle, uint32_t value, int bytes)
{
    unsigned char b[4];
    for (int i = 0; i < bytes; i++)
        b[i] = static_cast<unsigned char>(value >> (8 * i));
    zt_file_write(handle, b, bytes);
}

// Bytes left in the innermost read chunk of the file from the file's position.
int chunck_left(int handle)
{
    int index = chunck_innermost(handle, ZT_FILECHUNCK_READ);
    int left = index < 0 ? 0 : chunck_at(index)->end - zt_file_getpos(handle);
    return left < 0 ? 0 : left;
}

// Walks the sibling chunks from position from to end for tag. A found chunk must hold its own
// header and lie inside the range; it is pushed and its position returned.
int chunck_search(int handle, const char* tag, int64_t from, int64_t end)
{
    int64_t position = from;
    if (position + ZT_FILECHUNCK_HEADER > end)
        return -1;
    zt_file_seek(handle, static_cast<int>(position), 0);
    for (;;) {
        char found[5] = {0, 0, 0, 0, 0};
        zt_file_read(handle, found, 4);
        int64_t size = read_le(handle, 4);
        if (zt_str_cmpcase(found, tag) == 0) {
            if (size < ZT_FILECHUNCK_HEADER || size > end - position)
                return -1;
            chunck_push(ZT_FILECHUNCK_READ, static_cast<int>(position), static_cast<int>(position + size), handle);
            return static_cast<int>(position);
        }
        if (size <= 0)
            return -1;
        position += size;
        if (position + ZT_FILECHUNCK_HEADER >= end)
            return -1;
        zt_file_seek(handle, static_cast<int>(position), 0);
    }
}
} // namespace

int zt_filechunck_openread(int handle, int limit, const char* tag, int start)
{
    if (start < 0)
        return -1;
    int parent = chunck_innermost(handle, kAnyChunck);
    int64_t from = start;
    int64_t end = limit;
    if (parent >= 0) {
        from += static_cast<int64_t>(chunck_at(parent)->start) + ZT_FILECHUNCK_HEADER;
        end = chunck_at(parent)->end;
        if (end > limit)
            return -1;
    }
    if (from >= end)
        return -1;
    return chunck_search(handle, tag, from, end);
}

void zt_filechunck_openwrite(int handle, const char* tag)
{
    chunck_push(ZT_FILECHUNCK_WRITE, zt_file_getpos(handle), 0, handle);
    zt_file_write(handle, tag, 4);
    zt_file_write(handle, tag, 4);
    zt_filechunck_update(handle, ZT_FILECHUNCK_HEADER);
}

int zt_filechunck_close(int handle)
{
    int index = chunck_innermost(handle, kAnyChunck);
    if (index < 0)
        return 0;
    zt_tfilechunck record = *chunck_at(index);
    chunck_pop(index);
    if (record.flags & ZT_FILECHUNCK_WRITE) {
        int position = zt_file_getpos(handle);
        zt_file_seek(handle, record.start + 4, 0);
        write_le(handle, static_cast<uint32_t>(record.written), 4);
        zt_file_seek(handle, position, 0);
        return record.written;
    }
    int parent = chunck_innermost(handle, kAnyChunck);
    int64_t result = record.end;
    if (parent >= 0)
        result -= static_cast<int64_t>(chunck_at(parent)->start) + ZT_FILECHUNCK_HEADER;
    return result < 0 ? 0 : static_cast<int>(result);
}

void zt_filechunck_seek(int handle, int offset, int mode)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) >= 0)
        zt_file_seek(handle, offset, mode);
}

int zt_filechunck_read(int handle, void* buffer, int size)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) < 0 || size <= 0)
        return 0;
    zt_file_read(handle, buffer, size);
    return size;
}

int zt_filechunck_write(int handle, const void* buffer, int size)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_WRITE) < 0 || size <= 0)
        return 0;
    zt_file_write(handle, buffer, size);
    zt_filechunck_update(handle, size);
    return size;
}

void zt_filechunck_readdata(int handle, int stored, int size, void* destination, int method)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) < 0 || size <= 0)
        return;
    if (stored < 0 || stored > chunck_left(handle)) {
        zt_dsp_fill(destination, 0, size);
        return;
    }
    void* packed = zt_mem_clearallocdebug(static_cast<unsigned>(stored), kFile, __LINE__);
    zt_file_read(handle, packed, stored);
    zt_crunch_unpackcheck(packed, stored, destination, size, method);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
}

int zt_filechunck_readint(int handle, int* value)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) < 0)
        return 0;
    *value = read_le(handle, 4);
    return 4;
}

int zt_filechunck_writeint(int handle, int value)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_WRITE) < 0)
        return 0;
    write_le(handle, static_cast<uint32_t>(value), 4);
    zt_filechunck_update(handle, 4);
    return 4;
}

int zt_filechunck_readstring(int handle, char* buffer)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) < 0)
        return 0;
    zt_str_clear(buffer);
    zt_file_read(handle, buffer, ZT_STR_SIZE);
    buffer[ZT_STR_MAXLENGTH] = 0;
    return ZT_STR_SIZE;
}

int zt_filechunck_readpackedstring(int handle, char* buffer)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_READ) < 0)
        return 0;
    int length = read_le(handle, 2);
    int stored = read_le(handle, 2);
    zt_str_clear(buffer);
    if (length < 1 || length > ZT_STR_SIZE) {
        zt_file_seek(handle, stored, 1);
        return 4 + stored;
    }
    zt_filechunck_readdata(handle, stored, length, buffer, kPackedStringMethod);
    buffer[length - 1] = 0;
    return 4 + stored;
}

int zt_filechunck_writepackedstring(int handle, const char* text)
{
    if (chunck_innermost(handle, ZT_FILECHUNCK_WRITE) < 0)
        return 0;
    char copy[ZT_STR_SIZE];
    zt_str_copy(copy, text);
    int length = zt_str_getsize(copy) + 1;
    int stored = length;
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(length), kFile, __LINE__));
    zt_crunch_pack(copy, nullptr, packed, 0, &stored, kPackedStringMethod);
    write_le(handle, static_cast<uint32_t>(length), 2);
    zt_filechunck_update(handle, 2);
    write_le(handle, static_cast<uint32_t>(stored) & 0xFFFF, 2);
    zt_filechunck_update(handle, 2);
    zt_filechunck_write(handle, packed, stored);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    return 4 + stored;
}

void zt_filechunck_update(int handle, int n)
{
    for (int i = 0; i < g_nbchunck; i++)
        if (chunck_at(i)->file == handle && (chunck_at(i)->flags & ZT_FILECHUNCK_WRITE) != 0)
            chunck_at(i)->written += n;
}

int zt_filechunck_getcurrentstart(int handle)
{
    int index = chunck_innermost(handle, ZT_FILECHUNCK_READ);
    return index < 0 ? 0 : chunck_at(index)->start;
}

int zt_filechunck_getcurrentend(int handle)
{
    int index = chunck_innermost(handle, ZT_FILECHUNCK_READ);
    return index < 0 ? 0 : chunck_at(index)->end;
}
