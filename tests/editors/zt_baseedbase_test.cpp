// The level editor's base commands: load, save and merge with their file selector answered by a
// host hook, the sort of the tree's lists (each actor keeps its own model record), the
// texture-cache keys of the project, the 3D cursor's rules and the base's own field.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/editors/zt_baseedbindtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_guitest.hpp"

namespace {

// What the dialog hooks answer and what they were shown. The hooks are plain functions without
// captures, so this state is shared through a global, and SetUp replaces it so that no test sees
// another's answers.
struct answers
{
    std::deque<std::string> files; // the file selector's answers; nothing chosen once none is left
    std::vector<std::string> titles;
    std::vector<std::string> lines;
    // Unlike the files, this is not used up: each pick list gets the same answer until a test
    // changes it, and -1 chooses nothing.
    int choice = -1; // the pick list's answer
    int fields = 0;  // field editor runs
};
answers g_answers;

// Answers the file selector. Slot 0 holds the title and slot 2 the caller's name buffer; the
// result is 1 when a name was chosen and 0 otherwise.
int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_answers.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    auto* name = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    // The buffer is written even when nothing is queued, so an older name in it cannot pass for a
    // choice. The copy comes before the pop, which destroys the string it reads from.
    zt_str_copy(name, g_answers.files.empty() ? "" : g_answers.files.front().c_str());
    if (!g_answers.files.empty())
        g_answers.files.pop_front();
    return name[0] != 0 ? 1 : 0;
}

// Installs the editor over the GUI fixture and answers its file selector and pick list from
// g_answers. Tests that point the editor state at their own local arrays must detach them before
// TearDown uninstalls the editor.
class BaseedBaseTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        // Reset before the hooks go in, so each test starts with no files queued, no recorded
        // titles and a cancelled pick list.
        g_answers = answers{};
        zt_baseed_install();
        hook("zt_winbox_fileselectcb", fileselect);
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                g_answers.lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                g_answers.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                return g_answers.choice;
            });
    }
    void TearDown() override
    {
        // The editor goes before the GUI fixture it was installed on, the reverse of SetUp.
        zt_baseed_uninstall();
        ZtGuiTest::TearDown();
    }
    // A base with models of the given names, each with one actor named after its place.
    static zt_tbase* withmodels(const std::vector<const char*>& names)
    {
        zt_tbase* base = zt_baseed_newbase(nullptr);
        for (size_t m = 0; m < names.size(); m++) {
            zt_base_insertmodel(base, names[m]);
            // The height marks each record with its first place plus one, so a test can follow a
            // record through a sort even when two models share a name.
            base->model[m].colcylinderheight = static_cast<float>(m + 1);
        }
        for (size_t m = 0; m < names.size(); m++) {
            // The digit after "actor" is the index of the actor's model. The sort test reads just
            // that one character, so it holds for up to ten models.
            const std::string actor = "actor" + std::to_string(m);
            zt_base_insertactor(base, actor.c_str(), static_cast<int32_t>(m), 0, 0, 0, 0, 0, 0);
        }
        return base;
    }
    // GoogleTest builds a new fixture object for each test, so files saved in one test are not
    // there in the next.
    zt_testfolder disc;
};

TEST_F(BaseedBaseTest, LoadFreesTheOldBaseAndACancelLeavesNone)
{
    // Counted before the base is made, so an equal count after the load shows that the whole base
    // went, not just part of it.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tbase* old = zt_baseed_newbase(nullptr);
    zt_str_copy(ptr_tbaseed.basename, "old.bse");
    // The empty name brings up the file selector, which is cancelled here. The old base is gone
    // all the same, so a caller must replace its pointer with the result, even when that is null.
    EXPECT_EQ(zt_baseed_loadbase(old, ""), nullptr);
    EXPECT_EQ(g_answers.titles, std::vector<std::string>{"Load base"});
    EXPECT_STREQ(ptr_tbaseed.basename, "");
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the old base is freed";

    EXPECT_EQ(zt_baseed_loadbase(nullptr, "missing.bse"), nullptr);
    EXPECT_STREQ(ptr_tbaseed.basename, "missing.bse") << "the name that failed stays";
}

