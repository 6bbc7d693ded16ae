/*
 * Drives the engine's file calls over disc files, memory files and archive members, and compares
 * the bytes, positions, handles and errors they give with known ones. A typical test puts bytes on
 * the disc with the fixture's disc object, opens a handle, moves bytes through it, closes it and
 * reads the disc again past the engine. Cache tests also look inside the handle's record and count
 * the platform reads. Shared state runs through it all: zt_file_error, the handle table's count
 * and the cache size. Several tests expect exact handle numbers or an empty table, so a handle
 * must be closed again by the test that opened it.
 */
#include "tests/support/zt_filesizelimit.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"

namespace {

using FileTest = ZtFileTest;

// The bytes of text from at, at most n of them; none past its end.
std::string slice(const std::string& text, int at, int n)
{
    // The test on at keeps substr from throwing when at lies past the end, and substr itself cuts
    // n to what is left. With 1000 bytes, at 996 and n 9 it gives the last 4 bytes, and at 1000 it
    // gives "". A negative at is not allowed: it would turn into a huge size_t and throw.
    return at < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(at), static_cast<size_t>(n)) : "";
}

// ---------------------------------------------------------------------------------------------
// Opening, errors and the handle table

TEST_F(FileTest, FailedOpensLeaveNoRecordAndSetTheError)
{
    disc.write("here.bin", "x");
    std::filesystem::create_directory(disc.path() + "/folder");
    for (const char* name : {"", "missing.bin", "../here.bin", ".", "folder"}) {
        // The handle starts at 7 and the error at 0, so the -1 found in both must come from this
        // call and not from the round before.
        int handle = 7;
        zt_file_error = 0;
        zt_file_open(name, &handle, 1);
        EXPECT_EQ(handle, -1) << name;
        EXPECT_EQ(zt_file_error, -1) << name;
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << name;
    }
    int handle = 7;
    // For a null name just the handle is checked; the error still holds -1 from the loop and would
    // prove nothing.
    zt_file_open(nullptr, &handle, 1);
    EXPECT_EQ(handle, -1);
}

// A replacing handle writes the file's new content beside it: the close puts it in place, a
// discard or a write that failed drops it, and the old content stands until then. A name that
// cannot be written (a folder, a memory file, outside the disc, in a missing folder) is refused
// with nothing left open.
TEST_F(FileTest, ReplaceWritesANewContentThatTakesThePlaceAtTheClose)
{
    disc.write("here.bin", "mine");
    std::filesystem::create_directory(disc.path() + "/folder");
    zt_filememory_directinstall("memory.bin", "m", 1);
    for (const char* name : {"", "folder", "memory.bin", "../new.bin", "missing/new.bin"}) {
        int handle = 7;
        // As with a refused open, the 7 shows that the call itself writes -1 into the handle.
        zt_file_replace(name, &handle);
        EXPECT_EQ(handle, -1) << name;
        EXPECT_EQ(zt_file_error, -1) << name;
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/folder"));
    zt_filememory_uninstall("memory.bin");

    int handle = -1;
    // The upper-case name must find here.bin. Had it made a second file, the count of folder
    // entries at the end would show it.
    zt_file_replace("HERE.BIN", &handle);
    ASSERT_GE(handle, 0);
    zt_file_write(handle, "dropped", 7);
    zt_file_discard(handle);
    EXPECT_EQ(disc.read("here.bin"), "mine");
    {
        // The limit lasts until the end of this block, so the replace that must succeed runs
        // without it. The 4096 writes ask for 16384 bytes against a limit of 4, and whichever
        // write meets the failure, the close has to report it.
        zt_filesizelimit limit(4);
        zt_file_replace("here.bin", &handle);
        for (int i = 0; i < 4096; i++)
            zt_file_write(handle, "0123", 4);
        zt_file_close(handle);
        EXPECT_EQ(zt_file_error, -1);
    }
    EXPECT_EQ(disc.read("here.bin"), "mine");
    zt_file_replace("here.bin", &handle);
    zt_file_write(handle, "made", 4);
    // The new bytes are already written but the handle is still open, so a reader of the name must
    // see the old content.
    EXPECT_EQ(disc.read("here.bin"), "mine");
    zt_file_close(handle);
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(disc.read("here.bin"), "made");
    // Two entries are left, here.bin and the folder. A third would be a leftover of the dropped,
    // failed or finished replacements.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disc.path()), std::filesystem::directory_iterator()),
              2);
}

// Bytes the platform holds back until the close, and cannot write then (a full disc), fail the
// close: zt_file_error tells the writer that its file is short.
TEST_F(FileTest, ACloseThatCannotWriteTheLastBytesFails)
{
    // Eight writes of 4 bytes make 32, twice the limit. Each still answers 4 because the bytes are
    // held back, so the close is the first place where the loss can show.
    zt_filesizelimit limit(16);
    int handle = open("short.bin", 0);
    ASSERT_GE(handle, 0);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(zt_file_write(handle, "0123", 4), 4);
    zt_file_close(handle);
    EXPECT_EQ(zt_file_error, -1);
    // A close that fails still gives its record back; the caller must not close the handle again.
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 0);
    // Under the same limit a 4-byte file fits, and its close sets the error back to 0: the earlier
    // failure does not stick.
    handle = open("fits.bin", 0);
    zt_file_write(handle, "0123", 4);
    zt_file_close(handle);
    EXPECT_EQ(zt_file_error, 0);
}

