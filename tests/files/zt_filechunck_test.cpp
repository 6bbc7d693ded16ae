#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>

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
    zt_testfolder folder;
};

TEST_F(FileChunckTest, WritesVersionAndPackedName)
{
    int handle = open("a.bin", 0);
    zt_filechunck_openwrite(handle, "ROOT");
    zt_filechunck_openwrite(handle, "VERS");
    zt_filechunck_writeint(handle, ZT_FILECHUNCK_VERSION);
    EXPECT_EQ(zt_filechunck_close(handle), 12);
    zt_filechunck_openwrite(handle, "NAME");
    EXPECT_EQ(zt_filechunck_writepackedstring(handle, "ab"), 4 + 4);
    zt_filechunck_close(handle);
    EXPECT_EQ(zt_filechunck_close(handle), 8 + 12 + 16);
    zt_file_close(handle);
    // "ab" and its terminator pack with method 3 as one literal group of 3 bytes.
    std::string name = std::string("\x03\0\x04\0\x02" "ab\0", 8);
    EXPECT_EQ(folder.read("a.bin"), zt_testchunck("ROOT", zt_testchunck("VERS", std::string("\0\x19\0\0", 4)) +
                                                              zt_testchunck("NAME", name)));
}

TEST_F(FileChunckTest, NestedSizesAndSiblingSearch)
{
    int handle = open("b.bin", 0);
    zt_filechunck_openwrite(handle, "OUTR");
    zt_filechunck_openwrite(handle, "INNR");
    zt_filechunck_write(handle, "0123456789", 10);
    EXPECT_EQ(zt_filechunck_close(handle), 18);
    zt_filechunck_openwrite(handle, "INNR");
    zt_filechunck_writeint(handle, 7);
    zt_filechunck_close(handle);
    EXPECT_EQ(zt_filechunck_close(handle), 8 + 18 + 12);
    zt_file_close(handle);

    handle = open("b.bin", 1);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "outr", 0), 0);
    EXPECT_EQ(zt_filechunck_openread(handle, 38, "INNR", 0), 8);
    EXPECT_EQ(zt_filechunck_getcurrentend(handle), 26);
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

struct Layout
{
    const char* what;
    std::string bytes;
    int found;  // position of the chunk tagged "FIND", or -1
};

const Layout kLayouts[] = {
    {"child after a sibling", zt_testchunck("ROOT", zt_testchunck("SKIP", "xy") + zt_testchunck("FIND", "z")), 18},
    // A later sibling is examined only while its header ends before the parent's end.
    {"empty last sibling", zt_testchunck("ROOT", zt_testchunck("SKIP", "xy") + zt_testchunck("FIND", "")), -1},
    {"child larger than its parent", zt_testchunck("ROOT", "FIND" + zt_testle32(64)) + std::string(64, 'p'), -1},
    {"child with a size below its header", zt_testchunck("ROOT", "FIND" + zt_testle32(4)), -1},
    {"sibling with size 0", zt_testchunck("ROOT", "SKIP" + zt_testle32(0) + zt_testchunck("FIND", "")), -1},
    {"root larger than the file", "ROOT" + zt_testle32(100) + zt_testchunck("FIND", ""), -1},
};

TEST_F(FileChunckTest, SearchKeepsChildrenInsideTheirParent)
{
    for (const Layout& c : kLayouts) {
        folder.write("c.bin", c.bytes);
        int handle = open("c.bin", 1);
        int size = static_cast<int>(c.bytes.size());
        if (zt_filechunck_openread(handle, size, "ROOT", 0) == 0) {
            int found = zt_filechunck_openread(handle, size, "FIND", 0);
            EXPECT_EQ(found, c.found) << c.what;
            if (found >= 0)
                zt_filechunck_close(handle);
            zt_filechunck_close(handle);
        } else {
            EXPECT_EQ(c.found, -1) << c.what;
        }
        zt_file_close(handle);
    }
}

TEST_F(FileChunckTest, BadPackedStringsGiveAnEmptyText)
{
    const std::string cases[] = {
        std::string("\x00\x02\x02\0\x01" "a", 6),   // length 512 + 1: too long for the buffer
        std::string("\x03\0\x02\0\x05" "a", 6),     // literal group past the stored bytes
        std::string("\x03\0\x40\0\x02" "ab", 7),    // stored length past the chunk
    };
    for (const std::string& packed : cases) {
        folder.write("d.bin", zt_testchunck("NAME", packed));
        int handle = open("d.bin", 1);
        ASSERT_EQ(zt_filechunck_openread(handle, 64, "NAME", 0), 0);
        char text[512];
        text[0] = 'x';
        zt_filechunck_readpackedstring(handle, text);
        EXPECT_STREQ(text, "");
        zt_filechunck_close(handle);
        zt_file_close(handle);
    }
}
} // namespace
