#include "engine/editors/zt_baseed.hpp"

// The view prepares nothing yet; the edit mode says whether a base is shown for editing.
void zt_baseed_installdisplay(zt_tbase*) { zt_baseed_seteditmode(1); }

void zt_baseed_display(zt_tbase*) {}

void zt_baseed_uninstalldisplay(zt_tbase*) { zt_baseed_seteditmode(0); }
