// Editing of mesh objects: deleting points, faces and corners, channel counts, sorting and
// welding faces, snapping, scaling, pivots and bounding volumes, smoothing baked colours across
// coincident corners, and the segment-inside tests of closed meshes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_obj3dedit.cpp";

struct vec3
{
    float x;
    float y;
    float z;
};

vec3 add(const vec3& a, const vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 add(const vec3& a, const float* b) { return add(a, vec3{b[0], b[1], b[2]}); }
vec3 tovec(const zt_tobj3dpoint& p) { return {p.x, p.y, p.z}; }

// The square of the welding size, read once per operation.
float weldsquare()
{
    const float w = zt_eng3d_getweldingsize();
    return w * w;
}

// Two points are close when their distance is below the welding size.
bool isclose(const vec3& a, const vec3& b, float weld2)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < weld2;
}

bool validface(const zt_tobj3d* obj, int32_t face) { return obj != nullptr && face >= 0 && face < obj->nbface; }

// The corner range of a face as far as it lies inside the corner array.
int32_t cornersinarray(const zt_tobj3d* obj, const zt_tobj3dface& face)
{
    const int64_t left = int64_t(obj->nbpointface) - int64_t(face.firstpointface);
    if (left <= 0)
        return 0;
    return left < face.nbpointface ? int32_t(left) : face.nbpointface;
}

// Calls visit(corner) for every corner of a face inside the corner array.
template <typename Visit>
void eachcorner(zt_tobj3d* obj, const zt_tobj3dface& face, Visit visit)
{
    const int32_t n = cornersinarray(obj, face);
    for (int32_t k = 0; k < n; k++)
        visit(obj->pointface[face.firstpointface + uint32_t(k)]);
}

bool faceuses(zt_tobj3d* obj, const zt_tobj3dface& face, uint32_t point)
{
    bool uses = false;
    eachcorner(obj, face, [&](const zt_tobj3dpointface& c) { uses = uses || c.point == point; });
    return uses;
}

void recountmorph(zt_tobj3d* obj) { obj->nbmorphanim = obj->nbpoint > 0 ? obj->nbmorphpoint / obj->nbpoint : 0; }

// Removes point p from the normals, every morph frame (last frame first) and the points.
void removepointdata(zt_tobj3d* obj, int32_t p)
{
    for (int32_t frame = obj->nbmorphanim - 1; frame >= 0; frame--) {
        const int64_t cell = int64_t(frame) * obj->nbpoint + p;
        if (cell < obj->nbmorphpoint)
            zt_array_deletecell(&obj->nbmorphpoint, &obj->morphpoint, int32_t(cell), kFile, __LINE__);
        if (cell < obj->nbmorphnormal)
            zt_array_deletecell(&obj->nbmorphnormal, &obj->morphnormal, int32_t(cell), kFile, __LINE__);
    }
    if (p < obj->nbnormal)
        zt_array_deletecell(&obj->nbnormal, &obj->normalsrc, p, kFile, __LINE__);
    zt_array_deletecell(&obj->nbpoint, &obj->pointsrc3d, p, kFile, __LINE__);
    recountmorph(obj);
}

// Removes point p and renumbers the corners above it; the corners naming p are the caller's.
void removepoint(zt_tobj3d* obj, int32_t p)
{
    for (int32_t i = 0; i < obj->nbpointface; i++)
        if (obj->pointface[i].point > uint32_t(p))
            obj->pointface[i].point--;
    removepointdata(obj, p);
}

// Keeps the cells that keep(index) accepts, in their order.
template <typename Keep>
void compact(int32_t* count, zt_tobj3dpoint** data, Keep keep)
{
    int32_t kept = 0;
    for (int32_t c = 0; c < *count; c++)
        if (keep(c))
            (*data)[kept++] = (*data)[c];
    if (kept < *count)
        zt_array_deleteblock(count, data, kept, *count - kept, kFile, __LINE__);
}

// The points of a weld step that go, each with the point its corners move to.
struct pointremoval
{
    std::vector<bool> keep;        // by point
    std::vector<int32_t> target;   // by point: itself when kept
    std::vector<int32_t> order;    // the points that go, in the order the step takes them
};

