#include "engine/image/zt_crunchpicture.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_crunchpicture.cpp";
constexpr int kBlock = 8;
constexpr int kPixels = kBlock * kBlock;
constexpr int kQuadrant = 4;
constexpr int kCopySame = 0x88;
constexpr int kCodesPerHeader = 4;
constexpr int kPaletteSize = 16;
// Room a method-10 stream may unpack its method-9 stream into, beyond the picture's pixels.
constexpr int kMethod10Slack = 65536;

// Pictures whose 32-bit pixels stay within the compression module's largest size.
bool picturefits(int width, int height)
{
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height * 4 <= ZT_CRUNCH_MAXSIZE;
}

int picturebytes(int width, int height) { return width * height * 2; }

// ---------------------------------------------------------------------------------------------
// Methods 6 to 8: the picture module's crunch levels on a temporary picture.

const char* levelname(int level) { return level == 6 ? "Crunch6" : level == 7 ? "Crunch7" : "Crunch8"; }

void packlevel(const void* source, void* destination, int width, int height, int* size, int level)
{
    if (*size <= 0)
        return;
    *size = 0;
    if (!picturefits(width, height))
        return;
    zt_tbitmap* p = zt_bitmap_create(levelname(level), width, height, 16);
    std::memcpy(p->picture, source, static_cast<size_t>(picturebytes(width, height)));
    zt_bitmap_crunch(p, level);
    if (p->size <= zt_crunch_getsize(picturebytes(width, height))) {
        std::memcpy(destination, p->picture, static_cast<size_t>(p->size));
        *size = p->size;
    }
    zt_bitmap_free(p);
}

// Blocks a level's decoding takes one after another, and their bytes: the 24-bit picture made for
// it, the stored bytes' copy, the decoded pixels, the level's stream (at most a byte for each
// pixel of the picture rounded up to whole 8 x 8 blocks, and a codebook), the 16-bit result and
// the picture's small blocks.
constexpr int kLevelBlocks = 8;
int64_t levelbytes(int width, int height, int size)
{
    const int64_t raw24 = zt_bitmap_rawsize(width, height, 24);
    const int64_t stream = (int64_t{width} + 7) * (int64_t{height} + 7) + 65536;
    return 2 * raw24 + size + stream + picturebytes(width, height) + 65536;
}

// A picture whose decoding the heaps cannot hold is taken as stored data that does not decode:
// black, where a fatal out-of-memory report would end the program on a damaged file.
void unpacklevel(const unsigned char** source, unsigned char** destination, int width, int height, int size, int level)
{
    if (size <= 0 || !picturefits(width, height))
        return;
    if (zt_lowmem_canallocseries(levelbytes(width, height, size), kLevelBlocks)) {
        // The packed bytes become the stored data of a 24-bit picture at the level.
        zt_tbitmap* p = zt_bitmap_create(levelname(level), width, height, 24);
        zt_mem_deallocdebug(p->picture, kFile, __LINE__);
        p->picture =
            static_cast<unsigned char*>(zt_mem_copyallocdebug(*source, static_cast<unsigned>(size), kFile, __LINE__));
        p->crunch = level;
        p->size = size;
        zt_bitmap_decrunch(p);
        zt_bitmap_convert(p, 16);
        std::memcpy(*destination, p->picture, static_cast<size_t>(picturebytes(width, height)));
        zt_bitmap_free(p);
    } else {
        std::memset(*destination, 0, static_cast<size_t>(picturebytes(width, height)));
    }
    *source += size;
    *destination += picturebytes(width, height);
}

// ---------------------------------------------------------------------------------------------
// Colours of method 9: RGB565 values, mixed per expanded component.

void expand(unsigned v, int* c)
{
    c[0] = (v >> 8) & 0xF8;
    c[1] = (v >> 3) & 0xFC;
    c[2] = (v << 3) & 0xF8;
}

