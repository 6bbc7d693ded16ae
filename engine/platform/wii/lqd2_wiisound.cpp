// The console's sound voices: sixteen channels, each playing a private copy of a sound's
// DSP-ADPCM data (with its 96-byte header) on a hardware voice at a volume and pitch. A channel
// started with play flag 2 or 4 is kept: it is returned to the caller, never taken for another
// sound and never freed when it ends; flag 4 also loops. Other channels play once and are freed
// once they have ended. Streaming through a double buffer is not offered.
//
// The sound's data are read as 16-bit words in the console's order (one sample of the record
// holds two of its bytes): a 16-bit header field is one word, a 32-bit field two words, high
// word first.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "lqd2_wiisound.cpp";
constexpr const char kSoundError[] = "Sound error detected!";
constexpr int kHeader = 96;
constexpr int kAlign = 32;
constexpr uint32_t kInUse = 1;
constexpr uint32_t kKept = 2 | 4;
constexpr uint32_t kLoop = 4;
constexpr uint32_t kNeverTaken = 8;
constexpr uint32_t kPaused = 16;
constexpr int kOutputRate = 32000;
constexpr int kVoicePriority = 31;
constexpr int kVolumeScale = 128;
constexpr int kMaxPitch = 8192;

// Header fields, by byte offset (the loop flag at 12 is not read: the play flags decide).
constexpr int kFormat = 14;
constexpr int kLoopStart = 16;
constexpr int kEnd = 20;
constexpr int kStart = 24;
constexpr int kCoefficients = 28;
constexpr int kGain = 60;
constexpr int kPredScale = 62;
constexpr int kHistory1 = 64;
constexpr int kHistory2 = 66;
constexpr int kLoopPredScale = 68;
constexpr int kLoopHistory1 = 70;
constexpr int kLoopHistory2 = 72;

// The mix every voice plays with: both sides at full level, every auxiliary and surround
// level 0.
host_audio_mix fixedmix()
{
    host_audio_mix mix{};
    mix.left = HOST_AUDIO_UNITY;
    mix.right = HOST_AUDIO_UNITY;
    return mix;
}
const host_audio_mix zt_lowdriver_axpbmix = fixedmix();

zt_tlowdriverglobal& d = ptr_tlowdriverglobal;

// The channel of an enabled module, or null for an index outside 0..15.
zt_tlowdriversoundchannel* table(int channel)
{
    if (d.soundenabled == 0 || channel < 0 || channel >= ZT_LOWDRIVER_CHANNELS)
        return nullptr;
    return &d.soundchannel[channel];
}

// The channel when it is in use.
zt_tlowdriversoundchannel* inuse(int channel)
{
    zt_tlowdriversoundchannel* c = table(channel);
    return c != nullptr && c->flags != 0 ? c : nullptr;
}

uint16_t word(const void* data, int offset) { return static_cast<const uint16_t*>(data)[offset / 2]; }
uint32_t word32(const void* data, int offset) { return uint32_t{word(data, offset)} << 16 | word(data, offset + 2); }

int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }
int clamppan(int pan) { return host_sc_getsoundmode() == 0 ? 0 : clamp(pan, -255, 255); }

void freechannel(zt_tlowdriversoundchannel* c)
{
    if (c->voice != nullptr) {
        host_audio_axsetvoicestate(c->voice, 0);
        host_audio_axfreevoice(c->voice);
    }
    if (c->buffer != nullptr)
        zt_lowmem::deallocalign(c->buffer);
    *c = zt_tlowdriversoundchannel{};
}

bool kept(const zt_tlowdriversoundchannel* c) { return (c->flags & kKept) != 0; }
bool ended(const zt_tlowdriversoundchannel* c) { return host_audio_getvoicestate(c->voice) == 0; }

// A free channel, else the first that may be taken for another sound (freed first); -1.
int choosechannel()
{
    for (int i = 0; i < ZT_LOWDRIVER_CHANNELS; i++)
        if (d.soundchannel[i].flags == 0)
            return i;
    for (int i = 0; i < ZT_LOWDRIVER_CHANNELS; i++)
        if ((d.soundchannel[i].flags & (kKept | kNeverTaken)) == 0) {
            freechannel(&d.soundchannel[i]);
            return i;
        }
    return -1;
}

// Data a voice can play: a whole header, and start, end and (looping) loop addresses that lie
// in order inside the data that follow it.
bool playable(const void* data, int size, bool loop)
{
    if (data == nullptr || size < kHeader)
        return false;
    const uint64_t nibbles = uint64_t(size - kHeader) * 2;
    const uint32_t start = word32(data, kStart), end = word32(data, kEnd);
    return start <= end && end < nibbles && (!loop || word32(data, kLoopStart) <= end);
}

