// Actors: placed instances of a level's models. An actor has a name, the model it shows, the
// script class that drives it, a placed and a current position and angles, its animation state,
// a collision cylinder, a message queue, an attached 3D sound and optional links to physics, an
// automaton and another actor. Actors are cells of the level base's actor array (projectiles are
// actor records of the base's projectile list), so their addresses change whenever the base
// inserts or copies an actor. The base saves only the placement: name, class name, model index,
// placed position and angles, field; the rest is run-time state set when the base starts.
//
// Coordinates have y pointing down; angles are 8192 units per turn (x pitch, y heading, z roll).
// Unless said otherwise a null actor makes a getter answer 0, 0.0 or zeroes through its
// out-pointers and a setter do nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/zt_list.hpp"

struct zt_tbase;
struct zt_tmodel;
struct zt_tskin;
struct zt_tfield;
struct zt_tobj3d;
struct zt_tphysic;
struct zt_tautomat;
struct zt_teng3dmatrix;
struct zt_tvek;
class zt_skin;

constexpr int ZT_ACTOR_NAMESIZE = 512;

// Flag word of an actor.
constexpr uint32_t ZT_ACTOR_FLAGDISPLAY = 1;        // shown: drawn, takes part in physics
constexpr uint32_t ZT_ACTOR_FLAGDELETED = 2;        // a projectile removed at the end of the frame
constexpr uint32_t ZT_ACTOR_FLAGBLENDANIM = 4;      // blends between animations
constexpr uint32_t ZT_ACTOR_FLAGFORCECOLLISION = 8; // the next collision step reports a collision
constexpr uint32_t ZT_ACTOR_FLAGNOCOLLISION2D = 16;
constexpr uint32_t ZT_ACTOR_FLAGNOCOLLISION3D = 32;
constexpr uint32_t ZT_ACTOR_FLAGNOCOLLISIONACTOR = 64;
constexpr uint32_t ZT_ACTOR_FLAGSHADOW = 128;
constexpr uint32_t ZT_ACTOR_FLAGCOLLIDED = 256;    // the last collision step collided
constexpr uint32_t ZT_ACTOR_FLAGVISIBLE = 512;     // visible this frame
constexpr uint32_t ZT_ACTOR_FLAGANIMPAUSED = 1024; // the running counter does not advance

// Animation event flags of the last update.
constexpr uint32_t ZT_ACTOR_ANIMEVENTSWITCHED = 1;
constexpr uint32_t ZT_ACTOR_ANIMEVENTFRAME = 2;
constexpr uint32_t ZT_ACTOR_ANIMEVENTEND = 4;

// Sound states.
constexpr int32_t ZT_ACTOR_SOUNDNONE = 0;
constexpr int32_t ZT_ACTOR_SOUNDWAITING = 1;
constexpr int32_t ZT_ACTOR_SOUNDPLAYING = 2;

struct zt_tactor
{
    char name[ZT_ACTOR_NAMESIZE];
    char classname[ZT_ACTOR_NAMESIZE]; // script class bound by name at base start
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t flag;
    int32_t modelindex;
    zt_tmodel* model;        // the model cell at modelindex
    zt_tactor* linkactor;    // the actor this one is attached to, or null
    zt_tobj3d* linkvalue[3]; // attach objects of the target's skin, per level of detail
    zt_tactor* nextlinked;   // chain of the actors linked to a target
    zt_tfield* field;        // owned, or null
    zt_tphysic* physic;
    zt_tautomat* automat;
    int32_t lastcount; // the running counter at the start of the last update
    int32_t animcount; // running animation counter, in the skin's time units
    int32_t playinganim;
    int32_t currentanim; // selected; the next update switches to it
    int32_t blendanimcount;
    int32_t blendanimnumber;
    float blendanimfactor; // 1.0: the playing animation alone
    uint32_t animevent;
    void* userpointer;
    zt_teng3dmatrix* custommatrix; // owned, or null
    int32_t currentsector;         // -1 while not found
    float colcylinderheight;
    float colcylinderradius;
    uint32_t colcylinderid;
    float firstpos[3]; // placed position
    int32_t firstang[3];
    float lastpos[3]; // position at the start of the frame
    float pos[3];
    float colpos[3];  // after the last collision step; y is the floor height found
    float colnorm[3]; // floor normal of the last collision step
    int32_t ang[3];
    int32_t headang[3];
    int32_t result;    // last int result of the "install" or "manage" label
    zt_tvek* vekclass; // the script class bound at base start, or null
    int32_t labelinstall;
    int32_t labeluninstall;
    int32_t labelmanage;
    int32_t labeldisplay2d;
    int32_t labeldisplay3d;
    int32_t labelmemorycardload;
    int32_t labelmemorycardsave;
    int32_t nbmessage;
    zt_tlist* messagelist;    // queued messages, newest first
    zt_tlist* currentmessage; // the oldest queued message, null when empty
    int32_t soundstate;
    char soundname[ZT_ACTOR_NAMESIZE];
    int32_t soundchannel;
    uint32_t soundflag;
    int32_t soundpitch;  // 256: the recorded rate
    int32_t soundvolume; // 0..255
    float sounddistance;
    float cameradistance; // chooses the skin's level of detail
    void* clonedvar;      // the actor's own copy of its class variables, or null
    float col3dnorm[3];   // normal of the last hit of the 3D collision step
};

