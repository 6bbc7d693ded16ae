// The editor camera's commands: the start position, the front, left and top views, the view
// layout and the cursor mode, and three modal navigation modes driven by the mouse (move, rotate
// around a point in front of the camera, pan). A navigation mode owns the screen until Escape,
// typed or held; it works on the base's camera, which the editor view hands back to the editor
// camera when it ends, or on the editor camera itself without a base.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedviewwork.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kModule[] = "zt_baseed";
constexpr int32_t kQuarterTurn = 2048;
constexpr int32_t kLastLayout = 2; // 0 four views, 1 one view, 2 full screen
constexpr float kSlideFactor = 0.015625f;
constexpr float kDriveFactor = 0.0625f;
constexpr float kPivotDistance = 16.0f; // the pivot lies this many speed units in front
constexpr int kTurnShift = 6;           // move and pan turn by speed x frame time / 64
constexpr int kOrbitShift = 4;          // rotate turns four times faster

// The working camera of a navigation mode, its angular speeds for the x and y angles, and for the
// rotate mode the pivot and the orbit distance.
struct tnavigation
{
    zt_tbase* base;
    zt_tbaseedcamera camera;
    int32_t sx, sy;
    float pivot[3];
    float orbit;
};

float movestep() { return ptr_tbaseed.movestep; }

// Angles wrap as the console's did.
void turn(int32_t& angle, int32_t speed, int shift)
{
    const int64_t step = (int64_t(speed) * zt_driver_gettimer()) >> shift;
    angle = int32_t(uint32_t(angle) + uint32_t(step));
}

tnavigation start(zt_tbase* base)
{
    zt_quindral_installeng3d(0);
    zt_sound_init();
    zt_baseed_installdisplay(base);
    tnavigation n{base, {}, 0, 0, {0, 0, 0}, 0};
    zt_tbaseedcamera& c = n.camera;
    if (base != nullptr) {
        zt_base_getcamerapos(base, &c.pos[0], &c.pos[1], &c.pos[2]);
        zt_base_getcameraang(base, &c.ang[0], &c.ang[1], &c.ang[2]);
    } else {
        for (int k = 0; k < 3; k++)
            c.pos[k] = ptr_tbaseed.camerapos[k], c.ang[k] = ptr_tbaseed.cameraang[k];
    }
    return n;
}

void store(const tnavigation& n)
{
    const zt_tbaseedcamera& c = n.camera;
    if (n.base != nullptr) {
        zt_base_setcamerapos(n.base, c.pos[0], c.pos[1], c.pos[2]);
        zt_base_setcameraang(n.base, c.ang[0], c.ang[1], c.ang[2]);
        return;
    }
    for (int k = 0; k < 3; k++)
        ptr_tbaseed.camerapos[k] = c.pos[k], ptr_tbaseed.cameraang[k] = c.ang[k];
}

void leave(zt_tbase* base)
{
    zt_baseed_uninstalldisplay(base);
    zt_sound_reset();
    zt_eng3d_uninstall();
}

// One frame per pass until Escape; the test comes before each pass. The move mode reads a key
// before its first test, the others see the key read before they were called.
template <class Setup, class Pass>
void navigate(zt_tbase* base, bool readfirst, Setup setup, Pass pass)
{
    tnavigation n = start(base);
    if (readfirst)
        zt_keyboard_inkey();
    setup(n);
    while (!zt_baseed_escape(zt_keyboard_getlastkey())) {
        zt_keyboard_inkey();
        pass(n);
        store(n);
        zt_baseed_display(base);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    }
    leave(base);
}

// ---------------------------------------------------------------------------------------------
// Steps of a pass.

// An offset along the camera's own axes.
void move(tnavigation& n, float ox, float oy, float oz)
{
    float x = 0, y = 0, z = 0;
    zt_eng3d_rotatepoint3d(n.camera.ang[0], n.camera.ang[1], n.camera.ang[2], &x, &y, &z, ox, oy, oz);
    n.camera.pos[0] += x, n.camera.pos[1] += y, n.camera.pos[2] += z;
}

void slide(tnavigation& n, int dx, int dy)
{
    if (dx != 0)
        move(n, movestep() * float(dx) * float(zt_driver_gettimer()) * kSlideFactor, 0, 0);
    if (dy != 0)
        move(n, 0, -movestep() * float(dy) * float(zt_driver_gettimer()) * kSlideFactor, 0);
}

void drive(tnavigation& n, float direction)
{
    move(n, 0, 0, direction * movestep() * zt_driver_getftimer() * kDriveFactor);
}

void wheel(tnavigation& n)
{
    const int dz = zt_mouse_getdeltaz();
    if (dz != 0)
        move(n, 0, 0, -float(dz) * movestep() * zt_driver_getftimer() * kDriveFactor);
}

void steer(tnavigation& n, int dx, int dy)
{
    n.sy -= dx;
    n.sx -= dy;
}

void spin(tnavigation& n, int shift)
{
    zt_baseed_speedkey(zt_keyboard_getlastkey());
    n.sx = zt_baseed_flydecay(n.sx);
    n.sy = zt_baseed_flydecay(n.sy);
    turn(n.camera.ang[0], n.sx, shift);
    turn(n.camera.ang[1], n.sy, shift);
}

// The middle button slides; the left and right buttons turn and drive forward or backward; no
// button turns.
void movepass(tnavigation& n)
{
    const int dx = zt_mouse_getdeltax(), dy = zt_mouse_getdeltay();
    if (zt_mouse_getmiddlebutton() != 0) {
        slide(n, dx, dy);
    } else {
        steer(n, dx, dy);
        if (zt_mouse_getleftbutton() != 0)
            drive(n, -1.0f);
        else if (zt_mouse_getrightbutton() != 0)
            drive(n, 1.0f);
    }
    wheel(n);
    spin(n, kTurnShift);
}

