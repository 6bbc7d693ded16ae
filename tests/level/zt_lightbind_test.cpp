// The light module's script bindings: what zt_light_ginstall publishes, null lights reported
// (and the bindings that take none or answer 0 silently), arguments read in the script's order,
// out-results written back, and a compiled script that builds, saves and reads a light.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_light_", in order: pointers, the float, then ints.
const char kNames[] = "getname getparentclass new load loadchunck copy getfield getradius setparentclass save "
                      "savechunck free merge setname setfield getcurrentsector disable enable isenabled setworld "
                      "unsetworld isworld setactor unsetactor isactor setshadow unsetshadow isshadow setambient "
                      "unsetambient isambient getfirstpos setfirstpos getpos setpos setradius getcolor setcolor";
const char kPointers[] = "getname getparentclass new load loadchunck copy getfield";
// Tests that answer 0 for a null light without a report.
const char kTests[] = "isenabled isworld isactor isshadow isambient";

std::string full(const std::string& verb) { return "zt_light_" + verb; }

int kindof(const std::string& verb)
{
    if (verb == "getradius")
        return ZT_VEK_TYPEFLOAT;
    return zt_bindlisted(kPointers, verb) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// The bindings over one light.
class LightBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_light_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        light = zt_light_new();
    }
    void TearDown() override
    {
        zt_light_free(light);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* record() const { return light; }
    static const void* none() { return nullptr; }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetfloatparameter(slot, -7.0f);
    }
    // Script errors reported since the last call.
    int reports()
    {
        int n = 0;
        for (const std::string& line : output().console)
            n += line.find("  Error C file:\"zt_light\"") != std::string::npos ? 1 : 0;
        output().clear();
        return n;
    }

    zt_tlight* light = nullptr;

private:
    int blocks = 0;
};

TEST_F(LightBind, InstallPublishesEveryFunctionInOrder)
{
    const std::vector<std::string> verbs = zt_bindwords(kNames);
    std::vector<std::string> texts;
    std::vector<zt_bindname> names;
    for (const std::string& verb : verbs)
        texts.push_back(full(verb));
    for (size_t k = 0; k < verbs.size(); k++)
        names.push_back({texts[k].c_str(), kindof(verbs[k])});
    ASSERT_EQ(names.size(), 38u);
    zt_plugin_callbackfree();
    checkinstall(zt_light_ginstall, names);
}

