/*
 * Keeps the sound's file names as strings constructed by hand inside the array's cells, so their
 * destructors are called by hand too.
 */
#include "game/framework/HFSoundData.hpp"

#include <new>

HFSoundData::HFSoundData()
    : mFiles(zt_xarraytemplate<zt_string>::newarray()), mVolumeFactor(1.0f), mVolume(255), mChannel(-1),
      mFollowGameSpeed(0), mPaused(0), mLoop(0), mPitch(256), mDelay(0.0f), mWaiting(0), mStopRequested(0),
      mFadingOut(0), mFadeElapsed(0.0f), mFadeDuration(0.0f), mFadeStartVolume(255)
{
}

HFSoundData::~HFSoundData()
{
    // This must run before the array is freed, while the cells holding the strings still exist.
    for (int i = 0; i < mFiles->getnbcell(); i++)
        GetFile(i)->~zt_string();
    mFiles->free();
}

void HFSoundData::AddFile(const char* path) { ::new (mFiles->insertcellend()) zt_string(path); }

zt_string* HFSoundData::GetFile(int index) { return static_cast<zt_string*>(mFiles->getcell(index, 0)); }
