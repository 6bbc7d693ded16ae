// Key-framed paths: playback at a running count, editing, the scene import, the distance query,
// and the PT3D chunk (its round trips, the older layouts and the files it refuses).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/world/zt_world3dtest.hpp"

namespace {

using tbytes = std::vector<uint8_t>;

tbytes cat(std::initializer_list<tbytes> parts)
{
    tbytes out;
    for (const tbytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

tbytes le(std::initializer_list<int32_t> values)
{
    tbytes out;
    for (int32_t v : values)
        for (int i = 0; i < 4; i++)
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

tbytes fl(std::initializer_list<float> values)
{
    tbytes out;
    for (float f : values) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        out = cat({out, le({bits})});
    }
    return out;
}

tbytes chunk(const char* tag, const tbytes& content)
{
    return cat({tbytes(tag, tag + 4), le({int32_t(content.size() + 8)}), content});
}

void putle(tbytes& bytes, size_t offset, int32_t value)
{
    const tbytes v = le({value});
    std::copy(v.begin(), v.end(), bytes.begin() + long(offset));
}

// What an engine writer puts into a memory file.
template <typename Write>
tbytes written(Write write)
{
    zt_filememory_directcreate("piece");
    int handle = -1;
    zt_file_open("piece", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("piece", &data, &size);
    tbytes out(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    zt_filememory_uninstall("piece");
    return out;
}

tbytes packedname(const char* name)
{
    return written([&](int handle) { zt_filechunck_writepackedstringchunck(handle, "NAME", name); });
}

// A name as files before packed names hold it: a 512-byte field.
tbytes plainname(const char* name)
{
    tbytes out(512, 0);
    std::memcpy(out.data(), name, std::strlen(name));
    return chunk("NAME", out);
}

// The method the writers pack with, kept in the system field.
void setpack(int method)
{
    zt_tfield* field = zt_sys_getfield();
    if (zt_field_getkeyindex(field, "quindral_pack") < 0)
        zt_field_insertkey(field, "quindral_pack", "0", "int1");
    zt_sys_setpack(method);
}

struct tkey
{
    float x, y, z;
    int32_t ax, ay, az;
};

class ZtPathTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        path = zt_path_new();
    }

    void TearDown() override
    {
        zt_path_free(path);
        zt_path_free(mLoaded);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // Appends keys, position then angles.
    void addkeys(std::initializer_list<tkey> keys)
    {
        for (const tkey& k : keys) {
            const int32_t index = zt_path_getnbkey(path);
            zt_path_insertkey(path, index);
            zt_path_setkey(path, index, k.x, k.y, k.z, k.ax, k.ay, k.az);
        }
    }

    static tkey getkey(const zt_tpath* p, int32_t index)
    {
        tkey k{};
        zt_path_getkey(p, index, &k.x, &k.y, &k.z, &k.ax, &k.ay, &k.az);
        return k;
    }

    tkey current(uint32_t count)
    {
        zt_path_setcount(path, count);
        tkey k{-1, -1, -1, -1, -1, -1};
        zt_path_getcurrentkey(path, &k.x, &k.y, &k.z, &k.ax, &k.ay, &k.az);
        return k;
    }

    // The path read from the bytes, freed by the fixture.
    zt_tpath* load(const tbytes& bytes)
    {
        zt_filememory_directinstall("path", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("path", &handle, 1);
        zt_path_free(mLoaded);
        mLoaded = zt_path_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("path");
        return mLoaded;
    }

    static tbytes save(zt_tpath* p)
    {
        return written([&](int handle) { zt_path_savechunck(p, handle); });
    }

    zt_tpath* path = nullptr;

private:
    zt_tpath* mLoaded = nullptr;
    int mBlocks = 0;
};

void expectkey(const tkey& got, const tkey& want)
{
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
    EXPECT_EQ(got.ax, want.ax);
    EXPECT_EQ(got.ay, want.ay);
    EXPECT_EQ(got.az, want.az);
}

// ---------------------------------------------------------------------------------------------
// Playback.

// Four keys: the count times the speed selects the key and the fraction toward the next one,
// and the key after the last is the first.
TEST_F(ZtPathTest, TheCountSelectsTheKeysAndTheFraction)
{
    addkeys({{0, 100, 0, 0, 10, 0}, {10, 101, -1, 100, 20, 0}, {20, 102, -2, 200, 30, 0}, {30, 103, -3, 300, 40, 0}});
    struct tcase
    {
        uint32_t speed;
        uint32_t count;
        tkey want;
    };
    const tcase cases[] = {
        {65536, 5, {10, 101, -1, 100, 20, 0}},                              // key 1, fraction 0
        {65536, 3, {30, 103, -3, 300, 40, 0}},                              // the last key, toward key 0
        {65536, 0x10003, {30, 103, -3, 300, 40, 0}},                        // the product wraps at 2^32
        {32768, 3, {15, 101.5f, -1.5f, 150, 25, 0}},                        // t = 98304: key 1, fraction 0.5
        {16384, 15, {7.5f, 100.75f, -0.75f, 75, 17, 0}},                    // 3.75 keys: from key 3 back to key 0
        {256, 256, {10, 101, -1, 100, 20, 0}},                              // a slow speed reaches key 1
        {256, 257, {10.0390625f, 101.00390625f, -1.00390625f, 100, 20, 0}}, // and a 256th beyond it
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " x " << c.count);
        zt_path_setanimationspeed(path, c.speed);
        expectkey(current(c.count), c.want);
    }
}

// Angles go the shorter way round: 8000 to 100 runs through 8192, and the two keys keep their
// prepared angles.
TEST_F(ZtPathTest, AnglesInterpolateTheShorterWay)
{
    addkeys({{0, 0, 0, 8000, 100, 4000}, {0, 0, 0, 100, 8000, 4100}});
    zt_path_setanimationspeed(path, 32768);
    const tkey half = current(1);
    EXPECT_EQ(half.ax, 8146);
    EXPECT_EQ(half.ay, 8146);
    EXPECT_EQ(half.az, 4050);
    EXPECT_EQ(path->key[0].rx, 8000.0f);
    EXPECT_EQ(path->key[1].rx, 8292.0f) << "raised by a turn";
    EXPECT_EQ(path->key[0].ry, 8292.0f);
    // Interpolating the prepared keys again gives the same.
    EXPECT_EQ(current(1).ax, 8146);
}

// A one-key path answers its key at every count; a path without keys writes nothing.
TEST_F(ZtPathTest, OneKeyAnswersItsKeyAndNoKeyWritesNothing)
{
    zt_path_setanimationspeed(path, 40000);
    const tkey none = current(7);
    expectkey(none, {-1, -1, -1, -1, -1, -1});
    addkeys({{1, 2, 3, 8191, 0, 4096}});
    for (uint32_t count : {0u, 1u, 3u, 1000u})
        expectkey(current(count), {1, 2, 3, 8191, 0, 4096});
}

TEST_F(ZtPathTest, MaxCountIsOneRunLoopedOrNot)
{
    addkeys({{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}});
    struct tcase
    {
        uint32_t speed;
        int32_t looped;
        uint32_t want;
    };
    for (const tcase& c : {tcase{65536, 1, 4}, tcase{65536, 0, 3}, tcase{0, 1, 0}, tcase{0, 0, 0}, tcase{32768, 1, 8},
                           tcase{3 << 16, 1, 1}}) {
        zt_path_setanimationspeed(path, c.speed);
        EXPECT_EQ(zt_path_getmaxcount(path, c.looped), c.want) << c.speed << " " << c.looped;
    }
    EXPECT_EQ(zt_path_getmaxcount(nullptr, 1), 0u);
}

// ---------------------------------------------------------------------------------------------
// Editing.

TEST_F(ZtPathTest, SetKeyTakesPositionThenAnglesKeptToOneTurn)
{
    addkeys({{0, 0, 0, 0, 0, 0}});
    zt_path_setkey(path, 0, 1.5f, 2.5f, 3.5f, -1, 8192, 20000);
    expectkey(getkey(path, 0), {1.5f, 2.5f, 3.5f, 8191, 0, 20000 & 8191});
    EXPECT_EQ(path->key[0].rw, 0.0f) << "the seventh float stays";
    // Indices outside the keys change nothing and read zeros.
    for (int32_t index : {-1, 1}) {
        zt_path_setkey(path, index, 9, 9, 9, 9, 9, 9);
        expectkey(getkey(path, index), {0, 0, 0, 0, 0, 0});
    }
    expectkey(getkey(path, 0), {1.5f, 2.5f, 3.5f, 8191, 0, 20000 & 8191});
}

TEST_F(ZtPathTest, KeysAreInsertedAndDeletedInsideTheirRange)
{
    addkeys({{1, 0, 0, 1, 0, 0}, {2, 0, 0, 2, 0, 0}});
    zt_path_insertkey(path, 2);
    EXPECT_EQ(zt_path_getnbkey(path), 3) << "appended at nbkey";
    expectkey(getkey(path, 2), {0, 0, 0, 0, 0, 0});
    zt_path_insertkey(path, 4);
    zt_path_insertkey(path, -1);
    EXPECT_EQ(zt_path_getnbkey(path), 3) << "nbkey + 1 and -1 do nothing";
    zt_path_insertkey(path, 0);
    expectkey(getkey(path, 1), {1, 0, 0, 1, 0, 0});
    zt_path_deletekey(path, 4);
    zt_path_deletekey(path, -1);
    EXPECT_EQ(zt_path_getnbkey(path), 4);
    zt_path_deletekey(path, 0);
    zt_path_deletekey(path, 2);
    ASSERT_EQ(zt_path_getnbkey(path), 2);
    expectkey(getkey(path, 1), {2, 0, 0, 2, 0, 0});
}

// Segments at least twice the step long are split once at their midpoint; the angles take the
// plain mean.
TEST_F(ZtPathTest, TessellateSplitsLongSegmentsOnce)
{
    addkeys({{0, 0, 0, 8000, 0, 0}, {25, 0, 0, 100, 10, 0}, {40, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}});
    zt_path_tessellate(path, 10.0f);
    ASSERT_EQ(zt_path_getnbkey(path), 6) << "25 and 60 apart split, 15 apart not";
    expectkey(getkey(path, 1), {12.5f, 0, 0, 4050, 5, 0});
    expectkey(getkey(path, 2), {25, 0, 0, 100, 10, 0});
    expectkey(getkey(path, 3), {40, 0, 0, 0, 0, 0});
    expectkey(getkey(path, 4), {70, 0, 0, 0, 0, 0});
    // The next call splits the halves that are still long enough.
    zt_path_tessellate(path, 10.0f);
    EXPECT_EQ(zt_path_getnbkey(path), 8);
    zt_path_tessellate(path, 10.0f);
    EXPECT_EQ(zt_path_getnbkey(path), 8);
}

TEST_F(ZtPathTest, MoveCopyAndFree)
{
    zt_path_setname(path, "route");
    zt_path_setanimationspeed(path, 1234);
    zt_path_setcount(path, 77);
    addkeys({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    zt_path_move(path, 1, -2, 0.5f);
    expectkey(getkey(path, 1), {8, 6, 9.5f, 10, 11, 12});

    static int freed = 0;
    freed = 0;
    int handle = 0;
    zt_path_setparentclass(path, &handle, [](void* h) { freed += *static_cast<int*>(h) + 1; });
    zt_tpath* copy = zt_path_copy(path);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(zt_path_getparentclass(copy), nullptr);
    EXPECT_STREQ(zt_path_getname(copy), "route");
    EXPECT_EQ(zt_path_getanimationspeed(copy), 1234u);
    EXPECT_EQ(zt_path_getcount(copy), 77u);
    ASSERT_EQ(zt_path_getnbkey(copy), 2);
    EXPECT_NE(copy->key, path->key) << "its own keys";
    zt_path_move(copy, 100, 0, 0);
    expectkey(getkey(path, 0), {2, 0, 3.5f, 4, 5, 6});
    zt_path_free(copy);
    EXPECT_EQ(freed, 0) << "a copy has no handle";
    zt_path_free(path);
    path = nullptr;
    EXPECT_EQ(freed, 1) << "the handle deleted with its record";
    EXPECT_EQ(zt_path_copy(nullptr), nullptr);
}

TEST_F(ZtPathTest, NamesAreCutAt511Characters)
{
    const std::string longname(600, 'n');
    zt_path_setname(path, longname.c_str());
    EXPECT_EQ(std::string(zt_path_getname(path)), longname.substr(0, 511));
    EXPECT_EQ(zt_path_getname(nullptr), nullptr);
}

// The scene's camera keys become the path's, each angle kept to one turn.
TEST_F(ZtPathTest, ImportTakesTheCameraKeys)
{
    addkeys({{9, 9, 9, 9, 9, 9}});
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_insertcameraanimangle(scene, 0, -1, 9000, 100, 1, 2, 3);
    zt_scn3d_insertcameraanimangle(scene, 1, 8192, 0, 4095, 4, 5, 6);
    zt_path_importscn3d(path, scene);
    ASSERT_EQ(zt_path_getnbkey(path), 2);
    expectkey(getkey(path, 0), {1, 2, 3, 8191, 808, 100});
    expectkey(getkey(path, 1), {4, 5, 6, 0, 0, 4095});
    EXPECT_NE(path->key, scene->cameraanim);
    zt_path_importscn3d(path, nullptr);
    EXPECT_EQ(zt_path_getnbkey(path), 2) << "no scene, nothing changed";
    zt_scn3d_free(scene);
}

// ---------------------------------------------------------------------------------------------
// Distance from a point.

TEST_F(ZtPathTest, DistanceFindsTheNearestSegmentAndPoint)
{
    addkeys({{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 0, 10, 0, 0, 0}, {0, 0, 10, 0, 0, 0}});
    struct tcase
    {
        float x, y, z;
        int32_t segment;
        float nx, ny, nz;
        float distance;
    };
    const tcase cases[] = {
        {5, 3, -4, 0, 5, 0, 0, 5},            // above the first segment
        {14, 0, 6, 1, 10, 0, 6, 4},           // beside the second
        {-3, 0, 12, 2, 0, 0, 10, 3.6055512f}, // past the end of the last: its end point
        {10, 0, -2, 0, 10, 0, 0, 2},          // the corner shared by two segments: the earlier one
        {5, 0, 5, 0, 5, 0, 0, 5},             // as far from three segments: the first
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        float x = c.x, y = c.y, z = c.z;
        int32_t segment = -1;
        EXPECT_FLOAT_EQ(zt_path_getdistancefrompoint(path, &x, &y, &z, &segment), c.distance);
        EXPECT_EQ(segment, c.segment);
        EXPECT_FLOAT_EQ(x, c.nx);
        EXPECT_FLOAT_EQ(y, c.ny);
        EXPECT_FLOAT_EQ(z, c.nz);
    }
}

// Fewer than two keys: one key is the nearest point itself; no key leaves the point.
TEST_F(ZtPathTest, DistanceOfShortPaths)
{
    float x = 3, y = 4, z = 0;
    int32_t segment = 7;
    EXPECT_EQ(zt_path_getdistancefrompoint(nullptr, &x, &y, &z, &segment), 0.0f);
    EXPECT_EQ(segment, 0);
    segment = 7;
    EXPECT_EQ(zt_path_getdistancefrompoint(path, &x, &y, &z, &segment), 0.0f);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(x, 3.0f);
    addkeys({{0, 0, 0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(zt_path_getdistancefrompoint(path, &x, &y, &z, &segment), 5.0f);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The PT3D chunk.

// A path with keys whose every float differs, saved with the configured method.
class ZtPathFileTest : public ZtPathTest
{
protected:
    void fill()
    {
        zt_path_setname(path, "route through the door");
        zt_path_setanimationspeed(path, 0x18000);
        zt_path_setcount(path, 99);
        for (int k = 0; k < 40; k++) {
            zt_path_insertkey(path, k);
            float* f = &path->key[k].x;
            for (int j = 0; j < 7; j++)
                f[j] = float(k * 7 + j) * 1.25f - 17.0f;
        }
    }
};

TEST_F(ZtPathFileTest, RoundTripsByteForByteWithMethods0And5)
{
    fill();
    const std::vector<zt_teng3dquatern> before(path->key, path->key + path->nbkey);
    for (int method : {0, 5}) {
        SCOPED_TRACE(method);
        setpack(method);
        const tbytes bytes = save(path);
        EXPECT_EQ(0, std::memcmp(before.data(), path->key, before.size() * sizeof(zt_teng3dquatern)))
            << "saving leaves the keys";
        zt_tpath* loaded = load(bytes);
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->name, path->name);
        EXPECT_EQ(loaded->speed, path->speed);
        EXPECT_EQ(loaded->count, 0u) << "the count is not stored";
        ASSERT_EQ(loaded->nbkey, path->nbkey);
        EXPECT_EQ(0, std::memcmp(loaded->key, path->key, before.size() * sizeof(zt_teng3dquatern)));
        EXPECT_EQ(save(loaded), bytes);
        // The chunks in their order, the PACK chunk naming the method.
        const size_t pack = 8 + 12;
        ASSERT_GT(bytes.size(), pack + 12);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "PT3D");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "VERS");
        EXPECT_EQ(bytes[16], zt_quindral_getversion() & 0xFF);
        EXPECT_EQ(std::string(bytes.begin() + pack, bytes.begin() + pack + 4), "PACK");
        EXPECT_EQ(bytes[pack + 8], method);
    }
    setpack(0);
    const tbytes raw = save(path);
    setpack(5);
    EXPECT_LT(save(path).size(), raw.size()) << "method 5 packs the keys";
}

// The written layout, whole: version, method, packed name, speed, count and raw keys.
TEST_F(ZtPathFileTest, MethodZeroWritesTheKeysRaw)
{
    setpack(0);
    zt_path_setname(path, "p");
    zt_path_setanimationspeed(path, 65536);
    zt_path_insertkey(path, 0);
    zt_path_setkey(path, 0, 1, 2, 3, 4, 5, 6);
    const tbytes want = chunk(
        "PT3D", cat({chunk("VERS", le({zt_quindral_getversion()})), chunk("PACK", le({0})), packedname("p"),
                     chunk("SPED", le({65536})), chunk("NQUT", le({1})), chunk("QUAT", fl({1, 2, 3, 4, 5, 6, 0}))}));
    EXPECT_EQ(save(path), want);
    EXPECT_EQ(save(nullptr), chunk("PT3D", {})) << "a null path";
    // A method this build cannot pack with writes raw keys and says so.
    setpack(11);
    EXPECT_EQ(save(path), want);
    ASSERT_NE(load(want), nullptr);
    expectkey(getkey(load(want), 0), {1, 2, 3, 4, 5, 6});
}

TEST_F(ZtPathFileTest, EmptyPathsRoundTrip)
{
    for (int method : {0, 5}) {
        setpack(method);
        const tbytes bytes = save(path);
        zt_tpath* loaded = load(bytes);
        ASSERT_NE(loaded, nullptr) << method;
        EXPECT_EQ(loaded->nbkey, 0);
        EXPECT_EQ(save(loaded), bytes);
    }
}

// Older files: names in a 512-byte field below 6227, keys of eight floats up to 6245 (the fourth
// is dropped), no VERS counting as version 0.
TEST_F(ZtPathFileTest, OlderLayoutsLoad)
{
    const tbytes eight = fl({1, 2, 3, 99, 5, 6, 7, 8});
    struct tcase
    {
        const char* what;
        tbytes version;
        tbytes name;
        tbytes keys;
        tkey want;
    };
    const tcase cases[] = {
        {"6245", chunk("VERS", le({6245})), packedname("old"), eight, {1, 2, 3, 5, 6, 7}},
        {"6226", chunk("VERS", le({6226})), plainname("old"), eight, {1, 2, 3, 5, 6, 7}},
        {"no VERS", {}, plainname("old"), eight, {1, 2, 3, 5, 6, 7}},
        {"6246", chunk("VERS", le({6246})), packedname("old"), fl({1, 2, 3, 5, 6, 7, 8}), {1, 2, 3, 5, 6, 7}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        zt_tpath* loaded = load(chunk("PT3D", cat({c.version, chunk("PACK", le({0})), c.name, chunk("SPED", le({7})),
                                                   chunk("NQUT", le({1})), chunk("QUAT", c.keys)})));
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->name, "old");
        EXPECT_EQ(loaded->speed, 7u);
        ASSERT_EQ(loaded->nbkey, 1);
        expectkey(getkey(loaded, 0), c.want);
        EXPECT_EQ(loaded->key[0].rw, 8.0f);
    }
}

// Without SPED the speed is 0; without NQUT and QUAT there are no keys; a name longer than a
// field is cut.
TEST_F(ZtPathFileTest, MissingChunksLeaveZeros)
{
    zt_tpath* loaded = load(chunk("PT3D", cat({chunk("VERS", le({6400})), chunk("PACK", le({5}))})));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->speed, 0u);
    EXPECT_EQ(loaded->nbkey, 0);
    EXPECT_STREQ(loaded->name, "");
    tbytes name(600, 'a');
    loaded = load(chunk("PT3D", cat({chunk("PACK", le({0})), chunk("NAME", name)})));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::string(loaded->name), std::string(511, 'a'));
}

// Files that do not hold exactly their count of keys, or no PACK chunk, give no path and leave
// nothing allocated (the fixture counts the blocks).
TEST_F(ZtPathFileTest, BrokenFilesGiveNoPath)
{
    setpack(5);
    fill();
    const tbytes packed = save(path);
    const size_t quat = std::string(packed.begin(), packed.end()).find("QUAT");
    const tbytes head = chunk("VERS", le({6400}));
    const tbytes key = fl({1, 2, 3, 4, 5, 6, 7});
    struct tcase
    {
        const char* what;
        tbytes bytes;
        bool message;
    };
    tbytes cut = packed;
    cut.resize(quat + 8 + 40);
    putle(cut, 4, int32_t(cut.size()));
    putle(cut, quat + 4, 48);
    tbytes corrupt = packed;
    for (size_t k = quat + 8; k < corrupt.size(); k++)
        corrupt[k] ^= 0x5A;
    const tcase cases[] = {
        {"no PT3D", chunk("PT3X", cat({head, chunk("PACK", le({0}))})), true},
        {"no PACK", chunk("PT3D", cat({head, chunk("NQUT", le({1})), chunk("QUAT", key)})), false},
        {"short PACK", chunk("PT3D", cat({head, chunk("PACK", {0, 0})})), false},
        {"negative count", chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("NQUT", le({-1}))})), false},
        {"count without keys", chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("NQUT", le({2}))})), false},
        {"fewer keys", chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("NQUT", le({2})), chunk("QUAT", key)})),
         false},
        {"more keys",
         chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("NQUT", le({1})), chunk("QUAT", cat({key, key}))})),
         false},
        {"keys without count", chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("QUAT", key)})), false},
        {"huge count",
         chunk("PT3D", cat({head, chunk("PACK", le({0})), chunk("NQUT", le({0x7FFFFFFF})), chunk("QUAT", key)})),
         false},
        {"huge packed count",
         chunk("PT3D", cat({head, chunk("PACK", le({5})), chunk("NQUT", le({0x1000000})), chunk("QUAT", key)})), false},
        {"unknown method",
         chunk("PT3D", cat({head, chunk("PACK", le({9})), chunk("NQUT", le({1})), chunk("QUAT", key)})), false},
        {"packed stream cut", cut, false},
        {"packed stream corrupt", corrupt, false},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        output().clear();
        EXPECT_EQ(load(c.bytes), nullptr);
        EXPECT_EQ(output().printed("zt_path_loadchunck() error: [PT3D] not found!"), c.message);
    }
}

