/*
 * Checks how native functions exchange data with a running script: reading and writing the
 * arguments of the current call, binding natives and constants to a compiled class, and using
 * variables by index. Most argument tests go through call(), which runs a script whose single
 * native, probe, executes the test body while the call is current; outside such a call the
 * accessors fail unless plug-in mode is on. Operand 0 of a callcfunction is the function, so
 * argument n is operand n + 1. Names are compared without regard to case, and values are converted
 * to the type of their target.
 */
#include "engine/script/zt_vekbind.hpp"

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

// The body run by the native function "probe" while the script's call is current.
std::function<void()> probebody;
// A plain function, because the engine binds a bare address; it forwards to probebody, which can
// capture a test's locals. Its 0 is the int result of the call.
int probe()
{
    probebody();
    return 0;
}

// Needs more than 32 bits, and its low half is 5. A read that keeps the whole value and one that
// cuts it to an int therefore give clearly different results.
constexpr int64_t kBigPointer = (int64_t{1} << 36) + 5;

// Tests run with the class under test as the only registered class.
class VekBind : public ZtVekTest
{
protected:
    void SetUp() override
    {
        ZtVekTest::SetUp();
        zt_plugin_install();
    }
    // The container still points to this fixture's registry array and to a class whose builder is
    // already gone, so both fields are reset before the base class tears the engine down. The body
    // is dropped too, since its captures refer to locals that have ended.
    void TearDown() override
    {
        probebody = nullptr;
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
        zt_plugin_callbackfree();
        ZtVekTest::TearDown();
    }
    // The container is given the address of the fixture's own array and not a copy, which is why
    // TearDown has to detach it.
    void registerclass(zt_tvek* vekclass)
    {
        registry[0] = vekclass;
        ptr_tvekcontainer.vekclass = registry;
        ptr_tvekcontainer.nbclass = 1;
    }
    // Builds "callcfunction const::probe,<arguments>", "end 0", binds probe and runs it.
    void call(zt_vekbuilder& b, const char* arguments, std::function<void()> body,
              std::function<void(zt_vekbuilder&)> prepare = nullptr)
    {
        std::string line = "callcfunction const::probe";
        // Without arguments the comma must be left out as well, so the line then ends at the
        // function name.
        if (arguments[0] != 0)
            line += std::string(",") + arguments;
        b.add(line.c_str()).add("end 0").build();
        b.bindnative(0, reinterpret_cast<void*>(probe), ZT_VEK_TYPEINT);
        // Runs after the build because it edits compiled operands, for example to turn one into a
        // record member, and before the run that uses them.
        if (prepare)
            prepare(b);
        registerclass(b.vekclass);
        // Proves that the body was reached. Without it, a call that never got to probe would skip
        // the expectations in the body and still pass.
        bool ran = false;
        // Capturing by reference holds because probe only runs inside the zt_vek_execute call
        // below, while these locals are alive.
        probebody = [&] {
            body();
            ran = true;
        };
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
        EXPECT_TRUE(ran);
    }
    zt_tvek* registry[1] = {};
};

// One argument index with the status expected from the four typed reads and the value expected in
// each type; the pointer read is compared with the long.
struct ReadCase
{
    int index;
    int status;
    int i;
    float f;
    int64_t l;
};

