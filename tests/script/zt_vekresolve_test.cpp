/*
 * Checks how the names in a compiled class become operands that the interpreter can run: each
 * operand gets a kind, its numbers and a pointer to a variable, label, pool entry, class or native
 * function. Classes are put together with zt_vekbuilder and handed to finish(), which resolves and
 * registers them; the tests then look at the operands and often execute the class. All of them
 * share the global ptr_tvekcontainer, so finishing or freeing one class can rebind operands in the
 * others. Further tests cover failed compilations, the removal of the last class and the published
 * file writers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

// Gives hand-built classes the string, data and byte tables that labels are resolved against. The
// tests change these tables before finish(), since that is when the names are bound.
class VekResolve : public ZtVekClassTest
{
protected:
    // A class "B" with the label foo at address 1 and the string label msg.
    static zt_tvek* classb()
    {
        zt_vekbuilder b;
        b.add("nop").label("foo").add("end 7");
        addstrings(b.vekclass, "msg", "hello");
        return finish(b, "B");
    }

    // The memory has to come back zeroed: addstrings() never writes stringlabel[0], and its label
    // is expected at offset 0 of the pool.
    static void* allocate(int size)
    {
        return zt_mem_clearallocdebug(static_cast<unsigned int>(size), "test", __LINE__);
    }

    static zt_tstringarray* names(const char* name)
    {
        zt_tstringarray* table = zt_stringarray_new();
        zt_stringarray_insertstring(table, name);
        return table;
    }

    static void addstrings(zt_tvek* c, const char* label, const char* text)
    {
        // One byte more than the text, so that the copy takes the terminator along.
        c->stringpoolsize = zt_str_getsize(text) + 1;
        c->stringpool = static_cast<char*>(allocate(c->stringpoolsize));
        std::memcpy(c->stringpool, text, static_cast<size_t>(c->stringpoolsize));
        c->stringlabel = static_cast<int32_t*>(allocate(4));
        c->stringlabelname = names(label);
        c->nbstringlabel = 1;
    }

    // Points into the class's own instructions, so the result must not be used after the class is
    // freed.
    static zt_tvekoperand* op(zt_tvek* c, int instruction, int index = 0)
    {
        return &c->instruction[instruction].operand[index];
    }
};

struct NameCase
{
    const char* line;
    int kind;
    int ivalue;
    float fvalue;
};

// Resolves one push for each kind of name. Case i is instruction i, as the label in front of them
// takes no instruction; the checks by number further down, such as op(c, 11) for "tbl", depend on
// the order of the table.
TEST_F(VekResolve, BindsEveryKindOfName)
{
    const int v = zt_vek_addvariable("A::v", ZT_VEK_TYPEINT);
    const int g = zt_vek_addvariable("g", ZT_VEK_TYPEFLOAT);
    const int s = zt_vek_addvariable("s", 5); // a user type: becomes a pointer
    const NameCase cases[] = {
        {"push 5", ZT_VEK_KINDINT, 5, 5.0f},
        {"push 2.5", ZT_VEK_KINDFLOAT, 2, 2.5f},
        {"push -3", ZT_VEK_KINDINT, -3, -3.0f},
        {"push $d1", 3, ZT_VEK_TYPEINT, 3.0f},
        {"push v", v, ZT_VEK_TYPEINT, static_cast<float>(v)},
        {"push g", g, ZT_VEK_TYPEFLOAT, static_cast<float>(g)},
        {"push s", s, ZT_VEK_TYPEPOINTER, static_cast<float>(s)},
        {"push here", ZT_VEK_KINDLABEL, 0, 0.0f},
        {"push \"string::hi there\"", ZT_VEK_KINDSTRING, 0, 0.0f},
        {"push this", ZT_VEK_KINDTHIS, 0, 0.0f},
        {"push const::msg", ZT_VEK_KINDSTRINGLABEL, 0, 0.0f},
        {"push const::tbl", ZT_VEK_KINDDATALABEL, 0, 0.0f},
        {"push const::raw", ZT_VEK_KINDBYTELABEL, 0, 0.0f},
        {"push const::nothing", ZT_VEK_KINDINT, 0, 0.0f},
        {"push const::class::a", ZT_VEK_KINDCLASS, 0, 0.0f},
    };
    zt_vekbuilder b;
    zt_str_copy(b.vekclass->name, "A");
    b.label("here");
    for (const NameCase& k : cases)
        b.add(k.line);
    b.add("end 0");
    addstrings(b.vekclass, "msg", "text");
    zt_tvek* c = b.vekclass;
    c->data = static_cast<int64_t*>(allocate(16));
    // Two 64-bit entries with the label on the second one, so a resolver that ignored the label's
    // index would give c->data instead of c->data + 1.
    c->nbdata = 2;
    c->datalabel = static_cast<int32_t*>(allocate(4));
    c->datalabel[0] = 1;
    c->datalabelname = names("tbl");
    c->nbdatalabel = 1;
    c->bytepool = static_cast<char*>(allocate(4));
    c->bytepoolsize = 4;
    c->bytelabel = static_cast<int32_t*>(allocate(4));
    c->bytelabel[0] = 2;
    c->bytelabelname = names("raw");
    c->nbbytelabel = 1;
    ASSERT_EQ(finish(b, "A"), c);

    for (int i = 0; i < static_cast<int>(std::size(cases)); i++) {
        const zt_tvekoperand* o = op(c, i);
        // For these kinds the numbers are not compared; what matters is pvalue, which is checked
        // one by one below.
        const bool pointer = cases[i].kind <= ZT_VEK_KINDSTRING || cases[i].kind == ZT_VEK_KINDTHIS;
        EXPECT_EQ(o->kind, cases[i].kind) << cases[i].line;
        if (!pointer) {
            EXPECT_EQ(o->ivalue, cases[i].ivalue) << cases[i].line;
            // For a variable, ivalue holds the type and fvalue the index as a float: "$d1" is
            // variable 3, hence 3.0.
            EXPECT_EQ(o->fvalue, cases[i].fvalue) << cases[i].line;
        }
        EXPECT_NE(c->instruction[i].execute, nullptr);
    }
    EXPECT_EQ(op(c, 0)->pvalue, reinterpret_cast<void*>(5));
    EXPECT_EQ(op(c, 3)->pvalue, &ptr_tvekcontainer.variable[3].value);
    EXPECT_EQ(op(c, 5)->pvalue, &ptr_tvekcontainer.variable[g].value);
    EXPECT_EQ(ptr_tvekcontainer.variable[s].type, ZT_VEK_TYPEPOINTER);
    EXPECT_EQ(op(c, 7)->pvalue, &c->instruction[0]);
    EXPECT_STREQ(static_cast<char*>(op(c, 8)->pvalue), "hi there");
    EXPECT_EQ(op(c, 9)->pvalue, c);
    EXPECT_EQ(op(c, 10)->pvalue, c->stringpool);
    EXPECT_EQ(op(c, 11)->pvalue, c->data + 1);
    EXPECT_EQ(op(c, 12)->pvalue, c->bytepool + 2);
    // A constant that nobody defines is no error: it stays an int 0 with a null pvalue until
    // something binds it.
    EXPECT_EQ(op(c, 13)->pvalue, nullptr);
    EXPECT_EQ(op(c, 14)->pvalue, c);
    // A variable that appears later does not capture the class's own names.
    zt_vek_addvariable("tbl", ZT_VEK_TYPEINT);
    zt_vek_compilesetreferenceall();
    EXPECT_EQ(op(c, 11)->kind, ZT_VEK_KINDDATALABEL);
    EXPECT_EQ(c->flags & (ZT_VEK_FLAGFINAL | ZT_VEK_FLAGRESOLVED), ZT_VEK_FLAGFINAL | ZT_VEK_FLAGRESOLVED);
}

// Each step binds or unbinds the references of A (compiled before B) and C (compiled after).
TEST_F(VekResolve, ReferencesBetweenClassesFollowLoadsAndFrees)
{
    // A is finished while no B exists. Its plain constants fall back to int 0, but both operands
    // of the call keep their call kinds with a null pvalue, so that the interpreter can tell an
    // unbound call from a number.
    zt_vekbuilder ba;
    ba.add("mov $d2,const::B::foo").add("mov $d2,const::class::B").add("callvekfunction const::B,const::B::foo");
    ba.add("mov $d2,const::B::msg").add("end $d0");
    zt_tvek* a = finish(ba, "A");
    EXPECT_EQ(op(a, 0, 1)->kind, ZT_VEK_KINDINT);
    EXPECT_EQ(op(a, 2, 0)->kind, ZT_VEK_KINDVEKCLASS);
    EXPECT_EQ(op(a, 2, 0)->pvalue, nullptr);
    EXPECT_EQ(op(a, 2, 1)->kind, ZT_VEK_KINDVEKFUNCTION);
    EXPECT_EQ(op(a, 2, 1)->pvalue, nullptr);
    EXPECT_EQ(zt_vek_execute(a, 2, 0, nullptr, 0.0f), 0); // an unbound call is skipped

    // The second round shows that operands unbound by the first free can be bound again, to a new
    // B.
    for (int round = 0; round < 2; round++) {
        zt_tvek* b = classb();
        zt_vekbuilder bc;
        // The name is written in another case than B and foo, and must still match.
        bc.add("mov $d2,const::b::FOO").add("end 0");
        zt_tvek* c = finish(bc, "C");
        for (zt_tvek* user : {a, c}) {
            EXPECT_EQ(op(user, 0, 1)->kind, ZT_VEK_KINDCLASSLABEL) << round;
            EXPECT_EQ(op(user, 0, 1)->ivalue, 1);
            EXPECT_EQ(op(user, 0, 1)->pvalue, &b->instruction[1]);
        }
        EXPECT_EQ(op(a, 1, 1)->kind, ZT_VEK_KINDCLASS);
        EXPECT_EQ(op(a, 1, 1)->pvalue, b);
        EXPECT_EQ(op(a, 2, 0)->pvalue, b);
        // foo follows one nop, so its address within B is 1.
        EXPECT_EQ(op(a, 2, 1)->ivalue, 1);
        EXPECT_EQ(op(a, 3, 1)->kind, ZT_VEK_KINDCLASSSTRINGLABEL);
        EXPECT_STREQ(static_cast<char*>(op(a, 3, 1)->pvalue), "hello");
        EXPECT_EQ(zt_vek_execute(a, 2, 0, nullptr, 0.0f), 0);
        // The 7 comes from B: foo ends with 7, which the call leaves in $d0, and A then ends with
        // $d0.
        EXPECT_EQ(zt_vek_getvariabledresult(), 7);

        // Freeing B leaves nothing of it in A or C; a later B binds them again.
        zt_vek_free(b);
        for (zt_tvek* user : {a, c}) {
            EXPECT_EQ(op(user, 0, 1)->kind, ZT_VEK_KINDINT);
            EXPECT_EQ(op(user, 0, 1)->pvalue, nullptr);
        }
        EXPECT_EQ(op(a, 1, 1)->kind, ZT_VEK_KINDINT);
        EXPECT_EQ(op(a, 2, 0)->pvalue, nullptr);
        EXPECT_EQ(op(a, 2, 1)->pvalue, nullptr);
        EXPECT_EQ(op(a, 3, 1)->pvalue, nullptr);
        // $d0 still holds the 7 of the bound call; without the reset, a call that was skipped
        // could not be told from one that ran.
        zt_vekd(0).i = 0;
        EXPECT_EQ(zt_vek_execute(a, 2, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(zt_vekd(0).i, 0);
        // C is built anew in each round, while A stays and has to follow every change.
        zt_vek_free(c);
    }
}

TEST_F(VekResolve, OperandOfAFreedClassVariableBecomesUnbound)
{
    zt_vekbuilder bb;
    const int x = zt_vek_addvariable("B::x", ZT_VEK_TYPEINT);
    // Listing x among B's variables is what makes it go away together with B.
    bb.vekclass->variable = static_cast<int32_t*>(allocate(4));
    bb.vekclass->variable[0] = x;
    bb.vekclass->nbvariable = 1;
    bb.add("end 0");
    zt_tvek* b = finish(bb, "B");
    const int y = zt_vek_addvariable("y", ZT_VEK_TYPEINT);
    zt_vekbuilder ba;
    ba.add("mov B::x,5").add("end 0");
    zt_tvek* a = finish(ba, "A");
    EXPECT_EQ(op(a, 0)->kind, x);
    zt_vek_free(b);
    // Freeing B removes x, and y moves down into its index. An operand of A that kept the old
    // index would now name y.
    EXPECT_EQ(zt_vek_getnamedvariable(a, "y"), y - 1);
    EXPECT_EQ(op(a, 0)->kind, ZT_VEK_KINDINT);
    EXPECT_EQ(op(a, 0)->pvalue, nullptr);
    // Runs "mov B::x,5" after the free: y keeps its 3 only if the operand was really unbound.
    zt_vekslot(y - 1).i = 3;
    zt_vek_execute(a, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(zt_vekslot(y - 1).i, 3);
}

TEST_F(VekResolve, TargetsOutsideTheClassAreNeverPointedAt)
{
    // A compiled jump to a label that lies past the code stops the run with a diagnostic.
    zt_vekbuilder b;
    b.add("goto const::far").add("end 0").label("far");
    // The class has two instructions, so 50 lies past its code. The number stays in ivalue, but
    // pvalue is left null, and the goto reports that instead of jumping.
    b.vekclass->label[0].address = 50;
    zt_tvek* c = finish(b, "A");
    EXPECT_EQ(op(c, 0)->ivalue, 50);
    EXPECT_EQ(op(c, 0)->pvalue, nullptr);
    output().clear();
    zt_vek_execute(c, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(output().printed("Error: 'goto' pointer to an invalid address"));

    // A loaded class: stored label addresses and table indices are checked.
    zt_vekbuilder l;
    l.add("goto const::x").add("push const::y").add("push const::z").add("end 0");
    addstrings(l.vekclass, "msg", "text");
    // Offset 99 lies far outside the pool, which holds only "text" and its terminator.
    l.vekclass->stringlabel[0] = 99;
    *op(l.vekclass, 0) = zt_tvekoperand{op(l.vekclass, 0)->name, ZT_VEK_KINDLABEL, -2, 0.0f, nullptr, 0, 0};
    *op(l.vekclass, 1) = zt_tvekoperand{op(l.vekclass, 1)->name, ZT_VEK_KINDSTRINGLABEL, 0, 0.0f, nullptr, 0, 0};
    *op(l.vekclass, 2) = zt_tvekoperand{op(l.vekclass, 2)->name, ZT_VEK_KINDDATALABEL, 3, 0.0f, nullptr, 0, 0};
    // Marked final, the class is taken as one that is already compiled: its operands arrive with
    // kinds and numbers instead of names still to be looked up. Each number is out of range in its
    // own way: address -2 is negative, the string label leads past the pool, and data label 3 has
    // no table behind it.
    l.vekclass->flags = ZT_VEK_FLAGFINAL;
    zt_tvek* loaded = finish(l, "L");
    EXPECT_EQ(op(loaded, 0)->pvalue, nullptr);
    EXPECT_EQ(op(loaded, 0)->ivalue, -2);
    EXPECT_EQ(op(loaded, 1)->pvalue, nullptr);
    EXPECT_EQ(op(loaded, 2)->pvalue, nullptr);
    output().clear();
    zt_vek_execute(loaded, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(output().printed("Error: 'goto' pointer to an invalid address"));
}

// Writes each label as name@address. Generated names already hold an '@', so "label@2@4" is
// label@2 at address 4.
std::vector<std::string> labels(zt_tvek* c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c->nblabel; i++)
        out.push_back(std::string(zt_stringarray_getstring(c->labelname, i)) + "@" +
                      std::to_string(c->label[i].address));
    return out;
}

// Four instructions come first, so label@1 to label@4 and "mine" all stand at address 4, and
// label@5 at 5. Nothing refers to label@1 and label@5, so they are dropped; label@3 and label@4
// are merged into label@2, the first one in use at that address. "mine" stays although nothing
// refers to it, because only generated names are touched.
TEST_F(VekResolve, OptimiseDropsAndMergesGeneratedLabels)
{
    zt_vekbuilder b;
    zt_str_copy(b.vekclass->name, "A");
    b.add("goto const::label@3").add("goto const::label@2").add("push const::A::label@4").add("push const::label@4");
    b.label("label@1").label("label@2").label("mine").label("label@3").label("label@4").add("mov $d1,1");
    b.label("label@5").add("end $d1");
    zt_vek_optimize(b.vekclass);
    EXPECT_EQ(labels(b.vekclass), (std::vector<std::string>{"label@2@4", "mine@4"}));
    zt_tstringarray* symbol = b.vekclass->symbol;
    for (int i = 0; i < 4; i++) {
        const int entry = op(b.vekclass, i)->name;
        // The renamed symbol entries must still lead back to their place: the user value is the
        // number of the instruction, and the user id is 0 for these first operands.
        EXPECT_EQ(zt_stringarray_getuservalue(symbol, entry), static_cast<uint32_t>(i));
        EXPECT_EQ(zt_stringarray_getuserid(symbol, entry), 0u);
    }
    EXPECT_STREQ(zt_stringarray_getstring(symbol, op(b.vekclass, 0)->name), "label@2");
    // A reference written with its class keeps the "A::" prefix when the label is renamed.
    EXPECT_STREQ(zt_stringarray_getstring(symbol, op(b.vekclass, 2)->name), "A::label@2");
    EXPECT_STREQ(zt_stringarray_getstring(symbol, op(b.vekclass, 3)->name), "label@2");
    zt_tvek* c = finish(b, "A");
    // Starts at the second goto, which now reaches the mov through the merged label; "end $d1"
    // then leaves 1 in $d0.
    EXPECT_EQ(zt_vek_execute(c, 1, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(0).i, 1);
}

TEST_F(VekResolve, FinishRegistersTheClassInAGroupOfItsOwn)
{
    // Fills the container with what a compilation leaves behind, name tables and counters off
    // their starting values, so that the checks below see finish() free and reset them and not
    // merely find them untouched.
    zt_tstringarray** tables[] = {&ptr_tvekcontainer.templatename, &ptr_tvekcontainer.declarationname,
                                  &ptr_tvekcontainer.constname, &ptr_tvekcontainer.keywordname,
                                  &ptr_tvekcontainer.fieldname};
    for (zt_tstringarray** table : tables)
        *table = zt_stringarray_new();
    ptr_tvekcontainer.currentfunction = 3;
    ptr_tvekcontainer.nextdregister = 70;
    zt_vekbuilder b;
    b.add("mov $d1,2").add("end $d1");
    zt_tvek* c = finish(b, "A");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    ASSERT_EQ(ptr_tvekcontainer.nblink, 1);
    EXPECT_EQ(ptr_tvekcontainer.link[0].nbclass, 1);
    EXPECT_EQ(ptr_tvekcontainer.link[0].vekclass[0], c);
    EXPECT_NE(c->operandstore, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.compileclass, nullptr);
    for (zt_tstringarray** table : tables)
        EXPECT_EQ(*table, nullptr) << "every name table of the compilation is freed";
    EXPECT_EQ(ptr_tvekcontainer.currentfunction, -1);
    EXPECT_EQ(ptr_tvekcontainer.currenttype, -1);
    EXPECT_EQ(ptr_tvekcontainer.nextdregister, 64);
    EXPECT_EQ(zt_vek_execute(c, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(0).i, 2);
    // With no class being compiled any more, a second finish has nothing to register and gives
    // null.
    EXPECT_EQ(zt_vek_finishprecompilation(), nullptr);
}

TEST_F(VekResolve, FailedCompilationsAreFreed)
{
    // Registered before the failures, so that the counts at the end show that only the failed
    // classes went away.
    zt_tvek* kept = nullptr;
    {
        zt_vekbuilder b;
        b.add("end 0");
        kept = finish(b, "kept");
    }
    // The error flag of the driver.
    {
        zt_vekbuilder b;
        b.add("end 0");
        ptr_tvekcontainer.error = 1;
        EXPECT_EQ(finish(b, "bad"), nullptr);
    }
    // A type left open.
    {
        zt_vekbuilder b;
        b.add("end 0");
        zt_str_copy(b.vekclass->name, "bad");
        // Does the handover by hand: the container takes the class and the builder lets go of it,
        // so that only one of them holds the class that the failing finish frees.
        ptr_tvekcontainer.compileclass = b.vekclass;
        b.vekclass = nullptr;
        ptr_tvekcontainer.currenttype = 2;
        // The report prints the container's current line number, hence "Line:12".
        ptr_tvekcontainer.linenumber = 12;
        output().clear();
        EXPECT_EQ(zt_vek_finishprecompilation(), nullptr);
        EXPECT_EQ(output().console, (std::vector<std::string>{"Error: 'type' used without 'endtype'", "Line:12"}));
    }
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    EXPECT_EQ(zt_vek_getindexedclass(0), kept);
    EXPECT_EQ(ptr_tvekcontainer.nblink, 1);
    // The flag set for the second block must not outlive it, or the next compilation would fail as
    // well.
    EXPECT_EQ(ptr_tvekcontainer.error, 0);
}

TEST_F(VekResolve, OpcodeWithoutHandlerIsAnInternalError)
{
    zt_vekbuilder b;
    b.add("nop").add("end 0");
    // The operation is changed behind the builder's back to one with no handler. The class is
    // still returned, with a null execute for that instruction, and the internal error is printed.
    b.vekclass->instruction[0].opcode = 0;
    output().clear();
    zt_tvek* c = finish(b, "A");
    EXPECT_EQ(c->instruction[0].execute, nullptr);
    EXPECT_EQ(output().console, (std::vector<std::string>{"Internal error", "Line:0",
                                                          "In function zt_vek_compilesetreference(), error #0"}));
}

namespace {

// The console window openings that the host hook saw: its position and the number of console
// lines printed before it.
struct Opening
{
    int x, y;
    size_t lines;
    bool operator==(const Opening&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the values when a
// comparison fails.
void PrintTo(const Opening& o, std::ostream* out)
{
    *out << "(" << o.x << ", " << o.y << ") after " << o.lines << " lines";
}
// Global because the hook is a plain function with no place for a context; it is cleared in
// SetUp() and again before each case.
std::vector<Opening> g_openings;

int consolwindow(zt_tvekcontainer*, zt_tplugin*)
{
    // The console's size at this moment records the order of events: 3 means that the window
    // opened right after the first report of three lines.
    g_openings.push_back(
        {zt_plugin_callbackgetintparameter(0), zt_plugin_callbackgetintparameter(1), zt_testcapture().console.size()});
    return 0;
}

// The Vek runtime beside the driver and the toolkit, the console window answered by the hook.
class DeleteContainer : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_vek_install();
        g_openings.clear();
        hook("zt_winbox_consolcb", consolwindow);
    }
    // Undoes SetUp() in reverse order, the runtime before the toolkit it was installed on.
    void TearDown() override
    {
        zt_vek_uninstall();
        ZtGuiTest::TearDown();
    }
};

} // namespace

// Each stack left with entries when the last class goes is reported, and the console window
// opens after each report where the toolkit is installed; both stacks are freed in any case.
TEST_F(DeleteContainer, LastClassReportsEachStackLeftAndOpensTheConsole)
{
    const std::vector<std::string> data = {"Error: zt_vek_deletecontainer() stackdata not empty", "Line:0",
                                           "No classes"};
    // Each report is three lines long, so with both stacks left the windows open after 3 and after
    // 6 lines.
    const std::vector<std::string> both = {
        data[0], data[1], data[2], "Error: zt_vek_deletecontainer() stack not empty", "Line:0", "No classes"};
    const struct
    {
        const char* name;
        bool toolkit;
        int stackpos, stackdatapos;
        std::vector<std::string> lines;
        std::vector<Opening> openings;
    } cases[] = {
        {"both stacks", true, 2, 1, both, {{-1, -1, 3}, {-1, -1, 6}}},
        {"data stack", true, 0, 1, data, {{-1, -1, 3}}},
        {"empty stacks", true, 0, 0, {}, {}},
        {"without the toolkit", false, 2, 1, both, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop installs the toolkit again, so the case without it has to stay last.
        if (!c.toolkit)
            zt_winbox_uninstall();
        // Made anew for each case, because removing the last class frees both stacks.
        zt_vek_createstacks(256, 256);
        zt_tvek* a = zt_vek_newclass();
        zt_tvek* b = zt_vek_newclass();
        zt_vek_addcontainer(a);
        zt_vek_addcontainer(b);
        // Only the positions are moved, with nothing pushed; the report goes by the position.
        ptr_tvekcontainer.stackpos = c.stackpos;
        ptr_tvekcontainer.stackdatapos = c.stackdatapos;
        output().clear();
        g_openings.clear();
        // While b is still in the container, the entries left on the stacks are no error and
        // nothing is printed.
        zt_vek_deletecontainer(a);
        EXPECT_TRUE(output().console.empty()) << "a class is left";
        zt_vek_deletecontainer(b);
        EXPECT_EQ(output().console, c.lines);
        EXPECT_EQ(g_openings, c.openings);
        EXPECT_EQ(zt_vek_getnbclass(), 0);
        EXPECT_EQ(ptr_tvekcontainer.stack, nullptr);
        EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
        EXPECT_EQ(ptr_tvekcontainer.stackdata, nullptr);
        EXPECT_EQ(ptr_tvekcontainer.stackdatasize, 0);
        // Leaving the container does not free a class, so the test frees both itself.
        zt_vek_freeclass(a);
        zt_vek_freeclass(b);
    }
}

// The call operands of "callvekfunction" are bound only to a class and its label, whatever
// their text: written as numbers they stay unbound, and the call is skipped instead of running
// address 5 as a class.
TEST_F(VekResolve, NumbersNeverBindTheOperandsOfACallToAClass)
{
    zt_vekbuilder b;
    // The code has no "end" on purpose: once the call is skipped, the run falls off the last
    // instruction, and the report of that proves that 5 was not followed as a class.
    b.add("callvekfunction 5,7");
    zt_tvek* c = finish(b, "A");
    // Asserted rather than expected, because the test goes on to execute the call and must not do
    // so with a pointer made of the number 5.
    ASSERT_EQ(op(c, 0, 0)->kind, ZT_VEK_KINDVEKCLASS);
    ASSERT_EQ(op(c, 0, 0)->pvalue, nullptr);
    EXPECT_EQ(op(c, 0, 1)->kind, ZT_VEK_KINDVEKFUNCTION);
    EXPECT_EQ(op(c, 0, 1)->pvalue, nullptr);
    output().clear();
    zt_vek_execute(c, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(output().printed("Error: zt_vek_execute() end of code reached"));
}

// Natives and consts are bound by the host; later resolutions keep what it set, and only call
// operands and constants qualify for it.
TEST_F(VekResolve, HostBindingsSurviveLaterResolutions)
{
    zt_vekbuilder b;
    b.add("callcfunction const::twice,21").add("mov $d2,const::LIMIT").add("end $d0");
    zt_tvek* c = finish(b, "A");
    EXPECT_EQ(op(c, 0)->kind, ZT_VEK_KINDCFUNCTION);
    // -1 and a null pvalue mark a native that the host has not bound yet.
    EXPECT_EQ(op(c, 0)->ivalue, -1);
    EXPECT_EQ(op(c, 0)->pvalue, nullptr);
    EXPECT_EQ(op(c, 1, 1)->kind, ZT_VEK_KINDINT);
    EXPECT_EQ(op(c, 1, 1)->pvalue, nullptr);
    // Only the first operand of the call names a native; the argument 21 does not, and neither
    // does the target of the mov.
    EXPECT_TRUE(zt_vek_isnativeoperand(&c->instruction[0], 0));
    EXPECT_FALSE(zt_vek_isnativeoperand(&c->instruction[0], 1));
    EXPECT_FALSE(zt_vek_isnativeoperand(&c->instruction[1], 0));
    // LIMIT is open to the host because it is a constant; the register $d2 and the call operand
    // are refused.
    EXPECT_TRUE(zt_vek_isconstoperand(op(c, 1, 1)));
    EXPECT_FALSE(zt_vek_isconstoperand(op(c, 1, 0)));
    EXPECT_FALSE(zt_vek_isconstoperand(op(c, 0)));

    // The lambda captures nothing, so it converts to the plain function pointer that the
    // registration takes. It fetches its argument from the interpreter: 21 gives 42.
    int (*twice)() = [] {
        int value = 0;
        zt_vek_getargumentint(0, &value);
        return 2 * value;
    };
    ASSERT_EQ(zt_vek_registerintfunction(c, "twice", twice), 0);
    // Registered in small letters although the script writes LIMIT: the case of the name does not
    // count.
    ASSERT_EQ(zt_vek_modifyconstint(c, "limit", 9), 0);
    zt_vekbuilder other;
    // Finishing another class resolves A once more; the function and the 9 set by the host have to
    // survive that.
    other.add("end 0");
    finish(other, "other");
    EXPECT_EQ(op(c, 0)->pvalue, reinterpret_cast<void*>(twice));
    EXPECT_EQ(op(c, 1, 1)->ivalue, 9);
    EXPECT_EQ(zt_vek_execute(c, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(0).i, 42);

    // A variable declared later under the native's name does not capture the call operand.
    zt_vek_addvariable("twice", ZT_VEK_TYPEINT);
    zt_vek_compilesetreferenceall();
    EXPECT_EQ(op(c, 0)->kind, ZT_VEK_KINDCFUNCTION);
    EXPECT_EQ(op(c, 0)->pvalue, reinterpret_cast<void*>(twice));
}

using VekInstall = ZtBindTest;

// The file writers are published together, and the install answers its last registration, which
// with class 0 is the plug-in registry's -1.
TEST_F(VekInstall, PublishesTheFileWritersInOrder)
{
    EXPECT_EQ(zt_vek_ginstall(nullptr), -1);
    std::vector<std::string> names;
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    for (int i = 0; zt_plugin_callbackgetindexedfunction(i, name, &function) != nullptr; i++)
        names.push_back(name);
    const std::vector<std::string> writers = {"zt_vek_save", "zt_vek_savechunck", "zt_vek_saveall",
                                              "zt_vek_saveallchunck", "zt_vek_free"};
    auto at = std::find(names.begin(), names.end(), writers[0]);
    // Guards the slice below: if the first writer is missing, find() gives end() and the test
    // stops here.
    ASSERT_LE(at + static_cast<long>(writers.size()), names.end());
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(writers.size())), writers);
    // The name published to scripts and the C++ function behind it differ: "zt_vek_saveall" leads
    // to zt_gvek_saveall.
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_vek_saveall")->function, reinterpret_cast<void*>(zt_gvek_saveall));
}

} // namespace
