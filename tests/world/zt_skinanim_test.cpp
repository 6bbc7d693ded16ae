// Skin levels of detail, welds, the animation table and the counter arithmetic.
#include <vector>

#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/world/zt_skintest.hpp"

namespace {

// The x positions of an object's keys: each key tells the frame it was made for.
std::vector<float> keys(const zt_tscn3d* scene, int32_t obj)
{
    // The test animations number their keys from a base value, so four keys with base 10 read as
    // 10, 11, 12, 13. Comparing this list shows both which frames are present and in which order.
    std::vector<float> out;
    const zt_tobj3d& o = scene->obj3d[obj];
    for (int32_t k = 0; k < o.nbquaternanim; k++)
        out.push_back(o.quaternanim[k].x);
    return out;
}

int32_t faces(const zt_tscn3d* scene)
{
    int32_t total = 0;
    // The null test has to stand before the read of nbobj3d. A level without a scene then counts
    // as zero faces.
    for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++)
        total += scene->obj3d[i].nbface;
    return total;
}

// ---------------------------------------------------------------------------------------------
// Counters and blends.

TEST_F(ZtSkinTest, InitanimGivesTheCounterOfTheFirstFrame)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "idle", {"body"}, 10);
    addanim(skin, "walk", {"body"}, 4);
    // The counter is the start frame times 65536 divided by the speed. "walk" starts at frame 10,
    // so at speed 256 it is 655360 / 256 = 2560, and at the morph speed of 512 it is 1280. An
    // index outside the table and a speed of zero both give 0.
    EXPECT_EQ(zt_skin_initanim(skin, 1), 2560u);
    EXPECT_EQ(zt_skin_initanim(skin, 0), 0u);
    EXPECT_EQ(zt_skin_initanim(skin, 2), 0u);
    skin->scn3d[0]->quaternspeed = 0;
    skin->scn3d[0]->morphspeed = 512;
    EXPECT_EQ(zt_skin_initanim(skin, 1), 1280u) << "the morph speed serves without a quaternion speed";
    skin->scn3d[0]->morphspeed = 0;
    EXPECT_EQ(zt_skin_initanim(skin, 1), 0u);
    zt_skin_free(world, skin);
}

// One frame per counter unit: animation 0 covers frames 0-4 (event 2), animation 1 frames 5-5
// (one frame, event 0), animation 2 frames 6-9 (event 3).
TEST_F(ZtSkinTest, UpdateanimKeepsTheCounterInsideItsAnimation)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "walk", {"body"}, 5);
    addanim(skin, "hop", {"body"}, 1);
    addanim(skin, "wave", {"body"}, 4);
    skin->anim[1].event = 0;
    skin->anim[2].event = 3;
    // At this speed the division by 65536 cancels out, so the counters in the table below can be
    // read directly as frame numbers.
    skin->scn3d[0]->quaternspeed = 65536;
    // In the result 2 means the event was reached and 4 that the animation passed its end, so 6 is
    // both. The loop is one frame shorter than the animation, because its last frame equals its
    // first. Animation 0 therefore turns 6 into 6 - 4 = 2, which is its event frame, and animation
    // 2 turns 9 into 9 - 3 = 6. An event is reported only when it lies after the previous counter,
    // so it does not repeat on the next update.
    const struct
    {
        int32_t anim;
        uint32_t previous;
        uint32_t counter;
        int flags;
        uint32_t after;
    } cases[] = {
        {0, 1, 2, 2, 2},    // the event frame is reached and the counter stays
        {0, 2, 3, 0, 3},    // inside, past the event
        {0, 3, 6, 6, 2},    // wraps over 4 frames onto the event frame
        {0, 3, 4, 4, 0},    // wraps onto the first frame, before the event
        {0, 0, 1, 0, 1},    // inside, before the event
        {1, 5, 5, 6, 5},    // one frame: always at its end, at its event
        {1, 5, 9, 6, 5},    // ... wherever the counter went
        {2, 0, 0, 0, 6},    // below the start: moved to it
        {2, 7, 8, 0, 8},    // inside
        {2, 7, 9, 4, 6},    // the last frame counts as the first: an event there is never reached
        {7, 0, 0, 0, 0},    // a bad index is taken as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << " " << c.previous << " -> " << c.counter);
        // The update writes the counter through the pointer, so each case works on its own copy
        // and the table stays constant.
        uint32_t counter = c.counter;
        EXPECT_EQ(zt_skin_updateanim(skin, c.anim, c.previous, &counter), c.flags);
        EXPECT_EQ(counter, c.after);
    }
    zt_skin_free(world, skin);
}

