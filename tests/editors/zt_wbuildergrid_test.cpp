// The world builder's commands on its grid and banks: a new grid (and one too large refused),
// the repair of indices, the block map from a picture, the banks' deletions renumbering what
// follows them, and the window's file commands with their backup.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_wbuildertest.hpp"

namespace {

// Adds scripted dialogs to the parent fixture. The two window callbacks take their replies from
// `answers` and `files` and note each title in `asked`, so a test queues its replies, calls a
// command and then checks both the questions and the resulting `ptr_twbuilder`.
class ZtWbuilderGrid : public ZtWbuilderTest
{
protected:
    void SetUp() override
    {
        ZtWbuilderTest::SetUp();
        // The queues are static and outlive a test, so replies that an earlier one did not use up
        // must go.
        answers().clear();
        files().clear();
        // Stands in for the number dialog: parameter 0 is the title and parameter 1 the value
        // being edited. With no answer queued the value is left as it is, which is how a test
        // accepts the default. The plus sign turns the lambda into a plain function pointer.
        zt_plugin_callbackinsert(
            "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                asked().push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                if (!answers().empty()) {
                    zt_plugin_callbacksetintparameter(1, answers().front());
                    answers().erase(answers().begin());
                }
                return 0;
            });
        zt_plugin_callbackinsert(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                asked().push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                // An empty queue acts as a cancelled selector: the name buffer, parameter 2,
                // becomes empty and the callback returns 0 instead of 1.
                const std::string name = files().empty() ? "" : files().front();
                if (!files().empty())
                    files().erase(files().begin());
                zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), name.c_str());
                return name.empty() ? 0 : 1;
            });
        asked().clear();
        measureblocks();
    }
    // The number dialogs' answers in turn, then their start values; the file selector's names.
    static std::vector<int>& answers()
    {
        // Held in a static function because the callbacks are lambdas without captures and cannot
        // reach a member of the fixture.
        static std::vector<int> a;
        return a;
    }
    static std::vector<std::string>& files()
    {
        static std::vector<std::string> f;
        return f;
    }
    static std::vector<std::string>& asked()
    {
        static std::vector<std::string> t;
        return t;
    }
    static zt_twbuilderblock& block(int x, int y) { return ptr_twbuilder.blocks[x + ptr_twbuilder.gridx * y]; }
    static void textures(int n)
    {
        zt_array_create(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, n, "test", 1);
        // The names t0, t1 and so on matter: the import test expects the file name to be built
        // from them.
        for (int i = 0; i < n; i++)
            ptr_twbuilder.bitmaps[i] = zt_bitmap_create(("t" + std::to_string(i)).c_str(), 8, 8, 24);
    }
    static void models(int n)
    {
        zt_array_create(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, n, "test", 1);
        for (int i = 0; i < n; i++) {
            ptr_twbuilder.models[i] = zt_scn3d_new();
            zt_str_copy(ptr_twbuilder.models[i]->name, ("m" + std::to_string(i)).c_str());
        }
    }
    // Needs the instance array to exist already, so tests call zt_wbuilder_new before it.
    static void instance(int model)
    {
        auto* i = static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, "t", 1));
        i->model = model;
    }
    // Files that the commands write under bare names such as level.wbr are read back through this
    // folder.
    zt_testfolder mFolder;
};

TEST_F(ZtWbuilderGrid, NewMakesAnEmptyGridInEditionMode)
{
    // The answers are used up in the order of the questions: columns, rows, block size.
    answers() = {4, 3, 128};
    zt_wbuilder_new();
    EXPECT_EQ(asked(), (std::vector<std::string>{"Grid block x", "Grid block y", "Grid block size"}));
    EXPECT_EQ(ptr_twbuilder.flags, ZT_WBUILDER_EDITION);
    EXPECT_EQ(ptr_twbuilder.gridx, 4);
    EXPECT_EQ(ptr_twbuilder.gridy, 3);
    EXPECT_EQ(ptr_twbuilder.blocksize, 128.0f);
    // Block (3, 2) is the last of the twelve, index 3 + 4 * 2 = 11, so its defaults show that the
    // whole grid was set up. Its slots hold -1, as 0 would be the first model.
    EXPECT_EQ(block(3, 2).collisionid, 1);
    EXPECT_EQ((std::vector<int32_t>(block(3, 2).slotmodel, block(3, 2).slotmodel + 4)), std::vector<int32_t>(4, -1));
    EXPECT_EQ(block(3, 2).floorlevel, 0);
    EXPECT_EQ(zt_wbuilder_getnbinstance(), 0);
    ASSERT_NE(ptr_twbuilder.instances, nullptr);

    // Unanswered questions keep 256.
    zt_wbuilder_new();
    EXPECT_EQ(ptr_twbuilder.gridx, 256);
    EXPECT_EQ(ptr_twbuilder.blocksize, 256.0f);
}

