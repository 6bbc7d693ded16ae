#include "engine/files/zt_crunch.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_crunch.cpp";

constexpr int kSymbols = 256;

// ---------------------------------------------------------------------------------------------
// Method 1: literal groups (control 0x80 | count - 1) and runs (control count - 1), 1 to 128.

constexpr int kRleMaxGroup = 128;

int rle_runlength(const unsigned char* input, int p, int size)
{
    int limit = size - p < kRleMaxGroup ? size - p : kRleMaxGroup;
    int length = 1;
    while (length < limit && input[p + length] == input[p])
        length++;
    return length;
}

struct rle_packer
{
    const unsigned char* input;
    unsigned char* out;
    int written;
    int pending; // literals waiting in front of the current position
};

void rle_flushliterals(rle_packer& rle, int p)
{
    if (rle.pending == 0)
        return;
    rle.out[rle.written++] = static_cast<unsigned char>((rle.pending - 1) | 0x80);
    std::memcpy(rle.out + rle.written, rle.input + p - rle.pending, static_cast<size_t>(rle.pending));
    rle.written += rle.pending;
    rle.pending = 0;
}

// ---------------------------------------------------------------------------------------------
// Method 3: literal groups of 1 to 128 bytes, matches of 1 to 64 bytes at distances of 1 to 256
// (short form) or up to 65,536 (long form).

constexpr int kLzMaxLiteral = 128;
constexpr int kLzMaxMatch = 64;
constexpr int kLzShortDistance = 256;
constexpr int kLzWindow = 65536;
constexpr int kLzKeys = 65536;

// Inputs of at most this many bytes index their keys through a table sized for them.
constexpr int kLzShortInput = 4096;
// Longer inputs also chain their positions by a hash of four bytes, of this many bits.
constexpr int kLzLongBits = 16;

// State of one method-3 packing run.
struct lz_packer
{
    const unsigned char* input; // history bytes first, then the bytes to code
    int total;                  // history + size
    int32_t* heads;             // per key slot, the earliest position not yet pruned
    int32_t* keys;              // short input: the key of each slot, -1 when free; else null
    int shift;                  // short input: 32 - log2 of the slot count
    int32_t* links;             // per position, the next later position with the same key
    int32_t* runs;              // per position, how many equal bytes start there (at least 1)
    unsigned char* out;
    int written;
    int pending; // literals waiting in front of the current position
    // Long input: per position, the next later position whose first four bytes hash alike.
    std::vector<int32_t> longlinks;
};

int lz_key(const lz_packer& lz, int p)
{
    // The key of the last position takes a 0 for the byte after the input.
    int second = p + 1 < lz.total ? lz.input[p + 1] : 0;
    return lz.input[p] * 256 + second;
}

// The head of a key. A long input indexes them by the key itself; a short one (a packed string)
// has few keys, kept in an open-addressed table of at least twice as many slots as positions,
// so that it does not pay for a table of all 65,536 keys. A key's head starts at -1.
int32_t& lz_head(lz_packer& lz, int key)
{
    if (lz.keys == nullptr)
        return lz.heads[key];
    uint32_t mask = (1u << (32 - lz.shift)) - 1;
    uint32_t slot = (static_cast<uint32_t>(key) * 2654435761u) >> lz.shift;
    while (lz.keys[slot] != key && lz.keys[slot] != -1)
        slot = (slot + 1) & mask;
    if (lz.keys[slot] == -1) {
        lz.keys[slot] = key;
        lz.heads[slot] = -1;
    }
    return lz.heads[slot];
}

// Allocates the key table: twice 2^n slots of at least 2 x total (heads, then keys) for a short
// input, one head per key otherwise.
void lz_allocindex(lz_packer& lz)
{
    if (lz.total > kLzShortInput) {
        lz.heads = static_cast<int32_t*>(zt_mem_allocdebug(kLzKeys * sizeof(int32_t), kFile, __LINE__));
        for (int p = 0; p < lz.total; p++)
            lz.heads[lz_key(lz, p)] = -1;
        return;
    }
    int bits = 4;
    while ((1 << bits) < 2 * lz.total)
        bits++;
    lz.heads = static_cast<int32_t*>(zt_mem_allocdebug(2u * (1u << bits) * sizeof(int32_t), kFile, __LINE__));
    lz.keys = lz.heads + (1 << bits);
    zt_dsp_fill(lz.keys, 0xFF, static_cast<int>((1u << bits) * sizeof(int32_t)));
    lz.shift = 32 - bits;
}

// Hash of the four bytes at p (zeros past the input's end) for the long chains.
uint32_t lz_longkey(const lz_packer& lz, int p)
{
    uint32_t word = 0;
    if (p + 4 <= lz.total)
        word = zt_sys_readle32(lz.input + p);
    else
        for (int i = 0; p + i < lz.total; i++)
            word |= static_cast<uint32_t>(lz.input[p + i]) << (8 * i);
    return (word * 2654435761u) >> (32 - kLzLongBits);
}

