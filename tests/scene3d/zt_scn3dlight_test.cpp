#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3dlight_test.cpp";

using rgb = std::array<int, 3>;

// Scenes lit by baked and run-time lights. Objects are posed without rotation (the posed points
// are the stored points plus the position) unless a test moves them; the camera looks along +z
// from the origin.
class ZtScn3dLightTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        mView = ptr_teng3d;
        zt_testview(0, 639, 0, 527, 32767, 320.0f, 264.0f, 0.004f);
        zt_eng3d_matrixsetidentity(&camera);
        zt_sys_setfield(zt_field_new());
        ptr_tscn3daddomnicb = {};
    }

    void TearDown() override
    {
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ptr_tscn3daddomnicb = {};
        ptr_teng3d = mView;
        ZtScene3dTest::TearDown();
    }

    zt_tobj3d& obj(int i) { return scene->obj3d[i]; }

    // A mesh of triangles at pos, its bounds made, every corner's colours set to base.
    int mesh(std::initializer_list<zt_testpoint> points, std::initializer_list<std::array<int, 3>> faces,
             zt_testpoint pos = {0, 0, 0}, uint32_t flag = 0, rgb base = {10, 10, 10})
    {
        zt_tobj3d* o = addobj3d(points);
        for (const auto& f : faces)
            addface(o, {f[0], f[1], f[2]});
        o->pos[0] = pos.x;
        o->pos[1] = pos.y;
        o->pos[2] = pos.z;
        o->flag = flag;
        zt_obj3d_makesphere(o);
        paint(scene->nbobj3d - 1, base, base);
        return scene->nbobj3d - 1;
    }

    // The floor triangle (0, 0, 0), (0, 0, 4), (4, 0, 0) facing +y, or facing -y.
    int floor(bool up = true, uint32_t flag = 0, zt_testpoint pos = {0, 0, 0})
    {
        if (up)
            return mesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {{0, 1, 2}}, pos, flag);
        return mesh({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, {{0, 1, 2}}, pos, flag);
    }

    void paint(int i, rgb baked, rgb dst)
    {
        for (int32_t k = 0; k < obj(i).nbpointface; k++)
            for (int c = 0; c < 3; c++) {
                obj(i).pointface[k].color[c + 1] = uint8_t(baked[size_t(c)]);
                obj(i).pointface[k].colordst[c + 1] = uint8_t(dst[size_t(c)]);
            }
    }

    // Gives the object point normals, one per point.
    void normals(int i, std::initializer_list<zt_testpoint> n)
    {
        zt_obj3d_makenormpts(&obj(i));
        int p = 0;
        for (const zt_testpoint& v : n)
            obj(i).normalsrc[p++] = {v.x, v.y, v.z};
    }

    // Poses every object: the posed points and normals are the stored ones moved by the position.
    void pose()
    {
        for (int i = 0; i < scene->nbobj3d; i++) {
            zt_tobj3d& o = obj(i);
            zt_obj3d_makepointer(&o, scene);
            for (int32_t k = 0; k < o.nbpoint; k++)
                o.pointdst3d[k] = {o.pointsrc3d[k].x + o.pos[0], o.pointsrc3d[k].y + o.pos[1],
                                   o.pointsrc3d[k].z + o.pos[2]};
            for (int32_t k = 0; k < o.nbnormaldst; k++)
                o.normaldst[k] = o.normalsrc[k];
            for (int a = 0; a < 3; a++) {
                o.posdst[a] = o.pos[a];
                o.sphereposdst[a] = o.spherepos[a];
            }
        }
    }

    rgb baked(int i, int corner) const
    {
        const uint8_t* c = scene->obj3d[i].pointface[corner].color;
        return {c[1], c[2], c[3]};
    }

    rgb dst(int i, int corner) const
    {
        const uint8_t* c = scene->obj3d[i].pointface[corner].colordst;
        return {c[1], c[2], c[3]};
    }

    // Console lines that are the text (the progress lines only mention it).
    static int lines(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : zt_testcapture().console)
            n += line == text || line == text + "\n";
        return n;
    }

    zt_teng3dmatrix camera;

private:
    zt_teng3d mView;
};

std::string show(rgb c) { return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]); }

// ---------------------------------------------------------------------------------------------
// Ambient light.

