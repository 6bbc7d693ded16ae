#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

class ZtObj3dEditTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
    }

    void TearDown() override
    {
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtScene3dTest::TearDown();
    }

    static std::vector<int> corners(const zt_tobj3d* obj, int face)
    {
        std::vector<int> points;
        for (int k = 0; k < zt_obj3d_getnbpointface(obj, face); k++)
            points.push_back(zt_obj3d_getpointfaceindex(obj, face, k));
        return points;
    }

    // The cube from (0, 0, 0) to (2, 2, 2), its quads turned outward, with its bounds made.
    zt_tobj3d* cube()
    {
        zt_tobj3d* obj = addobj3d();
        for (int i = 0; i < 8; i++)
            zt_obj3d_insertpoint(obj, float((i & 1) * 2), float((i >> 1 & 1) * 2), float((i >> 2 & 1) * 2));
        const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& q : quads) {
            const zt_tobj3dpoint* p = obj->pointsrc3d;
            const zt_tobj3dpoint a = p[q[0]], b = p[q[1]], c = p[q[2]];
            const float n[3] = {(b.y - a.y) * (c.z - b.z) - (b.z - a.z) * (c.y - b.y),
                                (b.z - a.z) * (c.x - b.x) - (b.x - a.x) * (c.z - b.z),
                                (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x)};
            float out = 0;
            for (int k = 0; k < 4; k++)
                out += n[0] * (p[q[k]].x - 1) + n[1] * (p[q[k]].y - 1) + n[2] * (p[q[k]].z - 1);
            if (out > 0)
                addface(obj, {q[0], q[1], q[2], q[3]});
            else
                addface(obj, {q[3], q[2], q[1], q[0]});
        }
        zt_obj3d_makesphere(obj);
        return obj;
    }
};

TEST_F(ZtObj3dEditTest, WeldMergesPointsAndCleansFaces)
{
    // A quad whose third and fourth points coincide, a triangle two of whose points coincide, an
    // unused point between them.
    zt_tobj3d* obj = addobj3d(
        {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10.5f, 0}, {50, 50, 50}, {20, 0, 0}, {30, 0, 0}, {30, 0.2f, 0}});
    addface(obj, {0, 1, 2, 3});
    addface(obj, {5, 6, 7});
    zt_obj3d_weld(obj);
    ASSERT_EQ(zt_obj3d_getnbface(obj), 1);
    EXPECT_EQ(corners(obj, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 3) << "unused and merged points go";
    EXPECT_EQ(obj->nbpointface, 3);
    EXPECT_EQ(obj->nbpointdst, 3) << "blocks remade";
    EXPECT_FLOAT_EQ(obj->spherepos[0], 5.0f) << "bounds remade";
}

// A point merges into the first point close to it that stays: one close only to a merged point
// stays, one close to two that stay goes into the first; far points merge as near ones do and
// points at infinity stay.
TEST_F(ZtObj3dEditTest, WeldMergesIntoTheFirstPointThatStays)
{
    const float inf = std::numeric_limits<float>::infinity();
    zt_tobj3d* obj = addobj3d({{0, 0, 0},
                               {0.9f, 0, 0},
                               {1.8f, 0, 0},
                               {0.9f, 0.3f, 0},
                               {1e30f, 0, 0},
                               {inf, 0, 0},
                               {inf, 0, 0},
                               {1e30f, 0.5f, 0}});
    addface(obj, {0, 1, 2, 3}); // 0 0 1 0: too few corners left
    addface(obj, {4, 5, 6, 7});
    addface(obj, {3, 1, 4, 2});
    zt_obj3d_weld(obj);
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 5);
    EXPECT_EQ(obj->pointsrc3d[1].x, 1.8f);
    ASSERT_EQ(zt_obj3d_getnbface(obj), 2);
    EXPECT_EQ(corners(obj, 0), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(corners(obj, 1), (std::vector<int>{0, 2, 1}));
}