// Removes the points that go at once, with the result of removing them one by one in their
// order: the corners naming one of them name its target, the other corners are renumbered,
// and the points, normals and morph cells that stay keep their order.
void removepoints(zt_tobj3d* obj, const pointremoval& r)
{
    const int32_t n = obj->nbpoint;
    const uint32_t removed = uint32_t(r.order.size());
    if (removed == 0)
        return;
    std::vector<uint32_t> index(size_t(n), 0);
    for (int32_t p = 0, kept = 0; p < n; p++)
        index[size_t(p)] = uint32_t(r.keep[size_t(p)] ? kept++ : 0);
    for (int32_t c = 0; c < obj->nbpointface; c++) {
        uint32_t& point = obj->pointface[c].point;
        // A corner beyond the points stays beyond them.
        point = point < uint32_t(n) ? index[size_t(r.target[point])] : point - removed;
    }
    if (int64_t(obj->nbmorphanim) * n != obj->nbmorphpoint) {
        // Morph frames that are not whole shift with every removal: the points go one by one.
        for (size_t k = 0; k < r.order.size(); k++) {
            int32_t current = r.order[k];
            for (size_t before = 0; before < k; before++)
                current -= r.order[before] < r.order[k] ? 1 : 0;
            removepointdata(obj, current);
        }
        return;
    }
    // Each whole frame loses the cells of the points that go; cells past the frames stay.
    const int64_t frames = int64_t(obj->nbmorphanim) * n;
    const auto inframes = [&](int64_t c) { return c >= frames || r.keep[size_t(c % n)]; };
    compact(&obj->nbmorphpoint, &obj->morphpoint, inframes);
    compact(&obj->nbmorphnormal, &obj->morphnormal, inframes);
    compact(&obj->nbnormal, &obj->normalsrc, [&](int32_t c) { return c >= n || r.keep[size_t(c)]; });
    compact(&obj->nbpoint, &obj->pointsrc3d, [&](int32_t c) { return r.keep[size_t(c)]; });
    recountmorph(obj);
}

pointremoval keepall(int32_t n)
{
    pointremoval r;
    r.keep.assign(size_t(n), true);
    r.target.resize(size_t(n));
    for (int32_t p = 0; p < n; p++)
        r.target[size_t(p)] = p;
    return r;
}

// Lowers by n the first corner of every face starting above corner.
void shiftfaces(zt_tobj3d* obj, uint32_t corner, uint32_t n)
{
    for (int32_t f = 0; f < obj->nbface; f++)
        if (obj->face[f].firstpointface > corner)
            obj->face[f].firstpointface -= n;
}

// Weld step: every point no corner names goes.
void deleteunused(zt_tobj3d* obj)
{
    pointremoval r = keepall(obj->nbpoint);
    std::vector<bool> used(size_t(obj->nbpoint), false);
    for (int32_t c = 0; c < obj->nbpointface; c++)
        if (obj->pointface[c].point < uint32_t(obj->nbpoint))
            used[obj->pointface[c].point] = true;
    for (int32_t p = 0; p < obj->nbpoint; p++)
        if (!used[size_t(p)]) {
            r.keep[size_t(p)] = false;
            r.order.push_back(p);
        }
    removepoints(obj, r);
}

// A grid of cells twice the welding size wide, each listing the indices filed in it in the order
// they were filed, which is rising order: every caller files its indices counting up. The cells
// within reach of a point hold every point close to it; a point off the finite numbers is close
// to none and is neither filed nor looked up.
class weldgrid
{
public:
    explicit weldgrid(float weld2) : mSize(2.0 * std::sqrt(double(weld2))) {}

    void file(const vec3& p, int32_t index)
    {
        if (finite(p))
            mCells[{cell(p.x), cell(p.y), cell(p.z)}].push_back(index);
    }

    // The lowest index above after for which close(index) holds among the cells within reach of
    // p, or -1.
    template <typename Close>
    int32_t first(const vec3& p, int32_t after, Close close) const
    {
        int32_t found = -1;
        near(p, [&](const std::vector<int32_t>& indices) {
            for (auto i = std::upper_bound(indices.begin(), indices.end(), after); i != indices.end(); ++i) {
                if (found >= 0 && *i >= found)
                    break;
                if (close(*i)) {
                    found = *i;
                    break;
                }
            }
        });
        return found;
    }

    // Calls visit(i) for every index filed in the cells within reach of p.
    template <typename Visit>
    void each(const vec3& p, Visit visit) const
    {
        near(p, [&](const std::vector<int32_t>& indices) {
            for (int32_t i : indices)
                visit(i);
        });
    }

private:
    struct cellkey
    {
        int64_t x, y, z;
        bool operator==(const cellkey&) const = default;
    };
    struct cellhash
    {
        size_t operator()(const cellkey& k) const
        {
            return size_t(uint64_t(k.x) * 0x9E3779B97F4A7C15u ^ uint64_t(k.y) * 0xC2B2AE3D27D4EB4Fu ^
                          uint64_t(k.z) * 0x165667B19E3779F9u);
        }
    };
    // Cells far out are clamped together, which keeps neighbours neighbours.
    static constexpr double kLimit = 1099511627776.0; // 2^40

