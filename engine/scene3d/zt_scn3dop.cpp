// Scene geometry operations: the repair run after loading and editing, and the object hierarchy.
#include "engine/core/zt_array.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3dop.cpp";
constexpr int kNullPictureSize = 8;
// Meshes with any of these flags need point normals.
constexpr uint32_t kNormalFlags = ZT_OBJ3D_FORCENORMAL | ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_ENVMAP | ZT_OBJ3D_REFMAP |
                                  ZT_OBJ3D_ABSMAP;

bool isobj3d(const zt_tscn3d* scene, int32_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbobj3d;
}

// Removes the first occurrence of value from the list; false when it holds none.
bool removefirst(int32_t* count, int32_t** list, int32_t value)
{
    for (int32_t i = 0; i < *count; i++)
        if ((*list)[i] == value) {
            zt_array_deletecell(count, list, i, kFile, __LINE__);
            return true;
        }
    return false;
}

void append(int32_t* count, int32_t** list, int32_t value)
{
    int32_t* cell = zt_array_insertcell(count, list, *count, kFile, __LINE__);
    if (cell != nullptr)
        *cell = value;
}

bool holds(int32_t count, const int32_t* list, int32_t value)
{
    for (int32_t i = 0; i < count; i++)
        if (list[i] == value)
            return true;
    return false;
}

// The default material: a green 8 x 8 paletted picture whose alpha rises with the index.
zt_tbitmap* nullpicture()
{
    zt_tbitmap* bitmap = zt_bitmap_create("Nullpicture", kNullPictureSize, kNullPictureSize, 8);
    if (bitmap == nullptr)
        return nullptr;
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(bitmap, i, i, 0, 128 + i / 2, 0);
    zt_bitmap_updatepalette(bitmap);
    for (int y = 0; y < kNullPictureSize; y++)
        for (int x = 0; x < kNullPictureSize; x++)
            bitmap->picture[y * kNullPictureSize + x] = static_cast<unsigned char>(4 * x * y);
    return bitmap;
}

void repairface(zt_tobj3dface& face, int32_t nbmaterial)
{
    const int mode = face.render[0];
    const uint32_t sorted = mode < ZT_ENG3D_RENDERMODES ? uint32_t(zt_render_flag[mode]) : 0;
    face.flag = (face.flag & ~ZT_OBJ3D_FACESORTED) | (sorted & ZT_OBJ3D_FACESORTED);
    if (face.nbchannel < 1)
        face.nbchannel = 1;
    if (face.nbchannel > ZT_OBJ3D_CHANNELS)
        face.nbchannel = ZT_OBJ3D_CHANNELS;
    const uint32_t last = nbmaterial > 0 ? uint32_t(nbmaterial - 1) : 0;
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        const int32_t m = static_cast<int32_t>(face.material[c]);
        face.material[c] = m < 0 ? 0 : (uint32_t(m) > last ? last : uint32_t(m));
    }
}

void repairnormals(zt_tobj3d& obj)
{
    if ((obj.flag & kNormalFlags) == 0) {
        zt_obj3d_deletenormpts(&obj);
        return;
    }
    if (obj.nbnormal == 0 || obj.nbnormal != obj.nbpoint || obj.nbmorphnormal != obj.nbmorphanim * obj.nbnormal)
        zt_obj3d_makenormpts(&obj);
}
} // namespace

void zt_scn3d_check(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d;) {
        if (scene->obj3d[i].nbface <= 0 || scene->obj3d[i].nbpoint <= 0)
            zt_scn3d_deleteobj3d(scene, i);
        else
            i++;
    }
    zt_scn3d_purgematerial3d(scene);
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        zt_material3d_check(&scene->material[i]);
    if (scene->nbmaterial == 0)
        zt_scn3d_insertmaterial3d(scene, nullpicture(), 1);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; f < obj.nbface; f++)
            repairface(obj.face[f], scene->nbmaterial);
        repairnormals(obj);
        zt_obj3d_makesphere(&obj);
        if (obj.nbquaternanim > 0 || obj.nbmorphanim > 0)
            zt_octree_drop(&obj.octree);
        zt_obj3d_makepointer(&obj, scene);
    }
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_linkobj3d(zt_tscn3d* scene, int32_t child, int32_t parent)
{
    if (!isobj3d(scene, child) || parent < -1 || parent >= scene->nbobj3d || child == parent ||
        (parent >= 0 && zt_scn3d_isparentobj3d(scene, parent, child)))
        return;
    zt_scn3d_unlinkobj3d(scene, child);
    if (parent == -1)
        return;
    removefirst(&scene->nbroot, &scene->root, child);
    append(&scene->obj3d[parent].nbchild, &scene->obj3d[parent].child, child);
    scene->obj3d[child].parent = parent;
}

void zt_scn3d_unlinkobj3d(zt_tscn3d* scene, int32_t index)
{
    if (!isobj3d(scene, index))
        return;
    zt_tobj3d& obj = scene->obj3d[index];
    if (isobj3d(scene, obj.parent)) {
        zt_tobj3d& parent = scene->obj3d[obj.parent];
        removefirst(&parent.nbchild, &parent.child, index);
        append(&scene->nbroot, &scene->root, index);
    } else if (!holds(scene->nbroot, scene->root, index)) {
        append(&scene->nbroot, &scene->root, index);
    }
    obj.parent = -1;
}

// The walk stops after as many steps as there are objects, so that a parent cycle ends it.
int zt_scn3d_isparentobj3d(const zt_tscn3d* scene, int32_t a, int32_t b)
{
    if (!isobj3d(scene, a) || !isobj3d(scene, b) || a == b)
        return 0;
    int32_t p = scene->obj3d[a].parent;
    for (int32_t steps = 0; isobj3d(scene, p) && steps < scene->nbobj3d; steps++) {
        if (p == b)
            return 1;
        p = scene->obj3d[p].parent;
    }
    return 0;
}
