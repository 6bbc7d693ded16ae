/*
 * Reads particle effect descriptions from field files and launches bursts of them through the
 * engine's zt_particle emitter. A listed effect is kept in two forms: an FxData, whose parsed
 * field is read again at each launch, and a Particle, whose values are read once and shared by the
 * spawning records pointing at it. Update counts the timers of both kinds of record down;
 * EmitParticle then resolves material and position and calls Launch. LoadParticlesFromFile sets
 * the base used for materials and launches, so it has to come before the first launch.
 */
#include "game/framework/HFEffectManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFEffect.hpp"

namespace {

// Flag bits of the particle emitter and the description key that sets each; "collision" sets its
// bit only for the value 1, the others for any value but 0.
struct tflagkey
{
    const char* key;
    uint32_t flag;
};
constexpr tflagkey kFlagKeys[] = {
    {"gravity", ZT_PARTICLE_GRAVITY},           {"randomdirection", ZT_PARTICLE_RANDOMDIRECTION},
    {"randomang", ZT_PARTICLE_RANDOMANG},       {"randomscale", ZT_PARTICLE_RANDOMSCALE},
    {"randomvector", ZT_PARTICLE_RANDOMVECTOR}, {"randomrotation", ZT_PARTICLE_RANDOMROTATION},
    {"lockangx", ZT_PARTICLE_LOCKANGX},         {"lockangy", ZT_PARTICLE_LOCKANGY},
    {"logangz", ZT_PARTICLE_LOCKANGZ},
};

// Life count of a description that gives none.
constexpr int32_t kDefaultLifeCount = 5000;

int32_t readflags(zt_tfield* field)
{
    uint32_t flags = HFUtils::GetIntFromField(field, "collision", -1) == 1 ? ZT_PARTICLE_COLLISION : 0;
    for (const tflagkey& k : kFlagKeys)
        if (HFUtils::GetIntFromField(field, k.key, -1) != 0)
            flags |= k.flag;
    return static_cast<int32_t>(flags);
}

// Entries first to first + count - 1 of the key go to out[0] onward; globalcolor is read from
// entry 1, so its entry 0 is skipped.
void readfloats(zt_tfield* field, const char* key, float* out, int first, int count)
{
    for (int k = 0; k < count; k++)
        out[k] = HFUtils::GetFloatFromField(field, key, first + k);
}

void readints(zt_tfield* field, const char* key, int32_t* out, int first, int count)
{
    for (int k = 0; k < count; k++)
        out[k] = HFUtils::GetIntFromField(field, key, first + k);
}

// Fills a description from a field (a null field reads as empty).
void readparticle(zt_tfield* field, HFEffectManager::Particle& p)
{
    p.mPeriod = static_cast<float>(HFUtils::GetIntFromField(field, "emiterperiod", -1));
    p.mPause = HFUtils::GetFloatFromField(field, "emiterpause", -1);
    p.mFlags = readflags(field);
    p.mLifeCount = HFUtils::GetIntFromField(field, "lifecount", -1);
    // A count of 0 is replaced here, so Launch does not get a life count of 0 from a description.
    if (p.mLifeCount == 0)
        p.mLifeCount = kDefaultLifeCount;
    p.mMaxSpeed = HFUtils::GetFloatFromField(field, "maxspeed", -1);
    p.mMaterialName = HFUtils::GetStringFromField(field, "material");
    p.mRenderName = HFUtils::GetStringFromField(field, "render");
    p.mRender = zt_baseed::getrendershortnameindex(p.mRenderName.getstrbuffer());
    p.mSizeMap = HFUtils::GetFloatFromField(field, "sizemap", -1);
    p.mSize = HFUtils::GetFloatFromField(field, "size", -1);
    readfloats(field, "rotation", p.mRotation, 0, 3);
    p.mEmitterLife = HFUtils::GetFloatFromField(field, "emiterlife", -1);
    readfloats(field, "emitersize", p.mEmitterSize, 0, 3);
    readfloats(field, "vector", p.mVector, 0, 3);
    readints(field, "globalcolor", p.mGlobalColor, 1, 3);
    readints(field, "startcolortime", p.mStartColorTime, 0, 2);
    readfloats(field, "startcolor", p.mStartColor, 0, 4);
    readfloats(field, "endcolor", p.mEndColor, 0, 4);
    p.mStartScale = HFUtils::GetFloatFromField(field, "startscale", -1);
    p.mEndScale = HFUtils::GetFloatFromField(field, "endscale", -1);
    p.mGravitySpeed = HFUtils::GetFloatFromField(field, "gravityspeed", 0);
    // Given in thousandths: 500 in the file becomes 0.5.
    p.mGravityFactor = HFUtils::GetFloatFromField(field, "gravityfactor", 1) / 1000.0f;
    p.mGravityGround = HFUtils::GetFloatFromField(field, "gravityground", 2);
    p.mCount = HFUtils::GetIntFromField(field, "nbparticle", -1);
}

// Array cells hold pointers: the n-th one.
template <class T>
T* cellat(zt_xarraytemplate<T*>* array, int index)
{
    // The cell's address comes back, so one more dereference yields the stored pointer; the index
    // must be below getnbcell.
    return *static_cast<T**>(array->getcell(index, 0));
}

template <class T>
void append(zt_xarraytemplate<T*>* array, T* item)
{
    *static_cast<T**>(array->insertcellend()) = item;
}

} // namespace

