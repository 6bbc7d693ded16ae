// The project's script modules: the list and its accessors, the selection list, the include pass
// (cycles included), the compile of a project, the imports and exports of sources and objects,
// the cipher of every source, the text editor run over a module, the property dialog driven by
// scripted input and the modules' bindings.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/editors/zt_baseedplacetest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_vekcompiletest.hpp"
#include "tests/support/zt_vektoolsenv.hpp"

namespace {

// The hooks' records, reset by every test's set-up.
struct probe
{
    // Filled by the zt_winbox_addselectcb hook in call order, so an entry's index is the row the
    // list shows it on.
    std::vector<std::string> lines;
    std::string title;
    // Returned by both the selection hook and the request hook. In the selection list it is the
    // chosen row; in a request 0 keeps the edit; -1 cancels either one.
    int answer = 0;
};

// The hooks are plain functions and cannot reach the fixture object, so they share their records
// with the tests through this one static.
probe& seen()
{
    static probe p;
    return p;
}

class BaseedBasic : public ZtVekToolsTest
{
protected:
    void SetUp() override
    {
        ZtVekToolsTest::SetUp();
        seen() = probe{};
        ptr_tbaseed = zt_tbaseed{};
        // The unary plus turns the captureless lambda into the function pointer the callback table
        // takes. Parameter 1 holds the text of the row being added.
        zt_plugin_callbackinsert(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                seen().lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        // Parameter 0 is the title of the list. Returning at once with the prepared answer
        // replaces the user's choice, so a test must set the answer before it calls code that
        // opens a list.
        zt_plugin_callbackinsert(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                seen().title = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
                return seen().answer;
            });
        zt_plugin_callbackinsert(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) { return seen().answer; });
        // Plays a user who types one line: it changes the document handed over in parameter 1.
        // Whether that change reaches the module is then decided by the request hook's answer.
        zt_plugin_callbackinsert(
            "zt_winbox_texteditorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
                zt_winbox_texteditorinsertline(document, "new", -1, -1, -1);
                return 0;
            });
        // Taken last, so blocks that the set-up itself holds are part of the baseline and are not
        // counted against the test.
        blocks = zt_lowmem_getnbusedblock();
    }
    void TearDown() override
    {
        // The modules go before the count; otherwise their documents and objects would show up as
        // blocks left by the test.
        zt_baseed_freeallbasic();
        // A build releases buffers the toolchain held since its install.
        EXPECT_LE(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ptr_tbaseed = zt_tbaseed{};
        ZtVekToolsTest::TearDown();
    }

    // Appends a module of that name and source text (lines joined by LF) with those flags.
    static int32_t add(const char* name, const std::string& text, uint32_t flags = 0)
    {
        // The insert appends, so the new module is always the last one. It arrives with a default
        // document of its own, which must be freed before the slot takes the new pointer or it
        // would leak. After that the module owns the new document, and freeing the module list
        // releases it.
        zt_baseed_insertbasic();
        const int32_t index = zt_baseed_getnbbasic() - 1;
        zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(text.data(), static_cast<int>(text.size()));
        zt_winbox_texteditorsetname(document, name);
        zt_winbox_texteditorfree(zt_baseed_getindexedbasic(index));
        zt_baseed_setindexedbasic(index, document);
        // Written straight into the record and as a whole word, so nothing the insert put there
        // remains and tests can compare the flags exactly.
        ptr_tbaseed.basics[index].flags = flags;
        return index;
    }
    // Reads a module's source back as one string. The conversion ends the last line with LF too,
    // so a module added as "old" reads "old\n"; expected values in the tests carry that extra LF.
    static std::string text(int32_t index)
    {
        char* buffer = nullptr;
        int size = 0;
        zt_winbox_texteditorconverttobuffer(zt_baseed_getindexedbasic(index), &buffer, &size);
        // The conversion can leave the buffer null, and a std::string must not be built from a
        // null pointer. The length comes from size and not from a terminator.
        std::string bytes(buffer != nullptr ? buffer : "", static_cast<size_t>(size));
        if (buffer != nullptr)
            zt_mem_deallocdebug(buffer, __FILE__, __LINE__);
        return bytes;
    }
    // Gives the whole flag word, so an equality check also catches a bit that should not be set.
    static uint32_t flags(int32_t index) { return ptr_tbaseed.basics[index].flags; }

    int blocks = 0;
};