// The file question: a given name is used as it is (cut to the buffer), an empty one asks the
// file selector, and nothing chosen answers false.
TEST_F(BaseedBaseTest, FileQuestionTakesTheGivenNameOrAsks)
{
    char name[ZT_STR_SIZE];
    const std::string longname(600, 'a');
    EXPECT_TRUE(zt_baseed_askfile(longname.c_str(), "Load", "bse", name));
    // One character less than the buffer size, because the last place holds the terminating zero.
    EXPECT_EQ(std::string(name), longname.substr(0, ZT_STR_SIZE - 1));
    EXPECT_TRUE(g_answers.titles.empty());
    g_answers.files = {"chosen.bse"};
    EXPECT_TRUE(zt_baseed_askfile("", "Load", "bse", name));
    EXPECT_STREQ(name, "chosen.bse");
    // A null name asks just as an empty one does, and with the one queued file used up the answer
    // is false.
    EXPECT_FALSE(zt_baseed_askfile(nullptr, "Save", "bse", name));
    EXPECT_EQ(g_answers.titles, (std::vector<std::string>{"Load", "Save"}));
}

TEST_F(BaseedBaseTest, SaveAsThenSaveKeepsABackupAndReloads)
{
    zt_tbase* base = withmodels({"hero"});
    zt_base_setname(base, "level");
    // Only one name is queued, so a second question would be cancelled rather than quietly
    // answered with the same file.
    g_answers.files = {"level.bse"};
    zt_baseed_savebase(base);
    EXPECT_EQ(g_answers.titles, std::vector<std::string>{"Save base"}) << "no file yet: save asks a name";
    EXPECT_STREQ(ptr_tbaseed.basename, "level.bse");
    const std::string first = disc.read("level.bse");
    ASSERT_FALSE(first.empty());
    // The first save has no earlier file to keep, so no backup appears; reading a file that does
    // not exist gives an empty string.
    EXPECT_TRUE(disc.read("level.bse.bak").empty());

    // Another model makes the second save differ from the first, so that backup and new file can
    // be told apart.
    zt_base_insertmodel(base, "second");
    zt_baseed_savebase(base);
    EXPECT_EQ(g_answers.titles.size(), 1u) << "the file exists: no question";
    EXPECT_EQ(disc.read("level.bse.bak"), first);
    EXPECT_NE(disc.read("level.bse"), first);
    EXPECT_TRUE(disc.read("level.bse.tmp").empty()) << "the write replaced the file whole";
    // No backup, no save.
    const std::string second = disc.read("level.bse");
    // From here on the backup cannot be written. The save must then give up before it touches
    // level.bse, or the last good copy would be lost.
    ASSERT_TRUE(disc.blockbackup("level.bse"));
    zt_base_insertmodel(base, "third");
    EXPECT_EQ(zt_baseed_savebase(base), -1);
    EXPECT_EQ(disc.read("level.bse"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"level.bse\""));

    // Moves the camera and the cursor away from their starting values, so that the reset made by
    // the load can be seen.
    ptr_tbaseed.camerapos[0] = 55.0f;
    ptr_tbaseed.cameraang[1] = 300;
    ptr_tbaseed.cursorpos[2] = 7.0f;
    zt_tbase* loaded = zt_baseed_loadbase(base, "level.bse");
    ASSERT_NE(loaded, nullptr);
    // The file holds "hero" and "second". The model "third" was only in the base in memory, since
    // its save was refused, and went with that base.
    EXPECT_EQ(zt_base_getnbmodel(loaded), 2);
    // The load resets the editor view: the camera back at its start, the cursor at the origin.
    EXPECT_EQ((std::vector<float>{ptr_tbaseed.camerapos[0], ptr_tbaseed.camerapos[1], ptr_tbaseed.camerapos[2]}),
              (std::vector<float>{0.0f, -1000.0f, 2000.0f}));
    EXPECT_EQ(ptr_tbaseed.cameraang[1], 0);
    EXPECT_EQ(ptr_tbaseed.cursorpos[2], 0.0f);
    EXPECT_STREQ(zt_base_getname(loaded), "level");
    zt_baseed_closebase(loaded);
    // Closing forgets the file name too, so a later save would ask for one again instead of
    // writing over level.bse.
    EXPECT_STREQ(ptr_tbaseed.basename, "");
}

