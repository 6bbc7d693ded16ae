#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_filesizelimit.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using LowdriverTest = ZtDriverTest;

TEST_F(LowdriverTest, FlipWritesTheBackBufferAsShiftedChannels)
{
    auto* back = static_cast<unsigned char*>(zt_screen_getbuffer());
    back[0] = 0xFF;
    back[1] = 0xFF;
    back[2] = 0x00;
    back[3] = 0xF8;
    zt_driver_extsetint(zt_driverext_waitretrace, 0);
    uint32_t before = host_vi_getretracecount();
    zt_lowdriver::screenflush2d();
    const uint16_t* shown = host_vi_getshownframe();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown[0], 0xFFFF);
    EXPECT_EQ(shown[1], 0xF800);
    EXPECT_EQ(host_vi_getretracecount(), before + 1);
    // Two flips show buffer 2, then buffer 1.
    EXPECT_EQ(shown, ptr_tlowdriverglobal.framebuffer2);
    zt_lowdriver::screenflush3d();
    EXPECT_EQ(host_vi_getshownframe(), ptr_tlowdriverglobal.framebuffer1);
}

TEST_F(LowdriverTest, FrameTimerEdges)
{
    EXPECT_EQ(zt_driver_gettimer(), 30);
    zt_lowdriver::updatetimer();
    EXPECT_EQ(zt_driver_gettimer(), 30);
    zt_driver_settimer();
    EXPECT_EQ(zt_driver_gettimer(), 14);
    uint64_t t = host_os_gettime();
    host_os_settime(t + 3 * HOST_OS_TICKSPERMILLISECOND);
    zt_lowdriver::updatetimer();
    EXPECT_EQ(zt_driver_gettimer(), 7);
    host_os_settime(host_os_gettime() + 5000 * HOST_OS_TICKSPERMILLISECOND);
    zt_lowdriver::updatetimer();
    EXPECT_EQ(zt_driver_gettimer(), 2000);
    zt_driver_resettimer();
}

