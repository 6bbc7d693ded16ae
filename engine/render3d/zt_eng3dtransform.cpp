/*
 * Runs transform jobs over arrays of three-float points. One template holds the loop, and its KIND
 * bits select at compile time which steps a public function performs, in the fixed order rotate,
 * translate, blend, project. Blending reads what an earlier call left in the 3D destination, so
 * that array carries state from call to call. Morphing has a loop of its own, and script bindings
 * hand their job argument straight to the public functions.
 */
#include "engine/render3d/zt_eng3dtransform.hpp"

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3dtransform.cpp";

// What a kind of job does to each point: rotate by the matrix, add the translation, blend with
// the previous destination, project into the 2D destination.
constexpr int kRotate = 1;
constexpr int kTranslate = 2;
constexpr int kBlend = 4;
constexpr int kProject = 8;

// From 10 to 20 with f 0.25 this gives 12.5; an f of 0 keeps the previous value.
float blend(float previous, float next, float f) { return previous + f * (next - previous); }

// One pass over the point arrays; the job's fields are read once, before it.
template <int KIND>
int transform(zt_tdrivertransform* job)
{
    constexpr bool rotate = (KIND & kRotate) != 0, translate = (KIND & kTranslate) != 0;
    constexpr bool blended = (KIND & kBlend) != 0, project = (KIND & kProject) != 0;
    // Only pointers that the kind uses are tested, so a job without rotation may have a null
    // matrix. The result is 0 here too, as after a full pass.
    if (job == nullptr || job->source == nullptr || job->destination3d == nullptr ||
        (rotate && job->matrix == nullptr) || (project && job->destination2d == nullptr))
        return 0;
    // The copy keeps the matrix fixed for the whole pass; the zero matrix of the other kinds is
    // not used.
    const zt_teng3dmatrix m = rotate ? *job->matrix : zt_teng3dmatrix{};
    const float tx = job->tx, ty = job->ty, tz = job->tz, f = job->blend;
    // The scale comes from the shared pipeline state, the centre from the job.
    const float cx = job->centerx, cy = job->centery, scale = ptr_teng3d.projectionscale;
    const float* p = job->source;
    float* d = job->destination3d;
    float* s = job->destination2d;
    // Each point is read in full before it is written, so source and 3D destination may be the
    // same array. A count of 0 or less does nothing.
    for (int32_t i = 0; i < job->count; i++, p += 3, d += 3) {
        float x = p[0], y = p[1], z = p[2];
        if constexpr (rotate) {
            // x, y and z must keep their old values until the third row is computed, hence the two
            // temporaries.
            const float rx = zt_eng3d_matrixrow(m, 0, x, y, z), ry = zt_eng3d_matrixrow(m, 1, x, y, z);
            z = zt_eng3d_matrixrow(m, 2, x, y, z);
            x = rx;
            y = ry;
        }
        if constexpr (translate) {
            x += tx;
            y += ty;
            z += tz;
        }
        // The destination must hold valid points before the first blended call. Repeated calls
        // close in on the target: from 0 towards 8 with f 0.25 come 2, then 3.5.
        if constexpr (blended) {
            x = blend(d[0], x, f);
            y = blend(d[1], y, f);
            z = blend(d[2], z, f);
        }
        // Stored before projection, so the next blend starts from unprojected coordinates.
        d[0] = x;
        d[1] = y;
        d[2] = z;
        if constexpr (project) {
            const float k = zt_eng3d_projectionfactor(z, scale);
            s[0] = x * k + cx;
            s[1] = y * k + cy;
            // The third value is the depth, neither scaled nor centred.
            s[2] = z;
            s += 3;
        }
    }
    return 0;
}

zt_tdrivertransform* jobargument(int line) { return zt_vek_requiredargument<zt_tdrivertransform>(0, kFile, line); }

