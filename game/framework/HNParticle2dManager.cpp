/*
 * Keeps one pointer emitter and a list of other emitters, and owns both. The two setters sort
 * emitters by emission mode: the wrong kind is refused with a message box and remains the
 * caller's. Update moves the pointer emitter to the pointer before updating it, then updates the
 * list and deletes what has finished. Render draws the same emitters but stops at a pause, which
 * Update does not check.
 */
#include "game/framework/HNParticle2dManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"

namespace {

// The star trail: half-second stars strung every 10 units along the pointer's path, each
// within 5 to 10 units of its step point, shrinking, turning half a turn and fading out.
ParticleEmitterDesc StarTrail()
{
    ParticleEmitterDesc desc;
    desc.mName = "starEmitter";
    desc.mEmissionMode = ParticleEmission_Pointer;
    desc.mRate = 100.0f;
    desc.mSpawnRadiusMin = 5.0f;
    desc.mSpawnRadiusMax = 10.0f;
    desc.mSpawnAngleMin = 0;
    desc.mSpawnAngleMax = 8192;
    desc.mTrailSpacing = 10.0f;
    // Not consulted for this emitter, since pointer mode emits without looking at the elapsed
    // time.
    desc.mDuration = 0.0f;
    desc.mOneShot = false;
    desc.mPosition = HFCursor::getinstance()->GetCenterPosition();
    ParticleDesc& stars = desc.mParticleDesc;
    stars.mKind = 0;
    // The weights add up to 1, so a draw of 0.5 picks the first sprite and 0.8 the second.
    stars.mSprites = {{zt_string("StarParticleEmpty"), 0.6f}, {zt_string("StarParticleFull"), 0.4f}};
    stars.mLife = 0.5f;
    stars.mRotationMin = 0;
    stars.mRotationMax = 8192;
    // Over the half-second life this turns a star by 8192 x 0.5 = 4096 angle units.
    stars.mRotationSpeed = 8192;
    stars.mScaleMin = 0.75f;
    stars.mScaleMax = 1.0f;
    // The scale falls by 0.5 a second, so by about 0.25 over the life.
    stars.mScaleSpeed = 0.5f;
    stars.mShrinking = true;
    stars.mFadeWithAge = true;
    stars.mZOrder = zt_driver::getznearlimit();
    return desc;
}

bool IsPointerType(const HNParticle2dEmitter* emitter)
{
    return emitter->GetEmissionMode() == ParticleEmission_Pointer;
}
} // namespace

HNParticle2dManager::HNParticle2dManager() { InitPointerEmitter(); }

HNParticle2dManager::~HNParticle2dManager()
{
    for (HNParticle2dEmitter* emitter : mEmitters)
        delete emitter;
    mEmitters.clear();
    delete mPointerEmitter;
}

void HNParticle2dManager::InitPointerEmitter()
{
    HNParticle2dEmitter* emitter = new HNParticle2dEmitter;
    emitter->Init(StarTrail());
    SetParticle2dPointerEmitter(emitter);
}

void HNParticle2dManager::SetParticle2dPointerEmitter(HNParticle2dEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    if (!IsPointerType(emitter)) {
        zt_driver_messagebox(
            "HNParticle2dManager: You have tried to set a particle2d pointer with a emitter that isn't a "
            "pointer type emitter, it is bad! Use InsertParticle2dEmitter() instead.");
        return;
    }
    // Reached only after both checks, so a refused emitter leaves the current trail in place.
    delete mPointerEmitter;
    mPointerEmitter = emitter;
}

void HNParticle2dManager::SetParticle2dPointerEmitterActive(bool active)
{
    mPointerEmitterActive = active;
    // Setting the emitter to its own position makes its previous and current positions equal,
    // which leaves no path to fill with stars.
    if (mPointerEmitter != nullptr)
        mPointerEmitter->SetEmitterPosition(mPointerEmitter->GetEmitterPosition());
}

void HNParticle2dManager::InsertParticle2dEmitter(HNParticle2dEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    // A pointer emitter never reports itself finished, so in the list it would not be deleted by
    // Update.
    if (IsPointerType(emitter)) {
        zt_driver_messagebox("HNParticle2dManager: You have tried to insert a pointer type emitter, it is bad! Use "
                             "SetParticle2dPointerEmitter() instead.");
        return;
    }
    mEmitters.push_back(emitter);
}

void HNParticle2dManager::RemoveParticle2dEmitter(const zt_string& name)
{
    for (auto it = mEmitters.begin(); it != mEmitters.end(); ++it) {
        if ((*it)->GetEmitterName() == name) {
            delete *it;
            mEmitters.erase(it);
            // The erase invalidates the iterator, so the loop must end here; later emitters of the
            // same name stay.
            return;
        }
    }
}

void HNParticle2dManager::RemovePointerParticle()
{
    if (mPointerEmitter != nullptr)
        mPointerEmitter->RemoveParticle();
}

void HNParticle2dManager::Update()
{
    if (mPointerEmitter != nullptr) {
        // The trail follows the pointer even while it is off, so it restarts where the pointer is.
        mPointerEmitter->SetEmitterPosition(HFCursor::getinstance()->GetCenterPosition());
        if (mPointerEmitterActive)
            mPointerEmitter->Update();
    }
    // Runs backward so an erase does not skip an emitter. The check follows the update, so an
    // emitter goes in the same frame as its last particle.
    for (size_t i = mEmitters.size(); i-- > 0;) {
        mEmitters[i]->Update();
        if (mEmitters[i]->IsFinished()) {
            delete mEmitters[i];
            mEmitters.erase(mEmitters.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void HNParticle2dManager::Render()
{
    if (g_pApp->IsPaused())
        return;
    // While switched off, the remaining stars are neither drawn nor updated; they reappear at the
    // same age unless RemovePointerParticle has cleared them.
    if (mPointerEmitter != nullptr && mPointerEmitterActive)
        mPointerEmitter->Render();
    for (size_t i = mEmitters.size(); i-- > 0;)
        mEmitters[i]->Render();
}
