// Script bindings of event boxes: each reads the box from argument 0 (a null one is reported,
// except where a binding says otherwise), its further arguments by position, writes out-results
// back into the script's variables and answers an int, a float or a pointer.
#include "engine/level/zt_eventbox.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source, as its other file does.
constexpr const char kFile[] = "zt_eventbox.cpp";

zt_teventbox* boxargument(int line) { return zt_vek_requiredargument<zt_teventbox>(0, kFile, line); }

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;

// (box) → the getter's answer, 0 (null) for a null box.
template <auto get>
int answer()
{
    zt_teventbox* box = boxargument(__LINE__);
    return box != nullptr ? static_cast<int>(get(box)) : 0;
}

template <auto get>
void* pointer()
{
    zt_teventbox* box = boxargument(__LINE__);
    return box != nullptr ? get(box) : nullptr;
}

// (box) → 0, the operation done.
template <auto operation>
int act()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        operation(box);
    return 0;
}

// (box, int) → 0.
template <auto set>
int store()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        set(box, i(1));
    return 0;
}

// (box, x, y, z) → 0.
template <auto set>
int storefloats()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        set(box, f(1), f(2), f(3));
    return 0;
}

// (box, &x, &y, &z) → 0, the three values written back.
template <auto get>
int getfloats()
{
    zt_teventbox* box = boxargument(__LINE__);
    if (box == nullptr)
        return 0;
    float x, y, z;
    get(box, &x, &y, &z);
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// The current centre, which scripts alone read and move.
void getpos(zt_teventbox* box, float* x, float* y, float* z)
{
    *x = box->pos[0];
    *y = box->pos[1];
    *z = box->pos[2];
}

void setpos(zt_teventbox* box, float x, float y, float z)
{
    box->pos[0] = x;
    box->pos[1] = y;
    box->pos[2] = z;
}

// The world sector that holds the current centre, -1 when none.
int32_t getcurrentsector(zt_teventbox* box) { return box->currentsector; }

int zt_geventbox_ginstall() { return zt_vek_ginstallbinding(zt_eventbox_ginstall, kFile, __LINE__); }

int zt_geventbox_setparentclass()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        zt_eventbox_setparentclass(box, zt_vek_argumentvoid(1),
                                   reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

// A null box saves nothing and is not reported.
// A null box writes nothing.
int zt_geventbox_save()
{
    zt_teventbox* box = zt_vek_argumentpointer<zt_teventbox>(0);
    return box != nullptr ? zt_eventbox_save(box, zt_tvekstringargument(1).text) : 0;
}

// A null box writes an empty chunk.
int zt_geventbox_savechunck()
{
    zt_eventbox_savechunck(zt_vek_argumentpointer<zt_teventbox>(0), i(1));
    return 0;
}

int zt_geventbox_setname()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        zt_eventbox_setname(box, zt_tvekstringargument(1).text);
    return 0;
}

int zt_geventbox_setfield()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        zt_eventbox_setfield(box, zt_vek_argumentpointer<zt_tfield>(1));
    return 0;
}

// (box, &angle x, &angle y, &angle z).
int zt_geventbox_getang()
{
    zt_teventbox* box = boxargument(__LINE__);
    if (box == nullptr)
        return 0;
    int32_t ax, ay, az;
    zt_eventbox_getang(box, &ax, &ay, &az);
    zt_vek_setargumentints(1, {ax, ay, az});
    return 0;
}

int zt_geventbox_setang()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        zt_eventbox_setang(box, i(1), i(2), i(3));
    return 0;
}

int zt_geventbox_setradius()
{
    if (zt_teventbox* box = boxargument(__LINE__))
        zt_eventbox_setradius(box, f(1));
    return 0;
}

// (box, from x, y, z, to x, y, z, radius, steps): the radius is not used.
int zt_geventbox_test()
{
    zt_teventbox* box = boxargument(__LINE__);
    return box != nullptr ? zt_eventbox_test(box, f(1), f(2), f(3), f(4), f(5), f(6), i(8)) : 0;
}