int zt_geng3d_rotatepts2d() { return zt_eng3d_rotatepts2d(jobargument(__LINE__)); }
int zt_geng3d_rotateblendpts2d() { return zt_eng3d_rotateblendpts2d(jobargument(__LINE__)); }
int zt_geng3d_rotatepts2dfix() { return zt_eng3d_rotatepts2dfix(jobargument(__LINE__)); }
int zt_geng3d_rotateblendpts2dfix() { return zt_eng3d_rotateblendpts2dfix(jobargument(__LINE__)); }
int zt_geng3d_rotatepts3d() { return zt_eng3d_rotatepts3d(jobargument(__LINE__)); }
int zt_geng3d_rotatepts3dfix() { return zt_eng3d_rotatepts3dfix(jobargument(__LINE__)); }
int zt_geng3d_rotateblendpts3d() { return zt_eng3d_rotateblendpts3d(jobargument(__LINE__)); }
int zt_geng3d_rotateblendpts3dfix() { return zt_eng3d_rotateblendpts3dfix(jobargument(__LINE__)); }
int zt_geng3d_rotatenorm3d() { return zt_eng3d_rotatenorm3d(jobargument(__LINE__)); }
int zt_geng3d_rotateblendnorm3d() { return zt_eng3d_rotateblendnorm3d(jobargument(__LINE__)); }
int zt_geng3d_morph3d() { return zt_eng3d_morph3d(jobargument(__LINE__)); }
} // namespace

int zt_eng3d_rotatepts2d(zt_tdrivertransform* job) { return transform<kRotate | kTranslate | kProject>(job); }

int zt_eng3d_rotateblendpts2d(zt_tdrivertransform* job)
{
    return transform<kRotate | kTranslate | kBlend | kProject>(job);
}

int zt_eng3d_rotatepts2dfix(zt_tdrivertransform* job) { return transform<kTranslate | kProject>(job); }

int zt_eng3d_rotateblendpts2dfix(zt_tdrivertransform* job) { return transform<kTranslate | kBlend | kProject>(job); }

int zt_eng3d_rotatepts3d(zt_tdrivertransform* job) { return transform<kRotate | kTranslate>(job); }

int zt_eng3d_rotatepts3dfix(zt_tdrivertransform* job) { return transform<kTranslate>(job); }

int zt_eng3d_rotateblendpts3d(zt_tdrivertransform* job) { return transform<kRotate | kTranslate | kBlend>(job); }

int zt_eng3d_rotateblendpts3dfix(zt_tdrivertransform* job) { return transform<kTranslate | kBlend>(job); }

// No translation: a direction does not change when its object moves.
int zt_eng3d_rotatenorm3d(zt_tdrivertransform* job) { return transform<kRotate>(job); }

int zt_eng3d_rotateblendnorm3d(zt_tdrivertransform* job) { return transform<kRotate | kBlend>(job); }

// The morph kind reuses the fields: source receives frame A + m (frame B - A), A in destination
// 3D, B in destination 2D and m in the projection field.
int zt_eng3d_morph3d(zt_tdrivertransform* job)
{
    if (job == nullptr || job->source == nullptr || job->destination3d == nullptr || job->destination2d == nullptr)
        return 0;
    const float m = job->projection;
    const float* a = job->destination3d;
    const float* b = job->destination2d;
    float* out = job->source;
    // The 64-bit product matters from 715827883 points on, where three times the count no longer
    // fits 32 bits.
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(job->count); i++)
        out[i] = blend(a[i], b[i], m);
    return 0;
}

int zt_eng3dtransform_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_rotatepts2d", zt_geng3d_rotatepts2d},
        {"zt_eng3d_rotateblendpts2d", zt_geng3d_rotateblendpts2d},
        {"zt_eng3d_rotatepts2dfix", zt_geng3d_rotatepts2dfix},
        {"zt_eng3d_rotateblendpts2dfix", zt_geng3d_rotateblendpts2dfix},
        {"zt_eng3d_rotatepts3d", zt_geng3d_rotatepts3d},
        {"zt_eng3d_rotatepts3dfix", zt_geng3d_rotatepts3dfix},
        {"zt_eng3d_rotateblendpts3d", zt_geng3d_rotateblendpts3d},
        {"zt_eng3d_rotateblendpts3dfix", zt_geng3d_rotateblendpts3dfix},
        {"zt_eng3d_rotatenorm3d", zt_geng3d_rotatenorm3d},
        {"zt_eng3d_rotateblendnorm3d", zt_geng3d_rotateblendnorm3d},
        {"zt_eng3d_morph3d", zt_geng3d_morph3d},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