// The long chains of a long input: a host index beside the engine's blocks, which the packer's
// heap use leaves as it was.
void lz_buildlonglinks(lz_packer& lz)
{
    if (lz.total <= kLzShortInput)
        return;
    std::vector<int32_t> heads(size_t{1} << kLzLongBits, -1);
    lz.longlinks.resize(static_cast<size_t>(lz.total));
    for (int p = lz.total - 1; p >= 0; p--) {
        int32_t& head = heads[lz_longkey(lz, p)];
        lz.longlinks[static_cast<size_t>(p)] = head;
        head = p;
    }
}

void lz_buildindex(lz_packer& lz)
{
    lz_buildlonglinks(lz);
    for (int p = lz.total - 1; p >= 0; p--) {
        int32_t& head = lz_head(lz, lz_key(lz, p));
        lz.links[p] = head;
        head = p;
        bool more = p + 1 < lz.total && lz.input[p] == lz.input[p + 1];
        lz.runs[p] = more ? lz.runs[p + 1] + 1 : 1;
    }
}

// Length of the match of the input at p against the earlier position c, at most limit bytes
// (p + limit stays inside the input). Comparing overlapping input bytes gives exactly what the
// decoder produces when the distance is shorter than the match: each byte it copies is an
// input byte that already matched.
int lz_matchlength(const unsigned char* input, int c, int p, int limit)
{
    int length = 0;
    while (length + 8 <= limit) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, input + c + length, 8);
        std::memcpy(&b, input + p + length, 8);
        if (a != b)
            return length + __builtin_ctzll(a ^ b) / 8;
        length += 8;
    }
    while (length < limit && input[c + length] == input[p + length])
        length++;
    return length;
}

// The best match of a candidate walk at p so far.
struct lz_match
{
    int p;
    int limit;
    int length;
    int distance;
};

// Tries candidate c: it replaces the best match when at least as long, so that among equally long
// ones the nearest wins. True when its match has the full limit, which ends the walk.
inline bool lz_try(const lz_packer& lz, lz_match& m, int c)
{
    // A candidate that differs at the last byte of the best match cannot equal or beat it.
    if (m.length > 0 && lz.input[c + m.length - 1] != lz.input[m.p + m.length - 1])
        return false;
    int length = lz_matchlength(lz.input, c, m.p, m.limit);
    if (length >= m.length) {
        m.length = length;
        m.distance = m.p - c;
    }
    return length == m.limit;
}

// Once the best match has four bytes, only candidates that begin with p's four bytes can equal or
// beat it. A long input then follows the chain of four-byte hashes from the best match: it holds
// all of them, in the walk's order, and the others it holds match fewer bytes.
bool lz_longenough(const lz_packer& lz, const lz_match& m) { return m.length >= 4 && !lz.longlinks.empty(); }

lz_match lz_walklong(const lz_packer& lz, lz_match m)
{
    int c = m.p - m.distance;
    do
        c = lz.longlinks[static_cast<size_t>(c)];
    while (c != -1 && c < m.p && !lz_try(lz, m, c));
    return m;
}

// The walk when p starts a run of one byte x (its key is x twice), whose candidates come as whole
// runs of x: from a candidate c, the positions c, c + 1 ... up to the run's last but one byte, with
// run lengths r falling by one. Against p's run of length R, a candidate matches min(r, R) bytes
// when r differs from R (the shorter run ends first), and at least R when r equals R. So of a whole
// run only three positions can change the result of trying them all in turn: its first (the
// longest match when the run is shorter than R); the last one longer than R, the nearest of those
// matching R bytes; and the one of length R, after which the matches only shorten. Pictures with
// large empty areas have runs of tens of thousands of bytes in the window, which this passes in a
// few steps.
lz_match lz_walkruns(const lz_packer& lz, lz_match m, int c)
{
    const int run = lz.runs[m.p];
    while (c != -1 && c < m.p) {
        const int r = lz.runs[c];
        const int last = c + r - 2;
        const int end = last < m.p ? last : m.p - 1;
        int tried = -1;
        for (int k : {0, r - run - 1, r - run}) {
            if (k <= tried || c + k > end)
                continue;
            tried = k;
            if (lz_try(lz, m, c + k))
                return m;
            // With a run of under four bytes, p's first four bytes end it: their chain does not
            // pass every position of the long runs in the window.
            if (run < 4 && lz_longenough(lz, m))
                return lz_walklong(lz, m);
        }
        c = lz.links[last];
    }
    return m;
}

// The walk over the candidates of p's key.
lz_match lz_walk(const lz_packer& lz, lz_match m, int c)
{
    while (c != -1 && c < m.p && !lz_try(lz, m, c)) {
        if (lz_longenough(lz, m))
            return lz_walklong(lz, m);
        c = lz.links[c];
    }
    return m;
}

