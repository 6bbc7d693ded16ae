// Precompiled header files: the compile-time vocabulary a compilation added (defines, templates,
// consts, function declarations, user types, class types and class-type uses) in a chunk file
// with the root "VPCH", so that a later compilation gets it back without compiling its source.
// Loading appends to the compiler's tables; indices in the file (user types, class types) count
// from the start of the tables as they stood when the file was written, so headers that build on
// each other load in the order they were made, the standard header first.
#pragma once

// Writes the entries added since the compilation started, replacing the file through a
// temporary one: 1, or 0 when the file could not be written (any old file stays).
int zt_vek_saveprecompiledheader(const char* name);
// 1 when the file held a "VPCH" root of an accepted version and every count, length and index in
// it holds; 0 otherwise, and then nothing of the file stays in the tables.
int zt_vek_loadprecompiledheader(const char* name);

// Script bindings: the file name (string); the function's result.
int zt_gvek_loadprecompiledheader();
int zt_gvek_saveprecompiledheader();
