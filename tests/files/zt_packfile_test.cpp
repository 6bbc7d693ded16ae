/*
 * Checks that blocks of memory saved as packages come back unchanged, and that damaged packages
 * are turned down. Saved files are compared byte by byte with a header built here by hand, so the
 * format is tested apart from the loader. The same header helper makes the broken packages, which
 * are written to the test disc and then loaded. The load helper gathers data, size and name into
 * one value and frees the block, which lets tests compare the number of used blocks before and
 * after.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_packfile.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include <filesystem>
#include <string>

namespace {
class PackfileTest : public ZtFileTest
{
protected:
    // Holds copies, so it stays valid after the loaded block is freed.
    struct Loaded
    {
        std::string data; // "<null>" when no block came back
        int size;
        std::string name;
    };

    Loaded load(const char* filename)
    {
        // The buffer starts full of '#' and the size at -1, so a test can tell what the load wrote
        // from what it left alone.
        char name[ZT_PACKFILE_NAMESIZE];
        std::fill(std::begin(name), std::end(name), '#');
        void* data = nullptr;
        int size = -1;
        zt_packfile_load(filename, name, &data, &size);
        // The name ends at its first zero, or takes the whole buffer if there is none, as after a
        // failed load.
        Loaded result{data == nullptr ? "<null>" : std::string(static_cast<char*>(data), static_cast<size_t>(size)),
                      size, std::string(name, std::find(name, name + ZT_PACKFILE_NAMESIZE, 0))};
        // The caller owns the loaded block. Keeping it would upset the block counts compared in
        // the tests below.
        zt_mem_deallocdebug(data, "test", __LINE__);
        return result;
    }

    // Lowest byte first: 136 gives 88 00 00 00 in hexadecimal.
    static std::string le32(uint32_t v)
    {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    }

    // name16 must be exactly 16 bytes, or the fields behind it shift. The sizes are not checked
    // against each other, which is what the broken packages need.
    static std::string header(const std::string& name16, int method, int packed, int unpacked)
    {
        // The header takes 36 bytes, so this field is the length of the whole file: 136 for 100
        // packed bytes.
        return "PAKF" + le32(static_cast<uint32_t>(packed + 36)) + name16 + le32(static_cast<uint32_t>(method)) +
               le32(static_cast<uint32_t>(packed)) + le32(static_cast<uint32_t>(unpacked));
    }
};

TEST_F(PackfileTest, StoredPackageLayout)
{
    std::string data = pattern(100);
    ASSERT_EQ(zt_packfile_save("a.pak", "block", data.data(), 0, 100), 0);
    EXPECT_EQ(disc.read("a.pak"), header(std::string("block") + std::string(11, 0), 0, 100, 100) + data);
    // The name is copied up to its terminator, whatever follows it in the caller's buffer, and
    // cut to 15 characters.
    const char buffer[] = "ab\0garbage after the name";
    ASSERT_EQ(zt_packfile_save("b.pak", buffer, "xyz", 0, 3), 0);
    // The name starts at offset 8, behind the tag and the length.
    EXPECT_EQ(disc.read("b.pak").substr(8, 16), std::string("ab") + std::string(14, 0));
    ASSERT_EQ(zt_packfile_save("c.pak", "a name of twenty chars", "xyz", 0, 3), 0);
    EXPECT_EQ(disc.read("c.pak").substr(8, 16), std::string("a name of twent") + std::string(1, 0));
    EXPECT_EQ(load("c.pak").name, "a name of twent");
}

TEST_F(PackfileTest, EveryMethodRoundTrips)
{
    // Mixes a pattern, a long run and repeated words, 8029 bytes in all, so that methods 1 to 5
    // have something to shrink.
    std::string data = pattern(5000) + std::string(3000, 'r') + "text text text text text text";
    for (int method = 0; method <= 5; method++) {
        ASSERT_EQ(zt_packfile_save("m.pak", "member.bin", data.data(), method, static_cast<int>(data.size())), 0);
        Loaded back = load("m.pak");
        EXPECT_EQ(back.data, data) << method;
        EXPECT_EQ(back.size, static_cast<int>(data.size()));
        EXPECT_EQ(back.name, "member.bin");
        // Method 0 stores the bytes as they are, so its file is larger than the data by the
        // header.
        if (method != 0) {
            EXPECT_LT(disc.read("m.pak").size(), data.size()) << method;
        }
    }
    // An empty block is a package too.
    ASSERT_EQ(zt_packfile_save("e.pak", "empty", "", 5, 0), 0);
    Loaded empty = load("e.pak");
    EXPECT_EQ(empty.size, 0);
    // The size alone would prove little, since a failed load also gives 0; the name shows that the
    // package was accepted.
    EXPECT_EQ(empty.name, "empty");
    // No temporary file stays behind.
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/m.pak.tmp"));
}

TEST_F(PackfileTest, SavingReplacesOnlyWhenComplete)
{
    disc.write("old.pak", "old contents");
    // Methods run from 0 to 5, so 6 and -1 are refused, as is a negative size, and the old file
    // must survive all three attempts.
    EXPECT_EQ(zt_packfile_save("old.pak", "n", "abc", 6, 3), -1);
    EXPECT_EQ(zt_packfile_save("old.pak", "n", "abc", -1, 3), -1);
    EXPECT_EQ(zt_packfile_save("old.pak", "n", "abc", 3, -1), -1);
    EXPECT_EQ(disc.read("old.pak"), "old contents");
    EXPECT_EQ(zt_packfile_save("old.pak", "n", "abc", 3, 3), 0);
    EXPECT_EQ(load("old.pak").data, "abc");
    // A memory file (as the archive builder uses) is written in place.
    zt_filememory_directcreate("compressed.dat");
    EXPECT_EQ(zt_packfile_save("compressed.dat", "n", "memory", 1, 6), 0);
    EXPECT_EQ(load("compressed.dat").data, "memory");
    zt_filememory_uninstall("compressed.dat");
}

struct BadPackage
{
    const char* what;
    // A std::string, because the bytes contain zeros.
    std::string bytes;
};

TEST_F(PackfileTest, BadPackagesLoadAsNothing)
{
    std::string name16 = std::string("x") + std::string(15, 0);
    // Each row aims at one fault. The wrong tag is followed by enough bytes for a full header, the
    // cut header has 30 of its 36 bytes, and 2049 is one more than 512 for each of 4 packed bytes.
    // The last literal is split so that the "a" is not read as part of the hex escape.
    const BadPackage cases[] = {
        {"not a package", "PAKX" + std::string(40, 0)},
        {"empty file", ""},
        {"header cut", header(name16, 0, 4, 4).substr(0, 30)},
        {"unknown method", header(name16, 6, 4, 4) + "abcd"},
        {"negative method", header(name16, -1, 4, 4) + "abcd"},
        {"packed bytes beyond the file", header(name16, 0, 40, 40) + "abcd"},
        {"negative packed size", header(name16, 3, -4, 4) + "abcd"},
        {"stored bytes short of the size", header(name16, 0, 4, 5) + "abcd"},
        {"unpacked size beyond any stream", header(name16, 3, 4, 4 * 512 + 1) + "abcd"},
        {"stream that does not unpack", header(name16, 3, 2, 4) + std::string("\x05"
                                                                              "a",
                                                                              2)},
    };
    // Taken once before the loop, so a block lost by any of the cases shows up at the end.
    int blocks = zt_lowmem_getnbusedblock();
    for (const BadPackage& c : cases) {
        disc.write("bad.pak", c.bytes);
        Loaded back = load("bad.pak");
        EXPECT_EQ(back.data, "<null>") << c.what;
        EXPECT_EQ(back.size, 0) << c.what;
        // Sixteen '#' mean that a refused package leaves the name buffer untouched, while the size
        // is set to 0.
        EXPECT_EQ(back.name, std::string(16, '#')) << c.what;
    }
    Loaded missing = load("missing.pak");
    EXPECT_EQ(missing.data, "<null>");
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// A package whose unpacked block the heaps cannot hold beside its packed bytes loads as nothing,
// before the allocation that would end in the fatal report.
TEST_F(PackfileTest, PackagesTheHeapsCannotHoldLoadAsNothing)
{
    // 512000 is exactly 512 for each packed byte, so the size stays within the ratio that the
    // table of bad packages exceeds.
    disc.write("big.pak", header("big" + std::string(13, 0), 3, 1000, 1000 * 512) + std::string(1000, 'x'));
    zt_testfullheaps full(32768, 16384);
    // Counted after the heaps are filled, since full keeps its hold until the test ends.
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_EQ(load("big.pak").data, "<null>");
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// A file written under the name a package hands back stays in the folder it is written to.
TEST_F(PackfileTest, HandedBackNamesHaveNoFolder)
{
    // What follows the last slash or backslash is kept. A remaining "." or ".." becomes empty, but
    // "..name" is an ordinary name.
    const std::pair<const char*, const char*> cases[] = {
        {"../../etc/x", "x"}, {"/abs/y", "y"},      {"C:\\dir\\z", "z"},        {"..", ""}, {".", ""},
        {"sub/..", ""},       {"..name", "..name"}, {"plain.txt", "plain.txt"},
    };
    for (const auto& [stored, handed] : cases) {
        // Pads with zeros to 16 bytes; a stored name longer than that would make the subtraction
        // wrap round.
        std::string name16 = std::string(stored) + std::string(16 - std::string(stored).size(), 0);
        disc.write("n.pak", header(name16, 0, 2, 2) + "ok");
        Loaded back = load("n.pak");
        // The data must load even where the name comes back empty.
        EXPECT_EQ(back.data, "ok") << stored;
        EXPECT_EQ(back.name, handed) << stored;
    }
}
} // namespace
