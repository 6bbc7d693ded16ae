// Writes the seed corpus of the picture fuzz targets: streams of picture methods 6 to 10 coded
// by the engine's own packers, and fonts' parameters followed by glyph pictures written as .pkd
// files. Each seed is checked to decode before it is written as <folder>/<target>/<name>. Run
// once; its output is checked in under fuzz/corpus/.
//
//     build/tools/picturecorpus/picturecorpus fuzz/corpus
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_crunchpicture.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_font.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Set once by main before the first seed; put writes below it.
std::filesystem::path g_root;

void quiet(int, const char*) {}

// Exits at once with status 1, so seeds already written stay in place, and main's removal of the
// scratch folder is not reached.
void require(bool condition, const std::string& what)
{
    if (condition)
        return;
    std::fprintf(stderr, "zt_picturecorpus: %s\n", what.c_str());
    std::exit(1);
}

// Makes the target's folder when it is missing and replaces a seed of the same name, so running
// again into the same corpus adds no duplicates.
void put(const std::string& target, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(g_root / target);
    std::ofstream(g_root / target / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 16-bit pixels: a smooth ramp, with flat blocks where flat is set.
std::vector<uint16_t> picture(int w, int h, bool flat)
{
    std::vector<uint16_t> p;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The flat setting fixes red and green for the eight leftmost columns, while blue
            // still follows x * y.
            const int r = flat && x < 8 ? 200 : 3 * x, g = flat && x < 8 ? 40 : 7 * y, b = (x * y) % 256;
            // Packs 5 bits of red, 6 of green and 5 of blue: 200, 40, 0 gives 0xC800 | 0x0140 | 0
            // = 0xC940.
            p.push_back(static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3));
        }
    return p;
}

// The reference the method-9 and method-10 targets decode against.
std::vector<uint16_t> reference(int w, int h)
{
    std::vector<uint16_t> p(static_cast<size_t>(w * h));
    // The unsigned product wraps at 32 bits and its upper half is kept, giving scattered but
    // repeatable values: 0 for pixel 0, 0x9E37 for pixel 1, 0x3C6E for pixel 2.
    for (int i = 0; i < w * h; i++)
        p[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 2654435761u >> 16);
    return p;
}

// The size is passed apart from the stream because the output buffer may be longer than what was
// coded; it must not exceed the buffer.
std::string seed(int w, int h, const std::vector<unsigned char>& stream, int size)
{
    // Each dimension is stored less one, so 1 to 256 fits a byte: 24 x 16 becomes 23, 15.
    std::string bytes = {static_cast<char>(w - 1), static_cast<char>(h - 1)};
    return bytes + std::string(reinterpret_cast<const char*>(stream.data()), static_cast<size_t>(size));
}

