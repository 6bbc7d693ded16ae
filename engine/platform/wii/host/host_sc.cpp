/*
 * Keeps the language and the sound mode in two process-wide integers; the setters store values as
 * given.
 */
#include "engine/platform/wii/host/host_sc.hpp"

namespace {
int g_language = 1;
int g_soundmode = 1;
} // namespace

int host_sc_getlanguage() { return g_language; }
void host_sc_setlanguage(int language) { g_language = language; }
int host_sc_getsoundmode() { return g_soundmode; }
void host_sc_setsoundmode(int mode) { g_soundmode = mode; }
