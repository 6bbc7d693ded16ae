// Level bases: the "BASE" chunk inside the world file's user chunk, read (with the layouts of
// older files) and written, and the world files that hold a base.
#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_base";
constexpr int kColour = 0x8000;
constexpr int kIntBytes = 4;
constexpr int kRawNameBytes = 256; // group names of the oldest files
constexpr int kModelHeap = 56;     // driver heap of models, skins and group animations
constexpr int kBaseHeap = 57;      // driver heap of everything else a base reads

// Versions at which the layout changed: the first version of the newer layout.
constexpr int kNoVersion = 256;
// A file with no VERS chunk is treated as version 256, below this and the other thresholds here,
// so it takes the oldest branch at each test.
constexpr int kGroupVersion = 258;
// Below this version a group name is a raw 256-byte block; from it on the name goes through
// readtext.
constexpr int kGroupNameVersion = 2052;
constexpr int kLightFlagVersion = 4613;
constexpr int kModelFlagVersion = 5633;
constexpr int kMaterialVersion = 5640;
// From this version on each model has its own MDEL chunk inside the MDEL list. Older files hold
// the models inline and may carry a second actor list, ITEM.
constexpr int kModelChunkVersion = 5975;
constexpr int kPackedNameVersion = 6227;

// Kept when a shadow has no REND chunk, because readshadow sets it before looking for one.
constexpr int kDefaultShadowRender = 2;

// Least bytes of the inline entries as the writer puts them: six sub-chunks per actor and per
// light, eight per shadow. A count beyond what the list chunk can hold is refused.
constexpr int kActorBytes = 6 * ZT_FILECHUNCK_HEADER;
constexpr int kLightBytes = 6 * ZT_FILECHUNCK_HEADER;
// Headers alone are counted, not contents, so the bound refuses impossible counts without judging
// whether the entries themselves are complete.
constexpr int kShadowBytes = 8 * ZT_FILECHUNCK_HEADER;

void report(const char* text) { zt_winbox_printcolorconsol(text, kColour); }

// The text is copied into a local line first, so the progress bar call gets a writable buffer
// instead of the literal.
void progress(const char* text)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, text);
    zt_sys_launchprogressbar(line);
}

// Makes a heap of the driver primary while it lives (when the driver has that heap) and puts the
// primary heap it found back when it goes, on every way out of the reader.
class tprimaryheap
{
public:
    // Construction just remembers the current heap; the switch itself is made by use().
    tprimaryheap() : mPrevious(zt_lowmem_getprimaryheap()) {}
    ~tprimaryheap() { zt_lowmem_setprimaryheap(mPrevious); }
    tprimaryheap(const tprimaryheap&) = delete;
    tprimaryheap& operator=(const tprimaryheap&) = delete;
    // Static, so that readmodels can switch heaps deep inside the reader while the object in
    // zt_base_loadchunck still holds the heap to put back.
    static void use(int id)
    {
        // Without a heap under this id the primary heap stays whatever it was, and loading goes on
        // with that one.
        if (auto* heap = static_cast<zt_tlowmemheap*>(zt_driver_extgetvoid(id)))
            zt_lowmem_setprimaryheap(heap);
    }

private:
    zt_tlowmemheap* mPrevious;
};

// State handed to each reader: the file and end that chunk searches need, the version that picks
// the layout, and the base being filled. Readers take it as const but still write to the base
// through its pointer.
struct treader
{
    int file;
    int end;
    int version;
    zt_tbase* base;
};

// ---------------------------------------------------------------------------------------------
// Finding chunks.

// Content offset, within the innermost open chunk, of the chunk tag found from start, and through
// next the offset just past it; the chunk stays closed. -1 when there is none.
int locate(const treader& r, const char* tag, int start, int* next)
{
    // A negative answer means no chunk was opened, so there is nothing to close on that path.
    const int position = zt_filechunck_openread(r.file, r.end, tag, start);
    if (position < 0)
        return -1;
    *next = zt_filechunck_close(r.file);
    // Computed after the close, so that the current start is the enclosing chunk's. With that
    // start at 1000 and a position of 1000 + ZT_FILECHUNCK_HEADER + 4 the result is 4, the place
    // right after a list's count.
    return position - zt_filechunck_getcurrentstart(r.file) - ZT_FILECHUNCK_HEADER;
}

