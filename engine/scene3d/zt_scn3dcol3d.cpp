#include "engine/scene3d/zt_scn3dcol3d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/zt_array.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Type of a scene mesh face in the collision result record.
constexpr int32_t kSceneFace = 5;
// The least radius of the src and portal spheres.
constexpr float kSrcSphereRadius = 1.0f;

using zt_eng3dvec::vec3;

vec3 at(const float* p) { return {p[0], p[1], p[2]}; }

// The distance from p to the segment from u to w, and the point of that segment nearest to p.
float distseg(vec3 p, vec3 u, vec3 w)
{
    return zt_eng3d_getdistpointsegment(p.x, p.y, p.z, u.x, u.y, u.z, w.x, w.y, w.z);
}
vec3 nearest(vec3 p, vec3 u, vec3 w)
{
    zt_eng3d_projectpointtosegment(&p.x, &p.y, &p.z, u.x, u.y, u.z, w.x, w.y, w.z);
    return p;
}

// The caller's variables.
struct tvariables
{
    float* x;
    float* y;
    float* z;
    int32_t* object;
    int32_t* face;
    float* nx;
    float* ny;
    float* nz;
};

// One running query. The position variables always hold the cylinder's current destination B
// or the sphere's current centre C, so that every contact is seen by what follows it.
struct tquery
{
    zt_tscn3d* scene;
    uint32_t mask;
    bool sphere;
    bool transformed; // dst: the points of the last transformation
    vec3 start;       // the cylinder's A
    float radius;
    tvariables out;
    zt_tobj3d* obj; // the object being tested
    int32_t objindex;
    bool hit;

    vec3 position() const { return {*out.x, *out.y, *out.z}; }
    void setposition(vec3 p)
    {
        *out.x = p.x;
        *out.y = p.y;
        *out.z = p.z;
    }
    void setnormal(vec3 n)
    {
        *out.nx = n.x;
        *out.ny = n.y;
        *out.nz = n.z;
    }
};

// A triangle of a face's fan; the first one of the face also tests the face's first edge.
struct ttriangle
{
    vec3 v0, v1, v2;
    bool first;
    bool twosided;
};

// The side of the plane through p and the edge from u to w on which q lies: 1 positive, 2
// negative, 0 on it.
int side(vec3 p, vec3 u, vec3 w, vec3 q)
{
    const float s = dot(normalized(cross(u - p, w - u)), q - p);
    return s > 0.0f ? 1 : s < 0.0f ? 2 : 0;
}

// q on the triangle's plane lies inside it as seen from p: every edge plane through p puts it on
// the same side. Two edges that disagree settle it without the third.
bool inside(const ttriangle& t, vec3 p, vec3 q)
{
    int flag = side(p, t.v0, t.v1, q) | side(p, t.v1, t.v2, q);
    if (flag != 3)
        flag |= side(p, t.v2, t.v0, q);
    return flag == 1 || flag == 2;
}

// q lies within the radius of an edge of the triangle; the face's first edge counts only in its
// first triangle, the others are shared with the fan's neighbours or are the face's own.
bool nearedge(const ttriangle& t, vec3 q, float radius)
{
    return (t.first && distseg(q, t.v0, t.v1) < radius) || distseg(q, t.v1, t.v2) < radius ||
           distseg(q, t.v2, t.v0) < radius;
}

// The segment from A to the current destination: a contact moves the destination to the
// crossing of the triangle's plane. Two-sided faces give the direction back to A as normal.
bool cylindertriangle(tquery& q, const ttriangle& t)
{
    const vec3 a = q.start, dir = q.position() - a;
    vec3 n = cross(t.v1 - t.v0, t.v2 - t.v1);
    if (q.mask != 0 && !t.twosided && !(dot(n, a - t.v0) > 0.0f))
        return false;
    n = normalized(n);
    const float den = dot(n, dir);
    if (den == 0.0f)
        return false;
    const float s = -dot(n, a - t.v0) / den;
    if (!(s >= 0.0f && s <= 1.0f))
        return false;
    // A crossing outside the triangle still meets it within the radius of an edge, whichever
    // edges settled that it lies outside.
    const vec3 crossing = a + s * dir;
    if (!inside(t, a, crossing) && !(q.radius > 0.0f && nearedge(t, crossing, q.radius)))
        return false;
    q.setposition(crossing);
    q.setnormal(t.twosided ? normalized(a - crossing) : n);
    return true;
}

