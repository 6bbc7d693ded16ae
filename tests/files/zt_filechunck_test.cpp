#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
class FileChunckTest : public ZtEngineTest
{
protected:
    int open(const char* name, int mode)
    {
        if (mode == 0)
            zt_file_kill(name);
        int handle = -1;
        zt_file_open(name, &handle, mode);
        return handle;
    }

    // Opens name for reading inside its root chunk tagged tag.
    int openroot(const char* name, const char* tag)
    {
        int handle = open(name, 1);
        EXPECT_EQ(zt_filechunck_openread(handle, static_cast<int>(folder.read(name).size()), tag, 0), 0);
        return handle;
    }

    void closeall(int handle)
    {
        while (zt_filechunck_getsize(handle) != 0)
            zt_filechunck_close(handle);
        zt_file_close(handle);
    }
    zt_testfolder folder;
};

TEST_F(FileChunckTest, WritesVersionAndPackedName)
{
    EXPECT_EQ(zt_quindral_getversion(), 6400);
    int handle = open("a.bin", 0);
    zt_filechunck_openwrite(handle, "ROOT");
    zt_filechunck_openwrite(handle, "VERS");
    zt_filechunck_writeint(handle, zt_quindral_getversion());
    EXPECT_EQ(zt_filechunck_close(handle), 12);
    zt_filechunck_openwrite(handle, "NAME");
    EXPECT_EQ(zt_filechunck_writepackedstring(handle, "ab"), 4 + 4);
    zt_filechunck_close(handle);
    EXPECT_EQ(zt_filechunck_close(handle), 8 + 12 + 16);
    zt_file_close(handle);
    // "ab" and its terminator pack with method 3 as one literal group of 3 bytes.
    std::string name = std::string("\x03\0\x04\0\x02"
                                   "ab\0",
                                   8);
    EXPECT_EQ(folder.read("a.bin"),
              zt_testchunck("ROOT", zt_testchunck("VERS", std::string("\0\x19\0\0", 4)) + zt_testchunck("NAME", name)));
}

TEST_F(FileChunckTest, NestedSizesAndSiblingSearch)
{
    int handle = open("b.bin", 0);
    zt_filechunck_openwrite(handle, "OUTR");
    zt_filechunck_openwrite(handle, "INNR");
    zt_filechunck_write(handle, "0123456789", 10);
    EXPECT_EQ(zt_filechunck_getsize(handle), 26);
    EXPECT_EQ(zt_filechunck_close(handle), 18);
    zt_filechunck_openwrite(handle, "INNR");
    zt_filechunck_writeint(handle, 7);
    zt_filechunck_close(handle);
    EXPECT_EQ(zt_filechunck_close(handle), 8 + 18 + 12);
    EXPECT_EQ(zt_filechunck_getsize(handle), 0);
    zt_file_close(handle);
    EXPECT_EQ(zt_testreadle32(folder.read("b.bin"), 12), 18);

    handle = open("b.bin", 1);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "outr", 0), 0);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "INNR", 0), 8);
    EXPECT_EQ(zt_filechunck_getcurrentend(handle), 26);
    EXPECT_EQ(zt_filechunck_getsize(handle), 38);
    int next = zt_filechunck_close(handle);
    EXPECT_EQ(next, 18);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "INNR", next), 26);
    int value = 0;
    zt_filechunck_readint(handle, &value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(zt_filechunck_close(handle), 30);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "INNR", 30), -1);
    EXPECT_EQ(zt_filechunck_close(handle), 38);
    zt_file_close(handle);
}

