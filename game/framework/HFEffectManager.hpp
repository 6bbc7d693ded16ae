// The store of the level's 3D particle effects. Each mini-game lists its effects in its
// "Particles.cfg"; every effect is described by the field file "Fx/" + name + ".fld", whose
// material picture is preloaded into the level. Effect data (one per description file, launched
// with the values read again from its file) and spawning records (launched with a stored
// description, optionally following a position) fire bursts of the engine's particle emitter
// into the level while they are armed: a remaining life above 0, or continuous. Loading arms
// nothing; the caller arms effect data through the record LoadParticle returns, or adds a
// spawning record. The manager also keeps, updates, draws and deletes effect objects.
#pragma once
#include <cstdint>

#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "game/framework/HFUtils.hpp"

class HFEffect;
class zt_base;
struct zt_tmaterial3d;

class HFEffectManager : public HFObject, public zt_singleton<HFEffectManager>
{
public:
    static constexpr int kMaxEffects = 64;

    // Effect data: one description file, read again at each launch.
    struct FxData : HFObject
    {
        zt_string mName;             // the file path it was read from
        zt_tfield* mField = nullptr; // owned
        float mLife = 0.0f;          // armed while above 0 ...
        int32_t mContinuous = 0;     // ... or while 1
        float mTimer = 0.0f;         // launches when it runs below 0
        float mPeriod = 0.0f;        // the timer's restart value
        zt_vector3d mPosition{0.0f, 0.0f, 0.0f};
    };

    // An effect description read once from its file.
    struct Particle : HFObject
    {
        zt_string mName;
        float mPeriod = 0.0f;
        float mPause = 0.0f;
        int32_t mFlags = 0;
        int32_t mLifeCount = 5000;
        float mMaxSpeed = 0.0f;
        zt_string mMaterialName;
        zt_string mRenderName;
        int32_t mRender = 0;
        float mSizeMap = 0.0f;
        float mSize = 0.0f;
        float mRotation[3] = {0.0f, 0.0f, 0.0f};
        float mEmitterLife = 0.0f;
        float mEmitterSize[3] = {0.0f, 0.0f, 0.0f};
        float mVector[3] = {0.0f, 0.0f, 0.0f};
        int32_t mGlobalColor[3] = {0, 0, 0};
        int32_t mStartColorTime[2] = {0, 0};
        float mStartColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float mEndColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float mStartScale = 0.0f;
        float mEndScale = 0.0f;
        float mGravitySpeed = 0.0f;
        float mGravityFactor = 0.0f; // already divided by 1000
        float mGravityGround = 0.0f;
        int32_t mCount = 1;                  // particles per launch
        zt_tmaterial3d* mMaterial = nullptr; // looked up at the first launch of a spawning record
    };

    // A description launched repeatedly at a position, or at an offset from a followed one.
    struct SpawningParticle : HFObject
    {
        Particle* mParticle = nullptr;
        float mLife = 0.0f;
        int32_t mContinuous = 0;
        float mTimer = 0.0f;
        zt_vector3d* mFollowed = nullptr; // not owned
        zt_vector3d mPosition{0.0f, 0.0f, 0.0f};
    };

    HFEffectManager();
    ~HFEffectManager() override;

    // Loads the effects of the list file and preloads their pictures into the base, into which
    // the effects launch from then on. Nothing for an empty path.
    void LoadParticlesFromFile(const char* path, zt_base* base);
    // The effect data of that path (case ignored), else new data from the field file; null when
    // the file is missing or holds no field.
    FxData* LoadParticle(const char* path);
    // The description of that name, else a new one read from "Fx/" + name + ".fld" (all values
    // 0 and life count 5000 when the file is missing).
    Particle* LoadNewParticle(const char* name);

    // Owns the effect from now on; 0 (and nothing kept) once 64 are listed or for null.
    int AddEffect(HFEffect* effect);
    // An armed spawning record of the description, owned by the manager; it is deleted once it
    // is neither continuous nor alive. With a followed position, the position is an offset.
    SpawningParticle* AddSpawningParticle(Particle* particle, zt_vector3d* followed, zt_vector3d position, float life,
                                          int32_t continuous);

    // Once a frame: the effect objects, then the armed records count down and launch.
    void Update();
    void Render();
    void EmitParticle(FxData* data);
    void EmitParticle(SpawningParticle* spawning);
    // Deletes a listed effect object; others are ignored.
    void DeleteEffect(HFEffect* effect);
    void DeleteAllEffects();

private:
    void UpdateFxData(FxData* data, float step);
    // Whether the record is still alive.
    bool UpdateSpawning(SpawningParticle* spawning, float step);
    int32_t GetMaterialIndex(zt_tmaterial3d* material) const;
    zt_tmaterial3d* GetMaterial(const zt_string& name) const;
    void Launch(const Particle& particle, int32_t material, const zt_vector3d& position);

    HFEffect* mEffects[kMaxEffects] = {};
    int mNbEffects = 0;
    zt_xarraytemplate<FxData*>* mFxData = nullptr;
    zt_xarraytemplate<Particle*>* mParticles = nullptr;
    zt_xarraytemplate<SpawningParticle*>* mSpawning = nullptr;
    zt_base* mBase = nullptr; // the level the effects launch into
};
