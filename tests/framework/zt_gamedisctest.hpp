// The game's sample discs made by tools/gamedisc in the build folder, opened as the game opens
// its disc: the folder is the disc, its level pictures in the texture folder "textures" with the
// texture types the game keeps.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"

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

// The names of the sounds a mini-game's sound list names, in its order; each loads with samples.
inline std::vector<std::string> zt_loadgamesounds(const std::string& path)
{
    HFSoundManager* sounds = zt_singleton<HFSoundManager>::getinstance();
    sounds->FreeSounds();
    sounds->LoadSoundsFromFile(path.c_str());
    std::vector<std::string> names;
    for (int i = 0; i < sounds->mSounds->getnbcell(); i++) {
        HFSoundData* sound = *static_cast<HFSoundData**>(sounds->mSounds->getcell(i, 0));
        names.push_back(sound->mName.getstrbuffer());
        zt_tsound* loaded = zt_sound_load(sound->GetFile(0)->getstrbuffer());
        EXPECT_NE(loaded, nullptr) << names.back();
        EXPECT_GT(loaded != nullptr ? zt_sound_getnbsample(loaded) : 0, 0) << names.back();
        zt_sound_free(loaded);
    }
    sounds->FreeSounds();
    return names;
}
