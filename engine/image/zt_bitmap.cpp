/*
 * Creates, copies, merges and frees picture records, gives access to their pixels and palette, and
 * publishes the image module to the script engine. A record owns a pixel block and a palette
 * block; its size field tells how many bytes the pixel block holds at the current crunch level, so
 * code that addresses pixels brings the record to level 0 first. Script calls enter through the
 * zt_gbitmap functions, which fetch their arguments by position and pass them to the matching
 * zt_bitmap function. The channel mask and the quantization are shared by the whole module, not
 * kept per picture.
 */
#include "engine/image/zt_bitmap.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_bitmap.cpp";
// Allocation tag of the wrapper objects.
constexpr const char kWrapperFile[] = "zt_bitmap_hpp";
// Wrappers report this fixed tag and line on allocation and release, so both sides match whichever
// code runs the new or the delete.
constexpr int kWrapperLine = 1;
// Offset inside the palette block at which the 16-bit copies begin, 1024 bytes in, right after the
// four-byte entries.
constexpr int kRGB565 = ZT_BITMAP_PALETTEENTRYBYTES;

struct tglobalbitmap
{
    // 15 is 1 + 2 + 4 + 8, so drawing starts with the four channels enabled.
    int flag = 15;
    int quantization = 0;
};
tglobalbitmap ptr_tglobalbitmap;

// Rounds up to the next stored depth: 15 gives 16, 17 gives 24. Zero and negative depths give 8,
// and anything above 24 gives 32.
int roundbits(int bits) { return bits < 9 ? 8 : bits < 17 ? 16 : bits < 25 ? 24 : 32; }

// Refreshes the 16-bit copy of one entry from its four-byte form; alpha (e[0]) has no part in it.
// For index 3 it reads bytes 13 to 15 and writes bytes 1030 and 1031, low byte first. The caller
// guarantees an index of 0 to 255.
void setrgb565(zt_tbitmap* b, int index)
{
    const unsigned char* e = b->palette + index * 4;
    unsigned int v = zt_bitmap_pixelconvert24to16(e[1], e[2], e[3]);
    b->palette[kRGB565 + 2 * index] = static_cast<unsigned char>(v);
    b->palette[kRGB565 + 2 * index + 1] = static_cast<unsigned char>(v >> 8);
}