// Runs read inside the chunk tag found from *position, which then moves past it; false when
// there is none (the position stays).
template <typename Read>
bool readnext(const treader& r, const char* tag, int* position, Read read)
{
    if (zt_filechunck_openread(r.file, r.end, tag, *position) < 0)
        return false;
    // The new position comes from closing the chunk, not from what read consumed, so a reader that
    // stops early does not upset the search for the next chunk.
    read();
    *position = zt_filechunck_close(r.file);
    return true;
}

// Runs read inside the sub-chunk tag of the open chunk; false when it has none.
template <typename Read>
bool readchild(const treader& r, const char* tag, Read read)
{
    // The search starts at the beginning of the open chunk, so children read this way may stand in
    // any order.
    int position = 0;
    return readnext(r, tag, &position, read);
}

int32_t readint(int file)
{
    // Starts at 0 so that a read which stores nothing gives 0 and not an undefined value.
    int value = 0;
    zt_filechunck_readint(file, &value);
    return value;
}

float readfloat(int file)
{
    float value = 0.0f;
    zt_filechunck_readfloat(file, &value);
    return value;
}

// The array type supplies the length. A from of 1 leaves element 0 untouched, as light colours
// need.
template <typename T, size_t N>
void readints(int file, T (&values)[N], int from = 0)
{
    for (size_t i = static_cast<size_t>(from); i < N; i++)
        values[i] = readint(file);
}

template <size_t N>
void readfloats(int file, float (&values)[N])
{
    for (float& value : values)
        value = readfloat(file);
}

// Reads a name in the fixed or packed form. The buffer must hold at least ZT_BASE_NAMESIZE bytes,
// since its last byte is overwritten with the terminator whatever the file held.
void readtext(const treader& r, char* text, bool fixed)
{
    if (fixed)
        zt_filechunck_readstring(r.file, text);
    else
        zt_filechunck_readpackedstring(r.file, text);
    text[ZT_BASE_NAMESIZE - 1] = 0;
}

// Tells which form the names have: version 6226 still has fixed strings, 6227 has packed ones.
bool fixedtext(const treader& r) { return r.version < kPackedNameVersion; }

// Builds the message around the tag, for example "bad count in [SHAD]!" for the shadow list.
void reportcount(const char* tag)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "zt_base_loadchunck() error: bad count in [");
    zt_str_append(text, tag);
    zt_str_append(text, "]!");
    report(text);
}

// A field read by the field module from the "FIEL" (else "KINF") chunk found from *position,
// which then moves past it; kinf tells which one was read.
zt_tfield* readfield(const treader& r, int* position, bool* kinf = nullptr)
{
    int next = 0;
    int start = locate(r, "FIEL", *position, &next);
    // Whether the old tag is in use is settled by the first search alone; KINF is tried from the
    // same position when FIEL is missing.
    const bool old = start < 0;
    if (old)
        start = locate(r, "KINF", *position, &next);
    // With neither chunk present, position and kinf keep the caller's values, so kinf should be
    // set to false beforehand.
    if (start < 0)
        return nullptr;
    *position = next;
    if (kinf != nullptr)
        *kinf = old;
    // locate has closed the chunk again, so the field module gets its offset and opens it itself.
    return zt_field_loadchunck(r.file, r.end, start);
}

// A list chunk found from 0: read gets the entry count; false when the chunk cannot hold that
// many entries of at least entrysize bytes.
template <typename Read>
bool readlist(const treader& r, const char* tag, Read read, bool* found = nullptr,
              int entrysize = ZT_FILECHUNCK_HEADER)
{
    if (zt_filechunck_openread(r.file, r.end, tag, 0) < 0) {
        // A missing list is not an error: the result is true and found alone tells the caller. An
        // empty list, or one with a bad count, still reports found as true.
        if (found != nullptr)
            *found = false;
        return true;
    }
    if (found != nullptr)
        *found = true;
    int32_t count = 0;
    // The count is checked against the chunk before anything is allocated from it, with entrysize
    // as the least size of one entry.
    const bool counted = zt_filechunck_readcount(r.file, entrysize, &count);
    if (!counted)
        reportcount(tag);
    // With a bad count read is not run at all, so it can size arrays from the count directly.
    const bool sound = counted && read(count);
    // Closed on success and on failure alike, so the caller's chunk is the innermost open one
    // again.
    zt_filechunck_close(r.file);
    return sound;
}

// Each entry of a list whose entries are read by another module: load is called with the offset
// of the entry's chunk and answers the record, or null. Missing entries are left out.
template <typename Load, typename Keep>
void readrecords(const treader& r, const char* tag, int32_t count, Load load, Keep keep)
{
    // Entries begin after the list's four-byte count.
    int position = kIntBytes;
    for (int32_t i = 0; i < count; i++) {
        int next = 0;
        const int start = locate(r, tag, position, &next);
        if (start < 0)
            continue;
        // Moved before the load, so a record that cannot be loaded is stepped over. With a count
        // of 3 and a second load that answers null, the base gets two records and the third entry
        // lands at index 1.
        position = next;
        if (auto* record = load(start))
            keep(record);
    }
}

