#include "engine/platform/wii/host/host_hbm.hpp"

#include "engine/platform/wii/host/host_gx.hpp"

namespace {
host_hbm_state g_state;
int g_choice = -1;
int g_selected = 0;
} // namespace

const host_hbm_state& host_hbm_getstate() { return g_state; }
void host_hbm_choose(int button) { g_choice = button; }

void host_hbm_create(int language)
{
    g_state = host_hbm_state{};
    g_state.created = true;
    g_state.language = language;
}

void host_hbm_delete() { g_state.created = false; }
void host_hbm_createsound() { g_state.sound = true; }
void host_hbm_deletesound() { g_state.sound = false; }

int host_hbm_calc()
{
    g_state.frames++;
    if (g_choice < 0)
        return -1;
    g_selected = g_choice;
    g_choice = -1;
    return g_selected;
}

int host_hbm_getselectbtnnum() { return g_selected; }
void host_hbm_draw() { host_gx_fillargb(HOST_HBM_GREY); }
void host_hbm_startblackout() { g_state.blackout = true; }
