/*
 * Drives the field bindings the way a script does: args() fills the argument list, and runint(),
 * runfloat() or runvoid() then calls a binding by name and hands back its result. An argument list
 * stays in place until the next args() call, so several bindings can run on the same one. The
 * fixture supplies one empty field, and the tests check some results through the bindings and
 * others by asking the engine directly. The names have to be installed before the first run call.
 * Bindings given a null field are expected to answer with a zero or null result and a report that
 * names the engine source.
 */
#include "engine/files/zt_field.hpp"

#include "engine/bind/zt_fieldbind.hpp"
#include "engine/core/zt_str.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Each test gets its own field, so key indexes start from 0 and no key survives from one test to
// the next.
class FieldBind : public ZtBindTest
{
protected:
    // The base set-up runs first and the field is made after it; TearDown undoes the two in the
    // opposite order.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        field = zt_field_new();
    }
    void TearDown() override
    {
        zt_field_free(field);
        ZtBindTest::TearDown();
    }
    // Owned by the fixture. A test must not free it through zt_field_free, or TearDown would free
    // it a second time; the copy test frees only its copy.
    zt_tfield* field = nullptr;
};

// Pairs each script name with the type of its result. Setters and actions count as int because
// they return a status, getters of names, values and records are pointers, and only the two float
// getters are float.
TEST_F(FieldBind, PublishesItsBindings)
{
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int F = ZT_VEK_TYPEFLOAT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_field_ginstall, {
                                        {"zt_field_ginstall", I},
                                        {"zt_field_new", P},
                                        {"zt_field_free", I},
                                        {"zt_field_deleteall", I},
                                        {"zt_field_copy", P},
                                        {"zt_field_getname", P},
                                        {"zt_field_setname", I},
                                        {"zt_field_getparentclass", P},
                                        {"zt_field_setparentclass", I},
                                        {"zt_field_gettexteditor", P},
                                        {"zt_field_settexteditor", I},
                                        {"zt_field_getgrapheditor", P},
                                        {"zt_field_setgrapheditor", I},
                                        {"zt_field_load", P},
                                        {"zt_field_save", I},
                                        {"zt_field_loadchunck", P},
                                        {"zt_field_savechunck", I},
                                        {"zt_field_importfromtexteditor", I},
                                        {"zt_field_exporttotexteditor", P},
                                        {"zt_field_insertkey", I},
                                        {"zt_field_insertindexedkey", I},
                                        {"zt_field_deletekey", I},
                                        {"zt_field_renamekey", I},
                                        {"zt_field_getnbkey", I},
                                        {"zt_field_getindexedkeyname", P},
                                        {"zt_field_setindexedkeyname", I},
                                        {"zt_field_getindexedkeyvalue", P},
                                        {"zt_field_setindexedkeyvalue", I},
                                        {"zt_field_getindexedkeycontrol", P},
                                        {"zt_field_setindexedkeycontrol", I},
                                        {"zt_field_getindexedkeyint", I},
                                        {"zt_field_getindexedkeyid", I},
                                        {"zt_field_setindexedkeyid", I},
                                        {"zt_field_getindexedkeycolor", I},
                                        {"zt_field_setindexedkeycolor", I},
                                        {"zt_field_getindexedkeyfield", P},
                                        {"zt_field_setindexedkeyfield", I},
                                        {"zt_field_moveindexedkeyup", I},
                                        {"zt_field_moveindexedkeydown", I},
                                        {"zt_field_moveindexedkeytopos", I},
                                        {"zt_field_controlkey", I},
                                        {"zt_field_getkeyindex", I},
                                        {"zt_field_getnamedkeyvalue", P},
                                        {"zt_field_setnamedkeyvalue", I},
                                        {"zt_field_getnamedkeyint", I},
                                        {"zt_field_getnamedkeyfloat", F},
                                        {"zt_field_getnamedkeycolor", I},
                                        {"zt_field_setnamedkeycolor", I},
                                        {"zt_field_getnamedkeyfield", P},
                                        {"zt_field_setnamedkeyfield", I},
                                        {"zt_field_movenamedkeytopos", I},
                                        {"zt_field_setindexedkeyint", I},
                                        {"zt_field_getindexedkeyfloat", F},
                                        {"zt_field_setindexedkeyfloat", I},
                                        {"zt_field_setnamedkeyname", I},
                                        {"zt_field_setnamedkeyint", I},
                                        {"zt_field_setnamedkeyfloat", I},
                                        {"zt_field_getnamedkeycontrol", P},
                                        {"zt_field_setnamedkeycontrol", I},
                                        {"zt_field_getnamedkeyid", I},
                                        {"zt_field_setnamedkeyid", I},
                                        {"zt_field_movenamedkeyup", I},
                                        {"zt_field_movenamedkeydown", I},
                                        {"zt_field_controlallkey", I},
                                    });
}

