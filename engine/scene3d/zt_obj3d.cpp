/*
 * Reads and edits one mesh record, zt_tobj3d, through free functions, and manages the memory
 * hanging from it. A face does not hold its corners: it stores a first index and a count into the
 * record's shared corner array, and a corner names its point by index, so lookups run from face to
 * corner to point through the range-checking helpers at the top. Source arrays and run-time blocks
 * have separate counts, and points added later stay out of the blocks until zt_obj3d_makepointer
 * remakes them. The zt_obj3d handle registers itself in the record, so freeing the record through
 * zt_obj3d_deleteall also deletes the handle, while deleting the handle first just breaks the
 * link.
 */
#include "engine/scene3d/zt_obj3d.hpp"

#include <cstddef>
#include <cstdint>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Passed with __LINE__ to the debug allocator and array calls, so a block is tied to the place
// that made or freed it.
constexpr const char kFile[] = "zt_obj3d.cpp";
constexpr float kCoordLimit = 65535.0f;
constexpr int32_t kNoZLimit = 16;
// Also used as an index into zt_render_flag, so it must stay below ZT_ENG3D_RENDERMODES.
constexpr uint8_t kNewRender = 2;
// Serves both as the default of a new face and as the replacement for an out-of-range channel in
// zt_obj3d_setfaceeffectchannel.
constexpr uint8_t kNewEffectChannel = 3;
// Serves both as the default of a new face and as the replacement for an out-of-range group in
// zt_obj3d_setfacesmoothinggroup.
constexpr uint16_t kNewSmoothingGroup = 1;

// Normalises to 1 or 0 rather than returning the masked value, so callers can compare results
// whatever bit the mask uses. A null object reads as not set.
int bit(const zt_tobj3d* obj, uint32_t mask) { return obj != nullptr && (obj->flag & mask) != 0 ? 1 : 0; }

void setbit(zt_tobj3d* obj, uint32_t mask)
{
    if (obj != nullptr)
        obj->flag |= mask;
}

void clearbit(zt_tobj3d* obj, uint32_t mask)
{
    if (obj != nullptr)
        obj->flag &= ~mask;
}

bool ischannel(int32_t channel) { return channel >= 0 && channel < ZT_OBJ3D_CHANNELS; }

// Null covers a null object and an index outside 0..nbface-1, so callers need one test before they
// touch the face.
const zt_tobj3dface* getface(const zt_tobj3d* obj, int32_t face)
{
    if (obj == nullptr || face < 0 || face >= obj->nbface)
        return nullptr;
    return &obj->face[face];
}

zt_tobj3dface* getface(zt_tobj3d* obj, int32_t face)
{
    // The const overload does the checks. Casting const away is valid here because the caller
    // handed in a mutable object.
    return const_cast<zt_tobj3dface*>(getface(static_cast<const zt_tobj3d*>(obj), face));
}

// The corner of a face, null for a bad face or corner or a range that leaves the corner array.
const zt_tobj3dpointface* getcorner(const zt_tobj3d* obj, int32_t face, int32_t corner)
{
    const zt_tobj3dface* f = getface(obj, face);
    if (f == nullptr || corner < 0 || corner >= f->nbpointface)
        return nullptr;
    // Added in 64 bits so that a large firstpointface cannot wrap: 4294967295 plus corner 1 gives
    // 4294967296, which the next test rejects, where 32 bits would give 0 and return another
    // face's corner.
    const uint64_t index = uint64_t(f->firstpointface) + uint64_t(corner);
    // The face's own corner count was checked above; this checks the shared array as well. A
    // negative nbpointface is taken as 0, since converting it to unsigned would make the limit
    // huge.
    return index < uint64_t(obj->nbpointface > 0 ? obj->nbpointface : 0) ? &obj->pointface[index] : nullptr;
}

zt_tobj3dpointface* getcorner(zt_tobj3d* obj, int32_t face, int32_t corner)
{
    return const_cast<zt_tobj3dpointface*>(getcorner(static_cast<const zt_tobj3d*>(obj), face, corner));
}