TEST_F(ZtWbuilderGrid, NewRefusesAGridTooLargeAndKeepsTheOldOne)
{
    answers() = {4, 3, 128};
    zt_wbuilder_new();
    // A changed block and a texture mark the old record, so a new grid that replaced it, even one
    // of the same size, would be noticed.
    block(1, 1).floorlevel = 9;
    textures(1);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would look like a tiny request. The
    // refusal has to come before anything old is freed.
    answers() = {65536, 65536, 64};
    zt_wbuilder_new();
    EXPECT_EQ(dialogs().requests, std::vector<std::string>{"Not enough memory for this grid!"});
    EXPECT_EQ(ptr_twbuilder.gridx, 4);
    EXPECT_EQ(block(1, 1).floorlevel, 9);
    EXPECT_EQ(ptr_twbuilder.nbbitmap, 1);
}

TEST_F(ZtWbuilderGrid, CheckRepairsIndicesAndDeletesStrayInstances)
{
    answers() = {2, 1, 64};
    zt_wbuilder_new();
    textures(2);
    models(1);
    // With two textures the valid indices are 0 and 1: index 2 is reset to 0, while the 1 below is
    // kept.
    block(0, 0).floortexture = 2;
    block(0, 0).ceilingwalltexture = 1;
    // With one model only index 0 is valid. A slot that names model 1 or -2 becomes -1, empty, and
    // is not redirected to another model.
    block(1, 0).slotmodel[0] = 1;
    block(1, 0).slotmodel[1] = -2;
    block(1, 0).slotmodel[2] = 0;
    // Models 1 and -1 are not in the bank, so two of these four instances are strays and two are
    // sound.
    for (int model : {0, 1, -1, 0})
        instance(model);
    EXPECT_EQ(zt_wbuilder_check(), 2);
    EXPECT_EQ(block(0, 0).floortexture, 0);
    EXPECT_EQ(block(0, 0).ceilingwalltexture, 1);
    EXPECT_EQ((std::vector<int32_t>(block(1, 0).slotmodel, block(1, 0).slotmodel + 4)),
              (std::vector<int32_t>{-1, -1, 0, -1}));
}

