/*
 * Runs star showers along the four screen edges, with a sound, while the discipline or finesse
 * ability is active. Init builds lasting emitter descriptions, one list per edge. Update compares
 * the abilities' state with mEffectRunning and starts or stops the effect when they differ.
 * StartEffect writes colours and duration into those descriptions, then makes fresh emitters from
 * them and hands these to the particle manager; StopEffect removes them by name. Init must run
 * before the first start, because the lists are indexed without a check.
 */
#include "game/gameplay/HSAbilityParticle.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {
constexpr const char* kSound = "mec_abilties";
constexpr float kEdgeStep = 16.0f; // screen units between two emitters of an edge
constexpr float kStarDepth = 14.0f;

// Star colours by weight: the three tints of the ability, then white.
constexpr float kWeights[] = {0.4f, 0.25f, 0.2f, 0.15f};
// Entry c goes with kWeights[c], so each table needs four entries; the weights add up to 1.
const Color kDisciplineColours[] = {Color(0, 100, 255), Color(50, 100, 255), Color(100, 200, 255), Color()};
const Color kFinesseColours[] = {Color(200, 0, 200), Color(255, 20, 255), Color(255, 150, 255), Color()};
const Color kWhite[] = {Color(), Color(), Color(), Color()};

void FillStar(ParticleDesc& star, int gravityDirection)
{
    star.mKind = 1;
    star.mSprites = {{zt_string("StarParticleEmpty"), 1.0f}};
    star.mLife = 0.8f;
    star.mFadeWithAge = true;
    star.mScaleMin = 0.5f;
    star.mScaleMax = 1.2f;
    star.mRotationMin = 0;
    star.mRotationMax = 8192;
    star.mRotationSpeed = 4096;
    star.mZOrder = zt_driver::getznearlimit() + kStarDepth;
    // The list is mStartColors, which is left empty here and filled by InitEmittersColors at each
    // start.
    star.mStartColorFromList = true;
    star.mMass = 1.0f;
    star.mForceMin = 0.5f;
    star.mForceMax = 1.0f;
    star.mDirectionMin = 0;
    star.mDirectionMax = 2048;
    star.mGravity = 0.2f;
    star.mGravityDirection = gravityDirection;
}

HSProfile* CurrentProfile()
{
    return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
}
} // namespace

HSAbilityParticle::~HSAbilityParticle()
{
    // The lists own their descriptions, so this is where they are freed.
    for (auto* edge : {&mUpEmitters, &mDownEmitters, &mLeftEmitters, &mRightEmitters}) {
        for (ParticleEmitterDesc* desc : *edge)
            delete desc;
        edge->clear();
    }
    StopAbilitySound();
}

// Call it once: a second call would append another set, which StopEffect would walk but Group
// would not reach.
void HSAbilityParticle::Init()
{
    CreateUpEmitters();
    CreateDownEmitters();
    CreateLeftEmitters();
    CreateRightEmitters();
}

void HSAbilityParticle::CreateEdge(std::vector<ParticleEmitterDesc*>& edge, const char* name, zt_vector2d origin,
                                   zt_vector2d step, int gravityDirection)
{
    for (int i = 0; i < kEmittersPerEdge; i++) {
        auto* desc = new ParticleEmitterDesc;
        desc->mPosition = origin + step * static_cast<float>(i);
        // The number makes the name distinct, as in UpStarEmitter0, because StopEffect removes
        // emitters by name.
        desc->mName = (name + std::to_string(i)).c_str();
        // A starting value; InitEmittersLifeSpan replaces it before emitters are made.
        desc->mDuration = 1.0f;
        desc->mRate = 15.0f;
        desc->mSpawnRadiusMin = 0.0f;
        desc->mSpawnRadiusMax = 20.0f;
        desc->mSpawnAngleMin = 0;
        desc->mSpawnAngleMax = 8192;
        desc->mEmissionMode = ParticleEmission_Point;
        FillStar(desc->mParticleDesc, gravityDirection);
        edge.push_back(desc);
    }
}

// The stars fall towards the middle of the screen: from the top down (3), from the bottom up (2),
// from the left to the right (1), from the right to the left (0).
void HSAbilityParticle::CreateUpEmitters()
{
    CreateEdge(mUpEmitters, "UpStarEmitter", {0.0f, 0.0f}, {kEdgeStep, 0.0f}, 3);
}

void HSAbilityParticle::CreateDownEmitters()
{
    CreateEdge(mDownEmitters, "DownStarEmitter", {0.0f, 255.0f}, {kEdgeStep, 0.0f}, 2);
}

