// The world builder's lights handed to the level base: every world builder light, then every
// "light_" object of the models placed in the blocks, as base lights numbered in that order.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"

#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Both passes create a base light by name, fetch it back and then set its state, position, radius
// and color through the light setters. They share one counter, passed by pointer, so the numbering
// runs on from the builder's own lights into those found in the blocks. Lights from models need
// their position worked out from the slot's rotation, the block's place in the grid and its floor
// level, while the builder's own lights are copied as they stand.
constexpr const char kLightPrefix[] = "light_";
// One floor level is an eighth of the block size: with blocks of 256, a level is 32 units.
constexpr float kLevelStep = 0.125f;

bool islight(zt_tobj3d* obj)
{
    char head[ZT_STR_SIZE];
    zt_str_middle(head, zt_obj3d_getname(obj), 0, zt_str_getsize(kLightPrefix));
    return zt_str_cmpcase(head, kLightPrefix) == 0;
}

// Adds the base light name_n (n then grows), reported on the console; the new light.
zt_tlight* addlight(zt_tbase* base, const char* name, int* n)
{
    // With the name Wbuilder_light and n at 0 the light becomes Wbuilder_light_0 and n becomes 1.
    // The suffix keeps lights that share a name apart.
    const std::string numbered = std::string(name) + "_" + std::to_string((*n)++);
    zt_winbox_printconsol(numbered.c_str());
    zt_winbox_showconsol(-1, -1);
    zt_base_insertlight(base, numbered.c_str());
    // The new light is taken to be the last in the base, so nothing may be inserted between the
    // two calls.
    return zt_base_getindexedlight(base, zt_base_getnblight(base) - 1);
}

void setflag(zt_tlight* light, bool on, void (*set)(zt_tlight*), void (*unset)(zt_tlight*))
{
    (on ? set : unset)(light);
}

void exportlight(zt_tbase* base, zt_tlight& source, int* n)
{
    zt_tlight* light = addlight(base, source.name, n);
    setflag(light, (source.flag & ZT_LIGHT_FLAGDISABLED) != 0, zt_light_disable, zt_light_enable);
    setflag(light, (source.flag & ZT_LIGHT_FLAGWORLD) != 0, zt_light_setworld, zt_light_unsetworld);
    setflag(light, (source.flag & ZT_LIGHT_FLAGACTOR) != 0, zt_light_setactor, zt_light_unsetactor);
    setflag(light, (source.flag & ZT_LIGHT_FLAGSHADOW) != 0, zt_light_setshadow, zt_light_unsetshadow);
    // The first position and the current one are copied separately, so a light where they differ
    // keeps both.
    zt_light_setfirstpos(light, source.firstpos[0], source.firstpos[1], source.firstpos[2]);
    zt_light_setpos(light, source.pos[0], source.pos[1], source.pos[2]);
    zt_light_setradius(light, source.radius);
    // Components 1 to 3 are passed as the color; component 0 is not used.
    zt_light_setcolor(light, source.color[1], source.color[2], source.color[3]);
}

// The light objects of the model in slot k of block (x, y), turned by the slot's angles and
// placed as the slot's actor is.
void exportslot(zt_tbase* base, zt_teng3dmatrix* matrix, int32_t x, int32_t y, int k, int* n)
{
    const zt_twbuilder& w = ptr_twbuilder;
    const zt_twbuilderblock& b = w.blocks[x + int64_t(w.gridx) * y];
    // The slot must have passed slotscene, as the model index is used here unchecked.
    zt_tscn3d* scene = w.models[b.slotmodel[k]];
    zt_eng3d_angletomatrixyzx(matrix, b.slotax[k], b.slotay[k], b.slotaz[k]);
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, i);
        if (!islight(obj))
            continue;
        float ox = 0, oy = 0, oz = 0, rx = 0, ry = 0, rz = 0;
        zt_obj3d_getpos(obj, &ox, &oy, &oz);
        // The object's position is rotated before the block and slot offsets are added, so the
        // turn is about the model's own origin.
        zt_eng3d_transform3d(matrix, &rx, &ry, &rz, ox, oy, oz);
        zt_tlight* light = addlight(base, zt_obj3d_getname(obj), n);
        zt_light_enable(light);
        zt_light_unsetworld(light);
        zt_light_setactor(light);
        zt_light_unsetshadow(light);
        // With blocks of 256, block x 3 adds 768, so a rotated offset of 10 gives 778 before the
        // builder's and slot's offsets. On y, floor level 4 subtracts 4 * 256 * 0.125 = 128.
        const float px = rx + float(x) * w.blocksize + float(w.pos[0] + b.slotdx[k]);
        const float py = ry + float(w.pos[1] + b.slotdy[k]) - float(b.floorlevel) * w.blocksize * kLevelStep;
        const float pz = rz + float(y) * w.blocksize + float(w.pos[2] + b.slotdz[k]);
        zt_light_setfirstpos(light, px, py, pz);
        zt_light_setpos(light, px, py, pz);
        zt_light_setradius(light, zt_obj3d_getsphere(obj));
        int32_t alpha = 0, red = 0, green = 0, blue = 0;
        // The light's color is read from the object's face 0; the alpha is dropped.
        zt_obj3d_getfacecolor(obj, 0, 0, &alpha, &red, &green, &blue);
        zt_light_setcolor(light, red, green, blue);
    }
}

// A slot whose model names no scene of the bank has no lights.
bool slotscene(const zt_twbuilderblock& b, int k)
{
    return b.slotmodel[k] >= 0 && b.slotmodel[k] < ptr_twbuilder.nbmodel &&
           ptr_twbuilder.models[b.slotmodel[k]] != nullptr;
}

void exportblocks(zt_tbase* base, int* n)
{
    const zt_twbuilder& w = ptr_twbuilder;
    if (w.blocks == nullptr)
        return;
    // One matrix serves the whole walk, since exportslot sets it afresh for each slot. It is
    // allocated after the test for blocks, so the early return has nothing to free.
    zt_teng3dmatrix* matrix = zt_eng3d_newmatrix();
    for (int32_t y = 0; y < w.gridy; y++)
        for (int32_t x = 0; x < w.gridx; x++)
            for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++)
                if (slotscene(w.blocks[x + int64_t(w.gridx) * y], k))
                    exportslot(base, matrix, x, y, k, n);
    zt_eng3d_freematrix(matrix);
}
} // namespace

void zt_wbuilder_lightexport(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_winbox_printconsol("Exporting dynamic lights...");
    zt_winbox_showconsol(-1, -1);
    // Numbering restarts at 0 on each export. With 2 builder lights, the first light from a block
    // gets number 2.
    int n = 0;
    for (int32_t i = 0; i < ptr_twbuilder.nblight; i++)
        exportlight(base, ptr_twbuilder.lights[i], &n);
    exportblocks(base, &n);
    zt_winbox_printconsol("Done.");
    zt_winbox_consol(-1, -1);
}
