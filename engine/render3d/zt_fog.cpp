/*
 * Draws fog as stacks of flat translucent polygons. The drawing calls first reject counts or alpha
 * of 0 or less; the box and sphere calls then set the camera, which the screen layers do without.
 * Colour goes through shader and geometry through polygon, in that order, since both camera and
 * shader are renderer state the polygons rely on. The box calls share slices and differ in the
 * axis their lambda fills; the sphere call repeats shell at shrinking radii.
 */
#include "engine/render3d/zt_fog.hpp"

#include <initializer_list>

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_fog.cpp";
constexpr int kFlatTrans = 3;
constexpr float kWhite = 255.0f;

void shader(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    zt_render_shader(0, 0, alpha, red, green, blue, kFlatTrans);
}

struct tcorner
{
    float x;
    float y;
    float z;
};

// Vertices all carry white, so the fog's tint and alpha come only from the shader call made
// before.
void polygon(int32_t kind, std::initializer_list<tcorner> corners)
{
    zt_render_begin(kind);
    for (const tcorner& c : corners)
        zt_render_vertex(c.x, c.y, c.z, kWhite, kWhite, kWhite);
    zt_render_end();
}

// Count slices from -half by 2 half / count; each slice's four corners from its position.
template <typename Corners>
void slices(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green, int32_t blue,
            float cx, float cy, float cz, float half, Corners corners)
{
    // A count of 0 must leave here, before step divides by it.
    if (camera == nullptr || count <= 0 || alpha <= 0)
        return;
    zt_render_camera(cx, cy, cz, camera);
    shader(alpha, red, green, blue);
    // Each position is computed from i, so rounding does not add up. Half 8 and count 4 give step
    // 4 and slices at -8, -4, 0 and 4, none at 8.
    const float step = 2.0f * half / static_cast<float>(count);
    for (int32_t i = 0; i < count; i++)
        corners(-half + static_cast<float>(i) * step);
}

// i runs from pole to pole along y and j around that axis, so lat spans half the range of lon.
// With segments 8, i 2 gives lat 1024 and j 2 gives lon 2048.
tcorner spherepoint(float r, int32_t segments, int32_t i, int32_t j)
{
    const int32_t lat = 4096 * i / segments;
    const int32_t lon = 8192 * j / segments;
    const float s = zt_eng3d_getfsin(lat);
    return {r * s * zt_eng3d_getfcos(lon), r * zt_eng3d_getfcos(lat), r * s * zt_eng3d_getfsin(lon)};
}

// Quads join ring i to ring i - 1; segments 4 gives 12 polygons in the first loops and 4 in the
// closing fan.
void shell(float r, int32_t segments)
{
    for (int32_t i = 1; i < segments; i++)
        for (int32_t j = 0; j < segments; j++) {
            const tcorner a = spherepoint(r, segments, i, j);
            const tcorner b = spherepoint(r, segments, i, j - 1);
            const tcorner c = spherepoint(r, segments, i - 1, j - 1);
            // Ring 0 is a single point at the pole, where a fourth corner would coincide with c.
            if (i == 1)
                polygon(zt_renderkind_twosided, {a, b, c});
            else
                polygon(zt_renderkind_twosided, {a, b, c, spherepoint(r, segments, i - 1, j)});
        }
    // The loop above ends at ring segments - 1; this fan closes the gap to the opposite pole.
    for (int32_t j = 0; j < segments; j++)
        polygon(zt_renderkind_twosided, {spherepoint(r, segments, segments - 1, j),
                                         spherepoint(r, segments, segments - 1, j + 1),
                                         spherepoint(r, segments, segments, j + 1)});
}

const zt_teng3dmatrix* camera(int line) { return zt_vek_requiredargument<zt_teng3dmatrix>(0, kFile, line); }
float f(int index) { return zt_vek_argumentfloat(index); }
int i(int index) { return zt_vek_argumentint(index); }

int zt_gfog_ginstall() { return zt_vek_ginstallbinding(zt_fog_ginstall, kFile, __LINE__); }

int zt_gfog_display()
{
    zt_fog_display(i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7));
    return 0;
}

