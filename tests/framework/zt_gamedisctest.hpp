// The game's sample discs made by tools/gamedisc in the build folder, opened as the game opens
// its disc: the folder is the disc, its level pictures in the texture folder "textures" with the
// texture types the game keeps.
#pragma once
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/scene3d/zt_material3d.hpp"

inline void zt_opengamedisc(const char* root)
{
    constexpr int kTextureTypes[8] = {0, 1, 0, 1, 1, 1, 0, 1};
    host_disc_setroot(root);
    zt_material3d_setcachedtexturedirectory("textures");
    for (int type = 0; type < 8; type++)
        zt_material3d_setcachedtexturedirectorymask(type, kTextureTypes[type]);
}

inline void zt_closegamedisc() { zt_material3d_setcachedtexturedirectory(""); }

// The texture the game draws the material with, at its cached size (given back in size); null
// when the material has none. The caller frees it.
inline zt_tbitmap* zt_gamedisctexture(zt_tmaterial3d* material, int* size)
{
    int alpha = 0;
    *size = 0;
    zt_material3d_getcachedtextureinfo(material, &alpha, size);
    return *size > 0 ? zt_material3d_getcachedtexture(material, 7, *size) : nullptr;
}
