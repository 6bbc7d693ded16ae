#include "engine/scene3d/zt_scn3dcol3d.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3dcol3d_test.cpp";

using vec = std::array<float, 3>;

// Axis-aligned boxes of an octree owner's items (faces of a mesh, meshes of a scene) with the
// items' addresses.
struct tboxes
{
    std::vector<vec> centre;
    std::vector<vec> half;
    std::vector<void*> items;

    void add(const std::vector<vec>& points, void* item)
    {
        vec lo = points[0], hi = points[0];
        for (const vec& p : points)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        centre.push_back({(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f});
        half.push_back({(hi[0] - lo[0]) * 0.5f, (hi[1] - lo[1]) * 0.5f, (hi[2] - lo[2]) * 0.5f});
        items.push_back(item);
    }
};

float length(vec v) { return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]); }

// The owner's insert callback over the boxes, as the octree module expects it.
void* insertbox(float* hx, float* hy, float* hz, float* radius, int32_t* index, void* owner, int32_t mode, float x,
                float y, float z)
{
    const auto* o = static_cast<const tboxes*>(owner);
    const int32_t count = int32_t(o->items.size());
    if (radius == nullptr || *index < 0 || *index >= count)
        return nullptr;
    float* out[3] = {hx, hy, hz};
    if (mode != ZT_OCTREE_SEARCH) {
        const vec& v = mode == ZT_OCTREE_POSITION ? o->centre[size_t(*index)] : o->half[size_t(*index)];
        for (int a = 0; a < 3; a++)
            *out[a] = v[a];
        if (mode == ZT_OCTREE_SIZE)
            *radius = length(v);
        return o->items[size_t(*index)];
    }
    const vec box = {x, y, z};
    for (int32_t i = *index; i < count; i++) {
        vec reach;
        bool inside = true;
        for (int a = 0; a < 3; a++) {
            reach[a] = std::fabs(o->centre[size_t(i)][a] - box[a]) + o->half[size_t(i)][a];
            inside = inside && reach[a] <= *out[a];
        }
        if (!inside)
            continue;
        for (int a = 0; a < 3; a++)
            *out[a] = reach[a];
        *radius = length(reach);
        *index = i;
        return o->items[size_t(i)];
    }
    return nullptr;
}

// What a query leaves in the caller's variables and its answer.
struct tresult
{
    int met;
    vec position;
    int32_t object;
    int32_t face;
    vec normal;
};

bool operator==(const tresult& a, const tresult& b)
{
    return a.met == b.met && a.position == b.position && a.object == b.object && a.face == b.face &&
           a.normal == b.normal;
}

std::ostream& operator<<(std::ostream& os, const tresult& r)
{
    return os << r.met << " at (" << r.position[0] << ", " << r.position[1] << ", " << r.position[2] << ") object "
              << r.object << " face " << r.face << " normal (" << r.normal[0] << ", " << r.normal[1] << ", "
              << r.normal[2] << ")";
}

using tquery = int (*)(zt_tscn3d*, uint32_t, float*, float*, float*, int32_t*, int32_t*, float*, float*, float*, float,
                       float, float, float);

