// Actors: model binding by index and by name, the selection of animations and their counters
// (also through the host's custom-skin hooks), links, placement and movement, turning toward
// angles, camera placement, the custom matrix and the handle class.
#include <set>
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "tests/world/zt_skintest.hpp"

namespace {

constexpr int kAnims = 12;

// A base of three models by hand (the first with a skin of twelve animations, animation k of
// k + 2 frames, quaternion speed 256), and two actors of the first model.
class ActorTest : public ZtSkinTest
{
protected:
    void SetUp() override
    {
        ZtSkinTest::SetUp();
        skin = skinof({"body"});
        for (int k = 0; k < kAnims; k++)
            addanim(skin, ("anim" + std::to_string(k)).c_str(), {"body"}, k + 2);
        const char* names[] = {"Dancer", "dancer", "Prop"};
        for (int k = 0; k < 3; k++)
            zt_str_copy(models[k].name, names[k]);
        models[0].skin = skin;
        base.nbmodel = 3;
        base.model = models;
        for (zt_tactor* a : {&actor, &other}) {
            a->modelindex = 0;
            a->model = &models[0];
        }
    }

    void TearDown() override
    {
        zt_skin_free(world, skin);
        ZtSkinTest::TearDown();
    }

    // The counter at the first frame of animation k.
    static int32_t startof(int k) { return k * (k + 3) / 2 * 256; }

