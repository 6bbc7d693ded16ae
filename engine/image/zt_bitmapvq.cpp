/*
 * Turns a picture into a codebook of 256 small blocks plus one index per block, and draws a
 * picture back from such a stream. Encoding copies the pixels into a source table, builds the
 * codebook from it, then writes out both; decoding expands the codebook into a temporary array
 * instead. The builder's steps share the index field of the source blocks: select keeps error
 * values there, while refine and the stream writer need entry numbers, so an assign must run in
 * between. The script functions at the end fetch arguments and forward them.
 */
#include "engine/image/zt_bitmapvq.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstdlib>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmapvq.cpp";
constexpr int kEntryBytesPerSlot = 2;
// Sums of the refinement, per entry: every slot and channel, then the count of blocks.
constexpr int kSlotChannels = 16 * 4;
// The block count sits after the 64 channel sums whatever the side; a 2 x 2 block fills just the
// first 16 sums.
constexpr int kSums = kSlotChannels + 1;

bool knownside(int side) { return side == 2 || side == 4; }

// Rounds up, so a partial column still gets a whole block: 5 pixels at side 4 give (5 + 3) / 4 =
// 2. Size, encoder and decoder must agree on these counts.
int blocksacross(const zt_tbitmap* b, int side) { return (zt_bitmap_getsizex(b) + side - 1) / side; }
int blocksdown(const zt_tbitmap* b, int side) { return (zt_bitmap_getsizey(b) + side - 1) / side; }
int codebookbytes(int side) { return ZT_BITMAP_VQENTRIES * kEntryBytesPerSlot * side * side; }

zt_tvqblock* blocks(zt_tvqtable* t) { return static_cast<zt_tvqblock*>(zt_xarray_getptrcell(t->blocks)); }
int nbblock(const zt_tvqtable* t) { return zt_xarray_getnbcell(t->blocks); }

// The colour slot of (x, y) in a block of the table, or null when the call is to be ignored.
unsigned char* slot(zt_tvqtable* t, int block, int x, int y)
{
    const int side = t ? static_cast<int>(t->side) : 0;
    if (t == nullptr || x < 0 || x >= side || y < 0 || y >= side || block < 0 || block >= nbblock(t))
        return nullptr;
    return blocks(t)[block].color[x + side * y];
}

void copycolours(zt_tvqblock* to, const zt_tvqblock* from) { std::memcpy(to->color, from->color, sizeof(to->color)); }

// The entry of the codebook nearest each source block (the first of equal errors wins).
void assign(zt_tvqtable* source, zt_tvqblock* entries, int side)
{
    // A full search that ends early at error 0, since no later entry can be lower. The entry
    // number it leaves, 0 to 255, is an offset for refine and fits one byte of the stream.
    zt_tvqblock* s = blocks(source);
    for (int i = 0; i < nbblock(source); i++) {
        int best = 0, besterror = zt_bitmap_generatevqgeterror(&entries[0], &s[i], side);
        for (int e = 1; e < ZT_BITMAP_VQENTRIES && besterror > 0; e++) {
            const int error = zt_bitmap_generatevqgeterror(&entries[e], &s[i], side);
            if (error < besterror) {
                best = e;
                besterror = error;
            }
        }
        s[i].index = best;
    }
}

// Farthest-first selection of entries 1 to 255; selection stops when every block is matched.
void select(zt_tvqtable* source, zt_tvqblock* entries, int side)
{
    zt_tvqblock* s = blocks(source);
    const int n = nbblock(source);
    // Here index is a running minimum, not an entry number: the block's smallest error against the
    // entries chosen so far.
    for (int i = 0; i < n; i++)
        s[i].index = zt_bitmap_generatevqgeterror(&entries[0], &s[i], side);
    for (int k = 1; k < ZT_BITMAP_VQENTRIES; k++) {
        int candidate = -1, largest = 0;
        for (int i = 0; i < n; i++) {
            // Measuring against the newest entry is enough, because index already holds the
            // minimum over the older ones. A block at 40 that scores 25 drops to 25; one that
            // scores 60 stays at 40.
            const int error = zt_bitmap_generatevqgeterror(&entries[k - 1], &s[i], side);
            s[i].index = error < s[i].index ? error : s[i].index;
            if (s[i].index > largest) {
                largest = s[i].index;
                candidate = i;
            }
        }
        // No block has an error left, so the remaining entries keep the zeros they were added
        // with.
        if (candidate < 0)
            return;
        copycolours(&entries[k], &s[candidate]);
    }
}

