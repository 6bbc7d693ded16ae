// The level editor's sample, made with the editor's own saving:
// - demo_wii.wld and demo_wii.bse: the levels sample's level, as a world file and as a base;
// - demo.prj: a project whose level 0 is that level with the world builder file demo.wbr, with
//   two script modules, a field template and a graph;
// - demo.wbr: a 16 x 16 grid of floor blocks walled round, two textures, a model standing on one
//   block and as a free instance, and a light;
// - markers.scn: the markers a modelling tool places for the editor's asset import: a light, an
//   actor, the keys of a path, the nodes of a path-finding graph and an event box, each an object
//   named by what it marks.
// Units as in the levels sample: y grows downwards, the floors' tops lie at y = 0.
#include "tools/samples3d/editor.hpp"
#include "engine/files/zt_texteditor.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

namespace {

// Builds the editor's sample files in memory through the engine's own structures and proves that
// they survive a round trip. The markers, the world builder file and the project follow one
// pattern: fill, save, free, load the file again, check a few counts, save once more into a string
// and compare that with the bytes on disc. The level is only copied and loaded. The world builder
// and project steps work on the engine's globals ptr_twbuilder and ptr_tbaseed, so what they hold
// must be saved or captured before it is freed or uninstalled. Paths are relative to the host
// disc's root.
constexpr const char kFile[] = "editor.cpp";

// The two script modules: a class for the level and one for its guest.
constexpr const char kLevelModule[] = "; The demo level's own class: counts its frames.\n"
                                      "class level\n"
                                      "dim frame,int\n"
                                      "label main\n"
                                      "frame=frame+1\n"
                                      "return 0\n";
constexpr const char kGuestModule[] = "; The guest who walks in from the marker scene.\n"
                                      "class guest\n"
                                      "dim steps,int\n"
                                      "label main\n"
                                      "steps=steps+1\n"
                                      "return 0\n";

// Reads in binary so that no byte is translated before the comparison. A file that cannot be
// opened gives an empty string, not an error.
std::string readbytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file at name (on the disc) holds the bytes again, written from what was read of it.
bool samefile(const char* name, const std::string& again)
{
    // The test for emptiness matters: a missing file also reads as empty, so without it a missing
    // file and a second save that produced nothing would count as equal.
    const bool same = readbytes(std::filesystem::path(host_disc_getroot()) / name) == again && !again.empty();
    if (!same)
        std::fprintf(stderr, "samples3d: %s does not read back as written\n", name);
    return same;
}

// ---------------------------------------------------------------------------------------------
// The marker scene.

void marker(zt_tscn3d* scene, const char* name, float x, float y, float z, float radius, int red, int green, int blue)
{
    zt_scn3d_createsphere(scene, name, 6, 0, 7, 255, red, green, blue, 0.0f, 0.0f, 0.0f, radius);
    // The sphere is built round the origin and its place then goes into the object's pos, which
    // keeps the position out of the geometry. The new object is fetched by name, so names must be
    // unique within the scene.
    zt_tobj3d* obj = zt_scn3d_getnamedobj3d(scene, name);
    obj->pos[0] = x, obj->pos[1] = y, obj->pos[2] = z;
}

// Returns true only if the saved scene loads with the expected number of objects and saves again
// to the same bytes.
bool writemarkers()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "markers");
    marker(scene, "light_marker", 120.0f, -120.0f, -300.0f, 400.0f, 255, 120, 60);
    marker(scene, "actor-guest-dancer", -60.0f, 0.0f, -40.0f, 10.0f, 255, 255, 255);
    const float tour[][3] = {{-60, 0, -40}, {60, 0, -40}, {60, 0, 60}};
    // The number at the end of the name tells the keys apart and gives their order along the path:
    // path-tour-0, path-tour-1, path-tour-2.
    for (int k = 0; k < 3; k++) {
        const std::string name = "path-tour-" + std::to_string(k);
        marker(scene, name.c_str(), tour[k][0], tour[k][1], tour[k][2], 10.0f, 0, 255, 0);
    }
    marker(scene, "pathfind-markers-near", 0.0f, 0.0f, 100.0f, 40.0f, 0, 0, 255);
    marker(scene, "pathfind-markers-far", 0.0f, 0.0f, -350.0f, 40.0f, 0, 0, 255);
    // Unlike the spheres, the box gets its place from the creation call itself. Its y of -40 and
    // vertical size of 40 put its lower side at y = 0, on the floor.
    zt_scn3d_createbox(scene, "eventbox_stage", 0, 7, 255, 255, 255, 0, 0.0f, -40.0f, -420.0f, 80.0f, 40.0f, 60.0f);
    zt_scn3d_check(scene);
    tools_save("editor/markers.scn", [scene](const char* name) { return zt_scn3d_save(scene, name); });
    // Freed before the load, so that the check below sees only what came from the file.
    zt_scn3d_free(scene);
    zt_tscn3d* read = zt_scn3d_load("editor/markers.scn");
    // One light, one actor, three path keys, two graph nodes and one event box make 8. Change this
    // number whenever a marker is added or removed.
    const bool ok = read != nullptr && zt_scn3d_getnbobj3d(read) == 8;
    std::string again;
    if (read != nullptr) {
        again = tools_capture("editor/markers.check", [read](const char* name) { return zt_scn3d_save(read, name); });
        zt_scn3d_free(read);
    }
    return ok && samefile("editor/markers.scn", again);
}

