// The engine's version and name, which modules of every layer write into what they produce:
// the version into each chunk writer's "VERS" child, the name into banners, reports and the help
// generator's pages. The engine shell publishes both to scripts.
#pragma once

// The engine version.
int zt_quindral_getversion();
// The engine's name and version text.
char* zt_quindral_getname();