// Files on the disc: saved whole and read back; a missing or empty file gives no path.
TEST_F(ZtPathFileTest, FilesSaveAndLoad)
{
    zt_testfolder disc;
    setpack(5);
    fill();
    zt_path_save(path, "route.pt3d");
    zt_tpath* loaded = zt_path_load("route.pt3d");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(save(loaded), save(path));
    zt_path_free(loaded);
    EXPECT_EQ(zt_path_load("missing.pt3d"), nullptr);
    disc.write("empty.pt3d", "");
    EXPECT_EQ(zt_path_load("empty.pt3d"), nullptr);
    zt_path_save(nullptr, "none.pt3d");
    EXPECT_EQ(zt_file_getsize("none.pt3d"), 0) << "nothing written for a null path";
}

// ---------------------------------------------------------------------------------------------
// Dropping onto the floor of a world.

class ZtPathFloorTest : public ZtWorld3dTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dTest::SetUp();
        // One sector whose floor is the top of a box at y = 100, solid for collision id 1.
        world = zt_world3d_new("floor");
        zt_tscn3d* scene = boxscene("sector_floor", "ground");
        zt_scn3d_deleteobj3d(scene, 0);
        zt_scn3d_createbox(scene, "ground", 0, 12, 255, 255, 255, 255, 0.0f, 110.0f, 0.0f, 50.0f, 10.0f, 50.0f);
        scene->obj3d[0].collisionid = 1;
        zt_world3d_insertsector(world, scene);
        path = zt_path_new();
    }

    void TearDown() override
    {
        zt_path_free(path);
        ZtWorld3dTest::TearDown();
    }

    zt_tpath* path = nullptr;
};