TEST_F(ZtWbuilderGrid, ABlockMapTurnsPaletteIndicesIntoBlocks)
{
    answers() = {4, 3, 64};
    zt_wbuilder_new();
    textures(2);
    zt_tbitmap* map = zt_bitmap_create("map", 4, 3, 8);
    // Picture rows count from the top and grid rows from the bottom, so y = 2 of a picture three
    // rows high fills grid row 0.
    zt_bitmap_setrawpixel(map, 0, 2, 255); // the picture's bottom row is grid row 0
    zt_bitmap_setrawpixel(map, 1, 2, 40);
    // Index 0 in the picture must wipe the block: the sector set here has to be 0 afterwards.
    block(2, 0).sector = 7;
    zt_wbuilder_importbitmap(map);
    struct
    {
        int x, flags, ceiling, floor, walltexture;
    } expected[] = {{0, 67, 0, 1, 1}, {1, 67, 11, 40, 1}, {2, 0, 0, 0, 0}};
    // Index 255 gives floor 1 and ceiling 0, index 40 gives floor 40 and ceiling 11, and both take
    // texture 1 for their walls, which is why the bank needs two textures. Index 0 leaves a block
    // as a new grid has it, with collision 1 and no model.
    for (const auto& e : expected) {
        const zt_twbuilderblock& b = block(e.x, 0);
        EXPECT_EQ((std::vector<int>{b.flags, b.ceilinglevel, b.floorlevel, b.ceilingwalltexture, b.floorwalltexture,
                                    b.floortexture, b.sector, b.collisionid, b.slotmodel[0]}),
                  (std::vector<int>{e.flags, e.ceiling, e.floor, e.walltexture, e.walltexture, 0, 0, 1, -1}))
            << "column " << e.x;
    }

    // A picture of another size, or a bank of one texture, changes nothing; the picture goes.
    zt_wbuilder_importbitmap(zt_bitmap_create("wrong", 3, 3, 8));
    // The bitmap is freed before its cell is removed, since the cell holds the pointer to it.
    zt_bitmap_free(ptr_twbuilder.bitmaps[1]);
    zt_array_deletecell(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, 1, "t", 1);
    zt_tbitmap* full = zt_bitmap_create("map", 4, 3, 8);
    // This pixel would turn block (2, 0) into one with floor 1 if the import went through; the
    // flags of 0 checked below show that it did not.
    zt_bitmap_setrawpixel(full, 2, 2, 255);
    zt_wbuilder_importbitmap(full);
    EXPECT_EQ(block(0, 0).floorlevel, 1);
    EXPECT_EQ(block(2, 0).flags, 0);
}

TEST_F(ZtWbuilderGrid, DeletingTexturesAndModelsRenumbersWhatFollows)
{
    // A grid of two blocks is enough: the first carries the texture indices and the second the
    // model slots.
    answers() = {2, 1, 64};
    zt_wbuilder_new();
    textures(3);
    models(3);
    block(0, 0).floortexture = 0;
    block(0, 0).ceilingtexture = 2;
    block(1, 0).slotmodel[0] = 1;
    block(1, 0).slotmodel[1] = 2;
    block(1, 0).slotmodel[2] = 0;
    for (int model : {1, 2, 0})
        instance(model);
    // One reply for two dialogs: the command asks again after each deletion and ends when the
    // second dialog gets no answer, so the title is recorded twice.
    dialogs().answers = {0};
    zt_wbuilder_bitmapdelete();
    EXPECT_EQ(dialogs().titles, std::vector<std::string>(2, "Select bitmap to delete"));
    EXPECT_EQ(ptr_twbuilder.nbbitmap, 2);
    EXPECT_EQ(block(0, 0).floortexture, -1) << "texture 0's blocks name no texture";
    // Texture 2 moved down a place when texture 0 went, and the block follows it to index 1.
    EXPECT_EQ(block(0, 0).ceilingtexture, 1);

    dialogs().answers = {1};
    zt_wbuilder_modeldelete();
    EXPECT_EQ(dialogs().titles.back(), "Select model to delete");
    EXPECT_EQ(dialogs().shown.back(), (std::vector<std::string>{"m0", "m2"}));
    // Model 1 was deleted, so its slot is emptied; the slot with 2 becomes 1, and the one with 0,
    // before the gap, stays.
    EXPECT_EQ((std::vector<int32_t>(block(1, 0).slotmodel, block(1, 0).slotmodel + 3)),
              (std::vector<int32_t>{-1, 1, 0}));
    // Unlike a slot, an instance of the deleted model is removed altogether. Of 1, 2 and 0 there
    // remain 1, which was 2, and 0, in their old order.
    ASSERT_EQ(zt_wbuilder_getnbinstance(), 2);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->model, 1);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(1)->model, 0);
}

TEST_F(ZtWbuilderGrid, TheModelCommandsNeedEditionMode)
{
    models(1);
    // An answer is ready, so a delete command that skipped the mode check would really remove the
    // model.
    dialogs().answers = {0};
    zt_wbuilder_modelinsert();
    zt_wbuilder_modeldelete();
    zt_wbuilder_modelreplace();
    EXPECT_EQ(dialogs().requests, std::vector<std::string>(3, "World builder must be in edition mode!"));
    EXPECT_EQ(ptr_twbuilder.nbmodel, 1);
    // No file selector came up either: the mode is checked before anything is asked.
    EXPECT_TRUE(asked().empty());
}