// Two files with chunks open at once: each file's operations find its own records.
TEST_F(FileChunckTest, InterleavedFilesKeepTheirOwnChunks)
{
    int a = open("a.bin", 0);
    int b = open("b.bin", 0);
    zt_filechunck_openwrite(a, "AAAA");
    zt_filechunck_openwrite(b, "BBBB");
    zt_filechunck_writeint8(a, 0x1FF);
    zt_filechunck_writefloat(b, 1.5f);
    EXPECT_EQ(zt_filechunck_close(a), 9);
    EXPECT_EQ(zt_filechunck_close(b), 12);
    zt_file_close(b);
    zt_file_close(a);
    EXPECT_EQ(folder.read("a.bin"), zt_testchunck("AAAA", "\xFF"));
    EXPECT_EQ(folder.read("b.bin"), zt_testchunck("BBBB", std::string("\0\0\xC0\x3F", 4)));

    int handle = openroot("b.bin", "BBBB");
    float value = 0;
    EXPECT_EQ(zt_filechunck_readfloat(handle, &value), 4);
    EXPECT_EQ(value, 1.5f);
    closeall(handle);
}

TEST_F(FileChunckTest, OperationsWithoutAChunkDoNothing)
{
    int handle = open("a.bin", 0);
    int value = 5;
    float real = 2;
    char text[512];
    EXPECT_EQ(zt_filechunck_write(handle, "abcd", 4), 0);
    EXPECT_EQ(zt_filechunck_writeint(handle, 1), 0);
    EXPECT_EQ(zt_filechunck_writeint8(handle, 1), 0);
    EXPECT_EQ(zt_filechunck_writefloat(handle, 1), 0);
    EXPECT_EQ(zt_filechunck_writedata(handle, 4, "abcd", 3), 0);
    EXPECT_EQ(zt_filechunck_writepackedstring(handle, "ab"), 0);
    EXPECT_EQ(zt_filechunck_readint(handle, &value), 0);
    EXPECT_EQ(zt_filechunck_readfloat(handle, &real), 0);
    EXPECT_EQ(zt_filechunck_readstring(handle, text), 0);
    EXPECT_EQ(zt_filechunck_readpackedstring(handle, text), 0);
    EXPECT_EQ(zt_filechunck_close(handle), 0);
    EXPECT_EQ(zt_file_getpos(handle), 0);
    EXPECT_EQ(value, 5);
    // A write chunk holds no children to search.
    zt_filechunck_openwrite(handle, "ROOT");
    EXPECT_EQ(zt_filechunck_openread(handle, 1000, "ROOT", 0), -1);
    closeall(handle);
}

struct Layout
{
    const char* what;
    std::string bytes;
    int found; // position of the chunk tagged "FIND", or -1
};

const Layout kLayouts[] = {
    {"child after a sibling", zt_testchunck("ROOT", zt_testchunck("SKIP", "xy") + zt_testchunck("FIND", "z")), 18},
    // A later sibling is examined only while its header ends before the parent's end.
    {"empty last sibling", zt_testchunck("ROOT", zt_testchunck("SKIP", "xy") + zt_testchunck("FIND", "")), -1},
    {"child larger than its parent", zt_testchunck("ROOT", "FIND" + zt_testle32(64)) + std::string(64, 'p'), -1},
    {"child with a size below its header", zt_testchunck("ROOT", "FIND" + zt_testle32(4)), -1},
    {"sibling with size 0", zt_testchunck("ROOT", "SKIP" + zt_testle32(0) + zt_testchunck("FIND", "")), -1},
    {"sibling with a size below its header",
     zt_testchunck("ROOT", "SKIP" + zt_testle32(4) + "FIND" + zt_testle32(8) + zt_testchunck("FIND", "")), -1},
    {"sibling whose end passes 2^31",
     zt_testchunck("ROOT", "SKIP" + zt_testle32(0x7FFFFFF8) + zt_testchunck("FIND", "")), -1},
    {"negative sibling size", zt_testchunck("ROOT", "SKIP" + zt_testle32(-16) + zt_testchunck("FIND", "")), -1},
    {"root larger than the file", "ROOT" + zt_testle32(100) + zt_testchunck("FIND", ""), -1},
};

