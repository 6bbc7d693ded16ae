// Script bindings of the plug-in registry.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_tpluginscript;

// The script runtime's side of the registry (plugin-argument mode, argument accessors, the
// publication of the engine's bindings), plugged in with zt_plugin_setscript.
extern const zt_tpluginscript zt_plugin_vekscript;

// Publishes the module's script bindings in the class (class 0: as callbacks of this registry),
// then runs the "zt_externplugin_ginstallcb" callbacks and the libraries' ginstall entry points
// with the class. Answers 0.
int zt_plugin_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position. Those taking a record in argument 0 (delete,
// removename, the previous and next lookups and the runners) report a null record; the lookups
// copy the name into the buffer of argument 1 and write the function into argument 2; the
// runners call the callback without arguments.
int zt_gplugin_ginstall();
int zt_gplugin_install();
int zt_gplugin_uninstall();
int zt_gplugin_callbackgetintparameter();
int zt_gplugin_callbacksetintparameter();
float zt_gplugin_callbackgetfloatparameter();
int zt_gplugin_callbacksetfloatparameter();
int64_t zt_gplugin_callbackgetlongparameter();
int zt_gplugin_callbacksetlongparameter();
void* zt_gplugin_callbackgetvoidparameter();
int zt_gplugin_callbacksetvoidparameter();
void* zt_gplugin_callbackinsert();
int zt_gplugin_callbackdelete();
// Frees the record's name and leaves the record nameless in the list.
int zt_gplugin_callbackremovename();
int zt_gplugin_callbackfree();
int zt_gplugin_callbackgetnbfunction();
void* zt_gplugin_callbackgetindexedfunction();
void* zt_gplugin_callbackgetlastfunction();
void* zt_gplugin_callbackgetnextfunction();
void* zt_gplugin_callbackgetnamedfunction();
// The record's name pointer; 0 for a null record.
void* zt_gplugin_callbackgetname();
// The record's index in list order, -1 when it is not listed; 0 for a null record or no list.
int zt_gplugin_callbackgetindex();
int zt_gplugin_callbackrunintfunction();
float zt_gplugin_callbackrunfloatfunction();
int64_t zt_gplugin_callbackrunlongfunction();
void* zt_gplugin_callbackrunvoidfunction();
void* zt_gplugin_installlibrary();
int zt_gplugin_uninstalllibrary();
