// What the editor view's files share: the camera of one view and the guide drawing that the view
// adds around its content (grid, marker shapes, graduations and the label pass).
#pragma once
#include <cstdint>

struct zt_tbase;

// One view's camera: position, and angles of 8192 units per turn.
struct zt_tbaseedcamera
{
    float pos[3];
    int32_t ang[3];
};

// A key of the system field ("baseeditor_..." switches, "render_farclipping"), read now as a whole
// integer; a missing key reads 0.
int32_t zt_baseed_getoption(const char* key);

// Grid lines on the ground plane and the vertical axis: every 512 units in the four-view layout
// (layout 0), every 256 in the others.
void zt_baseed_drawgrid(const zt_tbaseedcamera& camera, int32_t layout);
// Translucent markers of the base's path keys, path-finding nodes, event boxes, lights and
// shadows, as immediate polygons of the open 3D frame.
void zt_baseed_drawmarkers(zt_tbase* base, const zt_tbaseedcamera& camera);
// Numbers along the three axes near the camera, and the three axis arrows with their names.
void zt_baseed_drawgraduations(const zt_tbaseedcamera& camera);
// After the frame: runs or holds the actors' animations, then draws collision volumes, names,
// path lines and keys, path-finding links and the points of boxes, lights and shadows.
void zt_baseed_drawlabels(zt_tbase* base, const zt_tbaseedcamera& camera);
