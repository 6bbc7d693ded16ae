#include "engine/platform/wii/host/host_png.hpp"
#include "engine/platform/wii/host/host_sha256.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_pngread.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 20;
constexpr int kHeight = 10;
constexpr int kStride = 32;

// A scratch folder of its own for each test.
struct scratchfolder
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("host_png_test_" + std::to_string(getpid()));
    scratchfolder() { std::filesystem::create_directories(folder); }
    ~scratchfolder() { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
};

// The pixels of a written file as RGB565, read back by the tests' PNG reader; empty when the
// file is not a sound PNG of the size given.
std::vector<uint16_t> read(const std::string& file, int width, int height)
{
    zt_pngimage image;
    if (!zt_pngread(file, &image) || image.width != width || image.height != height)
        return {};
    std::vector<uint16_t> pixels;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        const uint8_t* p = &image.rgb[i];
        // Each channel came from the frame by shifts alone: its low bits are clear.
        if ((p[0] & 7) != 0 || (p[1] & 3) != 0 || (p[2] & 7) != 0)
            return {};
        pixels.push_back(static_cast<uint16_t>(p[0] << 8 | p[1] << 3 | p[2] >> 3));
    }
    return pixels;
}

// A frame whose pixels all differ, rows stride apart with the cells past the width filled with
// a colour that must not show.
std::vector<uint16_t> frame(uint16_t seed, int stride = kStride, int width = kWidth, int height = kHeight)
{
    std::vector<uint16_t> cells(static_cast<size_t>(stride) * height, 0xFFFF);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            cells[y * stride + x] = static_cast<uint16_t>(seed + y * 2113 + x * 37);
    return cells;
}

std::vector<uint16_t> visible(const uint16_t* cells, int stride = kStride, int width = kWidth, int height = kHeight)
{
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; y++)
        pixels.insert(pixels.end(), cells + y * stride, cells + y * stride + width);
    return pixels;
}

class HostPng : public testing::Test, protected scratchfolder
{};

std::vector<uint8_t> readbytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writebytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A PNG file's chunks, type and data, after its signature.
struct tchunk
{
    std::string type;
    std::vector<uint8_t> data;
};

uint32_t big32(const uint8_t* in)
{
    return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
}

std::vector<tchunk> chunks(const std::vector<uint8_t>& file)
{
    std::vector<tchunk> out;
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + big32(&file[at]))
        out.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                       std::vector<uint8_t>(file.begin() + at + 8, file.begin() + at + 8 + big32(&file[at]))});
    return out;
}

// The file of the chunks, each with its size and its right CRC.
std::vector<uint8_t> assemble(const std::vector<tchunk>& parts)
{
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto put32 = [&file](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(v >> shift));
    };
    for (const tchunk& part : parts) {
        put32(static_cast<uint32_t>(part.data.size()));
        const size_t at = file.size();
        file.insert(file.end(), part.type.begin(), part.type.end());
        file.insert(file.end(), part.data.begin(), part.data.end());
        put32(static_cast<uint32_t>(crc32(0, &file[at], static_cast<uInt>(file.size() - at))));
    }
    return file;
}

// The chunk of the type among the parts.
tchunk& part(std::vector<tchunk>& parts, const std::string& type)
{
    for (tchunk& p : parts)
        if (p.type == type)
            return p;
    throw std::runtime_error("no " + type + " chunk");
}

// The image data compressed again at another level.
std::vector<uint8_t> recompressed(const std::vector<uint8_t>& data, int level)
{
    std::vector<uint8_t> rows(1 << 20);
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(rows.data(), &size, data.data(), data.size()), Z_OK);
    std::vector<uint8_t> out(compressBound(size));
    uLongf packed = out.size();
    EXPECT_EQ(compress2(out.data(), &packed, rows.data(), size, level), Z_OK);
    out.resize(packed);
    return out;
}