TEST_F(VekBind, TypedReadsConvertEveryArgumentKind)
{
    zt_vekf(5).f = -2.7f;
    zt_vekd(5).i = -1;
    zt_veka(5).l = kBigPointer;
    zt_vekbuilder b;
    const ReadCase cases[] = {
        {0, 0, -2, -2.7f, -2},        // float variable: truncated toward zero
        {1, 0, 3, 3.0f, 3},           // int constant
        {2, 0, -1, -1.0f, -1},        // int variable: sign-extended to a long
        {3, 0, 5, 5.0f, kBigPointer}, // pointer variable: low 32 bits as int, whole as long
        {4, 0, 2, 2.5f, 2},           // float constant
        {5, -1, 0, 0.0f, 0},          // beyond the arguments
        {-1, -1, 0, 0.0f, 0},
    };
    call(b, "$f5,3,$d5,$a5,2.5", [&] {
        for (const ReadCase& c : cases) {
            // The outputs start at 99 and at a non-null address, so the cases with status -1 show
            // that a read beyond the arguments stores zero and does not leave the old value.
            int i = 99;
            float f = 99.0f;
            int64_t l = 99;
            void* v = &i;
            EXPECT_EQ(zt_vek_getargumentint(c.index, &i), c.status) << c.index;
            EXPECT_EQ(zt_vek_getargumentfloat(c.index, &f), c.status) << c.index;
            EXPECT_EQ(zt_vek_getargumentlong(c.index, &l), c.status) << c.index;
            EXPECT_EQ(zt_vek_getargumentvoid(c.index, &v), c.status) << c.index;
            EXPECT_EQ(i, c.i) << c.index;
            EXPECT_EQ(f, c.f) << c.index;
            EXPECT_EQ(l, c.l) << c.index;
            EXPECT_EQ(reinterpret_cast<int64_t>(v), c.l) << c.index;
            // This form returns the value directly and has no status, so a missing argument looks
            // the same as an argument of 0.
            EXPECT_EQ(zt_vek_argumentint(c.index), c.i) << c.index;
        }
        EXPECT_EQ(zt_vek_getargumenttype(0), ZT_VEK_TYPEFLOAT);
        EXPECT_EQ(zt_vek_getargumenttype(3), ZT_VEK_TYPEPOINTER);
        EXPECT_EQ(zt_vek_getargumenttype(5), -1);
    });
}

TEST_F(VekBind, StringReadsGiveValuesOrTextsAsWritten)
{
    static char hello[] = "hello";
    // Longer than an argument buffer, to show that the copy is cut: 511 characters and the
    // terminator arrive.
    std::string longtext(600, 'x');
    zt_veka(5).l = 0;
    zt_veka(6).l = reinterpret_cast<int64_t>(hello);
    zt_veka(7).l = reinterpret_cast<int64_t>(longtext.c_str());
    zt_vek_addvariable("count", ZT_VEK_TYPEINT);
    zt_vekd(9).i = -42;
    zt_vekf(9).f = 2.5f;
    int32_t record[2] = {7, 1234};
    zt_veka(8).l = reinterpret_cast<int64_t>(record);
    zt_vekbuilder b;
    // Operand 12 is argument 11, the $a8 at the end of the list. It becomes an int member at byte
    // offset 4, so it reads record[1], which is 1234.
    auto member = [](zt_vekbuilder& built) { built.setfield(0, 12, ZT_VEK_FIELDINT, 4); };
    call(
        b, "string::abc,$a6,const::bareword,count,$a7,const::Str,0x10,1.50,$d9,$f9,$a5,$a8",
        [&] {
            struct
            {
                int index;
                // The result of zt_vek_getargumentstring, which follows pointers and formats
                // variables; the next field is the result of zt_vek_getargumentstringonly, which
                // gives the operand as the script spells it.
                const char* value;
                const char* written;
            } cases[] = {
                {0, "abc", "abc"},
                {1, "hello", "$a6"},
                {2, "bareword", "bareword"}, // an unbound word: the word itself
                // Numbers are never taken for addresses: variables give their values, constants
                // their texts as written.
                {3, "0", "count"},
                {5, "Str", "Str"}, // fewer than 8 characters stay as they are
                {6, "0x10", "0x10"},
                {7, "1.50", "1.50"},
                {8, "-42", "$d9"},
                {9, "2.50000", "$f9"},
                {10, "$a5", "$a5"},  // a null pointer variable: its name
                {11, "1234", "$a8"}, // an int member of a record
            };
            char out[ZT_VEK_ARGUMENTSTRINGSIZE];
            for (const auto& c : cases) {
                EXPECT_EQ(zt_vek_getargumentstring(c.index, out), 0);
                EXPECT_STREQ(out, c.value) << c.index;
                EXPECT_EQ(zt_vek_getargumentstringonly(c.index, out), 0);
                EXPECT_STREQ(out, c.written) << c.index;
            }
            EXPECT_EQ(zt_vek_getargumentstring(4, out), 0);
            EXPECT_EQ(std::strlen(out), 511u);
            // Index 12 is one past the last argument: the read fails and also empties the buffer,
            // so no text of the previous read remains.
            EXPECT_EQ(zt_vek_getargumentstring(12, out), -1);
            EXPECT_STREQ(out, "");
        },
        member);
}

