// Weapons and projectiles. A weapon is a cell of an automaton's weapon list whose behaviour is
// written in a script: the engine keeps its state (name, id, enabled, projectile counts, the
// actor whose script class implements it) and runs that class's labels "weapon_install",
// "weapon_uninstall", "weapon_fire", "weapon_enable" and "weapon_disable". A projectile is an
// actor record taken from the installed base's projectile list, with a model, a script class and
// three labels; the base runs and frees projectiles in its frame.
#pragma once
#include <cstdint>

struct zt_tactor;
struct zt_tautomat;
struct zt_tvek;

constexpr int ZT_WEAPON_NAMESIZE = 512;

// Flag word of a weapon.
constexpr uint32_t ZT_WEAPON_FLAGDISABLED = 1;

struct zt_tweapon
{
    char name[ZT_WEAPON_NAMESIZE];
    uint32_t flag;
    void* parentclass; // deleted by the automaton whenever its list changes: the cells move
    void (*parentclassfree)(void* parentclass);
    zt_tactor* actor; // whose class and cloned variables run the labels; null until set
    int32_t id;       // free for scripts
    zt_tautomat* automat;
    void* actorlink; // free for scripts
    int32_t nbfirstproj;
    int32_t nbproj; // projectiles left; the owner is armed only while it is not 0
    int32_t labelfire; // label addresses in the actor's class: 0 before install, -1 when absent
    int32_t labelenable;
    int32_t labeldisable;
    void* userpointer;
};

// ---------------------------------------------------------------------------------------------
// Weapons (zt_weapon.cpp).
// Runs "weapon_fire" with x, y, z then a, b, c pushed; nothing without an actor with a class or
// for a disabled weapon.
void zt_weapon_fire(zt_tweapon* weapon, int32_t a, int32_t b, int32_t c, float x, float y, float z);
// Looks up the fire, enable and disable labels in the actor's class and runs "weapon_install"
// with the weapon pushed.
void zt_weapon_install(zt_tweapon* weapon);
void zt_weapon_uninstall(zt_tweapon* weapon);
void zt_weapon_enable(zt_tweapon* weapon);
void zt_weapon_disable(zt_tweapon* weapon);
int zt_weapon_isenabled(zt_tweapon* weapon);
int zt_weapon_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Projectiles (zt_projectile.cpp).
// A new projectile of the installed base showing the model at that index, its install label run;
// null without an installed base or for an index outside the models.
zt_tactor* zt_projectile_create(int32_t modelindex, zt_tvek* vekclass, int32_t labelinstall, int32_t labeluninstall,
                                int32_t labelmanage, int32_t ax, int32_t ay, int32_t az, float x, float y, float z);
// Runs the uninstall label and marks the projectile deleted; the base frees it at the end of the
// frame's manage passes.
void zt_projectile_delete(zt_tactor* projectile);
int zt_projectile_ginstall(zt_tvek* vekclass);