// The left and right buttons turn and drive; no button slides.
void panpass(tnavigation& n)
{
    const int dx = zt_mouse_getdeltax(), dy = zt_mouse_getdeltay();
    if (zt_mouse_getleftbutton() != 0) {
        steer(n, dx, dy);
        drive(n, -1.0f);
    } else if (zt_mouse_getrightbutton() != 0) {
        steer(n, dx, dy);
        drive(n, 1.0f);
    } else {
        slide(n, dx, dy);
    }
    wheel(n);
    spin(n, kTurnShift);
}

// The point at the orbit distance d from the pivot, along the camera's line of sight.
void orbitpoint(const tnavigation& n, float d, float (&out)[3])
{
    const int32_t ax = -n.camera.ang[0], ay = -n.camera.ang[1];
    const float cx = zt_eng3d_getfcos(ax);
    out[0] = n.pivot[0] - d * zt_eng3d_getfsin(ay) * cx;
    out[1] = n.pivot[1] + d * zt_eng3d_getfsin(ax);
    out[2] = n.pivot[2] - d * zt_eng3d_getfcos(ay) * cx;
}

// The pivot lies 16 speed units in front of the camera, which starts at orbit distance -16.
void rotatesetup(tnavigation& n)
{
    const float d = kPivotDistance * movestep();
    for (float& p : n.pivot)
        p = 0;
    float offset[3];
    orbitpoint(n, d, offset);
    for (int k = 0; k < 3; k++)
        n.pivot[k] = n.camera.pos[k] + offset[k];
    n.orbit = -d;
}

// The mouse always turns; the left button draws the camera towards the pivot and through it,
// the right one away from it.
void rotatepass(tnavigation& n)
{
    steer(n, zt_mouse_getdeltax(), zt_mouse_getdeltay());
    if (zt_mouse_getleftbutton() != 0)
        n.orbit += movestep() * float(zt_driver_gettimer()) * kDriveFactor;
    else if (zt_mouse_getrightbutton() != 0)
        n.orbit -= movestep() * float(zt_driver_gettimer()) * kDriveFactor;
    spin(n, kOrbitShift);
    orbitpoint(n, n.orbit, n.camera.pos);
}

void nosetup(tnavigation&) {}

// The navigation bindings need a base: a script navigates the level it has.
template <void (*mode)(zt_tbase*)>
int navigation(int line)
{
    if (auto* base = zt_vek_requiredargument<zt_tbase>(0, kModule, line))
        mode(base);
    return 0;
}

template <void (*command)()>
int run()
{
    command();
    return 0;
}

void setangles(int32_t ax, int32_t ay)
{
    ptr_tbaseed.cameraang[0] = ax;
    ptr_tbaseed.cameraang[1] = ay;
    ptr_tbaseed.cameraang[2] = 0;
}

} // namespace

int zt_gbaseed_resetview() { return run<zt_baseed_resetview>(); }
int zt_gbaseed_setfrontview() { return run<zt_baseed_setfrontview>(); }
int zt_gbaseed_setleftview() { return run<zt_baseed_setleftview>(); }
int zt_gbaseed_settopview() { return run<zt_baseed_settopview>(); }
int zt_gbaseed_changeview() { return run<zt_baseed_changeview>(); }
int zt_gbaseed_getcursormode() { return zt_baseed_getcursormode(); }

int zt_gbaseed_setcursormode()
{
    zt_baseed_setcursormode(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_move() { return navigation<zt_baseed_move>(__LINE__); }
int zt_gbaseed_rotate() { return navigation<zt_baseed_rotate>(__LINE__); }
int zt_gbaseed_pan() { return navigation<zt_baseed_pan>(__LINE__); }

void zt_baseed_resetview()
{
    ptr_tbaseed.camerapos[0] = 0.0f;
    ptr_tbaseed.camerapos[1] = -1000.0f;
    ptr_tbaseed.camerapos[2] = 2000.0f;
    setangles(0, 0);
    for (float& p : ptr_tbaseed.cursorpos)
        p = 0.0f;
}

void zt_baseed_setfrontview() { setangles(0, 0); }
void zt_baseed_setleftview() { setangles(0, kQuarterTurn); }
void zt_baseed_settopview() { setangles(-kQuarterTurn, 0); }

// 0, 1, 2 and round again; a number edited by hand beyond them starts over at 0.
void zt_baseed_changeview()
{
    zt_tfield* field = zt_sys_getfield();
    const int32_t mode = zt_field_getindexedkeyint(field, ptr_tbaseed.viewmodekey, 0);
    char text[16];
    zt_str_inttodec(text, mode >= kLastLayout ? 0 : mode + 1);
    zt_field_setindexedkeyvalue(field, ptr_tbaseed.viewmodekey, text);
}

int32_t zt_baseed_getcursormode() { return ptr_tbaseed.cursormode; }

void zt_baseed_setcursormode(int32_t mode)
{
    ptr_tbaseed.cursormode = mode & 1;
    for (float& p : ptr_tbaseed.cursorpos)
        p = 0.0f;
}

void zt_baseed_move(zt_tbase* base) { navigate(base, true, nosetup, movepass); }
void zt_baseed_rotate(zt_tbase* base) { navigate(base, false, rotatesetup, rotatepass); }
void zt_baseed_pan(zt_tbase* base) { navigate(base, false, nosetup, panpass); }
