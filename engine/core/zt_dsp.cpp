#include "engine/core/zt_dsp.hpp"

#include <cstddef>
#include <cstring>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

// Copies one chunk of SIZE bytes through a register-sized temporary: the whole chunk is loaded
// before it is stored, so a chunk may overlap its own destination.
template <size_t SIZE>
inline void dsp_chunk(const uint8_t* s, uint8_t* d)
{
    uint8_t chunk[SIZE];
    std::memcpy(chunk, s, SIZE);
    std::memcpy(d, chunk, SIZE);
}

// True when dst lies after src inside the source range: a forward copy would overwrite source
// bytes before reading them, so the copy must run from the top down.
inline bool dsp_isbackward(const uint8_t* s, const uint8_t* d, size_t n)
{
    uintptr_t distance = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
    return distance != 0 && distance < n;
}

// Forward copy: single bytes until src is ALIGN-aligned, then blocks, units and the last bytes.
template <size_t ALIGN, size_t UNIT, size_t BLOCK>
void dsp_forward(const uint8_t* s, uint8_t* d, size_t n)
{
    size_t head = (ALIGN - (reinterpret_cast<uintptr_t>(s) & (ALIGN - 1))) & (ALIGN - 1);
    for (; head != 0 && n != 0; head--, n--)
        *d++ = *s++;
    for (; n >= BLOCK; n -= BLOCK, s += BLOCK, d += BLOCK)
        dsp_chunk<BLOCK>(s, d);
    for (; n >= UNIT; n -= UNIT, s += UNIT, d += UNIT)
        dsp_chunk<UNIT>(s, d);
    for (; n != 0; n--)
        *d++ = *s++;
}

// The same from the top down: single bytes until the end of src is aligned, then blocks,
// units and the first bytes.
template <size_t ALIGN, size_t UNIT, size_t BLOCK>
void dsp_backward(const uint8_t* s, uint8_t* d, size_t n)
{
    s += n;
    d += n;
    size_t head = reinterpret_cast<uintptr_t>(s) & (ALIGN - 1);
    for (; head != 0 && n != 0; head--, n--)
        *--d = *--s;
    for (; n >= BLOCK; n -= BLOCK)
        dsp_chunk<BLOCK>(s -= BLOCK, d -= BLOCK);
    for (; n >= UNIT; n -= UNIT)
        dsp_chunk<UNIT>(s -= UNIT, d -= UNIT);
    for (; n != 0; n--)
        *--d = *--s;
}

template <size_t ALIGN, size_t UNIT, size_t BLOCK>
void dsp_move(const void* src, void* dst, int n)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    size_t count = static_cast<size_t>(n);
    if (dsp_isbackward(s, d, count))
        dsp_backward<ALIGN, UNIT, BLOCK>(s, d, count);
    else
        dsp_forward<ALIGN, UNIT, BLOCK>(s, d, count);
}

// True when src and dst sit at the same position within an ALIGN-byte word.
template <uintptr_t ALIGN>
inline bool dsp_samephase(const void* src, const void* dst)
{
    return ((reinterpret_cast<uintptr_t>(src) ^ reinterpret_cast<uintptr_t>(dst)) & (ALIGN - 1)) == 0;
}

// Fill with units of type T holding the byte in every position: bytes until dst is aligned,
// blocks of BLOCK units, the remaining units, the last bytes.
template <typename T, size_t BLOCK>
void dsp_fillunits(void* dst, int byte, int n)
{
    uint8_t* d = static_cast<uint8_t*>(dst);
    uint8_t value = static_cast<uint8_t>(byte);
    size_t count = static_cast<size_t>(n);
    size_t head = (sizeof(T) - (reinterpret_cast<uintptr_t>(d) & (sizeof(T) - 1))) & (sizeof(T) - 1);
    for (; head != 0 && count != 0; head--, count--)
        *d++ = value;
    T unit = static_cast<T>(static_cast<T>(~T(0)) / 255u * value);
    for (; count >= BLOCK * sizeof(T); count -= BLOCK * sizeof(T))
        for (size_t i = 0; i < BLOCK; i++, d += sizeof(T))
            std::memcpy(d, &unit, sizeof(T));
    for (; count >= sizeof(T); count -= sizeof(T), d += sizeof(T))
        std::memcpy(d, &unit, sizeof(T));
    for (; count != 0; count--)
        *d++ = value;
}

