// The world builder's content lent to a level base while the editor view is installed, and its
// lights exported into the base.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_wbuildertest.hpp"

namespace {

// Builds a small world in the world builder's record, hands it to a level base and checks what the
// base then holds. The helpers fill the record: scene() makes a model, bank() stores the models
// and grid() lays out the blocks whose slots refer to them by index. Installing the display
// appends the models behind the base's own and adds actors for the filled slot and the instance;
// uninstalling must leave the base as it was. The export test instead copies lights into the base,
// from the record and from objects inside placed models.
class ZtWbuilderView : public ZtWbuilderTest
{
protected:
    void SetUp() override
    {
        ZtWbuilderTest::SetUp();
        // Created after the inherited SetUp has counted the blocks, so TearDown frees it before
        // that count is compared.
        base = zt_base_new();
    }
    void TearDown() override
    {
        zt_base_free(base);
        ZtWbuilderTest::TearDown();
    }

    // A bank scene holding one flat box of radius 40 centred at height y.
    static zt_tscn3d* scene(const char* name, float y)
    {
        zt_tscn3d* s = zt_scn3d_new();
        zt_str_copy(s->name, name);
        // The sizes 24, 32 and 0 give the radius: the square root of 576 + 1024 is 40.
        zt_scn3d_createbox(s, "box", 0, 2, 255, 255, 255, 255, 0, y, 0, 24, 32, 0);
        return s;
    }
    static void bank(std::initializer_list<zt_tscn3d*> scenes)
    {
        // The bank takes the scenes over: the tests do not free them, and the block check after
        // the record is uninstalled would report any that stayed.
        zt_array_create(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, int(scenes.size()), "test", 1);
        int i = 0;
        for (zt_tscn3d* s : scenes)
            ptr_twbuilder.models[i++] = s;
    }
    static zt_twbuilderblock* grid(int gridx, int gridy, float blocksize)
    {
        ptr_twbuilder.gridx = gridx;
        ptr_twbuilder.gridy = gridy;
        ptr_twbuilder.blocksize = blocksize;
        ptr_twbuilder.blocks = static_cast<zt_twbuilderblock*>(
            zt_mem_clearallocdebug(unsigned(gridx * gridy * sizeof(zt_twbuilderblock)), "test", 1));
        // The blocks come zeroed, and 0 is a valid model index, so without this loop every slot
        // would refer to the first model. -1 marks a slot as empty.
        for (int i = 0; i < gridx * gridy; i++)
            for (int32_t& m : ptr_twbuilder.blocks[i].slotmodel)
                m = -1;
        return ptr_twbuilder.blocks;
    }

