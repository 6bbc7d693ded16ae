// The console's displays: the console window, in which the user scrolls the last 500 lines,
// clears them and types engine commands, and the full-screen console of the fatal reports.
#pragma once

// Runs the console window until it is closed (x = y = -1: the default place); nothing in
// console mode or before install.
int zt_winbox_consol(int x, int y);
// Shows the console window for one frame, so that progress shows during long operations.
int zt_winbox_showconsol(int x, int y);
