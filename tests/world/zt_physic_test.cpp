// Actor physics records: their defaults, the link between a record and its actor in both
// directions, what freeing leaves behind, and the frame step on an installed base with a floor.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

class Physic : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        freed = 0;
        blocks = zt_lowmem_getnbusedblock();
    }
    void TearDown() override
    {
        ptr_tglobalphysic = nullptr;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }
    static inline int freed = 0;
    static void freehandle(void*) { freed++; }

private:
    int blocks = 0;
};

TEST_F(Physic, NewRecordsAreEnabledWithTheirDefaults)
{
    zt_tphysic* physic = zt_physic_new();
    EXPECT_EQ(physic->flag, ZT_PHYSIC_FLAGENABLED);
    EXPECT_EQ(physic->colcylinder, 10.0f);
    EXPECT_EQ(physic->colsphere, 40.0f);
    EXPECT_EQ(physic->colposition, -80.0f);
    EXPECT_EQ(zt_physic_getgravity(physic), 0.002f);
    EXPECT_EQ(zt_physic_getactor(physic), nullptr);
    EXPECT_EQ(physic->velocityx, 0.0f);
    EXPECT_EQ(physic->inertiaz, 0.0f);
    EXPECT_EQ(physic->jumpclock, 0);
    zt_physic_free(physic);
}

// Attaching moves the actor's back link: the previous actor loses it, the new one gets it.
TEST_F(Physic, AttachingMovesTheActorsLink)
{
    zt_tactor first{};
    zt_tactor second{};
    zt_tphysic* physic = zt_physic_new();
    zt_physic_setactor(physic, &first);
    EXPECT_EQ(first.physic, physic);
    zt_physic_setactor(physic, &second);
    EXPECT_EQ(first.physic, nullptr);
    EXPECT_EQ(second.physic, physic);
    EXPECT_EQ(zt_physic_getactor(physic), &second);
    zt_physic_setactor(physic, nullptr);
    EXPECT_EQ(second.physic, nullptr);
    EXPECT_EQ(zt_physic_getactor(physic), nullptr);

    // An actor that a second record took over keeps that record when the first one lets go.
    zt_tphysic* other = zt_physic_new();
    zt_physic_setactor(physic, &first);
    zt_physic_setactor(other, &first);
    zt_physic_free(physic);
    EXPECT_EQ(first.physic, other);
    zt_physic_free(other);
    EXPECT_EQ(first.physic, nullptr);
}

TEST_F(Physic, FreeingDetachesTheActorAndDeletesTheHandle)
{
    zt_tactor actor{};
    zt_tphysic* physic = zt_physic_new();
    zt_physic_setactor(physic, &actor);
    int handle = 0;
    zt_physic_setparentclass(physic, &handle, freehandle);
    EXPECT_EQ(zt_physic_getparentclass(physic), &handle);
    zt_physic_free(physic);
    EXPECT_EQ(actor.physic, nullptr);
    EXPECT_EQ(freed, 1);
    zt_physic_free(nullptr);
}

