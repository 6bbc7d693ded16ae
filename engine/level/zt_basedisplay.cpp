// Display of the installed level base. A frame opens with zt_base_startdisplay: the base's lights
// are launched as the frame's immediate lights and the world's display is opened. The game then
// queues its own content, and zt_base_enddisplay draws everything dynamic of the level: the lights
// into the world, the shadows of static objects, the actors with their levels of detail, dynamic
// lights and shadows, the actors hung on them, the projectiles and the particles, and at last the
// world through its portals. The lockdisplay bit leaves out all dynamic content; the world, the
// base class's labels and the display hooks still run.
#include <algorithm>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_base";

// Modes of zt_skin_process used here; an actor hung on another one uses the attached forms.
constexpr int32_t kModeShadow = 0;    // posed in world space for its shadow
constexpr int32_t kModeTransform = 1; // posed on the screen, to be lit before it is drawn
constexpr int32_t kModeDraw = 2;
constexpr int32_t kModeDynamic = 3; // drawn, for a model of dynamic geometry
constexpr int32_t kModeLit = 7;     // draws what a transform pass posed
constexpr int32_t kAttached = 4;    // added to modes 0 to 2

constexpr int32_t kWorldShadowRender = 19; // actor shadows cast on the world's faces

// Dynamic light types of a model.
constexpr int32_t kLightEnvironment = 1; // the environment colour of the scene
constexpr int32_t kLightAmbient = 2;     // a factor on the baked colours
constexpr int32_t kLightParallel = 3;    // omni lights taken once at the actor's position
constexpr int32_t kLightOmni = 4;        // omni lights on every point

constexpr float kDown[3] = {0.0f, -1.0f, 0.0f}; // a shadow plane's normal before its record's angles

bool locked(const zt_tbase* base) { return (base->flag & ZT_BASE_FLAGLOCKDISPLAY) != 0; }
bool shadowson(const zt_tbase* base) { return (base->flag & ZT_BASE_FLAGSHADOW) != 0; }
bool hardware() { return (zt_eng3d_getflag() & ZT_ENG3D_HARDWARE) != 0; }

void setcamera(zt_tbase* base)
{
    const int32_t* a = base->cameraang;
    const float* p = base->camerapos;
    zt_world3d_setcamera(base->world3d, a[0], a[1], a[2], p[0], p[1], p[2]);
}

// ---------------------------------------------------------------------------------------------
// Immediate lights.

bool lit(const zt_tlight& light, uint32_t bit)
{
    return (light.flag & ZT_LIGHT_FLAGDISABLED) == 0 && (light.flag & bit) != 0;
}

// Every cell of a list of records (none without the list), in list order.
template <class T, class F>
void foreachcell(zt_txarray* list, F&& f)
{
    if (list == nullptr)
        return;
    for (void* cell = zt_xarray_getcellfirst(list, 0); cell != nullptr; cell = zt_xarray_getnextcell(list, cell))
        f(*static_cast<T*>(cell));
}

// Every immediate light of the frame.
template <class F>
void foreachlight(zt_tbase* base, F&& f)
{
    foreachcell<zt_tlight>(base->immediatelight, f);
}

template <class F>
void foreachshadowlight(zt_tbase* base, F&& f)
{
    foreachlight(base, [&](const zt_tlight& light) {
        if (lit(light, ZT_LIGHT_FLAGSHADOW))
            f(light);
    });
}

// Each light finds its sector; those that light the world are added to it, and to the hardware
// renderer's lights when that back end draws.
void lightworld(zt_tbase* base)
{
    zt_tworld3d* world = base->world3d;
    foreachlight(base, [&](zt_tlight& light) {
        const float* p = light.pos;
        light.currentsector = zt_world3d_testsector(world, light.currentsector, p[0], p[1], p[2]);
        if (!lit(light, ZT_LIGHT_FLAGWORLD))
            return;
        const int32_t r = light.color[1], g = light.color[2], b = light.color[3];
        if ((light.flag & ZT_LIGHT_FLAGAMBIENT) != 0)
            zt_world3d_addambient(world, r, g, b, p[0], p[1], p[2], light.radius);
        else
            zt_world3d_addomni(world, r, g, b, p[0], p[1], p[2], light.radius);
        if (hardware())
            zt_driver_render3daddstaticlight(r, g, b, p[0], p[1], p[2], light.radius);
    });
}

