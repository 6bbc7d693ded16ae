/*
 * Collects loose vertices in the shared array ptr_teng3d.clipb, counted by nbfreevertex, and hands
 * them as one polygon to zt_eng3d_renderpolygon. A caller resets the count, inserts the corners
 * and then renders; the 2D and 3D render calls do not clear the count themselves, so the next face
 * needs its own reset. The script wrappers read their arguments by position and go through the
 * same public functions. Apart from that, zt_eng3d_updatematerialanim moves the texture
 * coordinates of an already built face in place, using the small animation rules defined before
 * it.
 */
#include "engine/render3d/zt_eng3dface.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/image/zt_material3drecord.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dclip.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// The 2D and 3D forms and the sprite all append here, so they share one vertex list; whether the
// coordinates mean screen or world space is decided only by the render call that follows.
void insert(const float* u, const float* v, float x, float y, float z, float red, float green, float blue)
{
    auto& e = ptr_teng3d;
    // The count is shared state, so both ends are checked before it serves as an index; a full
    // list drops the vertex and leaves the count as it is.
    if (e.nbfreevertex < 0 || e.nbfreevertex >= ZT_ENG3D_MAXVERTEX)
        return;
    zt_teng3dpoint& p = e.clipb[e.nbfreevertex++];
    p = {x, y, z, red, green, blue, {}, {}, nullptr};
    // Every channel is read, however many are rendered later, so a non-null u or v must hold
    // ZT_ENG3D_CHANNELS floats.
    for (int c = 0; c < ZT_ENG3D_CHANNELS; c++) {
        p.u[c] = u != nullptr ? u[c] : 0.0f;
        p.v[c] = v != nullptr ? v[c] : 0.0f;
    }
}

// The shading of the channels, or false when an array is missing or there is no channel.
bool shading(int32_t channels, const int32_t* materials, const int32_t* alphas, const int32_t* reds,
             const int32_t* greens, const int32_t* blues, const int32_t* modes, zt_teng3dshade* shade)
{
    // All arrays are checked before anything is written, so a false result leaves shade untouched.
    if (channels < 1 || materials == nullptr || alphas == nullptr || reds == nullptr || greens == nullptr ||
        blues == nullptr || modes == nullptr)
        return false;
    // Extra channels are cut off rather than refused. Each array needs at least as many entries as
    // the clamped count.
    shade->nbchannel = channels > ZT_ENG3D_CHANNELS ? ZT_ENG3D_CHANNELS : channels;
    for (int c = 0; c < shade->nbchannel; c++) {
        shade->material[c] = zt_eng3d_getloadedmaterial(materials[c]);
        shade->alpha[c] = alphas[c];
        shade->red[c] = reds[c];
        shade->green[c] = greens[c];
        shade->blue[c] = blues[c];
        shade->mode[c] = modes[c];
    }
    return true;
}

// The animation rules, on plain texture units.
struct tcoordinate
{
    float u;
    float v;
};

// Shifts come from three masked bits, so the result runs from 1 to 128.
int32_t power(int32_t shift) { return 1 << shift; }

// An offset in texture units that wraps below 256: the mask keeps 24 bits, and 16 of them are the
// fraction. With t = 65536, shift 1 gives 1.0 and shift 3 gives 4.0, so each step of the shift
// doubles the speed. The shift must be at least 1, as the code shifts by one less; animate skips
// the call for 0.
float scroll(int32_t t, int32_t shift)
{
    const uint32_t moved = (static_cast<uint32_t>(t) << (shift - 1)) & 0xFFFFFF;
    return static_cast<float>(moved) / 65536.0f;
}

// Swings the coordinate around its place by at most the given amplitudes. The phase mixes position
// and time, so neighbouring points move out of step; a phaseshift one higher halves the speed.
tcoordinate wobble(tcoordinate c, int32_t phaseshift, float amplitudeu, float amplitudev, int32_t t)
{
    // Both angles are taken from the incoming coordinates before u changes, so the new u does not
    // leak into the shift of v.
    const int32_t su = 16 * zt_str_floattoint(c.u);
    const int32_t sv = 16 * zt_str_floattoint(c.v);
    const int32_t phase = static_cast<int32_t>((static_cast<uint32_t>(su) + static_cast<uint32_t>(sv) +
                                                static_cast<uint32_t>(t >> phaseshift)) &
                                               ZT_ENG3D_ANGLEMASK);
    c.u += amplitudeu * zt_eng3d_getfcos(su) * zt_eng3d_getfcos(phase);
    c.v += amplitudev * zt_eng3d_getfcos(sv) * zt_eng3d_getfsin(phase);
    return c;
}

