#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "tests/support/zt_filesizelimit.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include <filesystem>
#include <set>
#include <string>

namespace {
class FileReplaceTest : public ZtFileTest
{
protected:
    bool exists(const std::string& name) const { return std::filesystem::exists(disc.path() + "/" + name); }

    // The names in the disc folder.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(disc.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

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
    zt_filereplace_cancel(handle);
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

// A disc that fills up while the new content is written, in pieces that the platform holds back
// until the close (small files) or that reach it at once (large ones): the close or a write
// fails, the temporary file goes and the old file stays.
TEST_F(FileReplaceTest, AFullDiscKeepsTheOldFile)
{
    const struct
    {
        int size;
        bool keep;
    } kWrites[] = {{200, false}, {200, true}, {20000, false}, {60, true}};
    for (const auto& w : kWrites) {
        SCOPED_TRACE(std::to_string(w.size) + (w.keep ? " kept" : ""));
        disc.write("f.txt", "the old content, 40 bytes of it, no more");
        int handle = -1;
        int result = 0;
        {
            zt_filesizelimit limit(64);
            zt_filereplace_open("f.txt", &handle, w.keep);
            for (int written = 0; written < w.size; written += 10)
                zt_file_write(handle, "0123456789", 10);
            result = zt_filereplace_close("f.txt", handle);
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(zt_file_error, -1);
        EXPECT_EQ(disc.read("f.txt"), "the old content, 40 bytes of it, no more");
        EXPECT_EQ(names(), std::set<std::string>{"f.txt"});
        // The console says which file and why, the reason of the write that failed.
        EXPECT_TRUE(zt_testcapture().printed("zt_filereplace() error: cannot write f.txt: File too large"));
        zt_testcapture().clear();
    }
    zt_filesizelimit limit(64);
    EXPECT_EQ(replace("f.txt", "fits", false), 0);
    EXPECT_EQ(disc.read("f.txt"), "fits");
}

// An append starts from the old content, whole (an old file that cannot be read refuses it: the
// host's own test tries one as an ordinary user); a folder of the file's name is refused.
TEST_F(FileReplaceTest, AnAppendStartsFromTheOldContent)
{
    disc.write("log.txt", "old lines");
    EXPECT_EQ(replace("log.txt", "+new", true), 0);
    EXPECT_EQ(disc.read("log.txt"), "old lines+new");
    std::filesystem::create_directory(disc.path() + "/folder.txt");
    int handle = 7;
    zt_filereplace_open("folder.txt", &handle, true);
    EXPECT_EQ(handle, -1);
    EXPECT_TRUE(zt_testcapture().printed("cannot write folder.txt: Is a directory"));
}

// The temporary file is created new under a name nothing else has: the user's own files of the
// names it might take are neither opened nor removed, whether the write succeeds, is cancelled
// or is refused (a folder of the file's name).
TEST_F(FileReplaceTest, TheTemporaryNeverTakesAnotherFile)
{
    disc.write("f.txt", "old");
    disc.write("f.txt.tmp", "mine");
    disc.write("f.txt.1.tmp", "mine too");
    std::filesystem::create_directory(disc.path() + "/f.txt.2.tmp");
    std::filesystem::create_directory(disc.path() + "/d");
    disc.write("d.tmp", "kept");
    const std::set<std::string> before = names();
    EXPECT_EQ(replace("f.txt", "new", false), 0);
    EXPECT_EQ(replace("f.txt", "+more", true), 0);
    EXPECT_EQ(replace("d", "refused", false), -1);
    int handle = -1;
    zt_filereplace_open("f.txt", &handle, false);
    zt_file_write(handle, "dropped", 7);
    zt_filereplace_cancel(handle);
    EXPECT_EQ(disc.read("f.txt"), "new+more");
    EXPECT_EQ(disc.read("f.txt.tmp"), "mine");
    EXPECT_EQ(disc.read("f.txt.1.tmp"), "mine too");
    EXPECT_EQ(disc.read("d.tmp"), "kept");
    EXPECT_EQ(names(), before);
}

// Two replacements of one file under way at once write two temporaries; each takes the file's
// place at its close, the last one closed staying.
TEST_F(FileReplaceTest, ReplacementsUnderWayAtOnceKeepApart)
{
    int first = -1;
    int second = -1;
    zt_filereplace_open("f.txt", &first, false);
    zt_filereplace_open("f.txt", &second, false);
    zt_file_write(first, "first", 5);
    zt_file_write(second, "second", 6);
    EXPECT_EQ(zt_filereplace_close("f.txt", second), 0);
    EXPECT_EQ(disc.read("f.txt"), "second");
    EXPECT_EQ(zt_filereplace_close("f.txt", first), 0);
    EXPECT_EQ(disc.read("f.txt"), "first");
    EXPECT_EQ(names(), std::set<std::string>{"f.txt"});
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
