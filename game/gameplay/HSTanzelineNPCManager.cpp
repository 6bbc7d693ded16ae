/*
 * Builds the dancers from numbered entries of a field file, owns them through raw pointers, and
 * passes each call of the show on to the whole list. Most calls go through Each, which takes the
 * dancer's method as a member pointer. LoadNPCs fills the list, PrepareAll sets the dancers
 * waiting at the origin, and UpdateAll or ResetStartPos moves them to their places.
 */
#include "game/gameplay/HSTanzelineNPCManager.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_actor.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/gameplay/HSTanzelineEntity.hpp"

HSTanzelineNPCManager::~HSTanzelineNPCManager() { ReleaseNPCs(); }

// Dancers are numbered from 1; the first number without a character file ends the list, and an
// entry without its animation is reported and skipped.
void HSTanzelineNPCManager::LoadNPCs(const char* file)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(file);
    for (int n = 1;; n++) {
        const std::string number = std::to_string(n);
        const char* character = HFUtils::GetStringFromField(field, ("CharFile" + number).c_str());
        if (character == nullptr || *character == 0)
            break;
        const char* anim = HFUtils::GetStringFromField(field, ("CharAnimName" + number).c_str());
        const float x = HFUtils::GetFloatFromField(field, ("OffsetX" + number).c_str(), -1);
        // The file's second offset is the stage depth: entry 2 takes its z from "OffsetY2", and
        // the height stays 0.
        const float z = HFUtils::GetFloatFromField(field, ("OffsetY" + number).c_str(), -1);
        if (anim == nullptr || *anim == 0) {
            zt_driver_messagebox(
                ("NPCManager::LoadNPCs : a filename doesn't fit the character filename number " + number).c_str());
            continue;
        }
        auto* npc = new HSTanzelineNPC;
        npc->Create(character);
        npc->Init(anim, x, z);
        mNPCs.push_back(npc);
    }
    // The break is the loop's only exit, so the field is freed here even when the file lists no
    // dancer.
    zt_field_free(field);
}

// A dancer whose entity could not be created stays in the list; the methods passed here check for
// that themselves.
void HSTanzelineNPCManager::Each(void (HSTanzelineNPC::*operation)())
{
    for (HSTanzelineNPC* npc : mNPCs)
        (npc->*operation)();
}

void HSTanzelineNPCManager::PrepareAll() { Each(&HSTanzelineNPC::Prepare); }

void HSTanzelineNPCManager::UpdateAll() { Each(&HSTanzelineNPC::UpdatePosition); }

void HSTanzelineNPCManager::StartAll() { Each(&HSTanzelineNPC::Start); }

// The dancers leave the stage, frozen, while a special gameplay runs.
void HSTanzelineNPCManager::PauseAll()
{
    SetVisibleAll(false);
    Each(&HSTanzelineNPC::PauseWithTimeFactor);
}

void HSTanzelineNPCManager::ResumeAll()
{
    SetVisibleAll(true);
    Each(&HSTanzelineNPC::ResumeWithTimeFactor);
}

void HSTanzelineNPCManager::StopAll() { Each(&HSTanzelineNPC::Stop); }

void HSTanzelineNPCManager::WinAll() { Each(&HSTanzelineNPC::WinSalut); }

void HSTanzelineNPCManager::ResetStartPos()
{
    // Puts the dancers back on their places and their animations back to the beginning, without
    // changing which animation plays.
    for (HSTanzelineNPC* npc : mNPCs) {
        npc->UpdatePosition();
        if (npc->mEntity != nullptr)
            TanzelineDancer::ResetAnimCount(npc->mEntity);
    }
}

void HSTanzelineNPCManager::SetVisibleAll(bool visible)
{
    for (HSTanzelineNPC* npc : mNPCs)
        if (npc->mEntity != nullptr)
            npc->mEntity->SetVisible(visible);
}

void HSTanzelineNPCManager::ReleaseNPCs()
{
    for (HSTanzelineNPC* npc : mNPCs)
        delete npc;
    // Emptying the list keeps the destructor, which calls this again, from deleting the same
    // dancers twice.
    mNPCs.clear();
}