// Applies one material's rule to one coordinate pair at time t. Only the low three bits of each
// block size count, and they act as shifts: block edges for the block animation, speeds for
// scrolling, amplitudes for the wave. Unknown types return the pair unchanged.
tcoordinate animate(tcoordinate c, const zt_tmaterial3d& m, int32_t t)
{
    const int32_t a = m.blocksizex & 7;
    const int32_t b = m.blocksizey & 7;
    switch (m.animationtype) {
    case ZT_MATERIAL3D_BLOCK: {
        if (a == 0)
            return c;
        // The texture is a grid of nu by nv blocks, played row by row, one block for each 65536 of
        // t. With a = b = 6 there are 4 by 4 blocks; at t = 5 * 65536, k is 5, which is column 1,
        // row 1, and u = 10 becomes 10 + 64 = 74.
        const uint32_t nu = 256u >> a;
        const uint32_t nv = 256u >> b;
        const uint32_t k = (static_cast<uint32_t>(t) >> 16) % (nu * nv);
        const int32_t column = static_cast<int32_t>(k % nu);
        const int32_t row = static_cast<int32_t>(k / nu);
        // The mask keeps the position inside a block, whatever block the face was mapped to, and
        // the column then picks the block to show. The fraction of u is lost on the way.
        c.u = static_cast<float>(((zt_str_floattoint(c.u) & (power(a) - 1)) + column * power(a)) & 255);
        if (b != 0)
            c.v = static_cast<float>(((zt_str_floattoint(c.v) & (power(b) - 1)) + row * power(b)) & 255);
        return c;
    }
    case ZT_MATERIAL3D_SCROLL:
        // Scrolling with both shifts zero has no direction to move in and becomes a slow wobble of
        // 32 units; otherwise it behaves exactly like the texture type below.
        if (a == 0 && b == 0)
            return wobble(c, 13, 32.0f, 32.0f, t);
        [[fallthrough]];
    case ZT_MATERIAL3D_TEXTURE:
        if (a != 0)
            c.u += scroll(t, a);
        if (b != 0)
            c.v += scroll(t, b);
        return c;
    case ZT_MATERIAL3D_WAVE:
        // A zero shift still gives an amplitude of 1, not a standstill.
        return wobble(c, 12, static_cast<float>(power(a)), static_cast<float>(power(b)), t);
    default: return c;
    }
}

// Reads six consecutive pointers in the order material, alpha, red, green, blue, mode. Nulls pass
// through here and are turned away by shading.
void zt_eng3d_renderfaceargs(int first, const int32_t** arrays)
{
    for (int k = 0; k < 6; k++)
        arrays[k] = static_cast<const int32_t*>(zt_vek_argumentvoid(first + k));
}

int zt_geng3d_resetrenderface()
{
    zt_eng3d_resetrenderface();
    return 0;
}

