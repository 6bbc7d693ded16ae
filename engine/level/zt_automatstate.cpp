// Automata: the per-frame step (contacts, fall, target, messages, state handler, animation,
// angles, movement by inertia), the target bookkeeping, the fifteen state handlers and the steps
// they share with the message handlers.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
// Half of the heading difference columns of the movement animations, and the width of the others.
constexpr int32_t kForwardHalf = 512;
// Headings count 8192 units to a full turn, as the random headings masked with 8191 show, so a
// column covers an eighth of a turn and kTurnAway is half of one.
constexpr int32_t kColumnWidth = 1024;
constexpr int32_t kTurnAway = 4096;
constexpr int32_t kTurnAwaySpread = 512;

bool isblocked(const zt_tautomat* a) { return (a->actor->flag & ZT_ACTOR_FLAGCOLLIDED) != 0; }
bool isaggressive(const zt_tautomat* a) { return (a->flag & ZT_AUTOMAT_FLAGAGRESSIVE) != 0; }
bool iscrawling(const zt_tautomat* a) { return (a->flag & ZT_AUTOMAT_FLAGCRAWL) != 0; }
float floorheight(const zt_tautomat* a) { return a->actor->colpos[1]; }
int colid(const zt_tautomat* a) { return static_cast<int>(a->actor->colcylinderid); }

int32_t group(const zt_tautomat* a, int32_t slot) { return a->groupanim[slot]; }

// Distances and angles to the target's actor; the angle differences are kept absolute.
void measuretarget(zt_tautomat* a)
{
    // The target and its actor must be non-null here; zt_automat_check clears a target that has
    // lost its actor before it calls this.
    zt_tactor* other = a->target->actor;
    a->distancetarget2d = zt_actor_getactordistance2d(a->actor, other);
    a->distancetarget3d = zt_actor_getactordistance3d(a->actor, other);
    int32_t* t = a->targetang;
    zt_actor_getactorangdelta(a->actor, other, &t[0], &t[1], &t[2], &t[3]);
    // With the sign gone, one comparison with fireanglemax covers both sides: a difference of -100
    // becomes 100. t[0] and t[2] stay signed, since they serve as aiming angles.
    t[1] = t[1] < 0 ? -t[1] : t[1];
    t[3] = t[3] < 0 ? -t[3] : t[3];
}

// The target's actor seen from the eyes: within detectmax, by distance and line of sight.
bool seestarget(zt_tautomat* a)
{
    const zt_tautomat* t = a->target;
    // The distance is compared first, so the visibility test is skipped for a target out of range.
    // That test returns 0.0f when nothing hides the actor. The 0 stands where zt_automat_check
    // passes visionanglemax.
    return a->distancetarget3d < a->distancetargetdetectmax &&
           zt_actor_checkactorvisible(a->actor, t->actor, a->distancetargetdetectmin, a->distancetargetdetectmax, 0,
                                      a->headheight, t->headheight, a->visibilityradius, colid(a), 2) == 0.0f;
}

// Keeps the actor apart from the other automaton-driven actors of the installed base.
void separate(zt_tautomat* a)
{
    zt_tactor* actor = a->actor;
    if (main_tbase == nullptr || zt_actor_getdisplaystate(actor) == 0)
        return;
    for (int32_t i = 0; i < main_tbase->nbactor; i++) {
        zt_tactor* other = &main_tbase->actor[i];
        const zt_tautomat* o = other->automat;
        if (other == actor || !zt_automat_isalive(o))
            continue;
        // The no-collision flag of the other actor counts only while its automaton is disabled; an
        // enabled one is tested regardless.
        const bool collides = (o->flag & ZT_AUTOMAT_FLAGENABLED) != 0 || (other->flag & ZT_ACTOR_FLAGNOCOLLISION2D) == 0;
        // Both actors get the flag, because either of them may have to be corrected after an
        // overlap.
        if (collides && zt_actor_recalecol2dactor(actor, other) != 0) {
            actor->flag |= ZT_ACTOR_FLAGFORCECOLLISION;
            other->flag |= ZT_ACTOR_FLAGFORCECOLLISION;
        }
    }
}

// Stands on the floor, or starts to fall when the floor dropped away; a dead one lies on it.
void keeponfloor(zt_tautomat* a)
{
    // A dead automaton is put at floor height directly and so can't enter the jump state. A living
    // one already in that state is left out, because zt_automat_managejump does its falling and
    // decides when it has landed.
    if (!zt_automat_isalive(a))
        a->actor->pos[1] = floorheight(a);
    else if (a->state != ZT_AUTOMAT_STATEJUMP &&
             zt_physic_keeponfloor(a->actor, a->colposition, &a->jumplevel, &a->jumpspeed, &a->jumpclock) != 0)
        a->state = ZT_AUTOMAT_STATEJUMP;
}