unsigned pack565(const int* c) { return static_cast<unsigned>((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | c[2] >> 3); }

// (wa x a + wb x b + bias) / divisor per component of two colours.
void mix(const int* a, const int* b, int wa, int wb, int bias, int divisor, int* out)
{
    for (int k = 0; k < 3; k++)
        out[k] = (wa * a[k] + wb * b[k] + bias) / divisor;
}

unsigned mix565(unsigned a, unsigned b, int wa, int wb, int bias, int divisor)
{
    int ca[3], cb[3], c[3];
    expand(a, ca);
    expand(b, cb);
    mix(ca, cb, wa, wb, bias, divisor, c);
    return pack565(c);
}

// The four-colour palette of c0 and c1: c0, a third, two thirds, c1.
void fourcolours(unsigned c0, unsigned c1, unsigned* palette)
{
    palette[0] = c0;
    palette[1] = mix565(c0, c1, 2, 1, 1, 3);
    palette[2] = mix565(c0, c1, 1, 2, 1, 3);
    palette[3] = c1;
}

// ---------------------------------------------------------------------------------------------
// Method-9 decoder.

struct reader
{
    const unsigned char* at;
    const unsigned char* end;
    int header;
    int used;
    bool ok;
};

int readbyte(reader* r)
{
    if (r->at >= r->end) {
        r->ok = false;
        return 0;
    }
    return *r->at++;
}

unsigned readcolour(reader* r)
{
    const unsigned high = static_cast<unsigned>(readbyte(r));
    return high << 8 | static_cast<unsigned>(readbyte(r));
}

int readcode(reader* r)
{
    if (r->used == kCodesPerHeader) {
        r->header = readbyte(r);
        r->used = 0;
    }
    return (r->header >> (6 - 2 * r->used++)) & 3;
}

// 2-bit index k (0 = the top bits) of a byte.
int index2(int byte, int k) { return (byte >> (6 - 2 * k)) & 3; }

// The whole block drawn from palette entries: cell (cx, cy) of cells cw x ch pixels takes entry
// index(cx, cy).
template <typename F>
void fillcells(unsigned* px, int cw, int ch, const unsigned* palette, F index)
{
    for (int i = 0; i < kPixels; i++)
        px[i] = palette[index(i % kBlock / cw, i / kBlock / ch)];
}

void decodecell4(reader* r, unsigned* palette, unsigned* px)
{
    const unsigned c0 = readcolour(r), c1 = readcolour(r);
    const int indices = readbyte(r);
    fourcolours(c0, c1, palette);
    fillcells(px, kQuadrant, kQuadrant, palette, [&](int cx, int cy) { return index2(indices, cy * 2 + cx); });
}

void decodecell2(reader* r, unsigned* palette, unsigned* px)
{
    const unsigned c0 = readcolour(r), c1 = readcolour(r);
    int rows[4];
    for (int& row : rows)
        row = readbyte(r);
    fourcolours(c0, c1, palette);
    fillcells(px, 2, 2, palette, [&](int cx, int cy) { return index2(rows[cy], cx); });
}

void decodegradient(reader* r, unsigned* px)
{
    px[0] = readcolour(r);
    px[kBlock - 1] = readcolour(r);
    px[kPixels - kBlock] = readcolour(r);
    px[kPixels - 1] = readcolour(r);
    for (int k = 1; k < kBlock - 1; k++) {
        px[k * kBlock] = mix565(px[0], px[kPixels - kBlock], 7 - k, k, 0, 7);
        px[k * kBlock + kBlock - 1] = mix565(px[kBlock - 1], px[kPixels - 1], 7 - k, k, 0, 7);
    }
    for (int y = 0; y < kBlock; y++)
        for (int k = 1; k < kBlock - 1; k++)
            px[y * kBlock + k] = mix565(px[y * kBlock], px[y * kBlock + kBlock - 1], 7 - k, k, 0, 7);
}

void decodecell1(reader* r, unsigned* palette, unsigned* px)
{
    for (int q = 0; q < 4; q++) {
        const unsigned c0 = readcolour(r), c1 = readcolour(r);
        fourcolours(c0, c1, palette);
        for (int row = 0; row < kQuadrant; row++) {
            const int indices = readbyte(r);
            for (int col = 0; col < kQuadrant; col++)
                px[(q / 2 * kQuadrant + row) * kBlock + q % 2 * kQuadrant + col] = palette[index2(indices, col)];
        }
    }
}

void decodecell0(reader* r, unsigned* palette, unsigned* px)
{
    palette[0] = readcolour(r);
    for (int n = 1; n < kPaletteSize && r->ok; n++) {
        palette[n] = readcolour(r);
        if (palette[n] == palette[0])
            break;
    }
    for (int i = 0; i < kPixels; i += 2) {
        const int pair = readbyte(r);
        px[i] = palette[pair >> 4];
        px[i + 1] = palette[pair & 15];
    }
}

unsigned read16(const unsigned char* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }

// A copy of the reference block displaced by byte m; false when it would leave the picture.
bool decodecopy(reader* r, const unsigned char* reference, int width, int height, int x, int y, unsigned* px)
{
    const int m = readbyte(r);
    const int sx = x + (m & 15) - 8, sy = y + (m >> 4) - 8;
    if (sx < 0 || sy < 0 || sx > width - kBlock || sy > height - kBlock)
        return false;
    for (int i = 0; i < kPixels; i++)
        px[i] = read16(reference + 2 * ((sy + i / kBlock) * width + sx + i % kBlock));
    return true;
}

bool decodeblock(reader* r, unsigned* palette, const unsigned char* reference, int width, int height, int x, int y,
                 unsigned* px)
{
    switch (readcode(r)) {
    case 0: return decodecopy(r, reference, width, height, x, y, px);
    case 1: {
        const unsigned c = readcolour(r);
        for (int i = 0; i < kPixels; i++)
            px[i] = c;
        return true;
    }
    case 2: decodecell4(r, palette, px); return true;
    default: break;
    }
    switch (readcode(r)) {
    case 0: decodecell2(r, palette, px); break;
    case 1: decodegradient(r, px); break;
    case 2: decodecell1(r, palette, px); break;
    default: decodecell0(r, palette, px); break;
    }
    return true;
}

void storeblock(unsigned char* destination, int width, int x, int y, const unsigned* px)
{
    for (int i = 0; i < kPixels; i++) {
        unsigned char* p = destination + 2 * ((y + i / kBlock) * width + x + i % kBlock);
        p[0] = static_cast<unsigned char>(px[i]);
        p[1] = static_cast<unsigned char>(px[i] >> 8);
    }
}

int refuse(unsigned char** destination, int width, int height)
{
    if (picturefits(width, height))
        zt_dsp_fill(*destination, 0, picturebytes(width, height));
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Method-9 encoder: working pictures, thresholds and the stream being written.

struct rgb
{
    int c[3];
};

struct writer
{
    unsigned char* out;
    int position;
    int header;
    int codes;
};

void writecode(writer* w, int code)
{
    if (w->codes == kCodesPerHeader) {
        w->header = w->position;
        w->out[w->position++] = 0;
        w->codes = 0;
    }
    w->out[w->header] = static_cast<unsigned char>(w->out[w->header] << 2 | code);
    w->codes++;
}

// The codes and data bytes of one block as a layout writes them.
struct layout
{
    int mode;
    int submode;
    int length;
    unsigned char data[kPixels];
};

void putbyte(layout* l, int v) { l->data[l->length++] = static_cast<unsigned char>(v); }

void putcolour(layout* l, const rgb& c)
{
    const unsigned v = pack565(c.c);
    putbyte(l, static_cast<int>(v >> 8));
    putbyte(l, static_cast<int>(v & 0xFF));
}

void writeblock(writer* w, const layout& l)
{
    writecode(w, l.mode);
    if (l.mode == 3)
        writecode(w, l.submode);
    std::memcpy(w->out + w->position, l.data, static_cast<size_t>(l.length));
    w->position += l.length;
}

enum statistic
{
    kSolid,
    kCopied,
    kCell4,
    kCell2,
    kGradient,
    kQuadrants,
    kSixteen,
    kNbStatistic
};

struct encoder
{
    int width, height;
    zt_tbitmap* source;
    zt_tbitmap* cmp;
    zt_tbitmap* block1;
    zt_tbitmap* block2;
    zt_tbitmap* indexed4color;
    zt_tbitmap* indexedzttc4;
    zt_tbitmap* zttcindexed[4];
    zt_tbitmap* indexed16;
    int t2, t8, t32, th;
    int statistics[kNbStatistic];
};

unsigned char* at(zt_tbitmap* b, int x, int y) { return b->picture + (y * b->sizex + x) * 3; }

rgb pixel(zt_tbitmap* b, int x, int y)
{
    const unsigned char* p = at(b, x, y);
    return {{p[0], p[1], p[2]}};
}

void setpixel(zt_tbitmap* b, int x, int y, const rgb& c)
{
    unsigned char* p = at(b, x, y);
    for (int k = 0; k < 3; k++)
        p[k] = static_cast<unsigned char>(c.c[k]);
}

int distance(const rgb& a, const rgb& b)
{
    int d = 0;
    for (int k = 0; k < 3; k++)
        d += (a.c[k] - b.c[k]) * (a.c[k] - b.c[k]);
    return d;
}

// The 8 x 8 block of picture at (x, y) copied into an 8 x 8 picture.
void copyblock(zt_tbitmap* to, zt_tbitmap* from, int x, int y)
{
    for (int row = 0; row < kBlock; row++)
        std::memcpy(at(to, 0, row), at(from, x, y + row), kBlock * 3);
}

zt_tbitmap* picture24(const char* name, const void* pixels, int width, int height)
{
    zt_tbitmap* p = zt_bitmap_create(name, width, height, 16);
    std::memcpy(p->picture, pixels, static_cast<size_t>(picturebytes(width, height)));
    zt_bitmap_convert(p, 24);
    return p;
}

void encoder_open(encoder* e, const void* source, const void* reference, int width, int height, int q)
{
    *e = {};
    e->width = width;
    e->height = height;
    e->source = picture24("Source", source, width, height);
    e->cmp = picture24("Cmp", reference, width, height);
    e->block1 = zt_bitmap_create("Block1", kBlock, kBlock, 24);
    e->block2 = zt_bitmap_create("Block2", kBlock, kBlock, 24);
    e->indexed4color = zt_bitmap_create("Indexed4color", kBlock, kBlock, 8);
    e->indexedzttc4 = zt_bitmap_create("Indexedzttc4", kBlock, kBlock, 8);
    for (zt_tbitmap*& p : e->zttcindexed)
        p = zt_bitmap_create("Zttcindexed", kQuadrant, kQuadrant, 8);
    e->indexed16 = zt_bitmap_create("Indexed16", kBlock, kBlock, 8);
    e->t2 = 2 * q;
    e->t8 = 8 * q;
    e->t32 = 32 * q;
    e->th = q / 2;
}

void encoder_close(encoder* e)
{
    zt_tbitmap* pictures[] = {e->source,         e->cmp,
                              e->block1,         e->block2,
                              e->indexed4color,  e->indexedzttc4,
                              e->zttcindexed[0], e->zttcindexed[1],
                              e->zttcindexed[2], e->zttcindexed[3],
                              e->indexed16};
    for (zt_tbitmap* p : pictures)
        zt_bitmap_free(p);
}

bool passes(encoder* e, int threshold)
{
    return zt_crunch_packgetblock9error(e->block1, e->block2, threshold) != ZT_CRUNCH_BLOCK9REJECTED;
}

// Block1 takes the chosen layout's rendering of the block in Block2.
void accept(encoder* e) { std::memcpy(e->block1->picture, e->block2->picture, kPixels * 3); }

// Block2 starts from the block's own pixels.
void takeblock(encoder* e) { std::memcpy(e->block2->picture, e->block1->picture, kPixels * 3); }

// The per-component mean of the pixels of Block1 in the w x h area at (x, y).
rgb average(zt_tbitmap* b, int x, int y, int w, int h, int shift)
{
    rgb sum = {{0, 0, 0}};
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            for (int k = 0; k < 3; k++)
                sum.c[k] += at(b, x + i, y + j)[k];
    for (int& c : sum.c)
        c >>= shift;
    return sum;
}

void fillarea(zt_tbitmap* b, int x, int y, int w, int h, const rgb& c)
{
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            setpixel(b, x + i, y + j, c);
}

// An 8-bit picture's palette: the entries, repeated over all 256.
void setpalette(zt_tbitmap* p, const rgb* entries, int count)
{
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        const rgb& c = entries[i % count];
        zt_bitmap_setpalette(p, i, 255, c.c[0], c.c[1], c.c[2]);
    }
}

void setfourcolours(zt_tbitmap* p, const rgb& a, const rgb& b)
{
    rgb entries[4] = {a, {}, {}, b};
    mix(a.c, b.c, 2, 1, 1, 3, entries[1].c);
    mix(a.c, b.c, 1, 2, 1, 3, entries[2].c);
    setpalette(p, entries, 4);
}

// The area of Block2 mapped to the nearest palette colours of an 8-bit picture and back.
void throughpalette(zt_tbitmap* indexed, zt_tbitmap* target, int x, int y, int w, int h)
{
    zt_bitmap_drawbitmapblock(indexed, 0, 0, x, y, w, h, target, 0, 255, 255, 255, 255);
    zt_bitmap_drawbitmapblock(target, x, y, 0, 0, w, h, indexed, 0, 255, 255, 255, 255);
}

int indexat(zt_tbitmap* indexed, int x, int y, int mask) { return indexed->picture[y * indexed->sizex + x] & mask; }

// The diameter rule: A and B spread to the two colours farthest apart.
void spread(const rgb& p, rgb* a, rgb* b)
{
    const int pa = distance(p, *a), ab = distance(*a, *b), pb = distance(p, *b);
    if (pa > ab && pa >= pb)
        *b = p;
    else if (pb > ab && pb > pa)
        *a = p;
}

bool trysolid(encoder* e, layout* l)
{
    const rgb c = average(e->block1, 0, 0, kBlock, kBlock, 6);
    fillarea(e->block2, 0, 0, kBlock, kBlock, c);
    *l = {1, 0, 0, {}};
    putcolour(l, c);
    return passes(e, e->t2);
}

bool trycell4(encoder* e, layout* l)
{
    rgb means[4], a, b;
    for (int q = 0; q < 4; q++) {
        means[q] = average(e->block1, q % 2 * kQuadrant, q / 2 * kQuadrant, kQuadrant, kQuadrant, 4);
        fillarea(e->block2, q % 2 * kQuadrant, q / 2 * kQuadrant, kQuadrant, kQuadrant, means[q]);
    }
    a = b = means[0];
    for (const rgb& m : means) {
        const int sum = m.c[0] + m.c[1] + m.c[2];
        a = sum > a.c[0] + a.c[1] + a.c[2] ? m : a;
        b = sum < b.c[0] + b.c[1] + b.c[2] ? m : b;
    }
    setfourcolours(e->indexed4color, a, b);
    throughpalette(e->indexed4color, e->block2, 0, 0, kBlock, kBlock);
    *l = {2, 0, 0, {}};
    putcolour(l, a);
    putcolour(l, b);
    int indices = 0;
    for (int q = 0; q < 4; q++)
        indices = indices << 2 | indexat(e->indexed4color, q % 2 * kQuadrant, q / 2 * kQuadrant, 3);
    putbyte(l, indices);
    return passes(e, e->t2);
}

bool trycell2(encoder* e, layout* l)
{
    rgb a = pixel(e->block1, 0, 0), b = a;
    for (int cell = 0; cell < 16; cell++) {
        const rgb m = average(e->block1, cell % 4 * 2, cell / 4 * 2, 2, 2, 2);
        fillarea(e->block2, cell % 4 * 2, cell / 4 * 2, 2, 2, m);
        spread(m, &a, &b);
    }
    setfourcolours(e->indexedzttc4, a, b);
    throughpalette(e->indexedzttc4, e->block2, 0, 0, kBlock, kBlock);
    *l = {3, 0, 0, {}};
    putcolour(l, a);
    putcolour(l, b);
    for (int k = 0; k < 4; k++) {
        int indices = 0;
        for (int col = 0; col < 4; col++)
            indices = indices << 2 | indexat(e->indexedzttc4, 2 * col, 2 * k, 3);
        putbyte(l, indices);
    }
    return passes(e, e->t8);
}

bool trygradient(encoder* e, layout* l)
{
    rgb corner[4];
    *l = {3, 1, 0, {}};
    for (int q = 0; q < 4; q++) {
        corner[q] = average(e->block1, q % 2 * 6, q / 2 * 6, 2, 2, 2);
        int c[3];
        expand(pack565(corner[q].c), c);
        corner[q] = {{c[0], c[1], c[2]}};
        putcolour(l, corner[q]);
    }
    // As the decoder interpolates, but the columns keep 8 bits per component.
    for (int k = 0; k < kBlock; k++) {
        rgb left, right;
        mix(corner[0].c, corner[2].c, 7 - k, k, 0, 7, left.c);
        mix(corner[1].c, corner[3].c, 7 - k, k, 0, 7, right.c);
        for (int col = 0; col < kBlock; col++) {
            rgb c;
            mix(left.c, right.c, 7 - col, col, 0, 7, c.c);
            setpixel(e->block2, col, k, c);
        }
    }
    return passes(e, e->t8);
}

bool tryquadrants(encoder* e, layout* l)
{
    takeblock(e);
    *l = {3, 2, 0, {}};
    for (int q = 0; q < 4; q++) {
        const int x0 = q % 2 * kQuadrant, y0 = q / 2 * kQuadrant;
        rgb a = pixel(e->block2, x0, y0), b = a;
        for (int i = 0; i < 16; i++)
            spread(pixel(e->block2, x0 + i % 4, y0 + i / 4), &a, &b);
        setfourcolours(e->zttcindexed[q], a, b);
        throughpalette(e->zttcindexed[q], e->block2, x0, y0, kQuadrant, kQuadrant);
        putcolour(l, a);
        putcolour(l, b);
        for (int row = 0; row < kQuadrant; row++) {
            int indices = 0;
            for (int col = 0; col < kQuadrant; col++)
                indices = indices << 2 | indexat(e->zttcindexed[q], col, row, 3);
            putbyte(l, indices);
        }
    }
    return passes(e, e->t32);
}

// Entry i is the first pixel farthest (above 0) from entries 0 to i - 1, else pixel (0, 0); a
// later entry whose RGB565 value repeats one of entries 1 to i - 1 takes entry 1's colour, so
// that only the first filler repeats entry 0 and ends the stored palette.
void sixteencolours(zt_tbitmap* b, rgb* entries)
{
    entries[0] = pixel(b, 0, 0);
    for (int i = 1; i < kPaletteSize; i++) {
        int best = -1, bestdistance = 0;
        for (int p = 0; p < kPixels; p++) {
            const rgb c = pixel(b, p % kBlock, p / kBlock);
            int nearest = distance(c, entries[0]);
            for (int j = 1; j < i; j++)
                nearest = distance(c, entries[j]) < nearest ? distance(c, entries[j]) : nearest;
            if (nearest > bestdistance) {
                bestdistance = nearest;
                best = p;
            }
        }
        entries[i] = best < 0 ? entries[0] : pixel(b, best % kBlock, best / kBlock);
    }
    for (int i = 2; i < kPaletteSize; i++)
        for (int j = 1; j < i; j++)
            if (pack565(entries[i].c) == pack565(entries[j].c)) {
                entries[i] = entries[1];
                break;
            }
}

// The layout that always fits: up to 16 colours, 4 bits a pixel.
void sixteen(encoder* e, layout* l)
{
    rgb entries[kPaletteSize];
    sixteencolours(e->block1, entries);
    setpalette(e->indexed16, entries, kPaletteSize);
    takeblock(e);
    throughpalette(e->indexed16, e->block2, 0, 0, kBlock, kBlock);
    *l = {3, 3, 0, {}};
    putcolour(l, entries[0]);
    for (int i = 1; i < kPaletteSize; i++) {
        putcolour(l, entries[i]);
        if (pack565(entries[i].c) == pack565(entries[0].c))
            break;
    }
    for (int p = 0; p < kPixels; p += 2)
        putbyte(l, indexat(e->indexed16, p % kBlock, p / kBlock, 15) << 4 |
                       indexat(e->indexed16, p % kBlock + 1, p / kBlock, 15));
}

// The first layout whose rendering passes the error measure; Block1 then holds that rendering.
int chooselayout(encoder* e, layout* l)
{
    using attempt = bool (*)(encoder*, layout*);
    static const attempt attempts[] = {trysolid, trycell4, trycell2, trygradient, tryquadrants};
    static const statistic kinds[] = {kSolid, kCell4, kCell2, kGradient, kQuadrants};
    for (int i = 0; i < 5; i++)
        if (attempts[i](e, l)) {
            accept(e);
            return kinds[i];
        }
    sixteen(e, l);
    accept(e);
    return kSixteen;
}

// The reference block at (x, y) displaced by byte m, when it lies inside the picture.
bool copycandidate(encoder* e, int x, int y, int m)
{
    const int sx = x + (m & 15) - 8, sy = y + (m >> 4) - 8;
    if (sx < 0 || sy < 0 || sx > e->width - kBlock || sy > e->height - kBlock)
        return false;
    copyblock(e->block2, e->cmp, sx, sy);
    return true;
}

// The copy of the reference that replaces the layout: at the same place at T2, else the
// displaced block of the smallest error at Th; -1 when none passes.
int choosecopy(encoder* e, int x, int y)
{
    copycandidate(e, x, y, kCopySame);
    if (passes(e, e->t2))
        return kCopySame;
    int best = -1, besterror = ZT_CRUNCH_BLOCK9REJECTED;
    for (int m = 0; m < 256 && besterror != 0; m++) {
        if (m == kCopySame || !copycandidate(e, x, y, m))
            continue;
        const int error = zt_crunch_packgetblock9error(e->block1, e->block2, e->th);
        if (error < besterror) {
            besterror = error;
            best = m;
        }
    }
    return best;
}

void encodeblock(encoder* e, writer* w, int x, int y)
{
    copyblock(e->block1, e->source, x, y);
    layout l;
    const int kind = chooselayout(e, &l);
    const int copy = choosecopy(e, x, y);
    if (copy >= 0) {
        l = {0, 0, 0, {}};
        putbyte(&l, copy);
    }
    e->statistics[copy >= 0 ? kCopied : kind]++;
    writeblock(w, l);
}

void printstatistics(const encoder* e)
{
    static const char* const labels[kNbStatistic] = {"cl8:", ",cp8:", ",cl4:", ",cl2:", ",grd:", ",cl1:", ",cl0:"};
    char line[ZT_STR_SIZE] = "";
    for (int i = 0; i < kNbStatistic; i++) {
        zt_str_append(line, labels[i]);
        zt_str_appenddec(line, e->statistics[i]);
    }
    zt_winbox_printconsol(line);
}

// The Y, U, V neighbourhood sums of the 64 pixels of an 8 x 8 picture (total weight 12): a
// neighbour close enough to the running sums adds itself, any other the pixel again.
void neighbourhoods(zt_tbitmap* b, int threshold, int (*sums)[3])
{
    int yuv[kPixels][3];
    for (int i = 0; i < kPixels; i++) {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, i % kBlock, i / kBlock, &a, &r, &g, &bl);
        zt_bitmap_pixelconvertrgbtoyuv(r, g, bl, &yuv[i][0], &yuv[i][1], &yuv[i][2]);
    }
    static const int around[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const int limits[3] = {threshold / 2, threshold, threshold};
    for (int i = 0; i < kPixels; i++) {
        int* s = sums[i];
        for (int k = 0; k < 3; k++)
            s[k] = 4 * yuv[i][k];
        for (const auto& d : around) {
            const int nx = std::clamp(i % kBlock + d[0], 0, kBlock - 1),
                      ny = std::clamp(i / kBlock + d[1], 0, kBlock - 1);
            const int* n = yuv[ny * kBlock + nx];
            bool close = true;
            for (int k = 0; k < 3; k++)
                close = close && std::abs(s[k] - n[k]) <= limits[k];
            for (int k = 0; k < 3; k++)
                s[k] += close ? n[k] : yuv[i][k];
        }
    }
}
} // namespace