// 50 % blend of two RGB565 pixels: the lowest bits of red and green are cleared so that the
// halved sum cannot carry from one field into the next.
inline uint16_t dsp_average(uint32_t p, uint32_t q)
{
    return static_cast<uint16_t>(((p & 0xF7DFu) + (q & 0xF7DFu)) >> 1);
}

inline uint16_t dsp_swap(uint16_t pixel) { return static_cast<uint16_t>((pixel >> 8) | ((pixel & 0xFF) << 8)); }

inline void dsp_put24(uint8_t* dst, uint32_t value)
{
    dst[0] = static_cast<uint8_t>(value);
    dst[1] = static_cast<uint8_t>(value >> 8);
    dst[2] = static_cast<uint8_t>(value >> 16);
}

// Even destination row of the interpolated enlargement: each source pixel, then the average
// with its right neighbour; the last source pixel twice.
void dsp_doubleevenrow(const uint16_t* src, uint16_t* row, int w)
{
    for (int x = 0; x < w - 1; x++) {
        row[2 * x] = src[x];
        row[2 * x + 1] = dsp_average(src[x], src[x + 1]);
    }
    row[2 * w - 2] = src[w - 1];
    row[2 * w - 1] = src[w - 1];
}

// Odd destination row between two even rows: a diagonal average of the row above and the
// row below, the last pixel straight down.
void dsp_doubleoddrow(const uint16_t* up, const uint16_t* down, uint16_t* row, int width)
{
    for (int x = 0; x < width - 1; x++)
        row[x] = dsp_average(up[x], down[x + 1]);
    row[width - 1] = dsp_average(up[width - 1], down[width - 1]);
}

// An empty source box has no pixel to sample, so it writes nothing, as an empty destination does.
template <bool INVERT>
void dsp_boxzoom(const uint16_t* src, int sw, int sh, uint16_t* dst, int dw, int dh)
{
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    int64_t xstep = (static_cast<int64_t>(sw) << 16) / dw;
    int64_t ystep = (static_cast<int64_t>(sh) << 16) / dh;
    int64_t yacc = 0;
    for (int r = 0; r < dh; r++, yacc += ystep, dst += dw) {
        const uint16_t* row = src + static_cast<ptrdiff_t>(yacc >> 16) * sw;
        int64_t xacc = 0;
        for (int x = 0; x < dw; x++, xacc += xstep)
            dst[x] = INVERT ? dsp_swap(row[xacc >> 16]) : row[xacc >> 16];
    }
}

} // namespace

void zt_dsp_fill64(void* dst, int byte, int n)
{
    if (n > 0)
        dsp_fillunits<uint64_t, 8>(dst, byte, n);
}

// Each mover copies in both directions: forward when dst lies below src or apart from it,
// from the top down when dst lies inside the source range above src.
void zt_dsp_move32(const void* src, void* dst, int n)
{
    if (n < 4 || !dsp_samephase<4>(src, dst))
        zt_dsp_move16(src, dst, n);
    else
        dsp_move<4, 4, 32>(src, dst, n);
}

void zt_dsp_move16(const void* src, void* dst, int n)
{
    if (n < 2 || !dsp_samephase<2>(src, dst))
        zt_dsp_move8(src, dst, n);
    else
        dsp_move<2, 2, 16>(src, dst, n);
}

void zt_dsp_move8(const void* src, void* dst, int n)
{
    if (n > 0)
        dsp_move<1, 8, 16>(src, dst, n);
}

