// The level editor's trials of a base: the test run plays at least one frame and ends on the
// level's quit or on Escape, in edit mode 2, with the fast rendering switch off and set back; the
// free-flight view runs in edit mode 1 and falls back to the editor's world or scene; the camera
// bindings copy the camera both ways.
#include "tests/editors/zt_baseedscenetest.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "tests/editors/zt_baseedbindtest.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <functional>

namespace {

// Plays a base or scene in the editor and watches it from inside through the retrace hook, which
// notes the edit mode and then runs the test's chosen action. That action is how a test ends a run
// that would otherwise go on: it holds Escape or makes the level quit. The system options are
// swapped for a field with one key, so a test can change the fast rendering switch and check that
// the run puts it back. The camera bindings at the end use a separate fixture.
class BaseedTestRunTest : public ZtBaseedSceneTest
{
protected:
    void SetUp() override
    {
        ZtBaseedSceneTest::SetUp();
        // The list and the action are static and outlive a test, so both are reset before the hook
        // can use them.
        modes().clear();
        atretrace() = nullptr;
        zt_testonretrace() = [](uint32_t) {
            // The mode is noted before the action runs, so the frame that ends the run is recorded
            // too.
            modes().push_back(zt_baseed_geteditmode());
            if (atretrace())
                atretrace()();
        };
        options = zt_sys_getfield();
        zt_sys_setfield(zt_field_new());
        zt_field_insertkey(zt_sys_getfield(), "baseeditor_fastrendering", "1", "");
    }
    void TearDown() override
    {
        zt_testonretrace() = nullptr;
        // The current field is the test's own only until the saved options return; freeing after
        // the swap would free those instead.
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(options);
        ZtBaseedSceneTest::TearDown();
    }
    static std::vector<int>& modes()
    {
        static std::vector<int> seen;
        return seen;
    }
    // What the world does at each retrace (a key held, the level asking to quit).
    static std::function<void()>& atretrace()
    {
        static std::function<void()> action;
        return action;
    }
    static void holdescape()
    {
        atretrace() = [] { ptr_tkeyboard.table[27] = 1; };
    }
    zt_tfield* options = nullptr;
    static const char* fast() { return zt_field_getnamedkeyvalue(zt_sys_getfield(), "baseeditor_fastrendering"); }
};

TEST_F(BaseedTestRunTest, ATestRunPlaysUntilEscapeInEditModeTwoAndRestoresFastRendering)
{
    zt_tbase* base = zt_baseed_newbase(nullptr);
    // Escape goes down at a retrace, inside the run, and not before it starts.
    holdescape();
    const size_t frames = zt_testframes().size();
    zt_baseed_test(base);
    EXPECT_EQ(zt_testframes().size(), frames + 1) << "one frame, then the held Escape";
    ASSERT_FALSE(modes().empty());
    EXPECT_EQ(modes().back(), 2);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_STREQ(fast(), "1");

    // The second run starts from "0", which shows that the earlier value comes back and not a
    // fixed "1".
    zt_field_setnamedkeyvalue(zt_sys_getfield(), "baseeditor_fastrendering", "0");
    atretrace() = [base] { zt_base_setflagquit(base, 1); };
    zt_baseed_test(base);
    EXPECT_EQ(zt_testframes().size(), frames + 2) << "the level quits at its first frame";
    EXPECT_STREQ(fast(), "0");
    zt_baseed_closebase(base);
}

TEST_F(BaseedTestRunTest, FreeFlightShowsTheBaseInEditModeOneElseTheWorldOrScene)
{
    const size_t frames = zt_testframes().size();
    zt_baseed_testbase(nullptr);
    EXPECT_EQ(zt_testframes().size(), frames) << "nothing open: nothing shown";

    zt_tscn3d* scene = boxes(1);
    zt_baseed_setptrscn3d(scene);
    zt_keyboard_outkey(27);
    zt_baseed_testbase(nullptr);
    EXPECT_EQ(zt_testframes().size(), frames + 1) << "the scene's flight";

    zt_tbase* base = zt_baseed_newbase(nullptr);
    // The scene's flight also passed through the hook, so its modes are dropped before the base's
    // flight is checked.
    modes().clear();
    zt_keyboard_outkey('+');
    holdescape();
    // The scene is still set in the editor here, but a base that is passed in comes first.
    zt_baseed_testbase(base);
    EXPECT_EQ(zt_testframes().size(), frames + 2);
    EXPECT_EQ(modes().back(), 1);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_EQ(ptr_tbaseed.movestep, 33.0f);
    zt_baseed_closebase(base);
    zt_baseed_setptrscn3d(nullptr);
    zt_scn3d_free(scene);
}

using BaseedTestRunBindTest = ZtBaseedBindTest;

TEST_F(BaseedTestRunBindTest, CameraBindingsCopyBothWaysAndReportANullBase)
{
    zt_tbase* base = zt_base_new();
    zt_base_setcamerapos(base, 1.0f, 2.0f, 3.0f);
    zt_base_setcameraang(base, 4, 5, 6);
    args(static_cast<const void*>(base));
    EXPECT_EQ(runint("zt_baseed_aquirecamera"), 0);
    EXPECT_EQ(ptr_tbaseed.camerapos[1], 2.0f);
    EXPECT_EQ(ptr_tbaseed.cameraang[2], 6);
    // Only the editor's copy changes, so finding 9 in the base proves the second binding copies
    // from editor to base.
    ptr_tbaseed.camerapos[0] = 9.0f;
    runint("zt_baseed_updatecamera");
    float x = 0, y = 0, z = 0;
    zt_base_getcamerapos(base, &x, &y, &z);
    EXPECT_EQ(x, 9.0f);
    for (const char* name :
         {"zt_baseed_aquirecamera", "zt_baseed_updatecamera", "zt_baseed_test", "zt_baseed_testbase"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
    zt_base_free(base);
}

} // namespace