// The move by inertia with the 2D collision step; on the ground the pitch and roll goals follow
// the floor where the perpendicular bits ask for it.
void move(zt_tautomat* a)
{
    // Read after the state handler has run, so an automaton that landed this frame already moves
    // as one on the ground. In the air the pitch and roll goals keep their last values.
    const bool air = a->state == ZT_AUTOMAT_STATEJUMP;
    zt_physic_move(a->actor, zt_automat_getmotion(a), air ? 1 : 0);
    if (!air)
        zt_automat_getfloortilt(a, &a->goalang[0], &a->goalang[2]);
}

// The aim of a state without a target's distance check: fight when near, else chase.
void engage(zt_tautomat* a)
{
    // At exactly distancetargetfight this picks the fight, while attack asks for a smaller
    // distance. An automaton that isn't aggressive gets the run state even when near, and
    // chaseheading then turns it away.
    const bool near = a->distancetarget3d <= a->distancetargetfight;
    a->state = near && isaggressive(a) ? ZT_AUTOMAT_STATEFIGHT : ZT_AUTOMAT_STATERUN;
}

// Aggression of the chasing states: fight when near, and shoot when the target lies in the
// firing cone.
void attack(zt_tautomat* a)
{
    if (!isaggressive(a))
        return;
    // Entering the fight state doesn't stop the shot below, and it isn't final: the calling
    // handler goes on and may still set another state in the same frame.
    if (a->distancetarget3d < a->distancetargetfight)
        a->state = ZT_AUTOMAT_STATEFIGHT;
    // The line of fire is tested last, so the collision query runs only for an armed automaton
    // whose target is already inside the cone.
    if (zt_automat_isarmed(a) && a->targetang[3] < a->fireanglemax && zt_automat_testlineoffire(a))
        zt_automat_shoot(a, 3);
}

// Heads for the target, turned away by about half a turn when not aggressive.
int32_t chaseheading(const zt_tautomat* a)
{
    // The sum isn't wrapped to one turn: a target heading of 7000 gives about 11096 when turning
    // away, give or take 512.
    int32_t heading = a->targetang[2];
    if (!isaggressive(a))
        heading += zt_sys_getsegmentrandom(-kTurnAwaySpread, kTurnAwaySpread) + kTurnAway;
    return heading;
}

// Plans a way to the target's node through the automaton's graph; 1 (state turnrunpathfind) on
// success.
bool planchase(zt_tautomat* a)
{
    // The caller must have a target. Without a graph there is nothing to plan and the state stays
    // as it is.
    if (a->pathfind == nullptr)
        return false;
    const zt_tactor* actor = a->actor;
    const zt_tactor* other = a->target->actor;
    // Both ends are lifted by the colposition of their own automaton, so the node search starts
    // from the raised points and not from the actors' origins.
    const float from[3] = {actor->pos[0], actor->pos[1] + a->colposition, actor->pos[2]};
    const float goal[3] = {other->pos[0], other->pos[1] + a->target->colposition, other->pos[2]};
    if (zt_automat_planpath(a, a->pathfind, from, goal, a->distancetarget2d) == 0)
        return false;
    a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
    return true;
}

void chatter(zt_tautomat* a)
{
    // The chance compares the frame time with a 31-bit draw shifted right by k, so it grows with
    // the length of the frame and its rate hardly depends on the frame rate. With 17 the draw lies
    // in 0..16383, so a timer of 20 gives 20 in 16384.
    if (zt_automat_chance(17) != 0)
        zt_automat_playsound(a, a->soundruntalk);
}

// A random draw with the sign bit cleared, as every chance of the automaton takes it.
uint32_t draw() { return zt_sys_getrandom() & 0x7FFFFFFFu; }

// The frame time exceeds a value taken from a draw.
bool exceeds(int t, uint32_t value) { return t > 0 && uint32_t(t) > value; }

// The spread of a shot: a draw in -256..255 scaled by fireanglemax / 256.
int32_t spread(const zt_tautomat* a)
{
    // The product is taken in 64 bits so that a large fireanglemax can't overflow. The range is
    // slightly uneven: with fireanglemax 100 a draw of -256 gives -100 and one of 255 gives 99.
    const int64_t r = int64_t(zt_sys_getrandom() & 511) - 256;
    return static_cast<int32_t>((r * a->fireanglemax) >> 8);
}

int32_t nodeheading(const zt_tautomat* a, int32_t node)
{
    float x, y, z;
    zt_pathfind_getnodepos(a->pathfind, node, &x, &y, &z);
    return zt_automat_getheadingto(a, x, z);
}

