/*
 * Turns a configuration file into an actor in the running mini-game's level, then drives its
 * animation, placement and shadow until the entity is destroyed. Construction builds the names,
 * loads the model, inserts the actor and enters the entity in the mini-game's list, but playback
 * has no effect until InitActor has looked the actor up. From then on the actor is fetched by name
 * before use, and Update writes the stored position and angles to it before it advances the
 * animation. A static counter and a static list of model records are shared by the entities, so
 * construction and destruction both change state outside the object.
 */
#include "game/framework/HFEntity.hpp"

#include <cstdint>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFMiniGame.hpp"

const char* HFEntity::m_pClassName = nullptr;
int HFEntity::mActorId = 0;
zt_txarray* HFEntity::m_pModelArray = nullptr;

namespace {
constexpr const char kFile[] = "HFEntity.cpp";
// The animation speed of a scene at time factor 1.
constexpr float kNormalSpeed = 1638.0f;
// The actor's animation event when its animation reached its end.
constexpr uint32_t kAnimationEnded = 4;
// How many levels of a skin receive ambient light and speed changes; a level without a scene is
// skipped.
constexpr int kLevels = 3;
constexpr float kDebugSeconds = 3.0f;

// Null covers both a missing mini-game and a mini-game without a base, so a non-null result also
// proves that g_pMiniGame can be used.
zt_base* LevelBase() { return g_pMiniGame != nullptr ? g_pMiniGame->mBase : nullptr; }

// models/dancer.mdl is loaded as models/dancer_wii.mdl.
std::string WiiModelPath(const std::string& path)
{
    const size_t folder = path.find_last_of("/\\:");
    const size_t dot = path.rfind('.');
    // A dot counts as the start of the extension only after the last folder separator. In a.b/hero
    // the dot at 1 lies before the slash at 3, so the whole path is kept and the result is
    // a.b/hero_wii.mdl.
    const size_t stem = dot != std::string::npos && (folder == std::string::npos || dot > folder) ? dot : path.size();
    return path.substr(0, stem) + "_wii.mdl";
}

HFEntity::ModelInstance* ModelAt(int index)
{
    return *static_cast<HFEntity::ModelInstance**>(zt_xarray_getcell(HFEntity::m_pModelArray, index, 0));
}
} // namespace

HFEntity::HFEntity(const char* configurationPath, const char*, int index) : mConfigurationPath(configurationPath)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(configurationPath);
    if (field == nullptr)
        return;
    ReadConfiguration(field, index);
    zt_field_free(field);
    zt_base* base = LevelBase();
    if (base == nullptr)
        return;
    // ReadConfiguration has to run first: it sets mAnimatedModel, which picks the loader, and the
    // names and path that both loaders use.
    mModel = mAnimatedModel != 0 ? LoadAnimatedModel(*base) : LoadScene(*base);
    if (mModel != nullptr)
        SetUpModel(*base);
}

// Actor Dancer_HNEntity7 and model Dancer7 for the name Dancer, no index and the counter at 7.
void HFEntity::ReadConfiguration(zt_tfield* field, int index)
{
    const char* name = HFUtils::GetStringFromField(field, "Name");
    mActorName = name != nullptr ? name : "";
    mActorName.append("_");
    mActorName.append(m_pClassName != nullptr ? m_pClassName : "");
    mModelName = name != nullptr ? name : "";
    // The index goes in front of the counter: index 2 with the counter at 7 turns Dancer into a
    // model name of Dancer27.
    if (index != -1) {
        mActorName.appenddec(index);
        mModelName.appenddec(index);
    }
    mActorName.appenddec(mActorId);
    mModelName.appenddec(mActorId);
    mActorId++;
    if (HFUtils::GetStringFromField(field, "Collisions") != nullptr)
        mCollisions = HFUtils::GetIntFromField(field, "Collisions", -1);
    // With an index of 2 the key is Model2, so one configuration can hold a model for each index.
    const std::string key = index != -1 ? "Model" + std::to_string(index) : "Model";
    const char* path = HFUtils::GetStringFromField(field, key.c_str());
    std::string modelPath = path != nullptr ? path : "";
    // The text .mdl in the path decides the loader; a path without it is kept unchanged and goes
    // to LoadScene.
    if (modelPath.find(".mdl") != std::string::npos) {
        mAnimatedModel = 1;
        modelPath = WiiModelPath(modelPath);
    }
    mModelPath = modelPath.c_str();
}