// Squared distance over the four channels, so alpha weighs as much as a colour channel. The
// largest result is 4 * 255 * 255 = 260100, which fits an int easily.
int distance(const unsigned char* a, const unsigned char* b)
{
    int sum = 0;
    for (int k = 0; k < 4; k++)
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

// The first entry of entries nearest to colour (a later one wins only when strictly nearer);
// the entry skip is measured against other instead.
int nearestentry(const unsigned char* entries, const unsigned char* colour, int skip, const unsigned char* other)
{
    // The start value lies above the largest possible distance, so entry 0 is accepted on the
    // first pass and the result is a valid index.
    int best = 0, bestdistance = 0x7FFFFFFF;
    for (int k = 0; k < ZT_BITMAP_PALETTEENTRIES; k++) {
        // With skip at -1 no entry is replaced and other is not read, so it may then be null.
        int d = distance(colour, k == skip ? other : entries + k * 4);
        if (d < bestdistance) {
            bestdistance = d;
            best = k;
        }
    }
    return best;
}

// Alpha scan of the palette entries or of 32-bit pixels: 1 for a value strictly between 0 and
// 255, or for both a 0 and another value.
int alphascan(const unsigned char* alpha, int64_t count, int step)
{
    // A uniform alpha of 0 counts as no alpha, just like a uniform 255. The default palette of a
    // new picture, with alpha 0 in every entry, therefore gives 0.
    bool zero = false, other = false;
    for (int64_t i = 0; i < count; i++) {
        int a = alpha[i * step];
        if (a != 0 && a != 255)
            return 1;
        (a == 0 ? zero : other) = true;
        if (zero && other)
            return 1;
    }
    return 0;
}

// Common body of the two alpha tests, ordered from the cheapest answer to the dearest: the pixels
// are unpacked and scanned only when nothing before that has decided. A null picture has no alpha.
int alphatest(zt_tbitmap* b, bool fast)
{
    if (b == nullptr)
        return 0;
    // Pictures at crunch levels 6 and 7 are judged by depth alone, which leaves them packed even
    // in the thorough test.
    if (b->crunch == 6 || b->crunch == 7)
        return b->bitpixel == 32 ? 1 : 0;
    // The palette decides for 8-bit pictures, including entries that no pixel uses. Packing does
    // not touch this answer, so no unpacking is needed.
    if (b->bitpixel == 8)
        return alphascan(b->palette, ZT_BITMAP_PALETTEENTRIES, 4);
    if (b->bitpixel != 32)
        return 0;
    // This return has to stay ahead of the unpacking below; it is what keeps the fast test from
    // changing the picture.
    if (fast)
        return 1;
    // The scan steps through raw four-byte pixels whose first byte is alpha, so the picture must
    // be at level 0. It stays unpacked afterwards.
    zt_bitmap_crunch(b, 0);
    return alphascan(b->picture, static_cast<int64_t>(b->sizex) * b->sizey, 4);
}

// Does not test for null; callers do that first. Width and height are also valid for a packed
// picture, so the check can come before unpacking.
bool inside(const zt_tbitmap* b, int x, int y) { return x >= 0 && y >= 0 && x < b->sizex && y < b->sizey; }

// Holds the text of a string argument inside the object itself. Used as a temporary, its text
// lives until the end of the full expression, so the function receiving it has to copy what it
// wants to keep.
struct textargument
{
    explicit textargument(int index) { zt_vek_getargumentstring(index, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};

// Writes the four channels into the script variables passed as arguments first to first + 3.
void setchannelarguments(int first, int alpha, int red, int green, int blue)
{
    zt_vek_setargumentint(first, alpha);
    zt_vek_setargumentint(first + 1, red);
    zt_vek_setargumentint(first + 2, green);
    zt_vek_setargumentint(first + 3, blue);
}
} // namespace

zt_tbitmap* zt_bitmap_argument(int index, int line)
{
    return static_cast<zt_tbitmap*>(zt_vek_requiredargument(index, kFile, line));
}

// Both sides are bounded one by one before the product is compared, and the product is taken in 64
// bits: 70000 by 70000 at 8 bits is 4900000000 bytes, more than 32 bits can hold.
bool zt_bitmap_isvalidsize(int sizex, int sizey, int bits)
{
    bool depth = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    bool sides = sizex >= 1 && sizey >= 1 && sizex <= ZT_CRUNCH_MAXSIZE && sizey <= ZT_CRUNCH_MAXSIZE;
    return depth && sides && zt_bitmap_rawsize(sizex, sizey, bits) <= ZT_CRUNCH_MAXSIZE;
}

// The initializers are matched by position, so their order must follow the fields of
// zt_ttexteditorpictures.
const zt_ttexteditorpictures zt_bitmap_texteditorpictures = {
    zt_bitmap_free, zt_bitmap_copy, zt_bitmap_crunch, zt_bitmap_getname, zt_bitmap_loadchunck, zt_bitmap_savechunck};

// Restores the full channel mask; the quantization keeps its current value.
void zt_bitmap_install() { ptr_tglobalbitmap.flag = 15; }

// Cleared memory is what makes the record consistent: wrapper, callback and picture start as null,
// and crunch starts at 0, meaning raw. A null name is stored as an empty one.
zt_tbitmap* zt_bitmap_newrecord(const char* name)
{
    auto* b = static_cast<zt_tbitmap*>(zt_mem_clearallocdebug(sizeof(zt_tbitmap), kFile, __LINE__));
    zt_str_getfilename(b->name, name ? name : "");
    b->palette = static_cast<unsigned char*>(zt_mem_clearallocdebug(ZT_BITMAP_PALETTEBLOCK, kFile, __LINE__));
    return b;
}

// Each level of the 3-2-3 layout is spread over 0..255.
void zt_bitmap_setdefaultpalette(zt_tbitmap* b, int alpha)
{
    // Index 75 is binary 010 01 011: red 2, green 1, blue 3. Red becomes 64 + 64 * 31 / 224 = 72,
    // green 64 + 64 * 63 / 192 = 85 and blue 96 + 96 * 31 / 224 = 109. The top levels 7, 3 and 7
    // each reach exactly 255.
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        int r = i >> 5, g = (i >> 3) & 3, bl = i & 7;
        // Going through the setter also fills in the 16-bit copy of the entry.
        zt_bitmap_setpalette(b, i, alpha, r * 32 + r * 32 * 31 / 224, g * 64 + g * 64 * 63 / 192,
                             bl * 32 + bl * 32 * 31 / 224);
    }
}

zt_tbitmap* zt_bitmap_create(const char* name, int sizex, int sizey, int bits)
{
    // Small sides and odd depths are corrected before the validity check, so the check can then
    // fail only on size. A request for 0 by 10 at 15 bits becomes 1 by 10 at 16 bits, 20 bytes.
    sizex = sizex < 1 ? 1 : sizex;
    sizey = sizey < 1 ? 1 : sizey;
    bits = roundbits(bits);
    if (!zt_bitmap_isvalidsize(sizex, sizey, bits))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_newrecord(name);
    b->sizex = sizex;
    b->sizey = sizey;
    b->bitpixel = bits;
    // The check above has already bounded this value by ZT_CRUNCH_MAXSIZE. The crunch field stays
    // 0 from the cleared record, which matches the raw block allocated next.
    b->size = static_cast<int32_t>(zt_bitmap_rawsize(sizex, sizey, bits));
    b->picture = static_cast<unsigned char*>(zt_mem_clearallocdebug(b->size, kFile, __LINE__));
    zt_bitmap_setdefaultpalette(b, 0);
    return b;
}

void zt_bitmap_free(zt_tbitmap* b)
{
    if (b == nullptr)
        return;
    // The callback runs while the record still exists. For a zt_bitmap wrapper it deletes the
    // wrapper object alone, so it does not come back into this function.
    if (b->wrapper != nullptr && b->deletecallback != nullptr)
        b->deletecallback(b->wrapper);
    // The blocks go before the record, because their addresses are stored in it.
    zt_mem_deallocdebug(b->picture, kFile, __LINE__);
    zt_mem_deallocdebug(b->palette, kFile, __LINE__);
    zt_mem_deallocdebug(b, kFile, __LINE__);
}

zt_tbitmap* zt_bitmap_copy(const zt_tbitmap* b)
{
    if (b == nullptr)
        return nullptr;
    // The field-by-field copy still points at the original's blocks and wrapper; the lines below
    // replace those pointers one after the other.
    auto* copy = static_cast<zt_tbitmap*>(zt_mem_copyallocdebug(b, sizeof(zt_tbitmap), kFile, __LINE__));
    // With the wrapper kept, freeing both records would delete the same object twice.
    copy->wrapper = nullptr;
    copy->deletecallback = nullptr;
    copy->palette =
        static_cast<unsigned char*>(zt_mem_copyallocdebug(b->palette, ZT_BITMAP_PALETTEBLOCK, kFile, __LINE__));
    // The size is the byte count as held, so a packed picture is copied packed and still agrees
    // with its copied crunch field.
    copy->picture = static_cast<unsigned char*>(zt_mem_copyallocdebug(b->picture, b->size, kFile, __LINE__));
    return copy;
}

// The destination keeps its address, so pointers to that record remain usable, while pointers to
// its former blocks do not. Its name is replaced along with the rest.
void zt_bitmap_merge(zt_tbitmap* destination, zt_tbitmap* source)
{
    // Merging a record with itself would free the very blocks it is about to take over.
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    for (zt_tbitmap* b : {destination, source}) {
        if (b->wrapper != nullptr && b->deletecallback != nullptr)
            b->deletecallback(b->wrapper);
        // Clearing must come before the structure assignment below, which would otherwise carry
        // the source's deleted wrapper into the destination.
        b->wrapper = nullptr;
        b->deletecallback = nullptr;
    }
    // The old blocks are released first, since the assignment overwrites the pointers to them.
    zt_mem_deallocdebug(destination->picture, kFile, __LINE__);
    zt_mem_deallocdebug(destination->palette, kFile, __LINE__);
    *destination = *source;
    // The blocks now belong to the destination: the source must not reach them any more.
    source->palette = nullptr;
    // Only the two block pointers are cleared; the source still shows its old sizes, depth and
    // crunch level, which no longer describe any data.
    source->picture = nullptr;
}

void* zt_bitmap_getparentclass(const zt_tbitmap* b) { return b ? b->wrapper : nullptr; }

// Stores the two pointers and nothing more: a wrapper registered earlier is replaced without its
// callback being run. With a null callback, freeing and merging leave the wrapper alone.
void zt_bitmap_setparentclass(zt_tbitmap* b, void* wrapper, void (*deletecallback)(void*))
{
    if (b == nullptr)
        return;
    b->wrapper = wrapper;
    b->deletecallback = deletecallback;
}

int zt_bitmap_getglobalflag() { return ptr_tglobalbitmap.flag; }
// The mask is stored as given, without a range check.
void zt_bitmap_setglobalflag(int mask) { ptr_tglobalbitmap.flag = mask; }
int zt_bitmap_getquantization() { return ptr_tglobalbitmap.quantization; }

void zt_bitmap_setquantization(int quantization)
{
    // Out-of-range values are pulled to the nearest limit: -5 becomes 0 and 100 becomes 64.
    ptr_tglobalbitmap.quantization = quantization < 0 ? 0 : quantization > 64 ? 64 : quantization;
}

int zt_bitmap_getcrunch(const zt_tbitmap* b) { return b ? b->crunch : 0; }
// Returns the record's own buffer, not a copy, so the pointer ends with the record and a write
// through it renames the picture.
char* zt_bitmap_getname(zt_tbitmap* b) { return b ? b->name : nullptr; }

void zt_bitmap_setname(zt_tbitmap* b, const char* name)
{
    // The text goes in without the file name extraction that a new record applies to its name.
    if (b != nullptr)
        zt_str_copy(b->name, name);
}

int zt_bitmap_getsizex(const zt_tbitmap* b) { return b ? b->sizex : 0; }
int zt_bitmap_getsizey(const zt_tbitmap* b) { return b ? b->sizey : 0; }
// Bytes as held, so the result depends on the crunch level as well as on the dimensions.
int zt_bitmap_getsize(const zt_tbitmap* b) { return b ? b->size : 0; }
int zt_bitmap_getbitpixel(const zt_tbitmap* b) { return b ? b->bitpixel : 0; }
// Does not unpack. At a crunch level above 0 the block holds packed data, and a caller that wants
// pixels has to bring the picture to level 0 first.
void* zt_bitmap_getpicture(const zt_tbitmap* b) { return b ? b->picture : nullptr; }
void* zt_bitmap_getptrpalette(const zt_tbitmap* b) { return b ? b->palette : nullptr; }

int zt_bitmap_getrawpixel(zt_tbitmap* b, int x, int y)
{
    if (b == nullptr || !inside(b, x, y))
        return 0;
    // The address calculation below assumes raw pixels, so unpacking has to come first and the
    // address must not be taken before it.
    zt_bitmap_crunch(b, 0);
    const unsigned char* p = zt_bitmap_pixeladdress(b, x, y);
    switch (b->bitpixel) {
    case 8: return p[0];
    // The low byte comes first: stored bytes 0x34, 0x12 give 0x1234.
    case 16: return p[0] | p[1] << 8;
    // The unused top byte is filled with 0xFF: stored bytes 0x10, 0x20, 0x30 give 0xFF302010.
    case 24: return static_cast<int>(0xFF000000u | p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16);
    case 32: return static_cast<int>(zt_sys_readle32(p));
    default: return 0;
    }
}

void zt_bitmap_setrawpixel(zt_tbitmap* b, int x, int y, int value)
{
    if (b == nullptr || !inside(b, x, y))
        return;
    zt_bitmap_crunch(b, 0);
    unsigned char* p = zt_bitmap_pixeladdress(b, x, y);
    // Writes as many bytes as the depth has and drops the rest, so the 0xFF that the getter adds
    // to a 24-bit value does no harm when that value is written back. The unsigned cast makes the
    // shift well defined for negative values.
    for (int i = 0; i < b->bitpixel / 8; i++)
        p[i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
}

// Leaves the four outputs untouched for a null picture or when the colour cannot be read, so
// callers should set them beforehand.
void zt_bitmap_getpixel(zt_tbitmap* b, int x, int y, int* alpha, int* red, int* green, int* blue)
{
    if (b == nullptr)
        return;
    // The upper limit is applied here and the lower one in the call below. In a picture 64 wide, x
    // = 100 reads column 63 and x = -3 reads column 0.
    x = x > b->sizex - 1 ? b->sizex - 1 : x;
    y = y > b->sizey - 1 ? b->sizey - 1 : y;
    zt_bitmap_crunch(b, 0);
    int c[4];
    if (!zt_bitmap_readcolor(b, x < 0 ? 0 : x, y < 0 ? 0 : y, c))
        return;
    *alpha = c[0];
    *red = c[1];
    *green = c[2];
    *blue = c[3];
}

// The outputs stay as they were when the picture is null or the index lies outside 0 to 255.
void zt_bitmap_getpalette(const zt_tbitmap* b, int index, int* alpha, int* red, int* green, int* blue)
{
    if (b == nullptr || index < 0 || index > 255)
        return;
    const unsigned char* e = b->palette + index * 4;
    *alpha = e[0];
    *red = e[1];
    *green = e[2];
    *blue = e[3];
}

void zt_bitmap_setpalette(zt_tbitmap* b, int index, int alpha, int red, int green, int blue)
{
    if (b == nullptr || index < 0 || index > 255)
        return;
    unsigned char* e = b->palette + index * 4;
    // Channels are cut to their low byte, not clamped: 256 is stored as 0 and 300 as 44.
    e[0] = static_cast<unsigned char>(alpha);
    e[1] = static_cast<unsigned char>(red);
    e[2] = static_cast<unsigned char>(green);
    e[3] = static_cast<unsigned char>(blue);
    // The 16-bit copy must follow each change of an entry, or the two halves of the palette block
    // would disagree.
    setrgb565(b, index);
}

// Rebuilds the 16-bit copies after entries were written directly, for instance through the pointer
// from zt_bitmap_getptrpalette.
void zt_bitmap_updatepalette(zt_tbitmap* b)
{
    if (b == nullptr)
        return;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        setrgb565(b, i);
}

void zt_bitmap_setallpalette(zt_tbitmap* b, const void* entries)
{
    if (b == nullptr || entries == nullptr)
        return;
    // Reads 1024 bytes, the four-byte entries without their 16-bit copies. The move tolerates a
    // source that overlaps the picture's own palette.
    std::memmove(b->palette, entries, ZT_BITMAP_PALETTEENTRYBYTES);
    zt_bitmap_updatepalette(b);
}

void zt_bitmap_changepalette(zt_tbitmap* b, int index, int alpha, int red, int green, int blue)
{
    if (b == nullptr || index < 0 || index > 255)
        return;
    if (b->bitpixel == 8) {
        // The loop below treats the pixel block as one index per byte, which holds for raw data
        // only.
        zt_bitmap_crunch(b, 0);
        const unsigned char wanted[4] = {static_cast<unsigned char>(alpha), static_cast<unsigned char>(red),
                                         static_cast<unsigned char>(green), static_cast<unsigned char>(blue)};
        // Looks for the best match to the old colour of this entry, with the entry itself already
        // judged by its new colour. If the new colour is still the nearest, target equals index
        // and the pixels keep their value. On a tie the lower index wins.
        int target = nearestentry(b->palette, b->palette + index * 4, index, wanted);
        for (int64_t i = 0; i < b->size; i++)
            if (b->picture[i] == index)
                b->picture[i] = static_cast<unsigned char>(target);
    }
    // The palette changes last, because the search above still needs the old colour. Pictures of
    // other depths come straight here.
    zt_bitmap_setpalette(b, index, alpha, red, green, blue);
}

void zt_bitmap_changeallpalette(zt_tbitmap* b, const void* entries)
{
    if (b == nullptr || entries == nullptr)
        return;
    const auto* next = static_cast<const unsigned char*>(entries);
    // An identical palette skips the remapping, so the picture stays packed and its indices stay
    // put. Otherwise pixels using the second of two equal entries would move to the first.
    if (b->bitpixel == 8 && std::memcmp(b->palette, next, ZT_BITMAP_PALETTEENTRYBYTES) != 0) {
        zt_bitmap_crunch(b, 0);
        unsigned char map[ZT_BITMAP_PALETTEENTRIES];
        // Matching the 256 old colours once limits the search to 256 * 256 distances, however many
        // pixels there are.
        for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
            map[i] = static_cast<unsigned char>(nearestentry(next, b->palette + i * 4, -1, nullptr));
        // One lookup per pixel converts in a single pass. Remapping entry by entry could move a
        // pixel twice, once an earlier step had given it an index still to be handled.
        for (int64_t i = 0; i < b->size; i++)
            b->picture[i] = map[b->picture[i]];
    }
    // Must follow the mapping, which reads the old colours out of the palette being replaced here.
    zt_bitmap_setallpalette(b, entries);
}

// Can change how the picture is stored: a packed 32-bit one may be unpacked for the scan.
int zt_bitmap_isalphapresent(zt_tbitmap* b) { return alphatest(b, false); }
// Does not unpack, whatever the depth or crunch level.
int zt_bitmap_isalphapresentfast(zt_tbitmap* b) { return alphatest(b, true); }

// Registering itself gives the record ownership, so the wrapper is deleted together with it. A
// null bitmap is tolerated: nothing is registered and the size getters return 0.
zt_bitmap::zt_bitmap(zt_tbitmap* bitmap) : handle(bitmap)
{
    zt_bitmap_setparentclass(bitmap, this, &zt_bitmap::deleteclass);
}

// Because it is declared noexcept, a null result makes the new expression skip the constructor and
// yield null.
void* zt_bitmap::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kWrapperFile, kWrapperLine);
}

