// The world builder's record: install, uninstall, free and the instances.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"

#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_wbuilder.cpp";
}

zt_twbuilder ptr_twbuilder{};

// This clears without releasing, so a record that still owns pictures, models or blocks has to go
// through zt_wbuilder_free first.
void zt_wbuilder_install() { std::memset(&ptr_twbuilder, 0, sizeof(ptr_twbuilder)); }

void zt_wbuilder_uninstall() { zt_wbuilder_free(); }

void zt_wbuilder_free()
{
    zt_twbuilder& w = ptr_twbuilder;
    // Both banks hold pointers, so each picture or scene is freed before the array that lists it;
    // afterwards nothing would reach them.
    for (int32_t i = 0; i < w.nbbitmap; i++)
        zt_bitmap_free(w.bitmaps[i]);
    zt_array_free(&w.nbbitmap, &w.bitmaps, kFile, __LINE__);
    for (int32_t i = 0; i < w.nbmodel; i++)
        zt_scn3d_free(w.models[i]);
    zt_array_free(&w.nbmodel, &w.models, kFile, __LINE__);
    zt_array_free(&w.nblight, &w.lights, kFile, __LINE__);
    if (w.blocks != nullptr)
        zt_mem_deallocdebug(w.blocks, kFile, __LINE__);
    if (w.instances != nullptr)
        zt_xarray_freedebug(w.instances, kFile, __LINE__);
    // The flags, grid size, selection and file name go too. With counts at 0 and pointers null, a
    // second call finds nothing left to release, which lets uninstall follow an explicit free.
    std::memset(&w, 0, sizeof(w));
}

int zt_wbuilder_getnbinstance() { return zt_xarray_getnbcell(ptr_twbuilder.instances); }

zt_twbuilderinstance* zt_wbuilder_getindexedinstance(int index)
{
    if (index < 0 || index >= zt_wbuilder_getnbinstance())
        return nullptr;
    return static_cast<zt_twbuilderinstance*>(zt_xarray_getcell(ptr_twbuilder.instances, index, 0));
}
