// Arbitrary polygons through the 3D pipeline and the software renderer: the immediate front end
// (shader slots, kinds, vertices, texture channels, camera), the free faces and sprites, and
// faces handed straight to the software back end's table slots, on a 64 x 48 screen whose
// clipping rectangle leaves a border. Values are raw floats (infinities and NaN included),
// render modes, material indices and channel counts run past their ranges; one textured
// material is loaded. Nothing may be written outside the clipping rectangle nor the screen.
//
// Input: a program of commands, one opcode byte each followed by its operands: bytes for ints
// (signed), four bytes (little-endian) for floats. Reading past the end gives zeros.
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3dface.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_rendertexture.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint16_t kFill = 0x1234;
// The clipping rectangle, inclusive.
constexpr int kXmin = 4;
constexpr int kXmax = 55;
constexpr int kYmin = 3;
constexpr int kYmax = 40;

std::vector<uint16_t> g_screen(static_cast<size_t>(kWidth) * kHeight);
zt_tmaterial3d* g_material = nullptr;

void install()
{
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_bitmap_install();
        ptr_tscreenbase.current.width = kWidth;
        ptr_tscreenbase.current.height = kHeight;
        ptr_tscreenbase.current.bitpixel = 16;
        zt_screen_setbuffer(g_screen.data());
        zt_eng3d_install(0, 256);
        zt_eng3d_setclipping(kXmin, kXmax, kYmin, kYmax, 4000);
        g_material = zt_material3d_new();
        zt_tbitmap* picture = zt_bitmap_create("texture", 16, 16, 32);
        for (int i = 0; i < 256; i++)
            zt_bitmap_setrawpixel(picture, i % 16, i / 16, static_cast<int>(0x80402000u + static_cast<uint32_t>(i)));
        zt_material3d_setbitmap(g_material, picture);
        zt_material3d_render3dloadmaterial(1, g_material);
        return true;
    }();
    (void)installed;
}

class treader
{
public:
    treader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool more() const { return mAt < mSize; }
    int i() { return mAt < mSize ? static_cast<int8_t>(mData[mAt++]) : 0; }
    float f()
    {
        uint8_t bytes[4] = {};
        for (uint8_t& b : bytes)
            b = mAt < mSize ? mData[mAt++] : 0;
        float value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// Parallel per-channel arrays of a free face: material, alpha, red, green, blue, mode.
struct tchannels
{
    int32_t value[6][ZT_ENG3D_CHANNELS];
};

tchannels channels(treader& in)
{
    tchannels c{};
    for (auto& row : c.value)
        for (int32_t& v : row)
            v = in.i();
    return c;
}

void vertices(treader& in, float* u, float* v)
{
    for (int c = 0; c < ZT_ENG3D_CHANNELS; c++) {
        u[c] = in.f();
        v[c] = in.f();
    }
}

void command(treader& in)
{
    static zt_teng3dmatrix matrix = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    float u[ZT_ENG3D_CHANNELS];
    float v[ZT_ENG3D_CHANNELS];
    switch (static_cast<uint8_t>(in.i()) % 12) {
    case 0: {
        const int slot = in.i();
        const int material = in.i();
        const int alpha = in.i();
        const int red = in.i();
        const int green = in.i();
        const int blue = in.i();
        zt_render_shader(slot, material, alpha, red, green, blue, in.i());
        break;
    }
    case 1: zt_render_begin(in.i()); break;
    case 2: {
        const float x = in.f();
        const float y = in.f();
        const float z = in.f();
        zt_render_vertex(x, y, z, in.f(), in.f(), in.f());
        break;
    }
    case 3: {
        const float mu = in.f();
        zt_render_mapchannel(mu, in.f());
        break;
    }
    case 4: zt_render_end(); break;
    case 5:
    case 6: {
        vertices(in, u, v);
        const float x = in.f();
        const float y = in.f();
        const float z = in.f();
        (in.i() & 1 ? zt_eng3d_insertrenderface3d : zt_eng3d_insertrenderface2d)(u, v, x, y, z, in.f(), in.f(), in.f());
        break;
    }
    case 7: {
        const int count = in.i();
        tchannels c = channels(in);
        zt_eng3d_renderface2d(count, c.value[0], c.value[1], c.value[2], c.value[3], c.value[4], c.value[5]);
        break;
    }
    case 8: {
        const int count = in.i();
        const int options = in.i();
        tchannels c = channels(in);
        const float x = in.f();
        const float y = in.f();
        zt_eng3d_renderface3d(count, &matrix, c.value[0], c.value[1], c.value[2], c.value[3], c.value[4], c.value[5],
                              options, x, y, in.f());
        break;
    }
    case 9: zt_eng3d_resetrenderface(); break;
    case 10: {
        for (float& m : matrix.m)
            m = in.f();
        const float x = in.f();
        const float y = in.f();
        zt_render_camera(x, y, in.f(), &matrix);
        break;
    }
    default: {
        // A face straight into the software back end's slots.
        void* material = in.i() & 1 ? g_material : nullptr;
        const int alpha = in.i();
        zt_render_polygonshader(material, alpha, in.i(), 1);
        const int count = in.i() & 7;
        zt_render_polygonbegin(count);
        for (int k = 0; k < count; k++) {
            const float x = in.f();
            const float y = in.f();
            const float w = in.f();
            const float r = in.f();
            const float g = in.f();
            const float b = in.f();
            const float tu = in.f();
            zt_render_polygonvertex(x, y, w, r, g, b, tu, in.f());
        }
        zt_render_polygonend();
        break;
    }
    }
}

bool untouchedoutside()
{
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            if ((x < kXmin || x > kXmax || y < kYmin || y > kYmax) && g_screen[y * kWidth + x] != kFill)
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    install();
    for (uint16_t& p : g_screen)
        p = kFill;
    zt_render_zbufferclear();
    zt_eng3d_resetrenderface();
    treader in(data, size);
    zt_eng3d_begin3d();
    for (int n = 0; in.more() && n < 512; n++)
        command(in);
    zt_eng3d_end3d();
    zt_fuzzmemory_check(untouchedoutside());
    return 0;
}
