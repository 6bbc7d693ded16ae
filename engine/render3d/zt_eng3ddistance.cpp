/*
 * Computes distances, projections and crossings between points, lines, segments, planes and mesh
 * faces, for C++ callers and for scripts. Most script functions read their vectors from
 * consecutive arguments, call the public function and, where a point moves, write it back into the
 * same arguments. The line and segment pairs share one solver for their closest parameters, after
 * which the segment versions choose end points. Nothing is stored between calls; the shared engine
 * state is only read, for the projection and the welding size.
 */
#include "engine/render3d/zt_eng3ddistance.hpp"

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/render3d/zt_obj3drecord.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3ddistance.cpp";

// The parameter returned for a crossing exactly at the line's start, so that 0.0 always means
// that the line is parallel to the plane.
constexpr float kStartParameter = 1e-5f;

using zt_eng3dvec::vec3;

float length(vec3 v) { return zt_eng3d_sqrt(dot(v, v)); }
vec3 midpoint(vec3 a, vec3 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f}; }
// a + t d.
vec3 along(vec3 a, float t, vec3 d) { return a + t * d; }

void put(float* x, float* y, float* z, vec3 v)
{
    *x = v.x;
    *y = v.y;
    *z = v.z;
}

// Parameters of the closest points of the lines A + s d1 and C + t d2; parallel when the normal
// of the two directions has length exactly 0.
struct closest
{
    bool parallel;
    float s;
    float t;
    // Projects the gap between the lines onto directions perpendicular to the common normal. With
    // A = (0,0,0), d1 = (2,0,0), C = (1,-1,3) and d2 = (0,4,0), n is (0,0,8) and nn 64, so s = 32
    // / 64 = 0.5 and t = 16 / 64 = 0.25: the points (1,0,0) and (1,0,3).
    closest(vec3 a, vec3 d1, vec3 c, vec3 d2) : s(0.0f), t(0.0f)
    {
        const vec3 n = cross(d1, d2);
        const float nn = dot(n, n);
        // A direction of zero length also gives a zero normal, so a degenerate line counts as
        // parallel. Both parameters then stay 0, and callers must test the flag before using them.
        parallel = nn == 0.0f;
        if (!parallel) {
            const vec3 w = c - a;
            s = dot(w, cross(d2, n)) / nn;
            t = dot(w, cross(d1, n)) / nn;
        }
    }
};

// The closest points of segments A B and C D: where a parameter leaves its segment, two end
// points, the other segment's end picked by its own parameter against 0.5.
void segmentends(vec3 a, vec3 b, vec3 c, vec3 d, const closest& p, vec3* first, vec3* second)
{
    *first = b;
    *second = d;
    // The far ends B and D are the defaults, so the branches only replace what differs. The first
    // segment is tested before the second: s = -0.2 with t = 0.3 gives A and C, and s = 1.4 with t
    // = 0.7 gives B and D. Interpolated points result only when both parameters lie strictly
    // between 0 and 1.
    if (p.s <= 0.0f) {
        *first = a;
        if (p.t < 0.5f)
            *second = c;
    } else if (p.s >= 1.0f) {
        if (p.t < 0.5f)
            *second = c;
    } else if (p.t <= 0.0f) {
        *second = c;
        if (p.s < 0.5f)
            *first = a;
    } else if (p.t >= 1.0f) {
        if (p.s < 0.5f)
            *first = a;
    } else {
        *first = along(a, p.s, b - a);
        *second = along(c, p.t, d - c);
    }
}

// The closest points of the lines, or segments, A P1 and C P2, P1 and P2 given in the outputs;
// parallel ones give the midpoints of A P1 and C P2.
void closestpoints(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, vec3 a, vec3 c, bool segments)
{
    // The outputs double as inputs, so P1 and P2 are copied before anything is written back.
    const vec3 p1 = {*x1, *y1, *z1}, p2 = {*x2, *y2, *z2};
    const closest p(a, p1 - a, c, p2 - c);
    vec3 first = along(a, p.s, p1 - a), second = along(c, p.t, p2 - c);
    if (p.parallel) {
        first = midpoint(a, p1);
        second = midpoint(c, p2);
    } else if (segments) {
        // Replaces the line result, whose parameters may lie outside 0 to 1.
        segmentends(a, p1, c, p2, p, &first, &second);
    }
    put(x1, y1, z1, first);
    put(x2, y2, z2, second);
}

