// The event box module's script bindings: what zt_eventbox_ginstall publishes, null boxes
// reported (and the bindings that take none), arguments read in the script's order, out-results
// written back, and a compiled script that builds, saves, loads and tests a box.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_eventbox_", in order, and those answering a pointer.
const char kNames[] = "ginstall setparentclass save savechunck free setname setfield getcurrentsector enable disable "
                      "isenabled getfirstpos setfirstpos getpos setpos gettype settype setradius getsize setsize "
                      "getang setang getcollisionid setcollisionid test testcol3dcylinder testcol3dsphere "
                      "getparentclass new load loadchunck copy getname getfield getradius";
const char kPointers[] = "getparentclass new load loadchunck copy getname getfield";

std::string full(const std::string& verb) { return "zt_eventbox_" + verb; }

int kindof(const std::string& verb)
{
    if (verb == "getradius")
        return ZT_VEK_TYPEFLOAT;
    for (const std::string& w : zt_bindwords(kPointers))
        if (w == verb)
            return ZT_VEK_TYPEPOINTER;
    return ZT_VEK_TYPEINT;
}

// The bindings over one solid box of half size 100 at (1000, 0, 0), in sector 4.
class EventboxBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_eventbox_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, 1000, 0, 0);
        zt_eventbox_enable(box);
        zt_eventbox_setcollisionid(box, 1);
        box->currentsector = 4;
    }
    void TearDown() override
    {
        zt_eventbox_free(box);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return box; }
    static const void* none() { return nullptr; }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }

    zt_teventbox* box = nullptr;

private:
    int blocks = 0;
};

TEST_F(EventboxBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    ASSERT_EQ(names.size(), 35u);
    zt_plugin_callbackfree();
    checkinstall(zt_eventbox_ginstall, names);
}

