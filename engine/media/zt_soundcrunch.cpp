/*
 * Packs and unpacks a record's samples in two stages: a lossy codec turns 16-bit samples into
 * codes of 8, 4 or 2 bits, then a general packer shrinks the code bytes. zt_sound_crunch drives
 * this for a record, going through raw samples whenever the level changes. Encoders and decoders
 * share the same predictor steps and tables, so the encoder follows the values the decoder will
 * produce and errors do not pile up. zt_sound_getcodecsize gives the code length on both sides and
 * must agree with the layouts the codecs write. zt_sound_decrunch1400 converts records that use an
 * older numbering of the levels.
 */
#include "engine/media/zt_soundcrunch.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {
constexpr const char kFile[] = "zt_soundcrunch.cpp";
// The record stores its crunch level but not the packing method, so packrecord and unpackrecord
// have to share this constant.
constexpr int kPackMethod = 5;
constexpr int kOldPackMethod = 2;

// Keeps the index on the 89 entries of the step size table.
int clampindex(int i) { return i < 0 ? 0 : i > 88 ? 88 : i; }

// Entry 128 + x = trunc(32765 (2^(x / 127) - 1)) for x = 0..127, entry 128 - x the negative of
// trunc(32765 (2^(x / 128) - 1)) for x = 1..128.
std::array<int32_t, 256> makecrunch1table()
{
    // The table rises from -32765 at entry 0, through 0 at entry 128, to 32765 at entry 255. Its
    // steps are finest near the middle: entry 127 is -177 and entry 129 is 179. Two loops are
    // needed because the negative side has one entry more.
    std::array<int32_t, 256> t{};
    for (int x = 0; x <= 127; x++)
        t[128 + x] = static_cast<int32_t>(32765.0 * (std::pow(2.0, x / 127.0) - 1.0));
    for (int x = 1; x <= 128; x++)
        t[128 - x] = -static_cast<int32_t>(32765.0 * (std::pow(2.0, x / 128.0) - 1.0));
    return t;
}
const std::array<int32_t, 256> kCrunch1 = makecrunch1table();

// The sample frames of a raw byte size, and how many samples a channel block holds.
int64_t framesof(int64_t size, int stereo) { return size >> (stereo + 1); }

// Codes of `bits` bits packed from the high end of each byte: code position n of a stream.
struct codestream
{
    int bits;
    unsigned char* bytes;
    int perbyte() const { return 8 / bits; }
    void put(int64_t n, int code) const
    {
        // With 2-bit codes, position 5 is the second code of byte 1: shift 8 - 2 * 2 = 4, mask
        // 0x30.
        const int shift = 8 - bits * (1 + static_cast<int>(n % perbyte()));
        unsigned char& b = bytes[n / perbyte()];
        const int mask = ((1 << bits) - 1) << shift;
        // Only the bits of this code change, so codes can be written in any order, but bits not
        // written keep what the buffer held before.
        b = static_cast<unsigned char>((b & ~mask) | ((code << shift) & mask));
    }
};

// The inverse of codestream::put. The shift binds tighter than the &: in byte 0xB4 with 2-bit
// codes, position 1 gives 0xB4 >> 4 = 0xB, then 0xB & 3 = 3.
int getcode(const unsigned char* bytes, int bits, int64_t n)
{
    const int perbyte = 8 / bits;
    const int shift = 8 - bits * (1 + static_cast<int>(n % perbyte));
    return bytes[n / perbyte] >> shift & ((1 << bits) - 1);
}

// Where the right block of levels 4 and 5 starts: at the byte where the left block of frames
// codes stopped, its first code position.
int64_t rightblockstart(int64_t frames, int bits) { return frames / (8 / bits) * (8 / bits); }