// A face of a mesh as the segment test sees it: its corner points plus the mesh's position.
struct meshface
{
    // The mesh is held by reference and must outlive this view of the face.
    const zt_tobj3d& obj;
    const zt_tobj3dpointface* corners;
    int count;
    vec3 operator[](int k) const
    {
        // Corners index the mesh's shared points. Only the position is added, with no turning or
        // scaling.
        const zt_tobj3dpoint& p = obj.pointsrc3d[corners[k].point];
        return {p.x + obj.pos[0], p.y + obj.pos[1], p.z + obj.pos[2]};
    }
};

// An end point within the welding size of the crossing or of a corner lies on the face.
bool endsonface(const meshface& face, vec3 b, vec3 q, float weld2)
{
    // Squared lengths are compared with the squared welding size, which saves the roots: a size of
    // 0.1 means a limit of 0.01. The comparison is strict, so a welding size of 0 never matches.
    if (dot(b - q, b - q) < weld2)
        return true;
    for (int k = 0; k < face.count; k++)
        if (dot(b - face[k], b - face[k]) < weld2)
            return true;
    return false;
}

// Which sides of the planes through A and the face's edges the crossing Q lies on: 1 on the
// positive side of every edge, 2 on the negative side of every edge, 3 on both (outside), 0 on
// none.
int edgesides(const meshface& face, vec3 a, vec3 q)
{
    int flag = 0;
    for (int k = 0; k < face.count; k++) {
        // The last corner joins back to the first, so the closing edge is tested like the others.
        const vec3 v = face[k], next = face[k + 1 < face.count ? k + 1 : 0];
        // Each plane holds A and one edge, so together they form a pyramid with its tip at A. Q is
        // inside when it has the same sign for every edge; which sign that is depends on the side
        // of the face A looks from.
        const float s = dot(normalized(cross(v - a, next - v)), q - a);
        // Zero adds no bit, so a crossing exactly on one edge is still accepted when the other
        // edges agree.
        flag |= s > 0.0f ? 1 : s < 0.0f ? 2 : 0;
    }
    return flag;
}

// The crossing of segment AB with one face: 1 or 2 (zt_eng3d_projectlinetoface) with the
// crossing in q, else 0.
int crossface(const zt_tobj3d& obj, const zt_tobj3dface& f, vec3 a, vec3 b, float weld2, vec3* q)
{
    // The mesh's point count goes along with the face; a null result or fewer than three corners
    // means there is no face to test.
    const zt_tobj3dpointface* corners = zt_obj3d_getfacecorners(&obj, &f, obj.nbpoint);
    if (corners == nullptr || f.nbpointface < 3)
        return 0;
    const meshface face = {obj, corners, f.nbpointface};
    // The first three corners set the plane, so the face is taken to be flat and those three must
    // not lie on one line.
    const vec3 p0 = face[0], d = b - a, n = normalized(cross(face[1] - p0, face[2] - face[1]));
    const float den = dot(n, d);
    if (den == 0.0f)
        return 0;
    // With the plane at height 0, A at 3 and B at -1, den is -4 and t = -3 / -4 = 0.75, three
    // quarters of the way to B.
    const float t = -dot(n, a - p0) / den;
    // The negated form also turns away a NaN.
    if (!(t >= 0.0f && t <= 1.0f))
        return 0;
    *q = along(a, t, d);
    // A segment that merely ends on the face is not a crossing.
    if (endsonface(face, b, *q, weld2))
        return 0;
    // Mixed signs (3) and no sign at all (0) both mean no hit. The latter happens when A itself
    // lies on the plane: Q then equals A and every product is zero.
    const int flag = edgesides(face, a, *q);
    return flag == 1 || flag == 2 ? flag : 0;
}

