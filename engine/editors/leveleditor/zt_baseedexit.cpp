// The editor's exit: everything the level editor holds is released when the desktop ends, or,
// without asking, when the shell is uninstalled with it still held.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

// Every step runs whatever the project dialog answered; only a project whose save failed stops
// the exit, before the plug-ins go, so that the desktop can go on with everything it held.
int zt_baseed_exit()
{
    if (zt_baseed_closeproject() != 0)
        return -1;
    zt_winbox_getshell().releaseplugins();
    zt_baseed_freeall();
    return 0;
}

void zt_baseed_freeall()
{
    zt_baseed_freeproject();
    if (ptr_tbaseed.world3d != nullptr) {
        zt_world3d_free(ptr_tbaseed.world3d);
        zt_baseed_setptrworld3d(nullptr);
        zt_str_clear(ptr_tbaseed.world3dname);
    }
    if (ptr_tbaseed.scn3d != nullptr) {
        zt_scn3d_free(ptr_tbaseed.scn3d);
        zt_baseed_setptrscn3d(nullptr);
        zt_str_clear(ptr_tbaseed.scn3dname);
    }
}

int zt_gbaseed_exit() { return zt_baseed_exit(); }
