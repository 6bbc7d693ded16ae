// The console's displays: the console window, in which the user scrolls the last 500 lines,
// clears them and types engine commands, and the full-screen console of the fatal reports.
#pragma once

// Runs the console window until it is closed (x = y = -1: centred); nothing before install, and
// in console mode the platform's answer at once. A host hook "zt_winbox_consolcb" runs instead.
int zt_winbox_consol(int x, int y);
// Shows the console window with the newest lines for one frame, so that progress shows during
// long operations; the window is gone again from the back buffer, not from the frame shown.
int zt_winbox_showconsol(int x, int y);

int zt_gwinbox_consol();
int zt_gwinbox_showconsol();