// A room at x = 100: object 0 holds a floor (face 0, at height 0, facing up) and a wall (face 1,
// at x = 100, facing +x), both 10 x 10; object 1 a small platform at height 2 over
// x 102..104, z 2..4, facing up.
class ZtScn3dCol3dTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        ptr_teng3dcol3dinfo = {};
        zt_tobj3d* room = addobj3d({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 10, 0}, {0, 10, 10}});
        room->pos[0] = 100.0f;
        room->collisionid = 1;
        addface(room, {0, 1, 2, 3});
        addface(room, {0, 4, 5, 1});
        zt_tobj3d* platform = addobj3d({{2, 2, 2}, {2, 2, 4}, {4, 2, 4}, {4, 2, 2}});
        platform->pos[0] = 100.0f;
        platform->collisionid = 2;
        addface(platform, {0, 1, 2, 3});
        fitspheres();
    }

    void TearDown() override
    {
        zt_octree_free(sector);
        ptr_teng3dcol3dinfo = {};
        ZtScene3dTest::TearDown();
    }

    zt_tobj3d& obj(int i) { return scene->obj3d[i]; }

    // Every object's bounding sphere around its points' box.
    void fitspheres()
    {
        for (int i = 0; i < scene->nbobj3d; i++) {
            zt_tobj3d& o = obj(i);
            tboxes box;
            box.add(points(o, false), nullptr);
            for (int a = 0; a < 3; a++)
                o.spherepos[a] = box.centre[0][a] - o.pos[a];
            o.sphere = length(box.half[0]) + 0.01f;
        }
    }

    // The points of an object with its position, or the points of one face.
    static std::vector<vec> points(const zt_tobj3d& o, bool facesonly, int face = 0)
    {
        std::vector<vec> out;
        const int32_t first = facesonly ? int32_t(o.face[face].firstpointface) : 0;
        const int32_t count = facesonly ? o.face[face].nbpointface : o.nbpoint;
        for (int32_t k = 0; k < count; k++) {
            const zt_tobj3dpoint& p = o.pointsrc3d[facesonly ? o.pointface[first + k].point : uint32_t(k)];
            out.push_back({p.x + o.pos[0], p.y + o.pos[1], p.z + o.pos[2]});
        }
        return out;
    }

    // The face octree of an object, as the scene builds it.
    void buildoctree(int i, float minsize)
    {
        zt_tobj3d& o = obj(i);
        tboxes faces;
        for (int f = 0; f < o.nbface; f++)
            faces.add(points(o, true, f), &o.face[f]);
        zt_toctree* built = zt_octree_new(insertbox, &faces, o.spherepos[0] + o.pos[0], o.spherepos[1] + o.pos[1],
                                          o.spherepos[2] + o.pos[2], o.sphere, o.sphere, o.sphere, minsize);
        if (built == nullptr)
            return;
        o.octree = *built;
        zt_mem_deallocdebug(built, kFile, __LINE__);
    }

    // A world sector's octree over the scene's objects.
    void buildsector(float half, float minsize)
    {
        tboxes objects;
        for (int i = 0; i < scene->nbobj3d; i++)
            objects.add(points(obj(i), false), &obj(i));
        sector = zt_octree_new(insertbox, &objects, 100.0f, 0.0f, 0.0f, half, half, half, minsize);
        ASSERT_NE(sector, nullptr);
    }

    // Places the transformed points as a transformation without rotation would, moved by offset.
    void placedst(vec offset)
    {
        for (int i = 0; i < scene->nbobj3d; i++) {
            zt_tobj3d& o = obj(i);
            zt_obj3d_makepointer(&o, scene);
            for (int32_t k = 0; k < o.nbpoint; k++) {
                const zt_tobj3dpoint& p = o.pointsrc3d[k];
                o.pointdst3d[k] = {p.x + o.pos[0] + offset[0], p.y + o.pos[1] + offset[1], p.z + o.pos[2] + offset[2]};
            }
            for (int a = 0; a < 3; a++) {
                o.posdst[a] = o.pos[a] + offset[a];
                o.sphereposdst[a] = o.spherepos[a];
            }
        }
    }

    // A query with the position variables at -1 (the cylinder's destination b), object and face
    // indices given, the normal variables at 9.
    tresult run(tquery query, uint32_t mask, vec start, vec b, float radius, int32_t object = -1, int32_t face = 7)
    {
        tresult r = {0, b, object, face, {9, 9, 9}};
        r.met = query(scene, mask, &r.position[0], &r.position[1], &r.position[2], &r.object, &r.face, &r.normal[0],
                      &r.normal[1], &r.normal[2], start[0], start[1], start[2], radius);
        return r;
    }

    tresult cylinder(uint32_t mask, vec a, vec b, float radius = 0.0f)
    {
        return run(zt_scn3d_testcol3dcylindersrc, mask, a, b, radius);
    }

    tresult sphere(uint32_t mask, vec c, float radius)
    {
        return run(zt_scn3d_testcol3dspheresrc, mask, c, {-1, -1, -1}, radius);
    }

    tresult portal(tquery plain, uint32_t mask, vec start, vec b, float radius)
    {
        tresult r = {0, b, -1, 7, {9, 9, 9}};
        const bool isphere = plain == zt_scn3d_testcol3dspheresrc;
        auto query = isphere ? zt_scn3d_portaltestcol3dspheresrc : zt_scn3d_portaltestcol3dcylindersrc;
        r.met = query(scene, sector, mask, &r.position[0], &r.position[1], &r.position[2], &r.object, &r.face,
                      &r.normal[0], &r.normal[1], &r.normal[2], start[0], start[1], start[2], radius);
        return r;
    }

    static void expectnear(vec got, vec want, const char* what)
    {
        for (int a = 0; a < 3; a++)
            EXPECT_NEAR(got[a], want[a], 1e-4f) << what << " axis " << a;
    }

    // Octree walks hand the faces over in another order than the plain search: the cylinder's
    // contact nearest to its start does not depend on it (coplanar neighbours may tie on the
    // face), the sphere's pushes do, so only whether it met something is compared.
    static void sameanswer(const tresult& got, const tresult& want, bool isphere, int n)
    {
        EXPECT_EQ(got.met, want.met) << "query " << n << (isphere ? " sphere" : " cylinder");
        if (want.met == 0 && got.met == 0) {
            EXPECT_EQ(got, want) << "query " << n;
            return;
        }
        if (isphere || want.met == 0 || got.met == 0)
            return;
        EXPECT_EQ(got.object, want.object) << "query " << n;
        for (int a = 0; a < 3; a++) {
            EXPECT_NEAR(got.position[a], want.position[a], 1e-3f) << "query " << n;
            EXPECT_NEAR(got.normal[a], want.normal[a], 1e-3f) << "query " << n;
        }
    }

    static vec recordpos() { return {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz}; }

    zt_toctree* sector = nullptr;
};

