// Fixture of the model tests: the skin tests' engine and world, a level base over that world
// built by hand, a console window that closes at once and counts its openings, builders of
// models and animated skins, and the release of every model the test left in the base before
// the blocks are counted.
#pragma once
#include <string>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "tests/world/zt_skintest.hpp"

class ZtModelTest : public ZtSkinTest
{
protected:
    void SetUp() override
    {
        ZtSkinTest::SetUp();
        zt_plugin_install();
        consolwindows() = 0;
        zt_plugin_callbackinsert("zt_winbox_consolcb", consolwindow);
        base.world3d = world;
    }

    void TearDown() override
    {
        freemodels(base);
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtSkinTest::TearDown();
    }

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

    // Frees the models of a base with everything they own, their handles included.
    void freemodels(zt_tbase& from)
    {
        for (int32_t i = 0; i < from.nbmodel; i++)
            zt_base_freemodelcontent(&from, &from.model[i]);
        zt_array_free(&from.nbmodel, &from.model, "test", __LINE__);
    }

    // Appends a zero-filled model of that name to the base; earlier model pointers may move.
    zt_tmodel* addmodel(const char* name)
    {
        zt_tmodel* model = zt_array_insertcell(&base.nbmodel, &base.model, base.nbmodel, "test", __LINE__);
        zt_str_copy(model->name, name);
        return model;
    }

    // A skin of one box with count animations of two frames, named "anim0", "anim1", ...
    zt_tskin* animated(int count)
    {
        zt_tskin* skin = skinof({"body"});
        for (int k = 0; k < count; k++)
            addanim(skin, ("anim" + std::to_string(k)).c_str(), {"body"}, 2);
        return skin;
    }

    zt_tbase base{};
};
