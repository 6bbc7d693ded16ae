// World display: the camera and the sector that holds it, the world's 3D frame, and the walk
// that draws the camera sector and follows its portals into the sectors seen through them. A
// sector is entered through a doorway only when the doorway was seen and its screen circle
// overlaps the circle of the doorway the walk came through; each sector keeps the sphere of the
// portal it was entered through and projects its occluders, so that the queries cull what lies
// outside that window or behind an occluder.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_scn3dportal.hpp"
#include "engine/world/zt_world3d.hpp"

zt_tworld3d* zt_world3d_portaltworld3d = nullptr;
zt_tscn3d* zt_world3d_portaltscn3d = nullptr;
zt_tobj3d* zt_world3d_portaltobj3d = nullptr;
zt_tobj3d* zt_world3d_portalmaintobj3d = nullptr;

namespace {
constexpr uint32_t kSectorMarks = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
constexpr uint32_t kOccluderInUse = 1;
constexpr float kNear = 1.0f;

float square(float a) { return a * a; }

float squaredistance(const float* a, const float* b)
{
    return (square(a[0] - b[0]) + square(a[1] - b[1])) + square(a[2] - b[2]);
}

// The object's bounding-sphere centre in the sector's space: its position plus the sphere centre.
void spherecentre(const zt_tobj3d* obj, float* c)
{
    for (int a = 0; a < 3; a++)
        c[a] = obj->pos[a] + obj->spherepos[a];
}

// Inside test: the point lies inside a root object's closed mesh (in), or within its bounding
// sphere (!in); roots visited from the last to the first.
bool holds(const zt_tworld3dsector& sector, bool in, float x, float y, float z)
{
    const zt_tscn3d* scene = sector.scn3d;
    if (scene == nullptr)
        return false;
    for (int32_t k = scene->nbroot - 1; k >= 0; k--) {
        const int32_t index = scene->root[k];
        if (index < 0 || index >= scene->nbobj3d)
            continue;
        const zt_tobj3d* obj = &scene->obj3d[index];
        if (in && zt_obj3d_testcol3dinsidesrc(obj, -1, 0.0f, 0.0f, 0.0f, x, y, z) == 1)
            return true;
        float c[3];
        spherecentre(obj, c);
        if (!in && zt_eng3d_getdistpoint(x, y, z, c[0], c[1], c[2]) <= obj->sphere)
            return true;
    }
    return false;
}

// The last sector other than skip (from the last to the first) holding the point; -1 for none.
int32_t findsector(const zt_tworld3d* world, int32_t skip, bool in, float x, float y, float z)
{
    for (int32_t i = world->nbsector - 1; i >= 0; i--)
        if (i != skip && holds(world->sector[i], in, x, y, z))
            return i;
    return -1;
}

// The sector scene gets the world's camera and time.
void preparescene(const zt_tworld3d* world, zt_tscn3d* scene)
{
    for (int a = 0; a < 3; a++)
        scene->camerapos[a] = world->camerapos[a];
    scene->cameramatrix = zt_world3d_cameramatrix(world);
    scene->count = world->displaytime;
}

// The camera outside every sector: every sector drawn whole, in index order.
void displayall(zt_tworld3d* world)
{
    for (int32_t i = 0; i < world->nbsector; i++) {
        zt_tworld3dsector& sector = world->sector[i];
        sector.flag |= kSectorMarks;
        if (sector.scn3d == nullptr)
            continue;
        preparescene(world, sector.scn3d);
        zt_scn3d_display(sector.scn3d);
    }
}

// The walk starts afresh: no sector reached, no portal passed.
void clearmarks(zt_tworld3d* world)
{
    for (int32_t i = 0; i < world->nbsector; i++) {
        zt_tworld3dsector& sector = world->sector[i];
        sector.flag &= ~kSectorMarks;
        for (int32_t k = 0; k < sector.nbportal; k++)
            sector.portal[k].flag &= ~ZT_WORLD3D_PORTALPASSED;
    }
}

// The screen circle of a doorway, from the view-space values the scene display of this frame
// left in it.
struct circle
{
    float x;
    float y;
    float r;
};

circle screencircle(const zt_tobj3d* obj)
{
    float v[3];
    zt_eng3d_transform3d(&obj->matrix, &v[0], &v[1], &v[2], obj->spherepos[0], obj->spherepos[1], obj->spherepos[2]);
    for (int a = 0; a < 3; a++)
        v[a] += obj->posdst[a];
    const float k = zt_eng3d_projectionfactor(v[2], ptr_teng3d.projectionscale);
    return {v[0] * k + ptr_teng3d.centerx, v[1] * k + ptr_teng3d.centery, (v[0] + obj->sphere) * k - v[0] * k};
}

bool overlap(const zt_tobj3d* a, const zt_tobj3d* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const circle p = screencircle(a), q = screencircle(b);
    return square(p.x - q.x) + square(p.y - q.y) <= square(p.r + q.r);
}

// The camera stands within the doorway's sphere (its squared distance below the radius): the
// sector behind it is seen without restriction.
bool atdoorway(const zt_tworld3d* world, const float* centre, float radius)
{
    return squaredistance(world->camerapos, centre) < radius;
}

// A visible doorway was seen this frame: drawn, or in view and not around the camera.
bool seen(const zt_tworld3d* world, const zt_tobj3d* doorway)
{
    if (zt_obj3d_isdisplay(doorway) != 0)
        return true;
    float c[3];
    spherecentre(doorway, c);
    return (doorway->flag & ZT_OBJ3D_INVIEW) != 0 && squaredistance(world->camerapos, c) >= doorway->sphere;
}

// Draws the sector's scene: whole when nothing restricts it and nothing would be culled, else
// object by object through the portal window it keeps and its occluders.
void drawsector(zt_tworld3d* world, int32_t s)
{
    zt_tworld3dsector& sector = world->sector[s];
    zt_world3d_updateoccluder(world, s);
    if (sector.portalradius == 0.0f && sector.occluder == nullptr && sector.octree.nbnode == 0)
        zt_scn3d_display(sector.scn3d);
    else
        zt_scn3d_portaldisplay(sector.scn3d, world, s, sector.portalpos[0], sector.portalpos[1], sector.portalpos[2],
                               sector.portalradius);
}

// Passes the portal unless it is locked or was passed already, then enters its target (but never
// the sector the walk came from).
void pass(zt_tworld3d* world, zt_tworld3dportal& portal, int32_t s, int32_t from, zt_tobj3d* doorway)
{
    if ((portal.flag & (ZT_WORLD3D_PORTALLOCKED | ZT_WORLD3D_PORTALPASSED)) != 0) {
        world->sector[portal.sector].flag |= ZT_WORLD3D_SECTORREACHED;
        return;
    }
    portal.flag |= ZT_WORLD3D_PORTALPASSED;
    if (portal.sector != from)
        zt_world3d_displayportal(portal.sector, s, doorway);
}

// A visible doorway A of sector s, entered through doorway B: its target is reached; it is
// entered when A was seen and, beyond the camera sector, A's circle overlaps B's and the circle
// of the camera sector's doorway that started this branch.
void examine(zt_tworld3d* world, zt_tworld3dportal& portal, int32_t s, int32_t from, zt_tobj3d* b, zt_tobj3d* a)
{
    zt_tworld3dsector& target = world->sector[portal.sector];
    if ((target.flag & ZT_WORLD3D_SECTORDRAWN) != 0 || !seen(world, a)) {
        target.flag |= ZT_WORLD3D_SECTORREACHED;
        return;
    }
    if (from == -1) {
        zt_world3d_portalmaintobj3d = a;
        pass(world, portal, s, from, a);
        return;
    }
    if (!overlap(a, b)) {
        target.flag |= ZT_WORLD3D_SECTORREACHED;
        return;
    }
    if (a == zt_world3d_portalmaintobj3d || overlap(a, zt_world3d_portalmaintobj3d))
        pass(world, portal, s, from, a);
}

// The doorway of a portal that leads to a sector of the world, else null.
zt_tobj3d* doorwayof(const zt_tworld3d* world, const zt_tworld3dsector& sector, const zt_tworld3dportal& portal)
{
    if (portal.sector < 0 || portal.sector >= world->nbsector || portal.obj3d < 0 ||
        portal.obj3d >= sector.scn3d->nbobj3d)
        return nullptr;
    return &sector.scn3d->obj3d[portal.obj3d];
}

// The camera handed to the static geometry (with the angles as given) and shown in the profile.
void showcamera(const zt_tworld3d* world, int32_t ax, int32_t ay, int32_t az)
{
    const float* p = world->camerapos;
    if ((zt_eng3d_getflag() & ZT_ENG3D_STATICGEOM) != 0)
        zt_driver_render3dsetstaticcamera(ax, ay, az, p[0], p[1], p[2]);
    zt_scn3d_profilecamera(ax, ay, az, p[0], p[1], p[2]);
}
} // namespace

