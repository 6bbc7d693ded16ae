/*
 * Decides how spheres and boxes lie on the screen and against each other. World positions are made
 * relative to the camera and projected; the projection scale, screen centre, clipping rectangle
 * and far depth come from the shared ptr_teng3d, which must describe the current view before a
 * screen test runs. Sphere tests work on circles projected at chosen depths, box tests on eight
 * projected corners gathered into bounds. The visibility checks return 0 for out of view or a set
 * of visible and clip bits, while the intersection tests use no camera at all.
 */
#include "engine/render3d/zt_eng3dvisibility.hpp"

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

using zt_eng3dvec::vec3;

// A world point in view space.
vec3 view(const zt_teng3dmatrix* matrix, float x, float y, float z, float camerax, float cameray, float cameraz)
{
    vec3 v = {x, y, z};
    zt_eng3d_projectpointtocamera3d(matrix, &v.x, &v.y, &v.z, camerax, cameray, cameraz);
    return v;
}

float projection(float depth) { return zt_eng3d_projectionfactor(depth, ptr_teng3d.projectionscale); }

// The clipping rectangle's edges as the tests compare them: the right and bottom ones inclusive.
float left() { return ptr_teng3d.fxmin; }
// The rectangle's upper limits are exclusive, so with fxmax 640 the last column inside is 639.
float right() { return ptr_teng3d.fxmax - 1.0f; }
float top() { return ptr_teng3d.fymin; }
float bottom() { return ptr_teng3d.fymax - 1.0f; }

// A circle on the screen: the view-space centre v and radius r projected at one depth.
struct circle
{
    float x, y, r;
    // The depth is passed apart from v.z so that a sphere can be projected nearer or farther than
    // its centre. With v.x 30, r 10 and k 2 the radius is 80 - 60 = 20.
    circle(const vec3& v, float r, float depth)
    {
        const float k = projection(depth);
        x = v.x * k + ptr_teng3d.centerx;
        y = v.y * k + ptr_teng3d.centery;
        this->r = (v.x + r) * k - v.x * k;
    }
};

// The screen point of one corner of a box and its depth.
vec3 corner(const zt_teng3dmatrix* matrix, float dx, float dy, float dz)
{
    // Without a matrix the box is taken as already aligned with the screen: offsets from the
    // camera count directly as screen units and dz is the depth, with no perspective.
    if (matrix == nullptr)
        return {dx + ptr_teng3d.centerx, dy + ptr_teng3d.centery, dz};
    const float z = zt_eng3d_matrixrow(*matrix, 2, dx, dy, dz);
    const float k = projection(z);
    return {zt_eng3d_matrixrow(*matrix, 0, dx, dy, dz) * k + ptr_teng3d.centerx,
            zt_eng3d_matrixrow(*matrix, 1, dx, dy, dz) * k + ptr_teng3d.centery, z};
}