// The point a corner names, null when it names none.
const zt_tobj3dpoint* cornerpoint(const zt_tobj3d* obj, const zt_tobj3dpointface* corner)
{
    // The point index is unsigned, so one comparison covers its range once a negative nbpoint has
    // been turned into 0.
    if (corner == nullptr || corner->point >= uint32_t(obj->nbpoint > 0 ? obj->nbpoint : 0))
        return nullptr;
    return &obj->pointsrc3d[corner->point];
}

// Writes three floats, or zeros for a null source.
void out3(const float* source, float* x, float* y, float* z)
{
    *x = source != nullptr ? source[0] : 0.0f;
    *y = source != nullptr ? source[1] : 0.0f;
    *z = source != nullptr ? source[2] : 0.0f;
}

void outpoint(const zt_tobj3dpoint* p, float* x, float* y, float* z)
{
    // Reads y and z through the address of x, so zt_tobj3dpoint must keep its three floats
    // adjacent and in that order.
    out3(p != nullptr ? &p->x : nullptr, x, y, z);
}

// Takes the count as an argument because the source points and the transformed blocks have
// different ones; the caller must pass the count that belongs to the block.
const zt_tobj3dpoint* pointin(const zt_tobj3dpoint* block, int32_t count, int32_t index)
{
    return block != nullptr && index >= 0 && index < count ? &block[index] : nullptr;
}

float clampcoord(float value)
{
    if (value > kCoordLimit)
        return kCoordLimit;
    return value < -kCoordLimit ? -kCoordLimit : value;
}

// Colours are stored as four bytes in the order alpha, red, green, blue, the same order storecolor
// writes. A null source gives four zeros.
void outcolor(const uint8_t* c, int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    *alpha = c != nullptr ? c[0] : 0;
    *red = c != nullptr ? c[1] : 0;
    *green = c != nullptr ? c[2] : 0;
    *blue = c != nullptr ? c[3] : 0;
}

void storecolor(uint8_t* c, int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    // The casts keep the low 8 bits and do not clamp: 256 is stored as 0 and -1 as 255. Callers
    // wanting saturation must limit the components first.
    c[0] = static_cast<uint8_t>(alpha);
    c[1] = static_cast<uint8_t>(red);
    c[2] = static_cast<uint8_t>(green);
    c[3] = static_cast<uint8_t>(blue);
}

// A zero-filled block of count points, null for none; false when the heaps cannot hold it.
bool newblock(int32_t count, zt_tobj3dpoint** block)
{
    *block = nullptr;
    // Nothing to hold counts as success with a null block, so a mesh without points or normals
    // does not make zt_obj3d_makepointer fail.
    if (count <= 0)
        return true;
    // Multiplied in 64 bits so that a large count cannot overflow before the size is tested.
    const int64_t size = int64_t(count) * int64_t(sizeof(zt_tobj3dpoint));
    // The allocator takes an unsigned size, so anything above UINT32_MAX would be cut down by the
    // cast below; the heaps are asked before the allocation is tried.
    if (size > UINT32_MAX || !zt_lowmem_canalloc(size))
        return false;
    *block = static_cast<zt_tobj3dpoint*>(zt_mem_clearallocdebug(unsigned(size), kFile, __LINE__));
    return true;
}

void freeblock(zt_tobj3dpoint** block)
{
    // Takes the address of the pointer so that it can be nulled, which makes a second call on the
    // same block do nothing.
    if (*block != nullptr)
        zt_mem_deallocdebug(*block, kFile, __LINE__);
    *block = nullptr;
}

// Frees the run-time blocks and forgets their counts.
void freeblocks(zt_tobj3d* obj)
{
    freeblock(&obj->pointdst3d);
    freeblock(&obj->pointdst2d);
    freeblock(&obj->normaldst);
    // Cleared together with the blocks because zt_obj3d_getpointdst2d checks its index against
    // this count.
    obj->nbpointdst = 0;
    obj->nbnormaldst = 0;
}
} // namespace

