// Point-transform jobs: a mesh object is moved, blended between poses, projected and morphed a
// whole point array at a time. The mesh module describes each batch in one job record and hands
// it to a platform operation (zt_driver_rotatepts2d and its sisters), so that a platform can run
// it on its own vector hardware; the console hands it back to these operations, the engine's
// reference implementation of every kind.
//
//   kind                   point q computed   stored
//   rotatepts2d            M p + t            3D = q; 2D = projection of q
//   rotateblendpts2d       M p + t            3D = d + f (q - d); 2D = projection of the new 3D
//   rotatepts2dfix         p + t              as rotatepts2d
//   rotateblendpts2dfix    p + t              as rotateblendpts2d
//   rotatepts3d            M p + t            3D = q
//   rotatepts3dfix         p + t              3D = q
//   rotateblendpts3d       M p + t            3D = d + f (q - d)
//   rotateblendpts3dfix    p + t              3D = d + f (q - d)
//   rotatenorm3d           M n                3D = q
//   rotateblendnorm3d      M n                3D = d + f (q - d)
//   morph3d                A + m (B - A)      source = q
//
// d is the previous destination point, f the blend factor. The fix kinds serve sprite meshes,
// whose points are only translated (all arithmetic is float). The projection puts a point at
// depth Z at centre + (X, Y) / (max(Z, 1) x the pipeline's projection scale) and keeps Z as its
// depth.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_teng3dmatrix;

// One job; the arrays hold count points of three floats and belong to the mesh object.
struct zt_tdrivertransform
{
    // The points or normals to transform; in the morph kind, the destination points.
    float* source;
    // Receives the transformed points (the blend kinds also read it); in the morph kind, the
    // first key frame.
    float* destination3d;
    // 2D kinds: receives screen x, screen y and depth per point; in the morph kind, the second
    // key frame.
    float* destination2d;
    // The rotation; not read by the fix and morph kinds.
    zt_teng3dmatrix* matrix;
    // Nothing happens below 1.
    int32_t count;
    // Added after the rotation; not read by the normal and morph kinds.
    float tx;
    float ty;
    float tz;
    // 2D kinds: the screen position of the view axis.
    float centerx;
    float centery;
    // Filled with 1.0 by the mesh module; the projection uses the constant 1.0.
    float znear;
    // Filled with the pipeline's projection scale by the mesh module, which the projection reads
    // from the pipeline itself; in the morph kind, the morph factor.
    float projection;
    // Blend kinds: the fraction of the way from the previous contents to the new result.
    float blend;
};

// Each returns 0; a null job, or a null array or matrix that the kind reads, does nothing.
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
int zt_eng3d_morph3d(zt_tdrivertransform* job);

int zt_eng3dtransform_ginstall(zt_tvek* vekclass);