// A scene file becomes the skin of a model of the entity's own name.
zt_model* HFEntity::LoadScene(zt_base& base)
{
    if (base.getnamedmodel(mModelName.getstrbuffer()) == nullptr)
        base.insertmodel(mModelName.getstrbuffer());
    // The second lookup serves both the model found above and the one just inserted; null here
    // means there is no model to give a skin to.
    zt_model* model = base.getnamedmodel(mModelName.getstrbuffer());
    if (model == nullptr)
        return nullptr;
    char* path = mModelPath.getstrbuffer();
    zt_filememory::install(path);
    model->insertskin(&base, zt_scn3d::load(path));
    zt_filememory::uninstall(path);
    return model;
}

// Animated models load into the console's first memory arena.
zt_model* HFEntity::LoadAnimatedModel(zt_base& base)
{
    char* path = mModelPath.getstrbuffer();
    zt_filememory::install(path);
    // The previous heap is put back after the load, since later allocations would otherwise keep
    // going to the arena. When the driver returns no arena, the load uses the heap already set.
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    if (auto* arena = static_cast<zt_tlowmemheap*>(zt_driver::extgetvoid(zt_driverext_mem1heap)))
        zt_lowmem::setprimaryheap(arena);
    zt_model* model = base.getnamedmodel(mModelName.getstrbuffer());
    if (model == nullptr)
        model = zt_model::load(&base, path);
    // Later lookups go by mModelName, so a model loaded from the file has to take that name before
    // anything else asks for it.
    if (model != nullptr)
        model->setname(mModelName.getstrbuffer());
    zt_lowmem::setprimaryheap(previous);
    zt_filememory::uninstall(path);
    return model;
}

void HFEntity::SetUpModel(zt_base& base)
{
    // This reaches the model through Model(), which answers null while mModel is null; the
    // constructor has therefore stored the loaded model before calling here.
    EnableDynamicCollisions(mCollisions);
    mModel->setdynamiclighttype(4);
    zt_skin* skin = mModel->getskin();
    for (int level = 0; skin != nullptr && level < kLevels; level++)
        if (zt_scn3d* scene = skin->getscn3d(level))
            scene->addambient(g_pMiniGame->mAmbientRed, g_pMiniGame->mAmbientGreen, g_pMiniGame->mAmbientBlue);
    if (m_pModelArray == nullptr)
        m_pModelArray = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    // The record starts with a use count of 0, so its first release also deletes the model.
    auto* record = new ModelInstance;
    record->mName = mModelName;
    *static_cast<ModelInstance**>(zt_xarray_insertcellenddebug(m_pModelArray, kFile, __LINE__)) = record;
    // A count of 0 makes FindAnim refuse every name and keeps ReleaseModel from freeing
    // animations.
    mAnimationCount = skin != nullptr ? skin->getnbanim() : 0;
    // The actor starts at the origin and mActor stays null here; InitActor later finds the actor
    // by name and gives it the entity's position.
    base.insertactor(mActorName.getstrbuffer(), base.getmodelindex(mModel), 0.0f, 0.0f, 0.0f, 0, 0, 0);
    *static_cast<HFEntity**>(zt_xarray_insertcellenddebug(g_pMiniGame->mEntities, kFile, __LINE__)) = this;
}

// The running mini-game no longer updates or draws a released entity.
HFEntity::~HFEntity()
{
    ReleaseModel(LevelBase());
    zt_txarray* entities = g_pMiniGame != nullptr ? g_pMiniGame->mEntities : nullptr;
    // Runs from the last cell to the first, so deleting a cell leaves the indices still to be
    // visited valid.
    for (int i = entities != nullptr ? zt_xarray_getnbcell(entities) - 1 : -1; i >= 0; i--)
        if (*static_cast<HFEntity**>(zt_xarray_getcell(entities, i, 0)) == this)
            zt_xarray_deletecelldebug(entities, i, kFile, __LINE__);
}

