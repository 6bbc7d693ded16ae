// The 3D math library's hot paths beside glm doing the same arithmetic in single precision: the
// point-transform jobs over a mesh of 4,096 points (rotate and translate, rotate and project,
// translate only, morph), 3x3 matrix products, quaternion to matrix, and the table sine beside
// sinf.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render3d/zt_eng3d.hpp"

namespace {

constexpr int kPoints = 4096;

std::vector<float> points()
{
    std::vector<float> p(3 * kPoints);
    for (int i = 0; i < 3 * kPoints; i++)
        p[i] = static_cast<float>((i * 37) % 201 - 100) * 0.05f;
    return p;
}

// A job over the mesh with a turned matrix, a translation and the projection of a 640 x 528
// view.
struct meshjob
{
    std::vector<float> source = points();
    std::vector<float> dest3d = std::vector<float>(3 * kPoints);
    std::vector<float> dest2d = std::vector<float>(3 * kPoints);
    zt_teng3dmatrix matrix;
    // Holds raw pointers into this object's own vectors and matrix, so a copied meshjob would
    // still point at the original's buffers.
    zt_tdrivertransform job = {};
    meshjob()
    {
        // This is global engine state and stays set after the mesh is gone. glm_rotatepts2d
        // repeats the value as its local scale, so change the two together.
        ptr_teng3d.projectionscale = 2.0f / 528.0f;
        zt_eng3d_angletomatrixyzx(&matrix, 300, 1200, -500);
        // The values follow the field order of zt_tdrivertransform. The translation 1, 2, 40 and
        // the centre 320, 264 are written out again on the glm side and must match for both to do
        // the same work.
        job = {source.data(), dest3d.data(), dest2d.data(), &matrix, kPoints, 1.0f, 2.0f,
               40.0f,         320.0f,        264.0f,        1.0f,    0.5f,    0.25f};
    }
};

// The same mesh as glm vectors.
struct glmmesh
{
    std::vector<glm::vec3> source;
    std::vector<glm::vec3> dest3d = std::vector<glm::vec3>(kPoints);
    std::vector<glm::vec3> dest2d = std::vector<glm::vec3>(kPoints);
    glm::mat3 matrix;
    glm::vec3 translation = {1.0f, 2.0f, 40.0f};
    glmmesh()
    {
        const std::vector<float> p = points();
        for (int i = 0; i < kPoints; i++)
            source.emplace_back(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        zt_teng3dmatrix m;
        // The same angles as in meshjob, built by the engine's own function, so both sides turn
        // the points by the same matrix.
        zt_eng3d_angletomatrixyzx(&m, 300, 1200, -500);
        // glm is column-major: column c holds the engine's column c.
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                matrix[c][r] = m.m[r * 3 + c];
    }
};

void countpoints(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

// The job is a template argument, so each instantiation is a benchmark of its own calling a
// function fixed at compile time. Building the mesh stays outside the timed loop.
template <int (*JOB)(zt_tdrivertransform*)>
void engine_job(benchmark::State& state)
{
    meshjob mesh;
    for (auto _ : state) {
        JOB(&mesh.job);
        // Makes the compiler treat the written points as read, so it cannot drop the stores of a
        // result nobody uses.
        benchmark::ClobberMemory();
    }
    countpoints(state);
}

void glm_rotatepts3d(benchmark::State& state)
{
    glmmesh mesh;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; i++)
            mesh.dest3d[i] = mesh.matrix * mesh.source[i] + mesh.translation;
        benchmark::ClobberMemory();
    }
    countpoints(state);
}

void glm_rotatepts2d(benchmark::State& state)
{
    glmmesh mesh;
    const float scale = 2.0f / 528.0f;
    const glm::vec2 centre = {320.0f, 264.0f};
    for (auto _ : state) {
        for (int i = 0; i < kPoints; i++) {
            const glm::vec3 q = mesh.matrix * mesh.source[i] + mesh.translation;
            mesh.dest3d[i] = q;
            // The depth is held at 1 or more, which rules out a division by zero. At z = 40, k = 1
            // / (40 * 2 / 528) = 6.6, so x = 5 lands at 320 + 33 = 353.
            const float k = 1.0f / (glm::max(q.z, 1.0f) * scale);
            // The third component keeps the unprojected depth beside the screen position.
            mesh.dest2d[i] = glm::vec3(glm::vec2(q) * k + centre, q.z);
        }
        benchmark::ClobberMemory();
    }
    countpoints(state);
}

void glm_rotatepts3dfix(benchmark::State& state)
{
    glmmesh mesh;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; i++)
            mesh.dest3d[i] = mesh.source[i] + mesh.translation;
        benchmark::ClobberMemory();
    }
    countpoints(state);
}

