// Worlds: the record and its sub-records, the WRLD chunk, freeing and checking, the accessors,
// the material list and the handle class.
#include "engine/world/zt_world3d.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"

namespace {
constexpr const char kFile[] = "zt_world3d.cpp";
constexpr const char kHandleFile[] = "zt_world3d_hpp";
constexpr int kColour = 0x8000;
constexpr int kIntBytes = 4;
constexpr int kPortalBytes = 2 * kIntBytes;
constexpr int kOccluderBytes = 8 * kIntBytes;    // type and seven floats
constexpr int kOldOccluderBytes = 4 * kIntBytes; // centre and radius
constexpr int kFileNameKept = 15;                // a world named after a long file name keeps this much

// Versions at which the layout changed: the first version of the newer layout.
constexpr int kStoredOctreeVersion = 5968;
// Worlds from 5968 up to 6223 have their stored octrees read by readsector, yet finishworld still
// runs zt_world3d_insertoctree on them; from 6224 on, the stored octrees are kept and just have
// their items resolved.
constexpr int kKeptOctreeVersion = 6224;
constexpr int kPackedNameVersion = 6227;
constexpr int kTypedOccluderVersion = 6228;

void report(const char* text) { zt_winbox_printcolorconsol(text, kColour); }

// The text goes into a local buffer first, so the progress bar call works on a writable copy
// rather than on the caller's literal.
void progress(const char* text)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, text);
    zt_sys_launchprogressbar(line);
}

// The picture name of a material, null without a picture.
const char* picturename(const zt_tmaterial3d& material)
{
    return material.bitmap != nullptr ? material.bitmap->name : nullptr;
}

// Two materials without a picture do not count as the same: a null on either side gives false
// before any comparison is made.
bool samepicturename(const zt_tmaterial3d& a, const char* name)
{
    return picturename(a) != nullptr && name != nullptr && zt_str_cmpcase(picturename(a), name) == 0;
}

// Calls the free callback of the material's handle and forgets it.
void releasehandle(zt_tmaterial3d& material)
{
    if (material.wrapper != nullptr && material.deletecallback != nullptr)
        material.deletecallback(material.wrapper);
    // Clearing both fields keeps a second release from calling the callback again.
    // zt_world3d_insertmaterial3d also copies whole records after releasing them, so a leftover
    // pointer would end up shared by two materials.
    material.wrapper = nullptr;
    material.deletecallback = nullptr;
}

// Order test for zt_array_sort: 1 when a belongs after b, 0 when the pair is in order or equal.
// With the pictures "wood" and "brick" as a and b it gives 1. A missing picture name is replaced
// by an empty text so that the comparison gets no null.
int comparematerial(void* a, void* b, void*)
{
    const char* first = picturename(*static_cast<zt_tmaterial3d*>(a));
    const char* second = picturename(*static_cast<zt_tmaterial3d*>(b));
    return zt_str_cmpcase(first != nullptr ? first : "", second != nullptr ? second : "") > 0 ? 1 : 0;
}

// Removes the portal at position of the sector.
void deleteportal(zt_tworld3dsector& sector, int32_t position)
{
    zt_array_deletecell(&sector.nbportal, &sector.portal, position, kFile, __LINE__);
}

// Resolves the sector octree's items to the scene's objects; an octree that names an object the
// scene lacks cannot be walked and is dropped.
void updateoctree(zt_tworld3dsector& sector)
{
    zt_toctree& octree = sector.octree;
    if (octree.nbnode == 0 && octree.nbexclude == 0)
        return;
    // The callback receives the sector's scene as its context and turns each stored reference into
    // an object of that scene; the scene must therefore be in place, and already repaired, before
    // this call.
    zt_octree_updatepointer(&octree, zt_world3d_updateoctreecallback, sector.scn3d);
    // Both kinds of item are tested, the excluded ones of the octree and the included ones of each
    // node. One unresolved item is enough to drop the whole octree, which leaves the sector
    // without one.
    bool whole = true;
    for (int32_t e = 0; e < octree.nbexclude; e++)
        whole = whole && octree.exclude[e].item != nullptr;
    for (int32_t n = 0; n < octree.nbnode; n++)
        for (int32_t k = 0; k < octree.node[n].nbinclude; k++)
            whole = whole && octree.node[n].include[k].item != nullptr;
    if (!whole)
        zt_octree_deleteall(&octree);
}

void reportportal(int32_t index)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "zt_world3d_check(): Invalid portal removed in sector: ");
    zt_str_appenddec(text, index);
    report(text);
    zt_winbox_showconsol(-1, -1);
}

