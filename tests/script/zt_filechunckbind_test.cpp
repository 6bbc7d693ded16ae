/*
 * Runs the chunk bindings against files held in memory. A chunk is opened for writing under a
 * name, filled with typed values and closed, then opened again by name and read in the same order.
 * The file itself is opened and closed with direct engine calls, so only the chunk layer goes
 * through the script arguments. Sizes are checked at both ends, because the length reported while
 * writing must match the limits and the length seen when reading.
 */
#include "engine/files/zt_filechunck.hpp"

#include <cstring>

#include "engine/bind/zt_filechunckbind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Does not install the bindings itself: each test that runs them calls zt_filechunck_ginstall
// first.
class FileChunckBind : public ZtBindTest
{
protected:
    void TearDown() override
    {
        // Always removes the first memory file until none is left, since the list shrinks with
        // each removal and is shared by all tests.
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        ZtBindTest::TearDown();
    }

    // Mode 0 creates the memory file before opening it for writing; any other mode expects it to
    // exist already. The handle stays -1 unless the open call writes one.
    static int open(const char* name, int mode)
    {
        if (mode == 0)
            zt_filememory_directcreate(name);
        int handle = -1;
        zt_file_open(name, &handle, mode);
        return handle;
    }
};

TEST_F(FileChunckBind, PublishesItsBindings)
{
    // Owns the full names. The list must be complete before pointers are taken from it, because
    // growing the vector can move the strings and leave those pointers dangling.
    std::vector<std::string> full;
    for (const char* verb : {"ginstall",
                             "openread",
                             "openwrite",
                             "seek",
                             "read",
                             "readcpu",
                             "readdata",
                             "write",
                             "writecpu",
                             "writedata",
                             "readint8",
                             "writeint8",
                             "readuint8",
                             "readint16",
                             "writeint16",
                             "readuint16",
                             "readint32",
                             "writeint32",
                             "readuint32",
                             "readint64",
                             "writeint64",
                             "readuint64",
                             "readfloat32",
                             "writefloat32",
                             "readfloat64",
                             "writefloat64",
                             "readint",
                             "writeint",
                             "readfloat",
                             "writefloat",
                             "readlong",
                             "writelong",
                             "readvoid",
                             "writevoid",
                             "readstring",
                             "writestring",
                             "readpackedstring",
                             "writepackedstring",
                             "update",
                             "close",
                             "getcurrentstart",
                             "getcurrentend",
                             "getsize"})
        full.push_back(std::string("zt_filechunck_") + verb);
    std::vector<zt_bindname> names;
    // Only pointers into full are stored, so full has to outlive names. All these bindings return
    // int, even the pointer and float ones, since the values travel through argument 1.
    for (const std::string& name : full)
        names.push_back({name.c_str(), ZT_VEK_TYPEINT});
    ASSERT_EQ(names.size(), 43u);
    checkinstall(zt_filechunck_ginstall, names);
}

