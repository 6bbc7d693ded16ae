/*
 * Mixes up to ZT_SOUNDMIXER_VOICES 16-bit voices of one global mixer into a buffer of 32-bit
 * stereo frames. Until init succeeds, the voice and mixing calls do nothing. A voice is then
 * allocated, its samples are written through the returned pointer, and it is played; each update
 * adds the playing voices to a cleared buffer and moves their byte positions on. Flag bits carry a
 * voice's state, and flags of 0 mean it is free. The script bindings at the end forward to the
 * same functions.
 */
#include "engine/media/zt_soundmixer.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/media/zt_virtualmem.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <cstring>

zt_tsoundmixer ptr_tsoundmixer;

namespace {
constexpr const char kFile[] = "zt_soundmixer.cpp";
constexpr const char kTag[] = "zt_soundmixer";
constexpr int kDescriptors = 16;
// The bits that stopping clears, not a state of its own. ZT_SOUNDMIXER_ALLOCATED is left out, so a
// stopped voice keeps its samples and can be played again.
constexpr int kStopped = ZT_SOUNDMIXER_PLAYING | ZT_SOUNDMIXER_PAUSED | ZT_SOUNDMIXER_LOOP | ZT_SOUNDMIXER_ENDED;

// An alias, so assigning zt_tsoundmixer{} to m clears the global mixer with all its voices.
zt_tsoundmixer& m = ptr_tsoundmixer;

int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// The voice of an installed mixer that has the flags asked for, else null.
zt_tsoundmixervoice* voiceof(int voice, int flags = ZT_SOUNDMIXER_ALLOCATED)
{
    if (m.installed == 0 || voice < 0 || voice >= ZT_SOUNDMIXER_VOICES)
        return nullptr;
    zt_tsoundmixervoice* v = &m.voice[voice];
    return (v->flags & flags) == flags ? v : nullptr;
}

// Pausing leaves the PLAYING bit set, so PAUSED is in the mask as well and has to be clear.
bool mixing(const zt_tsoundmixervoice& v)
{
    return (v.flags & (ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING | ZT_SOUNDMIXER_PAUSED)) ==
           (ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING);
}

void setsound(zt_tsoundmixervoice* v, int frequency, int volume, int panning)
{
    // At frequency 0 the step in mixvoice is 0 too: the voice stays on one sample and never ends.
    v->frequency = frequency > 0 ? frequency : 0;
    v->volume = clamp(volume, 0, 255);
    v->panning = clamp(panning, -255, 255);
}

// Adds the voice to the frames of out from its position on and moves its position.
void mixvoice(zt_tsoundmixervoice& v, int32_t* out, int frames)
{
    // Counts 16-bit units, not frames: a stereo voice uses two per frame. allocvoice demands at
    // least 4 bytes, so this is 2 or more and the modulo below never divides by zero.
    const int64_t length = v.size / 2;
    const int stereo = v.stereo;
    // Panning only weakens the side turned away from. Volume 200 with panning 51 gives left 200 *
    // 204 / 255 = 160 and right 200.
    const int left = v.panning > 0 ? v.volume * (255 - v.panning) / 255 : v.volume;
    const int right = v.panning < 0 ? v.volume * (255 + v.panning) / 255 : v.volume;
    // Scaling by 255 and shifting by 8 would lose a little, so full volume in the centre adds the
    // samples unchanged.
    const bool asis = v.volume == 255 && v.panning == 0;
    const bool atrate = v.frequency == m.frequency;
    // Units to move per output frame, in 1/256 units. A mono voice of 22050 in a mixer of 44100
    // gets 128, so each sample is heard twice; stereo doubles the step.
    const int64_t step = (int64_t{v.frequency} << (8 + stereo)) / m.frequency;
    // The position is kept below the size, so the first read lies inside the data; an odd byte is
    // dropped.
    int64_t i = v.position / 2;
    int64_t fraction = 0;
    for (int f = 0; f < frames; f++) {
        const int sl = v.data[i];
        // A stereo voice at an odd unit takes the unit after it, which may lie past the data.
        const int sr = stereo == 0 ? sl : i + 1 < length ? v.data[i + 1] : 0;
        out[2 * f] += asis ? sl : (left * sl) >> 8;
        out[2 * f + 1] += asis ? sr : (right * sr) >> 8;
        if (atrate) {
            i += 1 + stereo;
        } else {
            fraction += step;
            i += fraction >> 8;
            fraction &= 255;
        }
        if (i < length)
            continue;
        // Set for a looping voice as well, so a caller can see that it wrapped. It stays until the
        // voice is played, changed, stopped while playing, or freed.
        v.flags |= ZT_SOUNDMIXER_ENDED;
        if ((v.flags & ZT_SOUNDMIXER_LOOP) != 0) {
            // Keeps the overshoot, so the loop stays in step: with 1000 units, 1003 goes on at 3.
            i %= length;
        } else {
            v.flags &= ~(ZT_SOUNDMIXER_PLAYING | ZT_SOUNDMIXER_PAUSED);
            i = 0;
            break;
        }
    }
    v.position = static_cast<int32_t>(i * 2);
}

// The right shift for the most voices mixed at once: 4 full-scale voices sum to 131068, and 131068
// >> 2 is 32767, within 16 bits again. A single voice is shifted by 2 as well.
int headroom(int peak) { return peak == 0 ? 0 : peak <= 4 ? 2 : peak <= 8 ? 3 : 4; }
} // namespace

