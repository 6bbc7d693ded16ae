/*
 * Checks how a mesh gets its normals and how these, or the point positions, become texture
 * coordinates and light colours. A test builds a small mesh with addobj3d and addface, calls one
 * step of the engine and compares the result with values worked out by hand. The per-frame
 * mappings also need zt_obj3d_makenormpts and then zt_obj3d_makepointer, since they read blocks
 * that must hold a normal for each point. Those tests share the fixture's scene, which supplies
 * the camera, the light colour and the frame counters. The last test steps face materials along
 * their animation chain.
 */
#include <cmath>

#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

class ZtObj3dNormalTest : public ZtScene3dTest
{
protected:
    // Reads three consecutive floats, so callers can pass the address of a normal's x. A tolerance
    // of 0 demands the exact value, which the fallback checks use.
    static void expectvec(const float got[3], float x, float y, float z, float tolerance = 1e-6f)
    {
        EXPECT_NEAR(got[0], x, tolerance);
        EXPECT_NEAR(got[1], y, tolerance);
        EXPECT_NEAR(got[2], z, tolerance);
    }

    // Two triangles at a right angle sharing point 0: face 0 faces +z, face 1 faces +y.
    zt_tobj3d* hinge()
    {
        zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 10}});
        addface(obj, {0, 1, 2});
        // The corner order sets the side: (0, 0, 10) cross (10, 0, 0) gives (0, 100, 0), so this
        // face looks along +y. Swapping 3 and 1 would turn it to -y.
        addface(obj, {0, 3, 1});
        return obj;
    }

    // The corner counts within the face and is not a point index: corner 1 of the hinge's face 1
    // is point 3.
    static void uv(const zt_tobj3d* obj, int face, int channel, int corner, float* u, float* v)
    {
        zt_obj3d_getpointfacecoordmap(obj, face, channel, corner, u, v);
    }
};

TEST_F(ZtObj3dNormalTest, PointNormalsAverageTheFacesAndFallBackForUnusedPoints)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 5, 5}});
    addface(obj, {0, 1, 2});
    zt_obj3d_makenormpts(obj);
    ASSERT_EQ(obj->nbnormal, 4);
    for (int p = 0; p < 3; p++)
        expectvec(&obj->normalsrc[p].x, 0, 0, 1);
    // Point 3 belongs to no face, so there is nothing to average. The fallback is compared exactly
    // because its length is slightly under 1.
    expectvec(&obj->normalsrc[3].x, 0, -0.999999f, 0, 0);

    zt_tobj3d* h = hinge();
    zt_obj3d_makenormpts(h);
    // Point 0 lies on both faces: (0, 0, 1) plus (0, 1, 0), brought to length 1, is (0, 0.7071,
    // 0.7071). Points 2 and 3 lie on one face each and keep its normal.
    const float s = std::sqrt(0.5f);
    expectvec(&h->normalsrc[0].x, 0, s, s);
    expectvec(&h->normalsrc[2].x, 0, 0, 1);
    expectvec(&h->normalsrc[3].x, 0, 1, 0);
    zt_obj3d_deletenormpts(h);
    EXPECT_EQ(h->nbnormal, 0);
}

TEST_F(ZtObj3dNormalTest, MorphFramesGetTheirOwnNormals)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7, 7, 7}});
    addface(obj, {0, 1, 2});
    // One frame turned to face +y, the unused point there falls back upward.
    const zt_tobj3dpoint frame[4] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {1, 1, 1}};
    // One frame holds a position for each of the mesh's four points, so nbmorphpoint must equal
    // nbmorphanim times the point count.
    zt_array_copy(&obj->nbmorphpoint, &obj->morphpoint, 4, frame, "test", __LINE__);
    obj->nbmorphanim = 1;
    zt_obj3d_makenormpts(obj);
    ASSERT_EQ(obj->nbmorphnormal, 4);
    expectvec(&obj->morphnormal[0].x, 0, 1, 0);
    expectvec(&obj->morphnormal[3].x, 0, 0.9999f, 0, 0);
}

TEST_F(ZtObj3dNormalTest, CornerNormalsAreFlatUnlessShadedOrStored)
{
    zt_tobj3d* obj = hinge();
    float n[3];
    zt_obj3d_getnormalfacepoint(obj, 0, 0, &n[0], &n[1], &n[2]);
    expectvec(n, 0, 0, 1);
    zt_obj3d_getnormalfacepoint(obj, 1, 0, &n[0], &n[1], &n[2]);
    expectvec(n, 0, 1, 0);
    // No normals are stored yet, so the average is worked out on request. Corner 0 of both faces
    // is point 0, hence the same result twice.
    zt_obj3d_setsmoothlight(obj);
    const float s = std::sqrt(0.5f);
    for (int face = 0; face < 2; face++) {
        zt_obj3d_getnormalfacepoint(obj, face, 0, &n[0], &n[1], &n[2]);
        expectvec(n, 0, s, s);
    }
    // Bad faces and corners: zeros at a corner, the fallback for a face.
    zt_obj3d_getnormalfacepoint(obj, 2, 0, &n[0], &n[1], &n[2]);
    expectvec(n, 0, 0, 0, 0);
    zt_obj3d_getnormalfacepoint(obj, 0, 3, &n[0], &n[1], &n[2]);
    expectvec(n, 0, 0, 0, 0);
    zt_obj3d_getnormalface(obj, 2, &n[0], &n[1], &n[2]);
    expectvec(n, 0, -0.9999f, 0, 0);
    // Stored normals win.
    zt_obj3d_makenormpts(obj);
    // Neither a flat nor an averaged normal of this mesh points along x, so reading (1, 0, 0) back
    // proves the stored one was used.
    obj->normalsrc[1] = {1, 0, 0};
    zt_obj3d_getnormalfacepoint(obj, 0, 1, &n[0], &n[1], &n[2]);
    expectvec(n, 1, 0, 0, 0);
}

