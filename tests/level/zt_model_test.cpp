// Models: the collision cylinder from a scene, the mass, group animations kept in step with the
// skin's animation table, skins and animations taken from scenes, and the handle class.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "tests/level/zt_modeltest.hpp"
#include "tests/support/zt_chunckbytes.hpp"

namespace {

using tgroups = std::vector<std::pair<std::string, std::vector<int32_t>>>;

// The groups of a model, name and entries each.
tgroups groupsof(const zt_tmodel* model)
{
    tgroups out;
    // The strings and vectors in the result are copies, so a list taken here stays comparable
    // after the model's own groups are freed or renumbered.
    for (int32_t i = 0; i < model->nbgroupanim; i++) {
        const zt_tgroupanim& group = model->groupanim[i];
        out.emplace_back(group.name, std::vector<int32_t>(group.anim, group.anim + group.nbanim));
    }
    return out;
}

// Gives the model the groups as they are, entries out of range included.
void setgroups(zt_tmodel* model, const tgroups& groups)
{
    // Existing groups go first, so the model ends up with exactly the list given. The arrays are
    // filled directly because zt_model_insertgroupanim would drop entries beyond the animation
    // count and merge groups whose names match.
    zt_model_freegroupanim(model);
    for (const auto& [name, entries] : groups) {
        // Inserting at the current count appends. The array is passed by address and may be moved
        // by a later insertion, so the group pointer is used only within its own round of the
        // loop.
        zt_tgroupanim* group =
            zt_array_insertcell(&model->nbgroupanim, &model->groupanim, model->nbgroupanim, "test", __LINE__);
        zt_str_copy(group->name, name.c_str());
        for (int32_t entry : entries)
            *zt_array_insertcell(&group->nbanim, &group->anim, group->nbanim, "test", __LINE__) = entry;
    }
}

// Adds nothing to ZtModelTest but a suite name of its own; ModelChunkTest extends the same base
// with a second model list.
class ModelTest : public ZtModelTest
{};

TEST_F(ModelTest, CylinderHoldsTheSceneBoxAndChoosesTheMirror)
{
    const struct
    {
        float miny, maxy;
        float height;
        int mirror;
    } cases[] = {
        {-10.0f, 2.0f, 10.5f, 0},                        // the part above is at most a quarter of the part below
        {-1.0f, 8.0f, 8.5f, 1},   {0.0f, 5.0f, 5.5f, 1}, // wholly below the origin (y grows downwards)
        {-8.0f, 2.0f, 8.5f, 0},   {-8.0f, 2.5f, 8.5f, 1}, {-6.0f, -2.0f, 6.5f, 0},
    };
    zt_tmodel* model = addmodel("dancer");
    for (const auto& c : cases) {
        zt_tscn3d* scene = zt_scn3d_new();
        // x from -3 to 1, z from -1 to 4: the radius reaches the farthest side, 4.
        zt_scn3d_createbox(scene, "box", 0, 7, 255, 200, 200, 200, -1.0f, (c.miny + c.maxy) / 2, 1.5f, 2.0f,
                           (c.maxy - c.miny) / 2, 2.5f);
        // The mirror bit starts out opposite to the expected result: clear where it must be set,
        // and set along with all other bits where it must be cleared. A call that left the flag
        // alone would therefore fail in both kinds of case.
        model->flag = c.mirror != 0 ? ZT_MODEL_FLAGDYNAMICCOLLISION : ~0u;
        zt_model_autocol3dcylinder(model, scene);
        float height = 0.0f, radius = 0.0f;
        zt_model_getcolcylinder(model, &height, &radius);
        EXPECT_FLOAT_EQ(height, c.height) << c.miny << ".." << c.maxy;
        // The farthest side lies 4 from the axis and the same 0.5 margin is added, whatever the
        // height of the box.
        EXPECT_FLOAT_EQ(radius, 4.5f) << c.miny << ".." << c.maxy;
        EXPECT_EQ(zt_model_getflagmirrorcolcylinder(model), c.mirror) << c.miny << ".." << c.maxy;
        EXPECT_EQ(model->flag & ~ZT_MODEL_FLAGMIRRORCOLCYLINDER,
                  c.mirror != 0 ? ZT_MODEL_FLAGDYNAMICCOLLISION : ~ZT_MODEL_FLAGMIRRORCOLCYLINDER)
            << "other bits kept";
        zt_scn3d_free(scene);
    }
}

// Values outside 0..255 are held at the nearer end instead of wrapping. Keeping just the low byte
// would turn 400 into 144 and -3 into 253.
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
    // Four animations make 0 to 3 the valid entries. Group names match in any case, so "IDLE" and
    // "Idle" lead to the group first made as "idle", which keeps its spelling. Of the seven
    // insertions, the repeated 3, the out-of-range 4 and -1, and the null name leave no trace.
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
    // The first "turn" holds only 1, so the search has to go on past a matching name to the second
    // group. That one loses its single entry and disappears, leaving the first untouched.
    zt_model_deletegroupanim(model, "turn", 2);
    EXPECT_EQ(groupsof(model), (tgroups{{"turn", {1}}}));
}