// Finds the longest match at p; among equally long ones the nearest, except that the walk
// (oldest candidate first) stops at the first match of the full limit. Returns its length.
int lz_findmatch(lz_packer& lz, int p, int* distance)
{
    int32_t& head = lz_head(lz, lz_key(lz, p));
    int c = head;
    while (c != -1 && c < p - kLzWindow)
        c = lz.links[c];
    head = c;
    lz_match m{p, lz.total - p < kLzMaxMatch ? lz.total - p : kLzMaxMatch, 0, 0};
    if (p + 1 < lz.total && lz.input[p] == lz.input[p + 1])
        m = lz_walkruns(lz, m, c);
    else
        m = lz_walk(lz, m, c);
    *distance = m.distance;
    return m.length;
}

bool lz_takematch(int length, int distance, int pending)
{
    if (distance <= kLzShortDistance)
        return length >= 3 || (length >= 2 && pending >= 124);
    return length >= 4 || (length >= 3 && pending >= 125);
}

void lz_flushliterals(lz_packer& lz, int p)
{
    if (lz.pending == 0)
        return;
    lz.out[lz.written++] = static_cast<unsigned char>(lz.pending - 1);
    std::memcpy(lz.out + lz.written, lz.input + p - lz.pending, static_cast<size_t>(lz.pending));
    lz.written += lz.pending;
    lz.pending = 0;
}

void lz_writematch(lz_packer& lz, int length, int distance)
{
    unsigned d = static_cast<unsigned>(distance - 1);
    if (distance <= kLzShortDistance) {
        lz.out[lz.written++] = static_cast<unsigned char>(0xC0 | (length - 1));
    } else {
        lz.out[lz.written++] = static_cast<unsigned char>(0x80 | (length - 1));
        lz.out[lz.written++] = static_cast<unsigned char>(d >> 8);
    }
    lz.out[lz.written++] = static_cast<unsigned char>(d & 0xFF);
}

void lz_code(lz_packer& lz, int history)
{
    int p = history;
    while (p < lz.total) {
        int distance = 0;
        int length = lz_findmatch(lz, p, &distance);
        if (lz_takematch(length, distance, lz.pending)) {
            lz_flushliterals(lz, p);
            lz_writematch(lz, length, distance);
            p += length;
            continue;
        }
        p++;
        if (++lz.pending == kLzMaxLiteral)
            lz_flushliterals(lz, p);
    }
    lz_flushliterals(lz, p);
}

// ---------------------------------------------------------------------------------------------
// Checked decoding: every read stays before srcend, every write before dstend, and no
// back-reference reaches before lowest (the history in front of the destination).

struct out_cursor
{
    unsigned char* dst;
    const unsigned char* lowest;
    unsigned char* dstend;
};

// A match repeats the bytes distance back; when the distance is shorter than the length the
// copy reads bytes it has just written. With a distance of 8 or more every source word lies
// before its destination or among bytes already copied, so the match is copied in words: whole
// words, then a last word that ends with the match and overlaps the one before (4-byte words for
// 4 to 7 bytes). Nothing past the match is written. A shorter distance is copied byte by byte.
int out_match(out_cursor& o, int length, int distance)
{
    if (o.dstend - o.dst < length || o.dst - o.lowest < distance)
        return -1;
    unsigned char* d = o.dst;
    const unsigned char* s = d - distance;
    o.dst += length;
    if (distance >= 8 && length >= 8) {
        for (int k = 0; k + 8 <= length; k += 8)
            std::memcpy(d + k, s + k, 8);
        std::memcpy(d + length - 8, s + length - 8, 8);
    } else if (distance >= 8 && length >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + length - 4, s + length - 4, 4);
    } else {
        for (int k = 0; k < length; k++)
            d[k] = s[k];
    }
    return 0;
}

int rle_decode(const unsigned char*& src, const unsigned char* srcend, out_cursor& o)
{
    while (o.dst < o.dstend) {
        if (src == srcend)
            return -1;
        int c = *src++;
        int count = (c & 0x7F) + 1;
        bool literal = (c & 0x80) != 0;
        if (o.dstend - o.dst < count || srcend - src < (literal ? count : 1))
            return -1;
        if (literal) {
            std::memcpy(o.dst, src, static_cast<size_t>(count));
            src += count;
        } else {
            std::memset(o.dst, *src++, static_cast<size_t>(count));
        }
        o.dst += count;
    }
    return 0;
}

int lz_group(const unsigned char*& src, const unsigned char* srcend, out_cursor& o)
{
    if (src == srcend)
        return -1;
    int c = *src++;
    if (c < 0x80) {
        int count = c + 1;
        if (srcend - src < count || o.dstend - o.dst < count)
            return -1;
        std::memcpy(o.dst, src, static_cast<size_t>(count));
        src += count;
        o.dst += count;
        return 0;
    }
    int extra = c >= 0xC0 ? 1 : 2;
    if (srcend - src < extra)
        return -1;
    int distance = extra == 1 ? src[0] + 1 : src[0] * 256 + src[1] + 1;
    src += extra;
    return out_match(o, (c & 0x3F) + 1, distance);
}