TEST_F(FileChunckTest, SearchKeepsChildrenInsideTheirParent)
{
    for (const Layout& c : kLayouts) {
        folder.write("c.bin", c.bytes);
        int handle = open("c.bin", 1);
        int size = static_cast<int>(c.bytes.size());
        if (zt_filechunck_openread(handle, size, "root", 0) == 0) {
            int found = zt_filechunck_openread(handle, size, "FIND", 0);
            EXPECT_EQ(found, c.found) << c.what;
        } else {
            EXPECT_EQ(c.found, -1) << c.what;
        }
        closeall(handle);
    }
}

// The chunk found by searching root's children for tag, and the file's position after.
std::pair<int, int> searchroot(int handle, int size, const char* tag)
{
    if (zt_filechunck_openread(handle, size, "ROOT", 0) != 0)
        return {-2, zt_file_getpos(handle)};
    const int found = zt_filechunck_openread(handle, size, tag, 0);
    return {found, zt_file_getpos(handle)};
}

struct TagCase
{
    const char* tag;
    int found; // in kTagged
};

// Children at 8, 18 ("AB" and two zero bytes), 26, 35 and 44 (bytes next to A to Z and 0xC1, which
// folds to nothing).
const std::string kTagged =
    zt_testchunck("ROOT", zt_testchunck("SKIP", "xy") + zt_testchunck("AB\0\0", "") + zt_testchunck("FiNd", "z") +
                              zt_testchunck("LAST", "w") + zt_testchunck("[@\xC1Z", "v"));

// Tags compare as zt_str_cmpcase compares them: A to Z without case, up to the first zero.
const TagCase kTags[] = {{"FIND", 26}, {"find", 26}, {"AB", 18}, {"ab", 18},      {"ABC", -1},     {"FINDX", -1},
                         {"LAST", 35}, {"MISS", -1}, {"", -1},   {"[@\xC1z", 44}, {"{`\xC1z", -1}, {"[@\xE1z", -1}};

// A memory file's headers are read where they lie: its search finds what a disc file's finds
// and leaves the file at the same place.
TEST_F(FileChunckTest, MemoryAndDiscFilesSearchAlike)
{
    std::vector<std::string> layouts = {kTagged};
    for (const Layout& c : kLayouts)
        layouts.push_back(c.bytes);
    for (const std::string& bytes : layouts)
        for (const TagCase& c : kTags) {
            const int size = static_cast<int>(bytes.size());
            folder.write("c.bin", bytes);
            zt_filememory_directinstall("m.bin", bytes.data(), size);
            const int disc = open("c.bin", 1), memory = open("m.bin", 1);
            const std::pair<int, int> found = searchroot(memory, size, c.tag);
            EXPECT_EQ(found, searchroot(disc, size, c.tag)) << c.tag;
            if (bytes == kTagged) {
                EXPECT_EQ(found.first, c.found) << c.tag;
            }
            closeall(disc);
            closeall(memory);
            zt_filememory_uninstall("m.bin");
        }
}

TEST_F(FileChunckTest, PackedDataRoundTrips)
{
    std::string data(3000, 0);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<char>(i % 7 == 0 ? i : 'x');
    int handle = open("p.bin", 0);
    zt_filechunck_openwrite(handle, "DATA");
    int stored = zt_filechunck_writedata(handle, 3000, data.data(), 3);
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 3000);
    EXPECT_EQ(zt_filechunck_writedata(handle, 5, "plain", 0), 5);
    // A method this build cannot pack (picture methods 6 to 10, unknown numbers) writes nothing.
    for (int method : {-1, ZT_CRUNCH_MAXMETHOD + 1, 8, 9, 10, 11})
        EXPECT_EQ(zt_filechunck_writedata(handle, 5, "plain", method), 0) << method;
    EXPECT_EQ(zt_filechunck_close(handle), 8 + stored + 5);
    zt_file_close(handle);

    handle = openroot("p.bin", "DATA");
    std::string back(3000, '?');
    zt_filechunck_readdata(handle, stored, 3000, back.data(), 3);
    EXPECT_EQ(back, data);
    char plain[6] = {0};
    zt_filechunck_readdata(handle, 5, 5, plain, 0);
    EXPECT_STREQ(plain, "plain");
    closeall(handle);
}

