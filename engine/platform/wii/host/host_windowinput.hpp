// The window's motion and Balance Board input as lines of the event file (without their frame),
// so that what a player does in the window is said in the file's own words and a window's run
// can be written down and played again headless. Ctrl held turns mouse motion into a tilt of
// remote 0 (its acceleration turns about the 1 g of a remote at rest, (0, 1, 0)) instead of a
// pointer move, and puts the remote back at rest when released; O switches the board on and
// off; S steps a player of HOST_WINDOW_PLAYERKG onto the board, spread evenly over its four
// sensors, or off it; I, J, K and L held lean front, left, back and right, moving load between
// the sensors (0 top right, 1 bottom right, 2 top left, 3 bottom left), back to even when
// released. Q and E held roll remote 0 to the left and right (back at rest when released, and
// while both are held); F1 to F5 play the motion curves swingup, swingdown, swingleft,
// swingright and circle (host_motion) on remote 0. These functions touch no device: the window
// applies the lines they give.
#pragma once
#include "engine/platform/wii/host/host_pad.hpp"

#include <string>

// The keys of the window with a meaning beyond a remote button.
enum class host_windowkey
{
    tilt,      // Ctrl
    board,     // O
    step,      // S
    front,     // I
    left,      // J
    back,      // K
    right,     // L
    rollleft,  // Q
    rollright, // E
    swingup,   // F1 .. F5: the curves of host_motion, in its order
    swingdown,
    swingleft,
    swingright,
    circle
};

// A grown-up of light build: the board's check page and the games read such a load plainly.
constexpr float HOST_WINDOW_PLAYERKG = 60.0f;
// Share of the load that a lean puts on its side: a clear lean, as a person on the board makes
// it, and past the 60 % at which the board's turn counter sees the weight on one half.
constexpr float HOST_WINDOW_LEANSHARE = 0.8f;
// Sine of the roll that Q and E hold: the remote's sideways reading then equals the difference
// of the board's shares under a lean, so a player without the board balances as with it (the
// balance exercise reads either the same way).
constexpr float HOST_WINDOW_ROLLSINE = 2.0f * HOST_WINDOW_LEANSHARE - 1.0f;
// Degrees the remote turns per window pixel of mouse travel with Ctrl held: a quarter turn, the
// most a wrist turns the remote either way, takes 180 pixels, a comfortable stroke across the
// 640-pixel screen that still places the tilt to about a degree.
constexpr float HOST_WINDOW_TILTPERPIXEL = 0.5f;

// What the window remembers between inputs; a zeroed record is a window just opened.
struct host_windowinput
{
    bool tilting; // Ctrl held
    bool tilted;  // the remote was tilted during this hold
    int tiltx;    // mouse travel since Ctrl went down, in pixels, within a quarter turn either way
    int tilty;
    unsigned lean; // lean keys held, one bit per key
    unsigned roll; // roll keys held, one bit per key
};

// The line a key going down or up makes, or "" for none. The board as it now stands decides
// what O and S do: O disconnects a connected board, S steps off a board that carries more than
// HOST_PAD_BOARDLOADED, and a lean moves the load the board carries (none while nobody stands).
std::string host_windowinput_key(host_windowinput* input, host_windowkey key, bool down, const host_pad_board& board);
// The line a mouse motion to (x, y) by (dx, dy) window pixels makes: a pointer move, or with
// Ctrl held a tilt; "" when it changes nothing.
std::string host_windowinput_motion(host_windowinput* input, int x, int y, int dx, int dy);
