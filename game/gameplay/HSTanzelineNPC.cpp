/*
 * Plays one dance animation on one entity and remembers its place on stage and the animation
 * counter of the last pause. Create makes the entity, Init stores animation and place, and Prepare
 * puts the dancer at the stage's origin in the waiting loop, so UpdatePosition has to follow to
 * bring it to its own place. Pause and Resume work as a pair through the saved counter. Without an
 * entity, Init and Prepare report the fact and the other operations do nothing.
 */
#include "game/gameplay/HSTanzelineNPC.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/gameplay/HSTanzelineEntity.hpp"

namespace {
// The collision cylinder (height, radius) of a dancer.
constexpr float kHeight = 7000.0f;
constexpr float kRadius = 40000.0f;
} // namespace

HSTanzelineNPC::~HSTanzelineNPC() { HNEntity::Release(mEntity); }

void HSTanzelineNPC::Create(const char* cfg) { mEntity = HNEntity::Create(cfg, nullptr, -1); }

void HSTanzelineNPC::Init(zt_string anim, float x, float z)
{
    if (mEntity == nullptr) {
        zt_driver_messagebox("HSTanzelineNPC::Init:\n mTanzeline or mPathDummy doesn't exist.\n "
                             "HSTanzelineNPC::Create must be call before");
        return;
    }
    mDanceAnim = anim;
    mSavedCounter = 0;
    // Only stored here; the entity moves when UpdatePosition runs.
    mPosition = zt_vector3d(x, 0.0f, z);
}

void HSTanzelineNPC::Prepare()
{
    if (mEntity == nullptr) {
        zt_driver_messagebox("HSTanzelineNPC::Prepare:\n mTanzeline or mPathDummy doesn't exist.\n "
                             "HSTanzelineNPC::Create must be call before");
        return;
    }
    TanzelineDancer::PlaceAtOrigin(mEntity, TanzelineAnim::kWait, kHeight, kRadius);
}

void HSTanzelineNPC::UpdatePosition()
{
    if (mEntity != nullptr)
        mEntity->SetPosition(mPosition);
}

void HSTanzelineNPC::Pause()
{
    if (mEntity != nullptr)
        mSavedCounter = TanzelineDancer::GetAnimCount(mEntity);
}

void HSTanzelineNPC::PauseWithTimeFactor()
{
    if (mEntity == nullptr)
        return;
    Pause();
    mEntity->SetTimeFactor(0.0f);
}

// The dance loops again from where Pause froze it.
void HSTanzelineNPC::Resume()
{
    if (mEntity == nullptr)
        return;
    // The dance is started first and its counter set afterwards, so the saved value applies to the
    // dance and not to whatever animation was playing before.
    mEntity->PlayAnim(mDanceAnim.getstrbuffer(), true, false);
    mEntity->SetAnimCount(mSavedCounter);
}

void HSTanzelineNPC::ResumeWithTimeFactor()
{
    if (mEntity == nullptr)
        return;
    // Resume does not touch the time factor, so without this line the 0 set by PauseWithTimeFactor
    // would keep the dancer frozen.
    mEntity->SetTimeFactor(TanzelineDancer::GameSpeed());
    Resume();
}

void HSTanzelineNPC::Start()
{
    if (mEntity == nullptr)
        return;
    mEntity->SetTimeFactor(TanzelineDancer::GameSpeed());
    mEntity->PlayAnim(mDanceAnim.getstrbuffer(), true, false);
}

void HSTanzelineNPC::Stop()
{
    if (mEntity != nullptr)
        mEntity->PlayAnim(TanzelineAnim::kWait, true, false);
}

void HSTanzelineNPC::WinSalut()
{
    if (mEntity == nullptr)
        return;
    TanzelineDancer::PlayThenWait(mEntity, TanzelineAnim::kFinalSalut, false);
    mEntity->SetTimeFactor(TanzelineDancer::GameSpeed());
}
