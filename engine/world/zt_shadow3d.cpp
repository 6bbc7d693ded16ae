#include "engine/world/zt_shadow3d.hpp"

#include <cstdint>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dface.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

using zt_eng3dvec::vec3;

zt_tshadow3d ptr_tshadow3d;

namespace {
constexpr int32_t kMaxColour = 255;
constexpr float kFullLight = 255.0f;

vec3 at(const float* p) { return {p[0], p[1], p[2]}; }
vec3 at(const zt_tobj3dpoint& p) { return {p.x, p.y, p.z}; }
float lengthsquared(vec3 v) { return zt_eng3dvec::dot(v, v); }

// True when the two points lie closer than reach.
bool within(vec3 a, vec3 b, float reach) { return lengthsquared(a - b) < reach * reach; }

// A caster: its centre and radius, and its points, taken as stored plus the object's position or
// as the frame's transformation left them.
struct tcaster
{
    const zt_tobj3d* obj;
    vec3 centre;
    float radius;
    const zt_tobj3dpoint* points;
    int32_t nbpoint;
    vec3 offset;
};

tcaster storedcaster(const zt_tobj3d& obj)
{
    const vec3 pos = at(obj.pos);
    return {&obj, pos + at(obj.spherepos), obj.sphere, obj.pointsrc3d, obj.nbpoint, pos};
}

tcaster transformedcaster(const zt_tobj3d& obj)
{
    const int32_t n = obj.pointdst3d != nullptr ? obj.nbpointdst : 0;
    return {&obj, at(obj.posdst) + at(obj.sphereposdst), obj.sphere, obj.pointdst3d, n, {0.0f, 0.0f, 0.0f}};
}

// What a projection knows while it walks the receivers, handed to the octree callbacks.
struct tcontext
{
    vec3 camera;
    const zt_teng3dmatrix* matrix;
    vec3 light;
    float radius;
    zt_tscn3d* scene; // whose materials the receiver faces use
    tcaster caster;
    const zt_tobj3d* receiver;
};

bool visible(const tcontext& c, vec3 centre, float radius)
{
    return (zt_eng3d_checkspherevisibility(c.matrix, c.camera.x, c.camera.y, c.camera.z, centre.x, centre.y, centre.z,
                                           radius) &
            ZT_ENG3D_VISIBLE) != 0;
}

bool boxvisible(const tcontext& c, vec3 centre, vec3 size)
{
    return (zt_eng3d_checkboxvisibility(c.matrix, c.camera.x, c.camera.y, c.camera.z, centre.x, centre.y, centre.z,
                                        size.x, size.y, size.z) &
            ZT_ENG3D_VISIBLE) != 0;
}

bool twosided(const zt_tobj3dface& face) { return (face.flag & ZT_OBJ3D_FACETWOSIDED) != 0; }
bool noshadow(const zt_tobj3dface& face) { return (face.flag & ZT_SHADOW3D_FACENOSHADOW) != 0; }

// The corners of a caster face whose points the caster has, else null.
const zt_tobj3dpointface* castercorners(const tcaster& caster, const zt_tobj3dface& face)
{
    return zt_obj3d_getfacecorners(caster.obj, &face, caster.nbpoint);
}

vec3 casterpoint(const tcaster& caster, const zt_tobj3dpointface& corner)
{
    return caster.offset + at(caster.points[corner.point]);
}

// (b - a) x (c - b) · (light - a) > 0: the triangle faces the light.
bool faceslight(vec3 a, vec3 b, vec3 c, vec3 light)
{
    return zt_eng3dvec::dot(zt_eng3dvec::cross(b - a, c - b), light - a) > 0.0f;
}

// A one-sided caster face takes part when one of its fan triangles faces the light.
bool castertakespart(const tcaster& caster, const zt_tobj3dface& face, const zt_tobj3dpointface* corners, vec3 light)
{
    if (twosided(face))
        return true;
    const vec3 v0 = casterpoint(caster, corners[0]);
    for (int k = 0; k + 2 < face.nbpointface; k++)
        if (faceslight(v0, casterpoint(caster, corners[k + 1]), casterpoint(caster, corners[k + 2]), light))
            return true;
    return false;
}

// The point v seen from the light on the plane through p with unit normal n, pushed off it by
// the precision; false when the ray never reaches the plane beyond v.
bool projectonplane(vec3 v, vec3 light, vec3 p, vec3 n, vec3* out)
{
    const float e = zt_eng3dvec::dot(n, v - light);
    if (e == 0.0f)
        return false;
    const float u = -zt_eng3dvec::dot(n, light - p) / e;
    if (!(u >= 1.0f))
        return false;
    *out = light + u * (v - light) + ptr_tshadow3d.precision * n;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Clipping a receiver triangle to a caster triangle's shadow.

// The crossing of A B at s: position, colour and the first channel's texture coordinates.
zt_teng3dpoint crossing(const zt_teng3dpoint& a, const zt_teng3dpoint& b, float s)
{
    zt_teng3dpoint p = a;
    p.x = a.x + s * (b.x - a.x);
    p.y = a.y + s * (b.y - a.y);
    p.z = a.z + s * (b.z - a.z);
    p.red = a.red + s * (b.red - a.red);
    p.green = a.green + s * (b.green - a.green);
    p.blue = a.blue + s * (b.blue - a.blue);
    p.u[0] = a.u[0] + s * (b.u[0] - a.u[0]);
    p.v[0] = a.v[0] + s * (b.v[0] - a.v[0]);
    return p;
}

vec3 position(const zt_teng3dpoint& p) { return {p.x, p.y, p.z}; }

// One Sutherland-Hodgman pass: keeps the side of the plane through the light where
// e · (X - light) <= 0. At most ZT_ENG3D_MAXVERTEX vertices are written, a pair only when both fit.
int32_t clippass(const zt_teng3dpoint* in, int32_t n, zt_teng3dpoint* out, vec3 light, vec3 e)
{
    int32_t m = 0;
    for (int32_t i = 0; i < n; i++) {
        const zt_teng3dpoint& a = in[i];
        const zt_teng3dpoint& b = in[i + 1 < n ? i + 1 : 0];
        const float da = zt_eng3dvec::dot(e, position(a) - light);
        const float f = zt_eng3dvec::dot(e, position(b) - position(a));
        const float s = f != 0.0f ? -da / f : 0.0f;
        if (f == 0.0f || !(s > 0.0f && s < 1.0f)) {
            if (da <= 0.0f && m < ZT_ENG3D_MAXVERTEX)
                out[m++] = a;
            continue;
        }
        const int32_t count = da < 0.0f ? 2 : 1;
        if (m + count > ZT_ENG3D_MAXVERTEX)
            continue;
        if (count == 2)
            out[m++] = a;
        out[m++] = crossing(a, b, s);
    }
    return m;
}

// A receiver corner as the first polygon's vertex: pushed off the face, its light colour tinted
// by the shadow colour, its texture coordinates.
zt_teng3dpoint receiververtex(vec3 p, vec3 n, const zt_tobj3dpointface& corner)
{
    const vec3 q = p + ptr_tshadow3d.precision * n;
    const int32_t* colour = ptr_tshadow3d.color;
    zt_teng3dpoint v{q.x,
                     q.y,
                     q.z,
                     corner.colordst[1] * static_cast<float>(colour[1]) / kFullLight,
                     corner.colordst[2] * static_cast<float>(colour[2]) / kFullLight,
                     corner.colordst[3] * static_cast<float>(colour[3]) / kFullLight,
                     {},
                     {},
                     nullptr};
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        v.u[c] = corner.u[c];
        v.v[c] = corner.v[c];
    }
    return v;
}

// A receiver triangle: its points and corners, its unit normal.
struct treceiver
{
    vec3 p[3];
    const zt_tobj3dpointface* corner[3];
    vec3 normal;
    int32_t material; // pipeline index of the face's first channel material
};

// The receiver triangle clipped to the projected caster triangle v through the pipeline's two
// vertex buffers, ending in its face input buffer, and queued.
void queueshadow(const tcontext& c, const treceiver& r, const vec3* v, int32_t options)
{
    zt_teng3dpoint* buffer[2] = {ptr_teng3d.clipa, ptr_teng3d.clipb};
    for (int k = 0; k < 3; k++)
        buffer[0][k] = receiververtex(r.p[k], r.normal, *r.corner[k]);
    int32_t n = 3;
    for (int k = 0; k < 3 && n > 2; k++) {
        const vec3 e = zt_eng3dvec::normalized(zt_eng3dvec::cross(v[k] - c.light, v[(k + 1) % 3] - v[k]));
        n = clippass(buffer[k % 2], n, buffer[(k + 1) % 2], c.light, e);
    }
    if (n <= 2)
        return;
    ptr_teng3d.nbfreevertex = n;
    const int32_t* colour = ptr_tshadow3d.color;
    zt_eng3d_renderface3d(1, c.matrix, &r.material, &colour[0], &colour[1], &colour[2], &colour[3],
                          &ptr_tshadow3d.render, options, c.camera.x, c.camera.y, c.camera.z);
}

// True unless the shadow disc (s, rs) lies outside an edge of the triangle without touching any.
bool disctouches(const vec3* p, vec3 light, vec3 s, float rs)
{
    bool outside = false;
    for (int k = 0; k < 3; k++) {
        const vec3 a = p[k];
        const vec3 b = p[(k + 1) % 3];
        if (zt_eng3d_getdistpointsegment(s.x, s.y, s.z, a.x, a.y, a.z, b.x, b.y, b.z) < rs)
            return true;
        if (zt_eng3dvec::dot(zt_eng3dvec::cross(a - light, b - a), s - light) > 0.0f)
            outside = true;
    }
    return !outside;
}

// Every caster face that takes part, triangle by triangle, projected onto the receiver
// triangle's plane and cut out of it.
void castonto(const tcontext& c, const treceiver& r, int32_t options)
{
    const tcaster& caster = c.caster;
    for (int32_t f = 0; f < caster.obj->nbface; f++) {
        const zt_tobj3dface& face = caster.obj->face[f];
        const zt_tobj3dpointface* corners = castercorners(caster, face);
        if (noshadow(face) || corners == nullptr)
            continue;
        zt_profile_addelementcount(ZT_PROFILE_SHADOWPRIMITIVE, 1);
        if (!castertakespart(caster, face, corners, c.light))
            continue;
        for (int k = 0; k + 2 < face.nbpointface; k++) {
            zt_profile_addelementcount(ZT_PROFILE_SHADOWPRIMITIVE, 1);
            vec3 v[3];
            const vec3 p[3] = {casterpoint(caster, corners[0]), casterpoint(caster, corners[k + 1]),
                               casterpoint(caster, corners[k + 2])};
            // The clip planes keep the inside of a triangle wound as the faces that face the
            // light: the corners of a two-sided triangle seen from its back are taken the other
            // way round, or its shadow would be clipped away whole.
            const int second = faceslight(p[0], p[1], p[2], c.light) ? 1 : 2;
            const int order[3] = {0, second, 3 - second};
            bool kept = true;
            for (int j = 0; j < 3 && kept; j++)
                kept = projectonplane(p[order[j]], c.light, r.p[0], r.normal, &v[j]);
            if (kept)
                queueshadow(c, r, v, options);
        }
    }
}

// One receiver triangle: facing the light (unless two-sided), its plane beyond the caster's
// centre, the shadow disc in view and over the triangle.
void shadowtriangle(const tcontext& c, treceiver& r, bool bothsides, int32_t options)
{
    const vec3 light = c.light;
    const vec3 n = zt_eng3dvec::cross(r.p[1] - r.p[0], r.p[2] - r.p[1]);
    if (!bothsides && !(zt_eng3dvec::dot(n, light - r.p[0]) > 0.0f))
        return;
    r.normal = zt_eng3dvec::normalized(n);
    const vec3 ray = c.caster.centre - light;
    const float d = zt_eng3dvec::dot(r.normal, ray);
    if (d == 0.0f)
        return;
    const float t = -zt_eng3dvec::dot(r.normal, light - r.p[0]) / d;
    if (!(t > 1.0f))
        return;
    const vec3 s = light + t * ray;
    const float rs = 2.0f * c.caster.radius * t;
    if (!visible(c, s, rs) || !disctouches(r.p, light, s, rs))
        return;
    castonto(c, r, options);
}

int32_t pipelinematerial(const zt_tscn3d* scene, const zt_tobj3dface& face)
{
    const uint32_t index = face.material[0];
    if (scene == nullptr || index >= static_cast<uint32_t>(scene->nbmaterial))
        return -1;
    return scene->material[index].handle3dindex;
}

// Step of one receiver face: each of its fan triangles.
void shadowface(const tcontext& c, const zt_tobj3dface& face, int32_t options)
{
    const zt_tobj3d& obj = *c.receiver;
    const zt_tobj3dpointface* corners = zt_obj3d_getfacecorners(&obj, &face, obj.nbpoint);
    if (noshadow(face) || corners == nullptr)
        return;
    const vec3 pos = at(obj.pos);
    treceiver r{};
    r.material = pipelinematerial(c.scene, face);
    for (int k = 0; k + 2 < face.nbpointface; k++) {
        const int32_t index[3] = {0, k + 1, k + 2};
        for (int j = 0; j < 3; j++) {
            r.corner[j] = &corners[index[j]];
            r.p[j] = pos + at(obj.pointsrc3d[r.corner[j]->point]);
        }
        shadowtriangle(c, r, twosided(face), options);
    }
}

bool receives(const zt_tobj3d& obj)
{
    if ((obj.flag & (ZT_OBJ3D_HIDE | ZT_OBJ3D_LOD)) != 0)
        return false;
    const uint32_t mask = ptr_tshadow3d.collisionid;
    return mask == 0 || (static_cast<uint32_t>(obj.collisionid) & mask) != 0;
}

// The receivers of the scene but skip: through their octree, or whole when the light reaches
// them, they are in view and they meet the caster's sphere. Faces of receivers without octree
// are queued with the options given.
void shadowreceivers(tcontext& c, zt_tscn3d* scene, const zt_tobj3d* skip, zt_toctreetest callback, int32_t options)
{
    for (int32_t k = 0; k < scene->nbobj3d; k++) {
        zt_tobj3d& obj = scene->obj3d[k];
        if (&obj == skip || !receives(obj))
            continue;
        c.receiver = &obj;
        if (obj.octree.nbnode > 0) {
            zt_octree_test(&obj.octree, callback, &c);
            continue;
        }
        const vec3 centre = at(obj.pos) + at(obj.spherepos);
        if (!within(centre, c.light, obj.sphere + c.radius) || !visible(c, centre, obj.sphere) ||
            !within(centre, c.caster.centre, obj.sphere + c.caster.radius))
            continue;
        for (int32_t f = 0; f < obj.nbface; f++)
            shadowface(c, obj.face[f], options);
    }
}

// A node of a receiver's octree is looked into when the light reaches it, it meets the caster's
// sphere and it is in view.
bool nodereached(const tcontext& c, vec3 centre, vec3 size, float radius)
{
    const vec3 d = centre - c.light;
    const float reach[3] = {zt_eng3d_fabsolute(d.x), zt_eng3d_fabsolute(d.y), zt_eng3d_fabsolute(d.z)};
    return within(centre, c.light, radius + c.radius) && reach[0] - c.radius < size.x && reach[1] - c.radius < size.y &&
           reach[2] - c.radius < size.z && within(centre, c.caster.centre, radius + c.caster.radius) &&
           visible(c, centre, radius) && boxvisible(c, centre, size);
}

// The octree callback of both receiver projections: the context says which caster data is used.
int receivercbk(void* item, void* context, float x, float y, float z, float sizex, float sizey, float sizez,
                float radius)
{
    const auto& c = *static_cast<const tcontext*>(context);
    if (item == nullptr)
        return nodereached(c, {x, y, z}, {sizex, sizey, sizez}, radius) ? 0 : -1;
    const zt_tobj3d& obj = *c.receiver;
    const uintptr_t offset = reinterpret_cast<uintptr_t>(item) - reinterpret_cast<uintptr_t>(obj.face);
    if (obj.face != nullptr && offset % sizeof(zt_tobj3dface) == 0 &&
        offset / sizeof(zt_tobj3dface) < static_cast<uintptr_t>(obj.nbface))
        shadowface(c, *static_cast<const zt_tobj3dface*>(item), 0);
    return 0;
}

tcontext newcontext(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, zt_tscn3d* scene, float lx,
                    float ly, float lz, float radius)
{
    return {{camx, camy, camz}, matrix, {lx, ly, lz}, radius, scene, {}, nullptr};
}

bool castsfar(const tcontext& c) { return !within(c.caster.centre, c.light, c.caster.radius + c.radius); }

// ---------------------------------------------------------------------------------------------
// Plane shadows.

struct tplane
{
    vec3 point;
    vec3 normal; // unit length, or zero
};

// The two coordinates of a point that map the plane: those of the two axes the normal leans
// least along.
void planecoordinates(vec3 n, vec3 p, float* u, float* v)
{
    const float ax = zt_eng3d_fabsolute(n.x);
    const float ay = zt_eng3d_fabsolute(n.y);
    const float az = zt_eng3d_fabsolute(n.z);
    if (ax > ay && ax > az) {
        *u = p.z;
        *v = p.y;
    } else if (az > ax && az > ay) {
        *u = p.x;
        *v = p.y;
    } else {
        *u = p.x;
        *v = p.z;
    }
}

// The texture origin of a coordinate: the coordinate maps to trunc(c) & 255.
float textureorigin(float c) { return c - static_cast<float>(zt_str_floattoint(c) & kMaxColour); }

// One caster face as an immediate polygon on the plane. The texture origin is fixed at the first
// corner kept, so that a face whose first corner does not reach the plane is mapped as well.
void planeface(const tcontext& c, const tplane& plane, const zt_tobj3dface& face, const zt_tobj3dpointface* corners)
{
    zt_render_begin(zt_renderkind_onesided);
    bool first = true;
    float origin[2] = {};
    for (int k = 0; k < face.nbpointface; k++) {
        vec3 q;
        if (!projectonplane(casterpoint(c.caster, corners[k]), c.light, plane.point, plane.normal, &q))
            continue;
        float uv[2];
        planecoordinates(plane.normal, q, &uv[0], &uv[1]);
        if (first) {
            origin[0] = textureorigin(uv[0]);
            origin[1] = textureorigin(uv[1]);
            first = false;
        }
        zt_render_vertex(q.x, q.y, q.z, kFullLight, kFullLight, kFullLight);
        zt_render_mapchannel(uv[0] - origin[0], uv[1] - origin[1]);
    }
    zt_render_end();
}

// The caster's shadow on the plane, unless the caster is rejected: out of the light's reach, the
// plane out of it, the ray from the light to the caster parallel to the plane or meeting it
// before the caster, or the shadow out of view.
void planecaster(const tcontext& c, const tplane& plane)
{
    const vec3 light = c.light;
    const vec3 ray = c.caster.centre - light;
    const float d = zt_eng3dvec::dot(plane.normal, ray);
    if (castsfar(c) || !within(plane.point, light, c.radius) || d == 0.0f)
        return;
    const float t = -zt_eng3dvec::dot(plane.normal, light - plane.point) / d;
    if (!(t > 1.0f) || !visible(c, light + t * ray, 2.0f * c.caster.radius * t))
        return;
    const tcaster& caster = c.caster;
    for (int32_t f = 0; f < caster.obj->nbface; f++) {
        const zt_tobj3dface& face = caster.obj->face[f];
        const zt_tobj3dpointface* corners = castercorners(caster, face);
        if (noshadow(face) || corners == nullptr)
            continue;
        zt_profile_addelementcount(ZT_PROFILE_SHADOWPRIMITIVE, 1);
        if (!castertakespart(caster, face, corners, light))
            continue;
        zt_profile_addelementcount(ZT_PROFILE_SHADOWPRIMITIVE, 1);
        planeface(c, plane, face, corners);
    }
}

// Starts a plane projection: timing, the immediate camera and the shadow shader.
tplane beginplane(const tcontext& c, float px, float py, float pz, float nx, float ny, float nz)
{
    zt_profile_beginelementtime(ZT_PROFILE_SHADOW);
    zt_render_camera(c.camera.x, c.camera.y, c.camera.z, c.matrix);
    const zt_tshadow3d& s = ptr_tshadow3d;
    zt_render_shader(0, s.material, s.color[0], s.color[1], s.color[2], s.color[3], s.render);
    return {{px, py, pz}, zt_eng3dvec::normalized({nx, ny, nz})};
}

int32_t clampcolour(int32_t value) { return value < 0 ? 0 : (value > kMaxColour ? kMaxColour : value); }

bool hasobject(const zt_tscn3d* scene, int32_t object)
{
    return scene != nullptr && object >= 0 && object < scene->nbobj3d;
}
} // namespace