// Drops the portals of sector i that lead outside the world or through a doorway its scene
// lacks; a missing doorway takes the way back with it.
void checkportals(zt_tworld3d* world, int32_t i)
{
    zt_tworld3dsector& sector = world->sector[i];
    int32_t p = 0;
    while (p < sector.nbportal) {
        // The portal is copied by value because deleteportal changes the array, while its target
        // sector is still needed afterwards for the way back.
        const zt_tworld3dportal portal = sector.portal[p];
        if (portal.sector < 0 || portal.sector >= world->nbsector) {
            deleteportal(sector, p);
            reportportal(i);
        } else if (portal.obj3d < 0 || portal.obj3d >= zt_scn3d_getnbobj3d(sector.scn3d)) {
            // Example: sector 2 has a portal to sector 5 through object 7, but its scene holds 7
            // objects, numbered 0 to 6. The portal goes, and zt_world3d_unlinksector then removes
            // the first portal of sector 5 that leads to sector 2. So checking one sector can
            // change another.
            deleteportal(sector, p);
            // A portal that leads back into its own sector has no way back to remove; unlinking
            // here would take a further portal from the array being walked.
            if (portal.sector != i)
                zt_world3d_unlinksector(&world->sector[portal.sector], i);
            reportportal(i);
        } else {
            // The position advances just for a portal that stays. After a deletion the next portal
            // sits at the same position, and advancing would skip it.
            p++;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reading.

struct treader
{
    int handle;
    int end;
    int version;
    zt_tworld3d* world;
};

// Content offset, within the innermost open chunk, of the chunk tag found from start, and through
// next the offset just past it; the chunk stays closed. -1 when there is none before limit.
int findchild(const treader& r, const char* tag, int start, int limit, int* next = nullptr)
{
    const int position = zt_filechunck_openread(r.handle, r.end, tag, start);
    if (position < 0)
        return -1;
    // The chunk has to be closed before the offset is worked out, because
    // zt_filechunck_getcurrentstart must then refer to the enclosing chunk. With the parent at 100
    // and a header of H bytes, a child at position 100 + H + 40 has content offset 40.
    const int after = zt_filechunck_close(r.handle);
    const int offset = position - zt_filechunck_getcurrentstart(r.handle) - ZT_FILECHUNCK_HEADER;
    // A chunk at or past the limit belongs to a later sector and counts as absent; next is left
    // untouched in that case, so the caller's position does not jump ahead.
    if (offset >= limit)
        return -1;
    if (next != nullptr)
        *next = after;
    return offset;
}

// Opens the chunk tag found from start when it begins before limit.
bool openchild(const treader& r, const char* tag, int start, int limit, int* next)
{
    const int offset = findchild(r, tag, start, limit, next);
    // The second search starts at the offset just found and so opens that same chunk. On success
    // the caller has to close it; on failure nothing is left open.
    return offset >= 0 && zt_filechunck_openread(r.handle, r.end, tag, offset) >= 0;
}

float readfloat(int handle)
{
    float value = 0.0f;
    zt_filechunck_readfloat(handle, &value);
    return value;
}

// Each portal takes 8 bytes in the file, the target sector and the doorway object. Neither index
// is checked here: checkportals does that from finishworld, once all sectors and their scenes
// exist.
bool readportals(const treader& r, zt_tworld3dsector& sector)
{
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.handle, kPortalBytes, &count))
        return false;
    if (count > 0)
        zt_array_create(&sector.nbportal, &sector.portal, count, kFile, __LINE__);
    for (int32_t p = 0; p < sector.nbportal; p++) {
        zt_filechunck_readint(r.handle, &sector.portal[p].sector);
        zt_filechunck_readint(r.handle, &sector.portal[p].obj3d);
    }
    return true;
}

bool readoccluders(const treader& r, zt_tworld3dsector& sector)
{
    // The record size given to zt_filechunck_readcount depends on the layout, 32 bytes for a typed
    // occluder and 16 for an old one. With the wrong size a valid count could be refused.
    const bool typed = r.version >= kTypedOccluderVersion;
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.handle, typed ? kOccluderBytes : kOldOccluderBytes, &count))
        return false;
    if (count > 0)
        sector.occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), kFile, __LINE__);
    for (int32_t k = 0; k < count; k++) {
        auto* occluder =
            static_cast<zt_tworld3doccluder*>(zt_xarray_insertcellenddebug(sector.occluder, kFile, __LINE__));
        if (occluder == nullptr)
            return false;
        if (typed)
            zt_filechunck_readint(r.handle, &occluder->type);
        for (float& value : occluder->pos)
            value = readfloat(r.handle);
        occluder->radius = readfloat(r.handle);
        // Old records have no size of their own, so the radius fills all three: an old occluder of
        // radius 2 gets the size 2, 2, 2. This needs the radius to be read before the loop.
        for (float& value : occluder->size)
            value = typed ? readfloat(r.handle) : occluder->radius;
    }
    return true;
}

