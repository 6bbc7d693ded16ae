// Fixture of the toolchain tests: the Vek runtime with registered classes, a fresh disc folder,
// an empty plug-in registry and an installed toolchain; every test must close its files and
// remove its memory files.
#pragma once
#include <string>

#include "engine/core/zt_plugin.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_vekbuilder.hpp"

class ZtVekToolsTest : public ZtVekClassTest
{
protected:
    void SetUp() override
    {
        ZtVekClassTest::SetUp();
        zt_plugin_install();
        zt_file_setcachesize(8192);
        zt_vektools_install();
    }

    void TearDown() override
    {
        zt_vektools_uninstall();
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << "handles left open";
        EXPECT_EQ(ptr_tfileglobal.nbmemory, 0) << "memory files left installed";
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtVekClassTest::TearDown();
    }

    // Registers a hook of the plug-in registry under its well-known name.
    static void hook(const char* name, int (*function)(zt_tvekcontainer*, zt_tplugin*))
    {
        zt_plugin_callbackinsert(name, function);
    }

    // Writes a compiled script file holding a class named name whose label "main" runs body.
    static void writeexecutable(const char* file, const char* name, const char* body)
    {
        zt_vekbuilder b;
        b.label("main").add(body).add("end 0");
        zt_tvek* vekclass = finish(b, name);
        ASSERT_NE(vekclass, nullptr);
        EXPECT_EQ(zt_vek_save(vekclass, file), 0);
        zt_vek_free(vekclass);
    }

    zt_testfolder disc;
};