void zt_shadow3d_setprecision(float precision)
{
    if (precision >= 0.0f && precision < ZT_SHADOW3D_MAXPRECISION)
        ptr_tshadow3d.precision = precision;
}

void zt_shadow3d_setcollisionid(uint32_t collisionid) { ptr_tshadow3d.collisionid = collisionid; }
void zt_shadow3d_setmaterial(int32_t material) { ptr_tshadow3d.material = material; }
void zt_shadow3d_setrender(int32_t render) { ptr_tshadow3d.render = render; }

void zt_shadow3d_setcolor(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    ptr_tshadow3d.color[0] = clampcolour(alpha);
    ptr_tshadow3d.color[1] = clampcolour(red);
    ptr_tshadow3d.color[2] = clampcolour(green);
    ptr_tshadow3d.color[3] = clampcolour(blue);
}

// Receivers without octree are drawn without back-face culling: a shadow on a two-sided face
// shows from both sides.
void zt_shadow3d_projectsrc(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, int32_t object,
                            zt_tscn3d* scene, float lx, float ly, float lz, float radius)
{
    if (!hasobject(scene, object))
        return;
    zt_profile_beginelementtime(ZT_PROFILE_SHADOW);
    tcontext c = newcontext(camx, camy, camz, matrix, scene, lx, ly, lz, radius);
    c.caster = storedcaster(scene->obj3d[object]);
    if (!castsfar(c))
        shadowreceivers(c, scene, c.caster.obj, zt_shadow3d_projectsrccbk, ZT_ENG3D_TWOSIDED);
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
}

