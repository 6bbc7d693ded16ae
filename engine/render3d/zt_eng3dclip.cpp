/*
 * Takes one polygon from its vertices to a queued face, or drops it at the first test that shows
 * nothing can be drawn. A stack array of view records is filled in stages (positions, then
 * projection, then colour and texture values) and is then clipped by depth into clip buffer A. The
 * screen clips go back and forth between buffers A and B, and the surviving points are copied into
 * pool records chained to a face. Both buffers belong to the shared pipeline state, so each clip
 * overwrites the previous polygon's outline. Pool space is reserved once at the start, because the
 * later allocations are not checked.
 */
#include "engine/render3d/zt_eng3dclip.hpp"

#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_rendersoft.hpp"

namespace {
// Points a polygon may gain over its vertex count: one per clipping plane.
constexpr int kGrowth = 6;

// The colour and texture values of a vertex, as one group.
void scale(zt_teng3dpoint& p, float s)
{
    p.red *= s;
    p.green *= s;
    p.blue *= s;
    for (int c = 0; c < ZT_ENG3D_CHANNELS; c++) {
        p.u[c] *= s;
        p.v[c] *= s;
    }
}

float mix(float a, float b, float t) { return a + t * (b - a); }

void mixvalues(zt_teng3dpoint& out, const zt_teng3dpoint& a, const zt_teng3dpoint& b, float t)
{
    out.red = mix(a.red, b.red, t);
    out.green = mix(a.green, b.green, t);
    out.blue = mix(a.blue, b.blue, t);
    for (int c = 0; c < ZT_ENG3D_CHANNELS; c++) {
        out.u[c] = mix(a.u[c], b.u[c], t);
        out.v[c] = mix(a.v[c], b.v[c], t);
    }
}

// Step 3 of a polygon: where its vertices lie in the view (screen polygons: on the screen too).
void transform(const zt_teng3dpolygon& polygon, zt_teng3dview* view)
{
    const auto& e = ptr_teng3d;
    const zt_teng3dmatrix& m = polygon.matrix;
    float ox = 0.0f;
    float oy = 0.0f;
    float oz = 0.0f;
    // M (v - camera) equals M v - M camera. Oriented vertices already hold M v, so the turned
    // camera is worked out once here and subtracted from each vertex.
    if (polygon.oriented) {
        ox = zt_eng3d_matrixrow(m, 0, polygon.camerax, polygon.cameray, polygon.cameraz);
        oy = zt_eng3d_matrixrow(m, 1, polygon.camerax, polygon.cameray, polygon.cameraz);
        oz = zt_eng3d_matrixrow(m, 2, polygon.camerax, polygon.cameray, polygon.cameraz);
    }
    for (int32_t i = 0; i < polygon.count; i++) {
        const zt_teng3dpoint& v = polygon.vertex[i];
        zt_teng3dview& t = view[i];
        if (polygon.screen) {
            // The 256-unit frame is stretched over the clipping rectangle: with x edges 0 and 320,
            // a vertex x of 128 lands on 160.
            t.p.x = e.fxmin + v.x * (e.fxmax - e.fxmin) / 256.0f;
            t.p.y = e.fymin + v.y * (e.fymax - e.fymin) / 256.0f;
            t.p.z = v.z;
            // Screen polygons have no camera-space x and y; their crossings are interpolated from
            // p.x and p.y instead.
            t.X = 0.0f;
            t.Y = 0.0f;
            continue;
        }
        if (polygon.oriented) {
            t.X = v.x - ox;
            t.Y = v.y - oy;
            t.p.z = v.z - oz;
        } else {
            const float dx = v.x - polygon.camerax;
            const float dy = v.y - polygon.cameray;
            const float dz = v.z - polygon.cameraz;
            t.X = zt_eng3d_matrixrow(m, 0, dx, dy, dz);
            t.Y = zt_eng3d_matrixrow(m, 1, dx, dy, dz);
            t.p.z = zt_eng3d_matrixrow(m, 2, dx, dy, dz);
        }
    }
}

// Where the vertices of a world polygon lie on the screen.
void project(const zt_teng3dpolygon& polygon, zt_teng3dview* view)
{
    const auto& e = ptr_teng3d;
    if (polygon.screen)
        return;
    for (int32_t i = 0; i < polygon.count; i++) {
        zt_teng3dview& t = view[i];
        // World vertices outside the depth range get a screen position too, but the clipper never
        // reads it: it copies only vertices between the planes and builds crossings from X and Y.
        const float s = zt_eng3d_projectionfactor(t.p.z, e.projectionscale);
        t.p.x = e.centerx + t.X * s;
        t.p.y = e.centery + t.Y * s;
    }
}

// The rest of the vertices in the view: their colour and texture values in 16.16.
void transformvalues(const zt_teng3dpolygon& polygon, zt_teng3dview* view)
{
    for (int32_t i = 0; i < polygon.count; i++) {
        const zt_teng3dpoint& v = polygon.vertex[i];
        zt_teng3dpoint& p = view[i].p;
        // The position is saved first because the whole-record copy of the source vertex
        // overwrites it; the copy is what fills the remaining fields of p, which were unset until
        // now.
        const float x = p.x;
        const float y = p.y;
        const float z = p.z;
        p = v;
        p.x = x;
        p.y = y;
        p.z = z;
        scale(p, 65536.0f);
    }
}

// Where a depth lies: -1 in front of the near plane (a NaN counts there), 1 beyond the far
// plane, 0 between.
int side(float depth)
{
    // Written as a negated test so that a NaN, which fails every comparison, falls in front. A
    // depth of exactly 1 or exactly z max counts as between.
    if (!(depth >= 1.0f))
        return -1;
    return depth > ptr_teng3d.fzmax ? 1 : 0;
}

// Whether all the depths lie on one side beyond the near or the far plane, where the depth clip
// keeps no point.
bool beyondplane(const zt_teng3dview* view, int32_t count)
{
    // Needs at least one vertex. A first vertex between the planes ends the test at once, and a
    // mix of near and far sides gives false, since such a polygon can pass through the view.
    const int where = side(view[0].p.z);
    for (int32_t i = 1; i < count && where != 0; i++) {
        if (side(view[i].p.z) != where)
            return false;
    }
    return where != 0;
}

// Takes only the nonzero results of side(); the clipper never calls it for a vertex between the
// planes.
float plane(int where) { return where < 0 ? 1.0f : ptr_teng3d.fzmax; }

struct tclipper
{
    explicit tclipper(zt_teng3dpoint* buffer) : out(buffer) {}
    zt_teng3dpoint* out;
    int32_t n = 0;
    // Stays set once a point has been refused, so the clip loops stop and the caller can tell a
    // cut-off outline from a finished one.
    bool overflow = false;
    // Fed by the depth clip only; the screen clips leave it empty.
    zt_teng3dbox box;