void zt_crunch_pack6(const void* source, void* destination, int width, int height, int* size)
{
    packlevel(source, destination, width, height, size, 6);
}

void zt_crunch_pack7(const void* source, void* destination, int width, int height, int* size)
{
    packlevel(source, destination, width, height, size, 7);
}

void zt_crunch_pack8(const void* source, void* destination, int width, int height, int* size)
{
    packlevel(source, destination, width, height, size, 8);
}

void zt_crunch_unpack6(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    unpacklevel(source, destination, width, height, size, 6);
}

void zt_crunch_unpack7(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    unpacklevel(source, destination, width, height, size, 7);
}

void zt_crunch_unpack8(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    unpacklevel(source, destination, width, height, size, 8);
}

int zt_crunch_packgetblock9error(zt_tbitmap* block, zt_tbitmap* candidate, int threshold)
{
    int b[kPixels][3], c[kPixels][3];
    neighbourhoods(block, threshold, b);
    neighbourhoods(candidate, threshold, c);
    int total = 0;
    for (int row = 0; row < kBlock; row++) {
        int a[3] = {0, 0, 0};
        for (int col = 0; col < kBlock; col++) {
            const int i = row * kBlock + col;
            for (int k = 0; k < 3; k++) {
                a[k] += ((c[i][k] >> 4) - (b[i][k] >> 4)) * (k == 0 ? 2 : 1);
                if (std::abs(a[k]) > threshold)
                    return ZT_CRUNCH_BLOCK9REJECTED;
            }
        }
        total += std::abs(a[0]) + std::abs(a[1]) + std::abs(a[2]);
    }
    return total;
}