// Entries are indices into the skin's animation table, so removing animation 2 drops each 2 and
// lowers the larger entries by one. Group "a" goes from {1, 2, 4} to {1, 3}, "b" is emptied and
// removed, and "c" keeps its 0.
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
    // Four animations are left, so index 9 removes none. The 7 surviving shows that neither the
    // renumbering nor the range check runs in that case.
    zt_model_deleteanim(model, 9);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1, 3, 7}}}));

    // Stops with one animation left, so that the deletion below is the one that empties the table.
    while (zt_skin_getnbanim(model->skin) > 1)
        zt_model_deleteanim(model, 0);
    // Renumbering alone would turn this group into {2} and keep it. With no animations left there
    // is nothing an entry could refer to, so the groups and their array must go entirely.
    setgroups(model, {{"a", {0, 3}}});
    zt_model_deleteanim(model, 0);
    EXPECT_EQ(model->nbgroupanim, 0) << "the last animation takes every group with it";
    EXPECT_EQ(model->groupanim, nullptr);
}

// The host that serves a custom skin gives the animation count; the model goes in slot 0.
int hostcount(zt_tvekcontainer*, zt_tplugin*);
// Records the model that hostcount was asked about. The callback receives no context of the test's
// own, so the value passes through file scope, and the test resets it before installing the hook.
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
    // With four animations the entries 5, 6, 4 and -1 are all out of range. Group "b" has nothing
    // else and is removed, while the order of the surviving entries is kept.
    setgroups(model, {{"a", {5, 6, 1}}, {"b", {4}}, {"c", {0, 3}}, {"d", {-1, 2}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1}}, {"c", {0, 3}}, {"d", {2}}}));

    g_asked = nullptr;
    // Installing the hook is not enough to change the count: while customskin is null the skin's
    // own 4 applies, and 5 is dropped as before.
    zt_tplugincallback* hook = zt_plugin_callbackinsert("zt_skin_getnbanimcb", hostcount);
    setgroups(model, {{"a", {5, 6, 1}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {1}}})) << "the skin's count without a custom skin";
    // A non-null customskin switches the limit to the host's answer of 6. Entry 5 is now valid,
    // and 6, being equal to the count, is the first that is not.
    model->customskin = model;
    setgroups(model, {{"a", {5, 6, 1}}});
    zt_model_checkgroupanim(model);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {5, 1}}}));
    EXPECT_EQ(g_asked, model);
    // The hook must not outlive this test, or later tests would get its count. The callback table
    // itself is freed only when no function remains registered, so other registrations are left
    // alone.
    zt_plugin_callbackdelete(hook);
    if (zt_plugin_callbackgetnbfunction() == 0)
        zt_plugin_callbackfree();
}

