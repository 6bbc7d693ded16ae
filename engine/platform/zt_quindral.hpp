// Engine shell.
#pragma once

// The engine version, stored by every chunk writer in its "VERS" child.
int zt_quindral_getversion();
