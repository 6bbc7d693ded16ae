// Baked vertex lighting: the editing tools that bake ambient, omni and radiosity light into the
// corners' baked colours, and the per-frame lights that add to the run-time colours of the
// objects they reach until the next reset.
#include <cmath>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dvec3.hpp"
#include "engine/render3d/zt_eng3dvisibility.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"

// Two kinds of light go into the corners' colours. The baking functions run through bakeomni,
// bakeobject and bakecorner and add to the colour kept in color, measuring from the posed points,
// so the scene has to be posed before they are called. The run-time functions write colordst
// instead and mark the objects they change with ZT_OBJ3D_DYNAMICLIGHT. The static variants put the
// light and camera in this shared variable, which the octree callbacks read and in which they
// report whether anything was lit, so only one such run can be active at a time.
zt_tscn3daddomnicb ptr_tscn3daddomnicb;

namespace {
using zt_eng3dvec::vec3;

constexpr const char kFile[] = "zt_scn3dlight.cpp";
constexpr int kProgressFull = 256;
constexpr int32_t kFullChannel = 255;
// bakeomni does nothing below this radius, which also keeps the falloff's division by the radius
// away from zero.
constexpr float kMinBakedRadius = 0.1f;
constexpr uint32_t kPointNormals =
    ZT_OBJ3D_FORCENORMAL | ZT_OBJ3D_ENVLIGHT | ZT_OBJ3D_ENVMAP | ZT_OBJ3D_REFMAP | ZT_OBJ3D_ABSMAP;

vec3 at(const float* v) { return {v[0], v[1], v[2]}; }
vec3 at(const zt_tobj3dpoint& p) { return {p.x, p.y, p.z}; }
float length(vec3 v) { return std::sqrt(zt_eng3dvec::dot(v, v)); }

// The value is taken in 64 bits so that callers can add or multiply before the clamp without
// overflowing: 200 + 100 gives 255, and 50 - 80 gives 0.
uint8_t clampchannel(int64_t value)
{
    if (value < 0)
        return 0;
    return static_cast<uint8_t>(value > kFullChannel ? kFullChannel : value);
}

// Adds to red, green and blue of a colour (alpha, red, green, blue), each held to 0..255.
void addcolour(uint8_t* colour, const int32_t* add)
{
    for (int c = 0; c < 3; c++)
        colour[c + 1] = clampchannel(int64_t(colour[c + 1]) + add[c]);
}

bool hidden(const zt_tobj3d& obj) { return (obj.flag & ZT_OBJ3D_HIDE) != 0; }

// The bounding sphere's centre as the last pose placed it, and as stored.
vec3 posedcentre(const zt_tobj3d& obj) { return at(obj.sphereposdst) + at(obj.posdst); }
vec3 storedcentre(const zt_tobj3d& obj) { return at(obj.pos) + at(obj.spherepos); }

// The run-time lights' sphere test, in squares.
bool reaches(vec3 centre, float sphere, vec3 light, float radius)
{
    // Comparing squares avoids a root. With a radius of 10 and a sphere of 5, a distance of 14
    // passes (196 < 225), while spheres that just touch at 15 do not.
    const vec3 d = centre - light;
    const float reach = radius + sphere;
    return zt_eng3dvec::dot(d, d) < reach * reach;
}

// Where an object's corners stand: a block of points and an offset added to each.
struct tpoints
{
    const zt_tobj3dpoint* point;
    int32_t count;
    vec3 offset;

