// Data, variables and the compile-time vocabulary of the Vek compiler.
//
// Data: named constant strings and class strings in the string pool ("conststring"), 32-bit
// values in the 8-byte data slots ("dataint", "datafloat", "datalong", "datavoid", named by
// "labeldata"), bytes and 512-byte text cells in the byte pool ("databyte", "datastring", string
// blocks, named by "labeldatabyte"); "resetlinecounter"; "group" ... "endgroup" brackets.
//
// "dim" declares an enumeration value between enum and endenum, a field between type and
// endtype, a local in a register inside a function body, and otherwise a class variable or a
// class string.
//
// Vocabulary: defines (every redefinition fails), consts whose values the host sets, enumerations
// (running values may be negative), opaque and record types, templates; the conditional
// statements are consumed by the compile driver and their handlers only report a misplaced line.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

int zt_vek_compileresetlinecounter(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilegroup(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendgroup(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileconststring(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilelabeldata(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledataint(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledatafloat(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledatalong(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledatavoid(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilelabeldatabyte(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledatabyte(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledatastring(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilestringblock(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendstringblock(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledim(zt_tvek* vekclass, char* line, int linenumber);

int zt_vek_compiledefine(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileundefine(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileconst(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileenum(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendenum(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiletypedef(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiletype(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendtype(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiletemplate(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendtemplate(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileifdef(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileifndef(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileelsedef(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileenddef(zt_tvek* vekclass, char* line, int linenumber);

// Appends a define of name with a value text (at most 511 characters), without any test.
void zt_vek_compileadddefine(const char* name, const char* value);
// Appends a user type of size bytes without fields; its index.
int zt_vek_compileaddtype(const char* name, int size);
// Appends a field to user type type; the field's name goes into the member names with its type
// code and offset. The type's size does not change.
void zt_vek_compileaddfield(int type, const char* name, int code, int size, int offset);