// Without a level-0 scene there is no speed: the counter is left as it came.
TEST_F(ZtSkinTest, UpdateanimWithoutLevelZeroLeavesTheCounter)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "walk", {"body"}, 5);
    zt_tskin* bare = zt_skin_new();
    // Cloning gives the bare skin a table entry without giving it a scene. Index 0 is therefore
    // valid, and the missing scene alone decides the result.
    zt_skin_cloneanim(skin, bare);
    ASSERT_EQ(bare->nbanim, 1);
    uint32_t counter = 12345;
    EXPECT_EQ(zt_skin_updateanim(bare, 0, 0, &counter), 0);
    EXPECT_EQ(counter, 12345u);
    // The clone is freed while its source still exists, since what it borrowed belongs to the
    // source.
    zt_skin_free(world, bare);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, BlendFactorsAndSourcesOfASwitch)
{
    zt_tskin* skin = skinof({"body"});
    for (const char* n : {"a", "b", "c", "d"})
        addanim(skin, n, {"body"}, 2);
    // Each animation gets its own index as blend value, so the pairs in the table name both the
    // animations and their blend values.
    for (int32_t k = 0; k < 4; k++)
        zt_skin_setanimblend(skin, k, k);
    const struct
    {
        int32_t from;
        int32_t to;
        float factor;
    } cases[] = {{0, 2, 0.75f}, {1, 3, 1.0f}, {0, 0, 0.0f}, {1, 0, 0.5f}, {2, 1, 0.75f}, {3, 0, 1.0f}, {0, 4, 0.0f}};
    // The larger of the two blend values decides, with 0, 1, 2 and 3 giving 0, 0.5, 0.75 and 1.
    // From 2 to 1 thus gives 0.75, the same as from 0 to 2. A target outside the table gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(zt_skin_initanimblend(skin, c.from, c.to), c.factor) << c.from << " -> " << c.to;

    zt_skin_setanimblendanim(skin, 2, 0);
    // A target with a link blends from the linked animation, here 0. A target without one blends
    // from the animation being left, here 1. For a target that cannot be looked up, or a null
    // skin, the target index itself comes back.
    EXPECT_EQ(zt_skin_initanimblendanim(skin, 1, 2), 0);
    EXPECT_EQ(zt_skin_initanimblendanim(skin, 1, 3), 1);
    EXPECT_EQ(zt_skin_initanimblendanim(skin, 1, 9), 9);
    EXPECT_EQ(zt_skin_initanimblendanim(nullptr, 1, 2), 2);

    // Only an index inside the table is kept as a link. With four animations 3 is the last valid
    // one, and 4 and -2 are stored as -1, which means no link.
    const struct
    {
        int32_t value;
        int32_t stored;
    } links[] = {{3, 3}, {-1, -1}, {0, 0}, {4, -1}, {-2, -1}};
    for (const auto& l : links) {
        zt_skin_setanimblendanim(skin, 1, l.value);
        EXPECT_EQ(zt_skin_getanimblendanim(skin, 1), l.stored) << l.value;
    }
    EXPECT_EQ(zt_skin_getanimblendanim(skin, 4), -1);
    EXPECT_EQ(zt_skin_getanimblendanim(nullptr, 0), -1);
    zt_skin_free(world, skin);
}

// ---------------------------------------------------------------------------------------------
// The table.

