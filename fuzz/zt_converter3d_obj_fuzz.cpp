// Feeds arbitrary bytes to the OBJ reader. Whatever its indexes say, each triangle becomes one
// face of three new vertices with one channel, every face names one of the materials the file
// listed; the importer then converts to a scene (fuzz/zt_fuzzimporter.hpp), and freeing both
// gives back everything.
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "fuzz/zt_fuzzimporter.hpp"

namespace {
template <typename T>
T* cell(zt_txarray* array, int index)
{
    return static_cast<T*>(zt_xarray_getcell(array, index, 0));
}

void run(int)
{
    zt_timporter3d* importer = zt_converter3d_preimportobj("scene.obj");
    if (importer == nullptr)
        return;
    const int materials = zt_xarray_getnbcell(importer->material);
    zt_fuzzmemory_check(materials >= 1);
    for (int o = 0; o < zt_xarray_getnbcell(importer->obj); o++) {
        auto* obj = cell<zt_timporter3dobject>(importer->obj, o);
        const int faces = zt_xarray_getnbcell(obj->face);
        zt_fuzzmemory_check(faces > 0 && zt_xarray_getnbcell(obj->vertex) == 3 * faces);
        for (int f = 0; f < faces; f++) {
            const auto* face = cell<zt_timporter3dface>(obj->face, f);
            zt_fuzzmemory_check(face->nbchannel == 1 && face->material >= 0 && face->material < materials);
            for (int k = 0; k < 3; k++)
                zt_fuzzmemory_check(face->corner[k].vertex == 3 * f + k);
        }
    }
    zt_fuzzimporter_convert(importer);
    zt_importer3d_free(importer);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzimporter_run("scene.obj", data, size, run);
}
