// Script bindings of projectiles. Creation checks nothing itself: a projectile needs an installed
// base and a model index of its models, and may have no class.
#include "engine/level/zt_weapon.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_projectile";

using namespace zt_vekbindtemplates;

int zt_gprojectile_ginstall() { return zt_vek_ginstallbinding(zt_projectile_ginstall, kFile, __LINE__); }

int zt_gprojectile_delete()
{
    zt_projectile_delete(zt_vek_requiredargument<zt_tactor>(0, kFile, __LINE__));
    return 0;
}

// (model index, class, install, uninstall, manage, x, y, z, angle x, y, z): the position comes
// before the angles in scripts.
void* zt_gprojectile_create()
{
    return zt_projectile_create(i(0), p<zt_tvek>(1), i(2), i(3), i(4), i(8), i(9), i(10), f(5), f(6), f(7));
}
} // namespace

int zt_projectile_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_projectile_ginstall", zt_gprojectile_ginstall},
        {"zt_projectile_delete", zt_gprojectile_delete},
        {"zt_projectile_create", zt_gprojectile_create},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
