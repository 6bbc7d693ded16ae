// Conversion of a scene importer filled by a converter's reader, as the converters go on to do
// (zt_importer3d_convert). The scene and world files its statements name are written into memory
// files, which the run removes; the console window that a missing picture opens answers at once,
// as a host that replaces it does. The conversion's welding and lighting grow faster than the
// faces, so importers of more faces are not converted.
#pragma once
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

#include <initializer_list>

constexpr int ZT_FUZZIMPORTER_FACES = 2048;

inline int zt_fuzzimporter_noconsole(zt_tvekcontainer*, zt_tplugin*) { return 0; }

inline int zt_fuzzimporter_faces(zt_timporter3d* importer)
{
    int faces = 0;
    for (int o = 0; o < zt_xarray_getnbcell(importer->obj); o++)
        faces += zt_xarray_getnbcell(static_cast<zt_timporter3dobject*>(zt_xarray_getcell(importer->obj, o, 0))->face);
    return faces;
}

// Converts the importer; the scene must pass the check and is freed.
inline void zt_fuzzimporter_convert(zt_timporter3d* importer)
{
    if (zt_fuzzimporter_faces(importer) > ZT_FUZZIMPORTER_FACES)
        return;
    for (const char* target : {importer->targetfile, importer->targetworld3dfile})
        if (target[0] != 0)
            zt_filememory_directcreate(target);
    zt_tscn3d* scene = zt_importer3d_convert(importer);
    zt_fuzzmemory_check(scene != nullptr);
    zt_scn3d_check(scene);
    zt_scn3d_free(scene);
}

// zt_fuzzoptions_run with the console hook registered.
template <typename Body>
int zt_fuzzimporter_run(const char* name, const uint8_t* data, size_t size, Body body)
{
    static bool installed = [] {
        zt_fuzzoptions_install();
        zt_plugin_callbackinsert("zt_winbox_consolcb", zt_fuzzimporter_noconsole);
        return true;
    }();
    (void)installed;
    return zt_fuzzmemory_run(name, data, size, body);
}