// Every function of a box reports a null one with the module's source, answers 0 (null) and
// writes no out-value; the file functions and the chunk writer take none.
TEST_F(EventboxBind, NullBoxesAreReported)
{
    const std::set<std::string> boxless = {"ginstall", "new", "load", "loadchunck", "save", "savechunck"};
    for (const std::string& verb : zt_bindwords(kNames)) {
        if (boxless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        mark(1, 11);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_eventbox.cpp")) << name;
        for (int slot = 1; slot < 12; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    zt_testfolder disc;
    args(none(), "none.evtb");
    EXPECT_EQ(runint("zt_eventbox_save"), 0);
    EXPECT_FALSE(reported("zt_eventbox.cpp"));
    EXPECT_EQ(zt_file_getsize("none.evtb"), 0);
    args("missing.evtb");
    EXPECT_EQ(runvoid("zt_eventbox_load"), nullptr);
    EXPECT_FALSE(reported("zt_eventbox.cpp"));
}

// The getters write their three values into arguments 1 to 3; the current centre is the
// scripts' own, apart from the placed one; the sector is the one the base found.
TEST_F(EventboxBind, GettersWriteBackAndTheCurrentCentreMovesAlone)
{
    args(record(), 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(runint("zt_eventbox_setpos"), 0);
    EXPECT_EQ(box->pos[1], 2.5f);
    EXPECT_EQ(box->firstpos[0], 1000.0f) << "the placed centre stays";
    const struct
    {
        const char* name;
        float expected[3];
    } getters[] = {
        {"zt_eventbox_getpos", {1.5f, 2.5f, 3.5f}},
        {"zt_eventbox_getfirstpos", {1000, 0, 0}},
        {"zt_eventbox_getsize", {100, 100, 100}},
    };
    for (const auto& g : getters) {
        args(record(), 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(runint(g.name), 0) << g.name;
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(outfloat(1 + k), g.expected[k]) << g.name << " " << k;
    }
    args(record(), 10, -20, 30);
    runint("zt_eventbox_setang");
    args(record(), 0, 0, 0);
    runint("zt_eventbox_getang");
    EXPECT_EQ(outint(1), 10);
    EXPECT_EQ(outint(2), -20);
    EXPECT_EQ(outint(3), 30);

    args(record());
    EXPECT_EQ(runint("zt_eventbox_getcurrentsector"), 4);
    box->currentsector = -1;
    EXPECT_EQ(runint("zt_eventbox_getcurrentsector"), -1);

    args(record(), 3.0f, 4.0f, 12.0f);
    runint("zt_eventbox_setsize");
    args(record());
    EXPECT_EQ(runfloat("zt_eventbox_getradius"), 13.0f);
    args(record(), -5.0f);
    runint("zt_eventbox_setradius");
    EXPECT_EQ(box->size[0], 0.0f);
}

TEST_F(EventboxBind, RecordBindings)
{
    args(record(), "gate");
    runint("zt_eventbox_setname");
    args(record());
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_eventbox_getname")), "gate");
    runint("zt_eventbox_disable");
    EXPECT_EQ(runint("zt_eventbox_isenabled"), 0);
    runint("zt_eventbox_enable");
    EXPECT_EQ(runint("zt_eventbox_isenabled"), 1);
    args(record(), 1);
    runint("zt_eventbox_settype");
    args(record(), 6);
    runint("zt_eventbox_setcollisionid");
    args(record());
    EXPECT_EQ(runint("zt_eventbox_gettype"), 1);
    EXPECT_EQ(runint("zt_eventbox_getcollisionid"), 6);

    zt_tfield* field = zt_field_new();
    args(record(), static_cast<const void*>(field));
    runint("zt_eventbox_setfield");
    args(record());
    EXPECT_EQ(runvoid("zt_eventbox_getfield"), field);

    int handle = 0;
    auto release = reinterpret_cast<const void*>(+[](void*) {});
    args(record(), static_cast<const void*>(&handle), release);
    runint("zt_eventbox_setparentclass");
    args(record());
    EXPECT_EQ(runvoid("zt_eventbox_getparentclass"), &handle);
    auto* copy = static_cast<zt_teventbox*>(runvoid("zt_eventbox_copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "gate");
    EXPECT_NE(copy->field, field);
    args(static_cast<const void*>(copy));
    runint("zt_eventbox_free");
    zt_eventbox_setparentclass(box, nullptr, nullptr);

    auto* fresh = static_cast<zt_teventbox*>(runvoid("zt_eventbox_new"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->name, "No_name");
    zt_eventbox_free(fresh);
}

// The trigger test takes a radius it does not use before the steps.
TEST_F(EventboxBind, TriggerTestReadsTheStepsAfterTheRadius)
{
    zt_eventbox_setcollisionid(box, 0);
    // Through the box, its ends outside: only a sample in the middle enters it.
    args(record(), 700.0f, 0.0f, 0.0f, 1300.0f, 0.0f, 0.0f, 500.0f, 1);
    EXPECT_EQ(runint("zt_eventbox_test"), 1);
    args(record(), 700.0f, 0.0f, 0.0f, 1300.0f, 0.0f, 0.0f, 500.0f, 0);
    EXPECT_EQ(runint("zt_eventbox_test"), 0);
}

// The solid tests take the start (or centre) and the radius first; the moving point is
// arguments 6 to 8 and comes back with the normal in 9 to 11.
TEST_F(EventboxBind, SolidTestsWriteThePointAndNormalBack)
{
    args(record(), 1, 700.0f, 0.0f, 0.0f, 10.0f, 1300.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_eventbox_testcol3dcylinder"), 1);
    const float stopped[6] = {890, 0, 0, -1, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(6 + k), stopped[k]) << k;

    args(record(), 1, 1105.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_eventbox_testcol3dsphere"), 1);
    const float pushed[6] = {1110, 0, 0, 1, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(6 + k), pushed[k]) << k;

    // No contact: the point is the start of the test (the centre for a sphere) and the normal
    // points up.
    args(record(), 2, 1105.0f, 0.0f, 0.0f, 10.0f, 5.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_eventbox_testcol3dsphere"), 0);
    const float missed[6] = {1105, 0, 0, 0, -1, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(outfloat(6 + k), missed[k]) << k;
}

// A script compiled by the engine's toolchain knows the event box functions from the standard
// header.
class EventboxScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

const char kScript[] = R"(class boxes
dim box,zt_teventbox
dim again,zt_teventbox
dim x,float
dim y,float
dim z,float
dim nx,float
dim ny,float
dim nz,float
dim hit,int
dim entered,int
label main
  box = zt_eventbox_new()
  zt_eventbox_setname(box, string::"wall")
  zt_eventbox_setsize(box, 50.0, 50.0, 50.0)
  zt_eventbox_setfirstpos(box, 0.0, 0.0, 500.0)
  zt_eventbox_setcollisionid(box, 2)
  zt_eventbox_save(box, string::"wall.evtb")
  zt_eventbox_free(box)
  again = zt_eventbox_load(string::"wall.evtb")
  zt_eventbox_setpos(again, 0.0, 0.0, 500.0)
  zt_eventbox_enable(again)
  hit = zt_eventbox_testcol3dcylinder(again, 3, 0.0, 0.0, 0.0, 5.0, x, y, z, nx, ny, nz)
  x = 0.0
  y = 0.0
  z = 1000.0
  hit = zt_eventbox_testcol3dcylinder(again, 3, 0.0, 0.0, 0.0, 5.0, x, y, z, nx, ny, nz)
  zt_eventbox_setcollisionid(again, 0)
  entered = zt_eventbox_test(again, 0.0, 0.0, 0.0, 0.0, 0.0, 480.0, 0.0, -1)
  zt_eventbox_free(again)
  entered = entered * 10
  hit = hit + entered
  return(hit)
)";

TEST_F(EventboxScript, ScriptsBuildSaveLoadAndTestBoxes)
{
    disc.write("boxes.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("boxes.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 11) << "stopped by the wall, then entering the trigger";
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "z")), 445.0f);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "nz")), -1.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