// Binding entries take no arguments, so the target is a template parameter and each public insert
// function gets its own wrapper. Arguments 0 to 5 are position and colour, 6 and 7 the u and v
// arrays.
template <void (*Insert)(const float*, const float*, float, float, float, float, float, float)>
int insertface()
{
    Insert(static_cast<const float*>(zt_vek_argumentvoid(6)), static_cast<const float*>(zt_vek_argumentvoid(7)),
           zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
           zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    return 0;
}

template <void (*Insert)(const float*, const float*, float, float, float, float, float, float)>
int insertsimpleface()
{
    // The one number goes to channel 0; the rest of the array is zero-initialised.
    const float u[ZT_ENG3D_CHANNELS] = {zt_vek_argumentfloat(6)};
    const float v[ZT_ENG3D_CHANNELS] = {zt_vek_argumentfloat(7)};
    Insert(u, v, zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
           zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    return 0;
}

int zt_geng3d_renderface2d()
{
    const int32_t* a[6];
    zt_eng3d_renderfaceargs(1, a);
    zt_eng3d_renderface2d(zt_vek_argumentint(0), a[0], a[1], a[2], a[3], a[4], a[5]);
    return 0;
}

int zt_geng3d_renderface3d()
{
    const int32_t* a[6];
    zt_eng3d_renderfaceargs(5, a);
    // Argument order: channel count, camera position (1 to 3), matrix (4), the six arrays (5 to
    // 10), options (11).
    zt_eng3d_renderface3d(zt_vek_argumentint(0), static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(4)), a[0],
                          a[1], a[2], a[3], a[4], a[5], zt_vek_argumentint(11), zt_vek_argumentfloat(1),
                          zt_vek_argumentfloat(2), zt_vek_argumentfloat(3));
    return 0;
}

// The one-channel forms: material, alpha, red, green, blue, mode from argument first on.
struct tsimple
{
    int32_t value[6];
    explicit tsimple(int first)
    {
        for (int k = 0; k < 6; k++)
            value[k] = zt_vek_argumentint(first + k);
    }
};

int zt_geng3d_rendersimpleface2d()
{
    const tsimple s(0);
    const int32_t* v = s.value;
    // Each pointer serves as an array of one entry, which is enough because the channel count is
    // 1.
    zt_eng3d_renderface2d(1, v, v + 1, v + 2, v + 3, v + 4, v + 5);
    return 0;
}

int zt_geng3d_rendersimpleface3d()
{
    const tsimple s(4);
    const int32_t* v = s.value;
    zt_eng3d_renderface3d(1, static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3)), v, v + 1, v + 2, v + 3,
                          v + 4, v + 5, zt_vek_argumentint(10), zt_vek_argumentfloat(0), zt_vek_argumentfloat(1),
                          zt_vek_argumentfloat(2));
    return 0;
}

int zt_geng3d_rendersprite()
{
    zt_eng3d_rendersprite(zt_vek_argumentint(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                          zt_vek_argumentfloat(3), zt_vek_argumentfloat(4), zt_vek_argumentfloat(5),
                          zt_vek_argumentint(6), zt_vek_argumentint(7), zt_vek_argumentint(8), zt_vek_argumentint(9),
                          zt_vek_argumentint(10));
    return 0;
}
} // namespace

void zt_eng3d_insertrenderface2d(const float* u, const float* v, float x, float y, float z, float red, float green,
                                 float blue)
{
    insert(u, v, x, y, z, red, green, blue);
}

void zt_eng3d_insertrenderface3d(const float* u, const float* v, float x, float y, float z, float red, float green,
                                 float blue)
{
    insert(u, v, x, y, z, red, green, blue);
}

void zt_eng3d_resetrenderface() { ptr_teng3d.nbfreevertex = 0; }

void zt_eng3d_renderface2d(int32_t channels, const int32_t* materials, const int32_t* alphas, const int32_t* reds,
                           const int32_t* greens, const int32_t* blues, const int32_t* modes)
{
    // The polygon points at the shared vertex list, so nothing may insert or reset until the
    // render call returns.
    zt_teng3dpolygon polygon{};
    if (!shading(channels, materials, alphas, reds, greens, blues, modes, &polygon.shade))
        return;
    polygon.vertex = ptr_teng3d.clipb;
    polygon.count = ptr_teng3d.nbfreevertex;
    polygon.screen = true;
    zt_eng3d_renderpolygon(polygon);
}

void zt_eng3d_renderface3d(int32_t channels, const zt_teng3dmatrix* camera, const int32_t* materials,
                           const int32_t* alphas, const int32_t* reds, const int32_t* greens, const int32_t* blues,
                           const int32_t* modes, int32_t options, float cx, float cy, float cz)
{
    zt_teng3dpolygon polygon{};
    if (camera == nullptr || !shading(channels, materials, alphas, reds, greens, blues, modes, &polygon.shade))
        return;
    polygon.vertex = ptr_teng3d.clipb;
    polygon.count = ptr_teng3d.nbfreevertex;
    // Culling is on unless the two-sided bit is set: options 0 culls, 1 does not, 3 draws both
    // sides and sets oriented as well.
    polygon.oriented = (options & ZT_ENG3D_ORIENTED) != 0;
    polygon.cull = (options & ZT_ENG3D_TWOSIDED) == 0;
    polygon.matrix = *camera;
    polygon.camerax = cx;
    polygon.cameray = cy;
    polygon.cameraz = cz;
    zt_eng3d_renderpolygon(polygon);
}

