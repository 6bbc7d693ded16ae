// A world of 16 sectors on the software renderer (the game's 640 x 528 screen): rooms of 200
// units in a 4 x 4 grid, made by zt_world3d_build from one scene of named objects. Every room
// holds a floor slab, four pillars and three spheres of 144 faces (gouraud), and a doorway
// (render mode 0: it takes part in the portal walk but draws nothing) on each side of every wall
// it shares with a neighbour; the room boxes themselves are hidden.
//
// - One frame through the portals (zt_world3d_startdisplay / enddisplay, the camera in a corner
//   room looking down its column) beside the same frame with every sector scene displayed whole.
//   Counters: the faces of the objects drawn and the sectors drawn.
// - The world's cylinder test (zt_world3d_testcol3dcylinder: the start's sector and its
//   neighbours, through the sector octrees) beside a brute-force loop handing the cylinder to
//   every sector scene over every face (no octree, no sector restriction), and beside Bullet's
//   convexSweepTest of a sphere of the same radius (the engine's cylinder is a sphere swept from
//   start to end, a capsule's volume) against the same triangles in a btBvhTriangleMeshShape.
//   Counters: queries per second and the share of queries that met a face.
// - One frame of the worlds sample, as the share of the console's 16.7 ms frame: its files loaded
//   from the sample's folder and the calls its script makes each frame (the camera from the
//   route, the display through the portals, the dancer stepping along the graph's way, posed in
//   world space, its shadow projected onto the floor and the dancer drawn, the counts printed
//   with the font on the world's material, the flush of the software renderer's frame, the view
//   tests of the frame's line). Counters: over one untimed run of the sample's 60 frames, the
//   frames that drew the stage, that drew the statue and whose camera stood in the stage (the
//   frames the sample's console lines show).
//
// The platform is started as a program starts it, so that the frame's flush reaches the driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/font/zt_fontprint.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3dvisibility.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

#ifdef ZT_BENCH_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int kSide = 4;           // rooms per row and column
constexpr float kRoom = 200.0f;    // a room's size
constexpr float kFloor = 90.0f;    // the floor's height (y grows downwards)
constexpr float kDoor = 30.0f;     // a doorway's half size
constexpr float kDoorInset = 3.0f; // a doorway's distance from its wall
constexpr int kSphereSegments = 12;
constexpr int kGouraud = 7;
constexpr int kNull = 0;
constexpr int kQueries = 1024;
constexpr float kCylinderRadius = 10.0f;
constexpr int32_t kFaces = 16384;  // the pipeline's face pool
constexpr int32_t kFar = 4000;     // the far clipping distance
constexpr int kSampleFrames = 60;  // the worlds sample's run
constexpr double kConsoleFrame = 1.0 / 60.0;

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

void clipfar() { zt_eng3d_setclipping(0, kWidth - 1, 0, kHeight - 1, kFar); }

// The platform, the fonts, the pipeline on the screen and sector octrees of cells no smaller than
// 50 units, once for the program.
void install()
{
    static bool done = [] {
        zt_driverbench_start();
        zt_scn3dbench_settle();
        zt_font_install();
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "50", "int1");
        zt_renderbench_install(screen().data(), kWidth, kHeight, kFaces);
        clipfar();
        return true;
    }();
    (void)done;
}

std::string roomname(int c, int r) { return "sector_" + std::to_string(c) + "_" + std::to_string(r); }

// The doorway pair of the wall between room (c, r) and the next room along x (along z when
// alongz): one doorway on each side, a thin box.
void adddoorways(zt_tscn3d* scene, int c, int r, bool alongz)
{
    const float x = float(c) * kRoom, z = float(r) * kRoom;
    for (int side : {-1, 1}) {
        const float offset = kRoom / 2 + float(side) * kDoorInset;
        const std::string name =
            "portal_" + std::to_string(c) + "_" + std::to_string(r) + (alongz ? "z" : "x") + (side < 0 ? "a" : "b");
        if (alongz)
            zt_scn3d_createbox(scene, name.c_str(), 0, kNull, 255, 255, 255, 255, x, kFloor - 50, z + offset, kDoor,
                               kDoor, 0.5f);
        else
            zt_scn3d_createbox(scene, name.c_str(), 0, kNull, 255, 255, 255, 255, x + offset, kFloor - 50, z, 0.5f,
                               kDoor, kDoor);
    }
}