    double mSize;
    std::unordered_map<cellkey, std::vector<int32_t>, cellhash> mCells;

    static bool finite(const vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

    int64_t cell(double x) const
    {
        const double c = std::floor(x / mSize);
        // An endless welding size puts every point in the middle cell.
        return std::isnan(c) ? 0 : int64_t(std::clamp(c, -kLimit, kLimit));
    }

    // The cells along one axis that a point within 1.5 welding sizes of x may lie in: the cell of
    // x and, near its sides, the one beside, so that most look-ups read one cell per axis.
    void span(float x, int64_t* low, int64_t* high) const
    {
        const int64_t c = cell(x);
        const double reach = 0.75 * mSize;
        *low = std::max(c - 1, cell(double(x) - reach));
        *high = std::min(c + 1, cell(double(x) + reach));
    }

    template <typename Visit>
    void near(const vec3& p, Visit visit) const
    {
        if (!finite(p))
            return;
        int64_t x0, x1, y0, y1, z0, z1;
        span(p.x, &x0, &x1);
        span(p.y, &y0, &y1);
        span(p.z, &z0, &z1);
        for (int64_t x = x0; x <= x1; x++)
            for (int64_t y = y0; y <= y1; y++)
                for (int64_t z = z0; z <= z1; z++) {
                    const auto found = mCells.find({x, y, z});
                    if (found != mCells.end())
                        visit(found->second);
                }
    }
};

// Weld step: every point close to an earlier one is merged into it. A point goes into the first
// point close to it that stays, so only the points that stay are looked up in the grid.
void mergeclose(zt_tobj3d* obj)
{
    const float weld2 = weldsquare();
    pointremoval r = keepall(obj->nbpoint);
    // Nothing is closer than a distance of 0.
    if (!(weld2 > 0.0f))
        return;
    weldgrid grid(weld2);
    for (int32_t j = 0; j < obj->nbpoint; j++) {
        const vec3 p = tovec(obj->pointsrc3d[j]);
        const int32_t found =
            grid.first(p, -1, [&](int32_t i) { return isclose(tovec(obj->pointsrc3d[i]), p, weld2); });
        if (found < 0) {
            grid.file(p, j);
            continue;
        }
        r.keep[size_t(j)] = false;
        r.target[size_t(j)] = found;
        r.order.push_back(j);
    }
    // One by one, the points go by the point they merge into, then in their order.
    std::stable_sort(r.order.begin(), r.order.end(),
                     [&](int32_t a, int32_t b) { return r.target[size_t(a)] < r.target[size_t(b)]; });
    removepoints(obj, r);
}

// A box around points in the scene's space, its finite ones; empty at first.
struct pointbox
{
    vec3 lo{INFINITY, INFINITY, INFINITY};
    vec3 hi{-INFINITY, -INFINITY, -INFINITY};

