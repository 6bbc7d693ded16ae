// Script bindings of the render geometry: each reads its record (geometry, mesh, face list or
// vertex) from argument 0 and reports a null one, reads its further arguments by position,
// writes out-results back into the script's variables and answers an int, a float or a pointer.
// Ids and driver handles of face lists are read and written in the record.
#include <initializer_list>

#include "engine/files/zt_filechunck.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other files do.
constexpr const char kFile[] = "zt_geom.cpp";

// The caller passes its own __LINE__, so the report of a null record points at the binding
// concerned. The helper cannot leave the binding for it: the caller still has to test the result
// and answer 0 or null itself.
template <typename T>
T* record(int line)
{
    return zt_vek_requiredargument<T>(0, kFile, line);
}

// The record of the template bindings: a null one is reported at this line.
template <typename T>
T* recordof()
{
    // Takes no line argument, so that it can be a template argument of the table's entries. Their
    // reports therefore share this one line and do not tell the bindings apart.
    return record<T>(__LINE__);
}

// (vertex, out a, b[, c]) → 0.
template <auto get>
int vector3()
{
    // The getter is a template argument, so position and colour share one body that still has the
    // argument-free signature the table needs.
    const zt_tgeomvertex* vertex = record<const zt_tgeomvertex>(__LINE__);
    if (vertex == nullptr)
        return 0;
    // Set to 0 first, so that the script receives defined numbers whatever the getter writes.
    float a = 0.0f, b = 0.0f, c = 0.0f;
    get(vertex, &a, &b, &c);
    // Written back from argument 1 on, behind the vertex in argument 0. A null vertex has returned
    // before this point, so the script's variables then keep their former values.
    zt_vek_setargumentfloats(1, {a, b, c});
    return 0;
}

// Written out because vector3 hands its getter three addresses and this one takes two. The answer
// is 0 with or without a vertex, so a script cannot tell from it whether u and v were written.
int zt_ggeom_vertexgetcoordmap()
{
    const zt_tgeomvertex* vertex = record<const zt_tgeomvertex>(__LINE__);
    if (vertex == nullptr)
        return 0;
    float u = 0.0f, v = 0.0f;
    zt_geom_vertexgetcoordmap(vertex, &u, &v);
    zt_vek_setargumentfloats(1, {u, v});
    return 0;
}

// (mesh, vertex) → an address inside the mesh's object.
template <auto get>
void* live()
{
    const zt_tgeommesh* mesh = record<const zt_tgeommesh>(__LINE__);
    // Just a null mesh is reported. The vertex in argument 1 is passed on unchecked, because the
    // getters themselves answer null for a null vertex or for indices outside the object. The cast
    // to void* lets the float and the byte getters share this body.
    return mesh != nullptr ? static_cast<void*>(get(mesh, p<const zt_tgeomvertex>(1))) : nullptr;
}

int zt_ggeom_ginstall() { return zt_vek_ginstallbinding(zt_geom_ginstall, kFile, __LINE__); }

int zt_ggeom_setparentclass()
{
    if (zt_tgeom* geom = record<zt_tgeom>(__LINE__)) {
        geom->parentclass = zt_vek_argumentvoid(1);
        // The script hands over the callback as a plain address, which becomes a function pointer
        // here. It must be the address of a function that takes one void* and returns nothing, as
        // nothing checks it.
        geom->parentclassdelete = reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2));
    }
    return 0;
}

void* zt_ggeom_new()
{
    zt_tscn3d* scene = record<zt_tscn3d>(__LINE__);
    // The mode is one of the ZT_GEOM_ constants. Mode 0 gives null just as a null scene does, but
    // only the null scene is reported here.
    return scene != nullptr ? zt_geom_new(scene, i(1)) : nullptr;
}

// The geometry of the GEOM chunk at the start of the file; null when it is missing.
void* zt_ggeom_load()
{
    // Argument 0 is a file name here, not a record, so record() is not used. Loading takes no
    // scene: the script has to call zt_geom_updatescn3d afterwards to resolve the objects and
    // materials.
    const zt_tvekstringargument name(0);
    return zt_filechunck_loadfile(name.text, zt_geom_loadchunck);
}

