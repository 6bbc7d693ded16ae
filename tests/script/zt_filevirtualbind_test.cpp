/*
 * Tests the archive bindings from building to unmounting. Source files are written to a temporary
 * folder, packed into one archive through the create calls, and the archive is then mounted and
 * queried by index and by name. Building uses no handle of its own: open, add and close act on one
 * current archive, so they must come in that order. Mounted archives are kept in a shared list,
 * which the fixture empties before it shuts the layer down.
 */
#include "engine/files/zt_filevirtual.hpp"

#include <filesystem>
#include <string>

#include "engine/bind/zt_filevirtualbind.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Keeps the archive layer installed for the length of a test and gives the test a folder of its
// own to work in.
class FileVirtualBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_filevirtual_install();
    }

    void TearDown() override
    {
        // Entry 0 is deleted until none is left, as a failed assertion may end a test with an
        // archive still mounted. This comes before the uninstall and while the folder still
        // exists.
        while (zt_filevirtual_getnbfilevirtual() > 0)
            zt_filevirtual_delete(zt_filevirtual_getindexedfilevirtual(0));
        zt_filevirtual_uninstall();
        ZtBindTest::TearDown();
    }

    // As a member it is created before SetUp and removed after TearDown, so the archive file is
    // there for as long as it may be mounted.
    zt_testfolder disc;
};

// Records the parent passed to release(), so a test can tell that the callback ran and with which
// pointer.
void* releasedparent = nullptr;
void release(void* parent) { releasedparent = parent; }

TEST_F(FileVirtualBind, PublishesItsBindings)
{
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_filevirtual_ginstall, {
                                              {"zt_filevirtual_ginstall", I},
                                              {"zt_filevirtual_install", I},
                                              {"zt_filevirtual_uninstall", I},
                                              {"zt_filevirtual_getparentclass", P},
                                              {"zt_filevirtual_setparentclass", I},
                                              {"zt_filevirtual_insert", P},
                                              {"zt_filevirtual_delete", I},
                                              {"zt_filevirtual_getname", P},
                                              {"zt_filevirtual_gethandle", I},
                                              {"zt_filevirtual_sethandle", I},
                                              {"zt_filevirtual_getnbfilevirtual", I},
                                              {"zt_filevirtual_getindexedfilevirtual", P},
                                              {"zt_filevirtual_getnamedfilevirtual", P},
                                              {"zt_filevirtual_getnbfile", I},
                                              {"zt_filevirtual_getfilename", P},
                                              {"zt_filevirtual_getnamedfile", I},
                                              {"zt_filevirtual_getfileoffset", I},
                                              {"zt_filevirtual_getfilesize", I},
                                              {"zt_filevirtual_findfile", P},
                                              {"zt_filevirtual_extract", I},
                                              {"zt_filevirtual_attach", I},
                                              {"zt_filevirtual_createopen", I},
                                              {"zt_filevirtual_createaddfile", I},
                                              {"zt_filevirtual_createadddirectory", I},
                                              {"zt_filevirtual_createaddpackfile", I},
                                              {"zt_filevirtual_createaddpackdirectory", I},
                                              {"zt_filevirtual_createclose", I},
                                          });
}