void zt_shadow3d_projectdst(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, zt_tscn3d* caster,
                            zt_tscn3d* receiver, float lx, float ly, float lz, float radius)
{
    if (caster == nullptr || receiver == nullptr)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_SHADOW);
    zt_render_camera(camx, camy, camz, matrix);
    tcontext c = newcontext(camx, camy, camz, matrix, receiver, lx, ly, lz, radius);
    for (int32_t k = 0; k < caster->nbobj3d; k++) {
        const zt_tobj3d& obj = caster->obj3d[k];
        if ((obj.flag & ZT_OBJ3D_HIDE) != 0)
            continue;
        c.caster = transformedcaster(obj);
        if (!castsfar(c))
            shadowreceivers(c, receiver, nullptr, zt_shadow3d_projectdstcbk, 0);
    }
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
}

void zt_shadow3d_projectplanesrc(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, int32_t object,
                                 zt_tscn3d* scene, float px, float py, float pz, float nx, float ny, float nz, float lx,
                                 float ly, float lz, float radius)
{
    if (!hasobject(scene, object))
        return;
    tcontext c = newcontext(camx, camy, camz, matrix, scene, lx, ly, lz, radius);
    const tplane plane = beginplane(c, px, py, pz, nx, ny, nz);
    c.caster = storedcaster(scene->obj3d[object]);
    planecaster(c, plane);
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
}

