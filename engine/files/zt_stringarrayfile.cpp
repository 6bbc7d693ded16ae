#include "engine/files/zt_stringarrayfile.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"

namespace {
constexpr const char kFile[] = "zt_stringarrayfile.cpp";
// Dark red (red 128, green 0, blue 0 in RGB565): the colour of loader errors on the console.
constexpr int kErrorColour = 0x8000;
// Entry records of the TEXT chunk: eight ints from this version on, with the pool stored as it
// is; older files have five ints a record (no crc and bucket links) and pack the pool with
// method 5.
constexpr int kVersionEntry8 = 5974;
constexpr int kVersionPackedName = 6227;
constexpr int kEntryWords = 8;
constexpr int kOldEntryWords = 5;
constexpr int kOldPoolMethod = 5;

// Bytes left in the innermost read chunk of the file.
int chunck_left(int handle) { return zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle); }

// Reads the int of a "VERS" child; the current version when it is missing.
int load_version(int handle, int limit)
{
    int version = zt_quindral_getversion();
    if (zt_filechunck_openread(handle, limit, "VERS", 0) >= 0) {
        zt_filechunck_readint(handle, &version);
        zt_filechunck_close(handle);
    }
    return version;
}

void load_name(zt_tstringarray* table, int handle, int limit, int version)
{
    if (zt_filechunck_openread(handle, limit, "NAME", 0) < 0)
        return;
    if (version >= kVersionPackedName)
        zt_filechunck_readpackedstring(handle, table->name);
    else
        zt_filechunck_readstring(handle, table->name);
    table->name[ZT_STR_MAXLENGTH] = 0;
    zt_filechunck_close(handle);
}

// One entry record in the form of the file's version.
zt_tstringarrayentry read_entry(int handle, bool old)
{
    int32_t w[kEntryWords] = {};
    for (int i = 0; i < (old ? kOldEntryWords : kEntryWords); i++)
        zt_filechunck_readint(handle, &w[i]);
    if (old)
        return {w[0], w[1], w[2], 0, -1, -1, 0, static_cast<uint32_t>(w[3]), static_cast<uint32_t>(w[4])};
    return {w[0],
            w[1],
            w[2],
            static_cast<uint32_t>(w[3]),
            w[4],
            w[5],
            0,
            static_cast<uint32_t>(w[6]),
            static_cast<uint32_t>(w[7])};
}

// Entries: a count, then one record per entry; the count must fit the chunk.
bool load_entries(zt_tstringarray* table, int handle, int limit, bool old)
{
    if (zt_filechunck_openread(handle, limit, "TEXT", 0) < 0)
        return true;
    int count = 0;
    zt_filechunck_readint(handle, &count);
    bool sound = count >= 0 && count <= chunck_left(handle) / ((old ? kOldEntryWords : kEntryWords) * 4);
    if (sound && count > 0)
        zt_xarray_insertblockdebug(table->entries, 0, count, kFile, __LINE__);
    for (int i = 0; sound && i < count; i++)
        *zt_stringarray_getentry(table, i) = read_entry(handle, old);
    zt_filechunck_close(handle);
    return sound;
}

// The packed pool of older files: its size, then the method-5 stream of the rest of the chunk.
bool load_packedpool(zt_tstringarray* table, int handle)
{
    int size = 0;
    zt_filechunck_readint(handle, &size);
    int stored = chunck_left(handle);
    if (size < 0 || stored < 0 || static_cast<int64_t>(size) > static_cast<int64_t>(stored) * ZT_CRUNCH_MAXRATIO ||
        !zt_lowmem_canalloc(int64_t{size} + stored))
        return false;
    if (size == 0)
        return true;
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(stored, kFile, __LINE__));
    zt_filechunck_read(handle, packed, stored);
    const unsigned char* source = packed;
    auto* cells = static_cast<unsigned char*>(zt_xarray_insertblockdebug(table->pool, 0, size, kFile, __LINE__));
    bool sound = zt_crunch_unpack(&source, stored, &cells, size, kOldPoolMethod) == 0;
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    return sound;
}