TEST_F(VekBind, WritesConvertToTheVariableAndSkipConstants)
{
    int32_t record[2] = {1, 2};
    zt_veka(8).l = reinterpret_cast<int64_t>(record);
    zt_vekbuilder b;
    // Argument 5 names the second int of the record $a8 points to.
    auto member = [](zt_vekbuilder& built) { built.setfield(0, 6, ZT_VEK_FIELDINT, 4); };
    call(
        b, "$d5,$f5,$a5,3,$d6,$a8",
        [&] {
            // Converted to the variable's type: 2.5 becomes 2 in $d5 and stays 2.5 in $f5.
            EXPECT_EQ(zt_vek_setargumentfloat(0, 2.5f), 0);
            EXPECT_EQ(zt_vek_setargumentfloat(1, 2.5f), 0);
            EXPECT_EQ(zt_vek_setargumentvoid(2, reinterpret_cast<void*>(kBigPointer)), 0);
            // Writing to a constant reports success but changes nothing, so a script may pass a
            // literal where a native stores a result. The operand is checked to be still 3 at the
            // end.
            EXPECT_EQ(zt_vek_setargumentint(3, 77), 0);
            // There are six arguments, 0 to 5, so index 6 is refused.
            EXPECT_EQ(zt_vek_setargumentlong(6, 1), -1);
            // The raw accessors move 64 bits without conversion. The 7 in the upper half would be
            // lost if $d6 were treated as a 32-bit int.
            const int64_t raw = (int64_t{7} << 32) | 9;
            EXPECT_EQ(zt_vek_setargument(4, &raw), 0);
            EXPECT_EQ(zt_vek_setargument(3, &raw), 0);
            int64_t back = 0;
            EXPECT_EQ(zt_vek_getargument(4, &back), 0);
            EXPECT_EQ(back, raw);
            EXPECT_EQ(zt_vek_getargument(3, &back), 0);
            EXPECT_EQ(back, 3);
            EXPECT_EQ(zt_vek_setargument(5, &raw), 0);
            EXPECT_EQ(zt_vek_setargumentint(5, 11), 0);
            EXPECT_EQ(zt_vek_getargument(5, &back), 0);
            // The member is a 32-bit int, so only the low half of the value read back is compared.
            EXPECT_EQ(static_cast<int32_t>(back), 11);
        },
        member);
    EXPECT_EQ(record[1], 11);
    // The write went through the pointer into the record; $a8 itself must still hold the record's
    // address.
    EXPECT_EQ(zt_veka(8).l, reinterpret_cast<int64_t>(record));
    EXPECT_EQ(zt_vekd(5).i, 2);
    EXPECT_EQ(zt_vekf(5).f, 2.5f);
    EXPECT_EQ(zt_veka(5).l, kBigPointer);
    EXPECT_EQ(zt_vekd(6).l, (int64_t{7} << 32) | 9);
    EXPECT_EQ(b.operand(0, 4)->ivalue, 3);
}

TEST_F(VekBind, AccessorsFailOutsideARunningClass)
{
    int value = 42;
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "kept";
    // No script is running and plug-in mode is off. Unlike an index beyond the arguments of a live
    // call, this leaves the output variables untouched.
    EXPECT_EQ(zt_vek_getargumentint(0, &value), -1);
    EXPECT_EQ(zt_vek_getargumentstring(0, text), -1);
    EXPECT_EQ(zt_vek_setargumentint(0, 1), -1);
    EXPECT_EQ(zt_vek_getargumenttype(0), -1);
    EXPECT_EQ(value, 42);
    EXPECT_STREQ(text, "kept");
}

