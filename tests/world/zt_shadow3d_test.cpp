// Projected shadows: the settings, the shadows cast onto other objects (worked example, the
// clipping to the receiver, each rejection, octree receivers, the transformed casters of the dst
// form) and onto a plane (its texture mapping), seen as the faces the 3D frame sends to a
// recording back end; and the module's script bindings.
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

struct tpoint
{
    float x, y, z;
};

// What the back end received of one face: its shading and its vertices as the back end takes
// them when it clips by itself (view space, plain colours and coordinates).
struct tdrawn
{
    void* material;
    int alpha;
    int mode;
    std::vector<tpoint> position;
    std::vector<tpoint> colour;
    std::vector<float> u;
    std::vector<float> v;
};

std::vector<tdrawn> g_drawn;

void recordshader(void* material, int alpha, int mode, int)
{
    g_drawn.push_back({material, alpha, mode, {}, {}, {}, {}});
}
void recordbegin(int) {}
int recordvertex(float x, float y, float z, float red, float green, float blue, float u, float v)
{
    tdrawn& face = g_drawn.back();
    face.position.push_back({x, y, z});
    face.colour.push_back({red, green, blue});
    face.u.push_back(u);
    face.v.push_back(v);
    return 0;
}
int recordend() { return 0; }

// The pipeline installed with the software back end on a 320 x 240 screen (far depth 1000), the
// recorder in the back end's slots, and three loaded materials for the shadow faces to name.
class tview
{
public:
    tview()
    {
        g_drawn.clear();
        ptr_teng3d = {};
        ptr_tshadow3d = {};
        zt_sys_setdebugmode(0);
        zt_lowdriver_sethardware3d(0);
        mScreen.assign(size_t(320) * 240, 0);
        ptr_tscreenbase.current.width = 320;
        ptr_tscreenbase.current.height = 240;
        ptr_tscreenbase.current.bitpixel = 16;
        zt_screen_setbuffer(mScreen.data());
        zt_eng3d_install(0, 256);
        zt_eng3d_setclipping(0, 319, 0, 239, 1000);
        ptr_teng3d.flag |= ZT_ENG3D_BACKENDCLIP;
        ptr_teng3d.render.shader = recordshader;
        ptr_teng3d.render.begin = recordbegin;
        ptr_teng3d.render.vertex = recordvertex;
        ptr_teng3d.render.end = recordend;
        ptr_teng3d.nbloadedmaterial = 3;
        ptr_teng3d.loadedmaterial = loaded;
    }
    ~tview()
    {
        ptr_teng3d.nbloadedmaterial = 0;
        ptr_teng3d.loadedmaterial = nullptr;
        ptr_teng3d.flag &= ~ZT_ENG3D_BACKENDCLIP;
        zt_eng3d_uninstall();
        ptr_teng3d = {};
        ptr_tscreenbase = {};
        ptr_tshadow3d = {};
        g_drawn.clear();
    }
    tview(const tview&) = delete;
    tview& operator=(const tview&) = delete;

    zt_tmaterial3d loaded[3] = {};

private:
    std::vector<uint16_t> mScreen;
};

// The faces queued while draw runs in one 3D frame.
template <typename Draw>
const std::vector<tdrawn>& frame(Draw draw)
{
    g_drawn.clear();
    zt_eng3d_begin3d();
    draw();
    zt_eng3d_end3d();
    return g_drawn;
}

const zt_teng3dmatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// An object of the scene with one face over the points, given relative to pos.
zt_tobj3d* addobject(zt_tscn3d* scene, const char* name, tpoint pos, std::initializer_list<tpoint> points)
{
    zt_scn3d_insertobj3d(scene, name, pos.x, pos.y, pos.z);
    zt_tobj3d* obj = &scene->obj3d[scene->nbobj3d - 1];
    for (const tpoint& p : points)
        zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
    zt_obj3d_insertface(obj, 0, 1, 2);
    for (int k = 3; k < int(points.size()); k++) {
        zt_tobj3dpointface* corner =
            zt_array_insertcell(&obj->nbpointface, &obj->pointface, obj->nbpointface, "zt_shadow3d_test.cpp", __LINE__);
        corner->point = uint32_t(k);
        obj->face[0].nbpointface++;
    }
    zt_obj3d_makesphere(obj);
    return obj;
}

