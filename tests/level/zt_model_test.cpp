// Models: the collision cylinder from a scene, the mass, group animations kept in step with the
// skin's animation table, skins and animations taken from scenes, and the handle class.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "tests/level/zt_modeltest.hpp"

namespace {

using tgroups = std::vector<std::pair<std::string, std::vector<int32_t>>>;

// The groups of a model, name and entries each.
tgroups groupsof(const zt_tmodel* model)
{
    tgroups out;
    for (int32_t i = 0; i < model->nbgroupanim; i++) {
        const zt_tgroupanim& group = model->groupanim[i];
        out.emplace_back(group.name, std::vector<int32_t>(group.anim, group.anim + group.nbanim));
    }
    return out;
}

// Gives the model the groups as they are, entries out of range included.
void setgroups(zt_tmodel* model, const tgroups& groups)
{
    zt_model_freegroupanim(model);
    for (const auto& [name, entries] : groups) {
        zt_tgroupanim* group =
            zt_array_insertcell(&model->nbgroupanim, &model->groupanim, model->nbgroupanim, "test", __LINE__);
        zt_str_copy(group->name, name.c_str());
        for (int32_t entry : entries)
            *zt_array_insertcell(&group->nbanim, &group->anim, group->nbanim, "test", __LINE__) = entry;
    }
}

class ModelTest : public ZtModelTest
{
};

TEST_F(ModelTest, CylinderHoldsTheSceneBoxAndChoosesTheMirror)
{
    const struct
    {
        float miny, maxy;
        float height;
        int mirror;
    } cases[] = {
        {-10.0f, 2.0f, 10.5f, 0}, // the part above is at most a quarter of the part below
        {-1.0f, 8.0f, 8.5f, 1},
        {0.0f, 5.0f, 5.5f, 1}, // wholly below the origin (y grows downwards)
        {-8.0f, 2.0f, 8.5f, 0},
        {-8.0f, 2.5f, 8.5f, 1},
        {-6.0f, -2.0f, 6.5f, 0},
    };
    zt_tmodel* model = addmodel("dancer");
    for (const auto& c : cases) {
        zt_tscn3d* scene = zt_scn3d_new();
        // x from -3 to 1, z from -1 to 4: the radius reaches the farthest side, 4.
        zt_scn3d_createbox(scene, "box", 0, 7, 255, 200, 200, 200, -1.0f, (c.miny + c.maxy) / 2, 1.5f, 2.0f,
                           (c.maxy - c.miny) / 2, 2.5f);
        model->flag = c.mirror != 0 ? ZT_MODEL_FLAGDYNAMICCOLLISION : ~0u;
        zt_model_autocol3dcylinder(model, scene);
        float height = 0.0f, radius = 0.0f;
        zt_model_getcolcylinder(model, &height, &radius);
        EXPECT_FLOAT_EQ(height, c.height) << c.miny << ".." << c.maxy;
        EXPECT_FLOAT_EQ(radius, 4.5f) << c.miny << ".." << c.maxy;
        EXPECT_EQ(zt_model_getflagmirrorcolcylinder(model), c.mirror) << c.miny << ".." << c.maxy;
        EXPECT_EQ(model->flag & ~ZT_MODEL_FLAGMIRRORCOLCYLINDER,
                  c.mirror != 0 ? ZT_MODEL_FLAGDYNAMICCOLLISION : ~ZT_MODEL_FLAGMIRRORCOLCYLINDER)
            << "other bits kept";
        zt_scn3d_free(scene);
    }
}

TEST_F(ModelTest, MassIsHeldToAByte)
{
    zt_tmodel* model = addmodel("dancer");
    const struct
    {
        int32_t given, stored;
    } cases[] = {{-3, 0}, {400, 255}, {17, 17}, {255, 255}, {0, 0}};
    for (const auto& c : cases) {
        zt_model_setmass(model, c.given);
        EXPECT_EQ(zt_model_getmass(model), c.stored) << c.given;
    }
}

TEST_F(ModelTest, GroupsTakeEachValidAnimationOnce)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(4);
    zt_model_insertgroupanim(model, "idle", 3);
    zt_model_insertgroupanim(model, "IDLE", 3);
    zt_model_insertgroupanim(model, "idle", 4); // the animation count: no such animation
    zt_model_insertgroupanim(model, "idle", -1);
    zt_model_insertgroupanim(model, nullptr, 1);
    zt_model_insertgroupanim(model, "Idle", 1);
    zt_model_insertgroupanim(model, "walk", 0);
    EXPECT_EQ(groupsof(model), (tgroups{{"idle", {3, 1}}, {"walk", {0}}}));

    zt_model_deletegroupanim(model, "walk", 2); // not in the group
    zt_model_deletegroupanim(model, "IDLE", 3);
    EXPECT_EQ(groupsof(model), (tgroups{{"idle", {1}}, {"walk", {0}}}));
    zt_model_deletegroupanim(model, "walk", 0);
    EXPECT_EQ(groupsof(model), (tgroups{{"idle", {1}}})) << "a group without entries goes";