// ---------------------------------------------------------------------------------------------
// Identity, model and class.
void* zt_actor_getparentclass(zt_tactor* actor);
void zt_actor_setparentclass(zt_tactor* actor, void* handle, void (*free)(void* handle));
// The name is the record itself (its first field).
char* zt_actor_getname(zt_tactor* actor);
void zt_actor_setname(zt_tactor* actor, const char* name);
int32_t zt_actor_getmodelindex(zt_tactor* actor);
// Binds the model at that index; nothing for an index outside the base's models. Neither this
// nor setmodelname touches the animation state.
void zt_actor_setmodelindex(zt_tbase* base, zt_tactor* actor, int32_t index);
// Null also when the actor's model index names no model of the base.
char* zt_actor_getmodelname(zt_tbase* base, zt_tactor* actor);
// Binds the first model of that name (without regard to case); nothing when none has it.
void zt_actor_setmodelname(zt_tbase* base, zt_tactor* actor, const char* name);
zt_tmodel* zt_actor_getmodel(zt_tactor* actor);
zt_tskin* zt_actor_getskin(zt_tactor* actor);
// The class is bound at the next base start.
char* zt_actor_getclassname(zt_tactor* actor);
void zt_actor_setclassname(zt_tactor* actor, const char* name);
// The previous field is not freed.
zt_tfield* zt_actor_getfield(zt_tactor* actor);
void zt_actor_setfield(zt_tactor* actor, zt_tfield* field);
zt_tautomat* zt_actor_getptrautomat(zt_tactor* actor);
int32_t zt_actor_getcurrentsector(zt_tactor* actor);
// An identity matrix, made when the actor has none.
void zt_actor_insertcustommatrix(zt_tactor* actor);
zt_teng3dmatrix* zt_actor_getcustommatrix(zt_tactor* actor);
void zt_actor_deletecustommatrix(zt_tactor* actor);
// Attaches the actor to the target, following the attach objects of the target's levels of
// detail 0, 1, 2: the actor joins the end of the chain of actors linked to the target. Nothing
// without actor, target or first object, for an actor linked already, or when the chain would
// lead back to the actor.
void zt_actor_link(zt_tactor* actor, zt_tactor* target, zt_tobj3d* value0, zt_tobj3d* value1, zt_tobj3d* value2);
// Takes the actor out of its target's chain and clears its link; its own nextlinked stays.
void zt_actor_unlink(zt_tactor* actor);

// ---------------------------------------------------------------------------------------------
// Display.
int zt_actor_getdisplaystate(zt_tactor* actor);
void zt_actor_setdisplayon(zt_tactor* actor);
void zt_actor_setdisplayoff(zt_tactor* actor);

