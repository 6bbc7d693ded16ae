// Writes the scene of the scenes sample (samples/scenes/demo.scn), the files of the worlds
// sample (samples/worlds/, see worlds.cpp) with the font picture of the pictures sample
// (samples/pictures/font.pkd), the level of the levels sample (samples/levels/demo_wii.wld,
// see levels.cpp) on the worlds sample's files and the script samples/levels/demo.vek, and the
// level editor's sample on that level (samples/editor/, see editor.cpp). The scene is made with the engine's own scene
// editing: a floor, a textured crate, a smooth-lit orb that breathes (morph frames), a ball for
// the sample's script to drop, a sign whose picture flips through a ring of frames and a
// translucent pane; keys for the crate and the camera, baked light, object octrees and render
// geometry. The pictures are painted here, so the file depends on nothing but this program.
// Run once; its output is checked in and the tests check that it rewrites it byte for byte.
//
//     build/tools/samples3d samples
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"
#include "tools/samples3d/editor.hpp"
#include "tools/samples3d/levels.hpp"
#include "tools/samples3d/worlds.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
const ttool kTool = {"samples3d",
                     "usage: samples3d <samples folder>",
                     "Writes the scene of the scenes sample (scenes/demo.scn), the files of the worlds sample\n"
                     "(worlds/), the level of the levels sample (levels/demo_wii.wld) and the level editor's sample\n"
                     "(editor/) into the samples folder,\n"
                     "from its pictures/font.pkd and levels/demo.vek.",
                     "",
                     1,
                     1};

// The engine's console lines, shown only when something fails.
std::string g_console;

void keep(int, const char* text)
{
    g_console += text;
    g_console += '\n';
}

int rgb565(int red, int green, int blue) { return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3); }

// 8 x 8 tiles of two palette entries: the floor.
zt_tbitmap* floorpicture()
{
    zt_tbitmap* b = zt_bitmap_create("floor", 64, 64, 8);
    zt_bitmap_setpalette(b, 0, 255, 90, 96, 110);
    zt_bitmap_setpalette(b, 1, 255, 170, 176, 190);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            zt_bitmap_setrawpixel(b, x, y, ((x / 8) + (y / 8)) & 1);
    return b;
}

// Planks of light and dark wood inside a dark frame: the crate.
zt_tbitmap* cratepicture()
{
    zt_tbitmap* b = zt_bitmap_create("crate", 64, 64, 16);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            const bool frame = x < 3 || x >= 61 || y < 3 || y >= 61;
            const bool dark = ((y / 12) & 1) != 0;
            zt_bitmap_setrawpixel(b, x, y,
                                  frame  ? rgb565(60, 40, 20)
                                  : dark ? rgb565(150, 100, 50)
                                         : rgb565(210, 160, 90));
        }
    return b;
}

// Blue glass whose alpha fades from the middle outwards: the pane (32 bits with alpha).
zt_tbitmap* glasspicture()
{
    zt_tbitmap* b = zt_bitmap_create("glass", 32, 32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const int d = std::abs(x - 16) + std::abs(y - 16);
            const int alpha = 230 - d * 6;
            zt_bitmap_setrawpixel(b, x, y, alpha | (120 << 8) | (180 << 16) | (240 << 24));
        }
    return b;
}

// A flame of three frames: the sign's ring is "flame", then "flame0" to "flame2".
zt_tbitmap* flamepicture(const char* name, int phase)
{
    zt_tbitmap* b = zt_bitmap_create(name, 32, 32, 16);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            const int heat = 255 - std::abs(x - 16) * 12 - ((y + phase * 5) % 32) * 4;
            const int h = heat < 0 ? 0 : heat;
            zt_bitmap_setrawpixel(b, x, y, rgb565(255, h, h / 4));
        }
    return b;
}

// Water: stripes that the material's scroll animation moves.
zt_tbitmap* waterpicture()
{
    zt_tbitmap* b = zt_bitmap_create("water", 32, 32, 16);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            zt_bitmap_setrawpixel(b, x, y, ((x + y) / 4) & 1 ? rgb565(40, 90, 160) : rgb565(70, 140, 210));
    return b;
}

int material(zt_tscn3d* scene, zt_tbitmap* picture, int32_t animationtype, int32_t speed)
{
    const int index = zt_scn3d_insertmaterial3d(scene, picture, 0);
    zt_tmaterial3d* m = zt_scn3d_getindexedmaterial3d(scene, index);
    zt_material3d_setanimationtype(m, animationtype);
    zt_material3d_setanimationspeed(m, speed);
    zt_material3d_setanimationsize(m, 2, 2);
    return index;
}

