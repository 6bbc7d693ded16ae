// Weapons: the labels of the script class that implements a weapon, run with the cloned variables
// of the weapon's actor. The engine keeps the weapon's state; what a shot does is the script's.
#include "engine/level/zt_weapon.hpp"

#include <span>

#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vekclass.hpp"

namespace {
// The weapon's actor when it has a class to run labels in, else null.
zt_tactor* scriptedactor(const zt_tweapon* weapon)
{
    return weapon != nullptr && weapon->actor != nullptr && weapon->actor->vekclass != nullptr ? weapon->actor
                                                                                               : nullptr;
}

// Runs the label of that name in the actor's class; nothing when the class has no such label.
void runnamed(zt_tactor* actor, const char* label, std::span<const zt_tlabelarg> arguments = {})
{
    zt_base_runactorlabel(actor, zt_vek_getlabeladress(actor->vekclass, label), arguments);
}

// Gives the disabled bit of a weapon that has an actor the value wanted and runs the label of
// the change; nothing when the bit has that value already.
void setdisabled(zt_tweapon* weapon, bool disabled, int32_t zt_tweapon::*label)
{
    if (weapon == nullptr || weapon->actor == nullptr || ((weapon->flag & ZT_WEAPON_FLAGDISABLED) != 0) == disabled)
        return;
    weapon->flag ^= ZT_WEAPON_FLAGDISABLED;
    if (scriptedactor(weapon) != nullptr)
        zt_base_runactorlabel(weapon->actor, weapon->*label);
}
} // namespace

// The label receives x, y, z, a, b, c in that push order.
void zt_weapon_fire(zt_tweapon* weapon, int32_t a, int32_t b, int32_t c, float x, float y, float z)
{
    zt_tactor* actor = scriptedactor(weapon);
    if (actor == nullptr || (weapon->flag & ZT_WEAPON_FLAGDISABLED) != 0)
        return;
    const zt_tlabelarg arguments[] = {zt_tlabelarg::real(x),    zt_tlabelarg::real(y),    zt_tlabelarg::real(z),
                                      zt_tlabelarg::integer(a), zt_tlabelarg::integer(b), zt_tlabelarg::integer(c)};
    zt_base_runactorlabel(actor, weapon->labelfire, arguments);
}

void zt_weapon_install(zt_tweapon* weapon)
{
    zt_tactor* actor = scriptedactor(weapon);
    if (actor == nullptr)
        return;
    weapon->labelfire = zt_vek_getlabeladress(actor->vekclass, "weapon_fire");
    weapon->labelenable = zt_vek_getlabeladress(actor->vekclass, "weapon_enable");
    weapon->labeldisable = zt_vek_getlabeladress(actor->vekclass, "weapon_disable");
    const zt_tlabelarg arguments[] = {zt_tlabelarg::pointer(weapon)};
    runnamed(actor, "weapon_install", arguments);
}

void zt_weapon_uninstall(zt_tweapon* weapon)
{
    if (zt_tactor* actor = scriptedactor(weapon))
        runnamed(actor, "weapon_uninstall");
}

void zt_weapon_enable(zt_tweapon* weapon) { setdisabled(weapon, false, &zt_tweapon::labelenable); }

void zt_weapon_disable(zt_tweapon* weapon) { setdisabled(weapon, true, &zt_tweapon::labeldisable); }

int zt_weapon_isenabled(zt_tweapon* weapon)
{
    return weapon != nullptr && (weapon->flag & ZT_WEAPON_FLAGDISABLED) == 0 ? 1 : 0;
}
