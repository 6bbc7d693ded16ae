/*
 * Saves the variables of a class into a caller's block of fixed-size slots and puts them back,
 * passes values over the shared data stack, prints the script state to the console and hands out
 * wrapper objects for classes. Slot n of a block belongs to entry n of the class's variable list,
 * which in turn is an index into the variable table shared through ptr_tvekcontainer. A block
 * holds raw values without types, so single-slot access takes the type from the live variable.
 * Slot access and pops both build a temporary operand and let the script's own parameter functions
 * convert. The zt_gvek functions fetch script arguments and forward to their zt_vek counterparts.
 */
#include "engine/script/zt_vekclone.hpp"

#include <cstring>
#include <new>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekoperand.hpp"

namespace {

constexpr const char kFile[] = "zt_vekclone.cpp";
// Allocation tag of wrapper objects.
const char* const kWrapperFile = "zt_vek_hpp";
// The same file and line tag is passed when a wrapper is allocated and when it is released, so
// keep both calls on these two constants.
constexpr int kWrapperLine = 26;

// The live variable of class variable position, or null when the position or its table index
// is out of range.
zt_tvekvalue* classvariable(const zt_tvek* vekclass, int position)
{
    // A position is local to the class, while the index found there is global. With a variable
    // list of {4, 7}, position 1 leads to entry 7 of the shared table and position 2 is refused.
    if (position < 0 || position >= vekclass->nbvariable)
        return nullptr;
    const int index = vekclass->variable[position];
    if (index < 0 || index >= ptr_tvekcontainer.nbvariable)
        return nullptr;
    return &ptr_tvekcontainer.variable[index];
}

// Slots lie back to back, so slot 3 starts 3 * ZT_VEK_SLOTSIZE bytes into the block. The offset is
// computed in 64 bits. Nothing is checked here: callers validate the position first.
char* slotof(void* block, int position) { return static_cast<char*>(block) + int64_t{position} * ZT_VEK_SLOTSIZE; }

// Copies between the block and the class variables; pointer variables are skipped when asked.
void copyblock(zt_tvek* vekclass, void* block, bool toblock, bool skipvoid)
{
    if (vekclass == nullptr)
        return;
    // A skipped variable still uses up its position, so the later slots keep their places and
    // every copy sees the same layout. When saving, the slot of a skipped variable keeps whatever
    // bytes the block held before.
    for (int position = 0; position < vekclass->nbvariable; position++) {
        zt_tvekvalue* variable = classvariable(vekclass, position);
        if (variable == nullptr || (skipvoid && variable->type == ZT_VEK_TYPEPOINTER))
            continue;
        if (toblock)
            std::memcpy(slotof(block, position), &variable->value, ZT_VEK_SLOTSIZE);
        else
            std::memcpy(&variable->value, slotof(block, position), ZT_VEK_SLOTSIZE);
    }
}

// Slot access goes through an operand that stands for the slot with the live variable's type,
// so slots convert exactly like variables. The slot is copied out and back, as a block need not
// be aligned.
struct slotoperand
{
    zt_tvekoperand operand{};
    zt_tvekslot value{};
    // Where the slot lies in the caller's block, kept so that writeslot can copy the changed value
    // back. It stays null until openslot succeeds.
    char* slot = nullptr;
};

// Loads one slot into access and aims the operand at that copy. The operand then points into
// access itself, so an opened access must not be copied or moved. On false nothing has been loaded
// and the operand must not be used.
bool openslot(zt_tvek* vekclass, void* block, int position, slotoperand* access)
{
    const zt_tvekvalue* variable = vekclass != nullptr ? classvariable(vekclass, position) : nullptr;
    if (variable == nullptr)
        return false;
    access->slot = slotof(block, position);
    std::memcpy(&access->value, access->slot, ZT_VEK_SLOTSIZE);
    access->operand.kind = vekclass->variable[position];
    // The block stores no type, so the slot is read as whatever type the live variable has now,
    // not the type it had when the block was filled.
    access->operand.ivalue = variable->type;
    access->operand.pvalue = &access->value;
    return true;
}

// Write is one of the zt_vek_execsetparam functions. It changes only the local copy in access, so
// the final copy back is what makes the change reach the block. Because the whole slot was loaded
// first, bytes the setter leaves alone go back unchanged. A bad position or a null class leaves
// the block untouched.
template <typename T, typename Write>
void writeslot(zt_tvek* vekclass, void* block, int position, T value, Write write)
{
    slotoperand access;
    if (!openslot(vekclass, block, position, &access))
        return;
    write(&access.operand, value);
    std::memcpy(access.slot, &access.value, ZT_VEK_SLOTSIZE);
}

void printred(const char* text) { zt_winbox_printcolorconsol(text, ZT_VEK_ERRORCOLOR); }

int push(const zt_tvekvalue& entry, const char* warning)
{
    // The data stack is usable only while at least one class is registered. Otherwise the push is
    // dropped without a message and the caller gets -1.
    if (ptr_tvekcontainer.nbclass <= 0)
        return -1;
    // Room is requested before the store, since the next line writes without a check of its own.
    // stackdatapos is the index of the next free entry: with 3 entries the new one goes to index 3
    // and the position becomes 4.
    zt_vek_execreservestackdata(1, 0, warning);
    ptr_tvekcontainer.stackdata[ptr_tvekcontainer.stackdatapos++] = entry;
    return 0;
}

// Pops the top entry into an operand standing for it, so that it converts like a variable;
// false (with the red error when the stack is empty) when nothing can be popped.
bool pop(zt_tvekoperand* operand, zt_tvekvalue* entry, const char* error)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Having no class fails silently; only an empty stack prints the red error.
    if (vek.nbclass <= 0)
        return false;
    if (vek.stackdatapos <= 0) {
        printred(error);
        printred("Line:0");
        return false;
    }
    *entry = vek.stackdata[--vek.stackdatapos];
    *operand = zt_tvekoperand{};
    operand->ivalue = entry->type;
    // The operand refers to the caller's entry and not to the stack, so entry must stay alive for
    // as long as the operand is read.
    operand->pvalue = &entry->value;
    return true;
}

