// Automaton message handlers: the dispatch over the actor's queue (the automaton channel, orders
// carried out at once and lasting ones, dead automata, types without a handler), and each family
// of handlers on worked examples: sleep, life, target and disable at once; waiting and
// animations counted in time and in ends of animation; moves to a point, straight or through a
// path-finding graph; following a key-framed path; turning to angles and to an actor; firing.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/level/zt_automattest.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

constexpr int32_t kChannel = 7;
constexpr int32_t kFrame = 16;   // milliseconds of every frame
constexpr int32_t kGroups = 100; // slot k of the group table holds model group kGroups + k

// One automaton bound to an actor of an installed base made by hand, frames of 16 ms, the
// automaton channel 7, and group slots that name themselves.
class AutomatMessage : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        base.message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
        main_tbase = &base;
        zt_sys_forcetimer(float(kFrame));
        zt_sys_initrandom(5);
        automat = zt_automat_new();
        zt_automat_setptractor(automat, &actor);
        for (int slot = 0; slot < ZT_AUTOMAT_NBGROUP; slot++)
            automat->groupanim[slot] = kGroups + slot;
        automat->state = ZT_AUTOMAT_STATEWAIT;
        ptr_tglobalautomat->messageid = kChannel;
    }
    void TearDown() override
    {
        zt_actor_freemessage(&actor, -1);
        zt_automat_free(automat);
        EXPECT_EQ(zt_xarray_getnbcell(base.message), 0) << "cells not given back";
        zt_xarray_freedebug(base.message, "test", __LINE__);
        main_tbase = nullptr;
        ptr_tglobalautomat->messageid = 0;
        zt_sys_forcetimer(0.0f);
        ZtEngineTest::TearDown();
    }

    zt_tactormessage* push(int32_t type, int32_t channel = kChannel, int32_t flag = 0)
    {
        return zt_actor_pushmessage(&actor, type, flag, channel);
    }
    // Frames of the dispatch until the queue has no lasting order (at most limit); the number of
    // frames run, limit + 1 when the order still lasts. before runs ahead of each frame.
    template <typename F>
    int framesuntilend(int limit, F before)
    {
        for (int frame = 1; frame <= limit; frame++) {
            before(frame);
            if (zt_automat_managemessage(automat) == 0)
                return frame;
        }
        return limit + 1;
    }
    int framesuntilend(int limit)
    {
        return framesuntilend(limit, [](int) {});
    }

    zt_tbase base = {};
    zt_tactor actor = {};
    zt_tautomat* automat = nullptr;
};

// The dispatch: the oldest message decides; orders carried out at once are followed by the next
// message in the same frame; a dead automaton takes only messages of flag 0; a type without a
// handler is removed unhandled.
TEST_F(AutomatMessage, DispatchOverTheQueue)
{
    zt_tautomat first = {}, second = {};
    struct queued
    {
        int32_t type, channel, flag;
        zt_tautomat* target; // slot 0
    };
    const struct
    {
        const char* what;
        float life;
        std::vector<queued> queue;
        int result;
        int left;
        zt_tautomat* target;
        int32_t state;
    } cases[] = {
        {"empty", 255.0f, {}, 0, 0, nullptr, ZT_AUTOMAT_STATEWAIT},
        {"another reader first",
         255.0f,
         {{ZT_AUTOMAT_MESSAGESETTARGET, 3, 0, &first}, {ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 0, &second}},
         1,
         2,
         nullptr,
         ZT_AUTOMAT_STATEWAIT},
        {"at once, then a lasting order",
         255.0f,
         {{ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 0, &first}, {ZT_AUTOMAT_MESSAGEWAIT, kChannel, 0, nullptr}},
         1,
         1,
         &first,
         ZT_AUTOMAT_STATERUN},
        {"at once, then another reader",
         255.0f,
         {{ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 0, &first}, {ZT_AUTOMAT_MESSAGESETTARGET, 3, 0, &second}},
         0,
         1,
         &first,
         ZT_AUTOMAT_STATERUN},
        {"dead: flag 0 only",
         0.0f,
         {{ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 1, &first}, {ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 0, &second}},
         0,
         0,
         &second,
         ZT_AUTOMAT_STATERUN},
        {"types without a handler",
         255.0f,
         {{ZT_AUTOMAT_NBMESSAGE, kChannel, 0, &first},
          {99, kChannel, 0, &first},
          {ZT_AUTOMAT_MESSAGESETTARGET, kChannel, 0, &second}},
         0,
         0,
         &second,
         ZT_AUTOMAT_STATERUN},
    };
    for (const auto& c : cases) {
        zt_actor_freemessage(&actor, -1);
        automat->life = c.life;
        automat->target = nullptr;
        automat->state = ZT_AUTOMAT_STATEWAIT;
        for (const queued& q : c.queue) {
            zt_tactormessage* message = push(q.type, q.channel, q.flag);
            if (q.type == ZT_AUTOMAT_MESSAGEWAIT)
                zt_actor_writemessageint(message, 0, 1000);
            else
                zt_actor_writemessagevoid(message, 0, q.target);
        }
        EXPECT_EQ(zt_automat_managemessage(automat), c.result) << c.what;
        EXPECT_EQ(actor.nbmessage, c.left) << c.what;
        EXPECT_EQ(automat->target, c.target) << c.what;
        EXPECT_EQ(automat->state, c.state) << c.what;
    }
}

