// Scene animation: one count drives the object keys, the morph frames and the camera keys, each
// at its own 16.16 speed; the camera and its keys; inserting, deleting and halving animation.
#include <cstdio>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3danim.cpp";
// Keeps the low 13 bits of an angle, so a negative or large one wraps into 0..8191: -1 becomes
// 8191 and 8192 becomes 0.
constexpr int32_t kAngleMask = 8191;

void report(const char* text)
{
    zt_winbox_printcolorconsol(text, static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
}

// The frame counter of one speed: a view of the shared count.
uint32_t getframe(const zt_tscn3d* scene, uint32_t speed) { return (scene->count * speed) >> 16; }

// Solves getframe for the count: at speed 32768, frame 3 gives 196608 / 32768 = 6, and getframe
// turns 6 back into 3. Speed 0 would divide by zero, so the count goes to 0 instead.
void setframe(zt_tscn3d* scene, uint32_t speed, uint32_t frame)
{
    scene->count = speed != 0 ? (frame << 16) / speed : 0;
}

// Inserts n keys copied from source at index; nothing when index lies outside 0..count.
void insertkeys(zt_tscn3d* scene, int32_t index, int32_t n, const zt_teng3dquatern* source)
{
    // An index equal to nbcameraanim passes and appends. A source without camera keys arrives with
    // n 0 and ends here too, leaving the scene as it was.
    if (index < 0 || index > scene->nbcameraanim || n <= 0 || source == nullptr)
        return;
    zt_teng3dquatern* cells = zt_array_insertblock(&scene->nbcameraanim, &scene->cameraanim, index, n, kFile, __LINE__);
    if (cells == nullptr)
        return;
    for (int32_t i = 0; i < n; i++)
        cells[i] = source[i];
}

// Deletes the whole range or nothing: with 10 keys, index 8 and n 2 fit, while index 8 and n 3
// reach 11 and leave the track alone. The sum is taken in 64 bits so that a huge n cannot overflow
// past the test.
void deletekeys(zt_tscn3d* scene, int32_t index, int32_t n)
{
    if (index >= 0 && n > 0 && int64_t(index) + n <= scene->nbcameraanim)
        zt_array_deleteblock(&scene->nbcameraanim, &scene->cameraanim, index, n, kFile, __LINE__);
}

// Key i - 1 becomes the mean of itself and key i; the last step of an odd count takes key i
// as it is, so that the final key survives the halving.
void halvekey(zt_teng3dquatern* keys, int32_t n, int32_t i)
{
    // Treats a key as seven consecutive floats beginning at x. A field added, moved or retyped in
    // zt_teng3dquatern has to be matched here.
    float* a = &keys[i - 1].x;
    const float* b = &keys[i].x;
    // The count n is the current one, already shrunk by the deletions of earlier steps. With four
    // camera keys, step 1 averages keys 0 and 1 and leaves three; step 2 then finds n 3 and i 2,
    // so the old key 3 is copied and ends up last.
    const bool copy = (n & 1) != 0 && i == n - 1;
    for (int k = 0; k < 7; k++)
        a[k] = copy ? b[k] : (a[k] + b[k]) * 0.5f;
}

// Frames lie one after another in a flat array, nbpoint entries each, so i counts frames and
// nbentry counts entries. Frame i - 1 receives the result, so i has to be at least 1.
void halvemorph(zt_tobj3dpoint* entries, int32_t nbentry, int32_t nbpoint, int32_t i)
{
    // Frame i must lie wholly inside the array: with 4 points and 12 entries, frame 2 ends at 12
    // and passes, frame 3 would end at 16 and is refused.
    if (entries == nullptr || int64_t(i + 1) * nbpoint > nbentry)
        return;
    const bool copy = (nbentry & 1) != 0 && i == nbentry - 1;
    for (int32_t p = 0; p < nbpoint; p++) {
        zt_tobj3dpoint& a = entries[int64_t(i - 1) * nbpoint + p];
        const zt_tobj3dpoint& b = entries[int64_t(i) * nbpoint + p];
        if (copy) {
            a = b;
        } else {
            a.x = (a.x + b.x) * 0.5f;
            a.y = (a.y + b.y) * 0.5f;
            a.z = (a.z + b.z) * 0.5f;
        }
    }
}

void halveobj3d(zt_tobj3d& obj, int32_t i)
{
    // Step 1 blends nothing: zt_scn3d_optimizeanim goes on to delete frame 1, so frame 0 of an
    // object keeps its exact value, where camera key 0 becomes a mean.
    if (i == 1)
        return;
    if (i < obj.nbquaternanim)
        halvekey(obj.quaternanim, obj.nbquaternanim, i);
    if (i < obj.nbmorphanim) {
        halvemorph(obj.morphpoint, obj.nbmorphpoint, obj.nbpoint, i);
        halvemorph(obj.morphnormal, obj.nbmorphnormal, obj.nbpoint, i);
    }
}

// Inserts the keys of every source object named like obj; the number of matches.
int insertobj3danim(zt_tobj3d& obj, int32_t frame, const zt_tscn3d* source)
{
    // Matches are counted instead of stopping at the first, so that duplicate names in the source
    // can be reported; every match has its keys inserted at the same frame.
    int found = 0;
    for (int32_t k = 0; k < source->nbobj3d; k++) {
        const zt_tobj3d& from = source->obj3d[k];
        if (zt_str_cmpcase(obj.name, from.name) != 0)
            continue;
        found++;
        zt_octree_drop(&obj.octree);
        if (from.nbquaternanim == 0 && from.nbmorphanim == 0)
            report("zt_scn3d_insertanim() error, object have no animation!");
        zt_obj3d_insertanim(&obj, frame, &from);
    }
    if (found == 0) {
        report("zt_scn3d_insertanim() warning, animation object not found:");
        report(obj.name);
    } else if (found > 1) {
        report("zt_scn3d_insertanim() warning, multiple object animation found:");
        report(obj.name);
    }
    return found;
}

// Replaces the object's geometry and morph frames by a small tetrahedron, keeping its name,
// place, hierarchy, fields and keys: an exported animation carries no meshes.
void maketetrahedron(zt_tobj3d& obj, zt_tscn3d* scene)
{
    zt_octree_drop(&obj.octree);
    zt_array_free(&obj.nbpointface, &obj.pointface, kFile, __LINE__);
    zt_array_free(&obj.nbface, &obj.face, kFile, __LINE__);
    zt_array_free(&obj.nbnormal, &obj.normalsrc, kFile, __LINE__);
    zt_array_free(&obj.nbpoint, &obj.pointsrc3d, kFile, __LINE__);
    // Morph frames hold one entry for each point, so frames made for the old mesh would not fit
    // the four new points.
    zt_obj3d_freemorphanim(&obj);
    static constexpr float kPoint[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5f, 1, 0.5f}};
    // The indices count on the point list having been emptied above. Each edge is shared by two
    // faces that run along it in opposite directions, which closes the surface: edge 0-1 of the
    // first face is 1-0 in the second.
    static constexpr int32_t kFace[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
    for (const auto& p : kPoint)
        zt_obj3d_insertpoint(&obj, p[0], p[1], p[2]);
    for (const auto& f : kFace)
        zt_obj3d_insertface(&obj, f[0], f[1], f[2]);
    zt_obj3d_makepointer(&obj, scene);
}

// The copy of a scene has no wrappers: its materials own only their pictures.
void dropmaterials(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        zt_bitmap_free(scene->material[i].bitmap);
    zt_array_free(&scene->nbmaterial, &scene->material, kFile, __LINE__);
}
} // namespace

