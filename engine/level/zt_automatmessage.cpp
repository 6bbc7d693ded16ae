// Automaton message handlers. Each frame the automaton hands the oldest message of its actor's
// queue to the handler of the message's type, as long as that message is on the automaton
// channel. A handler either carries the order out at once and removes the message (answer 0),
// or keeps it queued while a longer order goes on (answer 1), writing its progress back into the
// message's own slots; the automaton's state handler does not run meanwhile. Orders that last
// several frames leave the automaton waiting (state 1) when they end.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
constexpr int32_t kChannelAny = -1;
constexpr float kAboveFloor = 0.1f; // height kept above the floor while walking to a goal

// Message slots that a handler reads and writes.
int32_t slotint(zt_tactormessage* message, int slot) { return zt_actor_readmessageint(message, slot); }
float slotfloat(zt_tactormessage* message, int slot) { return zt_actor_readmessagefloat(message, slot); }
template <typename T>
T* slotpointer(zt_tactormessage* message, int slot)
{
    return static_cast<T*>(zt_actor_readmessagevoid(message, slot));
}

// Takes the message being handled (the oldest of the automaton channel) out of the queue.
void removemessage(zt_tautomat* automat) { zt_actor_popmessage(automat->actor, ptr_tglobalautomat->messageid); }

// The end of an order: the message goes and the automaton waits.
int endorder(zt_tautomat* automat)
{
    removemessage(automat);
    automat->state = ZT_AUTOMAT_STATEWAIT;
    return 0;
}

// The group a message names, or the automatic one when it names -1.
int32_t groupor(int32_t group, int32_t automatic) { return group != -1 ? group : automatic; }

bool blocked(const zt_tautomat* automat) { return (automat->actor->flag & ZT_ACTOR_FLAGCOLLIDED) != 0; }

// Puts the actor just above the floor its last collision step found.
void keepabovefloor(zt_tautomat* automat) { automat->actor->pos[1] = automat->actor->colpos[1] + kAboveFloor; }

int32_t turnstepof(float speed) { return zt_str_floattoint(speed * zt_driver_getftimer()); }

// One turn towards goalang at that speed per timer millisecond; 1 when turned.
int turntowardsgoal(zt_tautomat* automat, float speed)
{
    const int32_t* goal = automat->goalang;
    return zt_automat_interpolang(automat, goal[0], goal[1], goal[2], turnstepof(speed));
}

// The shot at the target of an automaton that moves or fires on order: armed, facing the target
// closely enough and with a clear line of fire. The fire sound plays at one shot in two.
constexpr uint32_t kOrderFireSoundMask = 1;

bool mayshoot(const zt_tautomat* automat)
{
    return automat->target != nullptr && zt_automat_isarmed(automat) != 0 &&
           automat->targetang[3] < automat->fireanglemax;
}

// ---------------------------------------------------------------------------------------------
// Moving to a goal: straight at it (phase 0), turning (1), along a path-finding graph (2) and
// turning along the graph (3). The two move messages keep the same values in different slots.
enum : int32_t
{
    kPhaseStraight,
    kPhaseTurn,
    kPhaseGraph,
    kPhaseTurnGraph
};

constexpr uint32_t kModeRun = 1;
constexpr uint32_t kModeFire = 2;

struct moveslots
{
    int stop, group, graph, duration, mode, phase, planned, elapsed;
};
constexpr moveslots kMoveToActorSlots = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr moveslots kMoveToPosSlots = {3, 4, 5, 6, 7, 8, 9, 10};

// One frame of an order to reach a goal, with the values the handler read from its message.
struct moveorder
{
    zt_tautomat* automat;
    zt_tpathfind* graph; // the message's, else the automaton's; null without one
    const float* goal;
    float distance; // from the actor to the goal this frame
    float speed;
};

// A plan through the graph from the actor's node to the goal's node; on success the automaton
// heads for its entry node first.
bool plan(const moveorder& order)
{
    return order.graph != nullptr &&
           zt_automat_planpath(order.automat, order.graph, order.automat->actor->pos, order.goal, order.distance) != 0;
}

void headforgoal(const moveorder& order)
{
    order.automat->goalang[1] = zt_automat_getheadingto(order.automat, order.goal[0], order.goal[2]);
}

void headforrandom(zt_tautomat* automat) { automat->goalang[1] = int32_t(zt_sys_getrandom() & 8191); }

