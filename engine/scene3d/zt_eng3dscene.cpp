#include "engine/scene3d/zt_eng3dscene.hpp"

#include <algorithm>

#include "engine/core/zt_memarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3dclip.hpp"
#include "engine/render3d/zt_eng3dface.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Points a polygon may gain over its corners: one per clipping plane.
constexpr int32_t kGrowth = 6;
// Points of a fan triangle clipped by every plane at most.
constexpr int32_t kTrianglePoints = 3 + kGrowth;

const zt_tobj3dpointface& corner(const zt_tobj3d* obj, const zt_tobj3dface* face, int32_t i)
{
    return obj->pointface[face->firstpointface + static_cast<uint32_t>(i)];
}

// A face of at least 3 corners within the corner array, each naming a point that the last
// transformation wrote: anything else would be read out of bounds.
bool drawable(const zt_tobj3d* obj, const zt_tobj3dface* face)
{
    if (obj == nullptr || face == nullptr || face->nbpointface < 3 || obj->pointface == nullptr ||
        obj->pointdst3d == nullptr || obj->pointdst2d == nullptr)
        return false;
    if (static_cast<int64_t>(face->firstpointface) + face->nbpointface > obj->nbpointface)
        return false;
    for (int32_t i = 0; i < face->nbpointface; i++)
        if (static_cast<int64_t>(corner(obj, face, i).point) >= obj->nbpointdst)
            return false;
    return true;
}

bool indepth(const zt_tobj3dface* face) { return face->depth >= 1 && face->depth < ptr_teng3d.zmax; }

// The corner's run-time colour (red, green, blue) and texture coordinates, times s.
void values(zt_teng3dpoint& p, const zt_tobj3dpointface& pf, float s)
{
    p.red = pf.colordst[1] * s;
    p.green = pf.colordst[2] * s;
    p.blue = pf.colordst[3] * s;
    for (int c = 0; c < ZT_ENG3D_CHANNELS; c++) {
        p.u[c] = pf.u[c] * s;
        p.v[c] = pf.v[c] * s;
    }
    p.next = nullptr;
}

// Screen space: the projected point, z = 1 / depth, values times 65536 / depth so that the
// rasterizer interpolates them linearly on screen.
zt_teng3dpoint screenpoint(const zt_tobj3d* obj, const zt_tobj3dpointface& pf)
{
    const zt_tobj3dpoint& s = obj->pointdst2d[pf.point];
    const float inverse = 1.0f / s.z;
    zt_teng3dpoint p;
    values(p, pf, 65536.0f * inverse);
    p.x = s.x;
    p.y = s.y;
    p.z = inverse;
    return p;
}

// View space: the view-space point with colours 0..255 and plain texture coordinates.
zt_teng3dpoint viewpoint(const zt_tobj3d* obj, const zt_tobj3dpointface& pf)
{
    const zt_tobj3dpoint& v = obj->pointdst3d[pf.point];
    zt_teng3dpoint p;
    values(p, pf, 1.0f);
    p.x = v.x;
    p.y = v.y;
    p.z = v.z;
    return p;
}

// A corner for the near and far clipper: projected position and depth, view-space x and y for
// the crossings, values times 65536.
zt_teng3dview clipvertex(const zt_tobj3d* obj, const zt_tobj3dpointface& pf)
{
    const zt_tobj3dpoint& s = obj->pointdst2d[pf.point];
    const zt_tobj3dpoint& v = obj->pointdst3d[pf.point];
    zt_teng3dview view;
    values(view.p, pf, 65536.0f);
    view.p.x = s.x;
    view.p.y = s.y;
    view.p.z = s.z;
    view.X = v.x;
    view.Y = v.y;
    return view;
}

// Fan triangle k of the face, (c0, c(k+1), c(k+2)), clipped against the near and far planes into
// clip buffer A. The vertices written (-1 never happens for 3 corners).
int32_t cliptriangle(const zt_tobj3d* obj, const zt_tobj3dface* face, int32_t k, zt_teng3dbox* box)
{
    const zt_teng3dview triangle[3] = {clipvertex(obj, corner(obj, face, 0)), clipvertex(obj, corner(obj, face, k + 1)),
                                       clipvertex(obj, corner(obj, face, k + 2))};
    return zt_eng3d_clipdepth(triangle, 3, false, box);
}

int channels(const zt_tobj3dface* face) { return std::clamp<int>(face->nbchannel, 1, ZT_ENG3D_CHANNELS); }

// Channel c of the face into the record: render mode, the scene's material, colour.
void shade(zt_teng3dface& record, const zt_tobj3d* obj, const zt_tobj3dface* face, int c)
{
    record.render[c] = face->render[c];
    record.material[c] = zt_scn3d_getindexedmaterial3d(obj->scn3d, static_cast<int32_t>(face->material[c]));
    for (int k = 0; k < 4; k++)
        record.color[c][k] = face->color[c][k];
}

