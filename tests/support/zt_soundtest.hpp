// Fixture of the sound tests: the file-layer fixture (a fresh disc folder, handles and memory
// files checked), sounds with samples that differ from their neighbours, and the samples of a
// record as a vector to compare.
#pragma once
#include "tests/support/zt_filetestenv.hpp"

#include "engine/media/zt_sound.hpp"

#include <cstdint>
#include <vector>

class ZtSoundTest : public ZtFileTest
{
protected:
    // A raw sound of count frames whose samples follow a loud, uneven wave.
    static zt_tsound* wave(int count, int stereo, int frequency = 22050, const char* name = "wave")
    {
        zt_tsound* s = zt_sound_create(name, frequency, stereo, count);
        auto* p = static_cast<int16_t*>(zt_sound_getbuffer(s));
        for (int i = 0; i < count << stereo; i++)
            p[i] = static_cast<int16_t>(((i * 7919) % 20011 - 10005) * 3 + (i % 3) * 1000);
        return s;
    }

    // A raw sound holding exactly these samples (interleaved for stereo).
    static zt_tsound* holding(const std::vector<int>& samples, int stereo, int frequency = 22050)
    {
        zt_tsound* s = zt_sound_create("held", frequency, stereo, static_cast<int>(samples.size()) >> stereo);
        auto* p = static_cast<int16_t*>(zt_sound_getbuffer(s));
        for (size_t i = 0; i < samples.size(); i++)
            p[i] = static_cast<int16_t>(samples[i]);
        return s;
    }

    // The record's samples, unpacked first.
    static std::vector<int> samples(zt_tsound* s)
    {
        zt_sound_crunch(s, 0);
        const auto* p = static_cast<const int16_t*>(zt_sound_getbuffer(s));
        return std::vector<int>(p, p + zt_sound_getsize(s) / 2);
    }

    // The record's data as held (packed bytes at a level above 0).
    static std::vector<unsigned char> held(const zt_tsound* s)
    {
        const auto* p = static_cast<const unsigned char*>(zt_sound_getbuffer(s));
        const int n = zt_sound_getcrunch(s) == 0 ? zt_sound_getsize(s) : zt_sound_getcrunchsize(s);
        return std::vector<unsigned char>(p, p + n);
    }
};
