/*
 * Carries a scene from creation or loading, through installation in the 3D back end, to its
 * removal and release. Installing resets the light, picks a geometry path for the objects, asks
 * the driver for that geometry, withdraws choices that cannot be served, then uploads and chains
 * the materials. These steps pass their results on through the objects' flag words, so their order
 * matters. Uninstalling gives back what the back end holds and comes before freeing, which deals
 * with memory and wrappers.
 */
#include "engine/scene3d/zt_scn3d.hpp"

#include <climits>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3d.cpp";
constexpr uint32_t kGeomFlags = ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_DYNAMICGEOM | ZT_OBJ3D_FASTGEOM;
// Mappings and lights that rewrite colours or coordinates every frame keep a mesh out of the
// static geometry.
constexpr uint32_t kPerFrameFlags = ZT_OBJ3D_SPRITE | ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_ENVMAP | ZT_OBJ3D_REFMAP |
                                    ZT_OBJ3D_ABSMAP;
// Modes 0 and 1 fall below this bound: geomface refuses them, while fastface lets them through.
constexpr int32_t kFirstDrawnMode = 2;
constexpr float kFullLight = 255.0f;

bool pipelinehas(uint32_t flag) { return (zt_eng3d_getflag() & flag) != 0; }
bool scenehas(const zt_tscn3d* scene, uint32_t flag) { return (scene->flag & flag) != 0; }

void clearflags(zt_tscn3d* scene, uint32_t flags)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        scene->obj3d[i].flag &= ~flags;
}

void setflags(zt_tscn3d* scene, uint32_t flags)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        scene->obj3d[i].flag |= flags;
}

// The channels a face draws: its count, held to 1..4.
int channels(const zt_tobj3dface& face)
{
    // A count of 0 still yields 1, so the loops over channels look at channel 0 in any case.
    if (face.nbchannel < 1)
        return 1;
    return face.nbchannel > ZT_OBJ3D_CHANNELS ? ZT_OBJ3D_CHANNELS : face.nbchannel;
}

// The material of a face channel; an index outside the array names no material.
const zt_tmaterial3d* facematerial(const zt_tscn3d* scene, const zt_tobj3dface& face, int channel)
{
    // The count is held to 0 before the cast: a negative one would become a huge unsigned limit
    // and let bad indices through. With no materials, every index is refused.
    if (face.material[channel] >= uint32_t(scene->nbmaterial > 0 ? scene->nbmaterial : 0))
        return nullptr;
    return &scene->material[face.material[channel]];
}

bool animated(const zt_tmaterial3d* material)
{
    return material != nullptr && material->animationtype != ZT_MATERIAL3D_NOANIMATION;
}

// Drawn through the back end's geometry: neither two-sided nor depth-sorted, every channel in a
// drawn mode with a material that does not animate.
bool geomface(const zt_tscn3d* scene, const zt_tobj3dface& face)
{
    if ((face.flag & (ZT_OBJ3D_FACETWOSIDED | ZT_OBJ3D_FACESORTED)) != 0)
        return false;
    // One unfit channel refuses the whole face. A channel without a material passes, since
    // animated answers false for null.
    for (int c = 0; c < channels(face); c++)
        if (face.render[c] < kFirstDrawnMode || face.render[c] >= ZT_ENG3D_RENDERMODES ||
            animated(facematerial(scene, face, c)))
            return false;
    return true;
}

bool fastface(const zt_tscn3d* scene, const zt_tobj3dface& face)
{
    // Looser than geomface in that two-sided faces and modes 0 and 1 pass, stricter in that a
    // second channel refuses the face.
    return (face.flag & ZT_OBJ3D_FACESORTED) == 0 && face.nbchannel <= 1 && face.render[0] < ZT_ENG3D_RENDERMODES &&
           !animated(facematerial(scene, face, 0));
}

