// One of the other dancers of a show: an animated entity at a fixed place on stage that repeats
// one dance animation. It has no logic of its own; the non-player dancer manager drives it.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNEntity.hpp"

class HSTanzelineNPC : public HFObject
{
public:
    HSTanzelineNPC() = default;
    ~HSTanzelineNPC();
    HSTanzelineNPC(const HSTanzelineNPC&) = delete;
    HSTanzelineNPC& operator=(const HSTanzelineNPC&) = delete;

    void Create(const char* cfg);
    // The animation it repeats and its place (x, 0, z).
    void Init(zt_string anim, float x, float z);
    void Prepare();
    void UpdatePosition();
    void Pause();
    void PauseWithTimeFactor();
    void Resume();
    void ResumeWithTimeFactor();
    void Start();
    void Stop();
    void WinSalut();

    HNEntity* mEntity = nullptr;
    zt_string mDanceAnim;
    int mSavedCounter = 0;
    zt_vector3d mPosition;
};
