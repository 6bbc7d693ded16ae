/*
 * Gives native functions access to the script that calls them, and binds native functions,
 * constants and variables to a class by name. Typed argument reads and writes go to the plug-in
 * callback slots while plug-in argument mode is on, and otherwise to the operands of the
 * instruction the script thread stands on. Binding by name walks the class's symbol table and
 * patches the matching operands in place, so a name must already occur in the class to be bound.
 * Variable access wraps a table entry in a temporary operand and so shares the operand
 * conversions. The zt_gvek functions expose the same services to scripts, taking their own
 * parameters through the argument getters.
 */
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekoperand.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

// Passed with a line number to the error reporter and to the debug allocator.
constexpr const char kFile[] = "zt_vekbind.cpp";
constexpr char kStringPrefix[] = "string::";
// Length of kStringPrefix without its terminator; the two must change together, since this count
// is also the number of characters skipped.
constexpr int kStringPrefixSize = 8;

bool pluginmode() { return ptr_tvekcontainer.pluginargument != 0; }

// Arguments exist only while a registered class runs an instruction.
bool running()
{
    // The tests on the thread matter because argument() and symbolname() dereference its class and
    // instruction without checking them; call this before either.
    return ptr_tvekcontainer.nbclass > 0 && ptr_tvekthread.vekclass != nullptr && ptr_tvekthread.instruction != nullptr;
}

// Operand of argument index of the running call, or null when the call has no such argument.
zt_tvekoperand* argument(int index)
{
    // Requires running() to have answered true.
    const zt_tvekinstruction* instruction = ptr_tvekthread.instruction;
    // Operand 0 is not an argument, so the arguments start at operand 1. With nboperand 3 the
    // valid indexes are 0 and 1, and index 1 gives operand[2].
    if (index < 0 || index >= instruction->nboperand - 1)
        return nullptr;
    return &instruction->operand[index + 1];
}

// The operand's text as written in the source; empty when the symbol table lacks it.
const char* symbolname(const zt_tvekoperand* operand)
{
    // The operand's name field is an index into the symbol table of the running class, so the text
    // is found only through that class.
    const char* text = zt_stringarray_getstring(ptr_tvekthread.vekclass->symbol, operand->name);
    return text != nullptr ? text : "";
}

// Typed read through the slot reader in plugin-argument mode, else through the operand reader.
template <typename T, typename SlotRead, typename OperandRead>
int readargument(int index, T* out, SlotRead slotread, OperandRead operandread)
{
    // The mode is tested before running(), so slot reads work with no script on the thread. This
    // path hands the index to the slot reader unchecked and answers 0.
    if (pluginmode()) {
        *out = slotread(index);
        return 0;
    }
    // Here out keeps what the caller put in it, whereas a missing argument below sets it to zero.
    // Callers that ignore the status must therefore preset their variable.
    if (!running())
        return -1;
    zt_tvekoperand* operand = argument(index);
    if (operand == nullptr) {
        *out = T{};
        return -1;
    }
    *out = operandread(operand);
    return 0;
}

// Mirror of readargument: the same choice between slots and operand, with nothing written when the
// answer is -1.
template <typename T, typename SlotWrite, typename OperandWrite>
int writeargument(int index, T value, SlotWrite slotwrite, OperandWrite operandwrite)
{
    if (pluginmode()) {
        slotwrite(index, value);
        return 0;
    }
    if (!running())
        return -1;
    zt_tvekoperand* operand = argument(index);
    if (operand == nullptr)
        return -1;
    operandwrite(operand, value);
    return 0;
}

// A variable operand that names the variable itself, not a member of the record it points to.
bool isplainvariable(const zt_tvekoperand* operand)
{
    // A negative kind is a constant or an unbound name; from 0 up it is a variable number. The
    // pvalue of a plain variable is the address of its slot, which is why the raw copies test this
    // before they use it.
    return operand->kind >= 0 && operand->pvalue != nullptr && zt_vek_execisfield(operand) == 0;
}

// The string getters in plugin-argument mode take the text the pointer in slot index names.
int slottext(int index, char* out)
{
    // A null pointer leaves out untouched and answers -1, unlike a missing script argument, which
    // clears it. No size is passed on, so out must have room for the whole text.
    const char* text = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(index));
    if (text == nullptr)
        return -1;
    zt_str_copy(out, text);
    return 0;
}

