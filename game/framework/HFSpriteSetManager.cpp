/*
 * Keeps the loaded sprite sets as owned pointers in one array, which the duplicate check and the
 * sprite lookup both walk in load order.
 */
#include "game/framework/HFSpriteSetManager.hpp"

#include "engine/core/zt_str.hpp"

HFSpriteSetManager::HFSpriteSetManager() : mSpriteSets(zt_xarraytemplate<HFSpriteSet*>::newarray()) {}

HFSpriteSetManager::~HFSpriteSetManager()
{
    ReleaseSpriteSets();
    mSpriteSets->free();
}

HFSpriteSet* HFSpriteSetManager::LoadSpriteSet(const char* path, zt_tbase* base)
{
    if (IsSpriteSetLoaded(path))
        return nullptr;
    HFSpriteSet* set = new HFSpriteSet;
    // A set that fails to load never enters the registry, so the same path can be tried again.
    if (!set->LoadSpriteSet(path, base)) {
        delete set;
        return nullptr;
    }
    *static_cast<HFSpriteSet**>(mSpriteSets->insertcellend()) = set;
    return set;
}

HFSprite* HFSpriteSetManager::GetSprite(const char* name)
{
    for (int i = 0; i < GetSetCount(); i++)
        if (HFSprite* sprite = GetSetAt(i)->GetSprite(name))
            return sprite;
    return nullptr;
}

int HFSpriteSetManager::IsSpriteSetLoaded(const char* path)
{
    if (path == nullptr)
        return 0;
    // Paths are compared exactly, case included.
    for (int i = 0; i < GetSetCount(); i++)
        if (zt_str_cmp(GetSetAt(i)->GetName().getstrbuffer(), path) == 0)
            return 1;
    return 0;
}

void HFSpriteSetManager::ReleaseSpriteSets()
{
    // Each set deletes its sprites with it, so pointers obtained from GetSprite must not be used
    // after this.
    for (int i = 0; i < GetSetCount(); i++)
        delete GetSetAt(i);
    mSpriteSets->deleteall();
}