int lz_decode(const unsigned char*& src, const unsigned char* srcend, out_cursor& o)
{
    while (o.dst < o.dstend)
        if (lz_group(src, srcend, o) != 0)
            return -1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Method 4: bits most significant first; the weight table, then one code per byte.

// Per symbol, the code as 32-bit pieces from the root down; the last piece holds the remaining
// length % 32 bits (or 32) right-aligned. A code is at most 255 bits long (256 leaves).
struct huff_code
{
    uint32_t piece[8];
    int32_t length;
};

struct bit_writer
{
    unsigned char* out;
    int written;
    uint64_t acc;
    int nbits; // bits in acc not yet written, at most 7 between calls
};

void bits_put(bit_writer& w, uint32_t value, int count)
{
    w.acc = (w.acc << count) | value;
    w.nbits += count;
    while (w.nbits >= 8) {
        w.nbits -= 8;
        w.out[w.written++] = static_cast<unsigned char>(w.acc >> w.nbits);
    }
}

void bits_flush(bit_writer& w)
{
    if (w.nbits > 0)
        w.out[w.written++] = static_cast<unsigned char>(w.acc << (8 - w.nbits));
    w.nbits = 0;
}

// Bits are taken from the top of acc. Past the end of the source the reader feeds zero bytes
// and counts them, so that a stream that used more bits than it has is found at the end.
struct bit_reader
{
    const unsigned char* start;
    const unsigned char* pos;
    const unsigned char* end;
    uint64_t acc;
    int nbits;
    int64_t padding; // zero bytes fed past the end
};

// Byte by byte near the end of the source.
void bits_refilltail(bit_reader& r)
{
    while (r.nbits <= 56) {
        uint64_t byte = 0;
        if (r.pos < r.end)
            byte = *r.pos++;
        else
            r.padding++;
        r.acc |= byte << (56 - r.nbits);
        r.nbits += 8;
    }
}

inline void bits_refill(bit_reader& r)
{
    // Eight bytes at once while they lie in the source. The bytes that do not fit whole are
    // or-ed in again, at the same place, by the next refill: or-ing them twice changes nothing.
    if (r.end - r.pos >= 8) {
        uint64_t word;
        std::memcpy(&word, r.pos, sizeof word);
        r.acc |= __builtin_bswap64(word) >> r.nbits; // the stream is most significant bit first
        int take = (63 - r.nbits) >> 3;
        r.pos += take;
        r.nbits += take * 8;
        return;
    }
    bits_refilltail(r);
}

// count is 1 to 32.
uint32_t bits_get(bit_reader& r, int count)
{
    if (r.nbits < count)
        bits_refill(r);
    auto value = static_cast<uint32_t>(r.acc >> (64 - count));
    r.acc <<= count;
    r.nbits -= count;
    return value;
}

int64_t bits_used(const bit_reader& r) { return (static_cast<int64_t>(r.pos - r.start) + r.padding) * 8 - r.nbits; }

bool bits_overrun(const bit_reader& r) { return r.padding * 8 > r.nbits; }

void weight_write(bit_writer& w, uint32_t weight)
{
    if (weight == 0) {
        bits_put(w, 0, 1);
        return;
    }
    uint32_t kind = weight <= 0xFF ? 0 : weight <= 0xFFFF ? 1 : weight <= 0xFFFFFF ? 2 : 3;
    bits_put(w, 4 | kind, 3);
    bits_put(w, weight, 8 * static_cast<int>(kind + 1));
}

uint32_t weight_read(bit_reader& r)
{
    if (bits_get(r, 1) == 0)
        return 0;
    int kind = static_cast<int>(bits_get(r, 2));
    return bits_get(r, 8 * (kind + 1));
}

// Sets the leaves from the weights, links them in symbol order and builds the tree; returns
// the root.
zt_tcrunchnode* tree_build(zt_tcrunchtree* tree, const uint32_t* weights)
{
    for (int s = 0; s < kSymbols; s++) {
        zt_tcrunchnode& leaf = tree->leaf[s];
        leaf = zt_tcrunchnode{s, weights[s], 0, {nullptr, nullptr}, nullptr, nullptr, nullptr};
        leaf.previous = s > 0 ? &tree->leaf[s - 1] : nullptr;
        leaf.next = s + 1 < kSymbols ? &tree->leaf[s + 1] : nullptr;
    }
    tree->nbinner = 0;
    zt_tcrunchnode* list = &tree->leaf[0];
    zt_crunch_pack4_buildtree(&list, tree);
    return list;
}

// The working list of the tree build over places in list order: a node keeps its place, a new
// node takes the place of the node it replaces, and an emptied place weighs more than any node.
// A tournament of the lightest weights makes each search of a merge log2(places) steps long
// instead of a walk of the list.
struct list_places
{
    static constexpr int kPlaces = kSymbols;
    static constexpr uint64_t kEmpty = UINT64_MAX;
    zt_tcrunchnode* node[kPlaces];
    int next[kPlaces];              // place of the following node
    int first;                      // place of the first node
    uint64_t lightest[2 * kPlaces]; // [1] the whole list, [2i] and [2i + 1] the halves of [i]

    // Places the list from head in order; false when it is longer than the places.
    bool fill(zt_tcrunchnode* head)
    {
        int count = 0;
        for (zt_tcrunchnode* n = head; n != nullptr; n = n->next) {
            if (count == kPlaces)
                return false;
            node[count] = n;
            next[count] = count + 1;
            count++;
        }
        first = 0;
        for (int i = 0; i < kPlaces; i++)
            lightest[kPlaces + i] = i < count ? node[i]->weight : kEmpty;
        for (int i = kPlaces - 1; i > 0; i--)
            lightest[i] = std::min(lightest[2 * i], lightest[2 * i + 1]);
        return true;
    }

    void set(int place, zt_tcrunchnode* n)
    {
        node[place] = n;
        int i = kPlaces + place;
        lightest[i] = n != nullptr ? n->weight : kEmpty;
        // Above a half whose lightest weight stays, nothing changes.
        for (i /= 2; i > 0; i /= 2) {
            uint64_t weight = std::min(lightest[2 * i], lightest[2 * i + 1]);
            if (lightest[i] == weight)
                break;
            lightest[i] = weight;
        }
    }

    // Empties the place of the first or the second node.
    void remove_leading(int place)
    {
        if (place == first)
            first = next[place];
        else
            next[first] = next[place];
        set(place, nullptr);
    }

    // The first place of the lightest weight.
    int first_lightest() const
    {
        int i = 1;
        while (i < kPlaces)
            i = lightest[2 * i] == lightest[i] ? 2 * i : 2 * i + 1;
        return i - kPlaces;
    }

    // The last place lighter than weight; -1 when there is none.
    int last_lighter(uint64_t weight) const
    {
        if (lightest[1] >= weight)
            return -1;
        int i = 1;
        while (i < kPlaces)
            i = lightest[2 * i + 1] < weight ? 2 * i + 1 : 2 * i;
        return i - kPlaces;
    }
};

void list_unlink(zt_tcrunchnode** head, zt_tcrunchnode* node)
{
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        *head = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
}

void list_replace(zt_tcrunchnode** head, zt_tcrunchnode* old, zt_tcrunchnode* node)
{
    node->previous = old->previous;
    node->next = old->next;
    if (old->previous != nullptr)
        old->previous->next = node;
    else
        *head = node;
    if (old->next != nullptr)
        old->next->previous = node;
}

// The code of every symbol that occurs, read from the leaf up to the root.
void codes_build(const zt_tcrunchtree* tree, const uint32_t* weights, huff_code* codes)
{
    for (int s = 0; s < kSymbols; s++) {
        huff_code& code = codes[s];
        code = huff_code{};
        if (weights[s] == 0)
            continue;
        unsigned char path[kSymbols]; // path[i]: the bit taken at depth i from the leaf up
        int length = 0;
        for (const zt_tcrunchnode* n = &tree->leaf[s]; n->parent != nullptr; n = n->parent)
            path[length++] = n->parent->child[1] == n ? 1 : 0;
        code.length = length;
        for (int i = 0; i < length; i++)
            code.piece[i / 32] = (code.piece[i / 32] << 1) | path[length - 1 - i];
    }
}

void code_write(bit_writer& w, const huff_code& code)
{
    int left = code.length;
    for (int i = 0; left > 0; i++, left -= 32)
        bits_put(w, code.piece[i], left < 32 ? left : 32);
}

// Work memory of the Huffman packer.
struct huff_work
{
    zt_tcrunchtree tree;
    huff_code codes[kSymbols];
    uint32_t weights[kSymbols];
};

// Fills the decoding table below node, whose code so far is depth bits long.
void table_fill(zt_tcrunchtree* tree, const zt_tcrunchnode* node, uint32_t code, int depth)
{
    if (node->symbol >= 0) {
        int span = 1 << (ZT_CRUNCH_TABLEBITS - depth);
        zt_tcrunchentry entry{static_cast<uint16_t>(node->symbol), static_cast<uint8_t>(depth), 1};
        for (int i = 0; i < span; i++)
            tree->table[(code << (ZT_CRUNCH_TABLEBITS - depth)) + static_cast<uint32_t>(i)] = entry;
        return;
    }
    if (depth == ZT_CRUNCH_TABLEBITS) {
        tree->table[code] = zt_tcrunchentry{static_cast<uint16_t>(node - tree->inner), ZT_CRUNCH_TABLEBITS, 0};
        return;
    }
    table_fill(tree, node->child[0], code << 1, depth + 1);
    table_fill(tree, node->child[1], (code << 1) | 1, depth + 1);
}

// Reads the weight table and makes the tree and decoding table; false when the table runs past
// the source.
bool huff_start(zt_tcrunchtree* tree, bit_reader& r)
{
    uint32_t weights[kSymbols];
    for (int s = 0; s < kSymbols; s++)
        weights[s] = weight_read(r);
    if (bits_overrun(r))
        return false;
    table_fill(tree, tree_build(tree, weights), 0, 0);
    return true;
}

// The rest of a code longer than the table resolves, from the inner node the table reached:
// down the tree one bit at a time, taking the bits straight from the buffer.
int huff_longsymbol(const zt_tcrunchnode* node, bit_reader& r)
{
    while (node->symbol < 0) {
        if (r.nbits == 0)
            bits_refill(r);
        node = node->child[r.acc >> 63];
        r.acc <<= 1;
        r.nbits--;
    }
    return node->symbol;
}

inline int huff_symbol(const zt_tcrunchtree* tree, bit_reader& r)
{
    if (r.nbits < ZT_CRUNCH_TABLEBITS)
        bits_refill(r);
    const zt_tcrunchentry& entry = tree->table[r.acc >> (64 - ZT_CRUNCH_TABLEBITS)];
    r.acc <<= entry.length;
    r.nbits -= entry.length;
    if (entry.leaf)
        return entry.value;
    return huff_longsymbol(&tree->inner[entry.value], r);
}

bit_reader reader_make(const unsigned char* source, int stored)
{
    return bit_reader{source, source, source + stored, 0, 0, 0};
}

// Where the source ends: the byte that holds the first unread bit.
const unsigned char* reader_position(const bit_reader& r)
{
    return r.start != nullptr ? r.start + bits_used(r) / 8 : nullptr;
}

int huff_decode(zt_tcrunchtree* tree, bit_reader& r, unsigned char* dst, int size)
{
    if (!huff_start(tree, r))
        return -1;
    // A stream that has used more bits than it holds is refused within a few symbols, rather
    // than after decoding the rest of the size from padding (long codes made that cost seconds).
    // Once overrun, a stream stays so (each padding byte adds as many bits as it counts), so a
    // check every few symbols refuses exactly the streams a check on each one would.
    constexpr int kBetweenChecks = 8;
    for (int i = 0; i < size;) {
        if (bits_overrun(r))
            return -1;
        for (int end = std::min(size, i + kBetweenChecks); i < end; i++)
            dst[i] = static_cast<unsigned char>(huff_symbol(tree, r));
    }
    return bits_overrun(r) ? -1 : 0;
}

int huff_lzgroup(const zt_tcrunchtree* tree, bit_reader& r, out_cursor& o)
{
    int c = huff_symbol(tree, r);
    if (c < 0x80) {
        int count = c + 1;
        if (o.dstend - o.dst < count)
            return -1;
        for (int i = 0; i < count; i++)
            *o.dst++ = static_cast<unsigned char>(huff_symbol(tree, r));
        return 0;
    }
    int distance = huff_symbol(tree, r);
    if (c < 0xC0)
        distance = distance * 256 + huff_symbol(tree, r);
    return out_match(o, (c & 0x3F) + 1, distance + 1);
}

int huff_lzdecode(zt_tcrunchtree* tree, bit_reader& r, out_cursor& o)
{
    if (!huff_start(tree, r))
        return -1;
    while (o.dst < o.dstend)
        if (bits_overrun(r) || huff_lzgroup(tree, r, o) != 0)
            return -1;
    return bits_overrun(r) ? -1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Shared by the decoders: a refused stream leaves a zero-filled destination and the pointers
// where they were; a good one moves the source to end and the destination past size bytes.
int decode_finish(int result, const unsigned char** source, const unsigned char* end, unsigned char** destination,
                  int size)
{
    if (result != 0) {
        zt_dsp_fill(*destination, 0, size);
        return -1;
    }
    *source = end;
    *destination += size;
    return 0;
}

out_cursor cursor_make(unsigned char* destination, int history, int size)
{
    return out_cursor{destination, destination - (history > 0 ? history : 0), destination + size};
}

zt_tcrunchtree* tree_new()
{
    return static_cast<zt_tcrunchtree*>(zt_mem_allocdebug(sizeof(zt_tcrunchtree), kFile, __LINE__));
}

// Length of the method-1 stream inside a method-2 stream when it is plausible: it fits the
// intermediate buffer of the unpacked size and needs no more than one bit per byte; else -1.
int64_t rle_streamlength(const unsigned char* source, int stored, int size)
{
    if (stored < 4)
        return -1;
    int64_t length = zt_sys_readle32(source);
    int64_t capacity = 2 * static_cast<int64_t>(size) + 65536;
    if (length == 0 || length > capacity || length > (static_cast<int64_t>(stored) - 4) * 8)
        return -1;
    return length;
}
} // namespace

int zt_crunch_getsize(int n)
{
    int64_t size = 2 * static_cast<int64_t>(n) + 65536;
    if (size > INT32_MAX)
        return INT32_MAX;
    return size < INT32_MIN ? INT32_MIN : static_cast<int>(size);
}

// ---------------------------------------------------------------------------------------------
// Packers

void zt_crunch_pack1(const unsigned char* source, unsigned char* destination, int* size)
{
    int n = *size;
    if (n <= 0 || n > ZT_CRUNCH_MAXSIZE)
        return;
    rle_packer rle{source, destination, 0, 0};
    int p = 0;
    while (p < n) {
        // The first byte is never measured, so every stream opens with a literal group.
        int length = p == 0 ? 0 : rle_runlength(source, p, n);
        if (length >= 3 || (length >= 2 && rle.pending >= 125)) {
            rle_flushliterals(rle, p);
            rle.out[rle.written++] = static_cast<unsigned char>(length - 1);
            rle.out[rle.written++] = source[p];
            p += length;
            continue;
        }
        p++;
        if (++rle.pending == kRleMaxGroup)
            rle_flushliterals(rle, p);
    }
    rle_flushliterals(rle, p);
    *size = rle.written;
}

void zt_crunch_pack2(const unsigned char* source, unsigned char* destination, int* size)
{
    if (*size <= 0 || *size > ZT_CRUNCH_MAXSIZE)
        return;
    auto* runs = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(*size), kFile, __LINE__));
    int length = *size;
    zt_crunch_pack1(source, runs, &length);
    zt_sys_writele32(destination, static_cast<uint32_t>(length));
    int coded = length;
    zt_crunch_pack4(runs, destination + 4, &coded);
    zt_mem_deallocdebug(runs, kFile, __LINE__);
    *size = 4 + coded;
}

