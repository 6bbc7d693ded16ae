// What the level editor's free flights share (the base, world and scene test runs, the camera
// recording and the rendering of a scene): the end on Escape, the turn speeds that fade when the
// mouse stops, the speed keys and the camera moves in the camera's own frame.
#pragma once
#include <cstdint>

// The turn speeds of a flight, fed by the mouse, and its collision switch.
struct zt_tbaseedflight
{
    int32_t yaw;
    int32_t pitch;
    bool collision;
};

// "+" doubles the editor camera's speed (plus one), "-" halves it, "c" switches collision.
void zt_baseed_flykeys(zt_tbaseedflight* flight, int key);
// Moves the editor camera by (x, y, z) turned by its angles.
void zt_baseed_flymove(float x, float y, float z);
// The mouse of a free-flight frame (t and ft the frame's duration): the middle button slides the
// camera across the view, otherwise the mouse turns it and the left (right) button flies forward
// (back); the wheel flies too; then the keys and the fading of the turn speeds.
void zt_baseed_flysteer(zt_tbaseedflight* flight, int key, int32_t t, float ft);
// The render geometry kind picked in the list selector, 0 ("None") to 4, or -1 on cancel.
int32_t zt_baseed_choosegeom();
