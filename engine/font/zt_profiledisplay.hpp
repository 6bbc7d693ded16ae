// The profiling overlays: the frozen figures of every profiling element, a line each, with a bar
// for every time element's share of the frame and the frame-time bar (40 ms across). The shell
// hands them to the profiling counters (zt_profile_setdisplay), which call them only while
// profiling is on and every built-in element exists.
#pragma once

// The 2D overlay on the back buffer, each line printed in the toolkit's font 1.
void zt_profiledisplay_display2d();
// The same bars inside the 3D clipping rectangle, each line's text printed with the pipeline's
// debug text printer (software back end).
void zt_profiledisplay_fastdisplay3d();
// The overlay as blended sprites and text of the first font printed as 3D quads, inside an open
// 3D frame (hardware back end); nothing while no such font exists.
void zt_profiledisplay_display3d();
