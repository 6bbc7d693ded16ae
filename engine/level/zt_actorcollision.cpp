// Actor collisions, events and visibility: the collision steps that move an actor against the
// installed level and find the floor under it, the push that separates two overlapping actors,
// segment tests against actor meshes and event boxes, visibility from the world's portals and
// from another actor, and distances, angles and directions of actors.
#include <algorithm>
#include <cmath>

#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr int kAllFlags = -1;           // world, actor cylinders and actor meshes
constexpr float kFloorReach = 32768.0f; // how far above and below the floor search looks
// Returned by zt_actor_checkactorvisible for a null actor, an actor tested against itself, a
// target outside the cone, and a mode with neither bit set.
constexpr float kNotSeen = 65536.0f;

struct tpoint
{
    float x, y, z;
};

// A mirrored cylinder reaches its full height both above and below pos, not only above it. An
// actor without a model counts as not mirrored.
bool mirrored(const zt_tactor* actor)
{
    return actor->model != nullptr && (actor->model->flag & ZT_MODEL_FLAGMIRRORCOLCYLINDER) != 0;
}

// The cylinder test of the installed base from s to p, p corrected in place; the normal found.
int cylindertest(int id, tpoint s, tpoint* p, tpoint* n, float radius)
{
    // p is both the wished end and the result, so callers set it before each call and set its y
    // again when they need the old height afterwards.
    return zt_base_testcol3dcylinder(main_tbase, id, &p->x, &p->y, &p->z, &n->x, &n->y, &n->z, kAllFlags, s.x, s.y, s.z,
                                     radius);
}

int spheretest(int id, tpoint* p, float radius)
{
    // Start and end are the same point: this pushes out a sphere that already overlaps something,
    // while cylindertest covers the way there. The normal is dropped.
    tpoint n;
    return zt_base_testcol3dsphere(main_tbase, id, &p->x, &p->y, &p->z, &n.x, &n.y, &n.z, kAllFlags, p->x, p->y, p->z,
                                   radius);
}

void setflag(zt_tactor* actor, uint32_t bit, bool on) { actor->flag = on ? actor->flag | bit : actor->flag & ~bit; }

// A pending forced collision is consumed and counts as a collision.
int takeforced(zt_tactor* actor)
{
    // Read before the bit is cleared on the next line, so one request affects one collision step
    // only.
    const bool forced = (actor->flag & ZT_ACTOR_FLAGFORCECOLLISION) != 0;
    actor->flag &= ~ZT_ACTOR_FLAGFORCECOLLISION;
    return forced ? 1 : 0;
}

// The moves of the horizontal step, at the level of the feet and, for a tall actor, of its head:
// each a cylinder from where the actor was, then a sphere where the cylinder left it.
int horizontalmoves(zt_tactor* actor, int id, tpoint* p, float offset, float cylinderradius, float s)
{
    // y grows downwards in this code: offset is added to pos y, and the head lies at pos y minus
    // the height.
    const float* last = actor->lastpos;
    const float y = actor->pos[1], h = actor->colcylinderheight;
    int r = 0;
    tpoint n;
    // Without a sphere radius there is a single pass at the feet, and the closing sphere takes the
    // actor's own cylinder radius.
    if (s <= 0.0f) {
        r |= cylindertest(id, {last[0], last[1] + offset, last[2]}, p, &n, cylinderradius);
        p->y = y + offset;
        return r | spheretest(id, p, actor->colcylinderradius);
    }
    // The head pass runs only if the head sphere's centre lies above the top of the feet sphere.
    // With s = 40 and offset = -50 that top is 90 above pos: a height of 180 puts the head centre
    // at 140 and runs the pass, a height of 100 puts it at 60 and skips it.
    if (s - offset < h - s) {
        p->y = y - h + s;
        r |= cylindertest(id, {last[0], last[1] - h + s / 2.0f, last[2]}, p, &n, cylinderradius);
        // The cylinder test may have changed y as well. Setting it back keeps only the x and z
        // corrections, so the step stays horizontal.
        p->y = y - h + s;
        r |= spheretest(id, p, s);
    }
    // x and z keep what the head pass corrected, so the feet pass aims at a spot the head has
    // already been tested at.
    p->y = y + offset;
    r |= cylindertest(id, {last[0], last[1] + offset, last[2]}, p, &n, cylinderradius);
    p->y = y + offset;
    return r | spheretest(id, p, s);
}

