// Worlds: construction from a scene of named objects and back, the sector and material lists of
// sector scenes, sector octrees, render geometry, installation into the 3D back end and the
// baked lights of a frame.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
// Turns one scene of named objects into a world of sectors and prepares that world for drawing.
// The build drops lights, hangs loose objects below a sector, cuts a scene copy for each root
// sector, then takes out occluders, links portals and makes octrees; each step relies on the ones
// before it. Sector scenes share picture records with the world's material list by pointer, and
// the functions that update, check or free a scene keep that sharing intact. Installation sets up
// the scenes, while materials are loaded once for the world and their handles copied into the
// scenes.
constexpr const char kFile[] = "zt_world3d.cpp";
constexpr int kColour = 0x8000;
// The value a progress window shows when the work is done; progresswindow scales its steps to it.
constexpr int kProgressFull = 256;
constexpr int kProgressFlag = 2;
constexpr float kEmptyWorldSize = 32767.0f;

// Scene flag words of installed sector scenes.
constexpr uint32_t kSceneMaterialsOfWorld = ZT_SCN3D_NOMATERIAL;

// The start of an object's name decides its part in the build. Case is ignored but the underscore
// counts, so Sector_01 is a sector and sectors is not.
constexpr const char kSector[] = "sector_";
constexpr const char kPortal[] = "portal_";
constexpr const char kOccluder[] = "occluder_";
constexpr const char kAntiportal[] = "antiportal_";
constexpr const char kLight[] = "light_";

// Corners of the six faces of a cube of half size 1, each face seen from outside.
constexpr float kCube[6][4][3] = {
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},
    {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}},
};

void print(const char* text)
{
    zt_winbox_printconsol(text);
    zt_winbox_showconsol(-1, -1);
}

void printnumber(const char* text, int32_t value)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, text);
    zt_str_appenddec(line, value);
    print(line);
}

// True when the object's name starts with prefix, without regard to case.
bool named(const zt_tobj3d& obj, const char* prefix)
{
    char start[ZT_STR_SIZE];
    // Cuts out as many characters as the prefix has and compares just those; a name shorter than
    // the prefix comes out short and cannot match.
    zt_str_middle(start, obj.name, 0, zt_str_getsize(prefix));
    return zt_str_cmpcase(start, prefix) == 0;
}

struct tvector
{
    float x;
    float y;
    float z;
};

// Centre of the object's bounding sphere.
tvector spherecentre(const zt_tobj3d& obj)
{
    return {obj.pos[0] + obj.spherepos[0], obj.pos[1] + obj.spherepos[1], obj.pos[2] + obj.spherepos[2]};
}

// Left squared, which is enough for comparing distances and spares the root; it must not be
// compared with a plain radius.
float distance2(tvector a, tvector b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

float length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// A hidden object at (x, y, z) holding a welded, mapped cube of half size size.
void insertcube(zt_tscn3d* scene, const char* name, float x, float y, float z, float size)
{
    zt_scn3d_insertobj3d(scene, name, x, y, z);
    // The object just inserted is the last one, so its index is the new count less one; the faces
    // below are added under that index.
    const int32_t index = zt_scn3d_getnbobj3d(scene) - 1;
    zt_render_shader(0, 0, 0, 0, 0, 0, 2);
    for (const auto& face : kCube) {
        zt_render_begin(1);
        for (const auto& corner : face) {
            // The table holds corners at 1 and -1, so a size of 5 gives a cube from -5 to 5 around
            // the object's position.
            zt_render_vertex(corner[0] * size, corner[1] * size, corner[2] * size, 0.0f, 0.0f, 0.0f);
            zt_render_mapchannel(0.0f, 0.0f);
        }
        zt_render_abort();
        zt_scn3d_insertobj3dsimpleface(scene, index, 3, 1, 0, 0, 0, 0, 0, 2, 0);
    }
    zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, index);
    // Welding and mapping work on the finished mesh, so they wait until all six faces are in.
    zt_obj3d_weld(obj);
    zt_obj3d_facemap(obj, -1);
    zt_obj3d_hide(obj);
}

// A progress window that shows a value whenever it changes and closes with the object.
class progresswindow
{
public:
    // The window is opened first; show then draws the starting value 0 and replaces the -1 in
    // mValue.
    explicit progresswindow(const char* text) : mWindow(zt_winbox_installprogress(-1, -1)) { show(text, 0); }
    ~progresswindow() { zt_winbox_uninstallprogress(mWindow); }
    // A copy would close the same window a second time in its destructor, so copying is ruled out.
    progresswindow(const progresswindow&) = delete;
    progresswindow& operator=(const progresswindow&) = delete;

