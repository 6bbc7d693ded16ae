// The script debugger's window: the disassembly of the stopped class with the stop marked, the
// buttons that answer the stop (run, trace into, trace over, terminate) and those that look at
// the memory, the console and the script's variables. The toolkit hands it to the toolchain
// (zt_vektools_setdebuggerwindow) when it installs.
#pragma once

struct zt_tvek;

// Shows the stop at address of vekclass until the user answers; the answer as
// zt_vektools_debugger gives it (run when the window cannot be made or is closed).
int zt_winbox_debugger(zt_tvek* vekclass, int address);