TEST_F(ZtObj3dEditTest, WeldKeepsNormalsAndMorphFramesInStep)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {10, 0.1f, 0}, {10, 10, 0}});
    addface(obj, {0, 1, 3});
    addface(obj, {0, 2, 3});
    const zt_tobj3dpoint frames[8] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                      {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
    zt_array_copy(&obj->nbmorphpoint, &obj->morphpoint, 8, frames, "test", __LINE__);
    obj->nbmorphanim = 2;
    zt_obj3d_makenormpts(obj);
    zt_obj3d_weld(obj);
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 3);
    EXPECT_EQ(obj->nbnormal, 3);
    ASSERT_EQ(obj->nbmorphpoint, 6);
    EXPECT_EQ(obj->nbmorphanim, 2);
    const float expected[6] = {0, 1, 3, 4, 5, 7};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(obj->morphpoint[i].x, expected[i]) << i;
    EXPECT_EQ(obj->nbmorphnormal, 6);
}

// Each weld pass drops, in every face, the second corner of the first pair of neighbours on the
// same point and then the last corner when it repeats the first, and at the end of the pass the
// faces of fewer than three corners; the corners that stay keep their map coordinates. The same
// whether the faces' corners follow one another in the faces' order or in the other, or an empty
// face stands among them (which goes too).
TEST_F(ZtObj3dEditTest, WeldDropsDoubledCornersAndSmallFaces)
{
    const std::vector<std::vector<int>> faces = {{0, 1, 1, 2}, {0, 1, 2, 0},    {0, 0, 1, 1, 2},
                                                 {0, 1, 2, 2}, {0, 1, 2, 0, 0}, {3, 3, 3},
                                                 {0, 1, 1},    {0, 1, 2, 3},    {0, 1, 1, 2, 0}};
    // The map u of the corners left, corner k of face f having 10 f + k.
    std::vector<std::vector<float>> expected = {{0, 1, 3},    {10, 11, 12},     {20, 22, 24}, {30, 31, 32},
                                                {40, 41, 42}, {70, 71, 72, 73}, {80, 81, 83}};
    std::sort(expected.begin(), expected.end());
    for (const int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout == 0 ? "in order" : layout == 1 ? "faces reversed" : "with an empty face");
        zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
        for (size_t f = 0; f < faces.size(); f++) {
            addface(obj, {faces[f][0], faces[f][1], faces[f][2]});
            for (size_t k = 3; k < faces[f].size(); k++) {
                zt_tobj3dpointface* c =
                    zt_array_insertcell(&obj->nbpointface, &obj->pointface, obj->nbpointface, "test", __LINE__);
                c->point = uint32_t(faces[f][k]);
                obj->face[obj->nbface - 1].nbpointface++;
            }
            for (size_t k = 0; k < faces[f].size(); k++)
                zt_obj3d_setpointfacecoordmap(obj, int(f), 0, int(k), float(10 * f + k), 0.0f);
        }
        if (layout == 1)
            std::reverse(obj->face, obj->face + obj->nbface);
        if (layout == 2)
            zt_array_insertcell(&obj->nbface, &obj->face, 3, "test", __LINE__)->nbpointface = 0;
        zt_obj3d_weld(obj);
        std::vector<std::vector<float>> left;
        for (int f = 0; f < zt_obj3d_getnbface(obj); f++) {
            left.emplace_back();
            for (int k = 0; k < zt_obj3d_getnbpointface(obj, f); k++) {
                float u = 0, v = 0;
                zt_obj3d_getpointfacecoordmap(obj, f, 0, k, &u, &v);
                left.back().push_back(u);
            }
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expected);
        EXPECT_EQ(obj->nbpointface, 22);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

TEST_F(ZtObj3dEditTest, DeletingPointsFacesAndCornersKeepsTheRangesConsecutive)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}});
    addface(obj, {0, 1, 2, 3});
    addface(obj, {1, 4, 2});
    addface(obj, {2, 4, 3});
    zt_obj3d_deleteface(obj, 0);
    ASSERT_EQ(zt_obj3d_getnbface(obj), 2);
    EXPECT_EQ(obj->face[0].firstpointface, 0u);
    EXPECT_EQ(obj->face[1].firstpointface, 3u);
    EXPECT_EQ(corners(obj, 1), (std::vector<int>{2, 4, 3}));

    zt_obj3d_deletepoint(obj, 1); // face (1, 4, 2) goes, the points above 1 move down
    ASSERT_EQ(zt_obj3d_getnbface(obj), 1);
    EXPECT_EQ(corners(obj, 0), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 4);

    zt_obj3d_deletefacepoint(obj, 0, 1);
    EXPECT_EQ(corners(obj, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(obj->nbpointface, 2);

    // Bad indices change nothing.
    zt_obj3d_deletepoint(obj, 4);
    zt_obj3d_deletepoint(obj, -1);
    zt_obj3d_deleteface(obj, 1);
    zt_obj3d_deletefacepoint(obj, 0, 2);
    zt_obj3d_deletefacepoint(obj, 0, -1);
    EXPECT_EQ(zt_obj3d_getnbpoint(obj), 4);
    EXPECT_EQ(obj->nbpointface, 2);
}

TEST_F(ZtObj3dEditTest, ChannelCountCopiesTheLastChannelIntoNewOnes)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addface(obj, {0, 1, 2});
    zt_obj3d_setpointfacecoordmap(obj, 0, 0, 1, 10, 20);
    zt_obj3d_setfacenbchannel(obj, 0, 3);
    EXPECT_EQ(zt_obj3d_getfacenbchannel(obj, 0), 3);
    for (int c = 1; c < 3; c++) {
        float u = 0, v = 0;
        zt_obj3d_getpointfacecoordmap(obj, 0, c, 1, &u, &v);
        EXPECT_EQ(u, 10.0f) << c;
        EXPECT_EQ(v, 20.0f) << c;
    }
    zt_obj3d_setpointfacecoordmap(obj, 0, 2, 1, 30, 40);
    zt_obj3d_setfacenbchannel(obj, 0, 2);
    float u = 0, v = 0;
    zt_obj3d_getpointfacecoordmap(obj, 0, 2, 1, &u, &v);
    EXPECT_EQ(u, 30.0f) << "a smaller count keeps every coordinate";
    for (int bad : {0, 5, -1})
        zt_obj3d_setfacenbchannel(obj, 0, bad);
    EXPECT_EQ(zt_obj3d_getfacenbchannel(obj, 0), 2);
    // A stored count of 0 is taken as 1.
    zt_obj3d_setpointfacecoordmap(obj, 0, 1, 1, 99, 99);
    obj->face[0].nbchannel = 0;
    zt_obj3d_setfacenbchannel(obj, 0, 2);
    zt_obj3d_getpointfacecoordmap(obj, 0, 1, 1, &u, &v);
    EXPECT_EQ(u, 10.0f);
}

