/*
 * Checks how the variables of a script class are saved to a raw memory block and brought back, and
 * how single slots in such a block are read and written with type conversion. The fixture
 * registers one class in the global container, and the tests change its live variables, copy them
 * out and compare. Other tests cover the data stack that passes values into scripts, the script
 * and plug-in bindings over both, the status report and the C++ wrapper of a class. Nearly
 * everything goes through ptr_tvekcontainer, so each test relies on SetUp filling it and TearDown
 * detaching it.
 */
#include "engine/script/zt_vekclone.hpp"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

// Bit 40 plus 7 does not fit in 32 bits. Code that cuts the value to an int yields 7, so a lost
// upper half shows up as a recognisable number.
constexpr int64_t kBigPointer = (int64_t{1} << 40) + 7;

// The class "hero" with the class variables i (int), f (float) and p (pointer), registered as
// the only class.
class VekClone : public ZtVekTest
{
protected:
    // The order of hero->variable fixes the slot positions the tests use: 0 is the int, 1 the
    // float, 2 the pointer. The variable g is registered too but left out of that list, so it can
    // stand for a variable that belongs to no class.
    void SetUp() override
    {
        ZtVekTest::SetUp();
        zt_plugin_install();
        vi = zt_vek_addvariable("hero::i", ZT_VEK_TYPEINT);
        vf = zt_vek_addvariable("hero::f", ZT_VEK_TYPEFLOAT);
        vp = zt_vek_addvariable("hero::p", ZT_VEK_TYPEPOINTER);
        zt_vek_addvariable("g", ZT_VEK_TYPEINT);
        builder.emplace();
        hero = builder->vekclass;
        zt_str_copy(hero->name, "hero");
        hero->nbvariable = 3;
        hero->variable = static_cast<int32_t*>(zt_mem_allocdebug(3 * sizeof(int32_t), __FILE__, __LINE__));
        hero->variable[0] = vi;
        hero->variable[1] = vf;
        hero->variable[2] = vp;
        registry[0] = hero;
        ptr_tvekcontainer.vekclass = registry;
        ptr_tvekcontainer.nbclass = 1;
    }
    // Ends the plug-in argument mode that some tests leave on. The container must let go of the
    // class before builder.reset(), because registry is a member of this fixture and hero comes
    // from the builder.
    void TearDown() override
    {
        zt_vek_pluginargumentend();
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
        zt_plugin_callbackfree();
        builder.reset();
        ZtVekTest::TearDown();
    }
    zt_tvekslot& var(int index) { return zt_vekslot(index); }
    void setvars(int i, float f, int64_t p)
    {
        var(vi).i = i;
        var(vf).f = f;
        var(vp).l = p;
    }

    std::optional<zt_vekbuilder> builder;
    zt_tvek* hero = nullptr;
    zt_tvek* registry[1] = {};
    int vi = 0, vf = 0, vp = 0;
};

TEST_F(VekClone, BlockSizeFollowsTheClassVariables)
{
    // Every variable takes eight bytes whatever its type, so three of them make 3 * 8 = 24.
    EXPECT_EQ(zt_vek_getsizeclonedvar(hero), 24);
    EXPECT_EQ(zt_vek_getnbclonedvar(hero), 3);
    EXPECT_EQ(zt_vek_getsizeclonedvar(nullptr), 0);
    zt_vekbuilder empty;
    EXPECT_EQ(zt_vek_getsizeclonedvar(empty.vekclass), 0);
    // A class without variables copies nothing, so a null block is accepted here, as is a null
    // class.
    zt_vek_clonevar(empty.vekclass, nullptr);
    zt_vek_restoreclonedvar(empty.vekclass, nullptr);
    zt_vek_clonevar(nullptr, nullptr);
}

TEST_F(VekClone, RestoreBringsBackEveryTypeWhole)
{
    setvars(-5, 1.25f, kBigPointer);
    char block[24 + 1];
    // A guard byte just behind the 24 bytes. It must still be 'Z' at the end, which shows that the
    // copy stops at the block size.
    block[24] = 'Z';
    zt_vek_clonevar(hero, block);
    setvars(1, 2.0f, 3);
    zt_vek_restoreclonedvar(hero, block);
    EXPECT_EQ(var(vi).i, -5);
    EXPECT_EQ(var(vf).f, 1.25f);
    EXPECT_EQ(var(vp).l, kBigPointer);
    EXPECT_EQ(block[24], 'Z');

    setvars(1, 2.0f, 3);
    // This variant skips pointer variables: the int and the float come back from the block, while
    // p keeps the 3 set just before.
    zt_vek_restorenovoidclonedvar(hero, block);
    EXPECT_EQ(var(vi).i, -5);
    EXPECT_EQ(var(vf).f, 1.25f);
    EXPECT_EQ(var(vp).l, 3);
}