void zt_world3d_setcamera(zt_tworld3d* world, int32_t ax, int32_t ay, int32_t az, float x, float y, float z)
{
    if (world == nullptr)
        return;
    world->camerapos[0] = x;
    world->camerapos[1] = y;
    world->camerapos[2] = z;
    world->currentsector = zt_world3d_testsector(world, world->currentsector, x, y, z);
    zt_profile_setelementcount(ZT_PROFILE_SECTOR, world->currentsector);
    world->cameraang[0] = ax & ZT_ENG3D_ANGLEMASK;
    world->cameraang[1] = ay & ZT_ENG3D_ANGLEMASK;
    world->cameraang[2] = az & ZT_ENG3D_ANGLEMASK;
    const zt_teng3dmatrix m = zt_scn3d_cameramatrix(ax, ay, az);
    for (int i = 0; i < 9; i++)
        world->matrix[i] = m.m[i];
    showcamera(world, ax, ay, az);
}

int32_t zt_world3d_testsector(zt_tworld3d* world, int32_t hint, float x, float y, float z)
{
    if (world == nullptr)
        return -1;
    if (hint < 0 || hint >= world->nbsector)
        hint = -1;
    if (hint != -1 && holds(world->sector[hint], true, x, y, z))
        return hint;
    const int32_t inside = findsector(world, hint, true, x, y, z);
    if (inside != -1)
        return inside;
    if (hint == -1)
        return findsector(world, -1, false, x, y, z);
    return holds(world->sector[hint], false, x, y, z) ? hint : -1;
}

