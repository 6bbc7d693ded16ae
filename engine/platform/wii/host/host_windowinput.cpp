#include "engine/platform/wii/host/host_windowinput.hpp"

#include "engine/platform/wii/host/host_motion.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace {
constexpr float kPi = 3.14159265f;
// The travel of a quarter turn: the remote tilts no further, so a stroke back undoes at once.
constexpr int kReach = static_cast<int>(90.0f / HOST_WINDOW_TILTPERPIXEL);
const char* const kRest = "remote0 accel 0 1 0";

unsigned bit(host_windowkey key) { return 1u << static_cast<unsigned>(key); }

// A value of a line to a thousandth, the shortest text that reads back the same, never "-0":
// lines stay short and a recorded line replays exactly what the window applied.
std::string number(float value)
{
    float rounded = std::round(value * 1000.0f) / 1000.0f + 0.0f;
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, rounded).ptr);
}

std::string values(std::initializer_list<float> list)
{
    std::string line;
    for (float value : list)
        line += " " + number(value);
    return line;
}

// The turn that a travel of so many pixels makes, in radians.
float turn(int travel) { return static_cast<float>(travel) * HOST_WINDOW_TILTPERPIXEL * kPi / 180.0f; }

// Horizontal travel rolls the remote (gravity between y and x), vertical travel pitches it
// (gravity between y and z). A roll to the right reads as negative x, which the game takes as a
// tilt to the right, the way a lean to the right on the board reads; travel down gives positive z.
std::string tiltline(const host_windowinput& input)
{
    float roll = turn(input.tiltx);
    float pitch = turn(input.tilty);
    return "remote0 accel" +
           values({-std::sin(roll) * std::cos(pitch), std::cos(roll) * std::cos(pitch), std::sin(pitch)});
}

// The share of the load on the first of two opposite sides, given the keys that lean each way.
float share(unsigned lean, host_windowkey toward, host_windowkey away)
{
    float shift = HOST_WINDOW_LEANSHARE - 0.5f;
    return 0.5f + ((lean & bit(toward)) ? shift : 0.0f) - ((lean & bit(away)) ? shift : 0.0f);
}

std::string weightline(float total, unsigned lean)
{
    float right = share(lean, host_windowkey::right, host_windowkey::left);
    float front = share(lean, host_windowkey::front, host_windowkey::back);
    return "board weight" + values({total * right * front, total * right * (1.0f - front),
                                    total * (1.0f - right) * front, total * (1.0f - right) * (1.0f - front)});
}

float load(const host_pad_board& board)
{
    return board.weight[0] + board.weight[1] + board.weight[2] + board.weight[3];
}

bool standing(const host_pad_board& board) { return load(board) > HOST_PAD_BOARDLOADED; }

// Ctrl down starts a tilt from rest; Ctrl up puts a tilted remote back at rest.
std::string tiltkey(host_windowinput* input, bool down)
{
    if (down == input->tilting)
        return "";
    bool tilted = input->tilted;
    *input = host_windowinput{down, false, 0, 0, input->lean, input->roll};
    return !down && tilted ? kRest : "";
}

// The roll of the keys held: one side alone tilts the remote that way, none or both leave it
// at rest. A roll to the right reads as negative x, as with Ctrl.
std::string rollkey(host_windowinput* input, host_windowkey key, bool down)
{
    unsigned roll = down ? (input->roll | bit(key)) : (input->roll & ~bit(key));
    if (roll == input->roll)
        return "";
    input->roll = roll;
    const bool left = (roll & bit(host_windowkey::rollleft)) != 0;
    const bool right = (roll & bit(host_windowkey::rollright)) != 0;
    const float sine = left == right ? 0.0f : left ? HOST_WINDOW_ROLLSINE : -HOST_WINDOW_ROLLSINE;
    return "remote0 accel" + values({sine, std::sqrt(1.0f - sine * sine), 0.0f});
}

std::string motionkey(host_windowkey key, bool down)
{
    const int curve = static_cast<int>(key) - static_cast<int>(host_windowkey::swingup);
    return down ? std::string("remote0 motion ") + host_motion_getname(curve) : "";
}

std::string leankey(host_windowinput* input, host_windowkey key, bool down, const host_pad_board& board)
{
    unsigned lean = down ? (input->lean | bit(key)) : (input->lean & ~bit(key));
    if (lean == input->lean)
        return "";
    input->lean = lean;
    return standing(board) ? weightline(load(board), lean) : "";
}
} // namespace

std::string host_windowinput_key(host_windowinput* input, host_windowkey key, bool down, const host_pad_board& board)
{
    switch (key) {
    case host_windowkey::tilt: return tiltkey(input, down);
    case host_windowkey::board:
        if (!down)
            return "";
        return board.connected ? "board disconnect" : "board connect";
    case host_windowkey::step:
        if (!down)
            return "";
        // Stepping on keeps a lean already held, as a player who steps on leaning would.
        return standing(board) ? "board weight 0 0 0 0" : weightline(HOST_WINDOW_PLAYERKG, input->lean);
    case host_windowkey::rollleft:
    case host_windowkey::rollright: return rollkey(input, key, down);
    case host_windowkey::front:
    case host_windowkey::left:
    case host_windowkey::back:
    case host_windowkey::right: return leankey(input, key, down, board);
    default: return motionkey(key, down);
    }
}

std::string host_windowinput_motion(host_windowinput* input, int x, int y, int dx, int dy)
{
    // The pointer found under a window that appears reports a motion of nothing: no move.
    if (!input->tilting)
        return dx != 0 || dy != 0 ? "mouse move " + std::to_string(x) + " " + std::to_string(y) : "";
    int tiltx = static_cast<int>(std::clamp<long long>(0LL + input->tiltx + dx, -kReach, kReach));
    int tilty = static_cast<int>(std::clamp<long long>(0LL + input->tilty + dy, -kReach, kReach));
    if (tiltx == input->tiltx && tilty == input->tilty)
        return "";
    input->tiltx = tiltx;
    input->tilty = tilty;
    input->tilted = true;
    return tiltline(*input);
}
