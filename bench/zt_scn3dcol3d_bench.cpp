// Collision queries against the faces of a terrain mesh of 20,000 triangles (the src forms:
// stored points plus the object's position), through the object's face octree and by brute force
// over every face, beside Bullet's btBvhTriangleMeshShape holding the same triangles in a
// btCollisionWorld; and the build of the face octree beside the build of Bullet's tree.
//
// The engine's cylinder is a sphere of radius R swept from A to B that stops at the first face it
// meets: Bullet's closest equivalent is convexSweepTest of a btSphereShape of radius R with the
// closest-hit callback. The engine's sphere stands still and is pushed out of every face it
// overlaps: the closest equivalent is contactTest of a btSphereShape object, which finds every
// face it overlaps (Bullet reports the contacts and moves nothing). Counters: queries per second
// and the share of queries that met a face.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"

#ifdef ZT_BENCH_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr int kCols = 100;
constexpr int kRows = 100;
constexpr int kQueries = 1024;
constexpr float kOctreeCell = 8.0f;
constexpr float kSphereRadius = 1.0f; // the smallest radius the src sphere takes
constexpr float kCylinderRadius = 0.25f;

// Query places spread over the terrain (a fixed sequence): sphere centres at height 0.5 (the
// surface lies within 0.5 of height 0, so every sphere touches it), and slanted segments from
// height 3 down to height -2.
struct tplace
{
    float x, y, z;
    float tx, ty, tz; // the cylinder's destination
};

std::vector<tplace> places()
{
    std::vector<tplace> out;
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * float(range - 2) + 1.0f;
    };
    for (int i = 0; i < kQueries; i++) {
        const float x = next(kCols);
        const float z = next(kRows);
        out.push_back({x, 0.5f, z, x + 0.5f, -2.0f, z + 0.5f});
    }
    return out;
}

// The scene's terrain object and its face octree, or none.
struct tengine
{
    zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(kCols, kRows);
    zt_tscn3d* scene = zt_scn3dbench_scene(mesh);
    std::vector<tplace> place = places();
    explicit tengine(bool octree);
    ~tengine() { zt_scn3d_free(scene); }
};

// Boxes of the terrain's faces for the octree build: centre and half size of each.
struct tfaceboxes
{
    std::vector<float> centre;
    std::vector<float> half;
    zt_tobj3d* obj;
};

float length3(const float* v) { return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]); }

tfaceboxes faceboxes(zt_tobj3d* obj)
{
    tfaceboxes boxes{{}, {}, obj};
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        float lo[3], hi[3];
        for (int32_t k = 0; k < face.nbpointface; k++) {
            const zt_tobj3dpoint& p = obj->pointsrc3d[obj->pointface[face.firstpointface + uint32_t(k)].point];
            const float v[3] = {p.x + obj->pos[0], p.y + obj->pos[1], p.z + obj->pos[2]};
            for (int a = 0; a < 3; a++) {
                lo[a] = k == 0 || v[a] < lo[a] ? v[a] : lo[a];
                hi[a] = k == 0 || v[a] > hi[a] ? v[a] : hi[a];
            }
        }
        for (int a = 0; a < 3; a++) {
            boxes.centre.push_back((lo[a] + hi[a]) * 0.5f);
            boxes.half.push_back((hi[a] - lo[a]) * 0.5f);
        }
    }
    return boxes;
}

// The octree's insert callback over the face boxes, answering faces.
void* insertface(float* hx, float* hy, float* hz, float* radius, int32_t* index, void* owner, int32_t mode, float x,
                 float y, float z)
{
    const auto* boxes = static_cast<const tfaceboxes*>(owner);
    const int32_t count = boxes->obj->nbface;
    if (radius == nullptr || *index < 0 || *index >= count)
        return nullptr;
    float* out[3] = {hx, hy, hz};
    if (mode != ZT_OCTREE_SEARCH) {
        const float* v = (mode == ZT_OCTREE_POSITION ? boxes->centre : boxes->half).data() + 3 * *index;
        for (int a = 0; a < 3; a++)
            *out[a] = v[a];
        if (mode == ZT_OCTREE_SIZE)
            *radius = length3(v);
        return &boxes->obj->face[*index];
    }
    const float box[3] = {x, y, z};
    for (int32_t i = *index; i < count; i++) {
        float reach[3];
        bool inside = true;
        for (int a = 0; a < 3; a++) {
            reach[a] = std::fabs(boxes->centre[size_t(3 * i + a)] - box[a]) + boxes->half[size_t(3 * i + a)];
            inside = inside && reach[a] <= *out[a];
        }
        if (!inside)
            continue;
        for (int a = 0; a < 3; a++)
            *out[a] = reach[a];
        *radius = length3(reach);
        *index = i;
        return &boxes->obj->face[i];
    }
    return nullptr;
}

// The face octree of the object in its bounding sphere's cube, as a new header.
zt_toctree* buildoctree(zt_tobj3d* obj, tfaceboxes& boxes)
{
    return zt_octree_new(insertface, &boxes, obj->spherepos[0] + obj->pos[0], obj->spherepos[1] + obj->pos[1],
                         obj->spherepos[2] + obj->pos[2], obj->sphere, obj->sphere, obj->sphere, kOctreeCell);
}

tengine::tengine(bool octree)
{
    if (!octree)
        return;
    zt_tobj3d* obj = &scene->obj3d[0];
    tfaceboxes boxes = faceboxes(obj);
    zt_toctree* built = buildoctree(obj, boxes);
    if (built == nullptr)
        return;
    obj->octree = *built;
    zt_mem_deallocdebug(built, "zt_scn3dcol3d_bench.cpp", __LINE__);
}