vec3 argumentvec(int first)
{
    return {zt_vek_argumentfloat(first), zt_vek_argumentfloat(first + 1), zt_vek_argumentfloat(first + 2)};
}

void setargumentvec(int first, vec3 v) { zt_eng3d_setargumentfloats(first, {v.x, v.y, v.z}); }

// v - 2 (v.n) n: the mirror reflection of v on a surface of unit normal n.
int zt_geng3d_getrebound()
{
    // With v = (1,-1,0) and n = (0,1,0) the dot product is -1, so the result is (1,1,0). The
    // normal is not normalised here; a longer one would overshoot the reflection.
    const vec3 v = argumentvec(0), n = argumentvec(3);
    setargumentvec(0, v - (2.0f * dot(v, n)) * n);
    return 0;
}

float zt_geng3d_getdistpoint()
{
    const vec3 a = argumentvec(0), b = argumentvec(3);
    return zt_eng3d_getdistpoint(a.x, a.y, a.z, b.x, b.y, b.z);
}

// The distance from P to the line through A and B; the nearest point is not held to the segment.
float zt_geng3d_getdistpointline()
{
    const vec3 p = argumentvec(0), a = argumentvec(3), d = argumentvec(6) - a;
    // When A and B coincide there is no direction to divide by, so the distance to A is returned.
    const float dd = dot(d, d);
    if (dd == 0.0f)
        return length(p - a);
    // The parameter is left unclamped. For P = (3,4,0), A at the origin and B = (1,0,0), t is 3
    // and the distance is 4, measured from a point beyond B.
    return length(along(a, dot(d, p - a) / dd, d) - p);
}

float zt_geng3d_getdistpointsegment()
{
    const vec3 p = argumentvec(0), a = argumentvec(3), b = argumentvec(6);
    return zt_eng3d_getdistpointsegment(p.x, p.y, p.z, a.x, a.y, a.z, b.x, b.y, b.z);
}

float zt_geng3d_getdistline()
{
    const vec3 a = argumentvec(0), b = argumentvec(3), c = argumentvec(6), d = argumentvec(9);
    return zt_eng3d_getdistline(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z);
}

float zt_geng3d_getdistsegment()
{
    const vec3 a = argumentvec(0), b = argumentvec(3), c = argumentvec(6), d = argumentvec(9);
    return zt_eng3d_getdistsegment(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z);
}

// (camera, matrix, point): the point is written back.
int camerabinding(void (*project)(const zt_teng3dmatrix*, float*, float*, float*, float, float, float), int line)
{
    // The camera is in arguments 0 to 2, the matrix in 3 and the point in 4 to 6. With no matrix
    // the point's arguments are left as they were.
    if (auto* matrix = zt_vek_requiredargument<zt_teng3dmatrix>(3, kFile, line)) {
        const vec3 camera = argumentvec(0);
        vec3 p = argumentvec(4);
        project(matrix, &p.x, &p.y, &p.z, camera.x, camera.y, camera.z);
        setargumentvec(4, p);
    }
    return 0;
}

int zt_geng3d_projectpointtocamera3d() { return camerabinding(zt_eng3d_projectpointtocamera3d, __LINE__); }
int zt_geng3d_projectpointtocamera2d() { return camerabinding(zt_eng3d_projectpointtocamera2d, __LINE__); }

float zt_geng3d_projectpointtosegment()
{
    vec3 p = argumentvec(0);
    const vec3 a = argumentvec(3), b = argumentvec(6);
    const float t = zt_eng3d_projectpointtosegment(&p.x, &p.y, &p.z, a.x, a.y, a.z, b.x, b.y, b.z);
    // The moved point goes back into arguments 0 to 2, while the function's result is the
    // parameter along the segment.
    setargumentvec(0, p);
    return t;
}

int zt_geng3d_projectpointtoplane()
{
    vec3 p = argumentvec(0);
    const vec3 q = argumentvec(3), n = argumentvec(6);
    zt_eng3d_projectpointtoplane(&p.x, &p.y, &p.z, q.x, q.y, q.z, n.x, n.y, n.z);
    setargumentvec(0, p);
    return 0;
}