// A memory file ends at the largest position: a write that reaches past it writes what fits and
// fails the handle, so that its close answers -1 as a platform file's does on a full disc.
TEST_F(FileTest, AMemoryFileWriteThatDoesNotFitFailsTheClose)
{
    zt_filememory_directinstall("m", "abcd", 4);
    zt_tfilememory* memory = zt_filememory_get(zt_filememory_find("m", true));
    // The real data, size and capacity are kept here and must be put back before the file is used
    // normally or uninstalled, since the pointer set below is no real block of memory.
    const zt_tfilememory kept = *memory;
    // The file looks nearly 2 GiB long without holding that much: its data stands so far before
    // a small buffer that its last bytes fall in the buffer.
    char tail[16] = {};
    // Position INT_MAX - 8 falls on tail[0], so the end of the file, INT_MAX - 4, falls on
    // tail[4]. The bytes before that have no memory behind them and must not be touched: the test
    // may only write at the end.
    memory->data = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(tail) - (INT_MAX - 8));
    memory->size = INT_MAX - 4;
    memory->capacity = INT_MAX;
    int handle = open("m", 0);
    zt_file_seek(handle, 0, 2);
    // From INT_MAX - 4 there are 4 positions left up to INT_MAX, so 4 of the 8 bytes are taken and
    // the count tells the caller so.
    EXPECT_EQ(zt_file_write(handle, "01234567", 8), 4);
    EXPECT_EQ(zt_file_write(handle, "8", 1), 0) << "the failed handle takes nothing more";
    zt_file_close(handle);
    EXPECT_EQ(zt_file_error, -1);
    // The four bytes that fitted did land, at tail[4] to tail[7], although the handle failed.
    EXPECT_EQ(std::string(tail + 4, 4), "0123");
    *memory = kept;
    // The failure belonged to the closed handle and not to the memory file: with its fields
    // restored, a new handle extends it from 4 bytes and closes without error.
    handle = open("m", 0);
    zt_file_seek(handle, 0, 2);
    EXPECT_EQ(zt_file_write(handle, "ef", 2), 2);
    zt_file_close(handle);
    EXPECT_EQ(zt_file_error, 0);
    zt_filememory_uninstall("m");
}

TEST_F(FileTest, InvalidHandlesFailEveryOperationButZeroByteTransfersKeepTheError)
{
    char byte = 0;
    // No handle is open, so 0 and 5 both lie past the end of the table, while -1 is below it.
    for (int handle : {-1, 0, 5}) {
        // The error is cleared before each call, so every -1 is proved to come from the call just
        // made.
        zt_file_error = 0;
        EXPECT_EQ(zt_file_read(handle, &byte, 1), 0);
        EXPECT_EQ(zt_file_error, -1);
        zt_file_error = 0;
        EXPECT_EQ(zt_file_write(handle, &byte, 1), 0);
        EXPECT_EQ(zt_file_error, -1);
        zt_file_error = 0;
        zt_file_seek(handle, 0, 0);
        EXPECT_EQ(zt_file_error, -1);
        zt_file_error = 0;
        EXPECT_EQ(zt_file_getpos(handle), 0);
        EXPECT_EQ(zt_file_error, -1);
        // Nothing to transfer: the previous error stands.
        EXPECT_EQ(zt_file_read(handle, &byte, 0), 0);
        EXPECT_EQ(zt_file_write(handle, &byte, 0), 0);
        // The -1 expected here is the one left by zt_file_getpos; a transfer of zero bytes that
        // cleared the error would hide it.
        EXPECT_EQ(zt_file_error, -1);
    }
    // Closing a handle past the table is no failure; a negative one is ignored.
    zt_file_error = -1;
    // The two closes differ in what they do to the error: handle 5 sets it to 0, while -1 returns
    // without touching it.
    zt_file_close(5);
    EXPECT_EQ(zt_file_error, 0);
    zt_file_error = -1;
    zt_file_close(-1);
    EXPECT_EQ(zt_file_error, -1);
}

// A handle is an index into the table, so a record closed in the middle has to stay as a hole;
// removing it would renumber the handles after it. The count shrinks when the last record is
// closed, and then drops the holes before it as well.
TEST_F(FileTest, ClosedRecordsLeaveTheTableFromTheEndOnly)
{
    zt_filememory_directinstall("m", "abc", 3);
    int handles[4];
    for (int& handle : handles)
        handle = open("m", 1);
    EXPECT_EQ(handles[3], 3);
    // Handles 1 and 2 become holes while 3 is still open, so the count stays at 4.
    zt_file_close(1);
    zt_file_close(2);
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 4);
    // A closed record reads nothing and reports nothing.
    char byte = 0;
    EXPECT_EQ(zt_file_read(1, &byte, 1), 0);
    EXPECT_EQ(zt_file_error, 0);
    // The new handle goes to the end as 4; the holes at 1 and 2 are not used again while a later
    // record is open.
    EXPECT_EQ(open("m", 1), 4);
    zt_file_close(4);
    // Closing 3 makes it the last record, so it goes together with the holes 2 and 1, and the
    // count falls from 4 to 1.
    zt_file_close(3);
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 1);
    zt_file_close(0);
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 0);
    zt_filememory_uninstall("m");
}

TEST_F(FileTest, UnknownModesGiveARecordThatTransfersNothing)
{
    disc.write("a.bin", "abc");
    // Elsewhere in these tests 1 opens for reading and 0 for writing. Mode 5 still gives a valid
    // handle without an error, which has to be closed like any other.
    int handle = open("a.bin", 5);
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(read(handle, 3), "");
    EXPECT_EQ(zt_file_write(handle, "x", 1), 0);
    zt_file_close(handle);
    EXPECT_EQ(disc.read("a.bin"), "abc");
}

