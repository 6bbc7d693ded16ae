/*
 * Gives the drawing tests a real 320 x 240 buffer of 16-bit pixels and, on request, a recorder of
 * the faces sent to the back end. SetUp describes the screen before it installs the pipeline, then
 * sets clipping and camera. A test calls record to swap the four render slots, then draw for one
 * display. The recorder callbacks share one global list, emptied at set-up, by record and at
 * tear-down.
 */
#include "tests/scene3d/zt_scn3ddraw.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"

namespace {
std::vector<zt_drawnface> g_drawn;

void recordshader(void*, int, int, int) { g_drawn.emplace_back(); }
void recordbegin(int) {}
int recordvertex(float x, float y, float z, float red, float, float, float, float)
{
    // Relies on recordshader having opened an entry for the face: back() on an empty list is
    // undefined.
    g_drawn.back().vertices.push_back({x, y, z});
    g_drawn.back().red.push_back(red);
    return 0;
}
int recordend() { return 0; }
} // namespace

std::vector<zt_drawnface>& ZtScn3dDrawTest::drawn() { return g_drawn; }

void ZtScn3dDrawTest::SetUp()
{
    ZtScene3dTest::SetUp();
    g_drawn.clear();
    ptr_teng3d = {};
    zt_sys_setdebugmode(0);
    zt_lowdriver_sethardware3d(0);
    mScreen.assign(size_t(320) * 240, 0);
    ptr_tscreenbase.current.width = 320;
    ptr_tscreenbase.current.height = 240;
    ptr_tscreenbase.current.bitpixel = 16;
    zt_screen_setbuffer(mScreen.data());
    zt_eng3d_install(0, 256);
    zt_eng3d_setclipping(0, 319, 0, 239, 1000);
    // The camera from zero angles looks along -z: turn it half a turn about y to look along +z.
    zt_scn3d_setcamera(scene, 0, 4096, 0, 0, 0, 0);
}

void ZtScn3dDrawTest::TearDown()
{
    if (ptr_teng3d.installed != 0)
        zt_eng3d_uninstall();
    ptr_teng3d = {};
    ptr_tscreenbase = {};
    g_drawn.clear();
    ZtScene3dTest::TearDown();
}

void ZtScn3dDrawTest::record()
{
    g_drawn.clear();
    ptr_teng3d.render.shader = recordshader;
    ptr_teng3d.render.begin = recordbegin;
    ptr_teng3d.render.vertex = recordvertex;
    ptr_teng3d.render.end = recordend;
}

void ZtScn3dDrawTest::draw()
{
    zt_eng3d_begin3d();
    zt_scn3d_display(scene);
    zt_eng3d_end3d();
}

int ZtScn3dDrawTest::addsquare(zt_tobj3d* obj, float x, float y, float z, float h, int red)
{
    // Read before the insertions, since points already present shift the new indices: with 4
    // there, the face uses 4, 5, 6 and 7.
    const int first = obj->nbpoint;
    zt_obj3d_insertpoint(obj, x - h, y - h, z);
    zt_obj3d_insertpoint(obj, x - h, y + h, z);
    zt_obj3d_insertpoint(obj, x + h, y + h, z);
    zt_obj3d_insertpoint(obj, x + h, y - h, z);
    const int face = addface(obj, {first, first + 1, first + 2, first + 3});
    zt_obj3d_setfacecolor(obj, face, 0, 255, red, 0, 0);
    zt_obj3d_setfacerender(obj, face, 0, 2);
    return face;
}
