#include "engine/scene3d/zt_scn3dfile.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_scn3dfile.cpp";
constexpr int kColour = 0x8000;
constexpr int kIntBytes = 4;
constexpr int kArrayHeader = ZT_FILECHUNCK_HEADER + kIntBytes; // an array chunk's header and count
constexpr int kPointBytes = 12;
constexpr int kOldPointBytes = 16;
constexpr int kKeyBytes = 28;
constexpr int kOldKeyBytes = 32;
constexpr int kFaceBytes = 52;
constexpr int kCornerBytes = 44;
constexpr int kPmatInts = 5;
constexpr int kDefaultPack = 2;
constexpr int kProgressReports = 8;
constexpr int kOldEffectChannel = 4;
constexpr int kOldSmoothingGroup = 1;
constexpr uint8_t kUnknownMode = 12;

// Versions at which the layout changed: the first version of the newer layout.
constexpr int kOldestVersion = 4096;
constexpr int kFlag4And80Version = 4176;       // below: flag values 4 and 0x80 cleared
constexpr int kChildListVersion = 4177;        // below: child lists rebuilt from the parents
constexpr int kModeTableBVersion = 4615;       // render modes renumbered by table C below, B from here
constexpr int kFaceColourVersion = 4688;       // below: face colours white
constexpr int kPmatFiveIntsVersion = 4870;     // below: one int in front of the material settings
constexpr int kThreeFloatPointVersion = 4945;  // below: points and normals of four floats
constexpr int kFlag40Version = 5201;           // below: flag value 0x40 means 0x80
constexpr int kModeTableAVersion = 5456;       // table A from here
constexpr int kCurrentModeVersion = 5976;      // modes as they are from here
constexpr int kMaterialSettingsVersion = 5638; // below: material settings not kept
constexpr int kPackedNameVersion = 6227;       // below: names in 512-byte fields
constexpr int kSphereSizeVersion = 6231;       // below: SPHE holds the radius only
constexpr int kRepairedVersion = 6231;         // below: the scene is repaired once read
constexpr int kFlag200Version = 6233;          // below: flag value 0x200 cleared
constexpr int kSevenFloatKeyVersion = 6246;    // below: keys of eight floats

const uint8_t kModeTableA[] = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19,
                               20, 21, 22, 23, 25, 19, 20, 21, 22, 23, 20, 19, 20, 21, 22, 23, 20};
const uint8_t kModeTableB[] = {2,  3,  4,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                               16, 18, 19, 20, 21, 22, 23, 25, 19, 19, 21, 22, 23, 20};
const uint8_t kModeTableC[] = {2, 3, 4, 7, 8, 9, 12, 13, 14, 18, 18, 19, 20, 21, 25, 25, 23, 19};

// Where a field of an old record stands: byte offset, width in bytes (0: not stored) and the
// right shift that brings it down.
struct tbits
{
    int offset;
    int width;
    int shift;
};
constexpr tbits kNone = {0, 0, 0};

// The face records of the file, newest first. Every layout starts with the flag word.
struct tfacelayout
{
    int version; // first version of the layout
    int bytes;
    tbits count;
    tbits channel;
    tbits render[ZT_OBJ3D_CHANNELS];
    int colour;  // offset of the channels' colours, 4 bytes per channel
    int colours; // channels with a colour
    tbits first;
    tbits material[ZT_OBJ3D_CHANNELS];
};
const tfacelayout kFaceLayouts[] = {
    {4948,
     48,
     {6, 2, 0},
     {4, 1, 0},
     {{8, 1, 0}, {9, 1, 0}, {10, 1, 0}, {11, 1, 0}},
     12,
     4,
     {28, 4, 0},
     {{32, 4, 0}, {36, 4, 0}, {40, 4, 0}, {44, 4, 0}}},
    {4097,
     68,
     {44, 4, 16},
     {8, 4, 16},
     {{12, 4, 24}, {16, 4, 24}, {20, 4, 24}, {24, 4, 24}},
     28,
     4,
     {48, 4, 0},
     {{52, 4, 0}, {56, 4, 0}, {60, 4, 0}, {64, 4, 0}}},
    {4096,
     44,
     {28, 4, 16},
     {8, 4, 16},
     {{12, 4, 24}, {16, 4, 24}, kNone, kNone},
     20,
     2,
     {32, 4, 0},
     {{36, 4, 0}, {40, 4, 0}, kNone, kNone}},
};
constexpr int kFaceVersion = 6146;

// The corner records of the file before the current one, newest first: point and baked colour
// as now, coordinates of channels 0 and 1 as 16.16 fixed point or plain 16-bit integers.
struct tcornerlayout
{
    int version;
    int bytes;
    int width; // 4: 16.16 fixed point; 2: integer
    int u[2];
    int v[2];
};
const tcornerlayout kCornerLayouts[] = {
    {4948, 28, 2, {12, 14}, {20, 22}},
    {4097, 44, 4, {12, 16}, {28, 32}},
    {4096, 28, 4, {12, 16}, {20, 24}},
};
constexpr int kCornerVersion = 5977;

// ---------------------------------------------------------------------------------------------
// Little-endian records.

uint32_t getle(const uint8_t* p, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; i--)
        value = value << 8 | p[i];
    return value;
}

uint32_t getbits(const uint8_t* record, tbits bits)
{
    return bits.width == 0 ? 0 : getle(record + bits.offset, bits.width) >> bits.shift;
}

