// Script bindings of lights: each reads the light from argument 0 (a null one is reported, except
// where a binding says otherwise), its further arguments by position, writes out-results back
// into the script's variables and answers an int, a float or a pointer.
#include "engine/level/zt_light.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_light";

// The caller passes its own line in, so the report of a null light names the binding's place.
// Bindings made from one template share that template's line.
zt_tlight* lightargument(int line) { return zt_vek_requiredargument<zt_tlight>(0, kFile, line); }

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;
using zt_vekbindtemplates::text;

// Script-only operations on the record.
int32_t getcurrentsector(zt_tlight* light) { return light->currentsector; }
// Takes the light unchecked; act has turned a null one away before. It clears the one bit and
// keeps the others: flags 22 (2 + 4 + 16) become 6.
void unsetambient(zt_tlight* light) { light->flag &= ~ZT_LIGHT_FLAGAMBIENT; }
// The mask alone would give 16; the test turns it into the 1 that the script expects.
int isambient(zt_tlight* light) { return (light->flag & ZT_LIGHT_FLAGAMBIENT) != 0 ? 1 : 0; }

// (light) → the getter's answer, 0 (null) for a null light.
template <auto get>
int answer()
{
    // The getter is a template argument, so each instantiation is a function without parameters,
    // which is what the binding table holds.
    zt_tlight* light = lightargument(__LINE__);
    return light != nullptr ? get(light) : 0;
}

template <auto get>
void* pointer()
{
    // With zt_light_copy the pointer is a new light that the script must free. The other getters
    // used here give out what the record itself holds.
    zt_tlight* light = lightargument(__LINE__);
    return light != nullptr ? get(light) : nullptr;
}

// (light) → 0 or 1; a null light answers 0 without a report.
template <auto test>
int flag()
{
    // Reads the argument directly instead of through lightargument, which is what keeps a null
    // light quiet.
    zt_tlight* light = zt_vek_argumentpointer<zt_tlight>(0);
    return light != nullptr ? test(light) : 0;
}

// (light) → 0, the operation done.
template <auto operation>
int act()
{
    // With zt_light_free as the operation the light is gone afterwards. The script's own variable
    // still has the old address and must not be passed again.
    if (zt_tlight* light = lightargument(__LINE__))
        operation(light);
    return 0;
}

// Out-values into arguments 1 to 3.
void writeback(float a, float b, float c) { zt_vek_setargumentfloats(1, {a, b, c}); }
// The type of the three values picks between this and the float form, so T in three must be the
// getter's out-parameter type.
void writeback(int32_t a, int32_t b, int32_t c) { zt_vek_setargumentints(1, {a, b, c}); }

// (light, &x, &y, &z) → 0, the three values written back.
template <typename T, auto get>
int three()
{
    zt_tlight* light = lightargument(__LINE__);
    // Leaves before the write-back, so a null light keeps the script's three variables as they
    // were instead of setting them to zero.
    if (light == nullptr)
        return 0;
    T a, b, c;
    get(light, &a, &b, &c);
    // Argument 0 is the light, so the results land in arguments 1, 2 and 3.
    writeback(a, b, c);
    return 0;
}

// (light, x, y, z) → 0.
template <auto set>
int setpoint()
{
    // Serves both position setters: setfirstpos moves the placed and the current position, setpos
    // the current one alone.
    if (zt_tlight* light = lightargument(__LINE__))
        set(light, f(1), f(2), f(3));
    return 0;
}

void* zt_glight_new() { return zt_light_new(); }
// There is no light to check here: argument 0 is the file name.
void* zt_glight_load() { return zt_light_load(text(zt_tvekstringargument(0))); }
void* zt_glight_loadchunck() { return zt_light_loadchunck(i(0), i(1), i(2)); }

// Has its own function because answer returns an int and would cut a radius of 2.5 to 2.
float zt_glight_getradius()
{
    zt_tlight* light = lightargument(__LINE__);
    return light != nullptr ? zt_light_getradius(light) : 0.0f;
}

