/*
 * Keeps a path's keys in one growable array and builds chunk storage, editing, playback and
 * distance queries around it. Loading reads the version and packing method first, because the
 * layouts of the name and the keys depend on them, then checks the key count against the stored
 * size before allocating. Saving writes the same chunks through writepath. Editing passes new
 * angles through setkey, which keeps them whole and in 0..8191, and playback turns count times
 * speed into two keys and a fraction between them. A pointer into the key array holds only until
 * the next insertion or deletion, since either may replace the array.
 */
#include "engine/world/zt_path.hpp"

#include <cstring>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_path.cpp";
constexpr int kColour = 0x8000;
constexpr int kIntBytes = 4;
constexpr int kKeyFloats = 7;
// Must stay kKeyFloats times kIntBytes (7 x 4), because writekeys both divides and strides by it.
constexpr int kKeyBytes = 28;
constexpr int kOldKeyBytes = 32;            // an unused float after the position
constexpr int kPackedNameVersion = 6227;    // below: the name in a 512-byte field
constexpr int kSevenFloatKeyVersion = 6246; // below: keys of eight floats
// A turn is a power of two, so one AND wraps angles on both sides: 8192 becomes 0 and -1 becomes
// 8191.
constexpr int32_t kAngleMask = 8191;
// The sweep that drops a key onto the floor (y grows downward).
constexpr float kFloorAbove = 50.0f;
constexpr float kFloorBelow = 32768.0f;
constexpr float kFloorRadius = 1.0f;

// ---------------------------------------------------------------------------------------------
// Keys.

float* floats(zt_teng3dquatern& key) { return &key.x; }

float storedangle(int32_t angle) { return static_cast<float>(angle & kAngleMask); }

// Leaves the seventh float as it was, so changing a key keeps the value it carried from its file
// or scene.
void setkey(zt_teng3dquatern& key, float x, float y, float z, int32_t ax, int32_t ay, int32_t az)
{
    key.x = x;
    key.y = y;
    key.z = z;
    key.rx = storedangle(ax);
    key.ry = storedangle(ay);
    key.rz = storedangle(az);
}

// The array pointer is tested along with the count, so a path with a count but no array is treated
// as having no such key.
bool haskey(const zt_tpath* path, int32_t index)
{
    return path != nullptr && index >= 0 && index < path->nbkey && path->key != nullptr;
}

// The new zeroed key at index, or null when the index lies outside 0..nbkey or memory runs out.
zt_teng3dquatern* insertkey(zt_tpath* path, int32_t index)
{
    if (path == nullptr || index < 0 || index > path->nbkey)
        return nullptr;
    // An index equal to nbkey passes the test above and appends.
    return zt_array_insertcell(&path->nbkey, &path->key, index, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Reading.

// What the reader of one path knows: the file, the end of its readable area, and the version and
// packing method of the path.
struct treader
{
    int handle;
    int end;
    int version;
    int pack;
};

// The chunk's span includes its header, which is taken off to leave the content: a span of the
// header plus 4 bytes gives 4.
int contentsize(int handle)
{
    return zt_filechunck_getcurrentend(handle) - zt_filechunck_getcurrentstart(handle) - ZT_FILECHUNCK_HEADER;
}

// The int of the child tag; false when it is missing or shorter than an int.
bool readintchild(const treader& r, const char* tag, int* value)
{
    // A failure leaves *value untouched, so callers preset it: a path without "SPED" keeps speed
    // 0.
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    const bool read = contentsize(r.handle) >= kIntBytes;
    if (read)
        zt_filechunck_readint(r.handle, value);
    // Closed whether or not the value fitted, so that the parent chunk is current again for the
    // next child.
    zt_filechunck_close(r.handle);
    return read;
}

// The name: a 512-byte field in old files, a packed string from then on; empty when missing.
void readname(const treader& r, char* name)
{
    if (!zt_filechunck_openchild(r.handle, r.end, "NAME"))
        return;
    if (r.version < kPackedNameVersion)
        zt_filechunck_readstring(r.handle, name);
    else
        zt_filechunck_readpackedstring(r.handle, name);
    zt_filechunck_close(r.handle);
    // A name that fills its field to the last byte has no terminator; this puts one at index 511.
    name[ZT_PATH_NAMESIZE - 1] = 0;
}

// An engine block freed with its holder; null when the heaps cannot give it.
class tblock
{
public:
    // The 64-bit size lets callers multiply a count by a record size before the limit is tested.
    // Zero, negative and larger than INT32_MAX all leave data() null.
    explicit tblock(int64_t size)
    {
        if (size > 0 && size <= INT32_MAX && zt_lowmem_canalloc(size))
            mData = static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(size), kFile, __LINE__));
    }
    ~tblock() { zt_mem_deallocdebug(mData, kFile, __LINE__); }
    // Two holders of one block would free it twice, so copying is barred.
    tblock(const tblock&) = delete;
    tblock& operator=(const tblock&) = delete;
    uint8_t* data() const { return mData; }

private:
    uint8_t* mData = nullptr;
};