void zt_shadow3d_projectplanedst(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, zt_tscn3d* caster,
                                 float px, float py, float pz, float nx, float ny, float nz, float lx, float ly,
                                 float lz, float radius)
{
    if (caster == nullptr)
        return;
    tcontext c = newcontext(camx, camy, camz, matrix, caster, lx, ly, lz, radius);
    const tplane plane = beginplane(c, px, py, pz, nx, ny, nz);
    for (int32_t k = 0; k < caster->nbobj3d; k++) {
        const zt_tobj3d& obj = caster->obj3d[k];
        if ((obj.flag & ZT_OBJ3D_HIDE) != 0)
            continue;
        c.caster = transformedcaster(obj);
        planecaster(c, plane);
    }
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
}

int zt_shadow3d_projectsrccbk(void* item, void* context, float x, float y, float z, float sizex, float sizey,
                              float sizez, float radius)
{
    return receivercbk(item, context, x, y, z, sizex, sizey, sizez, radius);
}

int zt_shadow3d_projectdstcbk(void* item, void* context, float x, float y, float z, float sizex, float sizey,
                              float sizez, float radius)
{
    return receivercbk(item, context, x, y, z, sizex, sizey, sizez, radius);
}

// ---------------------------------------------------------------------------------------------
// Script bindings. The getters exist only here; the projections take their arguments in the
// order of the C functions and answer 0; a null scene is reported.

