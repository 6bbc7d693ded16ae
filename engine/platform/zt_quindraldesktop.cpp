#include "engine/platform/zt_quindral.hpp"

// The desktop has nothing to draw until it has a tree and a view.
void zt_quindral_display(int) {}
