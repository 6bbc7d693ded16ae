// The project file and the project commands: a project saved, loaded and saved again gives the
// same bytes (older files with "SCPT", 512-byte strings and no "VERS" too); counts and sizes the
// chunks cannot hold read as nothing; the level choice, the save with its backup and the free.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_chunckbytes.hpp"

namespace {

struct answers
{
    // File selector replies, one taken per call. An empty queue and an empty string both act as a
    // cancel.
    std::deque<std::string> files;
    std::vector<std::string> lines;
    std::vector<std::string> requests;
    std::vector<std::string> selectors;
    // One index answers every list shown, whatever its lines; -1 means nothing was chosen.
    int choice = -1;
    // One reply for every request: 0 accepts and -1 cancels. It is not used up, so a command that
    // repeats its question gets the same reply again.
    int request = 0;
};

answers& seen()
{
    static answers a;
    return a;
}

class ProjectTest : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        seen() = answers{};
        zt_wbuilder_install();
        // The assignment overwrites pointers without freeing what they own, so it belongs only
        // where no project is open.
        ptr_tbaseed = zt_tbaseed{};
        // The tests attach their own bases to ptr_tbaseed.base, so the one the parent fixture made
        // is freed, and the pointer cleared so that it does not dangle.
        zt_base_free(base);
        base = nullptr;
        // The unary plus turns the captureless lambda into a plain function pointer. The returned
        // record is kept so that TearDown can delete exactly this callback.
        hooks.push_back(zt_plugin_callbackinsert(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                seen().selectors.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                auto* name = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
                // The name is copied before pop_front below destroys the string it is read from.
                zt_str_copy(name, seen().files.empty() ? "" : seen().files.front().c_str());
                if (!seen().files.empty())
                    seen().files.pop_front();
                // Answers 1 for a name and 0 for an empty one, so a queued "" cancels just as an
                // empty queue does.
                return name[0] != 0 ? 1 : 0;
            }));
        hooks.push_back(zt_plugin_callbackinsert(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                // Nothing clears the lines when a list is shown: they build up until a test resets
                // the record.
                seen().lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            }));
        // Answers the prepared index without looking at the lines.
        hooks.push_back(zt_plugin_callbackinsert(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) { return seen().choice; }));
        hooks.push_back(zt_plugin_callbackinsert(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                seen().requests.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                return seen().request;
            }));
    }
    void TearDown() override
    {
        zt_baseed_freeproject();
        ptr_tbaseed = zt_tbaseed{};
        zt_wbuilder_uninstall();
        for (zt_tplugincallback* record : hooks)
            zt_plugin_callbackdelete(record);
        ZtBaseTest::TearDown();
    }

    // Appends a module and fills in its parts. Only a module with flags 0 gets a vexname, and an
    // empty object text leaves the module without an object.
    static void addbasic(const char* name, const std::string& text, uint32_t flags, const std::string& object)
    {
        zt_baseed_insertbasic();
        // The new module is the last cell. The reference is taken after the insertion and used
        // only within this call, as a later insertion may move the array.
        zt_tbaseedbasic& b = ptr_tbaseed.basics[ptr_tbaseed.nbbasic - 1];
        // The insertion already gave the module a document; it is freed before its pointer is
        // replaced.
        zt_winbox_texteditorfree(b.source);
        b.source = zt_winbox_texteditorcreatefrombuffer(text.data(), static_cast<int>(text.size()));
        zt_winbox_texteditorsetname(b.source, name);
        b.flags = flags;
        // Two different values, so that swapped or dropped coordinates would show after a load.
        b.pos[0] = 4;
        b.pos[1] = 17;
        zt_str_copy(b.level, "level01");
        zt_str_copy(b.vexname, flags == 0 ? "lib.vex" : "");
        zt_str_copy(b.location, "src/x.vek");
        if (!object.empty())
            zt_baseed_basicsetobject(
                ptr_tbaseed.nbbasic - 1, static_cast<int32_t>(object.size()),
                zt_mem_copyallocdebug(object.data(), static_cast<unsigned int>(object.size()), __FILE__, __LINE__));
    }

    // A project of every part: field, header block, two modules, a template and a graph.
    static void fill()
    {
        // The pointers are set without freeing earlier ones, so fill needs a state with no open
        // project. Tests that call it in a loop close or free the project at the end of each pass.
        ptr_tbaseed.projectfield = zt_field_new();
        zt_field_insertkey(ptr_tbaseed.projectfield, "quindraldir", "../..", "string");
        zt_field_insertkey(ptr_tbaseed.projectfield, "level0", "a.bse,a.wbr", "string");
        const std::string header(300, 'h');
        ptr_tbaseed.pchsize = static_cast<int32_t>(header.size());
        ptr_tbaseed.pchdata = zt_mem_copyallocdebug(header.data(), 300, __FILE__, __LINE__);
        // The text has two lines and no final line break; read back after a load it ends with one.
        // The object is the six bytes of "OBJECT".
        addbasic("a.vek", "class a\ninclude \"b.veh\"", ZT_BASEEDBASIC_COMPILE, "OBJECT");
        addbasic("b.veh", "dim x,int", 0, "");
        zt_tfield* fog = zt_field_new();
        zt_field_insertkey(fog, "baseed_field", "fog", "");
        zt_field_insertkey(fog, "density", "3", "int");
        // Opens a cell at index 0 and stores the template there, taking the count from 0 to 1. The
        // project owns the template from here on.
        zt_array_insertcell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, 0, __FILE__, __LINE__)[0] = fog;
        zt_tgrapheditor* graph = zt_grapheditor_new();
        zt_grapheditor_setname(graph, "story");
        zt_array_insertcell(&ptr_tbaseed.nbgrapheditor, &ptr_tbaseed.grapheditors, 0, __FILE__, __LINE__)[0] = graph;
    }

    // The text of a module as one string. The buffer is copied with its explicit size before it is
    // released, and a null buffer is replaced by "" so that the string constructor never gets
    // null.
    static std::string source(int32_t index)
    {
        char* buffer = nullptr;
        int size = 0;
        zt_winbox_texteditorconverttobuffer(zt_baseed_getindexedbasic(index), &buffer, &size);
        std::string text(buffer != nullptr ? buffer : "", static_cast<size_t>(size));
        zt_mem_deallocdebug(buffer, __FILE__, __LINE__);
        return text;
    }

    // Loads the file as the project, with nothing open before.
    static void load(const char* name)
    {
        // With a project still open, the load would first ask whether to save it.
        zt_baseed_freeproject();
        // With a null base passed in, null comes back whether or not the file could be read, so
        // this proves no success; the tests check the counts afterwards.
        EXPECT_EQ(zt_baseed_loadproject(nullptr, name), nullptr);
    }

    zt_testfolder disc;
    // Records of the callbacks added in SetUp, deleted one by one in TearDown.
    std::vector<zt_tplugincallback*> hooks;
};

