// Scene display on the software renderer, on the game's 640 x 528 screen: faces per second of a
// whole frame (clear, begin, zt_scn3d_display, end: the software back end rasterises as the frame
// closes) for a sphere of 1k, 10k and 100k triangles ahead of the camera, gouraud (render mode 7)
// and textured gouraud (mode 19, a 256 x 256 checker of 16 bits), beside Mesa's llvmpipe drawing
// the same triangles in one glDrawArrays, with their colours, texture coordinates and the same
// perspective, back faces culled and depth tested. Then one frame of the
// scenes sample: its scene drawn with the moving light, and the sphere collision query that keeps
// the falling ball on the crate, as the share of the console's 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int kTexture = 256;
constexpr int kGouraud = 7;
constexpr int kTextured = 19;
// The sphere: its radius at 0.6 of its distance fills most of the screen's height (the camera
// sees a quarter turn vertically).
constexpr float kDistance = 300.0f;
constexpr float kRadius = 180.0f;
constexpr double kConsoleFrame = 1.0 / 60.0;

int rgb565(int red, int green, int blue) { return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3); }

// 16 x 16 tiles of two colours.
std::vector<uint16_t> checker()
{
    std::vector<uint16_t> texels(kTexture * kTexture);
    for (int y = 0; y < kTexture; y++)
        for (int x = 0; x < kTexture; x++)
            texels[y * kTexture + x] = uint16_t(((x / 16 + y / 16) & 1) != 0 ? rgb565(230, 120, 40) : rgb565(40, 80, 220));
    return texels;
}

zt_tbitmap* checkerpicture()
{
    zt_tbitmap* picture = zt_bitmap_create("checker", kTexture, kTexture, 16);
    const std::vector<uint16_t> texels = checker();
    for (int y = 0; y < kTexture; y++)
        for (int x = 0; x < kTexture; x++)
            zt_bitmap_setrawpixel(picture, x, y, texels[y * kTexture + x]);
    return picture;
}

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The engine with the pipeline on the screen, once for the program.
void install()
{
    static bool done = [] {
        zt_scn3dbench_start();
        zt_renderbench_install(screen().data(), kWidth, kHeight, 4096);
        return true;
    }();
    (void)done;
}

// A sphere of rows x 2 rows cells between its poles, each cut into two triangles, at a distance
// straight ahead of a camera at the origin that looks along -z. Point (c, r) is c + r * (cols + 1):
// the seam's and the poles' points repeat, so that every point keeps one texture coordinate.
zt_scn3dbench_mesh spheremesh(int rows)
{
    zt_scn3dbench_mesh mesh;
    const int cols = 2 * rows;
    for (int r = 0; r <= rows; r++)
        for (int c = 0; c <= cols; c++) {
            const double latitude = M_PI * r / rows;
            const double longitude = 2.0 * M_PI * c / cols;
            mesh.position.insert(mesh.position.end(),
                                 {float(kRadius * std::sin(latitude) * std::cos(longitude)),
                                  float(kRadius * std::cos(latitude)),
                                  float(kRadius * std::sin(latitude) * std::sin(longitude) - kDistance)});
        }
    const auto at = [cols](int c, int r) { return uint32_t(c + r * (cols + 1)); };
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            mesh.index.insert(mesh.index.end(),
                              {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r), at(c + 1, r + 1), at(c, r + 1)});
    return mesh;
}

// The sphere's corners: texture coordinates spanning the texture once around and once from pole
// to pole, run-time colours brighter towards the top.
void paintsphere(zt_tobj3d* obj, int rows)
{
    const int cols = 2 * rows;
    for (int32_t k = 0; k < obj->nbpointface; k++) {
        zt_tobj3dpointface& corner = obj->pointface[k];
        const int c = int(corner.point) % (cols + 1);
        const int r = int(corner.point) / (cols + 1);
        corner.u[0] = 255.0f * float(c) / float(cols);
        corner.v[0] = 255.0f * float(r) / float(rows);
        const auto shade = uint8_t(255 - 200 * r / rows);
        const uint8_t colour[4] = {255, shade, shade, shade};
        std::copy(colour, colour + 4, corner.color);
        std::copy(colour, colour + 4, corner.colordst);
    }
}

