// Script bindings of the profiler's counters.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_profile_<verb> in the class (class 0: as plug-in callbacks).
// Answers 0.
int zt_profile_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position; all int functions returning 0 where the operation
// returns nothing, but getelementname (the element's name, or 0). generatedisplaystring takes
// the index and the address of a 512-byte buffer.
int zt_gprofile_ginstall();
int zt_gprofile_install();
int zt_gprofile_uninstall();
int zt_gprofile_insertelement();
int zt_gprofile_getnamedelement();
int zt_gprofile_getelementvalue();
int zt_gprofile_beginelementtime();
int zt_gprofile_endelementtime();
int zt_gprofile_addelementcount();
int zt_gprofile_setelementcount();
int zt_gprofile_setelementstring();
int zt_gprofile_generatedisplaystring();
int zt_gprofile_clear();
int zt_gprofile_display2d();
int zt_gprofile_fastdisplay3d();
int zt_gprofile_display3d();
int zt_gprofile_enable();
int zt_gprofile_disable();
int zt_gprofile_isenabled();
int zt_gprofile_lock();
int zt_gprofile_unlock();
int zt_gprofile_getnbelement();
void* zt_gprofile_getelementname();
int zt_gprofile_getelementtype();