// Looks for the floor under p, then, after a move, from far above; colpos y and colnorm receive
// what is found.
void findfloor(zt_tactor* actor, int id, tpoint p, float offset, float cylinderradius, bool moved)
{
    // The height the search starts from, which is pos y shifted by offset and not the y that the
    // horizontal moves left in p.
    const float feet = actor->pos[1] + offset;
    actor->colpos[0] = p.x;
    actor->colpos[2] = p.z;
    // Larger y is lower, so this end lies far below the feet and the first search looks straight
    // down.
    tpoint end = {p.x, feet + kFloorReach, p.z}, n;
    bool hit = cylindertest(id, {p.x, feet, p.z}, &end, &n, cylinderradius) != 0;
    // Nothing lies below the feet, so the actor may have moved under the floor. The second search
    // comes down from far above and ends at the feet. An actor that did not move skips it and
    // keeps the colpos y and colnorm it had.
    if (!hit && moved) {
        end = {p.x, feet, p.z};
        hit = cylindertest(id, {p.x, feet - kFloorReach, p.z}, &end, &n, cylinderradius) != 0;
        if (!hit) {
            // Neither search hit: the floor is taken as height 0 with a normal pointing straight
            // up, which is negative y.
            actor->colpos[1] = 0.0f;
            zt_actor_setcolnorm(actor, 0.0f, -1.0f, 0.0f);
        }
    }
    if (hit) {
        // The search stops with its centre one radius above the surface, so the radius is added to
        // reach the floor: a stop at y = 90 with radius 10 gives a floor at 100.
        actor->colpos[1] = end.y + cylinderradius;
        zt_actor_setcolnorm(actor, n.x, n.y, n.z);
    }
}

// An id of 0 shares no bit with anything, so such an actor neither collides with other actors nor
// is pushed by them.
bool sharebits(const zt_tactor* a, const zt_tactor* b) { return (a->colcylinderid & b->colcylinderid) != 0; }

// B out of A's height: B lower than A by more than its own height (both heights for a mirrored
// B), or higher by more than A's.
bool apartinheight(const zt_tactor* a, const zt_tactor* b)
{
    // Positive when b is lower. For plain cylinders with b at y = 300, a at y = 100 and b 180
    // high, 200 > 180 means that b's top is below a's feet. A gap equal to the height does not
    // count as apart.
    const float dy = b->pos[1] - a->pos[1];
    if (dy > 0.0f)
        return dy > (mirrored(b) ? b->colcylinderheight + a->colcylinderheight : b->colcylinderheight);
    return -dy > (mirrored(a) ? a->colcylinderheight + b->colcylinderheight : a->colcylinderheight);
}

// An actor without a model has mass 0, which zt_actor_recalecol2dactor treats as immovable against
// an actor that has a mass.
int32_t mass(const zt_tactor* actor) { return actor->model != nullptr ? actor->model->mass : 0; }

void push(zt_tactor* actor, float dx, float dz, float amount)
{
    actor->pos[0] += dx * amount;
    actor->pos[2] += dz * amount;
}

// Each object of the scene, from the last, that shares a bit with mask and holds the segment.
bool segmentinside(zt_tscn3d* scene, int mask, int steps, tpoint from, tpoint to)
{
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--) {
        const zt_tobj3d* obj = &scene->obj3d[i];
        // The bit test comes first, so the segment test runs only on objects the mask selects.
        if ((zt_obj3d_getcollisionid(obj) & mask) != 0 &&
            zt_obj3d_testcol3dinsidedst(obj, steps, from.x, from.y, from.z, to.x, to.y, to.z) != 0)
            return true;
    }
    return false;
}