template <typename Test>
bool allfaces(const zt_tobj3d& obj, Test test)
{
    // Stops at the first face that fails. An object without faces passes whatever the test, so
    // zt_scn3d_checkgeom counts it as qualifying.
    for (int32_t f = 0; f < obj.nbface; f++)
        if (!test(obj.face[f]))
            return false;
    return true;
}

// Whether some channel of some face uses a material that flips to a next one.
bool flipsmaterial(const zt_tscn3d* scene, const zt_tobj3d& obj)
{
    // The test is turned round: the lambda answers false on the first flipping channel, which ends
    // the walk, and the negation makes that true. It reads nextmaterialindex, so chainmaterials
    // has to run first.
    return !allfaces(obj, [&](const zt_tobj3dface& face) {
        for (int c = 0; c < channels(face); c++) {
            const zt_tmaterial3d* m = facematerial(scene, face, c);
            if (m != nullptr && m->animationtype == ZT_MATERIAL3D_TEXTURE && m->nextmaterialindex != -1)
                return false;
        }
        return true;
    });
}

// The first material whose picture is named name, without regard to case; -1 when none is.
int32_t findpicture(zt_tscn3d* scene, const char* name)
{
    const zt_tmaterial3d* material = zt_scn3d_getnamedmaterial3d(scene, name);
    return material != nullptr ? static_cast<int32_t>(material - scene->material) : -1;
}

// The name of frame k of a picture: the picture's name followed by the decimal digits of k.
// False when the digits do not fit behind the name: a cut name would name the picture itself.
bool framename(char* name, const char* picture, int32_t k)
{
    char digits[ZT_STR_SIZE];
    zt_str_inttodec(digits, k);
    // Checked before anything is written, so name is left untouched on failure.
    if (zt_str_getsize(picture) + zt_str_getsize(digits) > ZT_STR_MAXLENGTH)
        return false;
    zt_str_copy(name, picture);
    zt_str_append(name, digits);
    return true;
}

// Material i's picture name followed by 0, 1, 2 ... names its frames; the chain of frames closes
// into a ring back to i. Distinct numbers give distinct names, so each step finds another
// material and the chain ends.
void chainmaterial(zt_tscn3d* scene, int32_t i)
{
    // Example: material 4 shows "fire", material 7 "fire0" and material 2 "fire1". The loop links
    // 4 to 7 and 7 to 2, finds no "fire2" and stops; the last step links 2 back to 4. The names
    // are built from the first picture throughout, and a gap in the numbers ends the ring even if
    // higher ones exist.
    const zt_tbitmap* bitmap = scene->material[i].bitmap;
    if (bitmap == nullptr)
        return;
    int32_t current = i;
    char name[ZT_STR_SIZE];
    for (int32_t k = 0; k < INT_MAX && framename(name, bitmap->name, k); k++) {
        const int32_t j = findpicture(scene, name);
        if (j < 0)
            break;
        scene->material[current].nextmaterialindex = j;
        current = j;
    }
    // When no frame was found, current is still i and the link stays -1, which flipsmaterial takes
    // as not flipping.
    if (current != i)
        scene->material[current].nextmaterialindex = i;
}

void chainmaterials(zt_tscn3d* scene)
{
    // All links are cleared before any chain is built, so in the second loop -1 means "in no ring
    // yet". A frame already linked by an earlier material is therefore not used as the start of a
    // chain of its own.
    for (int32_t i = 0; i < scene->nbmaterial; i++) {
        scene->material[i].handle3dindex = i;
        scene->material[i].nextmaterialindex = -1;
    }
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        if (scene->material[i].nextmaterialindex == -1 &&
            scene->material[i].animationtype == ZT_MATERIAL3D_TEXTURE)
            chainmaterial(scene, i);
}

void prepareobj3d(zt_tscn3d* scene, zt_tobj3d& obj)
{
    obj.scn3d = scene;
    // The flipping bit is cleared here because zt_scn3d_install later only adds it; a bit from an
    // earlier install would otherwise survive.
    obj.flag &= ~(kGeomFlags | ZT_OBJ3D_ANIMMATERIAL);
    for (int32_t n = 0; n < obj.octree.nbnode; n++)
        obj.octree.node[n].flag &= ~ZT_OCTREE_NODESKIP;
}