// The model goes with its last use; the list goes when it empties. Without a level only the
// record of the model is dropped.
void HFEntity::ReleaseModel(zt_base* base)
{
    // The actor is deleted before the model it shows.
    if (base != nullptr) {
        zt_actor* actor = base->getnamedactor(mActorName.getstrbuffer());
        if (actor != nullptr && base->getnamedmodel(mModelName.getstrbuffer()) != nullptr)
            base->deleteactor(base->getactorindex(actor));
    }
    const int count = m_pModelArray != nullptr ? zt_xarray_getnbcell(m_pModelArray) : 0;
    for (int i = 0; i < count; i++) {
        ModelInstance* record = ModelAt(i);
        if (!(record->mName == mModelName))
            continue;
        // The count holds the uses beyond the last one: from 2, two releases bring it to 1 and 0,
        // and the third deletes the model.
        if (record->mUseCount >= 1) {
            record->mUseCount--;
            break;
        }
        // The animations are freed while the model still exists, because the call goes through it.
        if (zt_model* model = base != nullptr ? base->getnamedmodel(mModelName.getstrbuffer()) : nullptr) {
            if (mAnimationCount > 0)
                model->freegroupanim();
            base->deletemodel(base->getmodelindex(model));
        }
        delete record;
        // The list is now shorter than count, so the loop must end here rather than go on to the
        // next index.
        zt_xarray_deletecelldebug(m_pModelArray, i, kFile, __LINE__);
        break;
    }
    if (m_pModelArray != nullptr && zt_xarray_getnbcell(m_pModelArray) == 0) {
        zt_xarray_freedebug(m_pModelArray, kFile, __LINE__);
        // Null tells SetUpModel to make a new list for the next model.
        m_pModelArray = nullptr;
    }
}

// The base drops its actor and model handles whenever an actor or model is inserted or deleted,
// so an entity that has its actor (model) fetches the handle again by name at each use.
zt_actor* HFEntity::Actor()
{
    zt_base* base = LevelBase();
    // A null handle is not looked up again. Once a lookup fails, the entity stays without its
    // actor until InitActor runs again.
    if (mActor != nullptr)
        mActor = base != nullptr ? base->getnamedactor(mActorName.getstrbuffer()) : nullptr;
    return mActor;
}

zt_model* HFEntity::Model()
{
    zt_base* base = LevelBase();
    if (mModel != nullptr)
        mModel = base != nullptr ? base->getnamedmodel(mModelName.getstrbuffer()) : nullptr;
    return mModel;
}

zt_skin* HFEntity::ActorSkin()
{
    zt_actor* actor = Actor();
    return actor != nullptr ? actor->getskin() : nullptr;
}

zt_scn3d* HFEntity::ActorScene()
{
    zt_skin* skin = ActorSkin();
    return skin != nullptr ? skin->getscn3d(0) : nullptr;
}

void HFEntity::InitActor()
{
    zt_base* base = LevelBase();
    if (base == nullptr)
        return;
    // Looked up directly, because Actor() and Model() only refresh a handle that is already set.
    mActor = base->getnamedactor(mActorName.getstrbuffer());
    mModel = base->getnamedmodel(mModelName.getstrbuffer());
    mActorIndex = base->getactorindex(mActor);
    mModelIndex = base->getmodelindex(mModel);
    if (mActor == nullptr)
        return;
    mActor->setdisplayon();
    // Hands over the position and angles stored before the actor was known.
    Init(mPosition, mAngles[0], mAngles[1], mAngles[2]);
}

void HFEntity::Init(zt_vector3d position, int ax, int ay, int az)
{
    mPosition = position;
    mAngles[0] = ax;
    mAngles[1] = ay;
    mAngles[2] = az;
    if (zt_actor* actor = Actor()) {
        actor->setpos(position.x, position.y, position.z);
        // Besides the current placement, this sets the actor's first position and angles, which
        // SetPosition leaves alone.
        actor->setfirstpos(position.x, position.y, position.z);
        actor->setang(ax, ay, az);
        actor->setfirstang(ax, ay, az);
    }
}