float getfloat(const uint8_t* p)
{
    const uint32_t bits = zt_sys_readle32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putle(uint8_t* p, uint32_t value, int width)
{
    for (int i = 0; i < width; i++)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void putfloat(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    zt_sys_writele32(p, bits);
}

// ---------------------------------------------------------------------------------------------
// Reading chunks.

// What the reader of one scene knows: the file, the end of its readable area, and the version
// and crunch method of the scene.
struct treader
{
    int handle;
    int end;
    int version;
    int pack;
};

void report(const char* text) { zt_winbox_printcolorconsol(text, kColour); }

void reportmissing(const char* kind, const char* tag, const char* where = "")
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "zt_scn3d_loadchunck() ");
    zt_str_append(text, kind);
    zt_str_append(text, ": [");
    zt_str_append(text, tag);
    zt_str_append(text, "] not found");
    zt_str_append(text, where);
    zt_str_append(text, "!");
    report(text);
}

bool haschild(const treader& r, const char* tag)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    zt_filechunck_close(r.handle);
    return true;
}

int chuncksize(int handle) { return zt_filechunck_getcurrentend(handle) - zt_filechunck_getcurrentstart(handle); }

// n ints of the open chunk; false when it holds fewer.
bool readints(int handle, int* values, int n)
{
    if (zt_filechunck_getleft(handle) < n * kIntBytes)
        return false;
    for (int i = 0; i < n; i++)
        zt_filechunck_readint(handle, &values[i]);
    return true;
}

bool readfloats(int handle, float* values, int n)
{
    if (zt_filechunck_getleft(handle) < n * kIntBytes)
        return false;
    for (int i = 0; i < n; i++)
        zt_filechunck_readfloat(handle, &values[i]);
    return true;
}

// The int of the child tag; false when it is missing or short.
bool readintchild(const treader& r, const char* tag, int* value)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    const bool read = readints(r.handle, value, 1);
    zt_filechunck_close(r.handle);
    return read;
}

// The floats of the child tag; false when it is missing or short.
bool readfloatchild(const treader& r, const char* tag, float* values, int n)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    const bool read = readfloats(r.handle, values, n);
    zt_filechunck_close(r.handle);
    return read;
}

// A name chunk: a 512-byte field in old files, a packed string from then on.
bool readname(const treader& r, char* name)
{
    if (!zt_filechunck_openchild(r.handle, r.end, "NAME"))
        return false;
    if (r.version < kPackedNameVersion)
        zt_filechunck_readstring(r.handle, name);
    else
        zt_filechunck_readpackedstring(r.handle, name);
    zt_filechunck_close(r.handle);
    name[ZT_STR_MAXLENGTH] = 0;
    return true;
}

// A data block of count records of bytes each, stored in stored bytes with the scene's method.
// A plain block of a memory file is read where it lies; any other goes into an engine block that
// the holder frees.
class tblock
{
public:
    ~tblock() { zt_mem_deallocdebug(mOwned, kFile, __LINE__); }
    tblock() = default;
    tblock(const tblock&) = delete;
    tblock& operator=(const tblock&) = delete;

    // False when the count is negative, the records cannot be held, or a plain block is shorter
    // than they are.
    bool read(const treader& r, int64_t count, int bytes, int stored)
    {
        const int64_t size = count * bytes;
        if (count < 0 || stored < 0 || size > INT32_MAX || (r.pack == 0 && size > stored))
            return false;
        if (size == 0 || (r.pack == 0 && readinplace(r, static_cast<int>(size), stored)))
            return true;
        if (!zt_lowmem_canalloc(size))
            return false;
        mOwned = static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(size), kFile, __LINE__));
        if (mOwned == nullptr)
            return false;
        zt_filechunck_readdata(r.handle, stored, static_cast<int>(size), mOwned, r.pack);
        mData = mOwned;
        return true;
    }

    const uint8_t* record(int64_t index, int bytes) const { return mData + index * bytes; }

private:
    const uint8_t* mData = nullptr;
    uint8_t* mOwned = nullptr;

    // The plain block from the file's bytes in place, the file moved past its stored bytes as
    // zt_filechunck_readdata moves it; false when the file does not lend them.
    bool readinplace(const treader& r, int size, int stored)
    {
        if (stored > zt_filechunck_getleft(r.handle))
            return false;
        mData = zt_file_take(r.handle, size);
        if (mData == nullptr)
            return false;
        zt_file_seek(r.handle, stored - size, 1);
        return true;
    }
};

// A new zero-filled array of n cells; false when the heaps cannot hold it.
template <typename T>
bool createarray(int32_t* count, T** array, int64_t n)
{
    if (n < 0 || n > INT32_MAX || !zt_lowmem_canalloc(int64_t(zt_array_getcapacity(int(n))) * int64_t(sizeof(T))))
        return false;
    zt_array_create(count, array, static_cast<int>(n), kFile, __LINE__);
    return n == 0 || *array != nullptr;
}

// Count records read from the block into a new array by decode.
template <typename T, typename Decode>
bool decodearray(const tblock& block, int64_t n, int bytes, int32_t* count, T** array, Decode decode)
{
    if (!createarray(count, array, n))
        return false;
    for (int64_t i = 0; i < n; i++)
        decode(block.record(i, bytes), (*array)[i]);
    return true;
}

