// The internal memory's stand-in holds the calls of one save as one replace: a deleted file stays
// whole in the folder until the new file of its name is closed or moved onto it, and a save that
// ends before leaves it as it was. Its failures name the file and the system's reason.
#include "engine/platform/wii/host/host_nand.hpp"
#include "tests/support/zt_filesizelimit.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
class HostNand : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("host_nand_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        host_nand_setroot(folder.c_str());
        put("QURN.sav", "old save");
        put("banner.bin", "old banner");
    }
    void TearDown() override
    {
        host_nand_setroot("nand");
        std::filesystem::remove_all(folder);
    }

    void put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // The file's bytes in the folder, "(none)" when it is not there.
    std::string content(const std::string& name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        if (!in)
            return "(none)";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The files in the folder, by their names in it.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

int writeall(const char* name, const std::string& bytes)
{
    host_nand_file* file = nullptr;
    int result = host_nand_open(name, HOST_NAND_RW, &file);
    if (result != HOST_NAND_OK)
        return result;
    host_nand_write(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return host_nand_close(file);
}

// A save file of another size and the banner, each replaced through the console's calls: the old
// file stands whole, answered as missing, until the new one takes its name.
TEST_F(HostNand, ASaveReplacesItsOldFileOnlyWhenTheNewOneIsWhole)
{
    host_nand_file* file = nullptr;
    host_nand_beginsave();
    EXPECT_EQ(host_nand_delete("QURN.sav"), HOST_NAND_OK);
    EXPECT_EQ(content("QURN.sav"), "old save");
    EXPECT_EQ(host_nand_open("QURN.sav", HOST_NAND_READ, &file), HOST_NAND_NOEXISTS);
    EXPECT_EQ(host_nand_delete("QURN.sav"), HOST_NAND_NOEXISTS);
    EXPECT_EQ(host_nand_create("QURN.sav", 0x30, 0), HOST_NAND_OK);
    EXPECT_EQ(host_nand_create("QURN.sav", 0x30, 0), HOST_NAND_EXISTS);
    EXPECT_EQ(content("QURN.sav"), "old save");
    ASSERT_EQ(host_nand_open("QURN.sav", HOST_NAND_RW, &file), HOST_NAND_OK);
    uint32_t length = 1;
    EXPECT_EQ(host_nand_getlength(file, &length), HOST_NAND_OK);
    EXPECT_EQ(length, 0u) << "the created file is empty";
    host_nand_write(file, "new save, longer", 16);
    EXPECT_EQ(content("QURN.sav"), "old save");
    EXPECT_EQ(host_nand_close(file), HOST_NAND_OK);
    EXPECT_EQ(content("QURN.sav"), "new save, longer");

    // The banner is written under the console's "/tmp" and moved onto the old one.
    EXPECT_EQ(host_nand_delete("banner.bin"), HOST_NAND_OK);
    EXPECT_EQ(host_nand_delete("/tmp/banner.bin"), HOST_NAND_NOEXISTS);
    EXPECT_EQ(host_nand_create("/tmp/banner.bin", 0x30, 0), HOST_NAND_OK);
    EXPECT_EQ(writeall("/tmp/banner.bin", "new banner"), HOST_NAND_OK);
    EXPECT_EQ(content("banner.bin"), "old banner");
    EXPECT_EQ(host_nand_move("/tmp/banner.bin", "."), HOST_NAND_OK);
    host_nand_endsave();
    EXPECT_EQ(content("banner.bin"), "new banner");
    EXPECT_EQ(files(), (std::vector<std::string>{"QURN.sav", "banner.bin"}));
    EXPECT_EQ(host_nand_getfailure(), "");
}

// A save that ends anywhere before its new file takes the name (no room found, a failed write, a
// banner never moved) leaves the old files as they were and makes no other; a created file that
// was deleted again in the save is not there either.
TEST_F(HostNand, ASaveEndedBeforeItsNewFileKeepsTheOldOne)
{
    const struct
    {
        const char* what;
        std::function<void()> calls;
        std::vector<std::string> files;
    } cases[] = {
        {"deleted", [] { host_nand_delete("QURN.sav"); }, {"QURN.sav", "banner.bin"}},
        {"created",
         [] {
             host_nand_delete("QURN.sav");
             host_nand_create("QURN.sav", 0x30, 0);
         },
         {"QURN.sav", "banner.bin"}},
        {"created and deleted",
         [] {
             host_nand_delete("QURN.sav");
             host_nand_create("QURN.sav", 0x30, 0);
             host_nand_delete("QURN.sav");
         },
         {"QURN.sav", "banner.bin"}},
        {"a new file created, never closed",
         [] { host_nand_create("OTHER.sav", 0x30, 0); },
         {"QURN.sav", "banner.bin"}},
        {"written, the close failed",
         [] {
             host_nand_delete("QURN.sav");
             host_nand_create("QURN.sav", 0x30, 0);
             zt_filesizelimit limit(0);
             EXPECT_EQ(writeall("QURN.sav", "new save"), HOST_NAND_UNKNOWN);
         },
         {"QURN.sav", "banner.bin"}},
        {"banner written, not moved",
         [] {
             host_nand_delete("banner.bin");
             host_nand_create("/tmp/banner.bin", 0x30, 0);
             EXPECT_EQ(writeall("/tmp/banner.bin", "new banner"), HOST_NAND_OK);
         },
         {"QURN.sav", "banner.bin", "tmp/banner.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "tmp");
        host_nand_beginsave();
        c.calls();
        host_nand_endsave();
        EXPECT_EQ(content("QURN.sav"), "old save");
        EXPECT_EQ(content("banner.bin"), "old banner");
        EXPECT_EQ(files(), c.files);
        host_nand_file* file = nullptr;
        ASSERT_EQ(host_nand_open("QURN.sav", HOST_NAND_READ, &file), HOST_NAND_OK) << "the old file is answered again";
        host_nand_close(file);
    }
}

// Outside a save each call takes effect at once, as the console's do.
TEST_F(HostNand, CallsOutsideASaveTakeEffectAtOnce)
{
    EXPECT_EQ(host_nand_delete("QURN.sav"), HOST_NAND_OK);
    EXPECT_EQ(content("QURN.sav"), "(none)");
    EXPECT_EQ(host_nand_create("/tmp/made.sav", 0x30, 0), HOST_NAND_OK);
    EXPECT_EQ(content("tmp/made.sav"), "");
    EXPECT_EQ(host_nand_move("/tmp/made.sav", "."), HOST_NAND_OK);
    EXPECT_EQ(files(), (std::vector<std::string>{"banner.bin", "made.sav"}));
}

// A failure keeps the file it concerned and the system's reason until the next one, or another
// folder.
TEST_F(HostNand, FailureNamesTheFileAndTheReason)
{
    const std::string save = (folder / "QURN.sav").string();
    {
        zt_filesizelimit limit(0);
        EXPECT_EQ(writeall("QURN.sav", "new save"), HOST_NAND_UNKNOWN);
    }
    EXPECT_EQ(host_nand_getfailure(), "cannot write '" + save + "' (File too large)");
    EXPECT_EQ(writeall("QURN.sav", "new save"), HOST_NAND_OK);
    EXPECT_EQ(host_nand_getfailure(), "cannot write '" + save + "' (File too large)") << "the last failure stays";
    put("tmp", "a file where the folder of the banner's temporary goes");
    host_nand_beginsave();
    EXPECT_EQ(host_nand_create("/tmp/banner.bin", 0x30, 0), HOST_NAND_OK);
    EXPECT_EQ(writeall("/tmp/banner.bin", "new banner"), HOST_NAND_UNKNOWN);
    host_nand_endsave();
    EXPECT_EQ(host_nand_getfailure().rfind("cannot write '" + (folder / "tmp/banner.bin").string() + "' (", 0), 0u)
        << host_nand_getfailure();
    host_nand_setroot(folder.c_str());
    EXPECT_EQ(host_nand_getfailure(), "");
}

// A save's name that the host has taken by something that is no file (an empty folder, a folder
// holding the user's files, a pipe, a loop of links) is never answered as missing: opening,
// creating, deleting or moving it fails, inside a save or outside, with the file and the reason,
// and it stays as it was.
TEST_F(HostNand, ANameTakenByAnythingButAFileFailsEveryCall)
{
    const std::string save = (folder / "QURN.sav").string();
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::string reason;
        bool holds; // the user's file in it
    } cases[] = {
        {"an empty folder", [&] { std::filesystem::create_directory(save); }, "Is a directory", false},
        {"a folder of the user's",
         [&] {
             std::filesystem::create_directory(save);
             put("QURN.sav/mine.txt", "the user's own file");
         },
         "Is a directory", true},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); }, "not a regular file", false},
        {"a loop of links", [&] { std::filesystem::create_symlink("QURN.sav", save); },
         "Too many levels of symbolic links", false},
    };
    for (const auto& c : cases) {
        for (bool insave : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (insave ? " in a save" : ""));
            std::filesystem::remove_all(save);
            c.make();
            const auto before = std::filesystem::symlink_status(save).type();
            if (insave)
                host_nand_beginsave();
            host_nand_file* file = nullptr;
            EXPECT_EQ(host_nand_open("QURN.sav", HOST_NAND_READ, &file), HOST_NAND_UNKNOWN);
            EXPECT_EQ(host_nand_getfailure(), "cannot read '" + save + "' (" + c.reason + ")");
            EXPECT_EQ(host_nand_open("QURN.sav", HOST_NAND_RW, &file), HOST_NAND_UNKNOWN);
            EXPECT_EQ(file, nullptr);
            EXPECT_EQ(host_nand_create("QURN.sav", 0x30, 0), HOST_NAND_UNKNOWN);
            EXPECT_EQ(host_nand_getfailure(), "cannot write '" + save + "' (" + c.reason + ")");
            EXPECT_EQ(host_nand_delete("QURN.sav"), HOST_NAND_UNKNOWN);
            EXPECT_EQ(host_nand_getfailure(), "cannot delete '" + save + "' (" + c.reason + ")");
            EXPECT_EQ(host_nand_move("QURN.sav", "/tmp"), HOST_NAND_UNKNOWN);
            EXPECT_EQ(host_nand_getfailure(), "cannot move '" + save + "' (" + c.reason + ")");
            if (insave)
                host_nand_endsave();
            EXPECT_EQ(std::filesystem::symlink_status(save).type(), before);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"QURN.sav", "banner.bin"}));
            if (c.holds) {
                EXPECT_EQ(content("QURN.sav/mine.txt"), "the user's own file");
            }
        }
    }
}
} // namespace
