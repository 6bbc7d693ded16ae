#include "engine/platform/wii/host/host_png.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 20;
constexpr int kHeight = 10;
constexpr int kStride = 32;

class HostPng : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("host_png_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The pixels of a written file as RGB565, read back through libpng; empty when unreadable.
    static std::vector<uint16_t> read(const std::string& file)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str()))
            return {};
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
        if (image.width != kWidth || image.height != kHeight ||
            !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            return {};
        std::vector<uint16_t> pixels;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            // Each channel came from the frame by shifts alone: its low bits are clear.
            if ((rgb[i] & 7) != 0 || (rgb[i + 1] & 3) != 0 || (rgb[i + 2] & 7) != 0)
                return {};
            pixels.push_back(static_cast<uint16_t>(rgb[i] << 8 | rgb[i + 1] << 3 | rgb[i + 2] >> 3));
        }
        return pixels;
    }

    // A frame whose pixels all differ, rows kStride apart with the cells past the width filled
    // with a colour that must not show.
    static std::vector<uint16_t> frame(uint16_t seed)
    {
        std::vector<uint16_t> cells(kStride * kHeight, 0xFFFF);
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
                cells[y * kStride + x] = static_cast<uint16_t>(seed + y * 2113 + x * 37);
        return cells;
    }

    static std::vector<uint16_t> visible(const std::vector<uint16_t>& cells)
    {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < kHeight; y++)
            pixels.insert(pixels.end(), cells.begin() + y * kStride, cells.begin() + y * kStride + kWidth);
        return pixels;
    }

    std::filesystem::path folder;
};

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
        EXPECT_EQ(read(file), frames[i] ? visible(*frames[i]) : black) << i;
    }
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
} // namespace
