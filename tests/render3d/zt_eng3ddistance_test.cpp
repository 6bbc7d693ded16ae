#include <array>
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dDistance = Eng3dTest;

using vec = std::array<float, 3>;

TEST_F(Eng3dDistance, PointDistances)
{
    EXPECT_EQ(zt_eng3d_getdistpoint(1, 2, 3, 4, 6, 3), 5.0f);
    const struct
    {
        vec p, a, b;
        float distance;
    } cases[] = {
        {{3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5},  // zero length: to the midpoint, here A
        {{5, 4, 0}, {0, 0, 0}, {2, 0, 0}, 5},  // midpoint (1, 0, 0)
        {{0, 7, 0}, {0, 0, 0}, {0, 3, 0}, 4},  // beyond B
        {{0, -2, 0}, {0, 0, 0}, {0, 3, 0}, 2}, // before A
        {{4, 1, 0}, {0, 0, 0}, {0, 3, 0}, 4},  // beside the segment
    };
    for (const auto& c : cases)
        EXPECT_EQ(zt_eng3d_getdistpointsegment(c.p[0], c.p[1], c.p[2], c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]),
                  c.distance)
            << c.p[0] << " " << c.p[1];
}

TEST_F(Eng3dDistance, LineAndSegmentDistances)
{
    // Skew lines one unit apart in z.
    EXPECT_EQ(zt_eng3d_getdistline(0, 0, 0, 1, 0, 0, 5, -3, 1, 5, 7, 1), 1.0f);
    EXPECT_EQ(zt_eng3d_getdistline(0, 0, 0, 1, 0, 0, 0, 2, 0, 9, 2, 0), 2.0f);
    const struct
    {
        vec a, b, c, d;
        float distance;
    } segments[] = {
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0},         // crossing
        {{0, 0, 0}, {4, 0, 0}, {-3, 4, 0}, {9, 4, 0}, 5},          // parallel: |C - A| whatever the overlap
        {{0, 0, 0}, {2, 0, 0}, {0, -1, 1}, {0, 1, 1}, 1.4142135f}, // s exactly 0: the end-point rule, not 1
        {{0, 0, 0}, {2, 0, 0}, {5, -1, 0}, {5, 3, 0}, 3.1622777f}, // s beyond 1, t below 0.5: |C - B|
        {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 3, 0}, 2.236068f},   // t below 0: C, and B as s is not below 0.5
    };
    for (const auto& c : segments) {
        const float d = zt_eng3d_getdistsegment(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], c.c[0], c.c[1], c.c[2],
                                                c.d[0], c.d[1], c.d[2]);
        EXPECT_FLOAT_EQ(d, c.distance) << c.c[0] << " " << c.c[1];
    }
}