int zt_glight_setparentclass()
{
    // Argument 2 is an address used as a function; it must be one that takes a single void
    // pointer, since the record later calls it to delete the handle.
    if (zt_tlight* light = lightargument(__LINE__))
        zt_light_setparentclass(light, zt_vek_argumentvoid(1),
                                reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_glight_save()
{
    zt_tlight* light = lightargument(__LINE__);
    return light != nullptr ? zt_light_save(light, text(zt_tvekstringargument(1))) : 0;
}

// A null light writes an empty chunk.
int zt_glight_savechunck()
{
    // Null is a valid value here, so it is read without a report and passed on.
    zt_light_savechunck(zt_vek_argumentpointer<zt_tlight>(0), i(1));
    return 0;
}

// The light and the source are each reported when null.
int zt_glight_merge()
{
    // Both arguments are read before either is tested, so a call with two nulls gives two reports.
    zt_tlight* light = lightargument(__LINE__);
    zt_tlight* source = zt_vek_requiredargument<zt_tlight>(1, kFile, __LINE__);
    if (light != nullptr && source != nullptr)
        zt_light_merge(light, source);
    return 0;
}

int zt_glight_setname()
{
    if (zt_tlight* light = lightargument(__LINE__))
        zt_light_setname(light, text(zt_tvekstringargument(1)));
    return 0;
}

int zt_glight_setfield()
{
    // A null field changes nothing, and the field replaced is not freed: a script that wants it
    // gone must fetch it first.
    if (zt_tlight* light = lightargument(__LINE__))
        zt_light_setfield(light, zt_vek_argumentpointer<zt_tfield>(1));
    return 0;
}

int zt_glight_setradius()
{
    if (zt_tlight* light = lightargument(__LINE__))
        zt_light_setradius(light, f(1));
    return 0;
}

int zt_glight_setcolor()
{
    if (zt_tlight* light = lightargument(__LINE__))
        zt_light_setcolor(light, i(1), i(2), i(3));
    return 0;
}
} // namespace

int zt_light_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with its function. A plain operation on a light takes act, a
    // yes-or-no test flag, a pointer getter pointer; one with further arguments needs setpoint,
    // three or its own function.
    static const zt_tvekbinding bindings[] = {
        {"zt_light_getname", pointer<zt_light_getname>},
        {"zt_light_getparentclass", pointer<zt_light_getparentclass>},
        {"zt_light_new", zt_glight_new},
        {"zt_light_load", zt_glight_load},
        {"zt_light_loadchunck", zt_glight_loadchunck},
        {"zt_light_copy", pointer<zt_light_copy>},
        {"zt_light_getfield", pointer<zt_light_getfield>},
        {"zt_light_getradius", zt_glight_getradius},
        {"zt_light_setparentclass", zt_glight_setparentclass},
        {"zt_light_save", zt_glight_save},
        {"zt_light_savechunck", zt_glight_savechunck},
        {"zt_light_free", act<zt_light_free>},
        {"zt_light_merge", zt_glight_merge},
        {"zt_light_setname", zt_glight_setname},
        {"zt_light_setfield", zt_glight_setfield},
        {"zt_light_getcurrentsector", answer<getcurrentsector>},
        {"zt_light_disable", act<zt_light_disable>},
        {"zt_light_enable", act<zt_light_enable>},
        {"zt_light_isenabled", flag<zt_light_isenabled>},
        {"zt_light_setworld", act<zt_light_setworld>},
        {"zt_light_unsetworld", act<zt_light_unsetworld>},
        {"zt_light_isworld", flag<zt_light_isworld>},
        {"zt_light_setactor", act<zt_light_setactor>},
        {"zt_light_unsetactor", act<zt_light_unsetactor>},
        {"zt_light_isactor", flag<zt_light_isactor>},
        {"zt_light_setshadow", act<zt_light_setshadow>},
        {"zt_light_unsetshadow", act<zt_light_unsetshadow>},
        {"zt_light_isshadow", flag<zt_light_isshadow>},
        {"zt_light_setambient", act<zt_light_setambient>},
        {"zt_light_unsetambient", act<unsetambient>},
        {"zt_light_isambient", flag<isambient>},
        {"zt_light_getfirstpos", three<float, zt_light_getfirstpos>},
        {"zt_light_setfirstpos", setpoint<zt_light_setfirstpos>},
        {"zt_light_getpos", three<float, zt_light_getpos>},
        {"zt_light_setpos", setpoint<zt_light_setpos>},
        {"zt_light_setradius", zt_glight_setradius},
        {"zt_light_getcolor", three<int32_t, zt_light_getcolor>},
        {"zt_light_setcolor", zt_glight_setcolor},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
