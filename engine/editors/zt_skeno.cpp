/*
 * Never reads or frees the picture passed in; always answers null.
 */
#include "engine/editors/zt_skeno.hpp"

zt_tbitmap* zt_skeno_main(zt_tbitmap*) { return nullptr; }
