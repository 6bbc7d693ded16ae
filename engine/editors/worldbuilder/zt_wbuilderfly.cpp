// The fly-and-drag loop of the world builder's property dialogs: the mouse (or pad 0) turns and
// flies the editor camera through the view; with both buttons down the pointer's x movement
// drags one axis of the object, and releasing them moves on to the next enabled axis.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"

namespace zt_wbuilderwork {
namespace {
constexpr int kNoAxis = 3; // the axis of states 6 and 7
constexpr int kAxes = 3;

// State 2a: axis a is current; 2a + 1: it is being dragged. The first enabled axis, or none.
int nextaxis(int32_t mask, int after)
{
    for (int i = 1; i <= kAxes; i++) {
        const int axis = (after + i) % kAxes;
        if ((mask & (1 << axis)) != 0)
            return 2 * axis;
    }
    return 2 * kNoAxis;
}

// The pad's stick moves turn the camera too, sixteen times slower; its rest jitter of -1 counts
// as none.
int stick(int delta)
{
    const int d = delta >> 4;
    return d == -1 ? 0 : d;
}

// Forward (sign 1) or backward (-1) along the camera's view by the frame's step.
void advance(float sign)
{
    const float s = ptr_tbaseed.movestep * float(zt_driver_gettimer()) / 16.0f * sign;
    const int32_t ax = ptr_tbaseed.cameraang[0], ay = ptr_tbaseed.cameraang[1];
    ptr_tbaseed.camerapos[0] += zt_eng3d_getfcos(ax) * zt_eng3d_getfsin(ay) * s;
    ptr_tbaseed.camerapos[1] -= zt_eng3d_getfsin(ax) * s;
    ptr_tbaseed.camerapos[2] -= zt_eng3d_getfcos(ax) * zt_eng3d_getfcos(ay) * s;
}
} // namespace

void fly(zt_tbase* base, int32_t mask, tedit edit, void* target)
{
    int state = nextaxis(mask, kAxes - 1);
    int vx = 0, vy = 0;
    while (!zt_baseed_escape(zt_keyboard_getlastkey())) {
        zt_keyboard_inkey();
        const bool left = zt_mouse_getleftbutton() != 0, right = zt_mouse_getrightbutton() != 0;
        const int dx = zt_mouse_getdeltax();
        if (!(left && right)) {
            vx += dx + stick(zt_joystick_getdeltax(0, 0));
            vy += zt_mouse_getdeltay() + stick(zt_joystick_getdeltay(0, 0));
            if (left || zt_joystick_getbutton(0, 0) != 0)
                advance(1);
            else if (right || zt_joystick_getbutton(0, 1) != 0)
                advance(-1);
            else if (state % 2 == 1)
                state = nextaxis(mask, state / 2);
        } else if (state % 2 == 0)
            state++;
        else if (state / 2 != kNoAxis)
            edit(target, state / 2, dx);
        zt_baseed_speedkey(zt_keyboard_getlastkey());
        vy = zt_baseed_flydecay(vy);
        vx = zt_baseed_flydecay(vx);
        ptr_tbaseed.cameraang[0] -= vy;
        ptr_tbaseed.cameraang[1] -= vx;
        zt_baseed_updatecamera(base);
        zt_baseed_display(base);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    }
}

} // namespace zt_wbuilderwork
