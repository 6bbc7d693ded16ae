// Actor collisions: the 2D and 3D collision steps against the installed base (event boxes as
// walls and floors, other actors' cylinders), the push between two actors, segment tests against
// actor meshes and event boxes, the view test between actors, and distances, angles and
// directions of actors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/level/zt_eventbox.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

constexpr float kTolerance = 2e-3f;

class ZtActorCollisionTest : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        main_tbase = base;
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
    }
    void TearDown() override
    {
        main_tbase = nullptr;
        ZtBaseTest::TearDown();
    }

    // An actor of a model of its own at pos with a cylinder of height 100 and radius 10.
    zt_tactor* placeactor(uint32_t modelflag, uint32_t colid, float x, float y, float z, int32_t mass = 0)
    {
        zt_base_insertmodel(base, "model");
        const int32_t m = base->nbmodel - 1;
        base->model[m].flag = modelflag;
        base->model[m].mass = mass;
        zt_base_insertactor(base, "actor", m, x, y, z, 0, 0, 0);
        zt_base_relinkactors(base);
        zt_tactor* actor = &base->actor[base->nbactor - 1];
        zt_actor_setfirstpos(actor, x, y, z);
        std::copy(actor->pos, actor->pos + 3, actor->lastpos);
        zt_actor_setcolcylinder(actor, 100.0f, 10.0f);
        actor->colcylinderid = colid;
        actor->blendanimfactor = 1.0f;
        return actor;
    }

    // A solid (or trigger) event box of half size 100 centred on (x, y, z).
    zt_teventbox* placebox(float x, float y, float z, int colid = 1)
    {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, x, y, z);
        zt_eventbox_enable(box);
        zt_eventbox_setcollisionid(box, colid);
        zt_base_inserteventbox(base, box);
        return box;
    }

    static std::vector<float> v3(const float* v) { return {v[0], v[1], v[2]}; }
};

#define EXPECT_NEAR3(v, x, y, z)                                                                                       \
    do {                                                                                                               \
        EXPECT_NEAR((v)[0], x, kTolerance);                                                                            \
        EXPECT_NEAR((v)[1], y, kTolerance);                                                                            \
        EXPECT_NEAR((v)[2], z, kTolerance);                                                                            \
    } while (0)

// Two actors 10 apart (6 in x, 8 in z) with radii 8 and 8 overlap by 6, shared by their masses.
TEST_F(ZtActorCollisionTest, OverlappingActorsArePushedApartByTheirMasses)
{
    const struct
    {
        int32_t massa, massb;
        uint32_t flagb;
        float movea, moveb; // along the direction from a to b
    } cases[] = {
        {0, 0, 0, -3, 3},       {0, 5, 0, 0, 6},  {5, 0, 0, -6, 0},
        {1, 3, 0, -1.5f, 4.5f}, {4, 4, 0, -3, 3}, {1, 3, ZT_ACTOR_FLAGNOCOLLISIONACTOR, -6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.massa << " " << c.massb << " " << c.flagb);
        while (base->nbmodel > 0)
            zt_base_deletemodel(base, 0);
        placeactor(0, 1, 0, 0, 0, c.massa);
        placeactor(0, 3, 6, 0, 8, c.massb);
        zt_tactor* a = &base->actor[0];
        zt_tactor* b = &base->actor[1];
        a->colcylinderradius = b->colcylinderradius = 8.0f;
        b->flag |= c.flagb;
        EXPECT_EQ(zt_actor_recalecol2dactor(a, b), 1);
        EXPECT_NEAR3(a->pos, 0.6f * c.movea, 0.0f, 0.8f * c.movea);
        EXPECT_NEAR3(b->pos, 6 + 0.6f * c.moveb, 0.0f, 8 + 0.8f * c.moveb);
    }
}