void zt_bitmap::operator delete(void* wrapper)
{
    if (wrapper != nullptr)
        zt_mem_deallocdebug(wrapper, kWrapperFile, kWrapperLine);
}

// Has the plain signature the record's callback field requires. It deletes the wrapper and leaves
// the record alone.
void zt_bitmap::deleteclass(void* wrapper) { delete static_cast<zt_bitmap*>(wrapper); }

// Passes on a failed load or creation as null instead of wrapping nothing.
zt_bitmap* zt_bitmap::wrap(zt_tbitmap* bitmap) { return bitmap != nullptr ? new zt_bitmap(bitmap) : nullptr; }

zt_bitmap* zt_bitmap::load(const char* name) { return wrap(zt_bitmap_load(name)); }

zt_bitmap* zt_bitmap::create(const char* name, int sizex, int sizey, int bits)
{
    return wrap(zt_bitmap_create(name, sizex, sizey, bits));
}

// Freeing the record deletes its registered wrapper, normally this very object, so neither the
// wrapper nor its handle may be used after this call.
void zt_bitmap::free() { zt_bitmap_free(handle); }
void zt_bitmap::setsize(int sizex, int sizey) { zt_bitmap_setsize(handle, sizex, sizey); }
void zt_bitmap::changesize(int sizex, int sizey) { zt_bitmap_changesize(handle, sizex, sizey); }

