/*
 * Keeps one table of shell commands in a plug whose fallback is a table of empty functions, so
 * callers may call each entry untested.
 */
#include "engine/gui/zt_winboxshell.hpp"

#include "engine/core/zt_plug.hpp"

namespace {
zt_plug<zt_twinboxshell> g_shell("zt_winbox_setshell");

void nothing() {}
int nolaunch(const char*, int*, float*, void**) { return 0; }
int nodisplay(int) { return 0; }
constexpr zt_twinboxshell kNoShell = {nothing, nothing, nothing, nolaunch, nodisplay, nothing};
} // namespace

void zt_winbox_setshell(const zt_twinboxshell& shell) { g_shell.set(shell); }

const zt_twinboxshell& zt_winbox_getshell() { return g_shell.getor(kNoShell); }
