// Per-frame processing of skins: placement, rotation and parent matrix, the attached modes, the
// blend path and the weld stage.
#include <cmath>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "tests/world/zt_skintest.hpp"

namespace {

class ZtSkinProcessTest : public ZtSkinTest
{
protected:
    void SetUp() override
    {
        ZtSkinTest::SetUp();
        world->camerapos[0] = 100.0f;
        world->camerapos[1] = 200.0f;
        world->camerapos[2] = 300.0f;
        skin = zt_skin_new();
        zt_skin_setscn3d(world, skin, boxes({"body", "arm"}));
        scene = skin->scn3d[0];
        scene->flag |= ZT_SCN3D_WORLDMATRIX;
        scene->quaternspeed = 65536;
    }

    void TearDown() override
    {
        zt_skin_free(world, skin);
        ZtSkinTest::TearDown();
    }

    // zt_skin_process with the arguments a test varies.
    void process(int32_t mode, float blend = 1.0f, uint32_t counter = 0, uint32_t blendcounter = 0,
                 const zt_teng3dmatrix* parent = nullptr, int32_t lod = 0)
    {
        zt_skin_process(skin, world, lod, 1.0f, 2.0f, 3.0f, 0, 0, 0, parent, nullptr, 0, nullptr, counter,
                        blendcounter, blend, mode);
    }

    // A weld of the arm's point 0 to the body's point 0 (and more links, when given).
    void weld(std::vector<zt_tskinvertexlink> links = {{0, 0}}, int32_t src = 0, int32_t dst = 1)
    {
        zt_tskinweld* w = zt_array_insertcell(&skin->nbweld[0], &skin->weld[0], skin->nbweld[0], "test", __LINE__);
        *w = {src, dst, zt_xarray_newarraydebug(sizeof(zt_tskinvertexlink), "test", __LINE__)};
        for (const zt_tskinvertexlink& l : links)
            *static_cast<zt_tskinvertexlink*>(zt_xarray_insertcellenddebug(w->vertexlink, "test", __LINE__)) = l;
    }

    zt_tobj3dpoint& point3d(int32_t obj, int32_t p) { return scene->obj3d[obj].pointdst3d[p]; }
    zt_tobj3dpoint& point2d(int32_t obj, int32_t p) { return scene->obj3d[obj].pointdst2d[p]; }

    zt_tskin* skin = nullptr;
    zt_tscn3d* scene = nullptr;
};

zt_tobj3dpoint mean(const zt_tobj3dpoint& a, const zt_tobj3dpoint& b)
{
    return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
}

void expectpoint(const zt_tobj3dpoint& p, const zt_tobj3dpoint& q)
{
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
    EXPECT_FLOAT_EQ(p.z, q.z);
}

// (A x B)[r][c] = sum over k of A[r][k] B[k][c].
zt_teng3dmatrix product(const zt_teng3dmatrix& a, const zt_teng3dmatrix& b)
{
    zt_teng3dmatrix d{};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            d.m[r * 3 + c] = (a.m[r * 3] * b.m[c] + a.m[r * 3 + 1] * b.m[3 + c]) + a.m[r * 3 + 2] * b.m[6 + c];
    return d;
}

void expectmatrix(const zt_teng3dmatrix& a, const zt_teng3dmatrix& b)
{
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(a.m[k], b.m[k], 1e-6f) << "cell " << k;
}

// The skin's rotation for angles x, y, z from the engine's tables.
zt_teng3dmatrix rotation(int32_t ax, int32_t ay, int32_t az)
{
    const float cx = zt_eng3d_fcos[ax & 8191], sx = zt_eng3d_fsin[ax & 8191];
    const float cy = zt_eng3d_fcos[ay & 8191], sy = zt_eng3d_fsin[ay & 8191];
    const float cz = zt_eng3d_fcos[az & 8191], sz = zt_eng3d_fsin[az & 8191];
    return {{cz * cy, cy * cx * sz + sx * sy, cy * sx * sz - cx * sy, //
             -sz, cx * cz, sx * cz,                                   //
             cz * sy, sy * cx * sz - sx * cy, sy * sx * sz + cx * cy}};
}

TEST_F(ZtSkinProcessTest, PlacementTakesTheWorldCameraOnTheScreenOnly)
{
    world->matrix[1] = 0.5f;
    const struct
    {
        int32_t mode;
        float camera[3];
    } cases[] = {{0, {-1, -2, -3}}, {1, {99, 198, 297}}, {3, {99, 198, 297}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        process(c.mode, 1.0f, 77);
        EXPECT_EQ(scene->count, 77u);
        for (int a = 0; a < 3; a++)
            EXPECT_EQ(scene->camerapos[a], c.camera[a]);
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(scene->cameramatrix.m[k], world->matrix[k]);
    }
}

TEST_F(ZtSkinProcessTest, TheObjectMatrixIsTheRotationTimesTheParent)
{
    const struct
    {
        int32_t ax, ay, az;
    } angles[] = {{0, 2048, 0}, {300, 1000, 2500}, {8192 + 300, -7192, 2500}, {7000, 4000, 100}};
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a.ax << " " << a.ay << " " << a.az);
        zt_skin_process(skin, world, 0, 0, 0, 0, a.ax, a.ay, a.az, nullptr, nullptr, 0, nullptr, 0, 0, 1.0f, 0);
        expectmatrix(scene->worldmatrix, rotation(a.ax, a.ay, a.az));
    }
    zt_skin_process(skin, world, 0, 0, 0, 0, 0, 2048, 0, nullptr, nullptr, 0, nullptr, 0, 0, 1.0f, 0);
    expectmatrix(scene->worldmatrix, {{0, 0, -1, 0, 1, 0, 1, 0, 0}});

