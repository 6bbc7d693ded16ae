// Fixture of the scene tests: an empty scene that every test frees again, with a check that the
// test leaves no engine block behind, and builders of small meshes and materials.
#pragma once
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/support/zt_testenv.hpp"

struct zt_testpoint
{
    float x;
    float y;
    float z;
};

class ZtScene3dTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
        scene = zt_scn3d_new();
    }

    void TearDown() override
    {
        zt_scn3d_free(scene);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // A new root object; its address holds until the next object is added.
    zt_tobj3d* addobj3d(std::initializer_list<zt_testpoint> points = {})
    {
        const int index = scene->nbobj3d;
        zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, index, "zt_scene3dtest.hpp", __LINE__);
        obj->parent = -1;
        int* root = zt_array_insertcell(&scene->nbroot, &scene->root, scene->nbroot, "zt_scene3dtest.hpp", __LINE__);
        *root = index;
        for (const zt_testpoint& p : points)
            zt_obj3d_insertpoint(obj, p.x, p.y, p.z);
        return obj;
    }

    // A face over the points, made as a triangle and grown corner by corner.
    static int addface(zt_tobj3d* obj, std::initializer_list<int> points)
    {
        const int* p = points.begin();
        zt_obj3d_insertface(obj, p[0], p[1], p[2]);
        for (size_t k = 3; k < points.size(); k++) {
            zt_tobj3dpointface* corner = zt_array_insertcell(&obj->nbpointface, &obj->pointface, obj->nbpointface,
                                                             "zt_scene3dtest.hpp", __LINE__);
            corner->point = static_cast<uint32_t>(p[k]);
            obj->face[obj->nbface - 1].nbpointface++;
        }
        return obj->nbface - 1;
    }

    // A material with a 8 x 8 picture of that name.
    int addmaterial(const char* picture, int32_t animationtype = ZT_MATERIAL3D_NOANIMATION)
    {
        zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, scene->nbmaterial,
                                                "zt_scene3dtest.hpp", __LINE__);
        m->bitmap = zt_bitmap_create(picture, 8, 8, 16);
        m->animationtype = animationtype;
        return scene->nbmaterial - 1;
    }

    zt_tscn3d* scene = nullptr;

private:
    int mBlocks = 0;
};
