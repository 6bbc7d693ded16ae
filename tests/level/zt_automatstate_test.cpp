// The automaton's frame: contacts between automaton-driven actors, the fall when the floor drops
// away, inertia millisecond by millisecond, the target bookkeeping and detection by family, the
// movement animation by heading difference, the state handlers' transitions, the fight, a walk
// stopped by a solid box and a chase along a small path-finding graph.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/level/zt_automattest.hpp"

namespace {

class AutomatState : public ZtAutomatTest
{
protected:
    void SetUp() override
    {
        ZtAutomatTest::SetUp();
        mModel = -1;
    }

    // One actor of a model with every group the movement tests name, automated and awake.
    zt_tautomat* single(float x = 0.0f, float y = 0.0f, float z = 0.0f, int32_t ay = 0)
    {
        zt_tactor* actor = addactor(movingmodel(), x, y, z, ay);
        zt_tautomat* a = automate(actor);
        a->state = ZT_AUTOMAT_STATEWAIT;
        return a;
    }

    // Two automata: the hunter at the origin and its target at (x, 0, z).
    std::pair<zt_tautomat*, zt_tautomat*> pair(float x, float z)
    {
        const int32_t model = movingmodel();
        zt_tactor* first = addactor(model, 0.0f, 0.0f, 0.0f);
        zt_tactor* second = addactor(model, x, 0.0f, z);
        zt_tautomat* a = automate(first);
        zt_tautomat* b = automate(second);
        a->state = b->state = ZT_AUTOMAT_STATEWAIT;
        return {a, b};
    }

    int32_t movingmodel()
    {
        if (mModel < 0)
            mModel = addmodel({"wait", "waitweapon", "walk", "walkweapon", "run", "runweapon", "fight", "protect",
                               "hit", "death", "dead", "jump", "crawl", "crawlweapon"});
        return mModel;
    }

    // The name of the model group the automaton wants next.
    static std::string wanted(const zt_tautomat* a)
    {
        const char* name = zt_model_getgroupanimname(a->actor->model, a->nextgroupanim);
        return name != nullptr ? name : "none";
    }

private:
    int32_t mModel = -1;
};

// The contact pass pushes apart the actors of living automata that run, or that rest with their
// 2D collision on; it needs the own actor shown.
TEST_F(AutomatState, ContactsPushAutomataApart)
{
    const struct
    {
        const char* what;
        bool otherenabled;
        uint32_t otherflag;
        float otherlife;
        bool shown;
        bool pushed;
    } cases[] = {
        {"both running", true, 0, 255.0f, true, true},
        {"other resting, collision on", false, 0, 255.0f, true, true},
        {"other resting, collision off", false, ZT_ACTOR_FLAGNOCOLLISION2D, 255.0f, true, false},
        {"other running, collision off", true, ZT_ACTOR_FLAGNOCOLLISION2D, 255.0f, true, true},
        {"other dead", true, 0, 0.0f, true, false},
        {"own actor hidden", true, 0, 255.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        zt_sys_forcetimer(1.0f);
        auto [a, b] = pair(6.0f, 8.0f);
        a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
        a->state = b->state = ZT_AUTOMAT_STATESWIM;
        b->flag = c.otherenabled ? ZT_AUTOMAT_FLAGENABLED : 0;
        b->actor->flag |= c.otherflag;
        b->life = c.otherlife;
        if (!c.shown)
            a->actor->flag &= ~ZT_ACTOR_FLAGDISPLAY;
        frame(a);
        EXPECT_EQ(b->actor->pos[0] != 6.0f, c.pushed);
        EXPECT_EQ((b->actor->flag & ZT_ACTOR_FLAGFORCECOLLISION) != 0, c.pushed);
    }
}

// A disabled automaton only clears its velocity and push: no fall, no move, no state change.
TEST_F(AutomatState, DisabledAutomataOnlyClearVelocityAndPush)
{
    zt_tautomat* a = single(0.0f, -500.0f, 0.0f);
    zt_automat_disable(a);
    a->push[0] = a->velocity[1] = 1.0f;
    a->inertia[1] = 2.0f;
    a->actor->colpos[1] = 0.0f;
    frame(a);
    EXPECT_EQ(a->push[0], 0.0f);
    EXPECT_EQ(a->velocity[1], 0.0f);
    EXPECT_EQ(a->inertia[1], 2.0f);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEWAIT);
    EXPECT_EQ(a->actor->pos[1], -500.0f);
    EXPECT_EQ(a->actor->pos[2], 0.0f);
}

// An enabled player controller drives the actor: the automaton's frame stops after the
// contacts; a disabled one leaves the frame to the automaton.
TEST_F(AutomatState, AnEnabledPlayerTakesTheFrameOver)
{
    zt_sys_forcetimer(1.0f);
    auto [a, b] = pair(6.0f, 8.0f);
    a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
    zt_tplayer* player = zt_player_new();
    zt_player_setactor(player, a->actor);
    ASSERT_EQ(zt_automat_getptrplayer(a), player);
    a->state = ZT_AUTOMAT_STATESLEEP;
    a->target = b;
    frame(a);
    EXPECT_NE(b->actor->pos[0], 6.0f) << "the contacts still run";
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATESLEEP);
    zt_player_disable(player);
    frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEWAIT);
}

