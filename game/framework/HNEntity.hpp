// The entity the game creates: an HFEntity made through its factory, with an animation counter
// applied at the next update and queries for the position of the actor and of its meshes.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFEntity.hpp"

// Direction from a heading used by GetPositionFromActor; other values give no offset.
enum ActorOffset : int
{
    ACTOR_OFFSET_LEFT = 0,  // a quarter turn (-2048) from the heading
    ACTOR_OFFSET_RIGHT = 1, // a quarter turn the other way (+2048)
    ACTOR_OFFSET_FRONT = 2, // the heading itself
    ACTOR_OFFSET_BACK = 3   // the opposite direction (4096)
};

class HNEntity : public HFEntity
{
public:
    // The entity of the configuration, its actors named with "HNEntity"; the second text is not
    // used. Null when out of memory.
    static HNEntity* Create(const char* configurationPath, const char* second, int index);
    // Null is ignored.
    static void Release(HNEntity* entity);

    ~HNEntity() override = default;
    void Update() override;
    void Init(zt_vector3d position, int ax, int ay, int az) override;

    // Applied to the actor at the next update.
    void SetAnimCount(int counter);
    void SetVisible(bool visible);
    // The actor's position; (0, 0, 0) without one.
    zt_vector3d GetPosition();
    // The first mesh of the actor whose name contains the text: its position plus the entity's.
    zt_vector3d GetMeshPosition(zt_string mesh);
    // The mesh position moved by the distance along the offset's direction from the heading.
    zt_vector3d GetPositionFromActor(ActorOffset offset, float distance, zt_string mesh, int heading);
    // 1 once the actor's animation reached its end.
    int IsCurrentAnimFinished();

    int mPendingCounter = 0;
    bool mPending = false;

private:
    HNEntity(const char* configurationPath, const char* second, int index);
};
