// Scene geometry operations: the repair run after loading and editing, render-mode clean-up,
// point normals and object octrees of a whole scene, splitting faces into triangles and merging
// them back into polygons, sorting, the object hierarchy and its queries, flattening of
// hierarchical keys, merging scenes, copying objects and exploding one into parts.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3dop.cpp";
constexpr int kNullPictureSize = 8;
constexpr int32_t kProgressFull = 256;
// Unused points are purged every so many created or deleted faces.
constexpr int32_t kPurgeFaces = 8192;
// Polygon merging: squared distances of unit normals below which a pair is tried and counts as
// coplanar, above which a fan triangle turns away; texture coordinates that still match; the
// pipeline's polygon size.
constexpr float kNormalTry = 1.0f;
constexpr float kCoplanar = 0.01f;
constexpr float kFanTolerance = 1.0f;
constexpr float kMapTolerance = 1.1f;
constexpr int32_t kMaxCorners = ZT_ENG3D_MAXVERTEX;
constexpr const char kOptimizationKey[] = "importer_optimizationlevel";
constexpr int32_t kEverySeed = 2; // the optimisation level at which every face seeds a part
// Mapped render modes, plain and gouraud: plain, transparent, binary and alpha-blended.
constexpr int kMap = 12;
constexpr int kMapTrans = 13;
constexpr int kMapBinary = 17;
constexpr int kMapAlpha = 18;
constexpr int kGouraudMap = 19;
constexpr int kGouraudMapTrans = 20;
constexpr int kGouraudMapBinary = 24;
constexpr int kGouraudMapAlpha = 25;
// Meshes with any of these flags need point normals.
constexpr uint32_t kNormalFlags = ZT_OBJ3D_FORCENORMAL | ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_ENVMAP | ZT_OBJ3D_REFMAP |
                                  ZT_OBJ3D_ABSMAP;

bool isobj3d(const zt_tscn3d* scene, int32_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbobj3d;
}

// Removes the first occurrence of value from the list; false when it holds none.
bool removefirst(int32_t* count, int32_t** list, int32_t value)
{
    for (int32_t i = 0; i < *count; i++)
        if ((*list)[i] == value) {
            zt_array_deletecell(count, list, i, kFile, __LINE__);
            return true;
        }
    return false;
}

void append(int32_t* count, int32_t** list, int32_t value)
{
    int32_t* cell = zt_array_insertcell(count, list, *count, kFile, __LINE__);
    if (cell != nullptr)
        *cell = value;
}

bool holds(int32_t count, const int32_t* list, int32_t value)
{
    for (int32_t i = 0; i < count; i++)
        if (list[i] == value)
            return true;
    return false;
}

// The default material: a green 8 x 8 paletted picture whose alpha rises with the index.
zt_tbitmap* nullpicture()
{
    zt_tbitmap* bitmap = zt_bitmap_create("Nullpicture", kNullPictureSize, kNullPictureSize, 8);
    if (bitmap == nullptr)
        return nullptr;
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(bitmap, i, i, 0, 128 + i / 2, 0);
    zt_bitmap_updatepalette(bitmap);
    for (int y = 0; y < kNullPictureSize; y++)
        for (int x = 0; x < kNullPictureSize; x++)
            bitmap->picture[y * kNullPictureSize + x] = static_cast<unsigned char>(4 * x * y);
    return bitmap;
}

// The face's sorted bit follows the render flag of channel 0's mode.
void updatesorted(zt_tobj3dface& face)
{
    const int mode = face.render[0];
    const uint32_t sorted = mode < ZT_ENG3D_RENDERMODES ? uint32_t(zt_render_flag[mode]) : 0;
    face.flag = (face.flag & ~ZT_OBJ3D_FACESORTED) | (sorted & ZT_OBJ3D_FACESORTED);
}

// A material index held to 0 .. count - 1 (0 without materials); the stored word is read signed.
uint32_t clampmaterial(uint32_t index, int32_t nbmaterial)
{
    const int32_t m = static_cast<int32_t>(index);
    const int32_t last = nbmaterial > 0 ? nbmaterial - 1 : 0;
    return uint32_t(m < 0 ? 0 : (m > last ? last : m));
}

void repairface(zt_tobj3dface& face, int32_t nbmaterial)
{
    updatesorted(face);
    if (face.nbchannel < 1)
        face.nbchannel = 1;
    if (face.nbchannel > ZT_OBJ3D_CHANNELS)
        face.nbchannel = ZT_OBJ3D_CHANNELS;
    for (uint32_t& m : face.material)
        m = clampmaterial(m, nbmaterial);
}

void repairnormals(zt_tobj3d& obj)
{
    if ((obj.flag & kNormalFlags) == 0) {
        zt_obj3d_deletenormpts(&obj);
        return;
    }
    if (obj.nbnormal == 0 || obj.nbnormal != obj.nbpoint || obj.nbmorphnormal != obj.nbmorphanim * obj.nbnormal)
        zt_obj3d_makenormpts(&obj);
}

void detachobj3d(zt_tobj3d& obj)
{
    if (obj.parentclass != nullptr && obj.parentclassdelete != nullptr)
        obj.parentclassdelete(obj.parentclass);
    obj.parentclass = nullptr;
    obj.parentclassdelete = nullptr;
}

// The progress window of a long operation: the message goes to the console, the bar moves to
// done x 256 / total whenever that changes and is full when the operation ends.
class progresswindow
{
public:
    explicit progresswindow(const char* message) : mMessage(message), mWindow(zt_winbox_installprogress(-1, -1))
    {
        zt_winbox_printconsol(message);
    }
    ~progresswindow()
    {
        zt_winbox_progress(mWindow, mMessage, 2, kProgressFull);
        zt_winbox_uninstallprogress(mWindow);
    }
    progresswindow(const progresswindow&) = delete;
    progresswindow& operator=(const progresswindow&) = delete;

    void step(int32_t done, int32_t total)
    {
        const int32_t value = total > 0 ? int32_t(int64_t(done) * kProgressFull / total) : 0;
        if (value == mValue)
            return;
        mValue = value;
        zt_winbox_progress(mWindow, mMessage, 2, value);
    }

private:
    const char* mMessage;
    zt_twbwindow* mWindow;
    int32_t mValue = -1;
};

struct tvec
{
    float x;
    float y;
    float z;
};