// From rest with the push held at (0, 0.5), one frame of 16 ms: the inertia follows
// i := i 0.99 + 0.005 every millisecond and the actor moves by the sum of the sixteen values.
TEST_F(AutomatState, InertiaFollowsThePushEveryMillisecond)
{
    zt_tautomat* a = single(0.0f, 0.0f, 0.0f, 4096);
    a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
    a->state = ZT_AUTOMAT_STATETURNWALK; // pushes forward while it turns, with no random turns
    a->goalang[1] = 0;
    a->speedwalk = 0.5f;
    frame(a);
    ASSERT_NEAR(a->push[1], 0.5f, 1e-6f);
    float inertia = 0.0f, moved = 0.0f;
    for (int ms = 0; ms < 16; ms++) {
        inertia = inertia * 99.0f / 100.0f + a->push[1] * 0.01f;
        moved += inertia;
    }
    EXPECT_EQ(a->inertia[1], inertia);
    EXPECT_NEAR(a->inertia[1], 0.5 * (1.0 - std::pow(0.99, 16)), 1e-6);
    EXPECT_EQ(a->actor->pos[2], moved);
    EXPECT_NEAR(a->actor->pos[0], 0.0f, 1e-5f);
    EXPECT_EQ(a->actor->ang[1], 4096) << "the actor takes the automaton's heading";
}

// What is left of the inertia below 0.001 on the ground, below 0.01 in the air, stops.
TEST_F(AutomatState, SmallInertiaComesToRest)
{
    const struct
    {
        bool air;
        float inertia;
        float left;
    } cases[] = {
        {false, 0.0005f, 0.0f},
        {false, 0.002f, 0.002f * 99.0f / 100.0f},
        {true, 0.005f, 0.0f},
        {true, 0.02f, 0.02f * 99.7f / 100.0f},
    };
    zt_sys_forcetimer(1.0f);
    zt_tautomat* a = single();
    a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.air << " " << c.inertia);
        zt_actor_setpos(a->actor, 0.0f, c.air ? -1000.0f : 0.0f, 0.0f);
        a->actor->colpos[1] = 0.0f;
        a->state = c.air ? ZT_AUTOMAT_STATEJUMP : ZT_AUTOMAT_STATESWIM;
        a->jumplevel = -1000.0f;
        a->jumpclock = 0;
        a->inertia[0] = -c.inertia;
        a->inertia[1] = c.inertia;
        frame(a);
        EXPECT_EQ(a->inertia[0], -c.left);
        EXPECT_EQ(a->inertia[1], c.left);
    }
}

// Over a solid floor: an actor 100 above it falls (the collision offset -80 is the threshold),
// one 50 above is put on it; without gravity the fall never ends, with gravity it lands.
TEST_F(AutomatState, ActorsFallWhenTheFloorDropsAway)
{
    addbox(0.0f, 300.0f, 0.0f, 5000.0f, 100.0f, 5000.0f);
    zt_tautomat* a = single(0.0f, 0.0f, 0.0f);
    a->state = ZT_AUTOMAT_STATESWIM;
    frame(a);
    const float floor = a->actor->colpos[1];
    ASSERT_GT(floor, 150.0f);
    zt_actor_setpos(a->actor, 0.0f, floor, 0.0f);
    frame(a);
    ASSERT_EQ(a->actor->colpos[1], floor);
    ASSERT_EQ(a->actor->pos[1], floor);

    zt_actor_setpos(a->actor, 0.0f, floor - 50.0f, 0.0f);
    frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATESWIM);
    EXPECT_EQ(a->actor->pos[1], floor);

    zt_actor_setpos(a->actor, 0.0f, floor - 100.0f, 0.0f);
    for (int k = 0; k < 50; k++)
        frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEJUMP);
    EXPECT_EQ(a->jumplevel, floor - 100.0f);
    EXPECT_EQ(a->actor->pos[1], floor - 100.0f) << "no gravity: it hangs at its start";
    EXPECT_EQ(wanted(a), "jump");

    a->gravity = 0.001f;
    a->jumpclock = 0;
    int frames = 0;
    while (a->state == ZT_AUTOMAT_STATEJUMP && frames++ < 1000)
        frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEWAIT);
    EXPECT_EQ(a->actor->pos[1], floor);
    EXPECT_FLOAT_EQ(a->lastjumplevel, -100.0f);
    EXPECT_GT(frames, 10);
}

