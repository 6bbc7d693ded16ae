// The nervous note: a yellow note with an exclamation dot jittering inside it, faster and faster
// as its time runs out. Hit (A released on it) or missed, it explodes in a ring of fireworks and
// throws out nervous particles, none for a perfect hit up to five for a miss. While any of them is
// on screen every other note is blocked, unless the discipline ability runs: the note holds the
// session's block counter raised from the throw until its last particle is gone, and gives it back
// if it is deleted before. It does not count in the session score and shows no text feedback.
#pragma once
#include <vector>

#include "game/gameplay/HSExplodingNoteInsideParticle.hpp"
#include "game/gameplay/HSExplodingNoteParticle.hpp"
#include "game/gameplay/HSMusicalNoteBase.hpp"

class HSMusicalNoteExploding : public HSMusicalNoteBase
{
public:
    enum Process
    {
        CP_MovePhase = 0,
        CP_InstallInGrid = 1,
        CP_Scaling = 2,
        CP_LateHit = 3,
        CP_Winning = 4,
        CP_Failing = 5,
        CP_Exploding = 6,
        CP_ParticleCycle = 7,
        CP_Ending = 8,
    };
    enum SpriteSlot
    {
        Sprite_Normal = 0,
        Sprite_Disabled = 1,
        Sprite_Focused = 2,
        Sprite_Halo = 3,
        Sprite_Lost = 4,
        Sprite_InsideDot = 5,
        Sprite_Won = 6,
        Sprite_Count = 7,
    };
    // Seconds from the explosion: the fireworks, then the particles' flight and blinking.
    static constexpr float kExplosionTime = 1.0f;
    static constexpr float kParticleTime = 5.5f;

    HSMusicalNoteExploding();
    ~HSMusicalNoteExploding() override;
    HSMusicalNoteExploding(const HSMusicalNoteExploding&) = delete;
    HSMusicalNoteExploding& operator=(const HSMusicalNoteExploding&) = delete;

    void Init(HSMusicalNoteExplodingDesc& desc);
    void OnEvent(PictureEvent event, float time) override;
    void LoadSprites(MusicalNoteDuration duration) override;
    void Update(float time) override;
    void Render() override;
    void InitExplosionParticleEffect() override;
    void ChangeToProcess(int process, float time) override;
    bool HoldsPicture(const HNPicture* picture) const override;
    HNPicture* IsPositionInsideParticlePicture(zt_vector2d point) override;
    // The number of nervous particles a hit of that rating throws; 0 while discipline runs.
    static int GetParticleCount(NoteRating rating);

    int mCurrentProcess = CP_MovePhase;
    HFSprite* mSprites[Sprite_Count] = {};
    HNPicture mOutlinePicture;
    bool mOutlineVisible = false;
    HSExplodingNoteInsideParticle mInsideParticle;
    float mLifeSpan = 0.0f; // from the spawn to the end of the late grace
    bool mInsideParticleVisible = true;
    float mEndTime = -1.0f;
    float mExplosionTime = 0.0f;
    std::vector<HSExplodingNoteParticle> mParticles;
    bool mBlocking = false;

private:
    void PrepareCPInstallInGrid();
    void PrepareCPScaling();
    void PrepareCPWinning(float time);
    void PrepareCPFailing(float time);
    void PrepareCPExplosing(float time);
    void ProcessParticles(float time);
    void ProcessExploding(float time);
    void ProcessParticleCycle(float time);
    void ProcessEnding(float time);
    void ProcessExcitePariculeInsideNote(float time);
    // Updates the particles, last first, and removes the finished ones.
    void UpdateAndRemoveParticles(float time);
    void RemoveParticle(size_t index);
    void RaiseBlock();
    void LowerBlock();
    void ShowSprite(SpriteSlot slot) { SetSprite(mSprites[slot]); }
};