    zt_tskin* skin = nullptr;
    zt_tmodel models[3] = {};
    zt_tbase base = {};
    zt_tactor actor = {};
    zt_tactor other = {};
};

// An index or a name binds the model cell; anything that names no model leaves the actor as it
// was.
TEST_F(ActorTest, ModelsBindByIndexAndByName)
{
    struct indexcase
    {
        int32_t index;
        int32_t bound; // the model index afterwards
    };
    for (const indexcase& c : {indexcase{2, 2}, indexcase{3, 0}, indexcase{-1, 0}, indexcase{1, 1}}) {
        actor.modelindex = 0;
        actor.model = &models[0];
        zt_actor_setmodelindex(&base, &actor, c.index);
        EXPECT_EQ(actor.modelindex, c.bound) << c.index;
        EXPECT_EQ(actor.model, &models[c.bound]) << c.index;
    }
    zt_actor_setmodelname(&base, &actor, "PROP");
    EXPECT_EQ(actor.model, &models[2]);
    EXPECT_STREQ(zt_actor_getmodelname(&base, &actor), "Prop");
    zt_actor_setmodelname(&base, &actor, "DANCER");
    EXPECT_EQ(actor.modelindex, 0) << "the first of two models of that name";
    EXPECT_EQ(actor.model, &models[0]);
    zt_actor_setmodelname(&base, &actor, "nobody");
    EXPECT_EQ(actor.modelindex, 0);
    EXPECT_EQ(zt_actor_getskin(&actor), skin);

    actor.currentanim = 5;
    zt_actor_setmodelindex(&base, &actor, 2);
    EXPECT_EQ(actor.currentanim, 5) << "the animation state is the caller's";
    EXPECT_EQ(zt_actor_getskin(&actor), nullptr);

    actor.modelindex = 7;
    EXPECT_EQ(zt_actor_getmodelname(&base, &actor), nullptr) << "an index past the models names none";
    EXPECT_EQ(zt_actor_getmodelname(nullptr, &actor), nullptr);
}

// The selection is held to the animations there are and takes effect at the next update; the
// playing animation stays.
TEST_F(ActorTest, NextAnimationIsHeldToTheAnimationCount)
{
    struct selectcase
    {
        int32_t model;
        int32_t index;
        int32_t selected;
        int32_t count;
    };
    const selectcase cases[] = {
        {0, 99, 11, kAnims}, {0, -3, 0, kAnims}, {0, 5, 5, kAnims}, {0, 12, 11, kAnims}, {2, 4, 0, 0},
    };
    for (const selectcase& c : cases) {
        actor.model = &models[c.model];
        actor.playinganim = 3;
        EXPECT_EQ(zt_actor_setnextanim(&actor, c.index), c.count) << c.index;
        EXPECT_EQ(zt_actor_getcurrentanim(&actor), c.selected) << c.index;
        EXPECT_EQ(actor.playinganim, 3) << c.index;
    }
    actor.model = nullptr;
    EXPECT_EQ(zt_actor_setnextanim(&actor, 4), 0);
    EXPECT_EQ(actor.currentanim, 0);
}

// The frame's animation step: a new selection restarts both counters at its first frame and
// reports event 1; blending starts from the skin's factor for the pair and climbs with the frame
// time; a paused animation keeps its counter.
TEST_F(ActorTest, FrameStepSwitchesAndBlendsAnimations)
{
    actor.flag = ZT_ACTOR_FLAGBLENDANIM;
    actor.playinganim = actor.currentanim = 1;
    actor.lastcount = actor.animcount = startof(1);
    zt_actor_setnextanim(&actor, 3);
    zt_base_manageactor(&base, &actor);
    EXPECT_EQ(actor.playinganim, 3);
    EXPECT_EQ(actor.lastcount, startof(3));
    EXPECT_EQ(actor.animcount, startof(3));
    EXPECT_EQ(actor.animevent & 1, 1u);
    const int32_t from = zt_skin_initanimblendanim(skin, 1, 3);
    EXPECT_EQ(actor.blendanimnumber, from);
    const float start = from == 3 ? 1.0f : zt_skin_initanimblend(skin, from, 3);
    EXPECT_FLOAT_EQ(actor.blendanimfactor, start);

    zt_base_manageactor(&base, &actor);
    EXPECT_EQ(actor.animevent & 1, 0u);
    EXPECT_EQ(actor.lastcount, startof(3)) << "the frame starts where the last one ran to";
    EXPECT_FLOAT_EQ(actor.blendanimfactor, start < 1.0f ? start + 0.003f * zt_driver_getftimer() : 1.0f);

    actor.flag |= ZT_ACTOR_FLAGANIMPAUSED;
    const int32_t count = actor.animcount;
    zt_base_manageactor(&base, &actor);
    EXPECT_EQ(actor.lastcount, count);
    EXPECT_EQ(actor.animcount, count);

    actor.flag = 0;
    zt_base_manageactor(&base, &actor);
    EXPECT_EQ(actor.blendanimfactor, 1.0f) << "without the blend flag";
}

// Restarting plays the selection from its first frame without blending; a frame chosen after it
// sticks, and the next update has nothing to switch.
TEST_F(ActorTest, ResetThenSetCountShowsAChosenFrame)
{
    actor.blendanimfactor = 0.25f;
    actor.playinganim = 1;
    zt_actor_setnextanim(&actor, 4);
    zt_actor_resetanimcount(&actor);
    EXPECT_EQ(actor.playinganim, 4);
    EXPECT_EQ(actor.lastcount, startof(4));
    EXPECT_EQ(actor.animcount, startof(4));
    EXPECT_EQ(actor.blendanimfactor, 1.0f);
    zt_actor_setanimcount(&actor, startof(4) + 700);
    EXPECT_EQ(zt_actor_getanimcount(&actor), startof(4) + 700);
    EXPECT_EQ(actor.playinganim, actor.currentanim);
}

// A random frame lies inside the playing animation, and every frame of it comes up; the counter
// follows the quaternion speed, else the morph speed, else stays.
TEST_F(ActorTest, RandomCountFallsOnAFrameOfThePlayingAnimation)
{
    zt_sys_initrandom(7);
    actor.playinganim = 3; // frames 9 to 13
    actor.blendanimfactor = 0.5f;
    std::set<int32_t> frames;
    for (int n = 0; n < 200; n++) {
        zt_actor_randomanimcount(&actor);
        ASSERT_EQ(actor.lastcount % 256, 0);
        frames.insert(actor.lastcount / 256);
        EXPECT_EQ(actor.animcount, actor.lastcount);
    }
    EXPECT_EQ(frames, (std::set<int32_t>{9, 10, 11, 12, 13}));
    EXPECT_EQ(actor.blendanimfactor, 1.0f);

    zt_tscn3d* scene = skin->scn3d[0];
    scene->quaternspeed = 0;
    scene->morphspeed = 512;
    zt_actor_randomanimcount(&actor);
    EXPECT_EQ(actor.lastcount % 128, 0);
    EXPECT_GE(actor.lastcount / 128, 9);
    EXPECT_LE(actor.lastcount / 128, 13);

    scene->morphspeed = 0;
    actor.lastcount = 1234;
    actor.animcount = 99;
    actor.blendanimfactor = 0.5f;
    zt_actor_randomanimcount(&actor);
    EXPECT_EQ(actor.lastcount, 1234);
    EXPECT_EQ(actor.animcount, 1234);
    EXPECT_EQ(actor.blendanimfactor, 1.0f);

    for (int32_t playing : {-1, kAnims}) {
        actor.playinganim = playing;
        actor.animcount = 99;
        zt_actor_randomanimcount(&actor);
        EXPECT_EQ(actor.animcount, 99) << playing;
    }
}

// The host's hooks serve the count and the start counters of a model whose customskin is set,
// with the model (and the animation) as parameters; without a hook the skin serves them.
struct hookprobe
{
    void* model;
    int index;
};
hookprobe g_probe;

int nbanimhook(zt_tvekcontainer*, zt_tplugin*)
{
    g_probe.model = zt_plugin_callbackgetvoidparameter(0);
    return 3;
}

int initanimhook(zt_tvekcontainer*, zt_tplugin*)
{
    g_probe.model = zt_plugin_callbackgetvoidparameter(0);
    g_probe.index = zt_plugin_callbackgetintparameter(1);
    return 1000 + g_probe.index;
}

class ActorHookTest : public ActorTest
{
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        g_probe = {};
    }
    void TearDown() override
    {
        for (zt_tplugincallback* hook : mHooks)
            zt_plugin_callbackdelete(hook);
        if (zt_plugin_callbackgetnbfunction() == 0)
            zt_plugin_callbackfree();
        ActorTest::TearDown();
    }
    void hook(const char* name, zt_plugin_intfunction function)
    {
        mHooks.push_back(zt_plugin_callbackinsert(name, function));
    }

private:
    std::vector<zt_tplugincallback*> mHooks;
};