    void grow(const vec3& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Whether a point within reach of p may lie in the box (never for a point off the finite
    // numbers, nor in an empty box).
    bool reaches(const vec3& p, float reach) const
    {
        return p.x >= lo.x - reach && p.x <= hi.x + reach && p.y >= lo.y - reach && p.y <= hi.y + reach &&
               p.z >= lo.z - reach && p.z <= hi.z + reach;
    }
    bool reaches(const pointbox& b, float reach) const
    {
        return b.lo.x <= hi.x + reach && lo.x <= b.hi.x + reach && b.lo.y <= hi.y + reach && lo.y <= b.hi.y + reach &&
               b.lo.z <= hi.z + reach && lo.z <= b.hi.z + reach;
    }
};

// How far apart two points may lie on one axis and still be close, with room for rounding.
float weldreach(float weld2) { return 2.0f * std::sqrt(weld2); }

vec3 worldpoint(const zt_tobj3d* obj, int32_t p) { return add(tovec(obj->pointsrc3d[p]), obj->pos); }

pointbox worldbox(const zt_tobj3d* obj)
{
    pointbox b;
    for (int32_t p = 0; p < obj->nbpoint; p++)
        b.grow(worldpoint(obj, p));
    return b;
}

// The points others snap onto: a mesh's points in the scene's space, filed in a grid.
struct snapsource
{
    std::vector<vec3> at;
    pointbox box;
    weldgrid grid;

    snapsource(const zt_tobj3d* obj, float weld2) : grid(weld2)
    {
        at.reserve(size_t(obj->nbpoint));
        for (int32_t p = 0; p < obj->nbpoint; p++) {
            at.push_back(worldpoint(obj, p));
            box.grow(at.back());
            grid.file(at.back(), p);
        }
    }
};

// Moves every point of other close to a point of the source onto it, the source's points taken
// in their order, each against the point where it lies by then. A point's moves depend only on
// the source's points, so each follows its own chain of source points through the grid; the
// places it moves to grow its box, when one is given.
void snaponto(const snapsource& s, zt_tobj3d* other, float weld2, pointbox* box)
{
    const float reach = weldreach(weld2);
    for (int32_t q = 0; q < other->nbpoint; q++) {
        vec3 now = worldpoint(other, q);
        if (!s.box.reaches(now, reach))
            continue;
        const auto close = [&](int32_t p) { return isclose(s.at[size_t(p)], now, weld2); };
        for (int32_t p = s.grid.first(now, -1, close); p >= 0; p = s.grid.first(now, p, close)) {
            const vec3& at = s.at[size_t(p)];
            other->pointsrc3d[q] = {at.x - other->pos[0], at.y - other->pos[1], at.z - other->pos[2]};
            now = worldpoint(other, q);
            if (box != nullptr)
                box->grow(now);
        }
    }
}

// The point of corner k of face f, which lies inside the corner array.
uint32_t cornerpoint(const zt_tobj3d* obj, int32_t f, int32_t k)
{
    return obj->pointface[obj->face[f].firstpointface + uint32_t(k)].point;
}

// Whether the corners of every face lie inside the corner array, one face's apart from any
// other's: then removing corners and faces all at once leaves what removing them one by one does.
bool apart(const zt_tobj3d* obj)
{
    std::vector<char> owned(size_t(obj->nbpointface), 0);
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        if (face.nbpointface <= 0 || int64_t(face.firstpointface) + face.nbpointface > obj->nbpointface)
            return false;
        for (int32_t k = 0; k < face.nbpointface; k++) {
            char& owner = owned[face.firstpointface + uint32_t(k)];
            if (owner != 0)
                return false;
            owner = 1;
        }
    }
    return true;
}

// The corners of face f that a weld step drops, as offsets in the face, the larger first: the
// second corner of the first pair of neighbours on the same point, then the last corner when it
// repeats the first. Answers how many.
int32_t doubledcorners(const zt_tobj3d* obj, int32_t f, int32_t dropped[2])
{
    const int32_t n = cornersinarray(obj, obj->face[f]);
    int32_t count = 0, last = n - 1;
    for (int32_t k = 0; k + 1 < n; k++)
        if (cornerpoint(obj, f, k) == cornerpoint(obj, f, k + 1)) {
            dropped[count++] = k + 1;
            last = k + 1 == n - 1 ? k : n - 1;
            break;
        }
    if (n - count > 1 && cornerpoint(obj, f, 0) == cornerpoint(obj, f, last)) {
        dropped[count++] = last;
        std::sort(dropped, dropped + count, std::greater<int32_t>());
    }
    return count;
}

// Weld step: the doubled corners of each face go (see doubledcorners), all at once when the
// faces lie apart.
void dropdoubledcorners(zt_tobj3d* obj)
{
    const bool atonce = apart(obj);
    std::vector<char> gone(atonce ? size_t(obj->nbpointface) : 0, 0);
    for (int32_t f = 0; f < obj->nbface; f++) {
        int32_t dropped[2];
        const int32_t count = doubledcorners(obj, f, dropped);
        for (int32_t k = 0; k < count; k++) {
            if (atonce)
                gone[obj->face[f].firstpointface + uint32_t(dropped[k])] = 1;
            else
                zt_obj3d_deletefacepoint(obj, f, dropped[k]);
        }
        if (atonce)
            obj->face[f].nbpointface -= count;
    }
    if (atonce)
        zt_obj3d_removemarked(obj, gone, std::vector<char>(size_t(obj->nbface), 0));
}

// Weld step: the faces of fewer than three corners go, all at once when the faces lie apart.
void dropsmallfaces(zt_tobj3d* obj)
{
    if (!apart(obj)) {
        for (int32_t f = 0; f < obj->nbface;)
            if (obj->face[f].nbpointface < 3)
                zt_obj3d_deleteface(obj, f);
            else
                f++;
        return;
    }
    std::vector<char> cornergone(size_t(obj->nbpointface), 0), facegone(size_t(obj->nbface), 0);
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        if (face.nbpointface >= 3)
            continue;
        facegone[size_t(f)] = 1;
        std::fill_n(cornergone.begin() + face.firstpointface, face.nbpointface, 1);
    }
    zt_obj3d_removemarked(obj, cornergone, facegone);
}

// Minimum and maximum of the points and the morph points (model space); false without points.
bool bounds(const zt_tobj3d* obj, vec3* lo, vec3* hi)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return false;
    *lo = *hi = tovec(obj->pointsrc3d[0]);
    auto grow = [&](const zt_tobj3dpoint& p) {
        *lo = {std::fmin(lo->x, p.x), std::fmin(lo->y, p.y), std::fmin(lo->z, p.z)};
        *hi = {std::fmax(hi->x, p.x), std::fmax(hi->y, p.y), std::fmax(hi->z, p.z)};
    };
    for (int32_t p = 0; p < obj->nbpoint; p++)
        grow(obj->pointsrc3d[p]);
    for (int32_t p = 0; p < obj->nbmorphpoint; p++)
        grow(obj->morphpoint[p]);
    return true;
}