    void show(const char* text, int32_t value)
    {
        mValue = value;
        zt_winbox_progress(mWindow, text, kProgressFlag, value);
    }
    // Scales done out of total to the range 0 to 256 in whole numbers: 3 of 4 gives 192. The
    // product is taken in 64 bits, since done times 256 leaves the 32-bit range from 8388608 on. A
    // total of 0 or less shows 0.
    void step(const char* text, int32_t done, int32_t total)
    {
        const int32_t value = total > 0 ? int32_t(int64_t(done) * kProgressFull / total) : 0;
        // Neighbouring steps often give the same value, as 1 and 2 of 1000 both give 0, and the
        // window is then left alone.
        if (value != mValue)
            show(text, value);
    }

private:
    zt_twbwindow* mWindow;
    int32_t mValue = -1;
};

// Calls the free callback of the material's handle and forgets it.
void releasehandle(zt_tmaterial3d& material)
{
    if (material.wrapper != nullptr && material.deletecallback != nullptr)
        material.deletecallback(material.wrapper);
    // Cleared whether or not a callback ran, so a second call for the same record does nothing.
    material.wrapper = nullptr;
    material.deletecallback = nullptr;
}

// Compares pointers, not names: a scene picture with a familiar name but a record of its own is
// not the world's.
bool holdspicture(const zt_tworld3d* world, const zt_tbitmap* picture)
{
    for (int32_t m = 0; m < world->nbmaterial3d; m++)
        if (world->material3d[m].bitmap == picture)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Building.

void deletelights(zt_tscn3d* scene)
{
    // Runs from the last object down, so a deletion moves just objects that were already looked
    // at.
    for (int32_t i = zt_scn3d_getnbobj3d(scene) - 1; i >= 0; i--)
        if (named(scene->obj3d[i], kLight))
            zt_scn3d_deleteobj3d(scene, i);
}

// Roots alone count, because buildsectors cuts from roots; a sector object below another object
// gets no sector of its own.
bool hasrootsector(const zt_tscn3d* scene)
{
    for (int32_t r = 0; r < scene->nbroot; r++)
        if (named(scene->obj3d[scene->root[r]], kSector))
            return true;
    return false;
}

// A hidden cube around the whole scene becomes the one sector, holding every root.
void insertsectornull(zt_tscn3d* scene)
{
    float x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    zt_scn3d_calculatesphere(scene, &x, &y, &z, &radius);
    // The roots are copied before the cube goes in, so the cube is not linked to itself and the
    // linking below cannot disturb the list being walked.
    const std::vector<int32_t> roots(scene->root, scene->root + scene->nbroot);
    // The sphere's radius becomes the cube's half size, so a scene of radius 10 fits in a cube
    // reaching 10 to each side of its centre.
    insertcube(scene, "sector_null", x, y, z, radius);
    const int32_t sector = scene->nbobj3d - 1;
    for (int32_t root : roots)
        zt_scn3d_linkobj3d(scene, root, sector);
}

// The sector object a loose object belongs to: the first whose mesh holds the object's centre,
// else the one whose centre is nearest; -1 without sector objects.
int32_t findsector(zt_tscn3d* scene, int32_t index)
{
    const tvector centre = spherecentre(scene->obj3d[index]);
    int32_t nearest = -1;
    float best = 0.0f;
    for (int32_t s = 0; s < scene->nbobj3d; s++) {
        const zt_tobj3d& sector = scene->obj3d[s];
        if (!named(sector, kSector))
            continue;
        // Start and end are the same point, so this asks whether the centre lies inside the mesh
        // instead of testing a movement.
        if (zt_obj3d_testcol3dinsidesrc(&sector, 0, centre.x, centre.y, centre.z, centre.x, centre.y, centre.z) != 0)
            return s;
        const float d = distance2(centre, spherecentre(sector));
        // The comparison is strict, so of two equally near sectors the earlier one stays.
        if (nearest < 0 || d < best) {
            nearest = s;
            best = d;
        }
    }
    return nearest;
}

void attachlooseobjects(zt_tscn3d* scene)
{
    int32_t i = 0;
    while (i < scene->nbobj3d) {
        // An object with a parent is left alone, as it goes wherever its parent goes.
        if (named(scene->obj3d[i], kSector) || scene->obj3d[i].parent >= 0) {
            i++;
            continue;
        }
        const int32_t sector = findsector(scene, i);
        if (sector < 0) {
            // There is no sector to hang it on, so it is removed. The index stays, because the
            // next object has moved into this place.
            zt_scn3d_deleteobj3d(scene, i);
            continue;
        }
        zt_scn3d_linkobj3d(scene, i, sector);
        i++;
    }
}

// The scene of the sector object: a copy of the whole scene keeping the object and what hangs
// below it, nested sector objects made roots.
zt_tscn3d* cutsector(const zt_tscn3d* scene, int32_t sector)
{
    progresswindow window("Creating sector...");
    // Cutting works on a copy, so the source scene stays whole for the next sector.
    zt_tscn3d* copy = zt_scn3d_copy(scene);
    if (copy == nullptr)
        return nullptr;
    zt_scn3d_setname(copy, scene->obj3d[sector].name);
    const int32_t count = copy->nbobj3d;
    // The count of finished objects starts at 1, so the last round reports count out of count and
    // the bar ends full.
    for (int32_t i = count - 1, done = 1; i >= 0; i--, done++) {
        if (i != sector && zt_scn3d_isparentobj3d(copy, i, sector) == 0) {
            zt_scn3d_deleteobj3d(copy, i);
            // Each object deleted before the sector moves it down one place: with the sector at 5,
            // losing 4 and then 2 leaves it at 3. Without this the next test would look at the
            // wrong object.
            if (i < sector)
                sector--;
        }
        window.step("Building sector...", done, count);
    }
    window.show("Creating sector...", kProgressFull);
    for (int32_t i = 0; i < copy->nbobj3d; i++)
        if (named(copy->obj3d[i], kSector) && copy->obj3d[i].parent >= 0)
            zt_scn3d_unlinkobj3d(copy, i);
    // Checking and sorting may renumber the objects, so they wait until the sector index is no
    // longer used.
    zt_scn3d_check(copy);
    zt_scn3d_sortobj3d(copy);
    return copy;
}

void buildsectors(zt_tworld3d* world, zt_tscn3d* scene)
{
    const std::vector<int32_t> roots(scene->root, scene->root + scene->nbroot);
    for (int32_t root : roots) {
        if (!named(scene->obj3d[root], kSector))
            continue;
        char line[ZT_STR_SIZE];
        zt_str_copy(line, "Sector found: ");
        zt_str_append(line, scene->obj3d[root].name);
        print(line);
        // A failed copy gives null, which insertsector ignores, so the build goes on without that
        // sector. Otherwise the world owns the cut scene from here.
        zt_world3d_insertsector(world, cutsector(scene, root));
    }
}

void insertoccluder(zt_tworld3dsector& sector, const zt_tworld3doccluder& occluder)
{
    // The list is made with the first occluder, so a null list means the sector has none;
    // deletesector relies on that.
    if (sector.occluder == nullptr)
        sector.occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), kFile, __LINE__);
    if (auto* cell = static_cast<zt_tworld3doccluder*>(zt_xarray_insertcellenddebug(sector.occluder, kFile, __LINE__)))
        *cell = occluder;
}

