// World queries. Visibility: whether a sphere and box in a sector may be seen this frame, from
// the view volume, the window of the portal the sector was last entered through and the
// sector's occluders, as the last display left them (0 hidden, 1 partly, 2 wholly visible).
// Collision: a vertical cylinder or a sphere moving through the start sector and its direct
// neighbours, after the host's hook had its say. Also the sector adjacency and the status report.
#include <cmath>
#include <string>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
// Clip bits in the answer of the view volume tests; with one of them set the shape touches a
// border of the view and counts as partly visible at best.
constexpr int kBorders = ZT_ENG3D_CLIPX | ZT_ENG3D_CLIPY | ZT_ENG3D_CLIPDEPTH;
// Has to equal the constant of the same name in zt_world3ddisplay.cpp, where
// zt_world3d_updateoccluder sets this bit in the occluder's flag.
constexpr uint32_t kOccluderInUse = 1;
constexpr float kNear = 1.0f;

float square(float a) { return a * a; }

// A sector index outside the world stands for no sector (-1).
int32_t sectorof(const zt_tworld3d* world, int32_t sector)
{
    return sector >= 0 && sector < world->nbsector ? sector : -1;
}

// Indexes the sector array unchecked, so callers pass the index through sectorof and rule out -1
// first.
bool drawn(const zt_tworld3d* world, int32_t sector)
{
    return (world->sector[sector].flag & ZT_WORLD3D_SECTORDRAWN) != 0;
}

// A sphere and box seen from the world's camera: the screen circle of the sphere (x, y, depth,
// radius) and the screen extent of the box.
struct screenview
{
    float circle[4];
    float box[6]; // x min, x max, y min, y max, depth min, depth max
};

screenview project(const zt_tworld3d* world, float x, float y, float z, float radius, float sx, float sy, float sz)
{
    const zt_teng3dmatrix m = zt_world3d_cameramatrix(world);
    const float* c = world->camerapos;
    // The circle goes in as the world-space sphere and is overwritten in place by its projection;
    // the box array is output only.
    screenview v{{x, y, z, radius}, {}};
    // Objects are projected with the max functions here, while occluders and portal windows go
    // through the min ones. The verdicts below compare the two kinds of result, so the pairing
    // matters.
    zt_eng3d_getspherevisibilitymax(&m, &v.circle[0], &v.circle[1], &v.circle[2], &v.circle[3], c[0], c[1], c[2]);
    zt_eng3d_getboxvisibilitymax(&m, &v.box[0], &v.box[1], &v.box[2], &v.box[3], &v.box[4], &v.box[5], c[0], c[1], c[2],
                                 x, y, z, sx, sy, sz);
    return v;
}

// A sphere occluder's verdict on the object: 0 hidden, 1 partly hidden, 2 not hidden.
int bysphere(const zt_tworld3doccluder& o, const screenview& v, float radius)
{
    const float cx = o.screensphere[0], cy = o.screensphere[1], cz = o.screensphere[2], cr = o.screensphere[3];
    const float ox = v.circle[0], oy = v.circle[1], oz = v.circle[2], orad = v.circle[3];
    // Hiding needs the occluder wholly beyond the near depth and the object wholly behind it. With
    // an occluder at depth 10 of radius 2 and an object of radius 1, the object must be at depth
    // 13 or more: 13 - 1 is not below 10 + 2.
    if (cz - o.radius < kNear || oz - radius < cz + o.radius)
        return 2;
    const float d = std::sqrt(square(ox - cx) + square(oy - cy));
    // Compares the circles on screen. With an occluder radius of 50 and an object radius of 10, a
    // distance of 30 gives 40 < 50, hidden; a distance of 60 reaches 10 + 50, not hidden; 45 falls
    // between and is left to the box test.
    if (d + std::abs(orad) < cr)
        return 0;
    if (d >= orad + cr)
        return 2;
    const float hw = (v.box[1] - v.box[0]) * 0.5f, hh = (v.box[3] - v.box[2]) * 0.5f,
                hd = (v.box[5] - v.box[4]) * 0.5f;
    // Both centres are put at depth 0, so the test settles only the overlap on screen; which of
    // the two is in front was decided above.
    const int r = zt_eng3d_checkspheretoboxintersection(cx, cy, 0.0f, cr, ox, oy, 0.0f, hw, hh, hd);
    if (r == ZT_ENG3D_CONTAINS)
        return 0;
    // An occluder that lies inside the object's extent covers just a part of it, so that case
    // counts as partly hidden, like an overlap.
    return r == ZT_ENG3D_OVERLAP || r == ZT_ENG3D_INSIDE ? 1 : 2;
}

