// The level base handle class and the handles it hands out for the base's content.
#include <gtest/gtest.h>

#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

using BaseHandleTest = ZtBaseTest;

// Hands back a raw scene record holding one box named "body". The caller takes it over: the skin
// test wraps it in a zt_scn3d handle and passes it on, and nothing in this file frees it.
zt_tscn3d* box()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    return scene;
}

// Handle and record point at each other: getbaseclass() leads to the record and parentclass leads
// back. Freeing the record deletes the handle, while deleting the handle only clears parentclass,
// so the record outlives it.
TEST_F(BaseHandleTest, TheRecordOwnsItsHandle)
{
    zt_base* made = zt_base::newbase();
    ASSERT_NE(made, nullptr);
    zt_tbase* record = made->getbaseclass();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->parentclass, made);
    EXPECT_NE(made->getworld3d(), nullptr) << "a new base holds an empty world";
    made->free(); // the record's free callback deletes the handle; the fixture counts the blocks

    auto* handle = new zt_base(base);
    delete handle;
    EXPECT_EQ(base->parentclass, nullptr) << "the record forgets a handle deleted by its user";
    // Wrapping the same record a second time works because the deletion above left parentclass
    // null. The pointer need not be kept, since the record now holds it.
    new zt_base(base); // freed with the fixture's base
}

TEST_F(BaseHandleTest, LoadingGivesAHandleOnlyForABase)
{
    EXPECT_EQ(zt_base::load("absent.wld"), nullptr);
    const std::string junk = "not a world file";
    zt_filememory_directinstall(kMemoryFile, junk.data(), static_cast<int>(junk.size()));
    EXPECT_EQ(zt_base::load(kMemoryFile), nullptr) << "no handle is left behind (the blocks are counted)";
    // Releases the name so that the save below can create a fresh memory file under it.
    zt_filememory_uninstall(kMemoryFile);

    zt_base_setname(base, "stage");
    zt_filememory_directcreate(kMemoryFile);
    zt_base_save(base, kMemoryFile);
    zt_base* loaded = zt_base::load(kMemoryFile);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(zt_base_getname(loaded->getbaseclass()), "stage");
    EXPECT_EQ(loaded->getbaseclass()->parentclass, loaded);
    // The loaded base is a second record, separate from the fixture's, so the test has to free it;
    // its handle goes with it.
    loaded->free();
}

// The game installs the base, drives its frames and ends it through the handle.
TEST_F(BaseHandleTest, TheGameRunsALevelThroughTheHandle)
{
    zt_base* handle = new zt_base(base); // freed with the fixture's base
    handle->install();
    // The global holds the record, not the handle, so code that reads main_tbase reaches the
    // handle through parentclass.
    EXPECT_EQ(main_tbase, base);
    EXPECT_EQ(zt_base_isinstalled(base), 1);
    handle->startmanage();
    EXPECT_EQ(zt_base_ismanaging(base), 1);
    handle->endmanage();
    EXPECT_EQ(zt_base_ismanaging(base), 0);
    // With no quit code pending flush answers -1. A code is handed out once and then cleared, so
    // setting 3 gives the sequence -1, 3, -1.
    EXPECT_EQ(handle->flush(), -1);
    handle->setflagquit(3);
    EXPECT_EQ(handle->flush(), 3);
    EXPECT_EQ(handle->flush(), -1);
    handle->uninstall();
    EXPECT_EQ(main_tbase, nullptr);
    EXPECT_EQ(zt_base_isinstalled(base), 0);
}

TEST_F(BaseHandleTest, ModelHandlesAreMadeOnceAndAgainAfterAnInsertion)
{
    zt_base* handle = new zt_base(base);
    handle->insertmodel("first");
    handle->insertmodel("second");
    zt_model* second = handle->getnamedmodel("second");
    ASSERT_NE(second, nullptr);
    // The lookup ignores case, so "SECOND" finds the same cell and returns the handle already
    // stored in its parentclass.
    EXPECT_EQ(handle->getnamedmodel("SECOND"), second) << "made once";
    EXPECT_EQ(second->getbaseclass(), zt_base_getnamedmodel(base, "second"));
    EXPECT_EQ(handle->getmodelindex(second), 1);
    EXPECT_EQ(handle->getnamedmodel("absent"), nullptr);

    // From here on the old pointer in second must not be used; the handle has to be looked up
    // again by name.
    handle->insertmodel("third");
    EXPECT_EQ(base->model[1].parentclass, nullptr) << "the insertion dropped the handles";
    zt_model* again = handle->getnamedmodel("second");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getbaseclass(), &base->model[1]) << "the new handle wraps the moved cell";
    EXPECT_EQ(base->model[1].parentclass, again);
    // Removing cell 0 shifts the others down: "second" goes from 1 to 0 and "third" from 2 to 1.
    handle->deletemodel(0);
    EXPECT_EQ(handle->getmodelindex(handle->getnamedmodel("third")), 1);
}

