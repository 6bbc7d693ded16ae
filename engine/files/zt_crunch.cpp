#include "engine/files/zt_crunch.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"

#include <cstdint>

namespace {
constexpr const char* kFile = "zt_crunch.cpp";

// Method 3: literal groups of 1 to 128 bytes, matches of 1 to 64 bytes at distances of 1 to 256
// (short form) or up to 65,536 (long form).
constexpr int kLzMaxLiteral = 128;
constexpr int kLzMaxMatch = 64;
constexpr int kLzShortDistance = 256;
constexpr int kLzWindow = 65536;
constexpr int kLzKeys = 65536;

// State of one method-3 packing run.
struct lz_packer
{
    const unsigned char* input;  // history bytes first, then the bytes to code
    int total;                   // history + size
    int32_t* heads;              // per two-byte key, the earliest position not yet pruned
    int32_t* links;              // per position, the next later position with the same key
    unsigned char* out;
    int written;
    int pending;                 // literals waiting in front of the current position
};

int lz_key(const lz_packer& lz, int p)
{
    // The key of the last position takes a 0 for the byte after the input.
    int second = p + 1 < lz.total ? lz.input[p + 1] : 0;
    return lz.input[p] * 256 + second;
}

void lz_buildindex(lz_packer& lz)
{
    for (int k = 0; k < kLzKeys; k++)
        lz.heads[k] = -1;
    for (int p = lz.total - 1; p >= 0; p--) {
        int key = lz_key(lz, p);
        lz.links[p] = lz.heads[key];
        lz.heads[key] = p;
    }
}

// Length of the match of the input at p against the candidate c, at most limit bytes. A
// candidate closer than the match limit repeats its bytes, as the decoder will produce them.
int lz_matchlength(const lz_packer& lz, int c, int p, int limit)
{
    int d = p - c;
    int length = 0;
    while (length < limit && lz.input[p + length] == lz.input[c + (d > kLzMaxMatch ? length : length % d)])
        length++;
    return length;
}

// Finds the longest match at p (the nearest among equally long ones); returns its length.
int lz_findmatch(lz_packer& lz, int p, int* distance)
{
    int key = lz_key(lz, p);
    int c = lz.heads[key];
    while (c != -1 && c < p - kLzWindow)
        c = lz.links[c];
    lz.heads[key] = c;
    int limit = lz.total - p < kLzMaxMatch ? lz.total - p : kLzMaxMatch;
    int best = 0;
    for (; c != -1 && c < p; c = lz.links[c]) {
        int length = lz_matchlength(lz, c, p, limit);
        if (length >= best) {
            best = length;
            *distance = p - c;
        }
        if (length == limit)
            break;
    }
    return best;
}

bool lz_takematch(int length, int distance, int pending)
{
    if (distance <= kLzShortDistance)
        return length >= 3 || (length >= 2 && pending >= 124);
    return length >= 4 || (length >= 3 && pending >= 125);
}

void lz_flushliterals(lz_packer& lz, int p)
{
    if (lz.pending == 0)
        return;
    lz.out[lz.written++] = static_cast<unsigned char>(lz.pending - 1);
    zt_dsp_move(lz.input + p - lz.pending, lz.out + lz.written, lz.pending);
    lz.written += lz.pending;
    lz.pending = 0;
}

void lz_writematch(lz_packer& lz, int length, int distance)
{
    unsigned d = static_cast<unsigned>(distance - 1);
    if (distance <= kLzShortDistance) {
        lz.out[lz.written++] = static_cast<unsigned char>(0xC0 | (length - 1));
    } else {
        lz.out[lz.written++] = static_cast<unsigned char>(0x80 | (length - 1));
        lz.out[lz.written++] = static_cast<unsigned char>(d >> 8);
    }
    lz.out[lz.written++] = static_cast<unsigned char>(d & 0xFF);
}

void lz_code(lz_packer& lz, int history)
{
    int p = history;
    while (p < lz.total) {
        int distance = 0;
        int length = lz_findmatch(lz, p, &distance);
        if (lz_takematch(length, distance, lz.pending)) {
            lz_flushliterals(lz, p);
            lz_writematch(lz, length, distance);
            p += length;
            continue;
        }
        p++;
        if (++lz.pending == kLzMaxLiteral)
            lz_flushliterals(lz, p);
    }
    lz_flushliterals(lz, p);
}

// Decoding, shared by the trusting and the checking decoders. A checking stream keeps its
// reads before srcend and its matches after dstbegin; a trusting one trusts the source length
// and lets matches reach the history bytes in front of the destination.
struct lz_stream
{
    bool checked;
    const unsigned char* src;
    const unsigned char* srcend;
    unsigned char* dst;
    const unsigned char* dstbegin;
    const unsigned char* dstend;
};

bool stream_has(const lz_stream& s, long n)
{
    return !s.checked || s.srcend - s.src >= n;
}

int lz_literals(lz_stream& s, int count)
{
    if (!stream_has(s, count) || s.dstend - s.dst < count)
        return -1;
    zt_dsp_move(s.src, s.dst, count);
    s.src += count;
    s.dst += count;
    return 0;
}

int lz_match(lz_stream& s, int length, int distance)
{
    if (s.dstend - s.dst < length || (s.checked && s.dst - s.dstbegin < distance))
        return -1;
    for (int i = 0; i < length; i++, s.dst++)
        *s.dst = *(s.dst - distance);
    return 0;
}

int lz_group(lz_stream& s)
{
    if (!stream_has(s, 1))
        return -1;
    int c = *s.src++;
    if (c < 0x80)
        return lz_literals(s, c + 1);
    int length = (c & 0x3F) + 1;
    int extra = c >= 0xC0 ? 1 : 2;
    if (!stream_has(s, extra))
        return -1;
    int distance = extra == 1 ? s.src[0] + 1 : s.src[0] * 256 + s.src[1] + 1;
    s.src += extra;
    return lz_match(s, length, distance);
}

int lz_decode(lz_stream& s)
{
    while (s.dst < s.dstend)
        if (lz_group(s) != 0)
            return -1;
    return 0;
}
} // namespace