// An occluder_ object becomes a sphere occluder, an antiportal_ object a box occluder of its
// points' box; the object goes.
void buildoccluders(zt_tworld3d* world, zt_tworld3dsector& sector)
{
    zt_tscn3d* scene = sector.scn3d;
    int32_t i = 0;
    while (i < zt_scn3d_getnbobj3d(scene)) {
        zt_tobj3d* obj = &scene->obj3d[i];
        // Zeroed afresh for each object, so the type stays 0 for a sphere and is set just for a
        // box.
        zt_tworld3doccluder occluder{};
        if (named(*obj, kOccluder)) {
            zt_obj3d_getpos(obj, &occluder.pos[0], &occluder.pos[1], &occluder.pos[2]);
            occluder.radius = zt_obj3d_getsphere(obj);
            occluder.size[0] = occluder.size[1] = occluder.size[2] = occluder.radius;
        } else if (named(*obj, kAntiportal)) {
            float box[6];
            zt_obj3d_calculatebox(obj, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
            occluder.type = ZT_WORLD3D_OCCLUDERBOX;
            // Low and high bounds lie side by side for each axis, so x from 2 to 6 gives centre 4
            // and half size 2.
            for (int a = 0; a < 3; a++) {
                occluder.pos[a] = (box[2 * a] + box[2 * a + 1]) * 0.5f;
                occluder.size[a] = (box[2 * a + 1] - box[2 * a]) * 0.5f;
            }
            // The sphere around a box occluder reaches its corners: half sizes 3, 4 and 12 give
            // radius 13.
            occluder.radius = length(occluder.size[0], occluder.size[1], occluder.size[2]);
        } else {
            i++;
            continue;
        }
        // The name has to be printed before the deletion, because obj points into the scene's own
        // array.
        print(obj->name);
        insertoccluder(sector, occluder);
        zt_scn3d_deleteobj3d(scene, i);
    }
    // The scene has shared pictures with the world since insertsector, so the world's check is
    // used here and not the plain scene check.
    zt_world3d_checkscn3d(world, scene);
    zt_scn3d_sortobj3d(scene);
}

// The sector holding the portal object of another sector nearest to the position; -1 for none.
int32_t findportaltarget(zt_tworld3d* world, int32_t from, tvector pos)
{
    int32_t target = -1;
    float best = 0.0f;
    for (int32_t t = 0; t < world->nbsector; t++) {
        const zt_tscn3d* scene = world->sector[t].scn3d;
        // The test of t in the loop condition skips the portal's own sector, where it would find
        // itself at distance 0.
        for (int32_t k = 0; t != from && k < zt_scn3d_getnbobj3d(scene); k++) {
            const zt_tobj3d& obj = scene->obj3d[k];
            // Distance alone decides and has no limit: of portals 1 and 30 away the first wins,
            // but a lone one is taken however far off it is. The two objects of a doorway should
            // therefore lie close together.
            const float d = distance2(pos, {obj.pos[0], obj.pos[1], obj.pos[2]});
            if (named(obj, kPortal) && (target < 0 || d < best)) {
                target = t;
                best = d;
            }
        }
    }
    return target;
}

void buildportals(zt_tworld3d* world, int32_t s)
{
    zt_tscn3d* scene = world->sector[s].scn3d;
    for (int32_t k = 0; k < zt_scn3d_getnbobj3d(scene); k++) {
        const zt_tobj3d& obj = scene->obj3d[k];
        if (!named(obj, kPortal))
            continue;
        const int32_t target = findportaltarget(world, s, {obj.pos[0], obj.pos[1], obj.pos[2]});
        if (target >= 0)
            zt_world3d_linksector(&world->sector[s], target, k);
    }
    // Not an error: the build goes on, and a world with a single sector gets this warning as a
    // matter of course.
    if (world->sector[s].nbportal == 0) {
        char line[ZT_STR_SIZE];
        zt_str_copy(line, "zt_world3d_build() warning: no portal found in sector: ");
        zt_str_appenddec(line, s);
        zt_winbox_printcolorconsol(line, kColour);
        zt_winbox_showconsol(-1, -1);
    }
    zt_world3d_checkscn3d(world, scene);
    zt_scn3d_sortobj3d(scene);
}

// ---------------------------------------------------------------------------------------------
// Octrees.

// The box of the static objects of the scene, widened from what the previous sector left.
void widenbox(const zt_tscn3d* scene, float box[6])
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        if (obj.nbquaternanim != 0 || obj.nbmorphanim != 0)
            continue;
        const tvector c = spherecentre(obj);
        const float centre[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; a++) {
            // The object's size is a half size, so centre 4 and size 3 reach from 1 to 7.
            const float low = centre[a] - obj.size[a];
            const float high = centre[a] + obj.size[a];
            if (i == 0 || low < box[2 * a])
                box[2 * a] = low;
            if (i == 0 || high > box[2 * a + 1])
                box[2 * a + 1] = high;
        }
    }
}

