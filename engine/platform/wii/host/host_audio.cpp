#include "engine/platform/wii/host/host_audio.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"
#include "engine/platform/wii/host/host_window.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr uint64_t kTicksPerFrame = HOST_OS_TICKSPERSECOND / (HOST_AUDIO_RATE / HOST_AUDIO_FRAMESAMPLES);
// Interleaved samples a buffer that nobody reads keeps: 60 seconds.
constexpr size_t kKeptSamples = size_t{HOST_AUDIO_RATE} * 2 * 60;
constexpr int kFrameNibbles = 16;

int clamp16(int64_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : static_cast<int>(v); }

// Samples decoded since the library started.
uint64_t g_decoded = 0;

// A decoded sample, or none once the data have ended.
struct sample
{
    int value;
    bool valid;
};

} // namespace

struct host_audio_voice
{
    bool acquired;
    int state;
    int type;
    int srctype;
    host_audio_addr addr;
    host_audio_adpcm adpcm;
    host_audio_adpcmloop loop;
    host_audio_mix mix;
    host_audio_ve ve;
    uint32_t ratio; // 16.16
    // Decoder: the next nibble address, the frame's predictor and scale, the history.
    uint32_t address;
    int predscale;
    int history1;
    int history2;
    bool ended;
    // Memory the addresses may reach: physical bytes first .. first + size - 1.
    const unsigned char* memory;
    uint32_t first;
    uint32_t size;
    // Interpolation between the samples before and after the output position.
    bool primed;
    sample before;
    sample after;
    uint32_t fraction;

    // The console byte at physical address b: the other half of its host word.
    int byte(uint32_t b) const { return memory[(b ^ 1) - first]; }

    sample decode()
    {
        // A header at the end address, or a loop back onto one, ends the data.
        for (int headers = 0; !ended && memory != nullptr && address % kFrameNibbles < 2; headers++) {
            predscale = byte((address & ~1u) / 2);
            address = (address | 1) + 1;
            if (address > addr.endaddress)
                passend(headers > 0);
        }
        if (ended || memory == nullptr)
            return {0, false};
        g_decoded++;
        const int shift = address & 1 ? 0 : 4;
        int code = byte(address / 2) >> shift & 15;
        code = code >= 8 ? code - 16 : code;
        const int pair = (predscale >> 4) & 7;
        const int64_t scaled = int64_t{code} * (1 << (predscale & 15)) * 2048;
        const int64_t predicted =
            int64_t{adpcm.coefficient[pair * 2]} * history1 + int64_t{adpcm.coefficient[pair * 2 + 1]} * history2;
        const int value = clamp16((scaled + predicted + 1024) >> 11);
        history2 = history1;
        history1 = value;
        if (address == addr.endaddress)
            passend(false);
        else
            address++;
        return {value, true};
    }

    // Past the end address: back to the loop address with the loop's decoder state, else the
    // data have ended.
    void passend(bool again)
    {
        if (addr.loopflag == 0 || again) {
            ended = true;
            return;
        }
        address = addr.loopaddress;
        predscale = loop.predscale;
        history1 = loop.history1;
        history2 = loop.history2;
    }

    // One output sample of the voice, 0 once it has stopped.
    int next()
    {
        if (!primed) {
            before = decode();
            after = decode();
            primed = true;
        }
        if (!before.valid) {
            state = 0;
            return 0;
        }
        int out = before.value;
        if (srctype != 0)
            out += static_cast<int>((int64_t{after.value - before.value} * fraction) >> 16);
        uint64_t position = uint64_t{fraction} + ratio;
        for (; position >= 0x10000; position -= 0x10000) {
            before = after;
            after = decode();
        }
        fraction = static_cast<uint32_t>(position);
        return out;
    }

    // The memory between the earliest address the voice starts from and its end address, or
    // none when the addresses are not in order or leave the console's memory.
    void mapmemory()
    {
        memory = nullptr;
        constexpr uint32_t kFrameStart = ~uint32_t{kFrameNibbles - 1};
        uint32_t start = addr.currentaddress & kFrameStart;
        if (addr.loopflag != 0 && (addr.loopaddress & kFrameStart) < start)
            start = addr.loopaddress & kFrameStart;
        const bool ordered =
            addr.currentaddress <= addr.endaddress && (addr.loopflag == 0 || addr.loopaddress <= addr.endaddress);
        if (!ordered)
            return;
        first = (start / 2) & ~1u;
        size = ((addr.endaddress / 2) | 1) - first + 1;
        memory = static_cast<const unsigned char*>(host_os_physicaltovirtual(first, size));
    }
};

