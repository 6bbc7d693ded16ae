/*
 * Implements tables whose buckets the caller picks by number, plus thin script bindings over them.
 * Access by bucket or index passes through validbucket or getcell, so a bad table, bucket or index
 * ends in a null or zero answer. A bucket's array is created by its first insert and released with
 * its last cell, so a null slot stands for an empty bucket. Nested tables belong to their cell,
 * which makes freeing recursive: zt_hashtable_free empties the buckets, and emptying a bucket
 * frees the children found there.
 */
#include "engine/script/zt_vekhash.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kFile[] = "zt_hashtable"; // the module name its error reports carry

// Any kind other than ZT_HASHTABLE_KIND16 counts as 256 buckets. The number is derived from kind
// on each call and not stored, so kind must not change once the bucket array is allocated.
int nbbucket(const zt_thashtable* table) { return table->kind == ZT_HASHTABLE_KIND16 ? 65536 : 256; }

bool validbucket(const zt_thashtable* table, int bucket)
{
    return table != nullptr && bucket >= 0 && bucket < nbbucket(table);
}

zt_thashtable* newtable(uint32_t kind)
{
    auto* table = static_cast<zt_thashtable*>(zt_mem_clearallocdebug(sizeof(zt_thashtable), kFile, __LINE__));
    // Must be set before nbbucket is called below, since the bucket count comes from it.
    table->kind = kind;
    // With 8-byte pointers this is 256 * 8 = 2,048 or 65,536 * 8 = 524,288 bytes. A nested table
    // pays the same again, because it takes its parent's kind.
    const unsigned int size = static_cast<unsigned int>(nbbucket(table)) * sizeof(zt_txarray*);
    // Cleared memory makes each slot null, which is how an unused bucket is recognised.
    table->buckets = static_cast<zt_txarray**>(zt_mem_clearallocdebug(size, kFile, __LINE__));
    return table;
}

// The cell (bucket, index), or 0 when the bucket or the index is out of range.
zt_thashtablecell* getcell(zt_thashtable* table, int bucket, int index)
{
    if (!validbucket(table, bucket))
        return nullptr;
    zt_txarray* cells = table->buckets[bucket];
    if (cells == nullptr || index < 0 || index >= zt_xarray_getnbcell(cells))
        return nullptr;
    return static_cast<zt_thashtablecell*>(zt_xarray_getcell(cells, index, 0));
}

// Frees the nested tables of every cell of a bucket, then the bucket's array.
void freebucket(zt_thashtable* table, int bucket)
{
    zt_txarray* cells = table->buckets[bucket];
    if (cells == nullptr)
        return;
    const int count = zt_xarray_getnbcell(cells);
    // The children go first, while the cells still lead to them. zt_hashtable_free accepts null,
    // so cells without a nested table need no test.
    for (int index = 0; index < count; index++)
        zt_hashtable_free(static_cast<zt_thashtablecell*>(zt_xarray_getcell(cells, index, 0))->child);
    zt_xarray_freedebug(cells, kFile, __LINE__);
    // With the slot null again the bucket counts 0 cells, the next insert makes a new array, and a
    // second call for this bucket does nothing.
    table->buckets[bucket] = nullptr;
}

} // namespace

zt_thashtable* zt_hashtable_new8() { return newtable(ZT_HASHTABLE_KIND8); }

zt_thashtable* zt_hashtable_new16() { return newtable(ZT_HASHTABLE_KIND16); }

// Frees the table and its nested tables in depth, as freebucket calls back here for each child. A
// table that still sits in a parent's cell must go through zt_hashtable_deletehashtable instead,
// or the cell would keep the freed address and free it again.
void zt_hashtable_free(zt_thashtable* table)
{
    if (table == nullptr)
        return;
    zt_hashtable_deleteallcell(table);
    zt_mem_deallocdebug(table->buckets, kFile, __LINE__);
    // Runs only when both the object and the callback are set. The cells and the bucket array are
    // already gone at this point, so the callback must not use the table's contents.
    if (table->parentclass != nullptr && table->deleteclass != nullptr)
        table->deleteclass(table->parentclass);
    zt_mem_deallocdebug(table, kFile, __LINE__);
}