// Orders carried out at once: sleep modes, life, target and disable each remove their message.
TEST_F(AutomatMessage, OrdersCarriedOutAtOnce)
{
    zt_tautomat other = {};
    const struct
    {
        int32_t mode;
        int32_t state;
        float life;
        int32_t after;
        bool keepstarget;
    } sleeps[] = {
        {0, ZT_AUTOMAT_STATESLEEP, 255.0f, ZT_AUTOMAT_STATEWAIT, true},
        {0, ZT_AUTOMAT_STATEWALK, 255.0f, ZT_AUTOMAT_STATEWALK, true},
        {1, ZT_AUTOMAT_STATEWALK, 255.0f, ZT_AUTOMAT_STATESLEEP, false},
        {1, ZT_AUTOMAT_STATEWALK, 0.0f, ZT_AUTOMAT_STATEWALK, true},
        {2, ZT_AUTOMAT_STATESLEEP, 255.0f, ZT_AUTOMAT_STATEWAIT, true},
        {2, ZT_AUTOMAT_STATERUN, 255.0f, ZT_AUTOMAT_STATESLEEP, false},
        {3, ZT_AUTOMAT_STATERUN, 255.0f, ZT_AUTOMAT_STATERUN, true},
    };
    for (const auto& s : sleeps) {
        automat->state = s.state;
        automat->life = s.life;
        automat->target = &other;
        zt_actor_writemessageint(push(ZT_AUTOMAT_MESSAGESLEEP), 0, s.mode);
        EXPECT_EQ(zt_automat_managemessage(automat), 0);
        EXPECT_EQ(automat->state, s.after) << "mode " << s.mode << " from " << s.state;
        EXPECT_EQ(automat->target == &other, s.keepstarget) << "mode " << s.mode << " from " << s.state;
        EXPECT_EQ(actor.nbmessage, 0);
    }

    automat->life = 255.0f;
    automat->state = ZT_AUTOMAT_STATEWAIT;
    zt_tactormessage* kill = push(ZT_AUTOMAT_MESSAGEKILLLIFE);
    zt_actor_writemessagevoid(kill, 0, nullptr);
    zt_actor_writemessagefloat(kill, 1, 10.0f);
    zt_actor_writemessageint(kill, 2, 0);
    zt_automat_managemessage(automat);
    EXPECT_EQ(automat->life, 245.0f) << "taken once, without an attacker";

    zt_actor_writemessagevoid(push(ZT_AUTOMAT_MESSAGESETTARGET), 0, nullptr);
    automat->target = &other;
    zt_automat_managemessage(automat);
    EXPECT_EQ(automat->target, nullptr);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATERUN);

    automat->flag = ZT_AUTOMAT_FLAGENABLED | ZT_AUTOMAT_FLAGAGRESSIVE;
    push(ZT_AUTOMAT_MESSAGEDISABLE);
    EXPECT_EQ(zt_automat_managemessage(automat), 0);
    EXPECT_EQ(automat->flag, ZT_AUTOMAT_FLAGAGRESSIVE);
    EXPECT_EQ(actor.nbmessage, 0);
}

