// Substitution and type queries of the Vek compiler.
//
// Before a name written in the source is used, what it stands for replaces it: a define by its
// text, a local of the open function by its register, a built-in or user size by its number, a
// class type's member name by its flat function name, and so on. A name holding a "." (not a
// number, not a "string::" literal) is substituted as two parts, before and after its first ".".
// - full substitution applies every rule: defines, class type members, type aliases, built-in
//   sizes, user types (which become "void"), their sizes, member offsets (first part only),
//   locals and "classname";
// - define substitution applies the first four: defines, class type members, type aliases and
//   built-in sizes;
// - local substitution replaces locals only.
// Each answers 1 when anything was replaced. A chain of replacements stops after 65,536 of them,
// which ends a define that names itself.
//
// The type queries answer the value type of an operand text (0 int, 1 float, 2 void: long,
// pointer, string and user types), of a function's result and of a function's parameter, or -1
// when the text names nothing with a type.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

int zt_vek_compilecheckalldefine(zt_tvek* vekclass, char* name);
int zt_vek_compilecheckdefine(zt_tvek* vekclass, char* name);
int zt_vek_compilechecklocal(zt_tvek* vekclass, char* name);

int zt_vek_gettype(zt_tvek* vekclass, const char* name);
int zt_vek_getfunctiontype(zt_tvek* vekclass, const char* name);
int zt_vek_getfunctionparamtype(zt_tvek* vekclass, const char* name, int k);
