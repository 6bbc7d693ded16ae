// A level base as the running level: installing it (scripts, pictures, world, skins, physics),
// starting and stopping its run-time state, and its frame cycle (script passes, automata, actor
// animation and 3D sounds, the quit request).
#include <algorithm>
#include <cstring>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_base";
// The pass counter runs from 0 to this value inclusive, so one label can run up to 257 times
// before runpasses raises its error.
constexpr int32_t kLastPass = 256;
constexpr int kPackedNameSize = 16;
// The driver's extension that says whether skins without welds may keep static geometry.
constexpr int kExtStaticSkins = 5;
constexpr uint32_t kSceneInstalled = 1;
// Blending towards a new animation gains this much of the factor per millisecond.
constexpr float kBlendPerMs = 0.003f;

bool installed(const zt_tbase* base) { return (base->flag & ZT_BASE_FLAGINSTALLED) != 0; }

bool managing(const zt_tbase* base) { return (base->flag & ZT_BASE_FLAGMANAGING) != 0; }

void progress(const char* text) { zt_sys_launchprogressbar(const_cast<char*>(text)); }

bool fieldset(const char* key) { return zt_field_getnamedkeyint(zt_sys_getfield(), key, 0) != 0; }

zt_plug<int32_t (*)()> g_geteditmode("zt_base_seteditmodegetter");

// The level editor can run a level without its scripts, so that editing stays fast.
bool fastediting()
{
    // Three things must hold together: a getter is plugged in, it answers non-zero, and the field
    // is set. If one is missing, the scripts are loaded as usual.
    auto geteditmode = g_geteditmode.get();
    return geteditmode != nullptr && geteditmode() != 0 && fieldset("baseeditor_fastrendering");
}

bool isbaseclass(zt_tvek* vekclass) { return zt_str_cmpcase(zt_vek_getclassname(vekclass), "base") == 0; }

void copy3(float* to, const float* from) { std::memcpy(to, from, 3 * sizeof(float)); }

template <typename F>
void eachclass(F f)
{
    // The count is read once, so f must not load or free classes while the walk is running.
    const int count = zt_vek_getnbclass();
    for (int i = 0; i < count; i++)
        f(zt_vek_getindexedclass(i));
}

// Every projectile, in list order; the next one is taken before f may remove the current one.
template <typename F>
void eachprojectile(zt_tbase* base, F f)
{
    // The list is null once zt_base_stop has freed it; the walk then does nothing.
    if (base->projectile == nullptr)
        return;
    auto* projectile = static_cast<zt_tactor*>(zt_xarray_getcellfirst(base->projectile, 0));
    while (projectile != nullptr) {
        auto* next = static_cast<zt_tactor*>(zt_xarray_getnextcell(base->projectile, projectile));
        f(projectile);
        projectile = next;
    }
}

// Loads the compiled classes of the blob: a package of one member holding the class file.
void loadclasses(zt_tbase* base)
{
    if (base->vez != nullptr) {
        // The blob in memory is registered under a file name, which lets the pack loader open it
        // by that name. The registration is dropped as soon as the member has been read.
        zt_filememory_directinstall("base.pak", base->vez, base->vezsize);
        char name[kPackedNameSize] = {};
        void* data = nullptr;
        int size = 0;
        zt_packfile_load("base.pak", name, &data, &size);
        zt_filememory_uninstall("base.pak");
        if (data != nullptr) {
            // The unpacked class file takes the same route. This function frees the buffer itself,
            // so the name is uninstalled first and no registered file can outlive its data.
            zt_filememory_directinstall("base.vex", data, size);
            // The link is kept on the base because uninstall and restart hand it to
            // zt_vek_freelink to unload these classes.
            base->link = zt_vek_load("base.vex");
            zt_filememory_uninstall("base.vex");
            zt_mem_deallocdebug(data, kFile, __LINE__);
        }
    }
    // This runs with or without a blob, over whatever classes are registered at this point.
    eachclass([](zt_tvek* vekclass) { zt_vektools_ginstall(vekclass); });
}

