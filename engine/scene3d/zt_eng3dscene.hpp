// Faces of scene meshes into the frame. The scene display transforms a mesh's points into the
// view, projects them, stores each face's depth and decides whether the face needs clipping;
// these operations then turn one face into face records of the frame: screen-space polygons for
// the software back end (view-space ones when it takes them so), or view-space polygons for a
// back end that clips and projects by itself. Each record carries the face's channels with the
// scene's materials, their animation run on its points, and is queued in the depth-sorted face
// lists; the mesh is marked displayed. Fast-geometry meshes skip the lists: channel 0 of their
// faces goes straight to the back end.
#pragma once

struct zt_tobj3d;
struct zt_tobj3dface;

// A face crossing the near or far plane or the clipping rectangle, for the software back end:
// each fan triangle is clipped against the near and far planes, then the rectangle, and queued
// as a face record of its own. Nothing for a face depth below 1 or not below z max, or when the
// pools cannot take every triangle at its largest (the short pool grows at the next frame).
void zt_eng3d_render3d(zt_tobj3d* object, zt_tobj3dface* face);
// A face wholly inside the view: one face record of every corner, unclipped (in view space, as
// zt_eng3d_render4dnoclip, when the back end takes view-space vertices).
void zt_eng3d_render3dnoclip(zt_tobj3d* object, zt_tobj3dface* face);
// A face crossing the near or far plane, for a back end that clips by itself: a one-sided face
// goes on as zt_eng3d_render4dnoclip only when some fan triangle of it, clipped to the near and
// far planes, turns towards the viewer. Nothing for a face depth below 1 or not below z max.
void zt_eng3d_render4d(zt_tobj3d* object, zt_tobj3dface* face);
// One face record of every corner in view space, unclipped: the back end clips it.
void zt_eng3d_render4dnoclip(zt_tobj3d* object, zt_tobj3dface* face);