// The files the encoder writes, indexed and RGB, black and of one pixel, are recognised as its own.
TEST_F(HostPng, RecognisesItsOwnFiles)
{
    constexpr int kSide = 17;
    std::vector<uint16_t> many(kSide * kSide);
    for (size_t i = 0; i < many.size(); i++)
        many[i] = static_cast<uint16_t>(i * 97 + 5);
    const std::vector<uint16_t> few = frame(1);
    const struct
    {
        const uint16_t* pixels;
        int stride, width, height;
        uint8_t type;
    } frames[] = {{few.data(), kStride, kWidth, kHeight, 3},
                  {many.data(), kSide, kSide, kSide, 2},
                  {nullptr, kStride, kWidth, kHeight, 3},
                  {few.data(), 1, 1, 1, 3}};
    for (const auto& f : frames) {
        const std::string file = path("frame-00001.png");
        ASSERT_TRUE(host_png_write(file.c_str(), f.pixels, f.stride, f.width, f.height));
        ASSERT_EQ(readbytes(file).at(25), f.type);
        EXPECT_TRUE(host_png_isframe(file.c_str())) << f.width << " x " << f.height << ", colour type " << int(f.type);
    }
}

// Anything else is not: no file, a folder, files that are no PNG, the encoder's files damaged in
// any byte, cut or longer, and sound PNGs that differ from the encoder's in one mark, their CRCs
// right: another compression level, another chunk, the image in two chunks, another bit depth,
// interlacing, a palette colour that RGB565 does not make or a palette colour twice.
TEST_F(HostPng, RecognisesNoOtherFile)
{
    EXPECT_FALSE(host_png_isframe(path("missing.png").c_str()));
    EXPECT_FALSE(host_png_isframe(folder.c_str()));
    const std::string other = path("other.png");
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'e', 'a', 'r', 'l', 'y'},
                                              std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}}) {
        writebytes(other, bytes);
        EXPECT_FALSE(host_png_isframe(other.c_str())) << bytes.size();
    }
    constexpr int kSide = 17;
    std::vector<uint16_t> many(kSide * kSide);
    for (size_t i = 0; i < many.size(); i++)
        many[i] = static_cast<uint16_t>(i * 97 + 5);
    const std::vector<uint16_t> few = frame(1);
    for (const bool indexed : {true, false}) {
        const std::string own = path("own.png");
        ASSERT_TRUE(indexed ? host_png_write(own.c_str(), few.data(), kStride, kWidth, kHeight)
                            : host_png_write(own.c_str(), many.data(), kSide, kSide, kSide));
        const std::vector<uint8_t> file = readbytes(own);
        ASSERT_TRUE(host_png_isframe(own.c_str()));
        ASSERT_EQ(assemble(chunks(file)), file);
        for (size_t i = 0; i < file.size(); i++) {
            std::vector<uint8_t> damaged = file;
            damaged[i] ^= 0x10;
            writebytes(other, damaged);
            EXPECT_FALSE(host_png_isframe(other.c_str())) << "byte " << i << " of " << file.size();
        }
        writebytes(other, std::vector<uint8_t>(file.begin(), file.end() - 1));
        EXPECT_FALSE(host_png_isframe(other.c_str()));
        std::vector<uint8_t> longer = file;
        longer.push_back(0);
        writebytes(other, longer);
        EXPECT_FALSE(host_png_isframe(other.c_str()));

        std::vector<std::vector<tchunk>> variants;
        const std::vector<tchunk> parts = chunks(file);
        variants.push_back(parts);
        part(variants.back(), "IDAT").data = recompressed(part(variants.back(), "IDAT").data, 9);
        variants.push_back(parts);
        variants.back().insert(variants.back().end() - 2, {"tEXt", {'S', 'o', 'f', 't', 'w', 'a', 'r', 'e', 0, 'x'}});
        variants.push_back(parts);
        std::vector<uint8_t>& image = part(variants.back(), "IDAT").data;
        const std::vector<uint8_t> tail(image.begin() + image.size() / 2, image.end());
        image.resize(image.size() / 2);
        variants.back().insert(variants.back().end() - 1, {"IDAT", tail});
        variants.push_back(parts);
        part(variants.back(), "IHDR").data[8] = 16;
        variants.push_back(parts);
        part(variants.back(), "IHDR").data[12] = 1;
        if (indexed) {
            variants.push_back(parts);
            part(variants.back(), "PLTE").data[0] |= 1;
            variants.push_back(parts);
            std::vector<uint8_t>& palette = part(variants.back(), "PLTE").data;
            std::copy(palette.begin(), palette.begin() + 3, palette.begin() + 3);
        }
        for (size_t i = 0; i < variants.size(); i++) {
            writebytes(other, assemble(variants[i]));
            EXPECT_FALSE(host_png_isframe(other.c_str())) << (indexed ? "indexed" : "RGB") << ", variant " << i;
        }
    }
}

