// Level bases on the software renderer (the game's 640 x 528 screen):
//
// - Loading a level file (zt_base_load) from a memory file, beside reading the same file's bytes
//   through the file layer in one read. The level: 8 models, each skinned with a sphere of 256
//   faces and a box, 64 actors on them, 16 lights, 32 event boxes and 8 paths of 64 keys.
//   Counters: bytes of the file per second.
// - One frame of particles (zt_particle_display: move, turn, age, bounce and draw each as a
//   sprite) for 1,000 and 10,000 falling, bouncing particles, in front of the camera (drawn)
//   and behind it (clipped away), beside a plain loop over an array of the same count doing the
//   same arithmetic without drawing. Counters: particles per second.
// - The base's cylinder test (zt_base_testcol3dcylinder) among 32 actors (8 x 4 in a hall)
//   against their collision cylinders, and against their posed meshes as well. Counters: queries
//   per second and the share of queries that met something.
// - One frame of the levels sample (samples/levels/demo_wii.wld, installed as its boot script
//   installs it, its player left standing): the whole frame (zt_base_manage) beside the console's
//   16.7 ms, then its parts apart: the scripts (the base's and every actor's "manage" label, as
//   the frame's first pass runs them), the automata (physics, automata and player controller of
//   every actor, as the frame runs them once) and the display (open the frame, draw the level,
//   flush the pipeline).
//
// The platform is started as a program starts it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int32_t kFaces = 16384; // the pipeline's face pool: a sprite for every particle
constexpr const char kLevel[] = "bench_wii.wld";
constexpr int kModels = 8;
constexpr int kActorsPerModel = 8;
constexpr int kLights = 16;
constexpr int kBoxes = 32;
constexpr int kPaths = 8;
constexpr int kKeys = 64;
constexpr int kGouraud = 7;
constexpr int kFlat = 2;
constexpr int kQueries = 1024;
constexpr float kRadius = 10.0f;
constexpr int kFrame = 16; // milliseconds a frame
constexpr double kConsoleFrame = 1.0 / 60.0;

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The platform, the pipeline on the screen and frames of a fixed length, once for the program.
void install()
{
    static bool done = [] {
        zt_driverbench_start();
        zt_scn3dbench_settle();
        zt_renderbench_install(screen().data(), kWidth, kHeight, kFaces);
        zt_sys_forcetimer(float(kFrame));
        return true;
    }();
    (void)done;
}

// A skin scene: a sphere of 16 x 16 faces standing on the origin (y grows downwards) and a box.
zt_tscn3d* figure()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createsphere(scene, "body", 16, 0, kGouraud, 255, 200, 120, 80, 0.0f, -40.0f, 0.0f, 40.0f);
    zt_scn3d_createbox(scene, "head", 0, kGouraud, 255, 80, 120, 200, 0.0f, -90.0f, 0.0f, 10.0f, 10.0f, 10.0f);
    for (int32_t k = 0; k < scene->nbobj3d; k++)
        zt_obj3d_setcollisionid(&scene->obj3d[k], 1);
    return scene;
}

// A model of figure() per model, then actors on a grid: a row of kActorsPerModel per model, 60
// apart, each with a collision cylinder of height 100 and radius 20 and collision id 1.
zt_tbase* populated(int models, int actorspermodel, uint32_t modelflag)
{
    zt_tbase* base = zt_base_new();
    for (int m = 0; m < models; m++) {
        zt_base_insertmodel(base, ("model" + std::to_string(m)).c_str());
        zt_model_insertskin(base, &base->model[m], figure());
        base->model[m].flag |= modelflag;
    }
    for (int m = 0; m < models; m++)
        for (int a = 0; a < actorspermodel; a++)
            zt_base_insertactor(base, ("actor" + std::to_string(m) + "_" + std::to_string(a)).c_str(), m,
                                float(a) * 60.0f, 0.0f, float(m) * 60.0f, 0, 512 * a, 0);
    zt_base_relinkactors(base);
    for (int32_t i = 0; i < base->nbactor; i++) {
        zt_tactor* actor = &base->actor[i];
        zt_actor_setfirstpos(actor, actor->firstpos[0], actor->firstpos[1], actor->firstpos[2]);
        zt_actor_setcolcylinder(actor, 100.0f, 20.0f);
        actor->colcylinderid = 1;
        actor->blendanimfactor = 1.0f;
    }
    return base;
}

