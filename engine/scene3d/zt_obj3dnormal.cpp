// Normals and texture mapping of mesh objects: point normals averaged over the fan triangles of
// the faces, corner and face normals, the planar, box and sphere mappings used as tools, and the
// per-frame environment lighting, environment, reflection and absolute mappings and material
// flipping.
#include <cmath>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_obj3dnormal.cpp";
// Fallbacks for a normal that cancelled out or had nothing to add.
constexpr zt_tobj3dpoint kPointFallback = {0.0f, -0.999999f, 0.0f};
constexpr zt_tobj3dpoint kMorphFallback = {0.0f, 0.9999f, 0.0f};
constexpr zt_tobj3dpoint kCornerFallback = {0.0f, -0.9999f, 0.0f};
constexpr float kShortNormal = 0.5f;

struct vec3
{
    float x;
    float y;
    float z;
};

vec3 sub(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float length(const vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Scales a vector to length 1; a vector of length 0 stays.
vec3 normalised(const vec3& v)
{
    const float l = length(v);
    return l != 0.0f ? vec3{v.x / l, v.y / l, v.z / l} : v;
}

// (b - a) x (c - b) of unit length, or not scaled when it has no length.
vec3 trianglenormal(const vec3& a, const vec3& b, const vec3& c)
{
    vec3 n{};
    zt_eng3d_getcrossproduct(&n.x, &n.y, &n.z, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    return normalised(n);
}

// Corner positions of one pose of a mesh: a point array (its own points or a morph frame) plus an
// offset (pos for the stored points, nothing for a frame).
struct pose
{
    const zt_tobj3dpoint* points;
    vec3 offset;

    vec3 at(uint32_t point) const
    {
        const zt_tobj3dpoint& p = points[point];
        return {p.x + offset.x, p.y + offset.y, p.z + offset.z};
    }

    vec3 at(const zt_tobj3dpointface& corner) const { return at(corner.point); }
};

// Mean accumulator of normals, finished into a unit normal or the fallback.
struct normalsum
{
    vec3 sum{};
    int32_t count = 0;

    void add(const vec3& n)
    {
        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
        count++;
    }

    zt_tobj3dpoint finish(const zt_tobj3dpoint& fallback) const
    {
        const float d = count > 0 ? static_cast<float>(count) : 1.0f;
        const vec3 n = normalised({sum.x / d, sum.y / d, sum.z / d});
        if (length(n) < kShortNormal)
            return fallback;
        return {n.x, n.y, n.z};
    }
};

// Adds the normal of every fan triangle (c0, c(j-1), cj) of a face to the sum of each corner the
// triangle holds: sumof(point) gives the corner's sum, or null to leave the corner out. A face
// that cannot be read adds nothing.
template <typename Sumof>
void addfacenormals(const zt_tobj3d* obj, const zt_tobj3dface& face, const pose& shape, Sumof sumof)
{
    const zt_tobj3dpointface* c = zt_obj3d_getfacecorners(obj, &face, obj->nbpoint);
    const int32_t n = c != nullptr ? face.nbpointface : 0;
    for (int32_t k = 0; k < n; k++) {
        normalsum* sum = sumof(c[k].point);
        for (int32_t j = 2; j < n && sum != nullptr; j++)
            if (k == 0 || k == j - 1 || k == j)
                sum->add(trianglenormal(shape.at(c[0]), shape.at(c[j - 1]), shape.at(c[j])));
    }
}

// The normals of one face at one point.
void addfacenormals(const zt_tobj3d* obj, const zt_tobj3dface& face, const pose& shape, uint32_t point, normalsum* sum)
{
    addfacenormals(obj, face, shape, [&](uint32_t p) { return p == point ? sum : nullptr; });
}

zt_tobj3dpoint smoothnormal(const zt_tobj3d* obj, const pose& shape, uint32_t point, const zt_tobj3dpoint& fallback)
{
    normalsum sum;
    for (int32_t f = 0; f < obj->nbface; f++)
        addfacenormals(obj, obj->face[f], shape, point, &sum);
    return sum.finish(fallback);
}

// The smooth normals of the first count points in one pass over the faces: each point sums the
// same fan triangles, in the same order, as smoothnormal gives it.
void smoothnormals(const zt_tobj3d* obj, const pose& shape, const zt_tobj3dpoint& fallback, zt_tobj3dpoint* out,
                   int32_t count)
{
    int32_t nbsum = 0;
    normalsum* sums = nullptr;
    zt_array_create(&nbsum, &sums, obj->nbpoint, kFile, __LINE__);
    if (sums == nullptr)
        return;
    for (int32_t f = 0; f < obj->nbface; f++)
        addfacenormals(obj, obj->face[f], shape, [&](uint32_t p) { return &sums[p]; });
    for (int32_t p = 0; p < count && p < nbsum; p++)
        out[p] = sums[p].finish(fallback);
    zt_array_free(&nbsum, &sums, kFile, __LINE__);
}

pose stored(const zt_tobj3d* obj) { return {obj->pointsrc3d, {obj->pos[0], obj->pos[1], obj->pos[2]}}; }

bool hasnormals(const zt_tobj3d* obj) { return obj->nbpoint > 0 && obj->nbnormal == obj->nbpoint; }

// The per-frame mappings read the rotated normals: they need one for every point.
bool hasnormaldst(const zt_tobj3d* obj) { return hasnormals(obj) && obj->nbnormaldst == obj->nbpoint; }

const zt_tobj3dface* readface(const zt_tobj3d* obj, int32_t face)
{
    return obj != nullptr && face >= 0 && face < obj->nbface ? &obj->face[face] : nullptr;
}

// The channel a per-frame mapping writes: the effect channel, within the face's channels.
int32_t effectchannel(const zt_tobj3dface& face)
{
    const int32_t last = (face.nbchannel > 0 ? face.nbchannel : 1) - 1;
    const int32_t channel = face.effectchannel < last ? face.effectchannel : last;
    return channel < ZT_OBJ3D_CHANNELS ? channel : ZT_OBJ3D_CHANNELS - 1;
}

// Writes u and v into one channel (0..3) or, for any other channel, into all four.
void storeuv(zt_tobj3dpointface* corner, int32_t channel, float u, float v)
{
    for (int32_t c = 0; c < ZT_OBJ3D_CHANNELS; c++)
        if (c == channel || channel < 0 || channel >= ZT_OBJ3D_CHANNELS) {
            corner->u[c] = u;
            corner->v[c] = v;
        }
}

// Calls visit(face, corners) for every face whose corners can be read.
template <typename Visit>
void eachface(zt_tobj3d* obj, Visit visit)
{
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dpointface* c = zt_obj3d_getfacecorners(obj, &obj->face[f], obj->nbpoint);
        if (c != nullptr)
            visit(obj->face[f], const_cast<zt_tobj3dpointface*>(c));
    }
}

float axis(const vec3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// The two axes a face is projected on, from the absolute value of its normal.
void projectionaxes(const vec3& n, int* uaxis, int* vaxis)
{
    if (n.x < n.z && n.y < n.z) {
        *uaxis = 0;
        *vaxis = 1;
    } else if (n.x < n.z || n.x < n.y) {
        *uaxis = 0;
        *vaxis = 2;
    } else {
        *uaxis = 2;
        *vaxis = 1;
    }
}

// |(c1 - c0) x (c2 - c1)| per component over the first three corners.
vec3 absnormal(const pose& shape, const zt_tobj3dpointface* c)
{
    vec3 n{};
    const vec3 a = shape.at(c[0]), b = shape.at(c[1]), d = shape.at(c[2]);
    zt_eng3d_getcrossproduct(&n.x, &n.y, &n.z, a.x, a.y, a.z, b.x, b.y, b.z, d.x, d.y, d.z);
    return {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
}

int32_t low8(float value) { return zt_str_floattoint(value) & 255; }

// Face mapping of one coordinate: the texel position from the face's origin, pulled one texel
// back across a texture edge the face's centre does not reach.
float facecoordinate(float position, float origin, float centre)
{
    float d = position - origin;
    const int32_t i = low8(d);
    if (d > centre && i < 5)
        d -= 1.0f;
    if (d < centre && i > 250)
        d += 1.0f;
    return d;
}

void facemapface(const zt_tobj3d* obj, const zt_tobj3dface& face, zt_tobj3dpointface* c, int32_t channel)
{
    if (face.nbpointface < 3)
        return;
    const pose shape = stored(obj);
    vec3 centre{};
    for (int32_t k = 0; k < face.nbpointface; k++) {
        const vec3 p = shape.at(c[k]);
        centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    }
    const float n = static_cast<float>(face.nbpointface);
    const vec3 b = shape.at(c[0]);
    const vec3 origin{b.x + 0.5f - float(low8(b.x)), b.y + 0.5f - float(low8(b.y)), b.z + 0.5f - float(low8(b.z))};
    const vec3 rel = sub({centre.x / n, centre.y / n, centre.z / n}, origin);
    int ua = 0, va = 0;
    projectionaxes(absnormal(shape, c), &ua, &va);
    for (int32_t k = 0; k < face.nbpointface; k++) {
        const vec3 p = shape.at(c[k]);
        storeuv(&c[k], channel, facecoordinate(axis(p, ua), axis(origin, ua), axis(rel, ua)),
                facecoordinate(axis(p, va), axis(origin, va), axis(rel, va)));
    }
}

// (position - minimum) x 255 / extent; 0 along an axis without extent.
float boxcoordinate(float position, float minimum, float maximum)
{
    const float extent = maximum - minimum;
    return extent != 0.0f ? (position - minimum) * 255.0f / extent : 0.0f;
}

// The material a face channel names, null outside the scene's array.
const zt_tmaterial3d* channelmaterial(const zt_tscn3d* scene, const zt_tobj3dface& face, int32_t channel)
{
    const uint32_t index = face.material[channel];
    return index < uint32_t(scene->nbmaterial > 0 ? scene->nbmaterial : 0) ? &scene->material[index] : nullptr;
}

bool flips(const zt_tmaterial3d* m, const zt_tscn3d* scene)
{
    if (m == nullptr || m->animationtype != ZT_MATERIAL3D_TEXTURE || m->nextmaterialindex == -1)
        return false;
    const uint32_t speed = static_cast<uint32_t>(m->animationspeed);
    return ((scene->previouscount * speed) >> 16) != ((scene->count * speed) >> 16);
}
} // namespace

void zt_obj3d_makenormpts(zt_tobj3d* obj)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return;
    zt_array_free(&obj->nbnormal, &obj->normalsrc, kFile, __LINE__);
    zt_array_create(&obj->nbnormal, &obj->normalsrc, obj->nbpoint, kFile, __LINE__);
    zt_array_free(&obj->nbmorphnormal, &obj->morphnormal, kFile, __LINE__);
    if (obj->nbmorphanim > 0)
        zt_array_create(&obj->nbmorphnormal, &obj->morphnormal, obj->nbmorphanim * obj->nbpoint, kFile, __LINE__);
    smoothnormals(obj, stored(obj), kPointFallback, obj->normalsrc, obj->nbnormal);
    for (int32_t frame = 0; frame < obj->nbmorphanim; frame++) {
        const int64_t first = int64_t(frame) * obj->nbpoint;
        if (first + obj->nbpoint > obj->nbmorphnormal || first + obj->nbpoint > obj->nbmorphpoint)
            break;
        smoothnormals(obj, {obj->morphpoint + first, {}}, kMorphFallback, obj->morphnormal + first, obj->nbpoint);
    }
}

void zt_obj3d_deletenormpts(zt_tobj3d* obj)
{
    if (obj == nullptr || obj->nbnormal <= 0)
        return;
    zt_obj3d_freenormaldst(obj);
    zt_array_free(&obj->nbmorphnormal, &obj->morphnormal, kFile, __LINE__);
    zt_array_free(&obj->nbnormal, &obj->normalsrc, kFile, __LINE__);
}

void zt_obj3d_getnormalfacepoint(const zt_tobj3d* obj, int32_t face, int32_t corner, float* x, float* y, float* z)
{
    *x = *y = *z = 0.0f;
    const zt_tobj3dface* f = readface(obj, face);
    const zt_tobj3dpointface* c = f != nullptr ? zt_obj3d_getfacecorners(obj, f, obj->nbpoint) : nullptr;
    if (c == nullptr || corner < 0 || corner >= f->nbpointface)
        return;
    const uint32_t point = c[corner].point;
    zt_tobj3dpoint n{};
    if (hasnormals(obj)) {
        n = obj->normalsrc[point];
    } else if ((obj->flag & ZT_OBJ3D_SHADINGMASK) != 0) {
        n = smoothnormal(obj, stored(obj), point, kCornerFallback);
    } else {
        normalsum sum;
        addfacenormals(obj, *f, stored(obj), point, &sum);
        n = sum.finish(kCornerFallback);
    }
    *x = n.x;
    *y = n.y;
    *z = n.z;
}

void zt_obj3d_getnormalface(const zt_tobj3d* obj, int32_t face, float* x, float* y, float* z)
{
    normalsum sum;
    vec3 total{};
    const int32_t count = zt_obj3d_getnbpointface(obj, face);
    for (int32_t k = 0; k < count; k++) {
        vec3 n{};
        zt_obj3d_getnormalfacepoint(obj, face, k, &n.x, &n.y, &n.z);
        total = {total.x + n.x, total.y + n.y, total.z + n.z};
    }
    sum.sum = total;
    sum.count = count;
    const zt_tobj3dpoint n = sum.finish(kCornerFallback);
    *x = n.x;
    *y = n.y;
    *z = n.z;
}

void zt_obj3d_facemap(zt_tobj3d* obj, int32_t channel)
{
    if (obj == nullptr)
        return;
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) { facemapface(obj, face, c, channel); });
}