int zt_crunch_getsize(int n)
{
    return 2 * n + 65536;
}

int zt_crunch_isavailable(int method)
{
    return method == 0 || method == 3 ? 1 : 0;
}

void zt_crunch_pack3(const unsigned char* source, unsigned char* destination, int history, int* size)
{
    if (*size <= 0)
        return;
    lz_packer lz{source, history + *size, nullptr, nullptr, destination, 0, 0};
    lz.heads = static_cast<int32_t*>(zt_mem_allocdebug(kLzKeys * sizeof(int32_t), kFile, __LINE__));
    lz.links = static_cast<int32_t*>(zt_mem_allocdebug(static_cast<unsigned>(lz.total) * sizeof(int32_t), kFile,
                                                       __LINE__));
    lz_buildindex(lz);
    lz_code(lz, history);
    zt_mem_deallocdebug(lz.links, kFile, __LINE__);
    zt_mem_deallocdebug(lz.heads, kFile, __LINE__);
    *size = lz.written;
}

void zt_crunch_unpack3(const unsigned char** source, unsigned char** destination, int size)
{
    if (size <= 0)
        return;
    lz_stream s{false, *source, nullptr, *destination, nullptr, *destination + size};
    lz_decode(s);
    *source = s.src;
    *destination = s.dst;
}

void zt_crunch_pack(const void* source, void*, void* destination, int history, int* size, int method)
{
    if (*size <= 0)
        return;
    if (method == 0)
        zt_dsp_move(source, destination, *size);
    else if (method == 3)
        zt_crunch_pack3(static_cast<const unsigned char*>(source), static_cast<unsigned char*>(destination),
                        history, size);
}

void zt_crunch_unpack(const unsigned char** source, unsigned char** destination, int size, int method)
{
    if (size <= 0)
        return;
    if (method == 0) {
        zt_dsp_move(*source, *destination, size);
        *source += size;
        *destination += size;
    } else if (method == 3) {
        zt_crunch_unpack3(source, destination, size);
    }
}

int zt_crunch_unpackcheck(const void* source, int stored, void* destination, int size, int method)
{
    if (size <= 0)
        return 0;
    const auto* src = static_cast<const unsigned char*>(source);
    auto* dst = static_cast<unsigned char*>(destination);
    int result = -1;
    if (stored >= 0 && method == 0 && stored >= size) {
        zt_dsp_move(src, dst, size);
        result = 0;
    } else if (stored >= 0 && method == 3) {
        lz_stream s{true, src, src + stored, dst, dst, dst + size};
        result = lz_decode(s);
    }
    if (result != 0)
        zt_dsp_fill(dst, 0, size);
    return result;
}
