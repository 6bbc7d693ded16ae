// Scene display: the camera from its keys, object matrices from their own keys (hierarchy
// ignored).
#include <gtest/gtest.h>

#include "tests/scene3d/zt_scn3dview.hpp"

namespace {
using ZtScn3dDisplayTest = ZtScn3dViewTest;

// Keys at the count: halfway between key 0 and key 1, halfway between the last key and key 0
// (the track loops), and a single key used for both ends at any count.
TEST_F(ZtScn3dDisplayTest, CameraFollowsItsKeys)
{
    struct cameracase
    {
        const char* what;
        int keys;
        uint32_t count;
        int32_t ay;
        float x;
    };
    for (const cameracase& c : {cameracase{"between 0 and 1", 2, 0x80, 512, 5},
                                cameracase{"between 1 and 0", 2, 0x180, 512, 5},
                                cameracase{"one key", 1, 0x2C0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        zt_scn3d_freecameraanim(scene);
        zt_scn3d_insertcameraanimangle(scene, 0, 0, 0, 0, 0, 0, 0);
        if (c.keys == 2)
            zt_scn3d_insertcameraanimangle(scene, 1, 0, 1024, 0, 10, 20, 30);
        scene->cameraspeed = 0x100;
        scene->count = c.count;
        zt_scn3d_updatematrix(scene);
        zt_tscn3d* expected = zt_scn3d_new();
        zt_scn3d_setcamera(expected, 0, c.ay, 0, c.x, 2 * c.x, 3 * c.x);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(scene->cameramatrix.m[i], expected->cameramatrix.m[i]) << i;
        for (int a = 0; a < 3; a++)
            EXPECT_EQ(scene->camerapos[a], expected->camerapos[a]) << a;
        zt_scn3d_free(expected);
    }
}

// A point p of an object lands in camera space at matrix p + posdst = C (W (R p + pos) - P), R and
// pos from the object's own keys only: its parent's keys do not move it.
TEST_F(ZtScn3dDisplayTest, ObjectsArePlacedByTheirOwnKeys)
{
    zt_tobj3d* parent = addobj3d({{0, 0, 0}});
    addkey(parent, key(100, 0, 0, 1, 0, 0, 1000));
    zt_tobj3d* child = addobj3d({{1, 2, 3}});
    child->spherepos[0] = 1;
    addkey(child, key(0, 5, 10, 0, 1, 0, 2048));
    zt_scn3d_linkobj3d(scene, 1, 0);
    child = &scene->obj3d[1];
    zt_scn3d_setcamera(scene, 0, 2048, 0, 1, 2, 3);
    scene->worldmatrix = zt_eng3d_rotationz(1024);
    scene->count = 0x1234;
    const zt_teng3dmatrix r = zt_eng3d_rotationy(2048), c = scene->cameramatrix;
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed);
        scene->flag = placed ? ZT_SCN3D_WORLDMATRIX : 0;
        zt_teng3dmatrix w{};
        zt_eng3d_matrixsetidentity(&w);
        if (placed)
            w = scene->worldmatrix;
        zt_scn3d_updatematrix(scene);
        const zt_testpoint turned = apply(r, {1, 2, 3});
        const zt_testpoint world = apply(w, {turned.x, turned.y + 5, turned.z + 10});
        const zt_testpoint expected = apply(c, {world.x - 1, world.y - 2, world.z - 3});
        const zt_testpoint got = apply(child->matrix, {1, 2, 3});
        expectnear({got.x + child->posdst[0], got.y + child->posdst[1], got.z + child->posdst[2]}, expected, "view");
        expectnear({child->abspos[0], child->abspos[1], child->abspos[2]}, apply(w, {0, 5, 10}), "abspos");
        expectnear({child->sphereposdst[0], child->sphereposdst[1], child->sphereposdst[2]}, apply(w, {1, 0, 0}),
                   "sphere");
        EXPECT_EQ(child->time, 0x1234u);
        EXPECT_EQ(child->pos[0], 0.0f);
    }
}

// Without keys the position stays and the rotation is the identity; null scenes are ignored.
TEST_F(ZtScn3dDisplayTest, ObjectsWithoutKeysKeepTheirPlace)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}});
    obj->pos[0] = 3;
    obj->pos[2] = 40;
    zt_scn3d_setcamera(scene, 100, 200, 300, 0, 0, 0);
    zt_scn3d_updatematrix(scene);
    EXPECT_EQ(obj->pos[0], 3.0f);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(obj->matrix.m[i], scene->cameramatrix.m[i]) << i;
    expectnear({obj->posdst[0], obj->posdst[1], obj->posdst[2]}, apply(scene->cameramatrix, {3, 0, 40}), "posdst");
    zt_scn3d_updatematrix(nullptr);
    zt_scn3d_updateobj3dmatrix(nullptr, obj);
    zt_scn3d_updateobj3dmatrix(scene, nullptr);
}
} // namespace