// Common checks of the string getters in script mode: null when out is already answered.
zt_tvekoperand* stringargument(int index, char* out, int* status)
{
    *status = -1;
    // Without a running instruction out stays as it was; with one that lacks the argument it
    // becomes the empty string. Both leave the status at -1.
    if (!running())
        return nullptr;
    zt_tvekoperand* operand = argument(index);
    if (operand == nullptr) {
        zt_str_clear(out);
        return nullptr;
    }
    *status = 0;
    return operand;
}

// The string value of an argument. A number is never taken for the address of a text: an int or
// float variable (or record member) gives its value written in decimal, and a number constant
// its text as written, as does a bare word (an unbound name reads as the constant 0). A pointer
// names its text; a null pointer gives the argument's text as written.
void operandtext(zt_tvekoperand* operand, char* out)
{
    // The order of the tests decides the result. Pointers come first, so that text is read only
    // through a pointer; then constants, so that one written 1.50 keeps its spelling; what is left
    // is a variable or a record member, formatted by its type. An int variable holding 42 gives
    // "42".
    const int type = zt_vek_execgetparamtype(operand);
    if (type == ZT_VEK_TYPEPOINTER) {
        const char* text = static_cast<const char*>(zt_vek_execgetparamvoid(operand));
        zt_str_copy(out, text != nullptr ? text : symbolname(operand));
    } else if (operand->kind < 0 && zt_vek_execisfield(operand) == 0) {
        zt_str_copy(out, symbolname(operand));
    } else if (type == ZT_VEK_TYPEFLOAT) {
        zt_str_floattodec(out, zt_vek_execgetparamfloat(operand));
    } else {
        zt_str_inttodec(out, zt_vek_execgetparamint(operand));
    }
}

// Instruction uservalue and its operand number userid, as a symbol entry names them; false when
// the entry points outside the class.
bool symboloperand(zt_tvek* vekclass, int entry, zt_tvekinstruction** instruction, int* operand)
{
    // Both numbers are taken as unsigned, so one upper-bound test also rejects negative values: -1
    // becomes 4294967295. The outputs are set only when the answer is true.
    const uint32_t index = zt_stringarray_getuservalue(vekclass->symbol, entry);
    const uint32_t number = zt_stringarray_getuserid(vekclass->symbol, entry);
    if (index >= static_cast<uint32_t>(vekclass->nbinstruction))
        return false;
    zt_tvekinstruction& record = vekclass->instruction[index];
    if (number >= static_cast<uint32_t>(record.nboperand) || record.operand == nullptr)
        return false;
    *instruction = &record;
    *operand = static_cast<int>(number);
    return true;
}

// Which operands a name may bind: registration binds the function operand of "callcfunction"
// instructions and constants (a function named as a value, such as a sort comparison), the
// constant change only constants, so that a variable or a label that shares the name is never
// overwritten.
using operandfilter = bool (*)(const zt_tvekinstruction* instruction, int operand);

// Turns the int answer into the bool that operandfilter expects.
bool nativeoperand(const zt_tvekinstruction* instruction, int operand)
{
    return zt_vek_isnativeoperand(instruction, operand) != 0;
}

bool constoperand(const zt_tvekinstruction* instruction, int operand)
{
    return zt_vek_isconstoperand(&instruction->operand[operand]) != 0;
}

// Filter used by registration; the constant changes use constoperand alone.
bool nativeorconstoperand(const zt_tvekinstruction* instruction, int operand)
{
    return nativeoperand(instruction, operand) || constoperand(instruction, operand);
}

// Sets the three value forms of every operand of the class named name that the filter admits,
// and the long function a long native is called through (null for anything else); 0 when one
// was set.
int setnamedoperands(zt_tvek* vekclass, const char* name, operandfilter admits, int ivalue, float fvalue, void* pvalue,
                     zt_vek_longfunction longfunction = nullptr)
{
    // Stays -1 when the name is unknown or when the filter turns down each of its entries. One
    // admitted operand makes it 0, and later rejected entries do not change it back.
    int result = -1;
    zt_tstringarray* symbol = vekclass->symbol;
    // A name has one entry for each place it is used, so the walk goes on after a match; stopping
    // at the first would leave the other uses with their old value.
    for (int entry = zt_stringarray_getstringindex(symbol, name); entry != -1;
         entry = zt_stringarray_getnextstringindex(symbol, entry)) {
        zt_tvekinstruction* instruction = nullptr;
        int number = 0;
        // symboloperand must come first: it fills instruction and number, which the filter then
        // dereferences.
        if (!symboloperand(vekclass, entry, &instruction, &number) || !admits(instruction, number))
            continue;
        zt_tvekoperand& operand = instruction->operand[number];
        operand.ivalue = ivalue;
        operand.fvalue = fvalue;
        operand.pvalue = pvalue;
        // Written even when null, so that a name bound earlier to a long function does not keep
        // that function after being bound to something else.
        operand.longfunction = longfunction;
        result = 0;
    }
    return result;
}