// True when stored bytes of the method can hold exactly size bytes: raw data of that size, or a
// packed stream no shorter than the longest unpacking allows.
bool canhold(int method, int stored, int64_t size)
{
    // No keys must mean no stored bytes, and raw data must match to the byte: 10 keys of 28 bytes
    // need exactly 280. For packed data only an upper bound is known, which still stops a small
    // chunk from claiming a huge count and forcing a large allocation.
    if (size == 0 || method == 0)
        return stored == size;
    return method > 0 && method <= ZT_CRUNCH_MAXMETHOD && stored > 0 && size <= int64_t(stored) * ZT_CRUNCH_MAXRATIO;
}

float getfloat(const uint8_t* p)
{
    // The stored bytes are little-endian whatever the machine. Building an integer and copying its
    // bits avoids an unaligned read and keeps the float exact.
    const uint32_t bits = zt_sys_readle32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Records of bytes each into the keys; old records drop their fourth float.
void decodekeys(const uint8_t* data, int bytes, zt_tpath* path)
{
    for (int32_t i = 0; i < path->nbkey; i++) {
        const uint8_t* record = data + int64_t(i) * bytes;
        float* key = floats(path->key[i]);
        // In a 32-byte record floats 0 to 2 are the position, float 3 is skipped and floats 4 to 7
        // fill fields 3 to 6, so f = 3 reads at byte 16 instead of 12. In a 28-byte record the two
        // orders agree.
        for (int f = 0; f < kKeyFloats; f++)
            key[f] = getfloat(record + kIntBytes * (bytes == kOldKeyBytes && f >= 3 ? f + 1 : f));
    }
}

// The stored bytes of the open chunk unpacked into the path's keys, which they hold exactly.
bool unpackkeys(const treader& r, int stored, int bytes, zt_tpath* path)
{
    // Must come before the blocks are made: tblock gives null for size 0, which would read as a
    // failure below.
    if (path->nbkey == 0)
        return true;
    tblock packed(stored);
    if (packed.data() == nullptr)
        return false;
    zt_filechunck_read(r.handle, packed.data(), stored);
    // Raw bytes are the records themselves; canhold has already checked that their size is nbkey
    // times bytes.
    if (r.pack == 0) {
        decodekeys(packed.data(), bytes, path);
        return true;
    }
    // A size above INT32_MAX leaves plain without data, so the cast to int in the unpack call
    // loses nothing.
    const int64_t size = int64_t(path->nbkey) * bytes;
    tblock plain(size);
    if (plain.data() == nullptr ||
        zt_crunch_unpackcheck(packed.data(), stored, plain.data(), static_cast<int>(size), r.pack) != 0)
        return false;
    decodekeys(plain.data(), bytes, path);
    return true;
}

// n zeroed keys; false when the heaps cannot hold them.
bool createkeys(zt_tpath* path, int n)
{
    if (n == 0)
        return true;
    // The heaps are asked for the capacity the array gives n keys, not for n itself, and before
    // the array is created.
    if (!zt_lowmem_canalloc(int64_t(zt_array_getcapacity(n)) * int64_t(sizeof(zt_teng3dquatern))))
        return false;
    zt_array_create(&path->nbkey, &path->key, n, kFile, __LINE__);
    return path->key != nullptr;
}

// The keys: the count of "NQUT" and exactly as many records in "QUAT", checked against the
// chunk before anything is allocated. No count and no data give no keys.
bool readkeys(const treader& r, zt_tpath* path)
{
    // A missing "NQUT" leaves 0, which is accepted only beside a missing or empty "QUAT".
    int n = 0;
    readintchild(r, "NQUT", &n);
    if (n < 0)
        return false;
    if (!zt_filechunck_openchild(r.handle, r.end, "QUAT"))
        return n == 0;
    // With three raw keys, a file of version 6245 must hold 96 bytes and one of version 6246 must
    // hold 84.
    const int bytes = r.version < kSevenFloatKeyVersion ? kOldKeyBytes : kKeyBytes;
    const int stored = contentsize(r.handle);
    // The order counts: canhold bounds n before createkeys allocates for it, and unpackkeys fills
    // the keys that createkeys made. The first failure skips the rest but still reaches the close
    // below.
    const bool read =
        canhold(r.pack, stored, int64_t(n) * bytes) && createkeys(path, n) && unpackkeys(r, stored, bytes, path);
    zt_filechunck_close(r.handle);
    return read;
}

// The content of the open PT3D chunk, or null.
zt_tpath* readpath(treader& r)
{
    // Without "VERS" the version stays 0 and the oldest layouts apply. "PACK" has no such default,
    // since the key data cannot be read without knowing its method.
    readintchild(r, "VERS", &r.version);
    if (!readintchild(r, "PACK", &r.pack))
        return nullptr;
    zt_tpath* path = zt_path_new();
    if (path == nullptr)
        return nullptr;
    readname(r, path->name);
    int speed = 0;
    readintchild(r, "SPED", &speed);
    // Undoes the cast in writepath, so a speed of 2^31 or more survives being stored as a signed
    // int.
    path->speed = static_cast<uint32_t>(speed);
    if (!readkeys(r, path)) {
        // Also releases keys that createkeys made before the unpacking failed.
        zt_path_free(path);
        return nullptr;
    }
    return path;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void putfloat(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    zt_sys_writele32(p, bits);
}

// The configured method when this build packs with it, else raw data: the PACK chunk always
// names the method the key data was written with.
int packmethod()
{
    const int method = zt_sys_getpack();
    return method >= 0 && method <= ZT_CRUNCH_MAXMETHOD ? method : 0;
}

void writekeys(int handle, const zt_tpath* path, int method)
{
    // The keys go into a byte buffer first so that the file is little-endian on each machine;
    // three keys make 84 bytes. A negative count is taken as no keys.
    std::vector<uint8_t> bytes(size_t(path->nbkey > 0 ? path->nbkey : 0) * kKeyBytes);
    for (size_t i = 0; i < bytes.size() / kKeyBytes; i++) {
        // Relies, as floats() does, on a key being seven consecutive floats that begin with x.
        const float* key = &path->key[i].x;
        for (int f = 0; f < kKeyFloats; f++)
            putfloat(bytes.data() + i * kKeyBytes + size_t(kIntBytes * f), key[f]);
    }
    zt_filechunck_openwrite(handle, "QUAT");
    zt_filechunck_writedata(handle, static_cast<int>(bytes.size()), bytes.data(), method);
    zt_filechunck_close(handle);
}

void writepath(int handle, const zt_tpath* path)
{
    // Asked for once and used for both "PACK" and the key data, so the two cannot differ.
    const int method = packmethod();
    // The keys are written as seven floats, so this version must be at least 6246, or readkeys
    // would take them for the older eight-float records.
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writeintchunck(handle, "PACK", method);
    zt_filechunck_writepackedstringchunck(handle, "NAME", path->name);
    zt_filechunck_writeintchunck(handle, "SPED", static_cast<int>(path->speed));
    zt_filechunck_writeintchunck(handle, "NQUT", path->nbkey);
    writekeys(handle, path, method);
}

// Callers pass the address of a key's x, so x, y and z must lie next to each other.
float distance(const float* a, const float* b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return zt_eng3d_sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records and files.

zt_tpath* zt_path_new() { return static_cast<zt_tpath*>(zt_mem_clearallocdebug(sizeof(zt_tpath), kFile, __LINE__)); }

zt_tpath* zt_path_load(const char* filename)
{
    const int size = zt_file_getsize(filename);
    if (size <= 0)
        return nullptr;
    int handle = -1;
    zt_file_open(filename, &handle, 1);
    if (zt_file_error != 0 || handle < 0)
        return nullptr;
    // The file size serves as the end of the readable area. The path keeps no tie to the file,
    // which can be closed whatever the result.
    zt_tpath* path = zt_path_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return path;
}

zt_tpath* zt_path_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "PT3D", start) < 0) {
        zt_winbox_printcolorconsol("zt_path_loadchunck() error: [PT3D] not found!", kColour);
        return nullptr;
    }
    treader r = {handle, end, 0, 0};
    zt_tpath* path = readpath(r);
    // Closed after success and failure alike, so that a caller can go on reading the chunk around
    // this one.
    zt_filechunck_close(handle);
    return path;
}

