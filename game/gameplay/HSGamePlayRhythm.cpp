/*
 * Plays the main rhythm game: notes are spawned from a list sorted by time, updated, rated and
 * removed while the music runs, and the game is finished when the music stops. UpdateLogic does
 * this each frame, and UpdateInput hands the pointer and the A button to the picture in focus. The
 * grid cell of a note and the focus on its pictures must be given up along with the note. Around a
 * special gameplay the rhythm pauses, and two start times decide which notes are held back or
 * dropped. Init comes before Activate, which starts again from the first note.
 */
#include "game/gameplay/HSGamePlayRhythm.hpp"

#include <algorithm>
#include <string>

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

namespace {
constexpr float kNeverEnds = 3.40282e38f; // seconds: the rhythm timer never runs out

HSGamePlayManager* Session() { return zt_singleton<HSGamePlayManager>::getinstance(); }
HSTanzelineEntity* Dancer() { return Session()->mTanzeline; }
HFSoundManager* Sounds() { return zt_singleton<HFSoundManager>::getinstance(); }

GridPosition CellOf(const HSMusicalNoteBase* note)
{
    // The cell is stored in floating point; the conversion cuts off any fraction.
    return {static_cast<int>(note->mGridCell.x), static_cast<int>(note->mGridCell.y)};
}
} // namespace

HSGamePlayRhythm::HSGamePlayRhythm() : mSpawner(this)
{
    HSGamePlayRhythm::Reset();
}

HSGamePlayRhythm::~HSGamePlayRhythm()
{
    DeleteNotes();
    for (HNCameraDirector*& director : mCameraDirectors) {
        delete director;
        director = nullptr;
    }
}

int HSGamePlayRhythm::Init(HSGamePlayNodeBase* node)
{
    mPreviousGameplayInitTime = mNextGameplayInitTime = 0.0f;
    const int accepted = HSGamePlayBase::Init(node);
    mNextNoteIndex = 0;
    mFocusedPicture = nullptr;
    // Set up before the node is checked, so the timer is ready even when the node is refused.
    InitRhythmTimer();
    auto* rhythm = dynamic_cast<HSGamePlayNodeRhythm*>(node);
    if (!accepted || rhythm == nullptr)
        return 0;
    // The spawning walks the descriptions in order; notes due at the same time keep the file's
    // order.
    mNoteDescs = rhythm->mNoteDescs;
    std::stable_sort(mNoteDescs.begin(), mNoteDescs.end(),
                     [](const auto& a, const auto& b) { return a.mSpawnTime < b.mSpawnTime; });
    mPointerEmitter = rhythm->mPointerEmitter;
    mFollowedCameraPosition = rhythm->mFollowedCameraPosition;
    mInitialCameraPosition = rhythm->mInitialCameraPosition;
    mMusicName = rhythm->GetSoundName();
    // The dancer dances the node's animation, carried by the path model's mesh "path_box".
    if (Dancer())
        Dancer()->Init(rhythm->GetAnimName(), rhythm->mPathName, zt_string("path_box"), 0.0f, 0.0f);
    // A session without a dancer is accepted; the places that use her here test for null.
    return 1;
}

void HSGamePlayRhythm::InitRhythmTimer()
{
    mRhythmTimer.Init(kNeverEnds, 1, 0, "GamePlayRhythm", 0, nullptr, nullptr, nullptr, nullptr);
    mRhythmTimer.mName = "GamePlayRhythm";
}

