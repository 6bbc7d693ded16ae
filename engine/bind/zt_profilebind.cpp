/*
 * Lets scripts drive the profiler: create elements, time or count them, and read or draw the
 * results. A wrapper converts the script's positional arguments, makes the matching profiler call
 * and returns its result, or 0 when there is none. Elements are addressed by the index in argument
 * 0, except at creation and name lookup, which take a name. The profiler holds all the state;
 * zt_profile_ginstall publishes the wrappers.
 */
#include "engine/bind/zt_profilebind.hpp"

#include "engine/files/zt_profile.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: indexes, counts and types as ints, names and texts as strings.

namespace {
// Only this constant is local to the file. The wrappers are declared in the header and keep
// external linkage, so other C++ code can call them too.
constexpr const char kFile[] = "zt_profile.cpp";
} // namespace

int zt_gprofile_ginstall() { return zt_vek_ginstallbinding(zt_profile_ginstall, kFile, __LINE__); }

int zt_gprofile_install()
{
    zt_profile_install();
    return 0;
}

int zt_gprofile_uninstall()
{
    zt_profile_uninstall();
    return 0;
}

int zt_gprofile_insertelement()
{
    // The holder object must outlive the call that uses its text. The script gets 0 back and not
    // the index of the new element.
    zt_tvekstringargument name(0);
    zt_profile_insertelement(name.text, zt_vek_argumentint(1));
    return 0;
}

// The temporary holding the name is destroyed only after the lookup has returned.
int zt_gprofile_getnamedelement() { return zt_profile_getnamedelement(zt_tvekstringargument(0).text); }
int zt_gprofile_getelementvalue() { return zt_profile_getelementvalue(zt_vek_argumentint(0)); }

int zt_gprofile_beginelementtime()
{
    zt_profile_beginelementtime(zt_vek_argumentint(0));
    return 0;
}

int zt_gprofile_endelementtime()
{
    zt_profile_endelementtime(zt_vek_argumentint(0));
    return 0;
}

int zt_gprofile_addelementcount()
{
    zt_profile_addelementcount(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_gprofile_setelementcount()
{
    zt_profile_setelementcount(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_gprofile_setelementstring()
{
    zt_tvekstringargument text(1);
    zt_profile_setelementstring(zt_vek_argumentint(0), text.text);
    return 0;
}

// Argument 1 is the script's 512-byte buffer.
int zt_gprofile_generatedisplaystring()
{
    // The buffer is checked before the profiler is called, so a null one is reported and nothing
    // is formatted. The result is 0 in both cases and does not tell the script which one happened.
    auto* dst = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    if (dst != nullptr)
        zt_profile_generatedisplaystring(zt_vek_argumentint(0), dst);
    return 0;
}

int zt_gprofile_clear()
{
    zt_profile_clear();
    return 0;
}

int zt_gprofile_enable()
{
    zt_profile_enable();
    return 0;
}

int zt_gprofile_disable()
{
    zt_profile_disable();
    return 0;
}

int zt_gprofile_isenabled() { return zt_profile_isenabled(); }

int zt_gprofile_lock()
{
    zt_profile_lock();
    return 0;
}

int zt_gprofile_unlock()
{
    zt_profile_unlock();
    return 0;
}

int zt_gprofile_display2d()
{
    zt_profile_display2d();
    return 0;
}

int zt_gprofile_fastdisplay3d()
{
    zt_profile_fastdisplay3d();
    return 0;
}

int zt_gprofile_display3d()
{
    zt_profile_display3d();
    return 0;
}

int zt_gprofile_getnbelement() { return zt_profile_getnbelement(); }

void* zt_gprofile_getelementname()
{
    // An index without an element gives a null pointer and no report. Otherwise the script
    // receives the element's own name, not a copy, so writing through the pointer changes the
    // element.
    zt_tprofileelement* e = zt_profile_getelement(zt_vek_argumentint(0));
    return e != nullptr ? e->name : nullptr;
}

int zt_gprofile_getelementtype()
{
    const zt_tprofileelement* e = zt_profile_getelement(zt_vek_argumentint(0));
    // The 0 for a missing element keeps the null pointer from being read; it does not prove that
    // the element exists.
    return e != nullptr ? e->type : 0;
}

int zt_profile_ginstall(zt_tvek* vekclass)
{
    // The table is handed over without a separate count, so adding a row is enough to publish a
    // wrapper.
    static const zt_tvekbinding bindings[] = {
        {"zt_profile_ginstall", zt_gprofile_ginstall},
        {"zt_profile_install", zt_gprofile_install},
        {"zt_profile_uninstall", zt_gprofile_uninstall},
        {"zt_profile_insertelement", zt_gprofile_insertelement},
        {"zt_profile_getnamedelement", zt_gprofile_getnamedelement},
        {"zt_profile_getelementvalue", zt_gprofile_getelementvalue},
        {"zt_profile_beginelementtime", zt_gprofile_beginelementtime},
        {"zt_profile_endelementtime", zt_gprofile_endelementtime},
        {"zt_profile_addelementcount", zt_gprofile_addelementcount},
        {"zt_profile_setelementcount", zt_gprofile_setelementcount},
        {"zt_profile_setelementstring", zt_gprofile_setelementstring},
        {"zt_profile_generatedisplaystring", zt_gprofile_generatedisplaystring},
        {"zt_profile_clear", zt_gprofile_clear},
        {"zt_profile_display2d", zt_gprofile_display2d},
        {"zt_profile_fastdisplay3d", zt_gprofile_fastdisplay3d},
        {"zt_profile_display3d", zt_gprofile_display3d},
        {"zt_profile_enable", zt_gprofile_enable},
        {"zt_profile_disable", zt_gprofile_disable},
        {"zt_profile_isenabled", zt_gprofile_isenabled},
        {"zt_profile_lock", zt_gprofile_lock},
        {"zt_profile_unlock", zt_gprofile_unlock},
        {"zt_profile_getnbelement", zt_gprofile_getnbelement},
        {"zt_profile_getelementname", zt_gprofile_getelementname},
        {"zt_profile_getelementtype", zt_gprofile_getelementtype},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