// Steps 1 to 6 shared by the two graph states: the node headed for, or -1 when the handler is
// done (back to chasing straight or idle, or the target's node reached).
int32_t followgraph(zt_tautomat* a)
{
    // Each early exit sets the next state itself before it returns -1, so a caller must return at
    // once and leave the state alone.
    if (a->pathfind == nullptr) {
        a->state = ZT_AUTOMAT_STATERUN;
        return -1;
    }
    if (a->target == nullptr) {
        a->state = ZT_AUTOMAT_STATEWAIT;
        return -1;
    }
    a->nextgroupanim = zt_automat_getpacegroupanim(a);
    attack(a);
    const int32_t node = zt_automat_getheadnode(a, a->pathfind);
    // The graph is only a detour: once the target can be seen, or no way is left, the automaton
    // goes back to chasing it directly.
    if (node < 0 || seestarget(a)) {
        a->state = ZT_AUTOMAT_STATERUN;
        return -1;
    }
    zt_automat_pushpace(a);
    if (!zt_automat_isnodereached(a, a->pathfind, node))
        return node;
    // At the last node the direct chase takes over. Otherwise zt_automat_advancenode has already
    // set the heading goal to the following node, and the turning state carries it out. The value
    // returned is still the node just reached, which only tells the caller to go on.
    if (node == a->nodetarget || zt_automat_advancenode(a, a->pathfind, node) == 0) {
        a->state = ZT_AUTOMAT_STATERUN;
        return -1;
    }
    a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
    return node;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The frame.

void zt_automat_manage(zt_tautomat* a)
{
    if (a == nullptr)
        return;
    // Cleared before any early return, so a disabled automaton keeps no push from an earlier
    // frame. The handlers set the push anew each frame they want to move.
    a->velocity[0] = a->velocity[1] = 0.0f;
    a->push[0] = a->push[1] = 0.0f;
    zt_tactor* actor = a->actor;
    if ((a->flag & ZT_AUTOMAT_FLAGENABLED) == 0 || actor == nullptr)
        return;
    // Done before the player test, so an actor steered by a player is kept apart from the others
    // too.
    separate(a);
    // An attached player that isn't disabled is in control, and the automaton's own decisions,
    // animation and movement are skipped.
    if (a->player != nullptr && (zt_player_getflag(a->player) & ZT_PLAYER_FLAGDISABLED) == 0)
        return;
    // Must come before the messages and the handler: a fall that starts here sets the jump state,
    // which blocks messages below and selects the fall handler in the same frame.
    keeponfloor(a);
    bool messagetaken = false;
    if (zt_automat_isalive(a)) {
        // Refreshes the distances and angles to the target that the message and state handlers
        // rely on.
        zt_automat_check(a);
        messagetaken = a->state != ZT_AUTOMAT_STATEJUMP && zt_automat_managemessage(a) != 0;
    } else {
        zt_actor_freemessage(actor, -1);
    }
    // A message that was taken replaces the state handler for this frame, so the state it set
    // isn't overwritten at once.
    if (!messagetaken) {
        // Whatever state a dead automaton was in, it is forced into the death state until
        // zt_automat_managedeath reaches the dead state at the end of the animation.
        if (!zt_automat_isalive(a) && a->state != ZT_AUTOMAT_STATEDEAD)
            a->state = ZT_AUTOMAT_STATEDEATH;
        // The state indexes the handler table, so a value outside it is skipped and not called.
        if (a->state >= 0 && a->state < ZT_AUTOMAT_NBSTATE)
            ptr_tglobalautomat->statehandler[a->state](a);
    }
    // Handlers only write their wish to nextgroupanim, so this has to follow them.
    zt_automat_updategroupanim(a);
    // Applies between dying and the first run of the dead state's handler, which clears the
    // target; after that the angles are copied again.
    const bool keepsangles = a->target != nullptr && (a->flag & ZT_AUTOMAT_FLAGLOOKTARGET) != 0 && !zt_automat_isalive(a);
    if (!keepsangles)
        zt_actor_setang(actor, a->ang[0], a->ang[1], a->ang[2]);
    // Comes last because it needs the push and the final state of this frame.
    move(a);
}

void zt_automat_check(zt_tautomat* a)
{
    if (a == nullptr || a->actor == nullptr)
        return;
    if (a->target != nullptr) {
        if (a->target->actor == nullptr) {
            a->target = nullptr;
            return;
        }
        // Measured before the target is judged, since the lost test below needs this frame's
        // distance.
        measuretarget(a);
        // A dead target is dropped, with the happy sound in one case out of four. Whether the
        // target was kept or dropped, the search for a new one waits for the next call.
        if (!zt_automat_isalive(a->target)) {
            a->target = nullptr;
            if ((zt_sys_getrandom() & 3) == 0)
                zt_automat_playsound(a, a->soundhappy);
        } else if (a->distancetarget3d >= a->distancetargetlost) {
            a->target = nullptr;
        }
        return;
    }
    if (ptr_tglobalautomat->nbfamily == 0 || main_tbase == nullptr)
        return;
    // The first visible prey in actor order is taken, not the nearest one.
    for (int32_t i = 0; i < main_tbase->nbactor; i++) {
        zt_tactor* other = &main_tbase->actor[i];
        zt_tautomat* o = other->automat;
        if (other == a->actor || !zt_automat_isalive(o) ||
            (zt_automat_getfamilyflag(a->family, o->family) & ZT_AUTOMAT_FAMILYHUNT) == 0)
            continue;
        // Any result other than 0.0f means the actor isn't seen. Unlike seestarget, this look is
        // limited by visionanglemax, so an automaton can keep a target it wouldn't have noticed.
        if (zt_actor_checkactorvisible(a->actor, other, a->distancetargetdetectmin, a->distancetargetdetectmax,
                                       a->visionanglemax, a->headheight, o->headheight, a->visibilityradius, colid(a),
                                       2) != 0.0f)
            continue;
        a->target = o;
        zt_automat_playsound(a, a->soundsurprise);
        // Measured at once, because the state handler may use the distance to the new target later
        // in this frame.
        measuretarget(a);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// States.

void zt_automat_managesleep(zt_tautomat* a)
{
    // No random step leads out of this state; the handler leaves it only for a target, and the
    // wait state then decides between fight and run one frame later.
    a->nextgroupanim = zt_automat_getidlegroupanim(a);
    if (a->target != nullptr)
        a->state = ZT_AUTOMAT_STATEWAIT;
}

void zt_automat_managewait(zt_tautomat* a)
{
    a->nextgroupanim = zt_automat_getidlegroupanim(a);
    if (a->target != nullptr)
        return engage(a);
    if (zt_automat_chance(17) != 0)
        zt_automat_playsound(a, a->soundruntalk);
    // With 18 the draw lies in 0..8191, so starting to walk is about twice as likely as the sound
    // above.
    if (zt_automat_chance(18) != 0)
        a->state = ZT_AUTOMAT_STATEWALK;
}

void zt_automat_managewalk(zt_tautomat* a)
{
    a->nextgroupanim = zt_automat_getwalkgroupanim(a);
    if (a->target != nullptr)
        return engage(a);
    // The push is kept up while blocked; only the random draw below ends it by choosing a new
    // heading anywhere in the full turn.
    zt_automat_pushforward(a, a->speedwalk);
    if (isblocked(a)) {
        if (zt_automat_chance(20) != 0) {
            a->goalang[1] = static_cast<int32_t>(zt_sys_getrandom() & 8191);
            a->state = ZT_AUTOMAT_STATETURNWALK;
        }
    } else if (zt_automat_chance(20) != 0) {
        a->state = ZT_AUTOMAT_STATEWAIT;
    }
}

void zt_automat_manageturnwalk(zt_tautomat* a)
{
    a->nextgroupanim = zt_automat_getwalkgroupanim(a);
    if (a->target != nullptr)
        return engage(a);
    // It walks while it turns and so follows a curve instead of turning on the spot.
    zt_automat_pushforward(a, a->speedwalk);
    if (zt_automat_turnstep(a) != 0)
        a->state = ZT_AUTOMAT_STATEWALK;
}

void zt_automat_managejump(zt_tautomat* a)
{
    a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPJUMP);
    // A result other than zero means it has landed. The jump fields passed here are those that
    // keeponfloor handed to the physics when the fall began. No push is set, so the automaton
    // can't steer in the air.
    if (zt_physic_fall(a->actor, &a->jumpclock, a->jumplevel, a->jumpspeed, a->gravity, &a->lastjumplevel) != 0)
        a->state = a->target != nullptr ? ZT_AUTOMAT_STATERUN : ZT_AUTOMAT_STATEWAIT;
}

void zt_automat_managerun(zt_tautomat* a)
{
    if (a->target == nullptr) {
        a->state = ZT_AUTOMAT_STATEWAIT;
        return;
    }
    a->nextgroupanim = zt_automat_getpacegroupanim(a);
    attack(a);
    zt_automat_pushpace(a);
    // Read once for the two tests below that use one draw for several purposes.
    const int t = zt_driver_gettimer();
    if (isblocked(a)) {
        if (zt_automat_chance(20) != 0) {
            // A way through the graph is tried only when the target is out of sight; if it is
            // visible, or no plan is found, the automaton stays in the run state and tries again
            // later.
            if (!seestarget(a))
                planchase(a);
        } else if (zt_automat_chance(20) != 0) {
            a->goalang[1] = chaseheading(a);
            a->state = ZT_AUTOMAT_STATETURNRUN;
        } else {
            // One draw decides whether to turn and also gives the new heading, which is stored
            // without being reduced to one turn.
            const uint32_t r = draw();
            if (exceeds(t, r >> 20)) {
                a->goalang[1] = static_cast<int32_t>(r);
                a->state = ZT_AUTOMAT_STATETURNRUN;
            }
        }
        return;
    }
    chatter(a);
    const uint32_t r = draw();
    // Both tests use the same draw, so they cut out a band. With a timer of 20 the second holds
    // for r >> 20 below 160 and the first removes those below 20, which leaves 140 of 2048 values,
    // about 7 percent of frames, for a new heading.
    if (!exceeds(t, r >> 20) && exceeds(t, r >> 23)) {
        a->goalang[1] = chaseheading(a);
        a->state = ZT_AUTOMAT_STATETURNRUN;
    }
}

void zt_automat_manageturnrun(zt_tautomat* a)
{
    if (a->target == nullptr) {
        a->state = ZT_AUTOMAT_STATEWAIT;
        return;
    }
    a->nextgroupanim = zt_automat_getpacegroupanim(a);
    attack(a);
    zt_automat_pushpace(a);
    // The run state never turns by itself, so each change of heading passes through this state
    // until the step reports that the goal is reached.
    if (zt_automat_turnstep(a) != 0)
        a->state = ZT_AUTOMAT_STATERUN;
}

void zt_automat_managerunpathfind(zt_tautomat* a)
{
    const int32_t node = followgraph(a);
    if (node < 0)
        return;
    if (isblocked(a)) {
        if (zt_automat_chance(20) != 0) {
            // A new plan starts from the nearest node again. If it fails, the handler goes on with
            // the steps below.
            if (planchase(a))
                return;
        } else if (zt_automat_chance(20) != 0) {
            a->goalang[1] = static_cast<int32_t>(zt_sys_getrandom() & 8191);
            // The flag makes zt_automat_getheadnode return nodecurrent again, so after the random
            // turn the automaton first heads back to the node it came from.
            a->flag |= ZT_AUTOMAT_FLAGENTRYNODE;
            a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
            return;
        } else if (zt_automat_chance(20) != 0) {
            a->goalang[1] = nodeheading(a, node);
            a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
        }
    }
    chatter(a);
    // With 26 the draw lies in 0..31, so the heading is corrected often: a timer of 20 gives 20 in
    // 32, and one of 32 or more corrects it every time.
    if (zt_automat_chance(26) != 0) {
        a->goalang[1] = nodeheading(a, node);
        a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
    }
}

void zt_automat_manageturnrunpathfind(zt_tautomat* a)
{
    if (followgraph(a) < 0)
        return;
    if (zt_automat_turnstep(a) != 0) {
        // The running state only pushes along the current heading, so it has to start exactly on
        // the goal.
        a->ang[1] = a->goalang[1];
        a->state = ZT_AUTOMAT_STATERUNPATHFIND;
    }
}

void zt_automat_managefight(zt_tautomat* a)
{
    zt_tautomat* target = a->target;
    if (!isaggressive(a) || target == nullptr) {
        a->state = ZT_AUTOMAT_STATEWAIT;
        return;
    }
    a->goalang[1] = a->targetang[2];
    // Read once, so the blow and the exit below judge the same animation event.
    const uint32_t event = zt_actor_getanimevent(a->actor);
    // Beyond fighting distance an armed automaton shoots. Outside the cone it asks for no new
    // animation and only turns, through the step at the end. An unarmed one falls to the other
    // branch and finishes its fight animation.
    if (a->distancetarget3d > a->distancetargetfight && zt_automat_isarmed(a)) {
        if (a->targetang[3] < a->fireanglemax) {
            a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPWAITWEAPON);
            if (zt_automat_testlineoffire(a)) {
                // The heading jumps to the target, without the usual gradual turn, so the actor
                // faces the way it shoots.
                a->ang[1] = a->targetang[2];
                zt_automat_shoot(a, 3);
            }
        }
    } else {
        a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPFIGHT);
        // The damage is tied to the animation's frame event and not to time, and the target must
        // still be strictly nearer than distancetargetfight at that moment.
        if ((event & ZT_ACTOR_ANIMEVENTFRAME) != 0 && a->distancetarget3d < a->distancetargetfight) {
            zt_automat_killlife(target, a, a->power, 1);
            if ((zt_sys_getrandom() & 1) == 0)
                zt_automat_playsound(a, a->soundfight);
        }
    }
    // The state is left only when the animation ends, so a blow in progress is completed even if
    // the target steps back.
    if ((event & ZT_ACTOR_ANIMEVENTEND) != 0 && a->distancetarget3d >= a->distancetargetfight) {
        a->state = ZT_AUTOMAT_STATERUN;
        a->nextgroupanim = zt_automat_getpacegroupanim(a);
    }
    // Turns toward the target on every path above; the result doesn't matter, because the goal is
    // set anew each frame.
    zt_automat_turnstep(a);
}