// A box occluder's verdict on the object, as bysphere.
int bybox(const zt_tworld3doccluder& o, const screenview& v, float radius)
{
    const float minx = o.screenbox[0], maxx = o.screenbox[1], miny = o.screenbox[2], maxy = o.screenbox[3];
    const float ox = v.circle[0], oy = v.circle[1], oz = v.circle[2], orad = v.circle[3];
    // The same depth rule as in bysphere, taken from the occluder's projected depth range: its
    // near end may not come before kNear, and the object's sphere may not begin before its far
    // end.
    if (o.screenbox[4] < kNear || oz - radius < o.screenbox[5])
        return 2;
    // For an occluder from 100 to 200 in x, an object circle at 150 with radius 20 spans 130 to
    // 170 and is within. It is hidden only when it is within in y as well.
    const bool withinx = ox - orad > minx && ox + orad < maxx;
    const bool withiny = oy - orad > miny && oy + orad < maxy;
    if (withinx && withiny)
        return 0;
    const bool beyondx = ox - orad <= minx && ox + orad >= maxx;
    const bool beyondy = oy - orad <= miny && oy + orad >= maxy;
    // A circle that spans the occluder's full width, such as 90 to 210 against 100 to 200, is
    // answered 2 at once, which leaves the caller's result as it was. Spanning the full height
    // decides only when the circle is within in x; other cases go on to the box test.
    if (beyondx || (withinx && beyondy))
        return 2;
    const float hw = (v.box[1] - v.box[0]) * 0.5f, hh = (v.box[3] - v.box[2]) * 0.5f;
    // The test takes centres and half sizes, so an extent of 100 to 200 becomes centre 150 and
    // half size 50. Depth is flattened to 0 on both sides.
    const int r = zt_eng3d_checkboxtoboxintersection((minx + maxx) * 0.5f, (miny + maxy) * 0.5f, 0.0f,
                                                     (maxx - minx) * 0.5f, (maxy - miny) * 0.5f, 0.0f, ox, oy, 0.0f,
                                                     hw, hh, 0.0f);
    if (r == ZT_ENG3D_CONTAINS)
        return 0;
    return r == ZT_ENG3D_OVERLAP || r == ZT_ENG3D_INSIDE ? 1 : 2;
}

// Combines a part's answer into the result so far: 0 ends, 1 lowers.
bool combine(int part, int& result)
{
    // On false the result is left unchanged, so the caller has to return 0 itself. A 2 changes
    // nothing, which means the parts 2, 1, 2 give 1 in whatever order they come.
    if (part == 0)
        return false;
    if (part == 1)
        result = 1;
    return true;
}

// The host's collision hook: slots 0 world, 1 collision id, 2 to 4 the start, 5 the radius, 6
// to 8 the end point, 9 to 11 the normal it finds; its answer, which copies its normal.
int runhook(int slot, zt_tworld3d* world, uint32_t colid, float* e[3], float* n[3], const float start[3],
            float radius)
{
    zt_tplugincallback* hook = zt_plugin_gethook(slot);
    if (hook == nullptr)
        return 0;
    float found[3] = {0.0f, 0.0f, 0.0f};
    zt_plugin_callbacksetvoidparameter(0, world);
    zt_plugin_callbacksetintparameter(1, int(colid));
    for (int a = 0; a < 3; a++)
        zt_plugin_callbacksetfloatparameter(2 + a, start[a]);
    zt_plugin_callbacksetfloatparameter(5, radius);
    for (int a = 0; a < 3; a++) {
        // The hook receives the caller's own end point pointers and can move the end point
        // directly, even when it reports no hit. The normal goes to a local array and reaches the
        // caller only on a hit.
        zt_plugin_callbacksetvoidparameter(6 + a, e[a]);
        zt_plugin_callbacksetvoidparameter(9 + a, &found[a]);
    }
    const int hit = zt_plugin_callbackrunintfunction(hook);
    if (hit != 0)
        for (int a = 0; a < 3; a++)
            *n[a] = found[a];
    return hit;
}

