#include "engine/files/zt_filechunck.hpp"

#include <bit>
#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"

namespace {
constexpr const char kFile[] = "zt_filechunck.cpp";
constexpr int kPackedStringMethod = 3;
constexpr int kCountBytes = 4; // a count is a 32-bit int
constexpr int kIntBytes = 4;
constexpr int kLocalPacked = 2 * ZT_STR_SIZE; // a packed name's block at most
constexpr int32_t kAnyChunck = ZT_FILECHUNCK_READ | ZT_FILECHUNCK_WRITE;

// The stack of open chunks of all files, the newest last, is held in the file module's state
// (ptr_tfileglobal.nbchunck and chunck).
zt_tfilechunck* chunck_at(int index) { return static_cast<zt_tfilechunck*>(ptr_tfileglobal.chunck) + index; }

// Index of the newest record of the file whose flags hold any of mask; -1 when none.
int chunck_innermost(int handle, int32_t mask)
{
    for (int i = ptr_tfileglobal.nbchunck - 1; i >= 0; i--)
        if (chunck_at(i)->file == handle && (chunck_at(i)->flags & mask) != 0)
            return i;
    return -1;
}

bool chunck_isopen(int handle, int32_t mask) { return chunck_innermost(handle, mask) >= 0; }

void chunck_push(int32_t flags, int start, int end, int handle)
{
    auto* record = static_cast<zt_tfilechunck*>(
        zt_array_insertcelldebug(&ptr_tfileglobal.nbchunck, &ptr_tfileglobal.chunck, sizeof(zt_tfilechunck),
                                 ptr_tfileglobal.nbchunck, kFile, __LINE__));
    *record = {flags, start, end, 0, handle};
}

void chunck_pop(int index)
{
    zt_array_deletecelldebug(&ptr_tfileglobal.nbchunck, &ptr_tfileglobal.chunck, sizeof(zt_tfilechunck), index, kFile,
                             __LINE__);
}

// Bytes left in the innermost read chunk of the file from the file's position.
int chunck_left(int handle)
{
    int index = chunck_innermost(handle, ZT_FILECHUNCK_READ);
    int64_t left = index < 0 ? 0 : int64_t(chunck_at(index)->end) - zt_file_getpos(handle);
    return left < 0 ? 0 : static_cast<int>(left);
}

// Reads the header at the file's position: its tag and its size. A memory file's header is
// read in place.
void chunck_readheader(int handle, char* tag, int* size)
{
    if (const uint8_t* header = zt_file_take(handle, ZT_FILECHUNCK_HEADER)) {
        std::memcpy(tag, header, 4);
        *size = static_cast<int32_t>(zt_sys_readle32(header + 4));
        return;
    }
    zt_file_read(handle, tag, 4);
    zt_file_readint32(handle, size);
}

// Unpacks stored bytes at the file's position into size bytes of destination. A memory file's
// bytes are unpacked in place and a short block (a packed name) goes through the stack: only a
// long block of another file is copied into an engine block first.
void chunck_unpack(int handle, int stored, int size, void* destination, int method)
{
    if (const uint8_t* bytes = zt_file_take(handle, stored)) {
        zt_crunch_unpackcheck(bytes, stored, destination, size, method);
        return;
    }
    unsigned char local[kLocalPacked];
    void* packed = stored <= kLocalPacked ? local : zt_mem_allocdebug(static_cast<unsigned>(stored), kFile, __LINE__);
    const int count = zt_file_read(handle, packed, stored);
    zt_crunch_unpackcheck(packed, count, destination, size, method);
    if (packed != local)
        zt_mem_deallocdebug(packed, kFile, __LINE__);
}

// A tag's four bytes as zt_str_cmpcase compares them: A to Z folded to lower case, every byte
// from the first zero on zero. Tags longer than four characters match no chunk: kNoTag.
constexpr uint64_t kNoTag = uint64_t(1) << 32;

uint64_t foldtag(const char* tag)
{
    if (tag == nullptr)
        return kNoTag;
    uint32_t word = 0;
    int i = 0;
    for (; i < 4 && tag[i] != 0; i++) {
        const auto c = static_cast<unsigned char>(tag[i]);
        word |= uint32_t(c >= 'A' && c <= 'Z' ? c + 32 : c) << (8 * i);
    }
    return i == 4 && tag[4] != 0 ? kNoTag : word;
}

// foldtag of a header's four tag bytes, a byte at a time in one word: the bytes A to Z (high
// bit clear, 0x41 to 0x5A) gain 0x20, and the bytes from the first zero byte on are cleared.
uint64_t foldheader(const uint8_t* p)
{
    uint32_t word = zt_sys_readle32(p);
    const uint32_t low = word & 0x7F7F7F7Fu;
    const uint32_t upper = (low + 0x3F3F3F3Fu) & ~(low + 0x25252525u) & ~word & 0x80808080u;
    word |= upper >> 2;
    const uint32_t zero = (word - 0x01010101u) & ~word & 0x80808080u;
    if (zero != 0)
        word &= (uint32_t(1) << (std::countr_zero(zero) & ~7)) - 1;
    return word;
}

// Reads the header at position: its folded tag and its size. A memory file's headers are read
// where they lie in range, the bytes from position from on.
void chunck_header(int handle, const uint8_t* range, int64_t from, int64_t position, uint64_t* tag, int* size)
{
    if (range != nullptr) {
        *tag = foldheader(range + (position - from));
        *size = static_cast<int32_t>(zt_sys_readle32(range + (position - from) + 4));
        return;
    }
    char found[4] = {0, 0, 0, 0};
    zt_file_seek(handle, static_cast<int>(position), 0);
    chunck_readheader(handle, found, size);
    *tag = foldheader(reinterpret_cast<const uint8_t*>(found));
}

// Walks the sibling chunks from position from to end for tag. Every size met must cover its
// own header and keep the chunk inside the range: anything else is corrupt and ends the search.
// A found chunk is pushed and its position returned; the file is left past the last header
// read.
int chunck_search(int handle, const char* tag, int64_t from, int64_t end)
{
    if (from + ZT_FILECHUNCK_HEADER > end)
        return -1;
    const uint64_t wanted = foldtag(tag);
    zt_file_seek(handle, static_cast<int>(from), 0);
    const uint8_t* range = zt_file_take(handle, static_cast<int>(end - from));
    int64_t position = from;
    int found = -1;
    for (;;) {
        uint64_t header = 0;
        int size = 0;
        chunck_header(handle, range, from, position, &header, &size);
        if (size < ZT_FILECHUNCK_HEADER || size > end - position)
            break;
        if (header == wanted && wanted != kNoTag) {
            chunck_push(ZT_FILECHUNCK_READ, static_cast<int>(position), static_cast<int>(position + size), handle);
            found = static_cast<int>(position);
            break;
        }
        if (position + size + ZT_FILECHUNCK_HEADER >= end)
            break;
        position += size;
    }
    if (range != nullptr)
        zt_file_seek(handle, static_cast<int>(position + ZT_FILECHUNCK_HEADER), 0);
    return found;
}

// Packs size bytes into a new buffer of zt_crunch_getsize(size) bytes; *stored receives the
// packed size. The caller frees the buffer.
unsigned char* pack(const void* source, int size, int method, int* stored)
{
    auto* packed =
        static_cast<unsigned char*>(zt_mem_allocdebug(static_cast<unsigned>(zt_crunch_getsize(size)), kFile, __LINE__));
    *stored = size;
    zt_crunch_pack(source, nullptr, packed, 0, stored, method);
    return packed;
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
        from += int64_t(chunck_at(parent)->start) + ZT_FILECHUNCK_HEADER;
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
        zt_file_writeint32(handle, record.written);
        zt_file_seek(handle, position, 0);
        return record.written;
    }
    int parent = chunck_innermost(handle, kAnyChunck);
    int64_t result = record.end;
    if (parent >= 0)
        result -= int64_t(chunck_at(parent)->start) + ZT_FILECHUNCK_HEADER;
    return result < 0 ? 0 : static_cast<int>(result);
}