    zt_teng3dpoint* next()
    {
        if (n >= ZT_ENG3D_CLIPVERTEX) {
            overflow = true;
            return nullptr;
        }
        return &out[n++];
    }
};

// Writes a vertex of the view divided by its depth.
void writeinside(tclipper& c, const zt_teng3dview& v)
{
    zt_teng3dpoint* o = c.next();
    if (o == nullptr)
        return;
    // Dividing the values by depth makes them linear on screen. At depth 4 a red of 65536 is
    // stored as 16384 beside z = 0.25, and dividing the one by the other gives 65536 back.
    const float inverse = 1.0f / v.p.z;
    *o = v.p;
    o->z = inverse;
    scale(*o, inverse);
    c.box.add(o->x, o->y);
}

// Writes where the edge a-b crosses the plane at depth d.
void writecrossing(tclipper& c, const zt_teng3dview& a, const zt_teng3dview& b, float d, bool screen)
{
    zt_teng3dpoint* o = c.next();
    if (o == nullptr)
        return;
    const auto& e = ptr_teng3d;
    // The two ends lie on different sides of a plane, so their depths differ and the divisor is
    // not zero. From depth 0.5 to 2.5 the near plane at 1 gives t = 0.25.
    const float t = (d - a.p.z) / (b.p.z - a.p.z);
    // Mixed before the division by depth, while the values are still linear along the edge in the
    // view; scale() below then brings them to the same form as writeinside() leaves.
    mixvalues(*o, a.p, b.p, t);
    if (screen) {
        o->x = mix(a.p.x, b.p.x, t);
        o->y = mix(a.p.y, b.p.y, t);
    } else {
        // Interpolates in camera space and projects at the plane's own depth, because an end
        // behind the camera has no usable screen position.
        o->x = e.centerx + mix(a.X, b.X, t) / (d * e.projectionscale);
        o->y = e.centery + mix(a.Y, b.Y, t) / (d * e.projectionscale);
    }
    const float inverse = 1.0f / d;
    o->z = inverse;
    scale(*o, inverse);
    o->next = nullptr;
    c.box.add(o->x, o->y);
}

// Near and far planes in one pass over the closed polygon, into clip buffer A.
tclipper clipdepth(const zt_teng3dview* view, int32_t count, bool screen)
{
    tclipper c(ptr_teng3d.clipa);
    for (int32_t i = 0; i < count && !c.overflow; i++) {
        const zt_teng3dview& a = view[i];
        // The last vertex pairs with the first, which closes the outline.
        const zt_teng3dview& b = view[i + 1 < count ? i + 1 : 0];
        const int sa = side(a.p.z);
        const int sb = side(b.p.z);
        if (sa == 0)
            writeinside(c, a);
        // The plane on a's side is written before the one on b's side, which keeps the points in
        // outline order when an edge runs from before the near plane to beyond the far one. With
        // depths 0.5, 2 and 3 and a farther z max, the edges write one crossing, then vertex 2,
        // then vertex 3 and a second crossing: four points.
        if (sa != 0 && sa != sb)
            writecrossing(c, a, b, plane(sa), screen);
        if (sb != 0 && sa != sb)
            writecrossing(c, a, b, plane(sb), screen);
    }
    return c;
}

float coordinate(const zt_teng3dpoint& p, int axis) { return axis == 0 ? p.x : p.y; }

int sideof(float value, float low, float high)
{
    // Values exactly on an edge count as inside, so a polygon that only touches the rectangle's
    // border gains no points there.
    if (value < low)
        return -1;
    return value > high ? 1 : 0;
}

void writeedge(tclipper& c, const zt_teng3dpoint& a, const zt_teng3dpoint& b, int axis, float edge)
{
    zt_teng3dpoint* o = c.next();
    if (o == nullptr)
        return;
    const float va = coordinate(a, axis);
    // Called only for ends on different sides, so their coordinates differ. For a at -10, b at 30
    // and an edge at 0, t is 0.25.
    const float t = (edge - va) / (coordinate(b, axis) - va);
    mixvalues(*o, a, b, t);
    o->x = mix(a.x, b.x, t);
    o->y = mix(a.y, b.y, t);
    // Here z is 1 / depth, which is linear on screen like the premultiplied values, so one t
    // serves the whole record.
    o->z = mix(a.z, b.z, t);
    o->next = nullptr;
}

// One screen axis, both edges in one pass.
int32_t clipaxis(const zt_teng3dpoint* in, int32_t count, zt_teng3dpoint* out, int axis, float low, float high)
{
    tclipper c(out);
    for (int32_t i = 0; i < count && !c.overflow; i++) {
        const zt_teng3dpoint& a = in[i];
        const zt_teng3dpoint& b = in[i + 1 < count ? i + 1 : 0];
        const int sa = sideof(coordinate(a, axis), low, high);
        const int sb = sideof(coordinate(b, axis), low, high);
        // Same emission order as the depth clip: the inside vertex, then the crossing on a's side,
        // then the one on b's side. An edge spanning the whole rectangle therefore yields both
        // crossings in order.
        if (sa == 0) {
            zt_teng3dpoint* o = c.next();
            if (o != nullptr)
                *o = a;
        }
        if (sa != 0 && sa != sb)
            writeedge(c, a, b, axis, sa < 0 ? low : high);
        if (sb != 0 && sa != sb)
            writeedge(c, a, b, axis, sb < 0 ? low : high);
    }
    return c.overflow ? -1 : c.n;
}

// Depth key from the smallest and largest depth: 0 when the polygon lies beyond z max.
int32_t depthkey(float smallest, float largest)
{
    const int32_t zmax = ptr_teng3d.zmax;
    // The farthest vertex gives the key, taken before clipping. With z max 1000, depths 400 to
    // 1200 are held at 999, while 1100 to 1200 give 0 and the caller drops the polygon.
    int32_t key = zt_str_floattoint(largest);
    if (key >= zmax)
        key = zt_str_floattoint(smallest) < zmax ? zmax - 1 : 0;
    return key;
}

void queue(const zt_teng3dshade& shade, zt_teng3dpoint* first, int32_t count, int32_t key)
{
    // The record comes from the space reserved by zt_eng3d_reservefaces() and is used without a
    // null check.
    auto* face = static_cast<zt_teng3dface*>(zt_memarray_alloc(ptr_teng3d.facepool));
    // The face's render flags follow the mode of channel 0 alone; the other channels keep only
    // their own mode byte.
    face->flag = static_cast<uint32_t>(zt_render_flag[zt_eng3d_rendermode(shade.mode[0])]);
    face->nbpoint = static_cast<uint16_t>(count);
    face->nbchannel = static_cast<uint16_t>(shade.nbchannel);
    for (int c = 0; c < shade.nbchannel; c++) {
        face->render[c] = static_cast<uint8_t>(shade.mode[c]);
        // Colour bytes are stored in the order alpha, red, green, blue. The casts keep the low 8
        // bits, so 256 would become 0.
        face->color[c][0] = static_cast<uint8_t>(shade.alpha[c]);
        face->color[c][1] = static_cast<uint8_t>(shade.red[c]);
        face->color[c][2] = static_cast<uint8_t>(shade.green[c]);
        face->color[c][3] = static_cast<uint8_t>(shade.blue[c]);
        face->material[c] = shade.material[c];
    }
    face->firstpoint = first;
    face->next = nullptr;
    zt_eng3d_addfacetowzlist(face, key);
}

// A back end that clips by itself gets the screen polygon in view space, unclipped.
void backendscreen(const zt_teng3dpolygon& polygon)
{
    const auto& e = ptr_teng3d;
    // Starting at 1 gives a polygon nearer than that the lowest key, not 0, which the other path
    // treats as nothing to draw.
    int32_t key = 1;
    float smallest = 0.0f;
    for (int32_t i = 0; i < polygon.count; i++) {
        const float z = polygon.vertex[i].z;
        if (z > static_cast<float>(key))
            key = zt_str_floattoint(z);
        if (i == 0 || z < smallest)
            smallest = z;
    }
    if (key >= e.zmax) {
        if (zt_str_floattoint(smallest) >= e.zmax)
            return;
        key = e.zmax - 1;
    }
    zt_teng3dpoint* first = nullptr;
    zt_teng3dpoint* last = nullptr;
    for (int32_t i = 0; i < polygon.count; i++) {
        const zt_teng3dpoint& v = polygon.vertex[i];
        zt_teng3dpoint* p = zt_eng3d_chainpoint(first, last);
        *p = v;
        // Undoes the projection about the middle of the rectangle. For x = 256, depth 2, scale
        // 0.01 and a width of 320 this gives 3.2, and 3.2 / (2 x 0.01) is 160 pixels, half the
        // width.
        p->x = v.z * (v.x - 128.0f) * e.projectionscale * (e.fxmax - e.fxmin) / 256.0f;
        p->y = v.z * (v.y - 128.0f) * e.projectionscale * (e.fymax - e.fymin) / 256.0f;
        p->next = nullptr;
    }
    queue(polygon.shade, first, polygon.count, key);
}

// Points of a back end that clips by itself: the view-space vertices with their values unscaled.
zt_teng3dpoint* viewpoints(const zt_teng3dpolygon& polygon, const zt_teng3dview* view)
{
    zt_teng3dpoint* first = nullptr;
    zt_teng3dpoint* last = nullptr;
    for (int32_t i = 0; i < polygon.count; i++) {
        zt_teng3dpoint* p = zt_eng3d_chainpoint(first, last);
        *p = polygon.vertex[i];
        p->x = view[i].X;
        p->y = view[i].Y;
        p->z = view[i].p.z;
        p->next = nullptr;
    }
    return first;
}
} // namespace