// Waiting ends in the frame in which the frame times first exceed the duration; the automaton
// is idle meanwhile and waits (state 1) afterwards.
TEST_F(AutomatMessage, WaitEndsAfterItsDuration)
{
    zt_tactormessage* wait = push(ZT_AUTOMAT_MESSAGEWAIT);
    zt_actor_writemessageint(wait, 0, 1000);
    automat->state = ZT_AUTOMAT_STATEWALK;
    EXPECT_EQ(framesuntilend(62), 63) << "62 frames are 992 ms";
    EXPECT_EQ(zt_actor_readmessageint(wait, 1), 992);
    EXPECT_EQ(automat->nextgroupanim, kGroups + ZT_AUTOMAT_GROUPWAIT);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWALK) << "kept while the order lasts";
    EXPECT_EQ(zt_automat_managemessage(automat), 0);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
    EXPECT_EQ(actor.nbmessage, 0);
}

// An animation order plays its model group until it has seen the count of ends of animation and
// one more, or for its duration; a timed one without duration lasts until removed. At the end
// the automaton is idle and the end flag is cleared.
TEST_F(AutomatMessage, AnimationsCountEndsOrTime)
{
    const struct
    {
        int32_t repeat, duration;
        std::vector<int> ends; // frames that see an end of animation
        int frames;            // the frame that ends the order (201: none within 200)
    } cases[] = {
        {2, 0, {3, 5, 9, 12}, 9},
        {0, 5000, {4}, 4},
        {-1, 100, {1, 2}, 8},
        {-1, 0, {1, 2, 3}, 201},
    };
    for (const auto& c : cases) {
        zt_tactormessage* anim = push(ZT_AUTOMAT_MESSAGEANIM);
        zt_actor_writemessageint(anim, 0, 7);
        zt_actor_writemessageint(anim, 1, c.repeat);
        zt_actor_writemessageint(anim, 2, c.duration);
        automat->state = ZT_AUTOMAT_STATEWALK;
        const int frames = framesuntilend(200, [&](int frame) {
            EXPECT_TRUE(frame == 1 || automat->nextgroupanim == 7) << "the model group itself";
            actor.animevent = 0;
            for (int end : c.ends)
                if (end == frame)
                    actor.animevent = ZT_ACTOR_ANIMEVENTEND | ZT_ACTOR_ANIMEVENTFRAME;
        });
        EXPECT_EQ(frames, c.frames) << "repeat " << c.repeat << " duration " << c.duration;
        if (frames <= 200) {
            EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
            EXPECT_EQ(automat->nextgroupanim, kGroups + ZT_AUTOMAT_GROUPWAIT);
            EXPECT_EQ(actor.animevent, 0u);
        } else {
            EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWALK);
            EXPECT_EQ(automat->nextgroupanim, 7);
        }
        zt_actor_freemessage(&actor, -1);
    }
}

// Moves to a point, worked: a point within the stop distance ends the order before anything
// else; walking and running push forward at their speeds with their groups; a given group wins;
// the duration ends the order.
class AutomatMove : public AutomatMessage
{
protected:
    void SetUp() override
    {
        AutomatMessage::SetUp();
        automat->speedwalk = 0.5f;
        automat->speedrun = 2.0f;
        automat->ang[1] = actor.ang[1] = 2048; // facing +x
    }
    zt_tactormessage* movetopos(float x, float stop, int32_t group, int32_t mode, int32_t duration,
                                zt_tpathfind* graph = nullptr)
    {
        zt_tactormessage* move = push(ZT_AUTOMAT_MESSAGEMOVETOPOS);
        zt_actor_writemessagefloat(move, 0, x);
        zt_actor_writemessagefloat(move, 3, stop);
        zt_actor_writemessageint(move, 4, group);
        zt_actor_writemessagevoid(move, 5, graph);
        zt_actor_writemessageint(move, 6, duration);
        zt_actor_writemessageint(move, 7, mode);
        return move;
    }
};