TEST_F(ZtScn3dLightTest, BakedAmbientAddsAndMultipliesWithinTheChannel)
{
    floor();
    floor(true, ZT_OBJ3D_HIDE);
    paint(0, {100, 50, 20}, {7, 7, 7});
    paint(1, {10, 10, 10}, {7, 7, 7});
    zt_scn3d_addambient(scene, -300, 0, 300);
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(baked(i, k), (rgb{0, i == 0 ? 50 : 10, 255})) << i << k;
            EXPECT_EQ(dst(i, k), (rgb{7, 7, 7})) << "the run-time colours are not the baker's";
        }

    paint(0, {201, 150, 40}, {7, 7, 7});
    obj(0).pointface[0].color[0] = 99;
    zt_scn3d_mulambient(scene, 0.5f, 1.9f, -1.0f);
    EXPECT_EQ(baked(0, 0), (rgb{100, 255, 0})) << "100.5 truncated, 285 and -40 held";
    EXPECT_EQ(obj(0).pointface[0].color[0], 99) << "alpha is left alone";
    zt_scn3d_mulambient(scene, NAN, 1.0f, 1.0f);
    EXPECT_EQ(baked(0, 0)[0], 0);

    zt_scn3d_clearlight(scene);
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 4; c++) {
                EXPECT_EQ(obj(i).pointface[k].color[c], 0);
                EXPECT_EQ(obj(i).pointface[k].colordst[c], 0);
            }
    zt_scn3d_addambient(nullptr, 1, 1, 1);
    zt_scn3d_mulambient(nullptr, 1, 1, 1);
    zt_scn3d_clearlight(nullptr);
}

TEST_F(ZtScn3dLightTest, RunTimeAmbientMarksWhatItWrites)
{
    floor();
    floor(true, ZT_OBJ3D_HIDE);
    paint(0, {200, 100, 40}, {250, 5, 40});
    paint(1, {200, 100, 40}, {1, 2, 3});
    zt_scn3d_addambientdst(scene, 10, -10, 0);
    EXPECT_EQ(dst(0, 2), (rgb{255, 0, 40}));
    EXPECT_EQ(dst(1, 2), (rgb{11, 0, 3})) << "hidden objects too";
    EXPECT_EQ(baked(0, 2), (rgb{200, 100, 40}));
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(i)), 1);

    // The multiply reads the baked colours; 256 is 1.0. Hidden objects are left alone.
    obj(1).flag = ZT_OBJ3D_HIDE;
    const struct
    {
        rgb factor;
        rgb want;
    } cases[] = {
        {{256, 256, 256}, {200, 100, 40}},
        {{128, 384, 0}, {100, 150, 0}},
        {{512, -256, 2147483647}, {255, 0, 255}},
    };
    for (const auto& c : cases) {
        zt_scn3d_mulambientdst(scene, c.factor[0], c.factor[1], c.factor[2]);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(dst(0, k), c.want) << show(c.factor);
        EXPECT_EQ(dst(1, 0), (rgb{11, 0, 3}));
    }
    EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(1)), 0);
    EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(0)), 1);
}

// ---------------------------------------------------------------------------------------------
// Baked omni lights.

// The light (200, 100, 50) at (0, 3, 0) with radius 6 over floors at height 0 baked at 10.
TEST_F(ZtScn3dLightTest, BakedOmniFadesWithDistanceAndTurnsWithTheNormal)
{
    floor();                                       // 0: faces the light
    floor(false);                                  // 1: faces away
    floor(false, ZT_OBJ3D_SIMPLELIGHT);            // 2: faces away, without normals
    floor(true, 0, {100, 0, 0});                   // 3: out of reach
    // A corner that no face holds, on the point (0, 0, 4).
    zt_tobj3dpointface* loose = zt_array_insertcell(&obj(0).nbpointface, &obj(0).pointface, 3, kFile, __LINE__);
    *loose = obj(0).pointface[1];
    pose();

    EXPECT_EQ(zt_scn3d_addomni(scene, 200, 100, 50, 0, 3, 0, 6), 1);
    // Corner 0 lies right under the light: 200 - 200 x 3 / 6 = 100, and so on.
    EXPECT_EQ(baked(0, 0), (rgb{110, 60, 35}));
    // At distance 5 the light arrives at a slant: 200 / 6 x 0.6 = 20, give or take the rounding.
    for (int k = 1; k < 3; k++) {
        const rgb c = baked(0, k);
        EXPECT_NEAR(c[0], 30, 1) << k;
        EXPECT_NEAR(c[1], 20, 1) << k;
        EXPECT_NEAR(c[2], 15, 1) << k;
    }
    EXPECT_EQ(baked(0, 3), (rgb{43, 26, 18})) << "33.3, 16.7, 8.3 whole: no face, no slant";
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(baked(1, k), (rgb{10, 10, 10})) << "a corner facing away gets nothing";
        EXPECT_EQ(baked(3, k), (rgb{10, 10, 10}));
    }
    EXPECT_EQ(baked(2, 0), (rgb{60, 35, 22})) << "simple light: half of 100, 50, 25";
    EXPECT_EQ(dst(0, 0), (rgb{10, 10, 10}));
    EXPECT_EQ(lines("Adding omni..."), 1);
}

