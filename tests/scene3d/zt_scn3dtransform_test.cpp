// Scene transforms and blends: the 3d pose in world orientation relative to the camera, the 2d
// pose in camera space, blends whose ends are the poses at the two counts and whose flags each
// blend only their part.
#include <gtest/gtest.h>

#include <vector>

#include "tests/scene3d/zt_scn3dview.hpp"

namespace {
// Two keys one frame apart: a place, then another place turned a quarter turn about y.
constexpr uint32_t kCount2 = 0;
constexpr uint32_t kCount = 1; // t = 0x10000 at speed 0x10000: key 1

class ZtScn3dTransformTest : public ZtScn3dViewTest
{
protected:
    // An object with three points and two keys, and two camera keys.
    zt_tobj3d* addmodel()
    {
        zt_tobj3d* obj = addobj3d({{1, 2, 3}, {-4, 0, 2}, {0, 5, -1}});
        addface(obj, {0, 1, 2});
        addkey(obj, key(0, 0, 50, 0, 1, 0, 0));
        addkey(obj, key(10, -5, 60, 0, 1, 0, 2048));
        zt_obj3d_makesphere(obj);
        zt_scn3d_insertcameraanimangle(scene, 0, 0, 0, 0, 0, 0, 0);
        zt_scn3d_insertcameraanimangle(scene, 1, 100, 300, 50, 4, 3, -2);
        return obj;
    }

    struct pose
    {
        float camerapos[3];
        zt_teng3dmatrix camera;
        float pos[3];
        std::vector<zt_tobj3dpoint> points;
    };

    pose record(const zt_tobj3d* obj) const
    {
        pose p{{scene->camerapos[0], scene->camerapos[1], scene->camerapos[2]}, scene->cameramatrix,
               {obj->pos[0], obj->pos[1], obj->pos[2]}, {obj->pointdst3d, obj->pointdst3d + obj->nbpoint}};
        return p;
    }

    pose transform2dat(uint32_t count)
    {
        scene->count = count;
        zt_scn3d_transform2d(scene);
        return record(&scene->obj3d[0]);
    }

    static void expectsame(const float* a, const float* b, int n, const char* what)
    {
        for (int i = 0; i < n; i++)
            EXPECT_EQ(a[i], b[i]) << what << " " << i;
    }

    static void expectpoints(const std::vector<zt_tobj3dpoint>& a, const std::vector<zt_tobj3dpoint>& b,
                             const char* what, float tolerance)
    {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); i++)
            expectnear({a[i].x, a[i].y, a[i].z}, {b[i].x, b[i].y, b[i].z}, what, tolerance);
    }
};

// Points of the 3d pose are W (R p + pos) - P whatever the camera's rotation; the 2d pose's
// matrix adds the camera's rotation. An object without keys gets W (or the identity).
TEST_F(ZtScn3dTransformTest, Transform3dGivesWorldOrientationRelativeToTheCamera)
{
    zt_tobj3d* obj = addobj3d({{1, 2, 3}, {-4, 0, 2}});
    addkey(obj, key(7, 8, 9, 0, 1, 0, 2048));
    addobj3d({{1, 0, 0}});
    obj = &scene->obj3d[0];
    zt_scn3d_setcamera(scene, 300, 1000, 20, 5, -6, 7);
    const zt_teng3dmatrix w = zt_eng3d_rotationz(1024), r = zt_eng3d_rotationy(2048);
    const zt_teng3dmatrix camera = scene->cameramatrix;
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed);
        scene->flag = placed ? ZT_SCN3D_WORLDMATRIX : 0;
        scene->worldmatrix = w;
        zt_teng3dmatrix world{};
        zt_eng3d_matrixsetidentity(&world);
        if (placed)
            world = w;
        zt_scn3d_transform3d(scene);
        for (int i = 0; i < 2; i++) {
            const zt_testpoint p = apply(r, {obj->pointsrc3d[i].x, obj->pointsrc3d[i].y, obj->pointsrc3d[i].z});
            const zt_testpoint q = apply(world, {p.x + 7, p.y + 8, p.z + 9});
            expectnear(point(obj->pointdst3d, i), {q.x - 5, q.y + 6, q.z - 7}, "keyed point");
        }
        const zt_tobj3d& fixed = scene->obj3d[1];
        expectsame(fixed.matrix.m, world.m, 9, "matrix without keys");
        const zt_testpoint q = apply(world, {1, 0, 0});
        expectnear(point(fixed.pointdst3d, 0), {q.x - 5, q.y + 6, q.z - 7}, "point without keys");

        zt_scn3d_transform2d(scene);
        zt_teng3dmatrix cw{};
        zt_eng3d_mulmatrix(&world, &camera, &cw);
        expectsame(fixed.matrix.m, cw.m, 9, "2d matrix without keys");
        EXPECT_EQ(obj->time, scene->count);
    }
}