// Two actors on one spot have no direction between them: they part along +x by their masses.
TEST_F(ZtActorCollisionTest, ActorsOnOneSpotPartAlongX)
{
    placeactor(0, 1, 4, 0, 5);
    placeactor(0, 1, 4, 0, 5);
    zt_tactor* a = &base->actor[0];
    zt_tactor* b = &base->actor[1];
    a->colcylinderradius = b->colcylinderradius = 8.0f;
    EXPECT_EQ(zt_actor_recalecol2dactor(a, b), 1);
    EXPECT_NEAR3(a->pos, -4.0f, 0.0f, 5.0f);
    EXPECT_NEAR3(b->pos, 12.0f, 0.0f, 5.0f);
}

// No push for the same actor, disjoint ids, a pusher that ignores actors, actors far apart in
// height (by the lower one's height, both heights when it is mirrored) or in the plane.
TEST_F(ZtActorCollisionTest, ActorsApartAreNotPushed)
{
    const struct
    {
        const char* what;
        uint32_t ida, idb, flaga, modelb;
        float by, bx;
    } cases[] = {
        {"disjoint ids", 1, 2, 0, 0, 0, 6},
        {"a ignores actors", 1, 1, ZT_ACTOR_FLAGNOCOLLISIONACTOR, 0, 0, 6},
        {"b lower than its height", 1, 1, 0, 0, 101, 6},
        {"a lower than its height", 1, 1, 0, 0, -101, 6},
        {"apart in the plane", 1, 1, 0, 0, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (base->nbmodel > 0)
            zt_base_deletemodel(base, 0);
        zt_tactor* a = placeactor(0, c.ida, 0, 0, 0);
        a->flag |= c.flaga;
        placeactor(c.modelb, c.idb, c.bx, c.by, 0);
        a = &base->actor[0];
        zt_tactor* b = &base->actor[1];
        EXPECT_EQ(zt_actor_recalecol2dactor(a, b), 0);
        EXPECT_EQ(zt_actor_recalecol2dactor(a, a), 0);
        EXPECT_EQ(v3(a->pos), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(v3(b->pos), (std::vector<float>{c.bx, c.by, 0}));
    }
    // A mirrored lower actor reaches up by its height too.
    placeactor(ZT_MODEL_FLAGMIRRORCOLCYLINDER, 1, 6, 150, 0);
    EXPECT_EQ(zt_actor_recalecol2dactor(&base->actor[0], &base->actor[2]), 1);
}

// The 2D step: an actor that does not move only looks for the floor below; with nothing there
// it keeps its own height. A solid box below gives the floor height and normal.
TEST_F(ZtActorCollisionTest, StandingActorsFindTheFloorBelow)
{
    zt_tactor* actor = placeactor(0, 1, 0, 0, 0);
    zt_actor_setcolnorm(actor, 0.5f, 0.5f, 0.0f);
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 0);
    EXPECT_NEAR3(actor->colpos, 0, 0, 0);
    EXPECT_NEAR3(actor->colnorm, 0.5f, 0.5f, 0.0f);

    placebox(0, 250, 0); // its top at y = 150
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 0) << "floors do not count";
    EXPECT_NEAR3(actor->colpos, 0, 150, 0);
    EXPECT_NEAR3(actor->colnorm, 0, -1, 0);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 0);
    EXPECT_NEAR3(actor->pos, 0, 0, 0);
}

// A moving actor is held out of a wall (a box) and of other actors' cylinders, never of its own;
// without a floor its colpos height is 0.
TEST_F(ZtActorCollisionTest, MovingActorsAreHeldOutOfWallsAndActors)
{
    zt_tactor* other = placeactor(ZT_MODEL_FLAGCOLCYLINDER, 1, 0, 0, 0);
    (void)other;
    zt_tactor* actor = placeactor(ZT_MODEL_FLAGCOLCYLINDER, 1, -15, 0, 0);
    actor->lastpos[0] = -100.0f;
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, -50.0f, 10.0f, 0.0f), 0);
    EXPECT_NEAR3(actor->pos, -20, 0, 0);
    EXPECT_NEAR3(actor->colpos, -20, 0, 0);
    EXPECT_NEAR3(actor->colnorm, 0, -1, 0);
    EXPECT_EQ(actor->colcylinderid, 1u) << "restored after the step";

    placebox(-300, -50, 0); // its face at x = -200
    zt_actor_setpos(actor, -195, 0, 0);
    actor->lastpos[0] = -100.0f;
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, -50.0f, 10.0f, 0.0f), 1);
    EXPECT_NEAR(actor->pos[0], -190.0f, kTolerance);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 1);
}