bool zt_eng3d_rejectrectangle(float xmin, float xmax, float ymin, float ymax, bool* clipx, bool* clipy)
{
    const auto& e = ptr_teng3d;
    *clipx = false;
    *clipy = false;
    // Only a box wholly past an edge is rejected; one that touches it is kept. With a left edge at
    // 0, a box from -10 to -2 is dropped and one from -10 to 50 sets clipx. The flags are complete
    // only when the result is false.
    if (xmin < e.fxmin) {
        if (xmax < e.fxmin)
            return true;
        *clipx = true;
    }
    if (xmax > e.fxmax) {
        if (xmin > e.fxmax)
            return true;
        *clipx = true;
    }
    if (ymin < e.fymin) {
        if (ymax < e.fymin)
            return true;
        *clipy = true;
    }
    if (ymax > e.fymax) {
        if (ymin > e.fymax)
            return true;
        *clipy = true;
    }
    return false;
}

int32_t zt_eng3d_cliprectangle(int32_t count, bool clipx, bool clipy, zt_teng3dpoint** out)
{
    auto& e = ptr_teng3d;
    zt_teng3dpoint* current = e.clipa;
    zt_teng3dpoint* other = e.clipb;
    // Expects the outline that the depth clip left in buffer A. After the x clip the buffers
    // change roles, so y reads B and writes A; with y alone the result ends in B.
    if (clipx && count > 0) {
        count = clipaxis(current, count, other, 0, e.fxmin, e.fxmax);
        zt_teng3dpoint* swap = current;
        current = other;
        other = swap;
    }
    // The test also skips this pass after an overflow in x, so the -1 reaches the caller
    // unchanged.
    if (clipy && count > 0) {
        count = clipaxis(current, count, other, 1, e.fymin, e.fymax);
        current = other;
    }
    *out = current;
    return count;
}