void zt_filechunck_seek(int handle, int offset, int mode)
{
    if (chunck_isopen(handle, ZT_FILECHUNCK_READ))
        zt_file_seek(handle, offset, mode);
}

int zt_filechunck_read(int handle, void* buffer, int size)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ) || size <= 0)
        return 0;
    zt_file_read(handle, buffer, size);
    return size;
}

int zt_filechunck_write(int handle, const void* buffer, int size)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE) || size <= 0)
        return 0;
    zt_file_write(handle, buffer, size);
    zt_filechunck_update(handle, size);
    return size;
}

int zt_filechunck_readint(int handle, int* value)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ))
        return 0;
    zt_file_readint32(handle, value);
    return 4;
}

int zt_filechunck_readfloat(int handle, float* value)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ))
        return 0;
    *value = 0.0f;
    zt_file_readcpu(handle, value, 4);
    return 4;
}

int zt_filechunck_writeint(int handle, int value)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE))
        return 0;
    zt_file_writeint32(handle, value);
    zt_filechunck_update(handle, 4);
    return 4;
}

int zt_filechunck_writefloat(int handle, float value)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE))
        return 0;
    zt_file_writecpu(handle, &value, 4);
    zt_filechunck_update(handle, 4);
    return 4;
}

int zt_filechunck_writeint8(int handle, int value)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE))
        return 0;
    zt_file_writeint8(handle, value);
    zt_filechunck_update(handle, 1);
    return 1;
}