// The box's screen bounds: the camera, the box's centre and half extents, and the eight corners.
struct box
{
    const zt_teng3dmatrix* matrix;
    vec3 d;
    vec3 h;
    box(const zt_teng3dmatrix* m, float cx, float cy, float cz, float bx, float by, float bz, float hx, float hy,
        float hz)
        : matrix(m), d{bx - cx, by - cy, bz - cz}, h{hx, hy, hz}
    {}
    vec3 centre() const { return corner(matrix, d.x, d.y, d.z); }
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z, so i = 5 is the corner (+x, -y,
    // +z) and 0 to 7 visit them all.
    vec3 at(int i) const
    {
        return corner(matrix, d.x + ((i & 1) != 0 ? h.x : -h.x), d.y + ((i & 2) != 0 ? h.y : -h.y),
                      d.z + ((i & 4) != 0 ? h.z : -h.z));
    }
};

// One axis of the outer bounds: the first corner sets both ends, later ones widen them.
void widen(float value, int i, float* low, float* high)
{
    // Index 0 must come first, as it initialises both ends; whatever the caller's variables held
    // before is ignored.
    if (i == 0 || value < *low) {
        *low = value;
        if (i == 0)
            *high = value;
    } else if (value > *high) {
        *high = value;
    }
}

// One axis of the inner bounds: the nearest corner on each side of the centre, with the side's
// mark set in sides.
void narrow(float value, float centre, float* low, float* high, int lowside, int* sides)
{
    // A value equal to the centre goes to the low side first; a second one no longer exceeds low
    // and falls through to the high side. The callers pass 1, 4 and 16 as lowside for x, y and z,
    // which keeps the six marks apart.
    if (value <= centre && value > *low) {
        *low = value;
        *sides |= lowside;
    } else if (value >= centre && value < *high) {
        *high = value;
        *sides |= lowside << 1;
    }
}

void unmarked(float centre, float* low, float* high, int lowside, int sides)
{
    if ((sides & lowside) == 0)
        *low = centre;
    if ((sides & (lowside << 1)) == 0)
        *high = centre;
}

// Is one interval strictly inside another.
bool within(float a, float ah, float b, float bh) { return a - ah > b - bh && a + ah < b + bh; }
// Touching intervals are neither apart nor within: centres 0 and 2 with half widths 1 meet at 1,
// and 1 is not less than 1.
bool apart(float a, float ah, float b, float bh) { return a + ah < b - bh || a - ah > b + bh; }

// The sphere in positions 4 to 7 is both input and output: get works on local copies, which then
// replace the world-space values with the projected ones.
void getspherebinding(void (*get)(const zt_teng3dmatrix*, float*, float*, float*, float*, float, float, float))
{
    float x = zt_vek_argumentfloat(4), y = zt_vek_argumentfloat(5), z = zt_vek_argumentfloat(6);
    float r = zt_vek_argumentfloat(7);
    get(static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3)), &x, &y, &z, &r, zt_vek_argumentfloat(0),
        zt_vek_argumentfloat(1), zt_vek_argumentfloat(2));
    zt_eng3d_setargumentfloats(4, {x, y, z, r});
}

int zt_geng3d_getspherevisibilitymin()
{
    getspherebinding(zt_eng3d_getspherevisibilitymin);
    return 0;
}

int zt_geng3d_getspherevisibilitymax()
{
    getspherebinding(zt_eng3d_getspherevisibilitymax);
    return 0;
}

int zt_geng3d_checkspherevisibility()
{
    return zt_eng3d_checkspherevisibility(static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3)),
                                          zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                                          zt_vek_argumentfloat(4), zt_vek_argumentfloat(5), zt_vek_argumentfloat(6),
                                          zt_vek_argumentfloat(7));
}

// Position 3 is the matrix, 4 to 9 the box's centre and half extents, and the six bounds go out
// from 10. b needs no starting values, because both functions passed in write all six.
void getboxbinding(int (*get)(const zt_teng3dmatrix*, float*, float*, float*, float*, float*, float*, float, float,
                              float, float, float, float, float, float, float))
{
    float b[6];
    get(static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3)), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5],
        zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(4),
        zt_vek_argumentfloat(5), zt_vek_argumentfloat(6), zt_vek_argumentfloat(7), zt_vek_argumentfloat(8),
        zt_vek_argumentfloat(9));
    zt_eng3d_setargumentfloats(10, {b[0], b[1], b[2], b[3], b[4], b[5]});
}

int outerbounds(const zt_teng3dmatrix* matrix, float* xmin, float* xmax, float* ymin, float* ymax, float* zmin,
                float* zmax, float camerax, float cameray, float cameraz, float bx, float by, float bz, float hx,
                float hy, float hz)
{
    zt_eng3d_getboxvisibilitymax(matrix, xmin, xmax, ymin, ymax, zmin, zmax, camerax, cameray, cameraz, bx, by, bz, hx,
                                 hy, hz);
    return 0;
}

int zt_geng3d_getboxvisibilitymax()
{
    getboxbinding(outerbounds);
    return 0;
}

int zt_geng3d_getboxvisibilitymin()
{
    getboxbinding(zt_eng3d_getboxvisibilitymin);
    return 0;
}

int zt_geng3d_checkboxvisibility()
{
    return zt_eng3d_checkboxvisibility(static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3)),
                                       zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                                       zt_vek_argumentfloat(4), zt_vek_argumentfloat(5), zt_vek_argumentfloat(6),
                                       zt_vek_argumentfloat(7), zt_vek_argumentfloat(8), zt_vek_argumentfloat(9));
}

int zt_geng3d_checkspheretosphereintersection()
{
    return zt_eng3d_checkspheretosphereintersection(
        zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
        zt_vek_argumentfloat(4), zt_vek_argumentfloat(5), zt_vek_argumentfloat(6), zt_vek_argumentfloat(7));
}

