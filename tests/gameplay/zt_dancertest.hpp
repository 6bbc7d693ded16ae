// Fixture of the dancer tests: the entity fixture's running mini-game and level base, with the
// heroine's model ("tnz_" animations and a "dance"), the path model ("path_idle", "path_run")
// and another dancer's model ("tnz_" animations and a "waltz") on the disc, with their
// configurations "character.cfg", "path.cfg" and "ballerina.cfg" (file names are compared
// without regard to case, so none may be "npc.cfg" beside a show's "NPC.cfg").
#pragma once
#include <string>

#include "game/gameplay/HSTanzelineEntity.hpp"
#include "tests/framework/zt_entitytest.hpp"

class ZtDancerTest : public ZtEntityTest
{
protected:
    void SetUp() override
    {
        ZtEntityTest::SetUp();
        WriteModel("models/tanzelle_wii.mdl",
                   {{"tnz_wait", 4}, {"tnz_fail", 3}, {"tnz_final_salut", 2}, {"tnz_happy", 2}, {"dance", 6}});
        WriteModel("models/path_wii.mdl", {{"path_idle", 3}, {"path_run", 6}});
        WriteModel("models/npc_wii.mdl", {{"tnz_wait", 4}, {"tnz_final_salut", 2}, {"waltz", 5}});
        disc.write("character.cfg", Line("Name", "Tanzelle") + Line("Model", "models/tanzelle.mdl"));
        disc.write("path.cfg", Line("Name", "Path") + Line("Model", "models/path.mdl"));
        disc.write("ballerina.cfg", Line("Name", "Npc") + Line("Model", "models/npc.mdl"));
        output().messagebox.clear();
    }

    // The actor record of an entity, as the level base holds it; null without one.
    zt_tactor* Record(HNEntity* entity) const { return ActorRecord(entity->mActorName.getstrbuffer()); }

    // The animation the actor plays, by its name in the model.
    static std::string Playing(HNEntity* entity)
    {
        zt_actor* actor = entity->Actor();
        return actor != nullptr ? actor->getskin()->getanimname(actor->getcurrentanim()) : "";
    }

    static void StartActor(HNEntity* entity)
    {
        if (entity != nullptr)
            entity->InitActor();
    }
};
