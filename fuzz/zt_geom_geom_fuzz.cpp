// Feeds arbitrary bytes to the render geometry loader. Geometry it accepts must save, load and
// save again to the same bytes; bound to a small scene, every getter over every mesh, face list
// and vertex must stay inside the geometry and the scene's objects.
#include "engine/core/zt_array.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
// Checks the geometry loader in two stages. The first loads the input, saves it, loads that copy
// and saves again, comparing the two saves. The second binds the reloaded copy to a small built
// scene and reads its triangles, fans and strips through the getters, once before and once after
// zt_geom_freevertex. A refused input ends the run early, while a broken check on an accepted one
// goes to zt_fuzzmemory_check.
constexpr const char kFile[] = "zt_geom_geom_fuzz.cpp";

zt_tgeom* load(const char* name)
{
    const int size = zt_file_getsize(name);
    // Starting from -1 lets a failed open be told from a valid handle; the caller gets null in
    // both cases, no file or refused geometry.
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tgeom* geom = zt_geom_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return geom;
}

void save(const zt_tgeom* geom, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_geom_savechunck(geom, handle);
    zt_file_close(handle);
}

// A scene of one material and two objects: a quad of two triangles and a lone triangle, so that
// indices 0 and 1 name something and larger ones do not.
zt_tscn3d* smallscene()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_array_insertcell(&scene->nbmaterial, &scene->material, 0, kFile, __LINE__);
    for (int i = 0; i < 2; i++) {
        // The insertion takes the address of the array pointer and may move the array, so obj is
        // used only until the next insertion.
        zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, i, kFile, __LINE__);
        zt_obj3d_insertpoint(obj, 0.0f, 0.0f, 0.0f);
        zt_obj3d_insertpoint(obj, 1.0f, 0.0f, 0.0f);
        zt_obj3d_insertpoint(obj, 0.0f, 1.0f, 0.0f);
        zt_obj3d_insertface(obj, 0, 1, 2);
    }
    // Object 0 now has points 0 to 3 and faces 0, 1, 2 and 1, 3, 2; object 1 keeps three points
    // and one face.
    zt_obj3d_insertpoint(&scene->obj3d[0], 1.0f, 1.0f, 0.0f);
    zt_obj3d_insertface(&scene->obj3d[0], 1, 3, 2);
    // Runs after the last insertion, so that no array grows once pointers into it are made.
    for (int i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);
    return scene;
}

// Reads what every vertex getter answers, so that the sanitizer sees any access outside.
void readvertex(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex, volatile float* sink)
{
    float a, b, c;
    zt_geom_vertexgetpos(vertex, &a, &b, &c);
    zt_geom_vertexgetcolor(vertex, &a, &b, &c);
    zt_geom_vertexgetcoordmap(vertex, &a, &b);
    // The pointer getters may answer null, which is skipped; the volatile sink keeps the compiler
    // from dropping the reads.
    if (const float* p = zt_geom_vertexgetpospointer(mesh, vertex))
        *sink = p[0] + p[1] + p[2];
    if (const uint8_t* p = zt_geom_vertexgetfacecolorpointer(mesh, vertex))
        *sink = p[0];
    if (const uint8_t* p = zt_geom_vertexgetcolorpointer(mesh, vertex))
        *sink = p[0] + p[3];
    if (const float* p = zt_geom_vertexgetcoordmappointer(mesh, vertex))
        *sink = p[0];
}

using tcount = int32_t (*)(const zt_tgeomfacelist*);
using tcell = zt_tgeomvertex* (*)(zt_tgeomfacelist*, int32_t);
using tprimitive = int32_t (*)(const zt_tgeomfacelist*, int32_t);

// One routine serves the three vertex lists of a face list, told apart by the getters passed in.
void readvertices(zt_tgeommesh* mesh, zt_tgeomfacelist* f, tcount count, tcell cell, tprimitive primitive)
{
    volatile float sink = 0.0f;
    const int32_t n = count(f);
    // Indices just outside the list must give null; with n = 0 this covers index 0 and the loops
    // do nothing.
    zt_fuzzmemory_check(cell(f, -1) == nullptr && cell(f, n) == nullptr);
    for (int32_t i = 0; i < n;) {
        const int32_t length = primitive(f, i);
        // A primitive may not run past the list: with n = 7 and a first length of 3, the one at 3
        // may have at most 4 vertices.
        zt_fuzzmemory_check(length >= 0 && length <= n - i);
        readvertex(mesh, cell(f, i), &sink);
        // A length of 0 still advances by one, or the loop would never end.
        i += length > 0 ? length : 1;
    }
    for (int32_t i = 0; i < n; i++)
        readvertex(mesh, cell(f, i), &sink);
}

void walk(zt_tgeom* geom)
{
    for (int32_t m = 0; m < zt_geom_getnbmesh(geom); m++) {
        zt_tgeommesh* mesh = zt_geom_getindexedmesh(geom, m);
        for (int32_t k = 0; k < zt_geom_meshgetnbfacelist(mesh); k++) {
            zt_tgeomfacelist* f = zt_geom_meshgetindexedfacelist(mesh, k);
            readvertices(mesh, f, zt_geom_facelistgetnbtriangle, zt_geom_facelistgetindexedtriangle,
                         zt_geom_facelistgettriangleprimitivecount);
            readvertices(mesh, f, zt_geom_facelistgetnbfan, zt_geom_facelistgetindexedfan,
                         zt_geom_facelistgetfanprimitivecount);
            readvertices(mesh, f, zt_geom_facelistgetnbstrip, zt_geom_facelistgetindexedstrip,
                         zt_geom_facelistgetstripprimitivecount);
        }
    }
}

void run(int)
{
    zt_tgeom* geom = load("fuzz.geo");
    if (geom == nullptr)
        return;
    save(geom, "first.geo");
    zt_tgeom* again = load("first.geo");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.geo");
    // Compares the two saves, not the input, so an accepted file need not match the writer's own
    // bytes.
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.geo", "second.geo"));
    zt_tscn3d* scene = smallscene();
    // Binding comes after the comparison, so the saved bytes cannot depend on the scene.
    zt_geom_updatescn3d(again, scene);
    walk(again);
    zt_geom_freevertex(again);
    walk(again);
    // Freed only after the last walk, because the getters of bound geometry may point into the
    // scene's objects.
    zt_scn3d_free(scene);
    zt_geom_free(again);
    zt_geom_free(geom);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("fuzz.geo", data, size, run);
}
