#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

// A 640 x 528 view around (320, 264) with projection scale 0.004 and far depth 1000, seen by a
// camera at the origin looking along +z with the identity matrix.
class Eng3dVisibility : public Eng3dTest
{
protected:
    void SetUp() override
    {
        Eng3dTest::SetUp();
        zt_testview(0, 639, 0, 527, 1000, 320.0f, 264.0f, 0.004f);
        zt_eng3d_matrixsetidentity(&camera);
    }
    int sphere(float x, float y, float z, float r)
    {
        return zt_eng3d_checkspherevisibility(&camera, 0, 0, 0, x, y, z, r);
    }
    int box(float x, float y, float z, float hx, float hy, float hz)
    {
        return zt_eng3d_checkboxvisibility(&camera, 0, 0, 0, x, y, z, hx, hy, hz);
    }
    zt_teng3dmatrix camera;
};

TEST_F(Eng3dVisibility, SphereChecks)
{
    const struct
    {
        float x, y, z, r;
        int flags;
    } cases[] = {
        {0, 0, 0.4f, 0.5f, 0},      // far side at 0.9
        {0, 0, 1.2f, 0.5f, 0x6000}, // straddles depth 1.0
        {0, 0, 1200, 100, 0},       // nearest side beyond z max
        {0, 0, 950, 100, 0x6000},   // straddles z max
        {0, 0, 100, 1, 0x4000},     // wholly inside
        {115, 0, 100, 10, 0x4800},  // its nearest circle crosses the right edge
        {0, -100, 100, 10, 0x5000}, // and the top edge
        {400, 0, 100, 10, 0},       // beyond the right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(sphere(c.x, c.y, c.z, c.r), c.flags) << c.x << " " << c.y << " " << c.z << " " << c.r;
    // Without a matrix the point is only taken relative to the camera.
    EXPECT_EQ(zt_eng3d_checkspherevisibility(nullptr, 0, 0, -100, 0, 0, 0, 1), 0x4000);
}

TEST_F(Eng3dVisibility, ScreenCirclesOfASphere)
{
    float x = 0, y = 0, z = 10, r = 1;
    zt_eng3d_getspherevisibilitymin(&camera, &x, &y, &z, &r, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 264.0f);
    EXPECT_EQ(z, 10.0f);
    EXPECT_FLOAT_EQ(r, 25.0f);
    // The safe circle is taken at the nearest depth and grows by the centre's shift.
    x = 4;
    y = 0;
    z = 10;
    r = 2;
    zt_eng3d_getspherevisibilitymax(&camera, &x, &y, &z, &r, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 320.0f + 4.0f / 0.04f);
    EXPECT_FLOAT_EQ(r, 2.0f / 0.032f + (4.0f / 0.032f - 4.0f / 0.04f));
    EXPECT_EQ(z, 10.0f);
}

TEST_F(Eng3dVisibility, BoxChecks)
{
    const struct
    {
        float x, y, z, hx, hy, hz;
        int flags;
    } cases[] = {
        {0, 0, 1100, 10, 10, 50, 0},     // nearest corner beyond z max
        {0, 0, 990, 10, 10, 50, 0x6000}, // straddles z max
        {0, 0, 0, 1, 1, 0.5f, 0},        // behind depth 1
        {0, 0, 1, 2, 1, 0.5f, 0x6800},   // straddles depth 1, corners floored there
        {0, 0, 100, 1, 1, 1, 0x4000},     {0, 0, 100, 200, 1, 1, 0x4800},
        {0, 200, 100, 1, 200, 1, 0x5000}, {-2000, 0, 100, 1, 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box(c.x, c.y, c.z, c.hx, c.hy, c.hz), c.flags) << c.x << " " << c.y << " " << c.z;
}

TEST_F(Eng3dVisibility, BoxScreenBounds)
{
    float b[6];
    zt_eng3d_getboxvisibilitymax(&camera, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0, 0, 0, 0, 0, 100, 4, 2, 20);
    EXPECT_FLOAT_EQ(b[0], 320.0f - 4.0f / (0.004f * 80.0f));
    EXPECT_FLOAT_EQ(b[1], 320.0f + 4.0f / (0.004f * 80.0f));
    EXPECT_FLOAT_EQ(b[3], 264.0f + 2.0f / (0.004f * 80.0f));
    EXPECT_EQ(b[4], 80.0f);
    EXPECT_EQ(b[5], 120.0f);
    // Without a matrix the corners are only moved by the projection centre.
    zt_eng3d_getboxvisibilitymax(nullptr, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0, 0, 0, 0, 0, 100, 4, 2, 20);
    EXPECT_EQ(b[0], 316.0f);
    EXPECT_EQ(b[3], 266.0f);
    // The inner rectangle: the far face's silhouette, marked as having a near visible corner.
    EXPECT_EQ(
        zt_eng3d_getboxvisibilitymin(&camera, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0, 0, 0, 0, 0, 100, 4, 2, 20),
        16);
    EXPECT_FLOAT_EQ(b[0], 320.0f - 4.0f / (0.004f * 120.0f));
    EXPECT_FLOAT_EQ(b[1], 320.0f + 4.0f / (0.004f * 120.0f));
    EXPECT_EQ(b[4], 80.0f);
    EXPECT_EQ(b[5], 120.0f);
    // Partly behind depth 1: collapsed at the projected centre with the nearest corner depth.
    EXPECT_EQ(
        zt_eng3d_getboxvisibilitymin(&camera, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0, 0, 0, 3, 0, 2, 1, 1, 2.5f),
        0);
    EXPECT_FLOAT_EQ(b[0], 320.0f + 3.0f / (0.004f * 2.0f));
    EXPECT_EQ(b[0], b[1]);
    EXPECT_FLOAT_EQ(b[2], 264.0f);
    EXPECT_EQ(b[3], b[2]);
    EXPECT_EQ(b[4], -0.5f);
    EXPECT_EQ(b[5], -0.5f);
}

TEST_F(Eng3dVisibility, Overlaps)
{
    const struct
    {
        float a[6], b[6];
        int code;
    } boxes[] = {
        {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 1}, {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 2, 2, 2}, 2},
        {{0, 0, 0, 2, 2, 2}, {0, 0, 0, 1, 1, 1}, 3}, {{0, 0, 0, 1, 1, 0}, {0, 0, 0, 2, 2, 0}, 2},
        {{0, 0, 0, 2, 2, 0}, {0, 0, 0, 1, 1, 0}, 3}, {{0, 0, 9, 1, 1, 0}, {0, 0, 0, 2, 2, 0}, 2},
        {{2, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 1}, {{2.5f, 0, 0, 1, 1, 1}, {0, 0, 0, 2, 2, 2}, 1},
        {{3, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 0}, {{0, 0, 5, 1, 1, 1}, {0, 0, 0, 2, 2, 2}, 0},
    };
    for (const auto& c : boxes)
        EXPECT_EQ(zt_eng3d_checkboxtoboxintersection(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], c.b[0], c.b[1],
                                                     c.b[2], c.b[3], c.b[4], c.b[5]),
                  c.code)
            << c.a[0] << " " << c.a[2] << " " << c.b[3];
    const struct
    {
        float a[4], b[4];
        int code;
    } spheres[] = {
        {{0, 0, 0, 1}, {3, 0, 0, 1}, 0},    {{0, 0, 0, 1}, {0, 0, 0, 5}, 2}, {{0, 0, 0, 5}, {0, 0, 0, 1}, 3},
        {{0, 0, 0, 1}, {1.5f, 0, 0, 1}, 1}, {{0, 0, 0, 1}, {2, 0, 0, 1}, 1},
    };
    for (const auto& c : spheres)
        EXPECT_EQ(
            zt_eng3d_checkspheretosphereintersection(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
            c.code)
            << c.b[0] << " " << c.b[3];
    const struct
    {
        float s[4], b[6];
        int code;
    } mixed[] = {
        {{10, 0, 0, 1}, {0, 0, 0, 1, 1, 1}, 0},         // apart
        {{1.5f, 1.5f, 0, 1}, {0, 0, 0, 1, 1, 1}, 1},    // an edge within the radius
        {{0, 0, 0, 0.5f}, {0, 0, 0, 2, 2, 2}, 2},       // the sphere inside the box
        {{0, 0, 1.2f, 0.5f}, {0, 0, 0, 1, 1, 1}, 1},    // through a face, no edge near
        {{1.2f, 1.2f, 0, 0.5f}, {0, 0, 0, 1, 1, 0}, 1}, // a flat box's corner
    };
    for (const auto& c : mixed)
        EXPECT_EQ(zt_eng3d_checkspheretoboxintersection(c.s[0], c.s[1], c.s[2], c.s[3], c.b[0], c.b[1], c.b[2], c.b[3],
                                                        c.b[4], c.b[5]),
                  c.code)
            << c.s[0] << " " << c.s[1] << " " << c.s[2];
}

} // namespace