// Shared end of the four registrations. The kind, a type code, is stored in the operand's ivalue
// and the function's address in its pvalue.
int registerfunction(zt_tvek* vekclass, const char* name, int kind, void* function,
                     zt_vek_longfunction longfunction = nullptr)
{
    // With no class the function goes into the plug-in callback table instead, and its record is
    // marked as a binding. No operand is set on this path and the answer is -1 even when the
    // record was made.
    if (vekclass == nullptr) {
        if (zt_tplugincallback* record = zt_plugin_callbackinsert(name, function))
            record->binding = true;
        return -1;
    }
    return setnamedoperands(vekclass, name, nativeorconstoperand, kind, 0.0f, function, longfunction);
}

// An operand standing for variable index, so that variable reads and writes convert exactly as
// operand reads and writes do; false when index is outside the table.
bool variableoperand(int index, zt_tvekoperand* operand)
{
    // The caller's operand may be uninitialised; it is cleared and filled only after this check,
    // so it must not be read when the answer is false.
    if (index < 0 || index >= ptr_tvekcontainer.nbvariable)
        return false;
    zt_tvekvalue& entry = ptr_tvekcontainer.variable[index];
    *operand = zt_tvekoperand{};
    // A kind of 0 or more marks a variable, ivalue carries its type, and pvalue points at the slot
    // in the table itself, so a write through this operand changes the variable and not a copy.
    operand->kind = index;
    operand->ivalue = entry.type;
    operand->pvalue = &entry.value;
    return true;
}

// Writes through a temporary operand, so the value is converted to the variable's own type as in a
// script assignment; -1 with nothing written for an index outside the table.
template <typename T, typename Write>
int writevariable(int index, T value, Write write)
{
    zt_tvekoperand operand;
    if (!variableoperand(index, &operand))
        return -1;
    write(&operand, value);
    return 0;
}

// Only the upper bound is tested, so index must not be negative; callers pass 0, 1 or 2 for $d0,
// $f0 and $a0. Null while the table does not yet hold the registers, which the getters turn into
// 0.
const zt_tvekslot* resultregister(int index)
{
    return index < ptr_tvekcontainer.nbvariable ? &ptr_tvekcontainer.variable[index].value : nullptr;
}

// The position of a name in the array is the variable's number. -1 means not found, or that no
// name array exists yet.
int findvariable(const char* name)
{
    if (ptr_tvekcontainer.variablename == nullptr)
        return -1;
    return zt_stringarray_getstringindex(ptr_tvekcontainer.variablename, name);
}

} // namespace

int zt_vek_registerintfunction(zt_tvek* vekclass, const char* name, zt_vek_intfunction function)
{
    return registerfunction(vekclass, name, ZT_VEK_TYPEINT, reinterpret_cast<void*>(function));
}

int zt_vek_registerfloatfunction(zt_tvek* vekclass, const char* name, zt_vek_floatfunction function)
{
    return registerfunction(vekclass, name, ZT_VEK_TYPEFLOAT, reinterpret_cast<void*>(function));
}

// Long and void functions are both registered with the pointer kind. The extra longfunction
// pointer is what tells them apart, so it has to be passed here and left null in
// zt_vek_registervoidfunction.
int zt_vek_registerlongfunction(zt_tvek* vekclass, const char* name, zt_vek_longfunction function)
{
    return registerfunction(vekclass, name, ZT_VEK_TYPEPOINTER, reinterpret_cast<void*>(function), function);
}

int zt_vek_registervoidfunction(zt_tvek* vekclass, const char* name, zt_vek_voidfunction function)
{
    return registerfunction(vekclass, name, ZT_VEK_TYPEPOINTER, reinterpret_cast<void*>(function));
}

