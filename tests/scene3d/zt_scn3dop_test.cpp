// Scene geometry operations: the repair, render-mode clean-up, octrees, triangles and polygons,
// sorting, hierarchy queries, flattened keys, merging, copying and exploding objects.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"
#include "tests/support/zt_fantriangles.hpp"

namespace {
constexpr float kPi = 3.14159265f;

class ZtScn3dOpTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(0.01f);
    }

    void TearDown() override
    {
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtScene3dTest::TearDown();
    }

    zt_tobj3d* obj(int i) { return &scene->obj3d[i]; }

    static std::vector<int> list(int count, const int* values) { return std::vector<int>(values, values + count); }

    // A root object named so, with one triangle per point triple on material m.
    zt_tobj3d* addnamed(const char* name, std::initializer_list<zt_testpoint> points)
    {
        zt_tobj3d* o = addobj3d(points);
        zt_obj3d_setname(o, name);
        for (int p = 0; p + 2 < o->nbpoint; p += 3)
            addface(o, {p, p + 1, p + 2});
        return o;
    }

    // A cube of half size 1 centred on x, six quadrangles over eight points.
    static void addcube(zt_tobj3d* o, float x)
    {
        const int first = o->nbpoint;
        for (int k = 0; k < 8; k++)
            zt_obj3d_insertpoint(o, x + ((k & 1) ? 1.0f : -1.0f), (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
        const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& s : sides)
            addface(o, {first + s[0], first + s[1], first + s[2], first + s[3]});
    }

    static void setkey(zt_tobj3d* o, int index, float x, float y, float z, float rz, float rw)
    {
        const zt_teng3dquatern key = {x, y, z, 0.0f, 0.0f, rz, rw};
        zt_obj3d_insertquaternanim(o, index, &key);
    }
};

TEST_F(ZtScn3dOpTest, ARepairOfAFacelessSceneLeavesTheDefaultMaterial)
{
    addmaterial("unused");
    addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zt_scn3d_check(scene);
    EXPECT_EQ(scene->nbobj3d, 0);
    EXPECT_EQ(scene->nbroot, 0);
    ASSERT_EQ(scene->nbmaterial, 1);
    const zt_tbitmap* picture = scene->material[0].bitmap;
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->name, "Nullpicture");
    EXPECT_EQ(picture->sizex, 8);
    EXPECT_EQ(picture->sizey, 8);
    EXPECT_EQ(picture->bitpixel, 8);
    EXPECT_EQ(picture->picture[7 * 8 + 5], 4 * 5 * 7);
}

TEST_F(ZtScn3dOpTest, TheRepairHoldsChannelsAndMaterialIndicesToTheScene)
{
    for (const char* name : {"a", "b", "c"})
        addmaterial(name);
    zt_tobj3d* o = addnamed("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    o->face[0].nbchannel = 0;
    const uint32_t slots[4] = {7, uint32_t(-4), 1, 2};
    for (int c = 0; c < 4; c++)
        o->face[0].material[c] = slots[c];
    o->face[1].nbchannel = 9;
    o->face[1].material[0] = 1; // every material stays in use
    zt_scn3d_check(scene);
    ASSERT_EQ(scene->nbmaterial, 3);
    EXPECT_EQ(obj(0)->face[0].nbchannel, 1);
    EXPECT_EQ(obj(0)->face[1].nbchannel, 4);
    EXPECT_EQ(obj(0)->face[0].material[0], 2u);
    EXPECT_EQ(obj(0)->face[0].material[1], 0u);
    EXPECT_EQ(obj(0)->face[0].material[2], 1u);
}

TEST_F(ZtScn3dOpTest, RootAndObjectQueries)
{
    addnamed("Alpha", {});
    addnamed("beta", {});
    addnamed("gamma", {});
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_linkobj3d(scene, 2, 1);
    zt_scn3d_linkobj3d(scene, 0, 2); // under its own descendant: refused
    EXPECT_EQ(obj(0)->parent, -1);
    EXPECT_EQ(zt_scn3d_getnbparentobj3d(scene), 1);
    EXPECT_EQ(zt_scn3d_getindexedparentobj3d(scene, 0), 0);
    EXPECT_EQ(zt_scn3d_getindexedparentobj3d(scene, 1), -1);
    EXPECT_EQ(zt_scn3d_getindexedparentobj3d(scene, -1), -1);
    EXPECT_EQ(zt_scn3d_getnbobj3d(scene), 3);
    EXPECT_EQ(zt_scn3d_getindexedobj3d(scene, 2), obj(2));
    EXPECT_EQ(zt_scn3d_getindexedobj3d(scene, 3), nullptr);
    EXPECT_EQ(zt_scn3d_getnamedobj3d(scene, "BETA"), obj(1));
    EXPECT_EQ(zt_scn3d_getnamedobj3d(scene, "delta"), nullptr);
    EXPECT_EQ(zt_scn3d_getobj3dindex(scene, obj(2)), 2);
    EXPECT_EQ(zt_scn3d_getobj3dparent(scene, 2), 1);
    EXPECT_EQ(zt_scn3d_getobj3dparent(scene, 3), -1);
    EXPECT_EQ(zt_scn3d_getobj3dnbchild(scene, -1), 1);
    EXPECT_EQ(zt_scn3d_getobj3dnbchild(scene, 1), 1);
    EXPECT_EQ(zt_scn3d_getobj3dnbchild(scene, -2), 0);
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, 1, 0), 2);
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, -1, 0), 0);
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, 1, 1), 0) << "past the end of the list";
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, 1, -1), -1);
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, -2, 0), -1);
    EXPECT_EQ(zt_scn3d_getobj3dchild(scene, 3, 0), -1);

    zt_tscn3d* other = zt_scn3d_new();
    zt_scn3d_insertobj3d(other, "x", 0, 0, 0);
    EXPECT_EQ(zt_scn3d_getobj3dindex(scene, &other->obj3d[0]), 0) << "an object of another scene";
    zt_scn3d_free(other);

    EXPECT_EQ(zt_scn3d_getnbobj3d(nullptr), 0);
    EXPECT_EQ(zt_scn3d_getindexedobj3d(nullptr, 0), nullptr);
    EXPECT_EQ(zt_scn3d_getobj3dindex(nullptr, obj(0)), 0);
    EXPECT_EQ(zt_scn3d_getobj3dparent(nullptr, 0), -1);
    EXPECT_EQ(zt_scn3d_getobj3dnbchild(nullptr, -1), 0);
    EXPECT_EQ(zt_scn3d_getobj3dchild(nullptr, -1, 0), -1);
}

// Two triangles sharing the edge (1,0,0)-(0,1,0), the last edge of the first and the first edge
// of the second, the second's far corner in the plane or raised to a right angle.
struct tngoncase
{
    int level;
    float farz;
    uint32_t material;
    int faces;
};

