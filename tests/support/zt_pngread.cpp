/*
 * Decodes a narrow kind of PNG into plain RGB bytes, strictly enough that a malformed file fails
 * instead of yielding a doubtful picture. zt_pngdecode goes through the chunks, checks each CRC
 * and gathers the palette and the compressed data; the data is then inflated in one go, each row's
 * filter is undone, and indices are turned into colours where there is a palette. A failure at any
 * step gives false.
 */
#include "tests/support/zt_pngread.hpp"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace {
// The casts come before the shifts because a byte would otherwise be promoted to int, where a
// first byte of 0x80 or more doesn't fit after 24 places. 00 00 01 02 gives 258.
uint32_t big32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The header of an image the reader takes: its size, 8 bits per channel or index, RGB (2) or
// indexed (3), the standard compression and filtering, no interlace. The bytes of a pixel.
int readheader(const uint8_t* data, uint32_t size, zt_pngimage* image)
{
    // A chunk of the wrong size gives a width of 0, which ends the test below before any byte of
    // data is read.
    const uint32_t width = size == 13 ? big32(data) : 0, height = size == 13 ? big32(data + 4) : 0;
    if (width == 0 || height == 0 || width > 0x10000 || height > 0x10000 || data[8] != 8 ||
        (data[9] != 2 && data[9] != 3) || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return 0;
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    return data[9] == 2 ? 3 : 1;
}

// rows comes in with the exact size the header calls for, and the stream has to fill just that.
bool inflateall(const std::vector<uint8_t>& packed, std::vector<uint8_t>& rows)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<uint8_t*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    // One byte more than the rows: data past them shows as a filled buffer.
    rows.resize(rows.size() + 1);
    z.next_out = rows.data();
    z.avail_out = static_cast<uInt>(rows.size());
    // avail_out of 1 means that only the spare byte is left: 0 would be too much data, more than 1
    // too little. avail_in of 0 rules out bytes after the stream.
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 1;
    inflateEnd(&z);
    rows.pop_back();
    return whole;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the estimate is 18, the distances are 8, 2 and 6, and b wins.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes each row's filter (pixels of `bytes` bytes); false on an unknown filter.
bool unfilter(const std::vector<uint8_t>& rows, size_t line, size_t bytes, std::vector<uint8_t>& pixels)
{
    // Each row starts with its filter byte: a 2 x 2 RGB image has lines of 6 bytes and 14 bytes in
    // all, so 14 / 7 = 2 rows.
    const size_t height = rows.size() / (line + 1);
    pixels.assign(line * height, 0);
    for (size_t y = 0; y < height; y++) {
        const uint8_t* in = &rows[y * (line + 1)];
        uint8_t* out = &pixels[y * line];
        const uint8_t* above = y > 0 ? out - line : nullptr;
        for (size_t i = 0; i < line; i++) {
            // The neighbours come from the output, already restored, so rows and bytes must be
            // done in order. Those beyond the left or top edge count as 0.
            const int a = i >= bytes ? out[i - bytes] : 0, b = above ? above[i] : 0;
            const int c = above && i >= bytes ? above[i - bytes] : 0;
            const int predictions[5] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
            if (in[0] > 4)
                return false;
            // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
            out[i] = static_cast<uint8_t>(in[1 + i] + predictions[in[0]]);
        }
    }
    return true;
}

// The colours of an indexed image's pixels; false when an index lies past the palette.
bool unindex(const std::vector<uint8_t>& indices, const std::vector<uint8_t>& palette, zt_pngimage* image)
{
    image->rgb.clear();
    for (uint8_t index : indices) {
        // A palette of 6 bytes holds 2 colours: index 1 needs 6 bytes and passes, index 2 needs 9
        // and fails.
        if (3u * index + 3 > palette.size())
            return false;
        image->rgb.insert(image->rgb.end(), &palette[3 * index], &palette[3 * index + 3]);
    }
    return true;
}
} // namespace

// A false return can leave the size or some colours in image, so use its contents only after true.
bool zt_pngdecode(const std::vector<uint8_t>& file, zt_pngimage* image)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    *image = zt_pngimage{};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return false;
    std::vector<uint8_t> packed, palette;
    int bytes = 0;
    bool ended = false, dataended = false;
    for (size_t at = 8; !ended;) {
        // 12 bytes are the chunk's length, type and CRC. Subtracting from what remains, instead of
        // adding to at, keeps a huge length from overflowing the test.
        if (file.size() - at < 12 || big32(&file[at]) > file.size() - at - 12)
            return false;
        const uint32_t size = big32(&file[at]);
        const uint8_t* type = &file[at + 4];
        const uint8_t* data = type + 4;
        // The CRC covers type and data but not the length, hence 4 + size.
        if (big32(data + size) != static_cast<uint32_t>(crc32(0, type, 4 + size)))
            return false;
        const bool isdata = std::memcmp(type, "IDAT", 4) == 0;
        // bytes stays 0 until the header has been read, so the first chunk must be IHDR.
        if (bytes == 0 && std::memcmp(type, "IHDR", 4) != 0)
            return false;
        if (bytes == 0)
            bytes = readheader(data, size, image);
        else if (isdata && dataended)
            return false; // the IDAT chunks follow one another
        else if (isdata)
            packed.insert(packed.end(), data, data + size);
        else if (std::memcmp(type, "PLTE", 4) == 0 && (!packed.empty() || size % 3 != 0 || size > 768))
            return false; // the palette comes before the image, whole colours
        else if (std::memcmp(type, "PLTE", 4) == 0)
            palette.assign(data, data + size);
        dataended = !packed.empty() && !isdata;
        ended = std::memcmp(type, "IEND", 4) == 0;
        // bytes still 0 here means that readheader refused the image. IEND must also be the very
        // end of the file.
        if (bytes == 0 || (ended && at + 12 + size != file.size()))
            return false;
        at += 12 + size;
    }
    const size_t line = static_cast<size_t>(image->width) * static_cast<size_t>(bytes);
    std::vector<uint8_t> rows(image->height * (line + 1)), pixels;
    if (!inflateall(packed, rows) || !unfilter(rows, line, static_cast<size_t>(bytes), pixels))
        return false;
    if (bytes == 1)
        return unindex(pixels, palette, image);
    image->rgb = std::move(pixels);
    return true;
}

bool zt_pngread(const std::string& path, zt_pngimage* image)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *image = zt_pngimage{};
        // A file that can't be opened leaves an empty image, not the caller's old one.
        return false;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return zt_pngdecode(file, image);
}
