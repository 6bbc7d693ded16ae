#include "engine/render3d/zt_eng3d.hpp"

zt_teng3d ptr_teng3d;

namespace {
// How a job forms its point: rotated and translated, translated only (sprites), or rotated only
// (normals).
enum class kind
{
    rotate,
    fix,
    normal
};

struct point
{
    float x, y, z;
};

point compute(const zt_tdrivertransform& job, const float* p, kind k)
{
    if (k == kind::fix)
        return {p[0] + job.translationx, p[1] + job.translationy, p[2] + job.translationz};
    const float* m = job.matrix->m;
    point q{p[2] * m[2] + (p[0] * m[0] + p[1] * m[1]), p[2] * m[5] + (p[0] * m[3] + p[1] * m[4]),
            p[2] * m[8] + (p[0] * m[6] + p[1] * m[7])};
    if (k == kind::rotate) {
        q.x += job.translationx;
        q.y += job.translationy;
        q.z += job.translationz;
    }
    return q;
}

// Points nearer than depth 1, and those behind the viewer, are projected as at depth 1 and keep
// their true depth.
void project(const zt_tdrivertransform& job, const float* q, float* out)
{
    float depth = q[2] > 1.0f ? q[2] : 1.0f;
    float k = 1.0f / (depth * ptr_teng3d.projectionscale);
    out[0] = q[0] * k + job.centrex;
    out[1] = q[1] * k + job.centrey;
    out[2] = q[2];
}

// One pass over the job's points: the new point, blended over the previous destination when
// asked, then projected for the 2D kinds.
int transform(zt_tdrivertransform* job, kind k, bool blend, bool projected)
{
    for (int32_t i = 0; i < job->count; i++) {
        point q = compute(*job, job->source + 3 * i, k);
        float* d = job->destination3d + 3 * i;
        if (blend) {
            float f = job->blend;
            d[0] = d[0] + f * (q.x - d[0]);
            d[1] = d[1] + f * (q.y - d[1]);
            d[2] = d[2] + f * (q.z - d[2]);
        } else {
            d[0] = q.x;
            d[1] = q.y;
            d[2] = q.z;
        }
        if (projected)
            project(*job, d, job->destination2d + 3 * i);
    }
    return 0;
}
} // namespace

int zt_eng3d_rotatepts2d(zt_tdrivertransform* job) { return transform(job, kind::rotate, false, true); }
int zt_eng3d_rotateblendpts2d(zt_tdrivertransform* job) { return transform(job, kind::rotate, true, true); }
int zt_eng3d_rotatepts2dfix(zt_tdrivertransform* job) { return transform(job, kind::fix, false, true); }
int zt_eng3d_rotateblendpts2dfix(zt_tdrivertransform* job) { return transform(job, kind::fix, true, true); }
int zt_eng3d_rotatepts3d(zt_tdrivertransform* job) { return transform(job, kind::rotate, false, false); }
int zt_eng3d_rotatepts3dfix(zt_tdrivertransform* job) { return transform(job, kind::fix, false, false); }
int zt_eng3d_rotateblendpts3d(zt_tdrivertransform* job) { return transform(job, kind::rotate, true, false); }
int zt_eng3d_rotateblendpts3dfix(zt_tdrivertransform* job) { return transform(job, kind::fix, true, false); }
int zt_eng3d_rotatenorm3d(zt_tdrivertransform* job) { return transform(job, kind::normal, false, false); }
int zt_eng3d_rotateblendnorm3d(zt_tdrivertransform* job) { return transform(job, kind::normal, true, false); }

int zt_eng3d_morph3d(zt_tdrivertransform* job)
{
    const float m = job->projectionscale;
    for (int32_t i = 0; i < 3 * job->count; i++) {
        float a = job->destination3d[i];
        job->source[i] = a + m * (job->destination2d[i] - a);
    }
    return 0;
}
