// The game's named sounds: music loops and effects declared in the running mini-game's sound
// file, each with one or more files of which one is picked at random at every play. The manager
// keeps every sound's play state and refreshes the engine's channels once a frame.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFUtils.hpp"

class HFSoundManager : public zt_singleton<HFSoundManager>, public HFObject
{
public:
    HFSoundManager();
    ~HFSoundManager() override;

    // Declares the sounds of a sound file; a missing file declares nothing.
    void LoadSoundsFromFile(const char* path);
    // Plays the first sound of that name (names compared without regard to case) that has a
    // file. A position attenuates the volume by its distance from the level's camera; a delay
    // holds the play back. music is not used.
    void PlaySound(const char* name, int loop, int followGameSpeed, float volume, int music, zt_vector3d* position,
                   float delay);
    void StopSound(const char* name);
    // The next update silences the sound or gives it its volume again.
    void SetSoundPaused(const char* name, int paused);
    int IsSoundPaused(const char* name);
    void PauseAllSounds(bool paused);
    int IsPlaying(const char* name);
    // Stops every playing sound whose name contains "music".
    void StopAllMusics();
    // Fades every sound of that name out over that many milliseconds, then stops it.
    void FadeOutAndStop(const char* name, float milliseconds);
    // Once a frame: refreshes the channels, starts delayed and waiting plays, releases channels
    // that ended.
    void Update();
    // Stops and forgets every sound and empties the engine's sound cache.
    void FreeSounds();

    zt_xarraytemplate<HFSoundData*>* mSounds; // owned

private:
    int GetSoundCount();
    HFSoundData* GetSound(int index);
    HFSoundData* FindSound(const char* name);
    void UpdatePlaying(HFSoundData* sound);
    void UpdateWaiting(HFSoundData* sound);
    void ProcessFadeOutAndStop(HFSoundData* sound);
};
