#include "engine/platform/wii/host/host_png.hpp"

#include "engine/platform/wii/host/host_sha256.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The last frame encoded and its file: a run often shows the same frame for a while (a held
// picture, a menu, a black fade), whose file is then written again without encoding it again.
struct lastframe
{
    bool black = true;
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> file;
    std::string hash; // the file's SHA-256 once asked for, empty until then
};
lastframe g_last;

bool sameframe(const uint16_t* frame, int stride, int width, int height)
{
    if (g_last.file.empty() || width != g_last.width || height != g_last.height || (frame == nullptr) != g_last.black)
        return false;
    for (int y = 0; frame != nullptr && y < height; y++)
        if (std::memcmp(frame + static_cast<size_t>(y) * stride, g_last.pixels.data() + static_cast<size_t>(y) * width,
                        static_cast<size_t>(width) * sizeof(uint16_t)) != 0)
            return false;
    return true;
}

void keepframe(const uint16_t* frame, int stride, int width, int height)
{
    g_last.black = frame == nullptr;
    g_last.width = width;
    g_last.height = height;
    g_last.pixels.resize(frame ? static_cast<size_t>(width) * height : 0);
    for (int y = 0; frame != nullptr && y < height; y++)
        std::memcpy(g_last.pixels.data() + static_cast<size_t>(y) * width, frame + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width) * sizeof(uint16_t));
}

// The compressor, the buffer of scanlines and the palette's slots are kept from one frame to
// the next: a run writes frame after frame of the same size, and the compressor is only reset
// between them.
struct compressor
{
    z_stream stream{};
    bool ready = false;
    std::vector<uint8_t> rows;
    std::vector<uint16_t> palette; // the colours of the frame in their order of appearance
    std::vector<int16_t> slots;    // each colour's place in it, made by the first frame, not at start
    ~compressor()
    {
        if (ready)
            deflateEnd(&stream);
    }
};
compressor g_zip;

// Each scanline begins with its filter byte, 0: the rows go to the compressor as they are. On
// the sample's 198 frames at the fastest level, the filters that subtract the byte on the left
// or the byte above made the RGB files larger (3.52 MB, 3.70 MB against 3.48 MB) and the
// encoding no faster (0.29 s for each of the three).
constexpr uint8_t kFilterNone = 0;
constexpr size_t kPaletteSize = 256;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The header's colour types: RGB, 8 bits a channel, and indices into the palette, 8 bits each.
constexpr uint8_t kRgb = 2;
constexpr uint8_t kIndexed = 3;
// The first two bytes of the compressor's stream at the fastest level (its header: deflate in a
// 32 KB window, level 1), which the recogniser checks.
constexpr uint8_t kZlibFastest[2] = {0x78, 0x01};

void putrgb(uint8_t* out, uint16_t v)
{
    out[0] = static_cast<uint8_t>((v >> 8) & 0xF8);
    out[1] = static_cast<uint8_t>((v >> 3) & 0xFC);
    out[2] = static_cast<uint8_t>((v << 3) & 0xF8);
}

// Each RGB565 pixel becomes 8-bit red, green and blue by shifts alone.
void putrgbrows(uint8_t* out, const uint16_t* frame, int stride, int width, int height)
{
    for (int y = 0; y < height; y++) {
        *out++ = kFilterNone;
        const uint16_t* row = frame + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; x++, out += 3)
            putrgb(out, row[x]);
    }
}

// A frame of at most 256 colours (menus, pictures, flat-shaded scenes: every frame of the
// sample) is written as indices into its palette: a third of the bytes to compress, which
// halves the time and the size of the files (1.84 MB against 3.48 MB for the sample). False
// when the frame holds more colours.
bool indexrows(uint8_t* out, const uint16_t* frame, int stride, int width, int height)
{
    for (int y = 0; y < height; y++) {
        *out++ = kFilterNone;
        const uint16_t* row = frame + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; x++) {
            int16_t& slot = g_zip.slots[row[x]];
            if (slot < 0) {
                if (g_zip.palette.size() == kPaletteSize)
                    return false;
                slot = static_cast<int16_t>(g_zip.palette.size());
                g_zip.palette.push_back(row[x]);
            }
            *out++ = static_cast<uint8_t>(slot);
        }
    }
    return true;
}