namespace {
using namespace zt_vekbindtemplates;

constexpr const char kFile[] = "zt_shadow3d.cpp";

const zt_teng3dmatrix* matrixargument(int index) { return zt_vek_argumentpointer<const zt_teng3dmatrix>(index); }
zt_tscn3d* sceneargument(int index, int line) { return zt_vek_requiredargument<zt_tscn3d>(index, kFile, line); }

int zt_gshadow3d_ginstall() { return zt_vek_ginstallbinding(zt_shadow3d_ginstall, kFile, __LINE__); }

float zt_gshadow3d_getprecision() { return ptr_tshadow3d.precision; }

int zt_gshadow3d_setprecision()
{
    zt_shadow3d_setprecision(f(0));
    return 0;
}

int zt_gshadow3d_getcollisionid() { return static_cast<int>(ptr_tshadow3d.collisionid); }

int zt_gshadow3d_setcollisionid()
{
    zt_shadow3d_setcollisionid(u(0));
    return 0;
}

int zt_gshadow3d_getmaterial() { return ptr_tshadow3d.material; }

int zt_gshadow3d_setmaterial()
{
    zt_shadow3d_setmaterial(i(0));
    return 0;
}

int zt_gshadow3d_getrender() { return ptr_tshadow3d.render; }

int zt_gshadow3d_setrender()
{
    zt_shadow3d_setrender(i(0));
    return 0;
}

// (&alpha, &red, &green, &blue).
int zt_gshadow3d_getcolor()
{
    const int32_t* colour = ptr_tshadow3d.color;
    zt_vek_setargumentints(0, {colour[0], colour[1], colour[2], colour[3]});
    return 0;
}

int zt_gshadow3d_setcolor()
{
    zt_shadow3d_setcolor(i(0), i(1), i(2), i(3));
    return 0;
}

// (camera x, y, z, matrix, object, scene, light x, y, z, radius).
int zt_gshadow3d_projectsrc()
{
    if (zt_tscn3d* scene = sceneargument(5, __LINE__))
        zt_shadow3d_projectsrc(f(0), f(1), f(2), matrixargument(3), i(4), scene, f(6), f(7), f(8), f(9));
    return 0;
}

// (camera x, y, z, matrix, caster scene, receiver scene, light x, y, z, radius).
int zt_gshadow3d_projectdst()
{
    zt_tscn3d* caster = sceneargument(4, __LINE__);
    zt_tscn3d* receiver = caster != nullptr ? sceneargument(5, __LINE__) : nullptr;
    if (receiver != nullptr)
        zt_shadow3d_projectdst(f(0), f(1), f(2), matrixargument(3), caster, receiver, f(6), f(7), f(8), f(9));
    return 0;
}

// (camera x, y, z, matrix, object, scene, plane x, y, z, normal x, y, z, light x, y, z, radius).
int zt_gshadow3d_projectplanesrc()
{
    if (zt_tscn3d* scene = sceneargument(5, __LINE__))
        zt_shadow3d_projectplanesrc(f(0), f(1), f(2), matrixargument(3), i(4), scene, f(6), f(7), f(8), f(9), f(10),
                                    f(11), f(12), f(13), f(14), f(15));
    return 0;
}

// (camera x, y, z, matrix, caster scene, plane x, y, z, normal x, y, z, light x, y, z, radius).
int zt_gshadow3d_projectplanedst()
{
    if (zt_tscn3d* scene = sceneargument(4, __LINE__))
        zt_shadow3d_projectplanedst(f(0), f(1), f(2), matrixargument(3), scene, f(5), f(6), f(7), f(8), f(9), f(10),
                                    f(11), f(12), f(13), f(14));
    return 0;
}
} // namespace

