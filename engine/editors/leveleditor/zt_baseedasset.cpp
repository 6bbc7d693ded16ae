// Commands that bring outside assets into the open level base and prepare a finished base: a
// world file in place of the base's world, a packed compiled script, the project's helper model,
// the lights, actors, paths, path-finding nodes and event boxes of a marker scene, and the
// optimisation of animations, textures and render geometry. The level base does the work; the
// commands ask the user.
#include <cstdint>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedassetwork.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"

using namespace zt_baseedbind;

namespace {

// The allocator's debug calls take this name together with a line number, so a block can be traced
// to the place that made or released it.
constexpr const char kFile[] = "zt_baseedasset.cpp";
// Null handles are reported under the editor's module name.
constexpr const char kModule[] = "zt_baseed";

// These prefixes are stripped from an object's name to give the name used in the base:
// "light_hall" becomes the light "hall".
constexpr const char kLightPrefix[] = "light_";
// This prefix only decides whether a new light is ambient. The name still loses just "light_", so
// "light_ambient1" becomes the light "ambient1".
constexpr const char kAmbientPrefix[] = "light_ambient";
constexpr const char kEventBoxPrefix[] = "eventbox_";

constexpr int32_t kAnimDefault = 6;
constexpr int32_t kAnimMinimum = 2;
constexpr int32_t kAnimMaximum = 65536;
constexpr int32_t kTextureSizes = 9;
// The largest of nine sizes, each half the one before: 2048 >> 0 is 2048 and 2048 >> 8 is 8.
// Changing the count of sizes moves the smallest one offered.
constexpr int32_t kTextureSizeLargest = 2048;
constexpr int32_t kColours = 256;

// True when text begins with prefix, case ignored.
bool beginswith(const char* text, const char* prefix)
{
    // Only as many characters as the prefix has are cut out of text, so the whole-string
    // comparison below acts as a prefix test. "Light_01" gives "Light_", which matches "light_".
    char head[ZT_STR_SIZE];
    zt_str_middle(head, text, 0, zt_str_getsize(prefix));
    return zt_str_cmpcase(head, prefix) == 0;
}

// A marker light: made as an actor light (ambient for "light_ambient...") when the base lacks
// it, then placed, sized and coloured from the object.
void importlight(zt_tbase* base, zt_tobj3d* obj)
{
    const char* name = zt_obj3d_getname(obj);
    if (!beginswith(name, kLightPrefix))
        return;
    // This points into the object's own name, not into a copy, so it is usable only while the
    // scene is alive.
    const char* lightname = name + zt_str_getsize(kLightPrefix);
    zt_tlight* light = zt_base_getnamedlight(base, lightname);
    // A light the base already has keeps its kind: the actor and ambient flags are set on new
    // lights only, so a second import moves and recolours it without changing what it is.
    if (light == nullptr) {
        zt_base_insertlight(base, lightname);
        // The insertion's result is not used here; the new light is taken from the end of the
        // list, which relies on insertion appending.
        light = zt_base_getindexedlight(base, zt_base_getnblight(base) - 1);
        zt_light_setactor(light);
        if (beginswith(name, kAmbientPrefix))
            zt_light_setambient(light);
    }
    float x = 0.0f, y = 0.0f, z = 0.0f;
    zt_obj3d_getpos(obj, &x, &y, &z);
    zt_light_setfirstpos(light, x, y, z);
    // The radius of the marker object's sphere becomes the light's reach, so scaling the marker in
    // the scene scales the light.
    zt_light_setradius(light, zt_obj3d_getsphere(obj));
    int32_t alpha = 0, red = 0, green = 0, blue = 0;
    // The colour comes from the first face's first corner alone. Alpha is read because the call
    // delivers it, and is then dropped.
    zt_obj3d_getfacecolor(obj, 0, 0, &alpha, &red, &green, &blue);
    zt_light_setcolor(light, red, green, blue);
}

// The three fields of a marker name whose parts are joined by hyphens.
struct markerfields
{
    // The empty defaults matter for short names, since a part that the name lacks should compare
    // as an empty string.
    char kind[ZT_STR_SIZE] = "";
    char first[ZT_STR_SIZE] = "";
    char second[ZT_STR_SIZE] = "";
};

// The result holds its own copies of the three parts, so it does not depend on the object's name
// afterwards. For example "path-patrol-3" gives kind "path", first "patrol" and second "3".
markerfields splitmarker(const char* name)
{
    // The name is changed in a local copy, since the original belongs to the scene object. Hyphens
    // become commas because the field reader splits on commas; a comma already in the name
    // therefore splits it too.
    char line[ZT_STR_SIZE];
    zt_str_copy(line, name);
    for (int i = 0; line[i] != 0; i++)
        if (line[i] == '-')
            line[i] = ',';
    markerfields fields;
    zt_vek_getfield(fields.kind, line, 0);
    zt_vek_getfield(fields.first, line, 1);
    zt_vek_getfield(fields.second, line, 2);
    return fields;
}

// The marker reads "actor-name-model": "actor-guard-soldier" places the actor "guard" with the
// model "soldier". The model must already be in the base; without it, no actor is made or moved.
void importactor(zt_tbase* base, const markerfields& f, float x, float y, float z)
{
    zt_tmodel* model = zt_base_getnamedmodel(base, f.second);
    if (model == nullptr)
        return;
    // Actors refer to their model by its place in the base's list, so the name is turned into an
    // index before either branch uses it.
    const int32_t index = zt_base_getmodelindex(base, model);
    zt_tactor* actor = zt_base_getnamedactor(base, f.first);
    if (actor == nullptr) {
        zt_base_insertactor(base, f.first, index, x, y, z, 0, 0, 0);
        return;
    }
    // An existing actor gets the new start position and model. Its angles are not set here, while
    // a new actor starts with all three at zero.
    zt_actor_setfirstpos(actor, x, y, z);
    zt_actor_setmodelindex(base, actor, index);
}

// The marker reads "path-name-key", and each marker object supplies one key of the path. The path
// is made when its first marker turns up, and the later ones find it by name.
void importpath(zt_tbase* base, const markerfields& f, float x, float y, float z)
{
    zt_tpath* path = zt_base_getnamedpath(base, f.first);
    if (path == nullptr) {
        path = zt_path_new();
        zt_path_setname(path, f.first);
        zt_base_insertpath(base, path);
    }
    const int32_t key = zt_str_dectoint(f.second);
    if (key < 0)
        return;
    // Keys are added at the end until the wanted index exists, so markers may come in any order.
    // With one key present and key 3 wanted, the loop adds keys 1, 2 and 3; keys 1 and 2 get their
    // positions when their own markers are read.
    while (zt_path_getnbkey(path) <= key)
        zt_path_insertkey(path, zt_path_getnbkey(path));
    zt_path_setkey(path, key, x, y, z, 0, 0, 0);
}

// The marker reads "pathfind-graph-node". Both graph and node are looked up by name first, so
// importing the same scene again moves the nodes instead of doubling them. Links between nodes are
// not touched here.
void importpathfind(zt_tbase* base, const markerfields& f, zt_tobj3d* obj, float x, float y, float z)
{
    zt_tpathfind* graph = zt_base_getnamedpathfind(base, f.first);
    if (graph == nullptr) {
        graph = zt_pathfind_new();
        zt_pathfind_setname(graph, f.first);
        zt_base_insertpathfind(base, graph);
    }
    int32_t node = zt_pathfind_getnamednode(graph, f.second);
    if (node < 0) {
        zt_pathfind_insertnode(graph);
        // A fresh node is the last one, so its index is the count less one. It must be named at
        // once, or the next import could not find it.
        node = zt_pathfind_getnbnode(graph) - 1;
        zt_pathfind_setnodename(graph, node, f.second);
    }
    zt_pathfind_setnodepos(graph, node, x, y, z);
    zt_pathfind_setnoderadius(graph, node, zt_obj3d_getsphere(obj));
}

// Actors, path keys and path-finding nodes named "kind-name-name".
void importplacement(zt_tbase* base, zt_tobj3d* obj)
{
    // The kind is compared as a whole word, not as a prefix, so "pathfind" is not taken for
    // "path". An object of another kind, or without hyphens, is passed over.
    const markerfields f = splitmarker(zt_obj3d_getname(obj));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    zt_obj3d_getpos(obj, &x, &y, &z);
    if (zt_str_cmpcase(f.kind, "actor") == 0)
        importactor(base, f, x, y, z);
    else if (zt_str_cmpcase(f.kind, "path") == 0)
        importpath(base, f, x, y, z);
    else if (zt_str_cmpcase(f.kind, "pathfind") == 0)
        importpathfind(base, f, obj, x, y, z);
}

// An event box around the object's bounding box.
void importeventbox(zt_tbase* base, zt_tobj3d* obj)
{
    const char* name = zt_obj3d_getname(obj);
    if (!beginswith(name, kEventBoxPrefix))
        return;
    const char* boxname = name + zt_str_getsize(kEventBoxPrefix);
    // The box is measured from the geometry rather than from the object's position, so a marker
    // whose origin lies off its centre still gives a box that encloses it.
    float minx = 0.0f, maxx = 0.0f, miny = 0.0f, maxy = 0.0f, minz = 0.0f, maxz = 0.0f;
    zt_obj3d_calculatebox(obj, &minx, &maxx, &miny, &maxy, &minz, &maxz);
    zt_teventbox* box = zt_base_getnamedeventbox(base, boxname);
    // Remembered because box is no longer null by the time the insertion is decided. A new box is
    // put into the base only after its name, place and size are set; a known one is changed where
    // it is.
    const bool made = box == nullptr;
    if (made) {
        box = zt_eventbox_new();
        zt_eventbox_setname(box, boxname);
    }
    // The position is the middle of the extent and the size is half of it on each axis: from 10 to
    // 30, the centre is 20 and the size 10.
    zt_eventbox_setfirstpos(box, (minx + maxx) * 0.5f, (miny + maxy) * 0.5f, (minz + maxz) * 0.5f);
    zt_eventbox_setsize(box, (maxx - minx) * 0.5f, (maxy - miny) * 0.5f, (maxz - minz) * 0.5f);
    if (made)
        zt_base_inserteventbox(base, box);
}

// One pass over the scene's objects in index order.
void eachobject(zt_tbase* base, zt_tscn3d* scene, void (*import)(zt_tbase*, zt_tobj3d*))
{
    // The count is read again on each turn. The import functions used here add to the base and
    // leave the scene's object list alone, so no object is skipped.
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++)
        import(base, zt_scn3d_getindexedobj3d(scene, i));
}

