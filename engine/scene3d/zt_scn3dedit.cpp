// Scene editing: the material and object lists, faces built from a collected polygon, box and
// sphere primitives, bounds, deep copy, welding, scaling and the status report.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Changes a zt_tscn3d in place: its material list, its object list with the parent, child and root
// links, and the faces inside the objects. A new face starts as a polygon collected in ptr_teng3d
// (nbfreevertex and clipb), which appendface copies to the end of an object's point, corner and
// face arrays; the run-time blocks are then remade by zt_obj3d_makepointer. Materials and objects
// refer to one another by index, so a removal renumbers whatever names a later entry. Wrappers are
// detached before either list can move. Face reduction repeats a search, collapse, delete and weld
// round until the target is met or nothing more goes.
constexpr const char kFile[] = "zt_scn3dedit.cpp";
// Progress value that closes a job; zt_scn3d_optimizeface also scales its ratio of removed faces
// by it.
constexpr int kProgressFull = 256;
constexpr int32_t kQuarterTurn = ZT_ENG3D_ANGLES / 2; // the latitude runs over half a turn
constexpr int32_t kMinSegments = 3;
constexpr float kWhite = 255.0f;
constexpr float kTexture = 255.0f; // texture coordinates spanning the texture once
// Scales the x and z direction of a sphere vertex, so the sent coordinates run from -256 to 256.
constexpr float kSphereMap = 256.0f;
// Primitives: one channel, mappings into channel 3, smoothing group 1.
constexpr int32_t kPrimitiveEffect = 3;
constexpr int32_t kPrimitiveGroup = 1;

// Also answers false for a null scene, so callers need no other check. An index that passes stays
// good until the next object is inserted or deleted.
bool isobj3d(const zt_tscn3d* scene, int32_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbobj3d;
}

bool ismaterial(const zt_tscn3d* scene, int32_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbmaterial;
}

// Both fields are cleared after the callback, so detaching the same object again does nothing.
void detachobj3d(zt_tobj3d& obj)
{
    if (obj.parentclass != nullptr && obj.parentclassdelete != nullptr)
        obj.parentclassdelete(obj.parentclass);
    obj.parentclass = nullptr;
    obj.parentclassdelete = nullptr;
}

// The visitor gets the face itself by reference and may rewrite its channels, but it must not add
// or remove faces or objects, since that could move the arrays being walked.
template <typename Visit>
void eachface(zt_tscn3d* scene, Visit visit)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        for (int32_t f = 0; f < scene->obj3d[i].nbface; f++)
            visit(scene->obj3d[i].face[f]);
}

// Frees the material's picture and removes it; every channel naming it or a later one names the
// one before (not below 0).
void removematerial(zt_tscn3d* scene, int32_t index)
{
    // The picture goes first, while index still names this material; after the cell is deleted the
    // same index names the next one.
    zt_bitmap_free(scene->material[index].bitmap);
    zt_array_deletecell(&scene->nbmaterial, &scene->material, index, kFile, __LINE__);
    // With index 2, a channel naming 2 goes to 1 and one naming 4 goes to 3; with index 0, a
    // channel naming 0 stays at 0. The loop covers the whole material array of the face, channels
    // beyond nbchannel included.
    eachface(scene, [index](zt_tobj3dface& face) {
        for (uint32_t& m : face.material)
            if (m >= uint32_t(index))
                m = m > 0 ? m - 1 : 0;
    });
}

// Keeps the materials a face channel names and the texture sequences, in their order, freeing the
// others' pictures; every channel goes down by the count of materials gone below it. One pass over
// the faces finds them all: removing a material no channel names moves none onto another.
void keepused(zt_tscn3d* scene)
{
    const uint32_t n = uint32_t(scene->nbmaterial);
    std::vector<bool> used(n, false);
    // A channel may hold a number beyond the list; the test keeps it from indexing past the end of
    // used.
    eachface(scene, [&](zt_tobj3dface& face) {
        for (uint32_t m : face.material)
            if (m < n)
                used[m] = true;
    });
    // gonebelow[i] counts the materials removed before i. With four materials of which 0 and 3
    // stay, it holds 0, 0, 1, 2, 2, so a channel naming 3 becomes 3 - 2 = 1. The extra last entry
    // is the total removed.
    std::vector<uint32_t> gonebelow(size_t(n) + 1, 0);
    int32_t kept = 0;
    // Compacts in place: kept never runs ahead of i, so a write lands only on a slot that has
    // already been read.
    for (uint32_t i = 0; i < n; i++) {
        const zt_tmaterial3d material = scene->material[i];
        const bool stays = used[i] || material.animationtype == ZT_MATERIAL3D_TEXTURE;
        gonebelow[i + 1] = gonebelow[i] + (stays ? 0 : 1);
        if (stays)
            scene->material[kept++] = material;
        else
            zt_bitmap_free(material.bitmap);
    }
    if (uint32_t(kept) == n)
        return;
    // The tail cut here holds leftovers: records already moved down, or records whose picture has
    // just been freed.
    zt_array_deleteblock(&scene->nbmaterial, &scene->material, kept, int32_t(n) - kept, kFile, __LINE__);
    // Numbers at or beyond n share the last entry, so they go down by the total and still lie
    // outside the shortened list: with n = 4 and two removed, 7 becomes 5 while two materials
    // remain.
    eachface(scene, [&](zt_tobj3dface& face) {
        for (uint32_t& m : face.material)
            m -= gonebelow[std::min(m, n)];
    });
}

// The material takes the picture; a picture it already holds is not freed.
void givepicture(zt_tmaterial3d* material, zt_tbitmap* picture, int compression)
{
    // Without this test, giving a material the picture it already holds would free it and then
    // install the freed block.
    if (material->bitmap != picture)
        zt_bitmap_free(material->bitmap);
    // Cleared before the next two calls so that neither finds the picture just freed still in the
    // material.
    material->bitmap = nullptr;
    zt_material3d_setcompression(material, compression);
    zt_material3d_setbitmap(material, picture);
}