// A target is dropped when it dies or once its distance reaches distancetargetlost; the angle
// differences to it are kept absolute.
TEST_F(AutomatState, TargetsAreTrackedAndLost)
{
    const struct
    {
        const char* what;
        float lost;
        float targetlife;
        bool kept;
    } cases[] = {
        {"within reach", 300.5f, 255.0f, true},
        {"exactly at the lost distance", 300.0f, 255.0f, false},
        {"dead", 1e6f, 0.0f, false},
    };
    auto [a, b] = pair(-300.0f, 0.0f);
    bool negative = false;
    for (int32_t heading : {1000, 7000})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " " << heading);
            a->actor->ang[1] = heading;
            a->target = b;
            a->distancetargetlost = c.lost;
            b->life = c.targetlife;
            zt_automat_check(a);
            EXPECT_EQ(a->target, c.kept ? b : nullptr);
            EXPECT_EQ(a->distancetarget3d, 300.0f);
            int32_t p, pd, h, hd;
            zt_actor_getactorangdelta(a->actor, b->actor, &p, &pd, &h, &hd);
            EXPECT_EQ(a->targetang[2], h);
            EXPECT_EQ(a->targetang[3], std::abs(hd));
            negative = negative || hd < 0;
        }
    EXPECT_TRUE(negative) << "one heading gives a negative difference, kept absolute";
}

// Without a target an automaton takes the first living actor of a family it hunts that it sees;
// never itself, never without families.
TEST_F(AutomatState, AutomataFindTargetsOfTheFamiliesTheyHunt)
{
    const struct
    {
        const char* what;
        int families;
        uint32_t relation; // of family 0 towards family 1
        float preylife;
        float preyx;
        bool found;
    } cases[] = {
        {"hunted and seen", 2, ZT_AUTOMAT_FAMILYHUNT, 255.0f, 500.0f, true},
        {"hunted and retaliated", 2, ZT_AUTOMAT_FAMILYHUNT | ZT_AUTOMAT_FAMILYRETALIATE, 255.0f, 500.0f, true},
        {"no families", 0, 0, 255.0f, 500.0f, false},
        {"retaliation only", 2, ZT_AUTOMAT_FAMILYRETALIATE, 255.0f, 500.0f, false},
        {"dead prey", 2, ZT_AUTOMAT_FAMILYHUNT, -1.0f, 500.0f, false},
        {"beyond detection", 2, ZT_AUTOMAT_FAMILYHUNT, 255.0f, 2500.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto [a, b] = pair(c.preyx, 0.0f);
        for (int f = 0; f < c.families; f++)
            zt_automat_insertfamily();
        if (c.families > 0) {
            b->family = 1;
            zt_automat_setfamilyflag(0, 1, c.relation);
            zt_automat_setfamilyflag(0, 0, ZT_AUTOMAT_FAMILYHUNT); // its own kind: never itself
        }
        b->life = c.preylife;
        zt_automat_check(a);
        EXPECT_EQ(a->target, c.found ? b : nullptr);
        if (c.found) {
            EXPECT_EQ(a->distancetarget3d, c.preyx);
        }
    }
}

// The movement animation: the column by the heading difference, the row by pace, crawl and
// weapon (running ignores the crawl).
TEST_F(AutomatState, MovementAnimationFollowsTheHeadingDifference)
{
    const int32_t columns[][2] = {{0, 0},    {512, 0},  {-512, 0}, {513, 1},  {1536, 1}, {1537, 2},
                                  {2560, 2}, {2561, 3}, {3584, 3}, {3585, 4}, {-513, 4}, {4096, 4}};
    const int32_t walk[5] = {ZT_AUTOMAT_GROUPWALK, ZT_AUTOMAT_GROUPWALKUPLEFT, ZT_AUTOMAT_GROUPWALKLEFT,
                             ZT_AUTOMAT_GROUPWALKDOWNLEFT, ZT_AUTOMAT_GROUPWALKDOWN};
    zt_tautomat* a = single(0.0f, 0.0f, 0.0f, 100);
    for (int32_t s = 0; s < ZT_AUTOMAT_NBGROUP; s++)
        a->groupanim[s] = 1000 + s; // every slot its own marker
    for (const auto& [d, column] : columns) {
        SCOPED_TRACE(d);
        a->ang[1] = 100 + d;
        EXPECT_EQ(zt_automat_getmovegroupanim(a, 0), 1000 + walk[column]);
    }
    const struct
    {
        bool crawl;
        bool armed;
        int run;
        int32_t forward;
        int32_t down;
    } rows[] = {
        {false, false, 0, ZT_AUTOMAT_GROUPWALK, ZT_AUTOMAT_GROUPWALKDOWN},
        {false, true, 0, ZT_AUTOMAT_GROUPWALKWEAPON, ZT_AUTOMAT_GROUPWALKDOWNWEAPON},
        {true, false, 0, ZT_AUTOMAT_GROUPCRAWL, ZT_AUTOMAT_GROUPCRAWLDOWN},
        {true, true, 0, ZT_AUTOMAT_GROUPCRAWLWEAPON, ZT_AUTOMAT_GROUPCRAWLDOWNWEAPON},
        {false, false, 1, ZT_AUTOMAT_GROUPRUN, ZT_AUTOMAT_GROUPRUNDOWN},
        {true, true, 1, ZT_AUTOMAT_GROUPRUNWEAPON, ZT_AUTOMAT_GROUPRUNDOWNWEAPON},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.crawl << r.armed << r.run);
        zt_automat_freeweapon(a);
        if (r.armed)
            zt_automat_insertweapon(a, "gun")->nbproj = 1;
        a->flag = r.crawl ? ZT_AUTOMAT_FLAGCRAWL : 0;
        a->ang[1] = 100;
        EXPECT_EQ(zt_automat_getmovegroupanim(a, r.run), 1000 + r.forward);
        a->ang[1] = 100 - 600;
        EXPECT_EQ(zt_automat_getmovegroupanim(a, r.run), 1000 + r.down);
    }
    // The pace: walking below runlimit, running from it on.
    a->flag = 0;
    zt_automat_freeweapon(a);
    a->ang[1] = 100;
    a->runlimit = 300.0f;
    a->distancetarget3d = 299.0f;
    EXPECT_EQ(zt_automat_getpacegroupanim(a), 1000 + ZT_AUTOMAT_GROUPWALK);
    a->distancetarget3d = 300.0f;
    EXPECT_EQ(zt_automat_getpacegroupanim(a), 1000 + ZT_AUTOMAT_GROUPRUN);
}