void zt_automat_manageprotect(zt_tautomat* a)
{
    a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPPROTECT);
    if (a->target == nullptr) {
        a->state = ZT_AUTOMAT_STATEWAIT;
    } else if ((zt_actor_getanimevent(a->actor) & ZT_ACTOR_ANIMEVENTEND) != 0) {
        a->state = ZT_AUTOMAT_STATERUN;
        // Set again after the change of state, so that the update later in this frame already gets
        // the running animation and not one more round of the old one.
        a->nextgroupanim = zt_automat_getpacegroupanim(a);
    }
}

void zt_automat_managehit(zt_tautomat* a)
{
    a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPHIT);
    // The reaction to a hit can't be cut short here: until the end event no push is set and no
    // target is attacked.
    if ((zt_actor_getanimevent(a->actor) & ZT_ACTOR_ANIMEVENTEND) == 0)
        return;
    if (a->target != nullptr) {
        a->state = ZT_AUTOMAT_STATERUN;
        a->nextgroupanim = zt_automat_getpacegroupanim(a);
    } else {
        a->state = ZT_AUTOMAT_STATEWAIT;
        a->nextgroupanim = zt_automat_getidlegroupanim(a);
    }
}

void zt_automat_managedeath(zt_tautomat* a)
{
    a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPDEATH);
    if ((zt_actor_getanimevent(a->actor) & ZT_ACTOR_ANIMEVENTEND) != 0) {
        a->state = ZT_AUTOMAT_STATEDEAD;
        a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPDEAD);
    }
}