TEST_F(ZtWbuilderGrid, SaveWritesBackToTheLoadedFileKeepingABackup)
{
    answers() = {2, 2, 64};
    zt_wbuilder_new();
    block(1, 1).floorlevel = 5;
    // Replies are used up, so each command that opens the selector needs its own entry in the
    // queue.
    files() = {"level.wbr"};
    zt_wbuilder_editorsave(); // no file yet: asks as Save as
    EXPECT_EQ(asked().back(), "Save world builder");
    const std::string first = mFolder.read("level.wbr");
    ASSERT_FALSE(first.empty());

    files() = {"level.wbr"};
    zt_wbuilder_editorload();
    EXPECT_EQ(asked().back(), "Load world builder");
    EXPECT_STREQ(ptr_twbuilder.filename, "level.wbr");
    EXPECT_EQ(block(1, 1).floorlevel, 5);
    block(1, 1).floorlevel = 6;
    // The number of questions is remembered because the next save must not open the selector; the
    // files queue is empty, and a selector would count as cancelled.
    const size_t questions = asked().size();
    zt_wbuilder_editorsave();
    EXPECT_EQ(asked().size(), questions) << "Save asks nothing once a file is named";
    // The backup holds the content from before this save, floor level 5, while the file itself has
    // the new level 6.
    EXPECT_EQ(mFolder.read("level.wbr.bak"), first);
    EXPECT_NE(mFolder.read("level.wbr"), first);
    // No backup, no save.
    const std::string second = mFolder.read("level.wbr");
    // From here the backup cannot be written. The save must then give up with -1 before it opens
    // the file, since writing would destroy the only copy.
    ASSERT_TRUE(mFolder.blockbackup("level.wbr"));
    block(1, 1).floorlevel = 7;
    EXPECT_EQ(zt_wbuilder_editorsave(), -1);
    EXPECT_EQ(mFolder.read("level.wbr"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"level.wbr\""));
    block(1, 1).floorlevel = 6;

    // A cancelled selector loads nothing and keeps the record.
    zt_wbuilder_editorload();
    EXPECT_EQ(block(1, 1).floorlevel, 6);
}

} // namespace

namespace {

// Root object names of the base's world, as a scene.
std::vector<std::string> worldobjects(zt_tbase* base)
{
    // The conversion yields a scene of its own, which is freed here while the base keeps its
    // world. The names are copied into strings first, as the scene's own go with it.
    zt_tscn3d* scene = zt_world3d_converttoscn3d(zt_base_getworld3d(base));
    std::vector<std::string> names;
    for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++)
        names.push_back(zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, i)));
    zt_scn3d_free(scene);
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name)
{
    // The comparison is exact, upper and lower case included, so the world builder's sector has to
    // be looked up in capitals.
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ZtWbuilderGrid, UngenerateTakesTheWorldBuildersSectorsOutOfTheWorld)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_str_copy(scene->name, "level");
    zt_scn3d_createbox(scene, "sector_main", 0, 2, 255, 255, 255, 255, 0, 0, 0, 100, 100, 100);
    zt_scn3d_createbox(scene, "SECTOR_WBUILDER_0", 0, 2, 255, 255, 255, 255, 500, 0, 0, 100, 100, 100);
    zt_scn3d_createbox(scene, "lamp", 0, 2, 255, 255, 255, 255, 500, 0, 0, 10, 10, 10);
    // Objects are numbered in the order of creation, so this ties the lamp, 2, to the world
    // builder's sector, 1. It has no mark of its own in its name and can go only through this
    // link.
    zt_scn3d_linkobj3d(scene, 2, 1);
    zt_tbase* base = zt_base_new();
    zt_base_insertworld3d(base, zt_world3d_build("level", scene));
    ASSERT_TRUE(has(worldobjects(base), "lamp"));

    // Without a grid nothing happens.
    zt_tworld3d* before = zt_base_getworld3d(base);
    zt_wbuilder_ungenerate(base);
    EXPECT_EQ(zt_base_getworld3d(base), before);

    // The smallest grid is enough, as the command only needs one to exist; the sector to be
    // removed is recognised in the world, not in the blocks.
    answers() = {1, 1, 64};
    zt_wbuilder_new();
    zt_wbuilder_ungenerate(base);
    const std::vector<std::string> names = worldobjects(base);
    EXPECT_TRUE(has(names, "sector_main"));
    EXPECT_FALSE(has(names, "SECTOR_WBUILDER_0"));
    EXPECT_FALSE(has(names, "lamp"));
    zt_base_free(base);
}

} // namespace