// Method 0 fills exactly the destination: fewer stored bytes leave zeros, more are skipped so
// that the next read finds the data after them.
TEST_F(FileChunckTest, StoredDataStaysInsideItsDestination)
{
    folder.write("s.bin", zt_testchunck("DATA", "abcdefgh" + zt_testle32(77)));
    int handle = openroot("s.bin", "DATA");
    char small[4] = {'?', '?', '?', '?'};
    char guard[4] = {'!', '!', '!', '!'};
    zt_filechunck_readdata(handle, 8, 3, small, 0);
    EXPECT_EQ(std::string(small, 4), "abc?");
    EXPECT_EQ(std::string(guard, 4), "!!!!");
    int value = 0;
    zt_filechunck_readint(handle, &value);
    EXPECT_EQ(value, 77);

    zt_filechunck_seek(handle, 8, 0);
    char large[6];
    std::memset(large, '?', sizeof(large));
    zt_filechunck_readdata(handle, 2, 6, large, 0);
    EXPECT_EQ(std::string(large, 6), std::string("ab\0\0\0\0", 6));

    // Stored bytes reaching past the chunk are refused.
    zt_filechunck_seek(handle, 8, 0);
    std::memset(large, '?', sizeof(large));
    zt_filechunck_readdata(handle, 100, 6, large, 0);
    EXPECT_EQ(std::string(large, 6), std::string(6, '\0'));
    closeall(handle);
}

TEST_F(FileChunckTest, LongestTextRoundTripsAsPackedString)
{
    std::string text(600, 'q');
    for (size_t i = 0; i < text.size(); i += 5)
        text[i] = static_cast<char>('a' + i % 26);
    int handle = open("t.bin", 0);
    zt_filechunck_openwrite(handle, "NAME");
    int written = zt_filechunck_writepackedstring(handle, text.c_str());
    zt_filechunck_close(handle);
    zt_file_close(handle);

    handle = openroot("t.bin", "NAME");
    char back[512 + 8];
    std::memset(back, '!', sizeof(back));
    EXPECT_EQ(zt_filechunck_readpackedstring(handle, back), written);
    EXPECT_EQ(std::string(back), text.substr(0, 511));
    EXPECT_EQ(back[512], '!');
    closeall(handle);

    // A text without repeats packs to more bytes than it holds.
    std::string noise;
    for (uint32_t i = 0, seed = 7; i < 511; i++) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(1 + (seed >> 16) % 255));
    }
    handle = open("n.bin", 0);
    zt_filechunck_openwrite(handle, "NAME");
    EXPECT_GT(zt_filechunck_writepackedstring(handle, noise.c_str()), 4 + 512);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    handle = openroot("n.bin", "NAME");
    zt_filechunck_readpackedstring(handle, back);
    EXPECT_EQ(std::string(back), noise);
    closeall(handle);
}