constexpr uint32_t kCompile = ZT_BASEEDBASIC_COMPILE;
// The include pass sets this bit on modules whose includes are marked, and a build without errors
// clears it while leaving kCompile in place.
constexpr uint32_t kRecompile = ZT_BASEEDBASIC_RECOMPILE;
constexpr uint32_t kHeader = ZT_BASEEDBASIC_PRECOMPILEDHEADER;

TEST_F(BaseedBasic, ListAccessorsWorkInsideTheListOnly)
{
    zt_baseed_insertbasic();
    EXPECT_STREQ(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(0)), "New basic");
    add("basic/Camera.vek", "a");
    add("c.vek", "c");
    zt_baseed_basicsetlevel(1, "level01");
    zt_baseed_basicsetvexname(1, "camera.vex");
    zt_baseed_basicsetlocation(1, "src/camera.vek");
    EXPECT_STREQ(ptr_tbaseed.basics[1].level, "level01");
    EXPECT_STREQ(zt_baseed_basicgetvexname(1), "camera.vex");
    EXPECT_STREQ(zt_baseed_basicgetlocation(1), "src/camera.vek");
    // The lookup ignores case, so differently cased spellings reach the same module.
    EXPECT_EQ(zt_baseed_getnamedbasic("BASIC/camera.VEK"), zt_baseed_getindexedbasic(1));
    EXPECT_EQ(zt_baseed_getnamedbasic("none"), nullptr);
    zt_baseed_basicsetflagrecompile(1);
    zt_baseed_basicsetflagautosave(1);
    EXPECT_EQ(zt_baseed_basicgetflagrecompile(1), 1);
    EXPECT_EQ(zt_baseed_basicgetflagautosave(1), 1);
    zt_baseed_basicresetflagrecompile(1);
    EXPECT_EQ(zt_baseed_basicgetflagrecompile(1), 0);
    // The object must be an allocated block, because the module takes ownership and releases it
    // when the object is freed or the module is deleted.
    zt_baseed_basicsetobject(1, 3, zt_mem_copyallocdebug("vex", 3, __FILE__, __LINE__));
    // Three modules make 0 to 2 the valid indexes, so -1 and 3 are the nearest values on either
    // side. Setters must do nothing there and getters must answer null or 0.
    for (int32_t outside : {-1, 3}) {
        zt_baseed_basicsetflagcompile(outside);
        zt_baseed_basicsetlevel(outside, "x");
        zt_baseed_basicfreeobject(outside);
        // For the delete, -1 is not an outside index but the request to open the selection list,
        // so 7 takes its place here.
        zt_baseed_deletebasic(outside == -1 ? 7 : outside);
        EXPECT_EQ(zt_baseed_getindexedbasic(outside), nullptr);
        EXPECT_EQ(zt_baseed_basicgetvexname(outside), nullptr);
        EXPECT_EQ(zt_baseed_basicgetflagautosave(outside), 0);
    }
    EXPECT_EQ(zt_baseed_getnbbasic(), 3);
    // Deleting the first module moves the others down; the object goes with its module.
    zt_baseed_deletebasic(0);
    ASSERT_EQ(zt_baseed_getnbbasic(), 2);
    EXPECT_STREQ(zt_baseed_basicgetvexname(0), "camera.vex");
    EXPECT_EQ(ptr_tbaseed.basics[0].objectsize, 3);
    zt_baseed_basicfreeobject(0);
    EXPECT_EQ(ptr_tbaseed.basics[0].objectsize, 0);
    EXPECT_EQ(ptr_tbaseed.basics[0].object, nullptr);
    // Deleted from the end so that index 0 stays valid for the last call. An empty list holds no
    // array at all, which the null pointer below checks.
    zt_baseed_deletebasic(1);
    zt_baseed_deletebasic(0);
    EXPECT_EQ(ptr_tbaseed.basics, nullptr);
}