// The whole file into a new block, or null (nothing kept) when it does not read whole.
void* readwhole(const char* name, int32_t size)
{
    // The handle starts at -1, so an open that never fills it in is taken as a failure.
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    void* data = zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
    // A short read counts as a failure, since part of a compiled script is of no use. The file is
    // closed on both outcomes before the block is judged.
    const bool whole = data != nullptr && zt_file_read(handle, data, size) == size;
    zt_file_close(handle);
    if (!whole && data != nullptr) {
        zt_mem_deallocdebug(data, kFile, __LINE__);
        return nullptr;
    }
    // The block now belongs to the caller. A failed allocation also ends here, as null.
    return data;
}

} // namespace

void zt_baseed_insertworld3d(zt_tbase* base)
{
    if (base == nullptr)
        return;
    char name[ZT_STR_SIZE];
    if (zt_baseed_askfile("", "Select world3d", "wld", name) && zt_file_getsize(name) != 0)
        zt_base_insertworld3d(base, zt_world3d_load(name, nullptr));
    // This runs after a cancel as well as after a choice, so the current directory does not depend
    // on how the dialog ended.
    zt_baseed_projectgotoworkingdirectory();
}

void zt_baseed_insertvez(zt_tbase* base)
{
    if (base == nullptr)
        return;
    int32_t size = 0;
    void* data = nullptr;
    zt_base_getvez(base, &size, &data);
    if (size != 0) {
        // The block is released and the base's pointer cleared together, before the user is asked.
        // A cancel, an empty file or a failed read therefore leaves the base with no packed
        // script.
        zt_mem_deallocdebug(data, kFile, __LINE__);
        zt_base_setvez(base, 0, nullptr);
    }
    char name[ZT_STR_SIZE];
    size = zt_baseed_askfile("", "Select packed vez", "vez", name) ? zt_file_getsize(name) : 0;
    if (size <= 0)
        return;
    if (void* loaded = readwhole(name, size))
        zt_base_setvez(base, size, loaded);
}

