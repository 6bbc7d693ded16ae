#include "game/gameplay/HSMusicalNoteExploding.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"

namespace {
constexpr float kOutlineDepth = 12.0f;
constexpr float kBodyDepth = 13.0f;
constexpr float kInsideScale = 0.8f; // the exclamation dot's size against the note's
// Hops a second of the exclamation dot at the spawn, and how many more by the end of the grace.
constexpr float kSlowestExcitement = 3.0f;
constexpr float kExcitementRise = 15.0f;

// Nervous particles by rating, fail to perfect.
const int kParticleCounts[] = {5, 4, 3, 2, 0};

HSGamePlayManager* Session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

HFSprite* Sprite(const char* name) { return zt_singleton<HFSpriteSetManager>::getinstance()->GetSprite(name); }

bool IsRating(int rating) { return rating >= NoteRating_Fail && rating <= NoteRating_Perfect; }
} // namespace

HSMusicalNoteExploding::HSMusicalNoteExploding() { mCountsInScore = false; }

// A note deleted before its last particle is gone (the gameplay reset or deleted with its
// session) gives the block counter back, so that the other notes are not left grey.
HSMusicalNoteExploding::~HSMusicalNoteExploding() { LowerBlock(); }

void HSMusicalNoteExploding::Init(HSMusicalNoteExplodingDesc& desc)
{
    LoadSprites(static_cast<MusicalNoteDuration>(desc.mDuration));
    HSMusicalNoteBase::Init(desc);
    if (mTrajectoryPattern == Trajectory_InvertTwirl)
        mInsideParticle.SetScale(0.0f);
    mInsideParticle.Init(mSpawnTime);
    mOutlinePicture.SetZOrder(zt_driver_getznearlimit() + kOutlineDepth);
    SetZOrder(zt_driver_getznearlimit() + kBodyDepth);
    mLifeSpan = mHitWindow + (1.0f + (mEndOfMove - mSpawnTime)) + kLateHit;
}

// The same look for every duration; only the hit window depends on it.
void HSMusicalNoteExploding::LoadSprites(MusicalNoteDuration)
{
    const char* const names[Sprite_Count] = {"YellowNote", "YellowNoteDisable", "YellowNoteFocus", "NoteHalo",
                                             "YellowNote", "ExclamationDot",    "YellowNote"};
    for (int i = 0; i < Sprite_Count; i++)
        mSprites[i] = Sprite(names[i]);
    mOutlineColor = Color(219, 167, 52);
    mOutlinePicture.SetColors(mOutlineColor);
    ShowSprite(Sprite_Disabled);
    mOutlinePicture.SetSprite(mSprites[Sprite_Halo]);
    mInsideParticle.SetSprite(mSprites[Sprite_InsideDot]);
    mInsideParticle.SetScale(kInsideScale);
}

// Unlike a classic note it is never blocked, and it is hit when A is released on it.
void HSMusicalNoteExploding::OnEvent(PictureEvent event, float)
{
    if (event == PictureEvent_PointerEntered)
        ShowSprite(Sprite_Focused);
    else if (event == PictureEvent_PointerLeft && IsEnable())
        ShowSprite(Sprite_Normal);
    else if (event == PictureEvent_AReleased)
        mIsHit = true;
}

void HSMusicalNoteExploding::Update(float time)
{
    switch (mCurrentProcess) {
    case CP_MovePhase:
        if (time > mEndOfMove)
            return ChangeToProcess(CP_InstallInGrid, -1.0f);
        ProcessMovePhase(time);
        return ProcessExcitePariculeInsideNote(time);
    case CP_InstallInGrid:
        if (time > mEndOfMove + 1.0f)
            return ChangeToProcess(CP_Scaling, -1.0f);
        FadeInOutline(mOutlinePicture, time);
        return ProcessExcitePariculeInsideNote(time);
    case CP_Scaling:
        if (time > mHitTime)
            return ChangeToProcess(CP_LateHit, -1.0f);
        if (mIsHit)
            return ChangeToProcess(CP_Winning, time);
        ShrinkOutline(mOutlinePicture, time);
        return ProcessExcitePariculeInsideNote(time);
    case CP_LateHit:
        if (time > mHitTime + kLateHit)
            return ChangeToProcess(CP_Failing, time);
        ProcessExcitePariculeInsideNote(time);
        if (mIsHit)
            ChangeToProcess(CP_Winning, time);
        return;
    case CP_Winning:
        if (time > mEndTime + kFadeOutTime)
            ChangeToProcess(CP_Exploding, time);
        else
            RiseAndFade(mOutlinePicture, time, mEndTime);
        return ProcessParticles(time);
    case CP_Failing:
        if (time > mHitTime + kLateHit + kFadeOutTime)
            ChangeToProcess(CP_Exploding, time);
        else
            SinkAndFade(time, mEndTime);
        return ProcessParticles(time);
    case CP_Exploding:
        if (time > mExplosionTime + kExplosionTime)
            return ChangeToProcess(CP_ParticleCycle, time);
        return ProcessExploding(time);
    case CP_ParticleCycle:
        if (time > mExplosionTime + kExplosionTime + kParticleTime)
            return ChangeToProcess(CP_Ending, -1.0f);
        return ProcessParticleCycle(time);
    case CP_Ending:
        return ProcessEnding(time);
    default:
        zt_driver_messagebox("HSMusicalNoteExploding::Update:\n wrong CurrentProcess value.");
    }
}

