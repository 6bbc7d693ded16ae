#include "engine/core/zt_quindralversion.hpp"

namespace {
constexpr int kVersion = 6400;
// The name's own buffer, as large as the shell's copy of it.
char g_name[512] = "Quindral Zt v1.9 (v1.9.01.2009.10.17)";
} // namespace

int zt_quindral_getversion() { return kVersion; }
char* zt_quindral_getname() { return g_name; }