void zt_crunch_pack3(const unsigned char* source, unsigned char* destination, int history, int* size)
{
    if (*size <= 0 || *size > ZT_CRUNCH_MAXSIZE || history < 0 || history > ZT_CRUNCH_MAXSIZE - *size)
        return;
    lz_packer lz{source, history + *size, nullptr, nullptr, 0, nullptr, nullptr, destination, 0, 0, {}};
    lz_allocindex(lz);
    const unsigned positions = static_cast<unsigned>(lz.total) * sizeof(int32_t);
    lz.links = static_cast<int32_t*>(zt_mem_allocdebug(positions, kFile, __LINE__));
    lz.runs = static_cast<int32_t*>(zt_mem_allocdebug(positions, kFile, __LINE__));
    lz_buildindex(lz);
    lz_code(lz, history);
    zt_mem_deallocdebug(lz.runs, kFile, __LINE__);
    zt_mem_deallocdebug(lz.links, kFile, __LINE__);
    zt_mem_deallocdebug(lz.heads, kFile, __LINE__);
    *size = lz.written;
}

void zt_crunch_pack4(const unsigned char* source, unsigned char* destination, int* size)
{
    int n = *size;
    if (n <= 0 || n > ZT_CRUNCH_MAXSIZE)
        return;
    auto* work = static_cast<huff_work*>(zt_mem_allocdebug(sizeof(huff_work), kFile, __LINE__));
    std::memset(work->weights, 0, sizeof(work->weights));
    for (int i = 0; i < n; i++)
        work->weights[source[i]]++;
    tree_build(&work->tree, work->weights);
    codes_build(&work->tree, work->weights, work->codes);
    bit_writer w{destination, 0, 0, 0};
    for (int s = 0; s < kSymbols; s++)
        weight_write(w, work->weights[s]);
    for (int i = 0; i < n; i++)
        code_write(w, work->codes[source[i]]);
    bits_flush(w);
    zt_mem_deallocdebug(work, kFile, __LINE__);
    *size = w.written;
}

