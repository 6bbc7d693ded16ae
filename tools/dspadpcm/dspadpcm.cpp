// dspadpcm: writes a level-0 "SOUN" sound file holding DSP-ADPCM data for the console's sound
// voices, from a RIFF WAVE file (stereo is mixed down to mono) or from a generated sine tone.
//
//     build/tools/dspadpcm [--loop] input.wav output.snd
//     build/tools/dspadpcm [--loop] --tone HZ MILLISECONDS RATE output.snd
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundwav.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/soundfile.hpp"
#include "tools/common/toolargs.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const ttool kTool = {"dspadpcm",
                     "usage: dspadpcm [--loop] (input.wav | --tone HZ MILLISECONDS RATE) output.snd",
                     "Writes a level-0 \"SOUN\" sound file of DSP-ADPCM data for the console's voices from a\n"
                     "PCM WAV file of 8 or 16 bits, mono or stereo (stereo is mixed down to mono), or from a\n"
                     "sine tone of HZ hertz lasting MILLISECONDS (1 to 600000) at RATE samples per second\n"
                     "(1 to 96000), of one sample at least (RATE times MILLISECONDS 1000 or more).\n"
                     "The WAV file's rate must lie in the same range, and its data chunk must hold every\n"
                     "byte its header gives, one sample at least. --loop makes a sound that loops over all\n"
                     "its samples.\n"
                     "\n"
                     "Exit status: 0 when the file is written; 1 for an input it cannot read or take or an\n"
                     "output it cannot write; 2 for a wrong option or argument (a missing input included);\n"
                     "70 when the engine stops on a fatal report or the host's memory runs out.",
                     "--loop --tone",
                     2,
                     6};
// Bounds of a tone: the console's sample rates and ten minutes of sound.
constexpr long kMaxRate = 96000;
constexpr long kMaxMilliseconds = 600000;
// The WAV files taken: PCM samples of 8 or 16 bits, mono or stereo.
constexpr int kPcm = 1;

// The disc layer reads and writes inside its root only: the root becomes the file's folder.
std::string enter(const std::string& path)
{
    const fs::path p = fs::absolute(path);
    host_disc_setroot(p.parent_path().c_str());
    return p.filename().string();
}

// A whole number from low to high written as nothing but its digits (a sign allowed).
bool wholenumber(const std::string& text, long low, long high, long* value)
{
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && errno == 0 && *value >= low && *value <= high;
}

struct tonerequest
{
    double hz;
    long milliseconds;
    long rate;
};

// The tone's arguments, each refused with what it must be.
tonerequest parsetone(const std::string& hz, const std::string& milliseconds, const std::string& rate)
{
    tonerequest t{};
    if (!wholenumber(rate, 1, kMaxRate, &t.rate))
        tools_fail("the rate must be a whole number of samples per second from 1 to " + std::to_string(kMaxRate) +
                       ": \"" + rate + "\"",
                   TOOLS_USAGESTATUS);
    if (!wholenumber(milliseconds, 1, kMaxMilliseconds, &t.milliseconds))
        tools_fail("the length must be a whole number of milliseconds from 1 to " + std::to_string(kMaxMilliseconds) +
                       ": \"" + milliseconds + "\"",
                   TOOLS_USAGESTATUS);
    // A sound holds one sample at least, as a WAV file must.
    if (t.rate * t.milliseconds < 1000)
        tools_fail("a tone of " + std::to_string(t.milliseconds) + " ms at " + std::to_string(t.rate) +
                       " samples per second holds no sample: the rate times the milliseconds must be at least 1000",
                   TOOLS_USAGESTATUS);
    char* end = nullptr;
    t.hz = std::strtod(hz.c_str(), &end);
    if (hz.empty() || *end != 0 || !std::isfinite(t.hz) || t.hz <= 0 || t.hz >= t.rate / 2.0)
        tools_fail("the frequency must be a number of hertz above 0 and below half the rate (" +
                       std::to_string(t.rate / 2) + "): \"" + hz + "\"",
                   TOOLS_USAGESTATUS);
    return t;
}

std::vector<int16_t> tone(const tonerequest& t)
{
    std::vector<int16_t> samples(static_cast<size_t>(t.rate * t.milliseconds / 1000));
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(6.283185307179586 * t.hz * i / t.rate)));
    return samples;
}

std::string channels(int count)
{
    return count == 1 ? "mono" : count == 2 ? "stereo" : std::to_string(count) + " channels";
}