TEST_F(ModelTest, RandomGroupAnimationFollowsTheGenerator)
{
    zt_tmodel* model = addmodel("dancer");
    setgroups(model, {{"a", {3, 1, 2}}, {"b", {}}});
    // The generator is seeded twice with the same value, first to work out the expected entries
    // and then to draw them. The sequences agree only if each call takes exactly one random
    // number, clears its top bit and uses the remainder by the entry count as an index: 0x80000001
    // becomes 1, and 1 % 3 picks the second entry, 1.
    zt_sys_initrandom(11);
    std::vector<int32_t> expected;
    for (int k = 0; k < 20; k++)
        expected.push_back(std::vector<int32_t>{3, 1, 2}[(zt_sys_getrandom() & 0x7FFFFFFFu) % 3]);
    zt_sys_initrandom(11);
    std::vector<int32_t> drawn;
    for (int k = 0; k < 20; k++)
        drawn.push_back(zt_model_getrandomgroupanim(model, 0));
    EXPECT_EQ(drawn, expected);
    // A negative index, the empty group "b" and an index past the last group all answer 0. Since 0
    // is also a valid animation number, a caller cannot tell the two apart from the result.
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
    // One group exists, so -1 and 1 lie just outside either end. Pointer getters answer null and
    // number getters 0; only the search by name uses -1, because 0 is a valid group index there.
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
    // The models sit in one array, so adding "pupil" may have moved "teacher". The pointer is
    // taken again before use, while destination, added last, is still current.
    source = &base.model[0];
    source->skin = animated(3);
    destination->skin = animated(1);
    setgroups(source, {{"bow", {0, 2}}, {"walk", {1}}});
    setgroups(destination, {{"old", {0}}});
    zt_model_cloneanim(source, destination);
    EXPECT_EQ(zt_skin_getnbanim(destination->skin), 3);
    // Freeing the source's groups before comparing would expose a clone that shared their arrays
    // instead of copying them.
    zt_model_freegroupanim(source);
    EXPECT_EQ(groupsof(destination), (tgroups{{"bow", {0, 2}}, {"walk", {1}}}));
    // Source and destination are the same record here. Clearing the destination's groups before
    // copying would destroy the very data to be copied, so this call must leave them as they are.
    zt_model_cloneanim(destination, destination);
    EXPECT_EQ(groupsof(destination), (tgroups{{"bow", {0, 2}}, {"walk", {1}}}));
}

TEST_F(ModelTest, ANewSkinTakesTheSceneAndDropsTheGroups)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(2);
    setgroups(model, {{"a", {0, 1}}});
    zt_tscn3d* scene = boxes({"body"}, 10.0f, 2.0f);
    // The skin takes the scene itself, not a copy, so the test must not free it. The new skin has
    // no animations, which leaves the old groups nothing to refer to, and the cylinder is fitted
    // again: a half width of 2 plus 0.5.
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
    // The sphere is built from flat faces, so its reach is compared with 10 plus the 0.5 margin
    // within a small tolerance.
    EXPECT_NEAR(model->colcylinderradius, 10.5f, 0.01f);

    // Scenes that no skin takes are freed (the fixture counts the blocks).
    zt_model_insertskin(&base, nullptr, boxes({"body"}));
    zt_model_insertskinlod(nullptr, &base, boxes({"body"}));
    // This base has no world, and no skin can be made without one. The scene handed over still has
    // to be freed by the call.
    zt_tbase worldless{};
    zt_tmodel* other = addmodel("other");
    zt_model_insertskin(&worldless, other, boxes({"body"}));
    EXPECT_EQ(other->skin, nullptr);
    // Adding "other" may have moved the array, so the first record is addressed through the base
    // instead of the older model pointer.
    zt_model_deleteskin(&base, &base.model[0]);
    EXPECT_EQ(base.model[0].skin, nullptr);
}

TEST_F(ModelTest, AnimationScenesAreFreedOnceUsed)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = skinof({"body"});
    // The call takes over the animation scene whether or not it can use it, so the scenes below
    // are passed inline and the test keeps no pointer to free.
    zt_model_insertanim(model, animation("body", 3), "walk");
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 1);
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 0), 3);

    // Entry 5 is out of range on purpose: it is still there when the replacement starts, and its
    // absence afterwards proves that the groups were checked.
    setgroups(model, {{"a", {0, 5}}});
    zt_model_replaceanim(model, animation("body", 4), 0, "run");
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 0), 4);
    EXPECT_EQ(groupsof(model), (tgroups{{"a", {0}}})) << "the groups are checked after a replacement";

    // The skin's own scene is never freed as an animation.
    zt_model_insertanim(model, model->skin->scn3d[0], "self");
    zt_model_replaceanim(model, model->skin->scn3d[0], 0, "self");
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 1);

    zt_tmodel* bare = addmodel("bare");
    // A model without a skin does not gain one from an animation. Here and in the two null-model
    // calls the scene has no taker and must be freed.
    zt_model_insertanim(bare, animation("body", 3), "walk");
    zt_model_insertanim(nullptr, animation("body", 3), "walk");
    zt_model_replaceanim(nullptr, animation("body", 3), 0, "walk");
    EXPECT_EQ(bare->skin, nullptr);
}