void zt_automat_managedead(zt_tautomat* a)
{
    // Life given back to a dead automaton brings it back through the wait state.
    if (zt_automat_isalive(a)) {
        a->state = ZT_AUTOMAT_STATEWAIT;
        return;
    }
    a->life = 0.0f;
    // Releasing the target also ends the case in zt_automat_manage where a dead automaton's angles
    // are held.
    a->target = nullptr;
    a->nextgroupanim = group(a, ZT_AUTOMAT_GROUPDEAD);
}

void zt_automat_manageswim(zt_tautomat*) {}

// ---------------------------------------------------------------------------------------------
// Shared steps.

int zt_automat_chance(int k) { return zt_driver_gettimer() > static_cast<int>(draw() >> k) ? 1 : 0; }

int32_t zt_automat_getidlegroupanim(const zt_tautomat* a)
{
    const bool armed = zt_automat_isarmed(a) != 0;
    if (iscrawling(a))
        return group(a, armed ? ZT_AUTOMAT_GROUPCRAWLWAITWEAPON : ZT_AUTOMAT_GROUPCRAWLWAIT);
    return group(a, armed ? ZT_AUTOMAT_GROUPWAITWEAPON : ZT_AUTOMAT_GROUPWAIT);
}

int32_t zt_automat_getwalkgroupanim(const zt_tautomat* a)
{
    const bool armed = zt_automat_isarmed(a) != 0;
    if (iscrawling(a))
        return group(a, armed ? ZT_AUTOMAT_GROUPCRAWLWEAPON : ZT_AUTOMAT_GROUPCRAWL);
    return group(a, armed ? ZT_AUTOMAT_GROUPWALKWEAPON : ZT_AUTOMAT_GROUPWALK);
}

