/*
 * Checks the callback registry through its own script bindings. A record pairs a name with a
 * function and is addressed by its pointer. The tests register the 28 bindings first and add their
 * own callbacks behind them, so the expected indexes and counts follow from the order of
 * insertion. Arguments stay in their slots between calls, which lets one args serve several runs
 * and lets a lookup hand back a name and a function.
 */
#include "engine/core/zt_plugin.hpp"

#include <cstring>

#include "engine/bind/zt_pluginbind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using PluginBind = ZtBindTest;

TEST_F(PluginBind, PublishesItsBindings)
{
    // Functions with 64-bit results, such as zt_plugin_callbackgetlongparameter, are published
    // with the pointer kind, while the setters return an int status.
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int F = ZT_VEK_TYPEFLOAT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_plugin_ginstall, {
                                         {"zt_plugin_ginstall", I},
                                         {"zt_plugin_install", I},
                                         {"zt_plugin_uninstall", I},
                                         {"zt_plugin_callbackgetintparameter", I},
                                         {"zt_plugin_callbacksetintparameter", I},
                                         {"zt_plugin_callbackgetfloatparameter", F},
                                         {"zt_plugin_callbacksetfloatparameter", I},
                                         {"zt_plugin_callbackgetlongparameter", P},
                                         {"zt_plugin_callbacksetlongparameter", I},
                                         {"zt_plugin_callbackgetvoidparameter", P},
                                         {"zt_plugin_callbacksetvoidparameter", I},
                                         {"zt_plugin_callbackinsert", P},
                                         {"zt_plugin_callbackdelete", I},
                                         {"zt_plugin_callbackremovename", I},
                                         {"zt_plugin_callbackfree", I},
                                         {"zt_plugin_callbackgetnbfunction", I},
                                         {"zt_plugin_callbackgetindexedfunction", P},
                                         {"zt_plugin_callbackgetlastfunction", P},
                                         {"zt_plugin_callbackgetnextfunction", P},
                                         {"zt_plugin_callbackgetnamedfunction", P},
                                         {"zt_plugin_callbackgetname", P},
                                         {"zt_plugin_callbackgetindex", I},
                                         {"zt_plugin_callbackrunintfunction", I},
                                         {"zt_plugin_callbackrunfloatfunction", F},
                                         {"zt_plugin_callbackrunlongfunction", P},
                                         {"zt_plugin_callbackrunvoidfunction", P},
                                         {"zt_plugin_installlibrary", P},
                                         {"zt_plugin_uninstalllibrary", I},
                                     });
}

// Holds the argument mode seen inside scriptcallback; -1 means that it has not run yet.
int gArgumentMode = -1;
int scriptcallback(zt_tvekcontainer*, zt_tplugin*)
{
    gArgumentMode = zt_vek_ispluginargument();
    return 41;
}
float floatcallback(zt_tvekcontainer*, zt_tplugin*) { return 2.5f; }
// The value needs more than 32 bits: cut to an int it would read 3.
int64_t longcallback(zt_tvekcontainer*, zt_tplugin*) { return (int64_t{1} << 40) + 3; }

TEST_F(PluginBind, BindingsReachTheRegistry)
{
    zt_plugin_ginstall(nullptr);
    args("zt_test_callback", reinterpret_cast<const void*>(scriptcallback));
    auto* record = static_cast<zt_tplugincallback*>(runvoid("zt_plugin_callbackinsert"));
    ASSERT_NE(record, nullptr);
    // The 28 bindings were registered first, so the new record is the 29th and has index 28.
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 29);

    // The lookups write the name into the buffer of argument 1 and the function into argument 2.
    char name[ZT_STR_SIZE] = "";
    args(28, static_cast<const void*>(name), nullptr);
    EXPECT_EQ(runvoid("zt_plugin_callbackgetindexedfunction"), record);
    EXPECT_STREQ(name, "zt_test_callback");
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(2), reinterpret_cast<void*>(scriptcallback));
    args(static_cast<const void*>(record), static_cast<const void*>(name), nullptr);
    // Last and next are relative to the record passed in: the final binding sits just before index
    // 28, and nothing follows it.
    EXPECT_NE(runvoid("zt_plugin_callbackgetlastfunction"), nullptr);
    EXPECT_STREQ(name, "zt_plugin_uninstalllibrary");
    args(static_cast<const void*>(record));
    EXPECT_EQ(runvoid("zt_plugin_callbackgetnextfunction"), nullptr);
    args(static_cast<const void*>(record));
    EXPECT_EQ(runint("zt_plugin_callbackgetindex"), 28);

    // The script runners call the callback without arguments, in plugin-argument mode.
    args(static_cast<const void*>(record));
    EXPECT_EQ(runint("zt_plugin_callbackrunintfunction"), 41);
    EXPECT_EQ(gArgumentMode, 1);
    // The mode is on while the callback runs and must be back to 0 afterwards.
    EXPECT_EQ(zt_vek_ispluginargument(), 0);
    args("f", reinterpret_cast<const void*>(floatcallback));
    // The inner insert runs first, with the name and function set above; its record then becomes
    // argument 0 for the runner.
    args(runvoid("zt_plugin_callbackinsert"));
    EXPECT_EQ(runfloat("zt_plugin_callbackrunfloatfunction"), 2.5f);
    args("l", reinterpret_cast<const void*>(longcallback));
    args(runvoid("zt_plugin_callbackinsert"));
    EXPECT_EQ(runlong("zt_plugin_callbackrunlongfunction"), (int64_t{1} << 40) + 3);

    // A nameless record stays listed but no lookup finds it; its name reads as 0.
    args(static_cast<const void*>(record));
    EXPECT_EQ(runint("zt_plugin_callbackremovename"), 0);
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_test_callback"), nullptr);
    // The 28 bindings, the record that lost its name, and the records f and l make 31.
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 31);
    EXPECT_EQ(runvoid("zt_plugin_callbackgetname"), nullptr);
    // The address of a local buffer belongs to no record, so the index is -1.
    args(static_cast<const void*>(&name));
    EXPECT_EQ(runint("zt_plugin_callbackgetindex"), -1);

    // Slot 5 gets 2 to the power of 35, which does not fit an int. The following args call passes
    // just the slot number and must leave slot 5 untouched, or the getter would not find the
    // value.
    args(5, int64_t{1} << 35);
    EXPECT_EQ(runint("zt_plugin_callbacksetlongparameter"), 0);
    args(5);
    EXPECT_EQ(runlong("zt_plugin_callbackgetlongparameter"), int64_t{1} << 35);
}

TEST_F(PluginBind, NullRecordsAreReported)
{
    zt_plugin_ginstall(nullptr);
    // These int functions must return 0 and print a report when the record is null.
    for (const char* name :
         {"zt_plugin_callbackdelete", "zt_plugin_callbackremovename", "zt_plugin_callbackrunintfunction"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_plugin.cpp")) << name;
    }
    // Functions that yield a pointer go through runvoid, and their fallback is null.
    for (const char* name : {"zt_plugin_callbackgetlastfunction", "zt_plugin_callbackgetnextfunction",
                             "zt_plugin_callbackrunvoidfunction"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runvoid(name), nullptr) << name;
        EXPECT_TRUE(reported("zt_plugin.cpp")) << name;
    }
    // Name and index queries accept a null record quietly: both give 0 and the console stays
    // empty. An index of 0 can therefore mean a null record as well as the first one.
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runvoid("zt_plugin_callbackgetname"), nullptr);
    EXPECT_EQ(runint("zt_plugin_callbackgetindex"), 0);
    EXPECT_TRUE(output().console.empty());
}

} // namespace