void freematerials(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbmaterial; i++) {
        zt_tmaterial3d& m = scene->material[i];
        // The callback runs while the picture is still attached to the material. A wrapper without
        // a callback is just unlinked.
        if (m.wrapper != nullptr && m.deletecallback != nullptr)
            m.deletecallback(m.wrapper);
        m.wrapper = nullptr;
        m.deletecallback = nullptr;
        zt_bitmap_free(m.bitmap);
        m.bitmap = nullptr;
    }
    zt_array_free(&scene->nbmaterial, &scene->material, kFile, __LINE__);
}

// 256 x channel / 255, the multiplier (in 256ths) of the baked colours.
int32_t lightfactor(float channel) { return zt_str_floattoint(256.0f * channel / 255.0f); }

void resetcolors(zt_tobj3d& obj, const int32_t* factor)
{
    // With factors of 0 to 256 the result fits a byte. Full light gives 256 x 255 / 255 = 256 and
    // returns the baked colour exactly; a light of 127.5 gives 128, so a baked 200 becomes 200 x
    // 128 >> 8 = 100. Component 0 of colordst is not written.
    for (int32_t k = 0; k < obj.nbpointface; k++) {
        zt_tobj3dpointface& corner = obj.pointface[k];
        for (int c = 0; c < 3; c++)
            corner.colordst[c + 1] = static_cast<uint8_t>((corner.color[c + 1] * factor[c]) >> 8);
    }
}

float clamplight(float value)
{
    // Written as a negated comparison so that a NaN also ends up as 0.
    if (!(value > 0.0f))
        return 0.0f;
    return value > kFullLight ? kFullLight : value;
}
} // namespace

zt_tscn3d* zt_scn3d_new()
{
    return static_cast<zt_tscn3d*>(zt_mem_clearallocdebug(sizeof(zt_tscn3d), kFile, __LINE__));
}

zt_tscn3d* zt_scn3d_load(const char* filename)
{
    zt_tscn3d* scene = zt_filechunck_loadfile(filename, zt_scn3d_loadchunck);
    if (scene != nullptr && scene->name[0] == 0)
        zt_str_getfilename(scene->name, filename);
    return scene;
}

// The new file replaces the old one only once it is written whole.
int zt_scn3d_save(zt_tscn3d* scene, const char* filename)
{
    return zt_filechunck_savefile(filename, [&](int handle) { zt_scn3d_savechunck(scene, handle); });
}

void zt_scn3d_free(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The staticgeom and dynamicgeom handles are not released anywhere in this function, which is
    // why the scene has to be uninstalled beforehand.
    zt_array_free(&scene->nbroot, &scene->root, kFile, __LINE__);
    freematerials(scene);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_deleteall(&scene->obj3d[i]);
    zt_array_free(&scene->nbobj3d, &scene->obj3d, kFile, __LINE__);
    zt_array_free(&scene->nbcameraanim, &scene->cameraanim, kFile, __LINE__);
    zt_field_free(scene->field);
    zt_geom_free(scene->geom);
    // Called while the record still exists, so a wrapper that unlinks itself on deletion has
    // something to write to. The materials, objects and keys are already released by then, and the
    // callback must not use them.
    if (scene->parentclass != nullptr && scene->parentclassdelete != nullptr)
        scene->parentclassdelete(scene->parentclass);
    zt_mem_deallocdebug(scene, kFile, __LINE__);
}

zt_tgeom* zt_scn3d_getgeom(const zt_tscn3d* scene) { return scene != nullptr ? scene->geom : nullptr; }

// Only the link changes: the caller owns a geometry it takes away.
void zt_scn3d_setgeom(zt_tscn3d* scene, zt_tgeom* geom)
{
    if (scene != nullptr)
        scene->geom = geom;
}

