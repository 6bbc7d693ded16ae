// Meshes of the 3D scene benchmarks: the engine foundation started once, quiet, with a system
// field holding the engine's default pack level and welding size (32 / 256 of a unit) and a
// custom heap of host memory beside the console's (a scene of 100,000 triangles alone outgrows
// the console's main memory), further heaps coming from the host as compil's do; and a rolling
// terrain of triangles (a grid of cols x rows cells of 1 x 1, each cut into two triangles, its
// heights a gentle wave) as one mesh object of a new scene, and as plain positions and indices
// for the anchors.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/shell/zt_quindral.hpp"

constexpr unsigned int kZtScn3dBenchHeap = 256u << 20;

inline void zt_scn3dbench_quiet(int, const char*) {}

// The custom heap and the system field, once the memory and the system are up (by this header's
// start or by the platform's): for a benchmark program that starts the platform itself.
inline void zt_scn3dbench_settle()
{
    // No input comes: a fatal report (out of memory) ends the program instead of waiting.
    host_os_setinputcomes(false);
    static std::unique_ptr<unsigned char[]> room(new unsigned char[kZtScn3dBenchHeap]);
    zt_lowmem_addcustomheap(room.get(), kZtScn3dBenchHeap);
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "0", "");
    zt_field_insertkey(settings, "importer_weldingsize", "32", "");
    zt_sys_setfield(settings);
}

inline void zt_scn3dbench_start()
{
    static bool started = [] {
        host_os_setsink(zt_scn3dbench_quiet);
        zt_quindral_connect();
        zt_driver_setmemoryfunctions(host_mem_hostalloc, std::free, host_mem_hostrealloc);
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_scn3dbench_settle();
        return true;
    }();
    (void)started;
}

struct zt_scn3dbench_mesh
{
    std::vector<float> position; // x, y, z per point
    std::vector<uint32_t> index; // three points per triangle
};

// The terrain as positions and indices: point (c, r) is c + r * (cols + 1).
inline zt_scn3dbench_mesh zt_scn3dbench_terrain(int cols, int rows)
{
    zt_scn3dbench_mesh mesh;
    for (int r = 0; r <= rows; r++)
        for (int c = 0; c <= cols; c++) {
            const float height = 0.5f * std::sin(0.3f * float(c)) * std::cos(0.2f * float(r));
            mesh.position.insert(mesh.position.end(), {float(c), height, float(r)});
        }
    const auto at = [cols](int c, int r) { return uint32_t(c + r * (cols + 1)); };
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            mesh.index.insert(mesh.index.end(),
                              {at(c, r), at(c, r + 1), at(c + 1, r + 1), at(c, r), at(c + 1, r + 1), at(c + 1, r)});
    return mesh;
}

// A new scene holding the mesh as its one object, checked as a loaded scene is (bounds, pointers,
// the default material).
inline zt_tscn3d* zt_scn3dbench_scene(const zt_scn3dbench_mesh& mesh)
{
    zt_scn3dbench_start();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, 0, "zt_scn3dbench.hpp", __LINE__);
    obj->parent = -1;
    *zt_array_insertcell(&scene->nbroot, &scene->root, 0, "zt_scn3dbench.hpp", __LINE__) = 0;
    zt_obj3d_setname(obj, "terrain");
    for (size_t i = 0; i < mesh.position.size(); i += 3)
        zt_obj3d_insertpoint(obj, mesh.position[i], mesh.position[i + 1], mesh.position[i + 2]);
    for (size_t i = 0; i < mesh.index.size(); i += 3)
        zt_obj3d_insertface(obj, int32_t(mesh.index[i]), int32_t(mesh.index[i + 1]), int32_t(mesh.index[i + 2]));
    zt_scn3d_check(scene);
    return scene;
}
