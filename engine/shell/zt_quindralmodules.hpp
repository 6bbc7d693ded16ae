// The script toolchain's module table: every engine module's binding installer in the engine's
// fixed order, which zt_vektools_ginstall calls for every class it binds. The table names the
// modules of every layer, so the shell holds it and hands it to the toolchain.
#pragma once

// Hands the table to the toolchain (zt_vektools_setmodules).
void zt_quindral_connectmodules();
