// Script bindings of particles: the block setters take their arguments by position and report
// nothing; the functions over a base or a particle read it first, report a null one and answer
// 0 (0.0, null); out-results are written back into the script's variables.
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_particle";

using zt_vekbindtemplates::f;
using zt_vekbindtemplates::i;

// The base is argument 0 in each binding that takes one. The caller passes its own line, so the
// report points at the binding and not at this helper.
zt_tbase* baseargument(int line) { return zt_vek_requiredargument<zt_tbase>(0, kFile, line); }
zt_tparticle* particleargument(int index, int line)
{
    return zt_vek_requiredargument<zt_tparticle>(index, kFile, line);
}

// Goes through the shared helper, which is handed the same registration function that fills the
// script table below.
int zt_gparticle_ginstall() { return zt_vek_ginstallbinding(zt_particle_ginstall, kFile, __LINE__); }

int zt_gparticle_install()
{
    zt_particle_install();
    return 0;
}

int zt_gparticle_uninstall()
{
    zt_particle_uninstall();
    return 0;
}

// The emission defaults: sprites of side 100 flying slowly in random directions for two
// seconds, facing the camera and fading out.
int zt_gparticle_setdefaultparam()
{
    // Has to come first: the colour and scale setters below divide by this life time. Of the
    // random start angles just z shows, because x and y are locked to the camera.
    zt_particle_setflag(
        ZT_PARTICLE_RANDOMDIRECTION | ZT_PARTICLE_RANDOMANG | ZT_PARTICLE_LOCKANGX | ZT_PARTICLE_LOCKANGY, 2000, 0.01f);
    // The null model makes these particles sprites.
    zt_particle_setinstance(nullptr, 0, 25, 0.0f, 0.0f, 255.0f, 100.0f);
    zt_particle_setpos(-1, 0.0f, 0.0f, 0.0f);
    zt_particle_setang(0.0f, 0.0f, 0.0f);
    zt_particle_setemitersize(50.0f, 50.0f, 50.0f);
    // With a zero vector the random direction is half the jitter alone, about -0.5 to 0.5 per
    // axis. At maxspeed 0.01 that is up to about 10 units per axis over the 2000 ms.
    zt_particle_setvector(0.0f, 0.0f, 0.0f);
    zt_particle_setrotation(0.0f, 0.0f, 0.0f);
    zt_particle_setglobalcolor(255, 255, 255);
    // Zero times mean no fade-in, so both fades start at 1.0.
    zt_particle_setstartcolor(0, 0);
    // Alpha falls from 255 to 0 in 2000 ms, a step of -0.1275 per millisecond; the other channels
    // get a step of 0.
    zt_particle_setcolor(255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 255.0f, 255.0f, 255.0f);
    zt_particle_setscale(255.0f, 255.0f);
    // The factor and ground are stored but have no effect until the gravity and collision flags
    // are set.
    zt_particle_setgravity(0.0f, 0.0001f, 0.0f);
    return 0;
}

int zt_gparticle_setflag()
{
    // Scripts pass the flag word as a signed int; the cast keeps its bits.
    zt_particle_setflag(static_cast<uint32_t>(i(0)), i(1), f(2));
    return 0;
}

int zt_gparticle_setinstance()
{
    // Null is a valid model here and selects sprites.
    zt_particle_setinstance(zt_vek_argumentpointer<zt_tmodel>(0), i(1), i(2), f(3), f(4), f(5), f(6));
    return 0;
}

// Sector last in scripts.
int zt_gparticle_setpos()
{
    zt_particle_setpos(i(3), f(0), f(1), f(2));
    return 0;
}

// (a, b, c) setters of three floats or three ints.
template <void (*set)(float, float, float)>
int setfloats()
{
    set(f(0), f(1), f(2));
    // The setter is a template argument, so each one gets its own binding function without
    // arguments, as the table needs.
    return 0;
}

int zt_gparticle_setglobalcolor()
{
    zt_particle_setglobalcolor(i(0), i(1), i(2));
    return 0;
}

int zt_gparticle_setstartcolor()
{
    zt_particle_setstartcolor(i(0), i(1));
    return 0;
}

int zt_gparticle_setcolor()
{
    // Start colour, then end colour, each with alpha first. Scripts must set the life time before
    // this call, since the steps are worked out here.
    zt_particle_setcolor(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7));
    return 0;
}

int zt_gparticle_setscale()
{
    // Like the colour, the scale step depends on the life time already in the block.
    zt_particle_setscale(f(0), f(1));
    return 0;
}

int zt_gparticle_launch()
{
    zt_tbase* base = baseargument(__LINE__);
    // A null base answers 0 after its report; -1 comes from the launch itself, for example when
    // the base has no particle list.
    return base != nullptr ? zt_particle_launch(base, i(1)) : 0;
}

