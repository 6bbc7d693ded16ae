// The world builder's free-standing objects: deleting instances and lights, chosen from lists.
// Every command works only in edition mode.
#include "engine/editors/zt_wbuilder.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxselect.hpp"

namespace {
constexpr const char kFile[] = "zt_wbuilderobject.cpp";
constexpr int kSortByText = 1;

// True in edition mode; otherwise the user is told so.
bool editing()
{
    if ((ptr_twbuilder.flags & ZT_WBUILDER_EDITION) != 0)
        return true;
    zt_winbox_request("World builder must be in edition mode!", -1, -1);
    return false;
}

// The list of the n names, sorted by text: the chosen index in array order, -1 on cancel.
template <typename Name>
int choose(const char* title, int n, Name name)
{
    for (int i = 0; i < n; i++)
        zt_winbox_addselect(0, name(i), 0);
    int id = 0;
    char text[ZT_STR_SIZE] = "";
    return zt_winbox_select(title, &id, text, -1, -1, kSortByText);
}

int chooselight(const char* title)
{
    return choose(title, ptr_twbuilder.nblight, [](int i) { return ptr_twbuilder.lights[i].name; });
}

// Lets every light's wrapper go before the light array changes under it.
void releasewrappers()
{
    for (int32_t i = 0; i < ptr_twbuilder.nblight; i++) {
        zt_tlight& light = ptr_twbuilder.lights[i];
        if (light.parentclass == nullptr)
            continue;
        if (light.parentclassfree != nullptr)
            light.parentclassfree(light.parentclass);
        light.parentclass = nullptr;
        light.parentclassfree = nullptr;
    }
}
} // namespace

void zt_wbuilder_instancedelete()
{
    if (!editing())
        return;
    const int index = choose("Select instance to delete", zt_wbuilder_getnbinstance(),
                             [](int i) { return zt_wbuilder_getindexedinstance(i)->name; });
    if (index >= 0)
        zt_xarray_deletecelldebug(ptr_twbuilder.instances, index, kFile, __LINE__);
}

void zt_wbuilder_lightdelete()
{
    if (!editing())
        return;
    for (int index = chooselight("Select light to delete"); index >= 0; index = chooselight("Select light to delete")) {
        releasewrappers();
        zt_array_deletecell(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, index, kFile, __LINE__);
    }
}
