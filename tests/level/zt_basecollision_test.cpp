// Level base collision tests: moving cylinders and spheres against event boxes, actor collision
// cylinders and posed actor meshes, with the last contact left in the pipeline's collision
// record; and the base's status report on the console.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/level/zt_eventbox.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

constexpr float kTolerance = 2e-3f;

struct tpoint
{
    float x, y, z;
};

#define EXPECT_POINT(p, q)                                                                                             \
    do {                                                                                                               \
        EXPECT_NEAR((p).x, (q).x, kTolerance);                                                                         \
        EXPECT_NEAR((p).y, (q).y, kTolerance);                                                                         \
        EXPECT_NEAR((p).z, (q).z, kTolerance);                                                                         \
    } while (0)

class ZtBaseCollisionTest : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        ptr_teng3dcol3dinfo = {};
    }

    // One model of that flag word and one actor on it at pos: cylinder of height 100, radius 10.
    zt_tactor* placeactor(uint32_t modelflag, uint32_t colid, tpoint pos)
    {
        zt_base_insertmodel(base, "model");
        const int32_t m = base->nbmodel - 1;
        base->model[m].flag = modelflag;
        zt_base_insertactor(base, "actor", m, pos.x, pos.y, pos.z, 0, 0, 0);
        zt_tactor* actor = &base->actor[base->nbactor - 1];
        zt_actor_setfirstpos(actor, pos.x, pos.y, pos.z);
        actor->colcylinderheight = 100.0f;
        actor->colcylinderradius = 10.0f;
        actor->colcylinderid = colid;
        actor->currentsector = 4;
        return actor;
    }

    // A cylinder (sphere) of radius r from a to b: the result, the corrected end and the normal.
    int cylinder(int id, int flags, tpoint a, tpoint b, float r, tpoint* end, tpoint* normal)
    {
        *end = b;
        return zt_base_testcol3dcylinder(base, id, &end->x, &end->y, &end->z, &normal->x, &normal->y, &normal->z, flags,
                                         a.x, a.y, a.z, r);
    }
    int sphere(int id, int flags, tpoint a, tpoint b, float r, tpoint* end, tpoint* normal)
    {
        *end = b;
        return zt_base_testcol3dsphere(base, id, &end->x, &end->y, &end->z, &normal->x, &normal->y, &normal->z, flags,
                                       a.x, a.y, a.z, r);
    }

    // A solid box of half size 100 centred on c.
    void placebox(tpoint c)
    {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, c.x, c.y, c.z);
        zt_eventbox_enable(box);
        zt_eventbox_setcollisionid(box, 1);
        zt_base_inserteventbox(base, box);
    }

    static tpoint hit() { return {ptr_teng3dcol3dinfo.posx, ptr_teng3dcol3dinfo.posy, ptr_teng3dcol3dinfo.posz}; }
    static tpoint hitnormal()
    {
        return {ptr_teng3dcol3dinfo.normx, ptr_teng3dcol3dinfo.normy, ptr_teng3dcol3dinfo.normz};
    }
};

