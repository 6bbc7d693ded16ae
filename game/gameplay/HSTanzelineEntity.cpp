/*
 * Moves two entities as a pair: the dancer plays the dance while a path model plays an animation
 * whose mesh serves as a moving marker for the cameras. The calls go Create, Init, Prepare, then
 * Start; Init and Prepare report a missing entity, while Start, Pause and Resume quietly do
 * nothing. Pause and Resume work through two saved animation counters. The closing poses involve
 * the dancer alone, so they need only her entity.
 */
#include "game/gameplay/HSTanzelineEntity.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/level/zt_actor.hpp"
#include "game/framework/HFApp.hpp"

namespace {
// Collision cylinders (height, radius) of the dancer and of the path model.
constexpr float kDancerHeight = 7000.0f;
constexpr float kDancerRadius = 40000.0f;
constexpr float kPathHeight = 5000.0f;
constexpr float kPathRadius = 20000.0f;
// The height at which the cameras look at the dancer's place, whatever the marker's own height.
constexpr float kCameraHeight = -150.0f;
} // namespace

// Falls back to normal speed while there is no application object.
float TanzelineDancer::GameSpeed() { return g_pApp != nullptr ? g_pApp->mGameSpeed : 1.0f; }

int TanzelineDancer::GetAnimCount(HNEntity* entity)
{
    zt_actor* actor = entity->Actor();
    // An entity without an actor counts as being at 0, so a pause followed by a resume would start
    // it from the beginning.
    return actor != nullptr ? actor->getanimcount() : 0;
}

void TanzelineDancer::ResetAnimCount(HNEntity* entity)
{
    if (zt_actor* actor = entity->Actor())
        actor->resetanimcount();
}

void TanzelineDancer::SetColCylinder(HNEntity* entity, float height, float radius)
{
    if (zt_actor* actor = entity->Actor())
        actor->setcolcylinder(height, radius);
}

void TanzelineDancer::PlaceAtOrigin(HNEntity* entity, const char* anim, float height, float radius)
{
    entity->Init(zt_vector3d(), 0, 0, 0);
    entity->PlayAnim(anim, true, true);
    SetColCylinder(entity, height, radius);
}

void TanzelineDancer::PlayThenWait(HNEntity* entity, const char* anim, bool blend)
{
    entity->PlayAnim(anim, false, blend);
    // The wait animation is queued as a loop, so the dancer does not freeze on the last frame of a
    // one-shot animation.
    entity->PlayAnimAfterCurrentEnds(TanzelineAnim::kWait, true);
}

HSTanzelineEntity::~HSTanzelineEntity()
{
    HNEntity::Release(mTanzeline);
    HNEntity::Release(mPathDummy);
}

// The returned dancer still belongs to this object, whose destructor releases both entities; the
// caller must not release her. Call it once per object, as the pointers are overwritten without a
// release.
HNEntity* HSTanzelineEntity::Create(const char* characterCfg, const char* pathCfg)
{
    mPathDummy = HNEntity::Create(pathCfg, nullptr, -1);
    mTanzeline = HNEntity::Create(characterCfg, nullptr, -1);
    return mTanzeline;
}

void HSTanzelineEntity::Init(zt_string danceAnim, zt_string pathAnim, zt_string pathMesh, float offsetX, float offsetZ)
{
    if (!Exists()) {
        zt_driver_messagebox("HSTanzelineEntity::Init:\n mTanzeline or mPathDummy doesn't exist.\n "
                             "HSTanzelineEntity::Create must be call before");
        return;
    }
    // The names are held in members because Start and Resume pass their buffers to PlayAnim, long
    // after this call.
    mDanceAnim = danceAnim;
    mPathAnim = pathAnim;
    mPathMesh = pathMesh;
    // Cleared so that a Resume without an earlier Pause begins the new dance at 0 and not at a
    // count from the previous one.
    mSavedDanceCounter = 0;
    mSavedPathCounter = 0;
    // Only stored here; the dancer moves to it when UpdatePosition is called.
    mStageOffset = zt_vector3d(offsetX, 0.0f, offsetZ);
}

void HSTanzelineEntity::Prepare()
{
    if (!Exists()) {
        zt_driver_messagebox("HSTanzelineEntity::Prepare:\n mTanzeline or mPathDummy doesn't exist.\n "
                             "HSTanzelineEntity::Create must be call before");
        return;
    }
    // Both entities start from the origin with no rotation, so the path and the dance share one
    // reference point. The stage offset is not applied here.
    TanzelineDancer::PlaceAtOrigin(mPathDummy, TanzelineAnim::kPathIdle, kPathHeight, kPathRadius);
    TanzelineDancer::PlaceAtOrigin(mTanzeline, TanzelineAnim::kWait, kDancerHeight, kDancerRadius);
    mPathDummy->SetVisible(true);
}

