// Declarations and calls of the Vek compiler: labels, the four function declarations, function
// bodies with their parameters and locals in registers 64 up, native calls ("callcfunction"),
// calls of declared functions and template uses (lines whose first word is no keyword), the
// class and include statements, class types and the "{" "}" brackets.
//
// A function body's entry saves the caller's values of its registers on the data stack and
// fetches its arguments; its end label restores them, drops the arguments and returns, so that
// a function removes its own arguments from the data stack.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// The test every statement that introduces a name makes: the name after define substitution
// must name nothing yet (no label, declared external function, table, variable, register,
// local, keyword, size, type, member, const, literal, number, nor any text holding an operator
// character), and full substitution must leave it as define substitution did. On success name
// holds the name to store and the result is true.
bool zt_vek_compilenewname(zt_tvek* vekclass, char* name);
// A statement of exactly operands operands whose first names something new: false after
// "Error: '" + keyword + "', invalid argument" or the name's own tail; name holds the name to store.
bool zt_vek_compilenamingstatement(zt_tvek* vekclass, const char* line, int linenumber, int row, int operands,
                                   const char* nametail, char* name);

int zt_vek_compilelabel(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledeclarefunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledeclarevekfunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledeclareexternfunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledeclarevekexternfunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilefunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendfunction(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilecallcfunction(zt_tvek* vekclass, char* line, int linenumber);

int zt_vek_compileclass(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileinclude(zt_tvek* vekclass, char* line, int linenumber);

// A line whose first word is no keyword: a template use or a call of a declared function. A
// source line may cause at most 65,536 template uses (the count starts again with every line
// read from the document), so a template that uses itself fails.
int zt_vek_compileautofunction(zt_tvek* vekclass, char* line, int linenumber);
void zt_vek_compileresettemplateuses();
struct zt_tvekopening;
// Where the open function body was written (its "function" statement).
zt_tvekopening zt_vek_compilefunctionopening();

int zt_vek_compileclasstype(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileuseclass(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilesymbol_openbracket(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilesymbol_closebracket(zt_tvek* vekclass, char* line, int linenumber);
