// dspadpcm: writes a level-0 "SOUN" sound file holding DSP-ADPCM data for the console's sound
// voices, from a RIFF WAVE file (stereo is mixed down to mono) or from a generated sine tone.
//
//     build/tools/dspadpcm [--loop] input.wav output.snd
//     build/tools/dspadpcm [--loop] --tone HZ MILLISECONDS RATE output.snd
#include "tools/dspadpcm/dspadpcm.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "dspadpcm: %s\n", message.c_str());
    std::exit(2);
}

// The disc layer reads and writes inside its root only: the root becomes the file's folder.
std::string enter(const std::string& path)
{
    const fs::path p = fs::absolute(path);
    host_disc_setroot(p.parent_path().c_str());
    return p.filename().string();
}

std::vector<int16_t> readwav(const std::string& path)
{
    zt_tsound* s = zt_sound_loadwav(enter(path).c_str());
    if (s == nullptr)
        fail("cannot read the WAV file '" + path + "'");
    zt_sound_convert(s, zt_sound_getfreq(s), 0);
    const auto* samples = static_cast<const int16_t*>(zt_sound_getbuffer(s));
    std::vector<int16_t> mono(samples, samples + zt_sound_getnbsample(s));
    zt_sound_free(s);
    return mono;
}

std::vector<int16_t> tone(double hz, int milliseconds, int rate)
{
    std::vector<int16_t> samples(static_cast<size_t>(int64_t{rate} * milliseconds / 1000));
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(6.283185307179586 * hz * i / rate)));
    return samples;
}

int wavrate(const std::string& path)
{
    zt_tsoundwavinfo* info = zt_sound_loadwavinfo(enter(path).c_str());
    const int rate = info != nullptr ? info->samplerate : 0;
    zt_sound_freewavinfo(info);
    return rate;
}

void quiet(int, const char*) {}
} // namespace

int main(int argc, char** argv)
{
    host_os_setsink(quiet);
    zt_lowmem_init(1 << 26);
    zt_sys_install();
    std::vector<std::string> args(argv + 1, argv + argc);
    bool loop = false;
    if (!args.empty() && args[0] == "--loop") {
        loop = true;
        args.erase(args.begin());
    }
    std::vector<int16_t> samples;
    int rate = 0;
    if (args.size() == 5 && args[0] == "--tone") {
        rate = std::atoi(args[3].c_str());
        if (rate < 1)
            fail("the rate must be a positive number");
        samples = tone(std::atof(args[1].c_str()), std::atoi(args[2].c_str()), rate);
    } else if (args.size() == 2) {
        samples = readwav(args[0]);
        rate = wavrate(args[0]);
    } else {
        fail("usage: dspadpcm [--loop] (input.wav | --tone HZ MILLISECONDS RATE) output.snd");
    }
    const std::vector<int16_t> words =
        dspadpcm::towords(dspadpcm::encode(samples.data(), static_cast<int>(samples.size()), rate, loop));
    const std::string output = enter(args.back());
    char name[512];
    zt_str_getfilename(name, output.c_str());
    zt_tsound* s = zt_sound_create(name, rate, 0, static_cast<int>(words.size()));
    std::memcpy(zt_sound_getbuffer(s), words.data(), words.size() * 2);
    zt_sound_save(s, output.c_str());
    zt_sound_free(s);
    if (!fs::exists(args.back()))
        fail("cannot write '" + args.back() + "'");
    return 0;
}
