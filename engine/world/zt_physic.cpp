// Actor physics: the record, its attachment to an actor and its accessors.
#include "engine/world/zt_physic.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/level/zt_actor.hpp"

// Null until zt_physic_install stores a base here; the base is only borrowed, as nothing in this
// code frees it.
zt_tbase* ptr_tglobalphysic = nullptr;

namespace {
constexpr const char kFile[] = "zt_physic";

constexpr float kColCylinder = 10.0f;
constexpr float kColSphere = 40.0f;
constexpr float kColPosition = -80.0f;
constexpr float kGravity = 0.002f;

// Breaks the link from both ends, and does nothing harmful when the record has no actor.
void detach(zt_tphysic* physic)
{
    // The actor may have been given to another record since: if B took it over from A, the actor
    // already points at B, and freeing A must not cut that link.
    if (physic->actor != nullptr && physic->actor->physic == physic)
        physic->actor->physic = nullptr;
    physic->actor = nullptr;
}
} // namespace

zt_tphysic* zt_physic_new()
{
    // The fields not set below, among them actor and parentclass, rely on the memory being
    // cleared: detach and zt_physic_free test them against null.
    auto* physic = static_cast<zt_tphysic*>(zt_mem_clearallocdebug(sizeof(zt_tphysic), kFile, __LINE__));
    physic->flag = ZT_PHYSIC_FLAGENABLED;
    physic->colcylinder = kColCylinder;
    physic->colsphere = kColSphere;
    physic->colposition = kColPosition;
    physic->gravity = kGravity;
    return physic;
}

void zt_physic_free(zt_tphysic* physic)
{
    if (physic == nullptr)
        return;
    // The actor is unlinked before the memory goes, so that it keeps no pointer to a freed record.
    detach(physic);
    if (physic->parentclass != nullptr && physic->parentclassfree != nullptr)
        physic->parentclassfree(physic->parentclass);
    zt_mem_deallocdebug(physic, kFile, __LINE__);
}

void zt_physic_install(zt_tbase* base) { ptr_tglobalphysic = base; }

void zt_physic_uninstall() {}

void* zt_physic_getparentclass(zt_tphysic* physic) { return physic != nullptr ? physic->parentclass : nullptr; }

void zt_physic_setparentclass(zt_tphysic* physic, void* parentclass, void (*parentclassfree)(void*))
{
    if (physic == nullptr)
        return;
    // Storing a new pair does not free the previous object; zt_physic_free releases only the pair
    // held at that time.
    physic->parentclass = parentclass;
    physic->parentclassfree = parentclassfree;
}

zt_tactor* zt_physic_getactor(zt_tphysic* physic) { return physic != nullptr ? physic->actor : nullptr; }

void zt_physic_setactor(zt_tphysic* physic, zt_tactor* actor)
{
    if (physic == nullptr)
        return;
    // Detaching first also suits setting the same actor again: its back pointer is cleared, then
    // restored below.
    detach(physic);
    physic->actor = actor;
    if (actor != nullptr)
        actor->physic = physic;
}

int32_t zt_physic_gettype(zt_tphysic* physic) { return physic != nullptr ? physic->type : 0; }

void zt_physic_settype(zt_tphysic* physic, int32_t type)
{
    if (physic != nullptr)
        physic->type = type;
}

float zt_physic_getgravity(zt_tphysic* physic) { return physic != nullptr ? physic->gravity : 0.0f; }

void zt_physic_setgravity(zt_tphysic* physic, float gravity)
{
    if (physic != nullptr)
        physic->gravity = gravity;
}