TEST_F(ZtScn3dLightTest, BakedOmniEdges)
{
    floor();
    pose();
    // Too small a radius: no console text, nothing lit.
    EXPECT_EQ(zt_scn3d_addomni(scene, 200, 100, 50, 0, 3, 0, 0.05f), 0);
    EXPECT_EQ(zt_scn3d_addomni(scene, 200, 100, 50, 0, 3, 0, NAN), 0);
    EXPECT_EQ(lines("Adding omni..."), 0);
    EXPECT_EQ(baked(0, 0), (rgb{10, 10, 10}));
    // A corner at exactly the radius gets nothing; colours are held to 0..255 first and sums to
    // 255.
    EXPECT_EQ(zt_scn3d_addomni(scene, 1000, -50, 200, 0, 3, 0, 3), 1);
    EXPECT_EQ(baked(0, 0), (rgb{10, 10, 10}));
    paint(0, {250, 10, 10}, {0, 0, 0});
    EXPECT_EQ(zt_scn3d_addomni(scene, 1000, -50, 200, 0, 3, 0, 6), 1);
    EXPECT_EQ(baked(0, 0), (rgb{255, 10, 110}));
    // The sphere misses the light: 0.
    EXPECT_EQ(zt_scn3d_addomni(scene, 200, 100, 50, 0, 30, 0, 6), 0);
    EXPECT_EQ(zt_scn3d_addomni(nullptr, 200, 100, 50, 0, 3, 0, 6), 0);
}

// The ray-traced light (200, 200, 200) at (0, 4, 0), radius 8, over the floor: corner 0 gets 100.
class ZtScn3dLightRayTest : public ZtScn3dLightTest
{
protected:
    void SetUp() override
    {
        ZtScn3dLightTest::SetUp();
        zt_eng3d_setweldingsize(0.5f);
        floor();
    }

    // A square 2 x 2 at height y around the ray to corner 0.
    int blocker(float y, uint32_t flag = 0)
    {
        const int i = mesh({{-1, y, -1}, {-1, y, 1}, {1, y, 1}, {1, y, -1}}, {{0, 1, 2}, {0, 2, 3}}, {0, 0, 0}, flag);
        return i;
    }

    rgb corner0()
    {
        pose();
        zt_scn3d_addomniraytrace(scene, 200, 200, 200, 0, 4, 0, 8);
        return baked(0, 0);
    }
};

TEST_F(ZtScn3dLightRayTest, NothingInTheWayLightsTheCorner)
{
    EXPECT_EQ(corner0(), (rgb{110, 110, 110}));
    EXPECT_EQ(lines("Adding raytraced omni..."), 1);
}

TEST_F(ZtScn3dLightRayTest, AnOpaqueFaceCastsAShadow)
{
    blocker(2.0f);
    EXPECT_EQ(corner0(), (rgb{10, 10, 10}));
    EXPECT_NE(baked(0, 1), (rgb{10, 10, 10})) << "the rays to the other corners pass beside it";
}

TEST_F(ZtScn3dLightRayTest, ANonOpaqueFaceCastsNone)
{
    const int b = blocker(2.0f);
    zt_obj3d_setfaceflag(&obj(b), 0, ZT_OBJ3D_FACESORTED);
    zt_obj3d_setfaceflag(&obj(b), 1, ZT_OBJ3D_FACESORTED);
    EXPECT_EQ(corner0(), (rgb{110, 110, 110}));
}

TEST_F(ZtScn3dLightRayTest, AHiddenObjectCastsNone)
{
    blocker(2.0f, ZT_OBJ3D_HIDE);
    EXPECT_EQ(corner0(), (rgb{110, 110, 110}));
}

