// Precompiled header files of the Vek compiler.
#pragma once

// Writes the declarations of the current compilation; 0 on failure.
int zt_vek_saveprecompiledheader(const char* name);
// Adds the declarations of the file to the compile state: non-zero on success, 0 when the file
// is missing or no precompiled header.
int zt_vek_loadprecompiledheader(const char* name);
