// The heroine on stage during a dance session: the dancer and the path model whose animation
// carries a marker mesh across the stage. It turns the session's calls into animations,
// positions and collision settings of the two entities; it holds no timer and reads no input.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNEntity.hpp"

// The dancer's animations, one table for the heroine and the other dancers.
namespace TanzelineAnim
{
inline constexpr const char* kPathIdle = "path_idle";
inline constexpr const char* kWait = "tnz_wait";
inline constexpr const char* kFail = "tnz_fail";
inline constexpr const char* kFinalSalut = "tnz_final_salut";
inline constexpr const char* kHappy = "tnz_happy";
} // namespace TanzelineAnim

// What the heroine and the other dancers share: the time factor they dance at and the calls on
// an entity's engine actor. An entity whose character file is missing has no actor: those calls
// then do nothing (counters read as 0), so a show with a broken file still runs.
namespace TanzelineDancer
{
// The application's game speed; 1.0 when no application runs.
float GameSpeed();
int GetAnimCount(HNEntity* entity);
void ResetAnimCount(HNEntity* entity);
void SetColCylinder(HNEntity* entity, float height, float radius);
// At the stage's origin, facing (0, 0, 0), looping the animation, with its collision cylinder.
void PlaceAtOrigin(HNEntity* entity, const char* anim, float height, float radius);
// The animation once (blended from the previous one or not), then the waiting loop.
void PlayThenWait(HNEntity* entity, const char* anim, bool blend);
} // namespace TanzelineDancer

class HSTanzelineEntity : public HFObject
{
public:
    HSTanzelineEntity() = default;
    ~HSTanzelineEntity();
    HSTanzelineEntity(const HSTanzelineEntity&) = delete;
    HSTanzelineEntity& operator=(const HSTanzelineEntity&) = delete;

    // The path model, then the dancer; returns the dancer.
    HNEntity* Create(const char* characterCfg, const char* pathCfg);
    // Names of the rhythm part's dance and path animations, the path's marker mesh and the
    // dancer's stage offset (x, 0, z).
    void Init(zt_string danceAnim, zt_string pathAnim, zt_string pathMesh, float offsetX, float offsetZ);
    void Prepare();
    void Start();
    void UpdatePosition();
    void Pause();
    void Resume();
    void Stop();
    void Fail();
    void WinSalut();
    void WinHappy();
    // The marker mesh's position at height -150, moved by the distance to one side; (0, 0, 0)
    // for an unknown side.
    zt_vector3d GetPositionFromTanzelleEntityWithYOffset(ActorOffset side, float distance);
    zt_string GetDummyMeshName() { return mPathMesh; }
    bool Exists() const { return mTanzeline != nullptr && mPathDummy != nullptr; }

    HNEntity* mTanzeline = nullptr;
    HNEntity* mPathDummy = nullptr;
    zt_string mDanceAnim;
    int mSavedDanceCounter = 0;
    zt_string mPathAnim;
    zt_string mPathMesh;
    int mSavedPathCounter = 0;
    zt_vector3d mStageOffset;
};
