/*
 * Exercises the file bindings as a script would use them, with handles, values and buffers passed
 * through the numbered argument list and results read back from it. Most tests work on files held
 * in memory, so they need no disc; the directory, close and kill tests use a temporary folder
 * instead. Typed writes are checked by the byte count they return, by the final file size and by
 * reading the values back in the same order. The read order has to mirror the write order, because
 * the file stores no type marks that the tests could go by.
 */
#include "engine/files/zt_file.hpp"

#include <cstring>
#include <filesystem>

#include "engine/bind/zt_filebind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_filememory.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_filesizelimit.hpp"

namespace {

// Installs the bindings for every test and removes whatever memory files a test leaves behind, so
// tests may create them without cleaning up.
class FileBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_file_ginstall(nullptr);
    }
    void TearDown() override
    {
        // The memory files are kept in a global list that outlives the fixture. Removing entry 0
        // until the count is zero works because every removal shortens the list; a rising index
        // would skip entries.
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        ZtBindTest::TearDown();
    }
    // Opens name through the binding; the handle comes back in argument 1.
    int open(const char* name, int mode)
    {
        // -7 is a marker in the slot that receives the handle. If the binding wrote nothing there,
        // the caller would get -7 back and not a plausible handle.
        args(name, -7, mode);
        EXPECT_EQ(runint("zt_file_open"), 0);
        return zt_plugin_callbackgetintparameter(1);
    }
};

TEST_F(FileBind, PublishesItsBindings)
{
    // SetUp has already published these names. They are freed first so that the check looks at
    // what its own install call publishes.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_file_ginstall, {
                                       {"zt_file_ginstall", I},
                                       {"zt_file_getcachesize", I},
                                       {"zt_file_setcachesize", I},
                                       {"zt_file_open", I},
                                       {"zt_file_read", I},
                                       {"zt_file_readcpu", I},
                                       {"zt_file_asyncstart", P},
                                       {"zt_file_asyncread", I},
                                       {"zt_file_asyncstop", I},
                                       {"zt_file_write", I},
                                       {"zt_file_writecpu", I},
                                       {"zt_file_readdata", I},
                                       {"zt_file_writedata", I},
                                       {"zt_file_readint8", I},
                                       {"zt_file_writeint8", I},
                                       {"zt_file_readuint8", I},
                                       {"zt_file_readint16", I},
                                       {"zt_file_writeint16", I},
                                       {"zt_file_readuint16", I},
                                       {"zt_file_readint32", I},
                                       {"zt_file_writeint32", I},
                                       {"zt_file_readuint32", I},
                                       {"zt_file_readint64", I},
                                       {"zt_file_writeint64", I},
                                       {"zt_file_readuint64", I},
                                       {"zt_file_readfloat32", I},
                                       {"zt_file_writefloat32", I},
                                       {"zt_file_readfloat64", I},
                                       {"zt_file_writefloat64", I},
                                       {"zt_file_readint", I},
                                       {"zt_file_writeint", I},
                                       {"zt_file_readfloat", I},
                                       {"zt_file_writefloat", I},
                                       {"zt_file_readlong", I},
                                       {"zt_file_writelong", I},
                                       {"zt_file_readvoid", I},
                                       {"zt_file_writevoid", I},
                                       {"zt_file_readstring", I},
                                       {"zt_file_writestring", I},
                                       {"zt_file_readpackedstring", I},
                                       {"zt_file_writepackedstring", I},
                                       {"zt_file_seek", I},
                                       {"zt_file_getpos", I},
                                       {"zt_file_resetcache", I},
                                       {"zt_file_close", I},
                                       {"zt_file_kill", I},
                                       {"zt_file_getsize", I},
                                       {"zt_file_same", I},
                                       {"zt_file_check", I},
                                       {"zt_file_copy", I},
                                       {"zt_file_append", I},
                                       {"zt_file_middle", I},
                                       {"zt_file_backup", I},
                                       {"zt_file_getfirstfile", I},
                                       {"zt_file_getnextfile", I},
                                       {"zt_file_closegetfile", I},
                                       {"zt_file_getfirstdirectory", I},
                                       {"zt_file_getnextdirectory", I},
                                       {"zt_file_closegetdirectory", I},
                                       {"zt_file_getfirstvolume", I},
                                       {"zt_file_getnextvolume", I},
                                       {"zt_file_closegetvolume", I},
                                       {"zt_file_getcurrentdirectory", I},
                                       {"zt_file_setcurrentdirectory", I},
                                       {"zt_file_setrootdirectory", I},
                                       {"zt_file_setparentdirectory", I},
                                       {"zt_file_createdirectory", I},
                                       {"zt_file_deletedirectory", I},
                                       {"zt_file_createdirectoryrecursive", I},
                                       {"zt_file_deletedirectoryrecursive", I},
                                       {"zt_file_getcurrentvolume", I},
                                       {"zt_file_setcurrentvolume", I},
                                   });
}

