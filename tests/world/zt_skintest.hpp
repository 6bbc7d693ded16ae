// Fixture of the skin tests: an engine foundation with a system field and a welding size of 1, a
// world, builders of scenes of boxes with keys whose x position tells the frame, and
// a check that the test leaves no engine block behind.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_testenv.hpp"

class ZtSkinTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
        world = zt_world3d_new("world");
        for (int k = 0; k < 9; k += 4)
            world->matrix[k] = 1.0f;
    }

    void TearDown() override
    {
        zt_world3d_free(world);
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // A scene with one box (8 points, 6 faces) per name, box i centred at x = i * spacing.
    static zt_tscn3d* boxes(std::initializer_list<const char*> names, float spacing = 10.0f, float half = 1.0f)
    {
        zt_tscn3d* scene = zt_scn3d_new();
        float x = 0.0f;
        for (const char* name : names) {
            zt_scn3d_createbox(scene, name, 0, 7, 255, 200, 200, 200, x, 0.0f, 0.0f, half, half, half);
            x += spacing;
        }
        return scene;
    }

    // Appends frames keys to the object; key k stands at x = first + k.
    static void addkeys(zt_tscn3d* scene, int32_t obj, int32_t frames, float first = 0.0f)
    {
        zt_tobj3d* o = zt_scn3d_getindexedobj3d(scene, obj);
        for (int32_t k = 0; k < frames; k++) {
            const zt_teng3dquatern key = {first + float(k), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
            zt_obj3d_insertquaternanim(o, o->nbquaternanim, &key);
        }
        zt_scn3d_updatenbmaxanim(scene);
    }

    // An animation scene: one object of that name with frames keys from first.
    static zt_tscn3d* animation(const char* name, int32_t frames, float first = 0.0f)
    {
        zt_tscn3d* scene = boxes({name});
        addkeys(scene, 0, frames, first);
        return scene;
    }

    // A skin whose level 0 is the scene of boxes of those names, quaternion speed 256.
    zt_tskin* skinof(std::initializer_list<const char*> names)
    {
        zt_tskin* skin = zt_skin_new();
        zt_skin_setscn3d(world, skin, boxes(names));
        skin->scn3d[0]->quaternspeed = 256;
        return skin;
    }

    // Appends an animation of that many frames to every object named in names.
    static void addanim(zt_tskin* skin, const char* anim, std::initializer_list<const char*> names, int32_t frames,
                        float first = 0.0f)
    {
        zt_tscn3d* scene = boxes(names);
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            addkeys(scene, i, frames, first);
        zt_skin_insertanim(skin, scene, anim);
        zt_scn3d_free(scene);
    }

    static std::string name(const zt_tscn3d* scene, int32_t obj) { return scene->obj3d[obj].name; }

    zt_tworld3d* world = nullptr;

private:
    int mBlocks = 0;
};
