#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <filesystem>
#include <string>

namespace {
constexpr uint64_t kPixels = 640 * 528;

class StrapTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        std::filesystem::create_directories(disc.path() + "/wii");
    }
    void TearDown() override
    {
        host_sc_setlanguage(1);
        ZtDriverTest::TearDown();
    }
    // A one-colour picture for the strap picture letter of the language.
    void picture(char letter, const char* language, int red, int green)
    {
        zt_tbitmap* b = zt_bitmap_create("strap", 2, 2, 16);
        for (int i = 0; i < 4; i++)
            zt_bitmap_drawpixel(b, i % 2, i / 2, 255, red, green, 0, 0, 255, 255, 255, 255);
        std::string name = std::string("wii/strap") + letter + "_" + language + ".pkd";
        zt_bitmap_save(b, name.c_str());
        zt_bitmap_free(b);
    }
    zt_testfolder disc;
};

// The pictures shown, frame by frame: 'a' (red), 'b' (green), 'f' for a fade step between
// black and them, '0' for black.
std::string sequence()
{
    std::string shown;
    for (const zt_testframe& f : zt_testframes())
        shown += f.brightness == 0              ? '0'
                 : f.brightness == 31 * kPixels ? 'a'
                 : f.brightness == 63 * kPixels ? 'b'
                                                : 'f';
    return shown;
}

std::string repeat(char c, size_t n) { return std::string(n, c); }

TEST_F(StrapTest, WithoutAPressTheSequenceLastsItsFullFrameTime)
{
    picture('a', "english", 255, 0);
    picture('b', "english", 0, 255);
    zt_driver_extrun(zt_driverext_strapscreens);
    // Frames of 20 ms: 500 ms of fade (the first frame black), 4 x 5,000 ms of pictures, 500 ms
    // of fade out (its first frame still at full light), then the black frame.
    const std::string expected = "0" + repeat('f', 24) + repeat('a', 250) + repeat('b', 250) + repeat('a', 250) +
                                 repeat('b', 251) + repeat('f', 24) + "0";
    EXPECT_EQ(sequence(), expected);
    const auto& f = zt_testframes();
    for (size_t i = 1; i < 25; i++)
        EXPECT_GT(f[i].brightness, f[i - 1].brightness) << i;
    for (size_t i = 1026; i < 1050; i++)
        EXPECT_LT(f[i].brightness, f[i - 1].brightness) << i;
    EXPECT_EQ(ptr_tlowdriverglobal.flags & ZT_LOWDRIVER_HOMEBLOCKED, 0u);
}

TEST_F(StrapTest, APressHeldFromTheStartCountsOnlyAfterTheFirst1200Ms)
{
    picture('a', "english", 255, 0);
    picture('b', "english", 0, 255);
    host_pad_getremote(0).hold = HOST_PAD_A;
    zt_driver_extrun(zt_driverext_strapscreens);
    // 61 frames of 20 ms pass 1,200 ms; then picture A fades out.
    const std::string shown = sequence();
    EXPECT_EQ(shown.substr(0, 25 + 61), "0" + repeat('f', 24) + repeat('a', 61));
    EXPECT_EQ(shown.size(), 25u + 61u + 1u + 24u + 1u);
    for (size_t i = 86; i < shown.size(); i++)
        EXPECT_LE(zt_testframes()[i].brightness, 31 * kPixels) << i;
}

TEST_F(StrapTest, APressDuringPictureBFadesItOutAtOnce)
{
    picture('a', "english", 255, 0);
    picture('b', "english", 0, 255);
    zt_testonretrace() = [](uint32_t) {
        if (zt_testframes().size() == 300)
            host_pad_getremote(0).hold = HOST_PAD_B;
    };
    zt_driver_extrun(zt_driverext_strapscreens);
    // The press is read at the flip of frame 301, which ends B; B then fades out.
    const std::string shown = sequence();
    EXPECT_EQ(shown.substr(275, 27), repeat('b', 27));
    EXPECT_EQ(shown.size(), 302u + 24u + 1u);
    const auto& f = zt_testframes();
    EXPECT_GT(f[302].brightness, 31 * kPixels);
    for (size_t i = 303; i < f.size(); i++)
        EXPECT_LT(f[i].brightness, f[i - 1].brightness) << i;
}

TEST_F(StrapTest, LanguagesPickTheirPictures)
{
    struct languagecase
    {
        int language;
        const char* pictures;
    };
    const languagecase cases[] = {{0, "japanese"}, {7, "chinese"}, {8, "chinese"}, {9, "korean"}, {12, "english"}};
    for (const languagecase& c : cases) {
        zt_testfolder languagedisc;
        std::filesystem::create_directories(languagedisc.path() + "/wii");
        picture('a', c.pictures, 255, 0);
        picture('b', c.pictures, 0, 255);
        host_sc_setlanguage(c.language);
        zt_testframes().clear();
        // A press once B has shown ends the sequence early.
        zt_testonretrace() = [](uint32_t) {
            host_pad_getremote(0).hold = zt_testframes().size() == 300 ? HOST_PAD_A : 0;
        };
        zt_driver_extrun(zt_driverext_strapscreens);
        EXPECT_EQ(sequence().substr(25, 260), repeat('a', 250) + repeat('b', 10)) << c.language;
    }
}

// A picture missing from the disc leaves the screen black for its time: the sequence keeps
// its length.
TEST_F(StrapTest, MissingPicturesKeepTheTiming)
{
    picture('b', "english", 0, 255);
    zt_driver_extrun(zt_driverext_strapscreens);
    const std::string expected =
        repeat('0', 275) + repeat('b', 250) + repeat('0', 250) + repeat('b', 251) + repeat('f', 24) + "0";
    EXPECT_EQ(sequence(), expected);
}

// HOME is one of the buttons that skip the pictures; it opens no menu meanwhile.
TEST_F(StrapTest, HomeOpensNothingDuringTheSequence)
{
    picture('a', "english", 255, 0);
    picture('b', "english", 0, 255);
    zt_testonretrace() = [](uint32_t) {
        size_t n = zt_testframes().size();
        if (n == 100)
            host_pad_getremote(0).hold = HOST_PAD_HOME;
        if (n == 101)
            host_pad_getremote(0).hold = 0;
    };
    zt_driver_extrun(zt_driverext_strapscreens);
    EXPECT_EQ(zt_testframes().size(), 101u + 1u + 24u + 1u);
    EXPECT_FALSE(host_hbm_getstate().created);
    EXPECT_EQ(ptr_tlowdriverglobal.flags & ZT_LOWDRIVER_HOMEBLOCKED, 0u);
}
} // namespace
