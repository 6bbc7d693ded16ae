#include "engine/platform/wii/host/host_png.hpp"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {
void fillrow(std::vector<png_byte>& row, const uint16_t* pixels, int width)
{
    for (int x = 0; x < width; x++) {
        uint16_t v = pixels ? pixels[x] : 0;
        row[3 * x] = static_cast<png_byte>((v >> 8) & 0xF8);
        row[3 * x + 1] = static_cast<png_byte>((v >> 3) & 0xFC);
        row[3 * x + 2] = static_cast<png_byte>((v << 3) & 0xF8);
    }
}
} // namespace

bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; y++) {
            fillrow(row, frame ? frame + static_cast<size_t>(y) * stride : nullptr, width);
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(out) == 0 && written;
}
