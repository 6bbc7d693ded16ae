// Script bindings of the memory files.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_filememory_<verb> in the class (class 0: as plug-in
// callbacks). Answers 0.
int zt_filememory_ginstall(zt_tvek* vekclass);
// Script bindings: arguments by position; getbuffer writes the data pointer back into
// argument 1 and the size into argument 2.
int zt_gfilememory_ginstall();
int zt_gfilememory_install();
int zt_gfilememory_directinstall();
int zt_gfilememory_directcreate();
int zt_gfilememory_getbuffer();
int zt_gfilememory_uninstall();
