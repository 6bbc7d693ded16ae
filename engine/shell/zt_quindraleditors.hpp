// The editors' pieces that lower modules call: the toolkit's tools reach the level editor's
// outline, the paint tool and the graph editor; a field reads and writes its graph with the graph
// module; the running level asks the level editor's edit mode; the level editor reaches the
// world builder. The editors stand above those modules, so the shell hands the pieces over.
#pragma once

// Plugs the editors' pieces into the modules below them.
void zt_quindral_connecteditors();