// The sector scene sorted and given its object octrees; its doorways follow their objects'
// names through the sort.
void sortsector(zt_tworld3dsector& sector)
{
    // Portals hold object numbers, which the sort changes, so the names are noted first. An empty
    // entry stands for a missing object and keeps this list in step with the portals.
    std::vector<std::string> names;
    for (int32_t p = 0; p < sector.nbportal; p++) {
        const zt_tobj3d* obj = zt_scn3d_getindexedobj3d(sector.scn3d, sector.portal[p].obj3d);
        names.push_back(obj != nullptr ? obj->name : "");
    }
    zt_scn3d_insertoctree(sector.scn3d);
    for (int32_t p = 0; p < sector.nbportal; p++) {
        // Finding the object again by name needs distinct names among a sector's portal objects. A
        // portal whose name is empty or not found keeps its old number.
        const zt_tobj3d* obj = zt_scn3d_getnamedobj3d(sector.scn3d, names[size_t(p)].c_str());
        if (obj != nullptr && !names[size_t(p)].empty())
            sector.portal[p].obj3d = zt_scn3d_getobj3dindex(sector.scn3d, obj);
    }
}

zt_tobj3d* objectat(void* scene, int32_t index)
{
    // The search loop of the octree callback runs until this gives null, so it depends on a null
    // answer past the last object.
    return index >= 0 ? zt_scn3d_getindexedobj3d(static_cast<zt_tscn3d*>(scene), index) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Installation.

using tstaticlight = int (*)(zt_tscn3d*, zt_toctree*, const zt_teng3dmatrix*, int32_t, int32_t, int32_t, float, float,
                             float, float, float, float, float);

// The light on every sector drawn this frame, last sector first.
void lightsectors(zt_tworld3d* world, tstaticlight light, int32_t r, int32_t g, int32_t b, float x, float y, float z,
                  float radius)
{
    // Checked here for both kinds of light, before the camera matrix reads the world.
    if (world == nullptr)
        return;
    const zt_teng3dmatrix matrix = zt_world3d_cameramatrix(world);
    for (int32_t s = world->nbsector - 1; s >= 0; s--) {
        zt_tworld3dsector& sector = world->sector[s];
        if ((sector.flag & ZT_WORLD3D_SECTORDRAWN) != 0)
            light(sector.scn3d, &sector.octree, &matrix, r, g, b, world->camerapos[0], world->camerapos[1],
                  world->camerapos[2], x, y, z, radius);
    }
}
} // namespace