TEST_F(BaseHandleTest, ActorLightMaterialAndWorldHandlesAreMadeOnce)
{
    zt_base* handle = new zt_base(base);
    handle->insertmodel("dancer");
    handle->insertactor("one", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    handle->insertactor("two", 0, 1.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_actor* two = handle->getnamedactor("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(handle->getnamedactor("two"), two);
    EXPECT_EQ(two->getbaseclass(), &base->actor[1]);
    EXPECT_EQ(handle->getactorindex(two), 1);
    EXPECT_EQ(handle->getnamedactor("absent"), nullptr);

    // Inserted through the record's own function, the light is still counted by the handle and
    // gets its wrapper when getindexedlight first asks for it.
    zt_base_insertlight(base, "sun");
    EXPECT_EQ(handle->getnblight(), 1);
    zt_light* sun = handle->getindexedlight(0);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(handle->getindexedlight(0), sun);
    EXPECT_EQ(sun->getbaseclass(), &base->light[0]);
    // With one light the only valid index is 0; one past the end answers null instead of making a
    // handle.
    EXPECT_EQ(handle->getindexedlight(1), nullptr);

    zt_bitmap* picture = zt_bitmap::create("wall", 8, 8, 32);
    handle->insertbitmap(picture);
    EXPECT_EQ(handle->getbitmapindex(picture), 0);
    zt_material3d* material = handle->getindexedbitmapmaterial3d(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(handle->getindexedbitmapmaterial3d(0), material);
    // The bitmap list stores pointers to materials, so the entry itself is compared, where actors
    // and lights are compared by the address of their cell.
    EXPECT_EQ(material->getbaseclass(), base->bitmap[0]);
    EXPECT_EQ(handle->getindexedbitmapmaterial3d(1), nullptr);

    zt_world3d* world = handle->getworld3d();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(handle->getworld3d(), world);
    EXPECT_EQ(world->getbaseclass(), base->world3d);
}

TEST_F(BaseHandleTest, AnotherWorldComesThroughItsHandle)
{
    zt_base* handle = new zt_base(base);
    zt_world3d* world = zt_world3d::createemptyworld3d();
    ASSERT_NE(world, nullptr);
    handle->insertworld3d(world);
    EXPECT_EQ(handle->getworld3d(), world);
    // A null world is ignored and the one inserted before stays in place.
    handle->insertworld3d(nullptr);
    EXPECT_EQ(base->world3d, world->getbaseclass());
}

TEST_F(BaseHandleTest, ModelHandlesLoadModelsAndTakeSkins)
{
    zt_base* handle = new zt_base(base);
    handle->insertmodel("dancer");
    zt_model* model = handle->getnamedmodel("dancer");
    model->insertskin(handle, new zt_scn3d(box()));
    ASSERT_NE(zt_skin_getscn3d(base->model[0].skin, 0), nullptr);
    model->insertskin(nullptr, nullptr); // reported, nothing done

    zt_filememory_directcreate("dancer.mdl");
    zt_model_save(&base->model[0], "dancer.mdl");
    zt_model* loaded = zt_model::load(handle, "dancer.mdl"); // read over the model of that name
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getbaseclass(), &base->model[0]);
    EXPECT_EQ(base->model[0].parentclass, loaded);
    // The file's model is also named "dancer", so it replaces cell 0 and the count stays at 1
    // instead of growing to 2.
    EXPECT_EQ(zt_base_getnbmodel(base), 1);
    EXPECT_NE(zt_skin_getscn3d(base->model[0].skin, 0), nullptr);
    // The file still exists here, so the null result comes from the missing base; after the
    // uninstall below it is the other way round.
    EXPECT_EQ(zt_model::load(nullptr, "dancer.mdl"), nullptr);
    zt_filememory_uninstall("dancer.mdl");
    EXPECT_EQ(zt_model::load(handle, "dancer.mdl"), nullptr) << "a missing file";
}

} // namespace