TEST_F(FileChunckTest, BadPackedStringsGiveAnEmptyText)
{
    const std::string cases[] = {
        std::string("\x01\x02\x02\0\x01"
                    "a",
                    6), // length 513: too long for the buffer
        std::string("\x03\0\x02\0\x05"
                    "a",
                    6), // literal group past the stored bytes
        std::string("\x03\0\x40\0\x02"
                    "ab",
                    7),                 // stored length past the chunk
        std::string("\x00\0\x00\0", 4), // length 0
    };
    for (const std::string& packed : cases) {
        folder.write("d.bin", zt_testchunck("NAME", packed));
        int handle = openroot("d.bin", "NAME");
        char text[512 + 4];
        std::memset(text, '!', sizeof(text));
        zt_filechunck_readpackedstring(handle, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(text[512], '!');
        closeall(handle);
    }
}

TEST_F(FileChunckTest, FixedStringFieldIsCut)
{
    folder.write("f.bin", zt_testchunck("NAME", std::string(512, 'z')));
    int handle = openroot("f.bin", "NAME");
    char text[512];
    EXPECT_EQ(zt_filechunck_readstring(handle, text), 512);
    EXPECT_EQ(std::string(text), std::string(511, 'z'));
    closeall(handle);
}

// A count is taken only when the chunk holds it and that many records after it; a count that
// is not taken leaves the value as it was.
TEST_F(FileChunckTest, CountsAreHeldToWhatTheChunkHolds)
{
    const struct
    {
        const char* what;
        std::string content;
        int64_t bytes;
        bool taken;
        int32_t count;
    } cases[] = {
        {"records that fill the chunk", zt_testle32(3) + std::string(12, 'r'), 4, true, 3},
        {"one record more", zt_testle32(4) + std::string(12, 'r'), 4, false, -7},
        {"records past 32 bits", zt_testle32(0x7FFFFFFF) + std::string(12, 'r'), 0x10000, false, -7},
        {"no record", zt_testle32(0), 12, true, 0},
        {"a negative count", zt_testle32(-1) + std::string(12, 'r'), 1, false, -7},
        {"a short count", std::string(3, '\0'), 1, false, -7},
    };
    for (const auto& c : cases) {
        folder.write("c.bin", zt_testchunck("LIST", c.content) + zt_testle32(0));
        const int handle = openroot("c.bin", "LIST");
        int32_t count = -7;
        EXPECT_EQ(zt_filechunck_readcount(handle, c.bytes, &count), c.taken) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        closeall(handle);
    }
}

// Bytes left count from the file's position to the end of the innermost read chunk, never below 0.
TEST_F(FileChunckTest, BytesLeftInTheChunk)
{
    folder.write("l.bin", zt_testchunck("ROOT", zt_testchunck("LEAF", std::string(6, 'x')) + std::string(10, 'y')));
    const int handle = open("l.bin", 1);
    EXPECT_EQ(zt_filechunck_getleft(handle), 0) << "no chunk open";
    zt_filechunck_openread(handle, 32, "ROOT", 0);
    EXPECT_EQ(zt_filechunck_getleft(handle), 24);
    EXPECT_TRUE(zt_filechunck_openchild(handle, 32, "LEAF"));
    EXPECT_EQ(zt_filechunck_getleft(handle), 6);
    zt_file_seek(handle, 30, 0);
    EXPECT_EQ(zt_filechunck_getleft(handle), 0) << "past the chunk";
    zt_filechunck_close(handle);
    EXPECT_FALSE(zt_filechunck_openchild(handle, 32, "LEAF", 1)) << "no child from there";
    EXPECT_FALSE(zt_filechunck_openchild(handle, 32, "NONE"));
    closeall(handle);
}

// Bounded ints read while the chunk holds four bytes, then 0 without moving past the chunk.
TEST_F(FileChunckTest, BoundedIntsStopAtTheChunkEnd)
{
    folder.write("i.bin", zt_testchunck("ROOT", zt_testchunck("LEAF", zt_testle32(7) + zt_testle32(-3) + "xy") +
                                                    zt_testle32(99)));
    const int handle = open("i.bin", 1);
    EXPECT_EQ(zt_filechunck_readboundedint(handle), 0) << "no chunk open";
    zt_filechunck_openread(handle, 40, "ROOT", 0);
    EXPECT_TRUE(zt_filechunck_openchild(handle, 40, "LEAF"));
    int32_t a = 1, b = 1, c = 1;
    zt_filechunck_readboundedints(handle, {&a, &b, &c});
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(c, 0) << "two bytes left";
    EXPECT_EQ(zt_filechunck_getleft(handle), 2);
    closeall(handle);
}

TEST_F(FileChunckTest, ReadChunkSizeAndPositions)
{
    folder.write("g.bin", std::string(5, '-') + zt_testchunck("BODY", std::string(92, 'b')));
    int handle = open("g.bin", 1);
    EXPECT_EQ(zt_filechunck_openread(handle, 105, "BODY", 5), 5);
    EXPECT_EQ(zt_filechunck_getsize(handle), 100);
    EXPECT_EQ(zt_filechunck_getcurrentstart(handle), 5);
    EXPECT_EQ(zt_filechunck_getcurrentend(handle), 105);
    EXPECT_EQ(zt_file_getpos(handle), 13);
    EXPECT_EQ(zt_filechunck_close(handle), 105);
    zt_file_close(handle);
}

// A kept chunk holds its header and content as they lie in the file (the tag's case included)
// and goes back whole into the chunk being written, which counts it; its copy is its own. A
// chunk the file holds fewer bytes of than it says, or no open chunk, keeps nothing.
TEST_F(FileChunckTest, KeptChunksGoBackAsTheyCame)
{
    const std::string inner = zt_testchunck("Kept", zt_testchunck("DEEP", "xyz") + "tail");
    folder.write("k.bin", zt_testchunck("ROOT", zt_testchunck("HEAD", zt_testle32(1)) + inner));
    const int blocks = zt_lowmem_getnbusedblock();
    int handle = openroot("k.bin", "ROOT");
    zt_tfilechunckkept kept{};
    EXPECT_FALSE(zt_filechunck_keep(handle + 1, &kept));
    ASSERT_TRUE(zt_filechunck_openchild(handle, 0x7fffffff, "KEPT"));
    ASSERT_TRUE(zt_filechunck_keep(handle, &kept));
    closeall(handle);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.bytes), kept.size), inner);
    zt_tfilechunckkept copy = zt_filechunck_copykept(kept);
    zt_filechunck_freekept(&kept);
    EXPECT_EQ(kept.bytes, nullptr);

    handle = open("w.bin", 0);
    zt_filechunck_openwrite(handle, "OUTR");
    zt_filechunck_writekept(handle, copy);
    zt_filechunck_writekept(handle, kept);
    EXPECT_EQ(zt_filechunck_close(handle), 8 + static_cast<int>(inner.size()));
    zt_file_close(handle);
    EXPECT_EQ(folder.read("w.bin"), zt_testchunck("OUTR", inner));
    zt_filechunck_freekept(&copy);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);

    // The file ends before the chunk does, though the limit given reaches past it.
    const std::string whole = zt_testchunck("ROOT", inner);
    folder.write("cut.bin", whole.substr(0, whole.size() - 3));
    handle = open("cut.bin", 1);
    ASSERT_EQ(zt_filechunck_openread(handle, static_cast<int>(whole.size()), "ROOT", 0), 0);
    EXPECT_FALSE(zt_filechunck_keep(handle, &kept));
    EXPECT_EQ(kept.bytes, nullptr);
    closeall(handle);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}
} // namespace