// Level 1: the table index nearest to the difference among those that keep the value inside
// 16 bits; ties to the lowest index.
int crunch1code(int prev, int sample)
{
    // From prev 0, a sample of 100 lies 100 away from entry 128 (0) but only 79 from entry 129
    // (179), so the code is 129 and the value the decoder reaches is 179.
    const int d = sample - prev;
    int best = 0;
    int64_t besterror = 2147483647;
    for (int k = 0; k < 256; k++) {
        const int next = prev + kCrunch1[k];
        // The decoder adds with wrap-around, so a sum outside 16 bits would flip its sign. Entry
        // 128 adds 0, so with prev in range at least one candidate passes.
        if (next < ZT_SOUND_SAMPLEMIN || next > ZT_SOUND_SAMPLEMAX)
            continue;
        const int64_t error = std::llabs(int64_t{d} - kCrunch1[k]);
        if (error < besterror) {
            besterror = error;
            best = k;
        }
    }
    return best;
}

// Addition modulo 65536: 32767 + 179 becomes -32590. Codes chosen by crunch1code do not reach this
// case, but a decoder fed other codes stays within 16 bits.
int16_t wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// One adaptive differential predictor: value, index and step.
struct adpcm
{
    int value = 0;
    int index = 0;
    // 7 is the first entry of the step size table, matching index 0. Encoder and decoder must
    // start from the same state.
    int step = 7;

    // Levels 2 and 3: the code of a sample with codes of (magnitude limit, sign bit).
    int encode(int sample, int limit, int sign, const int32_t* indextable)
    {
        int d = sample - value;
        const int s = d < 0 ? sign : 0;
        d = std::abs(d);
        // The difference in quarters of a step, cut to the code's magnitude bits. At level 2 with
        // value 0 and step 7, sample 100 gives 400 / 7 = 57, cut to 7; apply then adds 7 * 7 >> 2
        // = 12, moves the index to 8 and the step to 16.
        int m = d * 4 / step;
        m = m > limit ? limit : m;
        const int code = m | s;
        // Runs the decoder's own update, so the next difference is taken from the decoded value,
        // not from the original sample.
        apply(m, s != 0, code, indextable);
        return code;
    }
    // code also selects the index table entry, so it must fit the level's bit width; getcode
    // ensures this by masking.
    int decode(int code, int limit, int sign, const int32_t* indextable)
    {
        apply(code & limit, (code & sign) != 0, code, indextable);
        return value;
    }
    void apply(int m, bool negative, int code, const int32_t* indextable)
    {
        // Uses the step that was in force when the code was chosen; index and step move on only
        // afterwards. Another order would put encoder and decoder out of step.
        const int delta = (m * step) >> 2;
        value = zt_sound_clamp16(negative ? value - delta : value + delta);
        index = clampindex(index + indextable[code]);
        step = zt_sound_crunch2stepsizetable[index];
    }
};

// Levels 4 and 5: a walk over the level-1 table by the level's steps, positions limited to
// low..high.
struct tablewalk
{
    // A code doesn't name a difference but a move along the level-1 table, and the entry reached
    // is added to the value. The walk begins at position 128, where the entry is 0.
    const int32_t* steps;
    int count;
    int low;
    int high;
    int position = 128;
    int value = 0;

    int encode(int sample)
    {
        // At level 4, sample 1000 from the start picks step +4: entry 132 is 723, nearer than 1462
        // at +8. For a second 1000, the remaining 277 is best met by step -2 to entry 130 (359),
        // giving 1082.
        const int d = sample - value;
        int best = 0;
        int besterror = 0x7FFFFFFF;
        for (int k = 0; k < count; k++) {
            const int q = position + steps[k];
            // The encoder keeps to low..high by skipping candidates. One is left at either level:
            // level 4 has a step of 0, and level 5 can move by 1 in at least one direction inside
            // 96..160.
            if (q < low || q > high)
                continue;
            // Errors beyond 16 bits are cut to the limit and so can tie; the strict comparison
            // then keeps the lowest code.
            const int error = std::abs(zt_sound_clamp16(d - kCrunch1[q]));
            if (error < besterror) {
                besterror = error;
                best = k;
            }
        }
        step(best);
        return best;
    }
    // The decoder keeps the position on the table, whatever the codes.
    int step(int code)
    {
        position += steps[code];
        // Codes from the encoder stay on the table by themselves, so this limit changes nothing
        // for them; it guards the table access for other codes.
        position = position < 0 ? 0 : position > 255 ? 255 : position;
        value = zt_sound_clamp16(value + kCrunch1[position]);
        return value;
    }
};