// (A, P1, C, P2): both points are written back.
int linebinding(void (*project)(float*, float*, float*, float*, float*, float*, float, float, float, float, float,
                                float))
{
    // The fixed starts A and C are in arguments 0 and 6, and the points to move in 3 and 9; that
    // order differs from the C++ call, which takes both outputs first.
    const vec3 a = argumentvec(0), c = argumentvec(6);
    vec3 p1 = argumentvec(3), p2 = argumentvec(9);
    project(&p1.x, &p1.y, &p1.z, &p2.x, &p2.y, &p2.z, a.x, a.y, a.z, c.x, c.y, c.z);
    setargumentvec(3, p1);
    setargumentvec(9, p2);
    return 0;
}

int zt_geng3d_projectlinetoline() { return linebinding(zt_eng3d_projectlinetoline); }
int zt_geng3d_projectsegmenttosegment() { return linebinding(zt_eng3d_projectsegmenttosegment); }

// (L, second point, plane point, normal): the second point is written back.
float zt_geng3d_projectlinetoplane()
{
    const vec3 l = argumentvec(0), q = argumentvec(6), n = argumentvec(9);
    vec3 p = argumentvec(3);
    // A result of 0 means the line is parallel to the plane, in which case the arguments get back
    // the point they already held.
    const float t = zt_eng3d_projectlinetoplane(&p.x, &p.y, &p.z, l.x, l.y, l.z, q.x, q.y, q.z, n.x, n.y, n.z);
    setargumentvec(3, p);
    return t;
}

// (A, B, point, mesh, unused): the point is written back, the crossing on a hit.
int zt_geng3d_projectlinetoface()
{
    const auto* obj = zt_vek_requiredargument<zt_tobj3d>(9, kFile, __LINE__);
    if (obj == nullptr)
        return 0;
    const vec3 a = argumentvec(0), b = argumentvec(3);
    // Read before the call although it is an output: on a miss the same values are written back,
    // so the script's point does not change.
    vec3 p = argumentvec(6);
    const int side = zt_eng3d_projectlinetoface(&p.x, &p.y, &p.z, obj, a.x, a.y, a.z, b.x, b.y, b.z);
    setargumentvec(6, p);
    return side;
}

int zt_geng3d_getcrossproduct()
{
    const vec3 p1 = argumentvec(0), p2 = argumentvec(3), p3 = argumentvec(6);
    vec3 out;
    zt_eng3d_getcrossproduct(&out.x, &out.y, &out.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z);
    // The script passes nine values for the three points and finds the result in arguments 9 to
    // 11.
    setargumentvec(9, out);
    return 0;
}

float zt_geng3d_getscalarproduct()
{
    const vec3 u = argumentvec(0), v = argumentvec(3);
    return zt_eng3d_getscalarproduct(u.x, u.y, u.z, v.x, v.y, v.z);
}
} // namespace

float zt_eng3d_getdistpoint(float ax, float ay, float az, float bx, float by, float bz)
{
    return length(vec3{bx, by, bz} - vec3{ax, ay, az});
}

float zt_eng3d_getdistpointsegment(float px, float py, float pz, float ax, float ay, float az, float bx, float by,
                                   float bz)
{
    const vec3 p = {px, py, pz}, a = {ax, ay, az}, b = {bx, by, bz}, d = b - a;
    const float dd = dot(d, d);
    // A segment without length is treated as a point; this also avoids dividing by zero.
    if (dd == 0.0f)
        return length(midpoint(a, b) - p);
    const float t = dot(d, p - a) / dd;
    // Past either end, the end itself is nearest. For A = (0,0,0), B = (10,0,0) and P = (13,4,0),
    // t is 1.3, so B is taken and the distance is 5.
    const vec3 nearest = t < 0.0f ? a : t > 1.0f ? b : along(a, t, d);
    return length(nearest - p);
}