void HSGamePlayRhythm::SetCameraDirector(zt_string cameraFile)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(cameraFile.getstrbuffer());
    HFCamera* camera = g_pMiniGame ? g_pMiniGame->mCamera : nullptr;
    for (int k = 0; k < kCameraLevels; k++) {
        // Levels count from 1 in the file: index 0 reads MainRhythm_CameraLevel1. A missing key
        // gives an empty file name, and the director is created all the same.
        const std::string key = "MainRhythm_CameraLevel" + std::to_string(k + 1);
        const char* file = HFUtils::GetStringFromField(field, key.c_str());
        mCameraDirectorFiles[k] = file ? file : "";
        // Lets the function be called again with another file; on the first call a null pointer
        // makes the delete do nothing.
        delete mCameraDirectors[k];
        mCameraDirectors[k] = new HNCameraDirector(camera);
        mCameraDirectors[k]->LoadFromFile(mCameraDirectorFiles[k]);
        // Kept for each level so that ResetFOV can bring back the loaded value after it has been
        // changed.
        mSavedFov[k] = mCameraDirectors[k]->mTargetFov;
    }
    if (field)
        zt_field_free(field);
}

void HSGamePlayRhythm::Reset()
{
    mPreviousGameplayInitTime = 0.0f;
    mNextNoteIndex = 0;
    for (HNCameraDirector* director : mCameraDirectors)
        if (director) {
            director->mCurrentWaypoint = 0;
            director->mNextAction = 0;
        }
    // This leaves the cells of the deleted notes occupied, so the whole grid is cleared just
    // below, and the empty space is computed after that.
    DeleteNotes();
    mFocusedPicture = nullptr;
    mGrid.ResetGridSquare();
    mGrid.CalculateEmptySpaceForEachSection();
    mRhythmTimer.Reset();
}

void HSGamePlayRhythm::Activate()
{
    // Comes first so that a replay starts at the first description with no old notes and with the
    // timer at zero.
    Reset();
    HSGamePlayBase::Activate();
    mActivated = true;
    mRhythmTimer.Start();
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(mPointerEmitter);
    if (CurrentCameraDirector())
        CurrentCameraDirector()->Activate();
    if (Dancer())
        Dancer()->Start();
    Session()->mNPCManager.StartAll();
}

void HSGamePlayRhythm::Release()
{
    // The notes stay alive after this; Reset or the destructor deletes them.
    HSGamePlayBase::Release();
    if (Dancer())
        Dancer()->Pause();
}

// While mPaused is set, UpdateLogic, UpdateInput and Render all return at once. UpdateLogic
// therefore does not reach its music test and cannot take the paused music for its end.
void HSGamePlayRhythm::Pause(bool dancers)
{
    mPaused = true;
    mRhythmTimer.SetPaused(1);
    if (Sounds()->IsPlaying(mMusicName.getstrbuffer()))
        Sounds()->SetSoundPaused(mMusicName.getstrbuffer(), 1);
    if (dancers)
        Session()->mNPCManager.PauseAll();
}

void HSGamePlayRhythm::Resume(bool dancers)
{
    // A special gameplay may have set its own cursor in the meantime, as the recognizer does, so
    // the rhythm cursor is set again.
    InitCursor();
    mPaused = false;
    mRhythmTimer.SetPaused(0);
    Sounds()->SetSoundPaused(mMusicName.getstrbuffer(), 0);
    if (CurrentCameraDirector())
        CurrentCameraDirector()->Activate();
    if (dancers)
        Session()->mNPCManager.ResumeAll();
}

void HSGamePlayRhythm::SetNextGameplayInitTime(float time)
{
    // The old next time becomes the previous one before it is replaced: calls with 40 and then 90
    // leave 40 as previous and 90 as next.
    mPreviousGameplayInitTime = mNextGameplayInitTime;
    mNextGameplayInitTime = time;
}

void HSGamePlayRhythm::ResetFOV()
{
    for (int k = 0; k < kCameraLevels; k++)
        if (mCameraDirectors[k])
            mCameraDirectors[k]->mTargetFov = mSavedFov[k];
}

void HSGamePlayRhythm::InitCursor()
{
    SetGameplayCursor(1);
    zt_singleton<HFCursor>::getinstance()->mCentred = true;
}

// ---- The frame ----

