// A small DSP-ADPCM encoder for the project's test and sample sounds (the console's own
// encoder is not available here). It works from the format's public description: frames of
// 8 bytes, a predictor-and-scale byte (coefficient pair in bits 6-4, scale shift in bits 3-0)
// and fourteen 4-bit signed codes, high nibble first, each decoded as
//   clamp16((((n << scale) << 11) + c1 x history1 + c2 x history2 + 1024) >> 11)
// behind a 96-byte big-endian header. The encoder uses one fixed set of eight coefficient
// pairs and chooses, frame by frame, the pair and scale that give the smallest squared error.
//
// A level-0 "SOUN" record holds the encoded bytes as 16-bit words in the console's order: word
// k is bytes 2k (high half) and 2k + 1 (low half).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dspadpcm {

constexpr int kHeaderBytes = 96;
constexpr int kFrameBytes = 8;
constexpr int kFrameSamples = 14;
constexpr int kFrameNibbles = 16;

// The coefficient pairs (signed 5.11 fixed point): none, first order, and second-order
// predictors of several strengths.
constexpr int16_t kCoefficients[16] = {0,    0, 2048, 0,     4096, -2048, 3584, -1536,
                                       1920, 0, 3680, -1664, 3136, -1760, 3904, -1920};

inline int clamp16(int64_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : static_cast<int>(v); }

inline int decodesample(int code, int predscale, int history1, int history2)
{
    const int pair = (predscale >> 4) & 7;
    const int64_t scaled = int64_t{code} * (1 << (predscale & 15)) * 2048;
    const int64_t predicted =
        int64_t{kCoefficients[pair * 2]} * history1 + int64_t{kCoefficients[pair * 2 + 1]} * history2;
    return clamp16((scaled + predicted + 1024) >> 11);
}

// One frame coded with a predictor-and-scale byte: its codes and squared error; the history
// moves on as a decoder's would. The coding stops once the error reaches bound: such a frame
// cannot be better than the one whose error set the bound.
struct framecode
{
    int predscale = 0;
    int codes[kFrameSamples] = {};
    int64_t error = 0;
    int history1 = 0;
    int history2 = 0;
};

inline framecode codeframe(const int16_t* samples, int count, int predscale, int history1, int history2,
                           int64_t bound)
{
    framecode f;
    f.predscale = predscale;
    const int pair = (predscale >> 4) & 7;
    // The step, 2048 << scale, is a power of two: the target divided by it, rounded half away
    // from zero, is a shift of its magnitude.
    const int shift = 11 + (predscale & 15);
    const int64_t half = int64_t{1} << (shift - 1);
    for (int i = 0; i < count; i++) {
        const int64_t predicted =
            int64_t{kCoefficients[pair * 2]} * history1 + int64_t{kCoefficients[pair * 2 + 1]} * history2;
        const int64_t target = int64_t{samples[i]} * 2048 - predicted;
        int64_t code = target >= 0 ? (target + half) >> shift : -((-target + half) >> shift);
        code = code < -8 ? -8 : code > 7 ? 7 : code;
        f.codes[i] = static_cast<int>(code);
        const int value = decodesample(f.codes[i], predscale, history1, history2);
        f.error += int64_t{value - samples[i]} * (value - samples[i]);
        if (f.error >= bound)
            return f;
        history2 = history1;
        history1 = value;
    }
    f.history1 = history1;
    f.history2 = history2;
    return f;
}

inline void put16(std::vector<uint8_t>& out, int offset, int v)
{
    out[offset] = static_cast<uint8_t>(v >> 8);
    out[offset + 1] = static_cast<uint8_t>(v);
}

inline void put32(std::vector<uint8_t>& out, int offset, uint32_t v)
{
    put16(out, offset, static_cast<int>(v >> 16));
    put16(out, offset + 2, static_cast<int>(v & 0xFFFF));
}

// The header and frames of count mono samples at that rate; a looping sound loops over all of
// them.
inline std::vector<uint8_t> encode(const int16_t* samples, int count, int rate, bool loop)
{
    const int frames = (count + kFrameSamples - 1) / kFrameSamples;
    std::vector<uint8_t> out(kHeaderBytes + static_cast<size_t>(frames) * kFrameBytes, 0);
    int history1 = 0, history2 = 0;
    int previous = 0;
    for (int frame = 0; frame < frames; frame++) {
        const int n = count - frame * kFrameSamples < kFrameSamples ? count - frame * kFrameSamples : kFrameSamples;
        const int16_t* first = samples + frame * kFrameSamples;
        // The first pair and scale of least error win. The previous frame's, most often as good,
        // bounds the error from the start, so that most others stop after a few samples; one
        // whose error only equals the bound is coded whole, as it may come first.
        int64_t bound = codeframe(first, n, previous, history1, history2, INT64_MAX).error;
        framecode best;
        best.error = INT64_MAX;
        for (int pair = 0; pair < 8; pair++)
            for (int scale = 0; scale <= 12; scale++) {
                framecode f = codeframe(first, n, pair << 4 | scale, history1, history2, bound + 1);
                if (f.error < best.error) {
                    best = f;
                    bound = f.error;
                }
            }
        previous = best.predscale;
        uint8_t* bytes = out.data() + kHeaderBytes + frame * kFrameBytes;
        bytes[0] = static_cast<uint8_t>(best.predscale);
        for (int i = 0; i < n; i++)
            bytes[1 + i / 2] |= static_cast<uint8_t>((best.codes[i] & 15) << (i % 2 ? 0 : 4));
        history1 = best.history1;
        history2 = best.history2;
    }
    const uint32_t start = 2;
    const uint32_t end = count > 0 ? (count - 1) / kFrameSamples * kFrameNibbles + 2 + (count - 1) % kFrameSamples : 2;
    put32(out, 0, static_cast<uint32_t>(count));
    put32(out, 4, end + 1);
    put32(out, 8, static_cast<uint32_t>(rate));
    put16(out, 12, loop ? 1 : 0);
    put16(out, 14, 0);
    put32(out, 16, start);
    put32(out, 20, end);
    put32(out, 24, start);
    for (int k = 0; k < 16; k++)
        put16(out, 28 + 2 * k, kCoefficients[k]);
    const int first = frames > 0 ? out[kHeaderBytes] : 0;
    put16(out, 62, first);
    put16(out, 68, first);
    return out;
}

// The bytes as the words of a level-0 record.
inline std::vector<int16_t> towords(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> words(bytes.size() / 2);
    for (size_t k = 0; k < words.size(); k++)
        words[k] = static_cast<int16_t>(bytes[2 * k] << 8 | bytes[2 * k + 1]);
    return words;
}

} // namespace dspadpcm