// A hook that takes part in the passes is called at pass 0 and then while it answers non-zero.
int32_t hookpass(int slot, zt_tbase* base, int32_t pass, int32_t& last)
{
    // The caller owns last and keeps it through its pass loop. Once the hook has answered 0 it
    // stays out of the remaining passes.
    if (pass > 0 && last == 0)
        return 0;
    last = zt_plugin_runhookint(slot, base, pass);
    return last;
}

// One object's run in a pass: only at pass 0 and then while its last run answered non-zero.
int32_t actorpass(zt_tactor* actor, int32_t label, int32_t pass, bool pushactor)
{
    // The answer is kept on the actor between passes. Pass 0 ignores it, so a value left over from
    // an earlier frame has no influence on a new round.
    if (!zt_base_haslabel(actor->vekclass, label) || (pass > 0 && actor->result == 0))
        return 0;
    // Install labels receive the pass and the actor pointer, manage labels just the pass, so the
    // span is cut to one entry for them.
    const zt_tlabelarg arguments[] = {zt_tlabelarg::integer(pass), zt_tlabelarg::pointer(actor)};
    actor->result = zt_base_runactorlabel(actor, label, std::span(arguments, pushactor ? 2 : 1));
    return actor->result;
}

// Gives a projectile back to the base's lists; its handle is deleted.
void releaseprojectile(zt_tbase* base, zt_tactor* projectile)
{
    // The parent object and the variable buffer are both reached through the projectile's cell,
    // which is why that cell is deleted last.
    if (projectile->parentclass != nullptr && projectile->parentclassfree != nullptr)
        projectile->parentclassfree(projectile->parentclass);
    if (projectile->clonedvar != nullptr && base->projectilevar != nullptr)
        zt_xarray_deletecurrentcelldebug(base->projectilevar, projectile->clonedvar, kFile, __LINE__);
    zt_xarray_deletecurrentcelldebug(base->projectile, projectile, kFile, __LINE__);
}

// The "install" (manage = false) or "manage" passes: a label answering non-zero is run again in
// the next pass, up to pass 256.
void runpasses(zt_tbase* base, bool manage)
{
    const int hookslot = manage ? ZT_PLUGIN_BASE_MANAGECB : ZT_PLUGIN_BASE_INSTALLCB;
    // A locked base still runs its own manage label and the plugin hook; actors and projectiles
    // are left out. The lock is read once here, so a script that sets it during the passes does
    // not cut them short.
    const bool scripts = !manage || (base->flag & ZT_BASE_FLAGLOCK) == 0;
    int32_t hooklast = 0;
    // An actor label that answers 1, 1, 0 runs in passes 0, 1 and 2. If everything else answers 0
    // at pass 0, the other labels run once and the loop returns at the end of pass 2.
    for (int32_t pass = 0; pass <= kLastPass; pass++) {
        int32_t any = 0;
        // The hook comes before the base class's label on install and after it on manage.
        if (!manage)
            any |= hookpass(hookslot, base, pass, hooklast);
        const int32_t label = manage ? base->labelmanage : base->labelinstall;
        // base->result does for the base class what the actor's result does in actorpass: it
        // carries the answer to the next pass, and pass 0 ignores what was left in it.
        if (zt_base_haslabel(base->baseclass, label) && (pass == 0 || base->result != 0)) {
            const zt_tlabelarg arguments[] = {zt_tlabelarg::integer(pass), zt_tlabelarg::pointer(base)};
            base->result = zt_base_runlabel(base->baseclass, label, std::span(arguments, manage ? 1 : 2));
            any |= base->result;
        }
        if (manage)
            any |= hookpass(hookslot, base, pass, hooklast);
        if (scripts)
            for (int32_t a = 0; a < base->nbactor; a++) {
                zt_tactor* actor = &base->actor[a];
                any |= actorpass(actor, manage ? actor->labelmanage : actor->labelinstall, pass, !manage);
            }
        // Projectiles take part in the manage passes but not in the install ones. One flagged as
        // deleted, by its own label or by a script that ran earlier, is removed straight after its
        // turn, with its sound stopped while the cell still exists.
        if (manage && scripts)
            eachprojectile(base, [&](zt_tactor* projectile) {
                any |= actorpass(projectile, projectile->labelmanage, pass, false);
                if ((projectile->flag & ZT_ACTOR_FLAGDELETED) != 0) {
                    zt_actor_stopsound(projectile);
                    releaseprojectile(base, projectile);
                }
            });
        if (any == 0)
            return;
    }
    // Reached when something still answers non-zero at pass 256, which usually means a label that
    // keeps asking for another pass.
    zt_vektools_error(kFile, __LINE__);
}

