// Automata: the built-in behaviour of a non-player actor. An automaton is a record attached to one
// actor that holds its life, family, target, speeds, detection distances and angles, collision
// shape values, jump state, weapons, group-animation slots and sound names, and a state number
// that selects one of fifteen per-frame state handlers. Messages queued on the actor on the
// automaton channel drive it from scripts and other actors. The player controller reuses the
// record for a player-driven actor.
//
// Coordinates and angles are those of actors: y grows downwards, angles are 8192 units per turn
// (x pitch, y heading, z roll). Unless said otherwise a null automaton makes a setter do nothing
// and a getter answer 0, 0.0 or null.
#pragma once
#include <cstdint>

struct zt_tactor;
struct zt_tactormessage;
struct zt_tpathfind;
struct zt_tphysicmotion;
struct zt_tplayer;
struct zt_tweapon;
struct zt_tvek;

constexpr int ZT_AUTOMAT_NAMESIZE = 512;

// Flag word of an automaton. A new automaton has none: it is disabled until a script enables it.
constexpr uint32_t ZT_AUTOMAT_FLAGENABLED = 1;
constexpr uint32_t ZT_AUTOMAT_FLAGAGRESSIVE = 2;         // fights and fires
constexpr uint32_t ZT_AUTOMAT_FLAGLOOKTARGET = 4;        // looks at its target
constexpr uint32_t ZT_AUTOMAT_FLAGCRAWL = 8;             // crawl animations
constexpr uint32_t ZT_AUTOMAT_FLAGENTRYNODE = 16;        // heads for nodecurrent before following the graph
constexpr uint32_t ZT_AUTOMAT_FLAGPERPENDICULARX = 32;   // the pitch follows the floor
constexpr uint32_t ZT_AUTOMAT_FLAGPERPENDICULARZ = 64;   // the roll follows the floor

// States, the indices of the state handler table.
enum : int32_t
{
    ZT_AUTOMAT_STATESLEEP,
    ZT_AUTOMAT_STATEWAIT,
    ZT_AUTOMAT_STATEWALK,
    ZT_AUTOMAT_STATETURNWALK,
    ZT_AUTOMAT_STATEJUMP,
    ZT_AUTOMAT_STATERUN,
    ZT_AUTOMAT_STATETURNRUN,
    ZT_AUTOMAT_STATERUNPATHFIND,
    ZT_AUTOMAT_STATETURNRUNPATHFIND,
    ZT_AUTOMAT_STATEFIGHT,
    ZT_AUTOMAT_STATEPROTECT,
    ZT_AUTOMAT_STATEHIT,
    ZT_AUTOMAT_STATEDEATH,
    ZT_AUTOMAT_STATEDEAD,
    ZT_AUTOMAT_STATESWIM,
    ZT_AUTOMAT_NBSTATE
};

// Message types, the indices of the message handler table.
enum : int32_t
{
    ZT_AUTOMAT_MESSAGEDISABLE,
    ZT_AUTOMAT_MESSAGESLEEP,
    ZT_AUTOMAT_MESSAGEWAIT,
    ZT_AUTOMAT_MESSAGEANIM,
    ZT_AUTOMAT_MESSAGEKILLLIFE,
    ZT_AUTOMAT_MESSAGESETTARGET,
    ZT_AUTOMAT_MESSAGEMOVETOACTOR,
    ZT_AUTOMAT_MESSAGEMOVETOPOS,
    ZT_AUTOMAT_MESSAGEFOLLOWPATH,
    ZT_AUTOMAT_MESSAGETURNTOANG,
    ZT_AUTOMAT_MESSAGETURNTOACTOR,
    ZT_AUTOMAT_MESSAGEFIRE,
    ZT_AUTOMAT_NBMESSAGE
};