TEST_F(AutomatMove, StraightToAPoint)
{
    const struct
    {
        float x, stop;
        int32_t group, mode;
        int kept;       // 1 while the order goes on
        int32_t wanted; // group wanted afterwards
        float push;     // forward push (along +x)
    } cases[] = {
        {100.0f, 100.0f, -1, 1, 0, 555, 0.0f},
        {1000.0f, 10.0f, -1, 0, 1, kGroups + ZT_AUTOMAT_GROUPWALK, 0.5f},
        {1000.0f, 10.0f, -1, 1, 1, kGroups + ZT_AUTOMAT_GROUPRUN, 2.0f},
        {1000.0f, 10.0f, 9, 1, 1, 9, 2.0f},
    };
    for (const auto& c : cases) {
        automat->nextgroupanim = 555;
        automat->push[0] = automat->push[1] = 0.0f;
        automat->state = ZT_AUTOMAT_STATEWALK;
        movetopos(c.x, c.stop, c.group, c.mode, 0);
        EXPECT_EQ(zt_automat_managemessage(automat), c.kept) << c.x << " mode " << c.mode;
        EXPECT_EQ(automat->nextgroupanim, c.wanted) << c.x << " mode " << c.mode;
        EXPECT_NEAR(automat->push[0], c.push, 1e-5f) << c.x << " mode " << c.mode;
        EXPECT_NEAR(automat->push[1], 0.0f, 1e-5f);
        EXPECT_EQ(automat->state, c.kept != 0 ? ZT_AUTOMAT_STATEWALK : ZT_AUTOMAT_STATEWAIT);
        zt_actor_freemessage(&actor, -1);
    }

    zt_tactormessage* timed = movetopos(5000.0f, 10.0f, -1, 0, 40);
    EXPECT_EQ(framesuntilend(2), 3) << "kept for 32 ms";
    EXPECT_EQ(zt_actor_readmessageint(timed, 10), 32);
    EXPECT_EQ(zt_automat_managemessage(automat), 0) << "48 ms reach 40";
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
}

// Through a graph: a plan needs both nodes, a detour shorter than the straight way, and a way
// from the entry node to the goal's node; a graph that has no next hop from the node the
// automaton stands at sends it straight at the goal instead of reading a node that is not there.
TEST_F(AutomatMove, ThroughAGraph)
{
    zt_tpathfind* graph = zt_pathfind_new();
    for (float x : {10.0f, 990.0f}) {
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodepos(graph, zt_pathfind_getnbnode(graph) - 1, x, 0.0f, 0.0f);
        zt_pathfind_setnoderadius(graph, zt_pathfind_getnbnode(graph) - 1, 5.0f);
    }
    automat->ang[1] = actor.ang[1] = 0; // facing away: the turn to the entry node lasts

    for (const bool linked : {false, true}) {
        zt_pathfind_unlinkall(graph);
        if (linked)
            zt_pathfind_linknode(graph, 0, 1, 5.0f);
        zt_pathfind_buildway(graph);
        automat->flag = 0;
        zt_tactormessage* move = movetopos(1000.0f, 10.0f, -1, 0, 0, graph);
        EXPECT_EQ(zt_automat_managemessage(automat), 1);
        EXPECT_EQ(zt_actor_readmessageint(move, 9), 1) << "planned once";
        EXPECT_EQ(zt_actor_readmessageint(move, 8) >= 2, linked) << "along the graph when linked " << linked;
        EXPECT_EQ((automat->flag & ZT_AUTOMAT_FLAGENTRYNODE) != 0, linked) << "the entry node first";
        if (linked) {
            EXPECT_EQ(automat->nodecurrent, 0);
            EXPECT_EQ(automat->nodetarget, 1);
        }
        zt_actor_freemessage(&actor, -1);
    }

    // Planned and along the graph, but the graph lost its way on.
    zt_pathfind_unlinkall(graph);
    zt_pathfind_buildway(graph);
    automat->flag = 0;
    automat->nodecurrent = 0;
    automat->nodetarget = 1;
    zt_tactormessage* move = movetopos(1000.0f, 10.0f, -1, 0, 0, graph);
    zt_actor_writemessageint(move, 8, 2);
    zt_actor_writemessageint(move, 9, 1);
    EXPECT_EQ(zt_automat_managemessage(automat), 1);
    EXPECT_EQ(zt_actor_readmessageint(move, 8), 0) << "straight at the goal";
    zt_actor_freemessage(&actor, -1);
    zt_pathfind_free(graph);
}