int32_t zt_automat_getmovegroupanim(const zt_tautomat* a, int run)
{
    // Columns forward, up-left, left, down-left, down.
    static constexpr int32_t kRows[6][5] = {
        {ZT_AUTOMAT_GROUPWALK, ZT_AUTOMAT_GROUPWALKUPLEFT, ZT_AUTOMAT_GROUPWALKLEFT, ZT_AUTOMAT_GROUPWALKDOWNLEFT,
         ZT_AUTOMAT_GROUPWALKDOWN},
        {ZT_AUTOMAT_GROUPWALKWEAPON, ZT_AUTOMAT_GROUPWALKUPLEFTWEAPON, ZT_AUTOMAT_GROUPWALKLEFTWEAPON,
         ZT_AUTOMAT_GROUPWALKDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPWALKDOWNWEAPON},
        {ZT_AUTOMAT_GROUPCRAWL, ZT_AUTOMAT_GROUPCRAWLUPLEFT, ZT_AUTOMAT_GROUPCRAWLLEFT, ZT_AUTOMAT_GROUPCRAWLDOWNLEFT,
         ZT_AUTOMAT_GROUPCRAWLDOWN},
        {ZT_AUTOMAT_GROUPCRAWLWEAPON, ZT_AUTOMAT_GROUPCRAWLUPLEFTWEAPON, ZT_AUTOMAT_GROUPCRAWLLEFTWEAPON,
         ZT_AUTOMAT_GROUPCRAWLDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPCRAWLDOWNWEAPON},
        {ZT_AUTOMAT_GROUPRUN, ZT_AUTOMAT_GROUPRUNUPLEFT, ZT_AUTOMAT_GROUPRUNLEFT, ZT_AUTOMAT_GROUPRUNDOWNLEFT,
         ZT_AUTOMAT_GROUPRUNDOWN},
        {ZT_AUTOMAT_GROUPRUNWEAPON, ZT_AUTOMAT_GROUPRUNUPLEFTWEAPON, ZT_AUTOMAT_GROUPRUNLEFTWEAPON,
         ZT_AUTOMAT_GROUPRUNDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPRUNDOWNWEAPON},
    };
    int32_t heading = a->ang[1];
    int32_t actorheading = a->actor->ang[1];
    // The call takes pointers, so it gets local copies and the angles of the automaton and its
    // actor stay untouched.
    zt_eng3d_prepinterpolang(&heading, &actorheading);
    const int32_t d = heading - actorheading;
    // The -1 in the division makes the upper edge of a column belong to it: 1536 gives 1023 / 1024
    // = 0 and column 1, while 1537 gives column 2.
    int column = 4;
    if (d >= -kForwardHalf && d <= kForwardHalf)
        column = 0;
    else if (d > kForwardHalf && d <= kForwardHalf + 3 * kColumnWidth)
        column = 1 + (d - kForwardHalf - 1) / kColumnWidth;
    // Running takes precedence over crawling. The rows come in pairs, unarmed then armed, so
    // zt_automat_isarmed is added as an index and must return exactly 0 or 1.
    const int row = run != 0 ? 4 : iscrawling(a) ? 2 : 0;
    return group(a, kRows[row + zt_automat_isarmed(a)][column]);
}