void scalepoints(zt_tobj3dpoint* points, int32_t count, float f)
{
    for (int32_t i = 0; i < count; i++)
        points[i] = {points[i].x * f, points[i].y * f, points[i].z * f};
}

void movepoints(zt_tobj3dpoint* points, int32_t count, const vec3& d)
{
    for (int32_t i = 0; i < count; i++)
        points[i] = {points[i].x + d.x, points[i].y + d.y, points[i].z + d.z};
}

// Corners in scene order: object index, then face, then corner.
struct cornerid
{
    int32_t obj;
    int32_t face;
    int32_t corner;

    bool before(const cornerid& o) const
    {
        if (obj != o.obj)
            return obj < o.obj;
        return face != o.face ? face < o.face : corner < o.corner;
    }
};

bool spheresoverlap(const zt_tobj3d* a, const zt_tobj3d* b)
{
    const float dx = a->pos[0] + a->spherepos[0] - b->pos[0] - b->spherepos[0];
    const float dy = a->pos[1] + a->spherepos[1] - b->pos[1] - b->spherepos[1];
    const float dz = a->pos[2] + a->spherepos[2] - b->pos[2] - b->spherepos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) < a->sphere + b->sphere;
}

// The corners a smoothed object's corners may meet: those of the scene's objects whose spheres
// overlap its own, lying near its box, in scene order and filed in a grid by where they lie.
struct smoothcorners
{
    struct candidate
    {
        cornerid id;
        zt_tobj3dpointface* corner;
        uint16_t group;
        vec3 at;
    };
    std::vector<candidate> list;
    weldgrid grid;

    smoothcorners(zt_tscn3d* scene, const zt_tobj3d* obj, float weld2) : grid(weld2)
    {
        const pointbox box = worldbox(obj);
        const float reach = weldreach(weld2);
        for (int32_t o = 0; o < scene->nbobj3d; o++) {
            zt_tobj3d* other = &scene->obj3d[o];
            if (!spheresoverlap(obj, other))
                continue;
            for (int32_t g = 0; g < other->nbface; g++) {
                const zt_tobj3dface& face = other->face[g];
                auto* c = const_cast<zt_tobj3dpointface*>(zt_obj3d_getfacecorners(other, &face, other->nbpoint));
                for (int32_t j = 0; c != nullptr && face.smoothinggroup != 0 && j < face.nbpointface; j++) {
                    const vec3 at = worldpoint(other, int32_t(c[j].point));
                    if (!box.reaches(at, reach))
                        continue;
                    grid.file(at, int32_t(list.size()));
                    list.push_back({{o, g, j}, &c[j], face.smoothinggroup, at});
                }
            }
        }
    }
};

// Smooths one corner: it copies the colour of the first earlier coincident corner of a shared
// smoothing group (already smoothed), else takes the mean of its own and the later ones.
void smoothcorner(const smoothcorners& near, const zt_tobj3d* obj, const cornerid& self, uint16_t group,
                  zt_tobj3dpointface* corner, float weld2)
{
    const vec3 p = worldpoint(obj, int32_t(corner->point));
    int32_t sum[3] = {corner->color[1], corner->color[2], corner->color[3]};
    int32_t count = 1;
    int32_t earlier = -1;
    near.grid.each(p, [&](int32_t i) {
        const smoothcorners::candidate& c = near.list[size_t(i)];
        const bool before = c.id.before(self);
        if ((c.group & group) == 0 || (!before && !self.before(c.id)) || !isclose(c.at, p, weld2))
            return;
        if (before) {
            earlier = earlier < 0 ? i : std::min(earlier, i);
            return;
        }
        for (int k = 0; k < 3; k++)
            sum[k] += c.corner->color[1 + k];
        count++;
    });
    if (earlier >= 0) {
        for (int k = 0; k < 4; k++)
            corner->color[k] = near.list[size_t(earlier)].corner->color[k];
        return;
    }
    for (int k = 0; k < 3; k++)
        corner->color[1 + k] = static_cast<uint8_t>(sum[k] / count);
}

