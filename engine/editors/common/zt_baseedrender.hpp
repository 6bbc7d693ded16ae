// The names of the render modes. A render mode (0 to 25) says how a face is drawn: not at all,
// as an outline, flat, Gouraud, texture-mapped or Gouraud texture-mapped, each blended plainly,
// transparently, added, subtracted or multiplied (texture families also binary and alpha). Every
// mode has a long name (scene files, the scene tools) and a short one (shadow properties,
// particle descriptions). The names need no editor state: the scene importer, the converters
// and the level editor share them.
#pragma once
#include <cstdint>

// The name of a render mode into out (at least 14 bytes for the long name, 4 for the short
// one); empty outside 0 to 25.
void zt_baseed_getindexedrendername(int32_t render, char* out);
void zt_baseed_getindexedrendershortname(int32_t render, char* out);
// The render mode of a whole name (case ignored), or -1; an empty or null name is none.
int32_t zt_baseed_getrendernameindex(const char* name);
int32_t zt_baseed_getrendershortnameindex(const char* name);
// Pick lists "Select shader" of the short (long) names: the chosen render mode, 0 on cancel.
int32_t zt_baseed_selectshortnamedrender();
int32_t zt_baseed_selectnamedrender();

// The game's entry to the short names.
class zt_baseed
{
public:
    static int getrendershortnameindex(char* name) { return zt_baseed_getrendershortnameindex(name); }
};