TEST_F(ZtSkinTest, InsertedAnimationsLieEndToEnd)
{
    zt_tskin* skin = skinof({"body", "arm"});
    addanim(skin, "walk", {"lvod0_body", "arm"}, 4);
    addanim(skin, "Wave", {"body", "weld0_arm"}, 5, 10.0f);
    ASSERT_EQ(zt_skin_getnbanim(skin), 2);
    EXPECT_EQ(zt_skin_getanimstart(skin, 1), 4);
    EXPECT_EQ(zt_skin_getanimsize(skin, 1), 5);
    // The event is set to the middle of the animation, 5 / 2 = 2, counted from its own start and
    // not from the start of the track.
    EXPECT_EQ(skin->anim[1].event, 2);
    EXPECT_EQ(zt_skin_getanimblendanim(skin, 1), -1);
    // All animations share one track per object. The table's start and size cut it up: frames 0 to
    // 3 are the first animation and frames 4 to 8 the second.
    EXPECT_EQ(keys(skin->scn3d[0], 0), (std::vector<float>{0, 1, 2, 3, 10, 11, 12, 13, 14}));
    EXPECT_EQ(keys(skin->scn3d[0], 1), keys(skin->scn3d[0], 0)) << "prefixed objects match by their names";
    EXPECT_EQ(skin->scn3d[0]->morphspeed, 0u);
    EXPECT_EQ(skin->scn3d[0]->quaternspeed, 256u);
    EXPECT_EQ(zt_skin_getnamedanim(skin, "wave"), 1);
    EXPECT_EQ(zt_skin_getnamedanim(skin, "WALK"), 0);
    EXPECT_EQ(zt_skin_getnamedanim(skin, "run"), -1);
    EXPECT_EQ(zt_skin_getnamedanim(nullptr, "walk"), -1);

    // Earlier output is dropped so that the warning found below can only come from the next
    // insertion.
    output().clear();
    addanim(skin, "pose", {"mrph0_body"}, 1);
    EXPECT_TRUE(output().printed("zt_skin_insertanim() warning, animation must have two frames or more!"));
    EXPECT_EQ(zt_skin_getanimsize(skin, 2), 1) << "inserted all the same";
    EXPECT_EQ(skin->scn3d[0]->quaternspeed, 0u) << "morph animations play by the morph speed";
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, ReplacingAnAnimationMovesTheOnesAfterIt)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "walk", {"body"}, 3);
    addanim(skin, "wave", {"body"}, 2, 10.0f);
    zt_skin_setanimblend(skin, 0, 3);
    zt_tscn3d* run = animation("lvod0_body", 5, 20.0f);
    zt_skin_replaceanim(skin, 0, run, "run");
    // The replacement copies the keys, so the source scene remains the caller's to free, and the
    // track checks below run after it is gone.
    zt_scn3d_free(run);
    EXPECT_STREQ(zt_skin_getanimname(skin, 0), "run");
    EXPECT_EQ(zt_skin_getanimsize(skin, 0), 5);
    // The event follows the new length, 5 / 2 = 2, while the blend value set before the
    // replacement is kept. The next animation starts two frames later, at 5 instead of 3.
    EXPECT_EQ(skin->anim[0].event, 2);
    EXPECT_EQ(zt_skin_getanimblend(skin, 0), 3);
    EXPECT_EQ(zt_skin_getanimstart(skin, 1), 5);
    EXPECT_EQ(keys(skin->scn3d[0], 0), (std::vector<float>{20, 21, 22, 23, 24, 10, 11}));
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, DeletingAnAnimationRenumbersTheBlendLinks)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "a", {"body"}, 3);
    addanim(skin, "b", {"body"}, 2, 10.0f);
    addanim(skin, "c", {"body"}, 4, 20.0f);
    zt_skin_setanimblendanim(skin, 0, 1);
    zt_skin_setanimblendanim(skin, 2, 1);
    zt_skin_setanimblendanim(skin, 1, 2);
    // This overwrites the link to 1 set above, so before the deletion animation 0 links to 2, 1
    // links to 2 and 2 links to 1. Removing 1 must lower links above it by one and reset links to
    // it to -1. The third animation itself moves to index 1, and its start drops from 5 to 3.
    zt_skin_setanimblendanim(skin, 0, 2);
    zt_skin_deleteanim(skin, 1);
    ASSERT_EQ(zt_skin_getnbanim(skin), 2);
    EXPECT_EQ(zt_skin_getanimblendanim(skin, 0), 1) << "a link to 2 moves to 1";
    EXPECT_EQ(zt_skin_getanimblendanim(skin, 1), -1) << "a link to the deleted one goes";
    EXPECT_EQ(zt_skin_getanimstart(skin, 1), 3);
    EXPECT_EQ(keys(skin->scn3d[0], 0), (std::vector<float>{0, 1, 2, 20, 21, 22, 23}));
    zt_skin_free(world, skin);
}