// Count records whose stored layout is T's own (little-endian fields, no padding) copied whole
// into a new array.
template <typename T>
bool copyarray(const tblock& block, int64_t n, int32_t* count, T** array)
{
    static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<T>);
    if (!createarray(count, array, n))
        return false;
    if (n > 0)
        std::memcpy(*array, block.record(0, sizeof(T)), static_cast<size_t>(n) * sizeof(T));
    return true;
}

// Opens the array chunk tag and reads its count; the stored length of its block follows.
bool openarray(const treader& r, const char* tag, int* count, int* stored, bool* broken)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    *stored = chuncksize(r.handle) - kArrayHeader;
    if (!readints(r.handle, count, 1) || *count < 0) {
        zt_filechunck_close(r.handle);
        *broken = true;
        return false;
    }
    return true;
}

int pointbytes(const treader& r) { return r.version < kThreeFloatPointVersion ? kOldPointBytes : kPointBytes; }

void decodepoint(const uint8_t* p, zt_tobj3dpoint& point)
{
    point.x = getfloat(p);
    point.y = getfloat(p + 4);
    point.z = getfloat(p + 8);
}

static_assert(sizeof(zt_tobj3dpoint) == kPointBytes && offsetof(zt_tobj3dpoint, y) == 4 &&
              offsetof(zt_tobj3dpoint, z) == 8);

// n points (or normals) of the open chunk's block.
bool readpointblock(const treader& r, int64_t n, int stored, int32_t* count, zt_tobj3dpoint** points)
{
    tblock block;
    const int bytes = pointbytes(r);
    if (!block.read(r, n, bytes, stored))
        return false;
    return bytes == kPointBytes ? copyarray(block, n, count, points)
                                : decodearray(block, n, bytes, count, points, decodepoint);
}

// The array chunk of points tag, when there is one.
bool readpoints(const treader& r, const char* tag, int32_t* count, zt_tobj3dpoint** points)
{
    int n = 0;
    int stored = 0;
    bool broken = false;
    if (!openarray(r, tag, &n, &stored, &broken))
        return !broken;
    const bool read = readpointblock(r, n, stored, count, points);
    zt_filechunck_close(r.handle);
    return read;
}

// Keys of seven floats; old ones have eight, the fourth dropped.
bool readkeys(const treader& r, const char* tag, int32_t* count, zt_teng3dquatern** keys)
{
    int n = 0;
    int stored = 0;
    bool broken = false;
    if (!openarray(r, tag, &n, &stored, &broken))
        return !broken;
    const bool old = r.version < kSevenFloatKeyVersion;
    const int bytes = old ? kOldKeyBytes : kKeyBytes;
    tblock block;
    const bool read = block.read(r, n, bytes, stored) &&
                      decodearray(block, n, bytes, count, keys, [old](const uint8_t* p, zt_teng3dquatern& key) {
                          float f[7];
                          for (int i = 0; i < 7; i++)
                              f[i] = getfloat(p + 4 * (old && i >= 3 ? i + 1 : i));
                          key = {f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
                      });
    zt_filechunck_close(r.handle);
    return read;
}

void decodeface(const uint8_t* p, zt_tobj3dface& face)
{
    face.flag = zt_sys_readle32(p);
    face.nbpointface = static_cast<uint16_t>(getle(p + 4, 2));
    face.nbchannel = p[6];
    face.effectchannel = p[7];
    face.smoothinggroup = static_cast<uint16_t>(getle(p + 8, 2));
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        face.render[c] = p[10 + c];
        std::memcpy(face.color[c], p + 14 + 4 * c, 4);
        face.material[c] = zt_sys_readle32(p + 36 + 4 * c);
    }
    face.firstpointface = zt_sys_readle32(p + 32);
}

void decodeoldface(const tfacelayout& layout, const uint8_t* p, zt_tobj3dface& face)
{
    face.flag = zt_sys_readle32(p);
    face.nbpointface = static_cast<uint16_t>(getbits(p, layout.count));
    face.nbchannel = static_cast<uint8_t>(getbits(p, layout.channel));
    face.effectchannel = kOldEffectChannel;
    face.smoothinggroup = kOldSmoothingGroup;
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        face.render[c] = static_cast<uint8_t>(getbits(p, layout.render[c]));
        face.material[c] = getbits(p, layout.material[c]);
    }
    std::memcpy(face.color, p + layout.colour, 4 * size_t(layout.colours));
    face.firstpointface = getbits(p, layout.first);
}

const tfacelayout* oldfacelayout(int version)
{
    for (const tfacelayout& layout : kFaceLayouts)
        if (version >= layout.version)
            return &layout;
    return nullptr;
}

bool readfaces(const treader& r, zt_tobj3d& obj)
{
    int n = 0;
    int stored = 0;
    bool broken = false;
    if (!openarray(r, "FACE", &n, &stored, &broken)) {
        if (!broken)
            reportmissing("error", "FACE");
        return false;
    }
    const tfacelayout* old = r.version < kFaceVersion ? oldfacelayout(r.version) : nullptr;
    const int bytes = old != nullptr ? old->bytes : kFaceBytes;
    tblock block;
    bool read = block.read(r, n, bytes, stored);
    if (read && old != nullptr)
        read = decodearray(block, n, bytes, &obj.nbface, &obj.face,
                           [old](const uint8_t* p, zt_tobj3dface& face) { decodeoldface(*old, p, face); });
    else if (read)
        read = decodearray(block, n, bytes, &obj.nbface, &obj.face, decodeface);
    zt_filechunck_close(r.handle);
    return read;
}