tvec sub(const tvec& a, const tvec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const tvec& a, const tvec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
tvec cross(const tvec& a, const tvec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit normal of the triangle; a zero-length one stays as it is.
tvec unitnormal(const tvec& p0, const tvec& p1, const tvec& p2)
{
    const tvec n = cross(sub(p1, p0), sub(p2, p1));
    const float length = std::sqrt(dot(n, n));
    return length == 0.0f ? n : tvec{n.x / length, n.y / length, n.z / length};
}

float distance2(const tvec& a, const tvec& b)
{
    const tvec d = sub(a, b);
    return dot(d, d);
}

// The corners of a face whose every corner lies in the corner array and names a point, else null.
const zt_tobj3dpointface* facecorners(const zt_tobj3d& obj, int32_t face)
{
    return zt_obj3d_getfacecorners(&obj, &obj.face[face], obj.nbpoint);
}

tvec cornerpoint(const zt_tobj3d& obj, const zt_tobj3dpointface& corner)
{
    const zt_tobj3dpoint& p = obj.pointsrc3d[corner.point];
    return {p.x, p.y, p.z};
}

// Collects one corner in the immediate front end: its stored point, baked colour and the texture
// coordinates of the first nbchannel channels.
void emitcorner(const zt_tobj3d& obj, const zt_tobj3dpointface& corner, int nbchannel)
{
    const tvec p = cornerpoint(obj, corner);
    zt_render_vertex(p.x, p.y, p.z, corner.color[1], corner.color[2], corner.color[3]);
    for (int c = 0; c < nbchannel; c++)
        zt_render_mapchannel(corner.u[c], corner.v[c]);
}

// Appends to the object a face of the collected polygon with the channels of the model face and
// its flag word; false when none was made. The model is a copy, as the face array moves. The
// object's run-time blocks are left for the caller to remake once (zt_obj3d_makepointer).
bool insertlike(zt_tscn3d* scene, int32_t index, zt_tobj3dface model)
{
    int32_t material[ZT_OBJ3D_CHANNELS], alpha[ZT_OBJ3D_CHANNELS], red[ZT_OBJ3D_CHANNELS];
    int32_t green[ZT_OBJ3D_CHANNELS], blue[ZT_OBJ3D_CHANNELS], render[ZT_OBJ3D_CHANNELS];
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        material[c] = static_cast<int32_t>(model.material[c]);
        alpha[c] = model.color[c][0];
        red[c] = model.color[c][1];
        green[c] = model.color[c][2];
        blue[c] = model.color[c][3];
        render[c] = model.render[c];
    }
    zt_render_abort();
    if (!zt_scn3d_appendobj3dface(scene, index, model.nbchannel, model.effectchannel, model.smoothinggroup, material,
                                  alpha, red, green, blue, render, int(model.flag & ZT_OBJ3D_FACETWOSIDED)))
        return false;
    zt_tobj3d& obj = scene->obj3d[index];
    obj.face[obj.nbface - 1].flag = model.flag;
    return true;
}

// Deletes the points no corner names; every corner's point index goes down by the number of
// deleted points below it.
void purgepoints(zt_tobj3d& obj)
{
    std::vector<bool> used(size_t(obj.nbpoint), false);
    for (int32_t k = 0; k < obj.nbpointface; k++)
        if (obj.pointface[k].point < uint32_t(obj.nbpoint))
            used[obj.pointface[k].point] = true;
    std::vector<uint32_t> below(size_t(obj.nbpoint) + 1, 0); // deleted points below each index
    int32_t kept = 0, keptnormal = 0;
    for (int32_t p = 0; p < obj.nbpoint; p++) {
        below[size_t(p) + 1] = below[size_t(p)] + (used[size_t(p)] ? 0 : 1);
        if (!used[size_t(p)])
            continue;
        obj.pointsrc3d[kept++] = obj.pointsrc3d[p];
        if (p < obj.nbnormal)
            obj.normalsrc[keptnormal++] = obj.normalsrc[p];
    }
    for (int32_t k = 0; k < obj.nbpointface; k++) {
        uint32_t& point = obj.pointface[k].point;
        point -= below[point < uint32_t(obj.nbpoint) ? point : uint32_t(obj.nbpoint)];
    }
    if (obj.nbnormal > keptnormal)
        zt_array_deleteblock(&obj.nbnormal, &obj.normalsrc, keptnormal, obj.nbnormal - keptnormal, kFile, __LINE__);
    if (obj.nbpoint > kept)
        zt_array_deleteblock(&obj.nbpoint, &obj.pointsrc3d, kept, obj.nbpoint - kept, kFile, __LINE__);
}

// Counts created or deleted faces and purges unused points every kPurgeFaces of them.
void countface(zt_tobj3d& obj, int32_t* count)
{
    if (++*count % kPurgeFaces == 0)
        purgepoints(obj);
}

// Splits every face of the object into the fan triangles of its corners, last face first.
void trianglifyobj3d(zt_tscn3d* scene, int32_t index)
{
    int32_t deleted = 0;
    bool inserted = false;
    for (int32_t f = scene->obj3d[index].nbface - 1; f >= 0; f--) {
        const zt_tobj3d& obj = scene->obj3d[index];
        const zt_tobj3dface face = obj.face[f];
        if (facecorners(obj, f) == nullptr || face.nbpointface < 3)
            continue;
        for (int32_t k = 0; k + 2 < face.nbpointface; k++) {
            const zt_tobj3d& o = scene->obj3d[index];
            const zt_tobj3dpointface* c = facecorners(o, f);
            zt_render_begin(zt_renderkind_onesided);
            for (int32_t corner : {int32_t(0), k + 1, k + 2})
                emitcorner(o, c[corner], ZT_OBJ3D_CHANNELS);
            inserted = insertlike(scene, index, face) || inserted;
        }
        zt_obj3d_deleteface(&scene->obj3d[index], f);
        countface(scene->obj3d[index], &deleted);
    }
    purgepoints(scene->obj3d[index]);
    if (inserted)
        zt_obj3d_makepointer(&scene->obj3d[index], scene);
}

// Polygon merging.
struct tmerge
{
    int32_t level;
    bool coplanar;
    float weld2;
};

tvec facenormal(const zt_tobj3d& obj, int32_t face)
{
    const zt_tobj3dpointface* c = facecorners(obj, face);
    return unitnormal(cornerpoint(obj, c[0]), cornerpoint(obj, c[1]), cornerpoint(obj, c[2]));
}

// Whether the two faces may become one polygon: corners, channel count, and every used
// channel's render mode, material and colour.
bool mergeable(const zt_tobj3d& obj, int32_t a, int32_t b)
{
    const zt_tobj3dface& fa = obj.face[a];
    const zt_tobj3dface& fb = obj.face[b];
    if (facecorners(obj, a) == nullptr || facecorners(obj, b) == nullptr || fa.nbpointface < 3 || fb.nbpointface < 3 ||
        fa.nbpointface + fb.nbpointface - 2 > kMaxCorners || fa.nbchannel != fb.nbchannel)
        return false;
    for (int c = 0; c < fa.nbchannel && c < ZT_OBJ3D_CHANNELS; c++)
        if (fa.render[c] != fb.render[c] || fa.material[c] != fb.material[c] || fa.color[c][0] != fb.color[c][0] ||
            fa.color[c][1] != fb.color[c][1] || fa.color[c][2] != fb.color[c][2] || fa.color[c][3] != fb.color[c][3])
            return false;
    return true;
}

// Two corners meet when their points lie within the welding size and their texture coordinates
// within kMapTolerance on every channel (unused channels count as 0).
bool cornersmeet(const zt_tobj3d& obj, const zt_tobj3dpointface& p, const zt_tobj3dpointface& q, int nbchannel,
                 float weld2)
{
    if (distance2(cornerpoint(obj, p), cornerpoint(obj, q)) > weld2)
        return false;
    for (int c = 0; c < nbchannel && c < ZT_OBJ3D_CHANNELS; c++)
        if (std::fabs(p.u[c] - q.u[c]) > kMapTolerance || std::fabs(p.v[c] - q.v[c]) > kMapTolerance)
            return false;
    return true;
}

// Whether edge i of a face of n corners is tried: every edge, or only the first and the last.
bool edgetried(int32_t i, int32_t n, bool all) { return all || i == 0 || i == n - 1; }

// The first edge pair (i of a, j of b) running along each other in opposite directions.
bool findedges(const zt_tobj3d& obj, int32_t a, int32_t b, const tmerge& m, int32_t* ei, int32_t* ej)
{
    const int32_t na = obj.face[a].nbpointface, nb = obj.face[b].nbpointface;
    const zt_tobj3dpointface* ca = facecorners(obj, a);
    const zt_tobj3dpointface* cb = facecorners(obj, b);
    const bool all = m.level == 0 || m.coplanar;
    const int nbchannel = obj.face[a].nbchannel;
    for (int32_t i = 0; i < na; i++) {
        if (!edgetried(i, na, all))
            continue;
        for (int32_t j = 0; j < nb; j++)
            if (edgetried(j, nb, all) && cornersmeet(obj, ca[i], cb[(j + 1) % nb], nbchannel, m.weld2) &&
                cornersmeet(obj, ca[(i + 1) % na], cb[j], nbchannel, m.weld2)) {
                *ei = i;
                *ej = j;
                return true;
            }
    }
    return false;
}

// The fan test. A polygon is drawn as its fan (0, k + 1, k + 2), whose turns (each twice a
// triangle's area along its normal) add up to the polygon's own, Newell's sums, whatever its shape.
// The fan covers the polygon once when no triangle of it turns against the polygon, that is when
// the fan's area along the polygon's normal is the polygon's: then no triangle takes back what
// another laid outside the polygon or over a part already covered. A merged polygon must also be
// flat enough, as the merge has always asked: every fan triangle with an area turns within
// kFanTolerance of the fan's first triangle or, where the first three corners lie on a line (a
// merged polygon has corners along its straight sides) and give no normal, of the polygon. Turns
// are taken in double, so that nearly straight corners keep their sign.
struct tturn
{
    double x;
    double y;
    double z;
};

tturn turn(const tvec& apex, const tvec& a, const tvec& b)
{
    const double ax = double(a.x) - apex.x, ay = double(a.y) - apex.y, az = double(a.z) - apex.z;
    const double bx = double(b.x) - apex.x, by = double(b.y) - apex.y, bz = double(b.z) - apex.z;
    return {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
}

double dot(const tturn& a, const tturn& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The cosine of the widest angle between the normals of a fan triangle and of the first one.
constexpr double kFanCosine = 1.0 - double(kFanTolerance) / 2.0;

// The polygon's normal, twice its area long: the sum of its fan's turns. Corner k of the n is
// corner(k).
template <typename Corners>
tturn polygonturn(const Corners& corner, int32_t n)
{
    tturn sum = {0.0, 0.0, 0.0};
    for (int32_t k = 1; k + 1 < n; k++) {
        const tturn t = turn(corner(0), corner(k), corner(k + 1));
        sum = {sum.x + t.x, sum.y + t.y, sum.z + t.z};
    }
    return sum;
}

double length(const tturn& t) { return std::sqrt(dot(t, t)); }

// Whether the fan from corner first covers the polygon of the given normal once, and, with flat,
// stays within kFanTolerance of its first triangle. When it fails, *blocking is the edge (named
// by its first corner) whose triangle turned away; that edge is tried first, so that the apexes
// it blocks fail at once (the edges at the apex make no triangle and never block).
template <typename Corners>
bool fanholds(const Corners& corner, int32_t n, int32_t first, const tturn& normal, bool flat, int32_t* blocking)
{
    if (!(length(normal) > 0.0))
        return false;
    const tvec apex = corner(first);
    tturn reference = turn(apex, corner((first + 1) % n), corner((first + 2) % n));
    if (!(length(reference) > 0.0))
        reference = normal;
    const double within = kFanCosine * length(reference);
    const auto away = [&](int32_t edge) {
        const tturn t = turn(apex, corner(edge), corner((edge + 1) % n));
        return !(dot(t, normal) >= 0.0) || (flat && !(dot(t, reference) >= within * length(t)));
    };
    if (away(*blocking))
        return false;
    for (int32_t k = 1; k + 1 < n; k++)
        if (away((first + k) % n)) {
            *blocking = (first + k) % n;
            return false;
        }
    return true;
}

// The corner from which the polygon's fan holds (as fanholds): corner 0, or with turning
// allowed the first one after it that does; -1 for none.
template <typename Corners>
int32_t fanapex(const Corners& corner, int32_t n, bool flat, bool turning)
{
    const tturn normal = polygonturn(corner, n);
    int32_t blocking = 0;
    for (int32_t first = 0; first < (turning ? n : 1); first++)
        if (fanholds(corner, n, first, normal, flat, &blocking))
            return first;
    return -1;
}

// The fan test on a new face, whose corners turn until it passes when a coplanar pair at a level
// other than 0 made it.
bool fanpasses(zt_tobj3d& obj, int32_t face, const tmerge& m)
{
    zt_tobj3dpointface* c = obj.pointface + obj.face[face].firstpointface;
    const int32_t n = obj.face[face].nbpointface;
    const auto corner = [&](int32_t k) { return cornerpoint(obj, c[k]); };
    const int32_t first = fanapex(corner, n, true, m.level != 0 && m.coplanar);
    if (first < 0)
        return false;
    std::rotate(c, c + first, c + n);
    return true;
}

// Ear cutting, for a polygon whose fan does not cover it: the polygon, seen along its normal,
// loses one ear at a time, a corner whose two neighbours see each other inside the polygon, as
// the triangle of the three.
struct tflat
{
    double u;
    double v;
};

double orient(const tflat& a, const tflat& b, const tflat& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

bool samepoint(const tflat& a, const tflat& b) { return a.u == b.u && a.v == b.v; }

// The corners in the plane of the two axes other than the normal's largest, taken in the order
// that makes the polygon turn counter-clockwise.
template <typename Corners>
std::vector<tflat> flatten(const Corners& corner, int32_t n, const tturn& normal)
{
    const double along[3] = {std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    const int axis = along[0] >= along[1] && along[0] >= along[2] ? 0 : along[1] >= along[2] ? 1 : 2;
    const double sign = (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) < 0.0 ? -1.0 : 1.0;
    std::vector<tflat> flat(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; k++) {
        const tvec p = corner(k);
        const double xyz[3] = {p.x, p.y, p.z};
        flat[size_t(k)] = {xyz[(axis + 1) % 3], sign * xyz[(axis + 2) % 3]};
    }
    return flat;
}

// Writes a triangle's corner numbers; answers where the next one goes.
int32_t* settriangle(int32_t* triangle, int32_t a, int32_t b, int32_t c)
{
    triangle[0] = a;
    triangle[1] = b;
    triangle[2] = c;
    return triangle + 3;
}

// The places of a polygon's corners (every corner at a place shares it), with the count of the
// reflex corners left at each, filed in a grid of about one place a cell over their box: the ear
// test asks for the places with reflex corners in an ear, and looks only at the cells the ear
// meets row by row (a long thin ear, as cutting a fan makes, meets few of its box's), or, when
// these outnumber the places with reflex corners, at those places. A corner that is no number
// has a place of its own, filed in the first cell.
class tplaces
{
public:
    explicit tplaces(const std::vector<tflat>& flat) : mPlaceOf(flat.size())
    {
        placecorners(flat);
        mReflex.assign(mPlace.size(), 0);
        mSlot.assign(mPlace.size(), -1);
        filegrid();
    }

    int32_t placeof(int32_t corner) const { return mPlaceOf[size_t(corner)]; }

    // One reflex corner more (delta 1) or less (-1) at the place.
    void addreflex(int32_t place, int32_t delta)
    {
        int32_t& count = mReflex[size_t(place)];
        count += delta;
        if (count == 1 && delta > 0) {
            mSlot[size_t(place)] = int32_t(mLive.size());
            mLive.push_back(place);
        } else if (count == 0) {
            const int32_t slot = mSlot[size_t(place)];
            mLive[size_t(slot)] = mLive.back();
            mSlot[size_t(mLive.back())] = slot;
            mLive.pop_back();
            mSlot[size_t(place)] = -1;
        }
    }

    // Whether a place with a reflex corner, other than the places of the triangle's corners
    // (named by their corners), lies in the triangle or on its sides.
    bool reflexin(int32_t a, int32_t b, int32_t c, const std::vector<tflat>& flat)
    {
        const std::array<tflat, 3> t = {flat[size_t(a)], flat[size_t(b)], flat[size_t(c)]};
        const std::array<int32_t, 3> own = {placeof(a), placeof(b), placeof(c)};
        const auto holds = [&](int32_t place) {
            const tflat& p = mPlace[size_t(place)];
            return mReflex[size_t(place)] > 0 && place != own[0] && place != own[1] && place != own[2] &&
                   orient(t[0], t[1], p) >= 0.0 && orient(t[1], t[2], p) >= 0.0 && orient(t[2], t[0], p) >= 0.0;
        };
        if (mLive.empty())
            return false;
        if (rowspans(t) > int64_t(mLive.size()))
            return std::any_of(mLive.begin(), mLive.end(), holds);
        for (const tspan& span : mSpans)
            for (int32_t u = span.u0; u <= span.u1; u++) {
                const size_t cell = size_t(span.row) * size_t(mSide) + size_t(u);
                if (std::any_of(mFiled.begin() + mFirst[cell], mFiled.begin() + mFirst[cell + 1], holds))
                    return true;
            }
        return false;
    }

private:
    // The cells from u0 to u1 of a row.
    struct tspan
    {
        int32_t row, u0, u1;
    };

    // The cells that the triangle meets, row by row, in mSpans, each row's widened by a cell on
    // either side against the rounding of the rows' bounds; answers how many. A triangle of no
    // area (a corner along a straight side) holds, as its sides are tested, every point of its
    // line: the cells along the line across the grid.
    int64_t rowspans(const std::array<tflat, 3>& t)
    {
        const bool line = orient(t[0], t[1], t[2]) == 0.0;
        const bool level = t[0].v == t[1].v && t[1].v == t[2].v;
        const int32_t low = line && !level ? 0 : cellof(std::min({t[0].v, t[1].v, t[2].v}), mLow.v, mCell.v);
        const int32_t high = line && !level ? mSide - 1 : cellof(std::max({t[0].v, t[1].v, t[2].v}), mLow.v, mCell.v);
        mSpans.clear();
        int64_t cells = 0;
        for (int32_t row = low; row <= high; row++) {
            const double bottom = mLow.v + row * mCell.v, top = bottom + mCell.v;
            std::array<double, 2> reach = {std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()};
            if (line)
                linereach(t, level, bottom, top, &reach);
            for (size_t k = 0; k < 3 && !line; k++)
                sidereach(t[k], t[(k + 1) % 3], bottom, top, &reach);
            if (!(reach[0] <= reach[1]))
                continue;
            const tspan span = {row, std::max(0, cellof(reach[0], mLow.u, mCell.u) - 1),
                                std::min(mSide - 1, cellof(reach[1], mLow.u, mCell.u) + 1)};
            mSpans.push_back(span);
            cells += span.u1 - span.u0 + 1;
        }
        return cells;
    }

    // Widens reach, the least and the most u, to u.
    static void widen(std::array<double, 2>* reach, double u)
    {
        (*reach)[0] = std::min((*reach)[0], u);
        (*reach)[1] = std::max((*reach)[1], u);
    }

    // Widens reach to the part of side p q between bottom and top.
    static void sidereach(const tflat& p, const tflat& q, double bottom, double top, std::array<double, 2>* reach)
    {
        const double low = std::min(p.v, q.v), high = std::max(p.v, q.v);
        if (high < bottom || low > top)
            return;
        if (p.v == q.v) {
            widen(reach, p.u);
            widen(reach, q.u);
            return;
        }
        for (const double v : {std::clamp(bottom, low, high), std::clamp(top, low, high)})
            widen(reach, p.u + (v - p.v) * (q.u - p.u) / (q.v - p.v));
    }

    // Widens reach to the part between bottom and top of the line of the triangle's corners: the
    // whole row when the line runs along it.
    static void linereach(const std::array<tflat, 3>& t, bool level, double bottom, double top,
                          std::array<double, 2>* reach)
    {
        const tflat& p = t[0];
        const tflat& q = samepoint(t[0], t[2]) ? t[1] : t[2];
        if (level) {
            widen(reach, -std::numeric_limits<double>::infinity());
            widen(reach, std::numeric_limits<double>::infinity());
            return;
        }
        for (const double v : {bottom, top})
            widen(reach, p.u + (v - p.v) * (q.u - p.u) / (q.v - p.v));
    }

    static bool finite(const tflat& p) { return std::isfinite(p.u) && std::isfinite(p.v); }

    // Numbers the places: the corners in order of their points, each new point a new place.
    void placecorners(const std::vector<tflat>& flat)
    {
        std::vector<int32_t> order(flat.size());
        for (size_t k = 0; k < order.size(); k++)
            order[k] = int32_t(k);
        const auto numbers =
            std::stable_partition(order.begin(), order.end(), [&](int32_t k) { return finite(flat[size_t(k)]); });
        std::sort(order.begin(), numbers, [&](int32_t i, int32_t j) {
            const tflat& p = flat[size_t(i)];
            const tflat& q = flat[size_t(j)];
            return p.u < q.u || (p.u == q.u && p.v < q.v);
        });
        for (auto k = order.begin(); k != order.end(); ++k) {
            if (k == order.begin() || k >= numbers || !samepoint(flat[size_t(*k)], mPlace.back()))
                mPlace.push_back(flat[size_t(*k)]);
            mPlaceOf[size_t(*k)] = int32_t(mPlace.size()) - 1;
        }
    }

    // The cell of a coordinate along one axis: held to the grid, the first for one that is no number.
    int32_t cellof(double x, double low, double cell) const
    {
        const double at = (x - low) / cell;
        return at >= 0.0 ? int32_t(std::min(at, double(mSide - 1))) : 0;
    }

    void filegrid()
    {
        tflat high = {0.0, 0.0};
        bool first = true;
        for (const tflat& p : mPlace) {
            if (!finite(p))
                continue;
            mLow = first ? p : tflat{std::min(mLow.u, p.u), std::min(mLow.v, p.v)};
            high = first ? p : tflat{std::max(high.u, p.u), std::max(high.v, p.v)};
            first = false;
        }
        mSide = std::max(1, int32_t(std::ceil(std::sqrt(double(mPlace.size())))));
        const auto width = [&](double extent) { return extent > 0.0 ? extent / mSide : 1.0; };
        mCell = {width(high.u - mLow.u), width(high.v - mLow.v)};
        std::vector<size_t> cells(mPlace.size()); // each place's cell
        mFirst.assign(size_t(mSide) * size_t(mSide) + 1, 0);
        for (size_t place = 0; place < mPlace.size(); place++) {
            const tflat& p = mPlace[place];
            cells[place] = size_t(cellof(p.v, mLow.v, mCell.v)) * size_t(mSide) + size_t(cellof(p.u, mLow.u, mCell.u));
            mFirst[cells[place] + 1]++;
        }
        for (size_t cell = 1; cell < mFirst.size(); cell++)
            mFirst[cell] += mFirst[cell - 1];
        mFiled.resize(mPlace.size());
        std::vector<int32_t> next(mFirst.begin(), mFirst.end() - 1);
        for (size_t place = 0; place < mPlace.size(); place++)
            mFiled[size_t(next[cells[place]]++)] = int32_t(place);
    }

    std::vector<tflat> mPlace;     // each place's point
    std::vector<int32_t> mPlaceOf; // each corner's place
    std::vector<int32_t> mReflex;  // the reflex corners left at each place
    std::vector<int32_t> mLive;    // the places with reflex corners left
    std::vector<int32_t> mSlot;    // each place's index in mLive, -1 for none
    tflat mLow = {0.0, 0.0};       // the grid's lowest corner
    tflat mCell = {1.0, 1.0};      // a cell's sides
    int32_t mSide = 1;             // the cells along either axis
    std::vector<int32_t> mFirst;   // each cell's first place in mFiled, and the end
    std::vector<int32_t> mFiled;   // the places, cell after cell
    std::vector<tspan> mSpans;     // the cells of the triangle asked for
};

// The corners left of a polygon being cut, as a ring.
class tearcutter
{
public:
    explicit tearcutter(std::vector<tflat> flat)
        : mFlat(std::move(flat)), mPlaces(mFlat), mPrev(mFlat.size()), mNext(mFlat.size()), mCut(mFlat.size(), 0),
          mReflex(mFlat.size(), 0), mLeft(int32_t(mFlat.size()))
    {
        const int32_t n = mLeft;
        for (int32_t k = 0; k < n; k++) {
            mPrev[size_t(k)] = (k + n - 1) % n;
            mNext[size_t(k)] = (k + 1) % n;
        }
        for (int32_t k = 0; k < n; k++)
            refresh(k);
    }

    // Cuts the corners off one by one: first every corner that makes no turn (see straighten),
    // then the first ear met walking round the ring, or, after a whole round without one (a
    // polygon that crosses itself), the corner reached. On a simple polygon the walk meets an ear
    // every two tries or so; once kEarTries a corner have failed (a polygon that crosses itself
    // has few ears or none), the corners are cut as they come, which holds the work to the square
    // of the corners.
    void cut(int32_t* triangles)
    {
        const int32_t n = mLeft;
        int32_t corner = 0, tried = 0;
        for (int32_t k = n - 1; k >= 0; k--)
            if (mCut[size_t(k)] == 0)
                corner = straighten(k, &triangles);
        int64_t tries = kEarTries * int64_t(n);
        while (mLeft > 3) {
            while (tried < mLeft && tries > 0 && !ear(corner)) {
                corner = mNext[size_t(corner)];
                tried++;
                tries--;
            }
            const int32_t a = mPrev[size_t(corner)];
            cutoff(corner, &triangles);
            corner = straighten(a, &triangles);
            tried = 0;
        }
        settriangle(triangles, mPrev[size_t(corner)], corner, mNext[size_t(corner)]);
    }

private:
    static constexpr int64_t kEarTries = 4;

    // Cuts off the corner as the triangle of it and its neighbours, whose turns change.
    void cutoff(int32_t k, int32_t** triangles)
    {
        const int32_t a = mPrev[size_t(k)], b = mNext[size_t(k)];
        *triangles = settriangle(*triangles, a, k, b);
        mNext[size_t(a)] = b;
        mPrev[size_t(b)] = a;
        mCut[size_t(k)] = 1;
        if (mReflex[size_t(k)] != 0)
            mPlaces.addreflex(mPlaces.placeof(k), -1);
        mLeft--;
        refresh(a);
        refresh(b);
    }

    // Files the corner's turn among the reflex corners of its place, or takes it out.
    void refresh(int32_t k)
    {
        const char now = reflex(k) ? 1 : 0;
        if (now != mReflex[size_t(k)])
            mPlaces.addreflex(mPlaces.placeof(k), now != 0 ? 1 : -1);
        mReflex[size_t(k)] = now;
    }

    // Whether the corner makes no turn of its own: it lies at the place of a neighbour, or the
    // ring turns straight back there (the tip of a spike of no width). Its triangle has no area,
    // and cutting it off leaves what the ring covers as it was; left on the ring, its second copy
    // of a place would hide from the ear test a part of the ring that an ear may not cover.
    bool turnsnot(int32_t k) const
    {
        const tflat& a = mFlat[size_t(mPrev[size_t(k)])];
        const tflat& b = mFlat[size_t(k)];
        const tflat& c = mFlat[size_t(mNext[size_t(k)])];
        return samepoint(a, b) || samepoint(b, c) ||
               (orient(a, b, c) == 0.0 && (b.u - a.u) * (c.u - b.u) + (b.v - a.v) * (c.v - b.v) < 0.0);
    }

    // Cuts off the corners that make no turn about corner k, which did not turn before: k itself,
    // then each one whose neighbour went (a spike folds up from its tip). Answers a corner left
    // there.
    int32_t straighten(int32_t k, int32_t** triangles)
    {
        while (mLeft > 3) {
            if (turnsnot(k)) {
                const int32_t a = mPrev[size_t(k)];
                cutoff(k, triangles);
                k = a;
            } else if (turnsnot(mNext[size_t(k)])) {
                cutoff(mNext[size_t(k)], triangles);
            } else {
                break;
            }
        }
        return k;
    }

    bool reflex(int32_t k) const
    {
        return orient(mFlat[size_t(mPrev[size_t(k)])], mFlat[size_t(k)], mFlat[size_t(mNext[size_t(k)])]) < 0.0;
    }

    // Whether the corner does not turn back and no reflex corner left lies in its triangle (one
    // at the place of a corner of it does not count).
    bool ear(int32_t k)
    {
        const int32_t a = mPrev[size_t(k)], c = mNext[size_t(k)];
        return orient(mFlat[size_t(a)], mFlat[size_t(k)], mFlat[size_t(c)]) >= 0.0 && !mPlaces.reflexin(a, k, c, mFlat);
    }

    std::vector<tflat> mFlat;
    tplaces mPlaces;
    std::vector<int32_t> mPrev, mNext;
    std::vector<char> mCut;
    std::vector<char> mReflex; // whether each corner left turns back, as filed in mPlaces
    int32_t mLeft;
};

// Builds the polygon of face a and face b joined along edge i of a and edge j of b.
void collectmerged(const zt_tobj3d& obj, int32_t a, int32_t b, int32_t i, int32_t j)
{
    const int32_t na = obj.face[a].nbpointface, nb = obj.face[b].nbpointface;
    const zt_tobj3dpointface* ca = facecorners(obj, a);
    const zt_tobj3dpointface* cb = facecorners(obj, b);
    const int nbchannel = obj.face[a].nbchannel;
    zt_render_begin(zt_renderkind_onesided);
    for (int32_t k = 0; k < i; k++)
        emitcorner(obj, ca[k], nbchannel);
    for (int32_t k = j + 1; k < nb; k++)
        emitcorner(obj, cb[k], nbchannel);
    for (int32_t k = 0; k < j; k++)
        emitcorner(obj, cb[k], nbchannel);
    for (int32_t k = i + 1; k < na; k++)
        emitcorner(obj, ca[k], nbchannel);
}

// Removes the last face, whose corners are the last ones, and the points from the given count on.
void droplast(zt_tobj3d& obj, int32_t points)
{
    const zt_tobj3dface last = obj.face[obj.nbface - 1];
    zt_array_deleteblock(&obj.nbpointface, &obj.pointface, int32_t(last.firstpointface), last.nbpointface, kFile,
                         __LINE__);
    zt_array_deletecell(&obj.nbface, &obj.face, obj.nbface - 1, kFile, __LINE__);
    zt_array_deleteblock(&obj.nbpoint, &obj.pointsrc3d, points, obj.nbpoint - points, kFile, __LINE__);
}

// Tries to merge faces a and b into a new last face; true when it was kept. A merged face that
// fails the fan test goes again with its corners and the points made for it; inserted is set
// once a face was appended.
bool mergepair(zt_tscn3d* scene, int32_t index, int32_t a, int32_t b, tmerge m, bool* inserted)
{
    const zt_tobj3d& obj = scene->obj3d[index];
    if (!mergeable(obj, a, b))
        return false;
    const float d2 = distance2(facenormal(obj, a), facenormal(obj, b));
    if (d2 >= kNormalTry)
        return false;
    m.coplanar = m.level == 1 && d2 < kCoplanar;
    int32_t i = 0, j = 0;
    if (!findedges(obj, a, b, m, &i, &j))
        return false;
    const int32_t points = obj.nbpoint;
    collectmerged(obj, a, b, i, j);
    if (!insertlike(scene, index, obj.face[a]))
        return false;
    *inserted = true;
    zt_tobj3d& merged = scene->obj3d[index];
    if (fanpasses(merged, merged.nbface - 1, m))
        return true;
    droplast(merged, points);
    return false;
}

// An open-addressed table of values by key: a power of two of slots, doubled when three quarters
// full, which answer in one or two reads without a block of their own for each key. The key
// kEmpty marks an empty slot and is never asked for.
template <typename Key, typename Value, const Key& kEmpty>
class ttable
{
public:
    void clear()
    {
        std::fill(mSlots.begin(), mSlots.end(), tslot{});
        mUsed = 0;
    }

    // The key's value, or null for none.
    Value* find(const Key& key)
    {
        if (mSlots.empty())
            return nullptr;
        tslot& slot = mSlots[probe(key)];
        return slot.key != kEmpty ? &slot.value : nullptr;
    }

    // The key's value, a new one (Value{}) when it had none; it holds until the next new key.
    Value& take(const Key& key)
    {
        if (4 * (mUsed + 1) > 3 * mSlots.size())
            grow();
        tslot& slot = mSlots[probe(key)];
        if (slot.key == kEmpty) {
            slot = {key, Value{}};
            mUsed++;
        }
        return slot.value;
    }

private:
    struct tslot
    {
        Key key = kEmpty;
        Value value{};
    };
    static constexpr size_t kFirstSlots = 64;

    static size_t hash(uint64_t v)
    {
        v = (v ^ (v >> 33)) * 0xFF51AFD7ED558CCDull;
        v = (v ^ (v >> 33)) * 0xC4CEB9FE1A85EC53ull;
        return size_t(v ^ (v >> 33));
    }
    static size_t hash(const std::array<int64_t, 3>& k)
    {
        uint64_t h = 0;
        for (int64_t v : k)
            h = (h ^ uint64_t(v)) * 0x9E3779B97F4A7C15ull;
        return size_t(h ^ (h >> 29));
    }

    // The slot of the key, or the empty slot where it would go; the table is never full.
    size_t probe(const Key& key) const
    {
        const size_t mask = mSlots.size() - 1;
        size_t at = hash(key) & mask;
        while (mSlots[at].key != kEmpty && mSlots[at].key != key)
            at = (at + 1) & mask;
        return at;
    }

    void grow()
    {
        std::vector<tslot> old(std::max(kFirstSlots, 2 * mSlots.size()));
        old.swap(mSlots);
        for (const tslot& slot : old)
            if (slot.key != kEmpty)
                mSlots[probe(slot.key)] = slot;
    }

    std::vector<tslot> mSlots;
    size_t mUsed = 0;
};

// The keys no cube and no pair of cubes has (cubes lie within a bound, and are numbered from 1).
constexpr std::array<int64_t, 3> kNoCube = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min(),
                                            std::numeric_limits<int64_t>::min()};
constexpr uint64_t kNoPair = std::numeric_limits<uint64_t>::max();

// The faces of an object filed by their edges, each under the pair of cubes its two corner
// points lie in: cubes of twice the welding size, so that a face that can be joined to face a
// along an edge, having an edge whose corners lie within the welding size of those of an edge of
// a taken the other way, is filed under a pair of the one to eight cubes that the box of that
// size around each of those corners meets (the box a little larger, for the rounding of the
// distances compared). A face with a corner point that is not finite (its distances compare as
// within any size) is near every face. The cubes are numbered as corners first reach them; each
// pair of them holds a chain of its faces in the order filed, which is the order of the faces, in
// one shared list. The walk of the faces near a face takes them in order from the chains of its
// edges, each face once, and drops the dead faces it meets at the head of a chain for good: a
// large object has many faces on few pairs of cubes when they lie on few points, and the walk
// stops at the first that joins.
class tfacecells
{
public:
    explicit tfacecells(float weld) : mReach(double(weld) * kMargin), mSize(2.0 * double(weld)) {}

    void clear()
    {
        mCubes.clear();
        mPairs.clear();
        mEntries.clear();
        mEverywhere = {};
        mCubeCount = 0;
    }

    void file(const zt_tobj3d& obj, int32_t face)
    {
        const zt_tobj3dpointface* c = facecorners(obj, face);
        const int32_t n = c != nullptr ? obj.face[face].nbpointface : 0;
        mIds.clear();
        for (int32_t k = 0; k < n; k++) {
            tkey low, high;
            if (!cellsof(obj.pointsrc3d[c[k].point], 0.0, &low, &high)) {
                append(&mEverywhere, face);
                return;
            }
            int32_t& id = mCubes.take(low);
            if (id == 0)
                id = ++mCubeCount;
            mIds.push_back(uint32_t(id));
        }
        for (int32_t k = 0; k < n; k++)
            append(&mPairs.take(pair(mIds[size_t(k)], mIds[size_t((k + 1) % n)])), face);
    }

    // Starts the walk of the faces near face a; false when every face is.
    bool start(const zt_tobj3d& obj, int32_t a)
    {
        mWalk.clear();
        mWalk.push_back({&mEverywhere, mEverywhere.first});
        const zt_tobj3dpointface* c = facecorners(obj, a);
        const int32_t n = c != nullptr ? obj.face[a].nbpointface : 0;
        mNearIds.clear();
        mNearFirst.assign(1, 0);
        for (int32_t k = 0; k < n; k++) {
            if (!nearcubes(obj.pointsrc3d[c[k].point]))
                return false;
            mNearFirst.push_back(int32_t(mNearIds.size()));
        }
        // Edge k of a runs from corner k to k + 1: a face joins it with an edge from near k + 1 to near k.
        for (int32_t k = 0; k < n; k++) {
            const int32_t to = k, from = (k + 1) % n;
            for (int32_t i = mNearFirst[size_t(from)]; i < mNearFirst[size_t(from) + 1]; i++)
                for (int32_t j = mNearFirst[size_t(to)]; j < mNearFirst[size_t(to) + 1]; j++)
                    if (tchain* chain = mPairs.find(pair(mNearIds[size_t(i)], mNearIds[size_t(j)])))
                        mWalk.push_back({chain, chain->first});
        }
        return true;
    }

    // The first live face after the given one that the walk holds, -1 for none.
    int32_t next(int32_t after, const std::vector<char>& dead)
    {
        int32_t best = -1;
        for (tcursor& cursor : mWalk) {
            const int32_t face = advance(&cursor, after, dead);
            if (face >= 0 && (best < 0 || face < best))
                best = face;
        }
        return best;
    }

private:
    using tkey = std::array<int64_t, 3>;
    // A chain of faces: its first and last entries, -1 for none.
    struct tchain
    {
        int32_t first = -1;
        int32_t last = -1;
    };
    struct tentry
    {
        int32_t face;
        int32_t next; // the entry filed after it in the same chain, -1 for none
    };
    // Where a walk stands in a chain; the chain holds while the walk lasts, as nothing is filed.
    struct tcursor
    {
        tchain* chain;
        int32_t entry;
    };
    // The reach of a corner, over the welding size.
    static constexpr double kMargin = 1.001;
    // Far cubes are held to a bound, which keeps them apart from their neighbours or together.
    static constexpr double kBound = 1099511627776.0; // 2^40

    static uint64_t pair(uint32_t from, uint32_t to) { return (uint64_t(from) << 32) | to; }

    // Adds the face at the end of the chain, unless it ends it already.
    void append(tchain* chain, int32_t face)
    {
        if (chain->last >= 0 && mEntries[size_t(chain->last)].face == face)
            return;
        mEntries.push_back({face, -1});
        const int32_t entry = int32_t(mEntries.size() - 1);
        (chain->last >= 0 ? mEntries[size_t(chain->last)].next : chain->first) = entry;
        chain->last = entry;
    }

    // Moves the cursor on to the first live face after the given one, -1 for none, which it
    // answers; a dead face at the head of the chain leaves the chain.
    int32_t advance(tcursor* cursor, int32_t after, const std::vector<char>& dead)
    {
        for (; cursor->entry >= 0; cursor->entry = mEntries[size_t(cursor->entry)].next) {
            const int32_t face = mEntries[size_t(cursor->entry)].face;
            if (dead[size_t(face)] != 0 && cursor->entry == cursor->chain->first)
                cursor->chain->first = mEntries[size_t(cursor->entry)].next;
            else if (face > after && dead[size_t(face)] == 0)
                return face;
        }
        if (cursor->chain->first < 0)
            cursor->chain->last = -1;
        return -1;
    }

    // Appends the numbers of the cubes holding corners that the box of the reach around the point
    // meets; false for a point that is not finite.
    bool nearcubes(const zt_tobj3dpoint& p)
    {
        tkey low, high;
        if (!cellsof(p, mReach, &low, &high))
            return false;
        for (int64_t x = low[0]; x <= high[0]; x++)
            for (int64_t y = low[1]; y <= high[1]; y++)
                for (int64_t z = low[2]; z <= high[2]; z++)
                    if (const int32_t* id = mCubes.find({x, y, z}))
                        mNearIds.push_back(uint32_t(*id));
        return true;
    }

    double cellat(double coordinate) const
    {
        const double cell = mSize > 0.0 && std::isfinite(mSize) ? std::floor(coordinate / mSize) : 0.0;
        return std::clamp(cell, -kBound, kBound);
    }

    // The cubes the box of a finite point give or take reach meets, from low to high; false for
    // a point that is not finite. Without a usable size every point shares one cube.
    bool cellsof(const zt_tobj3dpoint& p, double reach, tkey* low, tkey* high) const
    {
        const float xyz[3] = {p.x, p.y, p.z};
        for (size_t a = 0; a < 3; a++) {
            if (!std::isfinite(xyz[a]))
                return false;
            (*low)[a] = int64_t(cellat(double(xyz[a]) - reach));
            (*high)[a] = int64_t(cellat(double(xyz[a]) + reach));
        }
        return true;
    }

    double mReach;
    double mSize;
    ttable<tkey, int32_t, kNoCube> mCubes;    // each cube holding a corner, numbered from 1
    ttable<uint64_t, tchain, kNoPair> mPairs; // the chain of each pair of cubes that an edge runs between
    tchain mEverywhere;              // the faces near every face
    std::deque<tentry> mEntries;     // in chunks: it grows without a second copy of what it holds
    int32_t mCubeCount = 0;
    std::vector<uint32_t> mIds;      // the cubes of the corners of the face being filed
    std::vector<uint32_t> mNearIds;  // the cubes near each corner of the face walked from ...
    std::vector<int32_t> mNearFirst; // ... those of corner k from mNearFirst[k] on
    std::vector<tcursor> mWalk;
};

// The polygon merging of one object: for face a = 0, 1, ... and face b = a + 1, ... the first
// pair that merges is replaced by its merged face, appended last, and the search goes on from
// the face before a. Only the faces near a (filed under an edge of a taken the other way) are
// tried as b, in order, until one merges: the others cannot share an edge with it. A merged face is only taken out of the list of live faces, which keeps the faces' order,
// so that no merge moves the arrays; the dead faces go with the corners only they had and the
// points no corner names once their corners outnumber the live ones, and at the end.
class tmerging
{
public:
    tmerging(zt_tscn3d* scene, int32_t index, const tmerge& m)
        : mScene(scene), mIndex(index), mMerge(m), mCells(std::sqrt(m.weld2))
    {
        relink();
    }

    void run()
    {
        for (int32_t a = mFirst; a >= 0;)
            a = mergeface(a);
        if (mDeadCorners > 0)
            compact(-1);
        else
            purgepoints(obj());
        if (mInserted)
            zt_obj3d_makepointer(&obj(), mScene);
    }

private:
    // Fewest dead corners removed at once.
    static constexpr int64_t kCompactCorners = 8192;

    zt_tobj3d& obj() { return mScene->obj3d[mIndex]; }

    // Tries a with the live faces after it that lie near it, in order; the face to go on with.
    int32_t mergeface(int32_t a)
    {
        const bool near = mCells.start(obj(), a);
        for (int32_t b = a; (b = near ? mCells.next(b, mDead) : mNext[size_t(b)]) >= 0;) {
            if (!mergepair(mScene, mIndex, a, b, mMerge, &mInserted))
                continue;
            kill(b);
            const int32_t before = mPrev[size_t(a)];
            kill(a);
            appendlive();
            const int32_t next = before >= 0 ? before : mFirst;
            return mDeadCorners >= kCompactCorners && mDeadCorners > mLiveCorners ? compact(next) : next;
        }
        return mNext[size_t(a)];
    }

    int64_t cornersof(int32_t face) { return obj().face[face].nbpointface; }

    void kill(int32_t face)
    {
        const int32_t prev = mPrev[size_t(face)], next = mNext[size_t(face)];
        (prev >= 0 ? mNext[size_t(prev)] : mFirst) = next;
        (next >= 0 ? mPrev[size_t(next)] : mLast) = prev;
        mDead[size_t(face)] = 1;
        mDeadCorners += cornersof(face);
        mLiveCorners -= cornersof(face);
    }

    // The last face joins the live faces at their end.
    void appendlive()
    {
        const int32_t face = obj().nbface - 1;
        mNext.push_back(-1);
        mPrev.push_back(mLast);
        mDead.push_back(0);
        (mLast >= 0 ? mNext[size_t(mLast)] : mFirst) = face;
        mLast = face;
        mLiveCorners += cornersof(face);
        mCells.file(obj(), face);
    }

    // Every face live, listed in order and filed.
    void relink()
    {
        const int32_t count = obj().nbface;
        mNext.resize(size_t(count));
        mPrev.resize(size_t(count));
        mDead.assign(size_t(count), 0);
        mCells.clear();
        mLiveCorners = 0;
        mDeadCorners = 0;
        for (int32_t f = 0; f < count; f++) {
            mNext[size_t(f)] = f + 1 < count ? f + 1 : -1;
            mPrev[size_t(f)] = f - 1;
            mLiveCorners += cornersof(f);
            mCells.file(obj(), f);
        }
        mFirst = count > 0 ? 0 : -1;
        mLast = count - 1;
    }

    // Removes the dead faces, the corners that only dead faces had and the points no corner
    // names; answers the new index of the face keep (-1 for none). The corners keep their order
    // and each live face its first corner less the corners removed below it, as deleting the
    // faces one by one leaves them.
    int32_t compact(int32_t keep)
    {
        zt_tobj3d& o = obj();
        std::vector<uint8_t> owner(size_t(o.nbpointface) + 1, 0); // 1: a dead face's, 2: a live face's
        for (int32_t f = 0; f < o.nbface; f++) {
            const int64_t first = o.face[f].firstpointface;
            const int64_t end = std::min<int64_t>(first + o.face[f].nbpointface, o.nbpointface);
            for (int64_t k = first; k < end; k++)
                owner[size_t(k)] |= mDead[size_t(f)] ? 1 : 2;
        }
        std::vector<char> cornergone(size_t(o.nbpointface), 0);
        for (int32_t k = 0; k < o.nbpointface; k++)
            cornergone[size_t(k)] = owner[size_t(k)] == 1 ? 1 : 0;
        const int32_t kept = keep >= 0 && keep < o.nbface && !mDead[size_t(keep)]
                                 ? keep - int32_t(std::count_if(mDead.begin(), mDead.begin() + keep,
                                                                [](char dead) { return dead != 0; }))
                                 : -1;
        zt_obj3d_removemarked(&o, cornergone, mDead);
        purgepoints(o);
        relink();
        return kept;
    }

    zt_tscn3d* mScene;
    int32_t mIndex;
    tmerge mMerge;
    tfacecells mCells;
    std::vector<int32_t> mNext, mPrev; // the list of live faces, -1 at its ends
    std::vector<char> mDead;
    int32_t mFirst = -1, mLast = -1;
    int64_t mLiveCorners = 0, mDeadCorners = 0;
    bool mInserted = false;
};

// The box of the face's corners (object position added): its centre, and the half extents of
// the corners around the given centre, or around the box's own centre for null.
void facereach(const zt_tobj3d& obj, const zt_tobj3dpointface* c, int32_t n, const tvec* centre, tvec* reach,
               tvec* boxcentre)
{
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int32_t k = 0; k < n; k++) {
        const zt_tobj3dpoint& p = obj.pointsrc3d[c[k].point];
        const float w[3] = {p.x + obj.pos[0], p.y + obj.pos[1], p.z + obj.pos[2]};
        for (int a = 0; a < 3; a++) {
            lo[a] = k == 0 ? w[a] : std::fmin(lo[a], w[a]);
            hi[a] = k == 0 ? w[a] : std::fmax(hi[a], w[a]);
        }
    }
    *boxcentre = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
    const tvec o = centre != nullptr ? *centre : *boxcentre;
    const float around[3] = {o.x, o.y, o.z};
    float r[3];
    for (int a = 0; a < 3; a++)
        r[a] = std::fmax(std::fabs(lo[a] - around[a]), std::fabs(hi[a] - around[a]));
    *reach = {r[0], r[1], r[2]};
}

// The mode without the alpha it lacks: an opaque colour needs no transparency, a picture without
// alpha no binary or alpha blending.
int cleanmode(int mode, bool opaque, bool alpha)
{
    switch (mode) {
    case kMapTrans: return opaque ? kMap : mode;
    case kGouraudMapTrans: return opaque ? kGouraudMap : mode;
    case kMapBinary: return alpha ? mode : kMap;
    case kMapAlpha: return alpha ? mode : (opaque ? kMap : kMapTrans);
    case kGouraudMapBinary: return alpha ? mode : kGouraudMap;
    case kGouraudMapAlpha: return alpha ? mode : (opaque ? kGouraudMap : kGouraudMapTrans);
    default: return mode;
    }
}

// Exchanges the indices i and j wherever the hierarchy names them.
void swapindex(int32_t& value, int32_t i, int32_t j)
{
    if (value == i)
        value = j;
    else if (value == j)
        value = i;
}

void swapobj3dindices(zt_tscn3d* scene, int32_t i, int32_t j)
{
    for (int32_t r = 0; r < scene->nbroot; r++)
        swapindex(scene->root[r], i, j);
    for (int32_t k = 0; k < scene->nbobj3d; k++) {
        zt_tobj3d& obj = scene->obj3d[k];
        swapindex(obj.parent, i, j);
        for (int32_t c = 0; c < obj.nbchild; c++)
            swapindex(obj.child[c], i, j);
    }
}

// Composes the keys of the object with its parent's (the parent's last key past its end), then
// goes on with its children; the depth bound ends a cycle in bad data.
void unhierarchy(zt_tscn3d* scene, int32_t index, int32_t depth)
{
    if (!isobj3d(scene, index) || depth > scene->nbobj3d)
        return;
    zt_tobj3d& obj = scene->obj3d[index];
    if (isobj3d(scene, obj.parent) && scene->obj3d[obj.parent].nbquaternanim > 0) {
        const zt_tobj3d& parent = scene->obj3d[obj.parent];
        for (int32_t k = 0; k < obj.nbquaternanim; k++) {
            const zt_teng3dquatern& pk = parent.quaternanim[k < parent.nbquaternanim ? k : parent.nbquaternanim - 1];
            zt_teng3dquatern ck = obj.quaternanim[k];
            zt_teng3dquatern key = ck;
            zt_eng3d_mulquatern(&ck, &pk, &key);
            zt_teng3dmatrix rotation;
            zt_eng3d_quaterntomatrix(&pk, &rotation);
            zt_eng3d_transform3d(&rotation, &key.x, &key.y, &key.z, ck.x, ck.y, ck.z);
            key.x += pk.x;
            key.y += pk.y;
            key.z += pk.z;
            zt_obj3d_setindexedquaternanim(&obj, k, &key);
        }
    }
    for (int32_t c = 0; c < scene->obj3d[index].nbchild; c++)
        unhierarchy(scene, scene->obj3d[index].child[c], depth + 1);
}

// Appends a copy of every source object, its hierarchy indices raised by the old object count.
void appendobjects(zt_tscn3d* scene, const zt_tscn3d* source)
{
    const int32_t old = scene->nbobj3d;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        detachobj3d(scene->obj3d[i]);
    for (int32_t i = 0; i < source->nbobj3d; i++) {
        zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, scene->nbobj3d, kFile, __LINE__);
        if (obj == nullptr)
            break;
        zt_scn3d_copyobj3drecord(obj, &source->obj3d[i]);
        if (obj->parent != -1)
            obj->parent += old;
        for (int32_t c = 0; c < obj->nbchild; c++)
            obj->child[c] += old;
    }
    for (int32_t r = 0; r < source->nbroot; r++)
        if (isobj3d(scene, source->root[r] + old))
            append(&scene->nbroot, &scene->root, source->root[r] + old);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);
}

const char* picturename(const zt_tmaterial3d& material)
{
    return material.bitmap != nullptr ? material.bitmap->name : nullptr;
}

// Destination materials named like a source material take a copy of its picture.
void replacepictures(zt_tscn3d* scene, const zt_tscn3d* source)
{
    for (int32_t s = 0; s < source->nbmaterial; s++) {
        const char* name = picturename(source->material[s]);
        zt_tmaterial3d* material = zt_scn3d_getnamedmaterial3d(scene, name);
        if (material != nullptr)
            zt_scn3d_replacematerial3d(scene, zt_bitmap_copy(source->material[s].bitmap),
                                       zt_scn3d_getmaterial3dindex(scene, material));
    }
}

// The destination material of source material s: the one named like it, else a new one.
int32_t destinationmaterial(zt_tscn3d* scene, const zt_tscn3d* source, int32_t s)
{
    const zt_tmaterial3d& material = source->material[s];
    zt_tmaterial3d* named = zt_scn3d_getnamedmaterial3d(scene, picturename(material));
    if (named != nullptr)
        return zt_scn3d_getmaterial3dindex(scene, named);
    return zt_scn3d_insertmaterial3d(scene, zt_bitmap_copy(material.bitmap), zt_material3d_getcompression(&material));
}

// Every channel of the faces of the objects from first on names the destination material of
// the source material it named.
void remapmaterials(zt_tscn3d* scene, const zt_tscn3d* source, int32_t first)
{
    std::vector<int32_t> map(size_t(source->nbmaterial), -1);
    for (int32_t i = first; i < scene->nbobj3d; i++)
        for (int32_t f = 0; f < scene->obj3d[i].nbface; f++)
            for (uint32_t& m : scene->obj3d[i].face[f].material) {
                const uint32_t s = clampmaterial(m, source->nbmaterial);
                if (map[s] < 0)
                    map[s] = destinationmaterial(scene, source, int32_t(s));
                m = uint32_t(map[s]);
            }
}

void mergescene(zt_tscn3d* scene, const zt_tscn3d* source)
{
    const int32_t old = scene->nbobj3d;
    appendobjects(scene, source);
    if (source->nbmaterial > 0 && source->nbobj3d > 0) {
        replacepictures(scene, source);
        remapmaterials(scene, source, old);
    }
    zt_scn3d_insertcameraanimarray(scene, scene->nbcameraanim, source->nbcameraanim, source->cameraanim);
    zt_scn3d_updatenbmaxanim(scene);
}

// The largest set of faces whose centres lie within the distance of a seed face's centre: seed 0,
// or every face in turn.
std::vector<int32_t> nearfaces(const zt_tobj3d& obj, float distance, bool everyseed)
{
    std::vector<tvec> centre(size_t(obj.nbface));
    for (int32_t f = 0; f < obj.nbface; f++)
        zt_obj3d_getfacecenter(&obj, f, &centre[size_t(f)].x, &centre[size_t(f)].y, &centre[size_t(f)].z);
    std::vector<int32_t> best;
    const int32_t seeds = everyseed ? obj.nbface : (obj.nbface > 0 ? 1 : 0);
    for (int32_t s = 0; s < seeds; s++) {
        std::vector<int32_t> near;
        for (int32_t f = 0; f < obj.nbface; f++)
            if (distance2(centre[size_t(f)], centre[size_t(s)]) <= distance * distance)
                near.push_back(f);
        if (near.size() > best.size())
            best = near;
    }
    return best;
}

void settlepart(zt_tobj3d* obj)
{
    zt_obj3d_weld(obj);
    zt_obj3d_centerpivot(obj);
}

// Moves the faces of the set from the object into a new copy named after it with the part
// number; false when no copy could be made.
bool splitpart(zt_tscn3d* scene, int32_t index, const std::vector<int32_t>& part, int32_t number)
{
    const int32_t copy = scene->nbobj3d;
    zt_scn3d_copyobj3d(scene, index);
    if (scene->nbobj3d == copy)
        return false;
    char name[ZT_STR_SIZE];
    zt_str_copy(name, scene->obj3d[index].name);
    zt_str_append(name, "_exploded");
    zt_str_appenddec(name, number);
    zt_obj3d_setname(&scene->obj3d[copy], name);
    std::vector<bool> inpart(size_t(scene->obj3d[index].nbface), false);
    for (int32_t f : part)
        inpart[size_t(f)] = true;
    for (int32_t f = int32_t(inpart.size()) - 1; f >= 0; f--)
        zt_obj3d_deleteface(inpart[size_t(f)] ? &scene->obj3d[index] : &scene->obj3d[copy], f);
    settlepart(&scene->obj3d[copy]);
    return true;
}
} // namespace