TEST_F(ZtScn3dCol3dTest, CylindersStopAtTheFaceNearestTheirStart)
{
    const struct
    {
        const char* what;
        vec a, b;
        float radius;
        tresult want;
        vec contact; // the record's position
    } cases[] = {
        {"ray down onto the floor", {104, 5, 6}, {104, -5, 6}, 0, {1, {104, 0, 6}, 0, 0, {0, 1, 0}}, {104, 0, 6}},
        {"cylinder onto the floor: kept its radius above",
         {104, 5, 6},
         {104, -5, 6},
         1,
         {1, {104, 1, 6}, 0, 0, {0, 1, 0}},
         {104, 0, 6}},
        {"ray into the wall", {105, 6, 3}, {95, 6, 3}, 0, {1, {100, 6, 3}, 0, 1, {1, 0, 0}}, {100, 6, 3}},
        // The floor answers first, then the platform nearer to A shortens the segment.
        {"platform over the floor",
         {103, 5, 3.5f},
         {103, -5, 3.5f},
         0,
         {1, {103, 2, 3.5f}, 1, 0, {0, 1, 0}},
         {103, 2, 3.5f}},
        {"ending on the floor's plane inside it",
         {104, 5, 6},
         {104, 0, 6},
         0,
         {1, {104, 0, 6}, 0, 0, {0, 1, 0}},
         {104, 0, 6}},
        // Half a unit beyond the floor's edge z = 10, the first edge of its second triangle.
        {"cylinder grazing the far edge",
         {105, 5, 10.5f},
         {105, -5, 10.5f},
         1,
         {1, {105, 1, 10.5f}, 0, 0, {0, 1, 0}},
         {105, 0, 10.5f}},
        // The same beside the edge x = 110, the second edge of the second triangle.
        {"cylinder grazing the side edge",
         {110.5f, 5, 5},
         {110.5f, -5, 5},
         1,
         {1, {110.5f, 1, 5}, 0, 0, {0, 1, 0}},
         {110.5f, 0, 5}},
    };
    for (const auto& c : cases) {
        ptr_teng3dcol3dinfo = {};
        ptr_teng3dcol3dinfo.actor = 77;
        const tresult r = cylinder(0, c.a, c.b, c.radius);
        EXPECT_EQ(r.met, c.want.met) << c.what;
        expectnear(r.position, c.want.position, c.what);
        EXPECT_EQ(r.object, c.want.object) << c.what;
        EXPECT_EQ(r.face, c.want.face) << c.what;
        EXPECT_EQ(r.normal, c.want.normal) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 5) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.obj3d, c.want.object) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.face, c.want.face) << c.what;
        expectnear(recordpos(), c.contact, c.what);
        EXPECT_EQ(ptr_teng3dcol3dinfo.normy + ptr_teng3dcol3dinfo.normx, 1.0f) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.actor, 77) << c.what << ": fields the test does not know are kept";
    }
}