TEST_F(BaseedBasic, SelectionListMarksModulesToRecompile)
{
    add("a.vek", "");
    add("b.vek", "", kRecompile);
    // With index -1 the delete asks which module to remove, and this answer cancels the list.
    seen().answer = -1;
    zt_baseed_deletebasic(-1);
    EXPECT_EQ(seen().title, "Select basic to delete");
    ASSERT_EQ(seen().lines.size(), 2u);
    EXPECT_EQ(seen().lines[0], "a.vek");
    // The mark stands in a fixed column: the 5 characters of "b.vek" and 54 spaces put it at
    // offset 59. The unmarked row above gets no padding.
    EXPECT_EQ(seen().lines[1], "b.vek" + std::string(54, ' ') + "(*)");
    EXPECT_EQ(zt_baseed_getnbbasic(), 2) << "a cancel deletes nothing";
    // Row numbers are module indexes, so answer 1 removes b.vek and a.vek remains.
    seen().answer = 1;
    zt_baseed_deletebasic(-1);
    ASSERT_EQ(zt_baseed_getnbbasic(), 1);
    EXPECT_STREQ(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(0)), "a.vek");
}

// Each case: the modules (name, source, flags), the module the pass starts from, the flags after.
struct DependencyCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> modules;
    // One flag word per module, in the order of the modules list; the after list follows the same
    // order.
    std::vector<uint32_t> before;
    // The pass is started by name, not index, and the name may differ in case from the module's,
    // as the chain case does with "A.VEK".
    const char* start;
    std::vector<uint32_t> after;
    // In these cases it is 1 when the starting module ends up marked for recompile, and 0 when it
    // does not or when no module has that name.
    int32_t result;
};

TEST_F(BaseedBasic, IncludePassMarksIncludersAndEndsOnCycles)
{
    // In the chain only c.veh starts marked; the mark travels to b.veh, which includes it, and
    // then to a.vek. In the cycle b.veh includes a.vek again, so a pass that followed every
    // include without noticing repeats would never end. In "changed header" a.vek includes
    // nothing, yet it is marked because a module flagged as precompiled header is.
    const DependencyCase cases[] = {
        {"chain",
         {{"a.vek", "include \"b.veh\""}, {"b.veh", "include \"c.veh\""}, {"c.veh", "dim x,int"}},
         {0, 0, kRecompile},
         "A.VEK",
         {kRecompile, kRecompile, kRecompile},
         1},
        {"unchanged", {{"a.vek", "include \"b.veh\""}, {"b.veh", ""}}, {0, 0}, "a.vek", {0, 0}, 0},
        {"cycle",
         {{"a.vek", "include \"b.veh\""}, {"b.veh", "// comment\ninclude \"a.vek\"\ninclude \"c.veh\""}, {"c.veh", ""}},
         {0, 0, kRecompile},
         "a.vek",
         {kRecompile, kRecompile, kRecompile},
         1},
        {"self", {{"a.vek", "include \"a.vek\""}}, {0}, "a.vek", {0}, 0},
        {"changed header",
         {{"a.vek", ""}, {"h.veh", ""}},
         {0, kHeader | kRecompile},
         "a.vek",
         {kRecompile, kHeader | kRecompile},
         1},
        {"missing", {{"a.vek", ""}}, {0}, "none.vek", {0}, 0},
    };
    for (const DependencyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.modules.size(); i++)
            add(c.modules[i].first.c_str(), c.modules[i].second, c.before[i]);
        EXPECT_EQ(zt_baseed_compilebasicdependency(c.start), c.result);
        for (size_t i = 0; i < c.modules.size(); i++)
            EXPECT_EQ(flags(static_cast<int32_t>(i)), c.after[i]) << c.modules[i].first;
        // Each case starts from an empty list; otherwise index 0 would still be the first module
        // of the case before.
        zt_baseed_freeallbasic();
    }
}