// Install step for the base's pictures: the world gets a material of its own for each. A
// material whose picture could not be read has nothing the world would take, so no copy is made.
void installbitmaps(zt_tbase* base)
{
    progress("Installing base bitmaps...");
    for (int32_t i = 0; i < base->nbbitmap; i++)
        if (base->bitmap[i]->bitmap != nullptr)
            zt_world3d_insertmaterial3d(base->world3d, zt_material3d_copy(base->bitmap[i]));
}

// Prepares the models for the running world: the scenes of each skin get their flags, the skin is
// handed to the world, and the model remembers its position in the base's array.
void installmodels(zt_tbase* base)
{
    progress("Installing base models...");
    const bool plainallowed = zt_driver_extgetint(kExtStaticSkins) != 0;
    int32_t tenth = 0;
    for (int32_t i = 0; i < base->nbmodel; i++) {
        // Limits the progress calls to ten at most. With 25 models the text is sent at i = 0,
        // which sets tenth to 1, then at i = 3 (30 / 25 = 1) and at i = 5 (50 / 25 = 2).
        if (10 * i / base->nbmodel >= tenth) {
            progress("Installing skins...");
            tenth = 10 * i / base->nbmodel + 1;
        }
        zt_tmodel& model = base->model[i];
        // A skin may leave some levels of detail without a scene. The flags are set before
        // zt_skin_install, so the scenes already carry them when the skin goes into the world.
        if (model.skin != nullptr)
            for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
                if (zt_tscn3d* scene = model.skin->scn3d[lod])
                    zt_scn3d_setflag(scene,
                                     zt_base_skinsceneflag(model, model.skin, lod, plainallowed) | kSceneInstalled);
        zt_skin_install(base->world3d, model.skin);
        model.index = i;
    }
}

void startactors(zt_tbase* base)
{
    progress("Installing base actors...");
    for (int32_t a = 0; a < base->nbactor; a++) {
        zt_tactor* actor = &base->actor[a];
        // zt_base_startactor leaves these four pointers alone, so they are reset here. The class
        // is bound later, in bindclasses, and stays null for an actor whose class name matches
        // nothing.
        actor->vekclass = nullptr;
        actor->physic = nullptr;
        actor->automat = nullptr;
        actor->clonedvar = nullptr;
        zt_base_startactor(actor, actor->model);
    }
}

void startlights(zt_tbase* base)
{
    progress("Installing base lights...");
    for (int32_t l = 0; l < base->nblight; l++) {
        zt_tlight* light = &base->light[l];
        // A restart puts the light back at its stored first position; -1 drops the sector that
        // belonged to the old one.
        zt_light_setpos(light, light->firstpos[0], light->firstpos[1], light->firstpos[2]);
        light->currentsector = -1;
    }
}

void starteventboxes(zt_tbase* base)
{
    progress("Installing base eventboxes...");
    const int32_t count = zt_base_getnbeventbox(base);
    for (int32_t e = 0; e < count; e++) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, e);
        // Moves the box back to its stored first position and forgets its sector, which
        // zt_base_startmanage looks up again. Enabling it below also undoes a disable from the
        // previous run.
        copy3(box->pos, box->firstpos);
        box->currentsector = -1;
        zt_eventbox_enable(box);
    }
}

