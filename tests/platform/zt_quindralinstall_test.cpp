#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {
class QuindralInstallTest : public ZtDriverTest
{
protected:
    void TearDown() override
    {
        zt_quindral_uninstall();
        ZtDriverTest::TearDown();
    }
};

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// A red picture of 4 x 4 pixels.
zt_tbitmap* redpicture(int bits)
{
    zt_tbitmap* red = zt_bitmap_create("red", 4, 4, bits);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            zt_bitmap_drawpixel(red, x, y, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    return red;
}

constexpr int kSwapped = static_cast<int>(static_cast<uint32_t>(zt_quindral_embeddedmode) >> 16 |
                                          static_cast<uint32_t>(zt_quindral_embeddedmode) << 16);

TEST_F(QuindralInstallTest, SplashFadesInForHalfASecondAndHoldsForOne)
{
    zt_testfolder disc;
    EXPECT_EQ(zt_quindral_install(0), 1);
    // Frames of 20 ms: the fade adds 10 to its alpha each frame (256 / 10: 26 frames), the hold
    // counts 512 the same way (52 frames).
    const auto& frames = zt_testframes();
    ASSERT_EQ(frames.size(), 26u + 52u);
    EXPECT_EQ(frames[0].brightness, 0u);
    for (size_t i = 1; i < 26; i++)
        EXPECT_GT(frames[i].brightness, frames[i - 1].brightness) << i;
    for (size_t i = 27; i < frames.size(); i++)
        EXPECT_EQ(frames[i].hash, frames[26].hash) << i;
    EXPECT_GT(frames[26].brightness, frames[25].brightness);
    EXPECT_TRUE(output().printed("Quindral Zt 3d game engine"));
}

TEST_F(QuindralInstallTest, ModeWordDecidesBannerAndSplash)
{
    struct modecase
    {
        const char* name;
        int word;
        bool console;
        bool banner;
    };
    const modecase cases[] = {
        {"embedded", zt_quindral_embeddedmode, false, true},
        {"swapped", kSwapped, false, true},
        {"console", 0, true, false},
    };
    for (const modecase& c : cases) {
        zt_testfolder disc;
        output().clear();
        zt_testframes().clear();
        if (c.console)
            hook("zt_driver_isconsolemodecb", consolemode);
        EXPECT_EQ(zt_quindral_install(c.word), 1) << c.name;
        EXPECT_TRUE(zt_testframes().empty()) << c.name;
        EXPECT_EQ(output().printed("Quindral Zt 3d game engine"), c.banner) << c.name;
        zt_quindral_uninstall();
    }
}

TEST_F(QuindralInstallTest, BuiltInArchiveServesOnlyTheInstall)
{
    zt_testfolder disc;
    EXPECT_GT(zt_quindral_getfilebuffersize(), 0);
    zt_quindral_install(kSwapped);
    EXPECT_EQ(zt_filevirtual_getnamedfilevirtual("quindral_filebuffer.dsk"), nullptr);
    EXPECT_LT(zt_filememory_find("quindral_filebuffer.dsk", true), 0);
    EXPECT_EQ(zt_file_getsize("splashscreen.pkd"), 0);
    // Mounted again, it holds the splash picture and the mouse cursor.
    zt_filememory_directinstall("quindral_filebuffer.dsk", zt_quindral_getfilebufferpointer(),
                                zt_quindral_getfilebuffersize());
    zt_tfilevirtual* archive = zt_filevirtual_insert("quindral_filebuffer.dsk", 0);
    ASSERT_NE(archive, nullptr);
    for (const char* name : {"splashscreen.pkd", "winbox/cursor.pkd"}) {
        zt_tbitmap* picture = zt_bitmap_load(name);
        EXPECT_NE(picture, nullptr) << name;
        zt_bitmap_free(picture);
    }
    zt_filevirtual_delete(archive);
    zt_filememory_uninstall("quindral_filebuffer.dsk");
}

TEST_F(QuindralInstallTest, SplashOnTheDiscWinsOverTheBuiltInOne)
{
    zt_testfolder disc;
    zt_tbitmap* red = redpicture(16);
    zt_bitmap_save(red, "splashscreen.pkd");
    zt_bitmap_free(red);
    zt_quindral_install(0);
    ASSERT_FALSE(zt_testframes().empty());
    // Red 248 (31 in five bits) over the whole 640 x 528 frame, under the name texts that the
    // toolkit's fonts print in white: they add their green and blue on a few percent of it.
    const uint64_t allred = 31u * 640u * 528u;
    EXPECT_GE(zt_testframes().back().brightness, allred);
    EXPECT_LT(zt_testframes().back().brightness, allred + (63u + 31u) * 640u * 528u / 20u);
}

TEST_F(QuindralInstallTest, FirstScreenModeComesFromTheStartupOption)
{
    struct screencase
    {
        const char* value;
        int width, height;
    };
    const screencase cases[] = {{"640,528,16", 640, 528}, {"0,528,16", 800, 600}, {"640,0,16,\"wii\"", 800, 600}};
    // The console registers its own mode only; a host with an 800 x 600 mode as well.
    zt_screen_insertmode(800, 600, 16, 0, nullptr, nullptr, "wii");
    for (const screencase& c : cases) {
        zt_testfolder disc;
        zt_tfield* field = zt_field_new();
        zt_field_insertkey(field, "quindral_startupscreen", c.value, "string");
        zt_sys_setfield(field);
        zt_quindral_install(zt_quindral_embeddedmode);
        // The host's field stays the system field, completed with the other options.
        EXPECT_EQ(zt_sys_getfield(), field) << c.value;
        EXPECT_EQ(zt_field_getnbkey(field), 57) << c.value;
        EXPECT_EQ(zt_screen_getsizex(), c.width) << c.value;
        EXPECT_EQ(zt_screen_getsizey(), c.height) << c.value;
        EXPECT_EQ(zt_screen_getbitpixel(), 16) << c.value;
        zt_quindral_uninstall();
    }
}

// A boot script whose "startup" and "main" answer the given mode words.
std::string bootscript(int startup, int main)
{
    return "class boot\nlabel startup\n  return " + std::to_string(startup) + "\nlabel main\n  return " +
           std::to_string(main) + "\n";
}

const char kPlugin[] = "class plug\nlabel install\n  return 5\nlabel uninstall\n  return 0\nlabel getname\n"
                       "  return 0\nlabel main\n  return 0\n";

// The boot script steers the start: its "startup" can suppress the splash, its "main" refuses the
// start (0) or skips the plug-in script (the embedded-mode value); embedded mode ignores it.
TEST_F(QuindralInstallTest, BootScriptDecidesSplashStartAndPlugin)
{
    struct bootcase
    {
        const char* name;
        int word, startup, main;
        int result;
        bool splash;
        int plugins;
    };
    const int e = zt_quindral_embeddedmode;
    const bootcase cases[] = {
        {"start", 0, 1, 1, 1, true, 1},           {"no splash", 0, kSwapped, 1, 1, false, 1},
        {"refused", 0, kSwapped, 0, 0, false, 0}, {"no plug-in", 0, kSwapped, e, 1, false, 0},
        {"embedded", e, 0, 0, 1, false, 0},
    };
    for (const bootcase& c : cases) {
        zt_testfolder disc;
        disc.write("init.vek", bootscript(c.startup, c.main));
        disc.write("plugin.vek", kPlugin);
        zt_testframes().clear();
        EXPECT_EQ(zt_quindral_install(c.word), c.result) << c.name;
        EXPECT_EQ(zt_testframes().empty(), !c.splash) << c.name;
        EXPECT_EQ(zt_quindral_getnbplugin(), c.plugins) << c.name;
        zt_quindral_uninstall();
    }
}

// A compiled boot script wins over the source; a source that does not compile counts as none,
// and is named as the one that failed.
TEST_F(QuindralInstallTest, BootScriptsAreTakenInTheirOrder)
{
    zt_testfolder disc;
    disc.write("refuse.vek", bootscript(kSwapped, 0));
    zt_vek_install();
    zt_tvek* refusing = zt_vektools_compile("refuse.vek");
    ASSERT_NE(refusing, nullptr);
    ASSERT_EQ(zt_vek_save(refusing, "init.vex"), 0);
    zt_vek_uninstall();
    disc.write("init.vek", bootscript(kSwapped, 1));
    EXPECT_EQ(zt_quindral_install(0), 0);
    EXPECT_EQ(zt_quindral_getloadfailure(), nullptr);
    zt_quindral_uninstall();

    // The host learns which boot script failed.
    std::filesystem::remove(disc.path() + "/init.vex");
    disc.write("init.vek", "class boot\nlabel main\n  nosuchstatement 0\n");
    zt_testframes().clear();
    EXPECT_EQ(zt_quindral_install(0), 1);
    EXPECT_FALSE(zt_testframes().empty());
    EXPECT_STREQ(zt_quindral_getloadfailure(), "init.vek");
    zt_quindral_uninstall();
    std::filesystem::remove(disc.path() + "/init.vek");
    EXPECT_EQ(zt_quindral_install(0), 1);
    EXPECT_EQ(zt_quindral_getloadfailure(), nullptr);
}
} // namespace

