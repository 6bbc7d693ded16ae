// Transformation and animation of mesh objects: the bounding-sphere cull, the morph blend and the
// point and normal transforms, each handed to the platform as one point-transform job, and the
// storage of position and rotation keys and morph frames.
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dtransform.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_obj3danim.cpp";
// Smallest depth project() divides by and the near plane of the cull; both kinds of driver job
// carry it as znear too.
constexpr float kNear = 1.0f;
// A mesh flagged ZT_OBJ3D_LOD is culled once its projected radius is below this many pixels.
constexpr float kLodPixels = 4.0f;
// A zlimit of 16 or less counts as no limit, so the depth test is skipped unless the LOD flag
// supplies kLodZLimit instead.
constexpr int32_t kNoZLimit = 16;
constexpr float kLodZLimit = 16384.0f;

using transformop = int (*)(zt_tdrivertransform*);

// Driver jobs take plain float pointers, so a point array goes in as the address of its first x,
// and a null array stays null.
float* floats(zt_tobj3dpoint* p) { return p != nullptr ? &p->x : nullptr; }

// The transformed-data blocks follow the counts: a transform after a change of count remakes
// them first.
void fitblocks(zt_tobj3d* obj)
{
    // Points and normals are compared apart, because the normals can be freed or rebuilt while the
    // point count stays the same.
    if (obj->nbpointdst != obj->nbpoint || obj->nbnormaldst != obj->nbnormal)
        zt_obj3d_makepointer(obj, obj->scn3d);
}

// Fills in what the point and normal jobs share; the caller adds the arrays and the count. Fields
// not set here stay zero, so a normal job has no destination2d. The job points at the mesh's own
// matrix and must not outlive the mesh.
zt_tdrivertransform newjob(zt_tobj3d* obj, float factor)
{
    zt_tdrivertransform job{};
    job.matrix = &obj->matrix;
    job.tx = obj->posdst[0];
    job.ty = obj->posdst[1];
    job.tz = obj->posdst[2];
    job.centerx = ptr_teng3d.centerx;
    job.centery = ptr_teng3d.centery;
    job.znear = kNear;
    job.projection = ptr_teng3d.projectionscale;
    job.blend = factor;
    return job;
}

// Shared body of the four point transforms: the caller names one driver operation for turning
// meshes and one for sprites, and the mesh's flag picks between them. A null mesh answers 0
// without reaching the driver.
int transformpoints(zt_tobj3d* obj, float factor, transformop rotated, transformop sprite)
{
    if (obj == nullptr)
        return 0;
    fitblocks(obj);
    zt_tdrivertransform job = newjob(obj, factor);
    // The destination pointers are read only after fitblocks, which may have remade the blocks
    // they point to.
    job.source = floats(obj->pointsrc3d);
    job.destination3d = floats(obj->pointdst3d);
    job.destination2d = floats(obj->pointdst2d);
    job.count = obj->nbpoint;
    return ((obj->flag & ZT_OBJ3D_SPRITE) != 0 ? sprite : rotated)(&job);
}

// Sprite meshes never turn: their normals are copied.
int transformnormals(zt_tobj3d* obj, float factor, transformop rotated)
{
    if (obj == nullptr)
        return 0;
    fitblocks(obj);
    if ((obj->flag & ZT_OBJ3D_SPRITE) != 0) {
        for (int32_t i = 0; i < obj->nbnormal; i++)
            obj->normaldst[i] = obj->normalsrc[i];
        return 0;
    }
    zt_tdrivertransform job = newjob(obj, factor);
    job.source = floats(obj->normalsrc);
    job.destination3d = floats(obj->normaldst);
    job.count = obj->nbnormal;
    return rotated(&job);
}

// The frame count is derived from the cell count, so it must be renewed after each change of
// morphpoint. With 8 points, 24 cells give 3 frames; a mesh without points has none.
void recountmorph(zt_tobj3d* obj) { obj->nbmorphanim = obj->nbpoint > 0 ? obj->nbmorphpoint / obj->nbpoint : 0; }

// True when there is exactly one normal per point, which lets the callers use the point count as
// the length of a normal frame.
bool hasnormals(const zt_tobj3d* obj) { return obj->nbpoint > 0 && obj->nbnormal == obj->nbpoint; }