// Each entry becomes the mean of the blocks assigned to it.
void refine(zt_tvqtable* source, zt_tvqblock* entries, int side)
{
    auto* sums =
        static_cast<int64_t*>(zt_mem_clearallocdebug(ZT_BITMAP_VQENTRIES * kSums * sizeof(int64_t), kFile, __LINE__));
    const zt_tvqblock* s = blocks(source);
    for (int i = 0; i < nbblock(source); i++) {
        // index must hold an entry number here, so assign has to run first; an error left by
        // select could point past the 256 rows.
        int64_t* sum = sums + s[i].index * kSums;
        for (int p = 0; p < side * side; p++)
            for (int c = 0; c < 4; c++)
                sum[p * 4 + c] += s[i].color[p][c];
        sum[kSlotChannels]++;
    }
    for (int e = 0; e < ZT_BITMAP_VQENTRIES; e++) {
        const int64_t* sum = sums + e * kSums;
        // An entry without blocks has a count of 0 and keeps its colour, which also avoids a
        // division by zero. Means round down: 10 and 13 give 23 / 2 = 11.
        for (int p = 0; sum[kSlotChannels] != 0 && p < side * side; p++)
            for (int c = 0; c < 4; c++)
                entries[e].color[p][c] = static_cast<unsigned char>(sum[p * 4 + c] / sum[kSlotChannels]);
    }
    zt_mem_deallocdebug(sums, kFile, __LINE__);
}

// Keeps the top bits of each channel. Alpha 255, red 128, green 64, blue 32 become 0xF842 with
// alpha; without it alpha is dropped and the rest gives 0x8204.
unsigned packcolour(const unsigned char* c, bool alpha)
{
    if (alpha)
        return (c[0] & 0xF0) << 8 | (c[1] & 0xF0) << 4 | (c[2] & 0xF0) | c[3] >> 4;
    return (c[1] & 0xF8) << 8 | (c[2] & 0xFC) << 3 | c[3] >> 3;
}

// The reverse of packcolour with the lost low bits left at zero: 255 comes back as 240 in the
// alpha form, and as 248 (red, blue) or 252 (green) in the other, where alpha is set to 255.
void unpackcolour(unsigned v, bool alpha, unsigned char* c)
{
    if (alpha) {
        c[0] = static_cast<unsigned char>((v >> 8) & 0xF0);
        c[1] = static_cast<unsigned char>((v >> 4) & 0xF0);
        c[2] = static_cast<unsigned char>(v & 0xF0);
        c[3] = static_cast<unsigned char>((v << 4) & 0xF0);
        return;
    }
    c[0] = 255;
    c[1] = static_cast<unsigned char>((v >> 8) & 0xF8);
    c[2] = static_cast<unsigned char>((v >> 3) & 0xFC);
    c[3] = static_cast<unsigned char>((v << 3) & 0xF8);
}

void fillsource(zt_tbitmap* b, int side, zt_tvqtable* source)
{
    // Block i lies at column i % across and row i / across: with 2 blocks across at side 4, block
    // 3 starts at (4, 4). The decoder must number blocks the same way.
    const int across = blocksacross(b, side);
    zt_bitmap_addvqblock(source, across * blocksdown(b, side));
    zt_tvqblock* s = blocks(source);
    for (int i = 0; i < nbblock(source); i++)
        for (int p = 0; p < side * side; p++) {
            unsigned char* c = s[i].color[p];
            int a, r, g, bl;
            zt_bitmap_getpixel(b, side * (i % across) + p % side, side * (i / across) + p / side, &a, &r, &g, &bl);
            c[0] = static_cast<unsigned char>(a);
            c[1] = static_cast<unsigned char>(r);
            c[2] = static_cast<unsigned char>(g);
            c[3] = static_cast<unsigned char>(bl);
        }
}
} // namespace

int zt_bitmap_getvqsize(zt_tbitmap* b, int side)
{
    if (!knownside(side))
        return 0;
    // 64 x 64 pixels at side 4 take 16 x 16 + 8192 + 1 = 8449 bytes.
    return blocksacross(b, side) * blocksdown(b, side) + codebookbytes(side) + 1;
}