int32_t clampint(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// A null array reads as 0 on every channel, which lets callers of the face functions leave out a
// field.
int32_t valueat(const int32_t* values, int c) { return values != nullptr ? values[c] : 0; }

// The cast keeps the low eight bits: 255 stays 255 but 256 would become 0, so the colour has to
// arrive within 0 to 255.
uint8_t colorbyte(float value) { return static_cast<uint8_t>(zt_str_floattoint(value)); }

// Fills everything in the face except its corner count and first corner, which appendface sets.
// The six channel arrays come in the order material, alpha, red, green, blue, render, and a
// non-null one must hold ZT_OBJ3D_CHANNELS values, because channels past nbchannel are filled too.
void makeface(zt_tobj3dface& face, int32_t nbchannel, int32_t effectchannel, int32_t smoothinggroup,
              const int32_t* const* channel, int twosided)
{
    face.flag = twosided != 0 ? ZT_OBJ3D_FACETWOSIDED : 0;
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        face.material[c] = static_cast<uint32_t>(valueat(channel[0], c));
        // Colour byte 0 takes the alpha and bytes 1 to 3 red, green and blue, from channel arrays
        // 1 to 4.
        for (int k = 0; k < 4; k++)
            face.color[c][k] = static_cast<uint8_t>(valueat(channel[1 + k], c));
        face.render[c] = static_cast<uint8_t>(valueat(channel[5], c));
    }
    face.nbchannel = static_cast<uint8_t>(clampint(nbchannel, 1, ZT_OBJ3D_CHANNELS));
    // An effect channel out of range falls back to 3 instead of being clamped: -1 gives 3, not 0.
    face.effectchannel =
        static_cast<uint8_t>(effectchannel >= 0 && effectchannel < ZT_OBJ3D_CHANNELS ? effectchannel : 3);
    // The range test comes before the cast because 65536 cut to sixteen bits would turn into group
    // 0; here it becomes group 1.
    face.smoothinggroup = static_cast<uint16_t>(smoothinggroup >= 0 && smoothinggroup <= 0xFFFF ? smoothinggroup : 1);
}

// Writes bytes 1 to 3 of both colours and leaves byte 0 of each as the array insertion left it.
// The point is an index into the object's points, so it must already allow for the points the
// object had before this polygon.
void makecorner(zt_tobj3dpointface& corner, const zt_teng3dpoint& vertex, uint32_t point)
{
    corner.point = point;
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        corner.u[c] = vertex.u[c];
        corner.v[c] = vertex.v[c];
    }
    const float color[3] = {vertex.red, vertex.green, vertex.blue};
    for (int c = 0; c < 3; c++) {
        corner.color[c + 1] = colorbyte(color[c]);
        corner.colordst[c + 1] = colorbyte(color[c]);
    }
}

// Appends the collected polygon to the object as one face; the object's run-time blocks are left
// for the caller to remake, once for a whole primitive. False when no face was made.
bool appendface(zt_tscn3d* scene, int32_t index, int32_t nbchannel, int32_t effectchannel, int32_t smoothinggroup,
                const int32_t* const channel[6], int twosided)
{
    // Bounds the loops over clipb below, whatever count the collector holds.
    const int32_t count = clampint(ptr_teng3d.nbfreevertex, 0, ZT_ENG3D_MAXVERTEX);
    // Refused before the object is touched: fewer than three vertices make no face.
    if (count < 3 || !isobj3d(scene, index))
        return false;
    zt_tobj3d* obj = &scene->obj3d[index];
    // The octree was built over the faces as they were; it would not hold the new one, and growing
    // the face array may move the old ones.
    zt_octree_drop(&obj->octree);
    // Taken before the insertions, so it is the index of the polygon's first point. An object with
    // 8 points that receives a quad gets points 8 to 11, shared with no earlier face until a weld
    // joins them.
    const uint32_t firstpoint = static_cast<uint32_t>(obj->nbpoint);
    for (int32_t k = 0; k < count; k++)
        zt_obj3d_insertpoint(obj, ptr_teng3d.clipb[k].x, ptr_teng3d.clipb[k].y, ptr_teng3d.clipb[k].z);
    const uint32_t firstcorner = static_cast<uint32_t>(obj->nbpointface);
    // The corners are one contiguous run at the end of the array, which is why the face needs just
    // a first index and a count. The pointer outlasts the next insertion because that one grows
    // the face array, not this one.
    zt_tobj3dpointface* corners =
        zt_array_insertblock(&obj->nbpointface, &obj->pointface, obj->nbpointface, count, kFile, __LINE__);
    zt_tobj3dface* face = zt_array_insertcell(&obj->nbface, &obj->face, obj->nbface, kFile, __LINE__);
    if (corners == nullptr || face == nullptr)
        return false;
    makeface(*face, nbchannel, effectchannel, smoothinggroup, channel, twosided);
    face->nbpointface = static_cast<uint16_t>(count);
    face->firstpointface = firstcorner;
    // Corner k names point firstpoint + k, since the points were appended in the same order as the
    // vertices.
    for (int32_t k = 0; k < count; k++)
        makecorner(corners[k], ptr_teng3d.clipb[k], firstpoint + uint32_t(k));
    return true;
}

// One value per field on every channel, as a face of one channel is given.
struct tsimplechannels
{
    int32_t value[6][ZT_OBJ3D_CHANNELS];
    // These pointers lead into value of the same object. A copy would still point into the
    // original, so the object is used in place and has to live until the face call returns.
    const int32_t* channel[6];
    tsimplechannels(int32_t material, int32_t alpha, int32_t red, int32_t green, int32_t blue, int32_t render)
    {
        // This order is the one makeface reads by position; changing one side means changing the
        // other.
        const int32_t field[6] = {material, alpha, red, green, blue, render};
        for (int f = 0; f < 6; f++) {
            for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++)
                value[f][c] = field[f];
            channel[f] = value[f];
        }
    }
};

// Carries an index, not a pointer, so it does not depend on where the object array lies.
struct tprimitive
{
    zt_tscn3d* scene;
    int32_t index;
    int32_t material;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t render;
};

// A new object at x, y, z with shader slot 0 set to the primitive's channel.
tprimitive beginprimitive(zt_tscn3d* scene, const char* name, float x, float y, float z, int32_t material,
                          int32_t render, int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    zt_scn3d_insertobj3d(scene, name, x, y, z);
    zt_render_shader(0, material, alpha, red, green, blue, render);
    // zt_scn3d_insertobj3d appends, so the new object is the last. The index is -1 when the list
    // is still empty, and both primitive builders stop on that.
    return {scene, scene->nbobj3d - 1, material, alpha, red, green, blue, render};
}