void zt_scn3d_install(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The setter returns early when the colour is already white and then marks nothing. The
    // explicit marking after it makes zt_scn3d_resetlightuv rebuild the run-time colours of all
    // objects either way.
    zt_scn3d_setenvlightcolor(scene, kFullLight, kFullLight, kFullLight);
    setflags(scene, ZT_OBJ3D_DYNAMICLIGHT);
    zt_scn3d_resetlightuv(scene);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        prepareobj3d(scene, scene->obj3d[i]);
    // Has to follow prepareobj3d, which clears the geometry bits, and precede the driver calls,
    // after which bits are only taken away.
    zt_scn3d_checkgeom(scene);
    const bool drawn = !pipelinehas(ZT_ENG3D_WIREFRAME);
    // An older handle is overwritten, not released, so an installed scene must be uninstalled
    // before it is installed again.
    scene->staticgeom = nullptr;
    if (drawn && pipelinehas(ZT_ENG3D_STATICGEOM) && !scenehas(scene, ZT_SCN3D_NOSTATICGEOM))
        scene->staticgeom = zt_driver_render3dloadstaticgeom(scene);
    // Null covers wireframe, a pipeline or scene that rules static geometry out, and a load that
    // gave nothing. An object losing the bit here does not gain the dynamic one, since
    // zt_scn3d_checkgeom has already chosen between them.
    if (scene->staticgeom == nullptr)
        clearflags(scene, ZT_OBJ3D_STATICGEOM);
    scene->dynamicgeom = nullptr;
    if (drawn && pipelinehas(ZT_ENG3D_DYNAMICGEOM) && !scenehas(scene, ZT_SCN3D_NODYNAMICGEOM))
        scene->dynamicgeom = zt_driver_render3dloaddynamicgeom(scene);
    if (scene->dynamicgeom == nullptr)
        clearflags(scene, ZT_OBJ3D_DYNAMICGEOM);
    if (!pipelinehas(ZT_ENG3D_BACKENDCLIP))
        clearflags(scene, ZT_OBJ3D_FASTGEOM);
    if (!scenehas(scene, ZT_SCN3D_NOMATERIAL))
        zt_material3d_render3dloadmaterial(scene->nbmaterial, scene->material);
    // The flipping flag follows the chains as they stand now, not as an earlier install left them.
    chainmaterials(scene);
    // Runs after chainmaterials because the links decide the answer. It also happens for scenes
    // whose materials are not uploaded.
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        if (flipsmaterial(scene, scene->obj3d[i]))
            scene->obj3d[i].flag |= ZT_OBJ3D_ANIMMATERIAL;
}

void zt_scn3d_uninstall(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    if (!scenehas(scene, ZT_SCN3D_NOMATERIAL))
        zt_material3d_render3dunloadmaterial(scene->nbmaterial, scene->material);
    // The same pipeline and scene flags as in zt_scn3d_install guard the release, so they must not
    // change in between: with the switch off, the handle would stay in place unreleased. Wireframe
    // needs no test, as it leaves the handle null.
    if (pipelinehas(ZT_ENG3D_STATICGEOM) && !scenehas(scene, ZT_SCN3D_NOSTATICGEOM)) {
        if (scene->staticgeom != nullptr)
            zt_driver_render3dunloadstaticgeom(scene->staticgeom);
        // Cleared so that a second uninstall does not hand the same handle to the driver again.
        scene->staticgeom = nullptr;
        clearflags(scene, ZT_OBJ3D_STATICGEOM);
    }
    if (pipelinehas(ZT_ENG3D_DYNAMICGEOM) && !scenehas(scene, ZT_SCN3D_NODYNAMICGEOM)) {
        if (scene->dynamicgeom != nullptr)
            zt_driver_render3dunloaddynamicgeom(scene->dynamicgeom);
        scene->dynamicgeom = nullptr;
        clearflags(scene, ZT_OBJ3D_DYNAMICGEOM);
    }
    if (pipelinehas(ZT_ENG3D_BACKENDCLIP))
        clearflags(scene, ZT_OBJ3D_FASTGEOM);
}

