/*
 * Supplies zt_baseed_move with an empty body: a call returns at once.
 */
#include "engine/editors/zt_baseed.hpp"

void zt_baseed_move(zt_tbase*) {}
