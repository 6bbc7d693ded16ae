// Whether a bounding sphere or box can be seen by the current camera, and whether it reaches the
// edges of the view (so that the cheaper unclipped face path serves where it does not); screen
// circles and rectangles of volumes; overlap tests of spheres and axis-aligned boxes.
//
// A camera is a rotation matrix, which may be null, and a position: a world point p is at
// M (p - camera) in view space (p - camera without a matrix), at view depth v z. The visible depth
// range is 1.0 to the pipeline's z max; the clipping rectangle is the pipeline's.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_teng3dmatrix;

// Visibility flags: set whenever the volume can be seen; the volume crosses the near depth 1.0
// or z max; it reaches beyond the left or right edge of the clipping rectangle; beyond the top or
// bottom edge.
constexpr int ZT_ENG3D_VISIBLE = 0x4000;
constexpr int ZT_ENG3D_CLIPDEPTH = 0x2000;
constexpr int ZT_ENG3D_CLIPX = 0x800;
constexpr int ZT_ENG3D_CLIPY = 0x1000;

// Overlap codes: apart, overlapping, the first volume inside the second, the second inside the
// first. Comparisons are strict: boxes sharing a face overlap.
constexpr int ZT_ENG3D_APART = 0;
constexpr int ZT_ENG3D_OVERLAP = 1;
constexpr int ZT_ENG3D_INSIDE = 2;
constexpr int ZT_ENG3D_CONTAINS = 3;

// In: the sphere's centre and radius; out through the same pointers: the screen position of the
// centre, its view depth and a screen radius. The small circle is the sphere at its centre's
// depth; the safe one is the sphere at its nearest depth, enlarged by the shift of the centre
// between the two depths.
void zt_eng3d_getspherevisibilitymin(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float* r,
                                     float camerax, float cameray, float cameraz);
void zt_eng3d_getspherevisibilitymax(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float* r,
                                     float camerax, float cameray, float cameraz);
int zt_eng3d_checkspherevisibility(const zt_teng3dmatrix* matrix, float camerax, float cameray, float cameraz, float x,
                                   float y, float z, float r);
// The outer screen rectangle and depth range of the box's eight corners (centre b, half extents
// h); without a matrix the corners are not projected, only moved by the projection centre.
void zt_eng3d_getboxvisibilitymax(const zt_teng3dmatrix* matrix, float* xmin, float* xmax, float* ymin, float* ymax,
                                  float* zmin, float* zmax, float camerax, float cameray, float cameraz, float bx,
                                  float by, float bz, float hx, float hy, float hz);
// The inner rectangle, which the box's silhouette is certain to cover (occluders); collapsed to
// the projected centre and the nearest corner depth when a corner lies before depth 1. 16 when a
// visible corner lies no deeper than the centre, else 0.
int zt_eng3d_getboxvisibilitymin(const zt_teng3dmatrix* matrix, float* xmin, float* xmax, float* ymin, float* ymax,
                                 float* zmin, float* zmax, float camerax, float cameray, float cameraz, float bx,
                                 float by, float bz, float hx, float hy, float hz);
int zt_eng3d_checkboxvisibility(const zt_teng3dmatrix* matrix, float camerax, float cameray, float cameraz, float bx,
                                float by, float bz, float hx, float hy, float hz);
// The sphere against the box (centre, half extents).
int zt_eng3d_checkspheretoboxintersection(float sx, float sy, float sz, float r, float bx, float by, float bz, float hx,
                                          float hy, float hz);
// Box a against box b; depth is compared only when a z half extent is above 0, otherwise the
// boxes are rectangles in x and y.
int zt_eng3d_checkboxtoboxintersection(float ax, float ay, float az, float ahx, float ahy, float ahz, float bx,
                                       float by, float bz, float bhx, float bhy, float bhz);
int zt_eng3d_checkspheretosphereintersection(float x1, float y1, float z1, float r1, float x2, float y2, float z2,
                                             float r2);

int zt_eng3dvisibility_ginstall(zt_tvek* vekclass);
