// The level editor's state as the engine sees it. The editor itself is not part of the engine
// yet: the level always runs as in the game.
#pragma once
#include <cstdint>

// The editor's edit mode: 0 while the level runs as in the game.
int32_t zt_baseed_geteditmode();