// Read converts the popped entry to T, so the entry need not have been pushed with the same type.
// It is removed from the stack whatever its type was. On failure value receives T{}, so callers
// always find a defined result beside the -1.
template <typename T, typename Read>
int popas(T* value, const char* error, Read read)
{
    zt_tvekoperand operand;
    zt_tvekvalue entry;
    if (!pop(&operand, &entry, error)) {
        *value = T{};
        return -1;
    }
    *value = read(&operand);
    return 0;
}

// "0x" and the 16 hexadecimal digits of an address.
void appendaddress(char* text, const void* address) { zt_str_appendlonghex(text, reinterpret_cast<int64_t>(address)); }

// A null class is printed with address 0 and an empty name, which is how the current class appears
// when the thread has none.
void printclassline(const char* title, const zt_tvek* vekclass)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, title);
    appendaddress(text, vekclass);
    zt_str_append(text, " \"");
    zt_str_append(text, vekclass != nullptr ? vekclass->name : "");
    zt_str_append(text, "\"");
    zt_winbox_printconsol(text);
}

// The value of an entry by its type: "(int)" 5, "(float)" 2.5 or "(void)" 0x....
void appendvalue(char* text, const zt_tvekvalue& entry)
{
    // Tests the type tag to choose which member of the value to read. An unknown type adds
    // nothing, so such an entry shows only its index or name and the equals sign.
    switch (entry.type) {
    case ZT_VEK_TYPEINT:
        zt_str_append(text, "(int)");
        zt_str_appenddec(text, entry.value.i);
        break;
    case ZT_VEK_TYPEFLOAT:
        zt_str_append(text, "(float)");
        zt_str_appendfloat(text, entry.value.f);
        break;
    case ZT_VEK_TYPEPOINTER:
        zt_str_append(text, "(void)");
        appendaddress(text, reinterpret_cast<void*>(entry.value.l));
        break;
    default: break;
    }
}