void* zt_obj3d_getparentclass(const zt_tobj3d* obj) { return obj != nullptr ? obj->parentclass : nullptr; }

// Replaces the link without calling the callback already stored, so whoever replaces a wrapper
// stays responsible for deleting the old one. Two nulls unlink.
void zt_obj3d_setparentclass(zt_tobj3d* obj, void* parentclass, void (*parentclassdelete)(void*))
{
    if (obj == nullptr)
        return;
    obj->parentclass = parentclass;
    obj->parentclassdelete = parentclassdelete;
}

bool zt_obj3d_makepointer(zt_tobj3d* obj, zt_tscn3d* scene)
{
    if (obj == nullptr)
        return false;
    obj->scn3d = scene;
    // The old blocks go before the new ones are requested, so their memory is available again and
    // no pointer is overwritten while it still owns a block. Their contents are lost, and the new
    // blocks start zeroed.
    freeblocks(obj);
    const int32_t nbpoint = obj->nbpoint > 0 ? obj->nbpoint : 0;
    const int32_t nbnormal = obj->nbnormal > 0 ? obj->nbnormal : 0;
    // The first failure stops the chain. Blocks made before it are released by the freeblocks call
    // below, and those not reached are still null from the call above.
    const bool made = newblock(nbpoint, &obj->pointdst3d) && newblock(nbpoint, &obj->pointdst2d) &&
                      newblock(nbnormal, &obj->normaldst);
    // Readers trust the recorded counts, so blocks that could not all be made leave none.
    if (made) {
        obj->nbpointdst = nbpoint;
        obj->nbnormaldst = nbnormal;
    } else
        freeblocks(obj);
    // Runs even when the blocks failed, because the octree's pointers depend on where the record
    // and its arrays now lie, not on the transformed data.
    zt_octree_updatepointer(&obj->octree, zt_scn3d_updateoctreecallback, obj);
    return made;
}

void zt_obj3d_freenormaldst(zt_tobj3d* obj)
{
    if (obj == nullptr)
        return;
    // The block and its count are cleared as a pair, so a reader going by nbnormaldst finds
    // nothing to read.
    freeblock(&obj->normaldst);
    obj->nbnormaldst = 0;
}

void zt_obj3d_deleteall(zt_tobj3d* obj)
{
    if (obj == nullptr)
        return;
    zt_octree_drop(&obj->octree);
    zt_field_free(obj->field);
    // Nulled because the record outlives this call and must not keep a pointer to the freed
    // property record.
    obj->field = nullptr;
    zt_array_free(&obj->nbchild, &obj->child, kFile, __LINE__);
    zt_array_free(&obj->nbquaternanim, &obj->quaternanim, kFile, __LINE__);
    zt_array_free(&obj->nbmorphpoint, &obj->morphpoint, kFile, __LINE__);
    zt_array_free(&obj->nbmorphnormal, &obj->morphnormal, kFile, __LINE__);
    // This counts frames, not cells, so none of the array frees above resets it; left alone it
    // would announce frames whose points are gone.
    obj->nbmorphanim = 0;
    zt_array_free(&obj->nbpointface, &obj->pointface, kFile, __LINE__);
    zt_array_free(&obj->nbface, &obj->face, kFile, __LINE__);
    freeblocks(obj);
    zt_array_free(&obj->nbnormal, &obj->normalsrc, kFile, __LINE__);
    zt_array_free(&obj->nbpoint, &obj->pointsrc3d, kFile, __LINE__);
    // The callback gets the wrapper while the record still links to it. For a zt_obj3d handle this
    // ends in the destructor, which reads the record, finds itself registered and unlinks itself.
    if (obj->parentclass != nullptr && obj->parentclassdelete != nullptr)
        obj->parentclassdelete(obj->parentclass);
    // Needed for a wrapper registered without a callback, or one whose callback does not unlink
    // itself; otherwise a later call could hand out or delete it again.
    obj->parentclass = nullptr;
    obj->parentclassdelete = nullptr;
}