using tsolidtest = int (*)(zt_teventbox*, int, float*, float*, float*, float*, float*, float*, float, float, float,
                           float);

// (box, mask, start or centre x, y, z, radius, &x, &y, &z, &normal x, &normal y, &normal z):
// arguments 6 to 8 are the moving point, written back with the normal.
template <tsolidtest test>
int solid()
{
    zt_teventbox* box = boxargument(__LINE__);
    if (box == nullptr)
        return 0;
    float x = f(6), y = f(7), z = f(8);
    float nx, ny, nz;
    const int hit = test(box, i(1), &x, &y, &z, &nx, &ny, &nz, f(2), f(3), f(4), f(5));
    zt_vek_setargumentfloats(6, {x, y, z, nx, ny, nz});
    return hit;
}

void* zt_geventbox_new() { return zt_eventbox_new(); }
void* zt_geventbox_load() { return zt_eventbox_load(zt_tvekstringargument(0).text); }
void* zt_geventbox_loadchunck() { return zt_eventbox_loadchunck(i(0), i(1), i(2)); }

float zt_geventbox_getradius()
{
    zt_teventbox* box = boxargument(__LINE__);
    return box != nullptr ? zt_eventbox_getradius(box) : 0.0f;
}
} // namespace

int zt_eventbox_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eventbox_ginstall", zt_geventbox_ginstall},
        {"zt_eventbox_setparentclass", zt_geventbox_setparentclass},
        {"zt_eventbox_save", zt_geventbox_save},
        {"zt_eventbox_savechunck", zt_geventbox_savechunck},
        {"zt_eventbox_free", act<zt_eventbox_free>},
        {"zt_eventbox_setname", zt_geventbox_setname},
        {"zt_eventbox_setfield", zt_geventbox_setfield},
        {"zt_eventbox_getcurrentsector", answer<getcurrentsector>},
        {"zt_eventbox_enable", act<zt_eventbox_enable>},
        {"zt_eventbox_disable", act<zt_eventbox_disable>},
        {"zt_eventbox_isenabled", answer<zt_eventbox_isenabled>},
        {"zt_eventbox_getfirstpos", getfloats<zt_eventbox_getfirstpos>},
        {"zt_eventbox_setfirstpos", storefloats<zt_eventbox_setfirstpos>},
        {"zt_eventbox_getpos", getfloats<getpos>},
        {"zt_eventbox_setpos", storefloats<setpos>},
        {"zt_eventbox_gettype", answer<zt_eventbox_gettype>},
        {"zt_eventbox_settype", store<zt_eventbox_settype>},
        {"zt_eventbox_setradius", zt_geventbox_setradius},
        {"zt_eventbox_getsize", getfloats<zt_eventbox_getsize>},
        {"zt_eventbox_setsize", storefloats<zt_eventbox_setsize>},
        {"zt_eventbox_getang", zt_geventbox_getang},
        {"zt_eventbox_setang", zt_geventbox_setang},
        {"zt_eventbox_getcollisionid", answer<zt_eventbox_getcollisionid>},
        {"zt_eventbox_setcollisionid", store<zt_eventbox_setcollisionid>},
        {"zt_eventbox_test", zt_geventbox_test},
        {"zt_eventbox_testcol3dcylinder", solid<zt_eventbox_testcol3dcylinder>},
        {"zt_eventbox_testcol3dsphere", solid<zt_eventbox_testcol3dsphere>},
        {"zt_eventbox_getparentclass", pointer<zt_eventbox_getparentclass>},
        {"zt_eventbox_new", zt_geventbox_new},
        {"zt_eventbox_load", zt_geventbox_load},
        {"zt_eventbox_loadchunck", zt_geventbox_loadchunck},
        {"zt_eventbox_copy", pointer<zt_eventbox_copy>},
        {"zt_eventbox_getname", pointer<zt_eventbox_getname>},
        {"zt_eventbox_getfield", pointer<zt_eventbox_getfield>},
        {"zt_eventbox_getradius", zt_geventbox_getradius},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