void zt_baseed_loadhelpermodel()
{
    // The old scene goes before the dialog opens, and the pointer is cleared so that a cancel
    // leaves no helper model rather than a freed one.
    zt_scn3d_free(ptr_tbaseed.helpermodel);
    ptr_tbaseed.helpermodel = nullptr;
    char name[ZT_STR_SIZE];
    if (zt_baseed_askfile("", "Load helper model", "scn", name))
        ptr_tbaseed.helpermodel = zt_scn3d_load(name);
}

zt_tscn3d* zt_baseed_gethelpermodel() { return ptr_tbaseed.helpermodel; }

// The pointer is stored as it is, without a copy. The next load of a helper model frees it, so the
// caller must not free it as well.
void zt_baseed_sethelpermodel(zt_tscn3d* scene) { ptr_tbaseed.helpermodel = scene; }

void zt_baseed_importassetfromscn3d(zt_tbase* base, zt_tscn3d* scene)
{
    if (base == nullptr)
        return;
    char name[ZT_STR_SIZE];
    // The user is asked only when no scene was passed in.
    if (scene == nullptr && zt_baseed_askfile("", "Select scene to import", "scn", name))
        scene = zt_scn3d_load(name);
    if (scene == nullptr)
        return;
    // Each object takes part in at most one of these passes, as the name forms exclude one
    // another. Lights all come first, then placements, then event boxes.
    eachobject(base, scene, importlight);
    eachobject(base, scene, importplacement);
    eachobject(base, scene, importeventbox);
    // A scene handed in is freed just like one loaded here, so the caller must not use its pointer
    // after the call.
    zt_scn3d_free(scene);
}