TEST_F(FileTest, CacheSizeIsRoundedDownAndTakenAtOpen)
{
    disc.write("a.bin", "abc");
    // The first handle must find a size of 8192, so a size set by another test must not carry over
    // into this one.
    int before = open("a.bin", 1);
    zt_file_setcachesize(8190);
    // 8190 becomes 8188, the next multiple of 4 below it, so that the cache divides into four
    // whole quarters of 2047 bytes.
    EXPECT_EQ(zt_file_getcachesize(), 8188);
    int after = open("a.bin", 1);
    // A handle keeps the size that was in force when it was opened; a later change must not alter
    // a window already in use.
    EXPECT_EQ(record(before)->cachesize, 8192);
    EXPECT_EQ(record(after)->cachesize, 8188);
    zt_file_close(after);
    zt_file_close(before);
}

// ---------------------------------------------------------------------------------------------
// The read cache

TEST_F(FileTest, SmallReadsOfAShortFileCostOnePlatformRead)
{
    std::string bytes = pattern(100);
    disc.write("a.bin", bytes);
    int handle = open("a.bin", 1);
    // The counter runs on across reads, so the tests take it beforehand and compare differences.
    uint32_t reads = host_disc_getreadcount();
    std::string got;
    for (int i = 0; i < 25; i++)
        got += read(handle, 4);
    EXPECT_EQ(got, bytes);
    // The first 4-byte read brings the whole 100-byte file into the window, and the other 24 are
    // served from memory.
    EXPECT_EQ(host_disc_getreadcount() - reads, 1u);
    // A read at the end gives nothing, is no failure and leaves the position at 100.
    EXPECT_EQ(read(handle, 4), "");
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(zt_file_getpos(handle), 100);
    zt_file_close(handle);
}

TEST_F(FileTest, OnlyReadsBelowAQuarterOfTheCacheUseIt)
{
    std::string bytes = pattern(5000);
    disc.write("a.bin", bytes);
    int handle = open("a.bin", 1);
    // With a cache of 8192 the quarter is 2048, so 3000 bytes go straight to the caller. The
    // position stays at -1, which marks an idle cache, and the buffer is not even allocated yet.
    EXPECT_EQ(read(handle, 3000), bytes.substr(0, 3000));
    EXPECT_EQ(record(handle)->cacheposition, -1);
    EXPECT_EQ(record(handle)->cache, nullptr);
    // 2047 is the largest size that still uses the cache. Starting at 3000, the read is cut at the
    // end of the file and gives 2000 bytes.
    EXPECT_EQ(read(handle, 2047), bytes.substr(3000, 2000));
    // Both fields count from the start of the file and not of the buffer: the window begins at
    // 3000 and the handle now stands at 5000.
    EXPECT_EQ(record(handle)->cacheposition, 5000);
    EXPECT_EQ(record(handle)->cachestart, 3000);
    zt_file_close(handle);
}

// Reads of every size below a quarter of the cache, in several rhythms, through a file many
// windows long: the window slides by halves and quarters and every byte arrives in order.
TEST_F(FileTest, SlidingWindowDeliversEveryByteInOrder)
{
    std::string bytes = pattern(20000);
    disc.write("a.bin", bytes);
    // A window of 64 has quarters of 16, so 15 is the largest read that still goes through it, and
    // no rhythm below goes beyond that.
    zt_file_setcachesize(64);
    const std::vector<std::vector<int>> rhythms = {{4}, {1, 15}, {15, 15, 2}, {7, 3, 11, 5}, {13, 1, 1, 9, 14}};
    for (const auto& rhythm : rhythms) {
        int handle = open("a.bin", 1);
        std::string got;
        uint32_t reads = host_disc_getreadcount();
        // The last piece may be shorter than asked, so the loop counts bytes and not rounds. The
        // assertion on an empty piece keeps it from running forever if the reads stop early.
        for (size_t i = 0; got.size() < bytes.size(); i++) {
            std::string piece = read(handle, rhythm[i % rhythm.size()]);
            ASSERT_FALSE(piece.empty());
            got += piece;
        }
        EXPECT_EQ(got, bytes) << rhythm.size();
        // Each refill brings at least a quarter of the window: no byte is read twice.
        EXPECT_LE(host_disc_getreadcount() - reads, 1u + 20000u / 16u);
        // The bound from the other side: at least 625 platform reads, so one brings 32 bytes on
        // average at most, half the window. The upper bound above works out at 1251.
        EXPECT_GE(host_disc_getreadcount() - reads, 20000u / 32u);
        zt_file_close(handle);
    }
}

TEST_F(FileTest, AReadAcrossTheWindowEndTakesTheTailAndReadsOnDirectly)
{
    std::string bytes = pattern(300);
    disc.write("a.bin", bytes);
    zt_file_setcachesize(64);
    int handle = open("a.bin", 1);
    EXPECT_EQ(read(handle, 4), bytes.substr(0, 4));
    // The first read filled the window from 0, so 60 is still inside it and the seek just moves
    // the cache position.
    zt_file_seek(handle, 60, 0);
    EXPECT_EQ(record(handle)->cacheposition, 60);
    // Bytes 60 to 63 come from the window and 64 to 67 straight from the platform file. The cache
    // is idle afterwards, and the next small reads at 68 and 72 must start it again at the right
    // byte.
    EXPECT_EQ(read(handle, 8), bytes.substr(60, 8));
    EXPECT_EQ(record(handle)->cacheposition, -1);
    EXPECT_EQ(read(handle, 4), bytes.substr(68, 4));
    EXPECT_EQ(read(handle, 15), bytes.substr(72, 15));
    zt_file_close(handle);
}