void countqueries(benchmark::State& state, int64_t met)
{
    const int64_t queries = int64_t(state.iterations()) * kQueries;
    state.SetItemsProcessed(queries);
    state.counters["met"] = queries > 0 ? double(met) / double(queries) : 0.0;
}

void engine_sphere(benchmark::State& state)
{
    tengine e(state.range(0) != 0);
    if (state.range(0) != 0 && e.scene->obj3d[0].octree.nbnode == 0)
        state.SkipWithError("no octree was built");
    int64_t met = 0;
    for (auto _ : state)
        for (const tplace& p : e.place) {
            float x = p.x, y = p.y, z = p.z, nx = 0, ny = 0, nz = 0;
            int32_t object = -1, face = 0;
            met += zt_scn3d_testcol3dspheresrc(e.scene, 0, &x, &y, &z, &object, &face, &nx, &ny, &nz, p.x, p.y, p.z,
                                               kSphereRadius);
        }
    countqueries(state, met);
}

void engine_cylinder(benchmark::State& state)
{
    tengine e(state.range(0) != 0);
    if (state.range(0) != 0 && e.scene->obj3d[0].octree.nbnode == 0)
        state.SkipWithError("no octree was built");
    int64_t met = 0;
    for (auto _ : state)
        for (const tplace& p : e.place) {
            float x = p.tx, y = p.ty, z = p.tz, nx = 0, ny = 0, nz = 0;
            int32_t object = -1, face = 0;
            met += zt_scn3d_testcol3dcylindersrc(e.scene, 0, &x, &y, &z, &object, &face, &nx, &ny, &nz, p.x, 3.0f, p.z,
                                                 kCylinderRadius);
        }
    countqueries(state, met);
}

void engine_octreebuild(benchmark::State& state)
{
    tengine e(false);
    zt_tobj3d* obj = &e.scene->obj3d[0];
    tfaceboxes boxes = faceboxes(obj);
    for (auto _ : state)
        zt_octree_free(buildoctree(obj, boxes));
    state.SetItemsProcessed(int64_t(state.iterations()) * obj->nbface);
}

#ifdef ZT_BENCH_BULLET
// The terrain's triangles as Bullet reads them, over the mesh's own arrays.
btTriangleIndexVertexArray bullettriangles(zt_scn3dbench_mesh& mesh, std::vector<int>& index)
{
    return btTriangleIndexVertexArray(int(index.size() / 3), index.data(), 3 * int(sizeof(int)),
                                      int(mesh.position.size() / 3), mesh.position.data(), 3 * int(sizeof(float)));
}

// The terrain's triangles in a Bullet collision world.
struct tbullet
{
    zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(kCols, kRows);
    std::vector<int> index = std::vector<int>(mesh.index.begin(), mesh.index.end());
    btTriangleIndexVertexArray triangles = bullettriangles(mesh, index);
    btBvhTriangleMeshShape shape{&triangles, true};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btCollisionObject terrain;
    std::vector<tplace> place = places();

    tbullet()
    {
        terrain.setCollisionShape(&shape);
        world.addCollisionObject(&terrain);
        world.updateAabbs();
    }
    ~tbullet() { world.removeCollisionObject(&terrain); }
};

// Counts the faces a contact test reports.
struct tcontacts : btCollisionWorld::ContactResultCallback
{
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        count++;
        return 0;
    }
};

btTransform at(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

void bullet_sphere(benchmark::State& state)
{
    tbullet b;
    btSphereShape sphere(kSphereRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    int64_t met = 0;
    for (auto _ : state)
        for (const tplace& p : b.place) {
            probe.setWorldTransform(at(p.x, p.y, p.z));
            tcontacts contacts;
            b.world.contactTest(&probe, contacts);
            met += contacts.count > 0 ? 1 : 0;
        }
    countqueries(state, met);
}

void bullet_cylinder(benchmark::State& state)
{
    tbullet b;
    btSphereShape sphere(kCylinderRadius);
    int64_t met = 0;
    for (auto _ : state)
        for (const tplace& p : b.place) {
            const btVector3 from(p.x, 3.0f, p.z), to(p.tx, p.ty, p.tz);
            btCollisionWorld::ClosestConvexResultCallback hit(from, to);
            b.world.convexSweepTest(&sphere, at(p.x, 3.0f, p.z), at(p.tx, p.ty, p.tz), hit);
            met += hit.hasHit() ? 1 : 0;
        }
    countqueries(state, met);
}

void bullet_bvhbuild(benchmark::State& state)
{
    zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(kCols, kRows);
    std::vector<int> index(mesh.index.begin(), mesh.index.end());
    btTriangleIndexVertexArray triangles = bullettriangles(mesh, index);
    for (auto _ : state) {
        btBvhTriangleMeshShape shape(&triangles, true);
        benchmark::DoNotOptimize(shape.getOptimizedBvh());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(index.size() / 3));
}
#endif

} // namespace

// Argument: 1 through the face octree, 0 over every face.
BENCHMARK(engine_sphere)->Arg(1)->Arg(0);
BENCHMARK(engine_cylinder)->Arg(1)->Arg(0);
BENCHMARK(engine_octreebuild)->Unit(benchmark::kMillisecond);
#ifdef ZT_BENCH_BULLET
BENCHMARK(bullet_sphere);
BENCHMARK(bullet_cylinder);
BENCHMARK(bullet_bvhbuild)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.slower("engine_sphere/1", "bullet_sphere", 1.5);
        r.figure("engine_sphere/0", "bullet_sphere");
        r.slower("engine_cylinder/1", "bullet_cylinder", 1.0);
        r.figure("engine_cylinder/0", "bullet_cylinder");
        r.slower("engine_octreebuild", "bullet_bvhbuild", 10.0);
    });
}