// The fields are checked after the load, and the second save is then compared byte for byte with
// the first, which also covers what no single expectation names.
TEST_F(ProjectTest, SaveLoadSaveGivesTheSameBytes)
{
    // The pack setting is global, so it is put back to 0 at the end of the test.
    zt_sys_setpack(2);
    fill();
    ASSERT_EQ(zt_baseed_saveproject("a.prj"), 0);
    load("a.prj");
    ASSERT_EQ(zt_baseed_getnbbasic(), 2);
    const zt_tbaseedbasic& a = ptr_tbaseed.basics[0];
    EXPECT_STREQ(zt_winbox_texteditorgetname(a.source), "a.vek");
    // The last line gained a line break that the text given to fill did not have.
    EXPECT_EQ(source(0), "class a\ninclude \"b.veh\"\n");
    EXPECT_EQ(a.flags, ZT_BASEEDBASIC_COMPILE);
    EXPECT_EQ(a.pos[1], 17);
    EXPECT_STREQ(a.level, "level01");
    EXPECT_STREQ(ptr_tbaseed.basics[1].vexname, "lib.vex");
    EXPECT_STREQ(a.location, "src/x.vek");
    ASSERT_EQ(a.objectsize, 6);
    // The object is raw bytes with no terminating zero, so the length is given.
    EXPECT_EQ(std::string(static_cast<char*>(a.object), 6), "OBJECT");
    ASSERT_EQ(ptr_tbaseed.pchsize, 300);
    EXPECT_EQ(std::string(static_cast<char*>(ptr_tbaseed.pchdata), 300), std::string(300, 'h'));
    EXPECT_STREQ(zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, "level0"), "a.bse,a.wbr");
    ASSERT_EQ(zt_baseed_getnbfield(), 1);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(0), "density"), "3");
    ASSERT_EQ(zt_baseed_getnbgrapheditor(), 1);
    EXPECT_STREQ(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(0)), "story");
    ASSERT_EQ(zt_baseed_saveproject("b.prj"), 0);
    EXPECT_EQ(disc.read("b.prj"), disc.read("a.prj"));
    zt_sys_setpack(0);
}

