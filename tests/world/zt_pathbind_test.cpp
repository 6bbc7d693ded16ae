// The path module's script bindings: what zt_path_ginstall publishes, null paths reported (and
// the bindings that take none), arguments read in the script's order, out-results written back,
// and a compiled script that builds, plays and saves a path.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_path.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_path_", in order, and those answering a pointer or a float.
const char kNames[] = "ginstall setparentclass save savechunck free deleteall setname importscn3d move getnbkey "
                      "insertkey deletekey getanimationspeed setanimationspeed getmaxcount getcount setcount getkey "
                      "setkey getcurrentkey tessellate recaletofloor getparentclass new load loadchunck copy getname "
                      "getdistancefrompoint";
const char kPointers[] = "getparentclass new load loadchunck copy getname";

std::string full(const std::string& verb) { return "zt_path_" + verb; }

// Sorts a verb by the answer its binding must publish: one verb gives a float, those in kPointers
// a pointer, and whatever is listed nowhere falls through to int. A new pointer binding therefore
// has to be added to both lists, or the install check expects an int for it.
int kindof(const std::string& verb)
{
    if (verb == "getdistancefrompoint")
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The bindings over one path of three keys.
class PathBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_path_ginstall(nullptr);
        // The baseline is read after the install and before the path exists, so blocks kept by the
        // install do not count as leaks while everything the path allocates does.
        blocks = zt_lowmem_getnbusedblock();
        path = zt_path_new();
        for (int k = 0; k < 3; k++) {
            zt_path_insertkey(path, k);
            // The keys lie at x = 0, 10 and 20 with first angles 0, 100 and 200, which gives two
            // segments of length 10 that the tests below interpolate and measure.
            zt_path_setkey(path, k, float(10 * k), 0.0f, 0.0f, 100 * k, 0, 0);
        }
    }
    void TearDown() override
    {
        // The path must go before the blocks are compared, so a test may empty it but must not
        // free it.
        zt_path_free(path);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return path; }
    static const void* none() { return nullptr; }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    // Owned by the fixture: made in SetUp and freed in TearDown.
    zt_tpath* path = nullptr;

private:
    int blocks = 0;
};

TEST_F(PathBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    // A second loop, because the names borrow c_str() pointers: texts must have stopped growing
    // first, since a reallocation would move the strings and leave the earlier pointers dangling.
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    ASSERT_EQ(names.size(), 29u);
    // SetUp has already installed the bindings once, so the callbacks are freed before the install
    // is checked.
    zt_plugin_callbackfree();
    checkinstall(zt_path_ginstall, names);
}