void zt_crunch_pack5(const unsigned char* source, unsigned char* destination, int history, int* size)
{
    if (*size <= 0 || *size > ZT_CRUNCH_MAXSIZE || history < 0 || history > ZT_CRUNCH_MAXSIZE - *size)
        return;
    auto* groups = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(*size), kFile, __LINE__));
    int length = *size;
    zt_crunch_pack3(source, groups, history, &length);
    zt_crunch_pack4(groups, destination, &length);
    zt_mem_deallocdebug(groups, kFile, __LINE__);
    *size = length;
}

void zt_crunch_pack4_buildtree(zt_tcrunchnode** list, zt_tcrunchtree* tree)
{
    zt_tcrunchnode* head = *list;
    list_places places;
    if (head == nullptr || !places.fill(head))
        return;
    while (head->next != nullptr) {
        // B: the first node, or the second when the first is the first lightest node. A: the
        // last node lighter than B, or the first lightest node when none is.
        int lightest = places.first_lightest();
        int bplace = lightest == places.first ? places.next[places.first] : places.first;
        zt_tcrunchnode* b = places.node[bplace];
        int lighter = places.last_lighter(b->weight);
        int aplace = lighter >= 0 ? lighter : lightest;
        zt_tcrunchnode* a = places.node[aplace];
        zt_tcrunchnode* node = &tree->inner[tree->nbinner++];
        *node = zt_tcrunchnode{-1, a->weight + b->weight, 0, {a, b}, nullptr, nullptr, nullptr};
        places.remove_leading(bplace);
        places.set(aplace, node);
        list_unlink(&head, b);
        list_replace(&head, a, node);
        a->parent = node;
        b->parent = node;
    }
    *list = head;
}

