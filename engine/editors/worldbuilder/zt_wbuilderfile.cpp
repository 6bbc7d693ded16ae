// The WBUI chunk: its writer and its reader. Children of WBUI: VERS, FLAG, POS_, GRID, BLOC (the
// blocks, 41 ints each, without the material words), BITM (a count and the PKRD pictures), MDEL
// (a count and the SCEN scenes), INST (a count and NAME, MODL, POS_, ANG_ per instance) and LIGH
// (a count and NAME, FLAG, POS_, RADS, COLO per light). The reader finds VERS, BLOC and the lists
// from the start of WBUI's content, FLAG, POS_ and GRID from the caller's start taken as an
// offset into that content (0 for a file that holds WBUI alone), and each element's chunks by
// searching forward from where the last one ended.
// Files before version 6229 hold each block texture as a 13-int entry, files before 6227 the
// names as 512-byte fields. Counts and the grid are held to what the chunks can hold: a grid
// whose blocks BLOC cannot hold reads as 0 x 0, a list whose count its chunk cannot hold reads
// empty.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"

#include <cstring>
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"

namespace {
constexpr const char kFile[] = "zt_wbuilderfile.cpp";
constexpr int kIntBytes = 4;
constexpr int kPackedNameVersion = 6227;
constexpr int kBlockVersion = 6229;
// Ints of a block in the file: the current form, and the old one whose four textures are
// 13-int entries holding the index in their second int.
constexpr int kBlockInts = 41;
constexpr int kOldTextureInts = 13;
constexpr int kOldBlockInts = kBlockInts + 4 * (kOldTextureInts - 1);
// Old block flag that became the walls flag.
constexpr int32_t kOldWalls = 4096;

struct treader
{
    int handle;
    int end;
    int version;
    int start;
};

float readfloat(int handle)
{
    float value = 0;
    if (zt_filechunck_getleft(handle) >= kIntBytes)
        zt_filechunck_readfloat(handle, &value);
    return value;
}

void readfloats(int handle, float* values, int n)
{
    for (int i = 0; i < n; i++)
        values[i] = readfloat(handle);
}

bool nextchild(const treader& r, const char* tag, int position)
{
    return zt_filechunck_openread(r.handle, r.end, tag, position) >= 0;
}

void endchild(const treader& r, int* position) { *position = zt_filechunck_close(r.handle); }

// A name: a packed string, or before version 6227 a 512-byte field; empty when the chunk cannot
// hold it.
void namechild(const treader& r, int* position, char* name)
{
    if (!nextchild(r, "NAME", *position))
        return;
    if (r.version < kPackedNameVersion) {
        if (zt_filechunck_getleft(r.handle) >= ZT_STR_SIZE)
            zt_filechunck_readstring(r.handle, name);
    } else if (zt_filechunck_getleft(r.handle) >= kIntBytes) {
        zt_filechunck_readpackedstring(r.handle, name);
    }
    endchild(r, position);
}

void intschild(const treader& r, const char* tag, int* position, std::initializer_list<int32_t*> values)
{
    if (!nextchild(r, tag, *position))
        return;
    zt_filechunck_readboundedints(r.handle, values);
    endchild(r, position);
}

void floatschild(const treader& r, const char* tag, int* position, float* values, int n)
{
    if (!nextchild(r, tag, *position))
        return;
    readfloats(r.handle, values, n);
    endchild(r, position);
}

// Opens the list tag and reads its count, which must leave room for one chunk header per
// element; false when the list is missing (nothing stays open), the count 0 when it does not fit.
bool openlist(const treader& r, const char* tag, int32_t* count)
{
    *count = 0;
    if (!nextchild(r, tag, 0))
        return false;
    if (!zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, count))
        *count = 0;
    return true;
}

void readslots(int handle, zt_twbuilderblock& b)
{
    for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++)
        zt_filechunck_readboundedints(handle, {&b.slotmodel[k], &b.slotdx[k], &b.slotdy[k], &b.slotdz[k], &b.slotax[k],
                                               &b.slotay[k], &b.slotaz[k]});
}

// An old texture entry: the index is its second int.
int32_t readoldtexture(int handle)
{
    int32_t texture = 0;
    for (int i = 0; i < kOldTextureInts; i++) {
        const int32_t value = zt_filechunck_readboundedint(handle);
        if (i == 1)
            texture = value;
    }
    return texture;
}

