// Player controller: the record, the frame, the state handlers and the player's own message
// handlers. The controller moves the actor through its automaton's push and inertia, as the
// automaton does, and chooses the automaton's group animations from the inputs.
#include "engine/level/zt_player.hpp"

#include <utility>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"

namespace {
constexpr const char kFile[] = "zt_player";

constexpr int32_t kTurn = 8192;
constexpr int32_t kHalfTurn = 4096;
constexpr float kJumpLift = 10.0f;     // a jump starts this far above the floor
// Sounds of the player play at full volume, at the recorded rate, heard within this distance.
constexpr int kSoundVolume = 255;
constexpr int kSoundPitch = 256;
constexpr float kSoundDistance = 2000.0f;

zt_tglobalplayer globalplayer;

// Paces of the movement inputs, the rows of the speed and animation tables.
enum pace
{
    WALK,
    RUN,
    CRAWL
};

// Directions of the movement inputs, the columns of the speed table.
enum direction
{
    UP,
    DOWN,
    LEFT,
    RIGHT
};

constexpr float zt_tautomat::*kSpeed[3][4] = {
    {&zt_tautomat::speedwalk, &zt_tautomat::speedwalkdown, &zt_tautomat::speedwalkleft, &zt_tautomat::speedwalkright},
    {&zt_tautomat::speedrun, &zt_tautomat::speedrundown, &zt_tautomat::speedrunleft, &zt_tautomat::speedrunright},
    {&zt_tautomat::speedcrawl, &zt_tautomat::speedcrawldown, &zt_tautomat::speedcrawlleft,
     &zt_tautomat::speedcrawlright},
};

// Movement animations by pace and arming; the rows in the order the inputs are matched: up with
// left, up with right, up, down with left, down with right, down, left, right.
enum moverow
{
    UPLEFT,
    UPRIGHT,
    ROWUP,
    DOWNLEFT,
    DOWNRIGHT,
    ROWDOWN,
    ROWLEFT,
    ROWRIGHT,
    NBROW
};

constexpr int32_t kMoveGroup[3][2][NBROW] = {
    {{ZT_AUTOMAT_GROUPWALKUPLEFT, ZT_AUTOMAT_GROUPWALKUPRIGHT, ZT_AUTOMAT_GROUPWALK, ZT_AUTOMAT_GROUPWALKDOWNLEFT,
      ZT_AUTOMAT_GROUPWALKDOWNRIGHT, ZT_AUTOMAT_GROUPWALKDOWN, ZT_AUTOMAT_GROUPWALKLEFT, ZT_AUTOMAT_GROUPWALKRIGHT},
     {ZT_AUTOMAT_GROUPWALKUPLEFTWEAPON, ZT_AUTOMAT_GROUPWALKUPRIGHTWEAPON, ZT_AUTOMAT_GROUPWALKWEAPON,
      ZT_AUTOMAT_GROUPWALKDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPWALKDOWNRIGHTWEAPON, ZT_AUTOMAT_GROUPWALKDOWNWEAPON,
      ZT_AUTOMAT_GROUPWALKLEFTWEAPON, ZT_AUTOMAT_GROUPWALKRIGHTWEAPON}},
    {{ZT_AUTOMAT_GROUPRUNUPLEFT, ZT_AUTOMAT_GROUPRUNUPRIGHT, ZT_AUTOMAT_GROUPRUN, ZT_AUTOMAT_GROUPRUNDOWNLEFT,
      ZT_AUTOMAT_GROUPRUNDOWNRIGHT, ZT_AUTOMAT_GROUPRUNDOWN, ZT_AUTOMAT_GROUPRUNLEFT, ZT_AUTOMAT_GROUPRUNRIGHT},
     {ZT_AUTOMAT_GROUPRUNUPLEFTWEAPON, ZT_AUTOMAT_GROUPRUNUPRIGHTWEAPON, ZT_AUTOMAT_GROUPRUNWEAPON,
      ZT_AUTOMAT_GROUPRUNDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPRUNDOWNRIGHTWEAPON, ZT_AUTOMAT_GROUPRUNDOWNWEAPON,
      ZT_AUTOMAT_GROUPRUNLEFTWEAPON, ZT_AUTOMAT_GROUPRUNRIGHTWEAPON}},
    {{ZT_AUTOMAT_GROUPCRAWLUPLEFT, ZT_AUTOMAT_GROUPCRAWLUPRIGHT, ZT_AUTOMAT_GROUPCRAWL, ZT_AUTOMAT_GROUPCRAWLDOWNLEFT,
      ZT_AUTOMAT_GROUPCRAWLDOWNRIGHT, ZT_AUTOMAT_GROUPCRAWLDOWN, ZT_AUTOMAT_GROUPCRAWLLEFT, ZT_AUTOMAT_GROUPCRAWLRIGHT},
     {ZT_AUTOMAT_GROUPCRAWLUPLEFTWEAPON, ZT_AUTOMAT_GROUPCRAWLUPRIGHTWEAPON, ZT_AUTOMAT_GROUPCRAWLWEAPON,
      ZT_AUTOMAT_GROUPCRAWLDOWNLEFTWEAPON, ZT_AUTOMAT_GROUPCRAWLDOWNRIGHTWEAPON, ZT_AUTOMAT_GROUPCRAWLDOWNWEAPON,
      ZT_AUTOMAT_GROUPCRAWLLEFTWEAPON, ZT_AUTOMAT_GROUPCRAWLRIGHTWEAPON}},
};

// Group slots that the idle animation of the standard state does not interrupt before their
// event frame or their end.
constexpr int32_t kUninterrupted[] = {ZT_AUTOMAT_GROUPTURNLEFT, ZT_AUTOMAT_GROUPTURNRIGHT,
                                      ZT_AUTOMAT_GROUPTURNLEFTWEAPON, ZT_AUTOMAT_GROUPTURNRIGHTWEAPON,
                                      ZT_AUTOMAT_GROUPHIT};

zt_tautomat* automatof(const zt_tplayer* player)
{
    return player != nullptr && player->actor != nullptr ? player->actor->automat : nullptr;
}

// The floor height found by the actor's last 2D collision step.
float floorof(const zt_tactor* actor) { return actor->colpos[1]; }

bool animended(const zt_tactor* actor) { return (actor->animevent & ZT_ACTOR_ANIMEVENTEND) != 0; }

void setgroup(zt_tautomat* automat, int32_t slot) { zt_automat_setnextgroupanim(automat, automat->groupanim[slot]); }

bool armed(const zt_tautomat* automat) { return zt_automat_isarmed(automat) != 0; }

bool moving(const zt_tplayer* player) { return (player->flag & ZT_PLAYER_FLAGMOVING) != 0; }

// Crawl before run before walk; a jump knows no crawl.
pace paceof(const zt_tplayer* player, bool crawlallowed)
{
    if (crawlallowed && player->keycrawl != 0)
        return CRAWL;
    return player->keyrun != 0 ? RUN : WALK;
}

float speed(const zt_tautomat* automat, pace p, direction d) { return automat->*kSpeed[p][d]; }

int32_t movegroup(const zt_tautomat* automat, pace p, moverow row)
{
    return kMoveGroup[p][armed(automat) ? 1 : 0][row];
}

// The first matching row of the pressed directions; NBROW when none is pressed.
moverow rowof(const zt_tplayer* player)
{
    const bool up = player->keyup != 0, down = player->keydown != 0;
    const bool left = player->keyleft != 0, right = player->keyright != 0;
    if (up)
        return left ? UPLEFT : right ? UPRIGHT : ROWUP;
    if (down)
        return left ? DOWNLEFT : right ? DOWNRIGHT : ROWDOWN;
    if (left)
        return ROWLEFT;
    return right ? ROWRIGHT : NBROW;
}

// The push of the pressed directions at that pace, turned into the world by the actor's heading.
void pushinputs(zt_tplayer* player, zt_tautomat* automat, pace p)
{
    float x = 0.0f, z = 0.0f;
    if (player->keyup != 0)
        z += speed(automat, p, UP);
    if (player->keydown != 0)
        z -= speed(automat, p, DOWN);
    if (player->keyleft != 0)
        x -= speed(automat, p, LEFT);
    if (player->keyright != 0)
        x += speed(automat, p, RIGHT);
    zt_actor_transformvector2d(player->actor, &x, &z);
    automat->push[0] = x;
    automat->push[1] = z;
}

// The head angle x within a turn, then kept out of the range between the two limits: a raised
// head (above half a turn) no higher than headangxmin, a lowered one no lower than headangxmax.
void clamphead(zt_tplayer* player)
{
    int32_t& head = player->actor->headang[0];
    head &= kTurn - 1;
    if (head > kHalfTurn && head < player->headangxmin)
        head = player->headangxmin;
    else if (head <= kHalfTurn && head > player->headangxmax)
        head = player->headangxmax;
}

// Angles wrap at 2^32 as the console's registers did, whatever a script writes into the turns.
int32_t addangle(int32_t angle, int32_t change)
{
    return static_cast<int32_t>(static_cast<uint32_t>(angle) + static_cast<uint32_t>(change));
}

// The head and heading changes of the frame, then the head clamp.
void turn(zt_tplayer* player, zt_tautomat* automat)
{
    player->actor->headang[0] = addangle(player->actor->headang[0], player->keyturnx);
    automat->ang[1] = addangle(automat->ang[1], player->keyturny);
    clamphead(player);
}

void idle(zt_tautomat* automat)
{
    setgroup(automat, armed(automat) ? ZT_AUTOMAT_GROUPWAITWEAPON : ZT_AUTOMAT_GROUPWAIT);
}

void backtostandard(zt_tplayer* player, zt_tautomat* automat)
{
    player->state = ZT_PLAYER_STATESTANDARD;
    idle(automat);
}

// An input that ends the jump end, hit and fight animations early.
bool interrupted(const zt_tplayer* player, bool byfire)
{
    return moving(player) || player->keyjump != 0 || player->keycrawl != 0 || (byfire && player->keyfire != 0);
}

// Plays a sound of the automaton at the actor, heard from the installed base's camera.
void playsound(const zt_tactor* actor, const char* name)
{
    const zt_tbase* base = main_tbase;
    if (base == nullptr || name[0] == '\0')
        return;
    zt_sound_play3d(name, base->cameraang[0], base->cameraang[1], base->cameraang[2], kSoundVolume, kSoundPitch, 0,
                    base->camerapos[0], base->camerapos[1], base->camerapos[2], actor->pos[0], actor->pos[1],
                    actor->pos[2], kSoundDistance);
}

// The new height of a jump or fall at this frame.
float jumpheight(zt_tautomat* automat)
{
    return zt_eng3d_getgravity(&automat->jumpclock, zt_driver_gettimer(), automat->jumplevel, automat->jumpspeed,
                               automat->gravity);
}

// Pushes from the directions at a jump's pace and turns: the shared start of the jump states.
void steerjump(zt_tplayer* player, zt_tautomat* automat, int32_t slot)
{
    setgroup(automat, slot);
    player->flag |= ZT_PLAYER_FLAGJUMPING;
    pushinputs(player, automat, paceof(player, false));
    turn(player, automat);
}

// Standing on the floor, falling when it dropped away, lying on it when dead.
void keeponfloor(zt_tplayer* player, zt_tautomat* automat)
{
    zt_tactor* actor = player->actor;
    const bool alive = automat->life > 0.0f;
    if (!alive)
        actor->pos[1] = floorof(actor);
    else if (player->state != ZT_PLAYER_STATEJUMPSTART && player->state != ZT_PLAYER_STATEJUMP &&
             zt_physic_keeponfloor(actor, automat->colposition, &automat->jumplevel, &automat->jumpspeed,
                                   &automat->jumpclock) != 0)
        player->state = ZT_PLAYER_STATEJUMP;
    if (!alive && player->state != ZT_PLAYER_STATEDEAD)
        player->state = ZT_PLAYER_STATEDEATH;
}

// The tilt that follows the floor (none for a clear perpendicular bit), then the automaton's
// heading onto the actor.
void orient(zt_tplayer* player, zt_tautomat* automat)
{
    zt_automat_getfloortilt(automat, &automat->ang[0], &automat->ang[2]);
    zt_actor_setang(player->actor, automat->ang[0], automat->ang[1], automat->ang[2]);
}

// The first other automaton of the base within the fight distance whose family this one's family
// retaliates against takes one melee hit.
void strike(zt_tplayer* player, zt_tautomat* automat)
{
    zt_tbase* base = main_tbase;
    if (base == nullptr)
        return;
    for (int32_t i = 0; i < base->nbactor; i++) {
        zt_tactor* other = &base->actor[i];
        if (other == player->actor || other->automat == nullptr)
            continue;
        if (zt_actor_getactordistance3d(player->actor, other) >= automat->distancetargetfight)
            continue;
        if ((zt_automat_getfamilyflag(automat->family, other->automat->family) & ZT_AUTOMAT_FAMILYRETALIATE) == 0)
            continue;
        zt_automat_killlife(other->automat, automat, automat->power, 1);
        return;
    }
}

void fire(zt_tplayer* player, zt_tautomat* automat)
{
    const zt_tactor* actor = player->actor;
    zt_weapon_fire(zt_automat_getcurrentweapon(automat), actor->headang[0], automat->ang[1], automat->ang[2],
                   actor->pos[0], actor->pos[1], actor->pos[2]);
}
} // namespace