// Address and line fall back to 0 separately, because the class and the instruction pointer are
// tested one by one.
void displayposition()
{
    const zt_tvekthread& thread = ptr_tvekthread;
    printclassline("Current class: ", thread.vekclass);
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "Adress:line:");
    zt_str_appenddec(text, thread.vekclass != nullptr ? thread.address : 0);
    zt_str_append(text, ":");
    zt_str_appenddec(text, thread.instruction != nullptr ? thread.instruction->linenumber : 0);
    zt_winbox_printconsol(text);
}

void displayreturnstack()
{
    zt_winbox_printconsol("Stack state");
    zt_winbox_printconsol("-----------");
    if (ptr_tvekcontainer.stackpos <= 0)
        zt_winbox_printconsol("(Empty)");
    // Runs from the top of the stack down: with 2 entries it prints index 1, then index 0. An
    // empty stack starts at -1, so the loop body is not entered.
    for (int i = ptr_tvekcontainer.stackpos - 1; i >= 0; i--) {
        char text[ZT_STR_SIZE];
        zt_str_copy(text, "Index:(");
        zt_str_appenddec(text, i);
        zt_str_append(text, ")=");
        zt_str_appenddec(text, ptr_tvekcontainer.stack[i]);
        zt_winbox_printconsol(text);
    }
}

void displaydatastack()
{
    zt_winbox_printconsol("Stackdata state");
    zt_winbox_printconsol("---------------");
    if (ptr_tvekcontainer.stackdatapos <= 0)
        zt_winbox_printconsol("(Empty)");
    // Same order as the return stack, newest entry first, but each entry carries its own type and
    // is printed with it. Nothing is popped.
    for (int i = ptr_tvekcontainer.stackdatapos - 1; i >= 0; i--) {
        char text[ZT_STR_SIZE];
        zt_str_copy(text, "Index:(");
        zt_str_appenddec(text, i);
        zt_str_append(text, ")=");
        appendvalue(text, ptr_tvekcontainer.stackdata[i]);
        zt_winbox_printconsol(text);
    }
}

void displayvariables()
{
    zt_winbox_printconsol("Variables state");
    zt_winbox_printconsol("---------------");
    // Walks the whole shared table, so the variables of all classes appear here and not just those
    // of the running one. A variable without a name is printed with an empty one.
    for (int i = 0; i < ptr_tvekcontainer.nbvariable; i++) {
        char text[ZT_STR_SIZE];
        const char* name = zt_vek_getvariablename(i);
        zt_str_copy(text, name != nullptr ? name : "");
        zt_str_append(text, "=");
        appendvalue(text, ptr_tvekcontainer.variable[i]);
        zt_winbox_printconsol(text);
    }
}

} // namespace

// The number of bytes a caller must provide before zt_vek_clonevar. A class with 3 variables needs
// 3 * ZT_VEK_SLOTSIZE; a null class needs 0.
int zt_vek_getsizeclonedvar(zt_tvek* vekclass) { return ZT_VEK_SLOTSIZE * zt_vek_getnbclonedvar(vekclass); }

// Counts every position, including those whose table index is out of range, because their slots
// still take up room in the block.
int zt_vek_getnbclonedvar(zt_tvek* vekclass) { return vekclass != nullptr ? vekclass->nbvariable : 0; }

void zt_vek_clonevar(zt_tvek* vekclass, void* block) { copyblock(vekclass, block, true, false); }

// Writes raw values back without touching the types in the variable table, so the block should
// come from a zt_vek_clonevar of the same class.
void zt_vek_restoreclonedvar(zt_tvek* vekclass, void* block) { copyblock(vekclass, block, false, false); }

