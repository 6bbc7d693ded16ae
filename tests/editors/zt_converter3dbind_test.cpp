// The converters' script bindings: the six names in order with their result kinds, the writers
// reached through them, and null scenes and classes reported without writing anything.
#include <string>

#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

// Calls the converters by their script names instead of directly: a test installs the bindings,
// queues arguments with args, runs a function and then checks its result, what was reported and
// the file left in its own folder. Arguments are set anew before every run.
class Converter3dBindTest : public ZtBindTest
{
protected:
    zt_testfolder folder;
};

TEST_F(Converter3dBindTest, PublishesItsSixFunctions)
{
    checkinstall(zt_converter3d_ginstall, {{"zt_converter3d_ginstall", ZT_VEK_TYPEINT},
                                           {"zt_converter3d_preimporttmv", ZT_VEK_TYPEPOINTER},
                                           {"zt_converter3d_importtmv", ZT_VEK_TYPEPOINTER},
                                           {"zt_converter3d_exporttmv", ZT_VEK_TYPEINT},
                                           {"zt_converter3d_importobj", ZT_VEK_TYPEPOINTER},
                                           {"zt_converter3d_exportobj", ZT_VEK_TYPEINT}});
}

TEST_F(Converter3dBindTest, WritersWriteTheScene)
{
    zt_converter3d_ginstall(nullptr);
    zt_tscn3d* scene = zt_scn3d_new();
    // Both writers take the scene first and the file name second, so one argument list serves the
    // two names.
    for (const char* name : {"zt_converter3d_exporttmv", "zt_converter3d_exportobj"}) {
        SCOPED_TRACE(name);
        args(static_cast<const void*>(scene), static_cast<const void*>("out.txt"));
        EXPECT_EQ(runint(name), 0);
        EXPECT_FALSE(reported("zt_converter3d.cpp"));
        EXPECT_FALSE(folder.read("out.txt").empty());
    }
    zt_scn3d_free(scene);
    // A file that does not exist gives a null pointer as the result.
    args(static_cast<const void*>("missing.tmv"));
    EXPECT_EQ(runvoid("zt_converter3d_preimporttmv"), nullptr);
}

TEST_F(Converter3dBindTest, NullArgumentsAreReported)
{
    zt_converter3d_ginstall(nullptr);
    // The result is 0 here just as after a successful write, so the report is what tells a refused
    // call from a good one.
    for (const char* name : {"zt_converter3d_exporttmv", "zt_converter3d_exportobj"}) {
        SCOPED_TRACE(name);
        args(static_cast<const void*>(nullptr), static_cast<const void*>("out.txt"));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_converter3d.cpp"));
        EXPECT_EQ(folder.read("out.txt"), "");
    }
    // Here the null stands for the class that ginstall would fill.
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_converter3d_ginstall"), 0);
    EXPECT_TRUE(reported("zt_converter3d.cpp"));
}

} // namespace