// Each state handler's transitions. A frame of 100000 ms makes every chance certain; one of 1 ms
// makes them (practically) impossible.
TEST_F(AutomatState, StateHandlersTakeTheirTransitions)
{
    constexpr float kCertain = 100000.0f, kNever = 1.0f;
    struct setup
    {
        bool target = false;
        bool aggressive = false;
        float distance = 1000.0f; // to the target
        bool blocked = false;
        uint32_t animevent = 0;
        float life = 255.0f;
    };
    const struct
    {
        const char* what;
        int32_t from;
        setup s;
        float t;
        int32_t to;
        const char* group;
    } cases[] = {
        {"sleep, no target", ZT_AUTOMAT_STATESLEEP, {}, kCertain, ZT_AUTOMAT_STATESLEEP, "wait"},
        {"sleep wakes on a target", ZT_AUTOMAT_STATESLEEP, {.target = true}, kNever, ZT_AUTOMAT_STATEWAIT, "wait"},
        {"wait starts walking", ZT_AUTOMAT_STATEWAIT, {}, kCertain, ZT_AUTOMAT_STATEWALK, "wait"},
        {"wait stays", ZT_AUTOMAT_STATEWAIT, {}, kNever, ZT_AUTOMAT_STATEWAIT, "wait"},
        {"wait chases", ZT_AUTOMAT_STATEWAIT, {.target = true, .distance = 200.0f}, kNever, ZT_AUTOMAT_STATERUN,
         "wait"},
        {"wait fights near", ZT_AUTOMAT_STATEWAIT, {.target = true, .aggressive = true, .distance = 200.0f}, kNever,
         ZT_AUTOMAT_STATEFIGHT, "wait"},
        {"wait chases far", ZT_AUTOMAT_STATEWAIT, {.target = true, .aggressive = true, .distance = 201.0f}, kNever,
         ZT_AUTOMAT_STATERUN, "wait"},
        {"walk stops", ZT_AUTOMAT_STATEWALK, {}, kCertain, ZT_AUTOMAT_STATEWAIT, "walk"},
        {"walk goes on", ZT_AUTOMAT_STATEWALK, {}, kNever, ZT_AUTOMAT_STATEWALK, "walk"},
        {"walk blocked turns", ZT_AUTOMAT_STATEWALK, {.blocked = true}, kCertain, ZT_AUTOMAT_STATETURNWALK, "walk"},
        {"walk chases", ZT_AUTOMAT_STATEWALK, {.target = true}, kCertain, ZT_AUTOMAT_STATERUN, "walk"},
        {"turnwalk turned", ZT_AUTOMAT_STATETURNWALK, {}, kNever, ZT_AUTOMAT_STATEWALK, "walk"},
        {"turnwalk fights", ZT_AUTOMAT_STATETURNWALK, {.target = true, .aggressive = true, .distance = 10.0f}, kNever,
         ZT_AUTOMAT_STATEFIGHT, "walk"},
        {"run without target", ZT_AUTOMAT_STATERUN, {}, kNever, ZT_AUTOMAT_STATEWAIT, "none"},
        {"run goes on", ZT_AUTOMAT_STATERUN, {.target = true}, kNever, ZT_AUTOMAT_STATERUN, "walk"},
        {"run fights near", ZT_AUTOMAT_STATERUN, {.target = true, .aggressive = true, .distance = 199.0f}, kNever,
         ZT_AUTOMAT_STATEFIGHT, "walk"},
        {"run at the fight distance", ZT_AUTOMAT_STATERUN, {.target = true, .aggressive = true, .distance = 200.0f},
         kNever, ZT_AUTOMAT_STATERUN, "walk"},
        {"run blocked without graph", ZT_AUTOMAT_STATERUN, {.target = true, .blocked = true}, kCertain,
         ZT_AUTOMAT_STATERUN, "walk"},
        {"turnrun without target", ZT_AUTOMAT_STATETURNRUN, {}, kNever, ZT_AUTOMAT_STATEWAIT, "none"},
        {"turnrun turned", ZT_AUTOMAT_STATETURNRUN, {.target = true}, kNever, ZT_AUTOMAT_STATERUN, "walk"},
        {"runpathfind without graph", ZT_AUTOMAT_STATERUNPATHFIND, {.target = true}, kNever, ZT_AUTOMAT_STATERUN,
         "none"},
        {"turnrunpathfind without graph", ZT_AUTOMAT_STATETURNRUNPATHFIND, {.target = true}, kNever,
         ZT_AUTOMAT_STATERUN, "none"},
        {"fight, not aggressive", ZT_AUTOMAT_STATEFIGHT, {.target = true}, kNever, ZT_AUTOMAT_STATEWAIT, "none"},
        {"fight, no target", ZT_AUTOMAT_STATEFIGHT, {.aggressive = true}, kNever, ZT_AUTOMAT_STATEWAIT, "none"},
        {"fight goes on", ZT_AUTOMAT_STATEFIGHT, {.target = true, .aggressive = true, .distance = 100.0f}, kNever,
         ZT_AUTOMAT_STATEFIGHT, "fight"},
        {"fight ends near", ZT_AUTOMAT_STATEFIGHT,
         {.target = true, .aggressive = true, .distance = 100.0f, .animevent = ZT_ACTOR_ANIMEVENTEND}, kNever,
         ZT_AUTOMAT_STATEFIGHT, "fight"},
        {"fight ends far", ZT_AUTOMAT_STATEFIGHT,
         {.target = true, .aggressive = true, .distance = 200.0f, .animevent = ZT_ACTOR_ANIMEVENTEND}, kNever,
         ZT_AUTOMAT_STATERUN, "walk"},
        {"protect without target", ZT_AUTOMAT_STATEPROTECT, {}, kNever, ZT_AUTOMAT_STATEWAIT, "protect"},
        {"protect goes on", ZT_AUTOMAT_STATEPROTECT, {.target = true}, kNever, ZT_AUTOMAT_STATEPROTECT, "protect"},
        {"protect ends", ZT_AUTOMAT_STATEPROTECT, {.target = true, .animevent = ZT_ACTOR_ANIMEVENTEND}, kNever,
         ZT_AUTOMAT_STATERUN, "walk"},
        {"hit goes on", ZT_AUTOMAT_STATEHIT, {}, kNever, ZT_AUTOMAT_STATEHIT, "hit"},
        {"hit ends idle", ZT_AUTOMAT_STATEHIT, {.animevent = ZT_ACTOR_ANIMEVENTEND}, kNever, ZT_AUTOMAT_STATEWAIT,
         "wait"},
        {"hit ends chasing", ZT_AUTOMAT_STATEHIT, {.target = true, .animevent = ZT_ACTOR_ANIMEVENTEND}, kNever,
         ZT_AUTOMAT_STATERUN, "walk"},
        {"death goes on", ZT_AUTOMAT_STATEDEATH, {.life = -1.0f}, kNever, ZT_AUTOMAT_STATEDEATH, "death"},
        {"death ends", ZT_AUTOMAT_STATEDEATH, {.animevent = ZT_ACTOR_ANIMEVENTEND, .life = -1.0f}, kNever,
         ZT_AUTOMAT_STATEDEAD, "dead"},
        {"dead stays", ZT_AUTOMAT_STATEDEAD, {.target = true, .life = -1.0f}, kNever, ZT_AUTOMAT_STATEDEAD, "dead"},
        {"dead revived", ZT_AUTOMAT_STATEDEAD, {.life = 1.0f}, kNever, ZT_AUTOMAT_STATEWAIT, "none"},
        {"swim", ZT_AUTOMAT_STATESWIM, {.target = true}, kCertain, ZT_AUTOMAT_STATESWIM, "none"},
    };
    auto [a, b] = pair(5000.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_sys_forcetimer(c.t);
        a->state = c.from;
        a->target = c.s.target ? b : nullptr;
        a->flag = ZT_AUTOMAT_FLAGENABLED | (c.s.aggressive ? ZT_AUTOMAT_FLAGAGRESSIVE : 0);
        a->distancetarget3d = c.s.distance;
        a->actor->flag = c.s.blocked ? a->actor->flag | ZT_ACTOR_FLAGCOLLIDED : a->actor->flag & ~ZT_ACTOR_FLAGCOLLIDED;
        a->actor->animevent = c.s.animevent;
        a->life = c.s.life;
        a->speedrot = 1000.0f; // every turn ends in one step
        a->ang[1] = a->goalang[1] = a->actor->ang[1] = 0;
        a->nextgroupanim = -1;
        ptr_tglobalautomat->statehandler[c.from](a);
        EXPECT_EQ(a->state, c.to);
        EXPECT_EQ(wanted(a), c.group);
    }
    EXPECT_EQ(b->life, 255.0f) << "no strike without the event frame";
}