    zt_tbase* base = nullptr;
};

TEST_F(ZtWbuilderView, InstallLendsModelsActorsAndMaterialsAndUninstallTakesThemBack)
{
    // Five models of the base's own push the lent ones to indexes 5, 6 and 7, so a bank index used
    // without that shift would find the wrong model.
    for (int i = 0; i < 5; i++)
        zt_base_insertmodel(base, ("own" + std::to_string(i)).c_str());
    bank({scene("low", 10.0f), scene("high", 30.0f), scene("third", 0.0f)});
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    ptr_twbuilder.pos[0] = 100, ptr_twbuilder.pos[1] = 50, ptr_twbuilder.pos[2] = -10;
    zt_twbuilderblock* blocks = grid(2, 1, 256.0f);
    blocks[1].floorlevel = 8;
    // The bank holds one bitmap, so texture 0 exists while texture 1, given to the other block,
    // lies outside it.
    blocks[1].floortexture = 0;
    blocks[0].floortexture = 1;
    // Bank model 1 is "high", which the base will hold at 5 + 1 = 6.
    blocks[1].slotmodel[2] = 1;
    blocks[1].slotdx[2] = 1, blocks[1].slotdy[2] = 2, blocks[1].slotdz[2] = 3, blocks[1].slotay[2] = 2048;
    zt_array_create(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, 1, "test", 1);
    ptr_twbuilder.bitmaps[0] = zt_bitmap_create("stone", 8, 8, 32);
    ptr_twbuilder.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), "test", 1);
    auto* instance = static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, "t", 1));
    zt_str_copy(instance->name, "statue");
    instance->model = 2;
    instance->pos[1] = 7.0f;
    // Actor indexes below are counted from this number, so the checks do not depend on what a new
    // base contains.
    const int actors = zt_base_getnbactor(base);

    zt_wbuilder_installdisplay(base);
    EXPECT_EQ(zt_baseed_geteditmode(), 1) << "the editor view shows the base";
    EXPECT_EQ(ptr_twbuilder.firstmodel, 5);
    ASSERT_EQ(zt_base_getnbmodel(base), 8);
    EXPECT_STREQ(zt_base_getindexedmodel(base, 6)->name, "high");
    const struct
    {
        int model;
        bool mirror;
        // Both boxes have radius 40. The one centred at height 10 gets a mirrored cylinder of
        // height 40, the one at height 30 an unmirrored one of height 80.
        float height, radius;
    } cylinders[] = {{5, true, 40.0f, 40.0f}, {6, false, 80.0f, 40.0f}};
    for (const auto& c : cylinders) {
        SCOPED_TRACE(c.model);
        zt_tmodel* model = zt_base_getindexedmodel(base, c.model);
        float height = 0, radius = 0;
        zt_model_getcolcylinder(model, &height, &radius);
        EXPECT_EQ(zt_model_getflagmirrorcolcylinder(model) != 0, c.mirror);
        EXPECT_FLOAT_EQ(height, c.height);
        EXPECT_FLOAT_EQ(radius, c.radius);
    }
    // One actor comes from the single filled slot and one from the instance, in that order; empty
    // slots add none.
    ASSERT_EQ(zt_base_getnbactor(base), actors + 2);
    zt_tactor* placed = zt_base_getindexedactor(base, actors);
    EXPECT_EQ(zt_actor_getmodelindex(placed), 6);
    float x = 0, y = 0, z = 0;
    zt_actor_getfirstpos(placed, &x, &y, &z);
    // Block 1 is the second column of the first row: 256 for the column, 100 for the world's
    // position and 1 for the slot's offset make 357.
    EXPECT_EQ(x, 256.0f + 101.0f);
    EXPECT_EQ(y, 52.0f - 256.0f) << "floor level 8 lowers the model by one block";
    // The first row adds nothing, so this is the world's -10 plus the slot's 3.
    EXPECT_EQ(z, -7.0f);
    EXPECT_EQ(zt_actor_getmodelindex(zt_base_getindexedactor(base, actors + 1)), 7);
    // The instance remembers the index of the actor that shows it.
    EXPECT_EQ(instance->actor, actors + 1);
    const int32_t material = blocks[1].floormaterial;
    zt_tworld3d* world = zt_base_getworld3d(base);
    // The index is checked against the world's range first, because the lookup below uses it
    // directly.
    ASSERT_GE(material, 0);
    ASSERT_LT(material, zt_world3d_getnbmaterial3d(world));
    EXPECT_STREQ(zt_material3d_getbitmap(zt_world3d_getindexedmaterial3d(world, material))->name, "stone");
    EXPECT_EQ(blocks[0].floormaterial, 0) << "a texture outside the bank gets no material";

    zt_wbuilder_uninstalldisplay(base);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_EQ(zt_base_getnbmodel(base), 5);
    // The count alone could hide a wrong removal; finding "own4" still last shows that the base's
    // own models stayed.
    EXPECT_STREQ(zt_base_getindexedmodel(base, 4)->name, "own4");
    EXPECT_EQ(zt_base_getnbactor(base), actors);
}

TEST_F(ZtWbuilderView, OutsideEditionModeNothingIsLent)
{
    bank({scene("low", 10.0f)});
    // A filled slot and a model are present, so there is something to lend and only the missing
    // edition flag holds it back.
    grid(1, 1, 64.0f)->slotmodel[0] = 0;
    zt_base_insertmodel(base, "own");
    zt_wbuilder_installdisplay(base);
    EXPECT_EQ(zt_base_getnbmodel(base), 1);
    EXPECT_EQ(zt_base_getnbactor(base), 0);
    // Uninstalling after an install that lent nothing must not take the base's own model away.
    zt_wbuilder_uninstalldisplay(base);
    EXPECT_EQ(zt_base_getnbmodel(base), 1);
}