// Negates key i + 1 wherever its rotation lies in the other hemisphere from key i's.
void hemisphere(zt_tobj3d* obj)
{
    // Walking forward compares each key with a neighbour whose sign is already settled, so one
    // pass aligns the whole chain and key 0 never changes.
    for (int32_t i = 0; i + 1 < obj->nbquaternanim; i++) {
        const zt_teng3dquatern& q = obj->quaternanim[i];
        zt_teng3dquatern& p = obj->quaternanim[i + 1];
        const float a[4] = {q.rx, q.ry, q.rz, q.rw}, b[4] = {p.rx, p.ry, p.rz, p.rw};
        float diff = 0.0f, sum = 0.0f;
        for (int k = 0; k < 4; k++) {
            diff += (a[k] - b[k]) * (a[k] - b[k]);
            sum += (a[k] + b[k]) * (a[k] + b[k]);
        }
        // A quaternion and its negation are the same rotation, so only the path between keys
        // changes. For (0, 0, 0, 1) followed by (0, 0, 0, -1), diff is 4 and sum is 0, and the
        // second key is negated.
        if (diff > sum) {
            p.rx = -p.rx;
            p.ry = -p.ry;
            p.rz = -p.rz;
            p.rw = -p.rw;
        }
    }
}

// Inserts n cells copied from source at index; nothing for an index outside 0..count or a
// negative n. The source is copied first, as it may lie in the same array.
template <typename T>
bool insertcopy(int32_t* count, T** data, int64_t index, int32_t n, const T* source)
{
    if (index < 0 || index > *count || n <= 0 || source == nullptr)
        return false;
    const std::vector<T> copy(source, source + n);
    // Narrowing the index loses nothing: it was checked against the 32-bit count above.
    T* cells = zt_array_insertblock(count, data, int32_t(index), n, kFile, __LINE__);
    if (cells == nullptr)
        return false;
    for (int32_t i = 0; i < n; i++)
        cells[i] = copy[size_t(i)];
    return true;
}

// Deletes n cells from index when the range lies inside the array.
template <typename T>
void deleterange(int32_t* count, T** data, int64_t index, int64_t n)
{
    // A range that runs over the end is refused whole, not trimmed: with 3 cells, index 2 and n 2
    // delete nothing. The sum is taken in 64 bits and so cannot overflow.
    if (index >= 0 && n > 0 && index + n <= *count)
        zt_array_deleteblock(count, data, int32_t(index), int32_t(n), kFile, __LINE__);
}

// Inserts one morph frame (points, and normals when given) at frame index, freeing the normals
// before and rebuilding them with every morph normal after; false when the frame does not fit.
bool insertframe(zt_tobj3d* obj, int32_t index, const zt_tobj3dpoint* points, const zt_tobj3dpoint* normals)
{
    // With 8 points and 2 frames (16 cells), index 2 gives cell 16 and appends, while index 3
    // gives 24 and is refused before anything is changed.
    const int64_t cell = int64_t(index) * obj->nbpoint;
    if (index < 0 || cell > obj->nbmorphpoint)
        return false;
    zt_octree_drop(&obj->octree);
    // Noted before the normals are freed, since it decides whether they are rebuilt at the end.
    const bool hadnormals = obj->nbnormal > 0;
    zt_obj3d_deletenormpts(obj);
    // Stands in for the frame when no points are given, so an empty frame has all its points at
    // the origin.
    const std::vector<zt_tobj3dpoint> zero(size_t(obj->nbpoint), zt_tobj3dpoint{});
    insertcopy(&obj->nbmorphpoint, &obj->morphpoint, cell, obj->nbpoint, points != nullptr ? points : zero.data());
    if (normals != nullptr)
        insertcopy(&obj->nbmorphnormal, &obj->morphnormal, cell, obj->nbpoint, normals);
    recountmorph(obj);
    // The sphere follows the insertion so that it is made with the new frame in place.
    zt_obj3d_makesphere(obj);
    if (hadnormals)
        zt_obj3d_makenormpts(obj);
    return true;
}

// Finds a point in the flat frame array, or null when the mesh, frame or point is out of range.
// With 8 points, point 3 of frame 2 is cell 19.
const zt_tobj3dpoint* framepoint(const zt_tobj3d* obj, int32_t frame, int32_t point)
{
    if (obj == nullptr || frame < 0 || frame >= obj->nbmorphanim || point < 0 || point >= obj->nbpoint)
        return nullptr;
    const int64_t cell = int64_t(frame) * obj->nbpoint + point;
    return cell < obj->nbmorphpoint ? &obj->morphpoint[cell] : nullptr;
}