// The chase's own turning draws are 31-bit like every chance: not blocked, a 16 ms frame turns
// when the draw lies in [2^24, 2^27), 7 frames in 128; blocked with 1024 ms frames the first
// chance (a plan, without a graph none) takes half, then the second chance half of the rest and
// the third draw half of what is left: 3 in 8.
TEST_F(AutomatState, ChasingTurnsAtTheRatesOf31BitDraws)
{
    const struct
    {
        bool blocked;
        float t;
        double rate;
    } cases[] = {{false, 16.0f, 7.0 / 128.0}, {true, 1024.0f, 3.0 / 8.0}};
    auto [a, b] = pair(1000.0f, 0.0f);
    a->flag = ZT_AUTOMAT_FLAGENABLED;
    a->distancetarget3d = 1000.0f;
    constexpr int kRuns = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked ? "blocked" : "free");
        zt_sys_forcetimer(c.t);
        a->actor->flag = c.blocked ? a->actor->flag | ZT_ACTOR_FLAGCOLLIDED : a->actor->flag & ~ZT_ACTOR_FLAGCOLLIDED;
        int turns = 0;
        for (int run = 0; run < kRuns; run++) {
            a->state = ZT_AUTOMAT_STATERUN;
            a->target = b;
            zt_automat_managerun(a);
            turns += a->state == ZT_AUTOMAT_STATETURNRUN ? 1 : 0;
        }
        EXPECT_NEAR(double(turns) / kRuns, c.rate, c.rate / 10.0);
    }
}

