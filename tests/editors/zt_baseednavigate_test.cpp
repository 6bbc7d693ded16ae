// The editor camera's commands and the navigation modes driven by scripted input: the turn's
// inertia, the speed keys, driving forward, orbiting the pivot and passing through it, Escape
// typed or held, and the bindings (a script navigates a base only).
#include <cmath>
#include <string>
#include <vector>

#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/editors/zt_baseedbindtest.hpp"
#include "tests/editors/zt_baseedviewtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_scriptedinput.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using readings = std::vector<zt_testreading>;

class BaseedNavigate : public ZtBaseedViewTest
{
protected:
    void SetUp() override
    {
        ZtBaseedViewTest::SetUp();
        zt_eng3d_uninstall(); // each mode installs the pipeline itself
        zt_keyboard_setlastkey(0);
        zt_keyboard_cleartable();
        ptr_tmouse.posx = ptr_tmouse.posy = 0;
        ptr_tmouse.deltax = ptr_tmouse.deltay = ptr_tmouse.deltaz = 0;
        ptr_tmouse.left = ptr_tmouse.middle = ptr_tmouse.right = 0;
        zt_sys_forcetimer(16.0f);
    }
    void TearDown() override
    {
        zt_sys_forcetimer(0.0f);
        zt_keyboard_cleartable();
        ZtBaseedViewTest::TearDown();
    }
    // passes frames of the mode, each reading taken from step (given the pass from 0) and
    // Escape typed in the last but one; the first pass sees the mouse as step(0) leaves it.
    static int navigate(void (*mode)(zt_tbase*), int passes, zt_testreading (*step)(int), zt_tbase* base = nullptr)
    {
        const zt_testreading first = step(0);
        ptr_tmouse.deltax = first.x, ptr_tmouse.posx = first.x;
        ptr_tmouse.deltay = first.y, ptr_tmouse.posy = first.y;
        ptr_tmouse.left = first.left, ptr_tmouse.middle = first.middle, ptr_tmouse.right = first.right;
        zt_keyboard_setlastkey(0);
        readings input;
        for (int i = 1; i <= passes; i++)
            input.push_back(step(i));
        if (passes >= 2)
            input[size_t(passes) - 2].keys.push_back(27);
        zt_scriptedinput scripted(input);
        mode(base);
        EXPECT_EQ(scripted.remaining(), 0);
        return int(scripted.frames().size());
    }
    static std::vector<float> position() { return {ptr_tbaseed.camerapos, ptr_tbaseed.camerapos + 3}; }
};

TEST_F(BaseedNavigate, CameraCommandsAndCursorMode)
{
    zt_baseed_settopview();
    EXPECT_EQ(std::vector<int32_t>(ptr_tbaseed.cameraang, ptr_tbaseed.cameraang + 3),
              std::vector<int32_t>({-2048, 0, 0}));
    zt_baseed_setleftview();
    EXPECT_EQ(ptr_tbaseed.cameraang[1], 2048);
    ptr_tbaseed.camerapos[0] = 55.0f;
    ptr_tbaseed.cursorpos[2] = 9.0f;
    zt_baseed_setfrontview();
    EXPECT_EQ(ptr_tbaseed.cameraang[1], 0);
    EXPECT_EQ(ptr_tbaseed.camerapos[0], 55.0f) << "the views keep the position";
    zt_baseed_settopview();
    zt_baseed_resetview();
    EXPECT_EQ(position(), std::vector<float>({0.0f, -1000.0f, 2000.0f}));
    EXPECT_EQ(ptr_tbaseed.cameraang[0], 0);
    EXPECT_EQ(ptr_tbaseed.cursorpos[2], 0.0f);

    for (const auto& [mode, stored] : {std::pair{3, 1}, {2, 0}, {1, 1}, {-1, 1}}) {
        ptr_tbaseed.cursorpos[0] = 5.0f;
        zt_baseed_setcursormode(mode);
        EXPECT_EQ(zt_baseed_getcursormode(), stored) << mode;
        EXPECT_EQ(ptr_tbaseed.cursorpos[0], 0.0f);
    }
}