void headfornode(const moveorder& order, int32_t node)
{
    float x, y, z;
    zt_pathfind_getnodepos(order.graph, node, &x, &y, &z);
    order.automat->goalang[1] = zt_automat_getheadingto(order.automat, x, z);
}

int32_t movestraight(const moveorder& order)
{
    zt_tautomat* automat = order.automat;
    zt_automat_pushforward(automat, order.speed);
    if (blocked(automat)) {
        keepabovefloor(automat);
        if (zt_automat_chance(20) != 0) {
            if (plan(order))
                return kPhaseGraph;
        } else if (zt_automat_chance(20) != 0) {
            headforrandom(automat);
            return kPhaseTurn;
        }
    }
    int32_t phase = kPhaseStraight;
    if (zt_automat_chance(23) != 0) {
        headforgoal(order);
        phase = kPhaseTurn;
    }
    keepabovefloor(automat);
    return phase;
}

int32_t moveturn(const moveorder& order)
{
    zt_automat_pushforward(order.automat, order.speed);
    keepabovefloor(order.automat);
    return zt_automat_turnstep(order.automat) != 0 ? kPhaseStraight : kPhaseTurn;
}

int32_t movegraph(const moveorder& order, int32_t node)
{
    zt_tautomat* automat = order.automat;
    if (zt_automat_isnodereached(automat, order.graph, node) != 0) {
        if (node == automat->nodetarget)
            return kPhaseStraight;
        // A graph without a way on from there sends the automaton straight at its goal.
        return zt_automat_advancenode(automat, order.graph, node) != 0 ? kPhaseTurnGraph : kPhaseStraight;
    }
    if (blocked(automat)) {
        keepabovefloor(automat);
        if (zt_automat_chance(20) != 0)
            return plan(order) ? kPhaseGraph : kPhaseStraight;
        if (zt_automat_chance(20) != 0) {
            headforrandom(automat);
            automat->flag |= ZT_AUTOMAT_FLAGENTRYNODE;
            automat->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
            return kPhaseTurnGraph;
        }
        if (zt_automat_chance(20) != 0) {
            headfornode(order, node);
            return kPhaseTurnGraph;
        }
    }
    if (zt_automat_chance(26) != 0) {
        headfornode(order, node);
        return kPhaseTurnGraph;
    }
    return kPhaseGraph;
}

int32_t moveturngraph(const moveorder& order, int32_t node)
{
    zt_tautomat* automat = order.automat;
    keepabovefloor(automat);
    if (zt_automat_isnodereached(automat, order.graph, node) != 0) {
        if (node == automat->nodetarget)
            return kPhaseTurnGraph;
        if (zt_automat_advancenode(automat, order.graph, node) == 0)
            return kPhaseStraight;
        automat->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
    }
    if (zt_automat_turnstep(automat) == 0)
        return kPhaseTurnGraph;
    automat->ang[1] = automat->goalang[1];
    return kPhaseGraph;
}

// Along the graph: the node to head for, then the phase's step. A graph without a way on from
// the node reached leaves the graph for the straight walk.
int32_t movealonggraph(const moveorder& order, int32_t phase)
{
    const int32_t node = zt_automat_getheadnode(order.automat, order.graph);
    zt_automat_pushforward(order.automat, order.speed);
    if (node == -1)
        return kPhaseStraight;
    return phase == kPhaseGraph ? movegraph(order, node) : moveturngraph(order, node);
}

int32_t movestep(const moveorder& order, int32_t phase)
{
    switch (phase) {
    case kPhaseStraight: return movestraight(order);
    case kPhaseTurn: return moveturn(order);
    case kPhaseGraph:
    case kPhaseTurnGraph: return movealonggraph(order, phase);
    default: return phase;
    }
}

