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
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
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

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The engine with the pipeline on the screen and sector octrees of cells no smaller than 50
// units, once for the program.
void install()
{
    static bool done = [] {
        zt_scn3dbench_start();
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "50", "int1");
        zt_renderbench_install(screen().data(), kWidth, kHeight, 16384);
        zt_eng3d_setclipping(0, kWidth - 1, 0, kHeight - 1, 4000);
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

} // namespace

BENCHMARK(world_portals)->Unit(benchmark::kMillisecond);
BENCHMARK(world_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(world_cylinder);
BENCHMARK(brute_cylinder);
#ifdef ZT_BENCH_BULLET
BENCHMARK(bullet_cylinder);
#endif

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("world_portals", "world_whole");
        r.figure("world_cylinder", "brute_cylinder");
        r.figure("world_cylinder", "bullet_cylinder");
    });
}
