// pngpixels: prints the red, green and blue of pixels of a PNG image, one "r g b" line for each
// (x, y) pair of the command line, so that the tests of the engine shell can look into the
// frames it writes. Status 1 when the image cannot be read or a pixel lies outside it.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: pngpixels image.png [x y]...\n", stderr);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "pngpixels: cannot read '%s'\n", argv[1]);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "pngpixels: cannot decode '%s'\n", argv[1]);
        return 1;
    }
    const long width = image.width, height = image.height;
    for (int i = 2; i < argc; i += 2) {
        const long x = std::strtol(argv[i], nullptr, 10), y = std::strtol(argv[i + 1], nullptr, 10);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            std::fprintf(stderr, "pngpixels: (%ld, %ld) lies outside the %ld x %ld image\n", x, y, width, height);
            return 1;
        }
        const png_byte* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
    }
    return 0;
}
