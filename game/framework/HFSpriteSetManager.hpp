// Registry of the loaded sprite sets, with lookup of a sprite by name across all of them. It
// lives for the whole run; each mini-game empties it at its end.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_xarray.hpp"
#include "game/framework/HFSpriteSet.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbase;

class HFSpriteSetManager : public HFObject, public zt_singleton<HFSpriteSetManager>
{
public:
    HFSpriteSetManager();
    ~HFSpriteSetManager() override;
    HFSpriteSetManager(const HFSpriteSetManager&) = delete;
    HFSpriteSetManager& operator=(const HFSpriteSetManager&) = delete;

    // The new set, appended to the registry; null when that exact path is registered already or
    // when the set does not load.
    HFSpriteSet* LoadSpriteSet(const char* path, zt_tbase* base);
    // The first sprite of that name in registry order, or null.
    HFSprite* GetSprite(const char* name);
    // 1 when a set of exactly that path is registered; 0 for a null path.
    int IsSpriteSetLoaded(const char* path);
    // Deletes every set; the registry stays for the next mini-game.
    void ReleaseSpriteSets();

private:
    int GetSetCount() { return mSpriteSets->getnbcell(); }
    HFSpriteSet* GetSetAt(int index) { return *static_cast<HFSpriteSet**>(mSpriteSets->getcell(index, 0)); }

    zt_xarraytemplate<HFSpriteSet*>* mSpriteSets = nullptr;
};
