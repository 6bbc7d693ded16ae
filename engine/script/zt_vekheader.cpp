#include "engine/script/zt_vekheader.hpp"

// The compiler's precompiled headers are not built yet: nothing loads or saves.
int zt_vek_saveprecompiledheader(const char*) { return 0; }
int zt_vek_loadprecompiledheader(const char*) { return 0; }
