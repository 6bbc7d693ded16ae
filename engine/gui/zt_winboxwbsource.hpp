// Source generation of the window designer: every resource file ends with two ready-to-paste
// fragments, one in C over the toolkit's operations and one in Vek over its script bindings,
// that build the designed window, run its event loop with an empty test per resource and kill
// it. Names and properties are pasted as typed; the designer never reads these sections back.
#pragma once

struct zt_twbeditorwindow;

// Writes the C section and then the Vek section at the position of the open file.
void zt_winbox_windoweditorwritesource(const zt_twbeditorwindow* window, int handle);