// ---------------------------------------------------------------------------------------------
// Models.

void reportmodel(const char* text)
{
    report(text);
    zt_winbox_consol(-1, -1);
}

// Flags of the oldest layouts: the mesh-collision bit moves to bit 2, bit 0 was the dynamic
// light type, and the rest is one bit lower.
void convertmodelflag(const treader& r, zt_tmodel& model, uint32_t flag)
{
    // The place of the old mesh-collision bit depends on the version: 8 before 5633, the
    // ZT_MODEL_FLAGCOLCYLINDER bit from then on.
    const uint32_t moved = r.version < kModelFlagVersion ? 8u : ZT_MODEL_FLAGCOLCYLINDER;
    if ((flag & moved) != 0)
        flag = (flag & ~moved) | ZT_MODEL_FLAGDYNAMICCOLLISION;
    flag &= ~ZT_MODEL_FLAGCOLCYLINDER;
    // Taken before the shift, which would push bit 0 out.
    model.dynamiclighttype = static_cast<int32_t>(flag & 1u);
    // The shift is done on a signed value, so a set top bit is copied down: 0x80000010 becomes
    // 0xC0000008.
    model.flag = static_cast<uint32_t>(static_cast<int32_t>(flag) >> 1);
}

void readgroupname(const treader& r, char* name)
{
    // The raw block is read whole into name, which therefore needs room for 256 bytes; the last
    // one is then forced to zero because the block may lack a terminator.
    if (r.version < kGroupNameVersion) {
        zt_filechunck_read(r.file, name, kRawNameBytes);
        name[kRawNameBytes - 1] = 0;
    } else {
        readtext(r, name, fixedtext(r));
    }
}

// The group animations of an open "GANI" chunk; false when a count does not fit.
bool readgroups(const treader& r, zt_tmodel& model)
{
    int32_t count = 0;
    // A group takes at least eight bytes here, four of them for its animation count, so larger
    // counts are refused before the array is made.
    if (!zt_filechunck_readcount(r.file, 2 * kIntBytes, &count))
        return false;
    if (count > 0)
        zt_array_create(&model.nbgroupanim, &model.groupanim, count, kFile, __LINE__);
    // Runs to the model's own count, the one zt_array_create was given to fill, rather than to the
    // number from the file.
    for (int32_t g = 0; g < model.nbgroupanim; g++) {
        zt_tgroupanim& group = model.groupanim[g];
        readgroupname(r, group.name);
        int32_t k = 0;
        if (!zt_filechunck_readcount(r.file, kIntBytes, &k))
            return false;
        // A group without animations is valid and gets no allocation.
        if (k == 0)
            continue;
        group.anim = static_cast<int32_t*>(
            zt_mem_clearallocdebug(static_cast<unsigned int>(k) * sizeof(int32_t), kFile, __LINE__));
        if (group.anim == nullptr)
            return false;
        // Set only once the array exists, so that the cleanup after a failed load does not meet a
        // count without its array.
        group.nbanim = k;
        for (int32_t i = 0; i < k; i++)
            group.anim[i] = readint(r.file);
    }
    return true;
}

// One model written inline by the oldest layouts, from *position; false when the base cannot
// be read.
bool readinlinemodel(const treader& r, zt_tmodel& model, int* position)
{
    // The name is mandatory. It is read as fixed text without a version test, because inline
    // models end at version 5975 and packed names begin at 6227.
    if (!readnext(r, "NAME", position, [&] { readtext(r, model.name, true); })) {
        reportmodel("zt_base_loadchunk() error: [NAME] not found in [MDEL]!");
        return false;
    }
    readnext(r, "FLAG", position, [&] { convertmodelflag(r, model, static_cast<uint32_t>(readint(r.file))); });
    // Optional, like FLAG: without the chunk the model keeps the cylinder values it already had.
    readnext(r, "CYLD", position, [&] {
        model.colcylinderradius = readfloat(r.file);
        model.colcylinderheight = readfloat(r.file);
    });
    int next = 0;
    // The skin may stand under either of two tags, and both go to the same loader. A model with
    // neither is accepted.
    int skin = locate(r, "SKIN", *position, &next);
    if (skin < 0)
        skin = locate(r, "WMDL", *position, &next);
    if (skin >= 0) {
        model.skin = zt_skin_loadchunck(r.base->world3d, r.file, r.end, skin);
        *position = next;
    }
    if (r.version >= kGroupVersion) {
        // Separates two failures: readnext answers false when GANI is missing, while sound turns
        // false when the chunk is there but its counts or an allocation fail.
        bool sound = true;
        if (!readnext(r, "GANI", position, [&] { sound = readgroups(r, model); })) {
            reportmodel("zt_base_loadchunk() error: [GANI] not found in [MDEL]!");
            return false;
        }
        if (!sound)
            return false;
    }
    model.field = readfield(r, position);
    return true;
}