void readblock(int handle, zt_twbuilderblock& b)
{
    zt_filechunck_readboundedints(handle, {&b.flags, &b.ceilingprim, &b.ceilinglevel, &b.ceilingtexture,
                                           &b.ceilingwalltexture, &b.floorprim, &b.floorlevel, &b.floortexture,
                                           &b.floorwalltexture, &b.sector, &b.portal, &b.portalsize, &b.collisionid});
    readslots(handle, b);
}

void readoldblock(int handle, zt_twbuilderblock& b)
{
    b.flags = zt_filechunck_readboundedint(handle);
    if ((b.flags & kOldWalls) != 0)
        b.flags = (b.flags & ~kOldWalls) | ZT_WBUILDERBLOCK_WALLS;
    zt_filechunck_readboundedints(handle, {&b.ceilingprim, &b.ceilinglevel});
    b.ceilingtexture = readoldtexture(handle);
    b.ceilingwalltexture = readoldtexture(handle);
    zt_filechunck_readboundedints(handle, {&b.floorprim, &b.floorlevel});
    b.floortexture = readoldtexture(handle);
    b.floorwalltexture = readoldtexture(handle);
    zt_filechunck_readboundedints(handle, {&b.sector, &b.portal, &b.portalsize, &b.collisionid});
    readslots(handle, b);
}

// The blocks, read from BLOC when it holds the whole grid; any other grid (negative, or more
// blocks than BLOC holds, or no BLOC) reads as 0 x 0.
void readblocks(const treader& r, zt_twbuilder& w)
{
    const bool found = nextchild(r, "BLOC", 0);
    const int64_t n = int64_t(w.gridx) * w.gridy;
    const int blockints = r.version >= kBlockVersion ? kBlockInts : kOldBlockInts;
    const int64_t left = found ? zt_filechunck_getleft(r.handle) : 0;
    if (w.gridx < 0 || w.gridy < 0 || n > left / (int64_t{blockints} * kIntBytes)) {
        w.gridx = 0;
        w.gridy = 0;
    } else if (n > 0) {
        w.blocks = static_cast<zt_twbuilderblock*>(
            zt_mem_clearallocdebug(static_cast<unsigned int>(n * sizeof(zt_twbuilderblock)), kFile, __LINE__));
        for (int64_t i = 0; i < n; i++)
            (r.version >= kBlockVersion ? readblock : readoldblock)(r.handle, w.blocks[i]);
    }
    if (found)
        zt_filechunck_close(r.handle);
}

// A bank of count entries, each read from the next chunk tag by load; an entry whose chunk is
// missing stays null and the next search starts where its own did.
template <typename T>
void readbank(const treader& r, const char* list, const char* tag, int32_t* count, T*** bank,
              T* (*load)(int handle, int end, int start))
{
    int32_t n = 0;
    if (!openlist(r, list, &n))
        return;
    zt_array_create(count, bank, n, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t i = 0; i < *count; i++) {
        if (!nextchild(r, tag, position))
            continue;
        int next = 0;
        endchild(r, &next);
        (*bank)[i] = load(r.handle, r.end, position);
        position = next;
    }
    zt_filechunck_close(r.handle);
}

void readinstance(const treader& r, zt_twbuilderinstance& instance, int* position)
{
    namechild(r, position, instance.name);
    intschild(r, "MODL", position, {&instance.model});
    floatschild(r, "POS_", position, instance.pos, 3);
    intschild(r, "ANG_", position, {&instance.ang[0], &instance.ang[1], &instance.ang[2]});
}

void readinstances(const treader& r, zt_twbuilder& w)
{
    w.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), kFile, __LINE__);
    int32_t n = 0;
    if (!openlist(r, "INST", &n))
        return;
    if (n > 0)
        zt_xarray_insertblockdebug(w.instances, 0, n, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t i = 0; i < n; i++)
        readinstance(r, *zt_wbuilder_getindexedinstance(i), &position);
    zt_filechunck_close(r.handle);
}