void zt_world3d_startdisplay(zt_tworld3d* world, uint32_t time)
{
    if (world == nullptr)
        return;
    world->displaytime = time;
    world->displaycount++;
    if (world->displaycount == 1)
        zt_eng3d_begin3d();
}

void zt_world3d_enddisplay(zt_tworld3d* world, int32_t draw)
{
    if (world == nullptr)
        return;
    world->displaycount--;
    if (world->displaycount < 0) {
        world->displaycount = 0;
        zt_sys_assert("Error, zt_world3d::startdisplay() was not called!", "zt_world3d", __LINE__);
        return;
    }
    if (world->displaycount > 0)
        return;
    // Every sector scene drawn gets the world's camera and time first.
    if (draw != 0 && world->nbsector > 0) {
        const int32_t current = world->currentsector >= 0 && world->currentsector < world->nbsector
                                    ? world->currentsector
                                    : -1;
        if (current == -1) {
            displayall(world);
        } else {
            clearmarks(world);
            zt_world3d_portaltworld3d = world;
            zt_world3d_displayportal(current, -1, nullptr);
        }
    }
    zt_eng3d_end3d();
}

void zt_world3d_displayportal(int32_t s, int32_t from, zt_tobj3d* b)
{
    zt_tworld3d* world = zt_world3d_portaltworld3d;
    if (world == nullptr || s < 0 || s >= world->nbsector || world->sector[s].scn3d == nullptr)
        return;
    zt_tworld3dsector& sector = world->sector[s];
    zt_tscn3d* scene = sector.scn3d;
    zt_world3d_portaltscn3d = scene;
    preparescene(world, scene);
    sector.flag |= kSectorMarks;
    const bool hiddenentry = b != nullptr && zt_obj3d_ishided(b) != 0;
    sector.portalradius = 0.0f;
    if (from != -1 && b != nullptr && !hiddenentry) {
        spherecentre(b, sector.portalpos);
        if (!atdoorway(world, sector.portalpos, b->sphere))
            sector.portalradius = b->sphere;
    }
    drawsector(world, s);
    if (from != -1 && hiddenentry)
        return;
    for (int32_t k = 0; k < sector.nbportal; k++) {
        zt_tworld3dportal& portal = sector.portal[k];
        zt_tobj3d* a = doorwayof(world, sector, portal);
        if (a == nullptr)
            continue;
        zt_world3d_portaltobj3d = a;
        if (zt_obj3d_ishided(a) == 0) {
            examine(world, portal, s, from, b, a);
            continue;
        }
        if ((portal.flag & (ZT_WORLD3D_PORTALLOCKED | ZT_WORLD3D_PORTALPASSED)) == 0) {
            portal.flag |= ZT_WORLD3D_PORTALPASSED;
            if (portal.sector != from)
                zt_world3d_displayportal(portal.sector, s, a);
        }
    }
}