    // Of two groups of one name, the first that holds the entry loses it.
    setgroups(model, {{"turn", {1}}, {"turn", {2}}});
    zt_model_deletegroupanim(model, "turn", 2);
    EXPECT_EQ(groupsof(model), (tgroups{{"turn", {1}}}));
}

TEST_F(ModelTest, DeletingAnAnimationRenumbersTheGroups)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(5);
    setgroups(model, {{"a", {1, 2, 4}}, {"b", {2}}, {"c", {0}}});
    zt_model_deleteanim(model, 2);
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 4);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1, 3}}, {"c", {0}}}));

    // An index that removes no animation leaves the groups alone, even an entry out of range.
    setgroups(model, {{"a", {1, 3, 7}}});
    zt_model_deleteanim(model, 9);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1, 3, 7}}}));

    while (zt_skin_getnbanim(model->skin) > 1)
        zt_model_deleteanim(model, 0);
    setgroups(model, {{"a", {0, 3}}});
    zt_model_deleteanim(model, 0);
    EXPECT_EQ(model->nbgroupanim, 0) << "the last animation takes every group with it";
    EXPECT_EQ(model->groupanim, nullptr);
}

// The host that serves a custom skin gives the animation count; the model goes in slot 0.
int hostcount(zt_tvekcontainer*, zt_tplugin*);
const void* g_asked = nullptr;
int hostcount(zt_tvekcontainer*, zt_tplugin*)
{
    g_asked = zt_plugin_callbackgetvoidparameter(0);
    return 6;
}

TEST_F(ModelTest, CheckDropsEntriesPastTheAnimationCount)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(4);
    setgroups(model, {{"a", {5, 6, 1}}, {"b", {4}}, {"c", {0, 3}}, {"d", {-1, 2}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1}}, {"c", {0, 3}}, {"d", {2}}}));

    g_asked = nullptr;
    zt_tplugincallback* hook = zt_plugin_callbackinsert("zt_skin_getnbanimcb", hostcount);
    setgroups(model, {{"a", {5, 6, 1}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1}}})) << "the skin's count without a custom skin";
    model->customskin = model;
    setgroups(model, {{"a", {5, 6, 1}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {5, 1}}}));
    EXPECT_EQ(g_asked, model);
    zt_plugin_callbackdelete(hook);
    if (zt_plugin_callbackgetnbfunction() == 0)
        zt_plugin_callbackfree();
}

TEST_F(ModelTest, RandomGroupAnimationFollowsTheGenerator)
{
    zt_tmodel* model = addmodel("dancer");
    setgroups(model, {{"a", {3, 1, 2}}, {"b", {}}});
    zt_sys_initrandom(11);
    std::vector<int32_t> expected;
    for (int k = 0; k < 20; k++)
        expected.push_back(std::vector<int32_t>{3, 1, 2}[(zt_sys_getrandom() & 0x7FFFFFFFu) % 3]);
    zt_sys_initrandom(11);
    std::vector<int32_t> drawn;
    for (int k = 0; k < 20; k++)
        drawn.push_back(zt_model_getrandomgroupanim(model, 0));
    EXPECT_EQ(drawn, expected);
    for (int32_t index : {-1, 1, 2})
        EXPECT_EQ(zt_model_getrandomgroupanim(model, index), 0) << index;
}

TEST_F(ModelTest, GroupGettersAnswerNothingOutsideTheirRange)
{
    zt_tmodel* model = addmodel("dancer");
    setgroups(model, {{"spin", {4, 7}}});
    EXPECT_EQ(zt_model_getgroupanimindexanim(model, 0, 1), 7);
    EXPECT_EQ(zt_model_getgroupanimnbanim(model, 0), 2);
    EXPECT_STREQ(zt_model_getgroupanimname(model, 0), "spin");
    EXPECT_EQ(zt_model_getnamedgroupanim(model, "SPIN"), 0);
    EXPECT_EQ(zt_model_getnamedgroupanim(model, "jump"), -1);
    for (int32_t index : {-1, 1}) {
        EXPECT_EQ(zt_model_getindexedgroupanim(model, index), nullptr);
        EXPECT_EQ(zt_model_getgroupanimname(model, index), nullptr);
        EXPECT_EQ(zt_model_getgroupanimnbanim(model, index), 0);
        EXPECT_EQ(zt_model_getgroupanimindexanim(model, index, 0), 0);
    }
    for (int32_t entry : {-1, 2})
        EXPECT_EQ(zt_model_getgroupanimindexanim(model, 0, entry), 0) << entry;
    EXPECT_EQ(zt_model_getnamedgroupanim(nullptr, "spin"), -1);
}