int zt_geng3d_checkspheretoboxintersection()
{
    return zt_eng3d_checkspheretoboxintersection(
        zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
        zt_vek_argumentfloat(4), zt_vek_argumentfloat(5), zt_vek_argumentfloat(6), zt_vek_argumentfloat(7),
        zt_vek_argumentfloat(8), zt_vek_argumentfloat(9));
}

int zt_geng3d_checkboxtoboxintersection()
{
    return zt_eng3d_checkboxtoboxintersection(
        zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
        zt_vek_argumentfloat(4), zt_vek_argumentfloat(5), zt_vek_argumentfloat(6), zt_vek_argumentfloat(7),
        zt_vek_argumentfloat(8), zt_vek_argumentfloat(9), zt_vek_argumentfloat(10), zt_vek_argumentfloat(11));
}
} // namespace

void zt_eng3d_getspherevisibilitymin(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float* r,
                                     float camerax, float cameray, float cameraz)
{
    const vec3 v = view(matrix, *x, *y, *z, camerax, cameray, cameraz);
    // The radius is taken at the centre's own depth, so the larger outline of the nearer half is
    // not allowed for; zt_eng3d_getspherevisibilitymax does that.
    const circle c(v, *r, v.z);
    *x = c.x;
    *y = c.y;
    *z = v.z;
    *r = c.r;
}

void zt_eng3d_getspherevisibilitymax(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float* r,
                                     float camerax, float cameray, float cameraz)
{
    const vec3 v = view(matrix, *x, *y, *z, camerax, cameray, cameraz);
    const float k1 = projection(v.z), k2 = projection(v.z - *r);
    const float c1x = v.x * k1, c1y = v.y * k1, c2x = v.x * k2, c2y = v.y * k2;
    // The circle at the nearest depth is also shifted against the one at the centre's depth, so
    // the shift is added to the radius to let one circle round the first centre cover it. With v.x
    // 30, v.y 40, r 10, k1 1 and k2 2 the shift is (30, 40) and the radius 20 + 50 = 70.
    const float shiftx = c2x - c1x, shifty = c2y - c1y;
    *r = ((v.x + *r) * k2 - v.x * k2) + zt_eng3d_sqrt(shiftx * shiftx + shifty * shifty);
    *x = c1x + ptr_teng3d.centerx;
    *y = c1y + ptr_teng3d.centery;
    *z = v.z;
}

// Cheapest rejections first: depth, then the circle at the sphere's middle depth against each
// edge; the clip bits come from the circle at its nearest depth. No square root is needed.
int zt_eng3d_checkspherevisibility(const zt_teng3dmatrix* matrix, float camerax, float cameray, float cameraz, float x,
                                   float y, float z, float r)
{
    const vec3 v = view(matrix, x, y, z, camerax, cameray, cameraz);
    const float zmax = ptr_teng3d.fzmax;
    // Depths from 1 to fzmax can be seen. With fzmax 1000, a sphere at 990 with radius 20 spans
    // 970 to 1010: it stays visible but gets the depth clip bit.
    if (v.z + r < 1.0f || v.z - r > zmax)
        return 0;
    int flags = ZT_ENG3D_VISIBLE;
    if (v.z + r > zmax || v.z - r < 1.0f)
        flags |= ZT_ENG3D_CLIPDEPTH;
    // This depth lies half a radius behind the centre: for a sphere at 100 with radius 20 the
    // rejection uses depth 110, and the clip bits below use 80.
    const circle middle(v, r, v.z + 0.5f * r);
    if (middle.x + middle.r < left() || middle.x - middle.r > right() || middle.y + middle.r < top() ||
        middle.y - middle.r > bottom())
        return 0;
    const circle nearest(v, r, v.z - r);
    if (nearest.x + nearest.r > right() || nearest.x - nearest.r < left())
        flags |= ZT_ENG3D_CLIPX;
    if (nearest.y + nearest.r > bottom() || nearest.y - nearest.r < top())
        flags |= ZT_ENG3D_CLIPY;
    return flags;
}

void zt_eng3d_getboxvisibilitymax(const zt_teng3dmatrix* matrix, float* xmin, float* xmax, float* ymin, float* ymax,
                                  float* zmin, float* zmax, float camerax, float cameray, float cameraz, float bx,
                                  float by, float bz, float hx, float hy, float hz)
{
    const box b(matrix, camerax, cameray, cameraz, bx, by, bz, hx, hy, hz);
    for (int i = 0; i < 8; i++) {
        const vec3 p = b.at(i);
        widen(p.x, i, xmin, xmax);
        widen(p.y, i, ymin, ymax);
        widen(p.z, i, zmin, zmax);
    }
}

