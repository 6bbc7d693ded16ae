// Level base collision tests and status report. A moving cylinder or sphere is tested against
// everything of the level in turn: the event boxes, the world, then the actors as collision
// cylinders or as their posed meshes. Each test corrects the end point in place, so the next one
// starts from where the previous stopped the shape.
#include <cmath>
#include <string>

#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr int kFlagWorld = 1;
constexpr int kFlagActorCylinder = 2; // the sphere test also tests meshes with it
constexpr int kFlagActorMesh = 4;     // cylinder test only

// The moving shape: its start point, its end point (corrected in place) and the normal of the
// last contact.
struct tmove
{
    float sx, sy, sz;
    float* ex;
    float* ey;
    float* ez;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
};

void setnormal(tmove& move, float nx, float ny, float nz)
{
    move.nx = nx;
    move.ny = ny;
    move.nz = nz;
}

bool shares(const zt_tactor& actor, int collisionid) { return (actor.colcylinderid & uint32_t(collisionid)) != 0; }

bool modelflag(const zt_tactor& actor, uint32_t bit)
{
    return actor.model != nullptr && (actor.model->flag & bit) != 0;
}

// Puts the end point at reach from the axis point a along n and records an actor
// cylinder contact.
void pushout(tmove& move, const zt_tbase* base, const zt_tactor& actor, const float a[3], const float n[3], float reach)
{
    *move.ex = a[0] + n[0] * reach;
    *move.ey = a[1] + n[1] * reach;
    *move.ez = a[2] + n[2] * reach;
    setnormal(move, n[0], n[1], n[2]);
    ptr_teng3dcol3dinfo.type = 3;
    ptr_teng3dcol3dinfo.actor = static_cast<int32_t>(&actor - base->actor);
    ptr_teng3dcol3dinfo.sector = actor.currentsector;
    ptr_teng3dcol3dinfo.posx = *move.ex;
    ptr_teng3dcol3dinfo.posy = *move.ey;
    ptr_teng3dcol3dinfo.posz = *move.ez;
    ptr_teng3dcol3dinfo.normx = n[0];
    ptr_teng3dcol3dinfo.normy = n[1];
    ptr_teng3dcol3dinfo.normz = n[2];
}

// Unit vector from p to q, false when they coincide.
bool direction(const float p[3], const float q[3], float n[3], float* length)
{
    const float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    *length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (*length == 0.0f)
        return false;
    for (int i = 0; i < 3; i++)
        n[i] = d[i] / *length;
    return true;
}

// The cylinder against an actor's collision cylinder: the closest points of the axis and of the
// movement must lie farther apart than the two radii. A contact that leaves no direction (the
// movement crosses the axis) pushes out horizontally toward the start point, else along +x.
void cylinderactor(tmove& move, const zt_tbase* base, const zt_tactor& actor, float radius)
{
    float a[3], b[3];
    zt_actor_getcolaxis(&actor, a, b);
    float axis[3] = {b[0], b[1], b[2]};
    float end[3] = {*move.ex, *move.ey, *move.ez};
    zt_eng3d_projectsegmenttosegment(&axis[0], &axis[1], &axis[2], &end[0], &end[1], &end[2], a[0], a[1], a[2], move.sx,
                                     move.sy, move.sz);
    const float reach = actor.colcylinderradius + radius;
    float n[3], d;
    if (!direction(axis, end, n, &d)) {
        const float start[3] = {move.sx, axis[1], move.sz};
        if (!direction(axis, start, n, &d)) {
            n[0] = 1.0f;
            n[1] = n[2] = 0.0f;
        }
        d = 0.0f;
    }
    if (d < reach)
        pushout(move, base, actor, axis, n, reach);
}

// The sphere against an actor's collision cylinder, from the axis point nearest to the centre.
void sphereactor(tmove& move, const zt_tbase* base, const zt_tactor& actor, float radius)
{
    float a[3], b[3];
    zt_actor_getcolaxis(&actor, a, b);
    const float end[3] = {*move.ex, *move.ey, *move.ez};
    float axis[3] = {end[0], end[1], end[2]};
    zt_eng3d_projectpointtosegment(&axis[0], &axis[1], &axis[2], a[0], a[1], a[2], b[0], b[1], b[2]);
    float n[3], d;
    if (!direction(axis, end, n, &d)) {
        n[0] = 1.0f;
        n[1] = n[2] = 0.0f;
    }
    const float reach = actor.colcylinderradius + radius;
    if (d < reach)
        pushout(move, base, actor, axis, n, reach);
}

using tscenetest = int (*)(zt_tscn3d*, uint32_t, float*, float*, float*, int32_t*, int32_t*, float*, float*, float*,
                           float, float, float, float);

