#include "engine/image/zt_bitmapcrunch.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_bitmapcrunch.cpp";
constexpr int kLastMethod = 5;
constexpr int kLastCodec = 8;
// The block codec streams are packed with this method.
constexpr int kCodecMethod = 5;

int side(int quantization) { return quantization != 0 ? 4 : 2; }

// Replaces the pixel data with the first size bytes of packed, shrunk to that count.
void takepacked(zt_tbitmap* b, unsigned char* packed, int size, int level)
{
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    b->picture = static_cast<unsigned char*>(zt_mem_reallocdebug(packed, size > 0 ? size : 1, kFile, __LINE__));
    b->size = size;
    b->crunch = level;
}

// size bytes of data packed with method into a new block; *size receives the packed count.
unsigned char* packdata(const void* data, int* size, int method)
{
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(*size), kFile, __LINE__));
    zt_crunch_pack(data, nullptr, packed, 0, size, method);
    return packed;
}

void packmethod(zt_tbitmap* b, int level)
{
    int size = b->size;
    unsigned char* packed = packdata(b->picture, &size, level);
    takepacked(b, packed, size, level);
}

// The codec reads the raw picture, so the alpha test that sizes the stream and the one that
// chooses what the codec writes see the same pixels.
void packcodec(zt_tbitmap* b, int level)
{
    const int q = zt_bitmap_getquantization();
    int size = level == 6   ? zt_bitmap_getzttcsize(b, ZT_BITMAP_ZTTCAUTO)
               : level == 7 ? zt_bitmap_getdctsize(b)
                            : zt_bitmap_getvqsize(b, side(q));
    auto* data = static_cast<unsigned char*>(zt_mem_clearallocdebug(size, kFile, __LINE__));
    bool alpha = level == 6   ? zt_bitmap_converttozttc(b, data, ZT_BITMAP_ZTTCAUTO) != 0
                 : level == 7 ? zt_bitmap_converttodct(b, data) != 0
                              : zt_bitmap_converttovq(b, side(q), data) != 0;
    unsigned char* packed = packdata(data, &size, kCodecMethod);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    b->bitpixel = alpha ? 32 : 24;
    takepacked(b, packed, size, level);
}

void packpicture(zt_tbitmap* b, int level)
{
    zt_bitmap_convert(b, 16);
    if (b->bitpixel != 16)
        return;
    int size = b->size;
    auto* packed = static_cast<unsigned char*>(zt_mem_allocdebug(zt_crunch_getsize(size), kFile, __LINE__));
    auto* black = static_cast<unsigned char*>(zt_mem_clearallocdebug(size, kFile, __LINE__));
    const int q = zt_bitmap_getquantization();
    if (level == 9)
        zt_crunch_pack9(b->picture, black, packed, b->sizex, b->sizey, &size, q);
    else
        zt_crunch_pack10(b->picture, black, packed, b->sizex, b->sizey, &size, q);
    zt_mem_deallocdebug(black, kFile, __LINE__);
    takepacked(b, packed, size, level);
}

// Unpacks a codec stream of exactly size bytes into a new block, or null.
unsigned char* unpackstream(const unsigned char* stored, int storedsize, int size)
{
    if (size <= 0)
        return nullptr;
    auto* data = static_cast<unsigned char*>(zt_mem_allocdebug(size, kFile, __LINE__));
    if (zt_crunch_unpackcheck(stored, storedsize, data, size, kCodecMethod) == 0)
        return data;
    zt_mem_deallocdebug(data, kFile, __LINE__);
    return nullptr;
}

// Level 8 does not record its block side: the stream is taken at the exact VQ size of side 4,
// else of side 2, and kept only when its side byte agrees. Both sizes can be equal (256 x 128
// pixels, for one), so a side-4 size whose side byte says 2 goes on to side 2.
void decodevq(zt_tbitmap* b, const unsigned char* stored, int storedsize)
{
    for (int n : {4, 2}) {
        unsigned char* data = unpackstream(stored, storedsize, zt_bitmap_getvqsize(b, n));
        if (data == nullptr)
            continue;
        const bool agrees = data[0] == n;
        if (agrees)
            zt_bitmap_convertfromvq(b, data);
        zt_mem_deallocdebug(data, kFile, __LINE__);
        if (agrees)
            return;
    }
}

