// The geometric toolbox of the 3D math library: distances between points, lines and segments,
// closest points, projections onto segments and planes, a world point in camera space or on the
// screen, and the cross and scalar products. A line runs through A and B; a segment goes from A
// (parameter 0) to B (parameter 1); a plane is a point and a normal of any length. Degenerate
// input (zero-length segments, parallel lines, exact zeros) takes fixed answers.
#pragma once

struct zt_tvek;
struct zt_teng3dmatrix;
struct zt_tobj3d;

float zt_eng3d_getdistpoint(float ax, float ay, float az, float bx, float by, float bz);
// A zero-length segment gives the distance to its midpoint.
float zt_eng3d_getdistpointsegment(float px, float py, float pz, float ax, float ay, float az, float bx, float by,
                                   float bz);
// Parallel lines give |C - A|.
float zt_eng3d_getdistline(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                           float dx, float dy, float dz);
// When a parameter leaves its segment the distance is taken between two end points, the other
// segment's end picked by its own parameter against 0.5; parallel segments give |C - A|.
float zt_eng3d_getdistsegment(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                              float dx, float dy, float dz);
// The point becomes its camera-space coordinates (without a matrix, only relative to the camera).
void zt_eng3d_projectpointtocamera3d(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float camerax,
                                     float cameray, float cameraz);
// x and y become screen coordinates, z the camera-space depth (before the floor at depth 1).
void zt_eng3d_projectpointtocamera2d(const zt_teng3dmatrix* matrix, float* x, float* y, float* z, float camerax,
                                     float cameray, float cameraz);
// The parameter of the nearest point of segment AB, clamped to 0..1 (0.5 for a zero-length
// segment); the point is moved there.
float zt_eng3d_projectpointtosegment(float* x, float* y, float* z, float ax, float ay, float az, float bx, float by,
                                     float bz);
// The line from L through the point (x, y, z) crosses the plane: the point becomes the crossing
// and the result is its parameter, 1e-5 for a crossing at L; 0.0 (point unchanged) when the line
// is parallel to the plane.
float zt_eng3d_projectlinetoplane(float* x, float* y, float* z, float lx, float ly, float lz, float px, float py,
                                  float pz, float nx, float ny, float nz);
// The point projected onto the plane along the normal; the result as zt_eng3d_projectlinetoplane.
float zt_eng3d_projectpointtoplane(float* x, float* y, float* z, float px, float py, float pz, float nx, float ny,
                                   float nz);
// Closest points of the line (A, P1) and the line (C, P2), P1 and P2 given in the outputs;
// parallel lines give the midpoints of A P1 and C P2.
void zt_eng3d_projectlinetoline(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, float ax, float ay,
                                float az, float cx, float cy, float cz);
// The same for the segments A P1 and C P2, with the end-point choices of zt_eng3d_getdistsegment.
void zt_eng3d_projectsegmenttosegment(float* x1, float* y1, float* z1, float* x2, float* y2, float* z2, float ax,
                                      float ay, float az, float cx, float cy, float cz);
// The first face of the mesh, in index order, that the segment AB crosses inside, its points
// taken as stored plus the mesh's position (not rotated): 2 when the segment comes from the side
// the face's normal (P1 - P0) x (P2 - P1) points to, 1 from the other side, 0 when it crosses no
// face. A crossing at B, or B on a corner, within the welding size does not count. Faces of fewer
// than three corners, or with corners or points outside the mesh's arrays, are passed over. On a
// crossing the point receives it; otherwise it keeps its value, as a line parallel to a plane
// leaves it in zt_eng3d_projectlinetoplane.
int zt_eng3d_projectlinetoface(float* x, float* y, float* z, const zt_tobj3d* obj, float ax, float ay, float az,
                               float bx, float by, float bz);
// (P2 - P1) x (P3 - P2), not normalised.
void zt_eng3d_getcrossproduct(float* x, float* y, float* z, float x1, float y1, float z1, float x2, float y2, float z2,
                              float x3, float y3, float z3);
float zt_eng3d_getscalarproduct(float ux, float uy, float uz, float vx, float vy, float vz);

int zt_eng3ddistance_ginstall(zt_tvek* vekclass);