// Appends the collected polygon; the primitive's object remakes its run-time blocks once at the
// end (endprimitive), so that building a primitive of n faces stays linear.
void insertprimitiveface(const tprimitive& p)
{
    // The vertices were sent just to collect a polygon, so the begin is closed with an abort;
    // appendface then reads them from ptr_teng3d. No other polygon may be begun between the last
    // vertex and this call.
    zt_render_abort();
    const tsimplechannels simple(p.material, p.alpha, p.red, p.green, p.blue, p.render);
    appendface(p.scene, p.index, 1, kPrimitiveEffect, kPrimitiveGroup, simple.channel, 0);
}

// Must follow the last insertprimitiveface: the run-time blocks are made from the arrays as they
// stand now. The pointer returned holds until the object list next changes.
zt_tobj3d* endprimitive(const tprimitive& p)
{
    zt_tobj3d* obj = &p.scene->obj3d[p.index];
    zt_obj3d_makepointer(obj, p.scene);
    return obj;
}

struct tboxcorner
{
    float x;
    float y;
    float z;
};

// The six sides of the unit box, each seen from outside.
constexpr tboxcorner kBox[6][4] = {
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},
    {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},     {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}},
};
// Texture corner for each of the four vertices of a side, in the order kBox lists them.
constexpr float kBoxMap[4][2] = {{0, 0}, {kTexture, 0}, {kTexture, kTexture}, {0, kTexture}};

// Latitude of ring i and longitude of meridian j of a sphere of n segments, in angle units.
int32_t latitude(int32_t i, int32_t n)
{
    // Ring 0 is one pole and ring n the other. With n = 4, ring 1 lies at a quarter of the half
    // turn, which is 45 degrees, and ring 2 on the equator. For i from 0 to n the angle stays
    // within half a turn, so no wrap is needed before the table lookup.
    return zt_str_floattoint(float(kQuarterTurn) * (float(i) / float(n)));
}

int32_t longitude(int32_t j, int32_t n)
{
    // The sphere builder passes j from -1 to n, so the angle can be negative or a full turn,
    // neither of which may index the sine tables as it is.
    const int32_t b = zt_str_floattoint(float(ZT_ENG3D_ANGLES) * (float(j) / float(n)));
    // A C++ remainder keeps the sign of the dividend, hence the added turn and the second
    // remainder. With n = 4, j = -1 gives minus a quarter turn, which becomes three quarters, and
    // j = 4 gives a full turn, which becomes 0.
    return ((b % ZT_ENG3D_ANGLES) + ZT_ENG3D_ANGLES) % ZT_ENG3D_ANGLES;
}

// The poles lie on the y axis: y follows the cosine of the latitude, while its sine shrinks the
// ring in x and z. At ring 0 the sine is 0, so every meridian gives the same point. The vertex is
// relative to the object's position and must be sent after zt_render_begin.
void spherevertex(int32_t i, int32_t j, int32_t n, float radius)
{
    const int32_t a = latitude(i, n);
    const int32_t b = longitude(j, n);
    const float sa = zt_eng3d_fsin[a];
    const float ca = zt_eng3d_fcos[a];
    const float sb = zt_eng3d_fsin[b];
    const float cb = zt_eng3d_fcos[b];
    zt_render_vertex(radius * sa * cb, radius * ca, radius * sa * sb, kWhite, kWhite, kWhite);
    zt_render_mapchannel(kSphereMap * sa * cb, kSphereMap * sa * sb);
}

// The object's arrays copied; transformed blocks, wrapper and scene link left for makepointer.
void copyobj3d(zt_tobj3d& dst, const zt_tobj3d& src)
{
    // The assignment copies the plain fields but also the source's pointers; the lines below
    // replace them one by one. An owned block added to the object type needs its own copy here, or
    // both objects would hold the same one. Whatever dst held before is overwritten without being
    // freed, so it should own nothing on entry.
    dst = src;
    // The wrapper belongs to the source; with its callback kept, detaching the copy would delete
    // it.
    dst.parentclass = nullptr;
    dst.parentclassdelete = nullptr;
    dst.field = src.field != nullptr ? zt_field_copy(src.field) : nullptr;
    zt_array_copy(&dst.nbchild, &dst.child, src.nbchild, src.child, kFile, __LINE__);
    zt_array_copy(&dst.nbpoint, &dst.pointsrc3d, src.nbpoint, src.pointsrc3d, kFile, __LINE__);
    zt_array_copy(&dst.nbnormal, &dst.normalsrc, src.nbnormal, src.normalsrc, kFile, __LINE__);
    zt_array_copy(&dst.nbface, &dst.face, src.nbface, src.face, kFile, __LINE__);
    zt_array_copy(&dst.nbpointface, &dst.pointface, src.nbpointface, src.pointface, kFile, __LINE__);
    zt_array_copy(&dst.nbquaternanim, &dst.quaternanim, src.nbquaternanim, src.quaternanim, kFile, __LINE__);
    zt_array_copy(&dst.nbmorphpoint, &dst.morphpoint, src.nbmorphpoint, src.morphpoint, kFile, __LINE__);
    zt_array_copy(&dst.nbmorphnormal, &dst.morphnormal, src.nbmorphnormal, src.morphnormal, kFile, __LINE__);
    // The transformed blocks still belong to the source here. They are dropped from the copy, not
    // freed, and zt_obj3d_makepointer has to run before the copy is displayed.
    dst.nbpointdst = 0;
    dst.pointdst3d = nullptr;
    dst.pointdst2d = nullptr;
    dst.nbnormaldst = 0;
    dst.normaldst = nullptr;
    // Emptied first, so that the copy has no octree when zt_octree_copy returns null.
    dst.octree = {};
    zt_toctree* octree = zt_octree_copy(&src.octree);
    if (octree != nullptr) {
        // The octree's contents move into the object by value, so only the separate header block
        // is freed below; dropping the whole octree would take away the blocks the object now
        // holds.
        dst.octree = *octree;
        dst.octree.parentclass = nullptr;
        dst.octree.parentclassdelete = nullptr;
        zt_mem_deallocdebug(octree, kFile, __LINE__);
    }
}