TEST_F(VekClone, ManyObjectsKeepTheirOwnVariablesAcrossRuns)
{
    // The script pops the number pushed by the caller, adds it to hero::i and stores $a0 in
    // hero::p. $a0 holds the pointer given to zt_vek_execute, here the address of the object's own
    // block.
    builder->add("pop $d1").add("add hero::i,$d1").add("mov hero::p,$a0").add("end 0").build();
    constexpr int kObjects = 50;
    const int size = zt_vek_getsizeclonedvar(hero);
    // Unaligned blocks packed one after the other, as an object record may hold them.
    std::vector<char> blocks(static_cast<size_t>(kObjects * size + 1));
    auto block = [&](int k) { return blocks.data() + 1 + k * size; };
    setvars(100, 0.5f, 0);
    for (int k = 0; k < kObjects; k++)
        zt_vek_clonevar(hero, block(k));
    // Each round loads an object, runs the script on the live variables and saves them again.
    // Object 3 goes from 100 to 103 to 106, which is 100 + 2 * 3; a missing restore or save would
    // mix the sums of different objects.
    for (int round = 0; round < 2; round++) {
        for (int k = 0; k < kObjects; k++) {
            zt_vek_restoreclonedvar(hero, block(k));
            EXPECT_EQ(zt_vek_pushint(k), 0);
            EXPECT_EQ(zt_vek_execute(hero, 0, 0, block(k), 0.0f), 0);
            zt_vek_clonevar(hero, block(k));
        }
    }
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
    for (int k = 0; k < kObjects; k++) {
        EXPECT_EQ(zt_vek_getclonedvarint(hero, block(k), 0), 100 + 2 * k);
        EXPECT_EQ(zt_vek_getclonedvarfloat(hero, block(k), 1), 0.5f);
        EXPECT_EQ(zt_vek_getclonedvarlong(hero, block(k), 2), reinterpret_cast<int64_t>(block(k)));
    }
}

TEST_F(VekClone, SlotsConvertByTheLiveVariableType)
{
    // Three slots for the class and a fourth holding 99 as a guard against writes past the last
    // variable.
    int64_t block[4] = {0, 0, 0, 99};
    zt_vek_setclonedvarint(hero, block, 0, 7);
    zt_vek_setclonedvarint(hero, block, 1, 3);
    zt_vek_setclonedvarlong(hero, block, 2, kBigPointer);
    EXPECT_EQ(zt_vek_getclonedvarfloat(hero, block, 0), 7.0f);
    EXPECT_EQ(zt_vek_getclonedvarfloat(hero, block, 1), 3.0f);
    // The int read keeps the low 32 bits of the pointer, which are 7. The float read gives 7.0 as
    // well and not a number near 2^40, so it sees the same cut value.
    EXPECT_EQ(zt_vek_getclonedvarint(hero, block, 2), 7);
    EXPECT_EQ(zt_vek_getclonedvarfloat(hero, block, 2), 7.0f);
    EXPECT_EQ(zt_vek_getclonedvarlong(hero, block, 2), kBigPointer);
    // Conversion to a whole number drops the fraction toward zero: -2.9 becomes -2, not -3, and
    // 4.5 becomes 4.
    zt_vek_setclonedvarfloat(hero, block, 0, -2.9f);
    zt_vek_setclonedvarfloat(hero, block, 2, 4.5f);
    EXPECT_EQ(zt_vek_getclonedvarint(hero, block, 0), -2);
    EXPECT_EQ(zt_vek_getclonedvarlong(hero, block, 2), 4);
    zt_vek_setclonedvarfloat(hero, block, 1, -2.9f);
    EXPECT_EQ(zt_vek_getclonedvarint(hero, block, 1), -2);
    // Positions outside the class variables read 0 and write nothing.
    EXPECT_EQ(zt_vek_getclonedvarint(hero, block, 3), 0);
    EXPECT_EQ(zt_vek_getclonedvarfloat(hero, block, -1), 0.0f);
    zt_vek_setclonedvarint(hero, block, 3, 5);
    EXPECT_EQ(block[3], 99);
}