char* zt_obj3d_getname(zt_tobj3d* obj) { return obj != nullptr ? obj->name : nullptr; }

void zt_obj3d_setname(zt_tobj3d* obj, const char* name)
{
    if (obj == nullptr)
        return;
    // A null name is stored as an empty one. The limit is one below ZT_OBJ3D_NAMESIZE, leaving
    // room for the terminator.
    zt_str_middle(obj->name, name != nullptr ? name : "", 0, ZT_OBJ3D_NAMESIZE - 1);
}

void zt_obj3d_getpos(const zt_tobj3d* obj, float* x, float* y, float* z)
{
    out3(obj != nullptr ? obj->pos : nullptr, x, y, z);
}

float zt_obj3d_getsphere(const zt_tobj3d* obj) { return obj != nullptr ? obj->sphere : 0.0f; }

void zt_obj3d_getspherepos(const zt_tobj3d* obj, float* x, float* y, float* z)
{
    out3(obj != nullptr ? obj->spherepos : nullptr, x, y, z);
}

void zt_obj3d_getsize(const zt_tobj3d* obj, float* x, float* y, float* z)
{
    out3(obj != nullptr ? obj->size : nullptr, x, y, z);
}

void zt_obj3d_getposdst(const zt_tobj3d* obj, float* x, float* y, float* z)
{
    out3(obj != nullptr ? obj->posdst : nullptr, x, y, z);
}

// Hands out the record's own matrix, not a copy, so writes through the pointer change the object.
float* zt_obj3d_getmatrix(zt_tobj3d* obj) { return obj != nullptr ? obj->matrix.m : nullptr; }

void zt_obj3d_getabspos(const zt_tobj3d* obj, float* x, float* y, float* z)
{
    out3(obj != nullptr ? obj->abspos : nullptr, x, y, z);
}

int32_t zt_obj3d_getcollisionid(const zt_tobj3d* obj) { return obj != nullptr ? obj->collisionid : 0; }

void zt_obj3d_setcollisionid(zt_tobj3d* obj, int32_t id)
{
    if (obj != nullptr)
        obj->collisionid = id;
}

int32_t zt_obj3d_getzlimit(const zt_tobj3d* obj) { return obj != nullptr ? obj->zlimit : 0; }

void zt_obj3d_setzlimit(zt_tobj3d* obj, int32_t limit)
{
    // 16 and below, negatives included, become 0, while 17 is kept as 17. The getter therefore
    // never returns a value from 1 to 16 that was set here.
    if (obj != nullptr)
        obj->zlimit = limit <= kNoZLimit ? 0 : limit;
}

int zt_obj3d_getlod(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_LOD); }

void zt_obj3d_setlod(zt_tobj3d* obj, int on)
{
    // Any nonzero value switches the bit on, so negative values count as on too.
    if (on != 0)
        setbit(obj, ZT_OBJ3D_LOD);
    else
        clearbit(obj, ZT_OBJ3D_LOD);
}

int zt_obj3d_isdisplay(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_DISPLAY); }
int zt_obj3d_ishided(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_HIDE); }
int zt_obj3d_issprite(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_SPRITE); }
int zt_obj3d_isstaticgeom(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_STATICGEOM); }
int zt_obj3d_isdynamicgeom(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_DYNAMICGEOM); }
int zt_obj3d_isfastgeom(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_FASTGEOM); }
int zt_obj3d_isdynamiclightset(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_DYNAMICLIGHT); }
int zt_obj3d_isresetdynamiclightset(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_RESETDYNAMICLIGHT); }
int zt_obj3d_isdynamicuvset(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_DYNAMICUV); }
int zt_obj3d_getforcenormal(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_FORCENORMAL); }
int zt_obj3d_getenvlight(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_ENVLIGHT); }
int zt_obj3d_getenvmap(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_ENVMAP); }
int zt_obj3d_getrefmap(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_REFMAP); }
int zt_obj3d_getabsmap(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_ABSMAP); }
int zt_obj3d_getsmoothlight(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_SMOOTHLIGHT); }
int zt_obj3d_getsimplelight(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_SIMPLELIGHT); }
int zt_obj3d_ismarker(const zt_tobj3d* obj) { return bit(obj, ZT_OBJ3D_MARKER); }

