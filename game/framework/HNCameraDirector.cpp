/*
 * Moves a camera along a list of timed actions, each giving an offset, a field of view and a
 * movement type. Loading fills the list, then each frame step applies the actions whose time has
 * passed and moves the camera by the current type. The index of the next action is the shared
 * position in the list: reaching an action advances it, and activation uses it to pick up the last
 * action reached.
 */
#include "game/framework/HNCameraDirector.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFDebug.hpp"

namespace {
// The look-at target eases toward the followed point held at this height.
constexpr float kLookAtHeight = -150.0f;
constexpr float kLookAtEasing = 0.05f;
constexpr float kPositionEasing = 0.01f;
constexpr float kFovEasing = 0.01f;
constexpr float kSlowMotion = 0.05f;

std::string Key(const char* name, int index) { return name + std::to_string(index); }
} // namespace

// Starting from the present field of view leaves EaseFov nothing to do until an action sets
// another.
HNCameraDirector::HNCameraDirector(HFCamera* camera) : mCamera(camera), mTargetFov(zt_eng3d_getfov()) {}

HNCameraDirector::~HNCameraDirector() { FreeActions(); }

void HNCameraDirector::FreeActions()
{
    for (CameraAction*& action : mActions) {
        delete action;
        action = nullptr;
    }
}

void HNCameraDirector::LoadFromFile(zt_string path)
{
    // Returning before FreeActions keeps the actions already loaded when the path is empty.
    if (path.getsize() == 0)
        return;
    FreeActions();
    zt_tfield* field = HFUtils::CreateFieldFromFile(path.getstrbuffer());
    // A negative count becomes 0 and 250 becomes 100, so the indices below stay inside mActions.
    mActionCount = std::clamp(HFUtils::GetIntFromField(field, "ActionCount", -1), 0, MAX_ACTIONS);
    for (int i = 0; i < mActionCount; i++) {
        CameraAction* action = new CameraAction;
        action->mTime = HFUtils::GetFloatFromField(field, Key("time", i).c_str(), -1);
        action->mFov = HFUtils::GetIntFromField(field, Key("fov", i).c_str(), -1);
        action->mPosition.x = HFUtils::GetFloatFromField(field, Key("posX", i).c_str(), -1);
        action->mPosition.y = HFUtils::GetFloatFromField(field, Key("PosY", i).c_str(), -1);
        action->mPosition.z = HFUtils::GetFloatFromField(field, Key("PosZ", i).c_str(), -1);
        action->mType = HFUtils::GetIntFromField(field, Key("Type", i).c_str(), -1);
        mActions[i] = action;
    }
    mFilePath = path;
    zt_field_free(field);
}

void HNCameraDirector::Activate()
{
    mCamera->mMode = HFCamera::MODE_FIXED;
    if (mNextAction > 0) {
        const CameraAction* last = mActions[mNextAction - 1];
        mTargetOffset = last->mPosition;
        mTargetFov = last->mFov;
        mCurrentType = last->mType;
    } else {
        // With no action reached yet, the camera's present offset becomes the target, so taking
        // over causes no jump.
        mTargetOffset = mCamera->mPosition - mCamera->mLookAtTarget;
    }
}

void HNCameraDirector::Update(zt_vector3d followed, float time)
{
    if (mDebug != 0)
        PrintDebug();
    // The scan doesn't stop at a future action, so the file must list times in ascending order.
    // With times 5, 20 and 10, an update at 12 reaches indices 0 and 2, and index 1 is then
    // skipped for good.
    for (int i = mNextAction; i < mActionCount; i++)
        if (mActions[i] != nullptr && mActions[i]->mTime < time)
            Reach(i);
    const zt_vector3d aim(followed.x, kLookAtHeight, followed.z);
    mCamera->mLookAtTarget += (aim - mCamera->mLookAtTarget) * kLookAtEasing;
    switch (mCurrentType) {
    case TYPE_NORMAL:
        // Covers a hundredth of the remaining gap per call, whatever the frame's duration: 200
        // units away moves 2.
        mCamera->mPosition += (mTargetOffset - (mCamera->mPosition - followed)) * kPositionEasing;
        EaseFov();
        break;
    case TYPE_CUT:
        // Reapplied every frame, so after the jump the camera moves rigidly with the followed
        // point.
        mCamera->mPosition = followed + mTargetOffset;
        zt_eng3d_setfov(mTargetFov);
        break;
    case TYPE_LOCKED: EaseFov(); break;
    default: break;
    }
    // The easing above still runs during a pause.
    if (!g_pApp->IsPaused())
        mCamera->Update();
}

// The last action passed wins; in debug, each one slows the game down to look at it.
void HNCameraDirector::Reach(int index)
{
    const CameraAction* action = mActions[index];
    mTargetOffset = action->mPosition;
    mTargetFov = action->mFov;
    mCurrentType = action->mType;
    mCurrentWaypoint = index;
    mNextAction = index + 1;
    if (mDebug != 0)
        g_pApp->ChangeSpeed(kSlowMotion);
}

// One hundredth of the gap a frame, truncated: the easing stops within 100 units of the target.
void HNCameraDirector::EaseFov()
{
    // From 683 toward 900, the gap of 217 gives a step of 2.
    const int current = zt_eng3d_getfov();
    if (mTargetFov > current)
        zt_eng3d_setfov(current + zt_str_floattoint(kFovEasing * float(mTargetFov - current)));
    else if (mTargetFov < current)
        zt_eng3d_setfov(current - zt_str_floattoint(kFovEasing * float(current - mTargetFov)));
}

void HNCameraDirector::PrintDebug()
{
    HFDebug* debug = HFDebug::getinstance();
    debug->Print("Camera Director => Current Waypoint : %d", mCurrentWaypoint);
    const zt_vector3d& position = mCamera->mPosition;
    debug->Print("Position : %.3f, %.3f, %.3f", double(position.x), double(position.y), double(position.z));
    debug->Print("Fov (Default : 683) : %d", mTargetFov);
    // The waypoint is 0 before any action is reached, so an empty list must stop here.
    if (mCurrentWaypoint >= mActionCount)
        return;
    const int type = mActions[mCurrentWaypoint]->mType;
    debug->Print(type == TYPE_LOCKED ? "Type : LOCKED" : type == TYPE_CUT ? "Type : CUT" : "Type : NORMAL");
}
