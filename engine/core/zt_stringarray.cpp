#include "engine/core/zt_stringarray.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_stringarray.cpp";
constexpr uint32_t kBucketMask = ZT_STRINGARRAY_NBHEAD - 1;

// The in-memory index of a table's chains, which files never hold: the first entry of every
// duplicate chain in slots addressed by crc (open addressing; a power of two of slots, at most
// half full), so that a lookup in a large table does not walk a whole bucket. It lives in host
// memory, beside the engine heap, so that the heap's figures stay those of the tables alone. A
// table has none until a lookup needs it, and none again after a replace, delete or load, which
// make it anew at the next lookup. Tables are only looked up here by their record, never walked.
// A slot keeps its chain's crc beside the entry's index, so that passing over the chains of
// other texts reads no entry.
struct zt_tstringarrayslot
{
    int32_t first;
    uint32_t crc;
};

struct zt_tstringarraychains
{
    std::vector<zt_tstringarrayslot> slots;
    int nbchain = 0;
};

std::unordered_map<const zt_tstringarray*, zt_tstringarraychains>& chainindexes()
{
    static std::unordered_map<const zt_tstringarray*, zt_tstringarraychains> indexes;
    return indexes;
}

// The indexes found lately, by the table's address: a compiler looks up a few tables in turn
// many times over, and the map's own lookup would cost more than the probe that follows it. The
// map's entries stay where they are as it grows, so a kept one is good until its table's index
// goes.
struct zt_tstringarrayrecent
{
    const zt_tstringarray* table;
    zt_tstringarraychains* chains;
};
constexpr uintptr_t kRecentMask = 15;

zt_tstringarrayrecent& recentslot(const zt_tstringarray* table)
{
    static zt_tstringarrayrecent recent[kRecentMask + 1] = {};
    const uintptr_t address = reinterpret_cast<uintptr_t>(table);
    return recent[((address >> 4) ^ (address >> 12)) & kRecentMask];
}

// The table's index, null when it has none.
zt_tstringarraychains* findindex(const zt_tstringarray* table)
{
    zt_tstringarrayrecent& recent = recentslot(table);
    if (recent.table == table)
        return recent.chains;
    auto found = chainindexes().find(table);
    if (found == chainindexes().end())
        return nullptr;
    recent = {table, &found->second};
    return recent.chains;
}

void dropindex(const zt_tstringarray* table)
{
    zt_tstringarrayrecent& recent = recentslot(table);
    if (recent.table == table)
        recent = {};
    chainindexes().erase(table);
}

// A new table record; an index left by an earlier record at its address (one that a heap reset
// took away) goes.
zt_tstringarray* newrecord()
{
    auto* table = static_cast<zt_tstringarray*>(zt_mem_clearallocdebug(sizeof(zt_tstringarray), kFile, __LINE__));
    dropindex(table);
    return table;
}

zt_tstringarrayentry* entry(zt_tstringarray* table, int index)
{
    return static_cast<zt_tstringarrayentry*>(zt_xarray_getcell(table->entries, index, 0));
}

char* pooltext(zt_tstringarray* table, int offset)
{
    return static_cast<char*>(zt_xarray_getcell(table->pool, offset, 0));
}