void zt_scn3d_check(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d;) {
        if (scene->obj3d[i].nbface <= 0 || scene->obj3d[i].nbpoint <= 0)
            zt_scn3d_deleteobj3d(scene, i);
        else
            i++;
    }
    zt_scn3d_purgematerial3d(scene);
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        zt_material3d_check(&scene->material[i]);
    if (scene->nbmaterial == 0)
        zt_scn3d_insertmaterial3d(scene, nullpicture(), 1);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; f < obj.nbface; f++)
            repairface(obj.face[f], scene->nbmaterial);
        repairnormals(obj);
        zt_obj3d_makesphere(&obj);
        if (obj.nbquaternanim > 0 || obj.nbmorphanim > 0)
            zt_octree_drop(&obj.octree);
        zt_obj3d_makepointer(&obj, scene);
    }
    zt_scn3d_updatenbmaxanim(scene);
}

void zt_scn3d_linkobj3d(zt_tscn3d* scene, int32_t child, int32_t parent)
{
    if (!isobj3d(scene, child) || parent < -1 || parent >= scene->nbobj3d || child == parent ||
        (parent >= 0 && zt_scn3d_isparentobj3d(scene, parent, child)))
        return;
    zt_scn3d_unlinkobj3d(scene, child);
    if (parent == -1)
        return;
    removefirst(&scene->nbroot, &scene->root, child);
    append(&scene->obj3d[parent].nbchild, &scene->obj3d[parent].child, child);
    scene->obj3d[child].parent = parent;
}