// The room's contents: the floor slab, four pillars and three spheres, coloured by the room.
void addcontents(zt_tscn3d* scene, int c, int r)
{
    const float x = float(c) * kRoom, z = float(r) * kRoom;
    const int red = 80 + 40 * c, blue = 80 + 40 * r;
    zt_scn3d_createbox(scene, "floor", 0, kGouraud, 255, red, 120, blue, x, kFloor + 2, z, 95, 2, 95);
    for (int k = 0; k < 4; k++) {
        const float px = x + ((k & 1) != 0 ? 60.0f : -60.0f), pz = z + ((k & 2) != 0 ? 60.0f : -60.0f);
        zt_scn3d_createbox(scene, "pillar", 0, kGouraud, 255, 200, red, blue, px, kFloor - 50, pz, 8, 50, 8);
    }
    const float spheres[3][3] = {{-30, 60, 20}, {35, 65, -25}, {5, 20, 45}};
    for (const auto& s : spheres)
        zt_scn3d_createsphere(scene, "ball", kSphereSegments, 0, kGouraud, 255, blue, red, 200, x + s[0], s[1],
                              z + s[2], 20);
}

// The whole level as one scene of named objects, built into a world and installed.
zt_tworld3d* buildworld()
{
    install();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("wall", 8, 8, 16), 0);
    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++) {
            zt_scn3d_createbox(scene, roomname(c, r).c_str(), 0, kGouraud, 255, 255, 255, 255, float(c) * kRoom, 0,
                               float(r) * kRoom, kRoom / 2, kRoom / 2, kRoom / 2);
            addcontents(scene, c, r);
            if (c + 1 < kSide)
                adddoorways(scene, c, r, false);
            if (r + 1 < kSide)
                adddoorways(scene, c, r, true);
        }
    zt_tworld3d* world = zt_world3d_build("bench", scene);
    if (world == nullptr)
        return nullptr;
    for (int32_t s = 0; s < world->nbsector; s++) {
        zt_tscn3d* sector = world->sector[s].scn3d;
        zt_obj3d_hide(zt_scn3d_getnamedobj3d(sector, sector->name));
    }
    zt_world3d_installmaterial3d(world);
    zt_world3d_install(world);
    return world;
}

void freeworld(zt_tworld3d* world)
{
    zt_world3d_uninstall(world);
    zt_world3d_uninstallmaterial3d(world);
    zt_world3d_free(world);
}

// The camera in the first room, near its back wall, looking along +z down its column.
void look(zt_tworld3d* world) { zt_world3d_setcamera(world, 0, 4096, 0, 0.0f, 40.0f, -80.0f); }

// The faces of the objects the last frame drew in the sectors it drew, and those sectors.
void framecounters(benchmark::State& state, zt_tworld3d* world, bool portals)
{
    double faces = 0, sectors = 0;
    for (int32_t s = 0; s < world->nbsector; s++) {
        if (portals && zt_world3d_issectorrendered(world, s) == 0)
            continue;
        sectors++;
        const zt_tscn3d* scene = world->sector[s].scn3d;
        for (int32_t k = 0; k < scene->nbobj3d; k++)
            if (zt_obj3d_isdisplay(&scene->obj3d[k]) != 0)
                faces += scene->obj3d[k].nbface;
    }
    state.counters["faces"] = faces;
    state.counters["sectors"] = sectors;
}

void world_portals(benchmark::State& state)
{
    zt_tworld3d* world = buildworld();
    if (world == nullptr || world->nbsector != kSide * kSide) {
        state.SkipWithError("the world does not build");
        return;
    }
    look(world);
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_world3d_startdisplay(world, 0);
        zt_world3d_enddisplay(world, 1);
        benchmark::DoNotOptimize(screen().data());
    }
    framecounters(state, world, true);
    freeworld(world);
}