int zt_eng3d_getboxvisibilitymin(const zt_teng3dmatrix* matrix, float* xmin, float* xmax, float* ymin, float* ymax,
                                 float* zmin, float* zmax, float camerax, float cameray, float cameraz, float bx,
                                 float by, float bz, float hx, float hy, float hz)
{
    const box b(matrix, camerax, cameray, cameraz, bx, by, bz, hx, hy, hz);
    const vec3 c = b.centre();
    // The bounds start far outside the box, on the scale of its half extents.
    constexpr float kFar = 65536.0f;
    *xmin = c.x - kFar * hx;
    *xmax = c.x + kFar * hx;
    *ymin = c.y - kFar * hy;
    *ymax = c.y + kFar * hy;
    *zmin = c.z - kFar * hz;
    *zmax = c.z + kFar * hz;
    float nearest = c.z;
    int sides = 0;
    for (int i = 0; i < 8; i++) {
        const vec3 p = b.at(i);
        // Corners at depth 1 or beyond tighten the bounds. If near corners lie 12 to either side
        // of the centre and far ones 9, the bounds end 9 to either side, where the outer bounds
        // would reach 12. The remaining corners can only lower nearest.
        if (p.z >= 1.0f) {
            narrow(p.x, c.x, xmin, xmax, 1, &sides);
            narrow(p.y, c.y, ymin, ymax, 4, &sides);
            narrow(p.z, c.z, zmin, zmax, 16, &sides);
        } else if (p.z < nearest) {
            nearest = p.z;
        }
    }
    unmarked(c.x, xmin, xmax, 1, sides);
    unmarked(c.y, ymin, ymax, 4, sides);
    unmarked(c.z, zmin, zmax, 16, sides);
    // nearest started at the centre's depth, so a centre or a single corner closer than depth 1 is
    // enough to collapse the bounds to the centre's screen point at that nearest depth.
    if (nearest < 1.0f) {
        *xmin = *xmax = c.x;
        *ymin = *ymax = c.y;
        *zmin = *zmax = nearest;
    }
    // Non-zero once narrow has recorded a near depth, from a corner at depth 1 or beyond; the
    // collapse above does not clear the mark.
    return sides & 16;
}

int zt_eng3d_checkboxvisibility(const zt_teng3dmatrix* matrix, float camerax, float cameray, float cameraz, float bx,
                                float by, float bz, float hx, float hy, float hz)
{
    float xmin, xmax, ymin, ymax, zmin, zmax;
    zt_eng3d_getboxvisibilitymax(matrix, &xmin, &xmax, &ymin, &ymax, &zmin, &zmax, camerax, cameray, cameraz, bx, by,
                                 bz, hx, hy, hz);
    // Depth is judged before the sides. The outer bounds are a rectangle round the corners, so a
    // box can count as visible although only that rectangle, not its outline, reaches the clipping
    // area.
    if (zmax < 1.0f)
        return 0;
    int flags = zmin < 1.0f ? ZT_ENG3D_VISIBLE | ZT_ENG3D_CLIPDEPTH : ZT_ENG3D_VISIBLE;
    if (zmin > ptr_teng3d.fzmax)
        return 0;
    // Assigning rather than adding loses nothing, because only these two bits can be set so far.
    if (zmax > ptr_teng3d.fzmax)
        flags = ZT_ENG3D_VISIBLE | ZT_ENG3D_CLIPDEPTH;
    if (xmax < left() || xmin > right() || ymax < top() || ymin > bottom())
        return 0;
    if (xmax > right() || xmin < left())
        flags |= ZT_ENG3D_CLIPX;
    if (ymin < top() || ymax > bottom())
        flags |= ZT_ENG3D_CLIPY;
    return flags;
}