float zt_eng3d_getdistline(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                           float dx, float dy, float dz)
{
    const vec3 a = {ax, ay, az}, d1 = vec3{bx, by, bz} - a, c = {cx, cy, cz}, d2 = vec3{dx, dy, dz} - c;
    const closest p(a, d1, c, d2);
    if (p.parallel)
        return length(c - a);
    // Measures between the two closest points, which may lie anywhere on the endless lines.
    return length(along(c, p.t, d2) - along(a, p.s, d1));
}

float zt_eng3d_getdistsegment(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                              float dx, float dy, float dz)
{
    const vec3 a = {ax, ay, az}, b = {bx, by, bz}, c = {cx, cy, cz}, d = {dx, dy, dz};
    const closest p(a, b - a, c, d - c);
    if (p.parallel)
        return length(c - a);
    vec3 first, second;
    segmentends(a, b, c, d, p, &first, &second);
    return length(second - first);
}

void zt_eng3d_projectpointtocamera3d(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float camerax,
                                     float cameray, float cameraz)
{
    // All three differences are taken before any output is written, because each matrix row needs
    // the original x, y and z.
    const float dx = *x - camerax, dy = *y - cameray, dz = *z - cameraz;
    // Without a matrix the camera's axes are taken as the world's, and only its position is
    // subtracted.
    if (matrix == nullptr)
        return put(x, y, z, {dx, dy, dz});
    put(x, y, z,
        {zt_eng3d_matrixrow(*matrix, 0, dx, dy, dz), zt_eng3d_matrixrow(*matrix, 1, dx, dy, dz),
         zt_eng3d_matrixrow(*matrix, 2, dx, dy, dz)});
}

void zt_eng3d_projectpointtocamera2d(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float camerax,
                                     float cameray, float cameraz)
{
    zt_eng3d_projectpointtocamera3d(matrix, x, y, z, camerax, cameray, cameraz);
    // Uses the depth that the 3D step has just stored in *z, so that call must come first. The
    // depth stays in *z; only x and y become screen positions.
    const float k = zt_eng3d_projectionfactor(*z, ptr_teng3d.projectionscale);
    *x = *x * k + ptr_teng3d.centerx;
    *y = *y * k + ptr_teng3d.centery;
}

float zt_eng3d_projectpointtosegment(float* x, float* y, float* z, float ax, float ay, float az, float bx, float by,
                                     float bz)
{
    const vec3 a = {ax, ay, az}, d = vec3{bx, by, bz} - a;
    const float dd = dot(d, d);
    // A segment without length reports the middle, 0.5, which still yields its single point.
    // Otherwise the parameter is held to 0 to 1, so a raw 1.3 moves the point to B and returns 1.
    float t = dd == 0.0f ? 0.5f : dot(d, vec3{*x, *y, *z} - a) / dd;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    put(x, y, z, along(a, t, d));
    return t;
}

float zt_eng3d_projectlinetoplane(float* x, float* y, float* z, float lx, float ly, float lz, float px, float py,
                                  float pz, float nx, float ny, float nz)
{
    vec3 n = {nx, ny, nz};
    const float size = length(n);
    // Any nonzero normal length is accepted. A zero normal is left alone and makes den 0, so it
    // ends as the parallel case with the point untouched.
    if (size != 0.0f)
        n = {n.x / size, n.y / size, n.z / size};
    const vec3 l = {lx, ly, lz}, direction = vec3{*x, *y, *z} - l;
    const float den = dot(n, direction);
    if (den == 0.0f)
        return 0.0f;
    // The parameter is not limited to the stretch between L and the point. From L at height 4
    // through a point at height 2 to a plane at height 0, den is -2 and t = -4 / -2 = 2, past the
    // given point.
    const float t = -dot(n, l - vec3{px, py, pz}) / den;
    put(x, y, z, along(l, t, direction));
    // Only the returned number is nudged; the point has already been written with the exact t of
    // 0.
    return t == 0.0f ? kStartParameter : t;
}

float zt_eng3d_projectpointtoplane(float* x, float* y, float* z, float px, float py, float pz, float nx, float ny,
                                   float nz)
{
    // Builds a line along the normal, starting one normal's length off the point. For a point at
    // height 3 over a plane at 0 with a unit normal, the start is at 4, t is 4 and the point lands
    // at height 0. The returned parameter counts from that start, so a point already on the plane
    // gives 1.
    return zt_eng3d_projectlinetoplane(x, y, z, *x + nx, *y + ny, *z + nz, px, py, pz, nx, ny, nz);
}