TEST_F(ZtScn3dOpTest, NeighbouringTrianglesOfOneShadingMergeIntoAQuadrangle)
{
    const float up = std::sqrt(0.5f);
    const tngoncase cases[] = {
        {0, 0.0f, 0, 1}, {1, 0.0f, 0, 1}, {2, 0.0f, 0, 1}, // coplanar: at every level
        {0, 0.0f, 1, 2}, {1, 0.0f, 1, 2}, {2, 0.0f, 1, 2}, // another material: apart
        {0, up, 0, 2},   {1, up, 0, 2},   {2, up, 0, 2},   // a right angle: apart
    };
    addmaterial("a");
    addmaterial("b");
    for (const tngoncase& c : cases) {
        const float farxy = c.farz == 0.0f ? 1.0f : 0.5f;
        zt_tobj3d* o = addobj3d({{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {farxy, farxy, c.farz}});
        addface(o, {0, 1, 2});
        addface(o, {3, 4, 5});
        for (int f = 0; f < 2; f++)
            for (int corner = 0; corner < 3; corner++) {
                const zt_tobj3dpoint& p = o->pointsrc3d[o->pointface[3 * f + corner].point];
                zt_obj3d_setpointfacecoordmap(o, f, 0, corner, p.x * 255.0f, p.y * 255.0f);
            }
        o->face[1].material[0] = c.material;
        zt_scn3d_ngonify(scene, c.level);
        ASSERT_EQ(scene->nbobj3d, 1);
        EXPECT_EQ(obj(0)->nbface, c.faces) << "level " << c.level << " far z " << c.farz << " material " << c.material;
        if (c.faces == 1) {
            EXPECT_EQ(obj(0)->face[0].nbpointface, 4);
            EXPECT_EQ(obj(0)->nbpoint, 4) << "welded";
        }
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

// Copies of the two triangles of a square, stacked on its four points, in turns or all of one
// kind first: they merge in pairs into squares, which, stacked alike, merge no more, and the one
// triangle left over stays, at every level.
TEST_F(ZtScn3dOpTest, TrianglesStackedOnFewPointsMergeInPairs)
{
    constexpr int kCopies = 300;
    for (const bool turns : {true, false})
        for (const int level : {0, 1, 2}) {
            zt_tobj3d* o = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
            for (int k = 0; k < 2 * kCopies + 1; k++)
                addface(o, (turns ? k % 2 == 0 : k < kCopies + 1) ? std::initializer_list<int>{0, 1, 2}
                                                                  : std::initializer_list<int>{0, 2, 3});
            zt_scn3d_ngonify(scene, level);
            ASSERT_EQ(scene->nbobj3d, 1);
            ASSERT_EQ(obj(0)->nbface, kCopies + 1) << level;
            int squares = 0;
            for (int f = 0; f < obj(0)->nbface; f++)
                squares += obj(0)->face[f].nbpointface == 4 ? 1 : 0;
            EXPECT_EQ(squares, kCopies) << level;
            zt_scn3d_deleteobj3d(scene, 0);
        }
}

TEST_F(ZtScn3dOpTest, AFanOfTrianglesBecomesOnePolygonAtEveryLevel)
{
    // The fan (0, k, k+1) of a regular pentagon, each triangle over its own points; a merged pair
    // is tried again against the faces before it.
    for (const int level : {0, 1, 2}) {
        zt_tobj3d* o = addobj3d();
        for (int k = 1; k <= 3; k++)
            for (const int corner : {0, k, k + 1}) {
                const float a = 2.0f * kPi * float(corner) / 5.0f;
                zt_obj3d_insertpoint(o, std::cos(a), std::sin(a), 0.0f);
            }
        for (int f = 0; f < 3; f++) {
            addface(o, {3 * f, 3 * f + 1, 3 * f + 2});
            for (int corner = 0; corner < 3; corner++) {
                const zt_tobj3dpoint& p = o->pointsrc3d[3 * f + corner];
                zt_obj3d_setpointfacecoordmap(o, f, 0, corner, p.x * 255.0f, p.y * 255.0f);
            }
        }
        zt_scn3d_ngonify(scene, level);
        ASSERT_EQ(scene->nbobj3d, 1);
        ASSERT_EQ(obj(0)->nbface, 1) << level;
        EXPECT_EQ(obj(0)->face[0].nbpointface, 5) << level;
        EXPECT_EQ(obj(0)->nbpoint, 5) << level;
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

TEST_F(ZtScn3dOpTest, ACoplanarMergeTurnsItsCornersUntilTheFanIsFlat)
{
    // An arrowhead split along the diagonal from its notch R: the merged polygon X, R, Z, Y folds
    // over from X and is kept only at level 1, which starts it at R; level 2 does not try the
    // shared edge, the middle one of the first triangle.
    const int faces[] = {2, 1, 2};
    for (const int level : {0, 1, 2}) {
        zt_tobj3d* o = addobj3d({{-2, -1, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, -1, 0}});
        for (int f = 0; f < 2; f++) {
            addface(o, {3 * f, 3 * f + 1, 3 * f + 2});
            for (int corner = 0; corner < 3; corner++) {
                const zt_tobj3dpoint& p = o->pointsrc3d[3 * f + corner];
                zt_obj3d_setpointfacecoordmap(o, f, 0, corner, p.x * 255.0f, p.y * 255.0f);
            }
        }
        zt_scn3d_ngonify(scene, level);
        ASSERT_EQ(scene->nbobj3d, 1);
        ASSERT_EQ(obj(0)->nbface, faces[level]) << level;
        if (faces[level] == 1) {
            EXPECT_EQ(obj(0)->face[0].nbpointface, 4);
            float x = 1, y = 1, z = 1;
            zt_obj3d_getpointface(obj(0), 0, 0, &x, &y, &z);
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, 0.0f) << "the notch comes first";
        }
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

TEST_F(ZtScn3dOpTest, MergedPolygonsStopAt256Corners)
{
    for (const int corners : {255, 256}) {
        // A convex polygon on a circle, and a triangle outside its first edge.
        zt_tobj3d* o = addobj3d();
        std::vector<int> ring;
        for (int k = 0; k < corners; k++) {
            const float a = 2.0f * kPi * float(k) / float(corners);
            zt_obj3d_insertpoint(o, 100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f);
        }
        const zt_tobj3dpoint p0 = o->pointsrc3d[0], p1 = o->pointsrc3d[1];
        zt_obj3d_insertpoint(o, p1.x, p1.y, 0.0f);
        zt_obj3d_insertpoint(o, p0.x, p0.y, 0.0f);
        zt_obj3d_insertpoint(o, 2.0f * (p0.x + p1.x) / 2.0f, 2.0f * (p0.y + p1.y) / 2.0f, 0.0f);
        zt_obj3d_insertface(o, 0, 1, 2);
        for (int k = 3; k < corners; k++) {
            zt_tobj3dpointface* corner =
                zt_array_insertcell(&o->nbpointface, &o->pointface, o->nbpointface, "test", __LINE__);
            corner->point = uint32_t(k);
            o->face[0].nbpointface++;
        }
        zt_obj3d_insertface(o, corners, corners + 1, corners + 2);
        zt_scn3d_ngonify(scene, 0);
        ASSERT_EQ(scene->nbobj3d, 1);
        EXPECT_EQ(obj(0)->nbface, corners == 255 ? 1 : 2) << corners;
        EXPECT_EQ(obj(0)->face[0].nbpointface, corners == 255 ? 256 : corners) << corners;
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

// A grid of cells x cells squares of 1, each cut into two triangles over the grid's shared points
// (as the weld leaves an imported mesh), flat or rolling, mapped by position. With reversed, the
// faces' corners lie in the corner array last face first.
void addgrid(zt_tobj3d* o, int cells, bool rolling, bool reversed)
{
    for (int y = 0; y <= cells; y++)
        for (int x = 0; x <= cells; x++)
            zt_obj3d_insertpoint(o, float(x), float(y),
                                 rolling ? 0.5f * std::sin(0.3f * x) * std::cos(0.2f * y) : 0.0f);
    const auto at = [cells](int x, int y) { return x + y * (cells + 1); };
    for (int y = 0; y < cells; y++)
        for (int x = 0; x < cells; x++) {
            zt_obj3d_insertface(o, at(x, y), at(x + 1, y), at(x + 1, y + 1));
            zt_obj3d_insertface(o, at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    for (int f = 0; f < o->nbface; f++)
        for (int k = 0; k < 3; k++) {
            const zt_tobj3dpoint& p = o->pointsrc3d[o->pointface[3 * f + k].point];
            zt_obj3d_setpointfacecoordmap(o, f, 0, k, 16.0f * p.x, 16.0f * p.y);
        }
    if (!reversed)
        return;
    const std::vector<zt_tobj3dpointface> corners(o->pointface, o->pointface + o->nbpointface);
    for (int f = 0; f < o->nbface; f++) {
        const int to = 3 * (o->nbface - 1 - f);
        std::copy_n(corners.begin() + 3 * f, 3, o->pointface + to);
        o->face[f].firstpointface = uint32_t(to);
    }
}

// FNV-1a over the object's points, faces (all but the frame's depth key) and corners.
uint64_t digest(const zt_tobj3d& o)
{
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](const void* data, size_t size) {
        for (size_t k = 0; k < size; k++) {
            hash ^= static_cast<const uint8_t*>(data)[k];
            hash *= 1099511628211ull;
        }
    };
    add(&o.nbpoint, sizeof o.nbpoint);
    for (int p = 0; p < o.nbpoint; p++)
        add(&o.pointsrc3d[p], sizeof(zt_tobj3dpoint));
    add(&o.nbface, sizeof o.nbface);
    for (int f = 0; f < o.nbface; f++) {
        zt_tobj3dface face = o.face[f];
        face.depth = 0;
        add(&face.flag, offsetof(zt_tobj3dface, depth));
        add(&face.firstpointface, sizeof face - offsetof(zt_tobj3dface, firstpointface));
    }
    add(&o.nbpointface, sizeof o.nbpointface);
    for (int k = 0; k < o.nbpointface; k++)
        add(&o.pointface[k], sizeof(zt_tobj3dpointface));
    return hash;
}

// Grids merged into polygons at levels 0 and 1 give, point for point and corner for corner, the
// scene the merging gave when it removed each merged pair from the arrays at once. The flat grid
// of 64 x 64 cells leaves enough merged faces behind to be removed while the merging goes on.
TEST_F(ZtScn3dOpTest, GridsMergeIntoTheSamePolygonsAsEver)
{
    struct tcase
    {
        int cells;
        bool rolling;
        bool reversed;
        int level;
        int faces;
        uint64_t digest;
    };
    const tcase cases[] = {
        {64, false, false, 0, 64, 0x3a02a800dc47ce64ull}, {64, false, false, 1, 64, 0x3a02a800dc47ce64ull},
        {24, true, false, 0, 552, 0x095537a01e81c49dull}, {24, true, false, 1, 144, 0xde72630036580710ull},
        {24, false, true, 1, 12, 0x9752f9be56ce7dc3ull},
    };
    for (const tcase& c : cases) {
        addgrid(addobj3d(), c.cells, c.rolling, c.reversed);
        zt_scn3d_ngonify(scene, c.level);
        ASSERT_EQ(scene->nbobj3d, 1);
        EXPECT_EQ(obj(0)->nbface, c.faces) << c.cells << (c.rolling ? " rolling" : " flat") << " level " << c.level;
        EXPECT_EQ(digest(*obj(0)), c.digest) << c.cells << (c.rolling ? " rolling" : " flat") << " level " << c.level;
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

// What the faces of the scene cover as they are drawn, by the fan (0, k + 1, k + 2) of each:
// the summed area of the fan triangles, and the summed and the signed area of their shadows
// on the x-y plane.
struct tcover
{
    double area = 0;
    double shadow = 0;
    double signedshadow = 0;
};

tcover fancover(zt_tscn3d* scene)
{
    const std::vector<zt_testtriangle> triangles = zt_testscenetriangles(scene);
    return {zt_testarea(triangles), zt_testshadow(triangles, 2, false), zt_testshadow(triangles, 2, true)};
}

// The unit squares (x, y) of a shape, each cut into two triangles over the shape's shared points
// (as the weld leaves an imported mesh), on one diagonal or the other and each triangle starting
// at another of its corners, mapped by position; z is the height of the point.
void addcells(zt_tobj3d* o, const std::vector<std::array<int, 2>>& cells, float (*height)(int, int))
{
    std::vector<std::array<int, 2>> points;
    const auto at = [&](int x, int y) {
        const auto found = std::find(points.begin(), points.end(), std::array<int, 2>{x, y});
        if (found != points.end())
            return int(found - points.begin());
        points.push_back({x, y});
        zt_obj3d_insertpoint(o, float(x), float(y), height(x, y));
        return int(points.size()) - 1;
    };
    for (const auto& [x, y] : cells) {
        const int a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
        const std::array<std::array<int, 3>, 2> split =
            (x + 2 * y) % 3 == 0 ? std::array<std::array<int, 3>, 2>{{{a, b, d}, {b, c, d}}}
                                 : std::array<std::array<int, 3>, 2>{{{a, b, c}, {a, c, d}}};
        for (size_t t = 0; t < 2; t++) {
            const int turn = (x + y + int(t)) % 3;
            const std::array<int, 3>& p = split[t];
            zt_obj3d_insertface(o, p[size_t(turn)], p[size_t(turn + 1) % 3], p[size_t(turn + 2) % 3]);
        }
    }
    for (int f = 0; f < o->nbface; f++)
        for (int k = 0; k < 3; k++) {
            const zt_tobj3dpoint& p = o->pointsrc3d[o->pointface[3 * f + k].point];
            zt_obj3d_setpointfacecoordmap(o, f, 0, k, 16.0f * p.x, 16.0f * p.y);
        }
}

float flat(int, int) { return 0.0f; }
float rolling(int x, int y) { return 0.5f * std::sin(0.3f * float(x)) * std::cos(0.2f * float(y)); }

// Faces merged into polygons whose fans cover them once at every level: flat shapes with reflex
// corners and holes keep their area, and the polygons of a rolling height field cast one shadow.
TEST_F(ZtScn3dOpTest, MergedPolygonsAreCoveredOnceByTheirFans)
{
    struct tcase
    {
        const char* name;
        std::vector<std::array<int, 2>> cells;
        float (*height)(int, int);
    };
    const auto block = [](int x0, int y0, int w, int h, std::vector<std::array<int, 2>> cells) {
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++)
                cells.push_back({x, y});
        return cells;
    };
    std::vector<std::array<int, 2>> ring = block(0, 0, 5, 5, {});
    ring.erase(std::remove_if(ring.begin(), ring.end(),
                              [](const std::array<int, 2>& c) { return c[0] % 4 != 0 && c[1] % 4 != 0; }),
               ring.end());
    const tcase cases[] = {
        {"an L of 5 squares", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, flat},
        {"an L of 12 squares", block(0, 2, 2, 2, block(0, 0, 4, 2, {})), flat},
        {"a U", block(0, 1, 1, 3, block(4, 1, 1, 3, block(0, 0, 5, 1, {}))), flat},
        {"a ring around a hole", ring, flat},
        {"a staircase", block(0, 0, 6, 1, block(0, 1, 4, 1, block(0, 2, 2, 1, {}))), flat},
        {"a rolling field", block(0, 0, 12, 12, {}), rolling},
    };
    for (const tcase& c : cases)
        for (const int level : {0, 1, 2}) {
            addcells(addobj3d(), c.cells, c.height);
            const tcover before = fancover(scene);
            zt_scn3d_ngonify(scene, level);
            ASSERT_EQ(scene->nbobj3d, 1);
            EXPECT_LT(obj(0)->nbface, 2 * int(c.cells.size())) << c.name << " level " << level << ": none merged";
            const tcover after = fancover(scene);
            EXPECT_NEAR(after.shadow, before.shadow, 1e-4) << c.name << " level " << level;
            EXPECT_NEAR(after.signedshadow, before.signedshadow, 1e-4) << c.name << " level " << level;
            if (c.height == flat) {
                EXPECT_NEAR(after.area, before.area, 1e-4) << c.name << " level " << level;
            }
            zt_scn3d_deleteobj3d(scene, 0);
        }
}

// Polygons split into triangles: n - 2 of them, over the polygon's corners. A polygon whose fan
// covers it keeps its fan; any other simple one is covered once, every triangle turning its way
// (the shadows along its normal add up to its area counted with or without their sign). One
// that crosses itself is still split, into triangles of its corners.
TEST(ZtScn3dSplitPolygon, TrianglesCoverThePolygonOnce)
{
    struct tcase
    {
        const char* name;
        std::vector<std::array<float, 3>> corners;
        bool fan;    // the fan is kept
        bool simple; // covered once
    };
    std::vector<std::array<float, 3>> star, comb, spiral, big;
    for (int k = 0; k < 10; k++) {
        const float r = k % 2 == 0 ? 4.0f : 1.5f;
        star.push_back({r * std::cos(kPi / 5 * float(k)), r * std::sin(kPi / 5 * float(k)), 0.0f});
    }
    for (int k = 0; k < 5; k++) // teeth up from a bar, left to right
        comb.insert(comb.end(), {{2.0f * float(k), 1.0f, 0.0f}, {2.0f * float(k) + 0.5f, 4.0f, 0.0f},
                                 {2.0f * float(k) + 1.0f, 1.0f, 0.0f}});
    comb.insert(comb.end(), {{9.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
    std::rotate(comb.begin(), comb.begin() + 2, comb.end());
    for (int k = 0; k <= 40; k++) { // a band wound one and a half turns round, out and back in
        const float a = 0.25f * float(k);
        spiral.push_back({(2.0f + 0.3f * a) * std::cos(a), (2.0f + 0.3f * a) * std::sin(a), 0.0f});
    }
    for (int k = 40; k >= 0; k--) {
        const float a = 0.25f * float(k);
        spiral.push_back({(2.6f + 0.3f * a) * std::cos(a), (2.6f + 0.3f * a) * std::sin(a), 0.0f});
    }
    for (int k = 0; k < 600; k++) { // many notches
        const float r = k % 2 == 0 ? 100.0f : 60.0f + float(k % 7);
        big.push_back({r * std::cos(2 * kPi / 600 * float(k)), 0.0f, r * std::sin(2 * kPi / 600 * float(k))});
    }
    const tcase cases[] = {
        {"a convex pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}}, true, true},
        {"a square with corners along its sides", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}},
         true, true},
        {"an L fanned from its reflex corner", {{1, 1, 0}, {1, 3, 0}, {0, 3, 0}, {0, 0, 0}, {3, 0, 0}, {3, 1, 0}}, true,
         true},
        {"an L from a far corner", {{0, 3, 0}, {0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}}, false, true},
        {"an L along straight sides, clockwise",
         {{0, 2, 0}, {0, 3, 0}, {1, 3, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}},
         false, true},
        {"an L bent out of its plane", {{0, 3, 0.3f}, {0, 0, 0}, {3, 0, 0.2f}, {3, 1, 0}, {1, 1, 0.1f}, {1, 3, 0}},
         false, true},
        {"a star", star, false, true},
        {"a comb", comb, false, true},
        {"a spiral band", spiral, false, true},
        {"600 corners with notches", big, false, true},
        {"two squares touching at a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}}, false, true},
        {"corners on a line, no area", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}}, true, false},
        {"a bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {1, 3, 0}}, false, false},
    };
    for (const tcase& c : cases) {
        const int n = int(c.corners.size());
        std::vector<int32_t> triangles(size_t(3 * (n - 2)), -1);
        zt_scn3d_splitpolygon(c.corners[0].data(), n, triangles.data());
        for (int32_t corner : triangles)
            ASSERT_TRUE(corner >= 0 && corner < n) << c.name;
        if (c.fan) {
            for (int k = 0; k + 2 < n; k++)
                EXPECT_EQ((std::vector<int32_t>{triangles.begin() + 3 * k, triangles.begin() + 3 * k + 3}),
                          (std::vector<int32_t>{0, k + 1, k + 2}))
                    << c.name;
        }
        if (!c.simple)
            continue;
        // The polygon's normal and area by Newell's sums, and the triangles' shadows along it.
        const auto point = [&](int k) {
            const std::array<float, 3>& p = c.corners[size_t(k)];
            return std::array<double, 3>{p[0], p[1], p[2]};
        };
        const auto turn = [&](int a, int b, int d) { return zt_testturn({point(a), point(b), point(d)}); };
        std::array<double, 3> normal{};
        for (int k = 1; k + 1 < n; k++)
            for (size_t a = 0; a < 3; a++)
                normal[a] += turn(0, k, k + 1)[a];
        const double area = std::hypot(normal[0], normal[1], normal[2]);
        double shadow = 0, signedshadow = 0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const std::array<double, 3> n3 = turn(triangles[t], triangles[t + 1], triangles[t + 2]);
            const double along = (n3[0] * normal[0] + n3[1] * normal[1] + n3[2] * normal[2]) / area;
            shadow += std::fabs(along);
            signedshadow += along;
        }
        EXPECT_NEAR(signedshadow, area, 1e-6 * area) << c.name;
        EXPECT_NEAR(shadow, area, 1e-6 * area) << c.name;
    }
}

using tring = std::vector<std::array<float, 3>>;

// The outline of unit squares of a 6 x 6 grid joined along the sides of a tree that grows from a
// square at random (a fixed sequence of the seed), walked with the squares on its left. Squares
// side by side that the tree does not join stay apart by a slit of no width, so the outline
// passes their common corners, and sides, twice; its area is the count of squares.
tring treeoutline(uint32_t seed, int squares)
{
    constexpr int kSide = 6;
    const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; // across the bottom, right, top, left side
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(below));
    };
    std::vector<std::array<int, 4>> child(kSide * kSide, {-1, -1, -1, -1}); // by side
    std::vector<bool> in(kSide * kSide, false);
    const int root = next(kSide * kSide);
    in[size_t(root)] = true;
    std::vector<std::array<int, 2>> frontier; // a square and a side
    for (int s = 0; s < 4; s++)
        frontier.push_back({root, s});
    for (int count = 1; count < squares && !frontier.empty();) {
        const size_t pick = size_t(next(int(frontier.size())));
        const auto [square, side] = frontier[pick];
        frontier[pick] = frontier.back();
        frontier.pop_back();
        const int x = square % kSide + step[side][0], y = square / kSide + step[side][1];
        if (x < 0 || y < 0 || x >= kSide || y >= kSide || in[size_t(x + kSide * y)])
            continue;
        in[size_t(x + kSide * y)] = true;
        child[size_t(square)][size_t(side)] = x + kSide * y;
        count++;
        for (int s = 0; s < 4; s++)
            frontier.push_back({x + kSide * y, s});
    }
    tring outline;
    const std::function<void(int, int)> walk = [&](int square, int entered) {
        const float x = float(square % kSide), y = float(square / kSide);
        const std::array<float, 3> corner[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
        for (int k = entered < 0 ? 0 : 1; k < 4; k++) {
            const int side = (entered < 0 ? 0 : entered) + k;
            if (child[size_t(square)][size_t(side % 4)] >= 0)
                walk(child[size_t(square)][size_t(side % 4)], (side + 2) % 4);
            else
                outline.push_back(corner[side % 4]);
        }
    };
    walk(root, -1);
    return outline;
}

// The number of the triangles that hold the point (x, y) inside, and the number of times the ring
// winds round it, counted counter-clockwise.
int covering(const std::vector<zt_testtriangle>& triangles, double x, double y)
{
    int count = 0;
    for (const zt_testtriangle& t : triangles) {
        const auto side = [&](size_t a, size_t b) {
            return (t[b][0] - t[a][0]) * (y - t[a][1]) - (t[b][1] - t[a][1]) * (x - t[a][0]);
        };
        const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
        count += (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0) ? 1 : 0;
    }
    return count;
}

int winding(const tring& ring, double x, double y)
{
    int turns = 0;
    for (size_t k = 0; k < ring.size(); k++) {
        const std::array<float, 3>& a = ring[k];
        const std::array<float, 3>& b = ring[(k + 1) % ring.size()];
        const double side = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        if (a[1] <= y && b[1] > y && side > 0)
            turns++;
        else if (a[1] > y && b[1] <= y && side < 0)
            turns--;
    }
    return turns;
}

// Polygons that pass a place twice: a spike of no width out of a square or into it, a frame whose
// hole a bridge of no width joins to its outside, and outlines of squares along trees, which have
// many such places and slits. From every corner as the first and in either winding, the
// triangles cover the polygon once: every point of a lattice that misses their sides lies in as
// many triangles as the polygon winds round it (1 inside, 0 outside), and no triangle turns
// against the polygon, whose area they add up to.
TEST(ZtScn3dSplitPolygon, PolygonsThatPassAPlaceTwiceAreCoveredOnceFromEveryCorner)
{
    struct tcase
    {
        std::string name;
        tring corners;
    };
    const auto plane = [](std::initializer_list<std::array<float, 2>> corners) {
        tring ring;
        for (const auto& [x, y] : corners)
            ring.push_back({x, y, 0.0f});
        return ring;
    };
    std::vector<tcase> cases = {
        {"a square with a spike out", plane({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 8}, {2, 4}, {0, 4}})},
        {"a square with a spike in", plane({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {2, 4}, {0, 4}})},
        {"a frame joined to its hole",
         plane({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}})},
        {"a frame joined to its hole from a side",
         plane({{0, 0}, {10, 0}, {10, 5}, {7, 5}, {7, 3}, {3, 3}, {3, 7}, {7, 7}, {7, 5}, {10, 5}, {10, 10}, {0, 10}})},
    };
    for (uint32_t seed = 1; seed <= 12; seed++)
        cases.push_back({"a tree of squares, seed " + std::to_string(seed), treeoutline(seed, 3 + int(seed))});
    for (const tcase& c : cases) {
        const int n = int(c.corners.size());
        std::array<double, 3> normal{};
        for (int k = 1; k + 1 < n; k++) {
            const auto& p = c.corners;
            const zt_testtriangle t = {{{p[0][0], p[0][1], p[0][2]},
                                        {p[size_t(k)][0], p[size_t(k)][1], p[size_t(k)][2]},
                                        {p[size_t(k) + 1][0], p[size_t(k) + 1][1], p[size_t(k) + 1][2]}}};
            normal[2] += zt_testturn(t)[2];
        }
        const double area = std::fabs(normal[2]) / 2;
        ASSERT_GT(area, 0) << c.name;
        std::vector<std::array<double, 2>> points;
        for (int x = -1; x < 10; x++)
            for (int y = -1; y < 10; y++)
                if (winding(c.corners, x + 0.5, y + 0.5) != 0 || (x + y) % 3 == 0)
                    points.insert(points.end(), {{x + 0.27, y + 0.61}, {x + 0.73, y + 0.39}});
        for (const bool reversed : {false, true})
            for (int first = 0; first < n; first++) {
                tring ring = c.corners;
                if (reversed)
                    std::reverse(ring.begin(), ring.end());
                std::rotate(ring.begin(), ring.begin() + first, ring.end());
                std::vector<int32_t> split(size_t(3 * (n - 2)), -1);
                zt_scn3d_splitpolygon(ring[0].data(), n, split.data());
                std::vector<zt_testtriangle> triangles;
                for (size_t k = 0; k < split.size(); k += 3) {
                    zt_testtriangle t;
                    for (size_t j = 0; j < 3; j++) {
                        ASSERT_TRUE(split[k + j] >= 0 && split[k + j] < n);
                        const std::array<float, 3>& p = ring[size_t(split[k + j])];
                        t[j] = {p[0], p[1], p[2]};
                    }
                    triangles.push_back(t);
                }
                SCOPED_TRACE(c.name + (reversed ? ", clockwise" : "") + ", from corner " + std::to_string(first));
                EXPECT_EQ(zt_testshadow(triangles, 2, false), area);
                EXPECT_EQ(std::fabs(zt_testshadow(triangles, 2, true)), area);
                int missed = 0; // points in each unit square on either side of its diagonals, off every side
                for (const auto& [x, y] : points)
                    missed += covering(triangles, x, y) != std::abs(winding(ring, x, y)) ? 1 : 0;
                EXPECT_EQ(missed, 0);
            }
    }
}

TEST_F(ZtScn3dOpTest, TrianglifySplitsPolygonsIntoFansKeepingTheirShading)
{
    addmaterial("a");
    addmaterial("b");
    zt_tobj3d* o = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 2, 0}, {0, 1, 0}});
    addface(o, {0, 1, 2, 3, 4});
    o->face[0].material[0] = 1;
    o->face[0].render[0] = 19;
    o->face[0].flag |= ZT_OBJ3D_FACETWOSIDED | 0x100;
    o->face[0].smoothinggroup = 7;
    zt_obj3d_setpointfacecoordmap(o, 0, 0, 3, 12.0f, 34.0f);
    output().clear();
    zt_scn3d_trianglify(scene);
    EXPECT_TRUE(output().printed("Trianglifying..."));
    ASSERT_EQ(scene->nbobj3d, 1);
    ASSERT_EQ(obj(0)->nbface, 3);
    EXPECT_EQ(obj(0)->nbpoint, 5) << "welded";
    for (int f = 0; f < 3; f++) {
        const zt_tobj3dface& face = obj(0)->face[f];
        EXPECT_EQ(face.nbpointface, 3);
        EXPECT_EQ(face.material[0], 1u);
        EXPECT_EQ(face.render[0], 19);
        EXPECT_EQ(face.smoothinggroup, 7);
        EXPECT_EQ(face.flag & (ZT_OBJ3D_FACETWOSIDED | 0x100), ZT_OBJ3D_FACETWOSIDED | 0x100);
    }
    // The fan (0, 2, 3) carries the fourth corner's coordinates at its third corner.
    float u = 0, v = 0;
    zt_obj3d_getpointfacecoordmap(obj(0), 1, 0, 2, &u, &v);
    EXPECT_EQ(u, 12.0f);
    EXPECT_EQ(v, 34.0f);
}

TEST_F(ZtScn3dOpTest, CleaningRenderModesDropsMissingAlpha)
{
    struct tcase
    {
        int mode;
        int alpha;      // of the channel colour
        bool withalpha; // of the picture
        int expected;
    };
    const tcase cases[] = {
        {13, 255, true, 12},  {13, 128, false, 13}, {20, 255, true, 19},  {17, 128, false, 12},
        {17, 128, true, 17},  {18, 255, false, 12}, {18, 128, false, 13}, {18, 128, true, 18},
        {24, 128, false, 19}, {25, 255, false, 19}, {25, 128, false, 20}, {12, 128, false, 12},
    };
    const int plain = addmaterial("plain");
    const int alpha = addmaterial("alpha");
    zt_bitmap_free(scene->material[alpha].bitmap);
    scene->material[alpha].bitmap = zt_bitmap_create("alpha", 8, 8, 8);
    zt_bitmap_setpalette(scene->material[alpha].bitmap, 0, 128, 0, 0, 0);
    ASSERT_EQ(zt_bitmap_isalphapresent(scene->material[plain].bitmap), 0);
    ASSERT_NE(zt_bitmap_isalphapresent(scene->material[alpha].bitmap), 0);
    zt_tobj3d* o = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    for (const tcase& c : cases) {
        const int f = addface(o, {0, 1, 2});
        o->face[f].render[0] = uint8_t(c.mode);
        o->face[f].color[0][0] = uint8_t(c.alpha);
        o->face[f].material[0] = uint32_t(c.withalpha ? alpha : plain);
    }
    o->face[0].material[1] = 5;
    output().clear();
    zt_scn3d_cleanupfacematerial(scene);
    int changed = 0;
    for (size_t f = 0; f < std::size(cases); f++) {
        const zt_tobj3dface& face = obj(0)->face[f];
        EXPECT_EQ(face.render[0], cases[f].expected) << cases[f].mode << " " << cases[f].alpha;
        if (cases[f].expected == cases[f].mode)
            continue;
        EXPECT_EQ(face.flag & ZT_OBJ3D_FACESORTED, uint32_t(zt_render_flag[face.render[0]]) & ZT_OBJ3D_FACESORTED);
        changed++;
    }
    EXPECT_EQ(obj(0)->face[0].material[1], 1u);
    EXPECT_TRUE(output().printed("Number of face error found:" + std::to_string(changed)));
}

TEST_F(ZtScn3dOpTest, ExplodingTwoCubesSplitsOffTheCubeOfFaceZero)
{
    zt_field_insertkey(zt_sys_getfield(), "importer_optimizationlevel", "0", "int1");
    for (const char* level : {"0", "2"}) {
        zt_field_setnamedkeyvalue(zt_sys_getfield(), "importer_optimizationlevel", level);
        zt_tobj3d* o = addobj3d();
        zt_obj3d_setname(o, "cubes");
        addcube(o, 0.0f);
        addcube(o, 20.0f);
        output().clear();
        zt_scn3d_explodeobj3d(scene, 0, 5.0f);
        EXPECT_TRUE(output().printed("Exploding object..."));
        EXPECT_TRUE(output().printed("cubes"));
        ASSERT_EQ(scene->nbobj3d, 2) << level;
        EXPECT_STREQ(obj(1)->name, "cubes_exploded0");
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(obj(i)->nbface, 6);
            EXPECT_EQ(obj(i)->nbpoint, 8);
        }
        EXPECT_NEAR(obj(1)->pos[0], 0.0f, 1e-5f) << "the cube of face 0, pivot centred";
        EXPECT_NEAR(obj(0)->pos[0], 20.0f, 1e-5f);
        EXPECT_EQ(scene->nbroot, 2);
        zt_scn3d_deleteobj3d(scene, 1);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

TEST_F(ZtScn3dOpTest, ExplodingNeedsADistanceAboveOne)
{
    zt_tobj3d* o = addobj3d();
    addcube(o, 0.0f);
    addcube(o, 20.0f);
    zt_scn3d_explodeobj3d(scene, 0, 1.0f);
    zt_scn3d_explodeobj3d(scene, 1, 5.0f);
    zt_scn3d_explodeobj3d(nullptr, 0, 5.0f);
    EXPECT_EQ(scene->nbobj3d, 1);
    EXPECT_EQ(obj(0)->nbface, 12);
}

TEST_F(ZtScn3dOpTest, MergingCopiesObjectsAndReindexesMaterialsByPictureName)
{
    addmaterial("a");
    addmaterial("b");
    addnamed("first", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zt_tscn3d* source = zt_scn3d_new();
    zt_scn3d_insertmaterial3d(source, zt_bitmap_create("B", 8, 8, 16), 1);
    zt_scn3d_insertmaterial3d(source, zt_bitmap_create("c", 8, 8, 16), 1);
    zt_scn3d_insertmaterial3d(source, zt_bitmap_create("unused", 8, 8, 16), 1);
    for (int i = 0; i < 2; i++) {
        zt_scn3d_insertobj3d(source, i == 0 ? "parent" : "child", 0, 0, 0);
        zt_tobj3d* o = &source->obj3d[i];
        for (int k = 0; k < 3; k++)
            zt_obj3d_insertpoint(o, float(k), float(k * k), 0.0f);
        zt_obj3d_insertface(o, 0, 1, 2);
        o->face[0].material[0] = uint32_t(i);
        o->face[0].material[1] = 0;
        o->face[0].material[2] = 1;
        o->face[0].material[3] = 1;
    }
    zt_scn3d_linkobj3d(source, 1, 0);
    const zt_teng3dquatern key = {1, 2, 3, 0, 0, 0, 1};
    zt_scn3d_insertcameraanimarray(source, 0, 1, &key);
    zt_tbitmap* sourceb = source->material[0].bitmap;

    zt_scn3d_mergescn3d(scene, source);
    ASSERT_EQ(scene->nbobj3d, 3);
    EXPECT_EQ(list(scene->nbroot, scene->root), (std::vector<int>{0, 1}));
    EXPECT_EQ(obj(2)->parent, 1);
    EXPECT_EQ(list(obj(1)->nbchild, obj(1)->child), (std::vector<int>{2}));
    ASSERT_EQ(scene->nbmaterial, 3) << "b is B; c is new; the unused one is not taken";
    EXPECT_STREQ(scene->material[1].bitmap->name, "B") << "B's picture replaces b's";
    EXPECT_NE(scene->material[1].bitmap, sourceb) << "a copy";
    EXPECT_STREQ(scene->material[2].bitmap->name, "c");
    EXPECT_EQ(obj(1)->face[0].material[0], 1u);
    EXPECT_EQ(obj(2)->face[0].material[0], 2u);
    EXPECT_EQ(obj(2)->face[0].material[1], 1u);
    EXPECT_EQ(obj(2)->face[0].material[3], 2u);
    EXPECT_EQ(scene->nbcameraanim, 1);
    EXPECT_EQ(source->nbobj3d, 2) << "the source stays";
    EXPECT_EQ(source->obj3d[1].face[0].material[0], 1u);
    EXPECT_EQ(source->material[0].bitmap, sourceb);
    EXPECT_NE(obj(1)->pointsrc3d, source->obj3d[0].pointsrc3d);
    zt_scn3d_free(source);
}

TEST_F(ZtScn3dOpTest, ASceneMergedIntoItselfDoublesOnce)
{
    addmaterial("a");
    addmaterial("b");
    addnamed("parent", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addnamed("child", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    obj(1)->face[0].material[0] = 1;
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_mergescn3d(scene, scene);
    ASSERT_EQ(scene->nbobj3d, 4);
    EXPECT_EQ(list(scene->nbroot, scene->root), (std::vector<int>{0, 2}));
    EXPECT_EQ(obj(3)->parent, 2);
    EXPECT_EQ(list(obj(2)->nbchild, obj(2)->child), (std::vector<int>{3}));
    EXPECT_EQ(scene->nbmaterial, 2);
    EXPECT_EQ(obj(3)->face[0].material[0], 1u);
    EXPECT_STREQ(obj(3)->name, "child");
}

TEST_F(ZtScn3dOpTest, UnhierarchyComposesKeysFromTheRootDown)
{
    zt_tobj3d* root = addnamed("root", {});
    setkey(root, 0, 10, 0, 0, 1, 0); // a half turn about z
    zt_tobj3d* child = addnamed("child", {});
    setkey(child, 0, 1, 2, 0, 0, 1);
    setkey(child, 1, 0, 0, 5, 0, 1); // past the root's last key
    zt_tobj3d* grandchild = addnamed("grandchild", {});
    setkey(grandchild, 0, 0, 1, 0, 0, 1);
    zt_tobj3d* loose = addnamed("loose", {});
    setkey(loose, 0, 4, 4, 4, 0, 1);
    zt_tobj3d* under = addnamed("under loose", {});
    setkey(under, 0, 1, 1, 1, 0, 1);
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_linkobj3d(scene, 2, 1);
    zt_scn3d_linkobj3d(scene, 4, 3);
    zt_obj3d_freequaternanim(obj(3)); // a parent without keys

    zt_scn3d_unhierarchyquatern(scene);
    struct texpect
    {
        int obj;
        int key;
        float x, y, z;
    };
    const texpect expected[] = {
        {0, 0, 10, 0, 0}, {1, 0, 9, -2, 0}, {1, 1, 10, 0, 5}, {2, 0, 9, -3, 0}, {4, 0, 1, 1, 1},
    };
    for (const texpect& e : expected) {
        const zt_teng3dquatern& k = obj(e.obj)->quaternanim[e.key];
        EXPECT_NEAR(k.x, e.x, 1e-5f) << e.obj << " " << e.key;
        EXPECT_NEAR(k.y, e.y, 1e-5f) << e.obj << " " << e.key;
        EXPECT_NEAR(k.z, e.z, 1e-5f) << e.obj << " " << e.key;
    }
    EXPECT_NEAR(std::fabs(obj(2)->quaternanim[0].rz), 1.0f, 1e-5f) << "the grandchild turns with the root";
    EXPECT_EQ(obj(2)->parent, 1) << "the hierarchy stays";
}

TEST_F(ZtScn3dOpTest, SortingOrdersObjectsByMaterialAndModeAndRenumbersTheHierarchy)
{
    for (const char* name : {"m0", "m1", "m2"})
        addmaterial(name);
    const uint32_t materials[] = {2, 0, 1};
    for (uint32_t m : materials) {
        zt_tobj3d* o = addnamed("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        o->face[0].material[0] = m;
        zt_obj3d_setname(o, ("on" + std::to_string(m)).c_str());
    }
    zt_scn3d_linkobj3d(scene, 1, 0); // on0 under on2
    zt_scn3d_sortobj3d(scene);
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(obj(i)->name, ("on" + std::to_string(i)).c_str());
    EXPECT_EQ(obj(0)->parent, 2);
    EXPECT_EQ(list(obj(2)->nbchild, obj(2)->child), (std::vector<int>{0}));
    EXPECT_EQ(list(scene->nbroot, scene->root), (std::vector<int>{2, 1}));
}

TEST_F(ZtScn3dOpTest, OctreesAreBuiltForObjectsWithoutAnimation)
{
    zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "1", "int1");
    for (int i = 0; i < 2; i++) {
        zt_tobj3d* o = addobj3d();
        addcube(o, 0.0f);
        addcube(o, 10.0f);
        zt_obj3d_makesphere(o);
    }
    setkey(obj(1), 0, 0, 0, 0, 0, 1);
    output().clear();
    zt_scn3d_insertoctree(scene);
    EXPECT_TRUE(output().printed("Creating octree..."));
    EXPECT_GT(obj(0)->octree.nbnode, 0);
    EXPECT_EQ(obj(1)->octree.nbnode, 0);
    zt_scn3d_deleteoctree(scene);
    EXPECT_EQ(obj(0)->octree.nbnode, 0);

    // The callback: a face's box centre and size, and the search from an index on.
    float x = 0, y = 0, z = 0, radius = 0;
    int32_t index = 6;
    EXPECT_EQ(zt_scn3d_insertoctreecallback(&x, &y, &z, &radius, &index, obj(0), 1, 0, 0, 0), &obj(0)->face[6]);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, -1.0f);
    EXPECT_EQ(zt_scn3d_insertoctreecallback(&x, &y, &z, &radius, &index, obj(0), 2, 0, 0, 0), &obj(0)->face[6]);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FLOAT_EQ(radius, std::sqrt(2.0f));
    x = y = z = 1.5f;
    index = 1;
    EXPECT_EQ(zt_scn3d_insertoctreecallback(&x, &y, &z, &radius, &index, obj(0), 0, 10, 0, 0), &obj(0)->face[6]);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(zt_scn3d_insertoctreecallback(&x, &y, &z, nullptr, &index, obj(0), 0, 10, 0, 0), nullptr);
    index = 12;
    EXPECT_EQ(zt_scn3d_insertoctreecallback(&x, &y, &z, &radius, &index, obj(0), 1, 0, 0, 0), nullptr);
}

// A face whose corners are not numbers lies in no box: the octree holds every other face and
// leaves that one out.
TEST_F(ZtScn3dOpTest, AFaceOfPointsThatAreNoNumbersStaysOutOfTheOctree)
{
    zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "1", "int1");
    zt_tobj3d* o = addobj3d();
    addcube(o, 0.0f);
    addcube(o, 10.0f);
    const int first = o->nbpoint;
    for (int k = 0; k < 3; k++)
        zt_obj3d_insertpoint(o, std::nanf(""), std::nanf(""), std::nanf(""));
    addface(o, {first, first + 1, first + 2});
    zt_obj3d_makesphere(o);
    zt_scn3d_insertoctree(scene);
    const zt_toctree& tree = obj(0)->octree;
    ASSERT_GT(tree.nbnode, 0);
    std::vector<int> items;
    for (int32_t n = 0; n < tree.nbnode; n++)
        for (int32_t k = 0; k < tree.node[n].nbinclude; k++)
            items.push_back(tree.node[n].include[k].index);
    std::sort(items.begin(), items.end());
    std::vector<int> faces(12);
    std::iota(faces.begin(), faces.end(), 0);
    EXPECT_EQ(items, faces);
}

TEST_F(ZtScn3dOpTest, ACopiedObjectHangsUnderTheSameParentWithoutChildren)
{
    addnamed("parent", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addnamed("object", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addnamed("child", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_linkobj3d(scene, 2, 1);
    zt_scn3d_copyobj3d(scene, 1);
    zt_scn3d_copyobj3d(scene, 9);
    ASSERT_EQ(scene->nbobj3d, 4);
    EXPECT_STREQ(obj(3)->name, "object");
    EXPECT_EQ(obj(3)->parent, 0);
    EXPECT_EQ(obj(3)->nbchild, 0);
    EXPECT_EQ(list(obj(0)->nbchild, obj(0)->child), (std::vector<int>{1, 3}));
    EXPECT_EQ(list(scene->nbroot, scene->root), (std::vector<int>{0}));
    EXPECT_NE(obj(3)->pointsrc3d, obj(1)->pointsrc3d);
}

TEST_F(ZtScn3dOpTest, NormalsAreRebuiltWhereTheFlagsNeedThem)
{
    addnamed("plain", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addnamed("mapped", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    zt_obj3d_makenormpts(obj(0));
    zt_obj3d_setenvmap(obj(1));
    zt_scn3d_rebuildnormal(scene);
    EXPECT_EQ(obj(0)->nbnormal, 0);
    EXPECT_EQ(obj(1)->nbnormal, 3);
    zt_scn3d_rebuildnormal(nullptr);
}

// A wrapper that notes whether its record was still where it points when it was released.
struct twrapperprobe
{
    const zt_tscn3d* scene;
    const zt_tobj3d* record;
    int released;
    int misplaced;
};

void releaseprobe(void* wrapper)
{
    auto* probe = static_cast<twrapperprobe*>(wrapper);
    probe->released++;
    const zt_tobj3d* cells = probe->scene->obj3d;
    if (probe->record < cells || probe->record >= cells + probe->scene->nbobj3d)
        probe->misplaced++;
}

TEST_F(ZtScn3dOpTest, WrappersAreReleasedBeforeTheObjectArrayMoves)
{
    zt_tscn3d* source = zt_scn3d_new();
    zt_scn3d_insertobj3d(source, "source", 0, 0, 0);
    using top = void (*)(zt_tscn3d*, const zt_tscn3d*);
    const top operations[] = {
        [](zt_tscn3d* s, const zt_tscn3d*) { zt_scn3d_insertobj3d(s, "o", 0, 0, 0); },
        [](zt_tscn3d* s, const zt_tscn3d*) { zt_scn3d_copyobj3d(s, 0); },
        [](zt_tscn3d* s, const zt_tscn3d* other) { zt_scn3d_mergescn3d(s, other); },
    };
    for (size_t op = 0; op < std::size(operations); op++) {
        zt_scn3d_insertobj3d(scene, "first", 0, 0, 0);
        bool moved = false;
        std::vector<void*> blockers; // blocks behind the array, so that it cannot grow in place
        for (int round = 0; round < 100 && !moved; round++) {
            blockers.push_back(zt_mem_allocdebug(16, "test", __LINE__));
            const zt_tobj3d* cells = scene->obj3d;
            twrapperprobe probe = {scene, &scene->obj3d[0], 0, 0};
            zt_obj3d_setparentclass(&scene->obj3d[0], &probe, releaseprobe);
            operations[op](scene, source);
            moved = scene->obj3d != cells;
            ASSERT_EQ(probe.released, 1) << op;
            ASSERT_EQ(probe.misplaced, 0) << "operation " << op << " round " << round;
        }
        EXPECT_TRUE(moved) << op;
        for (void* block : blockers)
            zt_mem_deallocdebug(block, "test", __LINE__);
        while (scene->nbobj3d > 0)
            zt_scn3d_deleteobj3d(scene, scene->nbobj3d - 1);
    }
    zt_scn3d_free(source);
}
} // namespace