void zt_crunch_pack9(const void* source, const void* reference, void* destination, int width, int height, int* size,
                     int quantization)
{
    if (*size <= 0 || !picturefits(width, height))
        return;
    encoder e;
    encoder_open(&e, source, reference, width, height, quantization < 0 ? 0 : quantization);
    writer w = {static_cast<unsigned char*>(destination), 1, 0, 0};
    w.out[0] = 0;
    for (int y = 0; y + kBlock <= height; y += kBlock)
        for (int x = 0; x + kBlock <= width; x += kBlock)
            encodeblock(&e, &w, x, y);
    w.out[w.header] = static_cast<unsigned char>(w.out[w.header] << (2 * (kCodesPerHeader - w.codes)));
    *size = w.position;
    if (zt_sys_getdebugmode() != 0)
        printstatistics(&e);
    encoder_close(&e);
}

void zt_crunch_pack10(const void* source, const void* reference, void* destination, int width, int height, int* size,
                      int quantization)
{
    if (*size <= 0 || !picturefits(width, height))
        return;
    auto* stream =
        static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(picturebytes(width, height)), kFile, __LINE__));
    int length = 1;
    zt_crunch_pack9(source, reference, stream, width, height, &length, quantization);
    auto* out = static_cast<unsigned char*>(destination);
    for (int i = 0; i < 4; i++)
        out[i] = static_cast<unsigned char>(static_cast<uint32_t>(length) >> (8 * i));
    int packed = length;
    zt_crunch_pack(stream, nullptr, out + 4, 0, &packed, 3);
    zt_mem_deallocdebug(stream, kFile, __LINE__);
    *size = 4 + packed;
}