// The scanlines of the frame, indexed when its colours fit a palette (a black frame is one
// colour), else RGB; true when indexed. The slots are left clear for the next frame.
bool putrows(const uint16_t* frame, int stride, int width, int height)
{
    std::vector<uint8_t>& rows = g_zip.rows;
    g_zip.palette.assign(1, 0);
    if (frame == nullptr) {
        rows.assign(static_cast<size_t>(height) * (1 + static_cast<size_t>(width)), kFilterNone);
        return true;
    }
    g_zip.palette.clear();
    if (g_zip.slots.empty())
        g_zip.slots.assign(65536, -1);
    rows.resize(static_cast<size_t>(height) * (1 + static_cast<size_t>(width)));
    const bool indexed = indexrows(rows.data(), frame, stride, width, height);
    for (uint16_t colour : g_zip.palette)
        g_zip.slots[colour] = -1;
    if (indexed)
        return true;
    rows.resize(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
    putrgbrows(rows.data(), frame, stride, width, height);
    return false;
}

// PNG numbers are big-endian, whatever the host.
void putbig32(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

// A chunk is its data's size, its type, its data and the CRC of type and data. Seals the chunk
// at `at` whose type and data are in place; returns where the next chunk begins.
size_t sealchunk(std::vector<uint8_t>& file, size_t at, uint32_t size)
{
    putbig32(&file[at], size);
    putbig32(&file[at + 8 + size], static_cast<uint32_t>(crc32(0, &file[at + 4], 4 + size)));
    return at + 12 + size;
}

size_t putchunk(std::vector<uint8_t>& file, size_t at, const char* type, const uint8_t* data, uint32_t size)
{
    std::memcpy(&file[at + 4], type, 4);
    if (size > 0)
        std::memcpy(&file[at + 8], data, size);
    return sealchunk(file, at, size);
}

// Compresses the scanlines in one call into `out`; the compressed size, or -1 when the
// compressor could not be made (errno set).
long deflaterows(uint8_t* out, size_t capacity)
{
    z_stream& z = g_zip.stream;
    if (!g_zip.ready) {
        if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
            errno = ENOMEM;
            return -1;
        }
        g_zip.ready = true;
    }
    deflateReset(&z);
    z.next_in = g_zip.rows.data();
    z.avail_in = static_cast<uInt>(g_zip.rows.size());
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        errno = ENOMEM;
        return -1;
    }
    return static_cast<long>(z.total_out);
}

// The file: signature, header (8 bits per channel or index, not interlaced), the palette of
// an indexed image, the image in one IDAT chunk, end.
bool encode(const uint16_t* frame, int stride, int width, int height)
{
    const bool indexed = putrows(frame, stride, width, height);
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, indexed ? kIndexed : kRgb, 0, 0, 0};
    putbig32(header, static_cast<uint32_t>(width));
    putbig32(header + 4, static_cast<uint32_t>(height));
    const size_t colours = indexed ? g_zip.palette.size() : 0;
    const size_t capacity = compressBound(static_cast<uLong>(g_zip.rows.size()));
    std::vector<uint8_t>& file = g_last.file;
    file.resize(sizeof kSignature + (12 + sizeof header) + (12 + 3 * colours) + (12 + capacity) + 12);
    std::memcpy(file.data(), kSignature, sizeof kSignature);
    size_t at = putchunk(file, sizeof kSignature, "IHDR", header, sizeof header);
    if (indexed) {
        std::memcpy(&file[at + 4], "PLTE", 4);
        for (size_t i = 0; i < colours; i++)
            putrgb(&file[at + 8 + 3 * i], g_zip.palette[i]);
        at = sealchunk(file, at, static_cast<uint32_t>(3 * colours));
    }
    std::memcpy(&file[at + 4], "IDAT", 4);
    const long packed = deflaterows(&file[at + 8], capacity);
    if (packed < 0) {
        file.clear();
        return false;
    }
    at = sealchunk(file, at, static_cast<uint32_t>(packed));
    file.resize(putchunk(file, at, "IEND", nullptr, 0));
    return true;
}

// Frames the compressor takes in one call: their scanlines stay under 2 GB.
bool fits(int width, int height)
{
    return width > 0 && height > 0 && static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3) <= INT_MAX;
}

// The signature and the header chunk, with which every file of the encoder begins.
constexpr size_t kHead = sizeof kSignature + 12 + 13;

uint32_t getbig32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 | static_cast<uint32_t>(in[2]) << 8 |
           in[3];
}

// The data of the chunk of the type at `at`, whole and with its CRC, or null; its size in *size.
const uint8_t* chunkat(const std::vector<uint8_t>& file, size_t at, const char* type, uint32_t* size)
{
    if (file.size() < at + 12)
        return nullptr;
    *size = getbig32(&file[at]);
    if (file.size() - at - 12 < *size || std::memcmp(&file[at + 4], type, 4) != 0 ||
        getbig32(&file[at + 8 + *size]) != crc32(0, &file[at + 4], 4 + *size))
        return nullptr;
    return &file[at + 8];
}