// A forced collision makes the next step report one; with 3D collisions off the 2D step stops at
// once, after consuming it; with 2D collisions off only the floor is searched.
TEST_F(ZtActorCollisionTest, ForcedCollisionsAndDisabledSteps)
{
    placebox(0, 250, 0);
    zt_tactor* actor = placeactor(0, 1, 0, 0, 0);
    actor->flag |= ZT_ACTOR_FLAGFORCECOLLISION;
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 1);
    EXPECT_EQ(actor->flag & ZT_ACTOR_FLAGFORCECOLLISION, 0u);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 1);
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 0);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 0);

    actor->flag |= ZT_ACTOR_FLAGFORCECOLLISION | ZT_ACTOR_FLAGNOCOLLISION3D;
    zt_actor_setpos(actor, 5, 0, 0);
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 0);
    EXPECT_EQ(actor->flag & ZT_ACTOR_FLAGFORCECOLLISION, 0u);
    EXPECT_NEAR3(actor->colpos, 5, 0, 0); // no floor search

    actor->flag = ZT_ACTOR_FLAGNOCOLLISION2D | ZT_ACTOR_FLAGFORCECOLLISION;
    EXPECT_EQ(zt_actor_testcol3d(actor, 1, 10.0f), 1);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 1);
    EXPECT_EQ(zt_actor_testcol2d(actor, 1, 0.0f, 10.0f, 0.0f), 0);
    EXPECT_NEAR3(actor->colpos, 5, 150, 0);
}

// The 3D step moves the actor from lastpos toward pos and stops it at a wall.
TEST_F(ZtActorCollisionTest, ThreeDimensionalStepStopsAtWalls)
{
    placebox(300, 0, 0); // its face at x = 200
    zt_tactor* actor = placeactor(0, 1, 500, 0, 0);
    EXPECT_EQ(zt_actor_testcol3d(actor, 1, 10.0f), 0) << "no move: the cylinder stands outside";
    actor->lastpos[0] = 0.0f;
    EXPECT_EQ(zt_actor_testcol3d(actor, 1, 10.0f), 1);
    EXPECT_NEAR3(actor->pos, 190, 0, 0);
    EXPECT_NEAR3(actor->colpos, 190, 0, 0);
    EXPECT_NEAR3(actor->col3dnorm, -1, 0, 0);
    EXPECT_EQ(zt_actor_getlastcollision(actor), 1);
}

// A movement passing another actor within the two radii meets it; nothing moves.
TEST_F(ZtActorCollisionTest, MovementsMeetOtherActors)
{
    zt_tactor* other = placeactor(0, 1, 0, 0, 0);
    (void)other;
    zt_tactor* actor = placeactor(0, 1, 100, -50, 15);
    actor->lastpos[0] = -100.0f;
    zt_tactor* b = &base->actor[0];
    EXPECT_EQ(zt_actor_testcol2dactor(actor, b), 1);
    actor->pos[2] = actor->lastpos[2] = 25.0f;
    EXPECT_EQ(zt_actor_testcol2dactor(actor, b), 0);
    actor->pos[2] = actor->lastpos[2] = 15.0f;
    actor->colcylinderid = 2;
    EXPECT_EQ(zt_actor_testcol2dactor(actor, b), 0);
    EXPECT_EQ(actor->pos[0], 100.0f);
}

// The trigger test uses the actor's movement of this frame.
TEST_F(ZtActorCollisionTest, EventBoxTriggersSeeTheActorsMove)
{
    zt_teventbox* box = placebox(0, 0, 0, 0);
    zt_tactor* actor = placeactor(0, 1, -50, 0, 0);
    actor->lastpos[0] = -300.0f;
    EXPECT_EQ(zt_actor_testeventbox(actor, box, -1), 1);
    zt_actor_setpos(actor, -200, 0, 0);
    EXPECT_EQ(zt_actor_testeventbox(actor, box, -1), 0);
    EXPECT_EQ(zt_actor_testeventbox(actor, nullptr, -1), 0);
}