// nbmaxanim is a stored result, so this has to run after keys were added or removed. It takes the
// longest track: objects with 10 and 30 keys, 12 morph frames and 25 camera keys give 30, and a
// scene without tracks gives 0.
void zt_scn3d_updatenbmaxanim(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    uint32_t longest = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        if (uint32_t(obj.nbquaternanim) > longest)
            longest = uint32_t(obj.nbquaternanim);
        if (uint32_t(obj.nbmorphanim) > longest)
            longest = uint32_t(obj.nbmorphanim);
    }
    if (scene->nbcameraanim != 0 && uint32_t(scene->nbcameraanim) > longest)
        longest = uint32_t(scene->nbcameraanim);
    scene->nbmaxanim = static_cast<int32_t>(longest);
}

int32_t zt_scn3d_getnbmaxanim(const zt_tscn3d* scene) { return scene->nbmaxanim; }
uint32_t zt_scn3d_getcount(const zt_tscn3d* scene) { return scene->count; }
void zt_scn3d_setcount(zt_tscn3d* scene, uint32_t count) { scene->count = count; }
uint32_t zt_scn3d_getcameraspeed(const zt_tscn3d* scene) { return scene->cameraspeed; }
void zt_scn3d_setcameraspeed(zt_tscn3d* scene, uint32_t speed) { scene->cameraspeed = speed; }
uint32_t zt_scn3d_getquaternspeed(const zt_tscn3d* scene) { return scene->quaternspeed; }
void zt_scn3d_setquaternspeed(zt_tscn3d* scene, uint32_t speed) { scene->quaternspeed = speed; }
uint32_t zt_scn3d_getmorphspeed(const zt_tscn3d* scene) { return scene->morphspeed; }
void zt_scn3d_setmorphspeed(zt_tscn3d* scene, uint32_t speed) { scene->morphspeed = speed; }