// A corner is stored as it lies in memory: point, colour, destination colour, u and v per channel.
static_assert(sizeof(zt_tobj3dpointface) == kCornerBytes && offsetof(zt_tobj3dpointface, color) == 4 &&
              offsetof(zt_tobj3dpointface, colordst) == 8 && offsetof(zt_tobj3dpointface, u) == 12 &&
              offsetof(zt_tobj3dpointface, v) == 12 + 4 * ZT_OBJ3D_CHANNELS);

float oldcoordinate(const tcornerlayout& layout, const uint8_t* p)
{
    if (layout.width == 2)
        return float(int16_t(getle(p, 2)));
    return float(int32_t(zt_sys_readle32(p))) / 65536.0f;
}

void decodeoldcorner(const tcornerlayout& layout, const uint8_t* p, zt_tobj3dpointface& corner)
{
    corner.point = zt_sys_readle32(p);
    std::memcpy(corner.color, p + 4, 4);
    for (int c = 0; c < 2; c++) {
        corner.u[c] = oldcoordinate(layout, p + layout.u[c]);
        corner.v[c] = oldcoordinate(layout, p + layout.v[c]);
    }
}

const tcornerlayout* oldcornerlayout(int version)
{
    for (const tcornerlayout& layout : kCornerLayouts)
        if (version >= layout.version)
            return &layout;
    return nullptr;
}

bool readcorners(const treader& r, zt_tobj3d& obj)
{
    int n = 0;
    int stored = 0;
    bool broken = false;
    if (!openarray(r, "PFCS", &n, &stored, &broken)) {
        if (!broken)
            reportmissing("error", "PFCS");
        return false;
    }
    const tcornerlayout* old = r.version < kCornerVersion ? oldcornerlayout(r.version) : nullptr;
    const int bytes = old != nullptr ? old->bytes : kCornerBytes;
    tblock block;
    bool read = block.read(r, n, bytes, stored);
    if (read && old != nullptr)
        read = decodearray(block, n, bytes, &obj.nbpointface, &obj.pointface,
                           [old](const uint8_t* p, zt_tobj3dpointface& corner) { decodeoldcorner(*old, p, corner); });
    else if (read)
        read = copyarray(block, n, &obj.nbpointface, &obj.pointface);
    zt_filechunck_close(r.handle);
    return read;
}

// Every face has its corners inside the corner array, every corner names a point of the object;
// every face of a file from 6231 on has 1 to 4 channels (the repair of older files clamps them).
bool facessound(const treader& r, const zt_tobj3d& obj)
{
    const bool channels = r.version >= kRepairedVersion;
    for (int32_t f = 0; f < obj.nbface; f++) {
        const zt_tobj3dface& face = obj.face[f];
        if ((channels && (face.nbchannel < 1 || face.nbchannel > ZT_OBJ3D_CHANNELS)) ||
            int64_t(face.firstpointface) + face.nbpointface > obj.nbpointface)
            return false;
    }
    for (int32_t k = 0; k < obj.nbpointface; k++)
        if (obj.pointface[k].point >= uint32_t(obj.nbpoint))
            return false;
    return true;
}

// Morph frames: frames x points, and frames x normals when the object has normals. An object
// without points has no frames.
bool readmorph(const treader& r, zt_tobj3d& obj)
{
    int frames = 0;
    int stored = 0;
    bool broken = false;
    if (!openarray(r, "MRPH", &frames, &stored, &broken))
        return !broken;
    bool read = readpointblock(r, int64_t(frames) * obj.nbpoint, stored, &obj.nbmorphpoint, &obj.morphpoint);
    zt_filechunck_close(r.handle);
    if (!read || obj.nbpoint == 0)
        return read;
    obj.nbmorphanim = frames;
    if (frames > 0 && obj.nbnormal > 0 && zt_filechunck_openchild(r.handle, r.end, "MPHN")) {
        const int mphnstored = chuncksize(r.handle) - ZT_FILECHUNCK_HEADER;
        read = readpointblock(r, int64_t(frames) * obj.nbnormal, mphnstored, &obj.nbmorphnormal, &obj.morphnormal);
        zt_filechunck_close(r.handle);
    }
    return read;
}

// The object's parent and child list as stored; whether they form a forest is checked with the
// whole scene.
bool readhierarchy(const treader& r, zt_tobj3d& obj)
{
    obj.parent = -1;
    if (!zt_filechunck_openchild(r.handle, r.end, "HIER")) {
        reportmissing("warning", "HIER");
        return true;
    }
    int parent = -1;
    int32_t children = 0;
    bool read = readints(r.handle, &parent, 1) && zt_filechunck_readcount(r.handle, kIntBytes, &children) &&
                createarray(&obj.nbchild, &obj.child, children);
    if (read) {
        obj.parent = parent;
        readints(r.handle, obj.child, obj.nbchild);
    }
    zt_filechunck_close(r.handle);
    return read;
}

uint32_t convertflag(int version, uint32_t flag)
{
    if (version < kFlag4And80Version)
        flag &= ~(ZT_OBJ3D_FORCENORMAL | ZT_OBJ3D_SMOOTHLIGHT);
    if (version < kFlag40Version && (flag & ZT_OBJ3D_ABSMAP) != 0)
        flag = (flag & ~ZT_OBJ3D_ABSMAP) | ZT_OBJ3D_SMOOTHLIGHT;
    if (version < kFlag200Version)
        flag &= ~ZT_OBJ3D_LOD;
    return flag;
}