tablewalk walk4() { return {zt_sound_crunch4table, 16, 0, 255}; }
// Positions 96..160 hold the changes from -6199 to 6252, so at level 5 the value moves by no more
// than that per sample.
tablewalk walk5() { return {zt_sound_crunch5table, 4, 96, 160}; }

// Levels 4 and 5: each channel as a block of codes of `bits` bits from position start.
void encodewalk(const int16_t* samples, unsigned char* output, int stereo, int* size, int bits, tablewalk (*make)())
{
    const int64_t frames = framesof(*size, stereo);
    // Unused bits at the end keep what output held before, so the result is repeatable only with a
    // zeroed buffer, as packrecord passes.
    const codestream out{bits, output};
    int64_t start = 0;
    for (int channel = 0; channel <= stereo; channel++) {
        // A fresh walk for each channel, since left and right form separate blocks with their own
        // position and value.
        tablewalk w = make();
        for (int64_t i = 0; i < frames; i++)
            out.put(start + i, w.encode(samples[(i << stereo) + channel]));
        start = rightblockstart(frames, bits);
    }
    *size = static_cast<int>(zt_sound_getcodecsize(bits == 4 ? 4 : 5, *size, stereo));
}

void decodewalk(const unsigned char** source, int16_t** destination, int stereo, int size, int bits,
                tablewalk (*make)())
{
    const int64_t frames = framesof(size, stereo);
    int64_t start = 0;
    for (int channel = 0; channel <= stereo; channel++) {
        tablewalk w = make();
        // Both blocks are addressed from the unmoved source pointer, which advances only after the
        // channel loop.
        for (int64_t i = 0; i < frames; i++)
            (*destination)[(i << stereo) + channel] = static_cast<int16_t>(w.step(getcode(*source, bits, start + i)));
        start = rightblockstart(frames, bits);
    }
    *source += zt_sound_getcodecsize(bits == 4 ? 4 : 5, size, stereo);
    *destination += frames << stereo;
}

void swapsamples(void* buffer, int64_t count)
{
    auto* s = static_cast<int16_t*>(buffer);
    for (int64_t i = 0; i < count; i++)
        zt_sys_forceinvertdata(s + i, 2);
}

// The codec output of a packed record, unpacked with method into a zero-filled buffer of at
// least the level's codec size; null when it does not unpack to length bytes.
unsigned char* unpackcodes(const zt_tsound* s, int level, int64_t length, int method)
{
    const int64_t codec = zt_sound_getcodecsize(level, s->size, s->stereo);
    // The unpacked length can fall short of what the decoder reads. An old level 2 mono record of
    // 1002 bytes unpacks to 1002 >> 2 = 250 bytes, while its 501 samples need 251; the zero fill
    // supplies the last one.
    const int64_t room = codec > length ? codec : length;
    auto* codes = static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned>(room + 1), kFile, __LINE__));
    if (codes != nullptr && length > 0 &&
        zt_crunch_unpackcheck(s->buffer, s->crunchsize, codes, static_cast<int>(length), method) != 0) {
        zt_mem_deallocdebug(codes, kFile, __LINE__);
        return nullptr;
    }
    return codes;
}

// Decodes the codes into a new raw buffer (silence for null codes) that replaces the record's
// data; level 0.
void decodeinto(zt_tsound* s, int level, const unsigned char* codes)
{
    // If this allocation fails, zt_sound_setraw gets null and the record ends up empty, with size
    // 0.
    void* raw = zt_mem_clearallocdebug(static_cast<unsigned>(s->size), kFile, __LINE__);
    if (raw != nullptr && codes != nullptr)
        zt_sound_decode(level, codes, static_cast<int16_t*>(raw), s->stereo, s->size);
    zt_sound_setraw(s, raw, s->size);
}

