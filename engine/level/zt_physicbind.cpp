// Script bindings of actor physics: each reads the record from argument 0 (a null one is
// reported with the module's source and the binding answers 0), its further arguments by
// position.
#include "engine/level/zt_physic.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_physic";

// Takes the line from the caller because __LINE__ expanded here would give the same number for
// every binding.
zt_tphysic* physicargument(int line) { return zt_vek_requiredargument<zt_tphysic>(0, kFile, line); }

// Makes the module's own installer callable from a script by passing it to the shared install
// helper.
int zt_gphysic_ginstall() { return zt_vek_ginstallbinding(zt_physic_ginstall, kFile, __LINE__); }

int zt_gphysic_setparentclass()
{
    // Argument 2 arrives as a plain pointer and is cast unchecked, so it must be the address of a
    // function taking one void*. zt_physic_free calls it later with argument 1.
    if (zt_tphysic* physic = physicargument(__LINE__))
        zt_physic_setparentclass(physic, zt_vek_argumentvoid(1),
                                 reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gphysic_install()
{
    // A null base is not installed, so the previous one stays in ptr_tglobalphysic.
    if (auto* base = zt_vek_requiredargument<zt_tbase>(0, kFile, __LINE__))
        zt_physic_install(base);
    return 0;
}

int zt_gphysic_uninstall()
{
    zt_physic_uninstall();
    return 0;
}

int zt_gphysic_free()
{
    // The script's own pointer to the record is invalid after this call.
    if (zt_tphysic* physic = physicargument(__LINE__))
        zt_physic_free(physic);
    return 0;
}

int zt_gphysic_setactor()
{
    // The actor is not read as a required argument, since null is a valid value here: it detaches
    // the current actor.
    if (zt_tphysic* physic = physicargument(__LINE__))
        zt_physic_setactor(physic, zt_vek_argumentpointer<zt_tactor>(1));
    return 0;
}

int zt_gphysic_gettype()
{
    zt_tphysic* physic = physicargument(__LINE__);
    // The 0 for a null record is also the type of a new record, so the answer alone does not tell
    // them apart.
    return physic != nullptr ? zt_physic_gettype(physic) : 0;
}

int zt_gphysic_settype()
{
    if (zt_tphysic* physic = physicargument(__LINE__))
        zt_physic_settype(physic, zt_vek_argumentint(1));
    return 0;
}

int zt_gphysic_setgravity()
{
    if (zt_tphysic* physic = physicargument(__LINE__))
        zt_physic_setgravity(physic, zt_vek_argumentfloat(1));
    return 0;
}

float zt_gphysic_getgravity()
{
    zt_tphysic* physic = physicargument(__LINE__);
    return physic != nullptr ? zt_physic_getgravity(physic) : 0.0f;
}

void* zt_gphysic_getparentclass()
{
    zt_tphysic* physic = physicargument(__LINE__);
    return physic != nullptr ? zt_physic_getparentclass(physic) : nullptr;
}

// Reads no argument, unlike the accessors. The script receives the record and has to hand it to
// zt_physic_free when done.
void* zt_gphysic_new() { return zt_physic_new(); }

void* zt_gphysic_getactor()
{
    zt_tphysic* physic = physicargument(__LINE__);
    return physic != nullptr ? zt_physic_getactor(physic) : nullptr;
}
} // namespace

int zt_physic_ginstall(zt_tvek* vekclass)
{
    // Pairs the name a script uses with its wrapper. The wrappers return int, float or void*, so
    // an entry must accept each of these. The table is static and outlives the call.
    // zt_physic_manage has no entry, so this table gives scripts no way to step a record.
    static const zt_tvekbinding bindings[] = {
        {"zt_physic_ginstall", zt_gphysic_ginstall},
        {"zt_physic_setparentclass", zt_gphysic_setparentclass},
        {"zt_physic_install", zt_gphysic_install},
        {"zt_physic_uninstall", zt_gphysic_uninstall},
        {"zt_physic_free", zt_gphysic_free},
        {"zt_physic_setactor", zt_gphysic_setactor},
        {"zt_physic_gettype", zt_gphysic_gettype},
        {"zt_physic_settype", zt_gphysic_settype},
        {"zt_physic_setgravity", zt_gphysic_setgravity},
        {"zt_physic_getgravity", zt_gphysic_getgravity},
        {"zt_physic_getparentclass", zt_gphysic_getparentclass},
        {"zt_physic_new", zt_gphysic_new},
        {"zt_physic_getactor", zt_gphysic_getactor},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