void readlight(const treader& r, zt_tlight& light, int* position)
{
    namechild(r, position, light.name);
    int32_t flag = 0;
    intschild(r, "FLAG", position, {&flag});
    light.flag = static_cast<uint32_t>(flag);
    floatschild(r, "POS_", position, light.firstpos, 3);
    std::memcpy(light.pos, light.firstpos, sizeof(light.pos));
    floatschild(r, "RADS", position, &light.radius, 1);
    intschild(r, "COLO", position, {&light.color[1], &light.color[2], &light.color[3]});
}

void readlights(const treader& r, zt_twbuilder& w)
{
    int32_t n = 0;
    if (!openlist(r, "LIGH", &n))
        return;
    zt_array_create(&w.nblight, &w.lights, n, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t i = 0; i < w.nblight; i++)
        readlight(r, w.lights[i], &position);
    zt_filechunck_close(r.handle);
}

void readrecord(treader& r, zt_twbuilder& w)
{
    int position = 0;
    intschild(r, "VERS", &position, {&r.version});
    position = r.start;
    intschild(r, "FLAG", &position, {&w.flags});
    position = r.start;
    intschild(r, "POS_", &position, {&w.pos[0], &w.pos[1], &w.pos[2]});
    position = r.start;
    if (nextchild(r, "GRID", position)) {
        zt_filechunck_readboundedints(r.handle, {&w.gridx, &w.gridy});
        w.blocksize = readfloat(r.handle);
        endchild(r, &position);
    }
    readblocks(r, w);
    readbank(r, "BITM", "PKRD", &w.nbbitmap, &w.bitmaps, zt_bitmap_loadchunck);
    readbank(r, "MDEL", "SCEN", &w.nbmodel, &w.models, zt_scn3d_loadchunck);
    readinstances(r, w);
    readlights(r, w);
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writeints(int handle, const char* tag, std::initializer_list<int32_t> values)
{
    zt_filechunck_openwrite(handle, tag);
    for (int32_t value : values)
        zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void writefloats(int handle, const char* tag, const float* values, int n)
{
    zt_filechunck_openwrite(handle, tag);
    for (int i = 0; i < n; i++)
        zt_filechunck_writefloat(handle, values[i]);
    zt_filechunck_close(handle);
}

void writeblock(int handle, const zt_twbuilderblock& b)
{
    for (int32_t value :
         {b.flags, b.ceilingprim, b.ceilinglevel, b.ceilingtexture, b.ceilingwalltexture, b.floorprim, b.floorlevel,
          b.floortexture, b.floorwalltexture, b.sector, b.portal, b.portalsize, b.collisionid})
        zt_filechunck_writeint(handle, value);
    for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++)
        for (int32_t value :
             {b.slotmodel[k], b.slotdx[k], b.slotdy[k], b.slotdz[k], b.slotax[k], b.slotay[k], b.slotaz[k]})
            zt_filechunck_writeint(handle, value);
}

void writeblocks(int handle, const zt_twbuilder& w)
{
    zt_filechunck_openwrite(handle, "BLOC");
    if (w.blocks != nullptr)
        for (int64_t i = 0; i < int64_t(w.gridx) * w.gridy; i++)
            writeblock(handle, w.blocks[i]);
    zt_filechunck_close(handle);
}

// Each picture is made fit for a texture, and stays so in memory.
void writebitmaps(int handle, const zt_twbuilder& w)
{
    zt_filechunck_openwrite(handle, "BITM");
    zt_filechunck_writeint(handle, w.nbbitmap);
    for (int32_t i = 0; i < w.nbbitmap; i++) {
        if (w.bitmaps[i] != nullptr)
            zt_material3d_checkbitmap(w.bitmaps[i], 1);
        zt_bitmap_savechunck(w.bitmaps[i], handle);
    }
    zt_filechunck_close(handle);
}

// An empty entry is kept as an empty SCEN chunk, as an empty picture entry is an empty PKRD.
void writemodels(int handle, const zt_twbuilder& w)
{
    zt_filechunck_openwrite(handle, "MDEL");
    zt_filechunck_writeint(handle, w.nbmodel);
    for (int32_t i = 0; i < w.nbmodel; i++) {
        if (w.models[i] != nullptr) {
            zt_scn3d_savechunck(w.models[i], handle);
        } else {
            zt_filechunck_openwrite(handle, "SCEN");
            zt_filechunck_close(handle);
        }
    }
    zt_filechunck_close(handle);
}

void writeinstances(int handle)
{
    zt_filechunck_openwrite(handle, "INST");
    zt_filechunck_writeint(handle, zt_wbuilder_getnbinstance());
    for (int i = 0; i < zt_wbuilder_getnbinstance(); i++) {
        const zt_twbuilderinstance& instance = *zt_wbuilder_getindexedinstance(i);
        zt_filechunck_writepackedstringchunck(handle, "NAME", instance.name);
        zt_filechunck_writeintchunck(handle, "MODL", instance.model);
        writefloats(handle, "POS_", instance.pos, 3);
        writeints(handle, "ANG_", {instance.ang[0], instance.ang[1], instance.ang[2]});
    }
    zt_filechunck_close(handle);
}

void writelights(int handle, const zt_twbuilder& w)
{
    zt_filechunck_openwrite(handle, "LIGH");
    zt_filechunck_writeint(handle, w.nblight);
    for (int32_t i = 0; i < w.nblight; i++) {
        const zt_tlight& light = w.lights[i];
        zt_filechunck_writepackedstringchunck(handle, "NAME", light.name);
        zt_filechunck_writeintchunck(handle, "FLAG", static_cast<int32_t>(light.flag));
        writefloats(handle, "POS_", light.firstpos, 3);
        writefloats(handle, "RADS", &light.radius, 1);
        writeints(handle, "COLO", {light.color[1], light.color[2], light.color[3]});
    }
    zt_filechunck_close(handle);
}
} // namespace