// Pointer variables keep their live values. For a class with an int, a pointer and a float, slots
// 0 and 2 are written back and slot 1 is ignored.
void zt_vek_restorenovoidclonedvar(zt_tvek* vekclass, void* block) { copyblock(vekclass, block, false, true); }

// Only the qualified name is tried: a global of the same name is no slot.
int zt_vek_getnamedclonedvar(zt_tvek* vekclass, const char* name)
{
    if (vekclass == nullptr || ptr_tvekcontainer.variablename == nullptr)
        return -1;
    char qualified[ZT_STR_SIZE];
    // Class variables are listed in the shared name table as class::name, so looking up speed in
    // class door searches for door::speed.
    zt_str_copy(qualified, vekclass->name);
    zt_str_append(qualified, "::");
    zt_str_append(qualified, name);
    const int index = zt_stringarray_getstringindex(ptr_tvekcontainer.variablename, qualified);
    if (index < 0)
        return -1;
    // Turns the table index into the position that the slot functions expect. If the name has
    // table index 7 and the class's list is {4, 7}, the result is 1.
    for (int position = 0; position < vekclass->nbvariable; position++)
        if (vekclass->variable[position] == index)
            return position;
    return -1;
}

// Returns 0 for a null class or a bad position, the same result as a slot that holds 0. Callers
// that must tell them apart should check the position against zt_vek_getnbclonedvar.
int zt_vek_getclonedvarint(zt_tvek* vekclass, void* block, int position)
{
    slotoperand access;
    return openslot(vekclass, block, position, &access) ? zt_vek_execgetparamint(&access.operand) : 0;
}

float zt_vek_getclonedvarfloat(zt_tvek* vekclass, void* block, int position)
{
    slotoperand access;
    return openslot(vekclass, block, position, &access) ? zt_vek_execgetparamfloat(&access.operand) : 0.0f;
}

int64_t zt_vek_getclonedvarlong(zt_tvek* vekclass, void* block, int position)
{
    slotoperand access;
    return openslot(vekclass, block, position, &access) ? zt_vek_execgetparamlong(&access.operand) : 0;
}

// The value is converted to the type of the live variable, as an assignment to the variable itself
// would be. The live variable does not change until the block is restored.
void zt_vek_setclonedvarint(zt_tvek* vekclass, void* block, int position, int value)
{
    writeslot(vekclass, block, position, value, zt_vek_execsetparamint);
}

void zt_vek_setclonedvarfloat(zt_tvek* vekclass, void* block, int position, float value)
{
    writeslot(vekclass, block, position, value, zt_vek_execsetparamfloat);
}

void zt_vek_setclonedvarlong(zt_tvek* vekclass, void* block, int position, int64_t value)
{
    writeslot(vekclass, block, position, value, zt_vek_execsetparamlong);
}

int zt_vek_pushint(int value)
{
    zt_tvekvalue entry{};
    entry.type = ZT_VEK_TYPEINT;
    entry.value.i = value;
    return push(entry, "Warning: zt_vek_pushint() stackdata overflow");
}

int zt_vek_pushfloat(float value)
{
    zt_tvekvalue entry{};
    entry.type = ZT_VEK_TYPEFLOAT;
    entry.value.f = value;
    return push(entry, "Warning: zt_vek_pushfloat() stackdata overflow");
}

int zt_vek_pushvoid(void* value)
{
    zt_tvekvalue entry{};
    entry.type = ZT_VEK_TYPEPOINTER;
    // The pointer is kept as a 64-bit integer in the l member, and the type tag is what marks it
    // as a pointer for later reads.
    entry.value.l = reinterpret_cast<int64_t>(value);
    return push(entry, "Warning: zt_vek_pushvoid() stackdata overflow");
}

int zt_vek_popint(int* value) { return popas(value, "Error: zt_vek_popint() stackdata empty", zt_vek_execgetparamint); }