float distance(tpoint a, tpoint b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

tpoint position(const zt_tactor* actor) { return {actor->pos[0], actor->pos[1], actor->pos[2]}; }

bool outsidecone(const zt_tactor* viewer, const zt_tactor* target, int32_t halfangle)
{
    // The same offset of 2048 as in zt_actor_getactorangdelta turns the direction to the target
    // into a yaw that can be compared with ang[1].
    int32_t yaw = zt_eng3d_getargument(target->pos[0] - viewer->pos[0], target->pos[2] - viewer->pos[2]) + 2048;
    // A local copy, because the helper takes both angles by address and the viewer is const.
    int32_t own = viewer->ang[1];
    zt_eng3d_prepinterpolang(&yaw, &own);
    // The limit itself is outside: with a half angle of 512, a difference of 511 is inside the
    // cone and 512 is not.
    return std::abs(yaw - own) >= halfangle;
}

// How far before the target's point the view from the viewer's point is blocked; 0.0 when not.
float blockedby(const zt_tactor* viewer, const zt_tactor* target, float viewerheight, float targetheight,
                float rayradius, int mask)
{
    // The heights are added to y, so a point above pos needs a negative value: an aim 150 above
    // the feet is passed as -150.
    const tpoint aim = {target->pos[0], target->pos[1] + targetheight, target->pos[2]};
    tpoint end = aim, n;
    const tpoint eye = {viewer->pos[0], viewer->pos[1] + viewerheight, viewer->pos[2]};
    if (cylindertest(mask, eye, &end, &n, rayradius) == 0)
        return 0.0f;
    // end now holds the point where the ray stopped. If the target's point is 1000 away and the
    // ray stops after 700, the result is 300.
    return distance(end, aim);
}

} // namespace

// Gives the two ends of the cylinder's axis. With pos y = 100 and height 40, a plain actor yields
// 100 and 60, a mirrored one 60 and 140. The actor must not be null; the callers here check that
// first.
void zt_actor_getcolaxis(const zt_tactor* actor, float a[3], float b[3])
{
    const float h = actor->colcylinderheight;
    const bool mirror = mirrored(actor);
    a[0] = b[0] = actor->pos[0];
    a[2] = b[2] = actor->pos[2];
    a[1] = mirror ? actor->pos[1] - h : actor->pos[1];
    b[1] = mirror ? actor->pos[1] + h : actor->pos[1] - h;
}

void zt_actor_getcolcylinder(zt_tactor* actor, float* height, float* radius)
{
    *height = actor != nullptr ? actor->colcylinderheight : 0.0f;
    *radius = actor != nullptr ? actor->colcylinderradius : 0.0f;
}

void zt_actor_setcolcylinder(zt_tactor* actor, float height, float radius)
{
    if (actor == nullptr)
        return;
    actor->colcylinderheight = height;
    actor->colcylinderradius = radius;
}

// After zt_actor_testcol2d the y is the height of the floor found, not of the actor; after
// zt_actor_testcol3d all three values are the corrected position. A null actor gives zeros.
void zt_actor_getcolpos(zt_tactor* actor, float* x, float* y, float* z)
{
    const float* v = actor != nullptr ? actor->colpos : nullptr;
    *x = v != nullptr ? v[0] : 0.0f;
    *y = v != nullptr ? v[1] : 0.0f;
    *z = v != nullptr ? v[2] : 0.0f;
}

void zt_actor_setcolpos(zt_tactor* actor, float x, float y, float z)
{
    if (actor == nullptr)
        return;
    actor->colpos[0] = x;
    actor->colpos[1] = y;
    actor->colpos[2] = z;
}

// This is the floor normal that findfloor stores during zt_actor_testcol2d. The normal of a hit in
// zt_actor_testcol3d is kept apart, in col3dnorm.
void zt_actor_getcolnorm(zt_tactor* actor, float* x, float* y, float* z)
{
    const float* v = actor != nullptr ? actor->colnorm : nullptr;
    *x = v != nullptr ? v[0] : 0.0f;
    *y = v != nullptr ? v[1] : 0.0f;
    *z = v != nullptr ? v[2] : 0.0f;
}

void zt_actor_setcolnorm(zt_tactor* actor, float x, float y, float z)
{
    if (actor == nullptr)
        return;
    actor->colnorm[0] = x;
    actor->colnorm[1] = y;
    actor->colnorm[2] = z;
}

