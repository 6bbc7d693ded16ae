// Script bindings of a base's shadow records and shadow settings: null bases reported, arguments
// read in the script's order, names and out-values written back, settings kept as scripts give
// them.
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Calls the script bindings for shadow records and shadow settings by name, with arguments laid
// out in numbered slots. args() fills the slots, a run call invokes the binding, and answers come
// back as the return value, in the same slots or in buffers the caller passed. The base sits in
// slot 0, so out-values begin at slot 1 for settings and at slot 2 for records, which take an
// index first. This table serves both to register the callbacks in SetUp and to walk every binding
// in the null test, so a new entry is held to the null rules at once.
const zt_tvekbinding kBindings[] = {
    {"zt_base_getshadowmaterialname", zt_gbase_getshadowmaterialname},
    {"zt_base_getshadowdistancelod1", zt_gbase_getshadowdistancelod1},
    {"zt_base_getshadowdistancelod2", zt_gbase_getshadowdistancelod2},
    {"zt_base_getdistancelod1", zt_gbase_getdistancelod1},
    {"zt_base_getdistancelod2", zt_gbase_getdistancelod2},
    {"zt_base_getglobalshadowprecision", zt_gbase_getglobalshadowprecision},
    {"zt_base_getglobalshadowdistancelod1", zt_gbase_getglobalshadowdistancelod1},
    {"zt_base_getglobalshadowdistancelod2", zt_gbase_getglobalshadowdistancelod2},
    {"zt_base_insertshadow", zt_gbase_insertshadow},
    {"zt_base_deleteshadow", zt_gbase_deleteshadow},
    {"zt_base_freeshadow", zt_gbase_freeshadow},
    {"zt_base_getnbshadow", zt_gbase_getnbshadow},
    {"zt_base_getshadowname", zt_gbase_getshadowname},
    {"zt_base_setshadowname", zt_gbase_setshadowname},
    {"zt_base_getshadowindex", zt_gbase_getshadowindex},
    {"zt_base_setshadowmaterialname", zt_gbase_setshadowmaterialname},
    {"zt_base_getshadowrender", zt_gbase_getshadowrender},
    {"zt_base_setshadowrender", zt_gbase_setshadowrender},
    {"zt_base_getshadowpos", zt_gbase_getshadowpos},
    {"zt_base_setshadowpos", zt_gbase_setshadowpos},
    {"zt_base_getshadowang", zt_gbase_getshadowang},
    {"zt_base_setshadowang", zt_gbase_setshadowang},
    {"zt_base_getshadowcolor", zt_gbase_getshadowcolor},
    {"zt_base_setshadowcolor", zt_gbase_setshadowcolor},
    {"zt_base_setshadowdistancelod1", zt_gbase_setshadowdistancelod1},
    {"zt_base_setshadowdistancelod2", zt_gbase_setshadowdistancelod2},
    {"zt_base_setdistancelod1", zt_gbase_setdistancelod1},
    {"zt_base_setdistancelod2", zt_gbase_setdistancelod2},
    {"zt_base_getglobalshadowplanecolor", zt_gbase_getglobalshadowplanecolor},
    {"zt_base_setglobalshadowplanecolor", zt_gbase_setglobalshadowplanecolor},
    {"zt_base_getglobalshadowplanerender", zt_gbase_getglobalshadowplanerender},
    {"zt_base_setglobalshadowplanerender", zt_gbase_setglobalshadowplanerender},
    {"zt_base_getglobalshadowplanematerial", zt_gbase_getglobalshadowplanematerial},
    {"zt_base_setglobalshadowplanematerial", zt_gbase_setglobalshadowplanematerial},
    {"zt_base_getglobalshadowcolor", zt_gbase_getglobalshadowcolor},
    {"zt_base_setglobalshadowcolor", zt_gbase_setglobalshadowcolor},
    {"zt_base_getglobalshadowcollisionid", zt_gbase_getglobalshadowcollisionid},
    {"zt_base_setglobalshadowcollisionid", zt_gbase_setglobalshadowcollisionid},
    {"zt_base_setglobalshadowprecision", zt_gbase_setglobalshadowprecision},
    {"zt_base_setglobalshadowdistancelod1", zt_gbase_setglobalshadowdistancelod1},
    {"zt_base_setglobalshadowdistancelod2", zt_gbase_setglobalshadowdistancelod2},
};