// Pushes the centre out of the triangle's edges it overlaps, each edge from the centre the one
// before left.
bool pushfromedges(const ttriangle& t, float radius, vec3* c, vec3* normal)
{
    const vec3 edges[3][2] = {{t.v0, t.v1}, {t.v1, t.v2}, {t.v2, t.v0}};
    bool met = false;
    for (int e = t.first ? 0 : 1; e < 3; e++) {
        if (!(distseg(*c, edges[e][0], edges[e][1]) < radius))
            continue;
        const vec3 p = nearest(*c, edges[e][0], edges[e][1]);
        *normal = normalized(*c - p);
        *c = p + radius * *normal;
        met = true;
    }
    return met;
}

// The sphere at the current centre: pushed along the normal out of the triangle's inside, else
// out of its edges.
bool spheretriangle(tquery& q, const ttriangle& t)
{
    vec3 c = q.position();
    vec3 n = cross(t.v1 - t.v0, t.v2 - t.v1);
    if (!t.twosided && !(dot(n, c - t.v0) > 0.0f))
        return false;
    n = normalized(n);
    const float den = dot(n, -q.radius * n);
    if (den == 0.0f)
        return false;
    const float s = -dot(n, c - t.v0) / den;
    if (!(s >= -1.0f && s <= 1.0f))
        return false;
    const vec3 foot = c - (s * q.radius) * n;
    vec3 normal;
    if (inside(t, c, foot)) {
        normal = normalized(c - foot);
        c = foot + q.radius * normal;
    } else if (!pushfromedges(t, q.radius, &c, &normal)) {
        return false;
    }
    q.setposition(c);
    q.setnormal(normal);
    return true;
}

// The points of an object as the query reads them: a block, its count and an offset.
struct tpoints
{
    const zt_tobj3dpoint* block;
    int32_t count;
    vec3 offset;
};

tpoints pointsof(const tquery& q, const zt_tobj3d& obj)
{
    if (q.transformed)
        return {obj.pointdst3d, obj.pointdst3d != nullptr ? obj.nbpointdst : 0, {0.0f, 0.0f, 0.0f}};
    return {obj.pointsrc3d, obj.nbpoint, at(obj.pos)};
}

// The share of the magnitudes involved by which the sphere's box grows against rounding.
constexpr float kRoundoff = 1.0f / 4096.0f;

float largest(vec3 v) { return std::max(std::max(std::fabs(v.x), std::fabs(v.y)), std::fabs(v.z)); }

// Whether the triangle's box meets the sphere's box, grown by an allowance for rounding. The
// sphere meets a triangle only where a point of it lies within the radius of the centre (the foot
// of the centre inside it or an edge within the radius), so a triangle outside that box fails
// its test; so does one of points that are not numbers, whichever way they compare here.
bool nearsphere(const tquery& q, const ttriangle& t)
{
    const vec3 c = q.position();
    const vec3 lo = {std::min({t.v0.x, t.v1.x, t.v2.x}), std::min({t.v0.y, t.v1.y, t.v2.y}),
                     std::min({t.v0.z, t.v1.z, t.v2.z})};
    const vec3 hi = {std::max({t.v0.x, t.v1.x, t.v2.x}), std::max({t.v0.y, t.v1.y, t.v2.y}),
                     std::max({t.v0.z, t.v1.z, t.v2.z})};
    const float radius = std::fabs(q.radius);
    const float grow = radius + (radius + std::max({largest(c), largest(lo), largest(hi)})) * kRoundoff;
    const auto apart = [grow](float c, float lo, float hi) { return c - grow > hi || c + grow < lo; };
    return !(apart(c.x, lo.x, hi.x) || apart(c.y, lo.y, hi.y) || apart(c.z, lo.z, hi.z));
}

