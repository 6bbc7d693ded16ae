// Fog volumes faked with stacks of translucent polygons drawn through the immediate front end
// (flat transparent, shader slot 0, no material): full-screen layers at growing depths, slices
// through a box along one axis, or nested spheres. No state of its own; reached from scripts.
#pragma once
#include <cstdint>

struct zt_teng3dmatrix;
struct zt_tvek;

void zt_fog_display(int32_t count, int32_t alpha, int32_t alphastep, int32_t depth, int32_t depthstep, int32_t red,
                    int32_t green, int32_t blue);
// Slices perpendicular to the x, y or z axis of a box centred on the origin of the camera frame
// (the camera position is relative to the box centre); a null matrix draws nothing.
void zt_fog_displayboxx(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz);
void zt_fog_displayboxy(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz);
void zt_fog_displayboxz(const zt_teng3dmatrix* camera, int32_t count, int32_t alpha, int32_t red, int32_t green,
                        int32_t blue, float cx, float cy, float cz, float hx, float hy, float hz);
void zt_fog_displaysphere(const zt_teng3dmatrix* camera, int32_t shells, int32_t alpha, int32_t segments, int32_t red,
                          int32_t green, int32_t blue, float cx, float cy, float cz, float radius);

int zt_fog_ginstall(zt_tvek* vekclass);
