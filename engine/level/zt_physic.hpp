// Actor physics: a record that a script attaches to an actor without an automaton to give it the
// same simple ground behaviour (standing on the floor, ballistic falls, damped horizontal
// inertia, contacts with other actors, 2D collision against the world). The level base's
// automaton pass runs it once per frame while the base is installed.
#pragma once
#include <cstdint>

struct zt_tactor;
struct zt_tbase;
struct zt_tvek;

constexpr uint32_t ZT_PHYSIC_FLAGENABLED = 1;
constexpr uint32_t ZT_PHYSIC_FLAGFALLING = 2;

struct zt_tphysic
{
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    zt_tactor* actor; // the driven actor, whose physics field points back here
    uint32_t flag;
    int32_t type;      // free for scripts
    float colcylinder; // handed to the actor's 2D collision test
    float colsphere;
    float colposition; // vertical offset of that test, and how far above its floor an actor falls
    float velocityx;   // constant drift per millisecond
    float velocityz;
    float pushx; // added to the inertia each millisecond (scaled by 0.01)
    float pushz;
    float inertiax; // damped each millisecond
    float inertiaz;
    float gravity;     // ballistic coefficient of a fall
    float jumpspeed;   // start speed of the current fall
    float jumpbase;    // start height of the current fall
    float jumplevel;   // height of the last fall
    int32_t jumpclock; // milliseconds since the fall began
};

// The level base whose actors the contact test scans; set by zt_physic_install.
extern zt_tbase* ptr_tglobalphysic;

// A record with its defaults, enabled and attached to nothing.
zt_tphysic* zt_physic_new();
// Detaches the actor, deletes the handle object and frees the record; nothing for null.
void zt_physic_free(zt_tphysic* physic);
void zt_physic_install(zt_tbase* base);
void zt_physic_uninstall();
// One frame of the record's actor: contacts with the other actors of ptr_tglobalphysic, the
// floor or the fall, the damped inertia and the drift, then the actor's 2D collision step, whose
// result it answers. Nothing (0) without an actor, for a disabled record or a hidden actor.
int zt_physic_manage(zt_tphysic* physic);
void* zt_physic_getparentclass(zt_tphysic* physic);
void zt_physic_setparentclass(zt_tphysic* physic, void* parentclass, void (*parentclassfree)(void*));
zt_tactor* zt_physic_getactor(zt_tphysic* physic);
// Detaches the previous actor and points the new one (when not null) back at the record.
void zt_physic_setactor(zt_tphysic* physic, zt_tactor* actor);
int32_t zt_physic_gettype(zt_tphysic* physic);
void zt_physic_settype(zt_tphysic* physic, int32_t type);
float zt_physic_getgravity(zt_tphysic* physic);
void zt_physic_setgravity(zt_tphysic* physic, float gravity);

// ---------------------------------------------------------------------------------------------
// The ground behaviour that physics records, automata and the player controller share. The
// floor is the height the actor's last 2D collision step found under it (its colpos y); y grows
// downwards.

// What one frame of horizontal motion reads and damps.
struct zt_tphysicmotion
{
    float* inertiax; // movement per millisecond, damped in place
    float* inertiaz;
    float pushx; // what the inertia is pulled towards on the ground
    float pushz;
    float velocityx; // constant drift per millisecond
    float velocityz;
    float colposition; // the values handed to the actor's 2D collision test
    float colcylinder;
    float colsphere;
};

// An actor at most -threshold above its floor stands on it (0). One higher starts to fall from
// where it is (1): base := y, speed := 0.0, clock := 0.
int zt_physic_keeponfloor(zt_tactor* actor, float threshold, float* jumpbase, float* jumpspeed, int32_t* jumpclock);
// One frame of a fall on the ballistic curve from base at speed, the clock advanced by the
// frame's milliseconds. Reaching the floor lands the actor on it, *lastlevel := base - floor,
// and answers 1; otherwise the actor is at the curve's height (0).
int zt_physic_fall(zt_tactor* actor, int32_t* jumpclock, float jumpbase, float jumpspeed, float gravity,
                   float* lastlevel);
// One step per millisecond of the frame: on the ground inertia := inertia x 0.99 + 0.01 x push;
// falling, inertia := inertia x 0.997. An inertia that ends the frame within 0.001 (falling
// 0.01) of 0 stops. The actor moves by the distance the steps covered plus the drift over the
// frame, then its 2D collision step runs, whose result is answered.
int zt_physic_move(zt_tactor* actor, const zt_tphysicmotion& motion, int falling);

// Registers the script functions of the module in the class (class 0: as plug-in callbacks).
int zt_physic_ginstall(zt_tvek* vekclass);
