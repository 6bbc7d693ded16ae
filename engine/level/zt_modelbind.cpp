// Script bindings of models: each reads the model (the base where it comes first, the source
// model of cloneanim) from argument 0 and reports a null one, reads its further arguments by
// position, writes out-results back into the script's variables and answers an int or a pointer.
// The custom skin, the geometry flags, the welds and uncloneanim are for scripts only.
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_skin.hpp"

namespace {
// Reports name the module's source, as its other file does.
constexpr const char kFile[] = "zt_model";

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;
template <typename T>
T* p(int index)
{
    return zt_vek_argumentpointer<T>(index);
}

template <typename T>
T* required(int index, int line)
{
    return zt_vek_requiredargument<T>(index, kFile, line);
}

zt_tmodel* modelargument(int line) { return required<zt_tmodel>(0, line); }

// (model [, int [, int]]) → the getter's answer, 0 (null) for a null model.
template <auto get>
int answer()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? static_cast<int>(get(model)) : 0;
}

template <auto get>
int answer1()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? static_cast<int>(get(model, i(1))) : 0;
}

template <auto get>
int answer2()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? static_cast<int>(get(model, i(1), i(2))) : 0;
}

template <auto get>
void* pointer()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? static_cast<void*>(get(model)) : nullptr;
}

template <auto get>
void* pointer1()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? static_cast<void*>(get(model, i(1))) : nullptr;
}

// (model [, int]) → 0, the operation done.
template <auto operation>
int act()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        operation(model);
    return 0;
}

template <auto operation>
int act1()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        operation(model, i(1));
    return 0;
}

// (model, name, anim) → 0.
template <auto operation>
int actgroup()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        operation(model, zt_tvekstringargument(1).text, i(2));
    return 0;
}

// Flag bits that only scripts set and read: non-zero sets, zero clears.
template <uint32_t bit>
void setbit(zt_tmodel* model, int on)
{
    model->flag = on != 0 ? model->flag | bit : model->flag & ~bit;
}

template <uint32_t bit>
int getbit(zt_tmodel* model)
{
    return (model->flag & bit) != 0 ? 1 : 0;
}

void* getcustomskin(zt_tmodel* model) { return model->customskin; }

int zt_gmodel_ginstall() { return zt_vek_ginstallbinding(zt_model_ginstall, kFile, __LINE__); }

int zt_gmodel_setparentclass()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_setparentclass(model, zt_vek_argumentvoid(1),
                                reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gmodel_load()
{
    auto* base = required<zt_tbase>(0, __LINE__);
    return base != nullptr ? zt_model_load(base, zt_tvekstringargument(1).text) : nullptr;
}

// (base, file, end, start).
void* zt_gmodel_loadchunck()
{
    auto* base = required<zt_tbase>(0, __LINE__);
    return base != nullptr ? zt_model_loadchunck(base, i(1), i(2), i(3)) : nullptr;
}

int zt_gmodel_save()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? zt_model_save(model, zt_tvekstringargument(1).text) : 0;
}

int zt_gmodel_setfield()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_setfield(model, p<zt_tfield>(1));
    return 0;
}

int zt_gmodel_setname()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_setname(model, zt_tvekstringargument(1).text);
    return 0;
}

int zt_gmodel_setcustomskin()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        model->customskin = zt_vek_argumentvoid(1);
    return 0;
}

// (base, model, scene): each one is required, and nothing is done without all three.
int zt_gmodel_insertskin()
{
    auto* base = required<zt_tbase>(0, __LINE__);
    auto* model = base != nullptr ? required<zt_tmodel>(1, __LINE__) : nullptr;
    auto* scene = model != nullptr ? required<zt_tscn3d>(2, __LINE__) : nullptr;
    if (scene != nullptr)
        zt_model_insertskin(base, model, scene);
    return 0;
}

// (model, base, scene).
int zt_gmodel_insertskinlod()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_insertskinlod(model, p<zt_tbase>(1), p<zt_tscn3d>(2));
    return 0;
}