// Runs the morph job over one array of frames: the frames a and b of frames blended into target.
void morphframes(zt_tobj3dpoint* target, zt_tobj3dpoint* frames, int32_t count, int32_t a, int32_t b, float m)
{
    // The morph job uses the record in its own way: source holds the array to be written, the two
    // destinations hold the frames to blend, and projection carries the blend weight.
    zt_tdrivertransform job{};
    job.source = floats(target);
    job.destination3d = floats(frames + int64_t(a) * count);
    job.destination2d = floats(frames + int64_t(b) * count);
    job.count = count;
    job.znear = kNear;
    job.projection = m;
    zt_driver_morph3d(&job);
}

// Screen circle of the sphere (centre c, radius r) projected at depth d.
struct circle
{
    float x;
    float y;
    float r;
};

circle project(const float c[3], float r, float depth)
{
    // Depths at or before the near plane are held at kNear, which keeps the division finite for a
    // sphere around the viewer. With a projectionscale of 0.01 and depth 200, k is 0.5, so a
    // radius of 8 covers 4 pixels.
    const float k = 1.0f / ((depth > kNear ? depth : kNear) * ptr_teng3d.projectionscale);
    return {c[0] * k + ptr_teng3d.centerx, c[1] * k + ptr_teng3d.centery, (c[0] + r) * k - c[0] * k};
}
} // namespace

// Answers -1 when the mesh can be skipped and 0 when it may be visible, in which case the clip
// flags tell which borders its sphere crosses. It reads the mesh's matrix and posdst, so both must
// be current.
int zt_obj3d_checksphere(zt_tscn3d*, zt_tobj3d* obj)
{
    if (obj == nullptr)
        return -1;
    float c[3];
    zt_eng3d_transform3d(&obj->matrix, &c[0], &c[1], &c[2], obj->spherepos[0], obj->spherepos[1], obj->spherepos[2]);
    for (int a = 0; a < 3; a++)
        c[a] += obj->posdst[a];
    const float r = obj->sphere, z = c[2];
    // The cull uses a circle taken half a radius behind the centre; the clip flags below use the
    // larger one at the nearest depth.
    const circle mid = project(c, r, z + r / 2.0f);
    float limit = float(obj->zlimit);
    if ((obj->flag & ZT_OBJ3D_LOD) != 0) {
        if (obj->zlimit <= kNoZLimit)
            limit = kLodZLimit;
        if (mid.r < kLodPixels)
            return -1;
    }
    if (limit > float(kNoZLimit) && z + r / 2.0f > limit)
        return -1;
    // Clip flags are renewed from here on; a mesh culled by size or depth limit above keeps its
    // earlier ones.
    obj->flag &= ~(ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY | ZT_OBJ3D_CLIPZ);
    if (z + r <= kNear)
        return -1;
    if (z - r <= kNear)
        obj->flag |= ZT_OBJ3D_CLIPZ;
    if (z - r >= ptr_teng3d.fzmax)
        return -1;
    if (z + r >= ptr_teng3d.fzmax)
        obj->flag |= ZT_OBJ3D_CLIPZ;
    // The maxima are exclusive, so the last column for an fxmax of 640 is 639.
    const float right = ptr_teng3d.fxmax - 1.0f, bottom = ptr_teng3d.fymax - 1.0f;
    if (mid.x + mid.r < ptr_teng3d.fxmin || mid.x - mid.r > right || mid.y + mid.r < ptr_teng3d.fymin ||
        mid.y - mid.r > bottom)
        return -1;
    const circle nearest = project(c, r, z - r);
    if (nearest.x - nearest.r < ptr_teng3d.fxmin || nearest.x + nearest.r > right)
        obj->flag |= ZT_OBJ3D_CLIPX;
    if (nearest.y - nearest.r < ptr_teng3d.fymin || nearest.y + nearest.r > bottom)
        obj->flag |= ZT_OBJ3D_CLIPY;
    return 0;
}

