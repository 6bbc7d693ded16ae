// The conversion's second half: light markers, merged scenes, weld distance and scale, morphs
// from numbered objects, welding, mapping, explosion, baked light, polygons, octrees, speeds, the
// scene field, and the scene and world files.
#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/editors/sceneimporter/zt_importer3dwork.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_importer3dwork;

namespace {

// Scene data is changed in place by a fixed series of steps that finish runs, with the importer's
// switches and its optimization level choosing among them. Lights travel through the scene as
// hidden spheres named "light_", so that they are scaled with it; renderlights later reads colour,
// position and radius back from them, and releaselights can then delete them. Steps that pair
// importer objects with scene objects by index run before explosion and sorting. The weld distance
// is engine-wide state that must be set before the lights are baked, because bakeomni measures
// markers against it.
constexpr int kRenderFlat = 2;
// A light marker must be larger than this many weld distances to be baked.
constexpr float kLightMinimum = 128.0f;

zt_timporter3dobject* objat(zt_timporter3d* importer, int i) { return cell<zt_timporter3dobject>(importer->obj, i); }

// A name shorter than the prefix yields a shorter head, which does not match.
bool startswith(const char* name, const char* prefix)
{
    char head[ZT_STR_SIZE];
    zt_str_middle(head, name, 0, zt_str_getsize(prefix));
    return zt_str_cmpcase(head, prefix) == 0;
}

// The name alone marks a light, so an object from a merged scene whose name begins this way is
// also baked and, if asked for, removed.
bool islight(zt_tobj3d* obj) { return startswith(zt_obj3d_getname(obj), "light_"); }

void insertlights(zt_timporter3d* importer, zt_tscn3d* scene)
{
    progress stage("Importing lights...", count(importer->light));
    for (int i = 0; i < count(importer->light); i++) {
        stage.step(i);
        const auto* light = cell<zt_timporter3dlight>(importer->light, i);
        char name[ZT_STR_SIZE] = "light_";
        zt_str_append(name, light->name);
        // The sphere stores the light in ordinary object data: bakeomni takes the colour from its
        // first face and the reach from its bounding sphere.
        zt_scn3d_createsphere(scene, name, 4, 0, kRenderFlat, 0, light->r, light->g, light->b, light->x, light->y,
                              light->z, light->radius);
        // Markers carry data and are not meant to be seen, which matters when releaselight is 0
        // and they stay in the scene.
        zt_obj3d_hide(zt_scn3d_getnamedobj3d(scene, name));
    }
}

void mergescenes(zt_timporter3d* importer, zt_tscn3d* scene)
{
    progress stage("Merging scenes...", count(importer->mergescene));
    for (int i = 0; i < count(importer->mergescene); i++) {
        stage.step(i);
        // The array holds scene pointers and not scenes, so the cell is a pointer to a pointer and
        // is dereferenced once.
        zt_tscn3d* merged = *cell<zt_tscn3d*>(importer->mergescene, i);
        zt_winbox_printconsol(zt_scn3d_getname(merged));
        zt_scn3d_mergescn3d(scene, merged);
    }
}

// ---------------------------------------------------------------- morphs

bool ismorphsource(zt_tobj3d* obj)
{
    return startswith(zt_obj3d_getname(obj), "mrph0_") || startswith(zt_obj3d_getname(obj), "mrph1_") ||
           startswith(zt_obj3d_getname(obj), "mrph2_");
}

// The first object named base + one of the padded forms of the number.
zt_tobj3d* morphframe(zt_tscn3d* scene, const std::string& base, int32_t n)
{
    // For base "mrph0_face_" and number 7 the names tried are "mrph0_face_7", "mrph0_face_07" and
    // "mrph0_face_007", in that order. The padding is a fixed one or two zeros, so 12 is also
    // tried as "012" and "0012".
    const std::string number = std::to_string(n);
    const std::string names[] = {base + number, base + "0" + number, base + "00" + number};
    for (const std::string& name : names)
        if (zt_tobj3d* frame = zt_scn3d_getnamedobj3d(scene, name.c_str()))
            return frame;
    return nullptr;
}

// Frames base1, base2, ... become morph frames of base0 and leave the scene.
void buildmorph(zt_tscn3d* scene, const std::string& base)
{
    // Frame 0 receives the others, so without it nothing is gathered and the numbered objects stay
    // as they are.
    if (morphframe(scene, base, 0) == nullptr)
        return;
    announce("Building morph...");
    // Counting stops at the first gap: with frames 1, 2 and 4 present, 1 and 2 are gathered and 4
    // remains an object of the scene.
    for (int32_t n = 1;; n++) {
        zt_tobj3d* frame = morphframe(scene, base, n);
        if (frame == nullptr)
            return;
        announce(zt_obj3d_getname(frame));
        zt_tobj3d* first = morphframe(scene, base, 0);
        // Inserting at the current frame count appends, which keeps the morph frames in number
        // order. It has to come before the deletion, while the frame is still in the scene.
        zt_obj3d_insertmorphanimobj3d(first, zt_obj3d_getnbmorphanim(first), frame);
        zt_scn3d_deleteobj3d(scene, zt_scn3d_getobj3dindex(scene, frame));
    }
}

void buildmorphs(zt_tscn3d* scene)
{
    // The object count is read again on each pass because buildmorph deletes objects during the
    // loop.
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, i);
        // A frame 0 met again after its frames were gathered keeps them.
        if (!ismorphsource(obj) || zt_obj3d_getnbmorphanim(obj) > 0)
            continue;
        zt_obj3d_freeanim(obj);
        // The name is copied because buildmorph may delete the very object it came from. The base
        // runs through the last underscore: "mrph0_face_03" gives "mrph0_face_", and "mrph0_01"
        // gives "mrph0_". The prefix test guarantees that an underscore exists.
        std::string name = zt_obj3d_getname(obj);
        buildmorph(scene, name.substr(0, name.rfind('_') + 1));
    }
    // This pass covers the whole scene, so objects that already had morph frames, such as those
    // from merged scenes, also lose their quaternion animation.
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, i);
        if (zt_obj3d_getnbmorphanim(obj) > 0)
            zt_obj3d_freequaternanim(obj);
    }
}

