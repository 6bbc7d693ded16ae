// The level editor's service to the level base.
#pragma once
#include <cstdint>

// The editor's edit mode, 0 while the editor is not editing. This build has no level editor: it
// never edits, so the answer is always 0.
int32_t zt_baseed_geteditmode();