// Registers each row by its first non-null function pointer, tested in the order int, float, long;
// a row with none of these is taken as a void function. The answer is that of the last row, or -1
// for an empty table.
int zt_vek_registerbindings(zt_tvek* vekclass, const zt_tvekbinding* table, int count)
{
    int result = -1;
    for (int i = 0; i < count; i++) {
        const zt_tvekbinding& b = table[i];
        if (b.intfunction != nullptr)
            result = zt_vek_registerintfunction(vekclass, b.name, b.intfunction);
        else if (b.floatfunction != nullptr)
            result = zt_vek_registerfloatfunction(vekclass, b.name, b.floatfunction);
        else if (b.longfunction != nullptr)
            result = zt_vek_registerlongfunction(vekclass, b.name, b.longfunction);
        else
            result = zt_vek_registervoidfunction(vekclass, b.name, b.voidfunction);
    }
    return result;
}

// Pairs the slot reader with the operand reader of the same type; the operand reader does the
// conversion when the argument has another type. The three getters below follow the same pattern.
int zt_vek_getargumentint(int index, int* out)
{
    return readargument(index, out, zt_plugin_callbackgetintparameter, zt_vek_execgetparamint);
}

int zt_vek_getargumentfloat(int index, float* out)
{
    return readargument(index, out, zt_plugin_callbackgetfloatparameter, zt_vek_execgetparamfloat);
}

int zt_vek_getargumentlong(int index, int64_t* out)
{
    return readargument(index, out, zt_plugin_callbackgetlongparameter, zt_vek_execgetparamlong);
}

int zt_vek_getargumentvoid(int index, void** out)
{
    return readargument(index, out, zt_plugin_callbackgetvoidparameter, zt_vek_execgetparamvoid);
}

// Gives the argument's value as text, whereas zt_vek_getargumentstringonly gives the symbol as the
// script spells it.
int zt_vek_getargumentstring(int index, char* out)
{
    if (pluginmode())
        return slottext(index, out);
    int status = -1;
    zt_tvekoperand* operand = stringargument(index, out, &status);
    if (operand != nullptr)
        operandtext(operand, out);
    return status;
}

int zt_vek_getargumentstringonly(int index, char* out)
{
    // In this mode the slot's text is copied as it is, without removing a "string::" prefix.
    if (pluginmode())
        return slottext(index, out);
    int status = -1;
    zt_tvekoperand* operand = stringargument(index, out, &status);
    if (operand != nullptr) {
        // The value is not consulted: a variable gives its name, not its content.
        const char* text = symbolname(operand);
        // The prefix counts only at position 0. "string::door" gives "door", "string::" alone
        // gives an empty text, and "door", shorter than 8 characters, is copied whole.
        const bool literal = zt_str_getsize(text) >= kStringPrefixSize && zt_str_findcase(text, kStringPrefix) == 0;
        zt_str_copy(out, literal ? text + kStringPrefixSize : text);
    }
    return status;
}

int zt_vek_argumentint(int index)
{
    // The preset is needed because the getter leaves value untouched when no script is running.
    // The status is dropped, so a missing argument and a real 0 look the same; use
    // zt_vek_getargumentint to tell them apart.
    int value = 0;
    zt_vek_getargumentint(index, &value);
    return value;
}

float zt_vek_argumentfloat(int index)
{
    float value = 0.0f;
    zt_vek_getargumentfloat(index, &value);
    return value;
}

int64_t zt_vek_argumentlong(int index)
{
    int64_t value = 0;
    zt_vek_getargumentlong(index, &value);
    return value;
}

void* zt_vek_argumentvoid(int index)
{
    void* value = nullptr;
    zt_vek_getargumentvoid(index, &value);
    return value;
}

// Goes through the int getter, so a negative argument wraps: -1 becomes 4294967295.
unsigned int zt_vek_argumentsize(int index) { return static_cast<unsigned int>(zt_vek_argumentint(index)); }

// A missing argument and a null pointer are both reported, against the file and line given by the
// caller. Execution goes on after the report, so the caller must still test for null.
void* zt_vek_requiredargument(int index, const char* file, int line)
{
    void* pointer = zt_vek_argumentvoid(index);
    if (pointer == nullptr)
        zt_vektools_error(file, line);
    return pointer;
}

// Common body of bindings that install a table into the class passed as argument 0. The
// installer's own answer is dropped and the script receives 0, even after a reported null class.
int zt_vek_ginstallbinding(int (*install)(zt_tvek*), const char* file, int line)
{
    if (auto* vekclass = zt_vek_requiredargument<zt_tvek>(0, file, line))
        install(vekclass);
    return 0;
}