// Blends two neighbouring frames into pointsrc3d, and into normalsrc when there are matching
// normal frames. The transforms read those arrays, so this has to run before them for the new pose
// to show.
void zt_obj3d_morph(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr)
        return;
    const int32_t n = obj->nbmorphanim;
    if (n <= 0 || obj->nbpoint <= 0)
        return;
    const uint32_t speed = scene->morphspeed;
    // With a speed of 256 and a count of 384, the shift gives 384, the mask leaves 128 and m is
    // 0.5; m never reaches 1.
    const float m = static_cast<float>(((scene->count * speed) >> 8) & 255) / 256.0f;
    int32_t a = 0, b = 0;
    if (n > 1) {
        // The modulus is n - 1, so b always exists. With 3 frames, a speed of 256 and a time of
        // 384, a is 1 and b is 2; the pair after that is 0 and 1 again.
        a = int32_t(((obj->time * speed) >> 16) % uint32_t(n - 1));
        b = a + 1;
    }
    // Guards the read of frame b against a point count that has grown since the frames were
    // stored.
    if (int64_t(b + 1) * obj->nbpoint > obj->nbmorphpoint)
        return;
    morphframes(obj->pointsrc3d, obj->morphpoint, obj->nbpoint, a, b, m);
    if (hasnormals(obj) && obj->nbmorphnormal == obj->nbmorphpoint)
        morphframes(obj->normalsrc, obj->morphnormal, obj->nbpoint, a, b, m);
}

int zt_obj3d_rotatepts2d(zt_tobj3d* obj)
{
    return transformpoints(obj, 0.0f, zt_driver_rotatepts2d, zt_driver_rotatepts2dfix);
}

int zt_obj3d_rotatepts3d(zt_tobj3d* obj)
{
    return transformpoints(obj, 0.0f, zt_driver_rotatepts3d, zt_driver_rotatepts3dfix);
}

int zt_obj3d_rotateblendpts2d(zt_tobj3d* obj, float factor)
{
    return transformpoints(obj, factor, zt_driver_rotateblendpts2d, zt_driver_rotateblendpts2dfix);
}

int zt_obj3d_rotateblendpts3d(zt_tobj3d* obj, float factor)
{
    return transformpoints(obj, factor, zt_driver_rotateblendpts3d, zt_driver_rotateblendpts3dfix);
}

int zt_obj3d_rotatenormpts(zt_tobj3d* obj) { return transformnormals(obj, 0.0f, zt_driver_rotatenorm3d); }

int zt_obj3d_rotateblendnormpts(zt_tobj3d* obj, float factor)
{
    return transformnormals(obj, factor, zt_driver_rotateblendnorm3d);
}

// An index equal to the key count appends. The signs are realigned over the whole chain, since the
// new key can also change what its followers must match.
void zt_obj3d_insertquaternanim(zt_tobj3d* obj, int32_t index, const zt_teng3dquatern* key)
{
    if (obj == nullptr || key == nullptr)
        return;
    zt_octree_drop(&obj->octree);
    if (insertcopy(&obj->nbquaternanim, &obj->quaternanim, index, 1, key))
        hemisphere(obj);
}

int32_t zt_obj3d_getnbquaternanim(const zt_tobj3d* obj) { return obj != nullptr ? obj->nbquaternanim : 0; }

// Writes a default key when the mesh or index is not valid. The key pointer itself must not be
// null.
void zt_obj3d_getindexedquaternanim(const zt_tobj3d* obj, int32_t index, zt_teng3dquatern* key)
{
    const bool valid = obj != nullptr && index >= 0 && index < obj->nbquaternanim;
    *key = valid ? obj->quaternanim[index] : zt_teng3dquatern{};
}

void zt_obj3d_setindexedquaternanim(zt_tobj3d* obj, int32_t index, const zt_teng3dquatern* key)
{
    if (obj == nullptr || key == nullptr || index < 0 || index >= obj->nbquaternanim)
        return;
    obj->quaternanim[index] = *key;
    hemisphere(obj);
}

void zt_obj3d_deletequaternanim(zt_tobj3d* obj, int32_t index)
{
    if (obj != nullptr)
        deleterange(&obj->nbquaternanim, &obj->quaternanim, index, 1);
}

void zt_obj3d_freequaternanim(zt_tobj3d* obj)
{
    if (obj != nullptr)
        zt_array_free(&obj->nbquaternanim, &obj->quaternanim, kFile, __LINE__);
}

// Answers 0 when the frame went in or the mesh has no points, and -1 for a null mesh, a different
// point count or an index past the end.
int zt_obj3d_insertmorphanimobj3d(zt_tobj3d* obj, int32_t index, const zt_tobj3d* source)
{
    if (obj == nullptr || source == nullptr || (obj->nbpoint > 0 && source->nbpoint != obj->nbpoint))
        return -1;
    if (obj->nbpoint <= 0)
        return 0;
    // Copies are taken first because source may be obj itself, whose normals insertframe frees
    // before inserting.
    const std::vector<zt_tobj3dpoint> points(source->pointsrc3d, source->pointsrc3d + source->nbpoint);
    std::vector<zt_tobj3dpoint> normals;
    if (hasnormals(source))
        normals.assign(source->normalsrc, source->normalsrc + source->nbnormal);
    return insertframe(obj, index, points.data(), normals.empty() ? nullptr : normals.data()) ? 0 : -1;
}