// Two modules that include each other compile: the include pass ends and the toolchain reads
// each file once.
TEST_F(BaseedBasic, TwoModulesIncludingEachOtherCompile)
{
    // Only main.vek carries the compile flag. lib.veh is there to be included, so it gets no
    // object, but its recompile mark is cleared by the build as well.
    add("main.vek", "class main\ninclude \"lib.veh\"\nlabel main\nx = 2\nend 0", kCompile | kRecompile);
    add("lib.veh", "include \"main.vek\"\ndim x,int", kRecompile);
    zt_baseed_compilebasic(nullptr);
    EXPECT_TRUE(output().printed("Operations done.")) << "errors: " << zt_vektools_getnberrorfound();
    EXPECT_FALSE(output().printed("Errors found."));
    EXPECT_GT(ptr_tbaseed.basics[0].objectsize, 0);
    EXPECT_EQ(ptr_tbaseed.basics[1].objectsize, 0) << "a module without the compile flag is not compiled";
    EXPECT_EQ(flags(0), kCompile);
    EXPECT_EQ(flags(1), 0u);

    // Unchanged, the module is linked from its object: the same object comes back.
    const std::string object(static_cast<char*>(ptr_tbaseed.basics[0].object),
                             static_cast<size_t>(ptr_tbaseed.basics[0].objectsize));
    // Messages of the first build would otherwise satisfy the check for "Operations done." and
    // break the one for "Including:" below.
    output().clear();
    zt_baseed_compilebasic(nullptr);
    EXPECT_TRUE(output().printed("Operations done."));
    // No include message for main.vek means its source was not read again.
    EXPECT_FALSE(output().printed("Including:\"main.vek\""));
    EXPECT_EQ(std::string(static_cast<char*>(ptr_tbaseed.basics[0].object),
                          static_cast<size_t>(ptr_tbaseed.basics[0].objectsize)),
              object);
}

TEST_F(BaseedBasic, CompileErrorStopsAndKeepsTheFlags)
{
    // The error sits in the first module and the second is valid, so the second's missing object
    // shows that the build stops at the first failure. Both keep their recompile mark, so the next
    // build tries them again.
    add("bad.vek", "class bad\nlabel main\nif(1,=,1)\nend 0", kCompile | kRecompile);
    add("later.vek", "class later\nlabel main\nend 0", kCompile | kRecompile);
    zt_baseed_compilebasic(nullptr);
    EXPECT_TRUE(output().printed("Errors found."));
    EXPECT_FALSE(output().printed("Operations done."));
    EXPECT_EQ(flags(0), kCompile | kRecompile);
    EXPECT_EQ(flags(1), kCompile | kRecompile);
    EXPECT_EQ(ptr_tbaseed.basics[1].objectsize, 0);
}

TEST_F(BaseedBasic, ImportsReplaceChangedSourcesAndObjects)
{
    add("a.vek", "one", 0);
    const int32_t b = add("b.vek", "two", 0);
    zt_baseed_basicsetvexname(b, "b.vex");
    // The source is read from the location when one is set, here src.vek. The module keeps its own
    // name, which is also the one printed during the import.
    zt_baseed_basicsetlocation(b, "src.vek");
    disc.write("a.vek", "one");
    disc.write("src.vek", "changed\nlines");
    disc.write("b.vex", "OBJ");
    zt_baseed_basicimportall();
    EXPECT_TRUE(output().printed("Importing all basic..."));
    EXPECT_TRUE(output().printed("Importing b.vex..."));
    EXPECT_TRUE(output().printed("Importing b.vek..."));
    EXPECT_EQ(flags(0), 0u) << "an equal source leaves the module as it was";
    EXPECT_EQ(flags(b), kRecompile);
    EXPECT_EQ(text(b), "changed\nlines\n");
    EXPECT_STREQ(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(b)), "b.vek");
    ASSERT_EQ(ptr_tbaseed.basics[b].objectsize, 3);
    EXPECT_EQ(std::string(static_cast<char*>(ptr_tbaseed.basics[b].object), 3), "OBJ");

    // A missing file warns and keeps what the module holds.
    output().clear();
    // The file a.vek is still on disk with equal text, so the missing file behind the warning is
    // the object.
    zt_baseed_basicsetvexname(0, "gone.vex");
    zt_baseed_basicimport(0);
    EXPECT_TRUE(output().printed("Warning, file not found!"));
    EXPECT_EQ(text(0), "one\n");
}