// An archive built, mounted, queried and unmounted through the bindings alone.
TEST_F(FileVirtualBind, BuildsMountsAndQueriesArchives)
{
    zt_filevirtual_ginstall(nullptr);
    // The sizes differ so that the size and offset queries below can tell the two files apart.
    disc.write("a.bin", std::string(100, 'a'));
    disc.write("b.bin", std::string(50, 'b'));
    std::filesystem::create_directory(disc.path() + "/src");
    // Written in the order c, a, b on purpose: the expected names below only fit if directories
    // are taken in name order.
    for (const char* name : {"c", "a", "b"})
        disc.write(std::string("src/") + name, name);
    args("arch.dsk");
    EXPECT_EQ(runint("zt_filevirtual_createopen"), 0);
    args("a.bin", "first");
    EXPECT_EQ(runint("zt_filevirtual_createaddfile"), 0);
    args("b.bin", "dir/second");
    EXPECT_EQ(runint("zt_filevirtual_createaddfile"), 0);
    // A missing source answers -1 but does not spoil the archive: building goes on, and the final
    // count of 4 leaves this entry out.
    args("missing.bin", "x");
    EXPECT_EQ(runint("zt_filevirtual_createaddfile"), -1);
    // Start 1 and count 1 pick the second of a, b, c, so the archive gains only p/b.
    args("src/", "p", 1, 1);
    EXPECT_EQ(runint("zt_filevirtual_createadddirectory"), 0);
    // The pack form has one more argument before start and count. Start 2 and count 1 pick c,
    // which is stored as q/c.
    args("src/", "q", 0, 2, 1);
    EXPECT_EQ(runint("zt_filevirtual_createaddpackdirectory"), 0);
    EXPECT_EQ(runint("zt_filevirtual_createclose"), 0);

    args("arch.dsk", 0);
    void* archive = runvoid("zt_filevirtual_insert");
    ASSERT_NE(archive, nullptr);
    args(archive);
    EXPECT_EQ(runint("zt_filevirtual_getnbfile"), 4);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_filevirtual_getname")), "arch.dsk");
    // Entries keep the order in which they were added, so an index can be worked out from the
    // build steps.
    const char* expected[] = {"first", "dir/second", "p/b", "q/c"};
    for (int i = 0; i < 4; i++) {
        args(archive, i);
        EXPECT_STREQ(static_cast<char*>(runvoid("zt_filevirtual_getfilename")), expected[i]);
    }
    // The first file is 100 bytes long, yet the second begins at 128, so offsets are not the plain
    // sum of the sizes before them.
    args(archive, 1);
    EXPECT_EQ(runint("zt_filevirtual_getfileoffset"), 128);
    EXPECT_EQ(runint("zt_filevirtual_getfilesize"), 50);
    args(archive, "DIR/SECOND");
    EXPECT_EQ(runint("zt_filevirtual_getnamedfile"), 1);
    // findfile searches the mounted archives by file name, returns the archive and replaces the -5
    // in argument 1 with the file's index there, 2 for p/b.
    args("p/b", -5);
    EXPECT_EQ(runvoid("zt_filevirtual_findfile"), archive);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 2);

    EXPECT_EQ(runint("zt_filevirtual_getnbfilevirtual"), 1);
    args(0);
    EXPECT_EQ(runvoid("zt_filevirtual_getindexedfilevirtual"), archive);
    args("ARCH.DSK");
    EXPECT_EQ(runvoid("zt_filevirtual_getnamedfilevirtual"), archive);
    args(archive);
    // Kept so that it can be put back after the test value 99. The archive must have its own
    // handle again before it is deleted.
    const int handle = runint("zt_filevirtual_gethandle");
    args(archive, 99);
    EXPECT_EQ(runint("zt_filevirtual_sethandle"), 0);
    args(archive);
    EXPECT_EQ(runint("zt_filevirtual_gethandle"), 99);
    args(archive, handle);
    runint("zt_filevirtual_sethandle");

    int parent = 0;
    // Hands over a parent together with the function to call for it. The parent is a local
    // variable, so the archive has to be deleted before this test returns.
    args(archive, static_cast<const void*>(&parent), reinterpret_cast<const void*>(release));
    EXPECT_EQ(runint("zt_filevirtual_setparentclass"), 0);
    args(archive);
    EXPECT_EQ(runvoid("zt_filevirtual_getparentclass"), &parent);
    // Still uses the archive set as argument 0 above. Deleting calls release() with the parent and
    // takes the archive off the list.
    EXPECT_EQ(runint("zt_filevirtual_delete"), 0);
    EXPECT_EQ(releasedparent, &parent);
    EXPECT_EQ(zt_filevirtual_getnbfilevirtual(), 0);
    EXPECT_FALSE(reported("zt_filevirtual.cpp"));
}

// A null record gives 0 or null and a report. Unlike zt_field_free, the delete binding here
// reports null as well.
TEST_F(FileVirtualBind, NullRecordsAreReported)
{
    zt_filevirtual_ginstall(nullptr);
    for (const char* name :
         {"zt_filevirtual_gethandle", "zt_filevirtual_getnbfile", "zt_filevirtual_delete", "zt_filevirtual_ginstall"}) {
        args(nullptr, 0);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_filevirtual.cpp")) << name;
    }
    args(nullptr, 0);
    EXPECT_EQ(runvoid("zt_filevirtual_getfilename"), nullptr);
    EXPECT_TRUE(reported("zt_filevirtual.cpp"));
}

} // namespace
