/*
 * Builds script classes by hand for tests, without the compile driver. Lines and labels are first
 * emitted into a fresh class, with operands kept as symbol text; build() then turns each text into
 * a kind and a value and sets each instruction's handler. Labels and variables are found by name
 * in the class and in the shared container. The fixtures below install the runtime around this and
 * can hand a built class over to the end of compilation.
 */
#include "tests/support/zt_vekbuilder.hpp"

#include <cstdlib>
#include <cstring>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

// The keyword ends at a space or an opening bracket, so "mov $d1,5" looks up "mov". Rows are
// searched from 1; an unknown keyword records a test failure and returns row 1, so that the caller
// still gets a valid row.
int opcodeof(const char* line)
{
    char keyword[ZT_STR_SIZE];
    int size = 0;
    while (line[size] != 0 && line[size] != ' ' && line[size] != '(' && size < ZT_STR_MAXLENGTH) {
        keyword[size] = line[size];
        size++;
    }
    keyword[size] = 0;
    for (int row = 1; row < ZT_VEK_NBOPCODE; row++)
        if (zt_str_cmpcase(keyword, ptr_tvekcompiler[row].name) == 0)
            return row;
    ADD_FAILURE() << "no instruction keyword in " << line;
    return 1;
}

// Only the first character after an optional minus is looked at: "-5" passes, while ".5" does not
// and has to be written "0.5".
bool isnumber(const char* text)
{
    const char* digits = text[0] == '-' ? text + 1 : text;
    return digits[0] >= '0' && digits[0] <= '9';
}

void constant(zt_tvekoperand* operand, int kind, int i, float f, void* p)
{
    operand->kind = kind;
    operand->ivalue = i;
    operand->fvalue = f;
    operand->pvalue = p;
}

// A point in the text selects the float kind. Either way the integer, float and pointer values are
// all filled: "-7" gives -7, -7.0 and the pointer form of -7.
void linknumber(zt_tvekoperand* operand, const char* text)
{
    if (std::strchr(text, '.') != nullptr) {
        const float f = std::strtof(text, nullptr);
        const int i = zt_str_floattoint(f);
        constant(operand, ZT_VEK_KINDFLOAT, i, f, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    } else {
        const int i = static_cast<int>(std::strtol(text, nullptr, 10));
        constant(operand, ZT_VEK_KINDINT, i, static_cast<float>(i), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    }
}

// Links one operand by its text; a name that means nothing becomes the integer constant 0.
void link(zt_tvek* vekclass, zt_tvekoperand* operand)
{
    // The order of the tests decides between equal names: a label wins over a variable, and both
    // win over a literal.
    char* text = zt_stringarray_getstring(vekclass->symbol, operand->name);
    const int label = zt_stringarray_getstringindex(vekclass->labelname, text);
    const int variable = zt_stringarray_getstringindex(ptr_tvekcontainer.variablename, text);
    if (label >= 0) {
        const int address = vekclass->label[label].address;
        constant(operand, ZT_VEK_KINDLABEL, address, static_cast<float>(address), &vekclass->instruction[address]);
    } else if (variable >= 0) {
        // For a variable the kind is its index and ivalue its type, not its value. The pointer
        // leads to the live slot, so values set after linking are seen.
        operand->kind = variable;
        operand->ivalue = ptr_tvekcontainer.variable[variable].type;
        operand->pvalue = &ptr_tvekcontainer.variable[variable].value;
    } else if (isnumber(text)) {
        linknumber(operand, text);
    } else if (zt_str_findcase(text, "string::") == 0) {
        // The 8 skips the prefix: "string::abc" points at "abc" within the symbol's text.
        constant(operand, ZT_VEK_KINDSTRING, 0, 0.0f, text + 8);
    } else if (zt_str_cmpcase(text, "this") == 0) {
        constant(operand, ZT_VEK_KINDTHIS, 0, 0.0f, vekclass);
    } else {
        constant(operand, ZT_VEK_KINDINT, 0, 0.0f, nullptr);
    }
}

} // namespace

zt_vekbuilder::zt_vekbuilder() : vekclass(zt_vek_newclass()) {}

// finish() sets the pointer to null, so a class handed over there is not freed here.
zt_vekbuilder::~zt_vekbuilder() { zt_vek_freeclass(vekclass); }

zt_vekbuilder& zt_vekbuilder::add(const char* line)
{
    // Each instruction stands on its own source line: line 1, 2, ...
    ptr_tvekcontainer.linenumber = vekclass->nbinstruction + 1;
    const int n = zt_vek_compilegetnbparaminstruction(line);
    EXPECT_EQ(zt_vek_compileaddinstruction(vekclass, line, opcodeof(line), n, 1), 1) << line;
    return *this;
}

zt_vekbuilder& zt_vekbuilder::label(const char* name)
{
    zt_vek_addlabel(vekclass, name);
    return *this;
}

zt_tvek* zt_vekbuilder::build()
{
    // Linking waits until all lines are in, so a jump may name a label added after it. It
    // overwrites kind and values, so bindnative() and setpointer() must come after build().
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        zt_tvekinstruction& instruction = vekclass->instruction[i];
        instruction.execute = zt_vek_compilegetexecute(instruction.opcode);
        for (int k = 0; k < instruction.nboperand; k++)
            link(vekclass, &instruction.operand[k]);
    }
    return vekclass;
}