// Makes the whole model array first, then fills it. One position runs through all the models, so
// each starts where the one before it ended.
bool readinlinemodels(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    if (count > 0)
        zt_array_create(&base->nbmodel, &base->model, count, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t m = 0; m < base->nbmodel; m++)
        if (!readinlinemodel(r, base->model[m], &position))
            return false;
    return true;
}

// Newer layout: no array is made here, the model module gets the base and the offset of each MDEL
// entry. A missing entry brings a warning and the load goes on.
bool readmodelchunks(const treader& r, int32_t count)
{
    int position = kIntBytes;
    for (int32_t m = 0; m < count; m++) {
        int next = 0;
        // The entries carry the same tag as their list; the search finds them because the list
        // chunk is open and position starts past its count.
        const int start = locate(r, "MDEL", position, &next);
        if (start < 0) {
            report("zt_base_loadchunk() warning: [MDEL] not found!");
            continue;
        }
        position = next;
        zt_model_loadchunck(r.base, r.file, r.end, start);
    }
    return true;
}

bool readmodels(const treader& r)
{
    progress("Loading base models...");
    // Models, skins and group animations go to their own heap. The base heap is selected again
    // below even when reading failed, because the tprimaryheap object that restores the original
    // lives in the caller.
    tprimaryheap::use(kModelHeap);
    bool found = false;
    const bool sound = r.version >= kModelChunkVersion
                           ? readlist(r, "MDEL", [&](int32_t n) { return readmodelchunks(r, n); }, &found)
                           : readlist(r, "MDEL", [&](int32_t n) { return readinlinemodels(r, n); }, &found);
    // A base without models is still loaded; its actors are then tested against the empty model
    // list.
    if (!found)
        report("zt_base_loadchunk() warning: [MDEL] not found!");
    tprimaryheap::use(kBaseHeap);
    return sound;
}

// ---------------------------------------------------------------------------------------------
// Actors, lights and shadows, written inline.

// Fields of the oldest editor carried their first key under another name.
void renameoldkey(zt_tfield* field)
{
    // Looks at key 0 alone. The old value is fetched and passed along with the new name, so the
    // rename keeps it.
    const char* name = zt_field_getindexedkeyname(field, 0);
    if (name != nullptr && zt_str_cmpcase(name, "gameed_field") == 0)
        zt_field_renamekey(field, 0, "baseed_field", zt_field_getindexedkeyvalue(field, 0), "");
}

// Reads the chunks in the order writeactor puts them. Each one found moves position on, while a
// missing one leaves its member as it was.
void readactor(const treader& r, zt_tactor& actor, int* position, bool fixed)
{
    readnext(r, "NAME", position, [&] { readtext(r, actor.name, fixed); });
    readnext(r, "CLAS", position, [&] { readtext(r, actor.classname, fixed); });
    readnext(r, "MDEL", position, [&] { actor.modelindex = readint(r.file); });
    readnext(r, "POS_", position, [&] { readfloats(r.file, actor.firstpos); });
    readnext(r, "ANG_", position, [&] { readints(r.file, actor.firstang); });
    bool kinf = false;
    actor.field = readfield(r, position, &kinf);
    // The old key name is looked for just in fields that came from a KINF chunk.
    if (kinf)
        renameoldkey(actor.field);
}

// Appends count actors read from the open list; the names of old item lists are fixed texts.
bool readactors(const treader& r, int32_t count, bool fixed)
{
    zt_tbase* base = r.base;
    // Existing actors stay in front. After 10 actors from the main list, an ITEM list of 3 starts
    // at first = 10 and fills 10 to 12.
    const int32_t first = base->nbactor;
    if (count > 0)
        zt_array_insertblock(&base->nbactor, &base->actor, first, count, kFile, __LINE__);
    // Starts over for each list, as the position counts from the start of the list chunk that is
    // open now.
    int position = kIntBytes;
    for (int32_t a = first; a < base->nbactor; a++)
        readactor(r, base->actor[a], &position, fixed);
    return true;
}