TEST_F(ModelTest, HandlesBelongToTheirRecords)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(1);
    // The handle is made on first request and stored in the record, which is why later requests
    // return the same pointer. The skin's handle behaves the same way below.
    zt_model* handle = zt_model::getmodel(model);
    EXPECT_EQ(zt_model::getmodel(model), handle) << "made once";
    EXPECT_EQ(zt_model::getmodel(nullptr), nullptr);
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
        // This handle lives on the stack, and the inner block ends its life before the fixture
        // frees the records. The record forgets it on destruction; otherwise it would still count
        // the handle as its own to free.
        const zt_model bare(addmodel("bare"));
        EXPECT_EQ(bare.getskin(), nullptr);
    }
    // The fixture frees the records, and with them the handles they still own.
    new zt_model(&base.model[0]);
}

// ---------------------------------------------------------------------------------------------
// The model chunk.

// What a writer puts into a memory file.
template <typename Write>
std::string written(Write write)
{
    // The one memory file name "piece" serves both this function and loadinto, so neither may run
    // inside a writer passed here. Names and skins are turned into strings first and then joined.
    zt_filememory_directcreate("piece");
    int handle = -1;
    zt_file_open("piece", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("piece", &data, &size);
    // The bytes are copied out before the uninstall below, since the buffer belongs to the memory
    // file.
    std::string out(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("piece");
    return out;
}

std::string saved(zt_tmodel* model)
{
    return written([&](int handle) { zt_model_savechunck(model, handle); });
}

zt_tmodel* loadinto(zt_tbase* base, const std::string& bytes)
{
    // The bytes are handed over by pointer, and the string outlives the file because the uninstall
    // comes before the return. The model returned, if there is one, belongs to the base and not to
    // the file.
    zt_filememory_directinstall("piece", bytes.data(), int(bytes.size()));
    int handle = -1;
    zt_file_open("piece", &handle, 1);
    zt_tmodel* model = zt_model_loadchunck(base, handle, int(bytes.size()), 0);
    zt_file_close(handle);
    zt_filememory_uninstall("piece");
    return model;
}

// Each value becomes four bytes, lowest first, so 1 gives 01 00 00 00. An empty list gives an
// empty string, which a group without entries relies on.
std::string ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t v : values)
        out += zt_testle32(v);
    return out;
}

std::string floats(std::initializer_list<float> values)
{
    std::string out;
    for (float v : values) {
        int32_t bits = 0;
        // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, while
        // a cast would give 1.
        std::memcpy(&bits, &v, sizeof bits);
        out += zt_testle32(bits);
    }
    return out;
}

// A name as the version writes it: a packed string from 6227, a 512-byte field before.
std::string nametext(int32_t version, const char* text)
{
    // Version 0, which stands for a chunk without "VERS", also takes this branch. The text must be
    // shorter than 512 characters for the field to keep its size and an ending zero: "old" is
    // followed by 509 zeros.
    if (version < 6227) {
        std::string out(512, '\0');
        out.replace(0, std::strlen(text), text);
        return out;
    }
    // The engine's own writer packs the string, but it needs an open chunk around it. The first
    // eight bytes, the chunk's size and tag, are then cut off to leave the bare packed name.
    return written([&](int handle) {
               zt_filechunck_openwrite(handle, "NAME");
               zt_filechunck_writepackedstring(handle, text);
               zt_filechunck_close(handle);
           })
        .substr(8);
}

// A model chunk of a version (none for 0) with the given children after "VERS".
std::string mdel(int32_t version, const std::string& children)
{
    return zt_testchunck("MDEL", (version != 0 ? zt_testchunck("VERS", ints({version})) : "") + children);
}