int zt_wbuilder_savechunck(int handle)
{
    const zt_twbuilder& w = ptr_twbuilder;
    zt_filechunck_openwrite(handle, "WBUI");
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writeintchunck(handle, "FLAG", w.flags);
    writeints(handle, "POS_", {w.pos[0], w.pos[1], w.pos[2]});
    zt_filechunck_openwrite(handle, "GRID");
    zt_filechunck_writeint(handle, w.gridx);
    zt_filechunck_writeint(handle, w.gridy);
    zt_filechunck_writefloat(handle, w.blocksize);
    zt_filechunck_close(handle);
    writeblocks(handle, w);
    writebitmaps(handle, w);
    writemodels(handle, w);
    writeinstances(handle);
    writelights(handle, w);
    return zt_filechunck_close(handle);
}

void zt_wbuilder_loadchunck(int handle, int end, int start)
{
    if (!zt_filechunck_openchild(handle, end, "WBUI", start)) {
        zt_winbox_printcolorconsol("zt_wbuilder_loadchunck() error: [WBUI] not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0)));
        return;
    }
    zt_wbuilder_free();
    treader r{handle, end, 0, start};
    readrecord(r, ptr_twbuilder);
    zt_filechunck_close(handle);
}

void zt_wbuilder_load(const char* filename)
{
    int size = 0;
    const int handle = zt_filechunck_openfile(filename, &size);
    if (handle < 0)
        return;
    zt_wbuilder_loadchunck(handle, size, 0);
    zt_file_close(handle);
}

int zt_wbuilder_save(const char* filename)
{
    return zt_filechunck_savefile(filename, [](int handle) { zt_wbuilder_savechunck(handle); });
}

// The editor's file commands: the file selector names the file, and "Save" writes back to the
// file last loaded or saved, keeping a ".bak" copy of it.
void zt_wbuilder_editorload()
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Load world builder", "wbr", name, -1, -1);
    if (name[0] == 0)
        return;
    zt_wbuilder_free();
    zt_wbuilder_load(name);
    zt_str_copy(ptr_twbuilder.filename, name);
}

int zt_wbuilder_editorsave()
{
    if (ptr_twbuilder.filename[0] == 0 || zt_file_getsize(ptr_twbuilder.filename) == 0)
        return zt_wbuilder_editorsaveas();
    if (zt_file_backupbeforesave(ptr_twbuilder.filename) != 0)
        return -1;
    return zt_wbuilder_save(ptr_twbuilder.filename);
}

int zt_wbuilder_editorsaveas()
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Save world builder", "wbr", name, -1, -1);
    if (name[0] == 0)
        return -1;
    zt_str_copy(ptr_twbuilder.filename, name);
    return zt_wbuilder_save(name);
}