void emptylights(zt_tbase* base)
{
    if (base->immediatelight != nullptr)
        zt_xarray_deletealldebug(base->immediatelight, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Shadow records.

bool sectorwide(const zt_tbaseshadow& record) { return record.scn3d != nullptr && record.objindex == -1; }

bool hassectorwide(const zt_tbase* base)
{
    return std::any_of(base->shadow, base->shadow + base->nbshadow, sectorwide);
}

void usesettings(const zt_tbaseshadow& record)
{
    zt_shadow3d_setcolor(record.color[0], record.color[1], record.color[2], record.color[3]);
    zt_shadow3d_setrender(record.render);
    zt_shadow3d_setmaterial(record.materialindex);
    zt_shadow3d_setprecision(record.precision);
}

void planenormal(const zt_tbaseshadow& record, float n[3])
{
    zt_eng3d_rotatepoint3d(record.ang[0], record.ang[1], record.ang[2], &n[0], &n[1], &n[2], kDown[0], kDown[1],
                           kDown[2]);
}

// A static object's shadow from every shadow light: on the objects around it while the camera is
// near, on its record's plane farther away, none from the record's second distance on.
void staticshadow(zt_tbase* base, const zt_tbaseshadow& record, const zt_teng3dmatrix& matrix)
{
    zt_tworld3d* world = base->world3d;
    if (record.objindex >= record.scn3d->nbobj3d || zt_world3d_issectorrendered(world, record.sectorindex) == 0)
        return;
    const zt_tobj3d& obj = record.scn3d->obj3d[record.objindex];
    const float* cam = base->camerapos;
    float c[3];
    for (int k = 0; k < 3; k++)
        c[k] = obj.pos[k] + obj.spherepos[k];
    const float d = zt_eng3d_getdistpoint(cam[0], cam[1], cam[2], c[0], c[1], c[2]);
    if (!(d < record.distancelod2))
        return;
    if (zt_world3d_issphereboxvisible(world, record.sectorindex, c[0], c[1], c[2], 4.0f * obj.sphere,
                                      4.0f * obj.size[0], 4.0f * obj.size[1], 4.0f * obj.size[2]) == 0)
        return;
    usesettings(record);
    foreachshadowlight(base, [&](const zt_tlight& light) {
        const float* l = light.pos;
        if (d < record.distancelod1) {
            zt_shadow3d_projectsrc(cam[0], cam[1], cam[2], &matrix, record.objindex, record.scn3d, l[0], l[1], l[2],
                                   light.radius);
            return;
        }
        float n[3];
        planenormal(record, n);
        const float* p = record.pos;
        zt_shadow3d_projectplanesrc(cam[0], cam[1], cam[2], &matrix, record.objindex, record.scn3d, p[0], p[1], p[2],
                                    n[0], n[1], n[2], l[0], l[1], l[2], light.radius);
    });
}

// Records without an object only give the actors of their sector a shadow plane.
void staticshadows(zt_tbase* base, const zt_teng3dmatrix& matrix)
{
    for (int32_t i = 0; i < base->nbshadow; i++) {
        const zt_tbaseshadow& record = base->shadow[i];
        if (record.scn3d != nullptr && record.objindex >= 0)
            staticshadow(base, record, matrix);
    }
}

// ---------------------------------------------------------------------------------------------
// Actors.

// One drawing of an actor: the actor drawn (its skin, model and flags) and the actor whose place
// and pose it takes, itself or the target it hangs on; a hung actor follows the attach object of
// the target's skin at the target's level.
struct zt_tdrawing
{
    zt_tbase* base;
    zt_tactor* actor;
    const zt_tactor* pose;
    zt_tskin* attachskin;
    int32_t attachlod;
    zt_tobj3d* attachobj;
    const zt_teng3dmatrix& matrix; // the camera's
};

zt_tskin* skinof(const zt_tactor* actor) { return actor->model != nullptr ? actor->model->skin : nullptr; }

bool drawable(const zt_tactor* actor) { return actor->model != nullptr && actor->model->customskin == nullptr; }

int32_t attached(const zt_tdrawing& d, int32_t mode) { return d.attachskin != nullptr ? mode + kAttached : mode; }

void process(const zt_tdrawing& d, int32_t lod, int32_t mode)
{
    const zt_tactor* p = d.pose;
    zt_skin_process(skinof(d.actor), d.base->world3d, lod, p->pos[0], p->pos[1], p->pos[2], p->ang[0], p->ang[1],
                    p->ang[2], p->custommatrix, d.attachskin, d.attachlod, d.attachobj, uint32_t(p->lastcount),
                    uint32_t(p->blendanimcount), p->blendanimfactor, mode);
}

// The level of detail at the camera distance: the levels the skin lacks are never chosen.
int32_t levelof(const zt_tbase* base, const zt_tskin* skin, float distance)
{
    if (zt_skin_getscn3d(skin, 2) != nullptr && distance >= base->distancelod2)
        return 2;
    if (zt_skin_getscn3d(skin, 1) != nullptr && distance >= base->distancelod1)
        return 1;
    return 0;
}

// Every immediate light that reaches the actor: enabled, lighting actors, with a radius, in a
// sector linked to the actor's, and nearer than its radius plus the actor's larger extent.
template <class F>
void foreachactorlight(const zt_tdrawing& d, F&& f)
{
    const float* p = d.pose->pos;
    const float reach = std::max(d.actor->colcylinderheight, d.actor->colcylinderradius);
    foreachlight(d.base, [&](const zt_tlight& light) {
        if (!lit(light, ZT_LIGHT_FLAGACTOR) || light.radius == 0.0f ||
            zt_world3d_issectorlinked(d.base->world3d, light.currentsector, d.pose->currentsector) == 0)
            return;
        const float distance = zt_eng3d_getdistpoint(light.pos[0], light.pos[1], light.pos[2], p[0], p[1], p[2]);
        if (distance < light.radius + reach)
            f(light, distance);
    });
}

// Omni lights on the posed points (parallel ones taken once at the actor's position).
void lightpoints(const zt_tdrawing& d, zt_tscn3d* scene, int32_t type)
{
    const float* cam = d.base->camerapos;
    float a[3] = {d.pose->pos[0], d.pose->pos[1], d.pose->pos[2]};
    zt_eng3d_projectpointtocamera3d(&d.matrix, &a[0], &a[1], &a[2], cam[0], cam[1], cam[2]);
    foreachactorlight(d, [&](const zt_tlight& light, float) {
        const int32_t r = light.color[1], g = light.color[2], b = light.color[3];
        if ((light.flag & ZT_LIGHT_FLAGAMBIENT) != 0) {
            zt_scn3d_addambientdst(scene, r, g, b);
            return;
        }
        float l[3] = {light.pos[0], light.pos[1], light.pos[2]};
        zt_eng3d_projectpointtocamera3d(&d.matrix, &l[0], &l[1], &l[2], cam[0], cam[1], cam[2]);
        if (type == kLightParallel)
            zt_scn3d_addparallelomnidst(scene, r, g, b, a[0], a[1], a[2], l[0], l[1], l[2], light.radius);
        else
            zt_scn3d_addomnidst(scene, r, g, b, l[0], l[1], l[2], light.radius);
    });
}

// The sum of the lights that reach the actor, each fading with its distance, 1.0 for full colour.
void sumlights(const zt_tdrawing& d, float sum[3])
{
    foreachactorlight(d, [&](const zt_tlight& light, float distance) {
        const float k = (light.flag & ZT_LIGHT_FLAGAMBIENT) != 0 ? 1.0f : 1.0f - distance / light.radius;
        for (int c = 0; c < 3; c++)
            sum[c] += float(light.color[c + 1]) * k / 255.0f;
    });
}

// Lights the scene of the level by the model's dynamic light type; the mode that then draws it.
int32_t lightactor(const zt_tdrawing& d, int32_t lod, int32_t mode)
{
    zt_tscn3d* scene = zt_skin_getscn3d(skinof(d.actor), lod);
    const int32_t type = d.actor->model->dynamiclighttype;
    if (scene == nullptr)
        return mode;
    if (type == kLightParallel || type == kLightOmni) {
        process(d, lod, attached(d, kModeTransform));
        lightpoints(d, scene, type);
        return kModeLit;
    }
    if (type != kLightEnvironment && type != kLightAmbient)
        return mode;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    sumlights(d, sum);
    if (type == kLightEnvironment) {
        zt_scn3d_setenvlightcolor(scene, 255.0f * sum[0], 255.0f * sum[1], 255.0f * sum[2]);
        return mode;
    }
    process(d, lod, attached(d, kModeTransform));
    zt_scn3d_mulambientdst(scene, zt_str_floattoint(sum[0] * 255.0f), zt_str_floattoint(sum[1] * 255.0f),
                           zt_str_floattoint(sum[2] * 255.0f));
    return kModeLit;
}

// Near the camera the actor's shadow falls on the faces of every sector drawn.
void shadowonworld(const zt_tdrawing& d, zt_tscn3d* caster)
{
    zt_tbase* base = d.base;
    zt_tworld3d* world = base->world3d;
    const float* cam = base->camerapos;
    for (int32_t s = world->nbsector - 1; s >= 0; s--) {
        if (zt_world3d_issectorrendered(world, s) == 0)
            continue;
        zt_tscn3d* receiver = world->sector[s].scn3d;
        foreachshadowlight(base, [&](const zt_tlight& light) {
            const int32_t* c = base->shadowcolor;
            zt_shadow3d_setcolor(c[0], c[1], c[2], c[3]);
            zt_shadow3d_setrender(kWorldShadowRender);
            zt_shadow3d_setprecision(base->shadowprecision);
            zt_shadow3d_projectdst(cam[0], cam[1], cam[2], &d.matrix, caster, receiver, light.pos[0], light.pos[1],
                                   light.pos[2], light.radius);
        });
    }
}

// Farther away it falls on a plane: the floor under the actor, or the planes of the sector-wide
// records of its sector when the base has such records. A plane does not depend on the sectors
// drawn, so it is projected once per light.
void shadowonplane(const zt_tdrawing& d, zt_tscn3d* caster)
{
    zt_tbase* base = d.base;
    const float* cam = base->camerapos;
    const bool records = hassectorwide(base);
    foreachshadowlight(base, [&](const zt_tlight& light) {
        const float* l = light.pos;
        if (!records) {
            const int32_t* c = base->shadowplanecolor;
            zt_shadow3d_setcolor(c[0], c[1], c[2], c[3]);
            zt_shadow3d_setrender(base->shadowplanerender);
            zt_shadow3d_setmaterial(base->shadowplanematerial);
            zt_shadow3d_setprecision(base->shadowprecision);
            const float* p = d.pose->pos;
            const float* n = d.pose->colnorm;
            const bool raised = (d.actor->model->flag & ZT_MODEL_FLAGMIRRORCOLCYLINDER) != 0;
            const float y = raised ? p[1] + d.actor->model->colcylinderheight : p[1];
            zt_shadow3d_projectplanedst(cam[0], cam[1], cam[2], &d.matrix, caster, p[0], y, p[2], n[0], n[1], n[2],
                                        l[0], l[1], l[2], light.radius);
            return;
        }
        for (int32_t i = 0; i < base->nbshadow; i++) {
            const zt_tbaseshadow& record = base->shadow[i];
            if (!sectorwide(record) || record.sectorindex != d.pose->currentsector)
                continue;
            usesettings(record);
            float n[3];
            planenormal(record, n);
            const float* p = record.pos;
            zt_shadow3d_projectplanedst(cam[0], cam[1], cam[2], &d.matrix, caster, p[0], p[1], p[2], n[0], n[1], n[2],
                                        l[0], l[1], l[2], light.radius);
        }
    });
}

// The actor's shadow, cast by its coarsest level, while the base casts shadows, the actor casts
// one, the camera is nearer than the second shadow distance and the actor's sector is drawn.
void castshadow(const zt_tdrawing& d)
{
    const zt_tbase* base = d.base;
    if (!shadowson(base) || (d.actor->flag & ZT_ACTOR_FLAGSHADOW) == 0 ||
        !(d.actor->cameradistance < base->shadowdistancelod2))
        return;
    const int32_t lod = zt_base_getcoarsestlod(skinof(d.actor));
    zt_tscn3d* caster = zt_skin_getscn3d(skinof(d.actor), lod);
    const int32_t sector = d.pose->currentsector;
    if (caster == nullptr || sector == -1 || zt_world3d_issectorrendered(base->world3d, sector) == 0)
        return;
    process(d, lod, attached(d, kModeShadow));
    if (d.actor->cameradistance < base->shadowdistancelod1)
        shadowonworld(d, caster);
    else
        shadowonplane(d, caster);
}

// Lights and draws the actor at its level of detail (with its shadow when asked), between the
// actor hooks; the level, or -1 when the actor's playing animation is not one of its skin's.
int32_t drawactor(const zt_tdrawing& d, bool shadow)
{
    zt_tactor* actor = d.actor;
    zt_tskin* skin = skinof(actor);
    const int32_t nbanim = zt_skin_getnbanim(skin);
    if (nbanim > 0 && d.pose->playinganim >= nbanim)
        return -1;
    if (zt_plugin_runhookint(ZT_PLUGIN_BASE_DISPLAY3DACTORBEGINCB, d.base, actor) != 0)
        actor->model->flag |= ZT_MODEL_FLAGDYNAMICGEOM;
    const int32_t lod = levelof(d.base, skin, actor->cameradistance);
    int32_t mode = kModeDraw;
    if (d.attachskin != nullptr)
        mode = kModeDraw + kAttached;
    else if ((actor->model->flag & ZT_MODEL_FLAGDYNAMICGEOM) != 0)
        mode = kModeDynamic;
    mode = lightactor(d, lod, mode);
    process(d, lod, mode);
    if (shadow)
        castshadow(d);
    zt_plugin_runhookint(ZT_PLUGIN_BASE_DISPLAY3DACTORENDCB, d.base, actor);
    return lod;
}

float cameradistance(const zt_tbase* base, const zt_tactor* actor)
{
    const float* c = base->camerapos;
    return zt_eng3d_getdistpoint(actor->pos[0], actor->pos[1], actor->pos[2], c[0], c[1], c[2]);
}

// The actors hung on the target are drawn only through it, at its place and pose.
void drawlinked(zt_tbase* base, zt_tactor* target, int32_t lod, const zt_teng3dmatrix& matrix)
{
    for (zt_tactor* linked = target->nextlinked; linked != nullptr; linked = linked->nextlinked) {
        if ((linked->flag & ZT_ACTOR_FLAGDISPLAY) == 0 || linked->model == nullptr)
            continue;
        linked->flag |= ZT_ACTOR_FLAGVISIBLE;
        linked->cameradistance = target->cameradistance;
        drawactor({base, linked, target, skinof(target), lod, linked->linkvalue[lod], matrix}, true);
    }
}

void drawactors(zt_tbase* base, const zt_teng3dmatrix& matrix)
{
    for (int32_t i = 0; i < base->nbactor; i++) {
        zt_tactor* actor = &base->actor[i];
        if (actor->linkactor != nullptr || !drawable(actor))
            continue;
        actor->cameradistance = cameradistance(base, actor);
        if (zt_actor_computevisibility(base, actor) == 0)
            continue;
        const int32_t lod = drawactor({base, actor, actor, nullptr, 0, nullptr, matrix}, true);
        if (lod >= 0)
            drawlinked(base, actor, lod, matrix);
    }
}

void drawprojectiles(zt_tbase* base, const zt_teng3dmatrix& matrix)
{
    foreachcell<zt_tactor>(base->projectile, [](zt_tactor& p) { p.flag &= ~ZT_ACTOR_FLAGVISIBLE; });
    if (locked(base))
        return;
    foreachcell<zt_tactor>(base->projectile, [&](zt_tactor& p) {
        if (!drawable(&p))
            return;
        p.cameradistance = cameradistance(base, &p);
        if (zt_actor_computevisibility(base, &p) != 0)
            drawactor({base, &p, &p, nullptr, 0, nullptr, matrix}, false);
    });
}

void rundisplay3d(zt_tbase* base)
{
    for (int32_t i = 0; i < base->nbactor; i++)
        zt_base_runactorlabel(&base->actor[i], base->actor[i].labeldisplay3d);
}
} // namespace

void zt_base_startdisplay(zt_tbase* base)
{
    if (base == nullptr || base->world3d == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    base->flag &= ~ZT_BASE_FLAGFORCEDISPLAY;
    if (!locked(base))
        for (int32_t i = 0; i < base->nblight; i++)
            zt_base_launchimmediatelight(base, &base->light[i], 0, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0.0f, 0);
    setcamera(base);
    zt_world3d_startdisplay(base->world3d, uint32_t(base->timer));
    zt_plugin_runhookint(ZT_PLUGIN_BASE_DISPLAY3DBEGINCB, base);
}

void zt_base_enddisplay(zt_tbase* base)
{
    if (base == nullptr || base->world3d == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    if ((base->flag & ZT_BASE_FLAGFORCEDISPLAY) != 0) {
        zt_sys_assert("Error, zt_base::startdisplay() was not called!", kFile, __LINE__);
        return;
    }
    zt_tworld3d* world = base->world3d;
    setcamera(base);
    zt_base_runlabel(base->baseclass, base->labeldisplay3d);
    if (!locked(base))
        lightworld(base);
    const zt_teng3dmatrix matrix = zt_world3d_cameramatrix(world);
    if (shadowson(base))
        zt_shadow3d_setcollisionid(uint32_t(base->shadowcollisionid));
    if (!locked(base)) {
        if (shadowson(base))
            staticshadows(base, matrix);
        rundisplay3d(base);
    }
    for (int32_t i = 0; i < base->nbactor; i++)
        base->actor[i].flag &= ~ZT_ACTOR_FLAGVISIBLE;
    if (!locked(base))
        drawactors(base, matrix);
    drawprojectiles(base, matrix);
    if (!locked(base))
        zt_particle_display(base);
    zt_plugin_runhookint(ZT_PLUGIN_BASE_DISPLAY3DENDCB, base);
    zt_world3d_enddisplay(world, locked(base) ? 0 : 1);
    emptylights(base);
    if (hardware())
        return;
    zt_base_runlabel(base->baseclass, base->labeldisplay2d);
    zt_plugin_runhookint(ZT_PLUGIN_BASE_DISPLAY2DCB, base);
}

void zt_base_forcedisplay(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    zt_base_enddisplay(base);
    base->flag |= ZT_BASE_FLAGFORCEDISPLAY;
}
