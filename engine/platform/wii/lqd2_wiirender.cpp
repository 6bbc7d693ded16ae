// Hardware 3D and the network on this host. The console's hardware 3D back end comes with the
// 3D pipeline; until then (and whenever extension id 1 answers 0, the default) the engine draws
// 3D with its software renderer and these operations do nothing. The console has no network.
#include "engine/platform/wii/lqd2_wii.hpp"

int zt_lowdriver_render3dinstall() { return 0; }
void zt_lowdriver_render3duninstall() {}
int zt_lowdriver_render3dstart() { return 0; }
void zt_lowdriver_render3dstop() {}
void zt_lowdriver_render3dshader(void*, int, int, int) {}
void zt_lowdriver_render3dbegin(int) {}
int zt_lowdriver_render3dvertex(float, float, float, float, float, float, float, float) { return 0; }
int zt_lowdriver_render3dend() { return 0; }
void zt_lowdriver_render3dclearscreen() {}
int zt_lowdriver_render3dsetstaticcamera(int, int, int, float, float, float) { return 0; }
int zt_lowdriver_render3daddstaticlight(int, int, int, float, float, float, float) { return 0; }
void* zt_lowdriver_render3dloadstaticgeom(void*) { return nullptr; }
int zt_lowdriver_render3dunloadstaticgeom(void*) { return 0; }
int zt_lowdriver_render3ddrawstaticgeom(void*) { return 0; }
void* zt_lowdriver_render3dloaddynamicgeom(void*) { return nullptr; }
int zt_lowdriver_render3dunloaddynamicgeom(void*) { return 0; }
int zt_lowdriver_render3ddrawdynamicgeom(void*) { return 0; }
int zt_lowdriver_render3dloadmaterial(int, void*) { return 0; }
int zt_lowdriver_render3dunloadmaterial(int, void*) { return 0; }
int zt_lowdriver_render3dgettexturesize(void*) { return 0; }
int zt_lowdriver_render3dscreencapture(void*, int, int) { return 0; }
int zt_lowdriver_render3dupdatematerial(void*, void*, int, int) { return 0; }
void zt_lowdriver_render3dscreentomaterial(void*) {}

void zt_lowdriver_networkinstall() {}
void zt_lowdriver_networkuninstall() {}
int zt_lowdriver_networkisenabled() { return 0; }
void* zt_lowdriver_networkclientconnect(const char*) { return nullptr; }
void zt_lowdriver_networkdisconnect(void*) {}
int zt_lowdriver_networkread(void*, void*, int) { return 0; }
int zt_lowdriver_networkwrite(void*, void*, int) { return 0; }
int zt_lowdriver_networkgetstatus(void*) { return 0; }
