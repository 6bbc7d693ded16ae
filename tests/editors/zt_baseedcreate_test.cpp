// New workspaces and project assets: the workspace folder named by the typed project name (one
// folder name under "workspaces" at the disc's top, whatever was typed), the default keys and
// standard modules a project gets or an update adds, the quick help, and the asset import with
// and without a label.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "tests/editors/zt_baseedassettest.hpp"

namespace {

using names = std::vector<std::string>;

class BaseedCreateTest : public ZtBaseedAssetTest
{
protected:
    void TearDown() override
    {
        zt_baseed_freeallbasic();
        zt_field_free(ptr_tbaseed.projectfield);
        ptr_tbaseed.projectfield = nullptr;
        ZtBaseedAssetTest::TearDown();
    }
    static std::string modulename(int32_t index)
    {
        return zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(index));
    }
    static int32_t moduleindex(const std::string& name)
    {
        for (int32_t i = 0; i < zt_baseed_getnbbasic(); i++)
            if (modulename(i) == name)
                return i;
        return -1;
    }
    // A project field of key name, value pairs.
    static void projectfield(std::initializer_list<std::pair<const char*, const char*>> keys)
    {
        ptr_tbaseed.projectfield = zt_field_new();
        for (const auto& [name, value] : keys)
            zt_field_insertkey(ptr_tbaseed.projectfield, name, value, "string");
    }
};

// The worked example of a typed name: lower case, blanks as "_"; and whatever would lead out of
// the workspace ("/", "\", ":", "..") is dropped. A name with nothing left creates nothing.
TEST_F(BaseedCreateTest, ATypedProjectNameKeepsOneFolderName)
{
    const struct
    {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"My Project", "my_project"}, {"../../Etc", "etc"}, {"a\\b:c/d", "abcd"}, {"..", ""}, {"...", ""},
    };
    for (const auto& c : cases) {
        zt_testfolder disc;
        dialogs().texts = {c.typed};
        dialogs().requests.clear();
        const int result = zt_baseed_projectcreate();
        EXPECT_EQ(dialogs().questions.back(), "Enter the new project name");
        const std::string folder = disc.path() + "/workspaces/" + c.folder;
        if (c.folder[0] == 0) {
            EXPECT_EQ(result, -1) << c.typed;
            EXPECT_FALSE(std::filesystem::exists(disc.path() + "/workspaces")) << c.typed;
            EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(ptr_tbaseed.projectname), std::string(c.folder) + ".bak");
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/resources/videos")) << c.typed;
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/tmp"));
        EXPECT_EQ(std::string(ptr_tbaseed.workingdir), std::string("/workspaces/") + c.folder);
        EXPECT_EQ(dialogs().requests,
                  (names{"This will create a new Quindral Zt project into workspaces, do you want to continue?",
                         "Set the new project name, press Ok to continue."}));
        zt_baseed_freeallbasic();
        zt_field_free(ptr_tbaseed.projectfield);
        ptr_tbaseed.projectfield = nullptr;
    }
}

// The open project is saved on request and freed first; the new one is written to its ".bak"
// file in the new workspace.
TEST_F(BaseedCreateTest, TheOpenProjectIsSavedAndTheNewOneWritten)
{
    zt_testfolder disc;
    disc.write("old.prj", "old");
    projectfield({{"quindraldir", "engine"}});
    zt_str_copy(ptr_tbaseed.projectname, "old.prj");
    zt_baseed_insertbasic();
    dialogs().texts = {"Game"};
    ASSERT_EQ(zt_baseed_projectcreate(), 0);
    EXPECT_EQ(dialogs().requests[1], "Do you want to save your project and level?");
    EXPECT_EQ(disc.read("old.prj").substr(0, 4), "PRJT");
    EXPECT_EQ(moduleindex("New basic"), -1) << "the old project's modules went with it";
    EXPECT_STREQ(zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, "quindraldir"), "../..");
    EXPECT_EQ(disc.read("workspaces/game/game.bak").substr(0, 4), "PRJT");
}

