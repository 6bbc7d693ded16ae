// Actor physics: the record, its attachment to an actor, its accessors and its frame step.
#include "engine/level/zt_physic.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"

// Moves an actor by one frame from the state in its physics record. zt_physic_manage first
// separates the actor from those it touches, then settles its height on the floor or along a fall,
// and last applies the horizontal motion and the 2D collision step. That collision step leaves the
// floor height in colpos, which the next frame's height step reads. The floor, fall and move
// functions take their state through parameters instead of a record, so callers without one can
// use them too. Record and actor point at each other, and detach undoes that link.
zt_tbase* ptr_tglobalphysic = nullptr;

namespace {
constexpr const char kFile[] = "zt_physic";

constexpr float kColCylinder = 10.0f;
constexpr float kColSphere = 40.0f;
// Negative because y grows downwards: with the floor at 100, an actor stays grounded down to y =
// 20, which is 80 above it.
constexpr float kColPosition = -80.0f;
constexpr float kGravity = 0.002f;

// Inertia kept per millisecond, in hundredths, standing and falling, and the size under which
// what is left of it stops.
constexpr float kKeepStanding = 99.0f;
// Over 100 ms a fall keeps about 74% of the inertia (0.997^100), while standing without a push
// keeps about 37% (0.99^100).
constexpr float kKeepFalling = 99.7f;
constexpr float kRestStanding = 0.001f;
constexpr float kRestFalling = 0.01f;
// Equals the hundredth that kKeepStanding removes, so under a steady push the inertia settles at
// the push itself: i = 0.99i + 0.01p gives i = p.
constexpr float kPushScale = 0.01f;

void detach(zt_tphysic* physic)
{
    // The actor may since have been given to another record through zt_physic_setactor; clearing
    // its pointer without this test would cut off that newer record.
    if (physic->actor != nullptr && physic->actor->physic == physic)
        physic->actor->physic = nullptr;
    physic->actor = nullptr;
}

bool displayed(const zt_tactor* actor) { return (actor->flag & ZT_ACTOR_FLAGDISPLAY) != 0; }

bool automatenabled(const zt_tactor* actor)
{
    return actor->automat != nullptr && (actor->automat->flag & ZT_AUTOMAT_FLAGENABLED) != 0;
}

bool physicenabled(const zt_tactor* actor)
{
    return actor->physic != nullptr && (actor->physic->flag & ZT_PHYSIC_FLAGENABLED) != 0;
}

// Pushes the actor and every displayed actor of the base that passes the test apart; both
// remember the contact as a collision for their next collision step.
void touch(zt_tactor* actor, bool (*selected)(const zt_tactor*))
{
    zt_tbase* base = ptr_tglobalphysic;
    // Without an installed base the loop body never runs, so there are no contacts, but the rest
    // of the frame still goes on.
    for (int32_t i = 0; base != nullptr && i < base->nbactor; i++) {
        zt_tactor* other = &base->actor[i];
        // The cheap tests come first, and the contact test runs last because it also moves the
        // actors apart.
        if (selected(other) && displayed(other) && zt_actor_recalecol2dactor(actor, other) != 0) {
            actor->flag |= ZT_ACTOR_FLAGFORCECOLLISION;
            other->flag |= ZT_ACTOR_FLAGFORCECOLLISION;
        }
    }
}

// One step per millisecond of the frame: the inertia is damped and, on the ground, pulled towards
// the push; the distance it covers is answered. What is left under the rest size stops.
float damp(float* inertia, int32_t steps, bool falling, float push)
{
    float moved = 0.0f;
    for (int32_t k = 0; k < steps; k++) {
        *inertia = falling ? *inertia * kKeepFalling / 100.0f : *inertia * kKeepStanding / 100.0f + kPushScale * push;
        // Adds the inertia after damping: from 0 with a push of 1, two steps give 0.01 and 0.0199,
        // so 0.0299 is covered.
        moved += *inertia;
    }
    // Tested once after the loop, not per step, so distance already covered still counts in the
    // frame where the inertia is zeroed.
    const float rest = falling ? kRestFalling : kRestStanding;
    if (*inertia > -rest && *inertia < rest)
        *inertia = 0.0f;
    return moved;
}
} // namespace

zt_tphysic* zt_physic_new()
{
    auto* physic = static_cast<zt_tphysic*>(zt_mem_clearallocdebug(sizeof(zt_tphysic), kFile, __LINE__));
    // The fields not set here rely on the cleared block: no actor, no handle, no motion and the
    // falling flag off.
    physic->flag = ZT_PHYSIC_FLAGENABLED;
    physic->colcylinder = kColCylinder;
    physic->colsphere = kColSphere;
    physic->colposition = kColPosition;
    physic->gravity = kGravity;
    return physic;
}

void zt_physic_free(zt_tphysic* physic)
{
    if (physic == nullptr)
        return;
    // Must come before the record is released, or the actor would keep a pointer to freed memory.
    detach(physic);
    if (physic->parentclass != nullptr && physic->parentclassfree != nullptr)
        physic->parentclassfree(physic->parentclass);
    zt_mem_deallocdebug(physic, kFile, __LINE__);
}

void zt_physic_install(zt_tbase* base) { ptr_tglobalphysic = base; }

void zt_physic_uninstall() {}

void* zt_physic_getparentclass(zt_tphysic* physic) { return physic != nullptr ? physic->parentclass : nullptr; }