// Sizes are in bytes. The returned buffer belongs to the mixer, is refilled by each update and is
// valid until reset. Null when a mixer is already installed, an argument is refused or memory runs
// out.
int32_t* zt_soundmixer_init(int channels, int buffersize, int frequency, int poolsize)
{
    if (m.installed != 0)
        return nullptr;
    m = zt_tsoundmixer{};
    // A frequency below 1 would leave the step of every other frequency undefined.
    if (buffersize < ZT_SOUNDMIXER_MINBUFFER || buffersize % 4 != 0 || (channels != 1 && channels != 2) ||
        frequency < 1 || poolsize < 1)
        return nullptr;
    m.pool = zt_mem_allocdebug(static_cast<unsigned>(poolsize), kFile, __LINE__);
    m.buffer = static_cast<int32_t*>(zt_mem_clearallocdebug(static_cast<unsigned>(buffersize), kFile, __LINE__));
    m.allocator =
        m.pool != nullptr ? zt_virtualmem_new(reinterpret_cast<uintptr_t>(m.pool), poolsize, kDescriptors) : nullptr;
    if (m.buffer == nullptr || m.allocator == nullptr) {
        zt_mem_deallocdebug(m.pool, kFile, __LINE__);
        zt_mem_deallocdebug(m.buffer, kFile, __LINE__);
        m = zt_tsoundmixer{};
        return nullptr;
    }
    m.installed = 1;
    m.poolsize = poolsize;
    m.channels = channels;
    m.frequency = frequency;
    m.buffersize = buffersize;
    return m.buffer;
}

void zt_soundmixer_reset()
{
    if (m.installed == 0)
        return;
    // The allocator goes first, while the pool it was built over still exists. Voice data pointers
    // and the buffer from init are invalid from here on.
    zt_virtualmem_free(m.allocator);
    zt_mem_deallocdebug(m.pool, kFile, __LINE__);
    zt_mem_deallocdebug(m.buffer, kFile, __LINE__);
    m = zt_tsoundmixer{};
}

int16_t* zt_soundmixer_allocvoice(int voice, int stereo, int size)
{
    // Only a voice with no flags is taken, so a voice in use has to be freed first.
    if (m.installed == 0 || voice < 0 || voice >= ZT_SOUNDMIXER_VOICES || stereo < 0 || stereo > 1 || size < 4 ||
        size % 2 != 0 || m.voice[voice].flags != 0)
        return nullptr;
    zt_tsoundmixervoice& v = m.voice[voice];
    v = zt_tsoundmixervoice{};
    v.flags = ZT_SOUNDMIXER_ALLOCATED;
    v.stereo = stereo;
    v.size = size;
    v.data = reinterpret_cast<int16_t*>(zt_virtualmem_allocdebug(m.allocator, &v.block, size, kTag, __LINE__));
    // Takes the ALLOCATED flag back, so a voice without memory counts as free again.
    if (v.data == nullptr)
        v = zt_tsoundmixervoice{};
    return v.data;
}

