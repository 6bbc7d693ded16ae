/*
 * Builds one polygon at a time in state shared by all callers, hands it to the 3D engine, and
 * publishes these calls and the fast drawing calls to scripts. zt_render_begin resets the counts,
 * zt_render_vertex appends to the engine's clipb buffer, zt_render_mapchannel fills in the vertex
 * just added, and zt_render_end gathers the result into a zt_teng3dpolygon. Camera and shader
 * slots outlast a polygon, so they need setting only when they change. Two polygons cannot be
 * built side by side: a second zt_render_begin drops the vertices of the first.
 */
#include "engine/render3d/zt_render.hpp"

#include "engine/render3d/zt_eng3dclip.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/render3d/zt_renderprimitive.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_render.cpp";

// The slots in use, each with the material of its index in the loaded array; the slots beyond
// them are left as they are, as nothing reads them.
void shading(zt_teng3dshade& shade, int32_t channels)
{
    // The loop reads the shader slots without a range check, so channels must not exceed
    // ZT_ENG3D_CHANNELS; zt_render_mapchannel keeps the count within it.
    shade.nbchannel = channels;
    for (int c = 0; c < channels; c++) {
        const zt_trendershader& s = ptr_trenderdirect.shader[c];
        // The index is looked up each time a polygon is closed, not when zt_render_shader stores
        // it.
        shade.material[c] = zt_eng3d_getloadedmaterial(s.material);
        shade.alpha[c] = s.alpha;
        shade.red[c] = s.red;
        shade.green[c] = s.green;
        shade.blue[c] = s.blue;
        shade.mode[c] = s.mode;
    }
}

// Script bindings: arguments by position, each returns 0.
int zt_grender_ginstall() { return zt_vek_ginstallbinding(zt_render_ginstall, kFile, __LINE__); }

// Gives a function without arguments or result the signature the binding table needs; as F is a
// template argument, each one gets a plain function pointer of its own.
template <void (*F)()>
int noargument()
{
    F();
    return 0;
}

// The index is the argument's position in the script call, which may differ from its place in the
// C++ call: zt_grender_fastpoint2d passes argument 2 first.
float f(int index) { return zt_vek_argumentfloat(index); }
int i(int index) { return zt_vek_argumentint(index); }
// The camera matrix a binding needs: a null one is reported at the binding's line.
const zt_teng3dmatrix* matrix(int index, int line) { return zt_vek_requiredargument<zt_teng3dmatrix>(index, kFile, line); }

int zt_grender_fastpoint2d()
{
    zt_render_fastpoint2d(i(2), f(0), f(1));
    return 0;
}

int zt_grender_fastpoint3d()
{
    // __LINE__ is expanded here and not inside matrix, so that the report points at this binding.
    // With a null camera the drawing is skipped and the script still gets 0.
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_fastpoint3d(f(0), f(1), f(2), camera, f(4), f(5), f(6), i(7));
    return 0;
}

int zt_grender_fastline2d()
{
    zt_render_fastline2d(i(4), f(0), f(1), f(2), f(3));
    return 0;
}

int zt_grender_fastline3d()
{
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_fastline3d(f(0), f(1), f(2), camera, f(4), f(5), f(6), f(7), f(8), f(9), i(10));
    return 0;
}

int zt_grender_fastsphere2d()
{
    zt_render_fastsphere2d(i(3), f(0), f(1), f(2));
    return 0;
}

int zt_grender_fastsphere3d()
{
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_fastsphere3d(f(0), f(1), f(2), camera, f(4), f(5), f(6), f(7), i(8));
    return 0;
}

int zt_grender_fastbox2d()
{
    // Unlike the 2D point, line and sphere, the integer comes last in the C++ call too, so nothing
    // is reordered.
    zt_render_fastbox2d(f(0), f(1), f(2), f(3), i(4));
    return 0;
}

int zt_grender_fastbox3d()
{
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_fastbox3d(f(0), f(1), f(2), camera, f(4), f(5), f(6), f(7), f(8), f(9), i(10));
    return 0;
}

int zt_grender_fastprint()
{
    // The string argument is a temporary that lasts until the end of this statement; keeping its
    // text pointer in a variable for a later call would outlive it.
    zt_render_fastprint(zt_tvekstringargument(0).text, i(1));
    return 0;
}

