/*
 * Wraps the base entity with a few operations on its actor and on the meshes of the actor's scene.
 * An animation count is only stored when set; the next update hands it to the actor before the
 * base update runs. The position queries build on each other: a mesh is found by name, offset by
 * the entity's position, then optionally moved along a direction turned from a heading. The actor
 * may be absent, so the methods test for it before using it.
 */
#include "game/framework/HNEntity.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr uint32_t kAnimationEnded = 4;
}

HNEntity::HNEntity(const char* configurationPath, const char* second, int index)
    : HFEntity(configurationPath, second, index)
{}

HNEntity* HNEntity::Create(const char* configurationPath, const char* second, int index)
{
    // The class name is set only around the construction and cleared afterwards, so it does not
    // carry over to whatever is constructed next.
    m_pClassName = "HNEntity";
    auto* entity = new HNEntity(configurationPath, second, index);
    m_pClassName = nullptr;
    return entity;
}

void HNEntity::Release(HNEntity* entity) { delete entity; }

void HNEntity::Init(zt_vector3d position, int ax, int ay, int az) { HFEntity::Init(position, ax, ay, az); }

void HNEntity::Update()
{
    // The request is cleared even when there is no actor, so a count set too early is dropped and
    // not retried.
    if (mPending) {
        mPending = false;
        if (zt_actor* actor = Actor())
            actor->setanimcount(mPendingCounter);
    }
    HFEntity::Update();
}

void HNEntity::SetAnimCount(int counter)
{
    // Only one request is kept: a second call before the update replaces the first.
    mPendingCounter = counter;
    mPending = true;
}

void HNEntity::SetVisible(bool visible)
{
    zt_actor* actor = Actor();
    if (actor == nullptr)
        return;
    if (visible)
        actor->setdisplayon();
    else
        actor->setdisplayoff();
}

zt_vector3d HNEntity::GetPosition()
{
    zt_vector3d position;
    if (zt_actor* actor = Actor())
        actor->getpos(&position.x, &position.y, &position.z);
    return position;
}

zt_vector3d HNEntity::GetMeshPosition(zt_string mesh)
{
    zt_scn3d* scene = ActorScene();
    if (Actor() == nullptr)
        zt_driver_messagebox(" actor is null in get meshPosition ");
    // A missing scene counts as having no meshes, so the search falls through to the message and
    // the zero vector.
    const int count = scene != nullptr ? scene->getnbobj3d() : 0;
    for (int i = 0; i < count; i++) {
        zt_obj3d* object = scene->getindexedobj3d(i);
        // This is a substring test and the first hit wins: "arm" also matches a mesh named
        // "forearm".
        if (object == nullptr || std::string(object->getname()).find(mesh.getstrbuffer()) == std::string::npos)
            continue;
        zt_vector3d position;
        object->getpos(&position.x, &position.y, &position.z);
        return position + mPosition;
    }
    zt_driver_messagebox(" Mesh not find in getmeshPos ");
    return zt_vector3d();
}

zt_vector3d HNEntity::GetPositionFromActor(ActorOffset offset, float distance, zt_string mesh, int heading)
{
    const zt_vector3d p = GetMeshPosition(mesh);
    // Indexed by ActorOffset, so the order must follow the enum. A full turn is 8192 units, which
    // makes 2048 a quarter and 4096 a half.
    static constexpr int kTurns[] = {-2048, 2048, 0, 4096};
    // Leaving before the matrix is allocated means this path has nothing to free.
    if (offset < ACTOR_OFFSET_LEFT || offset > ACTOR_OFFSET_BACK)
        return p;
    zt_teng3dmatrix* turn = zt_eng3d::newmatrix();
    // The remainder drops whole turns: a heading of 9000 becomes 808, while a negative one keeps
    // its sign.
    zt_eng3d::angletomatrixyzx(turn, 0, heading % 8192, 0);
    if (offset != ACTOR_OFFSET_FRONT)
        zt_eng3d::rotateymatrix(turn, turn, kTurns[offset]);
    zt_vector3d direction(0.0f, 0.0f, 1.0f);
    direction.MatrixMultiplication(turn);
    zt_eng3d::freematrix(turn);
    return p + direction * distance;
}

int HNEntity::IsCurrentAnimFinished()
{
    zt_actor* actor = Actor();
    return actor != nullptr && actor->getanimevent() == kAnimationEnded ? 1 : 0;
}