// A dead automaton's life is held at 0 and it forgets its target; any state but dead becomes
// death when the life is gone; states outside the table run no handler.
TEST_F(AutomatState, TheFrameKillsAndIgnoresUnknownStates)
{
    zt_sys_forcetimer(1.0f);
    auto [a, b] = pair(5000.0f, 0.0f);
    a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
    a->target = b;
    a->life = -1.0f;
    a->state = ZT_AUTOMAT_STATERUN;
    frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEDEATH);
    EXPECT_EQ(wanted(a), "death");
    a->state = ZT_AUTOMAT_STATEDEAD;
    frame(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATEDEAD);
    EXPECT_EQ(a->life, 0.0f);
    EXPECT_EQ(a->target, nullptr);

    for (int32_t state : {int32_t(-1), int32_t(ZT_AUTOMAT_NBSTATE), int32_t(1 << 30)}) {
        a->life = 10.0f;
        a->state = state;
        a->nextgroupanim = 3;
        frame(a);
        EXPECT_EQ(a->state, state);
        EXPECT_EQ(a->nextgroupanim, 3);
    }
}

// The actor takes the automaton's angles, unless a dead automaton looks at its target.
TEST_F(AutomatState, TheActorTakesTheAutomatonsAngles)
{
    const struct
    {
        bool target;
        bool looks;
        float life;
        bool copied;
    } cases[] = {
        {false, false, 10.0f, true}, {true, true, 10.0f, true},  {true, false, -1.0f, true},
        {false, true, -1.0f, true},  {true, true, -1.0f, false},
    };
    zt_sys_forcetimer(1.0f);
    auto [a, b] = pair(5000.0f, 0.0f);
    a->actor->flag |= ZT_ACTOR_FLAGNOCOLLISION3D;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << c.looks << c.life);
        a->state = ZT_AUTOMAT_STATESWIM;
        a->target = c.target ? b : nullptr;
        a->flag = ZT_AUTOMAT_FLAGENABLED | (c.looks ? ZT_AUTOMAT_FLAGLOOKTARGET : 0);
        a->life = c.life;
        zt_actor_setang(a->actor, 1, 2, 3);
        a->ang[0] = 10;
        a->ang[1] = 20;
        a->ang[2] = 30;
        a->state = ZT_AUTOMAT_STATESWIM;
        frame(a);
        EXPECT_EQ(a->actor->ang[1], c.copied ? 20 : 2);
    }
}