// Makes a world of one sector holding one hidden cube, without portals or octree. The scene
// belongs to this function until insertsector hands it to the world, so it is freed here when no
// world can be made.
zt_tworld3d* zt_world3d_createemptyworld3d()
{
    zt_tscn3d* scene = zt_scn3d_new();
    if (scene == nullptr)
        return nullptr;
    zt_scn3d_setname(scene, "sector_null");
    insertcube(scene, "sector_null", 0.0f, 0.0f, 0.0f, kEmptyWorldSize);
    zt_scn3d_check(scene);
    zt_scn3d_sortobj3d(scene);
    zt_tworld3d* world = zt_world3d_new("Emptyworld");
    if (world == nullptr) {
        zt_scn3d_free(scene);
        return nullptr;
    }
    zt_world3d_insertsector(world, scene);
    return world;
}

zt_tworld3d* zt_world3d_build(const char* name, zt_tscn3d* scene)
{
    if (scene == nullptr)
        return nullptr;
    zt_tworld3d* world = zt_world3d_new(name);
    // The old octree goes first, because the steps below delete, insert and link the objects it
    // was made over.
    zt_scn3d_deleteoctree(scene);
    deletelights(scene);
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Building level");
    print("--------------");
    print("Building sectors...");
    if (!hasrootsector(scene))
        insertsectornull(scene);
    attachlooseobjects(scene);
    if (world != nullptr)
        buildsectors(world, scene);
    // The sectors hold copies, so the source scene is freed here on success and failure alike, and
    // the caller must not use it again.
    zt_scn3d_free(scene);
    if (world == nullptr)
        return nullptr;
    for (int32_t s = 0; s < world->nbsector; s++) {
        printnumber("Building occluders sector: ", s);
        buildoccluders(world, world->sector[s]);
    }
    // A pass of its own after the sectors are complete, since a portal looks for its partner in
    // all the others.
    for (int32_t s = 0; s < world->nbsector; s++) {
        printnumber("Building portals sector: ", s);
        buildportals(world, s);
    }
    print("Building octree...");
    zt_world3d_insertoctree(world);
    print("Checking world...");
    zt_world3d_check(world);
    return world;
}

// The sectors stay in the world: a copy of the first collects merged copies of the rest. A world
// without sectors, or a failed first copy, gives null.
zt_tscn3d* zt_world3d_converttoscn3d(zt_tworld3d* world)
{
    if (world == nullptr || world->nbsector == 0)
        return nullptr;
    progresswindow window("Converting world3d to scn3d...");
    zt_tscn3d* result = zt_scn3d_copy(world->sector[0].scn3d);
    for (int32_t s = 1; result != nullptr && s < world->nbsector; s++) {
        zt_tscn3d* copy = zt_scn3d_copy(world->sector[s].scn3d);
        zt_scn3d_mergescn3d(result, copy);
        zt_scn3d_free(copy);
        window.step("Converting world3d to scn3d...", s, world->nbsector);
    }
    window.show("Converting world3d to scn3d...", kProgressFull);
    return result;
}