// Fills seven consecutive integers starting at labels. The callers pass the address of
// labelinstall, so the label fields of the base and of the actor must be declared side by side in
// exactly the order of kNames. A label the class lacks is stored as -1, which zt_base_haslabel
// rejects.
void bindlabels(zt_tvek* vekclass, int32_t* labels)
{
    static constexpr const char* kNames[] = {"install",   "uninstall",      "manage",        "display2d",
                                             "display3d", "memorycardload", "memorycardsave"};
    for (const char* name : kNames)
        *labels++ = zt_vek_getlabeladress(vekclass, name);
}

// Binds the base class and the actors' classes by name; answers the largest cloned-variable
// size of the projectile classes.
int32_t bindclasses(zt_tbase* base)
{
    progress("Installing base Vek classes...");
    base->baseclass = nullptr;
    int32_t projectilevarsize = 0;
    eachclass([&](zt_tvek* vekclass) {
        // A class marks itself as a projectile class by having this label. The cells of the
        // variable list share one size, so the largest class decides it: classes of 40, 96 and 64
        // bytes give cells of 96.
        if (zt_vek_getlabeladress(vekclass, "base::classprojectile") != -1)
            projectilevarsize = std::max(projectilevarsize, zt_vek_getsizeclonedvar(vekclass));
        if (isbaseclass(vekclass)) {
            base->baseclass = vekclass;
            bindlabels(vekclass, &base->labelinstall);
        }
        // One class can serve several actors, so the search goes on after a match. Such actors
        // keep their own variable values through clonedvar.
        for (int32_t a = 0; a < base->nbactor; a++) {
            zt_tactor* actor = &base->actor[a];
            if (zt_str_cmpcase(actor->classname, zt_vek_getclassname(vekclass)) == 0) {
                actor->vekclass = vekclass;
                bindlabels(vekclass, &actor->labelinstall);
            }
        }
    });
    return projectilevarsize;
}

void freelist(zt_txarray*& list)
{
    // The pointer is cleared as well because zt_base_start creates projectilevar only when a class
    // needs it; a stale pointer would otherwise survive a restart.
    if (list != nullptr)
        zt_xarray_freedebug(list, kFile, __LINE__);
    list = nullptr;
}

void stopactor(zt_tactor* actor)
{
    zt_actor_freemessage(actor, -1);
    if (actor->vekclass != nullptr) {
        // The uninstall label runs while clonedvar still exists, since zt_base_runactorlabel loads
        // and saves the variables through it. Clearing vekclass afterwards turns later label runs
        // on this actor into no-ops.
        zt_base_runactorlabel(actor, actor->labeluninstall);
        zt_actor_freeclonedvar(actor);
        actor->vekclass = nullptr;
    }
    zt_physic_free(actor->physic);
    actor->physic = nullptr;
    zt_automat_free(actor->automat);
    actor->automat = nullptr;
    zt_actor_deletecustommatrix(actor);
}

// The animation step of one actor: counters, a change of animation with its blend, events.
void animate(zt_tactor* actor)
{
    // Both values are saved before they are overwritten, because the old animation and its count
    // may become the source of the blend further down.
    const int32_t oldcount = actor->lastcount;
    const int32_t oldanim = actor->playinganim;
    const zt_tskin* skin = actor->model != nullptr ? actor->model->skin : nullptr;
    actor->lastcount = actor->animcount;
    if ((actor->flag & ZT_ACTOR_FLAGANIMPAUSED) == 0)
        actor->animcount += zt_driver_gettimer();
    actor->animevent = 0;
    // A change is requested by writing currentanim. playinganim catches up here, so one request is
    // noticed once, restarts the counters and sets event 1.
    const bool changed = actor->playinganim != actor->currentanim;
    if (changed) {
        actor->playinganim = actor->currentanim;
        actor->animevent = 1;
        actor->lastcount = zt_actor_initanim(actor, actor->playinganim);
        actor->animcount = actor->lastcount;
    }
    if ((actor->flag & ZT_ACTOR_FLAGBLENDANIM) == 0)
        actor->blendanimfactor = 1.0f;
    else {
        // With a factor of 0.40 and a 20 ms frame the result is 0.46; going from 0 to 1 takes
        // about a third of a second. If the animation changed in this frame, the value is replaced
        // below.
        actor->blendanimfactor =
            actor->blendanimfactor < 1.0f ? actor->blendanimfactor + kBlendPerMs * zt_driver_getftimer() : 1.0f;
        if (changed) {
            actor->blendanimnumber = zt_skin_initanimblendanim(skin, oldanim, actor->playinganim);
            // The skin picks what to blend from. If that is the new animation itself there is
            // nothing to blend and the factor is complete at once. If it is the old one, its saved
            // count is taken over. Another animation starts from its own initial count.
            if (actor->blendanimnumber == actor->playinganim)
                actor->blendanimfactor = 1.0f;
            else {
                actor->blendanimcount = actor->blendanimnumber == oldanim
                                            ? oldcount
                                            : static_cast<int32_t>(zt_skin_initanim(skin, actor->blendanimnumber));
                actor->blendanimfactor = zt_skin_initanimblend(skin, actor->blendanimnumber, actor->playinganim);
            }
        }
    }
    // The event bits are merged in, so the mark of a changed animation set above is kept.
    actor->animevent |= zt_actor_updateanim(actor);
}