// Frames one after another, each file read back as the frame it was given: the same frame
// again (whose file is not encoded anew), a frame one pixel away, black frames.
TEST_F(HostPng, EachFileHoldsItsFrame)
{
    std::vector<uint16_t> a = frame(1);
    std::vector<uint16_t> b = a;
    b[5 * kStride + 7] ^= 0x0821;
    std::vector<uint16_t> c = frame(40000);
    const std::vector<uint16_t>* frames[] = {&a, &a, &b, &a, nullptr, nullptr, &c, &c, nullptr, &a};
    const std::vector<uint16_t> black(kWidth * kHeight, 0);
    for (size_t i = 0; i < std::size(frames); i++) {
        const std::string file = path("frame-" + std::to_string(i) + ".png");
        ASSERT_TRUE(host_png_write(file.c_str(), frames[i] ? frames[i]->data() : nullptr, kStride, kWidth, kHeight))
            << i;
        EXPECT_EQ(read(file, kWidth, kHeight), frames[i] ? visible(frames[i]->data()) : black) << i;
    }
}

// Frames of other sizes, one after another from the same cells: a single pixel, odd widths
// whose rows do not end on a whole word, a row as wide as its stride, a column.
TEST_F(HostPng, EachSizeReadsBackPixelForPixel)
{
    const struct
    {
        int width, height, stride;
    } sizes[] = {{1, 1, 1}, {1, 1, 4}, {7, 3, 9}, {13, 5, 13}, {641, 2, 641}, {1, 9, 3}, {7, 3, 9}};
    for (const auto& size : sizes) {
        const std::vector<uint16_t> cells = frame(12345, size.stride, size.width, size.height);
        for (const uint16_t* pixels : {cells.data(), static_cast<const uint16_t*>(nullptr)}) {
            const std::string file = path("frame.png");
            ASSERT_TRUE(host_png_write(file.c_str(), pixels, size.stride, size.width, size.height)) << size.width;
            const std::vector<uint16_t> expected =
                pixels ? visible(pixels, size.stride, size.width, size.height)
                       : std::vector<uint16_t>(static_cast<size_t>(size.width) * size.height, 0);
            EXPECT_EQ(read(file, size.width, size.height), expected) << size.width << " x " << size.height;
        }
    }
}

// A frame of at most 256 colours is written with a palette, a frame of more as RGB; each reads
// back whole, and a frame after one that outgrew its palette halfway is indexed again.
TEST_F(HostPng, FramesOfFewColoursAreIndexed)
{
    constexpr int kSide = 17;
    const struct
    {
        int colours;
        uint8_t type; // 3 indexed, 2 RGB
    } cases[] = {{1, 3}, {256, 3}, {257, 2}, {289, 2}, {2, 3}, {256, 3}};
    for (const auto& c : cases) {
        std::vector<uint16_t> cells(kSide * kSide);
        for (size_t i = 0; i < cells.size(); i++)
            cells[i] = static_cast<uint16_t>((i % c.colours) * 97 + 5);
        const std::string file = path("frame.png");
        ASSERT_TRUE(host_png_write(file.c_str(), cells.data(), kSide, kSide, kSide));
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 25u);
        EXPECT_EQ(bytes[25], c.type) << c.colours;
        EXPECT_EQ(read(file, kSide, kSide), cells) << c.colours;
    }
}