HFEffectManager::HFEffectManager()
{
    mFxData = zt_xarraytemplate<FxData*>::newarray();
    mParticles = zt_xarraytemplate<Particle*>::newarray();
    mSpawning = zt_xarraytemplate<SpawningParticle*>::newarray();
}

HFEffectManager::~HFEffectManager()
{
    DeleteAllEffects();
    for (int k = 0; k < mFxData->getnbcell(); k++) {
        FxData* data = cellat(mFxData, k);
        zt_field_free(data->mField);
        delete data;
    }
    // The records go before the descriptions they point at, and the arrays are freed last because
    // their cells are read to find the objects to delete.
    for (int k = 0; k < mSpawning->getnbcell(); k++)
        delete cellat(mSpawning, k);
    for (int k = 0; k < mParticles->getnbcell(); k++)
        delete cellat(mParticles, k);
    mFxData->free();
    mSpawning->free();
    mParticles->free();
}

void HFEffectManager::LoadParticlesFromFile(const char* path, zt_base* base)
{
    if (path == nullptr || path[0] == 0)
        return;
    mBase = base;
    zt_tfield* list = HFUtils::CreateFieldFromFile(path);
    const int count = HFUtils::GetIntFromField(list, "PARTICLES_COUNT", -1);
    for (int k = 1; k <= count; k++) {
        zt_string key;
        key.appenddec(k);
        const char* name = HFUtils::GetStringFromField(list, key.getstrbuffer());
        if (name == nullptr)
            continue;
        zt_string file("Fx/");
        file.append(name);
        file.append(".fld");
        // The result, null for a missing file, is not needed: the call leaves the data in mFxData,
        // where later calls find it by the same path.
        LoadParticle(file.getstrbuffer());
        // Does not return null, even without a file, so the fields can be read straight away.
        const Particle* particle = LoadNewParticle(name);
        // "0" names no material; an empty name has no picture either.
        if (particle->mMaterialName.getsize() == 0 || particle->mMaterialName == "0")
            continue;
        zt_string picture("bitmaps/");
        picture.append(&particle->mMaterialName);
        picture.append(".pkd");
        HFUtils::LoadBitmap(picture.getstrbuffer(), base != nullptr ? base->getbaseclass() : nullptr, 0);
    }
    zt_field_free(list);
}

HFEffectManager::FxData* HFEffectManager::LoadParticle(const char* path)
{
    for (int k = 0; k < mFxData->getnbcell(); k++) {
        FxData* data = cellat(mFxData, k);
        if (data->mName == path)
            return data;
    }
    if (zt_file_getsize(path) == 0)
        return nullptr;
    zt_tfield* field = zt_field_load(path);
    if (field == nullptr)
        return nullptr;
    auto* data = new FxData;
    data->mName = path;
    data->mField = field;
    data->mPeriod = static_cast<float>(HFUtils::GetIntFromField(field, "emiterperiod", -1));
    // The timer starts full while mLife and mContinuous are 0, so nothing launches until a caller
    // arms the record, and then only after a period has run down.
    data->mTimer = data->mPeriod;
    append(mFxData, data);
    return data;
}

