// Machine-instruction statements: keyword rows 0 to 76 written directly as statements, such as
// "add $d1,$d2", one instruction of the row's opcode whose operands are the statement's
// parameters. Every statement the compiler generates ends as such lines.
//
// zt_vek_compileinstruction<row> serves the rows whose parameter count is checked and whose
// operands are the parameters as written; the others have a compile function of their own:
// - "rem" is a comment and emits nothing; "nop" and "ret" ignore what follows the keyword;
// - "return" inside a function body with parameters or locals sets the result register and jumps
//   to the body's end label, where its registers are restored ("ret" stays the raw instruction,
//   for subroutines reached with gosub);
// - "abs x" records x twice, as the virtual machine reads the value from operand 1 and writes
//   it to operand 0, so that x receives its absolute value;
// - "callfunction" and "callvekfunction" take any number of operands: the function (for
//   callvekfunction the class, then class + "::" + label), then the arguments.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

template <int Row>
int zt_vek_compileinstruction(zt_tvek* vekclass, char* line, int linenumber);

int zt_vek_compilerem(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilenop(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileret(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilereturn(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileabs(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilecallfunction(zt_tvek* vekclass, char* line, int linenumber);
// An instruction of row (callfunction, callvekfunction or callcfunction) whose operands are all
// fields of line, each expanded and checked, at least least of them. The arguments of a native
// function may be expressions or bare words, which the function reads as text.
int zt_vek_compilecalloperands(zt_tvek* vekclass, const char* line, int linenumber, int row, int least);
int zt_vek_compilecallvekfunction(zt_tvek* vekclass, char* line, int linenumber);