// The path's marker crosses the stage from the start of its animation, in step with the dance.
void HSTanzelineEntity::Start()
{
    if (!Exists())
        return;
    // Both entities get the same factor; with different ones the marker would drift away from the
    // dance.
    mPathDummy->SetTimeFactor(TanzelineDancer::GameSpeed());
    mPathDummy->PlayAnim(mPathAnim.getstrbuffer(), false, true);
    mPathDummy->PlayAnimAfterCurrentEnds(TanzelineAnim::kPathIdle, true);
    mPathDummy->SetAnimCount(0);
    mTanzeline->SetTimeFactor(TanzelineDancer::GameSpeed());
    TanzelineDancer::PlayThenWait(mTanzeline, mDanceAnim.getstrbuffer(), true);
    TanzelineDancer::ResetAnimCount(mPathDummy);
}

void HSTanzelineEntity::UpdatePosition()
{
    if (mTanzeline != nullptr)
        mTanzeline->SetPosition(mStageOffset);
}

// The animations run on: only their counters are kept for Resume.
void HSTanzelineEntity::Pause()
{
    if (!Exists())
        return;
    mSavedPathCounter = TanzelineDancer::GetAnimCount(mPathDummy);
    mSavedDanceCounter = TanzelineDancer::GetAnimCount(mTanzeline);
}

// Both animations go on from where Pause left them; the dancer faces the audience again after
// the special gameplay turned her.
void HSTanzelineEntity::Resume()
{
    if (!Exists())
        return;
    mPathDummy->PlayAnim(mPathAnim.getstrbuffer(), false, true);
    // Set after PlayAnim so that the count applies to the animation just started: a path paused at
    // 120 goes on from 120.
    mPathDummy->SetAnimCount(mSavedPathCounter);
    // Played without blending, so she is put straight into the pose of the saved count.
    TanzelineDancer::PlayThenWait(mTanzeline, mDanceAnim.getstrbuffer(), false);
    mTanzeline->SetAnimCount(mSavedDanceCounter);
    if (zt_actor* actor = mTanzeline->Actor())
        actor->setang(0, 0, 0);
    // The entity keeps its own angles beside the actor's, so the turn is cleared in both places to
    // keep them in agreement.
    mTanzeline->mAngles[1] = 0;
}

void HSTanzelineEntity::Stop()
{
    if (mTanzeline != nullptr)
        mTanzeline->PlayAnim(TanzelineAnim::kWait, true, false);
}

void HSTanzelineEntity::Fail()
{
    if (mTanzeline == nullptr)
        return;
    // The wait pose plays once without blending, then the failure animation loops until another
    // animation is asked for.
    mTanzeline->PlayAnim(TanzelineAnim::kWait, false, false);
    mTanzeline->PlayAnimAfterCurrentEnds(TanzelineAnim::kFail, true);
    mTanzeline->SetTimeFactor(TanzelineDancer::GameSpeed());
}

void HSTanzelineEntity::WinSalut()
{
    if (mTanzeline != nullptr)
        TanzelineDancer::PlayThenWait(mTanzeline, TanzelineAnim::kFinalSalut, false);
}

void HSTanzelineEntity::WinHappy()
{
    if (mTanzeline != nullptr)
        TanzelineDancer::PlayThenWait(mTanzeline, TanzelineAnim::kHappy, false);
}

// Without a path model the marker counts as standing at the origin, as a missing mesh does.
zt_vector3d HSTanzelineEntity::GetPositionFromTanzelleEntityWithYOffset(ActorOffset side, float distance)
{
    // Indexed by ActorOffset, so the entries must stay in the order of that enum. No direction has
    // a vertical part, which keeps the result at camera height for any distance.
    static const zt_vector3d kDirections[] = {zt_vector3d(1.0f, 0.0f, 0.0f), zt_vector3d(-1.0f, 0.0f, 0.0f),
                                              zt_vector3d(0.0f, 0.0f, -1.0f), zt_vector3d(0.0f, 0.0f, 1.0f)};
    // A side outside the table gives the plain origin, without the camera height.
    if (side < ACTOR_OFFSET_LEFT || side > ACTOR_OFFSET_BACK)
        return zt_vector3d();
    zt_vector3d marker = mPathDummy != nullptr ? mPathDummy->GetMeshPosition(mPathMesh) : zt_vector3d();
    marker.y = kCameraHeight;
    // With the first direction and a distance of 500, a marker at (100, 20, 300) gives (600, -150,
    // 300): its own height is replaced before the offset is added.
    return marker + kDirections[side] * distance;
}