    // A negative count is treated as zero. The index operator below makes no check of its own, so
    // an index that has not been validated must pass through here first.
    bool has(uint32_t index) const { return point != nullptr && index < uint32_t(count > 0 ? count : 0); }
    vec3 operator[](uint32_t index) const { return at(point[index]) + offset; }
};

tpoints posed(const zt_tobj3d& obj) { return {obj.pointdst3d, obj.nbpointdst, {0.0f, 0.0f, 0.0f}}; }
// Stored points are relative to the object's position, so it is added as the offset; posed points
// are used as they stand.
tpoints stored(const zt_tobj3d& obj) { return {obj.pointsrc3d, obj.nbpoint, at(obj.pos)}; }

// The rotated point normals of an object that keeps point normals and has one for every point
// of the block; null otherwise.
const zt_tobj3dpoint* rotatednormals(const zt_tobj3d& obj, const tpoints& points)
{
    // Requiring a normal for each point of the block means that an index accepted by tpoints::has
    // is also valid in the normal array.
    if ((obj.flag & kPointNormals) == 0 || obj.normaldst == nullptr || obj.nbnormaldst < points.count)
        return nullptr;
    return obj.normaldst;
}

// A progress window over a long operation, refreshed only when its value changes.
class tprogress
{
public:
    // The text pointer is kept, not copied, and the destructor uses it again, so the text must
    // outlive this object; callers holding it in a local array declare that array first.
    explicit tprogress(const char* text) : mText(text), mWindow(zt_winbox_installprogress(-1, -1))
    {
        zt_winbox_progress(mWindow, mText, 2, 0);
    }
    ~tprogress()
    {
        zt_winbox_progress(mWindow, mText, 2, kProgressFull);
        zt_winbox_uninstallprogress(mWindow);
    }
    // The destructor uninstalls the window, so a copy would uninstall it a second time.
    tprogress(const tprogress&) = delete;
    tprogress& operator=(const tprogress&) = delete;