TEST_F(VekBind, PluginModeUsesTheParameterSlots)
{
    static char name[] = "slot text";
    // The slots are filled before plug-in mode begins; from then on the accessors take their index
    // as a slot number.
    zt_plugin_callbacksetintparameter(3, 12);
    zt_plugin_callbacksetvoidparameter(4, name);
    zt_plugin_callbacksetvoidparameter(5, nullptr);
    zt_vek_pluginargumentbegin();
    int value = 0;
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "kept";
    EXPECT_EQ(zt_vek_getargumentint(3, &value), 0);
    EXPECT_EQ(value, 12);
    // A null slot makes the string read fail and keeps the old text, so a caller has to look at
    // the status.
    EXPECT_EQ(zt_vek_getargumentstring(5, text), -1);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(zt_vek_getargumentstringonly(4, text), 0);
    EXPECT_STREQ(text, "slot text");
    EXPECT_EQ(zt_vek_setargumentvoid(6, reinterpret_cast<void*>(kBigPointer)), 0);
    // Slot 16 is beyond the usable ones: the write is accepted but lost, and the read replaces the
    // 12 in value with 0 where a stored 1.0 would have given 1.
    EXPECT_EQ(zt_vek_setargumentfloat(16, 1.0f), 0);
    EXPECT_EQ(zt_vek_getargumentint(16, &value), 0);
    EXPECT_EQ(value, 0);
    zt_vek_pluginargumentend();
    EXPECT_EQ(zt_plugin_callbackgetlongparameter(6), kBigPointer);
    // Once plug-in mode has ended, the same read needs a running script again and fails.
    EXPECT_EQ(zt_vek_getargumentint(3, &value), -1);
}

int nativeint() { return -1; }
int nativeint2() { return 8; }
float nativefloat() { return 2.75f; }
int64_t nativelong() { return kBigPointer; }

TEST_F(VekBind, RegistrationBindsEveryOperandOfTheName)
{
    zt_vekbuilder b;
    // The name appears as f and as F, so one registration has to bind both calls. The movs save
    // each result before the next call overwrites the result registers.
    b.add("callcfunction const::f").add("mov $d5,$d0").add("mov $f5,$f0").add("callcfunction const::F");
    b.add("mov $d6,$d0").add("mov $f6,$f0").add("callcfunction const::g").add("end $a0").build();
    registerclass(b.vekclass);
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "f", nativeint), 0);
    // Replaces the int function bound just before, together with its result type, which the
    // operand keeps in ivalue.
    EXPECT_EQ(zt_vek_registerfloatfunction(b.vekclass, "f", nativefloat), 0);
    EXPECT_EQ(zt_vek_registerlongfunction(b.vekclass, "g", nativelong), 0);
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "unused", nativeint), -1);
    EXPECT_EQ(b.operand(3, 0)->ivalue, ZT_VEK_TYPEFLOAT);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    // The float result reaches the int register as well, truncated from 2.75 to 2.
    EXPECT_EQ(zt_vekd(5).i, 2);
    EXPECT_EQ(zt_vekf(5).f, 2.75f);
    EXPECT_EQ(zt_vekd(6).i, 2);
    // The script ends with "end $a0", so the full 64-bit result of g is also the result of the
    // run.
    EXPECT_EQ(zt_vek_getvariablelresult(), kBigPointer);

    // Registering under the other spelling rebinds the first call too: $f5 now receives -1 from
    // the int function.
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "F", nativeint), 0);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekf(5).f, -1.0f);

    // Without a class there is no operand to bind, so the result is -1, but the function still
    // enters the plug-in registry. The second registration of the name replaces the first.
    EXPECT_EQ(zt_vek_registerintfunction(nullptr, "zt_test_native", nativeint), -1);
    EXPECT_EQ(zt_vek_registerintfunction(nullptr, "zt_test_native", nativeint2), -1);
    zt_tplugincallback* callback = zt_plugin_callbackgetnamedfunction("zt_test_native");
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->function, reinterpret_cast<void*>(nativeint2));
}

// A long native keeps its own type in the operand and is called through it: all 64 bits of its
// result reach $a0. Binding the name again to a pointer function drops the long function, and
// the plug-in registry keeps the plain address as before.
int64_t nativewidelong() { return int64_t{0x7654321087654321}; }
void* nativepointer() { return reinterpret_cast<void*>(kBigPointer); }