// Written only when the swept test of zt_actor_testcol3d hits, so after a step without a hit it
// still holds the normal of an earlier one.
void zt_actor_getcol3dnorm(zt_tactor* actor, float* x, float* y, float* z)
{
    const float* v = actor != nullptr ? actor->col3dnorm : nullptr;
    *x = v != nullptr ? v[0] : 0.0f;
    *y = v != nullptr ? v[1] : 0.0f;
    *z = v != nullptr ? v[2] : 0.0f;
}

// Reports the flag stored by the last collision step that ran to its end; nothing is tested here.
int zt_actor_getlastcollision(zt_tactor* actor)
{
    return actor != nullptr && (actor->flag & ZT_ACTOR_FLAGCOLLIDED) != 0 ? 1 : 0;
}

// The caller puts the wished position in pos and the start of the move in lastpos. The step
// corrects pos x and z, and leaves the floor height in colpos y and its normal in colnorm. pos y
// is not changed, so placing the actor on the floor is up to the caller.
int zt_actor_testcol2d(zt_tactor* actor, int id, float offset, float cylinderradius, float sphereradius)
{
    if (actor == nullptr)
        return 0;
    int r = takeforced(actor);
    zt_actor_setcolpos(actor, actor->pos[0], actor->pos[1], actor->pos[2]);
    // This leaves after colpos is set to the present position but before the collided flag is
    // written, so zt_actor_getlastcollision keeps its earlier answer.
    if ((actor->flag & ZT_ACTOR_FLAGNOCOLLISION3D) != 0)
        return 0;
    // An exact comparison of all three coordinates, so a change in height alone also counts as a
    // move.
    const bool moved = !std::equal(actor->lastpos, actor->lastpos + 3, actor->pos);
    const uint32_t ownid = actor->colcylinderid;
    // With no id the actor's own cylinder cannot match the tests below, which would otherwise find
    // it around the start point. The id must be put back before returning, so a new early return
    // after this line has to restore it too.
    actor->colcylinderid = 0;
    tpoint p = {actor->pos[0], actor->pos[1] + offset, actor->pos[2]};
    // ZT_ACTOR_FLAGNOCOLLISION2D skips only the sideways moves; the floor is still searched under
    // the uncorrected position.
    if ((actor->flag & ZT_ACTOR_FLAGNOCOLLISION2D) == 0 && moved)
        r |= horizontalmoves(actor, id, &p, offset, cylinderradius, sphereradius);
    findfloor(actor, id, p, offset, cylinderradius, moved);
    // findfloor copied the corrected x and z into colpos. The y stored there is the floor, so it
    // is not taken over.
    actor->pos[0] = actor->colpos[0];
    actor->pos[2] = actor->colpos[2];
    setflag(actor, ZT_ACTOR_FLAGCOLLIDED, r != 0);
    actor->colcylinderid = ownid;
    return r;
}

// One sweep from lastpos to pos that corrects all three coordinates, with no floor search. Unlike
// zt_actor_testcol2d it does not read the flags that switch collisions off.
int zt_actor_testcol3d(zt_tactor* actor, int id, float radius)
{
    if (actor == nullptr)
        return 0;
    int r = takeforced(actor);
    const uint32_t ownid = actor->colcylinderid;
    // Hides the actor's own cylinder from the sweep, as in zt_actor_testcol2d, until the id is
    // restored at the end.
    actor->colcylinderid = 0;
    tpoint p = position(actor), n;
    if (cylindertest(id, {actor->lastpos[0], actor->lastpos[1], actor->lastpos[2]}, &p, &n, radius) != 0) {
        actor->col3dnorm[0] = n.x;
        actor->col3dnorm[1] = n.y;
        actor->col3dnorm[2] = n.z;
        r = 1;
    }
    zt_actor_setpos(actor, p.x, p.y, p.z);
    zt_actor_setcolpos(actor, p.x, p.y, p.z);
    setflag(actor, ZT_ACTOR_FLAGCOLLIDED, r != 0);
    actor->colcylinderid = ownid;
    return r;
}

