// Fixture of the level base tests: an engine foundation with a system field, a new base over an
// empty world freed again after the test, handles that count their deletions, and a check that
// the test leaves no engine block behind. ZtBaseTestOn<Parent> puts the same on another engine
// fixture (the script runtime's, for tests that run compiled classes).
#pragma once
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/support/zt_testenv.hpp"

template <class Parent>
class ZtBaseTestOn : public Parent
{
protected:
    void SetUp() override
    {
        Parent::SetUp();
        zt_plugin_install();
        consolwindows() = 0;
        zt_plugin_callbackinsert("zt_winbox_consolcb", consolwindow);
        handlesfreed() = 0;
        mBlocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        base = zt_base_new();
    }

    void TearDown() override
    {
        if (base != nullptr)
            base->flag &= ~ZT_BASE_FLAGINSTALLED;
        zt_base_free(base);
        while (zt_filememory_find(kMemoryFile, false) >= 0)
            zt_filememory_uninstall(kMemoryFile);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        zt_plugin_uninstall();
        zt_plugin_install();
        Parent::TearDown();
    }

public:
    static int& consolwindows()
    {
        static int count = 0;
        return count;
    }
    static int consolwindow(zt_tvekcontainer*, zt_tplugin*)
    {
        consolwindows()++;
        return 0;
    }

    // A handle stands for a handle object: its free callback counts the deletions.
    static int& handlesfreed()
    {
        static int count = 0;
        return count;
    }
    static void freehandle(void*) { handlesfreed()++; }

    template <typename T>
    static void givehandle(T& record)
    {
        record.parentclass = &record;
        record.parentclassfree = freehandle;
    }

    // Models of those names, then one actor per entry of actors on the model of that index.
    void populate(std::initializer_list<const char*> models, std::initializer_list<int32_t> actors)
    {
        for (const char* name : models)
            zt_base_insertmodel(base, name);
        int n = 0;
        for (int32_t model : actors) {
            const std::string name = "actor" + std::to_string(n++);
            zt_base_insertactor(base, name.c_str(), model, 1.0f, 2.0f, 3.0f, 10, 20, 30);
        }
    }

    static constexpr const char* kMemoryFile = "base.wld";

protected:
    zt_tbase* base = nullptr;

private:
    int mBlocks = 0;
};

using ZtBaseTest = ZtBaseTestOn<ZtEngineTest>;