// The worked example. The camera and the light stand at the origin, the camera looking along
// +z. The caster is a triangle 50 away whose corners lie 5 off its axis, facing the light; the
// receiver a triangle 100 away, large enough to hold the shadow, twice the caster's size. Its
// corners carry light colours and texture coordinates that grow with x and y.
class ZtShadow3dTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        view = new tview();
        build();
    }

    void TearDown() override
    {
        zt_scn3d_free(scene);
        delete view;
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // The worked example's scene and settings, made again.
    void reset()
    {
        zt_scn3d_free(scene);
        ptr_tshadow3d = {};
        build();
    }

    void build()
    {
        scene = zt_scn3d_new();
        caster = 0;
        addobject(scene, "caster", {0, 0, 50}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
        addobject(scene, "wall", {0, 0, 100}, {{-60, -60, 0}, {0, 60, 0}, {60, -60, 0}});
        colour(wall());
        zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("stone", 8, 8, 16), 0);
        zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("brick", 8, 8, 16), 0);
        scene->material[1].handle3dindex = 2;
        wall()->face[0].material[0] = 1;
        zt_shadow3d_setcolor(128, 255, 128, 64);
        zt_shadow3d_setrender(19);
    }

public:
    zt_tobj3d* object(const char* name) { return zt_scn3d_getnamedobj3d(scene, name); }
    zt_tobj3d* wall() { return object("wall"); }
    int32_t caster = 0;

protected:
    // Light colour (200, 100, 50) at every corner; u and v are x + 60 and y + 60.
    static void colour(zt_tobj3d* obj)
    {
        for (int32_t k = 0; k < obj->nbpointface; k++) {
            zt_tobj3dpointface& corner = obj->pointface[k];
            const zt_tobj3dpoint& p = obj->pointsrc3d[corner.point];
            corner.colordst[1] = 200;
            corner.colordst[2] = 100;
            corner.colordst[3] = 50;
            for (int c = 0; c < 4; c++) {
                corner.u[c] = p.x + 60.0f;
                corner.v[c] = p.y + 60.0f;
            }
        }
    }

    const std::vector<tdrawn>& projectsrc(float radius = 1000.0f)
    {
        return frame([&] { zt_shadow3d_projectsrc(0, 0, 0, &kIdentity, caster, scene, 0, 0, 0, radius); });
    }

    tview* view = nullptr;
    zt_tscn3d* scene = nullptr;

private:
    int mBlocks = 0;
};