    void show(int64_t done, int64_t total)
    {
        // The product is formed in 64 bits. Step 3 of 12 gives 3 * 256 / 12 = 64, and a total of
        // zero or less shows 0 instead of dividing.
        const int value = total > 0 ? int(done * kProgressFull / total) : 0;
        if (value == mValue)
            return;
        mValue = value;
        zt_winbox_progress(mWindow, mText, 2, value);
    }

private:
    const char* mText;
    zt_twbwindow* mWindow;
    int mValue = 0;
};

// ---------------------------------------------------------------------------------------------
// Baking.

struct tbakedomni
{
    vec3 light;
    float radius;
    float colour[3];
    bool raytrace;
    // Read only when raytrace is set; bakeomni leaves it at 0 otherwise.
    float weldingsize;
};

// For every corner, the first face whose corners include it, -1 for none; the faces are laid
// last to first so that the first one wins. Freed by the caller; null without corners.
int32_t* cornerfaces(const zt_tobj3d& obj)
{
    if (obj.nbpointface <= 0)
        return nullptr;
    const uint32_t count = uint32_t(obj.nbpointface);
    auto* face = static_cast<int32_t*>(zt_mem_allocdebug(count * sizeof(int32_t), kFile, __LINE__));
    if (face == nullptr)
        return nullptr;
    for (uint32_t k = 0; k < count; k++)
        face[k] = -1;
    // If faces 2 and 5 both include corner 7, 5 is written first and then replaced by 2. The range
    // is computed in 64 bits so that first + count cannot wrap, and the test against count ignores
    // the part of a face that lies beyond the corner block.
    for (int32_t f = obj.nbface - 1; f >= 0; f--) {
        const uint64_t first = obj.face[f].firstpointface;
        const uint64_t end = first + obj.face[f].nbpointface;
        for (uint64_t k = first; k < end && k < count; k++)
            face[k] = f;
    }
    return face;
}

// The normal the ray-traced light shades with: (p1 - p0) x (p2 - p1) of the face's first three
// posed points; zero for a face without three readable corners.
vec3 posedfacenormal(const zt_tobj3d& obj, const zt_tobj3dface& face)
{
    const zt_tobj3dpointface* c = zt_obj3d_getfacecorners(&obj, &face, obj.nbpointdst);
    vec3 n = {0.0f, 0.0f, 0.0f};
    if (c == nullptr || face.nbpointface < 3 || obj.pointdst3d == nullptr)
        return n;
    const vec3 p0 = at(obj.pointdst3d[c[0].point]), p1 = at(obj.pointdst3d[c[1].point]),
               p2 = at(obj.pointdst3d[c[2].point]);
    zt_eng3d_getcrossproduct(&n.x, &n.y, &n.z, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
    return n;
}

// The face must not be -1, which bakecorner checks before calling. Ray-traced light uses one flat
// normal for the whole face; otherwise the normal is asked for by the corner's place within its
// face, so corner 14 of a face starting at 12 is passed as 2.
vec3 cornernormal(const zt_tobj3d& obj, int32_t face, int32_t corner, bool raytrace)
{
    const zt_tobj3dface& f = obj.face[face];
    if (raytrace)
        return zt_eng3dvec::normalized(posedfacenormal(obj, f));
    vec3 n;
    zt_obj3d_getnormalfacepoint(&obj, face, corner - int32_t(f.firstpointface), &n.x, &n.y, &n.z);
    return zt_eng3dvec::normalized(n);
}

// A corner is in shadow when the ray from the light meets a face farther than the welding size
// from the corner (its own faces end the ray at the corner).
bool shadowed(zt_tscn3d* scene, vec3 light, vec3 p, float weldingsize)
{
    // The test moves end to where the ray stopped, so the corner's own position has to stay in p
    // for the comparison. With a welding size of 0.1, a hit 0.05 from the corner leaves it lit and
    // a hit 3 units away shadows it.
    vec3 end = p, n;
    int32_t object = -1, face = 0;
    if (zt_scn3d_testcol3dcylinderdst(scene, 0, &end.x, &end.y, &end.z, &object, &face, &n.x, &n.y, &n.z, light.x,
                                      light.y, light.z, 0.0f) == 0)
        return false;
    return length(end - p) >= weldingsize;
}

// The light one corner receives, scaled by the cosine to its normal (halved on simple-light
// objects); a corner no face holds takes it whole.
void bakecorner(zt_tscn3d* scene, zt_tobj3d& obj, int32_t corner, int32_t face, const tbakedomni& omni)
{
    zt_tobj3dpointface& c = obj.pointface[corner];
    const tpoints points = posed(obj);
    if (!points.has(c.point))
        return;
    const vec3 p = points[c.point];
    const float d = length(omni.light - p);
    // Written as a negated less-than so that a distance that is not a number is rejected too. At
    // exactly the radius the falloff would be zero anyway.
    if (!(d < omni.radius))
        return;
    // The ray is traced only after the distance test, because it is by far the dearer check and
    // most useful on corners the light can reach.
    if (omni.raytrace && shadowed(scene, omni.light, p, omni.weldingsize))
        return;
    float scale = 1.0f;
    // Simple-light objects ignore their normals altogether, so corners facing away from the light
    // are lit as well.
    if ((obj.flag & ZT_OBJ3D_SIMPLELIGHT) != 0) {
        scale = 0.5f;
    } else if (face >= 0) {
        scale = zt_eng3dvec::dot(cornernormal(obj, face, corner, omni.raytrace),
                                 zt_eng3dvec::normalized(omni.light - p));
        if (!(scale > 0.0f))
            return;
    }
    for (int ch = 0; ch < 3; ch++) {
        // Linear falloff: a channel of 200 at distance 4 in a radius of 10 gives 200 - 80 = 120,
        // and a cosine of 0.5 makes that 60.
        const float add = (omni.colour[ch] - omni.colour[ch] * d / omni.radius) * scale;
        // The result is added to what earlier bakes left, so repeated calls accumulate. Whatever
        // is cut off at 255 is lost and cannot be recovered by a later darkening.
        c.color[ch + 1] = clampchannel(int64_t(c.color[ch + 1]) + zt_str_floattoint(add));
    }
}

// 1 when the object's posed sphere reaches the light, its corners then lit.
int bakeobject(zt_tscn3d* scene, zt_tobj3d& obj, const tbakedomni& omni)
{
    if (length(posedcentre(obj) - omni.light) > obj.sphere + omni.radius)
        return 0;
    // The face table is built once per object and per light, so that bakecorner need not search
    // the faces for each corner. The result below is 1 even when the table is null or no corner
    // received light, since it reports only the sphere test.
    int32_t* face = cornerfaces(obj);
    if (face != nullptr) {
        for (int32_t k = 0; k < obj.nbpointface; k++)
            bakecorner(scene, obj, k, face[k], omni);
        zt_mem_deallocdebug(face, kFile, __LINE__);
    }
    return 1;
}

int bakeomni(zt_tscn3d* scene, const int32_t* colour, vec3 light, float radius, bool raytrace)
{
    // The negated comparison also turns away a radius that is not a number.
    if (scene == nullptr || !(radius >= kMinBakedRadius))
        return 0;
    const char* text = raytrace ? "Adding raytraced omni..." : "Adding omni...";
    zt_winbox_printconsol(text);
    tbakedomni omni = {light, radius, {}, raytrace, raytrace ? zt_eng3d_getweldingsize() : 0.0f};
    // Channels are held to 0..255 here, so a baked omni can only brighten; the run-time lights
    // accept negative colours and can darken.
    for (int c = 0; c < 3; c++)
        omni.colour[c] = float(clampchannel(colour[c]));
    tprogress progress(text);
    int lit = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        progress.show(i, scene->nbobj3d);
        // The call is always made, whatever lit already holds, so a first hit does not stop the
        // remaining objects from being baked. Hidden objects are baked too.
        lit |= bakeobject(scene, scene->obj3d[i], omni);
    }
    return lit;
}

// Every fan triangle (corners 0, k + 1, k + 2) of an opaque face of a shown object emits its
// corners' mean baked colour times the energy as an omni light from its centre, reaching
// radius factor x the square root of twice its area.
void emitobject(zt_tscn3d* scene, int32_t index, int raytrace, float radiusfactor, float energy)
{
    const zt_tobj3d& obj = scene->obj3d[index];
    // A hidden object emits nothing, although it still receives light from the others.
    if (hidden(obj))
        return;
    const tpoints points = stored(obj);
    for (int32_t f = 0; f < obj.nbface; f++) {
        const zt_tobj3dface& face = obj.face[f];
        const zt_tobj3dpointface* c = zt_obj3d_getfacecorners(&obj, &face, obj.nbpoint);
        if (c == nullptr || (face.flag & ZT_OBJ3D_FACESORTED) != 0 || obj.pointsrc3d == nullptr)
            continue;
        // A face with corners 0 to 3 yields the triangles 0, 1, 2 and 0, 2, 3; one with fewer than
        // three corners yields none.
        for (int32_t k = 0; k + 2 < face.nbpointface; k++) {
            const zt_tobj3dpointface* t[3] = {&c[0], &c[k + 1], &c[k + 2]};
            const vec3 sum = (points[t[0]->point] + points[t[1]->point]) + points[t[2]->point];
            // The object's offset is left out here because the cross product depends only on
            // differences between points; the centre does need it and takes it from sum.
            const vec3 s0 = at(obj.pointsrc3d[t[0]->point]), s1 = at(obj.pointsrc3d[t[1]->point]),
                       s2 = at(obj.pointsrc3d[t[2]->point]);
            vec3 n;
            zt_eng3d_getcrossproduct(&n.x, &n.y, &n.z, s0.x, s0.y, s0.z, s1.x, s1.y, s1.z, s2.x, s2.y, s2.z);
            int32_t colour[3];
            // Red values of 90, 120 and 150 with an energy of 0.5 give 360 * 0.5 / 3 = 60. The
            // baked colours are read as they are now, so light added by triangles handled earlier
            // in the same pass is emitted onward.
            for (int ch = 0; ch < 3; ch++)
                colour[ch] = zt_str_floattoint(
                    float((t[0]->color[ch + 1] + t[1]->color[ch + 1]) + t[2]->color[ch + 1]) * energy / 3.0f);
            // Skipping black triangles saves a run over the whole scene for each of them.
            if (colour[0] == 0 && colour[1] == 0 && colour[2] == 0)
                continue;
            const vec3 centre = {sum.x / 3.0f, sum.y / 3.0f, sum.z / 3.0f};
            // The length of the cross product is twice the triangle's area. Legs of 3 and 4 at a
            // right angle give 12, whose root is about 3.46, so a factor of 10 reaches about 34.6.
            // A triangle without area gets radius 0, which bakeomni turns away.
            bakeomni(scene, colour, centre, radiusfactor * std::sqrt(length(n)), raytrace != 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Run-time lights.

struct tomni
{
    float colour[3];
    vec3 light;
    float radius;
    bool exact; // full square root and division for objects without normals (the static lights)
};

// Adds colour x attenuation to a corner's run-time colour.
void addscaled(zt_tobj3dpointface& corner, const float* colour, float a)
{
    const int32_t add[3] = {zt_str_floattoint(colour[0] * a), zt_str_floattoint(colour[1] * a),
                            zt_str_floattoint(colour[2] * a)};
    addcolour(corner.colordst, add);
}

// An omni light on every corner of one object whose point lies within the radius.
void lightobject(zt_tobj3d& obj, const tpoints& points, const tomni& omni)
{
    const zt_tobj3dpoint* normal = rotatednormals(obj, points);
    // The radius must be above zero; the public functions return early otherwise.
    const float inv = 1.0f / omni.radius;
    const float r2 = omni.radius * omni.radius;
    for (int32_t k = 0; k < obj.nbpointface; k++) {
        zt_tobj3dpointface& c = obj.pointface[k];
        // This check covers the normal lookup below as well as the point.
        if (!points.has(c.point))
            continue;
        const vec3 v = omni.light - points[c.point];
        const float d2 = zt_eng3dvec::dot(v, v);
        if (!(d2 < r2))
            continue;
        float a;
        if (normal != nullptr) {
            const float d = zt_eng3d_fastsqrt(d2);
            // When the light stands exactly on the point there is no direction, so v stays zero,
            // the cosine is zero and the corner gets nothing. An object without point normals
            // would take the full colour there.
            const vec3 l = d != 0.0f ? vec3{v.x / d, v.y / d, v.z / d} : v;
            const float cosine = zt_eng3dvec::dot(l, at(normal[c.point]));
            if (!(cosine > 0.0f))
                continue;
            // With a radius of 20, a distance of 5 and a cosine of 0.8, the corner receives 0.8 *
            // 0.75 = 0.6 of the colour.
            a = cosine * (1.0f - d * inv);
        } else if (omni.exact) {
            a = 1.0f - std::sqrt(d2) / omni.radius;
        } else {
            a = 1.0f - inv * zt_eng3d_fastsqrt(d2);
        }
        // Near the edge of the radius the root can round so that the factor falls to zero or
        // below, which would otherwise subtract light.
        if (a > 0.0f)
            addscaled(c, omni.colour, a);
    }
}

tomni makeomni(int32_t red, int32_t green, int32_t blue, vec3 light, float radius, bool exact)
{
    return {{float(red), float(green), float(blue)}, light, radius, exact};
}

// ---------------------------------------------------------------------------------------------
// Culled lights of static sectors.

// The object an octree item names, null when it is not one of the scene's objects.
zt_tobj3d* sceneobject(zt_tscn3d* scene, void* item)
{
    if (scene->nbobj3d <= 0)
        return nullptr;
    // The index is worked out from the item's address and then checked by comparing addresses, so
    // a pointer outside the array or into the middle of an object is refused.
    const int32_t index = zt_array_getcellindex(scene->nbobj3d, scene->obj3d, sizeof(zt_tobj3d), item);
    return index >= 0 && index < scene->nbobj3d && &scene->obj3d[index] == item ? &scene->obj3d[index] : nullptr;
}

bool visible(const zt_tscn3daddomnicb& b, vec3 c, float radius)
{
    return (zt_eng3d_checkspherevisibility(b.cameramatrix, b.camerax, b.cameray, b.cameraz, c.x, c.y, c.z, radius) &
            ZT_ENG3D_VISIBLE) != 0;
}

// A node is entered when it can be seen and the light's sphere reaches its box.
int testnode(const zt_tscn3daddomnicb& b, vec3 c, vec3 h, float radius)
{
    // The result is -1 to leave the node out and 0 to enter it. The sphere is checked before the
    // box, so the box test is made only for nodes whose sphere is in view.
    if (!visible(b, c, radius) || (zt_eng3d_checkboxvisibility(b.cameramatrix, b.camerax, b.cameray, b.cameraz, c.x,
                                                               c.y, c.z, h.x, h.y, h.z) &
                                   ZT_ENG3D_VISIBLE) == 0)
        return -1;
    const vec3 light = {b.x, b.y, b.z};
    const vec3 d = {std::fabs(light.x - c.x), std::fabs(light.y - c.y), std::fabs(light.z - c.z)};
    const float reach = b.radius + radius;
    if (!(zt_eng3dvec::dot(d, d) < reach * reach))
        return -1;
    // Each axis is compared on its own, with h as half the box's size. A light of radius 10 whose
    // centre lies 25 away on x misses a box with h.x of 12, since 15 is not below 12, even where
    // the spheres overlap. Near a box corner the test may still let through a node the light does
    // not quite touch.
    if (!(d.x - b.radius < h.x) || !(d.y - b.radius < h.y) || !(d.z - b.radius < h.z))
        return -1;
    return 0;
}

// The object an item names when it is shown, visible and reached; marked lit.
zt_tobj3d* litobject(zt_tscn3daddomnicb& b, void* item)
{
    zt_tobj3d* obj = sceneobject(b.scn3d, item);
    // The stored centre is used because zt_scn3d_addomnistaticcbk also lights from the stored
    // points; both must use the same placement, or objects would be culled at one place and lit at
    // another.
    if (obj == nullptr || hidden(*obj) || !visible(b, storedcentre(*obj), obj->sphere) ||
        !reaches(storedcentre(*obj), obj->sphere, {b.x, b.y, b.z}, b.radius))
        return nullptr;
    b.lit = 1;
    obj->flag |= ZT_OBJ3D_DYNAMICLIGHT;
    return obj;
}

int runstatic(zt_toctreetest callback, zt_tscn3d* scene, zt_toctree* octree, const zt_teng3dmatrix* cameramatrix,
              int32_t red, int32_t green, int32_t blue, float camerax, float cameray, float cameraz, float x, float y,
              float z, float radius)
{
    if (scene == nullptr || !(radius > 0.0f))
        return 0;
    // The callbacks take the light and camera from this variable, as the user pointer handed to
    // them is null. It is filled anew for each run, so a nested run would overwrite the light of
    // the outer one.
    ptr_tscn3daddomnicb = {scene, camerax, cameray, cameraz, cameramatrix, red, green, blue, x, y, z, radius, 0};
    if (octree != nullptr && octree->nbnode > 0) {
        zt_octree_test(octree, callback, nullptr);
    } else {
        // Without a usable octree each object is handed over directly. The item is then not null,
        // so the callbacks never look at the zero box values, and litobject still culls each
        // object.
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            callback(&scene->obj3d[i], nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return ptr_tscn3daddomnicb.lit;
}
} // namespace

// ---------------------------------------------------------------------------------------------

void zt_scn3d_clearlight(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        // All four bytes are cleared, alpha included, in both the baked and the run-time colours;
        // the functions that add or scale light leave alpha alone.
        for (int32_t k = 0; k < obj.nbpointface; k++)
            for (int c = 0; c < 4; c++)
                obj.pointface[k].color[c] = obj.pointface[k].colordst[c] = 0;
    }
}

// Changes only the baked colours, on hidden objects too; colordst is not touched. Negative values
// darken.
void zt_scn3d_addambient(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue)
{
    if (scene == nullptr)
        return;
    const int32_t add[3] = {red, green, blue};
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t k = 0; k < obj.nbpointface; k++)
            addcolour(obj.pointface[k].color, add);
    }
}

// The factors are plain multipliers with 1.0 as neutral: at 1.5, a channel of 100 becomes 150 and
// one of 200 stops at 255. zt_scn3d_mulambientdst counts in 256ths instead.
void zt_scn3d_mulambient(zt_tscn3d* scene, float red, float green, float blue)
{
    if (scene == nullptr)
        return;
    const float factor[3] = {red, green, blue};
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t k = 0; k < obj.nbpointface; k++) {
            uint8_t* colour = obj.pointface[k].color;
            for (int c = 0; c < 3; c++)
                colour[c + 1] = clampchannel(zt_str_floattoint(float(colour[c + 1]) * factor[c]));
        }
    }
}

int zt_scn3d_addomni(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                     float radius)
{
    const int32_t colour[3] = {red, green, blue};
    return bakeomni(scene, colour, {x, y, z}, radius, false);
}

// Unlike zt_scn3d_addomni, it does not report whether any object was reached.
void zt_scn3d_addomniraytrace(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                              float radius)
{
    const int32_t colour[3] = {red, green, blue};
    bakeomni(scene, colour, {x, y, z}, radius, true);
}

void zt_scn3d_addradiosity(zt_tscn3d* scene, int32_t passes, int raytrace, float radiusfactor, float energy)
{
    if (scene == nullptr)
        return;
    constexpr const char kText[] = "Rendering radiosity...";
    zt_winbox_printconsol(kText);
    // Posed at the start of the animation, seen from the origin without rotation: the posed
    // points are the scene's own.
    zt_scn3d_setcameracount(scene, 0);
    zt_scn3d_setquaterncount(scene, 0);
    zt_scn3d_setmorphcount(scene, 0);
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    // Has to follow the settings above and precede the passes: triangles emit from the stored
    // points while bakeomni lights the posed ones, and both must describe the same placement.
    zt_scn3d_transform3d(scene);
    tprogress progress(kText);
    const int64_t total = int64_t(passes) * scene->nbobj3d;
    for (int32_t pass = 0; pass < passes; pass++) {
        for (int32_t i = 0; i < scene->nbobj3d; i++) {
            progress.show(int64_t(pass) * scene->nbobj3d + i, total);
            emitobject(scene, i, raytrace, radiusfactor, energy);
        }
        // Each pass emits at half the energy of the one before, for example 0.8, 0.4, 0.2. With
        // passes at zero or below nothing is emitted, but the scene is still posed and smoothed.
        energy *= 0.5f;
    }
    // Smoothing waits until the last pass, so the passes emit from the unsmoothed colours.
    zt_scn3d_smoothlight(scene);
}

void zt_scn3d_smoothlight(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    constexpr const char kText[] = "Smoothing light...";
    zt_winbox_printconsol(kText);
    tprogress progress(kText);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        progress.show(i, scene->nbobj3d);
        zt_obj3d_smoothlight(scene, &scene->obj3d[i]);
    }
}

