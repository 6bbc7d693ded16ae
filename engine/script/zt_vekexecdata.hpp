// Handlers of the Vek instructions that move and compute values: the data stack, the register
// triples, the scratch strings, the moves and the arithmetic and logic family. Each takes the
// current instruction record and answers 0 to go on, non-zero to end the run.
//
// Arithmetic on ints wraps at 32 bits and on longs at 64 bits. Division and remainder by zero
// give 0 (0.0 for a float division); the quotient of the most negative value by -1 is that
// value and the remainder 0, as two's complement wrapping gives.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// The square root of the sqrt instruction and of the compiler's constant folding: the platform's
// (zt_driver_sqrt) until the root of the 3D pipeline, which a platform may replace, is set.
void zt_vek_setsqrt(float (*root)(float));
float zt_vek_sqrt(float x);

int zt_vek_execpushreg(zt_tvekinstruction* instruction);
int zt_vek_execpopreg(zt_tvekinstruction* instruction);
int zt_vek_execsetreg(zt_tvekinstruction* instruction);
int zt_vek_execgetstackpointer(zt_tvekinstruction* instruction);
int zt_vek_execpush(zt_tvekinstruction* instruction);
int zt_vek_execpop(zt_tvekinstruction* instruction);
int zt_vek_execpushstring(zt_tvekinstruction* instruction);
int zt_vek_execpopstring(zt_tvekinstruction* instruction);
int zt_vek_execget(zt_tvekinstruction* instruction);
int zt_vek_execput(zt_tvekinstruction* instruction);
int zt_vek_execmov(zt_tvekinstruction* instruction);
int zt_vek_execxchg(zt_tvekinstruction* instruction);
int zt_vek_execnot(zt_tvekinstruction* instruction);
int zt_vek_execor(zt_tvekinstruction* instruction);
int zt_vek_execand(zt_tvekinstruction* instruction);
int zt_vek_execxor(zt_tvekinstruction* instruction);
int zt_vek_execneg(zt_tvekinstruction* instruction);
int zt_vek_execadd(zt_tvekinstruction* instruction);
int zt_vek_execsub(zt_tvekinstruction* instruction);
int zt_vek_execmul(zt_tvekinstruction* instruction);
int zt_vek_execdiv(zt_tvekinstruction* instruction);
int zt_vek_execmod(zt_tvekinstruction* instruction);
int zt_vek_execabs(zt_tvekinstruction* instruction);
int zt_vek_execsqrt(zt_tvekinstruction* instruction);
int zt_vek_execsal(zt_tvekinstruction* instruction);
int zt_vek_execsar(zt_tvekinstruction* instruction);