// ---------------------------------------------------------------------------------------------
// Animation. The animation count is the skin's, or what the host's hook zt_skin_getnbanimcb
// answers for a model whose customskin is set; start counters come likewise from the skin or
// from zt_skin_initanimcb.
int32_t zt_actor_getnbanim(zt_tactor* actor);
// The counter at the first frame of animation index of the actor's model.
int32_t zt_actor_initanim(const zt_tactor* actor, int32_t index);
// Advances the running counter of the playing animation from the frame-start counter through the
// skin (or the host's zt_skin_updateanimcb): event flags, 2 when the event frame was crossed, 4
// when the end was reached.
uint32_t zt_actor_updateanim(zt_tactor* actor);
// The selected animation, not yet the playing one.
int32_t zt_actor_getcurrentanim(zt_tactor* actor);
int32_t zt_actor_getanimcount(zt_tactor* actor);
void zt_actor_setanimcount(zt_tactor* actor, int32_t count);
// Plays the selected animation from its first frame at once, without blending.
void zt_actor_resetanimcount(zt_tactor* actor);
// Puts the counter on a random frame of the playing animation, without blending; nothing
// without a level-0 scene or for a playing animation outside the skin's.
void zt_actor_randomanimcount(zt_tactor* actor);
// Selects an animation, held to 0..count - 1 (0 without animations), for the next update to
// switch to; answers the count.
int32_t zt_actor_setnextanim(zt_tactor* actor, int32_t index);
uint32_t zt_actor_getanimevent(zt_tactor* actor);
void zt_actor_resetanimevent(zt_tactor* actor);
void zt_actor_enableblendanim(zt_tactor* actor);
void zt_actor_disableblendanim(zt_tactor* actor);

// ---------------------------------------------------------------------------------------------
// Position and angles.
void zt_actor_getfirstpos(zt_tactor* actor, float* x, float* y, float* z);
// Sets the placed and the current position.
void zt_actor_setfirstpos(zt_tactor* actor, float x, float y, float z);
void zt_actor_getpos(zt_tactor* actor, float* x, float* y, float* z);
void zt_actor_setpos(zt_tactor* actor, float x, float y, float z);
void zt_actor_resetpos(zt_tactor* actor);
void zt_actor_move(zt_tactor* actor, float dx, float dy, float dz);
void zt_actor_getfirstang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az);
// Sets the placed and the current angles.
void zt_actor_setfirstang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az);
void zt_actor_getang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az);
void zt_actor_setang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az);
void zt_actor_addang(zt_tactor* actor, int32_t dx, int32_t dy, int32_t dz);
// Turns by step toward the angles the shorter way; 1 once all three are within step, which then
// become the angles given (1 also for a null actor).
int zt_actor_interpolang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az, int32_t step);
// The same turn of any three angles (an automaton's heading turns this way too).
int zt_actor_interpolangarray(int32_t ang[3], int32_t ax, int32_t ay, int32_t az, int32_t step);
void zt_actor_getheadang(zt_tactor* actor, int32_t* ax, int32_t* ay, int32_t* az);
void zt_actor_setheadang(zt_tactor* actor, int32_t ax, int32_t ay, int32_t az);

// ---------------------------------------------------------------------------------------------
// The actor as a camera. Placed at (x, y, z) looking at the target point, rolled by roll.
void zt_actor_setcameratarget(zt_tactor* actor, float x, float y, float z, float tx, float ty, float tz, int32_t roll);
// Turned to the angles and placed distance back along its view from the target, raised by
// height (y points down: a positive height places the camera lower).
void zt_actor_setcamerafollow(zt_tactor* actor, float tx, float ty, float tz, int32_t ax, int32_t ay, int32_t az,
                              float height, float distance);

// ---------------------------------------------------------------------------------------------
// Messages, cloned variables and the attached sound.
//
// A message is a cell of the installed base's message free-list, queued on an actor: a type, a
// flag and a channel (both kept to 31 bits, so never negative) and sixteen untyped slots. A slot
// holds 64 bits: an int is stored sign-extended, a float as its 32 bits; int and float reads
// take the low 32 bits, long and pointer reads all of them.
constexpr int ZT_ACTOR_MESSAGESLOTS = 16;
constexpr int ZT_ACTOR_MESSAGEWARNING = 500; // more queued messages are reported in debug mode

// Sound flags: a kept or looping sound is attached to the actor and followed; a looping one
// waits while the camera is out of range and plays again when it comes back.
constexpr uint32_t ZT_ACTOR_SOUNDKEEP = 2;
constexpr uint32_t ZT_ACTOR_SOUNDLOOP = 4;

struct zt_tactormessage
{
    int32_t type;
    int32_t flag;
    int32_t channel;
    int64_t slot[ZT_ACTOR_MESSAGESLOTS];
    zt_tlist node; // its pointer is the message
};