// Every triangle of the face's fan, as the face is drawn; faces that cannot be read meet nothing.
void testface(tquery& q, int32_t index)
{
    const zt_tobj3d& obj = *q.obj;
    const zt_tobj3dface& f = obj.face[index];
    if (q.mask == 0 && (f.flag & ZT_OBJ3D_FACESORTED) != 0)
        return;
    const tpoints points = pointsof(q, obj);
    const zt_tobj3dpointface* corners = zt_obj3d_getfacecorners(&obj, &f, points.count);
    if (corners == nullptr || f.nbpointface < 3)
        return;
    zt_profile_addelementcount(ZT_PROFILE_NBCOLPRIMITIVE, f.nbpointface - 2);
    const auto corner = [&](int k) {
        const zt_tobj3dpoint& p = points.block[corners[k].point];
        return vec3{p.x, p.y, p.z} + points.offset;
    };
    const bool twosided = (f.flag & ZT_OBJ3D_FACETWOSIDED) != 0;
    for (int k = 0; k + 2 < f.nbpointface; k++) {
        const ttriangle t = {corner(0), corner(k + 1), corner(k + 2), k == 0, twosided};
        if (!(q.sphere ? nearsphere(q, t) && spheretriangle(q, t) : cylindertriangle(q, t))) {
            zt_profile_addelementcount(ZT_PROFILE_NBCOLFAILED, 1);
            continue;
        }
        *q.out.object = q.objindex;
        *q.out.face = index;
        q.hit = true;
    }
}

// Box tests of the octree walks: 0 looks inside the box, -1 skips it. A sphere misses a box it
// lies beyond along an axis, which most boxes are settled by, or whose bounding sphere it does not
// reach.
int spherebox(const tquery& q, const zt_toctreenode& n)
{
    const vec3 c = q.position();
    const vec3 d = {std::fabs(c.x - n.x), std::fabs(c.y - n.y), std::fabs(c.z - n.z)};
    if (d.x - q.radius >= n.sizex || d.y - q.radius >= n.sizey || d.z - q.radius >= n.sizez)
        return -1;
    const float reach = q.radius + n.radius;
    return dot(d, d) >= reach * reach ? -1 : 0;
}

// A segment whose ends both lie beyond one side of the box, farther than the radius, cannot come
// within the radius of an edge inside it.
int cylinderbox(const tquery& q, const zt_toctreenode& n)
{
    const vec3 a = q.start, b = q.position(), centre = {n.x, n.y, n.z};
    const auto beyond = [&q](float start, float end, float middle, float size) {
        const float limit = size + q.radius;
        return (start > middle + limit && end > middle + limit) || (start < middle - limit && end < middle - limit);
    };
    const bool outside = beyond(a.x, b.x, centre.x, n.sizex) || beyond(a.y, b.y, centre.y, n.sizey) ||
                         beyond(a.z, b.z, centre.z, n.sizez);
    return outside || distseg(centre, a, b) >= q.radius + n.radius ? -1 : 0;
}

int boxtest(const tquery& q, const zt_toctreenode& n) { return q.sphere ? spherebox(q, n) : cylinderbox(q, n); }

// The cell of the array at the item's address, -1 when there is none. A resolved entry names it
// by its index, so the address is searched for only when that is not the cell.
template <typename Cell>
int32_t cellof(int32_t count, Cell* cells, const zt_toctreeitem& entry)
{
    if (entry.index >= 0 && entry.index < count && &cells[entry.index] == entry.item)
        return entry.index;
    const int32_t index = zt_array_getcellindex(count, cells, sizeof(Cell), entry.item);
    return count > 0 && &cells[index] == entry.item ? index : -1;
}