TEST_F(ZtScn3dCol3dTest, CylindersThatMeetNothingLeaveEverythingAlone)
{
    const struct
    {
        const char* what;
        vec a, b;
        float radius;
    } cases[] = {
        {"beside the room", {120, 5, 5}, {120, -5, 5}, 0},
        {"stopping above the floor", {105, 5, 5}, {105, 0.5f, 5}, 0},
        {"parallel to the floor, just above it", {101, 0.001f, 5}, {109, 0.001f, 5}, 0},
        {"a ray beside the far edge", {105, 5, 10.5f}, {105, -5, 10.5f}, 0},
        {"a cylinder farther than its radius from the edge", {105, 5, 11.5f}, {105, -5, 11.5f}, 1},
        // Rays cast from a face's own points pass it: the plane through A holds the crossing.
        {"starting on the floor, upwards", {104, 0, 6}, {104, 5, 6}, 0},
    };
    for (const auto& c : cases) {
        ptr_teng3dcol3dinfo = {};
        ptr_teng3dcol3dinfo.posx = 42.0f;
        const tresult r = cylinder(0, c.a, c.b, c.radius);
        EXPECT_EQ(r, (tresult{0, c.b, -1, 7, {9, 9, 9}})) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 0) << c.what;
        EXPECT_EQ(ptr_teng3dcol3dinfo.posx, 42.0f) << c.what;
    }
    tresult r = {0, {1, 2, 3}, -1, 7, {9, 9, 9}};
    r.met = zt_scn3d_testcol3dcylinderdst(nullptr, 0, &r.position[0], &r.position[1], &r.position[2], &r.object,
                                          &r.face, &r.normal[0], &r.normal[1], &r.normal[2], 0, 0, 0, 1);
    EXPECT_EQ(r, (tresult{0, {1, 2, 3}, -1, 7, {9, 9, 9}})) << "a null scene";
}

// Mask 0 tests what is shown and drawn opaque, from both sides; a mask tests the objects whose
// collision id shares a bit with it, hidden or not, every face, one-sided ones from the front.
TEST_F(ZtScn3dCol3dTest, MasksSelectObjectsFacesAndSides)
{
    const vec above = {103, 5, 3.5f}, below = {103, -5, 3.5f};
    EXPECT_EQ(cylinder(2, above, below).object, 1);
    EXPECT_EQ(cylinder(1, above, below).position, (vec{103, 0, 3.5f})) << "the platform's id has no bit of 1";
    EXPECT_EQ(cylinder(4, above, below).met, 0);

    // From below: mask 0 stops at the floor with its own normal, pointing away from A.
    const tresult behind = cylinder(0, {104, -5, 6}, {104, 5, 6});
    EXPECT_EQ(behind, (tresult{1, {104, 0, 6}, 0, 0, {0, 1, 0}}));
    EXPECT_EQ(cylinder(1, {104, -5, 6}, {104, 5, 6}).met, 0) << "one-sided faces only from the front";
    // A two-sided face is met from below too, with the normal back towards A.
    zt_obj3d_setfaceflag(&obj(1), 0, ZT_OBJ3D_FACETWOSIDED);
    EXPECT_EQ(cylinder(2, below, above), (tresult{1, {103, 2, 3.5f}, 1, 0, {0, -1, 0}}));

    // A floor drawn in a sorted (not opaque) mode is passed by mask 0 only.
    zt_obj3d_setfacerender(&obj(0), 0, 0, 3);
    EXPECT_EQ(cylinder(0, {104, 5, 6}, {104, -5, 6}).met, 0);
    EXPECT_EQ(cylinder(1, {104, 5, 6}, {104, -5, 6}).face, 0);
    zt_obj3d_setfacerender(&obj(0), 0, 0, 2);

    // A hidden object is passed by mask 0 only.
    zt_obj3d_hide(&obj(1));
    EXPECT_EQ(cylinder(0, above, below).object, 0);
    EXPECT_EQ(cylinder(2, above, below).object, 1);
}