void zt_scn3d_checkgeom(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // The bits must start clear, because the dynamic choice below reads the static bit set in this
    // same pass.
    clearflags(scene, kGeomFlags);
    const auto geom = [&](const zt_tobj3dface& face) { return geomface(scene, face); };
    const auto fast = [&](const zt_tobj3dface& face) { return fastface(scene, face); };
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        const bool qualifies = allfaces(obj, geom);
        // Static is preferred and dynamic takes the remaining qualifying objects: an
        // environment-mapped mesh, or one with morph frames, goes dynamic if its faces pass
        // geomface. Object keys play no part in the choice.
        if (!scenehas(scene, ZT_SCN3D_NOSTATICGEOM) && (obj.flag & kPerFrameFlags) == 0 && obj.nbmorphanim == 0 &&
            qualifies)
            obj.flag |= ZT_OBJ3D_STATICGEOM;
        if (!scenehas(scene, ZT_SCN3D_NODYNAMICGEOM) && (obj.flag & ZT_OBJ3D_STATICGEOM) == 0 && qualifies)
            obj.flag |= ZT_OBJ3D_DYNAMICGEOM;
        // Independent of the other two choices, so an object can carry this bit beside the static
        // or the dynamic one.
        if (allfaces(obj, fast))
            obj.flag |= ZT_OBJ3D_FASTGEOM;
    }
}

void* zt_scn3d_getparentclass(const zt_tscn3d* scene) { return scene != nullptr ? scene->parentclass : nullptr; }

void zt_scn3d_setparentclass(zt_tscn3d* scene, void* parentclass, void (*parentclassdelete)(void*))
{
    if (scene == nullptr)
        return;
    // A wrapper set earlier is replaced without its callback being called; its release is up to
    // the caller. Passing null for both detaches the wrapper.
    scene->parentclass = parentclass;
    scene->parentclassdelete = parentclassdelete;
}

void zt_scn3d_setenvlightcolor(zt_tscn3d* scene, float red, float green, float blue)
{
    if (scene == nullptr)
        return;
    // Clamping comes before the comparison, so asking for 300 when 255 is stored counts as no
    // change and spares the relighting.
    const float color[3] = {clamplight(red), clamplight(green), clamplight(blue)};
    if (color[0] == scene->envlightcolor[0] && color[1] == scene->envlightcolor[1] &&
        color[2] == scene->envlightcolor[2])
        return;
    for (int c = 0; c < 3; c++)
        scene->envlightcolor[c] = color[c];
    setflags(scene, ZT_OBJ3D_DYNAMICLIGHT);
}

void zt_scn3d_resetlightuv(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_LIGHT);
    int32_t factor[3];
    // Clamped again so that the factors stay within 0 to 256 whatever the record holds, as
    // resetcolors needs.
    for (int c = 0; c < 3; c++)
        factor[c] = lightfactor(clamplight(scene->envlightcolor[c]));
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        // Read before the marks are cleared. A lit object trades its light mark for the reset
        // mark, and the next call removes that one too unless the object was lit again meanwhile.
        const bool lit = (obj.flag & ZT_OBJ3D_DYNAMICLIGHT) != 0;
        obj.flag &= ~(ZT_OBJ3D_RESETDYNAMICLIGHT | ZT_OBJ3D_DYNAMICUV | ZT_OBJ3D_DYNAMICLIGHT);
        if (!lit)
            continue;
        obj.flag |= ZT_OBJ3D_RESETDYNAMICLIGHT;
        resetcolors(obj, factor);
    }
    zt_profile_endelementtime(ZT_PROFILE_LIGHT);
}

void* zt_scn3d_updateoctreecallback(int32_t index, void* obj)
{
    auto* o = static_cast<zt_tobj3d*>(obj);
    // The address points into the object's current face array, so it has to be fetched again once
    // that array moves.
    if (o == nullptr || index < 0 || index >= o->nbface)
        return nullptr;
    return &o->face[index];
}