// Frame 0 stays, frame 1 goes, later frames are merged in pairs (the last one copied when a pair
// lacks its second frame).
TEST_F(ZtSkinTest, OptimizeHalvesTheFrames)
{
    // The first and the last frame survive in every row. Nine frames give 0, then 2.5, 4.5 and 6.5
    // from the pairs, then 8. Four frames leave just 0 and 3. The event is halved along with the
    // frames, 4 to 2 and 1 to 0, but an animation of one or two frames is left as it was, event
    // included.
    const struct
    {
        int32_t frames;
        std::vector<float> after;
        int32_t event;
    } cases[] = {
        {9, {0, 2.5f, 4.5f, 6.5f, 8}, 2},
        {4, {0, 3}, 1},
        {3, {0, 2}, 0},
        {2, {0, 1}, 1},
        {1, {0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        zt_tskin* skin = skinof({"body"});
        addanim(skin, "walk", {"body"}, c.frames);
        // The second animation is there to show the shift: its keys 100 and 101 must follow
        // directly after the shortened one, and its start must equal the new size.
        addanim(skin, "wave", {"body"}, 2, 100.0f);
        zt_skin_optimizeanim(skin, 0);
        std::vector<float> expected = c.after;
        expected.insert(expected.end(), {100, 101});
        EXPECT_EQ(zt_skin_getanimsize(skin, 0), int32_t(c.after.size()));
        EXPECT_EQ(skin->anim[0].event, c.event);
        EXPECT_EQ(zt_skin_getanimstart(skin, 1), int32_t(c.after.size()));
        EXPECT_EQ(keys(skin->scn3d[0], 0), expected);
        zt_skin_free(world, skin);
    }
}

// A start read from a file may lie before the tracks: nothing before them is touched.
TEST_F(ZtSkinTest, OptimizeOfAnAnimationBeforeTheTracksStaysInside)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "walk", {"body"}, 9);
    // With nine frames from -5 the animation claims frames -5 to 3, partly in front of the track.
    // The size in the table still shrinks from 9 to 5, and the first key must remain 0.
    skin->anim[0].start = -5;
    zt_skin_optimizeanim(skin, 0);
    EXPECT_EQ(zt_skin_getanimsize(skin, 0), 5);
    const std::vector<float> frames = keys(skin->scn3d[0], 0);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 0.0f);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, NamesAndFieldsOfTheTable)
{
    zt_tskin* skin = skinof({"body"});
    addanim(skin, "walk", {"body"}, 3);
    zt_skin_setanimname(skin, 0, "stroll");
    EXPECT_STREQ(zt_skin_getanimname(skin, 0), "stroll");
    EXPECT_EQ(zt_skin_getanimname(skin, 1), nullptr);
    zt_skin_setanimblend(skin, 0, 77);
    EXPECT_EQ(zt_skin_getanimblend(skin, 0), 77) << "any blend value is stored";
    // Reads outside the table or from a null skin answer with a neutral value, 0 for numbers and
    // null for a name.
    EXPECT_EQ(zt_skin_getanimstart(skin, -1), 0);
    EXPECT_EQ(zt_skin_getanimsize(nullptr, 0), 0);
    zt_skin_free(world, skin);
}

// ---------------------------------------------------------------------------------------------
// Sharing key tracks.

