// Vocabulary of the Vek compiler: the keyword table, whose rows 0 to 77 are the machine
// instructions (opcode = row, with the virtual machine's handler) and rows 78 to 173 the
// statements, and the three-line report of a compile error.
#pragma once
#include <cstdint>

#include "engine/script/zt_vekrecord.hpp"

constexpr int ZT_VEK_NBKEYWORD = 174;
// Rows 0 to 77: machine instructions.
constexpr int ZT_VEK_NBOPCODE = 78;

// A keyword's compile function: 1 on success, 0 after printing its error.
using zt_vek_compilefunction = int (*)(zt_tvek* vekclass, char* line, int linenumber);

struct zt_tvekkeyword
{
    const char* name;
    int32_t opcode;
    zt_vek_compilefunction compile; // null until the keyword's statement compiler is linked in
    zt_vek_executefunction execute; // the handler of a machine instruction; null for "rem" and statements
};

extern const zt_tvekkeyword ptr_tvekcompiler[ZT_VEK_NBKEYWORD];

// The handler of an opcode, null for "rem" and for numbers outside 1 to 77.
zt_vek_executefunction zt_vek_compilegetexecute(int opcode);

// Prints a compile error in red: the message, "Line:" + linenumber, the line; then sets the
// compiler's error flag, which stops the compilation.
void zt_vek_compileerror(const char* message, int linenumber, const char* line);