// The fight: at exactly the fight distance the automaton strikes without harm; nearer, the
// event frame of the strike costs the target the automaton's power; from afar an armed automaton
// in its firing cone aims.
TEST_F(AutomatState, FightingStrikesNearAndAimsFromAfar)
{
    zt_sys_forcetimer(1.0f);
    auto [a, b] = pair(300.0f, 0.0f);
    a->flag |= ZT_AUTOMAT_FLAGAGRESSIVE;
    a->power = 25.0f;
    a->target = b;
    a->actor->animevent = ZT_ACTOR_ANIMEVENTFRAME;
    zt_automat_check(a);
    zt_tweapon* gun = zt_automat_insertweapon(a, "gun");
    gun->nbproj = 1;

    for (float distance : {200.0f, 150.0f}) {
        a->state = ZT_AUTOMAT_STATEFIGHT;
        a->distancetarget3d = distance;
        zt_automat_managefight(a);
        EXPECT_EQ(wanted(a), "fight");
    }
    EXPECT_EQ(b->life, 230.0f) << "one strike: the one nearer than the fight distance";
    EXPECT_EQ(b->state, ZT_AUTOMAT_STATEHIT);

    a->distancetarget3d = 300.0f;
    a->ang[1] = 7;
    a->nextgroupanim = -1;
    a->targetang[3] = a->fireanglemax;
    zt_automat_managefight(a);
    EXPECT_EQ(wanted(a), "none") << "outside the cone: no shot, no group";
    EXPECT_EQ(a->ang[1], 7);
    a->targetang[3] = a->fireanglemax - 1;
    zt_automat_managefight(a);
    EXPECT_EQ(wanted(a), "waitweapon");
    EXPECT_EQ(a->ang[1], a->targetang[2]) << "the line of fire is clear: it faces the target";
    EXPECT_EQ(b->life, 230.0f);
}

// An automaton walking into a solid box stops at it and knows itself blocked.
TEST_F(AutomatState, ASolidBoxStopsAWalk)
{
    addbox(0.0f, 0.0f, -300.0f, 500.0f, 100.0f, 100.0f);
    zt_tautomat* a = single(0.0f, 0.0f, 0.0f, 0);
    a->state = ZT_AUTOMAT_STATETURNWALK; // walks forward (-z) while it turns, never finishing
    a->goalang[1] = 100;
    a->speedwalk = 1.0f;
    bool blocked = false;
    for (int k = 0; k < 100; k++) {
        frame(a);
        blocked = blocked || zt_actor_getlastcollision(a->actor) != 0;
    }
    EXPECT_TRUE(blocked);
    EXPECT_GT(a->actor->pos[2], -200.0f);
    EXPECT_LT(a->actor->pos[2], -150.0f);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATETURNWALK);
}