// The attached 3D sound starts when the camera comes within its distance and stops when it
// leaves; a looping sound then waits for the camera again.
void updatesound(const zt_tbase* base, zt_tactor* actor)
{
    const float dx = base->camerapos[0] - actor->pos[0];
    const float dy = base->camerapos[1] - actor->pos[1];
    const float dz = base->camerapos[2] - actor->pos[2];
    // Squared distances are compared, which saves a square root. With offsets 60, 0, 80 and a
    // distance of 100, both sides are 10000: a waiting sound does not start yet, and a playing one
    // stops.
    const float d2 = dx * dx + dy * dy + dz * dz;
    const float r = actor->sounddistance;
    const int32_t* ang = base->cameraang;
    const float* cam = base->camerapos;
    const float* pos = actor->pos;
    if (actor->soundstate == ZT_ACTOR_SOUNDWAITING && d2 < r * r) {
        actor->soundchannel =
            zt_sound_play3d(actor->soundname, ang[0], ang[1], ang[2], actor->soundvolume, actor->soundpitch,
                            static_cast<int>(actor->soundflag), cam[0], cam[1], cam[2], pos[0], pos[1], pos[2], r);
        // If no channel was available the state stays at waiting, and the next frame tries again.
        if (actor->soundchannel != -1)
            actor->soundstate = ZT_ACTOR_SOUNDPLAYING;
    } else if (actor->soundstate == ZT_ACTOR_SOUNDPLAYING) {
        // A sound without the loop flag ends in the state SOUNDNONE, from which this function does
        // not start it again.
        if (d2 >= r * r) {
            zt_sound_stop(actor->soundchannel);
            actor->soundstate =
                (actor->soundflag & ZT_ACTOR_SOUNDLOOP) != 0 ? ZT_ACTOR_SOUNDWAITING : ZT_ACTOR_SOUNDNONE;
        } else
            zt_sound_update3d(actor->soundchannel, ang[0], ang[1], ang[2], actor->soundvolume, actor->soundpitch,
                              cam[0], cam[1], cam[2], pos[0], pos[1], pos[2], r);
    }
}

// Runs the load or save labels with the sequence as their argument. Both directions visit the base
// class first and then the actors by index, so loading meets the objects in the order saving did.
// Projectiles are not visited.
void runsequence(zt_tbase* base, void* sequence, bool load)
{
    if (base == nullptr || sequence == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    const zt_tlabelarg argument[] = {zt_tlabelarg::pointer(sequence)};
    const char* name = load ? "memorycardload" : "memorycardsave";
    zt_base_runlabel(base->baseclass, zt_vek_getlabeladress(base->baseclass, name), argument);
    for (int32_t a = 0; a < base->nbactor; a++) {
        zt_tactor* actor = &base->actor[a];
        zt_base_runactorlabel(actor, load ? actor->labelmemorycardload : actor->labelmemorycardsave, argument);
    }
}
} // namespace