using tsectortest = int (*)(zt_tscn3d*, zt_toctree*, uint32_t, float*, float*, float*, int32_t*, int32_t*, float*,
                            float*, float*, float, float, float, float);

// The world's collision: the hook first, then every sector linked to the start's sector, the end
// point each corrects handed on to the next; the sphere (moving) tests the later sectors at the
// end point reached.
int testcol3d(zt_tworld3d* world, int slot, tsectortest test, bool moving, uint32_t colid, float* e[3], float* n[3],
              float sx, float sy, float sz, float radius)
{
    if (world == nullptr)
        return 0;
    // Cleared before the hook runs, so the normal stays zero when neither the hook nor a sector
    // reports a contact.
    for (int a = 0; a < 3; a++)
        *n[a] = 0.0f;
    float start[3] = {sx, sy, sz};
    int result = runhook(slot, world, colid, e, n, start, radius);
    // Searched without a hint. A start outside all sectors gives -1, which
    // zt_world3d_issectorlinked answers with 1 for each sector, so the whole world is then tested.
    const int32_t from = zt_world3d_testsector(world, -1, sx, sy, sz);
    for (int32_t t = 0; t < world->nbsector; t++) {
        if (zt_world3d_issectorlinked(world, from, t) == 0)
            continue;
        zt_tworld3dsector& sector = world->sector[t];
        int32_t object = -1, face = -1;
        float normal[3] = {0.0f, 0.0f, 0.0f};
        const int r = test(sector.scn3d, &sector.octree, colid, e[0], e[1], e[2], &object, &face, &normal[0],
                           &normal[1], &normal[2], start[0], start[1], start[2], radius);
        // The answers are OR-ed together, but the normal and the recorded sector come from the
        // last sector that was hit, in index order; that normal also replaces one found by the
        // hook.
        if (r != 0) {
            ptr_teng3dcol3dinfo.type = 1;
            ptr_teng3dcol3dinfo.sector = t;
            for (int a = 0; a < 3; a++)
                *n[a] = normal[a];
        }
        result |= r;
        // Done after each tested sector, hit or not. If a move from 0 to 10 is stopped at 6, the
        // next sector is tested from 6 to 6. The cylinder keeps its original start for all
        // sectors.
        if (moving)
            for (int a = 0; a < 3; a++)
                start[a] = *e[a];
    }
    return result;
}

void printline(const std::string& line)
{
    zt_winbox_printconsol(line.c_str());
    zt_winbox_showconsol(-1, -1);
}

struct totals
{
    int32_t objects = 0;
    int32_t faces = 0;
    int32_t triangles = 0;
    int32_t points = 0;
};

totals count(const zt_tworld3d* world)
{
    totals t;
    for (int32_t i = 0; i < world->nbsector; i++) {
        const zt_tscn3d* scene = world->sector[i].scn3d;
        if (scene == nullptr)
            continue;
        for (int32_t k = 0; k < scene->nbobj3d; k++) {
            const zt_tobj3d* obj = &scene->obj3d[k];
            t.objects++;
            t.faces += zt_obj3d_getnbface(obj);
            t.triangles += zt_obj3d_getnbtriangle(obj);
            t.points += zt_obj3d_getnbpoint(obj);
        }
    }
    return t;
}
} // namespace

// Rebuilds the engine's matrix type from the nine floats that zt_world3d_setcamera stored. The
// result is a copy, so changing it does not turn the world's camera.
zt_teng3dmatrix zt_world3d_cameramatrix(const zt_tworld3d* world)
{
    zt_teng3dmatrix m{};
    for (int i = 0; i < 9; i++)
        m.m[i] = world->matrix[i];
    return m;
}