namespace {

TEST_F(ZtWbuilderGrid, ImportReloadsTheBanksFromTheirFilesAndKeepsWhatIsMissing)
{
    models(2);
    // A file is made for m0 alone, so the one import call meets both a model to replace and one
    // whose file is missing.
    zt_tscn3d* saved = zt_scn3d_new();
    zt_scn3d_createbox(saved, "rock", 0, 2, 255, 255, 255, 255, 0, 0, 0, 10, 10, 10);
    zt_scn3d_save(saved, "m0.scn");
    zt_scn3d_free(saved);
    // Kept to compare pointers: a missing file has to leave the same object in the bank, not an
    // empty scene in its place.
    zt_tscn3d* kept = ptr_twbuilder.models[1];
    output().clear();
    zt_wbuilder_importmodel("");
    EXPECT_TRUE(output().printed("Replaced model: m0.scn"));
    EXPECT_TRUE(output().printed("Warning, file not found: m1.scn"));
    // The scene now holds the box from the file, but the entry keeps its bank name, from which the
    // next import builds the file name again.
    EXPECT_STREQ(ptr_twbuilder.models[0]->name, "m0");
    EXPECT_EQ(zt_scn3d_getnbobj3d(ptr_twbuilder.models[0]), 1);
    EXPECT_EQ(ptr_twbuilder.models[1], kept);

    textures(1);
    zt_tbitmap* kepttexture = ptr_twbuilder.bitmaps[0];
    // Folder, texture name and extension make up the path, here textures/t0.pkd.
    zt_wbuilder_importtexture("textures");
    EXPECT_TRUE(output().printed("Warning, file not found: textures/t0.pkd"));
    EXPECT_EQ(ptr_twbuilder.bitmaps[0], kepttexture);
}

// The level editor's asset import reaches the world builder's banks through the pieces the shell
// connects: each line reloads its own bank from the folder its project key names.
TEST_F(ZtWbuilderGrid, TheLevelEditorsAssetLinesReloadTheirOwnBank)
{
    struct tcase
    {
        const char* label;
        const char* key;
        const char* folder;
        const char* reloaded;
        const char* untouched;
    };
    // No such files exist, so the warning itself tells which bank was tried and in which folder.
    // Each row also names the file of the other bank, which must not turn up.
    for (const tcase& c : {tcase{"Wbuilder model", "wbuildermodel", "models", "models/m0.scn", "t0.pkd"},
                           tcase{"Textures", "texturedir", "textures", "textures/t0.pkd", "m0.scn"}}) {
        SCOPED_TRACE(c.label);
        models(1);
        textures(1);
        zt_tbase* base = zt_base_new();
        zt_baseed_setptrbase(base);
        // The project field maps a key to a folder; with a single key in it, the asset line can
        // find its folder only under the right name.
        ptr_tbaseed.projectfield = zt_field_new();
        zt_field_insertkey(ptr_tbaseed.projectfield, c.key, c.folder, "string");
        output().clear();
        zt_baseed_projectimportasset(c.label);
        EXPECT_TRUE(output().printed((std::string("Warning, file not found: ") + c.reloaded).c_str()));
        EXPECT_FALSE(output().printed(c.untouched));
        // The level editor's globals are cleared before the objects they point to can be used
        // again, and the world builder is emptied so that the next round creates its banks afresh.
        zt_field_free(ptr_tbaseed.projectfield);
        ptr_tbaseed.projectfield = nullptr;
        zt_baseed_setptrbase(nullptr);
        zt_base_free(base);
        zt_wbuilder_free();
    }
}

} // namespace
