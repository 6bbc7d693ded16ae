// Owner of the 2D particle emitters that gameplay and menus fire and forget, and of the pointer
// emitter: the trail of stars that follows the pointer. Updated by the application each frame
// and drawn after the screens, so its particles lie over the GUI.
#pragma once
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"

class HNParticle2dManager : public HFObject, public zt_singleton<HNParticle2dManager>
{
public:
    HNParticle2dManager();
    ~HNParticle2dManager() override;
    HNParticle2dManager(const HNParticle2dManager&) = delete;
    HNParticle2dManager& operator=(const HNParticle2dManager&) = delete;

    void InitPointerEmitter();
    // Takes a pointer-type emitter in place of the current one; any other stays with the caller.
    void SetParticle2dPointerEmitter(HNParticle2dEmitter* emitter);
    // Switches the star trail; it starts again from where the pointer is now.
    void SetParticle2dPointerEmitterActive(bool active);
    // Takes an emitter that is not pointer-type: from then on it is updated, drawn and deleted
    // once finished.
    void InsertParticle2dEmitter(HNParticle2dEmitter* emitter);
    // Deletes the first listed emitter of that name, compared without regard to case.
    void RemoveParticle2dEmitter(const zt_string& name);
    void RemovePointerParticle();
    void Update();
    // Nothing while the game is paused.
    void Render();

protected:
    HNParticle2dEmitter* mPointerEmitter = nullptr;
    std::vector<HNParticle2dEmitter*> mEmitters; // insertion order
    bool mPointerEmitterActive = true;
};