// A scene material of a picture name the world has shares the world's picture record, which
// takes the scene picture's pixels; the others are appended. A scene that already shares the
// world's picture keeps it.
void zt_world3d_updatescn3d(zt_tworld3d* world, zt_tscn3d* scene)
{
    if (world == nullptr || scene == nullptr)
        return;
    for (int32_t j = 0; j < scene->nbmaterial; j++) {
        zt_tmaterial3d& material = scene->material[j];
        if (material.bitmap == nullptr)
            continue;
        // The handle is released before the record is copied into the world's list, so two records
        // do not end up owning the same one.
        releasehandle(material);
        zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, material.bitmap->name);
        if (held == nullptr) {
            // The list is detached before the insertion, which may move it in memory.
            zt_material3d_arraydetach(world->nbmaterial3d, world->material3d);
            if (zt_tmaterial3d* cell =
                    zt_array_insertcell(&world->nbmaterial3d, &world->material3d, world->nbmaterial3d, kFile, __LINE__))
                *cell = material;
            continue;
        }
        // Equal pointers mean the picture is already shared; merging and freeing it then would
        // destroy the one in use.
        if (held->bitmap != material.bitmap) {
            // The world's record stays where it is and takes the new pixels, so other scenes
            // pointing to it stay valid. The scene's own record is then freed and its pointer
            // moved over.
            zt_bitmap_merge(held->bitmap, material.bitmap);
            zt_mem_deallocdebug(material.bitmap, kFile, __LINE__);
            material.bitmap = held->bitmap;
        }
        // The world's old handle has to go before the record is overwritten. The scene's settings
        // then replace the world's, so the scene updated last decides them.
        releasehandle(*held);
        *held = material;
    }
}

// Only the pictures the world holds are detached: a scene picture the world never took goes
// with the scene.
void zt_world3d_freescn3d(zt_tworld3d* world, zt_tscn3d* scene)
{
    if (world == nullptr || scene == nullptr)
        return;
    // Clearing these pointers keeps the scene's release from taking pictures that the world and
    // other sectors still use.
    for (int32_t j = 0; j < scene->nbmaterial; j++)
        if (holdspicture(world, scene->material[j].bitmap))
            scene->material[j].bitmap = nullptr;
    zt_scn3d_free(scene);
}

// The check may drop materials and their pictures: the pictures the world shares with the scene
// go in as the scene's own copies, which are merged back into the world's pictures afterwards.
void zt_world3d_checkscn3d(zt_tworld3d* world, zt_tscn3d* scene)
{
    if (world == nullptr || scene == nullptr)
        return;
    for (int32_t j = 0; j < scene->nbmaterial; j++)
        if (holdspicture(world, scene->material[j].bitmap))
            scene->material[j].bitmap = zt_bitmap_copy(scene->material[j].bitmap);
    zt_scn3d_check(scene);
    zt_world3d_updatescn3d(world, scene);
}

void zt_world3d_insertsector(zt_tworld3d* world, zt_tscn3d* scene)
{
    if (world == nullptr || scene == nullptr)
        return;
    // The new sector goes to the end, so existing indices keep their meaning, while pointers to
    // sector records may not survive.
    zt_tworld3dsector* sector = zt_array_insertcell(&world->nbsector, &world->sector, world->nbsector, kFile, __LINE__);
    if (sector == nullptr)
        return;
    sector->scn3d = scene;
    zt_world3d_updatescn3d(world, scene);
}

void zt_world3d_deletesector(zt_tworld3d* world, int32_t index)
{
    if (world == nullptr || index < 0 || index >= world->nbsector)
        return;
    for (int32_t t = 0; t < world->nbsector; t++)
        for (int32_t s = 0; s < world->nbsector; s++)
            zt_world3d_unlinksector(&world->sector[s], t);
    // This reference holds until the cell is removed below, so the scene, octree and lists are
    // freed through it first. The world's material list keeps its entries.
    zt_tworld3dsector& sector = world->sector[index];
    zt_world3d_freescn3d(world, sector.scn3d);
    zt_octree_deleteall(&sector.octree);
    zt_array_free(&sector.nbportal, &sector.portal, kFile, __LINE__);
    if (sector.occluder != nullptr)
        zt_xarray_freedebug(sector.occluder, kFile, __LINE__);
    // Later sectors move down by one: deleting sector 2 turns sector 4 into 3, so indices kept
    // elsewhere go out of date.
    zt_array_deletecell(&world->nbsector, &world->sector, index, kFile, __LINE__);
}