// The polygon's area in the plane z = constant (shoelace).
float area(const tdrawn& face)
{
    float twice = 0.0f;
    const size_t n = face.position.size();
    for (size_t k = 0; k < n; k++) {
        const tpoint& a = face.position[k];
        const tpoint& b = face.position[(k + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0f;
}

// The index of the face's vertex at p, or the vertex count when there is none.
size_t vertexat(const tdrawn& face, tpoint p)
{
    size_t k = 0;
    for (const tpoint& q : face.position) {
        if (std::fabs(q.x - p.x) < 1e-3f && std::fabs(q.y - p.y) < 1e-3f && std::fabs(q.z - p.z) < 1e-3f)
            break;
        k++;
    }
    return k;
}

bool hasvertex(const tdrawn& face, tpoint p) { return vertexat(face, p) < face.position.size(); }

// ---------------------------------------------------------------------------------------------
// Settings.

TEST_F(ZtShadow3dTest, SettingsKeepTheirRanges)
{
    struct tcase
    {
        float precision;
        float kept;
    };
    zt_shadow3d_setprecision(2.0f);
    for (const tcase& c :
         {tcase{-1.0f, 2.0f}, tcase{32768.0f, 2.0f}, tcase{NAN, 2.0f}, tcase{0.0f, 0.0f}, tcase{32767.5f, 32767.5f}}) {
        zt_shadow3d_setprecision(c.precision);
        EXPECT_EQ(ptr_tshadow3d.precision, c.kept) << c.precision;
    }
    zt_shadow3d_setcolor(-5, 300, 128, 0);
    EXPECT_EQ(ptr_tshadow3d.color[0], 0);
    EXPECT_EQ(ptr_tshadow3d.color[1], 255);
    EXPECT_EQ(ptr_tshadow3d.color[2], 128);
    EXPECT_EQ(ptr_tshadow3d.color[3], 0);
    zt_shadow3d_setcollisionid(0x80000001u);
    zt_shadow3d_setmaterial(-3);
    zt_shadow3d_setrender(40);
    EXPECT_EQ(ptr_tshadow3d.collisionid, 0x80000001u);
    EXPECT_EQ(ptr_tshadow3d.material, -3);
    EXPECT_EQ(ptr_tshadow3d.render, 40);
}

// ---------------------------------------------------------------------------------------------
// Shadows on objects.

// The caster's triangle seen from the light lands twice its size on the wall: one face with the
// projected corners, tinted light colours, the wall's texture coordinates at those points, the
// shadow colour's alpha, the render mode and the wall's material.
TEST_F(ZtShadow3dTest, WorkedExampleQueuesTheProjectedTriangle)
{
    const std::vector<tdrawn>& drawn = projectsrc();
    ASSERT_EQ(drawn.size(), 1u);
    const tdrawn& face = drawn[0];
    EXPECT_EQ(face.material, &view->loaded[2]) << "the wall face's material";
    EXPECT_EQ(face.alpha, 128);
    EXPECT_EQ(face.mode, 19);
    ASSERT_EQ(face.position.size(), 3u);
    for (const tpoint& p : {tpoint{-10, -10, 100}, tpoint{0, 10, 100}, tpoint{10, -10, 100}})
        EXPECT_TRUE(hasvertex(face, p)) << p.x << " " << p.y;
    for (size_t k = 0; k < 3; k++) {
        // Light colour x shadow colour / 255, then the gouraud mode's x face colour / 256.
        EXPECT_NEAR(face.colour[k].x, 200.0f * 255.0f / 256.0f, 1e-3f);
        EXPECT_NEAR(face.colour[k].y, 100.0f * 128.0f / 255.0f * 128.0f / 256.0f, 1e-3f);
        EXPECT_NEAR(face.colour[k].z, 50.0f * 64.0f / 255.0f * 64.0f / 256.0f, 1e-3f);
        EXPECT_NEAR(face.u[k], face.position[k].x + 60.0f, 1e-3f);
        EXPECT_NEAR(face.v[k], face.position[k].y + 60.0f, 1e-3f);
    }
}

// The precision pushes the shadow off the wall toward the light.
TEST_F(ZtShadow3dTest, PrecisionPushesTheShadowOffTheSurface)
{
    zt_shadow3d_setprecision(0.5f);
    const std::vector<tdrawn>& drawn = projectsrc();
    ASSERT_EQ(drawn.size(), 1u);
    for (const tpoint& p : drawn[0].position)
        EXPECT_FLOAT_EQ(p.z, 99.5f);
}

// A receiver of two triangles under a shadow that crosses the diagonal: each triangle gets the
// piece of the shadow over it, and the pieces make the whole shadow.
TEST_F(ZtShadow3dTest, ShadowsAreClippedToEachReceiverTriangle)
{
    zt_scn3d_deleteobj3d(scene, 1);
    zt_tobj3d* square =
        addobject(scene, "square", {0, 0, 100}, {{-40, -40, 0}, {-40, 40, 0}, {40, 40, 0}, {40, -40, 0}});
    colour(square);
    const std::vector<tdrawn>& drawn = projectsrc();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(area(drawn[0]) + area(drawn[1]), 200.0f, 1e-2f);
    for (const tdrawn& face : drawn) {
        EXPECT_GE(face.position.size(), 3u);
        for (size_t k = 0; k < face.position.size(); k++) {
            const tpoint& p = face.position[k];
            EXPECT_GE(p.y, -10.0f - 1e-3f);
            EXPECT_LE(p.y, 10.0f + 1e-3f);
            EXPECT_LE(std::fabs(p.x), 10.0f + 1e-3f);
            EXPECT_NEAR(face.u[k], p.x + 60.0f, 1e-3f) << "coordinates interpolated at the crossings";
        }
    }
    // A shadow hanging over the receiver's edge is cut there.
    square->pos[0] = -35.0f;
    float total = 0.0f;
    for (const tdrawn& face : projectsrc()) {
        total += area(face);
        for (const tpoint& p : face.position)
            EXPECT_LE(p.x, 5.0f + 1e-3f);
    }
    EXPECT_GT(total, 0.0f);
    EXPECT_LT(total, 200.0f);
}

// Every rule that keeps a shadow off a receiver, each against the worked example.
TEST_F(ZtShadow3dTest, RejectionsLeaveTheReceiverBare)
{
    struct tcase
    {
        const char* what;
        void (*change)(ZtShadow3dTest&);
        size_t faces;
        float radius;
    };
    const tcase cases[] = {
        {"nothing changed", [](ZtShadow3dTest&) {}, 1, 1000.0f},
        {"mask shared",
         [](ZtShadow3dTest& t) {
             zt_shadow3d_setcollisionid(6);
             t.wall()->collisionid = 2;
         },
         1, 1000.0f},
        {"mask not shared",
         [](ZtShadow3dTest& t) {
             zt_shadow3d_setcollisionid(6);
             t.wall()->collisionid = 1;
         },
         0, 1000.0f},
        {"hidden receiver", [](ZtShadow3dTest& t) { zt_obj3d_hide(t.wall()); }, 0, 1000.0f},
        {"level-of-detail receiver", [](ZtShadow3dTest& t) { zt_obj3d_setlod(t.wall(), 1); }, 0, 1000.0f},
        {"caster beyond the light's reach", [](ZtShadow3dTest&) {}, 0, 30.0f},
        {"receiver face without shadows", [](ZtShadow3dTest& t) { t.wall()->face[0].flag |= 2; }, 0, 1000.0f},
        {"caster face without shadows", [](ZtShadow3dTest& t) { t.object("caster")->face[0].flag |= 2; }, 0, 1000.0f},
        {"receiver before the caster", [](ZtShadow3dTest& t) { t.wall()->pos[2] = 40.0f; }, 0, 1000.0f},
        {"caster corner beyond the receiver", [](ZtShadow3dTest& t) { t.object("caster")->pointsrc3d[1].z = 70.0f; }, 0,
         1000.0f},
        {"receiver seen from its back",
         [](ZtShadow3dTest& t) { std::swap(t.wall()->pointsrc3d[0], t.wall()->pointsrc3d[2]); }, 0, 1000.0f},
        {"two-sided receiver seen from its back",
         [](ZtShadow3dTest& t) {
             std::swap(t.wall()->pointsrc3d[0], t.wall()->pointsrc3d[2]);
             t.wall()->face[0].flag |= ZT_OBJ3D_FACETWOSIDED;
         },
         1, 1000.0f},
        {"caster facing away",
         [](ZtShadow3dTest& t) {
             zt_tobj3d* c = t.object("caster");
             std::swap(c->pointsrc3d[0], c->pointsrc3d[2]);
         },
         0, 1000.0f},
        {"two-sided caster facing away",
         [](ZtShadow3dTest& t) {
             zt_tobj3d* c = t.object("caster");
             std::swap(c->pointsrc3d[0], c->pointsrc3d[2]);
             c->face[0].flag |= ZT_OBJ3D_FACETWOSIDED;
         },
         1, 1000.0f},
        {"caster number past the objects", [](ZtShadow3dTest& t) { t.caster = 2; }, 0, 1000.0f},
        {"negative caster number", [](ZtShadow3dTest& t) { t.caster = -1; }, 0, 1000.0f},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.change(*this);
        EXPECT_EQ(projectsrc(c.radius).size(), c.faces);
    }
}

// A receiver whose sphere misses the caster's gets no shadow, even inside the shadow's cone; one
// that the light cannot reach neither.
TEST_F(ZtShadow3dTest, ReceiversMustMeetTheCasterAndTheLight)
{
    zt_scn3d_deleteobj3d(scene, 1);
    zt_tobj3d* small = addobject(scene, "small", {0, 0, 100}, {{-8, -8, 0}, {0, 8, 0}, {8, -8, 0}});
    colour(small);
    EXPECT_EQ(projectsrc().size(), 0u) << "the cone reaches it, the caster's sphere does not";
    small->pos[2] = 60.0f;
    EXPECT_EQ(projectsrc().size(), 1u) << "close behind the caster";
    EXPECT_EQ(projectsrc(45.0f).size(), 0u) << "the light reaches the caster, not the receiver";
}

// Receivers with an octree are walked node by node: the same shadow, drawn with back-face
// culling, so that a two-sided face seen from its back keeps none.
TEST_F(ZtShadow3dTest, OctreeReceiversAreWalkedAndCulled)
{
    // A point behind the face gives the wall's box the depth of two octree levels.
    zt_obj3d_insertpoint(wall(), 0, 0, 20);
    zt_obj3d_makesphere(wall());
    zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "1", "int1");
    zt_scn3d_insertoctree(scene);
    ASSERT_GT(wall()->octree.nbnode, 0);
    const std::vector<tdrawn>& drawn = projectsrc();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(area(drawn[0]), 200.0f, 1e-2f);

    std::swap(wall()->pointsrc3d[0], wall()->pointsrc3d[2]);
    wall()->face[0].flag |= ZT_OBJ3D_FACETWOSIDED;
    EXPECT_EQ(projectsrc().size(), 0u) << "culled";
    zt_scn3d_deleteoctree(scene);
    EXPECT_EQ(projectsrc().size(), 1u) << "drawn from both sides without octree";
}

// The dst form casts every shown object of a posed scene, as the transformation left it, onto
// the receiver scene; hidden casters cast nothing.
TEST_F(ZtShadow3dTest, TransformedCastersCastWhereTheyWerePosed)
{
    zt_tscn3d* model = zt_scn3d_new();
    addobject(model, "arm", {0, 0, 50}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    zt_scn3d_setcamera(model, 0, 0, 0, 0, 0, 0);
    zt_scn3d_transform3d(model);
    model->obj3d[0].pos[0] = 1000.0f; // the stored place plays no part
    zt_scn3d_deleteobj3d(scene, 0);
    const auto dst = [&] {
        return frame([&] { zt_shadow3d_projectdst(0, 0, 0, &kIdentity, model, scene, 0, 0, 0, 1000.0f); });
    };
    std::vector<tdrawn> drawn = dst();
    ASSERT_EQ(drawn.size(), 1u);
    for (const tpoint& p : {tpoint{-10, -10, 100}, tpoint{0, 10, 100}, tpoint{10, -10, 100}})
        EXPECT_TRUE(hasvertex(drawn[0], p)) << p.x << " " << p.y;
    // A second posed object casts its own shadow; a hidden one none.
    model->obj3d[0].pos[0] = 0.0f;
    addobject(model, "leg", {0, 0, 50}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    zt_scn3d_transform3d(model);
    model->obj3d[0].pos[0] = model->obj3d[1].pos[0] = 1000.0f;
    EXPECT_EQ(dst().size(), 2u);
    zt_obj3d_hide(&model->obj3d[1]);
    EXPECT_EQ(dst().size(), 1u);
    // Receivers of the dst form are drawn with back-face culling.
    std::swap(wall()->pointsrc3d[0], wall()->pointsrc3d[2]);
    wall()->face[0].flag |= ZT_OBJ3D_FACETWOSIDED;
    EXPECT_EQ(dst().size(), 0u);
    zt_scn3d_free(model);
}

// The shadow primitive counter counts each caster face looked at and each triangle of the faces
// that take part; a caster face turned from the light counts once.
TEST_F(ZtShadow3dTest, CasterFacesAndTrianglesAreCounted)
{
    zt_profile_install();
    zt_profile_enable();
    // This frame's count, before the frame close freezes it for display.
    const auto count = [] {
        return static_cast<const zt_tprofileelement*>(
                   zt_xarray_getcell(ptr_tprofile.elements, ZT_PROFILE_SHADOWPRIMITIVE, 0))
            ->value;
    };
    const auto counted = [&](auto draw) {
        const int before = count();
        frame(draw);
        return count() - before;
    };
    const auto onobjects = [&] { zt_shadow3d_projectsrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 0, 1000.0f); };
    const auto onplane = [&] {
        zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 100, 0, 0, -1, 0, 0, 0, 1000.0f);
    };
    EXPECT_EQ(counted(onobjects), 2);
    EXPECT_EQ(counted(onplane), 2);
    zt_tobj3d* c = object("caster");
    std::swap(c->pointsrc3d[0], c->pointsrc3d[2]);
    EXPECT_EQ(counted(onobjects), 1);
    EXPECT_EQ(counted(onplane), 1);
    zt_profile_uninstall();
    ptr_tprofile = {};
}

// ---------------------------------------------------------------------------------------------
// Shadows on a plane.

// The caster projected onto the plane z = 100 as an immediate polygon with the shadow shader;
// texture coordinates are x and y, with the origin fixed so the first corner maps to
// trunc(c) & 255.
TEST_F(ZtShadow3dTest, PlaneShadowsProjectTheCasterFaces)
{
    zt_shadow3d_setmaterial(1);
    zt_shadow3d_setrender(12);
    const auto plane = [&](float radius) {
        return frame(
            [&] { zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 100, 0, 0, -3, 0, 0, 0, radius); });
    };
    const std::vector<tdrawn>& drawn = plane(1000.0f);
    ASSERT_EQ(drawn.size(), 1u);
    const tdrawn& face = drawn[0];
    EXPECT_EQ(face.material, &view->loaded[1]);
    EXPECT_EQ(face.alpha, 128);
    EXPECT_EQ(face.mode, 12);
    const struct
    {
        tpoint p;
        float u, v;
    } corners[] = {{{-10, -10, 100}, 246, 246}, {{0, 10, 100}, 256, 266}, {{10, -10, 100}, 266, 246}};
    ASSERT_EQ(face.position.size(), 3u);
    for (const auto& corner : corners) {
        const size_t k = vertexat(face, corner.p);
        ASSERT_LT(k, 3u) << corner.p.x << " " << corner.p.y;
        EXPECT_NEAR(face.u[k], corner.u, 1e-3f) << k;
        EXPECT_NEAR(face.v[k], corner.v, 1e-3f) << k;
    }
    EXPECT_EQ(plane(99.0f).size(), 0u) << "the plane beyond the light's reach";
    EXPECT_EQ(frame([&] {
                  zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 100, 1, 0, 0, 0, 0, 0, 1000.0f);
              }).size(),
              0u)
        << "the plane parallel to the light's ray";
    EXPECT_EQ(frame([&] {
                  zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 30, 0, 0, -1, 0, 0, 0, 1000.0f);
              }).size(),
              0u)
        << "the plane before the caster";
    EXPECT_EQ(frame([&] {
                  zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 7, scene, 0, 0, 100, 0, 0, -1, 0, 0, 0, 1000.0f);
              }).size(),
              0u)
        << "no such object";
}

