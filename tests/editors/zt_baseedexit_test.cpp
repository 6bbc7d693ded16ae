// The editor's exit through its script function: the base, world and scene the editor holds are
// freed and forgotten with their file names, and an editor that holds nothing stays so.
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_baseedbindtest.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {
using BaseedExitTest = ZtBaseedBindTest;

TEST_F(BaseedExitTest, ReleasesWhatTheEditorHolds)
{
    for (int round = 0; round < 2; round++) {
        if (round == 0) {
            zt_baseed_setptrbase(zt_base_new());
            zt_baseed_setptrworld3d(zt_world3d_new("Hall"));
            zt_baseed_setptrscn3d(zt_scn3d_new());
            for (char* name : {ptr_tbaseed.basename, ptr_tbaseed.world3dname, ptr_tbaseed.scn3dname})
                zt_str_copy(name, "level.bse");
        }
        EXPECT_EQ(runint("zt_baseed_exit"), 0) << round;
        EXPECT_EQ(zt_baseed_getptrbase(), nullptr) << round;
        EXPECT_EQ(zt_baseed_getptrworld3d(), nullptr) << round;
        EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr) << round;
        for (const char* name : {ptr_tbaseed.basename, ptr_tbaseed.world3dname, ptr_tbaseed.scn3dname})
            EXPECT_STREQ(name, "") << round;
    }
}

// The bindings that close the project answer a save that failed (the project is kept), and the
// update that creates a project answers a workspace folder that cannot be made.
TEST_F(BaseedExitTest, BindingsAnswerAFailedSave)
{
    zt_testfolder disc;
    // Every request and question answered Ok, the file selector cancelled.
    for (const char* name :
         {"zt_winbox_requestcb", "zt_winbox_fileselectcb", "zt_winbox_stringmodifycb", "zt_winbox_consolcb"})
        zt_plugin_callbackinsert(
            name, +[](zt_tvekcontainer*, zt_tplugin*) { return 0; });
    for (const char* name : {"zt_baseed_closeproject", "zt_baseed_exit", "zt_baseed_projectcreate"}) {
        ptr_tbaseed.projectfield = zt_field_new(); // no file name, and no selector to give one
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), -1) << name;
        EXPECT_NE(ptr_tbaseed.projectfield, nullptr) << name;
        zt_baseed_freeproject();
    }
    disc.write("workspaces", "a file");
    EXPECT_EQ(runint("zt_baseed_projectupdate"), -1);
    EXPECT_TRUE(output().printed("zt_baseed_projectcreate() error: cannot make the folder workspaces"));
}
} // namespace