void* zt_hashtable_getparentclass(zt_thashtable* table) { return table != nullptr ? table->parentclass : nullptr; }

// Replaces the pair without calling the earlier callback, so a previous parentclass stays the
// caller's to release. With a null deleteclass the table never frees the object.
void zt_hashtable_setparentclass(zt_thashtable* table, void* parentclass, void (*deleteclass)(void*))
{
    if (table == nullptr)
        return;
    table->parentclass = parentclass;
    table->deleteclass = deleteclass;
}

int zt_hashtable_getnbcell(zt_thashtable* table, int bucket)
{
    if (!validbucket(table, bucket) || table->buckets[bucket] == nullptr)
        return 0;
    return zt_xarray_getnbcell(table->buckets[bucket]);
}

void zt_hashtable_insertcell(zt_thashtable* table, int bucket, void* pointer)
{
    if (!validbucket(table, bucket))
        return;
    // A reference to the slot, so that the array made for the first insert is stored in the table
    // and not just in a local variable.
    zt_txarray*& cells = table->buckets[bucket];
    if (cells == nullptr)
        cells = zt_xarray_newarraydebug(ZT_HASHTABLE_CELLSIZE, kFile, __LINE__);
    auto* cell = static_cast<zt_thashtablecell*>(zt_xarray_insertcellenddebug(cells, kFile, __LINE__));
    cell->pointer = pointer;
    // Has to be null from the start, because freebucket hands this field to zt_hashtable_free.
    cell->child = nullptr;
}

void zt_hashtable_deletecell(zt_thashtable* table, int bucket, int index)
{
    zt_thashtablecell* cell = getcell(table, bucket, index);
    if (cell == nullptr)
        return;
    zt_hashtable_free(cell->child);
    zt_txarray* cells = table->buckets[bucket];
    zt_xarray_deletecelldebug(cells, index, kFile, __LINE__);
    // Removing the last cell gives back the array too; freebucket then finds no cells, so no child
    // is freed twice. Cells behind a removed one move down by one index, so a loop that deletes
    // while walking should go from the last index to the first.
    if (zt_xarray_getnbcell(cells) == 0)
        freebucket(table, bucket);
}

void zt_hashtable_deleteallcell(zt_thashtable* table)
{
    if (table == nullptr)
        return;
    const int count = nbbucket(table);
    for (int bucket = 0; bucket < count; bucket++)
        freebucket(table, bucket);
}

void* zt_hashtable_getpointer(zt_thashtable* table, int bucket, int index)
{
    zt_thashtablecell* cell = getcell(table, bucket, index);
    return cell != nullptr ? cell->pointer : nullptr;
}

// Overwrites the value in place: the old pointer is not freed and the nested table stays. An index
// equal to the cell count does not append.
void zt_hashtable_setpointer(zt_thashtable* table, int bucket, int index, void* pointer)
{
    if (zt_thashtablecell* cell = getcell(table, bucket, index))
        cell->pointer = pointer;
}

zt_thashtable* zt_hashtable_inserthashtable(zt_thashtable* table, int bucket, int index)
{
    zt_thashtablecell* cell = getcell(table, bucket, index);
    if (cell == nullptr)
        return nullptr;
    cell->child = newtable(table->kind);
    return cell->child;
}

void zt_hashtable_deletehashtable(zt_thashtable* table, int bucket, int index)
{
    zt_thashtablecell* cell = getcell(table, bucket, index);
    if (cell == nullptr)
        return;
    zt_hashtable_free(cell->child);
    cell->child = nullptr;
}