TEST_F(ZtScn3dCol3dTest, SpheresArePushedOutOfFacesAndEdges)
{
    placedst({0, 0, 0});
    // Out of the floor, then from there out of the wall.
    tresult r = sphere(0, {101, 1, 5}, 2);
    EXPECT_EQ(r.met, 1);
    expectnear(r.position, {102, 2, 5}, "corner");
    EXPECT_EQ(r.object, 0);
    EXPECT_EQ(r.face, 1);
    EXPECT_EQ(r.normal, (vec{1, 0, 0}));
    expectnear(recordpos(), {100, 2, 5}, "corner: the point touching the wall");
    EXPECT_EQ(ptr_teng3dcol3dinfo.face, 1);

    // Beyond the far edge: pushed away from the nearest point of the edge.
    r = sphere(0, {105, 0.5f, 10.8f}, 1);
    EXPECT_EQ(r.met, 1);
    const float k = 1.0f / std::sqrt(0.25f + 0.64f);
    expectnear(r.normal, {0, 0.5f * k, 0.8f * k}, "edge normal");
    expectnear(r.position, {105, 0.5f * k, 10 + 0.8f * k}, "edge");

    // Nothing met: the position holds the centre, the rest is kept.
    EXPECT_EQ(sphere(0, {105, 5, 5}, 2), (tresult{0, {105, 5, 5}, -1, 7, {9, 9, 9}}));
    // One-sided faces never touch a centre behind them, whatever the mask.
    EXPECT_EQ(sphere(0, {105, -0.5f, 5}, 2).met, 0);
    EXPECT_EQ(sphere(1, {105, -0.5f, 5}, 2).met, 0);
    // A centre on a two-sided face's plane is pushed only by an edge within its radius, along the
    // face.
    zt_obj3d_setfaceflag(&obj(1), 0, ZT_OBJ3D_FACETWOSIDED);
    EXPECT_EQ(sphere(2, {103, 2, 3.5f}, 1.0f).met, 1) << "0.35 from the diagonal: raised to 1";
    EXPECT_EQ(run(zt_scn3d_testcol3dspheredst, 2, {103, 2, 3.5f}, {}, 0.25f).met, 0);
    r = run(zt_scn3d_testcol3dspheredst, 2, {103, 2, 3.9f}, {}, 0.25f);
    EXPECT_EQ(r.met, 1);
    expectnear(r.position, {103, 2, 3.75f}, "on the plane near an edge");
    expectnear(r.normal, {0, 0, -1}, "on the plane near an edge");
}

TEST_F(ZtScn3dCol3dTest, SphereRadiiOfTheForms)
{
    placedst({0, 0, 0});
    // The dst sphere keeps a radius of 0 and never meets anything; src takes it as 1.
    EXPECT_EQ(run(zt_scn3d_testcol3dspheredst, 0, {104, 0.5f, 6}, {}, 0.0f).met, 0);
    const tresult r = sphere(0, {104, 0.5f, 6}, 0.0f);
    EXPECT_EQ(r.met, 1);
    expectnear(r.position, {104, 1, 6}, "raised to 1");
    EXPECT_EQ(run(zt_scn3d_testcol3dspheredst, 0, {104, 0.5f, 6}, {}, 0.75f).position, (vec{104, 0.75f, 6}));
}

// dst reads the points the last transformation placed, src the stored points plus the position.
TEST_F(ZtScn3dCol3dTest, DstReadsTheTransformedPoints)
{
    placedst({0, 0, 50});
    const vec a = {104, 5, 56}, b = {104, -5, 56};
    EXPECT_EQ(run(zt_scn3d_testcol3dcylinderdst, 0, a, b, 0), (tresult{1, {104, 0, 56}, 0, 0, {0, 1, 0}}));
    EXPECT_EQ(cylinder(0, a, b).met, 0);
    EXPECT_EQ(run(zt_scn3d_testcol3dspheredst, 0, {101, 1, 55}, {}, 2).face, 1);
    // Points the transformed block was not made for meet nothing.
    obj(0).nbpointdst = 3;
    EXPECT_EQ(run(zt_scn3d_testcol3dcylinderdst, 0, a, b, 0).met, 0);
}

