// Skin records: creation, the "SKIN" chunk and the layouts of older writers, copies, repair,
// installation in a world, release, and the handle class.
#include "engine/world/zt_skin.hpp"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_skin";
constexpr const char kHandleFile[] = "zt_skin_hpp";
constexpr int kIntBytes = 4;
constexpr int kEmptyChunck = ZT_FILECHUNCK_HEADER;

// Versions from which the layouts of the sub-chunks hold.
constexpr int kWeldCountTwiceVersion = 6240; // below: link count, source, link count again, destination
constexpr int kWeldCurrentVersion = 6244;    // below (from 6240): one int after the destination, skipped
constexpr int kAnimRecordVersion = 2052;     // below: 268-byte records
constexpr int kAnimBlendVersion = 5640;
constexpr int kAnimBlendAnimVersion = 5641;
constexpr int kPackedNameVersion = 6227;
constexpr int kOldAnimNameBytes = 256;
constexpr int kOldAnimBytes = kOldAnimNameBytes + 3 * kIntBytes;
constexpr int kLinkBytes = 2 * kIntBytes;
constexpr int kWeldBytes = 3 * kIntBytes; // the smallest weld header
constexpr int kAnimBytes = 4 + 5 * kIntBytes; // the smallest record: an empty packed name and five ints

bool validlod(int32_t lod) { return lod >= 0 && lod < ZT_SKIN_NBLOD; }

// ---------------------------------------------------------------------------------------------
// Reading.

struct treader
{
    int file;
    int end;
    int version;
};

bool readints(int file, std::initializer_list<int32_t*> values)
{
    if (zt_filechunck_getleft(file) < int64_t(values.size()) * kIntBytes)
        return false;
    for (int32_t* value : values)
        zt_filechunck_readint(file, value);
    return true;
}

int chuncksize(int file) { return zt_filechunck_getcurrentend(file) - zt_filechunck_getcurrentstart(file); }

// The header of one weld by the version's layout; links is its link count.
bool readweldheader(const treader& r, zt_tskinweld& weld, int32_t* links)
{
    int32_t unused = 0;
    if (r.version < kWeldCountTwiceVersion)
        return readints(r.file, {&unused, &weld.srcobj3d}) && zt_filechunck_readcount(r.file, kIntBytes, links) &&
               readints(r.file, {&weld.dstobj3d});
    if (!zt_filechunck_readcount(r.file, kLinkBytes, links) || !readints(r.file, {&weld.srcobj3d, &weld.dstobj3d}))
        return false;
    return r.version >= kWeldCurrentVersion || readints(r.file, {&unused});
}

bool readlinks(int file, zt_tskinweld& weld, int32_t links)
{
    if (int64_t(links) * kLinkBytes > zt_filechunck_getleft(file))
        return false;
    weld.vertexlink = zt_xarray_newarraydebug(sizeof(zt_tskinvertexlink), kFile, __LINE__);
    if (weld.vertexlink == nullptr)
        return false;
    for (int32_t k = 0; k < links; k++) {
        auto* link = static_cast<zt_tskinvertexlink*>(zt_xarray_insertcellenddebug(weld.vertexlink, kFile, __LINE__));
        if (link == nullptr)
            return false;
        zt_filechunck_readint(file, &link->src);
        zt_filechunck_readint(file, &link->dst);
    }
    return true;
}

// The welds of one level from the open "WELD" chunk; false when a count passes the chunk.
bool readwelds(const treader& r, zt_tskin* skin, int32_t lod)
{
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.file, kWeldBytes, &count))
        return false;
    for (int32_t i = 0; i < count; i++) {
        zt_tskinweld* weld = zt_array_insertcell(&skin->nbweld[lod], &skin->weld[lod], i, kFile, __LINE__);
        int32_t links = 0;
        if (weld == nullptr || !readweldheader(r, *weld, &links) || !readlinks(r.file, *weld, links))
            return false;
    }
    return true;
}