// Every sector scene displayed whole with the world's camera.
void world_whole(benchmark::State& state)
{
    zt_tworld3d* world = buildworld();
    if (world == nullptr || world->nbsector != kSide * kSide) {
        state.SkipWithError("the world does not build");
        return;
    }
    look(world);
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        for (int32_t s = 0; s < world->nbsector; s++) {
            zt_tscn3d* scene = world->sector[s].scn3d;
            for (int a = 0; a < 3; a++)
                scene->camerapos[a] = world->camerapos[a];
            scene->cameramatrix = zt_world3d_cameramatrix(world);
            scene->count = 0;
            zt_scn3d_display(scene);
        }
        zt_eng3d_end3d();
        benchmark::DoNotOptimize(screen().data());
    }
    framecounters(state, world, false);
    freeworld(world);
}

// Cylinder moves spread over the rooms (a fixed sequence): from half-way up a room down through
// its floor, slanted by up to 60 units.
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
        const float x = next() * kRoom * kSide - kRoom / 2 + 10.0f;
        const float z = next() * kRoom * kSide - kRoom / 2 + 10.0f;
        out.push_back({x, 0.0f, z, x + (next() - 0.5f) * 120.0f, kFloor + 40.0f, z + (next() - 0.5f) * 120.0f});
    }
    return out;
}

void countqueries(benchmark::State& state, int64_t met)
{
    const int64_t queries = int64_t(state.iterations()) * kQueries;
    state.SetItemsProcessed(queries);
    state.counters["met"] = queries > 0 ? double(met) / double(queries) : 0.0;
}

void world_cylinder(benchmark::State& state)
{
    zt_tworld3d* world = buildworld();
    if (world == nullptr) {
        state.SkipWithError("the world does not build");
        return;
    }
    const std::vector<tmove> move = moves();
    int64_t met = 0;
    for (auto _ : state)
        for (const tmove& m : move) {
            float x = m.ex, y = m.ey, z = m.ez, nx = 0, ny = 0, nz = 0;
            met += zt_world3d_testcol3dcylinder(world, 0, &x, &y, &z, &nx, &ny, &nz, m.sx, m.sy, m.sz,
                                                kCylinderRadius) != 0
                       ? 1
                       : 0;
        }
    countqueries(state, met);
    freeworld(world);
}

// Every sector scene tested over every face, the end each corrects handed on to the next.
void brute_cylinder(benchmark::State& state)
{
    zt_tworld3d* world = buildworld();
    if (world == nullptr) {
        state.SkipWithError("the world does not build");
        return;
    }
    const std::vector<tmove> move = moves();
    int64_t met = 0;
    for (auto _ : state)
        for (const tmove& m : move) {
            float x = m.ex, y = m.ey, z = m.ez;
            int hit = 0;
            for (int32_t s = 0; s < world->nbsector; s++) {
                float nx = 0, ny = 0, nz = 0;
                int32_t object = -1, face = -1;
                hit |= zt_scn3d_portaltestcol3dcylindersrc(world->sector[s].scn3d, nullptr, 0, &x, &y, &z, &object,
                                                           &face, &nx, &ny, &nz, m.sx, m.sy, m.sz, kCylinderRadius);
            }
            met += hit;
        }
    countqueries(state, met);
    freeworld(world);
}

#ifdef ZT_BENCH_BULLET
// The triangles the engine's queries test: every face of every shown object of every sector
// (stored points plus the object's position), as fans from each face's first corner.
struct tsoup
{
    std::vector<float> position;
    std::vector<int> index;
};

tsoup soupof(const zt_tworld3d* world)
{
    tsoup soup;
    for (int32_t s = 0; s < world->nbsector; s++) {
        const zt_tscn3d* scene = world->sector[s].scn3d;
        for (int32_t k = 0; k < scene->nbobj3d; k++) {
            const zt_tobj3d& obj = scene->obj3d[k];
            if ((obj.flag & ZT_OBJ3D_HIDE) != 0)
                continue;
            const auto first = int(soup.position.size() / 3);
            for (int32_t p = 0; p < obj.nbpoint; p++)
                soup.position.insert(soup.position.end(),
                                     {obj.pointsrc3d[p].x + obj.pos[0], obj.pointsrc3d[p].y + obj.pos[1],
                                      obj.pointsrc3d[p].z + obj.pos[2]});
            for (int32_t f = 0; f < obj.nbface; f++) {
                const zt_tobj3dface& face = obj.face[f];
                const auto corner = [&](int32_t c) {
                    return first + int(obj.pointface[face.firstpointface + uint32_t(c)].point);
                };
                for (int32_t c = 1; c + 1 < face.nbpointface; c++)
                    soup.index.insert(soup.index.end(), {corner(0), corner(c), corner(c + 1)});
            }
        }
    }
    return soup;
}