void copymaterials(zt_tscn3d* dst, const zt_tscn3d* src)
{
    // The scene assignment left the source's count and array here; they are cleared so that the
    // array copy starts from an empty list.
    dst->nbmaterial = 0;
    dst->material = nullptr;
    zt_array_copy(&dst->nbmaterial, &dst->material, src->nbmaterial, src->material, kFile, __LINE__);
    for (int32_t i = 0; i < dst->nbmaterial; i++) {
        zt_tmaterial3d& m = dst->material[i];
        // The array copy duplicated the records with their pointers. The wrapper, its callback and
        // the 3D handle belong to the source's material, so the copy starts without them.
        m.wrapper = nullptr;
        m.deletecallback = nullptr;
        m.handle3d = nullptr;
        // Each material gets a picture of its own; with a shared one, freeing a material in one
        // scene would pull the picture from the other.
        m.bitmap = zt_bitmap_copy(src->material[i].bitmap);
    }
}

void copyobjects(zt_tscn3d* dst, const zt_tscn3d* src)
{
    dst->nbobj3d = 0;
    dst->obj3d = nullptr;
    zt_array_create(&dst->nbobj3d, &dst->obj3d, src->nbobj3d, kFile, __LINE__);
    for (int32_t i = 0; i < dst->nbobj3d; i++) {
        copyobj3d(dst->obj3d[i], src->obj3d[i]);
        // Gives the copied object its own transformed blocks and links it to dst instead of the
        // source scene.
        zt_obj3d_makepointer(&dst->obj3d[i], dst);
    }
}

// The label and the digits share one buffer of ZT_STR_SIZE, so the label must leave room for the
// number.
void printcount(const char* label, int32_t count)
{
    char line[ZT_STR_SIZE];
    char digits[ZT_STR_SIZE];
    zt_str_copy(line, label);
    zt_str_inttodec(digits, count);
    zt_str_append(line, digits);
    zt_winbox_printconsol(line);
}

// Face reduction. A face's corner points are read only when every corner names a point.
constexpr float kNoCandidate = 322122547200.0f;
// Least dot product of two unit normals that count as similar: 0.5 is the cosine of 60 degrees, so
// neighbours may tilt up to that angle.
constexpr float kSimilarFaces = 0.5f;

struct tvec
{
    float x;
    float y;
    float z;
};

tvec sub(const tvec& a, const tvec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const tvec& a, const tvec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
tvec point(const zt_tobj3d& obj, uint32_t p) { return {obj.pointsrc3d[p].x, obj.pointsrc3d[p].y, obj.pointsrc3d[p].z}; }
// The object's position is added without its rotation, which is enough to compare points of
// different objects in their stored pose.
tvec world(const zt_tobj3d& obj, uint32_t p) { return {obj.pointsrc3d[p].x + obj.pos[0], obj.pointsrc3d[p].y + obj.pos[1], obj.pointsrc3d[p].z + obj.pos[2]}; }

// The limit is nbpoint because the reduction reads the stored points, where the display passes
// nbpointdst for the transformed ones.
const zt_tobj3dpointface* corners(const zt_tobj3d& obj, int32_t face)
{
    return zt_obj3d_getfacecorners(&obj, &obj.face[face], obj.nbpoint);
}

// Whether the face has the edge a-b in either direction, its closing edge included.
bool hasedge(const zt_tobj3d& obj, int32_t face, uint32_t a, uint32_t b)
{
    // Points are compared by index, not by place: two faces that touch but have separate points
    // share no edge until a weld has joined the points.
    const zt_tobj3dpointface* c = corners(obj, face);
    const int32_t n = obj.face[face].nbpointface;
    for (int32_t k = 0; c != nullptr && k < n; k++) {
        // The remainder closes the outline: in a quad, corner 3 pairs with corner 0.
        const uint32_t p = c[k].point, q = c[(k + 1) % n].point;
        if ((p == a && q == b) || (p == b && q == a))
            return true;
    }
    return false;
}

// The unit normal of corners 0, 1, 2; zero for a face that has none.
tvec facenormal(const zt_tobj3d& obj, int32_t face)
{
    const zt_tobj3dpointface* c = corners(obj, face);
    if (c == nullptr || obj.face[face].nbpointface < 3)
        return {0, 0, 0};
    // The second edge starts at corner 1, which gives the same cross product as two edges from
    // corner 0. Corners (0,0,0), (1,0,0), (1,1,0) give edges (1,0,0) and (0,1,0) and the normal
    // (0,0,1). Corners after the third do not count.
    const tvec e1 = sub(point(obj, c[1].point), point(obj, c[0].point));
    const tvec e2 = sub(point(obj, c[2].point), point(obj, c[1].point));
    const tvec n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const float length = std::sqrt(dot(n, n));
    // A face without area returns its zero vector undivided. Its dot product with any normal is 0,
    // below kSimilarFaces, so it never passes as a similar neighbour.
    return length == 0.0f ? n : tvec{n.x / length, n.y / length, n.z / length};
}

// Another face of the object with the edge a-b, passing the test.
template <typename Test>
bool sharededge(const zt_tobj3d& obj, int32_t face, uint32_t a, uint32_t b, Test test)
{
    // The test runs last, after the edge has matched, because the one findcandidate passes scans
    // the object's faces again.
    for (int32_t g = 0; g < obj.nbface; g++)
        if (g != face && hasedge(obj, g, a, b) && test(g))
            return true;
    return false;
}

// Whether every edge of the face borders another face passing the test.
template <typename Test>
bool everyedgeshared(const zt_tobj3d& obj, int32_t face, Test test)
{
    const zt_tobj3dpointface* c = corners(obj, face);
    const int32_t n = obj.face[face].nbpointface;
    if (c == nullptr || n < 3)
        return false;
    // One edge on an open border is enough to fail, so a face on the rim of a sheet is refused
    // while a face of a welded closed box passes.
    for (int32_t k = 0; k < n; k++)
        if (!sharededge(obj, face, c[k].point, c[(k + 1) % n].point, test))
            return false;
    return true;
}

// The largest squared length of the open chain of edges, corner 0 to the last.
float chaincost(const zt_tobj3d& obj, int32_t face)
{
    // The closing edge is left out: for the triangle (0,0,0), (3,0,0), (3,4,0) the edges give 9
    // and 16 and the cost is 16, though the closing edge would give 25.
    const zt_tobj3dpointface* c = corners(obj, face);
    float cost = 0.0f;
    for (int32_t k = 0; c != nullptr && k + 1 < obj.face[face].nbpointface; k++) {
        const tvec d = sub(point(obj, c[k + 1].point), point(obj, c[k].point));
        cost = std::max(cost, dot(d, d));
    }
    return cost;
}

// An object index of -1 means that no face qualified.
struct tcandidate
{
    int32_t obj3d = -1;
    int32_t face = -1;
};

// Picks the face with the shortest longest edge among those whose edges all border a similar face
// that is itself surrounded. Objects with a single face are passed over, so the reduction does not
// take an object's last one. On equal cost the first face met wins, since the comparison is
// strict.
tcandidate findcandidate(const zt_tscn3d* scene)
{
    tcandidate best;
    float bestcost = kNoCandidate;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; obj.nbface > 1 && f < obj.nbface; f++) {
            if (corners(obj, f) == nullptr || obj.face[f].nbpointface < 3)
                continue;
            float cost = chaincost(obj, f);
            // The cheap length is compared first, so the neighbour search, which scans the
            // object's faces for each edge, runs just for faces that could still win.
            if (!(cost < bestcost))
                continue;
            const tvec normal = facenormal(obj, f);
            const auto similar = [&](int32_t g) {
                // The neighbour must have a near enough normal and also have every one of its own
                // edges shared, which keeps the choice one face away from an open border.
                return dot(facenormal(obj, g), normal) >= kSimilarFaces &&
                       zt_scn3d_optimizefaceisfaceoptimizable(&obj, g) != 0;
            };
            // The added amount equals the starting bestcost, so a face that fails the neighbour
            // test ends at or above the limit and cannot be chosen, however short its edges are.
            if (!everyedgeshared(obj, f, similar))
                cost += kNoCandidate;
            if (cost < bestcost) {
                bestcost = cost;
                best = {i, f};
            }
        }
    }
    return best;
}