// An older project: "SCPT" in place of "BASI", strings as 512-byte fields before version 6227
// (and without "VERS", which reads as 5888).
TEST_F(ProjectTest, OlderFilesLoadTheirModules)
{
    // The document chunk is produced by the real writer into a memory file, while the chunks
    // around it are put together by hand in the old layout.
    zt_ttexteditor* document = zt_winbox_texteditornew();
    zt_winbox_texteditorsetname(document, "old.vek");
    zt_winbox_texteditorinsertline(document, "class old", -1, -1, -1);
    zt_filememory_directcreate("etxt");
    int handle = -1;
    zt_file_open("etxt", &handle, 0);
    zt_winbox_texteditorsavechunck(document, handle);
    zt_file_close(handle);
    zt_winbox_texteditorfree(document);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("etxt", &data, &size);
    // Copied out before the uninstall below drops the memory file that holds the bytes.
    const std::string etxt(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("etxt");
    // Pads a text with zeros to 512 bytes: "lvl" becomes 3 characters and 509 zeros.
    const auto field = [](const char* text) {
        std::string f(512, '\0');
        f.replace(0, std::string(text).size(), text);
        return f;
    };
    // Numbers are 32-bit little endian: the flags are 5 and the position is 3, 9. VEXB holds its
    // size, 2, and then the two bytes "ob".
    const std::string module = zt_testchunck("LEVL", field("lvl")) + zt_testchunck("VEXN", field("old.vex")) +
                               zt_testchunck("LOCA", field("src/old.vek")) + zt_testchunck("FLAG", zt_testle32(5)) +
                               zt_testchunck("POSI", zt_testle32(3) + zt_testle32(9)) + etxt +
                               zt_testchunck("VEXB", zt_testle32(2) + "ob");
    // 6226 is the last version with the fixed-size strings. The empty string leaves the version
    // chunk out altogether.
    for (const std::string& version : {zt_testchunck("VERS", zt_testle32(6226)), std::string()}) {
        // SCPT starts with the module count, 1, followed by the chunks of that module.
        disc.write("old.prj", zt_testchunck("PRJT", version + zt_testchunck("SCPT", zt_testle32(1) + module)));
        load("old.prj");
        ASSERT_EQ(zt_baseed_getnbbasic(), 1);
        const zt_tbaseedbasic& b = ptr_tbaseed.basics[0];
        EXPECT_STREQ(b.level, "lvl");
        EXPECT_STREQ(b.vexname, "old.vex");
        EXPECT_STREQ(b.location, "src/old.vek");
        EXPECT_EQ(b.flags, 5u);
        EXPECT_EQ(b.pos[0], 3);
        EXPECT_EQ(b.pos[1], 9);
        EXPECT_EQ(source(0), "class old\n");
        ASSERT_EQ(b.objectsize, 2);
        // The old file cannot be compared with a new one, as the layout differs. So the first save
        // in the current layout is loaded and saved again, and those two must match.
        ASSERT_EQ(zt_baseed_saveproject("new.prj"), 0);
        load("new.prj");
        ASSERT_EQ(zt_baseed_saveproject("again.prj"), 0);
        EXPECT_EQ(disc.read("again.prj"), disc.read("new.prj"));
        EXPECT_STREQ(ptr_tbaseed.basics[0].location, "src/old.vek");
    }
}

// One damaged or borderline file and what must be left after loading it.
struct CorruptCase
{
    const char* name;
    // The bytes placed inside PRJT; the loop adds the outer chunk.
    std::string content; // of PRJT
    int32_t basics;
    int32_t pchsize;
    int32_t objectsize;
    int32_t fields;
};

// Each case claims a count or size, most of them more than the chunk holds. The load must then
// give up that part instead of trusting the number, and still keep what is sound: an object said
// to have 100 bytes but holding 2 leaves its module in place with an object size of 0.
TEST_F(ProjectTest, CountsAndSizesAreHeldToTheirChunks)
{
    const std::string vers = zt_testchunck("VERS", zt_testle32(6400));
    const std::string one = zt_testchunck("FLAG", zt_testle32(1));
    // "raw header" is the counterpart that must load: its size of 3 matches the three bytes that
    // follow.
    const CorruptCase cases[] = {
        {"module count beyond the chunk", vers + zt_testchunck("BASI", zt_testle32(1000000000) + one), 0, 0, 0, 0},
        {"negative module count", vers + zt_testchunck("BASI", zt_testle32(-1)), 0, 0, 0, 0},
        {"zero modules", vers + zt_testchunck("BASI", zt_testle32(0)), 0, 0, 0, 0},
        {"raw header beyond its chunk", vers + zt_testchunck("PCHD", zt_testle32(64) + "abc"), 0, 0, 0, 0},
        {"packed header too large",
         zt_testchunck("PACK", zt_testle32(2)) + zt_testchunck("PCHD", zt_testle32(2000000000) + "abc"), 0, 0, 0, 0},
        {"negative header", vers + zt_testchunck("PCHD", zt_testle32(-5)), 0, 0, 0, 0},
        {"raw header", vers + zt_testchunck("PCHD", zt_testle32(3) + "abc"), 0, 3, 0, 0},
        {"object beyond its chunk",
         vers + zt_testchunck("BASI", zt_testle32(1) + zt_testchunck("VEXB", zt_testle32(100) + "xy")), 1, 0, 0, 0},
        {"template count beyond the chunk", vers + zt_testchunck("FIEL", zt_testle32(500000)), 0, 0, 0, 0},
        {"template missing", vers + zt_testchunck("FIEL", zt_testle32(1) + zt_testle32(0)), 0, 0, 0, 0},
        {"graph count beyond the chunk", vers + zt_testchunck("GRPH", zt_testle32(7)), 0, 0, 0, 0},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        disc.write("bad.prj", zt_testchunck("PRJT", c.content));
        // Frees the project of the case before, so no count carries over.
        load("bad.prj");
        EXPECT_EQ(zt_baseed_getnbbasic(), c.basics);
        EXPECT_EQ(ptr_tbaseed.pchsize, c.pchsize);
        // The first module is read only where one is expected, since the array may be empty
        // otherwise.
        EXPECT_EQ(c.basics > 0 ? ptr_tbaseed.basics[0].objectsize : 0, c.objectsize);
        EXPECT_EQ(zt_baseed_getnbgrapheditor(), 0);
        // Both an empty list and a list with one empty cell pass; what matters is that no template
        // can be fetched, as the last check states.
        EXPECT_LE(zt_baseed_getnbfield(), 1);
        EXPECT_EQ(zt_baseed_getindexedfield(0), nullptr);
    }
}

// Separates a file that cannot be found, which leaves the open project alone, from a file without
// a PRJT chunk, which is noticed only after the open project has been closed.
TEST_F(ProjectTest, MissingFilesAndChunksLoadNothing)
{
    fill();
    ASSERT_EQ(zt_baseed_saveproject("a.prj"), 0);
    EXPECT_EQ(zt_baseed_loadproject(nullptr, "none.prj"), nullptr);
    EXPECT_EQ(zt_baseed_getnbbasic(), 2) << "a missing file leaves the open project";
    // No question was asked, so the load stopped before it came to closing the project.
    EXPECT_TRUE(seen().requests.empty());
    // The name would lead to the existing a.prj, so only the ".." in it can be the reason for the
    // refusal.
    EXPECT_EQ(zt_baseed_loadproject(nullptr, "sub/../a.prj"), nullptr);
    EXPECT_EQ(zt_baseed_getnbbasic(), 2) << "a path through .. reads as missing";
    disc.write("other.prj", zt_testchunck("ELSE", ""));
    // Cancels the save question; the close goes on without saving.
    seen().request = -1;
    zt_baseed_loadproject(nullptr, "other.prj");
    EXPECT_EQ(seen().requests, std::vector<std::string>{"Do you want to save your project and level?"});
    EXPECT_TRUE(output().printed("zt_baseed_loadproject() error: [PRJT] not found!"));
    EXPECT_EQ(zt_baseed_getnbbasic(), 0) << "the open project was closed";
    EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
}

// Level keys 0 to 3 and 5: the list shows four lines; the chosen one opens its base.
TEST_F(ProjectTest, LevelChoiceListsTheLevelsUpToTheFirstGap)
{
    // A level with one model, so that the base opened later can be told from an empty one.
    zt_tbase* level = zt_base_new();
    zt_base_setname(level, "two");
    zt_base_insertmodel(level, "m");
    zt_base_save(level, "two.bse");
    zt_base_free(level);
    ptr_tbaseed.projectfield = zt_field_new();
    // key[5] is the digit after "level", so only level2 names the saved base. With level4 absent,
    // level5 lies behind the gap and must not be listed.
    for (const char* key : {"level0", "level1", "level2", "level3", "level5"})
        zt_field_insertkey(ptr_tbaseed.projectfield, key, key[5] == '2' ? "two.bse" : "x.bse,x.wbr", "string");
    zt_field_insertkey(ptr_tbaseed.projectfield, "autoloadconfig", "0", "bool");
    ASSERT_EQ(zt_baseed_saveproject("p.prj"), 0);
    // Everything checked below must therefore come from the files.
    zt_baseed_freeproject();
    seen().files = {"p.prj"};
    // The index counts from 0, so 2 picks the third line, "two.bse".
    seen().choice = 2;
    zt_tbase* opened = zt_baseed_loadprojectfile(nullptr);
    EXPECT_EQ(seen().lines, (std::vector<std::string>{"x.bse,x.wbr", "x.bse,x.wbr", "two.bse", "x.bse,x.wbr"}));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, zt_baseed_getptrbase());
    EXPECT_EQ(zt_base_getnbmodel(opened), 1);
    EXPECT_STREQ(ptr_tbaseed.basename, "two.bse");
    EXPECT_STREQ(ptr_tbaseed.projectname, "p.prj");
    EXPECT_EQ(zt_file_getsize("project.cfg"), 0) << "autoloadconfig 0 reads no text";
}

