// The editor view: what install lends the base and hands back at uninstall, the three layouts
// read from "quindral_viewmode" (an unknown mode laid out as four views), the edge pass, the
// selection outline of the editor's scene and the cursor reticle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/editors/zt_baseedviewtest.hpp"

namespace {

constexpr int kFlat = 2;

class BaseedView : public ZtBaseedViewTest
{
protected:
    void TearDown() override
    {
        zt_scn3d_free(zt_baseed_getptrscn3d());
        zt_baseed_setptrscn3d(nullptr);
        ZtBaseedViewTest::TearDown();
    }
    // A box of 100 half-size, flat white, at z (the editor camera stands at z 2000 looking
    // towards -z, 1000 above the ground).
    static void addbox(zt_tscn3d* scene, float z)
    {
        zt_scn3d_createbox(scene, "box", 0, kFlat, 255, 255, 255, 255, 0.0f, -1000.0f, z, 100.0f, 100.0f, 100.0f);
    }
    static void frame(zt_tbase* base)
    {
        zt_baseed_installdisplay(base);
        zt_baseed_display(base);
        zt_baseed_uninstalldisplay(base);
    }
};

TEST_F(BaseedView, InstallLendsTheHelperModelAndUninstallHandsTheCameraBack)
{
    zt_tbase* base = zt_base_new();
    zt_base_insertmodel(base, "own");
    zt_base_insertactor(base, "walker", 0, 0, 0, 0, 0, 0, 0);
    ptr_tbaseed.helpermodel = zt_scn3d_new();
    addbox(ptr_tbaseed.helpermodel, 0.0f);
    ptr_tbaseed.camerapos[0] = 1, ptr_tbaseed.camerapos[1] = 2, ptr_tbaseed.camerapos[2] = 3;
    ptr_tbaseed.cameraang[0] = 4, ptr_tbaseed.cameraang[1] = 5, ptr_tbaseed.cameraang[2] = 6;

    zt_baseed_installdisplay(base);
    EXPECT_EQ(zt_baseed_geteditmode(), 1);
    ASSERT_EQ(zt_base_getnbmodel(base), 2);
    ASSERT_EQ(zt_base_getnbactor(base), 2);
    EXPECT_EQ(ptr_tbaseed.helpermodelindex, 1);
    EXPECT_STREQ(zt_model_getname(zt_base_getindexedmodel(base, 1)), "helpermodel");
    EXPECT_STREQ(zt_actor_getname(zt_base_getindexedactor(base, 1)), "helpermodel");
    EXPECT_NE(zt_model_getskin(zt_base_getindexedmodel(base, 1)), nullptr);
    for (int i = 0; i < 2; i++)
        EXPECT_NE(zt_actor_getdisplaystate(zt_base_getindexedactor(base, i)), 0) << "actor " << i << " shown";
    float x = 0, y = 0, z = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_base_getcamerapos(base, &x, &y, &z);
    zt_base_getcameraang(base, &ax, &ay, &az);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>({ax, ay, az}), std::vector<int32_t>({4, 5, 6}));

    zt_base_setcamerapos(base, 7, 8, 9);
    zt_base_setcameraang(base, 10, 11, 12);
    zt_baseed_display(base);
    zt_base_getcamerapos(base, &x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({7, 8, 9})) << "a frame gives the camera back";
    zt_baseed_uninstalldisplay(base);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_EQ(std::vector<float>(ptr_tbaseed.camerapos, ptr_tbaseed.camerapos + 3), std::vector<float>({7, 8, 9}));
    EXPECT_EQ(std::vector<int32_t>(ptr_tbaseed.cameraang, ptr_tbaseed.cameraang + 3),
              std::vector<int32_t>({10, 11, 12}));
    EXPECT_EQ(zt_base_getnbmodel(base), 1);
    ASSERT_EQ(zt_base_getnbactor(base), 1);
    EXPECT_STREQ(zt_actor_getname(zt_base_getindexedactor(base, 0)), "walker");
    EXPECT_EQ(zt_scn3d_getnbobj3d(ptr_tbaseed.helpermodel), 1) << "the editor keeps its own helper scene";
    zt_base_free(base);
    zt_scn3d_free(ptr_tbaseed.helpermodel);
    ptr_tbaseed.helpermodel = nullptr;
}