void zt_eng3d_rendersprite(int32_t material, float x, float y, float z, float width, float height, int32_t alpha,
                           int32_t red, int32_t green, int32_t blue, int32_t mode)
{
    // Half extents around the centre: width 64 at x = 128 spans 96 to 160.
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    const float u[4][ZT_ENG3D_CHANNELS] = {{0.0f}, {255.0f}, {255.0f}, {0.0f}};
    const float v[4][ZT_ENG3D_CHANNELS] = {{255.0f}, {255.0f}, {0.0f}, {0.0f}};
    // Drops whatever vertices the caller had collected, since the sprite uses the same list.
    zt_eng3d_resetrenderface();
    insert(u[0], v[0], x - w, y + h, z, 255.0f, 255.0f, 255.0f);
    insert(u[1], v[1], x + w, y + h, z, 255.0f, 255.0f, 255.0f);
    insert(u[2], v[2], x + w, y - h, z, 255.0f, 255.0f, 255.0f);
    insert(u[3], v[3], x - w, y - h, z, 255.0f, 255.0f, 255.0f);
    zt_eng3d_renderface2d(1, &material, &alpha, &red, &green, &blue, &mode);
}

// The screen-space points hold coordinates multiplied by 65536 / depth (z = 1 / depth): the
// rules see the plain texture units on every path.
void zt_eng3d_updatematerialanim(zt_teng3dface* face, const zt_tmaterial3d* material, int32_t frame, int32_t c)
{
    if (face == nullptr || material == nullptr || c < 0 || c >= ZT_ENG3D_CHANNELS)
        return;
    // Multiplied as unsigned, so a long-running frame counter wraps round instead of overflowing a
    // signed value.
    const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(frame) * static_cast<uint32_t>(material->animationspeed));
    // With neither flag set the points are already projected and must be divided back first. At
    // depth 1024 the factor is 65536 / 1024 = 64, so a stored u of 640 is 10 texture units.
    const bool screen = (ptr_teng3d.flag & (ZT_ENG3D_VIEWVERTEX | ZT_ENG3D_BACKENDCLIP)) == 0;
    zt_teng3dpoint* p = face->firstpoint;
    for (int i = 0; i < face->nbpoint && p != nullptr; i++, p = p->next) {
        const float factor = screen ? p->z * 65536.0f : 1.0f;
        tcoordinate coordinate{p->u[c], p->v[c]};
        if (screen)
            coordinate = {coordinate.u / factor, coordinate.v / factor};
        coordinate = animate(coordinate, *material, t);
        // The factor goes back on so that the point keeps its projected form. The rewrite is in
        // place, so running it twice on the same points would apply the animation twice.
        p->u[c] = screen ? coordinate.u * factor : coordinate.u;
        p->v[c] = screen ? coordinate.v * factor : coordinate.v;
    }
}

int zt_eng3dface_ginstall(zt_tvek* vekclass)
{
    // The table is static and outlives the call. The 2D and 3D insert names are separate template
    // instances.
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_resetrenderface", zt_geng3d_resetrenderface},
        {"zt_eng3d_insertrenderface2d", insertface<zt_eng3d_insertrenderface2d>},
        {"zt_eng3d_insertrenderface3d", insertface<zt_eng3d_insertrenderface3d>},
        {"zt_eng3d_renderface2d", zt_geng3d_renderface2d},
        {"zt_eng3d_renderface3d", zt_geng3d_renderface3d},
        {"zt_eng3d_insertrendersimpleface2d", insertsimpleface<zt_eng3d_insertrenderface2d>},
        {"zt_eng3d_insertrendersimpleface3d", insertsimpleface<zt_eng3d_insertrenderface3d>},
        {"zt_eng3d_rendersimpleface2d", zt_geng3d_rendersimpleface2d},
        {"zt_eng3d_rendersimpleface3d", zt_geng3d_rendersimpleface3d},
        {"zt_eng3d_rendersprite", zt_geng3d_rendersprite},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