// The save keeps the old project as ".bak", writes the base to the level's base file (a new one
// too, without asking for a name) and, with autoloadconfig on, the texts; freeing leaves nothing.
TEST_F(ProjectTest, SaveKeepsABackupAndWritesTheLevel)
{
    // The pass without a base file comes first, because the other one leaves a lvl.bse and its
    // backup on the disc.
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "base file present" : "base file missing");
        seen() = answers{};
        fill();
        zt_field_insertkey(ptr_tbaseed.projectfield, "autoloadconfig", "1", "bool");
        disc.write("p.prj", "old project");
        zt_str_copy(ptr_tbaseed.projectname, "p.prj");
        zt_str_copy(ptr_tbaseed.basename, "lvl.bse");
        ptr_tbaseed.base = zt_base_new();
        zt_base_setname(ptr_tbaseed.base, "lvl");
        if (existed)
            disc.write("lvl.bse", "old base");
        zt_baseed_saveprojectfile();
        EXPECT_EQ(seen().selectors, std::vector<std::string>{}) << "no file is asked for";
        EXPECT_EQ(disc.read("p.prj.bak"), "old project");
        EXPECT_EQ(disc.read("lvl.bse.bak"), existed ? "old base" : "");
        EXPECT_NE(disc.read("p.prj"), "old project");
        // Reading the file back gives a second base, separate from the open one, which the test
        // has to free itself.
        zt_tbase* written = zt_base_load("lvl.bse");
        ASSERT_NE(written, nullptr) << "the base file holds the base";
        EXPECT_STREQ(zt_base_getname(written), "lvl");
        zt_base_free(written);
        EXPECT_GT(zt_file_getsize("project.cfg"), 0);
        EXPECT_EQ(zt_file_getsize("lvl.cfg"), 0) << "an empty base writes an empty level text";
        // Kept so that the save made by the close can be compared with this one.
        const std::string saved = disc.read("p.prj");
        // Accepts the question, so the close saves once more before it frees the project.
        seen().request = 0;
        zt_baseed_closeproject();
        EXPECT_EQ(seen().requests, std::vector<std::string>{"Do you want to save your project and level?"});
        EXPECT_EQ(ptr_tbaseed.base, nullptr);
        EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
        EXPECT_EQ(zt_baseed_getnbbasic(), 0);
        EXPECT_EQ(ptr_tbaseed.pchsize, 0);
        // Saving an unchanged project again gives the same bytes.
        EXPECT_EQ(disc.read("p.prj"), saved);
    }
    // A base file that cannot be written asks to retry; after a cancel the save is tried anyway.
    fill();
    zt_str_copy(ptr_tbaseed.projectname, "p.prj");
    // The folder does not exist, so the base cannot be written there.
    zt_str_copy(ptr_tbaseed.basename, "nofolder/lvl.bse");
    ptr_tbaseed.base = zt_base_new();
    seen().requests.clear();
    // Cancels the retry; accepting would bring the same question again, as the folder is still
    // missing.
    seen().request = -1;
    zt_baseed_saveprojectfile();
    EXPECT_EQ(seen().requests, std::vector<std::string>{"Base is read only, do you want to retry?"});
    EXPECT_EQ(zt_file_getsize("nofolder/lvl.bse"), 0);
}

