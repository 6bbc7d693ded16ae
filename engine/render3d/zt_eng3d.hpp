// The 3D pipeline's state record, its script registration and its wrapper class. The record
// holds the clipping rectangle and depth range of the 3D view, the projection derived from them
// and the render function table through which the pipeline reaches the back end; the 3D math
// library reads the projection and the square roots here.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dmatrix4.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dtransform.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/render3d/zt_eng3dvisibility.hpp"
#include "engine/script/zt_vekbind.hpp"

struct zt_tvek;

// The back end's operations, filled at install (the square roots also on their first use).
struct zt_teng3drenderfunction
{
    float (*sqrt)(float);
    float (*fastsqrt)(float);
};

struct zt_teng3d
{
    // Clipping rectangle: inclusive pixel edges and their float forms, where the right and bottom
    // ones are edge + 1.0, the exclusive edges used by all float clipping.
    int32_t xmin;
    float fxmin;
    int32_t xmax;
    float fxmax;
    int32_t ymin;
    float fymin;
    int32_t ymax;
    float fymax;
    // Far clipping depth, and as a float.
    int32_t zmax;
    float fzmax;
    // Projection centre: the integer halves of xmin + xmax and ymin + ymax.
    float centerx;
    float centery;
    // Projection scale: the view-space size of one pixel at depth 1; a view-space point
    // (x, y, z) lands at centre + (x, y) / (max(z, 1) * scale).
    float projectionscale;
    zt_teng3drenderfunction render;
};

// The pipeline's one state record; all zero before the first install.
extern zt_teng3d ptr_teng3d;

// Registers the pipeline's and the whole math library's script bindings with vekclass (0: as
// global callbacks of the plug-in registry).
int zt_eng3d_ginstall(zt_tvek* vekclass);

// Bindings' write-back: values into the script variables passed as arguments first, first + 1...
void zt_eng3d_setargumentfloats(int first, std::initializer_list<float> values);
void zt_eng3d_setargumentints(int first, std::initializer_list<int32_t> values);

// Bindings' pointer arguments first, first + 1... into pointers, checked in order: the first null
// one is reported with the binding's file and line and ends the check. True when all are there.
template <typename... T>
bool zt_eng3d_requiredarguments(int first, const char* file, int line, T**... pointers)
{
    return (((*pointers = zt_vek_requiredargument<T>(first++, file, line)) != nullptr) && ...);
}

// Wrapper through which class-based code and the game reach the pipeline; every method calls
// the C function of the same verb.
class zt_eng3d
{
public:
    static float getfcos(int angle) { return zt_eng3d_getfcos(angle); }
    static float getfsin(int angle) { return zt_eng3d_getfsin(angle); }
    static int getarccos(float x) { return zt_eng3d_getarccos(x); }
    static float fastmodulo(float a, float b) { return zt_eng3d_fastmodulo(a, b); }
    static float sqrt(float x) { return zt_eng3d_sqrt(x); }
    static float fastsqrt(float x) { return zt_eng3d_fastsqrt(x); }
    static float fabsolute(float x) { return zt_eng3d_fabsolute(x); }
    static int iabsolute(int x) { return zt_eng3d_iabsolute(x); }
    static int degtoang(float degrees) { return zt_eng3d_degtoang(degrees); }
    static float angtorad(int angle) { return zt_eng3d_angtorad(angle); }
    static int radtoang(float radians) { return zt_eng3d_radtoang(radians); }
    static zt_teng3dmatrix* newmatrix() { return zt_eng3d_newmatrix(); }
    static void freematrix(zt_teng3dmatrix* matrix) { zt_eng3d_freematrix(matrix); }
    static float matrixgetcell(zt_teng3dmatrix* matrix, unsigned int index)
    {
        return zt_eng3d_matrixgetcell(matrix, index);
    }
    static void matrixcopy(zt_teng3dmatrix* source, zt_teng3dmatrix* destination)
    {
        zt_eng3d_matrixcopy(source, destination);
    }
    static void rotateymatrix(zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int angle)
    {
        zt_eng3d_rotateymatrix(source, destination, angle);
    }
    static zt_teng3dmatrix* angletomatrixyzx(zt_teng3dmatrix* matrix, int ax, int ay, int az)
    {
        return zt_eng3d_angletomatrixyzx(matrix, ax, ay, az);
    }
    // The point comes first here, the angles and the results after it.
    static void rotatepoint3d(float x, float y, float z, int ax, int ay, int az, float* ox, float* oy, float* oz)
    {
        zt_eng3d_rotatepoint3d(ax, ay, az, ox, oy, oz, x, y, z);
    }
    static float getdistpoint(float x1, float y1, float z1, float x2, float y2, float z2)
    {
        return zt_eng3d_getdistpoint(x1, y1, z1, x2, y2, z2);
    }
    static float getdistpointsegment(float px, float py, float pz, float ax, float ay, float az, float bx, float by,
                                     float bz)
    {
        return zt_eng3d_getdistpointsegment(px, py, pz, ax, ay, az, bx, by, bz);
    }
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