// Two world builder lights and one placed model holding light objects export in that order,
// numbered on; only objects whose name begins with "light_", in any case, are lights.
TEST_F(ZtWbuilderView, LightExportNumbersWorldBuilderAndModelLights)
{
    zt_array_create(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, 2, "test", 1);
    zt_str_copy(ptr_twbuilder.lights[0].name, "a");
    ptr_twbuilder.lights[0].flag = ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW;
    ptr_twbuilder.lights[0].radius = 250.0f;
    ptr_twbuilder.lights[0].firstpos[2] = 9.0f;
    ptr_twbuilder.lights[0].color[1] = 200;
    zt_str_copy(ptr_twbuilder.lights[1].name, "b");
    // A disabled light is exported too and keeps its flag.
    ptr_twbuilder.lights[1].flag = ZT_LIGHT_FLAGDISABLED | ZT_LIGHT_FLAGACTOR;
    zt_tscn3d* lamps = zt_scn3d_new();
    zt_scn3d_createbox(lamps, "light_lamp", 0, 2, 255, 10, 20, 30, 0, 0, 0, 1, 1, 1);
    // This name lacks the underscore and the next one the "t", so both are passed over. They use
    // up no number either: "LIGHT_red" follows "light_lamp" directly, as 3 after 2.
    zt_scn3d_createbox(lamps, "light", 0, 2, 255, 10, 20, 30, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(lamps, "ligh_x", 0, 2, 255, 10, 20, 30, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(lamps, "LIGHT_red", 0, 2, 255, 255, 0, 0, 0, 0, 0, 1, 1, 1);
    bank({lamps});
    zt_twbuilderblock* blocks = grid(2, 2, 128.0f);
    // In a grid two blocks wide, block 3 is column 1 of row 1. With blocks of 128 its lights stand
    // at x 128 and z 128, and floor level 8 lowers them by one block to y -128.
    blocks[3].slotmodel[1] = 0;
    blocks[3].floorlevel = 8;
    // Drops earlier output, so the printed() checks can match only what the export writes.
    output().clear();

    zt_wbuilder_lightexport(base);
    EXPECT_EQ(consols(), 1) << "the console window opens at the end";
    ASSERT_EQ(zt_base_getnblight(base), 4);
    const char* names[] = {"a_0", "b_1", "light_lamp_2", "LIGHT_red_3"};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(zt_base_getindexedlight(base, i)->name, names[i]);
        EXPECT_TRUE(output().printed(names[i]));
    }
    EXPECT_TRUE(output().printed("Exporting dynamic lights..."));
    EXPECT_TRUE(output().printed("Done."));
    const zt_tlight* a = zt_base_getindexedlight(base, 0);
    // The mask compares just the low four bits and leaves any higher flag of the exported light
    // out of the test.
    EXPECT_EQ(a->flag & 15, ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW);
    EXPECT_EQ(a->radius, 250.0f);
    EXPECT_EQ(a->firstpos[2], 9.0f);
    EXPECT_EQ(a->color[1], 200);
    EXPECT_EQ(zt_base_getindexedlight(base, 1)->flag & 15, ZT_LIGHT_FLAGDISABLED | ZT_LIGHT_FLAGACTOR);
    for (int i = 2; i < 4; i++) {
        const zt_tlight* light = zt_base_getindexedlight(base, i);
        EXPECT_EQ(light->flag & 15, ZT_LIGHT_FLAGACTOR) << "model lights light actors only";
        EXPECT_FLOAT_EQ(light->firstpos[0], 128.0f);
        EXPECT_FLOAT_EQ(light->firstpos[1], -128.0f);
        EXPECT_FLOAT_EQ(light->pos[2], 128.0f);
        EXPECT_GT(light->radius, 0.0f);
    }
    // A model light takes its colour from its box: the red, green and blue given to createbox
    // arrive in color[1] to color[3].
    EXPECT_EQ(zt_base_getindexedlight(base, 3)->color[1], 255);
    EXPECT_EQ(zt_base_getindexedlight(base, 2)->color[3], 30);
}

} // namespace