// A face whose first corner never reaches the plane takes its texture origin at the first corner
// kept.
TEST_F(ZtShadow3dTest, PlaneTextureOriginAtTheFirstKeptCorner)
{
    zt_scn3d_deleteobj3d(scene, 0);
    addobject(scene, "caster", {0, 0, 50}, {{0, -5, -50}, {-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    const std::vector<tdrawn>& drawn = frame(
        [&] { zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 1, scene, 0, 0, 100, 0, 0, -1, 0, 0, 0, 1000.0f); });
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].position.size(), 3u) << "the corner level with the light dropped";
    const size_t k = vertexat(drawn[0], {-10, -10, 100});
    ASSERT_LT(k, 3u);
    EXPECT_NEAR(drawn[0].u[k], 246.0f, 1e-3f);
    EXPECT_NEAR(drawn[0].v[k], 246.0f, 1e-3f);
}

// The coordinates follow the axes the plane's normal leans least along; equal largest
// components fall to x and z.
TEST_F(ZtShadow3dTest, PlaneMappingFollowsTheNormal)
{
    object("caster")->face[0].flag |= ZT_OBJ3D_FACETWOSIDED;
    struct tcase
    {
        tpoint normal;
        int u, v; // axes 0 x, 1 y, 2 z
    };
    for (const tcase& c : {tcase{{0, 0, -1}, 0, 1}, tcase{{-2, 0, -1}, 2, 1}, tcase{{0, -2, -1}, 0, 2},
                           tcase{{-1, 0, -1}, 0, 2}, tcase{{-1, -1, -1}, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        const std::vector<tdrawn>& drawn = frame([&] {
            zt_shadow3d_projectplanesrc(0, 0, 0, &kIdentity, 0, scene, 0, 0, 100, c.normal.x, c.normal.y, c.normal.z, 0,
                                        0, 0, 1000.0f);
        });
        ASSERT_EQ(drawn.size(), 1u);
        const tdrawn& face = drawn[0];
        const auto axis = [](const tpoint& p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); };
        const tpoint& first = face.position[0];
        for (size_t k = 0; k < face.position.size(); k++) {
            const tpoint& p = face.position[k];
            EXPECT_NEAR(face.u[k] - face.u[0], axis(p, c.u) - axis(first, c.u), 1e-3f) << k;
            EXPECT_NEAR(face.v[k] - face.v[0], axis(p, c.v) - axis(first, c.v), 1e-3f) << k;
        }
        EXPECT_GE(face.u[0], 0.0f);
        EXPECT_LT(face.u[0], 256.0f);
    }
}

// The dst form casts every shown object of a posed scene onto the plane.
TEST_F(ZtShadow3dTest, PlaneShadowsOfPosedScenes)
{
    zt_tscn3d* model = zt_scn3d_new();
    addobject(model, "arm", {0, 0, 50}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    addobject(model, "far", {0, 0, 5000}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    addobject(model, "leg", {0, 0, 60}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    zt_scn3d_setcamera(model, 0, 0, 0, 0, 0, 0);
    zt_scn3d_transform3d(model);
    const auto plane = [&] {
        return frame(
            [&] { zt_shadow3d_projectplanedst(0, 0, 0, &kIdentity, model, 0, 0, 100, 0, 0, -1, 0, 0, 0, 1000.0f); });
    };
    EXPECT_EQ(plane().size(), 2u) << "the object out of the light's reach goes, the next one casts";
    zt_obj3d_hide(&model->obj3d[0]);
    const std::vector<tdrawn>& drawn = plane();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(hasvertex(drawn[0], {-5 * 100.0f / 60.0f, -5 * 100.0f / 60.0f, 100}));
    zt_scn3d_free(model);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

const char kNames[] = "ginstall getprecision setprecision getcollisionid setcollisionid getmaterial setmaterial "
                      "getrender setrender getcolor setcolor projectsrc projectdst projectplanesrc projectplanedst";

class Shadow3dBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        view = new tview();
        zt_shadow3d_ginstall(nullptr);
    }
    void TearDown() override
    {
        delete view;
        ZtBindTest::TearDown();
    }
    static const void* none() { return nullptr; }
    tview* view = nullptr;
};

TEST_F(Shadow3dBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back("zt_shadow3d_" + verb);
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), verbs[k] == "getprecision" ? ZT_VEK_TYPEFLOAT : ZT_VEK_TYPEINT});
    ASSERT_EQ(names.size(), 15u);
    zt_plugin_callbackfree();
    checkinstall(zt_shadow3d_ginstall, names);
}