TEST_F(Eng3dDistance, ClosestPointsOfLinesAndSegments)
{
    vec p1 = {2, 0, 0}, p2 = {1, 5, 3};
    zt_eng3d_projectlinetoline(&p1[0], &p1[1], &p1[2], &p2[0], &p2[1], &p2[2], 0, 0, 0, 1, -5, 3);
    EXPECT_EQ(p1, (vec{1, 0, 0}));
    EXPECT_EQ(p2, (vec{1, 0, 3}));
    // Parallel: the midpoints.
    p1 = {2, 0, 0};
    p2 = {4, 1, 0};
    zt_eng3d_projectlinetoline(&p1[0], &p1[1], &p1[2], &p2[0], &p2[1], &p2[2], 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(p1, (vec{1, 0, 0}));
    EXPECT_EQ(p2, (vec{2, 1, 0}));
    // Segments: the first ends before the crossing, so A and the second's own end are taken.
    p1 = {-1, 0, 0};
    p2 = {1, 6, 0};
    zt_eng3d_projectsegmenttosegment(&p1[0], &p1[1], &p1[2], &p2[0], &p2[1], &p2[2], -3, 0, 0, 1, -1, 0);
    EXPECT_EQ(p1, (vec{-1, 0, 0}));
    EXPECT_EQ(p2, (vec{1, -1, 0}));
    p1 = {2, 0, 0};
    p2 = {1, 1, 0};
    zt_eng3d_projectsegmenttosegment(&p1[0], &p1[1], &p1[2], &p2[0], &p2[1], &p2[2], 0, 0, 0, 1, -1, 0);
    EXPECT_EQ(p1, (vec{1, 0, 0}));
    EXPECT_EQ(p2, (vec{1, 0, 0}));
}

TEST_F(Eng3dDistance, ProjectionsOntoSegmentsAndPlanes)
{
    vec p = {7, 7, 7};
    EXPECT_EQ(zt_eng3d_projectpointtosegment(&p[0], &p[1], &p[2], 1, 2, 3, 1, 2, 3), 0.5f);
    EXPECT_EQ(p, (vec{1, 2, 3}));
    p = {5, 1, 0};
    EXPECT_EQ(zt_eng3d_projectpointtosegment(&p[0], &p[1], &p[2], 0, 0, 0, 2, 0, 0), 1.0f);
    EXPECT_EQ(p, (vec{2, 0, 0}));
    p = {0.5f, 1, 0};
    EXPECT_EQ(zt_eng3d_projectpointtosegment(&p[0], &p[1], &p[2], 0, 0, 0, 2, 0, 0), 0.25f);

    // The line from L through the point, against the plane z = 2.
    p = {0, 0, 4};
    EXPECT_EQ(zt_eng3d_projectlinetoplane(&p[0], &p[1], &p[2], 0, 0, 0, 0, 0, 2, 0, 0, 7), 0.5f);
    EXPECT_EQ(p, (vec{0, 0, 2}));
    p = {1, 1, 4};
    EXPECT_EQ(zt_eng3d_projectlinetoplane(&p[0], &p[1], &p[2], 3, 3, 2, 0, 0, 2, 0, 0, 1), 1e-5f);
    EXPECT_EQ(p, (vec{3, 3, 2}));
    p = {5, 0, 0};
    EXPECT_EQ(zt_eng3d_projectlinetoplane(&p[0], &p[1], &p[2], 0, 0, 0, 0, 0, 2, 0, 0, 1), 0.0f);
    EXPECT_EQ(p, (vec{5, 0, 0}));
    // A point on the plane stays; one at height 3 moves 3 against the unit normal.
    p = {4, -1, 2};
    EXPECT_EQ(zt_eng3d_projectpointtoplane(&p[0], &p[1], &p[2], 0, 0, 2, 0, 0, 4), 1.0f);
    EXPECT_EQ(p, (vec{4, -1, 2}));
    p = {4, -1, 5};
    zt_eng3d_projectpointtoplane(&p[0], &p[1], &p[2], 0, 0, 2, 0, 0, 1);
    EXPECT_EQ(p, (vec{4, -1, 2}));
}

TEST_F(Eng3dDistance, CameraProjections)
{
    zt_testview(0, 639, 0, 527, 32767, 320.0f, 264.0f, 0.004f);
    zt_teng3dmatrix m;
    zt_eng3d_angletomatrixyzx(&m, 0, 2048, 0);
    vec p = {11, 2, 3};
    zt_eng3d_projectpointtocamera3d(&m, &p[0], &p[1], &p[2], 1, 0, 3);
    EXPECT_EQ(p, (vec{0, 2, 10}));
    p = {11, 2, 3};
    zt_eng3d_projectpointtocamera3d(nullptr, &p[0], &p[1], &p[2], 1, 0, 3);
    EXPECT_EQ(p, (vec{10, 2, 0}));
    // Behind the camera and nearer than depth 1: projected as at depth 1, the depth kept.
    zt_eng3d_matrixsetidentity(&m);
    for (float depth : {-4.0f, 0.5f}) {
        p = {2, -1, depth};
        zt_eng3d_projectpointtocamera2d(&m, &p[0], &p[1], &p[2], 0, 0, 0);
        EXPECT_NEAR(p[0], 820.0f, 1e-4f);
        EXPECT_NEAR(p[1], 14.0f, 1e-4f);
        EXPECT_EQ(p[2], depth);
    }
    p = {2, -1, 10};
    zt_eng3d_projectpointtocamera2d(&m, &p[0], &p[1], &p[2], 0, 0, 0);
    EXPECT_FLOAT_EQ(p[0], 370.0f);
}

// A mesh at (10, 0, 0): face 0 a floor quad at height 0 facing up, face 1 a wall quad at x = 14
// facing +x, both spanning 0..4 on their other axes.
struct tmesh
{
    zt_tobj3d obj = {};
    tmesh()
    {
        obj.pos[0] = 10.0f;
        for (const vec& p : {vec{0, 0, 0}, vec{0, 0, 4}, vec{4, 0, 4}, vec{4, 0, 0}, vec{4, 4, 0}, vec{4, 4, 4}})
            zt_obj3d_insertpoint(&obj, p[0], p[1], p[2]);
        addquad({0, 1, 2, 3});
        addquad({3, 4, 5, 2});
    }
    ~tmesh() { zt_obj3d_deleteall(&obj); }
    void addquad(std::initializer_list<int> p)
    {
        zt_obj3d_insertface(&obj, p.begin()[0], p.begin()[1], p.begin()[2]);
        zt_tobj3dpointface* corner =
            zt_array_insertcell(&obj.nbpointface, &obj.pointface, obj.nbpointface, "zt_eng3ddistance_test.cpp", 0);
        corner->point = uint32_t(p.begin()[3]);
        obj.face[obj.nbface - 1].nbpointface = 4;
    }
    int cross(vec* p, vec a, vec b) const
    {
        return zt_eng3d_projectlinetoface(&(*p)[0], &(*p)[1], &(*p)[2], &obj, a[0], a[1], a[2], b[0], b[1], b[2]);
    }
};

TEST_F(Eng3dDistance, SegmentsAgainstTheFacesOfAMesh)
{
    tmesh mesh;
    const vec untouched = {-7, -7, -7};
    const struct
    {
        const char* what;
        float welding;
        vec a, b;
        int side;
        vec point;
    } cases[] = {
        {"down through the floor: from its front", 1, {12, 5, 2}, {12, -5, 2}, 2, {12, 0, 2}},
        {"up through the floor: from behind", 1, {12, -5, 1}, {12, 5, 1}, 1, {12, 0, 1}},
        {"beside the floor", 1, {20, 5, 2}, {20, -5, 2}, 0, untouched},
        {"stops above the floor", 1, {12, 5, 2}, {12, 1, 2}, 0, untouched},
        {"parallel to the floor, in its plane", 1, {11, 0, 2}, {13, 0, 2}, 0, untouched},
        {"ends on the floor", 1, {12, 5, 2}, {12, 0, 2}, 0, untouched},
        {"ends within the welding size of the crossing", 1, {12, 5, 2}, {12, -0.5f, 2}, 0, untouched},
        {"ends beyond the welding size", 0.25f, {12, 5, 2}, {12, -0.5f, 2}, 2, {12, 0, 2}},
        // B is 0.33 from the corner (10, 0, 0) but 0.64 from the crossing (10.5, 0, 0.5).
        {"ends near a corner", 0.5f, {12.5f, 1.5f, 2.5f}, {10.1f, -0.3f, 0.1f}, 0, untouched},
        {"ends away from the corner", 0.1f, {12.5f, 1.5f, 2.5f}, {10.1f, -0.3f, 0.1f}, 2, {10.5f, 0, 0.5f}},
        // Through the wall at (14, 1, 2) first, then the floor at (13, 0, 2): face 0 answers.
        {"first face by index, not the nearest", 1, {16, 3, 2}, {12, -1, 2}, 2, {13, 0, 2}},
        {"through the wall only", 1, {16, 2, 1}, {12, 2, 1}, 2, {14, 2, 1}},
    };
    for (const auto& c : cases) {
        ptr_teng3d.weldingsize = c.welding;
        vec p = untouched;
        EXPECT_EQ(mesh.cross(&p, c.a, c.b), c.side) << c.what;
        for (int a = 0; a < 3; a++)
            EXPECT_NEAR(p[a], c.point[a], 1e-5f) << c.what;
    }
}

// Faces that cannot be read meet nothing: fewer than three corners, corners beyond the corner
// array, a corner naming a point the mesh lacks; a null mesh has no face.
TEST_F(Eng3dDistance, UnreadableFacesAreNeverCrossed)
{
    ptr_teng3d.weldingsize = 1.0f;
    const vec a = {12, 5, 2}, b = {12, -5, 2};
    void (*const breaks[])(zt_tobj3d&) = {
        [](zt_tobj3d& o) { o.face[0].nbpointface = 2; },
        [](zt_tobj3d& o) { o.face[0].firstpointface = 6; },
        [](zt_tobj3d& o) { o.face[0].nbpointface = 9; },
        [](zt_tobj3d& o) { o.pointface[2].point = 6; },
    };
    for (auto damage : breaks) {
        tmesh mesh;
        vec p = {0, 0, 0};
        ASSERT_EQ(mesh.cross(&p, a, b), 2);
        damage(mesh.obj);
        p = {0, 0, 0};
        EXPECT_EQ(mesh.cross(&p, a, b), 0);
        EXPECT_EQ(p, (vec{0, 0, 0}));
    }
    vec p = {0, 0, 0};
    EXPECT_EQ(zt_eng3d_projectlinetoface(&p[0], &p[1], &p[2], nullptr, 0, 0, 0, 1, 1, 1), 0);
}

TEST_F(Eng3dDistance, Products)
{
    vec n;
    zt_eng3d_getcrossproduct(&n[0], &n[1], &n[2], 0, 0, 0, 1, 0, 0, 1, 1, 0);
    EXPECT_EQ(n, (vec{0, 0, 1}));
    zt_eng3d_getcrossproduct(&n[0], &n[1], &n[2], 1, 1, 1, 3, 1, 1, 3, 1, 4);
    EXPECT_EQ(n, (vec{0, -6, 0}));
    EXPECT_EQ(zt_eng3d_getscalarproduct(1, 2, 3, 4, -5, 6), 12.0f);
}

} // namespace
