// The software renderer on a 640 x 528 screen: each span routine (flat, gour, map8, map16,
// gourmap16, mapalpha8) fills the same 512 triangles through the back end's table slots, beside
// a memset of the back buffer and Mesa's llvmpipe through OSMesa (one thread, same triangles and
// 256 x 256 texture, nearest sampling, depth test). Counters give triangles and pixels per
// second. Then faces per second of a whole frame through the immediate front end
// (zt_render_end queues, zt_eng3d_end3d draws).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/zt_renderbench.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_rendertexture.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int kTexture = 256;
// Triangles of a 32 x 16 grid of cells 20 x 33 pixels, each cell's lower-left half: 330 pixels
// each, at depths from 2 to 14; they do not overlap, so every pixel passes the depth test.
constexpr int kColumns = 32;
constexpr int kRows = 16;
constexpr int kTriangles = kColumns * kRows;
constexpr float kCellX = 20.0f;
constexpr float kCellY = 33.0f;
constexpr double kTrianglePixels = kCellX * kCellY / 2.0;

struct ttriangle
{
    float x[3];
    float y[3];
    float z;
};

const std::vector<ttriangle>& triangles()
{
    static const std::vector<ttriangle> list = [] {
        std::vector<ttriangle> t;
        for (int i = 0; i < kTriangles; i++) {
            const float x = static_cast<float>(i % kColumns) * kCellX;
            const float y = static_cast<float>(i / kColumns) * kCellY;
            t.push_back({{x, x, x + kCellX}, {y, y + kCellY, y + kCellY}, 2.0f + static_cast<float>((i * 7) % 13)});
        }
        return t;
    }();
    return list;
}

void quiet(int, const char*) {}

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The engine with the pipeline installed on the screen, once.
void install()
{
    static bool done = [] {
        host_os_setsink(quiet);
        zt_quindral_connect();
        zt_lowdriver_install();
        zt_lowmem_init(64 << 20);
        zt_sys_install();
        zt_renderbench_install(screen().data(), kWidth, kHeight, 8192);
        return true;
    }();
    (void)done;
}

// A checker picture as a material loaded into the software renderer: 8-bit paletted, or 16-bit
// when dynamic.
zt_tmaterial3d* material(bool sixteen)
{
    zt_tmaterial3d* m = zt_material3d_new();
    zt_tbitmap* picture = zt_bitmap_create("checker", kTexture, kTexture, 32);
    for (int y = 0; y < kTexture; y++)
        for (int x = 0; x < kTexture; x++)
            zt_bitmap_setrawpixel(picture, x, y, ((x / 16 + y / 16) & 1) != 0 ? 0x80FF8020 : 0xFF2040E0);
    if (!sixteen)
        zt_bitmap_convert(picture, 8);
    zt_material3d_setbitmap(m, picture);
    zt_material3d_setdynamic(m, sixteen ? 1 : 0);
    zt_render_loadmaterial(1, m);
    return m;
}