// Moves every point of the scene lying within the welding size of a corner of the face (but not
// the corner's own point) onto the mean of the face's corners.
void collapse(zt_tscn3d* scene, const tcandidate& cand)
{
    const zt_tobj3d& owner = scene->obj3d[cand.obj3d];
    const zt_tobj3dpointface* c = corners(owner, cand.face);
    const int32_t n = owner.face[cand.face].nbpointface;
    // The mean is worked out before any point moves, so the target stays the same for the whole
    // pass.
    tvec mean = {0, 0, 0};
    for (int32_t k = 0; k < n; k++) {
        const tvec p = point(owner, c[k].point);
        mean = {mean.x + p.x, mean.y + p.y, mean.z + p.z};
    }
    // Taken to scene space by adding the owner's position, because points of other objects are
    // compared and moved too.
    const tvec target = {mean.x / float(n) + owner.pos[0], mean.y / float(n) + owner.pos[1],
                         mean.z / float(n) + owner.pos[2]};
    const float weld = zt_eng3d_getweldingsize();
    for (int32_t k = 0; k < n; k++) {
        const tvec corner = world(owner, c[k].point);
        for (int32_t i = 0; i < scene->nbobj3d; i++) {
            zt_tobj3d& obj = scene->obj3d[i];
            for (int32_t p = 0; p < obj.nbpoint; p++) {
                // Squared distances are compared with the squared welding size, which spares a
                // square root for each pair of points.
                const tvec d = sub(world(obj, uint32_t(p)), corner);
                if ((i == cand.obj3d && uint32_t(p) == c[k].point) || !(dot(d, d) < weld * weld))
                    continue;
                // The target goes back into the space of the object that owns the point: with the
                // object at x = 10 and the target at x = 12, the stored x is 2.
                obj.pointsrc3d[p] = {target.x - obj.pos[0], target.y - obj.pos[1], target.z - obj.pos[2]};
            }
        }
    }
}

// Joins points inside each object, then snaps the objects to one another. It deletes no object, so
// emptied ones stay in the list until the zt_scn3d_weld at the end of the reduction.
void weldall(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_weld(&scene->obj3d[i]);
    zt_obj3d_snapobj3dlist(scene->obj3d, scene->nbobj3d);
}

// The scene must not be null here; the callers test it before.
template <typename Count>
int32_t sum(const zt_tscn3d* scene, Count count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        total += count(&scene->obj3d[i]);
    return total;
}
} // namespace

char* zt_scn3d_getname(zt_tscn3d* scene) { return scene != nullptr ? scene->name : nullptr; }

void zt_scn3d_setname(zt_tscn3d* scene, const char* name)
{
    if (scene != nullptr)
        zt_str_copy(scene->name, name != nullptr ? name : "");
}

uint32_t zt_scn3d_getflag(const zt_tscn3d* scene) { return scene != nullptr ? scene->flag : 0; }

void zt_scn3d_setflag(zt_tscn3d* scene, uint32_t flag)
{
    if (scene != nullptr)
        scene->flag = flag;
}

// Only the pointer changes hands: the field held before is not freed here.
void zt_scn3d_setfield(zt_tscn3d* scene, zt_tfield* field)
{
    if (scene != nullptr)
        scene->field = field;
}

// Takes the picture over: it ends up in a material or is freed. A material whose picture has the
// same name receives the new one in its own slot, so faces naming it show the new picture without
// renumbering. The index is returned, but 0 also stands for failure, so it cannot be told apart
// from the first material.
int32_t zt_scn3d_insertmaterial3d(zt_tscn3d* scene, zt_tbitmap* picture, int compression)
{
    if (scene == nullptr) {
        zt_bitmap_free(picture);
        return 0;
    }
    if (picture == nullptr)
        return 0;
    // The insertion below may move the array, so the wrappers are detached while the records are
    // still in place.
    zt_material3d_arraydetach(scene->nbmaterial, scene->material);
    zt_tmaterial3d* material = zt_scn3d_getnamedmaterial3d(scene, picture->name);
    if (material == nullptr) {
        // Inserted at the end, so the indices that faces already hold keep their meaning.
        material = zt_array_insertcell(&scene->nbmaterial, &scene->material, scene->nbmaterial, kFile, __LINE__);
        if (material == nullptr) {
            zt_bitmap_free(picture);
            return 0;
        }
    }
    givepicture(material, picture, compression);
    return zt_scn3d_getmaterial3dindex(scene, material);
}

// Faces that used the material are not removed; removematerial points their channels at the one
// before.
void zt_scn3d_deletematerial3d(zt_tscn3d* scene, int32_t index)
{
    if (!ismaterial(scene, index))
        return;
    zt_material3d_arraydetach(scene->nbmaterial, scene->material);
    removematerial(scene, index);
}