// The bindings, published as plug-in callbacks, over one base.
class BaseShadowBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_vek_registerbindings(nullptr, kBindings);
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        // The count is read after the field is made and before the base. TearDown reads it again
        // after freeing the base and before freeing the field, so the two agree only when the base
        // and its records have gone.
        blocks = zt_lowmem_getnbusedblock();
        base = zt_base_new();
    }
    void TearDown() override
    {
        zt_base_free(base);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        // The field is reached through the system pointer, so it is freed first and the pointer
        // cleared afterwards, which leaves no freed field installed.
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtBindTest::TearDown();
    }
    // Gives the null the type of an ordinary data pointer; a bare nullptr has a type of its own.
    static const void* none() { return nullptr; }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    // Slots first.. set to a marker that no binding writes.
    static void mark(int first, int count)
    {
        for (int slot = first; slot < first + count; slot++)
            zt_plugin_callbacksetintparameter(slot, -7);
    }

    zt_tbase* base = nullptr;

private:
    int blocks = 0;
};

// Every binding reports a null base with the module's source, answers 0 and writes nothing back.
TEST_F(BaseShadowBind, NullBasesAreReported)
{
    for (const zt_tvekbinding& b : kBindings) {
        args(none());
        // Slots 1 to 5 cover the furthest out-value of the table, the fourth colour component of a
        // record in slot 5.
        mark(1, 5);
        // The function pointer that is set in an entry tells its return type, and so which run
        // call fits: pointer, float, or int for the rest.
        if (b.voidfunction != nullptr)
            EXPECT_EQ(runvoid(b.name), nullptr) << b.name;
        else if (b.floatfunction != nullptr)
            EXPECT_EQ(runfloat(b.name), 0.0f) << b.name;
        else
            EXPECT_EQ(runint(b.name), 0) << b.name;
        EXPECT_TRUE(reported("zt_base")) << b.name;
        for (int slot = 1; slot < 6; slot++)
            EXPECT_EQ(outint(slot), -7) << b.name << " wrote " << slot;
    }
}

// The record functions take the base, the index and the values in the script's order, and give
// names, positions, angles and colours back through the arguments.
TEST_F(BaseShadowBind, RecordFunctionsReadAndWriteTheirArguments)
{
    args(base, "hall", "pillar");
    runint("zt_base_insertshadow");
    args(base, "yard", "");
    runint("zt_base_insertshadow");
    args(base);
    EXPECT_EQ(runint("zt_base_getnbshadow"), 2);
    args(base, "YARD", "");
    EXPECT_EQ(runint("zt_base_getshadowindex"), 1);

    // Record 1 is used and not record 0, so a binding that ignored its index argument would be
    // noticed.
    args(base, 1, 4.0f, 5.0f, 6.0f);
    runint("zt_base_setshadowpos");
    // The masks of the setters apply to scripts too: 8193 comes back as 1 and -1 as 8191, while 3
    // is within the turn and stays.
    args(base, 1, 8193, -1, 3);
    runint("zt_base_setshadowang");
    args(base, 1, 256, 300, -1, 128);
    runint("zt_base_setshadowcolor");
    args(base, 1, 19);
    runint("zt_base_setshadowrender");
    args(base, 1, 70.0f);
    runint("zt_base_setshadowdistancelod1");
    args(base, 1, 90.0f);
    runint("zt_base_setshadowdistancelod2");
    args(base, 1, "stone");
    runint("zt_base_setshadowmaterialname");

    // The zeros overwrite the slots of the earlier calls, so 4, 5 and 6 can only have come from
    // the getter.
    args(base, 1, 0.0f, 0.0f, 0.0f);
    runint("zt_base_getshadowpos");
    EXPECT_EQ(outfloat(2), 4.0f);
    EXPECT_EQ(outfloat(3), 5.0f);
    EXPECT_EQ(outfloat(4), 6.0f);
    args(base, 1, 0, 0, 0);
    runint("zt_base_getshadowang");
    EXPECT_EQ(outint(2), 1);
    EXPECT_EQ(outint(3), 8191);
    EXPECT_EQ(outint(4), 3);
    args(base, 1, 0, 0, 0, 0);
    runint("zt_base_getshadowcolor");
    EXPECT_EQ(outint(2), 0);
    EXPECT_EQ(outint(3), 44);
    EXPECT_EQ(outint(4), 255);
    EXPECT_EQ(outint(5), 128);
    // One set of arguments serves all four getters, since they answer through their return value
    // and need only the base and the index.
    args(base, 1);
    EXPECT_EQ(runint("zt_base_getshadowrender"), 19);
    EXPECT_EQ(runfloat("zt_base_getshadowdistancelod1"), 70.0f);
    EXPECT_EQ(runfloat("zt_base_getshadowdistancelod2"), 90.0f);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_base_getshadowmaterialname")), "stone");

    // Renaming record 1 as record 0 leaves record 0 alone.
    args(base, 1, "Hall", "Pillar");
    runint("zt_base_setshadowname");
    args(base);
    // The renamed record became the later repeat and was removed, so two records are now one. The
    // survivor keeps its own spelling, "hall" and not "Hall".
    EXPECT_EQ(runint("zt_base_getnbshadow"), 1);
    char sector[ZT_BASE_NAMESIZE] = "";
    char object[ZT_BASE_NAMESIZE] = "";
    // Names are written into the caller's buffers and not into the slots, so both need room for
    // ZT_BASE_NAMESIZE characters.
    args(base, 0, sector, object);
    runint("zt_base_getshadowname");
    EXPECT_STREQ(sector, "hall");
    EXPECT_STREQ(object, "pillar");

    args(base, 0);
    runint("zt_base_deleteshadow");
    EXPECT_EQ(zt_base_getnbshadow(base), 0);
    // The deletion above emptied the list, so a record is put in for zt_base_freeshadow to remove;
    // otherwise the count of 0 would prove nothing.
    zt_base_insertshadow(base, "cave", "");
    args(base);
    runint("zt_base_freeshadow");
    EXPECT_EQ(zt_base_getnbshadow(base), 0);
    EXPECT_FALSE(reported("zt_base"));
}

