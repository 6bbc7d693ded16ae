// The paint tool's drawing tools: freehand points, lines, rectangle outlines ("Square"), filled
// rectangles ("Box"), a three-point curve, circles, ellipses and three colour-tolerance fills.
// Each runs its own frame loop inside one pass of the main loop, draws into the tool's picture
// with the brush colour and the render mode (or stamps the brush picture when one exists) and
// returns on a right-button press. Also here: the stroke and stamp that the brushes share, and
// the shapes' vertices, computed alike for the screen previews and the picture.
#pragma once

// Interactive tools; each records one undo step at its start that covers the whole run.
void zt_skeno_drawpoint();
void zt_skeno_drawline();
void zt_skeno_drawsquare();
void zt_skeno_drawbox();
void zt_skeno_drawcurve();
void zt_skeno_drawcircle();
void zt_skeno_drawelipse();
void zt_skeno_drawfill();
void zt_skeno_drawfillh();
void zt_skeno_drawfillv();

// Into the tool's picture: the brush stamped along the line, or a one-pixel line without a brush.
void zt_skeno_stroke(float x1, float y1, float x2, float y2);
// The brush stamped once with its centre on the point (top-left = point - half its size).
void zt_skeno_stamp(int x, int y);

// Colour tolerance of the fills: the ARGB distance d of pixel from reference, v = d x 100 / 510
// truncated, matches when 255 - v >= precision (255 matches only d below 5.1, 155 or less all).
bool zt_skeno_colormatch(const int* reference, const int* pixel, int precision);
// The fills at a picture point, with the tool's precision, brush colour and render mode; the
// reference is the colour under the point, read anew at each call. Nothing outside the picture.
// fill: each row from the point's row down, then up, while its pixel in the point's column
// matches, filled left and right of that column while pixels match; fillrow and fillcolumn: the
// point's row or column only.
void zt_skeno_fill(int x, int y);
void zt_skeno_fillrow(int x, int y);
void zt_skeno_fillcolumn(int x, int y);

constexpr int ZT_SKENO_POLYGON = 32; // vertices of circles and ellipses
constexpr int ZT_SKENO_CURVE = 10;   // samples of a curve, joined from 0 to 8
// Vertex k = (cx + rx cos(256 k), cy + ry sin(256 k)).
void zt_skeno_ellipsepoints(float cx, float cy, float rx, float ry, float* xs, float* ys);
// The engine spline through keys at times 0, 5 and 9 holding a, m and b, sampled 10 times.
void zt_skeno_curvepoints(float ax, float ay, float mx, float my, float bx, float by, float* xs, float* ys);
