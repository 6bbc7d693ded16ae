// pngpixels: prints the red, green and blue of pixels of a PNG image, one "r g b" line for each
// (x, y) pair of the command line, so that the tests of the engine shell can look into the
// frames it writes. Status 1 when the image cannot be read or a pixel lies outside it.
#include "tests/support/zt_pngread.hpp"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: pngpixels image.png [x y]...\n", stderr);
        return 2;
    }
    zt_pngimage image;
    if (!zt_pngread(argv[1], &image)) {
        std::fprintf(stderr, "pngpixels: cannot read '%s'\n", argv[1]);
        return 1;
    }
    const long width = image.width, height = image.height;
    for (int i = 2; i < argc; i += 2) {
        const long x = std::strtol(argv[i], nullptr, 10), y = std::strtol(argv[i + 1], nullptr, 10);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::fprintf(stderr, "pngpixels: (%ld, %ld) lies outside the %ld x %ld image\n", x, y, width, height);
            return 1;
        }
        const uint8_t* p = &image.rgb[static_cast<size_t>((y * width + x) * 3)];
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
    }
    return 0;
}
