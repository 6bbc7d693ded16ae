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

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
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