// Measured frames from a scripted clock: the timer is switched to measured time at the first
// time, then each further time is one flip. The flip after a corrected one measures from the
// clock, so a correction never carries into the frames after it.
TEST_F(LowdriverTest, MeasuredFramesFollowTheClockAfterACorrection)
{
    constexpr int64_t kWrap = int64_t{1} << 32;
    struct
    {
        const char* name;
        int64_t start;
        std::vector<int64_t> flips;
        std::vector<int> durations;
    } cases[] = {
        {"a stall", 1000, {1016, 11016, 11032, 11048}, {16, 2000, 16, 16}},
        {"the clock steps back", 5000, {5020, 4020, 4060, 4110, 4170}, {20, 20, 40, 50, 60}},
        {"a short frame sleeps to 7 ms", 100, {103, 117}, {7, 10}},
        {"the clock passes 2^31 ms",
         (int64_t{1} << 31) - 10,
         {(int64_t{1} << 31) + 10, (int64_t{1} << 31) + 30},
         {20, 20}},
        {"the clock wraps at 2^32 ms", kWrap - 10, {kWrap + 10, kWrap + 30}, {20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_driver_resettimer();
        host_os_settime(static_cast<uint64_t>(c.start) * HOST_OS_TICKSPERMILLISECOND);
        zt_driver_settimer();
        std::vector<int> durations;
        for (int64_t t : c.flips) {
            host_os_settime(static_cast<uint64_t>(t) * HOST_OS_TICKSPERMILLISECOND);
            zt_lowdriver::updatetimer();
            durations.push_back(zt_driver_gettimer());
            EXPECT_EQ(zt_driver_getftimer(), static_cast<float>(zt_driver_gettimer()));
        }
        EXPECT_EQ(durations, c.durations);
    }
    zt_driver_resettimer();
    // The clock back at 0, so that the audio stand-in does not mix the weeks it passed.
    host_os_settime(0);
}

// The fixed step advances the frame clock past 2^31 ms and round 2^32 ms as the console's 32-bit
// counter does, 30 ms a frame.
TEST_F(LowdriverTest, FixedStepClockWrapsAsA32BitCounter)
{
    auto& d = ptr_tlowdriverglobal;
    for (uint32_t start : {0x7FFFFFF8u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(start);
        d.currenttime = start;
        zt_lowdriver::updatetimer();
        EXPECT_EQ(d.previoustime, start);
        EXPECT_EQ(d.currenttime, start + 30u);
        EXPECT_EQ(zt_driver_gettimer(), 30);
    }
}

TEST_F(LowdriverTest, PointerSmoothsSmallMovesOnly)
{
    auto& d = ptr_tlowdriverglobal;
    struct
    {
        int from, to, expected;
    } cases[] = {{300, 330, 307}, {300, 400, 400}};
    for (auto c : cases) {
        host_pad_status s{};
        d.pointer[1][0] = c.from;
        s.pos[0] = (static_cast<float>(c.to) - 320.0f + 0.5f) / 320.0f;
        host_pad_getremote(1) = host_pad_remote{};
        host_pad_getremote(1).connected = true;
        host_pad_getremote(1).pos[0] = s.pos[0];
        zt_lowdriver::readjoystick();
        EXPECT_EQ(d.pointer[1][0], c.expected) << c.to;
    }
}

TEST_F(LowdriverTest, ChannelWordAHoldsATextOnlyAfterANameWasSet)
{
    zt_testfolder disc;
    host_nand_setroot((disc.path() + "/nand").c_str());
    std::filesystem::create_directories(disc.path() + "/nand");
    disc.write("nand/x.sav", "keep");
    zt_driver_extsetint(zt_driverext_checkbytes, 120);
    zt_driver_extrun(zt_driverext_deletesave);
    EXPECT_EQ(disc.read("nand/x.sav"), "keep");
    char name[] = "x";
    zt_driver_extsetvoid(zt_driverext_deletesave, name);
    zt_driver_extrun(zt_driverext_deletesave);
    EXPECT_EQ(disc.read("nand/x.sav"), "");
    host_nand_setroot("nand");
}

// The internal memory's folder is made by the first save, not by reads: a load from a folder
// that is not there finds no file and leaves nothing behind. A folder that is a file, or that
// could not be made, fails every access.
TEST_F(LowdriverTest, OnlyASaveMakesTheInternalMemorysFolder)
{
    zt_testfolder disc;
    const std::string nand = disc.path() + "/nand";
    host_nand_setroot(nand.c_str());
    void* data = nullptr;
    int size = 0;
    EXPECT_EQ(zt_lowdriver_memorycardload("QURN", &data, &size), 0);
    EXPECT_EQ(zt_driver_extgetint(zt_driverext_savestatus), 1);
    EXPECT_FALSE(std::filesystem::exists(nand));
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURN", "abcd", 4), 1);
    EXPECT_EQ(disc.read("nand/QURN.sav"), "abcd");

    disc.write("file", "a file, not a folder");
    for (const char* folder : {"/file", "/file/nand"}) {
        SCOPED_TRACE(folder);
        host_nand_setroot((disc.path() + folder).c_str());
        EXPECT_EQ(zt_lowdriver_memorycardload("QURN", &data, &size), -1);
        EXPECT_EQ(zt_lowdriver_memorycardsave("QURN", "abcd", 4), -1);
        EXPECT_EQ(zt_driver_extgetint(zt_driverext_savestatus), 2);
    }
    EXPECT_EQ(disc.read("file"), "a file, not a folder");
    host_nand_setroot("nand");
}

// A save whose file name is taken by a folder (empty, or holding the user's files) fails as a
// full disc does, with the internal memory's fatal result and the file named, and never removes
// the folder; a load of it fails too rather than finding no save. The banner alike.
TEST_F(LowdriverTest, ASaveWhoseNameIsAFolderFailsAndKeepsTheFolder)
{
    for (const char* name : {"QURN", "banner.bin"}) {
        for (bool holds : {false, true}) {
            SCOPED_TRACE(std::string(name) + (holds ? ", the folder holds a file" : ""));
            zt_testfolder disc;
            const std::string file = std::string(name) == "QURN" ? "QURN.sav" : name;
            const std::string taken = disc.path() + "/nand/" + file;
            host_nand_setroot((disc.path() + "/nand").c_str());
            std::filesystem::create_directories(taken);
            if (holds)
                disc.write("nand/" + file + "/mine.txt", "the user's own file");
            EXPECT_EQ(zt_lowdriver_memorycardsave(name, "abcd", 4), -1);
            EXPECT_EQ(zt_driver_extgetint(zt_driverext_savestatus), 2);
            EXPECT_EQ(zt_driver_extgetint(zt_driverext_saveerror), HOST_NAND_UNKNOWN);
            EXPECT_EQ(host_nand_getfailure().rfind("cannot ", 0), 0u) << host_nand_getfailure();
            EXPECT_NE(host_nand_getfailure().find(" '" + taken + "' (Is a directory)"), std::string::npos)
                << host_nand_getfailure();
            void* data = nullptr;
            int size = 0;
            EXPECT_EQ(zt_lowdriver_memorycardload(name, &data, &size), -1);
            EXPECT_EQ(zt_driver_extgetint(zt_driverext_saveerror), HOST_NAND_UNKNOWN);
            EXPECT_TRUE(std::filesystem::is_directory(taken));
            if (holds) {
                EXPECT_EQ(disc.read("nand/" + file + "/mine.txt"), "the user's own file");
            }
        }
    }
    host_nand_setroot("nand");
}

// Whether the folder can hold the saves is found by making a folder where the saves would go,
// and removing it: the permission bits do not tell it (root may write anywhere, yet nothing can
// be made in /proc). The check leaves nothing behind.
TEST_F(LowdriverTest, InternalMemoryFolderThatCannotBeMadeIsFoundBeforeASave)
{
    zt_testfolder disc;
    disc.write("file", "a file, not a folder");
    std::filesystem::create_symlink("made/nand", disc.path() + "/dangling");
    std::filesystem::create_symlink("file/nand", disc.path() + "/tofile");
    std::filesystem::create_symlink("loop", disc.path() + "/loop");
    const struct
    {
        std::string folder;
        host_nand_rootstate state;
    } cases[] = {
        {disc.path() + "/nand", HOST_NAND_ROOTSERVES},
        {disc.path() + "/a/b/nand", HOST_NAND_ROOTSERVES},
        {disc.path(), HOST_NAND_ROOTSERVES},
        {disc.path() + "/file", HOST_NAND_ROOTNOTAFOLDER},
        {disc.path() + "/file/nand", HOST_NAND_ROOTCANNOTBEMADE},
        {"/proc/zt-nand", HOST_NAND_ROOTCANNOTBEMADE},
        {"/proc", HOST_NAND_ROOTNOTWRITABLE},
        // A link that names nothing yet is answered for the folder it names; a loop of links,
        // or a folder below one, can never be reached.
        {disc.path() + "/dangling", HOST_NAND_ROOTSERVES},
        {disc.path() + "/tofile", HOST_NAND_ROOTCANNOTBEMADE},
        {disc.path() + "/loop", HOST_NAND_ROOTLINKLOOP},
        {disc.path() + "/loop/nand", HOST_NAND_ROOTLINKLOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.folder.rfind("/proc", 0) == 0 && !std::filesystem::exists("/proc/self"))
            continue;
        host_nand_setroot(c.folder.c_str());
        EXPECT_EQ(host_nand_getrootstate(), c.state);
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disc.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dangling", "file", "loop", "tofile"}));
    host_nand_setroot("nand");
}

// An internal-memory folder that is a symbolic link naming nothing yet is written through: the
// first save makes the folder it names (the folders above too), and the link stays.
TEST_F(LowdriverTest, ASaveMakesTheFolderALinkNames)
{
    zt_testfolder disc;
    std::filesystem::create_symlink("made/nand", disc.path() + "/link");
    host_nand_setroot((disc.path() + "/link").c_str());
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURN", "abcd", 4), 1);
    EXPECT_EQ(disc.read("made/nand/QURN.sav"), "abcd");
    EXPECT_TRUE(std::filesystem::is_symlink(disc.path() + "/link"));
    host_nand_setroot("nand");
}

TEST_F(LowdriverTest, SaveChecksRoomBeforeDeletingAnOldFileOfAnotherSize)
{
    zt_testfolder disc;
    host_nand_setroot((disc.path() + "/nand").c_str());
    zt_driver_extsetint(zt_driverext_bannericons, 4);
    ASSERT_EQ(zt_lowdriver_memorycardsave("QURNPROFILE", "abcd", 4), 1);
    EXPECT_EQ(disc.read("nand/QURNPROF.sav"), "abcd");
    // The new file needs its block and the banner's three; the old file gives its block and its
    // inode back.
    host_nand_setfree(2, 100);
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURNPROFILE", "abcdefgh", 8), 0);
    EXPECT_EQ(zt_driver_extgetint(zt_driverext_savestatus), 3);
    EXPECT_EQ(disc.read("nand/QURNPROF.sav"), "abcd");
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURNOTHER", "abcdefgh", 8), 0);
    host_nand_setfree(3, 1);
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURNOTHER", "abcdefgh", 8), 0);
    EXPECT_EQ(zt_lowdriver_memorycardsave("QURNPROFILE", "abcdefgh", 8), 1);
    void* data = nullptr;
    int size = 0;
    EXPECT_EQ(zt_lowdriver_memorycardload("QURNPROFILE", &data, &size), 1);
    EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(size)), "abcdefgh");
    zt_mem_deallocdebug(data, __FILE__, __LINE__);
    host_nand_setfree(0x7FFFFFFF, 0x7FFFFFFF);
    host_nand_setroot("nand");
}

// A save that the host cannot write whole (a full disc) fails and keeps the old save file as it
// was, with nothing written beside it.
TEST_F(LowdriverTest, ASaveTheDiscCannotHoldKeepsTheOldFile)
{
    zt_testfolder disc;
    host_nand_setroot((disc.path() + "/nand").c_str());
    const std::string old(256, 'a');
    ASSERT_EQ(zt_lowdriver_memorycardsave("QURN", old.data(), 256), 1);
    {
        zt_filesizelimit limit(128);
        EXPECT_EQ(zt_lowdriver_memorycardsave("QURN", std::string(256, 'b').data(), 256), -1);
    }
    EXPECT_EQ(disc.read("nand/QURN.sav"), old);
    for (const auto& entry : std::filesystem::directory_iterator(disc.path() + "/nand"))
        EXPECT_EQ(entry.path().extension(), ".sav") << entry.path();
    host_nand_setroot("nand");
}

// A save file or banner that fails on its way, whatever the old file's size (the same, so that it
// is written over, or another, so that it is deleted and created anew): without room, with the
// disc full from the first byte (the close fails) or halfway (a write fails), or with no folder
// for the banner's temporary. The old file stays as it was, no other file is left, and the host
// names the file and the reason. Each done again without the failure replaces the old file.
TEST_F(LowdriverTest, ASaveThatFailsKeepsTheOldFileAndBanner)
{
    enum failure
    {
        kNoRoom,
        kFullAtOnce,
        kFullHalfway,
        kNoTemporaryFolder
    };
    const struct
    {
        const char* name;
        const char* file;
        int oldsize;
        failure fails;
        int result;
    } cases[] = {
        // A save file of the same size is written over without a room check.
        {"QURN", "QURN.sav", 12000, kFullAtOnce, -1},
        {"QURN", "QURN.sav", 12000, kFullHalfway, -1},
        {"QURN", "QURN.sav", 100, kNoRoom, 0},
        {"QURN", "QURN.sav", 100, kFullAtOnce, -1},
        {"QURN", "QURN.sav", 100, kFullHalfway, -1},
        {"banner.bin", "banner.bin", 12000, kNoRoom, 0},
        {"banner.bin", "banner.bin", 12000, kFullAtOnce, -1},
        {"banner.bin", "banner.bin", 12000, kFullHalfway, -1},
        {"banner.bin", "banner.bin", 100, kFullAtOnce, -1},
        {"banner.bin", "banner.bin", 100, kNoTemporaryFolder, -1},
    };
    const std::string fresh(12000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " over " + std::to_string(c.oldsize) + " bytes, failure " +
                     std::to_string(c.fails));
        zt_testfolder disc;
        host_nand_setroot((disc.path() + "/nand").c_str());
        std::filesystem::create_directories(disc.path() + "/nand");
        const std::string old(static_cast<size_t>(c.oldsize), 'o');
        disc.write(std::string("nand/") + c.file, old);
        if (c.fails == kNoTemporaryFolder)
            disc.write("nand/tmp", "a file where the console's tmp folder goes");
        if (c.fails == kNoRoom)
            host_nand_setfree(0, 0);
        {
            zt_filesizelimit limit(c.fails == kFullAtOnce ? 0 : c.fails == kFullHalfway ? 6000 : RLIM_INFINITY);
            EXPECT_EQ(zt_lowdriver_memorycardsave(c.name, fresh.data(), 12000), c.result);
        }
        host_nand_setfree(0x7FFFFFFF, 0x7FFFFFFF);
        EXPECT_EQ(disc.read(std::string("nand/") + c.file), old);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(disc.path() + "/nand"))
            if (!entry.is_directory())
                files.push_back(entry.path().lexically_relative(disc.path() + "/nand").string());
        std::vector<std::string> expected = {c.file};
        if (c.fails == kNoTemporaryFolder)
            expected.push_back("tmp");
        EXPECT_EQ(files, expected);
        const std::string& failure = host_nand_getfailure();
        if (c.fails == kFullAtOnce || c.fails == kFullHalfway) {
            EXPECT_NE(failure.find(std::string(c.file) + "' (File too large)"), std::string::npos) << failure;
        } else if (c.fails == kNoTemporaryFolder) {
            EXPECT_EQ(failure.rfind("cannot write '" + disc.path() + "/nand/tmp/banner.bin' (", 0), 0u) << failure;
            continue;
        }
        EXPECT_EQ(zt_lowdriver_memorycardsave(c.name, fresh.data(), 12000), 1);
        EXPECT_EQ(disc.read(std::string("nand/") + c.file), fresh);
    }
    host_nand_setroot("nand");
}

TEST_F(LowdriverTest, ReallocThatFailsKeepsTheOldBlock)
{
    void* block = zt_lowdriver_memalloc(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, 64);
    EXPECT_EQ(zt_lowdriver_memrealloc(block, 0x7FFFFFF0u), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[63], 7);
    zt_lowdriver_memdealloc(block);
}

TEST_F(LowdriverTest, OptionsFillAnEmptyFieldWithTheFiftySevenKeysInOrder)
{
    zt_sys_setfield(zt_field_new());
    zt_quindral_updateoption();
    zt_tfield* field = zt_sys_getfield();
    EXPECT_EQ(zt_field_getnbkey(field), 57);
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), "quindral_startupscreen");
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 17), "render_fov");
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 56), "---------- 3 ----------");
    zt_field_free(field);
    zt_sys_setfield(nullptr);
}
} // namespace