namespace {
// Tables for the CRC eight bytes at a time: row 0 is the byte-wise table of the system module,
// row k advances a byte's remainder through k further zero bytes.
struct crcslices
{
    uint32_t row[8][256];
};

constexpr crcslices make_crcslices()
{
    crcslices t{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t r = i;
        for (int bit = 0; bit < 8; bit++)
            r = (r >> 1) ^ (0xEDB88320u & (0u - (r & 1u)));
        t.row[0][i] = r;
    }
    for (int k = 1; k < 8; k++)
        for (int i = 0; i < 256; i++)
            t.row[k][i] = (t.row[k - 1][i] >> 8) ^ t.row[0][t.row[k - 1][i] & 255];
    return t;
}

constexpr crcslices g_crcslices = make_crcslices();

// Long buffers run in independent lanes, so that several table chains are in flight at once:
// blocks of CRCLANES x CRCLANE bytes, each lane over its own CRCLANE bytes, the lanes joined at
// the end of the block. Shorter buffers (the 64-byte allocator headers) keep the one chain.
constexpr int CRCLANES = 4;
constexpr int CRCLANE = 128;
constexpr int CRCBLOCK = CRCLANES * CRCLANE;

// Advances a remainder through CRCLANE zero bytes, one table per byte of the remainder: the
// CRC is linear, so the CRC of a || b is that of a advanced through b's length, xor b's own.
struct crcshift
{
    uint32_t row[4][256];
};

constexpr crcshift make_crcshift()
{
    crcshift t{};
    for (int k = 0; k < 4; k++)
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << (8 * k);
            for (int step = 0; step < CRCLANE; step++)
                r = (r >> 8) ^ g_crcslices.row[0][r & 255];
            t.row[k][i] = r;
        }
    return t;
}

constexpr crcshift g_crcshift = make_crcshift();

uint32_t crc_word(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Folds 8 bytes into the remainder.
inline uint32_t crc_step8(uint32_t crc, const uint8_t* bytes)
{
    const auto& t = g_crcslices.row;
    uint32_t lo = crc ^ crc_word(bytes);
    uint32_t hi = crc_word(bytes + 4);
    return t[7][lo & 255] ^ t[6][(lo >> 8) & 255] ^ t[5][(lo >> 16) & 255] ^ t[4][lo >> 24] ^ t[3][hi & 255] ^
           t[2][(hi >> 8) & 255] ^ t[1][(hi >> 16) & 255] ^ t[0][hi >> 24];
}

inline uint32_t crc_shift(uint32_t crc)
{
    const auto& t = g_crcshift.row;
    return t[0][crc & 255] ^ t[1][(crc >> 8) & 255] ^ t[2][(crc >> 16) & 255] ^ t[3][crc >> 24];
}

// One block of CRCLANES lanes; the first lane carries the remainder so far.
uint32_t crc_block(uint32_t crc, const uint8_t* bytes)
{
    static_assert(CRCLANES == 4, "the lanes below are written out");
    uint32_t lane[CRCLANES] = {crc, 0, 0, 0};
    for (int i = 0; i < CRCLANE; i += 8) {
        lane[0] = crc_step8(lane[0], bytes + i);
        lane[1] = crc_step8(lane[1], bytes + CRCLANE + i);
        lane[2] = crc_step8(lane[2], bytes + 2 * CRCLANE + i);
        lane[3] = crc_step8(lane[3], bytes + 3 * CRCLANE + i);
    }
    return crc_shift(crc_shift(crc_shift(lane[0]) ^ lane[1]) ^ lane[2]) ^ lane[3];
}
} // namespace

// The engine's CRC-32 (start 0, no final inversion): whole blocks in lanes, then whole 8-byte
// groups, then single bytes; the result is the same as stepping zt_sys_getcrc over every byte.
uint32_t zt_dsp_getcrc(const void* buf, int n)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(buf);
    uint32_t crc = 0;
    for (; n >= CRCBLOCK; n -= CRCBLOCK, bytes += CRCBLOCK)
        crc = crc_block(crc, bytes);
    for (; n >= 8; n -= 8, bytes += 8)
        crc = crc_step8(crc, bytes);
    for (int i = 0; i < n; i++)
        crc = zt_sys_getcrc(crc, bytes[i]);
    return crc;
}