// Group-animation slots: each holds the index of the model group of that name, or the value of
// its fallback slot when the model has no such group (-1 when neither has one).
enum : int32_t
{
    ZT_AUTOMAT_GROUPWAIT,
    ZT_AUTOMAT_GROUPWAITWEAPON,
    ZT_AUTOMAT_GROUPWALK,
    ZT_AUTOMAT_GROUPWALKDOWN,
    ZT_AUTOMAT_GROUPWALKLEFT,
    ZT_AUTOMAT_GROUPWALKRIGHT,
    ZT_AUTOMAT_GROUPWALKUPLEFT,
    ZT_AUTOMAT_GROUPWALKDOWNLEFT,
    ZT_AUTOMAT_GROUPWALKUPRIGHT,
    ZT_AUTOMAT_GROUPWALKDOWNRIGHT,
    ZT_AUTOMAT_GROUPWALKWEAPON,
    ZT_AUTOMAT_GROUPWALKDOWNWEAPON,
    ZT_AUTOMAT_GROUPWALKLEFTWEAPON,
    ZT_AUTOMAT_GROUPWALKRIGHTWEAPON,
    ZT_AUTOMAT_GROUPWALKUPLEFTWEAPON,
    ZT_AUTOMAT_GROUPWALKDOWNLEFTWEAPON,
    ZT_AUTOMAT_GROUPWALKUPRIGHTWEAPON,
    ZT_AUTOMAT_GROUPWALKDOWNRIGHTWEAPON,
    ZT_AUTOMAT_GROUPJUMPSTART,
    ZT_AUTOMAT_GROUPJUMP,
    ZT_AUTOMAT_GROUPJUMPEND,
    ZT_AUTOMAT_GROUPRUN,
    ZT_AUTOMAT_GROUPRUNDOWN,
    ZT_AUTOMAT_GROUPRUNLEFT,
    ZT_AUTOMAT_GROUPRUNRIGHT,
    ZT_AUTOMAT_GROUPRUNUPLEFT,
    ZT_AUTOMAT_GROUPRUNDOWNLEFT,
    ZT_AUTOMAT_GROUPRUNUPRIGHT,
    ZT_AUTOMAT_GROUPRUNDOWNRIGHT,
    ZT_AUTOMAT_GROUPRUNWEAPON,
    ZT_AUTOMAT_GROUPRUNDOWNWEAPON,
    ZT_AUTOMAT_GROUPRUNLEFTWEAPON,
    ZT_AUTOMAT_GROUPRUNRIGHTWEAPON,
    ZT_AUTOMAT_GROUPRUNUPLEFTWEAPON,
    ZT_AUTOMAT_GROUPRUNDOWNLEFTWEAPON,
    ZT_AUTOMAT_GROUPRUNUPRIGHTWEAPON,
    ZT_AUTOMAT_GROUPRUNDOWNRIGHTWEAPON,
    ZT_AUTOMAT_GROUPTURNLEFT,
    ZT_AUTOMAT_GROUPTURNRIGHT,
    ZT_AUTOMAT_GROUPTURNLEFTWEAPON,
    ZT_AUTOMAT_GROUPTURNRIGHTWEAPON,
    ZT_AUTOMAT_GROUPFIGHT,
    ZT_AUTOMAT_GROUPPROTECT,
    ZT_AUTOMAT_GROUPHIT,
    ZT_AUTOMAT_GROUPCRAWL,
    ZT_AUTOMAT_GROUPCRAWLDOWN,
    ZT_AUTOMAT_GROUPCRAWLLEFT,
    ZT_AUTOMAT_GROUPCRAWLRIGHT,
    ZT_AUTOMAT_GROUPCRAWLUPLEFT,
    ZT_AUTOMAT_GROUPCRAWLDOWNLEFT,
    ZT_AUTOMAT_GROUPCRAWLUPRIGHT,
    ZT_AUTOMAT_GROUPCRAWLDOWNRIGHT,
    ZT_AUTOMAT_GROUPCRAWLWAIT,
    ZT_AUTOMAT_GROUPCRAWLWEAPON,
    ZT_AUTOMAT_GROUPCRAWLDOWNWEAPON,
    ZT_AUTOMAT_GROUPCRAWLLEFTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLRIGHTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLUPLEFTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLDOWNLEFTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLUPRIGHTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLDOWNRIGHTWEAPON,
    ZT_AUTOMAT_GROUPCRAWLWAITWEAPON,
    ZT_AUTOMAT_GROUPSWIM,
    ZT_AUTOMAT_GROUPDEATH,
    ZT_AUTOMAT_GROUPDEAD,
    ZT_AUTOMAT_NBGROUP
};

// Relation flags of one family towards another.
constexpr uint32_t ZT_AUTOMAT_FAMILYRETALIATE = 1; // hurt by the other family: take the attacker as target
constexpr uint32_t ZT_AUTOMAT_FAMILYHUNT = 2;      // detect the other family on sight and hunt it

