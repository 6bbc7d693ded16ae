// The world builder's free-standing objects: model instances and lights inserted at the editor
// camera, chosen from lists to be deleted or edited in their property dialogs. Every command
// works only in edition mode.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/level/zt_light.hpp"

using namespace zt_wbuilderwork;

namespace {
// Instances and lights are kept in two separate arrays of ptr_twbuilder, and both are addressed by
// the index their chooser returns, a negative one meaning no choice. Inserting appends a cell,
// fills it from the editor camera and opens its dialog at once. Instance commands handle one
// choice per call, while deleting and editing lights repeat until nothing is chosen.
constexpr const char kFile[] = "zt_wbuilderobject.cpp";
constexpr float kLightRadius = 1000.0f;
constexpr int32_t kWhite = 255;

int chooseinstance(const char* title)
{
    return choose(title, zt_wbuilder_getnbinstance(), [](int i) { return zt_wbuilder_getindexedinstance(i)->name; });
}
} // namespace

void zt_wbuilder_instanceinsert(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    // The model is chosen before anything is created, so backing out leaves the instance list as
    // it was.
    const int model = choosemodel("Select model to instance");
    if (model < 0)
        return;
    // The array may not exist yet, so it is created before the first insertion.
    if (ptr_twbuilder.instances == nullptr)
        ptr_twbuilder.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), kFile, __LINE__);
    auto* instance =
        static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, kFile, __LINE__));
    zt_str_copy(instance->name, "wbuilderinstance_name");
    // The camera must be acquired before its position and angle are read below.
    zt_baseed_aquirecamera(base);
    instance->model = model;
    for (int a = 0; a < 3; a++)
        instance->pos[a] = ptr_tbaseed.camerapos[a];
    // Of the camera's angles only number 1 is copied, so looking up or down does not tilt the
    // instance.
    instance->ang[1] = ptr_tbaseed.cameraang[1];
    instancedialog(base, instance);
}

void zt_wbuilder_instancedelete()
{
    if (!editing())
        return;
    const int index = chooseinstance("Select instance to delete");
    if (index >= 0)
        zt_xarray_deletecelldebug(ptr_twbuilder.instances, index, kFile, __LINE__);
}

void zt_wbuilder_instanceproperty(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    const int index = chooseinstance("Select instance to edit");
    if (index >= 0)
        instancedialog(base, zt_wbuilder_getindexedinstance(index));
}

void zt_wbuilder_lightinsert(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    releasewrappers();
    // The count before the insertion is the new light's index, which places it at the end; the
    // dialog below is given the same index.
    const int32_t index = ptr_twbuilder.nblight;
    zt_tlight* light = zt_array_insertcell(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, index, kFile, __LINE__);
    zt_str_copy(light->name, "Wbuilder_light");
    zt_baseed_aquirecamera(base);
    const float* c = ptr_tbaseed.camerapos;
    zt_light_setfirstpos(light, c[0], c[1], c[2]);
    zt_light_setpos(light, c[0], c[1], c[2]);
    zt_light_setcolor(light, kWhite, kWhite, kWhite);
    zt_light_setradius(light, kLightRadius);
    lightdialog(base, index);
}

void zt_wbuilder_lightdelete()
{
    if (!editing())
        return;
    // The chooser runs again after each deletion, because the indices behind the deleted light
    // have changed.
    for (int index = chooselight("Select light to delete"); index >= 0; index = chooselight("Select light to delete")) {
        releasewrappers();
        zt_array_deletecell(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, index, kFile, __LINE__);
    }
}

void zt_wbuilder_lightproperty(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    for (int index = chooselight("Select light"); index >= 0; index = chooselight("Select light")) {
        // The camera is acquired again for each light, before its dialog opens.
        zt_baseed_aquirecamera(base);
        lightdialog(base, index);
    }
}