// ---------------------------------------------------------------------------------------------
// The world builder file.

constexpr int kGrid = 16;
constexpr int kWallLevel = 8;

// Makes a 32 x 32 checkerboard of 8-pixel squares, with both colours given as raw 16-bit pixel
// values. The parity of the square's column plus row picks the colour: x = 9, y = 3 gives 1 + 0,
// odd, so dark; x = 9, y = 8 gives 1 + 1, even, so light.
zt_tbitmap* texture(const char* name, int dark, int light)
{
    zt_tbitmap* b = zt_bitmap_create(name, 32, 32, 16);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            zt_bitmap_setrawpixel(b, x, y, ((x / 8) + (y / 8)) & 1 ? dark : light);
    return b;
}

// Allocates and fills the grid, row by row: block (x, y) is at x + kGrid * y. The texture and
// model numbers written here are indices into arrays that writewbuilder fills afterwards, so the
// two must be kept in step.
void fillgrid(zt_twbuilder& w)
{
    w.gridx = kGrid;
    w.gridy = kGrid;
    w.blocksize = 64.0f;
    w.blocks = static_cast<zt_twbuilderblock*>(
        zt_mem_clearallocdebug(static_cast<unsigned>(kGrid * kGrid * sizeof(zt_twbuilderblock)), kFile, __LINE__));
    for (int y = 0; y < kGrid; y++)
        for (int x = 0; x < kGrid; x++) {
            zt_twbuilderblock& b = w.blocks[x + kGrid * y];
            // The outermost ring, 60 of the 256 blocks, becomes the wall: it has no geometry of
            // its own, just a floor raised to kWallLevel and texture 1 (brick) instead of 0
            // (sand).
            const bool wall = x == 0 || y == 0 || x == kGrid - 1 || y == kGrid - 1;
            b.flags = ZT_WBUILDERBLOCK_FLOORSHOWN | ZT_WBUILDERBLOCK_WALLS;
            b.floorlevel = wall ? kWallLevel : 0;
            b.floortexture = wall ? 1 : 0;
            b.floorwalltexture = 1;
            b.collisionid = 1;
            // The cleared memory would leave 0 here, which is the index of a real model, so empty
            // slots have to be set to -1.
            for (int32_t& model : b.slotmodel)
                model = -1;
        }
    // Block (8, 8), at index 136, carries the column in its first slot.
    w.blocks[8 + kGrid * 8].slotmodel[0] = 0;
}

// Fills the global world builder, saves it and checks the file by loading it into the same global.
// The installation has to come first and the uninstallation after the last save.
bool writewbuilder()
{
    zt_wbuilder_install();
    zt_twbuilder& w = ptr_twbuilder;
    w.flags = ZT_WBUILDER_EDITION | ZT_WBUILDER_FLOOR;
    fillgrid(w);
    zt_array_create(&w.nbbitmap, &w.bitmaps, 2, kFile, __LINE__);
    // The order fixes the indices that fillgrid uses: 0 for sand, 1 for brick.
    w.bitmaps[0] = texture("sand", 0xd6b1, 0xe6f5);
    w.bitmaps[1] = texture("brick", 0x9a08, 0xb2a8);
    zt_array_create(&w.nbmodel, &w.models, 1, kFile, __LINE__);
    w.models[0] = zt_scn3d_new();
    zt_scn3d_setname(w.models[0], "column");
    // With y at -48 and a vertical size of 48 the column's foot is at y = 0, where the floors'
    // tops lie.
    zt_scn3d_createbox(w.models[0], "column", 0, 7, 255, 200, 190, 170, 0.0f, -48.0f, 0.0f, 12.0f, 48.0f, 12.0f);
    tools_bakecolours(w.models[0]);
    w.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), kFile, __LINE__);
    auto* statue = static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(w.instances, kFile, __LINE__));
    std::snprintf(statue->name, sizeof(statue->name), "statue");
    statue->model = 0;
    // With blocks of 64 units, 320 and 640 are 5 and 10 blocks along x and z.
    statue->pos[0] = 320.0f, statue->pos[2] = 640.0f;
    statue->ang[1] = 1024;
    zt_array_create(&w.nblight, &w.lights, 1, kFile, __LINE__);
    zt_tlight& torch = w.lights[0];
    std::snprintf(torch.name, sizeof(torch.name), "torch");
    torch.flag = ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGACTOR;
    zt_light_setfirstpos(&torch, 512.0f, -128.0f, 512.0f);
    zt_light_setradius(&torch, 600.0f);
    zt_light_setcolor(&torch, 255, 210, 150);
    tools_save("editor/demo.wbr", zt_wbuilder_save);
    // Empties the global so that the counts checked below can only come from the file.
    zt_wbuilder_free();
    zt_wbuilder_load("editor/demo.wbr");
    const bool read = ptr_twbuilder.gridx == kGrid && ptr_twbuilder.nbbitmap == 2 && ptr_twbuilder.nbmodel == 1 &&
                      zt_wbuilder_getnbinstance() == 1 && ptr_twbuilder.nblight == 1;
    // zt_wbuilder_save writes the global builder, so this second save must run before the
    // uninstallation. The comparison afterwards needs only the string.
    const std::string again = tools_capture("editor/demo.wbr.check", zt_wbuilder_save);
    zt_wbuilder_uninstall();
    return read && samefile("editor/demo.wbr", again);
}