int zt_filechunck_readcpu(int handle, void* buffer, int size)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ) || size <= 0)
        return 0;
    zt_file_readcpu(handle, buffer, size);
    return size;
}

int zt_filechunck_writecpu(int handle, void* buffer, int size)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE) || size <= 0)
        return 0;
    zt_file_writecpu(handle, buffer, size);
    zt_filechunck_update(handle, size);
    return size;
}

int zt_filechunck_writedata(int handle, int size, const void* source, int method)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE) || size <= 0)
        return 0;
    if (method == 0)
        return zt_filechunck_write(handle, source, size);
    if (method < 0 || method > ZT_CRUNCH_MAXMETHOD)
        return 0;
    int stored = 0;
    unsigned char* packed = pack(source, size, method, &stored);
    zt_filechunck_write(handle, packed, stored);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    return stored;
}

void zt_filechunck_readdata(int handle, int stored, int size, void* destination, int method)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ) || size <= 0)
        return;
    if (stored < 0 || stored > chunck_left(handle) || (stored == 0 && method != 0)) {
        zt_dsp_fill(destination, 0, size);
        return;
    }
    if (method == 0) {
        int n = stored < size ? stored : size;
        zt_file_read(handle, destination, n);
        zt_dsp_fill(static_cast<unsigned char*>(destination) + n, 0, size - n);
        zt_file_seek(handle, stored - n, 1);
        return;
    }
    chunck_unpack(handle, stored, size, destination, method);
}

int zt_filechunck_readstring(int handle, char* buffer)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ))
        return 0;
    zt_str_clear(buffer);
    zt_file_read(handle, buffer, ZT_STR_SIZE);
    buffer[ZT_STR_MAXLENGTH] = 0;
    return ZT_STR_SIZE;
}

int zt_filechunck_readpackedstring(int handle, char* buffer)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_READ))
        return 0;
    unsigned int length = 0;
    unsigned int stored = 0;
    zt_file_readuint16(handle, &length);
    zt_file_readuint16(handle, &stored);
    zt_str_clear(buffer);
    if (length < 1 || length > unsigned(ZT_STR_SIZE)) {
        zt_file_seek(handle, static_cast<int>(stored), 1);
        return 4 + static_cast<int>(stored);
    }
    zt_filechunck_readdata(handle, static_cast<int>(stored), static_cast<int>(length), buffer, kPackedStringMethod);
    buffer[length - 1] = 0;
    return 4 + static_cast<int>(stored);
}