// Puts an actor into its starting state at firstpos and firstang. It does not touch vekclass,
// physic, automat or clonedvar, and it overwrites the message list pointers without freeing cells,
// so the caller has to deal with those beforehand.
void zt_base_startactor(zt_tactor* actor, zt_tmodel* model)
{
    actor->flag = ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM;
    actor->model = model;
    actor->colcylinderheight = model != nullptr ? model->colcylinderheight : 0.0f;
    actor->colcylinderradius = model != nullptr ? model->colcylinderradius : 0.0f;
    actor->colcylinderid = 0;
    actor->linkactor = nullptr;
    std::fill(std::begin(actor->linkvalue), std::end(actor->linkvalue), nullptr);
    actor->nextlinked = nullptr;
    actor->currentanim = 0;
    actor->blendanimfactor = 1.0f;
    actor->currentsector = -1;
    actor->nbmessage = 0;
    actor->messagelist = nullptr;
    actor->currentmessage = nullptr;
    actor->soundstate = 0;
    // Since playinganim equals currentanim and the blend factor is 1, the first animation step
    // sees no change and starts no blend.
    actor->playinganim = actor->currentanim;
    actor->lastcount = zt_actor_initanim(actor, actor->playinganim);
    actor->animcount = actor->lastcount;
    copy3(actor->colpos, actor->firstpos);
    const float down[3] = {0.0f, -1.0f, 0.0f};
    copy3(actor->colnorm, down);
    copy3(actor->lastpos, actor->firstpos);
    copy3(actor->pos, actor->firstpos);
    std::copy(std::begin(actor->firstang), std::end(actor->firstang), actor->ang);
}

void zt_base_seteditmodegetter(int32_t (*geteditmode)()) { g_geteditmode.set(geteditmode); }

// Brings a base up in dependency order: classes, the world's materials, the world, skins, physics,
// then the run-time state. zt_base_uninstall undoes it.
void zt_base_install(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // One base can be installed at a time, as main_tbase holds the current one for the whole
    // program.
    if (installed(base) || main_tbase != nullptr)
        zt_sys_assert("Error, base is allready installed!", kFile, __LINE__);
    main_tbase = base;
    progress("Installing base...");
    zt_plugin_runhookint(ZT_PLUGIN_BASE_PREINSTALLCB, base);
    progress("Installing base classes...");
    // The preinstall label runs before the world exists. base->baseclass is bound later, in
    // zt_base_start, so the class is looked up by name here.
    if (!fastediting()) {
        loadclasses(base);
        const zt_tlabelarg argument[] = {zt_tlabelarg::pointer(base)};
        eachclass([&](zt_tvek* vekclass) {
            if (isbaseclass(vekclass))
                zt_base_runlabel(vekclass, zt_vek_getlabeladress(vekclass, "preinstall"), argument);
        });
    }
    installbitmaps(base);
    progress("Installing world3d...");
    zt_world3d_install(base->world3d);
    installmodels(base);
    // Comes after the bitmaps and the skins have been handed over, so that the world already holds
    // their materials.
    zt_world3d_installmaterial3d(base->world3d);
    progress("Installing physic engine...");
    zt_physic_install(base);
    zt_base_start(base);
    // Set last: while the install labels run inside zt_base_start, zt_base_isinstalled still
    // answers 0.
    base->flag |= ZT_BASE_FLAGINSTALLED;
}