// Keys over the floor take its height, whether above it or up to 50 below its surface; keys
// beside it, too far below it or tested for another collision id keep theirs.
TEST_F(ZtPathFloorTest, KeysDropOntoTheFloor)
{
    const float heights[] = {-500.0f, 80.0f, 140.0f, 0.0f, 20.0f, 200.0f};
    const float xs[] = {0.0f, 10.0f, -20.0f, 400.0f, 30.0f, 0.0f};
    for (int k = 0; k < 6; k++) {
        zt_path_insertkey(path, k);
        zt_path_setkey(path, k, xs[k], heights[k], 5.0f, 10 * k, 0, 0);
    }
    zt_path_recaletofloor(path, world, 2);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(path->key[k].y, heights[k]) << "another collision id: " << k;
    zt_path_recaletofloor(path, world, 1);
    const bool dropped[] = {true, true, true, false, true, false};
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        if (!dropped[k]) {
            EXPECT_EQ(path->key[k].y, heights[k]);
            continue;
        }
        EXPECT_LE(path->key[k].y, 100.0f);
        EXPECT_GE(path->key[k].y, 98.9f);
        EXPECT_EQ(path->key[k].x, xs[k]);
        EXPECT_EQ(path->key[k].rx, float(10 * k));
    }
    const float before = path->key[0].y;
    zt_path_recaletofloor(path, nullptr, 1);
    EXPECT_EQ(path->key[0].y, before) << "no world, nothing changed";
}

} // namespace