// Declining either request creates nothing and answers the declined answer.
TEST_F(BaseedCreateTest, ADeclinedRequestCreatesNothing)
{
    for (int declined : {0, 1}) {
        zt_testfolder disc;
        dialogs().requestanswers = declined == 0 ? std::deque<int>{-1} : std::deque<int>{0, -1};
        EXPECT_EQ(zt_baseed_projectcreate(), -1);
        EXPECT_FALSE(std::filesystem::exists(disc.path() + "/workspaces"));
        EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
    }
}

// A workspace folder that cannot be made (a file stands in its place) stops the creation before
// the project is written anywhere, and the console says which folder.
TEST_F(BaseedCreateTest, AWorkspaceFolderThatCannotBeMadeStopsTheCreation)
{
    for (const char* blocked : {"workspaces", "workspaces/game", "workspaces/game/resources/docs"}) {
        SCOPED_TRACE(blocked);
        zt_testfolder disc;
        const std::filesystem::path file = disc.path() + "/" + blocked;
        std::filesystem::create_directories(file.parent_path());
        disc.write(blocked, "a file");
        dialogs().texts = {"Game"};
        output().clear();
        EXPECT_EQ(zt_baseed_projectcreate(), -1);
        EXPECT_TRUE(
            output().printed(std::string("zt_baseed_projectcreate() error: cannot make the folder ") + blocked));
        EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
        EXPECT_EQ(disc.read(blocked), "a file");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(disc.path()))
            EXPECT_NE(entry.path().filename(), "game.bak") << entry.path();
    }
}

// A new project: the default keys in order, the standard modules with their places in the engine
// folder, init.veh and init.vek, and the level's two modules last.
TEST_F(BaseedCreateTest, ANewProjectHasTheDefaultKeysAndStandardModules)
{
    zt_testfolder disc;
    ASSERT_EQ(zt_baseed_projectcreate(), 0);
    zt_tfield* field = ptr_tbaseed.projectfield;
    ASSERT_EQ(zt_field_getnbkey(field), 18);
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), "quindraldir");
    EXPECT_STREQ(zt_field_getindexedkeyvalue(field, 0), "../..");
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 12), "level0");
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 17), "bitmap");
    EXPECT_STREQ(zt_field_getindexedkeycontrol(field, 1), "bool");
    ASSERT_EQ(zt_baseed_getnbbasic(), 31 * 2 + 4);
    EXPECT_EQ(modulename(0), "basic/ammo.veh");
    EXPECT_EQ(modulename(1), "basic/ammo.vek");
    EXPECT_EQ(modulename(62), "init.veh");
    EXPECT_EQ(modulename(64), "basic/level01/base.veh");
    EXPECT_EQ(modulename(65), "basic/level01/base.vek");

    const struct
    {
        const char* name;
        uint32_t flags;
        const char* location;
        const char* vexname;
        const char* level;
    } modules[] = {
        {"basic/camera.veh", ZT_BASEEDBASIC_AUTOSAVE, "../../modules/camera.veh", "", ""},
        {"basic/camera.vek", ZT_BASEEDBASIC_AUTOSAVE | ZT_BASEEDBASIC_COMPILE, "", "../../modules/camera.vex", ""},
        {"basic/base.veh", ZT_BASEEDBASIC_AUTOSAVE, "", "", ""},
        {"basic/base.vek", ZT_BASEEDBASIC_AUTOSAVE, "", "", ""},
        {"basic/player.veh", 0, "", "", ""},
        {"basic/player.vek", ZT_BASEEDBASIC_AUTOSAVE | ZT_BASEEDBASIC_COMPILE, "", "", ""},
        {"init.vek", ZT_BASEEDBASIC_AUTOSAVE, "", "", ""},
        {"basic/level01/base.vek", ZT_BASEEDBASIC_AUTOSAVE | ZT_BASEEDBASIC_COMPILE, "", "", "level01"},
    };
    for (const auto& m : modules) {
        const int32_t index = moduleindex(m.name);
        ASSERT_GE(index, 0) << m.name;
        const zt_tbaseedbasic& basic = ptr_tbaseed.basics[index];
        EXPECT_EQ(basic.flags, m.flags) << m.name;
        EXPECT_STREQ(basic.location, m.location) << m.name;
        EXPECT_STREQ(basic.vexname, m.vexname) << m.name;
        EXPECT_STREQ(basic.level, m.level) << m.name;
    }
}

