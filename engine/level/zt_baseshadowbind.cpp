// Script bindings of a level base's shadow records and of its base-wide shadow and
// level-of-detail settings: each reads the base from argument 0 (a null one is reported with the
// module's source and answers 0), its further arguments by position, and writes out-values back
// into the script's variables.
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_base";

// Callers pass their own __LINE__, so a report points at the binding that ran. The templates below
// are the exception: every instantiation of one template reports the same line.
zt_tbase* baseargument(int line) { return zt_vek_requiredargument<zt_tbase>(0, kFile, line); }

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;
// Only the address is handed over, with no length beside it, so the script's variable must already
// have room for the whole text.
char* buffer(int index) { return zt_vek_argumentpointer<char>(index); }

// (base, index) → the record getter's answer.
template <typename T, auto get>
T recordvalue()
{
    zt_tbase* base = baseargument(__LINE__);
    // T{} gives a null base the empty answer of the right type: a null pointer for the material
    // name, 0.0f for the distances, 0 for the render value.
    return base != nullptr ? get(base, i(1)) : T{};
}

// (base, index, value) → 0.
template <auto set>
int setrecordint()
{
    // The base is resolved first, so with a null base neither the index nor the value is read and
    // nothing is changed.
    if (zt_tbase* base = baseargument(__LINE__))
        set(base, i(1), i(2));
    return 0;
}

// (base, index, value) → 0, with the value read as a float. It stands apart from setrecordint
// because the reader, f or i, has to suit the type the record's setter takes.
template <auto set>
int setrecordfloat()
{
    if (zt_tbase* base = baseargument(__LINE__))
        set(base, i(1), f(2));
    return 0;
}

// The base-wide settings, read and written as they are.
template <auto field>
float getfloat()
{
    zt_tbase* base = baseargument(__LINE__);
    // The member pointer is a template argument, so each field gets a function of its own without
    // parameters, as the other bindings have.
    return base != nullptr ? base->*field : 0.0f;
}

// (base, value) → 0. There is no index here, so the value sits in argument 1, where the record
// setters expect it in argument 2.
template <auto field>
int setfloat()
{
    if (zt_tbase* base = baseargument(__LINE__))
        base->*field = f(1);
    return 0;
}

template <auto field>
int getint()
{
    zt_tbase* base = baseargument(__LINE__);
    return base != nullptr ? base->*field : 0;
}

// (base, value) → 0, the integer counterpart of setfloat.
template <auto field>
int setint()
{
    if (zt_tbase* base = baseargument(__LINE__))
        base->*field = i(1);
    return 0;
}

// (base, &a, &r, &g, &b) → 0, the colour written into arguments 1 to 4.
template <auto field>
int getcolor()
{
    if (zt_tbase* base = baseargument(__LINE__)) {
        // The field must be an array of at least four integers in the order a, r, g, b; it decays
        // to a pointer to its first element.
        const int32_t* color = base->*field;
        zt_vek_setargumentints(1, {color[0], color[1], color[2], color[3]});
    }
    return 0;
}

// (base, a, r, g, b) → 0.
template <auto field>
int setcolor()
{
    // Argument 1 + k goes to element k, so a comes from argument 1 and b from argument 4, the same
    // order getcolor writes.
    if (zt_tbase* base = baseargument(__LINE__))
        for (int k = 0; k < 4; k++)
            (base->*field)[k] = i(1 + k);
    return 0;
}
} // namespace

// The script receives the getter's own pointer; no copy of the text is made here.
void* zt_gbase_getshadowmaterialname() { return recordvalue<char*, zt_base_getshadowmaterialname>(); }
float zt_gbase_getshadowdistancelod1() { return recordvalue<float, zt_base_getshadowdistancelod1>(); }
float zt_gbase_getshadowdistancelod2() { return recordvalue<float, zt_base_getshadowdistancelod2>(); }
// From here to the global getters the value is a field of the base itself, so no record index is
// read.
float zt_gbase_getdistancelod1() { return getfloat<&zt_tbase::distancelod1>(); }
float zt_gbase_getdistancelod2() { return getfloat<&zt_tbase::distancelod2>(); }
float zt_gbase_getglobalshadowprecision() { return getfloat<&zt_tbase::shadowprecision>(); }
float zt_gbase_getglobalshadowdistancelod1() { return getfloat<&zt_tbase::shadowdistancelod1>(); }
float zt_gbase_getglobalshadowdistancelod2() { return getfloat<&zt_tbase::shadowdistancelod2>(); }

// (base, string, string) → 0. The string arguments are temporaries that last until the full call
// has ended, so their text can be used during the call but must not be kept here.
int zt_gbase_insertshadow()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_insertshadow(base, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text);
    return 0;
}

int zt_gbase_deleteshadow()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_deleteshadow(base, i(1));
    return 0;
}

// Takes no index, unlike the deletion above: the call is given only the base.
int zt_gbase_freeshadow()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_freeshadow(base);
    return 0;
}