TEST_F(ZtScn3dCol3dTest, AGivenObjectAndFace)
{
    const vec a = {103, 5, 3.5f}, b = {103, -5, 3.5f};
    EXPECT_EQ(run(zt_scn3d_testcol3dcylindersrc, 0, a, b, 0, 0, 0).position, (vec{103, 0, 3.5f}))
        << "only the floor, though the platform is nearer";
    EXPECT_EQ(run(zt_scn3d_testcol3dcylindersrc, 0, a, b, 0, 0, 1).met, 0) << "only the wall";
    EXPECT_EQ(run(zt_scn3d_testcol3dcylindersrc, 2, a, b, 0, 0, 0).met, 0) << "the object fails the mask";
    // Indices outside the arrays meet nothing.
    for (const auto& [object, face] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        const tresult r = run(zt_scn3d_testcol3dcylindersrc, 0, a, b, 0, object, face);
        EXPECT_EQ(r, (tresult{0, b, object, face, {9, 9, 9}})) << object << " " << face;
        EXPECT_EQ(run(zt_scn3d_testcol3dspheresrc, 0, a, {}, 5, object, face).met, 0) << object << " " << face;
    }
    // A bounding sphere that does not reach the segment passes the object over.
    obj(0).sphere = 1.0f;
    EXPECT_EQ(run(zt_scn3d_testcol3dcylindersrc, 0, a, b, 0, 0, 0).met, 0);
}

// Faces that cannot be read meet nothing: fewer than three corners, a corner range leaving the
// corner array, a corner naming a missing point.
TEST_F(ZtScn3dCol3dTest, UnreadableFacesMeetNothing)
{
    const vec a = {104, 5, 6}, b = {104, -5, 6};
    ASSERT_EQ(cylinder(0, a, b).met, 1);
    zt_tobj3dface& floor = obj(0).face[0];
    floor.nbpointface = 2;
    EXPECT_EQ(cylinder(0, a, b).met, 0);
    floor.nbpointface = 4;
    floor.firstpointface = 6;
    EXPECT_EQ(cylinder(0, a, b).met, 0);
    floor.firstpointface = 0;
    obj(0).pointface[2].point = 6;
    EXPECT_EQ(cylinder(0, a, b).met, 0);
    EXPECT_EQ(sphere(0, {104, 1, 6}, 2).met, 0);
}

// A larger mesh (a 6 x 6 grid of floor quads, with a wall of 6 quads, some two-sided and some
// sorted): its face octree, a sector octree over the objects, and the plain searches answer
// every query alike.
TEST_F(ZtScn3dCol3dTest, OctreesAnswerAsThePlainSearch)
{
    zt_tobj3d* grid = addobj3d();
    grid->pos[2] = 20.0f;
    grid->collisionid = 1;
    for (int i = 0; i <= 6; i++)
        for (int j = 0; j <= 6; j++)
            zt_obj3d_insertpoint(grid, 100.0f + 2.0f * float(i), 0.25f * float(i * j % 3), 2.0f * float(j));
    for (int j = 0; j <= 6; j++)
        zt_obj3d_insertpoint(grid, 100.0f, 4.0f, 2.0f * float(j));
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            const int p = i * 7 + j;
            const int f = addface(grid, {p, p + 1, p + 8, p + 7});
            zt_obj3d_setfaceflag(grid, f, (i + j) % 4 == 0 ? ZT_OBJ3D_FACETWOSIDED : 0);
            if ((i * j) % 5 == 1)
                zt_obj3d_setfacerender(grid, f, 0, 5);
        }
    for (int j = 0; j < 6; j++)
        addface(grid, {j, 49 + j, 50 + j, j + 1});
    fitspheres();
    buildoctree(0, 1.0f);
    buildoctree(2, 1.0f);
    buildsector(40.0f, 1.0f);
    ASSERT_GT(obj(2).octree.nbnode, 2);

    std::mt19937 random(2026);
    std::uniform_real_distribution<float> x(96, 114), y(-3, 6), z(-2, 36), r(0, 2.5f);
    int met = 0;
    for (int n = 0; n < 400; n++) {
        const vec a = {x(random), y(random), z(random)}, b = {x(random), y(random), z(random)};
        const float radius = n % 3 == 0 ? 0.0f : r(random);
        const uint32_t mask = n % 2 == 0 ? 0 : 1;
        for (tquery plain : {zt_scn3d_testcol3dcylindersrc, zt_scn3d_testcol3dspheresrc}) {
            const bool isphere = plain == zt_scn3d_testcol3dspheresrc;
            zt_toctree kept[2] = {obj(0).octree, obj(2).octree};
            obj(0).octree = {};
            obj(2).octree = {};
            const tresult want = run(plain, mask, a, b, radius);
            obj(0).octree = kept[0];
            obj(2).octree = kept[1];
            sameanswer(run(plain, mask, a, b, radius), want, isphere, n);
            sameanswer(portal(plain, mask, a, b, radius), want, isphere, n);
            met += want.met;
        }
    }
    EXPECT_GT(met, 100) << "the queries meet the scenery often enough to compare";
}