// Following a key-framed path: the actor stands on the path one frame behind the count reached,
// heads along it, and the count is the path's own; the order ends past the path's last count.
TEST_F(AutomatMessage, FollowPathOneFrameBehind)
{
    zt_tpath* path = zt_path_new();
    zt_path_insertkey(path, 0);
    zt_path_insertkey(path, 1);
    zt_path_setkey(path, 1, 640.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_path_setanimationspeed(path, 1024); // one key per 64 counts: x = 10 per count
    zt_tactormessage* follow = push(ZT_AUTOMAT_MESSAGEFOLLOWPATH);
    zt_actor_writemessagevoid(follow, 0, path);
    zt_actor_writemessageint(follow, 1, -1);
    std::vector<float> stands;
    const int frames = framesuntilend(10, [&](int frame) {
        if (frame > 1)
            stands.push_back(actor.pos[0]);
    });
    EXPECT_EQ(frames, 5) << "the count 80 passes 64";
    EXPECT_EQ(stands, std::vector<float>({0.0f, 160.0f, 320.0f, 480.0f}));
    EXPECT_EQ(automat->goalang[1], 2048) << "along +x";
    EXPECT_EQ(actor.lastpos[0], 480.0f) << "no movement of its own";
    EXPECT_EQ(path->count, 64u);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);

    zt_actor_writemessagevoid(push(ZT_AUTOMAT_MESSAGEFOLLOWPATH), 0, nullptr);
    EXPECT_EQ(zt_automat_managemessage(automat), 0) << "no path: over at once";
    zt_path_free(path);
}

// A path without keys has no point to stand on: the order ends at once and the actor stays.
TEST_F(AutomatMessage, FollowingAPathWithoutKeysEndsAtOnce)
{
    zt_tpath* path = zt_path_new();
    zt_path_setanimationspeed(path, 1024);
    zt_actor_setpos(&actor, 5.0f, 6.0f, 7.0f);
    automat->state = ZT_AUTOMAT_STATERUN;
    zt_actor_writemessagevoid(push(ZT_AUTOMAT_MESSAGEFOLLOWPATH), 0, path);
    EXPECT_EQ(zt_automat_managemessage(automat), 0);
    EXPECT_EQ(actor.nbmessage, 0);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
    EXPECT_EQ(std::vector<float>(actor.pos, actor.pos + 3), std::vector<float>({5.0f, 6.0f, 7.0f}));
    zt_path_free(path);
}

// Turning: to angles at a speed per millisecond (speed 0 ends only when already there), and to
// an actor: first the turn, then facing it for the duration (-1: for ever).
TEST_F(AutomatMessage, TurnsToAnglesAndActors)
{
    const struct
    {
        float speed;
        int32_t from;
        int frames;
    } toangles[] = {{0.0f, 100, 1}, {0.0f, 0, 21}, {1.0f, 0, 6}, {1.0f, 8150, 8}};
    for (const auto& c : toangles) {
        automat->ang[0] = automat->ang[2] = 0;
        automat->ang[1] = c.from;
        zt_tactormessage* turn = push(ZT_AUTOMAT_MESSAGETURNTOANG);
        zt_actor_writemessageint(turn, 1, 100);
        zt_actor_writemessagefloat(turn, 3, c.speed);
        EXPECT_EQ(framesuntilend(20), c.frames) << c.speed << " from " << c.from;
        if (c.frames <= 20)
            EXPECT_EQ(automat->ang[1], 100);
        else
            EXPECT_EQ(automat->nextgroupanim, kGroups + ZT_AUTOMAT_GROUPWALK);
        zt_actor_freemessage(&actor, -1);
    }

    zt_tactor other = {};
    other.pos[0] = 100.0f; // along +x: heading 2048
    for (const int32_t duration : {40, -1}) {
        automat->ang[1] = 0;
        zt_tactormessage* face = push(ZT_AUTOMAT_MESSAGETURNTOACTOR);
        zt_actor_writemessagevoid(face, 0, &other);
        zt_actor_writemessagefloat(face, 1, 1000.0f);
        zt_actor_writemessageint(face, 2, -1);
        zt_actor_writemessageint(face, 3, duration);
        EXPECT_EQ(zt_automat_managemessage(automat), 1);
        EXPECT_EQ(zt_actor_readmessageint(face, 5), 1) << "turned in one frame";
        EXPECT_EQ(automat->ang[1], 2048);
        automat->ang[1] = 0; // facing is kept without turning
        EXPECT_EQ(zt_automat_managemessage(automat), 1);
        EXPECT_EQ(automat->ang[1], 2048);
        EXPECT_EQ(automat->nextgroupanim, kGroups + ZT_AUTOMAT_GROUPWAIT);
        EXPECT_EQ(framesuntilend(50), duration == -1 ? 51 : 2) << duration;
        zt_actor_freemessage(&actor, -1);
    }
    zt_actor_writemessagevoid(push(ZT_AUTOMAT_MESSAGETURNTOACTOR), 0, nullptr);
    EXPECT_EQ(zt_automat_managemessage(automat), 0) << "nobody to face: over at once";
}