// The write is converted to the type of the target by the operand writer. The three setters below
// follow the same pattern.
int zt_vek_setargumentint(int index, int value)
{
    return writeargument(index, value, zt_plugin_callbacksetintparameter, zt_vek_execsetparamint);
}

int zt_vek_setargumentfloat(int index, float value)
{
    return writeargument(index, value, zt_plugin_callbacksetfloatparameter, zt_vek_execsetparamfloat);
}

int zt_vek_setargumentlong(int index, int64_t value)
{
    return writeargument(index, value, zt_plugin_callbacksetlongparameter, zt_vek_execsetparamlong);
}

int zt_vek_setargumentvoid(int index, void* value)
{
    return writeargument(index, value, zt_plugin_callbacksetvoidparameter, zt_vek_execsetparamvoid);
}

// Copies a raw slot with no conversion, so value must point to at least ZT_VEK_SLOTSIZE readable
// bytes and already have the form the variable's type calls for. It works on the running
// instruction even in plug-in argument mode.
int zt_vek_setargument(int index, const void* value)
{
    if (!running())
        return -1;
    zt_tvekoperand* operand = argument(index);
    if (operand == nullptr)
        return -1;
    // Constants and record members are left unchanged, yet the answer is still 0; -1 means only
    // that there is no such argument.
    if (isplainvariable(operand))
        std::memcpy(operand->pvalue, value, ZT_VEK_SLOTSIZE);
    return 0;
}

int zt_vek_getargumenttype(int index)
{
    if (!running())
        return -1;
    zt_tvekoperand* operand = argument(index);
    return operand != nullptr ? zt_vek_execgetparamtype(operand) : -1;
}

// A variable gives its slot; a constant has no slot and gives its pointer form; a member gives
// its value as the data stack would hold it.
int zt_vek_getargument(int index, void* out)
{
    if (!running())
        return -1;
    zt_tvekoperand* operand = argument(index);
    if (operand == nullptr)
        return -1;
    if (isplainvariable(operand)) {
        std::memcpy(out, operand->pvalue, ZT_VEK_SLOTSIZE);
    } else if (zt_vek_execisfield(operand) != 0) {
        // A member may be narrower than a slot, so it is first widened into a zeroed stack entry;
        // copying a slot's size straight from the record could take in its neighbours.
        zt_tvekvalue entry{};
        zt_vek_execputstack(&entry, operand);
        std::memcpy(out, &entry.value, ZT_VEK_SLOTSIZE);
    } else {
        // Takes the bytes of the pointer field itself, hence the address-of; the variable case
        // above copies what pvalue points to.
        std::memcpy(out, &operand->pvalue, ZT_VEK_SLOTSIZE);
    }
    return 0;
}

int zt_vek_getnbvariable() { return ptr_tvekcontainer.nbvariable; }

char* zt_vek_getvariablename(int index)
{
    if (index < 0 || index >= ptr_tvekcontainer.nbvariable)
        return nullptr;
    return zt_stringarray_getstring(ptr_tvekcontainer.variablename, index);
}

int zt_vek_getindexedvariabletype(int index)
{
    if (index < 0 || index >= ptr_tvekcontainer.nbvariable)
        return 0;
    const int type = ptr_tvekcontainer.variable[index].type;
    // The range test relies on the type codes lying between ZT_VEK_TYPEINT and ZT_VEK_TYPEPOINTER
    // without gaps. A code outside them gives 0, as does an index outside the table.
    return type >= ZT_VEK_TYPEINT && type <= ZT_VEK_TYPEPOINTER ? type : 0;
}

// Converts from the variable's own type. An index outside the table gives 0, which is also a valid
// value, so check the index against zt_vek_getnbvariable when it matters.
int zt_vek_getvariableint(int index)
{
    zt_tvekoperand operand;
    return variableoperand(index, &operand) ? zt_vek_execgetparamint(&operand) : 0;
}

float zt_vek_getvariablefloat(int index)
{
    zt_tvekoperand operand;
    return variableoperand(index, &operand) ? zt_vek_execgetparamfloat(&operand) : 0.0f;
}

void* zt_vek_getvariablevoid(int index)
{
    zt_tvekoperand operand;
    return variableoperand(index, &operand) ? zt_vek_execgetparamvoid(&operand) : nullptr;
}

int64_t zt_vek_getvariablelong(int index)
{
    zt_tvekoperand operand;
    return variableoperand(index, &operand) ? zt_vek_execgetparamlong(&operand) : 0;
}