void zt_world3d_updateoccluder(zt_tworld3d* world, int32_t s)
{
    if (world == nullptr || s < 0 || s >= world->nbsector || world->sector[s].occluder == nullptr)
        return;
    zt_txarray* list = world->sector[s].occluder;
    const zt_teng3dmatrix m = zt_world3d_cameramatrix(world);
    const float* camera = world->camerapos;
    const float far = float(ptr_teng3d.zmax);
    for (int i = 0; i < zt_xarray_getnbcell(list); i++) {
        auto* o = static_cast<zt_tworld3doccluder*>(zt_xarray_getcell(list, i, 0));
        o->flag = 0;
        const bool sphere = o->type == ZT_WORLD3D_OCCLUDERSPHERE;
        if (!sphere && o->type != ZT_WORLD3D_OCCLUDERBOX)
            continue;
        const float* size = o->size;
        const float radii[3] = {o->radius, o->radius, o->radius};
        if (sphere)
            size = radii;
        if (zt_world3d_issphereboxsectorvisible(world, s, o->pos[0], o->pos[1], o->pos[2], o->radius, size[0], size[1],
                                                size[2]) == 0)
            continue;
        const float depth = ((o->pos[0] - camera[0]) * m.m[6] + (o->pos[1] - camera[1]) * m.m[7]) +
                            (o->pos[2] - camera[2]) * m.m[8];
        if (!(depth > kNear && depth < far))
            continue;
        o->flag |= kOccluderInUse;
        float* ss = o->screensphere;
        ss[0] = o->pos[0];
        ss[1] = o->pos[1];
        ss[2] = o->pos[2];
        ss[3] = o->radius;
        zt_eng3d_getspherevisibilitymin(&m, &ss[0], &ss[1], &ss[2], &ss[3], camera[0], camera[1], camera[2]);
        if (!sphere) {
            float* sb = o->screenbox;
            zt_eng3d_getboxvisibilitymin(&m, &sb[0], &sb[1], &sb[2], &sb[3], &sb[4], &sb[5], camera[0], camera[1],
                                         camera[2], o->pos[0], o->pos[1], o->pos[2], size[0], size[1], size[2]);
        }
    }
}

int32_t zt_world3d_issectorrendered(zt_tworld3d* world, int32_t sector)
{
    if (world == nullptr)
        return 0;
    if (sector < 0 || sector >= world->nbsector)
        return 2;
    return int32_t(world->sector[sector].flag & ZT_WORLD3D_SECTORDRAWN);
}
