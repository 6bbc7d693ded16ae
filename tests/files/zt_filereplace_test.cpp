#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include <filesystem>
#include <string>

namespace {
class FileReplaceTest : public ZtFileTest
{
protected:
    bool exists(const std::string& name) const { return std::filesystem::exists(disc.path() + "/" + name); }

    // Writes text through a replacing handle and returns the close's result.
    static int replace(const char* name, const std::string& text, bool keep)
    {
        int handle = -1;
        zt_filereplace_open(name, &handle, keep);
        zt_file_write(handle, text.data(), static_cast<int>(text.size()));
        return zt_filereplace_close(name, handle);
    }
};

TEST_F(FileReplaceTest, OldFileStandsUntilTheNewOneIsComplete)
{
    disc.write("f.txt", "old content");
    int handle = -1;
    zt_filereplace_open("f.txt", &handle, false);
    zt_file_write(handle, "new", 3);
    EXPECT_EQ(disc.read("f.txt"), "old content");
    EXPECT_EQ(zt_filereplace_close("f.txt", handle), 0);
    EXPECT_EQ(disc.read("f.txt"), "new");
    EXPECT_FALSE(exists("f.txt.tmp"));

    EXPECT_EQ(replace("f.txt", "+more", true), 0);
    EXPECT_EQ(disc.read("f.txt"), "new+more");
    EXPECT_EQ(replace("fresh.txt", "made", true), 0);
    EXPECT_EQ(disc.read("fresh.txt"), "made");

    zt_filereplace_open("f.txt", &handle, false);
    zt_file_write(handle, "dropped", 7);
    zt_filereplace_cancel("f.txt", handle);
    EXPECT_EQ(disc.read("f.txt"), "new+more");
    EXPECT_FALSE(exists("f.txt.tmp"));
}

TEST_F(FileReplaceTest, FailedRenameKeepsTheOldFile)
{
    std::filesystem::create_directory(disc.path() + "/d");
    disc.write("d/keep.txt", "kept");
    EXPECT_EQ(replace("d", "file", false), -1);
    EXPECT_EQ(disc.read("d/keep.txt"), "kept");
    EXPECT_FALSE(exists("d.tmp"));
    int handle = 0;
    zt_filereplace_open("", &handle, false);
    EXPECT_EQ(handle, -1);
}

TEST_F(FileReplaceTest, MemoryFilesAreWrittenInPlace)
{
    zt_filememory_directinstall("m.bin", "abc", 3);
    EXPECT_EQ(replace("m.bin", "de", true), 0);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("m.bin", &data, &size);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "abcde");
    EXPECT_EQ(replace("m.bin", "x", false), 0);
    zt_filememory_getbuffer("m.bin", &data, &size);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "x");
    EXPECT_FALSE(exists("m.bin"));
    EXPECT_FALSE(exists("m.bin.tmp"));
    zt_filememory_uninstall("m.bin");
}

TEST_F(FileReplaceTest, RenameStaysInsideTheDisc)
{
    disc.write("a", "A");
    disc.write("b", "B");
    EXPECT_EQ(zt_driver_filerename("a", "b"), 0);
    EXPECT_EQ(disc.read("b"), "A");
    EXPECT_FALSE(exists("a"));
    EXPECT_EQ(zt_driver_filerename("b", "../escaped"), -1);
    EXPECT_EQ(zt_driver_filerename("b", "/tmp/escaped"), -1);
    EXPECT_EQ(zt_driver_filerename("../b", "c"), -1);
    EXPECT_EQ(zt_driver_filerename("missing", "c"), -1);
    EXPECT_EQ(disc.read("b"), "A");
}
} // namespace