void HSGamePlayRhythm::UpdateLogic()
{
    if (mPaused)
        return;
    // The dancers move before the camera, so it follows the head position of this frame. The music
    // must already be playing on the first update, or the game is finished at once.
    Session()->mNPCManager.UpdateAll();
    if (Dancer())
        Dancer()->UpdatePosition();
    ManageGamePlayCamera();
    UpdateNotes();
    SpawnNotes();
    RemoveFinishedNotes();
    // The music plays once: the rhythm game ends with it.
    if (!Sounds()->IsPlaying(mMusicName.getstrbuffer()))
        mIsFinished = true;
}

void HSGamePlayRhythm::UpdateNotes()
{
    const float time = GetTime();
    for (HSMusicalNoteBase* note : mNotes)
        note->Update(time);
}

// Notes whose spawn time fell into the gap before the last special gameplay are passed over.
void HSGamePlayRhythm::SpawnNotes()
{
    while (mNextNoteIndex < static_cast<int>(mNoteDescs.size())) {
        const float time = GetTime();
        // The list is sorted, so the first note not yet due ends the search. Near a special
        // gameplay the index also stays put: a note at 39.5 held back before a start at 40 waits
        // here, and once the next start is 90 it lies before the previous one and is skipped.
        if (!IsTimeToSpawnNote(time) || !IsNotBeforeAGameplay(time))
            return;
        // The index moves on before the note is made, so one that cannot be spawned is not tried
        // again on the next frame.
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& desc = mNoteDescs[mNextNoteIndex++];
        if (desc.mSpawnTime >= mPreviousGameplayInitTime)
            SpawnNote(desc);
    }
}

void HSGamePlayRhythm::SpawnNote(HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& desc)
{
    HSMusicalNoteBase* note = mSpawner.GenerateNote(desc);
    if (note == nullptr)
        return;
    if (!IsNoteKept(note, desc.mSpawnTime)) {
        DiscardNote(note);
        return;
    }
    mNotes.push_back(note);
    // Only notes that were kept are counted, so a discarded one does not weigh on the score.
    if (note->mCountsInScore)
        Session()->mScore.mNoteCount++;
}

bool HSGamePlayRhythm::IsNoteKept(const HSMusicalNoteBase* note, float spawnTime) const
{
    // The note must be fully traced before the gap begins, not just spawned: one at 35 that takes
    // 4 seconds is tested with 39.
    return IsNotBeforeAGameplay(spawnTime + note->GetTracingDuration());
}

void HSGamePlayRhythm::DiscardNote(HSMusicalNoteBase* note)
{
    // The cell is read from the note, so it has to be freed before the note is deleted.
    mGrid.RemoveMusicalNote(CellOf(note));
    DeleteNote(note);
}

// From the last note to the first, so that the others keep their order.
void HSGamePlayRhythm::RemoveFinishedNotes()
{
    // The index is tested and then lowered, so three notes are visited as 2, 1, 0 and the unsigned
    // value never drops below zero within the loop. Erasing shifts just those already visited.
    for (size_t i = mNotes.size(); i-- > 0;) {
        HSMusicalNoteBase* note = mNotes[i];
        if (!note->mIsFinished)
            continue;
        // The rating is taken before DiscardNote deletes the note.
        if (note->mCountsInScore)
            Session()->mScore.AddNoteRating(note->mRating);
        mNotes.erase(mNotes.begin() + static_cast<std::ptrdiff_t>(i));
        DiscardNote(note);
    }
}

void HSGamePlayRhythm::DeleteNote(HSMusicalNoteBase* note)
{
    // The focus may be on the note or on one of its particles. Left in place, the next UpdateFocus
    // would send an event to a deleted picture.
    if (mFocusedPicture && note->HoldsPicture(mFocusedPicture))
        mFocusedPicture = nullptr;
    delete note;
}

void HSGamePlayRhythm::DeleteNotes()
{
    for (HSMusicalNoteBase* note : mNotes)
        DeleteNote(note);
    mNotes.clear();
}