// Every function of a light reports a null one with the module's source, answers 0 (null) and
// writes no out-value; the tests answer 0 unreported, and the file functions and the chunk
// writer take no light to check.
TEST_F(LightBind, NullLightsAreReported)
{
    const std::set<std::string> lightless = {"new", "load", "loadchunck", "savechunck", "merge"};
    for (const std::string& verb : zt_bindwords(kNames)) {
        if (lightless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        args(none());
        mark(1, 3);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_EQ(reports(), zt_bindlisted(kTests, verb) ? 0 : 1) << name;
        for (int slot = 1; slot < 4; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
    // A merge reports the light and the source each.
    args(none(), none());
    runint("zt_light_merge");
    EXPECT_EQ(reports(), 2);
    args(record(), none());
    runint("zt_light_merge");
    EXPECT_EQ(reports(), 1);
    args(none(), record());
    runint("zt_light_merge");
    EXPECT_EQ(reports(), 1);

    zt_testfolder disc;
    args("missing.lig");
    EXPECT_EQ(runvoid("zt_light_load"), nullptr);
    EXPECT_EQ(reports(), 0);
}

// Positions and colours go in as x, y, z and red, green, blue, and come out through the
// variables passed.
TEST_F(LightBind, OutValuesAreWrittenBack)
{
    args(record(), 1.5f, 2.5f, 3.5f);
    runint("zt_light_setfirstpos");
    args(record(), 4.0f, 5.0f, 6.0f);
    runint("zt_light_setpos");
    args(record(), 10, 20, 30);
    runint("zt_light_setcolor");
    const struct
    {
        const char* name;
        float values[3];
    } positions[] = {{"zt_light_getfirstpos", {1.5f, 2.5f, 3.5f}}, {"zt_light_getpos", {4.0f, 5.0f, 6.0f}}};
    for (const auto& p : positions) {
        args(record(), 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(runint(p.name), 0);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(outfloat(1 + k), p.values[k]) << p.name << k;
    }
    args(record(), 0, 0, 0);
    runint("zt_light_getcolor");
    EXPECT_EQ(outint(1), 10);
    EXPECT_EQ(outint(2), 20);
    EXPECT_EQ(outint(3), 30);
}

// The switches, the radius, the name, the field, the sector and the handle words.
TEST_F(LightBind, RecordBindings)
{
    const struct
    {
        const char* set;
        const char* unset;
        const char* is;
        uint32_t bit;
    } switches[] = {
        {"zt_light_disable", "zt_light_enable", nullptr, ZT_LIGHT_FLAGDISABLED},
        {"zt_light_setworld", "zt_light_unsetworld", "zt_light_isworld", ZT_LIGHT_FLAGWORLD},
        {"zt_light_setactor", "zt_light_unsetactor", "zt_light_isactor", ZT_LIGHT_FLAGACTOR},
        {"zt_light_setshadow", "zt_light_unsetshadow", "zt_light_isshadow", ZT_LIGHT_FLAGSHADOW},
        {"zt_light_setambient", "zt_light_unsetambient", "zt_light_isambient", ZT_LIGHT_FLAGAMBIENT},
    };
    for (const auto& s : switches) {
        args(record());
        runint(s.set);
        EXPECT_EQ(light->flag, s.bit) << s.set;
        if (s.is != nullptr)
            EXPECT_EQ(runint(s.is), 1) << s.is;
        else
            EXPECT_EQ(runint("zt_light_isenabled"), 0);
        runint(s.unset);
        EXPECT_EQ(light->flag, 0u) << s.unset;
    }

    args(record(), 250.5f);
    runint("zt_light_setradius");
    args(record());
    EXPECT_EQ(runfloat("zt_light_getradius"), 250.5f);
    light->currentsector = 7;
    EXPECT_EQ(runint("zt_light_getcurrentsector"), 7);
    args(record(), "beacon");
    runint("zt_light_setname");
    args(record());
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_light_getname")), "beacon");

    zt_tfield* field = zt_field_new();
    args(record(), static_cast<const void*>(field));
    runint("zt_light_setfield");
    args(record());
    EXPECT_EQ(runvoid("zt_light_getfield"), field);

    int handle = 0;
    auto release = reinterpret_cast<const void*>(+[](void*) {});
    args(record(), static_cast<const void*>(&handle), release);
    runint("zt_light_setparentclass");
    args(record());
    EXPECT_EQ(runvoid("zt_light_getparentclass"), &handle);
    EXPECT_EQ(reinterpret_cast<const void*>(light->parentclassfree), release);
    zt_light_setparentclass(light, nullptr, nullptr);
    EXPECT_EQ(reports(), 0);
}

// New, copy, merge and free through the bindings: the copy has its own field and no handle.
TEST_F(LightBind, NewCopyMergeFree)
{
    light->field = zt_field_new();
    zt_field_insertkey(light->field, "power", "5", "int1");
    zt_light_setname(light, "lamp");
    zt_light::getlight(light);
    args(record());
    auto* copy = static_cast<zt_tlight*>(runvoid("zt_light_copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentclass, nullptr);
    EXPECT_NE(copy->field, light->field);
    EXPECT_EQ(zt_field_getnamedkeyint(copy->field, "power", -1), 5);

    auto* fresh = static_cast<zt_tlight*>(runvoid("zt_light_new"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name[0], 0);
    args(static_cast<const void*>(fresh), static_cast<const void*>(copy));
    runint("zt_light_merge");
    EXPECT_STREQ(fresh->name, "lamp");
    EXPECT_NE(fresh->field, copy->field);
    for (zt_tlight* l : {copy, fresh}) {
        args(static_cast<const void*>(l));
        runint("zt_light_free");
    }
    EXPECT_EQ(reports(), 0);
}

// A script compiled by the engine's toolchain knows the light functions from the standard
// header: it builds a light, saves it, reads it back and answers its colour and flags.
class LightScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

const char kScript[] = R"(class lights
dim light,zt_tlight
dim again,zt_tlight
dim red,int
dim green,int
dim blue,int
dim x,float
dim y,float
dim z,float
dim n,int
label main
  light = zt_light_new()
  zt_light_setname(light, string::"beacon")
  zt_light_setcolor(light, 1, 2, 3)
  zt_light_setfirstpos(light, 10.0, 20.0, 30.0)
  zt_light_setpos(light, 0.0, 0.0, 0.0)
  zt_light_setshadow(light)
  zt_light_setradius(light, 99.0)
  zt_light_save(light, string::"beacon.lig")
  zt_light_getpos(light, x, y, z)
  zt_light_free(light)
  again = zt_light_load(string::"beacon.lig")
  zt_light_getcolor(again, red, green, blue)
  n = zt_light_isshadow(again)
  red = red * 100
  green = green * 10
  n = n * 1000
  n = n + red
  n = n + green
  n = n + blue
  zt_light_free(again)
  return(n)
)";

TEST_F(LightScript, ScriptsBuildSaveAndReadLights)
{
    disc.write("lights.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("lights.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 1123);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "y")), 20.0f) << "saving put it back";
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

} // namespace
