// The stars that stream in from the four edges of the screen while the player's discipline or
// finesse ability runs: blue for discipline, violet for finesse, with the looping sound
// "mec_abilties". The owner builds the emitter descriptions once (Init) and calls Update every
// frame; the effect follows the dance-session manager's two ability flags.
#pragma once
#include <vector>

#include "game/framework/ParticleDesc.hpp"

class HSAbilityParticle
{
public:
    static constexpr int kEmittersPerEdge = 16;

    HSAbilityParticle() = default;
    // Deletes the descriptions and stops the sound.
    ~HSAbilityParticle();
    HSAbilityParticle(const HSAbilityParticle&) = delete;
    HSAbilityParticle& operator=(const HSAbilityParticle&) = delete;

    void Init();
    void Update();
    void StartEffect();
    // Removes the 64 emitters from the particle manager, their stars with them.
    void StopEffect();
    void InitEmittersColors(int i);
    void AddColorToEmitters(ParticleInitColorInfos colour, int i);
    void InitEmittersLifeSpan(int i);
    void StopAbilitySound();

    void CreateUpEmitters();
    void CreateDownEmitters();
    void CreateLeftEmitters();
    void CreateRightEmitters();

    std::vector<ParticleEmitterDesc*> mUpEmitters; // owned
    std::vector<ParticleEmitterDesc*> mDownEmitters;
    std::vector<ParticleEmitterDesc*> mLeftEmitters;
    std::vector<ParticleEmitterDesc*> mRightEmitters;
    bool mEffectRunning = false;
    bool mDisciplineActive = false;
    bool mFinesseActive = false;

private:
    // The i-th description of each edge, up, down, left, right.
    std::vector<ParticleEmitterDesc*> Group(int i) const;
    // Sixteen descriptions along one edge: emitter i at origin + i x step, the stars pulled
    // towards the gravity direction.
    static void CreateEdge(std::vector<ParticleEmitterDesc*>& edge, const char* name, zt_vector2d origin,
                           zt_vector2d step, int gravityDirection);
};
