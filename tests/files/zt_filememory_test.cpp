#include "tests/support/zt_filetestenv.hpp"

#include <string>

namespace {

using FileMemoryTest = ZtFileTest;

std::string buffer(const char* name)
{
    void* data = reinterpret_cast<void*>(1);
    int size = -1;
    zt_filememory_getbuffer(name, &data, &size);
    if (data == nullptr)
        return size == 0 ? "<none>" : "<bad>";
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

TEST_F(FileMemoryTest, MemoryFilesComeBeforePlatformFilesWhateverTheCase)
{
    disc.write("a.bin", "platform");
    zt_filememory_directinstall("a.bin", "mem", 3);
    int handle = open("A.BIN", 1);
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(read(handle, 10), "mem");
    zt_file_close(handle);
    // Writing goes to the memory file too.
    handle = open("a.BIN", 0);
    zt_file_write(handle, "MEMORY", 6);
    zt_file_close(handle);
    EXPECT_EQ(buffer("a.bin"), "MEMORY");
    EXPECT_EQ(disc.read("a.bin"), "platform");
    zt_filememory_uninstall("a.bin");
}

// Opens take the newest memory file of a name; getsize, getbuffer and uninstall the oldest.
TEST_F(FileMemoryTest, LookupDirectionsDifferByOperation)
{
    zt_filememory_directinstall("n", "abc", 3);
    zt_filememory_directinstall("N", "vwxyz", 5);
    int handle = open("n", 1);
    EXPECT_EQ(read(handle, 10), "vwxyz");
    zt_file_close(handle);
    EXPECT_EQ(zt_file_getsize("n"), 3);
    EXPECT_EQ(buffer("n"), "abc");
    zt_filememory_uninstall("n");
    EXPECT_EQ(zt_file_getsize("n"), 5);
    EXPECT_EQ(buffer("n"), "vwxyz");
    zt_filememory_uninstall("n");
    EXPECT_EQ(buffer("n"), "<none>");
    zt_filememory_uninstall("n");
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0);
}

TEST_F(FileMemoryTest, DirectCreateFilledThroughAHandle)
{
    zt_filememory_directcreate("made");
    EXPECT_EQ(buffer("made"), "<none>");
    int handle = open("made", 0);
    EXPECT_EQ(zt_file_write(handle, "0123456789", 10), 10);
    zt_file_close(handle);
    EXPECT_EQ(buffer("made"), "0123456789");
    EXPECT_EQ(zt_file_getsize("made"), 10);
    zt_filememory_uninstall("made");
}

TEST_F(FileMemoryTest, WritesGrowTheFileOnlyPastItsEnd)
{
    std::string hundred(100, 'x');
    zt_filememory_directinstall("m", hundred.data(), 100);
    int handle = open("m", 0);
    zt_file_write(handle, "0123456789", 10);
    EXPECT_EQ(record(handle)->size, 100);
    EXPECT_EQ(zt_file_getsize("m"), 100);
    zt_file_seek(handle, 90, 0);
    zt_file_write(handle, "ABCDEFGHIJKLMNOPQRST", 20);
    EXPECT_EQ(record(handle)->size, 110);
    EXPECT_EQ(buffer("m"), "0123456789" + std::string(80, 'x') + "ABCDEFGHIJKLMNOPQRST");
    zt_file_close(handle);
    zt_filememory_uninstall("m");
}

// A kill through another handle empties the memory file under a handle that stands at 50: its
// next write fills the gap with zeros instead of writing outside the buffer.
TEST_F(FileMemoryTest, WritesPastAnEmptiedMemoryFileStayInsideIt)
{
    std::string hundred(100, 'x');
    zt_filememory_directinstall("m", hundred.data(), 100);
    int handle = open("m", 0);
    zt_file_seek(handle, 50, 0);
    zt_file_kill("m");
    EXPECT_EQ(zt_file_getsize("m"), 0);
    EXPECT_EQ(read(handle, 4), "");
    EXPECT_EQ(zt_file_write(handle, "abcd", 4), 4);
    zt_file_close(handle);
    EXPECT_EQ(buffer("m"), std::string(50, 0) + "abcd");
    zt_filememory_uninstall("m");
}

// A file written in many small pieces holds every piece, and after a kill it starts afresh.
TEST_F(FileMemoryTest, FilesWrittenInSmallPiecesHoldEveryPiece)
{
    zt_filememory_directcreate("pieces");
    int handle = open("pieces", 0);
    std::string expected;
    for (int i = 0; i < 2000; i++) {
        std::string piece = std::to_string(i) + ",";
        EXPECT_EQ(zt_file_write(handle, piece.data(), static_cast<int>(piece.size())), static_cast<int>(piece.size()));
        expected += piece;
    }
    EXPECT_EQ(buffer("pieces"), expected);
    EXPECT_EQ(zt_file_getsize("pieces"), static_cast<int>(expected.size()));
    zt_file_kill("pieces");
    EXPECT_EQ(buffer("pieces"), "<none>");
    zt_file_seek(handle, 3, 0);
    zt_file_write(handle, "abcd", 4);
    EXPECT_EQ(buffer("pieces"), std::string(3, 0) + "abcd");
    zt_file_close(handle);
    zt_filememory_uninstall("pieces");
}

TEST_F(FileMemoryTest, KillEmptiesTheNewestButKeepsIt)
{
    zt_filememory_directinstall("k", "old", 3);
    zt_filememory_directinstall("k", "newer", 5);
    zt_file_kill("K");
    int handle = open("k", 1);
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(record(handle)->size, 0);
    zt_file_close(handle);
    EXPECT_EQ(buffer("k"), "old");
    zt_filememory_uninstall("k");
    EXPECT_EQ(zt_file_getsize("k"), 0);
    zt_filememory_uninstall("k");
}

TEST_F(FileMemoryTest, InstallReadsAWholeFileOnce)
{
    std::string bytes = pattern(20000);
    disc.write("big.bin", bytes);
    zt_filememory_install("big.bin");
    disc.write("big.bin", "changed");
    int handle = open("big.bin", 1);
    EXPECT_EQ(read(handle, 30000), bytes);
    zt_file_close(handle);
    // Installing a name that is a memory file copies the newest one.
    zt_filememory_install("BIG.BIN");
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 2);
    zt_filememory_uninstall("big.bin");
    EXPECT_EQ(buffer("big.bin"), bytes);
    zt_filememory_uninstall("big.bin");
    // A missing or empty file makes no memory file.
    disc.write("empty.bin", "");
    zt_filememory_install("missing.bin");
    zt_filememory_install("empty.bin");
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0);
}

