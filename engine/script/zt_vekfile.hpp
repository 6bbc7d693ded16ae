// Compiled script files: every class is one "VEKX" chunk holding its code, labels, pools and
// class variables; an executable is one or more VEKX chunks at the top level of a file, and a
// single-file package may hold such a file. Loading registers the classes read as one link
// group and resolves every registered class again; a class whose data does not hold together
// (an unknown opcode, an operand index outside its table, a count larger than its chunk) is
// refused whole and nothing of it stays in the runtime state.
#pragma once

#include "engine/script/zt_vekrecord.hpp"

// Reads the VEKX chunks of an open file from start (relative to the innermost open chunk) up to
// end; returns the first class read, or 0 when none was.
zt_tvek* zt_vek_loadchunck(int file, int end, int start);
// Writes one VEKX chunk for the class into a file being written; a null class, or one with
// ZT_VEK_FLAGEMPTYCHUNK, gets an empty chunk.
void zt_vek_savechunck(zt_tvek* vekclass, int file);

// Loads an executable file, or a single-file package holding one; 0 when the file is missing
// or holds no class.
zt_tvek* zt_vek_load(const char* name);
// Writes the class as an executable file through a temporary file that replaces name only once
// it is complete: 0 on success, -1 when the file could not be written (name keeps its old
// content).
int zt_vek_save(zt_tvek* vekclass, const char* name);
// Writes one VEKX chunk for every registered class, in registry order, into a file being
// written.
void zt_vek_saveallchunck(int file);
// Writes every registered class into one executable file, as zt_vek_save does for one class.
int zt_vek_saveall(const char* name);