int zt_grender_fastprint2d()
{
    zt_render_fastprint2d(zt_tvekstringargument(2).text, i(3), f(0), f(1));
    return 0;
}

int zt_grender_fastprint3d()
{
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_fastprint3d(f(0), f(1), f(2), camera, f(4), f(5), f(6), zt_tvekstringargument(7).text, i(8));
    return 0;
}

int zt_grender_camera()
{
    // From a script a null matrix leaves the position unchanged as well, whereas zt_render_camera
    // itself would still take the new position.
    if (const zt_teng3dmatrix* camera = matrix(3, __LINE__))
        zt_render_camera(f(0), f(1), f(2), camera);
    return 0;
}

int zt_grender_shader()
{
    zt_render_shader(i(0), i(1), i(2), i(3), i(4), i(5), i(6));
    return 0;
}

int zt_grender_begin()
{
    zt_render_begin(i(0));
    return 0;
}

int zt_grender_vertex()
{
    zt_render_vertex(f(0), f(1), f(2), f(3), f(4), f(5));
    return 0;
}

int zt_grender_mapchannel()
{
    zt_render_mapchannel(f(0), f(1));
    return 0;
}

int zt_grender_point()
{
    zt_render_point(f(0), f(1), f(2));
    return 0;
}

int zt_grender_line2d()
{
    zt_render_line(zt_renderkind_screen, f(0), f(1), f(2), f(3), f(4), f(5));
    return 0;
}

int zt_grender_line3d()
{
    zt_render_line(zt_renderkind_twosided, f(0), f(1), f(2), f(3), f(4), f(5));
    return 0;
}

int zt_grender_sprite()
{
    zt_render_sprite(f(0), f(1), f(2), f(3), f(4));
    return 0;
}

int zt_grender_sphere()
{
    zt_render_sphere(f(0), f(1), f(2), f(3), i(4));
    return 0;
}

int zt_grender_box()
{
    zt_render_box(f(0), f(1), f(2), f(3), f(4), f(5));
    return 0;
}
} // namespace

zt_trenderdirect ptr_trenderdirect = {};

// zt_render_end reads these values, so a polygon gets the camera last set before it is closed,
// even one set after zt_render_begin.
void zt_render_camera(float x, float y, float z, const zt_teng3dmatrix* matrix)
{
    ptr_trenderdirect.camerax = x;
    ptr_trenderdirect.cameray = y;
    ptr_trenderdirect.cameraz = z;
    if (matrix != nullptr)
        ptr_trenderdirect.matrix = *matrix;
}

void zt_render_shader(int32_t slot, int32_t material, int32_t alpha, int32_t red, int32_t green, int32_t blue,
                      int32_t mode)
{
    // Slot n shades channel n: the third zt_render_mapchannel call after a vertex brings slot 2
    // into use.
    if (slot >= 0 && slot < ZT_ENG3D_CHANNELS)
        ptr_trenderdirect.shader[slot] = {material, alpha, red, green, blue, mode};
}

void zt_render_begin(int32_t kind)
{
    ptr_trenderdirect.kind = kind;
    // The current channel needs no reset here, as zt_render_mapchannel does nothing until a vertex
    // exists and adding one sets it to 0.
    ptr_trenderdirect.nbchannel = 0;
    ptr_teng3d.nbfreevertex = 0;
}

void zt_render_vertex(float x, float y, float z, float red, float green, float blue)
{
    auto& e = ptr_teng3d;
    if (e.nbfreevertex < 0 || e.nbfreevertex >= ZT_ENG3D_MAXVERTEX)
        return;
    // The buffer is reused between polygons, so the texture coordinates are zeroed here; a channel
    // not given for this vertex then reads 0 and not an older value.
    e.clipb[e.nbfreevertex++] = {x, y, z, red, green, blue, {}, {}, nullptr};
    ptr_trenderdirect.channel = 0;
}