// ---------------------------------------------------------------- geometry

bool usesfacemapmaterial(zt_timporter3d* importer, zt_timporter3dobject* obj)
{
    for (int f = 0; f < count(obj->face); f++) {
        // A face may hold an index outside the material array, for example -1; such a face is
        // passed over and the next one examined.
        const int m = cell<zt_timporter3dface>(obj->face, f)->material;
        if (m >= 0 && m < count(importer->material) &&
            cell<zt_timporter3dmaterial>(importer->material, m)->facemap != 0)
            return true;
    }
    return false;
}

// Importer object i is scene object i as long as no object has left the scene.
void mapfaces(zt_timporter3d* importer, zt_tscn3d* scene)
{
    // The scene also holds light markers and merged objects, so the two counts can differ and the
    // loop stops at the smaller.
    for (int i = 0; i < count(importer->obj) && i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_timporter3dobject* obj = objat(importer, i);
        if (obj->facemap != 0)
            zt_obj3d_facemap(zt_scn3d_getindexedobj3d(scene, i), -1);
        if (usesfacemapmaterial(importer, obj))
            zt_obj3d_facemap(zt_scn3d_getindexedobj3d(scene, i), -1);
    }
}

void explode(zt_timporter3d* importer, zt_tscn3d* scene)
{
    // Going from the last object to the first means that changes an explosion makes to the list
    // from i onwards leave the indices still to be visited valid.
    for (int i = count(importer->obj) - 1; i >= 0; i--) {
        const int32_t value = objat(importer, i)->explode;
        if (value != 0 && i < zt_scn3d_getnbobj3d(scene))
            zt_scn3d_explodeobj3d(scene, i, static_cast<float>(value));
    }
}

void check(zt_tscn3d* scene)
{
    announce("Checking...");
    zt_scn3d_rebuildnormal(scene);
    zt_scn3d_check(scene);
}

// ---------------------------------------------------------------- light

