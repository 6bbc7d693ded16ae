// Compile driver of the Vek compiler.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

struct zt_ttexteditor;

// Compiles the lines of source into the class being compiled, with the precompiled headers
// loaded so far; 1 when no error was found, else 0 (the compiler prints its own diagnostics).
// The document belongs to the compiler from this call on.
int zt_vek_precompile(zt_ttexteditor* source);
// Loads the file as an executable when it is one, else compiles its text against the headers
// already loaded; the class, or 0.
zt_tvek* zt_vek_compile(const char* name);
