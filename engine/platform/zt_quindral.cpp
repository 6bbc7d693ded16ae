#include "engine/platform/zt_quindral.hpp"

namespace {
constexpr int kVersion = 6400;
}

int zt_quindral_getversion() { return kVersion; }
