/*
 * Edits 16-bit samples in place, with script bindings at the end that fetch the arguments and call
 * the same functions. An operation first passes through raw(), because the frame count and the
 * sample pointer treat size and buffer as plain samples. Work on single frames then goes through
 * zt_sound_getsample and zt_sound_setsample, which check the range, while a change of length
 * builds a new buffer and hands it over with zt_sound_setraw. Pointers into the old buffer are
 * stale after that. Positions count frames, except in insertbytes and zt_sound_appendsound, where
 * they count bytes.
 */
#include "engine/media/zt_soundedit.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_soundedit.cpp";
// A sixteenth of the 32768 full scale; zt_sound_removesilence compares against it on both sides of
// 0.
constexpr int kSilence = 2048;

// Reads the pointer afresh at each call, since unpacking or resizing replaces the buffer.
// Meaningful only once raw() has succeeded.
int16_t* samples(zt_tsound* s) { return static_cast<int16_t*>(s->buffer); }

// The record at level 0; false for a null record.
bool raw(zt_tsound* s)
{
    if (s == nullptr)
        return false;
    // A record already at level 0 is left alone, so the repeated calls made by the accessors
    // inside sample loops change nothing.
    zt_sound_crunch(s, 0);
    return true;
}

// Two bytes a sample, twice that for a stereo frame: 1000 bytes are 500 mono frames (shift 1) or
// 250 stereo frames (shift 2). This needs stereo to be exactly 0 or 1 and size to be that of raw
// data.
int64_t count(const zt_tsound* s) { return s->size >> (s->stereo + 1); }

// A filter over both channels: value(i, channel) computes the new value of frame i from the
// samples as they are now (earlier frames already filtered).
template <class F>
void filter(zt_tsound* s, F value)
{
    if (!raw(s))
        return;
    const int64_t n = count(s);
    for (int64_t i = 0; i < n; i++) {
        // Both channels are computed before either is stored. On a mono sound the two results are
        // equal, so the mean that zt_sound_setsample keeps is that same value.
        int v[2];
        for (int channel = 0; channel < 2; channel++)
            v[channel] = value(i, channel);
        zt_sound_setsample(s, i, v[0], v[1]);
    }
}

// The sample of a channel at frame i, 0 outside the sound.
int at(zt_tsound* s, int64_t i, int channel)
{
    int v[2];
    zt_sound_getsample(s, i, &v[0], &v[1]);
    return v[channel];
}

// A new zeroed buffer of size bytes (ZT_SOUND_MAXSIZE at most), null for size 0; false when
// the size is out of range or the memory cannot be had.
bool newbuffer(int64_t size, unsigned char** buffer)
{
    *buffer = nullptr;
    if (size < 0 || size > ZT_SOUND_MAXSIZE)
        return false;
    if (size > 0)
        *buffer = static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned>(size), kFile, __LINE__));
    // Size 0 succeeds with a null buffer, which is why success is returned apart from the pointer.
    return size == 0 || *buffer != nullptr;
}

// Copies count bytes; nothing when there are none (the sound may have no buffer).
void copybytes(unsigned char* to, const void* from, int64_t count)
{
    if (count > 0)
        std::memcpy(to, from, static_cast<size_t>(count));
}

// Resizes the data to size bytes, keeping the first bytes.
bool resize(zt_tsound* s, int64_t size)
{
    unsigned char* buffer = nullptr;
    if (!newbuffer(size, &buffer))
        return false;
    // The smaller size bounds the copy; when the data grows, the rest stays zero from newbuffer.
    copybytes(buffer, s->buffer, size < s->size ? size : s->size);
    zt_sound_setraw(s, buffer, static_cast<int>(size));
    return true;
}

// Inserts length bytes of bytes (zeros for null) before byte offset. The new data is put
// together before the old buffer is freed, so bytes may lie in the sound's own buffer.
bool insertbytes(zt_tsound* s, int64_t offset, const void* bytes, int64_t length)
{
    const auto* old = static_cast<const unsigned char*>(s->buffer);
    unsigned char* buffer = nullptr;
    if (!newbuffer(s->size + length, &buffer))
        return false;
    // Three pieces make the new data. With 200 bytes inserted at offset 400 of a 1000-byte sound,
    // old bytes 0..399 stay, 400..599 are the new ones, and old bytes 400..999 move to 600..1199.
    copybytes(buffer, old, offset);
    if (bytes != nullptr)
        copybytes(buffer + offset, bytes, length);
    copybytes(buffer + offset + length, old + offset, s->size - offset);
    zt_sound_setraw(s, buffer, static_cast<int>(s->size + length));
    return true;
}