int zt_bitmap_converttovq(zt_tbitmap* b, int side, void* buffer)
{
    if (b == nullptr || !knownside(side))
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    *out++ = static_cast<unsigned char>(side);
    // The stream does not record which 16-bit format is used. The caller has to keep the returned
    // value and decode into a 32-bit picture for 1, a 24-bit one for 0.
    const bool alpha = zt_bitmap_isalphapresent(b) != 0;
    zt_tvqtable* source = zt_bitmap_newvqtable(side);
    zt_tvqtable* codebook = zt_bitmap_newvqtable(side);
    fillsource(b, side, source);
    // Fills the codebook and also sets index in the source blocks, so source has to live until the
    // index bytes are written.
    zt_bitmap_generatevq(source, codebook);
    const zt_tvqblock* entries = blocks(codebook);
    for (int e = 0; e < ZT_BITMAP_VQENTRIES; e++)
        for (int p = 0; p < side * side; p++) {
            const unsigned v = packcolour(entries[e].color[p], alpha);
            *out++ = static_cast<unsigned char>(v >> 8);
            *out++ = static_cast<unsigned char>(v);
        }
    const zt_tvqblock* s = blocks(source);
    for (int i = 0; i < nbblock(source); i++)
        *out++ = static_cast<unsigned char>(s[i].index);
    zt_bitmap_freevqtable(source);
    zt_bitmap_freevqtable(codebook);
    return alpha;
}

void zt_bitmap_convertfromvq(zt_tbitmap* b, const void* data)
{
    const auto* in = static_cast<const unsigned char*>(data);
    const int bits = zt_bitmap_getbitpixel(b);
    if (b == nullptr || (bits != 24 && bits != 32) || !knownside(in[0]))
        return;
    const int side = *in++;
    const bool alpha = bits == 32;
    auto* entries =
        static_cast<zt_tvqblock*>(zt_mem_allocdebug(ZT_BITMAP_VQENTRIES * sizeof(zt_tvqblock), kFile, __LINE__));
    for (int e = 0; e < ZT_BITMAP_VQENTRIES; e++)
        for (int p = 0; p < side * side; p++, in += 2)
            unpackcolour(static_cast<unsigned>(in[0] << 8 | in[1]), alpha, entries[e].color[p]);
    const int across = blocksacross(b, side);
    for (int i = 0; i < across * blocksdown(b, side); i++) {
        const zt_tvqblock& entry = entries[*in++];
        for (int p = 0; p < side * side; p++) {
            const unsigned char* c = entry.color[p];
            zt_bitmap_drawpixel(b, side * (i % across) + p % side, side * (i / across) + p / side, c[0], c[1], c[2],
                                c[3], 0, 255, 255, 255, 255);
        }
    }
    zt_mem_deallocdebug(entries, kFile, __LINE__);
}

zt_tvqtable* zt_bitmap_newvqtable(int side)
{
    auto* t = static_cast<zt_tvqtable*>(zt_mem_clearallocdebug(sizeof(zt_tvqtable), kFile, __LINE__));
    t->side = knownside(side) ? side : 2;
    t->blocks = zt_xarray_newarraydebug(sizeof(zt_tvqblock), kFile, __LINE__);
    return t;
}

void zt_bitmap_freevqtable(zt_tvqtable* t)
{
    if (t == nullptr)
        return;
    zt_xarray_freedebug(t->blocks, kFile, __LINE__);
    zt_mem_deallocdebug(t, kFile, __LINE__);
}

void zt_bitmap_addvqblock(zt_tvqtable* t, int count)
{
    if (t == nullptr || count < 1)
        return;
    // Computed in 64 bits, since a block takes 68 bytes and 100 million of them would overflow 32.
    // A refused request leaves the table unchanged and reports nothing.
    const int64_t bytes = (static_cast<int64_t>(nbblock(t)) + count) * static_cast<int64_t>(sizeof(zt_tvqblock));
    if (bytes > ZT_CRUNCH_MAXSIZE)
        return;
    zt_xarray_insertblockdebug(t->blocks, nbblock(t), count, kFile, __LINE__);
}

int zt_bitmap_getvqnbblock(zt_tvqtable* t) { return t ? nbblock(t) : 0; }

void zt_bitmap_setvqcolor(zt_tvqtable* t, int block, int x, int y, int alpha, int red, int green, int blue)
{
    unsigned char* c = slot(t, block, x, y);
    if (c == nullptr)
        return;
    // Values are cut to their low 8 bits, not clamped: 256 stores 0 and -1 stores 255.
    c[0] = static_cast<unsigned char>(alpha);
    c[1] = static_cast<unsigned char>(red);
    c[2] = static_cast<unsigned char>(green);
    c[3] = static_cast<unsigned char>(blue);
}

void zt_bitmap_getvqcolor(zt_tvqtable* t, int block, int x, int y, int* alpha, int* red, int* green, int* blue)
{
    // A null table or a place outside it gives 0 in all four results, so the caller's variables
    // are set either way.
    const unsigned char* c = slot(t, block, x, y);
    *alpha = c ? c[0] : 0;
    *red = c ? c[1] : 0;
    *green = c ? c[2] : 0;
    *blue = c ? c[3] : 0;
}