// Writes one value of each kind, then reads them back with partly different bindings to show the
// stored width, the sign handling and the narrowing.
TEST_F(FileBind, TypedValuesRoundTripWithTheirWidths)
{
    // Creating the memory file first lets the open in mode 0 write to it under the same name.
    zt_filememory_directcreate("values.bin");
    const int out = open("values.bin", 0);
    ASSERT_GE(out, 0);
    // Only the low byte is stored: 0x1FF becomes 0xFF, which the signed read below returns as -1.
    args(out, 0x1FF);
    EXPECT_EQ(runint("zt_file_writeint8"), 1);
    // Stored as the two bytes of 0xFFFE. The read below uses the unsigned binding, so it gives
    // 0xFFFE, that is 65534, and not -2.
    args(out, -2);
    EXPECT_EQ(runint("zt_file_writeint16"), 2);
    // The 64-bit form stores 4 bytes. Subtracting 2 to the power 40 changes only the upper half,
    // so the low 32 bits are still those of -5, and the read returns -5.
    args(out, int64_t{-5} - (int64_t{1} << 40));
    EXPECT_EQ(runint("zt_file_writeint64"), 4);
    // The script value is a float but takes 8 bytes in the file. 1.5 is exact in both widths, so
    // the read can be compared for equality.
    args(out, 1.5f);
    EXPECT_EQ(runint("zt_file_writefloat64"), 8);
    args(out, -0.25f);
    EXPECT_EQ(runint("zt_file_writefloat"), 4);
    // A plain string always takes ZT_STR_SIZE bytes, however short the text is; the packed form
    // below has a length that depends on its content.
    args(out, "hello");
    EXPECT_EQ(runint("zt_file_writestring"), ZT_STR_SIZE);
    args(out, "packed packed packed");
    // The packed length is kept in a variable because the size check, the matching read and the
    // final position all need it.
    const int packed = runint("zt_file_writepackedstring");
    EXPECT_GT(packed, 4);
    args(out);
    EXPECT_EQ(runint("zt_file_close"), 0);
    args("values.bin");
    EXPECT_EQ(runint("zt_file_getsize"), 1 + 2 + 4 + 8 + 4 + ZT_STR_SIZE + packed);

    // Opened in mode 1 for reading, with the name in capitals: memory files are found without
    // regard to case.
    const int in = open("VALUES.BIN", 1);
    // Argument 1 is where each typed read puts its value; the return value is the number of bytes
    // consumed. The type given in args() matches the type fetched afterwards.
    args(in, 0);
    EXPECT_EQ(runint("zt_file_readint8"), 1);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -1);
    args(in, 0);
    EXPECT_EQ(runint("zt_file_readuint16"), 2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0xFFFE);
    args(in, int64_t{0});
    EXPECT_EQ(runint("zt_file_readlong"), 4);
    EXPECT_EQ(zt_plugin_callbackgetlongparameter(1), -5);
    args(in, 0.0f);
    EXPECT_EQ(runint("zt_file_readfloat64"), 8);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(1), 1.5f);
    args(in, 0.0f);
    EXPECT_EQ(runint("zt_file_readfloat32"), 4);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(1), -0.25f);
    // The buffer holds "old" at first, so a read that leaves it untouched cannot pass the
    // comparison.
    char text[ZT_STR_SIZE] = "old";
    args(in, static_cast<const void*>(text));
    EXPECT_EQ(runint("zt_file_readstring"), ZT_STR_SIZE);
    EXPECT_STREQ(text, "hello");
    args(in, static_cast<const void*>(text));
    EXPECT_EQ(runint("zt_file_readpackedstring"), packed);
    EXPECT_STREQ(text, "packed packed packed");
    // The position equals the sum of all widths, so the reads consumed exactly what the writes
    // produced.
    args(in);
    EXPECT_EQ(runint("zt_file_getpos"), 1 + 2 + 4 + 8 + 4 + ZT_STR_SIZE + packed);
    zt_file_close(in);
}

// A script asks whether two names are one file, and whether a name can be read or written.
TEST_F(FileBind, SameAndCheckAnswerForTheNames)
{
    zt_filememory_directcreate("here.bin");
    args("here.bin", "HERE.BIN");
    EXPECT_EQ(runint("zt_file_same"), 1);
    args("here.bin", "other.bin");
    EXPECT_EQ(runint("zt_file_same"), 0);
    // The second argument is the mode, as for open: 1 asks about reading and 0 about writing. 0 is
    // the positive answer and -1 the negative one, unlike zt_file_same, which answers 1 or 0.
    args("here.bin", 1);
    EXPECT_EQ(runint("zt_file_check"), 0);
    args("here.bin", 0);
    EXPECT_EQ(runint("zt_file_check"), 0);
    args("missing/none.bin", 1);
    EXPECT_EQ(runint("zt_file_check"), -1);
}