// Firing without a weapon: the automaton faces its target and strikes it when the strike's event
// frame is crossed within reach, for the order's duration, with the group given or its fight
// group.
TEST_F(AutomatMessage, FireStrikesWithoutWeapon)
{
    zt_tactor targetactor = {};
    zt_tautomat* target = zt_automat_new();
    zt_automat_setptractor(target, &targetactor);
    automat->target = target;
    automat->targetang[2] = 1234;
    automat->distancetarget3d = 50.0f;
    for (const int32_t group : {7, -1}) {
        target->life = 255.0f;
        zt_tactormessage* fire = push(ZT_AUTOMAT_MESSAGEFIRE);
        zt_actor_writemessageint(fire, 0, group);
        zt_actor_writemessageint(fire, 1, 100);
        const int frames = framesuntilend(20, [&](int frame) {
            EXPECT_TRUE(frame == 1 || automat->nextgroupanim == (group == -1 ? kGroups + ZT_AUTOMAT_GROUPFIGHT : 7));
            actor.animevent = frame == 2 || frame == 4 ? ZT_ACTOR_ANIMEVENTFRAME : 0;
        });
        EXPECT_EQ(frames, 7) << "112 ms pass 100";
        EXPECT_EQ(automat->ang[1], 1234);
        EXPECT_EQ(target->life, 235.0f) << "two strikes of the automaton's power";
        EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
    }
    zt_automat_free(target);
}

// Orders through the automaton's frame on a running base: an actor shown on an empty world, its
// automaton enabled and walking at 1 unit per millisecond with instant turns.
class AutomatOrders : public ZtAutomatTest
{
protected:
    void SetUp() override
    {
        ZtAutomatTest::SetUp();
        base->message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
        ptr_tglobalautomat->messageid = kChannel;
        automat = automate(addactor(addmodel({"wait", "walk"}), 0.0f, 0.0f, 0.0f));
        automat->state = ZT_AUTOMAT_STATEWAIT;
        automat->speedwalk = 1.0f;
        automat->speedrot = 1000.0f;
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_actor_freemessage(&base->actor[i], -1);
        zt_xarray_freedebug(base->message, "test", __LINE__);
        base->message = nullptr;
        ZtAutomatTest::TearDown();
    }
    zt_tactormessage* push(int32_t type, int32_t channel = kChannel)
    {
        return zt_actor_pushmessage(automat->actor, type, 0, channel);
    }
    zt_tactormessage* movetopos(float x, float z, float stop, zt_tpathfind* graph)
    {
        zt_tactormessage* move = push(ZT_AUTOMAT_MESSAGEMOVETOPOS);
        zt_actor_writemessagefloat(move, 0, x);
        zt_actor_writemessagefloat(move, 2, z);
        zt_actor_writemessagefloat(move, 3, stop);
        zt_actor_writemessageint(move, 4, -1);
        zt_actor_writemessagevoid(move, 5, graph);
        return move;
    }
    float distanceto(float x, float z) const
    {
        return std::hypot(automat->actor->pos[0] - x, automat->actor->pos[2] - z);
    }

    zt_tautomat* automat = nullptr;
};