// A value edited by hand escapes the key's list control.
TEST_F(BaseedNavigate, ChangeViewCyclesTheLayouts)
{
    zt_field_setindexedkeycontrol(zt_sys_getfield(), ptr_tbaseed.viewmodekey, "");
    for (const auto& [before, after] : {std::pair{"0", "1"}, {"1", "2"}, {"2", "0"}, {"7", "0"}, {"1,5", "2"}}) {
        option("quindral_viewmode", before);
        zt_baseed_changeview();
        EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "quindral_viewmode"), after) << before;
    }
}

// A mouse move of -100 gives the y angle a speed of 100, damped to 87 before the first turn:
// 87 x 16 / 64 = 21; then 87 becomes 76 and turns 19 more. A speed of 1 stops at once.
TEST_F(BaseedNavigate, TurnsDampTheMouseSpeed)
{
    const struct
    {
        int dx;
        int32_t ay;
    } cases[] = {{-100, 21 + 19}, {100, -22 - 19}, {-1, 0}, {-2, 0}}; // shifts round down
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        static int dx;
        dx = c.dx;
        zt_baseed_resetview();
        EXPECT_EQ(navigate(zt_baseed_move, 2, [](int) { return zt_testmove(dx, 0); }), 2);
        EXPECT_EQ(ptr_tbaseed.cameraang[1], c.ay);
        EXPECT_EQ(ptr_tbaseed.cameraang[2], 0);
    }
}