// The four setters convert to the variable's declared type and never change that type.
int zt_vek_setvariableint(int index, int value) { return writevariable(index, value, zt_vek_execsetparamint); }
int zt_vek_setvariablefloat(int index, float value) { return writevariable(index, value, zt_vek_execsetparamfloat); }
int zt_vek_setvariablelong(int index, int64_t value) { return writevariable(index, value, zt_vek_execsetparamlong); }
int zt_vek_setvariablevoid(int index, void* value) { return writevariable(index, value, zt_vek_execsetparamvoid); }

// Class variables are registered under their qualified name, globals under their plain name.
int zt_vek_getnamedvariable(zt_tvek* vekclass, const char* name)
{
    // The qualified name is tried first, so a class variable hides a global of the same name. For
    // a class "demo" and the name "speed" the search is "demo::speed", then "speed".
    if (vekclass != nullptr) {
        char qualified[ZT_STR_SIZE];
        zt_str_copy(qualified, vekclass->name);
        zt_str_append(qualified, "::");
        zt_str_append(qualified, name);
        const int index = findvariable(qualified);
        if (index != -1)
            return index;
    }
    return findvariable(name);
}

// The result getters read one member of the slot directly, without looking at the variable's type,
// so each one must name its own register: 0 for $d0, 1 for $f0, 2 for $a0.
int zt_vek_getvariabledresult()
{
    const zt_tvekslot* slot = resultregister(0);
    return slot != nullptr ? slot->i : 0;
}

float zt_vek_getvariablefresult()
{
    const zt_tvekslot* slot = resultregister(1);
    return slot != nullptr ? slot->f : 0.0f;
}

// Same register as zt_vek_getvariablelresult: $a0 holds either a long or a pointer in one slot.
void* zt_vek_getvariablearesult() { return reinterpret_cast<void*>(zt_vek_getvariablelresult()); }

int64_t zt_vek_getvariablelresult()
{
    const zt_tvekslot* slot = resultregister(2);
    return slot != nullptr ? slot->l : 0;
}

// Going through the long form sets all three value forms of the constant from one number, and
// leaves the null-class check to zt_vek_modifyconstlong.
int zt_vek_modifyconstint(zt_tvek* vekclass, const char* name, int value)
{
    return zt_vek_modifyconstlong(vekclass, name, zt_vek_inttolong(value));
}

int zt_vek_modifyconstfloat(zt_tvek* vekclass, const char* name, float value)
{
    if (vekclass == nullptr)
        return -1;
    // The float does not go through zt_vek_modifyconstlong, so that fvalue keeps exactly the value
    // given; only the int and pointer forms are derived from it.
    void* pointer = reinterpret_cast<void*>(zt_vek_floattolong(value));
    return setnamedoperands(vekclass, name, constoperand, zt_vek_floattoint(value), value, pointer);
}

int zt_vek_modifyconstlong(zt_tvek* vekclass, const char* name, int64_t value)
{
    if (vekclass == nullptr)
        return -1;
    // Changes each constant operand of that name in place, so instructions run afterwards see the
    // new value. -1 when the class has no constant of that name.
    return setnamedoperands(vekclass, name, constoperand, zt_vek_longtoint(value), zt_vek_longtofloat(value),
                            reinterpret_cast<void*>(value));
}

int zt_vek_modifyconstvoid(zt_tvek* vekclass, const char* name, void* value)
{
    return zt_vek_modifyconstlong(vekclass, name, reinterpret_cast<int64_t>(value));
}