TEST_F(FileTest, SeeksLandOnTheRightByteWithOrWithoutTheCache)
{
    std::string bytes = pattern(1000);
    disc.write("a.bin", bytes);
    zt_file_setcachesize(64);
    // When cached is set, 8 bytes are read before the seek, so the window is filled and the handle
    // stands at 8. Mode 0 counts from the start, 1 from the current position and 2 from the end:
    // offset 40 in mode 1 gives 8 + 40 = 48, and -4 in mode 2 gives 1000 - 4 = 996.
    struct Case
    {
        bool cached;
        int offset;
        int mode;
        int position;
    };
    const Case cases[] = {
        {false, -4, 2, 996},   {true, -4, 2, 996},  // from the end
        {true, 2, 0, 2},       {true, 0, 0, 0},     // backwards inside the window, to its start
        {true, 40, 1, 48},     {true, 100, 1, 108}, // forwards inside, past the window
        {true, 5000, 0, 1000}, {false, -50, 1, 0},  // clamped to the file
        {true, 8, 2, 1000},    {false, -5000, 2, 0},
    };
    for (const Case& c : cases) {
        int handle = open("a.bin", 1);
        if (c.cached)
            read(handle, 8);
        zt_file_seek(handle, c.offset, c.mode);
        // A seek outside the file is clamped and is no failure: 5000 lands on 1000, and -50 from
        // position 0 stays at 0.
        EXPECT_EQ(zt_file_error, 0);
        EXPECT_EQ(zt_file_getpos(handle), c.position) << c.offset << " " << c.mode;
        EXPECT_EQ(read(handle, 4), slice(bytes, c.position, 4)) << c.offset << " " << c.mode;
        // The second read proves that the position moved on correctly after the first one; for the
        // targets at the end, slice gives "" for it.
        EXPECT_EQ(read(handle, 9), slice(bytes, c.position + 4, 9));
        zt_file_close(handle);
    }
}

TEST_F(FileTest, SeekingInsideTheWindowLeavesThePlatformFileAlone)
{
    std::string bytes = pattern(1000);
    disc.write("a.bin", bytes);
    zt_file_setcachesize(64);
    int handle = open("a.bin", 1);
    read(handle, 12);
    uint32_t reads = host_disc_getreadcount();
    // The platform file has read ahead and stands past the 12 bytes handed out, so its position is
    // recorded here rather than assumed.
    int platformposition = zt_driver_filetell(record(handle)->platformfile);
    // From 12 this goes back to 2, and the next seek goes to 20. Both lie in the window, so
    // neither the platform position nor the read count may change.
    zt_file_seek(handle, -10, 1);
    zt_file_seek(handle, 20, 0);
    EXPECT_EQ(zt_driver_filetell(record(handle)->platformfile), platformposition);
    EXPECT_EQ(record(handle)->cacheposition, 20);
    EXPECT_EQ(read(handle, 4), bytes.substr(20, 4));
    EXPECT_EQ(host_disc_getreadcount(), reads);
    zt_file_close(handle);
}