// Factor 0 gives the pose at count2, factor 1 the pose at the count, for the 2d and 3d blends;
// flags 0 give the plain transforms.
TEST_F(ZtScn3dTransformTest, BlendEndsAreThePosesAtTheTwoCounts)
{
    zt_tobj3d* obj = addmodel();
    const int all = ZT_SCN3D_BLENDCAMERA | ZT_SCN3D_BLENDKEYS | ZT_SCN3D_BLENDPOINTS;
    struct transformcase
    {
        const char* what;
        void (*transform)(zt_tscn3d*);
        void (*blend)(zt_tscn3d*, uint32_t, float, int32_t);
    };
    for (const transformcase& c : {transformcase{"2d", zt_scn3d_transform2d, zt_scn3d_blend2d},
                                   transformcase{"3d", zt_scn3d_transform3d, zt_scn3d_blend3d}}) {
        SCOPED_TRACE(c.what);
        scene->count = kCount2;
        c.transform(scene);
        const pose start = record(obj);
        scene->count = kCount;
        c.transform(scene);
        const pose end = record(obj);
        const std::vector<zt_tobj3dpoint> endpoints(obj->pointdst2d, obj->pointdst2d + obj->nbpoint);

        scene->count = kCount2;
        c.transform(scene);
        scene->count = kCount;
        c.blend(scene, kCount2, 0.0f, all);
        expectsame(obj->pos, start.pos, 3, "position at 0");
        expectpoints(record(obj).points, start.points, "points at 0", 0.0f);
        expectsame(scene->camerapos, start.camerapos, 3, "camera at 0");

        c.blend(scene, kCount2, 1.0f, all);
        expectpoints(record(obj).points, end.points, "points at 1", 1e-3f);
        expectsame(scene->camerapos, end.camerapos, 3, "camera at 1");

        c.blend(scene, kCount2, 0.5f, 0);
        expectpoints(record(obj).points, end.points, "flags 0", 0.0f);
        if (c.transform == zt_scn3d_transform2d)
            expectpoints({obj->pointdst2d, obj->pointdst2d + obj->nbpoint}, endpoints, "projected", 0.0f);
    }
}

// Flag 1 blends the camera alone, flag 2 the object keys alone, flag 4 the points alone (from
// the points of the previous pose).
TEST_F(ZtScn3dTransformTest, EachBlendFlagBlendsOnlyItsPart)
{
    zt_tobj3d* obj = addmodel();
    const pose start = transform2dat(kCount2);
    const pose end = transform2dat(kCount);
    struct flagcase
    {
        int32_t flags;
        bool camera;
        bool keys;
        bool points;
    };
    for (const flagcase& c : {flagcase{ZT_SCN3D_BLENDCAMERA, true, false, false},
                              flagcase{ZT_SCN3D_BLENDKEYS, false, true, false},
                              flagcase{ZT_SCN3D_BLENDPOINTS, false, false, true}}) {
        SCOPED_TRACE(c.flags);
        transform2dat(kCount2);
        scene->count = kCount;
        zt_scn3d_blend2d(scene, kCount2, 0.0f, c.flags);
        const pose got = record(obj);
        expectsame(got.camerapos, (c.camera ? start : end).camerapos, 3, "camera position");
        expectsame(got.camera.m, (c.camera ? start : end).camera.m, 9, "camera matrix");
        expectsame(got.pos, (c.keys ? start : end).pos, 3, "object position");
        if (c.points)
            expectpoints(got.points, start.points, "points kept", 0.0f);
        else if (!c.keys && !c.camera)
            expectpoints(got.points, end.points, "points", 0.0f);
    }
}

TEST_F(ZtScn3dTransformTest, ASceneWithoutCameraKeysKeepsItsCamera)
{
    addobj3d({{0, 0, 10}});
    zt_scn3d_setcamera(scene, 10, 20, 30, 1, 2, 3);
    const zt_teng3dmatrix camera = scene->cameramatrix;
    scene->count = 0x38000;
    zt_scn3d_blend2d(scene, 0x10000, 0.5f, ZT_SCN3D_BLENDCAMERA | ZT_SCN3D_BLENDKEYS | ZT_SCN3D_BLENDPOINTS);
    expectsame(scene->cameramatrix.m, camera.m, 9, "matrix");
    expectsame(scene->camerapos, std::vector<float>{1, 2, 3}.data(), 3, "position");
}

// Null scenes and objects are ignored.
TEST_F(ZtScn3dTransformTest, NullScenesAndObjectsAreIgnored)
{
    zt_scn3d_transform2d(nullptr);
    zt_scn3d_transform3d(nullptr);
    zt_scn3d_blend2d(nullptr, 0, 0.5f, 7);
    zt_scn3d_blend3d(nullptr, 0, 0.5f, 7);
    zt_scn3d_transform3dobj3d(scene, nullptr);
    zt_scn3d_blend2dobj3d(nullptr, nullptr, 0, 0.5f, 7);
    zt_scn3d_blend3dobj3d(scene, nullptr, 0, 0.5f, 7);
}
} // namespace