// ---------------------------------------------------------------------------------------------
// The project.

void insertmodule(const char* name, const char* text)
{
    // Adds a module to the project by letting the editor insert one at the end of its list, then
    // swapping that module's text editor for one made from the given text.
    zt_baseed_insertbasic();
    const int32_t index = zt_baseed_getnbbasic() - 1;
    zt_ttexteditor* source = zt_winbox_texteditorcreatefrombuffer(text, static_cast<int>(std::strlen(text)));
    zt_winbox_texteditorsetname(source, name);
    // The editor that came with the new module is freed while the slot still points to it; once
    // the slot is overwritten there would be no way to reach it.
    zt_winbox_texteditorfree(zt_baseed_getindexedbasic(index));
    zt_baseed_setindexedbasic(index, source);
    zt_baseed_basicsetflagcompile(index);
    zt_baseed_basicsetflagrecompile(index);
}

// Fills the global project, which must be installed and still empty: the field template and the
// graph are fetched at index 0 right after they are inserted.
void insertproject()
{
    ptr_tbaseed.projectfield = zt_field_new();
    // The value names the level's world file and its world builder file, separated by a comma.
    zt_field_insertkey(ptr_tbaseed.projectfield, "level0", "demo_wii.wld,demo.wbr", "string");
    insertmodule("guest.vek", kGuestModule);
    insertmodule("level.vek", kLevelModule);
    zt_baseed_insertfield();
    zt_tfield* guest = zt_baseed_getindexedfield(0);
    zt_field_setnamedkeyvalue(guest, "baseed_field", "guest");
    zt_field_insertkey(guest, "speed", "4", "int");
    zt_field_insertkey(guest, "greeting", "Welcome!", "string");
    zt_baseed_insertgrapheditor();
    zt_tgrapheditor* moods = zt_baseed_getindexedgrapheditor(0);
    zt_grapheditor_setname(moods, "moods");
    const char* nodes[] = {"calm", "curious", "dancing"};
    for (int n = 0; n < 3; n++) {
        zt_grapheditor_insertnode(moods);
        // Node n is reached by its index just after insertion, which relies on nodes being
        // appended. They step down to the right: (40, 60), (160, 100), (280, 140).
        zt_tgrapheditornode* node = zt_grapheditor_getindexednode(moods, n);
        zt_grapheditor_nodesetname(node, nodes[n]);
        zt_grapheditor_nodesetpos(node, 40 + 120 * n, 60 + 40 * n);
    }
}

// Saves the project, frees it and loads it back into the same global. The counts match what
// insertproject inserts, two modules, one field template and one graph, and have to follow any
// change there.
bool writeproject()
{
    zt_baseed_install();
    insertproject();
    tools_save("editor/demo.prj", zt_baseed_saveproject);
    zt_baseed_freeproject();
    zt_baseed_loadproject(nullptr, "editor/demo.prj");
    const bool read = zt_baseed_getnbbasic() == 2 && zt_baseed_getnbfield() == 1 && zt_baseed_getnbgrapheditor() == 1;
    // Captured before the project is freed, since the save reads the global project.
    const std::string again = tools_capture("editor/demo.prj.check", zt_baseed_saveproject);
    zt_baseed_freeproject();
    zt_baseed_uninstall();
    return read && samefile("editor/demo.prj", again);
}

// The levels sample's level under both of the editor's names; the base reads back whole.
bool writelevel()
{
    const std::filesystem::path root = host_disc_getroot();
    // Both names receive the same bytes, so loading the base below is enough to check the content.
    // The source file must already have been written by the levels sample.
    for (const char* name : {"editor/demo_wii.wld", "editor/demo_wii.bse"})
        tools_copyfile(root / "levels/demo_wii.wld", root / name);
    zt_tbase* base = zt_base_load("editor/demo_wii.bse");
    // A base without actors counts as a failure too; the levels sample inserts eight.
    const bool read = base != nullptr && zt_base_getnbactor(base) > 0;
    zt_base_free(base);
    if (!read)
        std::fprintf(stderr, "samples3d: editor/demo_wii.bse does not load\n");
    return read;
}

} // namespace

// Stops at the first step that fails, leaving the later files unwritten. The project comes last,
// after the world file and the world builder file that its level0 entry names.
bool samples3d_writeeditor() { return writelevel() && writemarkers() && writewbuilder() && writeproject(); }