int zt_path_save(zt_tpath* path, const char* filename)
{
    // Refused before zt_filechunck_savefile runs, so a null path leaves an existing file alone;
    // zt_path_savechunck would write an empty chunk for it.
    if (path == nullptr)
        return -1;
    return zt_filechunck_savefile(filename, [&](int handle) { zt_path_savechunck(path, handle); });
}

void zt_path_savechunck(zt_tpath* path, int handle)
{
    zt_filechunck_openwrite(handle, "PT3D");
    if (path != nullptr)
        writepath(handle, path);
    zt_filechunck_close(handle);
}

void zt_path_free(zt_tpath* path)
{
    if (path == nullptr)
        return;
    zt_array_free(&path->nbkey, &path->key, kFile, __LINE__);
    // Runs whenever a callback is set, even with a null handle, and before the record that holds
    // both is freed.
    if (path->parentclassfree != nullptr)
        path->parentclassfree(path->parentclass);
    zt_mem_deallocdebug(path, kFile, __LINE__);
}

zt_tpath* zt_path_copy(const zt_tpath* path)
{
    if (path == nullptr)
        return nullptr;
    zt_tpath* copy = zt_path_new();
    if (copy == nullptr)
        return nullptr;
    // The handle and its callback are left null, as zt_path_new made them; shared, they would
    // release the handle twice.
    std::memcpy(copy->name, path->name, sizeof copy->name);
    copy->speed = path->speed;
    copy->count = path->count;
    zt_array_copy(&copy->nbkey, &copy->key, path->nbkey, path->key, kFile, __LINE__);
    return copy;
}

