// The worlds sample's files, made with the engine's own world, skin, path and graph editing:
// - hall.wld: two rooms of boxes, "sector_hall" and "sector_stage", joined by a doorway in the
//   wall between them (a portal each way), a pillar in the hall holding a sphere occluder with a
//   statue behind it, a screen in the stage holding a box occluder (an antiportal), and a poster
//   in the stage whose material is the font picture;
// - dancer.skn: a dancer of boxes with three levels of detail, its limbs welded to its torso, and
//   the animations "walk" and "wave";
// - route.pt3d: the camera's way from the hall through the doorway into the stage;
// - hall.path: the graph A -> B -> C that the dancer walks, with its next-hop table.
// Units: y grows downwards, the floors' tops lie at y = 0; the wall between the rooms at z = -200.
#include "tools/samples3d/worlds.hpp"

#include "tools/common/dancer.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/toolsave.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr int32_t kGouraud = 7;
constexpr int32_t kTranslucent = 3;
constexpr int32_t kMapped = 12;

struct tbox
{
    const char* name;
    float x, y, z;    // centre
    float hx, hy, hz; // half sizes
    int red, green, blue;
};

void box(zt_tscn3d* scene, const tbox& b, int32_t render = kGouraud, int32_t alpha = 255, int32_t material = 0)
{
    zt_scn3d_createbox(scene, b.name, material, render, alpha, b.red, b.green, b.blue, b.x, b.y, b.z, b.hx, b.hy, b.hz);
}

// The rooms: each sector object is a hidden box around its room; floors, walls and furniture are
// loose objects that the construction hands to the sector holding their centres.
constexpr tbox kSectors[] = {
    {"sector_hall", 0, -75, 0, 200, 90, 200, 0, 0, 0},
    {"sector_stage", 0, -75, -400, 200, 90, 200, 0, 0, 0},
};

constexpr tbox kRoom[] = {
    // The hall: floor, side walls, back wall, the two sides of the door wall and its lintel.
    {"floor_hall", 0, 5, 0, 200, 5, 200, 150, 130, 100},
    {"wall_hall_left", -195, -80, 0, 5, 80, 190, 110, 120, 150},
    {"wall_hall_right", 195, -80, 0, 5, 80, 190, 110, 120, 150},
    {"wall_hall_back", 0, -80, 195, 190, 80, 5, 90, 100, 140},
    {"door_hall_left", -120, -80, -197, 80, 80, 3, 170, 150, 120},
    {"door_hall_right", 120, -80, -197, 80, 80, 3, 170, 150, 120},
    {"door_hall_top", 0, -135, -197, 40, 25, 3, 170, 150, 120},
    // The pillar that hides the statue from the hall's far corner.
    {"pillar", 20, -80, 100, 25, 80, 25, 200, 190, 170},
    {"statue", -120, -80, 100, 10, 10, 10, 230, 200, 60},
    // The stage: floor, walls, the door wall's stage side, the screen and what stands behind it.
    {"floor_stage", 0, 5, -400, 200, 5, 200, 120, 60, 70},
    {"wall_stage_left", -195, -80, -400, 5, 80, 190, 150, 80, 90},
    {"wall_stage_right", 195, -80, -400, 5, 80, 190, 150, 80, 90},
    {"wall_stage_back", 0, -80, -595, 190, 80, 5, 130, 70, 80},
    {"door_stage_left", -120, -80, -203, 80, 80, 3, 160, 120, 110},
    {"door_stage_right", 120, -80, -203, 80, 80, 3, 160, 120, 110},
    {"door_stage_top", 0, -135, -203, 40, 25, 3, 160, 120, 110},
    {"screen", -110, -60, -470, 5, 60, 60, 60, 60, 70},
    {"chest", -160, -15, -470, 15, 15, 15, 180, 120, 40},
};

// Occluders and doorways: the construction turns the first two into occluders and the doorways
// into portals, each leading to the sector of the other.
constexpr tbox kOccluders[] = {
    {"occluder_pillar", 20, -80, 100, 14, 14, 14, 0, 0, 0},
    {"antiportal_screen", -110, -60, -470, 5, 60, 60, 0, 0, 0},
};

constexpr tbox kDoorways[] = {
    {"portal_hall", 0, -55, -199, 40, 55, 1, 160, 200, 255},
    {"portal_stage", 0, -55, -201, 40, 55, 1, 160, 200, 255},
};

constexpr tbox kPoster = {"poster", 0, -80, -588, 96, 32, 2, 255, 255, 255};

// The font picture (16 x 4 cells) stretched to 256 x 256, nearest pixel first, so that its
// texture keeps every pixel: a material font addresses its cells in the texels of a 256 x 256
// texture, here 16 x 64 each. The copy takes the picture's name; the picture goes.
zt_tbitmap* fonttexture(zt_tbitmap* font)
{
    constexpr int kSize = 256;
    zt_tbitmap* copy = zt_bitmap_create(font->name, kSize, kSize, 32);
    const int sizex = zt_bitmap_getsizex(font), sizey = zt_bitmap_getsizey(font);
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) {
            int alpha = 0, red = 0, green = 0, blue = 0;
            zt_bitmap_getpixel(font, x * sizex / kSize, y * sizey / kSize, &alpha, &red, &green, &blue);
            zt_bitmap_setrawpixel(copy, x, y, alpha | (red << 8) | (green << 16) | (blue << 24));
        }
    zt_bitmap_free(font);
    return copy;
}