bool readallactors(const treader& r)
{
    progress("Loading base actors...");
    const auto actors = [&](int32_t n) { return readactors(r, n, fixedtext(r)); };
    bool found = false;
    // The actor list has had three tags, and the first one present wins. An empty ACTR list counts
    // as present, so the others are not tried after it.
    for (const char* tag : {"ACTR", "CHRT", "CTUR"}) {
        if (!readlist(r, tag, actors, &found, kActorBytes))
            return false;
        if (found)
            break;
    }
    // Item lists exist beside the actor list, not instead of it, so their entries are appended.
    // They use the looser one-header bound, not kActorBytes.
    if (r.version < kModelChunkVersion && !readlist(r, "ITEM", [&](int32_t n) { return readactors(r, n, true); }))
        return false;
    // An actor on a model the file does not hold is dropped, as the base's check would.
    zt_base_dropactorswithoutmodel(r.base);
    // Comes after both lists are in and unusable actors are out, when the actor array has its
    // final contents.
    zt_base_relinkactors(r.base);
    return true;
}

// Old flags keep bit 0, lose bit 1, and have bits 2 to 4 moved up by one to make room; higher bits
// are dropped. So 0x1F becomes 0x01 | 0x38 = 0x39.
uint32_t convertlightflag(const treader& r, uint32_t flag)
{
    return r.version < kLightFlagVersion ? (flag & 1u) | ((flag & 0x1Cu) << 1) : flag;
}

void readlight(const treader& r, zt_tlight& light, int* position)
{
    readnext(r, "NAME", position, [&] { readtext(r, light.name, fixedtext(r)); });
    readnext(r, "FLAG", position,
             [&] { light.flag = convertlightflag(r, static_cast<uint32_t>(readint(r.file))); });
    readnext(r, "POS_", position, [&] { readfloats(r.file, light.firstpos); });
    readnext(r, "RADS", position, [&] { light.radius = readfloat(r.file); });
    // The file holds the colour from element 1 on; element 0 is not stored, and writelight skips
    // it in the same way.
    readnext(r, "COLO", position, [&] { readints(r.file, light.color, 1); });
    light.field = readfield(r, position);
}

// The array is made in one go and read with a single running position, so the lights keep their
// order in the file.
bool readlights(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    if (count > 0)
        zt_array_create(&base->nblight, &base->light, count, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t l = 0; l < base->nblight; l++)
        readlight(r, base->light[l], &position);
    return true;
}

void readshadow(const treader& r, zt_tbaseshadow& shadow, int* position)
{
    const bool fixed = fixedtext(r);
    readnext(r, "SECT", position, [&] { readtext(r, shadow.sectorname, fixed); });
    readnext(r, "SOBJ", position, [&] { readtext(r, shadow.objname, fixed); });
    readnext(r, "MATE", position, [&] { readtext(r, shadow.materialname, fixed); });
    // Set before the search, so a shadow without REND has the default and one with it is
    // overwritten.
    shadow.render = kDefaultShadowRender;
    readnext(r, "REND", position, [&] { shadow.render = readint(r.file); });
    readnext(r, "SPOS", position, [&] { readfloats(r.file, shadow.pos); });
    readnext(r, "SANG", position, [&] { readints(r.file, shadow.ang); });
    readnext(r, "COLO", position, [&] { readints(r.file, shadow.color); });
    // Older files have one distance limit, which serves for both levels: a ZLIM of 500 gives 500
    // twice. From version 6227 DLOD holds the two separately.
    if (fixed) {
        readnext(r, "ZLIM", position, [&] { shadow.distancelod1 = shadow.distancelod2 = readfloat(r.file); });
    } else {
        readnext(r, "DLOD", position, [&] {
            shadow.distancelod1 = readfloat(r.file);
            shadow.distancelod2 = readfloat(r.file);
        });
    }
}