// The positions of one side of the inside tests: the stored points plus pos, or the transformed
// points; null when the points cannot be read.
struct insideshape
{
    const zt_tobj3dpoint* points;
    int32_t count;
    vec3 offset;
};

bool infront(const zt_tobj3d* obj, const insideshape& s, const vec3& x)
{
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        const zt_tobj3dpointface* c = face.nbpointface >= 3 ? zt_obj3d_getfacecorners(obj, &face, s.count) : nullptr;
        if (c == nullptr)
            continue;
        const vec3 c0 = add(tovec(s.points[c[0].point]), s.offset);
        const vec3 c1 = add(tovec(s.points[c[1].point]), s.offset);
        const vec3 c2 = add(tovec(s.points[c[2].point]), s.offset);
        vec3 n{};
        zt_eng3d_getcrossproduct(&n.x, &n.y, &n.z, c0.x, c0.y, c0.z, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z);
        if (n.x * (x.x - c0.x) + n.y * (x.y - c0.y) + n.z * (x.z - c0.z) > 0.0f)
            return true;
    }
    return false;
}

int testinside(const zt_tobj3d* obj, const insideshape& s, const vec3& centre, int32_t steps, const vec3& a,
               const vec3& b)
{
    if (zt_eng3d_getdistpointsegment(centre.x, centre.y, centre.z, a.x, a.y, a.z, b.x, b.y, b.z) > obj->sphere)
        return 0;
    const bool binside = !infront(obj, s, b);
    const bool ainside = steps == -1 ? binside : !infront(obj, s, a);
    if (ainside || binside)
        return 1;
    for (int32_t i = 1; i <= steps; i++) {
        const float t = static_cast<float>(i) / static_cast<float>(steps + 1);
        if (infront(obj, s, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)}))
            return 0;
    }
    return steps > 0 ? 1 : 0;
}
} // namespace

void zt_obj3d_deletepoint(zt_tobj3d* obj, int32_t point)
{
    if (obj == nullptr || point < 0 || point >= obj->nbpoint)
        return;
    zt_octree_drop(&obj->octree);
    for (int32_t f = 0; f < obj->nbface;)
        if (faceuses(obj, obj->face[f], uint32_t(point)))
            zt_obj3d_deleteface(obj, f);
        else
            f++;
    removepoint(obj, point);
}

void zt_obj3d_deleteface(zt_tobj3d* obj, int32_t face)
{
    if (!validface(obj, face))
        return;
    zt_octree_drop(&obj->octree);
    const uint32_t first = obj->face[face].firstpointface;
    const int32_t n = cornersinarray(obj, obj->face[face]);
    shiftfaces(obj, first, uint32_t(n));
    zt_array_deleteblock(&obj->nbpointface, &obj->pointface, int32_t(first), n, kFile, __LINE__);
    zt_array_deletecell(&obj->nbface, &obj->face, face, kFile, __LINE__);
}

void zt_obj3d_deletefacepoint(zt_tobj3d* obj, int32_t face, int32_t corner)
{
    if (!validface(obj, face) || corner < 0 || corner >= cornersinarray(obj, obj->face[face]))
        return;
    zt_octree_drop(&obj->octree);
    const uint32_t index = obj->face[face].firstpointface + uint32_t(corner);
    shiftfaces(obj, index, 1);
    zt_array_deletecell(&obj->nbpointface, &obj->pointface, int32_t(index), kFile, __LINE__);
    obj->face[face].nbpointface--;
}

void zt_obj3d_setfacenbchannel(zt_tobj3d* obj, int32_t face, int32_t count)
{
    if (!validface(obj, face) || count < 1 || count > ZT_OBJ3D_CHANNELS)
        return;
    zt_tobj3dface& f = obj->face[face];
    const int32_t old = f.nbchannel == 0 ? 1 : (f.nbchannel < count ? f.nbchannel : count);
    eachcorner(obj, f, [&](zt_tobj3dpointface& c) {
        for (int32_t ch = old; ch < count; ch++) {
            c.u[ch] = c.u[ch - 1];
            c.v[ch] = c.v[ch - 1];
        }
    });
    f.nbchannel = static_cast<uint8_t>(count);
}

int zt_obj3d_sortfacecb(void* a, void* b, void*)
{
    const zt_tobj3dface* fa = static_cast<const zt_tobj3dface*>(a);
    const zt_tobj3dface* fb = static_cast<const zt_tobj3dface*>(b);
    if (fa->material[0] != fb->material[0])
        return fa->material[0] > fb->material[0] ? 1 : 0;
    return fa->render[0] > fb->render[0] ? 1 : 0;
}