bool readanim(const treader& r, zt_tskinanim& anim)
{
    anim.blendanim = -1;
    if (r.version < kAnimRecordVersion) {
        if (zt_filechunck_getleft(r.file) < kOldAnimBytes)
            return false;
        zt_filechunck_read(r.file, anim.name, kOldAnimNameBytes);
        anim.name[kOldAnimNameBytes - 1] = 0;
        return readints(r.file, {&anim.start, &anim.size, &anim.event});
    }
    if (r.version < kPackedNameVersion) {
        if (zt_filechunck_getleft(r.file) < ZT_STR_SIZE)
            return false;
        zt_filechunck_readstring(r.file, anim.name);
    } else {
        zt_filechunck_readpackedstring(r.file, anim.name);
    }
    anim.name[ZT_STR_MAXLENGTH] = 0;
    if (r.version >= kAnimBlendVersion && !readints(r.file, {&anim.blend}))
        return false;
    if (r.version >= kAnimBlendAnimVersion && !readints(r.file, {&anim.blendanim}))
        return false;
    return readints(r.file, {&anim.start, &anim.size, &anim.event});
}

bool readanims(const treader& r, zt_tskin* skin)
{
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.file, r.version < kAnimRecordVersion ? kOldAnimBytes : kAnimBytes, &count))
        return false;
    for (int32_t i = 0; i < count; i++) {
        zt_tskinanim* anim = zt_array_insertcell(&skin->nbanim, &skin->anim, i, kFile, __LINE__);
        if (anim == nullptr || !readanim(r, *anim))
            return false;
    }
    return true;
}

// The three level scenes: each "SCEN" is searched from where the previous one ended, or from the
// start of the skin when the previous one was missing; an empty one is an absent level.
void readscenes(const treader& r, zt_tworld3d* world, zt_tskin* skin)
{
    int from = 0;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        if (zt_filechunck_openread(r.file, r.end, "SCEN", from) < 0) {
            from = 0;
            continue;
        }
        const bool empty = chuncksize(r.file) <= kEmptyChunck;
        const int after = zt_filechunck_close(r.file);
        if (!empty)
            skin->scn3d[lod] = zt_scn3d_loadchunck(r.file, r.end, from);
        if (skin->scn3d[lod] != nullptr)
            zt_world3d_updatescn3d(world, skin->scn3d[lod]);
        from = after;
    }
}

// The three weld chunks, searched like the scenes.
bool readweldchuncks(const treader& r, zt_tskin* skin)
{
    int from = 0;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        if (zt_filechunck_openread(r.file, r.end, "WELD", from) < 0) {
            from = 0;
            continue;
        }
        const bool read = readwelds(r, skin, lod);
        from = zt_filechunck_close(r.file);
        if (!read)
            return false;
    }
    return true;
}