// An edge of the box within the radius overlaps; otherwise the sphere's bounding cube decides.
int zt_eng3d_checkspheretoboxintersection(float sx, float sy, float sz, float r, float bx, float by, float bz, float hx,
                                          float hy, float hz)
{
    // The half diagonal is the farthest a point of the box lies from its centre; beyond r + reach
    // nothing can touch, and the twelve edge tests are spared.
    const float reach = zt_eng3d_sqrt(hx * hx + hy * hy + hz * hz);
    if (zt_eng3d_getdistpoint(sx, sy, sz, bx, by, bz) > r + reach)
        return ZT_ENG3D_APART;
    // The face corners in order round the face: (-,-), (+,-), (+,+), (-,+).
    const float cx[4] = {bx - hx, bx + hx, bx + hx, bx - hx};
    const float cy[4] = {by - hy, by - hy, by + hy, by + hy};
    for (float z : {bz + hz, bz - hz})
        for (int i = 0; i < 4; i++)
            if (zt_eng3d_getdistpointsegment(sx, sy, sz, cx[i], cy[i], z, cx[(i + 1) % 4], cy[(i + 1) % 4], z) < r)
                return ZT_ENG3D_OVERLAP;
    // In a flat box the two faces coincide and the edges along z have no length, so they are left
    // out.
    if (hz > 0.0f)
        for (int i = 0; i < 4; i++)
            if (zt_eng3d_getdistpointsegment(sx, sy, sz, cx[i], cy[i], bz + hz, cx[i], cy[i], bz - hz) < r)
                return ZT_ENG3D_OVERLAP;
    // No tested edge is within the radius here, so the sphere is replaced by its cube. A sphere of
    // radius 1 at the middle of a box with half extents 5 is about 7.07 from each edge and comes
    // out as ZT_ENG3D_INSIDE.
    return zt_eng3d_checkboxtoboxintersection(sx, sy, sz, r, r, r, bx, by, bz, hx, hy, hz);
}

int zt_eng3d_checkboxtoboxintersection(float ax, float ay, float az, float ahx, float ahy, float ahz, float bx,
                                       float by, float bz, float bhx, float bhy, float bhz)
{
    // When neither box has a positive z extent, z is ignored altogether and the test is
    // two-dimensional.
    const bool depth = ahz > 0.0f || bhz > 0.0f;
    if (apart(ax, ahx, bx, bhx) || apart(ay, ahy, by, bhy) || (depth && apart(az, ahz, bz, bhz)))
        return ZT_ENG3D_APART;
    // The result describes the first box: ZT_ENG3D_INSIDE means a lies in b. The comparisons are
    // strict, so identical boxes end as ZT_ENG3D_OVERLAP.
    if (within(ax, ahx, bx, bhx) && within(ay, ahy, by, bhy) && (!depth || within(az, ahz, bz, bhz)))
        return ZT_ENG3D_INSIDE;
    if (within(bx, bhx, ax, ahx) && within(by, bhy, ay, ahy) && (!depth || within(bz, bhz, az, ahz)))
        return ZT_ENG3D_CONTAINS;
    return ZT_ENG3D_OVERLAP;
}

int zt_eng3d_checkspheretosphereintersection(float x1, float y1, float z1, float r1, float x2, float y2, float z2,
                                             float r2)
{
    const float d = zt_eng3d_getdistpoint(x1, y1, z1, x2, y2, z2);
    if (d > r1 + r2)
        return ZT_ENG3D_APART;
    // With d 3, r1 1 and r2 5, 5 > 4 puts the first sphere inside the second; swapping the two
    // gives ZT_ENG3D_CONTAINS. At r2 = d + r1 the surfaces touch from within and the result is
    // ZT_ENG3D_OVERLAP.
    if (r2 > d + r1)
        return ZT_ENG3D_INSIDE;
    if (r1 > d + r2)
        return ZT_ENG3D_CONTAINS;
    return ZT_ENG3D_OVERLAP;
}

int zt_eng3dvisibility_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_getspherevisibilitymin", zt_geng3d_getspherevisibilitymin},
        {"zt_eng3d_getspherevisibilitymax", zt_geng3d_getspherevisibilitymax},
        {"zt_eng3d_checkspherevisibility", zt_geng3d_checkspherevisibility},
        {"zt_eng3d_getboxvisibilitymax", zt_geng3d_getboxvisibilitymax},
        {"zt_eng3d_getboxvisibilitymin", zt_geng3d_getboxvisibilitymin},
        {"zt_eng3d_checkboxvisibility", zt_geng3d_checkboxvisibility},
        {"zt_eng3d_checkspheretosphereintersection", zt_geng3d_checkspheretosphereintersection},
        {"zt_eng3d_checkspheretoboxintersection", zt_geng3d_checkspheretoboxintersection},
        {"zt_eng3d_checkboxtoboxintersection", zt_geng3d_checkboxtoboxintersection},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