// Stores a packed block followed by raw bytes, reads both back, then passes null buffers and a
// null class.
TEST_F(FileBind, BuffersAndPackedData)
{
    zt_filememory_directcreate("data.bin");
    const int out = open("data.bin", 0);
    char source[300];
    // The values repeat every 7 bytes, so the block can be packed into fewer than the original 300
    // bytes, as the checks on stored require.
    for (int i = 0; i < 300; i++)
        source[i] = static_cast<char>(i % 7);
    args(out, 300, static_cast<const void*>(source), 3);
    const int stored = runint("zt_file_writedata");
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 300);
    // Three raw bytes directly after the packed block. They read back correctly only if readdata
    // consumes exactly the stored length.
    args(out, static_cast<const void*>("abc"), 3);
    EXPECT_EQ(runint("zt_file_write"), 3);
    zt_file_close(out);

    const int in = open("data.bin", 1);
    char back[300] = {};
    // The read needs both lengths, the packed one and the unpacked 300, so a script has to
    // remember what writedata returned. The last argument is the same 3 that was used for writing.
    args(in, stored, 300, static_cast<const void*>(back), 3);
    EXPECT_EQ(runint("zt_file_readdata"), 0);
    EXPECT_EQ(std::memcmp(back, source, 300), 0);
    // One byte more than is read, and zeroed, so the text is terminated for the string comparison.
    char tail[4] = {};
    args(in, static_cast<const void*>(tail), 3);
    EXPECT_EQ(runint("zt_file_readcpu"), 3);
    EXPECT_STREQ(tail, "abc");
    zt_file_close(in);

    for (const char* name : {"zt_file_read", "zt_file_write", "zt_file_readstring"}) {
        // The null buffer is answered with -1 and a report. The handle has already been closed, so
        // these calls must not depend on an open file.
        args(in, nullptr, 3);
        EXPECT_EQ(runint(name), -1) << name;
        EXPECT_TRUE(reported("zt_file.cpp")) << name;
    }
    args(nullptr);
    EXPECT_EQ(runint("zt_file_asyncread"), 0);
    EXPECT_TRUE(reported("zt_file.cpp"));
    EXPECT_EQ(runint("zt_file_ginstall"), 0);
    EXPECT_TRUE(reported("zt_file.cpp"));
}

// Only the parts of a path that end in a slash count as directories; a last part without one is
// taken as a file name.
TEST_F(FileBind, RecursiveDirectoriesFollowTheSlashes)
{
    // While this object lives, relative names resolve inside its folder, which is why "a/b/c" is
    // looked up under folder.path().
    zt_testfolder folder;
    // Creates a and a/b but not c, as no slash follows it.
    args("a/b/c");
    EXPECT_EQ(runint("zt_file_createdirectoryrecursive"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/a/b"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/a/b/c"));
    args("a/b/c/");
    EXPECT_EQ(runint("zt_file_createdirectoryrecursive"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/a/b/c"));
    // Deleting takes away c, then its parents, up to and including a.
    args("a/b/c/");
    EXPECT_EQ(runint("zt_file_deletedirectoryrecursive"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/a"));
}

// A script learns whether its file was written and removed: a close whose write failed (a full
// disc) answers -1, and so does a kill that removed nothing (no such file, a folder).
TEST_F(FileBind, CloseAndKillAnswerWhetherTheyWereDone)
{
    zt_testfolder folder;
    const int out = open("out.bin", 0);
    ASSERT_GE(out, 0);
    {
        // The file is opened before the limit takes effect, so only writing can fail. The block
        // ends the limit before the test writes its next file to the folder.
        zt_filesizelimit full(0);
        args(out, static_cast<const void*>("bytes"), 5);
        // The result is not checked here, since the failure is expected to show at the close.
        runint("zt_file_write");
        args(out);
        EXPECT_EQ(runint("zt_file_close"), -1);
    }
    args(-1);
    EXPECT_EQ(runint("zt_file_close"), -1) << "a handle whose open failed";
    folder.write("gone.bin", "x");
    std::filesystem::create_directory(folder.path() + "/folder");
    const struct
    {
        const char* name;
        int answer;
    } kKills[] = {{"gone.bin", 0}, {"gone.bin", -1}, {"folder", -1}};
    // The order of the table matters: the first entry removes gone.bin, so the second finds
    // nothing and must answer -1.
    for (const auto& k : kKills) {
        args(k.name);
        EXPECT_EQ(runint("zt_file_kill"), k.answer) << k.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/folder"));
}

} // namespace