int zt_shadow3d_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_shadow3d_ginstall", zt_gshadow3d_ginstall},
        {"zt_shadow3d_getprecision", zt_gshadow3d_getprecision},
        {"zt_shadow3d_setprecision", zt_gshadow3d_setprecision},
        {"zt_shadow3d_getcollisionid", zt_gshadow3d_getcollisionid},
        {"zt_shadow3d_setcollisionid", zt_gshadow3d_setcollisionid},
        {"zt_shadow3d_getmaterial", zt_gshadow3d_getmaterial},
        {"zt_shadow3d_setmaterial", zt_gshadow3d_setmaterial},
        {"zt_shadow3d_getrender", zt_gshadow3d_getrender},
        {"zt_shadow3d_setrender", zt_gshadow3d_setrender},
        {"zt_shadow3d_getcolor", zt_gshadow3d_getcolor},
        {"zt_shadow3d_setcolor", zt_gshadow3d_setcolor},
        {"zt_shadow3d_projectsrc", zt_gshadow3d_projectsrc},
        {"zt_shadow3d_projectdst", zt_gshadow3d_projectdst},
        {"zt_shadow3d_projectplanesrc", zt_gshadow3d_projectplanesrc},
        {"zt_shadow3d_projectplanedst", zt_gshadow3d_projectplanedst},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