TEST_F(BaseedBaseTest, SafeLoadDropsTheScriptsAndMergeAddsWhatIsMissing)
{
    zt_tbase* base = withmodels({"a"});
    auto* vez = static_cast<uint8_t*>(zt_mem_allocdebug(16, "test", __LINE__));
    // The base takes the block over, so the test does not free it. Its bytes are left unset
    // because just the script's presence and size matter.
    zt_base_setvez(base, 16, vez);
    zt_baseed_saveasbase(base, "scripted.bse");
    zt_baseed_closebase(base);

    g_answers.files = {"scripted.bse"};
    zt_tbase* safe = zt_baseed_safeloadbase(nullptr, "");
    ASSERT_NE(safe, nullptr);
    // Both outputs start with values that are not the expected ones, so the zero size and null
    // pointer below must have been written by the call.
    int32_t size = -1;
    void* data = &size;
    zt_base_getvez(safe, &size, &data);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);

    zt_tbase* other = withmodels({"b"});
    zt_baseed_saveasbase(other, "other.bse");
    zt_baseed_closebase(other);
    // Saving and closing the other base changed the editor's file name, so it is put back by hand
    // to show that a merge leaves it alone.
    zt_str_copy(ptr_tbaseed.basename, "scripted.bse");
    g_answers.files = {"other.bse"};
    zt_baseed_mergebase(safe, "");
    EXPECT_EQ(g_answers.titles.back(), "Select base");
    // Model "a" from the safe load plus "b" from the merged file.
    EXPECT_EQ(zt_base_getnbmodel(safe), 2);
    EXPECT_STREQ(ptr_tbaseed.basename, "scripted.bse") << "merge keeps the base's name";
    // A file that cannot be read adds nothing, and the base stays usable.
    zt_baseed_mergebase(safe, "missing.bse");
    EXPECT_EQ(zt_base_getnbmodel(safe), 2);
    zt_baseed_closebase(safe);
}

// Two models of one name ("New_model") and names that differ in case keep their order, and
// every actor keeps the model record it had before the sort, redraw after redraw.
TEST_F(BaseedBaseTest, UpdateSortsModelsAndEachActorKeepsItsModel)
{
    // The heights are 1 to 5 in this order. Sorted without regard to case, A (3) comes before a
    // (5) because it was first, then b (2), then the two New_model records in their old order, 1
    // and 4.
    zt_tbase* base = withmodels({"New_model", "b", "A", "New_model", "a"});
    // The second pass sorts a list already in order; equal names that changed places on each
    // redraw would show up here.
    for (int pass = 0; pass < 2; pass++) {
        zt_baseed_update(base);
        std::vector<std::string> names;
        std::vector<float> heights;
        for (int32_t m = 0; m < zt_base_getnbmodel(base); m++) {
            names.emplace_back(zt_model_getname(zt_base_getindexedmodel(base, m)));
            heights.push_back(base->model[m].colcylinderheight);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "New_model", "New_model"}));
        EXPECT_EQ(heights, (std::vector<float>{3, 5, 2, 1, 4}));
        for (int32_t a = 0; a < zt_base_getnbactor(base); a++) {
            zt_tactor* actor = zt_base_getindexedactor(base, a);
            // For "actor1" this gives 1, so its model must still be the record of height 2, "b",
            // although that record now sits at index 2.
            const int original = zt_actor_getname(actor)[5] - '0';
            ASSERT_NE(actor->model, nullptr);
            EXPECT_EQ(actor->model->colcylinderheight, static_cast<float>(original + 1)) << actor->name;
            // An actor refers to its model both by index and by address. The sort moves the
            // records, so the two must be updated together.
            EXPECT_EQ(actor->model, &base->model[actor->modelindex]);
        }
    }
    zt_baseed_closebase(base);
}