// The level of the load benchmark: its actors, lights, event boxes and paths.
zt_tbase* level()
{
    zt_tbase* base = populated(kModels, kActorsPerModel, 0);
    for (int l = 0; l < kLights; l++) {
        zt_base_insertlight(base, ("light" + std::to_string(l)).c_str());
        zt_light_setfirstpos(&base->light[l], float(l) * 50.0f, -200.0f, float(l % 4) * 100.0f);
    }
    for (int b = 0; b < kBoxes; b++) {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setname(box, ("box" + std::to_string(b)).c_str());
        zt_eventbox_setfirstpos(box, float(b) * 30.0f, 0.0f, 500.0f);
        zt_eventbox_setsize(box, 10.0f, 50.0f, 10.0f);
        zt_eventbox_setcollisionid(box, b % 3);
        zt_base_inserteventbox(base, box);
    }
    for (int p = 0; p < kPaths; p++) {
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, ("path" + std::to_string(p)).c_str());
        for (int k = 0; k < kKeys; k++) {
            zt_path_insertkey(path, k);
            zt_path_setkey(path, k, float(k) * 10.0f, -float(p) * 5.0f, std::sin(float(k) * 0.2f) * 100.0f, 0,
                           k * 128, 0);
        }
        zt_base_insertpath(base, path);
    }
    return base;
}

// The level saved as the memory file kLevel; its size.
int savelevel()
{
    zt_tbase* base = level();
    zt_filememory_directcreate(kLevel);
    int handle = -1;
    zt_file_open(kLevel, &handle, 0);
    zt_world3d_setuserptr(base->world3d, base);
    zt_world3d_savechunck(base->world3d, handle, zt_base_savechunck);
    zt_file_close(handle);
    zt_base_free(base);
    return zt_file_getsize(kLevel);
}