// The shape against the actor's mesh, posed at the coarsest level of detail its skin has.
int meshactor(tmove& move, zt_tbase* base, zt_tactor& actor, int collisionid, float radius, tscenetest test)
{
    zt_tskin* skin = actor.model->skin;
    const int32_t lod = zt_base_getcoarsestlod(skin);
    if (lod < 0)
        return 0;
    zt_tscn3d* scene = skin->scn3d[lod];
    zt_base_maskskinobjects(scene, collisionid);
    zt_skin_process(skin, base->world3d, lod, actor.pos[0], actor.pos[1], actor.pos[2], actor.ang[0], actor.ang[1],
                    actor.ang[2], actor.custommatrix, nullptr, 0, nullptr, uint32_t(actor.lastcount),
                    uint32_t(actor.blendanimcount), actor.blendanimfactor, 0);
    int32_t object = -1, face = -1;
    float n[3];
    const int r = test(scene, uint32_t(collisionid), move.ex, move.ey, move.ez, &object, &face, &n[0], &n[1], &n[2],
                       move.sx, move.sy, move.sz, radius);
    if (r != 0) {
        ptr_teng3dcol3dinfo.type = 4;
        ptr_teng3dcol3dinfo.actor = static_cast<int32_t>(&actor - base->actor);
        ptr_teng3dcol3dinfo.sector = actor.currentsector;
        setnormal(move, n[0], n[1], n[2]);
    }
    zt_base_unmaskskinobjects(scene);
    return r;
}

// Distance from the actor's axis to the movement segment (cylinder) or to the end point (sphere).
float axisdistance(const tmove& move, const zt_tactor& actor, bool sphere)
{
    float a[3], b[3];
    zt_actor_getcolaxis(&actor, a, b);
    if (sphere)
        return zt_eng3d_getdistpointsegment(*move.ex, *move.ey, *move.ez, a[0], a[1], a[2], b[0], b[1], b[2]);
    return zt_eng3d_getdistsegment(a[0], a[1], a[2], b[0], b[1], b[2], move.sx, move.sy, move.sz, *move.ex, *move.ey,
                                   *move.ez);
}

bool hasskin(const zt_tactor& actor) { return actor.model != nullptr && actor.model->skin != nullptr; }

// Every actor sharing a bit of collisionid, in index order: a cylinder when its model and the
// flags ask for one, else a mesh when they ask for that.
int testactors(tmove& move, zt_tbase* base, int collisionid, float radius, bool cylinder, bool mesh, bool sphere)
{
    int result = 0;
    for (int32_t i = 0; i < base->nbactor; i++) {
        zt_tactor& actor = base->actor[i];
        if (!shares(actor, collisionid))
            continue;
        if (cylinder && modelflag(actor, ZT_MODEL_FLAGCOLCYLINDER)) {
            (sphere ? sphereactor : cylinderactor)(move, base, actor, radius);
        } else if (mesh && modelflag(actor, ZT_MODEL_FLAGDYNAMICCOLLISION) && hasskin(actor) &&
                   axisdistance(move, actor, sphere) < actor.colcylinderradius + radius) {
            result |= meshactor(move, base, actor, collisionid, radius,
                                sphere ? zt_scn3d_testcol3dspheredst : zt_scn3d_testcol3dcylinderdst);
        }
    }
    return result;
}

using tboxtest = int (*)(zt_teventbox*, int, float*, float*, float*, float*, float*, float*, float, float, float,
                         float);
using tworldtest = int32_t (*)(zt_tworld3d*, uint32_t, float*, float*, float*, float*, float*, float*, float, float,
                               float, float);

// The sphere stands where the last contact put it, so later tests start from there.
void follow(tmove& move, bool sphere)
{
    if (!sphere)
        return;
    move.sx = *move.ex;
    move.sy = *move.ey;
    move.sz = *move.ez;
}

int testlevel(zt_tbase* base, int collisionid, tmove& move, int flags, float radius, bool sphere)
{
    const tboxtest boxtest = sphere ? zt_eventbox_testcol3dsphere : zt_eventbox_testcol3dcylinder;
    const tworldtest worldtest = sphere ? zt_world3d_testcol3dsphere : zt_world3d_testcol3dcylinder;
    int result = 0;
    float n[3];
    for (int32_t i = 0; i < zt_base_getnbeventbox(base); i++) {
        const int r = boxtest(zt_base_getindexedeventbox(base, i), collisionid, move.ex, move.ey, move.ez, &n[0], &n[1],
                              &n[2], move.sx, move.sy, move.sz, radius);
        if (r != 0) {
            ptr_teng3dcol3dinfo.eventbox = i;
            result |= r;
            setnormal(move, n[0], n[1], n[2]);
            follow(move, sphere);
        }
    }
    if ((flags & kFlagWorld) != 0) {
        const int r = worldtest(base->world3d, uint32_t(collisionid), move.ex, move.ey, move.ez, &n[0], &n[1], &n[2],
                                move.sx, move.sy, move.sz, radius);
        if (r != 0) {
            result |= r;
            setnormal(move, n[0], n[1], n[2]);
            follow(move, sphere);
        }
    }
    const bool cylinders = (flags & kFlagActorCylinder) != 0;
    const bool meshes = sphere ? cylinders : (flags & kFlagActorMesh) != 0;
    return result | testactors(move, base, collisionid, radius, cylinders, meshes, sphere);
}