// The walks find a face by the address an octree entry holds; the entry's index only speeds that
// up, so indices that name no face or another face change no answer.
TEST_F(ZtScn3dCol3dTest, OctreeEntriesAreReadByTheirAddresses)
{
    buildoctree(0, 1.0f);
    ASSERT_GT(obj(0).octree.nbnode, 1);
    const auto each = [&](auto change) {
        zt_toctree& octree = obj(0).octree;
        for (int32_t n = 0; n < octree.nbnode; n++)
            for (int32_t k = 0; k < octree.node[n].nbinclude; k++)
                change(octree.node[n].include[k].index);
    };
    const auto answers = [&] {
        return std::vector<tresult>{cylinder(0, {104, 5, 6}, {104, -5, 6}), cylinder(1, {105, 3, 5}, {95, 3, 5}, 0.5f),
                                    sphere(0, {104, 0.5f, 6}, 1), sphere(1, {100.5f, 3, 9.5f}, 1.5f)};
    };
    const std::vector<tresult> want = answers();
    ASSERT_EQ(std::count_if(want.begin(), want.end(), [](const tresult& r) { return r.met != 0; }), 4);
    const struct
    {
        const char* what;
        int32_t (*index)(int32_t index);
    } cases[] = {
        {"none", [](int32_t) { return -1; }},
        {"the other face", [](int32_t index) { return 1 - index; }},
        {"past the faces", [](int32_t index) { return index + 2; }},
    };
    std::vector<int32_t> kept;
    each([&](int32_t& index) { kept.push_back(index); });
    for (const auto& c : cases) {
        size_t k = 0;
        each([&](int32_t& index) { index = c.index(kept[k++]); });
        EXPECT_EQ(answers(), want) << c.what;
    }
}

// Every query counts once; every face tested gives its triangles, and each triangle without
// contact a failure.
TEST_F(ZtScn3dCol3dTest, TheProfilerCountsQueriesTrianglesAndFailures)
{
    zt_profile_install();
    zt_profile_enable();
    const auto count = [](int index) {
        return static_cast<const zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0))->value;
    };
    // The platform is passed over by the pretest; of the room's four triangles only the floor's
    // first one is met.
    EXPECT_EQ(cylinder(0, {104, 5, 6}, {104, -5, 6}).met, 1);
    EXPECT_EQ(count(ZT_PROFILE_NBCOLLISION), 1);
    EXPECT_EQ(count(ZT_PROFILE_NBCOLPRIMITIVE), 4);
    EXPECT_EQ(count(ZT_PROFILE_NBCOLFAILED), 3);
    zt_profile_disable();
    zt_profile_uninstall();
}

// Without sector nodes, or with an object given, the portal forms are the plain src forms.
TEST_F(ZtScn3dCol3dTest, PortalFormsFallBackToTheSrcForms)
{
    zt_toctree empty = {};
    tresult r = {0, {103, -5, 3.5f}, -1, 7, {9, 9, 9}};
    r.met =
        zt_scn3d_portaltestcol3dcylindersrc(scene, &empty, 0, &r.position[0], &r.position[1], &r.position[2], &r.object,
                                            &r.face, &r.normal[0], &r.normal[1], &r.normal[2], 103, 5, 3.5f, 0);
    EXPECT_EQ(r, (tresult{1, {103, 2, 3.5f}, 1, 0, {0, 1, 0}}));
    buildsector(40.0f, 1.0f);
    r = {0, {0, 0, 0}, 0, 1, {9, 9, 9}};
    r.met =
        zt_scn3d_portaltestcol3dspheresrc(scene, sector, 0, &r.position[0], &r.position[1], &r.position[2], &r.object,
                                          &r.face, &r.normal[0], &r.normal[1], &r.normal[2], 101, 1, 5, 2);
    EXPECT_EQ(r.face, 1) << "only the wall of the given object";
    expectnear(r.position, {102, 1, 5}, "pushed out of the wall alone");
}

} // namespace
