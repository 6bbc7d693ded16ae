// The platform started as a program starts it (zt_driver_start: the Wii driver on the host
// stand-ins, the allocator, the registry), quiet, with the game's 640 x 528 screen mode, once
// for a benchmark program.
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/shell/zt_quindral.hpp"

inline void zt_driverbench_quiet(int, const char*) {}

inline void zt_driverbench_start()
{
    static bool started = [] {
        host_os_setsink(zt_driverbench_quiet);
        zt_quindral_connect();
        zt_driver_setexternplugin(zt_driver_start(-1, nullptr, 1048576, nullptr, nullptr, nullptr, nullptr, nullptr));
        zt_sys_install();
        zt_mouse_install();
        zt_screen_setmode(640, 528, 16, -1, "");
        return true;
    }();
    (void)started;
}
