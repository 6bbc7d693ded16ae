// Engine shell.
#pragma once

// The engine version, stored by every chunk writer in its "VERS" child.
int zt_quindral_getversion();

// The engine's name and version text, shown in banners and written by the help generator.
char* zt_quindral_getname();