TEST_F(ZtScn3dLightRayTest, AnObstacleWithinTheWeldingSizeCastsNone)
{
    blocker(0.25f);
    EXPECT_EQ(corner0(), (rgb{110, 110, 110}));
    zt_eng3d_setweldingsize(0.125f);
    paint(0, {10, 10, 10}, {0, 0, 0});
    EXPECT_EQ(corner0(), (rgb{10, 10, 10}));
}

// The ray-traced light shades by the posed face, the plain one by the stored corner normal.
TEST_F(ZtScn3dLightRayTest, ShadingFollowsThePosedFace)
{
    pose();
    // The stored triangle turned over; the pose still lays it face up.
    std::swap(obj(0).pointsrc3d[1], obj(0).pointsrc3d[2]);
    zt_scn3d_addomni(scene, 200, 200, 200, 0, 4, 0, 8);
    EXPECT_EQ(baked(0, 0), (rgb{10, 10, 10})) << "the stored face looks down";
    zt_scn3d_addomniraytrace(scene, 200, 200, 200, 0, 4, 0, 8);
    EXPECT_EQ(baked(0, 0), (rgb{110, 110, 110}));
}

// ---------------------------------------------------------------------------------------------
// Run-time omni lights: the light (200, 100, 40) at (0, 4, 0), radius 8. The points lie at
// distances 4, 1 and 8 (whose fast square roots are exact) and 1 again.

class ZtScn3dLightDstTest : public ZtScn3dLightTest
{
protected:
    int quad(uint32_t flag)
    {
        return mesh({{0, 0, 0}, {0, 3, 0}, {0, -4, 0}, {0, 5, 0}}, {{0, 1, 2}, {0, 2, 3}}, {0, 0, 0}, flag);
    }
};

TEST_F(ZtScn3dLightDstTest, OmniWithPointNormals)
{
    const int o = quad(ZT_OBJ3D_FORCENORMAL);
    normals(o, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    pose();
    obj(o).normaldst[3] = {0, 1, 0}; // facing away from the light below it
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 4, 0, 8), 1);
    EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(o)), 1);
    // Corners: points 0, 1, 2 then 0, 2, 3.
    EXPECT_EQ(dst(o, 0), (rgb{110, 60, 30})) << "1 x (1 - 4 / 8)";
    EXPECT_EQ(dst(o, 1), (rgb{185, 97, 45})) << "1 x (1 - 1 / 8): 175, 87.5, 35";
    EXPECT_EQ(dst(o, 2), (rgb{10, 10, 10})) << "at the radius";
    EXPECT_EQ(dst(o, 5), (rgb{10, 10, 10})) << "facing away";
    EXPECT_EQ(baked(o, 0), (rgb{10, 10, 10}));
}

TEST_F(ZtScn3dLightDstTest, OmniWithoutNormals)
{
    const int o = quad(0);
    pose();
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 4, 0, 8), 1);
    EXPECT_EQ(dst(o, 0), (rgb{110, 60, 30}));
    EXPECT_EQ(dst(o, 1), (rgb{185, 97, 45}));
    EXPECT_EQ(dst(o, 2), (rgb{10, 10, 10}));
    EXPECT_EQ(dst(o, 5), (rgb{185, 97, 45})) << "no normal: the light from below arrives";
}

// A mesh that should keep point normals but has no rotated ones is lit as one without.
TEST_F(ZtScn3dLightDstTest, OmniOnAMeshLackingItsNormals)
{
    const int o = quad(ZT_OBJ3D_ENVMAP);
    pose();
    ASSERT_EQ(obj(o).normaldst, nullptr);
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 4, 0, 8), 1);
    EXPECT_EQ(dst(o, 5), (rgb{185, 97, 45}));
}

TEST_F(ZtScn3dLightDstTest, OmniReachesOnlyShownObjectsInRange)
{
    const int hiddenquad = quad(ZT_OBJ3D_HIDE);
    const int far = mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {0, 20, 0});
    const int lit = quad(0);
    pose();
    paint(lit, {10, 10, 10}, {250, 5, 5});
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, -100, 0, 0, 4, 0, 8), 1);
    EXPECT_EQ(dst(lit, 1), (rgb{255, 0, 5})) << "sums held to 0..255";
    for (int i : {hiddenquad, far}) {
        EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(i)), 0) << i;
        EXPECT_EQ(dst(i, 0), (rgb{10, 10, 10})) << i;
    }
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 40, 0, 8), 0);
    EXPECT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 4, 0, 0), 0);
    EXPECT_EQ(zt_scn3d_addomnidst(nullptr, 200, 100, 40, 0, 4, 0, 8), 0);
}

