// Host stand-in for the console's HOME-button menu library. The menu draws a grey frame and
// makes the choice that is scripted for it (the event file's "home select" line): 1 returns to
// the system menu, 2 and 3 restart the game, any other number closes the menu. Until a choice is
// scripted, each calculation reports the menu as still running.
#pragma once

constexpr unsigned int HOST_HBM_GREY = 0xFF808080u;

struct host_hbm_state
{
    bool created;
    bool sound;
    bool blackout;
    int language;
    int frames; // calculations since the menu was created
};

const host_hbm_state& host_hbm_getstate();
// The choice the next calculation takes; -1 takes none.
void host_hbm_choose(int button);
void host_hbm_create(int language);
void host_hbm_delete();
void host_hbm_createsound();
void host_hbm_deletesound();
// -1 while the menu runs; the choice's number (0 or more) once one is made.
int host_hbm_calc();
int host_hbm_getselectbtnnum();
// Draws the menu into the embedded frame buffer.
void host_hbm_draw();
void host_hbm_startblackout();