// Values written through the bindings come back through the typed reads, which write them into
// argument 1: sign- and zero-extension, the 4-byte 64-bit and pointer forms, the 8-byte float64.
TEST_F(FileChunckBind, TypedValuesRoundTripThroughTheArguments)
{
    zt_filechunck_ginstall(nullptr);
    static const char data[] = "aaaaaaaabbbbbbbb";
    // -8 survives being cut to 4 bytes because the read extends the sign again; an ordinary 64-bit
    // address could lose its upper half.
    void* const pointer = reinterpret_cast<void*>(intptr_t{-8});
    int h = open("c.bin", 0);
    args(h, "ROOT");
    EXPECT_EQ(runint("zt_filechunck_openwrite"), 0);
    args(h, -2);
    EXPECT_EQ(runint("zt_filechunck_writeint8"), 1);
    // 65534 is stored as 0xFFFE. The same two bytes are later read as -2 by the signed binding and
    // as 65534 by the unsigned one.
    args(h, 65534);
    EXPECT_EQ(runint("zt_filechunck_writeint16"), 2);
    // Only the low 4 bytes are stored, so 0x123456789 comes back as 0x23456789.
    args(h, int64_t{0x123456789});
    EXPECT_EQ(runint("zt_filechunck_writeint64"), 4);
    args(h, 1.5f);
    EXPECT_EQ(runint("zt_filechunck_writefloat64"), 8);
    args(h, pointer);
    EXPECT_EQ(runint("zt_filechunck_writevoid"), 4);
    args(h, 16, static_cast<const void*>(data), 3);
    const int stored = runint("zt_filechunck_writedata");
    EXPECT_GT(stored, 0);
    args(h, "ab");
    const int packed = runint("zt_filechunck_writepackedstring");
    // The leading 8 is what the chunk takes beyond its content; the other terms are the widths of
    // the writes above in order. Both getsize and close report this total.
    const int size = 8 + 1 + 2 + 4 + 8 + 4 + stored + packed;
    args(h);
    EXPECT_EQ(runint("zt_filechunck_getsize"), size);
    EXPECT_EQ(runint("zt_filechunck_close"), size);
    zt_file_close(h);

    h = open("c.bin", 1);
    // Passes the file size as the end of the range to search, and finds "ROOT" under the name
    // "root", so case does not matter.
    args(h, zt_file_getsize("c.bin"), "root", 0);
    EXPECT_EQ(runint("zt_filechunck_openread"), 0);
    args(h, 0);
    EXPECT_EQ(runint("zt_filechunck_readint8"), 1);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -2);
    EXPECT_EQ(runint("zt_filechunck_readint16"), 2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -2);
    // Steps back two bytes from the current position so that the 16-bit value can be read again
    // without its sign.
    args(h, -2, 1);
    runint("zt_filechunck_seek");
    // The seek replaced the arguments, so they are set again. The following reads share this one
    // list, as each overwrites argument 1 with its own value.
    args(h, 0);
    EXPECT_EQ(runint("zt_filechunck_readuint16"), 2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 65534);
    EXPECT_EQ(runint("zt_filechunck_readint64"), 4);
    EXPECT_EQ(zt_plugin_callbackgetlongparameter(1), 0x23456789);
    EXPECT_EQ(runint("zt_filechunck_readfloat64"), 8);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(1), 1.5f);
    EXPECT_EQ(runint("zt_filechunck_readvoid"), 4);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), pointer);
    char unpacked[16] = {};
    // Needs the packed length returned by writedata as well as the unpacked 16 bytes.
    args(h, stored, 16, static_cast<const void*>(unpacked), 3);
    EXPECT_EQ(runint("zt_filechunck_readdata"), 0);
    EXPECT_EQ(std::memcmp(unpacked, data, 16), 0);
    char text[ZT_STR_SIZE] = "";
    args(h, static_cast<const void*>(text));
    EXPECT_EQ(runint("zt_filechunck_readpackedstring"), packed);
    EXPECT_STREQ(text, "ab");
    args(h);
    EXPECT_EQ(runint("zt_filechunck_getcurrentstart"), 0);
    // The chunk is the first thing in the file, so it runs from 0 to its full size.
    EXPECT_EQ(runint("zt_filechunck_getcurrentend"), size);
    EXPECT_EQ(runint("zt_filechunck_close"), size);
    zt_file_close(h);
}

// Without an open chunk the typed reads still write their (zero) value back; null buffers and
// classes are reported.
TEST_F(FileChunckBind, MissingChunksAndNullBuffers)
{
    zt_filechunck_ginstall(nullptr);
    const int h = open("d.bin", 0);
    // 77 must be replaced by 0, which shows that the value is written back even when no bytes are
    // read. A missing chunk is not reported, unlike a null buffer.
    args(h, 77);
    EXPECT_EQ(runint("zt_filechunck_readint32"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0);
    EXPECT_FALSE(reported("zt_filechunck.cpp"));
    for (const char* name : {"zt_filechunck_read", "zt_filechunck_write", "zt_filechunck_readstring"}) {
        args(h, nullptr, 4);
        // The chunk bindings answer 0 for a null buffer, where the plain file bindings answer -1.
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_filechunck.cpp")) << name;
    }
    args(nullptr);
    EXPECT_EQ(runint("zt_filechunck_ginstall"), 0);
    EXPECT_TRUE(reported("zt_filechunck.cpp"));
    zt_file_close(h);
}

} // namespace