// Adds one value a frame to both channels, add turning the sine at the current phase into that
// value. The phase advances 8192 units for each period of the tone: 440 Hz in an 11050 Hz sound
// gives a step of about 326.2 a frame. It starts from 0 at the last frame and runs backwards, so
// the tone is anchored to the end of the sound. A record with rate 0 gets step 0, hence the same
// value throughout.
template <class T>
void tone(zt_tsound* s, int frequency, T add)
{
    if (!raw(s))
        return;
    const float step =
        s->frequency != 0 ? 8192.0f * static_cast<float>(frequency) / static_cast<float>(s->frequency) : 0.0f;
    float phase = 0.0f;
    for (int64_t i = count(s) - 1; i >= 0; i--) {
        const int v = add(zt_eng3d_getfsin(zt_str_floattoint(phase)));
        zt_sound_setsample(s, i, at(s, i, 0) + v, at(s, i, 1) + v);
        phase += step;
    }
}
} // namespace

// The zeros are stored first, so a null record or an index outside still gives defined results.
// For mono the shift and the added stereo flag are both 0, so both reads hit one sample; for
// stereo, frame 3 reads samples 6 and 7.
void zt_sound_getsample(zt_tsound* s, int64_t index, int* left, int* right)
{
    *left = *right = 0;
    if (!raw(s) || index < 0 || index >= count(s))
        return;
    *left = samples(s)[index << s->stereo];
    *right = samples(s)[(index << s->stereo) + s->stereo];
}

void zt_sound_setsample(zt_tsound* s, int64_t index, int left, int right)
{
    if (!raw(s) || index < 0 || index >= count(s))
        return;
    // Clamping comes before the mono mean: 40000 and 0 are stored as 32767 >> 1 = 16383, not as
    // 20000.
    left = zt_sound_clamp16(left);
    right = zt_sound_clamp16(right);
    if (s->stereo) {
        samples(s)[index * 2] = static_cast<int16_t>(left);
        samples(s)[index * 2 + 1] = static_cast<int16_t>(right);
    } else {
        samples(s)[index] = static_cast<int16_t>((left + right) >> 1);
    }
}

// Builds a second record in the new format, fills it frame by frame from the old one, then moves
// its contents into the caller's record. The accessors do the channel change: reading mono gives
// the sample twice, writing mono stores the mean.
void zt_sound_convert(zt_tsound* s, int frequency, int stereo)
{
    if (!raw(s))
        return;
    frequency = frequency < 1 ? 1 : frequency;
    stereo = stereo < 0 ? 0 : stereo > 1 ? 1 : stereo;
    if (frequency == s->frequency && stereo == s->stereo)
        return;
    const float n = static_cast<float>(frequency) * static_cast<float>(count(s)) / static_cast<float>(s->frequency);
    // Created before any smoothing, so a failure here leaves the sound's samples unaltered.
    zt_tsound* c = zt_sound_create(s->name, frequency, stereo, zt_str_floattoint(n));
    if (c == nullptr)
        return;
    float step = 1.0f;
    if (frequency != s->frequency) {
        // Lowering the rate would fold high tones into the result, so the source is smoothed
        // first: once for 44100 to 30000, twice when the new rate is half or less, as for 44100 to
        // 22050.
        if (s->frequency > frequency)
            zt_sound_smooth(s);
        if (s->frequency / 2 >= frequency)
            zt_sound_smooth(s);
        step = static_cast<float>(s->frequency) / static_cast<float>(frequency);
    }
    float position = 0.0f;
    for (int64_t i = 0; i < count(c); i++) {
        // With an unchanged rate the integer index is used directly, free of float rounding.
        // Otherwise the position moves by the ratio of old to new rate, 2.0 for 44100 to 22050,
        // without interpolation.
        const int64_t from = frequency == s->frequency ? i : zt_str_floattolong(position);
        zt_sound_setsample(c, i, at(s, from, 0), at(s, from, 1));
        position += step;
    }
    // The old samples are freed, then the whole new record is copied over the old one, with the
    // name saved around the copy. The buffer now belongs to s, so only the shell of c is freed.
    zt_mem_deallocdebug(s->buffer, kFile, __LINE__);
    char name[sizeof(s->name)];
    std::memcpy(name, s->name, sizeof(name));
    std::memcpy(s, c, sizeof(zt_tsound));
    std::memcpy(s->name, name, sizeof(name));
    zt_mem_deallocdebug(c, kFile, __LINE__);
}

void zt_sound_generatesinus(zt_tsound* s, int frequency, int amplitude)
{
    tone(s, frequency, [=](float sine) { return zt_str_floattoint(static_cast<float>(amplitude) * sine); });
}