struct zt_tautomat
{
    zt_tactor* actor;   // the actor driven, whose automat field points back here
    zt_tplayer* player; // the player controller attached, or null
    uint32_t flag;
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    int32_t state;
    int32_t currentgroupanim; // model group last handed to the actor
    int32_t nextgroupanim;    // model group wanted; zt_automat_updategroupanim applies it
    void* userpointer;
    float firstlife;
    float life; // dead at 0.0 or below
    int32_t family;
    zt_tautomat* target;    // the automaton hunted, or null
    float distancetarget2d; // to the target's actor, the height difference weighing four times
    float distancetarget3d;
    int32_t ang[3];       // copied onto the actor every frame
    int32_t targetang[4]; // toward the target: pitch, |pitch delta|, heading, |heading delta|
    int32_t goalang[3];   // what the turning states turn ang towards
    float headheight;     // offset on y of the eyes and the gun
    float headstandardheight;
    float headcrawlheight;
    float visibilityradius; // of the cylinders swept for sight and fire
    float speedwalk;        // units per timer millisecond
    float speedwalkdown;
    float speedwalkleft;
    float speedwalkright;
    float speedrun;
    float speedrundown;
    float speedrunleft;
    float speedrunright;
    float speedcrawl;
    float speedcrawldown;
    float speedcrawlleft;
    float speedcrawlright;
    float speedswim;
    float speedfly;
    float runlimit; // runs instead of walking from this distance to the target on
    float power;    // damage of one melee hit
    float colsphere;
    float colcylinder;
    float colposition; // vertical offset of the collision shape, and the fall threshold
    int32_t nbweapon;
    zt_tweapon* weapon; // growable array, owned; cells move when it grows
    int32_t currentweapon;  // -1: none
    zt_tpathfind* pathfind; // not owned
    int32_t nodecurrent;    // node headed for or stood at
    int32_t nodetarget;     // node nearest to the target
    float speedrot;         // angle units per timer millisecond
    float jumpsize;
    float gravity;
    float distancetargetfight;
    float distancetargetdetectmin;
    float distancetargetdetectmax;
    int32_t visionanglemax;
    float distancetargetlost;
    int32_t fireanglemax; // also the spread of the shots
    float velocity[2];    // x, z
    float push[2];        // x, z: what the inertia is pulled towards this frame
    float inertia[2];     // x, z: movement per timer millisecond
    float jumplevel;      // y where the current fall or jump started
    float jumpspeed;
    float lastjumplevel; // height of the last completed fall
    int32_t jumpclock;   // milliseconds since the fall or jump started
    int32_t groupanim[ZT_AUTOMAT_NBGROUP];
    int32_t soundvolume; // 0..255
    int32_t soundpitch;  // 256: the recorded rate
    float sounddistance;
    char soundsurprise[ZT_AUTOMAT_NAMESIZE];
    char soundfight[ZT_AUTOMAT_NAMESIZE];
    char soundfire[ZT_AUTOMAT_NAMESIZE];
    char soundtalk[ZT_AUTOMAT_NAMESIZE];
    char soundruntalk[ZT_AUTOMAT_NAMESIZE];
    char soundhappy[ZT_AUTOMAT_NAMESIZE];
    char soundhit[ZT_AUTOMAT_NAMESIZE];
    char sounddead[ZT_AUTOMAT_NAMESIZE];
};

using zt_automat_statehandler = void (*)(zt_tautomat* automat);
// 1 when the message stays queued (the order goes on), 0 when the handler removed it.
using zt_automat_messagehandler = int (*)(zt_tautomat* automat, zt_tactormessage* message);

// The module's state: the handler tables (filled by every zt_automat_new), the family matrix and
// the automaton channel.
struct zt_tglobalautomat
{
    zt_automat_statehandler statehandler[ZT_AUTOMAT_NBSTATE];
    zt_automat_messagehandler messagehandler[ZT_AUTOMAT_NBMESSAGE];
    int32_t nbfamily;
    uint32_t** familyflag; // nbfamily rows of nbfamily relation words
    int32_t messageid;     // messages are handled only when the actor's oldest has this channel
};

extern zt_tglobalautomat* ptr_tglobalautomat;