void HSAbilityParticle::CreateLeftEmitters()
{
    CreateEdge(mLeftEmitters, "LeftStarEmitter", {0.0f, 0.0f}, {0.0f, kEdgeStep}, 1);
}

void HSAbilityParticle::CreateRightEmitters()
{
    CreateEdge(mRightEmitters, "RightStarEmitter", {255.0f, 0.0f}, {0.0f, kEdgeStep}, 0);
}

// Takes the description at the same index from each edge, so a start can treat the four sides
// alike. The index must stay below kEmittersPerEdge.
std::vector<ParticleEmitterDesc*> HSAbilityParticle::Group(int i) const
{
    return {mUpEmitters[i], mDownEmitters[i], mLeftEmitters[i], mRightEmitters[i]};
}

void HSAbilityParticle::Update()
{
    auto* manager = zt_singleton<HSGamePlayManager>::getinstance();
    // Outside these two states both flags become false, so leaving them ends the effect even if
    // the manager still has an ability active.
    const bool playing = manager->mState == GAMEPLAY_STATE_MAIN_RHYTHM || manager->mState == GAMEPLAY_STATE_SPECIAL;
    mDisciplineActive = playing && manager->mDisciplineActive;
    mFinesseActive = playing && manager->mFinesseActive;
    // mEffectRunning limits the start to the moment the first ability comes on. If the other takes
    // over while the effect runs, neither branch applies and nothing is restarted or recoloured.
    if ((mDisciplineActive || mFinesseActive) && !mEffectRunning) {
        mEffectRunning = true;
        StartEffect();
        zt_singleton<HFSoundManager>::getinstance()->PlaySound(kSound, 1, 1, 1.0f, 0, nullptr, 0.0f);
    }
    else if (!mDisciplineActive && !mFinesseActive && mEffectRunning) {
        mEffectRunning = false;
        StopEffect();
        StopAbilitySound();
    }
}

void HSAbilityParticle::StartEffect()
{
    auto* particles = zt_singleton<HNParticle2dManager>::getinstance();
    for (int i = 0; i < kEmittersPerEdge; i++) {
        // Colours and duration go into the descriptions first, since Init sets the emitter up from
        // them.
        InitEmittersColors(i);
        InitEmittersLifeSpan(i);
        for (ParticleEmitterDesc* desc : Group(i)) {
            auto* emitter = new HNParticle2dEmitter;
            emitter->Init(*desc);
            particles->InsertParticle2dEmitter(emitter);
        }
    }
}

void HSAbilityParticle::StopEffect()
{
    auto* particles = zt_singleton<HNParticle2dManager>::getinstance();
    for (auto* edge : {&mUpEmitters, &mDownEmitters, &mLeftEmitters, &mRightEmitters})
        for (ParticleEmitterDesc* desc : *edge)
            particles->RemoveParticle2dEmitter(desc->mName);
}

// Discipline wins when both abilities run.
void HSAbilityParticle::InitEmittersColors(int i)
{
    // Without the clearing, each start would add four more entries and leave the previous
    // ability's colours in the mix.
    for (ParticleEmitterDesc* desc : Group(i))
        desc->mParticleDesc.mStartColors.clear();
    const Color* colours = mDisciplineActive ? kDisciplineColours : mFinesseActive ? kFinesseColours : kWhite;
    for (int c = 0; c < 4; c++)
        AddColorToEmitters({colours[c], kWeights[c]}, i);
}

void HSAbilityParticle::AddColorToEmitters(ParticleInitColorInfos colour, int i)
{
    for (ParticleEmitterDesc* desc : Group(i))
        desc->mParticleDesc.mStartColors.push_back(colour);
}

void HSAbilityParticle::InitEmittersLifeSpan(int i)
{
    // Follows the same precedence as the colours, so look and length belong to one ability; with
    // neither active the duration is 0.
    float duration = 0.0f;
    if (mDisciplineActive)
        duration = zt_singleton<HSGamePlayManager>::getinstance()->GetDisciplineAbilityDuration(
            CurrentProfile()->mDisciplineLevel);
    else if (mFinesseActive)
        duration = HSGamePlayManager::GetFinesseAbilityDuration(CurrentProfile()->mFinesseLevel);
    for (ParticleEmitterDesc* desc : Group(i))
        desc->mDuration = duration;
}

// The sound manager may already be gone when the owning mini-game is deleted.
void HSAbilityParticle::StopAbilitySound()
{
    // The playing check makes a repeated stop do nothing, as when the destructor follows a stop
    // from Update.
    if (auto* sounds = zt_singleton<HFSoundManager>::find(); sounds != nullptr && sounds->IsPlaying(kSound))
        sounds->StopSound(kSound);
}