bool load_pool(zt_tstringarray* table, int handle, int limit, bool old)
{
    if (zt_filechunck_openread(handle, limit, "TBUF", 0) < 0)
        return true;
    bool sound = true;
    if (old) {
        sound = load_packedpool(table, handle);
    } else if (int size = chunck_left(handle); size > 0) {
        zt_filechunck_read(handle, zt_xarray_insertblockdebug(table->pool, 0, size, kFile, __LINE__), size);
    }
    zt_filechunck_close(handle);
    return sound;
}

// The 1024 heads; false when the chunk is missing.
bool load_heads(zt_tstringarray* table, int handle, int limit, bool* sound)
{
    if (zt_filechunck_openread(handle, limit, "HCRC", 0) < 0)
        return false;
    *sound = chunck_left(handle) >= ZT_STRINGARRAY_NBHEAD * 4;
    if (*sound) {
        // The whole table in one read rather than 1,024 through the chunk layer.
        uint8_t bytes[ZT_STRINGARRAY_NBHEAD * 4] = {};
        zt_filechunck_read(handle, bytes, sizeof(bytes));
        for (int b = 0; b < ZT_STRINGARRAY_NBHEAD; b++)
            table->heads[b] = static_cast<int32_t>(zt_sys_readle32(bytes + 4 * b));
    }
    zt_filechunck_close(handle);
    return true;
}

// Reads the children of an open "SARR" chunk into table; false when they do not form a sound
// table. Older files, and files without "HCRC", have their buckets rebuilt from the texts.
bool load_children(zt_tstringarray* table, int handle, int limit)
{
    int version = load_version(handle, limit);
    bool old = version < kVersionEntry8;
    load_name(table, handle, limit, version);
    if (!load_entries(table, handle, limit, old) || !load_pool(table, handle, limit, old))
        return false;
    bool sound = true;
    bool hashed = !old && load_heads(table, handle, limit, &sound);
    return sound && zt_stringarray_issound(table, !hashed);
}

void save_int(int handle, const char* tag, int value)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void save_entries(zt_tstringarray* table, int handle)
{
    int count = zt_xarray_getnbcell(table->entries);
    zt_filechunck_openwrite(handle, "TEXT");
    zt_filechunck_writeint(handle, count);
    for (int i = 0; i < count; i++) {
        const zt_tstringarrayentry* e = zt_stringarray_getentry(table, i);
        const int32_t words[kEntryWords] = {e->textoffset,
                                            e->dupprev,
                                            e->dupnext,
                                            static_cast<int32_t>(e->crc),
                                            e->bucketprev,
                                            e->bucketnext,
                                            static_cast<int32_t>(e->uservalue),
                                            static_cast<int32_t>(e->userid)};
        for (int32_t word : words)
            zt_filechunck_writeint(handle, word);
    }
    zt_filechunck_close(handle);
}
} // namespace

zt_tstringarray* zt_stringarray_loadchunck(int handle, int limit, int start)
{
    if (zt_filechunck_openread(handle, limit, "SARR", start) < 0) {
        zt_winbox_printcolorconsol("zt_stringarray_loadchunck() error: [SARR] not found!", kErrorColour);
        return nullptr;
    }
    zt_tstringarray* table = zt_stringarray_new();
    bool sound = load_children(table, handle, limit);
    zt_filechunck_close(handle);
    if (sound)
        return table;
    zt_stringarray_free(table);
    return nullptr;
}

int zt_stringarray_savechunck(zt_tstringarray* table, int handle)
{
    if (table == nullptr) {
        zt_filechunck_openwrite(handle, "OBJE");
        return zt_filechunck_close(handle);
    }
    zt_filechunck_openwrite(handle, "SARR");
    save_int(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(handle, "NAME", table->name);
    save_entries(table, handle);
    zt_filechunck_openwrite(handle, "TBUF");
    zt_filechunck_write(handle, zt_xarray_getcell(table->pool, 0, 0), zt_xarray_getnbcell(table->pool));
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "HCRC");
    for (int32_t head : table->heads)
        zt_filechunck_writeint(handle, head);
    zt_filechunck_close(handle);
    return zt_filechunck_close(handle);
}