int fold(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Appends the text and its terminator to the pool; returns its offset.
int pool_append(zt_tstringarray* table, const char* text)
{
    int offset = zt_xarray_getnbcell(table->pool);
    zt_xarray_insertblockdebug(table->pool, offset, zt_str_getsize(text) + 1, kFile, __LINE__);
    zt_str_copy(pooltext(table, offset), text);
    return offset;
}

// Links entry n into the bucket of its crc, right after the bucket's head.
void bucket_link(zt_tstringarray* table, int n)
{
    zt_tstringarrayentry* e = entry(table, n);
    int32_t& head = table->heads[e->crc & kBucketMask];
    if (head == -1) {
        e->bucketprev = e->bucketnext = -1;
        head = n;
        return;
    }
    zt_tstringarrayentry* h = entry(table, head);
    e->bucketprev = head;
    e->bucketnext = h->bucketnext;
    h->bucketnext = n;
    if (e->bucketnext != -1)
        entry(table, e->bucketnext)->bucketprev = n;
}

// Takes entry index out of its duplicate chain and its bucket; removes its text from the pool
// when no other entry holds it.
void entry_unlink(zt_tstringarray* table, int index)
{
    zt_tstringarrayentry e = *entry(table, index);
    if (e.dupprev != -1)
        entry(table, e.dupprev)->dupnext = e.dupnext;
    if (e.dupnext != -1)
        entry(table, e.dupnext)->dupprev = e.dupprev;
    if (e.bucketprev != -1)
        entry(table, e.bucketprev)->bucketnext = e.bucketnext;
    else
        table->heads[e.crc & kBucketMask] = e.bucketnext;
    if (e.bucketnext != -1)
        entry(table, e.bucketnext)->bucketprev = e.bucketprev;
    if (e.dupprev != -1 || e.dupnext != -1)
        return;
    int length = zt_str_getsize(pooltext(table, e.textoffset)) + 1;
    zt_xarray_deleteblockdebug(table->pool, e.textoffset, length, kFile, __LINE__);
    int count = zt_xarray_getnbcell(table->entries);
    for (int i = 0; i < count; i++)
        if (entry(table, i)->textoffset > e.textoffset)
            entry(table, i)->textoffset -= length;
}

// Fills the zeroed entry n for text: a new pool text, or a duplicate placed after entry first.
void entry_settext(zt_tstringarray* table, int n, const char* text, uint32_t crc, int first)
{
    zt_tstringarrayentry* e = entry(table, n);
    e->crc = crc;
    if (first == -1) {
        e->dupprev = e->dupnext = -1;
        e->textoffset = pool_append(table, text);
        return;
    }
    zt_tstringarrayentry* f = entry(table, first);
    e->textoffset = f->textoffset;
    e->dupprev = first;
    e->dupnext = f->dupnext;
    f->dupnext = n;
    if (e->dupnext != -1)
        entry(table, e->dupnext)->dupprev = n;
}

using compare_function = int (*)(const char*, const char*);

// Whether entry e holds text (of the given crc) as compare finds it (zt_str_cmpcase: in any
// case; zt_str_cmp: spelled alike). The entries of a chain share their text and crc.
bool holds(zt_tstringarray* table, const zt_tstringarrayentry* e, const char* text, uint32_t crc,
           compare_function compare)
{
    if (e->crc != crc)
        return false;
    const char* candidate = pooltext(table, e->textoffset);
    return fold(candidate[0]) == fold(text[0]) && compare(text, candidate) == 0;
}

// The first entry of the chain of the first entry in bucket order that holds text, or -1.
int bucket_first(zt_tstringarray* table, const char* text, uint32_t crc, compare_function compare)
{
    int index = table->heads[crc & kBucketMask];
    while (index != -1 && !holds(table, entry(table, index), text, crc, compare))
        index = entry(table, index)->bucketnext;
    while (index != -1 && entry(table, index)->dupprev != -1)
        index = entry(table, index)->dupprev;
    return index;
}

void chains_drop(zt_tstringarray* table) { dropindex(table); }

// Puts the first entry n of a chain in the free slot that follows its crc's.
void chains_put(zt_tstringarray* table, zt_tstringarraychains& chains, int n)
{
    const uint32_t mask = static_cast<uint32_t>(chains.slots.size() - 1);
    const uint32_t crc = entry(table, n)->crc;
    uint32_t slot = crc & mask;
    while (chains.slots[slot].first != -1)
        slot = (slot + 1) & mask;
    chains.slots[slot] = {n, crc};
    chains.nbchain++;
}

// Makes the chain index anew, with room for twice as many chains as there are entries.
void chains_build(zt_tstringarray* table, zt_tstringarraychains& chains)
{
    const int count = zt_xarray_getnbcell(table->entries);
    size_t size = 64;
    while (size < 2 * static_cast<size_t>(count) + 2)
        size *= 2;
    chains.slots.assign(size, {-1, 0});
    chains.nbchain = 0;
    for (int i = 0; i < count; i++)
        if (entry(table, i)->dupprev == -1)
            chains_put(table, chains, i);
}

// Adds the new chain that starts at entry n to the table's index, when it has one.
void chains_add(zt_tstringarray* table, int n)
{
    zt_tstringarraychains* index = findindex(table);
    if (index == nullptr)
        return;
    zt_tstringarraychains& chains = *index;
    if (2 * static_cast<size_t>(chains.nbchain + 1) > chains.slots.size())
        chains_build(table, chains);
    else
        chains_put(table, chains, n);
}

// The first entry of the chain holding text, or -1. A text held by one chain has that chain's
// first entry whatever the bucket order; when two chains hold it (spellings kept apart by exact
// inserts, found in any case), the bucket order decides.
int first_index(zt_tstringarray* table, const char* text, uint32_t crc, compare_function compare)
{
    // An empty table holds nothing: it needs no index to say so.
    if (zt_xarray_getnbcell(table->entries) == 0)
        return -1;
    zt_tstringarraychains* index = findindex(table);
    if (index == nullptr) {
        index = &chainindexes()[table];
        chains_build(table, *index);
    }
    const zt_tstringarraychains& chains = *index;
    const uint32_t mask = static_cast<uint32_t>(chains.slots.size() - 1);
    int first = -1;
    for (uint32_t slot = crc & mask; chains.slots[slot].first != -1; slot = (slot + 1) & mask) {
        const int candidate = chains.slots[slot].first;
        if (chains.slots[slot].crc != crc || !holds(table, entry(table, candidate), text, crc, compare))
            continue;
        if (first != -1)
            return bucket_first(table, text, crc, compare);
        first = candidate;
    }
    return first;
}

// A new entry for text, in the duplicate chain of the first entry that compare finds equal.
int insert(zt_tstringarray* table, const char* text, compare_function compare)
{
    if (table == nullptr || text == nullptr || text[0] == 0)
        return -1;
    uint32_t crc = zt_str_getcrccase(text);
    int first = first_index(table, text, crc, compare);
    int n = zt_xarray_getnbcell(table->entries);
    zt_xarray_insertcellenddebug(table->entries, kFile, __LINE__);
    entry_settext(table, n, text, crc, first);
    bucket_link(table, n);
    if (first == -1)
        chains_add(table, n);
    return n;
}

void index_lower(int32_t& value, int index)
{
    if (value > index)
        value--;
}
} // namespace

