// Script bindings of skins: each reads the skin (or the world, where it comes first) from argument
// 0 and reports a null one, reads its further arguments by position and answers an int, a float
// or a pointer. The weld accessors and the event frame are for scripts only.
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_skin.hpp"

namespace {
using namespace zt_vekbindtemplates;

constexpr const char kFile[] = "zt_skin";

template <typename T>
T* required(int index, int line)
{
    return zt_vek_requiredargument<T>(index, kFile, line);
}

zt_tskin* skinargument(int line) { return required<zt_tskin>(0, line); }
// The skin of the template bindings: a null one is reported at this line.
zt_tskin* skinrecord() { return skinargument(__LINE__); }

// (world, skin [, int]) → 0: the world and then the skin are required.
template <auto operation>
int worldact()
{
    auto* world = required<zt_tworld3d>(0, __LINE__);
    auto* skin = world != nullptr ? required<zt_tskin>(1, __LINE__) : nullptr;
    if (skin != nullptr)
        operation(world, skin);
    return 0;
}

int zt_gskin_ginstall() { return zt_vek_ginstallbinding(zt_skin_ginstall, kFile, __LINE__); }

void* zt_gskin_getparentclass()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_getparentclass(skin) : nullptr;
}

int zt_gskin_setparentclass()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_setparentclass(skin, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gskin_new() { return zt_skin_new(); }

void* zt_gskin_load()
{
    auto* world = required<zt_tworld3d>(0, __LINE__);
    if (world == nullptr)
        return nullptr;
    const zt_tvekstringargument name(1);
    const int size = zt_file_getsize(name.text);
    if (size <= 0)
        return nullptr;
    int file = -1;
    zt_file_open(name.text, &file, 1);
    if (file < 0)
        return nullptr;
    zt_tskin* skin = zt_skin_loadchunck(world, file, size, 0);
    zt_file_close(file);
    return skin;
}

void* zt_gskin_loadchunck()
{
    auto* world = required<zt_tworld3d>(0, __LINE__);
    return world != nullptr ? zt_skin_loadchunck(world, i(1), i(2), i(3)) : nullptr;
}

// A null skin is written as an empty chunk.
int zt_gskin_save()
{
    const zt_tvekstringargument name(1);
    return zt_filechunck_savefile(name.text, [](int file) { zt_skin_savechunck(p<zt_tskin>(0), file); });
}

int zt_gskin_savechunck()
{
    zt_skin_savechunck(p<zt_tskin>(0), i(1));
    return 0;
}

void* zt_gskin_copy()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_copy(skin) : nullptr;
}

void* zt_gskin_getscn3d()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_getscn3d(skin, i(1)) : nullptr;
}

int zt_gskin_process()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_process(skin, p<zt_tworld3d>(1), i(2), f(3), f(4), f(5), i(6), i(7), i(8), p<zt_teng3dmatrix>(9),
                        p<zt_tskin>(10), i(11), p<zt_tobj3d>(12), u(13), u(14), f(15), i(16));
    return 0;
}

int zt_gskin_setscn3d()
{
    auto* world = required<zt_tworld3d>(0, __LINE__);
    auto* skin = world != nullptr ? required<zt_tskin>(1, __LINE__) : nullptr;
    auto* scene = skin != nullptr ? required<zt_tscn3d>(2, __LINE__) : nullptr;
    if (scene != nullptr)
        zt_skin_setscn3d(world, skin, scene);
    return 0;
}

int zt_gskin_generatelod()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_generatelod(skin, p<zt_tworld3d>(1), p<zt_tscn3d>(2));
    return 0;
}

int zt_gskin_freelod()
{
    auto* world = required<zt_tworld3d>(0, __LINE__);
    auto* skin = world != nullptr ? required<zt_tskin>(1, __LINE__) : nullptr;
    if (skin != nullptr)
        zt_skin_freelod(world, skin, i(2));
    return 0;
}

