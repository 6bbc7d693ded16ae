// Native binding interface: how native functions are bound to the "callcfunction" operands of a
// class (or published by name in the plug-in registry), how they read their arguments by position
// and write results back into the variables passed, and how native code reads the variable table
// and the result registers a run leaves behind.
//
// A binding reads argument i from operand i + 1 of the running call. While the plugin-argument
// flag is set (zt_vek_pluginargumentbegin, engine/script/zt_vek.hpp) the same accessors read and
// write the sixteen parameter slots of the plug-in registry instead, so every binding also serves
// as a plug-in callback. Objects and other pointers always travel through the void (or long)
// accessors, never the int ones: an int keeps only the low 32 bits of a pointer.
//
// Typical module: each binding reads its arguments by position, a pointer it needs through
// zt_vek_requiredargument, and the module publishes all of them through one table, in order;
// each function's result type chooses its registration.
//   namespace {
//   constexpr const char kFile[] = "zt_foo.cpp";
//
//   int zt_gfoo_ginstall() { return zt_vek_ginstallbinding(zt_foo_ginstall, kFile, __LINE__); }
//
//   int zt_gfoo_bar()
//   {
//       auto* foo = zt_vek_requiredargument<zt_tfoo>(0, kFile, __LINE__);
//       return foo != nullptr ? zt_foo_bar(foo, zt_tvekstringargument(1).text) : 0;
//   }
//
//   int64_t zt_gfoo_getsize() { return zt_foo_getsize(zt_vek_argumentint(0)); }
//   } // namespace
//
//   int zt_foo_ginstall(zt_tvek* vekclass)
//   {
//       static const zt_tvekbinding bindings[] = {
//           {"zt_foo_ginstall", zt_gfoo_ginstall},
//           {"zt_foo_bar", zt_gfoo_bar},
//           {"zt_foo_getsize", zt_gfoo_getsize},
//       };
//       zt_vek_registerbindings(vekclass, bindings);
//       return 0;
//   }
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/script/zt_vekrecord.hpp"

// Size of the buffers the string getters fill: at most 511 characters and a NUL.
constexpr int ZT_VEK_ARGUMENTSTRINGSIZE = 512;

// Registration. Binds function with its result kind to the function operand of every
// "callcfunction" instruction of vekclass that names it and to constants of that name (case
// ignored); variables and other operands of the same name are left alone. 0 when at least one
// operand was bound, else -1. A null class inserts the function into the plug-in callback
// registry under name instead and answers -1. A long function is bound with the pointer kind
// (its result fills $a0) and is called through its own type.
int zt_vek_registerintfunction(zt_tvek* vekclass, const char* name, zt_vek_intfunction function);
int zt_vek_registerfloatfunction(zt_tvek* vekclass, const char* name, zt_vek_floatfunction function);
int zt_vek_registerlongfunction(zt_tvek* vekclass, const char* name, zt_vek_longfunction function);
int zt_vek_registervoidfunction(zt_tvek* vekclass, const char* name, zt_vek_voidfunction function);

// One published function of a module: its public name and its binding, whose result kind
// chooses the registration function. Modules list their bindings in publication order.
struct zt_tvekbinding
{
    const char* name;
    zt_vek_intfunction intfunction = nullptr;
    zt_vek_floatfunction floatfunction = nullptr;
    zt_vek_longfunction longfunction = nullptr;
    zt_vek_voidfunction voidfunction = nullptr;
    constexpr zt_tvekbinding(const char* n, zt_vek_intfunction f) : name(n), intfunction(f) {}
    constexpr zt_tvekbinding(const char* n, zt_vek_floatfunction f) : name(n), floatfunction(f) {}
    constexpr zt_tvekbinding(const char* n, zt_vek_longfunction f) : name(n), longfunction(f) {}
    constexpr zt_tvekbinding(const char* n, zt_vek_voidfunction f) : name(n), voidfunction(f) {}
};

// Registers count bindings of table in order; answers the result of the last registration
// (-1 for an empty table).
int zt_vek_registerbindings(zt_tvek* vekclass, const zt_tvekbinding* table, int count);
template <int N>
int zt_vek_registerbindings(zt_tvek* vekclass, const zt_tvekbinding (&table)[N])
{
    return zt_vek_registerbindings(vekclass, table, N);
}

// Argument reads, index from 0; 0 on success, -1 on failure. With no class loaded or running
// out is left alone; with an index outside the call's arguments out gets 0 (0.0, "").
int zt_vek_getargumentint(int index, int* out);
int zt_vek_getargumentfloat(int index, float* out);
int zt_vek_getargumentlong(int index, int64_t* out);
int zt_vek_getargumentvoid(int index, void** out);
// The argument's string value into a ZT_VEK_ARGUMENTSTRINGSIZE buffer: the text a pointer names;
// for a null pointer, a number constant or a bare word the argument's text as written, so a bare
// word arrives as itself; for an int or float variable its value in decimal.
int zt_vek_getargumentstring(int index, char* out);
// The argument's text as written in the source, without a leading "string::".
int zt_vek_getargumentstringonly(int index, char* out);

// The same reads for bindings that take an omitted argument as 0: the value alone.
int zt_vek_argumentint(int index);
float zt_vek_argumentfloat(int index);
int64_t zt_vek_argumentlong(int index);
void* zt_vek_argumentvoid(int index);
template <typename T>
T* zt_vek_argumentpointer(int index)
{
    return static_cast<T*>(zt_vek_argumentvoid(index));
}
// An int argument taken as a size or count (its 32 bits unsigned).
unsigned int zt_vek_argumentsize(int index);
// Pointer argument index that a binding needs (an engine record, a buffer): a null one is
// reported through zt_vektools_error with the binding's source file and line.
void* zt_vek_requiredargument(int index, const char* file, int line);
template <typename T>
T* zt_vek_requiredargument(int index, const char* file, int line)
{
    return static_cast<T*>(zt_vek_requiredargument(index, file, line));
}