btTransform at(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

void bullet_cylinder(benchmark::State& state)
{
    zt_tworld3d* world = buildworld();
    if (world == nullptr) {
        state.SkipWithError("the world does not build");
        return;
    }
    tsoup soup = soupof(world);
    freeworld(world);
    btTriangleIndexVertexArray triangles(int(soup.index.size() / 3), soup.index.data(), 3 * int(sizeof(int)),
                                         int(soup.position.size() / 3), soup.position.data(), 3 * int(sizeof(float)));
    btBvhTriangleMeshShape shape(&triangles, true);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld bullet(&dispatcher, &broadphase, &configuration);
    btCollisionObject level;
    level.setCollisionShape(&shape);
    bullet.addCollisionObject(&level);
    bullet.updateAabbs();
    btSphereShape sphere(kCylinderRadius);
    const std::vector<tmove> move = moves();
    int64_t met = 0;
    for (auto _ : state)
        for (const tmove& m : move) {
            const btVector3 from(m.sx, m.sy, m.sz), to(m.ex, m.ey, m.ez);
            btCollisionWorld::ClosestConvexResultCallback hit(from, to);
            bullet.convexSweepTest(&sphere, at(m.sx, m.sy, m.sz), at(m.ex, m.ey, m.ez), hit);
            met += hit.hasHit() ? 1 : 0;
        }
    countqueries(state, met);
    state.counters["triangles"] = double(soup.index.size() / 3);
    bullet.removeCollisionObject(&level);
}
#endif

// The worlds sample: its files, the font and the counts it prints, and its state between frames
// (the dancer's place, its node on the way and its animation counters).
struct tsample
{
    zt_tworld3d* world = nullptr;
    zt_tskin* skin = nullptr;
    zt_tpath* route = nullptr;
    zt_tpathfind* graph = nullptr;
    zt_tfont* font = nullptr;
    zt_tobj3d* statue = nullptr;
    std::string counts;
    int32_t walk = 0, wave = 0, at = 0, goal = 0;
    uint32_t counter = 0, wavecounter = 0;
    bool waving = false;
    float blend = 1.0f;
    float dx = 0, dy = 0, dz = 0;
    int frame = 0;
};

// What the sample's console line of a frame shows.
struct tframeline
{
    int32_t sector;
    bool stage;
    bool door;
    bool statueinview;
    bool statuedrawn;
};

// The skin file read whole into the world, as the script's loader does.
zt_tskin* loadskin(zt_tworld3d* world, const char* name)
{
    const int size = zt_file_getsize(name);
    int file = -1;
    if (size > 0)
        zt_file_open(name, &file, 1);
    if (file < 0)
        return nullptr;
    zt_tskin* skin = zt_skin_loadchunck(world, file, size, 0);
    zt_file_close(file);
    return skin;
}

// "SECTORS " and " PORTALS " with a tally of I each: the font has letters only.
std::string tallies(zt_tworld3d* world)
{
    const int32_t sectors = zt_world3d_getnbsector(world);
    int32_t portals = 0;
    for (int32_t s = 0; s < sectors; s++)
        portals += zt_world3d_getnbportal(world, s);
    return "SECTORS " + std::string(size_t(sectors), 'I') + " PORTALS " + std::string(size_t(portals), 'I');
}

// The dancer on A, walking towards C, as the run starts.
void startrun(tsample& s)
{
    s.counter = zt_skin_initanim(s.skin, s.walk);
    s.waving = false;
    s.at = zt_pathfind_getnamednode(s.graph, "A");
    s.goal = zt_pathfind_getnamednode(s.graph, "C");
    zt_pathfind_getnodepos(s.graph, s.at, &s.dx, &s.dy, &s.dz);
    s.frame = 0;
}

void unloadsample(tsample& s)
{
    if (s.font != nullptr)
        zt_font_free(s.font);
    if (s.skin != nullptr) {
        zt_skin_uninstall(s.world, s.skin);
        zt_world3d_uninstallmaterial3d(s.world);
        zt_world3d_uninstall(s.world);
        zt_skin_free(s.world, s.skin);
    }
    if (s.world != nullptr)
        zt_world3d_free(s.world);
    if (s.route != nullptr)
        zt_path_free(s.route);
    if (s.graph != nullptr)
        zt_pathfind_free(s.graph);
}

// The sample's start: the pipeline installed as its script installs it, its files loaded from
// its folder and installed, the font on the world's "font" material, the shadow's colour and
// render mode. False when a file does not load.
bool loadsample(tsample& s)
{
    install();
    zt_profile_disable();
    zt_eng3d_uninstall();
    zt_eng3d_install(0, 4096);
    zt_eng3d_setbackgroundcolor(20, 22, 34);
    host_disc_setroot(ZT_SAMPLES "/worlds");
    s.world = zt_world3d_load("hall.wld", nullptr);
    s.route = zt_path_load("route.pt3d");
    s.graph = zt_pathfind_load("hall.path");
    s.skin = s.world != nullptr ? loadskin(s.world, "dancer.skn") : nullptr;
    if (s.skin == nullptr || s.route == nullptr || s.graph == nullptr)
        return false;
    zt_world3d_install(s.world);
    zt_skin_install(s.world, s.skin);
    zt_world3d_installmaterial3d(s.world);
    s.font = zt_font_new("counts", nullptr, s.world, "font", 32, 64, 16, 64, 16, 3, 12.0f, 16.0f);
    s.statue = zt_scn3d_getnamedobj3d(zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(s.world, 0)), "statue");
    s.counts = tallies(s.world);
    s.walk = zt_skin_getnamedanim(s.skin, "walk");
    s.wave = zt_skin_getnamedanim(s.skin, "wave");
    startrun(s);
    zt_shadow3d_setcolor(128, 0, 0, 0);
    zt_shadow3d_setrender(3);
    return s.font != nullptr && s.statue != nullptr;
}