zt_tvekoperand* zt_vekbuilder::operand(int instruction, int index)
{
    return &vekclass->instruction[instruction].operand[index];
}

void zt_vekbuilder::bindnative(int instruction, void* function, int resulttype)
{
    constant(operand(instruction, 0), ZT_VEK_KINDCFUNCTION, resulttype, 0.0f, function);
}

void zt_vekbuilder::setpointer(int instruction, int index, int kind, void* pointer)
{
    // ivalue keeps only what fits an int of the address; pvalue holds the whole pointer.
    constant(operand(instruction, index), kind, static_cast<int>(reinterpret_cast<intptr_t>(pointer)), 0.0f, pointer);
}

void zt_vekbuilder::setfield(int instruction, int index, int fieldtype, int offset)
{
    operand(instruction, index)->fieldtype = fieldtype;
    operand(instruction, index)->fieldoffset = offset;
}

int zt_vekbuilder::labeladdress(const char* name)
{
    // The name must have been given to label() before, as its index goes straight into the label
    // table.
    return vekclass->label[zt_stringarray_getstringindex(vekclass->labelname, name)].address;
}

zt_tvekslot& zt_vekslot(int index) { return ptr_tvekcontainer.variable[index].value; }

void ZtVekTest::SetUp()
{
    ZtEngineTest::SetUp();
    zt_vek_install();
    zt_sys_setdebugmode(0);
    // The registers must be the first variables created, because zt_vekd, zt_vekf and zt_veka
    // count slots from 0 in threes: zt_vekf(2) is slot 7.
    zt_vek_createregisters();
    zt_vek_createstacks(256, 256);
}

void ZtVekTest::TearDown()
{
    // The runtime goes first, while the engine heap that the base class resets is still there.
    zt_vek_uninstall();
    ZtEngineTest::TearDown();
}

void ZtVekClassTest::TearDown()
{
    zt_vek_freeall();
    ZtVekTest::TearDown();
}

zt_tvek* ZtVekClassTest::finish(zt_vekbuilder& b, const char* name)
{
    zt_str_copy(b.vekclass->name, name);
    ptr_tvekcontainer.compileclass = b.vekclass;
    ptr_tvekcontainer.currenttype = -1;
    // Ownership passes to the compiler here. From now on the builder must not be used; the test
    // works with the returned class.
    b.vekclass = nullptr;
    return zt_vek_finishprecompilation();
}