void bakeomni(zt_timporter3d* importer, zt_tscn3d* scene, zt_tobj3d* marker)
{
    // The limit follows the weld distance: a weldingsize of 64 is a distance of 0.25, so the
    // radius must exceed 32. A marker exactly at the limit is left out, and the negated form also
    // rejects a radius that is not a number.
    if (!(marker->sphere > kLightMinimum * zt_eng3d_getweldingsize()))
        return;
    // A marker without faces has no colour to read and keeps black.
    int32_t a = 0, r = 0, g = 0, b = 0;
    if (zt_obj3d_getnbface(marker) > 0)
        zt_obj3d_getfacecolor(marker, 0, 0, &a, &r, &g, &b);
    float x = 0, y = 0, z = 0;
    zt_obj3d_getposdst(marker, &x, &y, &z);
    // The object's position need not be the middle of its sphere, so the sphere's offset is added
    // to get the light's centre.
    x += marker->sphereposdst[0];
    y += marker->sphereposdst[1];
    z += marker->sphereposdst[2];
    // Level 0 adds the colour evenly, without regard to position or radius. Ray tracing needs both
    // its switch and level 2; the other combinations use a plain omni light.
    if (importer->optimizationlevel == 0)
        zt_scn3d_addambient(scene, r, g, b);
    else if (importer->lightraytracing != 0 && importer->optimizationlevel == 2)
        zt_scn3d_addomniraytrace(scene, r, g, b, x, y, z, marker->sphere);
    else
        zt_scn3d_addomni(scene, r, g, b, x, y, z, marker->sphere);
}

void renderlights(zt_timporter3d* importer, zt_tscn3d* scene)
{
    announce("Rendering lights...");
    zt_scn3d_addambient(scene, importer->ambientr, importer->ambientg, importer->ambientb);
    // Resetting the counters and the camera and then transforming puts the scene in its starting
    // pose. The transform must precede the loop, since bakeomni reads the transformed position and
    // sphere offset of each marker.
    zt_scn3d_setcameracount(scene, 0);
    zt_scn3d_setquaterncount(scene, 0);
    zt_scn3d_setmorphcount(scene, 0);
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    zt_scn3d_transform3d(scene);
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, i);
        if (!islight(obj))
            continue;
        zt_winbox_printconsol((std::string("Adding omni: ") + zt_obj3d_getname(obj)).c_str());
        bakeomni(importer, scene, obj);
    }
    // Smoothing works on the accumulated light and so follows the last marker. At level 0 the
    // markers added only even light, and the step is skipped.
    if (importer->smoothlight != 0 && importer->optimizationlevel != 0)
        zt_scn3d_smoothlight(scene);
    // The speed switch is inverted for the engine: fastradiosity 1 passes 0, and 0 passes 1. The
    // attenuation is in 256ths, so 128 becomes 0.5.
    if (importer->lightradiosity != 0 && importer->optimizationlevel == 2)
        zt_scn3d_addradiosity(scene, importer->radiosityiteration, importer->fastradiosity != 0 ? 0 : 1,
                              static_cast<float>(importer->radiosityradius),
                              static_cast<float>(importer->radiosityattenuation) / 256.0f);
}

int32_t countfaces(zt_tscn3d* scene)
{
    int32_t total = 0;
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++)
        total += zt_obj3d_getnbface(zt_scn3d_getindexedobj3d(scene, i));
    return total;
}

void ngonify(zt_timporter3d* importer, zt_tscn3d* scene)
{
    if (importer->ngonify == 0 || importer->optimizationlevel != 2)
        return;
    const int32_t before = countfaces(scene);
    // The setting is one above the engine's mode: 1 passes 0 and 2 passes 1. Another nonzero value
    // changes nothing, and the two printed totals are then equal.
    if (importer->ngonify == 1 || importer->ngonify == 2)
        zt_scn3d_ngonify(scene, importer->ngonify - 1);
    const int32_t after = countfaces(scene);
    announce(("Total faces: " + std::to_string(after) + " / " + std::to_string(before)).c_str());
}

void releaselights(zt_tscn3d* scene)
{
    announce("Removing lights...");
    // The index advances only past objects that are kept, because a deletion moves the next object
    // into the same place. With lights at 2 and 3, both are deleted while i stays 2.
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene);) {
        if (islight(zt_scn3d_getindexedobj3d(scene, i)))
            zt_scn3d_deleteobj3d(scene, i);
        else
            i++;
    }
}