int zt_vek_popfloat(float* value)
{
    return popas(value, "Error: zt_vek_popfloat() stackdata empty", zt_vek_execgetparamfloat);
}

int zt_vek_popvoid(void** value)
{
    return popas(value, "Error: zt_vek_popvoid() stackdata empty", zt_vek_execgetparamvoid);
}

void zt_vek_displaystatus()
{
    zt_winbox_printconsol("Vek state informations");
    zt_winbox_printconsol("----------------------");
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++)
        printclassline("Loaded class: ", ptr_tvekcontainer.vekclass[i]);
    displayposition();
    displayreturnstack();
    displaydatastack();
    displayvariables();
}

// Registers the wrapper as the class's parent along with its delete function, so freeing the class
// also releases the wrapper. A wrapper with a class must therefore come from the tagged allocator,
// as in getnamedclass, and not from the stack or plain new.
zt_vek::zt_vek(zt_tvek* vekclass) : vekclass(vekclass)
{
    if (vekclass != nullptr)
        zt_vek_setparentclass(vekclass, this, &zt_vek::deleteclass);
}

// Gives back the memory only and runs no destructor, so a member that owns a resource would need
// its own release here.
void zt_vek::deleteclass(void* wrapper)
{
    if (wrapper != nullptr)
        zt_mem_deallocdebug(wrapper, kWrapperFile, kWrapperLine);
}

// Creates the wrapper on first request and returns that same object on later calls, so a class has
// one wrapper at a time. The class owns it: callers must not free it, nor use it after the class
// is freed. Null means an unknown name or no memory.
zt_vek* zt_vek::getnamedclass(const char* name)
{
    zt_tvek* vekclass = zt_vek_getnamedclass(name);
    if (vekclass == nullptr)
        return nullptr;
    // The cast relies on the parent having been set by the zt_vek constructor. Any other object
    // stored with zt_vek_setparentclass would be taken for a zt_vek here.
    if (void* wrapper = zt_vek_getparentclass(vekclass))
        return static_cast<zt_vek*>(wrapper);
    void* memory = zt_mem_clearallocdebug(sizeof(zt_vek), kWrapperFile, kWrapperLine);
    if (memory == nullptr)
        return nullptr;
    // Constructs in the memory just obtained. The constructor links the object to the class, which
    // is how the next call finds it.
    return new (memory) zt_vek(vekclass);
}

int zt_vek::getlabeladress(const char* label) { return zt_vek_getlabeladress(vekclass, label); }

// The parameter order differs from zt_vek_execute, which takes the pointer before the float.
int zt_vek::execute(int address, int d, float f, void* a) { return zt_vek_execute(vekclass, address, d, a, f); }

int zt_vek::unicodereadrawline(int handle, int end, unsigned short* line, int* pos)
{
    return zt_vek_unicodereadrawline(handle, end, line, pos);
}

namespace {

// Argument 0 of the block bindings: the class; a null class is reported for the binding's line.
zt_tvek* classargument(int line) { return zt_vek_requiredargument<zt_tvek>(0, kFile, line); }

} // namespace

// The block bindings share one argument layout: 0 is the class, 1 the block, 2 the slot position
// and 3 the value to store. Each passes its own __LINE__, so a report of a null class points at
// the binding that was called.
int zt_gvek_getsizeclonedvar()
{
    zt_tvek* vekclass = classargument(__LINE__);
    return vekclass != nullptr ? zt_vek_getsizeclonedvar(vekclass) : 0;
}

int zt_gvek_getnbclonedvar()
{
    zt_tvek* vekclass = classargument(__LINE__);
    return vekclass != nullptr ? zt_vek_getnbclonedvar(vekclass) : 0;
}