// Takes the picture over even when the index is bad, in which case it is freed. A null picture
// changes nothing. The array keeps its size and place, so the wrappers can stay attached.
void zt_scn3d_replacematerial3d(zt_tscn3d* scene, zt_tbitmap* picture, int32_t index)
{
    if (picture == nullptr)
        return;
    if (!ismaterial(scene, index)) {
        zt_bitmap_free(picture);
        return;
    }
    zt_tmaterial3d& material = scene->material[index];
    // Guards against freeing the picture that is about to be stored again.
    if (material.bitmap != picture)
        zt_bitmap_free(material.bitmap);
    material.bitmap = picture;
    zt_material3d_check(&material);
}

void zt_scn3d_purgematerial3d(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    // keepused shifts records to lower slots, so wrappers pointing at them must go first.
    zt_material3d_arraydetach(scene->nbmaterial, scene->material);
    keepused(scene);
}

int32_t zt_scn3d_getnbmaterial3d(const zt_tscn3d* scene) { return scene != nullptr ? scene->nbmaterial : 0; }

// The pointer is good until a material is next inserted or removed; keep the index for longer use.
zt_tmaterial3d* zt_scn3d_getindexedmaterial3d(zt_tscn3d* scene, int32_t index)
{
    return ismaterial(scene, index) ? &scene->material[index] : nullptr;
}

// A material has no name of its own: its picture's name is compared, so a material without a
// picture cannot be found. The first match wins.
zt_tmaterial3d* zt_scn3d_getnamedmaterial3d(zt_tscn3d* scene, const char* name)
{
    if (scene == nullptr || name == nullptr)
        return nullptr;
    for (int32_t i = 0; i < scene->nbmaterial; i++) {
        const zt_tbitmap* bitmap = scene->material[i].bitmap;
        if (bitmap != nullptr && zt_str_cmpcase(bitmap->name, name) == 0)
            return &scene->material[i];
    }
    return nullptr;
}

int32_t zt_scn3d_getmaterial3dindex(zt_tscn3d* scene, const zt_tmaterial3d* material)
{
    if (scene == nullptr)
        return 0;
    return zt_material3d_arraygetmaterialindex(scene->nbmaterial, scene->material, material);
}

// The object goes to the end, so existing indices keep their meaning, but the array may move:
// pointers to objects taken before this call must be fetched again.
void zt_scn3d_insertobj3d(zt_tscn3d* scene, const char* name, float x, float y, float z)
{
    if (scene == nullptr)
        return;
    const int32_t index = scene->nbobj3d;
    // Wrappers are released while their records are still where they point.
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        detachobj3d(scene->obj3d[i]);
    zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, index, kFile, __LINE__);
    if (obj == nullptr)
        return;
    zt_obj3d_setname(obj, name);
    obj->pos[0] = x;
    obj->pos[1] = y;
    obj->pos[2] = z;
    zt_obj3d_makepointer(obj, scene);
    // Index 0 is a real object, so having no parent is written as -1; this has to stand before the
    // unlink call reads the record.
    obj->parent = -1;
    zt_scn3d_unlinkobj3d(scene, index);
}

// Children are handed to the deleted object's own parent, not deleted with it. The links are
// repaired first, while every index still has its old meaning; then the object's contents are
// freed and its cell removed. Deleting object 2 of five turns parent and child entries 3 and 4
// into 2 and 3, and root entries likewise.
void zt_scn3d_deleteobj3d(zt_tscn3d* scene, int32_t index)
{
    if (!isobj3d(scene, index))
        return;
    zt_tobj3d* obj = &scene->obj3d[index];
    zt_octree_drop(&obj->octree);
    // Taken from the end of the child list, which shrinks as zt_scn3d_linkobj3d moves each child
    // away.
    while (obj->nbchild > 0) {
        const int32_t before = obj->nbchild;
        zt_scn3d_linkobj3d(scene, obj->child[before - 1], obj->parent);
        // A child list that names an object whose parent is another one is dropped here, so that
        // the loop always ends.
        if (obj->nbchild == before)
            zt_array_deletecell(&obj->nbchild, &obj->child, before - 1, kFile, __LINE__);
    }
    zt_scn3d_unlinkobj3d(scene, index);
    // r does not advance after a removal, because the next entry has slid into its place;
    // advancing would skip it.
    for (int32_t r = 0; r < scene->nbroot;) {
        if (scene->root[r] == index) {
            zt_array_deletecell(&scene->nbroot, &scene->root, r, kFile, __LINE__);
            continue;
        }
        if (scene->root[r] > index)
            scene->root[r]--;
        r++;
    }
    // Runs over the whole list, the object being deleted included, so its wrapper is released too
    // before the array closes up.
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& other = scene->obj3d[i];
        detachobj3d(other);
        if (other.parent > index)
            other.parent--;
        for (int32_t c = 0; c < other.nbchild; c++)
            if (other.child[c] > index)
                other.child[c]--;
    }
    // Contents before cell: after the next line obj would point at the following object, or past
    // the end.
    zt_obj3d_deleteall(obj);
    zt_array_deletecell(&scene->nbobj3d, &scene->obj3d, index, kFile, __LINE__);
}

// For adding many faces: the caller runs zt_obj3d_makepointer once after the last one. Until then
// the object's run-time blocks match its old arrays. A true result means the index was valid.
bool zt_scn3d_appendobj3dface(zt_tscn3d* scene, int32_t index, int32_t nbchannel, int32_t effectchannel,
                              int32_t smoothinggroup, const int32_t* material, const int32_t* alpha,
                              const int32_t* red, const int32_t* green, const int32_t* blue, const int32_t* render,
                              int twosided)
{
    const int32_t* const channel[6] = {material, alpha, red, green, blue, render};
    return appendface(scene, index, nbchannel, effectchannel, smoothinggroup, channel, twosided);
}

void zt_scn3d_insertobj3dface(zt_tscn3d* scene, int32_t index, int32_t nbchannel, int32_t effectchannel,
                              int32_t smoothinggroup, const int32_t* material, const int32_t* alpha,
                              const int32_t* red, const int32_t* green, const int32_t* blue, const int32_t* render,
                              int twosided)
{
    // The blocks are remade after a single face, and only when one was made, so a bad index never
    // reaches the array access.
    if (zt_scn3d_appendobj3dface(scene, index, nbchannel, effectchannel, smoothinggroup, material, alpha, red, green,
                                 blue, render, twosided))
        zt_obj3d_makepointer(&scene->obj3d[index], scene);
}