zt_tglobalplayer* ptr_tglobalplayer = &globalplayer;

// ---------------------------------------------------------------------------------------------
// Record.

zt_tplayer* zt_player_new()
{
    *ptr_tglobalplayer = {
        {zt_player_managestandard, zt_player_managejumpstart, zt_player_managejump, zt_player_managejumpend,
         zt_player_managefight, zt_player_managehit, zt_player_managedeath, zt_player_managedead},
        {zt_player_managemessagedisable, zt_automat_managemessagesleep, zt_automat_managemessagewait,
         zt_automat_managemessageanim, zt_player_managemessagekilllife, zt_automat_managemessagesettarget,
         zt_automat_managemessagemovetoactor, zt_automat_managemessagemovetopos, zt_automat_managemessagefollowpath,
         zt_automat_managemessageturntoang, zt_automat_managemessageturntoactor, zt_automat_managemessagefire},
        ptr_tglobalplayer->player,
    };
    return static_cast<zt_tplayer*>(zt_mem_clearallocdebug(sizeof(zt_tplayer), kFile, __LINE__));
}

// The automaton that still names the record forgets it, so that it never reaches a freed player.
void zt_player_free(zt_tplayer* player)
{
    if (player == nullptr)
        return;
    zt_tautomat* automat = automatof(player);
    if (automat != nullptr && automat->player == player)
        automat->player = nullptr;
    if (ptr_tglobalplayer->player == player)
        ptr_tglobalplayer->player = nullptr;
    if (player->parentclass != nullptr && player->parentclassfree != nullptr)
        player->parentclassfree(player->parentclass);
    zt_mem_deallocdebug(player, kFile, __LINE__);
}

