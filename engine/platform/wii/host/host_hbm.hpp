// Host stand-in for the console's HOME-button menu library. The menu draws a plain overlay of its
// own over the game's frame of the moment it opened, dimmed: a bar across the top, its three
// choices as buttons (the system menu, restart, back to the game) and the pointer of the first
// remote that points at the screen. A choice is made by pressing A on a button, or scripted (the
// event file's "home select" line): 1 returns to the system menu, 2 and 3 restart the game, any
// other number closes the menu. Until a choice is made, each calculation reports the menu as
// still running.
#pragma once
#include "engine/platform/wii/host/host_pad.hpp"

constexpr unsigned int HOST_HBM_BAR = 0xFF283448u;
constexpr unsigned int HOST_HBM_BUTTON = 0xFFD8DCE4u;
constexpr unsigned int HOST_HBM_HOVER = 0xFFF8E088u;
constexpr unsigned int HOST_HBM_INK = 0xFF182030u;
constexpr unsigned int HOST_HBM_POINTER = 0xFFFFFFFFu;
// The dimmed frame keeps this share of each colour: 3/8.
constexpr int HOST_HBM_DIM = 3;
constexpr int HOST_HBM_BUTTONS = 3;

struct host_hbm_state
{
    bool created;
    bool sound;
    bool blackout;
    int language;
    int frames;   // calculations since the menu was created
    int pointerx; // pointer on the embedded frame buffer, -1 while no remote points at it
    int pointery;
};

// A button of the menu on the embedded frame buffer, and the choice it makes.
struct host_hbm_button
{
    int x, y, width, height;
    int choice;
};

const host_hbm_state& host_hbm_getstate();
// Button 0 to 2, laid out on the embedded frame buffer of the current copy source.
host_hbm_button host_hbm_getbutton(int index);
// The choice the next calculation takes; -1 takes none.
void host_hbm_choose(int button);
// Keeps the frame shown now, dimmed, as the menu's background.
void host_hbm_create(int language);
void host_hbm_delete();
void host_hbm_createsound();
void host_hbm_deletesound();
// One step of the menu with the first sample of each remote (null: no remote on that channel):
// -1 while the menu runs; the choice's number (0 or more) once one is made.
int host_hbm_calc(const host_pad_status* const remotes[HOST_PAD_REMOTES]);
int host_hbm_getselectbtnnum();
// Draws the menu into the embedded frame buffer.
void host_hbm_draw();
void host_hbm_startblackout();
