/*
 * Checks that the shell's functions can be reached by name with the right result types, and that
 * they behave there as in C++. The first test hands the installer and a table of names and types
 * to checkinstall. The second runs functions by name: a null argument must give 0 and a report,
 * and the file buffer's getters must agree with direct calls.
 */
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {
using QuindralBind = ZtBindTest;

TEST_F(QuindralBind, InstallPublishesTheShellsFunctions)
{
    // Short names for the type of each function's result, not of its arguments:
    // zt_quindral_insertplugin is listed as an int although it is given a pointer below.
    const int i = ZT_VEK_TYPEINT;
    const int p = ZT_VEK_TYPEPOINTER;
    // The installer is an entry of its own table. A function that is renamed or changes its result
    // type must change here too.
    checkinstall(zt_quindral_ginstall, {
                                           {"zt_quindral_ginstall", i},
                                           {"zt_quindral_install", i},
                                           {"zt_quindral_uninstall", i},
                                           {"zt_quindral_getname", p},
                                           {"zt_quindral_getversion", i},
                                           {"zt_quindral_getstartupdirectory", p},
                                           {"zt_quindral_getfilebufferpointer", p},
                                           {"zt_quindral_getfilebuffersize", i},
                                           {"zt_quindral_command", i},
                                           {"zt_quindral_updateoption", i},
                                           {"zt_quindral_option", i},
                                           {"zt_quindral_pluginload", i},
                                           {"zt_quindral_pluginclose", i},
                                           {"zt_quindral_pluginlaunch", i},
                                           {"zt_quindral_insertplugin", i},
                                           {"zt_quindral_deleteplugin", i},
                                           {"zt_quindral_getnbplugin", i},
                                           {"zt_quindral_getindexedplugin", p},
                                           {"zt_quindral_getnamedplugin", p},
                                           {"zt_quindral_installeng3d", i},
                                           {"zt_quindral_uninstalleng3d", i},
                                           {"zt_quindral_loadvek", p},
                                           {"zt_quindral_runvek", i},
                                           {"zt_quindral_extractfilevirtual", i},
                                           {"zt_quindral_attachfilevirtual", i},
                                           {"zt_quindral_packfile", i},
                                           {"zt_quindral_unpackfile", i},
                                           {"zt_quindral_benchmark", i},
                                           {"zt_quindral_display", i},
                                           {"zt_quindral_main", i},
                                       });
}

TEST_F(QuindralBind, NullProgramsAndClassesAreReported)
{
    zt_quindral_ginstall(nullptr);
    for (const char* name : {"zt_quindral_ginstall", "zt_quindral_insertplugin"}) {
        // Set anew for each function, before it runs. The cast gives the null a plain pointer
        // type, which a bare nullptr does not have.
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_quindral.cpp")) << name;
    }
    // Compared with the direct call rather than a fixed number, so the buffer's size can change
    // without touching this test.
    EXPECT_EQ(runint("zt_quindral_getfilebuffersize"), zt_quindral_getfilebuffersize());
    EXPECT_EQ(runvoid("zt_quindral_getfilebufferpointer"), zt_quindral_getfilebufferpointer());
}
} // namespace
