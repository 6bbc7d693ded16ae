// Fixture of the automaton tests: the base test's empty base made the running level, a fixed
// random seed and frame time, models whose custom skin answers 100 animations (so that group
// members reach the actor), builders of actors, automata and solid event boxes, and the release
// of every automaton and family the test made.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

class ZtAutomatTest : public ZtBaseTest
{
protected:
    static constexpr int kAnims = 100;
    static constexpr float kFrame = 16.0f;

    void SetUp() override
    {
        ZtBaseTest::SetUp();
        main_tbase = base;
        ptr_tglobalautomat->messageid = 0;
        zt_sys_initrandom(4321);
        zt_sys_forcetimer(kFrame);
        mHook = zt_plugin_callbackinsert("zt_skin_getnbanimcb", nbanim);
        for (int k = 0; k < 9; k += 4)
            base->world3d->matrix[k] = 1.0f;
    }

    void TearDown() override
    {
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_automat_free(base->actor[i].automat);
        zt_automat_freefamily();
        ptr_tglobalautomat->messageid = 0;
        zt_sys_forcetimer(0.0f);
        zt_plugin_callbackdelete(mHook);
        main_tbase = nullptr;
        ZtBaseTest::TearDown();
    }

    static int nbanim(zt_tvekcontainer*, zt_tplugin*) { return kAnims; }

    // A model whose groups are named as given, group k holding the animations 2k and 2k + 1.
    int32_t addmodel(std::initializer_list<const char*> groups)
    {
        zt_base_insertmodel(base, "model");
        zt_tmodel* model = &base->model[base->nbmodel - 1];
        model->customskin = model;
        int32_t k = 0;
        for (const char* name : groups) {
            zt_model_insertgroupanim(model, name, 2 * k);
            zt_model_insertgroupanim(model, name, 2 * k + 1);
            k++;
        }
        return base->nbmodel - 1;
    }

    // A shown actor of that model at (x, y, z) with heading ay, collision id 1, a cylinder of
    // height 100 and radius 10, standing still. Place every actor before making automata: the
    // actor array moves when it grows.
    zt_tactor* addactor(int32_t model, float x, float y, float z, int32_t ay = 0)
    {
        zt_base_insertactor(base, "actor", model, x, y, z, 0, ay, 0);
        zt_base_relinkactors(base);
        zt_tactor* actor = &base->actor[base->nbactor - 1];
        zt_actor_setfirstpos(actor, x, y, z);
        zt_actor_setfirstang(actor, 0, ay, 0);
        std::copy(actor->pos, actor->pos + 3, actor->lastpos);
        std::copy(actor->pos, actor->pos + 3, actor->colpos);
        zt_actor_setcolcylinder(actor, 100.0f, 10.0f);
        actor->colcylinderid = 1;
        actor->flag |= ZT_ACTOR_FLAGDISPLAY;
        return actor;
    }

    // An enabled automaton bound to the actor.
    static zt_tautomat* automate(zt_tactor* actor)
    {
        zt_tautomat* a = zt_automat_new();
        zt_automat_setptractor(a, actor);
        zt_automat_enable(a);
        return a;
    }

    // A solid event box of half sizes (sx, sy, sz) centred on (x, y, z), colliding with id 1.
    zt_teventbox* addbox(float x, float y, float z, float sx, float sy, float sz)
    {
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setfirstpos(box, x, y, z);
        zt_eventbox_setsize(box, sx, sy, sz);
        zt_eventbox_enable(box);
        zt_eventbox_setcollisionid(box, 1);
        zt_base_inserteventbox(base, box);
        return box;
    }

    // The frame as the base runs it: the positions of the frame start, then the automaton.
    static void frame(zt_tautomat* a)
    {
        std::copy(a->actor->pos, a->actor->pos + 3, a->actor->lastpos);
        zt_automat_manage(a);
    }

private:
    zt_tplugincallback* mHook = nullptr;
};