TEST_F(Physic, NullRecordsAnswerZero)
{
    zt_physic_setactor(nullptr, nullptr);
    zt_physic_settype(nullptr, 3);
    zt_physic_setgravity(nullptr, 1.0f);
    zt_physic_setparentclass(nullptr, nullptr, nullptr);
    EXPECT_EQ(zt_physic_gettype(nullptr), 0);
    EXPECT_EQ(zt_physic_getgravity(nullptr), 0.0f);
    EXPECT_EQ(zt_physic_getactor(nullptr), nullptr);
    EXPECT_EQ(zt_physic_getparentclass(nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The frame step: an installed base whose floor is the top of a wide solid box at y = 150,
// frames of 10 ms, actors with a collision cylinder of height 100 and radius 10.

constexpr float kFloor = 150.0f;
constexpr int32_t kFrame = 10;

class PhysicFrame : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        main_tbase = base;
        zt_physic_install(base);
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, 0.0f, kFloor + 100.0f, 0.0f);
        zt_eventbox_setsize(box, 100000.0f, 100.0f, 100000.0f);
        zt_eventbox_enable(box);
        zt_eventbox_setcollisionid(box, 1);
        zt_base_inserteventbox(base, box);
        zt_base_insertmodel(base, "model");
        zt_sys_forcetimer(float(kFrame));
    }
    void TearDown() override
    {
        clearactors();
        zt_sys_forcetimer(0.0f);
        ptr_tglobalphysic = nullptr;
        main_tbase = nullptr;
        ZtBaseTest::TearDown();
    }

    // A displayed actor at (x, y, 0) standing on the floor as its last collision step found it.
    zt_tactor* placeactor(float x, float y)
    {
        zt_base_insertactor(base, "actor", 0, x, y, 0.0f, 0, 0, 0);
        zt_base_relinkactors(base);
        zt_tactor* actor = &base->actor[base->nbactor - 1];
        zt_actor_setfirstpos(actor, x, y, 0.0f);
        std::copy(actor->pos, actor->pos + 3, actor->lastpos);
        zt_actor_setcolcylinder(actor, 100.0f, 10.0f);
        zt_actor_setcolpos(actor, x, kFloor, 0.0f);
        actor->colcylinderid = 1;
        actor->flag |= ZT_ACTOR_FLAGDISPLAY;
        return actor;
    }

    // Removes every actor with its physics record.
    void clearactors()
    {
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_physic_free(base->actor[i].physic);
        while (base->nbactor > 0)
            zt_base_deleteactor(base, 0);
    }

    // Actor pointers move when an actor is inserted: place them all first, then attach.
    static zt_tphysic* attach(zt_tactor* actor)
    {
        zt_tphysic* physic = zt_physic_new();
        zt_physic_setactor(physic, actor);
        return physic;
    }

    // One frame as the base runs it: the positions at its start are remembered first.
    static int frame(zt_tphysic* physic)
    {
        zt_tactor* actor = physic->actor;
        std::copy(actor->pos, actor->pos + 3, actor->lastpos);
        return zt_physic_manage(physic);
    }
};

// Within the fall threshold (80) above its floor an actor is put on it; nothing else moves it.
TEST_F(PhysicFrame, ActorsNearTheirFloorStandOnIt)
{
    zt_tphysic* physic = attach(placeactor(0.0f, kFloor - 50.0f));
    EXPECT_EQ(frame(physic), 0);
    EXPECT_EQ(physic->actor->pos[0], 0.0f);
    EXPECT_EQ(physic->actor->pos[1], kFloor);
    EXPECT_EQ(physic->actor->pos[2], 0.0f);
    EXPECT_EQ(physic->flag & ZT_PHYSIC_FLAGFALLING, 0u);
    EXPECT_EQ(physic->actor->colpos[1], kFloor) << "the collision step finds the floor again";
}

// Higher up the actor falls from where it was along jumpbase + 0.002 c^2, c the milliseconds of
// fall before the frame, and lands exactly on the floor, remembering the height of the fall.
TEST_F(PhysicFrame, ActorsHighAboveTheirFloorFallOntoIt)
{
    const float start = kFloor - 100.0f;
    zt_tphysic* physic = attach(placeactor(0.0f, start));
    EXPECT_EQ(frame(physic), 0);
    EXPECT_NE(physic->flag & ZT_PHYSIC_FLAGFALLING, 0u);
    EXPECT_EQ(physic->actor->pos[1], start);
    EXPECT_EQ(physic->jumpbase, start);
    int32_t frames = 0;
    for (int32_t c = 0; (physic->flag & ZT_PHYSIC_FLAGFALLING) != 0; c += kFrame, frames++) {
        ASSERT_LT(frames, 1000) << "never landed";
        frame(physic);
        const float curve = start + float(c) * (0.002f * float(c));
        if (curve < kFloor) {
            EXPECT_FLOAT_EQ(physic->actor->pos[1], curve) << c;
        }
    }
    EXPECT_EQ(frames, 24) << "landed in the frame that starts at 230 ms, past sqrt(100 / 0.002)";
    EXPECT_EQ(physic->actor->pos[1], kFloor);
    EXPECT_EQ(physic->jumplevel, start - kFloor);
    EXPECT_EQ(physic->actor->pos[0], 0.0f);
}