// The weld (skin, level, weld) of a script accessor; null for any index out of range.
const zt_tskinweld* weldargument(const zt_tskin* skin)
{
    const int32_t lod = i(1), index = i(2);
    if (index < 0 || index >= zt_skin_getnbweld(skin, lod))
        return nullptr;
    return &skin->weld[lod][index];
}

const zt_tskinvertexlink* linkargument(const zt_tskin* skin)
{
    const zt_tskinweld* weld = weldargument(skin);
    if (weld == nullptr || i(3) < 0 || i(3) >= zt_xarray_getnbcell(weld->vertexlink))
        return nullptr;
    return static_cast<const zt_tskinvertexlink*>(zt_xarray_getcell(weld->vertexlink, i(3), 0));
}

template <int32_t zt_tskinweld::*field>
int weldfield()
{
    const zt_tskin* skin = skinargument(__LINE__);
    const zt_tskinweld* weld = skin != nullptr ? weldargument(skin) : nullptr;
    return weld != nullptr ? weld->*field : 0;
}

int zt_gskin_weldgetnbvertexlink()
{
    const zt_tskin* skin = skinargument(__LINE__);
    const zt_tskinweld* weld = skin != nullptr ? weldargument(skin) : nullptr;
    return weld != nullptr ? zt_xarray_getnbcell(weld->vertexlink) : 0;
}

template <int32_t zt_tskinvertexlink::*field>
int linkfield()
{
    const zt_tskin* skin = skinargument(__LINE__);
    const zt_tskinvertexlink* link = skin != nullptr ? linkargument(skin) : nullptr;
    return link != nullptr ? link->*field : 0;
}

int zt_gskin_insertanim()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_insertanim(skin, p<zt_tscn3d>(1), zt_tvekstringargument(2).text);
    return 0;
}

int zt_gskin_replaceanim()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_replaceanim(skin, i(1), p<zt_tscn3d>(2), zt_tvekstringargument(3).text);
    return 0;
}

int zt_gskin_cloneanim()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_cloneanim(skin, p<zt_tskin>(1));
    return 0;
}

int zt_gskin_initanim()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? static_cast<int>(zt_skin_initanim(skin, i(1))) : 0;
}

// The counter comes in the fourth argument and goes back into it.
int zt_gskin_updateanim()
{
    const zt_tskin* skin = skinargument(__LINE__);
    if (skin == nullptr)
        return 0;
    uint32_t counter = u(3);
    const int flags = zt_skin_updateanim(skin, i(1), u(2), &counter);
    zt_vek_setargumentint(3, static_cast<int>(counter));
    return flags;
}

int zt_gskin_getnamedanim()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_getnamedanim(skin, zt_tvekstringargument(1).text) : 0;
}

void* zt_gskin_getanimname()
{
    zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_getanimname(skin, i(1)) : nullptr;
}

int zt_gskin_setanimname()
{
    if (zt_tskin* skin = skinargument(__LINE__))
        zt_skin_setanimname(skin, i(1), zt_tvekstringargument(2).text);
    return 0;
}

int zt_gskin_getanimevent()
{
    const zt_tskin* skin = skinargument(__LINE__);
    if (skin == nullptr || i(1) < 0 || i(1) >= skin->nbanim)
        return 0;
    return skin->anim[i(1)].event;
}

// The frame is stored only inside the animation.
int zt_gskin_setanimevent()
{
    zt_tskin* skin = skinargument(__LINE__);
    if (skin == nullptr || i(1) < 0 || i(1) >= skin->nbanim)
        return 0;
    zt_tskinanim& anim = skin->anim[i(1)];
    if (i(2) >= 0 && i(2) < anim.size)
        anim.event = i(2);
    return 0;
}

float zt_gskin_initanimblend()
{
    const zt_tskin* skin = skinargument(__LINE__);
    return skin != nullptr ? zt_skin_initanimblend(skin, i(1), i(2)) : 1.0f;
}
} // namespace

