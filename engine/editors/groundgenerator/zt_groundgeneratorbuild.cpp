// Terrain generation: the tiles of the height map as objects of a scene, textured from the
// ground pictures, with light markers when asked, converted by the scene importer.
//
// A tile has 16 x 16 cells of 256 world units; a cell's two triangles take their heights from
// the red + green + blue sums H of the height map and C of the height-ceiling map. The ground
// lies at -4 H, the ceiling at 4 C - 4000; where they cross both meet half way, and triangles
// whose corners are all closed that way have no faces. A surface without its picture is drawn
// untextured, and the ceiling textures follow the ground textures actually made.
#include <cstdint>
#include <string>

#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/groundgenerator/zt_groundgeneratorwork.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {

constexpr const char kName[] = "Groundgenerator";
constexpr const char kTileName[] = "Groundgenerator_";
constexpr const char kLightName[] = "light_groundgenerator_";
constexpr int kTileCells = 16;
constexpr int kCellUnits = 256;
constexpr int kTexture = 512; // texture side of a tile: 32 picture pixels per cell
constexpr int kTileUnits = kTileCells * kCellUnits;
constexpr int kFull = 255;
constexpr int kRenderFlat = 2;
constexpr int kRenderGouraud = 7;
constexpr int kRenderGouraudMap = 19;
constexpr int kProgressFull = 256;

// A point of the grid with its texture coordinates.
struct corner
{
    int p, q, u, v;
};

// How the faces of one tile are made.
struct tilework
{
    zt_tscn3d* scene;
    int32_t object;
    zt_tbitmap* height;
    zt_tbitmap* ceiling; // height-ceiling map, or null
    int32_t groundmaterial;
    int32_t groundrender;
    int32_t ceilingmaterial;
    int32_t ceilingrender;
};

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

int brightness(zt_tbitmap* bitmap, int x, int y)
{
    int alpha, red, green, blue;
    zt_bitmap_getpixel(bitmap, x, y, &alpha, &red, &green, &blue);
    return red + green + blue;
}

// The ground and ceiling heights of a point before they meet.
int groundheight(const tilework& w, const corner& c) { return -4 * brightness(w.height, c.p, c.q); }
int ceilingheight(const tilework& w, const corner& c) { return 4 * brightness(w.ceiling, c.p, c.q) - 4000; }

bool closed(const tilework& w, const corner& c) { return ceilingheight(w, c) >= groundheight(w, c); }

// One face of the tile's object through the immediate polygon.
void face(const tilework& w, const corner* corners, const int* y, int32_t material, int32_t render)
{
    zt_render_shader(0, material, kFull, kFull, kFull, kFull, render);
    zt_render_begin(1);
    for (int i = 0; i < 3; i++) {
        zt_render_vertex(float(corners[i].p * kCellUnits), float(y[i]), float(corners[i].q * kCellUnits), 0.0f, 0.0f,
                         0.0f);
        zt_render_mapchannel(float(corners[i].u), float(corners[i].v));
    }
    zt_render_abort();
    zt_scn3d_insertobj3dsimpleface(w.scene, w.object, 3, 1, material, kFull, kFull, kFull, kFull, render, 0);
}

// The ground face of a triangle and, under a ceiling, the ceiling face in reverse order.
void triangle(const tilework& w, const corner (&t)[3])
{
    if (w.ceiling != nullptr && closed(w, t[0]) && closed(w, t[1]) && closed(w, t[2]))
        return;
    int ground[3];
    for (int i = 0; i < 3; i++) {
        ground[i] = groundheight(w, t[i]);
        if (w.ceiling != nullptr && ground[i] < ceilingheight(w, t[i]))
            ground[i] = (ground[i] + ceilingheight(w, t[i])) / 2;
    }
    face(w, t, ground, w.groundmaterial, w.groundrender);
    if (w.ceiling == nullptr)
        return;
    const corner reversed[3] = {t[2], t[1], t[0]};
    int ceiling[3];
    for (int i = 0; i < 3; i++) {
        const int under = groundheight(w, reversed[i]);
        ceiling[i] = ceilingheight(w, reversed[i]);
        if (ceiling[i] > under)
            ceiling[i] = (ceiling[i] + under) / 2;
    }
    face(w, reversed, ceiling, w.ceilingmaterial, w.ceilingrender);
}

// The 512 triangles of tile (tx, ty), texture coordinates 0 to 255 across the tile.
void tile(tilework& w, int tx, int ty)
{
    for (int j = 0; j < kTileCells; j++) {
        for (int i = 0; i < kTileCells; i++) {
            const int p = tx * kTileCells + i;
            const int q = ty * kTileCells + j;
            const int ua = 255 * i / kTileCells, ub = 255 * (i + 1) / kTileCells;
            const int va = 255 * j / kTileCells, vb = 255 * (j + 1) / kTileCells;
            const corner a{p, q, ua, va}, b{p + 1, q, ub, va}, c{p + 1, q + 1, ub, vb}, d{p, q + 1, ua, vb};
            triangle(w, {a, b, c});
            triangle(w, {a, c, d});
        }
    }
}