void zt_obj3d_cubemap(zt_tobj3d* obj, int32_t channel)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return;
    const pose shape = stored(obj);
    vec3 lo = shape.at(0u), hi = lo;
    for (int32_t p = 1; p < obj->nbpoint; p++) {
        const vec3 q = shape.at(uint32_t(p));
        lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z)};
        hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z)};
    }
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        if (face.nbpointface < 3)
            return;
        int ua = 0, va = 0;
        projectionaxes(absnormal(shape, c), &ua, &va);
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const vec3 p = shape.at(c[k]);
            storeuv(&c[k], channel, boxcoordinate(axis(p, ua), axis(lo, ua), axis(hi, ua)),
                    boxcoordinate(axis(p, va), axis(lo, va), axis(hi, va)));
        }
    });
}

void zt_obj3d_spheremap(zt_tobj3d* obj, int32_t channel)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return;
    const bool made = !hasnormals(obj);
    if (made)
        zt_obj3d_makenormpts(obj);
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const zt_tobj3dpoint& n = obj->normalsrc[c[k].point];
            storeuv(&c[k], channel, 128.0f + 127.0f * n.x, 128.0f + 127.0f * n.y);
        }
    });
    if (made)
        zt_obj3d_deletenormpts(obj);
}

void zt_obj3d_envlight(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || !hasnormaldst(obj))
        return;
    obj->flag |= ZT_OBJ3D_DYNAMICLIGHT;
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const float nz = obj->normaldst[c[k].point].z;
            for (int i = 0; i < 3; i++)
                c[k].colordst[1 + i] = static_cast<uint8_t>(low8(std::fabs(nz * scene->envlightcolor[i])));
        }
    });
}

