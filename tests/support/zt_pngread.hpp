// A small PNG reader for the tests: 8-bit RGB or indexed images, not interlaced, any of the
// five row filters, the image data in one IDAT chunk or several. Every chunk's CRC is checked, and the
// inflated data must hold exactly the image's rows: a file the reader takes is a sound PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct zt_pngimage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // red, green and blue of each pixel, rows top to bottom
};

// The image in the bytes of a PNG file; false when they are not a PNG file the reader takes.
bool zt_pngdecode(const std::vector<uint8_t>& file, zt_pngimage* image);
// The same from a file; false when it cannot be read.
bool zt_pngread(const std::string& path, zt_pngimage* image);