// Drops the focus without a pointer-left event, for a picture that goes away while its note may
// stay.
void HSGamePlayRhythm::ForgetPicture(const HNPicture* picture)
{
    if (mFocusedPicture == picture)
        mFocusedPicture = nullptr;
}

bool HSGamePlayRhythm::IsTimeToSpawnNote(float time) const
{
    // The caller must have checked that the index is still inside the list, as SpawnNotes does in
    // its loop condition.
    return time >= mNoteDescs[static_cast<size_t>(mNextNoteIndex)].mSpawnTime;
}

bool HSGamePlayRhythm::IsNotBeforeAGameplay(float time) const
{
    const HSGamePlayManager* session = Session();
    // With no node to come and no special gameplay running there is nothing to keep clear of, and
    // notes spawn until the list ends. Otherwise the next start time must have been set, since
    // Init clears it to zero.
    if (session->mNextNode == session->mNodes.end() && session->mCurrentGamePlay == nullptr)
        return true;
    return time <= mNextGameplayInitTime - kGapBeforeGameplay;
}

void HSGamePlayRhythm::ManageGamePlayCamera()
{
    if (CurrentCameraDirector() == nullptr)
        return;
    HNEntity* dancer = Session()->GetTanzeline();
    // Without a dancer the camera director is updated with the origin in place of her head.
    const zt_vector3d head = dancer ? dancer->GetMeshPosition(zt_string("head")) : HFUtils::vZERO;
    CurrentCameraDirector()->Update(head, GetTime());
}

// ---- Pointer and A button ----

void HSGamePlayRhythm::UpdateInput()
{
    if (mPaused)
        return;
    // The focus is settled before the button is read, so a press reaches the picture under the
    // pointer on this frame.
    UpdateFocus(GetEnablePictureUnderPosition(zt_singleton<HFCursor>::getinstance()->GetPosition()));
    ProcessPlayerAction();
    if (HNUtils::GetDownButtonState() == 1)
        Session()->ActivateAbility(ABILITY_DISCIPLINE);
}

HNPicture* HSGamePlayRhythm::GetEnablePictureUnderPosition(zt_vector2d point)
{
    // Notes are asked in the order they were spawned, so the oldest wins where several overlap,
    // and a note comes before its own particles. Particles are asked even when their note is not
    // enabled.
    for (HSMusicalNoteBase* note : mNotes) {
        if (note->IsEnable() && note->IsPositionInsidePicture(point))
            return note;
        if (HNPicture* particle = note->IsPositionInsideParticlePicture(point))
            return particle;
    }
    return nullptr;
}

// The old picture hears that the pointer left before the new one hears that it entered.
void HSGamePlayRhythm::UpdateFocus(HNPicture* picture)
{
    if (picture == mFocusedPicture)
        return;
    if (mFocusedPicture)
        mFocusedPicture->OnEvent(PictureEvent_PointerLeft, -1.0f);
    if (picture)
        picture->OnEvent(PictureEvent_PointerEntered, -1.0f);
    mFocusedPicture = picture;
}

void HSGamePlayRhythm::ProcessPlayerAction()
{
    if (mFocusedPicture == nullptr)
        return;
    // State 1 is the press, 2 the button held, sent again on each frame, and 3 the release. Each
    // event carries the current time; other states send nothing.
    switch (HNUtils::GetAButtonState()) {
    case 3:
        return mFocusedPicture->OnEvent(PictureEvent_AReleased, GetTime());
    case 2:
        return mFocusedPicture->OnEvent(PictureEvent_AHeld, GetTime());
    case 1:
        return mFocusedPicture->OnEvent(PictureEvent_APressed, GetTime());
    default:
        return;
    }
}

void HSGamePlayRhythm::Render()
{
    if (mPaused)
        return;
    mGrid.Render();
    // A note can be finished while it is still in the list, until RemoveFinishedNotes next runs,
    // and must not be drawn in between.
    for (HSMusicalNoteBase* note : mNotes)
        if (!note->mIsFinished)
            note->Render();
}