void zt_obj3d_hide(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_HIDE); }
void zt_obj3d_unhide(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_HIDE); }
void zt_obj3d_setsprite(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_SPRITE); }
void zt_obj3d_resetsprite(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_SPRITE); }
void zt_obj3d_setforcenormal(zt_tobj3d* obj, int) { setbit(obj, ZT_OBJ3D_FORCENORMAL); }
void zt_obj3d_setenvlight(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_ENVLIGHT); }
void zt_obj3d_unsetenvlight(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_ENVLIGHT); }
// Adds its own bit and clears nothing, so a refmap or absmap bit set earlier stays set; a caller
// switching from one mapping to another must unset the old one.
void zt_obj3d_setenvmap(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_ENVMAP); }
void zt_obj3d_unsetenvmap(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_ENVMAP); }
void zt_obj3d_setrefmap(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_REFMAP); }
void zt_obj3d_unsetrefmap(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_REFMAP); }
void zt_obj3d_setabsmap(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_ABSMAP); }
void zt_obj3d_unsetabsmap(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_ABSMAP); }
void zt_obj3d_setsmoothlight(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_SMOOTHLIGHT); }
void zt_obj3d_unsetsmoothlight(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_SMOOTHLIGHT); }
void zt_obj3d_setsimplelight(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_SIMPLELIGHT); }
void zt_obj3d_unsetsimplelight(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_SIMPLELIGHT); }
void zt_obj3d_setmarker(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_MARKER); }
void zt_obj3d_resetmarker(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_MARKER); }
// Does not clear the dynamic or fast geometry bits; a caller that wants a single kind must unset
// the others itself.
void zt_obj3d_setstaticgeom(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_STATICGEOM); }
void zt_obj3d_unsetstaticgeom(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_STATICGEOM); }
void zt_obj3d_setdynamicgeom(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_DYNAMICGEOM); }
void zt_obj3d_unsetdynamicgeom(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_DYNAMICGEOM); }
void zt_obj3d_setfastgeom(zt_tobj3d* obj) { setbit(obj, ZT_OBJ3D_FASTGEOM); }
void zt_obj3d_unsetfastgeom(zt_tobj3d* obj) { clearbit(obj, ZT_OBJ3D_FASTGEOM); }

int32_t zt_obj3d_getnbpoint(const zt_tobj3d* obj) { return obj != nullptr ? obj->nbpoint : 0; }
int32_t zt_obj3d_getnbface(const zt_tobj3d* obj) { return obj != nullptr ? obj->nbface : 0; }

void zt_obj3d_getpointsrc3d(const zt_tobj3d* obj, int32_t point, float* x, float* y, float* z)
{
    // Gives the point as stored, without the object's pos; zt_obj3d_getpointface is the variant
    // that adds it.
    outpoint(obj != nullptr ? pointin(obj->pointsrc3d, obj->nbpoint, point) : nullptr, x, y, z);
}

void zt_obj3d_getpointdst2d(const zt_tobj3d* obj, int32_t point, float* x, float* y, float* z)
{
    // Checked against nbpointdst, not nbpoint. With blocks made for 8 points, adding a ninth
    // raises nbpoint to 9, yet index 8 still gives zeros here until zt_obj3d_makepointer runs.
    outpoint(obj != nullptr ? pointin(obj->pointdst2d, obj->nbpointdst, point) : nullptr, x, y, z);
}

// A polygon of n corners splits into a fan of n-2 triangles, so a triangle, a quad and a hexagon
// together give 1 + 2 + 4 = 7.
int32_t zt_obj3d_getnbtriangle(const zt_tobj3d* obj)
{
    int32_t count = 0;
    for (int32_t i = 0; obj != nullptr && i < obj->nbface; i++)
        if (obj->face[i].nbpointface > 2)
            count += obj->face[i].nbpointface - 2;
    return count;
}