zt_tstringarray* zt_stringarray_new()
{
    zt_tstringarray* table = newrecord();
    table->entries = zt_xarray_newarraydebug(sizeof(zt_tstringarrayentry), kFile, __LINE__);
    table->pool = zt_xarray_newarraydebug(1, kFile, __LINE__);
    for (int32_t& head : table->heads)
        head = -1;
    return table;
}

void zt_stringarray_free(zt_tstringarray* table)
{
    if (table == nullptr)
        return;
    if (table->parentclass != nullptr)
        table->deleteclass(table->parentclass);
    chains_drop(table);
    zt_xarray_freedebug(table->entries, kFile, __LINE__);
    zt_xarray_freedebug(table->pool, kFile, __LINE__);
    zt_mem_deallocdebug(table, kFile, __LINE__);
}

int zt_stringarray_insertstring(zt_tstringarray* table, const char* text)
{
    return insert(table, text, zt_str_cmpcase);
}

int zt_stringarray_insertexactstring(zt_tstringarray* table, const char* text)
{
    return insert(table, text, zt_str_cmp);
}

int zt_stringarray_getstringindex(zt_tstringarray* table, const char* text)
{
    return table != nullptr ? first_index(table, text, zt_str_getcrccase(text), zt_str_cmpcase) : -1;
}

int zt_stringarray_getstringindexcrc(zt_tstringarray* table, const char* text, uint32_t crc)
{
    return table != nullptr ? first_index(table, text, crc, zt_str_cmpcase) : -1;
}

int zt_stringarray_getnextstringindex(zt_tstringarray* table, int index)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    return e ? e->dupnext : -1;
}

char* zt_stringarray_getstring(zt_tstringarray* table, int index)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    return e ? pooltext(table, e->textoffset) : nullptr;
}

int zt_stringarray_getnbstring(zt_tstringarray* table) { return table ? zt_xarray_getnbcell(table->entries) : 0; }

void zt_stringarray_replacestring(zt_tstringarray* table, int index, const char* text)
{
    if (table == nullptr || text == nullptr || text[0] == 0 || entry(table, index) == nullptr)
        return;
    chains_drop(table);
    entry_unlink(table, index);
    uint32_t crc = zt_str_getcrccase(text);
    int count = zt_xarray_getnbcell(table->entries);
    int first = -1;
    for (int j = 0; j < count && first == -1; j++) {
        zt_tstringarrayentry* e = entry(table, j);
        if (j != index && e->crc == crc && zt_str_cmpcase(text, pooltext(table, e->textoffset)) == 0)
            first = j;
    }
    *entry(table, index) = zt_tstringarrayentry{};
    entry_settext(table, index, text, crc, first);
    bucket_link(table, index);
}

void zt_stringarray_deletestring(zt_tstringarray* table, int index)
{
    if (table == nullptr || entry(table, index) == nullptr)
        return;
    chains_drop(table);
    entry_unlink(table, index);
    int count = zt_xarray_getnbcell(table->entries);
    for (int i = 0; i < count; i++) {
        zt_tstringarrayentry* e = entry(table, i);
        index_lower(e->dupprev, index);
        index_lower(e->dupnext, index);
        index_lower(e->bucketprev, index);
        index_lower(e->bucketnext, index);
    }
    for (int32_t& head : table->heads)
        index_lower(head, index);
    zt_xarray_deletecelldebug(table->entries, index, kFile, __LINE__);
}

uint32_t zt_stringarray_getuservalue(zt_tstringarray* table, int index)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    return e ? e->uservalue : 0;
}

uint32_t zt_stringarray_getuserid(zt_tstringarray* table, int index)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    return e ? e->userid : 0;
}

void zt_stringarray_setuservalue(zt_tstringarray* table, int index, uint32_t value)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    if (e)
        e->uservalue = value;
}