// An entry lacking some chunks does not fail the list; beyond the count check in readlist, shadows
// are accepted as read.
bool readshadows(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    if (count > 0)
        zt_array_create(&base->nbshadow, &base->shadow, count, kFile, __LINE__);
    int position = kIntBytes;
    for (int32_t s = 0; s < base->nbshadow; s++)
        readshadow(r, base->shadow[s], &position);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Records read by other modules.

zt_tmaterial3d* loadpicture(const treader& r, int start)
{
    zt_tbitmap* picture = zt_bitmap_loadchunck(r.file, r.end, start);
    if (picture == nullptr)
        return nullptr;
    zt_tmaterial3d* material = zt_material3d_new();
    if (material == nullptr) {
        // No material holds the picture yet, so it has to be freed here or it would leak.
        zt_bitmap_free(picture);
        return nullptr;
    }
    zt_material3d_setbitmap(material, picture);
    return material;
}

bool readbitmaps(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    // Inserting at index nbbitmap appends, and the record is stored through the pointer to the new
    // cell.
    const auto keep = [base](zt_tmaterial3d* material) {
        *zt_array_insertcell(&base->nbbitmap, &base->bitmap, base->nbbitmap, kFile, __LINE__) = material;
    };
    // Older files store bare pictures. loadpicture wraps each in a new material, so base->bitmap
    // holds materials whichever version was read.
    if (r.version < kMaterialVersion)
        readrecords(r, "PKRD", count, [&](int start) { return loadpicture(r, start); }, keep);
    else
        readrecords(r, "MATE", count, [&](int start) { return zt_material3d_loadchunck(r.file, r.end, start); },
                    keep);
    return true;
}

// List and entries share the tag PT3D, told apart by nesting. A path that cannot be loaded is left
// out and does not fail the base.
bool readpaths(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    readrecords(r, "PT3D", count, [&](int start) { return zt_path_loadchunck(r.file, r.end, start); },
                [base](zt_tpath* path) {
                    *zt_array_insertcell(&base->nbpath, &base->path, base->nbpath, kFile, __LINE__) = path;
                });
    return true;
}

// Works as readpaths does, with PATH as the tag of both the list and its entries.
bool readpathfinds(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    readrecords(r, "PATH", count, [&](int start) { return zt_pathfind_loadchunck(r.file, r.end, start); },
                [base](zt_tpathfind* graph) {
                    *zt_array_insertcell(&base->nbpathfind, &base->pathfind, base->nbpathfind, kFile, __LINE__) =
                        graph;
                });
    return true;
}

bool readeventboxes(const treader& r, int32_t count)
{
    zt_tbase* base = r.base;
    // Holds pointers to boxes, not boxes. It is made even for a count of 0, but not when the EVTB
    // list is missing, as readlist then skips this function.
    base->eventbox = zt_xarray_newarraydebug(sizeof(zt_teventbox*), kFile, __LINE__);
    if (base->eventbox == nullptr)
        return false;
    readrecords(r, "EVTB", count, [&](int start) { return zt_eventbox_loadchunck(r.file, r.end, start); },
                [base](zt_teventbox* box) { zt_base_inserteventbox(base, box); });
    return true;
}

bool readscripts(const treader& r)
{
    progress("Loading base Vek classes...");
    bool sound = true;
    // The result is ignored on purpose of the format: a base without VEKX has no classes, and
    // sound stays true.
    readchild(r, "VEKX", [&] {
        int32_t size = 0;
        // With an entry size of one byte, the count is a byte size checked against what the chunk
        // can hold before it is allocated.
        sound = zt_filechunck_readcount(r.file, 1, &size);
        if (!sound || size == 0)
            return;
        r.base->vez = static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__));
        sound = r.base->vez != nullptr && zt_filechunck_read(r.file, r.base->vez, size) == size;
        // The size is stored after a complete read, so it does not describe bytes that failed to
        // arrive. The pointer is already in the base by then, for the cleanup to find.
        if (sound)
            r.base->vezsize = size;
    });
    return sound;
}

// Everything of the open base chunk after its name; false when the base cannot be read.
bool readcontent(const treader& r)
{
    // Models go first, because readallactors drops actors whose model is not in the base. The
    // lists are each searched from the start of the base chunk, so this order is a need of the
    // data and not of the file. The first failure ends the load.
    if (!readmodels(r) || !readallactors(r))
        return false;
    progress("Loading base lights...");
    if (!readlist(r, "LIGH", [&](int32_t n) { return readlights(r, n); }, nullptr, kLightBytes))
        return false;
    progress("Loading base shadows...");
    if (!readlist(r, "SHAD", [&](int32_t n) { return readshadows(r, n); }, nullptr, kShadowBytes))
        return false;
    progress("Loading base bitmaps...");
    if (!readlist(r, "BITM", [&](int32_t n) { return readbitmaps(r, n); }))
        return false;
    progress("Loading base paths...");
    if (!readlist(r, "PT3D", [&](int32_t n) { return readpaths(r, n); }))
        return false;
    progress("Loading base pathfinds...");
    if (!readlist(r, "PATH", [&](int32_t n) { return readpathfinds(r, n); }))
        return false;
    progress("Loading base eventboxes...");
    if (!readlist(r, "EVTB", [&](int32_t n) { return readeventboxes(r, n); }))
        return false;
    return readscripts(r);
}