void countbytes(benchmark::State& state, int bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void base_load(benchmark::State& state)
{
    install();
    const int bytes = savelevel();
    for (auto _ : state) {
        zt_tbase* base = zt_base_load(kLevel);
        if (base == nullptr || base->nbactor != kModels * kActorsPerModel) {
            state.SkipWithError("the level does not load back");
            break;
        }
        zt_base_free(base);
    }
    zt_filememory_uninstall(kLevel);
    countbytes(state, bytes);
}

// The same file's bytes in one read.
void file_read(benchmark::State& state)
{
    install();
    const int bytes = savelevel();
    std::vector<char> buffer(static_cast<size_t>(bytes));
    for (auto _ : state) {
        int handle = -1;
        zt_file_open(kLevel, &handle, 1);
        const int read = zt_file_read(handle, buffer.data(), bytes);
        zt_file_close(handle);
        if (read != bytes) {
            state.SkipWithError("the file does not read back");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    zt_filememory_uninstall(kLevel);
    countbytes(state, bytes);
}

// ---------------------------------------------------------------------------------------------
// Particles: a fountain at (0, 0, 400) in front of the camera (or behind it), thrown in random
// directions around the up axis, falling and bouncing on the ground 100 below, turning, fading
// in and changing colour and size; they never die.

constexpr float kGround = 100.0f;

void emit(zt_tbase* base, int32_t count, float z)
{
    zt_particle_setflag(ZT_PARTICLE_COLLISION | ZT_PARTICLE_GRAVITY | ZT_PARTICLE_RANDOMDIRECTION |
                            ZT_PARTICLE_RANDOMROTATION,
                        0, 0.5f);
    zt_particle_setinstance(nullptr, 0, kFlat, 0.0f, 0.0f, 1.0f, 6.0f);
    zt_particle_setpos(-1, 0.0f, 0.0f, z);
    zt_particle_setemitersize(20.0f, 5.0f, 20.0f);
    zt_particle_setvector(0.0f, -1.0f, 0.0f);
    zt_particle_setglobalcolor(255, 200, 100);
    zt_particle_setstartcolor(200, 0);
    zt_particle_setcolor(255, 255, 255, 255, 0, 255, 0, 0);
    zt_particle_setscale(255.0f, 64.0f);
    zt_particle_setgravity(0.4f, 0.0005f, kGround);
    zt_particle_launch(base, count);
}

// A base with an empty world whose camera stands at the origin looking along +z (heading 4096),
// and count particles at z.
zt_tbase* fountain(int32_t count, float z)
{
    install();
    zt_sys_initrandom(1234);
    zt_tbase* base = zt_base_new();
    zt_world3d_setcamera(base->world3d, 0, 4096, 0, 0.0f, 0.0f, 0.0f);
    zt_particle_install();
    zt_base_newparticlelist(base);
    emit(base, count, z);
    return base;
}

void freefountain(zt_tbase* base)
{
    zt_base_freeparticlelist(base);
    zt_particle_uninstall();
    zt_base_free(base);
}

void countparticles(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// Arguments: the particle count, and 1 in front of the camera (drawn) or 0 behind it. Counter:
// the pixels the last frame drew over the cleared (black) screen.

void particle_display(benchmark::State& state)
{
    zt_tbase* base = fountain(int32_t(state.range(0)), state.range(1) != 0 ? 400.0f : -400.0f);
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        zt_particle_display(base);
        zt_eng3d_end3d();
        benchmark::DoNotOptimize(screen().data());
    }
    freefountain(base);
    countparticles(state);
    state.counters["pixels"] = double(std::count_if(screen().begin(), screen().end(), [](uint16_t p) { return p != 0; }));
}

// The same motion in a plain array: straight motion in x and z, the gravity curve on y with the
// bounce on the ground, the turn, the colour, fade and scale steps, and the age.
struct tplain
{
    float pos[3];
    float vector[3];
    float ang[3];
    float rotation[3];
    float color[4];
    float colorstep[4];
    float fade, fadestep;
    float scale, scalestep;
    float starty, gravityspeed, gravityfactor;
    int32_t gravitytime, count;
};

std::vector<tplain> plainfountain(size_t count)
{
    std::vector<tplain> particles(count);
    uint32_t seed = 1234;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) - 0.5f;
    };
    for (tplain& p : particles) {
        p = tplain{{next() * 40.0f, next() * 10.0f, 400.0f + next() * 40.0f},
                   {next(), -0.8f, next()},
                   {0, 0, 0},
                   {next() * 8.0f, next() * 8.0f, next() * 8.0f},
                   {255, 255, 255, 255},
                   {-0.01f, 0, -0.01f, -0.01f},
                   0.0f,
                   0.005f,
                   255.0f,
                   -0.01f,
                   0.0f,
                   0.4f,
                   0.0005f,
                   0,
                   0};
        p.starty = p.pos[1];
    }
    return particles;
}

float clamp255(float v) { return std::fmin(std::fmax(v, 0.0f), 255.0f); }

void plainframe(std::vector<tplain>& particles, int32_t t)
{
    const float ft = float(t);
    for (tplain& p : particles) {
        p.pos[0] += p.vector[0] * ft;
        p.pos[2] += p.vector[2] * ft;
        const float g = float(p.gravitytime);
        p.pos[1] = p.starty + g * (p.gravityfactor * g - p.gravityspeed) + p.vector[1] * float(p.count);
        p.gravitytime += t;
        for (int k = 0; k < 3; k++)
            p.ang[k] = float(int32_t(p.ang[k] + p.rotation[k] * ft) & 8191);
        for (int k = 0; k < 4; k++)
            p.color[k] = clamp255(p.color[k] + p.colorstep[k] * ft);
        p.fade = p.fade < 1.0f ? p.fade + p.fadestep * ft : 1.0f;
        p.scale = clamp255(p.scale + p.scalestep * ft);
        if (p.pos[1] > kGround) {
            p.pos[1] = p.starty = kGround;
            p.gravitytime = 0;
            p.gravityspeed = std::fabs(p.gravityspeed) / 2.0f;
            p.vector[0] /= 2.0f;
            p.vector[2] /= 2.0f;
        }
        p.count += t;
    }
}

void plain_particles(benchmark::State& state)
{
    std::vector<tplain> particles = plainfountain(size_t(state.range(0)));
    for (auto _ : state) {
        plainframe(particles, kFrame);
        benchmark::DoNotOptimize(particles.data());
    }
    countparticles(state);
}

// ---------------------------------------------------------------------------------------------
// Cylinder tests among 32 actors: 4 models of 8 actors each, 60 apart, standing on y = 0;
// cylinders of radius 10 moving through the group (a fixed sequence), from above their heads
// down to their feet and sideways by up to 120.

struct tmove
{
    float sx, sy, sz;
    float ex, ey, ez;
};

std::vector<tmove> moves()
{
    std::vector<tmove> out;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kQueries; i++) {
        const float x = next() * 480.0f - 30.0f, z = next() * 240.0f - 30.0f;
        out.push_back({x, -150.0f, z, x + (next() - 0.5f) * 120.0f, -5.0f, z + (next() - 0.5f) * 120.0f});
    }
    return out;
}