void zt_dsp_flush8to16(const uint8_t* src, uint16_t* dst, const uint16_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[i] = table[src[i]];
}

void zt_dsp_flushdouble16(const uint16_t* src, uint16_t* dst, int n)
{
    for (int i = 0; i < n; i++)
        dst[2 * i] = dst[2 * i + 1] = src[i];
}

void zt_dsp_flush16to8(const uint16_t* src, uint8_t* dst, const uint8_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[i] = table[src[i]];
}

void zt_dsp_flushdouble16to8(const uint16_t* src, uint8_t* dst, const uint8_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[2 * i] = dst[2 * i + 1] = table[src[i]];
}

void zt_dsp_flush16to15(const uint16_t* src, uint16_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[i] = static_cast<uint16_t>(table[src[i]]);
}

void zt_dsp_flushdouble16to15(const uint16_t* src, uint16_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[2 * i] = dst[2 * i + 1] = static_cast<uint16_t>(table[src[i]]);
}

void zt_dsp_flush16to24(const uint16_t* src, uint8_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dsp_put24(dst + 3 * i, table[src[i]]);
}

void zt_dsp_flushdouble16to24(const uint16_t* src, uint8_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++) {
        dsp_put24(dst + 6 * i, table[src[i]]);
        dsp_put24(dst + 6 * i + 3, table[src[i]]);
    }
}

void zt_dsp_flush16to32(const uint16_t* src, uint32_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[i] = table[src[i]];
}

void zt_dsp_flushdouble16to32(const uint16_t* src, uint32_t* dst, const uint32_t* table, int n)
{
    for (int i = 0; i < n; i++)
        dst[2 * i] = dst[2 * i + 1] = table[src[i]];
}

void zt_dsp_flushblur16(const uint16_t* src, uint16_t* dst, int n)
{
    for (int i = 0; i < n; i++)
        dst[i] = dsp_average(src[i], dst[i]);
}

void zt_dsp_boxdouble16(const uint16_t* src, uint16_t* dst, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    ptrdiff_t width = 2 * static_cast<ptrdiff_t>(w);
    for (int y = 0; y < h; y++)
        dsp_doubleevenrow(src + static_cast<ptrdiff_t>(y) * w, dst + 2 * y * width, w);
    for (int y = 1; y < 2 * h - 1; y += 2)
        dsp_doubleoddrow(dst + (y - 1) * width, dst + (y + 1) * width, dst + y * width, 2 * w);
    zt_dsp_move(dst + (2 * h - 2) * width, dst + (2 * h - 1) * width, 2 * w * 2);
}

void zt_dsp_boxdoubleinvert16(const uint16_t* src, uint16_t* dst, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    ptrdiff_t width = 2 * static_cast<ptrdiff_t>(w);
    for (int y = 0; y < h; y++, src += w) {
        uint16_t* row = dst + 2 * y * width;
        for (int x = 0; x < w; x++)
            row[2 * x] = row[2 * x + 1] = dsp_swap(src[x]);
        zt_dsp_move(row, row + width, 2 * w * 2);
    }
}

void zt_dsp_boxzoom16(const uint16_t* src, int sw, int sh, uint16_t* dst, int dw, int dh)
{
    dsp_boxzoom<false>(src, sw, sh, dst, dw, dh);
}

void zt_dsp_boxzoominvert16(const uint16_t* src, int sw, int sh, uint16_t* dst, int dw, int dh)
{
    dsp_boxzoom<true>(src, sw, sh, dst, dw, dh);
}

void zt_dsp_invert16(const uint16_t* src, uint16_t* dst, int nbytes)
{
    for (int i = 0; i < nbytes / 2; i++)
        dst[i] = dsp_swap(src[i]);
}
