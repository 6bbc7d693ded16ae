// The event file: the scripted input of a run. Each line is "<frame> <device> <event> <values>",
// where frame is the retrace count at which the line takes effect; "#" starts a comment that runs
// to the end of its line (on a line of its own or after an event), blank lines are ignored, lines
// may come in any order (lines of one frame keep theirs). The devices and their events:
//   remote0 .. remote3: press BUTTON, release BUTTON (a, b, 1, 2, plus, minus, home, c, z, left,
//       right, up, down), pointer X Y (screen pixels), accel X Y Z and naccel X Y Z (remote and
//       Nunchuk acceleration in g), stick X Y (Nunchuk stick, -1 to 1), nunchuk attach|detach,
//       connect, disconnect, error CODE (the probe's error, 0 clears it), battery LEVEL (0 to 4),
//       motion NAME (plays a curve of host_motion from the next frame, one sample a frame:
//       swingup, swingdown, swingleft, swingright, circle; an accel line ends it)
//   board: connect, disconnect, weight W0 W1 W2 W3 (kilograms), battery LEVEL (0 to 4)
//   keyboard: key CODE (a key code for the engine's key reads), down SCAN, up SCAN (key table)
//   mouse: move X Y, press left|right|middle, release left|right|middle, wheel N: the mouse
//       drives remote 0 (pointer; A, B and 1 for its buttons; a wheel step holds the D-pad up or
//       down for one frame)
//   disc: status CODE (the drive status: 0 ready, 4 no disc, 6 wrong disc, 11 retry, -1 fatal)
//   home: select N (the HOME menu's choice: 1 system menu, 2 or 3 restart, other back to game)
//   console: reset, power (the console's buttons)
//   end (no device): the run ends at this frame
//   dump (no device): the first frame shown at or after this one is written by the shell's
//       --dump and --hash; an event file with dump lines has only those frames written
// The run ends after the last line's frame, or once the curve of a motion line has played. The
// window feeds the same lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int HOST_EVENTS_KEYS = 256;

struct host_event
{
    uint32_t frame;
    int device; // an index of the device names (remote n is device n)
    int kind;   // an index of the device's event names
    int code;   // button mask, key, scan code, status or choice
    float value[4];
};

// Reads one line; false (with a message in error) when it is not an event. Comments and blank
// lines read as false with an empty error.
bool host_events_parseline(const char* line, host_event* event, std::string* error);
// Replaces the scripted events with those of a text, its lines ended by LF, CR LF or CR; false
// with "line N: message" on the first bad line (nothing is then loaded).
bool host_events_parse(const char* text, size_t size, std::string* error);
// Adds one event after those of its frame, for a run that scripts its input as it goes (a test
// that aims at what the screen shows); false when events of a later frame were applied already.
bool host_events_add(const host_event& event);
// Loads the event file; false with "cannot read the event file 'PATH' (reason)" or "the event
// file 'PATH', line N: message".
bool host_events_load(const char* path, std::string* error);
void host_events_clear();

// Applies every scripted event up to and including frame that was not applied yet.
void host_events_apply(uint32_t frame);
// Applies one event at once (the window's input).
void host_events_applyone(const host_event& event);
// True once the run has reached its end: past the last line's frame (a motion line's: past its
// curve), or at an "end" line.
bool host_events_finished(uint32_t frame);
int host_events_count();
// The dump lines loaded or added.
int host_events_dumpcount();
// True once after a dump line was applied: the next frame shown is to be written.
bool host_events_takedump();

// Key codes waiting for the engine's key reads, and the key table.
int host_events_popkey();
int host_events_getkeystate(int scan);
