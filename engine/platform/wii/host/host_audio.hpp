// Host stand-in for the console's audio libraries, as far as the driver's start and stop use
// them: the audio interface, the voice library's memory and output mode. No voice plays here yet.
#pragma once

struct host_audio_state
{
    bool interface; // the audio interface was started
    int voices;     // voices the voice library was started with, 0 when it is not running
    void* memory;   // the memory it was given
    int mode;       // output mode: 0 stereo, 1 surround, 2 mono... as set
};

const host_audio_state& host_audio_getstate();
void host_audio_aiinit();
void host_audio_axinitspecifymem(int voices, void* memory);
void host_audio_axsetmode(int mode);
void host_audio_axquit();