void zt_scn3d_insertobj3dsimpleface(zt_tscn3d* scene, int32_t index, int32_t effectchannel, int32_t smoothinggroup,
                                    int32_t material, int32_t alpha, int32_t red, int32_t green, int32_t blue,
                                    int32_t render, int twosided)
{
    // Lives until the end of the function because the pointers passed below lead into it.
    const tsimplechannels simple(material, alpha, red, green, blue, render);
    const int32_t* const* c = simple.channel;
    zt_scn3d_insertobj3dface(scene, index, 1, effectchannel, smoothinggroup, c[0], c[1], c[2], c[3], c[4], c[5],
                             twosided);
}

// Bounds the stored points plus each object's position; rotation is ignored and hidden objects are
// left out. An object at x = 10 with points from -1 to 1 gives 9 to 11. With no point to measure,
// or a null scene, the results are 0. Null output pointers are skipped.
void zt_scn3d_calculatebox(const zt_tscn3d* scene, float* minx, float* maxx, float* miny, float* maxy, float* minz,
                           float* maxz)
{
    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};
    // The first point sets both limits; without it the starting zeros would count as a point and
    // stretch the box to the origin.
    bool first = true;
    for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        if ((obj.flag & ZT_OBJ3D_HIDE) != 0)
            continue;
        for (int32_t k = 0; k < obj.nbpoint; k++) {
            const float p[3] = {obj.pointsrc3d[k].x + obj.pos[0], obj.pointsrc3d[k].y + obj.pos[1],
                                obj.pointsrc3d[k].z + obj.pos[2]};
            for (int c = 0; c < 3; c++) {
                if (first || p[c] < low[c])
                    low[c] = p[c];
                if (first || p[c] > high[c])
                    high[c] = p[c];
            }
            first = false;
        }
    }
    float* out[6] = {minx, maxx, miny, maxy, minz, maxz};
    for (int c = 0; c < 3; c++) {
        if (out[2 * c] != nullptr)
            *out[2 * c] = low[c];
        if (out[2 * c + 1] != nullptr)
            *out[2 * c + 1] = high[c];
    }
}

