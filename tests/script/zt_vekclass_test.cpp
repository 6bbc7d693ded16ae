/*
 * Checks the registry of script classes: lookup, reference counts, link groups, release,
 * breakpoints and disassembly. Classes are built from instruction text with zt_vekbuilder and
 * registered by finish(), without the compiler. The tests share the global ptr_tvekcontainer,
 * which holds the groups, stacks and debugger state and which they read and set directly. A
 * reference count goes with membership in groups, so the tests that change one by hand bring the
 * other into line first. Freeing the last class also takes the shared tables and stacks down, so a
 * test that goes on after that creates them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

// A class from finish() starts with one reference and a link group of its own, which the expected
// counts and group numbers below build on.
class VekClass : public ZtVekClassTest
{
protected:
    // The smallest class: one instruction, so address 0 is its only valid one.
    static zt_tvek* simple(const char* name)
    {
        zt_vekbuilder b;
        b.add("end 0");
        return finish(b, name);
    }

    // A second load of a class: one more reference and one more group, as the loader does it.
    static int loadagain(std::vector<zt_tvek*> classes)
    {
        // Groups are named by their index in the container. The index shifts when an earlier group
        // is deleted, so it holds only until then.
        const int link = zt_vek_newlink();
        for (zt_tvek* c : classes) {
            // Count and membership go up together, because releasing a group takes one reference
            // from its members.
            c->refcount++;
            zt_vek_addlink(link, c);
        }
        return link;
    }

    // Gives a copy of the members, so a comparison does not depend on later changes to the
    // container.
    static std::vector<zt_tvek*> group(int link)
    {
        const zt_tveklink& g = ptr_tvekcontainer.link[link];
        return std::vector<zt_tvek*>(g.vekclass, g.vekclass + g.nbclass);
    }

    // Compares pointers without reading through them, so it can also be asked about a class that
    // has already been freed.
    static bool inanygroup(const zt_tvek* c)
    {
        for (int l = 0; l < ptr_tvekcontainer.nblink; l++)
            for (zt_tvek* member : group(l))
                if (member == c)
                    return true;
        return false;
    }
};

// Names match without regard to case but only as a whole, so the first letters of a name find
// nothing. Indices run from 0 to the count less one, and others give null.
TEST_F(VekClass, LookupsByIndexAndName)
{
    zt_tvek* a = simple("saturate");
    zt_tvek* b = simple("other");
    EXPECT_EQ(zt_vek_getnbclass(), 2);
    EXPECT_EQ(zt_vek_getindexedclass(0), a);
    EXPECT_EQ(zt_vek_getindexedclass(1), b);
    EXPECT_EQ(zt_vek_getindexedclass(2), nullptr);
    EXPECT_EQ(zt_vek_getindexedclass(-1), nullptr);
    EXPECT_EQ(zt_vek_getnamedclass("SATURATE"), a);
    EXPECT_EQ(zt_vek_getnamedclass("satur"), nullptr);
    EXPECT_STREQ(zt_vek_getclassname(b), "other");
    EXPECT_EQ(zt_vek_getclassname(nullptr), nullptr);
    EXPECT_EQ(zt_vek_getnbadress(a), 1);
    EXPECT_EQ(zt_vek_getnbadress(nullptr), 0);
}

// Each case: classes A and B made, then steps on them; the expected counts and memberships.
TEST_F(VekClass, ReferenceCountsAndLinkGroups)
{
    // A class loaded by two files: the first file's group is released, the class stays.
    {
        zt_tvek* a = simple("A");
        loadagain({a});
        EXPECT_EQ(a->refcount, 2);
        // a sits in two groups with two references. This release takes one of each, and the second
        // release below takes the last reference and with it the class.
        zt_vek_freelink(a);
        EXPECT_EQ(a->refcount, 1);
        EXPECT_EQ(zt_vek_getnbclass(), 1);
        ASSERT_EQ(ptr_tvekcontainer.nblink, 1);
        EXPECT_EQ(group(0), std::vector<zt_tvek*>{a});
        zt_vek_freelink(a);
        EXPECT_EQ(zt_vek_getnbclass(), 0);
        EXPECT_EQ(ptr_tvekcontainer.nblink, 0);
    }
    // A group of two classes is released together; a class in no group is left alone.
    {
        // The block above freed the last class, and the shared tables and stacks went with it, so
        // they are made again before new classes are built.
        zt_vek_createregisters();
        zt_vek_createstacks(256, 256);
        zt_tvek* a = simple("A");
        zt_tvek* b = simple("B");
        // Deleting group 0 moves the other one down to 0, so the same call twice removes both. The
        // classes themselves stay registered.
        zt_vek_deletelink(0);
        zt_vek_deletelink(0);
        zt_vek_freelink(a);
        EXPECT_EQ(zt_vek_getnbclass(), 2);
        loadagain({a, b});
        // loadagain() raised both counts to 2, but only one group holds the classes now. Lowering
        // them to 1 lets the release of that group free both.
        a->refcount--;
        b->refcount--;
        zt_vek_freelink(b);
        EXPECT_EQ(zt_vek_getnbclass(), 0);
        EXPECT_EQ(ptr_tvekcontainer.nblink, 0);
    }
}

// A class freed while it sits in several groups leaves every one of them; groups left empty go.
TEST_F(VekClass, FreedClassLeavesEveryGroup)
{
    zt_tvek* a = simple("A");
    zt_tvek* b = simple("B");
    loadagain({a, b});
    loadagain({a});
    // a has three references by now, and a plain free would only lower the count. Setting it to 1
    // makes the next call really free the class while three groups still hold it.
    a->refcount = 1;
    zt_vek_free(a);
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    EXPECT_FALSE(inanygroup(a));
    // Before the free the groups were {a}, {b}, {a, b} and {a}. The two with a alone are gone, and
    // the other two are left with b.
    ASSERT_EQ(ptr_tvekcontainer.nblink, 2);
    EXPECT_EQ(group(0), std::vector<zt_tvek*>{b});
    EXPECT_EQ(group(1), std::vector<zt_tvek*>{b});
    // Releasing the other groups touches only the class that is left.
    zt_vek_freelink(b);
    // b had one reference for each of its two groups, so one is left for the second release.
    EXPECT_EQ(b->refcount, 1);
    zt_vek_freelink(b);
    EXPECT_EQ(zt_vek_getnbclass(), 0);
}

// The class stays registered until its last reference is given back.
TEST_F(VekClass, FreeWithOtherReferencesOnlyLowersTheCount)
{
    zt_tvek* a = simple("A");
    a->refcount = 2;
    zt_vek_free(a);
    EXPECT_EQ(a->refcount, 1);
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    zt_vek_free(nullptr);
}

// After A's variables leave the table, B's indices move down and B's code still reaches its
// own variables.
TEST_F(VekClass, FreeingMovesLaterVariablesDown)
{
    zt_vekbuilder ba;
    ba.add("end 0");
    // A's two variables come before B's in the shared table, so removing them has to shift B's.
    const int av = zt_vek_addvariable("A::v", ZT_VEK_TYPEINT);
    const int aw = zt_vek_addvariable("A::w", ZT_VEK_TYPEINT);
    // Room for two 32-bit indices; the class refers to its variables by their place in the shared
    // table.
    ba.vekclass->variable = static_cast<int32_t*>(zt_mem_allocdebug(8, "test", __LINE__));
    ba.vekclass->variable[0] = av;
    ba.vekclass->variable[1] = aw;
    ba.vekclass->nbvariable = 2;
    zt_tvek* a = finish(ba, "A");

    const int bx = zt_vek_addvariable("B::x", ZT_VEK_TYPEINT);
    const int by = zt_vek_addvariable("B::y", ZT_VEK_TYPEFLOAT);
    zt_vekbuilder bb;
    bb.vekclass->variable = static_cast<int32_t*>(zt_mem_allocdebug(8, "test", __LINE__));
    bb.vekclass->variable[0] = bx;
    bb.vekclass->variable[1] = by;
    bb.vekclass->nbvariable = 2;
    // Name and variable list are in place before the instructions, which write x and y without the
    // class prefix.
    zt_str_copy(bb.vekclass->name, "B");
    bb.add("mov x,7").add("mov y,2.5").add("end 0");
    zt_tvek* b = finish(bb, "B");

    zt_vek_free(a);
    EXPECT_EQ(b->variable[0], bx - 2);
    EXPECT_EQ(b->variable[1], by - 2);
    // by was the last index, so the table held by + 1 entries; less A's two that is by - 1.
    EXPECT_EQ(zt_vek_getnbvariable(), by - 1);
    // Running the code shows that the operands inside the instructions moved too, not just the
    // class's index list. An operand left at its old index would miss B's variables.
    ASSERT_EQ(zt_vek_execute(b, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vek_getvariableint(zt_vek_getnamedvariable(b, "x")), 7);
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(b, "y")), 2.5f);
    EXPECT_EQ(zt_vek_getnamedvariable(b, "x"), bx - 2);
}

// Adds the wrapper's own value instead of counting calls. With 5, the total shows both that the
// right pointer arrived and that the call came once, since two calls would make 10.
int deleted = 0;
void deletewrapper(void* wrapper) { deleted += *static_cast<int*>(wrapper); }

TEST_F(VekClass, LastClassTakesTablesAndStacksWithIt)
{
    zt_tvek* a = simple("A");
    int wrapper = 5;
    zt_vek_setparentclass(a, &wrapper, deletewrapper);
    EXPECT_EQ(zt_vek_getparentclass(a), &wrapper);
    EXPECT_EQ(zt_vek_getparentclass(nullptr), nullptr);
    // One entry is left on the data stack on purpose, so that taking the container down has
    // something to report.
    ptr_tvekcontainer.stackdatapos = 1;
    // Without the toolkit the stack left is reported on the console alone, with no window.
    zt_winbox_uninstall();
    // Cleared so that the console comparison at the end sees only what the free printed.
    output().clear();
    deleted = 0;
    zt_vek_free(a);
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(zt_vek_getnbvariable(), 0);
    EXPECT_EQ(zt_vek_getvariabledresult(), 0);
    EXPECT_EQ(ptr_tvekcontainer.stackdata, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.stackdatasize, 0);
    EXPECT_EQ(ptr_tvekcontainer.stack, nullptr);
    // The report of the stack left over comes before the notice that no classes remain.
    EXPECT_EQ(output().console, (std::vector<std::string>{"Error: zt_vek_deletecontainer() stackdata not empty",
                                                          "Line:0", "No classes"}));
}

// a has two references and two groups here, and one call still removes it: unlike a single free,
// this one does not stop at the count.
TEST_F(VekClass, FreeAllEmptiesRegistryGroupsAndVariables)
{
    zt_tvek* a = simple("A");
    simple("B");
    loadagain({a});
    zt_vek_freeall();
    EXPECT_EQ(zt_vek_getnbclass(), 0);
    EXPECT_EQ(ptr_tvekcontainer.nblink, 0);
    EXPECT_EQ(ptr_tvekcontainer.link, nullptr);
    EXPECT_EQ(zt_vek_getnbvariable(), 0);
}

// Globals, because the script calls probe() as a plain function without arguments and it has no
// other place to leave what it saw.
char currentname[ZT_STR_SIZE];
zt_tvek* currentclass = nullptr;
int currentaddress = -1;
int currentline = -1;

// Run both directly and from a script, so the same call is seen with and without a running class.
int probe()
{
    zt_vek_getcurrentclass(currentname, &currentclass, &currentaddress, &currentline);
    return 0;
}

TEST_F(VekClass, CurrentClassOnlyWhileAScriptRuns)
{
    zt_vekbuilder b;
    b.add("nop").add("callcfunction const::probe").add("end 0");
    zt_tvek* c = finish(b, "runner");
    ASSERT_EQ(zt_vek_registerintfunction(c, "probe", probe), 0);

    // Known values that must survive the direct call: with no script running, the outputs are left
    // as they were.
    zt_str_copy(currentname, "untouched");
    currentclass = nullptr;
    currentaddress = currentline = -1;
    probe();
    EXPECT_STREQ(currentname, "untouched");
    EXPECT_EQ(currentclass, nullptr);

    ASSERT_EQ(zt_vek_execute(c, 0, 0, nullptr, 0.0f), 0);
    EXPECT_STREQ(currentname, "runner");
    EXPECT_EQ(currentclass, c);
    // The nop is at address 0 and the call at 1, so the address reported is that of the
    // instruction making the call.
    EXPECT_EQ(currentaddress, 1);
    EXPECT_EQ(currentline, c->instruction[1].linenumber);
}

TEST_F(VekClass, Breakpoints)
{
    zt_tvek* c = simple("A");
    zt_vek_setbreakpoint();
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
    // Back to running, so that a change made by the refused addresses below would be noticed.
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUN;
    // The class has one instruction, so these lie before it, just behind it and far behind it.
    // Each is ignored.
    for (int address : {-1, 1, 5}) {
        zt_vek_setuserbreakpoint(c, address);
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN) << address;
    }
    // The only valid address. Class and address are both kept for the debugger, which is why the
    // class must be forgotten when it is freed.
    zt_vek_setuserbreakpoint(c, 0);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUNTO);
    EXPECT_EQ(ptr_tvekcontainer.debuggerclass, c);
    EXPECT_EQ(ptr_tvekcontainer.debuggermark, 0);
    // The run-to class goes away with its breakpoint.
    zt_vek_free(c);
    EXPECT_EQ(ptr_tvekcontainer.debuggerclass, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN);
}

// A label takes no address of its own; it marks the next instruction. Start is at 1 and start at
// 2, and since case does not count, the first one is found.
TEST_F(VekClass, LabelAddresses)
{
    zt_vekbuilder b;
    b.add("nop").label("Start").add("nop").label("start").add("end 0");
    zt_tvek* c = finish(b, "A");
    EXPECT_EQ(zt_vek_getlabeladress(c, "START"), 1);
    EXPECT_EQ(zt_vek_getlabeladress(c, "missing"), -1);
    EXPECT_EQ(zt_vek_getlabeladress(nullptr, "start"), -1);
}

// One address and the four texts expected for it.
struct DisassemblyCase
{
    int address;
    const char* where;
    const char* what;
    // A string of its own, since some expected operands contain addresses known only at run time.
    std::string operands;
    const char* source;
};

// Written by the engine's own converter, so the expected text has the same digits and leading
// zeros as the disassembly.
std::string hex(const void* pointer)
{
    char text[ZT_STR_SIZE];
    zt_str_longtohex(text, reinterpret_cast<int64_t>(pointer));
    return text;
}

// Fills with spaces up to width. The text must not be longer than width, since the difference is
// used as an unsigned count.
std::string padded(const char* text, int width) { return text + std::string(width - std::string(text).size(), ' '); }

TEST_F(VekClass, DisassemblesOneInstruction)
{
    const int g = zt_vek_addvariable("g", ZT_VEK_TYPEPOINTER);
    // The builder gives instruction i the source line i + 1.
    zt_vekbuilder b;
    ptr_tvekcontainer.sourceline = 1;
    b.add("mov $d1,5");
    b.add("add $f1,2.5");
    ptr_tvekcontainer.sourceline = 2;
    b.label("loop").add("callcfunction const::fn,$d1,string::hi");
    b.add("callvekfunction const::B,const::B::go,7");
    b.add("mov g,this");
    b.add("goto const::loop");
    b.add("end 0");
    const char* source = "  mov $d1,5\nloop: fn($d1)\n";
    b.vekclass->sourcetext = zt_winbox_texteditorcreatefrombuffer(source, zt_str_getsize(source));
    zt_tvek* c = finish(b, "A");
    zt_vek_registerfloatfunction(c, "fn", nullptr);
    // Turns the operand g into a float field at offset 4, which the disassembly shows as
    // g.4.float.
    c->instruction[4].operand[0].fieldtype = ZT_VEK_FIELDFLOAT;
    c->instruction[4].operand[0].fieldoffset = 4;
    // Registers and variables are printed with their current values, so they are set to known
    // ones, a negative number among them.
    zt_vekd(1).i = -4;
    zt_vekf(1).f = 0.0f;
    zt_vekslot(g).l = 0x123456789a;

    char texts[4][ZT_STR_SIZE];
    const std::string hi = hex(c->instruction[2].operand[2].pvalue);
    const std::string self = hex(c);
    const DisassemblyCase cases[] = {
        {0, "0:1", "mov", "$d1(-4),5(5)", "  mov $d1,5"},
        {1, "1:2", "add", "$f1(0.00000),2.5(2.50000)", ""},
        {2, "2:3 loop", "fn(1)", "$d1(-4),string::hi(" + hi + ")", "loop: fn($d1)"},
        {3, "3:4", "B(-1)", "7(7)", ""},
        {4, "4:5", "mov", "g.4.float(0x000000123456789a),this(" + self + ")", ""},
        {5, "5:6", "goto", "loop(2)", ""},
        {7, "7:0", "(out of code)", "", ""},
        {-1, "-1:0", "(out of code)", "", ""},
    };
    // The class has seven instructions, 0 to 6. Addresses outside give -1 but still fill the
    // texts, so a caller can show them.
    for (const DisassemblyCase& k : cases) {
        const int status = zt_vek_disassemble(c, k.address, texts[0], texts[1], texts[2], texts[3]);
        EXPECT_EQ(status, k.address >= 0 && k.address < 7 ? 0 : -1) << k.address;
        EXPECT_STREQ(texts[0], k.where) << k.address;
        EXPECT_STREQ(texts[1], k.what) << k.address;
        EXPECT_EQ(texts[2], k.operands) << k.address;
        EXPECT_STREQ(texts[3], k.source) << k.address;
    }
    EXPECT_EQ(zt_vek_disassemble(nullptr, 0, texts[0], texts[1], texts[2], texts[3]), -1);
    EXPECT_STREQ(texts[0], "0:0");
}

// Compares the whole listing: the class line, a dim line for its variable, then labels and
// instructions in columns, with source text behind them.
TEST_F(VekClass, WritesTheListingFile)
{
    zt_testfolder folder;
    const int v = zt_vek_addvariable("A::count", ZT_VEK_TYPEFLOAT);
    zt_vekbuilder b;
    zt_str_copy(b.vekclass->name, "A");
    b.vekclass->variable = static_cast<int32_t*>(zt_mem_allocdebug(4, "test", __LINE__));
    b.vekclass->variable[0] = v;
    b.vekclass->nbvariable = 1;
    ptr_tvekcontainer.linenumber = 2;
    ptr_tvekcontainer.sourceline = 2;
    b.label("top").add("mov count,\"string::a b\"");
    b.add("ifequ count,1,const::top");
    ptr_tvekcontainer.sourceline = 3;
    b.add("goto const::top");
    b.add("end 0");
    const char* source = "class A\n\ttop: count = \"a b\"\n  goto top\n";
    b.vekclass->sourcetext = zt_winbox_texteditorcreatefrombuffer(source, zt_str_getsize(source));
    zt_tvek* c = finish(b, "A");
    // Instruction 1 is the ifequ, as the label before the mov does not count. Its first operand
    // becomes a uint16 field at offset 2, listed as count.2.uint16.
    c->instruction[1].operand[0].fieldtype = ZT_VEK_FIELDUINT16;
    c->instruction[1].operand[0].fieldoffset = 2;
    EXPECT_EQ(zt_vek_disassembletofile(c, "a.lst"), 0);
    const std::string expected = "class A\n\ndim A::count,float\n" + padded("label top", 57) +
                                 " //top: count = \"a b\"\n" + padded("  mov", 21) +
                                 " count,string::\"a b\" //top: count = \"a b\"\n" + padded("  ifequ", 21) +
                                 " count.2.uint16,1,const::top\n" + padded("  goto", 21) + " const::top //goto top\n" +
                                 padded("  end", 21) + " 0\n";
    EXPECT_EQ(folder.read("a.lst"), expected);
    // No class gives -1, and nothing can be read from the file named.
    EXPECT_EQ(zt_vek_disassembletofile(nullptr, "none.lst"), -1);
    EXPECT_EQ(folder.read("none.lst"), "");
    // A folder in the file's place and a missing folder: nothing written, and the answer says so.
    std::filesystem::create_directory(folder.path() + "/dir.lst");
    EXPECT_EQ(zt_vek_disassembletofile(c, "dir.lst"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/dir.lst"));
    EXPECT_EQ(zt_vek_disassembletofile(c, "missing/a.lst"), -1);
    EXPECT_TRUE(output().printed("zt_filereplace() error: cannot write missing/a.lst: "));
}

TEST_F(VekClass, ScriptBindingsOfTheRegistry)
{
    // Each call leaves its answer in $d0 or $a0, where the next one may overwrite it, so it is
    // moved to another register at once.
    zt_vekbuilder b;
    b.add("callcfunction const::zt_vek_getnbclass").add("mov $d5,$d0");
    b.add("callcfunction const::zt_vek_getlabeladress,this,const::start").add("mov $d6,$d0");
    b.add("callcfunction const::zt_vek_getclassname,this").add("mov $a5,$a0");
    // The 0 is a null class: the binding reports it under its source file's name, and the running
    // class stays registered.
    b.add("callcfunction const::zt_vek_free,0").label("start").add("end 0");
    zt_tvek* c = finish(b, "scripted");
    // The bindings must be known to the class before it runs, since its code calls them by name.
    zt_vek_ginstall(c);
    output().clear();
    ASSERT_EQ(zt_vek_execute(c, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, 1);
    // Three calls and their moves take addresses 0 to 5 and the free takes 6, so start is at 7.
    EXPECT_EQ(zt_vekd(6).i, 7);
    EXPECT_STREQ(reinterpret_cast<char*>(zt_veka(5).l), "scripted");
    EXPECT_TRUE(output().printed("zt_vekclass.cpp"));
    EXPECT_EQ(zt_vek_getnbclass(), 1);
}

} // namespace
