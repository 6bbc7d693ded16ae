// Level base content tools: another world, the script blob, animation thinning, texture
// shrinking and import, and the rebuilding of model geometry.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

// A scene of one box named "body"; with frames, that many keys.
zt_tscn3d* body(int32_t frames = 0)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, 0);
    for (int32_t k = 0; k < frames; k++) {
        // The first component counts up with k, so no two keys of a scene are equal.
        const zt_teng3dquatern key = {float(k), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        zt_obj3d_insertquaternanim(obj, obj->nbquaternanim, &key);
    }
    // This has to follow the loop, because keys inserted later would not be reflected in the
    // scene's animation count.
    zt_scn3d_updatenbmaxanim(scene);
    return scene;
}

// Adds a ready-made model to the base fixture. Tests that loop over cases delete the model at the
// end of each round, so the next one is again at index 0 and can reuse the name.
class BaseToolsTest : public ZtBaseTest
{
protected:
    // A model of that name with a skin of one box and animations of those frame counts.
    zt_tmodel* skinned(const char* name, std::initializer_list<int32_t> frames = {})
    {
        zt_base_insertmodel(base, name);
        zt_tmodel* model = zt_base_getnamedmodel(base, name);
        // The skin goes in before the animations, which are later counted and read through
        // model->skin. They take their index from the order given, so frames {2, 10, 12} make
        // animation 2 the one of 12 frames.
        zt_model_insertskin(base, model, body());
        int n = 0;
        for (int32_t count : frames)
            zt_model_insertanim(model, body(count), ("anim" + std::to_string(n++)).c_str());
        return model;
    }
};

TEST_F(BaseToolsTest, AnotherWorldReplacesTheOldOneAndKeepsTheSkins)
{
    zt_tmodel* model = skinned("dancer", {4});
    // This pointer is only compared after the swap and never followed, since the old skin goes
    // with the old world.
    const zt_tskin* before = model->skin;
    zt_tworld3d* world = zt_world3d_createemptyworld3d();
    zt_base_insertworld3d(base, world);
    EXPECT_EQ(base->world3d, world);
    EXPECT_EQ(zt_world3d_getuserptr(world), base);
    ASSERT_NE(model->skin, nullptr);
    EXPECT_NE(model->skin, before) << "the skin is a copy made before the old world went";
    EXPECT_EQ(zt_skin_getnbanim(model->skin), 1);
    EXPECT_EQ(zt_skin_getanimsize(model->skin, 0), 4);
    EXPECT_NE(zt_skin_getscn3d(model->skin, 0), nullptr);
    // The fixture frees the base, and the blocks it counts show the old world was freed.
}

TEST_F(BaseToolsTest, NoWorldOrItsOwnWorldChangesNothing)
{
    zt_tmodel* model = skinned("dancer");
    const zt_tskin* skin = model->skin;
    zt_tworld3d* world = base->world3d;
    // The cast gives both list entries one type. Handing a base its own world is the risky case:
    // treating it as a new one would free the very world that is to be kept.
    for (zt_tworld3d* given : {static_cast<zt_tworld3d*>(nullptr), world}) {
        zt_base_insertworld3d(base, given);
        EXPECT_EQ(base->world3d, world);
        EXPECT_EQ(model->skin, skin);
    }
    EXPECT_EQ(zt_world3d_getuserptr(base->world3d), base) << "the world is still whole";
    zt_tworld3d* other = zt_world3d_createemptyworld3d();
    // A null base does not take the world over, so the test still owns it and frees it itself.
    zt_base_insertworld3d(nullptr, other);
    zt_world3d_free(other);
}

TEST_F(BaseToolsTest, AWorldOnlyBaseSwapsTheWorlds)
{
    zt_tworld3d* world = zt_world3d_createemptyworld3d();
    // With no models there are no skins to copy, so this covers the swap alone.
    zt_base_insertworld3d(base, world);
    EXPECT_EQ(base->world3d, world);
}

TEST_F(BaseToolsTest, TheScriptBlobIsTheBasesAndFreedWithIt)
{
    // Both out-values start as something other than the expected answer, so 0 and null must have
    // been written by the call.
    int32_t size = -1;
    void* data = &size;
    zt_base_getvez(base, &size, &data);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr) << "a base without scripts";

    // The blob comes from the engine's allocator because the base takes it over in zt_base_setvez
    // and frees it; freeing it here as well would be a double free.
    void* blob = zt_mem_allocdebug(16, "test", __LINE__);
    zt_base_setvez(base, 16, blob);
    zt_base_getvez(base, &size, &data);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(data, blob);
    zt_base_getvez(nullptr, &size, &data);
    zt_base_setvez(nullptr, 4, nullptr);
    EXPECT_EQ(size, 16) << "a null base answers nothing";
    // The fixture frees the base; the block count shows the blob went with it.
}