namespace {
struct audio
{
    host_audio_state state{};
    host_audio_voice voice[HOST_AUDIO_MAXVOICES]{};
    uint64_t epoch = 0;  // time of the first frame
    uint64_t frames = 0; // frames made since the epoch
    std::vector<int16_t> buffer;
    host_tempfile wav;      // open while wav.file is set
    int waverror = 0;       // errno of the WAV file's failure, 0 while none
    bool wavpassed = false; // the failure: the mix would have passed wavmost
    uint64_t wavsamples = 0;
    uint64_t wavmost = HOST_AUDIO_WAVMOST;
};
audio g;

void put32(FILE* f, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        std::fputc(static_cast<int>(v >> (8 * k) & 0xFF), f);
}

void put16(FILE* f, int v)
{
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8 & 0xFF, f);
}

// The 44-byte header of a 16-bit stereo PCM file of that many interleaved samples, which
// writewav keeps within HOST_AUDIO_WAVMOST bytes.
void wavheader(FILE* f, uint64_t samples)
{
    const uint32_t bytes = static_cast<uint32_t>(samples * 2);
    std::fputs("RIFF", f);
    put32(f, bytes + 36);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, HOST_AUDIO_RATE);
    put32(f, HOST_AUDIO_RATE * 4);
    put16(f, 4);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, bytes);
}

// The header gets the final sizes, where the file can seek back to it (a pipe keeps the first
// one), and the file takes its name.
void closewav()
{
    if (g.wav.file == nullptr)
        return;
    if (std::fseek(g.wav.file, 0, SEEK_SET) == 0)
        wavheader(g.wav.file, g.wavsamples);
    if (!host_tempfile_commit(&g.wav))
        g.waverror = g.wav.error;
}

// A write that fails (a full disc), or a mix that would pass the most the file holds, abandons
// the file at once: the old one stays as it was.
void writewav(const int16_t* samples, int count)
{
    if ((g.wavsamples + static_cast<uint64_t>(count)) * 2 > g.wavmost) {
        g.waverror = EFBIG;
        g.wavpassed = true;
        host_tempfile_cancel(&g.wav);
        return;
    }
    for (int i = 0; i < count; i++)
        put16(g.wav.file, samples[i]);
    g.wavsamples += count;
    if (!host_tempfile_check(&g.wav)) {
        g.waverror = g.wav.error;
        host_tempfile_cancel(&g.wav);
    }
}

void output(const int16_t* samples, int count)
{
    if (g.buffer.size() + count > kKeptSamples)
        g.buffer.erase(g.buffer.begin(), g.buffer.begin() + static_cast<std::ptrdiff_t>(g.buffer.size() / 2));
    g.buffer.insert(g.buffer.end(), samples, samples + count);
    if (g.wav.file != nullptr)
        writewav(samples, count);
    host_window_queueaudio(samples, count);
}

void mixframe()
{
    int64_t sum[HOST_AUDIO_FRAMESAMPLES][2] = {};
    for (int v = 0; v < g.state.voices; v++) {
        host_audio_voice& voice = g.voice[v];
        if (!voice.acquired || voice.state == 0)
            continue;
        for (auto& s : sum) {
            const int64_t scaled = (int64_t{voice.next()} * voice.ve.volume) >> 15;
            s[0] += (scaled * voice.mix.left) >> 15;
            s[1] += (scaled * voice.mix.right) >> 15;
            if (voice.state == 0)
                break;
        }
    }
    int16_t out[HOST_AUDIO_FRAMESAMPLES * 2];
    for (int i = 0; i < HOST_AUDIO_FRAMESAMPLES; i++) {
        out[i * 2] = static_cast<int16_t>(clamp16(sum[i][0]));
        out[i * 2 + 1] = static_cast<int16_t>(clamp16(sum[i][1]));
    }
    output(out, HOST_AUDIO_FRAMESAMPLES * 2);
}

bool running() { return g.state.voices > 0; }

// The voice, once the frames due until now are made; null for a voice of no library.
host_audio_voice* catchup(host_audio_voice* voice)
{
    host_audio_update();
    return voice != nullptr && voice->acquired ? voice : nullptr;
}
} // namespace

const host_audio_state& host_audio_getstate() { return g.state; }
void host_audio_aiinit() { g.state.interface = true; }

void host_audio_axinitspecifymem(int voices, void* memory)
{
    g.state.voices = voices < 0 ? 0 : voices > HOST_AUDIO_MAXVOICES ? HOST_AUDIO_MAXVOICES : voices;
    g.state.memory = memory;
    for (auto& v : g.voice)
        v = host_audio_voice{};
    g.epoch = host_os_gettime();
    g.frames = 0;
    g_decoded = 0;
}

void host_audio_axsetmode(int mode) { g.state.mode = mode; }