namespace {
using QuindralCommandTest = ZtDriverTest;

// A picture named on the command line is shown over the whole screen, from its own folder, under
// the pointer until a button is pressed.
TEST_F(QuindralCommandTest, PicturesAreShownUntilAButtonIsPressed)
{
    zt_testfolder disc;
    std::filesystem::create_directories(disc.path() + "/sub");
    zt_tbitmap* red = redpicture(24);
    zt_bitmap_saveall(red, "sub/red.tga");
    zt_bitmap_free(red);
    // The retraces move the pointer and press A: input comes to this wait.
    host_os_setinputcomes(true);
    uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 5)
            host_pad_getremote(0).pos[0] = 0.5f;
        if (count == start + 10)
            host_pad_getremote(0).hold = HOST_PAD_A;
    };
    EXPECT_EQ(zt_quindral_command("sub/RED.TGA extra"), 1);
    // The picture keeps its size (its canvas grows, unscaled) and the pointer has left its corner.
    const uint16_t* shown = host_vi_getshownframe();
    int stride = host_vi_getstride();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown[3 * stride + 3], 0xF800);
    EXPECT_EQ(shown[0], 0xF800);
    EXPECT_EQ(shown[4 * stride + 4], 0);
    EXPECT_EQ(shown[8], 0);
    char directory[512];
    zt_file_getcurrentdirectory(directory);
    EXPECT_STREQ(directory, "/sub");
    zt_file_setcurrentdirectory("/");
    EXPECT_EQ(zt_quindral_command("missing.tga"), 0);
    EXPECT_EQ(zt_quindral_command(""), 0);
}
} // namespace