// A quad of one channel facing -z, centred on (x, y, z), as a new object.
void quad(zt_tscn3d* scene, const char* name, int32_t mat, int32_t render, int twosided, float x, float y, float z,
          float half)
{
    zt_scn3d_insertobj3d(scene, name, x, y, z);
    const int32_t index = zt_scn3d_getnbobj3d(scene) - 1;
    zt_render_begin(0);
    const float corners[4][4] = {
        {-half, -half, 0, 0}, {half, -half, 255, 0}, {half, half, 255, 255}, {-half, half, 0, 255}};
    for (const auto& c : corners) {
        zt_render_vertex(c[0], c[1], 0.0f, 255.0f, 255.0f, 255.0f);
        zt_render_mapchannel(c[2], c[3]);
    }
    zt_scn3d_insertobj3dsimpleface(scene, index, 3, 1, mat, 255, 255, 255, 255, render, twosided);
}

// The crate turns once around the vertical axis over 8 keys.
void cratekeys(zt_tobj3d* crate)
{
    for (int k = 0; k <= 8; k++) {
        const float half = static_cast<float>(M_PI) * k / 8.0f;
        zt_teng3dquatern key{0.0f, 20.0f, 0.0f, 0.0f, std::sin(half), 0.0f, std::cos(half)};
        zt_obj3d_insertquaternanim(crate, k, &key);
    }
}

// The orb breathes: frame 0 as built, frame 1 a fifth larger, frame 2 as built.
void orbmorph(zt_tobj3d* orb)
{
    for (int f = 0; f < 3; f++)
        zt_obj3d_insertmorphanimobj3d(orb, f, orb);
    for (int p = 0; p < orb->nbpoint; p++) {
        float x, y, z;
        zt_obj3d_getindexedmorphanim(orb, 1, p, &x, &y, &z);
        zt_obj3d_setindexedmorphanim(orb, 1, p, x * 1.2f, y * 1.2f, z * 1.2f);
    }
}

// The camera circles the crate at 420 units, 150 above the floor, over 8 keys, looking down at
// it: at angles 0 the camera looks along -z, so at the place of angle a around the vertical it
// turns by -a, and it tilts down by the angle whose tangent is 150 / 420.
void camerakeys(zt_tscn3d* scene)
{
    const int32_t tilt = -static_cast<int32_t>(std::atan2(150.0, 420.0) * 8192.0 / (2.0 * M_PI));
    for (int k = 0; k <= 8; k++) {
        const float a = static_cast<float>(2.0 * M_PI) * k / 8.0f;
        zt_scn3d_insertcameraanimangle(scene, k, tilt, -k * 1024, 0, 420.0f * std::sin(a), -150.0f,
                                       420.0f * std::cos(a));
    }
}

// The floor: 12 x 12 quads of 50 units (so that lights reach its corners), its top at y = 50
// (y grows downwards on the screen), the picture repeated on every quad.
void floorgrid(zt_tscn3d* scene, int32_t mat)
{
    zt_scn3d_insertobj3d(scene, "floor", 0.0f, 50.0f, 0.0f);
    const int32_t index = zt_scn3d_getnbobj3d(scene) - 1;
    for (int i = 0; i < 12; i++)
        for (int j = 0; j < 12; j++) {
            const float x = -300.0f + 50.0f * i, z = -300.0f + 50.0f * j;
            zt_render_begin(0);
            const float corners[4][4] = {
                {x, z, 0, 0}, {x + 50.0f, z, 255, 0}, {x + 50.0f, z + 50.0f, 255, 255}, {x, z + 50.0f, 0, 255}};
            for (const auto& c : corners) {
                zt_render_vertex(c[0], 0.0f, c[1], 255.0f, 255.0f, 255.0f);
                zt_render_mapchannel(c[2], c[3]);
            }
            zt_scn3d_insertobj3dsimpleface(scene, index, 3, 1, mat, 255, 255, 255, 255, 19, 0);
        }
}