// (base, particle): both are reported when null.
int zt_gparticle_delete()
{
    zt_tbase* base = baseargument(__LINE__);
    zt_tparticle* particle = particleargument(1, __LINE__);
    // Both arguments are read before this test so that one call can report both. The particle has
    // to be a living cell of this very base's list, and the script's pointer to it is dead
    // afterwards.
    if (base != nullptr && particle != nullptr && base->particle != nullptr)
        zt_xarray_deletecurrentcelldebug(base->particle, particle, kFile, __LINE__);
    return 0;
}

int zt_gparticle_deleteall()
{
    zt_tbase* base = baseargument(__LINE__);
    // Empties the list but keeps it, so the base can launch again at once.
    if (base != nullptr && base->particle != nullptr)
        zt_xarray_deletealldebug(base->particle, kFile, __LINE__);
    return 0;
}

int zt_gparticle_display()
{
    // Each call advances the particles by a whole frame time, so a second call in one frame would
    // move and age them twice.
    if (zt_tbase* base = baseargument(__LINE__))
        zt_particle_display(base);
    return 0;
}

void* zt_gparticle_getxarray()
{
    zt_tbase* base = baseargument(__LINE__);
    // Hands out the list itself and not a copy; null also when the base has no list yet.
    return base != nullptr ? base->particle : nullptr;
}

// (particle) → a field of it.
template <typename T, T (*get)(const zt_tparticle*)>
T field()
{
    // The getter is fixed at compile time, and T{} supplies the answer for a null particle: 0, 0.0
    // or null by return type.
    const zt_tparticle* p = particleargument(0, __LINE__);
    return p != nullptr ? get(p) : T{};
}

int flag(const zt_tparticle* p) { return static_cast<int>(p->flag); }
int material(const zt_tparticle* p) { return p->material; }
int render(const zt_tparticle* p) { return p->render; }
int lifecount(const zt_tparticle* p) { return p->lifecount; }
int count(const zt_tparticle* p) { return p->count; }
void* model(const zt_tparticle* p) { return p->model; }
// Null until a script sets it, because fill leaves it alone in the zero-filled cell.
void* userpointer(const zt_tparticle* p) { return p->userpointer; }
float ground(const zt_tparticle* p) { return p->ground; }
float maxspeed(const zt_tparticle* p) { return p->maxspeed; }
// Set at launch for gravity particles and moved to the ground height by a bounce; otherwise it
// stays 0.0.
float starty(const zt_tparticle* p) { return p->starty; }

// (particle, outputs...) → 0, the values written back from argument 1 on.
template <void (*write)(const zt_tparticle*)>
int outputs()
{
    // For a null particle nothing is written, so the script's variables keep their values.
    if (const zt_tparticle* p = particleargument(0, __LINE__))
        write(p);
    return 0;
}

void writecoordmap(const zt_tparticle* p)
{
    // Outputs start at 1 because argument 0 is the particle.
    zt_vek_setargumentfloats(1, {p->coordmapu, p->coordmapv, p->coordmapsize});
}
void writepos(const zt_tparticle* p) { zt_vek_setargumentfloats(1, {p->pos[0], p->pos[1], p->pos[2]}); }
void writeang(const zt_tparticle* p) { zt_vek_setargumentfloats(1, {p->ang[0], p->ang[1], p->ang[2]}); }
// This is velocity, the direction already multiplied by maxspeed; bounces shrink x and z.
void writevector(const zt_tparticle* p) { zt_vek_setargumentfloats(1, {p->vector[0], p->vector[1], p->vector[2]}); }
void writeglobalcolor(const zt_tparticle* p)
{
    zt_vek_setargumentints(1, {p->globalcolor[0], p->globalcolor[1], p->globalcolor[2]});
}
// The colour as drawn (with the colour fade), then the steps, alpha's weighed by the alpha fade.
void writecolor(const zt_tparticle* p)
{
    // The fade is applied to the result and not to the stored colour: red 200 at rgbfade 0.5 reads
    // as 100. The eight values fill arguments 1 to 8.
    zt_vek_setargumentfloats(1,
                             {p->color[0], p->color[1] * p->rgbfade, p->color[2] * p->rgbfade, p->color[3] * p->rgbfade,
                              p->colorstep[0] * p->alphafade, p->colorstep[1], p->colorstep[2], p->colorstep[3]});
}
void writescale(const zt_tparticle* p) { zt_vek_setargumentfloats(1, {p->scale, p->scalezero, p->scalestep}); }
void writerotation(const zt_tparticle* p)
{
    // The rotation speeds fill arguments 1 to 3 and the zeros 4 to 6.
    zt_vek_setargumentfloats(1, {p->rotation[0], p->rotation[1], p->rotation[2], p->rotationzero[0], p->rotationzero[1],
                                 p->rotationzero[2]});
}
void writegravity(const zt_tparticle* p)
{
    zt_vek_setargumentfloats(1, {p->gravityspeed, p->gravityfactor});
    // Written apart from the floats because the time is an int; it takes the place after the two
    // floats at 1 and 2.
    zt_vek_setargumentint(3, p->gravitytime);
}