// The walk of the src forms through an object's face octree (items are faces of the object being
// tested).
struct tfacewalk
{
    tquery& q;

    int box(const zt_toctreenode& n) const { return boxtest(q, n); }
    int item(const zt_toctreeitem& entry, const zt_toctreenode*) const
    {
        const int32_t index = cellof(q.obj->nbface, q.obj->face, entry);
        if (index >= 0)
            testface(q, index);
        return 0;
    }
};

bool passesmask(const tquery& q, const zt_tobj3d& obj)
{
    if (q.mask != 0)
        return (static_cast<uint32_t>(obj.collisionid) & q.mask) != 0;
    return (obj.flag & ZT_OBJ3D_HIDE) == 0;
}

// The bounding-sphere pretest against the current segment or centre.
bool nearobject(const tquery& q, const zt_tobj3d& obj)
{
    const vec3 centre = q.transformed ? at(obj.sphereposdst) + at(obj.posdst) : at(obj.spherepos) + at(obj.pos);
    const float reach = obj.sphere + q.radius;
    if (q.sphere) {
        const vec3 d = centre - q.position();
        return !(dot(d, d) > reach * reach);
    }
    return !(distseg(centre, q.start, q.position()) > reach);
}

// One object: the given face (face not null), else its octree walk (src forms) or every face.
void testobject(tquery& q, int32_t index, const int32_t* face, bool octree)
{
    zt_tobj3d& obj = q.scene->obj3d[index];
    if (!passesmask(q, obj) || !nearobject(q, obj))
        return;
    q.obj = &obj;
    q.objindex = index;
    if (face != nullptr) {
        if (*face >= 0 && *face < obj.nbface)
            testface(q, *face);
    } else if (octree && obj.octree.nbnode > 0) {
        tfacewalk walk = {q};
        zt_octree_visit(&obj.octree, walk);
    } else {
        for (int32_t f = 0; f < obj.nbface; f++)
            testface(q, f);
    }
}

// The walk of a sector octree (items are mesh objects of the scene).
struct tobjectwalk
{
    tquery& q;

    int box(const zt_toctreenode& n) const { return boxtest(q, n); }
    int item(const zt_toctreeitem& entry, const zt_toctreenode*) const
    {
        const int32_t index = cellof(q.scene->nbobj3d, q.scene->obj3d, entry);
        if (index >= 0)
            testobject(q, index, nullptr, true);
        return 0;
    }
};

// The objects the variables select: every one (-1) or the given one with its given face.
void testobjects(tquery& q, bool octree)
{
    const int32_t object = *q.out.object, face = *q.out.face;
    if (object == -1) {
        for (int32_t i = 0; i < q.scene->nbobj3d; i++)
            testobject(q, i, nullptr, octree);
    } else if (object >= 0 && object < q.scene->nbobj3d) {
        testobject(q, object, &face, octree);
    }
}

// Fills the collision result record; the cylinder's destination then keeps the radius away from
// the face met.
void finish(tquery& q)
{
    const vec3 n = {*q.out.nx, *q.out.ny, *q.out.nz}, p = q.position();
    const vec3 contact = q.sphere ? p - q.radius * n : p;
    zt_teng3dcol3dinfo& info = ptr_teng3dcol3dinfo;
    info.type = kSceneFace;
    info.obj3d = *q.out.object;
    info.face = *q.out.face;
    info.posx = contact.x;
    info.posy = contact.y;
    info.posz = contact.z;
    info.normx = n.x;
    info.normy = n.y;
    info.normz = n.z;
    if (!q.sphere && q.radius > 0.0f)
        q.setposition(p + q.radius * n);
}

