// The level editor's actor commands with their requests answered by stand-ins: where new actors
// go, how they are named, deleting, copying and scattering copies, the user field, and the
// bindings.
#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"
#include "tests/editors/zt_baseedplacetest.hpp"

namespace {

using BaseedActor = ZtBaseedCommandTest;

// The editor camera stands at (0, -1000, 2000) looking along -z (the property dialog each insert
// opens takes the base's camera, so each case puts it back): a wall at z = 0 stops its ray
// at (0, -1000, 0); without a wall the floor at y = 0 is found under it; with neither the
// camera itself is the point. In cursor mode the cursor is the point whatever the world holds.
TEST_F(BaseedActor, NewActorsGoToThePlacementPoint)
{
    const struct
    {
        int cursormode;
        float floory, wallz;
        const char* expected;
    } cases[] = {
        {0, 0.0f, 0.0f, "0,-1000,0"},
        {0, 0.0f, 1e9f, "0,0,2000"},
        {0, 1e9f, 1e9f, "0,-1000,2000"},
        {1, 0.0f, 0.0f, "7,8,9"},
    };
    populate({"tree"}, {});
    ptr_tbaseed.cursorpos[0] = 7, ptr_tbaseed.cursorpos[1] = 8, ptr_tbaseed.cursorpos[2] = 9;
    ptr_tbaseed.cameraang[1] = 100;
    for (const auto& c : cases) {
        ptr_tbaseed.cursormode = c.cursormode;
        scenery() = {c.floory, c.wallz};
        resetcamera();
        asked().answers = {0};
        zt_baseed_insertactor(base);
        zt_tactor* actor = zt_base_getindexedactor(base, zt_base_getnbactor(base) - 1);
        EXPECT_EQ(at(actor), c.expected) << c.cursormode << " " << c.floory << " " << c.wallz;
    }
    ptr_tbaseed.cameraang[1] = 300;
    asked().answers = {0};
    zt_baseed_insertactor(base);
    zt_tactor* last = zt_base_getindexedactor(base, zt_base_getnbactor(base) - 1);
    EXPECT_EQ(last->firstang[0], 0);
    EXPECT_EQ(last->firstang[1], 300) << "new actors face the way the camera looks";
    EXPECT_EQ(last->firstang[2], 0);
    EXPECT_EQ(asked().titles.back(), "Select model");
}

// "Cursor cast" uses the ray alone: without contact nothing is found.
TEST_F(BaseedActor, CursorCastAndFloorUseTheRayAndTheSweepDown)
{
    float p[3] = {1, 2, 3};
    scenery() = {0.0f, 1e9f};
    EXPECT_FALSE(zt_baseedplacework::cursorcast(base, p));
    EXPECT_EQ(p[0], 1.0f);
    float y = 5;
    const float from[3] = {10, -50, 20};
    EXPECT_TRUE(zt_baseedplacework::findfloor(base, from, &y));
    EXPECT_EQ(y, 0.0f);
    scenery() = {1e9f, 500.0f};
    EXPECT_TRUE(zt_baseedplacework::cursorcast(base, p));
    EXPECT_EQ(p[2], 500.0f);
    EXPECT_FALSE(zt_baseedplacework::findfloor(base, from, &y));
}

// Names are the model's name with the first free number; a deleted number is taken again. A
// copy is named from its source's model, never from the source's own name.
TEST_F(BaseedActor, NewActorsTakeTheirModelsNameWithTheFirstFreeNumber)
{
    zt_base_insertmodel(base, "tree");
    zt_base_insertmodel(base, "man");
    for (int n = 0; n < 3; n++) {
        asked().answers = {0};
        zt_baseed_insertactor(base);
    }
    EXPECT_EQ(actornames(), (std::vector<std::string>{"tree0", "tree1", "tree2"}));
    EXPECT_EQ(asked().shown[0], (std::vector<std::string>{"tree", "man"}));
    zt_base_deleteactor(base, 1);
    asked().answers = {0};
    zt_baseed_insertactor(base);
    EXPECT_EQ(actornames().back(), "tree1");

    zt_base_insertactor(base, "hero", 1, 0, 0, 0, 0, 0, 0);
    zt_baseed_copyactor(base, zt_base_getnbactor(base) - 1);
    EXPECT_EQ(actornames().back(), "man0");
    zt_baseed_copyactor(base, 99);
    EXPECT_EQ(actornames().back(), "man0") << "an index naming no actor changes nothing";
}

TEST_F(BaseedActor, AModellessBaseShowsAnEmptyListAndInsertsNothing)
{
    asked().answers = {0};
    zt_baseed_insertactor(base);
    EXPECT_EQ(zt_base_getnbactor(base), 0);
    ASSERT_EQ(asked().shown.size(), 1u);
    EXPECT_TRUE(asked().shown[0].empty());
    zt_baseed_insertactor(nullptr);
    zt_baseed_deleteactor(nullptr);
}

// The list comes back after each deletion until it is cancelled; the base's camera survives and
// the remaining actors are shown again.
TEST_F(BaseedActor, DeleteAsksAgainUntilCancelled)
{
    populate({"m"}, {0, 0, 0, 0});
    for (int i = 0; i < 4; i++)
        zt_actor_setdisplayoff(zt_base_getindexedactor(base, i));
    zt_base_setcamerapos(base, 1, 2, 3);
    zt_base_setcameraang(base, 4, 5, 6);
    asked().answers = {1, 0};
    zt_baseed_deleteactor(base);
    EXPECT_EQ(actornames(), (std::vector<std::string>{"actor2", "actor3"}));
    EXPECT_EQ(asked().titles, (std::vector<std::string>(3, "Select actor to delete")));
    for (int i = 0; i < 2; i++)
        EXPECT_NE(zt_actor_getdisplaystate(zt_base_getindexedactor(base, i)), 0);
    float p[3];
    int32_t a[3];
    zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
    zt_base_getcameraang(base, &a[0], &a[1], &a[2]);
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(a[2], 6);
}

// Scattering: the entries' answers, the copies' names and their spread around the centre.
TEST_F(BaseedActor, ScatteredCopiesSpreadAroundTheCentre)
{
    populate({"rock"}, {0});
    zt_base_setname(base, "b");
    zt_sys_initrandom(7);
    scenery() = {0.0f, 1e9f};
    asked().values = {6, 50};
    asked().request = -1;
    zt_baseed_copymultipleactor(base, 0);
    EXPECT_EQ(asked().titles, (std::vector<std::string>{"Number of instances", "Duplication radius",
                                                        "Do you want to use collisions?"}));
    ASSERT_EQ(zt_base_getnbactor(base), 7) << "models without a cylinder overlap nothing";
    for (int i = 1; i < 7; i++) {
        zt_tactor* copy = zt_base_getindexedactor(base, i);
        EXPECT_EQ(actornames()[i], "rock" + std::to_string(i - 1));
        EXPECT_LE(std::abs(copy->firstpos[0]), 50.0f);
        EXPECT_LE(std::abs(copy->firstpos[1]), 50.0f) << "around the floor under the camera";
        EXPECT_LE(std::abs(copy->firstpos[2] - 2000.0f), 50.0f);
        EXPECT_EQ(copy->firstang[0], 0);
        EXPECT_EQ(copy->firstang[2], 0);
    }
}

// Scatter counts: with collisions every copy stands on the floor, or is dropped without one; a
// copy that overlaps an older one goes, the newest first.
TEST_F(BaseedActor, ScatterCountsWithCollisionsAndOverlaps)
{
    const struct
    {
        int count, radius;
        float floory, colradius;
        int kept;
    } cases[] = {{10, 1024, 1e9f, 0.0f, 0}, {5, 1, 0.0f, 2.0f, 1}, {4, 1000, 0.0f, 0.0f, 4}};
    for (const auto& c : cases) {
        while (zt_base_getnbmodel(base) > 0)
            zt_base_deletemodel(base, 0);
        populate({"bush"}, {});
        zt_base_insertactor(base, "far", 0, 100000, 0, 100000, 0, 0, 0);
        zt_model_setcolcylinder(zt_base_getindexedmodel(base, 0), 10.0f, c.colradius);
        scenery() = {c.floory, 1e9f};
        asked().values = {c.count, c.radius};
        asked().request = 0;
        zt_baseed_copymultipleactor(base, 0);
        ASSERT_EQ(zt_base_getnbactor(base), 1 + c.kept) << c.count;
        for (int i = 1; i <= c.kept; i++)
            EXPECT_EQ(zt_base_getindexedactor(base, i)->firstpos[1], c.floory);
        if (c.kept == 1) {
            EXPECT_EQ(actornames()[1], "bush0") << "the oldest copy stays";
        }
    }
}

// The user field: an edited field is attached; one emptied in the editor is removed.
TEST_F(BaseedActor, EditFieldAttachesOrDropsTheField)
{
    ttoolkit toolkit;
    populate({"m"}, {0});
    zt_baseed_actoreditfield(base, 0);
    zt_tactor* actor = zt_base_getindexedactor(base, 0);
    ASSERT_NE(zt_actor_getfield(actor), nullptr);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_actor_getfield(actor), "edited"), "1");
    asked().emptyfield = true;
    asked().answers = {0};
    zt_baseed_actoreditfield(base, -1);
    EXPECT_EQ(zt_actor_getfield(actor), nullptr);
    EXPECT_EQ(asked().titles.back(), "Select actor");
    EXPECT_EQ(asked().fields, 2);
}

TEST_F(BaseedActor, BindingsReportANullBaseAndPassTheIndex)
{
    zt_baseed_ginstall(nullptr);
    populate({"tree"}, {0});
    args(static_cast<const void*>(nullptr), 0);
    EXPECT_EQ(runint("zt_baseed_copyactor"), 0);
    EXPECT_TRUE(reported("zt_baseed"));
    args(static_cast<const void*>(base), 0);
    EXPECT_EQ(runint("zt_baseed_copyactor"), 0);
    EXPECT_EQ(actornames().back(), "tree0");
    asked().answers = {1};
    args(static_cast<const void*>(base));
    EXPECT_EQ(runint("zt_baseed_deleteactor"), 0);
    EXPECT_EQ(actornames(), (std::vector<std::string>{"actor0"}));
}

} // namespace