namespace {
// The open chunks are records of the file module's state, between the memory files and the
// cache size, and every open pushes one of them.
static_assert(offsetof(zt_tfileglobal, nbchunck) > offsetof(zt_tfileglobal, memory));
static_assert(offsetof(zt_tfileglobal, chunck) > offsetof(zt_tfileglobal, nbchunck));
static_assert(offsetof(zt_tfileglobal, cachesize) > offsetof(zt_tfileglobal, chunck));

TEST_F(FileChunckTest, OpenChunksAreRecordsOfTheFileState)
{
    int handle = open("s.bin", 0);
    zt_filechunck_openwrite(handle, "ROOT");
    zt_filechunck_openwrite(handle, "LEAF");
    ASSERT_EQ(ptr_tfileglobal.nbchunck, 2);
    const auto* records = static_cast<const zt_tfilechunck*>(ptr_tfileglobal.chunck);
    EXPECT_EQ(records[0].flags, ZT_FILECHUNCK_WRITE);
    EXPECT_EQ(records[1].start, 8);
    EXPECT_EQ(records[1].file, handle);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    EXPECT_EQ(ptr_tfileglobal.nbchunck, 0);
    EXPECT_EQ(ptr_tfileglobal.chunck, nullptr);
    zt_file_close(handle);
}
} // namespace