int moveto(zt_tautomat* automat, zt_tactormessage* message, const float goal[3], const moveslots& slots)
{
    const float* pos = automat->actor->pos;
    const float distance = zt_eng3d_getdistpoint(pos[0], pos[1], pos[2], goal[0], goal[1], goal[2]);
    if (distance <= slotfloat(message, slots.stop))
        return endorder(automat);
    const int32_t duration = slotint(message, slots.duration);
    if (duration != 0) {
        const int32_t elapsed = slotint(message, slots.elapsed) + zt_driver_gettimer();
        if (elapsed >= duration)
            return endorder(automat);
        zt_actor_writemessageint(message, slots.elapsed, elapsed);
    }
    const auto mode = uint32_t(slotint(message, slots.mode));
    const int run = (mode & kModeRun) != 0 ? 1 : 0;
    automat->nextgroupanim = groupor(slotint(message, slots.group), zt_automat_getmovegroupanim(automat, run));

    moveorder order = {automat, slotpointer<zt_tpathfind>(message, slots.graph), goal, distance,
                       run != 0 ? automat->speedrun : automat->speedwalk};
    if (order.graph == nullptr)
        order.graph = automat->pathfind;
    int32_t phase = slotint(message, slots.phase);
    if (order.graph == nullptr) {
        if (phase > kPhaseTurn)
            phase = kPhaseStraight;
    } else if (slotint(message, slots.planned) == 0) {
        // One plan per message here; later ones come only when the automaton is blocked.
        zt_actor_writemessageint(message, slots.planned, 1);
        if (plan(order))
            phase = kPhaseTurnGraph;
    }
    if ((mode & kModeFire) != 0 && mayshoot(automat) && zt_automat_testlineoffire(automat) != 0)
        zt_automat_shoot(automat, kOrderFireSoundMask);
    zt_actor_writemessageint(message, slots.phase, movestep(order, phase));
    return 1;
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Dispatch.

int zt_automat_managemessage(zt_tautomat* automat)
{
    if (automat == nullptr || automat->actor == nullptr)
        return 0;
    zt_tactor* actor = automat->actor;
    const int32_t messageid = ptr_tglobalautomat->messageid;
    int32_t type, flag, channel = kChannelAny;
    zt_tactormessage* message = zt_actor_getnextmessage(actor, &type, &flag, &channel);
    if (message == nullptr)
        return 0;
    // The oldest message belongs to another reader: the automaton waits for it to go.
    if (channel != messageid)
        return 1;
    while (message != nullptr) {
        // A dead automaton still takes the messages of flag 0; the others go unhandled, as do
        // messages of a type without a handler.
        const bool handled = zt_automat_isalive(automat) != 0 || flag == 0;
        const bool known = type >= 0 && type < ZT_AUTOMAT_NBMESSAGE;
        if (handled && known) {
            if (ptr_tglobalautomat->messagehandler[type](automat, message) != 0)
                return 1;
        } else {
            removemessage(automat);
        }
        channel = kChannelAny;
        message = zt_actor_getnextmessage(actor, &type, &flag, &channel);
        if (message != nullptr && channel != messageid)
            return 0;
    }
    return 0;
}

// -------------------------------------------------------------------------------------------------
// Orders carried out at once.

int zt_automat_managemessagedisable(zt_tautomat* automat, zt_tactormessage* /*message*/)
{
    automat->flag &= ~ZT_AUTOMAT_FLAGENABLED;
    removemessage(automat);
    return 0;
}

// Slot 0: 0 wakes, 1 sleeps, 2 toggles; a dead automaton neither sleeps nor wakes.
int zt_automat_managemessagesleep(zt_tautomat* automat, zt_tactormessage* message)
{
    enum : int32_t
    {
        kWake,
        kSleep,
        kToggle
    };
    const int32_t mode = slotint(message, 0);
    if (zt_automat_isalive(automat) != 0 && (mode == kWake || mode == kSleep || mode == kToggle)) {
        const bool asleep = automat->state == ZT_AUTOMAT_STATESLEEP;
        const bool wake = mode == kWake || (mode == kToggle && asleep);
        if (wake && asleep) {
            automat->state = ZT_AUTOMAT_STATEWAIT;
        } else if (!wake && !asleep) {
            automat->state = ZT_AUTOMAT_STATESLEEP;
            automat->target = nullptr;
        }
    }
    removemessage(automat);
    return 0;
}

// Slots: attacker, damage, react.
int zt_automat_managemessagekilllife(zt_tautomat* automat, zt_tactormessage* message)
{
    auto* attacker = slotpointer<zt_tautomat>(message, 0);
    const float damage = slotfloat(message, 1);
    const int32_t react = slotint(message, 2);
    removemessage(automat);
    zt_automat_killlife(automat, attacker, damage, react);
    return 0;
}

int zt_automat_managemessagesettarget(zt_tautomat* automat, zt_tactormessage* message)
{
    auto* target = slotpointer<zt_tautomat>(message, 0);
    removemessage(automat);
    automat->target = target;
    automat->state = ZT_AUTOMAT_STATERUN;
    return 0;
}

// -------------------------------------------------------------------------------------------------
// Orders that last.

// Slots: duration, elapsed (ms).
int zt_automat_managemessagewait(zt_tautomat* automat, zt_tactormessage* message)
{
    automat->nextgroupanim = zt_automat_getidlegroupanim(automat);
    const int32_t elapsed = slotint(message, 1) + zt_driver_gettimer();
    if (elapsed > slotint(message, 0))
        return endorder(automat);
    zt_actor_writemessageint(message, 1, elapsed);
    return 1;
}

// Slots: model group, repeat count (-1: timed), duration (ms, 0 endless), progress. A counted
// animation ends after that many more ends of animation than the count; a timed one after its
// duration.
int zt_automat_managemessageanim(zt_tautomat* automat, zt_tactormessage* message)
{
    automat->nextgroupanim = slotint(message, 0);
    const int32_t repeat = slotint(message, 1);
    const int32_t duration = slotint(message, 2);
    const int32_t progress = slotint(message, 3);
    bool done;
    if (repeat == -1) {
        if (duration == 0)
            return 1;
        done = progress >= duration;
        if (!done)
            zt_actor_writemessageint(message, 3, progress + zt_driver_gettimer());
    } else {
        if ((zt_actor_getanimevent(automat->actor) & ZT_ACTOR_ANIMEVENTEND) == 0)
            return 1;
        done = progress + 1 > repeat;
        if (!done)
            zt_actor_writemessageint(message, 3, progress + 1);
    }
    if (!done)
        return 1;
    endorder(automat);
    automat->nextgroupanim = zt_automat_getidlegroupanim(automat);
    zt_actor_resetanimevent(automat->actor);
    return 0;
}

// Slots: the actor to reach, then as for a point. An order without an actor to reach ends.
int zt_automat_managemessagemovetoactor(zt_tautomat* automat, zt_tactormessage* message)
{
    const zt_tactor* other = slotpointer<zt_tactor>(message, 0);
    if (other == nullptr)
        return endorder(automat);
    const float goal[3] = {other->pos[0], other->pos[1], other->pos[2]};
    return moveto(automat, message, goal, kMoveToActorSlots);
}

// Slots: point x, y, z, stop distance, group, graph, duration, mode, phase, planned, elapsed.
int zt_automat_managemessagemovetopos(zt_tautomat* automat, zt_tactormessage* message)
{
    const float goal[3] = {slotfloat(message, 0), slotfloat(message, 1), slotfloat(message, 2)};
    return moveto(automat, message, goal, kMoveToPosSlots);
}

// Slots: path, group, mode, path count. The actor stands on the path one frame behind the count
// reached and turns along it; the count is also the path's own, which other users see. A path
// without keys has no point to stand on: the order ends as one without a path.
int zt_automat_managemessagefollowpath(zt_tautomat* automat, zt_tactormessage* message)
{
    zt_tpath* path = slotpointer<zt_tpath>(message, 0);
    if (path == nullptr || zt_path_getnbkey(path) == 0)
        return endorder(automat);
    const auto mode = uint32_t(slotint(message, 2));
    automat->nextgroupanim =
        groupor(slotint(message, 1), zt_automat_getmovegroupanim(automat, (mode & kModeRun) != 0 ? 1 : 0));
    if ((mode & kModeFire) != 0 && mayshoot(automat) && zt_automat_testlineoffire(automat) != 0)
        zt_automat_shoot(automat, kOrderFireSoundMask);

    auto count = uint32_t(slotint(message, 3));
    float from[3], to[3];
    int32_t ax, ay, az;
    zt_path_setcount(path, count);
    zt_path_getcurrentkey(path, &from[0], &from[1], &from[2], &ax, &ay, &az);
    count += uint32_t(zt_driver_gettimer());
    if (count > zt_path_getmaxcount(path, 0))
        return endorder(automat);
    zt_path_setcount(path, count);
    zt_path_getcurrentkey(path, &to[0], &to[1], &to[2], &ax, &ay, &az);

    zt_tactor* actor = automat->actor;
    zt_actor_getang(actor, &automat->goalang[0], &automat->goalang[1], &automat->goalang[2]);
    int32_t pitch;
    zt_eng3d_vectortoangle(&pitch, &automat->goalang[1], from[0], from[1], from[2], to[0], to[1], to[2]);
    zt_actor_setpos(actor, from[0], from[1], from[2]);
    zt_actor_resetpos(actor);
    zt_automat_turnstep(automat);
    zt_actor_writemessageint(message, 3, int32_t(count));
    return 1;
}

// Slots: angles x, y, z, speed.
int zt_automat_managemessageturntoang(zt_tautomat* automat, zt_tactormessage* message)
{
    const int32_t step = turnstepof(slotfloat(message, 3));
    if (zt_automat_interpolang(automat, slotint(message, 0), slotint(message, 1), slotint(message, 2), step) != 0)
        return endorder(automat);
    automat->nextgroupanim = zt_automat_getwalkgroupanim(automat);
    return 1;
}

// Slots: actor to face, speed, group, duration (ms, -1 endless), elapsed, phase. The automaton
// turns towards the actor (phase 0), then keeps facing it for the duration (phase 1). An order
// without an actor to face ends.
int zt_automat_managemessageturntoactor(zt_tautomat* automat, zt_tactormessage* message)
{
    zt_tactor* other = slotpointer<zt_tactor>(message, 0);
    if (other == nullptr)
        return endorder(automat);
    zt_tactor* actor = automat->actor;
    const int32_t group = slotint(message, 2);
    int32_t pitch, pitchdelta, headingdelta;
    if (slotint(message, 5) == 0) {
        zt_actor_getactorangdelta(actor, other, &pitch, &pitchdelta, &automat->goalang[1], &headingdelta);
        if (turntowardsgoal(automat, slotfloat(message, 1)) != 0)
            zt_actor_writemessageint(message, 5, 1);
        else
            automat->nextgroupanim = groupor(group, zt_automat_getwalkgroupanim(automat));
        return 1;
    }
    zt_actor_getactorangdelta(actor, other, &pitch, &pitchdelta, &automat->ang[1], &headingdelta);
    const int32_t duration = slotint(message, 3);
    int32_t elapsed = slotint(message, 4);
    if (duration != -1) {
        elapsed += zt_driver_gettimer();
        if (elapsed > duration)
            return endorder(automat);
    }
    automat->nextgroupanim = groupor(group, zt_automat_getidlegroupanim(automat));
    zt_actor_writemessageint(message, 4, elapsed);
    return 1;
}

// Slots: group, duration, elapsed (ms). The automaton faces its target and fires when armed, or
// strikes it when the strike's event frame is crossed within reach.
int zt_automat_managemessagefire(zt_tautomat* automat, zt_tactormessage* message)
{
    const bool armed = zt_automat_isarmed(automat) != 0;
    const bool crawling = (automat->flag & ZT_AUTOMAT_FLAGCRAWL) != 0;
    int32_t slot = armed ? ZT_AUTOMAT_GROUPWAITWEAPON : ZT_AUTOMAT_GROUPFIGHT;
    if (crawling)
        slot = armed ? ZT_AUTOMAT_GROUPCRAWLWAITWEAPON : ZT_AUTOMAT_GROUPCRAWLWAIT;
    automat->nextgroupanim = groupor(slotint(message, 0), automat->groupanim[slot]);

    if (automat->target != nullptr) {
        automat->ang[1] = automat->targetang[2];
        if (armed) {
            if (mayshoot(automat) && zt_automat_testlineoffire(automat) != 0)
                zt_automat_shoot(automat, kOrderFireSoundMask);
        } else if ((zt_actor_getanimevent(automat->actor) & ZT_ACTOR_ANIMEVENTFRAME) != 0 &&
                   automat->distancetarget3d < automat->distancetargetfight) {
            zt_automat_killlife(automat->target, automat, automat->power, 1);
            if ((zt_sys_getrandom() & 1) == 0)
                zt_automat_playsound(automat, automat->soundfight);
        }
    }
    const int32_t elapsed = slotint(message, 2) + zt_driver_gettimer();
    if (elapsed > slotint(message, 1))
        return endorder(automat);
    zt_actor_writemessageint(message, 2, elapsed);
    return 1;
}