TEST_F(ActorHookTest, CustomSkinsAskTheHostsHooks)
{
    int custom = 0;
    models[0].customskin = &custom;
    EXPECT_EQ(zt_actor_setnextanim(&actor, 7), kAnims) << "no hook: the skin's";
    EXPECT_EQ(actor.currentanim, 7);
    zt_actor_resetanimcount(&actor);
    EXPECT_EQ(actor.lastcount, startof(7));

    hook("zt_skin_getnbanimcb", nbanimhook);
    hook("zt_skin_initanimcb", initanimhook);
    EXPECT_EQ(zt_actor_setnextanim(&actor, 7), 3);
    EXPECT_EQ(actor.currentanim, 2);
    EXPECT_EQ(g_probe.model, &models[0]);
    g_probe = {};
    zt_actor_resetanimcount(&actor);
    EXPECT_EQ(actor.lastcount, 1002);
    EXPECT_EQ(actor.animcount, 1002);
    EXPECT_EQ(g_probe.model, &models[0]);
    EXPECT_EQ(g_probe.index, 2);

    models[0].customskin = nullptr;
    g_probe = {};
    EXPECT_EQ(zt_actor_setnextanim(&actor, 7), kAnims) << "a model of its own skin";
    EXPECT_EQ(g_probe.model, nullptr);
}

// The target's chain lists the actors linked to it in link order; unlinking closes the gap and
// clears the actor's link and chain pointer even when the chain no longer holds it.
TEST_F(ActorTest, LinksChainTheActorsOfATarget)
{
    zt_tactor target = {}, third = {};
    zt_tobj3d objects[3] = {};
    zt_tobj3d* o = objects;
    zt_actor_link(&actor, &target, o, o + 1, o + 2);
    zt_actor_link(&other, &target, o, nullptr, nullptr);
    zt_actor_link(&third, &target, o, nullptr, nullptr);
    EXPECT_EQ(target.nextlinked, &actor);
    EXPECT_EQ(actor.nextlinked, &other);
    EXPECT_EQ(other.nextlinked, &third);
    EXPECT_EQ(actor.linkactor, &target);
    EXPECT_EQ(actor.linkvalue[2], o + 2);

    zt_tactor elsewhere = {};
    zt_actor_link(&actor, &elsewhere, o, o, o);
    EXPECT_EQ(actor.linkactor, &target) << "linked already";
    EXPECT_EQ(elsewhere.nextlinked, nullptr);
    zt_actor_link(&elsewhere, &target, nullptr, o, o);
    EXPECT_EQ(elsewhere.linkactor, nullptr) << "no first object";

    zt_actor_unlink(&other);
    EXPECT_EQ(actor.nextlinked, &third);
    EXPECT_EQ(other.linkactor, nullptr);
    EXPECT_EQ(other.linkvalue[0], nullptr);
    EXPECT_EQ(other.nextlinked, nullptr) << "out of the chain, its own pointer leads nowhere";

    third.linkactor = &elsewhere; // not in that target's chain
    third.linkvalue[0] = o;
    zt_actor_unlink(&third);
    EXPECT_EQ(third.linkactor, nullptr);
    EXPECT_EQ(third.linkvalue[0], nullptr);
    EXPECT_EQ(actor.nextlinked, &third);
}