// A segment inside the actor's posed mesh is an event; the objects keep their visibility.
TEST_F(ZtActorCollisionTest, SegmentsMeetActorMeshes)
{
    zt_tactor* actor = placeactor(ZT_MODEL_FLAGDYNAMICCOLLISION, 1, 0, 0, 0);
    actor->colcylinderradius = 50.0f;
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 20, 20, 20);
    zt_scn3d_createbox(scene, "heart", 0, 7, 255, 200, 200, 200, 0, 0, 0, 5, 5, 5);
    scene->obj3d[0].collisionid = 1;
    scene->obj3d[1].collisionid = 2;
    zt_obj3d_hide(&scene->obj3d[0]);
    actor->model->skin = zt_skin_new();
    zt_skin_setscn3d(base->world3d, actor->model->skin, scene);
    zt_tscn3d* posed = actor->model->skin->scn3d[0];
    const struct
    {
        float fx, tx, y;
        int mask, hit;
    } cases[] = {
        {-100, -10, 0, 1, 1}, {-100, -30, 0, 1, 0}, {-100, -10, 0, 2, 0}, {-100, 0, 0, 2, 1}, {-100, -30, 0, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt_actor_testevent(base, actor, c.fx, c.y, 0, c.tx, c.y, 0, -1, c.mask), c.hit) << c.tx << c.mask;
        EXPECT_NE(posed->obj3d[0].flag & ZT_OBJ3D_HIDE, 0u);
        EXPECT_EQ(posed->obj3d[1].flag & ZT_OBJ3D_HIDE, 0u);
    }
    actor->model->flag = 0;
    EXPECT_EQ(zt_actor_testevent(base, actor, -100, 0, 0, -10, 0, 0, -1, 1), 0);
}

// The view test: near targets are seen, far ones give their distance, the cone and the line of
// sight decide the rest.
TEST_F(ZtActorCollisionTest, ViewTestsBetweenActors)
{
    zt_tactor* viewer = placeactor(0, 1, 0, 0, 0);
    (void)viewer;
    placeactor(0, 1, 0, 0, -500); // straight ahead: yaw 0 looks along -z
    placeactor(0, 1, 0, 0, 500);  // behind
    zt_tactor* v = &base->actor[0];
    zt_tactor* ahead = &base->actor[1];
    zt_tactor* behind = &base->actor[2];
    EXPECT_EQ(zt_actor_checkactorvisible(v, ahead, 600, 1000, 1000, 0, 0, 1, 1, 3), 0.0f);
    EXPECT_NEAR(zt_actor_checkactorvisible(v, ahead, 10, 400, 1000, 0, 0, 1, 1, 3), 500.0f, kTolerance);
    EXPECT_EQ(zt_actor_checkactorvisible(v, ahead, 10, 1000, 1000, 0, 0, 1, 1, 1), 0.0f);
    EXPECT_EQ(zt_actor_checkactorvisible(v, behind, 10, 1000, 1000, 0, 0, 1, 1, 1), 65536.0f);
    EXPECT_EQ(zt_actor_checkactorvisible(v, behind, 10, 1000, 1000, 0, 0, 1, 1, 2), 0.0f);
    EXPECT_EQ(zt_actor_checkactorvisible(v, ahead, 10, 1000, 1000, 0, 0, 1, 1, 0), 65536.0f);
    EXPECT_EQ(zt_actor_checkactorvisible(v, v, 10, 1000, 1000, 0, 0, 1, 1, 2), 65536.0f);
    EXPECT_EQ(zt_actor_checkactorvisible(v, nullptr, 10, 1000, 1000, 0, 0, 1, 1, 2), 65536.0f);

    placebox(0, 0, -300); // a wall between, its near face at z = -200: the ray of radius 1 stops at -199
    EXPECT_NEAR(zt_actor_checkactorvisible(v, ahead, 10, 1000, 1000, 0, 0, 1, 1, 2), 301.0f, kTolerance);
    EXPECT_EQ(zt_actor_checkactorvisible(v, ahead, 10, 1000, 1000, 0, 0, 0, 1, 3), 0.0f) << "no ray";
    EXPECT_EQ(zt_actor_checkactorvisible(v, ahead, 10, 1000, 1000, 0, 0, 1, 2, 2), 0.0f) << "other mask";
}

