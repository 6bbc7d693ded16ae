// The level editor's model commands answered through the request stand-ins: the delete list
// marking used models, the level-of-detail lists, the animation insert loop, group anims and the
// scene a cancelled replacement leaves, and their script bindings.
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "tests/editors/zt_baseedpathtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

using strings = std::vector<std::string>;

class BaseedModel : public ZtBaseedPathTest
{
protected:
    // A model of that name with a skin of count animations "anim0", "anim1", ...
    zt_tmodel* animatedmodel(const char* name, int count)
    {
        zt_tmodel* model = addmodel(name);
        model->skin = animated(count);
        return model;
    }
    void addactor(const char* name, int32_t model)
    {
        zt_base_insertactor(&base, name, model, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    }
};

// A model used by two actors is listed once with " (*)"; deleting it takes both actors, and the
// list comes back without it until it is cancelled. With an index the model goes without a list.
TEST_F(BaseedModel, DeletingFromTheListMarksUsedModels)
{
    addmodel("rock");
    addmodel("tree");
    addmodel("bush");
    addactor("tree0", 1);
    addactor("tree1", 1);
    addactor("bush0", 2);
    asked().choices = {1};
    zt_baseed_deletemodel(&base, -1);
    EXPECT_EQ(asked().titles, (strings{"Select model to delete", "Select model to delete"}));
    ASSERT_EQ(asked().shown.size(), 2u);
    EXPECT_EQ(asked().shown[0], (strings{"rock", "tree (*)", "bush (*)"}));
    EXPECT_EQ(asked().shown[1], (strings{"rock", "bush (*)"}));
    ASSERT_EQ(zt_base_getnbactor(&base), 1);
    EXPECT_STREQ(zt_actor_getname(zt_base_getindexedactor(&base, 0)), "bush0");

    zt_baseed_deletemodel(&base, 0);
    zt_baseed_deletemodel(&base, 5);
    ASSERT_EQ(zt_base_getnbmodel(&base), 1);
    EXPECT_STREQ(zt_model_getname(zt_base_getindexedmodel(&base, 0)), "bush");
    EXPECT_EQ(asked().titles.size(), 2u) << "no list for an index";
    zt_baseed_deletemodel(&base, 0);
    zt_array_free(&base.nbactor, &base.actor, "test", __LINE__);
}

// A skin with levels 0 and 2: both lists show two entries, and the second one names level 2.
// A skin without scenes shows no list and writes nothing.
TEST_F(BaseedModel, LevelListsNameTheLevelsThatExist)
{
    zt_tmodel* model = addmodel("man");
    model->skin = skinof({"a"});
    model->skin->scn3d[2] = boxes({"c", "d"});
    zt_testfolder disc;
    asked().choices = {1};
    asked().files = {"far.scn"};
    zt_baseed_exportmodel(&base, 0, -1, "");
    EXPECT_EQ(asked().titles, (strings{"Select lod", "Export scene scn"}));
    EXPECT_EQ(asked().shown[0], (strings{"Lod 0", "Lod 2"}));
    zt_tscn3d* exported = zt_scn3d_load("far.scn");
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(zt_scn3d_getnbobj3d(exported), 2);
    zt_scn3d_free(exported);

    asked() = {};
    asked().choices = {1};
    zt_baseed_deleteskinlod(&base, 0);
    EXPECT_EQ(asked().shown, (std::vector<strings>{{"Skin lod 0", "Skin lod 2"}}));
    EXPECT_EQ(asked().titles, (strings{"Select skin lod to delete"}));
    EXPECT_NE(model->skin->scn3d[0], nullptr);
    EXPECT_EQ(model->skin->scn3d[2], nullptr);

    zt_skin_freescn3d(world, model->skin);
    asked() = {};
    asked().files = {"none.scn"};
    zt_baseed_exportmodel(&base, 0, -1, "");
    EXPECT_TRUE(asked().titles.empty()) << "an empty list counts as cancelled";
}

// Inserting animations: each scene file is named (the file's name offered) and grouped; a model
// without skin stops the loop after the first file.
TEST_F(BaseedModel, AnimationsAreInsertedUntilOneDoesNotTake)
{
    zt_testfolder disc;
    zt_tscn3d* walk = animation("body", 3);
    zt_scn3d_save(walk, "walk.scn");
    zt_scn3d_free(walk);
    zt_tmodel* model = animatedmodel("man", 1);
    asked().files = {"walk.scn", "walk.scn"};
    asked().texts = {"walk", "moves", "run"};
    asked().choices = {0};
    zt_baseed_insertmodelanim(&base, 0);
    ASSERT_EQ(zt_skin_getnbanim(model->skin), 3);
    EXPECT_STREQ(zt_skin_getanimname(model->skin, 1), "walk");
    EXPECT_STREQ(zt_skin_getanimname(model->skin, 2), "run");
    EXPECT_EQ(asked().offered, (strings{"walk.scn", "walk", "walk.scn"}))
        << "the group question starts with the animation's name";
    // The second group question is the list of the group made by the first.
    EXPECT_EQ(asked().titles,
              (strings{"Select scene scn,anm", "Animation name", "Groupanim name", "Select scene scn,anm",
                       "Animation name", "Select groupanim", "Select scene scn,anm"}));
    ASSERT_EQ(zt_model_getnbgroupanim(model), 1);
    EXPECT_STREQ(zt_model_getgroupanimname(model, 0), "moves");
    EXPECT_EQ(zt_model_getgroupanimnbanim(model, 0), 2);

    addmodel("bare");
    asked() = {};
    asked().files = {"walk.scn", "walk.scn"};
    zt_baseed_insertmodelanim(&base, 1);
    EXPECT_EQ(asked().titles, (strings{"Select scene scn,anm", "Animation name"}));
}

// A group anim named by hand takes the chosen animation; deleting from the group lists removes
// it and, with the group left empty, the group; the loop ends when the group list is cancelled.
TEST_F(BaseedModel, GroupAnimsAreFilledAndEmptied)
{
    zt_tmodel* model = animatedmodel("man", 3);
    zt_baseed_deletegroupanim(&base, 0);
    EXPECT_TRUE(asked().titles.empty()) << "no group: nothing asked";

    asked().texts = {"idle"};
    asked().choices = {2};
    zt_baseed_insertgroupanim(&base, 0);
    zt_baseed_insertgroupanim(&base, 0);
    EXPECT_EQ(asked().titles, (strings{"Groupanim name", "Select anim", "Select groupanim"}));
    ASSERT_EQ(zt_model_getnbgroupanim(model), 1);
    EXPECT_EQ(zt_model_getgroupanimindexanim(model, 0, 0), 2);

    zt_model_insertgroupanim(model, "idle", 0);
    asked() = {};
    asked().choices = {0, 1, 0, 0};
    zt_baseed_deletegroupanim(&base, 0);
    EXPECT_EQ(asked().shown, (std::vector<strings>{{"idle"}, {"anim2", "anim0"}, {"idle"}, {"anim2"}}));
    EXPECT_EQ(zt_model_getnbgroupanim(model), 0);
}

// A scene loaded to replace an animation is freed when the animation choice is cancelled; a
// chosen one replaces the animation under the name given.
TEST_F(BaseedModel, ReplacingAnAnimation)
{
    zt_testfolder disc;
    zt_tscn3d* jump = animation("body", 4);
    zt_scn3d_save(jump, "jump.scn");
    zt_scn3d_free(jump);
    zt_tmodel* model = animatedmodel("man", 2);
    const int blocks = zt_lowmem_getnbusedblock();
    asked().files = {"jump.scn"};
    zt_baseed_replacemodelanim(&base, 0);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the unused scene is freed";

    asked() = {};
    asked().files = {"jump.scn"};
    asked().choices = {1};
    asked().texts = {"jump"};
    zt_baseed_replacemodelanim(&base, 0);
    EXPECT_EQ(asked().titles, (strings{"Select scene scn", "Select anim to replace", "Animation name"}));
    EXPECT_EQ(asked().offered, strings{"jump.scn"});
    EXPECT_STREQ(zt_skin_getanimname(model->skin, 1), "jump");
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 1), 4);
}