TEST_F(ZtObj3dNormalTest, FaceMapWorksInTexelsFromTheFacesOwnOrigin)
{
    zt_tobj3d* obj = addobj3d({{300, 0, 0}, {310, 0, 0}, {310, 10, 0}});
    addface(obj, {0, 1, 2});
    obj->face[0].nbchannel = 4;
    zt_obj3d_facemap(obj, 1);
    float u = 0, v = 0;
    uv(obj, 0, 1, 0, &u, &v);
    // 300 - 256 - 0.5 = 43.5; the next corner, 10 units on, lands 10 texels further.
    EXPECT_FLOAT_EQ(u, 43.5f);
    uv(obj, 0, 1, 1, &u, &v);
    EXPECT_FLOAT_EQ(u, 53.5f);
    uv(obj, 0, 0, 1, &u, &v);
    EXPECT_EQ(u, 0.0f) << "other channels untouched";
    // Any channel outside 0..3 fills all four.
    zt_obj3d_facemap(obj, 7);
    for (int c = 0; c < 4; c++) {
        uv(obj, 0, c, 0, &u, &v);
        EXPECT_FLOAT_EQ(u, 43.5f) << c;
    }
}

TEST_F(ZtObj3dNormalTest, CubeMapSpansTheBoundsAndAZeroExtentGivesZero)
{
    // The fifth point is in no face but still widens the bounds along z.
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}});
    addface(obj, {0, 1, 2, 3});
    zt_obj3d_cubemap(obj, 0);
    const float expected[4][2] = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
    for (int k = 0; k < 4; k++) {
        float u = 0, v = 0;
        uv(obj, 0, 0, k, &u, &v);
        EXPECT_FLOAT_EQ(u, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(v, expected[k][1]) << k;
    }
    // A line of points: projected on (z, y), and z has no extent.
    zt_tobj3d* line = addobj3d({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    addface(line, {0, 1, 2});
    zt_obj3d_cubemap(line, 0);
    // u starts at 1 so that a written 0 can be told from a value left alone.
    float u = 1, v = 0;
    uv(line, 0, 0, 2, &u, &v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_FLOAT_EQ(v, 255.0f);
}

TEST_F(ZtObj3dNormalTest, ToolMappingsSkipFacesOfFewerThanThreeCorners)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    addface(obj, {0, 1, 2});
    // The 9 is a marker: it survives only if both mappings pass the face over once its corner
    // count drops to 2.
    zt_obj3d_setpointfacecoordmap(obj, 0, 0, 0, 9, 9);
    obj->face[0].nbpointface = 2;
    zt_obj3d_facemap(obj, 0);
    zt_obj3d_cubemap(obj, 0);
    float u = 0, v = 0;
    uv(obj, 0, 0, 0, &u, &v);
    EXPECT_EQ(u, 9.0f);
}

TEST_F(ZtObj3dNormalTest, SphereMapUsesNormalsMadeForTheCall)
{
    zt_tobj3d* obj = hinge();
    zt_obj3d_spheremap(obj, 0);
    EXPECT_EQ(obj->nbnormal, 0) << "the normals made for the call are freed";
    float u = 0, v = 0;
    uv(obj, 1, 0, 1, &u, &v); // point 3, normal (0, 1, 0)
    // A component of 0 lands on 128, and the y of 1 on 128 + 127 = 255.
    EXPECT_FLOAT_EQ(u, 128.0f);
    EXPECT_FLOAT_EQ(v, 255.0f);
}

TEST_F(ZtObj3dNormalTest, PerFrameMappingsWriteTheEffectChannel)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
    addface(obj, {0, 1, 2});
    obj->face[0].nbchannel = 3; // effect channel 3 lands in channel 2
    zt_obj3d_makenormpts(obj);            // (0, 1, 0) everywhere
    zt_obj3d_makepointer(obj, scene);
    // Set after zt_obj3d_makepointer so that the rotated normal differs from the source normal (0,
    // 1, 0). The envmap result follows this one: 127 + 127 * 1 = 254.
    obj->normaldst[0] = {1, 0, 0};
    zt_obj3d_envmap(scene, obj);
    EXPECT_TRUE(zt_obj3d_isdynamicuvset(obj));
    float u = 0, v = 0;
    uv(obj, 0, 2, 0, &u, &v);
    EXPECT_FLOAT_EQ(u, 254.0f);
    EXPECT_FLOAT_EQ(v, 127.0f);

    // With an identity matrix the expected pair fits the source normal, not the edited rotated
    // one: x of 0 gives 127, y of 1 gives 127 - 127 = 0.
    obj->absmatrix = zt_teng3dmatrix{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    zt_obj3d_absmap(scene, obj);
    uv(obj, 0, 2, 0, &u, &v);
    EXPECT_FLOAT_EQ(u, 127.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);

    // Camera up and to the left of the origin: the reflection leaves at 45 degrees in x and y.
    scene->camerapos[0] = -10;
    scene->camerapos[1] = 10;
    zt_obj3d_refmap(scene, obj);
    uv(obj, 0, 2, 0, &u, &v);
    // The view direction (1, -1, 0) mirrored about (0, 1, 0) is (1, 1, 0), or 0.7071 in x at
    // length 1, so u is about 217.66. Its z of 0 puts v at 127.5.
    EXPECT_NEAR(u, 127.5f + 127.5f * std::sqrt(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(v, 127.5f);
    uv(obj, 0, 0, 0, &u, &v);
    EXPECT_EQ(u, 0.0f) << "channel 0 untouched";
}

TEST_F(ZtObj3dNormalTest, EnvironmentLightScalesTheColourByTheNormalDepth)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
    addface(obj, {0, 1, 2});
    zt_obj3d_makenormpts(obj);
    zt_obj3d_makepointer(obj, scene);
    obj->normaldst[0] = {0, 0, -0.5f};
    // Byte 0 is not part of the light colour and must keep its value; the three colours go to
    // bytes 1 to 3.
    obj->pointface[0].colordst[0] = 77;
    scene->envlightcolor[0] = 200;
    scene->envlightcolor[1] = 100;
    scene->envlightcolor[2] = 51;
    zt_obj3d_envlight(scene, obj);
    EXPECT_TRUE(zt_obj3d_isdynamiclightset(obj));
    const uint8_t* c = obj->pointface[0].colordst;
    EXPECT_EQ(c[0], 77);
    EXPECT_EQ(c[1], 100);
    EXPECT_EQ(c[2], 50);
    // 51 * 0.5 = 25.5 is cut to 25, not rounded up.
    EXPECT_EQ(c[3], 25);
}

TEST_F(ZtObj3dNormalTest, PerFrameMappingsSkipMeshesLackingANormalPerPoint)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}});
    addface(obj, {0, 1, 2});
    zt_obj3d_makenormpts(obj);
    zt_obj3d_makepointer(obj, scene);
    // A point appended without remaking the blocks: the rotated normals are one short.
    zt_obj3d_insertpoint(obj, 5, 5, 5);
    // This face uses point 3, for which no rotated normal exists, so a mapping that ran would read
    // past the block.
    addface(obj, {3, 1, 2});
    zt_obj3d_envmap(scene, obj);
    zt_obj3d_envlight(scene, obj);
    EXPECT_FALSE(zt_obj3d_isdynamicuvset(obj));
    EXPECT_FALSE(zt_obj3d_isdynamiclightset(obj));
    zt_obj3d_absmap(scene, obj);
    zt_obj3d_refmap(scene, obj);
    // Checked again because absmap and refmap would set the same flag as envmap.
    EXPECT_FALSE(zt_obj3d_isdynamicuvset(obj));
}