// From the default 16: "+" gives 33, then 67; "-" three times gives 2.
TEST_F(BaseedNavigate, SpeedKeysDoubleAndHalve)
{
    const struct
    {
        int key, times;
        float step;
    } cases[] = {{'+', 1, 33.0f}, {'+', 2, 67.0f}, {'-', 3, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        ptr_tbaseed.movestep = 16.0f;
        zt_keyboard_setlastkey(0);
        readings input(size_t(c.times) + 2);
        for (int i = 0; i < c.times; i++)
            input[size_t(i)].keys = {c.key};
        input[size_t(c.times)].keys = {27};
        zt_scriptedinput scripted(input);
        zt_baseed_pan(nullptr);
        EXPECT_EQ(scripted.remaining(), 0);
        EXPECT_EQ(ptr_tbaseed.movestep, c.step);
    }
}

// The left button drives forward (towards -z at angle 0) by speed x frame time / 16 a pass, the
// right one backward; in the move mode the middle button slides sideways instead: two units of
// mouse a pass slide 16 x 2 x 16 / 64 = 8 units (the first pass sees no move).
TEST_F(BaseedNavigate, ButtonsDriveAndSlide)
{
    const struct
    {
        void (*mode)(zt_tbase*);
        zt_testreading (*step)(int);
        float sideways, forward;
    } cases[] = {
        {zt_baseed_move, [](int) { return zt_testpress(0, 0); }, 0.0f, -48.0f},
        {zt_baseed_pan,
         [](int) {
             zt_testreading r;
             r.right = true;
             return r;
         },
         0.0f, 48.0f},
        {zt_baseed_move,
         [](int i) {
             zt_testreading r;
             r.middle = true, r.x = 2 * i;
             return r;
         },
         16.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sideways << " " << c.forward);
        zt_baseed_resetview();
        navigate(c.mode, 3, c.step);
        EXPECT_FLOAT_EQ(std::fabs(ptr_tbaseed.camerapos[0]), c.sideways);
        EXPECT_FLOAT_EQ(ptr_tbaseed.camerapos[2] - 2000.0f, c.forward);
        EXPECT_EQ(ptr_tbaseed.cameraang[1], 0) << "buttons held alone do not turn";
    }
}

// The pivot lies 16 x 16 in front of the camera. Turning keeps the distance; the left button
// shortens it by 16 a pass, through the pivot to its far side.
TEST_F(BaseedNavigate, RotateOrbitsThePivot)
{
    const float pivot[3] = {0.0f, -1000.0f, 2000.0f - 256.0f};
    navigate(zt_baseed_rotate, 6, [](int i) { return zt_testmove(40 * i, 10 * i); });
    EXPECT_NE(ptr_tbaseed.cameraang[1], 0);
    float d = 0;
    for (int k = 0; k < 3; k++)
        d += (ptr_tbaseed.camerapos[k] - pivot[k]) * (ptr_tbaseed.camerapos[k] - pivot[k]);
    EXPECT_NEAR(std::sqrt(d), 256.0f, 0.5f);

    zt_baseed_resetview();
    navigate(zt_baseed_rotate, 32, [](int) { return zt_testpress(0, 0); });
    EXPECT_EQ(position(), std::vector<float>({0.0f, -1000.0f, 2000.0f - 512.0f}));
}

// Rotate and pan test the key read before them: Escape ends them before any frame. Move reads a
// key first; Escape held in the key table ends it as well.
TEST_F(BaseedNavigate, EscapeEndsTheModes)
{
    zt_tbase* base = zt_base_new();
    for (void (*mode)(zt_tbase*) : {zt_baseed_rotate, zt_baseed_pan}) {
        zt_keyboard_setlastkey(27);
        zt_scriptedinput none;
        mode(base);
        EXPECT_TRUE(none.frames().empty());
        EXPECT_EQ(zt_baseed_geteditmode(), 0);
        EXPECT_FALSE(zt_eng3d_isinstalled());
    }
    zt_keyboard_setlastkey(27);
    {
        zt_scriptedinput scripted({zt_testkey(27), zt_testmove(0, 0)});
        zt_baseed_move(base);
        EXPECT_EQ(scripted.frames().size(), 2u);
    }
    ptr_tkeyboard.table[27] = 1;
    zt_scriptedinput none;
    zt_baseed_move(base);
    EXPECT_TRUE(none.frames().empty());
    zt_base_free(base);
}

// With a base the mode drives the base's camera; the view's uninstall hands it to the editor.
TEST_F(BaseedNavigate, TheBaseCameraBecomesTheEditorCamera)
{
    zt_tbase* base = zt_base_new();
    navigate(
        zt_baseed_move, 2, [](int) { return zt_testpress(0, 0); }, base);
    EXPECT_EQ(position(), std::vector<float>({0.0f, -1000.0f, 2000.0f - 32.0f}));
    float x = 0, y = 0, z = 0;
    zt_base_getcamerapos(base, &x, &y, &z);
    EXPECT_EQ(z, 2000.0f - 32.0f);
    zt_base_free(base);
}

using BaseedNavigateBind = ZtBaseedBindTest;

TEST_F(BaseedNavigateBind, ScriptsNavigateABaseOnlyAndSetTheCursorMode)
{
    for (const char* name : {"zt_baseed_move", "zt_baseed_rotate", "zt_baseed_pan"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
    EXPECT_EQ(ptr_tbaseed.camerapos[2], 2000.0f);
    args(3);
    EXPECT_EQ(runint("zt_baseed_setcursormode"), 0);
    EXPECT_EQ(runint("zt_baseed_getcursormode"), 1);
    ptr_tbaseed.camerapos[2] = 5.0f;
    EXPECT_EQ(runint("zt_baseed_resetview"), 0);
    EXPECT_EQ(ptr_tbaseed.camerapos[2], 2000.0f);
    for (const char* name : {"zt_baseed_installdisplay", "zt_baseed_uninstalldisplay"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_FALSE(reported("zt_baseed")) << "the view takes a null base";
    }
}

// A script compiled by the engine's toolchain knows the view's commands from the standard
// header; its navigation with a null base is reported and does nothing.
class BaseedViewScript : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        zt_baseed_install();
    }
    void TearDown() override
    {
        zt_baseed_uninstall();
        ZtVekCompileTest::TearDown();
    }
    zt_testfolder disc;
};

TEST_F(BaseedViewScript, ScriptsTurnTheCameraAndSetTheCursorMode)
{
    disc.write("view.vek", R"(class view
dim mode,int
dim base,void
label main
  zt_baseed_settopview()
  zt_baseed_setcursormode(3)
  mode = zt_baseed_getcursormode()
  zt_baseed_pan(base)
  return(mode)
)");
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("view.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 1);
    EXPECT_EQ(ptr_tbaseed.cameraang[0], -2048);
    bool reported = false;
    for (const std::string& line : printed())
        reported = reported || line.find("Error C file:\"zt_baseed\"") != std::string::npos;
    EXPECT_TRUE(reported) << "the pan without a base";
    EXPECT_FALSE(zt_eng3d_isinstalled()) << "and nothing more";
}

} // namespace