// The pipeline as the other benchmarks of the program use it.
void restorepipeline()
{
    zt_eng3d_uninstall();
    zt_eng3d_install(0, kFaces);
    clipfar();
}

// The dancer steps 8 units towards the next node of its way until it stands on C; there its walk
// starts blending into the wave.
void step(tsample& s)
{
    if (s.at == s.goal)
        return;
    int32_t next = -1;
    float linkradius = 0, distance = 0;
    zt_pathfind_getnodeway(s.graph, s.at, s.goal, &next, &linkradius, &distance);
    float nx = 0, ny = 0, nz = 0;
    zt_pathfind_getnodepos(s.graph, next, &nx, &ny, &nz);
    distance = zt_eng3d_getdistpoint(s.dx, s.dy, s.dz, nx, ny, nz);
    if (distance <= 8.0f) {
        s.dx = nx;
        s.dz = nz;
        s.at = next;
    } else {
        const float stride = 8.0f / distance;
        s.dx = s.dx + (nx - s.dx) * stride;
        s.dz = s.dz + (nz - s.dz) * stride;
    }
    if (s.at == s.goal) {
        s.waving = true;
        s.wavecounter = zt_skin_initanim(s.skin, s.wave);
        s.blend = zt_skin_initanimblend(s.skin, s.walk, s.wave);
    }
}

// Walking, the pose is the walk's alone; waving, the wave's weighed against the walk's, the
// weight growing over 8 frames.
void animate(tsample& s)
{
    if (!s.waving) {
        s.wavecounter = s.counter;
        s.blend = 1.0f;
        return;
    }
    const uint32_t previous = s.wavecounter;
    s.wavecounter++;
    zt_skin_updateanim(s.skin, s.wave, previous, &s.wavecounter);
    s.blend = std::min(s.blend + 0.125f, 1.0f);
}