// Runs the tests in turn: view volume, portal window, occluders. A 0 from one of them ends the
// query, and a 1 lowers the final answer to partly visible.
int32_t zt_world3d_issphereboxvisible(zt_tworld3d* world, int32_t sector, float x, float y, float z, float radius,
                                      float sx, float sy, float sz)
{
    if (world == nullptr)
        return 0;
    const zt_teng3dmatrix m = zt_world3d_cameramatrix(world);
    const float* c = world->camerapos;
    int r = zt_eng3d_checkspherevisibility(&m, c[0], c[1], c[2], x, y, z, radius);
    if (r == 0)
        return 0;
    // The box is tested only when the sphere touches a border, and its answer then replaces the
    // sphere's. A sphere that crosses the left border around a box that does not still ends as 2.
    if ((r & kBorders) != 0) {
        r = zt_eng3d_checkboxvisibility(&m, c[0], c[1], c[2], x, y, z, sx, sy, sz);
        if (r == 0)
            return 0;
    }
    int result = (r & kBorders) != 0 ? 1 : 2;
    if (!combine(zt_world3d_issphereboxsectorvisible(world, sector, x, y, z, radius, sx, sy, sz), result) ||
        !combine(zt_world3d_issphereboxoccludervisible(world, sector, x, y, z, radius, sx, sy, sz), result))
        return 0;
    return result;
}

// Also called by zt_world3d_updateoccluder for the occluders themselves, so the drawn mark and the
// portal window must be set before that runs; zt_world3d_displayportal does both before it draws
// the sector.
int32_t zt_world3d_issphereboxsectorvisible(zt_tworld3d* world, int32_t sector, float x, float y, float z,
                                            float radius, float sx, float sy, float sz)
{
    if (world == nullptr)
        return 0;
    sector = sectorof(world, sector);
    if (sector != -1 && !drawn(world, sector))
        return 0;
    // No window applies here. The test for a camera outside the sectors matters because displayall
    // marks sectors drawn without resetting portalradius, so a window from an earlier walk may
    // still be stored. A radius of 0 also stands for a hidden doorway or a camera standing in it.
    if (sector == -1 || world->currentsector == -1 || sector == world->currentsector ||
        world->sector[sector].portalradius == 0.0f)
        return 2;
    const zt_tworld3dsector& s = world->sector[sector];
    const zt_teng3dmatrix m = zt_world3d_cameramatrix(world);
    const float* c = world->camerapos;
    // Worked on as copies because the projection overwrites its arguments; the sphere kept in the
    // sector must stay unprojected for later queries.
    float px = s.portalpos[0], py = s.portalpos[1], pz = s.portalpos[2], pr = s.portalradius;
    zt_eng3d_getspherevisibilitymin(&m, &px, &py, &pz, &pr, c[0], c[1], c[2]);
    const screenview v = project(world, x, y, z, radius, sx, sy, sz);
    const float dx = v.circle[0] - px, dy = v.circle[1] - py, orad = v.circle[3];
    const float d2 = square(dx) + square(dy);
    // With a window radius of 40 and an object radius of 10, a distance of 55 gives 3025 > 2500,
    // hidden; 30 gives 30 + 10 <= 40, wholly visible; 45 is left to the box test.
    if (d2 > square(orad + pr))
        return 0;
    if (std::sqrt(d2) + orad <= pr)
        return 2;
    // The window is widened to the square around its circle, so a box that reaches only into a
    // corner of that square still counts as partly visible.
    const int r = zt_eng3d_checkboxtoboxintersection((v.box[0] + v.box[1]) * 0.5f, (v.box[2] + v.box[3]) * 0.5f, 0.0f,
                                                     (v.box[1] - v.box[0]) * 0.5f, (v.box[3] - v.box[2]) * 0.5f, 0.0f,
                                                     px, py, 0.0f, pr, pr, 0.0f);
    return r != ZT_ENG3D_APART ? 1 : 0;
}

