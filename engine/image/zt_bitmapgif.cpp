/*
 * Turns GIF bytes into a palette picture and an 8-bit picture back into GIF bytes. Loading walks
 * the header, colour tables and extension blocks with one shared reader, whose position carries
 * over from step to step, so the reads must keep the order of the file. The image data then passes
 * through a string table straight into the pixels. Saving builds the whole file in memory, handing
 * codes of growing width to a bit packer. Decoder and coder must change the code width at the same
 * points in the stream.
 */
#include "engine/image/zt_bitmapgif.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr int kLargestSide = 65535;
constexpr int kTableSize = 4096;
constexpr int kMaxBits = 12;
constexpr int kImageSeparator = 44;
constexpr int kExtension = 33;
constexpr int kTrailer = 59;
constexpr int kInterlaced = 0x40;
// LZW gives at most 4096 pixels for a code of 12 bits or more.
constexpr int kLZWRatio = 2731;

// Reads the colour table of 2^((flags & 7) + 1) entries into palette entries from 0.
void readtable(zt_tbitmapreader& r, zt_tbitmap* b, int flags)
{
    const int count = 2 << (flags & 7);
    for (int i = 0; i < count; i++) {
        const int red = r.u8(), green = r.u8(), blue = r.u8();
        zt_bitmap_setopaque(b, i, red, green, blue);
    }
}

// Skips an extension block: its label, then sub-blocks until one of length 0.
void skipextension(zt_tbitmapreader& r)
{
    r.skip(1);
    for (int length = r.u8(); length != 0 && !r.overrun; length = r.u8())
        r.skip(length);
}

// Reads LZW codes least significant bit first from the data sub-blocks.
struct codereader
{
    zt_tbitmapreader& r;
    int block = 0;
    // Holds count unread bits, the oldest lowest. A byte is added only while count is below size,
    // which is at most 12, so 11 + 8 = 19 bits is the most it holds.
    uint32_t bits = 0;
    int count = 0;
    bool ended = false;

    // The next code of size bits, or -1 at the end of the data.
    int next(int size)
    {
        while (count < size) {
            if (block == 0) {
                block = r.u8();
                if (block == 0 || r.overrun) {
                    ended = true;
                    return -1;
                }
            }
            bits |= static_cast<uint32_t>(r.u8()) << count;
            count += 8;
            block--;
            if (r.overrun) {
                ended = true;
                return -1;
            }
        }
        const int code = static_cast<int>(bits & ((1u << size) - 1));
        bits >>= size;
        count -= size;
        return code;
    }
};

// The row of each output line: in order, or in the four interlaced passes.
std::vector<int> roworder(int sizey, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < sizey; y++)
            rows.push_back(y);
        return rows;
    }
    // A picture of 8 rows gives 0, then 4, then 2 and 6, then 1, 3, 5 and 7; together the passes
    // name each row once.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = start[pass]; y < sizey; y += step[pass])
            rows.push_back(y);
    return rows;
}

// Strings are kept as links: a code's string is the string of its prefix code followed by its
// suffix. The first pixel and the length are stored too, so that a new entry needs no walk along
// the chain.
struct lzwtable
{
    uint16_t prefix[kTableSize];
    unsigned char suffix[kTableSize];
    unsigned char first[kTableSize];
    uint16_t length[kTableSize];
};

