// Script bindings of the fields.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_field_<verb> in the class (class 0: as plug-in callbacks).
// Answers 0.
int zt_field_ginstall(zt_tvek* vekclass);
// Script bindings: the operations above plus a few for scripts only (setindexedkeyint and
// setindexedkeyfloat store the number as text, the named forms of the key name, control, id and
// moves, controlallkey normalises every key). The colour getters write the four components into
// arguments 2 to 5. A null field is reported and gives 0, except for new, load, loadchunck and
// free; ginstall reports a null class.
int zt_gfield_ginstall();
void* zt_gfield_new();
int zt_gfield_free();
int zt_gfield_deleteall();
void* zt_gfield_copy();
void* zt_gfield_getname();
int zt_gfield_setname();
void* zt_gfield_getparentclass();
int zt_gfield_setparentclass();
void* zt_gfield_gettexteditor();
int zt_gfield_settexteditor();
void* zt_gfield_getgrapheditor();
int zt_gfield_setgrapheditor();
void* zt_gfield_load();
int zt_gfield_save();
void* zt_gfield_loadchunck();
int zt_gfield_savechunck();
int zt_gfield_importfromtexteditor();
void* zt_gfield_exporttotexteditor();
int zt_gfield_insertkey();
int zt_gfield_insertindexedkey();
int zt_gfield_deletekey();
int zt_gfield_renamekey();
int zt_gfield_getnbkey();
void* zt_gfield_getindexedkeyname();
int zt_gfield_setindexedkeyname();
void* zt_gfield_getindexedkeyvalue();
int zt_gfield_setindexedkeyvalue();
void* zt_gfield_getindexedkeycontrol();
int zt_gfield_setindexedkeycontrol();
int zt_gfield_getindexedkeyint();
int zt_gfield_getindexedkeyid();
int zt_gfield_setindexedkeyid();
int zt_gfield_getindexedkeycolor();
int zt_gfield_setindexedkeycolor();
void* zt_gfield_getindexedkeyfield();
int zt_gfield_setindexedkeyfield();
int zt_gfield_moveindexedkeyup();
int zt_gfield_moveindexedkeydown();
int zt_gfield_moveindexedkeytopos();
int zt_gfield_controlkey();
int zt_gfield_getkeyindex();
void* zt_gfield_getnamedkeyvalue();
int zt_gfield_setnamedkeyvalue();
int zt_gfield_getnamedkeyint();
float zt_gfield_getnamedkeyfloat();
int zt_gfield_getnamedkeycolor();
int zt_gfield_setnamedkeycolor();
void* zt_gfield_getnamedkeyfield();
int zt_gfield_setnamedkeyfield();
int zt_gfield_movenamedkeytopos();
int zt_gfield_setindexedkeyint();
float zt_gfield_getindexedkeyfloat();
int zt_gfield_setindexedkeyfloat();
int zt_gfield_setnamedkeyname();
int zt_gfield_setnamedkeyint();
int zt_gfield_setnamedkeyfloat();
void* zt_gfield_getnamedkeycontrol();
int zt_gfield_setnamedkeycontrol();
int zt_gfield_getnamedkeyid();
int zt_gfield_setnamedkeyid();
int zt_gfield_movenamedkeyup();
int zt_gfield_movenamedkeydown();
int zt_gfield_controlallkey();
