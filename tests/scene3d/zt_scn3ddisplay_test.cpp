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

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "tests/scene3d/zt_scn3ddraw.hpp"

namespace {
class ZtScn3dDrawFaceTest : public ZtScn3dDrawTest
{
protected:
    void SetUp() override
    {
        ZtScn3dDrawTest::SetUp();
        addmaterial("plain");
    }

    // An object holding one square face, its bounds made.
    zt_tobj3d* addsquareobj3d(float x, float y, float z, float h, int red = 200)
    {
        zt_tobj3d* obj = addobj3d();
        addsquare(obj, x, y, z, h, red);
        zt_obj3d_makesphere(obj);
        return obj;
    }

    // The sizes of the faces the back end received, in order.
    static std::vector<size_t> sizes()
    {
        std::vector<size_t> n;
        for (const zt_drawnface& f : drawn())
            n.push_back(f.vertices.size());
        return n;
    }
};

// The sphere test marks what is in view; a hidden object in view is marked but draws nothing.
TEST_F(ZtScn3dDrawFaceTest, ObjectsAreCulledByTheirSphere)
{
    struct spherecase
    {
        const char* what;
        float x;
        float z;
        bool hide;
        bool inview;
        bool drawn;
    };
    for (const spherecase& c : {spherecase{"in view", 0, 100, false, true, true},
                                spherecase{"behind", 0, -100, false, false, false},
                                spherecase{"left of the view", -5000, 100, false, false, false},
                                spherecase{"beyond z max", 0, 2000, false, false, false},
                                spherecase{"hidden", 0, 100, true, true, false}}) {
        SCOPED_TRACE(c.what);
        zt_tobj3d* obj = addsquareobj3d(c.x, 0, c.z, 10);
        if (c.hide)
            zt_obj3d_hide(obj);
        obj->flag |= ZT_OBJ3D_DISPLAY | (c.inview ? 0 : ZT_OBJ3D_INVIEW);
        record();
        draw();
        EXPECT_EQ((obj->flag & ZT_OBJ3D_INVIEW) != 0, c.inview);
        EXPECT_EQ((obj->flag & ZT_OBJ3D_DISPLAY) != 0, c.drawn);
        EXPECT_EQ(drawn().size(), c.drawn ? 1u : 0u);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

// A face wholly inside the view goes whole to the non-clipping submission; one of an object
// that crosses an edge of the view is clipped, triangle by triangle; a back end that clips by
// itself takes view-space faces; a face reaching before the near plane is clipped at it.
TEST_F(ZtScn3dDrawFaceTest, ClipBitsChooseTheSubmission)
{
    struct clipcase
    {
        const char* what;
        bool acrossedge;
        bool backendclip;
        size_t faces;
        size_t corners; // of the first face
        float zmin;     // smallest vertex z the back end may receive
    };
    const clipcase cases[] = {
        {"inside", false, false, 1, 4, 0.0f},
        {"across the left edge", true, false, 2, 4, 0.0f},
        {"back end clips", true, true, 1, 4, 100.0f},
    };
    for (const clipcase& c : cases) {
        SCOPED_TRACE(c.what);
        const float edge = -ptr_teng3d.centerx * 100.0f * ptr_teng3d.projectionscale;
        addsquareobj3d(c.acrossedge ? edge : 0.0f, 0, 100, 10);
        const uint32_t others = ptr_teng3d.flag & ~ZT_ENG3D_BACKENDCLIP;
        ptr_teng3d.flag = others | (c.backendclip ? ZT_ENG3D_BACKENDCLIP : 0);
        record();
        draw();
        ptr_teng3d.flag = others;
        ASSERT_EQ(drawn().size(), c.faces);
        EXPECT_EQ(drawn()[0].vertices.size(), c.corners);
        for (const zt_drawnface& f : drawn())
            for (const zt_tobj3dpoint& v : f.vertices)
                EXPECT_GE(v.z, c.zmin);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

// Faces of an object crossing the near plane: wholly before it skipped, spanning it clipped.
TEST_F(ZtScn3dDrawFaceTest, FacesBeforeTheNearPlaneAreSkippedAndSpanningOnesClipped)
{
    zt_tobj3d* obj = addobj3d({{-1, -1, 0.2f}, {-1, 1, 0.2f}, {1, 1, 0.5f}, {-0.2f, -0.2f, 0.5f}, {-0.2f, 0.2f, 3}, {0.2f, 0.2f, 3}});
    addface(obj, {0, 1, 2});
    const int spanning = addface(obj, {3, 4, 5});
    zt_obj3d_setfacerender(obj, 0, 0, 2);
    zt_obj3d_setfacerender(obj, spanning, 0, 2);
    obj->face[0].depth = -7;
    zt_obj3d_makesphere(obj);
    record();
    draw();
    EXPECT_EQ(obj->face[0].depth, -7) << "skipped before its depth is set";
    EXPECT_EQ(obj->face[spanning].depth, 3);
    ASSERT_EQ(drawn().size(), 1u);
    // The corner before the plane is replaced by two at depth 1 (1 / depth in the software path).
    EXPECT_EQ(drawn()[0].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(std::max_element(drawn()[0].vertices.begin(), drawn()[0].vertices.end(),
                                     [](const zt_tobj3dpoint& a, const zt_tobj3dpoint& b) { return a.z < b.z; })
                        ->z,
                    1.0f);
    EXPECT_NE(obj->flag & ZT_OBJ3D_CLIPZ, 0u) << "the object's mark is kept";
}

// A face leaving the depth range is clipped at the plane even when the object's sphere (stale
// here: left far inside the range) said the whole object lies inside it.
TEST_F(ZtScn3dDrawFaceTest, FacesLeavingTheDepthRangeAreClippedWhateverTheSphereSays)
{
    zt_tobj3d* obj = addobj3d({{-0.2f, -0.2f, 0.5f}, {-0.2f, 0.2f, 3}, {0.2f, 0.2f, 3}});
    addface(obj, {0, 1, 2});
    zt_obj3d_setfacerender(obj, 0, 0, 2);
    zt_obj3d_makesphere(obj);
    obj->spherepos[2] = 100;
    obj->sphere = 1;
    record();
    draw();
    ASSERT_EQ(drawn().size(), 1u);
    for (const zt_tobj3dpoint& v : drawn()[0].vertices)
        EXPECT_LE(v.z, 1.0f) << "no corner before depth 1";
    EXPECT_EQ(obj->flag & ZT_OBJ3D_CLIPZ, 0u) << "the object's mark is kept";
}

// Depth keys stay below the limit when the nearest corner lies inside; a face wholly beyond it
// is skipped.
TEST_F(ZtScn3dDrawFaceTest, DepthKeysStayBelowTheLimit)
{
    zt_eng3d_setclipping(0, 319, 0, 239, 100);
    zt_tobj3d* obj = addobj3d({{-5, -5, 50}, {-5, 5, 100.5f}, {5, 5, 60}, {-5, -5, 101}, {-5, 5, 120}, {5, 5, 110}});
    addface(obj, {0, 1, 2});
    addface(obj, {3, 4, 5});
    obj->face[1].depth = -7;
    zt_obj3d_makesphere(obj);
    record();
    draw();
    EXPECT_EQ(obj->face[0].depth, 99);
    EXPECT_EQ(obj->face[1].depth, -7);
}

// Single-sided faces turning clockwise on the screen are skipped, two-sided ones drawn; faces of
// level-of-detail objects under one unit wide or high are skipped.
TEST_F(ZtScn3dDrawFaceTest, FacingAndSizeDecideOverEachFace)
{
    struct facecase
    {
        const char* what;
        bool clockwise;
        bool twosided;
        float h;
        bool lod;
        bool drawn;
    };
    for (const facecase& c : {facecase{"facing", false, false, 10, false, true},
                              facecase{"turned away", true, false, 10, false, false},
                              facecase{"turned away, two-sided", true, true, 10, false, true},
                              facecase{"small", false, false, 0.1f, false, true},
                              facecase{"small, level of detail", false, false, 0.1f, true, false}}) {
        SCOPED_TRACE(c.what);
        // Big enough a sphere that the object is not dropped by its level of detail.
        zt_tobj3d* obj = addobj3d();
        const int face = addsquare(obj, 0, 0, 100, c.h, 200);
        zt_obj3d_insertpoint(obj, 0, 0, 90);
        zt_obj3d_insertpoint(obj, 30, 30, 100);
        zt_obj3d_makesphere(obj);
        if (c.clockwise)
            std::swap(obj->pointface[1].point, obj->pointface[3].point);
        if (c.twosided)
            zt_obj3d_setfaceflag(obj, face, zt_obj3d_getfaceflag(obj, face) | ZT_OBJ3D_FACETWOSIDED);
        zt_obj3d_setlod(obj, c.lod ? 1 : 0);
        record();
        draw();
        EXPECT_EQ(drawn().size(), c.drawn ? 1u : 0u);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}
} // namespace

namespace {
// Insert callback over an object's faces for building its octree in the tests: a face lies in a
// box when all its corners do; its position is its box centre.
struct facereach
{
    float centre[3];
    float half[3];
};

facereach reachof(const zt_tobj3d* obj, int32_t face)
{
    const zt_tobj3dface& f = obj->face[face];
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < f.nbpointface; k++) {
        const zt_tobj3dpoint& p = obj->pointsrc3d[obj->pointface[f.firstpointface + uint32_t(k)].point];
        const float c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; a++) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
        }
    }
    facereach r{};
    for (int a = 0; a < 3; a++) {
        r.centre[a] = (lo[a] + hi[a]) / 2;
        r.half[a] = (hi[a] - lo[a]) / 2;
    }
    return r;
}

void* insertface(float* hx, float* hy, float* hz, float* radius, int32_t* index, void* owner, int32_t mode, float x,
                 float y, float z)
{
    auto* obj = static_cast<zt_tobj3d*>(owner);
    if (radius == nullptr || *index < 0)
        return nullptr;
    float* half[3] = {hx, hy, hz};
    const float centre[3] = {x, y, z};
    const int32_t last = mode == ZT_OCTREE_SEARCH ? obj->nbface : std::min(*index + 1, obj->nbface);
    for (int32_t i = *index; i < last; i++) {
        const facereach r = reachof(obj, i);
        float reach[3];
        bool inside = true;
        for (int a = 0; a < 3; a++) {
            reach[a] = std::fabs(r.centre[a] - centre[a]) + r.half[a];
            inside = inside && reach[a] <= *half[a];
        }
        if (mode == ZT_OCTREE_SEARCH && !inside)
            continue;
        const float* out = mode == ZT_OCTREE_SEARCH ? reach : mode == ZT_OCTREE_POSITION ? r.centre : r.half;
        for (int a = 0; a < 3; a++)
            *half[a] = out[a];
        *radius = std::sqrt((out[0] * out[0] + out[1] * out[1]) + out[2] * out[2]);
        *index = i;
        return &obj->face[i];
    }
    return nullptr;
}

// The faces that reached the back end, by their colour.
std::set<int> drawnfaces()
{
    std::set<int> faces;
    for (const zt_drawnface& f : ZtScn3dDrawTest::drawn())
        faces.insert(int(f.red[0]));
    return faces;
}
} // namespace

// An object crossing the left edge draws the same faces through its octree as face by face; the
// nodes inside the view send their faces whole, and nodes outside it send none.
TEST_F(ZtScn3dDrawFaceTest, OctreeCullingAgreesWithPlainCulling)
{
    const float edge = -ptr_teng3d.centerx * 100.0f * ptr_teng3d.projectionscale;
    zt_tobj3d* obj = addobj3d();
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
            addsquare(obj, edge + float(i - 4) * 10.0f + 5.0f, float(j - 4) * 10.0f + 5.0f, 100, 4, 10 + 8 * i + j);
    zt_obj3d_makesphere(obj);
    record();
    draw();
    const std::set<int> plain = drawnfaces();
    EXPECT_EQ(plain.size(), 32u) << "the half inside the view";
    for (int32_t i = 0; i < obj->nbface; i++) {
        EXPECT_EQ(obj->face[i].depth, 100) << i;
        obj->face[i].depth = -7;
    }

    zt_toctree* tree = zt_octree_new(insertface, obj, edge, 0, 100, 40, 40, 1, 10);
    ASSERT_NE(tree, nullptr);
    obj->octree = *tree;
    zt_mem_deallocdebug(tree, "zt_scn3ddisplay_test.cpp", __LINE__);
    zt_octree_updatepointer(&obj->octree, zt_scn3d_updateoctreecallback, obj);
    record();
    draw();
    EXPECT_EQ(drawnfaces(), plain);
    // Faces of nodes outside the view never reach the face test, which writes the depth key.
    int untested = 0;
    for (int32_t i = 0; i < obj->nbface; i++)
        untested += obj->face[i].depth == -7 ? 1 : 0;
    EXPECT_GT(untested, 0);
    // A face far inside the view (column 7, row 3) arrives whole, not as clipped triangles.
    const int inside = 10 + 8 * 7 + 3;
    size_t records = 0;
    for (const zt_drawnface& f : drawn())
        if (int(f.red[0]) == inside) {
            records++;
            EXPECT_EQ(f.vertices.size(), 4u);
        }
    EXPECT_GT(records, 0u);
}

namespace {
std::vector<void*> g_geomdrawn;
int drawgeom(void* handle)
{
    g_geomdrawn.push_back(handle);
    return 0;
}
} // namespace

// Objects in back-end geometry are marked drawn and send no face: the back end draws each
// geometry once per scene, static geometry again by its faces when its light changed. Posed
// scenes draw only their dynamic geometry.
TEST_F(ZtScn3dDrawFaceTest, BackEndGeometryIsDrawnOncePerScene)
{
    int statichandle = 0, dynamichandle = 0;
    zt_tobj3d* obj = addsquareobj3d(-20, 0, 100, 5, 11);
    zt_obj3d_setstaticgeom(obj);
    obj = addsquareobj3d(0, 0, 100, 5, 12);
    zt_obj3d_setdynamicgeom(obj);
    obj = addsquareobj3d(20, 0, 100, 5, 13);
    zt_obj3d_setstaticgeom(obj);
    scene->staticgeom = &statichandle;
    scene->dynamicgeom = &dynamichandle;
    ptr_teng3d.render.drawstaticgeom = drawgeom;
    ptr_teng3d.render.drawdynamicgeom = drawgeom;
    struct geomcase
    {
        const char* what;
        uint32_t flags;
        bool relit;
        std::vector<void*> geom;
        std::set<int> faces;
    };
    const geomcase cases[] = {
        {"both", ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM, false, {&statichandle, &dynamichandle}, {}},
        {"relit", ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM, true, {&statichandle, &dynamichandle}, {13}},
        {"dynamic only", ZT_ENG3D_DYNAMICGEOM, false, {&dynamichandle}, {}},
    };
    const uint32_t others = ptr_teng3d.flag;
    for (const geomcase& c : cases) {
        SCOPED_TRACE(c.what);
        ptr_teng3d.flag = others | c.flags;
        if (c.relit)
            scene->obj3d[2].flag |= ZT_OBJ3D_DYNAMICLIGHT;
        g_geomdrawn.clear();
        record();
        draw();
        EXPECT_EQ(g_geomdrawn, c.geom);
        EXPECT_EQ(drawnfaces(), c.faces);
        for (int i = 0; i < 3; i++)
            EXPECT_NE(scene->obj3d[i].flag & ZT_OBJ3D_DISPLAY, 0u) << i;
    }
    ptr_teng3d.flag = others | ZT_ENG3D_STATICGEOM | ZT_ENG3D_DYNAMICGEOM;
    zt_scn3d_transform2d(scene);
    g_geomdrawn.clear();
    record();
    zt_eng3d_begin3d();
    zt_scn3d_displaytransform(scene);
    zt_eng3d_end3d();
    EXPECT_EQ(g_geomdrawn, std::vector<void*>{&dynamichandle});
    EXPECT_EQ(drawnfaces(), (std::set<int>{11, 13}));
    ptr_teng3d.flag = others;
    scene->staticgeom = nullptr;
    scene->dynamicgeom = nullptr;
}

// With an empty clipping rectangle nothing is drawn and the counts and light marks stay.
TEST_F(ZtScn3dDrawFaceTest, AnEmptyClippingRectangleDrawsNothing)
{
    zt_tobj3d* obj = addsquareobj3d(0, 0, 100, 10);
    for (void (*display)(zt_tscn3d*) : {zt_scn3d_display, zt_scn3d_displaytransform}) {
        scene->previouscount = 5;
        scene->count = 9;
        obj->flag |= ZT_OBJ3D_DYNAMICLIGHT;
        zt_scn3d_transform2d(scene);
        zt_eng3d_setclipping(10, 5, 0, 239, 1000);
        record();
        zt_eng3d_begin3d();
        display(scene);
        zt_eng3d_end3d();
        EXPECT_TRUE(drawn().empty());
        EXPECT_EQ(scene->previouscount, 5u);
        EXPECT_NE(obj->flag & ZT_OBJ3D_DYNAMICLIGHT, 0u);
        zt_eng3d_setclipping(0, 319, 0, 239, 1000);
        zt_eng3d_begin3d();
        display(scene);
        zt_eng3d_end3d();
        EXPECT_EQ(drawn().size(), display == zt_scn3d_display ? 1u : 2u);
        EXPECT_EQ(scene->previouscount, 9u);
        EXPECT_EQ(obj->flag & ZT_OBJ3D_DYNAMICLIGHT, 0u);
    }
    zt_scn3d_display(nullptr);
    zt_scn3d_displaytransform(nullptr);
    zt_scn3d_displayobj3d(scene, nullptr);
}

// Timing a display with profiling on leaves every timing closed and reports no misuse.
TEST_F(ZtScn3dDrawFaceTest, DisplayTimesItsTransformsOnce)
{
    addsquareobj3d(0, 0, 100, 10);
    addsquareobj3d(5, 0, 120, 10);
    zt_profile_install();
    zt_profile_enable();
    zt_sys_setdebugmode(1);
    output().clear();
    EXPECT_NO_THROW(draw());
    zt_sys_setdebugmode(0);
    EXPECT_FALSE(output().printed("Assertion error"));
    zt_profile_uninstall();
}

// The posed points are drawn, not the scene at its count.
TEST_F(ZtScn3dDrawFaceTest, DisplayTransformDrawsWhatWasPosed)
{
    zt_tobj3d* obj = addsquareobj3d(0, 0, 0, 10);
    for (const float x : {-30.0f, 30.0f}) {
        const zt_teng3dquatern k{x, 0, 100, 0, 0, 0, 1};
        zt_obj3d_insertquaternanim(obj, obj->nbquaternanim, &k);
    }
    zt_tobj3d* hidden = addsquareobj3d(0, 0, 100, 10, 99);
    zt_obj3d_hide(hidden);
    scene->quaternspeed = 0x10000;
    scene->count = 0;
    zt_scn3d_transform2d(scene);
    scene->count = 1;
    record();
    zt_eng3d_begin3d();
    zt_scn3d_displaytransform(scene);
    zt_eng3d_end3d();
    ASSERT_EQ(drawnfaces(), std::set<int>{200});
    const float left = ptr_teng3d.centerx - 40.0f / (100.0f * ptr_teng3d.projectionscale);
    const float right = ptr_teng3d.centerx - 20.0f / (100.0f * ptr_teng3d.projectionscale);
    for (const zt_drawnface& f : drawn())
        for (const zt_tobj3dpoint& v : f.vertices) {
            EXPECT_GE(v.x, left - 0.01f);
            EXPECT_LE(v.x, right + 0.01f);
        }
}

// A red square drawn by the software renderer: its pixels inside, the background around it.
TEST_F(ZtScn3dDrawFaceTest, ASmallSceneIsDrawnOnTheSoftwareRenderer)
{
    addsquareobj3d(0, 0, 100, 10, 248);
    zt_eng3d_clearscreen();
    draw();
    const int half = int(10.0f / (100.0f * ptr_teng3d.projectionscale));
    const int x = int(ptr_teng3d.centerx), y = int(ptr_teng3d.centery);
    EXPECT_EQ(pixel(x, y), 0xF800);
    EXPECT_EQ(pixel(x - half + 1, y - half + 1), 0xF800);
    EXPECT_EQ(pixel(x + half - 1, y + half - 1), 0xF800);
    EXPECT_EQ(pixel(x + half + 2, y), 0);
    EXPECT_EQ(pixel(x, y - half - 2), 0);
    EXPECT_EQ(pixel(0, 0), 0);
}