bool readskin(const treader& r, zt_tworld3d* world, zt_tskin* skin)
{
    readscenes(r, world, skin);
    if (!readweldchuncks(r, skin))
        return false;
    if (zt_filechunck_openread(r.file, r.end, "ANIM", 0) < 0)
        return true;
    const bool read = readanims(r, skin);
    zt_filechunck_close(r.file);
    return read;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writewelds(int file, const zt_tskin* skin, int32_t lod)
{
    zt_filechunck_openwrite(file, "WELD");
    zt_filechunck_writeint(file, skin->nbweld[lod]);
    for (int32_t i = 0; i < skin->nbweld[lod]; i++) {
        const zt_tskinweld& weld = skin->weld[lod][i];
        const int32_t links = zt_xarray_getnbcell(weld.vertexlink);
        zt_filechunck_writeint(file, links);
        zt_filechunck_writeint(file, weld.srcobj3d);
        zt_filechunck_writeint(file, weld.dstobj3d);
        for (int32_t k = 0; k < links; k++) {
            const auto* link = static_cast<const zt_tskinvertexlink*>(zt_xarray_getcell(weld.vertexlink, k, 0));
            zt_filechunck_writeint(file, link->src);
            zt_filechunck_writeint(file, link->dst);
        }
    }
    zt_filechunck_close(file);
}

void writeanims(int file, const zt_tskin* skin)
{
    zt_filechunck_openwrite(file, "ANIM");
    zt_filechunck_writeint(file, skin->nbanim);
    for (int32_t i = 0; i < skin->nbanim; i++) {
        const zt_tskinanim& anim = skin->anim[i];
        zt_filechunck_writepackedstring(file, anim.name);
        for (int32_t value : {anim.blend, anim.blendanim, anim.start, anim.size, anim.event})
            zt_filechunck_writeint(file, value);
    }
    zt_filechunck_close(file);
}

// ---------------------------------------------------------------------------------------------
// Copies and repair.

zt_txarray* copylinks(zt_txarray* links)
{
    return links != nullptr ? zt_xarray_copydebug(links, kFile, __LINE__) : nullptr;
}

void copywelds(const zt_tskin* skin, zt_tskin* copy, int32_t lod)
{
    zt_array_copy(&copy->nbweld[lod], &copy->weld[lod], skin->nbweld[lod], skin->weld[lod], kFile, __LINE__);
    for (int32_t i = 0; i < copy->nbweld[lod]; i++)
        copy->weld[lod][i].vertexlink = copylinks(skin->weld[lod][i].vertexlink);
}

// A value at or above count becomes count - 1, then a negative one becomes 0.
int32_t limit(int32_t value, int32_t count)
{
    if (value >= count)
        value = count - 1;
    return value < 0 ? 0 : value;
}

int32_t nbpointof(zt_tscn3d* scene, int32_t index)
{
    return zt_obj3d_getnbpoint(zt_scn3d_getindexedobj3d(scene, index));
}

void checkwelds(zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    for (int32_t i = 0; i < skin->nbweld[lod]; i++) {
        zt_tskinweld& weld = skin->weld[lod][i];
        weld.srcobj3d = limit(weld.srcobj3d, scene->nbobj3d);
        weld.dstobj3d = limit(weld.dstobj3d, scene->nbobj3d);
        const int32_t nbsrc = nbpointof(scene, weld.srcobj3d);
        const int32_t nbdst = nbpointof(scene, weld.dstobj3d);
        for (int32_t k = 0; k < zt_xarray_getnbcell(weld.vertexlink); k++) {
            auto* link = static_cast<zt_tskinvertexlink*>(zt_xarray_getcell(weld.vertexlink, k, 0));
            link->src = limit(link->src, nbsrc);
            link->dst = limit(link->dst, nbdst);
        }
    }
}

// The picture named like picture among the pictures, or null.
zt_tbitmap* namedpicture(const std::vector<zt_tbitmap*>& pictures, const zt_tbitmap* picture)
{
    for (zt_tbitmap* candidate : pictures)
        if (candidate != nullptr && zt_str_cmpcase(candidate->name, picture->name) == 0)
            return candidate;
    return nullptr;
}

// The pictures of the skin's levels other than lod.
std::vector<zt_tbitmap*> otherpictures(const zt_tskin* skin, int32_t lod)
{
    std::vector<zt_tbitmap*> pictures;
    for (int32_t other = 0; other < ZT_SKIN_NBLOD; other++)
        for (int32_t m = 0; other != lod && m < zt_scn3d_getnbmaterial3d(skin->scn3d[other]); m++)
            pictures.push_back(skin->scn3d[other]->material[m].bitmap);
    return pictures;
}

// The picture a material of the repaired scene takes in place of the copy or the default picture
// it holds: the scene's own picture of that name, else a copy of the picture of that name on
// another level, since a load shares one picture per name; null when it keeps its own. Pictures
// are matched by name, as a freed copy's address may come back as the default picture's.
zt_tbitmap* keptpicture(const zt_tskin* skin, int32_t lod, const std::vector<zt_tbitmap*>& originals,
                        const zt_tbitmap* picture)
{
    if (zt_tbitmap* original = namedpicture(originals, picture))
        return original;
    const zt_tbitmap* other = namedpicture(otherpictures(skin, lod), picture);
    return other != nullptr ? zt_bitmap_copy(other) : nullptr;
}

// The scene repair drops materials no face uses, and their pictures with them; the pictures of a
// skin's scenes are the world's (every scene enters a skin through the world), so the repair
// works on copies: the materials it keeps get their own pictures back, the ones it drops free
// only their copies.
void checkscene(zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    std::vector<zt_tbitmap*> originals;
    for (int32_t m = 0; m < scene->nbmaterial; m++) {
        originals.push_back(scene->material[m].bitmap);
        scene->material[m].bitmap = zt_bitmap_copy(originals.back());
    }
    zt_scn3d_check(scene);
    for (int32_t m = 0; m < scene->nbmaterial; m++) {
        zt_tbitmap*& picture = scene->material[m].bitmap;
        zt_tbitmap* kept = picture != nullptr ? keptpicture(skin, lod, originals, picture) : nullptr;
        if (kept != nullptr) {
            zt_bitmap_free(picture);
            picture = kept;
        }
    }
}

// The LOD's scene and welds repaired, when the LOD has a scene.
void checklod(zt_tskin* skin, int32_t lod)
{
    if (skin->scn3d[lod] == nullptr)
        return;
    checkscene(skin, lod);
    checkwelds(skin, lod);
}

// Scenes, welds and animation table go; tracks borrowed from another skin or from level 0 are
// given back first, so that only their owner frees them.
void release(zt_tworld3d* world, zt_tskin* skin)
{
    zt_skin_uncloneanim(skin);
    zt_skin_dropborrowedanim(skin, 1);
    zt_skin_dropborrowedanim(skin, 2);
    zt_array_free(&skin->nbanim, &skin->anim, kFile, __LINE__);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        zt_skin_freeweld(skin, lod);
        if (skin->scn3d[lod] != nullptr)
            zt_world3d_freescn3d(world, skin->scn3d[lod]);
        skin->scn3d[lod] = nullptr;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------

void zt_skin_freeweld(zt_tskin* skin, int32_t lod)
{
    for (int32_t i = 0; i < skin->nbweld[lod]; i++)
        zt_xarray_freedebug(skin->weld[lod][i].vertexlink, kFile, __LINE__);
    zt_array_free(&skin->nbweld[lod], &skin->weld[lod], kFile, __LINE__);
}

zt_tskin* zt_skin_new()
{
    return static_cast<zt_tskin*>(zt_mem_clearallocdebug(sizeof(zt_tskin), kFile, __LINE__));
}

zt_tskin* zt_skin_loadchunck(zt_tworld3d* world, int file, int end, int start)
{
    if (world == nullptr)
        return nullptr;
    if (zt_filechunck_openread(file, end, "SKIN", start) < 0 && zt_filechunck_openread(file, end, "WMDL", start) < 0)
        return nullptr;
    zt_tskin* skin = chuncksize(file) > kEmptyChunck ? zt_skin_new() : nullptr;
    if (skin != nullptr) {
        treader r = {file, end, 0};
        if (zt_filechunck_openread(file, end, "VERS", 0) >= 0) {
            readints(file, {&r.version});
            zt_filechunck_close(file);
        }
        if (!readskin(r, world, skin)) {
            zt_skin_free(world, skin);
            skin = nullptr;
        }
    }
    zt_filechunck_close(file);
    return skin;
}

void zt_skin_savechunck(zt_tskin* skin, int file)
{
    zt_filechunck_openwrite(file, "SKIN");
    if (skin != nullptr) {
        zt_filechunck_writeintchunck(file, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(file, "PACK", 0);
        for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
            checklod(skin, lod);
            zt_scn3d_writechunck(skin->scn3d[lod], file);
        }
        for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
            writewelds(file, skin, lod);
        writeanims(file, skin);
    }
    zt_filechunck_close(file);
}

void zt_skin_free(zt_tworld3d* world, zt_tskin* skin)
{
    if (world == nullptr || skin == nullptr)
        return;
    release(world, skin);
    if (skin->parentclassfree != nullptr)
        skin->parentclassfree(skin->parentclass);
    zt_mem_deallocdebug(skin, kFile, __LINE__);
}

// The copy owns deep copies of every key track, so it is never marked as a clone.
zt_tskin* zt_skin_copy(const zt_tskin* skin)
{
    if (skin == nullptr)
        return nullptr;
    zt_tskin* copy = zt_skin_new();
    if (copy == nullptr)
        return nullptr;
    copy->flag = skin->flag & ~ZT_SKIN_CLONEANIM;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        if (skin->scn3d[lod] == nullptr)
            continue;
        copy->scn3d[lod] = zt_scn3d_copy(skin->scn3d[lod]);
        copywelds(skin, copy, lod);
    }
    zt_array_copy(&copy->nbanim, &copy->anim, skin->nbanim, skin->anim, kFile, __LINE__);
    return copy;
}

void zt_skin_check(zt_tskin* skin)
{
    if (skin == nullptr || skin->scn3d[0] == nullptr)
        return;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        checklod(skin, lod);
}

void zt_skin_install(zt_tworld3d* world, zt_tskin* skin)
{
    if (world == nullptr || skin == nullptr)
        return;
    zt_skin_clonelodanim(skin);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        zt_world3d_installskin(world, skin, lod);
}

void zt_skin_uninstall(zt_tworld3d* world, zt_tskin* skin)
{
    if (world == nullptr || skin == nullptr)
        return;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        zt_world3d_uninstallskin(world, skin, lod);
    for (int32_t lod = 1; lod < ZT_SKIN_NBLOD; lod++) {
        zt_skin_dropborrowedanim(skin, lod);
        zt_scn3d_updatenbmaxanim(skin->scn3d[lod]);
    }
}

void zt_skin_freescn3d(zt_tworld3d* world, zt_tskin* skin)
{
    if (world == nullptr || skin == nullptr || skin->scn3d[0] == nullptr)
        return;
    release(world, skin);
}

zt_tscn3d* zt_skin_getscn3d(const zt_tskin* skin, int32_t lod)
{
    return skin != nullptr && validlod(lod) ? skin->scn3d[lod] : nullptr;
}

void* zt_skin_getparentclass(const zt_tskin* skin) { return skin != nullptr ? skin->parentclass : nullptr; }

void zt_skin_setparentclass(zt_tskin* skin, void* handle, void (*free)(void* handle))
{
    if (skin == nullptr)
        return;
    skin->parentclass = handle;
    skin->parentclassfree = free;
}

// ---------------------------------------------------------------------------------------------
// Handle class.

zt_skin::zt_skin(zt_tskin* skin) : record(skin) { zt_skin_setparentclass(skin, this, &zt_skin::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_skin::~zt_skin()
{
    if (zt_skin_getparentclass(record) == this)
        zt_skin_setparentclass(record, nullptr, nullptr);
}

void* zt_skin::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

void zt_skin::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

void zt_skin::deleteclass(void* handle) { delete static_cast<zt_skin*>(handle); }

zt_scn3d* zt_skin::getscn3d(int32_t lod) const
{
    zt_tscn3d* scene = zt_skin_getscn3d(record, lod);
    if (scene == nullptr)
        return nullptr;
    if (void* handle = zt_scn3d_getparentclass(scene))
        return static_cast<zt_scn3d*>(handle);
    return new zt_scn3d(scene);
}