TEST_F(ZtObj3dEditTest, SortFaceOrdersByMaterialThenModeStably)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const int materials[4] = {2, 1, 2, 0};
    for (int f = 0; f < 4; f++) {
        addface(obj, {0, 1, 2});
        zt_obj3d_setfacematerial(obj, f, 0, materials[f]);
    }
    zt_obj3d_sortface(obj);
    const uint32_t firsts[4] = {9, 3, 0, 6};
    for (int f = 0; f < 4; f++)
        EXPECT_EQ(obj->face[f].firstpointface, firsts[f]) << f;
    zt_obj3d_setfacerender(obj, 2, 0, 3);
    zt_obj3d_sortface(obj);
    EXPECT_EQ(obj->face[2].firstpointface, 6u);
    EXPECT_EQ(obj->face[3].firstpointface, 0u);
}

TEST_F(ZtObj3dEditTest, PivotsMoveThePointsNotTheGeometry)
{
    zt_tobj3d* obj = addobj3d({{0, -2, 0}, {1, 3, 2}});
    zt_obj3d_changepivot(obj, 0, 0, 0);
    EXPECT_EQ(obj->pointsrc3d[0].y, -2.0f);
    zt_obj3d_changepivot(obj, 0, 1, 0);
    EXPECT_EQ(obj->pointsrc3d[0].y, -3.0f);
    EXPECT_EQ(obj->pos[1], 1.0f);
    zt_obj3d_changepivot(obj, 0, 0, 0);

    zt_obj3d_centerpivoty(obj);
    EXPECT_FLOAT_EQ(obj->pos[0], 0.5f);
    EXPECT_FLOAT_EQ(obj->pos[1], 3.0f);
    EXPECT_FLOAT_EQ(obj->pos[2], 1.0f);
    EXPECT_FLOAT_EQ(obj->pointsrc3d[0].y, -5.0f);
    EXPECT_FLOAT_EQ(obj->pointsrc3d[1].y, 0.0f);

    zt_obj3d_centerpivot(obj);
    EXPECT_FLOAT_EQ(obj->pos[1], 0.5f);
    EXPECT_FLOAT_EQ(obj->pointsrc3d[1].y, 2.5f);
}