HFEffectManager::Particle* HFEffectManager::LoadNewParticle(const char* name)
{
    const zt_string wanted(name);
    for (int k = 0; k < mParticles->getnbcell(); k++) {
        Particle* particle = cellat(mParticles, k);
        if (particle->mName.cmp(&wanted) == 0)
            return particle;
    }
    zt_string file("Fx/");
    file.append(name);
    file.append(".fld");
    zt_tfield* field = zt_field_load(file.getstrbuffer());
    auto* particle = new Particle;
    particle->mName = wanted;
    readparticle(field, *particle);
    zt_field_free(field);
    // Listed even when the file gave nothing, so later calls with this name return the same
    // description without trying the file again.
    append(mParticles, particle);
    return particle;
}

int HFEffectManager::AddEffect(HFEffect* effect)
{
    // On 0 the caller still owns the effect and has to delete it.
    if (effect == nullptr || mNbEffects >= kMaxEffects)
        return 0;
    mEffects[mNbEffects++] = effect;
    return 1;
}

HFEffectManager::SpawningParticle* HFEffectManager::AddSpawningParticle(Particle* particle, zt_vector3d* followed,
                                                                        zt_vector3d position, float life,
                                                                        int32_t continuous)
{
    if (particle == nullptr)
        return nullptr;
    auto* spawning = new SpawningParticle;
    spawning->mParticle = particle;
    spawning->mLife = life;
    spawning->mContinuous = continuous;
    spawning->mTimer = particle->mPeriod;
    // Read again at each launch, so the followed position must outlive the record.
    spawning->mFollowed = followed;
    spawning->mPosition = position;
    append(mSpawning, spawning);
    // The pointer holds only until Update deletes the record, so a caller must not use it past the
    // record's life.
    return spawning;
}

void HFEffectManager::Update()
{
    // A game speed of 0 gives a step of 0, which halts the records' timers while the effect
    // objects are still updated.
    const float step = g_pApp->mGameSpeed * zt_driver_getftimer();
    for (int k = 0; k < mNbEffects; k++)
        mEffects[k]->Update();
    for (int k = 0; k < mFxData->getnbcell(); k++)
        UpdateFxData(cellat(mFxData, k), step);
    for (int k = 0; k < mSpawning->getnbcell();) {
        SpawningParticle* spawning = cellat(mSpawning, k);
        if (UpdateSpawning(spawning, step)) {
            k++;
            continue;
        }
        delete spawning;
        // k is not advanced: once the cell is gone, the next record stands at the same index.
        mSpawning->deletecell(k);
    }
}

// A living record counts down at 2.5 times the step, a continuous one at a quarter of it.
void HFEffectManager::UpdateFxData(FxData* data, float step)
{
    // With life 10, period 5 and step 1 the timer goes 2.5, 0, -2.5, so the launch comes in the
    // third frame, and life reaches 0 in the fourth. Life is tested before mContinuous, so a
    // continuous record with life left also counts at the faster rate.
    if (data->mLife > 0.0f) {
        data->mLife -= 2.5f * step;
        data->mTimer -= 2.5f * step;
    } else if (data->mContinuous == 1) {
        data->mTimer -= 0.25f * step;
    } else {
        data->mLife = 0.0f;
        // The timer is left where it stands, and the next arming goes on from there.
        return;
    }
    if (data->mTimer < 0.0f) {
        EmitParticle(data);
        // Restarts from the full period whatever the overshoot, so a record launches at most once
        // per update.
        data->mTimer = data->mPeriod;
    }
}

bool HFEffectManager::UpdateSpawning(SpawningParticle* spawning, float step)
{
    // Tested before counting, so a record whose life runs out in this frame can still launch and
    // is removed in the next one. A continuous record's life may fall below 0 without effect;
    // clearing mContinuous then removes it at the next update.
    if (spawning->mContinuous == 0 && spawning->mLife <= 0.0f)
        return false;
    spawning->mLife -= 2.5f * step;
    spawning->mTimer -= 2.5f * step;
    if (spawning->mTimer < 0.0f) {
        EmitParticle(spawning);
        spawning->mTimer = spawning->mParticle->mPeriod;
    }
    return true;
}