// The settings keep what scripts give them, unmasked; colours travel in arguments 1 to 4.
TEST_F(BaseShadowBind, SettingsKeepWhatScriptsGive)
{
    // A fraction and a negative distance show that nothing is rounded or clamped. All the values
    // are exact in binary, so comparing floats for equality is sound.
    const struct
    {
        const char* set;
        const char* get;
        float value;
    } floats[] = {
        {"zt_base_setdistancelod1", "zt_base_getdistancelod1", 100.5f},
        {"zt_base_setdistancelod2", "zt_base_getdistancelod2", -3.0f},
        {"zt_base_setglobalshadowprecision", "zt_base_getglobalshadowprecision", 0.25f},
        {"zt_base_setglobalshadowdistancelod1", "zt_base_getglobalshadowdistancelod1", 40.0f},
        {"zt_base_setglobalshadowdistancelod2", "zt_base_getglobalshadowdistancelod2", 80.0f},
    };
    for (const auto& s : floats) {
        args(base, s.value);
        // A setter answers 0 on success and for a null base alike, so a script cannot learn from
        // the result whether the value was stored.
        EXPECT_EQ(runint(s.set), 0) << s.set;
        args(base);
        EXPECT_EQ(runfloat(s.get), s.value) << s.get;
    }
    // 300 does not fit in 8 bits, 0x30000 does not fit in 16, and -2 is negative, so a mask or a
    // narrower type on the way would change them.
    const struct
    {
        const char* set;
        const char* get;
        int value;
    } ints[] = {
        {"zt_base_setglobalshadowplanerender", "zt_base_getglobalshadowplanerender", 300},
        {"zt_base_setglobalshadowplanematerial", "zt_base_getglobalshadowplanematerial", -2},
        {"zt_base_setglobalshadowcollisionid", "zt_base_getglobalshadowcollisionid", 0x30000},
    };
    for (const auto& s : ints) {
        args(base, s.value);
        EXPECT_EQ(runint(s.set), 0) << s.set;
        args(base);
        EXPECT_EQ(runint(s.get), s.value) << s.get;
    }
    // The field pointer lets the test look at the stored values between the set and the get.
    // Without it, two bindings that both reversed the order of the components would cancel out and
    // pass.
    const struct
    {
        const char* set;
        const char* get;
        const int32_t* field;
    } colors[] = {
        {"zt_base_setglobalshadowplanecolor", "zt_base_getglobalshadowplanecolor", base->shadowplanecolor},
        {"zt_base_setglobalshadowcolor", "zt_base_getglobalshadowcolor", base->shadowcolor},
    };
    for (const auto& c : colors) {
        // These are the values used for a record's colour, where they become 0, 44 and 255. The
        // base's own colours keep 256, 300 and -1.
        args(base, 256, 300, -1, 7);
        runint(c.set);
        EXPECT_EQ(c.field[0], 256) << c.set;
        EXPECT_EQ(c.field[3], 7) << c.set;
        args(base, 0, 0, 0, 0);
        runint(c.get);
        EXPECT_EQ(outint(1), 256) << c.get;
        EXPECT_EQ(outint(2), 300) << c.get;
        EXPECT_EQ(outint(3), -1) << c.get;
        EXPECT_EQ(outint(4), 7) << c.get;
    }
    EXPECT_FALSE(reported("zt_base"));
}

} // namespace