TEST_F(VekBind, LongNativesAreCalledThroughTheirOwnType)
{
    zt_vekbuilder b;
    b.add("callcfunction const::wide").add("end $a0").build();
    registerclass(b.vekclass);
    EXPECT_EQ(zt_vek_registerlongfunction(b.vekclass, "wide", nativewidelong), 0);
    // The pointer stays good across the registrations below, because binding changes the operand
    // in place.
    const zt_tvekoperand* call = b.operand(0, 0);
    EXPECT_EQ(call->ivalue, ZT_VEK_TYPEPOINTER);
    EXPECT_EQ(call->pvalue, reinterpret_cast<void*>(nativewidelong));
    EXPECT_EQ(call->longfunction, nativewidelong);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vek_getvariablelresult(), int64_t{0x7654321087654321});

    EXPECT_EQ(zt_vek_registervoidfunction(b.vekclass, "wide", nativepointer), 0);
    // Must be cleared, or the next call would still go through the old long function instead of
    // the pointer function.
    EXPECT_EQ(call->longfunction, nullptr);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vek_getvariablelresult(), kBigPointer);

    EXPECT_EQ(zt_vek_registerlongfunction(nullptr, "zt_test_wide", nativewidelong), -1);
    zt_tplugincallback* callback = zt_plugin_callbackgetnamedfunction("zt_test_wide");
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->function, reinterpret_cast<void*>(nativewidelong));
}

TEST_F(VekBind, ModifyConstChangesEveryUse)
{
    zt_vekbuilder b;
    b.add("mov $d5,const::speed").add("mov $f5,const::speed").add("mov $a5,const::SPEED").add("end 0").build();
    registerclass(b.vekclass);
    // The three uses convert from the same new value: -3.5 is stored as -3 in $d5, as -3.5 in $f5
    // and as -3 in $a5.
    EXPECT_EQ(zt_vek_modifyconstfloat(b.vekclass, "speed", -3.5f), 0);
    EXPECT_EQ(zt_vek_modifyconstint(b.vekclass, "unknown", 1), -1);
    // Constants belong to a class, so a null class has nothing to change and gives -1.
    EXPECT_EQ(zt_vek_modifyconstint(nullptr, "speed", 1), -1);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, -3);
    EXPECT_EQ(zt_vekf(5).f, -3.5f);
    EXPECT_EQ(zt_veka(5).l, -3);
    EXPECT_EQ(zt_vek_modifyconstvoid(b.vekclass, "speed", reinterpret_cast<void*>(kBigPointer)), 0);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    // Only the pointer register takes the whole value; the int and the float are made from its low
    // 32 bits, which are 5.
    EXPECT_EQ(zt_vekd(5).i, 5);
    EXPECT_EQ(zt_vekf(5).f, 5.0f);
    EXPECT_EQ(zt_veka(5).l, kBigPointer);
}

// Names are bound by the role of the operand, never by the text alone: a variable, a label or a
// constant that happens to share a native function's name stays what it is, and a constant
// change leaves variables and calls of that name alone.
TEST_F(VekBind, RegistrationAndConstChangeSkipVariablesOfTheSameName)
{
    const int shadow = zt_vek_addvariable("shadow", ZT_VEK_TYPEINT);
    zt_vekbuilder b;
    b.add("mov shadow,7").add("callcfunction const::shadow").add("mov $d5,shadow").add("mov $d6,$d0").add("end 0");
    b.build();
    registerclass(b.vekclass);
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "shadow", nativeint2), 0);
    // For a variable operand, kind is the index of the variable and pvalue is the address of its
    // slot. Binding a native over them would make the first mov write to the wrong place.
    EXPECT_EQ(b.operand(0, 0)->kind, shadow);
    EXPECT_EQ(b.operand(0, 0)->pvalue, &zt_vekslot(shadow));
    EXPECT_EQ(b.operand(1, 0)->pvalue, reinterpret_cast<void*>(nativeint2));
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, 7);
    // $d0 holds the result of the native, 8, while the variable of the same name kept its 7.
    EXPECT_EQ(zt_vekd(6).i, 8);

    // The class names shadow only as a variable and as a call, never as a constant value, so there
    // is nothing to change and the result is -1.
    EXPECT_EQ(zt_vek_modifyconstint(b.vekclass, "shadow", 3), -1);
    EXPECT_EQ(b.operand(0, 0)->pvalue, &zt_vekslot(shadow));
    EXPECT_EQ(b.operand(1, 0)->pvalue, reinterpret_cast<void*>(nativeint2));
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "$d5", nativeint), -1);
    EXPECT_EQ(b.operand(2, 0)->pvalue, &zt_vekd(5));
}