void zt_scn3d_unlinkobj3d(zt_tscn3d* scene, int32_t index)
{
    if (!isobj3d(scene, index))
        return;
    zt_tobj3d& obj = scene->obj3d[index];
    if (isobj3d(scene, obj.parent)) {
        zt_tobj3d& parent = scene->obj3d[obj.parent];
        removefirst(&parent.nbchild, &parent.child, index);
        append(&scene->nbroot, &scene->root, index);
    } else if (!holds(scene->nbroot, scene->root, index)) {
        append(&scene->nbroot, &scene->root, index);
    }
    obj.parent = -1;
}

// The walk stops after as many steps as there are objects, so that a parent cycle ends it.
int zt_scn3d_isparentobj3d(const zt_tscn3d* scene, int32_t a, int32_t b)
{
    if (!isobj3d(scene, a) || !isobj3d(scene, b) || a == b)
        return 0;
    int32_t p = scene->obj3d[a].parent;
    for (int32_t steps = 0; isobj3d(scene, p) && steps < scene->nbobj3d; steps++) {
        if (p == b)
            return 1;
        p = scene->obj3d[p].parent;
    }
    return 0;
}

void zt_scn3d_rebuildnormal(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if ((obj.flag & kNormalFlags) != 0)
            zt_obj3d_makenormpts(&obj);
        else
            zt_obj3d_deletenormpts(&obj);
        zt_obj3d_makepointer(&obj, scene);
    }
}