// The required chunks that place the object: BARI, CENT and SPHE.
bool readplacement(const treader& r, zt_tobj3d& obj)
{
    const bool oldsphere = r.version < kSphereSizeVersion;
    float sphere[4] = {};
    const struct
    {
        const char* tag;
        float* values;
        int n;
    } chuncks[] = {{"BARI", obj.pos, 3}, {"CENT", obj.spherepos, 3}, {"SPHE", sphere, oldsphere ? 1 : 4}};
    for (const auto& c : chuncks)
        if (!readfloatchild(r, c.tag, c.values, c.n)) {
            reportmissing("error", c.tag);
            return false;
        }
    obj.sphere = sphere[0];
    for (int a = 0; a < 3; a++)
        obj.size[a] = oldsphere ? sphere[0] : sphere[a + 1];
    return true;
}

// The octree as stored, adopted into the object's own record.
void readoctree(const treader& r, zt_tobj3d& obj)
{
    if (!haschild(r, "OTRE"))
        return;
    zt_toctree* octree = zt_octree_loadchunck(r.handle, r.end, 0);
    if (octree == nullptr)
        return;
    obj.octree = *octree;
    zt_mem_deallocdebug(octree, kFile, __LINE__);
}

void readfield(const treader& r, zt_tfield** field)
{
    if (haschild(r, "FIEL") || haschild(r, "KINF"))
        *field = zt_field_loadchunck(r.handle, r.end, 0);
}

// The content of the open MODL chunk.
bool readobj3d(const treader& r, zt_tscn3d* scene, zt_tobj3d& obj)
{
    char name[ZT_STR_SIZE];
    if (!readname(r, name)) {
        reportmissing("error", "NAME");
        return false;
    }
    zt_obj3d_setname(&obj, name);
    int flag = 0;
    if (!readintchild(r, "FLAG", &flag)) {
        reportmissing("error", "FLAG");
        return false;
    }
    obj.flag = convertflag(r.version, uint32_t(flag));
    if (!readhierarchy(r, obj))
        return false;
    if (!readintchild(r, "COLL", &obj.collisionid))
        reportmissing("warning", "COLL");
    readintchild(r, "ZLIM", &obj.zlimit);
    const bool read = readplacement(r, obj) && readpoints(r, "VERT", &obj.nbpoint, &obj.pointsrc3d) &&
                      readpoints(r, "NPTS", &obj.nbnormal, &obj.normalsrc) && readfaces(r, obj) &&
                      readcorners(r, obj) && facessound(r, obj) &&
                      readkeys(r, "QUAT", &obj.nbquaternanim, &obj.quaternanim) && readmorph(r, obj);
    if (!read)
        return false;
    readoctree(r, obj);
    readfield(r, &obj.field);
    return zt_obj3d_makepointer(&obj, scene);
}

// Progress of a long list: its text at most eight times, as i x 8 / count passes each report.
class tprogress
{
public:
    tprogress(const char* text, int count) : mText(text), mCount(count) {}

    void step(int i)
    {
        if (mMade >= kProgressReports || int64_t(i) * kProgressReports / mCount < mMade)
            return;
        char text[ZT_STR_SIZE];
        zt_str_copy(text, mText);
        zt_sys_launchprogressbar(text);
        mMade++;
    }

private:
    const char* mText;
    int mCount;
    int mMade = 0;
};

// The position of the first chunk tag from start inside the open chunk (-1 when there is none)
// and the offset after it.
int findchunck(const treader& r, const char* tag, int start, int* after)
{
    const int position = zt_filechunck_openread(r.handle, r.end, tag, start);
    if (position >= 0)
        *after = zt_filechunck_close(r.handle);
    return position;
}

void applysettings(const treader& r, zt_tmaterial3d& m, const int* v)
{
    zt_material3d_setanimationtype(&m, v[0]);
    if (r.version < kMaterialSettingsVersion)
        return;
    m.flag = uint32_t(v[1]);
    zt_material3d_setanimationspeed(&m, v[2]);
    zt_material3d_setanimationsize(&m, v[3], v[4]);
}

// The settings of a material: the PMAT chunk from start that stands before the next picture, held
// to the setters' ranges. Returns where the next material's chunks start.
int readsettings(const treader& r, zt_tmaterial3d& m, int start)
{
    int after = start;
    const int picture = findchunck(r, "PKRD", start, &after);
    const int pmat = zt_filechunck_openread(r.handle, r.end, "PMAT", start);
    if (pmat < 0 || (picture >= 0 && picture < pmat)) {
        if (pmat >= 0)
            zt_filechunck_close(r.handle);
        reportmissing("warning", "PMAT", " in [MATE]");
        return start;
    }
    const int extra = r.version < kPmatFiveIntsVersion ? 1 : 0;
    int values[kPmatInts + 1] = {};
    if (readints(r.handle, values, kPmatInts + extra))
        applysettings(r, m, values + extra);
    return zt_filechunck_close(r.handle);
}