namespace {

// Argument 0 of the bindings that need a class; a null class is reported for the binding's line.
zt_tvek* classargument(int line) { return zt_vek_requiredargument<zt_tvek>(0, kFile, line); }

// Argument 1 of the bindings that take a name: the symbol as written in the script.
struct nameargument : zt_tvekstringargument
{
    // Uses the getter that yields the spelling, because the value of an unbound name would be 0
    // and not the name to look up.
    nameargument() : zt_tvekstringargument(1, zt_vek_getargumentstringonly) {}
};

template <typename Function>
int registerbinding(int (*registration)(zt_tvek*, const char*, Function))
{
    const nameargument name;
    // The class is read without the null report used by modifybinding, since a null class is valid
    // here: it sends the function to the plug-in callback table.
    return registration(static_cast<zt_tvek*>(zt_vek_argumentvoid(0)), name.text,
                        reinterpret_cast<Function>(zt_vek_argumentvoid(2)));
}

template <typename T>
int modifybinding(int line, int (*modify)(zt_tvek*, const char*, T), T value)
{
    // A null class gives 0 after the report, while an unknown constant gives -1 from modify. The
    // line comes from the caller so that the report points at the binding and not at this shared
    // template.
    zt_tvek* vekclass = classargument(line);
    if (vekclass == nullptr)
        return 0;
    const nameargument name;
    return modify(vekclass, name.text, value);
}

// Reads argument index of the running call and writes it into the variable passed second.
template <typename T>
int copyargument(int (*get)(int, T*), int (*set)(int, T))
{
    // Zeroed because the write below happens even when the read fails; the variable then receives
    // 0. The status returned is that of the read, not of the write.
    T value{};
    const int status = get(zt_vek_argumentint(0), &value);
    set(1, value);
    return status;
}

// The string getters into the buffer passed second.
int stringbinding(int line, int (*get)(int, char*))
{
    // A null buffer is reported and answers -1, the same value the getters give for a missing
    // argument.
    auto* buffer = zt_vek_requiredargument<char>(1, kFile, line);
    return buffer != nullptr ? get(zt_vek_argumentint(0), buffer) : -1;
}

} // namespace

int zt_gvek_registerintfunction() { return registerbinding(zt_vek_registerintfunction); }
int zt_gvek_registerfloatfunction() { return registerbinding(zt_vek_registerfloatfunction); }
int zt_gvek_registerlongfunction() { return registerbinding(zt_vek_registerlongfunction); }
int zt_gvek_registervoidfunction() { return registerbinding(zt_vek_registervoidfunction); }

// __LINE__ is expanded here, in each binding, so that a report identifies which of them was called
// with a null class.
int zt_gvek_modifyconstint() { return modifybinding(__LINE__, zt_vek_modifyconstint, zt_vek_argumentint(2)); }
int zt_gvek_modifyconstfloat() { return modifybinding(__LINE__, zt_vek_modifyconstfloat, zt_vek_argumentfloat(2)); }
int zt_gvek_modifyconstlong() { return modifybinding(__LINE__, zt_vek_modifyconstlong, zt_vek_argumentlong(2)); }
int zt_gvek_modifyconstvoid() { return modifybinding(__LINE__, zt_vek_modifyconstvoid, zt_vek_argumentvoid(2)); }

int zt_gvek_getnbvariable() { return zt_vek_getnbvariable(); }

int zt_gvek_getnamedvariable()
{
    zt_tvek* vekclass = classargument(__LINE__);
    if (vekclass == nullptr)
        return 0;
    const nameargument name;
    return zt_vek_getnamedvariable(vekclass, name.text);
}

void* zt_gvek_getvariablename() { return zt_vek_getvariablename(zt_vek_argumentint(0)); }

int zt_gvek_getvariabletype()
{
    zt_tvek* vekclass = classargument(__LINE__);
    if (vekclass == nullptr)
        return 0;
    const nameargument name;
    const int index = zt_vek_getnamedvariable(vekclass, name.text);
    // -1 means that no variable has this name. 0 comes from a null class or from a type code
    // outside the known range.
    return index >= 0 ? zt_vek_getindexedvariabletype(index) : -1;
}

int zt_gvek_getindexedvariabletype() { return zt_vek_getindexedvariabletype(zt_vek_argumentint(0)); }
int zt_gvek_getvariableint() { return zt_vek_getvariableint(zt_vek_argumentint(0)); }
float zt_gvek_getvariablefloat() { return zt_vek_getvariablefloat(zt_vek_argumentint(0)); }
int64_t zt_gvek_getvariablelong() { return zt_vek_getvariablelong(zt_vek_argumentint(0)); }
void* zt_gvek_getvariablevoid() { return zt_vek_getvariablevoid(zt_vek_argumentint(0)); }