void counters(benchmark::State& state, double triangles, double pixels)
{
    state.counters["triangles/s"] = benchmark::Counter(triangles, benchmark::Counter::kIsRate);
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

enum tspan
{
    kFlat,
    kGour,
    kMap8,
    kMap16,
    kGourMap16,
    kMapAlpha8
};

// Render mode and texture of each span routine.
struct tspanuse
{
    int mode;
    int texture; // 0 none, 8 or 16
};
constexpr tspanuse kSpans[] = {{2, 0}, {7, 0}, {12, 8}, {12, 16}, {19, 16}, {18, 8}};

// Vertices as the pipeline sends them: colours and texture coordinates times 65536 / depth.
void drawtriangles(zt_tmaterial3d* m, const tspanuse& use)
{
    const bool gouraud = use.mode >= 7 && use.mode <= 11;
    const bool gourmap = use.mode >= 19;
    for (const ttriangle& t : triangles()) {
        const float w = 1.0f / t.z;
        const float scale = 65536.0f * w;
        zt_render_polygonshader(m, 160, use.mode, 1);
        zt_render_polygonbegin(3);
        for (int k = 0; k < 3; k++) {
            const float shade = gouraud || gourmap ? 64.0f * static_cast<float>(k + 1) * scale : 200.0f;
            const float u = (k == 2 ? 255.0f : 0.0f) * scale;
            const float v = (k == 0 ? 0.0f : 255.0f) * scale;
            zt_render_polygonvertex(t.x[k], t.y[k], w, shade, shade, shade, u, v);
        }
        zt_render_polygonend();
    }
}

void BM_Span(benchmark::State& state)
{
    install();
    const tspanuse use = kSpans[state.range(0)];
    zt_tmaterial3d* m = use.texture == 0 ? nullptr : material(use.texture == 16);
    for (auto _ : state) {
        zt_render_zbufferclear();
        drawtriangles(m, use);
        benchmark::DoNotOptimize(screen().data());
    }
    if (m != nullptr) {
        zt_render_unloadmaterial(1, m);
        zt_material3d_free(m);
    }
    counters(state, static_cast<double>(state.iterations()) * kTriangles,
             static_cast<double>(state.iterations()) * kTriangles * kTrianglePixels);
}
BENCHMARK(BM_Span)->Arg(kFlat)->Arg(kGour)->Arg(kMap8)->Arg(kMap16)->Arg(kGourMap16)->Arg(kMapAlpha8);

void BM_Memset(benchmark::State& state)
{
    for (auto _ : state) {
        std::memset(screen().data(), 0x55, screen().size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(screen().data());
    }
    counters(state, 0.0, static_cast<double>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_Memset);

// llvmpipe on one thread: the same triangles, flat, gouraud or textured (nearest), depth tested.
void BM_OSMesa(benchmark::State& state)
{
    zt_renderbench_osmesa mesa(kWidth, kHeight);
    if (!mesa.ready()) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    std::vector<uint32_t> texels(kTexture * kTexture);
    for (int i = 0; i < kTexture * kTexture; i++)
        texels[i] = (((i % kTexture) / 16 + (i / kTexture) / 16) & 1) != 0 ? 0xFF2080FF : 0xFFE04020;
    GLuint texture = zt_renderbench_osmesa::texture(kTexture, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    if (kind == kMap16)
        glEnable(GL_TEXTURE_2D);
    glShadeModel(kind == kFlat ? GL_FLAT : GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        for (const ttriangle& t : triangles())
            for (int k = 0; k < 3; k++) {
                const float shade = kind == kFlat ? 0.8f : 0.25f * static_cast<float>(k + 1);
                glColor3f(shade, shade, shade);
                glTexCoord2f(k == 2 ? 1.0f : 0.0f, k == 0 ? 0.0f : 1.0f);
                glVertex3f(t.x[k], t.y[k], 1.0f / t.z);
            }
        glEnd();
        glFinish();
    }
    glDeleteTextures(1, &texture);
    counters(state, static_cast<double>(state.iterations()) * kTriangles,
             static_cast<double>(state.iterations()) * kTriangles * kTrianglePixels);
}
BENCHMARK(BM_OSMesa)->Arg(kFlat)->Arg(kGour)->Arg(kMap16);

// A frame of small world triangles through the immediate front end: projection, clipping and
// queuing in zt_render_end, sorting and drawing in zt_eng3d_end3d.
void BM_ImmediateFrame(benchmark::State& state)
{
    install();
    static const zt_teng3dmatrix identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    const int faces = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        zt_render_camera(0, 0, 0, &identity);
        zt_render_shader(0, -1, 128, 200, 150, 100, mode);
        for (int i = 0; i < faces; i++) {
            const float x = static_cast<float>(i % 64 - 32);
            const float y = static_cast<float>((i / 64) % 48 - 24);
            const float z = 60.0f + static_cast<float>(i % 17);
            zt_render_begin(zt_renderkind_onesided);
            zt_render_vertex(x, y, z, 255, 255, 255);
            zt_render_vertex(x, y + 1.0f, z, 128, 128, 128);
            zt_render_vertex(x + 1.0f, y, z, 0, 0, 0);
            zt_render_end();
        }
        zt_eng3d_end3d();
    }
    state.counters["faces/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * faces, benchmark::Counter::kIsRate);
}
// Opaque gouraud faces, and translucent ones that go through the depth buckets.
BENCHMARK(BM_ImmediateFrame)->Args({4000, 7})->Args({4000, 8});

} // namespace