// Builds the run-time state for both a first install and a restart. The world must be installed
// and the classes loaded, unless fast editing leaves them out.
void zt_base_start(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Rebuilding the flag word below also drops a lock, a pending quit request and the automata
    // mark, and reads the shadow setting afresh.
    progress("Installing base parameters...");
    // A restart keeps the base installed (and in its frame when a script restarts it).
    base->flag = (base->flag & (ZT_BASE_FLAGINSTALLED | ZT_BASE_FLAGMANAGING)) |
                 (fieldset("render_shadow") ? ZT_BASE_FLAGSHADOW : 0);
    base->timer = 0;
    base->camerasector = -1;
    zt_base_resetshadowsettings(base);
    std::fill(std::begin(base->camerapos), std::end(base->camerapos), 0.0f);
    std::fill(std::begin(base->cameraang), std::end(base->cameraang), 0);
    startactors(base);
    startlights(base);
    progress("Installing base shadows...");
    zt_base_resolveshadows(base);
    starteventboxes(base);
    base->message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), kFile, __LINE__);
    // Must come after startactors, which clears the class pointers that are bound here.
    const int32_t projectilevarsize = bindclasses(base);
    progress("Installing base projectiles...");
    base->projectile = zt_xarray_newfreelistdebug(sizeof(zt_tactor), kFile, __LINE__);
    // Without projectile classes that have variables there is no such list, which is why
    // releaseprojectile tests for it.
    if (projectilevarsize > 0)
        base->projectilevar = zt_xarray_newfreelistdebug(projectilevarsize, kFile, __LINE__);
    progress("Installing base particles...");
    zt_particle_install();
    zt_base_newparticlelist(base);
    base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), kFile, __LINE__);
    progress("Executing base Vek classes...");
    // The install labels come last so that they find the lists, the bound classes and the reset
    // settings in place.
    runpasses(base, false);
}

// Tears down what zt_base_start built. The world, the skins, the class link and baseclass stay,
// because zt_base_restart and the postuninstall label still need some of them. The uninstall
// labels run before the lists are freed.
void zt_base_stop(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_plugin_runhookint(ZT_PLUGIN_BASE_UNINSTALLCB, base);
    zt_base_runlabel(base->baseclass, base->labeluninstall);
    for (int32_t a = 0; a < base->nbactor; a++)
        stopactor(&base->actor[a]);
    eachprojectile(base, [&](zt_tactor* projectile) {
        zt_actor_freemessage(projectile, -1);
        zt_base_runactorlabel(projectile, projectile->labeluninstall);
        zt_actor_stopsound(projectile);
        releaseprojectile(base, projectile);
    });
    // The "uninstall" labels may have queued messages again: no actor keeps cells of the list
    // freed below.
    for (int32_t a = 0; a < base->nbactor; a++)
        zt_actor_freemessage(&base->actor[a], -1);
    freelist(base->message);
    freelist(base->projectile);
    freelist(base->projectilevar);
    zt_base_freeparticlelist(base);
    zt_particle_uninstall();
    freelist(base->immediatelight);
}

void zt_base_uninstall(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    // Cleared before the stop, so the uninstall labels see a base that is no longer installed.
    // During a restart the flag stays set.
    base->flag &= ~ZT_BASE_FLAGINSTALLED;
    zt_base_stop(base);
    zt_physic_uninstall();
    zt_world3d_uninstallmaterial3d(base->world3d);
    zt_world3d_uninstall(base->world3d);
    for (int32_t m = 0; m < base->nbmodel; m++)
        zt_skin_uninstall(base->world3d, base->model[m].skin);
    zt_plugin_runhookint(ZT_PLUGIN_BASE_POSTUNINSTALLCB, base);
    const zt_tlabelarg argument[] = {zt_tlabelarg::pointer(base)};
    // The label needs its class loaded, so it runs before the link is freed. After that baseclass
    // would point into unloaded classes and is cleared with the link.
    zt_base_runlabel(base->baseclass, zt_vek_getlabeladress(base->baseclass, "postuninstall"), argument);
    if (base->link != nullptr)
        zt_vek_freelink(base->link);
    base->link = nullptr;
    base->baseclass = nullptr;
    if (main_tbase == base)
        main_tbase = nullptr;
}

// Starts the level afresh with reloaded classes while the world, skins and physics engine stay
// installed. The preinstall and postuninstall labels are not run.
void zt_base_restart(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    zt_base_stop(base);
    if (base->link != nullptr)
        zt_vek_freelink(base->link);
    base->link = nullptr;
    base->baseclass = nullptr;
    if (!fastediting())
        loadclasses(base);
    zt_base_start(base);
}

int32_t zt_base_isinstalled(zt_tbase* base) { return base != nullptr && installed(base) ? 1 : 0; }

int32_t zt_base_ismanaging(zt_tbase* base) { return base != nullptr && managing(base) ? 1 : 0; }