// An update adds nothing to a complete project; a module removed comes back at the end, with
// the engine folder of "quindraldir", and missing keys come back.
TEST_F(BaseedCreateTest, AnUpdateAddsOnlyWhatIsMissing)
{
    projectfield({{"level0", "mine.bse"}});
    zt_baseed_projectupdate();
    const int32_t count = zt_baseed_getnbbasic();
    ASSERT_EQ(count, 64);
    EXPECT_STREQ(zt_baseed_basicgetvexname(moduleindex("basic/camera.vek")), "../../modules/camera.vex");
    EXPECT_EQ(zt_field_getnbkey(ptr_tbaseed.projectfield), 13);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, "level0"), "mine.bse") << "kept";
    EXPECT_EQ(zt_field_getkeyindex(ptr_tbaseed.projectfield, "world"), -1) << "asset keys are not added";
    zt_field_setnamedkeyvalue(ptr_tbaseed.projectfield, "quindraldir", "engine");
    zt_baseed_projectupdate();
    EXPECT_EQ(zt_baseed_getnbbasic(), count);

    zt_winbox_texteditorsetname(zt_baseed_getindexedbasic(moduleindex("basic/camera.vek")), "renamed");
    zt_baseed_projectupdate();
    ASSERT_EQ(zt_baseed_getnbbasic(), count + 1);
    EXPECT_EQ(modulename(count), "basic/camera.vek");
    EXPECT_STREQ(zt_baseed_basicgetvexname(count), "engine/modules/camera.vex");
}

TEST_F(BaseedCreateTest, TheQuickHelpListsTheKeys)
{
    const int consols = consolwindows();
    zt_baseed_projectfieldassethelp();
    EXPECT_TRUE(output().printed("Field asset quick help."));
    EXPECT_TRUE(output().printed("- bitmap(bitmapname,bitmapfile,forceflag[all;basename]) -> Bitmap name"));
    EXPECT_EQ(consolwindows() - consols, 1);
}