void zt_sound_generatesquare(zt_tsound* s, int frequency, int amplitude)
{
    // A sine of exactly 0 falls into the half that takes the amplitude off.
    tone(s, frequency, [=](float sine) { return sine < 0.0f ? amplitude : -amplitude; });
}

void zt_sound_copysound(zt_tsound* destination, int64_t start, zt_tsound* source)
{
    if (!raw(destination) || !raw(source))
        return;
    // Rates are not compared: frames are copied one for one. The destination does not grow, so
    // frames past its end are dropped, and a start of -10 drops the first 10 source frames.
    for (int64_t i = 0; i < count(source); i++)
        zt_sound_setsample(destination, start + i, at(source, i, 0), at(source, i, 1));
}

void zt_sound_mixsound(zt_tsound* destination, zt_tsound* source)
{
    if (!raw(destination) || !raw(source))
        return;
    // The destination keeps its length, and a longer source is cut. Both sums are formed before
    // the store, so mixing a sound with itself doubles it.
    for (int64_t i = count(destination) - 1; i >= 0; i--)
        zt_sound_setsample(destination, i, at(destination, i, 0) + at(source, i, 0),
                           at(destination, i, 1) + at(source, i, 1));
}

void zt_sound_normalize(zt_tsound* s, int level)
{
    if (!raw(s))
        return;
    level = level < 0 ? 0 : level > 65535 ? 65535 : level;
    int64_t peak = 0;
    for (int64_t i = 0; i < count(s) << s->stereo; i++)
        peak = std::max<int64_t>(peak, std::abs(samples(s)[i]));
    // A silent sound has no peak to scale to: it stays as it is.
    if (peak == 0)
        return;
    // With a peak of 8192 and level 32767, a sample of 4096 becomes 4096 * 32767 / 8192 = 16383. A
    // level above 32767 drives the loudest samples into the clamp.
    filter(s, [&](int64_t i, int channel) { return zt_sound_clamp16(at(s, i, channel) * int64_t{level} / peak); });
}

void zt_sound_smooth(zt_tsound* s)
{
    // The weights add up to 16, so the shift by 4 keeps a steady level. Already filtered
    // neighbours feed in: for a lone 1600, the frame two before it becomes 100, and the next (4800
    // + 300) >> 4 = 318, where 300 comes from that 100.
    filter(s, [&](int64_t i, int c) {
        return (8 * at(s, i, c) + 3 * at(s, i - 1, c) + 3 * at(s, i + 1, c) + at(s, i - 2, c) + at(s, i + 2, c)) >> 4;
    });
}

void zt_sound_smoothmore(zt_tsound* s)
{
    // Weights 4, four times 2 and four times 1 again add up to 16.
    filter(s, [&](int64_t i, int c) {
        return (4 * at(s, i, c) + 2 * (at(s, i - 1, c) + at(s, i + 1, c) + at(s, i - 2, c) + at(s, i + 2, c)) +
                at(s, i - 3, c) + at(s, i + 3, c) + at(s, i - 4, c) + at(s, i + 4, c)) >>
               4;
    });
}

void zt_sound_removesilence(zt_tsound* s)
{
    if (!raw(s))
        return;
    auto quiet = [](int v) { return v >= -kSilence && v <= kSilence; };
    auto silent = [&](int64_t i) { return quiet(at(s, i, 0)) && quiet(at(s, i, 1)); };
    const int64_t n = count(s);
    int64_t lead = 0, trail = 0;
    while (lead < n && silent(lead))
        lead++;
    while (trail < n && silent(n - 1 - trail))
        trail++;
    // Reached when no frame is loud: both counts then equal n. For an empty sound the deletion of
    // 0 frames is simply refused.
    if (lead + trail >= n) {
        zt_sound_deletesample(s, n, 0);
        return;
    }
    // The end is cut first, while n still describes the sound. With 500 frames, 20 quiet at the
    // start and 30 at the end, frames 470..499 go, then 0..19, leaving 450.
    if (trail >= 1)
        zt_sound_deletesample(s, trail, n - trail);
    if (lead >= 1)
        zt_sound_deletesample(s, lead, 0);
}

bool zt_sound_insertsample(zt_tsound* s, int64_t n, int64_t index)
{
    // An index equal to the frame count is accepted and appends the silence.
    if (!raw(s) || n <= 0 || index < 0 || index > count(s))
        return false;
    return insertbytes(s, zt_sound_bytes(index, s->stereo), nullptr, zt_sound_bytes(n, s->stereo));
}