// The parallel light is taken at (0, 2, 0): direction +y, attenuation 1 - 2 / 8, so the colour
// is 150, 75, 30 everywhere.
TEST_F(ZtScn3dLightDstTest, ParallelOmni)
{
    const int n = quad(ZT_OBJ3D_FORCENORMAL);
    normals(n, {{0, 1, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0, -1, 0}});
    const int plain = quad(0);
    const int hiddenquad = quad(ZT_OBJ3D_HIDE);
    pose();
    EXPECT_EQ(zt_scn3d_addparallelomnidst(scene, 200, 100, 40, 0, 2, 0, 0, 4, 0, 8), 1);
    EXPECT_EQ(dst(n, 0), (rgb{160, 85, 40}));
    EXPECT_EQ(dst(n, 1), (rgb{85, 47, 25})) << "half: 75, 37.5, 15";
    EXPECT_EQ(dst(n, 5), (rgb{10, 10, 10})) << "facing away";
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(dst(plain, k), (rgb{160, 85, 40})) << "every corner, even at the radius";
    EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(hiddenquad)), 0);

    // The reference point outside the light: nothing.
    paint(plain, {10, 10, 10}, {10, 10, 10});
    obj(plain).flag = 0;
    EXPECT_EQ(zt_scn3d_addparallelomnidst(scene, 200, 100, 40, 0, 12, 0, 0, 4, 0, 8), 0);
    EXPECT_EQ(zt_scn3d_addparallelomnidst(scene, 200, 100, 40, 0, 2, 0, 0, 4, 0, 0), 0);
    EXPECT_EQ(dst(plain, 0), (rgb{10, 10, 10}));
    EXPECT_EQ(zt_obj3d_isdynamiclightset(&obj(plain)), 0);
}

// After a frame lit by an omni light the reset gives back the baked colours and marks the object;
// the reset after a frame without light clears the mark and leaves the colours.
TEST_F(ZtScn3dLightDstTest, ResetAfterALitFrame)
{
    const int o = quad(0);
    pose();
    paint(o, {30, 40, 50}, {30, 40, 50});
    scene->envlightcolor[0] = scene->envlightcolor[1] = scene->envlightcolor[2] = 255.0f;
    ASSERT_EQ(zt_scn3d_addomnidst(scene, 200, 100, 40, 0, 4, 0, 8), 1);
    ASSERT_NE(dst(o, 0), (rgb{30, 40, 50}));
    zt_scn3d_resetlightuv(scene);
    EXPECT_EQ(dst(o, 0), (rgb{30, 40, 50}));
    EXPECT_EQ(obj(o).flag & (ZT_OBJ3D_DYNAMICLIGHT | ZT_OBJ3D_RESETDYNAMICLIGHT), ZT_OBJ3D_RESETDYNAMICLIGHT);
    obj(o).pointface[0].colordst[1] = 1;
    zt_scn3d_resetlightuv(scene);
    EXPECT_EQ(obj(o).flag & ZT_OBJ3D_RESETDYNAMICLIGHT, 0u);
    EXPECT_EQ(dst(o, 0)[0], 1);
}

// ---------------------------------------------------------------------------------------------
// Culled lights of static sectors: the camera at the origin looks along +z; the light at
// (0, 4, 50), radius 8.

class ZtScn3dLightStaticTest : public ZtScn3dLightDstTest
{
protected:
    void SetUp() override
    {
        ZtScn3dLightDstTest::SetUp();
        lit = quad(0);
        obj(lit).pos[2] = 50.0f;
        behind = quad(0);
        obj(behind).pos[2] = -50.0f; // within reach of a light behind the camera, unseen
        hiddenquad = quad(ZT_OBJ3D_HIDE);
        obj(hiddenquad).pos[2] = 50.0f;
        far = quad(0);
        obj(far).pos[0] = 40.0f;
        obj(far).pos[2] = 50.0f;
        pose();
        // The stored points count, not the posed ones.
        for (int i = 0; i < scene->nbobj3d; i++)
            for (int32_t k = 0; k < obj(i).nbpointdst; k++)
                obj(i).pointdst3d[k] = {0, 4, 50};
    }

    void TearDown() override
    {
        zt_octree_free(sector);
        ZtScn3dLightDstTest::TearDown();
    }

    int omni(float lightz = 50.0f)
    {
        return zt_scn3d_addomnistatic(scene, sector, &camera, 200, 100, 40, 0, 0, 0, 0, 4, lightz, 8);
    }

