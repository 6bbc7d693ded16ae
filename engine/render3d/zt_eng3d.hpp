// 3D pipeline: the software point transforms that the platform's transform operations fall back
// on. A mesh object hands a whole array of points at a time to the platform as one transform
// job; a platform without vector hardware of its own calls back into these.
#pragma once
#include <cstdint>

// 3x3 rotation, row-major: cell r * 3 + c holds row r, column c; out = M v.
struct zt_teng3dmatrix
{
    float m[9];
};

// One point-transform job. The arrays are float triples owned by the mesh object. In the morph
// kind source receives the result, destination3d and destination2d are the two key frames and
// projectionscale is the morph factor.
struct zt_tdrivertransform
{
    float* source;
    float* destination3d;
    float* destination2d;
    zt_teng3dmatrix* matrix;
    int32_t count;
    float translationx;
    float translationy;
    float translationz;
    float centrex;
    float centrey;
    float neardepth;
    float projectionscale;
    float blend;
};

// The pipeline's state record. The transforms read its projection scale, the view-space size of
// one pixel at depth 1; the rest of the pipeline's fields join it with the pipeline.
struct zt_teng3d
{
    float projectionscale;
};

extern zt_teng3d ptr_teng3d;

// The jobs: q = M p + t (the fix kinds p + t, the normal kinds M n). The 2D kinds also project q
// at max(depth, 1) with the pipeline's projection scale around the job's centre; the blend kinds
// store d + f (q - d) over the previous destination d. A count below 1 does nothing. Each
// answers 0.
int zt_eng3d_rotatepts2d(zt_tdrivertransform* job);
int zt_eng3d_rotateblendpts2d(zt_tdrivertransform* job);
int zt_eng3d_rotatepts2dfix(zt_tdrivertransform* job);
int zt_eng3d_rotateblendpts2dfix(zt_tdrivertransform* job);
int zt_eng3d_rotatepts3d(zt_tdrivertransform* job);
int zt_eng3d_rotatepts3dfix(zt_tdrivertransform* job);
int zt_eng3d_rotateblendpts3d(zt_tdrivertransform* job);
int zt_eng3d_rotateblendpts3dfix(zt_tdrivertransform* job);
int zt_eng3d_rotatenorm3d(zt_tdrivertransform* job);
int zt_eng3d_rotateblendnorm3d(zt_tdrivertransform* job);
// source = A + m (B - A), A and B the key frames, m the morph factor.
int zt_eng3d_morph3d(zt_tdrivertransform* job);

class zt_eng3d
{
public:
    static int rotatepts2d(zt_tdrivertransform* job) { return zt_eng3d_rotatepts2d(job); }
    static int rotateblendpts2d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts2d(job); }
    static int rotatepts2dfix(zt_tdrivertransform* job) { return zt_eng3d_rotatepts2dfix(job); }
    static int rotateblendpts2dfix(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts2dfix(job); }
    static int rotatepts3d(zt_tdrivertransform* job) { return zt_eng3d_rotatepts3d(job); }
    static int rotatepts3dfix(zt_tdrivertransform* job) { return zt_eng3d_rotatepts3dfix(job); }
    static int rotateblendpts3d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts3d(job); }
    static int rotateblendpts3dfix(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts3dfix(job); }
    static int rotatenorm3d(zt_tdrivertransform* job) { return zt_eng3d_rotatenorm3d(job); }
    static int rotateblendnorm3d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendnorm3d(job); }
    static int morph3d(zt_tdrivertransform* job) { return zt_eng3d_morph3d(job); }
};
