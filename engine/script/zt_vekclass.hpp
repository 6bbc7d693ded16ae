// Vek class registry: the registered classes and their link groups (the classes loaded together
// from one file or made by one compilation), reference counts and the freeing of classes, class
// and label lookups, the position of the running script, breakpoints for the debugger, and the
// disassembler that turns instructions back into text.
//
// A class is freed when its reference count falls to 0: it leaves the registry and every link
// group that holds it, its class variables leave the variable table, operands of other classes
// that pointed into it become unbound, and every remaining class is linked again.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// Link groups. newlink appends an empty group and returns its index; addlink appends a class to
// group link; deletelink frees the group's member array and removes the group.
int zt_vek_newlink();
void zt_vek_addlink(int link, zt_tvek* vekclass);
void zt_vek_deletelink(int link);
// Index of the first group (in creation order) that holds the class, -1 when none does.
int zt_vek_findlink(const zt_tvek* vekclass);

// Drops one reference; frees the class when none is left.
void zt_vek_free(zt_tvek* vekclass);
// Releases once every class of the first group that holds vekclass, and deletes that group.
void zt_vek_freelink(zt_tvek* vekclass);
// Frees every class whatever its count, every group and the variable table.
void zt_vek_freeall();

int zt_vek_getnbclass();
zt_tvek* zt_vek_getindexedclass(int index);
// First registered class of that name, compared without regard to case; 0 when none.
zt_tvek* zt_vek_getnamedclass(const char* name);
char* zt_vek_getclassname(zt_tvek* vekclass);
// Index of the class in the registry, -1 when it is not registered.
int zt_vek_getclassindex(const zt_tvek* vekclass);
// The running class, address and source line; nothing is written while no script runs. Each
// out pointer may be null; name is a 512-byte buffer.
void zt_vek_getcurrentclass(char* name, zt_tvek** vekclass, int* address, int* line);
// Number of instructions of the class, 0 for class 0.
int zt_vek_getnbadress(zt_tvek* vekclass);

// The wrapper object of a class and the function that deletes it when the class is freed.
void* zt_vek_getparentclass(zt_tvek* vekclass);
void zt_vek_setparentclass(zt_tvek* vekclass, void* parent, void (*parentdelete)(void* parent));

// Debugger: trace into before the next instruction; or run until the instruction at address
// of vekclass (nothing changes when the address is outside the class).
void zt_vek_setbreakpoint();
void zt_vek_setuserbreakpoint(zt_tvek* vekclass, int address);

// Address of the label named label (case ignored; the first of equal names), -1 when class is 0
// or the label is unknown.
int zt_vek_getlabeladress(zt_tvek* vekclass, const char* label);

// One instruction as four texts (512-byte buffers): where ("address:line label"), what (the
// keyword, or the called function with its result kind), operands (names, fields and current
// values) and source (the source line when it starts here). 0, or -1 outside the class.
int zt_vek_disassemble(zt_tvek* vekclass, int address, char* where, char* what, char* operands, char* source);
// Writes the listing of the class to a text file, which replaces an old one only once whole: 0,
// or -1 when nothing was written (a null class, a write that failed: the console says why).
int zt_vek_disassembletofile(zt_tvek* vekclass, const char* filename);

// Script bindings of the registry (registered by zt_vek_ginstall).
int zt_gvek_free();
int zt_gvek_freelink();
int zt_gvek_freeall();
int zt_gvek_getnbclass();
void* zt_gvek_getindexedclass();
void* zt_gvek_getnamedclass();
void* zt_gvek_getclassname();
int zt_gvek_getcurrentclass();
int zt_gvek_getnbadress();
int zt_gvek_setuserbreakpoint();
int zt_gvek_setbreakpoint();
int zt_gvek_resetnbexecutedinstruction();
int zt_gvek_getnbexecutedinstruction();
int zt_gvek_disassemble();
int zt_gvek_disassembletofile();
int zt_gvek_getlabeladress();