void decode(zt_tbitmapreader& r, unsigned char* pixels, int sizex, int sizey, int flags)
{
    const int minimum = r.u8();
    if (minimum < 2 || minimum > 8)
        return;
    const std::vector<int> rows = roworder(sizey, (flags & kInterlaced) != 0);
    const int64_t total = static_cast<int64_t>(sizex) * sizey;
    auto table = std::make_unique<lzwtable>();
    const int clear = 1 << minimum, end = clear + 1;
    for (int i = 0; i < clear; i++) {
        table->suffix[i] = table->first[i] = static_cast<unsigned char>(i);
        table->length[i] = 1;
    }
    // Long enough for each string: with a minimum of 2 the first free code is 6 and holds 2
    // pixels, so code 4095 holds at most 4091.
    unsigned char string[kTableSize];
    codereader codes{r};
    int size = minimum + 1, next = clear + 2, previous = -1;
    for (int64_t written = 0; written < total;) {
        const int code = codes.next(size);
        // A code equal to next is allowed only with a previous string to build it from; a higher
        // one has no entry.
        if (code < 0 || code == end || code > next || (code == next && previous < 0))
            return;
        if (code == clear) {
            size = minimum + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        // The string of the code; a code not yet in the table is the previous string and its
        // first character.
        const int known = code == next ? previous : code;
        int length = table->length[known];
        for (int c = known, i = length - 1; i >= 0; c = table->prefix[c], i--)
            string[i] = table->suffix[c];
        // With a minimum of 2, the codes 4, 1, 6 reach this: 6 is not stored yet, so it becomes
        // the string of 1 plus its first pixel, 1 1.
        if (code == next)
            string[length++] = table->first[previous];
        // written counts pixels in file order; its line number goes through rows to find the real
        // row. A string that runs past the picture is cut.
        for (int i = 0; i < length && written < total; i++, written++)
            pixels[static_cast<int64_t>(rows[written / sizex]) * sizex + written % sizex] = string[i];
        // The first code after a clear adds no entry, having no previous string. A full table
        // stays as it is until a clear code comes.
        if (previous >= 0 && next < kTableSize) {
            table->prefix[next] = static_cast<uint16_t>(previous);
            table->suffix[next] = string[0];
            table->first[next] = table->first[previous];
            table->length[next] = static_cast<uint16_t>(table->length[previous] + 1);
            next++;
            // Entry 511 makes next 512, so the code after it is read with 10 bits. At 12 bits the
            // width stays.
            if (next == 1 << size && size < kMaxBits)
                size++;
        }
        previous = code;
    }
}

zt_tbitmap* readgif(const char* name, const zt_tbitmapfile& file)
{
    zt_tbitmapreader r{file.data, file.size};
    char signature[7] = {};
    for (int i = 0; i < 6; i++)
        signature[i] = static_cast<char>(r.u8());
    if (zt_str_cmpcase(signature, "GIF89A") != 0 && zt_str_cmpcase(signature, "GIF87A") != 0)
        return nullptr;
    r.skip(4);
    const int screenflags = r.u8();
    r.skip(2);
    // The tables are read into a record that takes the image's palette.
    zt_tbitmap* tables = zt_bitmap_newpalettepicture(name, 1, 1);
    if (screenflags & 0x80)
        readtable(r, tables, screenflags);
    int block = r.u8();
    for (; block != kImageSeparator && !r.overrun; block = r.u8())
        if (block == kExtension)
            skipextension(r);
    r.skip(4);
    const int sizex = r.u16le(), sizey = r.u16le(), flags = r.u8();
    // A local table goes over the global one: with 16 colours it replaces entries 0 to 15 and
    // leaves the rest.
    if (flags & 0x80)
        readtable(r, tables, flags);
    zt_tbitmap* b = nullptr;
    const int64_t pixels = static_cast<int64_t>(sizex) * sizey;
    if (!r.overrun && zt_bitmap_fitsdata(pixels, r.left(), kLZWRatio) && zt_lowmem_canalloc(pixels))
        b = zt_bitmap_newpalettepicture(name, sizex, sizey);
    if (b != nullptr) {
        std::memcpy(b->palette, tables->palette, ZT_BITMAP_PALETTEBLOCK);
        decode(r, b->picture, sizex, sizey, flags);
    }
    zt_bitmap_free(tables);
    return b;
}

// Packs LZW codes least significant bit first into sub-blocks of at most 254 bytes.
struct codewriter
{
    explicit codewriter(std::string& destination) : out(destination) {}
    std::string& out;
    std::string packet;
    uint32_t accumulator = 0;
    int count = 0;

    void put(int code, int size)
    {
        accumulator |= static_cast<uint32_t>(code) << count;
        count += size;
        for (; count >= 8; count -= 8, accumulator >>= 8)
            byte(static_cast<char>(accumulator & 0xFF));
    }
    void byte(char c)
    {
        packet += c;
        if (packet.size() == 254)
            flush();
    }
    void flush()
    {
        // An empty packet would write a length of 0, which ends the image data for a reader.
        if (packet.empty())
            return;
        out += static_cast<char>(packet.size());
        out += packet;
        packet.clear();
    }
    void finish()
    {
        if (count > 0)
            byte(static_cast<char>(accumulator & 0xFF));
        flush();
    }
};

// The GIF LZW coder: strings found in an open-addressed hash table of 5003 entries keyed by
// (pixel << 12) + prefix, probed backwards; the table empties with a clear code at 4096 codes.
void encode(const unsigned char* pixels, int64_t count, std::string& out)
{
    constexpr int kHashSize = 5003, kClear = 256, kEnd = 257, kFirst = 258;
    std::vector<int32_t> keys(kHashSize, -1);
    std::vector<uint16_t> codes(kHashSize, 0);
    codewriter w(out);
    int size = 9, largest = 511, next = kFirst;
    bool cleared = false;
    // Each code is written before the width changes, because a decoder adds its entries one code
    // later than the coder: with next at 512, one more code goes out in 9 bits. A clear code also
    // leaves at the old width, and only then does the width return to 9.
    auto emit = [&](int code) {
        w.put(code, size);
        if (cleared) {
            size = 9;
            largest = 511;
            cleared = false;
        } else if (next > largest) {
            size++;
            // At 12 bits the limit is 4096, which next does not pass, so the width cannot reach
            // 13.
            largest = size == kMaxBits ? kTableSize : (1 << size) - 1;
        }
    };
    emit(kClear);
    int prefix = pixels[0];
    for (int64_t i = 1; i < count; i++) {
        const int c = pixels[i];
        const int32_t key = (c << 12) + prefix;
        // Both parts stay below 4096, so h is a valid slot without a modulus.
        int h = (c << 4) ^ prefix;
        // 5003 is prime, so any step from 1 to 5002 visits each slot, and at most 3838 are taken,
        // so the probe ends.
        const int step = h == 0 ? 1 : kHashSize - h;
        while (keys[h] >= 0 && keys[h] != key)
            h = h - step < 0 ? h - step + kHashSize : h - step;
        if (keys[h] == key) {
            prefix = codes[h];
            continue;
        }
        emit(prefix);
        prefix = c;
        if (next < kTableSize) {
            codes[h] = static_cast<uint16_t>(next++);
            keys[h] = key;
        } else {
            std::fill(keys.begin(), keys.end(), -1);
            next = kFirst;
            // Set before the emit, so that the clear code itself resets the width.
            cleared = true;
            emit(kClear);
        }
    }
    emit(prefix);
    emit(kEnd);
    w.finish();
}

void put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A GIF87a file of an 8-bit picture: the screen with its 256-colour table, one image.
std::string encodegif(const zt_tbitmap* copy)
{
    std::string out = "GIF87a";
    put16(out, copy->sizex);
    put16(out, copy->sizey);
    // Bit 7 announces the colour table, and the low three bits, all set, give it 256 entries.
    out += '\xF7';
    out += '\0';
    out += '\0';
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        out.append(reinterpret_cast<const char*>(copy->palette + i * 4 + 1), 3);
    out += static_cast<char>(kImageSeparator);
    put16(out, 0);
    put16(out, 0);
    put16(out, copy->sizex);
    put16(out, copy->sizey);
    out += '\0';
    // The minimum code size, matching the clear code 256 in encode.
    out += '\x08';
    encode(copy->picture, static_cast<int64_t>(copy->sizex) * copy->sizey, out);
    out += '\0';
    return out + static_cast<char>(kTrailer);
}
} // namespace

zt_tbitmap* zt_bitmap_loadgif(const char* name) { return readgif(name, zt_tbitmapfile(name)); }

void zt_bitmap_gifdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int sizex, int sizey, int flags)
{
    zt_tbitmapreader r{*source, static_cast<int>(end - *source)};
    decode(r, *destination, sizex, sizey, flags);
    *source += r.pos;
    *destination += static_cast<int64_t>(sizex) * sizey;
}

int zt_bitmap_savegif(zt_tbitmap* bitmap, const char* name)
{
    return zt_bitmap_writecopy(bitmap, name, 8, kLargestSide, encodegif);
}

void* zt_gbitmap_loadgif() { return zt_bitmap_loadbinding(zt_bitmap_loadgif); }
int zt_gbitmap_savegif() { return zt_bitmap_savebinding(zt_bitmap_savegif, __LINE__); }
