// The level sample's base, made with the engine's own level editing on the worlds sample's files
// read back through the engine's loaders (hall.wld, dancer.skn, hall.path):
// - models: the dancer, whose animations are grouped under the names the automata and the player
//   look up ("wait", "walk", "run", ...), and a ball, for the projectiles, the dropped ball and
//   the lamp on the dancer's head;
// - actors: the player, two families of automata ("red" in the hall, "blue" in the stage) that
//   hunt each other along the graph, a dancer that walks the key-framed path "round", a ball held
//   above the floor for the physics to drop, and the "lamp" that the script links to the
//   player's head;
// - lights: the hall's lamp (it casts the shadows), the stage's lamp and an ambient light, with
//   a shadow record for the pillar;
// - event boxes: a trigger in the doorway and a solid crate in the hall;
// - the path "round" and the graph; and the script classes of levels/demo.vek, each compiled on
//   its own, linked into one executable and packed as the base's blob.
// Units: y grows downwards, the floors' tops lie at y = 0, the doorway at z = -200.
#include "tools/samples3d/levels.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tools/common/levelfile.hpp"

namespace {

constexpr const char* kFile = "levels.cpp";

// A whole file of the disc in a new engine block (freed by the caller); null when it is missing.
char* readfile(const char* name, int* size)
{
    *size = zt_file_getsize(name);
    int file = -1;
    if (*size > 0)
        zt_file_open(name, &file, 1);
    if (file < 0)
        return nullptr;
    auto* data = static_cast<char*>(zt_mem_allocdebug(static_cast<unsigned int>(*size), kFile, __LINE__));
    const int read = zt_file_read(file, data, *size);
    zt_file_close(file);
    if (read != *size) {
        zt_mem_deallocdebug(data, kFile, __LINE__);
        return nullptr;
    }
    return data;
}

// The dancer: the worlds sample's skin, its animations grouped under the slot names of the
// automata. The dancer has two animations, "walk" and "wave": it waves where it waits, fights or
// is hit, and walks where it moves.
struct tgroup
{
    const char* name;
    const char* anim;
};

constexpr tgroup kDancerGroups[] = {
    {"wait", "wave"},  {"walk", "walk"}, {"run", "walk"},      {"jump", "walk"},
    {"fight", "wave"}, {"hit", "wave"},  {"turnleft", "walk"}, {"turnright", "walk"},
};

bool insertdancer(zt_tbase* base)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    const int size = zt_file_getsize("worlds/dancer.skn");
    int file = -1;
    if (size > 0)
        zt_file_open("worlds/dancer.skn", &file, 1);
    if (file < 0)
        return false;
    zt_tskin* skin = zt_skin_loadchunck(world, file, size, 0);
    zt_file_close(file);
    if (skin == nullptr)
        return false;
    zt_base_insertmodel(base, "dancer");
    zt_tmodel* dancer = zt_base_getnamedmodel(base, "dancer");
    dancer->skin = skin;
    zt_model_autocol3dcylinder(dancer, zt_skin_getscn3d(skin, 0));
    for (const tgroup& g : kDancerGroups)
        zt_model_insertgroupanim(dancer, g.name, zt_skin_getnamedanim(skin, g.anim));
    return true;
}

// The ball: a sphere of radius 8 resting on its origin.
void insertball(zt_tbase* base)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "ball");
    zt_scn3d_createsphere(scene, "ball", 8, 0, 7, 255, 250, 210, 60, 0.0f, -8.0f, 0.0f, 8.0f);
    tools_bakecolours(scene);
    zt_base_insertmodel(base, "ball");
    zt_model_insertskin(base, zt_base_getnamedmodel(base, "ball"), scene);
}

struct tactor
{
    const char* name;
    const char* model;
    const char* classname;
    float x, y, z;
    int32_t ay;
};

// The player and the automata stand on the floor; the ball to drop hangs 150 units above it.
// Headings: 0 looks along -z (towards the stage), 4096 along +z.
constexpr tactor kActors[] = {
    {"player", "dancer", "", 100, 0, 120, 0},    {"red1", "dancer", "", 60, 0, 60, 0},
    {"red2", "dancer", "", -60, 0, 80, 0},       {"blue1", "dancer", "", 30, 0, -480, 4096},
    {"blue2", "dancer", "", -50, 0, -430, 4096}, {"walker", "dancer", "", -150, 0, -120, 4096},
    {"drop", "ball", "", 120, -150, -60, 0},     {"lamp", "ball", "weapon", 100, 0, 120, 0},
};

void insertactors(zt_tbase* base)
{
    for (const tactor& a : kActors) {
        zt_base_insertactor(base, a.name, zt_base_getmodelindex(base, zt_base_getnamedmodel(base, a.model)), a.x, a.y,
                            a.z, 0, a.ay, 0);
        zt_actor_setclassname(zt_base_getnamedactor(base, a.name), a.classname);
    }
}

struct tlight
{
    const char* name;
    uint32_t flag;
    float x, y, z, radius;
    int32_t red, green, blue;
};

constexpr tlight kLights[] = {
    {"lamp_hall", ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGACTOR | ZT_LIGHT_FLAGSHADOW, 0, -150, 40, 700, 255, 230, 200},
    {"lamp_stage", ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGACTOR, 0, -150, -400, 600, 180, 200, 255},
    {"ambient", ZT_LIGHT_FLAGACTOR | ZT_LIGHT_FLAGAMBIENT, 0, 0, 0, 1000, 70, 70, 80},
};