// With nothing open each view shows only its background. Points are picked inside each view,
// on the frame bars and on the tree, which only the full-screen layout covers.
TEST_F(BaseedView, LayoutsFollowTheViewMode)
{
    const int L = 184, T = 19, W = 640, H = 528, hw = (W - L) / 2;
    const int grey = rgb(92, 92, 92), yellow = rgb(192, 192, 0);
    const struct
    {
        const char* mode;
        int treecolour; // -1: the tree keeps what it had
        int topleft, topright, bottomleft, bottomright, middlebar;
        int xmin, xmax;
    } cases[] = {
        {"0", -1, grey, grey, grey, 0, yellow, L + hw + 2, W - 4},
        {"7", -1, grey, grey, grey, 0, yellow, L + hw + 2, W - 4},
        {"1", -1, 0, 0, 0, 0, 0, L, W - 1},
        {"2", 0, 0, 0, 0, 0, 0, 0, W - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        option("quindral_viewmode", c.mode);
        zt_eng3d_setfov(700);
        zt_eng3d_switchtowireframe();
        pattern();
        const int tree = pixel(5, 100);
        frame(nullptr);
        EXPECT_EQ(pixel(5, 100), c.treecolour < 0 ? tree : c.treecolour);
        EXPECT_EQ(pixel(L + 20, T + 20), c.topleft);
        EXPECT_EQ(pixel(W - 20, T + 20), c.topright);
        EXPECT_EQ(pixel(L + 20, H - 20), c.bottomleft);
        EXPECT_EQ(pixel(W - 20, H - 20), c.bottomright);
        EXPECT_EQ(pixel(L + hw, T + 100), c.middlebar);
        EXPECT_EQ(zt_eng3d_getclippingxmin(), c.xmin);
        EXPECT_EQ(zt_eng3d_getclippingxmax(), c.xmax);
        const bool four = c.middlebar == yellow;
        EXPECT_EQ(zt_eng3d_getfov(), four ? 2048 : 700) << "one view keeps the field of view";
        EXPECT_EQ(zt_eng3d_getflag() & 2, four ? 0u : 2u) << "four views end filled";
    }
}

// The base's frame opens once a view; only the filled view gets a second, wireframe pass.
TEST_F(BaseedView, OnlyTheFilledViewGetsTheEdgePass)
{
    static std::vector<uint32_t> passes;
    zt_plugin_callbackinsert(
        "zt_base_display3dbegincb", +[](zt_tvekcontainer*, zt_tplugin*) {
            passes.push_back(zt_eng3d_getflag() & 2);
            return 0;
        });
    zt_tbase* base = zt_base_new();
    for (const char* edged : {"1", "0"}) {
        SCOPED_TRACE(edged);
        option("baseeditor_edgedface", edged);
        passes.clear();
        frame(base);
        std::vector<uint32_t> expected = {2, 2, 2, 0};
        if (edged[0] == '1')
            expected.push_back(2);
        EXPECT_EQ(passes, expected);
    }
    zt_base_free(base);
}

// Views 0 and 3 see through the editor camera; view 1 looks down from 32768 above, view 2 from
// 32768 in front, both with the narrow field of view.
TEST_F(BaseedView, FourViewsTakeTheirCameras)
{
    struct tseen
    {
        float x, y, z;
        int32_t ax, ay, az, fov;
        bool operator==(const tseen&) const = default;
    };
    static std::vector<tseen> seen;
    static zt_tbase* base;
    seen.clear();
    base = zt_base_new();
    zt_plugin_callbackinsert(
        "zt_base_display3dbegincb", +[](zt_tvekcontainer*, zt_tplugin*) {
            tseen s{};
            zt_base_getcamerapos(base, &s.x, &s.y, &s.z);
            zt_base_getcameraang(base, &s.ax, &s.ay, &s.az);
            s.fov = zt_eng3d_getfov();
            seen.push_back(s);
            return 0;
        });
    option("baseeditor_edgedface", "0");
    ptr_tbaseed.camerapos[0] = 10, ptr_tbaseed.camerapos[1] = 20, ptr_tbaseed.camerapos[2] = 30;
    ptr_tbaseed.cameraang[0] = 100, ptr_tbaseed.cameraang[1] = 200, ptr_tbaseed.cameraang[2] = 300;
    frame(base);
    const std::vector<tseen> expected = {{10, 20, 30, 100, 200, 300, 2048},
                                         {10, 20 - 32768, 30, -2048, 0, 0, 256},
                                         {10, 20, 30 + 32768, 0, 0, 0, 256},
                                         {10, 20, 30, 100, 200, 300, 2048}};
    EXPECT_EQ(seen, expected);
    zt_base_free(base);
}

TEST_F(BaseedView, CurrentObjectIsClampedAndOutlinedOverTheSelection)
{
    option("quindral_viewmode", "2");
    zt_tscn3d* scene = zt_scn3d_new();
    zt_baseed_setptrscn3d(scene);
    zt_baseed_installdisplay(nullptr);
    zt_baseed_display(nullptr);
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 0) << "an empty scene";
    zt_baseed_uninstalldisplay(nullptr);

    addbox(scene, 0.0f);    // in front of the camera
    addbox(scene, 4000.0f); // behind it: not drawn
    for (int i = 0; i < 3; i++)
        addbox(scene, -20000.0f - 1000.0f * float(i));
    const int current = rgb(255, 0, 128), selected = rgb(127, 0, 64);
    const struct
    {
        int currentobj;
        std::vector<int32_t> selection;
        int clamped;
        bool currentshown, selectedshown;
    } cases[] = {
        {10, {}, 4, false, false},    // far away, but drawn: a dot at most
        {0, {10}, 0, true, false},    // a selection beyond the scene draws nothing
        {1, {0}, 1, false, true},     // the current object is behind the camera
        {-3, {0, 1}, 0, true, false}, // the current object covers the selected one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentobj);
        ptr_tbaseed.currentobj3d = c.currentobj;
        zt_xarray_deletealldebug(ptr_tbaseed.selection, "test", 1);
        for (int32_t index : c.selection)
            *static_cast<int32_t*>(zt_xarray_insertcellenddebug(ptr_tbaseed.selection, "test", 1)) = index;
        black();
        zt_baseed_installdisplay(nullptr);
        zt_baseed_display(nullptr);
        zt_baseed_uninstalldisplay(nullptr);
        EXPECT_EQ(ptr_tbaseed.currentobj3d, c.clamped);
        if (c.currentobj == 10)
            continue;
        EXPECT_EQ(count(current) > 20, c.currentshown);
        EXPECT_EQ(count(selected) > 20, c.selectedshown);
    }
}

