// The console's displays: the console window, in which the user scrolls the last 500 lines,
// clears them and types engine commands, and the full-screen console of the fatal reports. The
// toolkit plugs the window into the engine console (engine/core/zt_console), which declares the
// operations the engine calls: zt_winbox_consol, zt_winbox_showconsol, zt_console_directconsol.
#pragma once
#include "engine/core/zt_console.hpp"

// The console window's operations: the ring of lines, the window run until it is closed, the
// window shown for one frame and the full-screen console. While the toolkit is not installed the ring keeps nothing and the
// window does not open; a host hook "zt_winbox_consolcb" or "zt_winbox_showconsolcb" runs in
// place of the window.
extern const zt_tconsolewindow zt_winbox_consolwindow;

int zt_gwinbox_consol();
int zt_gwinbox_showconsol();