int32_t zt_obj3d_getfacerender(const zt_tobj3d* obj, int32_t face, int32_t channel)
{
    const zt_tobj3dface* f = getface(obj, face);
    return f != nullptr && ischannel(channel) ? f->render[channel] : 0;
}

void zt_obj3d_setfacerender(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t mode)
{
    zt_tobj3dface* f = getface(obj, face);
    // The mode is checked before anything is written because it also indexes zt_render_flag below;
    // a bad one leaves the face as it was.
    if (f == nullptr || !ischannel(channel) || mode < 0 || mode >= ZT_ENG3D_RENDERMODES)
        return;
    f->render[channel] = static_cast<uint8_t>(mode);
    // The sorted bit is cleared before the new mode's flag is added, so changing from a sorted
    // mode to an unsorted one does not leave it behind. The face's other flags are kept, and modes
    // on channels 1 and up do not affect it.
    if (channel == 0)
        f->flag = (f->flag & ~ZT_OBJ3D_FACESORTED) | uint32_t(zt_render_flag[mode]);
}

int32_t zt_obj3d_getfacenbchannel(const zt_tobj3d* obj, int32_t face)
{
    const zt_tobj3dface* f = getface(obj, face);
    return f != nullptr ? f->nbchannel : 0;
}

void zt_obj3d_setfaceeffectchannel(zt_tobj3d* obj, int32_t face, int32_t channel)
{
    // A bad channel is replaced, not refused. The value is not compared with the face's nbchannel,
    // so a face with one channel can hold effect channel 3, as a new face does.
    if (zt_tobj3dface* f = getface(obj, face))
        f->effectchannel = ischannel(channel) ? static_cast<uint8_t>(channel) : kNewEffectChannel;
}

void zt_obj3d_setfacesmoothinggroup(zt_tobj3d* obj, int32_t face, int32_t group)
{
    // The range is tested before narrowing to 16 bits; a plain cast would turn 65536 into group 0
    // and -1 into group 65535.
    if (zt_tobj3dface* f = getface(obj, face))
        f->smoothinggroup = group >= 0 && group <= 0xFFFF ? static_cast<uint16_t>(group) : kNewSmoothingGroup;
}

void zt_obj3d_getfacecolor(const zt_tobj3d* obj, int32_t face, int32_t channel, int32_t* alpha, int32_t* red,
                           int32_t* green, int32_t* blue)
{
    const zt_tobj3dface* f = getface(obj, face);
    if (f != nullptr && ischannel(channel))
        outcolor(f->color[channel], alpha, red, green, blue);
}

void zt_obj3d_setfacecolor(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t alpha, int32_t red, int32_t green,
                           int32_t blue)
{
    zt_tobj3dface* f = getface(obj, face);
    if (f != nullptr && ischannel(channel))
        storecolor(f->color[channel], alpha, red, green, blue);
}

int32_t zt_obj3d_getfacematerial(const zt_tobj3d* obj, int32_t face, int32_t channel)
{
    const zt_tobj3dface* f = getface(obj, face);
    // The channel is checked against ZT_OBJ3D_CHANNELS, not the face's nbchannel, so a channel the
    // face does not currently use can be read and set too.
    return f != nullptr && ischannel(channel) ? static_cast<int32_t>(f->material[channel]) : 0;
}

void zt_obj3d_setfacematerial(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t material)
{
    zt_tobj3dface* f = getface(obj, face);
    // The index is kept unsigned and converted back by the getter, so a negative value such as -1
    // comes back unchanged.
    if (f != nullptr && ischannel(channel))
        f->material[channel] = static_cast<uint32_t>(material);
}

uint32_t zt_obj3d_getfaceflag(const zt_tobj3d* obj, int32_t face)
{
    const zt_tobj3dface* f = getface(obj, face);
    return f != nullptr ? f->flag : 0;
}