// Handles refer to memory files by their place in the list, which removal of an older one
// shifts; the handle follows its own file, and one on the removed file fails.
TEST_F(FileMemoryTest, HandlesFollowTheirFileWhenAnOlderOneIsRemoved)
{
    zt_filememory_directinstall("first", "11111111", 8);
    zt_filememory_directinstall("second", "22222222", 8);
    zt_filememory_directinstall("third", "33333333", 8);
    int second = open("second", 1);
    int first = open("first", 1);
    EXPECT_EQ(read(second, 2), "22");
    zt_filememory_uninstall("first");
    EXPECT_EQ(read(second, 2), "22");
    zt_filememory_uninstall("third");
    EXPECT_EQ(read(second, 10), "2222");
    EXPECT_EQ(read(first, 2), "");
    EXPECT_EQ(zt_file_error, -1);
    zt_file_close(first);
    EXPECT_EQ(zt_file_error, -1);
    zt_file_close(second);
    zt_filememory_uninstall("second");
}

TEST_F(FileMemoryTest, CopyOntoAMemoryFileEmptiesAndRefillsIt)
{
    disc.write("src.bin", "source");
    zt_filememory_directinstall("dst.bin", "a much longer old content", 25);
    zt_file_copy("src.bin", "dst.bin");
    EXPECT_EQ(buffer("dst.bin"), "source");
    EXPECT_EQ(disc.read("dst.bin"), "");
    zt_filememory_uninstall("dst.bin");
}

} // namespace