void zt_obj3d_sortface(zt_tobj3d* obj)
{
    if (obj == nullptr)
        return;
    zt_octree_drop(&obj->octree);
    zt_tobj3dface temporary{};
    zt_array_sort(obj->nbface, obj->face, sizeof(zt_tobj3dface), zt_obj3d_sortfacecb, &temporary, nullptr);
}

void zt_obj3d_removemarked(zt_tobj3d* obj, const std::vector<char>& cornergone, const std::vector<char>& facegone)
{
    std::vector<uint32_t> below(size_t(obj->nbpointface) + 1, 0); // corners removed below each index
    int32_t corners = 0;
    for (int32_t k = 0; k < obj->nbpointface; k++) {
        below[size_t(k) + 1] = below[size_t(k)] + (cornergone[size_t(k)] != 0 ? 1 : 0);
        if (cornergone[size_t(k)] == 0)
            obj->pointface[corners++] = obj->pointface[k];
    }
    int32_t faces = 0;
    for (int32_t f = 0; f < obj->nbface; f++) {
        if (facegone[size_t(f)] != 0)
            continue;
        zt_tobj3dface& face = obj->face[faces++];
        face = obj->face[f];
        face.firstpointface -= below[std::min<size_t>(face.firstpointface, size_t(obj->nbpointface))];
    }
    zt_array_deleteblock(&obj->nbpointface, &obj->pointface, corners, obj->nbpointface - corners, kFile, __LINE__);
    zt_array_deleteblock(&obj->nbface, &obj->face, faces, obj->nbface - faces, kFile, __LINE__);
}

void zt_obj3d_weld(zt_tobj3d* obj)
{
    if (obj == nullptr)
        return;
    zt_octree_drop(&obj->octree);
    const bool hadnormals = obj->nbnormal > 0;
    int32_t corners = 0, faces = 0;
    do {
        corners = obj->nbpointface;
        faces = obj->nbface;
        deleteunused(obj);
        mergeclose(obj);
        dropdoubledcorners(obj);
        dropsmallfaces(obj);
    } while (corners != obj->nbpointface || faces != obj->nbface);
    if (hadnormals)
        zt_obj3d_makenormpts(obj);
    zt_obj3d_makepointer(obj, obj->scn3d);
    zt_obj3d_makesphere(obj);
}

void zt_obj3d_snapobj3d(zt_tobj3d* obj, zt_tobj3d* other)
{
    if (obj == nullptr || other == nullptr || obj == other)
        return;
    zt_octree_drop(&obj->octree);
    zt_octree_drop(&other->octree);
    const float weld2 = weldsquare();
    // Nothing is closer than a distance of 0.
    if (!(weld2 > 0.0f))
        return;
    snaponto(snapsource(obj, weld2), other, weld2, nullptr);
}

void zt_obj3d_snapobj3dlist(zt_tobj3d* obj3d, int32_t count)
{
    if (obj3d == nullptr || count < 2)
        return;
    for (int32_t i = 0; i < count; i++)
        zt_octree_drop(&obj3d[i].octree);
    const float weld2 = weldsquare();
    if (!(weld2 > 0.0f))
        return;
    // The boxes hold every place the points have been, so a pair whose boxes lie too far apart
    // has no two points close.
    const float reach = weldreach(weld2);
    std::vector<pointbox> boxes;
    for (int32_t i = 0; i < count; i++)
        boxes.push_back(worldbox(&obj3d[i]));
    for (int32_t i = 0; i + 1 < count; i++) {
        std::optional<snapsource> source;
        for (int32_t j = i + 1; j < count; j++) {
            if (!boxes[size_t(i)].reaches(boxes[size_t(j)], reach))
                continue;
            if (!source)
                source.emplace(&obj3d[i], weld2);
            snaponto(*source, &obj3d[j], weld2, &boxes[size_t(j)]);
        }
    }
}

void zt_obj3d_scale(zt_tobj3d* obj, float factor)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return;
    zt_octree_drop(&obj->octree);
    for (int a = 0; a < 3; a++) {
        obj->pos[a] *= factor;
        obj->spherepos[a] *= factor;
        obj->size[a] *= factor;
    }
    obj->sphere *= factor;
    scalepoints(obj->pointsrc3d, obj->nbpoint, factor);
    scalepoints(obj->morphpoint, obj->nbmorphpoint, factor);
    for (int32_t k = 0; k < obj->nbquaternanim; k++) {
        obj->quaternanim[k].x *= factor;
        obj->quaternanim[k].y *= factor;
        obj->quaternanim[k].z *= factor;
    }
}