TEST_F(ZtObj3dEditTest, BoundsCoverEveryMorphFrame)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {2, 4, 4}});
    zt_obj3d_makesphere(obj);
    EXPECT_FLOAT_EQ(obj->spherepos[0], 1.0f);
    EXPECT_FLOAT_EQ(obj->spherepos[1], 2.0f);
    EXPECT_FLOAT_EQ(obj->spherepos[2], 2.0f);
    EXPECT_FLOAT_EQ(obj->sphere, 3.0f);
    EXPECT_FLOAT_EQ(obj->size[0], 1.5f);
    EXPECT_FLOAT_EQ(obj->size[1], 2.5f);

    const zt_tobj3dpoint frame[2] = {{-2, 0, 0}, {2, 4, 4}};
    zt_array_copy(&obj->nbmorphpoint, &obj->morphpoint, 2, frame, "test", __LINE__);
    obj->nbmorphanim = 1;
    obj->pos[0] = 10;
    float box[6];
    zt_obj3d_calculatebox(obj, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[0], 8.0f);
    EXPECT_EQ(box[1], 12.0f);
    EXPECT_EQ(box[3], 4.0f);
    zt_obj3d_calculatebox(nullptr, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    for (float b : box)
        EXPECT_EQ(b, 0.0f);
}

TEST_F(ZtObj3dEditTest, ScaleAndSnap)
{
    zt_tobj3d* obj = addobj3d({{1, 2, 3}});
    zt_teng3dquatern* key = zt_array_insertcell(&obj->nbquaternanim, &obj->quaternanim, 0, "test", __LINE__);
    *key = {1, 1, 1, 0, 0, 0.5f, 1};
    obj->pos[0] = 4;
    obj->sphere = 2;
    zt_obj3d_scale(obj, 2);
    EXPECT_EQ(obj->pointsrc3d[0].z, 6.0f);
    EXPECT_EQ(obj->pos[0], 8.0f);
    EXPECT_EQ(obj->sphere, 4.0f);
    EXPECT_EQ(obj->quaternanim[0].x, 2.0f);
    EXPECT_EQ(obj->quaternanim[0].rz, 0.5f) << "rotations stay";

    zt_tobj3d* other = addobj3d({{9.5f, 4, 6}, {20, 4, 6}});
    obj = &scene->obj3d[0];
    other->pos[0] = 0.2f;
    zt_obj3d_snapobj3d(obj, other);
    EXPECT_FLOAT_EQ(other->pointsrc3d[0].x, 9.8f) << "lands on 10 once pos is added";
    EXPECT_EQ(other->pointsrc3d[1].x, 20.0f);
}

TEST_F(ZtObj3dEditTest, SmoothLightAveragesCoincidentCornersOfASharedGroup)
{
    // Two triangles sharing the edge (1, 2) as separate points 3 and 4.
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}});
    addface(obj, {0, 1, 2});
    addface(obj, {4, 3, 5});
    zt_obj3d_makesphere(obj);
    for (int k = 0; k < 3; k++) {
        zt_obj3d_setpointfacecolor(obj, 0, k, 255, 100, 0, 10);
        zt_obj3d_setpointfacecolor(obj, 1, k, 128, 200, 50, 21);
    }
    zt_obj3d_smoothlight(scene, obj);
    int32_t c[4];
    zt_obj3d_getpointfacecolor(obj, 0, 0, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[1], 100) << "without a shading bit nothing changes";

    zt_obj3d_setsmoothlight(obj);
    zt_obj3d_smoothlight(scene, obj);
    const int32_t averaged[4] = {255, 150, 25, 15};
    for (auto [face, corner] : {std::pair{0, 1}, {0, 2}, {1, 0}, {1, 1}}) {
        zt_obj3d_getpointfacecolor(obj, face, corner, &c[0], &c[1], &c[2], &c[3]);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(c[i], averaged[i]) << face << corner << i;
    }
    zt_obj3d_getpointfacecolor(obj, 1, 2, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[1], 200);

    zt_obj3d_setfacesmoothinggroup(obj, 1, 2);
    zt_obj3d_setpointfacecolor(obj, 1, 0, 128, 200, 50, 21);
    zt_obj3d_smoothlight(scene, obj);
    zt_obj3d_getpointfacecolor(obj, 1, 0, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[1], 200) << "groups 1 and 2 keep their colours";
}

