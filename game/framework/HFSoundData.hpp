// One sound the running mini-game declared: its name, the files one of which is picked at each
// play, and the state of its play on an engine channel.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "game/framework/HFUtils.hpp"

class HFSoundData : public HFObject
{
public:
    HFSoundData();
    ~HFSoundData();
    // Appends a file to pick from.
    void AddFile(const char* path);
    zt_string* GetFile(int index);

    zt_string mName;
    zt_xarraytemplate<zt_string>* mFiles; // full paths
    zt_string mCurrentFile;               // the file of the last play
    float mVolumeFactor;
    int mVolume;  // 0..255
    int mChannel; // -1: none
    int mFollowGameSpeed;
    int mPaused;
    int mLoop;
    int mPitch; // 255: the recorded speed
    float mDelay;
    int mWaiting;       // a play waits for a channel
    int mStopRequested; // stop the waiting play as soon as it gets its channel
    unsigned char mFadingOut;
    float mFadeElapsed;  // milliseconds
    float mFadeDuration; // milliseconds
    int mFadeStartVolume;
};