void zt_obj3d_changepivot(zt_tobj3d* obj, float x, float y, float z)
{
    if (obj == nullptr || obj->nbpoint <= 0)
        return;
    zt_octree_drop(&obj->octree);
    const vec3 d{obj->pos[0] - x, obj->pos[1] - y, obj->pos[2] - z};
    movepoints(obj->pointsrc3d, obj->nbpoint, d);
    movepoints(obj->morphpoint, obj->nbmorphpoint, d);
    obj->spherepos[0] += d.x;
    obj->spherepos[1] += d.y;
    obj->spherepos[2] += d.z;
    obj->pos[0] = x;
    obj->pos[1] = y;
    obj->pos[2] = z;
}

void zt_obj3d_centerpivot(zt_tobj3d* obj)
{
    vec3 lo{}, hi{};
    if (bounds(obj, &lo, &hi))
        zt_obj3d_changepivot(obj, obj->pos[0] + (lo.x + hi.x) / 2.0f, obj->pos[1] + (lo.y + hi.y) / 2.0f,
                             obj->pos[2] + (lo.z + hi.z) / 2.0f);
}

void zt_obj3d_centerpivoty(zt_tobj3d* obj)
{
    vec3 lo{}, hi{};
    if (bounds(obj, &lo, &hi))
        zt_obj3d_changepivot(obj, obj->pos[0] + (lo.x + hi.x) / 2.0f, hi.y, obj->pos[2] + (lo.z + hi.z) / 2.0f);
}

void zt_obj3d_makesphere(zt_tobj3d* obj)
{
    vec3 lo{}, hi{};
    if (!bounds(obj, &lo, &hi))
        return;
    const vec3 h{(hi.x - lo.x) / 2.0f, (hi.y - lo.y) / 2.0f, (hi.z - lo.z) / 2.0f};
    obj->spherepos[0] = (lo.x + hi.x) / 2.0f;
    obj->spherepos[1] = (lo.y + hi.y) / 2.0f;
    obj->spherepos[2] = (lo.z + hi.z) / 2.0f;
    obj->sphere = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    obj->size[0] = h.x + 0.5f;
    obj->size[1] = h.y + 0.5f;
    obj->size[2] = h.z + 0.5f;
}

void zt_obj3d_calculatebox(const zt_tobj3d* obj, float* minx, float* maxx, float* miny, float* maxy, float* minz,
                           float* maxz)
{
    vec3 lo{}, hi{};
    if (bounds(obj, &lo, &hi)) {
        lo = add(lo, obj->pos);
        hi = add(hi, obj->pos);
    }
    *minx = lo.x;
    *maxx = hi.x;
    *miny = lo.y;
    *maxy = hi.y;
    *minz = lo.z;
    *maxz = hi.z;
}

void zt_obj3d_smoothlight(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || obj < scene->obj3d || obj >= scene->obj3d + scene->nbobj3d ||
        (obj->flag & ZT_OBJ3D_SHADINGMASK) == 0)
        return;
    const float weld2 = weldsquare();
    // Nothing is closer than a distance of 0: every corner keeps its colour.
    if (!(weld2 > 0.0f))
        return;
    const int32_t index = int32_t(obj - scene->obj3d);
    const smoothcorners near(scene, obj, weld2);
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        zt_tobj3dpointface* c = const_cast<zt_tobj3dpointface*>(zt_obj3d_getfacecorners(obj, &face, obj->nbpoint));
        for (int32_t k = 0; c != nullptr && k < face.nbpointface; k++)
            smoothcorner(near, obj, {index, f, k}, face.smoothinggroup, &c[k], weld2);
    }
}

int zt_obj3d_testcol3dinsidesrc(const zt_tobj3d* obj, int32_t steps, float x1, float y1, float z1, float x2, float y2,
                                float z2)
{
    if (obj == nullptr)
        return 0;
    const insideshape s{obj->pointsrc3d, obj->nbpoint, {obj->pos[0], obj->pos[1], obj->pos[2]}};
    return testinside(obj, s, add({obj->pos[0], obj->pos[1], obj->pos[2]}, obj->spherepos), steps, {x1, y1, z1},
                      {x2, y2, z2});
}

int zt_obj3d_testcol3dinsidedst(const zt_tobj3d* obj, int32_t steps, float x1, float y1, float z1, float x2, float y2,
                                float z2)
{
    if (obj == nullptr)
        return 0;
    const insideshape s{obj->pointdst3d, obj->nbpointdst, {}};
    return testinside(obj, s, {obj->sphereposdst[0], obj->sphereposdst[1], obj->sphereposdst[2]}, steps, {x1, y1, z1},
                      {x2, y2, z2});
}
