// Portal display: the scene of a world sector drawn as seen through the portals that lead to it.
// Objects and octree nodes are drawn only where the world's queries let them through (the view
// volume, the window of the portal the sector was entered through, the sector's occluders).
#pragma once
#include <cstdint>

struct zt_tobj3d;
struct zt_tscn3d;
struct zt_tworld3d;

// Draws the objects of sector `sector` of the world, whose scene this is: the sector's octree of
// objects is walked with zt_scn3d_portaldisplayobj3dcbk (every object from the last to the first
// when the octree has no nodes). The portal sphere (x, y, z, radius) the world enters the sector
// through is the one the sector record keeps, which the queries read. Nothing for a null scene
// or world, a sector outside the world or an empty clipping rectangle.
void zt_scn3d_portaldisplay(zt_tscn3d* scene, zt_tworld3d* world, int32_t sector, float x, float y, float z,
                            float radius);
// Sector octree callback (context: a zt_tscn3ddisplay). A node is skipped (-1) when the world
// hides it, accepted whole (1) when the world sees it whole, else looked into (0); an object
// item is drawn with zt_scn3d_portaldisplayobj3d (0).
int zt_scn3d_portaldisplayobj3dcbk(void* obj, void* context, float x, float y, float z, float sizex, float sizey,
                                   float sizez, float radius);
// Object display as zt_scn3d_displayobj3d, for a sector scene: the marks of the last frame are
// not cleared here, and an object whose world sphere and box the sector's portal window or
// occluders hide is skipped after its sphere test; faces go to zt_scn3d_portaldisplaycbk.
void zt_scn3d_portaldisplayobj3d(zt_tscn3d* scene, zt_tobj3d* obj, zt_tworld3d* world, int32_t sector);
// Face callback as zt_scn3d_displaycbk; a node also has to pass the sector's portal window and
// occluders (each hiding it skips it) and is accepted whole only when both see it whole and it
// lies inside the view's edges.
int zt_scn3d_portaldisplaycbk(void* face, void* context, float x, float y, float z, float sizex, float sizey,
                              float sizez, float radius);