// The 16.16 sample-rate ratio of a pitch against the 32,000 Hz output.
uint32_t ratio(int pitch, int frequency)
{
    const int64_t rate = (int64_t{pitch} * frequency) >> 8;
    const int64_t r = zt_str_floattolong(65536.0f * static_cast<float>(rate) / static_cast<float>(kOutputRate));
    return static_cast<uint32_t>(r < 0 ? 0 : r > int64_t{UINT32_MAX} ? UINT32_MAX : r);
}

void setrate(host_audio_voice* voice, int pitch, int frequency)
{
    const uint32_t r = ratio(pitch, frequency);
    const host_audio_src src = {static_cast<uint16_t>(r >> 16), static_cast<uint16_t>(r), 0, {}};
    host_audio_axsetvoicesrc(voice, &src);
}

void setvolume(host_audio_voice* voice, int volume)
{
    const host_audio_ve ve = {static_cast<uint16_t>(volume * kVolumeScale), 0};
    host_audio_axsetvoiceve(voice, &ve);
}

void setupvoice(const zt_tlowdriversoundchannel* c)
{
    const void* data = c->buffer;
    host_audio_voice* voice = c->voice;
    host_audio_axsetvoicetype(voice, 0);
    const uint32_t base = (host_os_virtualtophysical(data) + kHeader) * 2;
    const host_audio_addr addr = {static_cast<uint16_t>((c->flags & kLoop) != 0 ? 1 : 0), 0,
                                  base + word32(data, kLoopStart), base + word32(data, kEnd),
                                  base + word32(data, kStart)};
    host_audio_axsetvoiceaddr(voice, &addr);
    host_audio_adpcm adpcm{};
    for (int k = 0; k < 16; k++)
        adpcm.coefficient[k] = static_cast<int16_t>(word(data, kCoefficients + 2 * k));
    adpcm.gain = word(data, kGain);
    adpcm.predscale = word(data, kPredScale);
    adpcm.history1 = static_cast<int16_t>(word(data, kHistory1));
    adpcm.history2 = static_cast<int16_t>(word(data, kHistory2));
    host_audio_axsetvoiceadpcm(voice, &adpcm);
    const host_audio_adpcmloop loop = {word(data, kLoopPredScale), static_cast<int16_t>(word(data, kLoopHistory1)),
                                       static_cast<int16_t>(word(data, kLoopHistory2))};
    host_audio_axsetvoiceadpcmloop(voice, &loop);
    host_audio_axsetvoicemix(voice, &zt_lowdriver_axpbmix);
    setvolume(voice, c->volume);
    host_audio_axsetvoicesrctype(voice, 1);
    setrate(voice, c->pitch, c->frequency);
    host_audio_axsetvoicestate(voice, 1);
}

// The channel's copy of the data, in the MEM1 custom heap.
void* copydata(const void* data, int size)
{
    zt_tlowmemheap* primary = zt_lowmem::getprimaryheap();
    if (d.mem1customheap != nullptr)
        zt_lowmem::setprimaryheap(d.mem1customheap);
    void* copy = zt_lowmem::allocalign(static_cast<unsigned>(size) + kAlign, kAlign);
    zt_lowmem::setprimaryheap(primary);
    if (copy != nullptr)
        std::memcpy(copy, data, static_cast<size_t>(size));
    return copy;
}
} // namespace

int zt_lowdriver_issoundenabled() { return d.soundenabled; }

int zt_lowdriver_soundinit()
{
    if (d.soundenabled != 0)
        return -1;
    d.soundchannel = static_cast<zt_tlowdriversoundchannel*>(
        zt_mem_clearallocdebug(sizeof(zt_tlowdriversoundchannel) * ZT_LOWDRIVER_CHANNELS, kFile, __LINE__));
    d.soundenabled = 1;
    return 0;
}

int zt_lowdriver_soundreset()
{
    if (d.soundenabled == 0)
        return 0;
    for (int i = 0; i < ZT_LOWDRIVER_CHANNELS; i++)
        if (d.soundchannel[i].flags != 0)
            freechannel(&d.soundchannel[i]);
    zt_mem_deallocdebug(d.soundchannel, kFile, __LINE__);
    d.soundchannel = nullptr;
    d.soundenabled = 0;
    return 0;
}

int zt_lowdriver_soundplay(void* sound, int volume, int pitch, int pan, int flags)
{
    return zt_lowdriver::soundplay(sound, volume, pitch, pan, flags);
}