// Codes that cannot be unpacked yield silence of the same length, so the record still becomes raw
// and keeps its duration.
void unpackrecord(zt_tsound* s)
{
    const int64_t codec = zt_sound_getcodecsize(s->crunch, s->size, s->stereo);
    unsigned char* codes = s->size > 0 ? unpackcodes(s, s->crunch, codec, kPackMethod) : nullptr;
    decodeinto(s, s->crunch, codes);
    zt_mem_deallocdebug(codes, kFile, __LINE__);
}

// Returning early, for codes over the packer's limit or for lack of memory, leaves the record raw
// and unchanged at level 0.
void packrecord(zt_tsound* s, int level)
{
    const int64_t codec = zt_sound_getcodecsize(level, s->size, s->stereo);
    if (codec > ZT_CRUNCH_MAXSIZE)
        return;
    auto* codes =
        static_cast<unsigned char*>(zt_mem_clearallocdebug(static_cast<unsigned>(codec + 1), kFile, __LINE__));
    auto* packed = static_cast<unsigned char*>(
        zt_mem_allocdebug(static_cast<unsigned>(zt_crunch_getsize(static_cast<int>(codec))), kFile, __LINE__));
    if (codes == nullptr || packed == nullptr) {
        zt_mem_deallocdebug(codes, kFile, __LINE__);
        zt_mem_deallocdebug(packed, kFile, __LINE__);
        return;
    }
    // length is passed in and out twice: raw bytes in, code bytes after encoding, packed bytes
    // after packing. s->size keeps the raw size, which unpacking needs later.
    int length = s->size;
    zt_sound_encode(level, static_cast<const int16_t*>(s->buffer), codes, s->stereo, &length);
    zt_crunch_pack(codes, nullptr, packed, 0, &length, kPackMethod);
    zt_mem_deallocdebug(codes, kFile, __LINE__);
    // The raw samples can go only now, after the encoder has read them.
    zt_mem_deallocdebug(s->buffer, kFile, __LINE__);
    s->buffer = length > 0 ? packed : nullptr;
    if (length <= 0)
        zt_mem_deallocdebug(packed, kFile, __LINE__);
    s->crunch = level;
    s->crunchsize = length > 0 ? length : 0;
}
// The code layouts of levels 2 and 3: bits a code, its magnitude limit and sign bit, and the
// index table.
struct adpcmlevel
{
    // limit and sign must not share bits, since a code is the two combined: at level 2, 0..7 plus
    // 8 for negative; at level 3, 0..1 plus 2.
    int level;
    int bits;
    int limit;
    int sign;
    const int32_t* indextable;
};
const adpcmlevel kLevel2{2, 4, 7, 8, zt_sound_crunch2indextable};
const adpcmlevel kLevel3{3, 2, 1, 2, zt_sound_crunch3indextable};

// The codes of every sample in sample order, each channel with its own predictor; the last
// byte is filled up with code 0.
void encodeadpcm(const int16_t* samples, unsigned char* output, int stereo, int* size, const adpcmlevel& l)
{
    const int64_t count = framesof(*size, stereo) << stereo;
    const codestream out{l.bits, output};
    adpcm channel[2];
    // i & stereo picks the predictor: 0 throughout in mono, and alternately 0 for left and 1 for
    // right in stereo.
    for (int64_t i = 0; i < count; i++)
        out.put(i, channel[i & stereo].encode(samples[i], l.limit, l.sign, l.indextable));
    // Five samples at level 3 fill positions 0 to 4, and 5 to 7 are set to 0, so the second byte
    // doesn't depend on what the buffer held.
    for (int64_t i = count; i % out.perbyte() != 0; i++)
        out.put(i, 0);
    *size = static_cast<int>(zt_sound_getcodecsize(l.level, *size, stereo));
}

void decodeadpcm(const unsigned char** source, int16_t** destination, int stereo, int size, const adpcmlevel& l)
{
    // Counting from the raw size keeps the filler codes of the last byte from being decoded as
    // samples.
    const int64_t count = framesof(size, stereo) << stereo;
    adpcm channel[2];
    for (int64_t i = 0; i < count; i++)
        (*destination)[i] = static_cast<int16_t>(
            channel[i & stereo].decode(getcode(*source, l.bits, i), l.limit, l.sign, l.indextable));
    *source += zt_sound_getcodecsize(l.level, size, stereo);
    *destination += count;
}

} // namespace