void* zt_path_getparentclass(const zt_tpath* path) { return path != nullptr ? path->parentclass : nullptr; }

// An earlier handle is replaced without being freed; zt_path_free calls only the callback set
// last.
void zt_path_setparentclass(zt_tpath* path, void* parentclass, void (*parentclassfree)(void*))
{
    if (path == nullptr)
        return;
    path->parentclass = parentclass;
    path->parentclassfree = parentclassfree;
}

char* zt_path_getname(zt_tpath* path) { return path != nullptr ? path->name : nullptr; }

void zt_path_setname(zt_tpath* path, const char* name)
{
    if (path != nullptr)
        zt_str_copy(path->name, name);
}

// ---------------------------------------------------------------------------------------------
// Editing.

void zt_path_importscn3d(zt_tpath* path, const zt_tscn3d* scene)
{
    if (path == nullptr || scene == nullptr)
        return;
    // zt_array_copy sets a new count and pointer, so the old array has to go first or it would be
    // lost.
    zt_array_free(&path->nbkey, &path->key, kFile, __LINE__);
    zt_array_copy(&path->nbkey, &path->key, scene->nbcameraanim, scene->cameraanim, kFile, __LINE__);
    for (int32_t i = 0; i < path->nbkey; i++) {
        zt_teng3dquatern& key = path->key[i];
        // Each angle is truncated and then wrapped: 8200.7 becomes 8200 and is stored as 8. The
        // position is handed back unchanged.
        setkey(key, key.x, key.y, key.z, zt_str_floattoint(key.rx), zt_str_floattoint(key.ry),
               zt_str_floattoint(key.rz));
    }
}