    const zt_teng3dmatrix parent = {{1, 2, 0, 0, 1, 0, 0, 3, 1}};
    zt_skin_process(skin, world, 0, 0, 0, 0, 300, 1000, 2500, &parent, nullptr, 0, nullptr, 0, 0, 1.0f, 0);
    expectmatrix(scene->worldmatrix, product(rotation(300, 1000, 2500), parent));
}

TEST_F(ZtSkinProcessTest, MissingLevelsAndModeSevenLeaveThePoseAlone)
{
    process(0, 1.0f, 5);
    const zt_tscn3d before = *scene;
    for (int32_t mode = 0; mode <= 7; mode++) {
        process(mode, 1.0f, 9, 0, nullptr, 1);
        process(mode, 1.0f, 9, 0, nullptr, 3);
    }
    process(7, 1.0f, 9);
    EXPECT_EQ(scene->count, 5u);
    for (int a = 0; a < 3; a++)
        EXPECT_EQ(scene->camerapos[a], before.camerapos[a]);
    expectmatrix(scene->worldmatrix, before.worldmatrix);
    expectmatrix(scene->cameramatrix, before.cameramatrix);
}

// The attached modes need the attach skin's scene and object: without them nothing happens.
TEST_F(ZtSkinProcessTest, AttachedModesWithoutTheirObjectDoNothing)
{
    zt_tskin* other = skinof({"hand"});
    zt_tobj3d* hand = &other->scn3d[0]->obj3d[0];
    process(0, 1.0f, 5);
    for (int32_t mode = 4; mode <= 6; mode++) {
        zt_skin_process(skin, world, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0, hand, 9, 0, 1.0f, mode);
        zt_skin_process(skin, world, 0, 0, 0, 0, 0, 0, 0, nullptr, other, 1, hand, 9, 0, 1.0f, mode);
        zt_skin_process(skin, world, 0, 0, 0, 0, 0, 0, 0, nullptr, other, 0, nullptr, 9, 0, 1.0f, mode);
    }
    EXPECT_EQ(scene->count, 5u);
    zt_skin_free(world, other);
}

// The skin hangs on the hand: its origin moves to the hand's current position turned by the
// skin's matrix, and it turns with the hand's keyed rotation.
TEST_F(ZtSkinProcessTest, AttachedSkinFollowsTheObject)
{
    zt_tskin* other = skinof({"hand"});
    zt_tscn3d* attach = other->scn3d[0];
    zt_tobj3d* hand = &attach->obj3d[0];
    const zt_teng3dquatern key = {5.0f, 6.0f, 7.0f, 0.0f, 0.38268343f, 0.0f, 0.92387953f};
    zt_obj3d_insertquaternanim(hand, 0, &key);
    zt_obj3d_insertquaternanim(hand, 1, &key);
    zt_skin_process(skin, world, 0, 1, 2, 3, 0, 1024, 0, nullptr, other, 0, hand, 0, 0, 1.0f, 4);
    EXPECT_EQ(attach->count, 0u);
    const zt_teng3dmatrix r = rotation(0, 1024, 0);
    const float turned[3] = {zt_eng3d_matrixrow(r, 0, 5, 6, 7), zt_eng3d_matrixrow(r, 1, 5, 6, 7),
                             zt_eng3d_matrixrow(r, 2, 5, 6, 7)};
    const float origin[3] = {1, 2, 3};
    for (int a = 0; a < 3; a++)
        EXPECT_FLOAT_EQ(scene->camerapos[a], -origin[a] - turned[a]);
    expectmatrix(scene->worldmatrix, product(r, hand->localmatrix));
    EXPECT_GT(std::fabs(hand->localmatrix.m[2]), 0.5f) << "the hand's key turns it";
    zt_skin_free(world, other);
}