TEST_F(FileTest, ResetCacheLeavesThePlatformFileAtThePosition)
{
    std::string bytes = pattern(1000);
    disc.write("a.bin", bytes);
    int handle = open("a.bin", 1);
    read(handle, 10);
    // The window has read ahead of the handle. Dropping it must also bring the platform file back
    // to 10, or the next read would skip the bytes that were cached but not yet handed out.
    zt_file_resetcache(handle);
    EXPECT_EQ(record(handle)->cacheposition, -1);
    EXPECT_EQ(zt_driver_filetell(record(handle)->platformfile), 10);
    EXPECT_EQ(read(handle, 5), bytes.substr(10, 5));
    zt_file_close(handle);
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(FileTest, WritesAfterCachedReadsLandAtTheHandlePosition)
{
    disc.write("a.bin", pattern(100));
    int handle = open("a.bin", 0);
    // The small read pulls the platform file ahead of position 4. The write has to bring it back
    // first, or XY would land after the bytes read ahead.
    read(handle, 4);
    EXPECT_EQ(zt_file_write(handle, "XY", 2), 2);
    EXPECT_EQ(zt_file_getpos(handle), 6);
    // The read after the write must continue at 6 with the file's own bytes, and not with a stale
    // window from before the write.
    EXPECT_EQ(read(handle, 2), pattern(100).substr(6, 2));
    zt_file_seek(handle, 0, 2);
    EXPECT_EQ(zt_file_write(handle, "END", 3), 3);
    // The size in the record grows with the write, from 100 to 103, without waiting for the close.
    EXPECT_EQ(record(handle)->size, 103);
    zt_file_close(handle);
    std::string expected = pattern(100);
    expected.replace(4, 2, "XY");
    EXPECT_EQ(disc.read("a.bin"), expected + "END");
}

TEST_F(FileTest, TypedValuesAreLittleEndianAndExtendedByTheirSign)
{
    int handle = open("v.bin", 0);
    // Just the low byte is kept: 0x1FE is written as FE.
    EXPECT_EQ(zt_file_writeint8(handle, 0x1FE), 1);
    EXPECT_EQ(zt_file_writeint16(handle, -2), 2);
    EXPECT_EQ(zt_file_writeint16(handle, 0x8001), 2);
    EXPECT_EQ(zt_file_writeint32(handle, 0x12345678), 4);
    EXPECT_EQ(zt_file_writeint(handle, -3), 4);
    int value = 0x0102;
    // Two of the int's four bytes are written; on a little-endian host they are 02 01. The check
    // after it makes sure that the caller's value comes back unchanged.
    EXPECT_EQ(zt_file_writecpu(handle, &value, 2), 2);
    EXPECT_EQ(value, 0x0102);
    zt_file_close(handle);
    // The length adds up as 1 + 2 + 2 + 4 + 4 + 2 = 15 bytes, in the order of the writes above.
    EXPECT_EQ(disc.read("v.bin"), std::string("\xFE\xFE\xFF\x01\x80\x78\x56\x34\x12\xFD\xFF\xFF\xFF\x02\x01", 15));

    handle = open("v.bin", 1);
    unsigned u = 0;
    int i = 0;
    EXPECT_EQ(zt_file_readuint8(handle, &u), 1);
    EXPECT_EQ(u, 0xFEu);
    // The signed read extends FE FF to -2. The unsigned one below must leave 0x8001 as 32769,
    // where a signed read would give -32767.
    EXPECT_EQ(zt_file_readint16(handle, &i), 2);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(zt_file_readuint16(handle, &u), 2);
    EXPECT_EQ(u, 0x8001u);
    EXPECT_EQ(zt_file_readint32(handle, &i), 4);
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(zt_file_readuint32(handle, &u), 4);
    EXPECT_EQ(u, 0xFFFFFFFDu);
    int16_t cpu = 0;
    EXPECT_EQ(zt_file_readcpu(handle, &cpu, 2), 2);
    EXPECT_EQ(cpu, 0x0102);
    // One byte is left, so the 16-bit read answers 1 and the next read 0. The return value counts
    // the bytes found, and a caller must compare it with the size it wanted.
    zt_file_seek(handle, -1, 2);
    EXPECT_EQ(zt_file_readint16(handle, &i), 1);
    EXPECT_EQ(zt_file_readint(handle, &i), 0);
    zt_file_close(handle);
}

// ---------------------------------------------------------------------------------------------
// Whole files

TEST_F(FileTest, SizeKillCopyAppendAndBackup)
{
    disc.write("a.bin", "0123456789abcdef");
    EXPECT_EQ(zt_file_getsize("a.bin"), 16);
    // A missing file has size 0, just like an empty one, so the size alone cannot tell whether a
    // file exists.
    EXPECT_EQ(zt_file_getsize("none.bin"), 0);
    EXPECT_EQ(zt_file_getsize(""), 0);

    // The old content has 26 bytes and the new one 16, so a copy that merely wrote over the start
    // would leave 10 old bytes behind.
    disc.write("b.bin", "old content that is longer");
    zt_file_copy("a.bin", "b.bin");
    EXPECT_EQ(disc.read("b.bin"), "0123456789abcdef");
    zt_file_copy("none.bin", "c.bin");
    EXPECT_EQ(zt_file_getsize("c.bin"), 0);

    zt_file_append("a.bin", "b.bin");
    EXPECT_EQ(disc.read("b.bin"), "0123456789abcdef0123456789abcdef");
    // Appending to a name that does not exist creates the file.
    zt_file_append("a.bin", "new.bin");
    EXPECT_EQ(disc.read("new.bin"), "0123456789abcdef");

    zt_file_backup("a.bin");
    EXPECT_EQ(disc.read("a.bin.bak"), "0123456789abcdef");

    zt_file_kill("b.bin");
    EXPECT_EQ(zt_file_getsize("b.bin"), 0);
    zt_file_kill("");
}

// A rename replaces the file of the new name whole; one that cannot be made changes nothing.
TEST_F(FileTest, RenameReplacesAFileInsideTheDisc)
{
    disc.write("new.txt", "new");
    disc.write("old.txt", "old");
    std::filesystem::create_directory(disc.path() + "/sub");
    const struct
    {
        // The refused pairs are, in order, a missing source, a target outside the disc, a folder
        // as target and a folder as source.
        const char* from;
        const char* to;
    } kRefused[] = {{"missing.txt", "old.txt"}, {"new.txt", "../old.txt"}, {"new.txt", "sub"}, {"sub", "moved"}};
    for (const auto& r : kRefused)
        EXPECT_EQ(zt_file_rename(r.from, r.to), -1) << r.from << " -> " << r.to;
    EXPECT_EQ(disc.read("old.txt"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/sub"));
    EXPECT_EQ(zt_file_rename("new.txt", "old.txt"), 0);
    EXPECT_EQ(disc.read("old.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/new.txt"));
}

TEST_F(FileTest, MiddleCopiesASliceOrNothing)
{
    disc.write("a.bin", "0123456789abcdef");
    // The slice starts at offset 3 and has 5 bytes, the characters 3 to 7.
    zt_file_middle("a.bin", "m.bin", 3, 5);
    EXPECT_EQ(disc.read("m.bin"), "34567");
    zt_file_middle("a.bin", "e.bin", 10, 0);
    EXPECT_EQ(zt_file_getsize("e.bin"), 0);
    // Size 0 would also be the answer for a missing file, so the open is what proves that an empty
    // file was made. It gets handle 0 because the table is empty.
    EXPECT_EQ(open("e.bin", 1), 0);
    zt_file_close(0);
    // 10 + 7 = 17 goes one byte past the 16 of the source, and the other two pairs have a negative
    // start or length. None is cut to fit: the target is not created at all.
    for (auto [start, length] : {std::pair{10, 7}, std::pair{-1, 2}, std::pair{2, -1}}) {
        zt_file_middle("a.bin", "n.bin", start, length);
        EXPECT_EQ(open("n.bin", 1), -1) << start << " " << length;
    }
}

// Big enough for several copy pieces and a remainder.
TEST_F(FileTest, CopiesMoveLargeFilesWhole)
{
    std::string bytes = pattern(3 * 65536 + 123);
    disc.write("big.bin", bytes);
    zt_file_copy("big.bin", "copy.bin");
    EXPECT_EQ(disc.read("copy.bin"), bytes);
}

// Clearing the target first would destroy a source of the same name.
TEST_F(FileTest, CopyOrMiddleOfAFileOntoItselfLeavesIt)
{
    disc.write("a.bin", "0123456789");
    // The names differ in case but mean one file, so a plain comparison of the two strings would
    // not be enough to notice it.
    zt_file_copy("a.bin", "A.BIN");
    zt_file_middle("a.bin", "a.bin", 2, 3);
    EXPECT_EQ(disc.read("a.bin"), "0123456789");
}

// A check tells before any work whether a name can be read or written, and why not on the
// console (the platform's reason); it leaves no record open and nothing on the disc.
TEST_F(FileTest, CheckSaysWhetherANameCanBeReadOrWrittenAndWhyNot)
{
    disc.write("here.bin", "mine");
    std::filesystem::create_directory(disc.path() + "/folder");
    zt_filememory_directinstall("memory.bin", "m", 1);
    const struct
    {
        const char* name;
        // Mode 1 asks about reading and 0 about writing. A memory file passes the write check,
        // although zt_file_replace refuses it.
        int mode;
        int answer;
        const char* reason; // "" when it can
    } cases[] = {
        {"here.bin", 1, 0, ""},
        {"memory.bin", 1, 0, ""},
        {"here.bin", 0, 0, ""},
        {"new.bin", 0, 0, ""},
        {"memory.bin", 0, 0, ""},
        {"missing.bin", 1, -1, "zt_file_check() error: cannot read missing.bin: No such file or directory"},
        {"folder", 1, -1, "zt_file_check() error: cannot read folder: Is a directory"},
        {"folder", 0, -1, "zt_file_check() error: cannot write folder: Is a directory"},
        {"missing/new.bin", 0, -1, "zt_file_check() error: cannot write missing/new.bin: No such file or directory"},
        {"../here.bin", 1, -1, "zt_file_check() error: cannot read ../here.bin: the name leaves the disc folder"},
        {"/tmp/new.bin", 0, -1, "zt_file_check() error: cannot write /tmp/new.bin: the name leaves the disc folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        // Without this, a message from an earlier case could satisfy this one or make a passing
        // one look wrong.
        output().clear();
        EXPECT_EQ(zt_file_check(c.name, c.mode), c.answer);
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0);
        if (c.reason[0] != 0)
            EXPECT_TRUE(output().printed(c.reason));
        else
            EXPECT_FALSE(output().printed("zt_file_check()"));
    }
    zt_filememory_uninstall("memory.bin");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disc.path()))
        left.push_back(entry.path().filename().string());
    // The directory iterator gives its entries in no fixed order. new.bin must be missing from the
    // list although the check said it could be written.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "here.bin"}));
    EXPECT_EQ(disc.read("here.bin"), "mine");
    EXPECT_FALSE(std::filesystem::exists("/tmp/new.bin.tmp"));
}

// ---------------------------------------------------------------------------------------------
// Archive members, opened over a platform file standing for an archive

class MemberTest : public FileTest
{
protected:
    // The base class has to be set up first, as the disc and open belong to it. In the archive the
    // A bytes take offsets 4 to 11 and the B bytes 16 to 23, with dots around them, so a read that
    // strays out of a member shows up.
    void SetUp() override
    {
        FileTest::SetUp();
        disc.write("arc.bin", "....AAAAAAAA....BBBBBBBB....");
        archive = open("arc.bin", 1);
    }
    // Members read through the archive's file, so a test closes its members itself before the
    // archive is closed here.
    void TearDown() override
    {
        zt_file_close(archive);
        FileTest::TearDown();
    }
    int member(int offset, int size)
    {
        int handle = -1;
        zt_file_openmember(archive, 0, offset, size, &handle);
        return handle;
    }
    int archive = -1;
};

// Members of one archive share its file: each read starts with a seek to the member's place.
TEST_F(MemberTest, AlternateReadsOfTwoMembersStayInTheirMembers)
{
    int a = member(4, 8);
    int b = member(16, 8);
    std::string got;
    // After a has read offsets 4 and 5 the shared file stands at 6, yet b needs 16. C++ does not
    // fix which of the two reads runs first; the result is the same either way because each handle
    // keeps its own position.
    for (int i = 0; i < 4; i++)
        got += read(a, 2) + read(b, 2);
    EXPECT_EQ(got, "AABBAABBAABBAABB");
    zt_file_close(b);
    zt_file_close(a);
}

TEST_F(MemberTest, MembersAreReadOnlyAndReadingAtTheirEndIsNoFailure)
{
    int a = member(4, 8);
    EXPECT_EQ(zt_file_write(a, "x", 1), 0);
    EXPECT_EQ(zt_file_error, -1);
    // The 20 bytes asked for are cut to the member's 8, so the dots behind it in the archive are
    // not reached.
    EXPECT_EQ(read(a, 20), "AAAAAAAA");
    EXPECT_EQ(read(a, 4), "");
    EXPECT_EQ(zt_file_error, 0);
    // The end meant here is the member's own: 3 back from 8 is position 5, which leaves "AAA".
    zt_file_seek(a, -3, 2);
    EXPECT_EQ(zt_file_error, 0);
    EXPECT_EQ(read(a, 8), "AAA");
    zt_file_close(a);
    // Closing a member leaves the archive open.
    zt_file_seek(archive, 0, 0);
    EXPECT_EQ(read(archive, 4), "....");
}

TEST_F(MemberTest, AMemberOfAnArchiveWithoutFileCannotBeOpened)
{
    int handle = 3;
    zt_file_openmember(-1, 0, 4, 8, &handle);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(zt_file_error, -1);
    // The one record left is the archive opened by SetUp; the refused member took none.
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 1);
}