int32_t zt_world3d_issphereboxoccludervisible(zt_tworld3d* world, int32_t sector, float x, float y, float z,
                                              float radius, float sx, float sy, float sz)
{
    if (world == nullptr)
        return 0;
    sector = sectorof(world, sector);
    if (sector == -1)
        return 2;
    if (!drawn(world, sector))
        return 0;
    zt_txarray* list = world->sector[sector].occluder;
    if (list == nullptr)
        return 2;
    const screenview v = project(world, x, y, z, radius, sx, sy, sz);
    int result = 2;
    for (int i = 0; i < zt_xarray_getnbcell(list); i++) {
        const auto* o = static_cast<const zt_tworld3doccluder*>(zt_xarray_getcell(list, i, 0));
        // An occluder that zt_world3d_updateoccluder rejected keeps the screen values of an
        // earlier frame, so it must not be compared.
        if ((o->flag & kOccluderInUse) == 0)
            continue;
        int part = 2;
        if (o->type == ZT_WORLD3D_OCCLUDERSPHERE)
            part = bysphere(*o, v, radius);
        else if (o->type == ZT_WORLD3D_OCCLUDERBOX)
            part = bybox(*o, v, radius);
        if (!combine(part, result))
            return 0;
    }
    return result;
}

// Looks only at the portals of i, so a link may hold in one direction and not in the other, and a
// locked portal still counts. Equal or out-of-range indices and a null world give 1, which makes
// callers test too much rather than too little.
int32_t zt_world3d_issectorlinked(zt_tworld3d* world, int32_t i, int32_t j)
{
    if (world == nullptr || i < 0 || i >= world->nbsector || j < 0 || j >= world->nbsector || i == j)
        return 1;
    const zt_tworld3dsector& sector = world->sector[i];
    for (int32_t k = 0; k < sector.nbportal; k++)
        if (sector.portal[k].sector == j)
            return 1;
    return 0;
}

// The end point is corrected in place, and the normal is written even without a contact, so the
// normal pointers must be valid whenever world is not null.
int32_t zt_world3d_testcol3dcylinder(zt_tworld3d* world, uint32_t colid, float* ex, float* ey, float* ez, float* nx,
                                     float* ny, float* nz, float sx, float sy, float sz, float radius)
{
    float* e[3] = {ex, ey, ez};
    float* n[3] = {nx, ny, nz};
    return testcol3d(world, ZT_PLUGIN_WORLD3D_TESTCOL3DCYLINDERCB, zt_scn3d_portaltestcol3dcylindersrc, false, colid,
                     e, n, sx, sy, sz, radius);
}

int32_t zt_world3d_testcol3dsphere(zt_tworld3d* world, uint32_t colid, float* ex, float* ey, float* ez, float* nx,
                                   float* ny, float* nz, float sx, float sy, float sz, float radius)
{
    float* e[3] = {ex, ey, ez};
    float* n[3] = {nx, ny, nz};
    return testcol3d(world, ZT_PLUGIN_WORLD3D_TESTCOL3DSPHERECB, zt_scn3d_portaltestcol3dspheresrc, true, colid, e, n,
                     sx, sy, sz, radius);
}

void zt_world3d_printstatus(zt_tworld3d* world)
{
    if (world == nullptr) {
        printline("No world3d in memory");
        return;
    }
    zt_winbox_printconsol("");
    zt_winbox_printconsol("World3d status");
    zt_winbox_printconsol("--------------");
    printline(std::string("World3d name:") + world->name);
    // The figure printed under this label is the world's material count.
    printline("Nb textures:" + std::to_string(world->nbmaterial3d));
    const totals t = count(world);
    printline("Total objects:" + std::to_string(t.objects));
    printline("Total faces:" + std::to_string(t.faces));
    printline("Total triangles:" + std::to_string(t.triangles));
    printline("Total vertexs:" + std::to_string(t.points));
    printline("Nb sector:" + std::to_string(world->nbsector));
    for (int32_t i = 0; i < world->nbsector; i++) {
        const zt_tworld3dsector& sector = world->sector[i];
        std::string line = "  world3dsector " + std::to_string(i) + " " +
                           (sector.scn3d != nullptr ? sector.scn3d->name : "") + " link: ";
        // Each link shows the doorway's object index, then the target sector: a portal through
        // object 12 into sector 3 prints as 12/3.
        for (int32_t k = 0; k < sector.nbportal; k++)
            line += std::to_string(sector.portal[k].obj3d) + "/" + std::to_string(sector.portal[k].sector) + " ";
        printline(line);
    }
}