TEST_F(BaseedBaseTest, UpdateSortsLightsModulesAndTemplatesByName)
{
    zt_tbase* base = zt_baseed_newbase(nullptr);
    // Capital letters sort before small ones by character code, which would put "Light_blue" ahead
    // of "a_0"; the order expected below therefore needs a comparison that ignores case.
    for (const char* name : {"light_red", "Light_blue", "a_0"})
        zt_base_insertlight(base, name);
    zt_tfield* templates[3];
    // The null entry gets no key at all, which is how a template without a name comes about.
    const char* keys[3] = {"zeta", nullptr, "Alpha"};
    for (int t = 0; t < 3; t++) {
        templates[t] = zt_field_new();
        if (keys[t] != nullptr)
            zt_field_insertkey(templates[t], "baseed_field", keys[t], "");
    }
    // The editor is pointed straight at the test's local arrays, so the sort reorders these very
    // arrays and the checks can read them by index.
    ptr_tbaseed.nbfield = 3;
    ptr_tbaseed.fields = templates;
    zt_tbaseedbasic modules[3] = {};
    const char* sources[3] = {"zeta.vek", "Alpha.vek", "beta.vek"};
    for (int m = 0; m < 3; m++) {
        modules[m].source = zt_winbox_texteditornew();
        zt_winbox_texteditorsetname(modules[m].source, sources[m]);
    }
    ptr_tbaseed.nbbasic = 3;
    ptr_tbaseed.basics = modules;
    zt_baseed_update(base);
    EXPECT_STREQ(zt_winbox_texteditorgetname(modules[0].source), "Alpha.vek");
    EXPECT_STREQ(zt_winbox_texteditorgetname(modules[1].source), "beta.vek");
    EXPECT_STREQ(zt_winbox_texteditorgetname(modules[2].source), "zeta.vek");
    // Detached before the editors are freed, so the editor state keeps no pointer to freed text
    // editors or to a local array.
    ptr_tbaseed.nbbasic = 0;
    ptr_tbaseed.basics = nullptr;
    // The sort has changed the order but not the set, so walking the array still frees each editor
    // once.
    for (zt_tbaseedbasic& module : modules)
        zt_winbox_texteditorfree(module.source);
    EXPECT_STREQ(zt_light_getname(zt_base_getindexedlight(base, 0)), "a_0");
    EXPECT_STREQ(zt_light_getname(zt_base_getindexedlight(base, 1)), "Light_blue");
    EXPECT_STREQ(zt_light_getname(zt_base_getindexedlight(base, 2)), "light_red");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(templates[0], "baseed_field"), "Alpha");
    EXPECT_EQ(zt_field_getnbkey(templates[1]), 0) << "\"No name\" sorts between Alpha and zeta";
    EXPECT_STREQ(zt_field_getnamedkeyvalue(templates[2], "baseed_field"), "zeta");
    // The same for the templates: first out of the editor's list, then freed one by one.
    ptr_tbaseed.nbfield = 0;
    ptr_tbaseed.fields = nullptr;
    for (zt_tfield* field : templates)
        zt_field_free(field);
    zt_baseed_closebase(base);
}

TEST_F(BaseedBaseTest, UpdateAppliesTheProjectsTextureCacheKeys)
{
    zt_tfield* project = zt_field_new();
    ptr_tbaseed.projectfield = project;
    // Switched on beforehand, so that the update has something to switch off when the key is
    // absent.
    zt_material3d_setcachedtexturememory(1);
    // The keys belong to the project, not to a base, so a null base is enough for them to be
    // applied.
    zt_baseed_update(nullptr);
    EXPECT_EQ(zt_material3d_iscachedtexturememory(), 0) << "no key: caching in memory off";
    zt_field_insertkey(project, "cachedtexturememory", "1", "");
    zt_field_insertkey(project, "cachedtexturedir", "cache", "");
    zt_field_insertkey(project, "cachedtexture32bitmask", "1", "");
    zt_baseed_update(nullptr);
    EXPECT_EQ(zt_material3d_iscachedtexturememory(), 1);
    EXPECT_STREQ(zt_material3d_getcachedtexturedirectory(), "cache");
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(7), 1);
    EXPECT_EQ(zt_material3d_getcachedtexturedirectorymask(0), 0) << "an absent mask key reads 0";
    // The cache settings live outside the editor's state, so they are put back by hand for the
    // tests that follow.
    zt_material3d_setcachedtexturememory(0);
    zt_material3d_setcachedtexturedirectory("");
    // The project field belongs to the test: the editor lets go of it before it is freed.
    ptr_tbaseed.projectfield = nullptr;
    zt_field_free(project);
}