int zt_lowdriver::soundplay(void* sound, int volume, int pitch, int pan, int flags)
{
    auto* s = static_cast<zt_tsound*>(sound);
    if (d.soundenabled == 0 || s == nullptr)
        return -1;
    const void* data = zt_sound_getbuffer(s);
    const int size = zt_sound_getsize(s);
    // Data that would send the voice outside its copy are refused, not played.
    if (!playable(data, size, (flags & kLoop) != 0)) {
        zt_winbox_printconsol(kSoundError);
        return -1;
    }
    const int index = choosechannel();
    if (index < 0)
        return -1;
    zt_tlowdriversoundchannel* c = &d.soundchannel[index];
    *c = {static_cast<uint32_t>(flags) | kInUse,
          zt_sound_getfreq(s),
          clamp(volume, 0, 255),
          clamp(pitch, 0, kMaxPitch),
          clamppan(pan),
          size,
          copydata(data, size),
          nullptr};
    c->voice = c->buffer != nullptr ? host_audio_axacquirevoice(kVoicePriority, nullptr, 0) : nullptr;
    if (c->voice == nullptr) {
        freechannel(c);
        return -1;
    }
    if (word(c->buffer, kFormat) != 0)
        zt_winbox_printconsol(kSoundError);
    setupvoice(c);
    d.soundstart[index] = host_os_gettime();
    return (flags & kKept) != 0 ? index : -1;
}

int zt_lowdriver_soundupdate(int channel, int volume, int pitch, int pan)
{
    return zt_lowdriver::soundupdate(channel, volume, pitch, pan);
}

int zt_lowdriver::soundupdate(int channel, int volume, int pitch, int pan)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    if (c == nullptr)
        return 0;
    volume = clamp(volume, 0, 255);
    pitch = clamp(pitch, 0, kMaxPitch);
    pan = clamppan(pan);
    if (zt_lowdriver_soundgetstate(channel) == 0) {
        if (!kept(c))
            freechannel(c);
        return 0;
    }
    if (volume == c->volume && pitch == c->pitch && pan == c->pan)
        return 0;
    setrate(c->voice, pitch, c->frequency);
    setvolume(c->voice, volume);
    c->volume = volume;
    c->pitch = pitch;
    c->pan = pan;
    return 0;
}

int zt_lowdriver_soundstop(int channel)
{
    if (zt_tlowdriversoundchannel* c = inuse(channel))
        freechannel(c);
    return 0;
}

void zt_lowdriver_soundpause(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    if (c == nullptr || (c->flags & kPaused) != 0)
        return;
    if (!kept(c)) {
        freechannel(c);
        return;
    }
    host_audio_axsetvoicestate(c->voice, 0);
    d.soundpause[channel] = host_os_gettime();
    c->flags |= kPaused;
}

int zt_lowdriver_soundresume(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    if (c == nullptr || (c->flags & kPaused) == 0)
        return 0;
    host_audio_axsetvoicestate(c->voice, 1);
    d.soundstart[channel] += host_os_gettime() - d.soundpause[channel];
    c->flags &= ~kPaused;
    return 0;
}

void zt_lowdriver_soundmixer()
{
    for (int i = 0; i < ZT_LOWDRIVER_CHANNELS; i++)
        if (zt_tlowdriversoundchannel* c = inuse(i); c != nullptr && !kept(c) && ended(c))
            freechannel(c);
}

int zt_lowdriver_soundgetstate(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    if (c == nullptr)
        return 0;
    if ((c->flags & kPaused) != 0)
        return 2;
    return ended(c) ? 0 : 1;
}

// An estimate from the time played: milliseconds times the samples of one millisecond.
int zt_lowdriver_soundgetpos(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    if (c == nullptr)
        return 0;
    const int64_t elapsed =
        static_cast<int64_t>((host_os_gettime() - d.soundstart[channel]) * 1000 / HOST_OS_TICKSPERSECOND);
    int64_t position = elapsed * (c->frequency / 1000);
    if ((c->flags & kLoop) != 0 && c->size > 0)
        position %= int64_t{16} * c->size;
    return position > INT32_MAX ? INT32_MAX : static_cast<int>(position);
}

int zt_lowdriver_soundgetvolume(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    return c != nullptr ? c->volume : 0;
}

int zt_lowdriver_soundgetpitch(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    return c != nullptr ? c->pitch : 0;
}

int zt_lowdriver_soundgetpanning(int channel)
{
    zt_tlowdriversoundchannel* c = inuse(channel);
    return c != nullptr ? c->pan : 0;
}

int zt_lowdriver_soundinitdoublebuffer(void*, int, int, int, int, int) { return -1; }
int zt_lowdriver_soundwritedoublebuffer(void*, int, int) { return -1; }
void zt_lowdriver_soundresetdoublebuffer() {}
