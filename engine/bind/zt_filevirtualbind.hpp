// Script bindings of the virtual-file archives.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_filevirtual_<verb> in the class (class 0: as plug-in
// callbacks), the archive builder's among them. Answers 0.
int zt_filevirtual_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position. Records, names and archives come back as pointers;
// a null record is reported and gives 0. findfile writes the entry index back into argument 1.
int zt_gfilevirtual_ginstall();
int zt_gfilevirtual_install();
int zt_gfilevirtual_uninstall();
void* zt_gfilevirtual_getparentclass();
int zt_gfilevirtual_setparentclass();
void* zt_gfilevirtual_insert();
int zt_gfilevirtual_delete();
void* zt_gfilevirtual_getname();
int zt_gfilevirtual_gethandle();
int zt_gfilevirtual_sethandle();
int zt_gfilevirtual_getnbfilevirtual();
void* zt_gfilevirtual_getindexedfilevirtual();
void* zt_gfilevirtual_getnamedfilevirtual();
int zt_gfilevirtual_getnbfile();
void* zt_gfilevirtual_getfilename();
int zt_gfilevirtual_getnamedfile();
int zt_gfilevirtual_getfileoffset();
int zt_gfilevirtual_getfilesize();
void* zt_gfilevirtual_findfile();
int zt_gfilevirtual_extract();
int zt_gfilevirtual_attach();