// Has to run before anything whose layout depends on the version, names included. Without VERS the
// result is 256, which selects the oldest layouts.
int readversion(const treader& r)
{
    int version = kNoVersion;
    if (!readchild(r, "VERS", [&] { version = readint(r.file); }))
        report("zt_base_loadchunck() warning: obsolete version found, resave file!");
    return version;
}

// ---------------------------------------------------------------------------------------------
// Writing.

template <size_t N>
void writefloats(int file, const char* tag, const float (&values)[N])
{
    zt_filechunck_openwrite(file, tag);
    for (float value : values)
        zt_filechunck_writefloat(file, value);
    zt_filechunck_close(file);
}

// The from index must match the one given to readints for the same chunk, or the values shift by
// an element.
template <size_t N>
void writeints(int file, const char* tag, const int32_t (&values)[N], size_t from = 0)
{
    zt_filechunck_openwrite(file, tag);
    for (size_t i = from; i < N; i++)
        zt_filechunck_writeint(file, values[i]);
    zt_filechunck_close(file);
}

void writefloatchunck(int file, const char* tag, float value)
{
    zt_filechunck_openwrite(file, tag);
    zt_filechunck_writefloat(file, value);
    zt_filechunck_close(file);
}

// A list chunk: the count, then write(i) for each entry.
template <typename Write>
void writelist(int file, const char* tag, int32_t count, Write write)
{
    // The chunk stays open while the entries are written, so they nest inside it after the
    // four-byte count that the readers skip.
    zt_filechunck_openwrite(file, tag);
    zt_filechunck_writeint(file, count);
    for (int32_t i = 0; i < count; i++)
        write(i);
    zt_filechunck_close(file);
}

// Keeps the chunk order of readactor, whose position moves just forward; a new or moved chunk has
// to change in both.
void writeactor(int file, const zt_tactor& actor)
{
    zt_filechunck_writepackedstringchunck(file, "NAME", actor.name);
    zt_filechunck_writepackedstringchunck(file, "CLAS", actor.classname);
    zt_filechunck_writeintchunck(file, "MDEL", actor.modelindex);
    writefloats(file, "POS_", actor.firstpos);
    writeints(file, "ANG_", actor.firstang);
    zt_field_savechunck(actor.field, file);
}

void writelight(int file, const zt_tlight& light)
{
    zt_filechunck_writepackedstringchunck(file, "NAME", light.name);
    zt_filechunck_writeintchunck(file, "FLAG", static_cast<int>(light.flag));
    writefloats(file, "POS_", light.firstpos);
    writefloatchunck(file, "RADS", light.radius);
    // Starts at element 1, matching readlight.
    writeints(file, "COLO", light.color, 1);
    zt_field_savechunck(light.field, file);
}

// Writes the newest layout alone, so both distances go into one DLOD chunk, near level first as
// readshadow expects.
void writeshadow(int file, const zt_tbaseshadow& shadow)
{
    zt_filechunck_writepackedstringchunck(file, "SECT", shadow.sectorname);
    zt_filechunck_writepackedstringchunck(file, "SOBJ", shadow.objname);
    zt_filechunck_writepackedstringchunck(file, "MATE", shadow.materialname);
    zt_filechunck_writeintchunck(file, "REND", shadow.render);
    writefloats(file, "SPOS", shadow.pos);
    writeints(file, "SANG", shadow.ang);
    writeints(file, "COLO", shadow.color);
    const float lod[2] = {shadow.distancelod1, shadow.distancelod2};
    writefloats(file, "DLOD", lod);
}

