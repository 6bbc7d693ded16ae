// Skin processing in points per second: an animated model of eight spheres chained along x, each
// welded to its neighbours, posed in world space (mode 0) and drawn (mode 2), with and without a
// blend between two counters; beside glm doing the same per-object work, a 3x3 matrix and an
// offset applied to every point (and for the blend a mix with the pose before).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int kSpheres = 8;
constexpr int kSegments = 24;
constexpr uint32_t kCounter = 3u << 15; // half way between frames 1 and 2 at one frame per 65536
constexpr uint32_t kBlendCounter = 1u << 14;

// The world, its camera ten units before the chain, and the skin, made once.
struct tmodel
{
    zt_tworld3d* world = nullptr;
    zt_tskin* skin = nullptr;
    int64_t points = 0;
};

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(size_t(kWidth) * kHeight);
    return pixels;
}

tmodel& model()
{
    static tmodel m = [] {
        zt_scn3dbench_start();
        zt_renderbench_install(screen().data(), kWidth, kHeight, 65536);
        tmodel made;
        made.world = zt_world3d_new("bench");
        for (int k = 0; k < 9; k += 4)
            made.world->matrix[k] = 1.0f;
        made.world->camerapos[2] = -60.0f;
        zt_tscn3d* scene = zt_scn3d_new();
        for (int i = 0; i < kSpheres; i++) {
            char name[] = "weld0_link0";
            name[10] = char('0' + i);
            zt_scn3d_createsphere(scene, name, kSegments, 0, 7, 255, 200, 200, 200, 4.0f * float(i) - 14.0f, 0, 0,
                                  2.0f);
        }
        // Neighbours touch: a welding size of an eighth of the radius links the points around the
        // contact.
        made.skin = zt_skin_new();
        const float weldingsize = zt_eng3d_getweldingsize();
        zt_eng3d_setweldingsize(0.25f);
        zt_skin_setscn3d(made.world, made.skin, scene);
        zt_eng3d_setweldingsize(weldingsize);
        zt_tscn3d* anim = zt_scn3d_copy(made.skin->scn3d[0]);
        for (int32_t i = 0; i < anim->nbobj3d; i++)
            for (int k = 0; k < 4; k++) {
                const zt_teng3dquatern key = {anim->obj3d[i].pos[0], 0.2f * float(k), 0, 0, 0.1f * float(k), 0, 1};
                zt_obj3d_insertquaternanim(&anim->obj3d[i], k, &key);
            }
        zt_scn3d_updatenbmaxanim(anim);
        zt_skin_insertanim(made.skin, anim, "wave");
        zt_scn3d_free(anim);
        made.skin->scn3d[0]->flag |= ZT_SCN3D_WORLDMATRIX;
        made.skin->scn3d[0]->quaternspeed = 65536;
        for (int32_t i = 0; i < made.skin->scn3d[0]->nbobj3d; i++)
            made.points += made.skin->scn3d[0]->obj3d[i].nbpoint;
        return made;
    }();
    return m;
}

void process(const tmodel& m, float blend, int32_t mode)
{
    zt_skin_process(m.skin, m.world, 0, 0.0f, 0.0f, 0.0f, 100, 300, 0, nullptr, nullptr, 0, nullptr, kCounter,
                    kBlendCounter, blend, mode);
}

void engine_mode0(benchmark::State& state)
{
    const tmodel& m = model();
    const float blend = float(state.range(0)) / 100.0f;
    for (auto _ : state) {
        process(m, blend, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * m.points);
    double links = 0;
    for (int32_t i = 0; i < zt_skin_getnbweld(m.skin, 0); i++)
        links += zt_xarray_getnbcell(m.skin->weld[0][i].vertexlink);
    state.counters["welds"] = double(zt_skin_getnbweld(m.skin, 0));
    state.counters["links"] = links;
}

void engine_mode2(benchmark::State& state)
{
    const tmodel& m = model();
    const float blend = float(state.range(0)) / 100.0f;
    for (auto _ : state) {
        zt_eng3d_begin3d();
        process(m, blend, 2);
        zt_eng3d_end3d();
    }
    state.SetItemsProcessed(state.iterations() * m.points);
}

// The same points as glm meshes: per object its points, a matrix and an offset.
struct tglmobject
{
    std::vector<glm::vec3> source;
    std::vector<glm::vec3> dest;
    glm::mat3 matrix;
    glm::vec3 offset;
};

std::vector<tglmobject>& glmobjects()
{
    static std::vector<tglmobject> objects = [] {
        const tmodel& m = model();
        std::vector<tglmobject> made;
        const zt_tscn3d* scene = m.skin->scn3d[0];
        for (int32_t i = 0; i < scene->nbobj3d; i++) {
            const zt_tobj3d& obj = scene->obj3d[i];
            tglmobject o;
            for (int32_t p = 0; p < obj.nbpoint; p++)
                o.source.emplace_back(obj.pointsrc3d[p].x, obj.pointsrc3d[p].y, obj.pointsrc3d[p].z);
            o.dest.resize(o.source.size());
            zt_teng3dmatrix r;
            zt_eng3d_angletomatrixyzx(&r, 100, 300 + i, 0);
            // glm is column-major: column c holds the engine's column c.
            for (int c = 0; c < 3; c++)
                o.matrix[c] = glm::vec3(r.m[c], r.m[3 + c], r.m[6 + c]);
            o.offset = glm::vec3(obj.pos[0], obj.pos[1], obj.pos[2] + 60.0f);
            made.push_back(o);
        }
        return made;
    }();
    return objects;
}

void glm_transform(benchmark::State& state)
{
    std::vector<tglmobject>& objects = glmobjects();
    const float blend = float(state.range(0)) / 100.0f;
    int64_t points = 0;
    for (const tglmobject& o : objects)
        points += int64_t(o.source.size());
    for (auto _ : state) {
        for (tglmobject& o : objects) {
            for (size_t p = 0; p < o.source.size(); p++) {
                const glm::vec3 posed = o.matrix * o.source[p] + o.offset;
                o.dest[p] = blend < 1.0f ? glm::mix(o.dest[p], posed, blend) : posed;
            }
            benchmark::DoNotOptimize(o.dest.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * points);
}

BENCHMARK(engine_mode0)->Arg(100)->Arg(50);
BENCHMARK(glm_transform)->Arg(100)->Arg(50);
BENCHMARK(engine_mode2)->Arg(100)->Arg(50);

} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("engine_mode0/100", "glm_transform/100");
        r.figure("engine_mode0/50", "glm_transform/50");
        r.figure("engine_mode2/100", "glm_transform/100");
        r.figure("engine_mode2/50", "glm_transform/50");
    });
}