void HFEffectManager::Render()
{
    for (int k = 0; k < mNbEffects; k++)
        mEffects[k]->Render();
}

zt_tmaterial3d* HFEffectManager::GetMaterial(const zt_string& name) const
{
    if (mBase == nullptr)
        return nullptr;
    zt_string text(name);
    return zt_world3d_getnamedmaterial3d(zt_base_getworld3d(mBase->getbaseclass()), text.getstrbuffer());
}

int32_t HFEffectManager::GetMaterialIndex(zt_tmaterial3d* material) const
{
    if (mBase == nullptr)
        return 0;
    return zt_world3d_getmaterial3dindex(zt_base_getworld3d(mBase->getbaseclass()), material);
}

void HFEffectManager::EmitParticle(FxData* data)
{
    Particle particle;
    // The field is already in memory, so no file is opened. The description is a local one, so its
    // material is looked up anew for each launch.
    readparticle(data->mField, particle);
    Launch(particle, GetMaterialIndex(GetMaterial(particle.mMaterialName)), data->mPosition);
}

void HFEffectManager::EmitParticle(SpawningParticle* spawning)
{
    Particle& particle = *spawning->mParticle;
    // A material once found is kept in the shared description, while a null result is looked up
    // again at the next launch.
    if (particle.mMaterial == nullptr)
        particle.mMaterial = GetMaterial(particle.mMaterialName);
    // With the followed point at (10, 0, 5) and an offset of (0, 2, 0) the burst starts at (10, 2,
    // 5).
    zt_vector3d position = spawning->mPosition;
    if (spawning->mFollowed != nullptr)
        position += *spawning->mFollowed;
    Launch(particle, GetMaterialIndex(particle.mMaterial), position);
}

void HFEffectManager::Launch(const Particle& p, int32_t material, const zt_vector3d& position)
{
    // The setters describe the emitter that launch then fires, so they must all come before it.
    zt_particle::setinstance(nullptr, material, p.mRender, 0.0f, 0.0f, p.mSizeMap, p.mSize);
    zt_particle::setflag(p.mFlags, p.mLifeCount, p.mMaxSpeed);
    zt_particle::setpos(position.x, position.y, position.z, 0);
    zt_particle::setang(0.0f, 0.0f, 0.0f);
    zt_particle::setemitersize(p.mEmitterSize[0], p.mEmitterSize[1], p.mEmitterSize[2]);
    zt_particle::setvector(p.mVector[0], p.mVector[1], p.mVector[2]);
    zt_particle::setrotation(p.mRotation[0], p.mRotation[1], p.mRotation[2]);
    zt_particle::setglobalcolor(p.mGlobalColor[0], p.mGlobalColor[1], p.mGlobalColor[2]);
    zt_particle::setstartcolor(p.mStartColorTime[0], p.mStartColorTime[1]);
    zt_particle::setcolor(p.mStartColor[0], p.mStartColor[1], p.mStartColor[2], p.mStartColor[3], p.mEndColor[0],
                          p.mEndColor[1], p.mEndColor[2], p.mEndColor[3]);
    zt_particle::setscale(p.mStartScale, p.mEndScale);
    zt_particle::setgravity(p.mGravitySpeed, p.mGravityFactor, p.mGravityGround);
    zt_particle::launch(mBase, p.mCount);
}

void HFEffectManager::DeleteEffect(HFEffect* effect)
{
    for (int k = 0; k < mNbEffects; k++) {
        if (mEffects[k] != effect)
            continue;
        delete effect;
        // Closes the gap and keeps the order: with three effects listed, deleting the first moves
        // the others to 0 and 1 and leaves slot 2 null.
        for (int n = k + 1; n < mNbEffects; n++)
            mEffects[n - 1] = mEffects[n];
        mEffects[--mNbEffects] = nullptr;
        return;
    }
}

void HFEffectManager::DeleteAllEffects()
{
    while (mNbEffects > 0)
        DeleteEffect(mEffects[0]);
}