const int32_t* const zt_sound_crunch1table = kCrunch1.data();
// Levels 2 and 3 both use these steps. A changed entry would make existing packed sounds decode
// differently.
const int32_t zt_sound_crunch2stepsizetable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Magnitudes 0 to 3 lower the step index by 1 and 4 to 7 raise it by 2 to 8. The two halves are
// equal because the sign bit must not affect the step.
const int32_t zt_sound_crunch2indextable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int32_t zt_sound_crunch3indextable[4] = {-1, 1, -1, 1};
const int32_t zt_sound_crunch4table[16] = {-128, -64, -32, -16, -8, -4, -2, 0, 1, 2, 4, 8, 16, 32, 64, 128};
// There is no step of 0, so the position moves on every sample and silence isn't kept exact: the
// first zero sample goes to entry 127 and decodes as -177.
const int32_t zt_sound_crunch5table[4] = {-4, -1, 1, 4};

// For 44100 mono frames this gives 44100, 22050, 11025, 22050 and 11025 bytes at levels 1 to 5. At
// levels 4 and 5 in stereo, the total runs from the right block's start: 10 frames at level 5
// start it at 8, so (8 + 10 + 3) / 4 = 5 bytes.
int64_t zt_sound_getcodecsize(int level, int64_t size, int stereo)
{
    const int64_t frames = framesof(size, stereo);
    const int64_t samples = frames << stereo;
    switch (level) {
    case 1: return samples;
    case 2: return stereo ? frames : (samples + 1) / 2;
    case 3: return (samples + 3) / 4;
    case 4:
    case 5: {
        const int64_t perbyte = level == 4 ? 2 : 4;
        const int64_t right = stereo ? rightblockstart(frames, level == 4 ? 4 : 2) : 0;
        return (right + frames + perbyte - 1) / perbyte;
    }
    default: return 0;
    }
}

void zt_sound_crunch1(const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    const int64_t frames = framesof(*size, stereo);
    for (int channel = 0; channel <= stereo; channel++) {
        int prev = 0;
        for (int64_t i = 0; i < frames; i++) {
            const int k = crunch1code(prev, samples[(i << stereo) + channel]);
            // One byte per code, with the whole left channel first and the right one starting at
            // byte frames.
            output[channel * frames + i] = static_cast<unsigned char>(k);
            prev = wrap16(prev + kCrunch1[k]);
        }
    }
    *size = static_cast<int>(zt_sound_getcodecsize(1, *size, stereo));
}

void zt_sound_decrunch1(const unsigned char** source, int16_t** destination, int stereo, int size)
{
    const int64_t frames = framesof(size, stereo);
    for (int channel = 0; channel <= stereo; channel++) {
        int prev = 0;
        for (int64_t i = 0; i < frames; i++) {
            prev = wrap16(prev + kCrunch1[(*source)[channel * frames + i]]);
            (*destination)[(i << stereo) + channel] = static_cast<int16_t>(prev);
        }
    }
    *source += frames << stereo;
    *destination += frames << stereo;
}

// Level 2: both layouts put the codes in sample order, two to a byte, the first in the high
// four bits (stereo: left high, right low). Level 3: four codes to a byte from bits 7-6 down, in
// sample order.
void zt_sound_crunch2(const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    encodeadpcm(samples, output, stereo, size, kLevel2);
}

void zt_sound_decrunch2(const unsigned char** source, int16_t** destination, int stereo, int size)
{
    decodeadpcm(source, destination, stereo, size, kLevel2);
}

void zt_sound_crunch3(const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    encodeadpcm(samples, output, stereo, size, kLevel3);
}

void zt_sound_decrunch3(const unsigned char** source, int16_t** destination, int stereo, int size)
{
    decodeadpcm(source, destination, stereo, size, kLevel3);
}