int zt_gvek_clonevar()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_clonevar(vekclass, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gvek_restoreclonedvar()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_restoreclonedvar(vekclass, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gvek_restorenovoidclonedvar()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_restorenovoidclonedvar(vekclass, zt_vek_argumentvoid(1));
    return 0;
}

int zt_gvek_getnamedclonedvar()
{
    zt_tvek* vekclass = classargument(__LINE__);
    if (vekclass == nullptr)
        return 0;
    // The temporary string argument lives until the end of the full expression, so its text can be
    // used throughout the lookup.
    return zt_vek_getnamedclonedvar(vekclass, zt_tvekstringargument(1).text);
}

int zt_gvek_getclonedvarint()
{
    zt_tvek* vekclass = classargument(__LINE__);
    return vekclass != nullptr ? zt_vek_getclonedvarint(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2)) : 0;
}

float zt_gvek_getclonedvarfloat()
{
    zt_tvek* vekclass = classargument(__LINE__);
    return vekclass != nullptr ? zt_vek_getclonedvarfloat(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2))
                               : 0.0f;
}

int64_t zt_gvek_getclonedvarlong()
{
    zt_tvek* vekclass = classargument(__LINE__);
    return vekclass != nullptr ? zt_vek_getclonedvarlong(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2)) : 0;
}

void* zt_gvek_getclonedvarvoid()
{
    zt_tvek* vekclass = classargument(__LINE__);
    if (vekclass == nullptr)
        return nullptr;
    // Pointers travel through the 64-bit slot access and are cast at the edge;
    // zt_gvek_setclonedvarvoid does the reverse.
    return reinterpret_cast<void*>(zt_vek_getclonedvarlong(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2)));
}

int zt_gvek_setclonedvarint()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_setclonedvarint(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int zt_gvek_setclonedvarfloat()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_setclonedvarfloat(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2), zt_vek_argumentfloat(3));
    return 0;
}

int zt_gvek_setclonedvarlong()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_setclonedvarlong(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2), zt_vek_argumentlong(3));
    return 0;
}

int zt_gvek_setclonedvarvoid()
{
    if (zt_tvek* vekclass = classargument(__LINE__))
        zt_vek_setclonedvarlong(vekclass, zt_vek_argumentvoid(1), zt_vek_argumentint(2),
                                reinterpret_cast<int64_t>(zt_vek_argumentvoid(3)));
    return 0;
}

int zt_gvek_pushint() { return zt_vek_pushint(zt_vek_argumentint(0)); }
int zt_gvek_pushfloat() { return zt_vek_pushfloat(zt_vek_argumentfloat(0)); }
// A long is pushed with the pointer type, so zt_vek_displaystatus shows it as (void) followed by a
// hexadecimal address. zt_gvek_poplong takes it back the same way.
int zt_gvek_pushlong() { return zt_vek_pushvoid(reinterpret_cast<void*>(zt_vek_argumentlong(0))); }
int zt_gvek_pushvoid() { return zt_vek_pushvoid(zt_vek_argumentvoid(0)); }

// The popped value (0 on failure) goes into argument 0 when the call passed one.
int zt_gvek_popint()
{
    int value = 0;
    const int status = zt_vek_popint(&value);
    // Runs after a failed pop too, so the script's variable is overwritten with 0 and only the
    // returned status tells failure from a popped 0.
    zt_vek_setargumentint(0, value);
    return status;
}

int zt_gvek_popfloat()
{
    float value = 0.0f;
    const int status = zt_vek_popfloat(&value);
    zt_vek_setargumentfloat(0, value);
    return status;
}

int zt_gvek_poplong()
{
    void* value = nullptr;
    const int status = zt_vek_popvoid(&value);
    zt_vek_setargumentlong(0, reinterpret_cast<int64_t>(value));
    return status;
}

int zt_gvek_popvoid()
{
    void* value = nullptr;
    const int status = zt_vek_popvoid(&value);
    zt_vek_setargumentvoid(0, value);
    return status;
}

int zt_gvek_displaystatus()
{
    zt_vek_displaystatus();
    return 0;
}