TEST_F(ZtSkinTest, CloneBorrowsTheSourceTracksUntilUndone)
{
    zt_tskin* source = skinof({"body", "arm"});
    addanim(source, "walk", {"body", "arm"}, 4);
    // The two skins share only "body". The source's "arm" has no partner and causes the warning,
    // while the clone's "tail" has no source track and ends up with none.
    zt_tskin* clone = skinof({"body", "tail"});
    addanim(clone, "own", {"body", "tail"}, 3);
    output().clear();
    zt_skin_cloneanim(source, clone);
    EXPECT_TRUE(output().printed("zt_skin_cloneanim() warning: object animation not found:"));
    EXPECT_TRUE(output().printed("arm"));
    EXPECT_EQ(clone->flag & ZT_SKIN_CLONEANIM, ZT_SKIN_CLONEANIM);
    EXPECT_EQ(clone->scn3d[0]->obj3d[0].quaternanim, source->scn3d[0]->obj3d[0].quaternanim);
    EXPECT_EQ(clone->scn3d[0]->obj3d[1].nbquaternanim, 0) << "the clone's own tracks went";
    EXPECT_EQ(clone->scn3d[0]->nbmaxanim, 4);
    ASSERT_EQ(zt_skin_getnbanim(clone), 1);
    EXPECT_STREQ(zt_skin_getanimname(clone, 0), "walk");

    // The tracks are the source's: the clone's table cannot change them.
    addanim(clone, "more", {"body"}, 3);
    // The insertion before this and the two calls here must all be refused while the tracks are
    // borrowed. Otherwise the clone would rewrite or free keys that the source still plays, which
    // the comparison of the source's keys would show.
    zt_skin_deleteanim(clone, 0);
    zt_skin_optimizeanim(clone, 0);
    EXPECT_EQ(zt_skin_getnbanim(clone), 1);
    EXPECT_EQ(keys(source->scn3d[0], 0), (std::vector<float>{0, 1, 2, 3}));

    zt_tskin* other = skinof({"body"});
    zt_skin_cloneanim(clone, other);
    EXPECT_EQ(other->flag, 0u) << "a clone is no source";
    zt_skin_free(world, other);

    zt_tskin* copy = zt_skin_copy(clone);
    EXPECT_EQ(copy->flag & ZT_SKIN_CLONEANIM, 0u) << "a copy owns its tracks";
    zt_skin_free(world, copy);

    // Undoing the clone drops the borrowed pointers and empties the table. The clone's own earlier
    // animation does not return, because cloning had already removed it.
    zt_skin_uncloneanim(clone);
    EXPECT_EQ(clone->flag, 0u);
    EXPECT_EQ(clone->scn3d[0]->obj3d[0].quaternanim, nullptr);
    EXPECT_EQ(clone->nbanim, 0);
    EXPECT_EQ(keys(source->scn3d[0], 0), (std::vector<float>{0, 1, 2, 3}));
    zt_skin_cloneanim(source, clone);
    // The flag is still set here, so the free has to let go of the borrowed tracks without
    // releasing them. The source is freed last.
    zt_skin_free(world, clone);
    EXPECT_EQ(keys(source->scn3d[0], 0), (std::vector<float>{0, 1, 2, 3})) << "freeing a clone leaves the source";
    zt_skin_free(world, source);
}

// ---------------------------------------------------------------------------------------------
// Levels of detail and welds.

TEST_F(ZtSkinTest, GeneratedLevelsHaveHalfAndAQuarterOfTheFaces)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createsphere(scene, "head", 16, 0, 7, 255, 200, 200, 200, 0, 0, 0, 10.0f);
    const int32_t total = faces(scene);
    ASSERT_EQ(total, 256);
    // The welding size is a setting of the whole engine, and generating levels changes it for a
    // time. A value left behind would alter the welds of later calls.
    const float weldingsize = zt_eng3d_getweldingsize();
    zt_tskin* skin = zt_skin_new();
    zt_skin_generatelod(skin, world, scene);
    EXPECT_EQ(zt_eng3d_getweldingsize(), weldingsize) << "the welding size comes back";
    ASSERT_NE(skin->scn3d[2], nullptr);
    EXPECT_EQ(faces(skin->scn3d[0]), total);
    // This lower bound keeps an empty level 1 from passing the limit below it. With 256 faces the
    // limits are 128 for level 1 and 64 for level 2.
    EXPECT_GT(faces(skin->scn3d[1]), 0);
    EXPECT_LE(faces(skin->scn3d[1]), total / 2);
    EXPECT_LE(faces(skin->scn3d[2]), total / 4);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        EXPECT_EQ(name(skin->scn3d[lod], 0), "head") << "names are kept";
    zt_skin_free(world, skin);
}