void reportcount(const char* tag)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "zt_world3d_loadchunck() error: bad count in [");
    zt_str_append(text, tag);
    zt_str_append(text, "]!");
    report(text);
}

// Reads the chunk of one sector's sub-record found from start and before limit with read;
// false when its count does not fit. Absent: *next stays.
template <typename Read>
bool readrecords(const treader& r, const char* tag, int start, int limit, int* next, zt_tworld3dsector& sector,
                 Read read, const char* missing)
{
    if (!openchild(r, tag, start, limit, next)) {
        if (missing != nullptr)
            report(missing);
        // An absent chunk is not an error: the sector simply has no such records. The caller may
        // pass a warning text, as is done for PORT but not for OCDR.
        return true;
    }
    const bool sound = read(r, sector);
    // The chunk is closed before the result is looked at, so a failed read leaves the chunk
    // nesting as it was and the callers can close their own chunks in turn.
    zt_filechunck_close(r.handle);
    if (!sound)
        reportcount(tag);
    return sound;
}

// One sector from the chunks that follow start in SECT; false when the world cannot be read.
// *start moves past the sector's last chunk.
bool readsector(const treader& r, zt_tworld3dsector& sector, int* start, int size)
{
    progress("Loading sector...");
    int afterscen = 0;
    const int scen = findchild(r, "SCEN", *start, size, &afterscen);
    if (scen >= 0)
        sector.scn3d = zt_scn3d_loadchunck(r.handle, r.end, scen);
    // The scene is the one part a sector cannot do without; a missing chunk and a scene that
    // failed to load both end here and make the whole world unreadable.
    if (sector.scn3d == nullptr) {
        report("zt_world3d_loadchunck() error: [SCEN] not found in [SECT]!");
        zt_winbox_consol(-1, -1);
        return false;
    }
    // This runs as soon as the scene is loaded, since the world has to exist by now and the
    // scene's materials are tied to the world's list before the next sector's scene arrives.
    zt_world3d_updatescn3d(r.world, sector.scn3d);
    // The sector's chunks lie before the next sector's scene.
    const int nextscen = findchild(r, "SCEN", afterscen, size);
    // Without this limit a sector that lacks PORT or OCDR would find the chunk of the following
    // sector and take its records. The last sector has no next scene and is bounded by the end of
    // SECT.
    const int limit = nextscen >= 0 ? nextscen : size;
    // An octree is accepted only when it starts exactly where the scene ends, which is where
    // writesector puts it.
    if (r.version >= kStoredOctreeVersion && findchild(r, "OTRE", afterscen, limit) == afterscen) {
        if (zt_toctree* octree = zt_octree_loadchunck(r.handle, r.end, afterscen)) {
            // The octree record is copied into the sector and then just its outer block is freed.
            // The arrays inside now belong to the sector, so zt_octree_deleteall must not be
            // called on the loaded record.
            sector.octree = *octree;
            zt_mem_deallocdebug(octree, kFile, __LINE__);
        }
    }
    *start = afterscen;
    if (!readrecords(r, "PORT", afterscen, limit, start, sector, readportals,
                     "zt_world3d_loadchunck() warning: [PORT] not found in [SECT]!"))
        return false;
    return readrecords(r, "OCDR", *start, limit, start, sector, readoccluders, nullptr);
}

bool readsectors(const treader& r)
{
    const int size =
        zt_filechunck_getcurrentend(r.handle) - zt_filechunck_getcurrentstart(r.handle) - ZT_FILECHUNCK_HEADER;
    // Every sector holds at least the header of its scene chunk.
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &count)) {
        reportcount("SECT");
        return false;
    }
    // The sectors start right after the count, which takes the first 4 bytes of the content of
    // SECT.
    int start = kIntBytes;
    zt_array_create(&r.world->nbsector, &r.world->sector, count, kFile, __LINE__);
    for (int32_t s = 0; s < r.world->nbsector; s++)
        if (!readsector(r, r.world->sector[s], &start, size))
            return false;
    return true;
}