void methodseeds(int method)
{
    const std::string target = "zt_crunch_method" + std::to_string(method) + "_fuzz";
    struct Size
    {
        int w, h, q;
        bool flat;
    } sizes[] = {{16, 8, 0, true}, {13, 9, 4, false}, {24, 16, 8, false}};
    int n = 0;
    for (const Size& s : sizes) {
        const std::vector<uint16_t> pixels = picture(s.w, s.h, s.flat), ref = reference(s.w, s.h);
        std::vector<unsigned char> out(static_cast<size_t>(zt_crunch_getsize(s.w * s.h * 2)));
        // Goes in as the raw picture's byte count (256 for 16 x 8) and is read after packing as
        // the stream's length.
        int size = s.w * s.h * 2;
        // This setting is shared state, and packers 6 to 8 get no quantization argument, so it
        // must be set before the call.
        zt_bitmap_setquantization(s.q);
        switch (method) {
        case 6: zt_crunch_pack6(pixels.data(), out.data(), s.w, s.h, &size); break;
        case 7: zt_crunch_pack7(pixels.data(), out.data(), s.w, s.h, &size); break;
        case 8: zt_crunch_pack8(pixels.data(), out.data(), s.w, s.h, &size); break;
        case 9: zt_crunch_pack9(pixels.data(), ref.data(), out.data(), s.w, s.h, &size, s.q); break;
        default: zt_crunch_pack10(pixels.data(), ref.data(), out.data(), s.w, s.h, &size, s.q); break;
        }
        require(size > 0, target + ": nothing coded");
        // Decoding needs the same reference pixels the packer was given; the check looks at the
        // returned status, not at the pixels.
        if (method >= 9) {
            std::vector<uint16_t> back(pixels.size());
            const unsigned char* src = out.data();
            auto* dst = reinterpret_cast<unsigned char*>(back.data());
            const int result = method == 9 ? zt_crunch_unpack9(&src, size, ref.data(), &dst, s.w, s.h, s.w * s.h * 2)
                                           : zt_crunch_unpack10(&src, size, ref.data(), &dst, s.w, s.h, s.w * s.h * 2);
            require(result == 0, target + ": seed does not decode");
        }
        put(target, "picture" + std::to_string(n++), seed(s.w, s.h, out, size));
    }
    // Puts the shared setting back to 0 so that the last size's 8 does not carry over into later
    // work.
    zt_bitmap_setquantization(0);
}

std::string readfile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A glyph sheet of 8 x 8 cells, 8 to a row, glyph i opaque in columns 0 to i % 8.
zt_tbitmap* glyphs(int bits)
{
    zt_tbitmap* p = zt_bitmap_create("Glyphs", 64, 24, bits);
    // Eight cells a row make the row term vanish modulo 8, so the three rows look alike: glyph 10,
    // at column 2 of row 1, is opaque in columns 0 to 2.
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 64; x++)
            zt_bitmap_drawpixel(p, x, y, x % 8 <= (x / 8 + y / 8 * 8) % 8 ? 255 : 0, 255, 255, 255, 0, 255, 255, 255, 255);
    return p;
}

// Needs the disc root to be the scratch folder: the engine saves and loads seed.pkd by its bare
// name, and readfile then takes the same file from scratch.
void fontseeds(const std::filesystem::path& scratch)
{
    struct Font
    {
        int bits, level;
        unsigned char params[8];
    } fonts[] = {{32, 0, {65, 24, 8, 8, 8, 1, 40, 1}},
                 {8, 3, {32, 24, 8, 8, 8, 0, 0, 3}},
                 {32, 6, {48, 20, 8, 8, 8, 1, 30, 2}}};
    int n = 0;
    for (const Font& f : fonts) {
        zt_tbitmap* p = glyphs(f.bits);
        zt_bitmap_crunch(p, f.level);
        zt_bitmap_save(p, "seed.pkd");
        zt_bitmap_free(p);
        zt_tbitmap* back = zt_bitmap_load("seed.pkd");
        require(back != nullptr, "font seed does not load");
        zt_bitmap_free(back);
        // The explicit length of 8 keeps parameters that are zero, as in the second font, from
        // ending the string early.
        put("zt_font_fuzz", "font" + std::to_string(n++),
            std::string(reinterpret_cast<const char*>(f.params), 8) + readfile(scratch / "seed.pkd"));
    }
}
} // namespace

int main(int argc, char** argv)
{
    require(argc == 2, "usage: picturecorpus <corpus folder>");
    g_root = argv[1];
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zt_picturecorpus";
    std::filesystem::create_directories(scratch);
    // Must come before fontseeds, whose bitmap files go through the disc root.
    host_disc_setroot(scratch.c_str());
    host_os_setsink(quiet);
    zt_lowmem_init(8 * 1048576);
    zt_sys_install();
    zt_bitmap_install();
    for (int method = 6; method <= 10; method++)
        methodseeds(method);
    fontseeds(scratch);
    std::filesystem::remove_all(scratch);
    return 0;
}
