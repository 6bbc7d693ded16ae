// The optional window of the host build (SDL2). It shows every frame the video stand-in shows,
// scaled to fit the window with its proportions kept, and turns the mouse and keyboard into
// lines of the event file for remote 0 and the Balance Board, applied through the same path as
// the file's own lines: the mouse moves the pointer and its left, right and middle buttons are
// A, B and 1; the keys A, B, 1, 2, +, -, H (or Home) and the arrows are the buttons A, B, 1, 2,
// plus, minus, HOME and the D-pad; Ctrl held with mouse motion tilts the remote, Q and E hold it
// rolled, F1 to F5 swing it or draw a circle, and O, S and I, J, K, L work the board
// (host_windowinput says how). While the window is open, the
// console's sound output also goes to the host's sound device; without one the window runs
// silent (with SDL's dummy driver the sound goes nowhere). Headless runs never touch it; a build configured
// without SDL2 has no window.
#pragma once
#include <cstdint>
#include <string>

// With the keyboard on (before the window opens), the window's keys type into the engine instead
// of pressing remote buttons or working the remote and the board: each key down and up sets the
// key table at the key's scan code (the code below, or a printable key's character), and the
// characters typed and the editing keys reach the engine's key reads as the text editor's codes:
// Insert 1, Home 2, End 3, Delete 4, Backspace 8, Tab 9, Enter 13, Up 17, Down 18, Left 19,
// Right 20, Page Up 22, Page Down 23, Escape 27, F1 to F12 128 to 139, characters 32 to 126.
// The mouse drives remote 0 as without it.
void host_window_setkeyboard(bool on);
// Whether this build has a window at all.
bool host_window_available();
// Opens the window; false with a message when the build has none or no display answers.
bool host_window_open(std::string* error);
void host_window_close();
// Shows one frame: RGB565 rows stride pixels apart (null: black).
void host_window_show(const uint16_t* frame, int stride, int width, int height);
// At a retrace: applies the input that reached the window since the last one, then waits until
// real time has caught up with the retrace, so that the window runs at the television's pace.
void host_window_poll(uint32_t frame);
// Queues interleaved left and right 16-bit samples at the console's output rate for the sound
// device, when the window has one open.
void host_window_queueaudio(const int16_t* samples, int count);
// True once the window was closed by its user.
bool host_window_closed();
// Whether the open window found a sound device.
bool host_window_hassound();
