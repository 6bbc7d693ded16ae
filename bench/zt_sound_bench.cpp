// Sound speeds: the script mixer in output frames per second for 1, 4 and 16 voices, at the mix
// frequency and off it, beside memcpy of the bytes it reads and writes; the level-2 codec
// beside a textbook IMA ADPCM decoder, and the level 1, 4 and 5 encoders, in MB/s of raw
// samples; and the console's DSP-ADPCM voices on the audio stand-in, in seconds of 16-voice
// audio mixed per second (the items counter).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundmixer.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tools/common/dspadpcm.hpp"

namespace {
constexpr int kRate = 32000;
constexpr int kMixBuffer = 16384; // 2048 output frames of left and right sums

void install()
{
    static bool installed = [] {
        zt_quindral_connect();
        zt_lowmem_init(64 << 20);
        zt_sys_install();
        return true;
    }();
    (void)installed;
}

// One second of a mono tone with some noise in it.
std::vector<int16_t> tone(int count)
{
    std::vector<int16_t> s(static_cast<size_t>(count));
    uint32_t seed = 1;
    for (int i = 0; i < count; i++) {
        seed = seed * 1664525u + 1013904223u;
        s[static_cast<size_t>(i)] =
            static_cast<int16_t>(14000 * std::sin(i * 0.05) + 4000 * std::sin(i * 0.71) + static_cast<int>(seed >> 22));
    }
    return s;
}

// range(0): voices; range(1): 1 plays them off the mix frequency.
void BM_Mixer(benchmark::State& state)
{
    install();
    const int voices = static_cast<int>(state.range(0));
    const std::vector<int16_t> samples = tone(kRate);
    // The pool holds the voices exactly: its 16 descriptors then cover 16 blocks.
    zt_soundmixer_init(2, kMixBuffer, kRate, voices * kRate * 2);
    for (int v = 0; v < voices; v++) {
        int16_t* data = zt_soundmixer_allocvoice(v, 0, kRate * 2);
        if (data == nullptr) {
            state.SkipWithError("no room for the voice");
            break;
        }
        std::memcpy(data, samples.data(), samples.size() * 2);
        zt_soundmixer_playvoice(v, v * 64, state.range(1) ? 22050 : kRate, 200, v * 30 - 240, ZT_SOUNDMIXER_LOOP);
    }
    for (auto _ : state) {
        zt_soundmixer_update();
        benchmark::DoNotOptimize(ptr_tsoundmixer.buffer);
    }
    zt_soundmixer_reset();
    state.SetItemsProcessed(state.iterations() * (kMixBuffer / 8));
}
BENCHMARK(BM_Mixer)->ArgsProduct({{1, 4, 16}, {0, 1}});

// The bytes one mixer update reads (a 16-bit sample per voice and frame) and writes.
void BM_MixerMemcpy(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * (kMixBuffer / 8) * 2 + kMixBuffer;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(state.iterations() * (kMixBuffer / 8));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MixerMemcpy)->Arg(1)->Arg(4)->Arg(16);

// range(0): level.
void BM_Encode(benchmark::State& state)
{
    const std::vector<int16_t> samples = tone(22050);
    const int level = static_cast<int>(state.range(0));
    std::vector<unsigned char> out(static_cast<size_t>(zt_sound_getcodecsize(level, 44100, 0)) + 16);
    for (auto _ : state) {
        int size = 44100;
        zt_sound_encode(level, samples.data(), out.data(), 0, &size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_Encode)->Arg(1)->Arg(2)->Arg(4)->Arg(5);

void BM_Level2Decode(benchmark::State& state)
{
    const std::vector<int16_t> samples = tone(22050);
    std::vector<unsigned char> codes(static_cast<size_t>(zt_sound_getcodecsize(2, 44100, 0)) + 16);
    int size = 44100;
    zt_sound_encode(2, samples.data(), codes.data(), 0, &size);
    std::vector<int16_t> out(samples.size());
    for (auto _ : state) {
        zt_sound_decode(2, codes.data(), out.data(), 0, 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_Level2Decode);

// The textbook IMA ADPCM decoder, low nibble first, on the same number of codes.
void imadecode(const unsigned char* codes, int16_t* out, int count)
{
    static const int steps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int indexes[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    int predictor = 0, index = 0;
    for (int i = 0; i < count; i++) {
        const int code = (codes[i >> 1] >> ((i & 1) * 4)) & 15;
        const int step = steps[index];
        int diff = step >> 3;
        if (code & 4)
            diff += step;
        if (code & 2)
            diff += step >> 1;
        if (code & 1)
            diff += step >> 2;
        predictor += code & 8 ? -diff : diff;
        predictor = predictor < -32768 ? -32768 : predictor > 32767 ? 32767 : predictor;
        index += indexes[code];
        index = index < 0 ? 0 : index > 88 ? 88 : index;
        out[i] = static_cast<int16_t>(predictor);
    }
}

void BM_ImaDecode(benchmark::State& state)
{
    std::vector<unsigned char> codes(11025);
    uint32_t seed = 7;
    for (unsigned char& c : codes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    std::vector<int16_t> out(22050);
    for (auto _ : state) {
        imadecode(codes.data(), out.data(), 22050);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_ImaDecode);

// Sixteen looping DSP-ADPCM voices at 32 kHz, 16 kHz and 22.05 kHz on the audio stand-in;
// each iteration mixes one second of output.
void BM_DspVoices(benchmark::State& state)
{
    install();
    static bool started = [] {
        zt_mouse_install();
        zt_lowdriver_start(-1, nullptr);
        return true;
    }();
    (void)started;
    zt_lowdriver_soundinit();
    const std::vector<int16_t> samples = tone(kRate);
    const std::vector<int16_t> words = dspadpcm::towords(dspadpcm::encode(samples.data(), kRate, kRate, true));
    std::vector<zt_tsound*> sounds;
    const int rates[] = {32000, 16000, 22050};
    for (int v = 0; v < 16; v++) {
        zt_tsound* s = zt_sound_create("dsp", rates[v % 3], 0, static_cast<int>(words.size()));
        std::memcpy(zt_sound_getbuffer(s), words.data(), words.size() * 2);
        zt_lowdriver_soundplay(s, 255, 256, v * 16 - 128, 4);
        sounds.push_back(s);
    }
    for (auto _ : state) {
        host_os_advance(HOST_OS_TICKSPERSECOND);
        host_audio_clearbuffer();
    }
    zt_lowdriver_soundreset();
    for (zt_tsound* s : sounds)
        zt_sound_free(s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DspVoices)->Unit(benchmark::kMillisecond);
} // namespace