// Adds the same amount to each corner whatever its position, and includes hidden objects, which
// zt_scn3d_mulambientdst passes over.
void zt_scn3d_addambientdst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue)
{
    if (scene == nullptr)
        return;
    const int32_t add[3] = {red, green, blue};
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        obj.flag |= ZT_OBJ3D_DYNAMICLIGHT;
        for (int32_t k = 0; k < obj.nbpointface; k++)
            addcolour(obj.pointface[k].colordst, add);
    }
}

void zt_scn3d_mulambientdst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue)
{
    if (scene == nullptr)
        return;
    const int64_t factor[3] = {red, green, blue};
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if (hidden(obj))
            continue;
        obj.flag |= ZT_OBJ3D_DYNAMICLIGHT;
        for (int32_t k = 0; k < obj.nbpointface; k++) {
            zt_tobj3dpointface& corner = obj.pointface[k];
            // The run-time colour is replaced by the scaled baked one, so light added to colordst
            // before this call is lost; it belongs ahead of the lights that add. A factor of 256
            // is neutral and 128 halves: 200 * 128 >> 8 = 100. The product is 64 bits wide, so
            // large factors cannot overflow.
            for (int c = 0; c < 3; c++)
                corner.colordst[c + 1] = clampchannel((corner.color[c + 1] * factor[c]) >> 8);
        }
    }
}