TEST_F(ZtObj3dEditTest, InsideTestsFollowEndsAndSamples)
{
    zt_tobj3d* obj = cube();
    struct Case
    {
        int steps;
        float a[3];
        float b[3];
        int inside;
    };
    const Case cases[] = {
        {0, {10, 10, 10}, {11, 10, 10}, 0},                                // misses the sphere
        {0, {1, 1, 1}, {5, 1, 1}, 1},                                      // A inside
        {-1, {1, 1, 1}, {5, 1, 1}, 0},                                     // only B decides
        {-1, {5, 1, 1}, {1, 1, 1}, 1},      {0, {-2, 1, 1}, {4, 1, 1}, 0}, // both ends outside
        {2, {-2, 1, 1}, {4, 1, 1}, 1},                                     // samples at x = 0 and 2, on the faces
        {3, {-2, 1, 1}, {4, 1, 1}, 0},                                     // a sample at x = -0.5 is outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(zt_obj3d_testcol3dinsidesrc(obj, c.steps, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.inside)
            << c.steps << " " << c.a[0] << " " << c.b[0];

    // The transformed points, moved 10 along x.
    zt_obj3d_makepointer(obj, scene);
    for (int p = 0; p < obj->nbpoint; p++)
        obj->pointdst3d[p] = {obj->pointsrc3d[p].x + 10, obj->pointsrc3d[p].y, obj->pointsrc3d[p].z};
    obj->sphereposdst[0] = 11;
    obj->sphereposdst[1] = 1;
    obj->sphereposdst[2] = 1;
    EXPECT_EQ(zt_obj3d_testcol3dinsidedst(obj, 0, 11, 1, 1, 15, 1, 1), 1);
    EXPECT_EQ(zt_obj3d_testcol3dinsidedst(obj, 0, 1, 1, 1, 12.5f, 1, 1), 0);
}

// A repeatable sequence of numbers in [low, high).
class ZtSequence
{
public:
    explicit ZtSequence(uint32_t seed) : mState(seed) {}
    float next(float low, float high)
    {
        mState = mState * 1664525u + 1013904223u;
        return low + (high - low) * float(mState >> 8) / 16777216.0f;
    }

private:
    uint32_t mState;
};

// Every pair of objects snapped as the scene's weld takes them, point against point: each point
// of the later object close to a point of the earlier one moves onto it, the earlier object's
// points in their order.
void snapeverypair(zt_tscn3d* scene)
{
    const float weld = zt_eng3d_getweldingsize(), weld2 = weld * weld;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        for (int32_t j = i + 1; j < scene->nbobj3d; j++) {
            const zt_tobj3d& a = scene->obj3d[i];
            zt_tobj3d& b = scene->obj3d[j];
            for (int32_t p = 0; p < a.nbpoint; p++) {
                const float x = a.pointsrc3d[p].x + a.pos[0], y = a.pointsrc3d[p].y + a.pos[1],
                            z = a.pointsrc3d[p].z + a.pos[2];
                for (int32_t q = 0; q < b.nbpoint; q++) {
                    const zt_tobj3dpoint& o = b.pointsrc3d[q];
                    const float dx = x - (o.x + b.pos[0]), dy = y - (o.y + b.pos[1]), dz = z - (o.z + b.pos[2]);
                    if (dx * dx + dy * dy + dz * dz < weld2)
                        b.pointsrc3d[q] = {x - b.pos[0], y - b.pos[1], z - b.pos[2]};
                }
            }
        }
}

// The same points, bit for bit.
bool samepoints(const zt_tscn3d* a, const zt_tscn3d* b)
{
    if (a->nbobj3d != b->nbobj3d)
        return false;
    for (int32_t i = 0; i < a->nbobj3d; i++)
        if (a->obj3d[i].nbpoint != b->obj3d[i].nbpoint ||
            std::memcmp(a->obj3d[i].pointsrc3d, b->obj3d[i].pointsrc3d,
                        sizeof(zt_tobj3dpoint) * size_t(a->obj3d[i].nbpoint)) != 0)
            return false;
    return true;
}

class ZtObj3dSnapTest : public ZtObj3dEditTest
{
protected:
    // The scene that build makes, snapped by the list and by every pair in turn: the same points.
    void expectpairwise(const std::string& what, const std::function<void()>& build)
    {
        renew();
        build();
        zt_tscn3d* pairwise = zt_scn3d_copy(scene);
        snapeverypair(pairwise);
        zt_obj3d_snapobj3dlist(scene->obj3d, scene->nbobj3d);
        EXPECT_TRUE(samepoints(scene, pairwise)) << what << ", welding size " << zt_eng3d_getweldingsize();
        zt_scn3d_free(pairwise);
    }

    void renew()
    {
        zt_scn3d_free(scene);
        scene = zt_scn3d_new();
    }

    // 3 x 3 tiles 10 wide, each a grid of 5 x 5 points, meeting along jittered sides.
    void addtiles()
    {
        ZtSequence jitter(7);
        for (int ty = 0; ty < 3; ty++)
            for (int tx = 0; tx < 3; tx++) {
                zt_tobj3d* obj = addobj3d();
                obj->pos[0] = float(tx * 10) + 0.3f;
                obj->pos[2] = float(ty * 10) - 0.7f;
                for (int j = 0; j <= 4; j++)
                    for (int i = 0; i <= 4; i++)
                        zt_obj3d_insertpoint(obj, float(i) * 2.5f + jitter.next(-0.4f, 0.4f) - 0.3f,
                                             float((tx * 4 + i) * (ty * 4 + j) % 7) + jitter.next(-0.4f, 0.4f),
                                             float(j) * 2.5f + jitter.next(-0.4f, 0.4f) + 0.7f);
            }
    }

    // A chain of points 0.9 apart from 111 on and two objects standing far from it whose points
    // follow it to its end, one from its start and one from beyond its end: each lies there to
    // the rounding of its object's place, and the second snaps onto the first although their
    // points lay farther apart at first.
    void addchains()
    {
        addobj3d({{111, 0, 0}, {111.9f, 0, 0}, {112.8f, 0, 0}, {113.7f, 0, 0}, {114.6f, 0, 0}});
        addobj3d({{115.4f - 921.474243f, 0, 0}})->pos[0] = 921.474243f;
        addobj3d({{111 - 347.033722f, 0, 0}})->pos[0] = 347.033722f;
    }

    // Points gathered round a few centres, two of them far out, and points off the finite
    // numbers: points meet several others and move more than once.
    void addclusters()
    {
        const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
        const zt_testpoint centres[] = {{0, 0, 0}, {1.5f, 0, 0}, {0, 1.2f, 0.9f}, {1e6f, 3, 0}, {-4e5f, 0, 2e5f}};
        ZtSequence next(11);
        for (int o = 0; o < 6; o++) {
            zt_tobj3d* obj = addobj3d();
            obj->pos[0] = next.next(-2, 2);
            obj->pos[1] = next.next(-2, 2);
            for (int k = 0; k < 30; k++) {
                const zt_testpoint& c = centres[int(next.next(0, 5))];
                zt_obj3d_insertpoint(obj, c.x + next.next(-0.8f, 0.8f) - obj->pos[0],
                                     c.y + next.next(-0.8f, 0.8f) - obj->pos[1], c.z + next.next(-0.8f, 0.8f));
            }
            zt_obj3d_insertpoint(obj, inf, 0, 0);
            zt_obj3d_insertpoint(obj, nan, 0, 0);
            zt_obj3d_insertpoint(obj, 0, -inf, 0);
        }
    }
};

// The list of objects snaps as every pair in turn does, whatever the welding size (none, one
// beyond every distance, not a number): tiles meeting along their sides, gathered points that
// move more than once, and two objects whose boxes lie just within or just beyond the welding
// size along each axis.
TEST_F(ZtObj3dSnapTest, SnappingAListMatchesSnappingEveryPairInTurn)
{
    for (const float weld : {1.0f, 0.3f, 0.0f, 1e20f, std::numeric_limits<float>::quiet_NaN()}) {
        zt_eng3d_setweldingsize(weld);
        expectpairwise("tiles", [&] { addtiles(); });
        expectpairwise("clusters", [&] { addclusters(); });
        expectpairwise("chains", [&] { addchains(); });
        for (int axis = 0; axis < 3; axis++)
            for (const float gap : {0.999f, 1.001f}) {
                float at[3] = {0, 0, 0};
                at[axis] = std::isfinite(weld) ? gap * weld : gap;
                expectpairwise("gap " + std::to_string(gap) + " on axis " + std::to_string(axis), [&] {
                    addobj3d({{-1, -1, -1}, {0, 0, 0}});
                    addobj3d({{at[0], at[1], at[2]}, {at[0] + 1, at[1] + 1, at[2] + 1}});
                });
            }
    }
}

// A point moves onto the source's points in their order, each tried where the point lies by then:
// along a chain of points each within the welding size of the next it follows the chain to its
// end, the other way round it ends on the first. A point just within the welding size moves, one
// just beyond does not.
TEST_F(ZtObj3dSnapTest, APointFollowsTheSourcePointsInTheirOrder)
{
    struct tcase
    {
        std::vector<float> source;
        float other;
        float expected;
    };
    const tcase cases[] = {
        {{0, 0.9f, 1.8f}, 0.5f, 1.8f},
        {{1.8f, 0.9f, 0}, 0.5f, 0},
        {{0}, 0.999f, 0},
        {{0}, 1.001f, 1.001f},
    };
    for (const tcase& c : cases) {
        renew();
        zt_tobj3d* source = addobj3d();
        for (float x : c.source)
            zt_obj3d_insertpoint(source, x, 0, 0);
        addobj3d({{c.other, 0, 0}});
        zt_obj3d_snapobj3dlist(scene->obj3d, scene->nbobj3d);
        EXPECT_EQ(scene->obj3d[1].pointsrc3d[0].x, c.expected) << c.other;
    }
}

// Every corner of the shaded objects smoothed as the light smoothing has always done it, corner by
// corner: each scans the corners of every object whose sphere overlaps its own object's, in scene
// order; the first earlier one close to it on a shared smoothing group gives its colour, else it
// takes the mean of its own and the later ones.
void smootheverycorner(zt_tscn3d* scene)
{
    const float weld = zt_eng3d_getweldingsize(), weld2 = weld * weld;
    const auto overlap = [](const zt_tobj3d& a, const zt_tobj3d& b) {
        const float dx = a.pos[0] + a.spherepos[0] - b.pos[0] - b.spherepos[0];
        const float dy = a.pos[1] + a.spherepos[1] - b.pos[1] - b.spherepos[1];
        const float dz = a.pos[2] + a.spherepos[2] - b.pos[2] - b.spherepos[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz) < a.sphere + b.sphere;
    };
    const auto at = [](const zt_tobj3d& o, const zt_tobj3dpointface& c) {
        const zt_tobj3dpoint& p = o.pointsrc3d[c.point];
        return zt_testpoint{p.x + o.pos[0], p.y + o.pos[1], p.z + o.pos[2]};
    };
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; (obj.flag & ZT_OBJ3D_SHADINGMASK) != 0 && f < obj.nbface; f++) {
            const zt_tobj3dface& face = obj.face[f];
            for (int32_t k = 0; k < face.nbpointface; k++) {
                zt_tobj3dpointface& self = obj.pointface[face.firstpointface + uint32_t(k)];
                const zt_testpoint p = at(obj, self);
                int32_t sum[3] = {self.color[1], self.color[2], self.color[3]}, count = 1;
                const zt_tobj3dpointface* earlier = nullptr;
                for (int32_t o = 0; earlier == nullptr && o < scene->nbobj3d; o++) {
                    const zt_tobj3d& other = scene->obj3d[o];
                    for (int32_t g = 0; earlier == nullptr && overlap(obj, other) && g < other.nbface; g++) {
                        const zt_tobj3dface& near = other.face[g];
                        for (int32_t j = 0; earlier == nullptr && j < near.nbpointface; j++) {
                            const zt_tobj3dpointface& c = other.pointface[near.firstpointface + uint32_t(j)];
                            const zt_testpoint q = at(other, c);
                            const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
                            if ((near.smoothinggroup & face.smoothinggroup) == 0 || (o == i && g == f && j == k) ||
                                !(dx * dx + dy * dy + dz * dz < weld2))
                                continue;
                            const bool before = o != i ? o < i : (g != f ? g < f : j < k);
                            if (before)
                                earlier = &c;
                            for (int m = 0; !before && m < 3; m++)
                                sum[m] += c.color[1 + m];
                            count += before ? 0 : 1;
                        }
                    }
                }
                for (int m = 0; m < 4 && earlier != nullptr; m++)
                    self.color[m] = earlier->color[m];
                for (int m = 0; m < 3 && earlier == nullptr; m++)
                    self.color[1 + m] = uint8_t(sum[m] / count);
            }
        }
    }
}