// Scripts pass the matrix, six floats, then five integers, while the drawing functions take the
// integers first.
template <void (*Box)(const zt_teng3dmatrix*, int32_t, int32_t, int32_t, int32_t, int32_t, float, float, float, float,
                      float, float)>
int box()
{
    if (const zt_teng3dmatrix* m = camera(__LINE__))
        Box(m, i(7), i(8), i(9), i(10), i(11), f(1), f(2), f(3), f(4), f(5), f(6));
    return 0;
}

int zt_gfog_displaysphere()
{
    if (const zt_teng3dmatrix* m = camera(__LINE__))
        zt_fog_displaysphere(m, i(5), i(6), i(7), i(8), i(9), i(10), f(1), f(2), f(3), f(4));
    return 0;
}
} // namespace

void zt_fog_display(int32_t count, int32_t alpha, int32_t alphastep, int32_t depth, int32_t depthstep, int32_t red,
                    int32_t green, int32_t blue)
{
    if (count <= 0 || alpha <= 0)
        return;
    int32_t a = alpha;
    for (int32_t layer = 0; layer < count; layer++) {
        // The step is added before drawing: alpha 100 with step 60 draws 160, 220 and 280 cut to
        // 255, then stops. A sum of exactly 255 does not stop the stack.
        a += alphastep;
        const bool last = a > 255;
        if (last)
            a = 255;
        const float z = static_cast<float>(depth + layer * depthstep);
        shader(a, red, green, blue);
        polygon(zt_renderkind_screen, {{0.0f, 0.0f, z}, {0.0f, 256.0f, z}, {256.0f, 256.0f, z}, {256.0f, 0.0f, z}});
        if (last)
            break;
    }
}

void zt_fog_displayboxx(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz)
{
    slices(camera, count, alpha, red, green, blue, cx, cy, cz, hx, [&](float x) {
        polygon(zt_renderkind_twosided, {{x, -hy, -hz}, {x, hy, -hz}, {x, hy, hz}, {x, -hy, hz}});
    });
}

void zt_fog_displayboxy(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz)
{
    slices(camera, count, alpha, red, green, blue, cx, cy, cz, hy, [&](float y) {
        polygon(zt_renderkind_twosided, {{-hx, y, -hz}, {hx, y, -hz}, {hx, y, hz}, {-hx, y, hz}});
    });
}

void zt_fog_displayboxz(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz)
{
    slices(camera, count, alpha, red, green, blue, cx, cy, cz, hz, [&](float z) {
        polygon(zt_renderkind_twosided, {{-hx, -hy, z}, {-hx, hy, z}, {hx, hy, z}, {hx, -hy, z}});
    });
}

void zt_fog_displaysphere(const zt_teng3dmatrix* camera, int32_t shells, int32_t alpha, int32_t segments, int32_t red,
                          int32_t green, int32_t blue, float cx, float cy, float cz, float radius)
{
    // Segments below 1 would divide by zero: they draw nothing.
    if (camera == nullptr || shells <= 0 || alpha <= 0 || segments < 1)
        return;
    zt_render_camera(cx, cy, cz, camera);
    shader(alpha, red, green, blue);
    float r = radius;
    // The bound of 1 can end the stack early: radius 3 with 6 shells draws 3, 2.5, 2 and 1.5.
    for (int32_t k = 0; k < shells && r > 1.0f; k++) {
        shell(r, segments);
        r -= radius / static_cast<float>(shells);
    }
}

int zt_fog_ginstall(zt_tvek* vekclass)
{
    // The three box entries instantiate one wrapper, so their script argument order must stay the
    // same.
    static const zt_tvekbinding bindings[] = {
        {"zt_fog_ginstall", zt_gfog_ginstall},
        {"zt_fog_display", zt_gfog_display},
        {"zt_fog_displayboxx", box<zt_fog_displayboxx>},
        {"zt_fog_displayboxy", box<zt_fog_displayboxy>},
        {"zt_fog_displayboxz", box<zt_fog_displayboxz>},
        {"zt_fog_displaysphere", zt_gfog_displaysphere},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
