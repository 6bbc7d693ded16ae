// Test builder of Vek classes: instructions are appended through the compiler's emission
// service from statement lines ("mov $d1,5"), labels through the record service; build() then
// links every operand by its text (labels, variables, registers, number and "string::"
// literals, "this") and fills the handlers from the keyword table, as a finished class has them.
// Operands that name native functions, classes or record members are set by hand.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_testenv.hpp"

class zt_vekbuilder
{
public:
    zt_vekbuilder();
    ~zt_vekbuilder();
    zt_vekbuilder(const zt_vekbuilder&) = delete;
    zt_vekbuilder& operator=(const zt_vekbuilder&) = delete;

    // Appends the instruction of line; its keyword gives the opcode.
    zt_vekbuilder& add(const char* line);
    zt_vekbuilder& label(const char* name);
    // Links the operands; call after every variable of the test exists.
    zt_tvek* build();

    zt_tvekoperand* operand(int instruction, int index);
    void bindnative(int instruction, void* function, int resulttype);
    void setpointer(int instruction, int index, int kind, void* pointer);
    void setfield(int instruction, int index, int fieldtype, int offset);
    int labeladdress(const char* name);

    zt_tvek* vekclass;
};

// Value slot of variable number index, and of register n of a kind.
zt_tvekslot& zt_vekslot(int index);
inline zt_tvekslot& zt_vekd(int n) { return zt_vekslot(3 * n); }
inline zt_tvekslot& zt_vekf(int n) { return zt_vekslot(3 * n + 1); }
inline zt_tvekslot& zt_veka(int n) { return zt_vekslot(3 * n + 2); }

// The engine environment with the Vek runtime installed: 384 registers and both stacks of 256
// entries.
class ZtVekTest : public ZtEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same with registered classes, freed after each test.
class ZtVekClassTest : public ZtVekTest
{
protected:
    void TearDown() override;
    // Hands the builder's class to the end of compilation as the compile driver leaves it:
    // registered, resolved, in a link group of its own.
    static zt_tvek* finish(zt_vekbuilder& b, const char* name);
};