// A message of another reader at the head of the queue holds the automaton: no state handler,
// no message of its own, no push, so its inertia dies away; once that message goes, the next one
// is handled.
TEST_F(AutomatOrders, AnotherReadersMessageHoldsTheAutomaton)
{
    zt_tautomat* other = automate(addactor(0, 5000.0f, 0.0f, 0.0f));
    automat = base->actor[0].automat; // the actor array moved
    automat->state = ZT_AUTOMAT_STATEWALK;
    automat->inertia[1] = -0.5f;
    push(ZT_AUTOMAT_MESSAGEWAIT, 3);
    zt_actor_writemessagevoid(push(ZT_AUTOMAT_MESSAGESETTARGET), 0, other);
    for (int k = 0; k < 3; k++)
        frame(automat);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWALK);
    EXPECT_EQ(automat->target, nullptr);
    EXPECT_EQ(automat->push[1], 0.0f);
    EXPECT_GT(automat->inertia[1], -0.5f * 0.62f) << "48 ms of damping alone";
    EXPECT_EQ(automat->actor->nbmessage, 2);

    zt_actor_popmessage(automat->actor, 3);
    frame(automat);
    EXPECT_EQ(automat->target, other);
    EXPECT_EQ(automat->actor->nbmessage, 0);
}

// Walking to a point straight ahead: the order lasts until the actor stands within the stop
// distance, then the automaton waits.
TEST_F(AutomatOrders, WalksToAPointAndWaits)
{
    zt_actor_setang(automat->actor, 0, 2048, 0);
    automat->ang[1] = automat->goalang[1] = 2048; // facing +x
    movetopos(300.0f, 0.0f, 20.0f, nullptr);
    int frames = 0;
    while (automat->actor->nbmessage != 0 && frames++ < 200) {
        frame(automat);
        if (automat->actor->nbmessage != 0) {
            EXPECT_EQ(automat->nextgroupanim, 1) << "the walk group";
        }
    }
    EXPECT_LT(frames, 200);
    EXPECT_LE(distanceto(300.0f, 0.0f), 20.0f + 16.0f) << "stopped at the frame that came within reach";
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
}

// Walking to a point through an L-shaped graph: the entry node first, then the next hops to the
// goal's node, then straight on to the point.
TEST_F(AutomatOrders, WalksToAPointThroughAGraph)
{
    zt_tpathfind* graph = zt_pathfind_new();
    for (auto [x, z] : {std::pair{0.0f, -100.0f}, {0.0f, -1000.0f}, {1000.0f, -1000.0f}}) {
        zt_pathfind_insertnode(graph);
        const int32_t n = zt_pathfind_getnbnode(graph) - 1;
        zt_pathfind_setnodepos(graph, n, x, 0.0f, z);
        zt_pathfind_setnoderadius(graph, n, 30.0f);
    }
    for (auto [from, to] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}})
        zt_pathfind_linknode(graph, from, to, 5.0f);
    zt_pathfind_buildway(graph);

    movetopos(1000.0f, -1100.0f, 40.0f, graph);
    std::vector<int32_t> nodes;
    float closest = 1e9f; // to the corner node
    int frames = 0;
    while (automat->actor->nbmessage != 0 && frames++ < 1000) {
        frame(automat);
        if (nodes.empty() || automat->nodecurrent != nodes.back())
            nodes.push_back(automat->nodecurrent);
        closest = std::min(closest, distanceto(0.0f, -1000.0f));
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1})) << "planned from node 0, stepped on to node 1";
    EXPECT_LT(closest, 60.0f) << "went round the corner";
    EXPECT_LE(distanceto(1000.0f, -1100.0f), 40.0f + 16.0f);
    EXPECT_EQ(automat->state, ZT_AUTOMAT_STATEWAIT);
    zt_pathfind_free(graph);
}

// The gun of the shooting orders: its fire label counts the shots.
const char kGun[] = R"(class gun
dim fires,int
dim value,int
dim where,float
label weapon_fire
  zt_vek_popint(value)
  zt_vek_popint(value)
  zt_vek_popint(value)
  zt_vek_popfloat(where)
  zt_vek_popfloat(where)
  zt_vek_popfloat(where)
  fires += 1
  return(0)
)";