void zt_obj3d_envmap(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || !hasnormaldst(obj))
        return;
    obj->flag |= ZT_OBJ3D_DYNAMICUV;
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        const int32_t channel = effectchannel(face);
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const zt_tobj3dpoint& n = obj->normaldst[c[k].point];
            storeuv(&c[k], channel, 127.0f + 127.0f * n.x, 127.0f + 127.0f * n.y);
        }
    });
}

void zt_obj3d_refmap(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || !hasnormals(obj))
        return;
    obj->flag |= ZT_OBJ3D_DYNAMICUV;
    const zt_teng3dmatrix* a = &obj->absmatrix;
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        const int32_t channel = effectchannel(face);
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const zt_tobj3dpoint& p = obj->pointsrc3d[c[k].point];
            const zt_tobj3dpoint& n = obj->normalsrc[c[k].point];
            vec3 w{}, m{};
            zt_eng3d_transform3d(a, &w.x, &w.y, &w.z, p.x, p.y, p.z);
            const vec3 d =
                normalised({w.x + obj->abspos[0] - scene->camerapos[0], w.y + obj->abspos[1] - scene->camerapos[1],
                            w.z + obj->abspos[2] - scene->camerapos[2]});
            zt_eng3d_transform3d(a, &m.x, &m.y, &m.z, n.x, n.y, n.z);
            const float dm2 = 2.0f * (d.x * m.x + d.y * m.y + d.z * m.z);
            const vec3 r{d.x - dm2 * m.x, d.y - dm2 * m.y, d.z - dm2 * m.z};
            const float ax = std::fabs(m.x), by = std::fabs(m.y), cz = std::fabs(m.z);
            float first = r.x, second = r.y;
            if (by > ax && by > cz)
                second = r.z;
            else if (by <= ax && ax > cz)
                first = r.z;
            storeuv(&c[k], channel, 127.5f + 127.5f * first, 127.5f + 127.5f * second);
        }
    });
}

void zt_obj3d_absmap(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || !hasnormals(obj))
        return;
    obj->flag |= ZT_OBJ3D_DYNAMICUV;
    eachface(obj, [&](const zt_tobj3dface& face, zt_tobj3dpointface* c) {
        const int32_t channel = effectchannel(face);
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const zt_tobj3dpoint& n = obj->normalsrc[c[k].point];
            vec3 t{};
            zt_eng3d_transform3d(&obj->absmatrix, &t.x, &t.y, &t.z, n.x, n.y, n.z);
            storeuv(&c[k], channel, 127.0f + 127.0f * t.x, 127.0f - 127.0f * t.y);
        }
    });
}

void zt_obj3d_animtexture(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr)
        return;
    for (int32_t f = 0; f < obj->nbface; f++) {
        zt_tobj3dface& face = obj->face[f];
        const int32_t channels = face.nbchannel < ZT_OBJ3D_CHANNELS ? face.nbchannel : ZT_OBJ3D_CHANNELS;
        for (int32_t c = channels - 1; c >= 0; c--) {
            const zt_tmaterial3d* m = channelmaterial(scene, face, c);
            if (flips(m, scene))
                face.material[c] = static_cast<uint32_t>(m->nextmaterialindex);
        }
    }
}