// ---------------------------------------------------------------------------------------------
// Background reads

TEST_F(FileTest, LargeBackgroundReadsLandWhenThePlatformCompletesThem)
{
    std::string bytes = pattern(5000);
    disc.write("a.bin", bytes);
    // The host now holds background reads back until they are completed, which lets the test look
    // at the state in between.
    host_disc_setasynchold(true);
    int handle = open("a.bin", 1);
    std::string buffer(4000, 0);
    // 4000 bytes are above a quarter of the cache, so they go straight into the caller's buffer,
    // which must stay in place until the read has ended.
    zt_tfileasync* async = zt_file_asyncstart(handle, 4000, buffer.data(), 512);
    // The position moves on at the start, before any byte has landed. Polling answers 1 while the
    // read is pending and 0 when it is done.
    EXPECT_EQ(zt_file_getpos(handle), 4000);
    EXPECT_EQ(zt_file_asyncread(async), 1);
    EXPECT_EQ(buffer, std::string(4000, 0));
    host_disc_asynccomplete();
    EXPECT_EQ(zt_file_asyncread(async), 0);
    EXPECT_EQ(buffer, bytes.substr(0, 4000));
    zt_file_asyncstop(async);
    zt_file_close(handle);
}

// The refill of an idle cache is issued in the background; the caller's bytes come from it only
// after it has landed.
TEST_F(FileTest, SmallBackgroundReadsNeverCopyBeforeTheRefillLands)
{
    std::string bytes = pattern(5000);
    disc.write("a.bin", bytes);
    host_disc_setasynchold(true);
    int handle = open("a.bin", 1);
    std::string buffer(16, 0);
    zt_tfileasync* async = zt_file_asyncstart(handle, 16, buffer.data(), 16);
    // The bytes are already right when the start returns, although the host holds background
    // reads: the start has to wait for the refill before it copies.
    EXPECT_EQ(buffer, bytes.substr(0, 16));
    zt_file_asyncstop(async);
    // Later small reads come from the same window, a slide's refill included.
    std::string got;
    // 400 reads of 12 bytes go from 16 to 4816, inside the 5000 of the file, so none comes up
    // short.
    for (int i = 0; i < 400; i++) {
        async = zt_file_asyncstart(handle, 12, buffer.data(), 12);
        zt_file_asyncstop(async);
        got += buffer.substr(0, 12);
    }
    EXPECT_EQ(got, bytes.substr(16, 4800));
    zt_file_close(handle);
}

