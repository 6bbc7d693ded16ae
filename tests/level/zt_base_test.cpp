// Level bases: the collections, the light tools, checking and merging, the accessors and the
// camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace
{

// ---------------------------------------------------------------------------------------------
// Models and actors.

TEST_F(ZtBaseTest, DeletingAModelDeletesItsActorsAndRenumbersTheOthers)
{
    // Actor k stands on the model listed at place k, so actors 1 and 3 stand on model 1 and go
    // with it, while actor 2 has to move from model index 2 to 1.
    populate({"m0", "m1", "m2"}, {0, 1, 2, 1});
    for (int32_t m = 0; m < base->nbmodel; m++)
        givehandle(base->model[m]);
    for (int32_t a = 0; a < base->nbactor; a++)
        givehandle(base->actor[a]);

    zt_base_deletemodel(base, 1);

    ASSERT_EQ(base->nbmodel, 2);
    EXPECT_STREQ(base->model[1].name, "m2");
    ASSERT_EQ(base->nbactor, 2);
    EXPECT_STREQ(base->actor[0].name, "actor0");
    EXPECT_EQ(base->actor[0].model, &base->model[0]);
    EXPECT_STREQ(base->actor[1].name, "actor2");
    EXPECT_EQ(base->actor[1].modelindex, 1);
    EXPECT_EQ(base->actor[1].model, &base->model[1]);
    // All handles count here, those of the surviving cells too: the deletion shifts cells in both
    // arrays, so a handle kept from before could refer to a different record.
    EXPECT_EQ(handlesfreed(), 3 + 4);
    for (int32_t a = 0; a < base->nbactor; a++)
        EXPECT_EQ(base->actor[a].parentclass, nullptr);
}

// An actor holds a plain pointer into the model array, so growth that moves the array would leave
// that pointer dangling unless insertion sets it again.
TEST_F(ZtBaseTest, InsertedModelsKeepEveryActorOnItsModelCell)
{
    populate({"m0"}, {0});
    // Enough models for the array to move.
    for (int k = 0; k < 40; k++)
        zt_base_insertmodel(base, ("extra" + std::to_string(k)).c_str());
    EXPECT_EQ(base->actor[0].model, &base->model[0]);
    EXPECT_EQ(zt_base_getnamedmodel(base, "EXTRA39"), &base->model[40]);
}

TEST_F(ZtBaseTest, AnActorIsInsertedOnlyOnAnExistingModel)
{
    populate({"m0", "m1"}, {1, 2, -1});
    ASSERT_EQ(base->nbactor, 1);
    const zt_tactor& actor = base->actor[0];
    EXPECT_STREQ(actor.name, "actor0");
    EXPECT_EQ(actor.modelindex, 1);
    EXPECT_EQ(actor.model, &base->model[1]);
    EXPECT_EQ(actor.firstpos[2], 3.0f);
    EXPECT_EQ(actor.firstang[1], 20);
    // Insertion fills the first position and angles. The current position stays at zero, so code
    // that needs it straight after insertion has to set it.
    EXPECT_EQ(actor.pos[0], 0.0f);
    EXPECT_EQ(actor.field, nullptr);
}

// A model that the base does not hold gives 0, the same answer as for the first model, so the
// result alone does not tell the two apart. An unknown actor gives -1.
TEST_F(ZtBaseTest, IndicesOfCellsThatAreNotThere)
{
    populate({"m0", "m1"}, {0, 1});
    zt_tmodel stranger{};
    zt_tactor outsider{};
    EXPECT_EQ(zt_base_getmodelindex(base, &base->model[1]), 1);
    EXPECT_EQ(zt_base_getmodelindex(base, &base->model[0]), 0);
    EXPECT_EQ(zt_base_getmodelindex(base, &stranger), 0);
    EXPECT_EQ(zt_base_getactorindex(base, &base->actor[1]), 1);
    EXPECT_EQ(zt_base_getactorindex(base, &outsider), -1);
    EXPECT_EQ(zt_base_getindexedmodel(base, 2), nullptr);
    EXPECT_EQ(zt_base_getindexedactor(base, -1), nullptr);
    EXPECT_EQ(zt_base_getnamedactor(base, "ACTOR1"), &base->actor[1]);
    EXPECT_EQ(zt_base_getnamedactor(base, "actor"), nullptr);
}

TEST_F(ZtBaseTest, ACopiedActorHasItsOwnField)
{
    populate({"m0"}, {0});
    base->actor[0].field = zt_field_new();
    zt_field_insertkey(base->actor[0].field, "speed", "12", "");
    givehandle(base->actor[0]);

    // The copy is appended as cell 1 with the same name. The handle is neither shared nor copied:
    // the source's is deleted and the new cell has none.
    zt_base_copyactor(base, 0);

    ASSERT_EQ(base->nbactor, 2);
    EXPECT_EQ(handlesfreed(), 1);
    EXPECT_EQ(base->actor[1].parentclass, nullptr);
    EXPECT_STREQ(base->actor[1].name, "actor0");
    ASSERT_NE(base->actor[1].field, base->actor[0].field);
    // Deleting the source proves that the fields are separate: the copy moves down to cell 0, and
    // its value can still be read although the source is gone.
    zt_base_deleteactor(base, 0);
    ASSERT_EQ(base->nbactor, 1);
    EXPECT_STREQ(zt_field_getindexedkeyvalue(base->actor[0].field, 0), "12");
}

template <typename T>
bool nohandle(int32_t count, const T* cells)
{
    for (int32_t i = 0; i < count; i++)
        if (cells[i].parentclass != nullptr)
            return false;
    return true;
}

template <typename T>
void givehandles(int32_t count, T* cells)
{
    for (int32_t i = 0; i < count; i++)
        ZtBaseTest::givehandle(cells[i]);
}

// Every change of a model, actor or light cell deletes the handles of that kind only.
TEST_F(ZtBaseTest, ChangingACollectionDeletesTheHandlesOfItsKind)
{
    struct tcase
    {
        const char* what;
        std::function<void(zt_tbase*)> change;
        bool models, actors, lights;
    };
    // Both actors stand on model 0, so the delete case takes model 1: deleting model 0 would take
    // the actors along and with them the actors' handles.
    const tcase cases[] = {
        {"insert model", [](zt_tbase* b) { zt_base_insertmodel(b, "new"); }, true, false, false},
        {"delete model", [](zt_tbase* b) { zt_base_deletemodel(b, 1); }, true, false, false},
        {"insert actor", [](zt_tbase* b) { zt_base_insertactor(b, "a", 0, 0, 0, 0, 0, 0, 0); }, false, true, false},
        {"copy actor", [](zt_tbase* b) { zt_base_copyactor(b, 0); }, false, true, false},
        {"delete actor", [](zt_tbase* b) { zt_base_deleteactor(b, 0); }, false, true, false},
        {"insert light", [](zt_tbase* b) { zt_base_insertlight(b, "l"); }, false, false, true},
        {"delete light", [](zt_tbase* b) { zt_base_deletelight(b, 0); }, false, false, true},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        zt_base_free(base);
        base = zt_base_new();
        populate({"m0", "m1"}, {0, 0});
        zt_base_insertlight(base, "l0");
        zt_base_insertlight(base, "l1");
        givehandles(base->nbmodel, base->model);
        givehandles(base->nbactor, base->actor);
        givehandles(base->nblight, base->light);
        // The counter is shared by all cases and has to start at 0 here, after the setup, so that
        // it counts the deletions made by the change alone.
        handlesfreed() = 0;
        c.change(base);
        EXPECT_EQ(nohandle(base->nbmodel, base->model), c.models);
        EXPECT_EQ(nohandle(base->nbactor, base->actor), c.actors);
        EXPECT_EQ(nohandle(base->nblight, base->light), c.lights);
        // Two cells of each kind had handles and one kind loses both, so the count is 2 whether
        // the change adds a cell, which starts without a handle, or removes one.
        EXPECT_EQ(handlesfreed(), 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Lights.

void placelight(zt_tlight& light, float x, float radius, int32_t red, int32_t green, int32_t blue)
{
    // Sets just the x coordinate and the three colour channels; color[0] and the other coordinates
    // keep what insertion gave them. Two placed lights therefore lie as far apart as their x
    // values differ.
    light.firstpos[0] = x;
    light.radius = radius;
    light.color[1] = red;
    light.color[2] = green;
    light.color[3] = blue;
}

TEST_F(ZtBaseTest, AnInsertedLightIsWhiteWithRadius1000)
{
    zt_base_insertlight(base, "lamp");
    const zt_tlight& light = base->light[0];
    EXPECT_STREQ(light.name, "lamp");
    EXPECT_EQ(light.color[0], 0);
    EXPECT_EQ(light.color[1], 255);
    EXPECT_EQ(light.color[3], 255);
    EXPECT_EQ(light.radius, 1000.0f);
    EXPECT_EQ(light.flag, 0u);
}

TEST_F(ZtBaseTest, MergingTwoLightsKeepsTheLargerWithAWeightedColour)
{
    zt_base_insertlight(base, "small");
    zt_base_insertlight(base, "large");
    placelight(base->light[0], 0.0f, 10.0f, 255, 0, 0);
    placelight(base->light[1], 5.0f, 20.0f, 0, 0, 90);

    // Two lights against a limit of 1 force a merge. They are 5 apart with radii 10 and 20, and
    // carry the same flags, which merging requires.
    zt_base_optimizelight(base, 1, 2.0f);

    ASSERT_EQ(base->nblight, 1);
    const zt_tlight& kept = base->light[0];
    EXPECT_STREQ(kept.name, "large");
    EXPECT_FLOAT_EQ(kept.radius, 25.0f);
    // Volumes 1 : 8.
    EXPECT_EQ(kept.color[1], 28);
    // The weights are the cubes of the radii, 1000 and 8000. Red is 255 * 1 / 9 = 28.3, stored as
    // 28, and blue is 90 * 8 / 9 = 80.
    EXPECT_EQ(kept.color[3], 80);
}

TEST_F(ZtBaseTest, OptimizingLights)
{
    struct tcase
    {
        const char* what;
        int32_t maxlights;
        uint32_t secondflag;
        float secondradius;
        int32_t secondblue;
        int32_t left;
    };
    // Dark lights and lights without radius go although two lights are within the limit of 2, so
    // this clearing does not wait for the limit to be exceeded.
    const tcase cases[] = {
        {"a limit of 0 removes every light", 0, 0, 20.0f, 90, 0},
        {"a negative limit does nothing", -1, 0, 20.0f, 90, 2},
        {"lights of other flags never merge", 1, ZT_LIGHT_FLAGWORLD, 20.0f, 90, 2},
        {"a dark light goes", 2, 0, 20.0f, 0, 1},
        {"a light without radius goes", 2, 0, 0.0f, 90, 1},
        {"within the limit nothing merges", 2, 0, 20.0f, 90, 2},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        zt_base_freelight(base);
        zt_base_insertlight(base, "a");
        zt_base_insertlight(base, "b");
        placelight(base->light[0], 0.0f, 10.0f, 255, 0, 0);
        placelight(base->light[1], 5.0f, c.secondradius, 0, 0, c.secondblue);
        base->light[1].flag = c.secondflag;
        zt_base_optimizelight(base, c.maxlights, 2.0f);
        EXPECT_EQ(base->nblight, c.left);
        if (base->nblight > 0) {
            EXPECT_EQ(base->light[0].radius, 10.0f);
        }
    }
}

TEST_F(ZtBaseTest, ScalingLightsScalesEveryRadius)
{
    zt_base_insertlight(base, "a");
    zt_base_insertlight(base, "b");
    base->light[1].radius = 30.0f;
    zt_base_scalelight(base, 0.5f);
    EXPECT_EQ(base->light[0].radius, 500.0f);
    EXPECT_EQ(base->light[1].radius, 15.0f);
}

TEST_F(ZtBaseTest, ImmediateLightsExistOnlyWithTheirList)
{
    zt_base_launchimmediatelight(base, nullptr, 3, 1, 2, 3, 10, 20, 30, 50.0f, 4);
    EXPECT_EQ(base->immediatelight, nullptr);

    base->immediatelight = zt_xarray_newfreelistdebug(sizeof(zt_tlight), "test", __LINE__);
    zt_base_insertlight(base, "lamp");
    zt_base_launchimmediatelight(base, nullptr, 3, 1, 2, 3, 10, 20, 30, 50.0f, 4);
    // A given light is copied and the separate values are ignored: the zero radius here does not
    // replace the lamp's 1000.
    zt_base_launchimmediatelight(base, &base->light[0], 0, 0, 0, 0, 0, 0, 0, 0.0f, 0);

    ASSERT_EQ(zt_xarray_getnbcell(base->immediatelight), 2);
    // Cell 0 is the light launched last, so the list reads in the reverse order of the launches.
    const auto* first = static_cast<zt_tlight*>(zt_xarray_getcell(base->immediatelight, 0, 0));
    const auto* second = static_cast<zt_tlight*>(zt_xarray_getcell(base->immediatelight, 1, 0));
    EXPECT_STREQ(first->name, "lamp");
    EXPECT_EQ(first->radius, 1000.0f);
    EXPECT_EQ(second->name[0], 0);
    EXPECT_EQ(second->flag, 4u);
    EXPECT_EQ(second->pos[2], 3.0f);
    EXPECT_EQ(second->firstpos[2], 0.0f);
    EXPECT_EQ(second->color[2], 20);
    EXPECT_EQ(second->radius, 50.0f);
    EXPECT_EQ(second->currentsector, 3);
    zt_xarray_freedebug(base->immediatelight, "test", __LINE__);
    base->immediatelight = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pictures, paths and graphs.

TEST_F(ZtBaseTest, APictureOfAKnownNameTakesTheOldOnesMaterial)
{
    zt_base_insertbitmap(base, zt_bitmap_create("wall", 8, 8, 8));
    zt_base_insertbitmap(base, zt_bitmap_create("floor", 8, 8, 8));
    zt_tmaterial3d* material = base->bitmap[0];
    zt_tbitmap* replacement = zt_bitmap_create("WALL", 8, 8, 8);

    // Names are compared without case, so WALL replaces wall in cell 0. The material stays at its
    // address and takes the new picture, so whoever holds the material pointer keeps a valid one.
    zt_base_insertbitmap(base, replacement);

    EXPECT_EQ(base->nbbitmap, 2);
    EXPECT_EQ(base->bitmap[0], material);
    EXPECT_EQ(zt_base_getindexedbitmap(base, 0), replacement);
    EXPECT_EQ(zt_base_getnamedbitmapmaterial3d(base, "wall"), material);
    EXPECT_EQ(zt_base_getbitmapindex(base, zt_base_getnamedbitmap(base, "Floor")), 1);
}

// Handing a base a record it already holds changes nothing (and frees nothing).
TEST_F(ZtBaseTest, ARecordTheBaseHoldsIsNotTakenTwice)
{
    zt_tbitmap* picture = zt_bitmap_create("wall", 8, 8, 8);
    zt_base_insertbitmap(base, picture);
    // The second call finds a namesake that is the same record. Treating it as a replacement would
    // free the old picture, which is also the new one, and leave a freed record in the base.
    zt_base_insertbitmap(base, picture);
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "route");
    zt_base_insertpath(base, path);
    zt_base_insertpath(base, path);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_base_insertpathfind(base, graph);
    // Graphs of equal name may stand side by side, so a name check would not stop this second
    // insertion; the pointer itself has to be compared.
    zt_base_insertpathfind(base, graph);
    zt_teventbox* box = zt_eventbox_new();
    zt_base_inserteventbox(base, box);
    zt_base_inserteventbox(base, box);
    zt_base_insertmodel(base, "dancer");
    zt_base_merge(base, base);

    EXPECT_EQ(base->nbmodel, 1);
    EXPECT_EQ(zt_base_getnbeventbox(base), 1);
    EXPECT_EQ(base->nbbitmap, 1);
    EXPECT_EQ(zt_base_getindexedbitmap(base, 0), picture);
    EXPECT_EQ(base->nbpath, 1);
    EXPECT_EQ(base->path[0], path);
    EXPECT_EQ(base->nbpathfind, 1);
}

TEST_F(ZtBaseTest, PathsReplaceTheirNamesakesWhileGraphsAddUp)
{
    for (const char* name : {"first", "second"}) {
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, name);
        zt_base_insertpath(base, path);
        zt_tpathfind* graph = zt_pathfind_new();
        zt_pathfind_setname(graph, "graph");
        zt_base_insertpathfind(base, graph);
    }
    zt_tpath* again = zt_path_new();
    // Insertion keeps paths unique by name, case aside: FIRST takes cell 0 and the older path
    // goes. The graphs above share one name and both stay.
    zt_path_setname(again, "FIRST");
    zt_base_insertpath(base, again);
    // Copying skips that rule: the copy of second is appended under the same name, and a look-up
    // by name gives the earlier of the two.
    zt_base_copypath(base, 1);

    ASSERT_EQ(base->nbpath, 3);
    EXPECT_EQ(base->path[0], again);
    EXPECT_STREQ(base->path[2]->name, "second");
    EXPECT_EQ(zt_base_getnamedpath(base, "second"), base->path[1]);
    EXPECT_EQ(base->nbpathfind, 2);
    EXPECT_EQ(zt_base_getnamedpathfind(base, "GRAPH"), base->pathfind[0]);
    zt_base_deletepath(base, 0);
    zt_base_deletepathfind(base, 0);
    EXPECT_EQ(base->nbpath, 2);
    EXPECT_EQ(base->nbpathfind, 1);
}

// ---------------------------------------------------------------------------------------------
// Checking and merging.

TEST_F(ZtBaseTest, CheckingNamesEmptyRecordsAndDropsActorsWithoutModel)
{
    populate({"", "m1"}, {0, 1, 1});
    // With two models, index 2 refers to none. The actor's model pointer still looks valid, so the
    // check has to go by the index.
    base->actor[0].modelindex = 2;
    base->actor[1].name[0] = 0;
    zt_base_check(base);
    EXPECT_STREQ(base->model[0].name, "Null_model");
    ASSERT_EQ(base->nbactor, 2);
    EXPECT_STREQ(base->actor[0].name, "Null_actor");
    EXPECT_STREQ(base->actor[1].name, "actor2");
}

TEST_F(ZtBaseTest, MergingAddsWhatIsMissingAndKeepsActorsOnTheirModels)
{
    populate({"shared"}, {0});
    // A full block of models, so that the merged one moves the array.
    for (int k = 1; k < 31; k++)
        zt_base_insertmodel(base, ("filler" + std::to_string(k)).c_str());
    zt_tbase* other = zt_base_new();
    zt_base_insertmodel(other, "extra");
    // With the 30 fillers the base has 31 models. SHARED is found by name and not added, so extra
    // alone becomes cell 31 and the count 32.
    zt_base_insertmodel(other, "SHARED");
    // This actor0 stands on extra but has a namesake in the base, so it is not added. The visitor
    // stands on SHARED, index 1 in the other base, and its index has to be translated to 0.
    zt_base_insertactor(other, "actor0", 0, 0, 0, 0, 0, 0, 0);
    zt_base_insertactor(other, "visitor", 1, 0, 0, 0, 0, 0, 0);
    other->actor[1].field = zt_field_new();
    zt_base_insertlight(other, "lamp");
    givehandle(base->model[0]);

    zt_base_merge(base, other);
    zt_base_free(other);

    ASSERT_EQ(base->nbmodel, 32);
    EXPECT_STREQ(base->model[31].name, "extra");
    EXPECT_EQ(base->model[0].parentclass, nullptr);
    ASSERT_EQ(base->nbactor, 2);
    EXPECT_EQ(base->actor[0].model, &base->model[0]);
    EXPECT_STREQ(base->actor[1].name, "visitor");
    EXPECT_EQ(base->actor[1].modelindex, 0);
    EXPECT_EQ(base->actor[1].model, &base->model[0]);
    EXPECT_NE(base->actor[1].field, nullptr);
    EXPECT_EQ(base->nblight, 1);
}

TEST_F(ZtBaseTest, MergingABaseWithNothingNewOnlyDropsHandles)
{
    populate({"m0"}, {0});
    zt_base_insertlight(base, "lamp");
    zt_tbase* other = zt_base_new();
    zt_base_insertmodel(other, "M0");
    zt_base_insertactor(other, "ACTOR0", 0, 5, 5, 5, 0, 0, 0);
    zt_base_insertlight(other, "Lamp");
    givehandle(base->model[0]);
    givehandle(base->actor[0]);
    givehandle(base->light[0]);

    zt_base_merge(base, other);
    zt_base_free(other);

    EXPECT_EQ(base->nbmodel, 1);
    EXPECT_EQ(base->nbactor, 1);
    EXPECT_EQ(base->actor[0].firstpos[0], 1.0f);
    EXPECT_EQ(base->nblight, 1);
    // Nothing was added, yet one handle of each of the three kinds is gone: handles have to be
    // fetched again after a merge, whatever it brought.
    EXPECT_EQ(handlesfreed(), 3);
}

// ---------------------------------------------------------------------------------------------
// Accessors and camera.

// Outside the engine's debug mode the assertion reports and returns.
TEST_F(ZtBaseTest, EditingAnInstalledBaseIsReportedAndGoesOn)
{
    const int debugmode = zt_sys_getdebugmode();
    zt_sys_setdebugmode(0);
    // The bit is set by hand instead of installing the base, which is enough for the edits to
    // report. Both edits still take effect.
    base->flag |= ZT_BASE_FLAGINSTALLED;
    zt_base_setname(base, "level");
    zt_base_insertmodel(base, "model");
    zt_sys_setdebugmode(debugmode);
    EXPECT_TRUE(output().printed("Error, base is allready installed!"));
    EXPECT_STREQ(zt_base_getname(base), "level");
    EXPECT_EQ(base->nbmodel, 1);
}

TEST_F(ZtBaseTest, QuitAndLockBits)
{
    zt_base_setflagquit(base, 7);
    zt_base_lock(base);
    zt_base_lockdisplay(base);
    EXPECT_EQ(base->quitcode, 7);
    EXPECT_EQ(base->flag, ZT_BASE_FLAGQUIT | ZT_BASE_FLAGLOCK | ZT_BASE_FLAGLOCKDISPLAY);
    EXPECT_EQ(zt_base_getlock(base), 1);
    zt_base_unlock(base);
    EXPECT_EQ(zt_base_getlock(base), 0);
    EXPECT_EQ(zt_base_getlockdisplay(base), 1);
    zt_base_unlockdisplay(base);
    EXPECT_EQ(base->flag, ZT_BASE_FLAGQUIT);
}

TEST_F(ZtBaseTest, TheCameraMovesInItsOwnFrame)
{
    struct tcase
    {
        int32_t ay;
        float dx, dy, dz;
        float ex, ey, ez;
    };
    // An angle of 2048 is a quarter turn. At 0 a move is subtracted from the position, so dx 1
    // takes x from 10 to 9; at 2048 a dz of 1 takes x from 10 to 11, and dx 1 takes z from 30 to
    // 29.
    const tcase cases[] = {
        {0, 1, 0, 0, -1, 0, 0},    {0, 0, 1, 0, 0, -1, 0},    {0, 0, 0, 1, 0, 0, -1},
        {2048, 0, 0, 1, 1, 0, 0}, {2048, 1, 0, 0, 0, 0, -1},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ay " << c.ay << " move " << c.dx << " " << c.dy << " " << c.dz);
        zt_base_setcamerapos(base, 10, 20, 30);
        zt_base_setcameraang(base, 0, c.ay, 0);
        zt_base_movecamera(base, c.dx, c.dy, c.dz);
        float x = 0, y = 0, z = 0;
        zt_base_getcamerapos(base, &x, &y, &z);
        EXPECT_NEAR(x, 10 + c.ex, 1e-5);
        EXPECT_NEAR(y, 20 + c.ey, 1e-5);
        EXPECT_NEAR(z, 30 + c.ez, 1e-5);
    }
}

TEST_F(ZtBaseTest, AFollowingCameraSitsBehindItsTarget)
{
    struct tcase
    {
        float tx;
        int32_t ax;
        float height;
        float ex, ey, ez;
    };
    // The camera lies 100 along z from the target and is raised by the height: (5, 0, 0) gives (5,
    // 10, 100). With ax at a quarter turn the 100 lies along y instead, giving (0, 100, 0).
    const tcase cases[] = {{5, 0, 10, 5, 10, 100}, {0, 2048, 0, 0, 100, 0}};
    for (const tcase& c : cases) {
        float x = c.tx, y = 0, z = 0;
        // x, y and z go in as the target and come back as the camera position, so a caller that
        // still needs the target has to keep a copy.
        zt_base_setcamerafollow(base, &x, &y, &z, c.ax, 0, 0, c.height, 100.0f);
        EXPECT_NEAR(x, c.ex, 1e-4);
        EXPECT_NEAR(y, c.ey, 1e-4);
        EXPECT_NEAR(z, c.ez, 1e-4);
        EXPECT_EQ(base->camerapos[2], z);
        EXPECT_EQ(base->cameraang[0], c.ax);
    }
}

TEST_F(ZtBaseTest, AnAimedCameraTakesTheAnglesOfItsView)
{
    int32_t ax = 99, ay = 99;
    zt_base_setcameratarget(base, 1, 2, 3, 11, -8, 30, &ax, &ay, 17);
    int32_t wantx = 0, wanty = 0;
    zt_eng3d_vectortoangle(&wantx, &wanty, 1, 2, 3, 11, -8, 30);
    EXPECT_EQ(ax, wantx);
    EXPECT_EQ(ay, wanty);
    EXPECT_EQ(base->cameraang[0], wantx);
    EXPECT_EQ(base->cameraang[1], wanty);
    EXPECT_EQ(base->cameraang[2], 17);
    EXPECT_EQ(base->camerapos[1], 2.0f);
}

// The camera getters write zeros through their pointers even without a base, so callers need not
// set the variables first. The actor look-up keeps its -1, as 0 would be a valid index.
TEST_F(ZtBaseTest, ANullBaseAnswersZeroes)
{
    float x = 1, y = 1, z = 1;
    int32_t ax = 1, ay = 1, az = 1;
    zt_base_getcamerapos(nullptr, &x, &y, &z);
    zt_base_getcameraang(nullptr, &ax, &ay, &az);
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_EQ(ax | ay | az, 0);
    EXPECT_EQ(zt_base_getname(nullptr), nullptr);
    EXPECT_EQ(zt_base_getnbeventbox(nullptr), 0);
    EXPECT_EQ(zt_base_getactorindex(nullptr, nullptr), -1);
}

} // namespace