// Also works on a voice that is still playing; the cleared record makes findfreevoice offer it
// again.
void zt_soundmixer_freevoice(int voice)
{
    if (zt_tsoundmixervoice* v = voiceof(voice)) {
        zt_virtualmem_deallocdebug(m.allocator, v->block, kTag, __LINE__);
        *v = zt_tsoundmixervoice{};
    }
}

// Reserves nothing: a second call before allocvoice gives the same number.
int zt_soundmixer_findfreevoice()
{
    for (int voice = 0; m.installed != 0 && voice < ZT_SOUNDMIXER_VOICES; voice++)
        if (m.voice[voice].flags == 0)
            return voice;
    return -1;
}

void zt_soundmixer_playvoice(int voice, int start, int frequency, int volume, int panning, int flags)
{
    zt_tsoundmixervoice* v = voiceof(voice);
    // A paused voice still counts as playing, so it is refused here too: stop it first, or use
    // changevoicestate. One that ran to its end can be played again.
    if (v == nullptr || (v->flags & ZT_SOUNDMIXER_PLAYING) != 0)
        return;
    // Of the caller's flags only LOOP is taken; the others are the mixer's own.
    v->flags = (v->flags & ~kStopped) | (flags & ZT_SOUNDMIXER_LOOP) | ZT_SOUNDMIXER_PLAYING;
    v->position = clamp(start, 0, v->size - 1);
    v->estimated = v->position;
    setsound(v, frequency, volume, panning);
}

void zt_soundmixer_stopvoice(int voice)
{
    if (zt_tsoundmixervoice* v = voiceof(voice, ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING))
        v->flags &= ~kStopped;
}

void zt_soundmixer_pausevoice(int voice, bool pause)
{
    if (zt_tsoundmixervoice* v = voiceof(voice, ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING))
        v->flags = pause ? v->flags | ZT_SOUNDMIXER_PAUSED : v->flags & ~ZT_SOUNDMIXER_PAUSED;
}

// Acts only on a playing or paused voice and leaves it so. The given estimate is used only when
// the position lies inside the data; otherwise both go to the nearest end.
void zt_soundmixer_changevoicestate(int voice, int position, int estimated, int frequency, int volume, int panning,
                                    int flags)
{
    zt_tsoundmixervoice* v = voiceof(voice, ZT_SOUNDMIXER_ALLOCATED | ZT_SOUNDMIXER_PLAYING);
    if (v == nullptr)
        return;
    v->flags = (v->flags & ~(ZT_SOUNDMIXER_LOOP | ZT_SOUNDMIXER_ENDED)) | (flags & ZT_SOUNDMIXER_LOOP);
    if (position >= v->size)
        v->position = v->estimated = v->size - 1;
    else if (position < 0)
        v->position = v->estimated = 0;
    else {
        v->position = position;
        v->estimated = estimated;
    }
    setsound(v, frequency, volume, panning);
}

void zt_soundmixer_getvoicestate(int voice, int32_t out[6])
{
    const zt_tsoundmixervoice* v = voiceof(voice);
    const zt_tsoundmixervoice none{};
    v = v != nullptr ? v : &none;
    // Panning comes before volume here, the reverse of playvoice and changevoicestate. A voice not
    // allocated gives six zeros.
    const int32_t values[6] = {v->position, v->estimated, v->frequency, v->panning, v->volume, v->flags};
    std::memcpy(out, values, sizeof(values));
}

void zt_soundmixer_update()
{
    if (m.installed == 0)
        return;
    // A frame is two 32-bit values, left and right, whatever the channel count: 4096 bytes hold
    // 512 frames.
    const int frames = m.buffersize / 8;
    std::memset(m.buffer, 0, static_cast<size_t>(m.buffersize));
    int count = 0;
    for (zt_tsoundmixervoice& v : m.voice) {
        if (!mixing(v))
            continue;
        count++;
        // Lifts a lagging estimate to the position before mixing moves that on; one already ahead
        // is kept.
        v.estimated = v.position > v.estimated ? v.position : v.estimated;
        mixvoice(v, m.buffer, frames);
    }
    // The peak never falls before a reset, so the loudness does not jump up when voices end.
    m.peak = count > m.peak ? count : m.peak;
    const int shift = headroom(m.peak);
    for (int k = 0; shift != 0 && k < frames * 2; k++)
        m.buffer[k] >>= shift;
}

