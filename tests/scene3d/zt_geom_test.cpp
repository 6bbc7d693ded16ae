#include "engine/scene3d/zt_geom.hpp"

#include <gtest/gtest.h>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {
constexpr const char kFile[] = "zt_geom_test.cpp";

class ZtGeomTest : public ZtEngineTest
{
};

// Two meshes, the first with two face lists holding each kind of vertex array, the second with
// none: freeing returns every block.
TEST_F(ZtGeomTest, FreeReleasesEveryArrayAndTheRecord)
{
    const int blocks = zt_lowmem_getnbusedblock();
    auto* geom = static_cast<zt_tgeom*>(zt_mem_clearallocdebug(sizeof(zt_tgeom), kFile, __LINE__));
    zt_array_create(&geom->nbmesh, &geom->mesh, 2, kFile, __LINE__);
    zt_tgeommesh* mesh = &geom->mesh[0];
    zt_array_create(&mesh->nbfacelist, &mesh->facelist, 2, kFile, __LINE__);
    for (int i = 0; i < 2; i++) {
        zt_tgeomfacelist* list = &mesh->facelist[i];
        zt_array_create(&list->nbtriangle, &list->triangle, 3, kFile, __LINE__);
        zt_array_create(&list->nbfan, &list->fan, 5, kFile, __LINE__);
        zt_array_create(&list->nbstrip, &list->strip, 4, kFile, __LINE__);
    }
    ASSERT_GT(zt_lowmem_getnbusedblock(), blocks);
    zt_geom_free(geom);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_geom_free(nullptr);
}
} // namespace