// (base, model).
int zt_gmodel_deleteskin()
{
    auto* base = required<zt_tbase>(0, __LINE__);
    auto* model = base != nullptr ? required<zt_tmodel>(1, __LINE__) : nullptr;
    if (model != nullptr)
        zt_model_deleteskin(base, model);
    return 0;
}

// (model, scene, name): a null scene is reported too.
int zt_gmodel_insertanim()
{
    zt_tmodel* model = modelargument(__LINE__);
    auto* scene = model != nullptr ? required<zt_tscn3d>(1, __LINE__) : nullptr;
    if (scene != nullptr)
        zt_model_insertanim(model, scene, zt_tvekstringargument(2).text);
    return 0;
}

// (model, scene, index, name): a null scene is reported too.
int zt_gmodel_replaceanim()
{
    zt_tmodel* model = modelargument(__LINE__);
    auto* scene = model != nullptr ? required<zt_tscn3d>(1, __LINE__) : nullptr;
    if (scene != nullptr)
        zt_model_replaceanim(model, scene, i(2), zt_tvekstringargument(3).text);
    return 0;
}

// (source, destination).
int zt_gmodel_cloneanim()
{
    if (zt_tmodel* source = modelargument(__LINE__))
        zt_model_cloneanim(source, p<zt_tmodel>(1));
    return 0;
}

// The skin gives back the key tracks it borrows; the groups go with them.
void uncloneanim(zt_tmodel* model)
{
    zt_skin_uncloneanim(model->skin);
    zt_model_freegroupanim(model);
}

// Runs weld for every mesh object of every level of the model's skin.
template <typename Weld>
void eachobject(zt_tmodel* model, Weld weld)
{
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        for (int32_t obj = 0; obj < zt_scn3d_getnbobj3d(zt_skin_getscn3d(model->skin, lod)); obj++)
            weld(lod, obj);
}

// Welds every object of the skin to its neighbours, to the depth the importer's setting gives.
void insertweld(zt_tmodel* model)
{
    const int depth = zt_field_getnamedkeyint(zt_sys_getfield(), "importer_skindepth", -1);
    eachobject(model, [&](int32_t lod, int32_t obj) { zt_skin_makeweld(model->skin, lod, obj, depth); });
}

void deleteweld(zt_tmodel* model)
{
    eachobject(model, [&](int32_t lod, int32_t obj) { zt_skin_deleteweld(model->skin, lod, obj); });
}

int zt_gmodel_autocol3dcylinder()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_autocol3dcylinder(model, p<zt_tscn3d>(1));
    return 0;
}

// (model, &height, &radius).
int zt_gmodel_getcolcylinder()
{
    zt_tmodel* model = modelargument(__LINE__);
    if (model == nullptr)
        return 0;
    float height = 0.0f, radius = 0.0f;
    zt_model_getcolcylinder(model, &height, &radius);
    zt_vek_setargumentfloats(1, {height, radius});
    return 0;
}

// (model, height, radius).
int zt_gmodel_setcolcylinder()
{
    if (zt_tmodel* model = modelargument(__LINE__))
        zt_model_setcolcylinder(model, f(1), f(2));
    return 0;
}

// (model, name) → the group's index, -1 when none or for a null model.
int zt_gmodel_getnamedgroupanim()
{
    zt_tmodel* model = modelargument(__LINE__);
    return model != nullptr ? zt_model_getnamedgroupanim(model, zt_tvekstringargument(1).text) : -1;
}

// (model, name) → the group's index, 0 when none.
int zt_gmodel_getgroupanimindex()
{
    zt_tmodel* model = modelargument(__LINE__);
    const int32_t index = model != nullptr ? zt_model_getnamedgroupanim(model, zt_tvekstringargument(1).text) : -1;
    return index >= 0 ? index : 0;
}
} // namespace