// ---------------------------------------------------------------- files

void savefiles(zt_timporter3d* importer, zt_tscn3d* scene)
{
    // The two outputs are independent, and an empty path turns its own output off.
    if (importer->targetfile[0] != 0) {
        zt_winbox_printconsol("Saving target scene...");
        announce(importer->targetfile);
        zt_scn3d_save(scene, importer->targetfile);
    }
    if (importer->targetworld3dfile[0] != 0) {
        zt_winbox_printconsol("Saving target world3d...");
        announce(importer->targetworld3dfile);
        // The world is built from a copy, which the building consumes.
        if (zt_tworld3d* world = zt_world3d_build(zt_scn3d_getname(scene), zt_scn3d_copy(scene))) {
            zt_world3d_save(world, importer->targetworld3dfile, nullptr);
            zt_world3d_free(world);
        }
    }
}

} // namespace

// The caller must not use quatern afterwards. The flag missing has no effect on the conversion or
// the saving; it only decides whether the error message is shown at the end.
zt_tscn3d* zt_importer3dwork::finish(zt_timporter3d* importer, zt_tscn3d* scene, zt_teng3dquatern* quatern,
                                     bool missing)
{
    // Markers go in before the scaling so that their positions and radii change with the rest of
    // the scene.
    insertlights(importer, scene);
    zt_eng3d_quaternfree(quatern);
    if (importer->hierarchisedanimation != 0) {
        announce("Unhierarchy animation...");
        zt_scn3d_unhierarchyquatern(scene);
    }
    mergescenes(importer, scene);
    // A weldingsize of 256 is a distance of 1.0. The value is set in the engine and is not
    // restored here, so it stays in force after the import.
    zt_eng3d_setweldingsize(static_cast<float>(importer->weldingsize) / 256.0f);
    if (importer->scale != 256) {
        announce("Scaling...");
        zt_scn3d_scale(scene, static_cast<float>(importer->scale) / 256.0f);
    }
    buildmorphs(scene);
    // A request for n-gons also causes welding, even when the welding switch is off. Level 0 skips
    // it in both cases.
    if (importer->optimizationlevel != 0 && (importer->welding != 0 || importer->ngonify != 0)) {
        announce("Welding...");
        zt_scn3d_weld(scene);
    }
    // Mapping pairs objects by index, so it has to run before explosions alter the scene's list.
    mapfaces(importer, scene);
    if (importer->optimizationlevel != 0)
        explode(importer, scene);
    check(scene);
    // This octree serves the baking alone. It is removed before the polygons are merged, and the
    // one that is kept is built later from the final faces.
    zt_scn3d_insertoctree(scene);
    renderlights(importer, scene);
    zt_winbox_printconsol("Removing octree...");
    zt_scn3d_deleteoctree(scene);
    ngonify(importer, scene);
    zt_scn3d_check(scene);
    if (importer->octree != 0) {
        zt_winbox_printconsol("Creating octree...");
        zt_scn3d_insertoctree(scene);
    }
    // Markers can go only after renderlights has read them.
    if (importer->releaselight != 0)
        releaselights(scene);
    if (importer->releasefirstframe != 0)
        zt_scn3d_deleteanim(scene, 0, 1);
    zt_scn3d_setcameraspeed(scene, static_cast<uint32_t>(importer->cameraspeed));
    zt_scn3d_setquaternspeed(scene, static_cast<uint32_t>(importer->quaternspeed));
    zt_scn3d_setmorphspeed(scene, static_cast<uint32_t>(importer->morphspeed));
    // The scene receives its own copy, so the importer keeps its scenefield whatever happens to
    // the scene.
    zt_scn3d_setfield(scene, zt_field_copy(importer->scenefield));
    check(scene);
    // Sorting may change the indices, so it waits until the index-based steps are done, and it
    // precedes the saving so that the files hold the sorted order.
    zt_scn3d_sortobj3d(scene);
    savefiles(importer, scene);
    // The files are already written at this point, so the message reports problems without
    // stopping the output.
    if (missing) {
        zt_winbox_printcolorconsol("Errors detected, check message log then press close to continue...",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
        zt_winbox_consol(-1, -1);
    }
    return scene;
}