TEST_F(FileTest, OtherOperationsCompleteAPendingBackgroundReadFirst)
{
    std::string bytes = pattern(5000);
    disc.write("a.bin", bytes);
    host_disc_setasynchold(true);
    int handle = open("a.bin", 1);
    std::string buffer(3000, 0);
    zt_tfileasync* async = zt_file_asyncstart(handle, 3000, buffer.data(), 3000);
    EXPECT_TRUE(host_disc_asyncpending());
    // The read continues at 3000, where the start left the position, and it first completes the
    // pending read so that the two do not disturb each other on the platform file.
    EXPECT_EQ(read(handle, 4), bytes.substr(3000, 4));
    EXPECT_FALSE(host_disc_asyncpending());
    EXPECT_EQ(buffer, bytes.substr(0, 3000));
    zt_file_asyncstop(async);
    zt_file_close(handle);
}

TEST_F(FileTest, BackgroundReadsOfMemoryFilesAndBadHandles)
{
    // With no read at all, polling says finished and stopping does nothing, so callers need no
    // null check of their own.
    EXPECT_EQ(zt_file_asyncread(nullptr), 0);
    zt_file_asyncstop(nullptr);
    zt_filememory_directinstall("m", "abcdef", 6);
    int handle = open("m", 1);
    char buffer[8] = {};
    // A memory file has nothing to wait for: its 6 bytes are there when the start returns, even
    // with a block size of 1. The buffer was zeroed, so they end as a string.
    zt_tfileasync* async = zt_file_asyncstart(handle, 8, buffer, 1);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(zt_file_asyncread(async), 0);
    zt_file_asyncstop(async);
    // Handle 9 is not open. The start sets the error, and what it returns can still be handed to
    // zt_file_asyncstop.
    async = zt_file_asyncstart(9, 4, buffer, 1);
    EXPECT_EQ(zt_file_error, -1);
    zt_file_asyncstop(async);
    zt_file_close(handle);
    zt_filememory_uninstall("m");
}

// Taking bytes in place: a memory file lends what it holds from the position on and moves past
// it; a request beyond its end, a disc file and a bad handle lend nothing and leave the position.
TEST_F(FileTest, OnlyMemoryFilesLendTheirBytesInPlace)
{
    zt_filememory_directinstall("m", "abcdef", 6);
    disc.write("d.bin", "abcdef");
    const int memory = open("m", 1);
    const int platform = open("d.bin", 1);
    zt_file_seek(memory, 2, 0);
    // The rows run in order on the same two handles, so a row depends on those before it. From 2,
    // taking 3 leads to 5; 2 more would end at 7, past the 6 bytes, and lend nothing; 1 leads to
    // 6.
    const struct
    {
        int handle;
        int size;
        const char* lent; // null: nothing lent
        int position;
    } cases[] = {{memory, 3, "cde", 5}, {memory, 2, nullptr, 5},   {memory, 1, "f", 6},
                 {memory, 0, "", 6},    {platform, 2, nullptr, 0}, {99, 1, nullptr, 0}};
    for (const auto& c : cases) {
        const uint8_t* lent = zt_file_take(c.handle, c.size);
        if (c.lent == nullptr) {
            EXPECT_EQ(lent, nullptr) << c.size;
        } else {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(lent), size_t(c.size)), c.lent);
        }
        // Handle 99 is not open and has no position to compare.
        if (c.handle != 99) {
            EXPECT_EQ(zt_file_getpos(c.handle), c.position) << c.size;
        }
    }
    zt_file_close(platform);
    zt_file_close(memory);
    zt_filememory_uninstall("m");
}