TEST_F(BaseedBaseTest, CursorMovesOnlyInCursorModeAndWithoutABaseGoesHome)
{
    ptr_tbaseed.cursorpos[0] = 5.0f;
    EXPECT_EQ(zt_baseed_updatecursorpos(nullptr), 0);
    EXPECT_EQ(ptr_tbaseed.cursorpos[0], 0.0f);

    zt_tbase* base = zt_baseed_newbase(nullptr);
    // The same mouse position moves the cursor further down, so here it is the cursor mode alone
    // that prevents it.
    zt_mouse_setposx(300), zt_mouse_setposy(200);
    ptr_tbaseed.cursorpos[0] = 7.0f;
    EXPECT_EQ(zt_baseed_updatecursorpos(base), 0) << "cursor mode 0";
    EXPECT_EQ(ptr_tbaseed.cursorpos[0], 7.0f);
    ptr_tbaseed.cursormode = 1;
    zt_mouse_setposx(100), zt_mouse_setposy(200);
    EXPECT_EQ(zt_baseed_updatecursorpos(base), 0) << "left of the 3D view";
    zt_mouse_setposx(300), zt_mouse_setposy(200);
    EXPECT_EQ(zt_baseed_updatecursorpos(base), 1);
    // Where the cursor lands depends on the view, so the test checks just that x has left its old
    // value.
    EXPECT_NE(ptr_tbaseed.cursorpos[0], 7.0f);
    zt_baseed_closebase(base);
}

TEST_F(BaseedBaseTest, EditingAwayEveryKeyLeavesNoFieldAndImportCopiesATemplate)
{
    zt_tbase* base = zt_baseed_newbase(nullptr);
    zt_tfield* own = zt_field_new();
    zt_field_insertkey(own, "speed", "3", "");
    // The base owns the field from here on; the test neither frees it nor reads it after the edit.
    zt_base_setfield(base, own);
    // Plays a user who deletes each key and then accepts. It returns the field pointer rather than
    // a number, so the editor gets back a field that exists but has no keys.
    zt_plugin_callbackinsert(
        "zt_winbox_fieldcb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            g_answers.fields++;
            auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
            zt_field_deleteall(field);
            return field;
        });
    zt_baseed_editbasefield(base);
    EXPECT_EQ(g_answers.fields, 1);
    // A field without keys is not kept: the base ends with a null field, not an empty one.
    EXPECT_EQ(zt_base_getfield(base), nullptr);

    zt_tfield* templates[2] = {zt_field_new(), zt_field_new()};
    // Written with a capital B, yet the pick list below shows "door" and "enemy", so the key's
    // name is matched without regard to case.
    zt_field_insertkey(templates[0], "Baseed_field", "door", "");
    zt_field_insertkey(templates[1], "Baseed_field", "enemy", "");
    zt_field_insertkey(templates[1], "life", "10", "int");
    ptr_tbaseed.nbfield = 2;
    ptr_tbaseed.fields = templates;
    // Picks the second line, which is the template at index 1, "enemy".
    g_answers.choice = 1;
    zt_baseed_importbasefield(base);
    EXPECT_EQ(g_answers.lines, (std::vector<std::string>{"door", "enemy"}));
    EXPECT_EQ(g_answers.titles.back(), "Select field");
    zt_tfield* field = zt_base_getfield(base);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(zt_field_getnbkey(field), 2);
    EXPECT_STREQ(zt_field_getindexedkeyname(field, 1), "life");
    EXPECT_STREQ(zt_field_getindexedkeycontrol(field, 1), "int");
    // The base must hold its own copy. The test frees the templates before it closes the base, so
    // a shared pointer would be freed twice.
    EXPECT_NE(field, templates[1]);
    ptr_tbaseed.nbfield = 0;
    ptr_tbaseed.fields = nullptr;
    for (zt_tfield* t : templates)
        zt_field_free(t);
    zt_baseed_closebase(base);
}