zt_thashtable* zt_hashtable_gethashtable(zt_thashtable* table, int bucket, int index)
{
    zt_thashtablecell* cell = getcell(table, bucket, index);
    return cell != nullptr ? cell->child : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Script bindings

namespace {

// Argument 0 as a table; a null table is reported at the caller's line.
zt_thashtable* tableargument(int line) { return zt_vek_requiredargument<zt_thashtable>(0, kFile, line); }

} // namespace

int zt_ghashtable_ginstall() { return zt_vek_ginstallbinding(zt_hashtable_ginstall, kFile, __LINE__); }

void* zt_ghashtable_getparentclass()
{
    zt_thashtable* table = tableargument(__LINE__);
    return table != nullptr ? zt_hashtable_getparentclass(table) : nullptr;
}

// Argument 2 must be the address of a native function taking one void*, since zt_hashtable_free
// calls it directly.
int zt_ghashtable_setparentclass()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_setparentclass(table, zt_vek_argumentvoid(1),
                                    reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_ghashtable_new8() { return zt_hashtable_new8(); }

void* zt_ghashtable_new16() { return zt_hashtable_new16(); }

int zt_ghashtable_free()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_free(table);
    return 0;
}

int zt_ghashtable_getnbcell()
{
    zt_thashtable* table = tableargument(__LINE__);
    return table != nullptr ? zt_hashtable_getnbcell(table, zt_vek_argumentint(1)) : 0;
}

int zt_ghashtable_insertcell()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_insertcell(table, zt_vek_argumentint(1), zt_vek_argumentvoid(2));
    return 0;
}

int zt_ghashtable_deletecell()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_deletecell(table, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_ghashtable_deleteallcell()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_deleteallcell(table);
    return 0;
}

void* zt_ghashtable_getpointer()
{
    zt_thashtable* table = tableargument(__LINE__);
    return table != nullptr ? zt_hashtable_getpointer(table, zt_vek_argumentint(1), zt_vek_argumentint(2)) : nullptr;
}

int zt_ghashtable_setpointer()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_setpointer(table, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentvoid(3));
    return 0;
}

void* zt_ghashtable_inserthashtable()
{
    zt_thashtable* table = tableargument(__LINE__);
    return table != nullptr ? zt_hashtable_inserthashtable(table, zt_vek_argumentint(1), zt_vek_argumentint(2))
                            : nullptr;
}

int zt_ghashtable_deletehashtable()
{
    if (zt_thashtable* table = tableargument(__LINE__))
        zt_hashtable_deletehashtable(table, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

void* zt_ghashtable_gethashtable()
{
    zt_thashtable* table = tableargument(__LINE__);
    return table != nullptr ? zt_hashtable_gethashtable(table, zt_vek_argumentint(1), zt_vek_argumentint(2)) : nullptr;
}

int zt_hashtable_ginstall(zt_tvek* vekclass)
{
    // A binding is reachable by name only through its entry here. Static storage keeps the array's
    // address valid after the return.
    static const zt_tvekbinding bindings[] = {
        {"zt_hashtable_ginstall", zt_ghashtable_ginstall},
        {"zt_hashtable_getparentclass", zt_ghashtable_getparentclass},
        {"zt_hashtable_setparentclass", zt_ghashtable_setparentclass},
        {"zt_hashtable_new8", zt_ghashtable_new8},
        {"zt_hashtable_new16", zt_ghashtable_new16},
        {"zt_hashtable_free", zt_ghashtable_free},
        {"zt_hashtable_getnbcell", zt_ghashtable_getnbcell},
        {"zt_hashtable_insertcell", zt_ghashtable_insertcell},
        {"zt_hashtable_deletecell", zt_ghashtable_deletecell},
        {"zt_hashtable_deleteallcell", zt_ghashtable_deleteallcell},
        {"zt_hashtable_getpointer", zt_ghashtable_getpointer},
        {"zt_hashtable_setpointer", zt_ghashtable_setpointer},
        {"zt_hashtable_inserthashtable", zt_ghashtable_inserthashtable},
        {"zt_hashtable_deletehashtable", zt_ghashtable_deletehashtable},
        {"zt_hashtable_gethashtable", zt_ghashtable_gethashtable},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