// A native function named as a value (a comparison handed to a sort) is a constant operand:
// registration gives it the function's address.
TEST_F(VekBind, RegistrationBindsAFunctionNamedAsAValue)
{
    zt_vekbuilder b;
    b.add("mov $a1,const::comparison").add("end 0");
    b.build();
    registerclass(b.vekclass);
    EXPECT_EQ(zt_vek_registerintfunction(b.vekclass, "comparison", nativeint), 0);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_veka(1).l, reinterpret_cast<int64_t>(nativeint));
}

TEST_F(VekBind, VariableTableReadsAndWritesByIndex)
{
    EXPECT_EQ(zt_vek_getnbvariable(), ZT_VEK_NBREGISTERVARIABLE);
    const int f = zt_vek_addvariable("hero::speed", ZT_VEK_TYPEFLOAT);
    const int g = zt_vek_addvariable("speed", ZT_VEK_TYPEINT);
    // 7 is not a known type: the variable is added with type 0, writes to it are accepted without
    // effect, and reads give 0.
    const int h = zt_vek_addvariable("odd", 7);
    zt_vekbuilder b;
    zt_str_copy(b.vekclass->name, "hero");
    // The class is named hero, so a lookup of "speed" finds "hero::speed" before the plain
    // variable. A null class sees only the plain one.
    EXPECT_EQ(zt_vek_getnamedvariable(b.vekclass, "speed"), f);
    EXPECT_EQ(zt_vek_getnamedvariable(nullptr, "speed"), g);
    EXPECT_EQ(zt_vek_getnamedvariable(b.vekclass, "missing"), -1);
    EXPECT_STREQ(zt_vek_getvariablename(f), "hero::speed");
    // h was added last, so h + 1 is the first index outside the table.
    EXPECT_EQ(zt_vek_getvariablename(h + 1), nullptr);
    EXPECT_EQ(zt_vek_getindexedvariabletype(f), ZT_VEK_TYPEFLOAT);
    EXPECT_EQ(zt_vek_getindexedvariabletype(h), 0);

    EXPECT_EQ(zt_vek_setvariableint(f, 3), 0);
    EXPECT_EQ(zt_vek_getvariablefloat(f), 3.0f);
    // Int targets truncate toward zero: -6.9 becomes -6, not -7.
    EXPECT_EQ(zt_vek_setvariablefloat(g, -6.9f), 0);
    EXPECT_EQ(zt_vek_getvariableint(g), -6);
    // Index 2 is the register $a0, so the value also comes back from zt_vek_getvariablearesult at
    // the end.
    EXPECT_EQ(zt_vek_setvariablevoid(2, reinterpret_cast<void*>(kBigPointer)), 0);
    EXPECT_EQ(zt_vek_getvariablevoid(2), reinterpret_cast<void*>(kBigPointer));
    EXPECT_EQ(zt_vek_getvariableint(2), 5);
    EXPECT_EQ(zt_vek_setvariableint(h, 1), 0);
    EXPECT_EQ(zt_vek_getvariableint(h), 0);
    EXPECT_EQ(zt_vek_setvariableint(-1, 1), -1);
    // A read outside the table gives 0 with no sign of the error, while the write above returns
    // -1.
    EXPECT_EQ(zt_vek_getvariableint(h + 1), 0);
    EXPECT_EQ(zt_vek_getvariablearesult(), reinterpret_cast<void*>(kBigPointer));
}

TEST_F(VekBind, ResultsReadZeroWithoutVariables)
{
    // Takes the variable table away, so the result getters have no register to read and must fall
    // back to zero or null.
    zt_vek_uninstall();
    EXPECT_EQ(zt_vek_getvariabledresult(), 0);
    EXPECT_EQ(zt_vek_getvariablefresult(), 0.0f);
    EXPECT_EQ(zt_vek_getvariablearesult(), nullptr);
    // Registers and stacks are created again so that TearDown meets an engine in its usual state.
    zt_vek_createregisters();
    zt_vek_createstacks(256, 256);
}