int zt_crunch_unpack9(const unsigned char** source, int stored, const void* reference, unsigned char** destination,
                      int width, int height, int size)
{
    if (size <= 0)
        return 0;
    if (!picturefits(width, height) || stored < 1)
        return refuse(destination, width, height);
    reader r = {*source, *source + stored, 0, 0, true};
    r.header = readbyte(&r);
    unsigned palette[kPaletteSize] = {};
    const auto* ref = static_cast<const unsigned char*>(reference);
    for (int y = 0; y + kBlock <= height; y += kBlock)
        for (int x = 0; x + kBlock <= width; x += kBlock) {
            unsigned px[kPixels];
            if (!decodeblock(&r, palette, ref, width, height, x, y, px) || !r.ok)
                return refuse(destination, width, height);
            storeblock(*destination, width, x, y, px);
        }
    *source = r.at;
    *destination += picturebytes(width, height);
    return 0;
}

int zt_crunch_getfastunpack10size(int width, int height)
{
    return picturefits(width, height) ? 2 * picturebytes(width, height) + kMethod10Slack : 0;
}

int zt_crunch_fastunpack10(void* work, const unsigned char** source, int stored, const void* reference,
                           unsigned char** destination, int width, int height, int size)
{
    if (size <= 0)
        return 0;
    if (!picturefits(width, height) || stored < 4)
        return refuse(destination, width, height);
    const unsigned char* in = *source;
    const uint32_t length = in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24;
    if (length > static_cast<uint32_t>(zt_crunch_getfastunpack10size(width, height)))
        return refuse(destination, width, height);
    in += 4;
    auto* stream = static_cast<unsigned char*>(work);
    if (zt_crunch_unpack(&in, stored - 4, &stream, static_cast<int>(length), 3) != 0)
        return refuse(destination, width, height);
    const auto* method9 = static_cast<const unsigned char*>(work);
    if (zt_crunch_unpack9(&method9, static_cast<int>(length), reference, destination, width, height, size) != 0)
        return -1;
    *source = in;
    return 0;
}

int zt_crunch_unpack10(const unsigned char** source, int stored, const void* reference, unsigned char** destination,
                       int width, int height, int size)
{
    if (size <= 0)
        return 0;
    if (!picturefits(width, height) || stored < 4)
        return refuse(destination, width, height);
    // The work buffer holds the claimed method-9 stream only: sizing it for the largest stream a
    // picture of this size could have would let a damaged header ask for twice the picture.
    const unsigned char* in = *source;
    const uint32_t length = in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24;
    if (length > static_cast<uint32_t>(zt_crunch_getfastunpack10size(width, height)))
        return refuse(destination, width, height);
    void* work = zt_mem_allocdebug(length > 0 ? length : 1, kFile, __LINE__);
    const int result = zt_crunch_fastunpack10(work, source, stored, reference, destination, width, height, size);
    zt_mem_deallocdebug(work, kFile, __LINE__);
    return result;
}