void HSMusicalNoteExploding::ChangeToProcess(int process, float time)
{
    switch (process) {
    case CP_InstallInGrid:
        PrepareCPInstallInGrid();
        break;
    case CP_Scaling:
        PrepareCPScaling();
        break;
    case CP_LateHit:
        mOutlinePicture.SetScale(1.0f);
        break;
    case CP_Winning:
        PrepareCPWinning(time);
        mCurrentProcess = process;
        return PrepareCPExplosing(time);
    case CP_Failing:
        PrepareCPFailing(time);
        mCurrentProcess = process;
        return PrepareCPExplosing(time);
    case CP_Exploding:
        SetAlpha(0);
        mFeedbackShown = false;
        mOutlineVisible = false;
        break;
    case CP_ParticleCycle:
    case CP_Ending:
        break;
    default:
        zt_driver_messagebox("HSMusicalNoteExploding::ChangeToProcess:\n wrong Process value.");
        return;
    }
    mCurrentProcess = process;
}

void HSMusicalNoteExploding::PrepareCPInstallInGrid()
{
    SetCenterPosition(mFinalPosition);
    mOutlineVisible = true;
    InstallOutline(mOutlinePicture);
}

void HSMusicalNoteExploding::PrepareCPScaling()
{
    ShowSprite(Sprite_Normal);
    mOutlinePicture.SetAlpha(255);
    SetAlpha(255);
    SetEnable(true);
}

void HSMusicalNoteExploding::PrepareCPWinning(float time)
{
    // The end time is taken even when missing: the note then finishes its fade at once.
    HasTime(time, "HSMusicalNoteExploding::PrepareCPWinning:\n a currentTime value must be set in "
                  "ChangeToProcess(...) if nextProcess is CP_Winning.");
    mEndTime = time;
    ProcessRating(time);
    ShowSprite(Sprite_Won);
    SetColors(Color(100, 255, 100));
    DisplayTextFeedbackLabel();
    SetEnable(false);
    mOutlineVisible = false;
}

void HSMusicalNoteExploding::PrepareCPFailing(float time)
{
    if (HasTime(time, "HSMusicalNoteExploding::PrepareCPFailing:\n a currentTime value must be set in "
                      "ChangeToProcess(...) if nextProcess is CP_Winning."))
        mEndTime = time;
    mRating = NoteRating_Fail;
    ShowSprite(Sprite_Lost);
    SetColors(Color(255, 100, 100));
    SetEnable(false);
    mOutlineVisible = false;
}

int HSMusicalNoteExploding::GetParticleCount(NoteRating rating)
{
    if (Session()->mDisciplineActive)
        return 0;
    if (!IsRating(rating)) {
        zt_driver_messagebox("HSMusicalNoteExploding::PrepareCPExplosing:\n Note rating unknown!");
        return 0;
    }
    return kParticleCounts[rating];
}

// Fireworks, the nervous particles of the rating thrown from the cell, and the note's sound.
void HSMusicalNoteExploding::PrepareCPExplosing(float time)
{
    InitExplosionParticleEffect();
    mInsideParticleVisible = false;
    mExplosionTime = time;
    const int count = GetParticleCount(mRating);
    for (int i = 0; i < count; i++)
        mParticles.emplace_back(mFinalPosition, i, count, time, mRating);
    if (count > 0)
        RaiseBlock();
    if (!IsRating(mRating)) {
        zt_driver_messagebox("HSMusicalNoteExploding::PrepareCPExplosing:\n () Note rating unknown!");
        return;
    }
    const char* sound = mRating == NoteRating_Perfect ? "mec_note_nervous_perfect" : "mec_note_nervous";
    zt_singleton<HFSoundManager>::getinstance()->PlaySound(sound, 0, 1, 1.0f, 0, nullptr, 0.0f);
}