int32_t zt_automat_getpacegroupanim(const zt_tautomat* a)
{
    // Must use the same limit as zt_automat_pushpace, or the animation wouldn't fit the speed; at
    // exactly runlimit both choose running.
    return zt_automat_getmovegroupanim(a, a->distancetarget3d >= a->runlimit ? 1 : 0);
}

void zt_automat_pushforward(zt_tautomat* a, float speed)
{
    // Straight ahead is the second component. The old push is replaced, not added to, so the last
    // call in a frame counts.
    a->push[0] = 0.0f;
    a->push[1] = speed;
    zt_automat_transformvector2d(a, &a->push[0], &a->push[1]);
}

void zt_automat_pushpace(zt_tautomat* a)
{
    zt_automat_pushforward(a, a->distancetarget3d < a->runlimit ? a->speedwalk : a->speedrun);
}

int zt_automat_turnstep(zt_tautomat* a)
{
    // Scaled by the frame time so that the turn takes equally long at any frame rate: a speedrot
    // of 4000 and a frame time of 0.5 give a step of 2000.
    const int32_t step = zt_str_floattoint(a->speedrot * zt_driver_getftimer());
    return zt_automat_interpolang(a, a->goalang[0], a->goalang[1], a->goalang[2], step);
}

int32_t zt_automat_getheadingto(const zt_tautomat* a, float px, float pz)
{
    // The quarter turn leads from the argument of the x and z offset to the heading convention of
    // the actors.
    return zt_eng3d_getargument(px - a->actor->pos[0], pz - a->actor->pos[2]) + 2048;
}

int zt_automat_testlineoffire(zt_tautomat* a)
{
    if (a == nullptr || a->target == nullptr || a->target->actor == nullptr)
        return 0;
    const float* from = a->actor->pos;
    const float* to = a->target->actor->pos;
    // Runs from head height to head height and has visibilityradius as its thickness, so a gap
    // narrower than that blocks the shot. A result of zero means that nothing was hit.
    float e[3] = {to[0], to[1] + a->target->headheight, to[2]};
    float n[3];
    return zt_base_testcol3dcylinder(main_tbase, colid(a), &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], -1, from[0],
                                     from[1] + a->headheight, from[2], a->visibilityradius) == 0
               ? 1
               : 0;
}

