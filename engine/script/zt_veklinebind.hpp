// Script bindings of the readers and splitters, registered by zt_vek_ginstall: arguments in the
// order of the engine functions (handles, ends and indexes as ints, blocks, lines, documents and
// outputs as pointers), the new position written back into the last argument. getfield copies
// its line argument as a string. A null pointer argument is reported and gives -1.
#pragma once

int zt_gvek_readrawline();
int zt_gvek_unicodereadrawline();
int zt_gvek_readvirtualrawline();
int zt_gvek_unicodereadvirtualrawline();
int zt_gvek_readwbtexteditorline();
int zt_gvek_readline();
int zt_gvek_unicodereadline();
int zt_gvek_readvirtualline();
int zt_gvek_unicodereadvirtualline();
int zt_gvek_getfield();
int zt_gvek_unicodegetfield();
