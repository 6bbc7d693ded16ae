// Script bindings of weapons: each reads the weapon from argument 0 (a null one is reported),
// its further arguments by position and answers an int or a pointer. The fields that the engine
// only keeps for scripts (id, user pointer, actor, automaton, actor link, counts) are read and
// written directly.
#include "engine/core/zt_str.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_weapon";

using namespace zt_vekbindtemplates;

zt_tweapon* weapon() { return zt_vek_requiredargument<zt_tweapon>(0, kFile, __LINE__); }

// (weapon, pointer) → 0, the typed field set.
template <auto field, typename T>
int setpointer()
{
    if (zt_tweapon* w = weapon())
        w->*field = p<T>(1);
    return 0;
}

// The name is the record itself (its first field).
char* getname(zt_tweapon* w) { return w->name; }
void setname(zt_tweapon* w, const char* name) { zt_str_copy(w->name, name); }

// The initial count is also the count left.
void setnbfirstproj(zt_tweapon* w, int32_t count)
{
    w->nbfirstproj = count;
    w->nbproj = count;
}

void setparentclass(zt_tweapon* w, void* handle, void* free)
{
    w->parentclass = handle;
    w->parentclassfree = reinterpret_cast<void (*)(void*)>(free);
}

int zt_gweapon_ginstall() { return zt_vek_ginstallbinding(zt_weapon_ginstall, kFile, __LINE__); }

int zt_gweapon_setname()
{
    if (zt_tweapon* w = weapon())
        setname(w, zt_tvekstringargument(1).text);
    return 0;
}

// (weapon, x, y, z, a, b, c): the floats come first in scripts.
int zt_gweapon_fire()
{
    if (zt_tweapon* w = weapon())
        zt_weapon_fire(w, i(4), i(5), i(6), f(1), f(2), f(3));
    return 0;
}
} // namespace

int zt_weapon_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_weapon_ginstall", zt_gweapon_ginstall},
        {"zt_weapon_setparentclass", act<weapon, setparentclass, p<void>, p<void>>},
        {"zt_weapon_setname", zt_gweapon_setname},
        {"zt_weapon_getid", intfield<weapon, &zt_tweapon::id>},
        {"zt_weapon_setid", setintfield<weapon, &zt_tweapon::id>},
        {"zt_weapon_setuserpointer", setpointerfield<weapon, &zt_tweapon::userpointer>},
        {"zt_weapon_setptractor", setpointer<&zt_tweapon::actor, zt_tactor>},
        {"zt_weapon_setptrautomat", setpointer<&zt_tweapon::automat, zt_tautomat>},
        {"zt_weapon_setactorlink", setpointerfield<weapon, &zt_tweapon::actorlink>},
        {"zt_weapon_getnbfirstproj", intfield<weapon, &zt_tweapon::nbfirstproj>},
        {"zt_weapon_setnbfirstproj", act<weapon, setnbfirstproj, i>},
        {"zt_weapon_getnbproj", intfield<weapon, &zt_tweapon::nbproj>},
        {"zt_weapon_setnbproj", setintfield<weapon, &zt_tweapon::nbproj>},
        {"zt_weapon_install", act<weapon, zt_weapon_install>},
        {"zt_weapon_uninstall", act<weapon, zt_weapon_uninstall>},
        {"zt_weapon_fire", zt_gweapon_fire},
        {"zt_weapon_enable", act<weapon, zt_weapon_enable>},
        {"zt_weapon_disable", act<weapon, zt_weapon_disable>},
        {"zt_weapon_isenabled", answer<weapon, zt_weapon_isenabled>},
        {"zt_weapon_getparentclass", pointerfield<weapon, &zt_tweapon::parentclass>},
        {"zt_weapon_getname", pointer<weapon, getname>},
        {"zt_weapon_getuserpointer", pointerfield<weapon, &zt_tweapon::userpointer>},
        {"zt_weapon_getptractor", pointerfield<weapon, &zt_tweapon::actor>},
        {"zt_weapon_getptrautomat", pointerfield<weapon, &zt_tweapon::automat>},
        {"zt_weapon_getactorlink", pointerfield<weapon, &zt_tweapon::actorlink>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