// Renaming offers the current name; deleting asks again until cancelled.
TEST_F(BaseedModel, AnimationsAreRenamedAndDeleted)
{
    zt_tmodel* model = animatedmodel("man", 3);
    asked().choices = {0, 1};
    asked().texts = {"spin"};
    zt_baseed_renamemodelanim(&base, -1);
    EXPECT_EQ(asked().titles, (strings{"Select model", "Select anim to rename", "Animation name"}));
    EXPECT_EQ(asked().offered, strings{"anim1"});
    EXPECT_STREQ(zt_skin_getanimname(model->skin, 1), "spin");

    asked() = {};
    asked().choices = {0, 1};
    zt_baseed_deletemodelanim(&base, 0);
    ASSERT_EQ(zt_skin_getnbanim(model->skin), 1);
    EXPECT_STREQ(zt_skin_getanimname(model->skin, 0), "spin");
    EXPECT_EQ(asked().titles.size(), 3u);
}

// New models are all named New_model; the status report opens the console once.
TEST_F(BaseedModel, NewModelsAndTheStatus)
{
    {
        twithoutdialogs quiet;
        zt_baseed_newmodel(&base);
        zt_baseed_newmodel(&base);
    }
    ASSERT_EQ(zt_base_getnbmodel(&base), 2);
    EXPECT_STREQ(zt_model_getname(zt_base_getindexedmodel(&base, 1)), "New_model");
    zt_baseed_printstatus(&base);
    EXPECT_EQ(consolwindows(), 1);
    zt_baseed_printstatus(nullptr);
    EXPECT_EQ(consolwindows(), 1);
}

class BaseedModelBind : public ZtBindTest
{};

// The bindings report a null base and pass the index and names on.
TEST_F(BaseedModelBind, NullBaseIsReported)
{
    zt_baseed_ginstall(nullptr);
    for (const char* name : {"zt_baseed_newmodel", "zt_baseed_deletemodel", "zt_baseed_exportmodel",
                             "zt_baseed_modelanimproperty", "zt_baseed_printstatus", "zt_baseed_deletegroupanim"}) {
        args(0, 0);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
}

} // namespace