zt_teng3dpoint* zt_eng3d_chainpoint(zt_teng3dpoint*& first, zt_teng3dpoint*& last)
{
    auto* p = static_cast<zt_teng3dpoint*>(zt_memarray_alloc(ptr_teng3d.pointpool));
    p->next = nullptr;
    // Both pointers must start null: a null last marks the first point of a new chain.
    if (last == nullptr)
        first = p;
    else
        last->next = p;
    last = p;
    return p;
}

zt_teng3dpoint* zt_eng3d_clippedpoints(const zt_teng3dpoint* vertex, int32_t count, float valuescale)
{
    const auto& e = ptr_teng3d;
    const bool view = (e.flag & ZT_ENG3D_VIEWVERTEX) != 0;
    zt_teng3dpoint* first = nullptr;
    zt_teng3dpoint* last = nullptr;
    for (int32_t i = 0; i < count; i++) {
        zt_teng3dpoint* p = zt_eng3d_chainpoint(first, last);
        *p = vertex[i];
        p->next = nullptr;
        if (view) {
            // z holds 1 / depth and is never zero after the depth clip. A z of 0.25 gives depth 4,
            // and multiplying by it undoes the premultiplication. Without the view flag the points
            // are copied as they are and valuescale is not used.
            const float depth = 1.0f / vertex[i].z;
            p->z = depth;
            p->x = (vertex[i].x - e.centerx) * depth * e.projectionscale;
            p->y = (vertex[i].y - e.centery) * depth * e.projectionscale;
            scale(*p, depth * valuescale);
        }
    }
    return first;
}

