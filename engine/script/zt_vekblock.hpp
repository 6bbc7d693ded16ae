// Conditional blocks, select blocks and loops of the Vek compiler. None of them writes an
// instruction: each handler checks its statement and pushes generated lines (conditional jumps,
// gotos, labels "label@" + number, assignments to register 127) that the driver compiles next.
//
// A condition is three operands: a left value, a comparator ("==", "!=" or "<>", "<", "<=", ">",
// ">=", and the bitwise tests "||", "!|", "&&", "!&", "^^", "!^") and a right value; "if",
// "elseif", "while" and "loopwhile" take up to eight of them joined by a combining instruction
// ("and", "or", "xor" ...), evaluated left to right into $d127.
//
// Blocks are told apart by their label numbers, which only grow within a compilation: the
// closing statements check that no block opened inside them is still open. A while, elseif or
// loopwhile written without parentheses places its own loop-top label and branch separation.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

struct zt_tvekopening;
// Takes count consecutive generated label numbers for a block that the line being compiled opens;
// the first of them.
int zt_vek_compiletakelabels(int count);
// The line whose statement took the generated label (a block's opening), the line being compiled
// for a label no block took.
zt_tvekopening zt_vek_compileblockopening(int label);

int zt_vek_compileif(zt_tvek* vekclass, char* line, int linenumber);
// "if2" to "if8" (rows 117 to 123) and the then forms "ifequ_then" to "ifnotxor_then" (rows 124
// to 135).
template <int Row>
int zt_vek_compileifn(zt_tvek* vekclass, char* line, int linenumber);
template <int Row>
int zt_vek_compileifthen(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileelseif(zt_tvek* vekclass, char* line, int linenumber);
// "elseif2" to "elseif8" (rows 137 to 143) and "elseifequ_then" to "elseifnotxor_then" (rows 144
// to 155).
template <int Row>
int zt_vek_compileelseifn(zt_tvek* vekclass, char* line, int linenumber);
template <int Row>
int zt_vek_compileelseifthen(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileelse(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendif(zt_tvek* vekclass, char* line, int linenumber);

int zt_vek_compileselect(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilecase(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledefault(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileendselect(zt_tvek* vekclass, char* line, int linenumber);

int zt_vek_compilefor(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilenext(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilewhile(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilewend(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compiledo(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compileloopwhile(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilebreak(zt_tvek* vekclass, char* line, int linenumber);
int zt_vek_compilecontinue(zt_tvek* vekclass, char* line, int linenumber);

struct zt_tvektext;

// The lines that separate the branch before an elseif from its test, written into lines (room
// for two): a jump to the block's end and the block's next label, when that label is not placed
// yet. Answers their count, 0 when no block is open.
int zt_vek_compileseparation(zt_tvek* vekclass, zt_tvektext* lines);
// The continue target of the innermost do loop, which a loopwhile condition computed in
// registers places before its computations: 1 line, or 0 when no do loop is open or the label
// is placed.
int zt_vek_compileloopwhiletop(zt_tvek* vekclass, zt_tvektext* line);
