// End of a Vek compilation and name resolution: generated jump labels are folded, the class is
// registered, and every operand name is bound to what it denotes (a variable or register, a
// number, a string literal, "this", a label or data table of the class, or a label, table or
// class of another registered class). Resolution runs again for every class whenever classes
// are loaded or freed, so that references between classes are bound as they appear and
// variable addresses follow the variable table.
//
// Targets are checked when bound: a label, string, data or byte table position outside its
// class leaves the operand's pointer null, and a jump to such a label stops the run with the
// virtual machine's diagnostic.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// Completes the compilation started by zt_vek_precompile: the registered class, or 0 when no
// class was being compiled or the compilation failed (the class is then freed).
zt_tvek* zt_vek_finishprecompilation();

// Binds the operands of one class and fills the instructions' handlers.
void zt_vek_compilesetreference(zt_tvek* vekclass);
// Resolution of every registered class, in registry order.
void zt_vek_compilesetreferenceall();
// Removes generated labels ("label@" + number) that no operand names and merges generated
// labels that stand at the same address.
void zt_vek_optimize(zt_tvek* vekclass);

// Appends the class to the registry.
void zt_vek_addcontainer(zt_tvek* vekclass);
// Removes the class from the registry (its first entry); when the registry becomes empty, both
// stacks are checked and freed.
void zt_vek_deletecontainer(zt_tvek* vekclass);
// Operands of the registered classes that point into vekclass (its class record, instructions,
// string pool, data or byte pool) become unbound; called before the class is freed.
void zt_vek_unbindclass(const zt_tvek* vekclass);

// The operands that the host may bind by name: operand 0 of a "callcfunction" instruction for
// native functions, and constant operands (int or float constants) for const names. Names of
// variables and labels never qualify, whatever their text.
int zt_vek_isnativeoperand(const zt_tvekinstruction* instruction, int operand);
int zt_vek_isconstoperand(const zt_tvekoperand* operand);

// Prints message, "Line:" + line and, when not null, text, each in red, as a report of the line
// being compiled (zt_vek_compilereport).
void zt_vek_error(const char* message, const char* text, int line);

// Registers the script bindings of the Vek module in the class (class 0: as plug-in callbacks);
// answers the result of the last registration.
int zt_vek_ginstall(zt_tvek* vekclass);

// Script bindings of the module's install, parent classes, compilation and files.
int zt_gvek_ginstall();
int zt_gvek_install();
int zt_gvek_uninstall();
void* zt_gvek_getparentclass();
int zt_gvek_setparentclass();
void* zt_gvek_finishprecompilation();
void* zt_gvek_load();
void* zt_gvek_loadchunck();
int zt_gvek_save();
int zt_gvek_savechunck();
int zt_gvek_saveall();
int zt_gvek_saveallchunck();