int zt_gvek_setvariableint() { return zt_vek_setvariableint(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gvek_setvariablefloat() { return zt_vek_setvariablefloat(zt_vek_argumentint(0), zt_vek_argumentfloat(1)); }
int zt_gvek_setvariablelong() { return zt_vek_setvariablelong(zt_vek_argumentint(0), zt_vek_argumentlong(1)); }
int zt_gvek_setvariablevoid() { return zt_vek_setvariablevoid(zt_vek_argumentint(0), zt_vek_argumentvoid(1)); }

int zt_gvek_getvariabledresult() { return zt_vek_getvariabledresult(); }
float zt_gvek_getvariablefresult() { return zt_vek_getvariablefresult(); }
int64_t zt_gvek_getvariablelresult() { return zt_vek_getvariablelresult(); }
void* zt_gvek_getvariablearesult() { return zt_vek_getvariablearesult(); }

int zt_gvek_getargumenttype() { return zt_vek_getargumenttype(zt_vek_argumentint(0)); }

int zt_gvek_getargument()
{
    // The source index is argument 0 and the destination is argument 1; zt_gvek_setargument takes
    // the target index first and the value second. The slot is copied raw, so the destination
    // keeps its type and receives the source's bits.
    zt_tvekslot raw{};
    if (zt_vek_getargument(zt_vek_argumentint(0), &raw) != 0)
        return -1;
    zt_vek_setargument(1, &raw);
    return 0;
}

int zt_gvek_getargumentstringonly() { return stringbinding(__LINE__, zt_vek_getargumentstringonly); }
int zt_gvek_getargumentstring() { return stringbinding(__LINE__, zt_vek_getargumentstring); }

int zt_gvek_getargumentint() { return copyargument(zt_vek_getargumentint, zt_vek_setargumentint); }
int zt_gvek_getargumentfloat() { return copyargument(zt_vek_getargumentfloat, zt_vek_setargumentfloat); }
int zt_gvek_getargumentlong() { return copyargument(zt_vek_getargumentlong, zt_vek_setargumentlong); }
int zt_gvek_getargumentvoid() { return copyargument(zt_vek_getargumentvoid, zt_vek_setargumentvoid); }

int zt_gvek_setargument()
{
    zt_tvekslot raw{};
    if (zt_vek_getargument(1, &raw) != 0)
        return -1;
    return zt_vek_setargument(zt_vek_argumentint(0), &raw);
}

int zt_gvek_setargumentint() { return zt_vek_setargumentint(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gvek_setargumentfloat() { return zt_vek_setargumentfloat(zt_vek_argumentint(0), zt_vek_argumentfloat(1)); }
int zt_gvek_setargumentlong() { return zt_vek_setargumentlong(zt_vek_argumentint(0), zt_vek_argumentlong(1)); }
int zt_gvek_setargumentvoid() { return zt_vek_setargumentvoid(zt_vek_argumentint(0), zt_vek_argumentvoid(1)); }

int zt_gvek_pluginargumentbegin()
{
    // The state pointer that begin returns is for native callers; the script only gets 0.
    zt_vek_pluginargumentbegin();
    return 0;
}

int zt_gvek_pluginargumentend()
{
    zt_vek_pluginargumentend();
    return 0;
}

int zt_gvek_ispluginargument() { return zt_vek_ispluginargument(); }

void zt_vek_compilestockparam(zt_tvek* vekclass)
{
    // A non-null operandstore marks a class whose operands are already packed. Packing twice would
    // pass addresses inside the block to the deallocator.
    if (vekclass == nullptr || vekclass->operandstore != nullptr)
        return;
    int64_t total = 0;
    // Must count by the same test as the copy loop below, or the block would not match what is
    // copied into it. Instructions with 2, 0 and 3 operands give a total of 5.
    for (int i = 0; i < vekclass->nbinstruction; i++)
        if (vekclass->instruction[i].operand != nullptr && vekclass->instruction[i].nboperand > 0)
            total += vekclass->instruction[i].nboperand;
    // Nothing to pack: operandstore stays null and the instructions are left as they are.
    if (total == 0)
        return;
    auto* store = static_cast<zt_tvekoperand*>(
        zt_mem_allocdebug(static_cast<unsigned int>(total * ZT_VEK_OPERANDSIZE), kFile, __LINE__));
    zt_tvekoperand* position = store;
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        zt_tvekinstruction& instruction = vekclass->instruction[i];
        if (instruction.operand == nullptr || instruction.nboperand <= 0)
            continue;
        // Copy, release and redirect must stay in this order, as the old array is the source of
        // the copy. Pointers into the old arrays held elsewhere end here, so pack before keeping
        // operand addresses.
        std::memcpy(position, instruction.operand, static_cast<size_t>(instruction.nboperand) * sizeof(zt_tvekoperand));
        zt_mem_deallocdebug(instruction.operand, kFile, __LINE__);
        instruction.operand = position;
        // With 2, 0 and 3 operands the first instruction points at store + 0 and the third at
        // store + 2.
        position += instruction.nboperand;
    }
    // From here the operands belong to this one block, and an instruction's operand array must no
    // longer be released on its own.
    vekclass->operandstore = store;
}
