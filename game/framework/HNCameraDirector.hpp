// Drives a camera through a timed list of camera actions read from a configuration file: at the
// given times the camera glides, cuts or holds at a new offset from the followed point while its
// field of view eases toward a new value, and it keeps looking at the followed point.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

class HFCamera;

class HNCameraDirector : public HFObject
{
public:
    static constexpr int MAX_ACTIONS = 100;

    enum
    {
        TYPE_NORMAL = 0, // glide toward the offset
        TYPE_CUT = 1,    // jump to the offset
        TYPE_LOCKED = 2  // hold the position
    };

    class CameraAction : public HFObject
    {
    public:
        float mTime = 0.0f; // in the units of the time passed to Update
        int mType = TYPE_NORMAL;
        zt_vector3d mPosition; // camera offset from the followed point
        int mFov = 0;
    };

    explicit HNCameraDirector(HFCamera* camera);
    ~HNCameraDirector();
    HNCameraDirector(const HNCameraDirector&) = delete;
    HNCameraDirector& operator=(const HNCameraDirector&) = delete;

    // Reads the actions of the file; an empty path reads nothing. A file declaring more than
    // MAX_ACTIONS actions gives the first MAX_ACTIONS.
    void LoadFromFile(zt_string path);
    // Takes the camera over where the time line stands.
    void Activate();
    // The frame step: followed is the point the camera follows and looks at.
    void Update(zt_vector3d followed, float time);

    HFCamera* mCamera = nullptr;
    CameraAction* mActions[MAX_ACTIONS] = {};
    zt_string mFilePath;
    int mActionCount = 0;
    int mTargetFov = 0;
    int mCurrentWaypoint = 0;
    int mNextAction = 0;
    zt_vector3d mTargetOffset;
    int mDebug = 0;
    int mUnused = 0;
    int mCurrentType = TYPE_NORMAL;

private:
    void FreeActions();
    void PrintDebug();
    void Reach(int index);
    void EaseFov();
};