void HFEntity::SetPosition(zt_vector3d position)
{
    mPosition = position;
    if (zt_actor* actor = Actor())
        actor->setpos(position.x, position.y, position.z);
}

void HFEntity::Update()
{
    zt_actor* actor = Actor();
    if (actor == nullptr)
        return;
    // Written at every update, so a move made directly on the actor is overwritten; lasting
    // changes belong in mPosition and mAngles.
    actor->setpos(mPosition.x, mPosition.y, mPosition.z);
    actor->setang(mAngles[0], mAngles[1], mAngles[2]);
    UpdateAnim();
}

// A stopped pose is held by setting the counter back every frame; an animation that ended
// starts again when it loops, else the queued one follows.
void HFEntity::UpdateAnim()
{
    zt_actor* actor = Actor();
    if (actor == nullptr)
        return;
    // Tested before the animation event, so neither a loop nor a queued animation starts while the
    // entity is stopped.
    if (mStopped != 0) {
        actor->resetanimcount();
        actor->setanimcount(mStoppedCounter);
        return;
    }
    if (actor->getanimevent() != kAnimationEnded)
        return;
    if (mLooping) {
        PlayAnim(mCurrentAnimation, true, true);
    } else if (mQueuedAnimation != nullptr) {
        // PlayAnim clears the queued loop flag and sets mLooping from its argument, so the flag is
        // saved first and applied after the call.
        const bool queuedLooping = mQueuedLooping;
        PlayAnim(mQueuedAnimation, false, true);
        mLooping = queuedLooping;
    }
}

// The skin's index of the animation; -1 without animations, name, actor or such an animation.
int HFEntity::FindAnim(const char* name)
{
    zt_skin* skin = ActorSkin();
    if (mAnimationCount == 0 || name == nullptr || skin == nullptr)
        return -1;
    return skin->getnamedanim(name);
}

void HFEntity::SelectAnim(int animation)
{
    // Callers come here only with an index of 0 or more from FindAnim, which proves that the actor
    // exists. Resetting the event keeps the end of the old animation from being taken for the end
    // of the new one.
    zt_actor* actor = Actor();
    actor->setnextanim(animation);
    actor->resetanimevent();
}

// The speed of the time factor on the first levels of the actor's skin.
void HFEntity::SetSpeed(int levels)
{
    zt_skin* skin = ActorSkin();
    // A time factor of 0.5 gives a speed of 819, and a factor of 0 gives 0.
    const auto speed = static_cast<uint32_t>(zt_str_floattoint(kNormalSpeed * mTimeFactor));
    for (int level = 0; skin != nullptr && level < levels; level++)
        if (zt_scn3d* scene = skin->getscn3d(level))
            scene->setquaternspeed(speed);
}

void HFEntity::PlayAnim(const char* name, bool loop, bool blend)
{
    // These change before the name is looked up, so an unknown name leaves the current animation
    // playing but still empties the queue and takes over the loop setting.
    mQueuedAnimation = nullptr;
    mQueuedLooping = false;
    mLooping = loop;
    const int animation = FindAnim(name);
    if (animation < 0)
        return;
    if (blend)
        Actor()->enableblendanim();
    else
        Actor()->disableblendanim();
    SelectAnim(animation);
    HFDebug::getinstance()->PrintTime(kDebugSeconds, "Anim : %s", name);
    SetSpeed(1);
    mCurrentAnimation = name;
}

void HFEntity::PlayAnim(const char* name, const char* next)
{
    // The stop is released even when the name turns out to be unknown.
    mStopped = 0;
    mQueuedAnimation = nullptr;
    mQueuedLooping = false;
    const int animation = FindAnim(name);
    if (animation < 0)
        return;
    // Kept because SetTimeFactor turns this index back into a name.
    mAnimationIndex = animation;
    SelectAnim(animation);
    SetSpeed(kLevels);
    mCurrentAnimation = name;
    if (next != nullptr)
        mQueuedAnimation = next;
}

