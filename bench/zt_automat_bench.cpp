// Automata chasing along a path-finding graph: 64 automaton-driven actors on one side of a grid
// of 10 x 10 nodes 200 units apart (linked both ways to their right and lower neighbours) hunt
// one target actor in the far corner, walking from node to node by the next-hop table with
// 16-millisecond frames. One iteration is one frame of every automaton (zt_automat_manage, as
// the level base runs it: contacts with the other 63, target bookkeeping, the graph states, the
// group animation, inertia and the 2D collision step). An automaton that reaches the target's
// node is planned again from its start, so that all 64 keep chasing on the graph; the replanning
// is counted in the frame. Counter: time per automaton per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/zt_scn3dbench.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {

constexpr int kSide = 10;
constexpr float kSpacing = 200.0f;
constexpr int kHunters = 64;
constexpr float kFrame = 16.0f;

struct tchase
{
    zt_tbase* base = nullptr;
    zt_tpathfind* graph = nullptr;
    std::vector<zt_tautomat*> hunters;
    std::vector<std::vector<float>> start;
};

void start()
{
    static bool started = [] {
        zt_scn3dbench_start();
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "100", "int1");
        return true;
    }();
    (void)started;
}

zt_tpathfind* grid()
{
    zt_tpathfind* graph = zt_pathfind_new();
    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++) {
            zt_pathfind_insertnode(graph);
            const int32_t n = r * kSide + c;
            zt_pathfind_setnodepos(graph, n, float(c) * kSpacing, 0.0f, float(r) * kSpacing);
            zt_pathfind_setnoderadius(graph, n, 40.0f);
            for (int32_t m : {c > 0 ? n - 1 : -1, r > 0 ? n - kSide : -1})
                if (m >= 0) {
                    zt_pathfind_linknode(graph, n, m, 20.0f);
                    zt_pathfind_linknode(graph, m, n, 20.0f);
                }
        }
    zt_pathfind_buildway(graph);
    return graph;
}

// Puts the hunter back at its start, planned towards the target's node.
void replan(tchase& chase, size_t k)
{
    zt_tautomat* a = chase.hunters[k];
    const std::vector<float>& p = chase.start[k];
    zt_actor_setpos(a->actor, p[0], p[1], p[2]);
    zt_actor_resetpos(a->actor);
    a->inertia[0] = a->inertia[1] = 0.0f;
    const zt_tactor* t = a->target->actor;
    const float goal[3] = {t->pos[0], t->pos[1], t->pos[2]};
    zt_automat_planpath(a, chase.graph, p.data(), goal, 1e9f);
    a->state = ZT_AUTOMAT_STATETURNRUNPATHFIND;
}

tchase build()
{
    tchase chase;
    chase.base = zt_base_new();
    main_tbase = chase.base;
    chase.graph = grid();
    zt_base_insertmodel(chase.base, "hunter");
    const float far = float(kSide - 1) * kSpacing;
    zt_base_insertactor(chase.base, "prey", 0, far, 0.0f, far, 0, 0, 0);
    for (int k = 0; k < kHunters; k++) {
        const float x = float(k % 8) * 25.0f, z = float(k / 8) * 25.0f;
        zt_base_insertactor(chase.base, ("hunter" + std::to_string(k)).c_str(), 0, x, 0.0f, z, 0, 0, 0);
        chase.start.push_back({x, 0.0f, z});
    }
    zt_base_relinkactors(chase.base);
    for (int32_t i = 0; i < chase.base->nbactor; i++) {
        zt_tactor* actor = &chase.base->actor[i];
        zt_actor_setfirstpos(actor, actor->firstpos[0], actor->firstpos[1], actor->firstpos[2]);
        zt_actor_resetpos(actor);
        zt_actor_setcolcylinder(actor, 100.0f, 10.0f);
        actor->colcylinderid = 1;
        actor->flag |= ZT_ACTOR_FLAGDISPLAY;
        zt_tautomat* a = zt_automat_new();
        zt_automat_setptractor(a, actor);
        if (i == 0)
            continue;
        zt_automat_enable(a);
        a->target = chase.base->actor[0].automat;
        a->pathfind = chase.graph;
        a->speedwalk = 1.0f;
        a->speedrot = 100.0f;
        a->distancetargetdetectmax = 1.0f; // never sees the prey: keeps to the graph
        chase.hunters.push_back(a);
        replan(chase, chase.hunters.size() - 1);
    }
    return chase;
}

void destroy(tchase& chase)
{
    for (int32_t i = 0; i < chase.base->nbactor; i++)
        zt_automat_free(chase.base->actor[i].automat);
    zt_pathfind_free(chase.graph);
    main_tbase = nullptr;
    zt_base_free(chase.base);
}

void BM_AutomataChaseOnAGraph(benchmark::State& state)
{
    start();
    zt_sys_forcetimer(kFrame);
    zt_sys_initrandom(1);
    tchase chase = build();
    int64_t replans = 0;
    for (auto _ : state) {
        for (zt_tautomat* a : chase.hunters) {
            std::copy(a->actor->pos, a->actor->pos + 3, a->actor->lastpos);
            zt_automat_manage(a);
        }
        for (size_t k = 0; k < chase.hunters.size(); k++) {
            const int32_t s = chase.hunters[k]->state;
            if (s != ZT_AUTOMAT_STATERUNPATHFIND && s != ZT_AUTOMAT_STATETURNRUNPATHFIND) {
                replan(chase, k);
                replans++;
            }
        }
    }
    state.counters["per_automaton"] = benchmark::Counter(double(state.iterations()) * kHunters,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["replans_per_frame"] = double(replans) / double(std::max<int64_t>(state.iterations(), 1));
    destroy(chase);
    zt_sys_forcetimer(0.0f);
}
BENCHMARK(BM_AutomataChaseOnAGraph)->Unit(benchmark::kMicrosecond);

} // namespace