void zt_baseed_optimizeanim(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // The dialog is filled with 6 and edits the number in place within 2 to 65536; whatever it
    // leaves here is passed on.
    int32_t minimum = kAnimDefault;
    zt_winbox_modify("Minimun frames to optimize", &minimum, kAnimMinimum, kAnimMaximum, -1, -1);
    zt_base_optimizeanim(base, minimum);
}

void zt_baseed_optimizetexture(zt_tbase* base)
{
    if (base == nullptr)
        return;
    for (int32_t i = 0; i < kTextureSizes; i++) {
        char line[ZT_STR_SIZE] = "Texture size optimization = ";
        // The line is built from the same shift that later turns the answer back into a size, so
        // text and result cannot drift apart.
        zt_str_appenddec(line, kTextureSizeLargest >> i);
        zt_winbox_addselect(0, line, 0);
    }
    const int32_t chosen = zt_baseedasset_select("Select texture size limit", kTextureSizes);
    if (chosen < 0)
        return;
    int32_t colours = kColours;
    zt_winbox_modify("Number of colors", &colours, 2, kColours, -1, -1);
    zt_base_optimizetexture(base, kTextureSizeLargest >> chosen, colours);
}

void zt_baseed_generategeom(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // The position in this table is the mode number given to the base, so the order is part of the
    // contract: "Triangle strip" is 3. A new mode belongs at the number the base uses for it.
    constexpr const char* kModes[] = {"None", "Triangle list", "Triangle fan", "Triangle strip",
                                      "Triangle fan and strip"};
    constexpr int32_t kNbModes = sizeof(kModes) / sizeof(kModes[0]);
    for (const char* mode : kModes)
        zt_winbox_addselect(0, mode, 0);
    const int32_t chosen = zt_winbox_listselect(nullptr, nullptr, -1, -1, 0);
    // A cancel falls outside the range and generates nothing, unlike the line "None", which is
    // passed on as mode 0.
    if (chosen >= 0 && chosen < kNbModes)
        zt_base_generategeom(base, chosen);
}

int zt_gbaseed_insertworld3d() { return onbase<zt_baseed_insertworld3d>(__LINE__); }

int zt_gbaseed_insertvez() { return onbase<zt_baseed_insertvez>(__LINE__); }

// The script gets 0 whether or not a model was loaded; it must ask for the helper model to see if
// there is one.
int zt_gbaseed_loadhelpermodel()
{
    zt_baseed_loadhelpermodel();
    return 0;
}

// The editor keeps the scene, so a script's handle goes stale at the next load of a helper model.
void* zt_gbaseed_gethelpermodel() { return zt_baseed_gethelpermodel(); }

// A script cannot clear the helper model: a null scene is reported and not stored.
int zt_gbaseed_sethelpermodel()
{
    if (auto* scene = zt_vek_requiredargument<zt_tscn3d>(0, kModule, __LINE__))
        zt_baseed_sethelpermodel(scene);
    return 0;
}

// From a script the scene is always given, and always freed.
int zt_gbaseed_importassetfromscn3d()
{
    zt_tbase* base = basearg(__LINE__);
    if (base == nullptr)
        return 0;
    if (auto* scene = zt_vek_requiredargument<zt_tscn3d>(1, kModule, __LINE__))
        zt_baseed_importassetfromscn3d(base, scene);
    return 0;
}

int zt_gbaseed_optimizeanim() { return onbase<zt_baseed_optimizeanim>(__LINE__); }

int zt_gbaseed_optimizetexture() { return onbase<zt_baseed_optimizetexture>(__LINE__); }

int zt_gbaseed_generategeom() { return onbase<zt_baseed_generategeom>(__LINE__); }
