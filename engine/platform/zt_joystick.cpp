/*
 * Keeps joystick axes and buttons in one global state, ptr_tjoystick, and gives C++ code and
 * scripts checked access to it. Stores pass through setaxis or zt_joystick_setbutton, which bring
 * values into range; reads pass through active, which tells the pointer module that the user is
 * busy. Virtual buttons have no storage of their own: they read and write half of a stick axis, so
 * a change through one shows through the other. The script wrappers fetch their arguments and call
 * the public functions, so they follow the same rules.
 */
#include "engine/platform/zt_joystick.hpp"

#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

zt_tjoystick ptr_tjoystick;

namespace {
constexpr const char kFile[] = "zt_joystick.cpp";
constexpr int kMax = 255;
// Inclusive on both sides: 31 stores 0, while 32 is stored as 32 and not rescaled to start from
// zero.
constexpr int kDeadZone = 31;

// Checks pad and stick but not axis; the callers here pass axis as a fixed 0, 1 or 2, or take it
// from axisofhalf.
bool valid(int pad, int stick)
{
    return pad >= 0 && pad < ZT_JOYSTICK_PADS && stick >= 0 && stick < ZT_JOYSTICK_STICKS;
}

// An input getter that read something non-zero tells the pointer module the user is active.
int active(int value)
{
    if (value != 0)
        zt_mouse_resetpower();
    return value;
}

int getaxis(int pad, int stick, int axis)
{
    // A bad pad or stick gives 0 without going through active, so it leaves the idle counter
    // alone.
    return valid(pad, stick) ? active(ptr_tjoystick.pad[pad].axis[stick][axis]) : 0;
}

void setaxis(int pad, int stick, int axis, int value)
{
    if (!valid(pad, stick))
        return;
    // Clamping comes first, so the cast to int16_t below cannot lose bits.
    value = value < -kMax ? -kMax : value > kMax ? kMax : value;
    if (value >= -kDeadZone && value <= kDeadZone)
        value = 0;
    ptr_tjoystick.pad[pad].axis[stick][axis] = static_cast<int16_t>(value);
}

// Virtual button b (64..87): stick (b - 64) / 6, half (b - 64) % 6: y-, y+, x-, x+, z-, z+.
int axisofhalf(int half) { return half < 2 ? 1 : half < 4 ? 0 : 2; }

// The caller has already limited button to 64..87, which keeps stick in 0..3. Button 75 gives
// stick 1 and half 5, so it reads z+ of the second stick. An axis at -200 reads as 200 through its
// minus half and as 0 through its plus half.
int getvirtual(int pad, int button)
{
    int stick = (button - ZT_JOYSTICK_BUTTONS) / 6;
    int half = (button - ZT_JOYSTICK_BUTTONS) % 6;
    int value = ptr_tjoystick.pad[pad].axis[stick][axisofhalf(half)];
    if (half % 2 == 0)
        return value <= 0 ? -value : 0;
    return value >= 0 ? value : 0;
}

void setvirtual(int pad, int button, int value)
{
    int stick = (button - ZT_JOYSTICK_BUTTONS) / 6;
    int half = (button - ZT_JOYSTICK_BUTTONS) % 6;
    // The clamp must precede the sign change below: negating the lowest int would overflow.
    value = value < -kMax ? -kMax : value > kMax ? kMax : value;
    // Both halves share one axis, so the last store wins. Storing 200 in button 66 sets x of stick
    // 0 to -200; storing 0 in button 67 then clears it. Small values fall in the dead zone, so a
    // state such as 1 or 2 stores 0 here.
    setaxis(pad, stick, axisofhalf(half), half % 2 == 0 ? -value : value);
}

int zt_gjoystick_getdeltax() { return zt_joystick_getdeltax(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gjoystick_setdeltax()
{
    zt_joystick_setdeltax(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}
int zt_gjoystick_getdeltay() { return zt_joystick_getdeltay(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gjoystick_setdeltay()
{
    zt_joystick_setdeltay(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}
int zt_gjoystick_getdeltaz() { return zt_joystick_getdeltaz(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gjoystick_setdeltaz()
{
    zt_joystick_setdeltaz(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}
int zt_gjoystick_getbutton() { return zt_joystick_getbutton(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gjoystick_setbutton()
{
    zt_joystick_setbutton(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}
} // namespace

int zt_joystick_getdeltax(int pad, int stick) { return getaxis(pad, stick, 0); }
int zt_joystick_getdeltay(int pad, int stick) { return getaxis(pad, stick, 1); }
int zt_joystick_getdeltaz(int pad, int stick) { return getaxis(pad, stick, 2); }
void zt_joystick_setdeltax(int pad, int stick, int value) { setaxis(pad, stick, 0, value); }
void zt_joystick_setdeltay(int pad, int stick, int value) { setaxis(pad, stick, 1, value); }
void zt_joystick_setdeltaz(int pad, int stick, int value) { setaxis(pad, stick, 2, value); }

int zt_joystick_getbutton(int pad, int button)
{
    if (pad < 0 || pad >= ZT_JOYSTICK_PADS || button < 0 || button >= ZT_JOYSTICK_VIRTUALBUTTONS)
        return 0;
    // Any non-zero state counts as activity, including 3, the frame of release.
    return active(button < ZT_JOYSTICK_BUTTONS ? ptr_tjoystick.pad[pad].button[button] : getvirtual(pad, button));
}

void zt_joystick_setbutton(int pad, int button, int value)
{
    if (pad < 0 || pad >= ZT_JOYSTICK_PADS || button < 0 || button >= ZT_JOYSTICK_VIRTUALBUTTONS)
        return;
    // Virtual buttons leave before the state rule below, because they carry magnitudes up to 255
    // and not states 0..3.
    if (button >= ZT_JOYSTICK_BUTTONS) {
        setvirtual(pad, button, value);
        return;
    }
    ptr_tjoystick.pad[pad].button[button] = static_cast<uint8_t>(value < 0 ? 0 : value > 3 ? 1 : value);
}

int zt_gjoystick_ginstall() { return zt_vek_ginstallbinding(zt_joystick_ginstall, kFile, __LINE__); }

int zt_joystick_ginstall(zt_tvek* vekclass)
{
    // Scripts are bound to the wrappers, which take no C++ parameters and fetch theirs by index. A
    // new script function needs both a wrapper and an entry here.
    static const zt_tvekbinding bindings[] = {
        {"zt_joystick_ginstall", zt_gjoystick_ginstall},   {"zt_joystick_getdeltax", zt_gjoystick_getdeltax},
        {"zt_joystick_setdeltax", zt_gjoystick_setdeltax}, {"zt_joystick_getdeltay", zt_gjoystick_getdeltay},
        {"zt_joystick_setdeltay", zt_gjoystick_setdeltay}, {"zt_joystick_getdeltaz", zt_gjoystick_getdeltaz},
        {"zt_joystick_setdeltaz", zt_gjoystick_setdeltaz}, {"zt_joystick_getbutton", zt_gjoystick_getbutton},
        {"zt_joystick_setbutton", zt_gjoystick_setbutton},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
