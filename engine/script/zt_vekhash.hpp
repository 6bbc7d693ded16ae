// Script hash tables: a fixed array of buckets (256 or 65,536), each bucket a plain cell array
// of cells holding one script pointer and optionally one nested table. The script picks the
// bucket itself, so the module does no hashing; cells are addressed by (bucket, index) and keep
// their insertion order. A table owns its bucket arrays and its nested tables, never what the
// cell pointers point to. A bucket or index out of range makes an operation do nothing and
// answer 0.
#pragma once
#include <cstdint>

struct zt_txarray;
struct zt_tvek;

constexpr uint32_t ZT_HASHTABLE_KIND8 = 0;  // 256 buckets
constexpr uint32_t ZT_HASHTABLE_KIND16 = 1; // 65,536 buckets

struct zt_thashtable
{
    void* parentclass;          // wrapper object, or 0
    void (*deleteclass)(void*); // called with parentclass when the table is freed
    uint32_t kind;              // ZT_HASHTABLE_KIND8 or ZT_HASHTABLE_KIND16
    zt_txarray** buckets;       // 256 or 65,536 bucket arrays, 0 while a bucket is unused
};

struct zt_thashtablecell
{
    void* pointer;        // the script's value
    zt_thashtable* child; // nested table, or 0
};
constexpr int ZT_HASHTABLE_CELLSIZE = static_cast<int>(sizeof(zt_thashtablecell));

// Native operations; a null table does nothing and answers 0.
zt_thashtable* zt_hashtable_new8();
zt_thashtable* zt_hashtable_new16();
void zt_hashtable_free(zt_thashtable* table);
void* zt_hashtable_getparentclass(zt_thashtable* table);
void zt_hashtable_setparentclass(zt_thashtable* table, void* parentclass, void (*deleteclass)(void*));
int zt_hashtable_getnbcell(zt_thashtable* table, int bucket);
void zt_hashtable_insertcell(zt_thashtable* table, int bucket, void* pointer);
void zt_hashtable_deletecell(zt_thashtable* table, int bucket, int index);
void zt_hashtable_deleteallcell(zt_thashtable* table);
void* zt_hashtable_getpointer(zt_thashtable* table, int bucket, int index);
void zt_hashtable_setpointer(zt_thashtable* table, int bucket, int index, void* pointer);
// Creates a nested table of the table's kind in the cell; a child already there is only
// forgotten (the script may still hold and free it).
zt_thashtable* zt_hashtable_inserthashtable(zt_thashtable* table, int bucket, int index);
void zt_hashtable_deletehashtable(zt_thashtable* table, int bucket, int index);
zt_thashtable* zt_hashtable_gethashtable(zt_thashtable* table, int bucket, int index);

// Publishes the bindings below to scripts under the names zt_hashtable_<verb> (class 0: as
// global callbacks of the plug-in registry). Answers 0.
int zt_hashtable_ginstall(zt_tvek* vekclass);

// Script bindings: arguments by position, a null table reported through zt_vektools_error.
int zt_ghashtable_ginstall();
void* zt_ghashtable_getparentclass();
int zt_ghashtable_setparentclass();
void* zt_ghashtable_new8();
void* zt_ghashtable_new16();
int zt_ghashtable_free();
int zt_ghashtable_getnbcell();
int zt_ghashtable_insertcell();
int zt_ghashtable_deletecell();
int zt_ghashtable_deleteallcell();
void* zt_ghashtable_getpointer();
int zt_ghashtable_setpointer();
void* zt_ghashtable_inserthashtable();
int zt_ghashtable_deletehashtable();
void* zt_ghashtable_gethashtable();
