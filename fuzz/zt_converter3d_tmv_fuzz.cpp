// Feeds arbitrary bytes to the TMV reader as a text scene. Whatever the statements say, every
// face the importer keeps stands on vertices of its own object and names one of its materials
// (or the first when none matches), every channel count stays within the four channels; the
// importer then converts to a scene (fuzz/zt_fuzzimporter.hpp), and freeing both gives back
// everything.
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

void checkobject(zt_timporter3d* importer, zt_timporter3dobject* obj)
{
    const int vertices = zt_xarray_getnbcell(obj->vertex);
    zt_fuzzmemory_check(obj->nbchannel >= 0 && obj->nbchannel <= ZT_IMPORTER3D_NBCHANNEL);
    for (int f = 0; f < zt_xarray_getnbcell(obj->face); f++) {
        const auto* face = cell<zt_timporter3dface>(obj->face, f);
        for (const zt_timporter3dcorner& corner : face->corner)
            zt_fuzzmemory_check(corner.vertex >= 0 && corner.vertex < vertices);
        zt_fuzzmemory_check(face->nbchannel >= 0 && face->nbchannel <= ZT_IMPORTER3D_NBCHANNEL);
        zt_fuzzmemory_check(face->material == 0 || face->material < zt_xarray_getnbcell(importer->material));
    }
}

void run(int)
{
    zt_timporter3d* importer = zt_converter3d_preimporttmv("scene.tmv");
    if (importer == nullptr)
        return;
    for (int m = 0; m < zt_xarray_getnbcell(importer->material); m++) {
        const auto* material = cell<zt_timporter3dmaterial>(importer->material, m);
        zt_fuzzmemory_check(material->nbchannel >= 0 && material->nbchannel <= ZT_IMPORTER3D_NBCHANNEL);
    }
    for (int o = 0; o < zt_xarray_getnbcell(importer->obj); o++)
        checkobject(importer, cell<zt_timporter3dobject>(importer->obj, o));
    zt_fuzzimporter_convert(importer);
    zt_importer3d_free(importer);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzimporter_run("scene.tmv", data, size, run);
}