void glm_morph3d(benchmark::State& state)
{
    glmmesh mesh;
    for (auto _ : state) {
        // The roles turn round here: source is the output, blended halfway between dest3d and
        // dest2d, so ends of 2 and 6 would give 4.
        for (int i = 0; i < kPoints; i++)
            mesh.source[i] = mesh.dest3d[i] + 0.5f * (mesh.dest2d[i] - mesh.dest3d[i]);
        benchmark::ClobberMemory();
    }
    countpoints(state);
}

// 3x3 products chained 64 at a time.
constexpr int kChain = 64;

void engine_mulmatrix(benchmark::State& state)
{
    zt_teng3dmatrix a, b, d;
    zt_eng3d_angletomatrixzxy(&a, 100, 200, 300);
    zt_eng3d_angletomatrixzxy(&b, -50, 70, 10);
    for (auto _ : state) {
        for (int i = 0; i < kChain; i++) {
            zt_eng3d_mulmatrix(&a, &b, &d);
            benchmark::DoNotOptimize(d);
            // Feeding one element back makes each product depend on the one before, so the
            // compiler cannot compute it once and reuse it.
            a.m[0] = d.m[0];
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChain);
}

void glm_mulmatrix(benchmark::State& state)
{
    // A single scalar fills only the diagonal, so b halves whatever it multiplies: a[0][0] goes 1,
    // 0.5, 0.25 through the feedback below.
    glm::mat3 a(1.0f), b(0.5f), d;
    for (auto _ : state) {
        for (int i = 0; i < kChain; i++) {
            d = b * a;
            benchmark::DoNotOptimize(d);
            a[0][0] = d[0][0];
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChain);
}

void engine_quaterntomatrix(benchmark::State& state)
{
    zt_teng3dquatern key = {};
    zt_eng3d_angletoquatern(&key, 300, 1200, -500);
    zt_teng3dmatrix m;
    for (auto _ : state) {
        for (int i = 0; i < kChain; i++) {
            zt_eng3d_quaterntomatrix(&key, &m);
            benchmark::DoNotOptimize(m);
            // The same kind of feedback as in the matrix chain: the next conversion needs this
            // one's last element, the one glm calls m[2][2].
            key.rx = m.m[8] * 0.25f;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChain);
}

void glm_quaterntomatrix(benchmark::State& state)
{
    // The constructor takes w first, so x is 0.1 and y is 0.3. The first m[2][2] is 1 - 2 * (0.01
    // + 0.09) = 0.8, which makes the next x 0.2.
    glm::quat q(0.9f, 0.1f, 0.3f, -0.2f);
    glm::mat3 m;
    for (auto _ : state) {
        for (int i = 0; i < kChain; i++) {
            m = glm::mat3_cast(q);
            benchmark::DoNotOptimize(m);
            q.x = m[2][2] * 0.25f;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChain);
}

// Sines of 8,192 angles: table reads beside the C library.
void engine_sine(benchmark::State& state)
{
    std::vector<float> out(ZT_ENG3D_ANGLES);
    for (auto _ : state) {
        // The step of 3 takes the angle up to 24573, almost three full turns, so the lookup is
        // also timed on angles beyond one turn.
        for (int a = 0; a < ZT_ENG3D_ANGLES; a++)
            out[a] = zt_eng3d_getfsin(a * 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ZT_ENG3D_ANGLES);
}

void libc_sinf(benchmark::State& state)
{
    std::vector<float> out(ZT_ENG3D_ANGLES);
    for (auto _ : state) {
        for (int a = 0; a < ZT_ENG3D_ANGLES; a++)
            out[a] = std::sin(static_cast<float>(a * 3) * (6.2831855f / 8192.0f));
        // The factor turns 8192 units a turn into radians. At a = 6144 the angle is 18432, two
        // turns and a quarter, whose sine is 1.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ZT_ENG3D_ANGLES);
}

} // namespace

// Each engine job is registered just ahead of its glm counterpart, so the pairs stand together in
// the results; Name replaces the template spelling with a short label.
BENCHMARK(engine_job<zt_eng3d_rotatepts3d>)->Name("engine_rotatepts3d");
BENCHMARK(glm_rotatepts3d);
BENCHMARK(engine_job<zt_eng3d_rotatepts2d>)->Name("engine_rotatepts2d");
BENCHMARK(glm_rotatepts2d);
BENCHMARK(engine_job<zt_eng3d_rotatepts3dfix>)->Name("engine_rotatepts3dfix");
BENCHMARK(glm_rotatepts3dfix);
BENCHMARK(engine_job<zt_eng3d_morph3d>)->Name("engine_morph3d");
BENCHMARK(glm_morph3d);
BENCHMARK(engine_mulmatrix);
BENCHMARK(glm_mulmatrix);
BENCHMARK(engine_quaterntomatrix);
BENCHMARK(glm_quaterntomatrix);
BENCHMARK(engine_sine);
BENCHMARK(libc_sinf);