int zt_gbitmap_install()
{
    zt_bitmap_install();
    return 0;
}

// Hands over zt_bitmap_ginstall, which does the actual registration of the table at the end.
int zt_gbitmap_ginstall() { return zt_vek_ginstallbinding(zt_bitmap_ginstall, kFile, __LINE__); }

// Null can mean a missing picture as well as a picture without a wrapper.
void* zt_gbitmap_getparentclass()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getparentclass(b) : nullptr;
}

int zt_gbitmap_setparentclass()
{
    // Argument 2 is a raw function address and must point to a function taking one void pointer,
    // since freeing or merging the picture will call it with argument 1.
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_setparentclass(b, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gbitmap_getglobalflag() { return zt_bitmap_getglobalflag(); }

int zt_gbitmap_setglobalflag()
{
    zt_bitmap_setglobalflag(zt_vek_argumentint(0));
    return 0;
}

int zt_gbitmap_free()
{
    // Fetches the argument directly instead of through zt_bitmap_argument, so freeing null is
    // silently accepted and not reported to the script.
    zt_bitmap_free(static_cast<zt_tbitmap*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbitmap_create()
{
    // The temporary holding the name lasts until the call returns, by which time the record has
    // its own copy. Sizes too large to create give the script null.
    return zt_bitmap_create(textargument(0).text, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
}

void* zt_gbitmap_copy()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_copy(b) : nullptr;
}

int zt_gbitmap_merge()
{
    // Both arguments are fetched before either is tested, so when both are null both are reported.
    zt_tbitmap* destination = zt_bitmap_argument(0, __LINE__);
    zt_tbitmap* source = zt_bitmap_argument(1, __LINE__);
    if (destination && source)
        zt_bitmap_merge(destination, source);
    return 0;
}

int zt_gbitmap_getquantization() { return zt_bitmap_getquantization(); }

int zt_gbitmap_setquantization()
{
    zt_bitmap_setquantization(zt_vek_argumentint(0));
    return 0;
}

int zt_gbitmap_getcrunch()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    // -1 stands for a missing picture, where the function below would return 0, a valid crunch
    // level.
    return b ? zt_bitmap_getcrunch(b) : -1;
}

void* zt_gbitmap_getname()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getname(b) : nullptr;
}

int zt_gbitmap_setname()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_setname(b, textargument(1).text);
    return 0;
}

int zt_gbitmap_getsizex()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getsizex(b) : -1;
}