void HSMusicalNoteExploding::InitExplosionParticleEffect()
{
    HSExplodingNoteParticle::LaunchFireworks(GetCenterPosition() + mOutlineOffset, 22, 75.0f, 10.0f, 800.0f,
                                             1500.0f);
}

// While the body fades out, the particles fly out during the explosion's first second and then
// cycle.
void HSMusicalNoteExploding::ProcessParticles(float time)
{
    if (time > mExplosionTime + kExplosionTime)
        ProcessParticleCycle(time);
    else
        ProcessExploding(time);
}

void HSMusicalNoteExploding::ProcessExploding(float time) { UpdateAndRemoveParticles(time); }

void HSMusicalNoteExploding::ProcessParticleCycle(float time)
{
    UpdateAndRemoveParticles(time);
    if (mParticles.empty())
        LowerBlock();
}

// Waits for the particles still fading out of their bursts.
void HSMusicalNoteExploding::ProcessEnding(float time)
{
    bool allFinished = true;
    for (HSExplodingNoteParticle& particle : mParticles) {
        particle.Update(time);
        allFinished = allFinished && particle.mIsFinished;
    }
    if (!allFinished)
        return;
    mIsFinished = true;
    LowerBlock();
}

void HSMusicalNoteExploding::UpdateAndRemoveParticles(float time)
{
    for (size_t i = mParticles.size(); i-- > 0;) {
        mParticles[i].Update(time);
        if (mParticles[i].mIsFinished)
            RemoveParticle(i);
    }
}

// Erasing a particle moves the ones after it: a focus on any of them would name another particle
// or none, so the gameplay forgets it and finds the particle under the pointer again next frame.
void HSMusicalNoteExploding::RemoveParticle(size_t index)
{
    HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::find();
    if (HSGamePlayRhythm* gameplay = session ? session->mMainRhythm : nullptr)
        for (size_t i = index; i < mParticles.size(); i++)
            gameplay->ForgetPicture(&mParticles[i]);
    mParticles.erase(mParticles.begin() + static_cast<std::ptrdiff_t>(index));
}

void HSMusicalNoteExploding::RaiseBlock()
{
    if (mBlocking)
        return;
    Session()->mBlockCounter++;
    mBlocking = true;
}

// The session manager may have reset the counter meanwhile: it never goes below 0. A note that
// outlives its session has no counter to give back.
void HSMusicalNoteExploding::LowerBlock()
{
    if (!mBlocking)
        return;
    mBlocking = false;
    HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::find();
    if (session && session->mBlockCounter > 0)
        session->mBlockCounter--;
}

// The dot hops faster and faster, from 3 times a second at the spawn to 18 at the end of the
// late grace.
void HSMusicalNoteExploding::ProcessExcitePariculeInsideNote(float time)
{
    if (mLifeSpan <= 0.0f)
        return;
    const float r = (time - mSpawnTime) / mLifeSpan;
    if (r < 0.0f || r > 1.0f)
        return;
    mInsideParticle.Update(time, kSlowestExcitement + kExcitementRise * r);
    mInsideParticle.SetScale(kInsideScale * GetScale());
}

bool HSMusicalNoteExploding::HoldsPicture(const HNPicture* picture) const
{
    if (picture == this)
        return true;
    for (const HSExplodingNoteParticle& particle : mParticles)
        if (picture == &particle)
            return true;
    return false;
}

// The particles take the pointer until the note waits for its last bursts to fade.
HNPicture* HSMusicalNoteExploding::IsPositionInsideParticlePicture(zt_vector2d point)
{
    if (mCurrentProcess == CP_Ending)
        return nullptr;
    for (HSExplodingNoteParticle& particle : mParticles)
        if (particle.IsPositionInsidePicture(point))
            return &particle;
    return nullptr;
}

void HSMusicalNoteExploding::Render()
{
    HNPicture::Render();
    if (mInsideParticleVisible) {
        mInsideParticle.Render(GetCenterPosition() + mOutlineOffset * GetScale());
        mInsideParticle.SetAlpha(GetAlpha());
    }
    if (mOutlineVisible)
        mOutlinePicture.Render();
    if (mFeedbackShown)
        mFeedbackLabel.Render();
    for (HSExplodingNoteParticle& particle : mParticles)
        particle.Render();
}