// Every function of a path reports a null one with the module's source, answers 0 (null) and
// writes no out-value; the file functions and the chunk writer take none.
TEST_F(PathBind, NullPathsAreReported)
{
    const std::set<std::string> pathless = {"ginstall", "new", "load", "loadchunck", "save", "savechunck"};
    for (const std::string& verb : zt_bindwords(kNames)) {
        if (pathless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        // Slot 0 holds the null path, so the markers start at 1. They are set after the arguments
        // and cover the same eight slots that are read back below.
        mark(1, 8);
        // The runner has to match the kind of answer the binding gives, hence the three branches.
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_path.cpp")) << name;
        for (int slot = 1; slot < 9; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    // With no path the save is not reported as an error: it answers 0, and the file's size reads 0
    // afterwards.
    zt_testfolder disc;
    args(none(), "none.pt3d");
    EXPECT_EQ(runint("zt_path_save"), 0);
    EXPECT_FALSE(reported("zt_path.cpp"));
    EXPECT_EQ(zt_file_getsize("none.pt3d"), 0);
    args("missing.pt3d");
    EXPECT_EQ(runvoid("zt_path_load"), nullptr);
    EXPECT_FALSE(reported("zt_path.cpp"));
}

// Keys go in as position then angles, and come out through the variables passed.
TEST_F(PathBind, KeysTakeThePositionBeforeTheAngles)
{
    // Angles wrap into 0..8191, so -1 comes back as 8191 and 8192 as 0, while 30 is kept.
    args(record(), 1, 1.5f, 2.5f, 3.5f, -1, 8192, 30);
    EXPECT_EQ(runint("zt_path_setkey"), 0);
    float x, y, z;
    int32_t ax, ay, az;
    zt_path_getkey(path, 1, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(z, 3.5f);
    EXPECT_EQ(ax, 8191);
    EXPECT_EQ(ay, 0);
    EXPECT_EQ(az, 30);

    // The zeros fill the slots of the out-variables, so the values found there afterwards can only
    // come from the binding. Slot 0 is the path, 1 the key, 2 to 4 the position and 5 to 7 the
    // angles.
    args(record(), 1, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    runint("zt_path_getkey");
    const float positions[3] = {1.5f, 2.5f, 3.5f};
    const int angles[3] = {8191, 0, 30};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(outfloat(2 + k), positions[k]) << k;
        EXPECT_EQ(outint(5 + k), angles[k]) << k;
    }
}

// Playback through the bindings: speed and count as unsigned values, the interpolated key
// written back, the run's length.
TEST_F(PathBind, PlaybackWritesTheCurrentKeyBack)
{
    // This value has the top bit set and would be negative as a signed int; it has to reach the
    // path's speed unchanged.
    args(record(), static_cast<unsigned int>(0x80000000u));
    runint("zt_path_setanimationspeed");
    EXPECT_EQ(path->speed, 0x80000000u);
    args(record(), 32768);
    runint("zt_path_setanimationspeed");
    // Count 3 at speed 32768 gives 98304, which is 1.5 times 65536, so playback stands halfway
    // between keys 1 and 2: x is 10 + 5 = 15 and the angle 100 + 50 = 150.
    args(record(), 3);
    runint("zt_path_setcount");
    args(record());
    // Arguments stay in their slots between runs, so one call of args serves both getters.
    EXPECT_EQ(runint("zt_path_getcount"), 3);
    EXPECT_EQ(runint("zt_path_getanimationspeed"), 32768);
    args(record(), 0.0f, 0.0f, 0.0f, 0, 0, 0);
    runint("zt_path_getcurrentkey");
    EXPECT_EQ(outfloat(1), 15.0f) << "between keys 1 and 2";
    EXPECT_EQ(outint(4), 150);
    // At half a key per count, the three segments of a closed run take 6 counts, and the two of an
    // open run take 4.
    args(record(), 1);
    EXPECT_EQ(runint("zt_path_getmaxcount"), 6);
    args(record(), 0);
    EXPECT_EQ(runint("zt_path_getmaxcount"), 4);

    // A path without keys writes nothing back.
    args(record());
    runint("zt_path_deleteall");
    EXPECT_EQ(path->nbkey, 0);
    EXPECT_EQ(path->key, nullptr);
    args(record());
    mark(1, 6);
    runint("zt_path_getcurrentkey");
    for (int slot = 1; slot < 7; slot++)
        EXPECT_EQ(outfloat(slot), -7.0f) << slot;
}

TEST_F(PathBind, EditingBindings)
{
    // With three keys, inserting at 3 appends. Once key 0 is gone the x values are 10, 20 and the
    // new key's 0, which is where the segments of 10 and 20 in the tessellate check come from;
    // moving the path does not change their lengths.
    args(record(), 3);
    runint("zt_path_insertkey");
    args(record(), 0);
    runint("zt_path_deletekey");
    args(record());
    EXPECT_EQ(runint("zt_path_getnbkey"), 3);
    args(record(), 1.0f, 2.0f, 3.0f);
    runint("zt_path_move");
    EXPECT_EQ(path->key[0].x, 11.0f);
    EXPECT_EQ(path->key[0].z, 3.0f);
    args(record(), 8.0f);
    runint("zt_path_tessellate");
    EXPECT_EQ(path->nbkey, 4) << "the segment of 20 split, the one of 10 not";
    args(record(), "walkway");
    runint("zt_path_setname");
    args(record());
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_path_getname")), "walkway");
    int handle = 0;
    // The unary plus turns the lambda into a plain function pointer, which reinterpret_cast needs.
    // It releases nothing because the handle is a local variable.
    auto release = reinterpret_cast<const void*>(+[](void*) {});
    args(record(), static_cast<const void*>(&handle), release);
    runint("zt_path_setparentclass");
    args(record());
    EXPECT_EQ(runvoid("zt_path_getparentclass"), &handle);
    auto* copy = static_cast<zt_tpath*>(runvoid("zt_path_copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nbkey, 4);
    // The copy is a separate allocation and has to be freed here, or TearDown counts its blocks as
    // left over.
    args(static_cast<const void*>(copy));
    runint("zt_path_free");
    // Detaches the handle while the local still exists, since TearDown frees the path only after
    // this body has returned.
    zt_path_setparentclass(path, nullptr, nullptr);
}

// The distance query writes the nearest point and its segment back.
TEST_F(PathBind, DistanceWritesThePointAndSegmentBack)
{
    // The point lies beside the second segment, which runs from x = 10 to 20. Its nearest point is
    // (14, 0, 0), at a distance of sqrt(3*3 + 4*4) = 5. The answer overwrites the slots that held
    // the query point.
    args(record(), 14.0f, 3.0f, 4.0f, 0);
    EXPECT_EQ(runfloat("zt_path_getdistancefrompoint"), 5.0f);
    EXPECT_EQ(outfloat(1), 14.0f);
    EXPECT_EQ(outfloat(2), 0.0f);
    EXPECT_EQ(outfloat(3), 0.0f);
    EXPECT_EQ(outint(4), 1);
}

// A script compiled by the engine's toolchain knows the path functions from the standard header.
class PathScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The script sets x, y and z again before the distance query but keeps ax from getcurrentkey, so
// its single return value carries both the interpolated angle and, times 100000, the number of
// keys loaded back from the file.
const char kScript[] = R"(class paths
dim path,zt_tpath
dim again,zt_tpath
dim x,float
dim y,float
dim z,float
dim ax,int
dim ay,int
dim az,int
dim segment,int
dim d,float
dim n,int
label main
  path = zt_path_new()
  zt_path_setname(path, string::"route")
  zt_path_insertkey(path, 0)
  zt_path_insertkey(path, 1)
  zt_path_setkey(path, 0, 0.0, 0.0, 0.0, 8000, 0, 0)
  zt_path_setkey(path, 1, 10.0, 20.0, 30.0, 100, 0, 0)
  zt_path_setanimationspeed(path, 32768)
  zt_path_setcount(path, 1)
  zt_path_getcurrentkey(path, x, y, z, ax, ay, az)
  x = 3.0
  y = 4.0
  z = 0.0
  d = zt_path_getdistancefrompoint(path, x, y, z, segment)
  zt_path_save(path, string::"route.pt3d")
  zt_path_free(path)
  again = zt_path_load(string::"route.pt3d")
  n = zt_path_getnbkey(again)
  n = n * 100000
  ax = ax + n
  zt_path_free(again)
  return(ax)
)";

TEST_F(PathScript, ScriptsBuildPlayAndSavePaths)
{
    disc.write("paths.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("paths.vek");
    // Messages from the compiler become failures before the assertion below can end the test, so a
    // script that does not compile shows why.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    // Count 1 at speed 32768 is halfway. From 8000 to 100 the shorter way passes 8192 and is 292
    // long, so the angle is 8000 + 146 = 8146.
    EXPECT_EQ(run(vekclass, "main"), 2 * 100000 + 8146) << "keys read back, the angle the shorter way";
    EXPECT_EQ(zt_vek_getvariableint(zt_vek_getnamedvariable(vekclass, "segment")), 0);
    // For the point (3, 4, 0) and the segment from the origin to (10, 20, 30), the squared
    // distance is 25 - 110*110/1400 = 16.357, whose root is 4.0444.
    EXPECT_NEAR(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "d")), 4.0443969f, 1e-5f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
