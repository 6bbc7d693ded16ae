#include "engine/platform/wii/host/host_png.hpp"

#include "engine/platform/wii/host/host_tempfile.hpp"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// The writer's memory (libpng's and its compressor's) is kept from one frame to the next: a run
// writes frame after frame with blocks of the same sizes, and giving them back each time would
// have the system take the pages away and fault them in again for the next frame. Each block
// carries its size in front of it.
constexpr size_t kHeader = 16;
constexpr size_t kKept = 16;
struct spareblocks : std::vector<std::pair<size_t, void*>>
{
    ~spareblocks()
    {
        for (auto& block : *this)
            std::free(block.second);
    }
};
spareblocks g_spare;

png_voidp takeblock(png_structp, png_alloc_size_t size)
{
    for (auto it = g_spare.begin(); it != g_spare.end(); ++it)
        if (it->first == size) {
            void* block = it->second;
            g_spare.erase(it);
            return static_cast<char*>(block) + kHeader;
        }
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    return block + kHeader;
}

void keepblock(png_structp, png_voidp data)
{
    if (data == nullptr)
        return;
    char* block = static_cast<char*>(data) - kHeader;
    if (g_spare.size() == kKept) {
        std::free(g_spare.front().second);
        g_spare.erase(g_spare.begin());
    }
    g_spare.emplace_back(*reinterpret_cast<size_t*>(block), block);
}

// The last frame encoded and its file: a run often shows the same frame for a while (a held
// picture, a menu, a black fade), whose file is then written again without encoding it again.
struct lastframe
{
    bool black = true;
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    std::vector<png_byte> file;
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

void append(png_structp png, png_bytep data, png_size_t size)
{
    auto* file = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + size);
}

void flushnothing(png_structp) {}

void fillrow(std::vector<png_byte>& row, const uint16_t* pixels, int width)
{
    for (int x = 0; x < width; x++) {
        uint16_t v = pixels[x];
        row[3 * x] = static_cast<png_byte>((v >> 8) & 0xF8);
        row[3 * x + 1] = static_cast<png_byte>((v >> 3) & 0xFC);
        row[3 * x + 2] = static_cast<png_byte>((v << 3) & 0xF8);
    }
}

// Frames are encoded as fast as they come: the fastest compression level and one filter (each
// row less the row above, which leaves a frame's still areas as runs of zeros), where libpng
// would otherwise try every filter on every row at the default level.
bool encode(const uint16_t* frame, int stride, int width, int height)
{
    g_last.file.clear();
    png_structp png =
        png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr, takeblock, keepblock);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool encoded = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &g_last.file, append, flushnothing);
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; y++) {
            if (frame != nullptr)
                fillrow(row, frame + static_cast<size_t>(y) * stride, width);
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        encoded = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!encoded)
        g_last.file.clear();
    return encoded;
}
} // namespace

bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (!sameframe(frame, stride, width, height)) {
        keepframe(frame, stride, width, height);
        if (!encode(frame, stride, width, height))
            return false;
    }
    host_tempfile out;
    if (!host_tempfile_open(&out, path))
        return false;
    std::fwrite(g_last.file.data(), 1, g_last.file.size(), out.file);
    if (host_tempfile_commit(&out))
        return true;
    errno = out.error;
    return false;
}