// The size the data chunk's header gives: the description holds what the file has of it.
int64_t writtendatasize(const char* name, const zt_tsoundwavinfo& info)
{
    int64_t chunk = info.dataoffset - 8;
    int64_t end = zt_file_getsize(name);
    zt_sound_findchunkriffwav(name, "data", &chunk, &end);
    return end - info.dataoffset;
}

// The description of the WAV file, refused with the reason it cannot be read.
zt_tsoundwavinfo readable(const std::string& path)
{
    tools_inputfile(path);
    zt_tsoundwavinfo* found = zt_sound_loadwavinfo(enter(path).c_str());
    if (found == nullptr)
        tools_fail("\"" + path + "\" is not a WAV file (RIFF WAVE with its fmt and data chunks)", TOOLS_FILESTATUS);
    const zt_tsoundwavinfo info = *found;
    zt_sound_freewavinfo(found);
    if (info.formattag != kPcm || (info.bitspersample != 8 && info.bitspersample != 16) ||
        (info.channels != 1 && info.channels != 2))
        tools_fail("\"" + path + "\" holds format " + std::to_string(info.formattag) + ", " +
                       std::to_string(info.bitspersample) + "-bit samples, " + channels(info.channels) +
                       ": dspadpcm takes PCM samples (format 1) of 8 or 16 bits, mono or stereo",
                   TOOLS_FILESTATUS);
    if (info.samplerate < 1 || info.samplerate > kMaxRate)
        tools_fail("\"" + path + "\" has a rate of " + std::to_string(static_cast<uint32_t>(info.samplerate)) +
                       " samples per second: dspadpcm takes 1 to " + std::to_string(kMaxRate),
                   TOOLS_FILESTATUS);
    if (info.datasize < info.channels * info.bitspersample / 8)
        tools_fail("\"" + path + "\" holds no samples", TOOLS_FILESTATUS);
    const int64_t written = writtendatasize(enter(path).c_str(), info);
    if (written > info.datasize)
        tools_fail("\"" + path + "\" is cut short: its data chunk gives " + std::to_string(written) +
                       " bytes of samples and holds " + std::to_string(info.datasize),
                   TOOLS_FILESTATUS);
    return info;
}

// The WAV file's samples, stereo mixed down to mono.
std::vector<int16_t> readwav(const std::string& path)
{
    zt_tsound* s = zt_sound_loadwav(enter(path).c_str());
    if (s == nullptr)
        tools_fail("cannot read the samples of \"" + path + "\"", TOOLS_FILESTATUS);
    zt_sound_convert(s, zt_sound_getfreq(s), 0);
    const auto* samples = static_cast<const int16_t*>(zt_sound_getbuffer(s));
    std::vector<int16_t> mono(samples, samples + zt_sound_getnbsample(s));
    zt_sound_free(s);
    return mono;
}

void quiet(int, const char*) {}

int run(const std::vector<std::string>& arguments)
{
    host_os_setsink(quiet);
    zt_quindral_connect();
    // Beside its first heap the engine takes memory of the host, as compil's does: the longest
    // tone (ten minutes at 96,000 Hz) makes a sound and a file of 33 MB each, more than the
    // console holds.
    zt_driver_setmemoryfunctions(host_mem_hostalloc, std::free, host_mem_hostrealloc);
    zt_lowmem_init(1 << 26);
    zt_sys_install();
    std::vector<std::string> args = arguments;
    const bool loop = args[0] == "--loop";
    if (loop)
        args.erase(args.begin());
    std::vector<int16_t> samples;
    int rate = 0;
    if (args.size() == 5 && args[0] == "--tone") {
        const tonerequest t = parsetone(args[1], args[2], args[3]);
        samples = tone(t);
        rate = static_cast<int>(t.rate);
    } else if (args.size() == 2 && args[0] != "--tone" && args[1] != "--tone" && args[1] != "--loop") {
        tools_notinput(args[1], args[0]);
        rate = readable(args[0]).samplerate;
        samples = readwav(args[0]);
    } else {
        tools_usage();
    }
    const std::string bytes = tools_soundfile(fs::path(args.back()).filename().c_str(), samples, rate, loop);
    if (bytes.empty())
        tools_fail("cannot write \"" + args.back() + "\"", TOOLS_FILESTATUS);
    tools_writefile(args.back(), bytes.data(), bytes.size());
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