void zt_stringarray_setuserid(zt_tstringarray* table, int index, uint32_t id)
{
    zt_tstringarrayentry* e = table ? entry(table, index) : nullptr;
    if (e)
        e->userid = id;
}

namespace {
bool check_link(int32_t link, int count) { return link >= -1 && link < count; }

// Every entry names a whole pool text of at most 511 characters and links only entries.
bool check_entries(zt_tstringarray* table)
{
    int count = zt_xarray_getnbcell(table->entries);
    int size = zt_xarray_getnbcell(table->pool);
    const char* pool = pooltext(table, 0);
    for (int i = 0; i < count; i++) {
        zt_tstringarrayentry* e = entry(table, i);
        if (e->textoffset < 0 || e->textoffset >= size || (e->textoffset > 0 && pool[e->textoffset - 1] != 0))
            return false;
        int span = size - e->textoffset < ZT_STR_SIZE ? size - e->textoffset : ZT_STR_SIZE;
        if (std::memchr(pool + e->textoffset, 0, span) == nullptr)
            return false;
        if (!check_link(e->dupprev, count) || !check_link(e->dupnext, count) || !check_link(e->bucketprev, count) ||
            !check_link(e->bucketnext, count))
            return false;
    }
    return true;
}

// Walks the duplicate chain that starts at first; the number of its entries, or -1 when its
// links disagree or an entry holds another text.
int check_chain(zt_tstringarray* table, int first)
{
    int steps = 1;
    for (int i = first; entry(table, i)->dupnext != -1; i = entry(table, i)->dupnext, steps++) {
        zt_tstringarrayentry* next = entry(table, entry(table, i)->dupnext);
        if (next->dupprev != i || next->textoffset != entry(table, i)->textoffset)
            return -1;
    }
    return steps;
}

// The duplicate chains cover every entry once, and no two chains share a pool text.
bool check_chains(zt_tstringarray* table)
{
    int count = zt_xarray_getnbcell(table->entries);
    int size = zt_xarray_getnbcell(table->pool);
    auto* taken = static_cast<unsigned char*>(size > 0 ? zt_mem_clearallocdebug(size, kFile, __LINE__) : nullptr);
    int covered = 0;
    for (int i = 0; i < count && covered >= 0; i++) {
        zt_tstringarrayentry* e = entry(table, i);
        if (e->dupprev != -1)
            continue;
        int steps = check_chain(table, i);
        covered = steps < 0 || taken[e->textoffset] ? -1 : covered + steps;
        taken[e->textoffset] = 1;
    }
    if (taken)
        zt_mem_deallocdebug(taken, kFile, __LINE__);
    return covered == count;
}

// Walks bucket b from its head; the number of its entries, or -1 when its links disagree, an
// entry belongs to another bucket or its stored crc is not that of its text. The crc is only a
// check value beside the text, so a mismatch means the table was damaged: it is refused rather
// than given a new crc, which would make a damaged name look sound.
int check_bucket(zt_tstringarray* table, uint32_t b)
{
    int count = zt_xarray_getnbcell(table->entries);
    int index = table->heads[b];
    if (!check_link(index, count))
        return -1;
    int steps = 0;
    for (int prev = -1; index != -1; prev = index, index = entry(table, index)->bucketnext, steps++) {
        zt_tstringarrayentry* e = entry(table, index);
        if (e->bucketprev != prev || (e->crc & kBucketMask) != b || steps == count ||
            e->crc != zt_str_getcrccase(pooltext(table, e->textoffset)))
            return -1;
    }
    return steps;
}

bool check_buckets(zt_tstringarray* table)
{
    int covered = 0;
    for (uint32_t b = 0; b < ZT_STRINGARRAY_NBHEAD && covered >= 0; b++) {
        int steps = check_bucket(table, b);
        covered = steps < 0 ? -1 : covered + steps;
    }
    return covered == zt_xarray_getnbcell(table->entries);
}

// Recomputes every crc from its text and links the entries into their buckets in index order.
void rebuild_buckets(zt_tstringarray* table)
{
    for (int32_t& head : table->heads)
        head = -1;
    int count = zt_xarray_getnbcell(table->entries);
    for (int i = 0; i < count; i++) {
        entry(table, i)->crc = zt_str_getcrccase(pooltext(table, entry(table, i)->textoffset));
        bucket_link(table, i);
    }
}
} // namespace

zt_tstringarrayentry* zt_stringarray_getentry(zt_tstringarray* table, int index) { return entry(table, index); }

bool zt_stringarray_issound(zt_tstringarray* table, bool rehash)
{
    if (!check_entries(table) || !check_chains(table))
        return false;
    if (rehash)
        rebuild_buckets(table);
    return check_buckets(table);
}
