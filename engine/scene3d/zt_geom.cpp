#include "engine/scene3d/zt_geom.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"

namespace {
constexpr const char kFile[] = "zt_geom.cpp";

void facelistfreevertex(zt_tgeomfacelist* facelist)
{
    zt_array_free(&facelist->nbtriangle, &facelist->triangle, kFile, __LINE__);
    zt_array_free(&facelist->nbfan, &facelist->fan, kFile, __LINE__);
    zt_array_free(&facelist->nbstrip, &facelist->strip, kFile, __LINE__);
}
} // namespace

void zt_geom_meshfreevertex(zt_tgeommesh* mesh)
{
    for (int32_t i = 0; i < mesh->nbfacelist; i++)
        facelistfreevertex(&mesh->facelist[i]);
}

void zt_geom_free(zt_tgeom* geom)
{
    if (geom == nullptr)
        return;
    for (int32_t i = 0; i < geom->nbmesh; i++) {
        zt_tgeommesh* mesh = &geom->mesh[i];
        zt_geom_meshfreevertex(mesh);
        zt_array_free(&mesh->nbfacelist, &mesh->facelist, kFile, __LINE__);
    }
    zt_array_free(&geom->nbmesh, &geom->mesh, kFile, __LINE__);
    zt_mem_deallocdebug(geom, kFile, __LINE__);
}