// The content of the open MATE chunk: count pictures, each followed by its settings.
bool readmaterials(const treader& r, zt_tscn3d* scene)
{
    int count = 0;
    if (!zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &count) ||
        !createarray(&scene->nbmaterial, &scene->material, count))
        return false;
    tprogress progress("Loading material3d...", count);
    int start = kIntBytes;
    for (int i = 0; i < count; i++) {
        progress.step(i);
        int after = 0;
        if (findchunck(r, "PKRD", start, &after) < 0) {
            reportmissing("error", "PKRD", " in [MATE]");
            return false;
        }
        scene->material[i].bitmap = zt_bitmap_loadchunck(r.handle, r.end, start);
        start = readsettings(r, scene->material[i], after);
    }
    return true;
}

// The content of the open OBJE chunk.
bool readobjects(const treader& r, zt_tscn3d* scene)
{
    int count = 0;
    if (!zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &count) ||
        !createarray(&scene->nbobj3d, &scene->obj3d, count))
        return false;
    tprogress progress("Loading obj3d...", count);
    int start = kIntBytes;
    for (int i = 0; i < count; i++) {
        progress.step(i);
        if (!zt_filechunck_openchild(r.handle, r.end, "MODL", start)) {
            reportmissing("error", "MODL", " in [OBJE]");
            return false;
        }
        const bool read = readobj3d(r, scene, scene->obj3d[i]);
        start = zt_filechunck_close(r.handle);
        if (!read)
            return false;
    }
    return true;
}

// Whether the roots, parents and child lists form one forest: every object is reached once from
// the roots through the child lists, roots have parent -1 and children name their lister.
bool isforest(const zt_tscn3d* scene)
{
    const int32_t n = scene->nbobj3d;
    std::vector<int32_t> order;
    std::vector<bool> reached(size_t(n), false);
    const auto reach = [&](int32_t index, int32_t parent) {
        if (index < 0 || index >= n || reached[size_t(index)] || scene->obj3d[index].parent != parent)
            return false;
        reached[size_t(index)] = true;
        order.push_back(index);
        return true;
    };
    for (int32_t i = 0; i < scene->nbroot; i++)
        if (!reach(scene->root[i], -1))
            return false;
    for (size_t k = 0; k < order.size(); k++) {
        const zt_tobj3d& obj = scene->obj3d[order[k]];
        for (int32_t c = 0; c < obj.nbchild; c++)
            if (!reach(obj.child[c], order[k]))
                return false;
    }
    return int32_t(order.size()) == n;
}

// Every object a root without children, in object order.
void makeroots(zt_tscn3d* scene)
{
    zt_array_free(&scene->nbroot, &scene->root, kFile, __LINE__);
    if (!createarray(&scene->nbroot, &scene->root, scene->nbobj3d))
        return;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        obj.parent = -1;
        zt_array_free(&obj.nbchild, &obj.child, kFile, __LINE__);
        scene->root[i] = i;
    }
}

bool readroots(const treader& r, zt_tscn3d* scene)
{
    int count = 0;
    const bool read =
        zt_filechunck_readcount(r.handle, kIntBytes, &count) && createarray(&scene->nbroot, &scene->root, count);
    if (read)
        readints(r.handle, scene->root, count);
    return read;
}

// Old files list children only through the parents: each object is added to its parent's list.
void rebuildchildren(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const int32_t p = scene->obj3d[i].parent;
        if (p < 0 || p >= scene->nbobj3d)
            continue;
        zt_tobj3d& parent = scene->obj3d[p];
        bool listed = false;
        for (int32_t c = 0; c < parent.nbchild; c++)
            listed = listed || parent.child[c] == i;
        if (!listed)
            *zt_array_insertcell(&parent.nbchild, &parent.child, parent.nbchild, kFile, __LINE__) = i;
    }
}

// The root list and the forest it heads; a scene without one, or with one that is not a forest,
// gets every object as a childless root.
void readforest(const treader& r, zt_tscn3d* scene)
{
    bool read = false;
    if (zt_filechunck_openchild(r.handle, r.end, "HIER")) {
        read = readroots(r, scene);
        zt_filechunck_close(r.handle);
    } else {
        reportmissing("warning", "HIER");
    }
    if (read && r.version < kChildListVersion)
        rebuildchildren(scene);
    if (!read || !isforest(scene))
        makeroots(scene);
}

void renumbermodes(zt_tscn3d* scene, const uint8_t* table, size_t size)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; f < obj.nbface; f++)
            for (uint8_t& mode : obj.face[f].render)
                mode = mode < size ? table[mode] : kUnknownMode;
    }
}

void whitenfaces(zt_tscn3d* scene)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        for (int32_t f = 0; f < obj.nbface; f++)
            for (uint8_t* colour : obj.face[f].color)
                colour[1] = colour[2] = colour[3] = 255;
    }
}

// Render modes and face colours of old files as they are now.
void convertfaces(const treader& r, zt_tscn3d* scene)
{
    if (r.version < kModeTableBVersion)
        renumbermodes(scene, kModeTableC, sizeof kModeTableC);
    else if (r.version < kModeTableAVersion)
        renumbermodes(scene, kModeTableB, sizeof kModeTableB);
    else if (r.version < kCurrentModeVersion)
        renumbermodes(scene, kModeTableA, sizeof kModeTableA);
    if (r.version < kFaceColourVersion)
        whitenfaces(scene);
}