void insertlights(zt_tbase* base)
{
    for (const tlight& l : kLights) {
        zt_base_insertlight(base, l.name);
        zt_tlight* light = zt_base_getnamedlight(base, l.name);
        light->flag = l.flag;
        zt_light_setfirstpos(light, l.x, l.y, l.z);
        zt_light_setradius(light, l.radius);
        zt_light_setcolor(light, l.red, l.green, l.blue);
    }
    zt_base_insertshadow(base, "sector_hall", "pillar");
}

struct tbox
{
    const char* name;
    uint32_t collisionid; // 0: a trigger
    float x, y, z, hx, hy, hz;
};

constexpr tbox kBoxes[] = {
    {"door", 0, 0, -55, -200, 40, 55, 12},
    {"crate", 1, -110, -25, 20, 25, 25, 25},
};

void inserteventboxes(zt_tbase* base)
{
    for (const tbox& b : kBoxes) {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setname(box, b.name);
        zt_eventbox_setcollisionid(box, static_cast<int32_t>(b.collisionid));
        zt_eventbox_setfirstpos(box, b.x, b.y, b.z);
        zt_eventbox_setsize(box, b.hx, b.hy, b.hz);
        zt_base_inserteventbox(base, box);
    }
}

// The walker's round: along the hall's left wall, across its back and down the right side, one
// key every 2 seconds at one count a millisecond.
constexpr float kRound[][3] = {{-150, 0, -120}, {-150, 0, 140}, {0, 0, 160}, {150, 0, 140}, {150, 0, -60}};

void insertpaths(zt_tbase* base, zt_tpathfind* graph)
{
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "round");
    for (const auto& k : kRound) {
        const int32_t index = zt_path_getnbkey(path);
        zt_path_insertkey(path, index);
        zt_path_setkey(path, index, k[0], k[1], k[2], 0, 0, 0);
    }
    zt_path_setanimationspeed(path, 65536 / 2000);
    zt_base_insertpath(base, path);
    zt_base_insertpathfind(base, graph);
}

// demo.vek cut before each "class" line but the first: the compiler makes one class of a text.
std::vector<std::string> classtexts(const char* text, int size)
{
    std::vector<std::string> pieces(1);
    bool hasclass = false;
    const std::string all(text, static_cast<size_t>(size));
    for (size_t start = 0; start < all.size();) {
        const size_t newline = all.find('\n', start);
        const size_t end = newline == std::string::npos ? all.size() : newline + 1;
        if (all.compare(start, 6, "class ") == 0) {
            if (hasclass)
                pieces.emplace_back();
            hasclass = true;
        }
        pieces.back() += all.substr(start, end - start);
        start = end;
    }
    return pieces;
}

// Compiles each class of levels/demo.vek into its own executable, links them into one, packs it
// as a single-file package and hands the package to the base. The files between are memory
// files: nothing of them reaches the disc.
bool insertscripts(zt_tbase* base)
{
    int size = 0;
    char* source = readfile("levels/demo.vek", &size);
    if (source == nullptr)
        return false;
    const std::vector<std::string> pieces = classtexts(source, size);
    zt_mem_deallocdebug(source, kFile, __LINE__);
    zt_vektools_setflag(0);
    const char* linked = "levels/base.vex";
    zt_filememory_directcreate(linked);
    for (size_t i = 0; i < pieces.size(); i++) {
        const std::string name = "levels/demo" + std::to_string(i);
        zt_filememory_directinstall((name + ".vek").c_str(), pieces[i].data(), static_cast<int>(pieces[i].size()));
        zt_vektools_includevek((name + ".vek").c_str());
        zt_filememory_directcreate((name + ".vex").c_str());
        zt_vektools_compilevek((name + ".vex").c_str());
        zt_filememory_uninstall((name + ".vek").c_str());
        zt_vektools_linkvex(linked, (name + ".vex").c_str());
        zt_filememory_uninstall((name + ".vex").c_str());
    }
    const char* packed = "levels/base.vez";
    zt_filememory_directcreate(packed);
    const bool built = zt_vektools_getnberrorfound() == 0 && zt_vektools_packvez(packed, linked) == 0;
    zt_filememory_uninstall(linked);
    char* blob = built ? readfile(packed, &size) : nullptr;
    zt_filememory_uninstall(packed);
    if (blob == nullptr)
        return false;
    zt_base_setvez(base, size, blob);
    return true;
}

} // namespace

bool samples3d_writelevels()
{
    zt_tworld3d* world = zt_world3d_load("worlds/hall.wld", nullptr);
    zt_tpathfind* graph = zt_pathfind_load("worlds/hall.path");
    if (world == nullptr || graph == nullptr) {
        std::fprintf(stderr, "samples3d: the worlds sample's files do not load\n");
        zt_world3d_free(world);
        zt_pathfind_free(graph);
        return false;
    }
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "demo");
    zt_base_insertworld3d(base, world);
    const bool loaded = insertdancer(base);
    if (loaded) {
        insertball(base);
        insertactors(base);
        insertlights(base);
        inserteventboxes(base);
    }
    insertpaths(base, graph);
    const bool compiled = loaded && insertscripts(base);
    if (compiled) {
        tools_savelevel(base, "levels/demo_wii.wld");
    } else {
        std::fprintf(stderr, "samples3d: %s\n",
                     loaded ? "levels/demo.vek does not compile" : "worlds/dancer.skn does not load");
        zt_base_free(base);
    }
    return compiled;
}