void zt_crunch_pack(const void* source, void*, void* destination, int history, int* size, int method)
{
    const auto* src = static_cast<const unsigned char*>(source);
    auto* dst = static_cast<unsigned char*>(destination);
    switch (method) {
    case 0: zt_dsp_move(src, dst, *size); break;
    case 1: zt_crunch_pack1(src, dst, size); break;
    case 2: zt_crunch_pack2(src, dst, size); break;
    case 3: zt_crunch_pack3(src, dst, history, size); break;
    case 4: zt_crunch_pack4(src, dst, size); break;
    case 5: zt_crunch_pack5(src, dst, history, size); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Decoders

int zt_crunch_unpack1(const unsigned char** source, int stored, unsigned char** destination, int size)
{
    if (size <= 0)
        return 0;
    const unsigned char* src = *source;
    out_cursor o = cursor_make(*destination, 0, size);
    int result = stored < 0 ? -1 : rle_decode(src, src + stored, o);
    return decode_finish(result, source, src, destination, size);
}

int zt_crunch_unpack2(const unsigned char** source, int stored, unsigned char** destination, int size)
{
    if (size <= 0)
        return 0;
    int64_t length = rle_streamlength(*source, stored, size);
    if (length < 0)
        return decode_finish(-1, source, *source, destination, size);
    auto* runs = static_cast<unsigned char*>(zt_mem_allocdebug(static_cast<unsigned>(length), kFile, __LINE__));
    const unsigned char* src = *source + 4;
    unsigned char* middle = runs;
    int result = zt_crunch_unpack4(&src, stored - 4, &middle, static_cast<int>(length));
    const unsigned char* run = runs;
    if (result == 0)
        result = zt_crunch_unpack1(&run, static_cast<int>(length), destination, size);
    zt_mem_deallocdebug(runs, kFile, __LINE__);
    if (result != 0)
        return decode_finish(-1, source, src, destination, size);
    *source = src;
    return 0;
}

int zt_crunch_unpack3(const unsigned char** source, int stored, unsigned char** destination, int history, int size)
{
    if (size <= 0)
        return 0;
    const unsigned char* src = *source;
    out_cursor o = cursor_make(*destination, history, size);
    int result = stored < 0 ? -1 : lz_decode(src, src + stored, o);
    return decode_finish(result, source, src, destination, size);
}

int zt_crunch_fastunpack4(zt_tcrunchtree* tree, const unsigned char** source, int stored, unsigned char** destination,
                          int size)
{
    if (size <= 0)
        return 0;
    bit_reader r = reader_make(*source, stored);
    int result = stored < 0 ? -1 : huff_decode(tree, r, *destination, size);
    return decode_finish(result, source, reader_position(r), destination, size);
}

int zt_crunch_fastunpack5(zt_tcrunchtree* tree, const unsigned char** source, int stored, unsigned char** destination,
                          int history, int size)
{
    if (size <= 0)
        return 0;
    bit_reader r = reader_make(*source, stored);
    out_cursor o = cursor_make(*destination, history, size);
    int result = stored < 0 ? -1 : huff_lzdecode(tree, r, o);
    return decode_finish(result, source, reader_position(r), destination, size);
}

int zt_crunch_unpack4(const unsigned char** source, int stored, unsigned char** destination, int size)
{
    if (size <= 0)
        return 0;
    zt_tcrunchtree* tree = tree_new();
    int result = zt_crunch_fastunpack4(tree, source, stored, destination, size);
    zt_mem_deallocdebug(tree, kFile, __LINE__);
    return result;
}

int zt_crunch_unpack5(const unsigned char** source, int stored, unsigned char** destination, int history, int size)
{
    if (size <= 0)
        return 0;
    zt_tcrunchtree* tree = tree_new();
    int result = zt_crunch_fastunpack5(tree, source, stored, destination, history, size);
    zt_mem_deallocdebug(tree, kFile, __LINE__);
    return result;
}

int zt_crunch_unpack(const unsigned char** source, int stored, unsigned char** destination, int size, int method)
{
    if (size <= 0)
        return 0;
    switch (method) {
    case 0:
        if (stored < size)
            return decode_finish(-1, source, *source, destination, size);
        zt_dsp_move(*source, *destination, size);
        return decode_finish(0, source, *source + size, destination, size);
    case 1: return zt_crunch_unpack1(source, stored, destination, size);
    case 2: return zt_crunch_unpack2(source, stored, destination, size);
    case 3: return zt_crunch_unpack3(source, stored, destination, 0, size);
    case 4: return zt_crunch_unpack4(source, stored, destination, size);
    case 5: return zt_crunch_unpack5(source, stored, destination, 0, size);
    default: return decode_finish(-1, source, *source, destination, size);
    }
}

int zt_crunch_unpackcheck(const void* source, int stored, void* destination, int size, int method)
{
    const auto* src = static_cast<const unsigned char*>(source);
    auto* dst = static_cast<unsigned char*>(destination);
    return zt_crunch_unpack(&src, stored, &dst, size, method);
}