// Queues a message on the actor, its slots 0, and answers it for the sender to fill; null for
// a null actor or without an installed base.
zt_tactormessage* zt_actor_pushmessage(zt_tactor* actor, int32_t type, int32_t flag, int32_t channel);
// The oldest queued message (channel -1: any, whose type, flag and channel are written), else the
// oldest of that channel (type and flag written); null, nothing written, when there is none. The
// message stays queued.
zt_tactormessage* zt_actor_getnextmessage(zt_tactor* actor, int32_t* type, int32_t* flag, int32_t* channel);
// Slot reads: 0 (0.0, null) for a null message or a slot outside 0..15; writes ignore them.
int32_t zt_actor_readmessageint(zt_tactormessage* message, int slot);
float zt_actor_readmessagefloat(zt_tactormessage* message, int slot);
int64_t zt_actor_readmessagelong(zt_tactormessage* message, int slot);
void* zt_actor_readmessagevoid(zt_tactormessage* message, int slot);
void zt_actor_writemessageint(zt_tactormessage* message, int slot, int32_t value);
void zt_actor_writemessagefloat(zt_tactormessage* message, int slot, float value);
void zt_actor_writemessagelong(zt_tactormessage* message, int slot, int64_t value);
void zt_actor_writemessagevoid(zt_tactormessage* message, int slot, void* value);
// Removes the oldest message (channel -1) or the oldest of that channel: 0, or -1 when nothing
// was removed.
int zt_actor_popmessage(zt_tactor* actor, int32_t channel);
// Removes every message whose flag is at least value; -1 or 0 empties the queue.
void zt_actor_freemessage(zt_tactor* actor, int32_t value);
// The actor's own zero-filled copy of its class variables, made when it has a class; a copy
// already there is kept as it is (not freed).
void zt_actor_clonevar(zt_tactor* actor);
void* zt_actor_getclonedvar(zt_tactor* actor);
void zt_actor_freeclonedvar(zt_tactor* actor);
// Plays the sound at the actor when the camera of the base is within distance. A kept or looping
// sound replaces the actor's attached one and is followed by the base's actor update; a sound
// without those flags plays once and leaves the actor's sound alone.
void zt_actor_playsound(zt_tbase* base, zt_tactor* actor, const char* name, int32_t volume, int32_t pitch,
                        float distance, uint32_t flags);
// Stops the attached sound (a waiting one has no channel to stop) and detaches it.
void zt_actor_stopsound(zt_tactor* actor);
// Collisions, events and visibility. The collision steps test against the installed base
// (main_tbase) with the actor's own collision id set to 0 for the step; a pending forced
// collision (flag bit 3) makes a step report a collision.
struct zt_teventbox;
// The two ends of the collision cylinder's axis: from the feet up by the height, or, for a model
// with the mirror flag, from the height above to the height below the position.
void zt_actor_getcolaxis(const zt_tactor* actor, float a[3], float b[3]);
void zt_actor_getcolcylinder(zt_tactor* actor, float* height, float* radius);
void zt_actor_setcolcylinder(zt_tactor* actor, float height, float radius);
void zt_actor_getcolpos(zt_tactor* actor, float* x, float* y, float* z);
void zt_actor_setcolpos(zt_tactor* actor, float x, float y, float z);
void zt_actor_getcolnorm(zt_tactor* actor, float* x, float* y, float* z);
void zt_actor_setcolnorm(zt_tactor* actor, float x, float y, float z);
void zt_actor_getcol3dnorm(zt_tactor* actor, float* x, float* y, float* z);
// 1 when the last collision step collided.
int zt_actor_getlastcollision(zt_tactor* actor);
// Horizontal step from lastpos to pos at the height offset below the feet (and, with a sphere
// radius, at the head), then the floor search: pos x and z corrected, colpos the corrected
// position on the floor found, colnorm the floor's normal. pos y is left to the caller.
int zt_actor_testcol2d(zt_tactor* actor, int id, float offset, float cylinderradius, float sphereradius);
// 3D step: a cylinder from lastpos to pos, corrected in place; col3dnorm the normal of a hit.
int zt_actor_testcol3d(zt_tactor* actor, int id, float radius);
// Pushes two overlapping actors apart in x and z by their masses; 1 on contact.
int zt_actor_recalecol2dactor(zt_tactor* a, zt_tactor* b);
// 1 when a's movement of this frame passes within the two radii of b's axis.
int zt_actor_testcol2dactor(zt_tactor* a, zt_tactor* b);
// 1 when the segment lies inside an object of the actor's posed mesh sharing a bit with mask.
int zt_actor_testevent(zt_tbase* base, zt_tactor* actor, float fx, float fy, float fz, float tx, float ty, float tz,
                       int steps, int mask);