// The 512 x 512 blocks of a ground picture as materials named from first on; how many.
int32_t textures(zt_tscn3d* scene, zt_tbitmap* picture, int nx, int ny, int first, const char* text,
                 zt_twbwindow* progress)
{
    if (picture == nullptr)
        return 0;
    for (int ty = 0; ty < ny; ty++) {
        for (int tx = 0; tx < nx; tx++) {
            const int t = ty * nx + tx;
            zt_winbox_progress(progress, text, 0, t * kProgressFull / (nx * ny));
            zt_tbitmap* texture = zt_bitmap_create(numbered(kTileName, first + t).c_str(), kTexture, kTexture, 24);
            zt_bitmap_drawbitmapblock(texture, 0, 0, tx * kTexture, ty * kTexture, kTexture, kTexture, picture, 0,
                                      kFull, kFull, kFull, kFull);
            zt_scn3d_insertmaterial3d(scene, texture, 1);
        }
    }
    return nx * ny;
}

void geometry(zt_tscn3d* scene, int nx, int ny, int32_t groundmade, zt_twbwindow* progress)
{
    const zt_tgroundgenerator* s = ptr_tgroundgenerator;
    zt_winbox_printconsol("Generating ground...");
    for (int ty = 0; ty < ny; ty++) {
        zt_winbox_progress(progress, "Generating geometry...", 0, ty * kProgressFull / ny);
        for (int tx = 0; tx < nx; tx++) {
            const int t = ty * nx + tx;
            zt_scn3d_insertobj3d(scene, numbered(kTileName, t).c_str(), 0.0f, 0.0f, 0.0f);
            const bool ground = s->ground != nullptr, groundceiling = s->groundceiling != nullptr;
            tilework w{.scene = scene,
                       .object = zt_scn3d_getnbobj3d(scene) - 1,
                       .height = s->height,
                       .ceiling = s->heightceiling,
                       .groundmaterial = ground ? t : 0,
                       .groundrender = ground ? kRenderGouraudMap : kRenderGouraud,
                       .ceilingmaterial = groundceiling ? groundmade + t : 0,
                       .ceilingrender = groundceiling ? kRenderGouraudMap : kRenderGouraud};
            zt_obj3d_setsmoothlight(zt_scn3d_getindexedobj3d(scene, w.object));
            zt_obj3d_setcollisionid(zt_scn3d_getindexedobj3d(scene, w.object), 1);
            tile(w, tx, ty);
        }
    }
}

// White light markers: one high above each tile corner, or four under the ceiling.
void lights(zt_tscn3d* scene, int nx, int ny, zt_twbwindow* progress)
{
    zt_winbox_printconsol("Generating lights...");
    const bool ceiling = ptr_tgroundgenerator->heightceiling != nullptr;
    const int tiles = nx * ny > 0 ? nx * ny : 1;
    int counter = 0;
    for (int ty = 0; ty <= ny; ty++) {
        for (int tx = 0; tx <= nx; tx++) {
            zt_winbox_progress(progress, "Generating lights...", 0, (ty * nx + tx) * kProgressFull / tiles);
            const float x = float(tx * kTileUnits), z = float(ty * kTileUnits);
            const int per = ceiling ? 4 : 1;
            for (int k = 0; k < per; k++) {
                const std::string name = numbered(kLightName, counter++);
                if (ceiling)
                    zt_scn3d_createsphere(scene, name.c_str(), 4, 0, kRenderFlat, 0, kFull, kFull, kFull,
                                          x + float((k % 2) * kTileUnits / 2), -2000.0f,
                                          z + float((k / 2) * kTileUnits / 2), 3000.0f);
                else
                    zt_scn3d_createsphere(scene, name.c_str(), 4, 0, kRenderFlat, 0, kFull, kFull, kFull, x, -6120.0f,
                                          z, 6120.0f);
                zt_obj3d_hide(zt_scn3d_getindexedobj3d(scene, zt_scn3d_getnbobj3d(scene) - 1));
            }
        }
    }
}

void clearfaceflags(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
        zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, i);
        for (int32_t f = 0; f < zt_obj3d_getnbface(obj); f++)
            zt_obj3d_setfaceflag(obj, f, 0);
    }
}

} // namespace

zt_tscn3d* zt_groundgeneratorwork::build()
{
    const zt_tgroundgenerator* s = ptr_tgroundgenerator;
    zt_winbox_printconsol("Ground generator starting...");
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, kName);
    const int nx = zt_bitmap_getsizex(s->height) / kTileCells;
    const int ny = zt_bitmap_getsizey(s->height) / kTileCells;
    zt_winbox_printconsol("Generating textures...");
    const int32_t groundmade = textures(scene, s->ground, nx, ny, 0, "Generating ground textures...", progress);
    textures(scene, s->groundceiling, nx, ny, ny * nx, "Generating ceiling textures...", progress);
    geometry(scene, nx, ny, groundmade, progress);
    if ((s->flags & ZT_GROUNDGENERATOR_LIGHTNING) != 0)
        lights(scene, nx, ny, progress);
    zt_scn3d_check(scene);
    zt_scn3d_insertoctree(scene);
    clearfaceflags(scene);
    zt_winbox_uninstallprogress(progress);
    return scene;
}

zt_tscn3d* zt_groundgenerator_generatescn3d()
{
    if (ptr_tgroundgenerator->height == nullptr) {
        zt_groundgenerator_free();
        return nullptr;
    }
    zt_tscn3d* generated = zt_groundgeneratorwork::build();
    zt_timporter3d* importer = zt_importer3d_new();
    zt_importer3d_scenesetname(importer, kName, "");
    zt_importer3d_scenemergescene(importer, generated);
    zt_tscn3d* scene = zt_importer3d_convert(importer);
    zt_importer3d_free(importer);
    zt_scn3d_check(scene);
    return scene;
}
