#include "engine/scene3d/zt_scn3d.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3d.cpp";

void freematerials(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbmaterial; i++) {
        zt_tmaterial3d& m = scene->material[i];
        if (m.wrapper != nullptr && m.deletecallback != nullptr)
            m.deletecallback(m.wrapper);
        m.wrapper = nullptr;
        m.deletecallback = nullptr;
        zt_bitmap_free(m.bitmap);
        m.bitmap = nullptr;
    }
    zt_array_free(&scene->nbmaterial, &scene->material, kFile, __LINE__);
}
} // namespace

zt_tscn3d* zt_scn3d_new()
{
    return static_cast<zt_tscn3d*>(zt_mem_clearallocdebug(sizeof(zt_tscn3d), kFile, __LINE__));
}

void zt_scn3d_free(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_array_free(&scene->nbroot, &scene->root, kFile, __LINE__);
    freematerials(scene);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_deleteall(&scene->obj3d[i]);
    zt_array_free(&scene->nbobj3d, &scene->obj3d, kFile, __LINE__);
    zt_array_free(&scene->nbcameraanim, &scene->cameraanim, kFile, __LINE__);
    zt_field_free(scene->field);
    zt_geom_free(scene->geom);
    if (scene->parentclass != nullptr && scene->parentclassdelete != nullptr)
        scene->parentclassdelete(scene->parentclass);
    zt_mem_deallocdebug(scene, kFile, __LINE__);
}

void* zt_scn3d_updateoctreecallback(int32_t index, void* obj)
{
    auto* o = static_cast<zt_tobj3d*>(obj);
    if (o == nullptr || index < 0 || index >= o->nbface)
        return nullptr;
    return &o->face[index];
}