// A text argument that a binding only reads, copied into a buffer of its own: the string value
// by default, or what another string getter (zt_vek_getargumentstringonly) gives.
struct zt_tvekstringargument
{
    explicit zt_tvekstringargument(int index, int (*read)(int, char*) = zt_vek_getargumentstring) { read(index, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};

// The binding of a module's ginstall: reads the class from argument 0 (a null one is reported
// with the binding's file and line) and publishes the module's bindings into it through install;
// the result is 0. Every module's zt_g<module>_ginstall is this one call.
int zt_vek_ginstallbinding(int (*install)(zt_tvek*), const char* file, int line);

// Argument writes, converted to the type of the variable passed; a constant argument is left
// unchanged and the call still answers 0. -1 outside a call or outside its arguments.
int zt_vek_setargumentint(int index, int value);
int zt_vek_setargumentfloat(int index, float value);
int zt_vek_setargumentlong(int index, int64_t value);
int zt_vek_setargumentvoid(int index, void* value);
// Copies the 8 bytes at value into the variable passed as argument index, without conversion
// (script calls only); a constant or a member of a record is left unchanged.
int zt_vek_setargument(int index, const void* value);
// Writes values into the variables passed as arguments first, first + 1, ...
inline void zt_vek_setargumentints(int first, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
        zt_vek_setargumentint(first++, value);
}
inline void zt_vek_setargumentfloats(int first, std::initializer_list<float> values)
{
    for (float value : values)
        zt_vek_setargumentfloat(first++, value);
}

// Type (0 int, 1 float, 2 pointer) of argument index of the running call; -1 when no class is
// loaded or running or the index is outside the arguments.
int zt_vek_getargumenttype(int index);
// Copies the raw 8-byte value of argument index to out (a constant gives its pointer form, a
// member its value); 0, or -1 outside a call or its arguments.
int zt_vek_getargument(int index, void* out);

// Variable table and result registers.
int zt_vek_getnbvariable();
char* zt_vek_getvariablename(int index);
int zt_vek_getindexedvariabletype(int index);
int zt_vek_getvariableint(int index);
float zt_vek_getvariablefloat(int index);
void* zt_vek_getvariablevoid(int index);
int64_t zt_vek_getvariablelong(int index);
// Writes an entry with conversion to its type; -1 when index is out of range, else 0.
int zt_vek_setvariableint(int index, int value);
int zt_vek_setvariablefloat(int index, float value);
int zt_vek_setvariablelong(int index, int64_t value);
int zt_vek_setvariablevoid(int index, void* value);
// Index of the variable class name + "::" + name, else of the global name, else -1.
int zt_vek_getnamedvariable(zt_tvek* vekclass, const char* name);
// $d0, $f0 and $a0; 0 while the variable table is empty.
int zt_vek_getvariabledresult();
float zt_vek_getvariablefresult();
void* zt_vek_getvariablearesult();
int64_t zt_vek_getvariablelresult();

// Changes the value of every constant operand of vekclass whose symbol is name (variables of
// that name are left alone); 0 when one was changed, -1 when none was or the class is null.
int zt_vek_modifyconstint(zt_tvek* vekclass, const char* name, int value);
int zt_vek_modifyconstfloat(zt_tvek* vekclass, const char* name, float value);
int zt_vek_modifyconstlong(zt_tvek* vekclass, const char* name, int64_t value);
int zt_vek_modifyconstvoid(zt_tvek* vekclass, const char* name, void* value);

// Gathers the operand records of all instructions of a complete class into one block (the
// class's operandstore), in instruction order, and frees the instructions' own arrays; the
// class is then freed and written with its operands as they lie. Nothing changes for a class
// without operands or whose operands already lie in one block.
void zt_vek_compilestockparam(zt_tvek* vekclass);

// Script bindings of this interface.
int zt_gvek_registerintfunction();
int zt_gvek_registerfloatfunction();
int zt_gvek_registerlongfunction();
int zt_gvek_registervoidfunction();
int zt_gvek_modifyconstint();
int zt_gvek_modifyconstfloat();
int zt_gvek_modifyconstlong();
int zt_gvek_modifyconstvoid();
int zt_gvek_getnbvariable();
int zt_gvek_getnamedvariable();
void* zt_gvek_getvariablename();
int zt_gvek_getvariabletype();
int zt_gvek_getindexedvariabletype();
int zt_gvek_getvariableint();
float zt_gvek_getvariablefloat();
int64_t zt_gvek_getvariablelong();
void* zt_gvek_getvariablevoid();
int zt_gvek_setvariableint();
int zt_gvek_setvariablefloat();
int zt_gvek_setvariablelong();
int zt_gvek_setvariablevoid();
int zt_gvek_getvariabledresult();
float zt_gvek_getvariablefresult();
int64_t zt_gvek_getvariablelresult();
void* zt_gvek_getvariablearesult();
int zt_gvek_getargumenttype();
int zt_gvek_getargument();
int zt_gvek_getargumentstringonly();
int zt_gvek_getargumentstring();
int zt_gvek_getargumentint();
int zt_gvek_getargumentfloat();
int zt_gvek_getargumentlong();
int zt_gvek_getargumentvoid();
int zt_gvek_setargument();
int zt_gvek_setargumentint();
int zt_gvek_setargumentfloat();
int zt_gvek_setargumentlong();
int zt_gvek_setargumentvoid();
int zt_gvek_pluginargumentbegin();
int zt_gvek_pluginargumentend();
int zt_gvek_ispluginargument();