    bool marked(int i) { return zt_obj3d_isdynamiclightset(&obj(i)) != 0; }

    // A sector octree over the first count objects, by their stored bounding cubes.
    void buildsector(int count)
    {
        mCount = count;
        sector = zt_octree_new(insertobject, this, 0, 0, 0, 64, 64, 64, 8);
        ASSERT_NE(sector, nullptr);
    }

    int lit = 0, behind = 0, hiddenquad = 0, far = 0;
    zt_toctree* sector = nullptr;

private:
    static float centre(const zt_tobj3d& o, int a) { return o.pos[a] + o.spherepos[a]; }

    // The owner's insert callback: search, position and size of the cubes.
    static void* insertobject(float* hx, float* hy, float* hz, float* radius, int32_t* index, void* owner,
                              int32_t mode, float x, float y, float z)
    {
        auto* self = static_cast<ZtScn3dLightStaticTest*>(owner);
        if (radius == nullptr || *index < 0 || *index >= self->mCount)
            return nullptr;
        float* out[3] = {hx, hy, hz};
        if (mode != ZT_OCTREE_SEARCH) {
            zt_tobj3d& o = self->obj(*index);
            for (int a = 0; a < 3; a++)
                *out[a] = mode == ZT_OCTREE_POSITION ? centre(o, a) : o.sphere;
            if (mode == ZT_OCTREE_SIZE)
                *radius = o.sphere * std::sqrt(3.0f);
            return &o;
        }
        const float box[3] = {x, y, z};
        for (int32_t i = *index; i < self->mCount; i++) {
            zt_tobj3d& o = self->obj(i);
            float reach[3];
            bool inside = true;
            for (int a = 0; a < 3; a++) {
                reach[a] = std::fabs(centre(o, a) - box[a]) + o.sphere;
                inside = inside && reach[a] <= *out[a];
            }
            if (!inside)
                continue;
            for (int a = 0; a < 3; a++)
                *out[a] = reach[a];
            *radius = std::sqrt(reach[0] * reach[0] + reach[1] * reach[1] + reach[2] * reach[2]);
            *index = i;
            return &o;
        }
        return nullptr;
    }

    int mCount = 0;
};

TEST_F(ZtScn3dLightStaticTest, OmniLightsTheVisibleObjectsInReach)
{
    EXPECT_EQ(omni(), 1);
    EXPECT_EQ(dst(lit, 0), (rgb{110, 60, 30}));
    EXPECT_EQ(dst(lit, 1), (rgb{185, 97, 45}));
    EXPECT_EQ(dst(lit, 2), (rgb{10, 10, 10}));
    EXPECT_TRUE(marked(lit));
    for (int i : {behind, hiddenquad, far}) {
        EXPECT_FALSE(marked(i)) << i;
        EXPECT_EQ(dst(i, 0), (rgb{10, 10, 10})) << i;
    }
    EXPECT_EQ(ptr_tscn3daddomnicb.lit, 1);
    EXPECT_EQ(ptr_tscn3daddomnicb.scn3d, scene);

    // Behind the camera: reached but not seen.
    EXPECT_EQ(omni(-50.0f), 0);
    EXPECT_FALSE(marked(behind));
    EXPECT_EQ(zt_scn3d_addomnistatic(scene, nullptr, &camera, 200, 100, 40, 0, 0, 0, 0, 4, 50, 0), 0);
    EXPECT_EQ(zt_scn3d_addomnistatic(nullptr, nullptr, &camera, 200, 100, 40, 0, 0, 0, 0, 4, 50, 8), 0);
}