// Export makes the base's field a new template at the end of the list, in place of the first one
// whose name ("baseed_field", which the import copies) matches, case ignored; without a name it
// only adds one.
TEST_F(BaseedBaseTest, ExportReplacesTheFirstTemplateOfTheSameName)
{
    zt_tbase* base = zt_baseed_newbase(nullptr);
    zt_tfield* own = zt_field_new();
    zt_field_insertkey(own, "baseed_field", "Door", "");
    zt_field_insertkey(own, "life", "3", "int");
    zt_base_setfield(base, own);
    // Two of the three match "Door" when case is ignored, which shows that an export removes just
    // the first match.
    for (const char* name : {"enemy", "DOOR", "door"}) {
        zt_baseed_insertfield();
        // A new template is added at the end, so it is found at the count less one.
        zt_tfield* t = zt_baseed_getindexedfield(zt_baseed_getnbfield() - 1);
        zt_field_setnamedkeyvalue(t, "baseed_field", name);
    }
    // Without a base there is nothing to export, and the list keeps its three templates.
    zt_baseed_exportbasefield(nullptr);
    ASSERT_EQ(zt_baseed_getnbfield(), 3);
    // Reads the list afresh on each call, because an export changes both its order and its
    // templates.
    auto names = [] {
        std::vector<std::string> all;
        for (int t = 0; t < zt_baseed_getnbfield(); t++)
            all.emplace_back(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(t), "baseed_field"));
        return all;
    };
    zt_baseed_exportbasefield(base);
    // "DOOR" at index 1 goes, "door" moves up from 2 to 1, and the copy takes the last place with
    // the base's own spelling, so the count stays three.
    EXPECT_EQ(names(), (std::vector<std::string>{"enemy", "door", "Door"}));
    zt_tfield* copy = zt_baseed_getindexedfield(2);
    EXPECT_NE(copy, own);
    ASSERT_EQ(zt_field_getnbkey(copy), 2);
    EXPECT_STREQ(zt_field_getindexedkeyname(copy, 1), "life");
    EXPECT_STREQ(zt_field_getindexedkeyvalue(copy, 1), "3");
    EXPECT_STREQ(zt_field_getindexedkeycontrol(copy, 1), "int");

    // Removes "baseed_field" itself, leaving "life" alone. With no name to match, the next export
    // replaces nothing and the count grows to four.
    zt_field_deletekey(own, 0);
    zt_baseed_exportbasefield(base);
    ASSERT_EQ(zt_baseed_getnbfield(), 4);
    EXPECT_EQ(zt_field_getnbkey(zt_baseed_getindexedfield(3)), 1);
    // These templates were made by the editor, so it frees them itself; tests that lend it local
    // arrays detach those instead.
    zt_baseed_freeproject();
    zt_baseed_closebase(base);
}

using BaseedBaseBindTest = ZtBaseedBindTest;

TEST_F(BaseedBaseBindTest, NullBasesAreReportedWhereNeededAndTheCursorGoesThroughArguments)
{
    // These commands need a base: called with null, each answers 0 and reports it.
    for (const char* name :
         {"zt_baseed_savebase", "zt_baseed_saveasbase", "zt_baseed_setbasename", "zt_baseed_mergebase",
          "zt_baseed_editbasefield", "zt_baseed_importbasefield", "zt_baseed_exportbasefield"}) {
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
    // Update and close accept a null base as an ordinary case, so neither may report anything.
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_baseed_update"), 0);
    EXPECT_EQ(runint("zt_baseed_closebase"), 0);
    EXPECT_FALSE(reported("zt_baseed"));

    args(static_cast<const void*>(nullptr));
    auto* base = static_cast<zt_tbase*>(runvoid("zt_baseed_newbase"));
    ASSERT_NE(base, nullptr);
    // A base made without an old one to replace still comes with a world.
    EXPECT_NE(zt_base_getworld3d(base), nullptr);
    args(static_cast<const void*>(base));
    EXPECT_EQ(runint("zt_baseed_closebase"), 0);

    args(12, -7, 3);
    runint("zt_baseed_setcursorpos");
    // The whole-number arguments are stored as floats, with the sign kept.
    EXPECT_EQ(ptr_tbaseed.cursorpos[1], -7.0f);
    ptr_tbaseed.cursorpos[0] = 2.9f;
    ptr_tbaseed.cursorpos[1] = -2.9f;
    // The arguments are cleared first, so the values read below come from the call.
    args(0, 0, 0);
    runint("zt_baseed_getcursorpos");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 2);
    // The position is cut toward zero rather than rounded down: 2.9 gives 2, and -2.9 gives -2,
    // not -3. The third value is still the 3 set above.
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 3);
}

} // namespace