TEST_F(ModelTest, CloneCopiesTheGroupsDeeply)
{
    zt_tmodel* source = addmodel("teacher");
    zt_tmodel* destination = addmodel("pupil");
    source = &base.model[0];
    source->skin = animated(3);
    destination->skin = animated(1);
    setgroups(source, {{"bow", {0, 2}}, {"walk", {1}}});
    setgroups(destination, {{"old", {0}}});
    zt_model_cloneanim(source, destination);
    EXPECT_EQ(zt_skin_getnbanim(destination->skin), 3);
    zt_model_freegroupanim(source);
    EXPECT_EQ(groupsof(destination), (tgroups{{"bow", {0, 2}}, {"walk", {1}}}));
    zt_model_cloneanim(destination, destination);
    EXPECT_EQ(groupsof(destination), (tgroups{{"bow", {0, 2}}, {"walk", {1}}}));
}

TEST_F(ModelTest, ANewSkinTakesTheSceneAndDropsTheGroups)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(2);
    setgroups(model, {{"a", {0, 1}}});
    zt_tscn3d* scene = boxes({"body"}, 10.0f, 2.0f);
    zt_model_insertskin(&base, model, scene);
    ASSERT_NE(model->skin, nullptr);
    EXPECT_EQ(model->skin->scn3d[0], scene);
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 0);
    EXPECT_EQ(model->nbgroupanim, 0);
    EXPECT_FLOAT_EQ(model->colcylinderradius, 2.5f);

    // The skin's own scene is no new one: handing it again changes nothing.
    zt_tskin* skin = model->skin;
    zt_model_insertskin(&base, model, scene);
    zt_model_insertskinlod(model, &base, scene);
    EXPECT_EQ(model->skin, skin);
    EXPECT_EQ(model->skin->scn3d[0], scene);

    zt_tscn3d* head = zt_scn3d_new();
    zt_scn3d_createsphere(head, "head", 16, 0, 7, 255, 200, 200, 200, 0, 0, 0, 10.0f);
    zt_model_insertskinlod(model, &base, head);
    ASSERT_NE(model->skin, nullptr);
    EXPECT_NE(model->skin->scn3d[2], nullptr) << "lower levels made";
    EXPECT_NEAR(model->colcylinderradius, 10.5f, 0.01f);

    // Scenes that no skin takes are freed (the fixture counts the blocks).
    zt_model_insertskin(&base, nullptr, boxes({"body"}));
    zt_model_insertskinlod(nullptr, &base, boxes({"body"}));
    zt_tbase worldless{};
    zt_tmodel* other = addmodel("other");
    zt_model_insertskin(&worldless, other, boxes({"body"}));
    EXPECT_EQ(other->skin, nullptr);
    zt_model_deleteskin(&base, &base.model[0]);
    EXPECT_EQ(base.model[0].skin, nullptr);
}

TEST_F(ModelTest, AnimationScenesAreFreedOnceUsed)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = skinof({"body"});
    zt_model_insertanim(model, animation("body", 3), "walk");
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 1);
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 0), 3);

    setgroups(model, {{"a", {0, 5}}});
    zt_model_replaceanim(model, animation("body", 4), 0, "run");
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 0), 4);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {0}}})) << "the groups are checked after a replacement";

    // The skin's own scene is never freed as an animation.
    zt_model_insertanim(model, model->skin->scn3d[0], "self");
    zt_model_replaceanim(model, model->skin->scn3d[0], 0, "self");
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 1);

    zt_tmodel* bare = addmodel("bare");
    zt_model_insertanim(bare, animation("body", 3), "walk");
    zt_model_insertanim(nullptr, animation("body", 3), "walk");
    zt_model_replaceanim(nullptr, animation("body", 3), 0, "walk");
    EXPECT_EQ(bare->skin, nullptr);
}

TEST_F(ModelTest, HandlesBelongToTheirRecords)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(1);
    auto* handle = new zt_model(model);
    EXPECT_EQ(zt_model_getparentclass(model), handle);
    EXPECT_EQ(handle->getbaseclass(), model);
    zt_skin* skin = handle->getskin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(handle->getskin(), skin) << "made once";
    EXPECT_EQ(skin->getbaseclass(), model->skin);
    handle->setname("prima");
    handle->setdynamiclighttype(2);
    handle->setflagdynamiccollision();
    EXPECT_STREQ(model->name, "prima");
    EXPECT_EQ(zt_model_getdynamiclighttype(model), 2);
    EXPECT_EQ(zt_model_getflagdynamiccollision(model), 1);
    handle->unsetflagdynamiccollision();
    EXPECT_EQ(zt_model_getflagdynamiccollision(model), 0);
    delete handle;
    EXPECT_EQ(zt_model_getparentclass(model), nullptr) << "the record forgets a handle deleted by its user";

    {
        const zt_model bare(addmodel("bare"));
        EXPECT_EQ(bare.getskin(), nullptr);
    }
    // The fixture frees the records, and with them the handles they still own.
    new zt_model(&base.model[0]);
}

} // namespace