// Without blending a factor of 1.0 or more poses at the counter; below, the pose weighs the
// counter's pose against the blend counter's.
TEST_F(ZtSkinProcessTest, BlendFactorWeighsTwoPoses)
{
    for (int32_t obj = 0; obj < 2; obj++)
        addkeys(scene, obj, 2, 10.0f * float(obj));
    std::vector<zt_tobj3dpoint> poses[2];
    for (uint32_t counter = 0; counter < 2; counter++) {
        process(0, 1.0f, counter);
        for (int32_t p = 0; p < scene->obj3d[0].nbpoint; p++)
            poses[counter].push_back(point3d(0, p));
    }
    process(0, 5.0f, 0);
    expectpoint(point3d(0, 3), poses[0][3]);
    process(0, 1.0f, 1, 0);
    expectpoint(point3d(0, 3), poses[1][3]);
    process(0, 0.5f, 1, 0);
    expectpoint(point3d(0, 3), mean(poses[0][3], poses[1][3]));
    EXPECT_EQ(scene->count, 1u);
}

// A single weld leaves both points of a link at their mean, on the screen and in space; mode 3
// welds no screen points.
TEST_F(ZtSkinProcessTest, WeldedPointsMeetAtTheirMean)
{
    process(1);
    const zt_tobj3dpoint a3 = point3d(0, 0), b3 = point3d(1, 0), a2 = point2d(0, 0), b2 = point2d(1, 0);
    const zt_tobj3dpoint other = point3d(1, 1);
    weld();
    process(1);
    expectpoint(point3d(0, 0), mean(a3, b3));
    expectpoint(point3d(1, 0), mean(a3, b3));
    expectpoint(point2d(0, 0), mean(a2, b2));
    expectpoint(point2d(1, 0), mean(a2, b2));
    expectpoint(point3d(1, 1), other);

    process(3);
    expectpoint(point3d(1, 0), mean(a3, b3));
    expectpoint(point2d(1, 0), b2);
}

// Mode 3 with blending transforms nothing and only runs the weld stage.
TEST_F(ZtSkinProcessTest, ModeThreeWithBlendingOnlyWelds)
{
    process(0, 1.0f, 4);
    const zt_tobj3dpoint a = point3d(0, 0), b = point3d(1, 0);
    weld();
    process(3, 0.5f, 9);
    EXPECT_EQ(scene->count, 4u);
    expectpoint(point3d(1, 0), mean(a, b));
}

// Normals are welded only where both objects have them.
TEST_F(ZtSkinProcessTest, NormalsWeldOnlyBetweenObjectsThatHaveThem)
{
    zt_obj3d_makenormpts(&scene->obj3d[0]);
    zt_obj3d_makenormpts(&scene->obj3d[1]);
    scene->obj3d[1].normalsrc[0] = {0.0f, 0.0f, 1.0f};
    process(1);
    const zt_tobj3dpoint na = scene->obj3d[0].normaldst[0], nb = scene->obj3d[1].normaldst[0];
    weld();
    process(1);
    expectpoint(scene->obj3d[1].normaldst[0], mean(na, nb));

    zt_obj3d_deletenormpts(&scene->obj3d[1]);
    process(1);
    expectpoint(scene->obj3d[0].normaldst[0], na);
}

// Welds and links that name objects or points outside the scene are skipped; the others apply.
TEST_F(ZtSkinProcessTest, WeldStageSkipsWeldsAndLinksOutsideTheScene)
{
    process(1);
    const zt_tobj3dpoint a = point3d(0, 1), b = point3d(1, 1);
    weld({{0, 99999}, {-1, 0}, {99999, 0}, {1, 1}});
    weld({{0, 0}}, 7, 1);
    weld({{0, 0}}, 0, -2);
    process(1);
    expectpoint(point3d(1, 1), mean(a, b));
}

} // namespace