// The scene settings: name, crunch method, animation length and speeds.
void readheader(treader& r, zt_tscn3d* scene, char* name)
{
    zt_str_copy(scene->name, name);
    scene->name[ZT_SCN3D_NAMESIZE - 1] = 0;
    if (!readintchild(r, "PACK", &r.pack)) {
        reportmissing("warning", "PACK");
        r.pack = kDefaultPack;
    }
    struct
    {
        const char* tag;
        void* value;
    } settings[] = {{"NANI", &scene->nbmaxanim},
                    {"CAMS", &scene->cameraspeed},
                    {"QUTS", &scene->quaternspeed},
                    {"MPHS", &scene->morphspeed}};
    for (const auto& s : settings) {
        int value = 0;
        if (!readintchild(r, s.tag, &value))
            reportmissing("warning", s.tag);
        std::memcpy(s.value, &value, sizeof value);
    }
}

// The content of the open SCEN chunk, or null.
zt_tscn3d* readscene(treader& r)
{
    if (!readintchild(r, "VERS", &r.version))
        return nullptr;
    char name[ZT_STR_SIZE];
    if (r.version < kOldestVersion || !readname(r, name)) {
        report("zt_scn3d_loadchunck() error: obsolete version found!");
        return nullptr;
    }
    zt_tscn3d* scene = zt_scn3d_new();
    if (scene == nullptr)
        return nullptr;
    readheader(r, scene, name);
    bool read = true;
    if (zt_filechunck_openchild(r.handle, r.end, "MATE")) {
        read = readmaterials(r, scene);
        zt_filechunck_close(r.handle);
    }
    if (read && zt_filechunck_openchild(r.handle, r.end, "OBJE")) {
        read = readobjects(r, scene);
        zt_filechunck_close(r.handle);
    } else if (read) {
        reportmissing("warning", "OBJE");
    }
    if (read) {
        readforest(r, scene);
        read = readkeys(r, "CANI", &scene->nbcameraanim, &scene->cameraanim);
    }
    if (!read) {
        zt_scn3d_free(scene);
        return nullptr;
    }
    char text[] = "Loading geom...";
    zt_sys_launchprogressbar(text);
    convertfaces(r, scene);
    if (haschild(r, "GEOM"))
        scene->geom = zt_geom_loadchunck(r.handle, r.end, 0);
    if (r.version < kRepairedVersion)
        zt_scn3d_check(scene);
    return scene;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writefloatchunck(int handle, const char* tag, std::initializer_list<float> values)
{
    zt_filechunck_openwrite(handle, tag);
    for (float f : values)
        zt_filechunck_writefloat(handle, f);
    zt_filechunck_close(handle);
}

// An array chunk: the count and the records as one data block.
void writearray(int handle, const char* tag, int count, const std::vector<uint8_t>& bytes)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, count);
    zt_filechunck_writedata(handle, int(bytes.size()), bytes.data(), zt_sys_getpack());
    zt_filechunck_close(handle);
}

template <typename T, typename Encode>
std::vector<uint8_t> encode(const T* array, int32_t count, int bytes, Encode encoderecord)
{
    std::vector<uint8_t> out(size_t(count) * size_t(bytes), 0);
    for (int32_t i = 0; i < count; i++)
        encoderecord(array[i], out.data() + size_t(i) * size_t(bytes));
    return out;
}

std::vector<uint8_t> encodepoints(const zt_tobj3dpoint* points, int32_t count)
{
    return encode(points, count, kPointBytes, [](const zt_tobj3dpoint& p, uint8_t* out) {
        putfloat(out, p.x);
        putfloat(out + 4, p.y);
        putfloat(out + 8, p.z);
    });
}

void writekeys(int handle, const char* tag, const zt_teng3dquatern* keys, int32_t count)
{
    writearray(handle, tag, count, encode(keys, count, kKeyBytes, [](const zt_teng3dquatern& k, uint8_t* out) {
                   const float f[] = {k.x, k.y, k.z, k.rx, k.ry, k.rz, k.rw};
                   for (int i = 0; i < 7; i++)
                       putfloat(out + 4 * i, f[i]);
               }));
}

void encodeface(const zt_tobj3dface& face, uint8_t* out)
{
    putle(out, face.flag, 4);
    putle(out + 4, face.nbpointface, 2);
    out[6] = face.nbchannel;
    out[7] = face.effectchannel;
    putle(out + 8, face.smoothinggroup, 2);
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        out[10 + c] = face.render[c];
        std::memcpy(out + 14 + 4 * c, face.color[c], 4);
        putle(out + 36 + 4 * c, face.material[c], 4);
    }
    putle(out + 32, face.firstpointface, 4);
}

void encodecorner(const zt_tobj3dpointface& corner, uint8_t* out)
{
    putle(out, corner.point, 4);
    std::memcpy(out + 4, corner.color, 4);
    std::memcpy(out + 8, corner.colordst, 4);
    for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
        putfloat(out + 12 + 4 * c, corner.u[c]);
        putfloat(out + 28 + 4 * c, corner.v[c]);
    }
}

// Whole frames held by the morph arrays.
int32_t morphframes(const zt_tobj3d& obj)
{
    if (obj.nbpoint <= 0 || obj.nbmorphanim <= 0 || int64_t(obj.nbmorphanim) * obj.nbpoint > obj.nbmorphpoint)
        return 0;
    return obj.nbmorphanim;
}