TEST_F(ZtObj3dNormalTest, AnimatedTexturesStepToTheirNextMaterial)
{
    const int a = addmaterial("a", ZT_MATERIAL3D_TEXTURE);
    const int b = addmaterial("b", ZT_MATERIAL3D_TEXTURE);
    scene->material[a].nextmaterialindex = b;
    scene->material[a].animationspeed = 32768;
    // An index of -1 ends the chain, so a face that has reached b stays there.
    scene->material[b].nextmaterialindex = -1;
    scene->material[b].animationspeed = 32768;
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addface(obj, {0, 1, 2});
    obj->face[0].nbchannel = 3;
    zt_obj3d_setfacematerial(obj, 0, 0, a);
    zt_obj3d_setfacematerial(obj, 0, 1, b);
    zt_obj3d_setfacematerial(obj, 0, 2, 9); // outside the array: no material
    // Equal counters mean no time has passed, so the first call must change nothing.
    scene->previouscount = 1;
    scene->count = 1;
    zt_obj3d_animtexture(scene, obj);
    EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, 0), a) << "same step";
    scene->count = 2;
    zt_obj3d_animtexture(scene, obj);
    EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, 0), b) << "one step per frame";
    EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, 1), b) << "no next material";
    EXPECT_EQ(zt_obj3d_getfacematerial(obj, 0, 2), 9);
}

} // namespace