// ---------------------------------------------------------------------------------------------
// Record, binding and freeing.
// A zero-filled record with its defaults: asleep, disabled, life 255.0, current weapon 0 and no
// weapons.
zt_tautomat* zt_automat_new();
// Frees the weapons, the player controller and the handle, unbinds the actor, frees the record;
// then empties the family matrix (every free ends all family relations). Nothing for null.
void zt_automat_free(zt_tautomat* automat);
// Binds the actor (not null) both ways, takes its angles as ang and goalang, fills the group
// slots from the actor's model, and puts the automaton asleep with the idle group wanted.
void zt_automat_setptractor(zt_tautomat* automat, zt_tactor* actor);
zt_tplayer* zt_automat_getptrplayer(zt_tautomat* automat);
void zt_automat_enable(zt_tautomat* automat);
void zt_automat_disable(zt_tautomat* automat);
int zt_automat_isalive(const zt_tautomat* automat);
// Has a weapon to fire: a current weapon that lies in the list and has projectiles left.
int zt_automat_isarmed(const zt_tautomat* automat);
zt_tweapon* zt_automat_getcurrentweapon(zt_tautomat* automat);
float zt_automat_getcolsphere(zt_tautomat* automat);
float zt_automat_getcolposition(zt_tautomat* automat);
float zt_automat_getsounddistance(zt_tautomat* automat);

// ---------------------------------------------------------------------------------------------
// Families: a square matrix of relation flags, one row and one column per family.
// Appends a family with no relations either way; answers its index.
int32_t zt_automat_insertfamily();
void zt_automat_freefamily();
// 0 (nothing) when either index lies outside the families.
uint32_t zt_automat_getfamilyflag(int32_t family, int32_t other);
void zt_automat_setfamilyflag(int32_t family, int32_t other, uint32_t flags);

// ---------------------------------------------------------------------------------------------
// Angles and vectors.
// Turns ang by step towards (ax, ay, az), each axis the shorter way; an axis within step of its
// goal takes the goal as given. 1 when all three were within step.
int zt_automat_interpolang(zt_tautomat* automat, int32_t ax, int32_t ay, int32_t az, int32_t step);
// Turns (x, z) by the heading: a forward (0, v) becomes (v sin y, -v cos y).
void zt_automat_transformvector2d(zt_tautomat* automat, float* x, float* z);
// Turns the vector by the three angles; zeros for a null automaton.
void zt_automat_transformvector3d(zt_tautomat* automat, float* x, float* y, float* z);
// The pitch (x) and roll (z) the perpendicular bits ask for: the floor normal under the actor
// turned into angles at the heading ang y, 0 for an axis whose bit is clear.
void zt_automat_getfloortilt(const zt_tautomat* automat, int32_t* x, int32_t* z);
// The inertia, push, drift and collision values that move the automaton's actor (physics
// module).
zt_tphysicmotion zt_automat_getmotion(zt_tautomat* automat);

// ---------------------------------------------------------------------------------------------
// Weapons. Every change of the list deletes the handles of all its cells, which move.
// Appends a weapon of that name owned by the automaton; the current weapon index is unchanged.
zt_tweapon* zt_automat_insertweapon(zt_tautomat* automat, const char* name);
// Nothing for an index outside the list; the current weapon index is unchanged.
void zt_automat_deleteweapon(zt_tautomat* automat, int32_t index);
void zt_automat_freeweapon(zt_tautomat* automat);

// ---------------------------------------------------------------------------------------------
// Life, sounds and animation.
// Takes damage from attacker (may be null): dies at 0.0 or below (state death), else reacts
// (state hit) and retaliates against a family it retaliates against.
void zt_automat_killlife(zt_tautomat* automat, zt_tautomat* attacker, float damage, int react);
// Plays the sound once at the actor with the automaton's volume, pitch and distance.
void zt_automat_playsound(zt_tautomat* automat, const char* name);
void zt_automat_setnextgroupanim(zt_tautomat* automat, int32_t group);
// Hands a new wanted group to the actor, or picks another member of the current one at about one
// end of animation in four.
void zt_automat_updategroupanim(zt_tautomat* automat);