void zt_world3d_insertoctree(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // Dropping the old octrees first lets this be called again as a rebuild.
    zt_world3d_deleteoctree(world);
    // Read once for all sectors, with -1 when the settings have no such key.
    const float depth = zt_field_getnamedkeyfloat(zt_sys_getfield(), "quindral_octreedepth", -1);
    float box[6] = {};
    for (int32_t s = 0; s < world->nbsector; s++) {
        zt_tworld3dsector& sector = world->sector[s];
        if (sector.scn3d == nullptr)
            continue;
        // The sort renumbers objects, so it has to come before the sector octree, whose callback
        // finds objects by number.
        sortsector(sector);
        widenbox(sector.scn3d, box);
        // The octree takes a centre and half sizes, not bounds: x from -2 to 6 becomes centre 2
        // and half size 4.
        zt_toctree* octree = zt_octree_new(zt_world3d_insertoctreecallback, sector.scn3d, (box[0] + box[1]) * 0.5f,
                                           (box[2] + box[3]) * 0.5f, (box[4] + box[5]) * 0.5f, (box[1] - box[0]) * 0.5f,
                                           (box[3] - box[2]) * 0.5f, (box[5] - box[4]) * 0.5f, depth);
        if (octree == nullptr)
            continue;
        // The root node is kept by value in the sector, which now owns its branches. That is why
        // just the root's memory is freed and not the whole tree.
        sector.octree = *octree;
        zt_mem_deallocdebug(octree, kFile, __LINE__);
    }
}

void zt_world3d_deleteoctree(zt_tworld3d* world)
{
    // Each sector has two trees, its own and the one inside its scene, and both go together.
    for (int32_t s = 0; world != nullptr && s < world->nbsector; s++) {
        zt_octree_deleteall(&world->sector[s].octree);
        zt_scn3d_deleteoctree(world->sector[s].scn3d);
    }
}

// Answers the octree's questions about the scene's objects, with the mode choosing between a
// search for the next object that fits a node, an object's position and its size. Any other mode
// gives null. In a search x, y and z come in as the node's half sizes and go out as the object's
// reach.
void* zt_world3d_insertoctreecallback(float* x, float* y, float* z, float* radius, int32_t* index, void* scene,
                                      int32_t mode, float nodex, float nodey, float nodez)
{
    if (radius == nullptr || index == nullptr || scene == nullptr)
        return nullptr;
    if (mode == ZT_OCTREE_SEARCH) {
        const float node[3] = {nodex, nodey, nodez};
        // Copied first, because the answer is written over the same three values.
        const float half[3] = {*x, *y, *z};
        for (int32_t i = *index; zt_tobj3d* obj = objectat(scene, i); i++) {
            const tvector c = spherecentre(*obj);
            const float centre[3] = {c.x, c.y, c.z};
            float reach[3];
            bool inside = true;
            for (int a = 0; a < 3; a++) {
                // The reach runs from the node's centre to the object's far side: with half size
                // 10, an object at 4 of size 5 reaches 9 and fits, while one at 6 reaches 11 and
                // is passed over.
                reach[a] = std::fabs(centre[a] - node[a]) + obj->size[a];
                inside = inside && reach[a] <= half[a];
            }
            if (!inside)
                continue;
            *index = i;
            *x = reach[0];
            *y = reach[1];
            *z = reach[2];
            *radius = length(reach[0], reach[1], reach[2]);
            return obj;
        }
        return nullptr;
    }
    zt_tobj3d* obj = objectat(scene, *index);
    if (obj == nullptr)
        return nullptr;
    if (mode == ZT_OCTREE_POSITION) {
        const tvector c = spherecentre(*obj);
        *x = c.x;
        *y = c.y;
        *z = c.z;
        return obj;
    }
    if (mode == ZT_OCTREE_SIZE) {
        *x = obj->size[0];
        *y = obj->size[1];
        *z = obj->size[2];
        *radius = length(obj->size[0], obj->size[1], obj->size[2]);
        return obj;
    }
    return nullptr;
}

void* zt_world3d_updateoctreecallback(int32_t index, void* scene) { return objectat(scene, index); }

