// The ground generator's script bindings: what they publish, the pictures through the setters
// and getters, the null pictures the ceiling setters refuse, and whole files by name.
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

// Calls the ground generator through its script bindings by name and checks the outcome on the
// shared state behind ptr_tgroundgenerator. SetUp installs the bitmap module, then the generator,
// then publishes its bindings; TearDown frees the generator's contents before uninstalling it. A
// test loads arguments with args(), runs a binding with runint() or runvoid() according to its
// kind, and then looks at the state, the returned pointer or the reported errors.
class GroundGeneratorBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_bitmap_install();
        zt_groundgenerator_install();
        zt_groundgenerator_ginstall(nullptr);
    }
    void TearDown() override
    {
        // The contents go first, while the state that points to them still exists; the base
        // fixture closes last, the reverse of SetUp.
        zt_groundgenerator_free();
        zt_groundgenerator_uninstall();
        ZtBindTest::TearDown();
    }
    // Built before SetUp and destroyed after TearDown, so relative names such as world.gnd resolve
    // inside it for the whole test.
    zt_testfolder mFolder;
};

TEST_F(GroundGeneratorBind, InstallPublishesEveryBindingWithItsKind)
{
    // P marks the scene generator and the four picture getters, which return pointers; setters,
    // file calls and the install functions return an integer.
    constexpr int I = ZT_VEK_TYPEINT, P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_groundgenerator_ginstall, {
                                                  {"zt_groundgenerator_ginstall", I},
                                                  {"zt_groundgenerator_install", I},
                                                  {"zt_groundgenerator_uninstall", I},
                                                  {"zt_groundgenerator_load", I},
                                                  {"zt_groundgenerator_loadchunck", I},
                                                  {"zt_groundgenerator_save", I},
                                                  {"zt_groundgenerator_savechunck", I},
                                                  {"zt_groundgenerator_launch", I},
                                                  {"zt_groundgenerator_free", I},
                                                  {"zt_groundgenerator_setbitmapheight", I},
                                                  {"zt_groundgenerator_setbitmapground", I},
                                                  {"zt_groundgenerator_setbitmapheightceiling", I},
                                                  {"zt_groundgenerator_setbitmapgroundceiling", I},
                                                  {"zt_groundgenerator_generatescn3d", P},
                                                  {"zt_groundgenerator_getbitmapheight", P},
                                                  {"zt_groundgenerator_getbitmapground", P},
                                                  {"zt_groundgenerator_getbitmapheightceiling", P},
                                                  {"zt_groundgenerator_getbitmapgroundceiling", P},
                                              });
}

TEST_F(GroundGeneratorBind, PicturesReachTheStateAndNullCeilingsAreReported)
{
    zt_tbitmap* height = zt_bitmap_create("height", 20, 20, 24);
    zt_tbitmap* ceiling = zt_bitmap_create("ceiling", 4, 4, 24);
    args(height);
    EXPECT_EQ(runint("zt_groundgenerator_setbitmapheight"), 0);
    EXPECT_EQ(runvoid("zt_groundgenerator_getbitmapheight"), height);
    // The setter resized the caller's own bitmap: the getter returned the same pointer, yet the
    // width went from 20 to 32, the next power of two.
    EXPECT_EQ(zt_bitmap_getsizex(height), 32);
    args(ceiling);
    EXPECT_EQ(runint("zt_groundgenerator_setbitmapheightceiling"), 0);
    EXPECT_EQ(runvoid("zt_groundgenerator_getbitmapheightceiling"), ceiling);
    EXPECT_FALSE(reported("zt_groundgenerator.cpp"));

    for (const char* name :
         {"zt_groundgenerator_setbitmapheightceiling", "zt_groundgenerator_setbitmapgroundceiling"}) {
        args(static_cast<void*>(nullptr));
        // A refused null still returns 0, so the report checked below is what tells a refusal from
        // a success.
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_groundgenerator.cpp")) << name;
    }
    EXPECT_EQ(ptr_tgroundgenerator->heightceiling, ceiling) << "a null picture does not clear the ceiling";

    // The ground setter clears with a null picture.
    args(static_cast<void*>(nullptr));
    EXPECT_EQ(runint("zt_groundgenerator_setbitmapheight"), 0);
    EXPECT_FALSE(reported("zt_groundgenerator.cpp"));
    EXPECT_EQ(runvoid("zt_groundgenerator_getbitmapheight"), nullptr);
    // Clearing the height did not free the picture, so the test frees it; the ceiling is still
    // attached to the state and must not be freed here.
    zt_bitmap_free(height);
}

TEST_F(GroundGeneratorBind, FilesByNameSaveAndLoadTheState)
{
    ptr_tgroundgenerator->flags = ZT_GROUNDGENERATOR_WORLD;
    args("world.gnd");
    EXPECT_EQ(runint("zt_groundgenerator_save"), 0);
    EXPECT_GT(zt_file_getsize("world.gnd"), 0);
    // Zeroed so that both loads prove something: the missing file must leave 0, and the real one
    // must bring the saved flag back.
    ptr_tgroundgenerator->flags = 0;
    args("missing.gnd");
    // A missing file returns 0 just as a successful load does; only the unchanged flags show that
    // nothing was read.
    EXPECT_EQ(runint("zt_groundgenerator_load"), 0);
    EXPECT_EQ(ptr_tgroundgenerator->flags, 0u);
    args("world.gnd");
    EXPECT_EQ(runint("zt_groundgenerator_load"), 0);
    EXPECT_EQ(ptr_tgroundgenerator->flags, ZT_GROUNDGENERATOR_WORLD);
}

} // namespace