// Lists are written even when empty, and in the current layout whatever version the base was
// loaded from.
void writebase(zt_tbase* base, int file)
{
    zt_filechunck_openwrite(file, "BASE");
    // The reader picks its layouts from this number. Names below are packed, so it must be at
    // least kPackedNameVersion for them to be read back correctly.
    zt_filechunck_writeintchunck(file, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(file, "NAME", base->name);
    zt_field_savechunck(base->field, file);
    writelist(file, "MDEL", base->nbmodel, [&](int32_t i) { zt_model_savechunck(&base->model[i], file); });
    writelist(file, "ACTR", base->nbactor, [&](int32_t i) { writeactor(file, base->actor[i]); });
    writelist(file, "LIGH", base->nblight, [&](int32_t i) { writelight(file, base->light[i]); });
    writelist(file, "SHAD", base->nbshadow, [&](int32_t i) { writeshadow(file, base->shadow[i]); });
    writelist(file, "BITM", base->nbbitmap, [&](int32_t i) { zt_material3d_savechunck(base->bitmap[i], file); });
    writelist(file, "PT3D", base->nbpath, [&](int32_t i) { zt_path_savechunck(base->path[i], file); });
    writelist(file, "PATH", base->nbpathfind, [&](int32_t i) { zt_pathfind_savechunck(base->pathfind[i], file); });
    writelist(file, "EVTB", zt_base_getnbeventbox(base),
              [&](int32_t i) { zt_eventbox_savechunck(zt_base_getindexedeventbox(base, i), file); });
    // Left out when there are no bytes; readscripts takes a missing chunk as no classes.
    if (base->vezsize != 0) {
        zt_filechunck_openwrite(file, "VEKX");
        zt_filechunck_writeint(file, base->vezsize);
        zt_filechunck_write(file, base->vez, base->vezsize);
        zt_filechunck_close(file);
    }
    zt_filechunck_close(file);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Files.

zt_tbase* zt_base_load(const char* filename)
{
    zt_tworld3d* world = nullptr;
    {
        // The inner block ends the heap's life right after the load, so the caller's primary heap
        // is back before the result is looked at.
        tprimaryheap heap;
        tprimaryheap::use(kBaseHeap);
        // The base comes back indirectly: zt_base_loadchunck is passed as a callback and leaves
        // the base in the world's user pointer, where it is picked up below.
        world = zt_world3d_load(filename, zt_base_loadchunck);
    }
    if (world == nullptr)
        return nullptr;
    auto* base = static_cast<zt_tbase*>(zt_world3d_getuserptr(world));
    // A world file that yields no base is of no use here, and nobody else holds the world, so it
    // is freed and the caller gets null.
    if (base == nullptr)
        zt_world3d_free(world);
    return base;
}

int zt_base_loadchunck(zt_tworld3d* world, int file, int end, int start)
{
    progress("Loading base...");
    tprimaryheap heap;
    tprimaryheap::use(kBaseHeap);
    // Older files name the chunk GAME; it is tried from the same start once BASE is not found.
    if (zt_filechunck_openread(file, end, "BASE", start) < 0 && zt_filechunck_openread(file, end, "GAME", start) < 0) {
        report("zt_base_loadchunck() error: [BASE] not found!");
        return -1;
    }
    // The version starts at the oldest and the base at null, since readversion needs the file and
    // end before either is known.
    treader r = {file, end, kNoVersion, nullptr};
    r.version = readversion(r);
    // Zeroed memory gives empty counts and null pointers, which lets a load that stops halfway be
    // cleaned up.
    r.base = static_cast<zt_tbase*>(zt_mem_clearallocdebug(sizeof(zt_tbase), kFile, __LINE__));
    bool sound = r.base != nullptr;
    if (sound) {
        r.base->world3d = world;
        readchild(r, "NAME", [&] { readtext(r, r.base->name, fixedtext(r)); });
        int position = 0;
        r.base->field = readfield(r, &position);
        // The name, the field and the world are in place by now; the result decides whether the
        // base is kept.
        sound = readcontent(r);
    }
    // Closed before the outcome is tested, so both ways out leave the chunk closed.
    zt_filechunck_close(file);
    if (!sound) {
        // Nothing of a base read in part is kept: the world's skins go back through the world.
        if (r.base != nullptr)
            zt_base_freecontent(r.base);
        zt_mem_deallocdebug(r.base, kFile, __LINE__);
        return -1;
    }
    // Reached with a complete base alone, so a failed load does not put a partial one in the
    // world.
    zt_world3d_setuserptr(world, r.base);
    return 0;
}

int zt_base_save(zt_tbase* base, const char* filename)
{
    if (base == nullptr)
        return -1;
    zt_base_assertuninstalled(base, __LINE__);
    // The save callback receives just the world and the file, so the user pointer is how it finds
    // the base.
    zt_world3d_setuserptr(base->world3d, base);
    return zt_world3d_save(base->world3d, filename, zt_base_savechunck);
}

void zt_base_savechunck(zt_tworld3d* world, int file)
{
    auto* base = static_cast<zt_tbase*>(zt_world3d_getuserptr(world));
    // A world without a base is saved with no BASE chunk.
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // Checked before writing, so the counts and model indices that go into the file are those left
    // after the check.
    zt_base_check(base);
    writebase(base, file);
}
