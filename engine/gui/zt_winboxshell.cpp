#include "engine/gui/zt_winboxshell.hpp"

namespace {
void nothing() {}
int nolaunch(const char*, int*, float*, void**) { return 0; }
int nodisplay(int) { return 0; }

zt_twinboxshell g_shell = {nothing, nothing, nothing, nolaunch, nodisplay, nothing};
} // namespace

void zt_winbox_setshell(const zt_twinboxshell& shell) { g_shell = shell; }
const zt_twinboxshell& zt_winbox_getshell() { return g_shell; }