void zt_automat_shoot(zt_tautomat* a, uint32_t soundmask)
{
    zt_tweapon* weapon = zt_automat_getcurrentweapon(a);
    if (weapon == nullptr)
        return;
    // Two separate draws, so the errors in heading and pitch are independent of each other.
    const int32_t s1 = spread(a);
    const int32_t s2 = spread(a);
    const float* p = a->actor->pos;
    zt_weapon_fire(weapon, a->targetang[0] + s2, a->targetang[2] + s1, a->ang[2], p[0], p[1], p[2]);
    // The mask sets how rare the sound is: 3 plays it for one shot in four, and 0 would play it
    // for every shot.
    if ((zt_sys_getrandom() & soundmask) == 0)
        zt_automat_playsound(a, a->soundfire);
}

// A plan needs both nodes, apart from each other and joined by a way, and must be shorter than
// going straight.
int zt_automat_planpath(zt_tautomat* a, zt_tpathfind* graph, const float from[3], const float goal[3], float direct)
{
    if (a == nullptr || graph == nullptr)
        return 0;
    float radius, togoal, fromstart;
    const uint32_t id = a->actor->colcylinderid;
    // Both node fields are written before the plan is known to succeed, so a failed plan still
    // replaces the previous ones.
    a->nodetarget = zt_pathfind_findnode2d(graph, nullptr, id, &radius, &togoal, goal[0], goal[1], goal[2]);
    if (a->nodetarget < 0)
        return 0;
    a->nodecurrent = zt_pathfind_findnode2d(graph, nullptr, id, &radius, &fromstart, from[0], from[1], from[2]);
    // Only the walks to the first node and from the last one are added up, not the links between
    // them: 300 + 400 against a direct 650 is refused.
    if (a->nodecurrent < 0 || a->nodecurrent == a->nodetarget || fromstart + togoal >= direct)
        return 0;
    int32_t next;
    float linkradius, distance;
    if (zt_pathfind_getnodeway(graph, a->nodecurrent, a->nodetarget, &next, &linkradius, &distance) != 0 || next < 0)
        return 0;
    // Marks that nodecurrent itself hasn't been reached yet; it is the first node to head for.
    a->flag |= ZT_AUTOMAT_FLAGENTRYNODE;
    float x, y, z;
    zt_pathfind_getnodepos(graph, a->nodecurrent, &x, &y, &z);
    a->goalang[1] = zt_automat_getheadingto(a, x, z);
    return 1;
}

int32_t zt_automat_getheadnode(zt_tautomat* a, zt_tpathfind* graph)
{
    if (a == nullptr || graph == nullptr)
        return -1;
    if ((a->flag & ZT_AUTOMAT_FLAGENTRYNODE) != 0)
        return a->nodecurrent;
    // Starts at -1 so that a query which finds no way and leaves it alone reads as no node.
    int32_t next = -1;
    float linkradius, distance;
    zt_pathfind_getnodeway(graph, a->nodecurrent, a->nodetarget, &next, &linkradius, &distance);
    return next;
}

int zt_automat_isnodereached(zt_tautomat* a, zt_tpathfind* graph, int32_t node)
{
    if (a == nullptr || graph == nullptr || node < 0)
        return 0;
    float x, y, z;
    zt_pathfind_getnodepos(graph, node, &x, &y, &z);
    // Tests the whole path of the last move, so a fast automaton can't skip a node. Going from x
    // -100 to 100 past a node at 0 with radius 50, both ends are too far away, yet the segment's
    // distance is 0.
    const float* from = a->actor->lastpos;
    const float* to = a->actor->pos;
    return zt_eng3d_getdistpointsegment(x, y, z, from[0], from[1], from[2], to[0], to[1], to[2]) <=
                   zt_pathfind_getnoderadius(graph, node)
               ? 1
               : 0;
}

int zt_automat_advancenode(zt_tautomat* a, zt_tpathfind* graph, int32_t node)
{
    // On a way A, B, C the entry node A is already nodecurrent, so reaching it only clears the
    // flag and aims at B. Reaching B makes B current and aims at C, and at C followgraph stops
    // before it gets here.
    if ((a->flag & ZT_AUTOMAT_FLAGENTRYNODE) != 0)
        a->flag &= ~ZT_AUTOMAT_FLAGENTRYNODE;
    else
        a->nodecurrent = node;
    int32_t next = -1;
    float linkradius, distance;
    zt_pathfind_getnodeway(graph, a->nodecurrent, a->nodetarget, &next, &linkradius, &distance);
    if (next < 0)
        return 0;
    float x, y, z;
    zt_pathfind_getnodepos(graph, next, &x, &y, &z);
    a->goalang[1] = zt_automat_getheadingto(a, x, z);
    return 1;
}