void zt_world3d_generategeom(zt_tworld3d* world, int32_t mode)
{
    for (int32_t s = 0; world != nullptr && s < world->nbsector; s++) {
        zt_tscn3d* scene = world->sector[s].scn3d;
        zt_geom_free(zt_scn3d_getgeom(scene));
        // The scene must let go of the freed geometry before checkgeom and the new build look at
        // it.
        zt_scn3d_setgeom(scene, nullptr);
        zt_scn3d_checkgeom(scene);
        zt_scn3d_setgeom(scene, zt_geom_new(scene, mode));
    }
}

void zt_world3d_install(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // Made just when there is none, so installing again keeps the skins already listed.
    if (world->skinlist == nullptr)
        world->skinlist = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    for (int32_t s = 0; s < world->nbsector; s++) {
        // The material flag is set for each sector, because installmaterial3d loads the materials
        // for the whole world. The flags go in before the scene is installed.
        uint32_t flag = kSceneMaterialsOfWorld;
        if ((world->flag & ZT_WORLD3D_NOSTATICGEOM) != 0)
            flag |= ZT_SCN3D_NOSTATICGEOM;
        if ((world->flag & ZT_WORLD3D_NODYNAMICGEOM) != 0)
            flag |= ZT_SCN3D_NODYNAMICGEOM;
        zt_scn3d_setflag(world->sector[s].scn3d, flag);
        zt_scn3d_install(world->sector[s].scn3d);
    }
    world->flag |= ZT_WORLD3D_INSTALLED;
}

void zt_world3d_uninstall(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    world->flag &= ~ZT_WORLD3D_INSTALLED;
    for (int32_t s = 0; s < world->nbsector; s++) {
        zt_scn3d_uninstall(world->sector[s].scn3d);
        zt_scn3d_setflag(world->sector[s].scn3d, 0);
    }
    // The list goes with the installation, and the pointer is cleared so that the next install
    // starts an empty one.
    if (world->skinlist != nullptr)
        zt_xarray_freedebug(world->skinlist, kFile, __LINE__);
    world->skinlist = nullptr;
}

// Matches by picture pointer, which works because updatescn3d made the scenes share the world's
// records. The first match wins, and a material without one keeps the handle it has.
void zt_world3d_sharematerialhandles(const zt_tworld3d* world, zt_tscn3d* scene)
{
    for (int32_t j = 0; scene != nullptr && j < scene->nbmaterial; j++)
        for (int32_t m = 0; m < world->nbmaterial3d; m++)
            if (world->material3d[m].bitmap == scene->material[j].bitmap) {
                scene->material[j].handle3dindex = world->material3d[m].handle3dindex;
                scene->material[j].handle3d = world->material3d[m].handle3d;
                break;
            }
}

void zt_world3d_installmaterial3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // Sorting reorders the records, so it comes before loading, and the handles are copied out
    // after loading has set them.
    zt_world3d_sortmaterial3d(world);
    zt_material3d_render3dloadmaterial(world->nbmaterial3d, world->material3d);
    for (int32_t s = 0; s < world->nbsector; s++)
        zt_world3d_sharematerialhandles(world, world->sector[s].scn3d);
    // Skins bring scenes of their own that are in no sector, so they need the handles as well.
    for (int32_t k = 0; k < zt_xarray_getnbcell(world->skinlist); k++)
        zt_world3d_sharematerialhandles(world, static_cast<zt_tscn3d*>(zt_xarray_getcellvoid(world->skinlist, k, 0)));
    world->flag |= ZT_WORLD3D_MATERIALINSTALLED;
}

void zt_world3d_uninstallmaterial3d(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    world->flag &= ~ZT_WORLD3D_MATERIALINSTALLED;
    zt_material3d_render3dunloadmaterial(world->nbmaterial3d, world->material3d);
}

// Picks the scene function for ambient light; lightsectors handles a null world, the choice of
// sectors and the camera.
void zt_world3d_addambient(zt_tworld3d* world, int32_t r, int32_t g, int32_t b, float x, float y, float z, float radius)
{
    lightsectors(world, zt_scn3d_addambientstatic, r, g, b, x, y, z, radius);
}

// Takes the same path with the omni function. Another kind of light would need a scene function
// that fits tstaticlight.
void zt_world3d_addomni(zt_tworld3d* world, int32_t r, int32_t g, int32_t b, float x, float y, float z, float radius)
{
    lightsectors(world, zt_scn3d_addomnistatic, r, g, b, x, y, z, radius);
}