// Render modes that blend with a missing alpha are turned into the modes that do without it: a
// fully opaque colour needs no colour alpha, a picture without alpha no texture alpha.
void zt_scn3d_cleanupfacematerial(zt_tscn3d* scene)
{
    if (scene == nullptr || scene->nbmaterial <= 0)
        return;
    progresswindow progress("Cleaning face materials...");
    std::vector<bool> alpha(size_t(scene->nbmaterial));
    for (int32_t m = 0; m < scene->nbmaterial; m++)
        alpha[size_t(m)] = zt_bitmap_isalphapresent(scene->material[m].bitmap) != 0;
    int32_t errors = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        progress.step(i, scene->nbobj3d);
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; f < obj.nbface; f++)
            for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
                zt_tobj3dface& face = obj.face[f];
                face.material[c] = clampmaterial(face.material[c], scene->nbmaterial);
                const int mode = cleanmode(face.render[c], face.color[c][0] == 255, alpha[face.material[c]]);
                if (mode == face.render[c])
                    continue;
                face.render[c] = static_cast<uint8_t>(mode);
                updatesorted(face);
                errors++;
            }
    }
    zt_vektools_printint("Number of face error found", errors);
}

void* zt_scn3d_insertoctreecallback(float* x, float* y, float* z, float* radius, int32_t* index, void* object,
                                    int32_t mode, float cx, float cy, float cz)
{
    const auto* obj = static_cast<const zt_tobj3d*>(object);
    if (radius == nullptr || obj == nullptr || index == nullptr || *index < 0)
        return nullptr;
    const tvec centre = {cx, cy, cz};
    for (int32_t f = *index; f < obj->nbface; f++) {
        const zt_tobj3dpointface* c = facecorners(*obj, f);
        const int32_t n = obj->face[f].nbpointface;
        if (c == nullptr || n <= 0) {
            if (mode != ZT_OCTREE_SEARCH)
                return nullptr;
            continue;
        }
        tvec reach{}, boxcentre{};
        facereach(*obj, c, n, mode == ZT_OCTREE_SEARCH ? &centre : nullptr, &reach, &boxcentre);
        // Asked this way round, a reach that is not a number (a face of such points) lies outside.
        if (mode == ZT_OCTREE_SEARCH && !(reach.x <= *x && reach.y <= *y && reach.z <= *z))
            continue;
        if (mode == ZT_OCTREE_POSITION)
            reach = boxcentre;
        else if (mode == ZT_OCTREE_SEARCH || mode == ZT_OCTREE_SIZE)
            *radius = std::sqrt(dot(reach, reach));
        else
            return nullptr;
        *x = reach.x;
        *y = reach.y;
        *z = reach.z;
        *index = f;
        return &obj->face[f];
    }
    return nullptr;
}