void writemorph(int handle, const zt_tobj3d& obj)
{
    const int32_t frames = morphframes(obj);
    if (frames == 0)
        return;
    writearray(handle, "MRPH", frames, encodepoints(obj.morphpoint, frames * obj.nbpoint));
    if (obj.nbnormal <= 0 || int64_t(frames) * obj.nbnormal > obj.nbmorphnormal)
        return;
    const std::vector<uint8_t> normals = encodepoints(obj.morphnormal, frames * obj.nbnormal);
    zt_filechunck_openwrite(handle, "MPHN");
    zt_filechunck_writedata(handle, int(normals.size()), normals.data(), zt_sys_getpack());
    zt_filechunck_close(handle);
}

void writehierarchy(int handle, const zt_tobj3d& obj)
{
    zt_filechunck_openwrite(handle, "HIER");
    zt_filechunck_writeint(handle, obj.parent);
    zt_filechunck_writeint(handle, obj.nbchild);
    for (int32_t c = 0; c < obj.nbchild; c++)
        zt_filechunck_writeint(handle, obj.child[c]);
    zt_filechunck_close(handle);
}

void writeobj3d(int handle, const zt_tobj3d& obj)
{
    zt_filechunck_openwrite(handle, "MODL");
    zt_filechunck_writepackedstringchunck(handle, "NAME", obj.name);
    zt_filechunck_writeintchunck(handle, "PACK", zt_sys_getpack());
    zt_filechunck_writeintchunck(handle, "FLAG", int(obj.flag));
    writehierarchy(handle, obj);
    zt_filechunck_writeintchunck(handle, "COLL", obj.collisionid);
    zt_filechunck_writeintchunck(handle, "ZLIM", obj.zlimit);
    writefloatchunck(handle, "BARI", {obj.pos[0], obj.pos[1], obj.pos[2]});
    writefloatchunck(handle, "CENT", {obj.spherepos[0], obj.spherepos[1], obj.spherepos[2]});
    writefloatchunck(handle, "SPHE", {obj.sphere, obj.size[0], obj.size[1], obj.size[2]});
    writearray(handle, "VERT", obj.nbpoint, encodepoints(obj.pointsrc3d, obj.nbpoint));
    if (obj.nbnormal > 0)
        writearray(handle, "NPTS", obj.nbnormal, encodepoints(obj.normalsrc, obj.nbnormal));
    writearray(handle, "FACE", obj.nbface, encode(obj.face, obj.nbface, kFaceBytes, encodeface));
    writearray(handle, "PFCS", obj.nbpointface, encode(obj.pointface, obj.nbpointface, kCornerBytes, encodecorner));
    if (obj.nbquaternanim > 0)
        writekeys(handle, "QUAT", obj.quaternanim, obj.nbquaternanim);
    writemorph(handle, obj);
    zt_octree_savechunck(obj.octree.nbnode > 0 ? &obj.octree : nullptr, handle);
    zt_field_savechunck(obj.field, handle);
    zt_filechunck_close(handle);
}

void writematerials(int handle, const zt_tscn3d* scene)
{
    zt_filechunck_openwrite(handle, "MATE");
    zt_filechunck_writeint(handle, scene->nbmaterial);
    for (int32_t i = 0; i < scene->nbmaterial; i++) {
        const zt_tmaterial3d& m = scene->material[i];
        zt_bitmap_savechunck(m.bitmap, handle);
        zt_filechunck_openwrite(handle, "PMAT");
        for (int value : {m.animationtype, int(m.flag), m.animationspeed, m.blocksizex, m.blocksizey})
            zt_filechunck_writeint(handle, value);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
}

void writescene(int handle, const zt_tscn3d* scene)
{
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(handle, "NAME", scene->name);
    zt_filechunck_writeintchunck(handle, "PACK", zt_sys_getpack());
    zt_filechunck_writeintchunck(handle, "NANI", scene->nbmaxanim);
    zt_filechunck_writeintchunck(handle, "CAMS", int(scene->cameraspeed));
    zt_filechunck_writeintchunck(handle, "QUTS", int(scene->quaternspeed));
    zt_filechunck_writeintchunck(handle, "MPHS", int(scene->morphspeed));
    if (scene->nbmaterial > 0)
        writematerials(handle, scene);
    zt_filechunck_openwrite(handle, "OBJE");
    zt_filechunck_writeint(handle, scene->nbobj3d);
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        writeobj3d(handle, scene->obj3d[i]);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "HIER");
    zt_filechunck_writeint(handle, scene->nbroot);
    for (int32_t i = 0; i < scene->nbroot; i++)
        zt_filechunck_writeint(handle, scene->root[i]);
    zt_filechunck_close(handle);
    if (scene->nbcameraanim > 0)
        writekeys(handle, "CANI", scene->cameraanim, scene->nbcameraanim);
    zt_geom_savechunck(scene->geom, handle);
}
} // namespace

void zt_scn3d_savechunck(zt_tscn3d* scene, int handle)
{
    zt_scn3d_check(scene);
    zt_scn3d_writechunck(scene, handle);
}

void zt_scn3d_writechunck(const zt_tscn3d* scene, int handle)
{
    zt_filechunck_openwrite(handle, "SCEN");
    if (scene != nullptr)
        writescene(handle, scene);
    zt_filechunck_close(handle);
}

zt_tscn3d* zt_scn3d_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "SCEN", start) < 0) {
        report("zt_scn3d_loadchunck() error: [SCEN] not found!");
        return nullptr;
    }
    treader r = {handle, end, 0, kDefaultPack};
    zt_tscn3d* scene = readscene(r);
    zt_filechunck_close(handle);
    return scene;
}