// ---------------------------------------------------------------------------------------------
// The frame.
// One step: contacts with other automata, the fall, the target, the messages, the state handler,
// the group animation, the angles and the movement by inertia.
void zt_automat_manage(zt_tautomat* automat);
// Target bookkeeping: distances and angles to the target, losing it, or finding one by sight.
void zt_automat_check(zt_tautomat* automat);
void zt_automat_managesleep(zt_tautomat* automat);
void zt_automat_managewait(zt_tautomat* automat);
void zt_automat_managewalk(zt_tautomat* automat);
void zt_automat_manageturnwalk(zt_tautomat* automat);
void zt_automat_managejump(zt_tautomat* automat);
void zt_automat_managerun(zt_tautomat* automat);
void zt_automat_manageturnrun(zt_tautomat* automat);
void zt_automat_managerunpathfind(zt_tautomat* automat);
void zt_automat_manageturnrunpathfind(zt_tautomat* automat);
void zt_automat_managefight(zt_tautomat* automat);
void zt_automat_manageprotect(zt_tautomat* automat);
void zt_automat_managehit(zt_tautomat* automat);
void zt_automat_managedeath(zt_tautomat* automat);
void zt_automat_managedead(zt_tautomat* automat);
void zt_automat_manageswim(zt_tautomat* automat);

// Steps shared by the state handlers and the message handlers.
// A random event at rate k: true when the frame time exceeds a fresh 31-bit draw shifted by k.
int zt_automat_chance(int k);
// The group slots by pace and posture, as model groups.
int32_t zt_automat_getidlegroupanim(const zt_tautomat* automat);
int32_t zt_automat_getwalkgroupanim(const zt_tautomat* automat);
// Walking or running animation by the difference between ang y and the actor's heading.
int32_t zt_automat_getmovegroupanim(const zt_tautomat* automat, int run);
// Running or walking by the distance to the target (runlimit).
int32_t zt_automat_getpacegroupanim(const zt_tautomat* automat);
// push := (0, speed) turned by the heading.
void zt_automat_pushforward(zt_tautomat* automat, float speed);
// Pushes forward at the walking speed below runlimit, else at the running speed.
void zt_automat_pushpace(zt_tautomat* automat);
// One turn step towards goalang at speedrot times the frame time; 1 when turned.
int zt_automat_turnstep(zt_tautomat* automat);
// Heading from the actor towards the point (px, pz).
int32_t zt_automat_getheadingto(const zt_tautomat* automat, float px, float pz);
// 1 when nothing stands between the gun and the target's head.
int zt_automat_testlineoffire(zt_tautomat* automat);
// Fires the current weapon at the target with a random spread; the fire sound plays when a
// random draw AND soundmask is 0.
void zt_automat_shoot(zt_tautomat* automat, uint32_t soundmask);
// Plans a way through graph from the actor's node to the goal's node: nodecurrent and
// nodetarget set; 1 when both exist, differ and the detour (ds + dt) is shorter than direct.
// On success the entry flag is set and goalang y heads for nodecurrent.
int zt_automat_planpath(zt_tautomat* automat, zt_tpathfind* graph, const float from[3], const float goal[3],
                        float direct);
// The node to head for: nodecurrent while the entry flag is set, else the next hop towards
// nodetarget (-1: none).
int32_t zt_automat_getheadnode(zt_tautomat* automat, zt_tpathfind* graph);
// 1 when the actor's movement of this frame passed within the node's radius.
int zt_automat_isnodereached(zt_tautomat* automat, zt_tpathfind* graph, int32_t node);
// A node other than nodetarget was reached: leaves the entry node or steps to it, then heads
// for the next hop; 0 when there is no next hop (the graph leads nowhere from there).
int zt_automat_advancenode(zt_tautomat* automat, zt_tpathfind* graph, int32_t node);

// ---------------------------------------------------------------------------------------------
// Messages and script functions (zt_automatmessage.cpp, zt_automatbind.cpp).
// Hands the actor's queued messages of the automaton channel to their handlers; 1 when a message
// is being carried out or a message of another channel heads the queue.
int zt_automat_managemessage(zt_tautomat* automat);
int zt_automat_managemessagedisable(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagesleep(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagewait(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessageanim(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagekilllife(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagesettarget(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagemovetoactor(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagemovetopos(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagefollowpath(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessageturntoang(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessageturntoactor(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_managemessagefire(zt_tautomat* automat, zt_tactormessage* message);
int zt_automat_ginstall(zt_tvek* vekclass);
