#include "engine/editors/zt_baseed.hpp"

int32_t zt_baseed_geteditmode() { return 0; }