zt_tscn3d* build()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "demo");
    // The primitives end with the scene's check, which drops the materials no face uses yet: each
    // material is added just before the first object that uses it (a flipping texture's frames
    // are kept by the check).
    const int floor = material(scene, floorpicture(), ZT_MATERIAL3D_NOANIMATION, 0);
    floorgrid(scene, floor);
    const int crate = material(scene, cratepicture(), ZT_MATERIAL3D_NOANIMATION, 0);
    zt_scn3d_createbox(scene, "crate", crate, 12, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 30.0f, 30.0f, 30.0f);
    zt_scn3d_createsphere(scene, "orb", 16, crate, 19, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 40.0f);
    const int water = material(scene, waterpicture(), ZT_MATERIAL3D_SCROLL, 256);
    zt_scn3d_createsphere(scene, "ball", 8, water, 19, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 15.0f);
    quad(scene, "pool", water, 19, 0, 150.0f, 0.0f, -120.0f, 40.0f);
    const int glass = material(scene, glasspicture(), ZT_MATERIAL3D_NOANIMATION, 0);
    quad(scene, "pane", glass, 18, 1, -60.0f, -10.0f, -90.0f, 50.0f);
    const int flame = material(scene, flamepicture("flame", 0), ZT_MATERIAL3D_TEXTURE, 0);
    for (int k = 0; k < 3; k++)
        material(scene, flamepicture(("flame" + std::to_string(k)).c_str(), k + 1), ZT_MATERIAL3D_TEXTURE, 0);
    quad(scene, "sign", flame, 12, 0, 150.0f, -20.0f, 90.0f, 40.0f);

    zt_tobj3d* orb = zt_scn3d_getnamedobj3d(scene, "orb");
    orb->flag |= ZT_OBJ3D_FORCENORMAL;
    orb->pos[0] = -140.0f;
    orb->pos[2] = 70.0f;
    zt_tobj3d* ball = zt_scn3d_getnamedobj3d(scene, "ball");
    ball->pos[1] = -200.0f;
    cratekeys(zt_scn3d_getnamedobj3d(scene, "crate"));
    orbmorph(orb);
    camerakeys(scene);
    // At one count a frame: a key of the crate and the camera every 6 frames, the orb's breath
    // over 32.
    zt_scn3d_setcameraspeed(scene, 65536 / 6);
    zt_scn3d_setquaternspeed(scene, 65536 / 6);
    zt_scn3d_setmorphspeed(scene, 65536 / 16);
    zt_scn3d_check(scene);
    zt_scn3d_rebuildnormal(scene);

    // Light: a dim ambient and a warm omni above the crate's front, baked at the rest pose.
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    zt_scn3d_transform3d(scene);
    zt_scn3d_clearlight(scene);
    zt_scn3d_addambient(scene, 60, 60, 70);
    zt_scn3d_addomni(scene, 220, 190, 150, -80.0f, -160.0f, -120.0f, 500.0f);
    zt_scn3d_smoothlight(scene);
    // What is drawn is the run-time colour: it starts as the baked one.
    tools_bakecolours(scene);

    zt_scn3d_insertoctree(scene);
    zt_scn3d_setgeom(scene, zt_geom_new(scene, ZT_GEOM_STRIP));
    return scene;
}

int run(const std::vector<std::string>& args)
{
    // What the samples are made from: the pictures sample's font and the levels sample's script.
    for (const char* input : {"pictures/font.pkd", "levels/demo.vek"})
        tools_inputfile((tools_inputfolder(args[0]) / input).string());
    const std::filesystem::path folder = std::filesystem::absolute(args[0]);
    for (const char* sub : {"scenes", "worlds", "levels", "editor"})
        tools_outputfolder(folder / sub);
    host_os_setsink(keep);
    zt_quindral_connect();
    zt_lowmem_init(16777216);
    zt_sys_install();
    zt_bitmap_install();
    host_disc_setroot(folder.c_str());
    // Packed like the engine shell saves (its "quindral_pack" option defaults to 5), so that the
    // sample's saved copy equals this file.
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "5", "");
    zt_sys_setfield(settings);
    zt_sys_setpack(5);
    zt_tscn3d* scene = build();
    tools_save("scenes/demo.scn", [scene](const char* name) { return zt_scn3d_save(scene, name); });
    zt_scn3d_free(scene);
    zt_tbitmap* font = zt_bitmap_loadall("pictures/font.pkd");
    if (font == nullptr)
        tools_fail((folder / "pictures/font.pkd").string() + " does not load", TOOLS_FILESTATUS);
    samples3d_writeworlds(font);
    // The level's scripts are compiled by the engine's toolchain.
    zt_vek_install();
    zt_vektools_install();
    if (!samples3d_writelevels() || !samples3d_writeeditor()) {
        std::fputs(g_console.c_str(), stderr);
        return 1;
    }
    std::printf("samples3d: wrote %s, %s, %s and %s\n", (folder / "scenes/demo.scn").c_str(),
                (folder / "worlds").c_str(), (folder / "levels/demo_wii.wld").c_str(), (folder / "editor").c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