// An installed scene of one sphere of about faces faces in the render mode (textured with the
// checker in mode 19); made once per case.
zt_tscn3d* spherescene(int faces, int mode)
{
    static std::map<std::pair<int, int>, zt_tscn3d*> scenes;
    zt_tscn3d*& scene = scenes[{faces, mode}];
    if (scene != nullptr)
        return scene;
    install();
    const auto rows = int(std::lround(std::sqrt(faces / 4.0)));
    scene = zt_scn3dbench_scene(spheremesh(rows));
    zt_tobj3d* obj = &scene->obj3d[0];
    paintsphere(obj, rows);
    const int32_t material = mode == kTextured ? zt_scn3d_insertmaterial3d(scene, checkerpicture(), 0) : 0;
    for (int32_t f = 0; f < obj->nbface; f++) {
        zt_obj3d_setfacerender(obj, f, 0, mode);
        zt_obj3d_setfacematerial(obj, f, 0, material);
    }
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    zt_scn3d_install(scene);
    return scene;
}

int32_t facecount(const zt_tscn3d* scene)
{
    int32_t faces = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        faces += scene->obj3d[i].nbface;
    return faces;
}

// Pixels that differ from the first one of the buffer: what a frame covered, as a check that the
// frame drew the sphere and a figure to compare the two renderers' work by.
double covered(const std::vector<uint16_t>& pixels)
{
    double count = 0;
    for (uint16_t pixel : pixels)
        count += pixel != pixels.front() ? 1 : 0;
    return count;
}

void facecounters(benchmark::State& state, int32_t faces, double pixels)
{
    state.counters["faces/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * faces, benchmark::Counter::kIsRate);
    state.counters["faces"] = faces;
    state.counters["covered"] = pixels;
}

void BM_Display(benchmark::State& state)
{
    zt_tscn3d* scene = spherescene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        zt_scn3d_display(scene);
        zt_eng3d_end3d();
        benchmark::DoNotOptimize(screen().data());
    }
    facecounters(state, facecount(scene), covered(screen()));
}

// The sphere's faces as GL triangles (each face a fan from its first corner): the corners' world
// places turned half a turn about the view axis (the engine's camera at zero angles has x growing
// to the left of its screen and y downwards, GL's to the right and upwards), their run-time
// colours and their texture coordinates (0 to 255 spanning the texture once).
struct glmesh
{
    std::vector<float> position;
    std::vector<float> colour;
    std::vector<float> texcoord;
};

glmesh meshof(const zt_tobj3d* obj)
{
    glmesh mesh;
    for (int32_t f = 0; f < obj->nbface; f++) {
        const zt_tobj3dface& face = obj->face[f];
        for (int k = 1; k + 1 < face.nbpointface; k++)
            for (int corner : {0, k, k + 1}) {
                float x = 0, y = 0, z = 0;
                zt_obj3d_getpointface(obj, f, corner, &x, &y, &z);
                const zt_tobj3dpointface& c = obj->pointface[face.firstpointface + uint32_t(corner)];
                mesh.position.insert(mesh.position.end(), {-x, -y, z});
                mesh.colour.insert(mesh.colour.end(), {c.colordst[1] / 255.0f, c.colordst[2] / 255.0f, c.colordst[3] / 255.0f});
                mesh.texcoord.insert(mesh.texcoord.end(), {c.u[0] / 256.0f, c.v[0] / 256.0f});
            }
    }
    return mesh;
}

void drawmesh(const glmesh& mesh)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mesh.position.size() / 3));
    glFinish();
}

// The faces the engine keeps are those wound one way on its screen: the winding GL keeps is the
// one that leaves the sphere's near side at the centre of the screen.
void cullbackfaces(const glmesh& mesh)
{
    glEnable(GL_CULL_FACE);
    GLfloat depth[2] = {};
    const GLenum windings[2] = {GL_CCW, GL_CW};
    for (int i = 0; i < 2; i++) {
        glFrontFace(windings[i]);
        drawmesh(mesh);
        glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[i]);
    }
    glFrontFace(depth[0] <= depth[1] ? windings[0] : windings[1]);
}