// Objects without a prefix are level-0 objects; a scene that names lower levels is split as it is.
TEST_F(ZtSkinTest, GenerateTakesAScenethatHoldsItsLevelsAsItIs)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_generatelod(skin, world, boxes({"body", "lvod1_body", "arm"}));
    ASSERT_NE(skin->scn3d[1], nullptr);
    ASSERT_EQ(skin->scn3d[0]->nbobj3d, 2);
    EXPECT_EQ(name(skin->scn3d[0], 0), "body");
    EXPECT_EQ(name(skin->scn3d[0], 1), "arm");
    ASSERT_EQ(skin->scn3d[1]->nbobj3d, 1);
    EXPECT_EQ(name(skin->scn3d[1], 0), "body");
    // One prefix for a lower level is enough to turn the reduction off, so level 2 stays empty
    // instead of being generated.
    EXPECT_EQ(skin->scn3d[2], nullptr);
    zt_skin_free(world, skin);

    // The function owns the scene from the moment of the call, even when it can do nothing with
    // it, so the test keeps no pointer to free. Without a world the skin is left empty.
    zt_skin_generatelod(nullptr, world, boxes({"body"})); // the scene is freed
    zt_skin_generatelod(skin = zt_skin_new(), nullptr, boxes({"body"}));
    EXPECT_EQ(skin->scn3d[0], nullptr);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, FreeingALevelMovesTheLevelsAbove)
{
    // The boxes stand two units apart, so the last two, at 6 and 8, touch. The weld prefix on the
    // last one gives level 2 its single weld, which must move down with the scene when level 1 is
    // freed.
    zt_tscn3d* scene = boxes({"lvod0_body", "lvod1_body", "lvod1_arm", "lvod2_body", "weld2_arm"}, 2.0f);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    addanim(skin, "walk", {"body"}, 4);
    ASSERT_EQ(zt_skin_getnbweld(skin, 2), 1);
    zt_tscn3d* level2 = skin->scn3d[2];
    zt_skin_freelod(world, skin, 1);
    EXPECT_EQ(skin->scn3d[1], level2);
    EXPECT_EQ(zt_skin_getnbweld(skin, 1), 1);
    EXPECT_EQ(skin->scn3d[2], nullptr);
    EXPECT_EQ(zt_skin_getnbweld(skin, 2), 0);

    // Level 0 hands its tracks to the level below, which takes its place; the table stays.
    zt_skin_clonelodanim(skin);
    // The pointer is noted before level 0 goes. Finding the same one afterwards shows that the
    // tracks changed owner and were neither freed nor copied.
    const zt_teng3dquatern* tracks = skin->scn3d[0]->obj3d[0].quaternanim;
    zt_skin_freelod(world, skin, 0);
    EXPECT_EQ(skin->scn3d[0], level2);
    EXPECT_EQ(skin->scn3d[0]->obj3d[0].quaternanim, tracks);
    EXPECT_EQ(keys(skin->scn3d[0], 0), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(zt_skin_getnbanim(skin), 1);
    EXPECT_EQ(skin->scn3d[1], nullptr);

    zt_skin_freelod(world, skin, 0);
    EXPECT_EQ(skin->scn3d[0], nullptr);
    EXPECT_EQ(zt_skin_getnbanim(skin), 0) << "without a level below, level 0 goes with everything";
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, WeldsAreMadeOnceAndDeletedByDestination)
{
    // body at 0, arm at 2 (touching), leg at 4 (touching the arm), far at 6 (touching the leg).
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, boxes({"body", "arm", "leg", "far"}, 2.0f));
    // Object 1 becomes the destination and each object it touches a source. Body is found first
    // and leg second, and since new welds go in front, leg ends up at index 0. The far box touches
    // only leg and gets no weld here.
    zt_skin_makeweld(skin, 0, 1, 0);
    ASSERT_EQ(zt_skin_getnbweld(skin, 0), 2);
    EXPECT_EQ(skin->weld[0][0].srcobj3d, 2) << "welds go in front";
    EXPECT_EQ(skin->weld[0][1].srcobj3d, 0);
    EXPECT_EQ(skin->weld[0][0].dstobj3d, 1);
    // The four shared corners; corners two units apart stay apart at welding size 1.
    EXPECT_EQ(zt_xarray_getnbcell(skin->weld[0][1].vertexlink), 4);
    zt_skin_makeweld(skin, 0, 1, 0);
    EXPECT_EQ(zt_skin_getnbweld(skin, 0), 2) << "a second call adds nothing";
    // Leg touches arm and far. The arm pair already has a weld in the other direction, so only the
    // one with far is added and the count goes from 2 to 3.
    zt_skin_makeweld(skin, 0, 2, 0);
    EXPECT_EQ(zt_skin_getnbweld(skin, 0), 3) << "the arm-leg pair is welded once already";
    // An object index past the four boxes and a level past the last one must both leave the welds
    // unchanged.
    zt_skin_makeweld(skin, 0, 9, 0);
    zt_skin_makeweld(skin, 3, 0, 0);
    EXPECT_EQ(zt_skin_getnbweld(skin, 0), 3);
    // Deleting by destination 1 removes both welds made for arm. The weld between leg and far has
    // destination 2 and is the one that stays.
    zt_skin_deleteweld(skin, 0, 1);
    ASSERT_EQ(zt_skin_getnbweld(skin, 0), 1);
    EXPECT_EQ(skin->weld[0][0].dstobj3d, 2);
    zt_skin_free(world, skin);
}

} // namespace