void zt_obj3d_setfaceflag(zt_tobj3d* obj, int32_t face, uint32_t flag)
{
    // Replaces the whole word, including the sorted bit that zt_obj3d_setfacerender maintains. To
    // change one bit, read the flags first and write them back combined.
    if (zt_tobj3dface* f = getface(obj, face))
        f->flag = flag;
}

int32_t zt_obj3d_getnbpointface(const zt_tobj3d* obj, int32_t face)
{
    const zt_tobj3dface* f = getface(obj, face);
    return f != nullptr ? f->nbpointface : 0;
}

int32_t zt_obj3d_getpointfaceindex(const zt_tobj3d* obj, int32_t face, int32_t corner)
{
    const zt_tobj3dpointface* c = getcorner(obj, face, corner);
    // A bad corner gives 0, which is also a valid point index, so check the face and corner counts
    // first where the difference matters. The index is returned as stored, without comparing it
    // with nbpoint.
    return c != nullptr ? static_cast<int32_t>(c->point) : 0;
}

void zt_obj3d_getpointface(const zt_tobj3d* obj, int32_t face, int32_t corner, float* x, float* y, float* z)
{
    const zt_tobj3dpoint* p = obj != nullptr ? cornerpoint(obj, getcorner(obj, face, corner)) : nullptr;
    outpoint(p, x, y, z);
    // Stops before pos is added, so a missing point gives zeros and not the object's position.
    if (p == nullptr)
        return;
    *x += obj->pos[0];
    *y += obj->pos[1];
    *z += obj->pos[2];
}

// Because each corner already includes pos, so does the mean: corners at x 0, 3 and 6 with pos x
// 10 are read as 10, 13 and 16, giving 39 / 3 = 13.
void zt_obj3d_getfacecenter(const zt_tobj3d* obj, int32_t face, float* x, float* y, float* z)
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    const int32_t count = zt_obj3d_getnbpointface(obj, face);
    for (int32_t k = 0; k < count; k++) {
        float p[3];
        // A corner whose point does not exist contributes zeros here but is still counted in the
        // divisor.
        zt_obj3d_getpointface(obj, face, k, &p[0], &p[1], &p[2]);
        for (int a = 0; a < 3; a++)
            sum[a] += p[a];
    }
    // The count test in the loop condition avoids dividing by zero; a bad or empty face gives
    // zeros.
    for (int a = 0; a < 3 && count > 0; a++)
        sum[a] /= static_cast<float>(count);
    out3(sum, x, y, z);
}

void zt_obj3d_getpointfacecoordmap(const zt_tobj3d* obj, int32_t face, int32_t channel, int32_t corner, float* u,
                                   float* v)
{
    // The channel indexes the corner's u and v arrays, so it is checked before the corner is even
    // looked up.
    const zt_tobj3dpointface* c = ischannel(channel) ? getcorner(obj, face, corner) : nullptr;
    *u = c != nullptr ? c->u[channel] : 0.0f;
    *v = c != nullptr ? c->v[channel] : 0.0f;
}

void zt_obj3d_setpointfacecoordmap(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t corner, float u, float v)
{
    zt_tobj3dpointface* c = ischannel(channel) ? getcorner(obj, face, corner) : nullptr;
    if (c == nullptr)
        return;
    // The limits apply on writing through this setter; the getter returns the stored values
    // untouched.
    c->u[channel] = clampcoord(u);
    c->v[channel] = clampcoord(v);
}

void zt_obj3d_getpointfacecolor(const zt_tobj3d* obj, int32_t face, int32_t corner, int32_t* alpha, int32_t* red,
                                int32_t* green, int32_t* blue)
{
    // This colour belongs to the corner and has no channel, unlike the face colours; two faces
    // sharing a point can therefore colour it differently.
    const zt_tobj3dpointface* c = getcorner(obj, face, corner);
    outcolor(c != nullptr ? c->color : nullptr, alpha, red, green, blue);
}