void host_audio_axquit()
{
    host_audio_update();
    g.state.voices = 0;
    g.state.memory = nullptr;
}

void host_audio_update()
{
    if (!running())
        return;
    const uint64_t now = host_os_gettime();
    // A clock set back (tests start their runs at time 0) starts the output again from there.
    if (now < g.epoch) {
        g.epoch = now;
        g.frames = 0;
    }
    for (const uint64_t due = (now - g.epoch) / kTicksPerFrame; g.frames < due; g.frames++)
        mixframe();
}

uint64_t host_audio_getdecodedsamples() { return g_decoded; }

const std::vector<int16_t>& host_audio_getbuffer()
{
    host_audio_update();
    return g.buffer;
}

void host_audio_clearbuffer()
{
    host_audio_update();
    g.buffer.clear();
}

bool host_audio_setwavfile(const char* path)
{
    host_audio_update();
    closewav();
    if (path == nullptr || path[0] == 0)
        return true;
    g.waverror = 0;
    g.wavpassed = false;
    g.wavsamples = 0;
    if (!host_tempfile_open(&g.wav, path)) {
        g.waverror = g.wav.error;
        return false;
    }
    wavheader(g.wav.file, 0);
    return true;
}

void host_audio_endwav(bool complete)
{
    if (complete)
        closewav();
    else
        host_tempfile_cancel(&g.wav);
}

int host_audio_getwaverror() { return g.waverror; }

std::string host_audio_getwavreason()
{
    if (g.wavpassed)
        return "a WAV file holds at most " + std::to_string(g.wavmost) + " bytes of samples";
    return g.waverror != 0 ? std::strerror(g.waverror) : "";
}

void host_audio_setwavmost(uint64_t bytes)
{
    g.wavmost = bytes == 0 || bytes > HOST_AUDIO_WAVMOST ? HOST_AUDIO_WAVMOST : bytes;
}

host_audio_voice* host_audio_axacquirevoice(int, void (*)(void*), uint32_t)
{
    host_audio_update();
    for (int v = 0; v < g.state.voices; v++)
        if (!g.voice[v].acquired) {
            g.voice[v] = host_audio_voice{};
            g.voice[v].acquired = true;
            return &g.voice[v];
        }
    return nullptr;
}

void host_audio_axfreevoice(host_audio_voice* voice)
{
    if (catchup(voice))
        *voice = host_audio_voice{};
}

void host_audio_axsetvoicestate(host_audio_voice* voice, int state)
{
    if (!catchup(voice))
        return;
    voice->state = state;
}

void host_audio_axsetvoicetype(host_audio_voice* voice, int type)
{
    if (catchup(voice))
        voice->type = type;
}

void host_audio_axsetvoiceaddr(host_audio_voice* voice, const host_audio_addr* addr)
{
    if (!catchup(voice))
        return;
    voice->addr = *addr;
    voice->address = addr->currentaddress;
    voice->ended = false;
    voice->primed = false;
    voice->mapmemory();
}

void host_audio_axsetvoiceadpcm(host_audio_voice* voice, const host_audio_adpcm* adpcm)
{
    if (!catchup(voice))
        return;
    voice->adpcm = *adpcm;
    voice->predscale = adpcm->predscale;
    voice->history1 = adpcm->history1;
    voice->history2 = adpcm->history2;
}

void host_audio_axsetvoiceadpcmloop(host_audio_voice* voice, const host_audio_adpcmloop* loop)
{
    if (catchup(voice))
        voice->loop = *loop;
}

void host_audio_axsetvoicemix(host_audio_voice* voice, const host_audio_mix* mix)
{
    if (catchup(voice))
        voice->mix = *mix;
}

void host_audio_axsetvoiceve(host_audio_voice* voice, const host_audio_ve* ve)
{
    if (catchup(voice))
        voice->ve = *ve;
}

void host_audio_axsetvoicesrctype(host_audio_voice* voice, int type)
{
    if (catchup(voice))
        voice->srctype = type;
}

void host_audio_axsetvoicesrc(host_audio_voice* voice, const host_audio_src* src)
{
    if (!catchup(voice))
        return;
    const uint32_t ratio = uint32_t{src->ratiohi} << 16 | src->ratiolo;
    voice->ratio = ratio < HOST_AUDIO_MAXRATIO ? ratio : HOST_AUDIO_MAXRATIO;
    voice->fraction = src->fraction;
}

int host_audio_getvoicestate(host_audio_voice* voice)
{
    voice = catchup(voice);
    return voice != nullptr ? voice->state : 0;
}

uint32_t host_audio_getvoiceaddress(host_audio_voice* voice)
{
    voice = catchup(voice);
    return voice != nullptr ? voice->address : 0;
}