// Runs a query through its search, counted and timed by the profiler; 1 when anything was met.
template <typename Search>
int run(tquery& q, Search search)
{
    if (q.sphere)
        q.setposition(q.start);
    if (q.scene == nullptr)
        return 0;
    zt_profile_addelementcount(ZT_PROFILE_NBCOLLISION, 1);
    zt_profile_beginelementtime(ZT_PROFILE_COLLISION);
    search(q);
    if (q.hit)
        finish(q);
    zt_profile_endelementtime(ZT_PROFILE_COLLISION);
    return q.hit ? 1 : 0;
}

// The sector octree's walk; without nodes, or with an object given, the plain src search.
int portal(tquery& q, zt_toctree* octree)
{
    if (octree == nullptr || octree->nbnode <= 0 || *q.out.object != -1)
        return run(q, [](tquery& q) { testobjects(q, true); });
    return run(q, [octree](tquery& q) {
        tobjectwalk walk = {q};
        zt_octree_visit(octree, walk);
    });
}

enum tform
{
    kDst,
    kSrc,
};

tquery makequery(zt_tscn3d* scene, uint32_t mask, bool sphere, tform form, tvariables out, vec3 start, float radius)
{
    if (sphere && form == kSrc && radius < kSrcSphereRadius)
        radius = kSrcSphereRadius;
    return {scene, mask, sphere, form == kDst, start, radius, out, nullptr, 0, false};
}
} // namespace

int zt_scn3d_testcol3dcylinderdst(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                  int32_t* face, float* nx, float* ny, float* nz, float ax, float ay, float az,
                                  float radius)
{
    tquery q = makequery(scene, mask, false, kDst, {x, y, z, object, face, nx, ny, nz}, {ax, ay, az}, radius);
    return run(q, [](tquery& q) { testobjects(q, false); });
}

int zt_scn3d_testcol3dcylindersrc(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                  int32_t* face, float* nx, float* ny, float* nz, float ax, float ay, float az,
                                  float radius)
{
    tquery q = makequery(scene, mask, false, kSrc, {x, y, z, object, face, nx, ny, nz}, {ax, ay, az}, radius);
    return run(q, [](tquery& q) { testobjects(q, true); });
}

int zt_scn3d_testcol3dspheredst(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                int32_t* face, float* nx, float* ny, float* nz, float cx, float cy, float cz,
                                float radius)
{
    tquery q = makequery(scene, mask, true, kDst, {x, y, z, object, face, nx, ny, nz}, {cx, cy, cz}, radius);
    return run(q, [](tquery& q) { testobjects(q, false); });
}

int zt_scn3d_testcol3dspheresrc(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                int32_t* face, float* nx, float* ny, float* nz, float cx, float cy, float cz,
                                float radius)
{
    tquery q = makequery(scene, mask, true, kSrc, {x, y, z, object, face, nx, ny, nz}, {cx, cy, cz}, radius);
    return run(q, [](tquery& q) { testobjects(q, true); });
}

int zt_scn3d_portaltestcol3dcylindersrc(zt_tscn3d* scene, zt_toctree* octree, uint32_t mask, float* x, float* y,
                                        float* z, int32_t* object, int32_t* face, float* nx, float* ny, float* nz,
                                        float ax, float ay, float az, float radius)
{
    tquery q = makequery(scene, mask, false, kSrc, {x, y, z, object, face, nx, ny, nz}, {ax, ay, az}, radius);
    return portal(q, octree);
}

int zt_scn3d_portaltestcol3dspheresrc(zt_tscn3d* scene, zt_toctree* octree, uint32_t mask, float* x, float* y, float* z,
                                      int32_t* object, int32_t* face, float* nx, float* ny, float* nz, float cx,
                                      float cy, float cz, float radius)
{
    tquery q = makequery(scene, mask, true, kSrc, {x, y, z, object, face, nx, ny, nz}, {cx, cy, cz}, radius);
    return portal(q, octree);
}