void zt_path_move(zt_tpath* path, float dx, float dy, float dz)
{
    if (path == nullptr)
        return;
    for (int32_t i = 0; i < path->nbkey; i++) {
        path->key[i].x += dx;
        path->key[i].y += dy;
        path->key[i].z += dz;
    }
}

int32_t zt_path_getnbkey(const zt_tpath* path) { return path != nullptr ? path->nbkey : 0; }

void zt_path_insertkey(zt_tpath* path, int32_t index) { insertkey(path, index); }

void zt_path_deletekey(zt_tpath* path, int32_t index)
{
    if (haskey(path, index))
        zt_array_deletecell(&path->nbkey, &path->key, index, kFile, __LINE__);
}

void zt_path_getkey(const zt_tpath* path, int32_t index, float* x, float* y, float* z, int32_t* ax, int32_t* ay,
                    int32_t* az)
{
    // Falling back to a zeroed key means all six outputs are written for a bad index too.
    const zt_teng3dquatern key = haskey(path, index) ? path->key[index] : zt_teng3dquatern{};
    *x = key.x;
    *y = key.y;
    *z = key.z;
    *ax = zt_str_floattoint(key.rx);
    *ay = zt_str_floattoint(key.ry);
    *az = zt_str_floattoint(key.rz);
}

void zt_path_setkey(zt_tpath* path, int32_t index, float x, float y, float z, int32_t ax, int32_t ay, int32_t az)
{
    if (haskey(path, index))
        setkey(path->key[index], x, y, z, ax, ay, az);
}