void zt_eng3d_projectlinetoline(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, float ax, float ay,
                                float az, float cx, float cy, float cz)
{
    closestpoints(x1, y1, z1, x2, y2, z2, {ax, ay, az}, {cx, cy, cz}, false);
}

void zt_eng3d_projectsegmenttosegment(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, float ax,
                                      float ay, float az, float cx, float cy, float cz)
{
    closestpoints(x1, y1, z1, x2, y2, z2, {ax, ay, az}, {cx, cy, cz}, true);
}

int zt_eng3d_projectlinetoface(float* x, float* y, float* z, const zt_tobj3d* obj, float ax, float ay, float az,
                               float bx, float by, float bz)
{
    const vec3 a = {ax, ay, az}, b = {bx, by, bz};
    const float weld2 = ptr_teng3d.weldingsize * ptr_teng3d.weldingsize;
    // Faces are tried in index order and the first hit ends the search, even if a later face is
    // crossed nearer to A. A null mesh simply gives 0.
    for (int32_t i = 0; obj != nullptr && i < obj->nbface; i++) {
        // A local crossing is used because crossface() may fill it before rejecting the face; the
        // caller's point changes only on a hit.
        vec3 q;
        if (const int side = crossface(*obj, obj->face[i], a, b, weld2, &q)) {
            put(x, y, z, q);
            return side;
        }
    }
    return 0;
}

void zt_eng3d_getcrossproduct(float* x, float* y, float* z, float x1, float y1, float z1, float x2, float y2, float z2,
                              float x3, float y3, float z3)
{
    const vec3 p2 = {x2, y2, z2};
    // Follows two successive edges, P1 to P2 and P2 to P3. For (0,0,0), (1,0,0) and (1,1,0) the
    // result is (0,0,1). It is not normalised: its length is twice the triangle's area, and it is
    // zero when the points lie on one line.
    put(x, y, z, cross(p2 - vec3{x1, y1, z1}, vec3{x3, y3, z3} - p2));
}

float zt_eng3d_getscalarproduct(float ux, float uy, float uz, float vx, float vy, float vz)
{
    return dot(vec3{ux, uy, uz}, vec3{vx, vy, vz});
}

int zt_eng3ddistance_ginstall(zt_tvek* vekclass)
{
    // Script names are bound to the argument-reading wrappers, not to the C++ functions of the
    // same name, whose parameters arrive directly.
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_getrebound", zt_geng3d_getrebound},
        {"zt_eng3d_getdistpoint", zt_geng3d_getdistpoint},
        {"zt_eng3d_getdistpointline", zt_geng3d_getdistpointline},
        {"zt_eng3d_getdistpointsegment", zt_geng3d_getdistpointsegment},
        {"zt_eng3d_getdistline", zt_geng3d_getdistline},
        {"zt_eng3d_getdistsegment", zt_geng3d_getdistsegment},
        {"zt_eng3d_projectpointtocamera3d", zt_geng3d_projectpointtocamera3d},
        {"zt_eng3d_projectpointtocamera2d", zt_geng3d_projectpointtocamera2d},
        {"zt_eng3d_projectpointtosegment", zt_geng3d_projectpointtosegment},
        {"zt_eng3d_projectpointtoplane", zt_geng3d_projectpointtoplane},
        {"zt_eng3d_projectlinetoline", zt_geng3d_projectlinetoline},
        {"zt_eng3d_projectsegmenttosegment", zt_geng3d_projectsegmenttosegment},
        {"zt_eng3d_projectlinetoplane", zt_geng3d_projectlinetoplane},
        {"zt_eng3d_projectlinetoface", zt_geng3d_projectlinetoface},
        {"zt_eng3d_getcrossproduct", zt_geng3d_getcrossproduct},
        {"zt_eng3d_getscalarproduct", zt_geng3d_getscalarproduct},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