// Argument: the flags of the test: 2 actor collision cylinders, 4 actor meshes.
void base_cylinder(benchmark::State& state)
{
    install();
    const int flags = int(state.range(0));
    const uint32_t modelflag = (flags & 2) != 0 ? ZT_MODEL_FLAGCOLCYLINDER : ZT_MODEL_FLAGDYNAMICCOLLISION;
    zt_tbase* base = populated(4, 8, modelflag);
    const std::vector<tmove> move = moves();
    int64_t met = 0;
    for (auto _ : state)
        for (const tmove& m : move) {
            float x = m.ex, y = m.ey, z = m.ez, nx = 0, ny = 0, nz = 0;
            zt_base_testcol3dcylinder(base, 1, &x, &y, &z, &nx, &ny, &nz, flags, m.sx, m.sy, m.sz, kRadius);
            met += (x != m.ex || y != m.ey || z != m.ez) ? 1 : 0;
        }
    const int64_t queries = int64_t(state.iterations()) * kQueries;
    state.SetItemsProcessed(queries);
    state.counters["met"] = queries > 0 ? double(met) / double(queries) : 0.0;
    zt_base_free(base);
}

// ---------------------------------------------------------------------------------------------
// The levels sample: its base loaded from the sample disc and installed with the script runtime
// and toolchain the engine shell starts.

zt_tbase* installsample()
{
    install();
    static bool scripts = [] {
        zt_quindral_connect();
        zt_vek_install();
        zt_vektools_install();
        host_disc_setroot(ZT_SAMPLES "/levels");
        return true;
    }();
    (void)scripts;
    zt_tbase* base = zt_base_load("demo_wii.wld");
    if (base != nullptr)
        zt_base_install(base);
    return base;
}

// Runs a part of the sample's frame per iteration, after the level's first whole frame (its
// script places the camera behind the player); a level that does not load skips it.
template <class F>
void sampleframes(benchmark::State& state, F part)
{
    zt_tbase* base = installsample();
    if (base == nullptr) {
        state.SkipWithError("the levels sample does not load");
        return;
    }
    zt_base_manage(base);
    for (auto _ : state)
        part(base);
    zt_base_uninstall(base);
    zt_base_free(base);
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void levels_frame(benchmark::State& state)
{
    sampleframes(state, [](zt_tbase* base) { benchmark::DoNotOptimize(zt_base_manage(base)); });
}

void levels_scripts(benchmark::State& state)
{
    sampleframes(state, [](zt_tbase* base) {
        const zt_tlabelarg first[] = {zt_tlabelarg::integer(0)};
        if (zt_base_haslabel(base->baseclass, base->labelmanage))
            zt_base_runlabel(base->baseclass, base->labelmanage, first);
        for (int32_t a = 0; a < base->nbactor; a++)
            if (zt_base_haslabel(base->actor[a].vekclass, base->actor[a].labelmanage))
                zt_base_runactorlabel(&base->actor[a], base->actor[a].labelmanage, first);
    });
}

void levels_automata(benchmark::State& state)
{
    sampleframes(state, [](zt_tbase* base) {
        base->flag &= ~ZT_BASE_FLAGAUTOMATDONE;
        zt_base_forcemanageautomat(base);
    });
}

void levels_display(benchmark::State& state)
{
    sampleframes(state, [](zt_tbase* base) {
        zt_base_startdisplay(base);
        zt_base_enddisplay(base);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    });
}

} // namespace

BENCHMARK(base_load)->Unit(benchmark::kMicrosecond);
BENCHMARK(file_read)->Unit(benchmark::kMicrosecond);
BENCHMARK(particle_display)->Args({1000, 1})->Args({1000, 0})->Args({10000, 1})->Args({10000, 0});
BENCHMARK(plain_particles)->Arg(1000)->Arg(10000);
BENCHMARK(base_cylinder)->Arg(2)->Arg(4);
BENCHMARK(levels_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(levels_scripts)->Unit(benchmark::kMicrosecond);
BENCHMARK(levels_automata)->Unit(benchmark::kMicrosecond);
BENCHMARK(levels_display)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.slower("base_load", "file_read", 5);
        for (const char* count : {"1000", "10000"})
            for (const char* drawn : {"1", "0"})
                r.slower(std::string("particle_display/") + count + "/" + drawn,
                         std::string("plain_particles/") + count, 3);
        for (const char* part : {"levels_frame", "levels_scripts", "levels_automata", "levels_display"})
            r.within(part, kConsoleFrame);
    });
}
