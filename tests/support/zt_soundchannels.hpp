// A test double of the platform's sound channels, served through the host hooks of the sound
// operations: sixteen channels with a state (0 stopped, 1 playing, 2 paused), a volume, a pitch
// and a panning, and a log of every volume an update gave channel 0.
#pragma once
#include <vector>

struct zt_testchannel
{
    int state;
    int volume;
    int pitch;
    int panning;
};

struct zt_testchannels
{
    zt_testchannel channel[16];
    std::vector<int> volumes; // channel 0's updates
};

// Clears the channels and the log and registers the hooks, sound enabled (the registry must be
// installed).
zt_testchannels& zt_testsoundhooks();