// Adds a frame of zero points, to be filled through zt_obj3d_setindexedmorphanim.
void zt_obj3d_insertmorphanim(zt_tobj3d* obj, int32_t index)
{
    if (obj != nullptr && obj->nbpoint > 0)
        insertframe(obj, index, nullptr, nullptr);
}

int32_t zt_obj3d_getnbmorphanim(const zt_tobj3d* obj) { return obj != nullptr ? obj->nbmorphanim : 0; }

// Gives zeros outside the frames, which cannot be told from a point stored at the origin.
void zt_obj3d_getindexedmorphanim(const zt_tobj3d* obj, int32_t frame, int32_t point, float* x, float* y, float* z)
{
    const zt_tobj3dpoint* p = framepoint(obj, frame, point);
    *x = p != nullptr ? p->x : 0.0f;
    *y = p != nullptr ? p->y : 0.0f;
    *z = p != nullptr ? p->z : 0.0f;
}

// Each call remakes the sphere, and the normals if the mesh had them, so filling a frame point by
// point repeats that work for every point.
void zt_obj3d_setindexedmorphanim(zt_tobj3d* obj, int32_t frame, int32_t point, float x, float y, float z)
{
    zt_tobj3dpoint* p = const_cast<zt_tobj3dpoint*>(framepoint(obj, frame, point));
    if (p == nullptr)
        return;
    const bool hadnormals = obj->nbnormal > 0;
    zt_obj3d_deletenormpts(obj);
    *p = {x, y, z};
    zt_obj3d_makesphere(obj);
    if (hadnormals)
        zt_obj3d_makenormpts(obj);
}

// Index and count are in frames and are turned into cells here. Points and normals are
// range-checked separately, so a mesh without morph normals loses just its points.
void zt_obj3d_deletemorphanim(zt_tobj3d* obj, int32_t index, int32_t count)
{
    if (obj == nullptr || count < 0)
        return;
    deleterange(&obj->nbmorphpoint, &obj->morphpoint, int64_t(index) * obj->nbpoint, int64_t(count) * obj->nbpoint);
    deleterange(&obj->nbmorphnormal, &obj->morphnormal, int64_t(index) * obj->nbpoint, int64_t(count) * obj->nbpoint);
    recountmorph(obj);
}

// The source points keep the last blended pose, because zt_obj3d_morph returns at once when there
// are no frames.
void zt_obj3d_freemorphanim(zt_tobj3d* obj)
{
    if (obj == nullptr)
        return;
    zt_array_free(&obj->nbmorphpoint, &obj->morphpoint, kFile, __LINE__);
    zt_array_free(&obj->nbmorphnormal, &obj->morphnormal, kFile, __LINE__);
    obj->nbmorphanim = 0;
}

// The one index serves as key index and as frame index, each checked against its own array. Morph
// frames are taken over only when both meshes have the same point count.
void zt_obj3d_insertanim(zt_tobj3d* obj, int32_t index, const zt_tobj3d* source)
{
    if (obj == nullptr || source == nullptr)
        return;
    zt_octree_drop(&obj->octree);
    insertcopy(&obj->nbquaternanim, &obj->quaternanim, index, source->nbquaternanim, source->quaternanim);
    if (obj->nbpoint > 0 && source->nbpoint == obj->nbpoint) {
        const int64_t cell = int64_t(index) * obj->nbpoint;
        insertcopy(&obj->nbmorphpoint, &obj->morphpoint, cell, source->nbmorphpoint, source->morphpoint);
        insertcopy(&obj->nbmorphnormal, &obj->morphnormal, cell, source->nbmorphnormal, source->morphnormal);
        recountmorph(obj);
    }
    if (source->nbmorphpoint > 0)
        zt_obj3d_makesphere(obj);
}

void zt_obj3d_deleteanim(zt_tobj3d* obj, int32_t index, int32_t count)
{
    if (obj == nullptr || count < 0)
        return;
    deleterange(&obj->nbquaternanim, &obj->quaternanim, index, count);
    zt_obj3d_deletemorphanim(obj, index, count);
}

// A null mesh is accepted, as both calls test for it.
void zt_obj3d_freeanim(zt_tobj3d* obj)
{
    zt_obj3d_freequaternanim(obj);
    zt_obj3d_freemorphanim(obj);
}