// One group of the "GANI" chunk.
std::string group(int32_t version, const char* text, std::initializer_list<int32_t> entries)
{
    // The count written here always matches the entries. Tests that need a false count put the
    // pieces together by hand.
    return nametext(version, text) + ints({int32_t(entries.size())}) + ints(entries);
}

class ModelChunkTest : public ZtModelTest
{
protected:
    // Loads the bytes into a second base over the same world, and frees it afterwards.
    zt_tmodel* loadother(const std::string& bytes) { return loadinto(&other, bytes); }
    // The second base goes first, because its models use the world that the parent fixture owns
    // and takes down.
    void TearDown() override
    {
        freemodels(other);
        ZtModelTest::TearDown();
    }
    zt_tbase other{};

    void SetUp() override
    {
        // The parent's set-up has to run first: it provides the world that is then shared with the
        // second base.
        ZtModelTest::SetUp();
        other.world3d = world;
    }
};

TEST_F(ModelChunkTest, SavedModelsLoadBackWhole)
{
    zt_tmodel* model = addmodel("Dancer");
    model->skin = animated(3);
    setgroups(model, {{"idle", {0, 2}}, {"walk", {1}}});
    model->flag = 0x1D;
    model->dynamiclighttype = 3;
    // The arguments are height and then radius, whereas the chunk stores the radius first, so
    // different values are used to reveal a swap.
    zt_model_setcolcylinder(model, 12.5f, 3.25f);
    model->mass = 77;
    model->field = zt_field_new();
    zt_field_insertkey(model->field, "speed", "4", "");
    const std::string bytes = saved(model);

    zt_tmodel* copy = loadother(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(other.nbmodel, 1);
    EXPECT_STREQ(copy->name, "Dancer");
    EXPECT_EQ(copy->flag, 0x1Du);
    EXPECT_EQ(copy->dynamiclighttype, 3);
    EXPECT_EQ(copy->colcylinderheight, 12.5f);
    EXPECT_EQ(copy->colcylinderradius, 3.25f);
    EXPECT_EQ(copy->mass, 77);
    EXPECT_EQ(groupsof(copy), groupsof(model));
    ASSERT_EQ(zt_skin_getnbanim(copy->skin), 3);
    EXPECT_STREQ(zt_skin_getanimname(copy->skin, 2), "anim2");
    EXPECT_EQ(zt_field_getnamedkeyint(copy->field, "speed", -1), 4);
    // Comparing whole files also covers stored values that have no check of their own above.
    EXPECT_EQ(saved(copy), bytes) << "saved again to the same bytes";
}

TEST_F(ModelChunkTest, AModelWithoutSkinOrFieldKeepsTheirPlaces)
{
    const std::string bytes = saved(addmodel("plain"));
    // The search gives the position of the tag, and the chunk's size is the four bytes before it.
    // That size counts the eight-byte head, so 8 means an empty chunk, and three four-byte values
    // make 20.
    const size_t skin = zt_testfindchunck(bytes, "SKIN");
    ASSERT_NE(skin, std::string::npos);
    EXPECT_EQ(zt_testreadle32(bytes, skin - 4), 8) << "an empty skin chunk";
    EXPECT_EQ(zt_testfindchunck(bytes, "FIEL"), std::string::npos);
    const size_t cyld = zt_testfindchunck(bytes, "CYLD");
    ASSERT_NE(cyld, std::string::npos);
    EXPECT_EQ(zt_testreadle32(bytes, cyld - 4), 8 + 12) << "radius, height and mass";
    zt_tmodel* copy = loadother(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->skin, nullptr);
    EXPECT_EQ(copy->field, nullptr);
    EXPECT_EQ(copy->nbgroupanim, 0);
    EXPECT_EQ(zt_model_savechunck(nullptr, 0), 0);
}

// The model of the same name (in any case) is read over: its cell stays, skin, groups and field
// are replaced, values the chunk leaves out keep theirs, and the model handles go.
TEST_F(ModelChunkTest, AModelOfTheSameNameIsReadOverIt)
{
    addmodel("first");
    zt_tmodel* dancer = addmodel("Dancer");
    dancer->flag = ZT_MODEL_FLAGDYNAMICCOLLISION;
    dancer->mass = 9;
    dancer->skin = animated(2);
    dancer->field = zt_field_new();
    setgroups(dancer, {{"old", {1}}});
    // Handles are put on both records because the load must remove the one on "first" too,
    // although that model is not read over.
    new zt_model(&base.model[0]);
    new zt_model(dancer);
    // There is no "FLAG" or "CYLD" here, so the flag and the mass of 9 have to survive. The field
    // is treated differently: it is dropped although the chunk has no "FIEL". The empty "SKIN"
    // removes the old skin.
    const std::string bytes =
        mdel(6400, zt_testchunck("NAME", nametext(6400, "DANCER")) + zt_testchunck("DYNL", ints({5})) +
                       zt_testchunck("SKIN", "") + zt_testchunck("GANI", ints({1}) + group(6400, "new", {0})));
    EXPECT_EQ(loadinto(&base, bytes), &base.model[1]);
    EXPECT_EQ(base.nbmodel, 2);
    EXPECT_EQ(base.model[0].parentclass, nullptr);
    EXPECT_EQ(dancer->parentclass, nullptr);
    EXPECT_STREQ(dancer->name, "DANCER");
    EXPECT_EQ(dancer->flag, ZT_MODEL_FLAGDYNAMICCOLLISION);
    EXPECT_EQ(dancer->mass, 9);
    EXPECT_EQ(dancer->dynamiclighttype, 5);
    EXPECT_EQ(dancer->skin, nullptr);
    EXPECT_EQ(dancer->field, nullptr);
    EXPECT_EQ(groupsof(dancer), (tgroups{{"new", {0}}}));
}

TEST_F(ModelChunkTest, OlderLayoutsNameByFieldsAndLeaveOutTheMass)
{
    // The versions sit on both sides of two changes: names become packed strings at 6227, and the
    // mass is read from 6232. The chunk holds 33 in each case, so a mass of 0 means the value was
    // passed over and not that it was absent.
    const struct
    {
        int32_t version;
        int32_t mass;
    } cases[] = {{0, 0}, {6226, 0}, {6227, 0}, {6231, 0}, {6232, 33}};
    for (const auto& c : cases) {
        const std::string bytes =
            mdel(c.version,
                 zt_testchunck("NAME", nametext(c.version, "old")) +
                     zt_testchunck("CYLD", floats({2.0f, 7.0f}) + ints({33})) +
                     zt_testchunck("GANI", ints({2}) + group(c.version, "bow", {1, 0}) + group(c.version, "spin", {})));
        zt_tmodel* model = loadother(bytes);
        ASSERT_NE(model, nullptr) << c.version;
        EXPECT_STREQ(model->name, "old") << c.version;
        EXPECT_EQ(model->colcylinderradius, 2.0f) << c.version;
        EXPECT_EQ(model->colcylinderheight, 7.0f) << c.version;
        EXPECT_EQ(model->mass, c.mass) << c.version;
        EXPECT_EQ(groupsof(model), (tgroups{{"bow", {1, 0}}, {"spin", {}}})) << c.version;
        // Each round loads a model named "old". Without this, the next round would read over the
        // previous model, and values left from it could hide one that was not read.
        freemodels(other);
    }
}

// Each damaged chunk gives no model and leaves the base as it was: no model added, the
// same-named model untouched, everything read freed (the fixture counts the blocks).
TEST_F(ModelChunkTest, ModelsThatCannotBeReadLeaveTheBaseAsItWas)
{
    zt_tmodel* keep = addmodel("keep");
    keep->skin = animated(1);
    keep->flag = ZT_MODEL_FLAGDYNAMICCOLLISION;
    setgroups(keep, {{"a", {0}}});
    zt_tskin* skin = keep->skin;
    // A readable skin placed before the damaged part makes the load fail after it has already
    // built something, which it then has to free.
    const std::string goodskin = written([&](int handle) { zt_skin_savechunck(skin, handle); });
    // A well-formed group chunk for the cases whose damage lies elsewhere, so that a missing
    // "GANI" is not what makes them fail.
    const std::string gani = zt_testchunck("GANI", ints({1}) + group(6400, "b", {0}));
    const struct
    {
        const char* what;
        std::string body; // after "VERS" and "NAME"
        const char* message;
    } cases[] = {
        {"no GANI", goodskin, "zt_base_loadchunk() error: [GANI] not found in [MDEL]!"},
        {"a group count past the chunk", goodskin + zt_testchunck("GANI", ints({1000})), nullptr},
        {"a negative group count", zt_testchunck("GANI", ints({-1})), nullptr},
        {"entries past the chunk", goodskin + zt_testchunck("GANI", ints({1}) + nametext(6400, "b") + ints({50, 0})),
         nullptr},
        {"a short CYLD", zt_testchunck("CYLD", floats({1.0f, 2.0f})) + gani, nullptr},
        {"a short FLAG", zt_testchunck("FLAG", "\1\0") + gani, nullptr},
        {"a skin that does not read",
         zt_testchunck("SKIN", zt_testchunck("VERS", ints({6400})) + zt_testchunck("ANIM", ints({1000}))) + gani,
         nullptr},
        {"a field that does not read", gani + zt_testchunck("FIEL", zt_testchunck("XXXX", ints({1}))), nullptr},
    };
    for (const auto& c : cases) {
        // The first two names match the existing model, the second in another case, and would read
        // over it; "fresh" would add a new one. A failed load must undo its work on both routes.
        for (const char* text : {"keep", "KEEP", "fresh"}) {
            output().clear();
            consolwindows() = 0;
            const std::string bytes = mdel(6400, zt_testchunck("NAME", nametext(6400, text)) + c.body);
            EXPECT_EQ(loadinto(&base, bytes), nullptr) << c.what << " " << text;
            EXPECT_EQ(base.nbmodel, 1) << c.what << " " << text;
            EXPECT_STREQ(keep->name, "keep") << c.what;
            // Comparing the pointer shows that the old skin was kept, and not freed and replaced
            // by an equal one.
            EXPECT_EQ(keep->skin, skin) << c.what;
            EXPECT_EQ(keep->flag, ZT_MODEL_FLAGDYNAMICCOLLISION) << c.what;
            EXPECT_EQ(groupsof(keep), (tgroups{{"a", {0}}})) << c.what;
            if (c.message != nullptr) {
                EXPECT_TRUE(output().printed(c.message)) << c.what;
                EXPECT_EQ(consolwindows(), 1) << c.what;
            }
        }
    }
    output().clear();
    // The bytes form a proper chunk with the wrong tag, so the load stops before looking for a
    // name.
    EXPECT_EQ(loadinto(&base, zt_testchunck("SKIN", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_model_loadchunk() error: [MDEL] not found!"));
    consolwindows() = 0;
    EXPECT_EQ(loadinto(&base, mdel(6400, gani)), nullptr);
    EXPECT_TRUE(output().printed("zt_base_loadchunk() error: [NAME] not found in [MDEL]!"));
    EXPECT_EQ(consolwindows(), 1);
    EXPECT_EQ(base.nbmodel, 1);
    EXPECT_EQ(loadinto(nullptr, mdel(6400, zt_testchunck("NAME", nametext(6400, "x")) + gani)), nullptr);
}

TEST_F(ModelChunkTest, ModelFilesHoldOneChunk)
{
    zt_tmodel* model = addmodel("dancer");
    model->skin = animated(2);
    model->mass = 12;
    // Creating the file in memory beforehand makes the save and the load below work on it instead
    // of the disc.
    zt_filememory_directcreate("dancer.mdl");
    zt_model_save(model, "dancer.mdl");
    // Saving a null model must leave the existing file as it is; the load that follows would fail
    // if it had been emptied.
    zt_model_save(nullptr, "dancer.mdl");
    zt_tmodel* copy = zt_model_load(&other, "dancer.mdl");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mass, 12);
    EXPECT_EQ(zt_skin_getnbanim(copy->skin), 2);
    zt_filememory_uninstall("dancer.mdl");
    EXPECT_EQ(zt_model_load(&other, "dancer.mdl"), nullptr) << "a missing file";
    EXPECT_EQ(zt_model_load(nullptr, "dancer.mdl"), nullptr);
    // Neither the missing file nor the null base may add a record, so the one successful load is
    // all that counts.
    EXPECT_EQ(other.nbmodel, 1);
}

} // namespace