zt_tworld3d* buildworld(zt_tbitmap* font)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "hall");
    for (const tbox& b : kSectors) {
        box(scene, b);
        zt_obj3d_hide(zt_scn3d_getnamedobj3d(scene, b.name));
    }
    for (const tbox& b : kRoom)
        box(scene, b);
    for (const tbox& b : kOccluders)
        box(scene, b);
    for (const tbox& b : kDoorways)
        box(scene, b, kTranslucent, 48);
    box(scene, kPoster, kMapped, 255, zt_scn3d_insertmaterial3d(scene, fonttexture(font), 0));
    tools_bakecolours(scene);
    return zt_world3d_build("hall", scene);
}

zt_tskin* buildskin(zt_tworld3d* world)
{
    zt_eng3d_setweldingsize(1.0f);
    zt_tskin* skin = zt_skin_new();
    zt_skin_generatelod(skin, world, tools_dancerscene());
    // Walk: 8 frames; wave: 6 frames.
    zt_tscn3d* walk = tools_danceranimation(8, tools_dancerwalk);
    zt_skin_insertanim(skin, walk, "walk");
    zt_scn3d_free(walk);
    zt_tscn3d* wave = tools_danceranimation(6, tools_dancerwave);
    zt_skin_insertanim(skin, wave, "wave");
    zt_scn3d_free(wave);
    // A frame every 4 counts; the wave blends in from the walk.
    zt_skin_getscn3d(skin, 0)->quaternspeed = 65536 / 4;
    zt_skin_setanimblend(skin, 1, 1);
    zt_skin_setanimblendanim(skin, 1, 0);
    return skin;
}

// The camera's keys: in the hall's near corner looking along -x at the pillar (the statue
// behind it, the doorway out of view), stepping aside until the statue shows beside the pillar,
// then turning towards the doorway, through it and into the stage. Position, then angles
// (8192 a turn; angle y 0 looks along -z, -2048 along -x).
struct tcamerakey
{
    float x, y, z;
    int32_t ay;
};

constexpr tcamerakey kRoute[] = {
    {150, -80, 100, -2048}, {150, -80, 170, -2048}, {100, -80, 20, -700},
    {0, -70, -100, 0},      {0, -70, -230, 0},      {-20, -70, -290, 100},
};

zt_tpath* buildroute()
{
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "route");
    for (const tcamerakey& k : kRoute) {
        const int32_t index = zt_path_getnbkey(path);
        zt_path_insertkey(path, index);
        zt_path_setkey(path, index, k.x, k.y, k.z, 0, k.ay, 0);
    }
    // One run over 60 frames at one count a frame.
    zt_path_setanimationspeed(path, ((std::size(kRoute) - 1) << 16) / 59);
    return path;
}

// A -> B -> C on the floors: A and B in the hall (sector 0), C in the stage (sector 1); the links
// go both ways, A and C are not linked.
zt_tpathfind* buildgraph()
{
    struct tnode
    {
        const char* name;
        float x, z;
        int32_t sector;
    };
    constexpr tnode nodes[] = {{"A", 60, -40, 0}, {"B", 10, -170, 0}, {"C", 30, -440, 1}};
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_setname(graph, "hall");
    for (const tnode& n : nodes) {
        const int32_t index = zt_pathfind_getnbnode(graph);
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodename(graph, index, n.name);
        zt_pathfind_setnodepos(graph, index, n.x, 0.0f, n.z);
        zt_pathfind_setnoderadius(graph, index, 20.0f);
        zt_pathfind_setnodesector(graph, index, n.sector);
    }
    for (int32_t n = 0; n + 1 < 3; n++) {
        zt_pathfind_linknode(graph, n, n + 1, 30.0f);
        zt_pathfind_linknode(graph, n + 1, n, 30.0f);
    }
    // The table's walks draw from the engine's generator: seeded, the file is always the same.
    zt_sys_initrandom(1);
    zt_pathfind_buildway(graph);
    return graph;
}
} // namespace

void samples3d_writeworlds(zt_tbitmap* font)
{
    // Sector octrees with cells of at least 32 units.
    zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "32", "");
    zt_tworld3d* world = buildworld(font);
    tools_save("worlds/hall.wld", [world](const char* name) { return zt_world3d_save(world, name, nullptr); });
    zt_tskin* skin = buildskin(world);
    tools_save("worlds/dancer.skn", [skin](const char* name) {
        return zt_filechunck_savefile(name, [skin](int file) { zt_skin_savechunck(skin, file); });
    });
    zt_skin_free(world, skin);
    zt_world3d_free(world);
    zt_tpath* route = buildroute();
    tools_save("worlds/route.pt3d", [route](const char* name) { return zt_path_save(route, name); });
    zt_path_free(route);
    zt_tpathfind* graph = buildgraph();
    tools_save("worlds/hall.path", [graph](const char* name) { return zt_pathfind_save(graph, name); });
    zt_pathfind_free(graph);
}