TEST_F(BaseedBasic, ExportsWriteSourcesAndObjects)
{
    add("a.vek", "alpha\nbeta");
    const int32_t b = add("b.vek", "gamma");
    // An object name changes what the export writes: a.vek has none and goes out as source under
    // its own name, while b writes only its object.
    zt_baseed_basicsetvexname(b, "b.vex");
    zt_baseed_basicsetobject(b, 2, zt_mem_copyallocdebug("OB", 2, __FILE__, __LINE__));
    EXPECT_EQ(zt_baseed_basicexportall(), 0);
    EXPECT_TRUE(output().printed("Exporting a.vek..."));
    EXPECT_FALSE(output().printed("Exporting b.vek...")) << "a compiled module without a location keeps its source";
    // The file has no LF after the last line, unlike what text() returns for the same module.
    EXPECT_EQ(disc.read("a.vek"), "alpha\nbeta");
    EXPECT_EQ(disc.read("b.vex"), "OB");
    EXPECT_EQ(zt_file_getsize("b.vek"), 0);
    // A source or an object that cannot be written (a folder in its place, a missing folder): the
    // export answers -1 and the others are written.
    std::filesystem::remove(disc.path() + "/b.vex");
    std::filesystem::create_directory(disc.path() + "/b.vex");
    // Different old content proves that a.vek is written again even though the export of b fails.
    disc.write("a.vek", "old");
    EXPECT_EQ(zt_baseed_basicexportall(), -1);
    EXPECT_EQ(disc.read("a.vek"), "alpha\nbeta");
    EXPECT_EQ(zt_baseed_basicexport(b), -1);
    // The location replaces the name as the target path. The export does not create its missing
    // folder, so the write fails.
    zt_baseed_basicsetlocation(0, "missing/a.vek");
    EXPECT_EQ(zt_baseed_basicexport(0), -1);
    EXPECT_TRUE(output().printed("zt_filereplace() error: cannot write missing/a.vek: "));
}

TEST_F(BaseedBasic, CipherOfAllSourcesComesBack)
{
    // Mixes letters, digits, quotes and spaces with a tab, whose code 9 lies below the ciphered
    // range.
    add("a.vek", "Say \"hello\", 42 times\tend");
    // Stored in the editor's state, since the two passes take no argument; it must stay the same
    // between them for the text to come back.
    zt_baseed_basicsetpassword("secret");
    zt_baseed_basicencryptall();
    EXPECT_NE(text(0), "Say \"hello\", 42 times\tend\n");
    EXPECT_NE(text(0).find('\t'), std::string::npos) << "characters outside 32 to 126 stay";
    zt_baseed_basicdecryptall();
    EXPECT_EQ(text(0), "Say \"hello\", 42 times\tend\n");
}

TEST_F(BaseedBasic, KeptEditBecomesTheSourceAndMarksTheModule)
{
    add("a.vek", "old");
    ptr_tbaseed.basics[0].pos[0] = 3;
    ptr_tbaseed.basics[0].pos[1] = 5;
    // The text editor appends a line; a cancelled request drops the edit, Ok keeps it.
    for (int answer : {-1, 0}) {
        seen().answer = answer;
        zt_baseed_editbasic(0);
    }
    EXPECT_EQ(text(0), "old\nnew\n");
    EXPECT_STREQ(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(0)), "a.vek");
    EXPECT_EQ(flags(0), kRecompile);
    int x = 0;
    int y = 0;
    // The startup cursor belongs to the text editor and is shared by its documents, so the module
    // has to keep its own copy. After a kept edit that copy must match, replacing the 3 and 5 set
    // above.
    zt_winbox_texteditorgetstartupcursor(&x, &y);
    EXPECT_EQ(ptr_tbaseed.basics[0].pos[0], x);
    EXPECT_EQ(ptr_tbaseed.basics[0].pos[1], y);
}

using BaseedBasicDialog = ZtBaseedDialogTest;

// A name typed into the property dialog renames the module's source; the name input then shows
// the document's name again.
TEST_F(BaseedBasicDialog, PropertyDialogRenamesTheModuleAsTyped)
{
    zt_baseed_insertbasic();
    const char* title = "Vek basic property";
    // The typed 2 is added at the end of the name already in the input, giving "New basic2", and
    // the return key ends the entry.
    dialog(concat({click(title, 300, 79, 30, 2), {keys(0, {'2', '\r'}), keys(0, {})}, click(title, 300, 79, -1, 0)}),
           [] { zt_baseed_basicproperty(0); });
    EXPECT_STREQ(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(0)), "New basic2");
    zt_baseed_freeallbasic();
}

class BaseedBasicBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        ptr_tbaseed = zt_tbaseed{};
        // Publishes the bindings only, without the full editor install, which is why this fixture
        // resets the editor's state itself before and after each test.
        zt_baseed_ginstall(nullptr);
    }
    void TearDown() override
    {
        zt_baseed_freeallbasic();
        ptr_tbaseed = zt_tbaseed{};
        ZtBindTest::TearDown();
    }
    // A binding hands back extra results by overwriting its own parameter slots. Read them after
    // the run and before the next args call, which fills the slots anew.
    static int out(int slot) { return zt_plugin_callbackgetintparameter(slot); }
};

TEST_F(BaseedBasicBind, BindingsReadByIndexAndWriteBackTheirValues)
{
    runint("zt_baseed_insertbasic");
    ASSERT_EQ(runint("zt_baseed_getnbbasic"), 1);
    args(0, 1);
    runint("zt_baseed_basicsetflagprecompiledheader");
    args(0);
    EXPECT_EQ(runint("zt_baseed_basicgetflagprecompiledheader"), 1);
    args(0, 7, 9);
    runint("zt_baseed_basicsetpos");
    // The two zeros only reserve slots 1 and 2, which the call overwrites with 7 and 9.
    args(0, 0, 0);
    runint("zt_baseed_basicgetpos");
    EXPECT_EQ(out(1), 7);
    EXPECT_EQ(out(2), 9);
    args(0, "lvl");
    runint("zt_baseed_basicsetlevel");
    args(0);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_baseed_basicgetlevel")), "lvl");
    args("new BASIC");
    EXPECT_EQ(runvoid("zt_baseed_getnamedbasic"), zt_baseed_getindexedbasic(0));
    // Index 5 is outside a list of one module. The slots start at 1, so finding 0 and null
    // afterwards proves the binding wrote them and did not just return early.
    args(5, 1, 1);
    runint("zt_baseed_basicgetobject");
    EXPECT_EQ(out(1), 0);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(2), nullptr);
    // Through the binding, one function both sets and clears the flag, depending on its second
    // argument.
    args(0, 0);
    runint("zt_baseed_basicsetflagprecompiledheader");
    args(0);
    EXPECT_EQ(runint("zt_baseed_basicgetflagprecompiledheader"), 0);
    args("pw");
    runint("zt_baseed_basicsetpassword");
    EXPECT_STREQ(ptr_tbaseed.password, "pw");
}

} // namespace

namespace {

// A script compiled by the engine's toolchain knows the module functions from the standard
// header: it adds a module, sets its level and cursor and reads the cursor back into variables.
class BaseedBasicScript : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        ptr_tbaseed = zt_tbaseed{};
    }
    void TearDown() override
    {
        zt_baseed_freeallbasic();
        ptr_tbaseed = zt_tbaseed{};
        ZtVekCompileTest::TearDown();
    }
    // Holds the script file, which the toolchain then loads by its bare name.
    zt_testfolder disc;
};

// The result packs three numbers into one integer. This works because the cursor values are below
// 100: 2 modules, 12 and 34 give 21234. The variables first and second are filled by the call to
// zt_baseed_basicgetpos.
const char kScript[] = R"(class modules
dim first,int
dim second,int
dim count,int
label main
  zt_baseed_insertbasic()
  zt_baseed_insertbasic()
  zt_baseed_basicsetlevel(1, string::"level02")
  zt_baseed_basicsetpos(1, 12, 34)
  zt_baseed_basicsetflagprecompiledheader(1, 1)
  zt_baseed_basicgetpos(1, first, second)
  count = zt_baseed_getnbbasic()
  return((count * 10000) + (first * 100) + second)
)";

TEST_F(BaseedBasicScript, ScriptsAddAndDescribeModules)
{
    disc.write("modules.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("modules.vek");
    // Any line the toolchain printed is reported as a failure before the null check, so a failed
    // compile shows its messages and not just a missing class.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 2 * 10000 + 12 * 100 + 34);
    // The script worked on the same global list the C++ accessors read, so its modules are still
    // there after the run and until TearDown.
    ASSERT_EQ(zt_baseed_getnbbasic(), 2);
    EXPECT_STREQ(ptr_tbaseed.basics[1].level, "level02");
    EXPECT_EQ(zt_baseed_basicgetflagprecompiledheader(1), 1);
}

} // namespace