int zt_gbitmap_getsizey()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getsizey(b) : -1;
}

int zt_gbitmap_getsize()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    // The same convention as the other getters: -1 for a missing picture, otherwise the bytes as
    // held.
    return b ? zt_bitmap_getsize(b) : -1;
}

int zt_gbitmap_getrawpixel()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getrawpixel(b, zt_vek_argumentint(1), zt_vek_argumentint(2)) : -1;
}

int zt_gbitmap_setrawpixel()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    zt_bitmap_setrawpixel(b, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

// Arguments 1 and 2 are the coordinates, and arguments 3 to 6 receive alpha, red, green and blue.
// The script variables are left alone when the picture is null.
int zt_gbitmap_getpixel()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    // Zeros are what the script receives if the colour cannot be read, since the reader then
    // leaves these variables unchanged.
    int a = 0, r = 0, g = 0, bl = 0;
    zt_bitmap_getpixel(b, zt_vek_argumentint(1), zt_vek_argumentint(2), &a, &r, &g, &bl);
    setchannelarguments(3, a, r, g, bl);
    return 0;
}

void* zt_gbitmap_getpicture()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    // The script gets the address of the live block, not a copy, and at a crunch level above 0 it
    // holds packed data.
    return b ? zt_bitmap_getpicture(b) : nullptr;
}

