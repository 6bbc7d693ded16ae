/*
 * Checks how an operand is read, written and put on the stack, with operands built by hand and no
 * script run. An operand names a constant, a variable slot or, once a field type is set, a place
 * inside a record; the getters and setters convert between the type found there and the one asked
 * for. The tests write through the container's registers and read back through the operand, or the
 * other way round. Only the last test takes its operand from a built class.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekoperand.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekOperand = ZtVekTest;

// The type is copied when the operand is made, while pvalue points at the live slot. A later
// change of the value is therefore seen through the operand, but after a change of the variable's
// type a new operand has to be made.
zt_tvekoperand variable(int index)
{
    zt_tvekoperand o{};
    o.kind = index;
    o.ivalue = ptr_tvekcontainer.variable[index].type;
    o.pvalue = &ptr_tvekcontainer.variable[index].value;
    return o;
}

// A constant carries its int, float and long forms side by side, the long one as the bits of
// pvalue, so a caller can give forms that differ and see which one a getter takes.
zt_tvekoperand constant(int kind, int i, float f, int64_t l)
{
    zt_tvekoperand o{};
    o.kind = kind;
    o.ivalue = i;
    o.fvalue = f;
    o.pvalue = reinterpret_cast<void*>(l);
    return o;
}

TEST_F(VekOperand, TypesOfConstantKindsVariablesAndFields)
{
    const int kinds[][2] = {{-1, 0},  {-2, 1},  {-3, 2},  {-4, 0},  {-5, 2},
                            {-10, 2}, {-11, 0}, {-15, 2}, {-17, 0}, {-18, 0}};
    for (const auto& k : kinds) {
        zt_tvekoperand o = constant(k[0], 0, 0.0f, 0);
        EXPECT_EQ(zt_vek_execgetparamtype(&o), k[1]) << k[0];
    }
    zt_tvekoperand f = variable(1);
    EXPECT_EQ(zt_vek_execgetparamtype(&f), ZT_VEK_TYPEFLOAT);
    const int fields[][2] = {{1, 0}, {2, 1}, {3, 2}, {5, 0}, {11, 0}, {12, 1}, {13, 1}};
    // A field type takes precedence over the type of the variable, which is float here.
    for (const auto& t : fields) {
        f.fieldtype = t[0];
        EXPECT_EQ(zt_vek_execgetparamtype(&f), t[1]) << t[0];
    }
}

TEST_F(VekOperand, ConstantsGiveTheirOwnFormsAndIgnoreSetters)
{
    zt_tvekoperand seven = constant(ZT_VEK_KINDINT, 7, 7.0f, 7);
    EXPECT_EQ(zt_vek_execgetparamint(&seven), 7);
    EXPECT_EQ(zt_vek_execgetparamfloat(&seven), 7.0f);
    EXPECT_EQ(zt_vek_execgetparamlong(&seven), 7);
    zt_tvekoperand half = constant(ZT_VEK_KINDFLOAT, 2, 2.5f, 2);
    EXPECT_EQ(zt_vek_execgetparamfloat(&half), 2.5f);
    EXPECT_EQ(zt_vek_execgetparamint(&half), 2);
    zt_vek_execsetparamint(&seven, 9);
    zt_vek_execsetparamfloat(&seven, 9.0f);
    zt_vek_execsetparamlong(&seven, 9);
    EXPECT_EQ(zt_vek_execgetparamint(&seven), 7);
    EXPECT_EQ(seven.pvalue, reinterpret_cast<void*>(7));
}

struct FloatToInt
{
    float value;
    int expect;
};

// Saturating truncation; a NaN gives 0 as the engine's one float-to-int conversion does.
TEST_F(VekOperand, FloatVariableThroughTheIntAndLongGetters)
{
    // The long getter shares the int limits: 3.0e10 would fit in 64 bits but still gives INT_MAX.
    const FloatToInt cases[] = {{-2.9f, -2}, {2.9f, 2}, {3.0e10f, INT_MAX}, {-3.0e10f, INT_MIN}, {std::nanf(""), 0}};
    zt_tvekoperand f = variable(4);
    for (const FloatToInt& c : cases) {
        zt_vekf(1).f = c.value;
        EXPECT_EQ(zt_vek_execgetparamint(&f), c.expect);
        EXPECT_EQ(zt_vek_execgetparamlong(&f), c.expect);
    }
}

TEST_F(VekOperand, PointerIntConversions)
{
    zt_tvekoperand a = variable(5); // $a1
    zt_tvekoperand d = variable(3); // $d1
    // The low half is 0xFFFFFFFE, which is -2 as an int. The int and float getters see only that
    // half, the long getter all 64 bits.
    zt_veka(1).l = (int64_t{5} << 32) | 0xFFFFFFFEu;
    EXPECT_EQ(zt_vek_execgetparamint(&a), -2);
    EXPECT_EQ(zt_vek_execgetparamfloat(&a), -2.0f);
    EXPECT_EQ(zt_vek_execgetparamlong(&a), (int64_t{5} << 32) | 0xFFFFFFFEu);
    zt_vekd(1).i = -7;
    EXPECT_EQ(zt_vek_execgetparamlong(&d), -7);
    EXPECT_EQ(zt_vek_execgetparamvoid(&d), reinterpret_cast<void*>(intptr_t{-7}));
    // Widening keeps the sign, so -1 fills all 64 bits; the long stored into $d1 next loses bit 40
    // and leaves 3.
    zt_vek_execsetparamint(&a, -1);
    EXPECT_EQ(zt_veka(1).l, -1);
    zt_vek_execsetparamlong(&d, int64_t{1} << 40 | 3);
    EXPECT_EQ(zt_vekd(1).i, 3);
}

TEST_F(VekOperand, SettersConvertToTheVariableType)
{
    zt_tvekoperand f = variable(4);
    zt_tvekoperand d = variable(3);
    zt_vek_execsetparamint(&f, 5);
    EXPECT_EQ(zt_vekf(1).f, 5.0f);
    zt_vek_execsetparamfloat(&d, 5.75f);
    EXPECT_EQ(zt_vekd(1).i, 5);
    // With a type that the accessors do not handle, the setter leaves the slot at 5, the getter
    // gives 0 and the stack entry keeps its type 7.
    ptr_tvekcontainer.variable[3].type = 9;
    zt_tvekoperand odd = variable(3);
    zt_vek_execsetparamint(&odd, 1);
    EXPECT_EQ(zt_vekd(1).i, 5);
    EXPECT_EQ(zt_vek_execgetparamint(&odd), 0);
    zt_tvekvalue entry{7, {42}};
    zt_vek_execputstack(&entry, &odd);
    EXPECT_EQ(entry.type, 7);
}

struct FieldCase
{
    int fieldtype;
    int offset;
    int expectint;
    float expectfloat;
};

TEST_F(VekOperand, FieldsAreReadThroughTheRecordPointer)
{
    // Layout: a byte at 0, an int16 at 2, a float at 4, a double at 8 and four 0xFF bytes at 16,
    // with zeros after them. The same bytes are read under several types: 200 is -56 as a signed
    // byte (200 - 256), and -2 is 65534 as an unsigned int16.
    unsigned char record[32] = {};
    record[0] = 200;
    const int16_t minus = -2;
    std::memcpy(record + 2, &minus, 2);
    const float f = 2.75f;
    std::memcpy(record + 4, &f, 4);
    const double d = -0.5;
    std::memcpy(record + 8, &d, 8);
    const uint32_t big = 0xFFFFFFFFu;
    std::memcpy(record + 16, &big, 4);
    const FieldCase cases[] = {
        {ZT_VEK_FIELDUINT8, 0, 200, 200.0f}, {ZT_VEK_FIELDINT8, 0, -56, -56.0f},
        {ZT_VEK_FIELDINT16, 2, -2, -2.0f},   {ZT_VEK_FIELDUINT16, 2, 65534, 65534.0f},
        {ZT_VEK_FIELDFLOAT32, 4, 2, 2.75f},  {ZT_VEK_FIELDFLOAT, 4, 2, 2.75f},
        {ZT_VEK_FIELDFLOAT64, 8, 0, -0.5f},  {ZT_VEK_FIELDUINT32, 16, -1, -1.0f},
        {ZT_VEK_FIELDUINT64, 16, -1, -1.0f},
    };
    zt_veka(1).l = reinterpret_cast<int64_t>(record);
    for (const FieldCase& c : cases) {
        zt_tvekoperand o = variable(5);
        o.fieldtype = c.fieldtype;
        o.fieldoffset = c.offset;
        EXPECT_EQ(zt_vek_execgetparamint(&o), c.expectint) << c.fieldtype;
        EXPECT_EQ(zt_vek_execgetparamfloat(&o), c.expectfloat) << c.fieldtype;
    }
    // The operand's pvalue is the record itself here, where a pointer variable holds the record's
    // address in its slot. Setters leave a plain constant alone, but with a field type they write
    // into the record: 300 keeps its low byte, 300 - 256 = 44.
    zt_tvekoperand c = constant(ZT_VEK_KINDDATALABEL, 0, 0.0f, reinterpret_cast<int64_t>(record));
    c.fieldtype = ZT_VEK_FIELDUINT8;
    EXPECT_EQ(zt_vek_execgetparamint(&c), 200);
    zt_vek_execsetparamint(&c, 300);
    EXPECT_EQ(record[0], 44);
    zt_tvekvalue entry{};
    c.fieldtype = ZT_VEK_FIELDFLOAT32;
    c.fieldoffset = 4;
    zt_vek_execputstack(&entry, &c);
    EXPECT_EQ(entry.type, ZT_VEK_TYPEFLOAT);
    EXPECT_EQ(entry.value.f, 2.75f);
}

TEST_F(VekOperand, FieldWritesConvertAndANullRecordIsHarmless)
{
    int64_t record[4] = {};
    zt_veka(1).l = reinterpret_cast<int64_t>(record);
    zt_tvekoperand o = variable(5);
    o.fieldtype = ZT_VEK_FIELDFLOAT64;
    // Byte offset 8 is record[1], and 16 below is record[2].
    o.fieldoffset = 8;
    zt_vek_execsetparamint(&o, 3);
    double d = 0;
    std::memcpy(&d, &record[1], 8);
    EXPECT_EQ(d, 3.0);
    o.fieldtype = ZT_VEK_FIELDVOID;
    o.fieldoffset = 16;
    zt_vek_execsetparamvoid(&o, record);
    EXPECT_EQ(record[2], reinterpret_cast<int64_t>(record));
    EXPECT_EQ(zt_vek_execgetparamlong(&o), reinterpret_cast<int64_t>(record));
    // The field offset is still 16, so the null check has to look at the record pointer and not at
    // the sum. Reads give 0, and the last write passes by not touching memory.
    zt_veka(1).l = 0;
    EXPECT_EQ(zt_vek_execgetparamint(&o), 0);
    EXPECT_EQ(zt_vek_execgetparamfloat(&o), 0.0f);
    zt_vek_execsetparamint(&o, 1);
}

TEST_F(VekOperand, LabelConstantReadsAsItsAddress)
{
    zt_vekbuilder b;
    // A label takes no instruction of its own, so x stands at address 2, after the goto and the
    // nop.
    b.add("goto const::x").add("nop").label("x").add("end 0");
    b.build();
    EXPECT_EQ(zt_vek_execgetparamint(b.operand(0, 0)), 2);
    EXPECT_EQ(b.operand(0, 0)->pvalue, &b.vekclass->instruction[2]);
}

} // namespace
