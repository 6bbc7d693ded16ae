#include "engine/platform/wii/host/host_audio.hpp"

namespace {
host_audio_state g_state;
} // namespace

const host_audio_state& host_audio_getstate() { return g_state; }
void host_audio_aiinit() { g_state.interface = true; }

void host_audio_axinitspecifymem(int voices, void* memory)
{
    g_state.voices = voices;
    g_state.memory = memory;
}

void host_audio_axsetmode(int mode) { g_state.mode = mode; }

void host_audio_axquit()
{
    g_state.voices = 0;
    g_state.memory = nullptr;
}
