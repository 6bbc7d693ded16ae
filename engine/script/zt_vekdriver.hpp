// Compile driver of the Vek compiler: reads a text document line by line into the class being
// compiled, performs conditional compilation (ifdef, ifndef, elsedef, enddef) and string blocks
// itself, has each line rewritten (expressions to register assembler), dispatches it through the
// keyword table or as a call of a declared function, and checks for blocks left open at the end.
// zt_vek_finishprecompilation then completes and registers the class.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// Compiles the document's lines into the class being compiled (made by the first call); 1 when
// no error was found, 0 otherwise. The document belongs to the compiler from this call on; a
// null document answers 0 and changes nothing of the class.
int zt_vek_precompile(zt_ttexteditor* source);
// Loads the file as an executable when it is one; otherwise compiles its text: the registered
// class, or 0 after a compile error.
zt_tvek* zt_vek_compile(const char* name);

// The next line to compile into the 512-byte line buffer, as the driver reads it: a line of the
// document is counted (line number, source line) and copied into the class's debug source.
// 1 for a pending generated line, 0 for a document line, -1 at the end of the document.
int zt_vek_compilenextline(char* line);
// The document's line at text line sourceline (counted from 1) as it was written; null outside
// the document.
const char* zt_vek_compilesourcetext(int sourceline);
// The jumps of a complete class (goto, gosub, callfunction and the conditional jumps) must name
// a label of the class, a number, a variable or a const: an error is reported for each target
// that names nothing, which would end as address 0.
void zt_vek_compilecheckjumps(zt_tvek* vekclass);

// Script bindings: precompile takes the document (pointer), compile the file name (string).
int zt_gvek_precompile();
void* zt_gvek_compile();