// A chase along an L-shaped graph: from its entry node the automaton follows the next hops to
// the target's node, then chases straight again.
class AutomatGraph : public AutomatState
{
protected:
    void SetUp() override
    {
        AutomatState::SetUp();
        graph = zt_pathfind_new();
        for (auto [x, z] : {std::pair{0.0f, -100.0f}, {0.0f, -1000.0f}, {1000.0f, -1000.0f}}) {
            zt_pathfind_insertnode(graph);
            const int32_t n = zt_pathfind_getnbnode(graph) - 1;
            zt_pathfind_setnodepos(graph, n, x, 0.0f, z);
            zt_pathfind_setnoderadius(graph, n, 30.0f);
        }
    }
    void TearDown() override
    {
        zt_pathfind_free(graph);
        AutomatState::TearDown();
    }
    void link(int32_t a, int32_t b)
    {
        zt_pathfind_linknode(graph, a, b, 5.0f);
        zt_pathfind_linknode(graph, b, a, 5.0f);
    }

    zt_tpathfind* graph = nullptr;
};

TEST_F(AutomatGraph, ChasesAlongTheGraph)
{
    link(0, 1);
    link(1, 2);
    zt_pathfind_buildway(graph);
    auto [a, b] = pair(1000.0f, -1100.0f);
    a->pathfind = graph;
    a->speedwalk = 1.0f;
    a->speedrot = 1000.0f;
    a->distancetargetdetectmax = 60.0f; // the target is seen only from near by
    a->target = b;
    zt_automat_check(a);
    const float from[3] = {0.0f, 0.0f, 0.0f};
    const float goal[3] = {1000.0f, 0.0f, -1100.0f};
    ASSERT_EQ(zt_automat_planpath(a, graph, from, goal, a->distancetarget2d), 1);
    EXPECT_EQ(a->nodecurrent, 0);
    EXPECT_EQ(a->nodetarget, 2);
    EXPECT_NE(a->flag & ZT_AUTOMAT_FLAGENTRYNODE, 0u);
    a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;

    std::vector<int32_t> nodes = {a->nodecurrent};
    int frames = 0;
    while (frames++ < 1000 && (a->state == ZT_AUTOMAT_STATERUNPATHFIND || a->state == ZT_AUTOMAT_STATETURNRUNPATHFIND)) {
        frame(a);
        if (a->nodecurrent != nodes.back())
            nodes.push_back(a->nodecurrent);
        ASSERT_LT(std::fabs(a->actor->pos[0]) + std::fabs(a->actor->pos[2] + 1000.0f), 1300.0f) << "left the way";
    }
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATERUN);
    EXPECT_EQ(nodes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(a->flag & ZT_AUTOMAT_FLAGENTRYNODE, 0u);
    const float* p = a->actor->pos;
    EXPECT_LT(std::hypot(p[0] - 1000.0f, p[2] + 1000.0f), 60.0f) << "stopped at the target's node";
}

// A plan needs both nodes, distinct, joined by a way, and a detour shorter than going straight;
// a way that breaks while the automaton follows it sends it back to chasing straight.
TEST_F(AutomatGraph, PlansNeedAWayAndAShortDetour)
{
    auto [a, b] = pair(1000.0f, -1100.0f);
    a->target = b;
    zt_automat_check(a);
    const float from[3] = {0.0f, 0.0f, 0.0f};
    const float goal[3] = {1000.0f, 0.0f, -1100.0f};
    const float near[3] = {0.0f, 0.0f, -120.0f};
    zt_pathfind_buildway(graph);
    EXPECT_EQ(zt_automat_planpath(a, graph, from, goal, 1e6f), 0) << "no links, no way";
    link(0, 1);
    link(1, 2);
    zt_pathfind_buildway(graph);
    EXPECT_EQ(zt_automat_planpath(a, graph, from, goal, 150.0f), 0) << "detour of 100 + 100 not shorter";
    EXPECT_EQ(zt_automat_planpath(a, graph, from, near, 1e6f), 0) << "one node for both ends";
    EXPECT_EQ(zt_automat_planpath(a, nullptr, from, goal, 1e6f), 0);
    ASSERT_EQ(zt_automat_planpath(a, graph, from, goal, 1e6f), 1);

    a->pathfind = graph;
    a->state = ZT_AUTOMAT_STATERUNPATHFIND;
    a->flag &= ~ZT_AUTOMAT_FLAGENTRYNODE;
    a->distancetargetdetectmax = 0.0f;
    zt_pathfind_unlinkall(graph);
    zt_pathfind_buildway(graph);
    zt_sys_forcetimer(1.0f);
    zt_automat_managerunpathfind(a);
    EXPECT_EQ(a->state, ZT_AUTOMAT_STATERUN) << "no next hop: off the graph";
}

} // namespace