void HFEntity::PlayAnimAfterCurrentEnds(const char* name, bool loop)
{
    // Replaces an earlier queued animation, and null empties the queue. The name is not looked up
    // until UpdateAnim plays it.
    mQueuedAnimation = name;
    mQueuedLooping = loop;
}

int HFEntity::AnimExists(const char* name)
{
    zt_skin* skin = ActorSkin();
    return skin != nullptr && name != nullptr && skin->getnamedanim(name) >= 0 ? 1 : 0;
}

void HFEntity::StopAnim()
{
    zt_actor* actor = Actor();
    if (actor == nullptr)
        return;
    mStopped = 1;
    // UpdateAnim writes this counter back on each call until PlayAnim with a next animation clears
    // the stop.
    mStoppedCounter = actor->getanimcount();
}

// The frame within the current animation: counter x scene speed / 65536 less the start frame.
int HFEntity::GetCurrentFrame()
{
    zt_actor* actor = Actor();
    zt_scn3d* scene = ActorScene();
    if (actor == nullptr || scene == nullptr)
        return 0;
    // At speed 1638 a counter of 800 gives 1310400 / 65536, cut to 19; with a start frame of 10
    // the result is 9. The product is formed in 64 bits because at this speed it passes the 32-bit
    // range from a counter of about 1.3 million.
    const int64_t frame = int64_t(actor->getanimcount()) * int64_t(scene->getquaternspeed()) / 65536;
    return int(frame) - ActorSkin()->getanimstart(actor->getcurrentanim());
}

// A scene speed of 0 gives no counter for a frame: the counter is left alone.
void HFEntity::SetAnimFrame(const char* name, float frame)
{
    zt_actor* actor = Actor();
    zt_scn3d* scene = ActorScene();
    if (actor == nullptr || scene == nullptr || scene->getquaternspeed() == 0)
        return;
    // The inverse of GetCurrentFrame: frame 6 of an animation starting at 10 gives t = 16, and at
    // speed 2048 the counter becomes 65536 x 16 / 2048 = 512.
    const float t = frame + float(ActorSkin()->getanimstart(ActorSkin()->getnamedanim(name)));
    actor->resetanimcount();
    actor->setanimcount(zt_str_floattoint(65536.0f * t / float(scene->getquaternspeed())));
}

// The current frame is kept across the change of speed.
void HFEntity::SetTimeFactor(float factor)
{
    mTimeFactor = factor;
    zt_skin* skin = ActorSkin();
    if (skin == nullptr)
        return;
    // The frame has to be read before SetSpeed, since the same counter means another frame at
    // another speed. Halving the speed from 2048 to 1024 moves the counter for t = 16 from 512 to
    // 1024.
    const int frame = GetCurrentFrame();
    SetSpeed(kLevels);
    Actor()->resetanimcount();
    SetAnimFrame(skin->getanimname(mAnimationIndex), float(frame));
}

void HFEntity::SetShadowProperties(int on, float size, HFShadowManager::_eProjectionMode mode, float groundHeight,
                                   float probeOffset)
{
    mShadowOn = on;
    mShadowSize = size;
    mShadowProjection = mode;
    mShadowGroundHeight = groundHeight;
    mShadowProbeOffset = probeOffset;
}

void HFEntity::EnableDynamicCollisions(int collisions)
{
    mCollisions = collisions;
    zt_model* model = Model();
    if (model == nullptr)
        return;
    // Only 1 turns the flag on; other values, including the default of -1, turn it off.
    if (collisions == 1)
        model->setflagdynamiccollision();
    else
        model->unsetflagdynamiccollision();
}

void HFEntity::Render()
{
    if (mShadowOn != 0)
        RenderShadow();
}

void HFEntity::RenderShadow()
{
    zt_base* base = LevelBase();
    zt_actor* actor = Actor();
    // A hidden actor gets no shadow, even with the shadow switched on.
    if (base == nullptr || actor == nullptr || actor->getdisplaystate() == 0)
        return;
    g_pMiniGame->mShadowManager.RenderShadow(*base, mPosition, mShadowSize, mShadowProjection, mShadowGroundHeight,
                                             mShadowProbeOffset);
}