// A face record over the points, its channels animated by their materials (a face of several
// channels keeps its last one still), queued at the face's depth.
void queue(zt_tobj3d* obj, const zt_tobj3dface* face, zt_teng3dpoint* first, int32_t count)
{
    auto* record = static_cast<zt_teng3dface*>(zt_memarray_alloc(ptr_teng3d.facepool));
    *record = {};
    record->flag = face->flag;
    record->nbpoint = static_cast<uint16_t>(count);
    const int n = channels(face);
    record->nbchannel = static_cast<uint16_t>(n);
    record->firstpoint = first;
    for (int c = n - 1; c >= 0; c--) {
        shade(*record, obj, face, c);
        const zt_tmaterial3d* material = record->material[c];
        if (material != nullptr && material->animationtype != ZT_MATERIAL3D_NOANIMATION && (n == 1 || c != n - 1))
            zt_eng3d_updatematerialanim(record, material, static_cast<int32_t>(obj->time), c);
    }
    obj->flag |= ZT_OBJ3D_DISPLAY;
    zt_eng3d_addfacetowzlist(record, face->depth);
}

using tpointof = zt_teng3dpoint (*)(const zt_tobj3d*, const zt_tobj3dpointface&);

// One face record of every corner, unclipped.
void whole(zt_tobj3d* obj, const zt_tobj3dface* face, tpointof point)
{
    const int32_t n = face->nbpointface;
    if (!zt_eng3d_reservefaces(1, n + kGrowth))
        return;
    zt_teng3dpoint* first = nullptr;
    zt_teng3dpoint* last = nullptr;
    for (int32_t i = 0; i < n; i++)
        *zt_eng3d_chainpoint(first, last) = point(obj, corner(obj, face, i));
    queue(obj, face, first, n);
}

// Fast geometry: channel 0 straight through the render function table, with the colour rule of
// the face drawer, counted like a drawn face; nothing is queued.
void drawnow(zt_tobj3d* obj, const zt_tobj3dface* face, tpointof point)
{
    auto& r = ptr_teng3d.render;
    if (r.shader == nullptr)
        return;
    const int32_t n = face->nbpointface;
    zt_teng3dface record{};
    shade(record, obj, face, 0);
    r.shader(record.material[0], record.color[0][0], zt_eng3d_rendermode(record.render[0]),
             (face->flag & ZT_OBJ3D_FACETWOSIDED) != 0 ? 1 : 0);
    r.begin(n);
    for (int32_t i = 0; i < n; i++) {
        const zt_teng3dpoint p = point(obj, corner(obj, face, i));
        zt_eng3d_vertex3d(&record, 0, &p);
    }
    r.end();
    zt_profile_addelementcount(ZT_PROFILE_NBFACEFAN, 1);
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, n - 2);
    obj->flag |= ZT_OBJ3D_DISPLAY;
}

// One face record of every corner, or fast geometry drawn at once.
void unclipped(zt_tobj3d* obj, const zt_tobj3dface* face, tpointof point)
{
    if ((obj->flag & ZT_OBJ3D_FASTGEOM) != 0)
        drawnow(obj, face, point);
    else
        whole(obj, face, point);
}
} // namespace

void zt_eng3d_render3d(zt_tobj3d* obj, zt_tobj3dface* face)
{
    if (!drawable(obj, face) || !indepth(face))
        return;
    const int32_t triangles = face->nbpointface - 2;
    if (!zt_eng3d_reservefaces(triangles, kTrianglePoints * triangles))
        return;
    // Every fan triangle goes through the near and far clipper: with all its corners between the
    // planes it writes them unchanged, so a face that crosses neither costs only the tests.
    for (int32_t k = triangles - 1; k >= 0; k--) {
        zt_teng3dbox box;
        bool clipx = false;
        bool clipy = false;
        const int32_t count = cliptriangle(obj, face, k, &box);
        if (count < 3 || zt_eng3d_rejectrectangle(box.xmin, box.xmax, box.ymin, box.ymax, &clipx, &clipy))
            continue;
        zt_teng3dpoint* result = nullptr;
        const int32_t clipped = zt_eng3d_cliprectangle(count, clipx, clipy, &result);
        if (clipped < 3)
            continue;
        queue(obj, face, zt_eng3d_clippedpoints(result, clipped, 1.0f / 65536.0f), clipped);
    }
}

void zt_eng3d_render3dnoclip(zt_tobj3d* obj, zt_tobj3dface* face)
{
    if ((ptr_teng3d.flag & ZT_ENG3D_VIEWVERTEX) != 0) {
        zt_eng3d_render4dnoclip(obj, face);
        return;
    }
    // Fast geometry gets the projected points, like the pooled faces: the software back end
    // rasterizes in screen pixels, where view-space x and y would pile up by the top-left corner.
    if (drawable(obj, face))
        unclipped(obj, face, screenpoint);
}

void zt_eng3d_render4d(zt_tobj3d* obj, zt_tobj3dface* face)
{
    if (!drawable(obj, face) || !indepth(face))
        return;
    if ((face->flag & ZT_OBJ3D_FACETWOSIDED) != 0) {
        zt_eng3d_render4dnoclip(obj, face);
        return;
    }
    for (int32_t k = 0; k + 2 < face->nbpointface; k++) {
        zt_teng3dbox box;
        const int32_t count = cliptriangle(obj, face, k, &box);
        if (count > 0 && zt_eng3d_facesviewer(ptr_teng3d.clipa, count)) {
            zt_eng3d_render4dnoclip(obj, face);
            return;
        }
    }
}

void zt_eng3d_render4dnoclip(zt_tobj3d* obj, zt_tobj3dface* face)
{
    if (drawable(obj, face))
        unclipped(obj, face, viewpoint);
}