// A link that would make a chain lead back to itself is refused, so walks of chains end.
TEST_F(ActorTest, LinksNeverCloseACircle)
{
    zt_tobj3d object = {};
    zt_tobj3d* o = &object;
    // Each refusal is asserted: a circle left behind would hang the next walk.
    zt_actor_link(&actor, &actor, o, o, o);
    ASSERT_EQ(actor.nextlinked, nullptr);
    ASSERT_EQ(actor.linkactor, nullptr);

    zt_actor_link(&actor, &other, o, o, o);
    zt_actor_link(&other, &actor, o, o, o);
    ASSERT_EQ(actor.nextlinked, nullptr);

    zt_tactor third = {};
    zt_actor_link(&third, &actor, o, o, o); // actor's chain: other -> actor -> third
    EXPECT_EQ(actor.nextlinked, &third);
    zt_actor_unlink(&actor); // other's chain: third
    ASSERT_EQ(actor.nextlinked, nullptr);
    ASSERT_EQ(other.nextlinked, &third);
    zt_actor_link(&actor, &third, o, o, o); // other -> third -> actor
    ASSERT_EQ(third.nextlinked, &actor) << "actor left the chain: linking it to third makes no circle";
    ASSERT_EQ(actor.nextlinked, nullptr);
    zt_actor_link(&other, &actor, o, o, o);
    ASSERT_EQ(actor.nextlinked, nullptr) << "actor ends other's own chain";
    EXPECT_EQ(other.linkactor, nullptr);
}

