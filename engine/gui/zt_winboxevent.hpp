// The window event loop, one step per pass of the caller's loop. The blocking step waits for a
// press and answers it (header buttons, system menu, dragging, menu bar, controls); the
// non-blocking step answers what the buttons read now. Both record what happened in the
// controls' event flags, their result (-1 closed, 0 answered, 256 x title + entry for a menu
// choice) and the pointer's client position (-1, -1 outside the client, -2, -2 after a drag).
#pragma once

struct zt_twbwindow;

int zt_winbox_windowtest(zt_twbwindow* window, int* x, int* y);
int zt_winbox_windowtestdynamic(zt_twbwindow* window, int* x, int* y);

// Script forms: the window, then the variables that receive x and y; after a -1 they keep
// their values.
int zt_gwinbox_windowtest();
int zt_gwinbox_windowtestdynamic();
