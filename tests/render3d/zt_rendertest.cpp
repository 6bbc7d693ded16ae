/*
 * Gives the render tests a clean engine state, a small screen and a recording back end. SetUp
 * clears the global tables and flags, and the tests then call screen() and install(). Recorded
 * frames swap the render table's slots for functions that append to g_faces, while face() drives
 * the software renderer directly. TearDown releases materials before it uninstalls the pipeline
 * and resets the globals again.
 */
#include "tests/render3d/zt_rendertest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

namespace {
// Textures of 512 x 512 and their conversions need more than the test heap.
alignas(16) uint8_t g_heap[32 << 20];

// Filled by plain function pointers that carry no context, which is why it is global.
std::vector<zt_recordedface> g_faces;

void recordshader(void* material, int alpha, int mode, int twosided)
{
    // The face starts with no vertices; those that follow are appended to it until the next shader
    // call.
    g_faces.push_back({material, alpha, mode, {}, twosided});
}
void recordbegin(int) {}
int recordvertex(float x, float y, float z, float r, float g, float b, float u, float v)
{
    // Needs an earlier shader call, since back() on an empty vector is undefined.
    g_faces.back().vertices.push_back({x, y, z, r, g, b, u, v});
    return 0;
}
int recordend() { return 0; }
} // namespace

std::vector<zt_recordedface>& zt_recordedfaces() { return g_faces; }

void zt_recordbackend()
{
    g_faces.clear();
    ptr_teng3d.render.shader = recordshader;
    ptr_teng3d.render.begin = recordbegin;
    ptr_teng3d.render.vertex = recordvertex;
    ptr_teng3d.render.end = recordend;
}

void zt_recordframe(const std::function<void()>& draw)
{
    // The recorder's slots go in before begin3d, and this also drops the faces of an earlier
    // frame.
    zt_recordbackend();
    zt_eng3d_begin3d();
    draw();
    zt_eng3d_end3d();
}

void RenderTest::SetUp()
{
    Eng3dTest::SetUp();
    zt_lowmem_addcustomheap(g_heap, sizeof(g_heap));
    // Assertions print and return.
    zt_sys_setdebugmode(0);
    g_faces.clear();
    ptr_trenderpolygon = {};
    ptr_trenderdirect = {};
    zt_render_eng3dflag = 0;
    zt_render_zbufferclear();
    zt_lowdriver_sethardware3d(0);
}

void RenderTest::TearDown()
{
    // Each material leaves the back end before its memory is freed, and both happen before the
    // pipeline is uninstalled.
    for (zt_tmaterial3d* m : mMaterials) {
        zt_render_unloadmaterial(1, m);
        zt_material3d_free(m);
    }
    mMaterials.clear();
    if (ptr_teng3d.installed != 0)
        zt_eng3d_uninstall();
    zt_lowdriver_sethardware3d(0);
    ptr_tscreenbase = {};
    g_faces.clear();
    Eng3dTest::TearDown();
}

void RenderTest::screen(int width, int height, uint16_t fill)
{
    mWidth = width;
    mHeight = height;
    mScreen.assign(static_cast<size_t>(width) * height, fill);
    ptr_tscreenbase.current.width = width;
    ptr_tscreenbase.current.height = height;
    ptr_tscreenbase.current.bitpixel = 16;
    // Handed over after assign(), which may move the storage; pixel() reads this same array.
    zt_screen_setbuffer(mScreen.data());
}

void RenderTest::install(uint32_t flags, int faces) { zt_eng3d_install(flags, faces); }

bool RenderTest::untouchedoutside(int xmin, int xmax, int ymin, int ymax, uint16_t fill) const
{
    for (int y = 0; y < mHeight; y++)
        for (int x = 0; x < mWidth; x++)
            if ((x < xmin || x > xmax || y < ymin || y > ymax) && pixel(x, y) != fill)
                return false;
    return true;
}

void RenderTest::face(void* material, int alpha, int mode, const std::vector<zt_trendervertex>& vertices)
{
    // The shader call comes first, then the vertex count, the vertices and the end. The last
    // argument makes the face two-sided.
    zt_render_polygonshader(material, alpha, mode, 1);
    zt_render_polygonbegin(static_cast<int>(vertices.size()));
    for (const zt_trendervertex& v : vertices)
        zt_render_polygonvertex(v.x, v.y, v.w, v.r, v.g, v.b, v.u, v.v);
    zt_render_polygonend();
}

zt_tmaterial3d* RenderTest::material(zt_tbitmap* picture)
{
    zt_tmaterial3d* m = zt_material3d_new();
    zt_material3d_setbitmap(m, picture);
    zt_render_loadmaterial(1, m);
    mMaterials.push_back(m);
    return m;
}
