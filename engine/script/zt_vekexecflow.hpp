// Handlers of the Vek instructions that move the position of a run: jumps, conditional jumps,
// subroutine calls and returns on the return stack, calls of script functions of the same
// class, nested runs of labels of other classes, calls of native functions, the stopping
// instructions and the breakpoint. Every target is checked against the class before the jump:
// a bad one stops the run with "Error: '<keyword>' pointer to an invalid address".
#pragma once

#include "engine/script/zt_vekrecord.hpp"

int zt_vek_execnop(zt_tvekinstruction* instruction);
int zt_vek_execgoto(zt_tvekinstruction* instruction);
int zt_vek_execgosub(zt_tvekinstruction* instruction);
int zt_vek_execcallfunction(zt_tvekinstruction* instruction);
int zt_vek_execcallvekfunction(zt_tvekinstruction* instruction);
int zt_vek_execreturn(zt_tvekinstruction* instruction);
int zt_vek_execret(zt_tvekinstruction* instruction);
int zt_vek_execend(zt_tvekinstruction* instruction);
int zt_vek_execbreakpoint(zt_tvekinstruction* instruction);
int zt_vek_execifequ(zt_tvekinstruction* instruction);
int zt_vek_execifnotequ(zt_tvekinstruction* instruction);
int zt_vek_execifgreat(zt_tvekinstruction* instruction);
int zt_vek_execifgreatequ(zt_tvekinstruction* instruction);
int zt_vek_execiflow(zt_tvekinstruction* instruction);
int zt_vek_execiflowequ(zt_tvekinstruction* instruction);
int zt_vek_execifor(zt_tvekinstruction* instruction);
int zt_vek_execifnotor(zt_tvekinstruction* instruction);
int zt_vek_execifand(zt_tvekinstruction* instruction);
int zt_vek_execifnotand(zt_tvekinstruction* instruction);
int zt_vek_execifxor(zt_tvekinstruction* instruction);
int zt_vek_execifnotxor(zt_tvekinstruction* instruction);
// Operand 0 holds the native function (pointer form, and its long function for a long native)
// and its result type (int form: 0 int, 1 float, 2 pointer or long); operands 1 and up are its
// arguments.
int zt_vek_execcallcfunction(zt_tvekinstruction* instruction);