void BM_DisplayOSMesa(benchmark::State& state)
{
    zt_tscn3d* scene = spherescene(int(state.range(0)), int(state.range(1)));
    const glmesh mesh = meshof(&scene->obj3d[0]);
    zt_renderbench_osmesa mesa(kWidth, kHeight);
    if (!mesa.ready()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    const std::vector<uint16_t> texels = checker();
    GLuint texture = zt_renderbench_osmesa::texture(kTexture, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
    if (state.range(1) == kTextured)
        glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = double(kWidth) / kHeight;
    glFrustum(-aspect, aspect, -1.0, 1.0, 1.0, 4.0 * kDistance);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.position.data());
    glColorPointer(3, GL_FLOAT, 0, mesh.colour.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texcoord.data());
    cullbackfaces(mesh);
    for (auto _ : state)
        drawmesh(mesh);
    glDeleteTextures(1, &texture);
    facecounters(state, facecount(scene), covered(mesa.buffer()));
}

void sphereargs(benchmark::internal::Benchmark* b)
{
    for (int mode : {kGouraud, kTextured})
        for (int faces : {1000, 10000, 100000})
            b->Args({faces, mode});
}
BENCHMARK(BM_Display)->Apply(sphereargs);
BENCHMARK(BM_DisplayOSMesa)->Apply(sphereargs);

// The scenes sample's state between frames: the ball's height and speed, the frame in the
// sample's run of 48.
struct tsample
{
    zt_tscn3d* scene;
    zt_tobj3d* ball;
    float by;
    float vy;
    int frame;
};

// The ball placed as the sample's script places it: its octree, made for the old place, dropped.
void placeball(zt_tobj3d* ball, float y)
{
    zt_octree_drop(&ball->octree);
    ball->pos[0] = 0.0f;
    ball->pos[1] = y;
    ball->pos[2] = 0.0f;
}

// One frame of the sample: the ball falls under a constant pull, the scene is drawn with the warm
// light a step further to the right, and the query pushes the ball out of what it meets, its
// contact normal drawn as a line; true at a contact. The run starts over after 48 frames, as the
// sample ends there. The frame is not presented: the software renderer has drawn it by the end
// of the 3D frame, and presenting is the driver's flip.
bool sampleframe(tsample& s)
{
    if (s.frame == 48) {
        s.by = -200.0f;
        s.vy = 0.0f;
        s.frame = 0;
    }
    s.vy += 1.5f;
    s.by += s.vy;
    zt_eng3d_clearscreen();
    zt_eng3d_begin3d();
    zt_scn3d_addomnidst(s.scene, 255, 190, 110, float(s.frame) * 10.0f - 240.0f, -90.0f, -80.0f, 260.0f);
    placeball(s.ball, s.by);
    zt_scn3d_display(s.scene);
    zt_eng3d_end3d();
    zt_scn3d_transform3d(s.scene);
    float cx = 0, cy = 0, cz = 0;
    zt_scn3d_getcamera(s.scene, &cx, &cy, &cz);
    float hx = 0, hy = 0, hz = 0, nx = 0, ny = 0, nz = 0;
    int32_t object = -1, face = 0;
    const bool met = zt_scn3d_testcol3dspheredst(s.scene, 0, &hx, &hy, &hz, &object, &face, &nx, &ny, &nz, -cx,
                                                 s.by - cy, -cz, 15.0f) == 1;
    if (met) {
        s.by = hy + cy;
        s.vy = 0.0f;
        const float px = ptr_teng3dcol3dinfo.posx + cx;
        const float py = ptr_teng3dcol3dinfo.posy + cy;
        const float pz = ptr_teng3dcol3dinfo.posz + cz;
        zt_render_fastline3d(cx, cy, cz, zt_scn3d_getmatrix1(s.scene), px, py, pz, px + nx * 40.0f, py + ny * 40.0f,
                             pz + nz * 40.0f, 0xFFE0);
    }
    zt_scn3d_setcount(s.scene, zt_scn3d_getcount(s.scene) + 1);
    s.frame++;
    return met;
}

void BM_ScenesFrame(benchmark::State& state)
{
    install();
    host_disc_setroot(ZT_SAMPLES "/scenes");
    zt_eng3d_setbackgroundcolor(30, 34, 48);
    zt_tscn3d* scene = zt_scn3d_load("demo.scn");
    if (scene == nullptr) {
        state.SkipWithError("demo.scn does not load");
        return;
    }
    zt_scn3d_install(scene);
    tsample sample{scene, zt_scn3d_getnamedobj3d(scene, "ball"), 0.0f, 0.0f, 48};
    double contacts = 0;
    for (auto _ : state)
        contacts += sampleframe(sample) ? 1 : 0;
    zt_scn3d_uninstall(scene);
    zt_scn3d_free(scene);
    state.counters["contacts/frame"] = contacts / static_cast<double>(state.iterations());
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScenesFrame)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const char* mode : {"7", "19"})
            for (const char* faces : {"1000", "10000", "100000"}) {
                const std::string args = std::string("/") + faces + "/" + mode;
                r.figure("BM_Display" + args, "BM_DisplayOSMesa" + args);
            }
        r.within("BM_ScenesFrame", kConsoleFrame);
    });
}