int zt_gbase_getnbshadow()
{
    zt_tbase* base = baseargument(__LINE__);
    return base != nullptr ? zt_base_getnbshadow(base) : 0;
}

// The names are copied into the text buffers passed as arguments 2 and 3.
int zt_gbase_getshadowname()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_getshadowname(base, i(1), buffer(2), buffer(3));
    return 0;
}

int zt_gbase_setshadowname()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setshadowname(base, i(1), zt_tvekstringargument(2).text, zt_tvekstringargument(3).text);
    return 0;
}

// (base, string, string) → the index as the lookup answers it; a null base answers 0.
int zt_gbase_getshadowindex()
{
    zt_tbase* base = baseargument(__LINE__);
    return base != nullptr ? zt_base_getshadowindex(base, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text)
                           : 0;
}

int zt_gbase_setshadowmaterialname()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setshadowmaterialname(base, i(1), zt_tvekstringargument(2).text);
    return 0;
}

int zt_gbase_getshadowrender() { return recordvalue<int32_t, zt_base_getshadowrender>(); }
int zt_gbase_setshadowrender() { return setrecordint<zt_base_setshadowrender>(); }

int zt_gbase_getshadowpos()
{
    if (zt_tbase* base = baseargument(__LINE__)) {
        float x, y, z;
        zt_base_getshadowpos(base, i(1), &x, &y, &z);
        // Argument 1 holds the index, so the out-values start at 2: x goes to argument 2, y to 3
        // and z to 4.
        zt_vek_setargumentfloats(2, {x, y, z});
    }
    return 0;
}

int zt_gbase_setshadowpos()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setshadowpos(base, i(1), f(2), f(3), f(4));
    return 0;
}

int zt_gbase_getshadowang()
{
    if (zt_tbase* base = baseargument(__LINE__)) {
        int32_t ax, ay, az;
        zt_base_getshadowang(base, i(1), &ax, &ay, &az);
        // Angles are integers, unlike positions, and so go back through the integer writer.
        zt_vek_setargumentints(2, {ax, ay, az});
    }
    return 0;
}

int zt_gbase_setshadowang()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setshadowang(base, i(1), i(2), i(3), i(4));
    return 0;
}

int zt_gbase_getshadowcolor()
{
    if (zt_tbase* base = baseargument(__LINE__)) {
        int32_t a, r, g, b;
        zt_base_getshadowcolor(base, i(1), &a, &r, &g, &b);
        // The colour lands in arguments 2 to 5, one place further than in getcolor, because the
        // record index comes first.
        zt_vek_setargumentints(2, {a, r, g, b});
    }
    return 0;
}

int zt_gbase_setshadowcolor()
{
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setshadowcolor(base, i(1), i(2), i(3), i(4), i(5));
    return 0;
}

int zt_gbase_setshadowdistancelod1() { return setrecordfloat<zt_base_setshadowdistancelod1>(); }
int zt_gbase_setshadowdistancelod2() { return setrecordfloat<zt_base_setshadowdistancelod2>(); }
int zt_gbase_setdistancelod1() { return setfloat<&zt_tbase::distancelod1>(); }
int zt_gbase_setdistancelod2() { return setfloat<&zt_tbase::distancelod2>(); }
// The returned 0 carries no colour; the four components come back only through the script's
// variables.
int zt_gbase_getglobalshadowplanecolor() { return getcolor<&zt_tbase::shadowplanecolor>(); }
int zt_gbase_setglobalshadowplanecolor() { return setcolor<&zt_tbase::shadowplanecolor>(); }
int zt_gbase_getglobalshadowplanerender() { return getint<&zt_tbase::shadowplanerender>(); }
int zt_gbase_setglobalshadowplanerender() { return setint<&zt_tbase::shadowplanerender>(); }
int zt_gbase_getglobalshadowplanematerial() { return getint<&zt_tbase::shadowplanematerial>(); }
int zt_gbase_setglobalshadowplanematerial() { return setint<&zt_tbase::shadowplanematerial>(); }
int zt_gbase_getglobalshadowcolor() { return getcolor<&zt_tbase::shadowcolor>(); }
int zt_gbase_setglobalshadowcolor() { return setcolor<&zt_tbase::shadowcolor>(); }
int zt_gbase_getglobalshadowcollisionid() { return getint<&zt_tbase::shadowcollisionid>(); }
int zt_gbase_setglobalshadowcollisionid() { return setint<&zt_tbase::shadowcollisionid>(); }
int zt_gbase_setglobalshadowprecision() { return setfloat<&zt_tbase::shadowprecision>(); }
int zt_gbase_setglobalshadowdistancelod1() { return setfloat<&zt_tbase::shadowdistancelod1>(); }
int zt_gbase_setglobalshadowdistancelod2() { return setfloat<&zt_tbase::shadowdistancelod2>(); }