// Placing moves and turns the actor; moving and turning keep the placement.
TEST_F(ActorTest, PlacementAlsoMovesAndTurns)
{
    zt_actor_setfirstpos(&actor, 1.0f, 2.0f, 3.0f);
    zt_actor_setfirstang(&actor, 10, 20, 30);
    zt_actor_setpos(&actor, 4.0f, 5.0f, 6.0f);
    zt_actor_setang(&actor, 40, 50, 60);
    zt_actor_move(&actor, 0.5f, -1.0f, 2.0f);
    zt_actor_addang(&actor, 1, -100, 2147483647);
    float x, y, z;
    int32_t ax, ay, az;
    zt_actor_getfirstpos(&actor, &x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1.0f, 2.0f, 3.0f}));
    zt_actor_getpos(&actor, &x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({4.5f, 4.0f, 8.0f}));
    zt_actor_getfirstang(&actor, &ax, &ay, &az);
    EXPECT_EQ(std::vector<int32_t>({ax, ay, az}), std::vector<int32_t>({10, 20, 30}));
    zt_actor_getang(&actor, &ax, &ay, &az);
    EXPECT_EQ(std::vector<int32_t>({ax, ay, az}), std::vector<int32_t>({41, -50, -2147483589})) << "sums wrap";

    zt_actor_setfirstpos(&other, 7.0f, 8.0f, 9.0f);
    zt_actor_setfirstang(&other, 1, 2, 3);
    EXPECT_EQ(std::vector<float>(other.pos, other.pos + 3), std::vector<float>({7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(std::vector<int32_t>(other.ang, other.ang + 3), std::vector<int32_t>({1, 2, 3}));
}

// Resetting the position starts the collision state from where the actor stands.
TEST_F(ActorTest, ResetPositionStartsTheCollisionStateAgain)
{
    zt_actor_setpos(&actor, 1.0f, 2.0f, 3.0f);
    actor.lastpos[0] = 99.0f;
    actor.colnorm[0] = 0.7f;
    actor.flag = ZT_ACTOR_FLAGFORCECOLLISION | ZT_ACTOR_FLAGDISPLAY;
    zt_actor_resetpos(&actor);
    EXPECT_EQ(std::vector<float>(actor.lastpos, actor.lastpos + 3), std::vector<float>({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(std::vector<float>(actor.colpos, actor.colpos + 3), std::vector<float>({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(std::vector<float>(actor.colnorm, actor.colnorm + 3), std::vector<float>({0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(actor.flag, ZT_ACTOR_FLAGDISPLAY);
}

// Turning from yaw 100 toward 8000 goes down through 0; only the call that brings every axis
// within the step answers 1, and leaves the angles exactly as asked.
TEST_F(ActorTest, TurningTakesTheShortWayAndLandsOnTheTarget)
{
    zt_actor_setang(&actor, 0, 100, 8100);
    std::vector<int32_t> yaws;
    int calls = 0;
    int done = 0;
    while (done == 0 && calls < 100) {
        done = zt_actor_interpolang(&actor, 0, 8000, -8192 + 8100, 50);
        yaws.push_back(actor.ang[1] & 8191);
        calls++;
    }
    EXPECT_EQ(calls, 5) << "292 units in steps of 50, the last 42 within one step";
    EXPECT_EQ(std::vector<int32_t>(actor.ang, actor.ang + 3), std::vector<int32_t>({0, 8000, -92}));
    EXPECT_EQ(yaws.front(), 50);
    EXPECT_EQ(yaws[1], 0);
    EXPECT_EQ(yaws[2], 8142);

    // The axis still far off keeps the call answering 0 while the others already sit on target.
    zt_actor_setang(&actor, 0, 0, 0);
    EXPECT_EQ(zt_actor_interpolang(&actor, 30, 4000, -20, 100), 0);
    EXPECT_EQ(actor.ang[0], 30);
    EXPECT_EQ(actor.ang[2], -20);
    EXPECT_EQ(actor.ang[1], 100);
    EXPECT_EQ(zt_actor_interpolang(nullptr, 0, 0, 0, 1), 1);
}

// A following camera stands distance behind the target along its angles, height lower.
TEST_F(ActorTest, CameraPlacement)
{
    struct followcase
    {
        int32_t ax, ay;
        float x, y, z;
    };
    const followcase cases[] = {
        {0, 0, 10.0f, 25.0f, -70.0f},    // behind along -z
        {0, 2048, -90.0f, 25.0f, 30.0f}, // turned a quarter: behind along -x
        {2048, 0, 10.0f, 125.0f, 30.0f}, // pitched a quarter turn: below, looking up
    };
    for (const followcase& c : cases) {
        zt_actor_setcamerafollow(&actor, 10.0f, 20.0f, 30.0f, c.ax, c.ay, 7, 5.0f, 100.0f);
        EXPECT_NEAR(actor.pos[0], c.x, 1e-3f) << c.ax << " " << c.ay;
        EXPECT_NEAR(actor.pos[1], c.y, 1e-3f) << c.ax << " " << c.ay;
        EXPECT_NEAR(actor.pos[2], c.z, 1e-3f) << c.ax << " " << c.ay;
        EXPECT_EQ(std::vector<int32_t>(actor.ang, actor.ang + 3), std::vector<int32_t>({c.ax, c.ay, 7}));
    }

    zt_actor_setcameratarget(&actor, 1.0f, 2.0f, 3.0f, 11.0f, -8.0f, 3.0f, 99);
    int32_t ax = 0, ay = 0;
    zt_eng3d_vectortoangle(&ax, &ay, 1.0f, 2.0f, 3.0f, 11.0f, -8.0f, 3.0f);
    EXPECT_EQ(std::vector<float>(actor.pos, actor.pos + 3), std::vector<float>({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(std::vector<int32_t>(actor.ang, actor.ang + 3), std::vector<int32_t>({ax, ay, 99}));
    EXPECT_NE(ax, 0);
}

// The custom matrix is made once, as identity, and freed on demand.
TEST_F(ActorTest, CustomMatrixIsMadeOnceAndFreed)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_actor_insertcustommatrix(&actor);
    zt_teng3dmatrix* matrix = zt_actor_getcustommatrix(&actor);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(std::vector<float>(matrix->m, matrix->m + 9), std::vector<float>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    matrix->m[1] = 5.0f;
    zt_actor_insertcustommatrix(&actor);
    EXPECT_EQ(actor.custommatrix, matrix);
    EXPECT_EQ(matrix->m[1], 5.0f);
    zt_actor_deletecustommatrix(&actor);
    EXPECT_EQ(actor.custommatrix, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// A null actor: getters answer zeroes, setters do nothing.
TEST_F(ActorTest, NullActorsAnswerZero)
{
    float x = 1, y = 1, z = 1;
    int32_t ax = 1, ay = 1, az = 1;
    zt_actor_getpos(nullptr, &x, &y, &z);
    zt_actor_getfirstang(nullptr, &ax, &ay, &az);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({0, 0, 0}));
    EXPECT_EQ(std::vector<int32_t>({ax, ay, az}), std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(zt_actor_getname(nullptr), nullptr);
    EXPECT_EQ(zt_actor_getclassname(nullptr), nullptr);
    EXPECT_EQ(zt_actor_getskin(nullptr), nullptr);
    EXPECT_EQ(zt_actor_getnbanim(nullptr), 0);
    EXPECT_EQ(zt_actor_setnextanim(nullptr, 3), 0);
    EXPECT_EQ(zt_actor_getdisplaystate(nullptr), 0);
    zt_actor_setname(nullptr, "x");
    zt_actor_setfirstpos(nullptr, 1, 2, 3);
    zt_actor_resetanimcount(nullptr);
    zt_actor_randomanimcount(nullptr);
    zt_actor_unlink(nullptr);
    zt_actor_setmodelindex(&base, nullptr, 1);
    zt_actor_setcamerafollow(nullptr, 0, 0, 0, 0, 0, 0, 1, 1);
}

// Names, flags and the animation event as the engine and scripts read them.
TEST_F(ActorTest, NamesFlagsAndEvents)
{
    zt_actor_setname(&actor, std::string(600, 'a').c_str());
    EXPECT_EQ(std::string(zt_actor_getname(&actor)), std::string(511, 'a'));
    EXPECT_EQ(zt_actor_getname(&actor), actor.name);
    zt_actor_setclassname(&actor, "walker");
    EXPECT_STREQ(zt_actor_getclassname(&actor), "walker");

    zt_actor_setdisplayon(&actor);
    zt_actor_enableblendanim(&actor);
    EXPECT_EQ(actor.flag, ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM);
    EXPECT_EQ(zt_actor_getdisplaystate(&actor), 1);
    zt_actor_setdisplayoff(&actor);
    EXPECT_EQ(zt_actor_getdisplaystate(&actor), 0);
    zt_actor_disableblendanim(&actor);
    EXPECT_EQ(actor.flag, 0u);

    actor.animevent = ZT_ACTOR_ANIMEVENTSWITCHED | ZT_ACTOR_ANIMEVENTEND;
    EXPECT_EQ(zt_actor_getanimevent(&actor), 5u);
    zt_actor_resetanimevent(&actor);
    EXPECT_EQ(zt_actor_getanimevent(&actor), 0u);
}

// The handle registers itself with the record, which deletes it when it goes; a handle deleted
// by its user leaves the record without one. The skin's handle is made once.
TEST_F(ActorTest, HandlesBelongToTheirRecords)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_actor* handle = new zt_actor(&actor);
    EXPECT_EQ(zt_actor_getparentclass(&actor), handle);
    EXPECT_EQ(handle->getbaseclass(), &actor);
    handle->setfirstpos(1.0f, 2.0f, 3.0f);
    handle->setnextanim(99);
    EXPECT_EQ(handle->getcurrentanim(), 11);
    EXPECT_EQ(actor.firstpos[1], 2.0f);

    zt_skin* skinhandle = handle->getskin();
    ASSERT_NE(skinhandle, nullptr);
    EXPECT_EQ(skinhandle->getbaseclass(), skin);
    EXPECT_EQ(handle->getskin(), skinhandle);

    actor.parentclassfree(actor.parentclass); // as the base does when it frees the record
    EXPECT_EQ(actor.parentclass, nullptr);
    zt_actor* again = new zt_actor(&actor);
    delete again;
    EXPECT_EQ(actor.parentclass, nullptr);
    EXPECT_EQ(actor.parentclassfree, nullptr);

    actor.model = &models[2];
    EXPECT_EQ(zt_actor(&actor).getskin(), nullptr);
    zt_skin::deleteclass(skinhandle);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

} // namespace