// With a reader callback the caller interprets the chunk itself and the world stores nothing here.
// Without one the raw bytes are kept as a block the world owns and zt_world3d_savechunck can write
// back; an empty chunk leaves the world without user data.
void readuser(const treader& r, zt_tworld3dreader reader)
{
    if (reader != nullptr) {
        reader(r.world, r.handle, r.end, 0);
        return;
    }
    const int size =
        zt_filechunck_getcurrentend(r.handle) - zt_filechunck_getcurrentstart(r.handle) - ZT_FILECHUNCK_HEADER;
    if (size <= 0)
        return;
    void* data = zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
    if (data == nullptr)
        return;
    zt_filechunck_read(r.handle, data, size);
    r.world->userdatasize = size;
    r.world->userdata = data;
}

// What older layouts need once everything is read.
void finishworld(const treader& r)
{
    zt_tworld3d* world = r.world;
    // The octrees must be inserted before the loop below resolves them, and the portals are
    // checked last, in a loop of their own, because dropping a portal can reach into any other
    // sector.
    if (r.version < kKeptOctreeVersion)
        zt_world3d_insertoctree(world);
    for (int32_t s = 0; s < world->nbsector; s++)
        updateoctree(world->sector[s]);
    for (int32_t s = 0; s < world->nbsector; s++)
        checkportals(world, s);
}

// Reads WRLD's content up to USER; false when the world cannot be read.
bool readworld(treader& r)
{
    // A world without VERS keeps version 0 and is read with the oldest layouts: plain name, no
    // stored octree, occluders without a type.
    int version = 0;
    if (zt_filechunck_openread(r.handle, r.end, "VERS", 0) >= 0) {
        zt_filechunck_readint(r.handle, &version);
        zt_filechunck_close(r.handle);
    }
    r.version = version;
    if (zt_filechunck_openread(r.handle, r.end, "NAME", 0) < 0) {
        report("zt_world3d_loadchunck() error: [NAME] not found in [WRLD]!");
        return false;
    }
    r.world = static_cast<zt_tworld3d*>(zt_mem_clearallocdebug(sizeof(zt_tworld3d), kFile, __LINE__));
    if (r.world != nullptr) {
        if (version < kPackedNameVersion)
            zt_filechunck_readstring(r.handle, r.world->name);
        else
            zt_filechunck_readpackedstring(r.handle, r.world->name);
        // The last character is forced to zero so that a name filling the whole field still ends
        // inside it.
        r.world->name[ZT_WORLD3D_NAMESIZE - 1] = 0;
    }
    zt_filechunck_close(r.handle);
    if (r.world == nullptr)
        return false;
    if (zt_filechunck_openread(r.handle, r.end, "SECT", 0) < 0) {
        // A world without sectors is valid, hence the true: zt_world3d_savechunck leaves SECT out
        // when there are none.
        report("zt_world3d_loadchunck() warning: [sector] not found!");
        return true;
    }
    const bool read = readsectors(r);
    zt_filechunck_close(r.handle);
    return read;
}

// ---------------------------------------------------------------------------------------------
// Writing.

// The sector's scene repaired without losing the pictures it shares with the world, then its
// portals and octree items held to the objects that the repair kept.
void checksector(zt_tworld3d* world, int32_t s)
{
    zt_world3d_checkscn3d(world, world->sector[s].scn3d);
    checkportals(world, s);
    updateoctree(world->sector[s]);
}

// The sector as it stands: the saver has repaired every sector first.
void writesector(const zt_tworld3dsector& sector, int file)
{
    zt_scn3d_writechunck(sector.scn3d, file);
    zt_octree_savechunck(&sector.octree, file);
    zt_filechunck_openwrite(file, "PORT");
    zt_filechunck_writeint(file, sector.nbportal);
    for (int32_t p = 0; p < sector.nbportal; p++) {
        zt_filechunck_writeint(file, sector.portal[p].sector);
        zt_filechunck_writeint(file, sector.portal[p].obj3d);
    }
    zt_filechunck_close(file);
    zt_filechunck_openwrite(file, "OCDR");
    const int32_t count = zt_xarray_getnbcell(sector.occluder);
    zt_filechunck_writeint(file, count);
    for (int32_t k = 0; k < count; k++) {
        const auto* occluder = static_cast<const zt_tworld3doccluder*>(zt_xarray_getcell(sector.occluder, k, 0));
        zt_filechunck_writeint(file, occluder->type);
        for (float value : occluder->pos)
            zt_filechunck_writefloat(file, value);
        zt_filechunck_writefloat(file, occluder->radius);
        for (float value : occluder->size)
            zt_filechunck_writefloat(file, value);
    }
    zt_filechunck_close(file);
}