int zt_bitmap_getvqindex(zt_tvqtable* t, int block)
{
    if (t == nullptr || block < 0 || block >= nbblock(t))
        return 0;
    return blocks(t)[block].index;
}

int zt_bitmap_generatevqgeterror(const zt_tvqblock* block1, const zt_tvqblock* block2, int side)
{
    int error = 0;
    for (int y = 0; y < side; y++)
        for (int c = 0; c < 4; c++) {
            // Differences add up with their signs along a row before the absolute value: a row of
            // 10, 20 against 20, 10 counts 0, while 10, 10 against 20, 20 counts 20.
            int sum = 0;
            for (int x = 0; x < side; x++)
                sum += block2->color[x + side * y][c] - block1->color[x + side * y][c];
            error += std::abs(sum);
        }
    return error;
}

void zt_bitmap_generatevq(zt_tvqtable* source, zt_tvqtable* codebook)
{
    if (source == nullptr || codebook == nullptr)
        return;
    const int side = static_cast<int>(source->side);
    // Emptying first drops what an earlier build left, so the 256 entries start zeroed. The
    // entries pointer stays usable below because the codebook does not grow again.
    zt_xarray_deletealldebug(codebook->blocks, kFile, __LINE__);
    zt_bitmap_addvqblock(codebook, ZT_BITMAP_VQENTRIES);
    zt_tvqblock* entries = blocks(codebook);
    if (nbblock(source) == 0)
        return;
    copycolours(&entries[0], &blocks(source)[0]);
    select(source, entries, side);
    assign(source, entries, side);
    refine(source, entries, side);
    // refine has moved the entries, so the nearest one may have changed; this second pass makes
    // the indices fit the final colours.
    assign(source, entries, side);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

namespace {
void* required(int index, int line) { return zt_vek_requiredargument(index, kFile, line); }
zt_tvqtable* tableargument(int line) { return static_cast<zt_tvqtable*>(required(0, line)); }
zt_tbitmap* pictureargument(int line) { return static_cast<zt_tbitmap*>(required(0, line)); }
} // namespace

int zt_gbitmap_getvqsize()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    return b ? zt_bitmap_getvqsize(b, zt_vek_argumentint(1)) : 0;
}

int zt_gbitmap_converttovq()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    void* buffer = b ? required(2, __LINE__) : nullptr;
    return buffer ? zt_bitmap_converttovq(b, zt_vek_argumentint(1), buffer) : 0;
}

int zt_gbitmap_convertfromvq()
{
    zt_tbitmap* b = pictureargument(__LINE__);
    void* data = b ? required(1, __LINE__) : nullptr;
    if (data != nullptr)
        zt_bitmap_convertfromvq(b, data);
    return 0;
}

void* zt_gbitmap_newvqtable() { return zt_bitmap_newvqtable(zt_vek_argumentint(0)); }

int zt_gbitmap_freevqtable()
{
    zt_bitmap_freevqtable(tableargument(__LINE__));
    return 0;
}

int zt_gbitmap_addvqblock()
{
    zt_bitmap_addvqblock(tableargument(__LINE__), zt_vek_argumentint(1));
    return 0;
}

int zt_gbitmap_getvqnbblock() { return zt_bitmap_getvqnbblock(tableargument(__LINE__)); }

int zt_gbitmap_getvqcolor()
{
    zt_tvqtable* t = tableargument(__LINE__);
    if (t == nullptr)
        return 0;
    // Arguments 0 to 3 are inputs; alpha, red, green and blue are written back to arguments 4 to
    // 7.
    int c[4];
    zt_bitmap_getvqcolor(t, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3), &c[0], &c[1], &c[2],
                         &c[3]);
    for (int k = 0; k < 4; k++)
        zt_vek_setargumentint(4 + k, c[k]);
    return 0;
}

int zt_gbitmap_setvqcolor()
{
    if (zt_tvqtable* t = tableargument(__LINE__))
        zt_bitmap_setvqcolor(t, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                             zt_vek_argumentint(4), zt_vek_argumentint(5), zt_vek_argumentint(6),
                             zt_vek_argumentint(7));
    return 0;
}

int zt_gbitmap_getvqindex()
{
    zt_tvqtable* t = tableargument(__LINE__);
    return t ? zt_bitmap_getvqindex(t, zt_vek_argumentint(1)) : 0;
}

int zt_gbitmap_generatevq()
{
    zt_tvqtable* source = tableargument(__LINE__);
    // With a null source the codebook is not asked for; zt_bitmap_generatevq ignores a call where
    // either is null.
    zt_tvqtable* codebook = source ? static_cast<zt_tvqtable*>(required(1, __LINE__)) : nullptr;
    zt_bitmap_generatevq(source, codebook);
    return 0;
}
