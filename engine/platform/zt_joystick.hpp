// Joystick state: four pads, each with four sticks of three axes and 64 button states, written
// by the platform driver once a frame and read by the engine, its tools, scripts and the game.
// Buttons 64 to 87 are virtual: one half of one stick axis each (stick s from 64 + 6s: y-, y+,
// x-, x+, z-, z+), read as the magnitude of the move in that direction.
#pragma once
#include <cstdint>

struct zt_tvek;

constexpr int ZT_JOYSTICK_PADS = 4;
constexpr int ZT_JOYSTICK_STICKS = 4;
constexpr int ZT_JOYSTICK_BUTTONS = 64;
constexpr int ZT_JOYSTICK_VIRTUALBUTTONS = 88;

struct zt_tjoystickpad
{
    int16_t axis[ZT_JOYSTICK_STICKS][3];
    uint8_t button[ZT_JOYSTICK_BUTTONS];
};

struct zt_tjoystick
{
    zt_tjoystickpad pad[ZT_JOYSTICK_PADS];
};

extern zt_tjoystick ptr_tjoystick;

// Axis values: 0 outside the pads and sticks; stores are clamped to -255..255 and values of
// -31..31 store 0 (the dead zone).
int zt_joystick_getdeltax(int pad, int stick);
int zt_joystick_getdeltay(int pad, int stick);
int zt_joystick_getdeltaz(int pad, int stick);
void zt_joystick_setdeltax(int pad, int stick, int value);
void zt_joystick_setdeltay(int pad, int stick, int value);
void zt_joystick_setdeltaz(int pad, int stick, int value);
// States 0 up, 1 pressed this frame, 2 held, 3 released this frame; a stored state below 0 is
// 0 and above 3 is 1.
int zt_joystick_getbutton(int pad, int button);
void zt_joystick_setbutton(int pad, int button, int value);

int zt_joystick_ginstall(zt_tvek* vekclass);
int zt_gjoystick_ginstall();

class zt_joystick
{
public:
    static int getdeltax(int pad, int stick) { return zt_joystick_getdeltax(pad, stick); }
    static void setdeltax(int pad, int stick, int value) { zt_joystick_setdeltax(pad, stick, value); }
    static int getdeltay(int pad, int stick) { return zt_joystick_getdeltay(pad, stick); }
    static void setdeltay(int pad, int stick, int value) { zt_joystick_setdeltay(pad, stick, value); }
    static int getdeltaz(int pad, int stick) { return zt_joystick_getdeltaz(pad, stick); }
    static void setdeltaz(int pad, int stick, int value) { zt_joystick_setdeltaz(pad, stick, value); }
    static int getbutton(int pad, int button) { return zt_joystick_getbutton(pad, button); }
    static void setbutton(int pad, int button, int value) { zt_joystick_setbutton(pad, button, value); }
};