void freesector(zt_tworld3d* world, zt_tworld3dsector& sector)
{
    // The octree goes first because its items point at objects of the scene freed next.
    zt_octree_deleteall(&sector.octree);
    // The world is passed along because the scene shares pictures with the world's materials,
    // which are freed later by zt_world3d_free.
    zt_world3d_freescn3d(world, sector.scn3d);
    sector.scn3d = nullptr;
    zt_array_free(&sector.nbportal, &sector.portal, kFile, __LINE__);
    if (sector.occluder != nullptr)
        zt_xarray_freedebug(sector.occluder, kFile, __LINE__);
    sector.occluder = nullptr;
}

zt_tworld3dsector* sectorat(zt_tworld3d* world, int32_t index)
{
    return world != nullptr && index >= 0 && index < world->nbsector ? &world->sector[index] : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records and files.

zt_tworld3d* zt_world3d_new(const char* name)
{
    auto* world = static_cast<zt_tworld3d*>(zt_mem_clearallocdebug(sizeof(zt_tworld3d), kFile, __LINE__));
    if (world != nullptr)
        zt_str_copy(world->name, name);
    return world;
}

// Null for a missing or empty file, a file that does not open, or an unreadable world. The caller
// owns the result and frees it with zt_world3d_free.
zt_tworld3d* zt_world3d_load(const char* filename, zt_tworld3dreader reader)
{
    const int size = zt_file_getsize(filename);
    if (size <= 0)
        return nullptr;
    int handle = -1;
    zt_file_open(filename, &handle, 1);
    if (zt_file_error != 0 || handle < 0)
        return nullptr;
    zt_tworld3d* world = zt_world3d_loadchunck(handle, size, 0, reader);
    zt_file_close(handle);
    // Only a world stored without a name takes one from the file name, cut to its first 15
    // characters; the path is not stripped.
    if (world != nullptr && world->name[0] == 0)
        zt_str_middle(world->name, filename, 0, kFileNameKept);
    return world;
}

zt_tworld3d* zt_world3d_loadchunck(int file, int end, int start, zt_tworld3dreader reader)
{
    progress("Loading world3d...");
    if (zt_filechunck_openread(file, end, "WRLD", start) < 0) {
        report("zt_world3d_loadchunck() error: [WRLD] not found!");
        return nullptr;
    }
    treader r = {file, end, 0, nullptr};
    if (!readworld(r)) {
        // readworld has closed every chunk it opened, so this closes WRLD itself. The world can
        // still be null at this point, which zt_world3d_free accepts.
        zt_filechunck_close(file);
        zt_world3d_free(r.world);
        return nullptr;
    }
    // The reader callback runs before finishworld, so it sees sectors whose octree items are not
    // resolved and whose portals are not checked yet. It is not called when the chunk is absent.
    if (zt_filechunck_openread(file, end, "USER", 0) >= 0) {
        readuser(r, reader);
        zt_filechunck_close(file);
    }
    zt_filechunck_close(file);
    finishworld(r);
    return r.world;
}

int zt_world3d_save(zt_tworld3d* world, const char* filename, zt_tworld3dwriter writer)
{
    return zt_filechunck_savefile(filename, [&](int handle) { zt_world3d_savechunck(world, handle, writer); });
}

// Saving changes the world: the repair may remove objects, portals and octrees from the sectors in
// memory, not just from the file.
int zt_world3d_savechunck(zt_tworld3d* world, int file, zt_tworld3dwriter writer)
{
    if (world == nullptr)
        return 0;
    zt_filechunck_openwrite(file, "WRLD");
    zt_filechunck_writeintchunck(file, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(file, "NAME", world->name);
    if (world->nbsector != 0) {
        // All sectors are checked before the first is written. Checking sector 5 may remove a
        // portal of sector 2, and with a single loop sector 2 would already be in the file with
        // that portal.
        for (int32_t s = 0; s < world->nbsector; s++)
            checksector(world, s);
        zt_filechunck_openwrite(file, "SECT");
        zt_filechunck_writeint(file, world->nbsector);
        for (int32_t s = 0; s < world->nbsector; s++)
            writesector(world->sector[s], file);
        zt_filechunck_close(file);
    }
    zt_filechunck_openwrite(file, "USER");
    if (writer != nullptr)
        writer(world, file);
    else if (world->userdatasize > 0)
        zt_filechunck_write(file, world->userdata, world->userdatasize);
    zt_filechunck_close(file);
    return zt_filechunck_close(file);
}

void zt_world3d_free(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    // The sectors go while the material list still exists, since freeing a scene needs the world
    // to tell the shared pictures apart.
    for (int32_t s = 0; s < world->nbsector; s++)
        freesector(world, world->sector[s]);
    zt_array_free(&world->nbsector, &world->sector, kFile, __LINE__);
    for (int32_t m = 0; m < world->nbmaterial3d; m++) {
        zt_bitmap_free(world->material3d[m].bitmap);
        releasehandle(world->material3d[m]);
    }
    zt_array_free(&world->nbmaterial3d, &world->material3d, kFile, __LINE__);
    zt_world3d_freeuserdata(world);
    if (world->skinlist != nullptr)
        zt_xarray_freedebug(world->skinlist, kFile, __LINE__);
    // The handle's destructor reads and clears parentclass in this record, so the record must
    // still be allocated here and is freed last.
    if (world->parentclass != nullptr && world->parentclassfree != nullptr)
        world->parentclassfree(world->parentclass);
    zt_mem_deallocdebug(world, kFile, __LINE__);
}

// The same sector repair as before saving, followed by sorting the materials. The sort moves
// records, so indices and pointers to materials held from before are no longer valid.
void zt_world3d_check(zt_tworld3d* world)
{
    if (world == nullptr)
        return;
    for (int32_t s = 0; s < world->nbsector; s++)
        checksector(world, s);
    zt_world3d_sortmaterial3d(world);
}

// ---------------------------------------------------------------------------------------------
// Accessors.

char* zt_world3d_getname(zt_tworld3d* world) { return world != nullptr ? world->name : nullptr; }

void* zt_world3d_getparentclass(zt_tworld3d* world) { return world != nullptr ? world->parentclass : nullptr; }

// Replaces the owner handle and its free callback without calling the previous callback.
// zt_world3d_free calls the one that is set at that time.
void zt_world3d_setparentclass(zt_tworld3d* world, void* handle, void (*free)(void* handle))
{
    if (world == nullptr)
        return;
    world->parentclass = handle;
    world->parentclassfree = free;
}

void* zt_world3d_getuserptr(zt_tworld3d* world) { return world != nullptr ? world->userptr : nullptr; }

void zt_world3d_setuserptr(zt_tworld3d* world, void* pointer)
{
    if (world != nullptr)
        world->userptr = pointer;
}

void zt_world3d_getuserdata(zt_tworld3d* world, int32_t* size, void** data)
{
    // A null world leaves both outputs as they were, so the caller has to give them a value
    // beforehand.
    if (world == nullptr)
        return;
    *size = world->userdatasize;
    *data = world->userdata;
}

// The world takes the block; handed the block it already holds, it keeps it.
void zt_world3d_setuserdata(zt_tworld3d* world, int32_t size, void* data)
{
    if (world == nullptr || (data != nullptr && data == world->userdata))
        return;
    zt_world3d_freeuserdata(world);
    world->userdatasize = size;
    world->userdata = data;
}

void zt_world3d_freeuserdata(zt_tworld3d* world)
{
    if (world == nullptr || world->userdatasize == 0)
        return;
    zt_mem_deallocdebug(world->userdata, kFile, __LINE__);
    world->userdatasize = 0;
    world->userdata = nullptr;
}

float* zt_world3d_getmatrix(zt_tworld3d* world) { return world != nullptr ? world->matrix : nullptr; }

// A null world gives 0, which is also the index of the first sector; callers that must tell the
// two apart test the world themselves.
int32_t zt_world3d_getcurrentsector(zt_tworld3d* world) { return world != nullptr ? world->currentsector : 0; }

// ---------------------------------------------------------------------------------------------
// Sectors, portals and occluders.

int32_t zt_world3d_getnbsector(zt_tworld3d* world) { return world != nullptr ? world->nbsector : 0; }

zt_tworld3dsector* zt_world3d_getindexedsector(zt_tworld3d* world, int32_t index) { return sectorat(world, index); }

// A sector has no name of its own and is found by the name of its scene; the first match is
// returned.
zt_tworld3dsector* zt_world3d_getnamedsector(zt_tworld3d* world, const char* name)
{
    for (int32_t s = 0; world != nullptr && name != nullptr && s < world->nbsector; s++)
        if (world->sector[s].scn3d != nullptr && zt_str_cmpcase(world->sector[s].scn3d->name, name) == 0)
            return &world->sector[s];
    return nullptr;
}

int32_t zt_world3d_getsectorindex(zt_tworld3d* world, const zt_tworld3dsector* sector)
{
    if (world == nullptr || sector == nullptr)
        return 0;
    return zt_array_getcellindex(world->nbsector, world->sector, sizeof(zt_tworld3dsector), sector);
}

zt_tscn3d* zt_world3d_getsectorscn3d(zt_tworld3dsector* sector) { return sector != nullptr ? sector->scn3d : nullptr; }

int32_t zt_world3d_getnbportal(zt_tworld3d* world, int32_t sector)
{
    const zt_tworld3dsector* record = sectorat(world, sector);
    return record != nullptr ? record->nbportal : 0;
}

zt_tworld3dportal* zt_world3d_getportal(zt_tworld3d* world, int32_t sector, int32_t portal)
{
    zt_tworld3dsector* record = sectorat(world, sector);
    if (record == nullptr || portal < 0 || portal >= record->nbportal)
        return nullptr;
    return &record->portal[portal];
}

// Despite the name, this returns the doorway object itself, looked up in the scene of the sector
// the portal belongs to, not in the target's.
zt_tobj3d* zt_world3d_getportalname(zt_tworld3d* world, int32_t sector, int32_t portal)
{
    const zt_tworld3dportal* record = zt_world3d_getportal(world, sector, portal);
    return record != nullptr ? zt_scn3d_getindexedobj3d(world->sector[sector].scn3d, record->obj3d) : nullptr;
}

int32_t zt_world3d_getnboccluder(zt_tworld3d* world, int32_t sector)
{
    const zt_tworld3dsector* record = sectorat(world, sector);
    return record != nullptr ? zt_xarray_getnbcell(record->occluder) : 0;
}

zt_tworld3doccluder* zt_world3d_getoccluder(zt_tworld3d* world, int32_t sector, int32_t k)
{
    const zt_tworld3dsector* record = sectorat(world, sector);
    if (record == nullptr || k < 0 || k >= zt_xarray_getnbcell(record->occluder))
        return nullptr;
    return static_cast<zt_tworld3doccluder*>(zt_xarray_getcell(record->occluder, k, 0));
}

int32_t zt_world3d_getoccludertype(zt_tworld3d* world, int32_t sector, int32_t k)
{
    const zt_tworld3doccluder* occluder = zt_world3d_getoccluder(world, sector, k);
    return occluder != nullptr ? occluder->type : 0;
}

// An occluder that does not exist gives the origin, so a result of 0, 0, 0 does not prove that
// there is one.
void zt_world3d_getoccluderpos(zt_tworld3d* world, int32_t sector, int32_t k, float* x, float* y, float* z)
{
    const zt_tworld3doccluder* occluder = zt_world3d_getoccluder(world, sector, k);
    *x = occluder != nullptr ? occluder->pos[0] : 0.0f;
    *y = occluder != nullptr ? occluder->pos[1] : 0.0f;
    *z = occluder != nullptr ? occluder->pos[2] : 0.0f;
}

void zt_world3d_unlinksector(zt_tworld3dsector* sector, int32_t target)
{
    for (int32_t p = 0; sector != nullptr && p < sector->nbportal; p++)
        if (sector->portal[p].sector == target) {
            // One portal is removed per call, the first that leads to the target; returning at
            // once also avoids walking on over an array that has just shifted.
            deleteportal(*sector, p);
            return;
        }
}

// Adds a one-way portal; the way back needs a second call on the other sector. A sector already
// linked to the target keeps its portal and its old doorway, even when obj3d differs.
void zt_world3d_linksector(zt_tworld3dsector* sector, int32_t target, int32_t obj3d)
{
    if (sector == nullptr)
        return;
    for (int32_t p = 0; p < sector->nbportal; p++)
        if (sector->portal[p].sector == target)
            return;
    zt_tworld3dportal* portal =
        zt_array_insertcell(&sector->nbportal, &sector->portal, sector->nbportal, kFile, __LINE__);
    if (portal != nullptr)
        *portal = {0, target, obj3d};
}

// ---------------------------------------------------------------------------------------------
// Materials.

int32_t zt_world3d_getnbmaterial3d(zt_tworld3d* world) { return world != nullptr ? world->nbmaterial3d : 0; }

zt_tmaterial3d* zt_world3d_getindexedmaterial3d(zt_tworld3d* world, int32_t index)
{
    return world != nullptr ? zt_material3d_arraygetmaterial(world->nbmaterial3d, world->material3d, index) : nullptr;
}

zt_tmaterial3d* zt_world3d_getnamedmaterial3d(zt_tworld3d* world, const char* name)
{
    for (int32_t m = 0; world != nullptr && m < world->nbmaterial3d; m++)
        if (samepicturename(world->material3d[m], name))
            return &world->material3d[m];
    return nullptr;
}

int32_t zt_world3d_getmaterial3dindex(zt_tworld3d* world, const zt_tmaterial3d* material)
{
    if (world == nullptr || material == nullptr)
        return 0;
    return zt_material3d_arraygetmaterialindex(world->nbmaterial3d, world->material3d, material);
}

// A material of the picture name the world has already takes the new picture's pixels into its
// own picture record, which the sector scenes share, and the new settings.
int32_t zt_world3d_insertmaterial3d(zt_tworld3d* world, zt_tmaterial3d* material)
{
    if (world == nullptr || material == nullptr || material->bitmap == nullptr)
        return 0;
    // A record that already lies in the world's array returns its index at once; going on would
    // free a pointer into the middle of that array.
    for (int32_t m = 0; m < world->nbmaterial3d; m++)
        if (&world->material3d[m] == material)
            return m;
    releasehandle(*material);
    for (int32_t m = 0; m < world->nbmaterial3d; m++) {
        zt_tmaterial3d& held = world->material3d[m];
        // Handles are released along the way because a match is overwritten, and without a match
        // the insertion may move every record. Handles obtained earlier for these materials must
        // not be used after this call.
        releasehandle(held);
        if (!samepicturename(held, picturename(*material)))
            continue;
        if (held.bitmap != material->bitmap) {
            // The held picture record survives because sector scenes point at it; the new one is
            // freed as a bare record after the merge. When both materials already share one
            // picture there is nothing to merge or free.
            zt_bitmap_merge(held.bitmap, material->bitmap);
            zt_mem_deallocdebug(material->bitmap, kFile, __LINE__);
        }
        // The assignment below overwrites held.bitmap with a pointer to the picture that may just
        // have been freed, so the old pointer is saved and put back.
        zt_tbitmap* picture = held.bitmap;
        held = *material;
        held.bitmap = picture;
        zt_mem_deallocdebug(material, kFile, __LINE__);
        return m;
    }
    zt_tmaterial3d* cell =
        zt_array_insertcell(&world->nbmaterial3d, &world->material3d, world->nbmaterial3d, kFile, __LINE__);
    if (cell == nullptr)
        return 0;
    *cell = *material;
    zt_mem_deallocdebug(material, kFile, __LINE__);
    return world->nbmaterial3d - 1;
}

// Sorting moves the records: their handles go first.
void zt_world3d_sortmaterial3d(zt_tworld3d* world)
{
    if (world == nullptr || world->nbmaterial3d == 0)
        return;
    zt_material3d_arraydetach(world->nbmaterial3d, world->material3d);
    zt_tmaterial3d temporary{};
    zt_array_sort(world->nbmaterial3d, world->material3d, sizeof(zt_tmaterial3d), comparematerial, &temporary, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Handle class.

zt_world3d::zt_world3d(zt_tworld3d* world) : record(world)
{
    zt_world3d_setparentclass(world, this, &zt_world3d::deleteclass);
}

// Deleting the handle does not free the world. It only unregisters itself, and only if it is still
// the registered one, so that a newer handle stays in place.
zt_world3d::~zt_world3d()
{
    if (zt_world3d_getparentclass(record) == this)
        zt_world3d_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, a failed allocation makes the new expression yield null without running the
// constructor; the null test in createemptyworld3d relies on this.
void* zt_world3d::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

void zt_world3d::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

void zt_world3d::deleteclass(void* handle) { delete static_cast<zt_world3d*>(handle); }

zt_world3d* zt_world3d::createemptyworld3d()
{
    zt_tworld3d* world = zt_world3d_createemptyworld3d();
    if (world == nullptr)
        return nullptr;
    auto* handle = new zt_world3d(world);
    // Without a handle nobody would own the new world, so it is freed here and the caller gets
    // null.
    if (handle == nullptr)
        zt_world3d_free(world);
    return handle;
}

zt_material3d* zt_world3d::getnamedmaterial3d(const char* name) const
{
    zt_tmaterial3d* material = zt_world3d_getnamedmaterial3d(record, name);
    if (material == nullptr)
        return nullptr;
    // A handle already recorded for the material is returned again, so repeated lookups do not
    // create a second one beside it.
    if (void* handle = zt_material3d_getparentclass(material))
        return static_cast<zt_material3d*>(handle);
    return new zt_material3d(material);
}

int32_t zt_world3d::getmaterial3dindex(zt_material3d* material) const
{
    return zt_world3d_getmaterial3dindex(record, material != nullptr ? material->getbaseclass() : nullptr);
}
