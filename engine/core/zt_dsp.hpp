// Memory primitives (fill, move, CRC-32 of a buffer) and conversions and scalings over 16-bit
// RGB565 pixel buffers. Fill and move are first offered to the platform, which may have a
// faster block engine. Counts are bytes for the memory primitives and pixels for the pixel
// operations; a count of 0 or less does nothing. Boxes are packed rows without a stride.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/zt_driver.hpp"

// Fill and move are inline: unless the platform may take the job over, they are one branch
// in front of the C library's memset and memmove, so that small ones cost no more than those.
inline void zt_dsp_fill(void* dst, int byte, int n)
{
    if (n > 0 && !(zt_driver_dspoffered(ZT_PLUGIN_DRIVER_DSPFILLCB) && zt_driver_dspfill(dst, byte, n) != 0))
        std::memset(dst, byte, static_cast<size_t>(n));
}
void zt_dsp_fill64(void* dst, int byte, int n);
// Copies n bytes from src to dst; overlapping ranges are copied as memmove does.
inline void zt_dsp_move(const void* src, void* dst, int n)
{
    if (n > 0 && !(zt_driver_dspoffered(ZT_PLUGIN_DRIVER_DSPMOVECB) && zt_driver_dspmove(src, dst, n) != 0))
        std::memmove(dst, src, static_cast<size_t>(n));
}
void zt_dsp_move8(const void* src, void* dst, int n);
void zt_dsp_move16(const void* src, void* dst, int n);
void zt_dsp_move32(const void* src, void* dst, int n);
uint32_t zt_dsp_getcrc(const void* buf, int n);

// Table conversions: each source pixel indexes the caller's table.
void zt_dsp_flush8to16(const uint8_t* src, uint16_t* dst, const uint16_t* table, int n);
void zt_dsp_flushdouble16(const uint16_t* src, uint16_t* dst, int n);
void zt_dsp_flush16to8(const uint16_t* src, uint8_t* dst, const uint8_t* table, int n);
void zt_dsp_flushdouble16to8(const uint16_t* src, uint8_t* dst, const uint8_t* table, int n);
void zt_dsp_flush16to15(const uint16_t* src, uint16_t* dst, const uint32_t* table, int n);
void zt_dsp_flushdouble16to15(const uint16_t* src, uint16_t* dst, const uint32_t* table, int n);
void zt_dsp_flush16to24(const uint16_t* src, uint8_t* dst, const uint32_t* table, int n);
void zt_dsp_flushdouble16to24(const uint16_t* src, uint8_t* dst, const uint32_t* table, int n);
void zt_dsp_flush16to32(const uint16_t* src, uint32_t* dst, const uint32_t* table, int n);
void zt_dsp_flushdouble16to32(const uint16_t* src, uint32_t* dst, const uint32_t* table, int n);
// 50 % blend of src onto dst.
void zt_dsp_flushblur16(const uint16_t* src, uint16_t* dst, int n);

// 2 x enlargement of a w x h box into 2w x 2h, interpolated or byte-swapped.
void zt_dsp_boxdouble16(const uint16_t* src, uint16_t* dst, int w, int h);
void zt_dsp_boxdoubleinvert16(const uint16_t* src, uint16_t* dst, int w, int h);
// Nearest-neighbour zoom in 16.16 fixed point; sw and sh must stay below 32768.
void zt_dsp_boxzoom16(const uint16_t* src, int sw, int sh, uint16_t* dst, int dw, int dh);
void zt_dsp_boxzoominvert16(const uint16_t* src, int sw, int sh, uint16_t* dst, int dw, int dh);
// Swaps the bytes of the nbytes / 2 whole 16-bit units.
void zt_dsp_invert16(const uint16_t* src, uint16_t* dst, int nbytes);

// The three primitives for code outside the engine modules.
class zt_dsp
{
public:
    static void fill(void* dst, int byte, int n) { zt_dsp_fill(dst, byte, n); }
    static void move(const void* src, void* dst, int n) { zt_dsp_move(src, dst, n); }
    static uint32_t getcrc(const void* buf, int n) { return zt_dsp_getcrc(buf, n); }
};