void zt_render_mapchannel(float u, float v)
{
    auto& d = ptr_trenderdirect;
    const int32_t last = ptr_teng3d.nbfreevertex - 1;
    if (last < 0 || last >= ZT_ENG3D_MAXVERTEX || d.channel < 0 || d.channel >= ZT_ENG3D_CHANNELS)
        return;
    ptr_teng3d.clipb[last].u[d.channel] = u;
    ptr_teng3d.clipb[last].v[d.channel] = v;
    d.channel++;
    // The polygon's count is the highest reached by one of its vertices: with 2, 1 and 2 calls
    // after three vertices it is 2, and the second vertex keeps 0, 0 in channel 1.
    if (d.channel > d.nbchannel)
        d.nbchannel = d.channel;
}

void zt_render_end()
{
    auto& d = ptr_trenderdirect;
    const auto& e = ptr_teng3d;
    // Without this flag the polygon is dropped.
    if ((e.flag & ZT_ENG3D_CLIPPING) == 0)
        return;
    // Every field but the shade slots beyond those in use is set below, and nothing reads those
    // slots, so the record is not cleared first.
    zt_teng3dpolygon polygon;
    // The vertices are borrowed, not copied, so the buffer must stay untouched until the polygon
    // is handed over below.
    polygon.vertex = e.clipb;
    polygon.count = e.nbfreevertex;
    // At most one of these three is true; zt_renderkind_twosided sets none, which leaves a world
    // polygon that is not culled.
    polygon.screen = d.kind == zt_renderkind_screen;
    polygon.oriented = d.kind == zt_renderkind_camera;
    polygon.cull = d.kind == zt_renderkind_onesided;
    polygon.matrix = d.matrix;
    polygon.camerax = d.camerax;
    polygon.cameray = d.cameray;
    polygon.cameraz = d.cameraz;
    // A polygon without texture coordinates is still shaded with slot 0, since shading below gets
    // at least 1. The stored count itself becomes 1 only if the reservation succeeds and there are
    // three or more vertices.
    if (d.nbchannel == 0 && zt_eng3d_reservefaces(1, polygon.count + 6) && polygon.count >= 3)
        d.nbchannel = 1;
    shading(polygon.shade, d.nbchannel == 0 ? 1 : d.nbchannel);
    zt_eng3d_renderpolygon(polygon);
}

// Nothing has to be undone, as an open polygon is only counts and buffer entries that the next
// zt_render_begin resets.
void zt_render_abort() {}

void zt_render_install() { zt_render_zbufferuninstall(); }

void zt_render_uninstall() { zt_render_zbufferuninstall(); }

int zt_render_ginstall(zt_tvek* vekclass)
{
    // Scripts use the names given here, so renaming an entry breaks the scripts that call it.
    static const zt_tvekbinding bindings[] = {
        {"zt_render_ginstall", zt_grender_ginstall},
        {"zt_render_install", noargument<zt_render_install>},
        {"zt_render_uninstall", noargument<zt_render_uninstall>},
        {"zt_render_fastpoint2d", zt_grender_fastpoint2d},
        {"zt_render_fastpoint3d", zt_grender_fastpoint3d},
        {"zt_render_fastline2d", zt_grender_fastline2d},
        {"zt_render_fastline3d", zt_grender_fastline3d},
        {"zt_render_fastsphere2d", zt_grender_fastsphere2d},
        {"zt_render_fastsphere3d", zt_grender_fastsphere3d},
        {"zt_render_fastbox2d", zt_grender_fastbox2d},
        {"zt_render_fastbox3d", zt_grender_fastbox3d},
        {"zt_render_fastprint", zt_grender_fastprint},
        {"zt_render_fastprint2d", zt_grender_fastprint2d},
        {"zt_render_fastprint3d", zt_grender_fastprint3d},
        {"zt_render_camera", zt_grender_camera},
        {"zt_render_shader", zt_grender_shader},
        {"zt_render_begin", zt_grender_begin},
        {"zt_render_vertex", zt_grender_vertex},
        {"zt_render_mapchannel", zt_grender_mapchannel},
        {"zt_render_end", noargument<zt_render_end>},
        {"zt_render_abort", noargument<zt_render_abort>},
        {"zt_render_point", zt_grender_point},
        {"zt_render_line2d", zt_grender_line2d},
        {"zt_render_line3d", zt_grender_line3d},
        {"zt_render_sprite", zt_grender_sprite},
        {"zt_render_sphere", zt_grender_sphere},
        {"zt_render_box", zt_grender_box},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