TEST_F(ZtActorCollisionTest, DistancesWeighHeightInTheirOwnWay)
{
    zt_tactor* a = placeactor(0, 1, 0, 0, 0);
    (void)a;
    placeactor(0, 1, 3, 1, 4);
    a = &base->actor[0];
    zt_tactor* b = &base->actor[1];
    EXPECT_NEAR(zt_actor_getactordistance3d(a, b), std::sqrt(26.0f), kTolerance);
    EXPECT_NEAR(zt_actor_getactordistance2d(a, b), std::sqrt(41.0f), kTolerance);
    EXPECT_EQ(zt_actor_getactordistance2d(nullptr, b), 0.0f);
    EXPECT_EQ(zt_actor_getactordistance3d(a, nullptr), 0.0f);
}

// The yaw found toward another actor agrees with the viewing direction, and the 3D turn by the
// heading alone agrees with the 2D one.
TEST_F(ZtActorCollisionTest, DirectionsAndAnglesAgree)
{
    zt_tactor* a = placeactor(0, 1, 0, 0, 0);
    (void)a;
    placeactor(0, 1, 0, 0, 0);
    a = &base->actor[0];
    zt_tactor* b = &base->actor[1];
    for (int32_t yaw : {0, 1024, 2048, 3000, 4096, 6144, 8000}) {
        SCOPED_TRACE(yaw);
        zt_actor_setang(a, 0, yaw, 0);
        float x, y, z;
        zt_actor_getvector3d(a, &x, &y, &z);
        EXPECT_NEAR(y, 0.0f, kTolerance);
        zt_actor_setpos(b, 1000 * x, 0, 1000 * z);
        int32_t pitch, pitchdelta, found, delta;
        zt_actor_getactorangdelta(a, b, &pitch, &pitchdelta, &found, &delta);
        EXPECT_LE(std::abs(delta), 2);
        EXPECT_EQ(pitchdelta, 0);
        float x2 = 0.0f, z2 = 1.0f, x3 = 0.0f, y3 = 7.0f, z3 = 1.0f;
        zt_actor_transformvector2d(a, &x2, &z2);
        zt_actor_transformvector3d(a, &x3, &y3, &z3);
        EXPECT_NEAR(x2, x3, kTolerance);
        EXPECT_NEAR(z2, z3, kTolerance);
        EXPECT_NEAR(y3, 7.0f, kTolerance);
    }
    // Looking down at a lower actor: y grows downward, so the pitch toward it is negative.
    zt_actor_setang(a, 0, 0, 0);
    zt_actor_setpos(b, 0, 100, -100);
    int32_t pitch, pitchdelta, yaw, yawdelta;
    zt_actor_getactorangdelta(a, b, &pitch, &pitchdelta, &yaw, &yawdelta);
    EXPECT_EQ(pitchdelta, pitch - a->ang[0]);
    EXPECT_EQ((pitch + 8192) % 8192, 8192 - 1024);
}

// Visibility starts hidden every frame; an actor that is not shown stays hidden.
TEST_F(ZtActorCollisionTest, HiddenActorsAreNeverVisible)
{
    zt_tactor* actor = placeactor(0, 1, 0, 0, 0);
    actor->flag = ZT_ACTOR_FLAGVISIBLE;
    actor->currentsector = 3;
    EXPECT_EQ(zt_actor_computevisibility(base, actor), 0);
    EXPECT_EQ(zt_actor_isvisible(actor), 0);
    EXPECT_EQ(actor->currentsector, zt_world3d_testsector(base->world3d, 3, 0, 0, 0));
}

} // namespace
