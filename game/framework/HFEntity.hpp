// One animated 3D character of the running level. The entity reads its configuration file,
// loads the character's model into the mini-game's level base, makes the engine actor that shows
// it, keeps the actor at the entity's position and angles, plays named animations (looping,
// queued, stopped, at a speed factor) and draws a blob shadow under it.
//
// An entity without configuration, model or actor answers defaults: the operations that need
// the actor do nothing.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFShadowManager.hpp"
#include "game/framework/HFUtils.hpp"

class zt_actor;
class zt_base;
class zt_model;
class zt_scn3d;
class zt_skin;

class HFEntity : public HFObject
{
public:
    // A model loaded for entities, by name, with its use count.
    class ModelInstance : public HFObject
    {
    public:
        zt_string mName;
        int mUseCount = 0;
    };

    // Reads the configuration; with a running mini-game and level base, loads the model and
    // inserts the actor. An index of -1 means none.
    HFEntity(const char* configurationPath, const char* second, int index);
    // Removes the actor and, when no other use holds it, the model from the level base.
    virtual ~HFEntity();
    HFEntity(const HFEntity&) = delete;
    HFEntity& operator=(const HFEntity&) = delete;

    virtual void RenderShadow();
    virtual void Update();
    virtual void UpdateAnim();
    virtual void Render();
    virtual void InitActor();
    virtual void Init(zt_vector3d position, int ax, int ay, int az);
    // Starts the animation; a stop stays in force.
    virtual void PlayAnim(const char* name, bool loop, bool blend);
    // Releases a stop and starts the animation, then next (without loop) when it ends.
    virtual void PlayAnim(const char* name, const char* next);
    virtual void PlayAnimAfterCurrentEnds(const char* name, bool loop);
    virtual int AnimExists(const char* name);
    virtual void StopAnim();
    virtual void SetTimeFactor(float factor);
    virtual void SetShadowProperties(int on, float size, HFShadowManager::_eProjectionMode mode, float groundHeight,
                                     float probeOffset);

    void SetPosition(zt_vector3d position);
    void EnableDynamicCollisions(int collisions);
    int GetCurrentFrame();
    void SetAnimFrame(const char* name, float frame);
    // The engine actor, fetched again by name; null before InitActor found one.
    zt_actor* Actor();

    // The class name put into actor names, set by the factory while it constructs.
    static const char* m_pClassName;
    // Counts the constructions that read their configuration; keeps actor and model names apart.
    static int mActorId;
    // ModelInstance* cells; made with the first model, freed when it empties.
    static zt_txarray* m_pModelArray;

    zt_vector3d mPosition;
    int mAngles[3] = {0, 0, 0};
    zt_string mConfigurationPath;
    zt_string mActorName;
    zt_string mModelPath;
    zt_string mModelName;
    int mAnimationCount = 0;
    int mStopped = 0;
    int mStoppedCounter = 0;
    int mCollisions = -1;
    zt_model* mModel = nullptr;
    zt_actor* mActor = nullptr;
    int mActorIndex = -1;
    int mModelIndex = -1;
    int mAnimationIndex = 0;
    int mAnimatedModel = 0;
    const char* mCurrentAnimation = nullptr; // the caller keeps the names alive
    const char* mQueuedAnimation = nullptr;
    int mShadowOn = 0;
    float mShadowSize = 130.0f;
    HFShadowManager::_eProjectionMode mShadowProjection = HFShadowManager::PROJECTION_POSITION;
    float mShadowGroundHeight = 0.0f;
    float mShadowProbeOffset = 1000.0f;
    float mTimeFactor = 1.0f;
    bool mLooping = false;
    bool mQueuedLooping = false;

protected:
    zt_model* Model();
    zt_skin* ActorSkin();
    zt_scn3d* ActorScene();

private:
    void ReadConfiguration(zt_tfield* field, int index);
    zt_model* LoadScene(zt_base& base);
    zt_model* LoadAnimatedModel(zt_base& base);
    void SetUpModel(zt_base& base);
    int FindAnim(const char* name);
    void SetSpeed(int levels);
    void SelectAnim(int animation);
    void ReleaseModel(zt_base* base);
};