// Put in the place of the readiness callback, its -1 tells the file code that there is no
// background engine.
int noengine(zt_tvekcontainer*, zt_tplugin*) { return -1; }

// Without a background engine the read goes block by block as it is polled; a block size below
// 1 reads the rest at once rather than never finishing.
TEST_F(FileTest, WithoutABackgroundEngineReadsGoBlockByBlock)
{
    std::string bytes = pattern(100);
    disc.write("a.bin", bytes);
    zt_plugin_install();
    zt_plugin_callbackinsert("zt_driver_fileisasyncreadycb", noengine);
    int handle = open("a.bin", 1);
    std::string buffer(40, 0);
    zt_tfileasync* async = zt_file_asyncstart(handle, 40, buffer.data(), 16);
    // Here the start reads nothing and the position stays at 0, unlike a background read, which
    // moves it at once.
    EXPECT_EQ(zt_file_getpos(handle), 0);
    // Each poll reads one block of 16: the first reaches 16, the second 32, and the third takes
    // the last 8 and answers 0.
    EXPECT_EQ(zt_file_asyncread(async), 1);
    EXPECT_EQ(zt_file_asyncread(async), 1);
    EXPECT_EQ(buffer.substr(0, 32), bytes.substr(0, 32));
    EXPECT_EQ(zt_file_asyncread(async), 0);
    EXPECT_EQ(buffer, bytes.substr(0, 40));
    zt_file_asyncstop(async);
    // The second read goes on from 40. With a block size of 0 it is the stop that must have
    // delivered all 40 bytes, offsets 40 to 79.
    async = zt_file_asyncstart(handle, 40, buffer.data(), 0);
    zt_file_asyncstop(async);
    EXPECT_EQ(buffer, bytes.substr(40, 40));
    zt_file_close(handle);
    // Removes the plugin layer again, so that the callback cannot switch off background reads for
    // later tests.
    zt_plugin_uninstall();
}

// ---------------------------------------------------------------------------------------------
// Directories and volumes

TEST_F(FileTest, DirectoriesListAndChangeInsideTheDisc)
{
    char name[512];
    ASSERT_EQ(zt_file_createdirectory("sub"), 0);
    ASSERT_EQ(zt_file_createdirectory("sub/deep"), 0);
    EXPECT_EQ(zt_file_createdirectory("../out"), -1);
    disc.write("b.txt", "b");
    disc.write("a.txt", "a");
    disc.write("sub/c.txt", "c");

    std::vector<std::string> files;
    // An empty name ends the listing. Just the files of the current directory are expected, in
    // name order although b.txt was written first; sub and the file in it do not appear.
    for (zt_file_getfirstfile(name); name[0] != 0; zt_file_getnextfile(name))
        files.push_back(name);
    zt_file_closegetfile();
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt"}));
    zt_file_getfirstdirectory(name);
    EXPECT_STREQ(name, "sub");
    zt_file_getnextdirectory(name);
    EXPECT_STREQ(name, "");
    zt_file_closegetdirectory();

    zt_file_getcurrentdirectory(name);
    // The root of the disc folder is shown as "/", not as its path on the host.
    EXPECT_STREQ(name, "/");
    EXPECT_EQ(zt_file_setcurrentdirectory("sub"), 0);
    EXPECT_EQ(zt_file_setcurrentdirectory("deep"), 0);
    zt_file_getcurrentdirectory(name);
    EXPECT_STREQ(name, "/sub/deep");
    // From /sub/deep this would end at the root, still inside the disc, and yet it is refused. The
    // way up is zt_file_setparentdirectory, one level for each call.
    EXPECT_EQ(zt_file_setcurrentdirectory("../.."), -1);
    EXPECT_EQ(zt_file_setcurrentdirectory("missing"), -1);
    EXPECT_EQ(zt_file_setparentdirectory(), 0);
    // Names are relative to the current directory.
    EXPECT_EQ(zt_file_getsize("c.txt"), 1);
    zt_file_getfirstdirectory(name);
    EXPECT_STREQ(name, "deep");
    zt_file_closegetdirectory();
    EXPECT_EQ(zt_file_deletedirectory("deep"), 0);
    // A name that starts with "/" counts from the root of the disc, whatever the current directory
    // is.
    EXPECT_EQ(zt_file_setcurrentdirectory("/sub"), 0);
    EXPECT_EQ(zt_file_setrootdirectory(), 0);
    zt_file_getcurrentdirectory(name);
    EXPECT_STREQ(name, "/");
    // sub still holds c.txt; deep could be deleted above because it was empty.
    EXPECT_EQ(zt_file_deletedirectory("sub"), -1); // not empty

    zt_file_getfirstvolume(name);
    // The volume's name is not fixed here, so it is kept and compared with the current one. There
    // is exactly one: the next name is empty, and selecting any other is refused.
    std::string volume = name;
    EXPECT_FALSE(volume.empty());
    zt_file_getnextvolume(name);
    EXPECT_STREQ(name, "");
    zt_file_closegetvolume();
    zt_file_getcurrentvolume(name);
    EXPECT_EQ(name, volume);
    EXPECT_EQ(zt_file_setcurrentvolume(volume.c_str()), 0);
    EXPECT_EQ(zt_file_setcurrentvolume("other"), -1);
}

} // namespace