int zt_model_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_model_ginstall", zt_gmodel_ginstall},
        {"zt_model_getparentclass", pointer<zt_model_getparentclass>},
        {"zt_model_setparentclass", zt_gmodel_setparentclass},
        {"zt_model_load", zt_gmodel_load},
        {"zt_model_loadchunck", zt_gmodel_loadchunck},
        {"zt_model_save", zt_gmodel_save},
        {"zt_model_savechunck", act1<zt_model_savechunck>},
        {"zt_model_getfield", pointer<zt_model_getfield>},
        {"zt_model_setfield", zt_gmodel_setfield},
        {"zt_model_getname", pointer<zt_model_getname>},
        {"zt_model_setname", zt_gmodel_setname},
        {"zt_model_getskin", pointer<zt_model_getskin>},
        {"zt_model_insertskin", zt_gmodel_insertskin},
        {"zt_model_insertskinlod", zt_gmodel_insertskinlod},
        {"zt_model_deleteskin", zt_gmodel_deleteskin},
        {"zt_model_getcustomskin", pointer<getcustomskin>},
        {"zt_model_setcustomskin", zt_gmodel_setcustomskin},
        {"zt_model_insertanim", zt_gmodel_insertanim},
        {"zt_model_cloneanim", zt_gmodel_cloneanim},
        {"zt_model_uncloneanim", act<uncloneanim>},
        {"zt_model_replaceanim", zt_gmodel_replaceanim},
        {"zt_model_deleteanim", act1<zt_model_deleteanim>},
        {"zt_model_insertweld", act<insertweld>},
        {"zt_model_deleteweld", act<deleteweld>},
        {"zt_model_getdynamiclighttype", answer<zt_model_getdynamiclighttype>},
        {"zt_model_setdynamiclighttype", act1<zt_model_setdynamiclighttype>},
        {"zt_model_setflagmirrorcolcylinder", act<zt_model_setflagmirrorcolcylinder>},
        {"zt_model_unsetflagmirrorcolcylinder", act<zt_model_unsetflagmirrorcolcylinder>},
        {"zt_model_getflagmirrorcolcylinder", answer<zt_model_getflagmirrorcolcylinder>},
        {"zt_model_setflagdynamiccollision", act<zt_model_setflagdynamiccollision>},
        {"zt_model_unsetflagdynamiccollision", act<zt_model_unsetflagdynamiccollision>},
        {"zt_model_getflagdynamiccollision", answer<zt_model_getflagdynamiccollision>},
        {"zt_model_getflagnostaticgeom", answer<getbit<ZT_MODEL_FLAGNOSTATICGEOM>>},
        {"zt_model_setflagnostaticgeom", act1<setbit<ZT_MODEL_FLAGNOSTATICGEOM>>},
        {"zt_model_getflagdynamicgeom", answer<getbit<ZT_MODEL_FLAGDYNAMICGEOM>>},
        {"zt_model_setflagdynamicgeom", act1<setbit<ZT_MODEL_FLAGDYNAMICGEOM>>},
        {"zt_model_getmass", answer<zt_model_getmass>},
        {"zt_model_setmass", act1<zt_model_setmass>},
        {"zt_model_autocol3dcylinder", zt_gmodel_autocol3dcylinder},
        {"zt_model_getcolcylinder", zt_gmodel_getcolcylinder},
        {"zt_model_setcolcylinder", zt_gmodel_setcolcylinder},
        {"zt_model_insertgroupanim", actgroup<zt_model_insertgroupanim>},
        {"zt_model_deletegroupanim", actgroup<zt_model_deletegroupanim>},
        {"zt_model_freegroupanim", act<zt_model_freegroupanim>},
        {"zt_model_getnbgroupanim", answer<zt_model_getnbgroupanim>},
        {"zt_model_getindexedgroupanim", pointer1<zt_model_getindexedgroupanim>},
        {"zt_model_getnamedgroupanim", zt_gmodel_getnamedgroupanim},
        {"zt_model_getgroupanimindex", zt_gmodel_getgroupanimindex},
        {"zt_model_getgroupanimname", pointer1<zt_model_getgroupanimname>},
        {"zt_model_getgroupanimnbanim", answer1<zt_model_getgroupanimnbanim>},
        {"zt_model_getgroupanimindexanim", answer2<zt_model_getgroupanimindexanim>},
        {"zt_model_getrandomgroupanim", answer1<zt_model_getrandomgroupanim>},
        {"zt_model_checkgroupanim", act<zt_model_checkgroupanim>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