class ZtObj3dSmoothTest : public ZtObj3dEditTest
{
protected:
    // A grid of n x n points 2 apart at pos, jittered by up to jitter, its cells cut into two
    // triangles on smoothing groups 1, 2 or 3, each corner of its own colour.
    zt_tobj3d* addgrid(ZtSequence& next, zt_testpoint pos, int n, float jitter, bool sphere)
    {
        zt_tobj3d* obj = addobj3d();
        obj->pos[0] = pos.x;
        obj->pos[1] = pos.y;
        obj->pos[2] = pos.z;
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                zt_obj3d_insertpoint(obj, float(2 * i) + next.next(-jitter, jitter), next.next(-jitter, jitter),
                                     float(2 * j) + next.next(-jitter, jitter));
        for (int j = 0; j + 1 < n; j++)
            for (int i = 0; i + 1 < n; i++) {
                const int a = j * n + i;
                addface(obj, {a, a + 1, a + n + 1});
                addface(obj, {a, a + n + 1, a + n});
            }
        for (int f = 0; f < obj->nbface; f++) {
            obj->face[f].smoothinggroup = uint16_t(1 + int(next.next(0, 3)));
            for (int k = 0; k < 3; k++)
                zt_obj3d_setpointfacecolor(obj, f, k, int(next.next(0, 256)), int(next.next(0, 256)),
                                           int(next.next(0, 256)), int(next.next(0, 256)));
        }
        if (sphere)
            zt_obj3d_makesphere(obj);
        zt_obj3d_setsmoothlight(obj);
        return obj;
    }