void zt_sound_crunch4(const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    // The 4 is the code width in bits, from which encodewalk and decodewalk also tell the level; a
    // width of 2 means level 5.
    encodewalk(samples, output, stereo, size, 4, walk4);
}

void zt_sound_decrunch4(const unsigned char** source, int16_t** destination, int stereo, int size)
{
    decodewalk(source, destination, stereo, size, 4, walk4);
}

void zt_sound_crunch5(const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    encodewalk(samples, output, stereo, size, 2, walk5);
}

void zt_sound_decrunch5(const unsigned char** source, int16_t** destination, int stereo, int size)
{
    decodewalk(source, destination, stereo, size, 2, walk5);
}

void zt_sound_encode(int level, const int16_t* samples, unsigned char* output, int stereo, int* size)
{
    using encoder = void (*)(const int16_t*, unsigned char*, int, int*);
    static const encoder kEncoders[] = {zt_sound_crunch1, zt_sound_crunch2, zt_sound_crunch3, zt_sound_crunch4,
                                        zt_sound_crunch5};
    // For any other level, output and *size stay as they were.
    if (level >= 1 && level <= ZT_SOUND_MAXCRUNCH)
        kEncoders[level - 1](samples, output, stereo, size);
}

void zt_sound_decode(int level, const unsigned char* source, int16_t* destination, int stereo, int size)
{
    using decoder = void (*)(const unsigned char**, int16_t**, int, int);
    static const decoder kDecoders[] = {zt_sound_decrunch1, zt_sound_decrunch2, zt_sound_decrunch3, zt_sound_decrunch4,
                                        zt_sound_decrunch5};
    // The decoders advance the pointers they are given. Here those are this function's own
    // parameters, so the caller's pointers don't move.
    if (level >= 1 && level <= ZT_SOUND_MAXCRUNCH)
        kDecoders[level - 1](&source, &destination, stereo, size);
}

// Changing from one packed level to another decodes and encodes again, adding the second codec's
// loss to the first's. Since packing can be declined, s->crunch tells the level actually reached.
void zt_sound_crunch(zt_tsound* s, int level)
{
    level = level < 0 ? 0 : level > ZT_SOUND_MAXCRUNCH ? ZT_SOUND_MAXCRUNCH : level;
    if (s == nullptr || s->crunch == level)
        return;
    if (s->crunch != 0)
        unpackrecord(s);
    // The buffer is tested after unpacking because that step can leave the record empty.
    if (level != 0 && s->buffer != nullptr)
        packrecord(s, level);
}

bool zt_sound_decrunch1400(zt_tsound* s)
{
    struct oldlevel
    {
        int decoder;
        int shift; // the unpacked length is the byte size shifted right by this
        int newlevel;
    };
    // Indexed by old level - 1. Old level 1 with 1000 raw bytes unpacks to 500 code bytes, goes
    // through decoder 1 and is packed again at level 3; old level 2 stays raw.
    static const oldlevel kOld[] = {{1, 1, 3}, {2, 2, 0}, {3, 2, 3}};
    if (s == nullptr || s->crunch < 1 || s->crunch > 3)
        return true;
    const oldlevel& old = kOld[s->crunch - 1];
    unsigned char* codes = unpackcodes(s, old.decoder, s->size >> old.shift, kOldPackMethod);
    // The record has not been touched yet, so after false it still holds its old packed data.
    if (codes == nullptr)
        return false;
    decodeinto(s, old.decoder, codes);
    zt_mem_deallocdebug(codes, kFile, __LINE__);
    // Works on decoded samples, so it belongs after decodeinto and before the new encoding.
    // s->size is read again here: it is 0 if decoding found no memory, and the loop then does
    // nothing.
    swapsamples(s->buffer, s->size / 2);
    zt_sound_crunch(s, old.newlevel);
    return true;
}

// The level is limited by zt_sound_crunch. The record changes in place, so a buffer pointer the
// script fetched earlier may no longer be valid.
int zt_gsound_crunch()
{
    if (zt_tsound* s = zt_sound_argument(0, __LINE__))
        zt_sound_crunch(s, zt_vek_argumentint(1));
    return 0;
}