void zt_player_setparentclass(zt_tplayer* player, void* handle, void (*free)(void* handle))
{
    if (player == nullptr)
        return;
    player->parentclass = handle;
    player->parentclassfree = free;
}

void zt_player_setactor(zt_tplayer* player, zt_tactor* actor)
{
    if (player == nullptr || actor == nullptr || actor->automat == nullptr)
        return;
    player->actor = actor;
    actor->automat->player = player;
}

uint32_t zt_player_getflag(zt_tplayer* player) { return player != nullptr ? player->flag : 0; }

void zt_player_setstate(zt_tplayer* player, int32_t state)
{
    if (player != nullptr && state >= 0 && state < ZT_PLAYER_NBSTATE)
        player->state = state;
}

void zt_player_enable(zt_tplayer* player)
{
    if (player != nullptr)
        player->flag &= ~ZT_PLAYER_FLAGDISABLED;
}

void zt_player_disable(zt_tplayer* player)
{
    if (player != nullptr)
        player->flag |= ZT_PLAYER_FLAGDISABLED;
}

int zt_player_isenabled(zt_tplayer* player)
{
    return player != nullptr && (player->flag & ZT_PLAYER_FLAGDISABLED) == 0 ? 1 : 0;
}

void zt_player_setheadangxlimit(zt_tplayer* player, int32_t minimum, int32_t maximum)
{
    if (player == nullptr)
        return;
    player->headangxmin = minimum & (kTurn - 1);
    player->headangxmax = maximum & (kTurn - 1);
}