void zt_scn3d_insertoctree(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_scn3d_sortobj3d(scene);
    progresswindow progress("Creating octree...");
    const float minsize = zt_field_getnamedkeyfloat(zt_sys_getfield(), "quindral_octreedepth", -1);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        progress.step(i, scene->nbobj3d);
        zt_tobj3d& obj = scene->obj3d[i];
        zt_octree_drop(&obj.octree);
        if (obj.nbquaternanim > 0 || obj.nbmorphanim > 0)
            continue;
        zt_toctree* octree = zt_octree_new(zt_scn3d_insertoctreecallback, &obj, obj.pos[0] + obj.spherepos[0],
                                           obj.pos[1] + obj.spherepos[1], obj.pos[2] + obj.spherepos[2], obj.size[0],
                                           obj.size[1], obj.size[2], minsize);
        if (octree == nullptr)
            continue;
        obj.octree = *octree;
        zt_mem_deallocdebug(octree, kFile, __LINE__);
        zt_obj3d_makepointer(&obj, scene);
    }
}

void zt_scn3d_deleteoctree(zt_tscn3d* scene)
{
    for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++)
        zt_octree_drop(&scene->obj3d[i].octree);
}

void zt_scn3d_trianglify(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    {
        progresswindow progress("Trianglifying...");
        for (int32_t i = 0; i < scene->nbobj3d; i++) {
            progress.step(i, scene->nbobj3d);
            zt_octree_drop(&scene->obj3d[i].octree);
            if (scene->obj3d[i].nbmorphanim == 0)
                trianglifyobj3d(scene, i);
        }
    }
    zt_scn3d_weld(scene);
}