TEST_F(ZtScn3dLightStaticTest, OmniWithPointNormalsReadsTheRotatedNormals)
{
    const int n = quad(ZT_OBJ3D_FORCENORMAL);
    obj(n).pos[2] = 50.0f;
    normals(n, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    pose();
    obj(n).normaldst[1] = {0, -1, 0};
    EXPECT_EQ(omni(), 1);
    EXPECT_EQ(dst(n, 0), (rgb{110, 60, 30}));
    EXPECT_EQ(dst(n, 1), (rgb{10, 10, 10})) << "its rotated normal looks away";
    EXPECT_EQ(dst(n, 5), (rgb{10, 10, 10}));
}

TEST_F(ZtScn3dLightStaticTest, AmbientAddsToTheVisibleObjectsInReach)
{
    paint(lit, {0, 0, 0}, {250, 10, 10});
    EXPECT_EQ(zt_scn3d_addambientstatic(scene, nullptr, &camera, 20, -20, 5, 0, 0, 0, 0, 4, 50, 8), 1);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(dst(lit, k), (rgb{255, 0, 15})) << "every corner, held to 0..255";
    for (int i : {behind, hiddenquad, far})
        EXPECT_FALSE(marked(i)) << i;
    EXPECT_EQ(zt_scn3d_addambientstatic(scene, nullptr, &camera, 20, 20, 5, 0, 0, 0, 0, 4, -50, 8), 0);
}

// With a sector octree only the objects it holds are looked at; an empty octree looks at all.
TEST_F(ZtScn3dLightStaticTest, TheSectorOctreeSelectsTheObjects)
{
    const int outside = quad(0); // added after the octree was built
    obj(outside).pos[2] = 50.0f;
    pose();
    buildsector(outside);
    EXPECT_EQ(omni(), 1);
    EXPECT_TRUE(marked(lit));
    EXPECT_FALSE(marked(outside));
    EXPECT_EQ(dst(outside, 0), (rgb{10, 10, 10}));

    obj(lit).flag = 0;
    EXPECT_EQ(zt_scn3d_addambientstatic(scene, sector, &camera, 1, 1, 1, 0, 0, 0, 0, 4, 50, 8), 1);
    EXPECT_TRUE(marked(lit));
    EXPECT_FALSE(marked(outside));

    zt_octree_free(sector);
    zt_toctree empty = {};
    sector = nullptr;
    EXPECT_EQ(zt_scn3d_addomnistatic(scene, &empty, &camera, 200, 100, 40, 0, 0, 0, 0, 4, 50, 8), 1);
    EXPECT_TRUE(marked(outside));
}

// Nodes: entered when their sphere and box are seen and the light reaches the box.
TEST_F(ZtScn3dLightStaticTest, NodeTest)
{
    ptr_tscn3daddomnicb = {scene, 0, 0, 0, &camera, 200, 100, 40, 0, 0, 50, 2, 0};
    const float root3 = std::sqrt(3.0f);
    const struct
    {
        float x, z; // centre (x, 0, z), half sizes 1, radius root 3
        int want;
        const char* what;
    } cases[] = {
        {0, 50, 0, "around the light"},
        {2.5f, 50, 0, "its box reached"},
        {3.5f, 50, -1, "its sphere reached, its box not: 3.5 - 2 >= 1"},
        {5.0f, 50, -1, "out of reach"},
        {0, -50, -1, "behind the camera"},
    };
    for (const auto& c : cases) {
        ptr_tscn3daddomnicb.z = c.z;
        EXPECT_EQ(zt_scn3d_addomnistaticcbk(nullptr, nullptr, c.x, 0, c.z, 1, 1, 1, root3), c.want) << c.what;
        EXPECT_EQ(zt_scn3d_addambientstaticcbk(nullptr, nullptr, c.x, 0, c.z, 1, 1, 1, root3), c.want) << c.what;
    }
    // An item that is no object of the scene is passed over.
    int other = 0;
    EXPECT_EQ(zt_scn3d_addomnistaticcbk(&other, nullptr, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ptr_tscn3daddomnicb.lit, 0);
}

// ---------------------------------------------------------------------------------------------
// Radiosity. The emitter is the triangle (0, 3, 0), (3, 3, 0), (0, 3, 3) facing down, baked
// (90, 60, 30): its centre is (1, 3, 1), its size the square root of 9, so with radius factor 2
// it lights like an omni light of radius 6. The receiver is a floor triangle with its first
// corner at (1, 0, 1), 3 under the centre: it gets half the emitted colour.

class ZtScn3dLightRadiosityTest : public ZtScn3dLightTest
{
protected:
    int emitter()
    {
        return mesh({{0, 0, 0}, {3, 0, 0}, {0, 0, 3}}, {{0, 1, 2}}, {0, 3, 0}, 0, {90, 60, 30});
    }

    // Non-opaque faces emit nothing.
    int receiver(bool opaque)
    {
        const int i = mesh({{1, 0, 1}, {1, 0, 5}, {5, 0, 1}}, {{0, 1, 2}}, {0, 0, 0}, 0, {0, 0, 0});
        if (!opaque)
            zt_obj3d_setfaceflag(&obj(i), 0, ZT_OBJ3D_FACESORTED);
        return i;
    }

    void radiosity(int32_t passes, float energy, int raytrace = 0)
    {
        zt_scn3d_addradiosity(scene, passes, raytrace, 2.0f, energy);
    }
};

TEST_F(ZtScn3dLightRadiosityTest, EnergyHalvesEveryPass)
{
    const int e = emitter();
    const int r = receiver(false);
    pose();
    radiosity(1, 1.0f);
    EXPECT_EQ(baked(r, 0), (rgb{45, 30, 15}));
    EXPECT_EQ(baked(e, 0), (rgb{90, 60, 30})) << "the receiver emits nothing";

    paint(r, {0, 0, 0}, {0, 0, 0});
    radiosity(2, 1.0f);
    EXPECT_EQ(baked(r, 0), (rgb{45 + 22, 30 + 15, 15 + 7})) << "then (45, 30, 15) emitted, half of it received";
    EXPECT_EQ(lines("Rendering radiosity..."), 2);
}

// Later emitters of a pass read the colours earlier ones raised: the receiver, lit first, sends
// light back in the same pass; placed before the emitter it has nothing to send.
TEST_F(ZtScn3dLightRadiosityTest, EmittersReadTheColoursRaisedBeforeThem)
{
    const int e = emitter();
    receiver(true);
    pose();
    radiosity(1, 1.0f);
    const rgb back = baked(e, 0);
    EXPECT_GT(back[0], 90);
    EXPECT_GT(back[2], 30);

    zt_scn3d_free(scene);
    scene = zt_scn3d_new();
    const int r = receiver(true);
    const int e2 = emitter();
    pose();
    radiosity(1, 1.0f);
    EXPECT_EQ(baked(e2, 0), (rgb{90, 60, 30}));
    EXPECT_EQ(baked(r, 0), (rgb{45, 30, 15}));
}

// Energy 0 emits nothing, yet the scene is brought to count 0, the camera to the origin, the
// objects posed and the colours smoothed.
TEST_F(ZtScn3dLightRadiosityTest, NoEnergyStillPosesAndSmooths)
{
    const int e = emitter();
    const int r = receiver(false);
    pose();
    obj(r).pointdst3d[0] = {7, 7, 7};
    scene->count = 5000;
    scene->camerapos[0] = 12.0f;
    radiosity(3, 0.0f);
    EXPECT_EQ(scene->count, 0u);
    EXPECT_EQ(scene->camerapos[0], 0.0f);
    EXPECT_EQ(obj(r).pointdst3d[0].x, 1.0f);
    EXPECT_EQ(obj(r).pointdst3d[0].y, 0.0f);
    EXPECT_EQ(obj(e).pointdst3d[1].y, 3.0f);
    EXPECT_EQ(baked(r, 0), (rgb{0, 0, 0}));
    EXPECT_EQ(lines("Adding omni..."), 0);
    EXPECT_EQ(lines("Smoothing light..."), 1);
    EXPECT_EQ(lines("Rendering radiosity..."), 1);
    zt_scn3d_addradiosity(nullptr, 1, 0, 2.0f, 1.0f);
}

TEST_F(ZtScn3dLightRadiosityTest, RayTracedOnAsked)
{
    emitter();
    const int r = receiver(false);
    pose();
    radiosity(1, 1.0f, 1);
    EXPECT_EQ(lines("Adding raytraced omni..."), 1);
    EXPECT_EQ(lines("Adding omni..."), 0);
    EXPECT_EQ(baked(r, 0), (rgb{45, 30, 15}));
}

// ---------------------------------------------------------------------------------------------

TEST_F(ZtScn3dLightTest, SmoothingAveragesEveryObject)
{
    // Two triangles of one object sharing an edge through separate points, and the same again.
    zt_eng3d_setweldingsize(1.0f);
    for (int i = 0; i < 2; i++) {
        const int o = mesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
                           {{0, 1, 2}, {4, 3, 5}}, {float(100 * i), 0, 0}, ZT_OBJ3D_SMOOTHLIGHT);
        for (int k = 0; k < 3; k++) {
            zt_obj3d_setpointfacecolor(&obj(o), 0, k, 255, 100, 0, 10);
            zt_obj3d_setpointfacecolor(&obj(o), 1, k, 255, 200, 50, 20);
        }
    }
    zt_scn3d_smoothlight(scene);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(baked(i, 1), (rgb{150, 25, 15})) << i;
    EXPECT_EQ(lines("Smoothing light..."), 1);
    zt_scn3d_smoothlight(nullptr);
}
} // namespace