int zt_scn3d_addomnidst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                        float radius)
{
    if (scene == nullptr || !(radius > 0.0f))
        return 0;
    // The timing starts after the early return, so each begin is matched by the end below.
    zt_profile_beginelementtime(ZT_PROFILE_LIGHT);
    const tomni omni = makeomni(red, green, blue, {x, y, z}, radius, false);
    int lit = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if (hidden(obj) || !reaches(posedcentre(obj), obj.sphere, omni.light, radius))
            continue;
        obj.flag |= ZT_OBJ3D_DYNAMICLIGHT;
        // Set by the sphere test alone, so the result can be 1 even if no corner lies within the
        // radius.
        lit = 1;
        lightobject(obj, posed(obj), omni);
    }
    zt_profile_endelementtime(ZT_PROFILE_LIGHT);
    return lit;
}

int zt_scn3d_addparallelomnidst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float qx, float qy,
                                float qz, float x, float y, float z, float radius)
{
    if (scene == nullptr || !(radius > 0.0f))
        return 0;
    const vec3 light = {x, y, z};
    // Direction and attenuation are worked out once, from the point (qx, qy, qz) to the light, and
    // then used for all objects. If that point is outside the radius nothing is lit, however near
    // an object may be.
    vec3 v = light - vec3{qx, qy, qz};
    const float d2 = zt_eng3dvec::dot(v, v);
    if (!(d2 < radius * radius))
        return 0;
    const float d = zt_eng3d_fastsqrt(d2);
    if (d != 0.0f)
        v = {v.x / d, v.y / d, v.z / d};
    const float a = 1.0f - d / radius;
    if (!(a > 0.0f))
        return 0;
    // With a radius of 20 and the point 5 away from the light, the factor is 0.75 and a red of 200
    // becomes 150; a corner whose normal has a cosine of 0.5 then receives 75.
    const int32_t colour[3] = {zt_str_floattoint(float(red) * a), zt_str_floattoint(float(green) * a),
                               zt_str_floattoint(float(blue) * a)};
    const float scaled[3] = {float(colour[0]), float(colour[1]), float(colour[2])};
    int lit = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if (hidden(obj) || !reaches(posedcentre(obj), obj.sphere, light, radius))
            continue;
        obj.flag |= ZT_OBJ3D_DYNAMICLIGHT;
        lit = 1;
        const tpoints points = posed(obj);
        const zt_tobj3dpoint* normal = rotatednormals(obj, points);
        for (int32_t k = 0; k < obj.nbpointface; k++) {
            zt_tobj3dpointface& c = obj.pointface[k];
            // Without point normals each corner takes the whole attenuated colour, and its point
            // index is not used, so it needs no range check.
            if (normal == nullptr) {
                addcolour(c.colordst, colour);
            } else if (points.has(c.point)) {
                const float cosine = zt_eng3dvec::dot(v, at(normal[c.point]));
                if (cosine > 0.0f)
                    addscaled(c, scaled, cosine);
            }
        }
    }
    return lit;
}

