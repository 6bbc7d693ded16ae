#include "game/framework/HFSoundManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "game/framework/HFApp.hpp"

namespace {
constexpr int kFullVolume = 255;
constexpr int kNaturalPitch = 255;
constexpr int kKeepChannel = 2;
constexpr int kKeepAndLoop = 6;
// A sound this far from the camera is heard at half its volume.
constexpr float kHalfVolumeDistance = 300.0f;
constexpr const char kSoundFolder[] = "sounds_wii/";

int ClampByte(int value)
{
    HFUtils::Clamp(value, 0, 255);
    return value;
}

// A volume or pitch: truncated and held to 0..255.
int ToByte(float value) { return ClampByte(zt_str_floattoint(value)); }

// The pitch of a sound that follows the game speed.
int GetGamePitch() { return ToByte(kNaturalPitch * g_pApp->mGameSpeed); }

// Starts the sound's current file on a channel that the manager keeps.
void Start(HFSoundData* sound)
{
    sound->mChannel = zt_sound::play2d(sound->mCurrentFile.getstrbuffer(), sound->mVolume, sound->mPitch, 0,
                                       sound->mLoop ? kKeepAndLoop : kKeepChannel);
}

// A play still waiting for its channel is only marked, and stops as soon as it gets one.
void Stop(HFSoundData* sound)
{
    if (sound->mWaiting) {
        sound->mStopRequested = 1;
    } else {
        zt_sound::stop(sound->mChannel);
        sound->mStopRequested = 0;
    }
    sound->mChannel = -1;
    sound->mLoop = 0;
}

int IsPlaying(HFSoundData* sound)
{
    if (sound->mChannel == -1 && !sound->mWaiting)
        return 0;
    if (sound->mChannel != -1 && zt_sound::getstate(sound->mChannel) != 0)
        return 1;
    return sound->mStopRequested ? 0 : 1;
}

// The volume factor of a sound at a position: 1 at the running level's camera, falling with the
// distance from it; 1 without a position or a running level.
float GetAttenuation(const zt_vector3d* position)
{
    if (!position || !main_tbase)
        return 1.0f;
    zt_vector3d camera;
    zt_base_getcamerapos(main_tbase, &camera.x, &camera.y, &camera.z);
    return kHalfVolumeDistance / (kHalfVolumeDistance + (*position - camera).Length());
}

zt_string MakeKey(const char* prefix, int index)
{
    zt_string key(prefix);
    key.appenddec(index);
    return key;
}
} // namespace

HFSoundManager::HFSoundManager() : mSounds(zt_xarraytemplate<HFSoundData*>::newarray()) {}

HFSoundManager::~HFSoundManager()
{
    for (int i = 0; i < GetSoundCount(); i++)
        delete GetSound(i);
    mSounds->free();
}

int HFSoundManager::GetSoundCount() { return mSounds->getnbcell(); }

HFSoundData* HFSoundManager::GetSound(int index) { return *static_cast<HFSoundData**>(mSounds->getcell(index, 0)); }

HFSoundData* HFSoundManager::FindSound(const char* name)
{
    for (int i = 0; i < GetSoundCount(); i++)
        if (GetSound(i)->mName == name)
            return GetSound(i);
    return nullptr;
}

void HFSoundManager::LoadSoundsFromFile(const char* path)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(path);
    const int count = HFUtils::GetIntFromField(field, "NumSounds", -1);
    for (int i = 0; i < count; i++) {
        const char* name = HFUtils::GetStringFromField(field, MakeKey("Name", i).getstrbuffer());
        if (!name || !name[0])
            continue;
        auto* sound = new HFSoundData;
        sound->mName = name;
        const int files = HFUtils::GetIntFromField(field, MakeKey("FileCount", i).getstrbuffer(), -1);
        // A count above the names given adds no file for the names that are missing.
        for (int j = 0; j < files; j++) {
            zt_string key = MakeKey("Filename", i);
            key.append("_");
            key.appenddec(j);
            const char* name = HFUtils::GetStringFromField(field, key.getstrbuffer());
            if (!name || !name[0])
                continue;
            zt_string file(kSoundFolder);
            file.append(name);
            if (zt_file::getsize(file.getstrbuffer()) == 0)
                HFUtils::ReportMissingFile(file.getstrbuffer());
            sound->AddFile(file.getstrbuffer());
        }
        sound->mVolumeFactor = HFUtils::GetFloatFromField(field, MakeKey("Volume", i).getstrbuffer(), -1);
        *static_cast<HFSoundData**>(mSounds->insertcellend()) = sound;
    }
    zt_field_free(field);
}