void zt_soundmixer_updateestimation()
{
    const int64_t t = zt_driver_gettimer();
    for (zt_tsoundmixervoice& v : m.voice)
        if (m.installed != 0 && mixing(v))
            v.estimated = static_cast<int32_t>((v.estimated + int64_t{v.frequency} * t / 1000) % v.size);
}

// ---------------------------------------------------------------------------------------------
// Script bindings: voice numbers and values as ints; each returns 0 unless stated.

namespace {
using namespace zt_vekbindtemplates;

int zt_gsoundmixer_ginstall() { return zt_vek_ginstallbinding(zt_soundmixer_ginstall, kFile, __LINE__); }
void* zt_gsoundmixer_init() { return zt_soundmixer_init(i(0), i(1), i(2), i(3)); }
void* zt_gsoundmixer_allocvoice() { return zt_soundmixer_allocvoice(i(0), i(1), i(2)); }
int zt_gsoundmixer_findfreevoice() { return zt_soundmixer_findfreevoice(); }

// Gives a function without arguments or result the int signature the binding table takes.
template <void (*F)()>
int run()
{
    F();
    return 0;
}

int zt_gsoundmixer_freevoice()
{
    zt_soundmixer_freevoice(i(0));
    return 0;
}

int zt_gsoundmixer_playvoice()
{
    zt_soundmixer_playvoice(i(0), i(1), i(2), i(3), i(4), i(5));
    return 0;
}

int zt_gsoundmixer_stopvoice()
{
    zt_soundmixer_stopvoice(i(0));
    return 0;
}

int zt_gsoundmixer_pausevoice()
{
    zt_soundmixer_pausevoice(i(0), true);
    return 0;
}

int zt_gsoundmixer_resumevoice()
{
    zt_soundmixer_pausevoice(i(0), false);
    return 0;
}

int zt_gsoundmixer_changevoicestate()
{
    zt_soundmixer_changevoicestate(i(0), i(1), i(2), i(3), i(4), i(5), i(6));
    return 0;
}

int zt_gsoundmixer_getvoicestate()
{
    int32_t state[6];
    zt_soundmixer_getvoicestate(i(0), state);
    // Argument 0 is the voice, so the six values go back through arguments 1 to 6, in
    // getvoicestate's order.
    for (int k = 0; k < 6; k++)
        zt_vek_setargumentint(1 + k, state[k]);
    return 0;
}
} // namespace

int zt_soundmixer_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_soundmixer_ginstall", zt_gsoundmixer_ginstall},
        {"zt_soundmixer_init", zt_gsoundmixer_init},
        {"zt_soundmixer_reset", run<zt_soundmixer_reset>},
        {"zt_soundmixer_update", run<zt_soundmixer_update>},
        {"zt_soundmixer_updateestimation", run<zt_soundmixer_updateestimation>},
        {"zt_soundmixer_allocvoice", zt_gsoundmixer_allocvoice},
        {"zt_soundmixer_freevoice", zt_gsoundmixer_freevoice},
        {"zt_soundmixer_findfreevoice", zt_gsoundmixer_findfreevoice},
        {"zt_soundmixer_playvoice", zt_gsoundmixer_playvoice},
        {"zt_soundmixer_stopvoice", zt_gsoundmixer_stopvoice},
        {"zt_soundmixer_getvoicestate", zt_gsoundmixer_getvoicestate},
        {"zt_soundmixer_changevoicestate", zt_gsoundmixer_changevoicestate},
        {"zt_soundmixer_pausevoice", zt_gsoundmixer_pausevoice},
        {"zt_soundmixer_resumevoice", zt_gsoundmixer_resumevoice},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