void zt_obj3d_setpointfacecolor(zt_tobj3d* obj, int32_t face, int32_t corner, int32_t alpha, int32_t red,
                                int32_t green, int32_t blue)
{
    if (zt_tobj3dpointface* c = getcorner(obj, face, corner))
        storecolor(c->color, alpha, red, green, blue);
}

void zt_obj3d_insertpoint(zt_tobj3d* obj, float x, float y, float z)
{
    if (obj == nullptr)
        return;
    // Inserting at nbpoint appends, so existing point indices stay valid. The array's address is
    // passed in and may change, so do not keep pointers into pointsrc3d across this call. A null
    // result adds no point.
    if (zt_tobj3dpoint* p = zt_array_insertcell(&obj->nbpoint, &obj->pointsrc3d, obj->nbpoint, kFile, __LINE__))
        *p = {x, y, z};
}

void zt_obj3d_insertface(zt_tobj3d* obj, int32_t point0, int32_t point1, int32_t point2)
{
    if (obj == nullptr)
        return;
    const int32_t points[3] = {point0, point1, point2};
    // All three indices are checked before either array grows, so a bad one leaves the mesh
    // untouched. Repeated indices are accepted: 4, 4, 4 makes a face.
    for (int32_t p : points)
        if (p < 0 || p >= obj->nbpoint)
            return;
    // Taken before the insertion raises nbpointface, because it becomes the face's first corner.
    // With 12 corners stored, the new ones are 12, 13 and 14 and the count becomes 15.
    const int32_t first = obj->nbpointface;
    zt_tobj3dpointface* corners = zt_array_insertblock(&obj->nbpointface, &obj->pointface, first, 3, kFile, __LINE__);
    if (corners == nullptr)
        return;
    // Grows the face array alone, so the corners pointer obtained above remains usable.
    zt_tobj3dface* f = zt_array_insertcell(&obj->nbface, &obj->face, obj->nbface, kFile, __LINE__);
    if (f == nullptr) {
        // Takes the three corners out again, since without a face nothing would refer to them and
        // they would stay in the array.
        zt_array_deleteblock(&obj->nbpointface, &obj->pointface, first, 3, kFile, __LINE__);
        return;
    }
    for (int k = 0; k < 3; k++)
        corners[k].point = static_cast<uint32_t>(points[k]);
    f->nbpointface = 3;
    f->nbchannel = 1;
    f->effectchannel = kNewEffectChannel;
    f->smoothinggroup = kNewSmoothingGroup;
    f->firstpointface = static_cast<uint32_t>(first);
    // Fills all channels although nbchannel is 1, so the others already hold a mode and opaque
    // white if the face gains channels later.
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        f->render[c] = kNewRender;
        storecolor(f->color[c], 255, 255, 255, 255);
    }
    // Uses the same table as zt_obj3d_setfacerender, so the sorted bit agrees with channel 0's
    // mode from the start.
    f->flag = uint32_t(zt_render_flag[kNewRender]);
}

// ---------------------------------------------------------------------------------------------
// Handle class

zt_obj3d::zt_obj3d(zt_tobj3d* obj) : record(obj) { zt_obj3d_setparentclass(obj, this, &zt_obj3d::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_obj3d::~zt_obj3d()
{
    // The record may since have been given another wrapper; the comparison leaves that link alone.
    // A null record reads as having no wrapper, so nothing is written.
    if (zt_obj3d_getparentclass(record) == this)
        zt_obj3d_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, a null return makes the new expression yield null without running the
// constructor, so callers must test the pointer and not expect an exception.
void* zt_obj3d::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
}

void zt_obj3d::operator delete(void* handle)
{
    // Pairs with operator new above: the memory came from the engine's allocator and must go back
    // to it.
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kFile, __LINE__);
}

// The constructor registers its own this pointer, so the cast restores the exact type. The delete
// runs the destructor, which unlinks the record, and then the class's operator delete.
void zt_obj3d::deleteclass(void* handle) { delete static_cast<zt_obj3d*>(handle); }
