// A sprite set: one configuration file naming a texture and the rectangles cut from it. The set
// owns its sprites; its path is also its name.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbase;

class HFSpriteSet : public HFObject
{
public:
    HFSpriteSet();
    ~HFSpriteSet();
    HFSpriteSet(const HFSpriteSet&) = delete;
    HFSpriteSet& operator=(const HFSpriteSet&) = delete;

    // Reads the set file and, with a level base, hands the texture to the level. 0 when the file
    // is missing or empty.
    int LoadSpriteSet(const char* path, zt_tbase* base);
    // The first sprite of that name, compared without regard to case; null when there is none.
    HFSprite* GetSprite(const char* name);
    zt_string GetName() const { return mPath; }
    int GetSpriteCount() { return mSprites->getnbcell(); }

private:
    HFSprite* GetSpriteAt(int index) { return *static_cast<HFSprite**>(mSprites->getcell(index, 0)); }
    void ReadSprite(zt_tfield* field, int slot, float scale, float textureSize);
    void LoadTexture(zt_tbase* base, int compressed);

    zt_string mPath;
    zt_string mTextureName;
    zt_xarraytemplate<HFSprite*>* mSprites = nullptr;
};
