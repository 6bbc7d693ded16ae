// Hashed string table: 8-bit texts kept once each in a byte pool, entries numbered by
// insertion, found through 1024 buckets keyed by a case-insensitive CRC. Entries whose texts
// are equal without regard to case form a duplicate chain sharing one pool text (an exact insert
// joins only a chain spelled alike); every entry carries a user value and a user id. Stored in
// files as a "SARR" chunk (engine/files/zt_stringarrayfile).
#pragma once
#include <cstdint>

struct zt_txarray;

constexpr int ZT_STRINGARRAY_NBHEAD = 1024;

// One entry: nine 32-bit words. Indices are -1 when they name no entry.
struct zt_tstringarrayentry
{
    int32_t textoffset; // byte offset of the text in the pool
    int32_t dupprev;    // duplicate chain; -1 before the chain's first entry
    int32_t dupnext;
    uint32_t crc;       // zt_str_getcrccase of the text
    int32_t bucketprev; // bucket list; -1 for the bucket's head
    int32_t bucketnext;
    int32_t reserved; // always 0, never stored
    uint32_t uservalue;
    uint32_t userid;
};

struct zt_tstringarray
{
    char name[512];
    void* parentclass;                 // wrapper object, or null
    void (*deleteclass)(void* parent); // frees the wrapper object
    zt_txarray* entries;               // cells of zt_tstringarrayentry
    zt_txarray* pool;                  // 1-byte cells: the texts and their terminators
    int32_t heads[ZT_STRINGARRAY_NBHEAD];
};

zt_tstringarray* zt_stringarray_new();
void zt_stringarray_free(zt_tstringarray* table);

int zt_stringarray_insertstring(zt_tstringarray* table, const char* text);
// The same, but the entry joins only the chain of a text spelled exactly alike: a text that
// differs from the table's others only in case keeps its own spelling in a chain of its own.
int zt_stringarray_insertexactstring(zt_tstringarray* table, const char* text);
// Index of the first entry of the duplicate chain of text, or -1.
int zt_stringarray_getstringindex(zt_tstringarray* table, const char* text);
// The same for a text whose zt_str_getcrccase the caller already has.
int zt_stringarray_getstringindexcrc(zt_tstringarray* table, const char* text, uint32_t crc);
int zt_stringarray_getnextstringindex(zt_tstringarray* table, int index);
// The entry's text in the pool; valid until the next insert, replace or delete.
char* zt_stringarray_getstring(zt_tstringarray* table, int index);
int zt_stringarray_getnbstring(zt_tstringarray* table);
void zt_stringarray_replacestring(zt_tstringarray* table, int index, const char* text);
void zt_stringarray_deletestring(zt_tstringarray* table, int index);

uint32_t zt_stringarray_getuservalue(zt_tstringarray* table, int index);
uint32_t zt_stringarray_getuserid(zt_tstringarray* table, int index);
void zt_stringarray_setuservalue(zt_tstringarray* table, int index, uint32_t value);
void zt_stringarray_setuserid(zt_tstringarray* table, int index, uint32_t id);

// The entry record of index, for the table's file form (engine/files/zt_stringarrayfile).
zt_tstringarrayentry* zt_stringarray_getentry(zt_tstringarray* table, int index);
// Whether the entries, duplicate chains and buckets of a table filled from a file form a sound
// table. With rehash the crcs and buckets are first made anew from the texts, for files that
// hold none.
bool zt_stringarray_issound(zt_tstringarray* table, bool rehash);