// Treats both actors as circles in the x/z plane and moves them apart along the line between their
// centres until they just touch. Returns 1 when something was pushed; heights are never changed.
int zt_actor_recalecol2dactor(zt_tactor* a, zt_tactor* b)
{
    // Only a's flag cancels the test. The same flag on b makes b stay put while a takes the whole
    // push.
    if (a == nullptr || b == nullptr || a == b || (a->flag & ZT_ACTOR_FLAGNOCOLLISIONACTOR) != 0 || !sharebits(a, b))
        return 0;
    if (apartinheight(a, b))
        return 0;
    float dx = b->pos[0] - a->pos[0], dz = b->pos[2] - a->pos[2];
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d != 0.0f) {
        dx /= d;
        dz /= d;
    } else {
        // Actors standing on one spot have no direction between them: they part along +x.
        dx = 1.0f;
    }
    // The depth of the overlap: radii of 30 and 40 with centres 50 apart give 20. Circles that
    // only touch give 0 and are left alone.
    const float p = b->colcylinderradius + a->colcylinderradius - d;
    if (p <= 0.0f)
        return 0;
    const int32_t ma = mass(a), mb = mass(b);
    // A b that is flagged, or has mass 0 against an a with mass, does not move: a backs off by the
    // full overlap.
    if ((b->flag & ZT_ACTOR_FLAGNOCOLLISIONACTOR) != 0 || (mb == 0 && ma != 0)) {
        push(a, dx, dz, -p);
    } else if (ma == mb) {
        // Equal masses share the push evenly. Two zero masses also end here, which keeps them out
        // of the division by the sum of masses below.
        push(a, dx, dz, -p / 2.0f);
        push(b, dx, dz, p / 2.0f);
    } else if (ma == 0) {
        push(b, dx, dz, p);
    } else {
        push(a, dx, dz, -p * float(ma) / float(ma + mb));
        push(b, dx, dz, p * float(mb) / float(ma + mb));
    }
    return 1;
}

// Only reports and moves nobody. It measures the path of a's pos during its last move against b's
// present axis, so a fast a is caught even if it ends beyond b. Radii of 30 and 40 collide below
// 70, not at 70.
int zt_actor_testcol2dactor(zt_tactor* a, zt_tactor* b)
{
    if (a == nullptr || b == nullptr || (a->flag & ZT_ACTOR_FLAGNOCOLLISIONACTOR) != 0 || !sharebits(a, b))
        return 0;
    float p[3], q[3];
    zt_actor_getcolaxis(b, p, q);
    const float d = zt_eng3d_getdistsegment(p[0], p[1], p[2], q[0], q[1], q[2], a->lastpos[0], a->lastpos[1],
                                            a->lastpos[2], a->pos[0], a->pos[1], a->pos[2]);
    return d < a->colcylinderradius + b->colcylinderradius ? 1 : 0;
}

int zt_actor_testevent(zt_tbase* base, zt_tactor* actor, float fx, float fy, float fz, float tx, float ty, float tz,
                       int steps, int mask)
{
    // Only models flagged for dynamic collision have their mesh tested; the others answer 0
    // whatever the segment does.
    if (base == nullptr || actor == nullptr || actor->model == nullptr || actor->model->skin == nullptr ||
        (actor->model->flag & ZT_MODEL_FLAGDYNAMICCOLLISION) == 0)
        return 0;
    float p[3], q[3];
    zt_actor_getcolaxis(actor, p, q);
    // A cheap rejection before the skin is processed: parts of the mesh that stick out of the
    // cylinder are not hit by a segment that stays outside it.
    if (zt_eng3d_getdistsegment(fx, fy, fz, tx, ty, tz, p[0], p[1], p[2], q[0], q[1], q[2]) >= actor->colcylinderradius)
        return 0;
    zt_tskin* skin = actor->model->skin;
    const int32_t lod = zt_base_getcoarsestlod(skin);
    if (lod < 0)
        return 0;
    zt_tscn3d* scene = skin->scn3d[lod];
    // The order matters: the objects are masked, the skin is processed with this actor's position,
    // angles and animation, and only then is the segment tested against the result.
    zt_base_maskskinobjects(scene, mask);
    zt_skin_process(skin, base->world3d, lod, actor->pos[0], actor->pos[1], actor->pos[2], actor->ang[0], actor->ang[1],
                    actor->ang[2], actor->custommatrix, nullptr, 0, nullptr, uint32_t(actor->lastcount),
                    uint32_t(actor->blendanimcount), actor->blendanimfactor, 0);
    // The answer is kept in a variable because the objects must be unmasked before returning, hit
    // or not.
    const bool hit = segmentinside(scene, mask, steps, {fx, fy, fz}, {tx, ty, tz});
    zt_base_unmaskskinobjects(scene);
    return hit ? 1 : 0;
}