// A file whose backup cannot be made is not saved, and the save answers so; the files whose
// backups are made are saved.
TEST_F(ProjectTest, AFileWithoutItsBackupIsNotSaved)
{
    // Each pass blocks the backup of one file and leaves the other free, so both directions are
    // seen.
    for (const char* blocked : {"p.prj", "lvl.bse"}) {
        SCOPED_TRACE(blocked);
        seen() = answers{};
        fill();
        disc.write("p.prj", "old project");
        disc.write("lvl.bse", "old base");
        zt_str_copy(ptr_tbaseed.projectname, "p.prj");
        zt_str_copy(ptr_tbaseed.basename, "lvl.bse");
        ptr_tbaseed.base = zt_base_new();
        ASSERT_TRUE(disc.blockbackup(blocked));
        // One file left unsaved is enough for -1, even though the other was written.
        EXPECT_EQ(zt_baseed_saveprojectfile(), -1);
        EXPECT_TRUE(
            output().printed(std::string("zt_file_backup() error: not saved, no backup of \"") + blocked + "\""));
        // With "p.prj" blocked, the project keeps its old bytes and the base is rewritten; with
        // "lvl.bse" blocked it is the other way round.
        const bool project = std::string(blocked) == "p.prj";
        EXPECT_EQ(disc.read("p.prj") == "old project", project);
        EXPECT_EQ(disc.read("lvl.bse") == "old base", !project);
        zt_baseed_freeproject();
        // Removes what blocks the backup, or the next pass would find this file blocked as well.
        std::filesystem::remove_all(disc.path() + "/" + blocked + ".bak");
    }
}

