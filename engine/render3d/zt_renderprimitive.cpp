/*
 * Draws each shape as a series of separate polygons, each opened with a begin call, fed its
 * corners and closed with an end call; no shape data is kept here between calls. Textured corners
 * go through one helper, which sends position and white colour first and the texture coordinates
 * after. The point marker is only a sprite with converted units, the sphere is computed from
 * angles, and the box comes from a table of corner signs. Sphere and box faces all list their
 * corners in the same turning sense seen from outside, which one-sided drawing relies on.
 */
#include "engine/render3d/zt_renderprimitive.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_render.hpp"

namespace {
constexpr float kFull = 255.0f;

void corner(float x, float y, float z, float u, float v)
{
    zt_render_vertex(x, y, z, kFull, kFull, kFull);
    zt_render_mapchannel(u, v);
}

// Point (ring, column) of the sphere and its texture coordinates.
struct tspherepoint
{
    float x;
    float y;
    float z;
    float u;
    float v;
};

// Rings cover half a turn (4096 units) from the +y pole, columns a full turn (8192): with n = 4,
// ring 1 is angle 1024 and column 1 is angle 2048. The sphere asks for column -1; its angle is
// masked but its u is not, so u is -63.75 and runs on evenly to 0 at column 0.
tspherepoint spherepoint(float x, float y, float z, float r, int32_t n, int32_t ring, int32_t column)
{
    const float fn = static_cast<float>(n);
    const int32_t a = zt_str_floattoint(4096.0f * (static_cast<float>(ring) / fn)) & ZT_ENG3D_ANGLEMASK;
    const int32_t b = zt_str_floattoint(8192.0f * (static_cast<float>(column) / fn)) & ZT_ENG3D_ANGLEMASK;
    const float sa = zt_eng3d_getfsin(a);
    return {x + r * zt_eng3d_getfcos(b) * sa, y + r * zt_eng3d_getfcos(a), z + r * zt_eng3d_getfsin(b) * sa,
            kFull * static_cast<float>(column) / fn, kFull * static_cast<float>(ring) / fn};
}

void spherecorner(const tspherepoint& p) { corner(p.x, p.y, p.z, p.u, p.v); }
} // namespace

void zt_render_point(float x, float y, float z)
{
    // Converts pixels to sprite units: in a rectangle 320 pixels wide, an offset of 160 becomes
    // 128 and the side of 1.25 pixels becomes 1.
    const auto& e = ptr_teng3d;
    const float w = e.fxmax - e.fxmin;
    const float h = e.fymax - e.fymin;
    zt_render_sprite((x - e.fxmin) * 256.0f / w, (y - e.fymin) * 256.0f / h, z, 1.25f * 256.0f / w,
                     1.25f * 256.0f / h);
}

void zt_render_sprite(float x, float y, float z, float width, float height)
{
    const float a = width * 0.5f;
    const float b = height * 0.5f;
    zt_render_begin(zt_renderkind_screen);
    corner(x - a, y + b, z, 0.0f, kFull);
    corner(x + a, y + b, z, kFull, kFull);
    corner(x + a, y - b, z, kFull, 0.0f);
    corner(x - a, y - b, z, 0.0f, 0.0f);
    zt_render_end();
}

void zt_render_line(int32_t kind, float x1, float y1, float z1, float x2, float y2, float z2)
{
    zt_render_begin(kind);
    zt_render_vertex(x1, y1, z1, kFull, kFull, kFull);
    zt_render_vertex(x2, y2, z2, kFull, kFull, kFull);
    // The end point is sent twice, giving the polygon three corners but no area.
    zt_render_vertex(x2, y2, z2, kFull, kFull, kFull);
    zt_render_end();
}

void zt_render_sphere(float x, float y, float z, float radius, int32_t segments)
{
    const int32_t n = segments < 3 ? 3 : segments;
    auto point = [&](int32_t ring, int32_t column) { return spherepoint(x, y, z, radius, n, ring, column); };
    for (int32_t i = 1; i < n; i++)
        for (int32_t j = 0; j < n; j++) {
            zt_render_begin(zt_renderkind_onesided);
            spherecorner(point(i, j));
            spherecorner(point(i, j - 1));
            spherecorner(point(i - 1, j - 1));
            // Ring 0 is the pole, where every column is the same point, so the first band uses
            // triangles.
            if (i >= 2)
                spherecorner(point(i - 1, j));
            zt_render_end();
        }
    // The last band closes on the opposite pole with triangles; they step to column j + 1 instead
    // of j - 1 to keep the turning sense of the faces above.
    for (int32_t j = 0; j < n; j++) {
        zt_render_begin(zt_renderkind_onesided);
        spherecorner(point(n - 1, j));
        spherecorner(point(n - 1, j + 1));
        spherecorner(point(n, j + 1));
        zt_render_end();
    }
}

void zt_render_box(float x, float y, float z, float halfx, float halfy, float halfz)
{
    // Corner signs of each quad, in vertex order.
    static const int8_t kQuads[6][4][3] = {
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},
        {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},     {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}},
    };
    static const float kTexture[4][2] = {{0.0f, kFull}, {kFull, kFull}, {kFull, 0.0f}, {0.0f, 0.0f}};
    // Reordering a quad's corners would turn its face inwards and shift its texture, since
    // kTexture is matched by corner index.
    for (const auto& quad : kQuads) {
        zt_render_begin(zt_renderkind_onesided);
        for (int k = 0; k < 4; k++)
            corner(x + quad[k][0] * halfx, y + quad[k][1] * halfy, z + quad[k][2] * halfz, kTexture[k][0],
                   kTexture[k][1]);
        zt_render_end();
    }
}