int zt_actor_testeventbox(zt_tactor* actor, zt_teventbox* box, int steps)
{
    if (actor == nullptr || box == nullptr)
        return 0;
    // Passes the whole last move from lastpos to pos, not just the present position, so both must
    // still describe that move.
    const float* a = actor->lastpos;
    const float* b = actor->pos;
    return zt_eventbox_test(box, a[0], a[1], a[2], b[0], b[1], b[2], steps);
}

int zt_actor_computevisibility(zt_tbase* base, zt_tactor* actor)
{
    if (base == nullptr || actor == nullptr)
        return 0;
    // Cleared first, so an actor that is not displayed does not keep an old visible flag.
    actor->flag &= ~ZT_ACTOR_FLAGVISIBLE;
    // Updated before the display check, so a hidden actor still keeps track of its sector. The
    // previous sector is handed in with the position.
    actor->currentsector =
        zt_world3d_testsector(base->world3d, actor->currentsector, actor->pos[0], actor->pos[1], actor->pos[2]);
    if ((actor->flag & ZT_ACTOR_FLAGDISPLAY) == 0)
        return 0;
    const float radius = actor->colcylinderradius;
    const bool mirror = mirrored(actor);
    // h is half the vertical extent and cy its centre. A plain actor 180 high at y = 100 gives 90
    // and 10; a mirrored one spans 180 each way, so it gives 180 and stays centred on 100.
    const float h = mirror ? actor->colcylinderheight : actor->colcylinderheight / 2.0f;
    const float cy = mirror ? actor->pos[1] : actor->pos[1] - h;
    const int32_t visible = zt_world3d_issphereboxvisible(base->world3d, actor->currentsector, actor->pos[0], cy,
                                                          actor->pos[2], std::max(h, radius), radius, h, radius);
    setflag(actor, ZT_ACTOR_FLAGVISIBLE, visible != 0);
    return visible;
}

// Returns what the last zt_actor_computevisibility stored; it does not test again.
int zt_actor_isvisible(zt_tactor* actor)
{
    return actor != nullptr && (actor->flag & ZT_ACTOR_FLAGVISIBLE) != 0 ? 1 : 0;
}