TEST_F(Shadow3dBind, SettingsThroughTheBindings)
{
    args(12.5f);
    runint("zt_shadow3d_setprecision");
    EXPECT_EQ(runfloat("zt_shadow3d_getprecision"), 12.5f);
    args(-5, 300, 128, 0);
    runint("zt_shadow3d_setcolor");
    args(9, 9, 9, 9);
    runint("zt_shadow3d_getcolor");
    const int want[4] = {0, 255, 128, 0};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(k), want[k]) << k;
    for (const char* field : {"collisionid", "material", "render"}) {
        args(77);
        runint(("zt_shadow3d_set" + std::string(field)).c_str());
        EXPECT_EQ(runint(("zt_shadow3d_get" + std::string(field)).c_str()), 77) << field;
    }
}

// The projections take the camera first, check the object number and report a missing scene.
TEST_F(Shadow3dBind, ProjectionsTakeTheCameraFirst)
{
    zt_tscn3d* scene = zt_scn3d_new();
    addobject(scene, "caster", {0, 0, 50}, {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}});
    addobject(scene, "wall", {0, 0, 100}, {{-60, -60, 0}, {0, 60, 0}, {60, -60, 0}});
    const void* matrix = &kIdentity;
    const void* s = scene;
    zt_shadow3d_setrender(2);
    EXPECT_EQ(frame([&] {
                  args(0.0f, 0.0f, 0.0f, matrix, 0, s, 0.0f, 0.0f, 0.0f, 1000.0f);
                  EXPECT_EQ(runint("zt_shadow3d_projectsrc"), 0);
              }).size(),
              1u);
    EXPECT_EQ(frame([&] {
                  args(0.0f, 0.0f, 0.0f, matrix, 0, s, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f,
                       1000.0f);
                  runint("zt_shadow3d_projectplanesrc");
              }).size(),
              1u);
    for (int object : {-1, 2, 1000000}) {
        EXPECT_EQ(frame([&] {
                      args(0.0f, 0.0f, 0.0f, matrix, object, s, 0.0f, 0.0f, 0.0f, 1000.0f);
                      runint("zt_shadow3d_projectsrc");
                      args(0.0f, 0.0f, 0.0f, matrix, object, s, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f,
                           1000.0f);
                      runint("zt_shadow3d_projectplanesrc");
                  }).size(),
                  0u)
            << object;
        EXPECT_FALSE(reported("zt_shadow3d.cpp"));
    }
    for (const char* name : {"zt_shadow3d_projectsrc", "zt_shadow3d_projectplanesrc", "zt_shadow3d_projectdst",
                             "zt_shadow3d_projectplanedst"}) {
        args(0.0f, 0.0f, 0.0f, matrix, none(), none(), 0.0f, 0.0f, 0.0f, 1000.0f);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_shadow3d.cpp")) << name;
    }
    zt_scn3d_free(scene);
}

} // namespace