// An actor standing at the origin reaches from y = 0 up to y = -100 (y points down), or with
// the mirror flag from 100 to -100. The cylinder is held at the two radii (10 + 10) from the
// point of the axis nearest to its movement (an end of the axis when the movement stops short of
// it), and the result stays 0.
TEST_F(ZtBaseCollisionTest, CylinderEndsOnTheSurfaceOfActorCylinders)
{
    constexpr uint32_t kCyl = ZT_MODEL_FLAGCOLCYLINDER, kMirror = ZT_MODEL_FLAGMIRRORCOLCYLINDER;
    const tpoint from = {-100, -50, 0}, to = {100, -50, 0}; // crosses the axis
    const float k = 20.0f / std::sqrt(250.0f);
    const struct
    {
        const char* what;
        uint32_t modelflag, actorid;
        int flags;
        tpoint from, to;
        bool hits;
        tpoint end, normal;
    } cases[] = {
        {"crosses the axis", kCyl, 3, 2, from, to, true, {-20, -50, 0}, {-1, 0, 0}},
        {"all flags", kCyl, 1, -1, from, to, true, {-20, -50, 0}, {-1, 0, 0}},
        {"grazes the side", kCyl, 1, 2, {-100, -50, -12}, {100, -50, -12}, true, {0, -50, -20}, {0, 0, -1}},
        {"ends inside by the feet",
         kCyl,
         1,
         2,
         {-100, -5, 0},
         {-15, -5, 0},
         true,
         {-15 * k, -5 * k, 0},
         {-15 * k / 20, -5 * k / 20, 0}},
        {"below the feet", kCyl, 1, 2, {-100, 50, 0}, {100, 50, 0}, false, {}, {}},
        {"mirrored below", kCyl | kMirror, 1, 2, {-100, 50, 0}, {100, 50, 0}, true, {-20, 50, 0}, {-1, 0, 0}},
        {"no common bit", kCyl, 2, 2, from, to, false, {}, {}},
        {"collision id 0", kCyl, 0, 2, from, to, false, {}, {}},
        {"flags 0", kCyl, 1, 0, from, to, false, {}, {}},
        {"mesh flag only", kCyl, 1, 4, from, to, false, {}, {}},
        {"model not a cylinder", 0, 1, 2, from, to, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (base->nbmodel > 0)
            zt_base_deletemodel(base, 0);
        ptr_teng3dcol3dinfo = {};
        placeactor(kCyl, 1, {5000, 0, 0}); // far away: leaves the movement alone
        placeactor(c.modelflag, c.actorid, {0, 0, 0});
        tpoint end, normal;
        EXPECT_EQ(cylinder(1, c.flags, c.from, c.to, 10, &end, &normal), 0);
        if (!c.hits) {
            EXPECT_POINT(end, c.to);
            EXPECT_POINT(normal, (tpoint{0, 0, 0}));
            EXPECT_EQ(ptr_teng3dcol3dinfo.type, 0);
            continue;
        }
        EXPECT_POINT(end, c.end);
        EXPECT_POINT(normal, c.normal);
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 3);
        EXPECT_EQ(ptr_teng3dcol3dinfo.actor, 1);
        EXPECT_EQ(ptr_teng3dcol3dinfo.sector, 4);
        EXPECT_POINT(hit(), c.end);
        EXPECT_POINT(hitnormal(), c.normal);
    }
}

// The sphere is pushed from the axis point nearest to its centre; a centre on the axis goes +x.
TEST_F(ZtBaseCollisionTest, SphereIsPushedOutOfActorCylinders)
{
    placeactor(ZT_MODEL_FLAGCOLCYLINDER, 1, {0, 0, 0});
    const struct
    {
        tpoint centre, end, normal;
    } cases[] = {
        {{0, -50, 0}, {15, -50, 0}, {1, 0, 0}},
        {{0, -50, -8}, {0, -50, -15}, {0, 0, -1}},
        {{0, 3, 0}, {0, 15, 0}, {0, 1, 0}}, // under the feet: pushed down from the axis end
    };
    for (const auto& c : cases) {
        tpoint end, normal;
        ptr_teng3dcol3dinfo = {};
        EXPECT_EQ(sphere(1, 2, c.centre, c.centre, 5, &end, &normal), 0);
        EXPECT_POINT(end, c.end);
        EXPECT_POINT(normal, c.normal);
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 3);
    }
    tpoint end, normal;
    EXPECT_EQ(sphere(1, 4, {0, -50, 0}, {0, -50, 0}, 5, &end, &normal), 0) << "bit 2 is the cylinder's";
    EXPECT_POINT(end, (tpoint{0, -50, 0}));
}