// One frame of the sample's script; the run starts over after its 60 frames.
tframeline sampleframe(tsample& s)
{
    if (s.frame == kSampleFrames)
        startrun(s);
    float cx = 0, cy = 0, cz = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_path_setcount(s.route, uint32_t(s.frame));
    zt_path_getcurrentkey(s.route, &cx, &cy, &cz, &ax, &ay, &az);
    zt_world3d_setcamera(s.world, ax, ay, az, cx, cy, cz);
    step(s);
    const uint32_t previous = s.counter;
    s.counter++;
    zt_skin_updateanim(s.skin, s.walk, previous, &s.counter);
    zt_eng3d_clearscreen();
    zt_world3d_startdisplay(s.world, s.frame);
    animate(s);
    // Posed in world space for its shadow on the floor (lit from above), then drawn.
    zt_skin_process(s.skin, s.world, 0, s.dx, s.dy, s.dz, 0, 0, 0, nullptr, nullptr, 0, nullptr, s.wavecounter,
                    s.counter, s.blend, 0);
    const auto* matrix = reinterpret_cast<const zt_teng3dmatrix*>(zt_world3d_getmatrix(s.world));
    zt_shadow3d_projectplanedst(cx, cy, cz, matrix, zt_skin_getscn3d(s.skin, 0), 0.0f, -1.0f, 0.0f, 0.0f, -1.0f,
                                0.0f, 40.0f, -400.0f, -100.0f, 2000.0f);
    zt_skin_process(s.skin, s.world, 0, s.dx, s.dy, s.dz, 0, 0, 0, nullptr, nullptr, 0, nullptr, s.wavecounter,
                    s.counter, s.blend, 2);
    zt_font_strprint(s.font, s.counts.c_str(), 255, 255, 255, 255, 24.0f, 24.0f);
    zt_world3d_enddisplay(s.world, 1);
    zt_eng3d_flush();
    s.frame++;
    return {zt_world3d_getcurrentsector(s.world), zt_world3d_issectorrendered(s.world, 1) != 0,
            zt_eng3d_checkspherevisibility(matrix, cx, cy, cz, 0.0f, -55.0f, -199.0f, 68.0f) != 0,
            zt_eng3d_checkspherevisibility(matrix, cx, cy, cz, -120.0f, -80.0f, 100.0f, 17.4f) != 0,
            zt_obj3d_isdisplay(s.statue) != 0};
}

// The sample's whole run, untimed: the frames that drew the stage, that drew the statue and whose
// camera stood in the stage.
void runcounters(benchmark::State& state, tsample& s)
{
    double stage = 0, statue = 0, instage = 0;
    for (int f = 0; f < kSampleFrames; f++) {
        const tframeline line = sampleframe(s);
        stage += line.stage ? 1 : 0;
        statue += line.statuedrawn ? 1 : 0;
        instage += line.sector == 1 ? 1 : 0;
    }
    state.counters["stage frames"] = stage;
    state.counters["statue frames"] = statue;
    state.counters["in stage"] = instage;
}

void worlds_frame(benchmark::State& state)
{
    tsample sample;
    if (!loadsample(sample)) {
        unloadsample(sample);
        restorepipeline();
        state.SkipWithError("a file of the worlds sample does not load");
        return;
    }
    runcounters(state, sample);
    for (auto _ : state) {
        const tframeline line = sampleframe(sample);
        benchmark::DoNotOptimize(line);
    }
    unloadsample(sample);
    restorepipeline();
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(world_portals)->Unit(benchmark::kMillisecond);
BENCHMARK(world_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(world_cylinder);
BENCHMARK(brute_cylinder);
#ifdef ZT_BENCH_BULLET
BENCHMARK(bullet_cylinder);
#endif
BENCHMARK(worlds_frame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("world_portals", "world_whole");
        r.figure("world_cylinder", "brute_cylinder");
        r.figure("world_cylinder", "bullet_cylinder");
        r.within("worlds_frame", kConsoleFrame);
    });
}