// The script runtime with the gun class loaded, before the base fixture counts its blocks.
class GunClass : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        disc.write("gun.vek", kGun);
        zt_vektools_setflag(0);
        gun = zt_vektools_loadvek("gun.vek");
        for (const std::string& line : printed())
            ADD_FAILURE() << line;
        ASSERT_NE(gun, nullptr);
    }
    int fires() { return variable(gun, "fires").i; }

    zt_testfolder disc;
    zt_tvek* gun = nullptr;
};

// An installed base over an empty world with a shooter at the origin facing its target 500
// along +x, armed with the gun.
class AutomatShots : public ZtBaseTestOn<GunClass>
{
protected:
    void SetUp() override
    {
        ZtBaseTestOn<GunClass>::SetUp();
        main_tbase = base;
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
        base->message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
        zt_sys_forcetimer(float(kFrame));
        zt_base_insertmodel(base, "dancer");
        zt_base_insertactor(base, "shooter", 0, 0.0f, 0.0f, 0.0f, 0, 2048, 0);
        zt_base_insertactor(base, "target", 0, 500.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_base_relinkactors(base);
        zt_tactor* shooter = &base->actor[0];
        zt_actor_setang(shooter, 0, 2048, 0);
        zt_actor_setfirstpos(&base->actor[1], 500.0f, 0.0f, 0.0f);
        shooter->vekclass = gun;
        automat = zt_automat_new();
        zt_automat_setptractor(automat, shooter);
        target = zt_automat_new();
        zt_automat_setptractor(target, &base->actor[1]);
        zt_tweapon* weapon = zt_automat_insertweapon(automat, "gun");
        weapon->nbproj = 1;
        weapon->actor = shooter;
        zt_weapon_install(weapon);
        automat->target = target;
        zt_automat_check(automat);
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_actor_freemessage(&base->actor[i], -1);
        zt_automat_free(automat);
        zt_automat_free(target);
        zt_xarray_freedebug(base->message, "test", __LINE__);
        base->message = nullptr;
        main_tbase = nullptr;
        zt_sys_forcetimer(0.0f);
        ZtBaseTestOn<GunClass>::TearDown();
    }
    zt_tautomat* automat = nullptr;
    zt_tautomat* target = nullptr;
};

// Moving with the fire mode shoots every frame while the target lies in the firing cone; moving
// without it, or with the target outside the cone, does not; a fire order shoots while it lasts.
TEST_F(AutomatShots, OrdersShootWhenArmedAndFacing)
{
    ASSERT_EQ(automat->targetang[2], 2048);
    ASSERT_EQ(automat->targetang[3], 0);
    const struct
    {
        int32_t type, mode;
        int32_t headingdelta;
        int shots; // in three frames
    } cases[] = {
        {ZT_AUTOMAT_MESSAGEMOVETOPOS, 3, 0, 3},    {ZT_AUTOMAT_MESSAGEMOVETOPOS, 1, 0, 0},
        {ZT_AUTOMAT_MESSAGEMOVETOPOS, 2, 1536, 0}, {ZT_AUTOMAT_MESSAGEFIRE, 0, 0, 3},
        {ZT_AUTOMAT_MESSAGEFIRE, 0, 1536, 0},
    };
    for (const auto& c : cases) {
        zt_tactormessage* order = zt_actor_pushmessage(automat->actor, c.type, 0, 0);
        if (c.type == ZT_AUTOMAT_MESSAGEFIRE) {
            zt_actor_writemessageint(order, 0, -1);
            zt_actor_writemessageint(order, 1, 1000);
        } else {
            zt_actor_writemessagefloat(order, 0, -2000.0f);
            zt_actor_writemessagefloat(order, 3, 10.0f);
            zt_actor_writemessageint(order, 4, -1);
            zt_actor_writemessageint(order, 7, c.mode);
        }
        automat->targetang[3] = c.headingdelta;
        const int before = fires();
        for (int frame = 0; frame < 3; frame++)
            EXPECT_EQ(zt_automat_managemessage(automat), 1);
        EXPECT_EQ(fires() - before, c.shots) << "type " << c.type << " mode " << c.mode << " delta " << c.headingdelta;
        zt_actor_freemessage(automat->actor, -1);
    }
}

} // namespace