// Follows two keys through insert, lookup, numeric access, colour, move, rename and copy. The
// steps build on each other: later indexes depend on the order left by earlier ones.
TEST_F(FieldBind, BindingsReachTheKeys)
{
    // The names are published even with a null argument here, and the run calls below rely on
    // that.
    zt_field_ginstall(nullptr);
    // The control limits the value to 0..5, so "9" is stored as "5", which the read by name below
    // confirms. Insert returns the index of the new key: 0 here, 1 for the next one.
    args(static_cast<const void*>(field), "Width", "9", "int1limit(0,5)");
    EXPECT_EQ(runint("zt_field_insertkey"), 0);
    args(static_cast<const void*>(field), "height", "1,2", "");
    EXPECT_EQ(runint("zt_field_insertkey"), 1);
    // The key was inserted as "Width"; finding it as "width" shows that key names match without
    // regard to case.
    args(static_cast<const void*>(field), "width");
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_field_getnamedkeyvalue")), "5");
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_field_getnamedkeycontrol")), "int1limit(0,5)");

    // Numbers are stored as text and normalised under the key's control.
    args(static_cast<const void*>(field), 0, -4);
    EXPECT_EQ(runint("zt_field_setindexedkeyint"), 0);
    EXPECT_STREQ(zt_field_getindexedkeyvalue(field, 0), "0");
    args(static_cast<const void*>(field), "HEIGHT", 2.5f);
    EXPECT_EQ(runint("zt_field_setnamedkeyfloat"), 0);
    // With -1 as the last argument the read gives back the 2.5 just stored through "HEIGHT".
    args(static_cast<const void*>(field), "height", -1);
    EXPECT_EQ(runfloat("zt_field_getnamedkeyfloat"), 2.5f);
    // Reads the same key by index and as an integer: 2.5 loses its fraction and comes back as 2.
    args(static_cast<const void*>(field), 1, 1);
    EXPECT_EQ(runint("zt_field_getindexedkeyint"), 2);

    // The colour components go out through arguments 2 to 5.
    args(static_cast<const void*>(field), "height", 300, -1, 128, 7);
    EXPECT_EQ(runint("zt_field_setnamedkeycolor"), 0);
    // Field and key index take arguments 0 and 1; the four zeros are places for the binding to
    // write the components into.
    args(static_cast<const void*>(field), 1, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_field_getindexedkeycolor"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 255);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(4), 128);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(5), 7);

    // Height stands at index 1, so one step up swaps it with width and makes it index 0.
    args(static_cast<const void*>(field), "height");
    EXPECT_EQ(runint("zt_field_movenamedkeyup"), 0);
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), "height");
    // Renaming keeps both the position and the number of keys: "depth" is found at index 0 and the
    // count is still 2.
    args(static_cast<const void*>(field), "height", "depth");
    EXPECT_EQ(runint("zt_field_setnamedkeyname"), 0);
    args(static_cast<const void*>(field));
    EXPECT_EQ(runint("zt_field_getnbkey"), 2);
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), "depth");

    // The copy is a separate record that the test has to release itself, done here through the
    // free binding. The assertion ends the test before a null copy could be used.
    args(static_cast<const void*>(field));
    auto* copy = static_cast<zt_tfield*>(runvoid("zt_field_copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(zt_field_getnbkey(copy), 2);
    args(static_cast<const void*>(copy));
    EXPECT_EQ(runint("zt_field_free"), 0);
}

// A null field must give a zero or null result plus a report, whatever the result type. The one
// exception is zt_field_free, which accepts null silently.
TEST_F(FieldBind, NullFieldsAreReported)
{
    zt_field_ginstall(nullptr);
    for (const char* name : {"zt_field_insertkey", "zt_field_getkeyindex", "zt_field_setnamedkeyint",
                             "zt_field_controlallkey", "zt_field_ginstall"}) {
        // One argument list serves all five names. For zt_field_ginstall the null stands in the
        // place of its own argument, not of a field.
        args(nullptr, "a", "b", "c");
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_field.cpp")) << name;
    }
    args(nullptr, "a", 0);
    EXPECT_EQ(runfloat("zt_field_getnamedkeyfloat"), 0.0f);
    EXPECT_TRUE(reported("zt_field.cpp"));
    EXPECT_EQ(runvoid("zt_field_getname"), nullptr);
    EXPECT_TRUE(reported("zt_field.cpp"));
    // Still runs with the null field set above. The check after it passes only if the report from
    // zt_field_getname no longer counts.
    EXPECT_EQ(runint("zt_field_free"), 0);
    EXPECT_FALSE(reported("zt_field.cpp"));
}

} // namespace