int32_t zt_eng3d_clipdepth(const zt_teng3dview* view, int32_t count, bool screen, zt_teng3dbox* box)
{
    // When no point is written the count is 0 and the box is still marked empty, with zero edges.
    const tclipper clipped = clipdepth(view, count, screen);
    *box = clipped.box;
    return clipped.overflow ? -1 : clipped.n;
}

bool zt_eng3d_facesviewer(const zt_teng3dpoint* v, int32_t count)
{
    for (int32_t k = 1; k + 1 < count; k++) {
        // Screen y grows downwards or upwards as the projection sets it; only the sign matters
        // here. The outline (0,0), (0,10), (10,0) gives 0 x 0 - 10 x 10 = -100 and faces the
        // viewer. A flat outline, or one under three points, gives false.
        const float cross = (v[k].x - v[0].x) * (v[k + 1].y - v[0].y) - (v[k + 1].x - v[0].x) * (v[k].y - v[0].y);
        if (cross < 0.0f)
            return true;
    }
    return false;
}

void zt_eng3d_renderpolygon(const zt_teng3dpolygon& polygon)
{
    const auto& e = ptr_teng3d;
    const int32_t n = polygon.count;
    // The reserve covers one face and the vertices plus their growth, and must succeed before
    // anything is allocated. The upper limit on n protects the fixed view array below.
    if ((e.flag & ZT_ENG3D_CLIPPING) == 0 || !zt_eng3d_reservefaces(1, n + kGrowth) || n < 3 || n > ZT_ENG3D_MAXVERTEX)
        return;
    const bool backend = (e.flag & ZT_ENG3D_BACKENDCLIP) != 0;
    if (polygon.screen && backend) {
        backendscreen(polygon);
        return;
    }
    zt_teng3dview view[ZT_ENG3D_MAXVERTEX];
    transform(polygon, view);
    // Decided before the projection and the values: many sprites lie behind the camera.
    if (beyondplane(view, n))
        return;
    project(polygon, view);
    transformvalues(polygon, view);
    float smallest = view[0].p.z;
    float largest = view[0].p.z;
    for (int32_t i = 1; i < n; i++) {
        smallest = view[i].p.z < smallest ? view[i].p.z : smallest;
        largest = view[i].p.z > largest ? view[i].p.z : largest;
    }
    tclipper clipped = clipdepth(view, n, polygon.screen);
    if (clipped.n == 0 || clipped.overflow)
        return;
    const int32_t key = depthkey(smallest, largest);
    if (key < 1)
        return;
    // Tests the outline in buffer A, so it must come before the rectangle clip, which can
    // overwrite that buffer. The clipped points are used because vertices behind the camera have
    // no usable winding on screen.
    if (polygon.cull && !zt_eng3d_facesviewer(e.clipa, clipped.n))
        return;
    bool clipx = false;
    bool clipy = false;
    if (zt_eng3d_rejectrectangle(clipped.box.xmin, clipped.box.xmax, clipped.box.ymin, clipped.box.ymax, &clipx,
                                 &clipy))
        return;
    if (backend) {
        // The face keeps its unclipped vertices, though the depth clip above has already served
        // for culling and for rejecting the box.
        queue(polygon.shade, viewpoints(polygon, view), n, key);
        return;
    }
    zt_teng3dpoint* result = nullptr;
    // The count is -1 when a buffer overflowed, so the test for fewer than 3 below covers that
    // case too.
    const int32_t count = zt_eng3d_cliprectangle(clipped.n, clipx, clipy, &result);
    // A polygon that is not convex may gain more points than its reserve holds.
    if (count < 3 || count > n + kGrowth)
        return;
    queue(polygon.shade, zt_eng3d_clippedpoints(result, count, 1.0f), count, key);
}
