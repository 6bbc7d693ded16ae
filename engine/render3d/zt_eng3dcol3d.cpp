/*
 * Keeps one global record of a collision result and exposes it to scripts as getter and setter
 * pairs. Small templates take the field as a compile-time parameter, so each table entry becomes
 * an ordinary function without hand-written accessors. All of them work on the same record, so a
 * value set by a script is what later readers see.
 */
#include "engine/render3d/zt_eng3dcol3d.hpp"

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
// Serves only the int32_t fields; the float fields go through the vector templates.
template <int32_t zt_teng3dcol3dinfo::*Field>
int get()
{
    return ptr_teng3dcol3dinfo.*Field;
}

template <int32_t zt_teng3dcol3dinfo::*Field>
int set()
{
    // The script's argument is stored as given, without a range check.
    ptr_teng3dcol3dinfo.*Field = zt_vek_argumentint(0);
    return 0;
}

// A vector of the record (position or normal) written into or read from arguments 0 to 2.
template <float zt_teng3dcol3dinfo::*X, float zt_teng3dcol3dinfo::*Y, float zt_teng3dcol3dinfo::*Z>
int getvector()
{
    const auto& c = ptr_teng3dcol3dinfo;
    // The three values go back through arguments 0 to 2; the function's own result is just 0.
    zt_eng3d_setargumentfloats(0, {c.*X, c.*Y, c.*Z});
    return 0;
}

template <float zt_teng3dcol3dinfo::*X, float zt_teng3dcol3dinfo::*Y, float zt_teng3dcol3dinfo::*Z>
int setvector()
{
    auto& c = ptr_teng3dcol3dinfo;
    c.*X = zt_vek_argumentfloat(0);
    c.*Y = zt_vek_argumentfloat(1);
    c.*Z = zt_vek_argumentfloat(2);
    return 0;
}
} // namespace

zt_teng3dcol3dinfo ptr_teng3dcol3dinfo = {};

// Value initialisation zeroes every field, leaving a type of 0, which is none of the listed kinds
// of hit.
void zt_eng3d_clearcol3dinfo() { ptr_teng3dcol3dinfo = {}; }

int zt_eng3dcol3d_ginstall(zt_tvek* vekclass)
{
    using c = zt_teng3dcol3dinfo;
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_getcol3dtype", get<&c::type>},
        {"zt_eng3d_setcol3dtype", set<&c::type>},
        {"zt_eng3d_getcol3dactor", get<&c::actor>},
        {"zt_eng3d_setcol3dactor", set<&c::actor>},
        {"zt_eng3d_getcol3deventbox", get<&c::eventbox>},
        {"zt_eng3d_setcol3deventbox", set<&c::eventbox>},
        {"zt_eng3d_getcol3dsector", get<&c::sector>},
        {"zt_eng3d_setcol3dsector", set<&c::sector>},
        {"zt_eng3d_getcol3dobj3d", get<&c::obj3d>},
        {"zt_eng3d_setcol3dobj3d", set<&c::obj3d>},
        {"zt_eng3d_getcol3dface", get<&c::face>},
        {"zt_eng3d_setcol3dface", set<&c::face>},
        {"zt_eng3d_getcol3dpos", getvector<&c::posx, &c::posy, &c::posz>},
        {"zt_eng3d_setcol3dpos", setvector<&c::posx, &c::posy, &c::posz>},
        {"zt_eng3d_getcol3dnorm", getvector<&c::normx, &c::normy, &c::normz>},
        {"zt_eng3d_setcol3dnorm", setvector<&c::normx, &c::normy, &c::normz>},
    };
    // Each name is tied to its template instance here, so a new field needs both its entries in
    // this table.
    return zt_vek_registerbindings(vekclass, bindings);
}