// The new file replaces the old one only once it is written whole.
int zt_ggeom_save()
{
    const zt_tgeom* geom = record<const zt_tgeom>(__LINE__);
    if (geom == nullptr)
        return 0;
    const zt_tvekstringargument name(1);
    // The lambda carries the geometry into the writer, which is given nothing but the file handle.
    // zt_geom_savechunck returns nothing, so the answer is the one of zt_filechunck_savefile.
    return zt_filechunck_savefile(name.text, [&](int handle) { zt_geom_savechunck(geom, handle); });
}

// The script passes handle, end and start in that order. Argument 0 is a number, so there is no
// null report.
void* zt_ggeom_loadchunck() { return zt_geom_loadchunck(i(0), i(1), i(2)); }

int zt_ggeom_savechunck()
{
    if (const zt_tgeom* geom = record<const zt_tgeom>(__LINE__))
        zt_geom_savechunck(geom, i(1));
    return 0;
}

int zt_ggeom_updatescn3d()
{
    zt_tgeom* geom = record<zt_tgeom>(__LINE__);
    // A null scene is passed on without a report, unlike a null geometry. An answer of 0 therefore
    // stands for a null geometry as well as for a mesh or face list that found no partner in the
    // scene.
    return geom != nullptr ? zt_geom_updatescn3d(geom, p<zt_tscn3d>(1)) : 0;
}

// Answers a float, because alpha runs from 0 to 255 as a float and an int answer would drop its
// fraction.
float zt_ggeom_facelistgetalpha()
{
    const zt_tgeomfacelist* facelist = record<const zt_tgeomfacelist>(__LINE__);
    return facelist != nullptr ? zt_geom_facelistgetalpha(facelist) : 0.0f;
}

using tgeom = zt_tgeom;
using tmesh = zt_tgeommesh;
using tlist = zt_tgeomfacelist;
using tvertex = zt_tgeomvertex;
} // namespace