void zt_base_startmanage(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    if (managing(base))
        zt_sys_assert("Error, base is allready managing!", kFile, __LINE__);
    // Opens the frame. Clearing the automata mark allows zt_base_forcemanageautomat to do its work
    // once more.
    base->flag = (base->flag & ~ZT_BASE_FLAGAUTOMATDONE) | ZT_BASE_FLAGMANAGING;
    base->timer += zt_driver_gettimer();
    // lastpos takes the position at the start of the frame, before the scripts and automata of
    // zt_base_endmanage move anything.
    for (int32_t a = 0; a < base->nbactor; a++)
        copy3(base->actor[a].lastpos, base->actor[a].pos);
    eachprojectile(base, [](zt_tactor* projectile) { copy3(projectile->lastpos, projectile->pos); });
    for (int32_t e = zt_base_getnbeventbox(base) - 1; e >= 0; e--) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, e);
        // The previous sector is passed along with the position; it is -1 on the first frame after
        // a start.
        box->currentsector =
            zt_world3d_testsector(base->world3d, box->currentsector, box->pos[0], box->pos[1], box->pos[2]);
    }
    zt_base_startdisplay(base);
}

// Closes the frame: scripts first, then physics and automata, then animation and sounds, so the
// sounds are placed by the positions the actors have reached in this frame.
void zt_base_endmanage(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    if (!managing(base))
        zt_sys_assert("Error, base is not managing!", kFile, __LINE__);
    zt_sound_mixer();
    runpasses(base, true);
    // The lock is tested again after the passes, so a script that locks the base stops automata,
    // animation and sound updates in the same frame.
    if ((base->flag & ZT_BASE_FLAGLOCK) == 0) {
        zt_base_forcemanageautomat(base);
        for (int32_t a = 0; a < base->nbactor; a++)
            zt_base_manageactor(base, &base->actor[a]);
        eachprojectile(base, [&](zt_tactor* projectile) { zt_base_manageactor(base, projectile); });
    }
    zt_base_enddisplay(base);
    base->flag &= ~ZT_BASE_FLAGMANAGING;
}

// Runs one whole frame. The answer is -1 to go on, or the quit code when a quit was requested.
int32_t zt_base_manage(zt_tbase* base)
{
    zt_base_startmanage(base);
    zt_base_endmanage(base);
    return zt_base_flush(base);
}

int32_t zt_base_flush(zt_tbase* base)
{
    if (base == nullptr)
        return -1;
    zt_base_assertinstalled(base, __LINE__);
    zt_eng3d_flush();
    zt_eng3d_clearscreen();
    if ((base->flag & ZT_BASE_FLAGQUIT) == 0)
        return -1;
    // The request is consumed here, so the quit code is reported once.
    base->flag &= ~ZT_BASE_FLAGQUIT;
    return base->quitcode;
}

void zt_base_forcemanageautomat(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertinstalled(base, __LINE__);
    // The mark limits this work to one run per frame: when a script calls this function early, the
    // call in zt_base_endmanage does nothing. Projectiles are not covered.
    if ((base->flag & (ZT_BASE_FLAGAUTOMATDONE | ZT_BASE_FLAGLOCK)) == 0)
        for (int32_t a = 0; a < base->nbactor; a++) {
            zt_tactor* actor = &base->actor[a];
            if (actor->physic != nullptr)
                zt_physic_manage(actor->physic);
            if (actor->automat == nullptr)
                continue;
            zt_automat_manage(actor->automat);
            if (zt_tplayer* player = zt_automat_getptrplayer(actor->automat))
                zt_player_manage(player);
        }
    // Set under a lock too, so unlocking later in the same frame does not bring the automata back.
    base->flag |= ZT_BASE_FLAGAUTOMATDONE;
}

void zt_base_manageactor(zt_tbase* base, zt_tactor* actor)
{
    if (base == nullptr || actor == nullptr)
        return;
    animate(actor);
    updatesound(base, actor);
}

void zt_base_loadsequence(zt_tbase* base, void* sequence) { runsequence(base, sequence, true); }

void zt_base_savesequence(zt_tbase* base, void* sequence) { runsequence(base, sequence, false); }