int zt_skin_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_skin_ginstall", zt_gskin_ginstall},
        {"zt_skin_getparentclass", zt_gskin_getparentclass},
        {"zt_skin_setparentclass", zt_gskin_setparentclass},
        {"zt_skin_new", zt_gskin_new},
        {"zt_skin_load", zt_gskin_load},
        {"zt_skin_loadchunck", zt_gskin_loadchunck},
        {"zt_skin_save", zt_gskin_save},
        {"zt_skin_savechunck", zt_gskin_savechunck},
        {"zt_skin_free", worldact<zt_skin_free>},
        {"zt_skin_copy", zt_gskin_copy},
        {"zt_skin_check", act<skinrecord, zt_skin_check>},
        {"zt_skin_install", worldact<zt_skin_install>},
        {"zt_skin_uninstall", worldact<zt_skin_uninstall>},
        {"zt_skin_process", zt_gskin_process},
        {"zt_skin_setscn3d", zt_gskin_setscn3d},
        {"zt_skin_freescn3d", worldact<zt_skin_freescn3d>},
        {"zt_skin_getscn3d", zt_gskin_getscn3d},
        {"zt_skin_generatelod", zt_gskin_generatelod},
        {"zt_skin_freelod", zt_gskin_freelod},
        {"zt_skin_makeweld", act<skinrecord, zt_skin_makeweld, i, i, i>},
        {"zt_skin_deleteweld", act<skinrecord, zt_skin_deleteweld, i, i>},
        {"zt_skin_getnbweld", answer<skinrecord, zt_skin_getnbweld, i>},
        {"zt_skin_weldgetsrcobj3d", weldfield<&zt_tskinweld::srcobj3d>},
        {"zt_skin_weldgetdstobj3d", weldfield<&zt_tskinweld::dstobj3d>},
        {"zt_skin_weldgetnbvertexlink", zt_gskin_weldgetnbvertexlink},
        {"zt_skin_weldgetsrcvertexlink", linkfield<&zt_tskinvertexlink::src>},
        {"zt_skin_weldgetdstvertexlink", linkfield<&zt_tskinvertexlink::dst>},
        {"zt_skin_insertanim", zt_gskin_insertanim},
        {"zt_skin_clonelodanim", act<skinrecord, zt_skin_clonelodanim>},
        {"zt_skin_cloneanim", zt_gskin_cloneanim},
        {"zt_skin_uncloneanim", act<skinrecord, zt_skin_uncloneanim>},
        {"zt_skin_replaceanim", zt_gskin_replaceanim},
        {"zt_skin_deleteanim", act<skinrecord, zt_skin_deleteanim, i>},
        {"zt_skin_optimizeanim", act<skinrecord, zt_skin_optimizeanim, i>},
        {"zt_skin_initanim", zt_gskin_initanim},
        {"zt_skin_updateanim", zt_gskin_updateanim},
        {"zt_skin_getnbanim", answer<skinrecord, zt_skin_getnbanim>},
        {"zt_skin_getnamedanim", zt_gskin_getnamedanim},
        {"zt_skin_getanimname", zt_gskin_getanimname},
        {"zt_skin_setanimname", zt_gskin_setanimname},
        {"zt_skin_getanimstart", answer<skinrecord, zt_skin_getanimstart, i>},
        {"zt_skin_getanimsize", answer<skinrecord, zt_skin_getanimsize, i>},
        {"zt_skin_getanimevent", zt_gskin_getanimevent},
        {"zt_skin_setanimevent", zt_gskin_setanimevent},
        {"zt_skin_getanimblend", answer<skinrecord, zt_skin_getanimblend, i>},
        {"zt_skin_setanimblend", act<skinrecord, zt_skin_setanimblend, i, i>},
        {"zt_skin_getanimblendanim", answer<skinrecord, zt_skin_getanimblendanim, i>},
        {"zt_skin_setanimblendanim", act<skinrecord, zt_skin_setanimblendanim, i, i>},
        {"zt_skin_initanimblend", zt_gskin_initanimblend},
        {"zt_skin_initanimblendanim", answer<skinrecord, zt_skin_initanimblendanim, i, i>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