// 0.0 means seen. Otherwise the result is the distance from the blocking point to the target's
// point, the full distance when beyond far, or kNotSeen. Bit 1 of mode asks for the view cone, bit
// 2 for a free line of sight.
float zt_actor_checkactorvisible(zt_tactor* viewer, zt_tactor* target, float near, float far, int32_t halfangle,
                                 float viewerheight, float targetheight, float rayradius, int mask, int mode)
{
    if (viewer == nullptr || target == nullptr || viewer == target)
        return kNotSeen;
    const float dx = viewer->pos[0] - target->pos[0], dy = viewer->pos[1] - target->pos[1],
                dz = viewer->pos[2] - target->pos[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Nearer than near counts as seen before mode is looked at, even behind the viewer or behind a
    // wall. Squares are compared to save the root.
    if (d2 < near * near)
        return 0.0f;
    if (d2 > far * far)
        return std::sqrt(d2);
    const bool cone = (mode & 1) != 0, sight = (mode & 2) != 0;
    if (cone && outsidecone(viewer, target, halfangle))
        return kNotSeen;
    // With both bits set and no ray radius the ray is skipped and the cone alone decides. With the
    // sight bit alone the ray is cast whatever its radius.
    if (sight && !(cone && rayradius <= 0.0f))
        return blockedby(viewer, target, viewerheight, targetheight, rayradius, mask);
    return cone || sight ? 0.0f : kNotSeen;
}

// A null actor gives 0.0, the same answer as two actors on one spot.
float zt_actor_getactordistance3d(zt_tactor* a, zt_tactor* b)
{
    return a != nullptr && b != nullptr ? distance(position(a), position(b)) : 0.0f;
}

// Height is not ignored but weighs four times as much as x and z: actors 30 apart in x and 10 in
// height are sqrt(900 + 1600) = 50 apart.
float zt_actor_getactordistance2d(zt_tactor* a, zt_tactor* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    const float dx = a->pos[0] - b->pos[0], dy = 4.0f * (a->pos[1] - b->pos[1]), dz = a->pos[2] - b->pos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Each delta is the angle towards b minus a's own, so adding it to a's angle turns a to face b.
// With a null actor none of the four outputs is written.
void zt_actor_getactorangdelta(zt_tactor* a, zt_tactor* b, int32_t* pitch, int32_t* pitchdelta, int32_t* yaw,
                               int32_t* yawdelta)
{
    if (a == nullptr || b == nullptr)
        return;
    // The pitch is the negated argument, to match zt_actor_getvector3d, where y is the sine of
    // minus the pitch: a lower b has a positive dy and gets a negative pitch.
    const float dx = b->pos[0] - a->pos[0], dy = b->pos[1] - a->pos[1], dz = b->pos[2] - a->pos[2];
    *pitch = -zt_eng3d_getargument(std::sqrt(dx * dx + dz * dz), dy);
    zt_eng3d_prepinterpolang(pitch, &a->ang[0]);
    *pitchdelta = *pitch - a->ang[0];
    *yaw = zt_eng3d_getargument(dx, dz) + 2048;
    zt_eng3d_prepinterpolang(yaw, &a->ang[1]);
    *yawdelta = *yaw - a->ang[1];
}

void zt_actor_transformvector2d(zt_tactor* actor, float* x, float* z)
{
    if (actor == nullptr)
        return;
    const int32_t a = actor->ang[1];
    // Copies of the input, because *x is overwritten before *z is computed from both. An input of
    // (0, 1) comes out as the direction zt_actor_getvector3d gives at pitch 0.
    const float ix = *x, iz = *z;
    *x = -(iz * zt_eng3d_getfsin(-a) + ix * zt_eng3d_getfsin(2048 - a));
    *z = -(iz * zt_eng3d_getfcos(-a) + ix * zt_eng3d_getfcos(2048 - a));
}

// The unit vector the actor faces, from pitch and yaw; roll has no effect on it.
void zt_actor_getvector3d(zt_tactor* actor, float* x, float* y, float* z)
{
    if (actor == nullptr) {
        *x = *y = *z = 0.0f;
        return;
    }
    const int32_t p = actor->ang[0], a = actor->ang[1];
    *x = -zt_eng3d_getfsin(-a) * zt_eng3d_getfcos(-p);
    *y = zt_eng3d_getfsin(-p);
    *z = -zt_eng3d_getfcos(-a) * zt_eng3d_getfcos(-p);
}

void zt_actor_transformvector3d(zt_tactor* actor, float* x, float* y, float* z)
{
    if (actor == nullptr)
        return;
    // The sines and cosines of pitch, yaw and roll, in that order. With roll 0 the input (0, 0, 1)
    // gives the same vector as zt_actor_getvector3d.
    const float sa = zt_eng3d_getfsin(actor->ang[0]), ca = zt_eng3d_getfcos(actor->ang[0]);
    const float sb = zt_eng3d_getfsin(actor->ang[1]), cb = zt_eng3d_getfcos(actor->ang[1]);
    const float sc = zt_eng3d_getfsin(actor->ang[2]), cc = zt_eng3d_getfcos(actor->ang[2]);
    // Each output needs all three inputs, so they are copied before the first one is overwritten.
    const float X = *x, Y = *y, Z = *z;
    *x = -(X * cb * cc - Y * (cc * sa * sb + ca * sc) + Z * (sa * sc - cc * ca * sb));
    *y = -(-X * cb * sc - Y * (ca * cc - sc * sa * sb) + Z * (sa * cc + sc * ca * sb));
    *z = -(X * sb + Y * sa * cb + Z * ca * cb);
}

float zt_actor_getcameradistance(zt_tactor* actor) { return actor != nullptr ? actor->cameradistance : 0.0f; }
