// The main rhythm game of a dance session: while the music plays, the dancer dances along her
// path, the camera follows a timed camera script and notes fly onto the note grid, each at the
// time its description gives; the player points at a note and presses A at the right moment.
// The gameplay owns the notes, the grid, the spawner, its clock (the rhythm timer, which runs and
// stops with the session timer) and three camera directors. It hands the pointer focus and the A
// button to the notes, collects each finished note's rating into the session score, frees its
// cell and deletes it, and ends when its music has stopped. No note is spawned within 6.2 s of
// the next special gameplay.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNCameraDirector.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSGrid.hpp"
#include "game/gameplay/HSMusicalNoteBase.hpp"
#include "game/gameplay/HSMusicalNoteSpawner.hpp"

class HSGamePlayRhythm : public HSGamePlayBase
{
public:
    static constexpr int kCameraLevels = 3;
    // No note is spawned later than this before the next special gameplay's init time.
    static constexpr float kGapBeforeGameplay = 6.2f;

    HSGamePlayRhythm();
    ~HSGamePlayRhythm() override;
    HSGamePlayRhythm(const HSGamePlayRhythm&) = delete;
    HSGamePlayRhythm& operator=(const HSGamePlayRhythm&) = delete;

    // 1, or 0 when the base refuses the node or it is not a rhythm node.
    int Init(HSGamePlayNodeBase* node) override;
    void Activate() override;
    void Release() override;
    void UpdateLogic() override;
    void UpdateInput() override;
    void Render() override;
    void InitCursor() override;
    zt_vector3d GetFollowedCameraPosition() override { return mFollowedCameraPosition; }
    // Back to the first note description: no note, every cell free, the clock at 0.
    virtual void Reset();
    virtual zt_vector3d GetInitialCameraPosition() { return mInitialCameraPosition; }

    // Loads the camera script of the session's three camera levels.
    void SetCameraDirector(zt_string cameraFile);
    // Stops the notes, the clock and the music; with the flag, also the other dancers.
    void Pause(bool dancers);
    void Resume(bool dancers);
    void SetNextGameplayInitTime(float time);
    void ResetFOV();

    bool IsTimeToSpawnNote(float time) const;
    bool IsNotBeforeAGameplay(float time) const;
    // The enabled note (or exploding-note particle) under the point, or null.
    HNPicture* GetEnablePictureUnderPosition(zt_vector2d point);
    void UpdateFocus(HNPicture* picture);
    void ProcessPlayerAction();
    void ManageGamePlayCamera();
    // A note that cannot be played before the next special gameplay is not kept.
    bool IsNoteKept(const HSMusicalNoteBase* note, float spawnTime) const;
    // Frees the note's cell and deletes it.
    void DiscardNote(HSMusicalNoteBase* note);
    // Deletes the note, forgetting the focus first when it is on the note or a picture it owns.
    void DeleteNote(HSMusicalNoteBase* note);
    // Forgets the focus when it is on that picture, without telling it: a note calls it before
    // it removes a picture of its own.
    void ForgetPicture(const HNPicture* picture);

    float GetTime() const { return mRhythmTimer.GetTime(); }

    HSGrid mGrid;
    HSMusicalNoteSpawner mSpawner;
    HNTimer mRhythmTimer;
    std::vector<HSMusicalNoteBase*> mNotes; // owned
    int mNextNoteIndex = 0;
    float mPreviousGameplayInitTime = 0.0f;
    float mNextGameplayInitTime = 0.0f;
    int mSavedFov[kCameraLevels] = {};
    HNPicture* mFocusedPicture = nullptr;               // not owned
    HNCameraDirector* mCameraDirectors[kCameraLevels] = {}; // owned
    int mCameraLevel = 0;
    zt_string mCameraDirectorFiles[kCameraLevels];
    bool mPaused = false;
    bool mActivated = false;
    bool mPointerEmitter = false;
    zt_vector3d mFollowedCameraPosition{0.0f, 0.0f, 0.0f};
    zt_vector3d mInitialCameraPosition{0.0f, 0.0f, 0.0f};
    zt_string mMusicName;
    std::vector<HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc> mNoteDescs; // by spawn time

private:
    void InitRhythmTimer();
    void DeleteNotes();
    void UpdateNotes();
    void SpawnNotes();
    void SpawnNote(HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc& desc);
    void RemoveFinishedNotes();
    HNCameraDirector* CurrentCameraDirector() const { return mCameraDirectors[mCameraLevel]; }
};
