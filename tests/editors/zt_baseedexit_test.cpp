// The editor's exit through its script function: the base, world and scene the editor holds are
// freed and forgotten with their file names, and an editor that holds nothing stays so.
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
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
} // namespace