TEST_F(VekClone, NamedSlotsAreClassVariablesOnly)
{
    // Names are given without the class prefix and in any letter case, and the result is the slot
    // position. g exists as a variable but not in the class, so it gives -1 like a null class.
    EXPECT_EQ(zt_vek_getnamedclonedvar(hero, "f"), 1);
    EXPECT_EQ(zt_vek_getnamedclonedvar(hero, "P"), 2);
    EXPECT_EQ(zt_vek_getnamedclonedvar(hero, "g"), -1);
    EXPECT_EQ(zt_vek_getnamedclonedvar(nullptr, "f"), -1);
}

TEST_F(VekClone, FullDataStackGrowsByAQuarter)
{
    zt_sys_setdebugmode(1);
    output().clear();
    for (int i = 0; i < 256; i++)
        zt_vek_pushint(i);
    EXPECT_FALSE(output().printed("stackdata overflow"));
    // The first 256 entries fit without a warning. This push is number 257 and grows the stack by
    // 256 / 4 = 64 to 320, and it still succeeds.
    EXPECT_EQ(zt_vek_pushfloat(0.5f), 0);
    zt_sys_setdebugmode(0);
    EXPECT_EQ(ptr_tvekcontainer.stackdatasize, 320);
    EXPECT_TRUE(output().printed("Warning: zt_vek_pushfloat() stackdata overflow"));
    EXPECT_TRUE(output().printed("Line:0"));
    float f = 0.0f;
    EXPECT_EQ(zt_vek_popfloat(&f), 0);
    EXPECT_EQ(f, 0.5f);
    // Popping 255 down to 0 proves that growing kept the older entries and their order.
    for (int i = 255; i >= 0; i--) {
        int value = -1;
        EXPECT_EQ(zt_vek_popint(&value), 0);
        EXPECT_EQ(value, i);
    }
    // Without a registered class a push is refused with -1 and leaves the stack position alone.
    ptr_tvekcontainer.nbclass = 0;
    EXPECT_EQ(zt_vek_pushint(1), -1);
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
}

TEST_F(VekClone, PopsConvertTheEntry)
{
    struct
    {
        int (*push)();
        int i;
        float f;
        int64_t l;
    } cases[] = {
        {[] { return zt_vek_pushint(5); }, 5, 5.0f, 5},
        {[] { return zt_vek_pushint(-1); }, -1, -1.0f, -1},
        {[] { return zt_vek_pushfloat(-2.5f); }, -2, -2.5f, -2},
        {[] { return zt_vek_pushvoid(reinterpret_cast<void*>(kBigPointer)); }, 7, 7.0f, kBigPointer},
    };
    for (const auto& c : cases) {
        int i = 0;
        float f = 0.0f;
        void* v = nullptr;
        // Each pop consumes one entry, so the same value is pushed three times to be read as int,
        // float and pointer.
        c.push();
        c.push();
        c.push();
        EXPECT_EQ(zt_vek_popint(&i), 0);
        EXPECT_EQ(zt_vek_popfloat(&f), 0);
        EXPECT_EQ(zt_vek_popvoid(&v), 0);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(f, c.f);
        EXPECT_EQ(reinterpret_cast<int64_t>(v), c.l);
    }
}

TEST_F(VekClone, PopBindingsWriteTheirArgument)
{
    // The stack is empty at the start, so the first pop fails: it writes 0 to $d5 and leaves -1 in
    // $d0, which is kept in $d6. Then 2.5 is pushed and popped as a long, giving 2 in $a5. The
    // last pop has no argument to write to.
    builder->add("callcfunction const::zt_vek_popint,$d5").add("mov $d6,$d0");
    builder->add("callcfunction const::zt_vek_pushfloat,2.5").add("callcfunction const::zt_vek_poplong,$a5");
    builder->add("callcfunction const::zt_vek_popint").add("end 0").build();
    zt_vek_registerintfunction(hero, "zt_vek_popint", zt_gvek_popint);
    zt_vek_registerintfunction(hero, "zt_vek_pushfloat", zt_gvek_pushfloat);
    zt_vek_registerintfunction(hero, "zt_vek_poplong", zt_gvek_poplong);
    // A value other than 0, so that the 0 found afterwards must have been written by the failed
    // pop.
    zt_vekd(5).i = 9;
    output().clear();
    EXPECT_EQ(zt_vek_execute(hero, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, 0);
    EXPECT_EQ(zt_vekd(6).i, -1);
    EXPECT_EQ(zt_veka(5).l, 2);
    EXPECT_TRUE(output().printed("Error: zt_vek_popint() stackdata empty"));
    EXPECT_TRUE(output().printed("Line:0"));

    // Called as a plug-in callback, the pop lands in parameter slot 0.
    zt_vek_pushint(5);
    zt_vek_pluginargumentbegin();
    EXPECT_EQ(zt_gvek_popfloat(), 0);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(0), 5.0f);
}

