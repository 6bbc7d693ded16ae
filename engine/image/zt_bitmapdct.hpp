// The DCT codec of pictures: 8 x 8 pixel blocks in the YUV space of the picture module (plus
// alpha when the picture has it), each plane transformed with the float AAN factorisation,
// quantised with the JPEG example tables (times 8) and cut to its first zigzag coefficients,
// stored as signed bytes: 24 of Y, 8 of U, 8 of V and 8 of alpha, 40 or 48 bytes a block. Blocks
// go row by row from the top, each row from the left; the caller keeps whether alpha blocks are
// present. The 8 x 8 working block is shared module state, open to scripts: the codec is not
// reentrant.
#pragma once
#include <cstdint>

struct zt_tbitmap;

constexpr int ZT_BITMAP_DCTBLOCK = 64;

// The working block: samples row-major before a forward transform, zigzag coefficients after.
int32_t* zt_bitmap_getdctbuffer();
// Forward and inverse transform of the working block; table 0 luminance, else chrominance.
void zt_bitmap_blockconverttodct(int table);
void zt_bitmap_blockconvertfromdct(int table);

// Blocks across x blocks down x 48 when the picture has alpha, else 40.
int zt_bitmap_getdctsize(zt_tbitmap* bitmap);
// The same size with alpha blocks or without, whatever the picture holds.
int zt_bitmap_getdctstreamsize(const zt_tbitmap* bitmap, int alpha);
// Writes the stream (zt_bitmap_getdctsize bytes); 1 when alpha blocks were written.
int zt_bitmap_converttodct(zt_tbitmap* bitmap, void* buffer);
// Decodes a stream into the picture, which becomes 32 bits (alpha not 0) or 24 bits.
void zt_bitmap_convertfromdct(zt_tbitmap* bitmap, const void* data, int alpha);

// Script bindings; readdctblock and writedctblock address element x + 8 y (0 outside 0..7).
int zt_gbitmap_readdctblock();
int zt_gbitmap_writedctblock();
void* zt_gbitmap_getdctbuffer();
int zt_gbitmap_blockconverttodct();
int zt_gbitmap_blockconvertfromdct();
int zt_gbitmap_getdctsize();
int zt_gbitmap_converttodct();
int zt_gbitmap_convertfromdct();