// The product is kept in 32 bits, so at speed 65536 the frame runs up to 65535 and starts again at
// 0 when the count reaches 65536.
uint32_t zt_scn3d_getcameracount(const zt_tscn3d* scene) { return getframe(scene, scene->cameraspeed); }
uint32_t zt_scn3d_getquaterncount(const zt_tscn3d* scene) { return getframe(scene, scene->quaternspeed); }
uint32_t zt_scn3d_getmorphcount(const zt_tscn3d* scene) { return getframe(scene, scene->morphspeed); }
// Rewrites the shared count, so choosing a camera frame also moves the object keys and morph
// frames, each according to its own speed.
void zt_scn3d_setcameracount(zt_tscn3d* scene, uint32_t frame) { setframe(scene, scene->cameraspeed, frame); }
void zt_scn3d_setquaterncount(zt_tscn3d* scene, uint32_t frame) { setframe(scene, scene->quaternspeed, frame); }
void zt_scn3d_setmorphcount(zt_tscn3d* scene, uint32_t frame) { setframe(scene, scene->morphspeed, frame); }

void zt_scn3d_deleteanim(zt_tscn3d* scene, int32_t first, int32_t count)
{
    if (scene == nullptr || first < 0 || count <= 0)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_deleteanim(&scene->obj3d[i], first, count);
    // The camera track is cut only when it holds the entire range; a shorter one stays whole. The
    // maximum is refreshed last, after the tracks have their new lengths.
    deletekeys(scene, first, count);
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_freeanim(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_freeanim(&scene->obj3d[i]);
    zt_scn3d_freecameraanim(scene);
    zt_scn3d_updatenbmaxanim(scene);
}

int zt_scn3d_optimizeanim(zt_tscn3d* scene)
{
    if (scene == nullptr || uint32_t(scene->nbmaxanim) < 3)
        return 0;
    const int32_t half = int32_t(uint32_t(scene->nbmaxanim) / 2);
    // Half the frames at half the speed keep the running time: count 100 at speed 65536 was frame
    // 100 and at 32768 is frame 50. An odd speed loses its lowest bit.
    scene->cameraspeed >>= 1;
    scene->quaternspeed >>= 1;
    scene->morphspeed >>= 1;
    scene->nbmaxanim = half;
    // The bound is the saved half because each zt_scn3d_deleteanim recomputes nbmaxanim. Each
    // deletion moves the next pair to where the next step looks for it: six camera keys 0 1 2 3 4
    // 5 become 01 2 3 4 5, then 01 23 4 5, then 01 23 45.
    for (int32_t i = 1; i <= half; i++) {
        if (i < scene->nbcameraanim)
            halvekey(scene->cameraanim, scene->nbcameraanim, i);
        for (int32_t k = 0; k < scene->nbobj3d; k++)
            halveobj3d(scene->obj3d[k], i);
        zt_scn3d_deleteanim(scene, i, 1);
    }
    return 1;
}

void zt_scn3d_insertanim(zt_tscn3d* scene, int32_t frame, const zt_tscn3d* source)
{
    if (scene == nullptr || source == nullptr)
        return;
    if (source->nbmaxanim == 0) {
        report("zt_scn3d_insertanim() error, no animation found!");
        return;
    }
    // A source camera track has to be as long as the source's stored nbmaxanim, so that value must
    // be up to date before this call; a source without camera keys passes.
    if (source->nbcameraanim != 0 && source->nbcameraanim != source->nbmaxanim) {
        report("zt_scn3d_insertanim() error, camera animation differ nbmaxanim!");
        return;
    }
    int32_t matched = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        matched += insertobj3danim(scene->obj3d[i], frame, source) > 0 ? 1 : 0;
    if (matched != scene->nbobj3d)
        report("zt_scn3d_insertanim() warning, object animation missing.");
    // Also needed when the source has no camera keys: it is the call that refreshes nbmaxanim
    // after the object keys went in.
    zt_scn3d_insertcameraanim(scene, frame, source);
}

int zt_scn3d_exportanim(const zt_tscn3d* scene, const char* filename)
{
    if (scene == nullptr)
        return -1;
    zt_tscn3d* copy = zt_scn3d_copy(scene);
    if (copy == nullptr)
        return -1;
    for (int32_t i = 0; i < copy->nbobj3d; i++)
        maketetrahedron(copy->obj3d[i], copy);
    dropmaterials(copy);
    // Saved as a scene is: the old file is replaced only once the new one is complete.
    const int answer = zt_scn3d_save(copy, filename);
    zt_scn3d_free(copy);
    return answer;
}

int32_t zt_scn3d_getnbcameraanim(const zt_tscn3d* scene) { return scene != nullptr ? scene->nbcameraanim : 0; }

void zt_scn3d_insertcameraanim(zt_tscn3d* scene, int32_t index, const zt_tscn3d* source)
{
    if (scene == nullptr || source == nullptr)
        return;
    insertkeys(scene, index, source->nbcameraanim, source->cameraanim);
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_insertcameraanimangle(zt_tscn3d* scene, int32_t index, int32_t ax, int32_t ay, int32_t az, float x,
                                    float y, float z)
{
    if (scene == nullptr)
        return;
    const zt_teng3dquatern key{x, y, z, float(ax), float(ay), float(az), 0.0f};
    insertkeys(scene, index, 1, &key);
}

void zt_scn3d_getcameraanimangle(const zt_tscn3d* scene, int32_t index, float* x, float* y, float* z, int32_t* ax,
                                 int32_t* ay, int32_t* az)
{
    // Starts as zeros, so a null scene or an index outside the track writes 0 to the six results.
    zt_teng3dquatern key{};
    if (scene != nullptr && index >= 0 && index < scene->nbcameraanim)
        key = scene->cameraanim[index];
    *x = key.x;
    *y = key.y;
    *z = key.z;
    *ax = zt_str_floattoint(key.rx);
    *ay = zt_str_floattoint(key.ry);
    *az = zt_str_floattoint(key.rz);
}

void zt_scn3d_insertcameraanimarray(zt_tscn3d* scene, int32_t index, int32_t count, const zt_teng3dquatern* keys)
{
    if (scene == nullptr)
        return;
    insertkeys(scene, index, count, keys);
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_deletecameraanim(zt_tscn3d* scene, int32_t index, int32_t count)
{
    // Key 0 cannot be removed through this function; zt_scn3d_deleteanim with first 0 and
    // zt_scn3d_freecameraanim can remove it.
    if (scene == nullptr || index <= 0)
        return;
    deletekeys(scene, index, count);
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_freecameraanim(zt_tscn3d* scene)
{
    if (scene != nullptr)
        zt_array_free(&scene->nbcameraanim, &scene->cameraanim, kFile, __LINE__);
}

void zt_scn3d_getcamera(const zt_tscn3d* scene, float* x, float* y, float* z)
{
    *x = scene->camerapos[0];
    *y = scene->camerapos[1];
    *z = scene->camerapos[2];
}

// With the three angles at 0 the sines are 0 and the cosines 1, and the matrix is the diagonal -1,
// 1, -1.
zt_teng3dmatrix zt_scn3d_cameramatrix(int32_t ax, int32_t ay, int32_t az)
{
    const float cx = zt_eng3d_getfcos(ax), sx = zt_eng3d_getfsin(ax);
    const float cy = zt_eng3d_getfcos(ay), sy = zt_eng3d_getfsin(ay);
    const float cz = zt_eng3d_getfcos(az), sz = zt_eng3d_getfsin(az);
    return {{-cy * cz, sz, -sy * cz, sy * sx + cx * (cy * sz), cz * cx, cx * (sy * sz) - cy * sx,
             sx * (-cy * sz) + sy * cx, -cz * sx, -cy * cx - sx * (sy * sz)}};
}

void zt_scn3d_setcamera(zt_tscn3d* scene, int32_t ax, int32_t ay, int32_t az, float x, float y, float z)
{
    // Masking comes first so that the matrix, the driver and the profile display get the same
    // angles: -2048 reaches them as 6144.
    ax &= kAngleMask;
    ay &= kAngleMask;
    az &= kAngleMask;
    scene->camerapos[0] = x;
    scene->camerapos[1] = y;
    scene->camerapos[2] = z;
    scene->cameramatrix = zt_scn3d_cameramatrix(ax, ay, az);
    if ((zt_eng3d_getflag() & ZT_ENG3D_STATICGEOM) != 0)
        zt_driver_render3dsetstaticcamera(ax, ay, az, x, y, z);
    zt_scn3d_profilecamera(ax, ay, az, x, y, z);
}

void zt_scn3d_profilecamera(int32_t ax, int32_t ay, int32_t az, float x, float y, float z)
{
    // One buffer serves both lines, so the position is handed over before the angles overwrite it.
    // snprintf cuts a text that is too long for the buffer.
    char text[ZT_PROFILE_NAMESIZE];
    std::snprintf(text, sizeof(text), "px=%d py=%d pz=%d", int(zt_str_floattoint(x)), int(zt_str_floattoint(y)),
                  int(zt_str_floattoint(z)));
    zt_profile_setelementstring(ZT_PROFILE_CAMPOS, text);
    std::snprintf(text, sizeof(text), "ax=%d ay=%d az=%d", int(ax), int(ay), int(az));
    zt_profile_setelementstring(ZT_PROFILE_CAMANG, text);
}

zt_teng3dmatrix* zt_scn3d_getmatrix1(zt_tscn3d* scene) { return &scene->cameramatrix; }
zt_teng3dmatrix* zt_scn3d_getmatrix2(zt_tscn3d* scene) { return &scene->worldmatrix; }
