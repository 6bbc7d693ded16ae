// Fixture of the entity tests: the camera tests' running mini-game and level base, the actor
// counter from 0, and writers of entity configurations, animated model files and scene files.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "game/framework/HNEntity.hpp"
#include "tests/framework/zt_cameratest.hpp"

// A scene of a "body" box at the origin and a "head" box at (0, -10, 2).
inline zt_tscn3d* zt_entitybody()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    zt_scn3d_createbox(scene, "head", 0, 7, 255, 200, 200, 200, 0.0f, -10.0f, 2.0f, 1.0f, 1.0f, 1.0f);
    return scene;
}

// A model file on the disc whose skin is the body with animations of those names and frame
// counts.
inline void zt_writeanimatedmodel(const zt_testfolder& disc, const char* path,
                                  std::initializer_list<std::pair<const char*, int>> animations)
{
    std::filesystem::create_directories(std::filesystem::path(disc.path()) / std::filesystem::path(path).parent_path());
    zt_tbase* scratch = zt_base_new();
    zt_base_insertmodel(scratch, "scratch");
    zt_tmodel* model = zt_base_getindexedmodel(scratch, 0);
    zt_model_insertskin(scratch, model, zt_entitybody());
    for (const auto& [name, frames] : animations) {
        zt_tscn3d* animation = zt_entitybody();
        for (int32_t o = 0; o < animation->nbobj3d; o++)
            for (int32_t k = 0; k < frames; k++) {
                const zt_teng3dquatern key = {float(k), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
                zt_tobj3d* object = zt_scn3d_getindexedobj3d(animation, o);
                zt_obj3d_insertquaternanim(object, object->nbquaternanim, &key);
            }
        zt_scn3d_updatenbmaxanim(animation);
        zt_skin_insertanim(model->skin, animation, name);
        zt_scn3d_free(animation);
    }
    zt_model_save(model, path);
    zt_base_free(scratch);
}

class ZtEntityTest : public ZtCameraTest
{
protected:
    void SetUp() override
    {
        ZtCameraTest::SetUp();
        HFEntity::mActorId = 0;
    }

    static std::string Line(const std::string& key, const std::string& value)
    {
        return "\"" + key + "\", \"" + value + "\", \"\"\n";
    }

    static zt_tscn3d* Body() { return zt_entitybody(); }

    // The folder of a file to be written on the disc.
    void MakeFolder(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(disc.path()) /
                                            std::filesystem::path(path).parent_path());
    }

    // A model file whose skin is the body with animations of those names and frame counts.
    void WriteModel(const char* path, std::initializer_list<std::pair<const char*, int>> animations)
    {
        zt_writeanimatedmodel(disc, path, animations);
    }

    void WriteScene(const char* path)
    {
        MakeFolder(path);
        zt_tscn3d* scene = Body();
        zt_scn3d_save(scene, path);
        zt_scn3d_free(scene);
    }

    // The configuration dancer.cfg naming the model path under the key.
    void WriteConfiguration(const std::string& key, const std::string& path, const std::string& more = "")
    {
        disc.write("dancer.cfg", Line("Name", "Dancer") + Line(key, path) + more);
    }

    // An entity of a model with the animations "walk" (4 frames), "jump" (3) and "bow" (2),
    // started as the mini-game starts it.
    HNEntity* Dancer()
    {
        WriteModel("dancer_wii.mdl", {{"walk", 4}, {"jump", 3}, {"bow", 2}});
        WriteConfiguration("Model", "dancer.mdl");
        HNEntity* entity = HNEntity::Create("dancer.cfg", nullptr, -1);
        entity->InitActor();
        return entity;
    }

    zt_tactor* ActorRecord(const char* name) const
    {
        zt_actor* actor = game->mBase->getnamedactor(name);
        return actor != nullptr ? actor->getbaseclass() : nullptr;
    }
};