void HFSoundManager::PlaySound(const char* name, int loop, int followGameSpeed, float volume, int, zt_vector3d* position,
                               float delay)
{
    HFSoundData* sound = nullptr;
    for (int i = 0; i < GetSoundCount() && !sound; i++)
        if (GetSound(i)->mName == name && GetSound(i)->mFiles->getnbcell() > 0)
            sound = GetSound(i);
    if (!sound)
        return;
    zt_string* file = sound->GetFile(zt_sys::getsegmentrandom(0, sound->mFiles->getnbcell() - 1));
    if (zt_file::getsize(file->getstrbuffer()) == 0)
        return;
    // A delayed play must not keep the old channel, which the engine may give to another sound.
    if (sound->mChannel != -1) {
        zt_sound::stop(sound->mChannel);
        sound->mChannel = -1;
    }
    sound->mVolume = ToByte(GetAttenuation(position) * (kFullVolume * sound->mVolumeFactor * volume));
    sound->mPitch = kNaturalPitch;
    if (followGameSpeed == 1) {
        sound->mPitch = GetGamePitch();
        sound->mFollowGameSpeed = 1;
    }
    sound->mCurrentFile = *file;
    sound->mLoop = loop;
    sound->mDelay = delay;
    if (delay == 0.0f)
        Start(sound);
    sound->mWaiting = sound->mChannel == -1 ? 1 : 0;
    sound->mPaused = 0;
    sound->mStopRequested = 0;
}

void HFSoundManager::StopSound(const char* name)
{
    if (HFSoundData* sound = FindSound(name))
        Stop(sound);
}

void HFSoundManager::SetSoundPaused(const char* name, int paused)
{
    if (HFSoundData* sound = FindSound(name))
        sound->mPaused = paused;
}

int HFSoundManager::IsSoundPaused(const char* name)
{
    HFSoundData* sound = FindSound(name);
    return sound && sound->mPaused == 1 ? 1 : 0;
}

void HFSoundManager::PauseAllSounds(bool paused)
{
    for (int i = 0; i < GetSoundCount(); i++)
        GetSound(i)->mPaused = paused ? 1 : 0;
}

int HFSoundManager::IsPlaying(const char* name)
{
    HFSoundData* sound = FindSound(name);
    return sound ? ::IsPlaying(sound) : 0;
}

void HFSoundManager::StopAllMusics()
{
    zt_string music("music");
    for (int i = 0; i < GetSoundCount(); i++)
        if (GetSound(i)->mName.find(&music) >= 0 && ::IsPlaying(GetSound(i)))
            Stop(GetSound(i));
}

void HFSoundManager::FadeOutAndStop(const char* name, float milliseconds)
{
    for (int i = 0; i < GetSoundCount(); i++) {
        HFSoundData* sound = GetSound(i);
        if (sound->mName == name) {
            sound->mFadingOut = 1;
            sound->mFadeElapsed = 0.0f;
            sound->mFadeDuration = milliseconds;
            sound->mFadeStartVolume = sound->mVolume;
        }
    }
}

void HFSoundManager::Update()
{
    for (int i = 0; i < GetSoundCount(); i++) {
        HFSoundData* sound = GetSound(i);
        if (sound->mChannel != -1)
            UpdatePlaying(sound);
        else
            UpdateWaiting(sound);
    }
}

// A paused sound is kept silent on its channel; a channel the engine reports stopped is
// released.
void HFSoundManager::UpdatePlaying(HFSoundData* sound)
{
    if (sound->mFadingOut)
        ProcessFadeOutAndStop(sound);
    if (sound->mChannel == -1)
        return;
    sound->mVolume = ClampByte(sound->mVolume);
    sound->mPitch = ClampByte(sound->mPitch);
    if (sound->mPaused)
        zt_sound::update2d(sound->mChannel, 0, 0, 0);
    else
        zt_sound::update2d(sound->mChannel, sound->mVolume, sound->mFollowGameSpeed == 1 ? GetGamePitch() : kNaturalPitch,
                           0);
    if (zt_sound::getstate(sound->mChannel) == 0) {
        zt_sound::stop(sound->mChannel);
        sound->mChannel = -1;
        sound->mLoop = 0;
    }
}

// A delay runs down at the game speed; then a waiting play, or a loop that lost its channel,
// starts (again) unless the sound is paused.
void HFSoundManager::UpdateWaiting(HFSoundData* sound)
{
    if (sound->mDelay > 0.0f)
        sound->mDelay -= 0.25f * g_pApp->mGameSpeed * zt_driver::getftimer();
    if (sound->mDelay > 0.0f || !(sound->mLoop || sound->mWaiting) || sound->mPaused)
        return;
    sound->mVolume = ClampByte(sound->mVolume);
    sound->mPitch = ClampByte(sound->mPitch);
    Start(sound);
    if (sound->mChannel == -1)
        return;
    sound->mWaiting = 0;
    if (sound->mStopRequested) {
        zt_sound::stop(sound->mChannel);
        sound->mChannel = -1;
        sound->mStopRequested = 0;
    }
}

// The volume falls linearly from where it was to 0; the fade stands still while the game is
// paused.
void HFSoundManager::ProcessFadeOutAndStop(HFSoundData* sound)
{
    if (!g_pApp->IsPaused())
        sound->mFadeElapsed += zt_driver::getftimer();
    float t = sound->mFadeElapsed / sound->mFadeDuration;
    HFUtils::Clamp(t, 0.0f, 1.0f);
    if (t == 1.0f) {
        Stop(sound);
        sound->mFadingOut = 0;
    } else {
        sound->mVolume = zt_str_floattoint((1.0f - t) * sound->mFadeStartVolume);
    }
}

void HFSoundManager::FreeSounds()
{
    for (int i = 0; i < GetSoundCount(); i++) {
        HFSoundData* sound = GetSound(i);
        if (sound->mChannel != -1)
            Stop(sound);
        delete sound;
    }
    zt_sound::uncacheall();
    mSounds->deleteall();
}