// The trigger test of the box with the actor's movement of this frame.
int zt_actor_testeventbox(zt_tactor* actor, zt_teventbox* box, int steps);
// Finds the actor's sector and whether its bounding volume is seen through the portals (flag bit
// 9); the world's answer (0 hidden, 1 partly, 2 wholly visible).
int zt_actor_computevisibility(zt_tbase* base, zt_tactor* actor);
int zt_actor_isvisible(zt_tactor* actor);
// 0.0 when the viewer sees the target, 65536.0 when not, otherwise a distance: the target's
// beyond far, or how far before the target the line of sight is blocked. Mode bit 0 tests the
// view cone, bit 1 the line of sight.
float zt_actor_checkactorvisible(zt_tactor* viewer, zt_tactor* target, float near, float far, int32_t halfangle,
                                 float viewerheight, float targetheight, float rayradius, int mask, int mode);
float zt_actor_getactordistance3d(zt_tactor* a, zt_tactor* b);
// The height difference weighs four times.
float zt_actor_getactordistance2d(zt_tactor* a, zt_tactor* b);
// The pitch and yaw from a toward b and their differences from a's angles, which are reduced to
// 0..8191 (plus a turn where needed to stay within half a turn of the value found).
void zt_actor_getactorangdelta(zt_tactor* a, zt_tactor* b, int32_t* pitch, int32_t* pitchdelta, int32_t* yaw,
                               int32_t* yawdelta);
// Turns an actor-relative horizontal vector into the world by the actor's heading.
void zt_actor_transformvector2d(zt_tactor* actor, float* x, float* z);
// The actor's viewing direction.
void zt_actor_getvector3d(zt_tactor* actor, float* x, float* y, float* z);
// Turns an actor-relative vector into the world by the actor's three angles.
void zt_actor_transformvector3d(zt_tactor* actor, float* x, float* y, float* z);
float zt_actor_getcameradistance(zt_tactor* actor);

// Script functions.
int zt_actor_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (freeing the record
// deletes it through parentclassfree); deleting the handle never frees the record. Handles
// are fetched again after the base inserts or copies an actor, which drops them all.
class zt_actor
{
public:
    explicit zt_actor(zt_tactor* actor);
    ~zt_actor();
    zt_actor(const zt_actor&) = delete;
    zt_actor& operator=(const zt_actor&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    zt_tactor* getbaseclass() const { return record; }
    // The skin's handle: the one it has, else a new one; null when the model has no skin.
    zt_skin* getskin() const;
    int getdisplaystate() const { return zt_actor_getdisplaystate(record); }
    void setdisplayon() { zt_actor_setdisplayon(record); }
    void setdisplayoff() { zt_actor_setdisplayoff(record); }
    int32_t getcurrentanim() const { return zt_actor_getcurrentanim(record); }
    int32_t getanimcount() const { return zt_actor_getanimcount(record); }
    void setanimcount(int32_t count) { zt_actor_setanimcount(record, count); }
    void resetanimcount() { zt_actor_resetanimcount(record); }
    int32_t setnextanim(int32_t index) { return zt_actor_setnextanim(record, index); }
    uint32_t getanimevent() const { return zt_actor_getanimevent(record); }
    void resetanimevent() { zt_actor_resetanimevent(record); }
    void enableblendanim() { zt_actor_enableblendanim(record); }
    void disableblendanim() { zt_actor_disableblendanim(record); }
    void setfirstpos(float x, float y, float z) { zt_actor_setfirstpos(record, x, y, z); }
    void getpos(float* x, float* y, float* z) const { zt_actor_getpos(record, x, y, z); }
    void setpos(float x, float y, float z) { zt_actor_setpos(record, x, y, z); }
    void setfirstang(int32_t ax, int32_t ay, int32_t az) { zt_actor_setfirstang(record, ax, ay, az); }
    void getang(int32_t* ax, int32_t* ay, int32_t* az) const { zt_actor_getang(record, ax, ay, az); }
    void setang(int32_t ax, int32_t ay, int32_t az) { zt_actor_setang(record, ax, ay, az); }
    void setcolcylinder(float height, float radius) { zt_actor_setcolcylinder(record, height, radius); }

private:
    zt_tactor* record;
};