// (particle, values...) → 0, the particle changed.
template <void (*change)(zt_tparticle*)>
int changes()
{
    if (zt_tparticle* p = particleargument(0, __LINE__))
        change(p);
    return 0;
}

void changepos(zt_tparticle* p)
{
    // For a gravity particle the next frame works y out from starty again, so just x and z carry
    // on from the new values.
    for (int k = 0; k < 3; k++)
        p->pos[k] = f(1 + k);
}
void changeang(zt_tparticle* p)
{
    // Stored as given; the next display wraps unlocked axes into 0..8191 and overwrites locked
    // ones with the camera's angles.
    for (int k = 0; k < 3; k++)
        p->ang[k] = f(1 + k);
}
// Not clamped here, but the next display does so before drawing: 300 with a step of 0 becomes 255.
void changescale(zt_tparticle* p) { p->scale = f(1); }
// Kept for the script alone; the per-frame pass does not read it.
void changeuserpointer(zt_tparticle* p) { p->userpointer = zt_vek_argumentvoid(1); }
} // namespace

int zt_particle_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with a function that takes no arguments. A new plain field needs a
    // getter above and a field entry whose type matches the getter's result; a setter of three
    // floats, such as gravity's, can go straight through setfloats.
    static const zt_tvekbinding bindings[] = {
        {"zt_particle_ginstall", zt_gparticle_ginstall},
        {"zt_particle_install", zt_gparticle_install},
        {"zt_particle_uninstall", zt_gparticle_uninstall},
        {"zt_particle_setdefaultparam", zt_gparticle_setdefaultparam},
        {"zt_particle_setflag", zt_gparticle_setflag},
        {"zt_particle_setinstance", zt_gparticle_setinstance},
        {"zt_particle_setpos", zt_gparticle_setpos},
        {"zt_particle_setang", setfloats<zt_particle_setang>},
        {"zt_particle_setemitersize", setfloats<zt_particle_setemitersize>},
        {"zt_particle_setvector", setfloats<zt_particle_setvector>},
        {"zt_particle_setrotation", setfloats<zt_particle_setrotation>},
        {"zt_particle_setglobalcolor", zt_gparticle_setglobalcolor},
        {"zt_particle_setstartcolor", zt_gparticle_setstartcolor},
        {"zt_particle_setcolor", zt_gparticle_setcolor},
        {"zt_particle_setscale", zt_gparticle_setscale},
        {"zt_particle_setgravity", setfloats<zt_particle_setgravity>},
        {"zt_particle_launch", zt_gparticle_launch},
        {"zt_particle_delete", zt_gparticle_delete},
        {"zt_particle_deleteall", zt_gparticle_deleteall},
        {"zt_particle_display", zt_gparticle_display},
        {"zt_particle_getflag", field<int, flag>},
        {"zt_particle_getmaterial", field<int, material>},
        {"zt_particle_getrender", field<int, render>},
        {"zt_particle_getcoordmap", outputs<writecoordmap>},
        {"zt_particle_getpos", outputs<writepos>},
        {"zt_particle_getang", outputs<writeang>},
        {"zt_particle_getglobalcolor", outputs<writeglobalcolor>},
        {"zt_particle_getcolor", outputs<writecolor>},
        {"zt_particle_getscale", outputs<writescale>},
        {"zt_particle_getvector", outputs<writevector>},
        {"zt_particle_getrotation", outputs<writerotation>},
        {"zt_particle_getlifecount", field<int, lifecount>},
        {"zt_particle_getgravity", outputs<writegravity>},
        {"zt_particle_getcount", field<int, count>},
        {"zt_particle_changepos", changes<changepos>},
        {"zt_particle_changeang", changes<changeang>},
        {"zt_particle_changescale", changes<changescale>},
        {"zt_particle_setuserpointer", changes<changeuserpointer>},
        {"zt_particle_getxarray", zt_gparticle_getxarray},
        {"zt_particle_getmodel", field<void*, model>},
        {"zt_particle_getuserpointer", field<void*, userpointer>},
        {"zt_particle_getground", field<float, ground>},
        {"zt_particle_getmaxspeed", field<float, maxspeed>},
        {"zt_particle_getstarty", field<float, starty>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