TEST_F(VekClone, BlockBindingsTakeTheirArgumentsFromSlots)
{
    int64_t block[3] = {};
    setvars(4, 0.0f, 0);
    // The bindings read parameter slots in the order of the C arguments: class, block, position,
    // value. Slots keep their content between calls, so later calls change just the slot that
    // differs.
    zt_plugin_callbacksetvoidparameter(0, hero);
    zt_plugin_callbacksetvoidparameter(1, block);
    zt_vek_pluginargumentbegin();
    EXPECT_EQ(zt_gvek_getsizeclonedvar(), 24);
    EXPECT_EQ(zt_gvek_clonevar(), 0);
    zt_plugin_callbacksetintparameter(2, 1);
    zt_plugin_callbacksetfloatparameter(3, 1.5f);
    EXPECT_EQ(zt_gvek_setclonedvarfloat(), 0);
    EXPECT_EQ(zt_gvek_getclonedvarfloat(), 1.5f);
    zt_plugin_callbacksetintparameter(2, 0);
    EXPECT_EQ(zt_gvek_getclonedvarint(), 4);
    // For the name lookup slot 1 carries the variable name instead of the block.
    zt_plugin_callbacksetvoidparameter(1, const_cast<char*>("p"));
    EXPECT_EQ(zt_gvek_getnamedclonedvar(), 2);

    // A null class makes the binding report an error and return 0.
    zt_plugin_callbacksetvoidparameter(0, nullptr);
    output().clear();
    EXPECT_EQ(zt_gvek_getsizeclonedvar(), 0);
    EXPECT_TRUE(output().printed("Error C file:\"zt_vekclone.cpp\""));
}

TEST_F(VekClone, StatusReportListsClassesStacksAndVariables)
{
    setvars(12, 0.5f, 0);
    zt_vek_pushint(5);
    zt_vek_pushvoid(reinterpret_cast<void*>(kBigPointer));
    output().clear();
    zt_vek_displaystatus();
    char address[ZT_STR_SIZE];
    // The address differs from run to run, so the expected line is built here with the same 16 hex
    // digits.
    std::snprintf(address, sizeof(address), "Loaded class: 0x%016llx \"hero\"",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hero)));
    // Each text is looked for on its own, not in order. The entry for hero::f leaves out the
    // value, so the test does not depend on how a float is printed.
    for (const char* line : std::initializer_list<const char*>{
             "Vek state informations", address, "Current class: 0x0000000000000000 \"\"", "Stack state", "(Empty)",
             "Index:(1)=(void)0x0000010000000007", "Index:(0)=(int)5", "hero::i=(int)12", "hero::f=(float)"})
        EXPECT_TRUE(output().printed(line)) << line;
}

TEST_F(VekClone, WrapperBelongsToItsClass)
{
    // Empties the container first, so that zt_vek_addcontainer does not work on the fixture's
    // registry array.
    ptr_tvekcontainer.nbclass = 0;
    ptr_tvekcontainer.vekclass = nullptr;
    zt_tvek* named = zt_vek_newclass();
    zt_str_copy(named->name, "named");
    zt_vek_addcontainer(named);
    EXPECT_EQ(zt_vek::getnamedclass("nobody"), nullptr);
    zt_vek* wrapper = zt_vek::getnamedclass("NAMED");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->vekclass, named);
    // A second lookup returns the same wrapper, because the class remembers it in parent;
    // parentdelete holds the function that deletes it.
    EXPECT_EQ(zt_vek::getnamedclass("named"), wrapper);
    EXPECT_EQ(named->parent, wrapper);
    EXPECT_EQ(named->parentdelete, &zt_vek::deleteclass);
    EXPECT_EQ(wrapper->execute(0, 0, 0.0f, nullptr), -1); // a class without code does not run
    const int blocks = zt_lowmem_getnbusedblock();
    zt_vek::deleteclass(nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // Freeing the class also takes it out of the container, so the lookup finds nothing. Neither
    // named nor wrapper may be used after this.
    zt_vek_free(named);
    EXPECT_EQ(zt_vek_getnamedclass("named"), nullptr);
}

} // namespace