int zt_filechunck_writepackedstring(int handle, const char* text)
{
    if (!chunck_isopen(handle, ZT_FILECHUNCK_WRITE))
        return 0;
    char copy[ZT_STR_SIZE];
    zt_str_copy(copy, text);
    int length = zt_str_getsize(copy) + 1;
    // Method 3 writes at most two bytes per byte (a lone literal and its group's count), so a
    // text packs into a buffer on the stack; the room zt_crunch_getsize keeps for the other
    // methods would make every string cost a 64 KB allocation.
    unsigned char packed[2 * ZT_STR_SIZE];
    int stored = length;
    zt_crunch_pack(copy, nullptr, packed, 0, &stored, kPackedStringMethod);
    zt_file_writeint16(handle, length);
    zt_filechunck_update(handle, 2);
    zt_file_writeint16(handle, stored);
    zt_filechunck_update(handle, 2);
    zt_filechunck_write(handle, packed, stored);
    return 4 + stored;
}

void zt_filechunck_update(int handle, int n)
{
    for (int i = 0; i < ptr_tfileglobal.nbchunck; i++)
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

int zt_filechunck_getsize(int handle)
{
    for (int i = 0; i < ptr_tfileglobal.nbchunck; i++) {
        zt_tfilechunck* record = chunck_at(i);
        if (record->file == handle)
            return (record->flags & ZT_FILECHUNCK_WRITE) ? record->written : record->end - record->start;
    }
    return 0;
}

void zt_filechunck_writeintchunck(int handle, const char* tag, int value)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void zt_filechunck_writepackedstringchunck(int handle, const char* tag, const char* text)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writepackedstring(handle, text);
    zt_filechunck_close(handle);
}

void zt_filechunck_writeemptychunck(int handle, const char* tag)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_close(handle);
}

bool zt_filechunck_keep(int handle, zt_tfilechunckkept* kept)
{
    const int index = chunck_innermost(handle, ZT_FILECHUNCK_READ);
    if (index < 0)
        return false;
    const zt_tfilechunck record = *chunck_at(index);
    // The search that opened the chunk made sure it holds its header and lies in its parent.
    const int size = record.end - record.start;
    if (!zt_lowmem_canalloc(size))
        return false;
    auto* bytes = static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(size), kFile, __LINE__));
    zt_file_seek(handle, record.start, 0);
    if (zt_file_read(handle, bytes, size) != size) {
        zt_mem_deallocdebug(bytes, kFile, __LINE__);
        return false;
    }
    *kept = {size, bytes};
    return true;
}

void zt_filechunck_writekept(int handle, const zt_tfilechunckkept& kept)
{
    if (kept.bytes == nullptr)
        return;
    zt_file_write(handle, kept.bytes, kept.size);
    zt_filechunck_update(handle, kept.size);
}

zt_tfilechunckkept zt_filechunck_copykept(const zt_tfilechunckkept& kept)
{
    if (kept.bytes == nullptr)
        return {};
    return {kept.size, static_cast<uint8_t*>(
                           zt_mem_copyallocdebug(kept.bytes, static_cast<unsigned>(kept.size), kFile, __LINE__))};
}

void zt_filechunck_freekept(zt_tfilechunckkept* kept)
{
    if (kept->bytes != nullptr)
        zt_mem_deallocdebug(kept->bytes, kFile, __LINE__);
    *kept = {};
}

bool zt_filechunck_openchild(int handle, int limit, const char* tag, int start)
{
    return zt_filechunck_openread(handle, limit, tag, start) >= 0;
}

int zt_filechunck_getleft(int handle)
{
    const int left = zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle);
    return left < 0 ? 0 : left;
}

bool zt_filechunck_readcount(int handle, int64_t bytes, int32_t* count)
{
    if (zt_filechunck_getleft(handle) < kCountBytes)
        return false;
    int value = -1;
    zt_filechunck_readint(handle, &value);
    if (value < 0 || int64_t(value) * bytes > zt_filechunck_getleft(handle))
        return false;
    *count = value;
    return true;
}

int32_t zt_filechunck_readboundedint(int handle)
{
    int value = 0;
    if (zt_filechunck_getleft(handle) >= kIntBytes)
        zt_filechunck_readint(handle, &value);
    return value;
}

void zt_filechunck_readboundedints(int handle, std::initializer_list<int32_t*> values)
{
    for (int32_t* value : values)
        *value = zt_filechunck_readboundedint(handle);
}

int zt_filechunck_openfile(const char* name, int* size)
{
    *size = zt_file_getsize(name);
    if (*size <= 0)
        return -1;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    return zt_file_error == 0 ? handle : -1;
}