void* zt_gbitmap_getptrpalette()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getptrpalette(b) : nullptr;
}

// Argument 1 is the entry, and arguments 2 to 5 receive its channels. An index outside 0 to 255
// still returns 0, with four zero channels.
int zt_gbitmap_getpalette()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    int a = 0, r = 0, g = 0, bl = 0;
    zt_bitmap_getpalette(b, zt_vek_argumentint(1), &a, &r, &g, &bl);
    setchannelarguments(2, a, r, g, bl);
    return 0;
}

int zt_gbitmap_updatepalette()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    if (b == nullptr)
        return -1;
    zt_bitmap_updatepalette(b);
    return 0;
}

int zt_gbitmap_setpalette()
{
    // The palette setters return 0 even for a null picture; the error report from
    // zt_bitmap_argument is the script's sign of failure.
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_setpalette(b, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                             zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}

int zt_gbitmap_setallpalette()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_setallpalette(b, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gbitmap_changepalette()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_changepalette(b, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                                zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}

int zt_gbitmap_changeallpalette()
{
    if (zt_tbitmap* b = zt_bitmap_argument(0, __LINE__))
        zt_bitmap_changeallpalette(b, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gbitmap_isalphapresent()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    // Asking can leave a 32-bit picture unpacked; the fast variant below avoids that.
    return b ? zt_bitmap_isalphapresent(b) : -1;
}

int zt_gbitmap_isalphapresentfast()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_isalphapresentfast(b) : -1;
}

int zt_gbitmap_getbitpixel()
{
    zt_tbitmap* b = zt_bitmap_argument(0, __LINE__);
    return b ? zt_bitmap_getbitpixel(b) : -1;
}

// The bindings of the whole module in publication order. The cpu packers are the plain ones on
// this little-endian host. The codecs' bindings (zttc, DCT, VQ) follow the conversions.
int zt_bitmap_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with its function, so a new binding needs a line here as well as its
    // function. Functions returning int and functions returning a pointer stand side by side, and
    // the names ending in cpu share the function of the plain name. Static storage keeps the table
    // in place after this call returns.
    static const zt_tvekbinding bindings[] = {
        {"zt_bitmap_install", zt_gbitmap_install},
        {"zt_bitmap_ginstall", zt_gbitmap_ginstall},
        {"zt_bitmap_getparentclass", zt_gbitmap_getparentclass},
        {"zt_bitmap_setparentclass", zt_gbitmap_setparentclass},
        {"zt_bitmap_getglobalflag", zt_gbitmap_getglobalflag},
        {"zt_bitmap_setglobalflag", zt_gbitmap_setglobalflag},
        {"zt_bitmap_load", zt_gbitmap_load},
        {"zt_bitmap_loadchunck", zt_gbitmap_loadchunck},
        {"zt_bitmap_loadall", zt_gbitmap_loadall},
        {"zt_bitmap_loadpkr", zt_gbitmap_loadpkr},
        {"zt_bitmap_loadtxc", zt_gbitmap_loadtxc},
        {"zt_bitmap_loadiff", zt_gbitmap_loadiff},
        {"zt_bitmap_loadpcx", zt_gbitmap_loadpcx},
        {"zt_bitmap_loadgif", zt_gbitmap_loadgif},
        {"zt_bitmap_loadtga", zt_gbitmap_loadtga},
        {"zt_bitmap_loadbmp", zt_gbitmap_loadbmp},
        {"zt_bitmap_loaddds", zt_gbitmap_loaddds},
        {"zt_bitmap_save", zt_gbitmap_save},
        {"zt_bitmap_savechunck", zt_gbitmap_savechunck},
        {"zt_bitmap_saveall", zt_gbitmap_saveall},
        {"zt_bitmap_savepkr", zt_gbitmap_savepkr},
        {"zt_bitmap_savetxc", zt_gbitmap_savetxc},
        {"zt_bitmap_savegif", zt_gbitmap_savegif},
        {"zt_bitmap_savetga", zt_gbitmap_savetga},
        {"zt_bitmap_insertloadextension", zt_gbitmap_insertloadextension},
        {"zt_bitmap_insertsaveextension", zt_gbitmap_insertsaveextension},
        {"zt_bitmap_deleteloadextension", zt_gbitmap_deleteloadextension},
        {"zt_bitmap_deletesaveextension", zt_gbitmap_deletesaveextension},
        {"zt_bitmap_free", zt_gbitmap_free},
        {"zt_bitmap_create", zt_gbitmap_create},
        {"zt_bitmap_copy", zt_gbitmap_copy},
        {"zt_bitmap_merge", zt_gbitmap_merge},
        {"zt_bitmap_getquantization", zt_gbitmap_getquantization},
        {"zt_bitmap_setquantization", zt_gbitmap_setquantization},
        {"zt_bitmap_crunch", zt_gbitmap_crunch},
        {"zt_bitmap_getcrunch", zt_gbitmap_getcrunch},
        {"zt_bitmap_getname", zt_gbitmap_getname},
        {"zt_bitmap_setname", zt_gbitmap_setname},
        {"zt_bitmap_getsizex", zt_gbitmap_getsizex},
        {"zt_bitmap_getsizey", zt_gbitmap_getsizey},
        {"zt_bitmap_getsize", zt_gbitmap_getsize},
        {"zt_bitmap_setsize", zt_gbitmap_setsize},
        {"zt_bitmap_changesize", zt_gbitmap_changesize},
        {"zt_bitmap_getrawpixel", zt_gbitmap_getrawpixel},
        {"zt_bitmap_setrawpixel", zt_gbitmap_setrawpixel},
        {"zt_bitmap_getpixel", zt_gbitmap_getpixel},
        {"zt_bitmap_drawpixel", zt_gbitmap_drawpixel},
        {"zt_bitmap_drawline", zt_gbitmap_drawline},
        {"zt_bitmap_drawbox", zt_gbitmap_drawbox},
        {"zt_bitmap_drawbitmap", zt_gbitmap_drawbitmap},
        {"zt_bitmap_drawbitmapblock", zt_gbitmap_drawbitmapblock},
        {"zt_bitmap_drawbitmapzoom", zt_gbitmap_drawbitmapzoom},
        {"zt_bitmap_drawbitmapline", zt_gbitmap_drawbitmapline},
        {"zt_bitmap_drawtext", zt_gbitmap_drawtext},
        {"zt_bitmap_smooth", zt_gbitmap_smooth},
        {"zt_bitmap_smoothmore", zt_gbitmap_smoothmore},
        {"zt_bitmap_heighttonormalmap", zt_gbitmap_heighttonormalmap},
        {"zt_bitmap_normaltoheightmap", zt_gbitmap_normaltoheightmap},
        {"zt_bitmap_shift", zt_gbitmap_shift},
        {"zt_bitmap_hflip", zt_gbitmap_hflip},
        {"zt_bitmap_vflip", zt_gbitmap_vflip},
        {"zt_bitmap_rotateleft", zt_gbitmap_rotateleft},
        {"zt_bitmap_rotateright", zt_gbitmap_rotateright},
        {"zt_bitmap_getpicture", zt_gbitmap_getpicture},
        {"zt_bitmap_getptrpalette", zt_gbitmap_getptrpalette},
        {"zt_bitmap_getpalette", zt_gbitmap_getpalette},
        {"zt_bitmap_updatepalette", zt_gbitmap_updatepalette},
        {"zt_bitmap_setpalette", zt_gbitmap_setpalette},
        {"zt_bitmap_setallpalette", zt_gbitmap_setallpalette},
        {"zt_bitmap_changepalette", zt_gbitmap_changepalette},
        {"zt_bitmap_changeallpalette", zt_gbitmap_changeallpalette},
        {"zt_bitmap_isalphapresent", zt_gbitmap_isalphapresent},
        {"zt_bitmap_isalphapresentfast", zt_gbitmap_isalphapresentfast},
        {"zt_bitmap_getbitpixel", zt_gbitmap_getbitpixel},
        {"zt_bitmap_convert", zt_gbitmap_convert},
        {"zt_bitmap_limitcolor", zt_gbitmap_limitcolor},
        {"zt_bitmap_dither", zt_gbitmap_dither},
        {"zt_bitmap_getnbcolor", zt_gbitmap_getnbcolor},
        {"zt_bitmap_pixelconvert24to8", zt_gbitmap_pixelconvert24to8},
        {"zt_bitmap_pixelconvert8to24", zt_gbitmap_pixelconvert8to24},
        {"zt_bitmap_pixelconvert24to16", zt_gbitmap_pixelconvert24to16},
        {"zt_bitmap_pixelconvert16to24", zt_gbitmap_pixelconvert16to24},
        {"zt_bitmap_pixelconvert24to15", zt_gbitmap_pixelconvert24to15},
        {"zt_bitmap_pixelconvert15to24", zt_gbitmap_pixelconvert15to24},
        {"zt_bitmap_pixelconvert16to15", zt_gbitmap_pixelconvert16to15},
        {"zt_bitmap_pixelconvert15to16", zt_gbitmap_pixelconvert15to16},
        {"zt_bitmap_pixelconvert32to16", zt_gbitmap_pixelconvert32to16},
        {"zt_bitmap_pixelconvert16to32", zt_gbitmap_pixelconvert16to32},
        {"zt_bitmap_pixelconvert32to15", zt_gbitmap_pixelconvert32to15},
        {"zt_bitmap_pixelconvert15to32", zt_gbitmap_pixelconvert15to32},
        {"zt_bitmap_pixelconvertrgbtoyuv", zt_gbitmap_pixelconvertrgbtoyuv},
        {"zt_bitmap_pixelconvertyuvtorgb", zt_gbitmap_pixelconvertyuvtorgb},
        {"zt_bitmap_pixelconvertyuv24to8", zt_gbitmap_pixelconvertyuv24to8},
        {"zt_bitmap_pixelconvertyuv8to24", zt_gbitmap_pixelconvertyuv8to24},
        {"zt_bitmap_pixelconvertyuv24to16", zt_gbitmap_pixelconvertyuv24to16},
        {"zt_bitmap_pixelconvertyuv16to24", zt_gbitmap_pixelconvertyuv16to24},
        {"zt_bitmap_pixelconvert24to16cpu", zt_gbitmap_pixelconvert24to16},
        {"zt_bitmap_pixelconvert16to24cpu", zt_gbitmap_pixelconvert16to24},
        {"zt_bitmap_pixelconvert24to15cpu", zt_gbitmap_pixelconvert24to15},
        {"zt_bitmap_pixelconvert15to24cpu", zt_gbitmap_pixelconvert15to24},
        {"zt_bitmap_pixelconvert32to16cpu", zt_gbitmap_pixelconvert32to16},
        {"zt_bitmap_pixelconvert16to32cpu", zt_gbitmap_pixelconvert16to32},
        {"zt_bitmap_pixelconvert32to15cpu", zt_gbitmap_pixelconvert32to15},
        {"zt_bitmap_pixelconvert15to32cpu", zt_gbitmap_pixelconvert15to32},
        {"zt_bitmap_pixelconvertyuv24to16cpu", zt_gbitmap_pixelconvertyuv24to16},
        {"zt_bitmap_pixelconvertyuv16to24cpu", zt_gbitmap_pixelconvertyuv16to24},
        {"zt_bitmap_converttoargb16", zt_gbitmap_converttoargb16},
        {"zt_bitmap_convertfromargb16", zt_gbitmap_convertfromargb16},
        {"zt_bitmap_converttoargb15", zt_gbitmap_converttoargb15},
        {"zt_bitmap_convertfromargb15", zt_gbitmap_convertfromargb15},
        {"zt_bitmap_getzttcsize", zt_gbitmap_getzttcsize},
        {"zt_bitmap_converttozttc", zt_gbitmap_converttozttc},
        {"zt_bitmap_convertfromzttc", zt_gbitmap_convertfromzttc},
        {"zt_bitmap_readdctblock", zt_gbitmap_readdctblock},
        {"zt_bitmap_writedctblock", zt_gbitmap_writedctblock},
        {"zt_bitmap_getdctbuffer", zt_gbitmap_getdctbuffer},
        {"zt_bitmap_blockconverttodct", zt_gbitmap_blockconverttodct},
        {"zt_bitmap_blockconvertfromdct", zt_gbitmap_blockconvertfromdct},
        {"zt_bitmap_getdctsize", zt_gbitmap_getdctsize},
        {"zt_bitmap_converttodct", zt_gbitmap_converttodct},
        {"zt_bitmap_convertfromdct", zt_gbitmap_convertfromdct},
        {"zt_bitmap_getvqsize", zt_gbitmap_getvqsize},
        {"zt_bitmap_converttovq", zt_gbitmap_converttovq},
        {"zt_bitmap_convertfromvq", zt_gbitmap_convertfromvq},
        {"zt_bitmap_newvqtable", zt_gbitmap_newvqtable},
        {"zt_bitmap_freevqtable", zt_gbitmap_freevqtable},
        {"zt_bitmap_addvqblock", zt_gbitmap_addvqblock},
        {"zt_bitmap_getvqnbblock", zt_gbitmap_getvqnbblock},
        {"zt_bitmap_getvqcolor", zt_gbitmap_getvqcolor},
        {"zt_bitmap_setvqcolor", zt_gbitmap_setvqcolor},
        {"zt_bitmap_getvqindex", zt_gbitmap_getvqindex},
        {"zt_bitmap_generatevq", zt_gbitmap_generatevq},
        {"zt_bitmap_getloadfailure", zt_gbitmap_getloadfailure},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