    // Grids meeting along jittered sides, one over another that is not shaded, one without a
    // sphere, one far from the others.
    void addgrids()
    {
        ZtSequence next(5);
        addgrid(next, {0, 0, 0}, 4, 0.3f, true);
        addgrid(next, {6, 0, 0.2f}, 4, 0.3f, true);
        zt_obj3d_unsetsmoothlight(addgrid(next, {1, 0.5f, 1}, 3, 0.5f, true));
        addgrid(next, {0, 0, 6}, 3, 0.3f, false);
        addgrid(next, {100, 0, 100}, 3, 0.3f, true);
    }
};

// Smoothing matches the corner by corner scan whatever the welding size (none, one beyond every
// distance, not a number).
TEST_F(ZtObj3dSmoothTest, SmoothingMatchesTheCornerByCornerScan)
{
    for (const float weld : {1.0f, 0.3f, 0.0f, 1e20f, std::numeric_limits<float>::quiet_NaN()}) {
        zt_eng3d_setweldingsize(weld);
        zt_scn3d_free(scene);
        scene = zt_scn3d_new();
        addgrids();
        zt_tscn3d* scanned = zt_scn3d_copy(scene);
        smootheverycorner(scanned);
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            zt_obj3d_smoothlight(scene, &scene->obj3d[i]);
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            for (int32_t c = 0; c < scene->obj3d[i].nbpointface; c++)
                EXPECT_EQ(std::memcmp(scene->obj3d[i].pointface[c].color, scanned->obj3d[i].pointface[c].color, 4), 0)
                    << "object " << i << " corner " << c << ", welding size " << weld;
        zt_scn3d_free(scanned);
    }
}

} // namespace