// A hidden actor, a disabled record or a record without actor change nothing, not even the
// other actors they touch.
TEST_F(PhysicFrame, HiddenActorsAndDisabledRecordsStandStill)
{
    const struct
    {
        const char* what;
        uint32_t actorflagoff, physicflagoff;
    } cases[] = {
        {"hidden actor", ZT_ACTOR_FLAGDISPLAY, 0},
        {"disabled record", 0, ZT_PHYSIC_FLAGENABLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearactors();
        placeactor(0.0f, kFloor - 100.0f);
        placeactor(5.0f, kFloor - 100.0f);
        zt_tphysic* physic = attach(&base->actor[0]);
        attach(&base->actor[1]);
        zt_tactor* actor = physic->actor;
        actor->flag &= ~c.actorflagoff;
        physic->flag &= ~c.physicflagoff;
        physic->velocityx = 1.0f;
        zt_actor_setcolpos(actor, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(frame(physic), 0);
        EXPECT_EQ(actor->pos[0], 0.0f);
        EXPECT_EQ(actor->pos[1], kFloor - 100.0f);
        EXPECT_EQ(actor->colpos[1], 0.0f) << "no collision step";
        EXPECT_EQ(physic->flag & ZT_PHYSIC_FLAGFALLING, 0u);
        EXPECT_EQ(base->actor[1].pos[0], 5.0f);
        EXPECT_EQ(base->actor[1].flag & ZT_ACTOR_FLAGFORCECOLLISION, 0u);
    }
    zt_tphysic* orphan = zt_physic_new();
    EXPECT_EQ(zt_physic_manage(orphan), 0);
    EXPECT_EQ(zt_physic_manage(nullptr), 0);
    zt_physic_free(orphan);
}

// Overlapping displayed actors with an enabled automaton or enabled physics are pushed apart and
// both keep the contact for their next collision step; the frame's own step reports it at once.
// Hidden actors, disabled records and disabled automata take no part.
TEST_F(PhysicFrame, ContactsMarkBothActors)
{
    enum driver
    {
        PHYSIC = 1,
        AUTOMAT = 2
    };
    const struct
    {
        const char* what;
        int drivers, enabled;
        bool hidden;
        float moved; // how far each actor is pushed
    } cases[] = {
        {"physics", PHYSIC, PHYSIC, false, 5.0f},
        {"automaton", AUTOMAT, AUTOMAT, false, 5.0f},
        {"both", PHYSIC | AUTOMAT, PHYSIC | AUTOMAT, false, 5.0f},
        {"hidden", PHYSIC | AUTOMAT, PHYSIC | AUTOMAT, true, 0.0f},
        {"record disabled", PHYSIC, 0, false, 0.0f},
        {"automaton disabled", AUTOMAT, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearactors();
        placeactor(0.0f, kFloor);
        placeactor(10.0f, kFloor);
        zt_tphysic* physic = attach(&base->actor[0]);
        zt_tactor* other = &base->actor[1];
        if ((c.drivers & PHYSIC) != 0) {
            zt_tphysic* otherphysic = attach(other);
            if ((c.enabled & PHYSIC) == 0)
                otherphysic->flag &= ~ZT_PHYSIC_FLAGENABLED;
        }
        zt_tautomat automat{};
        if ((c.drivers & AUTOMAT) != 0) {
            automat.flag = (c.enabled & AUTOMAT) != 0 ? ZT_AUTOMAT_FLAGENABLED : 0;
            other->automat = &automat;
        }
        if (c.hidden)
            other->flag &= ~ZT_ACTOR_FLAGDISPLAY;
        const bool contact = c.moved != 0.0f;
        EXPECT_EQ(frame(physic), contact ? 1 : 0);
        EXPECT_EQ(physic->actor->flag & ZT_ACTOR_FLAGFORCECOLLISION, 0u) << "consumed by the frame's step";
        EXPECT_EQ((other->flag & ZT_ACTOR_FLAGFORCECOLLISION) != 0, contact);
        EXPECT_EQ(physic->actor->pos[0], -c.moved);
        EXPECT_EQ(other->pos[0], 10.0f + c.moved);
        other->automat = nullptr;
    }
}

// Standing, each millisecond keeps 99 % of the inertia and adds 1 % of the push: a push of 1.0
// held long enough settles the inertia, and so the movement, at 1.0 per millisecond.
TEST_F(PhysicFrame, InertiaSettlesAtThePush)
{
    zt_tphysic* physic = attach(placeactor(0.0f, kFloor));
    physic->pushx = 1.0f;
    frame(physic);
    EXPECT_NEAR(physic->inertiax, 1.0f - 0.99f * 0.99f * 0.99f * 0.99f * 0.99f * 0.99f * 0.99f * 0.99f * 0.99f * 0.99f,
                1e-5f);
    for (int i = 0; i < 300; i++)
        frame(physic);
    EXPECT_NEAR(physic->inertiax, 1.0f, 1e-5f);
    const float x = physic->actor->pos[0];
    frame(physic);
    EXPECT_NEAR(physic->actor->pos[0] - x, float(kFrame), 1e-3f);
    EXPECT_EQ(physic->inertiaz, 0.0f);
    EXPECT_EQ(physic->actor->pos[1], kFloor);
}

// Without push the inertia dies away: 99 % a millisecond standing, 99.7 % falling, and what is
// left stops under 0.001 standing, under 0.01 falling.
TEST_F(PhysicFrame, InertiaDiesAwayAndStops)
{
    const struct
    {
        const char* what;
        float y, inertia, keep, expected;
    } cases[] = {
        {"standing", kFloor, 1.0f, 0.99f, -1.0f},
        {"falling", kFloor - 1000.0f, 1.0f, 0.997f, -1.0f},
        {"standing, small", kFloor, 0.0011f, 0.99f, 0.0f},
        {"standing, small only for a fall", kFloor, 0.0102f, 0.99f, -1.0f},
        {"falling, small", kFloor - 1000.0f, 0.0102f, 0.997f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearactors();
        zt_tphysic* physic = attach(placeactor(0.0f, c.y));
        physic->flag |= c.y < kFloor ? ZT_PHYSIC_FLAGFALLING : 0;
        physic->jumpbase = c.y;
        physic->inertiaz = c.inertia;
        float left = c.inertia, moved = 0.0f;
        for (int32_t k = 0; k < kFrame; k++) {
            left *= c.keep;
            moved += left;
        }
        frame(physic);
        EXPECT_NEAR(physic->inertiaz, c.expected < 0.0f ? left : c.expected, 1e-6f);
        EXPECT_NEAR(physic->actor->pos[2], moved, 1e-4f);
    }
}

// The constant drift moves the actor by velocity x frame time, falling as well as standing.
TEST_F(PhysicFrame, DriftFollowsTheFrameTime)
{
    for (const float y : {kFloor, kFloor - 1000.0f}) {
        SCOPED_TRACE(y);
        clearactors();
        zt_tphysic* physic = attach(placeactor(0.0f, y));
        physic->velocityx = 0.5f;
        physic->velocityz = -0.25f;
        frame(physic); // a high actor starts falling here
        frame(physic);
        EXPECT_EQ((physic->flag & ZT_PHYSIC_FLAGFALLING) != 0, y < kFloor);
        EXPECT_FLOAT_EQ(physic->actor->pos[0], 2 * 0.5f * kFrame);
        EXPECT_FLOAT_EQ(physic->actor->pos[2], 2 * -0.25f * kFrame);
    }
}

} // namespace