int testshape(zt_tbase* base, int collisionid, float* ex, float* ey, float* ez, float* nx, float* ny, float* nz,
              int flags, float sx, float sy, float sz, float radius, bool sphere)
{
    tmove move{sx, sy, sz, ex, ey, ez};
    const int result = base != nullptr ? testlevel(base, collisionid, move, flags, radius, sphere) : 0;
    *nx = move.nx;
    *ny = move.ny;
    *nz = move.nz;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Status report.

struct tcounts
{
    long objects = 0, faces = 0, triangles = 0, points = 0, quaternkeys = 0, morphkeys = 0;
};

void countscene(const zt_tscn3d* scene, tcounts& counts)
{
    for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        counts.objects++;
        counts.faces += obj.nbface;
        for (int32_t f = 0; f < obj.nbface; f++)
            counts.triangles += obj.face[f].nbpointface >= 3 ? obj.face[f].nbpointface - 2 : 0;
        counts.points += obj.nbpoint;
        counts.quaternkeys += obj.nbquaternanim;
        counts.morphkeys += obj.nbmorphanim;
    }
}

void printline(const std::string& line)
{
    zt_winbox_printconsol(line.c_str());
    zt_winbox_showconsol(-1, -1);
}

void printcount(const char* label, long value) { printline(label + std::to_string(value)); }

} // namespace

int32_t zt_base_getcoarsestlod(const zt_tskin* skin)
{
    for (int32_t lod = ZT_SKIN_NBLOD - 1; skin != nullptr && lod >= 0; lod--) {
        if (skin->scn3d[lod] != nullptr)
            return lod;
    }
    return -1;
}

void zt_base_maskskinobjects(zt_tscn3d* scene, int collisionid)
{
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--) {
        zt_tobj3d* obj = &scene->obj3d[i];
        if ((obj->flag & ZT_OBJ3D_HIDE) == 0)
            zt_obj3d_setmarker(obj);
        else
            zt_obj3d_resetmarker(obj);
        if ((obj->collisionid & collisionid) != 0)
            zt_obj3d_unhide(obj);
        else
            zt_obj3d_hide(obj);
    }
}

void zt_base_unmaskskinobjects(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d* obj = &scene->obj3d[i];
        if (zt_obj3d_ismarker(obj))
            zt_obj3d_unhide(obj);
        else
            zt_obj3d_hide(obj);
    }
}

int zt_base_testcol3dcylinder(zt_tbase* base, int collisionid, float* ex, float* ey, float* ez, float* nx, float* ny,
                              float* nz, int flags, float sx, float sy, float sz, float radius)
{
    return testshape(base, collisionid, ex, ey, ez, nx, ny, nz, flags, sx, sy, sz, radius, false);
}

int zt_base_testcol3dsphere(zt_tbase* base, int collisionid, float* ex, float* ey, float* ez, float* nx, float* ny,
                            float* nz, int flags, float sx, float sy, float sz, float radius)
{
    return testshape(base, collisionid, ex, ey, ez, nx, ny, nz, flags, sx, sy, sz, radius, true);
}

void zt_base_printstatus(zt_tbase* base)
{
    if (base == nullptr) {
        printline("No base in memory");
        return;
    }
    zt_tworld3d* world = base->world3d;
    tcounts geometry, actors;
    for (int32_t i = 0; world != nullptr && i < world->nbsector; i++)
        countscene(world->sector[i].scn3d, geometry);
    for (int32_t i = 0; i < base->nbactor; i++) {
        if (hasskin(base->actor[i]))
            countscene(base->actor[i].model->skin->scn3d[0], actors);
    }
    printline("");
    printline("Base status");
    printline("-----------");
    printline(std::string("Base name:") + base->name);
    printcount("Nb textures:", base->nbbitmap + zt_world3d_getnbmaterial3d(world));
    printcount("Total objects:", geometry.objects + actors.objects);
    printcount("Total faces:", geometry.faces + actors.faces);
    printcount("Total triangles:", geometry.triangles + actors.triangles);
    printcount("Total vertexs:", geometry.points + actors.points);
    printcount("Total quatern animation keys:", actors.quaternkeys);
    printcount("Total morph animation keys:", actors.morphkeys);
    printcount("Nb sector:", zt_world3d_getnbsector(world));
    printcount("Nb model:", base->nbmodel);
    printcount("Nb actor:", base->nbactor);
    printcount("Nb light:", base->nblight);
    printcount("Nb shadow:", base->nbshadow);
    printcount("Nb pathfind:", base->nbpathfind);
    long nodes = 0, keys = 0;
    for (int32_t i = 0; i < base->nbpathfind; i++)
        nodes += zt_pathfind_getnbnode(base->pathfind[i]);
    for (int32_t i = 0; i < base->nbpath; i++)
        keys += zt_path_getnbkey(base->path[i]);
    printcount("Nb pathfind node:", nodes);
    printcount("Nb path:", base->nbpath);
    printcount("Nb path key:", keys);
}