// Hands the handle to the record: zt_physic_free passes it to parentclassfree, provided neither of
// the two is null.
void zt_physic_setparentclass(zt_tphysic* physic, void* parentclass, void (*parentclassfree)(void*))
{
    if (physic == nullptr)
        return;
    physic->parentclass = parentclass;
    physic->parentclassfree = parentclassfree;
}

zt_tactor* zt_physic_getactor(zt_tphysic* physic) { return physic != nullptr ? physic->actor : nullptr; }

void zt_physic_setactor(zt_tphysic* physic, zt_tactor* actor)
{
    if (physic == nullptr)
        return;
    // Releases the old actor first, so it no longer names this record; with a null actor this is
    // all that happens.
    detach(physic);
    physic->actor = actor;
    if (actor != nullptr)
        actor->physic = physic;
}

int32_t zt_physic_gettype(zt_tphysic* physic) { return physic != nullptr ? physic->type : 0; }

void zt_physic_settype(zt_tphysic* physic, int32_t type)
{
    if (physic != nullptr)
        physic->type = type;
}

float zt_physic_getgravity(zt_tphysic* physic) { return physic != nullptr ? physic->gravity : 0.0f; }

void zt_physic_setgravity(zt_tphysic* physic, float gravity)
{
    if (physic != nullptr)
        physic->gravity = gravity;
}

int zt_physic_keeponfloor(zt_tactor* actor, float threshold, float* jumpbase, float* jumpspeed, int32_t* jumpclock)
{
    const float floor = actor->colpos[1]; // found by the last collision step
    // With floor 100 and threshold -80, y = 20 is snapped to 100, while y = 19 starts a fall. An
    // actor below the floor is lifted onto it by the same test. The three jump outputs are written
    // only when a fall starts.
    if (actor->pos[1] >= floor + threshold) {
        actor->pos[1] = floor;
        return 0;
    }
    *jumpbase = actor->pos[1];
    *jumpspeed = 0.0f;
    *jumpclock = 0;
    return 1;
}

int zt_physic_fall(zt_tactor* actor, int32_t* jumpclock, float jumpbase, float jumpspeed, float gravity,
                   float* lastlevel)
{
    const float y = zt_eng3d_getgravity(jumpclock, zt_driver_gettimer(), jumpbase, jumpspeed, gravity);
    const float floor = actor->colpos[1];
    // A smaller y is higher, so below this value the actor is still in the air.
    if (y < floor) {
        actor->pos[1] = y;
        return 0;
    }
    // Snaps to the floor because the curve may have passed it within the frame. The level stored
    // next is negative for a drop: base 19 and floor 100 give -81.
    actor->pos[1] = floor;
    *lastlevel = jumpbase - floor;
    return 1;
}

int zt_physic_move(zt_tactor* actor, const zt_tphysicmotion& motion, int falling)
{
    const int32_t steps = zt_driver_gettimer();
    const float dx = damp(motion.inertiax, steps, falling != 0, motion.pushx);
    const float dz = damp(motion.inertiaz, steps, falling != 0, motion.pushz);
    const float t = zt_driver_getftimer();
    // The vertical part is 0 because height belongs to the floor and fall steps. With a push of 1,
    // no inertia, a drift of 0.5 and a 2 ms frame, x moves by 0.0299 + 1.0 before the actor's
    // heading or collisions play any part.
    zt_actor_move(actor, dx + motion.velocityx * t, 0.0f, dz + motion.velocityz * t);
    // Has to follow the move, so that the test sees the new position.
    return zt_actor_testcol2d(actor, static_cast<int>(actor->colcylinderid), motion.colposition, motion.colcylinder,
                              motion.colsphere);
}

int zt_physic_manage(zt_tphysic* physic)
{
    if (physic == nullptr || physic->actor == nullptr || (physic->flag & ZT_PHYSIC_FLAGENABLED) == 0 ||
        !displayed(physic->actor))
        return 0;
    zt_tactor* actor = physic->actor;
    // Two passes over the same actors; one that has both an enabled automaton and an enabled
    // record is tested in each.
    touch(actor, automatenabled);
    touch(actor, physicenabled);
    // Read once before the height step changes the flag. The frame that starts a fall therefore
    // still uses ground damping and leaves the height alone until the next frame, and the landing
    // frame still uses falling damping.
    const bool falling = (physic->flag & ZT_PHYSIC_FLAGFALLING) != 0;
    if (!falling) {
        if (zt_physic_keeponfloor(actor, physic->colposition, &physic->jumpbase, &physic->jumpspeed,
                                  &physic->jumpclock) != 0)
            physic->flag |= ZT_PHYSIC_FLAGFALLING;
    } else if (zt_physic_fall(actor, &physic->jumpclock, physic->jumpbase, physic->jumpspeed, physic->gravity,
                              &physic->jumplevel) != 0) {
        physic->flag &= ~ZT_PHYSIC_FLAGFALLING;
    }
    // The inertias go in by address so that their damped values persist in the record; the other
    // values are copies for this frame.
    const zt_tphysicmotion motion = {.inertiax = &physic->inertiax,
                                     .inertiaz = &physic->inertiaz,
                                     .pushx = physic->pushx,
                                     .pushz = physic->pushz,
                                     .velocityx = physic->velocityx,
                                     .velocityz = physic->velocityz,
                                     .colposition = physic->colposition,
                                     .colcylinder = physic->colcylinder,
                                     .colsphere = physic->colsphere};
    return zt_physic_move(actor, motion, falling ? 1 : 0);
}
