#include "engine/image/zt_bitmapreduce.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_bitmapreduce.cpp";
constexpr int kEntries = ZT_BITMAP_PALETTEENTRIES;
constexpr int kBins = 65536;
// Pictures of this many pixels or more are clustered from a sample of about 2048 x 2048.
constexpr int64_t kSampleAll = 0x800000;

// One cluster of zt_bitmap_convert8: pixel count, channel sums and averages of A, Y, U, V.
// Sums are 64-bit so that no picture overflows them.
struct cluster
{
    int64_t count;
    int64_t sum[4];
    int average[4];
};

struct ayuv
{
    int v[4];
    int key[4];
};

void keyof(const int* v, int* key)
{
    key[0] = v[0] & 0xF8;
    key[1] = v[1] & 0xFC;
    key[2] = v[2] & 0xF8;
    key[3] = v[3] & 0xF8;
}

ayuv pixelayuv(const unsigned char* p)
{
    ayuv c;
    c.v[0] = p[0];
    zt_bitmap_pixelconvertrgbtoyuv(p[1], p[2], p[3], &c.v[1], &c.v[2], &c.v[3]);
    keyof(c.v, c.key);
    return c;
}

bool samekey(const cluster& e, const int* key)
{
    int k[4];
    keyof(e.average, k);
    return std::equal(k, k + 4, key);
}

int64_t distance(const cluster& e, const int* v)
{
    int64_t d = 0;
    for (int k = 0; k < 4; k++)
        d += static_cast<int64_t>(e.average[k] - v[k]) * (e.average[k] - v[k]);
    return d;
}

void recompute(cluster& e)
{
    for (int k = 0; k < 4; k++)
        e.average[k] = static_cast<int>(e.sum[k] / e.count);
}

void addpixel(cluster& e, const int* v)
{
    e.count++;
    for (int k = 0; k < 4; k++)
        e.sum[k] += v[k];
    recompute(e);
}

// Folds every other used cluster whose key equals that of table[into] into it.
void mergesame(cluster* table, int into)
{
    int key[4];
    keyof(table[into].average, key);
    for (int i = 0; i < kEntries; i++) {
        if (i == into || table[i].count == 0 || !samekey(table[i], key))
            continue;
        table[into].count += table[i].count;
        for (int k = 0; k < 4; k++) {
            table[into].sum[k] += table[i].sum[k];
            table[i].sum[k] = 0;
        }
        table[i].count = 0;
        recompute(table[into]);
    }
}