int zt_scn3d_addomnistaticcbk(void* item, void*, float x, float y, float z, float sizex, float sizey, float sizez,
                              float radius)
{
    zt_tscn3daddomnicb& b = ptr_tscn3daddomnicb;
    // A null item stands for an octree node described by the box arguments, and the answer decides
    // whether it is entered. For an object the box is ignored and the result is always 0.
    if (item == nullptr)
        return testnode(b, {x, y, z}, {sizex, sizey, sizez}, radius);
    if (zt_tobj3d* obj = litobject(b, item))
        lightobject(*obj, stored(*obj), makeomni(b.red, b.green, b.blue, {b.x, b.y, b.z}, b.radius, true));
    return 0;
}

int zt_scn3d_addambientstaticcbk(void* item, void*, float x, float y, float z, float sizex, float sizey, float sizez,
                                 float radius)
{
    zt_tscn3daddomnicb& b = ptr_tscn3daddomnicb;
    if (item == nullptr)
        return testnode(b, {x, y, z}, {sizex, sizey, sizez}, radius);
    if (zt_tobj3d* obj = litobject(b, item)) {
        const int32_t add[3] = {b.red, b.green, b.blue};
        // There is no falloff: once the light's sphere reaches the object, all its corners receive
        // the full colour, even those beyond the radius.
        for (int32_t k = 0; k < obj->nbpointface; k++)
            addcolour(obj->pointface[k].colordst, add);
    }
    return 0;
}

// Returns 1 when at least one object was shown, in view and reached. Lighting works from the
// stored points, so it does not depend on the scene having been posed.
int zt_scn3d_addomnistatic(zt_tscn3d* scene, zt_toctree* octree, const zt_teng3dmatrix* cameramatrix, int32_t red,
                           int32_t green, int32_t blue, float camerax, float cameray, float cameraz, float x, float y,
                           float z, float radius)
{
    return runstatic(zt_scn3d_addomnistaticcbk, scene, octree, cameramatrix, red, green, blue, camerax, cameray,
                     cameraz, x, y, z, radius);
}

int zt_scn3d_addambientstatic(zt_tscn3d* scene, zt_toctree* octree, const zt_teng3dmatrix* cameramatrix,
                              int32_t red, int32_t green, int32_t blue, float camerax, float cameray, float cameraz,
                              float x, float y, float z, float radius)
{
    return runstatic(zt_scn3d_addambientstaticcbk, scene, octree, cameramatrix, red, green, blue, camerax, cameray,
                     cameraz, x, y, z, radius);
}