void zt_player_ressurect(zt_tplayer* player, float life)
{
    zt_tautomat* automat = automatof(player);
    if (automat == nullptr)
        return;
    automat->life = life;
    player->state = ZT_PLAYER_STATESTANDARD;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void zt_player_manage(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    if (automat == nullptr || (player->flag & ZT_PLAYER_FLAGDISABLED) != 0)
        return;
    player->flag &= ~(ZT_PLAYER_FLAGMOVING | ZT_PLAYER_FLAGRUN | ZT_PLAYER_FLAGJUMPING | ZT_PLAYER_FLAGCRAWL);
    if (player->keyup != 0 || player->keydown != 0 || player->keyleft != 0 || player->keyright != 0)
        player->flag |= ZT_PLAYER_FLAGMOVING;
    if (player->keyrun != 0)
        player->flag |= ZT_PLAYER_FLAGRUN;
    if (player->keycrawl != 0)
        player->flag |= ZT_PLAYER_FLAGCRAWL;
    keeponfloor(player, automat);
    if (zt_player_managemessage(player) == 0 && player->state >= 0 && player->state < ZT_PLAYER_NBSTATE)
        ptr_tglobalplayer->statehandler[player->state](player);
    zt_automat_updategroupanim(automat);
    // The controller keeps the ground's damping in the air too.
    zt_physic_move(player->actor, zt_automat_getmotion(automat), 0);
    orient(player, automat);
}

// A message of a type without handler is removed unhandled, as one a dead player ignores.
int zt_player_managemessage(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    if (automat == nullptr)
        return 0;
    ptr_tglobalplayer->player = player;
    const int32_t listened = ptr_tglobalautomat->messageid;
    for (;;) {
        int32_t type = 0, flag = 0, channel = -1;
        zt_tactormessage* message = zt_actor_getnextmessage(player->actor, &type, &flag, &channel);
        if (message == nullptr || channel != listened)
            return 0;
        if (type < 0 || type >= ZT_AUTOMAT_NBMESSAGE || (automat->life <= 0.0f && flag != 0)) {
            zt_actor_popmessage(player->actor, listened);
            continue;
        }
        if (ptr_tglobalplayer->messagehandler[type](automat, message) != 0)
            return 1;
    }
}

void zt_player_managestandard(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    zt_tactor* actor = player->actor;
    bool keep = false;
    if ((actor->animevent & (ZT_ACTOR_ANIMEVENTFRAME | ZT_ACTOR_ANIMEVENTEND)) == 0) {
        for (int32_t slot : kUninterrupted)
            keep = keep || automat->currentgroupanim == automat->groupanim[slot];
    }
    if (!keep && player->keycrawl != 0) {
        setgroup(automat, armed(automat) ? ZT_AUTOMAT_GROUPCRAWLWAITWEAPON : ZT_AUTOMAT_GROUPCRAWLWAIT);
        automat->headheight = automat->headcrawlheight;
    } else if (!keep) {
        idle(automat);
        automat->headheight = automat->headstandardheight;
    }
    if ((player->flag & ZT_PLAYER_FLAGDISABLED) != 0)
        return;

    const pace p = paceof(player, true);
    pushinputs(player, automat, p);
    const moverow row = rowof(player);
    if (row != NBROW)
        setgroup(automat, movegroup(automat, p, row));

    turn(player, automat);
    if (automat->inertia[0] == 0.0f && automat->inertia[1] == 0.0f && player->keyturny != 0) {
        const bool left = player->keyturny < 0;
        if (player->keycrawl != 0)
            setgroup(automat, armed(automat) ? ZT_AUTOMAT_GROUPCRAWLWEAPON : ZT_AUTOMAT_GROUPCRAWL);
        else if (armed(automat))
            setgroup(automat, left ? ZT_AUTOMAT_GROUPTURNLEFTWEAPON : ZT_AUTOMAT_GROUPTURNRIGHTWEAPON);
        else
            setgroup(automat, left ? ZT_AUTOMAT_GROUPTURNLEFT : ZT_AUTOMAT_GROUPTURNRIGHT);
    }

    const float floor = floorof(actor);
    if (player->keyjump != 0 && actor->pos[1] >= floor + automat->colposition) {
        player->flag |= ZT_PLAYER_FLAGJUMPING;
        player->state = ZT_PLAYER_STATEJUMPSTART;
        setgroup(automat, ZT_AUTOMAT_GROUPJUMPSTART);
        zt_actor_resetanimevent(actor);
        actor->pos[1] = floor;
        automat->jumplevel = floor - kJumpLift;
        automat->jumpspeed = automat->jumpsize;
        automat->jumpclock = zt_driver_gettimer();
    }

    if (player->keyfire != 0 && armed(automat))
        fire(player, automat);
    else if (player->keyfire != 0 && !moving(player)) {
        player->state = ZT_PLAYER_STATEFIGHT;
        setgroup(automat, ZT_AUTOMAT_GROUPFIGHT);
    }
}

void zt_player_managejumpstart(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    zt_tactor* actor = player->actor;
    steerjump(player, automat, ZT_AUTOMAT_GROUPJUMPSTART);
    const float height = jumpheight(automat);
    const float floor = floorof(actor);
    if (height >= floor || zt_actor_getlastcollision(actor) != 0) {
        actor->pos[1] = floor;
        player->state = ZT_PLAYER_STATEJUMPEND;
    } else
        actor->pos[1] = height;
    if (animended(actor)) {
        player->state = ZT_PLAYER_STATEJUMP;
        setgroup(automat, ZT_AUTOMAT_GROUPJUMP);
    }
}

// Landing ends the jump; a ceiling hit starts the fall again from where it was hit.
void zt_player_managejump(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    zt_tactor* actor = player->actor;
    steerjump(player, automat, ZT_AUTOMAT_GROUPJUMP);
    if (zt_physic_fall(actor, &automat->jumpclock, automat->jumplevel, automat->jumpspeed, automat->gravity,
                       &automat->lastjumplevel) != 0) {
        player->state = ZT_PLAYER_STATEJUMPEND;
        setgroup(automat, ZT_AUTOMAT_GROUPJUMPEND);
        zt_actor_resetanimevent(actor);
    } else if (zt_actor_getlastcollision(actor) != 0) {
        actor->pos[1] += zt_driver_getftimer();
        automat->jumplevel = actor->pos[1];
        automat->jumpspeed = 0.0f;
        automat->jumpclock = zt_driver_gettimer();
    }
}

void zt_player_managejumpend(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    setgroup(automat, ZT_AUTOMAT_GROUPJUMPEND);
    player->flag |= ZT_PLAYER_FLAGJUMPING;
    if (animended(player->actor))
        backtostandard(player, automat);
    turn(player, automat);
    if (interrupted(player, true))
        backtostandard(player, automat);
}

// Melee: the strike lands at the animation's event frame; holding fire keeps fighting.
void zt_player_managefight(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    zt_tactor* actor = player->actor;
    setgroup(automat, ZT_AUTOMAT_GROUPFIGHT);
    const pace p = paceof(player, true);
    pushinputs(player, automat, p);
    const std::pair<int32_t, moverow> rows[] = {
        {player->keyup, ROWUP}, {player->keydown, ROWDOWN}, {player->keyleft, ROWLEFT}, {player->keyright, ROWRIGHT}};
    for (const auto& [key, row] : rows) {
        if (key != 0)
            setgroup(automat, movegroup(automat, p, row));
    }
    turn(player, automat);
    if ((actor->animevent & ZT_ACTOR_ANIMEVENTFRAME) != 0) {
        playsound(actor, automat->soundfight);
        strike(player, automat);
    }
    if (player->keyfire != 0)
        return;
    if (animended(actor) || interrupted(player, false))
        backtostandard(player, automat);
}

void zt_player_managehit(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    setgroup(automat, ZT_AUTOMAT_GROUPHIT);
    if (animended(player->actor) || interrupted(player, true))
        backtostandard(player, automat);
}

void zt_player_managedeath(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    setgroup(automat, ZT_AUTOMAT_GROUPDEATH);
    if (!animended(player->actor))
        return;
    player->state = ZT_PLAYER_STATEDEAD;
    setgroup(automat, ZT_AUTOMAT_GROUPDEAD);
    zt_actor_freemessage(player->actor, 0);
}

void zt_player_managedead(zt_tplayer* player)
{
    zt_tautomat* automat = automatof(player);
    if (automat->life > 0.0f) {
        player->state = ZT_PLAYER_STATESTANDARD;
        return;
    }
    setgroup(automat, ZT_AUTOMAT_GROUPDEAD);
    zt_actor_freemessage(player->actor, 0);
    automat->life = -1.0f;
}

// ---------------------------------------------------------------------------------------------
// Messages.

int zt_player_managemessagedisable(zt_tautomat* automat, zt_tactormessage* /*message*/)
{
    ptr_tglobalplayer->player->flag |= ZT_PLAYER_FLAGDISABLED;
    zt_automat_disable(automat);
    zt_actor_popmessage(automat->actor, ptr_tglobalautomat->messageid);
    return 0;
}

// Slots: 0 the attacker, 1 the damage, 2 react. A player does not fight back by itself.
int zt_player_managemessagekilllife(zt_tautomat* automat, zt_tactormessage* message)
{
    zt_tplayer* player = ptr_tglobalplayer->player;
    const float damage = zt_actor_readmessagefloat(message, 1);
    const int32_t react = zt_actor_readmessageint(message, 2);
    zt_actor_popmessage(automat->actor, ptr_tglobalautomat->messageid);
    automat->life -= damage;
    if (automat->life <= 0.0f) {
        automat->life = -1.0f;
        playsound(automat->actor, automat->sounddead);
        return 0;
    }
    if (react == 0)
        return 0;
    if (player->state != ZT_PLAYER_STATEFIGHT) {
        player->state = ZT_PLAYER_STATEHIT;
        setgroup(automat, ZT_AUTOMAT_GROUPHIT);
    }
    playsound(automat->actor, automat->soundhit);
    return 0;
}
