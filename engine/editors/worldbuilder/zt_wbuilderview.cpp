// The hand-over of the world builder's content to the level base while the editor view is
// installed: the textures become materials of the base's world, the model bank models of the
// base, and the placed block models and the instances its actors. The uninstall removes the
// models again, and their actors with them; the materials stay and are replaced in place by
// picture name at the next install.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"

#include <cmath>

#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr float kLevelStep = 0.125f; // a floor level is an eighth of the block size

bool editing() { return (ptr_twbuilder.flags & ZT_WBUILDER_EDITION) != 0; }

int64_t nbblock() { return ptr_twbuilder.blocks != nullptr ? int64_t(ptr_twbuilder.gridx) * ptr_twbuilder.gridy : 0; }

// A model index of a block slot or an instance that names a scene of the bank.
bool inbank(int32_t model) { return model >= 0 && model < ptr_twbuilder.nbmodel; }

// Gives every block that uses texture the world material index.
void setmaterials(int32_t texture, int32_t material)
{
    for (int64_t i = 0; i < nbblock(); i++) {
        zt_twbuilderblock& b = ptr_twbuilder.blocks[i];
        const auto set = [texture, material](int32_t t, int32_t* m) {
            if (t == texture)
                *m = material;
        };
        set(b.ceilingtexture, &b.ceilingmaterial);
        set(b.ceilingwalltexture, &b.ceilingwallmaterial);
        set(b.floortexture, &b.floormaterial);
        set(b.floorwalltexture, &b.floorwallmaterial);
    }
}

void installtextures(zt_tbase* base)
{
    for (int64_t i = 0; i < nbblock(); i++) {
        zt_twbuilderblock& b = ptr_twbuilder.blocks[i];
        b.ceilingmaterial = b.ceilingwallmaterial = b.floormaterial = b.floorwallmaterial = 0;
    }
    zt_tworld3d* world = zt_base_getworld3d(base);
    for (int32_t i = 0; i < ptr_twbuilder.nbbitmap; i++) {
        if (world == nullptr || ptr_twbuilder.bitmaps[i] == nullptr)
            continue;
        zt_tmaterial3d* material = zt_material3d_new();
        zt_material3d_setbitmap(material, zt_bitmap_copy(ptr_twbuilder.bitmaps[i]));
        setmaterials(i, zt_world3d_insertmaterial3d(world, material));
    }
}

// A model with its centre near the ground mirrors its collision cylinder around it; a raised
// one stands on a cylinder twice its radius high.
void setcylinder(zt_tmodel* model, zt_tscn3d* scene)
{
    float x = 0, y = 0, z = 0, r = 0;
    zt_scn3d_calculatesphere(scene, &x, &y, &z, &r);
    if (std::fabs(y) <= r * 0.5f) {
        zt_model_setflagmirrorcolcylinder(model);
        zt_model_setcolcylinder(model, r, r);
    } else {
        zt_model_unsetflagmirrorcolcylinder(model);
        zt_model_setcolcylinder(model, 2 * r, r);
    }
}

// An empty bank entry still takes a model, so that the bank indexes stay those of the base.
void installmodels(zt_tbase* base)
{
    for (int32_t i = 0; i < ptr_twbuilder.nbmodel; i++) {
        zt_tscn3d* scene = ptr_twbuilder.models[i];
        zt_base_insertmodel(base, scene != nullptr ? zt_scn3d_getname(scene) : "");
        const int32_t index = zt_base_getnbmodel(base) - 1;
        if (i == 0)
            ptr_twbuilder.firstmodel = index;
        if (scene == nullptr)
            continue;
        zt_tmodel* model = zt_base_getindexedmodel(base, index);
        zt_model_insertskin(base, model, zt_scn3d_copy(scene));
        setcylinder(model, scene);
    }
}

void installblock(zt_tbase* base, int32_t x, int32_t y)
{
    const zt_twbuilder& w = ptr_twbuilder;
    const zt_twbuilderblock& b = w.blocks[x + int64_t(w.gridx) * y];
    for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++) {
        if (!inbank(b.slotmodel[k]))
            continue;
        zt_base_insertactor(
            base, "wbuilder", w.firstmodel + b.slotmodel[k], float(x) * w.blocksize + float(w.pos[0] + b.slotdx[k]),
            float(w.pos[1] + b.slotdy[k]) - float(b.floorlevel) * w.blocksize * kLevelStep,
            float(y) * w.blocksize + float(w.pos[2] + b.slotdz[k]), b.slotax[k], b.slotay[k], b.slotaz[k]);
    }
}

void installactors(zt_tbase* base)
{
    if (nbblock() > 0)
        for (int32_t y = 0; y < ptr_twbuilder.gridy; y++)
            for (int32_t x = 0; x < ptr_twbuilder.gridx; x++)
                installblock(base, x, y);
    for (int i = 0; i < zt_wbuilder_getnbinstance(); i++) {
        zt_twbuilderinstance& instance = *zt_wbuilder_getindexedinstance(i);
        if (!inbank(instance.model))
            continue;
        zt_base_insertactor(base, instance.name, ptr_twbuilder.firstmodel + instance.model, instance.pos[0],
                            instance.pos[1], instance.pos[2], instance.ang[0], instance.ang[1], instance.ang[2]);
        instance.actor = zt_base_getnbactor(base) - 1;
    }
}
} // namespace

void zt_wbuilder_installdisplay(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    zt_baseed_seteditmode(1);
    installtextures(base);
    installmodels(base);
    installactors(base);
}

void zt_wbuilder_display(zt_tbase*) {}

// Each light as a point, its reach as a sphere and its name, seen from the base's camera.
void zt_wbuilder_display2d(zt_tbase* base)
{
    if (!editing() || base == nullptr || ptr_twbuilder.blocks == nullptr)
        return;
    float cx = 0, cy = 0, cz = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_base_getcamerapos(base, &cx, &cy, &cz);
    zt_base_getcameraang(base, &ax, &ay, &az);
    zt_teng3dmatrix* matrix = zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, ax, ay, az);
    const int32_t colour = int32_t(zt_bitmap_pixelconvert24to16(128, 128, 0));
    for (int32_t i = 0; i < ptr_twbuilder.nblight; i++) {
        zt_tlight* light = &ptr_twbuilder.lights[i];
        float x = 0, y = 0, z = 0;
        zt_light_getpos(light, &x, &y, &z);
        zt_render_fastpoint3d(cx, cy, cz, matrix, x, y, z, colour);
        zt_render_fastsphere3d(cx, cy, cz, matrix, x, y, z, light->radius, colour);
        zt_render_fastprint3d(cx, cy, cz, matrix, x, y, z, light->name, colour);
    }
}

void zt_wbuilder_uninstalldisplay(zt_tbase* base)
{
    if (!editing() || base == nullptr)
        return;
    for (int32_t i = 0; i < ptr_twbuilder.nbmodel; i++)
        zt_base_deletemodel(base, ptr_twbuilder.firstmodel);
    zt_baseed_seteditmode(0);
}