// The sphere around the bounding box: its centre is the middle of the box and its radius half the
// diagonal, which may be larger than the points need. A box of 2 by 4 by 4 has a diagonal of 6 and
// gives a radius of 3. An empty scene gives 0 throughout.
void zt_scn3d_calculatesphere(const zt_tscn3d* scene, float* x, float* y, float* z, float* radius)
{
    float b[6];
    zt_scn3d_calculatebox(scene, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    const float d[3] = {b[1] - b[0], b[3] - b[2], b[5] - b[4]};
    float* centre[3] = {x, y, z};
    for (int c = 0; c < 3; c++)
        if (centre[c] != nullptr)
            *centre[c] = (b[2 * c] + b[2 * c + 1]) * 0.5f;
    if (radius != nullptr)
        *radius = 0.5f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// hx, hy and hz are half sizes, as the unit box runs from -1 to 1: hx = 5 makes a box 10 wide
// centred on x.
void zt_scn3d_createbox(zt_tscn3d* scene, const char* name, int32_t material, int32_t render, int32_t alpha,
                        int32_t red, int32_t green, int32_t blue, float x, float y, float z, float hx, float hy,
                        float hz)
{
    if (scene == nullptr)
        return;
    const tprimitive p = beginprimitive(scene, name, x, y, z, material, render, alpha, red, green, blue);
    if (p.index < 0)
        return;
    for (const auto& side : kBox) {
        zt_render_begin(zt_renderkind_onesided);
        for (int k = 0; k < 4; k++) {
            zt_render_vertex(side[k].x * hx, side[k].y * hy, side[k].z * hz, kWhite, kWhite, kWhite);
            zt_render_mapchannel(kBoxMap[k][0], kBoxMap[k][1]);
        }
        insertprimitiveface(p);
    }
    zt_tobj3d* obj = endprimitive(p);
    // Each side brought four points of its own, 24 in all, though the box has 8 corners; the weld
    // joins those that coincide, and the mapping runs on the welded object.
    zt_obj3d_weld(obj);
    zt_obj3d_facemap(obj, -1);
    zt_scn3d_check(scene);
}

// Builds n bands of n faces, n * n in all: triangles at both poles and quads between. With n = 3
// that makes 3 triangles, 3 quads and 3 triangles.
void zt_scn3d_createsphere(zt_tscn3d* scene, const char* name, int32_t segments, int32_t material, int32_t render,
                           int32_t alpha, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                           float radius)
{
    if (scene == nullptr)
        return;
    // Fewer than three meridians would enclose no volume, so smaller and negative counts become 3.
    const int32_t n = segments > kMinSegments ? segments : kMinSegments;
    const tprimitive p = beginprimitive(scene, name, x, y, z, material, render, alpha, red, green, blue);
    if (p.index < 0)
        return;
    // Face i, j lies between rings i - 1 and i and meridians j - 1 and j, so j = 0 asks for
    // meridian -1, which longitude wraps to the last.
    for (int32_t i = 1; i < n; i++)
        for (int32_t j = 0; j < n; j++) {
            zt_render_begin(zt_renderkind_onesided);
            spherevertex(i, j, n, radius);
            spherevertex(i, j - 1, n, radius);
            spherevertex(i - 1, j - 1, n, radius);
            // Ring 0 is a single point, so in the first band a fourth vertex would repeat the
            // third; leaving it out makes a triangle.
            if (i > 1)
                spherevertex(i - 1, j, n, radius);
            insertprimitiveface(p);
        }
    // The last band ends on the pole at ring n, where both meridians meet, so two vertices on ring
    // n - 1 and one at the pole suffice.
    for (int32_t j = 0; j < n; j++) {
        zt_render_begin(zt_renderkind_onesided);
        spherevertex(n - 1, j, n, radius);
        spherevertex(n - 1, j + 1, n, radius);
        spherevertex(n, j + 1, n, radius);
        insertprimitiveface(p);
    }
    zt_obj3d_spheremap(endprimitive(p), -1);
    zt_scn3d_check(scene);
}

zt_tscn3d* zt_scn3d_copy(const zt_tscn3d* scene)
{
    if (scene == nullptr)
        return nullptr;
    zt_tscn3d* copy = zt_scn3d_new();
    if (copy == nullptr)
        return nullptr;
    *copy = *scene;
    // The assignment above also brought the source's wrapper and its callback; they are cleared so
    // that the copy cannot delete a wrapper it does not own. The pointers replaced below would
    // likewise still be the source's.
    copy->parentclass = nullptr;
    copy->parentclassdelete = nullptr;
    copymaterials(copy, scene);
    copyobjects(copy, scene);
    copy->nbroot = 0;
    copy->root = nullptr;
    zt_array_copy(&copy->nbroot, &copy->root, scene->nbroot, scene->root, kFile, __LINE__);
    copy->nbcameraanim = 0;
    copy->cameraanim = nullptr;
    zt_array_copy(&copy->nbcameraanim, &copy->cameraanim, scene->nbcameraanim, scene->cameraanim, kFile, __LINE__);
    copy->field = scene->field != nullptr ? zt_field_copy(scene->field) : nullptr;
    copy->geom = nullptr;
    return copy;
}

// Objects left without faces or points are deleted, so object indices held from before this call
// may name other objects afterwards.
void zt_scn3d_weld(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    zt_winbox_progress(progress, "Welding...", 2, 0);
    zt_obj3d_snapobj3dlist(scene->obj3d, scene->nbobj3d);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_weld(&scene->obj3d[i]);
    for (int32_t i = 0; i < scene->nbobj3d;) {
        // After a deletion the next object sits at i, so i advances only when the object stays.
        if (scene->obj3d[i].nbface <= 0 || scene->obj3d[i].nbpoint <= 0)
            zt_scn3d_deleteobj3d(scene, i);
        else
            i++;
    }
    zt_winbox_progress(progress, "Welding...", 2, kProgressFull);
    zt_winbox_uninstallprogress(progress);
}

// Scales lengths and positions only: the angles of the camera keys stay as they are. With a factor
// of 2 a camera at (1, 2, 3) moves to (2, 4, 6).
void zt_scn3d_scale(zt_tscn3d* scene, float factor)
{
    if (scene == nullptr)
        return;
    for (float& c : scene->camerapos)
        c *= factor;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_scale(&scene->obj3d[i], factor);
    for (int32_t k = 0; k < scene->nbcameraanim; k++) {
        scene->cameraanim[k].x *= factor;
        scene->cameraanim[k].y *= factor;
        scene->cameraanim[k].z *= factor;
    }
}

int zt_scn3d_optimizefaceisfaceoptimizable(const zt_tobj3d* obj, int32_t face)
{
    if (obj == nullptr || face < 0 || face >= obj->nbface)
        return 0;
    // The test accepts any neighbour, so the direction of the faces plays no part; findcandidate
    // adds that condition itself.
    return everyedgeshared(*obj, face, [](int32_t) { return true; }) ? 1 : 0;
}

// The target counts the faces of the whole scene and is a goal, not a promise: the loop also ends
// when no face qualifies or a round removes nothing. A target below 2 is refused.
void zt_scn3d_optimizeface(zt_tscn3d* scene, int32_t target)
{
    if (scene == nullptr || target < 2)
        return;
    constexpr const char kTitle[] = "Optimizing scn3d...";
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    zt_winbox_progress(progress, kTitle, 2, 0);
    // Points and faces are about to move and vanish, which no octree built before would follow.
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        zt_octree_drop(&scene->obj3d[i].octree);
    const int32_t first = sum(scene, zt_obj3d_getnbface);
    for (int32_t count = first; count > target;) {
        // Searched afresh in each round, since the deletion and the weld may have renumbered faces
        // and points.
        const tcandidate cand = findcandidate(scene);
        if (cand.obj3d < 0)
            break;
        collapse(scene, cand);
        zt_obj3d_deleteface(&scene->obj3d[cand.obj3d], cand.face);
        weldall(scene);
        const int32_t now = sum(scene, zt_obj3d_getnbface);
        // The loop runs only while first exceeds target, so the divisor is positive. From 100
        // faces to 50, a round that leaves 75 reports 25 * 256 / 50 = 128, half of the full value.
        // The 64-bit product holds where 32 bits would overflow, from 8388608 removed faces on.
        zt_winbox_progress(progress, kTitle, 2,
                           int32_t(int64_t(first - now) * kProgressFull / int64_t(first - target)));
        // A round that leaves the count unchanged would likely repeat itself, so it ends the loop.
        if (now == count)
            break;
        count = now;
    }
    // Removes the objects emptied by the rounds, then the normals are rebuilt because faces and
    // points have changed since they were made.
    zt_scn3d_weld(scene);
    zt_scn3d_rebuildnormal(scene);
    zt_scn3d_check(scene);
    printcount("Total face: ", sum(scene, zt_obj3d_getnbface));
    zt_winbox_progress(progress, kTitle, 2, kProgressFull);
    zt_winbox_uninstallprogress(progress);
}

void zt_scn3d_printstatus(const zt_tscn3d* scene)
{
    if (scene == nullptr) {
        zt_winbox_printconsol("No scn3d in memory");
        zt_winbox_showconsol(-1, -1);
        return;
    }
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Scn3d status");
    zt_winbox_printconsol("------------");
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Scn3d name:");
    zt_str_append(line, scene->name);
    zt_winbox_printconsol(line);
    zt_winbox_showconsol(-1, -1);
    // The totals cover hidden objects too, as sum does not look at the flags.
    const std::pair<const char*, int32_t> counts[] = {
        {"Nb textures:", scene->nbmaterial},
        {"Total objects:", scene->nbobj3d},
        {"Total faces:", sum(scene, zt_obj3d_getnbface)},
        {"Total triangles:", sum(scene, zt_obj3d_getnbtriangle)},
        {"Total vertexs:", sum(scene, zt_obj3d_getnbpoint)},
    };
    for (const auto& [label, count] : counts) {
        printcount(label, count);
        zt_winbox_showconsol(-1, -1);
    }
}

// Neither pointer may be null. The same terms as in copyobjects apply: dst should own nothing
// beforehand, and the caller runs zt_obj3d_makepointer on it afterwards with the scene it belongs
// to.
void zt_scn3d_copyobj3drecord(zt_tobj3d* dst, const zt_tobj3d* src) { copyobj3d(*dst, *src); }
