#include "engine/level/zt_eventbox.hpp"

#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"

namespace {
using zt_eng3dvec::vec3;

constexpr const char kFile[] = "zt_eventbox.cpp";
constexpr int kIntBytes = 4;
constexpr int kPackedNameVersion = 6227; // below: the name in a 512-byte field
constexpr int kAngleVersion = 5714;      // below: no angles
constexpr float kNewBoxSize = 100.0f;
constexpr int32_t kNoSector = -1;
constexpr int32_t kEventboxHit = 2; // collision result type of an event box
constexpr int kBoxPrimitives = 6;
constexpr int kSpherePrimitives = 1;
// A contact without a face to tell its direction pushes upward (y points down).
constexpr vec3 kUp = {0.0f, -1.0f, 0.0f};
constexpr vec3 kAlongX = {1.0f, 0.0f, 0.0f};
constexpr vec3 kZero = {0.0f, 0.0f, 0.0f};

// ---------------------------------------------------------------------------------------------
// Vectors.

vec3 load3(const float* v) { return {v[0], v[1], v[2]}; }

float& component(vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

float length(vec3 v) { return zt_eng3d_sqrt(zt_eng3dvec::dot(v, v)); }

// v / |v|, or fallback for the zero vector.
vec3 direction(vec3 v, vec3 fallback)
{
    const float size = length(v);
    return size != 0.0f ? vec3{v.x / size, v.y / size, v.z / size} : fallback;
}

// Sizes and radii below 0 (or not numbers) become 0.
float nonnegative(float value) { return value >= 0.0f ? value : 0.0f; }

void store3(float* x, float* y, float* z, vec3 v)
{
    *x = v.x;
    *y = v.y;
    *z = v.z;
}

// ---------------------------------------------------------------------------------------------
// The box's own frame: centred on pos, its axes turned by the negated angles. Bringing a point
// in rotates its offset from pos by Rz(-az) Ry(-ay) Rx(-ax); taking it out applies the exact
// inverse, Rx(ax) Ry(ay) Rz(az), so that a point taken in and out again comes back to itself.

int32_t negated(int32_t angle) { return static_cast<int32_t>(0u - static_cast<uint32_t>(angle)); }

vec3 rotated(vec3 v, int32_t ax, int32_t ay, int32_t az)
{
    vec3 out;
    zt_eng3d_rotatepoint3d(ax, ay, az, &out.x, &out.y, &out.z, v.x, v.y, v.z);
    return out;
}

vec3 intoaxes(const zt_teventbox* box, vec3 v)
{
    return rotated(v, negated(box->ang[0]), negated(box->ang[1]), negated(box->ang[2]));
}

vec3 outofaxes(const zt_teventbox* box, vec3 v)
{
    return rotated(rotated(rotated(v, 0, 0, box->ang[2]), 0, box->ang[1], 0), box->ang[0], 0, 0);
}

vec3 intoframe(const zt_teventbox* box, vec3 p) { return intoaxes(box, p - load3(box->pos)) + load3(box->pos); }
vec3 outofframe(const zt_teventbox* box, vec3 p) { return outofaxes(box, p - load3(box->pos)) + load3(box->pos); }

// ---------------------------------------------------------------------------------------------
// The box in its frame: the region pos +- size.

// The six faces in the order they are tried: -x, +x, -z, +z, -y, +y.
struct tface
{
    int axis;
    float side;
};
constexpr tface kFaces[] = {{0, -1.0f}, {0, 1.0f}, {2, -1.0f}, {2, 1.0f}, {1, -1.0f}, {1, 1.0f}};

// The corners by bits: 1 +x, 2 +y, 4 +z (else -). The twelve edges in the order they are tried.
constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                               {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};

vec3 corner(const zt_teventbox* box, int bits)
{
    vec3 p = load3(box->pos);
    for (int axis = 0; axis < 3; axis++)
        component(p, axis) += (bits & (1 << axis)) != 0 ? box->size[axis] : -box->size[axis];
    return p;
}

vec3 faceplane(const zt_teventbox* box, const tface& face)
{
    vec3 p = load3(box->pos);
    component(p, face.axis) += face.side * box->size[face.axis];
    return p;
}

vec3 facenormal(const tface& face)
{
    vec3 n = kZero;
    component(n, face.axis) = face.side;
    return n;
}

bool within(const zt_teventbox* box, vec3 p, int axis)
{
    const float c = component(p, axis) - box->pos[axis];
    return c >= -box->size[axis] && c <= box->size[axis];
}

// In the box, its faces included.
bool inside(const zt_teventbox* box, vec3 p) { return within(box, p, 0) && within(box, p, 1) && within(box, p, 2); }

// On the plane of the face, strictly inside its edges.
bool onface(const zt_teventbox* box, vec3 p, int axis)
{
    for (int a = 0; a < 3; a++) {
        const float c = component(p, a) - box->pos[a];
        if (a != axis && !(c > -box->size[a] && c < box->size[a]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tests.

bool isenabled(const zt_teventbox* box) { return box != nullptr && (box->flag & ZT_EVENTBOX_FLAGENABLED) != 0; }

// The time of a test that passed its first checks, for the "Collision" profile element.
class ttiming
{
public:
    ttiming() { zt_profile_beginelementtime(ZT_PROFILE_COLLISION); }
    ~ttiming() { zt_profile_endelementtime(ZT_PROFILE_COLLISION); }
    ttiming(const ttiming&) = delete;
    ttiming& operator=(const ttiming&) = delete;
};

float distancetosegment(const zt_teventbox* box, vec3 a, vec3 b)
{
    return zt_eng3d_getdistpointsegment(box->pos[0], box->pos[1], box->pos[2], a.x, a.y, a.z, b.x, b.y, b.z);
}

// Every one of steps points spread evenly between the ends (in the frame) lies in the box.
bool samplesinside(const zt_teventbox* box, vec3 from, vec3 to, int steps)
{
    const float parts = static_cast<float>(steps) + 1.0f;
    for (int k = 1; k <= steps; k++)
        if (!inside(box, from + (static_cast<float>(k) / parts) * (to - from)))
            return false;
    return true;
}

bool entered(const zt_teventbox* box, vec3 from, vec3 to, int steps)
{
    if (box->type == ZT_EVENTBOX_TYPESPHERE)
        return distancetosegment(box, from, to) <= box->radius;
    if (box->type != ZT_EVENTBOX_TYPEBOX || distancetosegment(box, from, to) > box->radius)
        return false;
    from = intoframe(box, from);
    to = intoframe(box, to);
    const bool into = inside(box, to);
    // Steps -1: only the end point counts.
    const bool infrom = steps == -1 ? into : inside(box, from);
    return infrom || into || (steps > 0 && samplesinside(box, from, to, steps));
}

void fillcol3dinfo(const zt_teventbox* box, vec3 position, vec3 normal)
{
    ptr_teng3dcol3dinfo.type = kEventboxHit;
    ptr_teng3dcol3dinfo.sector = box->currentsector;
    store3(&ptr_teng3dcol3dinfo.posx, &ptr_teng3dcol3dinfo.posy, &ptr_teng3dcol3dinfo.posz, position);
    store3(&ptr_teng3dcol3dinfo.normx, &ptr_teng3dcol3dinfo.normy, &ptr_teng3dcol3dinfo.normz, normal);
}

// A sphere shape meets a shape of radius r along the direction u from its centre: the other
// shape's centre goes to the touching distance.
vec3 touchsphere(const zt_teventbox* box, vec3 u, float r)
{
    zt_profile_addelementcount(ZT_PROFILE_NBCOLPRIMITIVE, kSpherePrimitives);
    const vec3 pos = load3(box->pos);
    fillcol3dinfo(box, pos + box->radius * u, u);
    return pos + (box->radius + r) * u;
}

// The segment (in the frame) stopped at the first face it crosses on its way: its end moves there
// and the normal becomes the face's.
bool stopatfaces(const zt_teventbox* box, vec3 start, vec3& end, vec3& normal)
{
    zt_profile_addelementcount(ZT_PROFILE_NBCOLPRIMITIVE, kBoxPrimitives);
    bool hit = false;
    for (const tface& face : kFaces) {
        const vec3 q = faceplane(box, face);
        const vec3 n = facenormal(face);
        vec3 crossing = end;
        const float t =
            zt_eng3d_projectlinetoplane(&crossing.x, &crossing.y, &crossing.z, start.x, start.y, start.z, q.x, q.y,
                                        q.z, n.x, n.y, n.z);
        if (t > 0.0f && t < 1.0f && onface(box, crossing, face.axis)) {
            hit = true;
            end = crossing;
            normal = n;
        }
    }
    return hit;
}

// A sphere of radius r at c (in the frame) pushed out of the box's edges, then its faces, each
// from where the ones before left it; contact is the last point touched.
bool pushoutofbox(const zt_teventbox* box, vec3& c, vec3& normal, vec3& contact, float r)
{
    zt_profile_addelementcount(ZT_PROFILE_NBCOLPRIMITIVE, kBoxPrimitives);
    bool hit = false;
    for (const auto& edge : kEdges) {
        const vec3 a = corner(box, edge[0]), b = corner(box, edge[1]);
        vec3 p = c;
        zt_eng3d_projectpointtosegment(&p.x, &p.y, &p.z, a.x, a.y, a.z, b.x, b.y, b.z);
        if (length(c - p) < r) {
            hit = true;
            normal = direction(c - p, kAlongX);
            c = p + r * normal;
            contact = p;
        }
    }
    for (const tface& face : kFaces) {
        const vec3 q = faceplane(box, face);
        const vec3 n = facenormal(face);
        vec3 p = c;
        zt_eng3d_projectpointtoplane(&p.x, &p.y, &p.z, q.x, q.y, q.z, n.x, n.y, n.z);
        if (length(c - p) < r && onface(box, p, face.axis)) {
            hit = true;
            c = p + r * n;
            normal = n;
            contact = p;
        }
    }
    return hit;
}

// A sphere of radius r at c pushed out of the box: c and normal receive the result on a contact.
bool pushout(const zt_teventbox* box, vec3& c, vec3& normal, float r)
{
    if (!(length(c - load3(box->pos)) < r + box->radius))
        return false;
    if (box->type != ZT_EVENTBOX_TYPEBOX) {
        normal = direction(c - load3(box->pos), kAlongX);
        c = touchsphere(box, normal, r);
        return true;
    }
    vec3 local = intoframe(box, c);
    vec3 contact = kZero;
    if (!pushoutofbox(box, local, normal, contact, r))
        return false;
    c = outofframe(box, local);
    normal = outofaxes(box, normal);
    fillcol3dinfo(box, outofframe(box, contact), normal);
    return true;
}

// A vertical cylinder of radius r moving from s to d stopped by the box: d and normal receive
// the result. A round box sends the cylinder out from its centre toward the movement's nearest
// point, or back toward the start when the movement runs through the very centre.
bool stopcylinder(const zt_teventbox* box, vec3 s, vec3& d, vec3& normal, float r)
{
    const vec3 pos = load3(box->pos);
    if (box->type != ZT_EVENTBOX_TYPEBOX) {
        vec3 p = pos;
        zt_eng3d_projectpointtosegment(&p.x, &p.y, &p.z, s.x, s.y, s.z, d.x, d.y, d.z);
        normal = direction(p - pos, direction(s - pos, kUp));
        d = touchsphere(box, normal, r);
        return true;
    }
    vec3 end = intoframe(box, d);
    const bool crossed = stopatfaces(box, intoframe(box, s), end, normal);
    if (crossed) {
        d = outofframe(box, end);
        normal = outofaxes(box, normal);
    }
    fillcol3dinfo(box, d, normal);
    // The cylinder keeps its radius away from the box. A cylinder that crossed no face but ends
    // within its radius (resting against the box) is held there and touches it.
    vec3 pushed = kUp;
    const bool held = pushout(box, d, pushed, r);
    if (!crossed && held)
        normal = pushed;
    return crossed || held;
}

// ---------------------------------------------------------------------------------------------
// Reading.

struct treader
{
    int handle;
    int end;
    int version;
};

int contentsize(int handle)
{
    return zt_filechunck_getcurrentend(handle) - zt_filechunck_getcurrentstart(handle) - ZT_FILECHUNCK_HEADER;
}

bool haschild(const treader& r, const char* tag)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    zt_filechunck_close(r.handle);
    return true;
}

int readone(int handle, int32_t* value) { return zt_filechunck_readint(handle, value); }
int readone(int handle, float* value) { return zt_filechunck_readfloat(handle, value); }

// The n values of the child tag. A missing child leaves them as they are; false when the child
// holds fewer.
template <typename T>
bool readchild(const treader& r, const char* tag, T* values, int n)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return true;
    const bool read = contentsize(r.handle) >= n * kIntBytes;
    for (int i = 0; read && i < n; i++)
        readone(r.handle, &values[i]);
    zt_filechunck_close(r.handle);
    return read;
}

bool readword(const treader& r, const char* tag, uint32_t* value)
{
    int32_t word = static_cast<int32_t>(*value);
    const bool read = readchild(r, tag, &word, 1);
    *value = static_cast<uint32_t>(word);
    return read;
}

// The name: a 512-byte field in old files, a packed string from then on. False when the chunk
// holds less than that.
bool readname(const treader& r, char* name)
{
    if (!zt_filechunck_openchild(r.handle, r.end, "NAME"))
        return true;
    const int size = contentsize(r.handle);
    bool read;
    if (r.version < kPackedNameVersion) {
        read = size >= ZT_EVENTBOX_NAMESIZE;
        if (read)
            zt_filechunck_readstring(r.handle, name);
    } else {
        read = size >= kIntBytes && zt_filechunck_readpackedstring(r.handle, name) <= size;
    }
    zt_filechunck_close(r.handle);
    name[ZT_EVENTBOX_NAMESIZE - 1] = 0;
    return read;
}

// The field, searched inside the box's own chunk; an empty FIEL chunk stands for no field, one
// that does not read is a damaged box.
bool readfield(const treader& r, zt_teventbox* box)
{
    if (!zt_filechunck_openchild(r.handle, r.end, "FIEL"))
        return true;
    const bool empty = contentsize(r.handle) <= 0;
    zt_filechunck_close(r.handle);
    if (empty)
        return true;
    box->field = zt_field_loadchunck(r.handle, r.end, 0);
    return box->field != nullptr;
}

// The content of the open EVTB chunk. An empty chunk (a null box) holds no VERS and gives null.
zt_teventbox* readbox(treader& r)
{
    if (!haschild(r, "VERS") || !readchild(r, "VERS", &r.version, 1))
        return nullptr;
    auto* box = static_cast<zt_teventbox*>(zt_mem_clearallocdebug(sizeof(zt_teventbox), kFile, __LINE__));
    if (box == nullptr)
        return nullptr;
    box->currentsector = kNoSector;
    const bool read = readname(r, box->name) && readword(r, "FLAG", &box->flag) &&
                      readchild(r, "POS_", box->firstpos, 3) && readchild(r, "TYPE", &box->type, 1) &&
                      readword(r, "CLID", &box->collisionid) && readchild(r, "SIZE", box->size, 3) &&
                      readchild(r, "RADS", &box->radius, 1) &&
                      (r.version < kAngleVersion || readchild(r, "ANGL", box->ang, 3)) && readfield(r, box);
    if (read)
        return box;
    zt_eventbox_free(box);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writechild(int handle, const char* tag, const float* values, int n)
{
    zt_filechunck_openwrite(handle, tag);
    for (int i = 0; i < n; i++)
        zt_filechunck_writefloat(handle, values[i]);
    zt_filechunck_close(handle);
}

void writechild(int handle, const char* tag, const int32_t* values, int n)
{
    zt_filechunck_openwrite(handle, tag);
    for (int i = 0; i < n; i++)
        zt_filechunck_writeint(handle, values[i]);
    zt_filechunck_close(handle);
}

void writebox(int handle, const zt_teventbox* box)
{
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(handle, "NAME", box->name);
    zt_filechunck_writeintchunck(handle, "FLAG", static_cast<int>(box->flag));
    writechild(handle, "POS_", box->firstpos, 3);
    zt_filechunck_writeintchunck(handle, "TYPE", box->type);
    zt_filechunck_writeintchunck(handle, "CLID", static_cast<int>(box->collisionid));
    writechild(handle, "SIZE", box->size, 3);
    writechild(handle, "RADS", &box->radius, 1);
    writechild(handle, "ANGL", box->ang, 3);
    zt_field_savechunck(box->field, handle);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records and files.

zt_teventbox* zt_eventbox_new()
{
    auto* box = static_cast<zt_teventbox*>(zt_mem_clearallocdebug(sizeof(zt_teventbox), kFile, __LINE__));
    if (box == nullptr)
        return nullptr;
    zt_str_copy(box->name, "No_name");
    zt_eventbox_setsize(box, kNewBoxSize, kNewBoxSize, kNewBoxSize);
    box->currentsector = kNoSector;
    return box;
}

zt_teventbox* zt_eventbox_load(const char* filename)
{
    return zt_filechunck_loadfile(filename, zt_eventbox_loadchunck);
}

zt_teventbox* zt_eventbox_loadchunck(int file, int end, int start)
{
    if (zt_filechunck_openread(file, end, "EVTB", start) < 0) {
        zt_winbox_printcolorconsol("zt_eventbox_loadchunck() error: [EVTB] not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0)));
        return nullptr;
    }
    treader r = {file, end, 0};
    zt_teventbox* box = readbox(r);
    zt_filechunck_close(file);
    return box;
}

// The file is replaced only once it is written whole.
int zt_eventbox_save(zt_teventbox* box, const char* filename)
{
    if (box == nullptr)
        return -1;
    return zt_filechunck_savefile(filename, [&](int handle) { zt_eventbox_savechunck(box, handle); });
}

void zt_eventbox_savechunck(zt_teventbox* box, int file)
{
    zt_filechunck_openwrite(file, "EVTB");
    if (box != nullptr)
        writebox(file, box);
    zt_filechunck_close(file);
}

void zt_eventbox_free(zt_teventbox* box)
{
    if (box == nullptr)
        return;
    zt_field_free(box->field);
    if (box->parentclass != nullptr && box->parentclassfree != nullptr)
        box->parentclassfree(box->parentclass);
    zt_mem_deallocdebug(box, kFile, __LINE__);
}

zt_teventbox* zt_eventbox_copy(zt_teventbox* box)
{
    if (box == nullptr)
        return nullptr;
    auto* copy = static_cast<zt_teventbox*>(zt_mem_allocdebug(sizeof(zt_teventbox), kFile, __LINE__));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, box, sizeof(zt_teventbox));
    copy->parentclass = nullptr;
    copy->parentclassfree = nullptr;
    copy->field = zt_field_copy(box->field);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Accessors.

void* zt_eventbox_getparentclass(zt_teventbox* box) { return box != nullptr ? box->parentclass : nullptr; }

void zt_eventbox_setparentclass(zt_teventbox* box, void* handle, void (*free)(void* handle))
{
    if (box == nullptr)
        return;
    box->parentclass = handle;
    box->parentclassfree = free;
}

char* zt_eventbox_getname(zt_teventbox* box) { return box != nullptr ? box->name : nullptr; }

void zt_eventbox_setname(zt_teventbox* box, const char* name)
{
    if (box != nullptr && name != box->name)
        zt_str_copy(box->name, name);
}

zt_tfield* zt_eventbox_getfield(zt_teventbox* box) { return box != nullptr ? box->field : nullptr; }

void zt_eventbox_setfield(zt_teventbox* box, zt_tfield* field)
{
    if (box != nullptr)
        box->field = field;
}

void zt_eventbox_enable(zt_teventbox* box)
{
    if (box != nullptr)
        box->flag |= ZT_EVENTBOX_FLAGENABLED;
}

void zt_eventbox_disable(zt_teventbox* box)
{
    if (box != nullptr)
        box->flag &= ~ZT_EVENTBOX_FLAGENABLED;
}

int zt_eventbox_isenabled(zt_teventbox* box) { return isenabled(box) ? 1 : 0; }

void zt_eventbox_getfirstpos(zt_teventbox* box, float* x, float* y, float* z)
{
    store3(x, y, z, box != nullptr ? load3(box->firstpos) : kZero);
}

void zt_eventbox_setfirstpos(zt_teventbox* box, float x, float y, float z)
{
    if (box == nullptr)
        return;
    store3(&box->firstpos[0], &box->firstpos[1], &box->firstpos[2], {x, y, z});
    store3(&box->pos[0], &box->pos[1], &box->pos[2], {x, y, z});
}

int32_t zt_eventbox_gettype(zt_teventbox* box) { return box != nullptr ? box->type : 0; }

void zt_eventbox_settype(zt_teventbox* box, int32_t type)
{
    if (box != nullptr)
        box->type = type;
}

float zt_eventbox_getradius(zt_teventbox* box) { return box != nullptr ? box->radius : 0.0f; }

void zt_eventbox_setradius(zt_teventbox* box, float radius)
{
    if (box == nullptr)
        return;
    radius = nonnegative(radius);
    box->radius = radius;
    const float half = zt_eng3d_sqrt(radius * radius / 3.0f);
    for (float& s : box->size)
        s = half;
}

void zt_eventbox_getsize(zt_teventbox* box, float* x, float* y, float* z)
{
    store3(x, y, z, box != nullptr ? load3(box->size) : kZero);
}

void zt_eventbox_setsize(zt_teventbox* box, float x, float y, float z)
{
    if (box == nullptr)
        return;
    const vec3 size = {nonnegative(x), nonnegative(y), nonnegative(z)};
    store3(&box->size[0], &box->size[1], &box->size[2], size);
    box->radius = length(size);
}

void zt_eventbox_getang(zt_teventbox* box, int32_t* ax, int32_t* ay, int32_t* az)
{
    *ax = box != nullptr ? box->ang[0] : 0;
    *ay = box != nullptr ? box->ang[1] : 0;
    *az = box != nullptr ? box->ang[2] : 0;
}

void zt_eventbox_setang(zt_teventbox* box, int32_t ax, int32_t ay, int32_t az)
{
    if (box == nullptr)
        return;
    box->ang[0] = ax;
    box->ang[1] = ay;
    box->ang[2] = az;
}

int32_t zt_eventbox_getcollisionid(zt_teventbox* box)
{
    return box != nullptr ? static_cast<int32_t>(box->collisionid) : 0;
}

void zt_eventbox_setcollisionid(zt_teventbox* box, int32_t collisionid)
{
    if (box != nullptr)
        box->collisionid = static_cast<uint32_t>(collisionid);
}

// ---------------------------------------------------------------------------------------------
// Tests.

int zt_eventbox_test(zt_teventbox* box, float fx, float fy, float fz, float tx, float ty, float tz, int steps)
{
    if (!isenabled(box) || box->collisionid != 0)
        return 0;
    zt_profile_addelementcount(ZT_PROFILE_NBCOLLISION, 1);
    ttiming timing;
    return entered(box, {fx, fy, fz}, {tx, ty, tz}, steps) ? 1 : 0;
}

int zt_eventbox_testcol3dcylinder(zt_teventbox* box, int mask, float* x, float* y, float* z, float* nx, float* ny,
                                  float* nz, float sx, float sy, float sz, float radius)
{
    store3(nx, ny, nz, kUp);
    if (!isenabled(box) || (box->collisionid & static_cast<uint32_t>(mask)) == 0)
        return 0;
    ttiming timing;
    const vec3 start = {sx, sy, sz};
    vec3 end = {*x, *y, *z};
    if (!(distancetosegment(box, start, end) < radius + box->radius))
        return 0;
    vec3 normal = kUp;
    const bool hit = stopcylinder(box, start, end, normal, radius);
    store3(x, y, z, end);
    store3(nx, ny, nz, normal);
    return hit ? 1 : 0;
}

int zt_eventbox_testcol3dsphere(zt_teventbox* box, int mask, float* x, float* y, float* z, float* nx, float* ny,
                                float* nz, float cx, float cy, float cz, float radius)
{
    store3(x, y, z, {cx, cy, cz});
    store3(nx, ny, nz, kUp);
    if (!isenabled(box) || (box->collisionid & static_cast<uint32_t>(mask)) == 0)
        return 0;
    ttiming timing;
    vec3 centre = {cx, cy, cz};
    vec3 normal = kUp;
    if (!pushout(box, centre, normal, radius))
        return 0;
    store3(x, y, z, centre);
    store3(nx, ny, nz, normal);
    return 1;
}