// A frame's hash is the digest of the file written of it, whether asked before the file is
// written or after, for the same frame again or a new one; frames that differ in one pixel
// differ in their hash.
TEST_F(HostPng, HashIsTheWrittenFilesDigest)
{
    std::vector<uint16_t> a = frame(1);
    std::vector<uint16_t> b = a;
    b[3 * kStride + 2] ^= 0x0001;
    const std::vector<uint16_t>* frames[] = {&a, &a, &b, nullptr, &a};
    std::vector<std::string> hashes;
    for (size_t i = 0; i < std::size(frames); i++) {
        const uint16_t* pixels = frames[i] ? frames[i]->data() : nullptr;
        std::string before, after;
        ASSERT_TRUE(host_png_hash(pixels, kStride, kWidth, kHeight, &before)) << i;
        const std::string file = path("frame.png");
        ASSERT_TRUE(host_png_write(file.c_str(), pixels, kStride, kWidth, kHeight)) << i;
        ASSERT_TRUE(host_png_hash(pixels, kStride, kWidth, kHeight, &after)) << i;
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(before, host_sha256(bytes.data(), bytes.size())) << i;
        EXPECT_EQ(after, before) << i;
        hashes.push_back(before);
    }
    EXPECT_EQ(hashes[1], hashes[0]);
    EXPECT_NE(hashes[2], hashes[0]);
    EXPECT_NE(hashes[3], hashes[0]);
    EXPECT_EQ(hashes[4], hashes[0]);
    std::string hash;
    EXPECT_FALSE(host_png_hash(a.data(), kStride, 0, kHeight, &hash));
}

TEST_F(HostPng, RefusesWhatItCannotWrite)
{
    std::vector<uint16_t> a = frame(1);
    EXPECT_FALSE(host_png_write(path("missing/frame.png").c_str(), a.data(), kStride, kWidth, kHeight));
    EXPECT_FALSE(host_png_write(path("empty.png").c_str(), a.data(), kStride, 0, kHeight));
    EXPECT_FALSE(host_png_write(path("empty.png").c_str(), a.data(), kStride, kWidth, 0));
    EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
    // A frame whose name is taken by a folder is refused with the system's reason, and its
    // temporary goes: the test folder holds nothing else.
    std::filesystem::create_directory(path("taken.png"));
    errno = 0;
    EXPECT_FALSE(host_png_write(path("taken.png").c_str(), a.data(), kStride, kWidth, kHeight));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// The reader takes only sound files: a written frame with any one byte changed (each chunk's
// CRC covers it), cut short, or with bytes after its end is refused.
TEST_F(HostPng, ReaderRefusesDamagedFiles)
{
    std::vector<uint16_t> a = frame(1);
    ASSERT_TRUE(host_png_write(path("frame.png").c_str(), a.data(), kStride, kWidth, kHeight));
    std::ifstream in(path("frame.png"), std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zt_pngimage image;
    ASSERT_TRUE(zt_pngdecode(file, &image));
    for (size_t i = 0; i < file.size(); i++) {
        std::vector<uint8_t> damaged = file;
        damaged[i] ^= 0x10;
        EXPECT_FALSE(zt_pngdecode(damaged, &image)) << i;
    }
    EXPECT_FALSE(zt_pngdecode(std::vector<uint8_t>(file.begin(), file.end() - 1), &image));
    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    EXPECT_FALSE(zt_pngdecode(longer, &image));
}

class HostPngFrame : public ZtDriverTest, protected scratchfolder
{};

// A frame the engine drew (the heap graph over the screen, shown by a 2D flip) reads back from
// its file pixel for pixel.
TEST_F(HostPngFrame, ShownFrameReadsBackPixelForPixel)
{
    zt_driver_extsetint(zt_driverext_waitretrace, 0);
    zt_lowmem_drawheap();
    zt_screen_flush();
    const uint16_t* shown = host_vi_getshownframe();
    ASSERT_NE(shown, nullptr);
    const int width = host_vi_getwidth(), height = host_vi_getheight(), stride = host_vi_getstride();
    ASSERT_TRUE(host_png_write(path("frame.png").c_str(), shown, stride, width, height));
    EXPECT_EQ(read(path("frame.png"), width, height), visible(shown, stride, width, height));
}
} // namespace