void decodecodec(zt_tbitmap* b, const unsigned char* stored, int storedsize, int level)
{
    if (level == 8) {
        decodevq(b, stored, storedsize);
        return;
    }
    const bool alpha = b->bitpixel == 32;
    const int size = level == 6 ? zt_bitmap_getzttcsize(b, alpha ? 2 : 0) : zt_bitmap_getdctstreamsize(b, alpha);
    unsigned char* data = unpackstream(stored, storedsize, size);
    if (data == nullptr)
        return;
    if (level == 6)
        zt_bitmap_convertfromzttc(b, data, alpha ? 2 : 0);
    else
        zt_bitmap_convertfromdct(b, data, alpha ? 1 : 0);
    zt_mem_deallocdebug(data, kFile, __LINE__);
}

// Methods 9 and 10 decode against a black reference into the zero-filled raw pixels.
void decodepicture(zt_tbitmap* b, const unsigned char* stored, int storedsize, int level)
{
    auto* black = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    unsigned char* destination = b->picture;
    if (level == 9)
        zt_crunch_unpack9(&stored, storedsize, black, &destination, b->sizex, b->sizey, b->size);
    else
        zt_crunch_unpack10(&stored, storedsize, black, &destination, b->sizex, b->sizey, b->size);
    zt_mem_deallocdebug(black, kFile, __LINE__);
}
// Decodes the stored data of a level into the raw pixels; a level that cannot hold the
// picture's depth leaves them black.
void decode(zt_tbitmap* b, const unsigned char* stored, int storedsize, int level)
{
    if (level < 0 || level > ZT_BITMAP_MAXCRUNCH || !zt_bitmap_iscrunchdepth(level, b->bitpixel))
        return;
    if (level <= kLastMethod)
        zt_crunch_unpackcheck(stored, storedsize, b->picture, b->size, level);
    else if (level <= kLastCodec)
        decodecodec(b, stored, storedsize, level);
    else
        decodepicture(b, stored, storedsize, level);
}
} // namespace

bool zt_bitmap_iscrunchdepth(int level, int bits)
{
    if (level > kLastMethod && level <= kLastCodec)
        return bits == 24 || bits == 32;
    if (level > kLastCodec)
        return bits == 16;
    return true;
}

void zt_bitmap_crunch(zt_tbitmap* b, int level)
{
    if (b == nullptr || static_cast<unsigned>(level) > static_cast<unsigned>(ZT_BITMAP_MAXCRUNCH))
        return;
    if (level == 0) {
        zt_bitmap_decrunch(b);
        return;
    }
    if (b->crunch == level || !zt_bitmap_isvalidsize(b->sizex, b->sizey, b->bitpixel))
        return;
    zt_bitmap_decrunch(b);
    if (level <= kLastMethod)
        packmethod(b, level);
    else if (level <= kLastCodec)
        packcodec(b, level);
    else
        packpicture(b, level);
}

// The picture is at level 0 with zero-filled raw pixels before anything is decoded into it,
// so that the codecs, which draw through the pixel accessors, find it raw.
void zt_bitmap_decrunch(zt_tbitmap* b)
{
    if (b == nullptr || b->crunch == 0 || !zt_bitmap_isvalidsize(b->sizex, b->sizey, b->bitpixel))
        return;
    const int level = b->crunch;
    unsigned char* stored = b->picture;
    const int storedsize = b->size;
    b->size = static_cast<int32_t>(zt_bitmap_rawsize(b->sizex, b->sizey, b->bitpixel));
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    b->crunch = 0;
    decode(b, stored, storedsize, level);
    zt_mem_deallocdebug(stored, kFile, __LINE__);
}

int zt_gbitmap_crunch()
{
    auto* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    zt_bitmap_crunch(b, zt_vek_argumentint(1));
    return 0;
}