int zt_geom_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with a function that fetches its own arguments. In the template
    // entries the first parameter fetches the record, the second names the function or field to
    // use, and a trailing i reads one more int, such as the index of zt_geom_getindexedmesh. The
    // names are what scripts call, so changing one breaks them. Pointers a script still holds into
    // a geometry are stale after zt_geom_free.
    static const zt_tvekbinding bindings[] = {
        {"zt_geom_ginstall", zt_ggeom_ginstall},
        {"zt_geom_getparentclass", pointerfield<recordof<tgeom>, &tgeom::parentclass>},
        {"zt_geom_setparentclass", zt_ggeom_setparentclass},
        {"zt_geom_new", zt_ggeom_new},
        {"zt_geom_load", zt_ggeom_load},
        {"zt_geom_save", zt_ggeom_save},
        {"zt_geom_loadchunck", zt_ggeom_loadchunck},
        {"zt_geom_savechunck", zt_ggeom_savechunck},
        {"zt_geom_free", act<recordof<tgeom>, zt_geom_free>},
        {"zt_geom_updatescn3d", zt_ggeom_updatescn3d},
        {"zt_geom_freevertex", act<recordof<tgeom>, zt_geom_freevertex>},
        {"zt_geom_getscn3d", pointerfield<recordof<tgeom>, &tgeom::scn3d>},
        {"zt_geom_getnbmesh", answer<recordof<tgeom>, zt_geom_getnbmesh>},
        {"zt_geom_getindexedmesh", pointer<recordof<tgeom>, zt_geom_getindexedmesh, i>},
        {"zt_geom_meshfreevertex", act<recordof<tmesh>, zt_geom_meshfreevertex>},
        {"zt_geom_meshgetnumobj3d", intfield<recordof<tmesh>, &tmesh::numobj3d>},
        {"zt_geom_meshgetobj3d", pointer<recordof<tmesh>, zt_geom_meshgetobj3d>},
        {"zt_geom_meshgetnbface", answer<recordof<tmesh>, zt_geom_meshgetnbface>},
        {"zt_geom_meshgetnbtriangle", answer<recordof<tmesh>, zt_geom_meshgetnbtriangle>},
        {"zt_geom_meshgetnbfacelist", answer<recordof<tmesh>, zt_geom_meshgetnbfacelist>},
        {"zt_geom_meshgetindexedfacelist", pointer<recordof<tmesh>, zt_geom_meshgetindexedfacelist, i>},
        {"zt_geom_getnextfacelist", pointer<recordof<tlist>, zt_geom_getnextfacelist>},
        {"zt_geom_facelistgetrender", answer<recordof<tlist>, zt_geom_facelistgetrender>},
        {"zt_geom_facelistgetnummaterial3d", intfield<recordof<tlist>, &tlist::nummaterial3d>},
        {"zt_geom_facelistgetmaterial3d", pointerfield<recordof<tlist>, &tlist::material3d>},
        {"zt_geom_facelistgetalpha", zt_ggeom_facelistgetalpha},
        {"zt_geom_facelistgetnbtriangle", answer<recordof<tlist>, zt_geom_facelistgetnbtriangle>},
        {"zt_geom_facelistgetindexedtriangle", pointer<recordof<tlist>, zt_geom_facelistgetindexedtriangle, i>},
        {"zt_geom_facelistgetnbfan", answer<recordof<tlist>, zt_geom_facelistgetnbfan>},
        {"zt_geom_facelistgetindexedfan", pointer<recordof<tlist>, zt_geom_facelistgetindexedfan, i>},
        {"zt_geom_facelistgetnbstrip", answer<recordof<tlist>, zt_geom_facelistgetnbstrip>},
        {"zt_geom_facelistgetindexedstrip", pointer<recordof<tlist>, zt_geom_facelistgetindexedstrip, i>},
        {"zt_geom_facelistgettriangleprimitivecount",
         answer<recordof<tlist>, zt_geom_facelistgettriangleprimitivecount, i>},
        {"zt_geom_facelistgetfanprimitivecount", answer<recordof<tlist>, zt_geom_facelistgetfanprimitivecount, i>},
        {"zt_geom_facelistgetstripprimitivecount", answer<recordof<tlist>, zt_geom_facelistgetstripprimitivecount, i>},
        {"zt_geom_facelistgettriangleid", intfield<recordof<tlist>, &tlist::triangleid>},
        {"zt_geom_facelistsettriangleid", setintfield<recordof<tlist>, &tlist::triangleid>},
        {"zt_geom_facelistgetfanid", intfield<recordof<tlist>, &tlist::fanid>},
        {"zt_geom_facelistsetfanid", setintfield<recordof<tlist>, &tlist::fanid>},
        {"zt_geom_facelistgetstripid", intfield<recordof<tlist>, &tlist::stripid>},
        {"zt_geom_facelistsetstripid", setintfield<recordof<tlist>, &tlist::stripid>},
        {"zt_geom_facelistgettrianglepointer", pointerfield<recordof<tlist>, &tlist::trianglepointer>},
        {"zt_geom_facelistsettrianglepointer", setpointerfield<recordof<tlist>, &tlist::trianglepointer>},
        {"zt_geom_facelistgetfanpointer", pointerfield<recordof<tlist>, &tlist::fanpointer>},
        {"zt_geom_facelistsetfanpointer", setpointerfield<recordof<tlist>, &tlist::fanpointer>},
        {"zt_geom_facelistgetstrippointer", pointerfield<recordof<tlist>, &tlist::strippointer>},
        {"zt_geom_facelistsetstrippointer", setpointerfield<recordof<tlist>, &tlist::strippointer>},
        {"zt_geom_facelistshader", act<recordof<tlist>, zt_geom_facelistshader>},
        {"zt_geom_vertexgetflag", answer<recordof<tvertex>, zt_geom_vertexgetflag>},
        {"zt_geom_vertexgetfaceindex", intfield<recordof<tvertex>, &tvertex::face>},
        {"zt_geom_vertexgetpointfaceindex", intfield<recordof<tvertex>, &tvertex::pointface>},
        {"zt_geom_vertexgetpointindex", intfield<recordof<tvertex>, &tvertex::point>},
        {"zt_geom_vertexgetchannel", answer<recordof<tvertex>, zt_geom_vertexgetchannel>},
        {"zt_geom_vertexgetpos", vector3<zt_geom_vertexgetpos>},
        {"zt_geom_vertexgetcolor", vector3<zt_geom_vertexgetcolor>},
        {"zt_geom_vertexgetcoordmap", zt_ggeom_vertexgetcoordmap},
        {"zt_geom_vertexgetpospointer", live<zt_geom_vertexgetpospointer>},
        {"zt_geom_vertexgetfacecolorpointer", live<zt_geom_vertexgetfacecolorpointer>},
        {"zt_geom_vertexgetcolorpointer", live<zt_geom_vertexgetcolorpointer>},
        {"zt_geom_vertexgetcoordmappointer", live<zt_geom_vertexgetcoordmappointer>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