// The list: three fixed lines, the base's world, the models (marked when an actor uses one) and
// the bitmaps (marked when the base holds one). Forced models and bitmaps are made first.
TEST_F(BaseedCreateTest, TheAssetListNamesWhatTheFieldLists)
{
    zt_base_setname(base, "level01");
    zt_baseed_setptrbase(base);
    projectfield({{"world", "level01,missing.wld"},
                  {"world", "other,x.wld"},
                  {"model", "guard,all,x"},
                  {"model", "archer,elsewhere,x"},
                  {"model", "knight,LEVEL01,x"},
                  {"bitmap", "sky,sky.tga,LEVEL01"},
                  {"bitmap", "ground,ground.tga,none"}});
    zt_base_insertmodel(base, "guard");
    zt_base_insertactor(base, "a", 0, 0, 0, 0, 0, 0, 0);
    dialogs().answers = {-1};
    zt_baseed_projectimportasset(nullptr);
    ASSERT_EQ(dialogs().shown.size(), 1u);
    EXPECT_EQ(dialogs().titles[0], "Select asset");
    EXPECT_EQ(dialogs().shown[0], (names{"All assets", "Wbuilder model", "Textures", "World:level01", "Model:guard (*)",
                                         "Model:archer", "Model:knight", "Bitmap:sky (*)", "Bitmap:ground"}));
    EXPECT_NE(zt_base_getnamedmodel(base, "knight"), nullptr);
    EXPECT_EQ(zt_base_getnamedmodel(base, "archer"), nullptr);
    zt_tbitmap* sky = zt_base_getnamedbitmap(base, "sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->sizex, 8);

    // A label imports its line once and shows no list; one that names no line does nothing.
    dialogs().shown.clear();
    zt_baseed_projectimportasset("world:LEVEL01");
    EXPECT_TRUE(dialogs().shown.empty());
    EXPECT_TRUE(output().printed("Error, file not found:"));
    EXPECT_TRUE(output().printed("missing.wld"));
    output().clear();
    zt_baseed_projectimportasset("Model:nobody");
    EXPECT_FALSE(output().printed("Importing asset..."));
    zt_field_insertkey(ptr_tbaseed.projectfield, "texturedir", "textures", "string");
    zt_baseed_projectimportasset("TEXTURES");
    EXPECT_TRUE(output().printed("Importing asset..."));
    EXPECT_TRUE(output().printed("Warning, file not found: textures/Nullpicture")) << "the world's textures";
    EXPECT_TRUE(dialogs().shown.empty());
    zt_baseed_projectimportasset("");
    EXPECT_EQ(dialogs().shown.size(), 1u) << "an empty label shows the list";
}

// Without a label the list shows again after each import until it is cancelled. A bitmap line
// makes the missing bitmap and replaces it by the file's picture, which keeps the asset's name;
// a model not followed by its skin is a field error, which ends "All assets".
TEST_F(BaseedCreateTest, ImportsRepeatUntilTheListIsCancelled)
{
    zt_testfolder disc;
    zt_tbitmap* picture = zt_bitmap_create("file", 4, 2, 24);
    zt_bitmap_saveall(picture, "ground.tga");
    zt_bitmap_free(picture);
    zt_baseed_setptrbase(base);
    projectfield({{"bitmap", "ground,ground.tga,none"}, {"model", "guard,all,x"}, {"anim", "x.scn,walk"}});
    dialogs().answers = {4, 0};
    zt_baseed_projectimportasset(nullptr);
    EXPECT_EQ(dialogs().shown.size(), 3u);
    zt_tbitmap* ground = zt_base_getnamedbitmap(base, "ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->sizex, 8) << "the file's picture, made square, not the empty 64 x 64 one";
    EXPECT_EQ(dialogs().shown[1][4], "Bitmap:ground (*)");
    EXPECT_TRUE(output().printed("Field error found."));
}

// A scene of one box "body" with frames animation keys, saved under file.
void savebody(const char* file, int32_t frames)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    zt_tobj3d* obj = zt_scn3d_getindexedobj3d(scene, 0);
    for (int32_t k = 0; k < frames; k++) {
        const zt_teng3dquatern key = {float(k), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        zt_obj3d_insertquaternanim(obj, k, &key);
    }
    zt_scn3d_updatenbmaxanim(scene);
    zt_scn3d_save(scene, file);
    zt_scn3d_free(scene);
}

// A model line makes the model, attaches its skin and each animation after it with its group
// animation and blend; a blend target is set only when named, and names an animation by name.
TEST_F(BaseedCreateTest, AModelLineImportsItsSkinAndAnimations)
{
    zt_testfolder disc;
    savebody("guard.scn", 0);
    savebody("walk.scn", 3);
    savebody("run.scn", 4);
    zt_baseed_setptrbase(base);
    projectfield({{"model", "guard,none,x"},
                  {"skin", "guard.scn"},
                  {"anim", "walk.scn,walk,walking,2,run"},
                  {"anim", "run.scn,run,running,1,walk"},
                  {"anim", "jump.scn,jump,jumping,1,"}});
    zt_baseed_projectimportasset("model:guard");
    zt_tmodel* model = zt_base_getnamedmodel(base, "guard");
    ASSERT_NE(model, nullptr);
    zt_tskin* skin = zt_model_getskin(model);
    ASSERT_EQ(zt_skin_getnbanim(skin), 2);
    const int32_t walk = zt_skin_getnamedanim(skin, "walk");
    const int32_t run = zt_skin_getnamedanim(skin, "run");
    EXPECT_EQ(zt_skin_getanimblend(skin, walk), 2);
    EXPECT_EQ(zt_skin_getanimblendanim(skin, walk), -1) << "run was not there yet";
    EXPECT_EQ(zt_skin_getanimblend(skin, run), 1);
    EXPECT_EQ(zt_skin_getanimblendanim(skin, run), walk);
    EXPECT_GE(zt_model_getnamedgroupanim(model, "running"), 0);
    EXPECT_TRUE(output().printed("walk.scn"));
    EXPECT_TRUE(output().printed("Error, file not found:")) << "jump.scn ends the import";
}

} // namespace