// A project whose save fails stays open with its edits: the close answers -1, and the commands
// that close it first (the exit, loading another project, creating one) stop there, asking for
// nothing more.
TEST_F(ProjectTest, AProjectThatCannotBeSavedStaysOpen)
{
    // A project with a valid outer chunk, so that only the failed save can stop the load.
    disc.write("other.prj", zt_testchunck("PRJT", ""));
    const struct
    {
        const char* name;
        // Runs the command and tells whether it refused: most answer -1, while the two loads give
        // back the base that was open.
        bool (*stopped)();
    } cases[] = {
        {"close", [] { return zt_baseed_closeproject() == -1; }},
        {"exit", [] { return zt_baseed_exit() == -1; }},
        {"load",
         [] {
             // Remembered before the call, since the command could replace ptr_tbaseed.base.
             zt_tbase* open = ptr_tbaseed.base;
             return zt_baseed_loadproject(open, "other.prj") == open;
         }},
        {"load file",
         [] {
             zt_tbase* open = ptr_tbaseed.base;
             return zt_baseed_loadprojectfile(open) == open;
         }},
        {"create", [] { return zt_baseed_projectcreate() == -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset leaves the request reply at 0, so each command accepts the save question and
        // then fails on the blocked backup.
        seen() = answers{};
        fill();
        // The pointers are kept to show that the very same field and base stay open, not a
        // reloaded copy.
        zt_tfield* field = ptr_tbaseed.projectfield;
        zt_tbase* open = ptr_tbaseed.base = zt_base_new();
        disc.write("p.prj", "old project");
        zt_str_copy(ptr_tbaseed.projectname, "p.prj");
        zt_str_copy(ptr_tbaseed.basename, "lvl.bse");
        ASSERT_TRUE(disc.blockbackup("p.prj"));
        EXPECT_TRUE(c.stopped());
        EXPECT_EQ(ptr_tbaseed.projectfield, field);
        EXPECT_EQ(ptr_tbaseed.base, open);
        EXPECT_EQ(zt_baseed_getnbbasic(), 2);
        EXPECT_EQ(disc.read("p.prj"), "old project");
        EXPECT_EQ(seen().selectors, std::vector<std::string>{}) << "no other project is asked for";
        EXPECT_FALSE(std::filesystem::exists(disc.path() + "/workspaces"));
        // Frees the project without saving it, since a close would fail here again.
        zt_baseed_freeproject();
        std::filesystem::remove_all(disc.path() + "/p.prj.bak");
    }
}

// A base made by New base has no file name: the save asks for one with "Save base" and writes
// the base there; cancelled, it writes no base and asks nothing more.
TEST_F(ProjectTest, SaveOfANamelessBaseAsksForItsName)
{
    // The cancelled pass comes first, while no new.bse is on the disc; otherwise the check that
    // nothing was written would find the file of the other pass.
    for (const char* chosen : {"", "new.bse"}) {
        SCOPED_TRACE(chosen[0] != 0 ? "name chosen" : "selector cancelled");
        seen() = answers{};
        fill();
        disc.write("p.prj", "old project");
        zt_str_copy(ptr_tbaseed.projectname, "p.prj");
        // A name is set beforehand so that the check below shows New base clearing it.
        zt_str_copy(ptr_tbaseed.basename, "lvl.bse");
        ptr_tbaseed.base = zt_baseed_newbase(zt_base_new());
        zt_base_setname(ptr_tbaseed.base, "fresh");
        ASSERT_STREQ(ptr_tbaseed.basename, "") << "New base leaves the base without a name";
        seen().files = {chosen};
        seen().request = -1; // a retry request is cancelled rather than looping
        zt_baseed_saveprojectfile();
        EXPECT_EQ(seen().selectors, std::vector<std::string>{"Save base"});
        EXPECT_EQ(seen().requests, std::vector<std::string>{}) << "nothing is read only";
        // The chosen name becomes the name of the base; after a cancel it stays empty.
        EXPECT_STREQ(ptr_tbaseed.basename, chosen);
        EXPECT_NE(disc.read("p.prj"), "old project") << "the project is saved either way";
        zt_tbase* written = zt_base_load("new.bse");
        // The file exists exactly when a name was chosen.
        EXPECT_EQ(written != nullptr, chosen[0] != 0);
        if (written != nullptr) {
            EXPECT_STREQ(zt_base_getname(written), "fresh");
            zt_base_free(written);
        }
        zt_baseed_freeproject();
    }
}

} // namespace

namespace {

// A list whose count names more elements than it holds keeps the ones there, and saves with the
// count of what it holds, so that it loads again as it saved.
TEST_F(ProjectTest, MissingTemplatesAreLeftOutAndTheListSavesAsItLoaded)
{
    // One template is written by the real writer into a memory file, and its bytes are copied out
    // to be placed in a hand-made list.
    zt_tfield* fog = zt_field_new();
    zt_field_insertkey(fog, "baseed_field", "fog", "");
    zt_filememory_directcreate("fiel");
    int handle = -1;
    zt_file_open("fiel", &handle, 0);
    zt_field_savechunck(fog, handle);
    zt_file_close(handle);
    zt_field_free(fog);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("fiel", &data, &size);
    const std::string fiel(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("fiel");
    // The count says 3, but only one template follows.
    disc.write("holes.prj", zt_testchunck("PRJT", zt_testchunck("FIEL", zt_testle32(3) + fiel)));
    load("holes.prj");
    ASSERT_EQ(zt_baseed_getnbfield(), 1);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(0), "baseed_field"), "fog");
    // If the save wrote the count of 3 again, the file would repeat the mismatch; the reload must
    // find one template.
    ASSERT_EQ(zt_baseed_saveproject("saved.prj"), 0);
    load("saved.prj");
    ASSERT_EQ(zt_baseed_getnbfield(), 1);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(0), "baseed_field"), "fog");

    // A cell a script emptied is neither written nor counted.
    zt_tfield* kept = ptr_tbaseed.fields[0];
    // The pointer is taken out only for the save. It is put back afterwards so that the free at
    // the start of load releases the template.
    ptr_tbaseed.fields[0] = nullptr;
    ASSERT_EQ(zt_baseed_saveproject("emptied.prj"), 0);
    ptr_tbaseed.fields[0] = kept;
    load("emptied.prj");
    EXPECT_EQ(zt_baseed_getnbfield(), 0);
}

} // namespace