// The box's far side faces away: only the near side is outlined.
TEST_F(BaseedView, FacesTurnedAwayAreNotOutlined)
{
    option("quindral_viewmode", "2");
    zt_tscn3d* scene = zt_scn3d_new();
    zt_baseed_setptrscn3d(scene);
    zt_scn3d_createbox(scene, "deep", 0, kFlat, 255, 255, 255, 255, 0.0f, -1000.0f, 0.0f, 100.0f, 100.0f, 1500.0f);
    zt_baseed_installdisplay(nullptr);
    black();
    zt_baseed_display(nullptr);
    zt_baseed_uninstalldisplay(nullptr);
    const int current = rgb(255, 0, 128);
    int left = 640, right = 0;
    for (int y = 0; y < 528; y++)
        for (int x = 0; x < 640; x++)
            if (pixel(x, y) == current)
                left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right);
    // The near face, 500 in front of the camera, spans 2 x 100 / 500 of the projection scale.
    float sx = 0, sy = 0, depth = 0, w = 0;
    zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, 0, 0, 0);
    zt_eng3d_transform2d(ptr_tbaseed.viewmatrix, &sx, &sy, &depth, &w, 100.0f, 0.0f, -500.0f);
    EXPECT_NEAR(float(right - left), 2.0f * std::fabs(sx), 3.0f);
    // The far face, 3500 away, would cross the middle column some 8 rows above and below the centre.
    for (int y = 263 - 30; y < 263 + 30; y++)
        EXPECT_NE(pixel(319, y), current) << "no far face across the middle, row " << y;
}

// Over a base's world the reticle marks the view's centre, or the 3D cursor when it lies in
// front of the camera.
TEST_F(BaseedView, ReticleMarksTheCentreOrTheCursorInFront)
{
    option("quindral_viewmode", "2");
    zt_tbase* base = zt_base_new();
    const int red = rgb(255, 0, 0);
    const struct
    {
        int mode;
        float z;
        bool shown;
    } cases[] = {{0, 5000.0f, true}, {1, 0.0f, true}, {1, 5000.0f, false}, {1, 1999.5f, false}, {2, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.z);
        ptr_tbaseed.cursormode = c.mode;
        ptr_tbaseed.cursorpos[1] = -1000.0f, ptr_tbaseed.cursorpos[2] = c.z;
        black();
        frame(base);
        EXPECT_EQ(count(red) > 0, c.shown);
        if (c.shown) {
            EXPECT_EQ(pixel(319 + 10, 263), red) << "the lines cross the circles at the centre";
        }
    }
    zt_base_free(base);
}

} // namespace
