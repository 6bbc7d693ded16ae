// Ready-made shapes drawn through the immediate front end with the caller's camera and shader
// slot 0: a point marker, a screen sprite, a line, a UV sphere and a box. Every vertex has the
// colour factors 255, 255, 255 and, but for the lines, channel 0 texture coordinates from 0 to
// 255 across the texture.
#pragma once
#include <cstdint>

// A square of 1.25 pixels at screen pixel (x, y), depth z.
void zt_render_point(float x, float y, float z);
// Centre, depth and size in screen units (256 across the clipping rectangle).
void zt_render_sprite(float x, float y, float z, float width, float height);
// The line from the first point to the second as a degenerate triangle of that kind.
void zt_render_line(int32_t kind, float x1, float y1, float z1, float x2, float y2, float z2);
// n x n one-sided polygons (n at least 3) around a world centre.
void zt_render_sphere(float x, float y, float z, float radius, int32_t segments);
// Six one-sided quads around a world centre.
void zt_render_box(float x, float y, float z, float halfx, float halfy, float halfz);
