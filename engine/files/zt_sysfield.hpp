// The system module's settings kept in the system field (whose pointer engine/core/zt_sys holds):
// the pack level and the console-log switch, and the system module's static facade, whose
// getfield wraps the field.
#pragma once
#include "engine/core/zt_sys.hpp"

class zt_field;

// The field's "quindral_pack" key (-1 when it is missing); 0 without a system field.
int zt_sys_getpack();
// Writes the level into the field's "quindral_pack" key; nothing without a system field.
void zt_sys_setpack(int level);
// Turn the console log on and off and record the choice in the field's "quindral_logfile" key.
void zt_sys_enablelog();
void zt_sys_disablelog();

// Static facade for code outside the engine modules. The name of the assertion method is written
// in parentheses so that the standard assert macro never expands it: call it as
// (zt_sys::assert)(message, file, line).
class zt_sys
{
public:
    static void initrandom(uint32_t seed) { zt_sys_initrandom(seed); }
    static int getsegmentrandom(int a, int b) { return zt_sys_getsegmentrandom(a, b); }
    static void forcetimer(float ms) { zt_sys_forcetimer(ms); }
    static int getdebugmode() { return zt_sys_getdebugmode(); }
    static void setdebugmode(int mode) { zt_sys_setdebugmode(mode); }
    static void(assert)(const char* message, const char* file, int line) { zt_sys_assert(message, file, line); }
    static void launchprogressbar(char* text) { zt_sys_launchprogressbar(text); }
    // The wrapper of the system field (the one registered in the field, else a new one that
    // registers itself and is freed with the field); 0 when there is no system field.
    static zt_field* getfield();
};
