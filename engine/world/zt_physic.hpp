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

// Registers the script functions of the module in the class (class 0: as plug-in callbacks).
int zt_physic_ginstall(zt_tvek* vekclass);