// Event boxes are tested whatever the flags, one after another from the point the previous one
// left: the sphere pushed out of the first box is then pushed out of the second, and the normal
// and the box index are the second's.
TEST_F(ZtBaseCollisionTest, EventBoxesAreTestedInTurn)
{
    placebox({105, 0, 0});
    placebox({-5, 105, 0});
    tpoint end, normal;
    EXPECT_EQ(sphere(1, 0, {0, 0, 0}, {0, 0, 0}, 10, &end, &normal), 1);
    EXPECT_POINT(end, (tpoint{-5, -5, 0}));
    EXPECT_POINT(normal, (tpoint{0, -1, 0}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 2);
    EXPECT_EQ(ptr_teng3dcol3dinfo.eventbox, 1);

    // Boxes sharing no bit with the test leave it alone.
    ptr_teng3dcol3dinfo = {};
    EXPECT_EQ(sphere(2, -1, {0, 0, 0}, {0, 0, 0}, 10, &end, &normal), 0);
    EXPECT_POINT(end, (tpoint{0, 0, 0}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 0);
}

// An actor box after an event box: the actor's contact is the last one, and the result still
// tells of the box.
TEST_F(ZtBaseCollisionTest, ActorContactFollowsTheEventBoxContact)
{
    placebox({300, 0, 0});
    placeactor(ZT_MODEL_FLAGCOLCYLINDER, 1, {180, 0, 15});
    tpoint end, normal;
    EXPECT_EQ(cylinder(1, 2, {0, -50, 0}, {400, -50, 0}, 10, &end, &normal), 1);
    // The box stops the cylinder at x = 190; the actor at z = 15 then pushes it along -z.
    EXPECT_POINT(end, (tpoint{180, -50, -5}));
    EXPECT_POINT(normal, (tpoint{0, 0, -1}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 3);
    EXPECT_EQ(ptr_teng3dcol3dinfo.eventbox, 0);
}

// The handle class takes the start and radius first and the flags last, and answers as the
// base's own test; the handle goes with the record.
TEST_F(ZtBaseCollisionTest, TheHandleTestsACylinderAsTheBaseDoes)
{
    placebox({300, 0, 0});
    placeactor(ZT_MODEL_FLAGCOLCYLINDER, 1, {180, 0, 15});
    zt_base* handle = new zt_base(base);
    tpoint end = {400, -50, 0}, n;
    EXPECT_EQ(handle->testcol3dcylinder(1, 0, -50, 0, 10, &end.x, &end.y, &end.z, &n.x, &n.y, &n.z, 2), 1);
    EXPECT_POINT(end, (tpoint{180, -50, -5}));
    EXPECT_POINT(n, (tpoint{0, 0, -1}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 3);
}

class ZtBaseMeshCollisionTest : public ZtBaseCollisionTest
{
protected:
    void SetUp() override
    {
        ZtBaseCollisionTest::SetUp();
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
    }

    // An actor at (0, 0, 0) with collision ids 1 and 2 whose skin holds, at level 0, a box of
    // half size 20 at the origin with collision id 1 and a hidden box at x = 100 with id 2.
    zt_tactor* meshactor(uint32_t modelflag)
    {
        zt_tactor* actor = placeactor(modelflag, 3, {0, 0, 0});
        actor->colcylinderradius = 200.0f;
        actor->blendanimfactor = 1.0f;
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_createbox(scene, "near", 0, 7, 255, 200, 200, 200, 0, 0, 0, 20, 20, 20);
        zt_scn3d_createbox(scene, "far", 0, 7, 255, 200, 200, 200, 100, 0, 0, 20, 20, 20);
        scene->obj3d[0].collisionid = 1;
        scene->obj3d[1].collisionid = 2;
        zt_obj3d_hide(&scene->obj3d[1]);
        zt_tskin* skin = zt_skin_new();
        zt_skin_setscn3d(base->world3d, skin, scene);
        actor->model->skin = skin;
        return actor;
    }

    static std::vector<bool> hidden(const zt_tactor* actor)
    {
        const zt_tscn3d* scene = actor->model->skin->scn3d[zt_base_getcoarsestlod(actor->model->skin)];
        std::vector<bool> out;
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            out.push_back((scene->obj3d[i].flag & ZT_OBJ3D_HIDE) != 0);
        return out;
    }
};

// The posed mesh stops the cylinder at its face, with flags bit 2, and only objects sharing a
// bit with the test's id, hidden or not; every object keeps its visibility.
TEST_F(ZtBaseMeshCollisionTest, CylinderStopsAtActorMeshes)
{
    const zt_tactor* actor = meshactor(ZT_MODEL_FLAGDYNAMICCOLLISION);
    const std::vector<bool> before = hidden(actor);
    tpoint end, normal;
    EXPECT_EQ(cylinder(1, 2, {-300, -10, 0}, {300, -10, 0}, 5, &end, &normal), 0);
    EXPECT_POINT(end, (tpoint{300, -10, 0}));
    EXPECT_EQ(cylinder(1, 4, {-300, -10, 0}, {300, -10, 0}, 5, &end, &normal), 1);
    EXPECT_POINT(end, (tpoint{-25, -10, 0}));
    EXPECT_POINT(normal, (tpoint{-1, 0, 0}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 4);
    EXPECT_EQ(ptr_teng3dcol3dinfo.actor, 0);
    EXPECT_EQ(ptr_teng3dcol3dinfo.sector, 4);
    EXPECT_EQ(hidden(actor), before);

    EXPECT_EQ(cylinder(2, 4, {-300, -10, 0}, {300, -10, 0}, 5, &end, &normal), 1);
    EXPECT_POINT(end, (tpoint{75, -10, 0}));
    EXPECT_EQ(hidden(actor), before);
}

// A model that is a collision cylinder for the test is not tested as a mesh.
TEST_F(ZtBaseMeshCollisionTest, CylinderModelsAreNotTestedAsMeshes)
{
    meshactor(ZT_MODEL_FLAGDYNAMICCOLLISION | ZT_MODEL_FLAGCOLCYLINDER);
    tpoint end, normal;
    EXPECT_EQ(cylinder(1, 6, {-300, -10, 0}, {300, -10, 0}, 5, &end, &normal), 0);
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 3);
    EXPECT_EQ(cylinder(1, 4, {-300, -10, 0}, {300, -10, 0}, 5, &end, &normal), 1);
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 4);
}

// The mesh is not tested where the movement passes as far from the axis as the two radii, or
// without the dynamic collision flag.
TEST_F(ZtBaseMeshCollisionTest, MeshesAreSkippedWhereTheyCannotBeMet)
{
    const struct
    {
        const char* what;
        uint32_t modelflag;
        float radius;
    } cases[] = {
        {"outside the cylinder", ZT_MODEL_FLAGDYNAMICCOLLISION, 10.0f},
        {"no dynamic collision", 0, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_tactor* actor = meshactor(c.modelflag);
        actor->colcylinderradius = c.radius;
        // 15 from the axis, through the box: the two radii 10 + 5 are not more than that.
        tpoint end, normal;
        EXPECT_EQ(cylinder(1, 4, {-300, -10, 15}, {300, -10, 15}, 5, &end, &normal), 0);
        EXPECT_POINT(end, (tpoint{300, -10, 15}));
        EXPECT_NE(ptr_teng3dcol3dinfo.type, 4);
        zt_base_deletemodel(base, 0);
    }
}

// The sphere meets meshes with flags bit 1.
TEST_F(ZtBaseMeshCollisionTest, SphereIsPushedOutOfActorMeshes)
{
    meshactor(ZT_MODEL_FLAGDYNAMICCOLLISION);
    tpoint end, normal;
    EXPECT_EQ(sphere(1, 4, {-22, -10, 0}, {-22, -10, 0}, 5, &end, &normal), 0);
    EXPECT_EQ(sphere(1, 2, {-22, -10, 0}, {-22, -10, 0}, 5, &end, &normal), 1);
    EXPECT_POINT(end, (tpoint{-25, -10, 0}));
    EXPECT_POINT(normal, (tpoint{-1, 0, 0}));
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 4);
}

// The report counts the world's sector scenes and every actor's level-0 skin scene, the keys of
// every actor, and the base's records.
TEST_F(ZtBaseCollisionTest, StatusReportsTheBaseCounts)
{
    zt_base_setname(base, "stage");
    const zt_teng3dquatern key = {0, 0, 0, 0, 0, 0, 1};
    for (int m = 0; m < 2; m++) {
        zt_base_insertmodel(base, m == 0 ? "dancer" : "chair");
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
        base->model[m].skin = zt_skin_new();
        zt_skin_setscn3d(base->world3d, base->model[m].skin, scene);
        zt_tobj3d* body = &base->model[m].skin->scn3d[0]->obj3d[0];
        for (int k = 0; k < 3 + m; k++)
            zt_obj3d_insertquaternanim(body, k, &key);
    }
    for (int a = 0; a < 5; a++)
        zt_base_insertactor(base, "actor", a < 3 ? 0 : 1, 0, 0, 0, 0, 0, 0);
    zt_base_insertlight(base, "sun");
    zt_tpath* path = zt_path_new();
    for (int k = 0; k < 4; k++)
        zt_path_insertkey(path, k);
    zt_base_insertpath(base, path);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_insertnode(graph);
    zt_pathfind_insertnode(graph);
    zt_base_insertpathfind(base, graph);
    zt_testcapture().clear();
    zt_base_printstatus(base);
    // The new world's one room and five actors, each a box (6 square faces, 12 triangles, 8
    // points); keys 3 + 3 + 3 + 4 + 4.
    const std::vector<std::string> lines = {"",
                                            "Base status",
                                            "-----------",
                                            "Base name:stage",
                                            "Nb textures:" + std::to_string(zt_world3d_getnbmaterial3d(base->world3d)),
                                            "Total objects:6",
                                            "Total faces:36",
                                            "Total triangles:72",
                                            "Total vertexs:48",
                                            "Total quatern animation keys:17",
                                            "Total morph animation keys:0",
                                            "Nb sector:1",
                                            "Nb model:2",
                                            "Nb actor:5",
                                            "Nb light:1",
                                            "Nb shadow:0",
                                            "Nb pathfind:1",
                                            "Nb pathfind node:2",
                                            "Nb path:1",
                                            "Nb path key:4"};
    const std::vector<std::string>& console = zt_testcapture().console;
    ASSERT_GE(console.size(), lines.size());
    for (size_t i = 0; i < lines.size(); i++)
        EXPECT_EQ(console[console.size() - lines.size() + i], lines[i]) << i;

    zt_testcapture().clear();
    zt_base_printstatus(nullptr);
    ASSERT_EQ(zt_testcapture().console.size(), 1u);
    EXPECT_EQ(zt_testcapture().console[0], "No base in memory");
}

} // namespace