TEST_F(VekBind, BindingsReadTheirOwnCall)
{
    zt_vekbuilder b;
    // The index counts the arguments of the binding's own call: 0 is the literal 1 and 1 is $f5,
    // so the answer is the float type.
    b.add("callcfunction const::zt_vek_getargumenttype,1,$f5").add("mov $d5,$d0");
    // Reads argument 2, $f7, and stores it in argument 1, $d6. The -4.5 is cut to -4 for the int
    // variable, and the status 0 goes to $d7.
    b.add("callcfunction const::zt_vek_getargumentfloat,2,$d6,$f7").add("mov $d7,$d0");
    // The class argument is 0, a null class, so this call is there to produce the error report
    // checked at the end.
    b.add("callcfunction const::zt_vek_modifyconstint,0,const::x,3").add("end 0").build();
    registerclass(b.vekclass);
    zt_vek_registerintfunction(b.vekclass, "zt_vek_getargumenttype", zt_gvek_getargumenttype);
    zt_vek_registerintfunction(b.vekclass, "zt_vek_getargumentfloat", zt_gvek_getargumentfloat);
    zt_vek_registerintfunction(b.vekclass, "zt_vek_modifyconstint", zt_gvek_modifyconstint);
    zt_vekf(7).f = -4.5f;
    output().clear();
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, ZT_VEK_TYPEFLOAT);
    EXPECT_EQ(zt_vekd(6).i, -4);
    EXPECT_EQ(zt_vekd(7).i, 0);
    EXPECT_TRUE(output().printed("Error C file:\"zt_vekbind.cpp\""));
}

TEST_F(VekBind, StockParamGathersOperandsInOneBlock)
{
    zt_vekbuilder b;
    b.add("mov $d5,4").add("end 0").add("add $d5,$d5").build();
    zt_vekbuilder empty;
    // This class has no operands at all, so no block is allocated and operandstore stays null.
    empty.add("end").build();
    zt_vek_compilestockparam(empty.vekclass);
    EXPECT_EQ(empty.vekclass->operandstore, nullptr);

    zt_vek_compilestockparam(b.vekclass);
    zt_tvekoperand* store = b.vekclass->operandstore;
    ASSERT_NE(store, nullptr);
    // The operands lie back to back in instruction order: mov has two, end one and add two, so
    // they start at 0, 2 and 3.
    EXPECT_EQ(b.vekclass->instruction[0].operand, store);
    EXPECT_EQ(b.vekclass->instruction[1].operand, store + 2);
    EXPECT_EQ(b.vekclass->instruction[2].operand, store + 3);
    EXPECT_EQ(store[1].ivalue, 4);
    // The first operand of the add is $d5, whose variable index is 3 * 5 = 15.
    EXPECT_EQ(store[3].kind, 3 * 5);
    zt_vek_compilestockparam(b.vekclass); // a second call keeps the block
    EXPECT_EQ(b.vekclass->operandstore, store);
    registerclass(b.vekclass);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    // The add lies behind the end and never runs; otherwise $d5 would be 8.
    EXPECT_EQ(zt_vekd(5).i, 4);
}

TEST_F(VekBind, ExternTableCarriesTheArgumentAccessors)
{
    zt_texternplugin* table = zt_plugin_newexternplugin(nullptr);
    void* const expected[] = {
        reinterpret_cast<void*>(zt_vek_getargumentstringonly),
        reinterpret_cast<void*>(zt_vek_getargumentstring),
        reinterpret_cast<void*>(zt_vek_getargumentint),
        reinterpret_cast<void*>(zt_vek_getargumentfloat),
        reinterpret_cast<void*>(zt_vek_getargumentvoid),
        reinterpret_cast<void*>(zt_vek_setargumentint),
        reinterpret_cast<void*>(zt_vek_setargumentfloat),
        reinterpret_cast<void*>(zt_vek_setargumentvoid),
        reinterpret_cast<void*>(zt_plugin_callbackgetintparameter),
    };
    // The accessors start at word 1, one further than in the expected list. Their order is fixed,
    // because a user of the table finds a function only by its position.
    for (int word = 1; word <= 9; word++)
        EXPECT_EQ(table->word[word], expected[word - 1]) << word;
    // The table is allocated for the caller, who has to free it.
    zt_mem_deallocdebug(table, __FILE__, __LINE__);
}

} // namespace