void zt_scn3d_ngonify(zt_tscn3d* scene, int32_t level)
{
    if (scene == nullptr)
        return;
    {
        progresswindow progress("Ngonifying...");
        const float weld = zt_eng3d_getweldingsize();
        const tmerge m = {level, false, weld * weld};
        for (int32_t i = 0; i < scene->nbobj3d; i++) {
            progress.step(i, scene->nbobj3d);
            if (scene->obj3d[i].nbmorphanim > 0)
                continue;
            zt_octree_drop(&scene->obj3d[i].octree);
            tmerging(scene, i, m).run();
        }
    }
    zt_scn3d_weld(scene);
}

void zt_scn3d_splitpolygon(const float* corners, int32_t n, int32_t* triangles)
{
    if (n < 3)
        return;
    const auto corner = [corners](int32_t k) { return tvec{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]}; };
    const tturn normal = polygonturn(corner, n);
    if (fanapex(corner, n, false, false) == 0 || !(length(normal) > 0.0)) {
        for (int32_t k = 0; k + 2 < n; k++)
            triangles = settriangle(triangles, 0, k + 1, k + 2);
        return;
    }
    tearcutter(flatten(corner, n, normal)).cut(triangles);
}

int zt_scn3d_sortobj3dcb(void* a, void* b, void* user)
{
    auto* scene = static_cast<zt_tscn3d*>(user);
    const auto* oa = static_cast<const zt_tobj3d*>(a);
    const auto* ob = static_cast<const zt_tobj3d*>(b);
    if (oa->nbface <= 0 || ob->nbface <= 0)
        return 0;
    const zt_tobj3dface& fa = oa->face[0];
    const zt_tobj3dface& fb = ob->face[0];
    if (!(fa.material[0] > fb.material[0] || (fa.material[0] == fb.material[0] && fa.render[0] > fb.render[0])))
        return 0;
    if (scene != nullptr)
        swapobj3dindices(scene, int32_t(oa - scene->obj3d), int32_t(ob - scene->obj3d));
    return 1;
}