// The most bytes a file of the encoder holds when the file begins as the encoder begins one: the
// signature and a header of a frame size it takes, 8 bits, RGB or indexed, no interlace (its
// colour type in *type); 0 when it does not.
size_t mostbytes(const std::vector<uint8_t>& file, uint8_t* type)
{
    uint32_t size = 0;
    const uint8_t* header = file.size() >= kHead && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0
                                ? chunkat(file, sizeof kSignature, "IHDR", &size)
                                : nullptr;
    if (header == nullptr || size != 13)
        return 0;
    const uint32_t width = getbig32(header), height = getbig32(header + 4);
    *type = header[9];
    if (width > INT_MAX || height > INT_MAX || !fits(static_cast<int>(width), static_cast<int>(height)) ||
        header[8] != 8 || (*type != kRgb && *type != kIndexed) || header[10] != 0 || header[11] != 0 || header[12] != 0)
        return 0;
    const size_t rows = static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * (*type == kRgb ? 3 : 1));
    return kHead + (12 + 3 * kPaletteSize) + (12 + compressBound(static_cast<uLong>(rows))) + 12;
}

// A palette of the encoder: 1 to 256 colours, each made from RGB565 by shifts, none twice.
bool ownpalette(const uint8_t* data, uint32_t size)
{
    if (size == 0 || size % 3 != 0 || size > 3 * kPaletteSize)
        return false;
    std::vector<uint16_t> colours;
    for (const uint8_t* p = data; p < data + size; p += 3) {
        if ((p[0] & 7) != 0 || (p[1] & 3) != 0 || (p[2] & 7) != 0)
            return false;
        colours.push_back(static_cast<uint16_t>(p[0] << 8 | p[1] << 3 | p[2] >> 3));
    }
    std::sort(colours.begin(), colours.end());
    return std::adjacent_find(colours.begin(), colours.end()) == colours.end();
}

// After the header, the chunks of the encoder in its order: the palette of an indexed image, the
// image in one IDAT chunk compressed at the fastest level, the end, and nothing after it.
bool ownchunks(const std::vector<uint8_t>& file, uint8_t type)
{
    size_t at = kHead;
    uint32_t size = 0;
    if (type == kIndexed) {
        const uint8_t* palette = chunkat(file, at, "PLTE", &size);
        if (palette == nullptr || !ownpalette(palette, size))
            return false;
        at += 12 + size;
    }
    const uint8_t* image = chunkat(file, at, "IDAT", &size);
    if (image == nullptr || size < sizeof kZlibFastest || std::memcmp(image, kZlibFastest, sizeof kZlibFastest) != 0)
        return false;
    at += 12 + size;
    return chunkat(file, at, "IEND", &size) != nullptr && size == 0 && at + 12 == file.size();
}

// The file of the frame: the last one's again when the frame is the same, else a new encoding;
// false when the frame has no size the encoder takes or the encoding fails.
bool encoded(const uint16_t* frame, int stride, int width, int height)
{
    if (!fits(width, height)) {
        errno = EINVAL;
        return false;
    }
    if (sameframe(frame, stride, width, height))
        return true;
    keepframe(frame, stride, width, height);
    g_last.hash.clear();
    return encode(frame, stride, width, height);
}
} // namespace

bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height)
{
    if (!encoded(frame, stride, width, height))
        return false;
    host_tempfile out;
    if (!host_tempfile_open(&out, path))
        return false;
    host_tempfile_write(&out, g_last.file.data(), g_last.file.size());
    if (host_tempfile_commit(&out))
        return true;
    errno = out.error;
    return false;
}

bool host_png_isframe(const char* path)
{
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr)
        return false;
    // The head first: the rest is read only when the head is the encoder's and the file is no
    // longer than the encoder's files of that size.
    std::vector<uint8_t> file(kHead);
    file.resize(std::fread(file.data(), 1, file.size(), in));
    uint8_t type = 0;
    const size_t most = mostbytes(file, &type);
    long size = -1;
    if (most > 0 && std::fseek(in, 0, SEEK_END) == 0 && (size = std::ftell(in)) >= 0 &&
        static_cast<unsigned long>(size) <= most && std::fseek(in, static_cast<long>(kHead), SEEK_SET) == 0) {
        file.resize(static_cast<size_t>(size));
        file.resize(kHead + std::fread(file.data() + kHead, 1, file.size() - kHead, in));
    }
    std::fclose(in);
    return most > 0 && file.size() == static_cast<size_t>(size) && ownchunks(file, type);
}

bool host_png_hash(const uint16_t* frame, int stride, int width, int height, std::string* hash)
{
    if (!encoded(frame, stride, width, height))
        return false;
    if (g_last.hash.empty())
        g_last.hash = host_sha256(g_last.file.data(), g_last.file.size());
    *hash = g_last.hash;
    return true;
}