// A midpoint key takes the plain mean of the two angles, without the shorter-way rule.
void zt_path_tessellate(zt_tpath* path, float step)
{
    if (path == nullptr)
        return;
    int32_t i = 0;
    // The closing stretch from the last key to the first, which playback uses, is not split.
    while (i < path->nbkey - 1) {
        // Copies, because insertkey may move the array and both ends are read after it.
        const zt_teng3dquatern a = path->key[i];
        const zt_teng3dquatern b = path->key[i + 1];
        // With step 10 a segment of 25 is split into halves of 12.5, while one of 19 stays whole.
        // The negated test also skips a segment whose distance is not a number.
        if (!(distance(&a.x, &b.x) * 0.5f >= step)) {
            i++;
            continue;
        }
        zt_teng3dquatern* middle = insertkey(path, i + 1);
        // Splits made before memory ran out stay in the path.
        if (middle == nullptr)
            return;
        // Between angles 8000 and 200 the mean is 4100, the long way round.
        setkey(*middle, (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f,
               zt_str_floattoint((a.rx + b.rx) * 0.5f), zt_str_floattoint((a.ry + b.ry) * 0.5f),
               zt_str_floattoint((a.rz + b.rz) * 0.5f));
        // Steps over both halves, so a segment is split once per call even when its halves are
        // still long enough.
        i += 2;
    }
}

void zt_path_recaletofloor(zt_tpath* path, zt_tworld3d* world, uint32_t colid)
{
    if (path == nullptr)
        return;
    for (int32_t i = 0; i < path->nbkey; i++) {
        zt_teng3dquatern& key = path->key[i];
        // Down is plus: a key at y 100 is swept from 50 to 32868. The array goes in as the far end
        // and comes back as the stopping point, of which only the height is used, so a key never
        // shifts sideways.
        float end[3] = {key.x, key.y + kFloorBelow, key.z};
        float normal[3];
        if (zt_world3d_testcol3dcylinder(world, colid, &end[0], &end[1], &end[2], &normal[0], &normal[1], &normal[2],
                                         key.x, key.y - kFloorAbove, key.z, kFloorRadius) != 0)
            key.y = end[1];
    }
}

// ---------------------------------------------------------------------------------------------
// Playback.

uint32_t zt_path_getanimationspeed(const zt_tpath* path) { return path != nullptr ? path->speed : 0; }

void zt_path_setanimationspeed(zt_tpath* path, uint32_t speed)
{
    if (path != nullptr)
        path->speed = speed;
}

uint32_t zt_path_getmaxcount(const zt_tpath* path, int32_t looped)
{
    if (path == nullptr || path->speed == 0)
        return 0;
    // A loop has one more stretch, from the last key to the first. Five keys at speed 16384 run
    // for 20 counts looped and 16 otherwise.
    const uint32_t keys = static_cast<uint32_t>(path->nbkey) - (looped != 0 ? 0u : 1u);
    return (keys << 16) / path->speed;
}

uint32_t zt_path_getcount(const zt_tpath* path) { return path != nullptr ? path->count : 0; }

void zt_path_setcount(zt_tpath* path, uint32_t count)
{
    if (path != nullptr)
        path->count = count;
}

void zt_path_getcurrentkey(zt_tpath* path, float* x, float* y, float* z, int32_t* ax, int32_t* ay, int32_t* az)
{
    if (path == nullptr || path->nbkey <= 0 || path->key == nullptr)
        return;
    // With speed 0x4000 and count 6 this is 0x18000: key 1, and a fraction of 128 / 256, halfway
    // to key 2.
    const uint32_t t = path->count * path->speed;
    const uint32_t n = static_cast<uint32_t>(path->nbkey);
    const uint32_t i = (t >> 16) % n;
    // The last key leads to the first, and a single key is interpolated with itself.
    const uint32_t j = i + 1 == n ? 0 : i + 1;
    const float fraction = static_cast<float>((t >> 8) & 255) * (1.0f / 256.0f);
    zt_teng3dquatern key{};
    // The path's own keys are passed, not copies, and the call may change their angles, which is
    // why path is not const.
    zt_eng3d_interpolquaternposang(&path->key[i], &path->key[j], &key, fraction);
    *x = key.x;
    *y = key.y;
    *z = key.z;
    *ax = zt_str_floattoint(key.rx);
    *ay = zt_str_floattoint(key.ry);
    *az = zt_str_floattoint(key.rz);
}

// ---------------------------------------------------------------------------------------------
// Queries.

// A one-key path is taken as one segment of zero length, whose nearest point is the key.
float zt_path_getdistancefrompoint(const zt_tpath* path, float* x, float* y, float* z, int32_t* segment)
{
    *segment = 0;
    if (path == nullptr || path->nbkey <= 0 || path->key == nullptr)
        return 0.0f;
    const float point[3] = {*x, *y, *z};
    const int32_t last = path->nbkey - 1;
    float best = 0.0f;
    float nearest[3] = {};
    // Covers the open chain only; the stretch from the last key back to the first is not measured.
    for (int32_t i = 0; i < (last > 0 ? last : 1); i++) {
        const zt_teng3dquatern& a = path->key[i];
        const zt_teng3dquatern& b = path->key[i < last ? i + 1 : last];
        float q[3] = {point[0], point[1], point[2]};
        // q goes in as the point and comes back as its nearest place on the segment.
        zt_eng3d_projectpointtosegment(&q[0], &q[1], &q[2], a.x, a.y, a.z, b.x, b.y, b.z);
        const float d = distance(q, point);
        // The first segment is taken unconditionally, so best needs no large starting value. The
        // strict comparison keeps the earlier segment when the nearest place is a key that two
        // segments share.
        if (i == 0 || d < best) {
            best = d;
            std::memcpy(nearest, q, sizeof nearest);
            *segment = i;
        }
    }
    *x = nearest[0];
    *y = nearest[1];
    *z = nearest[2];
    return best;
}