bool zt_sound_deletesample(zt_tsound* s, int64_t n, int64_t index)
{
    if (!raw(s) || n <= 0 || index < 0 || index > count(s) || index + n > count(s))
        return false;
    auto* b = static_cast<unsigned char*>(s->buffer);
    const int64_t from = zt_sound_bytes(index, s->stereo);
    const int64_t length = zt_sound_bytes(n, s->stereo);
    // The ranges may overlap, hence memmove. The tail closes the gap first, then resize keeps the
    // shortened front part.
    std::memmove(b + from, b + from + length, static_cast<size_t>(s->size - from - length));
    return resize(s, s->size - length);
}

bool zt_sound_appendsound(zt_tsound* destination, zt_tsound* source, int64_t position)
{
    // The position is in bytes: frame 10 of a stereo sound is position 40.
    if (!raw(destination) || !raw(source) || source->size <= 0 || position < 0 || position > destination->size)
        return false;
    return insertbytes(destination, position, source->buffer, source->size);
}

// ---------------------------------------------------------------------------------------------
// Script bindings: the sound first; a null one is reported and the result is 0.

namespace {
// The operation on the sound of argument 0.
template <class F>
int withsound(int line, F operation)
{
    if (zt_tsound* s = zt_sound_argument(0, line))
        operation(s);
    return 0;
}
} // namespace

int zt_gsound_convert()
{
    return withsound(__LINE__, [](zt_tsound* s) { zt_sound_convert(s, zt_vek_argumentint(1), zt_vek_argumentint(2)); });
}

int zt_gsound_insertsample()
{
    return withsound(__LINE__,
                     [](zt_tsound* s) { zt_sound_insertsample(s, zt_vek_argumentint(1), zt_vek_argumentint(2)); });
}

int zt_gsound_deletesample()
{
    return withsound(__LINE__,
                     [](zt_tsound* s) { zt_sound_deletesample(s, zt_vek_argumentint(1), zt_vek_argumentint(2)); });
}

int zt_gsound_getsample()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        int left = 0, right = 0;
        zt_sound_getsample(s, zt_vek_argumentint(1), &left, &right);
        // The results go back through script arguments 2 and 3, both 0 for a frame outside the
        // sound.
        zt_vek_setargumentint(2, left);
        zt_vek_setargumentint(3, right);
    });
}

int zt_gsound_setsample()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        zt_sound_setsample(s, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    });
}

int zt_gsound_clear()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        // Length and format stay. Unpacking must come first, as size bytes are written; an empty
        // sound may have no buffer.
        if (raw(s) && s->buffer != nullptr)
            std::memset(s->buffer, 0, static_cast<size_t>(s->size));
    });
}

int zt_gsound_generatesinus()
{
    return withsound(__LINE__,
                     [](zt_tsound* s) { zt_sound_generatesinus(s, zt_vek_argumentint(1), zt_vek_argumentint(2)); });
}

int zt_gsound_generatesquare()
{
    return withsound(__LINE__,
                     [](zt_tsound* s) { zt_sound_generatesquare(s, zt_vek_argumentint(1), zt_vek_argumentint(2)); });
}

int zt_gsound_copysound()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        if (zt_tsound* source = zt_sound_argument(2, __LINE__))
            zt_sound_copysound(s, zt_vek_argumentint(1), source);
    });
}

int zt_gsound_appendsound()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        if (zt_tsound* source = zt_sound_argument(1, __LINE__))
            zt_sound_appendsound(s, source, zt_vek_argumentint(2));
    });
}

int zt_gsound_changevolume()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        const float factor = zt_vek_argumentfloat(1);
        if (!raw(s))
            return;
        // Each frame is scaled on its own, and results out of range clip: 20000 at factor 2 is
        // stored as 32767.
        for (int64_t i = count(s) - 1; i >= 0; i--)
            zt_sound_setsample(s, i, zt_str_floattoint(static_cast<float>(at(s, i, 0)) * factor),
                               zt_str_floattoint(static_cast<float>(at(s, i, 1)) * factor));
    });
}

int zt_gsound_mixsound()
{
    return withsound(__LINE__, [](zt_tsound* s) {
        if (zt_tsound* source = zt_sound_argument(1, __LINE__))
            zt_sound_mixsound(s, source);
    });
}

int zt_gsound_normalize()
{
    return withsound(__LINE__, [](zt_tsound* s) { zt_sound_normalize(s, zt_vek_argumentint(1)); });
}

int zt_gsound_smooth() { return withsound(__LINE__, zt_sound_smooth); }
int zt_gsound_smoothmore() { return withsound(__LINE__, zt_sound_smoothmore); }
int zt_gsound_removesilence() { return withsound(__LINE__, zt_sound_removesilence); }