// Places one sampled pixel: a free entry opens a cluster and ends the walk, an entry of the
// same key takes it; with all entries used and none of its key, the nearest one takes it. The
// answer is the entry that ended the walk, or -1 when the nearest one took the pixel.
int clusterpixel(cluster* table, const ayuv& c, int column)
{
    int nearest = 0;
    int64_t best = INT64_MAX;
    for (int i = 0; i < kEntries; i++) {
        cluster& e = table[i];
        if (e.count == 0) {
            e.count = 1;
            for (int k = 0; k < 4; k++)
                e.sum[k] = e.average[k] = c.v[k];
            return i;
        }
        if (samekey(e, c.key)) {
            addpixel(e, c.v);
            return i;
        }
        int64_t d = distance(e, c.v);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    addpixel(table[nearest], c.v);
    if ((column & 15) == 0)
        mergesame(table, nearest);
    return -1;
}

uint32_t colourat(const unsigned char* p) { return zt_sys_readle32(p); }

// Pictures hold long runs of one colour (a font's ink and background). The walk of a pixel that
// an entry ended passed only entries the pixel left as they were, and that entry's average,
// which only moves towards the colour as the colour is added, keeps the colour's key: the same
// colour again ends at the same entry. A run is added to its entry at once when it ends, since
// nothing reads the entry before.
struct clusterrun
{
    uint32_t colour = 0;
    int entry = -1;
    ayuv c{};
    int64_t pending = 0;

    void place(cluster* table, const unsigned char* p, int column)
    {
        const uint32_t now = colourat(p);
        if (entry >= 0 && now == colour) {
            pending++;
            return;
        }
        flush(table);
        colour = now;
        c = pixelayuv(p);
        entry = clusterpixel(table, c, column);
    }

    void flush(cluster* table)
    {
        if (pending == 0)
            return;
        cluster& e = table[entry];
        e.count += pending;
        for (int k = 0; k < 4; k++)
            e.sum[k] += pending * c.v[k];
        recompute(e);
        pending = 0;
    }
};

int mapcluster(const cluster* table, const ayuv& c)
{
    int nearest = 0;
    int64_t best = INT64_MAX;
    for (int i = 0; i < kEntries; i++) {
        if (table[i].count == 0)
            continue;
        if (samekey(table[i], c.key))
            return i;
        int64_t d = distance(table[i], c.v);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

// Replaces the pixels of a 32-bit picture by the 8-bit indices and rewrites the RGB565 copies.
void install8(zt_tbitmap* b, unsigned char* indices)
{
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = indices;
    b->bitpixel = 8;
    b->size = b->sizex * b->sizey;
    zt_bitmap_updatepalette(b);
}

// A 32-bit raw picture, or false when it cannot be made.
bool to32(zt_tbitmap* b)
{
    zt_bitmap_convert32(b);
    zt_bitmap_crunch(b, 0);
    return b->bitpixel == 32;
}

// The two histogram paths of zt_bitmap_limitcolor: keys, bin colours and channels summed.
struct histpath
{
    bool alpha;
    int channels() const { return alpha ? 4 : 3; }
    int key(const int* argb) const
    {
        if (alpha)
            return (argb[0] >> 4) << 12 | (argb[1] >> 4) << 8 | (argb[2] >> 4) << 4 | argb[3] >> 4;
        return (argb[1] & 0xF8) << 8 | (argb[2] & 0xFC) << 3 | argb[3] >> 3;
    }
    void colour(int k, int* argb) const
    {
        if (alpha) {
            argb[0] = k >> 8 & 0xF0;
            argb[1] = k >> 4 & 0xF0;
            argb[2] = k & 0xF0;
            argb[3] = k << 4 & 0xF0;
        } else {
            argb[0] = 255;
            argb[1] = k >> 8 & 0xF8;
            argb[2] = k >> 3 & 0xFC;
            argb[3] = k << 3 & 0xF8;
        }
    }
    int64_t distance(const int* a, const unsigned char* e) const
    {
        int64_t d = 0;
        for (int k = 0; k < 4; k++) {
            int64_t v = static_cast<int64_t>(a[k] - e[k]) * (a[k] - e[k]);
            d += k == 0 ? (alpha ? 3 * v : 0) : v;
        }
        return d;
    }
};

// Count and channel sums of a bin (alpha, red, green, blue; alpha unused on the opaque path).
struct binsum
{
    int64_t count;
    int64_t sum[4];
};

struct histogram
{
    std::vector<int64_t> counts = std::vector<int64_t>(kBins, 0);
    std::vector<binsum> sums = std::vector<binsum>(kBins, binsum{});
};

void argbof(const unsigned char* p, int* argb)
{
    for (int k = 0; k < 4; k++)
        argb[k] = p[k];
}

bool choosealphapath(const zt_tbitmap* b)
{
    int flags = 0;
    bool coloured = false;
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    for (int64_t i = 0; i < count; i++) {
        const unsigned char* p = b->picture + i * 4;
        flags |= p[0] == 0 ? 1 : p[0] == 255 ? 2 : 3;
        coloured |= p[1] + p[2] + p[3] != 0;
    }
    return !(coloured && flags != 3);
}

// Bins ordered by count, most first, ties in key order, among those not taken whose count is
// above 0; at most n of them.
std::vector<int> popular(const std::vector<int64_t>& counts, int n)
{
    std::vector<int> bins;
    for (int k = 0; k < kBins; k++)
        if (counts[k] > 0)
            bins.push_back(k);
    auto before = [&](int a, int b) { return counts[a] != counts[b] ? counts[a] > counts[b] : a < b; };
    n = std::min<int>(n, static_cast<int>(bins.size()));
    std::partial_sort(bins.begin(), bins.begin() + n, bins.end(), before);
    bins.resize(static_cast<size_t>(n));
    return bins;
}

// Coarsens the histogram until the n most popular bins hold more than 128 times the rest, or
// after seven coarsenings.
void coarsen(histogram& h, const histpath& path, int n)
{
    for (uint32_t mask = 0xFFFFFFFFu;;) {
        int64_t total = std::accumulate(h.counts.begin(), h.counts.end(), int64_t{0});
        int64_t covered = 0;
        for (int k : popular(h.counts, n))
            covered += h.counts[k];
        if ((covered >> 7) > total - covered)
            return;
        mask <<= 1;
        if ((mask & 0xFF) == 0)
            return;
        for (int k = 0; k < kBins; k++) {
            int c[4];
            path.colour(k, c);
            for (int& v : c)
                v &= static_cast<int>(mask & 0xFF);
            if (!path.alpha)
                c[0] = 255;
            int coarse = path.key(c);
            if (coarse == k)
                continue;
            h.counts[coarse] += h.counts[k];
            h.counts[k] = 0;
            binsum& into = h.sums[coarse];
            into.count += h.sums[k].count;
            for (int i = 0; i < 4; i++)
                into.sum[i] += h.sums[k].sum[i];
            h.sums[k] = binsum{};
        }
    }
}

// The n palette entries by popularity: the coarsened bins, then the remaining bins of the fine
// histogram, then unused bins in key order; taken bins map to their entry in map.
void buildpalette(zt_tbitmap* b, const histogram& coarse, std::vector<int64_t> fine, const histpath& path, int n,
                  std::vector<int>& map)
{
    std::vector<int> order = popular(coarse.counts, n);
    for (int k : order)
        fine[k] = -1;
    for (int k : popular(fine, n - static_cast<int>(order.size())))
        order.push_back(k);
    std::vector<bool> taken(kBins, false);
    for (int k : order)
        taken[k] = true;
    for (int k = 0; k < kBins && static_cast<int>(order.size()) < n; k++)
        if (!taken[k])
            order.push_back(k);
    for (int p = 0; p < static_cast<int>(order.size()); p++) {
        const int k = order[p];
        const binsum& s = coarse.sums[k];
        int c[4];
        path.colour(k, c);
        if (s.count != 0)
            for (int i = path.alpha ? 0 : 1; i < 4; i++)
                c[i] = static_cast<int>(s.sum[i] / s.count);
        zt_bitmap_setpalette(b, p, c[0], c[1], c[2], c[3]);
        map[k] = p;
    }
}

void limit(zt_tbitmap* b, int n)
{
    if (!to32(b))
        return;
    const histpath path{choosealphapath(b)};
    histogram h;
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    std::vector<int> keys(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; i++) {
        int argb[4];
        argbof(b->picture + i * 4, argb);
        const int k = keys[i] = path.key(argb);
        h.counts[k]++;
        h.sums[k].count++;
        for (int c = 0; c < 4; c++)
            h.sums[k].sum[c] += argb[c];
    }
    std::vector<int64_t> fine = h.counts;
    coarsen(h, path, n);
    std::memset(b->palette, 0, ZT_BITMAP_PALETTEBLOCK);
    std::vector<int> map(kBins, -1);
    buildpalette(b, h, fine, path, n, map);
    for (int k = 0; k < kBins; k++) {
        if (map[k] >= 0 || fine[k] == 0)
            continue;
        int c[4];
        path.colour(k, c);
        int64_t best = INT64_MAX;
        for (int p = 0; p < n; p++) {
            int64_t d = path.distance(c, b->palette + p * 4);
            if (d < best) {
                best = d;
                map[k] = p;
            }
        }
    }
    auto* indices = static_cast<unsigned char*>(zt_mem_allocdebug(static_cast<unsigned int>(count), kFile, __LINE__));
    for (int64_t i = 0; i < count; i++)
        indices[i] = static_cast<unsigned char>(map[keys[i]]);
    for (int p = n; p < kEntries; p++)
        std::memcpy(b->palette + p * 4, b->palette, 4);
    install8(b, indices);
}

int clampterm(int v) { return v < -16 ? -16 : v > 16 ? 16 : v; }
} // namespace

void zt_bitmap_convert8(zt_tbitmap* b)
{
    if (b == nullptr || b->bitpixel == 8 || !to32(b))
        return;
    const int w = b->sizex, h = b->sizey;
    const bool all = static_cast<int64_t>(w) * h < kSampleAll;
    const int stepx = all ? 1 : (w >> 11) + 1, stepy = all ? 1 : (h >> 11) + 1;
    std::vector<cluster> table(kEntries, cluster{});
    clusterrun run;
    for (int y = h - 1; y >= 0; y -= stepy)
        for (int x = w - 1; x >= 0; x -= stepx)
            run.place(table.data(), zt_bitmap_pixeladdress(b, x, y), x);
    run.flush(table.data());
    for (int i = 0; i < kEntries; i++) {
        int r = 0, g = 0, bl = 0;
        const int* a = table[i].average;
        zt_bitmap_pixelconvertyuvtorgb(a[1], a[2], a[3], &r, &g, &bl);
        zt_bitmap_setpalette(b, i, a[0], r, g, bl);
    }
    const int64_t count = static_cast<int64_t>(w) * h;
    auto* indices = static_cast<unsigned char*>(zt_mem_allocdebug(static_cast<unsigned int>(count), kFile, __LINE__));
    // The clusters no longer change: a run of one colour maps to one entry.
    uint32_t colour = 0;
    int entry = -1;
    for (int64_t i = count - 1; i >= 0; i--) {
        const unsigned char* p = b->picture + i * 4;
        if (entry < 0 || colourat(p) != colour) {
            colour = colourat(p);
            entry = mapcluster(table.data(), pixelayuv(p));
        }
        indices[i] = static_cast<unsigned char>(entry);
    }
    install8(b, indices);
}

void zt_bitmap_limitcolor(zt_tbitmap* b, int colours)
{
    if (b == nullptr || colours > kEntries)
        return;
    if (colours == kEntries) {
        zt_bitmap_convert8(b);
        return;
    }
    limit(b, colours < 2 ? 2 : colours);
}

void zt_bitmap_dither(zt_tbitmap* b, zt_tbitmap* reference)
{
    if (b == nullptr || reference == nullptr)
        return;
    zt_bitmap_crunch(b, 0);
    for (int y = 0; y < b->sizey; y++) {
        int error[4] = {0, 0, 0, 0};
        for (int x = 0; x < b->sizex; x++) {
            int c[4], r[4], s[4];
            zt_bitmap_getpixel(b, x, y, &c[0], &c[1], &c[2], &c[3]);
            zt_bitmap_getpixel(reference, x, y, &r[0], &r[1], &r[2], &r[3]);
            for (int k = 0; k < 4; k++)
                c[k] = zt_bitmap_clampchannel(c[k] + error[k]);
            zt_bitmap_drawpixel(b, x, y, c[0], c[1], c[2], c[3], 0, 255, 255, 255, 255);
            zt_bitmap_getpixel(b, x, y, &s[0], &s[1], &s[2], &s[3]);
            for (int k = 0; k < 4; k++) {
                const int d = r[k] - s[k];
                const bool odd = (y & 1) != 0, oddcolumn = (x & 1) != 0;
                const int grow = odd && !oddcolumn ? d + (d >> 1) : !odd && oddcolumn ? d + (d >> 2) : d;
                error[k] = clampterm(error[k] + grow);
            }
        }
    }
}

int zt_bitmap_getnbcolor(zt_tbitmap* b)
{
    if (b == nullptr)
        return 0;
    std::unordered_set<uint32_t> seen;
    if (b->bitpixel == 8) {
        for (int i = 0; i < kEntries; i++)
            seen.insert(zt_sys_readle32(b->palette + i * 4));
        return static_cast<int>(seen.size());
    }
    zt_bitmap_crunch(b, 0);
    if (!zt_bitmap_isdepth(b->bitpixel))
        return 0;
    for (int y = 0; y < b->sizey; y++)
        for (int x = 0; x < b->sizex; x++) {
            int c[4];
            zt_bitmap_readcolor(b, x, y, c);
            seen.insert(static_cast<uint32_t>(c[0]) << 24 | static_cast<uint32_t>(c[1] << 16 | c[2] << 8 | c[3]));
        }
    return static_cast<int>(seen.size());
}

int zt_gbitmap_limitcolor()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_limitcolor(b, zt_vek_argumentint(1));
    return 0;
}

int zt_gbitmap_dither()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    zt_tbitmap* reference = b ? zt_bitmap_argument(1, __LINE__) : nullptr;
    if (b && reference)
        zt_bitmap_dither(b, reference);
    return 0;
}

int zt_gbitmap_getnbcolor()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getnbcolor(b) : 0;
}