TEST_F(BaseToolsTest, OnlyAnimationsLongerThanTheMinimumAreThinned)
{
    struct Case
    {
        int32_t minimum;
        std::initializer_list<int32_t> frames;
        std::initializer_list<int32_t> after;
        bool halved;
    };
    // With a minimum of 10, animations of 2 and 10 frames stay and 12 becomes 6. With a minimum of
    // 0, 4 becomes 2 but the 2 frames stay, although they are above the minimum.
    const Case cases[] = {
        {10, {2, 10, 12}, {2, 10, 6}, true},
        {10, {2, 9, 10}, {2, 9, 10}, false},
        {0, {2, 4}, {2, 2}, true},
    };
    for (const Case& c : cases) {
        zt_tmodel* model = skinned("dancer", c.frames);
        zt_tscn3d* scene = zt_skin_getscn3d(model->skin, 0);
        zt_scn3d_setcameraspeed(scene, 512);
        zt_scn3d_setquaternspeed(scene, 256);
        zt_scn3d_setmorphspeed(scene, 128);
        // The counter runs on through all the cases, so each round compares with its own starting
        // value.
        const int windows = consolwindows();
        zt_base_optimizeanim(base, c.minimum);
        int a = 0;
        for (int32_t size : c.after)
            EXPECT_EQ(zt_skin_getanimsize(model->skin, a++), size) << "minimum " << c.minimum;
        // A thinned animation has half the keys, and the speeds are halved with it: 512, 256 and
        // 128 become 256, 128 and 64. When nothing was thinned they stay.
        const uint32_t shift = c.halved ? 1 : 0;
        EXPECT_EQ(zt_scn3d_getcameraspeed(scene), 512u >> shift) << "minimum " << c.minimum;
        EXPECT_EQ(zt_scn3d_getquaternspeed(scene), 256u >> shift);
        EXPECT_EQ(zt_scn3d_getmorphspeed(scene), 128u >> shift);
        EXPECT_EQ(consolwindows(), windows + 1) << "the console opens once done";
        zt_base_deletemodel(base, 0);
    }
}

TEST_F(BaseToolsTest, ModelGeometryIsRebuiltWithTheFlagsOfTheModel)
{
    struct Case
    {
        uint32_t modelflag;
        uint32_t sceneflag;
    };
    const Case cases[] = {
        {0, 2},
        {ZT_MODEL_FLAGDYNAMICGEOM, 6 | 8},
        {ZT_MODEL_FLAGNOSTATICGEOM, 6},
    };
    for (const Case& c : cases) {
        zt_tmodel* model = skinned("dancer");
        model->flag = c.modelflag;
        zt_tscn3d* scene = zt_skin_getscn3d(model->skin, 0);
        ASSERT_EQ(zt_skin_getnbweld(model->skin, 0), 0);
        // None of these bits is in an expected result, which shows that the flags are replaced and
        // not merely added to.
        zt_scn3d_setflag(scene, 0xFFFF0001u);
        zt_base_generategeom(base, ZT_GEOM_TRIANGLE);
        EXPECT_EQ(zt_scn3d_getflag(scene), c.sceneflag) << "model flag " << c.modelflag;
        EXPECT_NE(zt_scn3d_getgeom(scene), nullptr);
        // The second call finds geometry already in place and so covers its replacement. The
        // fixture's block count would show the first one if it had been left behind.
        zt_base_generategeom(base, ZT_GEOM_TRIANGLE);
        EXPECT_NE(zt_scn3d_getgeom(scene), nullptr) << "the old geometry is freed, a new one made";
        zt_base_deletemodel(base, 0);
    }
}

// The material check that follows squares every picture at its smaller side.
TEST_F(BaseToolsTest, TexturesWiderThanTheLimitBecomeSquare)
{
    struct Case
    {
        int sizex, sizey, maxsize;
        int wantx, wanty;
    };
    // A picture at the limit stays, and one below it is not enlarged: 16 by 16 with a limit of 32
    // keeps its size.
    const Case cases[] = {
        {64, 64, 64, 64, 64},
        {128, 128, 64, 64, 64},
        {128, 256, 64, 64, 64},
        {16, 16, 32, 16, 16},
    };
    for (const Case& c : cases) {
        zt_base_insertbitmap(base, zt_bitmap_create("wall", c.sizex, c.sizey, 32));
        zt_base_optimizetexture(base, c.maxsize, 256);
        // The picture is fetched again by index, so the check holds whether the tool resizes it in
        // place or puts another in its slot.
        const zt_tbitmap* bitmap = zt_base_getindexedbitmap(base, 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->sizex, c.wantx) << c.sizex << " wide, limit " << c.maxsize;
        EXPECT_EQ(bitmap->sizey, c.wanty) << c.sizex << " wide, limit " << c.maxsize;
        zt_base_freebitmap(base);
    }
}

TEST_F(BaseToolsTest, ATextureWithoutFileStaysAsItWas)
{
    zt_tbitmap* picture = zt_bitmap_create("absent.bmp", 8, 8, 32);
    zt_base_insertbitmap(base, picture);
    for (const char* directory : {"", "textures"}) {
        zt_base_importtexture(base, directory);
        // Comparing pointers shows that the picture was not exchanged for another of the same
        // size.
        EXPECT_EQ(zt_base_getindexedbitmap(base, 0), picture);
        EXPECT_EQ(picture->sizex, 8);
    }
}

} // namespace