void zt_scn3d_sortobj3d(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        detachobj3d(scene->obj3d[i]);
        zt_obj3d_sortface(&scene->obj3d[i]);
    }
    zt_tobj3d temporary{};
    zt_array_bubblesort(scene->nbobj3d, scene->obj3d, sizeof(zt_tobj3d), zt_scn3d_sortobj3dcb, &temporary, scene);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);
}

int32_t zt_scn3d_getnbparentobj3d(const zt_tscn3d* scene) { return scene != nullptr ? scene->nbroot : 0; }

int32_t zt_scn3d_getindexedparentobj3d(const zt_tscn3d* scene, int32_t position)
{
    if (scene == nullptr || position < 0 || position >= scene->nbroot)
        return -1;
    return scene->root[position];
}

int32_t zt_scn3d_getnbobj3d(const zt_tscn3d* scene) { return scene != nullptr ? scene->nbobj3d : 0; }

zt_tobj3d* zt_scn3d_getindexedobj3d(zt_tscn3d* scene, int32_t index)
{
    return isobj3d(scene, index) ? &scene->obj3d[index] : nullptr;
}

zt_tobj3d* zt_scn3d_getnamedobj3d(zt_tscn3d* scene, const char* name)
{
    for (int32_t i = 0; scene != nullptr && name != nullptr && i < scene->nbobj3d; i++)
        if (zt_str_cmpcase(scene->obj3d[i].name, name) == 0)
            return &scene->obj3d[i];
    return nullptr;
}

int32_t zt_scn3d_getobj3dindex(zt_tscn3d* scene, const zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr)
        return 0;
    return zt_array_getcellindex(scene->nbobj3d, scene->obj3d, sizeof(zt_tobj3d), obj);
}

int32_t zt_scn3d_getobj3dparent(const zt_tscn3d* scene, int32_t index)
{
    return isobj3d(scene, index) ? scene->obj3d[index].parent : -1;
}

int32_t zt_scn3d_getobj3dnbchild(const zt_tscn3d* scene, int32_t index)
{
    if (index == -1)
        return zt_scn3d_getnbparentobj3d(scene);
    return isobj3d(scene, index) ? scene->obj3d[index].nbchild : 0;
}

int32_t zt_scn3d_getobj3dchild(const zt_tscn3d* scene, int32_t index, int32_t n)
{
    if (scene == nullptr || n < 0 || (index != -1 && !isobj3d(scene, index)))
        return -1;
    const int32_t count = index == -1 ? scene->nbroot : scene->obj3d[index].nbchild;
    const int32_t* list = index == -1 ? scene->root : scene->obj3d[index].child;
    return n < count ? list[n] : 0;
}

void zt_scn3d_unhierarchyquatern(zt_tscn3d* scene)
{
    for (int32_t r = 0; scene != nullptr && r < scene->nbroot; r++) {
        const int32_t root = scene->root[r];
        for (int32_t c = 0; isobj3d(scene, root) && c < scene->obj3d[root].nbchild; c++)
            zt_scn3d_unhierarchyquaterncb(scene, scene->obj3d[root].child[c]);
    }
}

void zt_scn3d_unhierarchyquaterncb(zt_tscn3d* scene, int32_t index) { unhierarchy(scene, index, 0); }

// A scene merged into itself is merged from a copy, so that the source does not grow under the
// merge.
void zt_scn3d_mergescn3d(zt_tscn3d* scene, const zt_tscn3d* source)
{
    if (scene == nullptr || source == nullptr)
        return;
    if (scene != source) {
        mergescene(scene, source);
        return;
    }
    zt_tscn3d* copy = zt_scn3d_copy(source);
    if (copy == nullptr)
        return;
    mergescene(scene, copy);
    zt_scn3d_free(copy);
}

void zt_scn3d_copyobj3d(zt_tscn3d* scene, int32_t index)
{
    if (!isobj3d(scene, index))
        return;
    // Wrappers are released while their records are still where they point.
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        detachobj3d(scene->obj3d[i]);
    zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, scene->nbobj3d, kFile, __LINE__);
    if (obj == nullptr)
        return;
    const int32_t copy = scene->nbobj3d - 1;
    zt_scn3d_copyobj3drecord(obj, &scene->obj3d[index]);
    zt_array_free(&obj->nbchild, &obj->child, kFile, __LINE__);
    obj->parent = -1;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);
    zt_scn3d_unlinkobj3d(scene, copy);
    if (scene->obj3d[index].parent != -1)
        zt_scn3d_linkobj3d(scene, copy, scene->obj3d[index].parent);
}

void zt_scn3d_explodeobj3d(zt_tscn3d* scene, int32_t index, float distance)
{
    if (!isobj3d(scene, index) || !(distance > 1.0f))
        return;
    zt_octree_drop(&scene->obj3d[index].octree);
    progresswindow progress("Exploding object...");
    zt_winbox_printconsol(scene->obj3d[index].name);
    const bool everyseed = zt_field_getnamedkeyint(zt_sys_getfield(), kOptimizationKey, -1) == kEverySeed;
    const int32_t initial = scene->obj3d[index].nbface;
    for (int32_t part = 0;; part++) {
        progress.step(initial - scene->obj3d[index].nbface, initial);
        const std::vector<int32_t> near = nearfaces(scene->obj3d[index], distance, everyseed);
        if (near.empty() || int32_t(near.size()) == scene->obj3d[index].nbface) {
            settlepart(&scene->obj3d[index]);
            break;
        }
        if (!splitpart(scene, index, near, part))
            break;
    }
    zt_scn3d_check(scene);
}
